#include "common/ui/CommonUi.h"

#include <QApplication>
#include <memory>
#include <vector>

#include "common/PleaseWait.h"
#include "common/Signals.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/fields/RussianDates.h"

namespace lmw {

namespace {

class BellSignalOutput : public SignalOutput {
 public:
  void beep() override {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
  }
};

// A window for each notice shown, the innermost on top; nothing is shown
// without a windowing application (a tool started without a GUI).
std::vector<std::unique_ptr<TFormDuma2>>& pleaseWaitWindows() {
  static std::vector<std::unique_ptr<TFormDuma2>> w;
  return w;
}

void showPleaseWait(const QString& text) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    pleaseWaitWindows().push_back(nullptr);
    return;
  }
  auto w = std::make_unique<TFormDuma2>();
  w->show();
  if (!text.isEmpty()) w->SetLab(text);
  pleaseWaitWindows().push_back(std::move(w));
  QCoreApplication::processEvents();
}

void hidePleaseWait() {
  auto& all = pleaseWaitWindows();
  if (all.empty()) return;
  if (all.back()) all.back()->hide();
  all.pop_back();
}

}  // namespace

void installCommonUi() {
  static BellSignalOutput bell;
  setSystemSignalOutput(&bell);
  setPleaseWaitUi({showPleaseWait, hidePleaseWait});
  installRussianDates();
}

}  // namespace lmw
