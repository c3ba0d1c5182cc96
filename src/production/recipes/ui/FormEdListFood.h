#pragma once
// "Список готовой продукции": the finished products and their selling
// prices, added from the goods picker, marked for removal and saved whole.
#include "docs/retail/ui/SaleEditors.h"
#include "model/journals/ListElems.h"

namespace lmw {

// The editor's row: the record and its removal mark.
class TFoodRowElem : public TFoodListElem {
 public:
  static TFoodRowElem CreateNew(const TFoodList& r) { return TFoodRowElem{TFoodListElem::Create01(r)}; }
};

class TFormEdListFood : public TFormSaleRows<TFoodRowElem> {
 public:
  explicit TFormEdListFood(QWidget* parent = nullptr);
  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int) override { return {}; }
  // "Добавить строку": the goods picker, then the chosen item appended.
  void MenuInsClick() override;
  void AddChosenGoods();
};

}  // namespace lmw
