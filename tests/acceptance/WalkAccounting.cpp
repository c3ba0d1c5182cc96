#include "acceptance/WalkAccounting.h"

#include <QAction>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <gtest/gtest.h>

#include "acceptance/Walk.h"
#include "base/Globals.h"
#include "support/TestUtil.h"

namespace lmw::test {

namespace {

// The batch's transfer files as the accounting side reads them.
QStringList BatchLines(const QString& dir) {
  QProcess p;
  p.start(QStringLiteral("python3"), {fixturePath(QStringLiteral("exchange/files/fixtures/buhparse.py")), dir});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    ADD_FAILURE() << "the transfer files do not read: " << p.readAllStandardError().toStdString();
    return {};
  }
  const QJsonObject files = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  const QJsonArray blocks = files.value(QStringLiteral("1sbtrans.txt")).toArray();
  if (blocks.size() != 1) {
    ADD_FAILURE() << "the block layout holds " << blocks.size() << " documents";
    return {};
  }
  QStringList out;
  const QJsonObject doc = blocks[0].toObject();
  out << doc.value(QStringLiteral("header")).toArray()[0].toString();
  for (const QJsonValue& l : doc.value(QStringLiteral("lines")).toArray()) {
    const QJsonArray f = l.toArray();
    out << f[0].toString() + QLatin1Char(' ') + f[1].toString() + QLatin1Char(' ') + f[2].toString();
  }
  return out;
}

}  // namespace

QStringList AddInvoiceTo1CBatch(Walk& walk, shell::TMainF& m, QWidget* invoice) {
  // The store exports to the accounting program: "Экспорт в 1С" of the
  // configuration's additional features.
  walk.onModal({QStringLiteral("the configuration (2) for the accounting export"),
                [](QWidget* w) { return w->isModal() && w->objectName() == QStringLiteral("FormOptionsSpec"); },
                [](QWidget* w) {
                  auto* on = Child<QCheckBox>(w, QStringLiteral("UseWeb1C"));
                  ASSERT_NE(on, nullptr);
                  if (!on->isChecked()) on->click();
                  Click(w, QStringLiteral("Сохранить"));
                  if (w->isVisible()) Click(w, QStringLiteral("Выход"));
                }});
  Trigger(m, "MenuOptionsSpec");

  // The invoice's export menu, as it shows when opened.
  auto* menu = Child<QMenu>(invoice, QStringLiteral("PMExport"));
  if (!menu) {
    ADD_FAILURE() << "the invoice has no export menu";
    return {};
  }
  emit menu->aboutToShow();
  QAction* item = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("Экспорт документа в 1С")) item = a;
  if (!item || !item->isVisible()) {
    ADD_FAILURE() << "no visible \"Экспорт документа в 1С\" in the invoice's export menu";
    return {};
  }
  const int before = walk.boxes().shown.size();
  item->trigger();
  QStringList told;
  for (int i = before; i < walk.boxes().shown.size(); ++i) told << walk.boxes().shown[i].text;
  EXPECT_TRUE(told.contains(QStringLiteral("Экспорт документа в 1С завершен."))) << told.join('|').toStdString();
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  return BatchLines(globals().DirTemp);
}

}  // namespace lmw::test
