#pragma once
// The unfulfilled-order windows (1) to (4) over the shortage protocols: the
// period; (1) and (3) the additional codes; (3) the client and the accounts
// (all but the chosen with "кроме выбранного").
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/RepDif.h"

class QCheckBox;

namespace lmw::reports {

class TFormRepDif : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormRepDif(QWidget* parent = nullptr, int kind = 1);
  void Work() override;
  // (3): the account choice of the window, kept apart from the shared one.
  void ChooseAccounts(int32_t sh, const Set100& set);

  QCheckBox *CBoxDopCode = nullptr, *CBoxNotSh = nullptr;
  std::unique_ptr<TRepDif> Rep;

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace lmw::reports
