#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <sys/resource.h>
#include <memory>
#include <vector>

#include "common/ui/FormFundament.h"
#include "platform/sys/HeapPolicy.h"

using namespace lmw;

namespace {

// A window whose last run left some 40 MB of rows, freed with the window.
class RowsForm : public TFormFundament {
 public:
  RowsForm() {
    rows.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
      auto r = std::make_unique<std::vector<char>>(4000);
      for (size_t j = 0; j < r->size(); j += 512) (*r)[j] = char(i);
      rows.push_back(std::move(r));
    }
  }
  std::vector<std::unique_ptr<std::vector<char>>> rows;
};

}  // namespace

// Closed, the window's memory waits for the next window; once none opened
// in the while, it goes back to the system.
TEST(FormFundamentMemory, AClosedWindowHandsWhatItsRunsFreedBackToTheSystem) {
  sys::KeepFreedMemoryForReuse();
  sys::GiveBackFreedMemory();  // what earlier tests left is not this window's
  QPointer<RowsForm> w = new RowsForm;
  const size_t open = sys::ResidentBytes();
  w->close();  // deleted on close
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(w.isNull());
  EXPECT_TRUE(TFormFundament::GiveBackPending());
  TFormFundament::GiveBackIdleMemory();  // the while has passed
  EXPECT_FALSE(TFormFundament::GiveBackPending());
  EXPECT_GT(open, sys::ResidentBytes() + (size_t(30) << 20));
}

// A window opened again while the give-back waits takes the memory the
// last one freed: its rows need no fresh pages.
TEST(FormFundamentMemory, AWindowOpenedAgainReusesWhatTheLastOneFreed) {
  sys::KeepFreedMemoryForReuse();
  delete new RowsForm;
  ASSERT_TRUE(TFormFundament::GiveBackPending());
  rusage before{}, after{};
  ::getrusage(RUSAGE_SELF, &before);
  auto* again = new RowsForm;
  ::getrusage(RUSAGE_SELF, &after);
  EXPECT_FALSE(TFormFundament::GiveBackPending());
  EXPECT_LT(after.ru_minflt - before.ru_minflt, 1000);  // the first opening took some 10,000
  delete again;
  TFormFundament::GiveBackIdleMemory();
}
