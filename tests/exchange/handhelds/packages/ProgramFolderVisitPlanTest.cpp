// The sales representative's visit plan on a data folder the program made
// itself (its client directory: the one-time buyer 1001 and the buyer 1002
// in the group a new store keeps, a shop entered in a group of its own):
// the plan made for every client, a group's clients, the marks set and the
// plan's lines for the handheld, worked by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "exchange/ProgramFolderEnv.h"
#include "exchange/handhelds/packages/VisitPlan.h"
#include "reports/ProgramFolderClients.h"

namespace lmw::test {
namespace {

class ProgramFolderVisitPlan : public ProgramFolderExchange {};

// Every client of the directory gets a plan; the group a new store keeps
// holds the buyer and the one-time buyer, by name; a planned visit set by
// the office is kept in the file and goes to the handheld as "?".
TEST_F(ProgramFolderVisitPlan, TheGroupsClientsArePlannedAndMarked) {
  const int32_t shops = EnterGroup(QStringLiteral("Магазины"));
  ASSERT_GT(shops, 101);
  ASSERT_EQ(EnterClient(shops, QStringLiteral("Магазин у дома")), 1003);
  InstallKlientDir();
  KlientDir().ClearReadFlags();
  reps::TMagTA ta;
  ta.Load();
  std::vector<int32_t> codes;
  for (const auto& e : ta.ListWTA) codes.push_back(e.Rec.CodeKl());
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<int32_t>{1001, 1002, 1003}));
  const std::vector<int> group = ta.ItemsOfGroup(101);
  std::vector<int32_t> inGroup;
  for (int i : group) inGroup.push_back(ta.ListWTA[size_t(i)].Rec.CodeKl());
  EXPECT_EQ(inGroup, (std::vector<int32_t>{1002, 1001}));  // "Покупатель" before "Разовый клиент"
  ASSERT_TRUE(ta.ToggleMark(group[0], 3, 18));

  reps::TMagTA again;
  again.Load();
  const QStringList lines = again.PlanLines(again.ItemsOfGroup(101), 3, 2024);
  EXPECT_EQ(lines.size(), 62);  // 31 days of March for each
  EXPECT_EQ(lines.filter(QStringLiteral(";?;")), QStringList{QStringLiteral("1002;18.03.24;?;_;Покупатель;")});
  EXPECT_TRUE(lines.contains(QStringLiteral("1001;18.03.24;_;_;Разовый клиент;")));
  const QStringList shop = again.PlanLines(again.ItemsOfGroup(shops), 3, 2024);
  ASSERT_EQ(shop.size(), 31);
  EXPECT_EQ(shop[0], QStringLiteral("1003;01.03.24;_;_;Магазин у дома;"));
}

}  // namespace
}  // namespace lmw::test
