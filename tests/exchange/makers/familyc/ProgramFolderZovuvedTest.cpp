// The Zovuved set of 2023 on a data folder the program made itself (goods
// from 1001, the first card in stock, documents of yesterday and today, a
// second account), in both storage modes: its six files against the makers'
// reference over the folder read back by folder.py, and the first card's
// rows worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonObject>

#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/familyb/ProgramFolderSets.h"
#include "exchange/makers/familyc/FamilyCWindows.h"

namespace lmw::test {
namespace {

class ProgramFolderZovuved : public ProgramFolderSets, public ::testing::WithParamInterface<bool> {};

TEST_P(ProgramFolderZovuved, TheSixFilesEqualTheReference) {
  const bool sql = GetParam();
  const QString desc = description();
  if (sql) {
    toDatabase();
    ASSERT_FALSE(HasFatalFailure());
    KlientDir().Init();
  }
  maker::MakerRun r = run("TFormRepSaleYa2023");
  r.row = maker::FindMakerWindowC(QStringLiteral("TFormRepSaleYa2023"));
  ASSERT_NE(r.row, nullptr);
  maker::RunMakerReport(r);
  EXPECT_EQ(r.written.size(), 6);
  QJsonObject a = args("sixfile");
  a["variant"] = "zovuved";
  a["suffix"] = globals().BaseName;
  a["mode"] = sql ? "sql" : "file";
  expectReference(reference(desc, a));
  // By hand: both cards in the catalogue; yesterday's 5 teas to the buyer
  // at 40 bought and 100 sold; the tea's stock of today.
  const QString cat = file("yacatal.txt");
  EXPECT_TRUE(cat.contains(QStringLiteral("\r\n1001-Б1\t"))) << cat.toStdString();
  EXPECT_TRUE(cat.contains(QStringLiteral("\r\n1002-Б1\t"))) << cat.toStdString();
  const QString sales = file("yasales.txt");
  EXPECT_TRUE(sales.contains(QStringLiteral("\t1001-Б1\t20240314\t"))) << sales.toStdString();
  EXPECT_TRUE(sales.contains(QStringLiteral("\t5\t0\t200.00\t500.00\t"))) << sales.toStdString();
  EXPECT_TRUE(file("yarest.txt").contains(QStringLiteral("\t1001-Б1\t20240315\t"))) << file("yarest.txt").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, ProgramFolderZovuved, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Sql" : "File"; });

}  // namespace
}  // namespace lmw::test
