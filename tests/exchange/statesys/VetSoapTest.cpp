// The veterinary service's client: its settings file, the posts over
// verified HTTPS with their headers, the requests as the service reads them
// and the replies read back into the cache.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/vet/MercuryHub.h"
#include "exchange/statesys/vet/SoapRequests.h"
#include "exchange/statesys/vet/VetClient.h"
#include "exchange/statesys/vet/VetSettings.h"
#include "exchange/statesys/VetFixture.h"
#include "platform/ini/IniFile.h"
#include "support/HttpLoopback.h"
#include "support/TestTls.h"

namespace lmw::test {
namespace {

using vet::TMercuryHub;


// The helpers write straight into a hub's settings in memory and save nothing, so each new hub has
// to be prepared again before it sends.
class VetSoap : public VetFixture {
 protected:
  // Organisation 101 (number 1) with its business entity, site 0 and user.
  static void selectFirm(TMercuryHub& hub) {
    // The lists hold "key=value" entries: "1" is the organisation's number and "1-0" is that
    // number with site 0. The ampersand in the user's login makes XML escaping visible in the
    // request body.
    hub.S.OrgGUID = {QStringLiteral("1=ent-guid")};
    hub.S.OrgShGUID = {QStringLiteral("1-0=site-guid")};
    hub.S.OrgUser = {QStringLiteral("1=login&1")};
    hub.OrgCode = 101;
    hub.Account = 0;
  }
  // The three service addresses differ only in their last path segment and lead to the same
  // loopback server. The scheme must match how that server was started: "https" needs one built
  // with a certificate and key. Host is set as well, because the Host header is compared with the
  // server's own.
  static void pointAt(TMercuryHub& hub, const QString& scheme, const LoopbackHttp& srv) {
    const QString base = scheme + QStringLiteral("://") + srv.host() + QStringLiteral("/platform/services/2.0/");
    hub.S.ServerA = base + QStringLiteral("ApplicationManagementService");
    hub.S.ServerE = base + QStringLiteral("EnterpriseService");
    hub.S.ServerD = base + QStringLiteral("DictionaryService");
    hub.S.Host = srv.host();
  }
};

TEST_F(VetSoap, TwoRequestsCarryTheirOwnHeadersAndOnlyTheSentBodyHoldsTheKey) {
  QTemporaryDir tmp;
  const TestTls tls = MakeTestTls(tmp.path());
  ASSERT_TRUE(tls.ok()) << tls.error.toStdString();
  // Replies are handed out in order, one per request: the first answers the submit, the second the
  // receive.
  LoopbackHttp srv({{200, submitReply("app-1", "ACCEPTED"), kXml}, {200, stockResult({}), kXml}}, tls.certFile,
                   tls.keyFile);
  TMercuryHub hub;
  // This has to come before the first post: the loopback server's certificate is signed for the
  // test only and is accepted through this CA file.
  hub.client().setCaFile(tls.caFile);
  pointAt(hub, QStringLiteral("https"), srv);
  selectFirm(hub);
  hub.S.StLogin = QStringLiteral("user");
  // The markup characters show that the Authorization header takes the password as it is, before
  // Base64, while values in the XML body are escaped.
  hub.S.StPassword = QStringLiteral("p&ss<1>");
  hub.S.APIKey = QStringLiteral("KEY-123");
  // Guarded returns true when the action ran through and false when it failed, in which case the
  // reason lands in a message box. The recorded box texts are therefore printed if this assertion
  // fails.
  ASSERT_TRUE(hub.Guarded([&] { hub.SendReqOst(0, {}); })) << boxTexts().join('|').toStdString();
  EXPECT_EQ(hub.OstReqGUID, QStringLiteral("app-1"));
  // Read before the receive call, so the copy examined below is the one left by the submit.
  const QByteArray copy = readAllOf(vetFile(QStringLiteral("SOAP-Input.xml")));
  ASSERT_TRUE(hub.Guarded([&] { hub.RefOstResult(0, {}); }));

  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 2u);
  const QByteArray actions[] = {"\"submitApplicationRequest\"", "\"receiveApplicationResult\""};
  // Both requests go out through the same client, so a header left over from the first would show
  // up as a count of 2 or as the wrong action on the second.
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].headerCount("SOAPAction"), 1);
    EXPECT_EQ(seen[i].header("SOAPAction"), actions[i]);
    EXPECT_EQ(seen[i].headerCount("Host"), 1);
    EXPECT_EQ(seen[i].header("Host"), srv.host().toUtf8());
    EXPECT_EQ(seen[i].headerCount("Authorization"), 1);
    EXPECT_EQ(seen[i].header("Authorization"), "Basic " + QByteArray("user:p&ss<1>").toBase64());
    EXPECT_EQ(seen[i].contentType, "text/xml;charset=UTF-8");
    EXPECT_EQ(seen[i].accept, "*/*");
    EXPECT_EQ(seen[i].userAgent, "Mozilla/3.0 (compatible; Indy Library)");
    // The body starts with the UTF-8 byte order mark, and the mark comes before the envelope with
    // nothing between them.
    EXPECT_TRUE(seen[i].body.startsWith("\xEF\xBB\xBF<soapenv:Envelope"));
    EXPECT_TRUE(seen[i].body.contains("<ws:apiKey>KEY-123</ws:apiKey>\r\n"));
  }
  // The login goes escaped, as any value does.
  EXPECT_TRUE(seen[0].body.contains("<vet:login>login&amp;1</vet:login>"));
  EXPECT_TRUE(copy.startsWith("\xEF\xBB\xBF"));
  EXPECT_FALSE(copy.contains("KEY-123"));
  // Either spelling of an empty element is accepted: the key's value must be gone while the
  // element itself stays in the copy.
  EXPECT_TRUE(copy.contains("<ws:apiKey></ws:apiKey>") || copy.contains("<ws:apiKey />")) << copy.toStdString();
  // The saved reply must equal the served bytes exactly, so it is written as received and not
  // re-serialised from a parsed tree.
  EXPECT_EQ(readAllOf(vetFile(QStringLiteral("SOAP-Ost.xml"))), stockResult({}));
}

TEST_F(VetSoap, AServerWithAnUntrustedCertificateGetsNothing) {
  QTemporaryDir tmp;
  // Two separate sets of certificates are made in one folder, told apart by name. The server
  // presents one from "other" while the client only knows the CA of "ours", so the TLS handshake
  // has to fail.
  const TestTls ours = MakeTestTls(tmp.path(), QStringLiteral("ours"));
  const TestTls other = MakeTestTls(tmp.path(), QStringLiteral("other"));
  ASSERT_TRUE(ours.ok() && other.ok()) << ours.error.toStdString() << other.error.toStdString();
  LoopbackHttp srv({{200, submitReply("app-1", "ACCEPTED"), kXml}}, other.certFile, other.keyFile);
  TMercuryHub hub;
  hub.client().setCaFile(ours.caFile);
  pointAt(hub, QStringLiteral("https"), srv);
  selectFirm(hub);
  EXPECT_FALSE(hub.Guarded([&] { hub.SendReqOst(0, {}); }));
  // No request was seen at all, so neither the login nor the key left the client. The failure
  // shows as exactly one error box, and neither an application id nor a reply file comes into
  // being.
  EXPECT_TRUE(srv.seen().empty());
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].icon, MsgIcon::Error);
  EXPECT_TRUE(hub.OstReqGUID.isEmpty());
  EXPECT_FALSE(QFile::exists(vetFile(QStringLiteral("SOAP-Resp-1.xml"))));
}

TEST_F(VetSoap, AFaultOrAStoppedServerShowsTheErrorBoxAndKeepsThePreviousReply) {
  TMercuryHub hub;
  selectFirm(hub);
  {
    // Three replies for three sends: an accepted submit, a fault with status 500, and a 200 whose
    // body is not XML. The inner block ends the server's life while the hub lives on, so the
    // fourth send finds nobody listening.
    LoopbackHttp srv({{200, submitReply("app-1", "ACCEPTED"), kXml},
                      {500, envelope("<soap:Fault><faultstring>boom</faultstring></soap:Fault>"), kXml},
                      {200, "not xml at all", kXml}});
    pointAt(hub, QStringLiteral("http"), srv);
    ASSERT_TRUE(hub.Guarded([&] { hub.SendReqOst(0, {}); }));
    // The good reply's file, the application id and the memo length form the baseline. Each
    // failing send must leave the file and the id as they are, so that a pending application can
    // still be asked for.
    const QByteArray first = readAllOf(vetFile(QStringLiteral("SOAP-Resp-1.xml")));
    EXPECT_EQ(first, submitReply("app-1", "ACCEPTED"));
    const qsizetype memo = hub.Memo.size();
    EXPECT_FALSE(hub.Guarded([&] { hub.SendReqOst(0, {}); }));
    // The journal is never cleared in this test, so the counts run up: 1 after the fault, 2 after
    // the text that is no XML, 3 after the server is gone.
    ASSERT_EQ(boxes.rec.journal.size(), 1);
    EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("500")));
    EXPECT_EQ(readAllOf(vetFile(QStringLiteral("SOAP-Resp-1.xml"))), first);
    EXPECT_EQ(hub.OstReqGUID, QStringLiteral("app-1"));  // kept
    // The failed send adds nothing to the memo; its message goes to the box alone.
    EXPECT_EQ(hub.Memo.size(), memo);
    // A reply that is no XML ends the same way.
    EXPECT_FALSE(hub.Guarded([&] { hub.SendReqOst(0, {}); }));
    EXPECT_EQ(boxes.rec.journal.size(), 2);
    EXPECT_EQ(readAllOf(vetFile(QStringLiteral("SOAP-Resp-1.xml"))), first);
  }
  // The server is gone.
  EXPECT_FALSE(hub.Guarded([&] { hub.SendReqOst(0, {}); }));
  // The connection failure takes the same path as the bad replies: one more box, and the id from
  // the first send survives.
  EXPECT_EQ(boxes.rec.journal.size(), 3);
  EXPECT_EQ(hub.OstReqGUID, QStringLiteral("app-1"));
}

TEST_F(VetSoap, AStockSubmitNotAcceptedLeavesNoIdAndTheReceiveThenSendsNothing) {
  LoopbackHttp srv({{200, submitReply("app-9", "REJECTED"), kXml}});
  TMercuryHub hub;
  selectFirm(hub);
  pointAt(hub, QStringLiteral("http"), srv);
  // A refusal by the service is not a failure of the exchange: the reply is valid, so Guarded
  // returns true. The memo names the id app-9, yet OstReqGUID stays empty because the status is
  // not ACCEPTED.
  ASSERT_TRUE(hub.Guarded([&] { hub.SendReqOst(0, {}); }));
  EXPECT_TRUE(hub.OstReqGUID.isEmpty());
  EXPECT_EQ(hub.Memo, QStringList({QStringLiteral("Запрос остатков отправлен."), QStringLiteral("Статус запроса - REJECTED"),
                                   QStringLiteral("ID запроса - app-9")}));
  int read = 0;
  ASSERT_TRUE(hub.Guarded([&] { read = hub.RefOstResult(0, {}); }));
  // -1 means that nothing was asked, which sets it apart from 0, a reply without entries. The
  // server's count of 1 confirms that only the submit arrived.
  EXPECT_EQ(read, -1);
  EXPECT_EQ(srv.seen().size(), 1u);
}

TEST_F(VetSoap, SettingsReadBackAfterARestartAndTheFileHoldsNoSecret) {
  {
    TMercuryHub hub;
    // The fixture removed the settings file, so these values are the defaults of a hub that has
    // nothing to read.
    EXPECT_EQ(hub.S.ServerE, QStringLiteral("https://api.vetrf.ru:8002/platform/services/2.0/EnterpriseService"));
    EXPECT_EQ(hub.S.Host, QStringLiteral("api.vetrf.ru:8002"));
    EXPECT_EQ(hub.S.Purpose, QStringLiteral("0778b8cb-f49d-4ed9-88b9-5f70af00a211"));
    hub.S.StLogin = QStringLiteral("user");
    hub.S.StPassword = QStringLiteral("secret-pw");
    hub.S.APIKey = QStringLiteral("KEY-123");
    // The comma and the quotes could break a list stored as one line of text; both entries must
    // come back whole and still be found by their number.
    hub.S.OrgGUID = {QStringLiteral("1=a,b"), QStringLiteral("2=say \"hi\" now")};
    hub.S.OrgShGUID = {QStringLiteral("1-3=site")};
    hub.S.OrgUser = {QStringLiteral("1=user one")};
    hub.S.UseSF = hub.S.UseInfoPack = hub.S.UseServiceId21 = true;
    hub.S.DayCount = 3;
    // The inner block destroys the first hub after the save, so what the second one knows can only
    // come from the file.
    ASSERT_TRUE(hub.SaveSettings());
  }
  const QByteArray file = readAllOf(vet::HubIniPath());
  EXPECT_FALSE(file.contains("secret-pw"));
  EXPECT_FALSE(file.contains("KEY-123"));
  // The key was not in the file before, and saving does not add it. The next test covers a file
  // that already has it.
  EXPECT_FALSE(file.contains("FUseMercury"));
  EXPECT_TRUE(file.contains("Purpose=0778b8cb-f49d-4ed9-88b9-5f70af00a211"));
  TMercuryHub again;
  // The password and the key are stored in a form that does not show them in clear, yet a new hub
  // turns them back into the same text.
  EXPECT_EQ(again.S.StPassword, QStringLiteral("secret-pw"));
  EXPECT_EQ(again.S.APIKey, QStringLiteral("KEY-123"));
  EXPECT_EQ(again.S.StLogin, QStringLiteral("user"));
  EXPECT_EQ(again.S.OrgGUID, QStringList({QStringLiteral("1=a,b"), QStringLiteral("2=say \"hi\" now")}));
  EXPECT_EQ(again.S.OrgGuidOf(2), QStringLiteral("say \"hi\" now"));
  // The lookup joins organisation and site into the key "1-3" and returns what follows the equals
  // sign.
  EXPECT_EQ(again.S.SiteGuidOf(1, 3), QStringLiteral("site"));
  EXPECT_EQ(again.S.OrgUserOf(1), QStringLiteral("user one"));
  EXPECT_TRUE(again.S.UseSF && again.S.UseInfoPack && again.S.UseServiceId21);
  // Switches that were not set must come back false, so a mix-up between neighbouring keys would
  // be noticed.
  EXPECT_FALSE(again.S.UseMercuryName || again.S.UseInfoGUID);
  EXPECT_EQ(again.S.DayCount, 3);
  // UseServiceId21, set before the save, is what makes the service name end in 2.1.
  EXPECT_EQ(again.S.ServiceId(), QStringLiteral("mercury-g2b.service:2.1"));
}

TEST_F(VetSoap, APlainPasswordIsReadAndSealedAtTheNextSave) {
  {
    // The file is written by hand, without the hub, and the writer is gone before the hub opens
    // the same path.
    ini::IniFile f(vet::HubIniPath());
    f.writeString(QStringLiteral("Hub"), QStringLiteral("StPassword"), QStringLiteral("plain-pw"));
    f.writeString(QStringLiteral("Hub"), QStringLiteral("FUseMercury"), QStringLiteral("1"));
    f.writeString(QStringLiteral("Hub"), QStringLiteral("Purpose"), QStringLiteral("my-purpose"));
  }
  TMercuryHub hub;
  // Loading accepts a password in clear text and does not demand the sealed form; the rewrite
  // happens only in SaveSettings below.
  EXPECT_EQ(hub.S.StPassword, QStringLiteral("plain-pw"));
  EXPECT_TRUE(hub.S.FUseMercury);
  ASSERT_TRUE(hub.SaveSettings());
  const QByteArray file = readAllOf(vet::HubIniPath());
  EXPECT_FALSE(file.contains("plain-pw"));
  EXPECT_TRUE(file.contains("FUseMercury=1"));  // left as it stood
  // The default purpose gives way to a value already in the file, and saving keeps that value.
  EXPECT_TRUE(file.contains("Purpose=my-purpose"));
  // One more hub reads the file after the save: the clear text is gone from it, but the password
  // is still the same.
  EXPECT_EQ(TMercuryHub().S.StPassword, QStringLiteral("plain-pw"));
}

// ---- the requests as the service's namespace-aware reader sees them ----

QStringList soapOf(const vet::TSoapText& t) {
  // The counter gives each request a file of its own, so a test that builds several keeps them all
  // for a look after a failure.
  static int n = 0;
  const QString path = vetFile(QStringLiteral("req%1.xml").arg(++n));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  // The lines go through the client's own Body function, so the script reads what that function
  // makes of them and not a rendering done by the test.
  f.write(vet::TVetClient::Body(t.lines));
  // Closing flushes the buffered bytes; the script is a separate process and could otherwise read
  // a cut-off file.
  f.close();
  return readSoap(path);
}

// Reduces the script's output to element names in document order. Attribute lines (starting with
// @) and the namespace line are dropped, and the rest is cut at the first equals sign:
// "vd:volume=10.000" becomes "vd:volume".
QStringList soapTags(const QStringList& lines) {
  QStringList r;
  for (const QString& l : lines)
    if (!l.startsWith(QLatin1Char('@')) && !l.startsWith(QStringLiteral("NS "))) r << l.section(QLatin1Char('='), 0, 0);
  return r;
}

// One document line for the request tests. The stock entry's id is made from the quantity
// ("entry-4", "entry-3.9"), so lines need different quantities to have different ids.
TRecMercuryDocItem vetDocLine(const QString& name, double kol, double kf, const QString& pack, const QString& mark) {
  TRecMercuryDocItem l = TRecMercuryDocItem::Create01();
  l.LocalName = name;
  l.LocalCode = 7;
  l.Kol = kol;
  l.TovKf = kf;
  l.InfoPack = pack;
  l.InfoMark = mark;
  l.TovGUID = QStringLiteral("entry-") + QString::number(kol);
  l.TovMeraGUID = QStringLiteral("u-kg");
  l.InfoTST = 3;
  l.InfoCE = 1;
  return l;
}

TEST_F(VetSoap, TheConsignmentKeepsItsOrderPrefixesAndFormats) {
  vet::TAppHead h{QStringLiteral("KEY"), QStringLiteral("mercury-g2b.service:2.0"), QStringLiteral("ent"),
                  QStringLiteral("2024-03-15T10:00:00"), QStringLiteral("user")};
  vet::TConsignment c;
  c.consignorEntity = QStringLiteral("ent");
  c.consignorSite = QStringLiteral("site");
  c.consigneeEntity = QStringLiteral("buyer-ent");
  c.consigneeSite = QStringLiteral("buyer-site");
  // The volume is quantity times factor with three decimals: 4 × 2.5 gives 10.000 and 3.9 × 1
  // gives 3.900. The package quantity is the whole part of the quantity, so 3.9 gives 3 and is not
  // rounded up to 4.
  c.lines = {vetDocLine(QStringLiteral("Мясо & <кости>"), 4, 2.5, QStringLiteral("BX"), QString()),
             vetDocLine(QStringLiteral("Сыр"), 3.9, 1, QStringLiteral("PK"), QStringLiteral("M1"))};
  c.lines[1].LocalBarCode = QStringLiteral("4601234567890");
  c.useInfoPack = true;
  c.purpose = QStringLiteral("purpose-guid");
  c.deliveryDate = QStringLiteral("2024-03-15T10:00:00");
  c.vehicle = QStringLiteral(" a'123\"bc ");
  const QStringList lines = soapOf(vet::OutgoingConsignmentRequest(h, c));
  ASSERT_FALSE(lines.isEmpty());
  // The prefixes are compared in the order the script lists them, so an added, missing or renamed
  // one fails here.
  EXPECT_EQ(lines[0], QStringLiteral("NS dt bs merc apldef apl vd soapenv"));
  EXPECT_TRUE(lines.contains(QStringLiteral("vd:volume=10.000")));
  EXPECT_TRUE(lines.contains(QStringLiteral("vd:volume=3.900")));
  EXPECT_TRUE(lines.contains(QStringLiteral("dt:quantity=3")));
  EXPECT_TRUE(lines.contains(QStringLiteral("dt:quantity=4")));
  // Each of &, < and > turns into a space of its own. With the spaces around the ampersand that
  // makes four between the words, and one at the end.
  EXPECT_TRUE(lines.contains(QStringLiteral("dt:name=Мясо    кости ")));
  EXPECT_TRUE(lines.contains(QStringLiteral("dt:productMarks=M1")));
  EXPECT_TRUE(lines.contains(QStringLiteral("@class=UNDEFINED")));
  // The vehicle number is trimmed at both ends as well, and the quotes inside it become spaces: "
  // a'123\"bc " is sent as "a 123 bc".
  EXPECT_TRUE(lines.contains(QStringLiteral("vd:vehicleNumber=a 123 bc")));
  EXPECT_TRUE(lines.contains(QStringLiteral("vd:transportStorageType=FROZEN")));
  EXPECT_EQ(lines.count(QStringLiteral("vd:cargoExpertized=VSERAW")), 2);
  EXPECT_EQ(lines.count(QStringLiteral("dt:globalID=4601234567890")), 1);  // the first line has no barcode
  const QStringList tags = soapTags(lines);
  // Without a waybill number and without conditions these elements are left out altogether instead
  // of being written empty.
  EXPECT_FALSE(tags.contains(QStringLiteral("vd:waybill")));
  EXPECT_FALSE(tags.contains(QStringLiteral("vd:relatedDocument")));
  EXPECT_FALSE(tags.contains(QStringLiteral("vd:r13nClause")));
  EXPECT_EQ(tags.count(QStringLiteral("vd:vetCertificate")), 2);
  EXPECT_EQ(tags.count(QStringLiteral("dt:code")), 2);
  // The first consignment, element by element.
  const qsizetype at = tags.indexOf(QStringLiteral("vd:consignment"));
  ASSERT_GE(at, 0);
  // The run starts at the first match, which belongs to the line without a mark, so no
  // dt:productMarks appears in it. Comparing a whole run catches elements that are swapped, not
  // just missing.
  EXPECT_EQ(tags.mid(at, 15),
            QStringList({"vd:consignment", "vd:productItem", "dt:name", "dt:code", "vd:volume", "vd:unit", "bs:guid",
                         "vd:packageList", "dt:package", "dt:level", "dt:packingType", "dt:globalID", "dt:quantity",
                         "vd:sourceStockEntry", "bs:guid"}));
  // The outer frame is fixed too: an empty header is still written, and the key comes before the
  // application it belongs to.
  EXPECT_EQ(tags.mid(0, 8), QStringList({"soapenv:Envelope", "soapenv:Header", "soapenv:Body",
                                         "apldef:submitApplicationRequest", "apldef:apiKey", "apl:application",
                                         "apl:serviceId", "apl:issuerId"}));

  // With a waybill and a condition: the waybill first, the related document last.
  c.waybillNumber = QStringLiteral("17");
  c.waybillDate = QStringLiteral("2024-03-14");
  c.conditions = {QStringLiteral("cond-1")};
  // Only the first line stays, with its quantity 4 and volume 10.000. Both must still be found at
  // the end, so adding a waybill does not disturb the line's figures.
  c.lines.resize(1);
  const QStringList w = soapOf(vet::OutgoingConsignmentRequest(h, c));
  const QStringList wt = soapTags(w);
  const qsizetype forms = wt.indexOf(QStringLiteral("vd:accompanyingForms"));
  EXPECT_EQ(wt.mid(forms, 6), QStringList({"vd:accompanyingForms", "vd:waybill", "vd:issueSeries", "vd:issueNumber",
                                            "vd:issueDate", "vd:type"}));
  // No series was given, and the element is written with a single space instead of being empty or
  // missing.
  EXPECT_TRUE(w.contains(QStringLiteral("vd:issueSeries= ")));
  // Being the last tag of the whole request, the relationship type shows that nothing follows the
  // related document.
  EXPECT_EQ(wt.last(), QStringLiteral("vd:relationshipType"));
  EXPECT_EQ(wt.count(QStringLiteral("vd:r13nClause")), 1);
  EXPECT_TRUE(w.contains(QStringLiteral("dt:quantity=4")));
  EXPECT_TRUE(w.contains(QStringLiteral("vd:volume=10.000")));
}

TEST_F(VetSoap, TheStockRequestHasASearchPatternOnlyInVersionTwoOne) {
  // The service name in the head stays at 2.0 for both requests below; the search pattern depends
  // on the query's v21 flag alone.
  vet::TAppHead h{QStringLiteral("KEY"), QStringLiteral("mercury-g2b.service:2.0"), QStringLiteral("ent"),
                  QStringLiteral("2024-03-15T10:00:00"), QStringLiteral("user")};
  vet::TStockQuery q;
  q.enterpriseGuid = QStringLiteral("site");
  q.offset = 2000;
  // Both filters are already on for the first request, so the missing pattern there comes from the
  // version and not from an empty filter.
  q.notBlank = q.newOnly = true;
  q.now = fromQDateTime(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
  const QStringList v20 = soapOf(vet::StockEntryListRequest(h, q));
  EXPECT_EQ(v20[0], QStringLiteral("NS soapenv ws app merc base com ent ikar vet prod shp v22"));
  EXPECT_FALSE(soapTags(v20).contains(QStringLiteral("merc:searchPattern")));
  EXPECT_TRUE(v20.contains(QStringLiteral("base:count=1000")));
  EXPECT_TRUE(v20.contains(QStringLiteral("base:offset=2000")));
  EXPECT_TRUE(v20.contains(QStringLiteral("merc:localTransactionId=12")));
  q.v21 = true;
  const QStringList v21 = soapOf(vet::StockEntryListRequest(h, q));
  const QStringList t = soapTags(v21);
  const qsizetype at = t.indexOf(QStringLiteral("merc:searchPattern"));
  ASSERT_GE(at, 0);
  // Starting one element earlier pins the pattern's place directly after the enterprise's id.
  EXPECT_EQ(t.mid(at - 1, 2), QStringList({"v22:enterpriseGuid", "merc:searchPattern"}));
  EXPECT_TRUE(v21.contains(QStringLiteral("vet:blankFilter=NOT_BLANK")));
  // newOnly becomes a range of whole days around the query's time: from 30 days before 15.03.2024,
  // which is 14.02 in a leap year, to midnight at the start of the next day, 16.03. The time 10:00
  // is dropped.
  EXPECT_TRUE(v21.contains(QStringLiteral("base:beginDate=2024-02-14T00:00:00")));
  EXPECT_TRUE(v21.contains(QStringLiteral("base:endDate=2024-03-16T00:00:00")));
}

TEST_F(VetSoap, SearchesCleanTheirTextsAndAskTheirOffset) {
  const QStringList e = soapOf(vet::EnterpriseListRequest(QStringLiteral("Ферма \"Луч\" & Ко"), QStringLiteral("<12>"),
                                                          100, 200, true));
  EXPECT_EQ(e[0], QStringLiteral("NS soapenv v2 base v21"));
  EXPECT_TRUE(e.contains(QStringLiteral("base:count=100")));
  EXPECT_TRUE(e.contains(QStringLiteral("base:offset=200")));
  // Quotes and the ampersand are replaced one for one by spaces, giving two before the middle word
  // and four after it. The result is not trimmed, as " 12 " shows, unlike the vehicle number in
  // the consignment.
  EXPECT_TRUE(e.contains(QStringLiteral("v21:name=Ферма  Луч    Ко")));
  EXPECT_TRUE(e.contains(QStringLiteral("v21:enterpriseNumber= 12 ")));
  EXPECT_TRUE(e.contains(QStringLiteral("base:guid=b756fe6b-bbd3-44d5-9302-5bfcc740f46e")));
  const QStringList b = soapOf(vet::BusinessEntityListRequest(QStringLiteral("ООО"), QStringLiteral("3664"), 100, 0, false));
  // mid(3) skips the envelope, header and body, so the list holds the request element and
  // everything inside it.
  EXPECT_EQ(soapTags(b).mid(3), QStringList({"v2:getBusinessEntityListRequest", "base:listOptions", "base:count",
                                             "base:offset", "v21:businessEntity", "base:active", "base:last",
                                             "v21:name", "v21:inn"}));
  // The request element is itself the last tag, so the unit list is asked for without any
  // parameters.
  EXPECT_EQ(soapTags(soapOf(vet::UnitListRequest())).last(), QStringLiteral("v2:getUnitListRequest"));
  const QStringList one = soapOf(vet::EnterpriseByGuidRequest(QStringLiteral("g-1")));
  EXPECT_EQ(soapTags(one).mid(3), QStringList({"v2:getEnterpriseByGuidRequest", "base:guid"}));
  // The regionalisation check: cargo types only of lines that have one, then the two route points.
  std::vector<TRecMercuryDocItem> lines(2, TRecMercuryDocItem::Create01());
  // Only the second line gets a sub-product, so two lines must yield a single dt:cargoType in the
  // list below.
  lines[1].SubProductGUID = QStringLiteral("sub-2");
  const QStringList reg = soapOf(vet::RegionalizationRequest(
      {QStringLiteral("K"), QStringLiteral("mercury-g2b.service:2.0"), QStringLiteral("ent"), QStringLiteral("2024-03-15T10:00:00"),
       QStringLiteral("user")},
      QStringLiteral("site"), QStringLiteral("buyer-site"), lines));
  EXPECT_EQ(reg[0], QStringLiteral("NS dt bs merc apldef apl vd soapenv"));
  const QStringList rt = soapTags(reg);
  const qsizetype at = rt.indexOf(QStringLiteral("merc:checkShipmentRegionalizationRequest"));
  ASSERT_GE(at, 0);
  // The two route points are numbered in order and the buyer's site is the second. A cargo type
  // for the first line would shift the whole list and fail the comparison.
  EXPECT_EQ(rt.mid(at + 1), QStringList({"merc:localTransactionId", "merc:initiator", "vd:login", "dt:cargoType", "bs:guid",
                                         "vd:shipmentRoute", "vd:routePoint", "vd:sqnId", "vd:enterprise", "bs:guid",
                                         "vd:routePoint", "vd:sqnId", "vd:enterprise", "bs:guid"}));
  EXPECT_TRUE(reg.contains(QStringLiteral("bs:guid=sub-2")));
  EXPECT_TRUE(reg.contains(QStringLiteral("bs:guid=buyer-site")));
  EXPECT_TRUE(reg.contains(QStringLiteral("vd:sqnId=2")));
  const QStringList r = soapOf(vet::ReceiveResultRequest(QStringLiteral("K"), QStringLiteral("ent"), QStringLiteral("a&b")));
  EXPECT_EQ(r[0], QStringLiteral("NS soapenv ws"));
  EXPECT_TRUE(r.contains(QStringLiteral("ws:applicationId=a&b")));  // escaped in the text, read back whole
}

// ---- replies into the cache ----

TEST_F(VetSoap, AThousandEntriesAskForTheNextOffsetAndNineHundredNinetyNineDoNot) {
  // 1000 is the page size the stock request asks for. A full page may have a successor, so the
  // memo names the next offset, 1000 + 1000 = 2000; with 999 entries the page is short and is
  // taken as the last.
  for (int n : {1000, 999}) {
    SCOPED_TRACE(n);
    std::vector<StockSpec> entries;
    // Without expiry dates and with the switch on none is stored: only the count matters here.
    for (int i = 0; i < n; ++i)
      entries.push_back({"g" + QByteArray::number(i), "Товар " + QByteArray::number(i), "u-kg", "1", {}, 0});
    TMercuryHub::StockOptions o;
    o.notDat = true;
    LoopbackHttp srv({{200, submitReply("app-1", "ACCEPTED"), kXml}, {200, stockResult(entries), kXml}});
    TMercuryHub hub;
    selectFirm(hub);
    pointAt(hub, QStringLiteral("http"), srv);
    // The offset passed here must be the same one given to RefOstResult, which works out the next
    // one from it.
    ASSERT_TRUE(hub.Guarded([&] { hub.SendReqOst(1000, {}); }));
    int read = 0;
    ASSERT_TRUE(hub.Guarded([&] { read = hub.RefOstResult(1000, o); }));
    // The return value counts the entries received, not those stored: here it is 1000 or 999
    // although the switch keeps all of them out of the cache.
    EXPECT_EQ(read, n);
    EXPECT_TRUE(hub.Memo.contains(QStringLiteral("Количество товарных позиций %1").arg(n)));
    EXPECT_EQ(hub.Memo.contains(QStringLiteral("Необходимо сделать еще один запрос со смещением 2000")), n == 1000);
  }
}

TEST_F(VetSoap, EntriesWithoutExpiryAreLeftOutUnderTheSwitchAndUnknownUnitsWaitForTheUnitList) {
  // Only g1 can become a row. g2 has no expiry date and falls to the notDat switch; g3 expired on
  // 14.03.2024, one day before the fixture's working day. The third reply answers the later
  // request for units.
  LoopbackHttp srv({{200, submitReply("app-1", "ACCEPTED"), kXml},
                    {200,
                     stockResult({{"g1", "Свинина", "u-new", "12.5", {}},
                                  {"g2", "Без срока", "u-new", "1", {}, 0},
                                  {"g3", "Просрочено", "u-new", "1", {}, 2024, 3, 14}}),
                     kXml},
                    {200,
                     envelope("<dt:unitList xmlns:dt=\"d\" xmlns:bs=\"b\" count=\"1\" total=\"1\" offset=\"0\"><dt:unit>"
                              "<bs:guid>u-new</bs:guid><dt:name>кг</dt:name></dt:unit><dt:unit><bs:guid> </bs:guid>"
                              "<dt:name>пусто</dt:name></dt:unit></dt:unitList>"),
                     kXml}});
  TMercuryHub hub;
  selectFirm(hub);
  pointAt(hub, QStringLiteral("http"), srv);
  TMercuryHub::StockOptions o;
  o.notDat = true;
  ASSERT_TRUE(hub.Guarded([&] { hub.SendReqOst(0, o); }));
  ASSERT_TRUE(hub.Guarded([&] { hub.RefOstResult(0, o); }));
  // An entry whose unit has no name yet is held back by LoadOst but not lost: after LoadUnits the
  // row appears without a second stock request.
  EXPECT_TRUE(hub.LoadOst(false, false).empty());  // the unit is not known yet
  ASSERT_TRUE(hub.Guarded([&] { hub.LoadUnits(); }));
  // "1 of 1" comes from the list's attributes, whereas the 2 in the next line counts the unit
  // elements present, including the one whose id is only a space.
  EXPECT_TRUE(hub.Memo.contains(QStringLiteral("Список единиц измерения 1 из 1 смещение 0")));
  EXPECT_TRUE(hub.Memo.contains(QStringLiteral("Количество единиц измерения 2")));
  const auto rows = hub.LoadOst(false, false);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].TovGUID, QStringLiteral("g1"));
  EXPECT_EQ(rows[0].TovMeraName, QStringLiteral("кг"));
  EXPECT_DOUBLE_EQ(rows[0].Kol, 12.5);
  // Expiry and production dates come from different elements: 31.12.2024 is the default of
  // StockSpec, 10.01.2024 is fixed in stockEntry.
  EXPECT_EQ(rows[0].TovExpDat, fromQDate(QDate(2024, 12, 31)));
  EXPECT_EQ(rows[0].TovProdDat, fromQDate(QDate(2024, 1, 10)));
  // The third request seen is the one for units, with an action name and a copy file of its own,
  // apart from the stock exchange.
  EXPECT_EQ(srv.seen()[2].header("SOAPAction"), "\"GetUnitList\"");
  EXPECT_TRUE(QFile::exists(vetFile(QStringLiteral("SOAP-Input-D.xml"))));
}

TEST_F(VetSoap, ARejectionListsEachError) {
  LoopbackHttp srv({{200, submitReply("app-1", "ACCEPTED"), kXml},
                    {200,
                     resultReply("REJECTED", "<apl:errors xmlns:apl=\"a\"><apl:error code=\"MERC1\" qualifier=\"q-1\">"
                                             "Нет прав</apl:error><apl:error code=\"MERC2\" qualifier=\"q-2\">Ошибка"
                                             "</apl:error></apl:errors>"),
                     kXml}});
  TMercuryHub hub;
  selectFirm(hub);
  pointAt(hub, QStringLiteral("http"), srv);
  ASSERT_TRUE(hub.Guarded([&] { hub.SendReqOst(0, {}); }));
  // Clearing drops the lines written by the submit, so the list below holds the receive's output
  // and nothing else.
  hub.Memo.clear();
  ASSERT_TRUE(hub.Guarded([&] { hub.RefOstResult(0, {}); }));
  // Each error adds four lines: an asterisk, the code and the qualifier from the attributes, and
  // the element's text. The rejection is reported in the memo, and Guarded still returns true.
  EXPECT_EQ(hub.Memo, QStringList({"Ответ на запрос остатков получен.", "Статус ответа - REJECTED", "*",
                                   "Код ошибки - MERC1", "Строка - q-1", "Текст ошибки Нет прав", "*",
                                   "Код ошибки - MERC2", "Строка - q-2", "Текст ошибки Ошибка"}));
}


TEST_F(VetSoap, TheProducersNameIsAskedOnlyWithAnIdentifierAndAFailureOnlyWritesTheMemo) {
  std::optional<LoopbackHttp> srv;  // goes after the hub, whose connection closes first
  TMercuryHub hub;
  selectFirm(hub);
  exchange::StateSysStorage& st = stateSysStorage();
  // The unit must be known to the cache, because LoadOst at the end would otherwise hold the row
  // back.
  st.storeMercuryMera(QStringLiteral("u-kg"), QStringLiteral("кг"));
  TRecMercuryOst e = TRecMercuryOst::Create01();
  e.TovGUID = QStringLiteral("g1");
  e.TovMeraGUID = QStringLiteral("u-kg");
  // Stored under the owner and site that selectFirm set up, the same pair the hub works with, so
  // the hub finds the entry again.
  st.storeMercuryTov(e, hub.Owner(), hub.Site());
  hub.LoadProducerName(e);
  // Without a producer id the call stops at this memo line, before any request is made.
  EXPECT_EQ(hub.Memo.last(), QStringLiteral("Отсутствует GUID производителя."));
  e.ProducerGUID = QStringLiteral("p-1");
  st.storeMercuryTov(e, hub.Owner(), hub.Site());
  // No server there: a line in the memo, no box.
  { LoopbackHttp gone; pointAt(hub, QStringLiteral("http"), gone); }
  // The temporary server ended with its block, so its address no longer answers. Unlike a stock
  // send, this call deals with the failure itself: Guarded returns true and the name simply stays
  // unknown.
  ASSERT_TRUE(hub.Guarded([&] { hub.LoadProducerName(e); }));
  EXPECT_EQ(hub.Memo.last(), QStringLiteral("Ошибка запроса наименования предприятия (GetEnterpriseByGUID)."));
  srv.emplace(std::vector<HttpReply>{
      {200, envelope("<dt:enterprise xmlns:dt=\"d\"><dt:name>Мясокомбинат &amp; Ко</dt:name></dt:enterprise>"), kXml}});
  // The new server has its own address, so the hub must be pointed again; its settings still hold
  // the one that is gone.
  pointAt(hub, QStringLiteral("http"), *srv);
  ASSERT_TRUE(hub.Guarded([&] { hub.LoadProducerName(e); }));
  EXPECT_EQ(srv->seen()[0].header("SOAPAction"), "\"GetEnterpriseByGUID\"");
  EXPECT_TRUE(srv->seen()[0].body.contains("<base:guid>p-1</base:guid>"));
  // The &amp; of the reply is decoded once on reading, so memo and cache both hold a plain
  // ampersand.
  EXPECT_EQ(hub.Memo.last(), QStringLiteral("GUID: p-1  Наименование: Мясокомбинат & Ко"));
  // The name also goes into the cached entry, so it shows up when the stock is loaded from the
  // cache, without another request.
  EXPECT_EQ(hub.LoadOst(false, false).at(0).ProducerName, QStringLiteral("Мясокомбинат & Ко"));
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

}  // namespace
}  // namespace lmw::test
