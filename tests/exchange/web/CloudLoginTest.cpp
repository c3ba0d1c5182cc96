// The cloud login against a second embedded database that plays the billing
// one: the right pair fills the main connection and the user's database
// opens; a wrong pair or no billing password ends the start with no box; the
// saved password is sealed in "Cloud.ini" and logs in after a restart; the
// password request reaches a loopback server.
#include <gtest/gtest.h>

#include "exchange/web/CloudShots.h"

#include <QDir>
#include <QFile>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "exchange/web/cloud/CloudLogin.h"
#include "exchange/web/cloud/ui/CloudWindows.h"
#include "exchange/web/cloud/ui/FormCloud.h"
#include "platform/HttpLoopback.h"
#include "platform/fb/Connection.h"
#include "platform/fs/Path.h"
#include "shell/Config.h"
#include "shell/ConfigFixture.h"
#include "shell/WindowRegistry.h"
#include "support/FbTempDb.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace lmw::test {
namespace {

// Runs the program's start with a login hook that plays the user: it writes the billing connection
// file, builds the login window, fills it, presses a button and returns whether the login
// succeeded. The billing database has one row, which points at the second database, so a good
// login shows in the SQL fields of the globals. Cloud.ini lies in the fixture's folder and lasts
// from one start to the next within a test, which is how a restart finds the saved pair. The last
// test needs no database and sends the window's password request to a loopback server.
class CloudLoginTest : public ConfigFixture {
 protected:
  FbTempDb billing{true, QStringLiteral("billing.fdb")};
  FbTempDb user{true, QStringLiteral("user.fdb")};
  QTemporaryDir home;
  QByteArray oldConfig;
  bool hadConfig = false;
  // Left empty by a test, it makes writeConCloud omit the password line altogether.
  QString billingPassword = QStringLiteral("bil-secret");

  void SetUp() override {
    ConfigFixture::SetUp();
    hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    execOn(billing.params,
           "CREATE TABLE BIL_TAB (USER_NAME VARCHAR(255), USER_PW VARCHAR(255), DB_SERVER_NAME VARCHAR(255), "
           "DB_NAME VARCHAR(255), DB_USER_NAME VARCHAR(255), DB_PW VARCHAR(255), TARIFF INTEGER)");
    // The second database's path goes into DB_NAME. After a login the server, path, user and
    // password columns are expected in SQLServerName, SQLDBName, SQLUserName and SQLPassWord; the
    // empty server name means the path is opened without a host.
    execOn(billing.params, QStringLiteral("INSERT INTO BIL_TAB VALUES ('shop@example.ru', 'pa$$', '', '%1', "
                                          "'MASTER', 'user-db-secret', 3)")
                               .arg(user.params.path));
    // No user is saved yet, so a UserName found later was written by a login.
    put("PROG/EXE/Cloud.ini", "[Main]\r\nUseCloud=1\r\n");
  }
  void TearDown() override {
    if (hadConfig)
      qputenv("XDG_CONFIG_HOME", oldConfig);
    else
      qunsetenv("XDG_CONFIG_HOME");
    ConfigFixture::TearDown();
  }
  // The billing connection beside the database folder the start chose.
  void writeConCloud() {
    QString text = QStringLiteral("[Con]\r\nBilSQLServerName=\r\nBilSQLDBName=%1\r\nBilSQLUserName=MASTER\r\n")
                       .arg(billing.params.path);
    if (!billingPassword.isEmpty()) text += QStringLiteral("BilSQLPassWord=") + billingPassword + "\r\n";
    // The folder may not exist at this point of the start, and writing the file does not create
    // it.
    QDir().mkpath(fs::resolveNoCase(globals().DirBase));
    writeFile(fs::resolveNoCase(fs::joinPath(globals().DirBase, QStringLiteral("\\ConCloud.ini"))), cp::toCp1251(text));
  }
  // A start whose login window is given Name and Password (empty: what the
  // window shows) and the box; true when the start went on.
  enum class How { Ok, Frame, Cancel };
  bool start(const QString& name, const QString& pw, bool save, QString* shown = nullptr, How how = How::Ok) {
    // The hook is set anew for each start because it carries that start's input. It runs inside
    // ReadConfig, while the caller's variables are still alive.
    setCloudLoginHook([&, name, pw, save, how] {
      writeConCloud();
      TFormCloudProbe w;
      // Read before the boxes are filled, so it reports what the window itself loaded from the
      // ini.
      if (shown) *shown = w.EdName->text() + QLatin1Char('|') + w.EdPW->text();
      // A null string leaves the box as loaded, while an empty string that is not null would clear
      // it. The restart case passes QString() for both boxes.
      if (!name.isNull()) w.EdName->setText(name);
      if (!pw.isNull()) w.EdPW->setText(pw);
      w.CBoxSavePW->setChecked(save);
      cloudShot(&w, "cloud-login");
      // Three ways to end the window: its OK button, closing it by the frame, and the cancel
      // button.
      if (how == How::Ok) w.ButOk->click();
      if (how == How::Frame) w.close();
      if (how == How::Cancel) w.ButExit->click();
      return w.LoginOk;
    });
    // A refused login leaves ReadConfig by this exception, which becomes false. Other exceptions
    // pass through and fail the test.
    try {
      ReadConfig();
    } catch (const StartupAborted&) {
      return false;
    }
    return true;
  }
  using TFormCloudProbe = web::TFormCloud;
  QString cloudIni() { return text("PROG/EXE/Cloud.ini"); }
};

TEST_F(CloudLoginTest, TheRightPairOpensTheUsersDatabaseAndTheSavedPasswordIsSealed) {
  // The name is typed with blanks on both sides and still matches the billing row, so it is
  // trimmed before the lookup.
  ASSERT_TRUE(start(QStringLiteral("  shop@example.ru "), QStringLiteral("pa$$"), true));
  const Globals& g = globals();
  EXPECT_TRUE(g.FlagSQL);
  EXPECT_EQ(g.SQLServerName, QString());
  EXPECT_EQ(g.SQLDBName, user.params.path);
  EXPECT_EQ(g.SQLUserName, QStringLiteral("MASTER"));
  EXPECT_EQ(g.SQLPassWord, QStringLiteral("user-db-secret"));
  // Opens a connection from nothing but the four values in the globals, which proves that they
  // work and are not merely filled in.
  fb::ConnectParams p;
  p.host = g.SQLServerName;
  p.path = g.SQLDBName;
  p.user = g.SQLUserName;
  p.password = g.SQLPassWord;
  fb::Connection c;
  EXPECT_NO_THROW(c.open(p));
  c.close();
  // Saved trimmed; the password only sealed.
  const QString ini = cloudIni();
  // The line end is part of the match: a blank left after the name would break it.
  EXPECT_TRUE(ini.contains(QStringLiteral("UserName=shop@example.ru\r\n"))) << ini.toStdString();
  EXPECT_TRUE(ini.contains(QStringLiteral("FSaveUserPW=1"))) << ini.toStdString();
  EXPECT_FALSE(ini.contains(QStringLiteral("pa$$")));
  // With the check above, this shows that something is stored for the password, and that it is not
  // the plain text.
  EXPECT_FALSE(ini.contains(QStringLiteral("UserPW=\r\n")));
  // No password in any log or box.
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  // A restart shows the saved pair and logs in with it.
  QString shown;
  ASSERT_TRUE(start(QString(), QString(), true, &shown));
  EXPECT_EQ(shown, QStringLiteral("shop@example.ru|pa$$"));
  EXPECT_EQ(globals().SQLDBName, user.params.path);
  // Without the box the saved password goes.
  ASSERT_TRUE(start(QString(), QString(), false));
  EXPECT_TRUE(cloudIni().contains(QStringLiteral("UserPW=\r\n"))) << cloudIni().toStdString();
}

// An ini with an unsealed password must be accepted as it stands, and the same login replaces it
// with the sealed form.
TEST_F(CloudLoginTest, AnOldPlainPasswordStillLogsIn) {
  put("PROG/EXE/Cloud.ini", "[Main]\r\nUseCloud=1\r\nUserName=shop@example.ru\r\nUserPW=pa$$\r\nFSaveUserPW=1\r\n");
  ASSERT_TRUE(start(QString(), QString(), true));
  EXPECT_EQ(globals().SQLDBName, user.params.path);
  EXPECT_FALSE(cloudIni().contains(QStringLiteral("pa$$")));  // sealed at the login
}

TEST_F(CloudLoginTest, AWrongPairOrNoBillingPasswordEndsTheStartWithoutABox) {
  // A wrong password, an unknown user, and a right pair while the billing connection has no
  // password. In the last case the user's input is good, so the refusal comes from the connection
  // file.
  struct {
    const char* name;
    const char* pw;
    bool billingPw;
  } cases[] = {{"shop@example.ru", "wrong", true}, {"other@example.ru", "pa$$", true}, {"shop@example.ru", "pa$$", false}};
  for (const auto& c : cases) {
    billingPassword = c.billingPw ? QStringLiteral("bil-secret") : QString();
    // A refused login must clear this value; otherwise the program could go on to the database of
    // the earlier run.
    globals().SQLDBName = QStringLiteral("old.fdb");  // a setting of an earlier run
    EXPECT_FALSE(start(QString::fromUtf8(c.name), QString::fromUtf8(c.pw), true)) << c.name << c.pw;
    EXPECT_EQ(globals().SQLDBName, QString()) << c.name;
    EXPECT_EQ(globals().SQLPassWord, QString());
  }
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  // A refused login saves nothing, not even the name, although the save box was ticked.
  EXPECT_FALSE(cloudIni().contains(QStringLiteral("UserName")));
}

TEST_F(CloudLoginTest, ClosingTheWindowLogsInAndCancelDoesNot) {
  // The pair is the right one, so the refusal is due to the button alone. Closing by the frame
  // with the same pair counts as OK.
  EXPECT_FALSE(start(QStringLiteral("shop@example.ru"), QStringLiteral("pa$$"), false, nullptr, How::Cancel));
  EXPECT_FALSE(cloudIni().contains(QStringLiteral("UserName")));
  EXPECT_TRUE(start(QStringLiteral("shop@example.ru"), QStringLiteral("pa$$"), false, nullptr, How::Frame));
  EXPECT_EQ(globals().SQLDBName, user.params.path);
  // The registered hook is the window's.
  shell::WindowRegistry r;
  web::registerCloudWindows(r);
  EXPECT_TRUE(r.has(QStringLiteral("TFormPriceToInternet")));
}

TEST(CloudPasswordRequest, TheAddressIsCheckedAndSentEncoded) {
  ScopedRecordingPresenter boxes;
  // The part after the @ needs a dot that is not its first character. "a@.b" has just the leading
  // dot and fails, "a@.b.c" passes by its second dot, and a dot at the very end is accepted too.
  const std::pair<const char*, bool> forms[] = {
      {"a@b", false}, {"a@.b", false}, {"ab.c", false}, {"a@b.c", true}, {"a@.b.c", true}, {"a@bc.", true}};
  for (auto [e, ok] : forms) EXPECT_EQ(web::IsCloudEmail(QString::fromUtf8(e)), ok) << e;
  LoopbackHttp srv({{200, "ok"}});
  web::TFormCloud w;
  w.BilServer = srv.host();
  w.EdName->setText(QStringLiteral("a@b"));
  w.ButNew->click();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Ошибка."));
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("a@b не является корректным адресом электронной почты."));
  EXPECT_EQ(boxes.rec.journal[0].icon, MsgIcon::Warning);
  // An address that fails the check must not cause a request.
  EXPECT_TRUE(srv.seen().empty());
  w.EdName->setText(QStringLiteral(" Иван+1@пример.рф "));
  w.ButNew->click();
  ASSERT_EQ(srv.seen().size(), 1u);
  const HttpSeen s = srv.seen()[0];
  EXPECT_EQ(s.path, "/index.html");
  // The address is trimmed, then encoded as UTF-8 for the query. The plus becomes %2B, since a
  // bare plus in a query is commonly read as a blank. The form field below carries the same
  // address in windows-1251.
  EXPECT_EQ(s.target, "/index.html?email=" + QUrl::toPercentEncoding(QStringLiteral("Иван+1@пример.рф")));
  ASSERT_NE(s.part("email_plus"), nullptr);
  EXPECT_EQ(s.part("email_plus")->data, cp::toCp1251(QStringLiteral("Иван+1@пример.рф")));
  EXPECT_TRUE(s.part("email_plus")->contentType.contains("windows-1251"));
  ASSERT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_EQ(boxes.rec.journal[1].text, QStringLiteral("На почту Иван+1@пример.рф отправлен новый пароль для доступа."));
  EXPECT_EQ(boxes.rec.journal[1].caption, QStringLiteral("Сообщение."));
  // A server that says no.
  LoopbackHttp down({{500, "no"}});
  // The name box still holds the good address, so the check passes and the box shown next comes
  // from the server's answer. A 500 is reported in the same words as a lost connection.
  w.BilServer = down.host();
  w.ButNew->click();
  EXPECT_EQ(boxes.rec.journal.last().text,
            QStringLiteral("Ошибка соединения с сервером. Проверьте наличие доступа к Интернету."));
}

}  // namespace
}  // namespace lmw::test
