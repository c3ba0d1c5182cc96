// The mail window sending to a mail server on 127.0.0.1, and the rules it
// applies before anything leaves.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/office/SendMail.h"
#include "common/ui/windows/FormSendMail.h"
#include "platform/SmtpLoopback.h"
#include "platform/sys/Clock.h"

using namespace lmw;

namespace {

// Points the mail settings at a local server and creates two files to attach. The member g is
// constructed before the constructor body runs, so the settings made there are covered by it.
struct MailSetup {
  explicit MailSetup(int port) {
    globals().MailSMTP = "127.0.0.1";
    globals().MailPort = QString::number(port);
    globals().MailUser = "shop";
    globals().MailPas = "s3cret";
    globals().MailAdres = "shop@firm.ru";
    globals().DirCommon = dir.path();
    // The length is given explicitly because the data starts with a zero byte; read as a C string
    // it would be empty.
    a = write("price.xlsx", QByteArray("\x00\x01xlsx", 6));
    b = write(QStringLiteral("Остатки №1.csv"), "1;2\r\n");
  }
  QString write(const QString& name, const QByteArray& data) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return f.fileName();
  }
  ScopedGlobals g;
  sys::ScopedManualTime time{QDateTime(QDate(2026, 2, 1), QTime(9, 5))};
  QTemporaryDir dir;
  QString a, b;
};

// Returns the message texts in the order shown, so one comparison checks the wording, the order
// and the number of messages.
QStringList texts(const RecordingPresenter& rec) {
  QStringList out;
  for (const auto& m : rec.journal) out << m.text;
  return out;
}

}  // namespace

TEST(SendMail, AddressRule) {
  const std::pair<const char*, bool> cases[] = {
      {"ivan@shop.ru", true}, {"ivan@shop.", false}, {"ivan.shop.ru", false},   {"iv.an@shop", true}, {"a@b", false},
      {"@.", false},          {"a b@c.ru", false},   {"a@b.ru\r\nRCPT", false}, {"<a@b.ru>", false},  {"", false},
  };
  // A dot is required but may stand before the @: "iv.an@shop" passes, "a@b" fails, and so does a
  // dot at the very end. Spaces, line breaks and angle brackets are refused.
  for (const auto& [a, ok] : cases) EXPECT_EQ(MailAddressAccepted(QString::fromUtf8(a)), ok) << a;
  // Both semicolon and comma separate addresses; surrounding blanks and empty parts are dropped.
  EXPECT_EQ(SplitMailAddresses(" a@b.ru; c@d.ru ,e@f.ru;; "), (QStringList{"a@b.ru", "c@d.ru", "e@f.ru"}));
  EXPECT_EQ(CheckMailRecipients("  ;  "), QStringLiteral("Не указан адрес получателя."));
  EXPECT_EQ(CheckMailRecipients("a@b.ru;bad"), QStringLiteral("Неправильный адрес получателя."));
  EXPECT_TRUE(CheckMailRecipients("a@b.ru;c@d.ru").isEmpty());
  // Text that is not a number, an empty setting and a value above the port range, such as 70000,
  // fall back to 25.
  for (const auto& [s, p] :
       std::initializer_list<std::pair<const char*, int>>{{"25", 25}, {"587", 587}, {"x", 25}, {"", 25}, {"70000", 25}})
    EXPECT_EQ(MailPortNumber(s), p) << s;
  // Blank names are dropped, and names that differ in case alone count as one, the first being
  // kept. The result is sorted, so A.txt comes before b.txt although it was given later.
  EXPECT_EQ(MailAttachmentList({"/t/b.txt", "", "/t/A.txt", "/t/a.TXT", "  "}), (QStringList{"/t/A.txt", "/t/b.txt"}));
}

TEST(SendMail, BodyWithAndWithoutMailTxt) {
  ScopedGlobals g;
  QTemporaryDir dir;
  const QDateTime t(QDate(2026, 2, 1), QTime(9, 5, 7));
  MailContent m = BuildMailContent(QStringLiteral("Прайс"), t, dir.path());
  EXPECT_EQ(m.subject, QStringLiteral("Прайс 01.02.26 9:05:07"));
  EXPECT_EQ(m.bodyLines, (QStringList{QStringLiteral("Прайс"), QStringLiteral("Дата и время : 01.02.26 9:05:07")}));
  QFile f(dir.filePath("MAIL.TXT"));  // the COMMON folder came from Windows
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(cp::toCp1251(QStringLiteral("С уважением,\r\nООО Ромашка\r\n")));
  // Closing flushes the text to disk before BuildMailContent reads the file.
  f.close();
  m = BuildMailContent(QStringLiteral("Прайс"), t, dir.path());
  // The file's text is added after the two standard lines, hence mid(2).
  EXPECT_EQ(m.bodyLines.mid(2), (QStringList{QStringLiteral("С уважением,"), QStringLiteral("ООО Ромашка")}));
}

TEST(FormSendMail, SendsTwoAttachmentsToTheServer) {
  test::LoopbackSmtp server("shop", "s3cret");
  ASSERT_GT(server.port(), 0);
  MailSetup setup(server.port());
  ScopedRecordingPresenter shown;
  TFormSendMail w;
  // The files are passed in reverse order with an empty name between them. The message must still
  // carry two attachments, with price.xlsx first.
  w.SetFile(setup.b, "", setup.a, QStringLiteral("Прайс-лист"), "buyer@example.org; boss@example.org");
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Отправка почты"));
  EXPECT_FALSE(w.MemoInfo->isVisible());
  ASSERT_TRUE(w.ButRun->isEnabled());
  // The checks follow directly, so the send has to be complete when click() returns.
  w.ButRun->click();
  EXPECT_EQ(texts(shown.rec), QStringList{QStringLiteral("Почта успешно отправлена.")});
  EXPECT_EQ(shown.rec.journal.value(0).caption, QStringLiteral("Сообщение."));
  EXPECT_FALSE(w.isVisible());  // closed after the send

  const auto msgs = server.messages();
  // Two recipients still make one message: both addresses are in its recipient list.
  ASSERT_EQ(msgs.size(), 1);
  const QJsonObject o = msgs[0];
  EXPECT_EQ(server.login(), "shop");
  EXPECT_EQ(o["mail_from"].toString(), "shop@firm.ru");
  EXPECT_TRUE(o["from"].toString().contains("<shop@firm.ru>"));
  EXPECT_EQ(o["rcpt"].toArray(), QJsonArray({"buyer@example.org", "boss@example.org"}));
  EXPECT_EQ(o["subject"].toString(), QStringLiteral("Прайс-лист 01.02.26 9:05:00"));
  // Line ends are normalised before comparing, so the check covers the wording and the line split,
  // not the transport's CRLF.
  EXPECT_EQ(o["body"].toString().replace("\r\n", "\n"), QStringLiteral("Прайс-лист\nДата и время : 01.02.26 9:05:00"));
  const auto atts = o["attachments"].toArray();
  ASSERT_EQ(atts.size(), 2);
  EXPECT_EQ(atts[0].toObject()["name"].toString(), "price.xlsx");
  EXPECT_EQ(atts[0].toObject()["type"].toString(), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
  EXPECT_EQ(QByteArray::fromBase64(atts[0].toObject()["b64"].toString().toLatin1()), QByteArray("\x00\x01xlsx", 6));
  EXPECT_EQ(atts[1].toObject()["name"].toString(), QStringLiteral("Остатки №1.csv"));
  EXPECT_EQ(QByteArray::fromBase64(atts[1].toObject()["b64"].toString().toLatin1()), QByteArray("1;2\r\n"));
}

TEST(FormSendMail, RefusesBlankAndInvalidRecipients) {
  test::LoopbackSmtp server;
  MailSetup setup(server.port());
  ScopedRecordingPresenter shown;
  TFormSendMail w;
  w.SetFile({setup.a}, QStringLiteral("Отчёт"), "   ");
  w.show();
  w.ButRun->click();
  // The second click repeats the send with text that is not blank but has no @, so the two
  // refusals have different messages.
  w.EdMail->setText("buyer.example.org");
  w.ButRun->click();
  EXPECT_EQ(texts(shown.rec), (QStringList{QStringLiteral("Не указан адрес получателя."),
                                           QStringLiteral("Неправильный адрес получателя.")}));
  EXPECT_TRUE(w.isVisible());  // open for the operator to correct
  EXPECT_TRUE(w.ButRun->isEnabled());
  EXPECT_TRUE(w.EdMail->text() == "buyer.example.org");
  // An empty recipient passed directly is refused as well, with false as the result instead of an
  // exception.
  EXPECT_FALSE(w.RunWork("", true));
  EXPECT_TRUE(server.messages().isEmpty());  // nothing went anywhere
}

TEST(FormSendMail, FailuresAreReportedAndThePasswordNeverShown) {
  test::LoopbackSmtp server("shop", "s3cret");
  MailSetup setup(server.port());
  // The wrong password contains the right one, so a single search for "s3cret" in messages and
  // fields covers both.
  globals().MailPas = "wrong-s3cret";
  ScopedRecordingPresenter shown;
  TFormSendMail w;
  w.SetFile({setup.a}, QStringLiteral("Отчёт"), "buyer@example.org");
  w.show();
  w.ButRun->click();
  ASSERT_EQ(shown.rec.journal.size(), 1);
  EXPECT_TRUE(shown.rec.journal[0].text.startsWith(QStringLiteral("Почта не отправлена")));
  EXPECT_FALSE(shown.rec.journal[0].text.contains("s3cret"));
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(server.messages().isEmpty());
  for (QLineEdit* e : w.findChildren<QLineEdit*>()) EXPECT_FALSE(e->text().contains("s3cret"));

  // An unattended caller learns of a refused send by an exception.
  EXPECT_THROW(w.RunWork("buyer@example.org", false), MailError);

  // No server: the connection message.
  shown.rec.clear();
  globals().MailSMTP = "127.0.0.1";
  // A port where no server is expected, so the failure comes from connecting and not from the
  // login. With true as the second argument RunWork reports it in a message and returns false,
  // where false made it throw above.
  globals().MailPort = "1";
  EXPECT_FALSE(w.RunWork("buyer@example.org", true));
  EXPECT_EQ(texts(shown.rec), QStringList{QStringLiteral("Ошибка соединения с почтовым сервером.")});
}

TEST(FormSendMail, UnconfiguredMailDisablesSending) {
  ScopedGlobals g;
  globals().MailSMTP = "smtp.firm.ru";
  // A user name made of a blank counts as not configured, even though a server is set: the hint
  // appears and the send button is disabled.
  globals().MailUser = " ";
  TFormSendMail w;
  w.show();
  EXPECT_TRUE(w.MemoInfo->isVisible());
  EXPECT_TRUE(w.MemoInfo->toPlainText().contains(QStringLiteral("Настройка / Конфигурация программы.")));
  EXPECT_FALSE(w.ButRun->isEnabled());
  EXPECT_EQ(w.Label1->text(), QStringLiteral("E-mail получателя"));
}
