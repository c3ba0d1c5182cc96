/*
 * Drives one TEditForm per test through its menu handlers and sent key events, then compares the
 * form's public state with the bytes left on disk. Cyrillic file content is built and checked as
 * Windows-1251 bytes. Message boxes and file dialogs are answered from recorders: an answer has to
 * be queued before the action that asks, and the journal then tells what was asked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "print/ui/EditForm.h"

namespace lmw::print {
namespace {

QByteArray editFormReadAll(const QString& path) {
  // A file that cannot be opened reads as empty, so a missing file and an empty one compare alike.
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The colour the highlighter gave the character at `pos` of line `line`,
// invalid when none.
QColor colourAt(TEditForm& w, int line, int pos) {
  // Looks at the ranges laid over the block's layout, where a syntax highlighter puts its formats;
  // the document's own character formats do not show them. A range is half open: start 0 with
  // length 4 covers positions 0 to 3.
  const QTextBlock b = w.REdit->document()->findBlockByNumber(line);
  for (const QTextLayout::FormatRange& r : b.layout()->formats())
    if (pos >= r.start && pos < r.start + r.length) return r.format.foreground().color();
  return {};
}

// Types text as the keyboard would, Cyrillic included.
void type(QWidget* target, const QString& text) {
  for (QChar c : text) {
    // The editor inserts the event's text, so the key code can stay unknown. sendEvent delivers at
    // once and needs neither focus nor a shown window.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
  }
}

class EditFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    w = new TEditForm;
    // close() must only hide the form: a test reads it afterwards, and TearDown does the one
    // delete.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  void TearDown() override {
    delete w;
  }
  // f closes when the function returns, so the bytes are on disk before the caller loads the path.
  // Without the Text flag the line ends are written as given.
  QString put(const char* name, const QByteArray& bytes) {
    const QString p = tmp.filePath(name);
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return p;
  }
  ScopedRecordingPresenter box;
  QTemporaryDir tmp;
  TEditForm* w = nullptr;
  ScopedFileDialogRecorder files;
};

TEST_F(EditFormTest, LoadTypeSaveWritesWindowsBytesWithCrLf) {
  const QString p = put("b.txt", cp::toCp1251(QStringLiteral("Итого\r\nКОЛ1")));
  w->LoadFile(p);
  EXPECT_EQ(w->panel0->text(), p);
  EXPECT_FALSE(w->FModifi);
  w->REdit->moveCursor(QTextCursor::End);
  type(w->REdit, QStringLiteral(" ЁЖ"));
  EXPECT_TRUE(w->FModifi);
  EXPECT_TRUE(w->MenuSaveClick());
  EXPECT_FALSE(w->FModifi);
  // The loaded text had no line end after its last line; saving adds one.
  EXPECT_EQ(editFormReadAll(p), cp::toCp1251(QStringLiteral("Итого\r\nКОЛ1 ЁЖ\r\n")));
  // Lines count from 0, so the second line is 1. The cursor stands after the 7 characters of "КОЛ1
  // ЁЖ".
  EXPECT_EQ(w->panel1->text(), QStringLiteral("Строка 1  Колонка 7"));
}

TEST_F(EditFormTest, KeywordsAreColouredByExactWordAfterLoading) {
  const QString p = put("k.txt", cp::toCp1251(QStringLiteral("ЕСЛИ если КОЛ КОЛ1 ОТКРЫТЬ_EXCEL x")));
  w->LoadFile(p);
  EXPECT_EQ(colourAt(*w, 0, 0), QColor(0, 0, 255));
  EXPECT_FALSE(colourAt(*w, 0, 5).isValid());  // lower case is another word
  EXPECT_EQ(colourAt(*w, 0, 10), QColor(0, 128, 0));
  EXPECT_FALSE(colourAt(*w, 0, 14).isValid());  // КОЛ1 is no keyword
  EXPECT_EQ(colourAt(*w, 0, 19), QColor(128, 0, 128));
  // Typing colours the line as it changes.
  w->REdit->moveCursor(QTextCursor::End);
  type(w->REdit, QStringLiteral(" ТО"));
  // The loaded line fills positions 0 to 33. The typed blank takes 34, so the new keyword starts
  // at 35.
  EXPECT_EQ(colourAt(*w, 0, 35), QColor(0, 0, 255));
}

TEST_F(EditFormTest, ANewWindowColoursNothingUntilAFileIsLoaded) {
  type(w->REdit, QStringLiteral("ЕСЛИ "));
  EXPECT_FALSE(colourAt(*w, 0, 0).isValid());
}

TEST_F(EditFormTest, TheQuestionOfNewKeepsTheTextOnCancelAndSavesOnYes) {
  const QString p = put("n.txt", "abc\r\n");
  w->LoadFile(p);
  // The cursor is at the start after loading, so this makes "xabc".
  type(w->REdit, QStringLiteral("x"));
  box.rec.queueAnswer(MsgResult::Cancel);
  w->MenuNewClick();
  ASSERT_EQ(box.rec.journal.size(), 1);
  EXPECT_EQ(box.rec.journal[0].text, QStringLiteral("Сохранить изменения в текущем файле ?"));
  EXPECT_EQ(box.rec.journal[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(w->REdit->toPlainText(), QStringLiteral("xabc"));
  EXPECT_EQ(w->FName, p);
  // Cancel left the change unsaved, so New has the same question to ask again. Yes saves under the
  // old name before the text and the name are emptied.
  box.rec.queueAnswer(MsgResult::Yes);
  w->MenuNewClick();
  EXPECT_EQ(editFormReadAll(p), QByteArray("xabc\r\n"));
  EXPECT_TRUE(w->REdit->toPlainText().isEmpty());
  EXPECT_TRUE(w->FName.isEmpty());
  EXPECT_TRUE(w->panel0->text().isEmpty());
}

TEST_F(EditFormTest, SavingWithoutANameAsksInTheDefaultFolder) {
  type(w->REdit, QStringLiteral("Текст"));
  w->DefDir = tmp.path();
  // A name typed without an extension gets ".txt".
  const QString answer = tmp.filePath("new.txt");
  files.rec.queueFile(tmp.filePath("new"));
  EXPECT_TRUE(w->MenuSaveClick());
  ASSERT_EQ(files.rec.journal.size(), 1);
  EXPECT_EQ(files.rec.journal[0].kind, FileDialogKind::SaveFile);
  EXPECT_EQ(files.rec.journal[0].start, tmp.path());
  EXPECT_EQ(editFormReadAll(answer), cp::toCp1251(QStringLiteral("Текст\r\n")));
  EXPECT_EQ(w->FName, answer);
}

TEST_F(EditFormTest, AFailedSaveKeepsTheTextAndWhatStandsAtThePath) {
  const QString p = put("keep.txt", "old\r\n");
  w->LoadFile(p);
  type(w->REdit, QStringLiteral("new "));
  // The file was replaced by a folder meanwhile: the save cannot replace it.
  QFile::remove(p);
  // The inner folder keeps the one at p from being empty, so a plain remove or a rename over it
  // fails.
  QDir().mkpath(p + "/inner");
  EXPECT_FALSE(w->MenuSaveClick());
  EXPECT_TRUE(QFileInfo(p + "/inner").isDir());
  EXPECT_EQ(w->REdit->toPlainText(), QStringLiteral("new old"));
  EXPECT_TRUE(w->FModifi);
  EXPECT_EQ(box.rec.journal.size(), 1);
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{});  // no temporary left behind
}

TEST_F(EditFormTest, EscapeWithChangesAsksAndCancelKeepsTheWindow) {
  w->show();
  type(w->REdit, QStringLiteral("x"));
  box.rec.queueAnswer(MsgResult::Cancel);
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_EQ(box.rec.journal.size(), 1);
  EXPECT_TRUE(w->isVisible());
  box.rec.queueAnswer(MsgResult::No);
  w->close();
  EXPECT_FALSE(w->isVisible());
}

TEST_F(EditFormTest, TheHiddenCodePageCommandsMoveTheRussianLettersOfTheText) {
  // "Абвя" typed in DOS positions, read as Windows letters.
  w->REdit->setPlainText(cp::fromCp1251(QByteArray::fromHex("80a1a2ef20e09f41")));
  w->MenuConvertToOEMClick();
  EXPECT_EQ(cp::toCp1251(w->REdit->toPlainText()), QByteArray::fromHex("c0e1e2ff20f0df41"));
  w->MenuConvertToANSIClick();
  EXPECT_EQ(cp::toCp1251(w->REdit->toPlainText()), QByteArray::fromHex("80a1a2ef20e09f41"));
  EXPECT_FALSE(w->MenuConvertToOEM->isVisible());
}

}  // namespace
}  // namespace lmw::print
