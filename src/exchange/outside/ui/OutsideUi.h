#pragma once
// What the outside exchange windows share.
#include <QString>

namespace lmw::outside {

// The widget with its object name (the name the tests find it by).
template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

}  // namespace lmw::outside
