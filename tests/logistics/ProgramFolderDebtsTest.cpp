// The invoices with debts of the forwarder's cheque list on a data folder
// the program made itself: the buyer's two invoices of today, one partly
// paid in the money journal, and a payment of another payer naming the
// buyer's invoice; in file mode, then on the folder and its money moved
// into a new database. Figures worked by hand.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTableWidget>

#include "exchange/ProgramFolderMoney.h"
#include "logistics/ListDolg.h"
#include "logistics/ProgramFolderLogistics.h"
#include "logistics/ui/journal/FormListDolg.h"

namespace lmw::test {
namespace {

class ProgramFolderDebts : public LogisticsProgramFolder {
 protected:
  // The window's rows, cell by cell, trimmed.
  static QStringList rowsOf(const QTableWidget& g) {
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < g.columnCount(); ++c) cells << g.item(r, c)->text().trimmed();
      out << cells.join('|');
    }
    return out;
  }
};

TEST_F(ProgramFolderDebts, TheBuyersInvoicesCarryWhatIsLeftToPay) {
  // The buyer 1003 pays 300 of invoice 2; the one-time buyer pays its
  // invoice 1 whole (500) and 50 naming the buyer's invoice 3.
  ASSERT_NO_FATAL_FAILURE(payToday(300, 2, 1003));
  ASSERT_NO_FATAL_FAILURE(payToday(500, 1));
  ASSERT_NO_FATAL_FAILURE(payToday(50, 3));
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
      MoveMoneyAsTheWindowDoes();
    }
    // By hand: invoice 2 is 3 x 100 + 2 x 200 = 700, 300 paid, 400 left;
    // invoice 3 is 200, nothing of the buyer's paid; the cheque list asks
    // 150 of invoice 2.
    TFormListDolg w(nullptr, 1003, QStringLiteral("2^150#"));
    const QString d = DateToShortStr(EncodeDateSafe(15, 3, 24));
    EXPECT_EQ(rowsOf(*w.StGListDolg).join('\n').toStdString(),
              QStringList({"2|" + d + "|700.00|300.00|400.00|150.00", "3|" + d + "|200.00|-|200.00|0.00"})
                  .join('\n')
                  .toStdString());
    // A double click on invoice 3 asks its whole debt.
    emit w.StGListDolg->cellDoubleClicked(1, 0);
    EXPECT_EQ(w.Core.ChInStr(), QStringLiteral("2^150.00#3^200.00#"));
    // The one-time buyer owes nothing.
    TListDolg one;
    one.LoadDolg(1001, QString());
    EXPECT_TRUE(one.Rows.empty()) << one.Rows.size();
  }
}

}  // namespace
}  // namespace lmw::test
