// Sales control panel (2) over tests/reports/fixture/dash.json and a
// showcase database made by our script: the unattended loading of the
// showcase and its rerun, the bonus turnover in both storage modes (an empty
// month emptied, a failed write rolling the month back), the report pages
// against the fixture's reading (dash.py) and hand-worked figures, the band
// edges, and the window from its menu row.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "platform/sys/Clock.h"
#include "reports/dashboards/DashBoardVitr.h"
#include "reports/dashboards/DashFixture.h"
#include "reports/dashboards/ui/DashboardWindows.h"
#include "reports/dashboards/ui/FormDashBoardVitr.h"
#include "reports/stock/StockTestSupport.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"

namespace lmw {
namespace dashvitr_test {

using namespace reports;

QString infolog() {
  const QString path = globals().DirCommon + QStringLiteral("/infolog.txt");
  return QFileInfo::exists(path) ? cp::fromCp1251(test::readFile(path)) : QString();
}

struct Env {
  test::ReportEnv env;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 20), QTime(6, 30))};
  std::unique_ptr<test::KlientDirectory> d;
  std::unique_ptr<test::DashShowcase> vitr;
  Env() {
    test::writeDashStore();
    d = std::make_unique<test::KlientDirectory>();
    vitr = std::make_unique<test::DashShowcase>();
    registerDashboardWindows(shell::windowRegistry());
  }
  ~Env() {
    vitr.reset();
    namedLists() = NamedLists{};
  }
  std::optional<shell::JobOutcome> job(const char* key) {
    QWidget owner;
    return shell::RunStartJob(shell::ParseStartKeys({QString::fromLatin1(key)}), &owner);
  }
};

QString num(double x) {
  QString s = QString::number(x, 'f', 6);
  while (s.endsWith('0')) s.chop(1);
  if (s.endsWith('.')) s.chop(1);
  return s;
}

QStringList oracleMain(const QJsonObject& o) {
  QStringList out;
  for (const auto& r : o["main"].toArray()) {
    const QJsonArray a = r.toArray();
    QStringList v = {QString::number(a[0].toInt()), QDate::fromString(a[1].toString(), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy"))};
    for (int i = 2; i < a.size(); ++i) v << num(a[i].toDouble());
    // The program writes no sale-price value of the stock and no price.
    v.insert(4, QStringLiteral("0"));
    v.insert(8, QStringLiteral("0"));
    out << v.join('|');
  }
  return out;
}

const QString kMain = QStringLiteral(
    "SELECT CODE, DAT, OST_KOL, OST_SUM_Z, OST_SUM_R, PR_KOL, PR_SUM_Z, PR_SUM_R, PR_CEN_Z, SALE_KOL, SALE_SUM_Z, "
    "SALE_SUM_R FROM VITR_MAIN ORDER BY CODE, DAT");

// Today the 20th, DeltaDay 10: stock rows of the 9th to the 20th, opening
// balances on the 11th to the 20th, movements of the 8th to the 19th; the
// documents of the 20th are not read.
TEST(DashBoardVitr, TheStartKeyLoadsTheShowcaseAndARerunReplacesIt) {
  Env e;
  auto out = e.job("DASHBOARDVITR");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString() << infolog().toStdString();
  const QJsonObject want =
      test::dashOracle("vitr", QJsonObject{{"datb", QJsonArray{10, 3, 2024}}, {"date", QJsonArray{20, 3, 2024}}});
  QStringList tov;
  for (const auto& r : want["tov"].toArray()) {
    QStringList v;
    for (const auto& x : r.toArray()) v << (x.isDouble() ? QString::number(x.toInt()) : x.toString());
    tov << v.join('|');
  }
  EXPECT_EQ(e.vitr->rows(QStringLiteral("SELECT CODE, CODE_GR, CODE_CL, NAME, NAME_GR, NAME_CL FROM VITR_TOV ORDER BY CODE")),
            tov);
  const QStringList main = oracleMain(want);
  EXPECT_EQ(e.vitr->rows(kMain).join('\n').toStdString(), main.join('\n').toStdString());
  EXPECT_EQ(e.vitr->rows(QStringLiteral("SELECT MIN(DAT), MAX(DAT) FROM VITR_MAIN WHERE CODE = 101")),
            QStringList{QStringLiteral("09.03.2024|20.03.2024")});
  EXPECT_EQ(e.vitr->rows(QStringLiteral("SELECT MIN(DAT), MAX(DAT) FROM VITR_MAIN WHERE PR_KOL > 0 OR SALE_KOL > 0")),
            QStringList{QStringLiteral("08.03.2024|19.03.2024")});
  // The salt's opening stock of 55 counts from the 11th; its sales of
  // February from the 9th on.
  EXPECT_EQ(e.vitr->rows(QStringLiteral("SELECT DAT, OST_KOL FROM VITR_MAIN WHERE CODE = 104 AND DAT IN "
                                        "('2024-03-10', '2024-03-11') ORDER BY DAT")),
            (QStringList{QStringLiteral("10.03.2024|-25"), QStringLiteral("11.03.2024|30")}));
  // A rerun replaces the rows of its days and keeps the others.
  e.vitr->exec(QStringLiteral("UPDATE VITR_MAIN SET OST_KOL = 999 WHERE CODE = 101"));
  e.vitr->exec(QStringLiteral("INSERT INTO VITR_MAIN (CODE, DAT, OST_KOL) VALUES (101, '2024-02-01', 5)"));
  out = e.job("DASHBOARDVITR");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->exitCode, 0);
  QStringList after = e.vitr->rows(kMain);
  ASSERT_FALSE(after.isEmpty());
  EXPECT_TRUE(after.first().startsWith(QStringLiteral("101|01.02.2024|5|")));
  after.removeFirst();
  EXPECT_EQ(after, main);
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
}

TEST(DashBoardVitr, TheLoadingFailsLoudlyWhenTheShowcaseIsOffOrInSqlStorage) {
  Env e;
  globals().VitrSQLMode = false;
  auto out = e.job("DASHBOARDVITR");
  ASSERT_TRUE(out);
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(infolog().contains(QStringLiteral("DASHBOARDVITR: База данных витрины не используется")))
      << infolog().toStdString();
  globals().VitrSQLMode = true;
  globals().FlagSQL = true;
  out = e.job("DASHBOARDVITR");
  {
    // The window's button says so in message 300.
    TFormDashBoardVitr w(nullptr, false, false);
    const int before = e.env.boxes.rec.journal.size();
    w.ButLoadVitr->click();
    ASSERT_EQ(e.env.boxes.rec.journal.size(), before + 1);
    EXPECT_EQ(e.env.boxes.rec.journal.last().text, QStringLiteral("В данной версии программы операция не поддерживается !"));
    e.env.boxes.rec.journal.clear();
  }
  globals().FlagSQL = false;
  ASSERT_TRUE(out);
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(infolog().contains(QStringLiteral("DASHBOARDVITR: В данной версии программы операция не поддерживается")));
  EXPECT_TRUE(e.vitr->rows(QStringLiteral("SELECT COUNT(*) FROM VITR_MAIN")) == QStringList{QStringLiteral("0")});
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
}

QStringList oracleTurnover(int m, int y) {
  QStringList out;
  for (const auto& r : test::dashOracle("turnover", QJsonObject{{"month", QJsonArray{m, y}}})["rows"].toArray())
    out << QString::number(r.toArray()[0].toInt()) + QStringLiteral("|01.%1.%2|").arg(m, 2, 10, QLatin1Char('0')).arg(y) +
               num(r.toArray()[1].toDouble());
  return out;
}

const QString kOborot = QStringLiteral("SELECT CODE_KL, DAT, OBOROT FROM BONUS_OBOROT ORDER BY DAT, CODE_KL");

// The month before today's: February; a client of the old rows that bought
// nothing goes; the rows of other months stay.
TEST(DashBoardVitr, TheBonusTurnoverRewritesTheMonthWhole) {
  Env e;
  e.vitr->exec(QStringLiteral("INSERT INTO BONUS_OBOROT (CODE_KL, DAT, OBOROT) VALUES (1500, '2024-02-01', 7)"));
  e.vitr->exec(QStringLiteral("INSERT INTO BONUS_OBOROT (CODE_KL, DAT, OBOROT) VALUES (1500, '2024-01-01', 9)"));
  auto out = e.job("RUNBONUSOBOROT");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->exitCode, 0) << infolog().toStdString();
  const QStringList feb = oracleTurnover(2, 2024);
  ASSERT_FALSE(feb.isEmpty());
  EXPECT_EQ(e.vitr->rows(kOborot).join(' ').toStdString(), (QStringList{QStringLiteral("1500|01.01.2024|9")} + feb).join(' ').toStdString());
  // A write that fails rolls the month back whole and fails the job.
  e.vitr->exec(QStringLiteral("ALTER TABLE BONUS_OBOROT ADD CONSTRAINT OBOROT_SMALL CHECK (OBOROT < 1000)"));
  out = e.job("RUNBONUSOBOROT");
  ASSERT_TRUE(out);
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(infolog().contains(QStringLiteral("RUNBONUSOBOROT: Обороты для бонусной программы не обновлены")));
  EXPECT_EQ(e.vitr->rows(kOborot).join(' ').toStdString(), (QStringList{QStringLiteral("1500|01.01.2024|9")} + feb).join(' ').toStdString());
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
}

TEST(DashBoardVitr, AnEmptyMonthIsEmptied) {
  Env e;
  sys::ScopedManualTime jan{QDateTime(QDate(2024, 1, 15), QTime(6, 0))};
  e.vitr->exec(QStringLiteral("INSERT INTO BONUS_OBOROT (CODE_KL, DAT, OBOROT) VALUES (1500, '2023-12-01', 7)"));
  auto out = e.job("RUNBONUSOBOROT");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->exitCode, 0);
  EXPECT_TRUE(e.vitr->rows(kOborot).isEmpty());
}

class DashBoardVitrSql : public test::StockSql {};

TEST_F(DashBoardVitrSql, TheBonusTurnoverReadsTheDatabaseInSqlStorage) {
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 20), QTime(6, 30))};
  test::writeDashStore();
  loadStore(test::dashDesc());
  test::DashShowcase vitr;
  registerDashboardWindows(shell::windowRegistry());
  globals().FlagSQL = true;
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("RUNBONUSOBOROT")}), &owner);
  globals().FlagSQL = false;
  ASSERT_TRUE(out);
  EXPECT_EQ(out->exitCode, 0) << infolog().toStdString();
  EXPECT_EQ(vitr.rows(kOborot), oracleTurnover(2, 2024));
  // The bands over the store's invoices read the database's.
  TDashBoardVitr r;
  r.DatBegin = QDate(2024, 1, 1);
  r.DatEnd = QDate(2024, 3, 16);
  globals().FlagSQL = true;
  for (int level : {1, 3}) {
    r.Detal = level;
    r.CBoxBonus = level == 3;
    EXPECT_TRUE(r.RunRep71()) << r.Error.toStdString();
    QJsonObject c{{"kind", 71}, {"level", level}, {"b", QJsonArray{1, 1, 2024}}, {"e", QJsonArray{16, 3, 2024}},
                  {"bonus", level == 3}, {"k", 8}};
    test::expectRows(test::gridRows(r.Grid71, 1, 1), test::gridRows(test::dashOracle("bands", c)["grid"].toArray()));
  }
  globals().FlagSQL = false;
  namedLists() = NamedLists{};
}

// ---- The pages ----

TEST(DashBoardVitr, BandEdgesAndNames) {
  EXPECT_EQ(TDashBoardVitr::BandOfSale(500), 7);
  EXPECT_EQ(TDashBoardVitr::BandOfSale(500.01), 6);
  EXPECT_EQ(TDashBoardVitr::BandOfSale(100000), 1);
  EXPECT_EQ(TDashBoardVitr::BandOfSale(100000.5), 0);
  EXPECT_EQ(TDashBoardVitr::BandOfSale(0), 7);
  EXPECT_EQ(TDashBoardVitr::BandOfNac(16), 0);
  EXPECT_EQ(TDashBoardVitr::BandOfNac(4), 6);
  EXPECT_EQ(TDashBoardVitr::BandOfNac(0.01), 7);
  EXPECT_EQ(TDashBoardVitr::BandOfNac(0), 8);
  EXPECT_EQ(TDashBoardVitr::BandOfNac(-3), 8);
  EXPECT_EQ(TDashBoardVitr::BandOfDays(0), 0);
  EXPECT_EQ(TDashBoardVitr::BandOfDays(7), 2);
  EXPECT_EQ(TDashBoardVitr::BandOfDays(180), 10);
  EXPECT_EQ(TDashBoardVitr::GetNameGr2(2), QStringLiteral("от 7 до 13"));
  EXPECT_EQ(TDashBoardVitr::GetNameGr3(7), QStringLiteral("меньше 0,5"));
  EXPECT_EQ(TDashBoardVitr::GetNameGr4(8), QStringLiteral("меньше 0"));
  EXPECT_EQ(TDashBoardVitr::GetNameGr4(9), QString());
}

QJsonObject bandCond(int kind, int level, bool bonus = false, int doct = -1) {
  return QJsonObject{{"kind", kind}, {"level", level}, {"b", QJsonArray{1, 1, 2024}}, {"e", QJsonArray{16, 3, 2024}},
                     {"doct", doct}, {"bonus", bonus}, {"k", 8},
                     {"load", QJsonObject{{"datb", QJsonArray{10, 3, 2024}}, {"date", QJsonArray{20, 3, 2024}}}}};
}

// Every level of the band pages against the fixture: 3 and 4 over the
// loaded showcase, 3.1, 4.1 and 7.1 over the store's invoices (with the
// bonus reduction and one document type).
TEST(DashBoardVitr, TheBandPagesAgainstTheFixture) {
  Env e;
  TDashBoardVitr r;
  ASSERT_TRUE(r.LoadVitr(0)) << r.Error.toStdString();
  r.DatBegin = QDate(2024, 1, 1);
  r.DatEnd = QDate(2024, 3, 16);
  for (int level = 0; level <= 3; ++level) {
    r.Detal = level;
    struct Page {
      int kind;
      bool (TDashBoardVitr::*run)();
      RepGrid TDashBoardVitr::*grid;
    };
    for (const Page& p : {Page{3, &TDashBoardVitr::RunRep3, &TDashBoardVitr::Grid3},
                          Page{4, &TDashBoardVitr::RunRep4, &TDashBoardVitr::Grid4},
                          Page{31, &TDashBoardVitr::RunRep31, &TDashBoardVitr::Grid31},
                          Page{41, &TDashBoardVitr::RunRep41, &TDashBoardVitr::Grid41},
                          Page{71, &TDashBoardVitr::RunRep71, &TDashBoardVitr::Grid71}}) {
      for (bool bonus : {false, true}) {
        if (bonus && p.kind < 31) continue;
        SCOPED_TRACE(testing::Message() << "page " << p.kind << " level " << level << " bonus " << bonus);
        r.CBoxBonus = bonus;
        ASSERT_TRUE((r.*p.run)()) << r.Error.toStdString();
        QJsonObject c = bandCond(p.kind, level, bonus);
        if (p.kind == 31) {
          // The month's sales in the showcase, as its query gives them.
          QJsonObject month;
          for (const QString& row : e.vitr->rows(QStringLiteral(
                   "SELECT CODE, SUM(SALE_SUM_R) FROM VITR_MAIN WHERE DAT >= '2024-02-16' AND DAT < '2024-03-16' GROUP BY CODE")))
            month[row.section('|', 0, 0)] = row.section('|', 1, 1).toDouble();
          c["month"] = month;
        }
        test::expectRows(test::gridRows(r.*p.grid, 1, 1), test::gridRows(test::dashOracle("bands", c)["grid"].toArray()));
      }
    }
  }
  // One document type: only invoice 3 (type 2) counts.
  r.Detal = 3;
  r.DocT = 2;
  r.CBoxBonus = false;
  ASSERT_TRUE(r.RunRep71());
  test::expectRows(test::gridRows(r.Grid71, 1, 1),
                   test::gridRows(test::dashOracle("bands", bandCond(71, 3, false, 2))["grid"].toArray()));
}

// Invoice 2 of client 1002: a bonus of 100 on 1000, the share 0.1; with
// the box on and the multiplier 8 its line loses 800 of sales and markup.
TEST(DashBoardVitr, TheBonusShareOfAnInvoice) {
  Env e;
  TDashBoardVitr r;
  r.DatBegin = QDate(2024, 2, 29);
  r.DatEnd = QDate(2024, 3, 1);
  r.Detal = 3;
  r.EdBonus = QStringLiteral("не число");  // acts as 8
  r.CBoxBonus = true;
  ASSERT_TRUE(r.RunRep71());
  QString juice;
  for (int row = 1; row < r.Grid71.rows; ++row)
    if (r.Grid71.cell(3, row) == QStringLiteral("Сок")) juice = test::gridRows(r.Grid71, row, 1)[0].join('|');
  EXPECT_EQ(juice, QStringLiteral("2 Напитки|Соки|Сок| 1|         0.6|         0.2|        -0.4|       -66.7|       100.0"));
}

// 500.99 roubles of last month's showcase sales are cut to 500: band 7.
TEST(DashBoardVitr, TheMonthSalesAreCutToWholeRoubles) {
  Env e;
  e.vitr->exec(QStringLiteral("INSERT INTO VITR_MAIN (CODE, DAT, SALE_SUM_R) VALUES (101, '2024-03-01', 500.99)"));
  e.vitr->exec(QStringLiteral("INSERT INTO VITR_MAIN (CODE, DAT, SALE_SUM_R) VALUES (102, '2024-03-01', 501)"));
  TDashBoardVitr r;
  r.DatBegin = QDate(2024, 2, 1);
  r.DatEnd = QDate(2024, 3, 2);
  r.Detal = 3;
  ASSERT_TRUE(r.RunRep31());
  QStringList bands;
  for (int row = 1; row < r.Grid31.rows - 1; ++row) bands << r.Grid31.cell(4, row) + QLatin1Char('=') + r.Grid31.cell(1, row);
  EXPECT_TRUE(bands.contains(QStringLiteral("Чай черный=меньше 0,5"))) << bands.join(',').toStdString();
  EXPECT_TRUE(bands.contains(QStringLiteral("Конфеты=от 0,5 до 1"))) << bands.join(',').toStdString();
}

// Hand-worked rows of the showcase for pages 1, 2 and 5.
TEST(DashBoardVitr, LostSalesStockDaysAndPriceChanges) {
  Env e;
  auto& v = *e.vitr;
  v.exec(QStringLiteral("INSERT INTO VITR_TOV (CODE, CODE_GR, CODE_CL, NAME, NAME_GR, NAME_CL) VALUES "
                        "(2001, 1, 2, 'Чай', 'Чай', '2 Напитки')"));
  v.exec(QStringLiteral("INSERT INTO VITR_TOV (CODE, CODE_GR, CODE_CL, NAME, NAME_GR, NAME_CL) VALUES "
                        "(2002, 2, 10, 'Конфеты', 'Сладости', '10 Сладкое')"));
  // Reference period (two months before 10.03): 2001 sells 4 a day for
  // 1000 roubles with 300 of markup; analysed 10.03-13.03: stock 4 (not
  // lost), 3 (lost), -1 (not lost), 0 (lost).
  for (const char* day : {"2024-01-15", "2024-02-15"})
    v.exec(QStringLiteral("INSERT INTO VITR_MAIN (CODE, DAT, OST_KOL, SALE_KOL, SALE_SUM_R, SALE_SUM_Z) VALUES (2001, '%1', 10, "
                          "4, 1000, 700)").arg(QLatin1String(day)));
  int i = 0;
  for (int ost : {4, 3, -1, 0})
    v.exec(QStringLiteral("INSERT INTO VITR_MAIN (CODE, DAT, OST_KOL) VALUES (2001, '2024-03-%1', %2)").arg(10 + i++).arg(ost));
  TDashBoardVitr r;
  r.DatBegin = QDate(2024, 3, 10);
  r.DatEnd = QDate(2024, 3, 14);
  r.Detal = 3;
  ASSERT_TRUE(r.RunRep1()) << r.Error.toStdString();
  test::expectRows(test::gridRows(r.Grid1, 1, 1),
                   {{"2 Напитки", "Чай", "Чай", "         0.6", "         2.0", "         0.3", "         1.0", "2"},
                    {"Итого Чай", "", "", "         0.6", "         2.0", "", "", ""},
                    {"Итого 2 Напитки", "", "", "         0.6", "         2.0", "", "", ""},
                    {"Итого", "", "", "         0.6", "         2.0", "", "", ""}});
  // Stock in days on 19.03 ("по" today goes back to yesterday): 2002
  // holds 1400 at a daily sale of 200: 7 days, "от 7 до 13".
  v.exec(QStringLiteral("INSERT INTO VITR_MAIN (CODE, DAT, OST_KOL, OST_SUM_Z, SALE_SUM_Z, PR_SUM_Z) VALUES "
                        "(2002, '2024-03-10', 0, 0, 200, 500)"));
  v.exec(QStringLiteral("INSERT INTO VITR_MAIN (CODE, DAT, OST_KOL, OST_SUM_Z) VALUES (2002, '2024-03-19', 7, 1400)"));
  r.DatEnd = QDate(2024, 3, 20);
  r.Detal = 0;
  ASSERT_TRUE(r.RunRep2());
  EXPECT_EQ(r.DatEnd, QDate(2024, 3, 19));
  test::expectRows(test::gridRows(r.Grid2, 1, 1),
                   {{"от 7 до 13", "           1", "           1"}, {"Итого", "           1", "           1"}});
  // Price changes before 19.03: 2001 received at 10 (oldest), 12 and 12
  // (newest, 5 pieces): (12 - 10) x 5 = 10 roubles.
  for (auto [day, kol, sum] : {std::tuple{"2024-03-01", 1, 10}, std::tuple{"2024-03-05", 2, 24}, std::tuple{"2024-03-07", 5, 60}})
    v.exec(QStringLiteral("UPDATE OR INSERT INTO VITR_MAIN (CODE, DAT, PR_KOL, PR_SUM_Z) VALUES (2001, '%1', %2, %3) MATCHING (CODE, DAT)")
               .arg(QLatin1String(day)).arg(kol).arg(sum));
  r.Detal = 2;
  ASSERT_TRUE(r.RunRep5());
  test::expectRows(test::gridRows(r.Grid5, 1, 1),
                   {{"2 Напитки", "Чай", "           0"}, {"Итого 2 Напитки", "", "           0"}, {"Итого", "", "           0"}});
  r.Detal = 3;
  ASSERT_TRUE(r.RunRep5());
  EXPECT_EQ(r.Grid5.cell(4, 1), QStringLiteral("         0.0"));
  EXPECT_EQ(r.Grid5.rows, 5);
}

// Client bonuses of 10.03-20.03: 1002's accrual paid the next day counts,
// its spending paid two days later counts as spent but not in the balance;
// 1003's accrual paid two days later counts nowhere; 1001 never shows.
TEST(DashBoardVitr, ClientBonuses) {
  Env e;
  TDashBoardVitr r;
  r.DatBegin = QDate(2024, 3, 10);
  r.DatEnd = QDate(2024, 3, 20);
  ASSERT_TRUE(r.RunRep6()) << r.Error.toStdString();
  const RepGrid g = r.Grid6();
  test::expectRows(test::gridRows(g, 1),
                   {{"1", "Бонусный [1002]", "        40.0", "        10.0", "       170.0"},
                    {"2", "Итого [0]", "        40.0", "        10.0", "       170.0"}});
}

// The window from its menu row: every page runs, each grid shows.
TEST(DashBoardVitr, TheWindowFromItsMenuRow) {
  Env e;
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuDashBoardVitr"));
  ASSERT_TRUE(row);
  QWidget owner;
  auto* w = qobject_cast<TFormDashBoardVitr*>(
      shell::windowRegistry().create({QString::fromLatin1(row->cls), row->subsystem, QString(), &owner, {false, false}}));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->PControl->count(), 10);
  EXPECT_EQ(w->ComBoxDocT->itemText(0), QStringLiteral("(все)"));
  EXPECT_EQ(w->DTPBonus->date(), QDate(2024, 2, 1));
  w->PControl->setCurrentWidget(w->TSOptions);
  w->ButLoadVitr->click();
  EXPECT_FALSE(e.vitr->rows(QStringLiteral("SELECT COUNT(*) FROM VITR_MAIN")).value(0) == QStringLiteral("0"));
  w->DTPDatBegin->setDate(QDate(2024, 1, 1));
  w->DTPDatEnd->setDate(QDate(2024, 3, 16));
  for (int p = 0; p < 9; ++p) {
    w->PControl->setCurrentIndex(p);
    w->ButRef->click();
  }
  EXPECT_GT(w->SGridRep3->rowCount(), 2);
  EXPECT_GT(w->SGridRep71->rowCount(), 2);
  EXPECT_EQ(w->SGridRep71->item(0, 1)->text(), QStringLiteral("Кластер"));
  // The Excel export of a page, read by openpyxl.
  w->PControl->setCurrentWidget(w->TSRep71);
  w->MenuExpotExcelClick();
  ASSERT_FALSE(w->LastExport.isEmpty());
  const QByteArray cells = test::runTool(QStringLiteral("/usr/bin/python3"),
                                         QStringList{QStringLiteral("-c"), QStringLiteral(
                                             "import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                             "print(ws.cell(1,2).value, ws.cell(ws.max_row,2).value)"),
                                                     w->LastExport});
  EXPECT_EQ(QString::fromUtf8(cells).trimmed(), QStringLiteral("Кластер Итого"));
  w->close();
}

}  // namespace dashvitr_test
}  // namespace lmw
