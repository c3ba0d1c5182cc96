/*
 * Fills in the exchange window while it is up as a modal one, lets it write its files and returns
 * the text of registers.xml for the caller to check.
 */
#include "acceptance/WalkChicago.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "acceptance/Walk.h"
#include "exchange/salesforce/chicago/ui/FormPortalC.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

QString ChicagoRests(Walk& walk, shell::TMainF& m, const QString& folder, const QString& account) {
  // Set by the handler, it tells a window that did not open from an export that wrote nothing.
  bool came = false;
  walk.onModal({QStringLiteral("the ST-Chicago exchange"),
                [](QWidget* w) { return dynamic_cast<salesforce::TFormPortalC*>(w) != nullptr; },
                [&](QWidget* w) {
                  came = true;
                  auto* f = dynamic_cast<salesforce::TFormPortalC*>(w);
                  f->EdMobDir->setText(folder);
                  // With no account of that ending the current choice stays; with several the last
                  // one wins.
                  for (int i = 0; i < f->ComBoxSh->count(); ++i)
                    if (f->ComBoxSh->itemText(i).endsWith(account)) f->ComBoxSh->setCurrentIndex(i);
                  for (int i = 0; i < f->CLBoxReg->count(); ++i) {
                    QListWidgetItem* it = f->CLBoxReg->item(i);
                    const bool on = it->text() == QStringLiteral("Товары") || it->text() == QStringLiteral("Остатки товаров");
                    // Every register is set one way or the other, so ticks the window opened with
                    // do not widen the export.
                    it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
                  }
                  f->BLoadInPPC->click();
                  Shot(w, QStringLiteral("chicago-export"));
                  f->close();
                }});
  Trigger(m, "MenuPortalDeduza");
  Walk::until([&] { return came; }, 500);
  if (!came) return {};
  QFile f(folder + QStringLiteral("/registers.xml"));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace lmw::test
