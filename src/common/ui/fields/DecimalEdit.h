#pragma once
// A number edit in which a typed "," or "." both enter the program's decimal
// separator.
#include <QKeyEvent>
#include <QLineEdit>

#include "base/Globals.h"

namespace lmw {

class DecimalEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->text() == QStringLiteral(",") || e->text() == QStringLiteral(".")) {
      insert(QString(globals().DecimalSeparator));
      return;
    }
    QLineEdit::keyPressEvent(e);
  }
};

}  // namespace lmw
