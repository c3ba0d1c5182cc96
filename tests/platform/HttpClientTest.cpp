/*
 * Checks HttpClient against loopback servers that hand out prepared answers in turn and record
 * each request. A test compares both ends: the Response the client returns and the request the
 * server saw. An HTTP status of any kind seen here comes back as a Response, while a failed
 * connection, time-out or handshake is thrown as HttpError. The https tests show that a
 * certificate must be vouched for and that plain HTTP is no substitute.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "support/HttpLoopback.h"
#include "support/LoopbackPort.h"

using namespace lmw;
using namespace lmw::net;

// A loopback server made and dropped at once must stop: its loop may not have
// begun when the test ends (this used to hang a suite now and then).
TEST(HttpLoopbackServer, ADroppedServerStopsEvenBeforeItListens) {
  // Repeated because the outcome depends on how two threads happen to interleave; a single round
  // would seldom meet the bad order.
  for (int i = 0; i < 200; ++i) {
    test::LoopbackHttp s;
    EXPECT_GT(s.port(), 0);
  }
}

TEST(HttpClient, ServerAddressKeepsItsSchemeAndABareHostGetsHttp) {
  struct Case {
    const char* server;
    const char* url;
  } cases[] = {
      {"shop.example", "http://shop.example/save-nkl.php"},
      {"shop.example:8080", "http://shop.example:8080/save-nkl.php"},
      {"https://shop.example", "https://shop.example/save-nkl.php"},
      {"HTTPS://shop.example/", "HTTPS://shop.example/save-nkl.php"},
      {"http://shop.example/api/", "http://shop.example/api/save-nkl.php"},
      {" shop.example ", "http://shop.example/save-nkl.php"},
  };
  // The scheme is recognised in either case but kept as written, outer spaces are dropped, and a
  // closing slash on the server does not double the one that opens the path.
  for (const Case& c : cases) EXPECT_EQ(serverUrl(c.server, "/save-nkl.php"), QString::fromLatin1(c.url)) << c.server;
}

TEST(HttpClient, MultipartFieldsGoInOrderWithTheirCharsets) {
  test::LoopbackHttp srv({{200, "ok"}});
  HttpClient http;
  Form f;
  f.add("action", "insert_log").addText("klname", QStringLiteral("ООО «Ромашка»")).addFile("f", "a.bin", "\x01\x02");
  const Response r = http.post(QStringLiteral("http://%1/save.php").arg(srv.host()), f);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "ok");
  EXPECT_EQ(r.charset, "windows-1251");
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/save.php");
  EXPECT_TRUE(seen[0].contentType.startsWith("multipart/form-data"));
  EXPECT_EQ(seen[0].userAgent, "Mozilla/3.0 (compatible; Indy Library)");
  EXPECT_EQ(seen[0].accept, "text/html, */*");
  EXPECT_EQ(seen[0].names(), (QList<QByteArray>{"action", "klname", "f"}));
  // A field given with add carries no type of its own; addText names its charset and addFile sends
  // a binary type with the file name.
  EXPECT_TRUE(seen[0].parts[0].contentType.isEmpty());
  EXPECT_EQ(seen[0].parts[0].data, "insert_log");
  EXPECT_EQ(seen[0].parts[1].contentType, "text/plain; charset=windows-1251");
  // The text is converted to windows-1251 before sending, so the bytes agree with the charset
  // named in the part.
  EXPECT_EQ(seen[0].parts[1].data, cp::toCp1251(QStringLiteral("ООО «Ромашка»")));
  EXPECT_EQ(seen[0].parts[2].contentType, "application/octet-stream");
  EXPECT_EQ(seen[0].parts[2].fileName, "a.bin");
  EXPECT_EQ(seen[0].parts[2].data, QByteArray("\x01\x02"));
}

TEST(HttpClient, AServerErrorIsAnAnswerAndNoServerIsATransportError) {
  test::LoopbackHttp srv({{500, "boom"}});
  HttpClient http;
  const Response r = http.get(QStringLiteral("http://%1/x").arg(srv.host()));
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(r.body, "boom");
  // A port nobody listens on.
  const int port = test::freePort();
  EXPECT_THROW(http.get(QStringLiteral("http://127.0.0.1:%1/x").arg(port)), HttpError);
}

// A body of megabytes comes in many pieces into the room its announced
// length made: whole and in order, and the next answer holds only its own.
TEST(HttpClient, ALargeBodyArrivesWholeAndTheNextOneAlone) {
  // The odd 17 bytes keep the size off round buffer boundaries, so the last piece is a short one.
  QByteArray big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
  // The i / 4093 term shifts the 26-letter pattern as it goes on; a plain repeat could hide pieces
  // that were lost or swapped.
  for (qsizetype i = 0; i < big.size(); ++i) big[i] = char('a' + (i * 7 + i / 4093) % 26);
  test::LoopbackHttp srv({{200, big}, {200, "tail"}});
  HttpClient http;
  const Response r = http.get(QStringLiteral("http://%1/big").arg(srv.host()));
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.header("Content-Length"), QByteArray::number(big.size()));
  // Compared inside EXPECT_TRUE so that a failure prints the size and not megabytes of text.
  EXPECT_TRUE(r.body == big) << r.body.size();
  EXPECT_EQ(http.get(QStringLiteral("http://%1/small").arg(srv.host())).body, "tail");
}

TEST(HttpClient, ASilentServerTimesOut) {
  // Listens but never answers.
  int port = 0;
  const int s = test::silentListener(&port);
  HttpClient http;
  http.setTimeoutMs(300);
  // The listener lets the connection open, so it is the wait for an answer that must run out.
  EXPECT_THROW(http.post(QStringLiteral("http://127.0.0.1:%1/x").arg(port), Form().add("a", "b")),
               HttpError);
  ::close(s);
}

TEST(HttpClient, HttpsTrustsOnlyACheckedCertificate) {
  QTemporaryDir tmp;
  const QString cert = tmp.path() + "/cert.pem", key = tmp.path() + "/key.pem";
  QProcess p;
  // Makes a self-signed certificate for two days. The address goes into subjectAltName as an IP
  // because the client connects by address, not by host name.
  p.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                      key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                      "subjectAltName=IP:127.0.0.1"});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  test::LoopbackHttp srv({{200, "secure"}}, cert, key);
  const QString url = QStringLiteral("https://%1/x").arg(srv.host());
  HttpClient http;
  // Must come before setCaFile: the same client and URL fail first and succeed after, so the CA
  // file alone makes the difference.
  EXPECT_THROW(http.get(url), HttpError);  // a certificate nobody vouches for
  // A self-signed certificate is its own issuer, so it can serve as the CA file.
  http.setCaFile(cert);
  const Response r = http.get(url);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "secure");
}

TEST(HttpClient, HttpsNeverFallsBackToPlainHttp) {
  // A plain-HTTP peer cannot complete the handshake: https never falls back
  // to an unchecked connection.
  test::LoopbackHttp srv;
  HttpClient http;
  http.setTimeoutMs(5000);
  EXPECT_THROW(http.get(QStringLiteral("https://%1/x").arg(srv.host())), HttpError);
  // No request was recorded, so nothing was sent in plain text after the handshake failed.
  EXPECT_TRUE(srv.seen().empty());
}

TEST(HttpClient, ARawBodyGoesAsItIsWithItsTypeAndTheClientsOwnAccept) {
  test::LoopbackHttp srv({{201, ""}, {200, "{}"}});
  HttpClient http;
  // Holds CRLF line ends and a two-byte UTF-8 letter, either of which a text conversion would
  // change.
  const QByteArray body = "{\r\n\"a\": \"\xd0\xaf\"\r\n}\r\n";
  EXPECT_EQ(http.postBody(QStringLiteral("http://%1/requests").arg(srv.host()), body, "application/json").status, 201);
  // Set between the two requests, so the first shows the default Accept and the second the
  // replacement.
  http.setHeader("Accept", "*/*");
  EXPECT_EQ(http.get(QStringLiteral("http://%1/requests/1").arg(srv.host())).body, "{}");
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].body, body);
  EXPECT_EQ(seen[0].contentType, "application/json");
  EXPECT_EQ(seen[0].accept, "text/html, */*");  // the default
  EXPECT_EQ(seen[1].method, "GET");
  EXPECT_EQ(seen[1].accept, "*/*");  // replaced, not doubled
}
