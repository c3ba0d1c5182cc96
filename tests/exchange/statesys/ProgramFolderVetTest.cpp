// The veterinary documents on a data folder the program made itself (goods
// from 1001, the first card in stock, documents of yesterday and today, a
// second account): the firm's business entity and site saved as the
// settings window saves them, the site's stock entries asked of a loopback
// service and linked to the goods 1001 and 1002 as the stock grid links
// them, the buyer 1002 linked to its enterprise as the search page saves
// it; the build makes one document of each invoice to the buyer and none
// of the one-time buyer's, and today's is sent to the service, whose
// received request Python's namespace-aware reader reads (read_soap.py),
// in both storage modes; and a sale of two cards of one goods keeps both
// its lines.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <map>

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
  void twoCardsOfTea(bool sql);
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

// The service's one unit.
const HttpReply kUnits{200,
                       envelope("<dt:unitList xmlns:dt=\"d\" xmlns:bs=\"b\" count=\"1\" total=\"1\" "
                                "offset=\"0\"><dt:unit><bs:guid>u-kg</bs:guid><dt:name>кг</dt:name></dt:unit>"
                                "</dt:unitList>"),
                       kXml};

// The settings window saves the firm's entity, its main warehouse's site,
// the user and the service's addresses.
void saveSettings(const LoopbackHttp& srv) {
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

// A new window, which reads the settings back: its stock page asks the
// site's entries (the server's first two replies), loads the units (the
// third) and links each entry to its goods card; its enterprise page links
// the buyer 1002 to its site and business entity.
void linkService(TMercuryHub& hub, const std::map<QString, double>& links) {
  hub.OrgCode = 101;
  hub.Account = 0;
  ASSERT_EQ(hub.Site(), QStringLiteral("site-guid"));
  TMercuryHub::StockOptions o;
  ASSERT_TRUE(hub.Guarded([&] { hub.SendReqOst(0, o); }));
  ASSERT_TRUE(hub.Guarded([&] { ASSERT_EQ(hub.RefOstResult(0, o), int(links.size())); }));
  ASSERT_TRUE(hub.Guarded([&] { hub.LoadUnits(); }));
  std::vector<TRecMercuryOst> rows = hub.LoadOst(false, false);
  ASSERT_EQ(rows.size(), links.size());
  for (TRecMercuryOst& e : rows) {
    const auto l = links.find(e.TovGUID);
    ASSERT_NE(l, links.end()) << e.TovGUID.toStdString();
    hub.LinkEntry(e, l->second, l->second == 1001 ? QStringLiteral("Чай") : QStringLiteral("Кофе"));
  }
  hub.SelLocalCode = 1002;
  TRecMercuryKl site = TRecMercuryKl::Create01();
  site.ItemsGUID = QStringLiteral("buyer-site");
  site.ItemsName = QStringLiteral("Склад покупателя");
  ASSERT_TRUE(hub.SaveLink(site, false));
  TRecMercuryKl entity = TRecMercuryKl::Create01();
  entity.ItemsGUID = QStringLiteral("buyer-ent");
  entity.ItemsName = QStringLiteral("ООО Покупатель");
  ASSERT_TRUE(hub.SaveLink(entity, true));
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
                    kUnits,
                    {200, submitReply("send-1", "ACCEPTED"), kXml}});
  ASSERT_NO_FATAL_FAILURE(saveSettings(srv));
  TMercuryHub hub;
  ASSERT_NO_FATAL_FAILURE(linkService(hub, {{"g-tea", 1001}, {"g-coffee", 1002}}));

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

// Tea received today at a new purchase price is a second card of the
// goods 1001; a sale to the buyer of 10 of each card is an invoice of two
// tea lines. The service holds two tea entries, of 23 and 30 (factor 1),
// the first expiring earlier; the cards carry no expiry date, so no line
// matches an entry's own. By hand, in file order: yesterday's 5 teas and
// today's 3 leave 15 on the first entry; the new invoice's first line takes
// it down to 5, its second does not fit there and takes the second entry.
// The database's lines are one per goods, each invoice line met by both
// entries: the new invoice's one tea line holds both lines' 20.
void ProgramFolderVet::twoCardsOfTea(bool sql) {
  ASSERT_NO_FATAL_FAILURE(receive({{1001, {QStringLiteral("10"), QStringLiteral("40")}}}));  // onto the first card
  ASSERT_NO_FATAL_FAILURE(receive({{1001, {QStringLiteral("20"), QStringLiteral("60")}}}));  // a new one
  int32_t n = 0;
  {
    TNakl nk(QStringLiteral("FormNakl"));
    ASSERT_NO_FATAL_FAILURE(enter(
        nk, nk.zn, [&] { nk.zn.setKod(1002); },
        [&](int i, double code) {
          if (code == 1001) nk.InBzGrid(7, i, QStringLiteral("10"));
        },
        2));
    n = nk.zn.n();
  }
  if (sql) {
    ASSERT_NO_FATAL_FAILURE(toDatabase());
    KlientDir().Init();
    n = databaseValue(QStringLiteral("SELECT n.NZ_N FROM NZ n JOIN NT t ON t.ID = n.NZ_ID WHERE n.NZ_KOD = 1002 "
                                     "GROUP BY n.NZ_N HAVING COUNT(*) = 2 AND MIN(t.NN) = 1001 AND MAX(t.NN) = 1001"))
            .toInt();
  }
  ASSERT_GT(n, 0);
  LoopbackHttp srv({{200, submitReply("stock-1", "ACCEPTED"), kXml},
                    {200,
                     stockResult({{"g-tea-1", "Чай байховый", "u-kg", "23", {}},
                                  {"g-tea-2", "Чай байховый", "u-kg", "30", {}, 2025, 6, 30}}),
                     kXml},
                    kUnits});
  ASSERT_NO_FATAL_FAILURE(saveSettings(srv));
  TMercuryHub hub;
  ASSERT_NO_FATAL_FAILURE(linkService(hub, {{"g-tea-1", 1001}, {"g-tea-2", 1001}}));
  const vet::TDocBuildQuery q = hub.BuildQuery(EncodeDateSafe(1, 3, 24), EncodeDateSafe(16, 3, 24), -1, false);
  EXPECT_EQ(hub.BuildDocs(q), 3);
  QStringList lines;
  for (const TRecMercuryDocItem& i : hub.DocLines(n))
    lines << QStringLiteral("%1 %2 %3").arg(i.LocalCode).arg(sql ? QStringLiteral("?") : i.TovGUID).arg(i.Kol, 0, 'f', 3);
  if (sql) {
    EXPECT_EQ(lines.join(QStringLiteral(", ")).toStdString(), "1001 ? 20.000");
    ASSERT_EQ(hub.DocLines(n).size(), 1u);
    EXPECT_TRUE(hub.DocLines(n)[0].TovGUID.startsWith(QStringLiteral("g-tea-")));
  } else {
    EXPECT_EQ(lines.join(QStringLiteral(", ")).toStdString(), "1001 g-tea-1 10.000, 1001 g-tea-2 10.000");
    // Every document's lines as the folder's files and the cache give them
    // apart from the program (vet_build.py).
    QStringList got;
    for (const TRecMercuryDoc& d : hub.ListDocs(q.begin, q.end, false))
      for (const TRecMercuryDocItem& i : hub.DocLines(d.DocNom))
        got << QStringLiteral("%1 %2 %3 %4").arg(d.DocNom).arg(i.LocalCode).arg(i.TovGUID).arg(i.Kol, 0, 'f', 3);
    got.sort();
    const QByteArray want = runFixture({fixturePath(QStringLiteral("exchange/statesys/vet_build.py")),
                                        globals().DirBase, vetCommonDir() + QStringLiteral("/DopInfKl.db"),
                                        QStringLiteral("2024-03-01"), QStringLiteral("2024-03-16"), QStringLiteral("0"),
                                        QStringLiteral("0"), QStringLiteral("ent-guid"), QStringLiteral("site-guid"),
                                        QStringLiteral("2024-03-15"), QString::number(hub.S.DayCount)});
    EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), want.trimmed().toStdString());
  }
}

TEST_F(ProgramFolderVet, TwoLinesOfOneGoodsAreBothInTheDocument) { twoCardsOfTea(false); }
TEST_F(ProgramFolderVet, TwoLinesOfOneGoodsAreBothInTheDocumentFromTheDatabase) { twoCardsOfTea(true); }

}  // namespace
}  // namespace lmw::test
