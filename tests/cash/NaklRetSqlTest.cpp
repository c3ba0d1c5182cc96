// Returns from buyers on the embedded engine: both return editors read the
// sold invoice from the database, take three of five at the sold price,
// refuse six and save the return with the source number.
#include <gtest/gtest.h>

#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "db/QueryWalk.h"
#include "cash/CashFixture.h"
#include "docs/NaklTestData.h"
#include "docs/cash/variants/Nakl08.h"
#include "docs/cash/variants/NaklRet.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"

namespace lmw::test {
namespace {

class NaklRetSql : public CashSql {
 protected:
  void SetUp() override {
    CashSql::SetUp();
    globals().ControlKol = true;
  }
  void sell(int32_t n) {
    const Baz b = goods(501, 30, QStringLiteral("Хлеб"));
    TNaklNal nk(QStringLiteral("FormNaklNal"));
    nk.zn = newInvoiceHeader(n);
    nk.zn.setKod(1005);
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, 5, 40, 0, 0, 0, QString())));
    nk.SaveClick();
    nk.WorkClick();
  }
  // Takes three of the five, tries six, saves; the saved header and lines.
  template <class Editor>
  void returnThree(Editor& r) {
    r.askNumber = [] { return TDNumAnswer{5, true}; };
    r.RedNew();
    r.StGBazaSetData();
    ASSERT_EQ(r.StGBaza().Count(), 1);
    EXPECT_DOUBLE_EQ(r.BazaItem(0)->b.kl(), 5);
    r.InBzGrid(7, 0, QStringLiteral("3"));
    r.InBzGrid(7, 0, QStringLiteral("6"));
    EXPECT_DOUBLE_EQ(r.BazaItem(0)->KolSel, -3);
    EXPECT_DOUBLE_EQ(r.BazaItem(0)->CenSel, 40);
    r.BazaToBody();
    r.SaveClick();
    const int32_t n = r.zn.n();
    ASSERT_GT(n, 5);
    Naklad_1 z;
    DataMod().SelectNkl(n, z);
    EXPECT_EQ(z.dop_na(), 5);
    std::vector<Prihod_2> lines;
    forEachRow(DataMod().SelectNklItems(n), nullptr, [&](fb::Query& q) { lines.push_back(TDataMod::FieldsToRecTl(q)); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].kol(), -3);
    EXPECT_DOUBLE_EQ(lines[0].czg(), 40);
  }
};

TEST_F(NaklRetSql, TheCashModeReturnReadsTheSaleFromTheDatabase) {
  sell(5);
  TNaklNalRet r(QStringLiteral("FormNaklNalRet"));
  returnThree(r);
}

TEST_F(NaklRetSql, ThePlainReturnReadsTheSaleFromTheDatabaseToo) {
  sell(5);
  TNakl08 r(QStringLiteral("FormNakl08"));
  returnThree(r);
}

}  // namespace
}  // namespace lmw::test
