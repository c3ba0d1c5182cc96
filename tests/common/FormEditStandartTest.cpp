/*
 * Drives a small list editor built on TFormEditStandart through its widgets and checks loading,
 * in-place editing, saving, incremental search and remembered window size. Names travel from a
 * vector into grid rows on load, are changed by typed cell text, and go back into the same vector
 * on save. A recording lock backend and a recording message presenter show which lock mode was
 * held at each step and which questions were asked. The globals and the lock backend have to be
 * set before the form is constructed and shown, because loading takes the store lock.
 */
#include <gtest/gtest.h>

#include "common/QtPrint.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/FakeSqlServices.h"
#include "common/ui/grids/FormEditStandart.h"
#include "store/lock/FlatStoreLock.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

// Records the lock held while the list is read and written.
class RecordingLock : public FlatStoreLockBackend {
 public:
  // The held modes form a stack, so an empty vector means that as many unlocks as locks have run.
  // An unlock without an earlier lock would pop an empty vector.
  void lock(int mode) override { held.push_back(mode); }
  void unlock() override { held.pop_back(); }
  std::vector<int> held;
};

// One grid row. Built from a name alone, as in SetData, it starts with del false.
struct Box {
  QString name;
  bool del = false;
};

// A small list editor: names of container kinds, one per row; "-" in
// column 2 marks a row for deletion.
class FormEdBox : public TFormEditStandart {
 public:
  // The form keeps references to both arguments, so the store and the lock must outlive it.
  FormEdBox(std::vector<QString>& store, RecordingLock& lock) : store_(store), lock_(lock) {
    // The object name goes into the settings key: with operator 5 the size is kept under
    // FormEdBox_5.
    setObjectName(QStringLiteral("FormEdBox"));
    setWindowTitle(QStringLiteral("Тара"));
    SetFind.set(1);
    StGEdit->SetCells(1, 0, QStringLiteral("Название"));
    // The callback's row is the data index, so column 0 shows 1 for index 0. Column 2 is derived
    // from del, which is why a typed "-" is displayed as a word.
    StGEdit->BindTexts<Box>([](const Box& b, int col, int row) {
      if (col == 0) return QString::number(row + 1);
      if (col == 1) return b.name;
      return b.del ? QStringLiteral("удалить") : QString();
    });
    FormCreate();
  }
  // The lock stack is copied while the load is running, since it is empty again by the time a test
  // can look. FreeAll comes first so that a reload does not append a second set of rows.
  void SetData() override {
    lockDuringLoad = lock_.held;
    StGEdit->FreeAll();
    for (const auto& n : store_) StGEdit->Insert(std::make_unique<Box>(Box{n}));
  }
  // The simulated failure is thrown before store_.clear(), so a failed save leaves the stored
  // names untouched. The loop does not look at del: it writes whatever rows the grid holds, so
  // marked rows must already be out of the grid when it runs.
  void SaveData() override {
    lockDuringSave = lock_.held;
    if (failSave) throw std::runtime_error("Диск переполнен");
    store_.clear();
    for (int i = 0; i < StGEdit->Count(); ++i) store_.push_back(StGEdit->As<Box>(i)->name);
  }
  // Takes the finished cell text into the row object. In column 2 anything other than "-" removes
  // the deletion mark, and changed is set even when the text is the same as before.
  void InGrid(int acol, int arow) override {
    if (acol == 1) StGEdit->As<Box>(arow)->name = GEditText();
    if (acol == 2) StGEdit->As<Box>(arow)->del = GEditText() == QStringLiteral("-");
    changed = true;
  }
  QString StrFind(int ind) override { return StGEdit->As<Box>(ind)->name; }
  bool TestFlagEdit(int ind) override { return !StGEdit->As<Box>(ind)->del; }
  bool IsEdit() override { return changed; }

  std::vector<int> lockDuringLoad, lockDuringSave;
  // InGrid sets changed and IsEdit reports it; nothing in this class resets it, so a test clears
  // it by hand.
  bool failSave = false, changed = false;

 private:
  std::vector<QString>& store_;
  RecordingLock& lock_;
};

class ListEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    globals().DirCommon = tmp.path();
    globals().CurOperCode = 5;
    globals().FlagNetWork = true;  // a shared data folder: the store lock is taken
    setFlatStoreLockBackend(&lock);
    form = new FormEdBox(store, lock);
    form->show();
    // Editable cells: column 1 and 2.
    form->StGEdit->OnSelectCell = [f = form.data()](int acol, int arow) {
      f->StGEditSelectCell(acol, arow);
      f->FEdit = acol >= 1;
    };
  }
  // The form goes first, while its lock backend is still installed. It may already have deleted
  // itself on closing; the QPointer is then null and the delete does nothing. The backend is reset
  // because lock dies with the fixture.
  void TearDown() override {
    delete form.data();
    setFlatStoreLockBackend(nullptr);
  }
  // ind is a data row counted from 0, while Cells counts the heading as row 0: data row 1 is
  // Cells(1, 2).
  void selectCell(int col, int ind) { form->StGEdit->setCurrentIndex(form->StGEdit->Model()->index(ind, col)); }
  // Sends the character as event text with an unknown key code, so Cyrillic input does not depend
  // on a keyboard layout.
  void typeInto(QWidget* w, const QString& text) {
    for (QChar ch : text) {
      QKeyEvent ev(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(w, &ev);
    }
  }
  ScopedGlobals g;
  ScopedRecordingPresenter boxes;
  QTemporaryDir tmp;
  RecordingLock lock;
  // Two names begin with the same letter, at rows 1 and 2, so the search test can see the
  // selection move when a second letter is typed.
  std::vector<QString> store{QStringLiteral("Ящик"), QStringLiteral("Мешок"), QStringLiteral("Молочный бидон"),
                             QStringLiteral("Паллета")};
  QPointer<FormEdBox> form;
};

}  // namespace

TEST_F(ListEditor, LoadsUnderReadLockEditsInPlaceSavesUnderWriteLock) {
  EXPECT_EQ(form->lockDuringLoad, std::vector<int>{FlatLockRead});
  EXPECT_TRUE(lock.held.empty());
  ASSERT_EQ(form->StGEdit->Count(), 4);
  EXPECT_TRUE(form->FClose);
  EXPECT_FALSE(form->FEdit);

  selectCell(1, 1);
  // The first character goes to the grid and opens the cell editor; the rest must go to that
  // editor, which does not exist before. Together they give the seven-letter name expected below.
  typeInto(form->StGEdit, QStringLiteral("К"));
  ASSERT_NE(form->StGEdit->Editor(), nullptr);
  typeInto(form->StGEdit->Editor(), QStringLiteral("оробка"));
  QTest::keyClick(form->StGEdit->Editor(), Qt::Key_Return);
  EXPECT_EQ(form->StGEdit->Cells(1, 2), QStringLiteral("Коробка"));

  selectCell(2, 3);
  typeInto(form->StGEdit, QStringLiteral("-"));
  QTest::keyClick(form->StGEdit->Editor(), Qt::Key_Return);

  form->BSave->click();
  EXPECT_EQ(form->lockDuringSave, std::vector<int>{FlatLockWrite});
  EXPECT_TRUE(lock.held.empty());
  // Four rows were loaded, row 1 was renamed and row 3 was marked, so three names remain in their
  // old order.
  EXPECT_EQ(store, (std::vector<QString>{QStringLiteral("Ящик"), QStringLiteral("Коробка"),
                                         QStringLiteral("Молочный бидон")}));
  EXPECT_TRUE(boxes.rec.journal.isEmpty());  // saved: closes without a question
  EXPECT_FALSE(form->isVisible());
}

TEST_F(ListEditor, FailedSaveKeepsTheRowsReleasesTheLockAndStillAsks) {
  selectCell(2, 0);
  typeInto(form->StGEdit, QStringLiteral("-"));
  QTest::keyClick(form->StGEdit->Editor(), Qt::Key_Return);
  form->failSave = true;
  EXPECT_FALSE(form->BSaveClick());
  EXPECT_TRUE(lock.held.empty());
  ASSERT_EQ(form->StGEdit->Count(), 4);  // the row marked for deletion is still there
  EXPECT_EQ(form->StGEdit->As<Box>(0)->name, QStringLiteral("Ящик"));
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Диск переполнен"));
  EXPECT_EQ(store.size(), 4u);

  boxes.rec.clear();
  // The answer is queued before the click because the question is asked and answered inside it.
  boxes.rec.queueAnswer(MsgResult::No);
  form->BNotSave->click();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Вопрос"));
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Выйти без сохранения изменений ?"));
  EXPECT_EQ(boxes.rec.journal[0].defaultButton, MsgResult::No);
  EXPECT_TRUE(form->isVisible());  // No keeps the window open
  boxes.rec.queueAnswer(MsgResult::Yes);
  form->BNotSave->click();
  EXPECT_FALSE(form->isVisible());
}

TEST_F(ListEditor, IncrementalSearchInColumnOne) {
  selectCell(1, 0);
  // Must follow selectCell: the OnSelectCell handler sets FEdit to true for column 1 and would
  // undo an earlier assignment.
  form->FEdit = false;                // typing searches instead of editing
  form->FormKeyPress(QChar(0x041C));  // М
  EXPECT_EQ(form->StGEdit->SelInd(), 1);
  form->FormKeyPress(QChar(0x043E));  // о
  EXPECT_EQ(form->StGEdit->SelInd(), 2);
  form->FormKeyPress(QChar(0x043B));  // л
  EXPECT_EQ(form->StGEdit->SelInd(), 2);
  EXPECT_EQ(form->StFind, QStringLiteral("МОЛ"));
  EXPECT_EQ(form->StGEdit->Cells(1, 0), QStringLiteral("МОЛ"));
  form->FormKeyPress(QLatin1Char('z'));  // nothing continues it
  EXPECT_EQ(form->StFind, QStringLiteral("МОЛ"));
  EXPECT_EQ(form->StGEdit->SelInd(), 2);
  // Two backspaces shorten the search text from three letters to one, and the selection returns to
  // the first name that matches it, row 1 instead of row 2.
  form->FormKeyPress(QChar(8));
  form->FormKeyPress(QChar(8));
  EXPECT_EQ(form->StFind, QStringLiteral("М"));
  EXPECT_EQ(form->StGEdit->SelInd(), 1);
  selectCell(2, 1);
  EXPECT_EQ(form->StFind, QString());
}

TEST_F(ListEditor, SizeIsKeptPerOperatorAndReadOnlyMediaNeverAsks) {
  form->resize(420, 330);
  form->changed = false;  // nothing to lose: closes without asking
  form->close();
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  const QString ini = QString::fromLatin1(test::readFile(tmp.path() + QStringLiteral("/options.ini")));
  EXPECT_TRUE(ini.contains(QStringLiteral("[FormEdBox_5]\r\nW=420\r\nH=330\r\n"))) << ini.toStdString();
  QPointer<FormEdBox> again = new FormEdBox(store, lock);
  EXPECT_EQ(again->size(), QSize(420, 330));
  delete again.data();

  globals().FlagSQL = true;
  test::ScopedFakeSql fake;
  // Just the width is stored, under the same name and operator key as in the ini file.
  fake.sql.options[QStringLiteral("FormEdBox_5/W")] = 500;
  QPointer<FormEdBox> sqlForm = new FormEdBox(store, lock);
  EXPECT_EQ(sqlForm->width(), 500);
  EXPECT_EQ(fake.sql.r11, 0);  // read transaction committed
  delete sqlForm.data();
  globals().FlagSQL = false;

  globals().FlagCD = true;
  QPointer<FormEdBox> cd = new FormEdBox(store, lock);
  cd->show();
  EXPECT_FALSE(cd->BSave->isEnabled());
  // Even with a reported change the window closes without a question, since saving is disabled
  // here.
  cd->changed = true;
  cd->close();
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}
