/*
 * Checks the goods choice list and its window against flat files written into a temporary store
 * folder. A test creates ChoiceFolder first, since it sets up the folder and resets the shared
 * options and the last choice, then writes cards and only then loads a list or opens a window. The
 * list functions are tested directly for which records they take, their order, memory and display
 * text. The window is driven through its handlers for typing, sorting, choosing and completion,
 * and the result is read from its grid and from goodsChoice(). Order and text depend on the global
 * UseCode, so a test that changes it has to do so before sorting.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "common/StGCollectBlock.h"
#include "goods/ListBz.h"
#include "goods/ui/lists/FormListBz.h"
#include "platform/fs/MappedFile.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

// The name is padded with underscores to 120 characters, and the display text is expected without
// them. The group is stored in one byte, so it has to stay within 0 to 255.
Baz goodsChoiceCard(double code, const QString& name, int group = 1) {
  Baz b;
  b.setModel(code);
  b.setName(name + QString(120 - name.size(), QLatin1Char('_')));
  b.setS(static_cast<uint8_t>(group));
  b.setMip(1);
  return b;
}

// rewrite() starts the file anew, so a second call replaces the cards of the first. The position
// in the vector is the record number, counted from 0.
void writeCards(const StoreFile& f, const std::vector<Baz>& cards) {
  TypedFile<Baz> t(f);
  t.rewrite();
  for (const Baz& b : cards) t.append(b);
}

// Empty document files: the completion reads them in both modes.
void writeEmptyDocs() {
  for (const StoreFile* f : {&fileTable().pz_a, &fileTable().pt_a, &fileTable().nz_a, &fileTable().nt_a})
    test::writeFile(f->path, QByteArray());
}

// useCode takes the current setting in its initializer, before the constructor body switches it
// off, and the destructor puts it back. Tests may therefore change UseCode freely while the folder
// lives.
struct ChoiceFolder : test::StoreFolder {
  bool useCode = globals().UseCode;
  ChoiceFolder() {
    globals().UseCode = false;
    globals().OptCodePr = false;
    globals().OptSCode = false;
    // The chosen record and the chosen code are kept apart and have to be cleared separately. A
    // code left from an earlier test would place the cursor of the next window.
    ResetChosenBaz();
    goodsChoice().ChosenCode = 0;
  }
  ~ChoiceFolder() { globals().UseCode = useCode; }
};

// The texts are made at the time of the call, so they follow the options as they are now, not as
// they were when the list was loaded.
QStringList texts(TFormListBz& w) {
  QStringList l;
  for (int i = 0; i < w.StGColBaza->Count(); ++i) l << ListBzText(*w.Item(i));
  return l;
}

TEST(ListBz, FirstRecordOfACodeWinsAndEqualNamesStay) {
  ChoiceFolder f;
  // Six records give three items. Records 0 and 1 fall out because a code must be above 1000,
  // record 4 repeats the code of record 2, and the two "Вода" stay because their codes differ.
  writeCards(fileTable().baza, {goodsChoiceCard(0, ""), goodsChoiceCard(1000, "Отсечён"), goodsChoiceCard(2001, "Чай"), goodsChoiceCard(2002, "Вода"),
                                goodsChoiceCard(2001, "Чай повтор"), goodsChoiceCard(2003, "Вода")});
  ListBzItems items = LoadListBzFile();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->Nom, 2);  // the record number
  SortListBz(items);
  QStringList names;
  for (auto& e : items) names << ListBzText(*e);
  EXPECT_EQ(names, (QStringList{"Вода", "Вода", "Чай"}));
}

// The fill gives the list the load and sort give, the goods file mapped or
// read; its items lie in one block that the list keeps, and that the next
// list (the window opened again) takes instead of fresh memory.
TEST(ListBz, FillMakesTheSortedListInOneBlockTheNextFillTakes) {
  ChoiceFolder f;
  std::vector<Baz> cards{goodsChoiceCard(0, "")};
  // Every seventh card takes an earlier code: i = 6 gives 1001 + 3 = 1004, which i = 3 already
  // used, so the load has repeats to drop. The names run out of order, 0, 37, 74 and so on,
  // without repeating, since 37 and 300 have no common factor. The sort thus has real work and
  // only one right result.
  for (int i = 0; i < 300; ++i)
    cards.push_back(goodsChoiceCard(1001 + (i % 7 == 6 ? i / 2 : i), QStringLiteral("Товар %1").arg((i * 37) % 300)));
  writeCards(fileTable().baza, cards);
  QStringList want;
  std::vector<int32_t> wantNoms;
  {
    // Loading and sorting in two steps gives the reference for texts and record numbers that each
    // fill below must match.
    ListBzItems items = LoadListBzFile();
    SortListBz(items);
    for (auto& e : items) want << ListBzText(*e), wantNoms.push_back(e->Nom);
  }
  ASSERT_GT(want.size(), 200);
  StGBlockDropSpare();  // what earlier tests left aside
  const TStGBlockHead* first = nullptr;
  // The read pass stands between two mapped ones, so the block must also pass from one way of
  // reading to the other. Mappings are refused only around the fill and allowed again at once.
  for (const bool mapped : {true, false, true}) {
    fs::refuseMappings(!mapped);
    TStGCollect grid;
    FillListBz(grid);
    fs::refuseMappings(false);
    QStringList got;
    std::vector<int32_t> noms;
    for (int i = 0; i < grid.Count(); ++i) got << ListBzText(*grid.As<TBzElem>(i)), noms.push_back(grid.As<TBzElem>(i)->Nom);
    EXPECT_EQ(got, want) << "mapped " << mapped;
    EXPECT_EQ(noms, wantNoms) << "mapped " << mapped;
    const TStGBlockHead* kept = grid.KeptBlock;
    ASSERT_NE(kept, nullptr) << "the items were not made in a block the list keeps";
    // The head lies at the start of the block, so an item's address must be above it and below the
    // head's address plus the block's size in bytes.
    const auto* lo = reinterpret_cast<const char*>(kept);
    for (int i = 0; i < grid.Count(); ++i) {
      const auto* p = static_cast<const char*>(grid.At(i));
      ASSERT_TRUE(p > lo && p < lo + kept->bytes) << "item " << i << " outside the block";
    }
    // The grid is destroyed at the end of each pass and lets its block go, so the next fill can
    // take it. The pointer in first is only compared afterwards, never followed.
    if (!first) first = kept;
    EXPECT_EQ(kept, first) << "the fill took a fresh block instead of the one the last list let go";
  }
  StGBlockDropSpare();
}

// The order of the stored name's bytes, unsigned (Ё and ё, 0xA8 and 0xB8,
// before А, 0xC0; Latin before them), a name before the longer ones it begins, equal
// names (and equal keys with the code in front) in the order they came.
TEST(ListBz, SortOrdersTheNamesBytesAndKeepsEqualOnesInTheirOrder) {
  ChoiceFolder f;
  const std::pair<double, QString> cards[] = {
      {1, QStringLiteral("Чай")},          {2, QStringLiteral("Ёлка")},
      {3, QStringLiteral("Чай")},          {4, QStringLiteral("Абрикос")},
      {5, QStringLiteral("Чай черный 100 г, пачка")},
      {6, QStringLiteral("Чай черный 100 г, коробка")},
      {7, QStringLiteral("zebra")},        {8, QStringLiteral("Чай")},
      {9, QString()},                      {10, QStringLiteral("Чай") + QChar(0)},
      {11, QStringLiteral("Чай черный 100 г, пачка")},
      {12, QStringLiteral("ёлка")},        {13, QStringLiteral("Я")},
      {99999, QStringLiteral("Б")},        {100000, QStringLiteral("А")},
  };
  // Sorts the same cards afresh with the code in front or without it and returns their codes,
  // which serve as labels for the cards. UseCode is set before the sort because the sort key
  // depends on it. With codes in front, 100000 comes before 99999, as "1" is less than "9".
  auto sorted = [&](bool useCode) {
    globals().UseCode = useCode;
    ListBzItems items;
    for (const auto& [code, name] : cards) {
      Baz b;
      b.setModel(code);
      b.setName(name);
      items.push_back(std::make_unique<TBzElem>(TBzElem::Create05(b, false, 0)));
    }
    SortListBz(items);
    std::vector<int> codes;
    for (const auto& e : items) codes.push_back(int(e->b.model()));
    return codes;
  };
  // The empty name (9) leads, then Latin (7), Ё (2), ё (12), and А (100000) before Абрикос (4).
  // The three equal "Чай" keep their order 1, 3, 8. Card 6 goes before 5 because "коробка" sorts
  // before "пачка", and 11 equals 5 and follows it.
  EXPECT_EQ(sorted(false), (std::vector<int>{9, 7, 2, 12, 100000, 4, 99999, 1, 3, 8, 10, 6, 5, 11, 13}));
  // The code in front, five digits at least, orders by its text.
  EXPECT_EQ(sorted(true), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 100000, 99999}));
  globals().UseCode = false;
}

TEST(ListBz, DisplayTextOrderCodeBarcodeMakerName) {
  ChoiceFolder f;
  Baz b = goodsChoiceCard(2345, "Сок");
  // Both extra names end in a space, and the texts expected below have just one space between the
  // parts. Name6 stands before Name5, and the code is filled to five digits, 2345 becoming 02345.
  b.setName5(QStringLiteral("ПР-1 "));
  b.setName6(QStringLiteral("460123 "));
  // One item serves for all cases: only the options change, and the text has to follow them
  // without a reload.
  TBzElem e = TBzElem::Create05(b, false, 0);
  struct Case {
    bool code, scode, codePr;
    const char* text;
  } cases[] = {{false, false, false, "Сок"},
               {false, false, true, "ПР-1 Сок"},
               {false, true, true, "460123 ПР-1 Сок"},
               {true, true, true, "02345 460123 ПР-1 Сок"},
               {true, false, false, "02345 Сок"}};
  for (const Case& c : cases) {
    globals().UseCode = c.code;
    globals().OptSCode = c.scode;
    globals().OptCodePr = c.codePr;
    EXPECT_EQ(ListBzText(e), QString::fromUtf8(c.text));
  }
  globals().OptSCode = globals().OptCodePr = false;
}

TEST(ListBz, SearchCharacterSet) {
  // The accepted letters include А, я and Ж but not Ё or ё, which lie outside the run from А to я.
  for (QChar c : QStringLiteral(" (),-./\"AzАяЖ09")) EXPECT_TRUE(IsListBzSearchChar(c)) << QString(c).toStdString();
  for (QChar c : QStringLiteral("ёЁ_!+*")) EXPECT_FALSE(IsListBzSearchChar(c)) << QString(c).toStdString();
}

TEST(FormListBz, TypedCodeFindsItsGoodsWithUseCode) {
  ChoiceFolder f;
  writeCards(fileTable().baza, {goodsChoiceCard(2001, "Яблоки"), goodsChoiceCard(2345, "Груши"), goodsChoiceCard(12345, "Айва")});
  globals().UseCode = true;
  TFormListBz w;
  w.FHide = true;
  // Each character narrows the search from the start of the text: "0" still fits 02001 and 02345,
  // "023" only the latter. 12345 does not fit, although it contains 2345. The text typed so far is
  // shown in the heading cell.
  for (QChar c : QStringLiteral("02345")) w.StGColBazaKeyPress(c);
  EXPECT_EQ(w.StFind, "02345");
  EXPECT_EQ(w.StGColBaza->Cells(0, 0), "02345");
  EXPECT_EQ(w.Item(w.StGColBaza->SelInd())->b.model(), 2345);
  // A character no text continues is dropped; the cursor stays.
  w.StGColBazaKeyPress(QLatin1Char('9'));
  EXPECT_EQ(w.StFind, "02345");
  EXPECT_EQ(w.Item(w.StGColBaza->SelInd())->b.model(), 2345);
  // A character outside the set clears the search.
  w.StGColBazaKeyPress(QChar(0x0451));
  EXPECT_TRUE(w.StFind.isEmpty());
  EXPECT_TRUE(w.StGColBaza->Cells(0, 0).isEmpty());
}

TEST(FormListBz, OrderSwitchFlipsUseCodeAndResorts) {
  ChoiceFolder f;
  writeCards(fileTable().baza, {goodsChoiceCard(3000, "Апельсин"), goodsChoiceCard(2000, "Банан")});
  TFormListBz w;
  w.FHide = true;
  EXPECT_EQ(texts(w), (QStringList{"Апельсин", "Банан"}));
  // The click changes the global option itself, not a setting of the window. By name "Апельсин" is
  // first; by code 02000 comes before 03000.
  w.MenuSortClick();
  EXPECT_TRUE(globals().UseCode);
  EXPECT_EQ(texts(w), (QStringList{"02000 Банан", "03000 Апельсин"}));
}

TEST(FormListBz, ChoiceCopiesTheRecordAndAnEmptyListChoosesNothing) {
  ChoiceFolder f;
  writeCards(fileTable().baza, {goodsChoiceCard(500, "Мелкий")});
  {
    TFormListBz w;
    w.FHide = true;
    EXPECT_EQ(w.StGColBaza->Count(), 0);  // codes of 1000 or less are not listed
    // With nothing under the cursor the click must neither accept the window nor touch the choice,
    // which stays as ChoiceFolder reset it.
    w.ButSelClick();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(goodsChoice().ChosenCode, 0);
    EXPECT_EQ(goodsChoice().ChosenBaz.name(), " ");
  }
  writeCards(fileTable().baza, {goodsChoiceCard(2001, "Чай", 7), goodsChoiceCard(2002, "Кофе", 7)});
  TFormListBz w;
  w.FHide = true;
  // The list is sorted by name, "Кофе" then "Чай", so index 1 is code 2001 although it is the
  // first record in the file.
  w.StGColBaza->GoToInd(1);
  w.ButSelClick();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(goodsChoice().ChosenCode, 2001);
  // Comparing the raw bytes of the whole record covers its other fields too, not just code and
  // name.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(goodsChoice().ChosenBaz.data()), Baz::kSize),
            QByteArray(reinterpret_cast<const char*>(goodsChoiceCard(2001, "Чай", 7).data()), Baz::kSize));
  // The next window starts on the last choice.
  TFormListBz again;
  again.FHide = true;
  again.show();
  // "Кофе" is at index 0, so finding 2001 here shows that the cursor was moved to the remembered
  // code.
  EXPECT_EQ(again.Item(again.StGColBaza->SelInd())->b.model(), 2001);
  EXPECT_EQ(goodsChoice().ChosenBaz.model(), 0);  // creation resets the record, not the code
}

TEST(FormListBz, TreeGroupsTheLoadedGoods) {
  ChoiceFolder f;
  writeCards(fileTable().baza, {goodsChoiceCard(2001, "Чай", 3), goodsChoiceCard(2002, "Кофе", 3), goodsChoiceCard(2003, "Сыр", 0)});
  TFormListBz w;
  w.FHide = true;
  // Groups 3 and 0 give two top nodes, so goods with group 0 are not left out. The children are
  // summed over both nodes, which keeps the test independent of the nodes' order.
  ASSERT_EQ(w.TVBaza->topLevelItemCount(), 2);
  int children = 0;
  for (int i = 0; i < w.TVBaza->topLevelItemCount(); ++i) children += w.TVBaza->topLevelItem(i)->childCount();
  EXPECT_EQ(children, 3);
}

// Appends one document to existing files, the lines first, because the header needs their record
// numbers. Its lines are the records from bp + 1 to ep. For an empty file and two codes the filler
// becomes record 0 and the header gets bp 0 and ep 2; a next document with one code gets bp 2 and
// ep 3. The header is passed by value, so the caller's copy stays unchanged and can be used again.
void goodsChoiceAppendDoc(const StoreFile& zag, const StoreFile& lines, auto header, std::vector<double> codes) {
  TypedFile<decltype(header)> z(zag);
  TypedFile<Prihod_2> t(lines);
  z.open();
  t.open();
  const qint64 bp = t.count();
  if (bp == 0) t.append(Prihod_2{});  // record bp of a header's block is not a line
  const qint64 first = t.count() - 1;
  for (double c : codes) {
    Prihod_2 tl;
    tl.setNn(c);
    tl.setName(QStringLiteral("Строка %1").arg(c));
    t.append(tl);
  }
  header.setBp(static_cast<int32_t>(first));
  header.setEp(static_cast<int32_t>(first + static_cast<qint64>(codes.size())));
  z.append(header);
}

TEST(FormListBz, CompletionAddsOpeningStockAndDocumentLinesOnce) {
  ChoiceFolder f;
  writeCards(fileTable().baza, {goodsChoiceCard(2001, "Чай")});
  // The opening stock repeats 2001, which must not be added twice, and brings 700, which is added
  // although the first load would refuse so low a code.
  writeCards(fileTable().initbaza, {goodsChoiceCard(2001, "Чай старый"), goodsChoiceCard(700, "Тара")});
  writeEmptyDocs();
  Prihod_1 posted;
  posted.setN(5);
  posted.setF1(true);
  posted.setF2(true);
  goodsChoiceAppendDoc(fileTable().pz_a, fileTable().pt_a, posted, {3001, 2001});
  Prihod_1 draft = posted;
  // The draft differs from the posted document only in F2, so the missing 3002 shows that this
  // flag decides whether the lines are taken.
  draft.setF2(false);
  goodsChoiceAppendDoc(fileTable().pz_a, fileTable().pt_a, draft, {3002});
  Naklad_1 sale;
  sale.setN(9);
  sale.setF1(true);
  sale.setF2(true);
  goodsChoiceAppendDoc(fileTable().nz_a, fileTable().nt_a, sale, {3003, 3001});

  TFormListBz w;
  w.FHide = true;
  ASSERT_EQ(w.StGColBaza->Count(), 1);
  w.LoadFull();
  QList<double> codes;
  for (int i = 0; i < w.StGColBaza->Count(); ++i) codes << w.Item(i)->b.model();
  // Sorted by code here because only the set of goods matters, not the order in the grid.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (QList<double>{700, 2001, 3001, 3003}));
  EXPECT_TRUE(w.FFull);
  EXPECT_FALSE(w.ButAdd->isEnabled());
  EXPECT_FALSE(w.MenuFull->isEnabled());
  EXPECT_EQ(w.TVBaza->topLevelItem(0)->childCount(), 1);  // the tree keeps the first load
  // A second press does nothing, even with new goods in the files.
  writeCards(fileTable().initbaza, {goodsChoiceCard(4000, "Новый")});
  w.LoadFull();
  EXPECT_EQ(w.StGColBaza->Count(), 4);
}

TEST(FormListBz, FailedCompletionReleasesTheLockAndReports) {
  ChoiceFolder f;
  writeCards(fileTable().baza, {goodsChoiceCard(2001, "Чай")});
  writeCards(fileTable().initbaza, {goodsChoiceCard(2002, "Кофе")});
  // No document files in the folder.
  ScopedRecordingPresenter rec;
  TFormListBz w;
  w.FHide = true;
  w.LoadFull();
  // After a failure FFull stays false and the button enabled, so the completion can be tried
  // again; after a success both are the other way round.
  EXPECT_FALSE(w.FFull);
  EXPECT_TRUE(w.ButAdd->isEnabled());
  ASSERT_EQ(rec.rec.journal.size(), 1);
  EXPECT_EQ(rec.rec.journal[0].icon, MsgIcon::Error);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  FlatStoreLocker write(FlatLockWrite);  // nothing is left holding the store
}

}  // namespace
