#pragma once
// "Объмен данными с Битрих.24 и Флорелла.Учет расходов": the deals'
// payments and the expenses imported as money operations, the mapping of
// payment types and parties edited; the settings saved on every run and on
// close.
#include <memory>

#include "common/ui/FormFundament.h"
#include "exchange/web/portal/Bitrix.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace lmw::web {

class TFormBitrix : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormBitrix(QWidget* parent = nullptr);
  ~TFormBitrix() override;

  TBitrix& Core() { return *core_; }
  void SaveSettings();
  void ButRunClick();
  void ButRunCostsClick();
  void SetDealStatus(int32_t dealId);

  QPlainTextEdit* MemoInfo = nullptr;
  QDateEdit* DTPBegin = nullptr;
  QLineEdit *EdCodeKl = nullptr, *EdCodeGroup = nullptr;
  QTableWidget* ValEdCode = nullptr;
  QCheckBox* CBoxDatBegin = nullptr;
  QPushButton *ButRun = nullptr, *ButRunCosts = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void fromControls();
  std::unique_ptr<TBitrix> core_;
};

}  // namespace lmw::web
