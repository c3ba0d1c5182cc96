#include "common/ui/CommonUi.h"

#include <QApplication>
#include <memory>

#include "common/PleaseWait.h"
#include "common/Signals.h"
#include "common/ui/FormDuma.h"

namespace lmw {

namespace {

class BellSignalOutput : public SignalOutput {
 public:
  void beep() override {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
  }
};

// One please-wait window at a time; nothing is shown without a windowing
// application (a tool started without a GUI).
std::unique_ptr<TFormDuma2>& pleaseWaitWindow() {
  static std::unique_ptr<TFormDuma2> w;
  return w;
}

void showPleaseWait(const QString& text) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  auto& w = pleaseWaitWindow();
  w = std::make_unique<TFormDuma2>();
  w->show();
  w->SetLab(text);
  QCoreApplication::processEvents();
}

void hidePleaseWait() {
  auto& w = pleaseWaitWindow();
  if (w) w->hide();
  w.reset();
}

}  // namespace

void installCommonUi() {
  static BellSignalOutput bell;
  setSystemSignalOutput(&bell);
  setPleaseWaitUi({showPleaseWait, hidePleaseWait});
}

}  // namespace lmw
