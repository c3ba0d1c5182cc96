// The turnover statement by client groups against the fixture's own reading
// (tests/reports/fixture/obgr.py), its detail columns, the Excel export with
// its heading and the report-generator copy of the grid as PDF.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QTemporaryDir>

#include "base/Globals.h"
#include "common/KlientFixture.h"
#include "platform/report/Report.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/turnover/ObVedomGr.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "reports/turnover/ui/FormRepObVedomGr.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "service/FastSnapshots.h"
#include "reports/stock/StockTestSupport.h"

namespace lmw {
namespace {

using reports::TObVedomGr;

// Account 1, March 2024. Suppliers and buyers of client groups 105, 107,
// 109 and 112 (112 has no name, so it is not in the window's list), a buyer
// without a group; two suppliers of group 105 deliver one goods item; goods
// 107 shares its code with group 107; a transfer out of account 1, a sale
// before the period, goods with an opening stock of zero and no movement.
const char* const kObVedomGrStore = R"({
  "whole": true, "ks": 3,
  "clients": {"2001": 105, "2006": 105, "2002": 107, "2003": 109, "2004": 112, "2005": -1},
  "group_names": {"105": "Опт", "107": "Розница", "109": "Сети", "112": ""},
  "opening": [
    {"model": 6001, "name": "Мука", "ps": 1, "z_c": 1, "p_c": 1, "sek": 1, "s": 3, "kol": {"1": 20, "2": 5}},
    {"model": 6003, "name": "Пусто", "ps": 1, "z_c": 1, "p_c": 1, "sek": 1, "s": 3, "kol": {}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "k_p": 2001, "lines": [
      {"nn": 6001, "name": "Мука", "kol": 10, "s": 3}, {"nn": 107, "name": "Соль", "kol": 7, "s": 3}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "k_p": 2003, "lines": [
      {"nn": 6001, "name": "Мука", "kol": 4, "s": 3}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 7, "m": 3, "g": 24, "k_p": 2004, "lines": [
      {"nn": 6002, "name": "Сахар", "kol": 3, "s": 4}]},
    {"n": 4, "f1": 1, "f2": 1, "h": 1, "d": 8, "m": 3, "g": 24, "k_p": 2001, "lines": [
      {"nn": 6002, "name": "Сахар", "kol": 1, "s": 4}]},
    {"n": 5, "f1": 1, "f2": 1, "h": 1, "d": 9, "m": 3, "g": 24, "k_p": 2006, "lines": [
      {"nn": 6002, "name": "Сахар", "kol": 2, "s": 4}]},
    {"n": 6, "f1": 1, "f2": 1, "h": 2, "d": 9, "m": 3, "g": 24, "k_p": 2006, "lines": [
      {"nn": 6002, "name": "Сахар", "kol": 50, "s": 4}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 10, "m": 3, "g": 24, "kod": 2002, "lines": [
      {"nn": 6001, "name": "Мука", "kol": 5, "s": 3}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 11, "m": 3, "g": 24, "kod": 2005, "lines": [
      {"nn": 6001, "name": "Мука", "kol": 1, "s": 3}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 20, "m": 2, "g": 24, "kod": 2002, "lines": [
      {"nn": 6002, "name": "Сахар", "kol": 1, "s": 4}]},
    {"n": 4, "f1": 1, "f2": 1, "h": 1, "d": 12, "m": 3, "g": 24, "kod": 2003, "lines": [
      {"nn": 107, "name": "Соль", "kol": 2, "s": 3}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 12, "m": 3, "g": 24, "lines": [
      {"nn": 6001, "name": "Мука", "kol": 2, "sek": 1, "sek_n": 1}]}
  ]
})";

// Fills the client table's `groups` and `names` from the same JSON text that `store.py` turns into
// the store, so the statement and the fixture work from one set of clients. JSON object keys are
// strings, hence the `toInt()` on each. Client 2005 keeps its -1 and group 112 its empty name.
// Each test holds one of these for its whole body.
struct Names : test::TableKlients {
  Names() {
    const QJsonObject d = QJsonDocument::fromJson(QByteArray(kObVedomGrStore)).object();
    const QJsonObject cl = d["clients"].toObject();
    for (auto it = cl.begin(); it != cl.end(); ++it) groups[it.key().toInt()] = it.value().toInt();
    const QJsonObject gn = d["group_names"].toObject();
    for (auto it = gn.begin(); it != gn.end(); ++it) names[it.key().toInt()] = it.value().toString();
  }
};

// One run of the statement: `h` is the account, with -1 for all accounts, `split` goes to
// `CBoxDivGr`, `checked` holds the client groups ticked in the list, and `goodsGroups` limits the
// goods. The same values go to the statement and to `obgr.py`, so a new field has to reach both.
struct ObVedomGrCase {
  const char* name;
  int h;
  bool split;
  std::vector<int> checked;
  std::vector<int> goodsGroups;
};

// The first two rows differ only in the checked groups, and the third differs from the second only
// in the account. The last asks for goods group 4, which in the store is the `s` of goods 6002
// alone.
const ObVedomGrCase kObVedomGrCases[] = {
    {"account 1, split, groups 105 and 107 checked", 1, true, {105, 107}, {}},
    {"account 1, split, nothing checked", 1, true, {}, {}},
    {"all accounts: no transfers", -1, true, {}, {}},
    {"no split, goods group 4", 1, false, {}, {4}},
};

// Writes to the shared `ParamRec()`, so it has to run before `Work()`. Years have two digits here.
// The dates are repeated in `obVedomGrReference` and must be changed in both places.
void obVedomGrSetPeriod(int h) {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  reports::SetRepAccount(p, h, {});
}

// Saves the JSON and has `store.py` build the store in `DirBase` from it. The returned path is
// what the reference script reads later, so `dir` must outlive every use of it: a `QTemporaryDir`
// removes its folder when destroyed.
QString obVedomGrWriteStore(const QTemporaryDir& dir) {
  const QString path = dir.filePath("obgr.json");
  test::writeFile(path, QByteArray(kObVedomGrStore));
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, path});
  return path;
}

// `listed` names the groups that the test puts into `ClientGroups`. 112 is left out of both, which
// is how the script learns that it is not in the window's list.
QJsonArray obVedomGrReference(const QString& desc, const ObVedomGrCase& c) {
  QJsonArray checked, gg;
  for (int g : c.checked) checked.append(g);
  for (int g : c.goodsGroups) gg.append(g);
  const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}, {"h", c.h},
                         {"split", c.split}, {"checked", checked}, {"listed", QJsonArray{105, 107, 109}},
                         {"goods_groups", gg}};
  // Output that is not valid JSON parses to an empty array, and the caller's check that the result
  // is not empty then stops the test.
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("obgr.py"), desc,
                                                   QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
      .array();
}

// The grid's cells trimmed, the two dated captions left out of the header.
QJsonArray obVedomGrCells(const reports::RepGrid& g) {
  // Only row 0 loses its dated captions, so the header comes out shorter than the rows below it,
  // and the reference has to be laid out the same way. `cell` takes the column first, then the
  // row.
  QJsonArray out;
  for (int r = 0; r < g.rows; ++r) {
    QJsonArray row;
    for (int c = 0; c < g.cols; ++c)
      if (r > 0 || !g.cell(c, r).startsWith(QStringLiteral("Остаток на "))) row.append(g.cell(c, r).trimmed());
    out.append(row);
  }
  return out;
}

// Comparing compact text lets a failed expectation print both grids in full.
std::string obVedomGrCompact(const QJsonArray& a) { return QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString(); }

TEST(ObVedomGr, TheGridAgreesWithTheFixture) {
  test::ReportEnv env;
  Names names;
  // Repeats the `"ks": 3` of the store.
  globals().KSMax = 3;
  AssignFileNames();
  QTemporaryDir dir;
  const QString desc = obVedomGrWriteStore(dir);
  for (const ObVedomGrCase& c : kObVedomGrCases) {
    SCOPED_TRACE(c.name);
    obVedomGrSetPeriod(c.h);
    // A new statement for each case, so no groups or rows carry over from the one before.
    TObVedomGr v;
    v.CBoxDivGr = c.split;
    v.CheckedGoodsGroups = c.goodsGroups;
    // Each listed group is paired with its tick: the first case gives (105, true), (107, true),
    // (109, false).
    for (int g : {105, 107, 109})
      v.ClientGroups.emplace_back(g, std::find(c.checked.begin(), c.checked.end(), g) != c.checked.end());
    v.Work();
    const QJsonArray want = obVedomGrReference(desc, c);
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(obVedomGrCompact(obVedomGrCells(v.StGrid)), obVedomGrCompact(want));
    // The reference comparison leaves the dated captions out, so the opening one is checked here.
    // It shows the first day of the period with a four-digit year.
    EXPECT_EQ(v.StGrid.cell(4, 0), QStringLiteral("Остаток на 01.03.2024"));
  }
}

// Groups 105 and 107 checked, 109 unchecked, 112 not in the list: receipts
// detail for 105 and 112 only, the main column still counts 109's 4.
TEST(ObVedomGr, CheckedAndUnlistedGroupsGetDetailColumns) {
  test::ReportEnv env;
  Names names;
  globals().KSMax = 3;
  AssignFileNames();
  QTemporaryDir dir;
  obVedomGrWriteStore(dir);
  obVedomGrSetPeriod(1);
  TObVedomGr v;
  v.CBoxDivGr = true;
  v.ClientGroups = {{105, true}, {107, true}, {109, false}};
  v.Work();
  // 107 is checked but delivers nothing, so it has no receipts column.
  EXPECT_EQ(v.PGrup, (std::vector<int32_t>{105, 112}));
  // No client has group 0, so that entry comes from expense without a group: buyer 2005 has -1 and
  // the transfer has no client. The sale to 109, which is unchecked, adds no column.
  EXPECT_EQ(v.RGrup, (std::vector<int32_t>{0, 107}));
  // 1 from client 2001 and 2 from client 2006. The 50 on account 2 and the 3 from group 112 stay
  // out.
  EXPECT_EQ(v.GetPCount(105, 6002), 3);  // two suppliers of one group
  // Group 107 takes 5 of these goods as a buyer, which is expense and not receipts.
  EXPECT_EQ(v.GetPCount(107, 6001), 0);
  EXPECT_EQ(v.GetPCount(105, 107), 7);   // goods 107 belongs to group 105's detail only
  EXPECT_EQ(v.GetPCount(107, 107), 0);
}

// The window from its menu row: the run opens the grid; the Excel export
// with its heading and the report-generator copy exported to PDF.
TEST(ObVedomGr, ExcelWithHeadingAndThePrintedCopyOfTheGrid) {
  test::ReportEnv env;
  Names names;
  globals().KSMax = 3;
  AssignFileNames();
  QTemporaryDir dir;
  obVedomGrWriteStore(dir);
  shell::WindowRegistry reg;
  reports::registerTurnoverWindows(reg);
  shell::WindowRequest req;
  req.className = QStringLiteral("TFormRepObVedomGr");
  // The registry makes the window from its class name, and the cast gives null if it is of another
  // type.
  auto* w = qobject_cast<reports::TFormRepObVedomGr*>(reg.create(req));
  ASSERT_TRUE(w);
  // The test deletes the window itself at the end, so closing must not do it first.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  // Sets the account, for which the test fills in no field of the window. The dates are typed into
  // the window as well.
  obVedomGrSetPeriod(1);
  w->MEDataB->setText(QStringLiteral("01.03.24"));
  w->MEDataE->setText(QStringLiteral("01.04.24"));
  w->CBoxDivGr->setChecked(true);
  w->ButtonWorkClickGr();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetGrid);
  ASSERT_GE(w->StGridData.rows, 4);
  // Built by hand from the typed dates, then looked for in the window, the workbook and the PDF.
  const QString heading = w->windowTitle() + QStringLiteral(" с 01.03.24 по 01.04.24");
  EXPECT_EQ(w->Heading(), heading);

  const QString xlsx = dir.filePath("gr.xlsx");
  reports::ExportGridExcel(w->StGridData, 1, w->Heading(), xlsx);
  // Reads the workbook back with a separate library, as an array of rows. `default=str` turns
  // values JSON has no type for, such as dates, into text.
  const QByteArray got = test::runFixture({QStringLiteral("-c"), QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([[c.value for c in row] for row in ws.iter_rows()], ensure_ascii=False, default=str))
)"),
                                           xlsx});
  const QJsonArray book = QJsonDocument::fromJson(got).array();
  // Guards the indexing below: the heading is in the first row and the column captions are in the
  // third.
  ASSERT_GE(book.size(), 3);
  EXPECT_EQ(book[0].toArray()[0].toString(), heading);
  EXPECT_EQ(book[2].toArray()[1].toString(), QStringLiteral("Наименование товара"));

  // `PrintFR` comes first, as `GetFR` is then expected to return the report that is exported.
  ASSERT_TRUE(w->PrintFR(1));
  ASSERT_TRUE(w->GetFR());
  const QString pdf = dir.filePath("gr.pdf");
  ASSERT_TRUE(w->GetFR()->exportTo(report::ExportFormat::Pdf, pdf)) << w->GetFR()->lastError().toStdString();
  // The final `-` sends the text to standard output, and `-layout` keeps the words placed as on
  // the page.
  const QString text = QString::fromUtf8(test::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf,
                                                                                    QStringLiteral("-")}));
  EXPECT_TRUE(text.contains(heading)) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Страница 1 из 1"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Наименование товара")));
  // The detail caption carries the name of group 105, so it shows that the split reached the
  // printed copy.
  EXPECT_TRUE(text.contains(QStringLiteral("в т.ч. Опт")));
  EXPECT_TRUE(text.contains(QStringLiteral("Мука")));
  delete w;
}

// With the snapshot option the window's run starts from the month's stock
// snapshot, as the other statements do.
TEST(ObVedomGr, TheWindowStartsFromTheMonthlySnapshot) {
  test::ReportEnv env;
  Names names;
  globals().KSMax = 3;
  AssignFileNames();
  QTemporaryDir dir;
  obVedomGrWriteStore(dir);
  test::useMonthlySnapshots();
  // A fatal failure inside a helper returns only from that helper, so the test has to check for it
  // and stop itself.
  if (::testing::Test::HasFatalFailure()) return;
  shell::WindowRegistry reg;
  reports::registerTurnoverWindows(reg);
  auto* w = qobject_cast<reports::TFormRepObVedomGr*>(reg.create({QStringLiteral("TFormRepObVedomGr"), 19, {}, nullptr, {}}));
  ASSERT_TRUE(w);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  obVedomGrSetPeriod(1);
  w->MEDataB->setText(QStringLiteral("01.03.24"));
  w->MEDataE->setText(QStringLiteral("01.04.24"));
  w->ButtonWorkClickGr();
  // The base date equals the first day of the period, so the run starts from the March snapshot.
  // The next check finds that snapshot's file for account 1.
  EXPECT_EQ(w->Core.BaseDate, fromQDate(QDate(2024, 3, 1)));
  EXPECT_TRUE(QFile::exists(FastFileName(1, fromQDate(QDate(2024, 3, 1)))));
  // The flag is global and would otherwise stay set for the tests that run after this one.
  globals().DadezRep = false;
  delete w;
}

}  // namespace
}  // namespace lmw
