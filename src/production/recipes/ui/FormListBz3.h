#pragma once
// "Выбор готовой продукции": the finished products list as a goods picker
// for the invoices by recipe and the orders, with each product's price.
#include <vector>

#include "goods/ui/lists/FormListBz.h"
#include "store/records/RecordsPrices.h"

namespace lmw {

class TFormListBz3 : public goods::TFormListBz {
 public:
  explicit TFormListBz3(QWidget* parent = nullptr);
  // Under the read lock every record of the list becomes a goods item.
  void StGColBazaSetData() override;
  // The list is complete as it stands.
  void LoadFull() override {}
  // The price of the first product of that code in the file; 0 for none.
  double GetCen(double code) const;

 private:
  std::vector<TFoodList> recs_;  // in file order, for the prices
};

}  // namespace lmw
