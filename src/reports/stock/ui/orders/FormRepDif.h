#pragma once
// The unfulfilled-order windows (1) to (4) over the shortage protocols: the
// period; (1) and (3) the additional codes; (3) the client and the accounts
// (all but the chosen with "кроме выбранного").
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/orders/RepDif.h"

class QCheckBox;
class QListWidget;

namespace lmw::reports {

class TFormRepDif : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormRepDif(QWidget* parent = nullptr, int kind = 1);
  void Work() override;
  // (3): the account choice of the window, kept apart from the shared one.
  void ChooseAccounts(int32_t sh, const Set100& set);
  // (3), (5): the accounts view of the directory; its marked accounts
  // become the window's set.
  void BShClick();

  QCheckBox *CBoxDopCode = nullptr, *CBoxNotSh = nullptr;
  // (5) only.
  QListWidget* CLBoxGr = nullptr;
  QCheckBox *CBoxItogT = nullptr, *CBoxNotCode = nullptr;
  std::unique_ptr<TRepDif> Rep;

 protected:
  void showEvent(QShowEvent* e) override;
};

// Report (5) for one client and the calendar day of a moment, shown
// modally over the owner (the chain-order journal opens it so); the
// operator runs it from there. Returns the dialog result.
int ShowRepDif5ForDay(QWidget* owner, int32_t klCode, TDateTime dt, TFormRepDif** shown = nullptr);

}  // namespace lmw::reports
