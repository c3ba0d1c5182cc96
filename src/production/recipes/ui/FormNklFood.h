#pragma once
// "Расходные накладные по калькуляции": the invoice by recipe over its core,
// the finished products picker created on first use.
#include <QPointer>
#include <memory>

#include "docs/ui/FormDocStandart.h"
#include "production/recipes/NklFood.h"

class QAction;

namespace lmw {

class TFormListBz3;

class TFormNklFood : public TFormDocStandart {
  Q_OBJECT

 public:
  explicit TFormNklFood(QWidget* parent = nullptr);
  ~TFormNklFood() override;

  TNklFood& Food() const { return *core_; }
  // Loads a stored invoice: 3 and its number.
  Q_INVOKABLE void Find(int kod, int num);
  // Fills a new invoice from a buyer's order (the order window's call).
  void SetZakaz(int32_t CodePl, const std::vector<TFoodOrderLine>& ZL);
  // The picker, created on first use and owned by the window.
  TFormListBz3& FormLFood();

  QCheckBox* CBoxVid = nullptr;
  QMenu* PMenuBody = nullptr;
  QAction *MenuIns = nullptr, *MenuDel = nullptr;

  void ApplyButtonStatus(int status) override;
  void ShowHeader() override;
  QString DocSumText() const override;

 protected:
  void PageLeaving(int page) override;
  void PageEntered(int page) override;
  QString PrintJobName() const override;
  int BlankViewKind() const override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void bindGrid();
  std::unique_ptr<TNklFood> core_;
  QPointer<TFormListBz3> picker_;
};

}  // namespace lmw
