// The sales invoice journal on the embedded engine: rows of complete
// invoices, debts from the BALANS payments, edits stored column by column
// and an unposted invoice marked for deletion deleted.
#include <gtest/gtest.h>

#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "cash/CashFixture.h"
#include "docs/NaklTestData.h"
#include "docs/cash/journal/MagNkl.h"
#include "docs/cash/NaklNal.h"
#include "model/docs/NkElem.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"

namespace lmw::test {
namespace {

class MagNklSql : public CashSql {
 protected:
  void invoice(int32_t n, const Baz& b, double kol, bool post) {
    TNaklNal nk(QStringLiteral("FormNaklNal"));
    nk.zn = newInvoiceHeader(n);
    nk.zn.setKod(1005);
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, kol, b.p_c(), 0, 0, 0, QString())));
    nk.SaveClick();
    if (post) {
      nk.WorkClick();
      nk.SetPlataNotQ(100);  // paid in full
    }
  }
  TMagNkl loaded() {
    TMagNkl m;
    m.SetDefaultRange(fromQDate(QDate(2024, 3, 15)));
    m.SetData();
    return m;
  }
};

TEST_F(MagNklSql, RowsDebtsEditsAndDeletion) {
  const Baz a = goods(501, 40);
  invoice(5, a, 2, true);   // 80, paid
  invoice(6, a, 3, false);  // 120, not paid, not posted
  TMagNkl m = loaded();
  ASSERT_EQ(m.Rows.size(), 2u);
  EXPECT_EQ(m.Rows[0].Rec.n(), 5);
  EXPECT_DOUBLE_EQ(m.Rows[0].Sum, 80);
  // The paid sums are gathered as in file mode.
  EXPECT_EQ(m.CellText(17, 0), QString());
  EXPECT_EQ(m.CellText(17, 1).trimmed(), QStringLiteral("120.00"));
  m.InGrid(9, 0, QStringLiteral("проверено"));
  m.InGrid(13, 0, QStringLiteral("вторая"));
  m.MenuDel(1);
  m.SaveData();
  m = loaded();
  ASSERT_EQ(m.Rows.size(), 1u);
  EXPECT_EQ(m.Rows[0].Rec.prim(), QStringLiteral("проверено"));
  EXPECT_EQ(m.Rows[0].Rec.prim2(), QStringLiteral("вторая"));
  m.SetColor(0, 3);
  Naklad_1 z;
  DataMod().SelectNkl(5, z);
  EXPECT_EQ(z.flag5(), 0x20);
}

// The debts of the journal's rows come from what was paid against each row's
// number by its own client, read for all the rows at once: the statements a
// load runs do not grow with the rows.
TEST_F(MagNklSql, EachRowsDebtIsWhatItsClientOwesReadAtOnce) {
  const Baz a = goods(501, 40);
  invoice(5, a, 2, true);   // 80, paid in full
  invoice(6, a, 3, false);  // 120, not paid, not posted
  invoice(7, a, 1, false);  // 40, 30 of it paid
  invoice(8, a, 1, false);  // 40, another client paid 25 against its number
  dm->DisConnectDB();
  const auto pay = [&](int32_t n, int32_t kl, const char* sum) {
    exec(QStringLiteral("INSERT INTO BALANS (BALANS_ID, BALANS_DNOM, BALANS_KODI, BALANS_SUM) "
                        "VALUES (GEN_ID(BALANS_GEN, 1), %1, %2, %3)")
             .arg(n)
             .arg(kl)
             .arg(QLatin1String(sum)));
  };
  pay(7, 1005, "12.5");
  pay(7, 1005, "17.5");
  pay(8, 1006, "25");
  pay(4, 1005, "500");  // a number not in the journal
  const auto debts = [&](long long& ran) {
    const long long before = fb::Query::statementsRun();
    TMagNkl m = loaded();
    ran = fb::Query::statementsRun() - before;
    QStringList out;
    for (int r = 0; r < int(m.Rows.size()); ++r) out << m.CellText(17, r).trimmed();
    return out;
  };
  long long four = 0, ten = 0;
  EXPECT_EQ(debts(four), (QStringList{QString(), QStringLiteral("120.00"), QStringLiteral("10.00"), QStringLiteral("40.00")}));
  for (int32_t n = 9; n <= 14; ++n) invoice(n, a, 1, false);
  const QStringList more = debts(ten);
  ASSERT_EQ(more.size(), 10);
  for (int r = 4; r < 10; ++r) EXPECT_EQ(more[r], QStringLiteral("40.00")) << r;
  EXPECT_EQ(ten, four) << "4 rows ran " << four << " statements, 10 rows " << ten;
}

}  // namespace
}  // namespace lmw::test
