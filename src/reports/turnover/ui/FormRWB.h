#pragma once
// The windows of the disposal statements: the conditions base TFormRWB01
// with its eight filters, the statement with taxes, by quantity and the
// disposal files N 4 and N 5.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/turnover/RWB.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRWB01 : public TFormRepStandart {
  Q_OBJECT
 public:
  QComboBox *ComBoxTypeInd = nullptr, *ComBoxType = nullptr, *ComBoxKlInd = nullptr, *ComBoxShInd = nullptr,
            *ComBoxNalInd = nullptr, *ComBoxWbInd = nullptr, *ComBoxSekInd = nullptr, *ComBoxPstInd = nullptr,
            *ComBoxGrInd = nullptr, *ComBoxGr = nullptr;
  QLineEdit* EdSek = nullptr;
  QPushButton* ButPst = nullptr;
  QLabel* LabPst = nullptr;
  int CodeType = 1, CodePst = -1, Sek = -1, Grup = -1;

  void EdSekExit();
  void ButPstClick();

 protected:
  TFormRWB01(QWidget* parent, std::unique_ptr<TRWB02> core, const QString& name, const QString& caption);
  // The conditions into the run's core.
  void take();
  void Work() override;
  std::unique_ptr<TRWB02> Rep;
};

class TFormRWB02 : public TFormRWB01 {
  Q_OBJECT
 public:
  explicit TFormRWB02(QWidget* parent = nullptr);

 protected:
  using TFormRWB01::TFormRWB01;
};

class TFormRWB03 : public TFormRWB02 {
  Q_OBJECT
 public:
  explicit TFormRWB03(QWidget* parent = nullptr);
};

class TFormRWB04 : public TFormRWB02 {
  Q_OBJECT
 public:
  explicit TFormRWB04(QWidget* parent = nullptr);
};

class TFormRWB05 : public TFormRWB02 {
  Q_OBJECT
 public:
  explicit TFormRWB05(QWidget* parent = nullptr);
};

void registerDisposalWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
