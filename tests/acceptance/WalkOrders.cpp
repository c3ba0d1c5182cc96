/*
 * Runs the retail-chain order windows: the 9x7 watcher that turns a workbook into an invoice, and
 * the two batch windows for the day's orders and printing. Each window is served by a handler
 * registered before its menu item is triggered. The functions wait for a sign that the handler
 * ran, a flag in one and the length of the result list in the other. What they return is read from
 * the windows themselves before these are closed.
 */
#include "acceptance/WalkOrders.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "acceptance/Walk.h"
#include "exchange/orders/ui/FormAuto9x7.h"
#include "exchange/orders/ui/FormAutoBatch.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

QStringList OrderWorkbookToInvoice(Walk& walk, shell::TMainF& m, const QString& folder, const QString& shop,
                                   int buyer) {
  QStringList rows;
  bool came = false;
  walk.onModal({QStringLiteral("the 9x7 order watcher"),
                [](QWidget* w) { return dynamic_cast<orders::TFormAuto9x7*>(w) != nullptr; },
                [&](QWidget* w) {
                  came = true;
                  auto* f = dynamic_cast<orders::TFormAuto9x7*>(w);
                  f->EdDir->setText(folder);
                  f->ButAdd->click();
                  // The shop and buyer code are put into the mapping before the cycle starts,
                  // because the cycle needs them to name the invoice's buyer. The table takes
                  // ownership of the new items.
                  f->ValEdKlient->setItem(0, 0, new QTableWidgetItem(shop));
                  f->ValEdKlient->setItem(0, 1, new QTableWidgetItem(QString::number(buyer)));
                  f->ButTest->click();
                  const QAbstractItemModel* grid = f->StGMag->model();
                  auto cell = [grid](int r, int c) { return grid->index(r, c).data().toString().trimmed(); };
                  // Each journal row becomes four trimmed cells, from columns 2, 4, 5 and 8,
                  // joined by "|".
                  for (int r = 0; r < grid->rowCount(); ++r)
                    rows << cell(r, 2) + QLatin1Char('|') + cell(r, 4) + QLatin1Char('|') + cell(r, 5) + QLatin1Char('|') +
                                cell(r, 8);
                  Shot(w, QStringLiteral("orders-9x7"));
                  f->ButExit->click();
                }});
  Trigger(m, "MenuAuto9x7");
  Walk::until([&] { return came; }, 500);
  EXPECT_TRUE(came) << "the order watcher did not open";
  return rows;
}

QStringList OrderBatchesFromMenu(Walk& walk, shell::TMainF& m) {
  QStringList firstLines;
  // Takes the text up to the first newline; an empty box gives an empty string.
  auto first = [](QPlainTextEdit* memo) { return memo->toPlainText().section(QLatin1Char('\n'), 0, 0); };
  walk.onModal({QStringLiteral("the day's orders into invoices"),
                [](QWidget* w) { return dynamic_cast<orders::TFormAutoZ*>(w) != nullptr; },
                [&](QWidget* w) {
                  auto* f = dynamic_cast<orders::TFormAutoZ*>(w);
                  f->ButRun->click();
                  firstLines << first(f->MemoInf);
                  Shot(w, QStringLiteral("orders-autoz"));
                  f->close();
                }});
  Trigger(m, "MenuAutoZ");
  // The size reaches 1 only after the first handler has read its box, so the second window is not
  // opened before that.
  Walk::until([&] { return firstLines.size() == 1; }, 500);
  walk.onModal({QStringLiteral("the batch printing"),
                [](QWidget* w) { return dynamic_cast<orders::TFormAutoPrint*>(w) != nullptr; },
                [&](QWidget* w) {
                  auto* f = dynamic_cast<orders::TFormAutoPrint*>(w);
                  f->ButRun->click();
                  firstLines << first(f->MemoInf);
                  Shot(w, QStringLiteral("orders-autoprint"));
                  f->close();
                }});
  Trigger(m, "MenuAutoPrint");
  // Two entries mean both windows were served. No expectation is made here, so a window that did
  // not open shows up as a shorter list.
  Walk::until([&] { return firstLines.size() == 2; }, 500);
  return firstLines;
}

}  // namespace lmw::test
