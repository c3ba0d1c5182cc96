/*
 * Checks the register of blanks, kept as fixed-size records in a local and a common file, and the
 * window that edits it. The paths come from globals, which the fixture points into a temporary
 * folder. Most tests write records straight to a register file, call one function and read the
 * file back, so what counts is the stored result. A record of kind 0 is a deleted one that still
 * holds its place in the file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/ui/grids/StGGrid.h"
#include "platform/fs/RecordFile.h"
#include "platform/printer/Printer.h"
#include "print/PrintBlank.h"
#include "print/forms/BlankRegister.h"
#include "print/ui/FormEditBlank.h"
#include "print/ui/FormSetPrn.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::print {
namespace {

// A file that cannot be opened reads as empty, so a missing register shows up as a failed size or
// content check.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BlankRegisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    local = tmp.filePath("BLANK");
    common = tmp.filePath("BASE/BLANKCOM");
    // Just the local folder is made here. The common one stays absent until putRecords creates it,
    // which lets a test load the list without it.
    QDir().mkpath(local);
    globals().DirFdir = local;
    globals().BlankComDir = common;
    // New entries take the current kind, which is also the 2 in file names such as bl2_0.txt.
    CurBlankKind() = 2;
    // Stands in for the text editor and notes which file and caption it was given. The lambda
    // holds the fixture's this pointer, so TearDown must remove it before the fixture is
    // destroyed.
    TFormEditBlank::setEditorOpener([this](QWidget*, const QString& file, const QString& caption) {
      edited << file;
      captions << caption;
    });
  }
  void TearDown() override {
    TFormEditBlank::setEditorOpener(nullptr);
    // A backend is a local object of its test; the global pointer to it must not outlive that
    // test.
    setFlatStoreLockBackend(nullptr);
  }
  // Opening for writing truncates the file, so this replaces the whole register. To append, a
  // caller reads the old records first and passes them along with the new one.
  void putRecords(const QString& path, const std::vector<TBlankRecord>& recs) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const TBlankRecord& r : recs) f.write(r.encode());
  }
  static TBlankRecord rec(const QString& name, const QString& file, uint8_t kind, uint16_t nom) {
    TBlankRecord r;
    r.BName = name;
    r.FName = file;
    r.TBlank = kind;
    r.NomBlank = nom;
    return r;
  }

  ScopedGlobals saved;
  ScopedRecordingPresenter box;
  QTemporaryDir tmp;
  QString local, common;
  QString chosen;
  QStringList edited, captions;
  ScopedFileDialogRecorder files;
};

TEST_F(BlankRegisterTest, TheFirstLocalBlankOfAKindIsRecordZeroInTheFileFormat) {
  const TBlankRec e = AddBlankEntry(false, 0);
  // FNom is the position of the record in the file, counted from 0; the number in the record
  // itself starts at 1.
  EXPECT_EQ(e.FNom, 0);
  const QByteArray bytes = readAll(LocalRegisterPath());
  ASSERT_EQ(bytes.size(), kBlankRecordSize);
  // "Новый бланк 0" in code page 866, then the file path in Windows-1251.
  const QByteArray name = QByteArray::fromHex("8daea2eba920a1aba0adaa2030");
  // The name is a length byte followed by a field of 30 bytes filled up with zeros: here 13, the
  // 13 bytes of text and 17 zeros.
  EXPECT_EQ(bytes.left(1 + name.size()), char(name.size()) + name);
  EXPECT_EQ(bytes.mid(1 + name.size(), 30 - name.size()), QByteArray(30 - name.size(), '\0'));
  const QByteArray file = cp::toCp1251(QDir(local).filePath("bl2_0.txt"));
  // The path follows at offset 31, again with a length byte first. The fields after it begin at
  // 111, which leaves 79 bytes for the text.
  EXPECT_EQ(bytes.mid(31, 1 + file.size()), char(file.size()) + file);
  // One byte for the common flag, one for the kind, then the number in two bytes with the low byte
  // first: 01 00 is 1.
  EXPECT_EQ(bytes.mid(111), QByteArray::fromHex("00020100"));  // local, kind 2, number 1
  EXPECT_EQ(TBlankRecord::decode(bytes.constData()).BName, QStringLiteral("Новый бланк 0"));
}

TEST_F(BlankRegisterTest, AnAddAfterADeletionReusesTheDeletedRecordAndNumbersPastAll) {
  // Record b has kind 0, so position 1 is free for reuse. The highest number is its 9, which makes
  // the next one 10; counting only live records would give 5.
  putRecords(LocalRegisterPath(), {rec("a", "/x/a.txt", 2, 4), rec("b", "/x/b.txt", 0, 9), rec("c", "/x/c.txt", 1, 2)});
  const TBlankRec e = AddBlankEntry(false, 1);
  EXPECT_EQ(e.FNom, 1);
  EXPECT_EQ(e.BRec.NomBlank, 10);  // deleted records count for the number
  const std::vector<TBlankRecord> all = ReadRegister(LocalRegisterPath());
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].BName, QStringLiteral("Новый бланк 1"));
  EXPECT_EQ(all[1].TBlank, 2);
  EXPECT_EQ(all[2].BName, QStringLiteral("c"));
}

// Another workstation appends to the common register while this one waits
// for the lock: the record is chosen after the lock is held, so both stay.
class OtherWorkstation : public FlatStoreLockBackend {
 public:
  std::function<void()> onLock;
  // depth goes up with each lock and down with each unlock, so 0 at the end means every lock was
  // released.
  int locks = 0, writes = 0, depth = 0;
  void lock(int mode) override {
    ++locks;
    ++depth;
    if (mode == FlatLockWrite) ++writes;
    // Runs before lock returns, so the caller finds the other station's change already in the
    // file.
    if (onLock) onLock();
  }
  void unlock() override { --depth; }
};

TEST_F(BlankRegisterTest, AddingToTheCommonRegisterChoosesTheRecordUnderTheWriteLock) {
  globals().FlagNetWork = true;
  OtherWorkstation other;
  // Every lock adds one foreign record numbered 1. The final two records thus show a single lock,
  // and number 2 for the new entry shows that the register was read after it. A choice made
  // earlier would have given number 1 and position 0, on top of the foreign record.
  other.onLock = [&] {
    std::vector<TBlankRecord> recs = ReadRegister(CommonRegisterPath());
    recs.push_back(rec("чужой", "/y/z.txt", 2, 1));
    putRecords(CommonRegisterPath(), recs);
  };
  setFlatStoreLockBackend(&other);
  const TBlankRec e = AddBlankEntry(true, 0);
  setFlatStoreLockBackend(nullptr);
  EXPECT_EQ(other.writes, 1);
  EXPECT_EQ(other.depth, 0);
  const std::vector<TBlankRecord> all = ReadRegister(CommonRegisterPath());
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].BName, QStringLiteral("чужой"));
  EXPECT_EQ(all[1].BName, QStringLiteral("Новый общий бланк 0"));
  EXPECT_TRUE(all[1].FlagCom);
  EXPECT_EQ(e.BRec.NomBlank, 2);
  EXPECT_EQ(e.BRec.FName, QDir(common).filePath("bl2_0.txt"));
}

TEST_F(BlankRegisterTest, TheListTakesOneKindSortedWithDuplicatesAndCommonEntriesInTheirFolder) {
  // Of the four records the one of kind 1 is filtered out. The two named "Акт" differ in file and
  // number, and both must stay, which leaves three.
  putRecords(LocalRegisterPath(), {rec("Счёт", "/old/s.txt", 2, 1), rec("Акт", "/old/a.txt", 2, 2),
                                   rec("Приход", "/old/p.txt", 1, 3), rec("Акт", "/old/a2.txt", 2, 4)});
  {
    const std::vector<TBlankRec> l = LoadBlankEntries(2);  // no common folder: no error
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].BRec.BName, QStringLiteral("Акт"));
    EXPECT_EQ(l[1].BRec.BName, QStringLiteral("Акт"));
    EXPECT_EQ(l[2].BRec.FName, QStringLiteral("/old/s.txt"));
  }
  // The stored path belongs to another machine and uses backslashes. Just the file name nk.txt is
  // kept and joined to this station's common folder.
  TBlankRecord c = rec("Бланк", "C:\\LMW\\BLANKCOM\\nk.txt", 2, 1);
  putRecords(CommonRegisterPath(), {c});
  const std::vector<TBlankRec> l = LoadBlankEntries(2);
  // The common entry is sorted in among the local ones by name: "Акт", "Акт", "Бланк", "Счёт".
  // Hence index 2 below, and index 3 for "Счёт" at the end.
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[2].BRec.BName, QStringLiteral("Бланк"));
  EXPECT_TRUE(l[2].BRec.FlagCom);
  EXPECT_EQ(l[2].BRec.FName, QDir(common).filePath("nk.txt"));
  EXPECT_EQ(LoadBlankEntries(2, false).size(), 3u);  // the reset reads the local register alone

  globals().FlagCD = true;  // read-only media: local blanks in the local folder
  // The same record kept its stored path /old/s.txt while the flag was off; with it on, the folder
  // is replaced and the file name stays.
  EXPECT_EQ(LoadBlankEntries(2)[3].BRec.FName, QDir(local).filePath("s.txt"));
}

TEST_F(BlankRegisterTest, SetupRePointsTheLocalRegisterOnlyAndSaysSo) {
  // The second record is deleted, yet its path must be re-pointed too, without bringing it back:
  // its kind remains 0.
  putRecords(LocalRegisterPath(), {rec("Акт", "D:\\OLD\\BLANK\\a.txt", 2, 7), rec("Б", "/moved/b.pd", 0, 3)});
  putRecords(CommonRegisterPath(), {rec("Общ", "/far/c.txt", 2, 1)});
  const QByteArray commonBefore = readAll(CommonRegisterPath());
  // The argument decides whether the outcome is shown in a message; the return value reports it
  // either way, as the failing calls below show.
  EXPECT_TRUE(SetupBlankDir(true));
  const std::vector<TBlankRecord> all = ReadRegister(LocalRegisterPath());
  EXPECT_EQ(all[0].FName, QDir(local).filePath("a.txt"));
  EXPECT_EQ(all[0].NomBlank, 7);
  EXPECT_EQ(all[1].FName, QDir(local).filePath("b.pd"));
  EXPECT_EQ(all[1].TBlank, 0);
  EXPECT_EQ(readAll(CommonRegisterPath()), commonBefore);
  ASSERT_EQ(box.rec.journal.size(), 1);
  EXPECT_EQ(box.rec.journal[0].text, QStringLiteral("Настройка бланков успешно завершена."));

  box.rec.clear();
  // A register that cannot be opened for writing (a folder in its place).
  globals().DirFdir = tmp.filePath("BROKEN");
  // A folder at the register's own path makes opening it as a file fail.
  QDir().mkpath(LocalRegisterPath());
  EXPECT_FALSE(SetupBlankDir(false));
  EXPECT_TRUE(box.rec.journal.isEmpty());
  EXPECT_FALSE(SetupBlankDir(true));
  // value(0) gives an empty entry when there is no message, so the check fails cleanly instead of
  // reading past the end.
  EXPECT_EQ(box.rec.journal.value(0).text, QStringLiteral("Ошибка при настройке бланков."));
}

// The extension alone decides, in any letter case and with either kind of slash. In the last path
// the dot belongs to a folder, so nk has no extension and counts as a script.
TEST_F(BlankRegisterTest, TheFileDecidesHowAChosenBlankRuns) {
  EXPECT_EQ(BlankKindOfFile("/b/nk.FR3"), BlankFileKind::Report);
  EXPECT_EQ(BlankKindOfFile("C:\\b\\set.pd"), BlankFileKind::Package);
  EXPECT_EQ(BlankKindOfFile("/b/nk.txt"), BlankFileKind::Script);
  EXPECT_EQ(BlankKindOfFile("/b.pd/nk"), BlankFileKind::Script);
}

TEST_F(BlankRegisterTest, TheMenuItemOpensTheWindowOfItsKind) {
  shell::WindowRegistry r;
  registerPrintWindows(r);
  putRecords(LocalRegisterPath(), {rec("Накладная", "/b/n.txt", 2, 1), rec("Касса", "/b/k.txt", 7, 2)});
  // The menu presets the kind after creating the window, before showing it.
  QObject* o = r.create({QStringLiteral("TFormEditBlank"), 15, {}, nullptr, {}});
  auto* w = qobject_cast<TFormEditBlank*>(o);
  ASSERT_NE(w, nullptr);
  // The kind changes between creation and show, so the window has to read it when shown. Reading
  // it in the constructor would give another title and list.
  shell::menuState().BlankDocKind = 7;
  w->show();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Редактирование списка бланков операций с деньгами"));
  ASSERT_EQ(w->Count(), 1);
  EXPECT_EQ(w->Entry(0)->BRec.BName, QStringLiteral("Касса"));
  delete w;
  shell::ResetMenuState();
  printer::currentPrinter().setPdfRoute({});  // later tests print unasked
}

TEST_F(BlankRegisterTest, TheWindowAddsRenamesDeletesAndEdits) {
  auto* w = new TFormEditBlank;
  w->show();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Редактирование списка бланков для расходных накладных"));
  chosen = tmp.filePath("mine.txt");
  // Queues the answer to the file dialog, so the click below runs through without waiting for a
  // user.
  files.rec.queueFile(chosen);
  w->ButInsert->click();
  ASSERT_EQ(w->Count(), 1);
  // The chooser starts at the new file; the name editor opens after it.
  EXPECT_EQ(files.rec.starts(), QStringList{QDir(local).filePath("bl2_0.txt")});
  EXPECT_EQ(files.rec.journal[0].caption, QStringLiteral("Выбор файла для бланка"));
  EXPECT_EQ(w->Entry(0)->BRec.FName, chosen);
  QLineEdit* ed = w->StGBlank->Editor();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->text(), QStringLiteral("Новый бланк 0"));
  ed->setText(QStringLiteral("Накладная с длинным названием для печати"));
  w->StGBlank->EndEdit();
  std::vector<TBlankRecord> all = ReadRegister(LocalRegisterPath());
  ASSERT_EQ(all.size(), 1u);
  // The name field holds 30 bytes, one per character, so the longer text is cut there. The
  // thirtieth character is the space after "названием", and it is kept.
  EXPECT_EQ(all[0].BName, QStringLiteral("Накладная с длинным названием "));
  EXPECT_EQ(all[0].FName, chosen);
  // Grid row 1 belongs to Entry(0), so grid rows are one ahead of entry indexes.
  EXPECT_EQ(w->StGBlank->Cells(2, 1), QStringLiteral("Л"));

  w->ButDelete->click();
  // Deleting sets the kind to 0 and leaves the record in the file, which is what lets a second
  // click bring it back with kind 2.
  EXPECT_EQ(ReadRegister(LocalRegisterPath())[0].TBlank, 0);
  EXPECT_EQ(w->StGBlank->Cells(0, 1), QStringLiteral("Уд."));
  w->ButDelete->click();  // a second delete restores
  EXPECT_EQ(ReadRegister(LocalRegisterPath())[0].TBlank, 2);

  // Editing a missing file creates it empty and opens the editor.
  w->ButEdit->click();
  EXPECT_TRUE(QFile::exists(chosen));
  EXPECT_EQ(edited, QStringList{chosen});
  EXPECT_EQ(captions.value(0), QStringLiteral("Редактирование локального бланка  ") + chosen);

  chosen = tmp.filePath("report.fr3");
  files.rec.queueFile(chosen);
  // Gives the existing entry another file, so the register still has one record, now pointing at
  // an .fr3 file.
  w->ButEditFile->click();
  box.rec.clear();
  w->ButEdit->click();
  ASSERT_EQ(box.rec.journal.size(), 1);
  EXPECT_EQ(box.rec.journal[0].text, QStringLiteral("Редактированее FR бланков не поддерживается."));
  // The count is still 1 from the text blank: for this file the message takes the place of the
  // editor.
  EXPECT_EQ(edited.size(), 1);
  EXPECT_EQ(ReadRegister(LocalRegisterPath())[0].FName, chosen);
  w->close();
}

}  // namespace
}  // namespace lmw::print
