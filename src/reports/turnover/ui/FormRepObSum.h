#pragma once
// The window of the turnover sheet in sums by accounts and clients.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/turnover/ObSum.h"

class QComboBox;
class QListWidget;

namespace lmw::reports {

class TFormRepObSum : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepObSum(QWidget* parent = nullptr);
  void Work() override;
  int GetHelpIndex() override { return Core.GetHelpIndex(); }

  QComboBox *ComBoxVid = nullptr, *ComBoxOrg = nullptr;
  QListWidget* CLBoxKl = nullptr;
  QAction* MenuMoveKl = nullptr;
  TObSum Core;

  void ComBoxVidChange();
  void BKlClickGroup();
  // "Карточка клиента": the settlement card of the code in the second column
  // of the grid's current row, for a whole number above 100.
  void MenuMoveKlClick();

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace lmw::reports
