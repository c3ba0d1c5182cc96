// The Zovuved set of 2023 (the six-file writer's row "ya", "4101") in both
// modes against the fixture's reference, zipped by the real archiver and
// mailed to a loopback server, run by its key and from its menu item.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>

#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/familyb/SixFileSet.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyc/FamilyCWindows.h"
#include "exchange/makers/familyc/ui/FamilyCWindowsUi.h"
#include "exchange/makers/familyb/FamilyBEnv.h"
#include "platform/SmtpLoopback.h"
#include "platform/proc/Archiver.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "store/FileTable.h"

namespace lmw::maker {
namespace zovuved_test {

// Runs one report set end to end and compares what it leaves on disk, in the mail and in the
// message boxes. Two tests build a run directly, in file mode and in SQL mode, and hold its six
// files against the reference; the others go through the form, the start key or the menu item.
// They share the globals, the window registry and the row's ini file, so the environment is
// created before settings are saved or a window is opened. The mail tests also point the account
// at a loopback port before the run starts.
const char* const kYa = "TFormRepSaleYa2023";

// The lookup result is dereferenced at once, so the family C table has to hold a row for kYa.
const MakerWindowRow& yaRow() { return *FindMakerWindowC(QString::fromLatin1(kYa)); }

// Builds the run without a window or an ini file. Groups 1 and 2 are ticked and 3 is not; yaArgs
// names the same two, and the two lists must change together or the files stop matching the
// reference.
MakerRun yaRun(const QString& dir) {
  MakerRun r;
  r.row = &yaRow();
  r.component = QStringLiteral("FormRepSaleYa2023");
  r.settings.values[QStringLiteral("Dir")] = dir;
  r.settings.groups = {{1, true}, {2, true}, {3, false}};
  return r;
}

QJsonObject yaArgs(const QString& mode) {
  return {{"set", "sixfile"},
          {"variant", "zovuved"},
          {"mode", mode},
          {"date", QJsonArray{15, 3, 2024}},
          {"groups", QJsonArray{1, 2}},
          {"suffix", QStringLiteral("Б1")},
          {"firm", globals().FirmName},
          {"address", globals().FirmAdress}};
}

// Kept in alphabetical order because it is compared with two things: the sorted archive listing,
// and the attachments in the order they were sent.
const QStringList kSix = {"yacatal.txt", "yaclient.txt", "yarest.txt", "yasales.txt", "yasr.txt", "yawh.txt"};

// The port number is taken before the local server is destroyed at the return, so callers get a
// port whose listener has just gone.
int closedPort() {
  test::LoopbackSmtp gone;
  return gone.port();
}

// Keeps the message's own order and does not sort, so a comparison with kSix also checks the
// sending order. A message without attachments gives an empty list.
QStringList attachmentNames(const QJsonObject& m) {
  QStringList names;
  for (const auto& a : m[QStringLiteral("attachments")].toArray()) names << a.toObject()[QStringLiteral("name")].toString();
  return names;
}

// What `unzip -l` lists in the archive, by name.
QStringList unzipList(const QString& zip) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-l"), zip});
  // A missing unzip, a timeout of 30 seconds or a bad exit code comes back as a one-item marker
  // list, so the comparison fails with a readable reason instead of an empty list.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {QStringLiteral("<unzip failed>")};
  QStringList names;
  // Four fields are required: length, date, time, name. "120  2024-03-15 10:20  yasr.txt" yields
  // yasr.txt, the heading and dashes fail on the leading number, and the closing "720  6 files"
  // fails for having only three fields. A name with a blank in it would not match either.
  static const QRegularExpression line(QStringLiteral("^\\s*\\d+\\s+\\S+\\s+\\S+\\s+(\\S+)$"));
  for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    const auto m = line.match(l.trimmed().isEmpty() ? QString() : l);
    if (m.hasMatch()) names << m.captured(1);
  }
  // The order inside the archive is dropped here, so only the set of names is compared.
  names.sort();
  return names;
}

// Writes the ini that the form's load button and the start key read later. With flagZip left null
// the file has no FlagZip line.
void saveYa(const QString& dir, const QString& to, const char* flagZip = nullptr) {
  MakerSettings s;
  s.values[QStringLiteral("Dir")] = dir;
  s.values[QStringLiteral("SendMail")] = to;
  s.groups = {{1, true}, {2, true}};
  SaveMakerIni(yaRow(), s, {1, 2, 3});
  if (flagZip) {
    QByteArray ini = test::readFile(MakerIniPath(yaRow()));
    // The ordinary save does not write this key, so it is appended as raw text and belongs to
    // whichever section stands last in the file.
    ini += QByteArray("FlagZip=") + flagZip + "\r\n";
    test::writeFile(MakerIniPath(yaRow()), ini);
  }
}

// Goes through the same key parsing and job call as a start with that key. The optional is handed
// on as it is, so callers assert that it has a value before reading the exit code.
std::optional<shell::JobOutcome> runKey(const char* key, QWidget& owner) {
  return shell::RunStartJob(shell::ParseStartKeys({QString::fromLatin1(key)}), &owner);
}

TEST(ZovuvedFile, TheSixFilesEqualTheReference) {
  test::FamilyBEnv e;
  // Stops at once if the storage is not on the file side, since the reference below is asked for
  // in file mode.
  ASSERT_EQ(makerRepStorage().side(), StoreSide::File);
  MakerRun r = yaRun(e.exp());
  RunMakerReport(r);
  ASSERT_EQ(r.written.size(), 6);
  test::expectFiles(e.exp(), test::familyBReference(yaArgs(QStringLiteral("file"))), 6);
  EXPECT_EQ(test::csvMisfits(r.written, QStringLiteral("\t")), 0);
  const QString sales = test::exported(e.exp(), QStringLiteral("yasales.txt"));
  const QString sr = test::exported(e.exp(), QStringLiteral("yasr.txt"));
  const QString rest = test::exported(e.exp(), QStringLiteral("yarest.txt"));
  // Headers end in "manfid" for the stock and sales, "manfind" elsewhere.
  EXPECT_TRUE(rest.startsWith(QStringLiteral("whcode\tcode\tcurr_date")));
  // section(..., 0, 0) cuts the text at the first line end, so the check sees the header alone and
  // proves which column is last.
  EXPECT_TRUE(rest.section(QStringLiteral("\r\n"), 0, 0).endsWith(QStringLiteral("\tweight\tmanfid")));
  EXPECT_TRUE(sales.section(QStringLiteral("\r\n"), 0, 0).endsWith(QStringLiteral("\tvat\tmanfid")));
  EXPECT_TRUE(test::exported(e.exp(), QStringLiteral("yacatal.txt")).startsWith(QStringLiteral("code\tart\tbarcode\tname\tpack\tmanfind\r\n")));
  // The fixed representative, then "(нет)" and the managers.
  EXPECT_TRUE(sr.startsWith(QStringLiteral("tpcode\ttpname\ttptypeid\tmanfind\r\nТП не определён\tТП не определён\t2\t4101\r\n0-Б1\t(нет)\t2\t4101\r\n")));
  // Number 40 on two days stays two rows, each numbered with its day; a
  // return of the same invoice is a row of kind 1.
  EXPECT_TRUE(sales.contains(QStringLiteral("1\t8000-Б1\t20240305\t\t\t40-20240305-Б1\t\t0\t")));
  // Same day and same invoice number as the row before it; only the kind field differs, 1 instead
  // of 0.
  EXPECT_TRUE(sales.contains(QStringLiteral("1\t8000-Б1\t20240305\t\t\t40-20240305-Б1\t\t1\t")));
  EXPECT_TRUE(sales.contains(QStringLiteral("1\t8000-Б1\t20240306\t\t\t40-20240306-Б1\t\t0\t")));
  EXPECT_TRUE(test::exported(e.exp(), QStringLiteral("yawh.txt")).endsWith(QStringLiteral("1\tООО Фирма\tг. Тула центр\t4101\r\n")));
}

class ZovuvedSql : public test::FamilyBSqlFixture {
 protected:
  void SetUp() override {
    // The base goes first, so the values below are laid over whatever it has set up.
    test::FamilyBSqlFixture::SetUp();
    LoadGrupNameFile(fileTable().ttname.path, namedLists().TTNames);
    Globals& g = globals();
    // The firm name has blanks on both sides and the address one at its end. yaArgs passes these
    // same strings to the reference, so both sides start from the untrimmed text.
    g.FirmName = QStringLiteral(" ООО Фирма ");
    g.FirmAdress = QStringLiteral("г. Тула ");
    // Must equal the suffix in yaArgs, since it ends the codes in the files, as in 8030-Б1.
    g.BaseName = QStringLiteral("Б1");
  }
};

// SQL mode does not keep the store's documents and goods: the set reads
// the database there.
TEST_F(ZovuvedSql, TheSixFilesComeFromTheDatabase) {
  const FileTable& ft = fileTable();
  // remove() returns false for a file that is not there, so the assertion also proves that the
  // files existed before the run had to do without them.
  for (const QString& p : {ft.baza.path, ft.nz_a.path, ft.nt_a.path, ft.pz_a.path, ft.pt_a.path})
    ASSERT_TRUE(QFile::remove(p)) << p.toStdString();
  MakerRun r = yaRun(env->exp);
  RunMakerReport(r);
  QJsonObject a = yaArgs(QStringLiteral("sql"));
  // The SQL reference also needs the numbers held by the fixture; the file mode call has no such
  // argument.
  a[QStringLiteral("numbers")] = numbers;
  test::expectFiles(env->exp, test::familyBReference(a), 6);
  EXPECT_TRUE(test::exported(env->exp, QStringLiteral("yasales.txt")).contains(QStringLiteral("\t8030-Б1\t20240305\t")));
}

TEST(ZovuvedMail, TheArchiveOfThisRunIsMailed) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::FamilyBEnv e;
  test::setMailAccount(server.port());
  // The address is saved with blanks around it, and the recipient check at the end expects it
  // without them.
  saveYa(e.exp(), QStringLiteral(" chain@zovuved.ru "));
  EXPECT_FALSE(test::readFile(MakerIniPath(yaRow())).contains("FlagZip"));  // never written
  // An archive left by an earlier run holds a file this run does not pack.
  test::writeFile(e.exp() + QStringLiteral("/stale.csv"), "old");
  // The old archive has the same path as the new one. Adding to it instead of replacing it would
  // leave stale.csv in the listing compared with kSix.
  ASSERT_TRUE(proc::RunArchiver({QStringLiteral("a"), QStringLiteral("-tzip"), e.exp() + QStringLiteral("/out.zip"),
                                 e.exp() + QStringLiteral("/stale.csv")},
                                e.exp() + QStringLiteral("/out.zip")));
  TFormMakerReport w(yaRow(), 0);
  w.show();
  // Loading must come before the run: it brings in the folder and the recipient, and with no
  // FlagZip line in the ini it leaves the archive switched on.
  w.ButLoad->click();
  w.ButtonWork->click();
  EXPECT_TRUE(e.maker.env.boxes.rec.journal.isEmpty());
  ASSERT_EQ(server.messages().size(), 1);
  const QJsonObject m = server.messages()[0];
  EXPECT_EQ(attachmentNames(m), QStringList{QStringLiteral("out.zip")});
  EXPECT_EQ(unzipList(e.exp() + QStringLiteral("/out.zip")), kSix);
  // The decoded attachment must match the file on disk byte for byte, so the mail carries this
  // run's finished archive.
  EXPECT_EQ(QByteArray::fromBase64(
                m[QStringLiteral("attachments")].toArray()[0].toObject()[QStringLiteral("b64")].toString().toLatin1()),
            test::readFile(e.exp() + QStringLiteral("/out.zip")));
  // The moment of sending comes first, then the period, 45 days from 30.01 to 15.03 in a leap
  // year. An exact match down to the second needs the environment's fixed clock.
  EXPECT_EQ(m[QStringLiteral("subject")].toString(),
            QStringLiteral("Автоматическая отправка отчета 15.03.2024 10:20:30 30.01.2024 - 15.03.2024"));
  // Either kind of line end is accepted, and trimming removes a closing one that would add an
  // empty fourth item.
  EXPECT_EQ(m[QStringLiteral("body")].toString().trimmed().split(QRegularExpression(QStringLiteral("\r?\n"))),
            (QStringList{QStringLiteral("Автоматическая отправка отчета"),
                         QStringLiteral("Дата и время : 15.03.2024 10:20:30"), QStringLiteral("30.01.2024 - 15.03.2024")}));
  EXPECT_EQ(m[QStringLiteral("rcpt")].toArray().first().toString(), QStringLiteral("chain@zovuved.ru"));
}

TEST(ZovuvedMail, WithoutTheArchiveSwitchTheSixFilesGoInTheirOrder) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::FamilyBEnv e;
  test::setMailAccount(server.port());
  // Before loading the settings the switch is off: six attachments.
  TFormMakerReport w(yaRow(), 0);
  w.show();
  // The folder and recipient are typed in directly, because pressing the load button would also
  // turn the archive on.
  w.EdExpDir->setText(e.exp());
  w.edits.value(QStringLiteral("SendMail"))->setText(QStringLiteral("chain@zovuved.ru"));
  w.ButtonWork->click();
  ASSERT_EQ(server.messages().size(), 1);
  EXPECT_EQ(attachmentNames(server.messages()[0]), kSix);
  EXPECT_FALSE(QFileInfo::exists(e.exp() + QStringLiteral("/out.zip")));
  // An empty recipient: no mail, not even a connection.
  test::LoopbackSmtp quiet(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::setMailAccount(quiet.port());
  // A recipient of blanks alone counts as empty.
  w.edits.value(QStringLiteral("SendMail"))->setText(QStringLiteral("   "));
  w.ButtonWork->click();
  EXPECT_TRUE(quiet.messages().isEmpty());
  // No message would also be true of a session that broke off after the login; an empty login
  // rules that out.
  EXPECT_TRUE(quiet.login().isEmpty());
  // A server that is down is told by hand.
  test::setMailAccount(closedPort());
  w.edits.value(QStringLiteral("SendMail"))->setText(QStringLiteral("chain@zovuved.ru"));
  w.ButtonWork->click();
  ASSERT_FALSE(e.maker.env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(e.maker.env.boxes.rec.journal.last().text, QStringLiteral("Ошибка соединения с почтовым сервером."));
  EXPECT_EQ(e.maker.env.boxes.rec.journal.last().caption, QStringLiteral("Сообщение."));
}

TEST(ZovuvedJob, TheKeyWritesMailsAndEndsWellOrBadly) {
  {
    // The inner block ends this server and environment before the second environment is created,
    // so the two never exist together.
    test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
    test::FamilyBEnv e;
    test::setMailAccount(server.port());
    registerMakerWindowsC(shell::windowRegistry());
    saveYa(e.exp(), QStringLiteral("chain@zovuved.ru"));
    QWidget owner;
    const auto out = runKey("YA2023", owner);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_EQ(attachmentNames(server.messages()[0]), QStringList{QStringLiteral("out.zip")});
    EXPECT_TRUE(e.maker.env.boxes.rec.journal.isEmpty());
  }
  test::FamilyBEnv e;
  test::setMailAccount(closedPort());
  registerMakerWindowsC(shell::windowRegistry());
  // "0" turns the archive off, so this run would send the loose files.
  saveYa(e.exp(), QStringLiteral("chain@zovuved.ru"), "0");
  QWidget owner;
  const auto out = runKey("YA2023", owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_NE(out->exitCode, 0);
  // With nobody at the screen the error text goes to the log instead of a box.
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Ошибка соединения с почтовым сервером."))) << test::infolog().toStdString();
  EXPECT_TRUE(e.maker.env.boxes.rec.journal.isEmpty());  // no box unattended
  // The files are written before the mailing, so a failed connection still leaves them in the
  // folder.
  EXPECT_TRUE(QFileInfo::exists(e.exp() + QStringLiteral("/yasales.txt")));
}

TEST(ZovuvedWindow, TheMenuItemOpensTheWindow) {
  test::FamilyBEnv e;
  registerMakerWindowsC(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  EXPECT_EQ(shell::windowRegistry().subsystem(QString::fromLatin1(kYa)), 36);
  menu.Click(QStringLiteral("MenuRepSaleYa2023"));
  // The cast gives null both when no window is open and when it is of another class, so the
  // assertion below covers both.
  auto* w = qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QString::fromLatin1(kYa)));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Отчет о продажах (Zovuved, новый)"));
  EXPECT_FALSE(w->MEDataB->isEnabled());
  EXPECT_TRUE(w->EdExpDir->text().isEmpty());  // settings wait for the button
  EXPECT_NE(w->checks.value(QStringLiteral("GrupKl")), nullptr);
  test::makerShot(w, QStringLiteral("FamilyC-Ya2023"));
  // The test deletes the window itself, while the menu and the environment are still alive.
  delete w;
}

}  // namespace zovuved_test
}  // namespace lmw::maker
