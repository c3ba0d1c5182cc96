// The export folder as an outbox, mailed to a loopback server the test
// starts; the unattended run by its command-line key.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QRegularExpression>

#include "base/text/CodePage.h"
#include "exchange/makers/csv/CsvOutbox.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "platform/SmtpLoopback.h"
#include "platform/sys/SecretBox.h"
#include "shell/WindowRegistry.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "exchange/makers/engine/MakerTestEnv.h"

namespace lmw::maker {
namespace {

// Checks how the csv files of an export folder are mailed and then moved to the archive folder of
// the day. The server or closed port comes first, because MailEnv needs its number for the mail
// account; twoRuns() then fills the folder. The outbox tests call SendCsvOutbox directly or
// through the window's button. The job tests save settings first and then start the whole run from
// its key, judging it by exit code, log and files. Files leave the folder only once a message has
// gone out.
struct MailEnv : test::MakerEnv {
  explicit MailEnv(int port) { test::setMailAccount(port); }
  // Two runs a second apart: 22 files waiting.
  MakerRun twoRuns() {
    MakerRun r = run("TFormRepSaleRuzediv2020");
    RunMakerReport(r);
    // One run writes 11 files whose names carry the time to the second. Without this step the
    // second run would use the same names, and there would not be 22 files.
    env.time.clock.advanceMs(1000);
    RunMakerReport(r);
    return r;
  }
  // Sorted by name so that it can be compared with a sorted list of attachments. If the day's
  // folder does not exist, the list is empty.
  QStringList archived() const {
    return QDir(exp + QStringLiteral("/Arhiv/2024-03-15")).entryList(QDir::Files, QDir::Name);
  }
};

// The port number is copied out before the server object is destroyed on return, so the caller
// gets a port that was open a moment ago and now refuses connections.
int closedPort() {
  test::LoopbackSmtp gone;
  return gone.port();  // nobody listens there once it is stopped
}

TEST(MakerOutbox, TwoRunsGoOutInOneMessageAndMoveToTheDaysArchive) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  MailEnv e(server.port());
  const MakerRun r = e.twoRuns();
  test::writeFile(e.exp + QStringLiteral("/old/kept.csv"), "x");                  // a subfolder
  test::writeFile(e.exp + QStringLiteral("/Arhiv/2024-03-14/sent.csv"), "y");     // sent yesterday
  // The count takes in the top level only: old/kept.csv and the file under Arhiv are not among the
  // 22.
  ASSERT_EQ(test::csvFiles(e.exp).size(), 22);
  // The spaces around the address are part of the case; the server must see it without them.
  const OutboxResult res = SendCsvOutbox(e.exp, QStringLiteral(" boss@maker.ru "), r.datb, r.date);
  EXPECT_TRUE(res.connected);
  EXPECT_EQ(res.count, 22);
  EXPECT_EQ(OutboxResultText(res), QStringLiteral("Отправлено на сервер обмена 22 файлов."));
  const QList<QJsonObject> msgs = server.messages();
  ASSERT_EQ(msgs.size(), 1);
  const QJsonObject m = msgs[0];
  // The environment's clock starts at 10:20:30 and twoRuns() moved it on by one second, hence
  // 10:20:31. The two dates at the end are the period passed in as r.datb and r.date.
  EXPECT_EQ(m[QStringLiteral("subject")].toString(),
            QStringLiteral("Автоматическая отправка отчета 15.03.2024 10:20:31 30.01.2024 - 15.03.2024"));
  EXPECT_EQ(m[QStringLiteral("body")].toString().trimmed().split(QRegularExpression(QStringLiteral("\r?\n"))),
            (QStringList{QStringLiteral("Автоматическая отправка отчета"),
                         QStringLiteral("Дата и время : 15.03.2024 10:20:31"),
                         QStringLiteral("30.01.2024 - 15.03.2024")}));
  EXPECT_EQ(m[QStringLiteral("charset")].toString(), QStringLiteral("windows-1251"));
  EXPECT_EQ(m[QStringLiteral("rcpt")].toArray().first().toString(), QStringLiteral("boss@maker.ru"));
  EXPECT_EQ(server.login(), QStringLiteral("shop"));
  QStringList names;
  for (const auto& a : m[QStringLiteral("attachments")].toArray()) {
    names << a.toObject()[QStringLiteral("name")].toString();
    // What was attached is what the run wrote.
    const QByteArray data = QByteArray::fromBase64(a.toObject()[QStringLiteral("b64")].toString().toLatin1());
    EXPECT_EQ(data, test::readFile(e.exp + QStringLiteral("/Arhiv/2024-03-15/") + names.last()));
  }
  // The order of the attachments in the message is not part of the check, so the names are sorted
  // to match archived().
  names.sort();
  EXPECT_EQ(names.size(), 22);
  EXPECT_TRUE(names.contains(QStringLiteral("sales_20240315102030.csv")));
  EXPECT_TRUE(names.contains(QStringLiteral("sales_20240315102031.csv")));
  EXPECT_FALSE(names.contains(QStringLiteral("kept.csv")));
  EXPECT_FALSE(names.contains(QStringLiteral("sent.csv")));
  EXPECT_EQ(e.archived(), names);
  EXPECT_TRUE(test::csvFiles(e.exp).isEmpty());
  EXPECT_TRUE(QFile::exists(e.exp + QStringLiteral("/old/kept.csv")));
  // A second sending finds nothing left.
  EXPECT_EQ(SendCsvOutbox(e.exp, QStringLiteral("boss@maker.ru"), r.datb, r.date).count, 0);
  // An empty folder still produces a message: the second one arrives without attachments, although
  // the count is 0.
  ASSERT_EQ(server.messages().size(), 2);
  EXPECT_TRUE(server.messages()[1][QStringLiteral("attachments")].toArray().isEmpty());
}

TEST(MakerOutbox, NoRecipientNoConnectionAndNothingMoves) {
  MailEnv e(closedPort());
  const MakerRun r = e.twoRuns();
  // A recipient of spaces counts as none. attempted stays false, which tells this case from a
  // server that cannot be reached.
  const OutboxResult res = SendCsvOutbox(e.exp, QStringLiteral("  "), r.datb, r.date);
  EXPECT_FALSE(res.attempted);
  EXPECT_EQ(res.count, 0);
  EXPECT_EQ(test::csvFiles(e.exp).size(), 22);
}

TEST(MakerOutbox, AServerThatIsDownLeavesTheFilesForTheNextSending) {
  MailEnv e(closedPort());
  const MakerRun r = e.twoRuns();
  const OutboxResult res = SendCsvOutbox(e.exp, QStringLiteral("boss@maker.ru"), r.datb, r.date);
  EXPECT_TRUE(res.attempted);
  EXPECT_FALSE(res.connected);
  EXPECT_EQ(res.count, 0);
  // The move to the archive depends on a successful sending. After a failed one all 22 files stay
  // where the next sending finds them.
  EXPECT_EQ(test::csvFiles(e.exp).size(), 22);
  EXPECT_TRUE(e.archived().isEmpty());
}

TEST(MakerOutbox, TheWindowsButtonSaysHowManyWentOut) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  MailEnv e(server.port());
  e.twoRuns();
  // The files come from another report's run. The button sends the csv files found in the chosen
  // folder, whichever window wrote them.
  TFormMakerReport w(*FindMakerWindow(QStringLiteral("TFormRepSaleVedamor")), 0);
  ASSERT_NE(w.ButSend, nullptr);
  w.EdExpDir->setText(e.exp);
  w.edits.value(QStringLiteral("Mail"))->setText(QStringLiteral("boss@maker.ru"));
  // Cleared so that the last box in the journal is the one shown by the button.
  e.env.boxes.rec.clear();
  w.ButSend->click();
  ASSERT_FALSE(e.env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(e.env.boxes.rec.journal.last().text, QStringLiteral("Отправлено на сервер обмена 22 файлов."));
  EXPECT_EQ(server.messages().size(), 1);
}

// ---- the unattended run ----

// The settings the operator saved: folder, recipient, groups 1 and 2.
void saveJobSettings(const test::MakerEnv& e, const char* cls) {
  // An unattended run has nobody to fill in the window, so folder, recipient and groups have to be
  // in the saved settings before the job starts.
  const MakerWindowRow& row = *FindMakerWindow(QString::fromLatin1(cls));
  MakerSettings s;
  s.values[QStringLiteral("Dir")] = e.exp;
  s.values[QStringLiteral("Mail")] = QStringLiteral("boss@maker.ru");
  s.groups = {{1, true}, {2, true}};
  SaveMakerIni(row, s, {1, 2, 3});
}

TEST(MakerJob, TheKeyWritesTheSetMailsItAndEndsWell) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  MailEnv e(server.port());
  registerMakerWindows(shell::windowRegistry());
  saveJobSettings(e, "TFormRepSaleRuzediv2020");
  QWidget owner;
  // The key is given in small letters here and in capitals in a later test; both start the job, so
  // its case does not matter.
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("krzk2020")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
  ASSERT_EQ(server.messages().size(), 1);
  EXPECT_EQ(server.messages()[0][QStringLiteral("attachments")].toArray().size(), 11);
  EXPECT_EQ(e.archived().size(), 11);
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());  // nothing asked or shown
  auto* w = qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QStringLiteral("TFormRepSaleRuzediv2020")));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->FlagAutoRep);
  // The stamp line of an unattended run carries no elapsed time.
  EXPECT_FALSE(w->MemoPrint->toPlainText().section(QLatin1Char('\n'), 0, 0).contains(QLatin1Char('(')));
}

TEST(MakerJob, AServerThatIsDownEndsTheJobBadlyWithALogLine) {
  MailEnv e(closedPort());
  registerMakerWindows(shell::windowRegistry());
  saveJobSettings(e, "TFormRepSaleVedamor");
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("VEDAMOR")}), &owner);
  ASSERT_TRUE(out.has_value());
  // The report itself succeeded, yet the failed sending alone makes the exit code non-zero.
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Ошибка соединения с почтовым сервером."))) << test::infolog().toStdString();
  EXPECT_EQ(test::csvFiles(e.exp).size(), 11);  // written, waiting for the next sending
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
}

TEST(MakerJob, AFailedRunEndsTheJobBadly) {
  MailEnv e(closedPort());
  registerMakerWindows(shell::windowRegistry());
  // No settings saved: no export folder, refused.
  QWidget owner;
  // saveJobSettings is not called here, so the run stops at the missing folder; the reason goes to
  // the log.
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("KRZK2020")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Не указана папка для экспорта."))) << test::infolog().toStdString();
}

}  // namespace
}  // namespace lmw::maker
