// The invoice goods list's card commands, container gathering, group
// markups and lines taken from a stored receipt or transfer.
#include "DocsFixture.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "goods/GoodsCardChoice.h"
#include "goods/RecPos.h"
#include "goods/SaleGr.h"
#include "store/NamedLists.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "store/Documents.h"

namespace lmw::test {

// Runs a TNakl's card, container, markup and document-loading commands and checks the goods list,
// the invoice lines and the journalled messages they leave. The goods card is replaced by a
// callback that edits the shared goods::RecPos() buffer and returns a result code, so a test calls
// card() before the menu command that opens it. SetUp turns quantity control off and resets the
// card state, and TearDown removes the callback, which points into the fixture.
class NaklCards : public DocsFile {
 protected:
  TNakl nk{QStringLiteral("FormNakl")};
  int shown = 0;
  TRecPos seen;  // the card buffer as the card got it

  void SetUp() override {
    DocsFile::SetUp();
    globals().ControlKol = false;
    goods::ResetGoodsCardState();
  }
  void TearDown() override {
    goods::SetGoodsCardShower(nullptr);
    DocsFile::TearDown();
  }
  // The operator edits the card with `edit` and closes it with `result`.
  void card(int result, const std::function<void(TRecPos&)>& edit) {
    // The callback runs later, inside a menu command, so result and edit are captured by value; a
    // second card() call replaces the first.
    goods::SetGoodsCardShower([this, result, edit](goods::GoodsCardKind, bool) {
      ++shown;
      // Copied before the edit, so seen holds what the command put into the buffer and not the
      // operator's changes.
      seen = goods::RecPos();
      if (edit) edit(goods::RecPos());
      return result;
    });
  }
  // Lists an unselected row of group 1 whose purchase price is half its selling price. The
  // reference is good only while the list keeps the row.
  TBzElem& add(double code, double pc, int32_t box2 = 0) {
    auto e = std::make_unique<TBzElem>();
    e->b.setModel(code);
    e->b.setKl(10);
    e->b.setP_c(pc);
    e->b.setZ_c(pc / 2);
    e->b.setName(QStringLiteral("Товар %1").arg(code));
    e->b.setS(1);
    e->Box2All = box2;
    // Taken before the move, which leaves e empty.
    TBzElem* p = e.get();
    nk.StGBaza().Insert(std::move(e));
    return *p;
  }
  int said(const QString& text) const {
    int c = 0;
    for (const MsgRequest& r : boxes.rec.journal) c += r.text == text;
    return c;
  }
  // The code must exist in the catalogue, since the found entry is dereferenced directly.
  int said(int code) const { return said(QString::fromUtf16(FindMessage(code)->text)); }
};

TEST_F(NaklCards, ANewCardWithAQuantityBecomesASelectedItem) {
  card(1, [](TRecPos& r) {
    r.nn = 5001;
    r.name = QStringLiteral("Новый товар");
    r.KolSel = 2;
    r.p_c = 15;
    r.z_c = 9;
  });
  nk.MenuInsertClick();
  ASSERT_EQ(nk.StGBaza().Count(), 1);
  const TBzElem& e = *nk.StGBaza().As<TBzElem>(0);
  EXPECT_EQ(e.b.model(), 5001);
  // Only the start is compared, because the listed name runs on past the typed one with
  // underscores.
  EXPECT_TRUE(e.b.name().startsWith(QStringLiteral("Новый товар___")));
  EXPECT_TRUE(e.KeySel);
  EXPECT_EQ(e.KolSel, 2);
  EXPECT_EQ(e.CenSel, 15);  // the card's price, not its purchase price
}

// A card closed with cancel adds nothing; one saved without a quantity is
// listed unchosen (it is stored among the goods cards).
TEST_F(NaklCards, ACardWithoutQuantityIsListedUnchosenAndCancelAddsNothing) {
  // Result 2 stands for cancel: the quantity of 3 left in the buffer must not produce a row.
  // Result 1 below stands for save.
  card(2, [](TRecPos& r) {
    r.nn = 5001;
    r.KolSel = 3;
  });
  nk.MenuInsertClick();
  EXPECT_EQ(nk.StGBaza().Count(), 0);
  card(1, [](TRecPos& r) {
    r.nn = 5001;
    r.KolSel = 0;
  });
  nk.MenuInsertClick();
  ASSERT_EQ(nk.StGBaza().Count(), 1);
  EXPECT_FALSE(nk.StGBaza().As<TBzElem>(0)->KeySel);
  // Containers alone count as a quantity.
  card(1, [](TRecPos& r) {
    r.nn = 5002;
    r.Box3Sel = 1;
  });
  nk.MenuInsertClick();
  ASSERT_EQ(nk.StGBaza().Count(), 2);
  // Rows are judged by their code and not by position, so the order in which the list keeps them
  // doesn't matter.
  for (int i = 0; i < 2; ++i) {
    const TBzElem& e = *nk.StGBaza().As<TBzElem>(i);
    EXPECT_EQ(e.KeySel, e.b.model() == 5002);
  }
}

TEST_F(NaklCards, ACopyStartsWithoutNumberQuantityIdentityAndCodes) {
  TBzElem& src = add(2001, 40);
  src.b.setName6(QStringLiteral("4600000000001"));
  src.b.setName62(QStringLiteral("К-1"));
  src.b.setTvUID(77);
  src.b.setSize_code(4);
  src.b.setPrv(1);
  src.KolSel = 5;
  card(1, [](TRecPos& r) {
    r.nn = 5003;
    r.KolSel = 1;
  });
  nk.MenuCopClick(0);
  // These zeros come from the copy command itself: seen was filled before the edit set number 5003
  // and quantity 1.
  EXPECT_EQ(seen.nn, 0);
  EXPECT_EQ(seen.KolSel, 0);
  EXPECT_EQ(seen.tvUID, 0);
  EXPECT_EQ(seen.prv, 0);
  EXPECT_TRUE(seen.name6.isEmpty());
  EXPECT_TRUE(seen.name62.isEmpty());
  // Size and colour go back to 1, not 0, although the source row has size 4.
  EXPECT_EQ(seen.size_code, 1);
  EXPECT_EQ(seen.color_code, 1);
  // The price is carried over from the source row.
  EXPECT_EQ(seen.p_c, 40);
  EXPECT_EQ(nk.StGBaza().Count(), 2);
}

TEST_F(NaklCards, EditAndCopyOfAGoodsGroupRowAreRefused) {
  add(150, 1);
  // Installed only to count openings; shown must stay 0.
  card(1, nullptr);
  nk.MenuRedClick(0);
  nk.MenuCopClick(0);
  nk.MenuRedClick(5);  // no current row
  EXPECT_EQ(shown, 0);
  // One message for each refused command, the one with row 5 of a one-row list included.
  EXPECT_EQ(said(238), 3);
}

TEST_F(NaklCards, EditingKeepsTheBatchOrMakesANewOne) {
  TBzElem& e = add(2001, 40);
  // The price stays 40, so the existing row is changed in place and the reference e still shows
  // the result.
  card(1, [](TRecPos& r) {
    r.name = QStringLiteral("Переименован");
    r.KolSel = 3;
    r.Box1Sel = 1;
  });
  nk.MenuRedClick(0);
  ASSERT_EQ(nk.StGBaza().Count(), 1);
  EXPECT_TRUE(e.b.name().startsWith(QStringLiteral("Переименован")));
  EXPECT_TRUE(e.KeySel);
  EXPECT_EQ(e.KolSel, 3);
  EXPECT_EQ(e.Box1Sel, 1);

  // Another price is another batch: the row is let go, a new item selected.
  card(1, [](TRecPos& r) {
    r.p_c = 44;
    r.KolSel = 2;
  });
  nk.MenuRedClick(0);
  ASSERT_EQ(nk.StGBaza().Count(), 2);
  int fresh = -1;
  for (int i = 0; i < 2; ++i)
    if (nk.StGBaza().As<TBzElem>(i)->b.p_c() == 44) fresh = i;
  ASSERT_GE(fresh, 0);
  const TBzElem& n = *nk.StGBaza().As<TBzElem>(fresh);
  // With exactly two rows, 1 - fresh is the other one: fresh 0 gives 1, fresh 1 gives 0.
  const TBzElem& old = *nk.StGBaza().As<TBzElem>(1 - fresh);
  EXPECT_FALSE(old.KeySel);
  EXPECT_EQ(old.KolSel, 0);
  EXPECT_EQ(old.b.p_c(), 40);
  EXPECT_TRUE(n.KeySel);
  EXPECT_EQ(n.KolSel, 2);
  EXPECT_EQ(n.CenSel, 44);
  // The new batch keeps the goods code, so code alone doesn't tell the two rows apart; the price
  // does.
  EXPECT_EQ(n.b.model(), 2001);
}

TEST_F(NaklCards, CardCommandsNeedQuantityControlOffOrTheReturnMode) {
  struct Case {
    bool control, ret, allowed;
  } const cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
  for (const Case& c : cases) {
    globals().ControlKol = c.control;
    nk.Checks.Return = c.ret;
    EXPECT_EQ(nk.CardCommandsAllowed(), c.allowed) << c.control << c.ret;
  }
}

TEST_F(NaklCards, ContainersOfOtherRowsAreGatheredIntoTheCurrentOne) {
  TBzElem& cur = add(2001, 10);
  TBzElem& a = add(2002, 10, 3);
  TBzElem& b = add(2003, 10, 2);
  TBzElem& none = add(2004, 10);
  // Column 9 (first containers): nobody has any, nothing is selected.
  boxes.rec.queueAnswer(MsgResult::Yes);
  nk.MenuPakTClick(0, 9);
  for (const TBzElem* e : {&cur, &a, &b, &none}) EXPECT_FALSE(e->KeySel);
  // A column outside the containers does nothing either.
  boxes.rec.queueAnswer(MsgResult::Yes);
  nk.MenuPakTClick(0, 3);
  EXPECT_FALSE(a.KeySel);
  // No to the question: nothing.
  boxes.rec.queueAnswer(MsgResult::No);
  nk.MenuPakTClick(0, 10);
  EXPECT_FALSE(a.KeySel);

  boxes.rec.queueAnswer(MsgResult::Yes);
  nk.MenuPakTClick(0, 10);
  EXPECT_TRUE(a.KeySel);
  EXPECT_EQ(a.Box2Sel, 3);
  EXPECT_EQ(b.Box2Sel, 2);
  EXPECT_FALSE(none.KeySel);
  EXPECT_TRUE(cur.KeySel);
  // The current row gets minus the sum of the others, -(3 + 2), so the selected containers add up
  // to zero.
  EXPECT_EQ(cur.Box2Sel, -5);
  // All four calls asked, even those for columns 9 and 3, so each one needs its queued answer.
  EXPECT_EQ(said(QStringLiteral("Собрать тару в текущую строку ?")), 4);
}

TEST_F(NaklCards, PiecesOrPackagesBoxSteps) {
  // With the grey state: unticked, grey, ticked, unticked.
  EXPECT_EQ(TNakl::NextMPState(0, true), 2);
  EXPECT_EQ(TNakl::NextMPState(2, true), 1);
  EXPECT_EQ(TNakl::NextMPState(1, true), 0);
  // Without the grey state the box only switches between 0 and 1.
  EXPECT_EQ(TNakl::NextMPState(0, false), 1);
  EXPECT_EQ(TNakl::NextMPState(1, false), 0);
}

TEST_F(NaklCards, GroupMarkupsPriceTheSelectedItemsOfTheirGroups) {
  TBzElem& one = add(2001, 100);
  TBzElem& two = add(2002, 100);
  TBzElem& free = add(2003, 100);
  two.b.setS(2);
  for (TBzElem* e : {&one, &two}) {
    e->KeySel = true;
    e->CenSel = 90;
  }
  nk.FindGrSale = [](int32_t group) { return group == 1 ? 12.5 : 0.00001; };
  nk.ApplySaleGroups(1, 1);  // the price column, whole roubles
  // The markup is taken on the card price of 100, not on the 90 selected before: 100 * 1.125 =
  // 112.5.
  EXPECT_EQ(one.CenSel, 113);  // 112.5 rounded
  EXPECT_EQ(two.CenSel, 90);   // a markup of about zero leaves it
  EXPECT_EQ(free.CenSel, 0);   // not selected
  nk.ApplySaleGroups(2, 4);    // the selected price; prices keep kopecks at most
  // This mode builds on the 113 left by the first call: 113 * 1.125 = 127.125, which rounds to
  // 127.13.
  EXPECT_NEAR(one.CenSel, 127.13, 1e-9);
}

TEST_F(NaklCards, WithoutALookupTheGoodsGroupMarkupsAtTheChosenLevelCount) {
  // Both states are global and are put back by the last lines of the test. A failing ASSERT added
  // before them would return early and leave them changed for later tests.
  const goods::GrSaleState keepState = goods::grSaleState();
  const TGrupName keepName = namedLists().GrupNames[0];
  namedLists().GrupNames[0].setNom(1);  // group 1 in use
  goods::GrSaleState& st = goods::grSaleState();
  st.Loaded = true;
  st.Values[1] = {5, 20, 0, 0};
  // Levels count from zero, so level 1 picks 20 from {5, 20, 0, 0}, and 100 becomes 120.
  st.Level = 1;  // the second markup
  TBzElem& e = add(2001, 100);
  e.KeySel = true;
  nk.ApplySaleGroups(1, 2);
  EXPECT_EQ(e.CenSel, 120);
  goods::grSaleState() = keepState;
  namedLists().GrupNames[0] = keepName;
}

TEST_F(NaklCards, LinesOfAStoredReceiptOrTransferAreAppended) {
  std::vector<Prihod_2> rows(2);
  rows[0].setNn(2001);
  rows[0].setKol(3);
  rows[0].setCz(11);
  rows[0].setCzg(20);
  rows[1].setNn(2002);
  rows[1].setKol(1);
  rows[1].setCz(7);
  rows[1].setCzg(9);
  // The type of the header argument selects the record type of the header file, so one lambda
  // stores both receipts and transfers.
  auto store = [](auto header, const StoreFile& headers, const StoreFile& lines, int32_t n, std::vector<Prihod_2> body) {
    TypedFile<decltype(header)> hz(headers);
    TypedFile<Prihod_2> tl(lines);
    hz.rewrite();
    tl.rewrite();
    header.setN(n);
    AppendDocument(hz, tl, header, body);
  };
  store(Prihod_1(), fileTable().pz_a, fileTable().pt_a, 7, rows);
  store(Vdok_1(), fileTable().vz_a, fileTable().vt_a, 8, {rows[0]});
  // Spaces around the typed number are accepted.
  EXPECT_TRUE(nk.LoadOfDoc(true, QStringLiteral(" 7 ")));
  ASSERT_EQ(nk.StGBody().Count(), 2);
  EXPECT_EQ(said(90), 1);
  double czg = 0;
  // Summed so that line order doesn't matter; the selling prices 20 and 9 would give 29 instead.
  for (int i = 0; i < 2; ++i) czg += nk.StGBody().As<TNkElem>(i)->tl.czg();
  EXPECT_EQ(czg, 18);  // the purchase prices 11 and 7

  EXPECT_TRUE(nk.LoadOfDoc(false, QStringLiteral("8")));
  ASSERT_EQ(nk.StGBody().Count(), 3);  // after the lines already there
  int soldAtTransferPrice = 0;
  // The transfer's line brings its price of 20 into cen; neither receipt line may have that value
  // there.
  for (int i = 0; i < 3; ++i) soldAtTransferPrice += nk.StGBody().As<TNkElem>(i)->tl.cen() == 20;
  EXPECT_EQ(soldAtTransferPrice, 1);

  EXPECT_FALSE(nk.LoadOfDoc(true, QStringLiteral("9")));
  EXPECT_EQ(said(QStringLiteral("Документ с указанным номером не найден.")), 1);
  // Text that isn't a number and the number 0 get a different message from a valid number that
  // isn't stored, such as 9.
  EXPECT_FALSE(nk.LoadOfDoc(true, QStringLiteral("семь")));
  EXPECT_FALSE(nk.LoadOfDoc(false, QStringLiteral("0")));
  EXPECT_EQ(said(QStringLiteral("Некорректный номер документа")), 2);
  // The failed loads left the lines already in the invoice alone.
  EXPECT_EQ(nk.StGBody().Count(), 3);
}

}  // namespace lmw::test
