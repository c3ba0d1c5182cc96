// The revaluation search in both storage modes: the acts found against the
// fixture's reading of the same store (case, transfers between accounts,
// unposted acts, a rise and a fall that cancel, acts of one date), the
// double click opening the transfer window at the act, and the store's
// lock given back.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "platform/fb/Query.h"
#include "reports/analytics/AnalyticsTestSupport.h"
#include "reports/analytics/misc/ChCen.h"
#include "reports/analytics/ui/AnalyticsWindows.h"
#include "reports/analytics/misc/ui/FormRepChCen.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace {

// A window not built here: records what it was asked.
class Recorded : public QObject, public shell::PendingPresets {};

const char* const kChCenStore = R"({
  "whole": true, "ks": 3,
  "clients": {"1001": [101, "Покупатель"]},
  "names": {"1": "Склад", "2": "Магазин", "101": "Покупатели"},
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 10, "m": 3, "g": 24, "lines": [
      {"nn": 1, "name": "Чай ЦЕЙЛОН", "kol": 2, "cen": 10, "czg": 15},
      {"nn": 2, "name": "Кофе", "kol": 1, "cen": 10, "czg": 15}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 2, "hp": 2, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 3, "name": "чай зелёный__  ", "kol": 1, "cen": 20, "czg": 10}]},
    {"n": 3, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 10, "m": 3, "g": 24, "lines": [
      {"nn": 1, "name": "Чай", "kol": 1, "cen": 10, "czg": 20},
      {"nn": 1, "name": "Чай", "kol": 1, "cen": 20, "czg": 10}]},
    {"n": 4, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 11, "m": 3, "g": 24, "lines": [
      {"nn": 1, "name": "Чай", "kol": 5, "cen": 10, "czg": 20}]},
    {"n": 5, "f1": 0, "f2": 1, "hi": 1, "hp": 1, "d": 12, "m": 3, "g": 24, "lines": [
      {"nn": 1, "name": "Чай", "kol": 3, "cen": 10, "czg": 20}]},
    {"n": 6, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 13, "m": 3, "g": 24, "lines": [
      {"nn": 1, "name": "ЧАЙ", "kol": 1, "cen": 10, "czg": 10.01}]},
    {"n": 7, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 10, "m": 3, "g": 24, "lines": [
      {"nn": 1, "name": "Чай", "kol": 1, "cen": 10, "czg": 13}]}
  ]
})";

// Finds "  чАй " in the window of the menu row and compares its rows with
// the fixture; the double click opens the act of the second row.
void searchAndOpen(const QString& desc) {
  shell::WindowRegistry reg;
  reports::registerAnalyticsWindows(reg);
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuRepChCen"));
  ASSERT_TRUE(row);
  shell::WindowRequest req;
  req.className = QString::fromLatin1(row->cls);
  std::unique_ptr<reports::TFormRepChCen> w(qobject_cast<reports::TFormRepChCen*>(reg.create(req)));
  ASSERT_TRUE(w);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->EdFind->setText(QStringLiteral("  чАй "));
  w->ButRun->click();
  EXPECT_EQ(flatStoreLockDepth(), 0);
  const QJsonArray ref =
      test::analyticsReference(QStringLiteral("chcen"), desc, QJsonObject{{"text", "  чАй "}}).array();
  ASSERT_EQ(ref.size(), 3);
  ASSERT_EQ(w->StGInfo->rowCount(), ref.size());
  for (int r = 0; r < ref.size(); ++r) {
    const QJsonArray e = ref[r].toArray();
    EXPECT_EQ(w->StGInfo->item(r, 0)->text(), QString::number(r + 1));
    EXPECT_EQ(w->StGInfo->item(r, 1)->text(), QString::number(e[0].toInt()));
    EXPECT_EQ(w->StGInfo->item(r, 2)->text(), e[1].toString());
    EXPECT_EQ(w->StGInfo->item(r, 3)->text(), e[2].toString());
  }
  EXPECT_EQ(w->StGInfo->item(0, 4)->text(), QStringLiteral("Магазин"));
  EXPECT_EQ(w->StGInfo->item(0, 3)->text(), QStringLiteral("-10.00"));

  shell::WindowRegistry& global = shell::windowRegistry();
  global.setPendingFactory([](const shell::WindowRequest& r) -> QObject* {
    auto* p = new Recorded;
    p->className = r.className;
    return p;
  });
  w->StGInfo->setCurrentCell(1, 0);
  w->StGInfoDblClick();
  std::unique_ptr<QObject> vn(global.current(QStringLiteral("TFormVNkl")));
  ASSERT_TRUE(vn);
  EXPECT_EQ(shell::pendingPresets(vn.get())->invoked, QStringList{QStringLiteral("Find(3,1)")});
  global.setPendingFactory(nullptr);

  // An empty text drops the rows and searches nothing.
  w->EdFind->setText(QStringLiteral("   "));
  w->ButRun->click();
  EXPECT_EQ(w->StGInfo->rowCount(), 0);
  w->StGInfoDblClick();  // nothing to open
}

TEST(ChCenFile, FindsTheActsAndOpensOne) {
  test::ReportEnv env;
  test::AnalyticsNames names(kChCenStore);
  globals().KSMax = 3;
  globals().FlagSQL = false;
  AssignFileNames();
  QTemporaryDir dir;
  const QString desc = test::writeAnalyticsStore(dir, kChCenStore);
  searchAndOpen(desc);
  // A transfer file that cannot be read ends the search with a message and
  // gives the store's lock back.
  QFile::remove(fileTable().vz_a.path);
  QDir().mkpath(fileTable().vz_a.path);
  shell::WindowRegistry reg;
  reports::registerAnalyticsWindows(reg);
  std::unique_ptr<reports::TFormRepChCen> w(
      qobject_cast<reports::TFormRepChCen*>(reg.create({QStringLiteral("TFormRepChCen"), 26, QString(), nullptr, {}})));
  ASSERT_TRUE(w);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  env.boxes.rec.clear();
  w->EdFind->setText(QStringLiteral("чай"));
  w->ButRun->click();
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_EQ(env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(w->StGInfo->rowCount(), 0);
}

class ChCenSql : public test::AnalyticsSql {
 protected:
  void SetUp() override { load(kChCenStore); }
};

TEST_F(ChCenSql, FindsTheActsAndOpensOne) {
  test::AnalyticsNames names(kChCenStore);
  globals().FlagSQL = true;
  searchAndOpen(desc);
  globals().FlagSQL = false;
}

// The acts are read in two statements however many transfers there are,
// and each act is summed whole: a line of the first act stored after every
// other transfer's lines still counts in that act, and the acts of one date
// stay in the order they were made. By hand: act 2 of 05.03 is 1 x (10 - 20),
// act 1 of 10.03 is 2 x (15 - 10) + 1 x (12 - 10), act 7 of 10.03 is
// 1 x (13 - 10), the act 20 added of 10.03 is 4 x (11 - 10).
TEST_F(ChCenSql, ReadsEveryActInTwoStatementsAndSumsEachWhole) {
  test::AnalyticsNames names(kChCenStore);
  globals().FlagSQL = true;
  long long statements = 0;
  auto search = [&] {
    reports::TRepChCen r;
    const long long before = fb::Query::statementsRun();
    r.FindRePr(QStringLiteral("чай"));
    statements = fb::Query::statementsRun() - before;
    QStringList rows;
    for (const auto& a : r.Rows) rows << QStringLiteral("%1 %2").arg(a.Rec.n()).arg(a.Sum, 0, 'f', 2);
    return rows.join(QStringLiteral(", ")).toStdString();
  };
  EXPECT_EQ(search(), "2 -10.00, 1 10.00, 7 3.00");
  EXPECT_EQ(statements, 2) << "the transfers and all their lines";

  const QString first = scalar(QStringLiteral("SELECT VZ_ID FROM VZ WHERE VZ_N = 1"));
  auto transfer = [&](int id, int hi, int hp, const char* date, const char* name, double kol, double czg) {
    exec(QStringLiteral("INSERT INTO VZ (VZ_ID, VZ_N, VZ_DAT, VZ_F1, VZ_F2, VZ_HI, VZ_HP) "
                        "VALUES (%1, %1, '%2', 1, 1, %3, %4)")
             .arg(id)
             .arg(QLatin1String(date))
             .arg(hi)
             .arg(hp));
    exec(QStringLiteral("INSERT INTO VT (ID, NN, NAME, KOL, CEN, CZG) VALUES (%1, 1, '%2', %3, 10, %4)")
             .arg(id)
             .arg(QString::fromUtf8(name))
             .arg(kol)
             .arg(czg));
  };
  for (int id = 10; id < 17; ++id) transfer(id, 1, id % 2 ? 1 : 2, "2024-03-20", "Кофе", 1, 20);
  transfer(20, 2, 2, "2024-03-10", "Чай", 4, 11);
  exec(QStringLiteral("INSERT INTO VT (ID, NN, NAME, KOL, CEN, CZG) VALUES (%1, 1, 'Чай', 1, 10, 12)").arg(first));
  EXPECT_EQ(search(), "2 -10.00, 1 12.00, 7 3.00, 20 4.00");
  EXPECT_EQ(statements, 2) << "the transfers and all their lines";
  globals().FlagSQL = false;
}

}  // namespace
}  // namespace lmw
