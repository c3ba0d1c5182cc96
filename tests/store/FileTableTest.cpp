/*
 * Checks how file paths are bound to the current folders and how the base format is read from its
 * small text file. Folder names live in globals(), and AssignFileNames() turns them into paths and
 * ini objects, so a test that changes a folder calls it again before looking at the table.
 * ReadBaseFormat() puts the number into KSMax, creates the file when it is missing, and raises
 * when it cannot use it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/StoreFixture.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/IoError.h"

using namespace lmw;

namespace {

TEST(FileTable, NamesEveryFileOfTheFoldersAndFollowsAFolderSwitch) {
  test::StoreFolder folder;
  // The reference is kept across the folder switch: AssignFileNames() refills the same table, so t
  // shows the new paths afterwards.
  const FileTable& t = fileTable();
  EXPECT_EQ(t.baza.path, folder.base() + "/dat/baza.dat");
  EXPECT_EQ(t.baza.size, 935);
  EXPECT_EQ(t.wz_a.size, 1308);
  EXPECT_EQ(t.klient.path, globals().DirCommon + "/klient.dat");
  EXPECT_EQ(t.nt_a_tmp.path, globals().DirTemp + "/nt_a.tmp");
  EXPECT_EQ(t.atopn.path, globals().DirFdir + "/atopn.top");
  EXPECT_EQ(t.DateFix.path, folder.base() + "/FAST/DateFix.dat");

  // Another data folder whose names came from Windows in other letter cases.
  QTemporaryDir other;
  QDir().mkpath(other.path() + "/DAT");
  test::writeFile(other.path() + "/DAT/BAZA.DAT", QByteArray());
  globals().DirBase = other.path();
  globals().DirCommon = other.path() + "/COMMON";
  AssignFileNames();
  EXPECT_EQ(t.baza.path, other.path() + "/DAT/BAZA.DAT");
  // No blockf.dat exists there, so only the folder takes the letter case found on disk and the
  // file keeps its default name.
  EXPECT_EQ(t.blockf.path, other.path() + "/DAT/blockf.dat");
  EXPECT_EQ(t.binfo.path, other.path() + "/DAT/binfo.dat");
  EXPECT_EQ(t.preblock.path, other.path() + "/COMMON/preblock.b");
}

TEST(FileTable, MissingFormatFileIsCreatedWith100) {
  test::StoreFolder folder(10);
  ReadBaseFormat();
  EXPECT_EQ(globals().KSMax, 100);
  EXPECT_EQ(test::readFile(fileTable().bform.path), QByteArray("100\r\n"));
}

TEST(FileTable, FormatFileCases) {
  // Blanks before the number and text after it are ignored, and either line ending will do. 50 and
  // 0 are readable numbers but not known formats, so they end the program with a message.
  struct Case {
    QByteArray text;
    int ks;            // expected KSMax, 0 when the program must end
    const char* said;  // the message then
  } cases[] = {
      {"10\r\n", 10, nullptr},
      {"100\n", 100, nullptr},
      {" 10 extra\r\n", 10, nullptr},
      {"50\r\n", 0, "Повреждена информация о формате базы данных !"},
      {"0\r\n", 0, "Повреждена информация о формате базы данных !"},
  };
  for (const Case& c : cases) {
    // 7 is neither of the valid formats, so a KSMax left untouched cannot pass for a successful
    // read.
    test::StoreFolder folder(7);
    ScopedRecordingPresenter messages;
    test::writeFile(fileTable().bform.path, c.text);
    if (c.ks) {
      ReadBaseFormat();
      EXPECT_EQ(globals().KSMax, c.ks) << c.text.constData();
      EXPECT_TRUE(messages.rec.journal.isEmpty());
    } else {
      EXPECT_THROW(ReadBaseFormat(), StoreFatalError) << c.text.constData();
      ASSERT_EQ(messages.rec.journal.size(), 1);
      EXPECT_EQ(messages.rec.journal[0].text, QString::fromUtf8(c.said));
      EXPECT_EQ(messages.rec.journal[0].caption, QStringLiteral("Ошибка !"));
    }
  }
}

TEST(FileTable, UnreadableNumberRaisesAnInputError) {
  test::StoreFolder folder;
  test::writeFile(fileTable().bform.path, "abc\r\n");
  // Text that is no number raises IoError, unlike a readable but unknown format such as 50, which
  // raises StoreFatalError.
  EXPECT_THROW(ReadBaseFormat(), fs::IoError);
}

TEST(FileTable, FormatFileThatCannotBeMadeEndsTheProgram) {
  test::StoreFolder folder;
  ScopedRecordingPresenter messages;
  // The format file's name leads into a folder that does not exist: it can
  // be neither read nor created, whoever runs the program (root included).
  const QString path = fileTable().bform.path;
  // QFile::link() does not replace an existing file, so the name has to be free first.
  QFile::remove(path);
  ASSERT_TRUE(QFile::link(folder.base() + "/no-such-folder/bform.dat", path));
  EXPECT_THROW(ReadBaseFormat(), StoreFatalError);
  ASSERT_EQ(messages.rec.journal.size(), 1);
  EXPECT_EQ(messages.rec.journal[0].text, QStringLiteral("Недоступна информация о формате базы данных !"));
}

}  // namespace

TEST(FileTable, SettingsFilesGetIniObjectsMadeAnewOnEachBinding) {
  test::StoreFolder folder;
  QDir().mkpath(globals().DirCommon);
  test::writeFile(globals().DirCommon + "/OPTIONS.INI", QByteArray("[FormPrice]\r\nW=1024\r\n"));
  // Bound again now that the file exists. The lookups below also show that file, section and key
  // names are matched without regard to case.
  AssignFileNames();
  const FileTable& t = fileTable();
  EXPECT_EQ(t.baza.ini, nullptr);
  ASSERT_NE(t.iniOptions.ini, nullptr);
  EXPECT_EQ(t.iniOptions.ini->readInteger("formprice", "w", 0), 1024);
  ASSERT_NE(t.iniFilter.ini, nullptr);  // missing file: an empty object, no failure
  EXPECT_FALSE(t.iniFilter.ini->sectionExists("Nakl"));
  const auto before = t.iniMenu.ini;
  AssignFileNames();
  // An ini pointer taken before a binding is not the one in the table afterwards, so code that
  // keeps one must fetch it again.
  EXPECT_NE(t.iniMenu.ini, before);
}
