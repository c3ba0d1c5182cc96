#pragma once
// The please-wait notice shown for the time of a long operation (a copy of
// the data folder). The window layer installs the window; without it (a tool
// without a GUI, tests) nothing is shown and the operation runs as it would.
#include <QString>
#include <functional>

namespace lmw {

struct PleaseWaitUi {
  std::function<void(const QString& text)> show;
  std::function<void()> hide;
};
void setPleaseWaitUi(PleaseWaitUi ui);

// Shows the notice for a scope and hides it on every way out.
class PleaseWait {
 public:
  explicit PleaseWait(const QString& text);
  // The window's own please-wait text.
  PleaseWait() : PleaseWait(QString()) {}
  ~PleaseWait();
  PleaseWait(const PleaseWait&) = delete;
  PleaseWait& operator=(const PleaseWait&) = delete;
};

}  // namespace lmw
