// The handhelds' sales history on a data folder the program made itself
// (goods from 1001, the first card in stock, documents of yesterday and
// today, a second account), in both storage modes: a group and a shop in it
// entered through the client directory, the shop's sale entered today; the
// two data sets read by Python's XML parser and held to the folder's
// invoices worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <functional>

#include "exchange/ProgramFolderEnv.h"
#include "exchange/handhelds/packages/HistoryPPC.h"
#include "exchange/handhelds/packages/PackageWriter.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "reports/ProgramFolderClients.h"
#include "support/CountedGroups.h"
#include "support/InvoiceOfNoLines.h"

namespace lmw::test {
namespace {

class ProgramFolderHistory : public ProgramFolderExchange, public ::testing::WithParamInterface<bool> {
 protected:
  int32_t shops = 0;
  QString oneTimeName;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    shops = EnterGroup(QStringLiteral("Магазины"));
    ASSERT_GT(shops, 101);
    ASSERT_EQ(EnterClient(shops, QStringLiteral("Магазин у дома")), 1003);
    InstallKlientDir();
    KlientDir().ClearReadFlags();
    ASSERT_NO_FATAL_FAILURE(sell({{1002, QStringLiteral("1.5")}}, 1003));
    // The one-time buyer's name and group as the folder holds them.
    const QJsonObject folder = QJsonDocument::fromJson(readFile(description())).object();
    for (const QJsonValue& c : folder["directory"].toObject()["clients"].toArray())
      if (c.toObject()["kod"].toInt() == 1001) {
        oneTimeName = c.toObject()["name"].toString().trimmed();
        EXPECT_EQ(c.toObject()["gr"].toInt(), 101);
      }
    ASSERT_FALSE(oneTimeName.isEmpty());
  }
};

// The buyers of the group a new store keeps: the buyer's two invoices
// (today's 700 first, yesterday's 500) and the one-time buyer's 100, the
// goods of each one's latest; the shops' group: the shop's coffee alone.
TEST_P(ProgramFolderHistory, TheGroupsBuyersLatestInvoices) {
  const bool sql = GetParam();
  int32_t yesterday = 1, today = 2, oneTime = 3, shop = 4;
  if (sql) {
    const QJsonObject n = toDatabase();
    ASSERT_FALSE(HasFatalFailure());
    KlientDir().Init();
    ASSERT_EQ(n.size(), 4);
    yesterday = n["2024-03-14/1002"].toInt();
    today = n["2024-03-15/1002"].toInt();
    oneTime = n["2024-03-15/1001"].toInt();
    shop = n["2024-03-15/1003"].toInt();
  }
  const QString dir = tmp.path() + QStringLiteral("/pkg");
  const QStringList dolg = {"CodeKl", "DocDate", "DocNom", "DocSum", "NameKl"};
  const QStringList baza = {"Name", "OstKol", "Cen", "Code", "Sale", "Mip", "ZCen", "NewCen"};
  auto n = [](int32_t x) { return QString::number(x); };
  {
    reps::TRepHistoryPPC h;
    std::array<int32_t, 25> g{};
    g[0] = 101;
    h.ExportInPPC(g, dir);
    const QString h1 = dir + QStringLiteral("/FDAT/history1.zz"), h2 = dir + QStringLiteral("/FDAT/history2.zz");
    EXPECT_EQ(xmllintOk(h1), 0);
    EXPECT_EQ(xmllintOk(h2), 0);
    const QStringList want1 = {
        "CodeKl=1002 DocDate=15.03.24 DocNom=" + n(today) + " DocSum=700.00 NameKl=Покупатель",
        "CodeKl=1002 DocDate=14.03.24 DocNom=" + n(yesterday) + " DocSum=500.00 NameKl=Покупатель",
        "CodeKl=1001 DocDate=15.03.24 DocNom=" + n(oneTime) + " DocSum=100.00 NameKl=" + oneTimeName};
    EXPECT_EQ(dataSetFieldRows(h1, QStringLiteral("Dolg"), dolg).join('\n').toStdString(), want1.join('\n').toStdString());
    QStringList got2 = dataSetFieldRows(h2, QStringLiteral("Baza"), baza), want2 = {
        "Name=Чай OstKol=3 Cen=100.00 Code=1001 Sale=0 Mip=1002 ZCen=" + n(today) + " NewCen=1002",
        "Name=Кофе OstKol=2 Cen=200.00 Code=1002 Sale=0 Mip=1002 ZCen=" + n(today) + " NewCen=1002",
        "Name=Чай OstKol=1 Cen=100.00 Code=1001 Sale=0 Mip=1001 ZCen=" + n(oneTime) + " NewCen=1001"};
    got2.sort(), want2.sort();
    EXPECT_EQ(got2.join('\n').toStdString(), want2.join('\n').toStdString());
  }
  QDir(dir).removeRecursively();
  reps::TRepHistoryPPC h;
  std::array<int32_t, 25> g{};
  g[3] = shops;  // an extra group alone
  h.ExportInPPC(g, dir);
  EXPECT_EQ(dataSetFieldRows(dir + QStringLiteral("/FDAT/history1.zz"), QStringLiteral("Dolg"), dolg).join('\n').toStdString(),
            ("CodeKl=1003 DocDate=15.03.24 DocNom=" + n(shop) + " DocSum=300.00 NameKl=Магазин у дома").toStdString());
  EXPECT_EQ(dataSetFieldRows(dir + QStringLiteral("/FDAT/history2.zz"), QStringLiteral("Baza"), baza).join('\n').toStdString(),
            ("Name=Кофе OstKol=1.50 Cen=200.00 Code=1002 Sale=0 Mip=1003 ZCen=" + n(shop) + " NewCen=1003").toStdString());
}

using ProgramFolderHistoryFile = ProgramFolderHistory;

// The history and the last prices of the shops' group ask each buyer's
// groups once a run: a hundred invoices more of the one-time buyer (not a
// shop) take no look-up more and change no byte.
TEST_F(ProgramFolderHistoryFile, TheGroupsAreAskedOnceABuyerARun) {
  appendInvoicesOfNoLines(1, 500, 1001);
  std::array<int32_t, 25> g{};
  g[3] = shops;
  const QString dir = tmp.path() + QStringLiteral("/pkg");
  struct Case {
    const char* report;
    std::function<QByteArray()> run;
  };
  const Case cases[] = {{"sales history",
                         [&] {
                           reps::TRepHistoryPPC h;
                           h.ExportInPPC(g, dir);
                           return readFile(dir + QStringLiteral("/FDAT/history1.zz"));
                         }},
                        {"last prices", [&] { return reps::LastCenBytes(g, 1); }}};
  expectAskedOnceARun(cases, [] { appendInvoicesOfNoLines(100, 1000, 1001); });
  EXPECT_TRUE(cases[1].run().contains("<CodeKl>1003</CodeKl>"));
  EXPECT_FALSE(cases[1].run().contains("<CodeKl>1001</CodeKl>"));
}

INSTANTIATE_TEST_SUITE_P(Modes, ProgramFolderHistory, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Sql" : "File"; });

}  // namespace
}  // namespace lmw::test
