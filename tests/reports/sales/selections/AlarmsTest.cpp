// The regular buyers due for a purchase and the suppliers' price rises over
// tests/reports/fixture/alarm.json: the interval's day, cards without a
// number, a buyer who never bought, a purchase after the report date, a
// client code beyond the table; rises at 10, 12, 11 and 10, 10, 12, a rise
// before the period, a zero price, two suppliers apart; the golden text and
// the windows from their menu rows.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/selections/Alarms.h"
#include "reports/sales/selections/Portrets.h"
#include "reports/sales/selections/RepSaleNac.h"
#include "reports/sales/statistics/StatBonus.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/selections/ui/FormRepAlarm.h"
#include "shell/ParamRec.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace alarmtest {

using namespace reports;

struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("alarm.json");
    d = std::make_unique<test::KlientDirectory>();
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
    p.k = 101;
    p.k_set.clear();
    SetRepAccount(p, -1, {});
  }
};

std::vector<int32_t> due(const TRepAlarmKl& r) {
  std::vector<int32_t> out;
  for (const auto& e : r.Table)
    if (TestKlCondList(e.code, ParamRec().k, ParamRec().k_set) && r.Due(e)) out.push_back(e.code);
  return out;
}

TEST(Alarms, RegularBuyersDueOnTheirDay) {
  Store st;
  struct Case {
    int day;
    int32_t group;
    std::vector<int32_t> due;
  };
  // 1001 bought on the 1st every 7 days; 1002 "abc" and 1003 empty never
  // show; 1004 never bought; 1006 buys again on the 20th; 1005 is of
  // another group.
  const Case cases[] = {{7, 101, {1004}}, {8, 101, {1001, 1004}}, {8, 105, {1005}}, {8, -1, {1001, 1004, 1005}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "day " << c.day << " group " << c.group);
    ParamRec().de = uint16_t(c.day), ParamRec().me = 3;
    ParamRec().k = c.group;
    TRepAlarmKl r;
    r.Work();  // the invoice of client 5000 is skipped, not written past the table
    EXPECT_EQ(due(r), c.due);
    const QByteArray text = test::readFile(globals().DirTemp + QStringLiteral("/alarmkl-FormRepAlarmKl.txt"));
    EXPECT_EQ(text.contains(cp::toCp1251(QStringLiteral("АЛЕКСЕЕВ"))), std::count(c.due.begin(), c.due.end(), 1001) > 0);
  }
  TRepAlarmKl r;
  ParamRec().k = 101;
  r.Work();
  for (const auto& e : r.Table)
    if (e.code == 1004) { EXPECT_EQ(DateToShortStr(e.last), QStringLiteral("01.01.00")); }
}

TEST(Alarms, SupplierPriceRises) {
  Store st;
  ParamRec().k = -1;
  TRepAlarmPst r;
  r.Work();
  struct Want {
    int32_t pst;
    const char* name;
    double oldCen, newCen;
  };
  const Want want[] = {{2001, "Бумага", 10, 12}, {2001, "Тетрадь", 10, 12}, {2001, "Клей", 8, 9}, {2002, "Бумага", 20, 25}};
  ASSERT_EQ(r.Rises.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(r.Rises[i].pst, want[i].pst) << i;
    EXPECT_EQ(r.Rises[i].name, QString::fromUtf8(want[i].name)) << i;
    EXPECT_EQ(r.Rises[i].oldCen, want[i].oldCen) << i;
    EXPECT_EQ(r.Rises[i].newCen, want[i].newCen) << i;
  }
  EXPECT_EQ(r.StGrid.rows, 5);
  EXPECT_EQ(r.StGrid.cell(3, 1).trimmed(), QStringLiteral("2.00"));
  test::salesGolden(r.PrintFN, QStringLiteral("alarmpst-all"));
  {
    // The text read back against the reference's rises: before each
    // supplier's first an empty line and the rule of 58 "-"; per rise the
    // name in 50, the old and new prices and the change in 12, both dates in
    // 10, three blanks and the supplier's name.
    const QJsonArray want = QJsonDocument::fromJson(test::runFixture({test::reportFixture("sales.py"),
                                                                      test::reportFixture("alarm.json"),
                                                                      QStringLiteral(R"({"report": "alarm_pst", "begin": [1, 3, 24], "end": [1, 4, 24]})")}))
                                .array();
    const QJsonObject cards =
        QJsonDocument::fromJson(test::readFile(test::reportFixture("alarm.json"))).object()["client_cards"].toObject();
    const QStringList t =
        cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN)).split(QStringLiteral("\r\n"));
    const QString rule = QStringList(58, QStringLiteral("-")).join(QLatin1Char(' '));
    const qsizetype head = t.indexOf(QRegularExpression(QStringLiteral(" +Наименование .*")));
    ASSERT_GT(head, 0);
    QStringList expected;
    int last = -1;
    for (const QJsonValue& v : want) {
      const QJsonArray w = v.toArray();
      if (w[0].toInt() != last) expected << QString() << rule;
      last = w[0].toInt();
      const double o = w[2].toDouble(), n = w[3].toDouble();
      expected << w[1].toString().leftJustified(50, QLatin1Char(' '), true) + QString::number(o, 'f', 2).rightJustified(12) +
                      QString::number(n, 'f', 2).rightJustified(12) + QString::number(n - o, 'f', 2).rightJustified(12) +
                      w[4].toString().rightJustified(10) + w[5].toString().rightJustified(10) + QStringLiteral("   ") +
                      cards[QString::number(w[0].toInt())].toObject()["name"].toString();
    }
    ASSERT_EQ(want.size(), 4);
    EXPECT_EQ(t.mid(head + 1, expected.size()).join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(t.mid(head + 1 + expected.size(), 3), QStringList(3, QString()));
  }
  // One supplier only.
  ParamRec().k = 2002;
  r.Work();
  ASSERT_EQ(r.Rises.size(), 1u);
  EXPECT_EQ(r.Rises[0].newCen, 25);
}

TEST(Alarms, WindowsFromTheirMenuRows) {
  Store st;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  QObject mainWin;
  QObject* last = nullptr;
  shell::MenuHooks h;
  h.right = [](int) { return true; };
  h.show = [&](QObject* w, bool) { last = w; };
  shell::TMainMenu menu(&mainWin, reg, std::move(h));
  for (const char* row : {"MenuRepAlarmKl", "MenuRepAlarmPst"}) {
    SCOPED_TRACE(row);
    ASSERT_NE(shell::FindMenuRow(QString::fromLatin1(row)), nullptr);
    ParamRec().k = -1;
    last = nullptr;
    menu.Click(QString::fromLatin1(row));
    ASSERT_NE(last, nullptr);
    std::unique_ptr<QObject> own(last);
    auto* w = qobject_cast<TFormRepStandart*>(last);
    ASSERT_NE(w, nullptr);
    w->show();
    const bool buyers = qobject_cast<TFormRepAlarmKl*>(w) != nullptr;
    // The buyers' window starts on the first client group.
    if (buyers) { EXPECT_EQ(ParamRec().k, 101); }
    w->ButtonWork->click();
    EXPECT_TRUE(QFile::exists(w->PrintPath()));
    EXPECT_FALSE(w->MemoPrint->toPlainText().isEmpty());
    if (!buyers) { EXPECT_EQ(w->StGrid->columnCount(), 7); }
    test::windowShot(w, QString::fromLatin1(row));
    w->close();
  }
}

}  // namespace alarmtest
}  // namespace lmw

namespace lmw {
namespace alarmtest {

// The reports of the data folder refuse SQL mode with message 300.
class DataFolderReportsSql : public test::StockSql {};

TEST_F(DataFolderReportsSql, RefuseWithMessage300) {
  ASSERT_TRUE(globals().FlagSQL);
  const std::vector<std::pair<const char*, std::function<void()>>> runs = {
      {"port_kl", [] { TRepPortretKl r; r.Work(); EXPECT_TRUE(r.StGRep.empty()); }},
      {"port_tv", [] { TRepPortretTov r; r.Model = 7001; r.Work(); EXPECT_TRUE(r.StGRep.empty()); }},
      {"alarmkl", [] { TRepAlarmKl r; r.Work(); EXPECT_TRUE(r.Table.empty()); }},
      {"alarmpst", [] { TRepAlarmPst r; r.Work(); EXPECT_TRUE(r.Rises.empty()); }},
      {"bonus by seller", [] { TStatBonusRun r; r.WorkByOper(); EXPECT_TRUE(r.StGRep1.empty()); }},
      {"bonus by goods", [] { TStatBonusRun r; r.WorkByTov(); EXPECT_TRUE(r.StGRep2.empty()); }},
      {"sales and markup", [] { TRepSaleNacRun r; r.Work(); EXPECT_TRUE(r.StGrid.rows == 0); }},
  };
  for (const auto& [what, run] : runs) {
    SCOPED_TRACE(what);
    env->boxes.rec.clear();
    run();
    ASSERT_EQ(env->boxes.rec.journal.size(), 1);
    EXPECT_FALSE(env->boxes.rec.journal[0].text.isEmpty());
  }
}

}  // namespace alarmtest
}  // namespace lmw
