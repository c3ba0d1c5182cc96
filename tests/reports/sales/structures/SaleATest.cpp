// The sales and stock analysis against the fixture's own reading
// (tests/reports/fixture/salea.py) over tests/reports/fixture/salea.json in
// file mode and in SQL storage with both report sources; the report kinds,
// the days-of-stock condition, the order, the golden text and the window
// from its menu row.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>
#include <functional>
#include <map>

#include "base/Dates.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "platform/fs/MappedFile.h"
#include "model/journals/OperList.h"
#include "reports/ReportsFixture.h"
#include "reports/sales/SalesShots.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/structures/SaleA.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/structures/ui/FormRepSaleA.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "support/ScopedKlientDir.h"

namespace lmw {
namespace salea_test {

using namespace reports;

QString desc() { return test::reportFixture(QStringLiteral("salea.json")); }

// Publishes the address of its own member as the global client directory, so the object must stay
// in place and outlive the reports run under it. Init comes first, so the directory is set up
// before it can be reached; the destructor takes it out again before dir itself is gone.
struct Directory {
  TKlientDir dir;
  Directory() {
    dir.Init();
    SetKlientDir(&dir);
  }
  ~Directory() { test::uninstallKlientDir(); }
};

void prepareStore() {
  globals().KSMax = 5;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  AssignFileNames();
}

// Puts the period and the account into the global ParamRec rather than into a report object, so it
// has to run before Work. Both dates are day, month and two-digit year: {1, 3, 24} is 1 March
// 2024. An account of -1 stands for all accounts.
void period(std::array<int, 3> b, std::array<int, 3> e, int sh) {
  TParamRec& p = ParamRec();
  p.db = b[0], p.mb = b[1], p.gb = b[2];
  p.de = e[0], p.me = e[1], p.ge = e[2];
  SetRepAccount(p, sh, {});
}

// The fixture's goods groups, the program's own put back after.
struct Groups {
  // Copied by its initializer, which runs before the constructor body overwrites the global list;
  // the destructor therefore gives back what stood there before.
  TGrupNameList kept = namedLists().GrupNames;
  Groups() { LoadGrupNameFile(globals().DirBase + QStringLiteral("/dat/grname.dat"), namedLists().GrupNames); }
  ~Groups() { namedLists().GrupNames = kept; }
};

// The directory and the groups are held by pointer so that they can be made late: Groups reads
// dat/grname.dat under DirBase, and so has to follow the store.py run. Members go in reverse
// order, which puts the groups back and uninstalls the directory while env still stands.
struct FileStore {
  test::ReportEnv env;
  std::unique_ptr<Directory> d;
  std::unique_ptr<Groups> g;
  FileStore() {
    globals().RepSQLMode = false;
    prepareStore();
    test::runFixture({test::reportFixture("store.py"), globals().DirBase, desc()});
    d = std::make_unique<Directory>();
    g = std::make_unique<Groups>();
  }
};

// Rights are a string with one character each, and right 31 counted from one is the character at
// index 30. The same string goes to operator 3 in the operator list and to the current operator's
// global, so both places tell the same story.
struct WithoutRight31 {
  WithoutRight31() {
    QString ur(250, QLatin1Char('1'));
    ur[30] = QLatin1Char('0');
    test::denyPurchasePrices();
    TProt op;
    op.setKod(3);
    op.setDopUR(ur);
    operList().Clear();
    operList().Add(TOperElem::CreateNew(op));
    globals().CurOperDopUR = ur;
  }
  ~WithoutRight31() {
    globals().CurOperDopUR.clear();
    test::allowPurchasePrices();
  }
};

// Rounds to hundredths. Adding 0.0 turns a negative zero into a plain one: -0.001 rounds to -0.0,
// which could be written differently from the oracle's 0 when the JSON is compared as text.
double r2(double v) { return std::round(v * 100) / 100 + 0.0; }

// Our rows as the oracle writes them, in its order.
QJsonArray rowsOf(const TSaleA& s) {
  std::vector<QJsonArray> rows;
  // Supplier and receipt date are written as 0 unless the report divides by them, since an
  // undivided row may join lines of several suppliers or dates and its own value would say
  // nothing. The order of the figures is a contract with salea.py, and the golden test below picks
  // them by index.
  for (const auto& r : s.StGRep)
    rows.push_back(QJsonArray{int(r->NN), s.C.CBoxDivPst ? r->Pst : 0, s.C.CBoxDivDat ? r->DatPr : 0, r2(r->RKol),
                              r2(r->RSumZ), r2(r->RSumR), r2(r->PKol), r2(r->OstKol), r2(r->OSumZ), r2(r->OSumU),
                              r2(r->OstKolBegin), r2(r->OstSumZBegin), r2(r->OstSumUBegin)});
  // Code, supplier and receipt date together tell the rows apart, so sorting by these three
  // removes the report's own sort order from the comparison.
  std::sort(rows.begin(), rows.end(), [](const QJsonArray& a, const QJsonArray& b) {
    for (int i = 0; i < 3; ++i)
      if (a[i].toInt() != b[i].toInt()) return a[i].toInt() < b[i].toInt();
    return false;
  });
  QJsonArray out;
  for (const auto& r : rows) out.append(r);
  return out;
}

// One condition said twice: set puts it into the report, cond says the same in the oracle's keys.
// A change to one needs the same change to the other, or the two answer different questions.
struct Case {
  const char* what;
  std::array<int, 3> b, e;
  int sh;
  std::function<void(TSaleA&)> set;
  QJsonObject cond;
};

// The two flags go to the oracle alone. They don't switch the report's source or the operator's
// rights, so the caller must have set up the matching state before calling.
void runCases(bool sql, bool r31) {
  // In the ten-day case 1 to 11 March counts as 10 days, and the blanks around " 10 " check that
  // the typed text is read as the number 10 the oracle gets.
  const Case cases[] = {
      {"all goods on account 1", {1, 3, 24}, {1, 4, 24}, 1, [](TSaleA& s) { s.C.RGVid = 2; }, {{"kind", 2}}},
      {"all accounts", {1, 3, 24}, {1, 4, 24}, -1, [](TSaleA& s) { s.C.RGVid = 2; }, {{"kind", 2}}},
      {"sales on account 1 only", {1, 3, 24}, {1, 4, 24}, 1, [](TSaleA& s) { s.C.RGVid = 2, s.Rsh = 1; },
       {{"kind", 2}, {"rsh", 1}}},
      {"by supplier and receipt date", {1, 3, 24}, {1, 4, 24}, 1,
       [](TSaleA& s) { s.C.RGVid = 2, s.C.CBoxDivPst = s.C.CBoxDivDat = true; },
       {{"kind", 2}, {"div_pst", true}, {"div_dat", true}}},
      {"only sold", {1, 3, 24}, {1, 4, 24}, 1, [](TSaleA& s) { s.C.RGVid = 0; }, {{"kind", 0}}},
      {"only unsold", {1, 3, 24}, {1, 4, 24}, 1, [](TSaleA& s) { s.C.RGVid = 1; }, {{"kind", 1}}},
      {"old unsold", {1, 3, 24}, {1, 4, 24}, 1, [](TSaleA& s) { s.C.RGVid = 3; }, {{"kind", 3}}},
      {"ten days, stock for more than 10 days", {1, 3, 24}, {11, 3, 24}, 1,
       [](TSaleA& s) { s.C.RGVid = 0, s.C.EdDay = QStringLiteral(" 10 "); }, {{"kind", 0}, {"day_count", 10}}},
      {"February", {1, 2, 24}, {1, 3, 24}, 1, [](TSaleA& s) { s.C.RGVid = 2; }, {{"kind", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    period(c.b, c.e, c.sh);
    TSaleA s;
    c.set(s);
    s.Work();
    QJsonObject cond = c.cond;
    cond["begin"] = QJsonArray{c.b[0], c.b[1], c.b[2]};
    cond["end"] = QJsonArray{c.e[0], c.e[1], c.e[2]};
    cond["sh"] = c.sh;
    cond["sql"] = sql;
    cond["r31"] = r31;
    const QByteArray out = test::runFixture(
        {test::reportFixture("salea.py"), desc(), QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
    const QJsonArray want = QJsonDocument::fromJson(out).array();
    // A script that fails or prints no valid JSON gives an empty array, which an empty report
    // would match. Each case must therefore yield at least one row; an empty answer ends the run
    // of the remaining cases.
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(test::compactJson(rowsOf(s)), test::compactJson(want)) << s.Text.join('\n').toStdString();
    // A second run gives the same rows.
    s.Work();
    EXPECT_EQ(test::compactJson(rowsOf(s)), test::compactJson(want));
  }
}

TEST(SaleA, FileModeAgreesWithTheFixture) {
  FileStore st;
  runCases(false, true);
}

// The document files are looked at through their kept mappings; where a
// file cannot be mapped it is read, with the same rows.
TEST(SaleA, FileModeAgreesWithTheFixtureWithItsFilesRead) {
  FileStore st;
  // The destructor allows mappings again however the test ends, so the setting doesn't leak into
  // later tests. It is declared after the store, which is thus built with mappings still allowed.
  struct Refused {
    Refused() { fs::refuseMappings(true); }
    ~Refused() { fs::refuseMappings(false); }
  } refused;
  runCases(false, true);
}

TEST(SaleA, WithoutRight31NoPurchaseValues) {
  FileStore st;
  WithoutRight31 op;
  runCases(false, false);
}

class SaleASql : public test::StockSql {};

TEST_F(SaleASql, DatabaseAndFileReadersAgreeWithTheFixture) {
  prepareStore();
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, desc()});
  moveStore();
  Directory d;
  // This check and the one after the switch make sure each pass uses the source it is meant to;
  // otherwise both could run the same reader and still agree with the oracle.
  ASSERT_TRUE(RepRunsSQL());
  {
    SCOPED_TRACE("Режим SQL");
    runCases(true, true);
  }
  SetRepDataModeSQL(false);
  ASSERT_FALSE(RepRunsSQL());
  {
    SCOPED_TRACE("Обычный режим");
    runCases(false, true);
  }
}

// The days of stock: 5 sold in 10 days with 4 left last 8 days, so 10
// drops the row and 8 keeps it; a goods item that sold nothing stays.
TEST(SaleA, DaysOfStockAndWeekends) {
  struct Row {
    const char* edDay;
    bool kept;
  };
  // The limit itself is kept: 4 left at 5 / 10 = 0.5 a day last 8 days, which passes for 8. Text
  // that is no number and a zero both set no condition, so both rows stay.
  for (const Row& r : {Row{"10", false}, Row{"8", true}, Row{"x", true}, Row{"0", true}}) {
    SCOPED_TRACE(r.edDay);
    TSaleA s;
    s.C.RGVid = 2;
    s.C.EdDay = QString::fromLatin1(r.edDay);
    // FilterRows is called without Work here, so the length of the period has to be given by hand.
    s.DayInt = 10;
    auto sold = std::make_unique<TRepSaleA>();
    sold->RKol = 5, sold->OstKol = 4;
    auto unsold = std::make_unique<TRepSaleA>();
    unsold->OstKol = 7;
    s.StGRep.push_back(std::move(sold));
    s.StGRep.push_back(std::move(unsold));
    s.FilterRows();
    EXPECT_EQ(s.StGRep.size(), r.kept ? 2u : 1u);
    // The unsold row was added second and the filter keeps the order, so it is the last one
    // whether or not the sold row has gone.
    EXPECT_EQ(s.StGRep.back()->OstKol, 7);
  }
  // 01.03.24 was a Friday: 2, 3, 9 and 10 March are weekend days, and the
  // end day 11 March (a Monday) is examined too.
  EXPECT_EQ(TSaleA::TradeDays(EncodeDateSafe(1, 3, 24), EncodeDateSafe(11, 3, 24), false), 10);
  // The 10 days less the four weekend days leave 6.
  EXPECT_EQ(TSaleA::TradeDays(EncodeDateSafe(1, 3, 24), EncodeDateSafe(11, 3, 24), true), 6);
  // Here the end day is itself a Sunday: 9 days less all four weekend days leave 5. If the end day
  // weren't examined, the answer would be 6.
  EXPECT_EQ(TSaleA::TradeDays(EncodeDateSafe(1, 3, 24), EncodeDateSafe(10, 3, 24), true), 5);
}

// The goods chosen in the tree keep their rows, in their order, by the
// whole part of the code.
TEST(SaleA, ChosenGoodsKeepTheirRowsInOrder) {
  TSaleA s;
  for (const double nn : {7001.6, 7002.0, 7003.0, -0.4, 70010.0}) {
    auto r = std::make_unique<TRepSaleA>();
    r->NN = nn;
    s.StGRep.push_back(std::move(r));
  }
  // Codes are cut, not rounded: 7001.6 matches 7001 and -0.4 matches 0. 70010 merely begins with a
  // chosen code and is dropped. The list names 7003 first, yet the rows stay in their own order.
  s.C.StSelModel = QStringLiteral(";7003;0;7001;");
  s.RunPostFilter();
  std::vector<double> kept;
  for (const auto& r : s.StGRep) kept.push_back(r->NN);
  EXPECT_EQ(kept, (std::vector<double>{7001.6, 7003.0, -0.4}));
}

// Equal sort values keep the collection's order; names sort ascending.
TEST(SaleA, SortKeepsEqualRowsInOrder) {
  TSaleA s;
  s.FSort = false;
  TRepSaleA a, b;
  // With sorting off the comparison answers 1 even for two rows with the same values.
  EXPECT_EQ(s.StGRepCompXE(a, b), 1);
  s.FSort = true;
  s.C.RGSort = 4;
  for (int i = 0; i < 4; ++i) {
    auto r = std::make_unique<TRepSaleA>();
    r->NN = i + 1;
    // Stock sorts from the largest down, so the fourth row with 9 goes first and the three with 5
    // follow as they were added.
    r->OstKol = i == 3 ? 9 : 5;
    r->Name = QStringLiteral("Б / %1").arg(i);
    s.StGRep.push_back(std::move(r));
  }
  s.Sort();
  std::vector<int> order;
  for (const auto& r : s.StGRep) order.push_back(int(r->NN));
  EXPECT_EQ(order, (std::vector<int>{4, 1, 2, 3}));
  // The second sort starts from 4, 1, 2, 3, so the names have to move the fourth row back to the
  // end.
  s.C.RGSort = 5;
  s.Sort();
  order.clear();
  for (const auto& r : s.StGRep) order.push_back(int(r->NN));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

void golden(const QString& printFN, const char* name) {
  const QByteArray text = test::readFile(globals().DirTemp + QLatin1Char('/') + printFN);
  const QString path = test::fixturePath(QStringLiteral("reports/sales/golden/") + QString::fromLatin1(name));
  // With the variable set the file is rewritten before it is read back, so the comparison then
  // passes whatever the report printed.
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) test::writeFile(path, text);
  EXPECT_EQ(text.toStdString(), test::readFile(path).toStdString()) << name;
}

TEST(SaleA, GoldenTextWithEveryColumnAndGroupTotals) {
  FileStore st;
  period({1, 3, 24}, {1, 4, 24}, 1);
  TSaleA s;
  s.C.RGVid = 2;
  s.C.RGSort = 5;
  s.C.CBoxDivGr = true;
  // The offsets read below hold with all these columns switched on; leaving one out would shift
  // those to its right.
  s.C.CBoxKol = s.C.CBoxSum = s.C.CBoxNacSum = s.C.CBoxCen = s.C.CBoxZCen = s.C.CBoxOstInDay = s.C.CBoxPst =
      s.C.CBoxDat = s.C.CBoxKOb = s.C.CBoxMP = s.C.CBoxName5 = true;
  s.Work();
  golden(s.PrintFN, "salea-all.txt");
  // Every goods line's figures in their columns (12 wide from the 58th
  // character: sold, sold in packs, sales sum, gross profit, opening stock,
  // stock, stock in packs, opening and closing accounting sums) against the
  // reference's rows over the same store.
  const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}, {"sh", 1}, {"rsh", -1}, {"kind", 2}};
  std::map<int, QJsonArray> want;
  for (const QJsonValue& v : QJsonDocument::fromJson(test::runFixture({test::reportFixture("salea.py"), desc(),
                                                                      QString::fromUtf8(QJsonDocument(cond).toJson(
                                                                          QJsonDocument::Compact))}))
                                 .array())
    want[v.toArray()[0].toInt()] = v.toArray();
  // The map is keyed by code alone, which works because the report isn't divided by supplier or
  // date. Two rows of one code would overwrite each other and show up here as a smaller count.
  ASSERT_EQ(want.size(), 6u);
  int lines = 0;
  for (const QString& l : cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + s.PrintFN)).split(QStringLiteral("\r\n"))) {
    bool isRow = false;
    const int code = l.left(6).trimmed().toInt(&isRow);
    // Headings and totals fall out because their first 6 characters are no number or the line is
    // too short. The 201 characters are the 57 before the figures and twelve columns of 12.
    if (!isRow || l.size() < 201) continue;
    ++lines;
    ASSERT_TRUE(want.count(code)) << l.toStdString();
    const QJsonArray w = want[code];
    // Column i starts at 57 + 12 * i, so the opening stock, column 4, takes the 12 characters from
    // index 105.
    const auto col = [&](int i) { return l.mid(57 + 12 * i, 12).trimmed().toDouble(); };
    SCOPED_TRACE(l.toStdString());
    EXPECT_DOUBLE_EQ(col(0), w[3].toDouble());                      // sold
    EXPECT_DOUBLE_EQ(col(2), w[5].toDouble());                      // sales sum
    EXPECT_DOUBLE_EQ(col(3), w[5].toDouble() - w[4].toDouble());    // gross profit
    EXPECT_DOUBLE_EQ(col(4), w[10].toDouble());                     // opening stock
    EXPECT_DOUBLE_EQ(col(5), w[7].toDouble());                      // stock
    EXPECT_DOUBLE_EQ(col(7), w[12].toDouble());                     // opening accounting sum
    EXPECT_DOUBLE_EQ(col(8), w[9].toDouble());                      // accounting sum
  }
  // Without this count the loop would pass even if no line had been recognised as a goods row.
  EXPECT_EQ(lines, 6);
  // Packs: 30 of Кофе in packs of 12 in the grid; the grid has no totals.
  EXPECT_EQ(s.StGrid.rows, int(s.StGRep.size()) + 1);
  EXPECT_EQ(s.StGrid.cell(0, 0), QStringLiteral("NN"));
  EXPECT_EQ(s.StGrid.cols, 18);
}

TEST(SaleAWindow, FromItsMenuRow) {
  FileStore st;
  period({1, 3, 24}, {1, 4, 24}, 1);
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuRepSaleA"));
  ASSERT_NE(row, nullptr);
  const QString path = globals().DirTemp + QStringLiteral("/salea-FormRepSaleA.txt");
  // A file left by an earlier run would spoil both checks of its existence below.
  QFile::remove(path);
  std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormRepSaleA*>(o.get());
  ASSERT_NE(w, nullptr) << row->cls;
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Анализ продаж и остатков"));
  EXPECT_FALSE(w->CLBoxSelGr->isEnabled());
  w->CBoxDivGr->setChecked(true);
  EXPECT_TRUE(w->CLBoxSelGr->isEnabled());
  w->RGVid[2]->setChecked(true);
  // Walking through the tabs must not start the report; the file may appear after the button is
  // clicked.
  for (int i = 0; i < w->PCReport->count(); ++i) w->PCReport->setCurrentIndex(i);
  EXPECT_FALSE(QFile::exists(path));
  w->ButWork2->click();
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  EXPECT_EQ(w->StGrid->rowCount(), 7);  // six goods and the heading
  test::SalesShot(w, w->PCReport, QStringLiteral("salea"));
}

}  // namespace salea_test
}  // namespace lmw
