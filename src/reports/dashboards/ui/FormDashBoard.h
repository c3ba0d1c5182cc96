#pragma once
// "Панель управления продажами (1)": the panel of the chosen day with its
// mail; made unattended by the start key "DASHBOARD", which builds, writes
// the report files, mails them and reads JobExitCode afterwards.
#include "common/ui/FormFundament.h"
#include "reports/dashboards/DashBoard1.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace lmw::reports {

class TFormDashBoard : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(int JobExitCode READ jobExitCode)
 public:
  TFormDashBoard(QWidget* owner, bool NewFlagAuto);
  int jobExitCode() const { return exitCode_; }

  void ButRefClick();
  void SButSendClick();
  void SendRep();
  void MenuExpotExcelClick();
  void MenuExpotCalcClick();
  void FormClose();

  // The controls into the panel's conditions and back.
  void ControlsToRep();

  bool FlagAuto = false;
  TDashBoard1 Rep;
  QDateEdit* DTPSel = nullptr;
  QPushButton* ButRef = nullptr;
  QLineEdit* EdMail = nullptr;
  QToolButton* SButSend = nullptr;
  QCheckBox* CBoxBonus = nullptr;
  QLineEdit* EdBonus = nullptr;
  QCheckBox* CBoxDB = nullptr;
  QTableWidget* SGRep = nullptr;
  QMenu* PMenuG = nullptr;
  // The last export's file (tests read it).
  QString LastExport;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void FormCreate();
  void runAuto();
  bool build();  // false when it failed (shown or logged)
  int exitCode_ = 0;
};

}  // namespace lmw::reports
