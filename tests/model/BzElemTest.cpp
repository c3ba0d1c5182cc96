/*
 * Checks how goods items are built from stored cards, document lines, new positions, dishes and
 * groups, and what their prices and texts then show. Each factory puts a card into the item's
 * field b and sets the item's own amounts beside it, while rarely used fields live apart and are
 * reached through More() for reading and EditMore() for writing. Several results depend on global
 * options, so those tests hold a ScopedGlobals while they switch them. The test for new positions
 * also swaps in a recording lock, to see when the store is locked.
 */
#include <gtest/gtest.h>

#include <array>

#include "ModelTestUtil.h"
#include "base/Dates.h"
#include "base/Ean13.h"
#include "base/text/StrUtils.h"
#include "model/goods/BzElem.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsPrices.h"

using namespace lmw;

namespace {

// Records the store lock calls of the code under test.
struct RecordingLock : FlatStoreLockBackend {
  std::vector<int> calls;  // mode, or 0 for an unlock
  void lock(int mode) override { calls.push_back(mode); }
  void unlock() override { calls.push_back(0); }
};

// The backend is registered as a bare pointer to the member rec. The destructor body unregisters
// it before rec itself is destroyed, so the store is not left with a dangling pointer, even when a
// test returns early.
struct ScopedLock {
  RecordingLock rec;
  ScopedLock() { setFlatStoreLockBackend(&rec); }
  ~ScopedLock() { setFlatStoreLockBackend(nullptr); }
};

}  // namespace

// The whole record is compared as hex, so a factory that tidied or reset a single byte of the card
// would be noticed, even in a field that no accessor here reads.
TEST(BzElem, StoredCardIsKeptByteForByte) {
  const Baz bz = test::noiseRecord<Baz>(3);
  EXPECT_EQ(test::recHex(TBzElem::CreateSQL(bz, 5).b), test::recHex(bz));
  EXPECT_EQ(test::recHex(TBzElem::Create05(bz, true, 5).b), test::recHex(bz));
  EXPECT_EQ(test::recHex(TBzElem::Create01(bz, 1, 2, 3, QStringLiteral("x"), 1, 2, 3, 4, 5, 6, 7).b), test::recHex(bz));
}

TEST(BzElem, ConstructorsResetTheChoice) {
  Baz bz;
  // The trailing blanks and underscores stay in the card's own name; DadezName() gives the name
  // without them.
  bz.setName(QStringLiteral("Вода  __ "));
  bz.setModel(1234);
  const TBzElem a = TBzElem::Create01(bz, 1.5, 2, 3, QStringLiteral("не хранится"), 4, 5, 6, 7, 8, 9, 10);
  EXPECT_EQ(a.KolRez, 1.5);
  EXPECT_EQ(a.Box3All + a.Box1Rez, 13);
  EXPECT_EQ(a.Nom, 10);
  EXPECT_EQ(a.More().Prim, QString());
  EXPECT_FALSE(a.KeySel);
  EXPECT_EQ(a.More().InfoDat[4], EmptyDate);
  EXPECT_EQ(a.DadezName(), QStringLiteral("Вода"));
  // An item made blank and given a card has no such name.
  TBzElem blank;
  // The trimmed name is taken while a factory builds the item, so assigning b afterwards does not
  // bring it along.
  blank.b = bz;
  EXPECT_EQ(blank.DadezName(), QString());

  // A blank barcode becomes the goods code; a barcode with blanks stays as stored.
  const TBzElem s = TBzElem::Create01(bz, 3, 44, 2);
  EXPECT_EQ(s.b.name6(), QStringLiteral("1234"));
  EXPECT_EQ(s.ID, 44);
  EXPECT_EQ(s.Sh, 2);
  bz.setName6(QStringLiteral(" 46001 "));
  // Two views of the barcode differ on purpose here: b.name6() keeps the stored blanks, Name6()
  // gives the text without them.
  EXPECT_EQ(TBzElem::Create01(bz, 3, 44, 2).b.name6(), QStringLiteral(" 46001 "));
  EXPECT_EQ(TBzElem::Create01(bz, 3, 44, 2).Name6(), QStringLiteral("46001"));
  bz.setName6(QString());
  bz.setModel(77);
  EXPECT_EQ(TBzElem::CreateSQL(bz, 1).Name6(), QStringLiteral("77"));

  // The card arrives with 40 here and must leave Create04 with 0, which shows that the old value
  // is not carried into the chosen item.
  bz.setKl(40);
  const TBzElem e = TBzElem::Create04(bz, 5, 10, 12, 1, 2, 3, 260101, 260102, 9, 4, 11, 12, 13, 14, 6, 70, 80, 1, 2, 3);
  EXPECT_EQ(e.b.kl(), 0);
  EXPECT_TRUE(e.KeySel);
  EXPECT_EQ(e.KolSel, 5);
  EXPECT_EQ(e.CenSel, 10);
  EXPECT_EQ(e.RCenSel, 12);
  // The chosen price 10 goes to two places, CenSel of the item and z_c of the card. Of the two
  // dates passed, the second one lands in dt_pr.
  EXPECT_EQ(e.b.z_c(), 10);
  EXPECT_EQ(e.b.dt_pr(), 260102);
  EXPECT_EQ(e.b.sek(), 4);
  EXPECT_EQ(e.b.color_code(), 80);
  EXPECT_EQ(e.b.Lz(), 3);
  EXPECT_EQ(e.Box2Sel, 2);
}

TEST(BzElem, CardFromLine) {
  // The line starts out filled with noise, so a card field that is left unset or taken from the
  // wrong place is unlikely to match by chance.
  Prihod_2 t = test::noiseRecord<Prihod_2>(8);
  t.setName(QStringLiteral("Хлеб"));
  t.setPrim(QStringLiteral("SN=5"));
  const TBzElem e = TBzElem::Create03(t);
  EXPECT_EQ(e.b.model(), t.nn());
  EXPECT_EQ(e.b.z_c(), t.cz());
  EXPECT_EQ(e.b.p_c(), t.cen());
  EXPECT_EQ(e.b.mip2(), t.kmp2());
  EXPECT_EQ(e.b.dat_r(), t.dt_r());
  EXPECT_EQ(e.b.ps(), t.pst());
  EXPECT_EQ(e.b.snac2(7), t.snac2(7));
  EXPECT_EQ(e.b.vb(), t.vb());
  // These card fields get nothing from the line and must be zero, not leftovers.
  EXPECT_EQ(e.b.kl() + e.b.uk() + e.b.h() + e.b._vc(), 0);
  EXPECT_FALSE(e.b.flag_price());
  EXPECT_EQ(e.More().Prim, QStringLiteral("SN=5"));
  EXPECT_EQ(e.DadezName(), QStringLiteral("Хлеб"));
}

TEST(BzElem, NewPositionTakesAGoodsNumberUnderTheWriteLock) {
  ScopedGlobals g;
  globals().FlagNetWork = true;  // the store lock is taken
  ScopedLock lock;
  int asked = 0;
  auto next = [&] {
    ++asked;
    // The number must be requested while the write lock is held; otherwise two workstations could
    // receive the same goods number.
    EXPECT_EQ(flatStoreLockDepth(), 1);
    return 5001.0;
  };
  TRecPos p;
  // 999 and 1000 lie on either side of the limit: a position numbered 999 is treated as new and
  // gets 5001, while 1000 further down keeps its number.
  p.nn = 999;
  p.name = QStringLiteral("Новый товар");
  p.z_c = 10;
  p.p_c = 12;
  p.KolSel = 3;
  p.StNac[1] = 5;
  p.StNac2[7] = 6;
  p.size_code = 21;
  TBzElem e = TBzElem::Create07(p, next);
  EXPECT_EQ(e.b.model(), 5001);
  EXPECT_EQ(asked, 1);
  // Exactly one write lock followed by one unlock: the lock is released again before the factory
  // returns.
  EXPECT_EQ(lock.rec.calls, (std::vector<int>{FlatLockWrite, 0}));
  EXPECT_EQ(e.b.ps(), 1002);
  EXPECT_EQ(e.b.snac(1), 5);
  EXPECT_EQ(e.b.snac2(7), 6);
  EXPECT_TRUE(e.KeySel);
  EXPECT_EQ(e.KolSel, 3);
  EXPECT_EQ(e.CenSel, 10);
  EXPECT_EQ(e.RCenSel, 12);
  EXPECT_EQ(e.b.name6(), QString());

  // A copied position keeps its number and takes no lock; with the option
  // a blank barcode becomes an in-store code with the size code as prefix.
  globals().FlagAutoBarCode = true;
  p.nn = 1000;
  e = TBzElem::Create07(p, next);
  EXPECT_EQ(e.b.model(), 1000);
  // Both counters stand where the first position left them: one number asked for, and two lock
  // calls, the lock and its unlock.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(lock.rec.calls.size(), 2u);
  EXPECT_EQ(e.b.name6(), GenBarCode13(21, 1000));
  EXPECT_FALSE(e.b.name6().isEmpty());
}

TEST(BzElem, DishAndGroupRows) {
  TFoodList f;
  f.setNN(300);
  f.setName(QStringLiteral("Борщ"));
  f.setCen1(150);
  f.setCen2(99);
  f.setGr(7);
  const TBzElem d = TBzElem::Create08(f);
  EXPECT_EQ(d.b.model(), 300);
  // The dish has two prices, and the first one, 150, becomes the card's p_c; 99 is there to expose
  // a mix-up.
  EXPECT_EQ(d.b.p_c(), 150);
  EXPECT_EQ(d.b.s(), 1);
  EXPECT_TRUE(d.b.flag_price());
  EXPECT_TRUE(d.KeySel);
  EXPECT_EQ(d.b.dat_real(), EmptyDate);

  TGrupName gname;
  gname.setKod(5);
  gname.setNom(5);
  gname.setName(QStringLiteral("Drinks"));
  const TBzElem g = TBzElem::Create09(gname);
  // A group is shown as a row among goods, told apart by the "//" put before its name; it is
  // neither selected nor flagged with a price.
  EXPECT_EQ(g.b.name(), QStringLiteral("//Drinks"));
  EXPECT_EQ(g.b.model(), 5);
  EXPECT_EQ(g.b.s(), 5);
  EXPECT_EQ(g.b.ps(), 0);
  EXPECT_FALSE(g.b.flag_price());
  EXPECT_FALSE(g.KeySel);
}

TEST(BzElem, AdditionalPricesAndTheirTexts) {
  ScopedGlobals g;
  Baz bz;
  bz.setZ_c(100);
  bz.setP_c(200);
  bz.setSnac(1, 15);
  bz.setSnac(3, 10);
  bz.setSnac(4, 1);
  bz.setSnac2(2, 9);
  TBzElem e = TBzElem::CreateSQL(bz, 0);
  EXPECT_EQ(e.DopCen(1), 15);
  EXPECT_EQ(e.DopCenSt(1), QStringLiteral("15.00"));
  // Numbers above 100 address the second set of values: 102 reads snac2(2).
  EXPECT_EQ(e.DopCen(102), 9);
  EXPECT_EQ(e.DopCen(15), 0);  // without the option
  globals().FlagUseMaxSale = true;
  // With the option, price 15 is p_c less the percentage in snac(3): 200 - 10% = 180. Without it
  // the same number gives 0.
  EXPECT_EQ(e.DopCen(15), 180);
  globals().FlagUseVarCen = true;
  // With variable prices, snac(4) selects the base for the 15 percent in snac(1): 1 takes z_c, 100
  // * 1.15 = 115; 2 takes p_c, 200 * 1.15 = 230; 0 treats 15 as a fixed price. Another value, such
  // as 9, gives an empty text.
  EXPECT_EQ(e.DopCen(1), 115);
  EXPECT_EQ(e.DopCenSt(1), QStringLiteral("115.00 (зак.цена +  15%)"));
  e.b.setSnac(4, 2);
  EXPECT_EQ(e.DopCenSt(1), QStringLiteral("230.00 (учет.цена +  15%)"));
  e.b.setSnac(4, 0);
  EXPECT_EQ(e.DopCenSt(1), QStringLiteral("15.00 (фикс.)"));
  e.b.setSnac(4, 9);
  EXPECT_EQ(e.DopCenSt(1), QString());
  EXPECT_EQ(e.DopCenSt(0), QString());
  EXPECT_EQ(e.DopCenSt(8), QString());
}

TEST(BzElem, RecentSalesTexts) {
  ScopedGlobals g;
  TBzElem e = TBzElem::CreateSQL(Baz(), 0);
  e.EditMore().InfoKol[0] = 2;
  e.EditMore().InfoCen[0] = 10.5;
  e.EditMore().InfoCenZ[0] = 8;
  e.EditMore().InfoDat[0] = fromQDate(QDate(2026, 3, 5));
  // A sale with quantity 0 is left out of the text even though it has a price. Slot 2 is the
  // opposite case: it has a quantity but no price, and is listed with a dash.
  e.EditMore().InfoKol[1] = 0;
  e.EditMore().InfoCen[1] = 99;
  e.EditMore().InfoKol[2] = 1.25;
  e.EditMore().InfoCen[2] = 0;
  e.EditMore().InfoDat[2] = fromQDate(QDate(2026, 3, 6));
  EXPECT_EQ(e.InfoString(), QStringLiteral("   2 * 10.50 (05.03.26) # 1.25 *   -  (06.03.26) # "));
  // This text puts InfoCenZ first and the sale price in brackets, where the other one has the
  // date.
  EXPECT_EQ(e.InfoStringZ(), QStringLiteral("   2 * 8.00 (10.50) # 1.25 *   -  (  - ) # "));
  e.ClearInfo();
  EXPECT_EQ(e.InfoString(), QString());
  // Clearing leaves zero dates, unlike a newly built item, whose dates are EmptyDate.
  EXPECT_EQ(e.More().InfoDat[0], 0);
}

// An item's seldom-set fields go with it when it is copied (price lists keep
// copies of items and change them) and leave with it when it is moved; a
// reset item has them as new.
TEST(BzElem, CopiesKeepTheirOwnNoteSalesAndGroups) {
  TBzElem a = TBzElem::CreateSQL(Baz(), 0);
  // The rarely used fields do not exist until EditMore() is called; until then More() answers with
  // default values.
  EXPECT_FALSE(a.HasMore());
  EXPECT_EQ(a.More().InfoDat, (std::array<TDateTime, 5>{EmptyDate, EmptyDate, EmptyDate, EmptyDate, EmptyDate}));
  TBzElemMore& m = a.EditMore();
  m.Prim = QStringLiteral("Примечание");
  m.InfoKol[3] = 4;
  m.DopGr2 = QStringLiteral("Вторая");
  m.NormCen = 12.5;

  TBzElem copy = a;
  copy.EditMore().Prim = QStringLiteral("Другое");
  // Changing the copy must not reach the original, so the copy needs storage of its own for these
  // fields.
  copy.EditMore().InfoKol[3] = 9;
  EXPECT_EQ(a.More().Prim, QStringLiteral("Примечание"));
  EXPECT_EQ(a.More().InfoKol[3], 4);
  EXPECT_EQ(copy.More().DopGr2, QStringLiteral("Вторая"));
  EXPECT_EQ(copy.More().NormCen, 12.5);

  TBzElem assigned = TBzElem::CreateSQL(Baz(), 0);
  assigned.EditMore().DopGr1 = QStringLiteral("Старая");
  assigned = a;
  // Assignment replaces the fields as a whole: the old group text of the target disappears instead
  // of being merged with the source.
  EXPECT_EQ(assigned.More().DopGr1, QString());
  EXPECT_EQ(assigned.More().Prim, QStringLiteral("Примечание"));
  assigned = TBzElem::CreateSQL(Baz(), 0);  // an item without them
  EXPECT_EQ(assigned.More().Prim, QString());

  TBzElem moved = std::move(copy);
  EXPECT_EQ(moved.More().Prim, QStringLiteral("Другое"));

  // The note and the sales belong to the item and not to its card, so building from a.b starts
  // them anew.
  TBzElem fromCard = TBzElem::Create01(a.b, 1, 0, 0);
  EXPECT_EQ(fromCard.More().Prim, QString());
  EXPECT_EQ(fromCard.More().InfoKol[3], 0);
  EXPECT_EQ(fromCard.More().InfoDat[3], EmptyDate);

  // An item only constructed, never reset, has zero sale dates.
  TBzElem blank;
  EXPECT_EQ(blank.More().InfoDat[0], 0);
  blank.EditMore().InfoKol[0] = 1;
  // EditMore() creates the fields with the same zero dates that More() reported before, so a first
  // write does not change what is read from the other fields.
  EXPECT_EQ(blank.More().InfoDat[4], 0);
  EXPECT_EQ(TBzElem(blank).More().InfoKol[0], 1);
}

TEST(BzElem, BonusAndRoublePrices) {
  struct Case {
    double zc, pc, bonus;
  };
  // The bonus here is 0.04 of the difference between the prices: (120 - 100) * 0.04 = 0.8. A price
  // below z_c gives a negative bonus, (90 - 100) * 0.04 = -0.4, and a zero z_c gives 0.
  for (const Case& c : {Case{100, 120, 0.8}, Case{100, 130, 1.2}, Case{0, 130, 0}, Case{100, 90, -0.4}}) {
    Baz bz;
    bz.setZ_c(c.zc);
    bz.setP_c(c.pc);
    EXPECT_NEAR(TBzElem::CreateSQL(bz, 0).Bonus(), c.bonus, 1e-12) << c.zc << " " << c.pc;
  }
  ScopedGlobals g;
  TBzElem e = TBzElem::CreateSQL(Baz(), 0);
  e.CenSel = 7;
  // A rate of 0 leaves the chosen price alone, which avoids a division by zero; with rate 2 the
  // price becomes 101 / 2 = 50.5.
  e.SetValCen(0, 100);
  EXPECT_EQ(e.CenSel, 7);
  e.SetValCen(2, 101);
  EXPECT_EQ(e.CenSel, 50.5);
  EXPECT_EQ(e.RubCenSel(3), 151.5);

  e.b.setName5(QStringLiteral("AB-12"));
  EXPECT_EQ(e.SpecName5(), QStringLiteral("AB-12"));
  globals().FlagSpecSort = true;
  EXPECT_EQ(e.SpecName5(), QStringLiteral("12"));
}

// The sort and search name read from the stored bytes is the text the
// program's trim of mode 5 makes of the decoded name.
TEST(BzElem, SortNameIsTheNameTrimmedAtItsEnd) {
  const QString kinds[] = {QStringLiteral("Вода"),
                           QStringLiteral("Вода  "),
                           QStringLiteral("Вода__ _"),
                           QStringLiteral("Вода\t \x01"),
                           QStringLiteral("Вода_\x01"),  // the blank after the underscore goes first
                           QStringLiteral("  Вода"),
                           QString(QChar(0x0098)) + QStringLiteral("x "),  // the byte 0x98
                           QStringLiteral("___"),
                           QString(),
                           QString(120, QLatin1Char('a')) + QStringLiteral("  ")};
  for (const QString& name : kinds) {
    Baz bz;
    bz.setName(name);
    // The expected text starts from bz.name() and not from the literal, because the card may hold
    // a shortened or converted name. The limit of 120 matters for the last kind, with 120 letters
    // and two blanks.
    EXPECT_EQ(TBzElem::Create05(bz, false, 1).DadezName(), TrimStrMode(bz.name(), 5).left(120)) << name.toStdString();
  }
}
