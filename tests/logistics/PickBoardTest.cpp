// The picking board on the database: which picker is offered which invoice
// (marketplace orders to "99#", self-pickup to "98#", zones by the goods
// groups' markers), a stage taken only where nobody holds it, the boxes and
// the end of picking, the barcode page, the coefficients of the pickers,
// the pick list "nab_doc.txt", the "WB" form printed with its EAN-13 and
// the print mark, and the window from its menu item and the "SKLAD" kiosk.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTextEdit>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QPushButton>

#include "base/text/CodePage.h"
#include "common/PleaseWait.h"
#include "common/ui/CommonUi.h"
#include "common/ui/windows/FormDuma.h"
#include "db/dm/Docs.h"
#include "db/dm/SalesForce.h"
#include "logistics/NStep.h"
#include "logistics/PickBoard.h"
#include "logistics/LogisticsStorageImpl.h"
#include "logistics/PickList.h"
#include "logistics/ui/journal/FormListDolg.h"
#include "logistics/ui/journal/FormNCar.h"
#include "logistics/ui/journal/FormNStep.h"
#include "logistics/ui/stats/FormRepCarStat.h"
#include "logistics/ui/stats/FormRepDistr.h"
#include "logistics/ui/stats/FormRepEditCount.h"
#include "reports/framework/RepConditions.h"
#include "logistics/ui/journal/FormDashboardComplect.h"
#include "logistics/ui/LogisticsWindows.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "StepTestUtil.h"
#include "store/NamedLists.h"
#include "support/DocSqlFixture.h"
#include "support/TestUtil.h"
#include "reports/ReportsFixture.h"

namespace lmw::test {
namespace {

// The forwarders and staff list: pickers carry "N#" in their names.
void setStaff() {
  // Slot i holds code i + 1, so take(3) in the tests means "Сидоров 2# 99#". Codes 1, 7 and 8
  // share zone 1, which lets the tests have several pickers compete for one zone; code 6 has no
  // marker.
  auto& names = namedLists().CarNames;
  for (auto& e : names) e = TGrupName();
  const char* const staff[] = {"Иванов 1#", "Петров 2#", "Сидоров 2# 99#", "Козлов 98#", "Орлов 3#",
                               "Экспедитор",  "Лосев 1#",  "Новиков 1#"};
  for (int i = 0; i < 8; ++i) {
    names[size_t(i)].setNom(i + 1);
    names[size_t(i)].setName(QString::fromUtf8(staff[i]));
  }
}

// Goods groups 1..3 in zones 1..3.
void setGroups() {
  // The marker at the end ties a goods group to the zone of the same number, so a line's group
  // decides which picker may take it.
  auto& l = namedLists().GrupNamesLong;
  for (auto& e : l) e = TGrupNameLong();
  for (int g = 1; g <= 3; ++g) l[size_t(g - 1)].setName(QStringLiteral("Группа #%1").arg(g));
}

// One goods line of a test invoice: its goods group, name, quantity and package size. The name is
// a bare pointer, so its text has to outlive the call that uses it.
struct Line {
  int group;
  const char* name;
  double kol, kmp;
};

// Gives every test a database with eight staff members and three zoned goods groups, plus a loaded
// board. The lists exist twice, in the program's memory and in the LIST table, and SetUp fills
// both alike. inv() stores an invoice, take() asks the board for work on behalf of a picker, and
// col() reads a stored field back.
class PickBoardSql : public DocSqlFixture {
 protected:
  QTemporaryDir common, temp;
  void SetUp() override {
    DocSqlFixture::SetUp();
    globals().DirCommon = common.path();
    globals().DirTemp = temp.path();
    QFile ini(common.filePath("Global.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // These client codes mark an invoice as a marketplace order; the tests below use 3002 for one
    // and 2001 for an ordinary client.
    ini.write("[Ozon]\r\nKlCode=3001\r\nKlCodeWB=3002\r\nKlCodeYandex=3003\r\n");
    ini.close();
    setStaff();
    setGroups();
    // Type 19 holds the goods groups and type 6 the staff; MATCHING makes a repeated SetUp replace
    // a row instead of doubling it.
    for (int g = 1; g <= 3; ++g)
      exec(QStringLiteral("UPDATE OR INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (19, %1, "
                          "'Группа #%1') MATCHING (LIST_TYPE_ID, LIST_KOD)")
               .arg(g));
    // The database's own copy of the staff list names the pickers of an invoice.
    for (int i = 1; i <= 8; ++i)
      exec(QStringLiteral("UPDATE OR INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (6, %1, '%2') "
                          "MATCHING (LIST_TYPE_ID, LIST_KOD)")
               .arg(i)
               .arg(namedLists().CarNames[size_t(i - 1)].Name()));
    // Loaded last, once the settings file and both copies of the lists are in place.
    board.Load();
  }
  void TearDown() override {
    // The name lists are global and outlive the fixture, so they are emptied for the tests that
    // follow.
    for (auto& e : namedLists().CarNames) e = TGrupName();
    for (auto& e : namedLists().GrupNamesLong) e = TGrupNameLong();
    DocSqlFixture::TearDown();
  }
  void exec(const QString& sql) { execSql(db.params, sql); }
  QString col(const char* column, int32_t n) {
    return scalar(QStringLiteral("SELECT %1 FROM NZ WHERE NZ_N = %2").arg(QLatin1String(column)).arg(n));
  }
  // A posted invoice delivered tomorrow (16.03.2024) with its lines.
  void inv(int32_t n, int32_t kod, int car, const std::vector<Line>& lines, int boxes = 0) {
    Naklad_1 z;
    z.setN(n);
    z.setD(15);
    z.setM(3);
    z.setG(24);
    z.setF1(true);
    z.setF2(true);
    z.setKod(kod);
    z.setH(0);
    z.setCar_code(uint8_t(car));
    z.setS_time(at(15, 8));
    z.setDatR(at(16, 0));
    z.setBox_count(boxes);
    // The two notes carry the order numbers from which the stickers of the marketplaces are cut.
    z.setPrim(QStringLiteral("12345-678"));
    z.setPrim2(QStringLiteral("WB-987654"));
    std::vector<Prihod_2> ls;
    int code = 100;
    for (const Line& l : lines) {
      Prihod_2 t;
      // Goods codes run from 101 in the order the lines are given.
      t.setNn(++code);
      t.setS(uint8_t(l.group));
      t.setName(QString::fromUtf8(l.name));
      t.setKol(l.kol);
      t.setKmp(l.kmp);
      t.setCen(10);
      t.setCzg(10);
      t.setName7(QStringLiteral("шт"));
      ls.push_back(t);
    }
    ASSERT_GT(dm->SaveNewNkl(z, ls), 0) << dm->lastError().toStdString();
    // The fields that decide whether an invoice is offered are set directly after the save, so
    // each test starts from exactly these values whatever the save itself put there.
    exec(QStringLiteral("UPDATE NZ SET NZ_F1 = 1, NZ_H = 0, NZ_DATR = '2024-03-16', NZ_CAR_CODE = %2, "
                        "NZ_BOX_COUNT = %3 WHERE NZ_N = %1")
             .arg(n)
             .arg(car)
             .arg(boxes));
  }
  // An unknown code gives an empty picker.
  PickPicker picker(int kod) {
    for (const PickPicker& p : board.Pickers)
      if (p.Kod == kod) return p;
    return {};
  }
  // Asks for deliveries of 16 March with the delay off, and returns the invoice number, or 0 when
  // there is nothing for this picker.
  int32_t take(int kod) { return board.GetNewDoc(picker(kod), at(16, 0), at(17, 0), false); }
  TPickBoard board;
};

// The highest marker wins wherever it stands in the name: "Сидоров 2# 99#" gives 99, "Орлов 4# 1#"
// gives 4, and a "#" without a number gives 0.
TEST(PickBoard, TheStageOfAPickerIsItsFirstMarkerInTheOrder99To1) {
  const struct {
    const char* name;
    int stage;
  } cases[] = {{"Петров 2#", 2}, {"Сидоров 2# 99#", 99}, {"Козлов 98#", 98}, {"Орлов 4# 1#", 4},
               {"Без метки #", 0}, {"Лосев 1#", 1}};
  for (const auto& c : cases) EXPECT_EQ(TPickBoard::StageOfName(QString::fromUtf8(c.name)), c.stage) << c.name;
}

// The order of the takes matters, since each one uses up a stage. Invoice 13 has goods in zones 1
// and 2 and is handed out twice, once per zone; after that 14 is the last one open for zone 1, so
// picker 7 gets it and picker 8 nothing.
TEST_F(PickBoardSql, EachInvoiceIsOfferedToItsOwnStageAndTakenOnce) {
  inv(11, 3002, 17, {{1, "Чай", 1, 1}});            // a marketplace order, also with the self-pickup car
  inv(12, 2001, 17, {{1, "Чай", 1, 1}});            // self-pickup
  inv(13, 2001, 0, {{1, "Чай", 1, 1}, {2, "Сок", 1, 1}});
  inv(14, 2001, 0, {{1, "Кофе", 1, 1}});
  inv(15, 2001, 70, {{1, "Чай", 1, 1}});            // an excluded car: never picked
  EXPECT_EQ(take(5), 0);   // "3#": no invoice has a line of zone 3
  // The marketplace client outweighs the self-pickup car: 11 goes to the "99#" picker, and 12,
  // with the same car but an ordinary client, to the "98#" one.
  EXPECT_EQ(take(3), 11);  // "2# 99#" is a marketplace picker
  EXPECT_EQ(take(4), 12);
  EXPECT_EQ(take(2), 13);
  EXPECT_EQ(take(1), 13);  // zone 1 of the same invoice is still open
  EXPECT_EQ(take(7), 14);  // ... but not twice
  EXPECT_EQ(take(8), 0);
  EXPECT_EQ(take(3), 0);
  // All six stages of an invoice are made at the first take.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NABOR WHERE DOCNOM = 13"), "6");
  EXPECT_EQ(scalar("SELECT NABCODE FROM NABOR WHERE DOCNOM = 13 AND NABNOM = 2"), "2");
  // Of the six stages just the two that were taken, zones 1 and 2, have a start time.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NABOR WHERE DOCNOM = 13 AND BEGIN_TIME IS NOT NULL"), "2");
  const auto rows = board.ListDoc(2, at(16, 0), at(17, 0));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].DocNom, 13);
  EXPECT_GT(rows[0].BeginTime, 0);
  // A stage that has been started but not ended has this colour; the colour of a finished one is
  // checked further down.
  EXPECT_EQ(PickRowColor(rows[0]), 0xFFFF00u);  // in progress
  // The default dates start tomorrow: nothing for today's deliveries.
  EXPECT_EQ(board.GetNewDoc(picker(8), at(15, 0), at(16, 0), false), 0);
}

TEST_F(PickBoardSql, AStageIsClaimedOnlyWhereNobodyHoldsIt) {
  inv(13, 2001, 0, {{2, "Сок", 1, 1}});
  // The arguments begin with invoice, stage and picker, and the result is the number of stages
  // won. Picker 5 gets 1; picker 2 then gets 0 and does not replace the holder.
  EXPECT_EQ(DataModSalesForce().ClaimNabor(13, 2, 5, 1), 1);
  EXPECT_EQ(DataModSalesForce().ClaimNabor(13, 2, 2, 1), 0);
  EXPECT_EQ(scalar("SELECT NABCODE FROM NABOR WHERE DOCNOM = 13 AND NABNOM = 2"), "5");
  // The first claim created the full set of six stages and the refused one added no more.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NABOR WHERE DOCNOM = 13"), "6");
  // The board respects a claim made past it: zone 2 is the sole zone with goods here and it is
  // held.
  EXPECT_EQ(take(2), 0);
}

TEST_F(PickBoardSql, TheDelayHidesAFreshInvoiceButNotFromItsPicker) {
  inv(13, 2001, 0, {{2, "Сок", 1, 1}});
  // The age is set by the database's own clock, the current timestamp less ten minutes, so it does
  // not depend on the date the tests pretend to have.
  exec("UPDATE NZ SET NZ_S_TIME = DATEADD(MINUTE, -10, CURRENT_TIMESTAMP) WHERE NZ_N = 13");
  // With the delay on, an invoice ten minutes old is still held back; the same request with the
  // delay off gets it.
  EXPECT_EQ(board.GetNewDoc(picker(2), at(16, 0), at(17, 0), true), 0);
  EXPECT_EQ(take(2), 13);
  // Once taken, the invoice shows in its picker's list however fresh it is.
  EXPECT_EQ(board.ListDoc(2, at(16, 0), at(17, 0)).size(), 1u);
}

// Box counts add up over the pickers: the invoice starts with 1 and picker 2 reports 3, which
// makes 4. Spaces around the number are ignored.
TEST_F(PickBoardSql, BoxesAreAddedAndThePickersStagesFinished) {
  inv(13, 2001, 0, {{1, "Чай", 1, 1}, {2, "Сок", 1, 1}}, 1);
  ASSERT_EQ(take(2), 13);
  ASSERT_EQ(take(1), 13);
  TPickBoard::SaveBoxCount(13, 2, QStringLiteral(" 3 "));
  EXPECT_EQ(col("NZ_BOX_COUNT", 13), "4");
  EXPECT_EQ(col("NZ_FPRINT", 13), "1");
  // Just the stage of the picker who reported has ended; the one held by picker 1 stays open.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NABOR WHERE DOCNOM = 13 AND END_TIME IS NOT NULL"), "1");
  // Not a number: no boxes, the stage still finished.
  TPickBoard::SaveBoxCount(13, 1, QStringLiteral("три"));
  EXPECT_EQ(col("NZ_BOX_COUNT", 13), "4");
  // Both stages now have an end time, although the second report added no boxes.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NABOR WHERE DOCNOM = 13 AND END_TIME IS NOT NULL"), "2");
  EXPECT_EQ(PickRowColor(board.ListDoc(2, at(16, 0), at(17, 0)).at(0)), 0x00FF7Fu);
}

// A label is "2", three digits for the part and eight for the invoice, so "200300000123" reads as
// picker 3 and invoice 123. Parts 777 and 000 have fixed names instead of a picker's. A text with
// "=" is a list of invoice numbers, and what stands before the sign is dropped.
TEST_F(PickBoardSql, ScannedBarcodesNameTheirPickerAndRecordBoxes) {
  const struct {
    const char* text;
    const char* label;  // nullptr: the label stays
    int doc;
  } cases[] = {
      {"200300000123", "Документ 123 (Сидоров 2# 99#)", 123},
      {"277700000123", "Документ 123 (Опт)", 123},
      {"200000000123", "Документ 123 (Пиво)", 123},
      {"250000000123", nullptr, 123},
      {"2003abcdefgh", "", 0},
      {"x=101;102:103Ж104", "Документы 101,102,103,104", 0},
  };
  for (const auto& c : cases) {
    // Each case works on its own copy of the board, so the invoice selected by one scan cannot
    // pass for the result of the next.
    TPickBoard b = board;
    // The marker text shows whether the label was touched: part 500 matches no one on the staff
    // list, so the call returns false and "***" stays, yet invoice 123 is selected.
    QString label = QStringLiteral("***");
    const bool set = b.DecodeScan(QString::fromUtf8(c.text), label);
    EXPECT_EQ(set, c.label != nullptr) << c.text;
    if (c.label) { EXPECT_EQ(label, QString::fromUtf8(c.label)) << c.text; }
    EXPECT_EQ(b.SelDocNomBC, c.doc) << c.text;
  }
  // Invoice 123 has goods in zones 1 and 3, so two pickers can hold it and the test can tell whose
  // stage a scan ends.
  inv(123, 2001, 0, {{1, "Чай", 1, 1}, {3, "Вода", 1, 1}});
  inv(124, 2001, 0, {{3, "Вода", 1, 1}});
  // There is no marketplace order here, so the "99#" picker goes without work.
  ASSERT_EQ(take(3), 0);
  ASSERT_EQ(take(5), 123);  // "3#"
  QString label;
  // The picker part 5 finishes that picker's stage.
  ASSERT_TRUE(board.DecodeScan(QStringLiteral("200500000123"), label));
  board.RecordScan(QStringLiteral("2"));
  EXPECT_EQ(col("NZ_BOX_COUNT", 123), "2");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NABOR WHERE DOCNOM = 123 AND END_TIME IS NOT NULL"), "1");
  // Recording uses up the selection; a new scan is needed before boxes can be recorded again.
  EXPECT_EQ(board.SelDocNomBC, 0);
  // The wholesale part adds boxes and finishes nobody.
  ASSERT_EQ(take(1), 123);
  // Picker 1 has an open stage at this moment. The wholesale scan raises the boxes from 2 to 4 but
  // leaves the number of ended stages at 1.
  ASSERT_TRUE(board.DecodeScan(QStringLiteral("277700000123"), label));
  board.RecordScan(QStringLiteral("2"));
  EXPECT_EQ(col("NZ_BOX_COUNT", 123), "4");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NABOR WHERE DOCNOM = 123 AND END_TIME IS NOT NULL"), "1");
  // A list: one box on each invoice that had none.
  inv(101, 2001, 0, {{1, "Чай", 1, 1}});
  inv(102, 2001, 0, {{1, "Чай", 1, 1}}, 5);
  inv(103, 2001, 0, {{1, "Чай", 1, 1}});
  // Four separators occur between the numbers in this test's scans: ",", ";", ":" and the letter
  // "Ж".
  ASSERT_TRUE(board.DecodeScan(QStringLiteral("=101;102:103Ж124"), label));
  // The typed 7 is not used for a list. Invoices 101, 103 and 124 go from 0 to 1, and 102 keeps
  // its 5.
  board.RecordScan(QStringLiteral("7"));
  EXPECT_EQ(col("NZ_BOX_COUNT", 101), "1");
  EXPECT_EQ(col("NZ_BOX_COUNT", 102), "5");
  EXPECT_EQ(col("NZ_BOX_COUNT", 103), "1");
  EXPECT_EQ(col("NZ_BOX_COUNT", 124), "1");
  EXPECT_EQ(col("NZ_FPRINT", 103), "1");
  EXPECT_TRUE(board.SelDocSt.isEmpty());
}

// A coefficient is the picker's own amount divided by the average of the zone. In zone 1 the
// invoices are 2, 3 and 1, the average is 2, and the results are 1.0, 1.5 and 0.5.
TEST_F(PickBoardSql, TheCoefficientsCompareEachPickerWithTheZonesAverage) {
  // Six finished stages of zone 1 by three pickers: 2, 3 and 1 of them,
  // each invoice with one zone-1 line of 2 pieces; one of zone 2 alone.
  const int pickers[] = {1, 1, 7, 7, 7, 8};
  for (int i = 0; i < 6; ++i) {
    // The lines are alike on each invoice, so documents, lines and pieces stand in the same
    // proportion and the three coefficients of a picker must agree.
    inv(21 + i, 2001, 0, {{1, "Чай", 2, 1}, {2, "Сок", 5, 1}});
    exec(QStringLiteral("INSERT INTO NABOR (DOCNOM, NABNOM, DOC_CODE, NABCODE, BEGIN_TIME, END_TIME) VALUES "
                        "(%1, 1, 1, %2, '2024-03-15 08:00', '2024-03-15 09:00')")
             .arg(21 + i)
             .arg(pickers[i]));
  }
  // There is no start time here, and the stage still counts: the report goes by the end time.
  // Being alone in zone 2, picker 2 is his own average and gets 1.0.
  exec("INSERT INTO NABOR (DOCNOM, NABNOM, DOC_CODE, NABCODE, END_TIME) VALUES (21, 2, 1, 2, '2024-03-15 09:30')");
  // Ended on 16 March at 09:30, past the report's end at midnight, so picker 8 stays at one
  // document.
  exec("INSERT INTO NABOR (DOCNOM, NABNOM, DOC_CODE, NABCODE, END_TIME) VALUES (27, 1, 1, 8, '2024-03-16 09:30')");
  const auto rows = board.Report(at(15, 0), at(16, 0));
  // One row per picker and zone, in the order of zones and, within a zone, of names.
  ASSERT_EQ(rows.size(), 4u);
  const struct {
    const char* name;
    int sek, docs;
    double ktu;
  } expected[] = {{"Иванов 1#", 1, 2, 1.0}, {"Лосев 1#", 1, 3, 1.5}, {"Новиков 1#", 1, 1, 0.5}, {"Петров 2#", 2, 1, 1.0}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i].NabName, QString::fromUtf8(expected[i].name)) << i;
    EXPECT_EQ(rows[i].Sek, expected[i].sek) << i;
    EXPECT_EQ(rows[i].DCount, expected[i].docs) << i;
    EXPECT_DOUBLE_EQ(rows[i].KTU_D, expected[i].ktu) << i;
    EXPECT_DOUBLE_EQ(rows[i].KTU_R, expected[i].ktu) << i;
    EXPECT_DOUBLE_EQ(rows[i].KTU_K, expected[i].ktu) << i;
  }
  // Three invoices with 2 pieces of zone 1 each; the 5 pieces of zone 2 on the same invoices are
  // not counted for this picker.
  EXPECT_EQ(rows[1].KolCount, 6);
  // An average result has no colour, one above the average and one below it have their own.
  EXPECT_EQ(PickRepColor(rows[0]), 0u);
  EXPECT_EQ(PickRepColor(rows[1]), 0x00FF7Fu);
  EXPECT_EQ(PickRepColor(rows[2]), 0xFF6347u);
}

// Reads the pick list back as lines. The text ends in CRLF, so the split yields an empty last
// element, which the line counts below include. The checks are EXPECT, because ASSERT cannot be
// used in a function that returns a value.
QStringList pickFile(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  return cp::fromCp1251(bytes).split(QStringLiteral("\r\n"));
}

TEST_F(PickBoardSql, ThePickListHoldsTheZonesLinesNumberedByTheirPlaces) {
  // 65 characters, too long for the 45 of the name column, so the name has to run on into the
  // second line.
  const QString longName = QStringLiteral("Дыня ") + QString(60, QChar(u'ж'));
  // Keeps the UTF-8 bytes alive, since Line stores just a pointer to them.
  const std::string ln = longName.toStdString();
  // The names are in alphabetical order, so sorted by name the lines have places 1 to 5. Zone 2
  // has the second and the fifth, and its list must show 2 and 5, not 1 and 2.
  inv(13, 2001, 2, {{1, "Арбуз", 3, 1}, {2, "Банан", 6, 0}, {1, "Вишня", 1, 1}, {1, "Груша", 2.5, 1},
                    {2, ln.c_str(), 4, 2}});
  ASSERT_EQ(take(2), 13);
  TPickList list;
  list.SortByCode = false;
  // The arguments are the invoice, the stage and the picker.
  const QStringList l = pickFile(list.ShowDoc(13, 2, 2));
  ASSERT_EQ(l.size(), 15 + 4 + 1 + 1);  // the head, two lines each, the rule, the end
  EXPECT_TRUE(l[0].startsWith(QStringLiteral("* 15.03.24 10:00:00 * "))) << l[0].toStdString();
  EXPECT_EQ(l[2], QStringLiteral("Накладная 13 от 15.03.24"));
  EXPECT_EQ(l[8], QStringLiteral("Петров 2#"));
  EXPECT_EQ(l[10], QStringLiteral("Секция 1   Секция 2   "));
  EXPECT_EQ(l[11], QStringLiteral("Ответственные за набор Петров 2#"));
  EXPECT_EQ(l[13], QStringLiteral("   N") + QString(33, QLatin1Char(' ')) + QStringLiteral("Наименование") +
                       QStringLiteral("    Кол-во    Кол.МП     МП   Серия"));
  // Banana: place 2, no package size: one piece a package.
  EXPECT_EQ(l[15], QStringLiteral("  2  Банан") + QString(39, QLatin1Char(' ')));
  // A package size of 0 is taken as 1, so 6 pieces make 6 packages instead of a division by zero.
  EXPECT_EQ(l[16], QString(49, QLatin1Char(' ')) + QStringLiteral("         6         6      1        "));
  // The melon: place 5, its name going on in the second line, cut at 90.
  const QString t = QLatin1Char(' ') + longName;
  // With its leading space the name has 66 characters: 45 stand here and the other 21 open the
  // next line, which also carries the amounts, 4 pieces in packages of 2 making 2.
  EXPECT_EQ(l[17], QStringLiteral("  5 ") + t.left(45));
  EXPECT_EQ(l[18], QStringLiteral("    ") + (t + QString(120, QLatin1Char(' '))).mid(45, 45) +
                       QStringLiteral("         4         2      2        "));
  EXPECT_EQ(l[19], QString(85, QLatin1Char('-')));
  ASSERT_EQ(list.ListWB.size(), 2u);
  // The list kept for the form has the corrected package size too, 1 where the invoice has 0.
  EXPECT_EQ(list.ListWB[0].second.kmp(), 1);
  EXPECT_EQ(list.DopInfo, QStringLiteral("Секция 1   Секция 2   \r\nПетров 2#"));
  // The same layout the scanner decodes: "2", picker 002, invoice 00000013.
  EXPECT_EQ(list.HeadValue(QStringLiteral("bar_code")).toString(), QStringLiteral("200200000013"));
  // A marketplace picker gets every line, numbered 1 to 5.
  list.ShowDoc(13, 99, 3);
  ASSERT_EQ(list.ListWB.size(), 5u);
  EXPECT_EQ(list.Places, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(list.LineValue(1, QStringLiteral("kol_mp")).toString().trimmed(), QStringLiteral("6"));
  // Quantities come out with two decimals when they are not whole, and padded for the column,
  // hence the trimming.
  EXPECT_EQ(list.LineValue(3, QStringLiteral("kol")).toString().trimmed(), QStringLiteral("2.50"));
}

// The pick list of an invoice the fixture's loader wrote, against the
// reference's text, for a zone picker and a marketplace picker, sorted by
// name and by group.
TEST_F(PickBoardSql, ThePickListIsTheReferencesText) {
  const QString desc = fixturePath(QStringLiteral("logistics/nabdoc.json"));
  runFixture({reportFixture("loadsql.py"), db.params.path, db.params.user, db.params.password, desc});
  // The claim is made first because the head of the list names the picker responsible, and the
  // reference is told to expect "Петров 2#" there.
  ASSERT_EQ(DataModSalesForce().ClaimNabor(13, 2, 2, 1), 1);
  // Stage 3 and stage 1 are run with sorting by group, 2 and 99 with sorting by name.
  const struct {
    int stage;
    bool byCode;
  } cases[] = {{2, false}, {99, false}, {1, true}, {3, true}};
  for (const auto& c : cases) {
    TPickList list;
    list.SortByCode = c.byCode;
    QFile f(list.ShowDoc(13, c.stage, 2));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray ours = f.readAll();
    // The first line holds the time of printing and is cut off before the comparison.
    ours = ours.mid(ours.indexOf("\r\n") + 2);  // after the stamp
    const QJsonObject cond{{"n", 13},
                           {"stage", c.stage},
                           {"sort_by_code", c.byCode},
                           {"groups", QJsonObject{{"1", "Группа #1"}, {"2", "Группа #2"}, {"3", "Группа #3"}}},
                           {"pickers", "Петров 2#"},
                           {"car_name", "Петров 2#"}};
    // The reference script gets the same invoice description and the same conditions as JSON, so
    // both texts are built from equal input.
    const QByteArray ref = runFixture({reportFixture("reference.py"), QStringLiteral("nabdoc"), desc,
                                       QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
    // Both sides are decoded first, so that a difference is printed as readable text.
    EXPECT_EQ(cp::fromCp1251(ours).toStdString(), cp::fromCp1251(ref).toStdString()) << c.stage;
  }
}

// WB splits the second note, trimmed, before its last four characters: "WB-987654" gives "WB-98"
// and "7654"; Yandex splits the first note likewise. Ozon fills just the second text, with the
// four characters ahead of the dash: "12345-678" gives "2345". With fewer than four ahead, the
// note's first four are used, so "12-345" gives "12-3".
TEST_F(PickBoardSql, StickerTextsOfTheMarketplaces) {
  TPickList list;
  list.KlCodeOzon = 3001;
  list.KlCodeWB = 3002;
  list.KlCodeYandex = 3003;
  const struct {
    int kod;
    const char* prim;
    const char* prim2;
    const char* stic1;
    const char* stic2;
  } cases[] = {
      {3002, "", " WB-987654 ", "WB-98", "7654"},
      {3001, "12345-678", "", "", "2345"},
      {3001, "12-345", "", "", "12-3"},
      {3001, "без", "", "", "без"},
      {3003, "YA-55551234", "", "YA-5555", "1234"},
      {2001, "12345-678", "WB-987654", "", ""},
  };
  for (const auto& c : cases) {
    // A fresh header for each case, so no note is left over from the one before.
    list.ZagRec = Naklad_1();
    list.ZagRec.setKod(c.kod);
    list.ZagRec.setPrim(QString::fromUtf8(c.prim));
    list.ZagRec.setPrim2(QString::fromUtf8(c.prim2));
    EXPECT_EQ(list.HeadValue(QStringLiteral("stic1")).toString(), QString::fromUtf8(c.stic1)) << c.kod << c.prim;
    EXPECT_EQ(list.HeadValue(QStringLiteral("stic2")).toString(), QString::fromUtf8(c.stic2)) << c.kod << c.prim;
  }
}

// Runs an external tool and returns what it printed. If the tool cannot be started the text is
// empty, and the caller's comparison fails.
QString run(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(PickBoardSql, TheMenuItemOpensTheBoardAndTheWBFormPrintsWithItsBarcode) {
  inv(13, 3002, 0, {{2, "Сок", 2, 1}});
  CommonFolder menuLog;
  // Pointed at the fixture's folder again after menuLog is created, so the Global.ini with the
  // client codes is the one in force.
  globals().DirCommon = common.path();
  // The menu opens windows through the registry, so they have to be registered before the click.
  registerLogisticsWindows(shell::windowRegistry());
  globals().ConfigCode = QStringLiteral("Varnet");
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuDashBoardComplect"));
  auto* w = dynamic_cast<TFormDashboardComplect*>(shell::windowRegistry().current(QStringLiteral("TFormDashboardComplect")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Управление набором накладных"));
  EXPECT_EQ(w->ComBoxNab->count(), 7);  // the forwarder without "#" is no picker
  // The items follow the staff list, so index 2 is code 3, and this picker's "99#" lets him take
  // the order of client 3002.
  w->ComBoxNab->setCurrentIndex(2);     // "Сидоров 2# 99#"
  w->DTPBegin->setDate(QDate(2024, 3, 16));
  w->DTPEnd->setDate(QDate(2024, 3, 17));
  w->CBoxDelay->setChecked(false);
  w->GetNewDoc();
  // One call claims the invoice, lists it and shows its pick list; the checks below look at those
  // results in turn.
  ASSERT_EQ(w->Rows.size(), 1u);
  EXPECT_EQ(w->StGListDoc->item(0, 1)->text(), QStringLiteral("13"));
  EXPECT_EQ(w->StGListDoc->item(0, 2)->text(), QStringLiteral("15.03.24"));  // in the program's date
  EXPECT_TRUE(w->REdit->toPlainText().contains(QStringLiteral("Накладная 13 от 15.03.24")));
  shot(w, QStringLiteral("FormDashboardComplect"));

  QTemporaryDir pdf;
  // Printing goes to files in this folder, and the printer list is refreshed so that "PDF" can be
  // chosen by name.
  printer::currentPrinter().setPdfFolder(pdf.path());
  printer::currentPrinter().refresh();
  ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
  w->PControlPrint->setCurrentIndex(1);
  w->ButPrintClick();
  // No message is expected while printing. Each one shown becomes a failure with its text, which
  // tells more than an empty print job would.
  for (const MsgRequest& r : boxes.rec.journal) ADD_FAILURE() << "told: " << r.text.toStdString();
  const auto jobs = printer::readPdfJournal(pdf.path());
  // The printer is set back before the first ASSERT on the jobs, so a failure there does not leave
  // it pointing at a deleted folder.
  printer::currentPrinter().setPdfFolder({});
  printer::currentPrinter().refresh();
  ASSERT_EQ(jobs.size(), 1u);
  const QString file = jobs[0].value(QStringLiteral("file")).toString();
  const QString text = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
  for (const char* caption : {"Накладная № 13 от 15.03.24", "Стикер", "Наименование, характеристика товара", "Сок",
                              "WB-98", "7654"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption << "\n" << text.toStdString();
  const QString png = pdf.filePath(QStringLiteral("wb"));
  // The page is turned into an image fine enough for the barcode reader; with -singlefile the name
  // gets no page number, so it is simply "wb.png".
  run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                   QStringLiteral("-singlefile"), file, png});
  // The reader returns thirteen digits. For 200300000013 the digits in odd places add up to 3 and
  // those in even places to 6, so 3 + 3 * 6 = 21 and the check digit is 9.
  const QString code = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png + ".png"}).trimmed();
  // "2", picker 3, invoice 13, and the check digit.
  EXPECT_EQ(code, QStringLiteral("2003000000139"));
  // The print mark has to reach the database and the row in the window alike, with the time of the
  // tests' clock.
  EXPECT_EQ(col("NZ_FPRINT", 13), "1");
  EXPECT_EQ(col("NZ_LASTPRINTTIME", 13).left(16), QStringLiteral("15.03.2024 10:00"));
  EXPECT_TRUE(w->Rows[0].FlagPrint);
  shot(w, QStringLiteral("FormDashboardComplect-WB"));
  delete w;
}

// A mark in braces in the group's name picks one of two pickers: {1} the first argument of
// SetNab12, {2} the second. An invoice gets one if its lines carry the same mark throughout and no
// picker is set yet.
TEST_F(PickBoardSql, TheJournalGivesPickersByTheGroupsMarks) {
  for (const auto& [g, name] : {std::pair{4, "Пиво {1}"}, std::pair{5, "Вода {2}"}}) {
    exec(QStringLiteral("UPDATE OR INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (19, %1, '%2') "
                        "MATCHING (LIST_TYPE_ID, LIST_KOD)")
             .arg(g)
             .arg(QString::fromUtf8(name)));
    // The name is put in the program's own list as well as the table, in the slot of code minus
    // one.
    namedLists().GrupNames[size_t(g - 1)].setNom(g);
    namedLists().GrupNames[size_t(g - 1)].setName(QString::fromUtf8(name));
  }
  inv(31, 2001, 0, {{4, "Пиво", 1, 1}, {4, "Пиво 2", 1, 1}});
  inv(32, 2001, 0, {{5, "Вода", 1, 1}});
  inv(33, 2001, 0, {{4, "Пиво", 1, 1}, {1, "Чай", 1, 1}});  // mixed: nobody
  inv(34, 2001, 0, {{4, "Пиво", 1, 1}});
  exec("UPDATE NZ SET NZ_ST_1 = 2 WHERE NZ_N = 34");  // a picker already
  TNStep j;
  j.datb = at(15, 0);
  j.date = at(16, 0);
  j.Load(at(15, 12));
  ASSERT_EQ(j.Rows.size(), 4u);
  // Two invoices are given out: 31 to picker 7 and 32 to picker 8. Invoice 33 has an unmarked
  // group among its lines, and 34 keeps picker 2.
  EXPECT_EQ(j.SetNab12(7, 8, at(15, 12)), 2);
  EXPECT_EQ(col("NZ_ST_1", 31), "7");
  EXPECT_EQ(col("NZ_ST_1", 32), "8");
  EXPECT_EQ(col("NZ_ST_1", 33), "0");
  EXPECT_EQ(col("NZ_ST_1", 34), "2");
  // The assignment also claims stage 1 on the picking board, so the board will not offer it to
  // somebody else.
  EXPECT_EQ(scalar("SELECT NABCODE FROM NABOR WHERE DOCNOM = 31 AND NABNOM = 1"), "7");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NABOR WHERE DOCNOM = 31 AND NABCODE = 0"), "3");
  // A code outside the list gives nobody.
  j.Load(at(15, 12));
  EXPECT_EQ(j.SetNab12(-1, 201, at(15, 12)), 0);
  // The pickers dialog's result: the names from the database.
  size_t r31 = 0;
  while (j.Rows[r31].Rec.n() != 31) ++r31;
  EXPECT_TRUE(j.PickersChosen(r31));
  EXPECT_EQ(j.Rows[r31].StNab, QStringLiteral("Лосев 1#"));
  // Emptied so that GroupText has to work the text out again; two lines of the same group give its
  // name once.
  j.Rows[r31].StTovGrup.clear();
  EXPECT_EQ(j.GroupText(r31), QStringLiteral("Пиво {1} / "));
  // The fixture's TearDown does not clear this list, so the two entries are removed here.
  for (int g : {4, 5}) namedLists().GrupNames[size_t(g - 1)] = TGrupName();
}

// The please-wait windows up on screen.
int visibleWaits() {
  // Hidden windows do not count: a window may still exist after it has been closed, and the tests
  // care about what the user sees.
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<TFormDuma2*>(w) && w->isVisible()) ++n;
  return n;
}

// The progress windows up on screen, and the last one's gauge.
int visibleGauges(int* percent = nullptr) {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<TFormDuma*>(w); d && d->isVisible()) {
      ++n;
      // Left untouched when no window is up, so a caller can tell that case by the value it passed
      // in.
      if (percent) *percent = d->Progress();
    }
  return n;
}

// The database's side with its long steps watched: how many please-wait
// windows are up while each runs, and a step that fails on demand.
class WatchedStorage : public SqlLogisticsStorage {
 public:
  // One entry per long step, in the order they ran: {1, 1} means two steps with one window up
  // during each.
  std::vector<int> seen;
  bool fail = false;
  void pickCandidates(const PickQuery& q, std::vector<PickCandidate>& rows) override {
    // Counted before the real query, which also means that a failure on demand comes before the
    // database is asked.
    step();
    SqlLogisticsStorage::pickCandidates(q, rows);
  }
  void pickReport(TDateTime from, TDateTime to, std::vector<PickRepRow>& rows) override {
    step();
    SqlLogisticsStorage::pickReport(from, to, rows);
  }
  // The journal's load: the progress windows up and their gauge after the
  // read is under way.
  std::vector<std::pair<int, int>> loads;
  void loadSteps(const StepFilter& f, std::vector<TRecNCar>& rows) override {
    // The other way round here: the rows are read first, and the gauge is looked at afterwards,
    // when the load has had the chance to move it.
    SqlLogisticsStorage::loadSteps(f, rows);
    // Stays -1 if no progress window is up, which no real gauge position would be confused with.
    int percent = -1;
    const int n = visibleGauges(&percent);
    loads.push_back({n, percent});
    if (fail) throw std::runtime_error("connection lost");
  }
  // The reads of the lists and reports: the progress windows up.
  std::vector<int> reads;
  void loadDolg(int32_t kl, std::vector<TRecDogList>& rows) override {
    read();
    SqlLogisticsStorage::loadDolg(kl, rows);
  }
  void loadOrders(const OrderFilter& f, std::vector<TRecNCar>& rows) override {
    read();
    SqlLogisticsStorage::loadOrders(f, rows);
  }
  void forEachEditCount(TDateTime from, TDateTime to, bool byPickers, const QString& groups,
                        const std::function<void(const TRecEditCount&)>& f) override {
    read();
    SqlLogisticsStorage::forEachEditCount(from, to, byPickers, groups, f);
  }
  void loadDistr(const QString& branch, std::vector<TRecKlDistr>& rows) override {
    read();
    SqlLogisticsStorage::loadDistr(branch, rows);
  }
  void forEachSaleTotals(TDateTime from, TDateTime to,
                         const std::function<void(const Naklad_1&, int, double)>& f) override {
    read();
    SqlLogisticsStorage::forEachSaleTotals(from, to, f);
  }
  void nab12Counts(int32_t id, int& all, int& mark1, int& mark2) override {
    // The marks of one invoice are counted under the please-wait window, not the progress window,
    // hence step() and not read().
    step();
    SqlLogisticsStorage::nab12Counts(id, all, mark1, mark2);
  }

 private:
  // The twin of step() for reads that run under the progress window; the count is noted before the
  // failure, so a failed read leaves its entry too.
  void read() {
    reads.push_back(visibleGauges());
    if (fail) throw std::runtime_error("connection lost");
  }
  void step() {
    seen.push_back(visibleWaits());
    if (fail) throw std::runtime_error("connection lost");
  }
};

// The program's please-wait window and the watched storage for a test.
struct WaitWindowsWatched {
  // Puts the watched storage in place of the program's own for the length of a test.
  WatchedStorage storage;
  WaitWindowsWatched() {
    installCommonUi();
    setLogisticsStorage(&storage);
  }
  ~WaitWindowsWatched() {
    // Taken out in the destructor's body, while the storage member still exists, so the program is
    // not left with a pointer to a destroyed object.
    setLogisticsStorage(nullptr);
    setPleaseWaitUi({});
  }
};

// Success and failure are tried on the same window, because a wait window left behind by one call
// would show up in the count of the next.
TEST_F(PickBoardSql, ThePleaseWaitWindowIsUpWhileTheBoardReadsTheDatabaseAndGoneAfterEvenOnAFailure) {
  inv(13, 3002, 0, {{2, "Сок", 2, 1}});
  WaitWindowsWatched watch;
  auto* w = new TFormDashboardComplect(nullptr);
  w->ComBoxNab->setCurrentIndex(2);  // "Сидоров 2# 99#"
  w->DTPBegin->setDate(QDate(2024, 3, 16));
  w->DTPEnd->setDate(QDate(2024, 3, 17));
  w->CBoxDelay->setChecked(false);
  w->DTPRepBegin->setDate(QDate(2024, 3, 1));
  w->DTPRepEnd->setDate(QDate(2024, 4, 1));
  auto& seen = watch.storage.seen;

  // The claim's query, then the list's, each under one window of its own.
  seen.clear();
  w->GetNewDoc();
  ASSERT_EQ(w->Rows.size(), 1u);
  // A count of 2 would mean that the second window opened before the first had closed, and 0 that
  // a query ran with none.
  EXPECT_EQ(seen, (std::vector<int>{1, 1}));
  EXPECT_EQ(visibleWaits(), 0);
  seen.clear();
  w->RefreshListDoc();
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_EQ(visibleWaits(), 0);
  seen.clear();
  w->RefreshRep();
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_EQ(visibleWaits(), 0);

  // A step that fails leaves no window up and the button usable.
  watch.storage.fail = true;
  // The exception passes through to the caller, so closing the window and enabling the button
  // again have to happen on the way out.
  EXPECT_THROW(w->GetNewDoc(), std::runtime_error);
  EXPECT_EQ(visibleWaits(), 0);
  EXPECT_TRUE(w->ButGetNewDoc->isEnabled());
  EXPECT_THROW(w->RefreshListDoc(), std::runtime_error);
  EXPECT_EQ(visibleWaits(), 0);
  EXPECT_THROW(w->RefreshRep(), std::runtime_error);
  EXPECT_EQ(visibleWaits(), 0);
  delete w;
}

TEST_F(PickBoardSql, ThePleaseWaitWindowIsUpWhileTheJournalGivesPickersAndGoneAfter) {
  inv(31, 2001, 0, {{1, "Чай", 1, 1}});
  inv(32, 2001, 0, {{2, "Сок", 1, 1}});
  WaitWindowsWatched watch;
  globals().ConfigCode = QStringLiteral("Varnet");
  auto* w = new TFormNStep(nullptr);
  w->DTPBegin->setDate(QDate(2024, 3, 15));
  w->DTPEnd->setDate(QDate(2024, 3, 16));
  w->ButRefClick();
  // Both invoices must be loaded, since the count of steps below is one per row.
  ASSERT_EQ(w->Core.Rows.size(), 2u);
  // The load ran under one progress window at 10 %, gone after it.
  EXPECT_EQ(watch.storage.loads, (std::vector<std::pair<int, int>>{{1, 10}}));
  EXPECT_EQ(visibleGauges(), 0);
  auto& seen = watch.storage.seen;
  seen.clear();
  w->MenuSetNab12Click();
  EXPECT_EQ(seen, (std::vector<int>{1, 1}));  // one window over both invoices
  EXPECT_EQ(visibleWaits(), 0);
  watch.storage.fail = true;
  // Giving pickers passes its failure on, unlike the load below, which shows it in a message.
  EXPECT_THROW(w->MenuSetNab12Click(), std::runtime_error);
  EXPECT_EQ(visibleWaits(), 0);
  // A failed load is told, and no progress window stays.
  boxes.rec.journal.clear();
  w->ButRefClick();
  EXPECT_EQ(visibleGauges(), 0);
  ASSERT_EQ(boxes.rec.journal.size(), 1u);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("connection lost")));
  delete w;
}

TEST_F(PickBoardSql, TheListsAndReportsReadUnderTheProgressWindowAndCloseItAfter) {
  inv(13, 3002, 0, {{2, "Сок", 2, 1}});
  WaitWindowsWatched watch;
  TParamRec& p = reports::ParamRec();
  // The reports take their period from this shared record, here 1 March to 1 April 2024.
  p.db = 1, p.mb = 3, p.gb = 24, p.de = 1, p.me = 4, p.ge = 24;
  // The debts and the cars read while their windows are being created; the other three need an
  // explicit start.
  const std::vector<std::pair<const char*, std::function<void()>>> runs = {
      {"debts", [] { delete new TFormListDolg(nullptr, 3002, QString()); }},
      {"cars", [] { delete new TFormNCar(nullptr); }},
      {"corrections",
       [] {
         auto* w = new TFormRepEditCount(nullptr);
         w->Work();
         delete w;
       }},
      {"distribution",
       [] {
         auto* w = new TFormRepDistr(nullptr);
         w->BRefClick();
         delete w;
       }},
      {"forwarders",
       [] {
         auto* w = new TFormRepCarStat(nullptr);
         w->Work();
         delete w;
       }},
  };
  for (const auto& [name, run] : runs) {
    watch.storage.reads.clear();
    run();
    // Without this check the loop below would pass for a window that read nothing.
    ASSERT_FALSE(watch.storage.reads.empty()) << name;
    // Exactly one progress window during each read: none would leave the user without a sign, two
    // would mean nested windows.
    for (int up : watch.storage.reads) EXPECT_EQ(up, 1) << name;
    EXPECT_EQ(visibleGauges(), 0) << name;
  }
  // A failed read: the cars' journal tells it, the distribution's passes
  // it on; neither leaves the window up.
  watch.storage.fail = true;
  boxes.rec.journal.clear();
  // The read happens in the constructor, so the failure has to be handled there and told in a
  // message.
  delete new TFormNCar(nullptr);
  EXPECT_EQ(visibleGauges(), 0);
  EXPECT_EQ(boxes.rec.journal.size(), 1u);
  auto* w = new TFormRepDistr(nullptr);
  EXPECT_THROW(w->BRefClick(), std::runtime_error);
  EXPECT_EQ(visibleGauges(), 0);
  delete w;
}

TEST_F(PickBoardSql, TheKioskKeyShowsTheBoardUntilItIsClosed) {
  registerLogisticsWindows(shell::windowRegistry());
  // RunStartJob returns after the board is closed, so the closing is queued beforehand and runs in
  // the board's event loop.
  QTimer::singleShot(0, [] {
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  });
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("SKLAD")}), nullptr);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0);
  // In file mode there is no picking: said so, and the run ends.
  globals().FlagSQL = false;
  const auto file = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("SKLAD")}), nullptr);
  ASSERT_TRUE(file.has_value());
  // The job is still recognised in file mode, so a result comes back, but with an exit code other
  // than zero.
  EXPECT_NE(file->exitCode, 0);
  EXPECT_TRUE(shown(300));
}

}  // namespace
}  // namespace lmw::test
