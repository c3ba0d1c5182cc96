/*
 * Checks how the country and unit lists are loaded from text files and how names are turned into
 * codes, with fallbacks for names not found. Each test writes its files in code page 1251 to a
 * temporary common folder, loads the lists and then looks names up, while a counting lock shows
 * whether reads are locked and released.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "LockFixture.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/Dictionaries.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

class DictionariesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    globals().DirCommon = dir.path();
    // The lists outlive a test, so entries loaded by an earlier one would otherwise answer the
    // lookups here.
    for (NameCodeList* l : {&CountryList(), &MeraList(), &CountryIsoList(), &MeraIsoList()}) l->clear();
  }
  void write(const char* name, const QString& text) { test::writeFile(dir.filePath(name), cp::toCp1251(text)); }
  ScopedGlobals g;
  test::CountingLock lock;
  QTemporaryDir dir;
};

}  // namespace

TEST_F(DictionariesTest, CountryCodesByNameWithFallbacks) {
  // Only Россия and Казахстан are kept: a zero code, a line without "=", a repeated name and a
  // code that is no number are all dropped. Blanks around the name and the code are trimmed, and
  // case is ignored.
  write("country.txt", "РОССИЯ=643\r\nГЕРМАНИЯ=0\r\nбез кода\r\n Казахстан = 398 \r\nРоссия=999\r\nКИТАЙ=abc\n");
  LoadCountryList();
  EXPECT_EQ(lock.locks, 1);
  EXPECT_EQ(lock.lastMode, FlatLockRead);
  EXPECT_EQ(lock.unlocks, 1);
  EXPECT_EQ(CountryList().count(), 2);
  EXPECT_EQ(CountryCodeStr(QStringLiteral("  Россия ")), QStringLiteral("643"));  // the first line of a name wins
  EXPECT_EQ(CountryCodeStr(QStringLiteral("казахстан")), QStringLiteral("398"));
  // An unknown code comes back as three blanks, the width of a real one.
  EXPECT_EQ(CountryCodeStr(QStringLiteral("Германия")), QStringLiteral("   "));
  EXPECT_EQ(CountryCodeStr643(QStringLiteral("Германия")), QStringLiteral("643"));
  EXPECT_EQ(CountryCodeStr643(QStringLiteral("Казахстан")), QStringLiteral("398"));
}

TEST_F(DictionariesTest, UnitCodesFallBackToTheBuiltInUnits) {
  EXPECT_EQ(MeraCodeStr(QStringLiteral("шт")), QStringLiteral("796"));
  EXPECT_EQ(MeraCodeStr(QStringLiteral(" м2 ")), QStringLiteral("055"));
  EXPECT_EQ(MeraCodeStr(QStringLiteral("коробка")), QStringLiteral("   "));
  EXPECT_EQ(MeraCodeStr796(QStringLiteral("коробка")), QStringLiteral("796"));
  // A loaded code is padded to three digits, 8 to "008", and a loaded unit overrides the built-in
  // one: шт changes from 796 to 123.
  write("mera.txt", "коробка=8\r\nшт=123\r\n");
  LoadMeraList();
  EXPECT_EQ(MeraCodeStr(QStringLiteral("Коробка")), QStringLiteral("008"));
  EXPECT_EQ(MeraCodeStr(QStringLiteral("шт")), QStringLiteral("123"));
  EXPECT_EQ(lock.locks, 1);  // a missing file is not even locked for
}

TEST_F(DictionariesTest, IsoCodes) {
  write("c_iso.txt", "КИТАЙ=CN\r\nПУСТО=\r\n");
  write("mera_iso.txt", "КГ=\r\nящик=CT\r\n");
  LoadCountryIsoList();
  LoadMeraIsoList();
  EXPECT_EQ(CountryIsoStr(QStringLiteral(" Китай")), QStringLiteral("CN"));
  // The line with an empty code was skipped, so the name gets the default RU.
  EXPECT_EQ(CountryIsoStr(QStringLiteral("Пусто")), QStringLiteral("RU"));
  EXPECT_EQ(MeraIsoStr(QStringLiteral("Ящик")), QStringLiteral("CT"));
  EXPECT_EQ(MeraIsoStr(QStringLiteral("кг")), QStringLiteral("KGM"));  // "КГ=" was skipped
  EXPECT_EQ(MeraIsoStr(QStringLiteral("м")), QStringLiteral("MTR"));
  EXPECT_EQ(MeraIsoStr(QStringLiteral("м2")), QStringLiteral("MTK"));
  EXPECT_EQ(MeraIsoStr(QStringLiteral("пог.м")), QStringLiteral("PCE"));
}

TEST_F(DictionariesTest, LongLinesAndCodesAreCut) {
  // The first code has 14 letters and is cut to 10.
  write("c_iso.txt", QStringLiteral("ДЛИННАЯ=ABCDEFGHIJKLMN\r\n") + QString(300, 'X') + QStringLiteral("=ZZ\r\n"));
  LoadCountryIsoList();
  EXPECT_EQ(CountryIsoStr(QStringLiteral("длинная")), QStringLiteral("ABCDEFGHIJ"));
  EXPECT_EQ(CountryIsoList().count(), 1);  // the 300-character line lost its "=" at 255
}

TEST_F(DictionariesTest, UnreadableFileReleasesTheLock) {
  // A directory of that name passes the check for existence, so the lock is taken before reading
  // fails, and the exception must still release it.
  QDir(dir.path()).mkdir("mera.txt");  // exists, but cannot be read as a file
  EXPECT_THROW(LoadMeraList(), std::runtime_error);
  EXPECT_EQ(lock.locks, 1);
  EXPECT_EQ(lock.unlocks, 1);
  EXPECT_EQ(flatStoreLockDepth(), 0);
}
