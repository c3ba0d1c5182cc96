#pragma once
// "Контроль нулевых позиций в прайс-листах".
#include "reports/analytics/misc/ControlPrice.h"
#include "reports/framework/ui/FormRepStandart.h"

class QListWidget;
class QMenu;

namespace lmw::reports {

class TFormRepControlPrice : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepControlPrice(QWidget* parent = nullptr);
  void Work() override;
  void BShClickPrice();
  // The account chosen (what the directory gives): -1 all; a code outside
  // the accounts changes nothing.
  void SetAccount(int32_t code, const std::array<uint8_t, 13>& marked);

  QListWidget *CLBoxGr = nullptr, *CLBoxPrice = nullptr;
  QMenu* PMenuPrice = nullptr;
  int32_t sh = -1;
  std::array<uint8_t, 13> h_set{};
  TRepControlPrice Core;
};

}  // namespace lmw::reports
