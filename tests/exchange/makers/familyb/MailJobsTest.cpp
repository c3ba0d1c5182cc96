// The Norvel set zipped by the real archiver and mailed to a loopback
// server; the unattended runs by their command-line keys.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "exchange/makers/familyb/ReportMail.h"
#include "platform/proc/Archiver.h"
#include "exchange/makers/familyb/SixFileSet.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyb/ui/FamilyBWindowsUi.h"
#include "platform/SmtpLoopback.h"
#include "shell/WindowRegistry.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "FamilyBEnv.h"

namespace lmw::maker {
namespace {

// The port is read before gone is destroyed on return, so the caller gets a number that was free
// to bind a moment ago and has no listener now. Mail sent to it fails at the connection, without
// waiting on a silent server.
int closedPort() {
  test::LoopbackSmtp gone;
  return gone.port();  // nobody listens there once it is stopped
}

// The names an independent reader lists in the archive.
QStringList unzipNames(const QString& zip) {
  // A failed or hung unzip returns a marker name instead of an empty list, so the comparison in
  // the test fails with a readable cause. The names are sorted because the order of entries in the
  // archive is not part of what is checked.
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {QStringLiteral("<unzip failed>")};
  QStringList names = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  names.sort();
  return names;
}

// The order of the message is kept, unlike in unzipNames, because the run without an archive is
// checked for the order of its attachments too.
QStringList attachmentNames(const QJsonObject& m) {
  QStringList names;
  for (const auto& a : m[QStringLiteral("attachments")].toArray()) names << a.toObject()[QStringLiteral("name")].toString();
  return names;
}

// Norvel's saved settings: folder, recipient, groups 1 and 2, and what the
// settings file holds of the archive switch (none: the default).
void saveNorvel(const test::FamilyBEnv& e, const QString& to, const char* flagZip = nullptr) {
  const MakerWindowRow& row = *FindMakerWindowB(QStringLiteral("TFormRepSaleNorvelNew"));
  MakerSettings s;
  s.values[QStringLiteral("Dir")] = e.exp();
  s.values[QStringLiteral("SendMail")] = to;
  s.groups = {{1, true}, {2, true}};
  SaveMakerIni(row, s, {1, 2, 3});
  if (flagZip) {
    // The switch is appended as raw text, so this has to follow SaveMakerIni, which writes the
    // file. With flagZip null the key stays absent and the window falls back on its default; "0"
    // gives the line FlagZip=0.
    QByteArray ini = test::readFile(MakerIniPath(row));
    ini += QByteArray("FlagZip=") + flagZip + "\r\n";
    test::writeFile(MakerIniPath(row), ini);
  }
}

// Covers the path from the settings file to the mail: settings are saved, loaded into the window
// by its button, the set is written, the folder's text files are packed and one archive is sent.
TEST(NorvelMail, LoadedDefaultsMailOneArchiveOfEveryTextFile) {
  // The server comes first because the mail account needs its port, and the account is set only
  // after the environment is built.
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::FamilyBEnv e;
  test::setMailAccount(server.port());
  saveNorvel(e, QStringLiteral(" boss@maker.ru "));
  EXPECT_FALSE(test::readFile(MakerIniPath(*FindMakerWindowB(QStringLiteral("TFormRepSaleNorvelNew")))).contains("FlagZip"));
  // Another report's text file is packed too; an old archive's entry is not.
  test::writeFile(e.exp() + QStringLiteral("/other.txt"), "x");
  test::writeFile(e.exp() + QStringLiteral("/note.csv"), "y");
  // The old archive is made under the name the run will use. The archiver's a command adds to an
  // archive that exists, so note.csv would still be listed afterwards if the run did not remove
  // the old file first.
  ASSERT_TRUE(proc::RunArchiver({QStringLiteral("a"), QStringLiteral("-tzip"), e.exp() + QStringLiteral("/out.zip"),
                                 e.exp() + QStringLiteral("/note.csv")},
                                e.exp() + QStringLiteral("/out.zip")));
  TFormMakerReport w(*FindMakerWindowB(QStringLiteral("TFormRepSaleNorvelNew")), 0);
  w.show();
  // Loading must come before the run: it brings in the folder, the recipient and the archive
  // switch, which counts as on when the file has no such key. The next test skips this click and
  // gets separate files.
  w.ButLoad->click();
  w.ButtonWork->click();
  EXPECT_TRUE(e.maker.env.boxes.rec.journal.isEmpty());
  ASSERT_EQ(server.messages().size(), 1);
  const QJsonObject m = server.messages()[0];
  EXPECT_EQ(attachmentNames(m), QStringList{QStringLiteral("out.zip")});
  // Seven names: the six files of the set and other.txt, which the *.txt mask also takes in.
  EXPECT_EQ(unzipNames(e.exp() + QStringLiteral("/out.zip")),
            (QStringList{"nvcatal.txt", "nvclient.txt", "nvrest.txt", "nvsales.txt", "nvsr.txt", "nvwh.txt", "other.txt"}));
  // What was mailed is the archive of this run.
  EXPECT_EQ(QByteArray::fromBase64(m[QStringLiteral("attachments")].toArray()[0].toObject()[QStringLiteral("b64")].toString().toLatin1()),
            test::readFile(e.exp() + QStringLiteral("/out.zip")));
  EXPECT_EQ(m[QStringLiteral("subject")].toString(),
            QStringLiteral("Автоматическая отправка отчета 15.03.2024 10:20:30 30.01.2024 - 15.03.2024"));
  // The body is split on either kind of line ending and trimmed, so only its three lines count,
  // not how the transfer ended them.
  EXPECT_EQ(m[QStringLiteral("body")].toString().trimmed().split(QRegularExpression(QStringLiteral("\r?\n"))),
            (QStringList{QStringLiteral("Автоматическая отправка отчета"),
                         QStringLiteral("Дата и время : 15.03.2024 10:20:30"),
                         QStringLiteral("30.01.2024 - 15.03.2024")}));
  EXPECT_EQ(m[QStringLiteral("charset")].toString(), QStringLiteral("windows-1251"));
  // The address was saved with a blank on each side; the server must receive it trimmed.
  EXPECT_EQ(m[QStringLiteral("rcpt")].toArray().first().toString(), QStringLiteral("boss@maker.ru"));
  EXPECT_EQ(server.login(), QStringLiteral("shop"));  // the sealed password opened
}

TEST(NorvelMail, ARunBeforeLoadingMailsTheSixFilesInTheirOrder) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::FamilyBEnv e;
  test::setMailAccount(server.port());
  // The fields are filled by hand and nothing is loaded, so the archive switch keeps the state of
  // a newly opened window, in which the files go out one by one.
  TFormMakerReport w(*FindMakerWindowB(QStringLiteral("TFormRepSaleNorvelNew")), 0);
  w.show();
  w.EdExpDir->setText(e.exp());
  w.edits.value(QStringLiteral("SendMail"))->setText(QStringLiteral("boss@maker.ru"));
  w.ButtonWork->click();
  ASSERT_EQ(server.messages().size(), 1);
  const QJsonObject m = server.messages()[0];
  // Checked against the program's own order and then against names written out here, so a change
  // to that order cannot pass unnoticed.
  EXPECT_EQ(attachmentNames(m), SixFileMailOrder(*FindSixFileVariant(QStringLiteral("TFormRepSaleNorvelNew"))));
  EXPECT_EQ(attachmentNames(m), (QStringList{"nvcatal.txt", "nvclient.txt", "nvrest.txt", "nvsales.txt", "nvsr.txt",
                                             "nvwh.txt"}));
  for (const auto& a : m[QStringLiteral("attachments")].toArray()) {
    const QJsonObject o = a.toObject();
    EXPECT_EQ(QByteArray::fromBase64(o[QStringLiteral("b64")].toString().toLatin1()),
              test::readFile(e.exp() + QLatin1Char('/') + o[QStringLiteral("name")].toString()));
  }
  EXPECT_FALSE(QFileInfo::exists(e.exp() + QStringLiteral("/out.zip")));
  // A blank recipient sends nothing.
  w.edits.value(QStringLiteral("SendMail"))->setText(QStringLiteral("  "));
  w.ButtonWork->click();
  // The server keeps its messages between runs, so a count still at 1 means the second run sent
  // nothing.
  EXPECT_EQ(server.messages().size(), 1);
  // A server that is down is told by hand; the files stay.
  test::setMailAccount(closedPort());
  w.edits.value(QStringLiteral("SendMail"))->setText(QStringLiteral("boss@maker.ru"));
  w.ButtonWork->click();
  // The assertion stops the test here when no box was shown, since last() must not be called on an
  // empty journal.
  ASSERT_FALSE(e.maker.env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(e.maker.env.boxes.rec.journal.last().text, QStringLiteral("Ошибка соединения с почтовым сервером."));
  EXPECT_EQ(e.maker.env.boxes.rec.journal.last().caption, QStringLiteral("Сообщение."));
  EXPECT_TRUE(QFileInfo::exists(e.exp() + QStringLiteral("/nvsales.txt")));
}

TEST(NorvelMail, AnArchiveThatCannotBeMadeIsTold) {
  test::FamilyBEnv e;
  // The archiver fails: a folder that is not there.
  EXPECT_THROW(ZipReportFiles(e.exp() + QStringLiteral("/missing"), QStringLiteral("out.zip"), QStringLiteral("*.txt")),
               std::runtime_error);
  // An old archive that cannot be removed is not added to.
  QDir().mkpath(e.exp() + QStringLiteral("/out.zip/inside"));
  // out.zip is now a folder with another folder inside, which cannot be deleted as a file, so the
  // call has to throw before it packs anything.
  EXPECT_THROW(ZipReportFiles(e.exp(), QStringLiteral("out.zip"), QStringLiteral("*.txt")), std::runtime_error);
}

// ---- the unattended runs ----

void saveSet(const test::FamilyBEnv& e, const char* cls) {
  const MakerWindowRow& row = *FindMakerWindowB(QString::fromLatin1(cls));
  MakerSettings s;
  s.values[QStringLiteral("Dir")] = e.exp();
  s.values[QStringLiteral("LocalBaseName")] = QStringLiteral("Л1");
  s.groups = {{1, true}, {2, true}};
  SaveMakerIni(row, s, {1, 2, 3});
}

// The main window's part: the job's window is its child.
std::optional<shell::JobOutcome> runKey(const char* key, QWidget& owner) {
  return shell::RunStartJob(shell::ParseStartKeys({QString::fromLatin1(key)}), &owner);
}

TEST(FamilyBJobs, EachKeyWritesItsSetIntoTheSavedFolderAndEndsWell) {
  struct Job {
    const char* key;
    const char* cls;
    const char* file;
  };
  // A key need not resemble its window's class: BREVIK runs TFormRepSaleQJV. One file of each set
  // stands for the whole set.
  for (const Job& j : {Job{"denvargroup", "TFormRepSaleDenvar", "dvsales.txt"},
                       Job{"BREVIK", "TFormRepSaleQJV", "qjvsales.txt"},
                       Job{"KVARNEL", "TFormRepSaleKvarnel", "kvwh.txt"},
                       Job{"HALBRIN", "TFormRepSaleHalbrin2015", "hbsales.txt"}}) {
    SCOPED_TRACE(j.key);
    test::FamilyBEnv e;
    registerMakerWindowsB(shell::windowRegistry());
    saveSet(e, j.cls);
    // The owner is declared after the environment and so destroyed before it, taking the job's
    // window along while the environment still exists.
    QWidget owner;
    const auto out = runKey(j.key, owner);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(e.exp() + QLatin1Char('/') + QString::fromLatin1(j.file)));
    EXPECT_TRUE(e.maker.env.boxes.rec.journal.isEmpty());
    // The window is still open after the job because owner is alive; the null check guards the two
    // lines that use it.
    auto* w = qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QString::fromLatin1(j.cls)));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->FlagAutoRep);
    EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  }
}

TEST(FamilyBJobs, NorvelMailsTheArchiveAndAServerThatIsDownEndsTheJobBadly) {
  {
    // The inner block ends the first server, window and environment before the second half builds
    // its own, so the two never share a folder or the global settings.
    test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
    test::FamilyBEnv e;
    test::setMailAccount(server.port());
    registerMakerWindowsB(shell::windowRegistry());
    saveNorvel(e, QStringLiteral("boss@maker.ru"));
    QWidget owner;
    const auto out = runKey("NORVEL", owner);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_EQ(attachmentNames(server.messages()[0]), QStringList{QStringLiteral("out.zip")});
  }
  test::FamilyBEnv e;
  test::setMailAccount(closedPort());
  registerMakerWindowsB(shell::windowRegistry());
  // With the switch at 0 no archive is made, so the last two checks find the separate files left
  // in the folder and no out.zip, even though the mailing failed.
  saveNorvel(e, QStringLiteral("boss@maker.ru"), "0");  // separate files, by an edit of the file
  QWidget owner;
  const auto out = runKey("NORVEL", owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_NE(out->exitCode, 0);
  // The same text appears in a message box when the window is run by hand; unattended it must
  // reach the log instead, as nobody is there to close a box.
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Ошибка соединения с почтовым сервером."))) << test::infolog().toStdString();
  EXPECT_TRUE(e.maker.env.boxes.rec.journal.isEmpty());  // no box unattended
  EXPECT_TRUE(QFileInfo::exists(e.exp() + QStringLiteral("/nvsales.txt")));
  EXPECT_FALSE(QFileInfo::exists(e.exp() + QStringLiteral("/out.zip")));
}

TEST(FamilyBJobs, VodalisInFileModeEndsBadlyWithALogLine) {
  test::FamilyBEnv e;
  registerMakerWindowsB(shell::windowRegistry());
  // Folder and groups are saved as for the jobs that succeed, so the bad ending comes from the set
  // itself and not from incomplete settings.
  saveSet(e, "TFormRepSaleVodalis");
  QWidget owner;
  const auto out = runKey("VQD", owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("не поддерживается"))) << test::infolog().toStdString();
  EXPECT_TRUE(e.maker.env.boxes.rec.journal.isEmpty());
}

}  // namespace
}  // namespace lmw::maker
