/*
 * Builds a program folder tree in a temporary directory, runs ReadConfig on it and checks the
 * globals, the messages shown and the files left behind. Answers are queued before the call and
 * used in order, so a test's queue has to follow the sequence of questions; the journal then tells
 * which boxes appeared. A start that is refused or cannot go on surfaces as StartupAborted. The
 * cases move from choosing the database folder through portable and network workplaces, a missing
 * database and a changed drive to the connection settings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "ConfigFixture.h"
#include "base/Globals.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"

using namespace lmw;

class ReadConfigTree : public test::ConfigFixture {};

TEST_F(ReadConfigTree, WithoutPortTxtThePathFileChoosesTheDatabase) {
  makeStore("DATA");
  const QString data = tmp.filePath("DATA");
  put("PROG/EXE/lmw.cnf", qPrintable("RDIR=" + data + "#\r\n"));
  ReadConfig();
  const Globals& g = globals();
  EXPECT_EQ(g.PortMode, 0);
  EXPECT_EQ(g.DirProgram, prog);
  EXPECT_EQ(g.DirBase, data);
  EXPECT_EQ(g.DirCommon, data + "/COMMON");
  EXPECT_EQ(g.MapDir, data + "/MAP");
  // The path file has no TDIR or FDIR line, so these two stay under the program folder while the
  // database folders follow RDIR.
  EXPECT_EQ(g.DirTemp, prog + "/TEMP");
  EXPECT_EQ(g.DirFdir, prog + "/BLANK");
  EXPECT_EQ(g.DirExport, data + "/EXPORT");  // [System] ExpDir's default follows the database
  EXPECT_EQ(g.RDirOrig, data);
  EXPECT_EQ(g.CommonDirOrig, data + "/COMMON");
  EXPECT_EQ(g.HelpFileName, prog + "/Lmwhelp.hlp");
  EXPECT_FALSE(g.PortTempRun);
  EXPECT_TRUE(RunTempFolder().isEmpty());
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

TEST_F(ReadConfigTree, PortTwoPutsTheDataInTheParentAndNeitherReadsNorWritesFolders) {
  makeStore("PROG");
  // The blanks around the number must not stop it from being read as 2.
  put("PROG/EXE/port.txt", " 2 \r\n");
  put("PROG/EXE/lmw.cnf", "RDIR=/elsewhere#\r\nFIRMA=Фирма#\r\n");
  put("PROG/EXE/lmw.ini", "[System]\r\nExpDir=/other/export\r\n");
  ReadConfig();
  const Globals& g = globals();
  const QString base = tmp.filePath("PROG");
  EXPECT_EQ(g.PortMode, 2);
  EXPECT_EQ(g.DirBase, base);
  EXPECT_EQ(g.DirCommon, base + "/COMMON");
  EXPECT_EQ(g.DirExport, base + "/EXPORT");  // the workstation's ExpDir is not read
  EXPECT_EQ(g.FirmName, QStringLiteral("Фирма"));
  // Each run of a portable layout works in a folder of its own.
  EXPECT_TRUE(g.PortTempRun);
  EXPECT_TRUE(g.DirTemp.startsWith(base + "/TEMP/temp_"));
  // Five characters for "temp_" and 36 for the part that differs from run to run.
  EXPECT_EQ(QFileInfo(g.DirTemp).fileName().size(), 5 + 36);
  EXPECT_TRUE(QFileInfo(g.DirTemp).isDir());
  WritePathFile();
  // RDIR, TDIR, FDIR and RDIRCOPY all contain "DIR", so one search proves that none of the four
  // was written; FIRMA then becomes the first line.
  EXPECT_FALSE(text("PROG/EXE/lmw.cnf").contains("DIR"));
  EXPECT_TRUE(text("PROG/EXE/lmw.cnf").startsWith(QStringLiteral("FIRMA=Фирма#\r\n")));
  // At close only the run's own folder goes.
  put("PROG/TEMP/other.txt", "x");
  // A copy of the path, because g refers to the live globals, which the removal may change.
  const QString run = g.DirTemp;
  RemoveRunTempFolder();
  EXPECT_FALSE(QFileInfo::exists(run));
  EXPECT_TRUE(QFileInfo::exists(tmp.filePath("PROG/TEMP/other.txt")));
}

TEST_F(ReadConfigTree, PortTxtThatIsNoNumberBehavesLikeNone) {
  makeStore("DATA");
  put("PROG/EXE/port.txt", "x\r\n");
  put("PROG/EXE/lmw.cnf", qPrintable("RDIR=" + tmp.filePath("DATA") + "#\r\n"));
  ReadConfig();
  EXPECT_EQ(globals().PortMode, 0);
  EXPECT_EQ(globals().DirBase, tmp.filePath("DATA"));
  EXPECT_FALSE(globals().PortTempRun);
}

TEST_F(ReadConfigTree, NetworkWorkplaceAnsweredYesGetsItsOwnCopies) {
  makeStore("DATA");
  put("PROG/EXE/lmw.cnf", qPrintable("RDIR=" + tmp.filePath("DATA") + "#\r\nFIRMA=Главная#\r\n"));
  put("PROG/EXE/lmw.ini", "[Fonts]\r\nVideoFontSize=14\r\n");
  put("PROG/EXE/BLANK/nakl.frm", "форма");
  // The number becomes a suffix: workplace 3 uses EXE3, BLANK3 and TEMP3 under the program folder.
  globals().NetUserNum = 3;
  boxes.rec.queueAnswer(MsgResult::Yes);
  ReadConfig();
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Создать новое сетевое рабочее место ?"));
  // With No as the default button, a hasty Enter does not create a workplace.
  EXPECT_EQ(boxes.rec.journal[0].defaultButton, MsgResult::No);
  EXPECT_EQ(PathFileName(), prog + "/EXE3/lmw.cnf");
  EXPECT_EQ(text("PROG/EXE/EXE3/lmw.cnf"), text("PROG/EXE/lmw.cnf"));
  // The copied file must keep its source's modification time and not get the time of copying.
  EXPECT_EQ(QFileInfo(prog + "/EXE3/lmw.ini").lastModified(), QFileInfo(prog + "/lmw.ini").lastModified());
  EXPECT_EQ(text("PROG/EXE/BLANK3/nakl.frm"), QStringLiteral("форма"));
  EXPECT_TRUE(QFileInfo(prog + "/TEMP3").isDir());
  EXPECT_EQ(globals().VideoFontSize, 14);
  // The workplace's own files from now on.
  put("PROG/EXE/EXE3/lmw.cnf", qPrintable("RDIR=" + tmp.filePath("DATA") + "#\r\nFIRMA=Третье#\r\n"));
  // Drops the first run's question, so that the empty journal below speaks for the second read
  // alone.
  boxes.rec.clear();
  ReadConfig();
  EXPECT_EQ(globals().FirmName, QStringLiteral("Третье"));
  EXPECT_TRUE(boxes.rec.journal.isEmpty());  // the folder exists: no question
}

TEST_F(ReadConfigTree, DecliningANewNetworkWorkplaceEndsTheProgram) {
  makeStore("PROG/EXE");
  globals().NetUserNum = 2;
  boxes.rec.queueAnswer(MsgResult::No);
  EXPECT_THROW(ReadConfig(), StartupAborted);
  // The refusal comes before anything is made. A leftover folder would count as an existing
  // workplace, and the next start would not ask.
  EXPECT_FALSE(QFileInfo::exists(prog + "/EXE2"));
}

TEST_F(ReadConfigTree, AWorkplaceFolderThatCannotBeMadeIsReportedAndEndsTheProgram) {
  makeStore("PROG/EXE");
  // A plain file under the folder's name makes the creation fail after the user has agreed.
  put("PROG/EXE/EXE4", "a file where the folder should be");
  globals().NetUserNum = 4;
  boxes.rec.queueAnswer(MsgResult::Yes);
  EXPECT_THROW(ReadConfig(), StartupAborted);
  // Entry 0 is the question about the new workplace, entry 1 the error.
  ASSERT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_EQ(boxes.rec.journal[1].text, QStringLiteral("Не возможно создать папку !"));
}

TEST_F(ReadConfigTree, OneStoreFileIsEnoughToGoOn) {
  // The file is empty: its presence counts, not its contents.
  put("PROG/EXE/COMMON/klient.dat", "");
  ReadConfig();
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

TEST_F(ReadConfigTree, BothStoreFilesMissingAskAndNoEndsTheProgram) {
  boxes.rec.queueAnswer(MsgResult::No);  // no new database in the program's folder
  // The second No refuses the search for the database, which is a separate question asked after
  // the new one was declined.
  boxes.rec.queueAnswer(MsgResult::No);
  EXPECT_THROW(ReadConfig(), StartupAborted);
  ASSERT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("нет базы данных.\nСоздать в ней новую базу данных ?")));
  EXPECT_EQ(boxes.rec.journal[1].text, QStringLiteral("Нет доступа к базе данных !\nПопытаться найти базу данных ?"));
  EXPECT_FALSE(QFileInfo::exists(prog + "/dat"));
}

TEST_F(ReadConfigTree, AFolderThatHoldsNoStoreIsOfferedANewOne) {
  boxes.rec.queueAnswer(MsgResult::Yes);
  ReadConfig();
  // Once the new store is accepted, the start goes on without the search question.
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("В папке \"%1\" нет базы данных.\nСоздать в ней новую базу данных ?")
                                           .arg(QDir::toNativeSeparators(prog)));
  EXPECT_TRUE(QFileInfo(prog + "/dat").isDir());
  EXPECT_TRUE(QFileInfo(prog + "/COMMON").isDir());
}

TEST_F(ReadConfigTree, AMissingDataFolderIsNeverGivenANewStore) {
  // A network drive that is not there: the folder is not made.
  put("PROG/EXE/lmw.cnf", qPrintable("RDIR=" + tmp.filePath("NET/DATA") + "#\r\n"));
  // One answer is enough: with the folder itself absent there is no offer to create a store, and
  // the search question comes first.
  boxes.rec.queueAnswer(MsgResult::No);
  EXPECT_THROW(ReadConfig(), StartupAborted);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Нет доступа к базе данных !\nПопытаться найти базу данных ?"));
  EXPECT_FALSE(QFileInfo::exists(tmp.filePath("NET")));
}

TEST_F(ReadConfigTree, StillMissingAfterTheDriveChangeGoesOn) {
  // The program runs from the drive its folders lie on: a drive is a mount
  // here, and the temporary folder may be one of its own (tmpfs, overlay).
  struct Cwd {
    QString old = QDir::currentPath();
    // Puts the working directory back on leaving the test, even if ReadConfig throws; it is shared
    // by the whole process.
    ~Cwd() { QDir::setCurrent(old); }
  } keep;
  QDir::setCurrent(prog);
  boxes.rec.queueAnswer(MsgResult::No);
  // Yes to the search. The current drive is the one already in use, so the same folder is tried
  // and still holds no store, yet the start goes on without a third question.
  boxes.rec.queueAnswer(MsgResult::Yes);
  ReadConfig();
  EXPECT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_EQ(globals().DirBase, prog);
}

// A removable drive: the path file names the drive the data had elsewhere
// (B); the program runs from drive A, where the data are now.
class RemovableDrive : public test::ConfigFixture {
 protected:
  // Both "drives" are ordinary folders under the temporary directory; oldCwd is restored in
  // TearDown.
  QString driveA, driveB, oldCwd;
  void SetUp() override {
    ConfigFixture::SetUp();
    driveA = tmp.filePath("A");
    driveB = tmp.filePath("B");
    makeStore("A/DATA");
    QDir().mkpath(tmp.filePath("A/RUN"));
    // Gives a path its pretend drive: A or B by prefix, and the temporary root for the rest, such
    // as the program folder. By their real mounts A and B would count as one drive, and no change
    // of drive could be seen.
    setDriveResolver([this](const QString& p) {
      return p.startsWith(driveA) ? driveA : p.startsWith(driveB) ? driveB : tmp.path();
    });
    oldCwd = QDir::currentPath();
    // The working directory decides which drive is current, so it has to lie under A.
    QDir::setCurrent(tmp.filePath("A/RUN"));
    put("PROG/EXE/lmw.cnf", qPrintable("RDIR=" + driveB + "/DATA#\r\nTDIR=" + driveB + "/DATA/TEMP#\r\n"));
  }
  void TearDown() override {
    // Leaves the temporary tree before it is removed; Windows does not delete a folder that is a
    // process's current one.
    QDir::setCurrent(oldCwd);
    ConfigFixture::TearDown();
  }
};

TEST_F(RemovableDrive, FoundOnTheCurrentDriveAndKeptIsWrittenToThePathFile) {
  boxes.rec.queueAnswer(MsgResult::Yes);  // look for it
  boxes.rec.queueAnswer(MsgResult::Yes);  // keep this mode
  ReadConfig();
  EXPECT_EQ(globals().DirBase, driveA + "/DATA");
  EXPECT_EQ(globals().DirCommon, driveA + "/DATA/COMMON");
  EXPECT_TRUE(QFileInfo(driveA + "/DATA/TEMP").isDir());  // made on the new drive
  // The path file gives no RDIRCOPY; the copy folder ends up at the database's new place, not at
  // the old one on B.
  EXPECT_EQ(globals().DirRCopy, driveA + "/DATA");
  // Keeping the mode rewrites RDIR, so the path file no longer names drive B for the database.
  EXPECT_TRUE(text("PROG/EXE/lmw.cnf").startsWith("RDIR=" + driveA + "/DATA#\r\n"));
}

TEST_F(RemovableDrive, NotKeptAsksForTheWindowWhoseCancelEndsTheProgram) {
  int shown = 0;
  // Takes the place of the window where the database is picked by hand; false means cancelled, and
  // the counter proves it was opened once.
  setSelectBDHook([&] {
    ++shown;
    return false;
  });
  // In order: look on the current drive, do not keep what was found, search by hand.
  for (MsgResult r : {MsgResult::Yes, MsgResult::No, MsgResult::Yes}) boxes.rec.queueAnswer(r);
  EXPECT_THROW(ReadConfig(), StartupAborted);
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(boxes.rec.journal.size(), 3);
  EXPECT_EQ(boxes.rec.journal[2].text, QStringLiteral("Найти базу данных вручную ?"));
  EXPECT_TRUE(text("PROG/EXE/lmw.cnf").startsWith("RDIR=" + driveB));  // nothing written
}

TEST_F(RemovableDrive, NotSearchedByHandEndsTheProgram) {
  // The last No refuses the search by hand, so the selection window is not reached and no hook is
  // needed.
  for (MsgResult r : {MsgResult::Yes, MsgResult::No, MsgResult::No}) boxes.rec.queueAnswer(r);
  EXPECT_THROW(ReadConfig(), StartupAborted);
}

TEST_F(RemovableDrive, FlashKeyReRootsTheFoldersOnTheCurrentDrive) {
  // Set before the read: this flag makes the change of drive happen without questions, so no
  // answers are queued.
  globals().FlashMode = true;
  ReadConfig();
  EXPECT_TRUE(boxes.rec.journal.isEmpty());  // found at once
  EXPECT_EQ(globals().DirBase, driveA + "/DATA");
  EXPECT_EQ(globals().DirTemp, driveA + "/DATA/TEMP");
  // BLANK has no line in the path file and starts under the program folder. Its drive part, the
  // temporary root, is cut off and A put in front: <root>/PROG/EXE/BLANK becomes
  // <root>/A/PROG/EXE/BLANK.
  EXPECT_EQ(globals().DirFdir, driveA + prog.mid(tmp.path().size()) + "/BLANK");
  EXPECT_EQ(globals().RDirOrig, driveA + "/DATA");
}

TEST(DrivePart, ADriveLetterIsItsOwnDrive) {
  // The letter is taken from the text, so this also holds on a system without drive letters.
  EXPECT_EQ(DrivePart("D:\\DATA"), "D:");
  EXPECT_FALSE(DrivePart("/no/such/folder/anywhere").isEmpty());  // the mount point of what exists
}

class Connections : public test::ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    // A store in the program's own folder lets ReadConfig pass the database check without a
    // question, so the tests below need no queued answers.
    makeStore("PROG/EXE");
  }
};

TEST_F(Connections, SqlIniChoosesSqlModeAndTheLocalServerOverrides) {
  put("PROG/EXE/COMMON/sql.ini", "[Main]\r\nUseSQL=1\r\nSQLServerName=srv\r\nSQLUserName=U\r\nSQLPassWord=secret\r\n");
  put("PROG/EXE/COMMON/Global.ini", "[Modific]\r\nIsVirtual=1\r\n");
  // Lies beside the program, not in COMMON, and overrides only the key it holds: user and password
  // still come from the shared file.
  put("PROG/EXE/sql.ini", "[Main]\r\nSQLServerName=srv.local\r\n");
  put("PROG/EXE/COMMON/sql_info.ini", "[Main]\r\nUseSQL=1\r\n");
  put("PROG/EXE/COMMON/sql_vitr.ini", "[Main]\r\nUseSQL=1\r\nSQLDBName=vitr\r\n");
  ReadConfig();
  const Globals& g = globals();
  EXPECT_TRUE(g.FlagSQL);
  // File locks go with file mode: off here, on in the test without ini files.
  EXPECT_FALSE(g.FlagFileLock);
  EXPECT_EQ(g.SQLServerName, "srv.local");
  // sql.ini names no database here, so a default is used, and IsVirtual=1 selects a different one
  // from the plain default.
  EXPECT_EQ(g.SQLDBName, "lismar-virtual");
  EXPECT_EQ(g.SQLUserName, "U");
  EXPECT_EQ(g.SQLPassWord, "secret");
  EXPECT_FALSE(g.RepSQLMode);
  EXPECT_TRUE(g.InfoSQLMode);
  EXPECT_TRUE(g.VitrSQLMode);
  EXPECT_EQ(g.VitrDBName, "vitr");
  // sql_vitr.ini gives no server; the value falls back to its own default and does not inherit
  // srv.local from the main connection.
  EXPECT_EQ(g.VitrServerName, "localhost");
}

TEST_F(Connections, NoFilesGiveFileModeAndTheDefaults) {
  ReadConfig();
  const Globals& g = globals();
  EXPECT_FALSE(g.FlagSQL);
  EXPECT_TRUE(g.FlagFileLock);
  EXPECT_TRUE(g.RepSQLMode);
  EXPECT_EQ(g.SQLServerName, "localhost");
  EXPECT_EQ(g.SQLDBName, "lismar");
  EXPECT_EQ(g.SQLUserName, "MASTER");
  EXPECT_EQ(g.SQLPassWord, "71348296413");
}

TEST_F(Connections, AnEmptyServerMeansTheEmbeddedEngine) {
  put("PROG/EXE/COMMON/sql.ini", "[Main]\r\nUseSQL=1\r\nSQLServerName=\r\nSQLDBName=/db/lmw.fdb\r\n");
  ReadConfig();
  // A key that is present but empty stays empty; "localhost" is the default for a missing key
  // only.
  EXPECT_EQ(globals().SQLServerName, "");
  EXPECT_EQ(globals().SQLDBName, "/db/lmw.fdb");
}

TEST_F(Connections, CloudModeIsSqlModeWhateverSqlIniSays) {
  put("PROG/EXE/Cloud.ini", "[Main]\r\nUseCloud=1\r\n");
  put("PROG/EXE/COMMON/sql_info.ini", "[Main]\r\nUseSQL=1\r\n");
  put("PROG/EXE/COMMON/sql_vitr.ini", "[Main]\r\nUseSQL=1\r\n");
  put("PROG/EXE/lmw.ini", "[System]\r\nVideoS=0\r\n");
  // Called from within ReadConfig. True lets the start go on, and the server name it stores must
  // survive the rest of the read.
  setCloudLoginHook([] {
    globals().SQLServerName = "cloud";
    return true;
  });
  ReadConfig();
  const Globals& g = globals();
  EXPECT_TRUE(g.FlagCloud);
  EXPECT_TRUE(g.FlagSQL);
  EXPECT_TRUE(g.RepSQLMode);
  // Both ini files ask for SQL, but in cloud mode these two connections stay off.
  EXPECT_FALSE(g.InfoSQLMode);
  EXPECT_FALSE(g.VitrSQLMode);
  EXPECT_TRUE(g.FlagVideoS);  // operators are always separated in the cloud
  EXPECT_EQ(g.SQLServerName, "cloud");
}

TEST_F(Connections, CloudModeEndsWhenTheLoginGivesUpOrIsNotThere) {
  put("PROG/EXE/Cloud.ini", "[Main]\r\nUseCloud=1\r\n");
  // No hook is set yet, so there is no way to log in: an error box is shown and the start ends.
  EXPECT_THROW(ReadConfig(), StartupAborted);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].icon, MsgIcon::Error);
  // A login that gives up ends the start as well.
  setCloudLoginHook([] { return false; });
  EXPECT_THROW(ReadConfig(), StartupAborted);
}

TEST_F(Connections, BonusIniIsRead) {
  put("PROG/EXE/COMMON/bonus.ini", "[Main]\r\nUseBonus=1\r\nBonusIn=5\r\n[Tarin]\r\nOperSetZ=1;2;\r\n");
  ReadConfig();
  EXPECT_TRUE(globals().UseBonus);
  EXPECT_EQ(globals().BonusIn, 5.0);
  EXPECT_EQ(globals().OperSetZ, "1;2;");
}

TEST_F(Connections, ReadOnlyMediaTurnNetworkLocksOffAndTakeNoRunFolder) {
  put("PROG/EXE/COMMON/Global.ini", "[System]\r\nNetWork=1\r\nUsePreBlock=1\r\n[Modific]\r\nUseOnOff=1\r\n");
  // The flag must be set before the read, as it overrides the shared file: NetWork and UsePreBlock
  // are 1 there and still come out off, and UseOnOff makes no run folder.
  globals().FlagCD = true;
  int captions = 0;
  setCaptionHook([&] { ++captions; });
  ReadConfig();
  EXPECT_FALSE(globals().FlagNetWork);
  EXPECT_FALSE(globals().FlagUsePreBlock);
  EXPECT_TRUE(globals().DirTemp.endsWith("/LMWT_TMP"));
  EXPECT_TRUE(RunTempFolder().isEmpty());
  EXPECT_EQ(captions, 1);
}

TEST_F(Connections, UseOnOffMakesARunFolderUnderTheTempDirOfTheFiles) {
  put("PROG/EXE/COMMON/Global.ini",
      qPrintable("[Modific]\r\nUseOnOff=1\r\nTempDir=" + tmp.filePath("SHARED") + "\r\n"));
  ReadConfig();
  EXPECT_TRUE(globals().DirTemp.startsWith(tmp.filePath("SHARED") + "/temp_"));
  EXPECT_EQ(RunTempFolder(), globals().DirTemp);
  // A run folder does not imply a portable layout: PortTempRun stays false although RunTempFolder
  // is set.
  EXPECT_FALSE(globals().PortTempRun);
  // The workstation's TempDir takes precedence over the one in the shared Global.ini.
  put("PROG/EXE/lmw.ini", qPrintable("[Modific]\r\nTempDir=" + tmp.filePath("MINE") + "\r\n"));
  RemoveRunTempFolder();
  ReadConfig();
  EXPECT_TRUE(globals().DirTemp.startsWith(tmp.filePath("MINE") + "/temp_"));
  // Removing the run folder leaves its parent, which the first read had made.
  EXPECT_TRUE(QFileInfo(tmp.filePath("SHARED")).isDir());
}
