#pragma once
// The window of the sales and stock analysis by goods groups or masks.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace lmw::reports {

class TRepGrupSale;

class TFormRepGrupSale : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepGrupSale(QWidget* parent = nullptr);
  ~TFormRepGrupSale() override;
  void Work() override;

  QComboBox *ComBoxVid = nullptr, *ComBoxSort = nullptr;
  QLineEdit* EdMask = nullptr;
  QCheckBox* CBoxCalcB = nullptr;
  QListWidget* CLBoxGr = nullptr;
  std::unique_ptr<TRepGrupSale> Rep;
};

}  // namespace lmw::reports
