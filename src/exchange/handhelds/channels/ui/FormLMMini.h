#pragma once
// "Заказы": the mobile agents' waiting orders fetched once on opening, the
// orders of the last days listed, the chosen one shown, and its file given
// back to the invoice ("OrderFile" once accepted).
#include <memory>
#include <vector>

#include "common/ui/FormFundament.h"
#include "model/exchange/RecTorgT.h"

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace lmw::net {
class HttpClient;
}

namespace lmw::reps {

class TLMMini;

class TFormLMMini : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(QString OrderFile READ orderFile)
 public:
  explicit TFormLMMini(QWidget* parent = nullptr);
  ~TFormLMMini() override;

  QPushButton *BSave = nullptr, *BNotSave = nullptr;
  QTableWidget* StGListZ = nullptr;
  QPlainTextEdit* MemoDoc = nullptr;
  std::vector<TRecMiniZ> Orders;

  void RefreshOrders();
  void ShowOrder(int index);
  void BSaveClick();
  void BNotSaveClick();
  QString orderFile() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void fillGrid();
  bool refreshed_ = false;
  std::unique_ptr<net::HttpClient> http_;
  std::unique_ptr<TLMMini> core_;
};

}  // namespace lmw::reps
