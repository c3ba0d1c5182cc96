#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "base/messages/MessageBox.h"
#include "shell/GoodsCounter.h"
#include "shell/ui/service/FormSetNN.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsGoods.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"

using namespace lmw;
using namespace lmw::shell;

namespace {
void writeCounter(int32_t v) {
  TypedFile<StoreInt32> f(fileTable().l_nn);
  f.rewrite();
  f.append(StoreInt32::of(v));
}
int32_t counter() {
  TypedFile<StoreInt32> f(fileTable().l_nn);
  f.open();
  return f.read(0).value();
}
void writeGoods(std::initializer_list<double> numbers) {
  TypedFile<Baz> f(fileTable().baza);
  f.rewrite();
  for (double n : numbers) {
    Baz b;
    b.setModel(n);
    f.append(b);
  }
}
}  // namespace

TEST(SetNN, ShowsAndSetsTheCounter) {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  writeCounter(1500);
  writeGoods({12, 1499});
  TFormSetNN w;
  EXPECT_EQ(w.windowTitle(), "FormSetNN");
  EXPECT_EQ(w.EdNN->text(), "1500");
  w.EdNN->setText("2000");
  w.ButSet->click();
  EXPECT_EQ(counter(), 2000);
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST(SetNN, LettersOrTheSameNumberWriteNothing) {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  writeCounter(77);
  TFormSetNN w;
  for (const char* typed : {"abc", "77", ""}) {
    w.EdNN->setText(typed);
    w.ButSet->click();
    EXPECT_EQ(counter(), 77) << typed;
  }
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

TEST(SetNN, ACounterNotAboveTheHighestGoodsNumberAsksWithNoAsDefault) {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  writeCounter(5000);
  writeGoods({10, 4321, 900});
  TFormSetNN w;
  w.EdNN->setText("4321");
  w.ButSet->click();  // Enter: No
  EXPECT_EQ(counter(), 5000);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].defaultButton, MsgResult::No);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains("4321"));
  boxes.rec.queueAnswer(MsgResult::Yes);
  w.ButSet->click();
  EXPECT_EQ(counter(), 4321);
}

TEST(SetNN, AMissingCounterFileIsReportedAndTheLockReleased) {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  EXPECT_THROW(ReadGoodsCounter(), fs::IoError);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  TFormSetNN w;
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_FALSE(w.ButSet->isEnabled());
  EXPECT_EQ(boxes.rec.journal.size(), 1);
}
