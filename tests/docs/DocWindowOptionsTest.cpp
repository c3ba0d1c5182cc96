// Where the windows' remembered controls are kept in each storage mode: the
// options file in file and cloud mode, the options table in SQL mode.
#include <gtest/gtest.h>

#include <memory>

#include "base/Globals.h"
#include "docs/DocStandartStorage.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"
#include "support/SqlFixture.h"
#include "support/StoreFixture.h"

namespace lmw::test {
namespace {

// Keeps a test database and a data folder in being at the same time, so a test can switch the
// storage mode through the globals and then look in both places for what was written.
class DocWindowOptions : public SqlFixture {
 protected:
  std::unique_ptr<StoreFolder> folder;
  void SetUp() override {
    SqlFixture::SetUp();
    folder = std::make_unique<StoreFolder>();
    globals().SQLDBName = db.params.path;
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    folder.reset();
  }
  // One control of each kind, in the order the checks index them by. The same set serves as values
  // to write and, before a read, as the defaults that stay where nothing is stored.
  static DocStandartStorage::WindowOptions options(int index, bool state, const QString& text) {
    DocStandartStorage::WindowOptions v(3);
    v[0].name = QStringLiteral("ComBoxR"), v[0].kind = DocWindowOption::Index, v[0].index = index;
    v[1].name = QStringLiteral("CBoxFix"), v[1].kind = DocWindowOption::State, v[1].state = state;
    v[2].name = QStringLiteral("EdSek"), v[2].kind = DocWindowOption::Text, v[2].text = text;
    return v;
  }
};

struct ModeCase {
  const char* name;
  bool sql;
  bool cloud;
  bool inFile;  // the options file, else the options table
};

// Cloud mode has the SQL flag set as well, yet expects the file: the cloud flag has to win over
// it.
const ModeCase kModes[] = {
    {"files", false, false, true},
    {"database", true, false, false},
    {"cloud", true, true, true},
};

TEST_F(DocWindowOptions, EachModeKeepsTheControlsInItsOwnPlaceAndReadsThemBack) {
  for (const ModeCase& c : kModes) {
    globals().FlagSQL = c.sql;
    globals().FlagCloud = c.cloud;
    // A section for each mode, since the three runs share one options file and one table: under a
    // common name the cloud run would count the database run's 3 rows instead of 0.
    const QString sec = QStringLiteral("Win_") + QLatin1String(c.name);
    docStandartStorage().WriteWindowOptions(sec, options(2, true, QStringLiteral("3;5")));
    DataMod().DisConnectDB();  // the table is read below on a connection of its own

    const auto& ini = fileTable().iniOptions.ini;
    ASSERT_TRUE(ini) << c.name;
    ini->reload();
    EXPECT_EQ(ini->readInteger(sec, QStringLiteral("ComBoxR"), -1), c.inFile ? 2 : -1) << c.name;
    EXPECT_EQ(ini->readString(sec, QStringLiteral("CBoxFix"), QString()), c.inFile ? "1" : "") << c.name;
    EXPECT_EQ(ini->readString(sec, QStringLiteral("EdSek"), QString()), c.inFile ? "3;5" : "") << c.name;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OPTIONS WHERE SEC = '%1'").arg(sec)), c.inFile ? "0" : "3")
        << c.name;

    // Starts from values unlike the written ones, so a read that changed nothing would fail the
    // checks below.
    DocStandartStorage::WindowOptions back = options(0, false, QString());
    EXPECT_TRUE(docStandartStorage().ReadWindowOptions(sec, back)) << c.name;
    EXPECT_EQ(back[0].index, 2) << c.name;
    EXPECT_TRUE(back[1].state) << c.name;
    EXPECT_EQ(back[2].text, "3;5") << c.name;

    // What was never written keeps its default.
    DocStandartStorage::WindowOptions none = options(7, true, QStringLiteral("x"));
    // True even for a section that was never written: the result does not tell whether anything
    // was found.
    EXPECT_TRUE(docStandartStorage().ReadWindowOptions(sec + QStringLiteral("_other"), none)) << c.name;
    EXPECT_EQ(none[0].index, 7) << c.name;
    EXPECT_TRUE(none[1].state) << c.name;
    EXPECT_EQ(none[2].text, "x") << c.name;
    DataMod().DisConnectDB();
  }
}

// With the file object gone, reading returns false and leaves the passed defaults alone, while a
// missing section still reads as true.
TEST_F(DocWindowOptions, WithoutAnOptionsFileTheFilesReadNothing) {
  globals().FlagSQL = false;
  fileTable().iniOptions.ini.reset();
  DocStandartStorage::WindowOptions v = options(4, false, QStringLiteral("d"));
  EXPECT_FALSE(docStandartStorage().ReadWindowOptions(QStringLiteral("Win"), v));
  EXPECT_EQ(v[0].index, 4);
  docStandartStorage().WriteWindowOptions(QStringLiteral("Win"), v);  // nowhere to write: no error
}

}  // namespace
}  // namespace lmw::test
