// The sales statistics update on the embedded engine: the window from its
// menu row and the unattended job "STATSALE" (its exit code, also when the
// rebuild fails and the old rows stay); the refusal of the data folder.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "platform/sys/Clock.h"
#include "reports/analytics/AnalyticsTestSupport.h"
#include "reports/analytics/misc/RefStatSale.h"
#include "reports/analytics/ui/AnalyticsWindows.h"
#include "reports/analytics/misc/ui/FormRefStatSale.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

// February 2026 before the 10th of March: goods 1 with markup 85 and goods
// 2 with 15 (classes B and C); goods 3 sold today and goods 4 unposted get
// nothing; buyer 1001 bought goods 1 twice (4 and 2).
const char* const kStatStore = R"({
  "whole": true, "ks": 3,
  "clients": {"1001": [101, "Покупатель"], "1002": [101, "Другой"]},
  "names": {"1": "Склад", "101": "Покупатели"},
  "invoices": [
    {"n": 1, "h": 1, "d": 15, "m": 2, "g": 26, "kod": 1001, "lines": [
      {"nn": 1, "name": "А", "kol": 4, "cz": 10, "czg": 25}]},
    {"n": 2, "h": 1, "d": 16, "m": 2, "g": 26, "kod": 1001, "lines": [
      {"nn": 1, "name": "А", "kol": 2, "cz": 10, "czg": 22.5}]},
    {"n": 3, "h": 1, "d": 17, "m": 2, "g": 26, "kod": 1002, "lines": [
      {"nn": 2, "name": "Б", "kol": 1, "cz": 10, "czg": 25}]},
    {"n": 4, "h": 1, "d": 10, "m": 3, "g": 26, "kod": 1002, "lines": [
      {"nn": 3, "name": "В", "kol": 1, "cz": 10, "czg": 500}]},
    {"n": 5, "f1": 0, "h": 1, "d": 18, "m": 2, "g": 26, "kod": 1002, "lines": [
      {"nn": 4, "name": "Г", "kol": 1, "cz": 10, "czg": 500}]}
  ]
})";

class RefStatSaleSql : public test::AnalyticsSql {
 protected:
  std::unique_ptr<sys::ScopedManualTime> time;
  std::unique_ptr<test::AnalyticsNames> names;
  void SetUp() override {
    load(kStatStore);
    // After the report environment, which sets a clock of its own.
    time = std::make_unique<sys::ScopedManualTime>(QDateTime(QDate(2026, 3, 10), QTime(15, 0)));
    names = std::make_unique<test::AnalyticsNames>(kStatStore);
    globals().FlagSQL = true;
  }
  void TearDown() override {
    globals().FlagSQL = false;
    names.reset();
    time.reset();
    AnalyticsSql::TearDown();
  }
  // "NN/CODE_KL/AVG_KOL/CODE_ABC" rows in order.
  QString rows() {
    return scalar(QStringLiteral("SELECT CAST(LIST(r, ' ') AS VARCHAR(2000)) FROM (SELECT NN || '/' || CODE_KL || '/' || "
                                 "CAST(AVG_KOL AS NUMERIC(9,2)) || '/' || CODE_ABC AS r FROM STAT_SALE "
                                 "ORDER BY NN, CODE_KL)"));
  }
};

TEST_F(RefStatSaleSql, TheWindowRebuildsTheClassesAndAverages) {
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuRefStatSale"));
  ASSERT_TRUE(row);
  shell::WindowRegistry reg;
  reports::registerAnalyticsWindows(reg);
  shell::WindowRequest req;
  req.className = QString::fromLatin1(row->cls);
  std::unique_ptr<reports::TFormRefStatSale> w(qobject_cast<reports::TFormRefStatSale*>(reg.create(req)));
  ASSERT_TRUE(w);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w->LabInfo->text(), QStringLiteral("***"));
  exec(QStringLiteral("INSERT INTO STAT_SALE (NN, CODE_KL, AVG_KOL, CODE_ABC) VALUES (77, 0, 0, 1)"));
  w->ButRun->click();
  EXPECT_EQ(w->LabInfo->text(), QStringLiteral("Процесс завершен"));
  EXPECT_TRUE(w->ButRun->isEnabled());
  EXPECT_EQ(w->property("JobExitCode").toInt(), 0);
  // Goods 1: markup 60 + 25 = 85 of 100 (B); goods 2: 15 (C); the
  // averages of each buyer's lines.
  EXPECT_EQ(rows(), QStringLiteral("1/0/0.00/2 1/1001/3.00/0 2/0/0.00/3 2/1002/1.00/0"));
}

TEST_F(RefStatSaleSql, TheJobExitsWithTheRebuildsResult) {
  if (!shell::windowRegistry().has(QStringLiteral("TFormRefStatSale")))
    reports::registerAnalyticsWindows(shell::windowRegistry());
  QWidget owner;
  // Only goods 1 left in the month: a single item is class C.
  exec(QStringLiteral("DELETE FROM NT WHERE NN = 2"));
  auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("STATSALE")}), &owner);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->exitCode, 0);
  EXPECT_EQ(rows(), QStringLiteral("1/0/0.00/3 1/1001/3.00/0"));
  // A rebuild that cannot write its rows fails the job and keeps the table.
  DataMod().DisConnectDB();
  exec(QStringLiteral("ALTER TABLE STAT_SALE ADD CONSTRAINT STAT_SALE_NO_C CHECK (CODE_ABC < 3)"));
  out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("STATSALE")}), &owner);
  ASSERT_TRUE(out);
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(out->log.join('\n').contains(QStringLiteral("STATSALE: ошибка"))) << out->log.join('\n').toStdString();
  DataMod().DisConnectDB();
  EXPECT_EQ(rows(), QStringLiteral("1/0/0.00/3 1/1001/3.00/0"));
}

}  // namespace
}  // namespace lmw
