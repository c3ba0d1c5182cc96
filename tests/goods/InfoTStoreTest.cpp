// The goods list windows' storage rules: append, rewrite, deletion with the
// rebuild of the goods and stock files, the editor's batch rule, the price
// tag list, the accounting export and the information cards.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "goods/AddTEdit.h"
#include "goods/info/InfoTCard.h"
#include "goods/info/InfoTCen.h"
#include "goods/info/InfoTDBuf.h"
#include "goods/info/InfoTStore.h"
#include "goods/RecPos.h"
#include "platform/fs/IoError.h"
#include "platform/fs/MappedFile.h"
#include "store/FileTable.h"
#include "GoodsStoreFiles.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

// The highest account number, not the number of accounts: a card's stock block has kKs + 1 = 11
// records, so card 2 starts at stock record 22.
constexpr int kKs = 10;  // accounts 0..10

Baz card(double model, const QString& name, double price, int16_t h = 0) { return test::goodsCard(model, name, price, h); }

// The cards are taken by value because the writer sets each one's uk before storing it; the
// caller's cards keep their old uk. A stock list shorter than the cards leaves the remaining
// blocks at zero.
void writeStore(std::vector<Baz> cards, const std::vector<std::map<int, double>>& stock) {
  test::writeGoodsStore(kKs, std::move(cards), stock);
}

std::vector<Baz> readCards() { return test::readGoodsCards(); }

// The pointers refer to the caller's items, so the vector must outlive them and must not grow
// meanwhile. Marks set on the items later are still seen through them.
std::vector<const TBzElem*> ptrs(const std::vector<TBzElem>& v) {
  std::vector<const TBzElem*> out;
  for (const TBzElem& e : v) out.push_back(&e);
  return out;
}

// The folder gets the same kKs that writeStore uses for its blocks. The presenter is a member, so
// it is constructed after the folder and goes away before it; tests queue answers in it and read
// the messages from its journal.
struct Store : test::StoreFolder {
  ScopedRecordingPresenter msg;
  Store() : test::StoreFolder(kKs) {}
};

}  // namespace

TEST(InfoTStore, AppendAddsAZeroStockBlockAtTheEndOfTheStockFile) {
  Store s;
  writeStore({card(0, "", 0), card(1001, "A", 1)}, {});
  const qint64 before = QFile(fileTable().b_kcc.path).size();
  AppendGoodsRecord(card(1002, "B", 2));
  // A stock record takes 42 bytes, so one new block adds 42 * 11 = 462 bytes.
  EXPECT_EQ(QFile(fileTable().b_kcc.path).size(), before + 42 * (kKs + 1));
  const std::vector<Baz> c = readCards();
  ASSERT_EQ(c.size(), 3u);
  // Two cards already fill stock records 0 to 21, so the new block starts at 22.
  EXPECT_EQ(c[2].uk(), 2 * (kKs + 1));
  EXPECT_EQ(c[2].name(), "B");
}

TEST(InfoTStore, RewriteTakesTheFirstSameGoodsWithTheSameUk) {
  Store s;
  writeStore({card(0, "", 0), card(1001, "A", 1), card(1001, "A", 1)}, {});
  // Read back from the file because the writer assigned the uk there: records 1 and 2 are alike
  // except for uk 11 and 22, and that value picks the one to rewrite.
  Baz b = readCards()[2];
  b.setName("A new");
  EXPECT_TRUE(RewriteGoodsRecord(b));
  const std::vector<Baz> c = readCards();
  EXPECT_EQ(c[1].name(), "A");
  EXPECT_EQ(c[2].name(), "A new");
  // No stored card has uk 999, so nothing matches and the call reports false.
  b.setUk(999);
  EXPECT_FALSE(RewriteGoodsRecord(b));
}

// Record 0 survives though marked; a marked record with stock keeps h = -1;
// the survivors' blocks follow each other from 0.
TEST(InfoTStore, DeletionRebuildsTheFilesKeepingStockedAndFirstRecords) {
  Store s;
  writeStore({card(0, "zero", 0), card(1001, "keep", 1), card(1002, "drop", 2), card(1003, "stocked", 3),
              card(1004, "last", 4)},
             {{}, {{2, 7}}, {}, {{5, 1.5}}, {}});
  std::vector<TBzElem> list = LoadInfoTList();
  ASSERT_EQ(list.size(), 4u);  // record 0 has a code below 1001
  // The list leaves record 0 out because of its code, so its item is made by hand to put a mark on
  // it.
  TBzElem zero = TBzElem::Create05(readCards()[0], false, 0);
  zero.F = true;
  for (TBzElem& e : list)
    if (e.b.model() == 1002 || e.b.model() == 1003) e.F = true;
  std::vector<const TBzElem*> items = ptrs(list);
  items.push_back(&zero);
  // The answer is queued before the call, because the question is asked inside it.
  s.msg.rec.queueAnswer(MsgResult::Yes);
  const DeleteResult r = DeleteMarkedGoods(items);
  EXPECT_TRUE(r.done);
  // Counts the marks, not the removals: zero, drop and stocked were marked, but only drop goes.
  EXPECT_EQ(r.marked, 3);
  const std::vector<Baz> c = readCards();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].name(), "zero");
  EXPECT_EQ(c[1].name(), "keep");
  EXPECT_EQ(c[2].name(), "stocked");
  EXPECT_EQ(c[3].name(), "last");
  // The stocked card moves from uk 33 to 22 once the block of the dropped card is gone, and the
  // last one from 44 to 33.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c[static_cast<size_t>(i)].uk(), i * (kKs + 1));
  EXPECT_EQ(c[2].h(), -1);
  EXPECT_EQ(c[0].h(), -1);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  kcc.open();
  EXPECT_EQ(kcc.count(), 4 * (kKs + 1));
  // Stock is looked up through the new uk: 11 + 2 = 13 for the 7, and 22 + 5 = 27 for the 1.5. A
  // block copied to the wrong place would show here even if the cards were right.
  EXPECT_DOUBLE_EQ(kcc.read(c[1].uk() + 2).kol(), 7);
  EXPECT_DOUBLE_EQ(kcc.read(c[2].uk() + 5).kol(), 1.5);
  EXPECT_TRUE(QFile::exists(globals().DirTemp + "/baza.old"));
  // The first message is the question, the second the report of success.
  ASSERT_EQ(s.msg.rec.journal.size(), 2);
  EXPECT_EQ(s.msg.rec.journal[1].text, "Указанные позиции удалены из списка товаров.");
}

TEST(InfoTStore, NoMarksAsksNothingAndNoIsAnAnswer) {
  Store s;
  writeStore({card(0, "", 0), card(1001, "A", 1)}, {});
  std::vector<TBzElem> list = LoadInfoTList();
  // Without marks the call returns before asking, so no answer needs to be queued here.
  EXPECT_FALSE(DeleteMarkedGoods(ptrs(list)).done);
  EXPECT_TRUE(s.msg.rec.journal.isEmpty());
  list[0].F = true;
  s.msg.rec.queueAnswer(MsgResult::No);
  EXPECT_FALSE(DeleteMarkedGoods(ptrs(list)).done);
  EXPECT_EQ(readCards().size(), 2u);
}

// A move failing after the first puts the moved files back: the store reads
// as before, the error reaches the caller and no success is said.
TEST(InfoTStore, AFailedLaterMoveLeavesTheStoreAsItWas) {
  // Each number lets the moves before it succeed and refuses that one, so there is always
  // something to put back. A new store per round keeps one failure from affecting the next.
  for (int failing : {2, 3, 4}) {
    Store s;
    writeStore({card(0, "", 0), card(1001, "A", 1), card(1002, "B", 2)}, {{}, {{1, 1}}, {}});
    // Whole files are kept as bytes, so a change in any field or in the length would be noticed,
    // not just a missing card.
    const QByteArray baza = test::readFile(fileTable().baza.path), kcc = test::readFile(fileTable().b_kcc.path);
    std::vector<TBzElem> list = LoadInfoTList();
    for (TBzElem& e : list)
      if (e.b.model() == 1002) e.F = true;
    // The hook receives the number of the move and stays set until replaced. It captures failing
    // by value, so it does not depend on the loop variable.
    SetPackMoveHook([failing](int m) {
      if (m == failing) throw std::runtime_error("move refused");
    });
    s.msg.rec.queueAnswer(MsgResult::Yes);
    EXPECT_THROW(DeleteMarkedGoods(ptrs(list)), std::runtime_error) << failing;
    // Cleared at once, as later deletions in the same process would otherwise run into it.
    SetPackMoveHook({});
    EXPECT_EQ(test::readFile(fileTable().baza.path), baza) << failing;
    EXPECT_EQ(test::readFile(fileTable().b_kcc.path), kcc) << failing;
    EXPECT_EQ(s.msg.rec.journal.size(), 1) << failing;  // the question only
  }
}

TEST(AddTEdit, ANameAloneRewritesAndAPriceBeyondTheToleranceMakesANewBatch) {
  // The prices bracket the tolerance: 10.0001 is 0.0001 away and makes a batch, while 10.00004 is
  // 0.00004 away and counts as unchanged.
  struct Case {
    const char* name;
    double price;
    AddTEditOutcome want;
  } cases[] = {
      {"Новое имя", 10, AddTEditOutcome::Rewrite},
      {"Товар", 10.0001, AddTEditOutcome::NewBatch},
      {"Товар", 10.00004, AddTEditOutcome::Nothing},
      {"Товар", 10, AddTEditOutcome::Nothing},
  };
  for (const Case& c : cases) {
    Baz b = card(1001, PadGoodsName("Товар"), 10);
    b.setZ_c(8);
    TBzElem item = TBzElem::Create05(b, true, 1);
    // Fills the shared edit record from the item. It has to come before the two assignments below,
    // which stand for the user's edits and would be overwritten by a later fill.
    BzElemToNewPos(item);
    // Padded like the stored name, so that an unchanged name has the same form on both sides.
    RecPos().name = PadGoodsName(QString::fromUtf8(c.name));
    RecPos().p_c = c.price;
    const AddTEditResult r = ApplyAddTEdit(RecPos(), item);
    EXPECT_EQ(r.outcome, c.want) << c.name << " " << c.price;
    if (c.want == AddTEditOutcome::NewBatch) {
      EXPECT_DOUBLE_EQ(item.b.p_c(), 10);  // the old batch is left as stored
      EXPECT_NEAR(r.newBatch.b.p_c(), 10.0001, 1e-9);
      EXPECT_EQ(r.newBatch.b.model(), 1001);
    }
    // A rewrite changes the item passed in, while a new batch is returned in the result.
    if (c.want == AddTEditOutcome::Rewrite) {
      EXPECT_EQ(item.b.name(), PadGoodsName("Новое имя"));
    }
  }
}

TEST(InfoTCen, TagRecordsTakeTheRatedPriceAndTheSeventhExtraPrice) {
  Store s;
  globals().FlagUseVal = true;
  globals().UseRub = false;
  globals().CurKurs = 2.5;
  Baz b = card(1001, "Tag", 10);
  b.setSnac2(7, 3);
  b.setPnsp(5);
  b.setS(4);
  AppendListCen({BuildListCen(b)});
  QByteArray bytes = test::readFile(fileTable().lcen.path);
  // One tag record is 654 bytes. This has to stop the test on a shorter file, since the memcpy
  // below would read past its end.
  ASSERT_EQ(bytes.size(), 654);
  TListCen t;
  memcpy(t.data(), bytes.constData(), 654);
  // The price of 10 times the rate of 2.5; with UseRub set further down, the same card keeps its
  // 10.
  EXPECT_DOUBLE_EQ(t.Cen(), 25);
  EXPECT_DOUBLE_EQ(t.ACen2(7), 25);
  EXPECT_DOUBLE_EQ(t.Nal(), 0.5);
  EXPECT_EQ(t.Gr(), 4);
  EXPECT_EQ(t.Name(), "Tag");
  // The record opens with the length of the name, 3 for Tag.
  EXPECT_EQ(bytes[0], char(3));
  globals().UseRub = true;
  EXPECT_DOUBLE_EQ(BuildListCen(b).Cen(), 10);

  // A group's tags skip codes up to 300; clearing empties the file.
  std::vector<TBzElem> items = {TBzElem::Create05(card(250, "g", 1), false, 0),
                                TBzElem::Create05(card(301, "a", 1), false, 0),
                                TBzElem::Create05(card(1002, "other", 1), false, 0)};
  items[0].b.setS(4);
  items[1].b.setS(4);
  items[2].b.setS(5);
  // Of the two items in group 4, code 250 is skipped and 301 stays; 1002 belongs to group 5.
  EXPECT_EQ(GroupListCen(ptrs(items), 4).size(), 1u);
  EraseListCen();
  EXPECT_EQ(test::readFile(fileTable().lcen.path).size(), 0);
}

TEST(InfoTCen, TheAccountingExportWritesOneLineACode) {
  QTemporaryDir dir;
  std::vector<TBzElem> items;
  Baz a = card(1001, "Чай \"Зелёный\"", 1);
  a.setName7("кг");
  items.push_back(TBzElem::Create05(a, false, 0));
  items.push_back(TBzElem::Create05(card(1001, "Чай 2", 2), false, 0));
  items.push_back(TBzElem::Create05(card(1002, "Сахар", 1), false, 0));
  items.push_back(TBzElem::Create05(card(150, "//Группа", 0), false, 0));
  items.push_back(TBzElem::Create05(card(1003, "   ", 1), false, 0));
  const QString path = dir.path() + "/1c.txt";
  ExportGoods1C(ptrs(items), path);
  const QString text = QString::fromUtf8(test::readFile(path).isEmpty() ? QByteArray() : QByteArray());
  const QByteArray bytes = test::readFile(path);
  const QStringList lines = QString::fromLocal8Bit(bytes).split("\r\n", Qt::SkipEmptyParts);
  // Five items give two lines: the second batch of 1001 adds none, and neither do the group
  // heading with code 150 nor the goods with a blank name.
  ASSERT_EQ(lines.size(), 2) << text.toStdString();
  EXPECT_TRUE(bytes.startsWith("1001@@@"));
  EXPECT_TRUE(bytes.contains("1002@@@"));
  EXPECT_TRUE(bytes.endsWith(QByteArray("@@@\xF8\xF2.\r\n")));  // "шт." in Windows-1251
}

TEST(InfoTCard, ListSkipsLowCodesAndMarksDeletableRecords) {
  Store s;
  writeStore({card(1005, "zero", 0), card(1000, "low", 1), card(1001, "free", 1), card(1002, "stock", 1)},
             {{}, {}, {}, {{3, 1}}});
  const std::vector<TBzElem> list = LoadInfoTList();
  // Code 1000 is just below the first listed code, 1001. Record 0 is listed here because its code
  // is 1005, yet it still cannot be selected for deletion.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_FALSE(list[0].KeySel);  // record 0 never
  EXPECT_TRUE(list[1].KeySel);
  EXPECT_FALSE(list[2].KeySel);
}

TEST(InfoTCard, AStockRecordIsInUseByAQuantityOrACountButNotByItsPrice) {
  // The setter changes one field of an otherwise zero stock record, so each case shows the effect
  // of that field alone; deletable is the KeySel expected from it.
  struct Case {
    const char* what;
    std::function<void(Kcc&)> set;
    bool deletable;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Kcc&) {}, true},
      {"price only", [](Kcc& k) { k.setCen(12.5); }, true},
      {"quantity within the tolerance", [](Kcc& k) { k.setKol(1e-9); }, true},
      {"reserved quantity within the tolerance", [](Kcc& k) { k.setR_kol(-1e-7); }, true},
      {"quantity", [](Kcc& k) { k.setKol(0.5); }, false},
      {"negative quantity", [](Kcc& k) { k.setKol(-2); }, false},
      {"reserved quantity", [](Kcc& k) { k.setR_kol(1); }, false},
      {"second container count", [](Kcc& k) { k.setBox2(1); }, false},
      {"third reserved container count", [](Kcc& k) { k.setR_box3(-1); }, false},
  };
  for (const Case& c : cases) {
    Store s;
    // The tested card is the second one because record 0 is never deletable, whatever its stock.
    writeStore({card(1001, "first", 1), card(1002, "tested", 1)}, {});
    {
      // The inner block closes the file before the list is loaded.
      TypedFile<Kcc> kcc(fileTable().b_kcc);
      kcc.open();
      Kcc k;
      c.set(k);
      // Record 11 + 10 = 21 is the last of the file, so a scan that stops one account early would
      // miss it.
      kcc.write((kKs + 1) + kKs, k);  // the last account of the second card
    }
    const std::vector<TBzElem> list = LoadInfoTList();
    ASSERT_EQ(list.size(), 2u) << c.what;
    EXPECT_EQ(list[1].KeySel, c.deletable) << c.what;
  }
}

TEST(InfoTCard, TheListKeepsTheFirstOfEachGoodsInItsSortedOrder) {
  auto item = [](double code, const char* name, double price, int32_t nom) {
    return TBzElem::Create05(card(code, name, price), false, nom);
  };
  // Two batches of 1001 under other names, a second price of 1002, and a
  // copy of 1003 named first.
  const std::vector<TBzElem> v = {item(1001, "d", 1, 0), item(1002, "b", 1, 1), item(1001, "a", 1, 2),
                                  item(1002, "c", 2, 3), item(1003, "f", 1, 4), item(1003, "e", 1, 5)};
  const std::vector<size_t> order = InfoTListOrder(v, false);
  // By name the items run a, b, c, d, e, f. The d is dropped because a has its code and price, and
  // f because of e; c stays, as its price differs from that of b. The name is thus not part of
  // what makes goods the same.
  EXPECT_EQ(order, (std::vector<size_t>{2, 1, 3, 5}));
  // The same as refusing a key already seen, item by item in the sorted order.
  QSet<QByteArray> seen;
  // Builds the expected order separately from the full sorted order, so the two functions are
  // checked against each other as well as against the literal list.
  std::vector<size_t> expected;
  for (size_t i : InfoTOrder(v, false))
    if (!seen.contains(GoodsIdentityKey(v[i].b))) {
      seen.insert(GoodsIdentityKey(v[i].b));
      expected.push_back(i);
    }
  EXPECT_EQ(order, expected);
}

TEST(InfoTCard, CodeLineAndStockLinesFollowTheSwitches) {
  Store s;
  globals().DecimalSeparator = QLatin1Char('.');
  Baz b = card(123.5, "Код", 1);
  writeStore({card(0, "", 0), b}, {{}, {{2, 0}}});
  {
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    kcc.open();
    Kcc k;
    // Only a reserved quantity is set: the total stays 0.00 and the 2.00 can appear only in the
    // brackets that VideoRez turns on.
    k.setR_kol(2);
    kcc.write((kKs + 1) + 2, k);
  }
  // Taken from the file rather than the list, which leaves out codes below 1001. The stored uk of
  // 11 leads to the record just written at 11 + 2 = 13.
  TBzElem e = TBzElem::Create05(readCards()[1], false, 1);
  InfoTCardOptions o;
  o.add = true;
  globals().VideoRez = true;
  QStringList L = InfoTCardLines(e, o);
  // The whole part of 123.5 is the code shown, and the fraction appears as <50>.
  EXPECT_EQ(L[1], "Код :      123 <50> &0");
  ASSERT_GE(L.size(), 3);
  EXPECT_TRUE(L.filter("(   2.00)").isEmpty());
  EXPECT_EQ(L.last(), "Общее количество :         0.00 (2.00)");
  globals().VideoRez = false;
  L = InfoTCardLines(e, o);
  EXPECT_EQ(L.last(), "Общее количество :         0.00");
  globals().UseSortN = true;
  e.b.setSn(7);
  EXPECT_EQ(InfoTCardLines(e, o)[1], "Код :      123  >7< &0");
  // Switched off again so that the next line shows the effect of FlagUseFastOpt alone.
  globals().UseSortN = false;
  globals().FlagUseFastOpt = true;
  // The number is padded to five digits, so 42 becomes 00042.
  e.b.setTvUID(42);
  EXPECT_EQ(InfoTCardLines(e, o)[1], "Код :      123   (  00042 ) &0");
}

TEST(InfoTCard, DistributionSumsTheBatchesOfACode) {
  Store s;
  globals().DecimalSeparator = QLatin1Char('.');
  writeStore({card(0, "", 0), card(1001, "x", 1), card(1001, "x", 2), card(1001, "x", 3)},
             {{}, {{2, 1}}, {{2, 2}}, {{2, 3}, {4, 0}}});
  std::vector<TBzElem> list = LoadInfoTList();
  InfoTCardOptions o;
  InfoTDBuf buf;
  QStringList L = InfoTDCard(list[0], buf, ptrs(list), o);
  // The pattern refuses lines with a capital О, which keeps the total line out. What remains is
  // the line of account 2, where 1 + 2 + 3 gives 6.00.
  EXPECT_EQ(L.filter(QRegularExpression("^[^О]* 6\\.00$")).size(), 1) << L.join("\n").toStdString();
  EXPECT_EQ(L.last(), "Общее количество :         6.00");
  L = InfoTD02CardLines(list[0], o, true);
  // This card lists the batches one by one, so quantities 1, 2 and 3 each get a line.
  EXPECT_EQ(L.filter(QRegularExpression("^    [123].00 ")).size(), 3) << L.join("\n").toStdString();
  // Red below the minimal stock.
  list[0].b.setMin_kl(10);
  // Called for its effect on the item: the stock is below the minimum of 10, so FlagInfo is set.
  // The returned lines are not needed.
  InfoTD02CardLines(list[0], o, true);
  EXPECT_TRUE(list[0].FlagInfo);
}

TEST(InfoTCard, TheStockCacheIsReadAgainOnlyAfterTheStockFileChanged) {
  Store s;
  writeStore({card(0, "", 0), card(1001, "x", 1)}, {{}, {{1, 2}}});
  InfoTDBuf buf;
  EXPECT_TRUE(buf.LoadBuf());
  EXPECT_FALSE(buf.LoadBuf());
  ASSERT_EQ(buf.Buf().size(), 2u);
  // Indexed by card and then by account: card 1 holds 2 on account 1.
  EXPECT_DOUBLE_EQ(buf.Buf()[1].m01[1], 2);
  QFile f(fileTable().b_kcc.path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // Moves only the modification time, by a minute, and leaves the content alone. A real write
  // could fall within the same time step as the first load and go unnoticed.
  f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  f.close();
  EXPECT_TRUE(buf.LoadBuf());
}

TEST(InfoTCard, DuplicateRowsLeaveTheLatestArrival) {
  auto at = [](double code, int32_t dt) {
    Baz b = card(code, "x", 1);
    b.setDt_pr(dt);
    return TBzElem::Create05(b, false, 0);
  };
  // 01.03, 05.03, 05.03 of one code, and another code between.
  std::vector<TBzElem> v = {at(1001, 260301), at(1002, 260301), at(1001, 260305), at(1001, 260305)};
  // The result holds the positions of the rows to drop. Among the rows of 1001 the last two share
  // the latest arrival, and the later of them, row 3, stays; 1002 has a single row and is kept.
  EXPECT_EQ(InfoTDDuplicates(ptrs(v)), (std::vector<int>{0, 2}));
}

// The store written by tests/goods/fixtures/goods_store.py from the record
// layouts alone.
TEST(InfoTCard, TheFixtureStoreReadsAsItsLayoutSays) {
  Store s;
  globals().DecimalSeparator = QLatin1Char('.');
  for (const char* f : {"baza.dat", "b_kcc.dat"})
    test::writeFile(globals().DirBase + "/dat/" + f,
                    test::readFile(test::fixturePath(QStringLiteral("goods/fixtures/infot/") + f)));
  const std::vector<TBzElem> list = LoadInfoTList();
  ASSERT_EQ(list.size(), 5u);  // not code 500 nor 123.5
  EXPECT_EQ(list[0].b.name(), "Нулевая");
  EXPECT_FALSE(list[0].KeySel);  // record 0 never
  EXPECT_FALSE(list[1].KeySel);  // stock 1 on account 2
  EXPECT_EQ(list[4].b.name(), "Цена без остатка");
  EXPECT_TRUE(list[4].KeySel);  // a price alone is no stock
  InfoTDBuf buf;
  // A copy, because the card function takes an item it may change and the list is const.
  TBzElem tea = list[1];
  EXPECT_EQ(InfoTDCard(tea, buf, ptrs(list), InfoTCardOptions{}).last(), "Общее количество :         6.00");
  // Code 123.5 is not in the list, so record 5 is read straight from the goods file.
  TBzElem code = TBzElem::Create05(readCards()[5], false, 5);
  InfoTCardOptions o;
  o.add = true;
  globals().VideoRez = true;
  const QStringList L = InfoTCardLines(code, o);
  EXPECT_EQ(L[1], "Код :      123 <50> &0");
  EXPECT_EQ(L.last(), "Общее количество :         0.00 (2.00)");
}

// The window's load builds its items where they stay: the same items, in
// the same order, as the loaded list ordered and cut to one of each goods,
// for either list, either order, and again on a reload into the same grid.
TEST(InfoTCard, TheWindowsLoadIsTheLoadedListInItsOrder) {
  Store s;
  globals().UseCode = true;
  Baz grouped = card(1004, "b", 3);
  // One card in another group makes the grouped order differ from the plain one.
  grouped.setS(2);
  // Record 0, a code at or below 1000, two batches and a copy of one goods,
  // stock on some.
  writeStore({card(0, "", 0), card(1003, "d", 1), card(900, "low", 1), card(1001, "c", 2), card(1001, "c", 2),
              card(1001, "a", 5), grouped, card(1002, "d", 1)},
             {{}, {{0, 2}}, {}, {{3, 1}}, {}, {}, {{10, 4}}, {}});
  // The initial list has its own pair of files; with copies of the same data both lists can be
  // checked by the same loop.
  ASSERT_TRUE(QFile::copy(fileTable().baza.path, fileTable().initbaza.path));
  ASSERT_TRUE(QFile::copy(fileTable().b_kcc.path, fileTable().initb_kc.path));
  for (bool init : {false, true})
    for (bool sortGrup : {false, true}) {
      SCOPED_TRACE(QStringLiteral("init %1 groups %2").arg(init).arg(sortGrup).toStdString());
      const std::vector<TBzElem> loaded = init ? LoadInfoTInitList() : LoadInfoTList();
      const std::vector<size_t> order = InfoTListOrder(loaded, sortGrup);
      ASSERT_GE(order.size(), 4u);
      // The grid outlives both passes, so the second one shows that items from the first do not
      // remain or mix in.
      TStGCollect grid;
      for (int pass = 0; pass < 2; ++pass) {
        grid.FreeAll();
        InfoTLoadList(grid, sortGrup, init);
        ASSERT_EQ(grid.Count(), int(order.size()));
        for (size_t r = 0; r < order.size(); ++r) {
          // Compared with the loaded item at the sorted position; Nom tells apart batches that
          // look the same.
          const TBzElem& want = loaded[order[r]];
          const TBzElem& got = *grid.As<TBzElem>(int(r));
          EXPECT_EQ(got.Nom, want.Nom) << r;
          EXPECT_EQ(got.KeySel, want.KeySel) << r;
          EXPECT_EQ(got.DadezName(), want.DadezName()) << r;
          EXPECT_TRUE(got.b == want.b) << r;
        }
      }
    }
}

// The list's sort keys, made in one text, order as the item comparison
// does: codes of every width and sign, groups, names of both alphabets.
TEST(InfoTCard, TheOrderFollowsTheItemComparison) {
  Store s;
  std::vector<TBzElem> v;
  // The rows aim at keys made as text: a minus sign, codes of two to seven digits, a fraction
  // beside its whole number, groups of one to three digits, a trailing space and an empty name.
  const struct {
    double code;
    const char* name;
    uint8_t group;
  } rows[] = {{1001, "Чай", 2},   {-5, "Чай", 1},     {999999, "tea", 12}, {1001.7, "Чай", 2},
              {12, "Чай ", 200},   {1002, "Кофе", 2},  {1234567, "", 0},    {-123456, "Б", 3}};
  int nom = 0;
  for (const auto& r : rows) {
    Baz b = card(r.code, QString::fromUtf8(r.name), 1 + nom);
    b.setS(r.group);
    v.push_back(TBzElem::Create05(b, false, nom++));
  }
  for (bool useCode : {false, true})
    for (bool sortGrup : {false, true}) {
      SCOPED_TRACE(QStringLiteral("codes %1 groups %2").arg(useCode).arg(sortGrup).toStdString());
      globals().UseCode = useCode;
      const std::vector<size_t> order = InfoTOrder(v, sortGrup);
      ASSERT_EQ(order.size(), v.size());
      // Only neighbours are compared, and the test is for not greater, because two items may
      // compare as equal.
      for (size_t k = 1; k < order.size(); ++k)
        EXPECT_NE(InfoTCompare(v[order[k - 1]], v[order[k]], sortGrup), 1)
            << v[order[k - 1]].b.model() << " before " << v[order[k]].b.model();
    }
}

// The list reads both files where they lie when they can be mapped, else
// through their read windows: the same list either way, and a card whose
// stock block passes the stock file's end raises either way.
TEST(InfoTCard, TheListIsTheSameMappedOrRead) {
  Store s;
  // The stock sits on the last account of record 1 and the first account of record 3, so both ends
  // of a block have to be looked at to find them in use.
  writeStore({card(0, "", 0), card(1002, "b", 1), card(1001, "a", 1), card(1003, "c", 1), card(900, "low", 1)},
             {{}, {{kKs, 2}}, {}, {{0, 1}}, {}});
  for (const bool mapped : {true, false}) {
    SCOPED_TRACE(mapped ? "mapped" : "read");
    fs::refuseMappings(!mapped);
    TStGCollect grid;
    InfoTLoadList(grid, false, false);
    // The refusal applies to the whole process, so it is lifted right after the load and before
    // anything else opens a file.
    fs::refuseMappings(false);
    std::vector<std::pair<int32_t, bool>> got;
    for (int i = 0; i < grid.Count(); ++i) got.emplace_back(grid.As<TBzElem>(i)->Nom, grid.As<TBzElem>(i)->KeySel);
    // a, b, c: only 1001 has no stock in use.
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, bool>>{{2, true}, {1, false}, {3, false}}));
  }
  {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    Baz past = card(1004, "d", 1);
    // Five cards fill stock records 0 to 54. This uk is 52, so records 52 to 54 exist and the rest
    // of the block, up to 62, does not.
    past.setUk(5 * (kKs + 1) - 3);  // the block runs three records past the end
    // Only the goods file grows here; the stock file keeps its 55 records.
    baza.append(past);
  }
  for (const bool mapped : {true, false}) {
    SCOPED_TRACE(mapped ? "mapped" : "read");
    fs::refuseMappings(!mapped);
    TStGCollect grid;
    // The exception is caught inside the macro, so the line that lifts the refusal still runs.
    EXPECT_THROW(InfoTLoadList(grid, false, false), fs::IoError);
    fs::refuseMappings(false);
  }
}
