// The ОПТИМУМ export over the report fixture in file mode: every file of
// the set line by line as the peer reads it, the mode's choices (documents
// of the ticked client groups, the card's group), debts above 1.00 with
// payments matched by number and payer, every branch's stock.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "exchange/salesforce/shared/SfaTestEnv.h"
#include "exchange/salesforce/optimum/Optimum.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "support/CountedGroups.h"
#include "platform/ini/IniFile.h"
#include "store/lock/FlatStoreLock.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace sfa;

TEST(CdcExport, FileModeSetLineByLine) {
  test::SfaEnv e;
  ASSERT_EQ(salesForceStorage().side(), StoreSide::File);
  CdcState s = e.cdcState();
  CdcExport(s).ExportAll();
  EXPECT_EQ(e.lines("DMT_Set_StoreEx.txt"),
            QStringList({"1|1|Склад основной|Склад основной|", "2|1|Склад филиала|Склад филиала|",
                         "3|1|Склад третий|Склад третий|"}));
  EXPECT_EQ(e.lines("DMT_Set_ItemTypes.txt"), QStringList({"0|root|1|"}));
  EXPECT_EQ(e.lines("DMT_Set_ItemGroups.txt"), QStringList());  // no group ticked: every goods item below
  EXPECT_EQ(e.lines("DMT_Set_ItemsEx.txt"),
            QStringList({"0|2001|Чай черный новый|Чай черный новый|1|0|0|0|20|0|1|", "0|2002|Кофе|Кофе|1|0|0|0|10|0|2|",
                         "0|2003|Сахар|Сахар|1|0|0|0|10|0|3|"}));
  // One code in two batches: one line, the batches' stock summed; branches
  // 2 and 3 counted as in SQL mode; 0.001 is no stock.
  EXPECT_EQ(e.lines("DMT_Set_StockEx.txt"),
            QStringList({"2001|5.000|1|", "2001|1.000|2|", "2001|4.000|3|", "2002|5.000|1|", "2002|0.000|2|",
                         "2002|0.000|3|", "2003|0.000|1|", "2003|0.000|2|", "2003|0.000|3|"}));
  EXPECT_EQ(e.lines("DMT_Set_Prices.txt"),
            QStringList({"2001|price|12.000|1|", "2002|price|20.500|1|", "2003|price|7.000|1|"}));
  const QString firm = QStringLiteral("101|1|ООО Ромашка|ООО Ромашка|г. Воронеж|101|г. Воронеж|3601|1|||||||");
  EXPECT_EQ(e.lines("DMT_Set_FirmEx.txt"), QStringList({firm, firm}));
  EXPECT_EQ(e.lines("DMT_Set_AgentEx.txt"),
            QStringList({"101|1|Агенты Север|Агенты Север|101|||", "102|1|Агенты Юг|Агенты Юг|102|||"}));
  EXPECT_EQ(e.lines("DMT_Set_MobFaces.txt"), QStringList({"101|1|1||", "102|1|1||"}));
  EXPECT_EQ(e.lines("DMT_Set_ObjectsAttribute.txt").size(), 6);
  EXPECT_EQ(e.lines("DMT_Set_PaymentType.txt"), QStringList({"1|нал||нал|1|", "2|с/ф||с/ф|1|"}));
  EXPECT_EQ(e.lines("DMT_Set_PriceLists.txt"), QStringList({"price|Прайс-лист|1"}));
  for (const char* empty :
       {"DMT_Set_AgentPaymentType.txt", "DMT_Set_AgentOwnFirm.txt", "DMT_Set_SalesRules.txt",
        "DMT_Set_SalesRules_Objects.txt", "DMT_Set_SalesRules_Conditions.txt", "DMT_Set_FacesPriceList.txt",
        "DMT_Set_BalanceEx.txt", "DMT_Set_BalanceDocumentEx.txt", "DMT_Set_DocAttributeEx.txt", "DMT_Del_Document.txt"})
    EXPECT_EQ(e.lines(QLatin1String(empty)), QStringList()) << empty;
  EXPECT_EQ(e.lines("DMT_Set_DocTypes.txt"),
            QStringList({"0|Заказ", "1|Расход_1", "2|Расход_2", "11|Возврат", "56|Оплата"}));
  // Debt 1.00 gives no line, 1.01 a line; another client's payment of the
  // same number is ignored; a return and an invoice seven months old none.
  EXPECT_EQ(e.lines("DMT_Set_DocumentDebtEx.txt"),
            QStringList({"1001|10|2024-03-01|40.50|30.50|2024-03-01|1|", "1002|14|2024-03-10|7.00|7.00|2024-03-10|1|",
                         "1002|17|2024-03-02|10.01|1.01|2024-03-02|1|"}));
  // The period's posted invoices of the ticked groups; a return by the sign
  // of its quantities, written positive.
  EXPECT_EQ(e.lines("DMT_Set_DocumentEx.txt"), QStringList({"10|2|10|1|1001|2024-03-01|40.50|||2024-03-01||||",
                                                            "11|11|11|1|1001|2024-03-05|10.00|||2024-03-05||||",
                                                            "14|2|14|0|1002|2024-03-10|7.00|||2024-03-10||||",
                                                            "17|2|17|0|1002|2024-03-02|10.01|||2024-03-02||||"}));
  EXPECT_EQ(e.lines("DMT_Set_DocItemEx.txt"),
            QStringList({"10|2001|2.000|10.00||", "10|2002|1.000|20.50||", "11|2001|1.000|10.00||",
                         "14|2003|1.000|7.00||", "17|2002|1.000|10.01||"}));
  EXPECT_EQ(e.lines("DMT_Confirm_Document.txt"), QStringList({"10|1", "11|1", "14|1", "17|1"}));
  // "|" inside a name becomes a blank; the card's group always in file mode.
  EXPECT_EQ(e.lines("DMT_Set_ClientEx.txt"),
            QStringList({"1001|101|1|ИВАНОВ|ИВАНОВ|ул. Ленина, 1|7701|9|1001|||||||||",
                         "1002|102|1|ПЕТРОВ   и сын|ПЕТРОВ   и сын|||9|1002|||||||||"}));
  EXPECT_FALSE(QFileInfo::exists(e.out + QStringLiteral("/DMT_Set_ReportStock_.txt")));  // file mode writes none
}

TEST(CdcExport, NoClientGroupTickedOnlyDocumentClients) {
  test::SfaEnv e;
  CdcState s = e.cdcState();
  s.TickedClientGroups.clear();
  s.SetGrK.clear();
  s.SetGr.set(2);  // goods group 2 only
  s.TickedGoodsGroups = {{2, QStringLiteral("Кофе")}};
  CdcExport(s).ExportAll();
  EXPECT_EQ(e.lines("DMT_Set_AgentEx.txt"), QStringList());
  EXPECT_EQ(e.lines("DMT_Set_MobFaces.txt"), QStringList());
  EXPECT_EQ(e.lines("DMT_Set_ClientEx.txt"), QStringList());  // file mode: documents of ticked groups only
  EXPECT_EQ(e.lines("DMT_Set_ItemGroups.txt"), QStringList({"2|Кофе|1|"}));
  EXPECT_EQ(e.lines("DMT_Set_ItemsEx.txt"), QStringList({"0|2002|Кофе|Кофе|1|0|0|0|10|0|2|"}));
}

// A buyer's group is looked up once a run, however many invoices of the
// buyer the run reads: forty invoices more of two buyers take no look-up.
TEST(CdcExport, ABuyersGroupIsLookedUpOnceARun) {
  const auto looksWith = [](int more) {
    QJsonObject store = test::readStoreJson(test::sfaJson());
    QJsonArray invoices = store["invoices"].toArray();
    for (int i = 0; i < more; ++i)
      invoices.append(QJsonObject{{"n", 100 + i}, {"d", 1 + i % 14}, {"m", 3}, {"g", 24}, {"h", 1},
                                  {"kod", 1001 + i % 2}, {"org_code", 1},
                                  {"lines", QJsonArray{QJsonObject{{"nn", 2001}, {"s", 1}, {"kol", 1}, {"czg", 10}}}}});
    store["invoices"] = invoices;
    QTemporaryDir tmp;
    test::SfaEnv e(test::writeStoreJson(tmp.path(), store));
    CdcState s = e.cdcState();
    test::CountedGroups counted;
    CdcExport(s).ExportAll();
    EXPECT_EQ(e.lines("DMT_Confirm_Document.txt").size(), 4 + more);
    return counted.looks;
  };
  const long few = looksWith(0);
  EXPECT_GT(few, 0);
  EXPECT_EQ(looksWith(40), few);
}

// A file that cannot be written ends the run with the store's lock
// released; what was written before stays.
TEST(CdcExport, AFailedFileReleasesTheLock) {
  test::SfaEnv e;
  CdcState s = e.cdcState();
  QDir().mkpath(e.out + QStringLiteral("/DMT_Set_FirmEx.txt"));  // a folder in the file's place
  EXPECT_ANY_THROW(CdcExport(s).ExportAll());
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_EQ(e.lines("DMT_Set_StockEx.txt").size(), 9);
  EXPECT_FALSE(QFileInfo::exists(e.out + QStringLiteral("/DMT_Set_ClientEx.txt")));
}

// The whole set against the fixture's own oracle (optimum.py), byte for
// byte, for two choices of groups.
TEST(CdcExport, EveryFileEqualsTheOracle) {
  struct Case {
    std::vector<int> clientGroups;
    std::vector<std::pair<int, QString>> goodsGroups;
    bool notName5;
  };
  const Case cases[] = {{{101, 102}, {}, true}, {{102}, {{1, "Чай"}, {3, "Бакалея"}}, false}};
  for (const Case& c : cases) {
    test::SfaEnv e;
    CdcState s = e.cdcState();
    s.TickedClientGroups = c.clientGroups;
    s.SetGrK.clear();
    QJsonArray kl, gr;
    for (int g : c.clientGroups) {
      s.SetGrK += QString::number(g) + QLatin1Char(';');
      kl.append(g);
    }
    s.TickedGoodsGroups = c.goodsGroups;
    for (const auto& [code, name] : c.goodsGroups) {
      s.SetGr.set(size_t(code));
      gr.append(QJsonArray{code, name});
    }
    s.NotName5 = c.notName5;
    SCOPED_TRACE(s.SetGrK.toStdString());
    CdcExport(s).ExportAll();
    const QJsonObject run{{"sh", QJsonArray{1, 2, 3}}, {"org", 101},
                          {"org_text", "ООО Ромашка"}, {"client_groups", kl},
                          {"goods_groups", gr},        {"begin", "2024-03-01"},
                          {"end", "2024-03-15"},       {"now", "2024-03-15T10:20:30"},
                          {"not_name5", c.notName5}};
    const QJsonObject want =
        QJsonDocument::fromJson(
            test::runFixture({test::reportFixture(QStringLiteral("optimum.py")), test::sfaJson(),
                              QString::fromUtf8(QJsonDocument(run).toJson(QJsonDocument::Compact))}))
            .object();
    ASSERT_EQ(want.size(), 28);
    EXPECT_EQ(QDir(e.out).entryList({"DMT_*.txt"}, QDir::Files).size(), 28);
    for (auto it = want.begin(); it != want.end(); ++it)
      EXPECT_EQ(test::readFile(e.out + QLatin1Char('/') + it.key()),
                QByteArray::fromBase64(it.value().toString().toLatin1()))
          << it.key().toStdString();
  }
}

// All three branches on one account: three equal store lines and equal
// stock in each line of a goods item.
TEST(CdcExport, ThreeBranchesOnOneAccount) {
  test::SfaEnv e;
  CdcState s = e.cdcState({1, 1, 1});
  CdcExport(s).ExportAll();
  const QString store = QStringLiteral("1|1|Склад основной|Склад основной|");
  EXPECT_EQ(e.lines("DMT_Set_StoreEx.txt"), QStringList({store, store, store}));
  EXPECT_EQ(e.lines("DMT_Set_StockEx.txt").mid(0, 3), QStringList({"2001|5.000|1|", "2001|5.000|1|", "2001|5.000|1|"}));
}

TEST(SfaProfile, PlainPasswordStillReadAndSealedOnSave) {
  test::SfaEnv e;
  test::writeFile(ProfilePath(Member::Cdc), QByteArray("[1]\r\nPass=old plain\r\nSh=2\r\n"));
  SfaProfile p = SfaProfile::Load(ini::IniFile(ProfilePath(Member::Cdc)), Member::Cdc);
  EXPECT_EQ(p.Pass, QStringLiteral("old plain"));
  EXPECT_EQ(p.Branch[0].Sh, 2);
  EXPECT_EQ(p.Branch[1].Sh, globals().DefShSkl);  // missing keys: the workstation's defaults
  EXPECT_EQ(p.Branch[0].Org01, globals().DefOrgCode);
  EXPECT_TRUE(p.NotName5);
  ini::IniFile ini(ProfilePath(Member::Cdc));
  ASSERT_TRUE(p.Save(ini, Member::Cdc));
  EXPECT_FALSE(test::readFile(ProfilePath(Member::Cdc)).contains("old plain"));
  EXPECT_EQ(SfaProfile::Load(ini::IniFile(ProfilePath(Member::Cdc)), Member::Cdc).Pass, QStringLiteral("old plain"));
}

TEST(SfaSkeleton, GroupSetsAndPlainNames) {
  GroupSet g = GroupSetOf(QStringLiteral("3;1;207;208;x;"));
  EXPECT_EQ(GroupSetText(g), QStringLiteral("1;3;207;"));
  EXPECT_TRUE(GroupPasses(GroupSet(), 150));
  EXPECT_FALSE(GroupPasses(g, 2));
  for (const char* bad : {"", "../a", "a/b", "a\\b", "a\nb", ".."})
    EXPECT_FALSE(IsPlainNamePart(QString::fromUtf8(bad))) << bad;
  EXPECT_TRUE(IsPlainNamePart(QStringLiteral("1001")));
  EXPECT_EQ(FieldText(QStringLiteral("a|b\r\nc")), QStringLiteral("a b  c"));
}

}  // namespace
}  // namespace lmw
