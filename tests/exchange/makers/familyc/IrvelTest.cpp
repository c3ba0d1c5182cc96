// The Irvel report's three files on the embedded database against the
// fixture's reference for each choice of organisations, its mail to a
// loopback server, its refusal in file mode, its window (period, sections
// by report code) from its menu item and its key.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QPushButton>

#include "base/messages/MessageCatalog.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/familyb/TravelEnv.h"
#include "exchange/makers/familyb/NeonSet.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyc/FamilyCSets.h"
#include "exchange/makers/familyc/FamilyCWindows.h"
#include "exchange/makers/familyc/ui/FamilyCWindowsUi.h"
#include "platform/SmtpLoopback.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"

namespace lmw::maker {
namespace irvel_test {

// The lookup is dereferenced at once, so the class name must be one FindMakerWindowC finds.
// Callers take the address of the result for MakerRun::row, which is why it returns a reference
// and not a copy.
const MakerWindowRow& irvelRow() { return *FindMakerWindowC(QStringLiteral("TFormRepSaleNeonIrvel")); }
QString irvelJson() { return test::fixturePath(QStringLiteral("exchange/makers/familyc/irvel.json")); }

// Runs the reference script on the same store with the arguments as compact JSON. The script
// prints one JSON object, file name to base64, since the files are windows-1251 bytes that JSON
// text could not carry. Output that does not parse gives an empty map, so a caller checks the size
// before it compares.
QMap<QString, QByteArray> irvelReference(const QJsonObject& args) {
  const QByteArray out = test::runFixture({test::reportFixture(QStringLiteral("reference.py")), QStringLiteral("irvel"),
                                           irvelJson(),
                                           QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact))});
  QMap<QString, QByteArray> m;
  const QJsonObject o = QJsonDocument::fromJson(out).object();
  for (auto it = o.begin(); it != o.end(); ++it) m[it.key()] = QByteArray::fromBase64(it.value().toString().toLatin1());
  return m;
}

// Names in the order the message carries them, so that a comparison also checks the sequence. A
// message without attachments gives an empty list.
QStringList attachmentNames(const QJsonObject& m) {
  QStringList names;
  for (const auto& a : m[QStringLiteral("attachments")].toArray()) names << a.toObject()[QStringLiteral("name")].toString();
  return names;
}

// A port on which nothing listens: the number is read while the local server still lives, and the
// server is destroyed on return, before the caller can connect.
int closedPort() {
  test::LoopbackSmtp gone;
  return gone.port();
}

// Runs the report on the database filled from irvel.json; the files land in env->exp, where file()
// reads them back decoded from windows-1251.
class IrvelSql : public test::TravelSqlFixture {
 protected:
  QString json() const override { return irvelJson(); }
  void SetUp() override {
    test::TravelSqlFixture::SetUp();
    InstallFamilyCSets();
  }
  // A run ready for RunMakerReport. `orgs` is a list parted by semicolons, and `notOrg` turns it
  // from "only these" into "all but these" and also fills the stock file. SendMail is left unset,
  // so a test that wants mail adds it itself.
  MakerRun irvel(const char* orgs, bool notOrg) const {
    MakerRun r;
    r.row = &irvelRow();
    r.component = QStringLiteral("FormRepSaleNeonIrvel");
    r.settings.values[QStringLiteral("Dir")] = env->exp;
    r.settings.groups = {{1, true}, {2, true}, {3, false}};
    test::setDistributor(r.settings);
    r.settings.values[QStringLiteral("OrgSet")] = QString::fromLatin1(orgs);
    r.settings.values[QStringLiteral("FlagNotOrg")] = notOrg ? QStringLiteral("1") : QStringLiteral("0");
    return r;
  }
  QString file(const char* name) const {
    return cp::fromCp1251(test::readFile(env->exp + QLatin1Char('/') + QString::fromLatin1(name)));
  }
};

// Both meanings of the box are tried with an empty and a filled list. The blanks around " 1;3 " go
// to the reference as well, so both sides have to read them alike.
TEST_F(IrvelSql, EachOrganisationChoiceEqualsTheReference) {
  struct Case {
    const char* orgs;
    bool notOrg;
  };
  for (const Case& c : {Case{"", false}, Case{"", true}, Case{"1;3", false}, Case{" 1;3 ", true}}) {
    SCOPED_TRACE(std::string(c.orgs) + (c.notOrg ? " except" : " only"));
    MakerRun r = irvel(c.orgs, c.notOrg);
    RunMakerReport(r);
    QJsonObject a = sqlArgs("irvel");
    a[QStringLiteral("orgs")] = QString::fromLatin1(c.orgs);
    a[QStringLiteral("notorg")] = c.notOrg;
    const QMap<QString, QByteArray> ref = irvelReference(a);
    // Stops here when the script failed: operator[] on the map would otherwise supply empty files
    // to compare with.
    ASSERT_EQ(ref.size(), 3);
    for (const char* name : {"1.csv", "3.csv"})
      EXPECT_EQ(file(name).toStdString(), cp::fromCp1251(ref[QString::fromLatin1(name)]).toStdString()) << name;
    // The database gives the lines in an order of its own: compared
    // without the running number, which counts both passes.
    EXPECT_EQ(test::unnumbered(test::readFile(env->exp + QStringLiteral("/2.csv"))), test::unnumbered(ref["2.csv"]));
    const QStringList lines = file("2.csv").split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].section(QLatin1Char('\t'), 0, 0), QString::number(i));
    ASSERT_EQ(r.written.size(), 3);
    EXPECT_FALSE(QFileInfo::exists(env->exp + QStringLiteral("/4.csv")));
    EXPECT_EQ(test::csvMisfits(r.written, QStringLiteral("\t")), 0);
  }
}

// Figures written out by hand, so that an error shared by the report and the reference script
// still shows. They cover rounding, the movement types, the period and the choice of
// organisations.
TEST_F(IrvelSql, TheFiguresThatCatchAToyWriter) {
  {
    MakerRun r = irvel("", false);
    RunMakerReport(r);
    const QString moves = file("2.csv");
    // 2.6 sold: 3 of type 0; 2.5 returned: 3 of type 2; a receipt's -4: type 4; 12,50.
    // (The database numbers the invoices anew: they are found by day.)
    EXPECT_TRUE(moves.contains(QStringLiteral("\t13.12.26\t13.12.26\t0\t[205]\t")));
    // 2.6 must come out as 3, which cutting off the fraction would miss.
    EXPECT_TRUE(moves.contains(QStringLiteral("\t[2002]\t[]\t[OR-2]\tКофе Бодрость\tшт\t3\t12,50\t20,00\tRUR\t")));
    EXPECT_TRUE(moves.contains(QStringLiteral("\t05.12.26\t05.12.26\t2\t[320]\t")));
    // 2.5 must come out as 3 too: rounding halves to the even number would give 2.
    EXPECT_TRUE(moves.contains(QStringLiteral("\t[2002]\t[]\t[OR-2]\tКофе Бодрость\tшт\t3\t30,00\t20,00\t")));
    EXPECT_TRUE(moves.contains(QStringLiteral("\t63\t12.12.26\t12.12.26\t4\t[0]\t-\t")));
    EXPECT_EQ(file("3.csv").count(QStringLiteral("\r\n")), 1);  // the stock only with the box
    // The period's last day stands here as 14.12, while the mail's subject and body give the end
    // date 15.12 for the same store.
    EXPECT_TRUE(file("1.csv").endsWith(QStringLiteral("7700\tДистрибьютор\t05.12.26\t14.12.26\t[W7]\tг. Тула\td@firm.ru\r\n")));
  }
  // "1;3" names organisations 0 and 2: only theirs without the box...
  {
    // The list counts organisations from 1 and the store from 0, so "1;3" selects 0 and 2 and
    // leaves out 1, whose movement is the one of 08.12.
    MakerRun r = irvel("1;3", false);
    RunMakerReport(r);
    const QString moves = file("2.csv");
    EXPECT_TRUE(moves.contains(QStringLiteral("\t13.12.26\t13.12.26\t")));  // organisation 2
    EXPECT_TRUE(moves.contains(QStringLiteral("\t[1001]\t")));               // organisation 0
    EXPECT_FALSE(moves.contains(QStringLiteral("\t08.12.26\t08.12.26\t")));  // organisation 1
  }
  // ...and all but theirs with it, the end stock over every organisation.
  MakerRun r = irvel("1;3", true);
  RunMakerReport(r);
  const QString moves = file("2.csv"), stock = file("3.csv");
  EXPECT_TRUE(moves.contains(QStringLiteral("\t08.12.26\t08.12.26\t")));
  // Joined by "or" inside EXPECT_FALSE: both the movement of 13.12 and number 63 have to be
  // absent.
  EXPECT_FALSE(moves.contains(QStringLiteral("\t13.12.26\t13.12.26\t")) || moves.contains(QStringLiteral("\t63\t")));
  // Tea: 9 at the start; +10 received, -5+2 to 1001, +3 returned by 1002, -4 sent back.
  EXPECT_TRUE(stock.contains(QStringLiteral("[2001]\t[4600001]\t[OR-1]\tЧай *Бодрость* зеленый\tшт\t9\t15\t94,00\t154,00\t[W7]\t01.01.2000\t\r\n")));
  // Goods with nothing at the start still get a row, from 0 to 4 pieces, and missing codes are
  // written as empty brackets.
  EXPECT_TRUE(stock.contains(QStringLiteral("[2004]\t[]\t[]\tПеченье без кода\tшт\t0\t4\t0,00\t20,00\t")));
  EXPECT_FALSE(stock.contains(QStringLiteral("[500]")));  // below 1000
}

// One run object goes through the mail cases in turn, so each case sets again the server and the
// recipient it depends on.
TEST_F(IrvelSql, TheThreeFilesAreMailedInTheirOrder) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::setMailAccount(server.port());
  // The subject and the body carry the time of sending, so the clock is held still. 8:01:02 also
  // shows that the hour has no leading zero.
  sys::ScopedManualTime at(QDateTime(QDate(2026, 12, 15), QTime(8, 1, 2)));
  MakerRun r = irvel("", true);
  // The blanks must be trimmed: the server is expected to see the bare address.
  r.settings.values[QStringLiteral("SendMail")] = QStringLiteral(" sales@irvel.ru ");
  RunMakerReport(r);
  EXPECT_TRUE(r.sendError.isEmpty()) << r.sendError.toStdString();
  ASSERT_EQ(server.messages().size(), 1u);
  const QJsonObject m = server.messages()[0];
  EXPECT_EQ(attachmentNames(m), (QStringList{"1.csv", "2.csv", "3.csv"}));
  // The attachments must equal the files on disk byte for byte, with no recoding on the way.
  for (const auto& a : m[QStringLiteral("attachments")].toArray()) {
    const QJsonObject o = a.toObject();
    EXPECT_EQ(QByteArray::fromBase64(o[QStringLiteral("b64")].toString().toLatin1()),
              test::readFile(env->exp + QLatin1Char('/') + o[QStringLiteral("name")].toString()));
  }
  EXPECT_EQ(m[QStringLiteral("subject")].toString(),
            QStringLiteral("Автоматическая отправка отчета 15.12.2026 8:01:02 Дистрибьютор W7 05.12.2026 - 15.12.2026"));
  EXPECT_EQ(m[QStringLiteral("body")].toString().trimmed().split(QRegularExpression(QStringLiteral("\r?\n"))),
            (QStringList{QStringLiteral("Автоматическая отправка отчета"),
                         QStringLiteral("Дата и время : 15.12.2026 8:01:02"), QStringLiteral("Дистрибьютор"),
                         QStringLiteral("W7"), QStringLiteral("05.12.2026 - 15.12.2026")}));
  EXPECT_EQ(m[QStringLiteral("charset")].toString(), QStringLiteral("windows-1251"));
  EXPECT_EQ(m[QStringLiteral("rcpt")].toArray().first().toString(), QStringLiteral("sales@irvel.ru"));
  // A file missing: nothing is sent.
  QFile::remove(env->exp + QStringLiteral("/3.csv"));
  // Sends without a new run, because RunMakerReport would write the removed 3.csv again.
  SendFamilyCSet(r);
  EXPECT_EQ(server.messages().size(), 1u);
  // An empty recipient: no connection at all.
  test::LoopbackSmtp quiet(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::setMailAccount(quiet.port());
  r.settings.values[QStringLiteral("SendMail")] = QStringLiteral("  ");
  RunMakerReport(r);
  EXPECT_TRUE(quiet.messages().isEmpty());
  EXPECT_TRUE(quiet.login().isEmpty());
  // A server that is down: the run says so.
  test::setMailAccount(closedPort());
  r.settings.values[QStringLiteral("SendMail")] = QStringLiteral("sales@irvel.ru");
  RunMakerReport(r);
  EXPECT_EQ(r.sendError, QStringLiteral("Ошибка соединения с почтовым сервером."));
  // A server that refuses the login: told too, not only a refused connection.
  test::LoopbackSmtp strict(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::setMailAccount(strict.port());
  // Only the password is changed. It is sealed with the box of this installation, so that it opens
  // normally and the server, not the decoding, turns it down.
  globals().MailPas = sys::SecretBox::forInstallation(globals().DirCommon).seal(QStringLiteral("wrong"));
  RunMakerReport(r);
  EXPECT_FALSE(r.sendError.isEmpty());
  EXPECT_TRUE(strict.messages().isEmpty());
}

// The start key carries no settings, so they go through the ini file, which is saved again before
// the second job to add the recipient.
TEST_F(IrvelSql, TheKeyRunsItUnattendedAndAServerThatIsDownEndsItBadly) {
  // Counted as in the window, the period runs from 31.10.2026 to 15.12.2026 and takes in the
  // fixture's December movements.
  sys::ScopedManualTime at(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));  // 45 days back reach December
  registerMakerWindowsC(shell::windowRegistry());
  MakerSettings s;
  s.values[QStringLiteral("Dir")] = env->exp;
  s.values[QStringLiteral("FlagNotOrg")] = QStringLiteral("1");
  SaveMakerIni(irvelRow(), s, {1, 2, 3});
  QWidget owner;
  {
    const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("IRVEL")}), &owner);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
    EXPECT_TRUE(file("3.csv").contains(QStringLiteral("[2001]\t")));
  }
  test::setMailAccount(closedPort());
  s.values[QStringLiteral("SendMail")] = QStringLiteral("sales@irvel.ru");
  SaveMakerIni(irvelRow(), s, {1, 2, 3});
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("IRVEL")}), &owner);
  ASSERT_TRUE(out.has_value());
  // The files can be written and the job still fails: a mail error has to reach the exit code and
  // the log, as nobody is there to read a box.
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Ошибка соединения с почтовым сервером."))) << test::infolog().toStdString();
  EXPECT_TRUE(env->env.boxes.rec.journal.isEmpty());  // no box unattended
}

// Uses the plain environment without the database. The refusal is an exception whose text is
// catalogue message 300, and it must come before the movements file is written.
TEST(IrvelFile, TheRunIsRefusedInFileMode) {
  test::TravelEnv t;
  InstallFamilyCSets();
  MakerRun r;
  r.row = &irvelRow();
  r.component = QStringLiteral("FormRepSaleNeonIrvel");
  r.settings.values[QStringLiteral("Dir")] = t.exp();
  try {
    RunMakerReport(r);
    // Reached only when nothing was thrown; without it a run that went through would pass this
    // part unnoticed.
    ADD_FAILURE() << "the run went on";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf16(FindMessage(300)->text));
  }
  EXPECT_FALSE(QFileInfo::exists(t.exp() + QStringLiteral("/2.csv")));
}

// Opens the window through its menu item, then checks that windows with different report codes
// keep their settings apart in one ini file.
TEST(IrvelWindow, OpenedOnTheTwentiethOfMarchWithItsSectionByCode) {
  test::TravelEnv t;
  registerMakerWindowsC(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  sys::ScopedManualTime at(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
  EXPECT_EQ(shell::windowRegistry().subsystem(QStringLiteral("TFormRepSaleNeonIrvel")), 36);
  menu.Click(QStringLiteral("MenuRepSaleIrvel"));
  // The menu returns no window, so it is fetched from the registry by class name; a null here
  // means that the click opened nothing.
  auto* w = qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QStringLiteral("TFormRepSaleNeonIrvel")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Отчет о продажах (Ирвел Фудс)"));
  // Tomorrow back 45 days (1080 hours).
  EXPECT_EQ(w->MEDataE->text(), QStringLiteral("21.03.24"));
  EXPECT_EQ(w->MEDataB->text(), QStringLiteral("05.02.24"));
  EXPECT_TRUE(w->MEDataB->isEnabled());
  EXPECT_EQ(w->checks.value(QStringLiteral("FlagNotOrg"))->text(),
            QStringLiteral("кроме указанных организаций (выгружать остатки)"));
  test::makerShot(w, QStringLiteral("FamilyC-Irvel"));
  w->EdExpDir->setText(QStringLiteral("/first"));
  w->ButSave->click();
  delete w;
  {
    // Report code 2 reads and writes [IrvelJV_2], so the "/first" just saved must not appear in
    // it.
    TFormMakerReport two(irvelRow(), 2);
    EXPECT_TRUE(two.EdExpDir->text().isEmpty());  // loaded on creation: its own section
    two.EdExpDir->setText(QStringLiteral("/second"));
    two.ButSave->click();
  }
  const QString ini = cp::fromCp1251(test::readFile(MakerIniPath(irvelRow())));
  EXPECT_TRUE(ini.contains(QStringLiteral("[IrvelJV]")));
  EXPECT_TRUE(ini.contains(QStringLiteral("[IrvelJV_2]")));
  // Code 0 goes back to the plain [IrvelJV] section and must find "/first" there, not overwritten
  // by the second window's save.
  TFormMakerReport again(irvelRow(), 0);
  EXPECT_EQ(again.EdExpDir->text(), QStringLiteral("/first"));
}

}  // namespace irvel_test
}  // namespace lmw::maker
