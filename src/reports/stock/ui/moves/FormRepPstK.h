#pragma once
// The window of sales and stock by supplier: the period and the supplier
// (the client button "Поставщик"), the two zero-row switches; the text only
// (the grid page stays hidden).
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/RepPstK.h"

class QCheckBox;

namespace lmw::reports {

class TFormRepPstK : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormRepPstK(QWidget* parent = nullptr);
  void Work() override;

  QCheckBox *CBoxNil = nullptr, *CBoxNil2 = nullptr;
  std::unique_ptr<TRepPstK> Rep;

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace lmw::reports
