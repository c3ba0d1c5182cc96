#pragma once
// A plain text box that document windows fill and show: a memo above an OK
// button that is both the default and the cancel button.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace lmw {

class TFormInf : public QDialog {
  Q_OBJECT
 public:
  explicit TFormInf(QWidget* parent = nullptr);
  QPlainTextEdit* MemoInf = nullptr;
  QPushButton* BitBtn1 = nullptr;
  // The OK button is also the cancel button: Esc closes with OK too.
  void reject() override { accept(); }
};

}  // namespace lmw
