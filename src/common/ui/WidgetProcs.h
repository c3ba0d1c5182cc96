#pragma once
// Small helpers over the widgets of a window.
class QObject;

namespace lmw {

// Unchecks every check box below the object (and the object itself when it
// is one).
void UncheckAllBoxes(QObject* component);

}  // namespace lmw
