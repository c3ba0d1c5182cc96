#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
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

TEST(FormFundamentMemory, AClosedWindowHandsWhatItsRunsFreedBackToTheSystem) {
  sys::KeepFreedMemoryForReuse();
  sys::GiveBackFreedMemory();  // what earlier tests left is not this window's
  QPointer<RowsForm> w = new RowsForm;
  const size_t open = sys::ResidentBytes();
  w->close();  // deleted on close
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(w.isNull());
  EXPECT_GT(open, sys::ResidentBytes() + (size_t(30) << 20));
}
