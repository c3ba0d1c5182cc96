#pragma once
// Stands in for the service's stock check and restore window: keeps what
// the import set on it and whether its run was asked for.
#include <QCheckBox>
#include <QWidget>

namespace lmw::test {

class FakeRestore : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool FlagAuto MEMBER FlagAuto)

 public:
  explicit FakeRestore(QWidget* owner) : QWidget(owner), NotNum(new QCheckBox(QStringLiteral("Не изменять порядковые номера"), this)) {}
  bool FlagAuto = false;
  QCheckBox* NotNum;
  static inline int runs = 0;
  static inline bool notNumAtRun = false, autoAtRun = false;

 public slots:
  void RunAutoRep() {
    ++runs;
    notNumAtRun = NotNum->isChecked();
    autoAtRun = FlagAuto;
  }
};

}  // namespace lmw::test
