/*
 * Checks typed window settings kept as section and key rows, first in the database and then in an
 * ini file. A database row has one column per type, and a write fills the column of its own type
 * and resets the others. Reads may share the transaction opened by StartR11 and ended by
 * CommitR11, or run without one. The caller's default covers a missing row or a failed connection,
 * not a type mismatch.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/SqlFixture.h"
#include "platform/ini/IniFile.h"

using namespace lmw;

class DataModOptions : public test::SqlFixture {};

TEST_F(DataModOptions, EachWriterKeepsOnlyItsOwnColumn) {
  ASSERT_TRUE(dm->OptIniWriteBool("FormNakl_3", "IHC", true));
  ASSERT_TRUE(dm->OptIniWriteString("FormRep_3", "EdDat1", "01.03.24"));
  ASSERT_TRUE(dm->OptIniWriteFloat("FormPathArh_3", "Proc1", 12.5));
  ASSERT_TRUE(dm->OptIniWriteInteger("FormPrice_3", "W", 1024));
  dm->StartR11();
  fb::Transaction* t = &dm->TransR11;
  EXPECT_TRUE(dm->OptIniReadBool("FormNakl_3", "IHC", false, t));
  // The row exists, so the result is its integer column, 0, and not the default 7.
  EXPECT_EQ(dm->OptIniReadInteger("FormNakl_3", "IHC", 7, t), 0);  // a boolean read as an integer
  EXPECT_EQ(dm->OptIniReadString("FormRep_3", "EdDat1", "", t), "01.03.24");
  EXPECT_EQ(dm->OptIniReadInteger("FormRep_3", "EdDat1", 7, t), 0);
  EXPECT_DOUBLE_EQ(dm->OptIniReadFloat("FormPathArh_3", "Proc1", 0, t), 12.5);
  // The default is true on purpose: false proves that the row's boolean column was read.
  EXPECT_FALSE(dm->OptIniReadBool("FormPathArh_3", "Proc1", true, t));
  EXPECT_EQ(dm->OptIniReadString("FormPrice_3", "W", "x", t), "");  // VAL_ST is null
  // Keys never written give the caller's default, for every type.
  EXPECT_TRUE(dm->OptIniReadBool("FormNakl_3", "Missing", true, t));
  EXPECT_FALSE(dm->OptIniReadBool("FormNakl_3", "Missing", false, t));
  EXPECT_EQ(dm->OptIniReadString("FormNakl_3", "Missing", "def", t), "def");
  EXPECT_DOUBLE_EQ(dm->OptIniReadFloat("FormNakl_3", "Missing", 2.5, t), 2.5);
  EXPECT_EQ(dm->OptIniReadInteger("FormNakl_3", "Missing", -1, t), -1);
  dm->CommitR11();
}

TEST_F(DataModOptions, AnotherTypeOverwritesTheRowAndClearsTheOldValue) {
  ASSERT_TRUE(dm->OptIniWriteString("S_1", "K", "текст"));
  ASSERT_TRUE(dm->OptIniWriteBool("S_1", "K", true));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM OPTIONS"), "1");
  EXPECT_EQ(dm->OptIniReadString("S_1", "K", "def"), "");
  // COALESCE is needed because joining a NULL with || would make the whole result NULL.
  EXPECT_EQ(scalar("SELECT VAL_INT || '|' || VAL_BOOL || '|' || COALESCE(VAL_ST, 'null') || '|' || VAL_FLOAT "
                   "FROM OPTIONS"),
            "0|1|null|0.000000");
}

TEST_F(DataModOptions, ReadersGiveTheirDefaultWhenTheDatabaseIsUnreachable) {
  // Must come before the first call, since the module connects on first use and keeps that
  // connection.
  globals().SQLDBName = db.dir.filePath("missing.fdb");
  EXPECT_TRUE(dm->OptIniReadBool("S", "K", true));
  EXPECT_EQ(dm->OptIniReadString("S", "K", "d"), "d");
  EXPECT_DOUBLE_EQ(dm->OptIniReadFloat("S", "K", 1.5), 1.5);
  EXPECT_FALSE(dm->OptIniWriteBool("S", "K", true));
  EXPECT_FALSE(dm->lastError().isEmpty());
}

// File mode keeps the same sections and keys in COMMON's options.ini.
TEST(OptionsIni, SameKeysAnswerTheSameInFileMode) {
  QTemporaryDir tmp;
  ini::IniFile f(tmp.filePath("options.ini"));
  ASSERT_TRUE(f.writeBool("FormNakl_3", "IHC", true));
  ASSERT_TRUE(f.writeString("FormRep_3", "EdDat1", "01.03.24"));
  ASSERT_TRUE(f.writeString("FormPathArh_3", "Proc1", "12.5"));
  // A second object on the same path, opened while the first still exists, shows that the writes
  // have already reached the disk.
  ini::IniFile again(tmp.filePath("options.ini"));
  EXPECT_TRUE(again.readBool("FormNakl_3", "IHC", false));
  EXPECT_EQ(again.readString("FormRep_3", "EdDat1", ""), "01.03.24");
  EXPECT_DOUBLE_EQ(again.readFloat("FormPathArh_3", "Proc1", 0), 12.5);
  EXPECT_TRUE(again.readBool("FormNakl_3", "Missing", true));
  EXPECT_EQ(again.readString("FormNakl_3", "Missing", "def"), "def");
  EXPECT_EQ(again.readInteger("FormNakl_3", "Missing", -1), -1);
}
