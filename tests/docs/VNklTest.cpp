// The internal transfer core in file mode: a transfer and a revaluation act
// made, saved, posted and cancelled in a temporary data folder, the checks
// before posting, numbering and the autosave copy.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include <QFile>

#include "DocsFixture.h"
#include "support/ProcIo.h"

#include "base/text/CodePage.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "platform/fs/MappedFile.h"
#include "platform/ini/IniFile.h"
#include "common/StGCollect.h"
#include "docs/DocDialogs.h"
#include "docs/transfers/VNkl.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/lock/PostingGuard.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw::test {

namespace {

// Compares by catalogue text. The lookup result is dereferenced without a check, so the code given
// must exist in the catalogue.
QString vNklMessageText(int code) { return QString::fromUtf16(FindMessage(code)->text); }

}  // namespace

// Fixture for a document driven through its handlers against real store files. Its helpers open
// the files anew on a call and close them before returning, so they see what the document has
// written and hold nothing open while it posts. Expected messages are looked up in the recorded
// box journal, which grows until a test clears it.
class VNklFile : public DocsFile {
 public:
  void SetUp() override {
    DocsFile::SetUp();
    Globals& g = globals();
    g.DefShSkl = 0;
    g.DefShSkl2 = 1;
    // The operator code becomes part of a settings section name: the colour test expects
    // FormVNkl_3.
    g.CurOperCode = 3;
    // With quantity control on, a short line refuses the posting. The tests of short stock rest on
    // this, and one table case turns it off.
    g.ControlKol = true;
    g.FlagAuto = false;
    source.add(1, QStringLiteral("Магазин"));
  }

  // The stock record of card `card` (record number in baza.dat) on an account.
  Kcc stock(qint64 card, int account) {
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.open();
    kcc.open();
    const Baz b = baza.read(card);
    // A card's stock records form a block that starts at its uk, with one record per account, so
    // account 1 is at uk + 1. The account is not checked here: a number above KSMax would land in
    // another card's block.
    const Kcc k = kcc.read(int64_t(b.uk()) + account);
    baza.close();
    kcc.close();
    return k;
  }
  // Returns copies in record order with the head record at index 0, so one goods item gives a size
  // of 2 and its card is at index 1.
  std::vector<Baz> cards() {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    std::vector<Baz> all = baza.readMany(0, baza.count());
    baza.close();
    return all;
  }
  // Changes the store behind an open document, as another user's work would. The reserve is
  // written too, so a call that leaves it out sets it to 0.
  void setStock(qint64 card, int account, double kol, double reserve = 0) {
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.open();
    kcc.open();
    const Baz b = baza.read(card);
    // The record is read first so that its other fields survive the write.
    Kcc k = kcc.read(int64_t(b.uk()) + account);
    k.setKol(kol);
    k.setR_kol(reserve);
    kcc.write(int64_t(b.uk()) + account, k);
    baza.close();
    kcc.close();
  }
  // The whole text has to be equal, and the journal covers the time since it was last cleared.
  // Clear it before a step whose own message is to be proved.
  bool shown(int code) const {
    for (const MsgRequest& r : boxes.rec.journal)
      if (r.text == vNklMessageText(code)) return true;
    return false;
  }
  // Gives the index in the document's goods list, which is not the card's record number. Codes are
  // doubles compared exactly, which holds for whole numbers such as 1001. With several cards of
  // one code the first is taken.
  int row(TVNkl& v, double code) {
    for (int i = 0; i < v.StGBaza().Count(); ++i)
      if (v.BazaItem(i)->b.model() == code) return i;
    return -1;
  }

  // A new document from hi to hp with `kol` of goods `code` at `price`,
  // its lines made from the goods list.
  void pick(TVNkl& v, int hi, int hp, double code, const QString& kol, const QString& price) {
    open(v, hi, hp);
    enter(v, code, kol, price);
    // Quantities typed in the goods sheet are turned into document lines when the sheet is left.
    // Several items can be entered before one exit, so this call comes after the last enter().
    v.BazaSheetExit();
  }
  // The new document's header, then its lines one goods item at a time.
  void open(TVNkl& v, int hi, int hp) {
    // The document has to be created and a new edit begun before the accounts are set on its
    // header. hi hands over and hp receives; equal values make the document a revaluation.
    v.CreateCore();
    v.FormCreate();
    v.RedNew();
    v.zv.setHi(static_cast<int16_t>(hi));
    v.zv.setHp(static_cast<int16_t>(hp));
    v.ZagSheetExit();
  }
  // Saves and posts v, a transfer of 2 of the one card's goods from account
  // 0 (holding 10) to 1 at the card's own price: the card is the batch of
  // both sides, and no card is made.
  void postMovesTwoOfCardOne(TVNkl& v) {
    v.SaveClick();
    v.WorkClick();
    EXPECT_TRUE(v.zv.f1());
    // The head record and the one goods card: the posting added none.
    EXPECT_EQ(cards().size(), 2u);
    EXPECT_EQ(stock(1, 0).kol(), 8);
    EXPECT_EQ(stock(1, 1).kol(), 2);
  }
  // A failed ASSERT returns from this helper alone and the calling test goes on, so callers that
  // depend on the line also check the number of lines.
  void enter(TVNkl& v, double code, const QString& kol, const QString& price) {
    const int r = row(v, code);
    ASSERT_GE(r, 0);
    // Column 8 takes the quantity and column 9 the receiving price, both as typed text. With an
    // empty price the line keeps the card's own price, and no new card is needed.
    v.InBzGrid(8, r, kol);
    if (!price.isEmpty()) v.InBzGrid(9, r, price);
  }
};

// Follows one line through the whole cycle: 3 of 10 pieces leave account 0 at price 10 and arrive
// on account 1 at price 12. As the price differs, they arrive on a new card.
TEST_F(VNklFile, TransferIsSavedPostedAndCancelled) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("3"), QStringLiteral("12"));
  ASSERT_EQ(v.StGBody().Count(), 1);
  // czg is the price on the receiving side and cen the price on the handing-over side.
  EXPECT_EQ(v.BodyItem(0)->tl.czg(), 12);
  EXPECT_EQ(v.BodyItem(0)->tl.cen(), 10);
  v.SaveClick();
  ASSERT_TRUE(v.zv.f2());
  EXPECT_FALSE(v.FEdit);
  // The header and its line block as the store keeps them.
  {
    TypedFile<Vdok_1> hz(fileTable().vz_a);
    TypedFile<Prihod_2> tl(fileTable().vt_a);
    hz.open();
    tl.open();
    ASSERT_EQ(hz.count(), 1);
    const Vdok_1 z = hz.read(0);
    EXPECT_EQ(z.n(), 1);
    // bp points at a placeholder line with code -1 and ep at the last goods line. With one line,
    // ep is bp + 1.
    EXPECT_EQ(tl.read(z.bp()).nn(), -1);
    EXPECT_EQ(z.ep(), z.bp() + 1);
    EXPECT_EQ(tl.read(z.ep()).nn(), 1001);
    EXPECT_EQ(tl.read(z.ep()).kol(), 3);
    hz.close();
    tl.close();
  }
  v.WorkClick();
  EXPECT_TRUE(v.zv.f1());
  EXPECT_EQ(v.zv.LastWork(), 1);
  EXPECT_TRUE(shown(31));
  EXPECT_EQ(v.Texts.LabFlag1, QStringLiteral("Перемещение сделано"));
  EXPECT_EQ(v.Texts.BitBtnWork, QStringLiteral("Отменить перемещение"));
  std::vector<Baz> all = cards();
  ASSERT_EQ(all.size(), 3u);  // the head record, card A and the new-price card
  EXPECT_EQ(all[2].p_c(), 12);
  // Record 1 is the old card, 10 - 3 = 7 on account 0. Record 2 is the new one with the 3 on
  // account 1.
  EXPECT_EQ(stock(1, 0).kol(), 7);
  EXPECT_EQ(stock(2, 1).kol(), 3);
  // A new card gets a whole block of stock records, so the accounts that took no part must read as
  // zero.
  for (int a = 0; a <= globals().KSMax; ++a) {
    if (a == 1) continue;
    EXPECT_EQ(stock(2, a).kol(), 0) << a;
  }
  {
    TypedFile<Vdok_1> hz(fileTable().vz_a);
    hz.open();
    EXPECT_TRUE(hz.read(0).f1());
    EXPECT_EQ(hz.read(0).LastWork(), 1);
    hz.close();
    // The guard file has to consist of zero bytes once the posting has ended.
    const QByteArray guard = readFile(fileTable().triger.path);
    EXPECT_EQ(guard.count('\0'), guard.size()) << "the posting guard is cleared";
  }
  boxes.rec.clear();
  // The same button works both ways: on a posted document it cancels. LastWork tells the two
  // apart, 1 after posting and 2 after cancelling.
  v.WorkClick();
  EXPECT_FALSE(v.zv.f1());
  EXPECT_EQ(v.zv.LastWork(), 2);
  EXPECT_TRUE(shown(30));
  EXPECT_EQ(stock(1, 0).kol(), 10);
  EXPECT_EQ(stock(2, 1).kol(), 0);
  // Cancelling gives the 3 pieces back but keeps the card made by the posting, now with no stock.
  EXPECT_EQ(cards().size(), 3u);
}

// With both accounts 0, the pieces change card and not account: 4 of 10 go from the card at 10 to
// a new card at 15, leaving 6 + 4 on the same account. Revaluations have their own messages, 41
// for done and 40 for cancelled.
TEST_F(VNklFile, RevaluationMovesStockInsideTheAccount) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 0, 1001, QStringLiteral("4"), QStringLiteral("15"));
  EXPECT_TRUE(v.IsRevaluation());
  v.SaveClick();
  v.ZagRefresh();
  EXPECT_EQ(v.Texts.LabFlag1, QStringLiteral("Переоценка не сделана"));
  EXPECT_EQ(v.Texts.BitBtnWork, QStringLiteral("Сделать переоценку"));
  v.WorkClick();
  EXPECT_TRUE(shown(41));
  EXPECT_EQ(v.Texts.LabFlag1, QStringLiteral("Переоценка сделана"));
  EXPECT_EQ(stock(1, 0).kol(), 6);
  EXPECT_EQ(stock(2, 0).kol(), 4);
  EXPECT_EQ(cards()[2].p_c(), 15);
  v.WorkClick();
  EXPECT_TRUE(shown(40));
  EXPECT_EQ(stock(1, 0).kol(), 10);
  EXPECT_EQ(stock(2, 0).kol(), 0);
}

// The second document hands over and receives on the very same stock record, so 8 - 5 + 5 must end
// at 8. It would show 3 or 13 if one side overwrote the other.
TEST_F(VNklFile, UnchangedLineMovesOneBatchAndWithOneAccountChangesNothing) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  {
    TVNkl v(QStringLiteral("FormVNkl"));
    pick(v, 0, 1, 1001, QStringLiteral("2"), QString());
    postMovesTwoOfCardOne(v);
  }
  TVNkl w(QStringLiteral("FormVNkl"));
  pick(w, 0, 0, 1001, QStringLiteral("5"), QString());
  w.SaveClick();
  w.WorkClick();
  EXPECT_TRUE(w.zv.f1());
  EXPECT_EQ(stock(1, 0).kol(), 8);
}

// A zero stored with stray bytes after its exponent (as another program may
// leave it) is the same price as the line's zero: the card is the batch of
// both sides, and the posting moves its stock without making another card.
TEST_F(VNklFile, APriceStoredAnotherWayIsStillTheSameBatch) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 0}});
  {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    Baz b = baza.read(1);
    // The first byte is the exponent. When it is zero the number reads as 0 whatever the other
    // five bytes hold, which the two asserts below confirm.
    const unsigned char strayZero[6] = {0, 0x12, 0x34, 0x56, 0x78, 0x01};
    // The bytes are copied in directly because the price setters take a number and could not
    // express this form of zero.
    std::memcpy(b.data() + Baz::p_cAt, strayZero, 6);
    std::memcpy(b.data() + Baz::opt2At, strayZero, 6);
    ASSERT_EQ(b.p_c(), 0);
    ASSERT_EQ(b.opt2(), 0);
    baza.write(1, b);
    baza.close();
  }
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("2"), QString());
  ASSERT_EQ(v.StGBody().Count(), 1);
  const Prihod_2& t = v.BodyItem(0)->tl;
  const Baz card = cards()[1];
  // Preconditions of the test: if card and line held equal bytes, a bytewise comparison of prices
  // would pass as well and nothing would be proved.
  ASSERT_NE(std::memcmp(card.data() + Baz::p_cAt, t.data() + Prihod_2::cenAt, 6), 0) << "the bytes must differ";
  ASSERT_NE(std::memcmp(card.data() + Baz::p_cAt, t.data() + Prihod_2::czgAt, 6), 0);
  postMovesTwoOfCardOne(v);
}

// The checks that decide and those that only warn, one case a row.
struct CheckCase {
  const char* name;
  // Runs after the document is saved and before it is posted, so it can alter the lines in memory,
  // the store files or the global switches.
  std::function<void(VNklFile&, TVNkl&)> arrange;
  bool posted;
  QString listText;  // a line the error list must hold; empty: none
  int cards;         // goods cards after the attempt, head record included
};

// Joins the store fixture with the table, so a case gets a fresh data folder and its own document.
class VNklChecks : public VNklFile, public ::testing::WithParamInterface<CheckCase> {};

// The cases start from one saved transfer, 3 of 10 pieces from account 0 to 1 with the price going
// from 10 to 12. They differ in what arrange changes and in whether the posting then goes through.
TEST_P(VNklChecks, DecideOrWarn) {
  const CheckCase& c = GetParam();
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("3"), QStringLiteral("12"));
  v.SaveClick();
  ASSERT_TRUE(v.zv.f2());
  QStringList shownLists;
  v.showErrors = [&](const QStringList& l) { shownLists << l; };
  c.arrange(*this, v);
  // Drops the boxes shown while saving, so that message 35 below can come only from this posting.
  boxes.rec.clear();
  v.WorkClick();
  EXPECT_EQ(v.zv.f1(), c.posted);
  // Message 35 goes with a refusal and must be missing when there were mere warnings.
  EXPECT_EQ(shown(35), !c.posted);
  // An empty text asks for more than no refusal: the error list must hold no warning either.
  if (c.listText.isEmpty()) {
    EXPECT_TRUE(v.ErrorList.isEmpty()) << v.ErrorList.join('\n').toStdString();
  } else {
    EXPECT_TRUE(shownLists.contains(c.listText)) << shownLists.join('\n').toStdString();
  }
  EXPECT_EQ(static_cast<int>(cards().size()), c.cards);
  // After a refusal account 0 still has its 10. Posted cases are left out because their results
  // differ, for example 10 - 3 = 7 or 1 - 3 = -2.
  if (!c.posted) {
    EXPECT_EQ(stock(1, 0).kol(), 10);
  }
}

// The card counts show the order of the checks. A price below the purchase price is refused with 2
// cards, before a new one is made. A stock shortage is found later, so the new-price card stays:
// 3. With the handing-over price 9 unknown as well, cards for 9 and for 12 are both made: 4. The
// twin case also ends at 4, from its added twin and the new-price card.
INSTANTIATE_TEST_SUITE_P(
    Table, VNklChecks,
    ::testing::Values(
        CheckCase{"MissingHandingOverBatch",
                  [](VNklFile&, TVNkl& v) { v.BodyItem(0)->tl.setCen(9); },
                  false, QStringLiteral("* Недостаточне количество товара на учетном счете !"), 4},
        CheckCase{"TwoEqualCards",
                  [](VNklFile& f, TVNkl&) {
                    std::vector<Baz> all = f.cards();
                    TypedFile<Baz> baza(fileTable().baza);
                    TypedFile<Kcc> kcc(fileTable().b_kcc);
                    baza.open();
                    kcc.open();
                    // A copy that can be changed is needed, because appending a card sets its uk,
                    // the start of its own stock block.
                    Baz twin = all[1];
                    AppendGoodsCard(baza, kcc, twin);
                    baza.close();
                    kcc.close();
                  },
                  false,
                  QStringLiteral("* Повторяющийся код товара ! Воспользуйтесь пунктом меню \"Сервис/Проверка и "
                                 "восстановление базы данных\""),
                  4},
        CheckCase{"ReserveCannotBeMoved",
                  [](VNklFile& f, TVNkl&) {
                    // With reserve control on, 10 in stock less 8 reserved leaves 2 free, fewer
                    // than the 3 to be moved. The next case has the same stock without this switch
                    // and is posted.
                    globals().ControlRez = true;
                    f.setStock(1, 0, 10, 8);
                  },
                  false, QStringLiteral("* Недостаточне количество товара на учетном счете !"), 3},
        CheckCase{"ReserveOffMovesReservedGoods",
                  [](VNklFile& f, TVNkl&) { f.setStock(1, 0, 10, 8); }, true, QString(), 3},
        CheckCase{"NewPriceBelowPurchasePrice",
                  [](VNklFile&, TVNkl& v) { v.BodyItem(0)->tl.setCzg(4); },
                  false, QStringLiteral("* Учетная цена меньше закупочной !"), 2},
        CheckCase{"NewPriceEqualToPurchasePricePasses",
                  [](VNklFile&, TVNkl& v) { v.BodyItem(0)->tl.setCzg(5); }, true, QString(), 3},
        CheckCase{"PriceChecksOff",
                  [](VNklFile&, TVNkl& v) {
                    // Without the price checks the receiving price 4 passes although the purchase
                    // price is 5.
                    globals().FlagControl = false;
                    v.BodyItem(0)->tl.setCzg(4);
                  },
                  true, QString(), 3},
        CheckCase{"ContainersOnlyWarn",
                  [](VNklFile&, TVNkl& v) {
                    globals().VideoBox = true;
                    v.BodyItem(0)->tl.setFbox(true);
                    v.BodyItem(0)->tl.setKmp(1);
                  },
                  true, QStringLiteral("* Не внесена тара !"), 3},
        CheckCase{"PolicyOnlyWarns",
                  [](VNklFile&, TVNkl& v) {
                    // The warning appears in the list, yet message 35 does not and the goods are
                    // moved.
                    globals().FlagUseFastOpt = true;
                    v.BodyItem(0)->tl.setSnac(1, 10);
                  },
                  true, QStringLiteral("* Ошибка в учетной политике !"), 3},
        CheckCase{"QuantityControlOffLetsStockGoNegative",
                  [](VNklFile& f, TVNkl&) {
                    globals().ControlKol = false;
                    // Moving 3 out of 1 leaves -2, which is accepted while quantity control is
                    // off.
                    f.setStock(1, 0, 1);
                  },
                  true, QString(), 3}),
    [](const ::testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

// The stock check over cards next to each other and far apart (blocks of
// 101 accounts), lines of an unchanged price (one card gives and receives)
// and of a new price (a new card past the end): it names exactly the lines
// short on either account, and once the stock is there the posting moves it.
TEST_F(VNklFile, TheCheckFindsTheShortLinesWhereverTheirCardsLie) {
  // Gives 101 stock records to a card. It has to be set before the goods are written, since the
  // blocks are laid out by it.
  globals().KSMax = 100;
  std::vector<Goods> goods;
  for (int i = 0; i < 40; ++i) goods.push_back({1001.0 + i, QStringLiteral("Товар %1").arg(i), 20});
  writeGoods(goods);
  // (goods index, price of the receiving side)
  const std::vector<std::pair<int, QString>> picks{{0, "10"}, {1, "12"}, {2, "10"},  {6, "12"},
                                                   {13, "10"}, {14, "12"}, {27, "10"}, {39, "12"}};
  TVNkl v(QStringLiteral("FormVNkl"));
  open(v, 0, 1);
  // A price of 10 is the cards' own and keeps the goods on their card, while 12 calls for a new
  // one. Four of the eight picks are of either kind.
  for (const auto& [g, price] : picks) enter(v, 1001 + g, QStringLiteral("5"), price);
  v.BazaSheetExit();
  ASSERT_EQ(v.StGBody().Count(), int(picks.size()));
  v.SaveClick();
  ASSERT_TRUE(v.zv.f2());
  // Card record n + 1 is goods n. Short: goods 1 gives 5 of 3; goods 27
  // receives on its own card, -9 + 5; goods 39 receives on a new card, so
  // its -9 does not count; goods 13 gives all it has.
  setStock(2, 0, 3);
  setStock(28, 1, -9);
  setStock(40, 1, -9);
  // Handing over 5 of 5 leaves 0, the boundary that must still pass.
  setStock(14, 0, 5);
  QStringList shownLists;
  v.showErrors = [&](const QStringList& l) { shownLists << l; };
  v.WorkClick();
  EXPECT_FALSE(v.zv.f1());
  std::set<double> shortCodes;
  for (int i = 0; i < v.StGBody().Count(); ++i) {
    // Rebuilds the heading under which a line's errors are listed. It is compared as a whole list
    // entry, so the dashes and the trailing space count.
    const QString head = QStringLiteral("------------  строка %1 ").arg(i + 1);
    const qsizetype at = shownLists.indexOf(head);
    // No heading means that the check found nothing wrong with this line.
    if (at < 0) continue;
    // The message stands two entries below the heading, so that index must exist before it is
    // read.
    ASSERT_LT(at + 2, shownLists.size());
    EXPECT_EQ(shownLists[at + 2], QStringLiteral("* Недостаточне количество товара на учетном счете !"));
    // Collects goods codes and not line numbers, so the result does not depend on the order of the
    // lines.
    shortCodes.insert(v.BodyItem(i)->tl.nn());
  }
  EXPECT_EQ(shortCodes, (std::set<double>{1002, 1028})) << shownLists.join('\n').toStdString();

  // Repairs just the two short places. The -9 of goods 39 on its old card is left as it is, and
  // must still be there after the posting.
  setStock(2, 0, 20);
  setStock(28, 1, 0);
  shownLists.clear();
  v.WorkClick();
  ASSERT_TRUE(v.zv.f1()) << shownLists.join('\n').toStdString();
  EXPECT_EQ(stock(1, 0).kol(), 15);
  EXPECT_EQ(stock(1, 1).kol(), 5);
  EXPECT_EQ(stock(14, 0).kol(), 0);
  EXPECT_EQ(stock(28, 1).kol(), 5);
  EXPECT_EQ(stock(40, 0).kol(), 15);
  EXPECT_EQ(stock(40, 1).kol(), -9);
  const std::vector<Baz> all = cards();
  // The count covers both attempts. A refused posting can leave its new-price cards behind, so the
  // second attempt has to find them again: 41 + 4 = 45 cards, not 49.
  ASSERT_EQ(all.size(), 41u + 4);  // a new-price card for each of the four lines
  // The new cards are checked without assuming which goods each one belongs to.
  for (size_t c = 41; c < all.size(); ++c) {
    EXPECT_EQ(all[c].p_c(), 12);
    EXPECT_EQ(stock(qint64(c), 1).kol(), 5);
  }
}

// The check of a long transfer reads its stock records where the stock
// file's mapping is kept (a long posting keeps it): no byte of the stock
// file is read, and a short line is found all the same.
TEST_F(VNklFile, TheCheckOfALongTransferReadsTheStockWhereTheFileIsMapped) {
  // Two stock records to a card, and both accounts take part in the transfer. The check therefore
  // needs nearly the whole stock file, and reading it would show clearly in the byte count.
  globals().KSMax = 1;
  constexpr int kGoods = 400;
  std::vector<Goods> goods;
  for (int i = 0; i < kGoods; ++i) goods.push_back({1001.0 + i, QStringLiteral("Товар %1").arg(i), 20});
  writeGoods(goods);
  TVNkl v(QStringLiteral("FormVNkl"));
  open(v, 0, 1);
  for (int i = 0; i < kGoods; ++i) enter(v, 1001 + i, QStringLiteral("5"), QStringLiteral("10"));
  v.BazaSheetExit();
  ASSERT_EQ(v.StGBody().Count(), kGoods);
  v.SaveClick();
  ASSERT_TRUE(v.zv.f2());
  setStock(3, 0, 2);  // goods 1003 gives 5 of 2
  // This local list hides the fixture's shown() for the rest of the test.
  QStringList shown;
  v.showErrors = [&](const QStringList& l) { shown << l; };
  // Held over both checks. The stock file's mapping is kept while the lock is held, which the next
  // line makes sure of.
  const FlatStoreLocker lock(FlatLockWrite);
  ASSERT_TRUE(fs::mapKept(fileTable().b_kcc.path));
  EXPECT_FALSE(v.ControlDoc(1));  // the goods index made, the goods mapped
  // Drops the errors of the first run, so that the single shortage counted at the end belongs to
  // the measured one.
  shown.clear();
  const long long before = bytesReadSoFar();
  EXPECT_FALSE(v.ControlDoc(1));
  const long long read = bytesReadSoFar() - before;
  // A negative count means that the system reports no reads. The difference would then be 0 and
  // the limit below would pass without proving anything.
  ASSERT_GE(before, 0) << "the kernel counts no reads here";
  // The limit is a quarter of the stock file: 401 cards with the head record, times 2 accounts,
  // times the record size. It leaves room for other small reads.
  EXPECT_LT(read, (kGoods + 1) * 2 * Kcc::kSize / 4) << "bytes read by the check";
  int line = -1;
  for (int i = 0; i < v.StGBody().Count(); ++i)
    if (v.BodyItem(i)->tl.nn() == 1003) line = i;
  ASSERT_GE(line, 0);
  EXPECT_GE(shown.indexOf(QStringLiteral("------------  строка %1 ").arg(line + 1)), 0) << shown.join('\n').toStdString();
  EXPECT_EQ(shown.count(QStringLiteral("* Недостаточне количество товара на учетном счете !")), 1);
}

TEST_F(VNklFile, CancellingIsRefusedWhenTheNewBatchLeftTheReceivingAccount) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("3"), QStringLiteral("12"));
  v.SaveClick();
  v.WorkClick();
  ASSERT_TRUE(v.zv.f1());
  setStock(2, 1, 1);  // two of the three were sold meanwhile
  boxes.rec.clear();
  // The document is posted, so this click tries to cancel. Taking 3 back from the 1 that is left
  // would give -2, so the document stays posted and account 0 stays at 7.
  v.WorkClick();
  EXPECT_TRUE(v.zv.f1());
  EXPECT_TRUE(shown(35));
  EXPECT_EQ(stock(1, 0).kol(), 7);
}

TEST_F(VNklFile, PostingADocumentChangedElsewhereEndsWith23) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("3"), QString());
  v.SaveClick();
  // A second editor opens the stored document by its number and posts it, while v still holds the
  // header as not posted.
  TVNkl other(QStringLiteral("FormVNkl"));
  other.CreateCore();
  other.Find(3, v.zv.n());
  other.WorkClick();
  ASSERT_TRUE(other.zv.f1());
  boxes.rec.clear();
  v.WorkClick();
  EXPECT_TRUE(shown(23));
  // A second move would have left 4 here and 6 on the receiving account.
  EXPECT_EQ(stock(1, 0).kol(), 7) << "moved once";
  EXPECT_EQ(stock(1, 1).kol(), 3);
}

TEST_F(VNklFile, PostingWithoutItsStoredHeaderLogs103AndMovesNothing) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("3"), QString());
  v.SaveClick();
  // The placeholder is overwritten: the number is no longer found.
  TypedFile<Prihod_2> tl(fileTable().vt_a);
  tl.open();
  Prihod_2 t = tl.read(v.zv.bp());
  // A header is accepted when its bp leads to a placeholder line. With code 5 in place of -1 the
  // search passes over it, although the header itself is untouched.
  t.setNn(5);
  tl.write(v.zv.bp(), t);
  tl.close();
  v.WorkClick();
  EXPECT_TRUE(shown(220));
  EXPECT_EQ(stock(1, 0).kol(), 10);
  int32_t pos = 0;
  EXPECT_EQ(v.OptiFind(v.zv.n(), pos), -1);
}

TEST_F(VNklFile, UnsavedDocumentIsNotPosted) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("3"), QString());
  // Calls the posting step directly on a document that was never saved.
  v.Accept();
  EXPECT_TRUE(shown(34));
  EXPECT_EQ(stock(1, 0).kol(), 10);
}

TEST_F(VNklFile, NumberingSkipsUsedNumbersAndWrapsToTheFreeOne) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  v.CreateCore();
  // With no headers stored the next number is 1 and MaxNom gives 0. Once 500000 is stored MaxNom
  // gives 500001, one past the highest.
  EXPECT_EQ(v.LastNom(), 1);
  EXPECT_EQ(v.MaxNom(), 0);
  int32_t pos = 0;
  EXPECT_EQ(v.OptiFind(1, pos), -1);
  // Puts a header with one line straight into the store, without an editor. The files may not
  // exist at first, so a failed open is followed by creating them.
  const auto store = [&](int32_t n, bool posted) {
    TypedFile<Vdok_1> hz(fileTable().vz_a);
    TypedFile<Prihod_2> tl(fileTable().vt_a);
    if (!hz.tryOpen()) hz.rewrite();
    if (!tl.tryOpen()) tl.rewrite();
    Vdok_1 z;
    z.setN(n);
    z.setF2(true);
    z.setF1(posted);
    std::vector<Prihod_2> rows(1);
    rows[0].setNn(1001);
    AppendDocument(hz, tl, z, rows);
    hz.close();
    tl.close();
  };
  store(1, true);
  store(2, false);
  store(500000, false);
  EXPECT_EQ(v.MaxNom(), 500001);
  // 1 and 2 are taken, so 3 is the smallest free number, although 500000 is in use as well.
  EXPECT_EQ(v.FreeNom(), 3);
  // A posted stored number: overwriting is not offered; the next number
  // wraps past 500000 to the smallest free number.
  pick(v, 0, 1, 1001, QStringLiteral("1"), QString());
  // Taking a number already in use forces the save dialog to appear.
  v.zv.setN(1);
  std::vector<bool> offered;
  v.saveDialog = [&](bool rewrite) {
    offered.push_back(rewrite);
    return SaveDlgResult(TSaveChoice::NextNumber);
  };
  v.Save();
  ASSERT_EQ(offered, std::vector<bool>{false});
  EXPECT_EQ(v.zv.n(), 3);
  EXPECT_TRUE(v.zv.f2());
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Документ записан под номером 3"));
  // A number not posted may be overwritten: the old header is marked deleted.
  TVNkl w(QStringLiteral("FormVNkl"));
  pick(w, 0, 1, 1001, QStringLiteral("2"), QString());
  w.zv.setN(2);
  w.saveDialog = [&](bool rewrite) {
    EXPECT_TRUE(rewrite);
    return SaveDlgResult(TSaveChoice::Rewrite);
  };
  w.Save();
  EXPECT_EQ(w.zv.n(), 2);
  TVNkl r(QStringLiteral("FormVNkl"));
  r.CreateCore();
  r.Find(3, 2);
  ASSERT_EQ(r.StGBody().Count(), 1);
  // The quantity 2 comes from the new document, so the search no longer finds the overwritten one.
  EXPECT_EQ(r.BodyItem(0)->tl.kol(), 2);
  // SaveNotQ on a taken number writes under another one and says which.
  TVNkl q(QStringLiteral("FormVNkl"));
  pick(q, 0, 1, 1001, QStringLiteral("1"), QString());
  q.zv.setN(2);
  boxes.rec.clear();
  const int32_t written = q.SaveNotQ();
  // By now 1, 2, 3 and 500000 are in use, so the smallest free number is 4.
  EXPECT_EQ(written, 4);
  EXPECT_EQ(q.zv.n(), 4);
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(q.SaveNotQ(), -1) << "a written document is not saved again";
}

TEST_F(VNklFile, EveryNumberUsedGives232AndWritesNothing) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  {
    // Headers 1..500000, all sharing one placeholder line.
    Prihod_2 nul;
    // The headers are written as raw bytes, so the placeholder line they lead to must be there
    // too, or they would not count as stored documents.
    InitNulTl(nul);
    writeFile(fileTable().vt_a.path, QByteArray(reinterpret_cast<const char*>(nul.data()), Prihod_2::kSize));
    QByteArray all;
    all.reserve(500000 * Vdok_1::kSize);
    Vdok_1 z;
    z.setF2(true);
    for (int32_t n = 1; n <= 500000; ++n) {
      z.setN(n);
      all.append(reinterpret_cast<const char*>(z.data()), Vdok_1::kSize);
    }
    writeFile(fileTable().vz_a.path, all);
  }
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("1"), QString());
  v.zv.setN(7);
  v.saveDialog = [](bool) { return SaveDlgResult(TSaveChoice::NextNumber); };
  v.Save();
  EXPECT_TRUE(shown(232));
  EXPECT_FALSE(v.zv.f2());
  // An unchanged file size shows that no header was appended.
  EXPECT_EQ(readFile(fileTable().vz_a.path).size(), 500000 * Vdok_1::kSize);
  // The silent save reports the same failure by its result, without a number.
  EXPECT_EQ(v.SaveNotQ(), -1);
}

TEST_F(VNklFile, FreeNumberChoiceWritesUnderTheSmallestFreeNumber) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  for (int i = 0; i < 3; ++i) {
    TVNkl v(QStringLiteral("FormVNkl"));
    pick(v, 0, 1, 1001, QStringLiteral("1"), QString());
    ASSERT_EQ(v.SaveNotQ(), i + 1);
  }
  {
    // Number 2 is deleted: its header is negated.
    TypedFile<Vdok_1> hz(fileTable().vz_a);
    hz.open();
    // Headers are appended in the order of saving, so the record at index 1 has number 2.
    Vdok_1 z = hz.read(1);
    z.setN(-2);
    hz.write(1, z);
    hz.close();
  }
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("1"), QString());
  // Number 3 is taken, so saving asks. The free number chosen is the gap at 2 and not 4, the next
  // one up.
  v.zv.setN(3);
  v.saveDialog = [](bool) { return SaveDlgResult(TSaveChoice::FreeNumber); };
  v.Save();
  EXPECT_EQ(v.zv.n(), 2);
  EXPECT_TRUE(v.zv.f2());
  TVNkl w(QStringLiteral("FormVNkl"));
  pick(w, 0, 1, 1001, QStringLiteral("1"), QString());
  w.zv.setN(3);
  w.saveDialog = [](bool) { return SaveDlgResult(TSaveChoice::DoNotWrite); };
  w.Save();
  EXPECT_FALSE(w.zv.f2());
  EXPECT_TRUE(w.FEdit) << "not written: the edit goes on";
}

TEST_F(VNklFile, AnErrorWhilePostingBeepsShows221AndLogs117) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("3"), QString());
  v.SaveClick();
  // With the stock file gone, the posting fails on the way and not in one of its checks on the
  // goods.
  ASSERT_TRUE(QFile::remove(fileTable().b_kcc.path));
  v.WorkClick();
  EXPECT_FALSE(v.zv.f1());
  EXPECT_TRUE(shown(221));
  // The log is kept in code page 1251 and has to be decoded first. The entry starts with its code
  // padded on the left, and it must be the first one in the log.
  const QString events = cp::fromCp1251(readFile(globals().DirCommon + QStringLiteral("/FEvents.txt")));
  EXPECT_TRUE(events.startsWith(QStringLiteral("  117 "))) << events.toStdString();
}

TEST_F(VNklFile, MarkupInformationOfAGoodsItem) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("2"), QStringLiteral("7.5"));
  const TBzElem& e = *v.BazaItem(row(v, 1001));
  // Purchase price 5: the item 50 % over it, the list the same.
  EXPECT_EQ(v.DopInfo(e), QStringLiteral(" Нац.=") + FmtNumN(4, 2, 50) + QStringLiteral("% (") + FmtNumN(4, 2, 50) +
                              QStringLiteral("%) З.ц.=") + FmtNumN(4, 2, 5) + QStringLiteral(" "));
  // Turns off the markup percentages and leaves the purchase price.
  v.MInfoProc = false;
  EXPECT_EQ(v.DopInfo(e), QStringLiteral(" З.ц.=") + FmtNumN(4, 2, 5) + QStringLiteral(" "));
  // Here the markup is a factor, 7.5 / 5 = 1.5, where DopInfo gave 50 percent.
  EXPECT_TRUE(v.BazaInfoLine(row(v, 1001)).contains(QStringLiteral(" # Нац. ") + FmtNumN(4, 2, 1.5)));
}

TEST_F(VNklFile, FindBrowsesAndRefusesToLeaveAnUnsavedDocument) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  for (int i = 0; i < 2; ++i) {
    TVNkl v(QStringLiteral("FormVNkl"));
    // The quantity equals the number the document will get, so the quantity shown later tells
    // which document was loaded.
    pick(v, 0, 1, 1001, QString::number(i + 1), QString());
    v.SaveNotQ();
  }
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("5"), QString());
  const int32_t n = v.zv.n();
  v.Find(2, -1);
  EXPECT_EQ(v.zv.n(), n) << "unsaved with lines";
  // An empty new document may be left, unlike the one above with its line. The number 3 set next
  // is where the step back starts from.
  v.RedNew();
  v.zv.setN(3);
  v.Find(2, -1);
  // Mode 2 with -1 steps to the previous number, 3 to 2 and then 2 to 1. Mode 3 looks for the
  // number given.
  EXPECT_EQ(v.zv.n(), 2);
  EXPECT_EQ(v.BodyItem(0)->tl.kol(), 2);
  v.Find(2, -1);
  EXPECT_EQ(v.zv.n(), 1);
  v.Find(3, 7);  // missing: the shown document stays
  EXPECT_EQ(v.zv.n(), 1);
  EXPECT_EQ(v.h, -1);
}

TEST_F(VNklFile, AutosaveCopyIsRestoredIntoEditing) {
  globals().AutoSave = true;
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  {
    // This editor goes away without saving, as in an interrupted session, and just the autosave
    // copy is left.
    TVNkl v(QStringLiteral("FormVNkl"));
    pick(v, 0, 1, 1001, QStringLiteral("3"), QStringLiteral("12"));
    v.zv.setPrim(QStringLiteral("прервано"));
    v.AutoSave();
  }
  TVNkl w(QStringLiteral("FormVNkl"));
  w.CreateCore();
  w.TestAutoSave();
  EXPECT_TRUE(w.FEdit);
  EXPECT_EQ(w.zv.prim(), QStringLiteral("прервано"));
  ASSERT_EQ(w.StGBody().Count(), 1);
  EXPECT_EQ(w.BodyItem(0)->tl.kol(), 3);
  // Saving ends the edit, and with it the need for the copy. The file stays and can be opened, but
  // has no records.
  w.SaveNotQ();
  EXPECT_FALSE(w.FEdit);
  // The edit ended: the copy is emptied.
  TypedFile<Vdok_1> hz(w.AutoSaveHeaderPath());
  hz.open();
  EXPECT_EQ(hz.count(), 0);
  hz.close();
}

TEST_F(VNklFile, HeaderSumsEditsAndAccountChoice) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("3"), QStringLiteral("12"));
  v.ZagRefresh();
  // The line is 3 pieces: 3 x 10 = 30 handed over and 3 x 12 = 36 received, a difference of 6. At
  // the purchase price 5 it is 15, which leaves 36 - 15 = 21.
  EXPECT_EQ(v.Texts.LabSum1, QStringLiteral("Сумма / сдал  ") + FmtNumN(9, 2, 30));
  EXPECT_EQ(v.Texts.LabSum2, QStringLiteral("Сумма / принял ") + FmtNumN(9, 2, 36));
  EXPECT_EQ(v.Texts.LabSum3, QStringLiteral("Сумма наценки ") + FmtNumN(9, 2, 6));
  EXPECT_EQ(v.Texts.LabSum5, QStringLiteral("Сумма по зак.цен. ") + FmtNumN(9, 2, 15));
  EXPECT_EQ(v.Texts.LabSum6, QStringLiteral("Сумма наценки ") + FmtNumN(9, 2, 21));
  globals().FOneCen = true;
  v.ZagRefresh();
  EXPECT_TRUE(v.Texts.LabSum1.isEmpty());
  EXPECT_TRUE(v.Texts.LabSum6.isEmpty());
  // An account code above the highest slot is ignored.
  int32_t chosen = 11;
  v.chooseAccount = [&] { return chosen; };
  v.PlClick(false);
  EXPECT_EQ(v.zv.hp(), 1);
  chosen = 0;
  v.PlClick(false);
  // The receiving account now equals the handing-over one, so the document has turned into a
  // revaluation and its caption follows.
  EXPECT_EQ(v.zv.hp(), 0);
  EXPECT_EQ(v.Texts.LabFlag1, QStringLiteral("Переоценка не сделана"));
  // Header edits.
  EXPECT_FALSE(v.EditKursExit(QStringLiteral("abc")));
  EXPECT_TRUE(v.EditKursExit(QStringLiteral("2.5")));
  EXPECT_EQ(v.zv.kurs(), 2.5);
  EXPECT_FALSE(v.EditNumExit(QStringLiteral("12x")));
  EXPECT_TRUE(v.EditNumExit(QStringLiteral("12")));
  EXPECT_EQ(v.zv.n(), 12);
  v.EdPrimExit(QString(60, QLatin1Char('x')));
  // A note of 60 characters is cut to 41.
  EXPECT_EQ(v.zv.prim().size(), 41);
  v.MaskEditDataExit(QStringLiteral("01.02.24"));
  EXPECT_EQ(v.zv.d(), 1);
  EXPECT_EQ(v.zv.m(), 2);
  EXPECT_EQ(v.zv.g(), 24);
}

TEST_F(VNklFile, EditOfAPostedDocumentAsksOrIsRefused) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("3"), QString());
  v.SaveClick();
  v.WorkClick();
  ASSERT_TRUE(v.zv.f1());
  // This switch refuses the edit outright with message 202, before a question is asked.
  globals().StopEdit = true;
  v.Red();
  EXPECT_TRUE(shown(202));
  EXPECT_FALSE(v.FEdit);
  globals().StopEdit = false;
  boxes.rec.clear();
  // The answer is queued before the call because the question is answered while Red() runs.
  boxes.rec.queueAnswer(MsgResult::No);
  v.Red();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Вопрос"));
  EXPECT_FALSE(v.FEdit);
  boxes.rec.queueAnswer(MsgResult::Yes);
  v.Red();
  EXPECT_TRUE(v.FEdit);
  EXPECT_FALSE(v.zv.f1());
  EXPECT_FALSE(v.zv.f2()) << "an unsaved copy; the stored one stays posted";
}

TEST_F(VNklFile, FilterAndColoursAreKeptPerDocumentKindAndOperator) {
  // Written before the document is created, since CreateCore reads the filter. Quantities are
  // stored in thousandths, so 1500 reads as 1.5 and 2.25 is written back as 2250.
  fileTable().iniFilter.ini->writeStrings({{QStringLiteral("VNK"), QStringLiteral("FUse"), QStringLiteral("1")},
                                           {QStringLiteral("VNK"), QStringLiteral("Sek"), QStringLiteral("4")},
                                           {QStringLiteral("VNK"), QStringLiteral("MinKol"), QStringLiteral("1500")}});
  TVNkl v(QStringLiteral("FormVNkl"));
  v.CreateCore();
  EXPECT_TRUE(v.FRec.FUse);
  EXPECT_EQ(v.FRec.Sek, 4);
  EXPECT_EQ(v.FRec.MinKol, 1.5);
  // Not in the settings written above, so this is the default.
  EXPECT_EQ(v.FRec.MaxKol, 10000);
  v.FRec.MaxKol = 2.25;
  v.SaveFilter();
  EXPECT_EQ(fileTable().iniFilter.ini->readInteger(QStringLiteral("VNK"), QStringLiteral("MaxKol"), 0), 2250);
  EXPECT_EQ(v.ColorOst1, QColor(0, 128, 0));
  EXPECT_EQ(v.ColorOst2, QColor(255, 0, 0));
  v.StoreColor(2, QColor(0, 0, 255));
  // The colour is stored with blue in the highest byte, so pure blue becomes 0xFF0000.
  EXPECT_EQ(fileTable().iniOptions.ini->readInteger(QStringLiteral("FormVNkl_3"), QStringLiteral("ColorOst2"), 0),
            0xFF0000);
  TVNkl w(QStringLiteral("FormVNkl"));
  w.CreateCore();
  EXPECT_EQ(w.ColorOst2, QColor(0, 0, 255));
}

TEST_F(VNklFile, UnattendedPostingFindsTheHeaderFirstAndMakesMissingCards) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("3"), QStringLiteral("12"));
  ASSERT_GT(v.SaveNotQ(), 0);
  // Posts without message boxes, as the empty journal at the end confirms. The card for the new
  // price is made here as well.
  v.AcceptNotQ();
  EXPECT_TRUE(v.zv.f1());
  EXPECT_EQ(stock(1, 0).kol(), 7);
  ASSERT_EQ(cards().size(), 3u);
  EXPECT_EQ(stock(2, 1).kol(), 3);
  // A document whose header vanished moves nothing.
  TVNkl w(QStringLiteral("FormVNkl"));
  pick(w, 0, 1, 1001, QStringLiteral("2"), QString());
  w.SaveNotQ();
  // No header has the number 99. The posting looks for it before touching the stock, so the 7
  // pieces stay.
  w.zv.setN(99);
  w.AcceptNotQ();
  EXPECT_FALSE(w.zv.f1());
  EXPECT_EQ(stock(1, 0).kol(), 7);
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  const QString events = cp::fromCp1251(readFile(globals().DirCommon + QStringLiteral("/FEvents.txt")));
  EXPECT_TRUE(events.startsWith(QStringLiteral("  103 "))) << events.toStdString();
  EXPECT_TRUE(events.contains(QStringLiteral("      99 вн.нак. ошибка при поиске номера"))) << events.toStdString();
}

TEST_F(VNklFile, GoodsCardEditOfALineTakesTheDescriptionOnly) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("3"), QStringLiteral("12"));
  // Stands in for the card dialog: it gets the line's goods item, fills in the new values and
  // returns true to accept them.
  v.editGoodsCard = [](const TBzElem& e, TRecPos& out) {
    EXPECT_EQ(e.b.model(), 1001);
    out.name = QStringLiteral("Новое имя");
    out.name7 = QStringLiteral("0123456789ABC");
    out.pnds = 10;
    out.mip = 6;
    return true;
  };
  v.EditRecTl(0);
  const Prihod_2& t = v.BodyItem(0)->tl;
  // The name is kept padded with underscores to 120 characters, while name7 is cut to 10. The
  // value given as mip arrives in kmp.
  EXPECT_EQ(t.name(), (QStringLiteral("Новое имя") + QString(120, QLatin1Char('_'))).left(120));
  EXPECT_EQ(t.name7(), QStringLiteral("0123456789"));
  EXPECT_EQ(t.pnds(), 10);
  EXPECT_EQ(t.kmp(), 6);
  EXPECT_EQ(t.kol(), 3) << "quantity, prices and codes stay";
  EXPECT_EQ(t.czg(), 12);
  EXPECT_EQ(t.nn(), 1001);
  bool asked = false;
  v.editGoodsCard = [&](const TBzElem&, TRecPos&) { return asked = true; };
  v.EditRecBz(0);
  EXPECT_FALSE(asked) << "no goods batch table in file mode";
}

TEST_F(VNklFile, LinesOfAnotherOrganisationAreListedUnderBrosk) {
  writeGoods({{1001, QStringLiteral("Товар А"), 10, 10}});
  TVNkl v(QStringLiteral("FormVNkl"));
  pick(v, 0, 1, 1001, QStringLiteral("3"), QString());
  // The trailing underscores and spaces are padding. The list below must show the name without
  // them.
  v.BodyItem(0)->tl.setName(QStringLiteral("Товар А__  "));
  // The receiving account belongs to organisation 102, while the line and the other account belong
  // to 101. This mismatch is what the check reports.
  v.orgOfAccount = [](int32_t a) { return a == 1 ? 102 : 101; };
  v.orgOfLine = [](int32_t) { return 101; };
  QStringList shownList;
  v.showErrors = [&](const QStringList& l) { shownList = l; };
  EXPECT_TRUE(v.ControlOrgTov()) << "only under Brosk";
  globals().ConfigCode = QStringLiteral("Brosk");
  EXPECT_FALSE(v.ControlOrgTov());
  // Two entries for the one line: the name of the goods, then the text with the arrow.
  ASSERT_EQ(shownList.size(), 2);
  EXPECT_EQ(shownList[0], QStringLiteral("Товар А"));
  EXPECT_TRUE(shownList[1].contains(QStringLiteral(" --> ")));
  v.SaveClick();
  v.WorkClick();
  EXPECT_TRUE(v.zv.f1()) << "the check only warns";
}

}  // namespace lmw::test
