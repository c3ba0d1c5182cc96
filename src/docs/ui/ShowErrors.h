#pragma once
// A store, printer or file error of a button or menu command is shown to the
// operator, not let through the event loop.
#include <exception>

#include <QString>

#include "base/messages/MessageBox.h"

namespace lmw {

template <class F>
void ShowErrorsOf(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка !"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

}  // namespace lmw
