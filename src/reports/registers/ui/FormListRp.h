#pragma once
// "Список актов переоценки по поставщику": the register of supplier
// revaluation acts. The run is TListRp.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/registers/ListRp.h"

class QRadioButton;

namespace lmw::reports {

class TFormListRp : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormListRp(QWidget* parent = nullptr);
  void Work() override;
  void MenuVideoClick();

  TListRp Rp;
  QRadioButton *RBRub = nullptr, *RBVal = nullptr;
  QAction* MenuVideo;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool shown_ = false;
};

}  // namespace lmw::reports
