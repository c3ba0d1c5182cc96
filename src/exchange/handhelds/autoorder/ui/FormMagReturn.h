#pragma once
// "Журнал заявок на возврат товаров" over the return-request journal, and
// "История продаж" of one item to one buyer, which the journal opens.
#include <memory>

#include "common/ui/FormFundament.h"

class QAction;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reps {

class TMagReturn;
struct ItemSale;

class TFormHystorySale : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormHystorySale(QWidget* parent = nullptr);
  ~TFormHystorySale() override;
  QTableWidget* StGRep = nullptr;
  QAction *MenuMP = nullptr, *MenuVideo = nullptr;
  void Work(int32_t nn, int32_t codeKl);
  void Fill();
  void MenuVideoClick();

 private:
  std::unique_ptr<std::vector<ItemSale>> rows_;
};

class TFormMagReturn : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormMagReturn(QWidget* parent = nullptr);
  ~TFormMagReturn() override;
  TMagReturn& core() { return *core_; }

  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  QComboBox* ComBoxTP = nullptr;
  QPushButton* ButRef = nullptr;
  QTableWidget* StGMag = nullptr;
  QMenu* PMenu = nullptr;
  QAction *MenuHistSale = nullptr, *MenuYes = nullptr, *MenuYesAll = nullptr, *MenuNo = nullptr,
          *MenuNoAll = nullptr, *MenuSave = nullptr, *MenuSaveAll = nullptr, *MenuOk = nullptr, *MenuOkAll = nullptr,
          *MenuNewDoc = nullptr, *MenuExpExcel = nullptr, *MenuExpCalc = nullptr;

  void LoadRequests();
  void Fill();
  void SetStatus(int status, bool all);
  // The invoice window it opened (kept open for the operator), or null.
  QWidget* MakeReturnInvoice();
  void MenuHistSaleClick();

 private:
  std::unique_ptr<TMagReturn> core_;
};

void registerReturnWindows(shell::WindowRegistry& r);

}  // namespace lmw::reps
