// The receipt editor in file mode on a small store: picking goods, price
// edits making new rows, saving with the number clash choice, posting and
// its cancellation, the autosave copy; and the window from its menu item.
#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "DocsFixture.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/receipts/Prh.h"
#include "docs/money/MoneyJournal.h"
#include "docs/receipts/PrhHistory.h"
#include "goods/GoodsCardChoice.h"
#include "goods/RecPos.h"
#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "docs/ui/DocsWindows.h"
#include "docs/receipts/ui/FormPrh.h"
#include "docs/FastFind.h"
#include "docs/ui/FormFastFind.h"
#include <QListWidget>
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"
#include "store/StockRecords.h"
#include "base/text/CodePage.h"
#include <QFile>
#include "store/records/RecordsMoney.h"
#include "store/lock/FlatLockBackend.h"
#include "store/NamedLists.h"
#include "store/lock/FlatLockWait.h"
#include "support/OtherStation.h"
#include "support/Overlaps.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <cstdio>
#include <iostream>
#include <string>

namespace lmw::test {

namespace {
// Puts the receipt editor through its work on a small store of typed files, then through its
// window, and last against a second process on the same data folder. Tests either write a receipt
// straight into the files and load it with Find, or start a new one, pick goods in the list and
// let the page exits build the body. Saving, posting and payment then run through the editor's own
// commands. Results are checked in the files as well as in the editor, because a refused command
// must leave both unchanged. Dialogs are hooks on the editor, and messages land in a journal that
// told searches.
Prihod_2 rline(double nn, double kol, double cz, double cen) {
  Prihod_2 t;
  t.setNn(nn);
  t.setName(QStringLiteral("Товар"));
  t.setKol(kol);
  t.setCz(cz);
  t.setCen(cen);
  t.setPst(1002);
  return t;
}

// Reads the headers from disk, so a check sees what was really stored and not the editor's copy. A
// file that cannot be opened counts as empty. It is closed again at once, before the editor needs
// it.
std::vector<Prihod_1> prhHeaders() {
  TypedFile<Prihod_1> hz(fileTable().pz_a);
  if (!hz.tryOpen()) return {};
  auto v = hz.readMany(0, hz.count());
  hz.close();
  return v;
}
// The result includes the separator records between documents, so its size equals the record
// number the next document will start at. The save test compares it with bp.
std::vector<Prihod_2> prhAllLines() {
  TypedFile<Prihod_2> tl(fileTable().pt_a);
  if (!tl.tryOpen()) return {};
  auto v = tl.readMany(0, tl.count());
  tl.close();
  return v;
}
}  // namespace

// Each test starts with supplier 1002 and two goods: 1012 with a stock of 100 in packs of 12, and
// 1013 with a stock of 5. Record 0 of the goods file is a head record, so 1012 is record 1 and
// 1013 is record 2.
class PrhFile : public DocsFile {
 protected:
  std::unique_ptr<TPrh> prh;
  // 1 asks for a rewrite, 2 cancels, 21 takes the largest number plus one and 22 the first free
  // number. The default of 2 means that an unexpected clash stores nothing.
  int saveAnswer = 2;
  // One entry per clash question, in order: true when the editor allowed a rewrite among the
  // choices.
  std::vector<bool> rewriteOffers;

  void SetUp() override {
    DocsFile::SetUp();
    source.add(1002, QStringLiteral("Поставщик"));
    writeGoods({{1012, QStringLiteral("Пиво светлое"), 100, 55.5, 12}, {1013, QStringLiteral("Вода"), 5, 20}});
    prh = std::make_unique<TPrh>(QStringLiteral("FormPrh"));
    prh->CreateCore();
    {  // the goods-number counter of the store
      QFile f(globals().DirCommon + QStringLiteral("/l_nn.dat"));
      f.open(QIODevice::WriteOnly);
      const int32_t next = 50000;
      f.write(reinterpret_cast<const char*>(&next), 4);
    }
    prh->chooseSave = [this](bool rewrite) {
      rewriteOffers.push_back(rewrite);
      return saveAnswer;
    };
  }

  // Appends a receipt as the store keeps it; the header's record number.
  static qint64 writeReceipt(int32_t n, std::vector<Prihod_2> rows, bool posted = false) {
    // The header is dated 1 March 2024, with the year held as 24, and is marked as saved. The
    // posted flag alone is set here: no stock is moved, so a receipt written as posted leaves the
    // goods at their starting quantities.
    Prihod_1 z;
    z.setN(n);
    z.setK_p(1002);
    z.setD(1);
    z.setM(3);
    z.setG(24);
    z.setF1(posted);
    z.setF2(true);
    z.setKurs(1);
    TypedFile<Prihod_1> hz(fileTable().pz_a);
    TypedFile<Prihod_2> tl(fileTable().pt_a);
    // The files are created only when they cannot be opened, so repeated calls append one receipt
    // after another.
    if (!hz.tryOpen()) hz.rewrite();
    if (!tl.tryOpen()) tl.rewrite();
    const qint64 at = AppendDocument(hz, tl, z, rows);
    hz.close();
    tl.close();
    return at;
  }

  // Several batches can share a goods number, so a picked row wins over the others, and otherwise
  // the first in list order is taken. The result is -1 when there is none. A price edit can add
  // rows and move the pick, so ask again after one instead of keeping the index.
  int itemOf(double code) const {
    for (int i = 0; i < prh->StGBaza().Count(); ++i)
      if (prh->BazaItem(i)->b.model() == code && prh->BazaItem(i)->KeySel) return i;
    for (int i = 0; i < prh->StGBaza().Count(); ++i)
      if (prh->BazaItem(i)->b.model() == code) return i;
    return -1;
  }
  // A new receipt with its goods list loaded.
  void startNew() {
    // The order matters: the flag tells RedNew to begin a new receipt, and leaving the header page
    // then loads the goods list that pick and itemOf search.
    prh->FRedNew = true;
    prh->RedNew();
    prh->ZagSheetExit();
  }
  // Enters the quantity as text in column 6, the way the grid does, so parsing and pack conversion
  // are exercised too. The goods must be listed, since itemOf gives -1 otherwise.
  void pick(double code, const QString& kol) { prh->InBzGrid(6, itemOf(code), kol); }
  // Looks through the whole journal, so a message from an earlier step also counts. Loops that
  // expect a message on every pass clear the journal first.
  bool told(const QString& part) const {
    for (const MsgRequest& r : boxes.rec.journal)
      if (r.text.contains(part)) return true;
    return false;
  }
};

TEST_F(PrhFile, PacksAndPriceEditsMakeNewRows) {
  startNew();
  ASSERT_TRUE(prh->FEdit);
  ASSERT_GE(itemOf(1012), 0);
  prh->MP = 1;  // packs of 12
  pick(1012, QStringLiteral("3"));
  EXPECT_EQ(prh->BazaItem(itemOf(1012))->KolSel, 36);
  // Back to single units. With packs still on, the quantities 2 and 4 typed further down would be
  // multiplied by 12.
  prh->MP = 0;

  // With a markup of 25 percent and rounding to whole units, a purchase price of 100 becomes a
  // sale price of 125.
  prh->DefNac = 25;
  prh->RoundDigits = 0;  // "до 1 рубля"
  const int before = prh->StGBaza().Count();
  // A new purchase price means another batch. The row is not changed in place: a new one with
  // stock 0 appears and takes over the pick and the 36 units.
  prh->InBzGrid(7, itemOf(1012), QStringLiteral("100"));
  ASSERT_EQ(prh->StGBaza().Count(), before + 1);
  const TBzElem& fresh = *prh->BazaItem(itemOf(1012));  // the picked one
  EXPECT_TRUE(fresh.KeySel);
  EXPECT_EQ(fresh.b.z_c(), 100);
  EXPECT_EQ(fresh.b.p_c(), 125);
  EXPECT_EQ(fresh.KolSel, 36);
  EXPECT_EQ(fresh.b.kl(), 0);
  int picked = 0;
  for (int i = 0; i < prh->StGBaza().Count(); ++i) picked += prh->BazaItem(i)->KeySel ? 1 : 0;
  EXPECT_EQ(picked, 1);  // the old row lost its pick

  // The same price again on the new row changes nothing.
  prh->InBzGrid(7, itemOf(1012), QStringLiteral("100"));
  EXPECT_EQ(prh->StGBaza().Count(), before + 1);
  // The old row picked and priced like the new one: refused with the message.
  int old = -1;
  for (int i = 0; i < prh->StGBaza().Count(); ++i)
    if (prh->BazaItem(i)->b.model() == 1012 && !prh->BazaItem(i)->KeySel) old = i;
  ASSERT_GE(old, 0);
  // Now two rows of goods 1012 are picked, so itemOf could return either of them. The steps from
  // here on use the saved index.
  prh->InBzGrid(6, old, QStringLiteral("2"));
  prh->InBzGrid(7, old, QStringLiteral("100"));
  EXPECT_TRUE(told(QStringLiteral("Позиция с такой ценой уже есть в списке.")));
  EXPECT_EQ(prh->StGBaza().Count(), before + 1);

  // A price edit on an unpicked row and a bad quantity text change nothing.
  prh->InBzGrid(7, itemOf(1013), QStringLiteral("7"));
  EXPECT_EQ(prh->StGBaza().Count(), before + 1);
  prh->InBzGrid(6, old, QStringLiteral("abc"));
  EXPECT_EQ(prh->BazaItem(old)->KolSel, 2);
  // A purchase sum of 150 for a quantity of 4 gives a purchase price of 37.5.
  prh->InBzGrid(6, old, QStringLiteral("4"));
  prh->InBzGrid(16, old, QStringLiteral("150"));
  bool found = false;
  // The position of the new row in the list is not fixed, so every picked row is checked for 150 /
  // 4 = 37.5.
  for (int i = 0; i < prh->StGBaza().Count(); ++i)
    found = found || (prh->BazaItem(i)->KeySel && prh->BazaItem(i)->b.z_c() == 37.5);
  EXPECT_TRUE(found);
}

TEST_F(PrhFile, EqualLinesMergeWithTheirContainers) {
  startNew();
  const int i = itemOf(1013);
  prh->InBzGrid(6, i, QStringLiteral("2"));
  prh->InBzGrid(9, i, QStringLiteral("1"));
  // A second row of the same goods data (stock 0) picked as well.
  auto twin = std::make_unique<TBzElem>(*prh->BazaItem(i));
  // Stock and name differ from the first row and the two still merge, so neither is part of what
  // makes lines equal. Quantities add up to 2 + 3 = 5 and containers to 1 + 2 = 3.
  twin->b.setKl(0);
  twin->b.setName(QStringLiteral("Вода другая"));
  twin->KolSel = 3;
  twin->Box1Sel = 2;
  prh->StGBaza().Insert(std::move(twin));
  prh->BazaSheetExit();
  ASSERT_EQ(prh->StGBody().Count(), 1);
  EXPECT_EQ(prh->BodyItem(0)->tl.kol(), 5);
  EXPECT_EQ(prh->BodyItem(0)->tl.box1(), 3);
  // Back to the list and again: the document round-trips.
  prh->BodySheetExit();
  // The lines went back into the goods list and are collected anew. A pick left over from the
  // first pass would be counted again and give more than 5.
  prh->BazaSheetExit();
  ASSERT_EQ(prh->StGBody().Count(), 1);
  EXPECT_EQ(prh->BodyItem(0)->tl.kol(), 5);
}

TEST_F(PrhFile, SaveAppendsSeparatorLinesAndHeader) {
  writeReceipt(1, {rline(1013, 1, 10, 20)});
  startNew();
  EXPECT_EQ(prh->zp.n(), 2);
  EXPECT_EQ(prh->zp.k_p(), 1002);
  EXPECT_EQ(prh->zp.g(), 24);
  pick(1012, QStringLiteral("36"));
  pick(1013, QStringLiteral("2"));
  prh->BazaSheetExit();
  ASSERT_EQ(prh->StGBody().Count(), 2);
  // The next free line record, taken before saving. The new document puts its separator there and
  // its two lines behind it, so bp is this number and ep, the last line's record, is two higher.
  const qint64 linesBefore = static_cast<qint64>(prhAllLines().size());
  prh->SaveClick();
  EXPECT_FALSE(prh->FEdit);
  const auto hs = prhHeaders();
  ASSERT_EQ(hs.size(), 2u);
  EXPECT_EQ(hs[1].n(), 2);
  EXPECT_TRUE(hs[1].f2());
  EXPECT_EQ(hs[1].bp(), linesBefore);
  EXPECT_EQ(hs[1].ep(), linesBefore + 2);
  const auto ls = prhAllLines();
  EXPECT_EQ(ls[static_cast<size_t>(linesBefore)].nn(), -1);
  EXPECT_EQ(ls[static_cast<size_t>(linesBefore)].name().trimmed(), QStringLiteral("W-NUL"));
  // Found again by number, the lines come back in order.
  prh->Find(3, 1);
  // Receipt 1 was loaded just before, so the two lines seen now must come from the file and cannot
  // be left over from the screen.
  prh->Find(3, 2);
  ASSERT_EQ(prh->StGBody().Count(), 2);
  EXPECT_EQ(prh->Texts.LabFlag2, QStringLiteral("Документ записан"));
  // A saved receipt is left alone; an empty one is refused with the warning.
  prh->SaveClick();
  EXPECT_EQ(prhHeaders().size(), 2u);
  startNew();
  prh->Save();
  EXPECT_TRUE(told(QStringLiteral("Пустой документ не может быть сохранен.")));
  EXPECT_EQ(prhHeaders().size(), 2u);
}

TEST_F(PrhFile, NumberClashChoices) {
  // With 1, 2 and 5 stored, answer 21 gives 5 + 1 = 6, which ignores the gap, while 22 gives the
  // gap at 3. Storing 6 in the first pass does not change the first free number of the second.
  for (int n : {1, 2, 5}) writeReceipt(n, {rline(1013, 1, 10, 20)});
  struct Case {
    int answer;
    int32_t expected;
  };
  for (const Case& c : {Case{21, 6}, Case{22, 3}}) {
    SCOPED_TRACE(c.answer);
    startNew();
    // Replaces the number proposed for the new receipt by a stored one, which is what brings up
    // the question.
    prh->zp.setN(2);
    pick(1013, QStringLiteral("1"));
    prh->BazaSheetExit();
    saveAnswer = c.answer;
    prh->Save();
    EXPECT_EQ(prh->zp.n(), c.expected);
    EXPECT_EQ(prhHeaders().back().n(), c.expected);
    EXPECT_TRUE(told(QStringLiteral("Документ записан под номером ") + QString::number(c.expected)));
  }
  EXPECT_EQ(rewriteOffers, (std::vector<bool>{true, true}));
  // Cancelling stores nothing and keeps editing.
  const size_t count = prhHeaders().size();
  startNew();
  prh->zp.setN(1);
  pick(1013, QStringLiteral("1"));
  prh->BazaSheetExit();
  saveAnswer = 2;
  prh->Save();
  EXPECT_EQ(prhHeaders().size(), count);
  EXPECT_TRUE(prh->FEdit);
}

TEST_F(PrhFile, EveryNumberUsedStopsWith232) {
  writeReceipt(1, {rline(1013, 1, 10, 20)});  // the separator at line 0
  {
    TypedFile<Prihod_1> hz(fileTable().pz_a);
    // One stored header serves as the pattern for all the others, so they share its line range.
    // For this test just the numbers matter.
    hz.open();
    Prihod_1 z = hz.read(0);
    std::vector<Prihod_1> block(10000, z);
    // Numbers 2 to 500000 are written in blocks of 10000. The last block starts at 490002 and
    // holds 500001 - 490002 = 9999 headers, which makes 500000 together with receipt 1.
    for (int first = 2; first <= 500000; first += 10000) {
      const int n = std::min(10000, 500001 - first);
      for (int i = 0; i < n; ++i) block[static_cast<size_t>(i)].setN(first + i);
      hz.file().writeMany(hz.count(), n, block.data());
    }
    ASSERT_EQ(hz.count(), 500000);
    hz.close();
  }
  // Both ways of finding a number have to give up: the largest one is already 500000, and there is
  // no gap below it. The receipt stays unsaved and open for editing.
  for (int answer : {21, 22}) {
    SCOPED_TRACE(answer);
    boxes.rec.journal.clear();
    startNew();
    prh->zp.setN(7);
    pick(1013, QStringLiteral("1"));
    prh->BazaSheetExit();
    saveAnswer = answer;
    prh->Save();
    EXPECT_TRUE(told(QStringLiteral("Свободные номера для записи документа отсутствуют")));
    EXPECT_FALSE(prh->zp.f2());
    EXPECT_TRUE(prh->FEdit);
  }
  TypedFile<Prihod_1> hz(fileTable().pz_a);
  hz.open();
  EXPECT_EQ(hz.count(), 500000);  // nothing written
  hz.close();
}

TEST_F(PrhFile, PostedStoredReceiptOffersOnlyAnotherNumber) {
  writeReceipt(4, {rline(1013, 1, 10, 20)}, true);
  startNew();
  prh->zp.setN(4);
  pick(1013, QStringLiteral("1"));
  prh->BazaSheetExit();
  // The hook returns the answer without looking at its argument, so this checks that the editor
  // itself refuses to replace a posted receipt. The stored header must still be the only one.
  saveAnswer = 1;  // a rewrite answered anyway is not carried out
  prh->Save();
  ASSERT_EQ(rewriteOffers, std::vector<bool>{false});
  EXPECT_EQ(prhHeaders().size(), 1u);
  EXPECT_EQ(prhHeaders()[0].n(), 4);
}

TEST_F(PrhFile, RewriteKeepsTheOldVersionNegated) {
  writeReceipt(7, {rline(1013, 1, 10, 20), rline(1012, 2, 30, 55.5)});
  prh->Find(3, 7);
  ASSERT_EQ(prh->StGBody().Count(), 2);
  // With the flag off, Red reopens the loaded receipt for editing instead of starting another one.
  prh->FRedNew = false;
  prh->Red();
  ASSERT_TRUE(prh->FEdit);
  // Moves the lines back into the goods list, where the quantity of 1013 can be changed as a pick
  // before the body is built again.
  prh->BodySheetExit();
  pick(1013, QStringLiteral("4"));
  prh->BazaSheetExit();
  saveAnswer = 1;
  prh->Save();
  const auto hs = prhHeaders();
  ASSERT_EQ(hs.size(), 2u);
  // A rewrite appends the new version and turns the old number negative. Find(3, 7) therefore no
  // longer meets the old header, while its lines stay in the file.
  EXPECT_EQ(hs[0].n(), -7);
  EXPECT_EQ(hs[0].ep() - hs[0].bp(), 2);  // the old lines stay
  EXPECT_EQ(hs[1].n(), 7);
  prh->Find(3, 7);
  EXPECT_EQ(prh->zp.bp(), hs[1].bp());
}

TEST_F(PrhFile, PostingAddsStockAndANewBatchCancellingRestoresIt) {
  startNew();
  pick(1012, QStringLiteral("36"));
  prh->DefNac = 25;
  prh->RoundDigits = 0;
  prh->InBzGrid(7, itemOf(1012), QStringLiteral("100"));  // a new batch 100/125
  pick(1013, QStringLiteral("2"));
  prh->BazaSheetExit();
  ASSERT_EQ(prh->StGBody().Count(), 2);
  prh->SaveClick();
  ASSERT_TRUE(prh->zp.f2());
  // The record count before posting is the record number the new batch's stock must get, since it
  // is appended at the end. The card's uk is compared with it below.
  const qint64 kccBefore = [] {
    TypedFile<Kcc> k(fileTable().b_kcc);
    k.open();
    const qint64 c = k.count();
    k.close();
    return c;
  }();
  prh->WorkClick();  // "Сделать приход"
  ASSERT_TRUE(prh->zp.f1());
  EXPECT_EQ(prh->Texts.BitBtnWork, QStringLiteral("Отменить приход"));
  EXPECT_TRUE(prhHeaders().back().f1());
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  const auto cards = baza.readMany(0, baza.count());
  baza.close();
  ASSERT_EQ(cards.size(), 4u);  // head record, two goods, the new batch
  EXPECT_EQ(cards[3].z_c(), 100);
  EXPECT_EQ(cards[3].uk(), kccBefore);
  // Goods 1012 was priced at 100/125 and got a batch of its own with 36. Goods 1013 kept its
  // prices, so its 2 went into the existing batch.
  EXPECT_EQ(ReadKccOpen(0, cards[3].uk()).kol(), 36);
  EXPECT_EQ(ReadKccOpen(0, cards[2].uk()).kol(), 7);  // 5 + 2
  prh->WorkClick();  // "Отменить приход"
  EXPECT_FALSE(prh->zp.f1());
  // Cancelling takes the quantities back but does not delete the batch: its card and its stock
  // record remain, with a stock of 0.
  EXPECT_EQ(ReadKccOpen(0, cards[3].uk()).kol(), 0);
  EXPECT_EQ(ReadKccOpen(0, cards[2].uk()).kol(), 5);
  baza.open();
  EXPECT_EQ(baza.count(), 4);  // the batch stays
  baza.close();
}

TEST_F(PrhFile, PostedElsewhereIsRefusedWith23) {
  writeReceipt(3, {rline(1013, 2, 10, 20)});
  prh->Find(3, 3);
  // Another workstation posts it meanwhile.
  TypedFile<Prihod_1> hz(fileTable().pz_a);
  hz.open();
  // The flag changes in the file while the editor still shows the receipt as not posted. WorkClick
  // has to go by the stored header; going by its own copy would raise the stock from 5 to 7.
  Prihod_1 z = hz.read(0);
  z.setF1(true);
  hz.write(0, z);
  hz.close();
  prh->WorkClick();
  EXPECT_TRUE(told(QStringLiteral("Операция не возможна")));
  EXPECT_FALSE(prh->zp.f1());
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  const Baz water = baza.read(2);
  baza.close();
  EXPECT_EQ(ReadKccOpen(0, water.uk()).kol(), 5);  // stock changed nowhere
}

TEST_F(PrhFile, AutosaveRestoresIntoEditingNotAHeaderAlone) {
  startNew();
  pick(1013, QStringLiteral("2"));
  prh->BazaSheetExit();
  prh->AutoSave();
  // A second editor with the same form name stands for the program after a restart. It knows
  // nothing of the receipt except what AutoSave wrote.
  TPrh again(QStringLiteral("FormPrh"));
  again.CreateCore();
  again.TestAutoSave();
  EXPECT_TRUE(again.FEdit);
  ASSERT_EQ(again.StGBody().Count(), 1);
  EXPECT_EQ(again.BodyItem(0)->tl.kol(), 2);
  EXPECT_EQ(again.zp.n(), prh->zp.n());
  // A header with no lines is not restored.
  prh->DelTempFile();
  {
    TypedFile<Prihod_1> hz(prh->AutoSaveHeaderPath());
    hz.file().rewrite();
    // Leaves a copy that has a header but no lines, as if writing had stopped between the two.
    hz.append(prh->zp);
    hz.close();
  }
  TPrh third(QStringLiteral("FormPrh"));
  third.CreateCore();
  third.TestAutoSave();
  EXPECT_FALSE(third.FEdit);
  EXPECT_EQ(third.StGBody().Count(), 0);
}

TEST_F(PrhFile, BrowsingKeepsUnsavedLinesAndSkipsBadNumbers) {
  writeReceipt(1, {rline(1013, 1, 10, 20)});
  writeReceipt(2, {rline(1013, 2, 10, 20)});
  prh->Find(3, 1);
  // In Find, 3 looks up a number, 2 steps back, and 1 leads here from receipt 1 to receipt 2. When
  // there is no target, the receipt on screen stays.
  prh->Find(2, -1);  // previous of 1: nothing
  EXPECT_EQ(prh->zp.n(), 1);
  prh->Find(3, 9);  // not stored: the screen keeps receipt 1
  EXPECT_EQ(prh->zp.n(), 1);
  prh->Find(1, -1);
  EXPECT_EQ(prh->zp.n(), 2);
  startNew();
  pick(1013, QStringLiteral("1"));
  prh->BazaSheetExit();
  const int32_t n = prh->zp.n();
  // Loading another receipt would throw away the unsaved line, so the step is refused and the
  // number stays that of the new receipt.
  prh->Find(2, -1);  // unsaved with lines: refused
  EXPECT_EQ(prh->zp.n(), n);
}

TEST_F(PrhFile, PriceChecksWarnOrStop) {
  struct Case {
    double cz, cen;
    bool posted;
    QString report;
  };
  // A purchase price above the sale price is reported but does not stop the posting, whereas a
  // negative price of either kind does. The error box must appear in exactly the cases that are
  // not posted.
  const Case cases[] = {
      {120, 100, true, QStringLiteral("* Учетная цена меньше закупочной !")},
      {10, -1, false, QStringLiteral("* Учетная цена меньше нуля !")},
      {-2, 5, false, QStringLiteral("* Закупочная цена меньше нуля !")},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report.toStdString());
    boxes.rec.journal.clear();
    writeReceipt(++n, {rline(1013, 1, c.cz, c.cen)});
    prh->Find(3, n);
    prh->LastReport.clear();
    prh->WorkClick();
    EXPECT_EQ(prh->zp.f1(), c.posted);
    EXPECT_TRUE(prh->LastReport.contains(c.report));
    // The report opens with a heading that names the line, and the complaints about that line
    // follow it.
    EXPECT_EQ(prh->LastReport.value(0), QStringLiteral("------------  строка 1"));
    EXPECT_EQ(told(QStringLiteral("В приходной накладной ошибки.")), !c.posted);
  }
  // With the price control off nothing is reported.
  globals().FlagControl = false;
  // The same kind of line that was refused above, with a sale price of -1, is now posted and
  // leaves the report empty.
  writeReceipt(++n, {rline(1013, 1, 10, -1)});
  prh->Find(3, n);
  prh->LastReport.clear();
  prh->WorkClick();
  EXPECT_TRUE(prh->zp.f1());
  EXPECT_TRUE(prh->LastReport.isEmpty());
  globals().FlagControl = true;
}

TEST_F(PrhFile, ALineMatchingTwoBatchesBlocksThePosting) {
  // A second card with the very goods data of "Вода".
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  Baz twin = baza.read(2);
  // The copy gets a card of its own at the end of the file, so two batches now answer to the same
  // goods data.
  AppendGoodsCard(baza, kcc, twin);
  baza.close();
  kcc.close();
  const Baz water = [] {
    TypedFile<Baz> b(fileTable().baza);
    b.open();
    const Baz r = b.read(2);
    b.close();
    return r;
  }();
  // Prices, supplier and section are taken from the stored card, so that the line matches both
  // batches. There is no way to tell which one the 3 belong to, so nothing is posted and the stock
  // stays at 5.
  Prihod_2 t = rline(1013, 3, water.z_c(), water.p_c());
  t.setPst(water.ps());
  t.setSek(water.sek());
  writeReceipt(1, {t});
  prh->Find(3, 1);
  prh->WorkClick();
  EXPECT_FALSE(prh->zp.f1());
  EXPECT_TRUE(prh->LastReport.join('\n').contains(QStringLiteral("* Повторяющийся код товара !")));
  EXPECT_EQ(ReadKccOpen(0, water.uk()).kol(), 5);
}

TEST_F(PrhFile, CancellingAfterASaleIsRefusedUnderQuantityControl) {
  startNew();
  pick(1013, QStringLiteral("2"));
  prh->BazaSheetExit();
  prh->SaveClick();
  prh->WorkClick();
  ASSERT_TRUE(prh->zp.f1());
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  const Baz water = baza.read(2);
  baza.close();
  ASSERT_EQ(ReadKccOpen(0, water.uk()).kol(), 7);
  {  // six are sold meanwhile
    KccFile k = KccFile::live();
    k.open();
    // Writes the remaining stock directly: 7 - 6 = 1. Cancelling has to take 2 back, which is
    // refused while quantity control is on. With it off, the stock becomes 1 - 2 = -1.
    k.WriteKccKol(0, water.uk(), 1);
    k.close();
  }
  prh->WorkClick();
  EXPECT_TRUE(prh->zp.f1());
  EXPECT_TRUE(prh->LastReport.contains(QStringLiteral("* Недостаточне количество товара на учетном счете !")));
  EXPECT_EQ(ReadKccOpen(0, water.uk()).kol(), 1);
  // Without quantity control the stock may go below zero.
  globals().ControlKol = false;
  prh->WorkClick();
  EXPECT_FALSE(prh->zp.f1());
  EXPECT_EQ(ReadKccOpen(0, water.uk()).kol(), -1);
  globals().ControlKol = true;
}

TEST_F(PrhFile, UnsavedReceiptIsNeverPosted) {
  startNew();
  pick(1013, QStringLiteral("2"));
  prh->BazaSheetExit();
  // Calls the posting step itself on a receipt that was never saved. Without a stored document
  // there is nothing to mark as posted, so it must stop with a message.
  prh->Accept();
  EXPECT_TRUE(told(QStringLiteral("Приходная накладная не записана.")));
  EXPECT_FALSE(prh->zp.f1());
}

TEST_F(PrhFile, PaymentOfWhatIsStillOpen) {
  writeReceipt(4, {rline(1013, 10, 100, 120)}, true);
  auto pay = [](int32_t dnom, int32_t kodp, double sum, int32_t n) {
    TAccountRec r;
    r.setN(n);
    r.setDNom(dnom);
    r.setKodP(kodp);
    r.setSum(sum);
    return r;
  };
  {
    TypedFile<TAccountRec> f(fileTable().balans);
    // Of these four payments just the 600 belongs to the receipt. The receipt's sum is 10 * 100 =
    // 1000, so 400 are still open, which is what the dialog hook pays.
    f.rewrite();
    f.append(pay(4, 1002, 5000, 0));  // the first record never counts
    f.append(pay(4, 1002, 600, 1));
    f.append(pay(4, 1003, 300, 2));  // another supplier
    f.append(pay(5, 1002, 300, 3));  // another receipt
    f.close();
  }
  prh->Find(3, 4);
  TPrhPayRequest seen;
  prh->payDialog = [&seen](TPrhPayRequest& q) {
    seen = q;
    q.Sum = 400;
    q.note = QStringLiteral("остаток");
    return true;
  };
  prh->PlataPrh();
  EXPECT_EQ(seen.S, 1000);
  EXPECT_EQ(seen.P, 600);
  EXPECT_EQ(seen.codeB, 2);  // paid on a later day than the receipt's
  TypedFile<TAccountRec> f(fileTable().balans);
  f.open();
  ASSERT_EQ(f.count(), 5);
  // Records 0 to 3 were written above, so the new payment is record 4. Its number follows the last
  // one, 3 + 1 = 4.
  const TAccountRec r = f.read(4);
  f.close();
  EXPECT_EQ(r.Sum(), 400);
  EXPECT_EQ(r.DNom(), 4);
  EXPECT_EQ(r.DocKod(), 1);
  EXPECT_EQ(r.n(), 4);
  EXPECT_EQ(r.Coment().trimmed(), QStringLiteral("оплата приходной накладной остаток"));
  EXPECT_TRUE(told(QStringLiteral("Оплата накладной записана в кассу.")));
  // The request is emptied first, so a sum that is still 0 afterwards shows that the dialog was
  // not opened. The unposted receipt below is checked in the same way.
  seen = TPrhPayRequest();
  prh->PlataPrh();  // paid in full now
  EXPECT_EQ(seen.S, 0);
  EXPECT_TRUE(told(QStringLiteral("Оплата данной накладной была осуществлена раннее!")));
  // An unposted receipt is not paid.
  writeReceipt(6, {rline(1013, 1, 100, 120)});
  prh->Find(3, 6);
  prh->PlataPrh();
  EXPECT_EQ(seen.S, 0);
}

// The first payment of a data folder whose money file is empty or missing
// is one the money journal lists.
TEST_F(PrhFile, AFirstPaymentIntoAnEmptyOrMissingMoneyFileIsListedByTheJournal) {
  // Raised before use, so the two passes work on receipts 21 and 22 and the journal check can tell
  // them apart.
  int32_t n = 20;
  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing" : "empty");
    boxes.rec.journal.clear();
    if (missing)
      QFile::remove(fileTable().balans.path);
    else
      writeFile(fileTable().balans.path, {});
    writeReceipt(++n, {rline(1013, 10, 100, 120)}, true);
    prh->Find(3, n);
    prh->payDialog = [](TPrhPayRequest& q) {
      q.Sum = q.S - q.P;
      return true;
    };
    prh->PlataPrh();
    EXPECT_TRUE(told(QStringLiteral("Оплата накладной записана в кассу.")));
    // Paying again finds the payment, so nothing is paid twice.
    prh->PlataPrh();
    EXPECT_TRUE(told(QStringLiteral("Оплата данной накладной была осуществлена раннее!")));
    money::TMoneyJournal j;
    // The period is set before the list is loaded. One row is expected: the first record of the
    // money file never counts, so a payment that landed there would be missing both here and from
    // the second PlataPrh.
    j.SetDefaultPeriod(0);
    j.StGListSetData();
    ASSERT_EQ(j.StGList.size(), 1u);
    EXPECT_EQ(j.StGList[0].bl.DNom(), n);
    EXPECT_EQ(j.StGList[0].bl.n(), 1);
    EXPECT_EQ(j.StGList[0].bl.DocKod(), 1);
    EXPECT_DOUBLE_EQ(j.StGList[0].bl.Sum(), 1000);
  }
}

TEST_F(PrhFile, TextViewOfTheReceipt) {
  // These settings influence what is printed. They are fixed here because the checks below address
  // rows by their position and compare whole strings.
  globals().FlagTime = false;
  globals().FlagPrintMP = false;
  globals().VideoBox = false;
  globals().VideoDate = false;
  globals().UseRub = true;
  Prihod_2 a = rline(1013, 10, 100, 125);
  a.setName(QStringLiteral("Вода"));
  Prihod_2 b = rline(1012, 2.5, 40, 50);
  b.setName(QStringLiteral("Пиво светлое"));
  writeReceipt(3, {a, b});
  prh->Find(3, 3);
  struct Case {
    bool zc, uc;
    QString heading, total;
  };
  // The same receipt printed with purchase prices and then with sale prices: 10 * 100 + 2.5 * 40 =
  // 1100 and 10 * 125 + 2.5 * 50 = 1375. The total quantity is 12.5 in both.
  const Case cases[] = {
      {true, false, QStringLiteral("           Наименование              Количество    Зак.цена   Зак.сумма   "),
       QStringLiteral("Итого : ").rightJustified(35) + QStringLiteral("       12.50") +
           QStringLiteral("1100.00").rightJustified(24)},
      {false, true, QStringLiteral("           Наименование              Количество   Учет.цена  Учет.сумма  "),
       QStringLiteral("Итого : ").rightJustified(35) + QStringLiteral("       12.50") +
           QStringLiteral("1375.00").rightJustified(24)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading.toStdString());
    prh->PrintZC = c.zc;
    prh->PrintUC = c.uc;
    prh->Print();
    const QStringList& l = prh->PrintText;
    ASSERT_GT(l.size(), 12);
    EXPECT_EQ(l[1], QStringLiteral(" Приходная накладная N 3  Дата 01.03.24"));
    EXPECT_EQ(l[3], QStringLiteral("   Сдал Поставщик /1002/"));
    EXPECT_EQ(l[4], QString(71, QLatin1Char('-')));
    EXPECT_EQ(l[5], c.heading);
    EXPECT_EQ(l[7], QStringLiteral("Вода") + QStringLiteral("          10") +
                        (c.zc ? QStringLiteral("      100.00     1000.00") : QStringLiteral("      125.00     1250.00")));
    EXPECT_EQ(l[10], c.total);
  }
  // The file: Windows-1251 with CR LF.
  QFile f(prh->PrintFilePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Read as raw bytes, so that neither the line ends nor the code page is converted before the
  // comparison.
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.contains("\r\n"));
  EXPECT_TRUE(bytes.contains(cp::toCp1251(QStringLiteral("Приходная накладная"))));
}

TEST_F(PrhFile, ViewBySizesCountsSizesOutsideTheList) {
  globals().FlagTime = false;
  Prihod_2 a = rline(1013, 2, 10, 20);
  a.setSize_code(3);
  Prihod_2 b = rline(1013, 5, 10, 20);
  // Both lines print as one row. Its total is 2 + 5 = 7 and its sum 7 * 10 = 70, but the size cell
  // shows just the 2 of size 3, because 250 has no column.
  b.setSize_code(250);  // outside 1..200
  writeReceipt(1, {a, b});
  prh->Find(3, 1);
  prh->PrintZC = true;
  prh->PrintSize = true;
  prh->PrintS();
  const QStringList& l = prh->PrintText;
  ASSERT_GT(l.size(), 10);
  EXPECT_TRUE(l[7].startsWith(QStringLiteral("Товар") + QStringLiteral("           7")));
  EXPECT_TRUE(l[7].endsWith(QStringLiteral("|    2")));
  EXPECT_TRUE(l[9].endsWith(QStringLiteral("70.00")));
}

TEST_F(PrhFile, PurchaseHistoryNewestFirstAndWithoutRight31) {
  // Unlike writeReceipt, this helper sets the day, and the list must be ordered by it. Receipt 4
  // is left out as not posted and receipt 5 for its quantity of 0, so three rows remain.
  auto receiptOn = [](int32_t n, int day, bool posted, double kol, double cz) {
    Prihod_1 z;
    z.setN(n);
    z.setK_p(1002);
    z.setD(static_cast<uint8_t>(day));
    z.setM(3);
    z.setG(24);
    z.setF1(posted);
    z.setF2(true);
    std::vector<Prihod_2> rows{rline(1013, kol, cz, cz * 2)};
    TypedFile<Prihod_1> hz(fileTable().pz_a);
    TypedFile<Prihod_2> tl(fileTable().pt_a);
    if (!hz.tryOpen()) hz.rewrite();
    if (!tl.tryOpen()) tl.rewrite();
    AppendDocument(hz, tl, z, rows);
    hz.close();
    tl.close();
  };
  receiptOn(1, 1, true, 1, 10);
  receiptOn(2, 5, true, 2, 11);
  receiptOn(3, 5, true, 3, 12);
  receiptOn(4, 7, false, 4, 13);  // not posted
  receiptOn(5, 9, true, 0, 14);   // nothing received
  const auto rows = PurchaseHistory(1013);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].DocNom, 3);  // of equal dates the later read above
  EXPECT_EQ(rows[1].DocNom, 2);
  EXPECT_EQ(rows[2].DocNom, 1);
  EXPECT_EQ(HistoryCell(rows[0], 0, false), QStringLiteral("05.03.2024"));
  EXPECT_EQ(HistoryCell(rows[0], 5, false), QStringLiteral("Поставщик"));
  EXPECT_NE(HistoryCell(rows[0], 2, false), QStringLiteral("- "));
  // The read lock went with the reader.
  { FlatStoreLocker w(FlatLockWrite); }
  // Without the right the rows are still listed, but columns 2 and 3 show a dash. The flag is
  // reset straight after the read, before an assertion could leave the test early.
  globals().FlagVideoS = true;  // rights in force, none granted
  const auto hidden = PurchaseHistory(1013);
  globals().FlagVideoS = false;
  ASSERT_EQ(hidden.size(), 3u);
  EXPECT_EQ(HistoryCell(hidden[0], 2, false), QStringLiteral("- "));
  EXPECT_EQ(HistoryCell(hidden[0], 3, false), QStringLiteral("- "));
}

TEST_F(PrhFile, HistoryColumnKeepsTheFiveNewest) {
  TBzElem e;
  // Seven purchases from 3 to 9 March, each with a quantity from 1 to 7 that grows with the date.
  // The five newest are 7, 6, 5, 4 and 3, so index 4 holds 3.
  for (int day = 1; day <= 7; ++day) InsertPurchase(e, EncodeDateSafe(day + 2, 3, 24), day, 2.0 * day, day);
  EXPECT_EQ(e.More().InfoKol[0], 7);
  EXPECT_EQ(e.More().InfoKol[4], 3);
  InsertPurchase(e, EncodeDateSafe(1, 3, 24), 99, 1, 1);  // older than all five
  EXPECT_EQ(e.More().InfoKol[4], 3);
  // Nothing picked: two zero totals.
  startNew();
  prh->InfRefresh();
  EXPECT_EQ(prh->Texts.LabSum, QStringLiteral("0.00 / 0.00"));
}

namespace {
// A failed assertion leaves this helper only, and the calling test goes on. The file is closed
// when f goes out of scope, so the content is on disk before the editor reads it.
void writeBytes(const QString& path, const QByteArray& b) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(b);
}
}  // namespace

TEST_F(PrhFile, ReceiptTextFileLines) {
  startNew();
  const QString path = folder.base() + QStringLiteral("/in.txt");
  // The three heading lines yield no receipt lines. The file used for the error case further down
  // starts with goods at once.
  writeBytes(path, cp::toCp1251(QStringLiteral("ШАПКА\r\nголова 1\r\nголова 2\r\n"
                                               "1234;Молоко;2;50.5;60;1;1;0;20;0;3;;шт;\r\n"
                                               "55;Сыр;1;10;12;1;1;0;20;0;3;;кг\r\n")));
  prh->LoadFromF(path);
  ASSERT_EQ(prh->StGBody().Count(), 2);
  const Prihod_2* milk = nullptr;
  const Prihod_2* cheese = nullptr;
  // The order in the body is not assumed: the lines are told apart by name5, which holds the first
  // field of the file line.
  for (int i = 0; i < 2; ++i) {
    const Prihod_2& t = prh->BodyItem(i)->tl;
    (t.name5() == QStringLiteral("1234") ? milk : cheese) = &t;
  }
  ASSERT_TRUE(milk && cheese);
  // Names are filled with underscores to 120 characters: 6 letters and 114 underscores.
  EXPECT_EQ(milk->name(), QStringLiteral("Молоко") + QString(114, QLatin1Char('_')));
  EXPECT_EQ(milk->kol(), 2);
  EXPECT_EQ(milk->cz(), 50.5);
  EXPECT_EQ(milk->cen(), 60);
  EXPECT_EQ(milk->sek(), 1);
  EXPECT_EQ(milk->dt_r(), 0);
  EXPECT_EQ(milk->pnds(), 20);
  EXPECT_EQ(milk->s(), 3);
  EXPECT_EQ(milk->name7(), QStringLiteral("шт"));
  EXPECT_EQ(milk->pst(), 1002);
  EXPECT_GE(milk->nn(), 1);       // a new goods number: no goods item carries 1234
  EXPECT_EQ(cheese->name7(), QString());  // its last field is not closed
  EXPECT_NE(milk->nn(), cheese->nn());
  // A bad number ends the load with an error.
  writeBytes(path, cp::toCp1251(QStringLiteral("1;Хлеб;много;1;1;1;1;0;0;0;1;;шт;\r\n")));
  // The bad quantity ends the load with an exception. The write lock taken next would not be
  // granted if the load still held its own.
  EXPECT_THROW(prh->LoadFromF(path), std::exception);
  { FlatStoreLocker w(FlatLockWrite); }  // the lock was released
}

TEST_F(PrhFile, BarcodeFileMergesPurgesAndStopsAtABadLine) {
  // Goods "Вода" carries barcode 4600000000017.
  {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    Baz w = baza.read(2);
    w.setName6(QStringLiteral("4600000000017"));
    w.setName2(QStringLiteral("Описание воды"));
    baza.write(2, w);
    baza.close();
  }
  startNew();
  const QString path = folder.base() + QStringLiteral("/codes.txt");
  // This format is read as code page 866, not 1251. Two lines with the same barcode and prices add
  // up to 2 + 3 = 5, while the one at sale price 13 stays separate. The empty line is skipped, and
  // the bad quantity stops the load before 888 but keeps what was read until then.
  writeBytes(path, cp::toCp866(QStringLiteral("4600000000017;Вода;2;10;12;1;;;;;\r\n"
                                              "4600000000017;Вода;3;10;12;1;;;;;\r\n"
                                              "4600000000017;Вода;1;10;13;1;;;;;\r\n"
                                              "999;Новый;0;1;1;1;;;;;\r\n"
                                              "\r\n"
                                              "777;Плохой;много;1;1;1;;;;;\r\n"
                                              "888;После;1;1;1;1;;;;;\r\n")));
  prh->LoadFromFileOnName6(path);
  EXPECT_TRUE(told(QStringLiteral("777;Плохой;много")));
  ASSERT_EQ(prh->StGBody().Count(), 2);  // 5 at 12, 1 at 13; zero and the later lines are gone
  double at12 = 0, at13 = 0;
  for (int i = 0; i < 2; ++i) {
    const Prihod_2& t = prh->BodyItem(i)->tl;
    // The barcode led to the stored goods item, so number and description come from its card,
    // though the file has neither.
    EXPECT_EQ(t.nn(), 1013);
    EXPECT_EQ(t.name2().trimmed(), QStringLiteral("Описание воды"));
    (t.cen() == 12 ? at12 : at13) = t.kol();
  }
  EXPECT_EQ(at12, 5);
  EXPECT_EQ(at13, 1);
}

TEST_F(PrhFile, FilterOfTheReceiptEditorInFilterIni) {
  prh->FRec.MinKol = 2.5;
  prh->FRec.FUse = true;
  prh->SaveFilter();
  // An editor with another form name reads the same section, so the filter is shared by the
  // receipt editors.
  TPrh other(QStringLiteral("FormPrh_1"));
  other.LoadFilter();
  EXPECT_TRUE(other.FRec.FUse);
  EXPECT_EQ(other.FRec.MinKol, 2.5);
  // The quantity is kept as a whole number of thousandths: 2.5 * 1000 = 2500.
  EXPECT_EQ(fileTable().iniFilter.ini->readInteger(QStringLiteral("PRH"), QStringLiteral("MinKol"), 0), 2500);
}

TEST_F(PrhFile, ReportDatasetValues) {
  // Shown as 1013, without the fraction.
  Prihod_2 a = rline(1013.7, 3, 80, 100);
  a.setCzg(120);
  a.setPnds(20);
  a.setName(QStringLiteral("Вода") + QString(20, QLatin1Char('_')));
  a.setName7(QStringLiteral(" шт "));
  Prihod_2 zero = rline(1012, 0, 10, 10);
  writeReceipt(8, {a, zero});
  prh->Find(3, 8);
  ASSERT_EQ(prh->StGBody().Count(), 2);
  // Finds which body item carries the quantity of 3; the other index is 1 - ia. The table below
  // then works for either order of the lines.
  int ia = prh->BodyItem(0)->tl.kol() == 3 ? 0 : 1;
  struct Case {
    int rec;  // -1: the header
    const char* name;
    QVariant value;
  };
  // The figures come from 3 units: 3 * 80 = 240 at purchase price and 3 * 120 = 360 at czg. Tax of
  // 20 percent inside 360 is 360 * 20 / 120 = 60, and 120 without tax is 100. The line of zero
  // quantity prints a dash padded to the same width.
  const Case cases[] = {
      {-1, "n", QStringLiteral("8")},
      {-1, "doc_dat", QStringLiteral("01.03.24")},
      {-1, "it_str", QStringLiteral("2")},
      {-1, "it_sum_cz", FmtNumNZero(10, 2, QStringLiteral("- "), 240)},
      {-1, "control_sf", 0},
      {-1, "kl_name", QStringLiteral("Поставщик")},
      {-1, "kl_dop_name", QStringLiteral("Поставщик")},
      {-1, "it_sale", QString()},
      {ia, "n", QString::number(ia + 1)},
      {ia, "nn", QStringLiteral("1013")},
      {ia, "name", QStringLiteral("Вода")},
      {ia, "mera", QStringLiteral("шт")},
      {ia, "sum", FmtNumNZero(10, 2, QStringLiteral("- "), 360)},
      {ia, "sum_nds", FmtNumNZero(10, 2, QStringLiteral("- "), 60)},
      {ia, "cen_not_nds", FmtNumNZero(10, 2, QStringLiteral("- "), 100)},
      {1 - ia, "cen_not_nds", QStringLiteral("- ").rightJustified(10)},
      {1 - ia, "kol", QStringLiteral("- ").rightJustified(10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.rec));
    QVariant v;
    const bool got = c.rec < 0 ? FRDataSetZGetValue(*prh, QString::fromLatin1(c.name), v)
                               : FRDataSetTGetValue(*prh, c.rec, QString::fromLatin1(c.name), v);
    EXPECT_TRUE(got);
    EXPECT_EQ(v, c.value);
  }
  // Fields not given here are left alone.
  QVariant keep(QStringLiteral("x"));
  // A field that is not handled returns false and must not touch the value handed in.
  EXPECT_FALSE(FRDataSetZGetValue(*prh, QStringLiteral("car_name"), keep));
  EXPECT_FALSE(FRDataSetTGetValue(*prh, 0, QStringLiteral("box1"), keep));
  EXPECT_EQ(keep, QVariant(QStringLiteral("x")));
}

TEST_F(PrhFile, HeaderFieldsReachTheLines) {
  Globals& g = globals();
  g.DivDate = true;
  g.UseRub = true;
  // A bit mask by section number: bit 2 exempts section 2.
  g.SetSekNCK[0] = 1 << 2;  // section 2 without date control
  startNew();
  // One ordinary line, one in the exempt section and one without a quantity. A new document date
  // must reach the first of them alone.
  for (auto [kol, sek] : {std::pair{3.0, 1}, std::pair{2.0, 2}, std::pair{0.0, 1}}) {
    Prihod_2 t = rline(1013, kol, 180, 200);
    t.setSek(static_cast<uint8_t>(sek));
    t.setDt_pr(1);
    prh->StGBody().AtInsert(prh->StGBody().Count(), std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  prh->SetDocDate(QStringLiteral("05.03.24"));
  EXPECT_EQ(prh->zp.d(), 5);
  EXPECT_EQ(prh->BodyItem(0)->tl.dt_pr(), 440305);
  EXPECT_EQ(prh->BodyItem(1)->tl.dt_pr(), 1);  // its section is exempt
  EXPECT_EQ(prh->BodyItem(2)->tl.dt_pr(), 1);  // no quantity
  // With this switch on, changing the document date leaves the dates of the lines alone, even on
  // the line that followed it before.
  prh->DivDat = true;
  prh->BodyItem(0)->tl.setDt_pr(1);
  prh->SetDocDate(QStringLiteral("06.03.24"));
  EXPECT_EQ(prh->BodyItem(0)->tl.dt_pr(), 1);
  EXPECT_TRUE(prh->SetKurs(QStringLiteral("90")));
  // The purchase price in the other currency: 180 / 90 = 2. A text that is no number is refused
  // and leaves the rate at 90.
  EXPECT_EQ(prh->BodyItem(0)->tl.snac(1), 2);
  EXPECT_FALSE(prh->SetKurs(QStringLiteral("abc")));
  EXPECT_EQ(prh->zp.kurs(), 90);
  prh->SetDefNac(QStringLiteral("abc"));
  EXPECT_EQ(prh->DefNac, 0);
  prh->SetOrg(103);
  EXPECT_EQ(prh->zp.org_code(), 2);
  EXPECT_EQ(prh->BodyItem(0)->tl.org_code(), 2);
  EXPECT_EQ(prh->BodyItem(2)->tl.org_code(), 0);
  prh->MenuBuhSale(-10);
  // Ten percent off the purchase price: 180 * 0.9 = 162.
  EXPECT_EQ(prh->BodyItem(0)->tl.cbut(), 162);
  g.SetSekNCK[0] = 0;
}

TEST_F(PrhFile, ReasonsAskedForAnOldDatedPosting) {
  globals().UseInsp = true;
  writeReceipt(2, {rline(1013, 1, 10, 20)});  // dated 01.03, today is 15.03
  prh->Find(3, 2);
  std::vector<int> asked;
  bool answer = false;
  // Records the kind of operation asked about, 1 for posting and 2 for cancelling, and returns
  // whatever answer currently holds. A refused reason must stop the operation, so posting is asked
  // about twice.
  prh->askReason = [&](int work) {
    asked.push_back(work);
    return answer;
  };
  prh->WorkClick();
  EXPECT_FALSE(prh->zp.f1());  // no reason: refused
  answer = true;
  prh->WorkClick();
  EXPECT_TRUE(prh->zp.f1());
  prh->WorkClick();
  EXPECT_FALSE(prh->zp.f1());
  EXPECT_EQ(asked, (std::vector<int>{1, 1, 2}));
  globals().UseInsp = false;
}

TEST_F(PrhFile, SumsBoxOfTheLinesOrOfThePicks) {
  Prihod_2 t = rline(1013, 2, 10, 20);
  t.setOpt2(15);
  writeReceipt(4, {t});
  prh->Find(3, 4);
  auto line = [](const char* label, double v) { return QString::fromUtf8(label) + FmtNumN(9, 2, v); };
  // Two units: 2 * 15 = 30 and 2 * 10 = 20, so the markup is 10, or 50 percent of the purchase
  // sum.
  EXPECT_EQ(prh->InfoBoxLines(), (QStringList{line("Учет.2 сумма     ", 30), line("Закупочная сумма ", 20),
                                              line("Наценка          ", 10), line("Процент наценки  ", 50)}));
  // While a receipt is written on the goods list page: the picks.
  startNew();
  pick(1013, QStringLiteral("3"));
  // While a receipt is being written, this page flag switches the box from the body lines to the
  // picked goods. Three units at 10 cost 30, and with no second price the markup becomes -30, or
  // -100 percent.
  prh->OnBazaPage = true;
  EXPECT_EQ(prh->InfoBoxLines(), (QStringList{line("Учет.2 сумма     ", 0), line("Закупочная сумма ", 30),
                                              line("Наценка          ", -30), line("Процент наценки  ", -100)}));
  prh->OnBazaPage = false;
}

TEST_F(PrhFile, MessageToTheRepresentativesNamesEachGroupOnce) {
  namedLists().GrupNames[2].setName(QStringLiteral("Молоко"));
  namedLists().GrupNames[4].setName(QStringLiteral("Хлеб"));
  std::vector<Prihod_2> rows;
  // Group codes start at 1 and the name table at 0, so 3 and 5 find the names set at index 2 and
  // 4. The second 3 adds nothing, and 0 means no group.
  for (int s : {3, 5, 3, 0}) {
    Prihod_2 t = rline(1013 + s, 1, 10, 20);
    t.setS(static_cast<uint8_t>(s));
    rows.push_back(t);
  }
  writeReceipt(6, rows);
  prh->Find(3, 6);
  EXPECT_EQ(prh->MesTPText(), QStringLiteral("(Склад) Молоко;Хлеб;"));
}

TEST_F(PrhFile, DoubleClickEditsTheGoodsDataOfALineInVarnet) {
  Prihod_2 t = rline(1013, 4, 10, 20);
  t.setName(QStringLiteral("Вода"));
  writeReceipt(7, {t});
  prh->Find(3, 7);
  prh->Red();
  int shown = 0;
  prh->showCard = [&](const TBzElem& item, TRecPos& card) {
    ++shown;
    EXPECT_EQ(item.b.model(), 1013);
    card.name = QStringLiteral("Вода газированная");
    card.name2 = QStringLiteral("4600000000001");
    card.mip = 6;
    card.pnds = 10;
    // Quantity and prices on the card are not taken over: the line keeps 4 units at 10. During
    // editing the card changes just the descriptive data of the line.
    card.KolSel = 99;  // the card's quantity is not the line's
    card.z_c = 1;
    return true;
  };
  prh->StGBodyDblClick(0);
  EXPECT_EQ(shown, 0);  // only the Varnet configuration
  globals().ConfigCode = QStringLiteral("Varnet");
  prh->StGBodyDblClick(0);
  globals().ConfigCode.clear();
  EXPECT_EQ(shown, 1);
  const Prihod_2& l = prh->BodyItem(0)->tl;
  EXPECT_EQ(l.name(), QStringLiteral("Вода газированная") + QString(103, QLatin1Char('_')));
  EXPECT_EQ(l.name2(), QStringLiteral("4600000000001"));
  EXPECT_EQ(l.kmp(), 6);
  EXPECT_EQ(l.pnds(), 10);
  EXPECT_EQ(l.kol(), 4);
  EXPECT_EQ(l.cz(), 10);
  EXPECT_EQ(l.nn(), 1013);
}

TEST_F(PrhFile, QuickSearchFindsByAnyPartAndGoesToTheGoods) {
  startNew();
  ASSERT_EQ(prh->StGBaza().Count(), 2);
  const int beer = itemOf(1012), water = itemOf(1013);
  prh->BazaItem(water)->b.setName6(QStringLiteral("4601234567890"));
  struct Case {
    const char* text;
    std::vector<int> found;
  };
  // At least three characters are needed: "во" finds nothing although it occurs in both names.
  // Case does not matter, the text may stand in the middle of a name, and barcodes are searched as
  // well.
  const Case cases[] = {{"во", {}}, {"вод", {water}}, {"ВОД", {water}}, {"свет", {beer}},
                        {"4601", {water}}, {"о", {}}, {"нет такого", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<int> got;
    for (const TFastFindEntry& e : FastFindEntries(prh->StGBaza(), QString::fromUtf8(c.text), kFastFindGoTo))
      got.push_back(e.index);
    EXPECT_EQ(got, c.found);
  }
  const auto e = FastFindEntries(prh->StGBaza(), QStringLiteral("вод"), kFastFindGoTo);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].text, QStringLiteral("Вода   штрих-код - 4601234567890"));
  // Two batches of the goods come in the order of their texts.
  prh->InBzGrid(6, water, QStringLiteral("1"));
  prh->InBzGrid(7, water, QStringLiteral("7"));  // a new row at purchase price 7
  ASSERT_EQ(prh->StGBaza().Count(), 3);
  // The price edit left the old row in the list, so the same goods are now found twice, once per
  // batch.
  EXPECT_EQ(FastFindEntries(prh->StGBaza(), QStringLiteral("вод"), kFastFindGoTo).size(), 2u);
}

// ---- The window ----

class FormPrhWindow : public PrhFile {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  // Guarded pointers: an entry becomes null when its window is deleted elsewhere, as the autosave
  // test does, and TearDown then skips it.
  std::vector<QPointer<QObject>> shown;
  void SetUp() override {
    PrhFile::SetUp();
    registerDocsWindows(reg);
  }
  void TearDown() override {
    // The windows go before the base TearDown, since their editors work on the store the fixture
    // set up.
    for (auto& w : shown)
      if (w) delete w.data();
    PrhFile::TearDown();
  }
};

TEST_F(FormPrhWindow, MenuItemOpensTheWindowAndAReceiptIsWrittenAndSaved) {
  writeReceipt(1, {rline(1013, 1, 10, 20)});
  shell::MenuHooks hooks;
  hooks.right = [](int) { return true; };
  hooks.show = [this](QObject* w, bool) {
    shown.push_back(w);
    static_cast<QWidget*>(w)->show();
  };
  shell::TMainMenu menu(&mainWin, reg, std::move(hooks));
  auto* a = new QAction(QStringLiteral("Приходные накладные"), &mainWin);
  a->setObjectName(QStringLiteral("MenuPrh"));
  // The menu finds its action by this key, so it has to equal the name passed to Click below.
  menu.Actions()[a->objectName()] = a;
  menu.Click(QStringLiteral("MenuPrh"), a);
  ASSERT_FALSE(shown.empty());
  auto* w = dynamic_cast<TFormPrh*>(shown.back().data());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Приходные накладные"));
  EXPECT_EQ(w->PCDoc->tabText(0), QStringLiteral("Реквизиты док-та"));
  QTest::keyClick(w, Qt::Key_F1);
  ASSERT_TRUE(w->Prh().FEdit);
  EXPECT_EQ(w->EditNum->text(), QStringLiteral("2"));
  EXPECT_EQ(w->LabSd->text(), QStringLiteral("Поставщик"));
  EXPECT_EQ(w->LabFlag2->text(), QStringLiteral("Документ не записан"));
  // Changing pages runs the same exit steps the other tests call by hand. Leaving the header loads
  // the goods, and leaving the goods list builds the body.
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  ASSERT_EQ(w->StGBaza->Count(), 2);
  w->CBoxMP->setChecked(true);
  int beer = -1;
  for (int i = 0; i < w->Prh().StGBaza().Count(); ++i)
    if (w->Prh().BazaItem(i)->b.model() == 1012) beer = i;
  ASSERT_GE(beer, 0);
  // Packs are switched on in the window, so 3 means 3 * 12 = 36 units.
  w->Prh().InBzGrid(6, beer, QStringLiteral("3"));
  w->PCDoc->setCurrentWidget(w->BodySheet);
  ASSERT_EQ(w->StGBody->Count(), 1);
  EXPECT_EQ(w->StGBody->As<TNkElem>(0)->tl.kol(), 36);
  w->BitBtnSaveClick();
  EXPECT_EQ(w->LabFlag2->text(), QStringLiteral("Документ записан"));
  EXPECT_EQ(w->BitBtnWork->text(), QStringLiteral("Сделать приход"));
  EXPECT_EQ(prhHeaders().size(), 2u);
  EXPECT_FALSE(w->Prh().FEdit);
  // The text print page shows the receipt.
  w->PCDoc->setCurrentWidget(w->PrintSheet);
  EXPECT_TRUE(w->MemoDoc->toPlainText().contains(QStringLiteral("Приходная накладная N 2")));
}

using test::overlapsOn;

// Every header widget of the receipt gets a cell of its own, with every
// optional field shown, at the default size and resized.
TEST_F(FormPrhWindow, HeaderWidgetsNeverOverlap) {
  ScopedGlobals keep;
  for (bool all : {false, true}) {
    globals().UseOptCen = all;
    globals().FlagUseVal = all;
    TFormPrh w(&mainWin);
    w.show();
    w.PCDoc->setCurrentWidget(w.ZagSheet);
    // The first, invalid size stands for the window's own default; the loop resizes just for the
    // valid ones.
    for (QSize size : {QSize(), QSize(1400, 900), QSize(300, 200)}) {
      if (size.isValid()) w.resize(size);
      QCoreApplication::processEvents();
      // Layouts are recomputed lazily. Processing events and activating the layout makes the
      // geometry current before it is measured.
      w.ZagSheet->layout()->activate();
      EXPECT_EQ(overlapsOn(w.ZagSheet), QStringList()) << all << " " << w.width() << "x" << w.height();
      EXPECT_TRUE(w.ZagSheet->rect().contains(w.BitBtnSelect->geometry())) << all;
    }
  }
}

TEST_F(FormPrhWindow, MessageButtonOnlyForVarnet) {
  for (const QString& code : {QString(), QStringLiteral("Varnet")}) {
    globals().ConfigCode = code;
    TFormPrh w(&mainWin);
    // isHidden is used because this window is never shown: isVisible would be false for the button
    // in both configurations.
    EXPECT_EQ(!w.SButMes->isHidden(), code == QStringLiteral("Varnet"));
  }
  globals().ConfigCode.clear();
}

TEST_F(FormPrhWindow, QuickSearchWindowMovesTheGoodsListToTheGoods) {
  TFormPrh w(&mainWin);
  QTest::keyClick(&w, Qt::Key_F1);
  w.PCDoc->setCurrentWidget(w.BazaSheet);
  ASSERT_EQ(w.StGBaza->Count(), 2);
  int water = -1;
  for (int i = 0; i < w.StGBaza->Count(); ++i)
    if (w.StGBaza->As<TBzElem>(i)->b.model() == 1013) water = i;
  ASSERT_GE(water, 0);
  // Puts the cursor on the other of the two rows, so that ending on the wanted one proves the
  // search window moved it.
  w.StGBaza->GoToInd(1 - water);
  TFormFastFind f(&w);
  f.StGBaza = w.StGBaza;
  f.StGBody = w.StGBody;
  f.SelIndex = kFastFindGoTo;
  f.show();
  EXPECT_EQ(f.BSelect->text(), QStringLiteral("Перейти"));
  EXPECT_TRUE(f.EdCount->isHidden());
  f.EdName->setText(QStringLiteral("вод"));
  ASSERT_EQ(f.LBResult->count(), 1);
  // Too short a text keeps the previous results on display, so the button below still has its one
  // entry to go to.
  f.EdName->setText(QStringLiteral("во"));  // too short: the list stays
  EXPECT_EQ(f.LBResult->count(), 1);
  f.BSelect->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(w.StGBaza->SelInd(), water);
}

TEST_F(FormPrhWindow, AutosavedReceiptComesBackIntoEditing) {
  globals().AutoSave = true;
  // The interval is not waited for: the test checks that the timer runs and then calls its handler
  // itself.
  globals().IntAutoSave = 60;
  auto* w = dynamic_cast<TFormPrh*>(reg.create({QStringLiteral("TFormPrh"), 10, QString(), &mainWin, {}}));
  ASSERT_NE(w, nullptr);
  shown.push_back(w);
  w->show();
  QTest::keyClick(w, Qt::Key_F1);
  ASSERT_TRUE(w->TimerAS.isActive());
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  int water = -1;
  for (int i = 0; i < w->Prh().StGBaza().Count(); ++i)
    if (w->Prh().BazaItem(i)->b.model() == 1013) water = i;
  ASSERT_GE(water, 0);
  w->Prh().InBzGrid(6, water, QStringLiteral("4"));
  w->PCDoc->setCurrentWidget(w->BodySheet);
  w->Prh().TimerASTimer();  // the autosave tick
  const QString name = w->objectName();
  delete w;  // the program is killed: the copy stays
  // Created with the same arguments, the window gets the same object name as the deleted one. The
  // copy was written under that name, so the receipt can be found again.
  auto* again = dynamic_cast<TFormPrh*>(reg.create({QStringLiteral("TFormPrh"), 10, QString(), &mainWin, {}}));
  ASSERT_NE(again, nullptr);
  shown.push_back(again);
  EXPECT_EQ(again->objectName(), name);
  again->show();
  EXPECT_TRUE(again->Prh().FEdit);
  ASSERT_EQ(again->StGBody->Count(), 1);
  EXPECT_EQ(again->StGBody->As<TNkElem>(0)->tl.kol(), 4);
}

// ---- Two workstations on one data folder ----
// The other workstation is this test program again, run with a disabled case
// of DISABLED_PrhStation and the data folder in the environment; it waits
// for the store lock by asking on its standard input.

namespace {

using lmw::test::StdinWait;
using lmw::test::waitForOutput;

// Flushed at once, since the output goes to a pipe and is buffered there. The first process waits
// for these words and would time out on text held back.
void say(const QString& s) {
  std::printf("%s\n", s.toUtf8().constData());
  std::fflush(stdout);
}

// The stock of goods `code` on account 0 over all its batches.
double prhStockOf(double code) {
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  const std::vector<Baz> cards = baza.readMany(0, baza.count());
  baza.close();
  double kol = 0;
  // Starts at 1 to skip the head record. Adding up all batches lets a test notice a posting that
  // went to a new batch as well as one made twice.
  for (size_t i = 1; i < cards.size(); ++i)
    if (cards[i].model() == code) kol += ReadKccOpen(0, cards[i].uk()).kol();
  return kol;
}

}  // namespace

class PrhTwoStations : public PrhFile {
 protected:
  // A real lock on the files, used by both processes. The fixture installs it as the backend and
  // must take it out again before this member is destroyed.
  FlatStoreFileLock lock;
  void SetUp() override {
    PrhFile::SetUp();
    globals().FlagNetWork = true;
    setFlatStoreLockBackend(&lock);
  }
  void TearDown() override {
    setFlatStoreLockBackend(nullptr);
    PrhFile::TearDown();
  }
  void startOther(QProcess& p, const char* test) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets the data folder through its environment. It runs the same program with a
    // filter for a single case that ordinary runs skip as disabled.
    env.insert(QStringLiteral("LMW_PRH_FOLDER"), globals().DirBase);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"),
             QStringLiteral("--gtest_filter=DISABLED_PrhStation.") + QString::fromLatin1(test)});
  }
};

TEST_F(PrhTwoStations, PostedElsewhereGives23AndSavingAtOnceGivesTwoNumbers) {
  writeReceipt(1, {rline(1013, 2, 10, 20)});
  prh->Find(3, 1);
  ASSERT_EQ(prh->zp.n(), 1);
  ASSERT_FALSE(prh->zp.f1());
  const double before = prhStockOf(1013);
  // The other workstation posts the receipt this one shows.
  QProcess b;
  QByteArray seen;
  startOther(b, "PostsReceiptOne");
  ASSERT_TRUE(waitForOutput(b, seen, "posted 1")) << seen.toStdString();
  ASSERT_TRUE(b.waitForFinished(30000));
  EXPECT_EQ(b.exitCode(), 0) << seen.toStdString();
  // The child's posting adds the receipt's 2 units. This editor still shows the receipt as not
  // posted, and its own attempt must be refused, or the stock would rise by 4.
  EXPECT_EQ(prhStockOf(1013), before + 2);
  prh->WorkClick();
  EXPECT_TRUE(told(QStringLiteral("Операция не возможна")));
  EXPECT_FALSE(prh->zp.f1());
  EXPECT_EQ(prhStockOf(1013), before + 2);  // posted once

  // Both start receipt 2; this one saves while the other waits for the lock.
  QProcess c;
  QByteArray cseen;
  startOther(c, "SavesANewReceipt");
  // The child has already been given number 2 when this editor starts its receipt. Both therefore
  // hold the same number before either of them saves.
  ASSERT_TRUE(waitForOutput(c, cseen, "ready 2")) << cseen.toStdString();
  startNew();
  ASSERT_EQ(prh->zp.n(), 2);
  prh->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(rline(1013, 1, 10, 20))));
  {
    // The lock is held while the child tries to save, and "waiting" proves that it is blocked.
    // SaveClick below runs under this lock in the same thread, so the editor's own locking has to
    // nest. The child may continue only after the block has ended.
    FlatStoreLocker hold(FlatLockWrite);
    c.write("go\n");
    ASSERT_TRUE(waitForOutput(c, cseen, "waiting")) << cseen.toStdString();
    EXPECT_FALSE(cseen.contains("saved"));
    prh->SaveClick();
  }
  c.write("retry\n");
  ASSERT_TRUE(waitForOutput(c, cseen, "saved")) << cseen.toStdString();
  ASSERT_TRUE(c.waitForFinished(30000));
  EXPECT_EQ(c.exitCode(), 0) << cseen.toStdString();
  EXPECT_EQ(prh->zp.n(), 2);
  // By now number 2 is taken, and the child answers the clash with 21, which gives 2 + 1 = 3.
  EXPECT_TRUE(cseen.contains("saved 3")) << cseen.toStdString();
  std::vector<int32_t> numbers;
  for (const Prihod_1& z : prhHeaders()) numbers.push_back(z.n());
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3}));
}

// The other workstation on the folder of LMW_PRH_FOLDER.
class DISABLED_PrhStation : public PrhFile {
 protected:
  FlatStoreFileLock lock;
  StdinWait wait;
  void SetUp() override {
    PrhFile::SetUp();
    const QString base = qEnvironmentVariable("LMW_PRH_FOLDER");
    // The base SetUp has prepared a folder of its own, which is not the one to work on. Without
    // the variable the case fails here before touching any shared data.
    ASSERT_FALSE(base.isEmpty());
    Globals& g = globals();
    g.DirBase = base;
    g.DirCommon = base + QStringLiteral("/COMMON");
    g.FlagNetWork = true;
    // Called after the folders have changed, so that the file table points at the shared store.
    // The editor is then created anew, because the one from the base SetUp was built on the other
    // folder.
    AssignFileNames();
    lock.setWaitUi(&wait);
    setFlatStoreLockBackend(&lock);
    prh = std::make_unique<TPrh>(QStringLiteral("FormPrh"));
    prh->CreateCore();
    prh->chooseSave = [](bool) { return 21; };
  }
  void TearDown() override {
    setFlatStoreLockBackend(nullptr);
    PrhFile::TearDown();
  }
};

TEST_F(DISABLED_PrhStation, PostsReceiptOne) {
  prh->Find(3, 1);
  prh->WorkClick();
  say(QStringLiteral("posted %1").arg(prh->zp.f1() ? 1 : 0));
}

TEST_F(DISABLED_PrhStation, SavesANewReceipt) {
  prh->FRedNew = true;
  prh->RedNew();
  prh->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(rline(1013, 3, 10, 20))));
  say(QStringLiteral("ready %1").arg(prh->zp.n()));
  std::string line;
  // Blocks until the first process writes its line, which it does after taking the store lock.
  std::getline(std::cin, line);  // "go"
  prh->SaveClick();
  // Prints -1 when the receipt was not stored, so a failed save cannot pass for a number.
  say(QStringLiteral("saved %1").arg(prh->zp.f2() ? prh->zp.n() : -1));
}

}  // namespace lmw::test

namespace lmw::test {

// The goods card from the receipt's goods list: a new position takes the
// receipt's supplier and a goods number; an edit that keeps the batch key
// selects the same position, one that changes a price keeps the old one
// untouched and selects the new batch (or the equal one already listed); a
// copy is a new goods item without barcode; goods groups are refused.
TEST_F(PrhFile, GoodsCardCommandsOfTheGoodsList) {
  startNew();
  int before = prh->StGBaza().Count();
  std::function<void(TRecPos&)> fill;
  int shownCards = 0;
  // Stands in for the card dialog: 1 accepts and 2 cancels. The figures travel through the shared
  // goods::RecPos, which fill changes in place. The function refers to locals of this test, so it
  // is removed again at the end.
  goods::SetGoodsCardShower([&](goods::GoodsCardKind, bool withKol) {
    EXPECT_TRUE(withKol);
    ++shownCards;
    if (!fill) return 2;
    fill(goods::RecPos());
    return 1;
  });
  // Cancelled: nothing. Accepted without a quantity: kept among the goods
  // cards and listed unchosen.
  prh->MenuInsertClick();
  EXPECT_EQ(prh->StGBaza().Count(), before);
  fill = [](TRecPos& r) { r.name = QStringLiteral("Морс"); };
  prh->MenuInsertClick();
  ASSERT_EQ(prh->StGBaza().Count(), before + 1);
  for (int i = 0; i < prh->StGBaza().Count(); ++i)
    if (prh->BazaItem(i)->b.name().startsWith(QStringLiteral("Морс"))) {
      EXPECT_FALSE(prh->BazaItem(i)->KeySel);
      EXPECT_EQ(prh->BazaItem(i)->KolSel, 0);
    }
  // The unchosen position stays listed, so the later counts start one higher.
  ++before;

  fill = [](TRecPos& r) {
    r.name = QStringLiteral("Сок");
    r.KolSel = 4;
    r.z_c = 10;
    r.p_c = 15;
  };
  prh->MenuInsertClick();
  ASSERT_EQ(prh->StGBaza().Count(), before + 1);
  int juice = -1;
  for (int i = 0; i < prh->StGBaza().Count(); ++i)
    if (prh->BazaItem(i)->b.name().startsWith(QStringLiteral("Сок"))) juice = i;
  ASSERT_GE(juice, 0);
  const TBzElem& j = *prh->BazaItem(juice);
  EXPECT_GE(j.b.model(), 1000);
  // Neither the number nor the supplier was entered on the card: the number is assigned, and the
  // supplier comes from the receipt's header.
  EXPECT_EQ(j.b.ps(), 1002);
  EXPECT_TRUE(j.KeySel);
  EXPECT_EQ(j.KolSel, 4);
  EXPECT_EQ(j.CenSel, 10);
  EXPECT_EQ(j.b.name(), QStringLiteral("Сок") + QString(117, QLatin1Char('_')));

  // Edit keeping the batch: the same position, selected with the card's figures.
  const int water = itemOf(1013);
  fill = [](TRecPos& r) {
    r.name = QStringLiteral("Вода питьевая");
    r.KolSel = 6;
  };
  prh->MenuRedClick(water);
  ASSERT_EQ(prh->StGBaza().Count(), before + 1);
  EXPECT_TRUE(prh->BazaItem(itemOf(1013))->KeySel);
  EXPECT_EQ(prh->BazaItem(itemOf(1013))->KolSel, 6);
  EXPECT_TRUE(prh->BazaItem(itemOf(1013))->b.name().startsWith(QStringLiteral("Вода питьевая")));

  // Edit with another sale price: the old position as it was, a new batch.
  fill = [](TRecPos& r) {
    r.name = QStringLiteral("Вода новая");
    r.KolSel = 2;
    r.p_c = 25;
  };
  // The sale price goes from 20 to 25, which belongs to the batch key. The edited name and the
  // quantity therefore go to a new row with stock 0, and the old row keeps its name and its stock
  // of 5.
  prh->MenuRedClick(itemOf(1013));
  ASSERT_EQ(prh->StGBaza().Count(), before + 2);
  const TBzElem *oldW = nullptr, *newW = nullptr;
  for (int i = 0; i < prh->StGBaza().Count(); ++i)
    if (prh->BazaItem(i)->b.model() == 1013) (prh->BazaItem(i)->b.p_c() == 25 ? newW : oldW) = prh->BazaItem(i);
  ASSERT_TRUE(oldW && newW);
  EXPECT_FALSE(oldW->KeySel);
  EXPECT_EQ(oldW->b.kl(), 5);
  EXPECT_TRUE(oldW->b.name().startsWith(QStringLiteral("Вода питьевая")));
  EXPECT_TRUE(newW->KeySel);
  EXPECT_EQ(newW->KolSel, 2);
  EXPECT_EQ(newW->b.kl(), 0);
  EXPECT_TRUE(newW->b.name().startsWith(QStringLiteral("Вода новая")));
  // The same price again from the old position selects the listed batch.
  int oldRow = -1;
  // The old row is looked up by its address, since both rows carry the same goods number and the
  // list order may have changed.
  for (int i = 0; i < prh->StGBaza().Count(); ++i)
    if (prh->BazaItem(i) == oldW) oldRow = i;
  fill = [](TRecPos& r) {
    r.KolSel = 9;
    r.p_c = 25;
  };
  prh->MenuRedClick(oldRow);
  EXPECT_EQ(prh->StGBaza().Count(), before + 2);
  // The pointer from before still refers to the row, because the edit reused the listed batch of
  // that price instead of adding another.
  EXPECT_EQ(newW->KolSel, 9);

  // A copy: prices and characteristics kept, no number, barcode or quantity.
  prh->BazaItem(itemOf(1012))->b.setName6(QStringLiteral("4600000000001"));
  TRecPos seen;
  fill = [&seen](TRecPos& r) {
    // Keeps the card as it was handed over, before the quantity is filled in, so the checks can
    // see which fields the copy starts without.
    seen = r;
    r.KolSel = 1;
  };
  prh->MenuCopClick(itemOf(1012));
  EXPECT_EQ(seen.nn, 0);
  EXPECT_EQ(seen.KolSel, 0);
  EXPECT_TRUE(seen.name6.isEmpty());
  EXPECT_EQ(seen.p_c, 55.5);
  ASSERT_EQ(prh->StGBaza().Count(), before + 3);

  // A goods group: message 238, no card shown.
  auto group = std::make_unique<TBzElem>();
  group->b.setModel(7);
  // The two leading slashes mark the row as a goods group.
  group->b.setName(QStringLiteral("//Группа"));
  prh->StGBaza().Insert(std::move(group));
  int g = -1;
  for (int i = 0; i < prh->StGBaza().Count(); ++i)
    if (prh->BazaItem(i)->b.model() == 7) g = i;
  ASSERT_GE(g, 0);
  const int cards = shownCards;
  prh->MenuRedClick(g);
  prh->MenuCopClick(g);
  EXPECT_EQ(shownCards, cards);
  EXPECT_TRUE(told(QStringLiteral("Операция с товарной группой запрещена !")));
  goods::SetGoodsCardShower(nullptr);
}

TEST_F(PrhFile, WholeRowForAReturn) {
  startNew();
  const int beer = itemOf(1012);
  prh->MenuSelectStReturnClick(beer);
  EXPECT_TRUE(prh->BazaItem(beer)->KeySel);
  // The whole stock of 100 is chosen with a minus sign, as a return.
  EXPECT_EQ(prh->BazaItem(beer)->KolSel, -100);
  prh->BazaItem(beer)->KolSel = -3;
  prh->MenuSelectStReturnClick(beer);  // already selected: unchanged
  EXPECT_EQ(prh->BazaItem(beer)->KolSel, -3);
}

// The payment date and the supplier's invoice on the header page.
TEST_F(FormPrhWindow, PaymentDateAndSupplierInvoiceFields) {
  TFormPrh w;
  w.show();
  QTest::keyClick(&w, Qt::Key_F1);
  ASSERT_TRUE(w.Prh().FEdit);
  EXPECT_TRUE(w.ButNewPos->isEnabled());
  EXPECT_TRUE(w.MEdDataP->isEnabled());
  EXPECT_FALSE(w.MenuBuhSale->isVisible());  // only with the accounting prices
  struct Case {
    QLineEdit* field;
    QString text;
    bool ok;
  } const cases[] = {
      {w.MEdDataP, QStringLiteral("05.03.24"), true}, {w.MEdDataP, QStringLiteral("32.03.24"), false},
      {w.EdSfNom, QStringLiteral("417"), true},       {w.EdSfNom, QStringLiteral("4x"), false},
      {w.EdSfDat, QStringLiteral("01.02.2024"), true},
  };
  // Each wrong text follows a valid one in the same field, so the header must keep the earlier
  // value: 5 March and 417.
  for (const Case& c : cases) {
    c.field->setText(c.text);
    // Setting the text in code does not emit this signal, and the field is evaluated on it.
    emit c.field->editingFinished();
  }
  EXPECT_EQ(toQDate(w.Prh().zp.ptime()), QDate(2024, 3, 5));
  EXPECT_EQ(w.Prh().zp.dop_sf_n(), 417);
  globals().DecimalSeparator = QLatin1Char(',');
  w.EdProcN->clear();
  // Typed key by key, because the point is exchanged for the decimal separator during keyboard
  // entry.
  QTest::keyClicks(w.EdProcN, QStringLiteral("12.5"));
  EXPECT_EQ(w.EdProcN->text(), QStringLiteral("12,5"));
  EXPECT_EQ(toQDate(w.Prh().zp.sf_time()), QDate(2024, 2, 1));
  // Fills the fields again from the header, so the values must have been stored there and not just
  // left standing in the edits.
  w.Prh().ZagRefresh();
  w.ShowHeader();
  EXPECT_EQ(w.MEdDataP->text(), QStringLiteral("05.03.24"));
  EXPECT_EQ(w.EdSfNom->text(), QStringLiteral("417"));
  // The goods-card button on the goods list.
  w.PCDoc->setCurrentWidget(w.BazaSheet);
  const int before = w.StGBaza->Count();
  goods::SetGoodsCardShower([](goods::GoodsCardKind, bool) {
    goods::RecPos().name = QStringLiteral("Квас");
    goods::RecPos().KolSel = 2;
    return 1;
  });
  w.ButNewPos->click();
  goods::SetGoodsCardShower(nullptr);
  EXPECT_EQ(w.StGBaza->Count(), before + 1);
  w.BitBtnEnd->click();
}

}  // namespace lmw::test

namespace lmw::test {

// Where the cursor goes in the receipt's grids when a column is hidden by
// the settings (-1: it stays where it was).
TEST_F(PrhFile, TheCursorKeepsOutOfHiddenColumns) {
  Globals& g = globals();
  // The first five fields say which columns are visible; cur is the column the cursor leaves, want
  // the one it asks for and land where it ends.
  struct Case {
    bool box, date, but, addCol, varnet;
    int cur, want, land;
  } const baza[] = {
      {false, true, true, true, true, 2, 3, 6},    {false, true, true, true, true, 6, 5, 2},
      {false, true, true, true, true, 8, 9, 12},   {false, true, true, true, true, 12, 11, 8},
      {false, true, true, true, true, 2, 4, -1},
      {true, true, true, true, true, 2, 4, 4},     {true, false, true, true, true, 13, 12, 11},
      {true, false, true, true, true, 11, 12, 13}, {true, true, false, true, true, 14, 13, 12},
      {true, true, false, true, true, 12, 13, 14}, {true, true, true, false, true, 13, 14, 16},
      {true, true, true, false, true, 16, 15, 13}, {true, true, true, true, false, 16, 17, -1},
      {true, true, true, true, true, 16, 17, 17},
  };
  for (const Case& c : baza) {
    g.VideoBox = c.box;
    g.VideoDate = c.date;
    g.VideoBut = c.but;
    g.AddCol = c.addCol;
    g.ConfigCode = c.varnet ? QStringLiteral("Varnet") : QString();
    EXPECT_EQ(prh->StGBazaSelectCell(c.cur, c.want), c.land) << c.cur << "->" << c.want;
  }
  struct BodyCase {
    bool box, but;
    int cur, want, land;
  } const body[] = {
      {false, true, 4, 5, 8},  {false, false, 4, 5, -1}, {false, true, 8, 7, 4},
      {true, false, 7, 8, -1}, {true, true, 4, 9, -1},   {true, true, 7, 8, 8},
  };
  for (const BodyCase& c : body) {
    g.VideoBox = c.box;
    g.VideoBut = c.but;
    EXPECT_EQ(prh->StGBodySelectCell(c.cur, c.want), c.land) << c.cur << "->" << c.want;
  }
  g.ConfigCode.clear();
}

}  // namespace lmw::test

namespace lmw::test {

// The header's markup and rounding for new goods reach the goods card's
// defaults; a markup that is no number leaves the card's as it was.
TEST_F(PrhFile, MarkupAndRoundingForNewGoodsReachTheGoodsCard) {
  // The card's figures are shared state, so the test begins from the defaults, a markup of 25, and
  // restores them at the end.
  goods::ResetGoodsCardState();
  prh->SetDefNac(QStringLiteral("abc"));
  EXPECT_EQ(prh->DefNac, 0);
  EXPECT_EQ(goods::CardRecalc().ProcUC, 25);
  prh->SetDefNac(QStringLiteral("30"));
  EXPECT_EQ(prh->DefNac, 30);
  EXPECT_EQ(goods::CardRecalc().ProcUC, 30);
  prh->SetRoundIndex(1);  // "до 10 рублей"
  // A negative count of digits rounds to the left of the decimal point: -1 means tens.
  EXPECT_EQ(prh->RoundDigits, -1);
  EXPECT_EQ(goods::CardRecalc().RInd, -1);
  goods::ResetGoodsCardState();
}

}  // namespace lmw::test
