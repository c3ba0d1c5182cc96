// The message builder byte for byte, and what a real receiver makes of the
// messages our SMTP client sends.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/SmtpLoopback.h"
#include "platform/net/Codec.h"
#include "platform/net/Mime.h"
#include "platform/net/Smtp.h"
#include "support/LoopbackPort.h"

using namespace lmw;
using namespace lmw::net;

namespace {

// Date, message id and boundary are fixed so that the built bytes are the same on each run. The
// date carries its own offset, 3 * 3600 seconds, and so prints as +0300 whatever the machine's
// zone.
MimeMessage sample() {
  MimeMessage m;
  m.fromAddress = "shop@firm.ru";
  m.fromName = "shop@firm.ru";
  m.to = {"buyer@example.org"};
  m.subject = QStringLiteral("Прайс 01.02.26 9:05:00");
  m.body = QStringLiteral("Прайс\nДата и время : 01.02.26 9:05:00");
  m.date = QDateTime(QDate(2026, 2, 1), QTime(9, 5), Qt::OffsetFromUTC, 3 * 3600);
  m.messageId = "1.2@lmw";
  m.boundary = "BOUNDARY";
  return m;
}

// The user and password may be left out where the connection is expected to fail before any login.
SmtpAccount account(int port, const QString& user = {}, const QString& password = {}) {
  SmtpAccount a;
  a.host = "127.0.0.1";
  a.port = port;
  a.user = user;
  a.password = password;
  a.connectTimeoutSec = 5;
  return a;
}

}  // namespace

TEST(Codec, Md5AndBase64) {
  EXPECT_EQ(md5Hex(""), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_EQ(md5Hex("abc"), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
  // Lengths 0 to 3 cover each padding: one byte leaves two "=", two bytes leave one, three bytes
  // none.
  const std::pair<const char*, const char*> b64[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}};
  for (const auto& [plain, enc] : b64) {
    EXPECT_EQ(base64Encode(plain), QByteArray(enc));
    QByteArray back;
    ASSERT_TRUE(base64Decode(enc, back));
    EXPECT_EQ(back, QByteArray(plain));
  }
  QByteArray out;
  // Three characters are not a whole group of four, so the decoder must report failure rather than
  // return a part.
  EXPECT_FALSE(base64Decode("abc", out));
  // 60 bytes encode to 80 characters, enough to pass one line of 76; splitting at LF leaves the CR
  // on the first piece.
  EXPECT_EQ(base64Lines(QByteArray(60, 'x')).split('\n').first().size(), 77);  // 76 + CR
}

TEST(Codec, Md5OfManyTextsAtOnceGivesEachItsOwnDigest) {
  // Texts of every length about the block edges (55, 56, 63, 64, 119, 120
  // bytes…) and longer, in batches of one to more than eight, against the
  // digests Qt makes one by one.
  std::vector<QByteArray> texts;
  // A fixed seed gives the same texts on each run, so a failure can be repeated. The unsigned
  // arithmetic wraps by definition.
  uint32_t seed = 5;
  for (int len = 0; len <= 200; ++len) {
    QByteArray t(len, Qt::Uninitialized);
    for (char& c : t) {
      seed = seed * 1103515245u + 12345u;
      c = char(seed >> 16);
    }
    texts.push_back(t);
  }
  // One far longer text shares a batch with short ones, so the lengths within a batch differ
  // widely. It is text number 202, after lengths 0 to 200.
  texts.push_back(QByteArray(5000, 'x'));
  for (const size_t batch : {size_t(1), size_t(3), size_t(8), size_t(13), texts.size()}) {
    for (size_t first = 0; first < texts.size(); first += batch) {
      // The last batch may be short: 202 texts in batches of 13 leave 7, and in batches of 3 leave
      // the long text alone.
      const size_t n = std::min(batch, texts.size() - first);
      std::vector<const char*> data;
      std::vector<size_t> len;
      for (size_t i = first; i < first + n; ++i)
        data.push_back(texts[i].constData()), len.push_back(size_t(texts[i].size()));
      // The pointers in data look into texts, which must not change until the digests are made.
      // Lengths go separately because the bytes may include zeros.
      std::vector<std::array<unsigned char, 16>> digests(n);
      md5Many(data.data(), len.data(), n, digests.data());
      for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(digests[i].data()), 16),
                  QCryptographicHash::hash(texts[first + i], QCryptographicHash::Md5))
            << "length " << len[i] << ", batch " << batch;
    }
  }
}

// With no attachments the message is a single text part, and the boundary set in the sample
// appears nowhere.
TEST(Mime, PlainMessageByteForByte) {
  MimeMessage m = sample();
  const QByteArray expected =
      "From: \"shop@firm.ru\" <shop@firm.ru>\r\n"
      "To: buyer@example.org\r\n"
      "Subject: =?windows-1251?B?z/Dg6fEgMDEuMDIuMjYgOTowNTowMA==?=\r\n"
      "Date: Sun, 1 Feb 2026 09:05:00 +0300\r\n"
      "Message-ID: <1.2@lmw>\r\n"
      "MIME-Version: 1.0\r\n"
      "Content-Type: text/plain; charset=\"windows-1251\"\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n"
      "z/Dg6fENCsTg8uAg6CDi8OXs/yA6IDAxLjAyLjI2IDk6MDU6MDA=\r\n";
  EXPECT_EQ(buildMime(m), expected);
}

TEST(Mime, AttachmentsAndFoldedHeaders) {
  MimeMessage m = sample();
  // The subject is too long for one header line and also holds a line end followed by what reads
  // as a header, so folding and line-end handling are tried together.
  m.subject = QStringLiteral("Отчёт о продажах и остатках товаров по всем складам за месяц\r\nBcc: evil@x.ru");
  m.attachments.push_back({QStringLiteral("Остатки на складе №1 за декабрь 2026 года (полный).xlsx"), "", "\x01\x02"});
  m.attachments.push_back({"a.csv", "text/csv", "1;2\r\n"});
  const QByteArray wire = buildMime(m);
  // Splitting at LF keeps the CR, so 79 here means at most 78 characters of text in a line.
  for (const QByteArray& line : wire.split('\n')) EXPECT_LE(line.size(), 79) << line.toStdString();
  EXPECT_FALSE(wire.contains("\r\nBcc:"));  // a line end in the subject opens no header
  EXPECT_TRUE(wire.contains("Content-Type: multipart/mixed; boundary=\"BOUNDARY\"\r\n"));
  EXPECT_TRUE(wire.contains("Content-Disposition: attachment;\r\n filename=\"a.csv\"\r\n"));
  // A name outside ASCII is sent as numbered, percent-encoded pieces; %D0%9E is the UTF-8 of its
  // first letter, the Cyrillic О.
  EXPECT_TRUE(wire.contains("filename*0*=UTF-8''%D0%9E"));
  EXPECT_TRUE(wire.endsWith("--BOUNDARY--\r\n"));
}

TEST(Smtp, ReceiverSeesSenderRecipientsSubjectBodyAndFiles) {
  test::LoopbackSmtp server("shop", "s3cret");
  ASSERT_GT(server.port(), 0);
  MimeMessage m = sample();
  m.to = {"one@example.org", "two@example.org"};
  m.subject = QStringLiteral("Отчёт о продажах и остатках товаров по всем складам за месяц 01.02.26");
  // With the boundary empty, buildMime has to supply one, and the receiver finding both
  // attachments shows that it did.
  m.boundary.clear();
  // The length 3 is given because the data starts with a zero byte, at which a plain C string
  // would end.
  m.attachments.push_back(
      {QStringLiteral("Остатки на складе №1 за декабрь 2026 года (полный).xlsx"), "", QByteArray("\x00\xff\x10", 3)});
  m.attachments.push_back({"a.csv", "text/csv", "1;2\r\n"});
  SmtpAccount acc = account(server.port(), "shop", "s3cret");
  // The envelope's sender and recipients are passed apart from the message, so mail_from and rcpt
  // below check these arguments and not the headers.
  const SmtpResult r = sendSmtp(acc, m.fromAddress, m.to, buildMime(m));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(server.login(), "shop");
  const auto msgs = server.messages();
  // Two recipients still make one message: both are named in a single transaction. The assertion
  // also guards the index that follows.
  ASSERT_EQ(msgs.size(), 1);
  const QJsonObject o = msgs[0];
  EXPECT_EQ(o["mail_from"].toString(), "shop@firm.ru");
  EXPECT_EQ(o["rcpt"].toArray(), QJsonArray({"one@example.org", "two@example.org"}));
  EXPECT_EQ(o["subject"].toString(), m.subject);
  EXPECT_EQ(o["charset"].toString(), "windows-1251");
  // Mail lines end in CRLF while the sample body uses LF, hence the replacement before comparing.
  EXPECT_EQ(o["body"].toString().replace("\r\n", "\n"), QStringLiteral("Прайс\nДата и время : 01.02.26 9:05:00"));
  const auto atts = o["attachments"].toArray();
  ASSERT_EQ(atts.size(), 2);
  EXPECT_EQ(atts[0].toObject()["name"].toString(), m.attachments[0].fileName);
  // The receiver reports in JSON, which cannot hold raw bytes, so the file's data comes back as
  // base64.
  EXPECT_EQ(QByteArray::fromBase64(atts[0].toObject()["b64"].toString().toLatin1()), m.attachments[0].data);
  EXPECT_EQ(atts[1].toObject()["type"].toString(), "text/csv");
  EXPECT_TRUE(o["defects"].toArray().isEmpty());
}

TEST(Smtp, FailuresSayWhatWentWrongWithoutThePassword) {
  test::LoopbackSmtp server("shop", "s3cret");
  SmtpAccount acc = account(server.port(), "shop", "wrong-pass");
  SmtpResult r = sendSmtp(acc, "shop@firm.ru", {"a@b.ru"}, "Subject: x\r\n\r\nx\r\n");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.status, SmtpResult::Refused);
  EXPECT_FALSE(r.error.contains("wrong-pass"));
  EXPECT_TRUE(server.messages().isEmpty());

  // Nobody listens on a port we just had and gave back.
  const int freePort = test::freePort();
  // The loopback server is still running on its own port; this account points at another one.
  r = sendSmtp(account(freePort), "shop@firm.ru", {"a@b.ru"}, "x");
  EXPECT_EQ(r.status, SmtpResult::ConnectFailed);

  // Addresses that would break the SMTP commands are refused before connecting.
  r = sendSmtp(acc, "shop@firm.ru", {"a@b.ru>\r\nRCPT TO:<c@d.ru"}, "x");
  EXPECT_EQ(r.status, SmtpResult::Refused);
  // The account still has the wrong password, which gives Refused as well. Only this text shows
  // that the address check answered and not the login.
  EXPECT_EQ(r.error, QStringLiteral("Неправильный адрес получателя."));
  EXPECT_EQ(sendSmtp(SmtpAccount{}, "a@b.ru", {"c@d.ru"}, "x").status, SmtpResult::ConnectFailed);
}

TEST(Smtp, StartTlsWhenOfferedAndTheServerIsVerified) {
  QTemporaryDir dir;
  const QString cert = dir.filePath("cert.pem"), key = dir.filePath("key.pem");
  QProcess openssl;
  openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
                            "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
  // This also fails when openssl cannot be started; the exit code means something only after a
  // finished run.
  ASSERT_TRUE(openssl.waitForFinished(60000));
  ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
  test::LoopbackSmtp server("shop", "s3cret", cert, key);
  ASSERT_GT(server.port(), 0);
  const QByteArray msg = buildMime(sample());

  // A server whose certificate nobody vouches for gets neither password nor mail.
  SmtpAccount acc = account(server.port(), "shop", "s3cret");
  SmtpResult r = sendSmtp(acc, "shop@firm.ru", {"buyer@example.org"}, msg);
  EXPECT_FALSE(r.ok());
  // An empty login shows that the client stopped before authenticating, not merely that the mail
  // failed.
  EXPECT_TRUE(server.login().isEmpty());

  // A self-signed certificate is its own issuer, so naming it as the CA file is enough for the
  // same server to be accepted.
  acc.caFile = cert;
  r = sendSmtp(acc, "shop@firm.ru", {"buyer@example.org"}, msg);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  const auto msgs = server.messages();
  // One message after two attempts: the first left nothing behind.
  ASSERT_EQ(msgs.size(), 1);
  EXPECT_TRUE(msgs[0]["tls"].toBool());
  EXPECT_EQ(server.login(), "shop");
}
