// The goods-group and facet editor over the fixture store and on the
// embedded engine: what marks, what is saved, and what the pass into the
// documents carries.
#include <gtest/gtest.h>

#include <QStatusBar>

#include "AttrFixture.h"
#include "db/dm/Goods.h"
#include "support/SqlFixture.h"
#include "goods/editors/ui/FormEditGrup.h"

using namespace lmw;
using namespace lmw::goods;
using test::AttrStore;
using test::records;

namespace {

// Gives every batch of `code` in the catalogue a group and a facet.
void setGroups(double code, int s, int sub) {
  // The whole catalogue is read, changed in memory and written back, so call this before the
  // editor opens; an editor already open keeps the rows it loaded.
  std::vector<Baz> v = records<Baz>(fileTable().baza);
  for (Baz& b : v)
    if (b.model() == code) {
      // The casts keep the low eight bits: 200 fits, while 256 would be stored as 0.
      b.setS(static_cast<uint8_t>(s));
      b.setSub_gr(static_cast<uint8_t>(sub));
    }
  test::writeRecords(fileTable().baza, v);
}

}  // namespace

TEST(GrupEditor, MarksSavesOnlyTheRangeAndWalksTheDocuments) {
  AttrStore s;
  setGroups(2001, 7, 0);
  // Group 200 is an edge value: the file pass below still carries it into documents, while a 200
  // typed into the grid is refused by the save.
  setGroups(2002, 200, 3);
  const std::vector<Prihod_2> at0 = records<Prihod_2>(fileTable().at_a);
  auto w = test::openEditor<TFormEditGrup>();
  EXPECT_EQ(w->windowTitle(), "Редактирование товарных групп");
  EXPECT_EQ(w->StGEdit->ColCount(), 6);
  EXPECT_EQ(w->StGEdit->Cells(2, 0), "   ТГ");
  EXPECT_EQ(w->StGEdit->Cells(5, 0), "Новый фасет");
  ASSERT_EQ(w->StGEdit->Count(), 4);  // one row per code
  const int tea = test::rowOf(*w, 2001), sugar = test::rowOf(*w, 2003);
  EXPECT_EQ(w->Item(tea)->Nom, 1);  // the first record of the code
  // Grid row 0 holds the captions, so item n is shown in row n + 1. Numbers are right-aligned to
  // nine characters: eight blanks before 7, six before 200.
  EXPECT_EQ(w->StGEdit->Cells(2, tea + 1), "        7");

  test::typeInto(*w, 3, tea, "7");  // the current group: no mark
  EXPECT_FALSE(w->Item(tea)->KeySel);
  EXPECT_EQ(w->StGEdit->Cells(3, tea + 1), "");
  test::typeInto(*w, 5, tea, "x");  // not a number: kept
  EXPECT_FALSE(w->Item(tea)->KeySel);
  // Column 5 changes the facet alone. The group stays 7, as set in the catalogue, and the pass
  // later writes the pair 7 and 4.
  test::typeInto(*w, 5, tea, "4");
  EXPECT_TRUE(w->Item(tea)->KeySel);
  test::typeInto(*w, 3, tea, "7");  // a mark is never cleared
  EXPECT_TRUE(w->Item(tea)->KeySel);
  test::typeInto(*w, 3, sugar, "200");  // marks, but is never stored
  EXPECT_TRUE(w->Item(sugar)->KeySel);
  EXPECT_EQ(w->StGEdit->Cells(3, sugar + 1), "      200");

  // SetRow counts the caption row as well, hence the + 1. The status bar pads the code to five
  // digits, 2001 becoming 02001.
  w->StGEdit->SetRow(tea + 1);
  w->ShowCode();
  EXPECT_EQ(w->StatusBar->currentMessage(), "Код товара - 02001 ");

  // The answer has to be queued before the click, because the question is asked and answered
  // inside the call.
  s.boxes.rec.queueAnswer(MsgResult::Yes);
  w->MenuSetAllGrupClick();
  EXPECT_EQ(s.boxes.rec.journal.last().text, "Проставить текущие значения во все документы ?");
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->StGEdit->Count(), 4);  // rows kept
  const std::vector<Baz> baza = records<Baz>(fileTable().baza);
  for (int i : {1, 3, 4}) EXPECT_EQ(baza[i].sub_gr(), 4) << i;  // every batch of the code
  EXPECT_EQ(baza[5].s(), 0);                                    // 200 is not stored
  // The row's own record has taken the new facet, so a later edit is compared with 4 and no longer
  // with 0.
  EXPECT_EQ(w->Item(tea)->b.sub_gr(), 4);                       // the saved value is now current

  // Tea (7, 4) and coffee (200, 3) lie in 1..200; sugar's 0 does not.
  const std::vector<Prihod_2> nt = records<Prihod_2>(fileTable().nt_a);
  // The group was never typed here, yet it reaches the line: the pass carries the catalogue's
  // current values, not just the edits.
  EXPECT_EQ(nt[1].s(), 7);
  EXPECT_EQ(nt[1].sub_gr(), 4);
  EXPECT_EQ(nt[2].s(), 1);  // 9999 is not in the grid
  const std::vector<Prihod_2> pt = records<Prihod_2>(fileTable().pt_a);
  EXPECT_EQ(pt[2].s(), 200);
  EXPECT_EQ(pt[2].sub_gr(), 3);
  EXPECT_EQ(records<Prihod_2>(fileTable().vt_a)[1].s(), 200);
  EXPECT_EQ(records<Prihod_2>(fileTable().wt_a)[1].sub_gr(), 3);
  const Prihod_2 product = records<Work_1>(fileTable().wz_a)[0].tl();
  EXPECT_EQ(product.s(), 7);
  EXPECT_EQ(product.sub_gr(), 4);
  // Comparing the whole record shows that a value out of range leaves the line's other bytes alone
  // too.
  EXPECT_TRUE(records<Prihod_2>(fileTable().at_a)[1] == at0[1]);  // sugar
  const std::vector<Baz> init = records<Baz>(fileTable().initbaza);
  EXPECT_EQ(init[0].sub_gr(), 4);
  EXPECT_EQ(init[1].s(), 0);
  EXPECT_EQ(records<Prihod_2>(fileTable().nt_a).back().sub_gr(), 4);  // a loose line of the file too
}

TEST(GrupEditor, NoLeavesTheSaveAndTheDocumentsAlone) {
  AttrStore s;
  const std::vector<Prihod_2> nt0 = records<Prihod_2>(fileTable().nt_a);
  auto w = test::openEditor<TFormEditGrup>();
  // The flag is raised after the window opened, and hiding and showing it is enough to change the
  // caption, so captions are set on show.
  globals().FlagUseMaxSale = true;
  w->hide();
  w->show();
  EXPECT_EQ(w->StGEdit->Cells(4, 0), " Производитель");
  // The globals outlive the test, so the flag is lowered again for the tests that follow.
  globals().FlagUseMaxSale = false;
  const int coffee = test::rowOf(*w, 2002);
  test::typeInto(*w, 3, coffee, "12");
  test::typeInto(*w, 5, coffee, "13");
  s.boxes.rec.queueAnswer(MsgResult::No);
  // The catalogue is saved before the question is asked, so No stops just the pass into the
  // documents.
  w->MenuSetAllGrupClick();
  EXPECT_EQ(records<Baz>(fileTable().baza)[2].s(), 12);
  EXPECT_EQ(records<Baz>(fileTable().baza)[2].sub_gr(), 13);
  const std::vector<Prihod_2> nt = records<Prihod_2>(fileTable().nt_a);
  for (size_t i = 0; i < nt.size(); ++i) EXPECT_TRUE(nt[i] == nt0[i]) << i;
}

namespace {

// Runs the same editor on the database. The tear-down also empties ConfigCode, because one test
// sets it and the other expects the plain six columns.
class GrupSql : public test::SqlFixture {
 protected:
  ScopedRecordingPresenter boxes;
  void TearDown() override {
    DataModGoods().DisConnectDB();
    globals().ConfigCode.clear();
  }
  void batch(double code, int s, int sub, const QString& name) {
    Baz b;
    b.setModel(code);
    b.setS(static_cast<uint8_t>(s));
    b.setSub_gr(static_cast<uint8_t>(sub));
    b.setName(name);
    ASSERT_GT(DataModGoods().InsertBaza(b, true), 0);
  }
  // A line of `code` in each of the four line tables and an opening card.
  void lines(int code, int id) {
    // The first pair is spelled out so that the list's element type can be deduced; the bare
    // braces after it convert to that type.
    for (const auto& [head, t] : {std::pair{"PZ", "PT"}, {"AZ", "ATL"}, {"VZ", "VT"}, {"NZ", "NT"}}) {
      // The key column is named after its table except for AZ: VZ uses VZ_ID, but AZ uses PZ_ID.
      const QString key = QLatin1String(head) == QLatin1String("AZ") ? "PZ" : head;
      exec(QStringLiteral("INSERT INTO %1 (%2_ID) VALUES (%3)").arg(head, key).arg(id));
      // Group and facet both start at 1, a value no catalogue card in these tests has, so a
      // remaining 1 means that column was not written.
      exec(QStringLiteral("INSERT INTO %1 (ID, NN, S, SUB_GR) VALUES (%2, %3, 1, 1)").arg(t).arg(id).arg(code));
    }
    exec(QStringLiteral("INSERT INTO INIT_BAZA (INIT_BAZA_ID, INIT_BAZA_MODEL, INIT_BAZA_S, INIT_BAZA_SUB_GR) "
                        "VALUES (%1, %2, 1, 1)")
             .arg(id)
             .arg(code));
  }
  // Returns "group/facet", for example "9/1". INIT_BAZA prefixes its column names and the line
  // tables do not. One value is read, so it relies on lines() adding a single row per code to each
  // table.
  QString groups(const char* table, int code) {
    const QString pre = QLatin1String(table) == QLatin1String("INIT_BAZA") ? "INIT_BAZA_" : "";
    const QString nn = pre.isEmpty() ? "NN" : "INIT_BAZA_MODEL";
    return scalar(QStringLiteral("SELECT %1S || '/' || %1SUB_GR FROM %2 WHERE %3 = %4").arg(pre, table, nn).arg(code));
  }
};

}  // namespace

TEST_F(GrupSql, TheSaveUpdatesSixTablesAndThePassesKeepTheRange) {
  batch(2001, 7, 0, "Чай");
  batch(2002, 200, 3, "Кофе");
  batch(2003, 5, 5, "Сахар");
  lines(2001, 1);
  lines(2002, 2);
  lines(2003, 3);
  auto w = test::openEditor<TFormEditGrup>();
  EXPECT_EQ(w->windowTitle(), "(SQL) Редактирование товарных групп");
  EXPECT_EQ(w->StGEdit->ColCount(), 6);
  const int sugar = test::rowOf(*w, 2003);
  test::typeInto(*w, 3, sugar, "9");
  // 250 is out of range while the 9 beside it is fine. Each value is judged alone: the group is
  // saved and the facet stays 5.
  test::typeInto(*w, 5, sugar, "250");
  boxes.rec.queueAnswer(MsgResult::No);
  w->MenuSetAllGrupClick();
  EXPECT_EQ(scalar("SELECT BAZA_S || '/' || BAZA_SUB_GR FROM BAZA WHERE BAZA_MODEL = 2003"), "9/5");
  // On the database the save itself already writes the new group into the lines. The refused facet
  // leaves their 1.
  for (const char* t : {"PT", "ATL", "VT", "NT", "INIT_BAZA"}) EXPECT_EQ(groups(t, 2003), "9/1") << t;
  EXPECT_EQ(groups("NT", 2001), "1/1");  // nothing more before the question

  // Nothing is typed between the clicks, so what changes now comes from the pass over the
  // catalogue's values.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->MenuSetAllGrupClick();
  for (const char* t : {"PT", "ATL", "VT", "NT", "INIT_BAZA"}) {
    EXPECT_EQ(groups(t, 2001), "7/1") << t;  // facet 0 is not carried
    EXPECT_EQ(groups(t, 2002), "1/3") << t;  // group 200 is not carried
    // The facet 5 comes from the catalogue card, since the typed 250 was never stored.
    EXPECT_EQ(groups(t, 2003), "9/5") << t;
  }
}

TEST_F(GrupSql, VarnetsExtraGroupsRoundTrip) {
  // Must be set before the editor opens: this configuration adds columns 6 to 8 to the usual six.
  globals().ConfigCode = QStringLiteral("Varnet");
  batch(2001, 7, 0, "Чай");
  batch(2002, 8, 0, "Кофе");
  {
    auto w = test::openEditor<TFormEditGrup>();
    ASSERT_EQ(w->StGEdit->ColCount(), 9);
    EXPECT_EQ(w->StGEdit->Cells(8, 0), "Доп.секция");
    const int tea = test::rowOf(*w, 2001);
    test::typeInto(*w, 6, tea, "  Листовой  ");
    EXPECT_TRUE(w->Item(tea)->KeySel);
    // Sixty letters go in and fifty come back after the reload, so the text is cut to fifty
    // without failing the save.
    test::typeInto(*w, 8, tea, QString(60, QChar(u'с')));
    ASSERT_TRUE(w->BSaveClick());
  }
  // The first editor is gone by now, so these values are read back from the database and not left
  // over in its rows.
  auto w = test::openEditor<TFormEditGrup>();
  const int tea = test::rowOf(*w, 2001);
  EXPECT_EQ(w->Item(tea)->More().DopGr1, "Листовой");
  EXPECT_EQ(w->Item(tea)->More().DopGr3, QString(50, QChar(u'с')));
  EXPECT_EQ(w->StGEdit->Cells(6, tea + 1), "Листовой");
  EXPECT_TRUE(w->Item(test::rowOf(*w, 2002))->More().DopGr1.isEmpty());
}
