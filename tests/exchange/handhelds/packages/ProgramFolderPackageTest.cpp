// "Загрузить в папку КПК" on a data folder the program made itself (goods
// from 1001, the first card in stock, documents of yesterday and today, a
// second account), in both storage modes: the representative's package run
// as the batch window runs it, its price list, clients and debts read by
// Python's XML parser, the debts' text against reference.py over the folder
// read back by folder.py, and every figure worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "exchange/ProgramFolderEnv.h"
#include "exchange/ProgramFolderMoney.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/PackageRun.h"
#include "exchange/handhelds/packages/RepsEnv.h"

namespace lmw::test {
namespace {

class ProgramFolderPackage : public ProgramFolderExchange, public ::testing::WithParamInterface<bool> {
 protected:
  QString dest;
  // A representative's package of the account sh, run as the batch window
  // runs it for him.
  bool load(int sh, QStringList* memo = nullptr) {
    dest = tmp.path() + QStringLiteral("/kpk") + QString::number(sh);
    QDir().mkpath(dest);
    reps::TProfTP t;
    t.FlagAuto = true;
    reps::HandheldProfile p = reps::HandheldProfile::Defaults(5);
    p.MobDir = dest;
    p.Sh = sh;
    t.SelectProfile(p, QStringLiteral("Петров"));
    const bool ok = t.LoadInPPC();
    if (memo) *memo = t.MemoInfo;
    return ok;
  }
  QString fdat(const char* name) const { return dest + QStringLiteral("/FDAT/") + QString::fromLatin1(name); }
};

// The main warehouse's package: the stock left, the group's two clients and
// their debts, yesterday's invoice less the 200 paid into the till.
TEST_P(ProgramFolderPackage, TheRepresentativesPackageCarriesTheFoldersFigures) {
  const bool sql = GetParam();
  const QString desc = description();
  int32_t yesterday = 1, today = 2, oneTime = 3;
  if (sql) {
    const QJsonObject n = toDatabase();
    ASSERT_FALSE(HasFatalFailure());
    MoveMoneyAsTheWindowDoes();
    KlientDir().Init();
    yesterday = n["2024-03-14/1002"].toInt();
    today = n["2024-03-15/1002"].toInt();
    oneTime = n["2024-03-15/1001"].toInt();
  }
  QStringList memo;
  ASSERT_TRUE(load(0, &memo)) << memo.join('\n').toStdString();
  for (const char* f : {"price.zz", "klient.zz", "dolg.zz"}) EXPECT_EQ(xmllintOk(fdat(f)), 0) << f;
  // By hand: tea 7 left of 20 (5, 3 and 1 sold, 4 moved away), coffee 18 of
  // 20, in name order.
  EXPECT_EQ(dataSetFieldRows(fdat("price.zz"), QStringLiteral("Baza"), {"Code", "Name", "OstKol", "Cen"}),
            (QStringList{"Code=1002 Name=Кофе OstKol=18.000 Cen=200.00", "Code=1001 Name=Чай OstKol=7.000 Cen=100.00"}));
  QStringList clients = dataSetFieldRows(fdat("klient.zz"), QStringLiteral("Klient"), {"Code", "Name"});
  clients.sort();
  const QJsonObject folder = QJsonDocument::fromJson(readFile(desc)).object();
  QString oneTimeName;
  for (const QJsonValue& c : folder["client_cards"].toArray())
    if (c.toObject()["kod"].toInt() == 1001) oneTimeName = c.toObject()["name"].toString().trimmed();
  ASSERT_FALSE(oneTimeName.isEmpty());
  EXPECT_EQ(clients, (QStringList{"Code=1001 Name=" + oneTimeName, "Code=1002 Name=Покупатель"}));
  // The debts' text as the reference reads the folder (the six months
  // before today: from 15.09.2023), and the data set worked by hand.
  const QByteArray want = runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("dolg"), desc,
                                      QStringLiteral("45184"),
                                      sql ? QStringLiteral("{\"sql\": true, \"names\": true}")
                                          : QStringLiteral("{\"names\": true}")});
  EXPECT_EQ(readFile(globals().DirTemp + QStringLiteral("/dolg.txt")).toStdString(), want.toStdString());
  auto n = [](int32_t x) { return QString::number(x); };
  EXPECT_EQ(dataSetFieldRows(fdat("dolg.zz"), QStringLiteral("Dolg"), {"CodeKl", "DocDate", "DocNom", "DocSum", "DolgSum", "NameKl"})
                .join('\n')
                .toStdString(),
            QStringList({"CodeKl=1002 DocDate=14.03.24 DocNom=" + n(yesterday) + " DocSum=500.00 DolgSum=300.00 NameKl=Покупатель",
                         "CodeKl=1002 DocDate=15.03.24 DocNom=" + n(today) + " DocSum=700.00 DolgSum=700.00 NameKl=Покупатель",
                         "CodeKl=1001 DocDate=15.03.24 DocNom=" + n(oneTime) + " DocSum=100.00 DolgSum=100.00 NameKl=" +
                             oneTimeName})
                .join('\n')
                .toStdString());
  // The package the handheld takes carries the same files.
  ASSERT_TRUE(QFileInfo::exists(dest + QStringLiteral("/paket.zip")));
  EXPECT_EQ(readFile(dest + QStringLiteral("/IN/dolg_in.zz")), readFile(fdat("dolg.zz")));
  EXPECT_EQ(readFile(dest + QStringLiteral("/IN/price.zz")), readFile(fdat("price.zz")));
}

// The second account's package: the 4 teas moved there, nothing else.
TEST_P(ProgramFolderPackage, ASecondAccountsPackageCarriesItsOwnStock) {
  if (GetParam()) {
    toDatabase();
    ASSERT_FALSE(HasFatalFailure());
    KlientDir().Init();
  }
  QStringList memo;
  ASSERT_TRUE(load(1, &memo)) << memo.join('\n').toStdString();
  EXPECT_EQ(dataSetFieldRows(fdat("price.zz"), QStringLiteral("Baza"), {"Code", "Name", "OstKol", "Cen"}),
            QStringList{"Code=1001 Name=Чай OstKol=4.000 Cen=100.00"});
}

INSTANTIATE_TEST_SUITE_P(Modes, ProgramFolderPackage, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Sql" : "File"; });

}  // namespace
}  // namespace lmw::test
