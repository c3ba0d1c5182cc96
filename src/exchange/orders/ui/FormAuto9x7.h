#pragma once
// "Автоматическое оформление заказов 9x7": the watcher window over the
// watcher core: the journal page, the settings with the watched folders,
// the two code maps, and the status bar of the watch and the cycle.
#include <memory>

#include "common/ui/FormFundament.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::orders {

class OrderWatch;

class TFormAuto9x7 : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormAuto9x7(QWidget* parent = nullptr, int number = 99, bool viewOnly = false);
  ~TFormAuto9x7() override;
  OrderWatch& core() { return *core_; }

  QTableWidget* StGMag = nullptr;
  QPushButton *ButShow = nullptr, *ButMark = nullptr, *ButExit = nullptr, *ButTest = nullptr,
              *ButClearFlag = nullptr, *ButClear = nullptr, *ButAdd = nullptr, *ButDel = nullptr,
              *ButDirFTP = nullptr;
  QLineEdit *EdNameM = nullptr, *EdDir = nullptr;
  QComboBox *ComBoxInt = nullptr, *ComBoxSh = nullptr, *ComBoxOrg = nullptr, *ComBoxDocType = nullptr;
  QSpinBox* EdMinProcExe = nullptr;
  QListWidget* LBoxDir = nullptr;
  QCheckBox *CBoxItOnly = nullptr, *CBoxZOnly = nullptr, *CBoxAutoCar = nullptr, *CBoxUseSale = nullptr,
            *CBoxDivSek = nullptr, *CBoxUseOrg = nullptr, *CBoxUseLastDay = nullptr, *CBoxUseSelPrc = nullptr,
            *CBoxUseNetReserv = nullptr;
  QTableWidget *ValEdKlient = nullptr, *ValEdCode = nullptr;
  QLabel *LabInfo = nullptr, *LInfo0 = nullptr, *LInfo1 = nullptr;

  void FillJournal();
  void ButAddClick();
  void ButDelClick();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void mapsFromEditors();
  std::unique_ptr<OrderWatch> core_;
};

void registerOrderWindows(shell::WindowRegistry& r);

}  // namespace lmw::orders
