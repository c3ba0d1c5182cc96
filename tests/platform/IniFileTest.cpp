#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "platform/ini/IniFile.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {
const char* kGlobal =
    "; общие настройки\r\n"
    "[System]\r\n"
    "DigCen=3\r\n"
    "NetWork = 1\r\n"
    "\r\n"
    "[Money]\r\n"
    "StRub=грн.\r\n";
}

TEST(IniFile, ReadsWhateverTheCaseInWindows1251) {
  QTemporaryDir tmp;
  const QString path = tmp.path() + "/Global.ini";
  test::writeFile(path, cp::toCp1251(QString::fromUtf8(kGlobal)));
  ini::IniFile f(path);
  EXPECT_EQ(f.readInteger("SYSTEM", "digcen", 2), 3);
  EXPECT_TRUE(f.readBool("system", "NetWork", false));
  EXPECT_FALSE(f.readBool("System", "Missing", false));
  EXPECT_EQ(f.readString("money", "STRUB", "руб."), QStringLiteral("грн."));
  EXPECT_EQ(f.readString("Money", "StKop", "коп."), QStringLiteral("коп."));
  EXPECT_EQ(f.readInteger("Money", "StRub", 7), 7);  // not a number: the default
  EXPECT_EQ(f.readSection("System"), (QStringList{"DigCen", "NetWork"}));
  EXPECT_EQ(f.readSections(), (QStringList{"System", "Money"}));
  EXPECT_FALSE(f.sectionExists("Mail"));
}

TEST(IniFile, WritesOnlyItsOwnLineAndKeepsTheRest) {
  QTemporaryDir tmp;
  const QString path = tmp.path() + "/Global.ini";
  test::writeFile(path, cp::toCp1251(QString::fromUtf8(kGlobal)));
  ini::IniFile f(path);
  ASSERT_TRUE(f.writeInteger("system", "digcen", 2));     // existing key, other case
  ASSERT_TRUE(f.writeString("System", "DigKol", "3"));    // new key at the end of its section
  ASSERT_TRUE(f.writeString("Mail", "MailPort", "587"));  // new section at the end
  const QString expected = QString::fromUtf8(
      "; общие настройки\r\n[System]\r\ndigcen=2\r\nNetWork = 1\r\nDigKol=3\r\n\r\n[Money]\r\nStRub=грн.\r\n"
      "\r\n[Mail]\r\nMailPort=587\r\n");
  EXPECT_EQ(cp::fromCp1251(test::readFile(path)), expected);
  ASSERT_TRUE(f.deleteKey("System", "NetWork"));
  ASSERT_TRUE(f.eraseSection("Money"));
  ini::IniFile again(path);
  EXPECT_FALSE(again.valueExists("System", "NetWork"));
  EXPECT_FALSE(again.sectionExists("Money"));
  EXPECT_EQ(again.readInteger("Mail", "MailPort", 25), 587);
}

TEST(IniFile, MissingFileGivesDefaultsAndIsCreatedOnWrite) {
  QTemporaryDir tmp;
  const QString path = tmp.path() + "/options.ini";
  ini::IniFile f(path);
  EXPECT_EQ(f.readInteger("FormPrice", "W", 800), 800);
  ASSERT_TRUE(f.writeInteger("FormPrice", "W", 1024));
  EXPECT_EQ(test::readFile(path), QByteArray("[FormPrice]\r\nW=1024\r\n"));
  ini::IniFile bad(tmp.path() + "/no/such/folder/x.ini");
  EXPECT_FALSE(bad.writeInteger("A", "B", 1));  // reported, not silent
}

// Two workstations save different keys of one shared file at the same time:
// every key of both survives (each write re-reads the file under its lock).
TEST(IniFile, TwoProcessesWritingDifferentKeysLoseNothing) {
  QTemporaryDir tmp;
  const QString path = tmp.path() + "/Global.ini";
  test::writeFile(path, cp::toCp1251(QString::fromUtf8(kGlobal)));
  constexpr int kKeys = 150;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  const QString who = child == 0 ? QStringLiteral("B") : QStringLiteral("A");
  {
    ini::IniFile f(path);  // each opened once and written key by key
    for (int i = 0; i < kKeys; ++i) f.writeInteger(i % 2 ? "Service" : "Hub", who + QString::number(i), i);
  }
  if (child == 0) _exit(0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ini::IniFile f(path);
  int missing = 0;
  for (const char* w : {"A", "B"})
    for (int i = 0; i < kKeys; ++i)
      if (f.readInteger(i % 2 ? "Service" : "Hub", w + QString::number(i), -1) != i) ++missing;
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(f.readInteger("System", "DigCen", 0), 3);  // the lines that were there stay
  EXPECT_EQ(f.readSections().count("Hub"), 1);
}

// A shared object read at start still writes over what others saved since.
TEST(IniFile, AWriteKeepsKeysAnotherObjectSavedMeanwhile) {
  QTemporaryDir tmp;
  const QString path = tmp.path() + "/lmw.ini";
  ini::IniFile a(path), b(path);
  ASSERT_TRUE(a.writeString("Service", "AutoSave", "1"));
  ASSERT_TRUE(b.writeString("Service", "StopEdit", "1"));
  ASSERT_TRUE(a.writeString("Fonts", "PrintLand", "0"));
  ini::IniFile c(path);
  EXPECT_TRUE(c.readBool("Service", "AutoSave", false));
  EXPECT_TRUE(c.readBool("Service", "StopEdit", false));
  EXPECT_TRUE(a.readBool("Service", "StopEdit", false));  // the writer saw it too
}
