// The barcode editor over a store written by the shared fixture: rows per
// goods batch, the save into every batch of a code under another station's
// changes, the EAN-13 check and generation, the barcode file and the two
// copies into the stored documents.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "AttrFixture.h"
#include "base/Ean13.h"
#include "base/messages/MessageCatalog.h"
#include "base/text/TextConv.h"
#include "goods/editors/BarCodes.h"
#include "goods/editors/ui/FormEditName6.h"
#include "store/lock/FlatStoreLock.h"

using namespace lmw;
using namespace lmw::goods;
using test::AttrStore;
using test::records;

namespace {

std::vector<Baz> cardsOf(double code) {
  std::vector<Baz> out;
  for (const Baz& b : records<Baz>(fileTable().baza))
    if (b.model() == code) out.push_back(b);
  return out;
}

void writeText(const QString& path, const QString& text) { test::writeFile(path, cp::toCp1251(text)); }

}  // namespace

TEST(AttrRows, FileRowsArePerBatchAndSqlKeysOrderByName) {
  AttrStore s;
  auto w = test::openEditor<TFormEditName6>();
  // 500 and 1000 are no goods; 2001 has two batches that differ and one
  // equal to the first.
  ASSERT_EQ(w->StGEdit->Count(), 5);
  QStringList names;
  for (int i = 0; i < w->StGEdit->Count(); ++i) names << w->Item(i)->b.name();
  EXPECT_EQ(names, (QStringList{"Кофе", "Сахар", "Сок", "Чай", "Чай"}));
  EXPECT_EQ(w->Item(test::rowOf(*w, 2001))->Nom, 1);  // the first of the equal batches
  EXPECT_EQ(w->Item(test::rowOf(*w, 2001, 1))->Nom, 3);
  EXPECT_EQ(w->windowTitle(), "Редактирование штрих-кодов");
  EXPECT_EQ(w->StGEdit->Cells(2, 0), " Штрих-код");

  w->MenuSortClick();  // by code: "01234 Сок" first
  EXPECT_EQ(w->StGEdit->Cells(1, 1), "01234 Сок");
  EXPECT_EQ(w->StrFind(0).left(5), "01234");
  w->MenuSortClick();
  EXPECT_FALSE(globals().UseCode);
  EXPECT_FALSE(w->IsEdit());
}

TEST(BarCodeEditor, TheSaveReachesEveryBatchOfTheCodeAndKeepsTheOtherBytes) {
  AttrStore s;
  const std::vector<Baz> before = records<Baz>(fileTable().baza);
  {
    auto w = test::openEditor<TFormEditName6>();
    const int row = test::rowOf(*w, 2001, 1);
    test::typeInto(*w, 2, row, "4607001234567 ");
    test::typeInto(*w, 3, row, "12,5");
    test::typeInto(*w, 7, row, "300");  // out of range: refused
    EXPECT_TRUE(s.lastBox().startsWith("Ошибка проверки диапазона"));
    EXPECT_EQ(w->Item(row)->b.art3(), 0);
    test::typeInto(*w, 7, row, "7");
    ASSERT_TRUE(w->IsEdit());
    ASSERT_TRUE(w->BSaveClick());
  }
  const std::vector<Baz> after = records<Baz>(fileTable().baza);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    Baz want = before[i];
    if (want.model() == 2001) {
      want.setName6("4607001234567");  // stored trimmed
      want.setMip61(12.5);
      want.setArt3(7);
      want.setName61(QString());
      want.setName62(QString());
      want.setMip62(0);
    }
    EXPECT_TRUE(after[i] == want) << "record " << i;
  }
}

// The other workstation: notes every batch of 2001 and adds a new batch of
// it, between this station's load and save.
TEST(DISABLED_AttrOtherStation, ChangesTheCatalogue) {
  const QString base = qEnvironmentVariable("LMW_ATTR_FOLDER");
  ASSERT_FALSE(base.isEmpty());
  globals().DirBase = base;
  AssignFileNames();
  FlatStoreLocker lock(FlatLockWrite);
  std::vector<Baz> v = records<Baz>(fileTable().baza);
  for (Baz& b : v)
    if (b.model() == 2001) b.setName2("чужая заметка");
  Baz added = v[1];
  added.setP_c(99);
  v.push_back(added);
  test::writeRecords(fileTable().baza, v);
}

TEST(BarCodeEditor, ChangesOfAnotherStationBetweenLoadAndSaveSurvive) {
  AttrStore s;
  auto w = test::openEditor<TFormEditName6>();
  QProcess other;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LMW_ATTR_FOLDER", globals().DirBase);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  other.setProcessEnvironment(env);
  other.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_AttrOtherStation.*"});
  ASSERT_TRUE(other.waitForFinished(30000));
  ASSERT_EQ(other.exitCode(), 0) << other.readAll().toStdString();
  test::typeInto(*w, 2, test::rowOf(*w, 2001), "NEW");
  ASSERT_TRUE(w->BSaveClick());
  const std::vector<Baz> tea = cardsOf(2001);
  ASSERT_EQ(tea.size(), 4u);
  for (const Baz& b : tea) {
    EXPECT_EQ(b.name6(), "NEW");
    EXPECT_EQ(b.name2(), "чужая заметка");
  }
  EXPECT_EQ(tea.back().p_c(), 99);
}

TEST(BarCodeEditor, TheCheckAcceptsOnlyThirteenDigitsWithTheirCheckDigit) {
  AttrStore s;
  auto w = test::openEditor<TFormEditName6>();
  const int row = test::rowOf(*w, 2002);
  test::selectCell(*w, 2, row);
  const struct {
    const char* code;
    bool ok;
  } cases[] = {{"4600000000008", true}, {"4600000000003", false}, {"460000000000", false},
               {"46000000000081", false}, {"460000000000A", false}, {"2005000001239", true}};
  for (const auto& c : cases) {
    w->Item(row)->b.setName6(QString::fromLatin1(c.code));
    w->MenuTestBarCodeClick();
    EXPECT_EQ(s.lastBox(), c.ok ? "Штрих-код корректный." : "Штрих-код не соответствует стандарту EAN13 !") << c.code;
  }
  // Column 4 tests the first package's barcode.
  test::selectCell(*w, 4, row);
  w->MenuTestBarCodeClick();
  EXPECT_EQ(s.lastBox(), "Штрих-код не соответствует стандарту EAN13 !");  // "222"
}

TEST(BarCodeEditor, GenerationBuildsTheInStoreCodeOrNothing) {
  Baz b;
  b.setModel(123);
  b.setSize_code(5);
  b.setName6("old");
  TBzElem e = TBzElem::Create05(b, false, 0);
  ASSERT_TRUE(GenerateRowBarCode(e));
  EXPECT_EQ(e.b.name6(), "2005000001239");
  EXPECT_TRUE(e.KeySel);
  b.setModel(123456789);
  TBzElem big = TBzElem::Create05(b, false, 0);
  EXPECT_FALSE(GenerateRowBarCode(big));
  EXPECT_EQ(big.b.name6(), "old");
  EXPECT_FALSE(big.KeySel);
}

TEST(BarCodeEditor, FillsOfEmptyBarcodesTouchOnlyEmptyRows) {
  AttrStore s;
  auto w = test::openEditor<TFormEditName6>();
  w->MenuSetCodeClick();
  EXPECT_EQ(w->Item(test::rowOf(*w, 2003))->b.name6(), "2003");
  EXPECT_EQ(w->Item(test::rowOf(*w, 2002))->b.name6(), "4600000000003");
  EXPECT_FALSE(w->Item(test::rowOf(*w, 2002))->KeySel);
  w->Item(test::rowOf(*w, 2003))->b.setName6(" ");
  w->MenuGenerateAllBarCodeClick();
  EXPECT_EQ(w->Item(test::rowOf(*w, 2003))->b.name6(), GenBarCode13(0, 2003));
  EXPECT_EQ(w->Item(test::rowOf(*w, 2001))->b.name6(), "111");
}

TEST(BarCodeFile, TheThreeLoadsWithAndWithoutTheClosingSemicolon) {
  AttrStore s;
  const QString path = globals().DirTemp + "/codes.txt";
  for (int i = 0; i < 4; ++i) s.files.rec.queueFile(path);
  // 2002 gets a new code; 2003's line lacks the closing ";" (an empty code);
  // 1234 has an empty code.
  writeText(path, "2002;4600000000010;\r\n2003;777\r\n1234;;\r\n");
  {
    auto w = test::openEditor<TFormEditName6>();
    w->Item(test::rowOf(*w, 1234))->b.setName6("555");
    const long long looked = AttrRowsLookedAt();
    w->LoadOfFile(BarCodeLoad::Replace);
    // Each line of the file looked at its own code's rows only, not at the
    // whole grid for each line.
    long long ofTheCodes = 0;
    for (int i = 0; i < w->StGEdit->Count(); ++i)
      for (int32_t code : {2002, 2003, 1234}) ofTheCodes += AttrCode(w->Item(i)->b) == code;
    EXPECT_EQ(AttrRowsLookedAt() - looked, ofTheCodes);
    EXPECT_LT(ofTheCodes, w->StGEdit->Count());
    EXPECT_EQ(w->Item(test::rowOf(*w, 2002))->b.name6(), "4600000000010");
    EXPECT_EQ(w->Item(test::rowOf(*w, 2003))->b.name6(), "");
    EXPECT_TRUE(w->Item(test::rowOf(*w, 2003))->KeySel);
    EXPECT_EQ(w->Item(test::rowOf(*w, 1234))->b.name6(), "");  // cleared
  }
  writeText(path, "2002;4600000000010;\r\n2003;777;\r\n");
  {
    auto w = test::openEditor<TFormEditName6>();
    w->LoadOfFile(BarCodeLoad::OnlyEmpty);
    EXPECT_EQ(w->Item(test::rowOf(*w, 2002))->b.name6(), "4600000000003");  // not empty: kept
    EXPECT_EQ(w->Item(test::rowOf(*w, 2003))->b.name6(), "777");
    EXPECT_FALSE(w->Item(test::rowOf(*w, 2002))->KeySel);
  }
  {
    auto w = test::openEditor<TFormEditName6>();
    s.boxes.rec.clear();
    s.boxes.rec.queueAnswer(MsgResult::Yes);
    w->LoadOfFile(BarCodeLoad::AskReplace);
    ASSERT_EQ(s.boxes.rec.journal.size(), 1);  // 2003 is empty: never filled, never asked
    EXPECT_EQ(s.boxes.rec.journal[0].text,
              "Кофе старый штрих-код 4600000000003\n\rновый штрих-код 4600000000010\n\rЗаменить ?");
    EXPECT_EQ(w->Item(test::rowOf(*w, 2002))->b.name6(), "4600000000010");
    EXPECT_EQ(w->Item(test::rowOf(*w, 2003))->b.name6(), "");
  }
  // A line without a whole code ends the load after the lines before it.
  writeText(path, "2003;888;\r\n\r\n2002;999;\r\n");
  {
    auto w = test::openEditor<TFormEditName6>();
    w->LoadOfFile(BarCodeLoad::Replace);
    EXPECT_EQ(w->Item(test::rowOf(*w, 2003))->b.name6(), "888");
    EXPECT_EQ(w->Item(test::rowOf(*w, 2002))->b.name6(), "4600000000003");
    EXPECT_FALSE(s.lastBox().isEmpty());
  }
  EXPECT_TRUE(s.files.rec.answers.isEmpty());
}

TEST(BarCodeFile, TheSaveWritesTrimmedUnitBarcodesInGridOrder) {
  AttrStore s;
  auto w = test::openEditor<TFormEditName6>();
  const QString path = globals().DirTemp + "/Штрих_коды.txt";
  s.files.rec.queueFile(path);
  w->Item(test::rowOf(*w, 2003))->b.setName6("  9 ");
  w->MenuSaveToFileClick();
  ASSERT_EQ(s.files.rec.journal.size(), 1);
  EXPECT_EQ(s.files.rec.journal[0].kind, FileDialogKind::SaveFile);
  EXPECT_EQ(QFileInfo(s.files.rec.journal[0].start).fileName(), "Штрих_коды.txt");
  EXPECT_EQ(cp::fromCp1251(test::readFile(path)), "2002;4600000000003;\r\n2003;9;\r\n2001;111;\r\n2001;112;\r\n");
}

namespace {

std::vector<Prihod_2> barCodeEditorLines(const StoreFile& f) { return records<Prihod_2>(f); }

}  // namespace

TEST(BarCodeDocs, TheButtonCopiesTheFirstRowIntoNumberedDocumentsOnly) {
  AttrStore s;
  const std::vector<Prihod_2> pt0 = barCodeEditorLines(fileTable().pt_a);
  auto w = test::openEditor<TFormEditName6>();
  const int first = test::rowOf(*w, 2001), second = test::rowOf(*w, 2001, 1);
  test::typeInto(*w, 4, first, "P1");
  test::typeInto(*w, 2, second, "SECOND");
  test::typeInto(*w, 2, test::rowOf(*w, 2002), "");  // an empty barcode is copied as well
  s.boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButSetToDocClick();
  EXPECT_EQ(s.boxes.rec.journal[0].text, "Поставить штрих-коды во всех документах ?");
  EXPECT_EQ(s.boxes.rec.journal[0].defaultButton, MsgResult::No);
  // The catalogue was saved: every batch of 2001 holds the later row's code.
  for (const Baz& b : cardsOf(2001)) EXPECT_EQ(b.name6(), "SECOND");
  const std::vector<Prihod_2> pt = barCodeEditorLines(fileTable().pt_a);
  // Receipt 1: lines 1..3; receipt 0: line 5 (line 4 is its placeholder).
  EXPECT_EQ(pt[1].name6(), "111");
  EXPECT_EQ(pt[1].name61(), "P1");
  EXPECT_EQ(pt[2].name6(), "");
  EXPECT_EQ(pt[2].mip61(), 6);
  EXPECT_EQ(pt[2].name61(), "222");
  EXPECT_EQ(pt[2].art3(), 3);
  EXPECT_TRUE(pt[3] == pt0[3]);  // goods 9999 is not in the grid
  EXPECT_TRUE(pt[5] == pt0[5]);  // the document numbered 0
  EXPECT_EQ(barCodeEditorLines(fileTable().nt_a)[1].name6(), "111");
  EXPECT_EQ(barCodeEditorLines(fileTable().vt_a)[1].name61(), "222");
  EXPECT_EQ(barCodeEditorLines(fileTable().nt_a).back().name6(), "loose");  // no header holds it
  EXPECT_TRUE(w->IsEdit());  // the marks stay: closing still asks
}

// The database's document lines are not rewritten from the editor: the
// button refuses after its question, before saving anything.
TEST(BarCodeDocs, TheButtonSetsNothingWhereTheDatabaseKeepsTheDocuments) {
  AttrStore s;
  const std::vector<Prihod_2> pt0 = barCodeEditorLines(fileTable().pt_a);
  const std::vector<Baz> baza0 = records<Baz>(fileTable().baza);
  auto w = test::openEditor<TFormEditName6>();
  test::typeInto(*w, 2, test::rowOf(*w, 2001), "SQLSIDE");
  globals().FlagSQL = true;
  s.boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButSetToDocClick();
  globals().FlagSQL = false;
  ASSERT_EQ(s.boxes.rec.journal.size(), 2);
  EXPECT_EQ(s.boxes.rec.journal[0].text, "Поставить штрих-коды во всех документах ?");
  EXPECT_EQ(s.lastBox(), "В данной версии программы операция не поддерживается !");
  EXPECT_TRUE(barCodeEditorLines(fileTable().pt_a) == pt0);
  EXPECT_TRUE(records<Baz>(fileTable().baza) == baza0);
  EXPECT_TRUE(w->IsEdit());
}

TEST(BarCodeDocs, TheWalkCopiesTheLastRowsUnitBarcodeIntoSevenFiles) {
  AttrStore s;
  const std::vector<Prihod_2> pt0 = barCodeEditorLines(fileTable().pt_a), vt0 = barCodeEditorLines(fileTable().vt_a);
  const std::vector<Baz> baza0 = records<Baz>(fileTable().baza);
  auto w = test::openEditor<TFormEditName6>();
  test::typeInto(*w, 2, test::rowOf(*w, 2001), "FIRST");
  test::typeInto(*w, 2, test::rowOf(*w, 2002), "");  // empty: documents keep theirs
  s.boxes.rec.queueAnswer(MsgResult::No);
  w->MenuSetAllClick();  // saved, then No: documents untouched
  EXPECT_EQ(cardsOf(2001)[0].name6(), "FIRST");
  EXPECT_TRUE(barCodeEditorLines(fileTable().pt_a) == pt0);

  s.boxes.rec.queueAnswer(MsgResult::Yes);
  w->MenuSetAllClick();
  const std::vector<Prihod_2> pt = barCodeEditorLines(fileTable().pt_a);
  EXPECT_EQ(pt[1].name6(), "112");   // the later of the two rows of 2001
  EXPECT_EQ(pt[5].name6(), "112");   // the walk ignores the headers
  EXPECT_EQ(pt[1].name61(), "");     // only the unit barcode
  EXPECT_TRUE(pt[2] == pt0[2]);      // 2002's value is empty
  EXPECT_TRUE(pt[3] == pt0[3]);      // 9999 is not in the grid
  EXPECT_EQ(barCodeEditorLines(fileTable().nt_a).back().name6(), "112");
  EXPECT_TRUE(barCodeEditorLines(fileTable().vt_a) == vt0);
  const std::vector<Work_1> acts = records<Work_1>(fileTable().wz_a);
  EXPECT_EQ(acts[0].tl().name6(), "112");
  EXPECT_EQ(acts[0].tl().name7(), "шт");
  const std::vector<Baz> init = records<Baz>(fileTable().initbaza);
  EXPECT_EQ(init[0].name6(), "112");
  EXPECT_EQ(init[1].name6(), "");
  // The catalogue itself is not one of the seven files.
  EXPECT_EQ(records<Baz>(fileTable().baza)[3].name6(), "FIRST");
}
