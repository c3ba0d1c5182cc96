#pragma once
// "Панель управления продажами (3)" and "Рекомендации по изменению цен": the
// day, the grid, the recipients and the send button; made unattended by the
// start keys "DASHBOARD3" and "DASHBOARD4", which calculate, mail the pages
// and read JobExitCode afterwards.
#include <memory>

#include "common/ui/FormFundament.h"
#include "reports/dashboards/DashBoard3.h"

class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace lmw::reports {

class TFormDashPanel : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(int JobExitCode READ jobExitCode)
 public:
  int jobExitCode() const { return exitCode_; }

  void ButRefClick();
  void SButSendClick();
  void SendReport();
  void MenuExpotExcelClick();
  void MenuExpotCalcClick();
  void FormClose();

  bool FlagAuto = false;
  TDashPanel& Rep;
  QDateEdit* DTPSel = nullptr;
  QPushButton* ButRef = nullptr;
  QLineEdit* EdMail = nullptr;
  QToolButton* SButSend = nullptr;
  QTableWidget* SGRep = nullptr;
  QMenu* PMenuG = nullptr;
  QString LastExport;  // the last export's file (tests read it)

 protected:
  TFormDashPanel(QWidget* owner, bool NewFlagAuto, TDashPanel& rep, const char* name, const QString& caption,
                 const QString& key);
  void FormCreate();
  void closeEvent(QCloseEvent* e) override;

 private:
  bool calc();  // false when it failed (shown or logged)
  void showGrid(const RepGrid& g);
  void runAuto();
  QString key_;
  int exitCode_ = 0;
  bool closed_ = false;
};

class TFormDashBoard3 : public TFormDashPanel {
  Q_OBJECT
 public:
  TFormDashBoard3(QWidget* owner, bool NewFlagAuto);
  TDashBoard3 Rep3;
};

class TFormDashBoard4 : public TFormDashPanel {
  Q_OBJECT
 public:
  TFormDashBoard4(QWidget* owner, bool NewFlagAuto);
  TDashBoard4 Rep4;
};

}  // namespace lmw::reports
