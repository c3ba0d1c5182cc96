#pragma once
// "Предупреждения": the list of warnings a check found, which the operator
// may accept ("Продолжить") or not ("Остановиться").
#include <QDialog>

class QPushButton;
class QTextEdit;

namespace lmw {

class TInfoBoxWarn : public QDialog {
 public:
  explicit TInfoBoxWarn(QWidget* parent = nullptr);
  void AddLine(const QString& line);
  QTextEdit* REdInfo = nullptr;
  QPushButton *ButOk = nullptr, *ButStop = nullptr;

 protected:
  void hideEvent(QHideEvent* e) override;
};

// The warnings in the box, modally: true when the operator continues.
bool ShowWarnings(const QStringList& lines, QWidget* parent);

}  // namespace lmw
