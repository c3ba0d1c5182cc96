// The profitability month files against the fixture (analytics.py olap, read
// back with its own struct reader), and the analysis of a month: filter,
// order, hint, chart and statistics, and its text.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include <QDate>
#include <QDir>
#include <QFile>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "platform/chart/ChartModel.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "reports/analytics/AnalyticsTestSupport.h"
#include "reports/analytics/OLAP.h"
#include "store/lock/FlatStoreLock.h"
#include "support/HeapCount.h"
#include "support/ProcIo.h"

namespace lmw {
namespace {

using reports::TRepOLAPA;
using reports::TRepOLAPRun;

// February 2024 (29 days) and April 2024 on account 1; account 2 is not
// chosen. A card in stock all month, one at purchase price 0, one on the
// other account; a receipt and a sale on the 1st; a sale of January; one of
// March; a transfer to the other account (a sale) and one within account 1;
// production on account 1; a revaluation; an unposted invoice; a sale of
// goods never in stock; in April goods received on the 16th (15 of 30 days);
// a card moved in January only (a receipt and a sale), the same every day.
const char* const kOlapStore = R"({
  "whole": true, "ks": 3,
  "opening": [{"model": 5001, "name": "Товар", "s": 2, "z_c": 8, "p_c": 10, "kol": {"1": 10}},
              {"model": 5002, "name": "Даром", "s": 2, "z_c": 0, "p_c": 1, "kol": {"1": 5}},
              {"model": 5005, "name": "Чужой", "s": 4, "z_c": 3, "p_c": 4, "kol": {"2": 3}},
              {"model": 5008, "name": "Залежалый", "s": 2, "z_c": 6, "p_c": 7, "kol": {"1": 4}}],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 2, "g": 24, "lines": [
      {"nn": 5003, "name": "Новинка", "s": 3, "kol": 4, "cz": 10, "cen": 12}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 16, "m": 4, "g": 24, "lines": [
      {"nn": 5006, "name": "Апрельский", "s": 5, "kol": 2, "cz": 7, "cen": 9}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 20, "m": 1, "g": 24, "lines": [
      {"nn": 5008, "name": "Залежалый", "s": 2, "kol": 2, "cz": 6, "cen": 7}]}
  ],
  "invoices": [
    {"n": 1, "h": 1, "d": 1, "m": 2, "g": 24, "lines": [
      {"nn": 5003, "name": "Новинка", "s": 3, "kol": 1, "cz": 10, "czg": 15}]},
    {"n": 2, "h": 1, "d": 15, "m": 1, "g": 24, "lines": [
      {"nn": 5001, "name": "Товар", "s": 2, "kol": 2, "cz": 8, "czg": 12}]},
    {"n": 3, "h": 1, "d": 4, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Товар", "s": 2, "kol": 5, "cz": 8, "czg": 12}]},
    {"n": 4, "h": 1, "d": 6, "m": 2, "g": 24, "f1": 0, "lines": [
      {"nn": 5001, "name": "Товар", "s": 2, "kol": 5, "cz": 8, "czg": 12}]},
    {"n": 5, "h": 1, "d": 5, "m": 2, "g": 24, "lines": [
      {"nn": 5007, "name": "Призрак", "s": 2, "kol": 1, "cz": 4, "czg": 6}]},
    {"n": 6, "h": 1, "d": 25, "m": 1, "g": 24, "lines": [
      {"nn": 5008, "name": "Залежалый", "s": 2, "kol": 1, "cz": 6, "czg": 9}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 10, "m": 2, "g": 24, "lines": [
      {"nn": 5001, "name": "Товар", "s": 2, "kol": 1, "cz": 8, "czg": 9}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 11, "m": 2, "g": 24, "lines": [
      {"nn": 5001, "name": "Товар", "s": 2, "kol": 3, "cz": 8, "czg": 9}]}
  ],
  "works": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 12, "m": 2, "g": 24,
     "product": {"nn": 5004, "name": "Сборка", "s": 3, "kol": 1, "cz": 20, "cen": 25},
     "lines": [{"nn": 5001, "name": "Товар", "s": 2, "kol": 1, "cz": 8, "czg": 8}]}
  ],
  "revaluations": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 20, "m": 2, "g": 24, "lines": [
      {"nn": 5001, "name": "Товар", "s": 2, "kol": 7, "cz": 8, "czg": 9}]}
  ]
})";

struct OlapStore {
  test::ReportEnv env;
  // The store names no accounts: a directory an earlier test of the process
  // installed would name them in the run's text.
  test::TableKlients names;
  QTemporaryDir dir;
  QString desc;
  OlapStore() {
    globals().KSMax = 3;
    AssignFileNames();
    desc = test::writeAnalyticsStore(dir, kOlapStore);
  }
  QString check(int month) const {
    const QJsonObject cond{{"month", month}, {"year", 2024}, {"accounts", QJsonArray{1}}};
    return QString::fromUtf8(
               test::runFixture({test::reportFixture("reference.py"), "olap", desc,
                                 QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact)),
                                 reports::OlapFolder()}))
        .trimmed();
  }
};

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TRepOLAPRun runMonth(int month) {
  TRepOLAPRun r;
  r.Month = month;
  r.EdYear = QStringLiteral("2024");
  r.Accounts = {1, 250};  // an account above 103 is not chosen
  EXPECT_TRUE(r.Work());
  return r;
}

TEST(OLAPRun, MonthFilesAgreeWithTheFixture) {
  OlapStore s;
  ASSERT_FALSE(QDir(reports::OlapFolder()).exists());  // the run makes it
  const TRepOLAPRun feb = runMonth(2);
  EXPECT_EQ(feb.DayCount, 29);
  EXPECT_EQ(s.check(2), QStringLiteral("ok"));
  runMonth(4);
  EXPECT_EQ(s.check(4), QStringLiteral("ok"));
  // The text report of the run.
  EXPECT_EQ(feb.MemoPrint.mid(2, 7),
            (QStringList{QStringLiteral(" Расчет показателей за Февраль 2024 года успешно завершен."), QString(),
                         QStringLiteral(" Начальная дата  01.02.24"), QStringLiteral(" Конечная дата   01.03.24"),
                         QStringLiteral(" Количество дней 29"), QStringLiteral(" Учетные счета "),
                         QStringLiteral("   ")}));
}

// The edge cases, read from the files the program wrote.
TEST(OLAPRun, EdgeRowsOfTheMonth) {
  OlapStore s;
  runMonth(2);
  runMonth(4);
  TRepOLAPA a;
  a.FillMonthList();
  ASSERT_EQ(a.LBoxRes, (QStringList{QStringLiteral("Апрель_2024"), QStringLiteral("Февраль_2024")}));
  a.Selected = 1;
  a.LoadMonthFile();
  std::map<int, TResultOLAP> byCode;
  for (const auto& r : a.StGRep) byCode[int(r.Rec.NN())] = r.Rec;
  // Purchase price 0, the other account's card and goods never in stock
  // are not written; production's product is.
  EXPECT_EQ(byCode.count(5002), 0u);
  EXPECT_EQ(byCode.count(5005), 0u);
  EXPECT_EQ(byCode.count(5007), 0u);
  ASSERT_EQ(byCode.count(5004), 1u);
  // The receipt and sale of the 1st: 4 in stock on day 1, 3 from day 2;
  // sold 1 at 10 with 5 of profit.
  ASSERT_EQ(byCode.count(5003), 1u);
  EXPECT_DOUBLE_EQ(byCode[5003].KolProd(), 1);
  EXPECT_DOUBLE_EQ(byCode[5003].SumNac(), 5);
  EXPECT_NEAR(byCode[5003].KolOst(), (4 + 3 * 28) / 29.0, 1e-9);
  EXPECT_DOUBLE_EQ(byCode[5003].ProcTrust(), 100);
  // Moved in January only: 4 + 2 - 1 in stock every day at 6.
  ASSERT_EQ(byCode.count(5008), 1u);
  EXPECT_DOUBLE_EQ(byCode[5008].KolOst(), 5);
  EXPECT_DOUBLE_EQ(byCode[5008].SumOst(), 30);
  EXPECT_DOUBLE_EQ(byCode[5008].SumProd(), 0);
  EXPECT_DOUBLE_EQ(byCode[5008].ProcTrust(), 100);
  a.Selected = 0;
  a.LoadMonthFile();
  int found = 0;
  for (const auto& r : a.StGRep)
    if (int(r.Rec.NN()) == 5006) {
      ++found;
      EXPECT_DOUBLE_EQ(r.Rec.ProcTrust(), 50);  // in stock 15 of 30 days
    }
  EXPECT_EQ(found, 1);
}

// Calculating the same month again gives the same bytes; a write cut short
// keeps the previous pair whole.
TEST(OLAPRun, RerunSameBytesAndAFailedWriteKeepsTheOldPair) {
  OlapStore s;
  runMonth(2);
  const QString stem = reports::OlapFolder() + QStringLiteral("/Февраль_2024");
  const QByteArray ol1 = readAll(stem + ".ol1"), it = readAll(stem + ".it");
  ASSERT_FALSE(ol1.isEmpty());
  EXPECT_EQ(it.size() % 186, 0);
  EXPECT_EQ(it.size() / 186, 5 * (ol1.size() / 144));
  runMonth(2);
  EXPECT_EQ(readAll(stem + ".ol1"), ol1);
  EXPECT_EQ(readAll(stem + ".it"), it);
  TRepOLAPRun::writeHook() = [](int record) {
    if (record == 1) throw std::runtime_error("диск заполнен");
  };
  TRepOLAPRun r;
  r.Month = 2;
  r.EdYear = QStringLiteral("2024");
  r.Accounts = {1, 2};  // other figures: the pair would change
  EXPECT_THROW(r.Work(), std::runtime_error);
  TRepOLAPRun::writeHook() = nullptr;
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_EQ(readAll(stem + ".ol1"), ol1);
  EXPECT_EQ(readAll(stem + ".it"), it);
  EXPECT_EQ(QDir(reports::OlapFolder()).entryList(QDir::Files).size(), 2);
}

// A row is named after the last card or line of its code the run meets
// (the opening cards, then receipts, ..., then invoices), whatever names came
// between.
TEST(OLAPRun, ARowTakesTheNameOfTheLastCardOrLineOfItsCode) {
  test::ReportEnv env;
  test::TableKlients names;
  QTemporaryDir dir;
  globals().KSMax = 3;
  AssignFileNames();
  test::writeAnalyticsStore(dir, R"({
    "whole": true, "ks": 3,
    "opening": [{"model": 5001, "name": "Старое", "s": 2, "z_c": 8, "p_c": 10, "kol": {"1": 10}},
                {"model": 5002, "name": "Длинное имя, в котором больше восьмидесяти букв: абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
                 "s": 2, "z_c": 8, "p_c": 10, "kol": {"1": 10}}],
    "receipts": [{"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 2, "g": 24, "lines": [
      {"nn": 5001, "name": "Новое", "s": 2, "kol": 4, "cz": 8, "cen": 12}]}],
    "invoices": [{"n": 1, "h": 1, "d": 2, "m": 2, "g": 24, "lines": [
      {"nn": 5001, "name": "Старое", "s": 2, "kol": 1, "cz": 8, "czg": 12}]}]
  })");
  const TRepOLAPRun r = runMonth(2);
  ASSERT_EQ(r.RepList.size(), 0u);  // let go after the run
  TRepOLAPA a;
  a.FillMonthList();
  a.Selected = 0;
  a.LoadMonthFile();
  ASSERT_EQ(a.StGRep.size(), 2u);  // in the order of their names
  EXPECT_EQ(a.StGRep[1].Rec.Name(), QStringLiteral("Старое"));
  // A card's longer name is cut to the month file's 80 letters.
  EXPECT_EQ(a.StGRep[0].Rec.Name(),
            QStringLiteral("Длинное имя, в котором больше восьмидесяти букв: абвгдеёжзийклмнопрстуфхцчшщъыьэюя").left(80));
}

// The write system calls this process has made so far (the kernel's count).
long long writeCalls() { return test::procIoCount("syscw:"); }

// A store of n goods cards, each in stock on account 1 all month.
struct GoodsStore {
  test::ReportEnv env;
  test::TableKlients names;
  QTemporaryDir dir;
  explicit GoodsStore(int n, const std::string& name = "Товар") {
    globals().KSMax = 3;
    AssignFileNames();
    std::string store = R"({"whole": true, "ks": 3, "opening": [)";
    for (int i = 0; i < n; ++i)
      store += (i ? "," : "") + std::string(R"({"model": )") + std::to_string(5001 + i) + R"(, "name": ")" + name +
               R"(", "s": 2, "z_c": 8, "p_c": 10, "kol": {"1": 10}})";
    store += "]}";
    test::writeAnalyticsStore(dir, store.c_str());
  }
};

qsizetype februaryDayFileSize() { return readAll(reports::OlapFolder() + QStringLiteral("/Февраль_2024.it")).size(); }

// The month files of thousands of goods go out in a few large writes, not
// one a few records (2.8 MB of day records took some 170 writes so).
TEST(OLAPRun, TheMonthFilesOfThousandsOfGoodsTakeAFewWrites) {
  ASSERT_GE(writeCalls(), 0) << "/proc/self/io gives no count of write calls";
  constexpr int kGoods = 3000;
  GoodsStore s(kGoods);
  const long long before = writeCalls();
  runMonth(2);
  const long long writes = writeCalls() - before;
  EXPECT_EQ(februaryDayFileSize(), qsizetype(kGoods) * 5 * 186);
  EXPECT_LT(writes, 40) << writes;
}

// The rows of a store of more cards than the first room holds are made
// where they stay: growing the list moved every row made so far (each
// carries its five day arrays).
TEST(OLAPRun, TheRowsOfEveryCardAreMadeInOneBlock) {
  constexpr int kGoods = 6000;
  GoodsStore s(kGoods);
  const TRepOLAPRun r = runMonth(2);
  EXPECT_EQ(r.RepList.capacity(), size_t(kGoods));
  EXPECT_EQ(februaryDayFileSize(), qsizetype(kGoods) * 5 * 186);
}

// A month run again writes its rows in the room the last run left: the
// heap placed them anew each run, partly on pages the process had to take.
TEST(OLAPRun, ARunAgainTakesTheRoomOfTheLastRunsRows) {
  GoodsStore s(3000);
  runMonth(2);
  const long long made = reports::OlapRowRoomsMade();
  runMonth(2);
  runMonth(3);
  EXPECT_EQ(reports::OlapRowRoomsMade(), made);
  EXPECT_EQ(februaryDayFileSize(), qsizetype(3000) * 5 * 186);
}

// The rows take their names into their own records: thousands of rows of
// long names take a few heap blocks, not a kept copy of each name.
TEST(OLAPRun, RowsOfLongNamesTakeAFewHeapBlocks) {
  constexpr int kGoods = 3000;
  GoodsStore s(kGoods, "Товар с длинным именем для проверки");
  long blocks = 0;
  blocks = test::heap::blocksOf([&] { runMonth(2); });
  EXPECT_LT(blocks, 300) << blocks;
  TRepOLAPA a;
  a.FillMonthList();
  a.Selected = 0;
  a.LoadMonthFile();
  ASSERT_EQ(a.StGRep.size(), size_t(kGoods));
  EXPECT_EQ(a.StGRep[0].Rec.Name(), QStringLiteral("Товар с длинным именем для проверки"));
}

// A row that only lines of the months before move keeps its stock in day 1
// through the passes and the writing, its other days' memory untouched: such
// a line wrote all the month's days of two arrays, eight cache lines for
// one. A movement within the month fills its days in.
TEST(OLAPRun, RowsMovedOnlyBeforeTheMonthKeepTheirStockInDayOne) {
  OlapStore s;
  TRepOLAPRun r;
  r.Month = 2;
  r.SelYear = 2024;
  r.BeginDate = fromQDate(QDate(2024, 2, 1));
  r.EndDate = fromQDate(QDate(2024, 3, 1));
  r.DayCount = 29;
  r.SetSh.set(1);
  // The passes and the writing, the rows kept (the whole run lets them go).
  ASSERT_TRUE(reports::analyticsStorage().Profitability(r));
  auto row = [&](int code) -> const TRecOLAP& {
    for (const TRecOLAP& x : r.RepList)
      if (x.Rec.NN() == code) return x;
    ADD_FAILURE() << code;
    return r.RepList.front();
  };
  // January's receipt and sale on the opening 4: day 1 alone holds the 5.
  EXPECT_EQ(row(5008).KolOst[1], 5);
  EXPECT_EQ(row(5008).SumOst[1], 30);
  EXPECT_EQ(row(5008).KolOst[2], 0);
  EXPECT_EQ(row(5008).SumOst[29], 0);
  // Received on the 1st (every day) and sold on the 1st (from the 2nd on).
  EXPECT_EQ(row(5003).KolOst[1], 4);
  EXPECT_EQ(row(5003).KolOst[2], 3);
  EXPECT_EQ(row(5003).KolOst[29], 3);
  EXPECT_EQ(row(5003).SumOst[29], 30);
  // The files hold every day's figures all the same.
  EXPECT_EQ(s.check(2), QStringLiteral("ok"));
}

TEST(OLAPRun, YearTextFallsBackAndSqlRefuses) {
  OlapStore s;
  TRepOLAPRun r;
  r.Month = 2;
  r.EdYear = QStringLiteral("два");
  r.Accounts = {1};
  ASSERT_TRUE(r.Work());
  EXPECT_EQ(r.SelYear, 2024);  // the clock's year
  r.EdYear = QStringLiteral("0");
  EXPECT_THROW(r.Work(), std::runtime_error);
  r.EdYear = QStringLiteral("2024");
  globals().FlagSQL = true;
  EXPECT_FALSE(r.Work());
  ASSERT_EQ(s.env.boxes.rec.journal.size(), 1);
  EXPECT_TRUE(s.env.boxes.rec.journal[0].text.contains(QStringLiteral("не поддерживается")));
  globals().FlagSQL = false;
}

// ---- the analysis ----

// A month of four rows written as the calculation writes them.
struct AnalysisMonth {
  test::ReportEnv env;
  AnalysisMonth() {
    QDir().mkpath(reports::OlapFolder());
    struct Row {
      int nn;
      const char* name;
      int gr;
      double ost, prod, nac, kob;
    } const rows[] = {
        {11, "груша", 2, 10, 40, 4, 4},
        {12, "Яблоко", 3, 10, 100, 10, 10},
        {13, "ананас", 2, 10, 0, 0, 0},
        {14, "Банан", 3, 10, 60, 6, 6},
    };
    QByteArray ol1, it;
    int ind = 0;
    for (const Row& r : rows) {
      TResultOLAP rec;
      rec.setNN(r.nn);
      rec.setName(QString::fromUtf8(r.name));
      rec.setGr(uint8_t(r.gr));
      rec.setMip(1);
      rec.setSumOst(r.ost);
      rec.setSumProd(r.prod);
      rec.setSumNac(r.nac);
      rec.setKOb(r.kob);
      rec.setProcTrust(100);
      rec.setInd(ind);
      ol1.append(reinterpret_cast<const char*>(rec.data()), 144);
      for (int a = 0; a < 5; ++a) {
        reports::TArray31 d;
        for (int day = 1; day <= 31; ++day) d.setV(day, day <= 29 ? (a == 0 ? 5 + ind + day % 3 : (day % 7) * (ind + 1)) : 0);
        it.append(reinterpret_cast<const char*>(d.data()), 186);
      }
      ++ind;
    }
    test::writeFile(reports::OlapFolder() + QStringLiteral("/Февраль_2024.ol1"), ol1);
    test::writeFile(reports::OlapFolder() + QStringLiteral("/Февраль_2024.it"), it);
  }
};

QStringList namesOf(const TRepOLAPA& a) {
  QStringList out;
  for (const auto& r : a.Video) out << r.Rec.Name();
  return out;
}

TEST(OLAPA, FilterOrderHintAndText) {
  AnalysisMonth m;
  TRepOLAPA a;
  a.FillMonthList();
  ASSERT_TRUE(a.Work());
  // The filter off: every row, by name bytes (capitals first in cp1251).
  EXPECT_EQ(namesOf(a), (QStringList{"Банан", "Яблоко", "ананас", "груша"}));
  // Bounds 10 and 10 on "% наценки": exactly 10 percent; no ticked group
  // is every group.
  a.FRec.FUse = true;
  a.FRec.ProcNac.Min = a.FRec.ProcNac.Max = 10;
  a.InVideo();
  EXPECT_EQ(namesOf(a), (QStringList{"Банан", "Яблоко", "груша"}));
  // A name filter counts letter case.
  a.FRec.Name = QStringLiteral("Груша");
  a.InVideo();
  EXPECT_TRUE(a.Video.empty());
  a.FRec = reports::TFilter{};
  a.InVideo();
  // Descending "Сумма продаж".
  a.SortBy(5, -1);
  EXPECT_EQ(namesOf(a), (QStringList{"Яблоко", "Банан", "груша", "ананас"}));
  // A quarter of the view's stock.
  EXPECT_EQ(a.SumHint(4, 0), QStringLiteral("Сумма  40.00 (25.00%)"));
  EXPECT_EQ(a.SumHint(3, 0), QString());
  // A row without sales: "- " in the grid and the text.
  EXPECT_EQ(a.Cell(7, 3), QStringLiteral("- "));
  EXPECT_EQ(a.Cell(2, 0), QStringLiteral("000012"));
  a.Print();
  EXPECT_EQ(a.MemoPrint[2], QStringLiteral(" Показатели рентабельности Февраль_2024"));
  ASSERT_EQ(a.MemoPrint.size(), 12);
  EXPECT_TRUE(a.MemoPrint[9].startsWith(QStringLiteral("ананас")));
  EXPECT_EQ(a.MemoPrint[9].right(32), QStringLiteral("      - " "    0.00" "    0.00" "  100.00"));
  EXPECT_EQ(a.PrintFN, QStringLiteral("RepOLAPA-FormRepOLAPA.txt"));
  test::expectAnalyticsGolden(a.PrintFN, QStringLiteral("RepOLAPA-sales-descending.txt"));
  // By hand from the month's rows, by descending sales: the name in 45, the
  // stock, sales and markup in 12, the markup against the sales and against
  // the stock in 8 ("- " without sales), the turnover and the trust in 8.
  const auto f = [](double v, int w) { return QString::number(v, 'f', 2).rightJustified(w); };
  QStringList want;
  for (auto [name, prod, nac, kob] : {std::tuple{"Яблоко", 100.0, 10.0, 10.0}, std::tuple{"Банан", 60.0, 6.0, 6.0},
                                      std::tuple{"груша", 40.0, 4.0, 4.0}, std::tuple{"ананас", 0.0, 0.0, 0.0}})
    want << QString::fromUtf8(name).leftJustified(45) + f(10, 12) + f(prod, 12) + f(nac, 12) +
                (prod != 0 ? f(nac * 100 / prod, 8) : QStringLiteral("- ").rightJustified(8)) + f(nac * 100 / 10, 8) +
                f(kob, 8) + f(100, 8);
  EXPECT_EQ(a.MemoPrint.mid(6, 4).join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString());
}

TEST(OLAPA, ChartPointsAndStatisticsAsPythons) {
  AnalysisMonth m;
  TRepOLAPA a;
  a.FillMonthList();
  ASSERT_TRUE(a.Work());
  chart::ChartModel model;
  model.addSeries(chart::SeriesKind::Bars, QStringLiteral("Продажа"), chart::kRed);
  model.addSeries(chart::SeriesKind::Bars, QStringLiteral("Остаток"), chart::kGreen);
  const TRepOLAPA::Stats st = a.InChart(1, model);  // "Яблоко", record 1
  ASSERT_EQ(model.pointCount(0), 31);
  std::vector<double> sales, stock;
  for (int d = 0; d < 31; ++d) {
    EXPECT_EQ(model.point(0, d).label, QString::number(d + 1));
    sales.push_back(model.point(0, d).y);
    stock.push_back(model.point(1, d).y);
  }
  EXPECT_EQ(sales[6], 0);  // day 7: 7 % 7
  EXPECT_EQ(sales[7], 2);  // day 8 of record 1's second array
  EXPECT_EQ(stock[29], 0);  // after the month's last day
  QJsonArray arrays{QJsonArray::fromVariantList(QVariantList(stock.begin(), stock.end())),
                    QJsonArray::fromVariantList(QVariantList(sales.begin(), sales.end()))};
  const QString none = m.env.folder.base() + QStringLiteral("/none.json");
  test::writeFile(none, "{}");
  const QJsonArray want =
      test::analyticsReference(QStringLiteral("moments"), none, QJsonObject{{"arrays", arrays}}).array();
  ASSERT_EQ(want.size(), 2);
  EXPECT_NEAR(st.skewOst, want[0].toArray()[0].toDouble(), 1e-9);
  EXPECT_NEAR(st.kurtOst, want[0].toArray()[1].toDouble(), 1e-9);
  EXPECT_NEAR(st.skewProd, want[1].toArray()[0].toDouble(), 1e-9);
  EXPECT_NEAR(st.kurtProd, want[1].toArray()[1].toDouble(), 1e-9);
  EXPECT_EQ(model.titleLines().size(), 3);
  EXPECT_EQ(model.titleLines()[0], QStringLiteral("Яблоко"));
  // All sales 0: the four statistics 0.
  EXPECT_EQ(TRepOLAPA::Moments({}), (std::pair<double, double>{0, 0}));
}

}  // namespace
}  // namespace lmw
