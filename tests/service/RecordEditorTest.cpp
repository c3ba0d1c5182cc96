// The header editors of the store: navigation, search, unchecked saving and
// the write lock held while a window is open.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ServiceFixture.h"
#include "service/RecordEditor.h"
#include "service/ui/FormBRestore.h"
#include "service/ui/FormRed.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"
#include "support/StoreFixture.h"

namespace lmw {
namespace {

using namespace svctest;

// Writes small header files, edits them through TRedFile or through the buttons of the windows,
// then reads the records back from disk. The fixture class supplies three invoice headers numbered
// 5, 7 and 5 and an empty receipts file, while the test of the acts makes its own folder. An open
// editor or window holds the store lock, so the tests that check saved values end it first and
// then read through a fresh TypedFile.
class RecordEditor : public ::testing::Test {
 protected:
  test::StoreFolder folder{9};
  const FileTable& ft = fileTable();
  void SetUp() override {
    writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, {Doc{.n = 5}, Doc{.n = 7}, Doc{.n = 5, .d = 3}});
    writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {});
  }
  // Opens the header file anew on each call, so it returns what is on disk and not an editor's
  // State; i counts from 0.
  Naklad_1 head(int i) {
    TypedFile<Naklad_1> z(ft.nz_a);
    z.open();
    return z.read(i);
  }
};

TEST_F(RecordEditor, StepsFindsAndWritesBackExactlyWhatIsTyped) {
  {
    // The inner block ends the editor's life, and the lock with it, before the checks below it.
    auto f = TRedFile::Open(TRedFile::Nkl);
    EXPECT_TRUE(flatStoreLockHeld());
    EXPECT_EQ(f->State.Nom, 5);
    f->GoPrior();  // at position 0: nothing
    EXPECT_EQ(f->Pos, 0);
    f->GoLast();
    f->GoNext();  // at the last: nothing
    EXPECT_EQ(f->Pos, 2);
    EXPECT_EQ(f->State.D, 3);
    // Find searches from the start of the file: from position 2 it goes back to the first 5 at
    // position 0, and FindLast then reaches the other 5 at position 2.
    f->FindNom = 5;
    ASSERT_TRUE(f->Find());
    EXPECT_EQ(f->Pos, 0);
    ASSERT_TRUE(f->FindLast());
    EXPECT_EQ(f->Pos, 2);
    EXPECT_FALSE(f->FindLast());  // after the last match nothing changes
    EXPECT_EQ(f->Pos, 2);
    f->FindNom = 99;
    EXPECT_FALSE(f->Find());
    EXPECT_EQ(f->Pos, 2);

    f->State.Nom = -12;
    // Far past the three line records SetUp wrote, yet it has to be stored as typed.
    f->State.EP = 400;
    f->State.G = 300;  // the year keeps its low byte
    f->State.F2 = false;
    f->Refresh();  // unsaved edits are lost
    EXPECT_EQ(f->State.Nom, 5);
    // Typed again because Refresh has put the stored header back into State.
    f->State.Nom = -12;
    f->State.EP = 400;
    f->State.G = 300;
    f->State.F2 = false;
    f->Save();
    // 300 % 256 is 44, and State shows it straight after Save, with no Refresh between.
    EXPECT_EQ(f->State.G, 300 % 256);
  }
  EXPECT_FALSE(flatStoreLockHeld());
  const Naklad_1 z = head(2);
  EXPECT_EQ(z.n(), -12);
  EXPECT_EQ(z.ep(), 400);
  EXPECT_EQ(z.g(), 300 % 256);
  EXPECT_FALSE(z.f2());
  // F1 was not edited, so it keeps the true that writeDocs gave it.
  EXPECT_TRUE(z.f1());
}

TEST_F(RecordEditor, AnEmptyHeaderFileOpensAndWritesNothing) {
  auto f = TRedFile::Open(TRedFile::Prh);
  EXPECT_EQ(f->count(), 0);
  f->GoFirst();
  f->GoLast();
  // With no header to write back, Save must not append one.
  f->Save();
  EXPECT_EQ(f->count(), 0);
}

TEST_F(RecordEditor, TheWindowOpensFromTheRegistryAndKeepsTheLockUntilItGoes) {
  registerServiceWindows(shell::windowRegistry());
  QObject* o = shell::windowRegistry().create({"TFormRedNkl", 39, "", nullptr, {}});
  auto* w = dynamic_cast<TFormRedNkl*>(o);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Редактирование БД / расход.нк.");
  EXPECT_EQ(w->LabPos->text(), "*****");
  w->show();
  EXPECT_EQ(w->EdNom->text(), "5");
  EXPECT_EQ(w->LabPos->text(), "0");
  w->ButNext->click();
  EXPECT_EQ(w->EdNom->text(), "7");
  w->EdFind->setText("нет");
  w->ButFind->click();  // no number: the position stays
  EXPECT_EQ(w->LabPos->text(), "1");
  w->EdNom->setText("70");
  // In Qt setText does not emit editingFinished, so the test emits it as leaving the field would.
  emit w->EdNom->editingFinished();
  w->CBoxF1->setChecked(false);
  w->ButSave->click();
  EXPECT_TRUE(flatStoreLockHeld());
  delete w;
  EXPECT_FALSE(flatStoreLockHeld());
  EXPECT_EQ(head(1).n(), 70);
  EXPECT_FALSE(head(1).f1());
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

TEST(RecordEditorActs, SavingChangesOnlyTheEightFieldsOfAnAct) {
  test::StoreFolder folder{9};
  const FileTable& ft = fileTable();
  svctest::writeDocs<Work_1>(ft.wz_a, ft.wt_a,
                             {svctest::Doc{.n = 4, .product = svctest::line(2000, 3, 1, 2)}, svctest::Doc{.n = 4}});
  QByteArray before;
  {
    TypedFile<Work_1> z(ft.wz_a);
    z.open();
    Work_1 a = z.read(0);
    // Nonzero values in fields this test does not edit, so a save that cleared them would fail the
    // byte comparison.
    a.setHi(3);
    a.setS_time(45000.5);
    z.write(0, a);
    // QByteArray copies the bytes while the temporary record still exists.
    before = QByteArray(reinterpret_cast<const char*>(z.read(0).data()), Work_1::kSize);
  }
  registerServiceWindows(shell::windowRegistry());
  auto* w = dynamic_cast<TFormRedWork*>(shell::windowRegistry().create({"TFormRedWork", 14, "", nullptr, {}}));
  ASSERT_NE(w, nullptr);
  w->show();
  w->EdFind->setText("4");
  w->ButFind->click();
  w->ButFindLast->click();
  EXPECT_EQ(w->LabPos->text(), "1");  // the second act of the number
  // Back to act 0, the one whose bytes were kept.
  w->ButFirst->click();
  w->EdBP->setText("77");
  emit w->EdBP->editingFinished();
  w->ButSave->click();
  delete w;
  TypedFile<Work_1> z(ft.wz_a);
  z.open();
  QByteArray after(reinterpret_cast<const char*>(z.read(0).data()), Work_1::kSize);
  EXPECT_EQ(z.read(0).bp(), 77);
  // Everything but bp (offset 5, four bytes) is as it was, the act's own line too.
  after.replace(5, 4, before.mid(5, 4));
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace lmw
