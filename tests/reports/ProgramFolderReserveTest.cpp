// "Отчет по витрине" on a data folder the program made itself, the
// showcase filled as a user fills it: sales saved unposted in the invoice
// editor and reserved with its button, one of yesterday, the others of
// today, one of them taking a tea back off the showcase. The store keeps
// these marks in its files alone, so the report runs on the folder; the
// figures are worked by hand from the folder's documents.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

#include "common/CodeSets.h"
#include "docs/invoices/Nakl.h"
#include "reports/ProgramFolder.h"
#include "reports/framework/RepConditions.h"
#include "reports/turnover/ObVedomDC.h"

namespace lmw::test {
namespace {

using ProgramFolderReserve = ProgramFolder;

// A sale of the main warehouse to the one-time buyer saved unposted with
// the quantities per goods code, then reserved with the editor's button.
void reservedSaleOfFolder(const std::map<double, QString>& kol) {
  ProgramFolderReserve::saveUnposted(kol, 1001, [](TNakl& nk) {
    nk.RezervClick();
    EXPECT_TRUE(nk.zn.f3());
  });
}

// The report's rows by name: total stock, passed, taken off, on the
// showcase, as the printed text has them after the section and the name.
std::map<std::string, std::string> showcaseRowsOfFolder(const QStringList& m) {
  std::map<std::string, std::string> out;
  for (const QString& l : m) {
    if (l.size() != 4 + 30 + 40 || !l.startsWith(QStringLiteral("  1 "))) continue;
    QString name = l.mid(4, 30);
    while (name.endsWith(QLatin1Char('_'))) name.chop(1);
    out[name.toStdString()] = l.mid(34).toStdString();
  }
  return out;
}

std::string showcaseCellsOfFolder(int total, int passed, int taken, int shown) {
  return QString::asprintf("%10d%10d%10d%10d", total, passed, taken, shown).toStdString();
}

TEST_F(ProgramFolderReserve, TheShowcaseReportCountsTheFirstCard) {
  // Yesterday 2 teas put on the showcase; today 3 coffees, and one tea
  // taken back off it.
  day(14);
  ASSERT_NO_FATAL_FAILURE(reservedSaleOfFolder({{1001, QStringLiteral("2")}}));
  day(15);
  ASSERT_NO_FATAL_FAILURE(reservedSaleOfFolder({{1002, QStringLiteral("3")}}));
  ASSERT_NO_FATAL_FAILURE(reservedSaleOfFolder({{1001, QStringLiteral("-1")}}));
  struct Case {
    int from, account;
    bool inStockOnly, onShowcaseOnly;
    std::map<std::string, std::string> rows;
  };
  // By hand: the main warehouse keeps 20 - 5 - 3 sold - 4 moved = 8 teas
  // and 20 - 2 = 18 coffees (a reservation sells nothing); the shop the 4
  // teas moved, none of them on the showcase.
  const std::string tea = "Чай", coffee = "Кофе";
  const std::vector<Case> cases = {
      // Today alone: yesterday's 2 teas stand on the showcase from before.
      {15, 0, false, false, {{tea, showcaseCellsOfFolder(8, 0, 1, 1)}, {coffee, showcaseCellsOfFolder(18, 3, 0, 3)}}},
      // The month: yesterday's 2 are passed within the period.
      {1, 0, false, false, {{tea, showcaseCellsOfFolder(8, 2, 1, 1)}, {coffee, showcaseCellsOfFolder(18, 3, 0, 3)}}},
      // Both filters at once keep what none keeps.
      {1, 0, true, true, {{tea, showcaseCellsOfFolder(8, 2, 1, 1)}, {coffee, showcaseCellsOfFolder(18, 3, 0, 3)}}},
      // Every goods item in stock stands on the main warehouse's showcase.
      {1, 0, true, false, {}},
      {1, 0, false, true, {}},
      // The shop's teas are in stock and on no showcase.
      {1, 1, false, false, {{tea, showcaseCellsOfFolder(4, 0, 0, 0)}}},
      {1, 1, true, false, {{tea, showcaseCellsOfFolder(4, 0, 0, 0)}}},
      {1, 1, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << ".03, account " << c.account << ", filters "
                                    << c.inStockOnly << c.onShowcaseOnly);
    TParamRec& p = march();
    p.db = uint16_t(c.from);
    reports::SetRepAccount(p, c.account, Set100{});
    reports::TRepMovRez v;
    v.CBoxNulSkl = c.inStockOnly;
    v.CBoxNulRez = c.onShowcaseOnly;
    v.Work();
    EXPECT_EQ(showcaseRowsOfFolder(v.MemoPrint), c.rows) << v.MemoPrint.join('\n').toStdString();
  }
}

}  // namespace
}  // namespace lmw::test
