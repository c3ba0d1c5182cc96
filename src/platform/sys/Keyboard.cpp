/*
 * Asks a replaceable probe for the layout name, or the X server when no probe is set. Each X query
 * opens and closes its own connection and keeps no result, so a layout switch shows at the next
 * call.
 */
#include "platform/sys/Keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace lmw::sys {

namespace {

std::function<QString()>& probe() {
  static std::function<QString()> p;
  return p;
}

QString xkbGroupName() {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return QStringLiteral("unknown");
  // Stands as the answer whenever a step below fails, so those paths still reach XCloseDisplay.
  QString name = QStringLiteral("unknown");
  XkbStateRec state{};
  if (XkbGetState(dpy, XkbUseCoreKbd, &state) == Success) {
    XkbDescPtr desc = XkbGetKeyboard(dpy, XkbAllComponentsMask, XkbUseCoreKbd);
    if (desc) {
      if (XkbGetNames(dpy, XkbGroupNamesMask, desc) == Success && desc->names && state.group < XkbNumKbdGroups) {
        const Atom a = desc->names->groups[state.group];
        if (a != None) {
          char* s = XGetAtomName(dpy, a);
          if (s) {
            name = QString::fromUtf8(s);
            XFree(s);
          }
        }
      }
      XkbFreeKeyboard(desc, 0, True);
    }
  }
  XCloseDisplay(dpy);
  return name;
}

}  // namespace

QString keyboardLayout() { return probe() ? probe()() : xkbGroupName(); }

bool isUsEnglishLayout(const QString& name) {
  const QString n = name.trimmed().toLower();
  // The prefix leaves the bracket open: "English (US, intl.)" passes, "English (UK)" does not.
  return n == QLatin1String("unknown") || n == QLatin1String("us") || n == QLatin1String("english") ||
         n.startsWith(QLatin1String("english (us"));
}

void setKeyboardLayoutProbe(std::function<QString()> p) { probe() = std::move(p); }

}  // namespace lmw::sys
