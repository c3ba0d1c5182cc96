#pragma once
// Small helpers over the widgets of a window.
class QObject;
class QLineEdit;

namespace lmw {

// Unchecks every check box below the object (and the object itself when it
// is one).
void UncheckAllBoxes(QObject* component);

// A typed "," or "." in the field becomes the program's decimal separator.
void UseDecimalKey(QLineEdit* edit);

}  // namespace lmw
