// The stock analysis by hand: rows by code and by name, entries by account
// name (equal names together, transfers between them ignored), receipt
// dates from the current files and the archive subfolders, transfer dates
// likewise, a transfer to an account above 100 skipped, the selection of
// accounts, the column plan, the colours at the three thresholds, the TAB
// file byte for byte, the thresholds kept per operator in both storage
// modes, and the window from its class.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <map>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "common/ui/grids/GridExport.h"
#include "platform/PyCheck.h"
#include "platform/office/Handover.h"
#include "model/clients/KlientLookup.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/ScanOst.h"
#include "reports/stock/StockNowTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ui/stock/FormScanOst.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

const char* const kScan = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 2000, "name": "Запись ноль", "kol": {"1": 9}},
    {"model": 2001, "name": "Мыло", "z_c": 10, "p_c": 15, "opt2": 12, "dat_lp": 440110, "kol": {"1": 3, "2": 2}},
    {"model": 2001, "name": "Мыло", "z_c": 10, "p_c": 15, "dat_lp": 440201, "kol": {"1": 1}},
    {"model": 2002, "name": "Шампунь__", "z_c": 20, "p_c": 30, "kol": {"3": 4}},
    {"model": 2003, "name": "Зубная паста", "z_c": 5, "p_c": 8, "kol": {"1": -2, "2": 5}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "d": 5, "m": 3, "g": 24, "lines": [{"nn": 2001, "name": "Мыло", "kol": 1}]},
    {"n": 2, "f1": 0, "f2": 1, "d": 10, "m": 3, "g": 24, "lines": [{"nn": 2002, "name": "Шампунь", "kol": 1}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "d": 1, "m": 3, "g": 24, "hi": 1, "hp": 2, "lines": [{"nn": 2001, "name": "Мыло", "kol": 1}]},
    {"n": 2, "f1": 1, "f2": 1, "d": 9, "m": 3, "g": 24, "hi": 2, "hp": 3, "lines": [{"nn": 2002, "name": "Шампунь", "kol": 1}]},
    {"n": 3, "f1": 1, "f2": 1, "d": 9, "m": 3, "g": 24, "hi": 1, "hp": 150, "lines": [{"nn": 2001, "name": "Мыло", "kol": 1}]}
  ]
})";

const char* const kArchive = R"({
  "receipts": [
    {"n": 7, "f1": 1, "f2": 1, "d": 12, "m": 3, "g": 24, "lines": [{"nn": 2002, "name": "Шампунь", "kol": 1}]}
  ],
  "transfers": [
    {"n": 7, "f1": 1, "f2": 1, "d": 8, "m": 3, "g": 24, "hi": 1, "hp": 2, "lines": [{"nn": 2001, "name": "Мыло", "kol": 1}]}
  ]
})";

struct ScanOstNames : test::AccountNames {
  ScanOstNames() : AccountNames({{1, QStringLiteral("Склад")}, {2, QStringLiteral("Магазин")},
                                              {3, QStringLiteral("Магазин")}}) {}
};

// The archive's documents in a subfolder of "pr_arhiv" and "vd_arhiv".
void writeArchive(const QTemporaryDir& dir) {
  const QString tmp = dir.filePath(QStringLiteral("arh"));
  QDir().mkpath(tmp);
  const QString desc = dir.filePath(QStringLiteral("arh.json"));
  test::writeFile(desc, QByteArray(kArchive));
  test::runFixture({test::reportFixture(QStringLiteral("store.py")), tmp, desc});
  for (const auto& [folder, z, t] : {std::tuple{"pr_arhiv", "pz_a.dat", "pt_a.dat"}, std::tuple{"vd_arhiv", "vz_a.dat", "vt_a.dat"}}) {
    const QString to = globals().DirBase + QLatin1Char('/') + QLatin1String(folder) + QStringLiteral("/2023");
    QDir().mkpath(to);
    for (const char* f : {z, t}) QFile::copy(tmp + QStringLiteral("/dat/") + QLatin1String(f), to + QLatin1Char('/') + QLatin1String(f));
  }
}

struct ScanOstEnv {
  test::ReportEnv env;
  ScanOstNames names;
  QTemporaryDir dir;
  explicit ScanOstEnv(bool archive = true) {
    globals().KSMax = 5;
    globals().FlagSQL = false;
    AssignFileNames();
    test::writeStockStore(dir, "scan.json", kScan);
    if (archive) writeArchive(dir);
  }
};

reports::TRepScanOst scan() {
  reports::TRepScanOst v;
  v.ShName = reports::LoadShNames(false);
  v.SelDat = 45366.43;  // 15.03.2024 10:20
  return v;
}

QStringList cells(const reports::TRepScanOst& v) {
  QStringList l;
  const reports::RepGrid g = v.Grid();
  for (int r = 0; r < g.rows; ++r) {
    QStringList c;
    for (int k = 0; k < g.cols; ++k) c << g.cell(k, r).trimmed();
    l << c.join('|');
  }
  return l;
}

TEST(ScanOst, RowsEntriesAndDatesByHand) {
  ScanOstEnv e;
  auto v = scan();
  v.Work(false);
  EXPECT_EQ(cells(v).join('\n').toStdString(),
            "N|Наименование товара|Ост.всего|Дата прихода|Магазин|Склад\n"
            "1|Зубная паста|3|01.01.00|5|\n"
            "2|Мыло (скидка 17%)|6|05.03.24|2|4\n"
            "3|Шампунь|4|12.03.24|4|\n"
            "4|Итого :|15||11|4");
  // Transfer dates: the archive's later one; none for the store; the move
  // between the two accounts named Магазин and the one to account 150 left
  // out.
  EXPECT_EQ(v.Entry(QStringLiteral("Магазин"), QStringLiteral("2001"))->Dat, 45359);  // 08.03.2024
  EXPECT_EQ(v.Entry(QStringLiteral("Склад"), QStringLiteral("2001"))->Dat, 0);
  EXPECT_EQ(v.Entry(QStringLiteral("Магазин"), QStringLiteral("2002"))->Dat, 0);
}

TEST(ScanOst, WithoutTheArchivesTheDatesAreEarlier) {
  ScanOstEnv e(false);
  auto v = scan();
  v.Work(false);
  EXPECT_EQ(cells(v)[3].toStdString(), "3|Шампунь|4|01.01.00|4|");
  EXPECT_EQ(v.Entry(QStringLiteral("Магазин"), QStringLiteral("2001"))->Dat, 45352);  // 01.03.2024
}

TEST(ScanOst, SelectionNamesAndColumnPlan) {
  ScanOstEnv e;
  auto v = scan();
  v.SelSh = {QStringLiteral("Склад")};
  v.CBoxName = true;
  v.CBoxSumZ = v.CBoxDat = v.CBoxProc = true;
  v.Work(false);
  EXPECT_EQ(v.FixCol, 5);
  EXPECT_EQ(v.TabCol, 4);
  EXPECT_EQ(v.SInd[0], QStringLiteral("D"));
  EXPECT_EQ(v.SInd[1], QStringLiteral("Z"));
  EXPECT_EQ(v.SInd[2], QStringLiteral("P"));
  // Only Склад counts: the paste's stock there is negative, no row.
  const QStringList c = cells(v);
  ASSERT_EQ(c.size(), 3) << c.join('\n').toStdString();
  EXPECT_EQ(c[0].toStdString(), "N|Наименование товара|Ост.всего|Дата прихода|Сумма(з.ц.)|Склад|Склад|Склад|Склад");
  EXPECT_EQ(c[1].toStdString(), "1|Мыло (скидка 15%)|4|05.03.24|40|4|30.12.99|40|50");
  EXPECT_EQ(c[2].toStdString(), "2|Итого :|4||40|4||40|");
  ASSERT_EQ(v.ListItems.size(), 1u);
  EXPECT_EQ(v.ListItems[0].NameSh, QStringLiteral("Склад"));
  EXPECT_EQ(v.ListItems[0].NN, QStringLiteral("Мыло"));
}

TEST(ScanOst, ColoursAtTheThreeThresholds) {
  ScanOstEnv e;
  auto v = scan();
  v.CBoxColor = true;
  v.Work(false);
  const uint32_t green = 0xC0DCC0, yellow = 0xFFFF00, red = 0xFF0000;
  // Row 1 (soap, 05.03) is 10 days old; its Магазин entry 7 days.
  const struct {
    int d1, d2, d3;
    uint32_t row, entry;
  } cases[] = {{30, 60, 90, 0, 0}, {9, 60, 90, green, 0}, {6, 8, 90, yellow, green}, {1, 2, 9, red, yellow},
               {1, 20, 5, red, red}};
  for (const auto& c : cases) {
    v.Day1 = c.d1, v.Day2 = c.d2, v.Day3 = c.d3;
    EXPECT_EQ(v.AsColorBk(1, 1), c.row) << c.d1 << " " << c.d2 << " " << c.d3;
    EXPECT_EQ(v.AsColorBk(4, 1), c.entry) << c.d1 << " " << c.d2 << " " << c.d3;
  }
  v.Day1 = 30, v.Day2 = 60, v.Day3 = 90;
  EXPECT_EQ(v.AsColorBk(5, 1), red);  // Склад: no transfer reached it
  EXPECT_EQ(v.AsColorBk(5, 0), 0u);   // no entry: uncoloured
  EXPECT_EQ(v.AsColorBk(0, 3), red);  // the total row's zero date
  v.CBoxColor = false;
  EXPECT_EQ(v.AsColorBk(5, 1), 0u);
}

TEST(ScanOst, TheTabFileByteForByte) {
  ScanOstEnv e;
  auto v = scan();
  v.Work(false);
  QByteArray expected;
  for (const char* row : {" N\t Наименование товара\tОст.всего\tДата прихода\tМагазин\tСклад\t",
                          "1\tЗубная паста\t3\t01.01.00\t5\t\t", "2\tМыло (скидка 17%)\t6\t05.03.24\t2\t4\t",
                          "3\tШампунь\t4\t12.03.24\t4\t\t", "4\tИтого :\t15\t\t11\t4\t"})
    expected += cp::toCp1251(QString::fromUtf8(row).replace(QStringLiteral(" N\t Н"), QStringLiteral("N\tН"))) + " \r\n";
  EXPECT_EQ(v.CsvText(), expected);
  // Through the window's menu: the name proposed, the file written.
  reports::TFormScanOst w;
  w.ButRefClick();
  const QString path = e.dir.filePath(QStringLiteral("Отчет (текст с разделителями).csv"));
  ScopedFileDialogRecorder files;
  files.rec.queueFile(path);
  const bool saved = w.MenuExportCSVClick();
  ASSERT_TRUE(saved);
  EXPECT_EQ(files.rec.starts(), QStringList{QStringLiteral("Отчет (текст с разделителями).csv")});
  EXPECT_EQ(test::readFile(path), expected);
}

TEST(ScanOst, ThresholdsKeptPerOperatorInOptionsIni) {
  ScanOstEnv e;
  {
    reports::TFormScanOst w;
    EXPECT_EQ(w.EdDay1->text(), QStringLiteral("30"));
    w.EdDay1->setText(QStringLiteral("7"));
    w.EdDay2->setText(QStringLiteral("x"));  // not a number: its default
    w.EdDay3->setText(QStringLiteral("120"));
    w.CBoxColorClick();
    w.close();
  }
  const QString ini = cp::fromCp1251(test::readFile(fileTable().iniOptions.path));
  EXPECT_TRUE(ini.contains(QStringLiteral("[FormScanOst_3]"))) << ini.toStdString();
  reports::TFormScanOst again;
  EXPECT_EQ(again.EdDay1->text(), QStringLiteral("7"));
  EXPECT_EQ(again.EdDay2->text(), QStringLiteral("60"));
  EXPECT_EQ(again.EdDay3->text(), QStringLiteral("120"));
  globals().CurOperCode = 4;  // another operator: the defaults
  reports::TFormScanOst other;
  EXPECT_EQ(other.EdDay1->text(), QStringLiteral("30"));
  globals().CurOperCode = 3;
}

using ScanOstSql = test::StockSql;

TEST_F(ScanOstSql, TheDatabaseTwinAndTheOptionsTable) {
  ScanOstNames names;
  QTemporaryDir dir;
  test::writeStockStore(dir, "scan.json", kScan);
  moveStore();
  auto v = scan();
  v.Work(true);
  const QStringList c = cells(v);
  ASSERT_GE(c.size(), 4) << c.join('\n').toStdString();
  EXPECT_TRUE(c[3].startsWith(QStringLiteral("3|Мыло (скидка 17%)|6|05.03.24|"))) << c.join('\n').toStdString();
  EXPECT_TRUE(c.join('\n').contains(QStringLiteral("Запись ноль")));  // no record 0 in the database
  reports::TRepScanOst d;
  d.Day1 = 11, d.Day2 = 22, d.Day3 = 33;
  d.SaveDays(true);
  reports::TRepScanOst r;
  r.LoadDays(true);
  EXPECT_EQ(r.Day1, 11);
  EXPECT_EQ(r.Day3, 33);
}

// The stock of every batch comes from one reading of them all, and the
// lines of every receipt and transfer from one reading each, not a
// statement a batch or a document: more batches and documents add their
// rows, not statements. A batch with an account beyond the hundred fails
// alone, keeping the accounts read before it; a receipt not posted gives
// no date.
TEST_F(ScanOstSql, TheStockAndTheDocumentsAreReadAtOnce) {
  ScanOstNames names;
  moveStockStore(kScan);
  reports::TRepScanOst v = scan();
  const auto run = [&](long long& ran) {
    v = scan();
    ran = statementsOf([&] { v.Work(true); });
    return cells(v);
  };
  long long ranBefore = 0, ranAfter = 0;
  const QStringList before = run(ranBefore);
  for (int i = 1; i <= 3; ++i) addBatch(9000 + i, 4000 + i, QStringLiteral("Мел %1").arg(i), {{i % 3 + 1, double(i)}});
  addBatch(9004, 4004, QStringLiteral("Мел 4"), {{2, 4}, {150, 8}});
  // Receipt 21 of Мел 1 and 2 posted on 07.03.24, 22 of Мел 3 not posted;
  // transfer 21 of Мел 1 from Склад to Магазин on 06.03.24.
  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT, PZ_H) VALUES (9021, 21, 1, 1, '2024-03-07', 1)");
  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT, PZ_H) VALUES (9022, 22, 0, 1, '2024-03-08', 1)");
  exec("INSERT INTO PT (ID, NN, NAME, KOL) VALUES (9021, 4001, 'Мел 1', 1)");
  exec("INSERT INTO PT (ID, NN, NAME, KOL) VALUES (9021, 4002, 'Мел 2', 1)");
  exec("INSERT INTO PT (ID, NN, NAME, KOL) VALUES (9022, 4003, 'Мел 3', 1)");
  exec("INSERT INTO VZ (VZ_ID, VZ_N, VZ_F1, VZ_F2, VZ_DAT, VZ_HI, VZ_HP) VALUES (9031, 21, 1, 1, '2024-03-06', 1, 2)");
  exec("INSERT INTO VT (ID, NN, NAME, KOL) VALUES (9031, 4001, 'Мел 1', 1)");
  const int errors = DataModCore().errorCount();
  const QStringList after = run(ranAfter);
  EXPECT_EQ(DataModCore().errorCount(), errors + 1);
  EXPECT_EQ(ranAfter, ranBefore) << "before the batches and documents were added " << ranBefore << " statements, after "
                                 << ranAfter;
  const QStringList head{"N|Наименование товара|Ост.всего|Дата прихода|Магазин|Склад", "1|Запись ноль|9|01.01.00||9",
                         "2|Зубная паста|3|01.01.00|5|"};
  EXPECT_EQ(before, (head + QStringList{"3|Мыло (скидка 17%)|6|05.03.24|2|4", "4|Шампунь|4|01.01.00|4|", "5|Итого :|24||11|13"}));
  // Мел 1, 2 and 4 in accounts 2, 3 and 2 (both named Магазин), Мел 3 in
  // account 1 (Склад); Мел 4's account 150 left out.
  EXPECT_EQ(after, (head + QStringList{"3|Мел 1|1|07.03.24|1|", "4|Мел 2|2|07.03.24|2|", "5|Мел 3|3|01.01.00||3",
                                       "6|Мел 4|4|01.01.00|4|", "7|Мыло (скидка 17%)|6|05.03.24|2|4",
                                       "8|Шампунь|4|01.01.00|4|", "9|Итого :|34||18|16"}));
  ASSERT_NE(v.Entry(QStringLiteral("Магазин"), QStringLiteral("4001")), nullptr);
  EXPECT_EQ(v.Entry(QStringLiteral("Магазин"), QStringLiteral("4001"))->Dat, 45357);  // 06.03.2024
  EXPECT_EQ(v.Entry(QStringLiteral("Магазин"), QStringLiteral("2001"))->Dat, 45352);  // 01.03.2024, from the fixture
}

TEST(ScanOst, TheWindowFromItsMenuClass) {
  ScanOstEnv e;
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormScanOst"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormScanOst*>(o.get());
  ASSERT_NE(w, nullptr);
  // Each distinct account name once: "", Склад, Магазин.
  ASSERT_EQ(w->CLBoxSh->count(), 3);
  EXPECT_EQ(w->CLBoxSh->item(1)->text(), QStringLiteral("Склад"));
  w->CLBoxSh->item(2)->setCheckState(Qt::Checked);
  w->CBoxColor->setChecked(true);
  w->ButRef->click();
  const QAbstractItemModel* m = w->StGRep->model();
  ASSERT_EQ(m->rowCount(), 5);
  EXPECT_EQ(m->index(4, 1).data().toString(), QStringLiteral("Итого :"));
  EXPECT_EQ(m->index(4, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
  EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("Магазин"));
  EXPECT_EQ(m->columnCount(), 5);
  // The window keeps its report's memory while open; closing it deletes the
  // window and the report with it.
  EXPECT_GT(w->Rep.KeptBytes(), 0u);
  QPointer<QObject> open(o.release());
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(open.isNull());
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

TEST(ScanOst, ExcelAndCalcExportsReadBack) {
  ScanOstEnv e;
  reports::TFormScanOst w;
  w.ButRefClick();
  const QString xlsx = w.MenuExcelClick(e.dir.filePath(QStringLiteral("scan.xlsx")));
  const QJsonArray x = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([[str(c.value) if c.value is not None else '' for c in r] for r in ws.iter_rows()]))
)"),
                                           {xlsx})
                           .array();
  ASSERT_EQ(x.size(), 5);
  EXPECT_EQ(x[4].toArray()[1].toString(), QStringLiteral("Итого :"));
  EXPECT_EQ(x[0].toArray()[4].toString(), QStringLiteral("Магазин"));
  office::ScopedJournalLauncher shown;
  w.MenuOpenOfficeClick();
  ASSERT_EQ(shown.journal.opened.size(), 1);
  const QJsonObject ods = test::runOdfPythonJson(QStringLiteral(R"(
rows = []
for r in doc.spreadsheet.getElementsByType(table.TableRow)[:5]:
    rows.append([teletype.extractText(c) for c in r.getElementsByType(table.TableCell)][:6])
print(json.dumps({'rows': rows}))
)"),
                                                 {shown.journal.opened[0]})
                             .object();
  const QJsonArray rows = ods["rows"].toArray();
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[2].toArray()[1].toString(), QStringLiteral("Мыло (скидка 17%)"));
  EXPECT_EQ(rows[2].toArray()[2].toString(), QStringLiteral("6"));  // trimmed
}

}  // namespace
}  // namespace lmw
