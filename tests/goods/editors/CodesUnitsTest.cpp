// The manufacturers' codes and units editors over the fixture store: the
// copy buffer, the code file, the eight-file pass and, on the embedded
// engine, the save through the data module that stops before the pass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstring>

#include "AttrFixture.h"
#include "support/SqlFixture.h"
#include "goods/editors/BarCodes.h"
#include "goods/editors/CodesUnits.h"
#include "goods/editors/ui/FormEditArt.h"
#include "goods/editors/ui/FormEditDC.h"
#include "goods/editors/ui/FormEditName6.h"

using namespace lmw;
using namespace lmw::goods;
using test::AttrStore;
using test::records;

// The writers of the walks put the same bytes into a record as the record's
// own setter of the value: the length byte, the text in Windows-1251, cut to
// the field, and the old bytes past it left as they were.
TEST(AttrWalkWriters, WriteWhatTheRecordsSettersWrite) {
  const QString longCode = QStringLiteral("4600000000001-длинный-хвост-за-полем");
  const std::vector<std::pair<double, QString>> rows = {
      {1001, QStringLiteral("4601234567890")}, {1002, QStringLiteral("штрих ёЁ")}, {1003, longCode}, {1004, QString()}};
  TStGCollect grid;
  for (size_t i = 0; i < rows.size(); ++i) {
    Baz b;
    b.setModel(rows[i].first);
    b.setName6(rows[i].second);
    b.setName7(QStringLiteral("  ") + rows[i].second);  // units are trimmed
    grid.AtInsert(grid.Count(), TBzElem::New05(b, true, int32_t(i)));
  }
  auto filled = [](auto r) {
    std::memset(r.data(), 0x5A, sizeof(r));
    return r;
  };
  const DocAttrWriter name6 = Name6Writer(grid), units = MeraWriter(grid);
  for (const auto& [code, value] : rows) {
    Prihod_2 l = filled(Prihod_2{}), lWant = l;
    Baz c = filled(Baz{}), cWant = c;
    EXPECT_EQ(name6.line(code, l), !value.isEmpty());
    EXPECT_EQ(name6.card(code, c), !value.isEmpty());
    if (!value.isEmpty()) {
      lWant.setName6(value.left(30));
      cWant.setName6(value.left(30));
    }
    EXPECT_TRUE(l == lWant) << code;
    EXPECT_TRUE(c == cWant) << code;
    EXPECT_EQ(units.line(code, l), !value.isEmpty());
    EXPECT_EQ(units.card(code, c), !value.isEmpty());
    const QString unit = (QStringLiteral("  ") + value).left(10).trimmed();
    if (!value.isEmpty()) {
      lWant.setName7(unit);
      cWant.setName7(unit);
    }
    EXPECT_TRUE(l == lWant) << code;
    EXPECT_TRUE(c == cWant) << code;
  }
  Prihod_2 none;
  EXPECT_FALSE(name6.line(9999, none));  // not in the grid
}

TEST(ArtEditor, CopyBufferAndTheCodeFile) {
  AttrStore s;
  auto w = test::openEditor<TFormEditArt>();
  EXPECT_EQ(w->windowTitle(), "Редактирование товарных кодов производителей");
  const int coffee = test::rowOf(*w, 2002), sugar = test::rowOf(*w, 2003);
  test::selectCell(*w, 1, coffee);
  w->MenuInsClick();  // the name column: nothing
  EXPECT_FALSE(w->Item(coffee)->KeySel);
  test::selectCell(*w, 2, coffee);
  w->MenuInsClick();  // before any "Запомнить": the empty buffer empties the code
  EXPECT_EQ(w->Item(coffee)->b.name5(), "");
  EXPECT_TRUE(w->Item(coffee)->KeySel);
  test::selectCell(*w, 3, coffee);
  w->MenuSaveClick();
  test::selectCell(*w, 3, sugar);
  w->MenuInsClick();
  EXPECT_EQ(w->Item(sugar)->b.name51(), "К-2");
  test::typeInto(*w, 3, sugar, QString(25, QLatin1Char('x')));
  EXPECT_EQ(w->Item(sugar)->b.name51().size(), 20);

  const QString path = globals().DirTemp + "/art.txt";
  test::writeFile(path, "1234;   ;J-2;J-3;\r\n2002;A;B;\r\n");
  s.files.rec.queueFile(path);
  const int juice = test::rowOf(*w, 1234);
  w->LoadOfFileClick(true);
  EXPECT_EQ(w->Item(juice)->b.name5(), "");  // blanks only: unchanged
  EXPECT_EQ(w->Item(juice)->b.name51(), "J-2");
  EXPECT_EQ(w->Item(juice)->b.name_fs(), "");  // code 3 is never loaded
  EXPECT_EQ(w->Item(coffee)->b.name5(), "A");  // was emptied above
  EXPECT_EQ(w->Item(coffee)->b.name51(), "К-2");  // not empty: kept
}

TEST(ArtEditor, ThePassWritesTheCatalogueCodesIntoEightFiles) {
  AttrStore s;
  const std::vector<Prihod_2> pt0 = records<Prihod_2>(fileTable().pt_a);
  auto w = test::openEditor<TFormEditArt>();
  test::typeInto(*w, 2, test::rowOf(*w, 2001, 1), "Ч-новый");  // the later row: batches get it, the pass takes the first
  s.boxes.rec.queueAnswer(MsgResult::No);
  w->MenuSetAllClick();  // saved, then No
  EXPECT_EQ(s.boxes.rec.journal[0].text, "Проставить текущие значения во все документы ?");
  for (const Baz& b : records<Baz>(fileTable().baza)) {
    if (b.model() != 2001) continue;
    EXPECT_EQ(b.name5(), "Ч-новый");
  }
  EXPECT_TRUE(records<Prihod_2>(fileTable().pt_a) == pt0);
  s.boxes.rec.queueAnswer(MsgResult::Yes);
  w->MenuSetAllClick();
  const std::vector<Prihod_2> pt = records<Prihod_2>(fileTable().pt_a);
  EXPECT_EQ(pt[1].name5(), "Ч-1");  // first row of 2001, as loaded
  EXPECT_EQ(pt[2].name5(), "К-1");
  EXPECT_EQ(pt[2].name51(), "К-2");
  EXPECT_TRUE(pt[3] == pt0[3]);  // 9999: not in the grid
  // 2003 has no code in the catalogue: the line keeps its own.
  EXPECT_EQ(records<Prihod_2>(fileTable().at_a)[1].name5(), "С-старый");
  EXPECT_EQ(records<Work_1>(fileTable().wz_a)[0].tl().name5(), "Ч-1");
  EXPECT_EQ(records<Baz>(fileTable().initbaza)[0].name5(), "Ч-1");
  EXPECT_EQ(records<Baz>(fileTable().initbaza)[1].name5(), "С-1");
  // The catalogue's own batches are passed too: the first row's code again.
  EXPECT_EQ(records<Baz>(fileTable().baza)[3].name5(), "Ч-1");
  EXPECT_TRUE(w->IsEdit());
}

TEST(MeraEditor, ThePassWritesNonBlankUnitsAndTheActsProductLine) {
  AttrStore s;
  auto w = test::openEditor<TFormEditMera>();
  EXPECT_EQ(w->StGEdit->Cells(2, 0), "Единица измерения");
  const int coffee = test::rowOf(*w, 2002);
  test::typeInto(*w, 2, coffee, "кг");  // the same unit: no mark
  EXPECT_FALSE(w->Item(coffee)->KeySel);
  test::typeInto(*w, 2, coffee, "килограммовая");
  EXPECT_EQ(w->Item(coffee)->b.name7(), "килограммо");
  test::selectCell(*w, 1, coffee);
  w->MenuSaveClick();  // the unit whatever the column
  test::selectCell(*w, 1, test::rowOf(*w, 1234));
  w->MenuInsClick();
  EXPECT_EQ(w->Item(test::rowOf(*w, 1234))->b.name7(), "килограммо");
  s.boxes.rec.queueAnswer(MsgResult::Yes);
  w->MenuSetAllClick();
  EXPECT_EQ(records<Prihod_2>(fileTable().vt_a)[1].name7(), "килограммо");
  EXPECT_EQ(records<Prihod_2>(fileTable().wt_a)[1].name7(), "килограммо");
  EXPECT_EQ(records<Work_1>(fileTable().wz_a)[0].tl().name7(), "пач");
  // Sugar's unit is blank in the catalogue: the line keeps "пакет".
  EXPECT_EQ(records<Prihod_2>(fileTable().at_a)[1].name7(), "пакет");
  EXPECT_EQ(records<Baz>(fileTable().initbaza)[1].name7(), "мешок");
  EXPECT_EQ(records<Baz>(fileTable().initbaza)[0].name7(), "пач");
  EXPECT_EQ(records<Prihod_2>(fileTable().pt_a)[3].name7(), "шт");  // 9999
}

namespace {

class AttrSql : public test::SqlFixture {
 protected:
  ScopedRecordingPresenter boxes;
  void TearDown() override { DataMod().DisConnectDB(); }
  void batch(double code, double price, const QString& name) {
    Baz b;
    b.setModel(code);
    b.setP_c(price);
    b.setName(name + QString(120 - name.size(), QLatin1Char('_')));
    b.setName7(QStringLiteral("шт"));
    ASSERT_GT(DataMod().InsertBaza(b, true), 0);
  }
  int count(const QString& where) { return scalar("SELECT COUNT(*) FROM BAZA WHERE " + where).toInt(); }
};

}  // namespace

TEST_F(AttrSql, OneRowPerCodeAndTheSaveReachesEveryBatch) {
  batch(2001, 1, "Чай");
  batch(2001, 2, "Чай");
  batch(2002, 3, "Кофе");
  batch(500, 3, "Группа");
  auto w = test::openEditor<TFormEditName6>();
  EXPECT_EQ(w->windowTitle(), "(SQL) Редактирование штрих-кодов");
  ASSERT_EQ(w->StGEdit->Count(), 3);  // no code limit in SQL mode
  const int tea = test::rowOf(*w, 2001);
  EXPECT_EQ(w->Item(tea)->b.name(), "Чай");  // trimmed
  EXPECT_EQ(w->Item(tea)->b.p_c(), 2);  // the newest batch
  test::typeInto(*w, 2, tea, "4600000000003");
  test::typeInto(*w, 7, tea, "9");
  ASSERT_TRUE(w->BSaveClick());
  EXPECT_EQ(count("BAZA_MODEL = 2001 AND BAZA_NAME6 = '4600000000003' AND BAZA_ART3 = 9"), 2);
  EXPECT_EQ(count("BAZA_MODEL = 2002 AND BAZA_NAME6 = '4600000000003'"), 0);
}

TEST_F(AttrSql, TheCodesAndUnitsPassesSaveThenStop) {
  batch(2001, 1, "Чай");
  batch(2001, 2, "Чай");
  {
    auto w = test::openEditor<TFormEditArt>();
    test::typeInto(*w, 2, 0, "M-1");
    boxes.rec.queueAnswer(MsgResult::Yes);
    w->MenuSetAllClick();
    EXPECT_EQ(boxes.rec.journal.last().text, "В данной версии программы операция не поддерживается !");
    EXPECT_EQ(count("BAZA_MODEL = 2001 AND BAZA_NAME5 = 'M-1'"), 2);
  }
  {
    auto w = test::openEditor<TFormEditMera>();
    test::typeInto(*w, 2, 0, "уп");
    boxes.rec.queueAnswer(MsgResult::Yes);
    w->MenuSetAllClick();
    EXPECT_EQ(boxes.rec.journal.last().text, "В данной версии программы операция не поддерживается !");
    EXPECT_EQ(count("BAZA_MODEL = 2001 AND BAZA_NAME7 = 'уп'"), 2);
  }
}

TEST_F(AttrSql, AdditionalPricesReplaceBothArraysOfEveryBatch) {
  batch(2001, 1, "Чай");
  batch(2001, 2, "Чай");
  batch(2002, 3, "Кофе");
  auto w = test::openEditor<TFormEditDC>();
  EXPECT_EQ(w->windowTitle(), "(SQL) Дополнительные цены");
  const int tea = test::rowOf(*w, 2001);
  test::typeInto(*w, 2, tea, "15,5");
  test::typeInto(*w, 9, tea, "3");
  ASSERT_TRUE(w->BSaveClick());
  EXPECT_EQ(count("BAZA_MODEL = 2001 AND BAZA_SNAC1_1 = 15.5 AND BAZA_SNAC2_2 = 3"), 2);
  EXPECT_EQ(count("BAZA_MODEL = 2002 AND BAZA_SNAC1_1 = 15.5"), 0);
}

TEST(ArtEditor, ShelfLifeCaptionsAndTheCloseQuestion) {
  AttrStore s;
  globals().Keep = true;
  auto w = test::openEditor<TFormEditArt>();
  EXPECT_EQ(w->windowTitle(), "Редактирование срока хранения");
  EXPECT_EQ(w->StGEdit->Cells(2, 0), " Срок хранения товара");
  EXPECT_EQ(w->StGEdit->Cells(3, 0), " Код у производителя (2)");
  w->close();  // nothing changed: no question
  EXPECT_TRUE(s.boxes.rec.journal.isEmpty());
  w->show();
  test::typeInto(*w, 4, 0, "третий");
  s.boxes.rec.queueAnswer(MsgResult::No);
  w->close();
  ASSERT_EQ(s.boxes.rec.journal.size(), 1);
  EXPECT_EQ(s.boxes.rec.journal[0].text, "Выйти без сохранения изменений ?");
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Item(0)->b.name_fs(), "третий");
  globals().Keep = false;
  globals().ConfigCode = "Tarin";
  auto t = test::openEditor<TFormEditArt>();
  EXPECT_EQ(t->StGEdit->Cells(3, 0), " Срок годности");
}

TEST(ArtEditor, TheCopyShortcutsWorkFromTheGrid) {
  AttrStore s;
  auto w = test::openEditor<TFormEditArt>();
  w->activateWindow();
  QApplication::setActiveWindow(w.get());
  const int coffee = test::rowOf(*w, 2002), sugar = test::rowOf(*w, 2003);
  test::selectCell(*w, 2, coffee);
  w->StGEdit->setFocus();
  QTest::keyClick(w->StGEdit, Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(w->BufName, "К-1");
  test::selectCell(*w, 2, sugar);
  QTest::keyClick(w->StGEdit, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(w->Item(sugar)->b.name5(), "К-1");
  test::selectCell(*w, 3, sugar);
  QTest::keyClick(w->StGEdit, Qt::Key_F2);  // "Редактировать": column 2
  ASSERT_NE(w->StGEdit->Editor(), nullptr);
  EXPECT_EQ(w->StGEdit->Col(), 2);
  EXPECT_EQ(w->StGEdit->Editor()->text(), "К-1");
  w.reset();  // freed with its cell editor open, as when its owner goes: no crash
}
