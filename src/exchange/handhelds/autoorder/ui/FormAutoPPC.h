#pragma once
// "Автоматическое оформление заказов с КПК (N) ": the window of a handheld
// order monitor over its core: the journal page with its buttons, the
// settings page with the watched folders, and the status bar of the watch
// and of the cycle.
#include <memory>

#include "common/ui/FormFundament.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableView;
class QTabWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reps {

class IntakeMonitor;

class TFormAutoPPC : public TFormFundament {
  Q_OBJECT
 public:
  TFormAutoPPC(QWidget* parent, int number, bool viewOnly);
  ~TFormAutoPPC() override;
  IntakeMonitor& core() { return *core_; }

  QTabWidget* PControl = nullptr;
  QTableView* StGMag = nullptr;
  QPushButton *ButVideo = nullptr, *ButReg = nullptr, *ButDelBlock = nullptr, *ButTest = nullptr,
              *ButExit = nullptr, *ButMes = nullptr;
  QLineEdit *EdNameM = nullptr, *EdFTPDir = nullptr;
  QComboBox *ComBoxInt = nullptr, *ComBoxCar = nullptr;
  QSpinBox* EdMinProcExe = nullptr;
  QListWidget* ListFTPDir = nullptr;
  QPushButton *ButDirFTP = nullptr, *ButAdd = nullptr, *ButDel = nullptr, *ButClear = nullptr,
              *ButMaxSale = nullptr;
  QCheckBox *CBoxItOnly = nullptr, *CBoxZOnly = nullptr, *CBoxAutoCar = nullptr, *CBoxUseSale = nullptr,
            *CBoxDivSek = nullptr, *CBoxDivMark = nullptr, *CBoxUseOrg = nullptr, *CBoxUseLastDay = nullptr,
            *CBoxUseSelPrc = nullptr, *CBoxUseNetReserv = nullptr, *CBoxUseMaxSale = nullptr;
  QLabel *LabInfo = nullptr, *LInfo0 = nullptr, *LInfo1 = nullptr;

  void FillJournal();
  void ButAddClick();
  void ButDelClick();
  void ButTestClick();
  void StGMagDblClick();
  void ButMesClick();
  void RunAutoRep();

 private:
  std::unique_ptr<IntakeMonitor> core_;
};

void registerAutoOrderWindows(shell::WindowRegistry& r);

}  // namespace lmw::reps
