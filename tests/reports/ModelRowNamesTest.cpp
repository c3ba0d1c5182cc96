// A report class whose rows are the model's, where another report declares
// a class of the same name in the reports' namespace: the headers of those
// others come first here, so a row named bare would be taken as theirs.
#include <gtest/gtest.h>

#include <type_traits>

#include "reports/sales/structures/RepOstSt.h"
#include "reports/stock/moves/RepMoveCards.h"
// The headers that hold the model's rows, after their namesakes.
#include "reports/stock/OstGr.h"
#include "reports/turnover/RepTDis.h"

using namespace lmw;

namespace {

static_assert(std::is_same_v<decltype(reports::TRepOstGr::StGRep)::value_type, lmw::TRepOstSt>,
              "the stock by groups holds the model's row, not the sales structure's");
static_assert(std::is_same_v<reports::TRepTDisRun::TRepDistrib, lmw::TRepDistrib>,
              "the distribution holds the model's row, not the stock moves' card");

TEST(ModelRowNames, TheReportsTakeTheModelsRowsWhateverCameBefore) {
  // The checks above are the compiler's; a row made here is the model's.
  reports::TRepOstGr g;
  g.StGRep.push_back(lmw::TRepOstSt::CreateNul(7, QStringLiteral("Группа")));
  EXPECT_EQ(g.StGRep.front().Kod, 7);
}

}  // namespace
