// The principals' windows opened from their menu items through the window
// registry, offscreen: captions in both modes, the pages' controls, the
// run button's print page, the Зелмарк-М transfer buttons and its sealed,
// masked password.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QCheckBox>

#include "PrincipalEnv.h"
#include "base/text/CodePage.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyc/ui/FamilyCWindowsUi.h"
#include "platform/sys/SecretBox.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "support/FtpServer.h"

namespace lmw::maker {
namespace {

// Drives three report windows the way a user does: a menu click opens one through the window
// registry, then the test fills its fields, presses its buttons and reads the ini, the folders,
// the print page and the recorded message boxes. The windows must be registered before the menu is
// clicked, and the environment must exist before either. The SQL flag, the registry and the ini
// files are shared state, so tests delete the windows they open and the one that switches the mode
// puts it back. Transfers run against a local FTP server.
struct PrincipalItem {
  const char* name;
  const char* cls;
  const char* caption;
};
// The menu name does not give the class name: MenuRepZQX opens TFormRepSaleZQX, so both are
// spelled out. Captions are stored without the "(SQL) " prefix, which the test adds itself.
const PrincipalItem kPrincipalItems[] = {
    {"MenuRepSaleQPX", "TFormRepSaleQPX", "Отчет о продажах (Промвелта)"},
    {"MenuRepSaleYarven", "TFormRepSaleYarven", "Отчет о продажах (Ярвенский кондитер)"},
    {"MenuRepZQX", "TFormRepSaleZQX", "Отчет о продажах (Зелмарк-М)"},
};

// Null when the class has no open window or the window is of another type; callers assert before
// using it.
TFormMakerReport* opened(const char* cls) {
  return qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QString::fromLatin1(cls)));
}

// Searches the whole tree of children by object name and returns null when there is no such
// button.
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }

TEST(PrincipalWindows, EachMenuItemOpensItsWindowInBothModes) {
  test::MakerEnv e(test::principal::principalJson());
  registerMakerWindowsC(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  for (bool sql : {false, true}) {
    // Set before the click, because the window takes its caption prefix from the mode in which it
    // is opened.
    globals().FlagSQL = sql;
    for (const PrincipalItem& it : kPrincipalItems) {
      SCOPED_TRACE(std::string(it.name) + (sql ? " sql" : " file"));
      EXPECT_EQ(shell::windowRegistry().subsystem(QString::fromLatin1(it.cls)), 36);
      menu.Click(QString::fromLatin1(it.name));
      TFormMakerReport* w = opened(it.cls);
      ASSERT_NE(w, nullptr);  // the window itself, no placeholder
      EXPECT_TRUE(w->isVisible());
      // In SQL mode the first row, for example, must read "(SQL) Отчет о продажах (Промвелта)".
      EXPECT_EQ(w->windowTitle(), (sql ? QStringLiteral("(SQL) ") : QString()) + QString::fromUtf8(it.caption));
      EXPECT_EQ(w->CLBoxGr->count(), 3);
      EXPECT_TRUE(w->EdExpDir->text().isEmpty());  // settings wait for the button
      EXPECT_EQ(w->MEDataE->text(), QStringLiteral("15.03.24"));
      // The picture's name does not include the mode, so only the file mode pass takes one.
      if (!sql) test::makerShot(w, QStringLiteral("Principal-") + QString::fromLatin1(it.name));
      // The window must be gone before the SQL pass, or the lookup there could return the one
      // opened in file mode.
      delete w;
    }
  }
  // The flag is global, so it is put back for the tests that follow.
  globals().FlagSQL = false;
}

TEST(PrincipalWindows, TheQpxPageCountsDaysBackAndRunsInFileModeToItsPrintText) {
  test::MakerEnv e(test::principal::principalJson());
  registerMakerWindowsC(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepSaleQPX"));
  TFormMakerReport* w = opened("TFormRepSaleQPX");
  ASSERT_NE(w, nullptr);
  // The start date cannot be typed here; it is counted back from the end date by DayCount.
  EXPECT_FALSE(w->MEDataB->isEnabled());
  ASSERT_NE(w->checks.value(QStringLiteral("NotOst")), nullptr);
  EXPECT_EQ(w->checks.value(QStringLiteral("NotOst"))->text(), QStringLiteral("не занружать остатки"));
  ASSERT_NE(w->edits.value(QStringLiteral("ID")), nullptr);
  w->EdExpDir->setText(e.exp);
  // Both values are typed with blanks around them, and the ini must hold them trimmed, as 7 and
  // D7.
  w->edits.value(QStringLiteral("DayCount"))->setText(QStringLiteral(" 7 "));
  w->edits.value(QStringLiteral("ID"))->setText(QStringLiteral(" D7 "));
  w->checks.value(QStringLiteral("NotOst"))->setChecked(true);
  w->ButSave->click();
  // The ini is in code page 1251, so it is decoded before the text is searched.
  const QString ini = cp::fromCp1251(test::readFile(MakerIniPath(*FindMakerWindowC(QStringLiteral("TFormRepSaleQPX")))));
  EXPECT_TRUE(ini.contains(QStringLiteral("[QPX]\r\n")));
  EXPECT_TRUE(ini.contains(QStringLiteral("DayCount=7\r\n")) && ini.contains(QStringLiteral("ID=D7\r\n"))) << ini.toStdString();
  EXPECT_FALSE(ini.contains(QStringLiteral("NotOst")));  // not kept
  // The field is emptied first, so the 7 found after loading can only have come from the ini.
  w->edits.value(QStringLiteral("DayCount"))->clear();
  w->ButLoad->click();
  EXPECT_EQ(w->edits.value(QStringLiteral("DayCount"))->text(), QStringLiteral("7"));
  w->ButtonWork->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  // The print text gives start, end and day count: 15.03.24 less 7 days is 08.03.24.
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("08.03.24 15.03.24 7")));
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("Отчеты записаны в папку ") + e.exp));
  // In file mode the run's result is the print text alone; no file appears in the folder.
  EXPECT_TRUE(QDir(e.exp).entryList(QDir::Files).isEmpty());
  test::makerShot(w, QStringLiteral("Principal-QPX-print"));
  delete w;
}

TEST(PrincipalWindows, TheZqxPageBuildsSendsAndFetches) {
  test::MakerEnv e(test::principal::principalJson());
  test::FtpServer server;
  registerMakerWindowsC(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepZQX"));
  TFormMakerReport* w = opened("TFormRepSaleZQX");
  ASSERT_NE(w, nullptr);
  // Thirty days back from now, to today.
  EXPECT_TRUE(w->MEDataB->isEnabled());
  // From 15.03.2024 thirty days back is 14.02.2024, since February has 29 days that year.
  EXPECT_EQ(w->MEDataB->text(), QStringLiteral("14.02.24"));
  QPushButton* send = button(w, "ButSendToFTP");
  QPushButton* fetch = button(w, "BLoadOfFTP");
  ASSERT_NE(send, nullptr);
  ASSERT_NE(fetch, nullptr);
  EXPECT_EQ(send->text(), QStringLiteral("Отправить данные на сервер"));
  EXPECT_EQ(fetch->text(), QStringLiteral("Получить данные с  сервера"));
  QLineEdit* pass = w->edits.value(QStringLiteral("Pass"));
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
  w->EdExpDir->setText(e.exp);
  // The server field takes host and port together, and the port is known only once the local
  // server is running.
  w->edits.value(QStringLiteral("Server"))->setText(QStringLiteral("127.0.0.1:") + QString::number(server.port()));
  w->edits.value(QStringLiteral("User"))->setText(server.user());
  pass->setText(server.password());
  w->ButSave->click();
  // The password is kept sealed, and read back.
  const QString iniPath = MakerIniPath(*FindMakerWindowC(QStringLiteral("TFormRepSaleZQX")));
  const QString ini = cp::fromCp1251(test::readFile(iniPath));
  EXPECT_TRUE(ini.contains(QStringLiteral("[ZQX]\r\n")));
  // The password must not stand in the ini as typed. Clearing the field before the load then
  // proves that it can be restored from what was kept.
  EXPECT_FALSE(ini.contains(server.password()));
  pass->clear();
  w->ButLoad->click();
  EXPECT_EQ(pass->text(), server.password());
  w->ButtonWork->click();
  // These files are what the send button transfers, so the same 27 appears in its message and in
  // the server's folder.
  EXPECT_EQ(QDir(e.exp).entryList({QStringLiteral("*.txt")}, QDir::Files).size(), 27);
  test::makerShot(w, QStringLiteral("Principal-ZQX-print"));
  RecordingPresenter& boxes = e.env.boxes.rec;
  // Emptied before each click that is checked, so the box counts below belong to that click alone.
  boxes.clear();
  send->click();
  ASSERT_EQ(boxes.journal.size(), 1);
  EXPECT_EQ(boxes.journal[0].caption, QStringLiteral("Сообщение."));
  EXPECT_EQ(boxes.journal[0].text, QStringLiteral("Отправлено на сервер обмена 27 файлов."));
  EXPECT_EQ(QDir(server.root()).entryList(QDir::Files).size(), 27);
  // The answer is put next to the 27 files just sent, yet the fetch must report one file, so it
  // does not take everything it finds.
  test::writeFile(server.path(QStringLiteral("a.res")), "answer");
  boxes.clear();
  fetch->click();
  ASSERT_EQ(boxes.journal.size(), 1);
  EXPECT_EQ(boxes.journal[0].text, QStringLiteral("Получено с сервера обмена 1 файлов."));
  EXPECT_EQ(test::readFile(e.exp + QStringLiteral("/a.res")), QByteArray("answer"));
  // No box shows the password.
  for (const MsgRequest& m : boxes.journal) EXPECT_FALSE(m.text.contains(server.password()));
  // A server that is down: told, then nothing sent.
  w->edits.value(QStringLiteral("Server"))->setText(QStringLiteral("127.0.0.1:1"));
  // Gives the folder a file to send, so a count of 0 comes from the failed connection and not from
  // having nothing to do.
  test::writeFile(e.exp + QStringLiteral("/b.txt"), "b");
  boxes.clear();
  send->click();
  // A failed connection shows two boxes in a fixed order: the connection error, then the summary
  // with its count and reason. The summary is compared only by its beginning, as more detail may
  // follow the address.
  ASSERT_EQ(boxes.journal.size(), 2);
  EXPECT_EQ(boxes.journal[0].text, QStringLiteral("Ошибка соединения с сервером."));
  // The sending's box gives the reason.
  EXPECT_TRUE(boxes.journal[1].text.startsWith(
      QStringLiteral("Отправлено на сервер обмена 0 файлов.\nНе удалось соединиться с сервером 127.0.0.1:1")))
      << boxes.journal[1].text.toStdString();
  // A failed sending must leave the file in place, so that it can be sent later.
  EXPECT_TRUE(QFileInfo::exists(e.exp + QStringLiteral("/b.txt")));
  delete w;
}

// The override is how the base fixture learns which data file to fill the database from.
class PrincipalWindowsSql : public test::MakerSqlFixture {
  QString json() const override { return test::principal::principalJson(); }
};

TEST_F(PrincipalWindowsSql, TheYarvenRunButtonWritesTheEightFilesOfTheDatabase) {
  registerMakerWindowsC(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepSaleYarven"));
  TFormMakerReport* w = opened("TFormRepSaleYarven");
  ASSERT_NE(w, nullptr);
  // The test does not touch the mode itself; the prefix shows that the fixture has already
  // switched to SQL.
  EXPECT_EQ(w->windowTitle(), QStringLiteral("(SQL) Отчет о продажах (Ярвенский кондитер)"));
  w->EdExpDir->setText(env->exp);
  w->edits.value(QStringLiteral("ID"))->setText(QStringLiteral("Y1"));
  w->ButtonWork->click();
  // The folder is filtered by extension, so only the XML files of the set are counted.
  EXPECT_EQ(QDir(env->exp).entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 8);
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" 20\n")));
  EXPECT_TRUE(test::readFile(env->exp + QStringLiteral("/Q.xml")).contains("<attribute name=\"extId\">Y7010</attribute>"));
  EXPECT_TRUE(env->env.boxes.rec.journal.isEmpty());
  delete w;
}

TEST(PrincipalWindows, AZqxPasswordWrittenPlainIsStillRead) {
  test::MakerEnv e(test::principal::principalJson());
  const MakerWindowRow& row = *FindMakerWindowC(QStringLiteral("TFormRepSaleZQX"));
  // The ini is written by hand here, without the window's save button, so its directory has to be
  // made first.
  QDir().mkpath(globals().DirCommon);
  // Written in code page 1251 under the section name the window itself uses, with the password
  // unsealed.
  test::writeFile(MakerIniPath(row), cp::toCp1251(QStringLiteral("[ZQX]\r\nDir=x\r\nPass=plain-1\r\n")));
  TFormMakerReport w(row, 0);
  w.ButLoad->click();
  // Loading has to accept a value that was never sealed and show it unchanged, or settings written
  // by hand would lose their password.
  EXPECT_EQ(w.edits.value(QStringLiteral("Pass"))->text(), QStringLiteral("plain-1"));
  // The field stays masked whichever way the password was stored.
  EXPECT_EQ(w.edits.value(QStringLiteral("Pass"))->echoMode(), QLineEdit::Password);
}

}  // namespace
}  // namespace lmw::maker
