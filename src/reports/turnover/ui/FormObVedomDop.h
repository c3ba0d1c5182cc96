#pragma once
// The window of the turnover statement with extra selection. The regular
// reports drive it unattended by its control names: they uncheck every box,
// fill the fields and the group list, call Work and export StGrid.
#include <functional>

#include "reports/stock/ui/moves/FormRepObVedom.h"
#include "reports/turnover/ObVedomDop.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lmw::reports {

class TFormRepObVedomDop : public TFormRepObVedom {
  Q_OBJECT
 public:
  explicit TFormRepObVedomDop(QWidget* parent = nullptr);

  QCheckBox *CBoxDopM = nullptr, *CBoxReplaceCount = nullptr, *CBoxGrup = nullptr, *CBoxMera = nullptr,
            *CBoxDopCode = nullptr, *CBoxUseDopCode = nullptr, *CBoxCodePr = nullptr, *CBoxCodePr2 = nullptr,
            *CBoxNDS = nullptr, *CBoxVD = nullptr, *CBoxDopGr = nullptr, *CBoxNet = nullptr, *CBoxDifInfo = nullptr,
            *CBoxZakaz = nullptr, *CBoxDopInfo = nullptr;
  QLineEdit *EdDay = nullptr, *EdName = nullptr, *EdCodeF = nullptr, *EdCodePost = nullptr;
  QListWidget* CLBoxSelGr = nullptr;
  QPushButton* ButSelKl = nullptr;
  QLabel* LabKlNot = nullptr;

  TObVedomDop& Dop() { return static_cast<TObVedomDop&>(*Ved); }
  void Work() override;
  void SetFlagL3() override;
  void ButSelKlClick();
  void CBoxDopKolClick();
  void CBoxDopMClick();

  // The client directory in its exclusion mode (clients view, no group
  // filter); the code chosen there, negative for none. Installed by the
  // application.
  static std::function<int32_t(QWidget* owner)>& ChooseExcludedClient();

 protected:
  void take() override;
  void showEvent(QShowEvent* e) override;
};

}  // namespace lmw::reports
