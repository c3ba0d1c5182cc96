#pragma once
// "Отчет по исправлениям количества": the report window of the quantity
// corrections made during picking.
#include <vector>

#include "logistics/RepEditCount.h"
#include "reports/framework/ui/FormRepStandart.h"

class QComboBox;
class QCheckBox;
class QLineEdit;
class QListWidget;

namespace lmw {

class TFormRepEditCount : public reports::TFormRepStandart {
 public:
  explicit TFormRepEditCount(QWidget* parent = nullptr);
  void Work() override;
  QComboBox *ComBoxStep1, *ComBoxCar, *ComBoxSort;
  QListWidget* CLBoxReason;  // "Причины"
  QCheckBox *CBoxNab, *CBoxCar, *CBoxEditDT, *CBoxSek;
  QLineEdit *EdSelSek, *EdGr;
  std::vector<TRREditCount> Rows;

 private:
  void ComBoxStep1Change();
  void VideoGrid(const EditCountColumns& c);
  int32_t picker() const;
  bool loading_ = false;
};

}  // namespace lmw
