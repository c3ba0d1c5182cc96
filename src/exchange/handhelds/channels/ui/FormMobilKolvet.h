#pragma once
// "Работа с КПК (набор расходных накладных)": the price list sent to the
// price server, the handhelds' orders fetched, listed, made into cash
// invoices and archived, and the shared price tags printed.
#include <functional>
#include <memory>
#include <vector>

#include "common/ui/FormFundament.h"
#include "model/exchange/RecTorgT.h"
#include "model/goods/BzListRec.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw::net {
class HttpClient;
}
namespace lmw::report {
class Report;
}

namespace lmw::reps {

class TMobilKolvet;

class TFormMobilKolvet : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormMobilKolvet(QWidget* parent = nullptr);
  ~TFormMobilKolvet() override;

  QTabWidget* PageControl1 = nullptr;
  QLineEdit* EdServer = nullptr;
  QPushButton *ButSend = nullptr, *ButLoad = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;
  QPushButton *ButRunNkl = nullptr, *ButMove = nullptr, *ButRef = nullptr;
  QTableWidget* StGList = nullptr;
  QTableWidget* StGListCen = nullptr;
  QPushButton *ButPrintAllMini = nullptr, *ButPrintMini = nullptr;
  QLineEdit* EdCountMini = nullptr;
  QComboBox* ComBoxType = nullptr;

  void ButSendClick();
  void ButLoadClick();
  void ButRefClick();
  void ButRunNklClick();
  void ButMoveClick();
  void ButPrintAllMiniClick();
  void ButPrintMiniClick();

  // The tags' report instead of the preview (tests print it to PDF).
  std::function<void(report::Report&)> OnPreview;
  // The invoice the last order was made into (left open for the operator).
  QWidget* LastInvoice = nullptr;
  std::vector<TRecZF> Orders;
  std::vector<TListCenElem> Tags;
  TMobilKolvet& Core() const { return *core_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void RefreshOrderList();
  void RefreshTags();
  void print(bool one);
  void exchange(QPushButton* b, const std::function<void()>& run);
  int selectedOrder() const;
  std::unique_ptr<net::HttpClient> http_;
  std::unique_ptr<TMobilKolvet> core_;
};

}  // namespace lmw::reps
