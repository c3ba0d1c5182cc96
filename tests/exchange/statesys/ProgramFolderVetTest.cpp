// The veterinary documents on a data folder the program made itself (goods
// from 1001, the first card in stock, documents of yesterday and today, a
// second account): the firm's business entity and site saved as the
// settings window saves them, the site's stock entries asked of a loopback
// service and linked to the goods 1001 and 1002 as the stock grid links
// them, the buyer 1002 linked to its enterprise as the search page saves
// it; the build makes one document of each invoice to the buyer and none
// of the one-time buyer's, and today's is sent to the service, whose
// received request Python's namespace-aware reader reads (read_soap.py),
// in both storage modes.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>

#include "base/Dates.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/VetFixture.h"
#include "exchange/statesys/vet/DocBuild.h"
#include "exchange/statesys/vet/MercuryHub.h"
#include "support/HttpLoopback.h"

namespace lmw::test {
namespace {

using vet::TMercuryHub;

class ProgramFolderVet : public ProgramFolderExchange {
 protected:
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    globals().DirCommon = vetCommonDir();
    wipeVetCommon();
  }
  void check(bool sql);
};

// The elements of the request that follow each element named `tag`: the
// first "bs:guid=" line after it.
QStringList guidsAfter(const QStringList& soap, const QString& tag) {
  QStringList out;
  for (qsizetype i = 0; i < soap.size(); ++i) {
    if (soap[i] != tag + QLatin1Char('=')) continue;
    for (qsizetype j = i + 1; j < soap.size(); ++j)
      if (soap[j].startsWith(QStringLiteral("bs:guid="))) {
        out << soap[j].mid(8);
        break;
      }
  }
  return out;
}

void ProgramFolderVet::check(bool sql) {
  // The folder's invoices: yesterday's and today's to the buyer, today's to
  // the one-time buyer.
  int32_t yesterday = 1, today = 2, oneTime = 3;
  if (sql) {
    const QJsonObject numbers = toDatabase();
    ASSERT_EQ(numbers.size(), 3);
    yesterday = numbers[QStringLiteral("2024-03-14/1002")].toInt();
    today = numbers[QStringLiteral("2024-03-15/1002")].toInt();
    oneTime = numbers[QStringLiteral("2024-03-15/1001")].toInt();
    KlientDir().Init();
  }
  LoopbackHttp srv({{200, submitReply("stock-1", "ACCEPTED"), kXml},
                    {200,
                     stockResult({{"g-tea", "Чай байховый", "u-kg", "50", {}},
                                  {"g-coffee", "Кофе зерновой", "u-kg", "30", {}}}),
                     kXml},
                    {200,
                     envelope("<dt:unitList xmlns:dt=\"d\" xmlns:bs=\"b\" count=\"1\" total=\"1\" offset=\"0\"><dt:unit>"
                              "<bs:guid>u-kg</bs:guid><dt:name>кг</dt:name></dt:unit></dt:unitList>"),
                     kXml},
                    {200, submitReply("send-1", "ACCEPTED"), kXml}});
  {
    // The settings window: the firm's entity, its main warehouse's site,
    // the user, the service's addresses.
    TMercuryHub w;
    w.S.OrgGUID = {QStringLiteral("1=ent-guid")};
    w.S.OrgShGUID = {QStringLiteral("1-0=site-guid")};
    w.S.OrgUser = {QStringLiteral("1=user")};
    const QString base = QStringLiteral("http://") + srv.host() + QStringLiteral("/platform/services/2.0/");
    w.S.ServerA = base + QStringLiteral("ApplicationManagementService");
    w.S.ServerE = base + QStringLiteral("EnterpriseService");
    w.S.ServerD = base + QStringLiteral("DictionaryService");
    w.S.Host = srv.host();
    ASSERT_TRUE(w.SaveSettings());
  }
  TMercuryHub hub;  // a new window reads them back
  hub.OrgCode = 101;
  hub.Account = 0;
  ASSERT_EQ(hub.Site(), QStringLiteral("site-guid"));
  // The stock page: the entries asked, the units loaded, each entry linked
  // to its goods card.
  TMercuryHub::StockOptions o;
  ASSERT_TRUE(hub.Guarded([&] { hub.SendReqOst(0, o); }));
  ASSERT_TRUE(hub.Guarded([&] { ASSERT_EQ(hub.RefOstResult(0, o), 2); }));
  ASSERT_TRUE(hub.Guarded([&] { hub.LoadUnits(); }));
  std::vector<TRecMercuryOst> rows = hub.LoadOst(false, false);
  ASSERT_EQ(rows.size(), 2u);
  for (TRecMercuryOst& e : rows) {
    if (e.TovGUID == QLatin1String("g-tea"))
      hub.LinkEntry(e, 1001, QStringLiteral("Чай"));
    else
      hub.LinkEntry(e, 1002, QStringLiteral("Кофе"));
  }
  // The enterprise page: the buyer's site and business entity.
  hub.SelLocalCode = 1002;
  TRecMercuryKl site = TRecMercuryKl::Create01();
  site.ItemsGUID = QStringLiteral("buyer-site");
  site.ItemsName = QStringLiteral("Склад покупателя");
  ASSERT_TRUE(hub.SaveLink(site, false));
  TRecMercuryKl entity = TRecMercuryKl::Create01();
  entity.ItemsGUID = QStringLiteral("buyer-ent");
  entity.ItemsName = QStringLiteral("ООО Покупатель");
  ASSERT_TRUE(hub.SaveLink(entity, true));

  // The documents page over March: one document per invoice to the buyer.
  const vet::TDocBuildQuery q = hub.BuildQuery(EncodeDateSafe(1, 3, 24), EncodeDateSafe(16, 3, 24), -1, false);
  EXPECT_EQ(hub.BuildDocs(q), 2);
  EXPECT_EQ(hub.BuildDocs(q), 0);  // never twice
  std::vector<TRecMercuryDoc> docs = hub.ListDocs(q.begin, q.end, false);
  std::sort(docs.begin(), docs.end(), [](const auto& a, const auto& b) { return a.DocDat < b.DocDat; });
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[0].DocNom, yesterday);
  EXPECT_EQ(docs[0].DocDat, EncodeDateSafe(14, 3, 24));
  EXPECT_EQ(docs[1].DocNom, today);
  EXPECT_EQ(docs[1].DocDat, EncodeDateSafe(15, 3, 24));
  for (const TRecMercuryDoc& d : docs) {
    EXPECT_EQ(d.LocalKlCode, 1002);
    EXPECT_EQ(d.KlGUID, QStringLiteral("buyer-site"));
    EXPECT_EQ(d.OwnerGUID, QStringLiteral("buyer-ent"));
  }
  EXPECT_TRUE(hub.DocLines(oneTime).empty());
  // By hand: yesterday 5 teas; today 3 teas and 2 coffees, each from the
  // entry linked to its card.
  const auto linesOf = [&](int32_t n) {
    QStringList r;
    for (const TRecMercuryDocItem& i : hub.DocLines(n))
      r << QStringLiteral("%1 %2 %3 %4").arg(i.LocalCode).arg(i.LocalName, i.TovGUID).arg(i.Kol, 0, 'f', 3);
    r.sort();
    return r;
  };
  EXPECT_EQ(linesOf(yesterday), QStringList{QStringLiteral("1001 Чай g-tea 5.000")});
  EXPECT_EQ(linesOf(today),
            (QStringList{QStringLiteral("1001 Чай g-tea 3.000"), QStringLiteral("1002 Кофе g-coffee 2.000")}));

  // Today's sent: what the service received, read apart from the program.
  TRecMercuryDoc d = docs[1];
  std::vector<TRecMercuryDocItem> lines = hub.DocLines(today);
  bool sent = false;
  ASSERT_TRUE(hub.Guarded([&] { sent = hub.SendDoc(d, lines, QStringLiteral("в123ор36")); }));
  ASSERT_TRUE(sent);
  ASSERT_EQ(srv.seen().size(), 4u);
  const QString body = tmp.path() + QStringLiteral("/received.xml");
  {
    QFile f(body);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(srv.seen()[3].body);
  }
  const QStringList soap = readSoap(body);
  ASSERT_FALSE(soap.isEmpty());
  EXPECT_EQ(guidsAfter(soap, QStringLiteral("vd:sourceStockEntry")),
            (QStringList{QStringLiteral("g-tea"), QStringLiteral("g-coffee")}));
  EXPECT_EQ(soap.count(QStringLiteral("vd:volume=3.000")), 1);
  EXPECT_EQ(soap.count(QStringLiteral("vd:volume=2.000")), 1);
  EXPECT_EQ(guidsAfter(soap, QStringLiteral("vd:consignor")).value(0), QStringLiteral("ent-guid"));
  EXPECT_TRUE(soap.contains(QStringLiteral("vd:issueNumber=%1").arg(today)));
  EXPECT_TRUE(soap.contains(QStringLiteral("vd:issueDate=2024-03-15")));
  EXPECT_TRUE(soap.contains(QStringLiteral("bs:guid=buyer-ent")));
  EXPECT_TRUE(soap.contains(QStringLiteral("bs:guid=buyer-site")));
  EXPECT_EQ(stateSysStorage().mercuryDocs(q.begin, q.end, 0, 0, false).size(), 2u);
}

TEST_F(ProgramFolderVet, EachInvoiceToTheLinkedBuyerGivesItsDocument) { check(false); }
TEST_F(ProgramFolderVet, EachInvoiceToTheLinkedBuyerGivesItsDocumentFromTheDatabase) { check(true); }

}  // namespace
}  // namespace lmw::test
