#pragma once
// "Загрузка данных на сервер прямых заказов": the portal's groups, buyers
// and base price list uploaded, and the web shop synchronised; each step's
// reply or error in the protocol.
#include <memory>

#include "common/ui/FormFundament.h"
#include "exchange/web/portal/SendSI.h"

class QPlainTextEdit;
class QPushButton;

namespace lmw::web {

class TFormSendSI : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormSendSI(QWidget* parent = nullptr);
  ~TFormSendSI() override;

  TSendSI& Core() { return *core_; }
  void ButLoadListClick();
  void ButSincClick();

  QPlainTextEdit* MemoInfo = nullptr;
  QPushButton *ButLoadList = nullptr, *ButSinc = nullptr;

 private:
  std::unique_ptr<TSendSI> core_;
};

}  // namespace lmw::web
