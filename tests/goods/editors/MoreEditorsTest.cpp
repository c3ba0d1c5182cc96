// The smaller attribute editors over the fixture store: what marks a row,
// what reaches the stored batches, the text files and the passes.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QStatusBar>

#include "AttrFixture.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "common/StGCollect.h"
#include "db/dm/Goods.h"
#include "support/SqlFixture.h"
#include "goods/editors/MoreAttrs.h"
#include "goods/editors/ui/FormEditNums.h"
#include "goods/editors/ui/FormEditTexts.h"

using namespace lmw;
using namespace lmw::goods;
using test::AttrStore;
using test::records;

namespace {

// Changes every batch of `code` in the catalogue.
void editCards(double code, const std::function<void(Baz&)>& f) {
  // Reads the whole file, edits copies and writes the whole file back, so other codes' batches go
  // back as they were read. The tests call it before opening the editor, which then shows the
  // edited values as the stored ones.
  std::vector<Baz> v = records<Baz>(fileTable().baza);
  for (Baz& b : v)
    if (b.model() == code) f(b);
  test::writeRecords(fileTable().baza, v);
}

// The path depends on the DirTemp in force at the time of the call. The name goes through fromUtf8
// because some callers pass Cyrillic file names.
QString moreEditorsTempFile(const char* name) { return globals().DirTemp + QLatin1Char('/') + QString::fromUtf8(name); }

}  // namespace

// In the fixture, code 2001 owns batches 1, 3 and 4 and code 2002 owns batch 2, so the last checks
// show one edited row reaching three batches while the neighbour between them stays at 0.
TEST(MPEditor, OneRowPerCodeTheStoredValueUnmarksAndEveryBatchIsSaved) {
  AttrStore s;
  editCards(2001, [](Baz& b) { b.setMip(2); });
  auto w = test::openEditor<TFormEditMP>();
  EXPECT_EQ(w->StGEdit->Cells(3, 0), "Новая МП");
  ASSERT_EQ(w->StGEdit->Count(), 4);
  // rowOf gives an item index that Item, typeInto and selectCell take as it is. Cells counts the
  // header as row 0, so reading the same row there needs tea + 1.
  const int tea = test::rowOf(*w, 2001);
  EXPECT_EQ(w->StGEdit->Cells(2, tea + 1), "        2");
  // A comma works as the decimal separator: "2,5" is shown as 2.50 after the refresh,
  // right-aligned to nine characters.
  test::typeInto(*w, 3, tea, "2,5");
  EXPECT_TRUE(w->Item(tea)->KeySel);
  w->StGEdit->GridRefresh();
  EXPECT_EQ(w->StGEdit->Cells(3, tea + 1), "     2.50");
  test::typeInto(*w, 3, tea, "2");  // the stored value: unmarked, the column empty
  EXPECT_FALSE(w->Item(tea)->KeySel);
  w->StGEdit->GridRefresh();
  EXPECT_EQ(w->StGEdit->Cells(3, tea + 1), "");
  // Text that is not a number is dropped without marking the row. The row was unmarked just
  // before, so a mark here could come from this input alone.
  test::typeInto(*w, 3, tea, "abc");
  EXPECT_FALSE(w->Item(tea)->KeySel);
  test::typeInto(*w, 3, tea, "7.5");
  ASSERT_TRUE(w->BSaveClick());
  const std::vector<Baz> baza = records<Baz>(fileTable().baza);
  for (int i : {1, 3, 4}) EXPECT_EQ(baza[i].mip(), 7.5) << i;
  EXPECT_EQ(baza[2].mip(), 0);
}

TEST(NDSEditor, TheSwitchTheIncomingRateAndTheSixSavedRates) {
  AttrStore s;
  // Five distinct values, so that a swapped or lost field shows up: the two rates, a value the
  // save must carry through unchanged, and the two figures printed in the status bar.
  editCards(2001, [](Baz& b) {
    b.setPnds(18);
    b.setPpnds(10);
    b.setPakc(3);
    b.setPs(12);
    b.setDt_pr(DMYToPackDate(1, 3, 24));
  });
  editCards(2002, [](Baz& b) {
    b.setPnds(20);
    b.setPpnds(20);
  });
  auto w = test::openEditor<TFormEdNDS>();
  EXPECT_EQ(w->StGEdit->ColCount(), 3);  // no incoming rate without the switches
  EXPECT_EQ(w->StGEdit->Cells(1, 0), "       Наименование");
  const int tea = test::rowOf(*w, 2001), coffee = test::rowOf(*w, 2002);
  // Selecting a cell is what fills the status bar. The code is padded to five digits, 12 comes
  // from setPs and the date from setDt_pr.
  test::selectCell(*w, 2, tea);
  EXPECT_EQ(w->StatusBar->currentMessage().toStdString(), "Код товара - 02001  КП - 12 ДП - 01.03.24");
  // Tea goes from 18 to 20 and is marked, while its incoming rate of 10 stays. Coffee already has
  // 20, so the command leaves it unmarked.
  w->MenuNDS18Click();
  EXPECT_EQ(w->Item(tea)->b.pnds(), 20);
  EXPECT_EQ(w->Item(tea)->b.ppnds(), 10);
  EXPECT_TRUE(w->Item(tea)->KeySel);
  EXPECT_FALSE(w->Item(coffee)->KeySel);
  test::typeInto(*w, 2, coffee, "20");  // unchanged: no mark
  EXPECT_FALSE(w->Item(coffee)->KeySel);
  ASSERT_TRUE(w->BSaveClick());
  // Pakc was set to 3 and no command touched it, so it must still be 3 in each batch of tea after
  // the rates are written.
  for (int i : {1, 3, 4}) {
    const Baz b = records<Baz>(fileTable().baza)[i];
    EXPECT_EQ(b.pnds(), 20);
    EXPECT_EQ(b.ppnds(), 10);
    EXPECT_EQ(b.pakc(), 3);
  }

  // The flag is raised just for the opening. The fourth column and the copy command still work
  // after it is cleared, so the layout is settled when the editor opens.
  globals().UseDopNal = true;
  auto v = test::openEditor<TFormEdNDS>();
  globals().UseDopNal = false;
  EXPECT_EQ(v->StGEdit->ColCount(), 4);
  EXPECT_EQ(v->StGEdit->Cells(3, 0), "НДС(прих.)");
  // Copies the outgoing rate into the incoming one on each row and marks them all, even a row such
  // as coffee, where both were 20 already.
  v->MenuSetPrClick();
  for (int i = 0; i < v->StGEdit->Count(); ++i) {
    EXPECT_TRUE(v->Item(i)->KeySel);
    EXPECT_EQ(v->Item(i)->b.ppnds(), v->Item(i)->b.pnds());
  }
}

TEST(NameEditor, NewNamesArePaddedAndTheFileNeedsTheClosingSemicolon) {
  AttrStore s;
  const QString path = moreEditorsTempFile("names.txt");
  // The order of the lines matters: a good line, one without the closing semicolon, an unknown
  // code, a code that is not a number, and a good line after it that must not be reached.
  test::writeFile(path, cp::toCp1251("1234;Морс вишня;\r\n2003;Соль\r\n9999;Нет такого;\r\nx;y;\r\n2002;Поздно;\r\n"));
  // Queues the answer to the file dialog, so it has to come before LoadOfFileClick.
  s.files.rec.queueFile(path);
  auto w = test::openEditor<TFormEditName>();
  const int tea = test::rowOf(*w, 2001), juice = test::rowOf(*w, 1234), sugar = test::rowOf(*w, 2003);
  EXPECT_EQ(w->StGEdit->Cells(2, tea + 1), w->Item(tea)->b.name());
  // More().Prim holds the text the editor compares with, so typing it back counts as no change.
  test::typeInto(*w, 2, tea, w->Item(tea)->More().Prim);  // the same text: no mark
  EXPECT_FALSE(w->Item(tea)->KeySel);
  test::typeInto(*w, 2, tea, "Чай чёрный");  // ten characters
  EXPECT_TRUE(w->Item(tea)->KeySel);
  // The lines are applied as they are read: juice is already marked when 'x' brings up the message
  // and ends the load. What came before the bad line is kept.
  w->LoadOfFileClick();
  EXPECT_EQ(s.lastBox(), "'x' - неверное целое число");
  EXPECT_TRUE(w->Item(juice)->KeySel);
  EXPECT_FALSE(w->Item(sugar)->KeySel);                  // no closing ";"
  EXPECT_FALSE(w->Item(test::rowOf(*w, 2002))->KeySel);  // after the bad line
  ASSERT_TRUE(w->BSaveClick());
  const std::vector<Baz> baza = records<Baz>(fileTable().baza);
  // Names are stored at a fixed length of 120, filled with underscores: ten letters plus 110 of
  // them. The name loaded from the file is padded in the same way.
  const QString tea120 = QStringLiteral("Чай чёрный") + QString(110, QLatin1Char('_'));
  for (int i : {1, 3, 4}) EXPECT_EQ(baza[i].name(), tea120) << i;
  EXPECT_EQ(baza[6].name(), (QStringLiteral("Морс вишня") + QString(120, QLatin1Char('_'))).left(120));
  EXPECT_EQ(baza[5].name(), "Сахар");

  auto v = test::openEditor<TFormEditName>();  // nothing changed, yet closing asks
  // The answer must be queued before close(), which asks at once. No cancels the closing, so the
  // window is still visible.
  s.boxes.rec.queueAnswer(MsgResult::No);
  v->close();
  EXPECT_EQ(s.lastBox(), "Выйти без сохранения изменений ?");
  EXPECT_TRUE(v->isVisible());
}

TEST(TextEditors, CustomsNumbersCountriesAndCodesAreCutAndCopied) {
  AttrStore s;
  auto w = test::openEditor<TFormEditGTD>();
  EXPECT_EQ(w->StGEdit->Cells(2, 0), "               Номер ГТД");
  const int tea = test::rowOf(*w, 2001), coffee = test::rowOf(*w, 2002);
  // Thirty-five digits go in and thirty are kept. The cut is made while editing, since the item
  // already holds the short text before the save.
  test::typeInto(*w, 2, tea, QString(35, QLatin1Char('7')));
  EXPECT_EQ(w->Item(tea)->b.name4(), QString(30, QLatin1Char('7')));
  test::selectCell(*w, 2, tea);
  // Copy and insert both work on the selected row, hence a selectCell before each. The inserted
  // number marks coffee just as typing would.
  w->MenuSavePrimClick();
  test::selectCell(*w, 2, coffee);
  w->MenuInsPrimClick();
  EXPECT_EQ(w->Item(coffee)->b.name4(), QString(30, QLatin1Char('7')));
  EXPECT_TRUE(w->Item(coffee)->KeySel);
  ASSERT_TRUE(w->BSaveClick());
  EXPECT_EQ(records<Baz>(fileTable().baza)[2].name4(), QString(30, QLatin1Char('7')));
  // Batch 5 belongs to 2003, which was neither typed nor pasted into, so its number must still be
  // empty.
  EXPECT_TRUE(records<Baz>(fileTable().baza)[5].name4().isEmpty());

  // The country editor's status line has just the padded code and a trailing blank, without the
  // price and date that the VAT editor adds.
  auto n = test::openEditor<TFormEditN3>();
  test::selectCell(*n, 2, test::rowOf(*n, 1234));
  EXPECT_EQ(n->StatusBar->currentMessage(), "Код товара - 01234 ");
  test::typeInto(*n, 2, test::rowOf(*n, 1234), "Россия");
  ASSERT_TRUE(n->BSaveClick());
  EXPECT_EQ(records<Baz>(fileTable().baza)[6].name3(), "Россия");
}

TEST(Name8Editor, CodesOnEmptyPlacesAndTheirFile) {
  AttrStore s;
  const QString path = moreEditorsTempFile("Коды у покупателя.txt");
  // Saved under a name typed without an extension: ".txt" is added.
  s.files.rec.queueFile(path.chopped(4));
  auto w = test::openEditor<TFormEditName8>();
  EXPECT_EQ(w->StGEdit->Count(), 5);  // one row per batch
  const int coffee = test::rowOf(*w, 2002), juice = test::rowOf(*w, 1234);
  // The limit of 24 counts the leading blanks: two blanks, one letter and 21 nines are kept out of
  // 33 characters. The export below writes the code without those blanks, which is why it expects
  // 21 nines.
  test::typeInto(*w, 2, coffee, "  К" + QString(30, QLatin1Char('9')));
  EXPECT_EQ(w->Item(coffee)->b.name8().size(), 24);
  // Fills the empty places with the goods' own code. Juice had none and gets "1234", while coffee
  // keeps the code typed above, as the exported file shows.
  w->MenuSetCodeClick();
  EXPECT_EQ(w->Item(juice)->b.name8(), "1234");
  w->MenuSaveToFileClick();
  ASSERT_EQ(s.files.rec.journal.size(), 1);
  // The journal records the name the dialog was opened with, which is the default file name and
  // not the path queued as the answer.
  EXPECT_EQ(QFileInfo(s.files.rec.journal[0].start).fileName(), "Коды у покупателя.txt");
  const QString text = cp::fromCp1251(test::readFile(path));
  EXPECT_TRUE(text.startsWith("2002;К" + QString(21, QLatin1Char('9')) + ";\r\n")) << text.toStdString();
  // One line per grid row, five in all, including the rows that were not edited by hand.
  EXPECT_EQ(text.count("\r\n"), 5);

  // The first editor was not saved, so the new one starts from the stored codes. The file then
  // clears one code and sets another.
  test::writeFile(path, "2003;;\r\n1234;A-1;\r\n");
  s.files.rec.queueFile(path);
  auto v = test::openEditor<TFormEditName8>();
  v->MenuLoadOfFileClick();
  EXPECT_EQ(v->Item(test::rowOf(*v, 1234))->b.name8(), "A-1");
  EXPECT_TRUE(v->Item(test::rowOf(*v, 2003))->KeySel);  // an empty code too
  ASSERT_TRUE(v->BSaveClick());
  EXPECT_EQ(records<Baz>(fileTable().baza)[6].name8(), "A-1");
}

TEST(PrimEditor, DatesTheExportAndTheSortByMakersCode) {
  AttrStore s;
  // Has to be set before the editor opens, because it decides whether the certificate date column
  // exists. It is cleared right after, and the open editor keeps its five columns.
  globals().FlagUseFastOpt = true;
  editCards(2001, [](Baz& b) { b.setDsert(fromQDate(QDate(2024, 5, 6))); });
  auto w = test::openEditor<TFormEditPrim>();
  globals().FlagUseFastOpt = false;
  EXPECT_EQ(w->StGEdit->ColCount(), 5);
  EXPECT_EQ(w->StGEdit->Cells(2, 0), "              Примечание");
  EXPECT_EQ(w->StGEdit->Cells(3, 0), "Дата серт.");
  const int tea = test::rowOf(*w, 2001), coffee = test::rowOf(*w, 2002);
  // A date that does not exist is refused as a whole: the row stays unmarked and keeps 06.05.24,
  // which is checked again in the stored batch after the save.
  test::typeInto(*w, 3, tea, "31.02.25");  // no such day: kept
  EXPECT_FALSE(w->Item(tea)->KeySel);
  // The two-digit year is read as 2025, not 1925.
  test::typeInto(*w, 3, coffee, "31.12.25");
  EXPECT_EQ(toQDate(w->Item(coffee)->b.dsert()), QDate(2025, 12, 31));
  w->StGEdit->GridRefresh();
  EXPECT_EQ(w->StGEdit->Cells(3, coffee + 1), "31.12.25");
  test::typeInto(*w, 2, coffee, "Серт. 12");
  // The date cell's editor takes two digits a part; the note's takes any text.
  test::selectCell(*w, 3, tea);
  // Opens the cell's editor with no starting text. The mask depends on the selected column, so the
  // column must be selected first.
  w->OpenGEdit(QString(), false);
  ASSERT_NE(w->StGEdit->Editor(), nullptr);
  EXPECT_EQ(w->StGEdit->Editor()->inputMask(), "00.00.00");
  w->StGEdit->EndEdit();
  EXPECT_FALSE(w->Item(tea)->KeySel);  // an empty date keeps the old one
  test::selectCell(*w, 2, tea);
  w->OpenGEdit(QString(), false);
  ASSERT_NE(w->StGEdit->Editor(), nullptr);
  EXPECT_TRUE(w->StGEdit->Editor()->inputMask().isEmpty());
  w->StGEdit->EndEdit();

  const QString path = moreEditorsTempFile("Список примечаний.txt");
  s.files.rec.queueFile(path);
  // The export is taken before the save, so the note for coffee comes from the grid and not from
  // the store. Rows without a note are written too, as "2003;;".
  w->MenuExpTxtClick();
  const QStringList lines = cp::fromCp1251(test::readFile(path)).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), w->StGEdit->Count());
  EXPECT_TRUE(lines.contains("2002;Серт. 12;"));
  EXPECT_TRUE(lines.contains("2003;;"));

  ASSERT_TRUE(w->BSaveClick());
  const std::vector<Baz> baza = records<Baz>(fileTable().baza);
  EXPECT_EQ(baza[2].name2(), "Серт. 12");
  EXPECT_EQ(toQDate(baza[2].dsert()), QDate(2025, 12, 31));
  EXPECT_EQ(toQDate(baza[1].dsert()), QDate(2024, 5, 6));

  // With this flag the name column starts with the padded code. It stays raised until the cell has
  // been read, and without the date flag the editor is back to three columns.
  globals().UseCode = true;
  auto v = test::openEditor<TFormEditPrim>();
  EXPECT_EQ(v->StGEdit->ColCount(), 3);
  // The check mark is set by hand because the handler is called directly, with no real click to
  // toggle it. The row of 2002 is looked up after the sort, since sorting may move it.
  v->MenuSpecSort->setChecked(true);
  v->MenuSpecSortClick();
  const int c2 = test::rowOf(*v, 2002);
  EXPECT_EQ(v->StGEdit->Cells(1, c2 + 1), "02002 " + v->Item(c2)->SpecName5() + " Кофе");
  globals().UseCode = false;
}

// Works on a bare list without the store or a window. Each of the four elements stands for one
// case of the import, and the maker's code in name51 is the key.
TEST(PrimImport, KeysMatchInAnyCaseButNotWithBlanks) {
  TStGCollect g;
  // Each element starts with the same old note, so a changed note or a mark can come from the
  // import alone.
  const auto add = [&](double code, const char* maker) {
    Baz b;
    b.setModel(code);
    b.setName51(QString::fromUtf8(maker));
    b.setName2(QStringLiteral("старое"));
    g.AtInsert(g.Count(), TBzElem::New05(b, false, 0));
  };
  add(1, "АБ-1");
  add(2, "ВГ-2");
  add(3, "ДЕ-3");
  add(4, "ЖЗ-4");
  const QString path = QDir::temp().filePath("lmw-prim-import.txt");
  // The lines in turn: a key in lower case, an empty line, the same key again, a key with blanks
  // around it, a note of one blank, and a note equal to the old one.
  test::writeFile(path, cp::toCp1251("аб-1;первый\r\n\r\nаб-1;второй\r\n ВГ-2 ;нет\r\nДЕ-3; \r\nЖЗ-4;старое\r\n"));
  PrimImportFile(g, path);
  QFile::remove(path);
  EXPECT_EQ(g.As<TBzElem>(0)->b.name2(), "первый");  // the first note of a key
  EXPECT_FALSE(g.As<TBzElem>(1)->KeySel);            // blanks around the key
  EXPECT_FALSE(g.As<TBzElem>(2)->KeySel);            // a blank note
  EXPECT_TRUE(g.As<TBzElem>(3)->KeySel);             // unchanged, still marked
}

// CenSel is the working number that moves, and sn is the stored one, which SnTake does not change
// here. Both start equal, from 1 to 6.
TEST(SnRenumber, ANewNumberMakesRoomAbove) {
  TStGCollect g;
  for (int i = 1; i <= 6; ++i) {  // A..F numbered 1..6
    Baz b;
    b.setModel(2000 + i);
    b.setSn(i);
    auto e = TBzElem::New05(b, false, 0);
    e->CenSel = i;
    g.AtInsert(g.Count(), std::move(e));
  }
  const auto numbers = [&] {
    std::vector<int> v;
    for (int i = 0; i < 6; ++i) v.push_back(static_cast<int>(g.As<TBzElem>(i)->CenSel));
    return v;
  };
  // E gives up 5 and takes 2. The others at 2 or above move up by one: B to 3, C to 4, D to 5 and
  // F from 6 to 7. A stays at 1.
  SnTake(g, 4, "2");  // E
  EXPECT_EQ(numbers(), (std::vector<int>{1, 3, 4, 5, 2, 7}));
  // Taking the number it already has still pushes the others up, so B, C, D and F move again and 3
  // is left free. Gaps are not closed.
  SnTake(g, 4, "2");
  EXPECT_EQ(numbers(), (std::vector<int>{1, 4, 5, 6, 2, 8}));
  SnTake(g, 0, "0");  // 0 moves nothing
  EXPECT_EQ(numbers(), (std::vector<int>{0, 4, 5, 6, 2, 8}));
  // Text that is not a number changes neither this row nor the others.
  SnTake(g, 1, "x");
  EXPECT_EQ(numbers(), (std::vector<int>{0, 4, 5, 6, 2, 8}));
  // B goes back to its stored 2 without making room, so B and E now share the number 2. Duplicates
  // are possible on this path.
  SnTake(g, 1, "2");  // its stored number: nothing moves
  EXPECT_EQ(numbers(), (std::vector<int>{0, 2, 5, 6, 2, 8}));
}

// Giving one row a number can shift others that the user did not touch, so the save cannot go by
// marks alone.
TEST(SNEditor, EveryRowIsStoredAndClosingAlwaysAsks) {
  AttrStore s;
  editCards(2002, [](Baz& b) { b.setSn(1); });
  editCards(2003, [](Baz& b) { b.setSn(2); });
  auto w = test::openEditor<TFormEditSN>();
  EXPECT_EQ(w->windowTitle(), "Редактирование порядкового номера товара");
  const int sugar = test::rowOf(*w, 2003);
  EXPECT_EQ(w->StGEdit->Cells(3, sugar + 1), "        2");
  // Sugar takes 1, which belongs to coffee, and coffee moves to 2. The mark column stays blank
  // even for the row that was typed into.
  test::typeInto(*w, 3, sugar, "1");
  w->StGEdit->GridRefresh();
  EXPECT_EQ(w->StGEdit->Cells(0, sugar + 1), "   ");
  // Closing is refused with No, and the same window then saves the numbers, so the refusal must
  // not lose the edits.
  s.boxes.rec.queueAnswer(MsgResult::No);
  w->close();
  EXPECT_EQ(s.lastBox(), "Выйти без сохранения изменений ?");
  ASSERT_TRUE(w->BSaveClick());
  const std::vector<Baz> baza = records<Baz>(fileTable().baza);
  EXPECT_EQ(baza[5].sn(), 1);
  EXPECT_EQ(baza[2].sn(), 2);  // moved up, never touched
}

TEST(MDEditor, TheCodeCommands) {
  AttrStore s;
  // A stored code other than 0 is needed so that pasting 0 further down counts as a change.
  editCards(2002, [](Baz& b) { b.setTvUID(5); });
  auto w = test::openEditor<TFormEditMD>();
  EXPECT_EQ(w->StGEdit->Cells(2, 0), "     Koд ");
  const int juice = test::rowOf(*w, 1234), coffee = test::rowOf(*w, 2002), tea = test::rowOf(*w, 2001);
  test::selectCell(*w, 3, juice);
  // Takes the goods' own code as the new universal code: 1234, shown right-aligned to six
  // characters.
  w->MenuSetClick();
  EXPECT_EQ(w->StGEdit->Cells(3, juice + 1), "  1234");
  test::selectCell(*w, 3, tea);
  // The copy takes the new code and not the stored one. Nothing was entered for tea, so the buffer
  // becomes 0.
  w->MenuSaveClick();  // no new code: 0
  EXPECT_EQ(w->BufMD, 0);
  test::selectCell(*w, 3, coffee);
  // The copied 0 is a real value, not "nothing to insert": it replaces the stored 5, marks coffee
  // and is saved as 0.
  w->MenuInsClick();  // stored 5: the new code 0
  EXPECT_TRUE(w->Item(coffee)->KeySel);
  test::typeInto(*w, 3, tea, "1.5");  // not whole: kept
  EXPECT_FALSE(w->Item(tea)->KeySel);
  ASSERT_TRUE(w->BSaveClick());
  const std::vector<Baz> baza = records<Baz>(fileTable().baza);
  EXPECT_EQ(baza[6].tvUID(), 1234);
  EXPECT_EQ(baza[2].tvUID(), 0);
}

TEST(MP2Editor, TheGrossWeightTransferAlsoUnderTheOutputVariant) {
  AttrStore s;
  editCards(2001, [](Baz& b) { b.setMip2(0.25); });
  // The output variant changes the window title and is read at opening. The commands below run
  // with the flag already cleared.
  globals().UsePV = true;
  auto w = test::openEditor<TFormEditMP2>();
  globals().UsePV = false;
  EXPECT_EQ(w->windowTitle(), "Редактирование % выхода ГП");
  EXPECT_EQ(w->StGEdit->ColCount(), 4);
  const int tea = test::rowOf(*w, 2001), coffee = test::rowOf(*w, 2002);
  test::typeInto(*w, 3, coffee, "1,5");
  EXPECT_TRUE(w->Item(coffee)->KeySel);
  // Coffee's stored weight is 0, so typing 0 undoes the edit: the mark goes and the mark column is
  // three blanks again.
  test::typeInto(*w, 3, coffee, "0");  // the stored weight again
  EXPECT_FALSE(w->Item(coffee)->KeySel);
  w->StGEdit->GridRefresh();
  EXPECT_EQ(w->StGEdit->Cells(0, coffee + 1), "   ");
  s.boxes.rec.queueAnswer(MsgResult::Yes);
  // Copies the net weight into the gross weight after a Yes. Tea has 0.25 and gets its own flag,
  // shown as " > ". Coffee has no net weight and is skipped, so its gross weight stays 0.
  w->MenuSetVBClick();
  EXPECT_EQ(s.lastBox(), "Перенести вес нетто в вес брутто по всем товарам ?");
  EXPECT_TRUE(w->Item(tea)->FlagInfo);
  EXPECT_FALSE(w->Item(coffee)->FlagInfo);  // no net weight
  EXPECT_EQ(w->StGEdit->Cells(0, tea + 1), " > ");
  ASSERT_TRUE(w->BSaveClick());
  const std::vector<Baz> baza = records<Baz>(fileTable().baza);
  for (int i : {1, 3, 4}) EXPECT_EQ(baza[i].vb(), 0.25) << i;
  EXPECT_EQ(baza[2].vb(), 0);
}

// The command saves the goods first and then carries volumes into the documents. The cases are a
// volume typed now (tea), one stored earlier (coffee), no volume (sugar) and a code missing from
// the goods (9999).
TEST(VolEditor, OnlyVolumesAboveZeroReachTheDocuments) {
  AttrStore s;
  editCards(2002, [](Baz& b) { b.setVol(0.5); });
  // Kept so that the line of 9999 can be compared as a whole record, not just by its volume.
  const std::vector<Prihod_2> nt0 = records<Prihod_2>(fileTable().nt_a);
  auto w = test::openEditor<TFormEditVol>();
  const int tea = test::rowOf(*w, 2001), sugar = test::rowOf(*w, 2003);
  EXPECT_EQ(w->StGEdit->Cells(2, test::rowOf(*w, 2002) + 1), " 0.500000");
  test::typeInto(*w, 3, tea, "0,125");
  test::typeInto(*w, 3, sugar, "0");  // the current volume: unmarked
  EXPECT_FALSE(w->Item(sugar)->KeySel);
  s.boxes.rec.queueAnswer(MsgResult::Yes);
  // Saves by itself: the goods file holds 0.125 without a call to BSaveClick.
  w->MenuSetAllDocClick();
  EXPECT_EQ(records<Baz>(fileTable().baza)[3].vol(), 0.125);
  const std::vector<Prihod_2> nt = records<Prihod_2>(fileTable().nt_a);
  EXPECT_EQ(nt[1].vol(), 0.125);
  EXPECT_TRUE(nt[2] == nt0[2]);  // 9999
  // 0.5 is coffee's stored volume, which was not edited here, so unmarked rows reach the documents
  // as well.
  EXPECT_EQ(records<Prihod_2>(fileTable().pt_a)[2].vol(), 0.5);
  EXPECT_EQ(records<Work_1>(fileTable().wz_a)[0].tl().vol(), 0.125);
  EXPECT_EQ(records<Prihod_2>(fileTable().at_a)[1].vol(), 0);  // sugar has no volume
  EXPECT_EQ(records<Baz>(fileTable().initbaza)[0].vol(), 0.125);
  EXPECT_EQ(records<Baz>(fileTable().initbaza)[1].vol(), 0);
}

TEST(MinKlEditor, NewMinimumStockIsSaved) {
  AttrStore s;
  auto w = test::openEditor<TFormEditMinKl>();
  EXPECT_EQ(w->StGEdit->Cells(3, 0), "Новое мин. кол-во");
  const int juice = test::rowOf(*w, 1234);
  // Juice is batch 6 of the goods file, which is where the save is checked.
  test::typeInto(*w, 3, juice, "12");
  ASSERT_TRUE(w->BSaveClick());
  EXPECT_EQ(records<Baz>(fileTable().baza)[6].min_kl(), 12);
}

TEST(MoreEditors, EachMenuRowOpensItsEditor) {
  AttrStore s;
  test::EditorMenu menu;
  // Pairs a menu item's object name with the title its window must have. A new attribute editor
  // needs a row here to be covered.
  const struct {
    const char* item;
    const char* caption;
  } cases[] = {
      {"MenuSetGrups", "Редактирование товарных групп"},
      {"MenuEditMP", "Редактирование минимальных партий"},
      {"MenuEditNDS", "Редактирование ставок НДС"},
      {"MenuSetName", "Редактирование наименований"},
      {"MenuSetGTD", "Редактирование номера ГТД"},
      {"MenuSetName3", "Редактирование страны происхождения"},
      {"MenuSetPrim", "Редактирование примечаний (сертификатов)"},
      {"MenuEditMP2", "Редактирование веса единицы товара"},
      {"MenuEditSN", "Редактирование порядкового номера товара"},
      {"MenuEditMD", "Редактирование универсальных кодов товаров"},
      {"MenuEditVol", "Редактирование объема единицы товара"},
      {"MenuEditMinKl", "Редактирование минимального остатка"},
      {"MenuEditName8", "Редактирование дополнительных кодов товара"},
      {"MenuSetNameFS", "Редактирование файлов сертификатов"},
  };
  for (const auto& c : cases) {
    // The test owns the window that click returns and deletes it before the next one opens. The
    // cast to TFormEditAttr proves that a real attribute editor came up and not just some widget.
    auto* w = qobject_cast<QWidget*>(menu.click(c.item));
    ASSERT_NE(w, nullptr) << c.item;
    EXPECT_NE(dynamic_cast<TFormEditAttr*>(w), nullptr) << c.item;
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption)) << c.item;
    delete w;
  }
  // These two items must show the refusal and return no window in SQL mode. The flag is global, so
  // it is put back at the end for the tests that follow.
  globals().FlagSQL = true;
  for (const char* item : {"MenuEditSN", "MenuEditMD"}) {
    EXPECT_EQ(menu.click(item), nullptr) << item;
    EXPECT_EQ(s.lastBox(), "В данной версии программы операция не поддерживается !") << item;
  }
  globals().FlagSQL = false;
}

namespace {

// Runs the editors against a real database. Rows go in through the data module and results are
// read back with plain SQL, so a check does not depend on the editor's own reading.
class MoreSql : public test::SqlFixture {
 protected:
  ScopedRecordingPresenter boxes;
  // Closes the data module's connection after each test, so that the next one does not inherit it.
  void TearDown() override { DataModGoods().DisConnectDB(); }
  // Batches of one code differ in their price: one batch per batch key.
  int price = 0;
  // Returns void because ASSERT_GT can be used only in such a function. The price goes up before
  // each insert, so repeated calls with one code give separate batches.
  void batch(double code, const QString& name) {
    Baz b;
    b.setModel(code);
    b.setName(name);
    b.setP_c(++price);
    ASSERT_GT(DataModGoods().InsertBaza(b, true), 0);
  }
  // The condition is pasted into the query as it is, so string values need their own SQL quotes.
  int count(const QString& where) { return scalar("SELECT COUNT(*) FROM BAZA WHERE " + where).toInt(); }
};

}  // namespace

TEST_F(MoreSql, NamesLoadAsStoredAndSaveEveryBatch) {
  batch(2001, "Чай__");
  batch(2001, "Чай__");
  auto w = test::openEditor<TFormEditName>();
  EXPECT_EQ(w->windowTitle(), "(SQL) Редактирование наименований");
  // Two batches of one code make one row, and the save at the end must still reach both of them.
  ASSERT_EQ(w->StGEdit->Count(), 1);
  EXPECT_EQ(w->Item(0)->More().Prim, "Чай__");  // untrimmed
  test::typeInto(*w, 2, 0, "Чай зелёный");
  ASSERT_TRUE(w->BSaveClick());
  // STARTING WITH compares a literal prefix. In LIKE the underscores would match any character,
  // and the padding would not be proved.
  EXPECT_EQ(count("BAZA_MODEL = 2001 AND BAZA_NAME STARTING WITH 'Чай зелёный___'"), 2);
}

TEST_F(MoreSql, NotesAndDatesAndTheVolumePassStopsAfterTheSave) {
  batch(2001, "Чай");
  batch(2001, "Чай");
  {
    // The block ends before the volume editor is opened, so the two editors do not work on the
    // goods at the same time.
    globals().FlagUseFastOpt = true;
    auto w = test::openEditor<TFormEditPrim>();
    globals().FlagUseFastOpt = false;
    // The popup handler decides which items are visible, so it has to run before the check.
    w->PopMenuEditPrimPopup();
    EXPECT_TRUE(w->MenuImport->isVisible());
    test::typeInto(*w, 2, 0, "Серт. 5");
    test::typeInto(*w, 3, 0, "01.02.26");
    ASSERT_TRUE(w->BSaveClick());
    // "01.02.26" is day first, so 1 February 2026. The cast to DATE leaves any time of day out of
    // the comparison.
    EXPECT_EQ(count("BAZA_NAME2 = 'Серт. 5' AND CAST(BAZA_DSERT AS DATE) = '2026-02-01'"), 2);
  }
  auto v = test::openEditor<TFormEditVol>();
  EXPECT_EQ(v->windowTitle(), "(SQL) Редактирование объема единицы товара");
  test::typeInto(*v, 3, 0, "1.25");
  boxes.rec.queueAnswer(MsgResult::Yes);
  // In SQL mode the command saves the goods and then refuses the pass over documents. The order
  // shows in the result: the message is the last one, yet both batches hold 1.25.
  v->MenuSetAllDocClick();
  EXPECT_EQ(boxes.rec.journal.last().text, "В данной версии программы операция не поддерживается !");
  EXPECT_EQ(count("BAZA_VOL = 1.25"), 2);
}
