#pragma once
// The window of the stock structure by goods groups: the base's conditions
// (only the account counts), the text and the plain grid.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/OstGr.h"

namespace lmw::reports {

class TFormRepOstGr : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormRepOstGr(QWidget* parent = nullptr);
  void Work() override;
  TRepOstGr Rep;
};

}  // namespace lmw::reports
