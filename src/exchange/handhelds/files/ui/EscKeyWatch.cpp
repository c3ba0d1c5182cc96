/*
 * Follows presses and releases of Esc across the application and passes them to SetEscHeld. The
 * events are not consumed, so the windows still react to Esc as usual.
 */
#include "exchange/handhelds/files/ui/EscKeyWatch.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

#include "exchange/handhelds/files/UnZipArcUnpack.h"

namespace lmw::handheld {

namespace {

class EscKeyWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) SetEscHeld(true);
        break;
      case QEvent::KeyRelease: {
        const auto* k = static_cast<QKeyEvent*>(e);
        // A key held down can produce auto-repeat releases; counting one would clear the flag
        // while the key is still down.
        if (k->key() == Qt::Key_Escape && !k->isAutoRepeat()) SetEscHeld(false);
        break;
      }
      // A release while another program has the keyboard never arrives.
      case QEvent::ApplicationDeactivate:
        SetEscHeld(false);
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace

void installEscKeyWatch() {
  static EscKeyWatch* watch = nullptr;
  // A repeated call does nothing. A call before the application object exists installs nothing and
  // may be made again later.
  if (watch || !qApp) return;
  watch = new EscKeyWatch(qApp);
  qApp->installEventFilter(watch);
}

}  // namespace lmw::handheld
