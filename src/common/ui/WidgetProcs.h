#pragma once
// Small helpers over the widgets of a window.
class QObject;
class QLineEdit;
class QWidget;

namespace lmw {

// Unchecks every check box below the object (and the object itself when it
// is one).
void UncheckAllBoxes(QObject* component);

// A typed "," or "." in the field becomes the program's decimal separator.
void UseDecimalKey(QLineEdit* edit);

// The content in a frameless area that scrolls where the window is too
// small for it, instead of squeezing its captions (the area takes the
// content's parent).
QWidget* Scrolled(QWidget* content);

}  // namespace lmw
