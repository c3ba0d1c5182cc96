#include "exchange/web/cards/ui/CardsWindows.h"

#include <QWidget>

#include "shell/WindowRegistry.h"

namespace lmw::web {

void registerCardWindows(shell::WindowRegistry& r) {
  (void)r;
}

}  // namespace lmw::web
