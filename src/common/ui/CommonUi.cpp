#include "common/ui/CommonUi.h"

#include <QApplication>
#include <QStatusBar>
#include <QWidget>
#include <memory>
#include <vector>

#include "common/PleaseWait.h"
#include "common/Signals.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/fields/RussianDates.h"
#include "db/DataModCore.h"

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

// A passing notice in the status line of the window the operator works in
// (the active one, else the first open window that has one).
void showStatusNotice(const QString& text) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  std::vector<QWidget*> windows;
  if (QWidget* active = QApplication::activeWindow()) windows.push_back(active);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) windows.push_back(w);
  for (QWidget* w : windows)
    if (auto* bar = w->findChild<QStatusBar*>()) {
      bar->showMessage(text, 10000);
      return;
    }
}

}  // namespace

void installCommonUi() {
  static BellSignalOutput bell;
  setSystemSignalOutput(&bell);
  setPleaseWaitUi({showPleaseWait, hidePleaseWait});
  installRussianDates();
  TDataModCore::setConnectionNotice(showStatusNotice);
}

}  // namespace lmw
