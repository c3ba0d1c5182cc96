// Sales and stock by goods groups over a store worked out by hand: the
// opening balances, receipts, a transfer, a production act and sales
// before, on and after the period's ends; 61 days as the month count; the
// three orders; masks; all accounts standing for the main warehouse; the
// opening stock from the closing one; a failed run; the window from its
// menu row.
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <set>

#include "base/Globals.h"
#include "common/CodeSets.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/structures/GrupSale.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/structures/ui/FormRepGrupSale.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/turnover/TurnoverText.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace {

using namespace reports;

// Account 1 is counted; account 3 and the end date are not.
const char* const kGrupSaleStore = R"({
  "whole": true, "ks": 5,
  "opening": [
    {"model": 7001, "name": "Бумага А4", "s": 1, "z_c": 10, "p_c": 15, "kol": {"1": 10, "2": 4}},
    {"model": 7002, "name": "Мыло", "s": 2, "z_c": 5, "p_c": 8, "kol": {}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 20, "m": 2, "g": 24, "lines": [{"nn": 7001, "name": "Бумага А4", "s": 1, "kol": 5, "cz": 10, "cen": 15}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 10, "m": 3, "g": 24, "lines": [{"nn": 7002, "name": "Мыло", "s": 2, "kol": 20, "cz": 5, "cen": 8}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 5, "g": 24, "lines": [{"nn": 7001, "name": "Бумага А4", "s": 1, "kol": 100, "cz": 10, "cen": 15}]},
    {"n": 4, "f1": 1, "f2": 1, "h": 3, "d": 10, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага А4", "s": 1, "kol": 7, "cz": 10, "cen": 15}]},
    {"n": 5, "f1": 1, "f2": 0, "h": 1, "d": 10, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага А4", "s": 1, "kol": 9, "cz": 10, "cen": 15}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 25, "m": 2, "g": 24, "lines": [{"nn": 7001, "name": "Бумага А4", "s": 1, "kol": 3, "cz": 10, "cen": 15, "czg": 14}]}
  ],
  "works": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 15, "m": 3, "g": 24,
     "product": {"nn": 7004, "name": "Набор", "s": 2, "kol": 2, "cz": 20, "cen": 30},
     "lines": [{"nn": 7001, "name": "Бумага А4", "s": 1, "kol": 2, "cz": 10, "cen": 15}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага А4", "s": 1, "kol": 4, "cz": 10, "cen": 15, "czg": 16}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 20, "m": 3, "g": 24, "lines": [{"nn": 7002, "name": "Мыло", "s": 2, "kol": 5, "cz": 5, "cen": 8, "czg": 12}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 5, "g": 24, "lines": [{"nn": 7002, "name": "Мыло", "s": 2, "kol": 1, "cz": 5, "cen": 8, "czg": 12}]},
    {"n": 4, "f1": 1, "f2": 1, "h": 1, "d": 28, "m": 2, "g": 24, "lines": [{"nn": 7001, "name": "Бумага А4", "s": 1, "kol": 1, "cz": 10, "cen": 15, "czg": 16}]}
  ]
})";

// The store, its goods groups and the period, over an environment the
// caller holds.
QString grupSaleStore(const QTemporaryDir& dir, int32_t h, const Set100& marked = {}) {
  globals().KSMax = 5;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;  // every goods group
  AssignFileNames();
  const QString desc = test::writeStockStore(dir, "grupsale.json", kGrupSaleStore);
  TGrupNameList& g = namedLists().GrupNames;
  const char* names[] = {"Канцтовары", "Хозтовары", "Пустая"};
  for (int i = 0; i < 3; ++i) {
    g[size_t(i)].setNom(i + 1);
    g[size_t(i)].setName(QString::fromUtf8(names[i]));
  }
  TParamRec& p = ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 5, p.ge = 24;  // 61 days
  SetRepAccount(p, h, marked);
  return desc;
}

struct GrupSaleEnv {
  test::ReportEnv env;
  QTemporaryDir dir;
  QString desc;
  explicit GrupSaleEnv(int32_t h = 1, const Set100& marked = {}) {
    globals().RepSQLMode = false;
    desc = grupSaleStore(dir, h, marked);
  }
  ~GrupSaleEnv() {
    for (int i = 0; i < 3; ++i) namedLists().GrupNames[size_t(i)] = TGrupName{};
  }
};

const TRecGrupSale* row(const TRepGrupSale& r, const QString& name) {
  for (const TRecGrupSale& x : r.StGRep)
    if (x.NameGr == name) return &x;
  return nullptr;
}

TEST(GrupSale, MovesOfThePeriodAgainstTheHandWorkedFigures) {
  GrupSaleEnv e;
  TRepGrupSale r;
  r.Work();
  EXPECT_NEAR(r.MCount, 61 / 30.4375, 1e-12);
  ASSERT_EQ(r.StGRep.size(), 2u);  // the empty group is dropped
  const TRecGrupSale* a = row(r, QStringLiteral("Канцтовары"));
  const TRecGrupSale* b = row(r, QStringLiteral("Хозтовары"));
  ASSERT_TRUE(a && b);
  // Opening 10 + receipt 5 − transfer out 3 − sale before the start 1.
  EXPECT_DOUBLE_EQ(a->KolB, 11);
  EXPECT_DOUBLE_EQ(a->ZSumB, 110);
  EXPECT_DOUBLE_EQ(a->RSumB, 165);
  // Less the act's component 2 and the sale on the start date 4.
  EXPECT_DOUBLE_EQ(a->KolE, 5);
  EXPECT_DOUBLE_EQ(a->ZSumE, 50);
  EXPECT_DOUBLE_EQ(a->RSumE, 75);
  EXPECT_DOUBLE_EQ(a->KolS, 4);
  EXPECT_DOUBLE_EQ(a->ZSumS, 40);
  EXPECT_DOUBLE_EQ(a->RSumS, 64);
  // Receipt 20 and the act's product 2, less the sale 5; nothing on the end date.
  EXPECT_DOUBLE_EQ(b->KolB, 0);
  EXPECT_DOUBLE_EQ(b->KolE, 17);
  EXPECT_DOUBLE_EQ(b->ZSumE, 115);
  EXPECT_DOUBLE_EQ(b->RSumE, 180);
  EXPECT_DOUBLE_EQ(b->KolS, 5);
  EXPECT_DOUBLE_EQ(b->RSumS, 60);
  EXPECT_EQ(r.PrintFN, QStringLiteral("rep_gs-FormRepGrupSale.txt"));
  test::salesGolden(r.PrintFN, QStringLiteral("rep_gs-groups.txt"));
  const QStringList text = test::reportLines(r.PrintFN);
  // The group without an opening purchase sum has no profit line; the totals always.
  EXPECT_TRUE(text.contains(QStringLiteral("Прибыль 24.00 Рентабельность % 21.82(10.89)")));
  EXPECT_TRUE(text.contains(QStringLiteral("Прибыль 59.00 Рентабельность % 53.64(26.76)")));
  EXPECT_EQ(text.filter(QStringLiteral("Прибыль ")).size(), 2);
}

TEST(GrupSale, OrdersByNameProfitAndProfitability) {
  GrupSaleEnv e;
  const struct {
    int sort;
    const char* first;
  } cases[] = {{0, "Канцтовары"}, {1, "Хозтовары"}, {2, "Канцтовары"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sort);
    TRepGrupSale r;
    r.ComBoxSort = c.sort;
    r.Work();
    ASSERT_EQ(r.StGRep.size(), 2u);
    EXPECT_EQ(r.StGRep[0].NameGr, QString::fromUtf8(c.first));
  }
}

TEST(GrupSale, MasksTickedGroupsAllAccountsAndOpeningFromClosing) {
  {
    GrupSaleEnv e;
    TRepGrupSale r;
    r.FMask = true;
    r.Mask = QStringLiteral("мыло;бумага");
    r.Work();
    ASSERT_EQ(r.StGRep.size(), 2u);
    EXPECT_EQ(r.StGRep[0].NameGr, QStringLiteral("БУМАГА"));  // masks in the order of their text
    EXPECT_DOUBLE_EQ(r.StGRep[0].KolE, 5);
    EXPECT_DOUBLE_EQ(r.StGRep[1].KolE, 15);  // the act's product is no soap
  }
  {
    GrupSaleEnv e;
    TRepGrupSale r;
    r.FMask = true;  // an empty mask matches nothing and is dropped
    r.Work();
    EXPECT_TRUE(r.StGRep.empty());
  }
  {
    GrupSaleEnv e;
    TRepGrupSale r;
    r.GrSet = {2};
    r.Work();
    ASSERT_EQ(r.StGRep.size(), 1u);
    EXPECT_EQ(r.StGRep[0].CodeGr, 2);
  }
  {
    GrupSaleEnv e(-1);
    globals().DefShSkl = 1;
    TRepGrupSale r;
    r.Work();
    globals().DefShSkl = 0;
    EXPECT_EQ(ParamRec().h, 1);  // kept for later runs
    ASSERT_EQ(r.StGRep.size(), 2u);
    EXPECT_DOUBLE_EQ(r.StGRep[0].KolE, 5);
  }
  {
    GrupSaleEnv e;
    TRepGrupSale r;
    r.CBoxCalcB = true;
    r.Work();
    const QStringList text = test::reportLines(r.PrintFN);
    // Closing 5 + sales 4 of the first group, 17 + 5 of the second.
    EXPECT_TRUE(text.contains(QStringLiteral("      количество").rightJustified(30) +
                              QStringLiteral("           9           5           4")));
    EXPECT_TRUE(text.contains(QStringLiteral("      количество").rightJustified(30) +
                              QStringLiteral("          22          17           5")));
  }
}

// Where the rows are groups, an opening record or a line goes to its
// group's row by the code, with no walk over the rows; masks are found by
// the goods' names, row by row.
TEST(GrupSale, ALineGoesToItsGroupsRowByTheCode) {
  const struct {
    const char* what;
    std::set<int> ticked;
    bool masks;
    size_t rows;
  } cases[] = {{"every group", {}, false, 2}, {"group 2 ticked", {2}, false, 1}, {"masks", {}, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GrupSaleEnv e;
    TRepGrupSale r;
    r.GrSet = c.ticked;
    r.FMask = c.masks;
    r.Mask = QStringLiteral("мыло;бумага");
    const long long before = grupSaleRowsWalked();
    r.Work();
    const long long walked = grupSaleRowsWalked() - before;
    ASSERT_EQ(r.StGRep.size(), c.rows);
    if (c.masks) {
      EXPECT_GT(walked, 0);
      continue;
    }
    EXPECT_EQ(walked, 0);
    const TRecGrupSale* b = row(r, QStringLiteral("Хозтовары"));
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->KolE, 17);
    EXPECT_DOUBLE_EQ(b->KolS, 5);
  }
}

TEST(GrupSale, AFailedRunGivesTheLockBack) {
  GrupSaleEnv e;
  QFile::remove(fileTable().nt_a.path);
  test::CountingLock counting;
  setFlatStoreLockBackend(&counting);
  const bool net = globals().FlagNetWork;
  globals().FlagNetWork = true;
  TRepGrupSale r;
  int last = 0;
  r.progress = [&](int stage, int) { last = stage; };
  EXPECT_THROW(r.Work(), std::exception);
  setFlatStoreLockBackend(nullptr);
  globals().FlagNetWork = net;
  EXPECT_EQ(counting.held, 0);
  EXPECT_GE(counting.taken, 1);
  EXPECT_EQ(last, -1);
}

// The database's queries and the file reader over the same store; the
// database side reads no production acts, so the act's product and its
// component do not move its stock.
class GrupSaleSql : public test::StockSql {};

TEST_F(GrupSaleSql, DatabaseAndFileReadersOverTheSameStore) {
  QTemporaryDir dir;
  grupSaleStore(dir, 1);
  moveStore();
  const struct {
    const char* mode;
    bool sql;
    double kolE1, zSumE1, kolE2, rSumE2;
  } cases[] = {{"Режим SQL", true, 7, 70, 15, 120}, {"Обычный режим", false, 5, 50, 17, 180}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    SetRepDataModeSQL(c.sql);
    ASSERT_EQ(RepRunsSQL(), c.sql);
    TRepGrupSale r;
    r.Work();
    ASSERT_EQ(r.StGRep.size(), 2u);
    const TRecGrupSale& a = r.StGRep[0];
    const TRecGrupSale& b = r.StGRep[1];
    EXPECT_DOUBLE_EQ(a.KolB, 11);
    EXPECT_DOUBLE_EQ(a.ZSumB, 110);
    EXPECT_DOUBLE_EQ(a.RSumB, 165);
    EXPECT_DOUBLE_EQ(a.KolE, c.kolE1);
    EXPECT_DOUBLE_EQ(a.ZSumE, c.zSumE1);
    EXPECT_DOUBLE_EQ(a.KolS, 4);
    EXPECT_DOUBLE_EQ(a.RSumS, 64);
    EXPECT_DOUBLE_EQ(b.KolE, c.kolE2);
    EXPECT_DOUBLE_EQ(b.RSumE, c.rSumE2);
    EXPECT_DOUBLE_EQ(b.RSumS, 60);
  }
  for (int i = 0; i < 3; ++i) namedLists().GrupNames[size_t(i)] = TGrupName{};
}


// The rows as the oracle (tests/reports/fixture/sales.py) lists them.
QJsonArray grupSaleRows(const TRepGrupSale& r) {
  QJsonArray out;
  for (const TRecGrupSale& x : r.StGRep) {
    QJsonArray row{x.NameGr, x.CodeGr};
    for (double v : {x.KolB, x.ZSumB, x.RSumB, x.KolE, x.ZSumE, x.RSumE, x.KolS, x.ZSumS, x.RSumS})
      row.append(std::round(v * 100) / 100);
    out.append(row);
  }
  return out;
}

QJsonArray grupSaleOracle(const QString& desc, QJsonObject c) {
  c["report"] = "grup_sale";
  c["begin"] = QJsonArray{1, 3, 24};
  c["end"] = QJsonArray{1, 5, 24};
  c["groups"] = QJsonObject{{"1", "Канцтовары"}, {"2", "Хозтовары"}, {"3", "Пустая"}};
  const QByteArray out = test::runFixture({test::reportFixture("sales.py"), desc,
                                           QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact))});
  return QJsonDocument::fromJson(out).array();
}

// The report's conditions and the oracle's, case by case.
struct GrupSaleCase {
  const char* what;
  int32_t h;
  std::vector<int> marked;
  std::function<void(TRepGrupSale&)> set;
  QJsonObject cond;
};

const std::vector<GrupSaleCase>& grupSaleCases() {
  static const std::vector<GrupSaleCase> cases = {
      {"account 1", 1, {}, [](TRepGrupSale&) {}, QJsonObject{{"h", 1}}},
      {"account 2", 2, {}, [](TRepGrupSale&) {}, QJsonObject{{"h", 2}}},
      {"accounts 1 and 2", 1, {1, 2}, [](TRepGrupSale&) {}, QJsonObject{{"marked", QJsonArray{1, 2}}}},
      {"accounts 1 and 3", 1, {1, 3}, [](TRepGrupSale&) {}, QJsonObject{{"marked", QJsonArray{1, 3}}}},
      {"masks", 1, {}, [](TRepGrupSale& r) {
         r.FMask = true;
         r.Mask = QStringLiteral("мыло;бумага;набор");
       }, QJsonObject{{"h", 1}, {"mask", "мыло;бумага;набор"}}},
      {"ticked group 2", 1, {}, [](TRepGrupSale& r) { r.GrSet = {2}; }, QJsonObject{{"h", 1}, {"ticked", QJsonArray{2}}}},
  };
  return cases;
}

Set100 markedSet(const std::vector<int>& marked) {
  Set100 s{};
  for (int c : marked) includeInSet(s, c);
  return s;
}

TEST(GrupSale, EqualsTheOracleInFileMode) {
  for (const GrupSaleCase& c : grupSaleCases()) {
    SCOPED_TRACE(c.what);
    GrupSaleEnv e(c.h, markedSet(c.marked));
    TRepGrupSale r;
    c.set(r);
    r.Work();
    const QJsonArray want = grupSaleOracle(e.desc, c.cond);
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(grupSaleRows(r), want) << QJsonDocument(grupSaleRows(r)).toJson().toStdString()
                                     << QJsonDocument(want).toJson().toStdString();
  }
}

// The golden text's blocks read back against the reference's rows and
// their totals "Итого": per row a heading of 30 blanks and three 12-wide
// titles, the name in 30, the purchase and sale sums and the quantities of
// the opening, the closing and the sales each in 12 after a title in 30;
// the profit line for an opening purchase sum (the totals always): the
// profit, its percent of the opening purchase sum and that over the
// period's 61 / 30.4375 months; a frame of 66 and an empty line.
TEST(GrupSale, TheGoldenTextsBlocksAreTheOracles) {
  GrupSaleEnv e;
  TRepGrupSale r;
  r.Work();
  const QJsonArray want = grupSaleOracle(e.desc, {{"h", 1}});
  ASSERT_EQ(want.size(), 2);
  const auto m = [](double v) { return QString::number(v, 'f', 2).rightJustified(12); };
  const auto kol = [](double v) {
    return (v == std::floor(v) ? QString::number(qint64(v)) : QString::number(v, 'f', 2)).rightJustified(12);
  };
  const auto f = [](double v) { return QString::number(v, 'f', 2).rightJustified(4); };
  const double months = 61 / 30.4375;
  std::vector<double> total(9, 0.0);
  QStringList expected;
  const auto block = [&](const QString& name, const std::vector<double>& v, bool totals) {
    expected << QString(30, QLatin1Char(' ')) + QStringLiteral("Нач.ост.").rightJustified(12) +
                    QStringLiteral("Кон.ост.").rightJustified(12) + QStringLiteral("Продажа").rightJustified(12)
             << name.leftJustified(30, QLatin1Char(' '), true)
             << QStringLiteral("закупочные суммы").rightJustified(30) + m(v[1]) + m(v[4]) + m(v[7])
             << QStringLiteral(" продажные суммы").rightJustified(30) + m(v[2]) + m(v[5]) + m(v[8])
             << QStringLiteral("      количество").rightJustified(30) + kol(v[0]) + kol(v[3]) + kol(v[6]);
    const double profit = v[8] - v[7];
    if (v[1] != 0 || totals)
      expected << QStringLiteral("Прибыль ") + f(profit) + QStringLiteral(" Рентабельность % ") +
                      f(v[1] == 0 ? 0 : profit * 100 / v[1]) + QLatin1Char('(') +
                      f(v[1] == 0 ? 0 : profit * 100 / (v[1] * months)) + QLatin1Char(')');
    expected << QLatin1Char('+') + QString(64, QLatin1Char('-')) + QLatin1Char('+') << QString();
  };
  for (const QJsonValue& x : want) {
    const QJsonArray w = x.toArray();
    std::vector<double> v;
    for (qsizetype i = 2; i < 11; ++i) v.push_back(w[i].toDouble()), total[size_t(i - 2)] += w[i].toDouble();
    block(w[0].toString(), v, false);
  }
  block(QStringLiteral("Итого"), total, true);
  const QStringList t = test::reportLines(r.PrintFN);
  const qsizetype at = t.indexOf(expected[0]);
  ASSERT_GT(at, 0) << t.join('\n').toStdString();
  EXPECT_EQ(t.mid(at, expected.size()).join('\n').toStdString(), expected.join('\n').toStdString());
}

// Both readers of the SQL storage against the oracle: "Режим SQL" reads no
// production acts (the one difference, the oracle's "sql" flag).
TEST_F(GrupSaleSql, BothModesEqualTheOracle) {
  QTemporaryDir dir;
  const QString desc = grupSaleStore(dir, 1);
  moveStore();
  for (const bool sql : {true, false}) {
    SetRepDataModeSQL(sql);
    for (const GrupSaleCase& c : grupSaleCases()) {
      SCOPED_TRACE(std::string(sql ? "Режим SQL, " : "Обычный режим, ") + c.what);
      SetRepAccount(ParamRec(), c.h, markedSet(c.marked));
      TRepGrupSale r;
      c.set(r);
      r.Work();
      QJsonObject cond = c.cond;
      cond["sql"] = sql;
      EXPECT_EQ(grupSaleRows(r), grupSaleOracle(desc, cond)) << QJsonDocument(grupSaleRows(r)).toJson().toStdString();
    }
  }
  for (int i = 0; i < 3; ++i) namedLists().GrupNames[size_t(i)] = TGrupName{};
}

TEST(GrupSaleWindow, FromItsMenuRow) {
  GrupSaleEnv e;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  const shell::MenuRow* m = shell::FindMenuRow(QStringLiteral("MenuRepGrupSale"));
  ASSERT_NE(m, nullptr);
  std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(m->cls), m->subsystem, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormRepGrupSale*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->CLBoxGr->count(), 3);
  w->ComBoxSort->setCurrentIndex(1);
  w->ButtonWork->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  const QString text = w->MemoPrint->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral(" Анализ продаж и остатков по группам ")));
  EXPECT_LT(text.indexOf(QStringLiteral("Хозтовары")), text.indexOf(QStringLiteral("Канцтовары")));
}

}  // namespace
}  // namespace lmw
