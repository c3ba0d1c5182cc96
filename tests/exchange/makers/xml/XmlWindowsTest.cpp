// The XML sets' windows opened from their menu items through the window
// registry, offscreen: their runs, their own buttons, their job keys.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "base/messages/MessageCatalog.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/xml/XmlSets.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "platform/fb/Transaction.h"
#include "platform/SmtpLoopback.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "support/FtpServer.h"
#include "exchange/makers/engine/MakerTestEnv.h"
#include "XmlSetsTestEnv.h"

namespace lmw::maker {
namespace {

// Drives the maker report windows and start-up jobs as a user or scheduler would, then judges them
// by what they leave behind: exported files, recorded message boxes, received mail and uploads.
// Cases built on XmlWindowsSql run against the database; the plain TEST cases build a file-mode
// MakerEnv from the same JSON. Windows and jobs both go through the shared window registry, which
// is filled before a menu item is clicked or a job started. The report period travels in the
// global CurParamRec(), and a job's settings through the saved maker settings, so both are set
// before the run that reads them.
TFormMakerReport* openFromMenu(const char* item, const char* cls) {
  registerMakerWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QString::fromLatin1(item));
  return qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QString::fromLatin1(cls)));
}

// A key without an edit box fails here, but ASSERT_NE leaves only this helper: the calling test
// goes on with that field unset.
void setEdit(TFormMakerReport* w, const char* key, const QString& v) {
  QLineEdit* e = w->edits.value(QString::fromLatin1(key));
  ASSERT_NE(e, nullptr) << key;
  e->setText(v);
}

// Ticks the first two goods groups. The list must already hold two rows, because
// QListWidget::item() gives null past the end.
void tickGroups(TFormMakerReport* w) {
  for (int i = 0; i < 2; ++i) w->CLBoxGr->item(i)->setCheckState(Qt::Checked);
}

// Sets only the start of the period, in the global record that later runs read. The year has two
// digits: 10, 3, 24 is 10.03.2024.
void setStart(int d, int m, int yy) {
  TParamRec& p = CurParamRec();
  p.db = uint16_t(d);
  p.mb = uint16_t(m);
  p.gb = uint16_t(yy);
}

// Differs from its base only in the data set it loads, the same JSON the file-mode cases pass to
// MakerEnv.
class XmlWindowsSql : public test::MakerSqlFixture {
  QString json() const override { return test::xmlsets::xmlJson(); }
};

TEST_F(XmlWindowsSql, CorvashFromItsMenuItemWritesTheRequestFiles) {
  TFormMakerReport* w = openFromMenu("MenuRepSaleCorvash", "TFormRepSaleCorvash");
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->ButSend, nullptr);
  EXPECT_EQ(w->ButSend->text(), QStringLiteral("Отправить на E-mail"));
  w->EdExpDir->setText(env->exp);
  setEdit(w, "ID", QStringLiteral("D1"));
  setEdit(w, "DayCount", QStringLiteral("5"));
  tickGroups(w);
  test::makerShot(w, QStringLiteral("Corvash-conditions"));
  w->ButtonWork->click();
  test::makerShot(w, QStringLiteral("Corvash-print"));
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  // QDir compares name filters without regard to case unless told otherwise, so this counts files
  // whatever the case of their extension.
  EXPECT_EQ(QDir(env->exp).entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 8);
  EXPECT_TRUE(env->env.boxes.rec.journal.isEmpty());
  delete w;
}

TEST_F(XmlWindowsSql, MedvyanaRunsAndPrintsTheGoodsWithoutACode) {
  TFormMakerReport* w = openFromMenu("MenuRepSaleMedvyana", "TFormRepSaleMedvyana");
  ASSERT_NE(w, nullptr);
  w->EdExpDir->setText(env->exp);
  tickGroups(w);
  // The start date is given twice, in the global record and in the window's own field, and the two
  // agree on 10.03.2024.
  setStart(10, 3, 24);
  w->MEDataB->setText(QStringLiteral("10.03.24"));
  w->ButtonWork->click();
  test::makerShot(w, QStringLiteral("Medvyana-print"));
  EXPECT_EQ(QDir(env->exp).entryList({QStringLiteral("*.XML")}, QDir::Files).size(), 4);
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("Отсутствует код производителя")));
  delete w;
}

// Two parts follow: each window's own button is looked up by object name and its caption compared,
// then the QLX button is used against a local FTP server, first with a readable password and then
// with one that can't be decrypted.
TEST_F(XmlWindowsSql, TheSetButtonsOfLivmorQlxAndVestali) {
  struct Item {
    const char *menu, *cls, *button, *text;
  };
  // A row with a null button, as for TFormRepSaleKrzk, skips the caption check and only proves
  // that the window opens.
  for (const Item& it : {Item{"MenuRepLivmor", "TFormRepSaleLivmor", "ButGetCatalog", "Запрос справочника"},
                         Item{"MenuRepSaleQLX", "TFormRepSaleQLX", "ButSendFtp", "Отправить на FTP"},
                         Item{"MenuRepSaleVestali", "TFormRepSaleVestali", "ButSendRep", "Отправить"},
                         Item{"MenuRepKrzk", "TFormRepSaleKrzk", nullptr, nullptr},
                         Item{"MenuRepSalePers", "TFormRepSalePers", "ButSend", "Отправить на E-mail"}}) {
    SCOPED_TRACE(it.cls);
    TFormMakerReport* w = openFromMenu(it.menu, it.cls);
    ASSERT_NE(w, nullptr);
    auto* b = w->findChild<QPushButton*>(it.button ? QString::fromLatin1(it.button) : QStringLiteral("ButSetNone"));
    if (it.button) {
      ASSERT_NE(b, nullptr);
      // Captions are Cyrillic and need fromUtf8; the class and object names are plain ASCII, so
      // fromLatin1 does for them.
      EXPECT_EQ(b->text(), QString::fromUtf8(it.text));
    }
    // mid(1) drops the leading T, so TFormRepSaleLivmor is shot as FormRepSaleLivmor.
    test::makerShot(w, QString::fromLatin1(it.cls).mid(1));
    delete w;
  }
  // QLX's archives go up from its button.
  test::FtpServer ftp;
  TFormMakerReport* w = openFromMenu("MenuRepSaleQLX", "TFormRepSaleQLX");
  ASSERT_NE(w, nullptr);
  // No report is run here: the button sends the archives it finds in the export folder, so one
  // file put there by hand gives the count of 1 in the message.
  test::writeFile(env->exp + QStringLiteral("/a.zip"), "zip");
  w->EdExpDir->setText(env->exp);
  // The port goes into the same field as the host, after a colon, since the test server tells its
  // port only at run time.
  setEdit(w, "Server", QStringLiteral("127.0.0.1:") + QString::number(ftp.port()));
  setEdit(w, "User", QStringLiteral("lmw"));
  // Cyrillic letters and a space make the login depend on the password's encoding as well.
  setEdit(w, "Password", QStringLiteral("секрет 1"));
  w->findChild<QPushButton*>(QStringLiteral("ButSendFtp"))->click();
  // Must stop the test when no box was shown, because last() on an empty list is undefined.
  ASSERT_FALSE(env->env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(env->env.boxes.rec.journal.last().text, QStringLiteral("Отправлено на сервер обмена 1 файлов."));
  EXPECT_TRUE(QFileInfo::exists(ftp.root() + QStringLiteral("/a.zip")));
  delete w;
  // A password sealed with a key this installation no longer has: the box
  // says so and no login is tried with an empty one.
  {
    const MakerWindowRow& row = *FindMakerWindow(QStringLiteral("TFormRepSaleQLX"));
    // Loading first keeps the other stored settings; only the three connection values are replaced
    // before the save.
    MakerSettings s = LoadMakerIni(row, {1, 2, 3});
    s.values[QStringLiteral("Server")] = QStringLiteral("127.0.0.1:") + QString::number(ftp.port());
    s.values[QStringLiteral("User")] = QStringLiteral("lmw");
    s.values[QStringLiteral("Password")] = QStringLiteral("секрет 1");
    SaveMakerIni(row, s, {1, 2, 3});
  }
  // The key goes only after the save above, so the stored password is sealed with a key that is
  // now gone. The folder is resolved without regard to case because its name on disk may differ in
  // case from DirCommon.
  ASSERT_TRUE(QFile::remove(fs::resolveNoCase(globals().DirCommon) + QStringLiteral("/secret.key")));
  // The successful upload has already logged in, so the later check compares with this count and
  // not with zero.
  const int logins = int(ftp.passwordsReceived().size());
  // Server, user and password are not typed this time: the window has only the saved settings to
  // work from.
  w = openFromMenu("MenuRepSaleQLX", "TFormRepSaleQLX");
  ASSERT_NE(w, nullptr);
  test::writeFile(env->exp + QStringLiteral("/b.zip"), "zip");
  w->EdExpDir->setText(env->exp);
  w->findChild<QPushButton*>(QStringLiteral("ButSendFtp"))->click();
  // The journal still holds the box of the first upload, so last() is valid here; were no new box
  // shown, the older text would fail the comparison.
  EXPECT_TRUE(env->env.boxes.rec.journal.last().text.contains(
      QStringLiteral("\nНет соединения с сервером: Пароль FTP не расшифрован: введите его снова в настройках")))
      << env->env.boxes.rec.journal.last().text.toStdString();
  EXPECT_EQ(int(ftp.passwordsReceived().size()), logins);
  EXPECT_FALSE(QFileInfo::exists(ftp.root() + QStringLiteral("/b.zip")));
  delete w;
}

// The settings a job reads.
void saveSettings(const char* cls, const QMap<QString, QString>& values) {
  const MakerWindowRow& row = *FindMakerWindow(QString::fromLatin1(cls));
  // Settings not named in values keep what was stored before, so a second call for one class adds
  // to the first.
  MakerSettings s = LoadMakerIni(row, {1, 2, 3});
  for (auto it = values.begin(); it != values.end(); ++it) s.values[it.key()] = it.value();
  // Replaces the whole group choice: 1 and 2 are ticked, while 3 is a known group left out of the
  // map.
  s.groups = {{1, true}, {2, true}};
  SaveMakerIni(row, s, {1, 2, 3});
}

TEST_F(XmlWindowsSql, MedvyanaWeeklyAndQlxJobs) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::setMailAccount(server.port());
  registerMakerWindows(shell::windowRegistry());
  saveSettings("TFormRepSaleMedvyana", {{QStringLiteral("Dir"), env->exp + QStringLiteral("/m")},
                                        {QStringLiteral("INN"), QStringLiteral("7701000009")},
                                        {QStringLiteral("SendMail"), QStringLiteral("boss@medvyana.ru")}});
  QWidget owner;
  // RunStartJob gives an optional, so has_value() is asserted before the exit code is read.
  auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("MEDVYANA7")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0) << test::infolog().toStdString();
  // The job leaves its window in the registry, which lets the test read the period it worked out.
  auto* w = qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QStringLiteral("TFormRepSaleMedvyana")));
  ASSERT_NE(w, nullptr);
  // Seven days up to yesterday: the 8th to the 14th of March.
  EXPECT_EQ(w->datb, fromQDate(QDate(2024, 3, 8)));
  // date is the first day after the period, so the 8th up to but not including the 15th makes 15 -
  // 8 = 7 days.
  EXPECT_EQ(w->date, fromQDate(QDate(2024, 3, 15)));
  ASSERT_EQ(server.messages().size(), 1);
  EXPECT_EQ(server.messages()[0][QStringLiteral("attachments")].toArray().size(), 4);
  saveSettings("TFormRepSaleQLX", {{QStringLiteral("Dir"), env->exp + QStringLiteral("/q")},
                                   {QStringLiteral("Code"), QStringLiteral("Q12")}});
  out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("QLX")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0) << test::infolog().toStdString();
  w = qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QStringLiteral("TFormRepSaleQLX")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->datb, fromQDate(QDate(2024, 3, 12)));  // three days before today
  EXPECT_EQ(QDir(env->exp + QStringLiteral("/q")).entryList({QStringLiteral("*.zip")}, QDir::Files).size(), 2);
  // Neither job may put up a message box, as nobody is there to close it.
  EXPECT_TRUE(env->env.boxes.rec.journal.isEmpty());
}

TEST(XmlWindows, PersJobInFileModeMailsTheHeaderDocument) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::MakerEnv e(test::xmlsets::xmlJson());
  test::setMailAccount(server.port());
  registerMakerWindows(shell::windowRegistry());
  saveSettings("TFormRepSalePers", {{QStringLiteral("Dir"), e.exp},
                                    {QStringLiteral("ID"), QStringLiteral("D1")},
                                    {QStringLiteral("Mail"), QStringLiteral("boss@pers.ru")}});
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("PERS")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0) << test::infolog().toStdString();
  ASSERT_EQ(server.messages().size(), 1);
  const QJsonArray atts = server.messages()[0][QStringLiteral("attachments")].toArray();
  ASSERT_EQ(atts.size(), 1);
  // The name joins the ID setting and the day: D1 and 15.03.2024 give D1_20240315.xml. The same
  // name is then looked for in the archive folder of that day.
  EXPECT_EQ(atts[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("D1_20240315.xml"));
  EXPECT_TRUE(QFileInfo::exists(e.exp + QStringLiteral("/Arhiv/2024-03-15/D1_20240315.xml")));
}

TEST(XmlWindows, DatabaseReportsRefuseAFileModeRunWithAMessage) {
  test::MakerEnv e(test::xmlsets::xmlJson());
  for (const char* cls : {"TFormRepSaleMedvyana", "TFormRepSaleLivmor", "TFormRepSaleKrzk", "TFormRepSaleVestali",
                          "TFormRepSaleQLX"}) {
    SCOPED_TRACE(cls);
    // Built straight from its table row, without menu or registry, and destroyed at the end of
    // each pass.
    TFormMakerReport w(*FindMakerWindow(QString::fromLatin1(cls)), 1);
    w.show();
    w.EdExpDir->setText(e.exp);
    // The journal grows over the passes, so each one is measured from its own start: exactly one
    // box per click.
    const qsizetype before = e.env.boxes.rec.journal.size();
    w.ButtonWork->click();
    ASSERT_EQ(e.env.boxes.rec.journal.size(), before + 1);
    EXPECT_EQ(e.env.boxes.rec.journal.last().text, QString::fromUtf16(FindMessage(300)->text));
  }
  // The export folder was not even created, so each refusal came before any output.
  EXPECT_FALSE(QDir(e.exp).exists());
}

}  // namespace
}  // namespace lmw::maker

namespace lmw::maker {
namespace {

// The port number is read while the server still lives; its destructor runs after that, so a
// connection to the returned port is refused.
int closedSmtpPort() {
  test::LoopbackSmtp gone;
  return gone.port();  // nobody listens there once it is stopped
}

TEST_F(XmlWindowsSql, TheVestaliSendingJobWithTheServerDownEndsBadlyWithALogLine) {
  test::setMailAccount(closedSmtpPort());
  registerMakerWindows(shell::windowRegistry());
  saveSettings("TFormRepSaleVestali", {{QStringLiteral("Dir"), env->exp},
                                       {QStringLiteral("EMail"), QStringLiteral("boss@vestali.ru")}});
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("VESTALIREP")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Ошибка соединения с почтовым сервером."))) << test::infolog().toStdString();
  // The report file is there although the job failed, so it was the sending that went wrong and
  // not the report.
  EXPECT_TRUE(QFileInfo::exists(globals().DirTemp + QStringLiteral("/RepVestali.txt")));
  // The log line about the failure must not carry the mail password.
  EXPECT_FALSE(test::infolog().contains(QStringLiteral("s3cret")));
}

TEST_F(XmlWindowsSql, AnIdentifierThatCannotBeKeptStopsTheQlxRun) {
  // The table loses the column the identifiers live in.
  DataMod().DisConnectDB();
  {
    // A connection of its own, in its own block: query, transaction and connection are closed in
    // that order before the identifiers are asked for. The change of the table takes effect with
    // the commit.
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::write());
    fb::Query q(c, &t);
    q.setSql(QStringLiteral("ALTER TABLE INFO_VAL DROP INFO_ST"));
    q.execute();
    t.commit();
  }
  QlxGuids ids;
  // Get() must throw when it cannot store an identifier; the run below has to let that exception
  // through and leave no archive.
  EXPECT_THROW(ids.Get(2001, QStringLiteral("0")), std::runtime_error);
  TParamRec& p = CurParamRec();
  p.db = 10;
  p.mb = 3;
  p.gb = 24;
  MakerRun r = env->run("TFormRepSaleQLX");
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
  EXPECT_TRUE(QDir(env->exp).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
}

}  // namespace
}  // namespace lmw::maker

namespace lmw::maker {
namespace {

TEST_F(XmlWindowsSql, MedvyanaWithTheStockRecomputedToTheEndDate) {
  setStart(10, 3, 24);
  MakerRun r = env->run("TFormRepSaleMedvyana");
  // Switched on for this run only: the value goes into the run's settings and not into the saved
  // ones.
  r.settings.values[QStringLiteral("CalcOst")] = QStringLiteral("1");
  RunMakerReport(r);
  const QJsonArray rows = test::xmlsets::entities(env->exp + QStringLiteral("/REMAINS.XML"), QStringLiteral("Remains"));
  // The sums: milk 10 - 1 - 0.002 = 8.998 at weight 1; kefir 20 + 10 - 25 + 25 - 2 = 28, at 0.5
  // makes 14.000. Lists are compared, so the order of the rows in the file counts too.
  QStringList seen;
  for (const QJsonValue& v : rows)
    if (v.toObject().contains(QStringLiteral("CODEPROD")))  // the root bears the rows' name too
      seen << v.toObject()[QStringLiteral("CODEPROD")].toString() + QLatin1Char('=') +
                  v.toObject()[QStringLiteral("WEIGHT")].toString();
  // Milk: 10 opening, 1 sold on the 1st and 0.002 on the 11th (weight 1);
  // kefir: 20 + 10 received - 25 sold + 25 returned - 2 sold, at 0.5; the
  // cheese weighs 0 and the curd is below 0: neither is written.
  EXPECT_EQ(seen, (QStringList{QStringLiteral("M2=8.998"), QStringLiteral("K701__ =14.000")}));
}

}  // namespace
}  // namespace lmw::maker

namespace lmw::maker {
namespace {

// The SQL menu hides CZU; a window opened all the same refuses its run.
TEST_F(XmlWindowsSql, CzuRefusesToRunWhereTheStoreFilesAreNotKept) {
  TFormMakerReport* w = openFromMenu("MenuRepCZU", "TFormRepSaleCZU");
  ASSERT_NE(w, nullptr);
  w->EdExpDir->setText(env->exp);
  w->ButtonWork->click();
  ASSERT_FALSE(env->env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(env->env.boxes.rec.journal.last().text, QString::fromUtf16(FindMessage(300)->text));
  EXPECT_FALSE(QDir(env->exp).exists());
  delete w;
}

TEST_F(XmlWindowsSql, CorvashDayCounts) {
  struct Case {
    const char* days;
    int DayCount;
    int sales;  // entities of S.xml
  };
  // Text that is no number falls back to 20 days, while 0 and -3 are kept and give no sales. All
  // cases write to one folder, and "abc" stands between the empty ones: the last run must replace
  // the nine sales left by the second.
  for (const Case& c : {Case{"0", 0, 0}, Case{"abc", 20, 9}, Case{"-3", -3, 0}}) {
    SCOPED_TRACE(c.days);
    MakerRun r = env->run("TFormRepSaleCorvash");
    r.settings.values[QStringLiteral("DayCount")] = QString::fromLatin1(c.days);
    RunMakerReport(r);
    EXPECT_EQ(r.DayCount, c.DayCount);
    // A missing or malformed file does not pass for zero rows, because entities() reports a
    // failure of its own.
    EXPECT_EQ(test::xmlsets::entities(env->exp + QStringLiteral("/S.xml")).size(), c.sales);
    EXPECT_EQ(test::xmlsets::entities(env->exp + QStringLiteral("/Q.xml")).size(), 5);  // the catalogue always
    EXPECT_EQ(test::xmlsets::entities(env->exp + QStringLiteral("/M.xml")).size(), 1);
    if (c.DayCount <= 0) {
      EXPECT_TRUE(test::xmlsets::entities(env->exp + QStringLiteral("/R.xml")).isEmpty());
    }
  }
}

}  // namespace
}  // namespace lmw::maker
