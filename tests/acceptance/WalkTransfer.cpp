/*
 * Moves goods to another account through the transfer window, and runs the stock check, handing
 * back the text each window shows as its outcome. Both functions register a callback for the
 * window that a later click or menu command opens, and that callback works on the caller's local
 * variables by reference. This holds because the window is dealt with before the click or command
 * returns.
 */
#include "acceptance/WalkTransfer.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

#include "acceptance/Walk.h"
#include "acceptance/WalkSteps.h"
#include "common/ui/grids/StGGrid.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

namespace {

// Tests name and visibility but not modality, unlike the predicate for the stock check.
bool IsAccountsList(QWidget* w) { return w->objectName() == QLatin1String("FormKlient") && w->isVisible(); }

// The list's row whose cell reads the text (a group's marks dropped).
int RowWith(QTableWidget* grid, const QString& text) {
  // Goes row by row and returns the first row with a cell equal to the text as a whole: "<<Shop>>"
  // matches "Shop", "Shop 2" does not. The marks are removed from a copy, so the list is
  // unchanged. A null grid gives -1.
  for (int r = 0; grid && r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c)
      if (grid->item(r, c) && grid->item(r, c)->text().remove(QStringLiteral("<<")).remove(QStringLiteral(">>")).trimmed() == text)
        return r;
  return -1;
}

}  // namespace

QString Transfer(Walk& walk, shell::TMainF& m, const QString& to, const QString& goods, const QString& qty) {
  Trigger(m, "MenuVNklad");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("TFormVNkl"))) != nullptr; }, 500);
  if (!w) {
    ADD_FAILURE() << "the transfer window did not open";
    return {};
  }
  Click(w, QStringLiteral("BitBtnNew"));
  // Must stand before the click on BitBtnPl, which opens the list.
  walk.onModal({QStringLiteral("the receiving account"), IsAccountsList, [&](QWidget* dir) {
                  auto* list = Child<QTableWidget>(dir, QStringLiteral("StGVideo"));
                  const int row = RowWith(list, to);
                  ASSERT_GE(row, 0) << "no account " << to.toStdString();
                  list->setCurrentCell(row, 1);
                  Click(dir, QStringLiteral("ButtonSelect"));
                }});
  Click(w, QStringLiteral("BitBtnPl"));
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabPl"))->text().trimmed(), to);
  Child<QTabWidget>(w, QStringLiteral("PCDoc"))->setCurrentIndex(1);
  TStGGrid* baza = Grid(w, "StGBaza");
  const int row = LineRow(baza, goods);
  EXPECT_GE(row, 0) << "the goods list has no " << goods.toStdString();
  // When the goods are missing the failure is recorded and nothing is typed, but the walk goes on
  // to the save.
  if (row >= 0) {
    baza->GoToInd(row);
    TypeCell(baza, 8, qty);  // the quantity column of a transfer
  }
  Shot(w, QStringLiteral("transfer-fill"));
  Click(w, QStringLiteral("BitBtn1"));  // "Перейти к содержанию документа"
  // Exactly one line is expected, as only one quantity was typed.
  EXPECT_EQ(Grid(w, "StGBody")->Count(), 1);
  const int before = walk.boxes().shown.size();
  Click(w, QStringLiteral("BitBtnSave"));
  Click(w, QStringLiteral("BitBtnWork"));
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  // Read before the window closes, since the label belongs to it.
  const QString flag = Child<QLabel>(w, QStringLiteral("LabFlag1"))->text();
  Shot(w, QStringLiteral("transfer-posted"));
  w->close();
  return flag;
}

QString StockCheck(Walk& walk, shell::TMainF& m) {
  QString protocol;
  walk.onModal({QStringLiteral("the stock check"),
                [](QWidget* w) { return w->isModal() && w->windowTitle().contains(QStringLiteral("Проверка и восстановление текущих остатков")); },
                [&](QWidget* w) {
                  // Counted inside the handler, so only boxes raised by the check itself are
                  // examined for errors.
                  const int before = walk.boxes().shown.size();
                  Click(w, QStringLiteral("Начать проверку и восстановление"));
                  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty())
                      << walk.boxes().errorsSince(before).join('|').toStdString();
                  auto* memo = Child<QPlainTextEdit>(w, QStringLiteral("MemoPrint"));
                  // Copied out before the window closes; without the memo the protocol stays
                  // empty.
                  if (memo) protocol = memo->toPlainText();
                  Shot(w, QStringLiteral("stock-check"));
                  w->close();
                }});
  Trigger(m, "MenuBRestore");
  return protocol;
}

}  // namespace lmw::test
