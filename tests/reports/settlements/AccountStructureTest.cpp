// "Структура расчетов с клиентом по учетным счетам" against the oracle of
// the settlement fixture, in the store's files and in the database, with
// the branch filter of the accounts' notes; its print and grid; the window
// from its menu row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QTableWidget>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "reports/settlements/cards/RepSM.h"
#include "reports/settlements/SettleFixture.h"
#include "reports/settlements/cards/ui/FormRepSM.h"
#include "reports/settlements/cards/ui/FormRepVedKl.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace {

using reports::TRepSM;

double smR2(double v) { return std::round(v * 100) / 100; }

// The print file's lines (Windows-1251, CR LF).
QStringList smPrintLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  QStringList lines = cp::fromCp1251(b.constData(), b.size()).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QJsonArray rowsOf(const TRepSM& s) {
  QJsonArray got;
  for (int32_t c = 0; c < TRepSM::kCodes; ++c) {
    const TRepSM::Entry& e = s.msum[size_t(c)];
    if ((e.Out || e.OutB || e.In || e.InB) && s.Shown(c))
      got.append(QJsonArray{c, smR2(e.Out), smR2(e.OutB), smR2(e.In), smR2(e.InB)});
  }
  return got;
}

// Every client (an operation between two accounts counts in both), a group,
// a client, a client without operations, and the branches.
void runAccountStructures() {
  struct Case {
    int32_t kl;
    const char* branch;
  };
  const Case cases[] = {{-1, ""}, {-1, "(все)"}, {101, ""}, {1001, ""}, {1004, ""}, {1005, ""}, {1003, ""},
                        {-1, "Центр"}, {-1, "Север"}, {101, "Север"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kl << " " << c.branch);
    test::settleMarch();
    reports::ParamRec().k = c.kl;
    TRepSM s;
    s.Branch = QString::fromUtf8(c.branch);
    s.Work();
    const QJsonObject cond{
        {"begin", test::march()}, {"end", test::april()}, {"kl", c.kl}, {"branch", QString::fromUtf8(c.branch)}};
    const QJsonArray want = test::settleOracle("sm", cond).array();
    EXPECT_EQ(test::compactJson(rowsOf(s)), test::compactJson(want));
    // The grid: the heading, one row per shown account, the total row.
    EXPECT_EQ(s.StGrid.rows, want.size() + 2);
    EXPECT_EQ(s.StGrid.cell(1, s.StGrid.rows - 1), QStringLiteral("Итого"));
  }
}

TEST(AccountStructure, FileModeAgreesWithTheFixture) {
  test::SettleFiles f;
  globals().ConfigCode = QStringLiteral("Varnet");
  runAccountStructures();
  globals().ConfigCode.clear();
}

class AccountStructureSql : public test::SettleSql {};

TEST_F(AccountStructureSql, TheDatabaseAgreesWithTheFixture) {
  globals().ConfigCode = QStringLiteral("Varnet");
  ASSERT_TRUE(reports::RepRunsSQL());
  runAccountStructures();
  globals().ConfigCode.clear();
}

TEST(AccountStructure, TheBranchesComeFromTheAccountsNotes) {
  test::SettleFiles f;
  EXPECT_EQ(TRepSM::BranchItems(), QStringList{QStringLiteral("(все)")});
  globals().ConfigCode = QStringLiteral("Varnet");
  // Account 100's note " Центр " is trimmed and not listed twice.
  EXPECT_EQ(TRepSM::BranchItems(),
            (QStringList{QStringLiteral("(все)"), QStringLiteral("Центр"), QStringLiteral("Север")}));
  globals().ConfigCode.clear();
}

TEST(AccountStructure, ThePrintHasItsAccountsAndTotals) {
  test::SettleFiles f;
  reports::ParamRec().k = -1;
  TRepSM s;
  s.Work();
  const QStringList lines = smPrintLines(globals().DirTemp + QStringLiteral("/repsm-FormRepSM.txt"));
  ASSERT_EQ(lines, s.MemoPrint);
  EXPECT_TRUE(lines.contains(QStringLiteral(" за период с 01.03.24 по  01.04.24.")));
  EXPECT_TRUE(lines.contains(QStringLiteral("  0") + QStringLiteral("Касса").leftJustified(15).rightJustified(19) +
                             QStringLiteral("         700.00           3.00         207.00           0.00")));
  // Account 1 moved only a second amount: it is shown.
  EXPECT_TRUE(lines.contains(QStringLiteral("  1") + QStringLiteral("Второй склад").leftJustified(15).rightJustified(19) +
                             QStringLiteral("           0.00           7.00           0.00           0.00")));
  EXPECT_TRUE(lines.contains(QStringLiteral(" Итого :").rightJustified(22) +
                             QStringLiteral("         700.00          10.00         407.00           3.00")));
  // No operations of the client: the heading and a total of zeros.
  reports::ParamRec().k = 1003;
  s.Work();
  EXPECT_TRUE(s.MemoPrint.contains(QStringLiteral(" Итого :").rightJustified(22) +
                                   QStringLiteral("           0.00           0.00           0.00           0.00")));
  EXPECT_EQ(s.StGrid.rows, 2);
}

TEST(AccountStructure, TheWindowOpensFromItsMenuRowAndRuns) {
  test::SettleFiles f;
  globals().ConfigCode = QStringLiteral("Varnet");
  reports::ParamRec().k = 101;
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuRepSM"));
  ASSERT_TRUE(row);
  reports::registerSettlementWindows(shell::windowRegistry());
  shell::WindowRequest req;
  req.className = QString::fromLatin1(row->cls);
  std::unique_ptr<QObject> o(shell::windowRegistry().create(req));
  auto* w = dynamic_cast<reports::TFormRepSM*>(o.get());
  ASSERT_TRUE(w);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  EXPECT_TRUE(w->GBoxF->isVisible());
  ASSERT_EQ(w->ComBoxF->count(), 3);
  w->ComBoxF->setCurrentIndex(1);  // "Центр"
  w->ButtonWorkClick();
  // Group 101 in the centre: account 0 only.
  ASSERT_EQ(w->StGrid->rowCount(), 3);
  EXPECT_EQ(w->StGrid->item(1, 0)->text(), QStringLiteral("0"));
  EXPECT_EQ(w->StGrid->item(1, 4)->text().trimmed(), QStringLiteral("207.00"));
  globals().ConfigCode.clear();
  w->close();
}

TEST(AccountStructure, WithoutTheBranchConfigurationTheFilterIsHidden) {
  test::SettleFiles f;
  reports::TFormRepSM w;
  w.show();
  EXPECT_FALSE(w.GBoxF->isVisible());
  EXPECT_EQ(w.ComBoxF->count(), 1);
}

}  // namespace
}  // namespace lmw
