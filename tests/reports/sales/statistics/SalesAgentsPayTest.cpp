// The sales agents' pay over tests/reports/fixture/mtp.json against the
// fixture's own reading (mtp.py): the line rates, an invoice paid in two
// parts, another payer's payment, a payment on the end date, one below
// 0.01, a deleted one, invoices summing to nothing, buyers of another
// manager and of none, two names alike in their first 35 characters; the
// golden text; the window from its menu row; SQL mode; another station's
// payment while the run holds the lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "platform/sys/Clock.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/statistics/RepMTP.h"
#include "reports/sales/MenuOpener.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/statistics/ui/FormRepMTP.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"
#include "support/WrittenHere.h"

namespace lmw {
namespace mtptest {

using namespace reports;

void managers() {
  for (int i = 1; i <= 2; ++i) {
    namedLists().ManagerNames[size_t(i - 1)].setNom(i);
    namedLists().ManagerNames[size_t(i - 1)].setName(i == 1 ? QStringLiteral("Петров") : QStringLiteral("Сидоров"));
  }
}

struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  explicit Store(const char* fixture = "mtp.json") {
    globals().RepSQLMode = false;
    test::writeSalesStore(fixture);
    d = std::make_unique<test::KlientDirectory>();
    managers();
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 31, p.me = 3, p.ge = 24;
    SetRepAccount(p, -1, {});
    p.k = -1, p.k_set.clear();
  }
};

QJsonArray oracle(int mg, int cen) {
  const QJsonObject c{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{31, 3, 24}}, {"mg", mg}, {"cen", cen}};
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("mtp.py"), test::reportFixture("mtp.json"),
                                                   QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact))}))
      .array();
}

double r2(double v) { return std::round(v * 100) / 100 + 0.0; }

QJsonArray rowsOf(const TRepMTPRun& r) {
  QJsonArray out;
  for (const TRepMTP& x : r.StGRep)
    out.append(QJsonArray{x.CodeKl, x.DocNom, r2(x.DocSum), DateToShortStr(x.DocDat), DateToShortStr(x.MDat),
                          r2(x.MSum), r2(x.MTPSumAsM())});
  return out;
}

TEST(SalesAgentsPay, LineRates) {
  struct Case {
    const char* what;
    double q, b, p, pay;
  };
  const Case cases[] = {
      {"at the base price 3 %", 2, 100, 100, 6},
      {"10 % above: 7 %", 1, 100, 110, 7.7},
      {"2 % below: 1 %", 1, 100, 98, 0.98},
      {"exactly 3 % below: 0.3 %", 1, 100, 97, 0.291},
      {"10 % below: 0.3 %, not 0", 1, 100, 90, 0.27},
      {"base 0: nothing", 5, 0, 100, 0},
      {"a return line: negative", -1, 100, 100, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(double(GetLineMTP(c.q, c.b, c.p)), c.pay, 1e-9);
  }
}

TEST(SalesAgentsPay, FileModeAgreesWithTheFixture) {
  Store st;
  struct Case {
    const char* what;
    int mg, cen;
  };
  const Case cases[] = {
      {"manager 1, base price 1", 1, 1},
      {"manager 1, base price 14 (the second list)", 1, 14},
      {"buyers without a manager", 0, 1},
      {"manager 2", 2, 1},
      {"base price out of range: no pay", 1, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRepMTPRun r;
    r.SelMCode = c.mg;
    r.CodeCen = c.cen;
    r.Work();
    EXPECT_EQ(test::compactJson(rowsOf(r)), test::compactJson(oracle(c.mg, c.cen)));
  }
}

TEST(SalesAgentsPay, PartsPayersAndThePeriod) {
  Store st;
  TRepMTPRun r;
  r.SelMCode = 1;
  r.MgName = QStringLiteral("Петров");
  r.Work();
  // Invoice 2 paid in two parts: two lines with their shares of 6.00.
  std::vector<const TRepMTP*> two;
  for (const TRepMTP& x : r.StGRep)
    if (x.DocNom == 2) two.push_back(&x);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(two[0]->MSum, 120, 1e-9);
  EXPECT_NEAR(two[0]->MTPSumAsM(), 3.6, 1e-9);
  EXPECT_NEAR(two[1]->MTPSumAsM(), 2.4, 1e-9);
  for (const TRepMTP& x : r.StGRep) {
    // Another payer's payment naming invoice 3 counts for no row, and 1002's
    // own payment on the end date is not shown.
    EXPECT_NE(x.DocNom, 3);
    EXPECT_GE(x.MSum, 0.01);
  }
  // The names alike in 35 characters sort by the code after "*".
  ASSERT_GE(r.StGRep.size(), 5u);
  EXPECT_EQ(r.StGRep[3].CodeKl, 1002);
  EXPECT_EQ(r.StGRep[4].CodeKl, 1005);
  EXPECT_TRUE(r.StGRep[3].NameKl.endsWith(QStringLiteral("*1002")));
  test::salesGolden(r.PrintFN, QStringLiteral("repmtp-mg1"));
  // The table's rows read back against the reference's, in its order: the
  // buyer in 36, the invoice's number and sum, its date, the payment's
  // date, the sum paid and the pay, each in 10 between rules; then the
  // totals of the sums paid and of the pay under their columns.
  const QJsonArray want = oracle(1, 1);
  const QStringList text =
      cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN)).split(QStringLiteral("\r\n"));
  QStringList rows;
  QString total;
  for (const QString& l : text) {
    if (l.startsWith(QLatin1Char('|')) && l.count(QLatin1Char('|')) == 8 && !l.contains(QStringLiteral("Покупатель"))) rows << l;
    if (l.startsWith(QLatin1Char('|') + QStringLiteral("     Итого ").rightJustified(80) + QLatin1Char('|'))) total = l;
  }
  ASSERT_EQ(rows.size(), want.size()) << text.join('\n').toStdString();
  double paid = 0, pay = 0;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].toStdString());
    const QJsonArray w = want[i].toArray();
    const QStringList c = rows[i].split(QLatin1Char('|'));
    ASSERT_EQ(c.size(), 9);
    EXPECT_EQ(c[1].size(), 36);
    for (int k = 2; k <= 7; ++k) EXPECT_EQ(c[k].size(), 10) << k;
    EXPECT_EQ(test::cellFigures(c[2] + c[3], 0, {10, 10}), (std::vector<double>{w[1].toDouble(), w[2].toDouble()}));
    EXPECT_EQ(c[4].trimmed(), w[3].toString());
    EXPECT_EQ(c[5].trimmed(), w[4].toString());
    EXPECT_EQ(test::cellFigures(c[6] + c[7], 0, {10, 10}), (std::vector<double>{w[5].toDouble(), w[6].toDouble()}));
    paid += w[5].toDouble(), pay += w[6].toDouble();
  }
  const QStringList t = total.split(QLatin1Char('|'));
  ASSERT_EQ(t.size(), 5) << total.toStdString();
  EXPECT_EQ(test::cellFigures(t[2] + t[3], 0, {10, 10}),
            (std::vector<double>{std::round(paid * 100) / 100, std::round(pay * 100) / 100}));
}

// Payments of 30 by 1001 on invoice 2 on the given day of March 2024,
// numbered from first on, after the fixture's.
void appendPaymentsOf30(int first, int count, int day) {
  TypedFile<TAccountRec> money(fileTable().balans);
  money.open();
  for (int i = 0; i < count; ++i) {
    TAccountRec m;
    m.setN(first + i);
    m.setD(uint8_t(day)), m.setM(3), m.setG(24);
    m.setKodI(1001);
    m.setSum(30);
    m.setDNom(2);
    for (int k = 0; k < TAccountRec::kSplitSlots; ++k) m.setDNomAr(k, -1);
    money.append(m);
  }
  money.close();
}

// Payments of invoice 2 from number first on, each of its day of March
// (1..28 in turn) and sum (30..126 in turn).
void appendPaymentsOfMarch(int first, int count) {
  TypedFile<TAccountRec> money(fileTable().balans);
  money.open();
  for (int i = 0; i < count; ++i) {
    TAccountRec m;
    m.setN(first + i);
    m.setD(uint8_t(1 + i % 28)), m.setM(3), m.setG(24);
    m.setKodI(1001);
    m.setSum(30 + i % 97);
    m.setDNom(2);
    for (int k = 0; k < TAccountRec::kSplitSlots; ++k) m.setDNomAr(k, -1);
    money.append(m);
  }
  money.close();
}

// The sums paid on 1001's invoice 2, its rows in their order, by a run of
// manager 1.
std::vector<double> paidOfInvoice2() {
  TRepMTPRun r;
  r.SelMCode = 1;
  r.Work();
  std::vector<double> paid;
  for (const TRepMTP& x : r.StGRep)
    if (x.DocNom == 2 && x.CodeKl == 1001) paid.push_back(x.MSum);
  return paid;
}

// A payment of 1001 on 12.03 naming no invoice of its own and invoice 2 in
// each of the split slots given, 30 + the slot's number in each; the other
// slots hold the numbers of no invoice (0 and -1).
void appendSplitPayment(int number, const std::vector<int>& naming) {
  TypedFile<TAccountRec> money(fileTable().balans);
  money.open();
  TAccountRec m;
  m.setN(number);
  m.setD(12), m.setM(3), m.setG(24);
  m.setKodI(1001);
  m.setSum(500);
  m.setDNom(-1);
  for (int k = 0; k < TAccountRec::kSplitSlots; ++k) m.setDNomAr(k, k % 2 ? 0 : -1);
  for (int k : naming) m.setDNomAr(k, 2), m.setSumAr(k, 30 + k);
  money.append(m);
  money.close();
}

// A split payment pays its invoice from whichever of the 51 slots name it,
// in slot order: the first, the ends of the slots tested four together, the
// last three tested alone, and several at once (of one day, the one made
// later prints first).
TEST(SalesAgentsPay, ASplitPaymentPaysFromEverySlotNamingAnInvoice) {
  struct Case {
    std::vector<int> naming;
    std::vector<double> paid;  // invoice 2's rows in their order
  };
  const std::vector<Case> cases = {
      {{0}, {120, 30, 80}},
      {{3}, {120, 33, 80}},
      {{4}, {120, 34, 80}},
      {{47}, {120, 77, 80}},
      {{48}, {120, 78, 80}},
      {{50}, {120, 80, 80}},
      {{1, 2, 49}, {120, 79, 32, 31, 80}},
      {{}, {120, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.naming));
    Store st;
    appendSplitPayment(100, c.naming);
    EXPECT_EQ(paidOfInvoice2(), c.paid);
  }
}

// The shop filter asked once per shop code: codes alike in their low byte
// (1 and 257) each get their own answer. Invoice 3 (of 1002) is here of shop
// 257 and paid 50 on 20.03; the other invoices are of shop 1.
TEST(SalesAgentsPay, TheShopFilterTellsCodesOfOneLowByteApart) {
  // Of shop 1, the reference's invoices (invoice 3 is never among them).
  std::vector<int32_t> ofShop1;
  for (const QJsonValue& w : oracle(1, 1)) ofShop1.push_back(w.toArray()[1].toInt());
  std::sort(ofShop1.begin(), ofShop1.end());
  ofShop1.erase(std::unique(ofShop1.begin(), ofShop1.end()), ofShop1.end());
  ASSERT_GE(ofShop1.size(), 2u);
  struct Case {
    int32_t shop;
    std::vector<int32_t> invoices;  // the rows' invoices, each once
  };
  const std::vector<Case> cases = {{257, {3}}, {1, ofShop1}, {2, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shop);
    Store st;
    {
      TypedFile<Naklad_1> z(fileTable().nz_a.path);
      z.open();
      for (qint64 i = 0; i < z.count(); ++i)
        if (Naklad_1 h = z.read(i); h.n() == 3) h.setH(257), z.write(i, h);
      z.close();
      TypedFile<TAccountRec> money(fileTable().balans);
      money.open();
      TAccountRec m;
      m.setN(100);
      m.setD(20), m.setM(3), m.setG(24);
      m.setKodI(1002);
      m.setSum(50);
      m.setDNom(3);
      for (int k = 0; k < TAccountRec::kSplitSlots; ++k) m.setDNomAr(k, -1);
      money.append(m);
      money.close();
    }
    globals().KSFilterCode = c.shop;
    TRepMTPRun r;
    r.SelMCode = 1;
    r.Work();
    globals().KSFilterCode = -1;
    std::vector<int32_t> invoices;
    for (const TRepMTP& x : r.StGRep)
      if (std::find(invoices.begin(), invoices.end(), x.DocNom) == invoices.end()) invoices.push_back(x.DocNom);
    std::sort(invoices.begin(), invoices.end());
    EXPECT_EQ(invoices, c.invoices);
  }
}

// Invoice 2 paid 120 on 10.03 and 80 on 15.03, and here 30 more on 10.03
// after both in the file: of its two rows of one day the one made later (the
// 30's) comes first, then the 120, then the 80 of the later day.
TEST(SalesAgentsPay, PaymentsOfOneDayTheLaterMadeFirst) {
  Store st;
  appendPaymentsOf30(100, 1, 10);
  EXPECT_EQ(paidOfInvoice2(), (std::vector<double>{30, 120, 80}));
}

// Each payment pays the first row of its invoice and buyer in row order (the
// earlier invoice date, then the earlier payment, of equal ones the later
// made), filling it if it is unpaid and else making a row of its own from
// it; over tests/reports/fixture/mtpchains.json, every line at its base
// price (the pay 3 % of the sum), the money file written here. An invoice
// paid five thousand times is paid walking about none of its rows.
TEST(SalesAgentsPay, EachPaymentPaysTheFirstRowOfItsInvoice) {
  Store st("mtpchains.json");
  struct Paid {
    double sum;
    int day;  // of March 2024
  };
  struct Row {
    double docSum;
    std::string docDat, mDat;
    double mSum, pay;
  };
  struct Case {
    const char* what;
    int32_t kod, nom;
    std::vector<Paid> paid;
    std::vector<Row> rows;
  };
  std::vector<Case> cases = {
      {"no payment", 1001, 31, {}, {}},
      {"one payment", 1001, 32, {{50, 10}}, {{200, "05.03.24", "10.03.24", 50, 1.50}}},
      {"two, the later date first",
       1001,
       33,
       {{100, 20}, {60, 12}},
       {{300, "06.03.24", "12.03.24", 60, 1.80}, {300, "06.03.24", "20.03.24", 100, 3.00}}},
      {"three: two of one day (the later made prints first), then an earlier one",
       1001,
       34,
       {{100, 15}, {70, 15}, {40, 11}},
       {{400, "06.03.24", "11.03.24", 40, 1.20},
        {400, "06.03.24", "15.03.24", 70, 2.10},
        {400, "06.03.24", "15.03.24", 100, 3.00}}},
      {"one number, two buyers: the first's", 1001, 35, {{40, 10}}, {{100, "06.03.24", "10.03.24", 40, 1.20}}},
      {"one number, two buyers: the second's",
       1002,
       35,
       {{200, 11}, {100, 12}},
       {{500, "07.03.24", "11.03.24", 200, 6.00}, {500, "07.03.24", "12.03.24", 100, 3.00}}},
      {"one number twice for a buyer: the earlier invoice, later in the file, takes both",
       1001,
       36,
       {{50, 10}, {20, 9}},
       {{100, "04.03.24", "09.03.24", 20, 0.60}, {100, "04.03.24", "10.03.24", 50, 1.50}}},
      // Of the twins of one day the later made (300) is first; once paid on
      // the 10th the other, unpaid, comes before it and is paid on the 9th,
      // and so stays first: the third payment copies it.
      {"one number twice for a buyer on one day: each paid in turn, then a copy of the first",
       1002,
       37,
       {{30, 10}, {60, 9}, {10, 11}},
       {{100, "08.03.24", "09.03.24", 60, 1.80},
        {300, "08.03.24", "10.03.24", 30, 0.90},
        {100, "08.03.24", "11.03.24", 10, 0.30}}},
      // Nothing paid leaves the row unpaid with the payment's date; a row of
      // nothing of the 9th, first then, takes the payment of the 14th.
      {"payments of nothing between",
       1002,
       39,
       {{0, 12}, {0, 11}, {40, 13}, {0, 9}, {30, 14}},
       {{100, "10.03.24", "13.03.24", 40, 1.20}, {100, "10.03.24", "14.03.24", 30, 0.90}}},
  };
  // Five thousand payments of one invoice (1,000.00, the pay 30.00), their
  // days out of order: a row each, by day, of one day the later made first.
  constexpr int kMany = 5000;
  {
    Case many{"5,000 payments", 1001, 38, {}, {}};
    std::vector<int> order(kMany);
    for (int i = 0; i < kMany; ++i) {
      many.paid.push_back({double(1 + i % 7), 1 + (i * 11) % 28});
      order[size_t(i)] = i;
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      const int da = many.paid[size_t(a)].day, db = many.paid[size_t(b)].day;
      return da != db ? da < db : a > b;
    });
    for (int i : order) {
      const Paid& x = many.paid[size_t(i)];
      const std::string day = (x.day < 10 ? "0" : "") + std::to_string(x.day) + ".03.24";
      many.rows.push_back({1000, "09.03.24", day, x.sum, 30 * x.sum / 1000});
    }
    cases.push_back(std::move(many));
  }
  {
    TypedFile<TAccountRec> money(fileTable().balans);
    money.rewrite();
    int n = 1;
    for (const Case& c : cases)
      for (const Paid& x : c.paid) {
        TAccountRec m;
        m.setN(n++);
        m.setD(uint8_t(x.day)), m.setM(3), m.setG(24);
        m.setKodI(c.kod);
        m.setSum(x.sum);
        m.setDNom(c.nom);
        for (int k = 0; k < TAccountRec::kSplitSlots; ++k) m.setDNomAr(k, -1);
        money.append(m);
      }
    money.close();
  }
  TRepMTPRun r;
  r.SelMCode = 1;
  r.Work();
  const QJsonArray got = rowsOf(r);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QJsonArray want, mine;
    for (const Row& w : c.rows)
      want.append(QJsonArray{c.kod, c.nom, r2(w.docSum), QString::fromStdString(w.docDat), QString::fromStdString(w.mDat),
                             r2(w.mSum), r2(w.pay)});
    for (const QJsonValue& v : got)
      if (v.toArray()[0].toInt() == c.kod && v.toArray()[1].toInt() == c.nom) mine.append(v);
    EXPECT_EQ(test::compactJson(mine), test::compactJson(want));
  }
  // Each payment finds its invoice's first and last rows kept: a walk of the
  // chain per payment took some twelve million steps here.
  EXPECT_LE(r.ChainSteps, int64_t(r.StGRep.size())) << r.StGRep.size() << " rows";
}

// The invoices' headers and lines read in 2, 3 and 7 parts give the rows
// and the print of one walk: on the fixture as its reading has them, and
// with forty more payments of invoice 2 after the fixture's, on the day of
// its first: the first payment met fills the invoice's row and each later
// one makes a row of its own, in file order (of one day's rows the later
// made prints first).
TEST(SalesAgentsPay, TheFilesReadInPartsMakeTheRowsOfOneWalk) {
  Store st;
  const sys::ScopedManualTime time;  // the print's stamp
  auto run = [](int parts) {
    TRepMTPRun r;
    r.SelMCode = 1;
    r.ReadParts = parts;
    r.Work();
    EXPECT_EQ(r.LastReadParts, parts);
    struct Out {
      std::string rows;
      QByteArray print;
      size_t count;
    };
    return Out{test::compactJson(rowsOf(r)), test::readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN),
               r.StGRep.size()};
  };
  const std::string want = test::compactJson(oracle(1, 1));
  for (int parts : {1, 2, 3, 7}) {
    SCOPED_TRACE(parts);
    EXPECT_EQ(run(parts).rows, want);
  }
  appendPaymentsOf30(200, 40, 10);
  const auto one = run(1);
  ASSERT_GT(one.count, 40u);
  for (int parts : {2, 3, 7}) {
    SCOPED_TRACE(parts);
    const auto in = run(parts);
    EXPECT_EQ(in.rows, one.rows);
    EXPECT_EQ(in.print, one.print);
  }
  // Payments of many pieces of the money file, each of another day or sum:
  // every part's pieces are paid in file order, whichever part read them.
  appendPaymentsOfMarch(1000, 10000);
  const auto many = run(1);
  ASSERT_EQ(many.count, one.count + 10000);  // a row each, all in the period
  for (int parts : {2, 3}) {
    SCOPED_TRACE(parts);
    const auto in = run(parts);
    EXPECT_EQ(in.rows, many.rows);
    EXPECT_EQ(in.print, many.print);
  }
}

// The print is written a block at a time as the rows are made, by the run's
// own thread (a kept thread wrote the blocks no sooner): a print of more
// than a block holds each row once, in the rows' order, every line of the
// table whole, then the totals.
TEST(SalesAgentsPay, APrintOfManyBlocksHoldsEveryRowInOrder) {
  Store st;
  appendPaymentsOf30(200, 11000, 12);
  TRepMTPRun r;
  r.SelMCode = 1;
  const long long byCaller = test::bytesWrittenHere([&] { r.Work(); });
  ASSERT_GE(byCaller, 0) << "/proc/thread-self/io gives no count of the bytes written";
  const QByteArray print = test::readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN);
  ASSERT_GT(print.size(), 1 << 20);
  EXPECT_GE(byCaller, print.size()) << "the print written beside the run";
  ASSERT_TRUE(print.endsWith("\r\n"));
  QList<QByteArray> lines = print.split('\n');
  lines.removeLast();
  std::vector<QByteArray> rows;
  for (const QByteArray& l : lines) {
    ASSERT_TRUE(l.endsWith('\r')) << l.toStdString();
    if (l.startsWith('|') && l.count('|') == 8 && !l.contains(cp::toCp1251(QStringLiteral("Покупатель"))))
      rows.push_back(l.chopped(1));
  }
  ASSERT_EQ(rows.size(), r.StGRep.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 104) << i;
    ASSERT_EQ(rows[i].mid(38, 10).trimmed().toInt(), r.StGRep[i].DocNom) << i;
  }
  EXPECT_TRUE(lines[lines.size() - 4].contains(cp::toCp1251(QStringLiteral("Итого")))) << lines[lines.size() - 4].toStdString();
}

// Rows of many blocks put in order and written in parts: the print and the
// rows are those of one part, whatever the parts (more than the most are
// the most), the blocks of every part in their place, two or more rounds
// of them. The payments differ by day and sum, so a row or a block out of
// place shows.
TEST(SalesAgentsPay, ThePrintMadeInPartsIsThePrintOfOne) {
  Store st;
  appendPaymentsOfMarch(300, 13000);
  const sys::ScopedManualTime time;  // the print's stamp
  auto run = [](int parts) {
    TRepMTPRun r;
    r.SelMCode = 1;
    r.PrintParts = parts;
    r.Work();
    EXPECT_EQ(r.LastPrintParts, std::min(parts, 4));
    return std::pair(test::compactJson(rowsOf(r)), test::readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN));
  };
  const auto one = run(1);
  ASSERT_GT(one.second.size(), 13000 * 104);
  for (int parts : {2, 3, 7}) {
    SCOPED_TRACE(parts);
    const auto in = run(parts);
    EXPECT_EQ(in.first, one.first);
    EXPECT_EQ(in.second, one.second);
  }
}

// The print's rows in parts from sixteen thousand on, as many as there are
// cores, at most four.
TEST(SalesAgentsPay, PrintPartsByTheRowsAndTheCores) {
  struct Case {
    size_t rows;
    int cores, parts;
  };
  const Case cases[] = {{0, 8, 1}, {16383, 8, 1}, {16384, 8, 4}, {200000, 3, 3}, {200000, 1, 1}, {200000, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(TRepMTPRun::PrintPartsFor(c.rows, c.cores), c.parts) << c.rows << " " << c.cores;
}

// Files of tens of thousands of lines are read in as many parts as there
// are cores, at most four; smaller ones in one.
TEST(SalesAgentsPay, ReadPartsByTheLinesAndTheCores) {
  struct Case {
    qint64 lines;
    int cores, parts;
  };
  const Case cases[] = {{0, 8, 1}, {65535, 8, 1}, {65536, 8, 4}, {1000000, 2, 2}, {1000000, 1, 1}, {1000000, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(TRepMTPRun::ReadPartsFor(c.lines, c.cores), c.parts) << c.lines << " " << c.cores;
}

// Forty more payments of 30 on invoice 2: each a row whose three sums (the
// invoice's, the payment's, the pay) were met on the row before, so the
// print formats each sum once and copies it after; the rows' texts stay
// those of the first such row.
TEST(SalesAgentsPay, ASumMetAgainInItsColumnIsFormattedOnce) {
  Store st;
  constexpr int kMore = 40;
  appendPaymentsOf30(200, kMore, 12);
  TRepMTPRun r;
  r.SelMCode = 1;
  r.Work();
  const qsizetype rows = qsizetype(r.StGRep.size());
  ASSERT_GT(rows, kMore);
  // Every other row's three sums at most, and the forty alike none.
  EXPECT_LE(r.FiguresFormatted, 3 * (rows - kMore) + 3) << rows << " rows";
  QStringList alike;
  for (const QString& l :
       cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN)).split(QStringLiteral("\r\n")))
    if (l.contains(QStringLiteral("|     30.00|"))) alike << l;
  ASSERT_EQ(alike.size(), kMore);
  EXPECT_EQ(alike.front().size(), 104);
  for (const QString& l : alike) EXPECT_EQ(l, alike.front());
}

TEST(SalesAgentsPay, WindowFromItsMenuRow) {
  Store st;
  test::SalesMenu menu;
  QPointer<TFormRepMTP> w = menu.open<TFormRepMTP>("MenuRepMTP");
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->ComBoxMg->count(), 2);
  EXPECT_EQ(w->ComBoxMg->currentText(), QStringLiteral("Петров"));
  EXPECT_EQ(w->ComBoxBazCen->count(), 14);
  EXPECT_EQ(w->ComBoxBazCen->currentText(), QStringLiteral("1"));
  w->ButtonWorkClick();
  const QString text = w->MemoPrint->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral(" менеджер Петров")));
  EXPECT_TRUE(text.contains(QStringLiteral(" базовая цена 1")));
  EXPECT_EQ(w->Rep.StGRep.size(), 5u);
  test::windowShot(w, QStringLiteral("MenuRepMTP"));
  test::closeAndCheckFreed(w);
}

TEST(SalesAgentsPay, AFileErrorGivesTheLockBack) {
  Store st;
  ASSERT_TRUE(QFile::remove(globals().DirBase + QStringLiteral("/dat/nt_a.dat")));
  TRepMTPRun r;
  r.SelMCode = 1;
  std::vector<int> stages;
  r.progress = [&](int stage, int) { stages.push_back(stage); };
  EXPECT_ANY_THROW(r.Work());
  EXPECT_EQ(flatStoreLockDepth(), 0);
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.back(), -1);
}

class SalesAgentsPaySql : public test::StockSql {};

TEST_F(SalesAgentsPaySql, RefusesWithMessage300) {
  ASSERT_TRUE(globals().FlagSQL);
  env->boxes.rec.clear();
  TRepMTPRun r;
  r.Work();
  EXPECT_TRUE(r.StGRep.empty());
  ASSERT_EQ(env->boxes.rec.journal.size(), 1);
}

// While the run holds the read lock, the other station's payment of
// invoice 3 (20.03, 50.00) waits: this run does not see it, the next one
// counts it whole.
TEST(SalesAgentsPayTwoStations, AnAppendWaitsForTheRunAndCountsWhole) {
  Store st;
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  struct Reset {
    ~Reset() {
      setFlatStoreLockBackend(nullptr);
      globals().FlagNetWork = false;
    }
  } reset;
  test::OtherStation other("LMW_MTP_BASE", globals().DirBase);
  TRepMTPRun r;
  r.SelMCode = 1;
  bool started = false;
  r.progress = [&](int, int percent) {
    if (started || percent < 50) return;
    started = true;
    other.startWaiting("DISABLED_MTPStation");
    other.keptWaiting("appended");
  };
  r.Work();
  ASSERT_TRUE(started);
  auto third = [](const TRepMTPRun& x) {
    int n = 0;
    for (const TRepMTP& row : x.StGRep) n += row.DocNom == 3;
    return n;
  };
  EXPECT_EQ(third(r), 0);
  other.finishes("appended");
  TRepMTPRun after;
  after.SelMCode = 1;
  after.Work();
  ASSERT_EQ(third(after), 1);
  for (const TRepMTP& row : after.StGRep)
    if (row.DocNom == 3) {
      EXPECT_NEAR(row.MSum, 50, 1e-9);
    }
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST(DISABLED_MTPStation, AppendsAPayment) {
  test::OtherStationSide side("LMW_MTP_BASE", 5);
  ASSERT_TRUE(side.ok());
  {
    FlatStoreLockerIfFree hold(FlatLockWrite);
    TAccountRec b;
    b.setN(100);
    b.setKodI(1002);
    b.setKodP(1);
    b.setSum(50);
    b.setDNom(3);
    b.setD(20), b.setM(3), b.setG(24);
    TypedFile<TAccountRec> money(fileTable().balans);
    money.open();
    money.append(b);
    money.close();
  }
  side.done("appended");
}

}  // namespace mtptest
}  // namespace lmw
