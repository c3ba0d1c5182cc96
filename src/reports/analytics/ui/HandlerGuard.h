#pragma once
// A menu handler of an analysis window that reads files: its error is shown
// to the operator as the run button shows one, and ends only the handler.
#include <QString>
#include <exception>
#include <functional>

#include "base/messages/MessageBox.h"

namespace lmw::reports {

inline void RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

}  // namespace lmw::reports
