// The turnover analysis (blanks of kind 21) and the stock analysis (kind 22)
// against the fixture's own reading (analytics.py analob / analost): a test
// blank prints every hand-over name for a list of codes, in file mode, on the
// embedded engine under "Режим SQL" and in SQL storage under "Обычный режим".
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "print/forms/BlankContext.h"
#include "print/forms/ShippedBlanks.h"
#include "reports/analytics/AnalitBlanks.h"
#include "reports/analytics/AnalyticsTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "support/SqlFixture.h"

namespace lmw {
namespace {

using reports::TAnalitOborot;
using reports::TAnalitOst;

// What a blank prints, one value a line: the name, the list and field it
// reads in the fixture's lists, and its kind for the kind-keyed names.
struct HandOver {
  const char* name;
  const char* list;
  const char* field;
  int kind = 0;
};

const HandOver kNames[] = {
    {"ОБК", "ob", "ObKZ"},
    {"ОБД", "ob", "ObDZ"},
    {"ОБКР", "ob", "ObKR"},
    {"ОБДР", "ob", "ObDR"},
    {"ОБКУ", "ob", "ObKU"},
    {"ОБДУ", "ob", "ObDU"},
    {"ОБК_ДЕЛЬТА", "ob", "ObKDeltaU"},
    {"ОБД_ДЕЛЬТА", "ob", "ObDDeltaU"},
    {"ТОВ_ОБЗ", "ob", "TovObZ"},
    {"ТОВ_ОБР", "ob", "TovObR"},
    {"ПОЛНЫЙ_ОБК", "ob2", "ObKZ"},
    {"ПОЛНЫЙ_ОБД", "ob2", "ObDZ"},
    {"ПОЛНЫЙ_ОБКР", "ob2", "ObKR"},
    {"ПОЛНЫЙ_ОБДР", "ob2", "ObDR"},
    {"ОСТЗ_Н", "ost0", "OstZ"},
    {"ОСТ_Н", "ost0", "OstR"},
    {"ОСТЗ_К", "ost1", "OstZ"},
    {"ОСТ_К", "ost1", "OstR"},
    {"ОБК_ПРОВ", "ob", "ObKZ", 1},
    {"ОБД_ПРОВ", "ob", "ObDZ", 1},
    {"ОБКР_ПРОВ", "ob", "ObKR", 3},
    {"ОБДР_ПРОВ", "ob", "ObDR", 3},
    {"ОБК_ПРОВ", "ob", "ObKZ", 3},
    {"ОБД_ПРОВ", "ob", "ObDZ", 3},
};

// Clients (one two groups deep, one of an unknown group), the groups, the
// accounts, the code of unknown groups and a kind-keyed code.
const int kCodes[] = {1001, 1002, 1004, 1005, 1009, 1020, 101, 102, 103, 1, 2, 3, -1, 300000 + 1005};

// A blank of kind 21: one line per code and name, then the invoice count.
QString turnoverBlank() {
  QString tpl, prog = QStringLiteral("НАЧАЛО\r\n");
  int v = 0;
  for (int code : kCodes)
    for (const HandOver& h : kNames) {
      ++v;
      tpl += QStringLiteral("#V%1:16:2\r\n").arg(v);
      prog += h.kind ? QStringLiteral("V%1 = %2(%3, %4);\r\n").arg(v).arg(QString::fromUtf8(h.name)).arg(code).arg(h.kind)
                     : QStringLiteral("V%1 = %2(%3);\r\n").arg(v).arg(QString::fromUtf8(h.name)).arg(code);
    }
  tpl += QStringLiteral("#N:16:0\r\n");
  prog += QStringLiteral("N = КОЛИЧЕСТВО_НАКЛАДНЫХ;\r\nКОНЕЦ");
  return tpl + prog;
}

// The values the blank must print by the fixture's lists.
std::vector<double> expectedTurnover(const QJsonObject& ref) {
  std::vector<double> out;
  for (int code : kCodes)
    for (const HandOver& h : kNames) {
      const int64_t key = h.kind ? int64_t(h.kind) * 100000 + code : code;
      const QJsonObject list = ref[QLatin1String(h.list)].toObject();
      out.push_back(list[QString::number(key)].toObject()[QLatin1String(h.field)].toDouble());
    }
  out.push_back(ref["count"].toDouble());
  return out;
}

std::vector<double> printedValues(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  std::vector<double> out;
  for (const QString& l : cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    out.push_back(l.trimmed().toDouble());
  return out;
}

void expectSame(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const size_t per = sizeof kNames / sizeof kNames[0];
    EXPECT_NEAR(got[i], want[i], 0.0051) << "code " << (i / per < std::size(kCodes) ? kCodes[i / per] : 0) << " "
                                         << (i / per < std::size(kCodes) ? kNames[i % per].name : "count");
  }
}

struct TurnoverCase {
  const char* name;
  int org = 1000;
  int sh = -1;
  bool r31 = true;
  bool rate = false;  // UseVal without UseRub
};

const TurnoverCase kTurnoverCases[] = {
    {"every organisation and account"},
    {"without the purchase-price right", 1000, -1, false},
    {"organisation 1", 1},
    {"account 2 alone", 1000, 2},
    {"currency accounts: transfers at the rate", 1000, -1, true, true},
};

// Runs each case into the blank and compares; sql: the database's twins.
void runTurnoverCases(const QString& desc, const test::AnalyticsNames& names, bool sql) {
  const QString blank = globals().DirTemp + QStringLiteral("/kind21.bln");
  test::writeFile(blank, cp::toCp1251(turnoverBlank()));
  for (const TurnoverCase& c : kTurnoverCases) {
    if (sql && c.rate) continue;  // the database's totals carry no rate
    SCOPED_TRACE(c.name);
    test::setMarch2024();
    reports::ParamRec().h = c.sh;
    globals().ZakCenRep = c.r31;
    globals().FlagUseVal = c.rate;
    globals().UseRub = false;
    ForgetInitSumKS();
    TAnalitOborot a;
    a.SelOrg = c.org;
    const QString out = globals().DirTemp + QStringLiteral("/analob.txt");
    ASSERT_TRUE(a.Work(blank, out));
    const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}, {"org", c.org},
                           {"sh", c.sh},  {"r31", c.r31},  {"rate", c.rate}, {"clients", names.clientsJson()},
                           {"sql", sql}};
    const QJsonObject ref = test::analyticsReference(QStringLiteral("analob"), desc, cond).object();
    ASSERT_FALSE(ref.isEmpty());
    expectSame(printedValues(out), expectedTurnover(ref));
  }
  globals().ZakCenRep = true;
  globals().FlagUseVal = false;
}

struct FileStore {
  test::ReportEnv env;
  test::AnalyticsNames names;
  QTemporaryDir dir;
  QString desc;
  FileStore() {
    globals().KSMax = 3;
    globals().RepSQLMode = false;
    AssignFileNames();
    desc = test::writeAnalyticsStore(dir);
  }
};

TEST(AnalitOborot, FileModeAgreesWithTheFixture) {
  FileStore f;
  runTurnoverCases(f.desc, f.names, false);
}

// The rows the edge cases name, read straight from the lists.
TEST(AnalitOborot, EdgeRowsOfTheLists) {
  FileStore f;
  test::setMarch2024();
  TAnalitOborot a;
  a.Compute();
  // The invoice on the start date is counted, the one on the end date in
  // neither list; the one without lines counts and makes its rows.
  EXPECT_EQ(a.NklCount, 3);
  ASSERT_TRUE(a.Find(1001));
  EXPECT_DOUBLE_EQ(a.Find(1001)->ObDR, 100);
  EXPECT_DOUBLE_EQ(a.FindOb2(1005)->ObDR, 30);  // only the invoice of the 10th
  ASSERT_TRUE(a.Find(1009));
  EXPECT_DOUBLE_EQ(a.Find(1009)->ObDR, 0);
  ASSERT_TRUE(a.Find(-1));  // the unknown group's row
  // A payment of kind 3 by a client two groups deep: its own row, both
  // groups, and the kind-keyed rows of each.
  for (int code : {1005, 1004, 102, 300000 + 1005, 300000 + 1004, 300000 + 102}) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(a.Find(code));
    EXPECT_DOUBLE_EQ(a.Find(code)->ObKZ, 60);
  }
  // The opening debt of group 101 adds to the row its client's debt made.
  ASSERT_TRUE(a.FindOst0(101));
  EXPECT_DOUBLE_EQ(a.FindOst0(101)->OstR, 50 + 7 + 180 - 30);
  // A transfer between changed prices: the issuing account's delta.
  EXPECT_DOUBLE_EQ(a.Find(1)->ObDDeltaU, 10);
  EXPECT_DOUBLE_EQ(a.Find(2)->ObKDeltaU, 2);
}

// Without purchase-price access every Z is 0 and a revaluation still moves
// the account's accounting balance by S - C.
TEST(AnalitOborot, WithoutPurchasePricesZIsZero) {
  FileStore f;
  test::setMarch2024();
  globals().ZakCenRep = false;
  TAnalitOborot a;
  a.Compute();
  for (const auto& [key, o] : a.LstOb) EXPECT_EQ(o.TovObZ, 0) << key.toStdString();
  EXPECT_DOUBLE_EQ(a.Find(1)->ObKZ, 0);
  EXPECT_DOUBLE_EQ(a.Find(1020)->ObKZ, 0);
  EXPECT_DOUBLE_EQ(a.Find(1020)->ObKR, 1000);  // the receipt at its prices all the same
  // The receipt's C, the revaluation's S - C and the act's product at its
  // accounting price.
  EXPECT_DOUBLE_EQ(a.Find(1)->ObDU, 1000 + 50 + 120);
  EXPECT_DOUBLE_EQ(a.Find(1)->ObDZ, 0);
  globals().ZakCenRep = true;
}

// An empty store gives empty lists but the opening balances, the blank runs
// all the same; no blank of kind 21 stops the run before any pass.
TEST(AnalitOborot, EmptyStoreAndNoBlank) {
  test::ReportEnv env;
  QTemporaryDir dir;
  test::writeFile(dir.filePath("e.json"), QByteArray(R"({"whole": true, "payments": []})"));
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, dir.filePath("e.json")});
  AssignFileNames();
  ForgetInitSumKS();
  test::setMarch2024();
  const QString blank = globals().DirTemp + QStringLiteral("/b.bln");
  test::writeFile(blank, cp::toCp1251(QStringLiteral("#N:4:0\r\nНАЧАЛО N = КОЛИЧЕСТВО_НАКЛАДНЫХ; КОНЕЦ")));
  TAnalitOborot a;
  ASSERT_TRUE(a.Work(blank, globals().DirTemp + QStringLiteral("/o.txt")));
  EXPECT_TRUE(a.LstOb.empty());
  EXPECT_TRUE(a.LstOb2.empty());
  EXPECT_EQ(printedValues(globals().DirTemp + QStringLiteral("/o.txt")), std::vector<double>{0});
  // The store's files removed: no blank, no pass (no I/O error).
  QFile::remove(fileTable().nz_a.path);
  TAnalitOborot b;
  EXPECT_THROW(b.Work(QString(), globals().DirTemp + QStringLiteral("/o.txt")), std::runtime_error);
  EXPECT_EQ(b.NklCount, 0);
}

class AnalitOborotSql : public test::AnalyticsSql {
 protected:
  std::unique_ptr<test::AnalyticsNames> names;
  void SetUp() override {
    load(test::kAnalyticsStore);
    names = std::make_unique<test::AnalyticsNames>();
  }
  void TearDown() override {
    names.reset();
    AnalyticsSql::TearDown();
  }
};

TEST_F(AnalitOborotSql, SqlModeAgreesWithTheFixture) {
  globals().RepSQLMode = true;
  runTurnoverCases(desc, *names, true);
}

// SQL storage with "Обычный режим" reads the data folder's files.
TEST_F(AnalitOborotSql, OrdinaryModeReadsTheFiles) {
  globals().RepSQLMode = false;
  runTurnoverCases(desc, *names, false);
}

// ---- the stock analysis ----

TEST(AnalitOst, FileModeAgreesWithTheFixture) {
  FileStore f;
  for (bool r31 : {true, false}) {
    SCOPED_TRACE(r31);
    test::setMarch2024();
    globals().ZakCenRep = r31;
    TAnalitOst a;
    a.WorkAdd();
    const QJsonObject cond{{"end", QJsonArray{1, 4, 24}}, {"r31", r31}, {"clients", f.names.clientsJson()}};
    const QJsonArray ref = test::analyticsReference(QStringLiteral("analost"), f.desc, cond).array();
    ASSERT_EQ(a.LstOst.size(), size_t(ref.size()));
    for (size_t i = 0; i < a.LstOst.size(); ++i) {
      const QJsonArray r = ref[int(i)].toArray();
      EXPECT_EQ(a.LstOst[i].Code, r[0].toInt()) << i;
      EXPECT_NEAR(a.LstOst[i].OstZ, r[1].toDouble(), 1e-6) << a.LstOst[i].Code;
      EXPECT_NEAR(a.LstOst[i].OstR, r[2].toDouble(), 1e-6) << a.LstOst[i].Code;
    }
  }
  globals().ZakCenRep = true;
  // One level only: the client two groups deep adds to its parent, never to
  // group 102; the unknown group's client adds to -1.
  test::setMarch2024();
  TAnalitOst a;
  a.WorkAdd();
  ASSERT_TRUE(a.Find(1004));
  EXPECT_DOUBLE_EQ(a.Find(1004)->OstR, 30 - 60);  // its child's invoice of the 10th and payment
  EXPECT_FALSE(a.Find(102));
  ASSERT_TRUE(a.Find(-1));
  EXPECT_DOUBLE_EQ(a.Find(-1)->OstR, 3);
}

// The blank reads the first row of a code: "ОСТ" and "ОСТЗ".
TEST(AnalitOst, TheBlankReadsTheRows) {
  FileStore f;
  test::setMarch2024();
  const QString blank = globals().DirTemp + QStringLiteral("/kind22.bln");
  test::writeFile(blank, cp::toCp1251(QStringLiteral("#A:12:2\r\n#B:12:2\r\n#C:12:2\r\nНАЧАЛО A = ОСТ(101); B = ОСТЗ(1); "
                                                     "C = ОСТ(999); КОНЕЦ")));
  TAnalitOst a;
  const QString out = globals().DirTemp + QStringLiteral("/analost.txt");
  ASSERT_TRUE(a.Work(blank, out));
  // Account 1 at purchase prices: opening 80, the receipt, the two invoices,
  // the revaluation's G - Z, the transfer out, then the act's product (90)
  // in and its material (80) out.
  EXPECT_EQ(printedValues(out),
            (std::vector<double>{50 + 7 + 100 + 180 - 30, 80 + 800 - 80 - 160 + 50 - 80 + 90 - 80, 0}));
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

// The forms that come with the program for kinds 21 and 22 run over the
// store without an error box and print the accounts' figures.
TEST(AnalitShippedForms, TurnoverAndStockFormsRun) {
  FileStore f;
  test::setMarch2024();
  for (const print::ShippedBlank& b : print::ShippedBlanks()) {
    if (b.kind != kBlankAnalitOborot && b.kind != kBlankAnalitOst) continue;
    SCOPED_TRACE(b.file);
    const QString blank = globals().DirTemp + QLatin1Char('/') + QLatin1String(b.file);
    test::writeFile(blank, print::ShippedBlankBytes(b));
    const QString out = globals().DirTemp + QStringLiteral("/shipped.txt");
    if (b.kind == kBlankAnalitOborot) {
      TAnalitOborot a;
      ASSERT_TRUE(a.Work(blank, out));
    } else {
      TAnalitOst a;
      ASSERT_TRUE(a.Work(blank, out));
    }
    EXPECT_TRUE(f.env.boxes.rec.journal.isEmpty()) << f.env.boxes.rec.journal.value(0).text.toStdString();
    const QString text = cp::fromCp1251(test::readFile(out));
    // Account 1 at the end date at accounting prices: opening 100, the
    // receipt 1000, the invoices 95 and 180 out, the revaluation's S - C 50,
    // the transfer's 100 out, the act's product 120 in and its material 100
    // out: 795.00.
    EXPECT_TRUE(text.contains(QStringLiteral("Склад"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("795.00"))) << text.toStdString();
  }
}

}  // namespace
}  // namespace lmw
