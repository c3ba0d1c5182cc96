#include "common/PleaseWait.h"

namespace lmw {

namespace {
PleaseWaitUi& pleaseWaitUi() {
  static PleaseWaitUi ui;
  return ui;
}
}  // namespace

void setPleaseWaitUi(PleaseWaitUi ui) { pleaseWaitUi() = std::move(ui); }

PleaseWait::PleaseWait(const QString& text) {
  if (pleaseWaitUi().show) pleaseWaitUi().show(text);
}

PleaseWait::~PleaseWait() {
  if (pleaseWaitUi().hide) pleaseWaitUi().hide();
}

}  // namespace lmw
