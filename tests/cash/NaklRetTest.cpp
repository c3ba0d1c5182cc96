// Returns from buyers in the cash-mode invoice (file mode): the source
// invoice fills the goods list, returned quantities are negative at the
// sale's price and refused above the sold quantity, the saved return keeps
// the source number; a missing or unposted source says so.
#include <QLineEdit>

#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "cash/CashFixture.h"
#include "docs/NaklTestData.h"
#include "docs/cash/variants/NaklRet.h"
#include "docs/cash/ui/CashWindows.h"
#include "docs/cash/ui/FormNaklRet.h"
#include "shell/WindowRegistry.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "store/records/RecordsMoney.h"

namespace lmw::test {
namespace {

class NaklRet : public CashFile {
 protected:
  void SetUp() override {
    CashFile::SetUp();
    Globals& g = globals();
    g.BlockDK = false;
    g.ConfigCode.clear();
    source.add(1005, QStringLiteral("Ромашка"));
    writeGoods({{4601, QStringLiteral("Хлеб"), 10, 30, 6}, {4602, QStringLiteral("Молоко"), 10, 50}});
    emptyMoneyRegister();
  }
  // A sale of 5 bread at 33 and 2 milk at 55 to buyer 1005, posted or not.
  static void sell(int32_t n, bool post) { sellFiveAndTwo(n, post); }
  std::unique_ptr<TNaklNalRet> open(TDNumAnswer a) { return openReturn<TNaklNalRet>("FormNaklNalRet", a); }
};

TEST_F(NaklRet, ThreeOfFiveSoldIsSavedAsMinusThreeAtTheSalePrice) {
  sell(5, true);
  auto r = open({5, true});
  EXPECT_EQ(r->zn.dop_na(), 5);
  EXPECT_EQ(r->zn.kod(), 1005);
  ASSERT_EQ(r->StGBaza().Count(), 2);
  ASSERT_EQ(r->BodySale.size(), 2u);
  const int bread = rowOf(*r, 4601);
  ASSERT_GE(bread, 0);
  EXPECT_DOUBLE_EQ(r->BazaItem(bread)->b.kl(), 5);
  r->InBzGrid(7, bread, QStringLiteral("3"));
  EXPECT_DOUBLE_EQ(r->BazaItem(bread)->KolSel, -3);
  EXPECT_DOUBLE_EQ(r->BazaItem(bread)->CenSel, 33);
  // The grid names the source and shows the return positive.
  EXPECT_TRUE(r->StGBazaAsStringRet(1, bread).endsWith(QStringLiteral("Хлеб [док. № 5]")))
      << r->StGBazaAsStringRet(1, bread).toStdString();
  EXPECT_EQ(r->StGBazaAsStringRet(2, bread).trimmed(), QStringLiteral("5"));
  EXPECT_EQ(r->StGBazaAsStringRet(7, bread).trimmed(), QStringLiteral("3"));
  EXPECT_EQ(r->StGBazaAsStringRet(12, bread).trimmed(), QStringLiteral("99.00"));
  // Six of five under quantity control: refused, the three stay.
  r->InBzGrid(7, bread, QStringLiteral("6"));
  EXPECT_DOUBLE_EQ(r->BazaItem(bread)->KolSel, -3);
  r->BazaToBody();
  r->SaveClick();
  ASSERT_TRUE(r->zn.f2());
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  TypedFile<Prihod_2> tl(fileTable().nt_a);
  hz.open();
  tl.open();
  const Naklad_1 saved = hz.read(hz.count() - 1);
  EXPECT_EQ(saved.dop_na(), 5);
  const std::vector<Prihod_2> lines = ReadDocumentLines(tl, saved);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].kol(), -3);
  EXPECT_DOUBLE_EQ(lines[0].czg(), 33);
  hz.close();
  tl.close();
}

TEST_F(NaklRet, AnUnpostedOrMissingSourceIsNotFound) {
  sell(5, false);
  for (int32_t nom : {5, 77}) {
    boxes.rec.clear();
    auto r = open({nom, true});
    EXPECT_EQ(r->StGBaza().Count(), 0) << nom;
    EXPECT_EQ(seen(208), 1) << nom;
  }
}

TEST_F(NaklRet, TheDialogClosedWithoutSavingNamesNoSource) {
  sell(5, true);
  auto r = open({5, false});
  EXPECT_EQ(r->zn.dop_na(), 0);
}

TEST_F(NaklRet, SoldPriceIsTheFirstMatchingLine) {
  sell(5, true);
  auto r = open({5, true});
  // Goods not in the source: the accounting price.
  EXPECT_DOUBLE_EQ(r->SoldPrice(card(2)), 55);
  Baz other = card(1);
  other.setModel(4700);
  EXPECT_DOUBLE_EQ(r->SoldPrice(other), other.p_c());
}

TEST_F(NaklRet, FractionalPiecesAndPacksWarnUnderBlockDK) {
  globals().BlockDK = true;
  sell(5, true);
  auto r = open({5, true});
  const int bread = rowOf(*r, 4601);
  r->InBzGrid(7, bread, QStringLiteral("2.5"));
  EXPECT_DOUBLE_EQ(r->BazaItem(bread)->KolSel, -2.5);
  EXPECT_EQ(seen(240), 1);
  EXPECT_EQ(seen(241), 1);
}

TEST_F(NaklRet, ANonNumberKeepsTheOldQuantity) {
  sell(5, true);
  auto r = open({5, true});
  const int milk = rowOf(*r, 4602);
  r->InBzGrid(7, milk, QStringLiteral("1"));
  r->InBzGrid(7, milk, QStringLiteral("abc"));
  EXPECT_DOUBLE_EQ(r->BazaItem(milk)->KolSel, -1);
}

TEST(DNumAnswer, TextsOutsideKamvel) {
  globals().ConfigCode.clear();
  struct Case {
    const char* text;
    int32_t want;
  };
  for (const Case& c : {Case{"12", 12}, Case{" 7 ", 7}, Case{"abc", -1}, Case{"", -1}}) {
    QString t = QString::fromUtf8(c.text);
    EXPECT_EQ(DNumAnswerOf(t), c.want) << c.text;
  }
}

}  // namespace
}  // namespace lmw::test

namespace lmw::test {
namespace {

TEST_F(NaklRet, TheMenuWindowAsksTheNumberAndListsTheSale) {
  sell(5, true);
  shell::WindowRegistry reg;
  registerCashWindows(reg);
  auto* w = dynamic_cast<TFormNaklNalRet*>(reg.create({QStringLiteral("TFormNaklNalRet"), 12, QString(), nullptr, {}}));
  ASSERT_NE(w, nullptr);
  // The dialog closed by its close box: the typed number does not count.
  bool closeBox = true;
  w->Ret().askNumber = [&closeBox] {
    TFormDNumRN d;
    d.EdNum->setText(QStringLiteral("5"));
    d.FormCloseQuery();
    return TDNumAnswer{d.Answer, !closeBox};
  };
  w->Ret().RedNew();
  EXPECT_EQ(w->Ret().zn.dop_na(), 0);
  closeBox = false;
  w->Ret().RedNew();
  EXPECT_EQ(w->Ret().zn.dop_na(), 5);
  w->Ret().StGBazaSetData();
  EXPECT_EQ(w->Ret().StGBaza().Count(), 2);
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Накладная на возврат товаров от покупателя")));
  delete w;
}

}  // namespace
}  // namespace lmw::test
