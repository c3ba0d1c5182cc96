// The movement statistics over a store worked out by hand: the opening
// stock lowered by an invoice of 28.02, three days 01.03 to 03.03 with the
// end day outside, a transfer into the account, a work act, the stock
// multiplier 0.5, all accounts and a chosen client.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "reports/ReportsFixture.h"
#include "reports/turnover/TurnoverText.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/turnover/StatMT.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "reports/turnover/ui/FormRepStatMT.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"

namespace lmw {
namespace {

using namespace reports;

// Receipt 0 and invoice 4, whose f2 is 0, must not count; their quantities of 40 and 50 would show
// at once. Invoice 3 falls on the end day 04.03.24. The work act makes a different model, 7004,
// yet its 2 pieces count as received, because the report adds up quantities over all goods.
const char* const kStatMTStore = R"({
  "whole": true, "ks": 5,
  "opening": [{"model": 7001, "name": "Бумага", "kol": {"1": 10, "2": 20}}],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 2, "k_p": 1002, "d": 2, "m": 3, "g": 24, "lines": [{"nn": 7001, "kol": 4}]},
    {"n": 0, "f1": 1, "f2": 1, "h": 2, "k_p": 1002, "d": 2, "m": 3, "g": 24, "lines": [{"nn": 7001, "kol": 40}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 2, "kod": 1001, "d": 28, "m": 2, "g": 24, "lines": [{"nn": 7001, "kol": 5}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 2, "kod": 1001, "d": 1, "m": 3, "g": 24, "lines": [{"nn": 7001, "kol": 2}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 2, "kod": 1001, "d": 4, "m": 3, "g": 24, "lines": [{"nn": 7001, "kol": 100}]},
    {"n": 4, "f1": 1, "f2": 0, "h": 2, "kod": 1001, "d": 1, "m": 3, "g": 24, "lines": [{"nn": 7001, "kol": 50}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 3, "m": 3, "g": 24, "lines": [{"nn": 7001, "kol": 3}]}
  ],
  "works": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 2, "hp": 2, "d": 2, "m": 3, "g": 24,
     "product": {"nn": 7004, "kol": 2}, "lines": [{"nn": 7001, "kol": 1}]}
  ]
})";

// Sets the global state for a run over 01.03.24 to 04.03.24. A client of -1 means no choice of
// client, and the heading then prints it as /-1/.
struct StatMTEnv {
  test::ReportEnv env;
  QTemporaryDir dir;
  StatMTEnv(int account, int client = -1) {
    globals().KSMax = 5;
    AssignFileNames();
    test::writeStockStore(dir, "statmt.json", kStatMTStore);
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 4, p.me = 3, p.ge = 24;
    SetRepAccount(p, account, {});
    p.k = client;
  }
};

QStringList statMTText(const QString& name) { return test::reportLines(name); }

TEST(StatMT, DaysOfOneAccountWithMultiplier) {
  StatMTEnv e(2);
  TRepStatMTRun v;
  // The multiplier is given with a comma here, and ReadMult must take it as 0.5.
  v.M = TRepStatMTRun::ReadMult(QStringLiteral("0,5"));
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("StatMT-FormRepStatMT.txt"));
  const QStringList m = statMTText(v.PrintFN);
  const QString f = QLatin1Char('+') + QString(56, QLatin1Char('-')) + QLatin1Char('+');
  // The stock starts at 20 - 5 = 15. Day 1 sells 2, leaving 13; day 2 receives 4 + 2 made and uses
  // 1, leaving 18; day 3 gets 3 by transfer, leaving 21. The last row carries the end date but
  // sums the three days: 9 in, 3 out. Its final cell is the sum of the column, 6.50 + 9.00 + 10.50
  // = 26.00, not 21 x 0.5.
  const QStringList want = {
      QString(),
      QStringLiteral(" Статистика перемещений товаров "),
      QStringLiteral(" по учетному счету  /2/ по клиенту  /-1/ с 01.03.24 по 04.03.24."),
      QString(),
      f,
      QStringLiteral("|  Дата  |  Приход   |  Расход   |  Остаток  |      0.50 |"),
      f,
      QStringLiteral("|01.03.24|                       |        15 |"),
      f,
      QStringLiteral("|01.03.24|        -  |         2 |        13 |      6.50 |"),
      QStringLiteral("|02.03.24|         6 |         1 |        18 |      9.00 |"),
      QStringLiteral("|03.03.24|         3 |        -  |        21 |     10.50 |"),
      f,
      QStringLiteral("|04.03.24|         9 |         3 |        21 |     26.00 |"),
      f,
      QString(),
      QString()};
  ASSERT_EQ(m.size(), want.size() + 1);
  EXPECT_EQ(m.mid(1).join('\n').toStdString(), want.join('\n').toStdString());
}

TEST(StatMT, AllAccountsAndAChosenClient) {
  {
    StatMTEnv e(-1);
    TRepStatMTRun v;
    v.Work();
    const QStringList m = statMTText(v.PrintFN);
    ASSERT_EQ(m.size(), 18);
    // Without a multiplier its column is dropped: the 58 characters of the full row less 12 leave
    // 46.
    EXPECT_EQ(m[6].size(), 46);
    // 10 + 20 on the two accounts, less the 5 sold on 28.02, gives 25.
    EXPECT_EQ(m[8], QStringLiteral("|01.03.24|                       |        25 |"));
    // The transfer moves nothing in the whole store; the act counts.
    EXPECT_EQ(m[12], QStringLiteral("|03.03.24|        -  |        -  |        28 |"));
  }
  {
    StatMTEnv e(2, 1001);
    TRepStatMTRun v;
    // A multiplier of 0 also drops the column, as the rows below show.
    v.M = TRepStatMTRun::ReadMult(QStringLiteral("0"));
    v.Work();
    const QStringList m = statMTText(v.PrintFN);
    ASSERT_EQ(m.size(), 18);
    // Only the client's invoices: no receipt of the supplier, no act, no transfer.
    EXPECT_EQ(m[10], QStringLiteral("|01.03.24|        -  |         2 |        13 |"));
    // The total repeats the first day, since the client's one other invoice in March falls on the
    // end day.
    EXPECT_EQ(m[14], QStringLiteral("|04.03.24|        -  |         2 |        13 |"));
  }
}

// The typed text has to pass through the field's key handling, so the test sends key clicks;
// setText serves only to clear the field first.
TEST(StatMT, WindowTurnsACommaIntoThePoint) {
  StatMTEnv e(2);
  shell::WindowRegistry reg;
  registerTurnoverWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepStatMT"), 19, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormRepStatMT*>(o.get());
  ASSERT_NE(w, nullptr);
  w->EdMult->setFocus();
  w->EdMult->setText(QString());
  QTest::keyClicks(w->EdMult, QStringLiteral("0,5"));
  EXPECT_EQ(w->EdMult->text(), QStringLiteral("0.5"));
  w->PCReport->setCurrentWidget(w->SheetOptions);
  // Turning to the print page runs the report with the multiplier from the field.
  w->PCReportChanging(w->PCReport->indexOf(w->SheetPrint));
  const QStringList m = statMTText(QStringLiteral("StatMT-FormRepStatMT.txt"));
  ASSERT_GE(m.size(), 7);
  // The heading proves that the typed value reached the run: without a multiplier this cell would
  // not be there.
  EXPECT_EQ(m[6], QStringLiteral("|  Дата  |  Приход   |  Расход   |  Остаток  |      0.50 |"));
}

}  // namespace
}  // namespace lmw
