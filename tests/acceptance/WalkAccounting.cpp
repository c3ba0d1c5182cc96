/*
 * Takes the accounting export through its windows: the option and the operator's rights are
 * switched on, the invoice on screen is added to the batch, and the batch is copied to another
 * folder. The two export steps return what a separate Python reader makes of the files written, so
 * a test checks the files' content and not only the windows. Each function works on the walk it is
 * given: steps for modal windows and answers to questions are queued on it before the click or
 * menu item that brings them up, and its list of shown boxes tells afterwards what the program
 * said.
 */
#include "acceptance/WalkAccounting.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QListWidget>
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

// The rights 51 (the accounting export) and 92 (the service menu) in the
// rights window's lists.
QList<QListWidgetItem*> rightItems(QWidget* r) {
  // All lists of the window are searched by the number in the item's data, not by its text; an
  // item without that number gives 0 and is passed over. An empty result also serves as the sign
  // that a modal window is not the rights window.
  QList<QListWidgetItem*> out;
  for (QListWidget* l : r->findChildren<QListWidget*>())
    for (int i = 0; i < l->count(); ++i)
      if (const int code = l->item(i)->data(Qt::UserRole + 1).toInt(); code == 51 || code == 92) out << l->item(i);
  return out;
}

// The batch's transfer files as the accounting side reads them.
QStringList BatchLines(const QString& dir) {
  QProcess p;
  p.start(QStringLiteral("python3"), {fixturePath(QStringLiteral("exchange/files/fixtures/buhparse.py")), dir});
  // False comes back both when python3 cannot be started and when it runs longer than 30 seconds,
  // so a stuck reader ends in a failure with its error output.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    ADD_FAILURE() << "the transfer files do not read: " << p.readAllStandardError().toStdString();
    return {};
  }
  // Output that is not a JSON object gives an empty one, which ends below as a block layout of 0
  // documents.
  const QJsonObject files = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  const QJsonArray blocks = files.value(QStringLiteral("1sbtrans.txt")).toArray();
  if (blocks.size() != 1) {
    ADD_FAILURE() << "the block layout holds " << blocks.size() << " documents";
    return {};
  }
  QStringList out;
  const QJsonObject doc = blocks[0].toObject();
  // The header's first field goes in front, so the caller finds the buyer at index 0 and the goods
  // from index 1.
  out << doc.value(QStringLiteral("header")).toArray()[0].toString();
  for (const QJsonValue& l : doc.value(QStringLiteral("lines")).toArray()) {
    const QJsonArray f = l.toArray();
    // The fields have to be JSON strings, as toString() gives an empty text for a number: "Tea",
    // "2", "10.50" becomes "Tea 2 10.50".
    out << f[0].toString() + QLatin1Char(' ') + f[1].toString() + QLatin1Char(' ') + f[2].toString();
  }
  return out;
}

}  // namespace

void SwitchOnAccountingExport(Walk& walk, shell::TMainF& m) {
  // The store exports to the accounting program: "Экспорт в 1С" of the
  // configuration's additional features.
  walk.onModal({QStringLiteral("the configuration (2) for the accounting export"),
                [](QWidget* w) { return w->isModal() && w->objectName() == QStringLiteral("FormOptionsSpec"); },
                [](QWidget* w) {
                  auto* on = Child<QCheckBox>(w, QStringLiteral("UseWeb1C"));
                  ASSERT_NE(on, nullptr);
                  // A click toggles the box, so one that is already ticked is left alone.
                  if (!on->isChecked()) on->click();
                  Click(w, QStringLiteral("Сохранить"));
                  // Saving may already have closed the window; the exit button is pressed only if
                  // it is still there.
                  if (w->isVisible()) Click(w, QStringLiteral("Выход"));
                }});
  Trigger(m, "MenuOptionsSpec");
  // Its menu asks for the extra right 51 and the service menu it stands in
  // for right 92: the administrator ticks them for the operator.
  walk.onModal({QStringLiteral("the operators"),
                [](QWidget* w) { return w->isModal() && w->windowTitle() == QStringLiteral("Список пользователей"); },
                [&walk](QWidget* w) {
                  // This step is queued from inside the handler of the operators' window, ahead of
                  // the click that opens the rights window over it.
                  walk.onModal({QStringLiteral("the operator's rights"),
                                [](QWidget* r) { return r->isModal() && !rightItems(r).isEmpty(); },
                                [](QWidget* r) {
                                  for (QListWidgetItem* it : rightItems(r)) it->setCheckState(Qt::Checked);
                                  Shot(r, QStringLiteral("export-1c-rights"));
                                  Click(r, QStringLiteral("Сохранить"));
                                  if (r->isVisible()) Click(r, QStringLiteral("Выход"));
                                }});
                  Click(w, QStringLiteral("Права доступа"));
                  if (w->isVisible()) Click(w, QStringLiteral("Выход"));
                }});
  Trigger(m, "MenuOperList");
}

QStringList AddInvoiceTo1CBatch(Walk& walk, QWidget* invoice) {
  // The invoice's export menu, as it shows when opened.
  auto* menu = Child<QMenu>(invoice, QStringLiteral("PMExport"));
  if (!menu) {
    ADD_FAILURE() << "the invoice has no export menu";
    return {};
  }
  // The menu is not popped up, so its signal is sent by hand; the visibility test below needs
  // whatever the handlers of that signal set.
  emit menu->aboutToShow();
  QAction* item = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("Экспорт документа в 1С")) item = a;
  if (!item || !item->isVisible()) {
    ADD_FAILURE() << "no visible \"Экспорт документа в 1С\" in the invoice's export menu";
    return {};
  }
  // Boxes are kept for the whole walk, so the count marks where this action's begin: with 3 shown
  // before and 1 by the export, only index 3 is read.
  const int before = walk.boxes().shown.size();
  item->trigger();
  QStringList told;
  for (int i = before; i < walk.boxes().shown.size(); ++i) told << walk.boxes().shown[i].text;
  EXPECT_TRUE(told.contains(QStringLiteral("Экспорт документа в 1С завершен."))) << told.join('|').toStdString();
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  // No folder is chosen in this step: the batch is read from the program's own temporary folder.
  return BatchLines(globals().DirTemp);
}

QStringList CopyBatchTo1C(Walk& walk, shell::TMainF& m) {
  const int before = walk.boxes().shown.size();
  Trigger(m, "MenuExpSelC1");
  QWidget* w = nullptr;
  // The predicate stores the window it finds, so w is still null if the 500 rounds run out, and
  // the boxes shown meanwhile are then reported as the likely reason.
  Walk::until([&] { return (w = TopWindow(QStringLiteral("TFormExpBuhSel7"))) != nullptr; }, 500);
  if (!w) {
    QStringList told;
    for (int i = before; i < walk.boxes().shown.size(); ++i) told << walk.boxes().shown[i].text;
    ADD_FAILURE() << "the selected-documents export did not open: " << told.join('|').toStdString();
    return {};
  }
  const QString dir = walk.workFolder() + QStringLiteral("/1c");
  QDir().mkpath(dir);
  Type(w, QStringLiteral("Папка для данных"), dir);
  Shot(w, QStringLiteral("export-1c-selected"));
  // The question comes up during the click on the next line, so its answer has to be in place
  // first; it serves once and does not reach a later run.
  walk.boxes().answer(QStringLiteral("Начать перенос документов ?"), MsgResult::Yes, 1);
  Click(w, QStringLiteral("Выполнить"));
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  // The information window is optional: its absence is no failure, and it is closed before the
  // export window under it.
  if (QWidget* info = TopWindow(QStringLiteral("Информация"))) {
    Shot(info, QStringLiteral("export-1c-info"));
    info->close();
  }
  w->close();
  // Read from the chosen folder and not from the temporary one, so the result shows that the
  // copying itself worked.
  return BatchLines(dir);
}

}  // namespace lmw::test
