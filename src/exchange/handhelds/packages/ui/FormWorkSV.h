#pragma once
// "Работа супервайзеров": a week of the active supervisors' plans and
// facts and the list of supervisors; "План работы супервайзера на день",
// one supervisor's four tasks of a day.
#include <functional>
#include <vector>

#include "common/ui/FormFundament.h"
#include "exchange/handhelds/routes/SupervisorWeek.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw::reps {

class TFormWorkSV : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormWorkSV(QWidget* parent = nullptr);
  TDateTime BeginDat = 0;
  std::vector<TRecListSV> WeekRows, ListRows;
  QTabWidget* Pages = nullptr;
  QDateEdit* DTPDatBegin = nullptr;
  QPushButton *ButRef = nullptr, *ButMapCom = nullptr, *ButAddF = nullptr, *ButDelF = nullptr;
  QTableWidget *SGWork = nullptr, *StGListSV = nullptr;
  void LoadWork();
  void LoadListSV();
  void AddSV();
  void DelSV();
  void SGWorkDblClick(int row, int col);
  // Opens the day window modally (tests replace it).
  static std::function<int(QWidget*)>& DayRunner();

 private:
  bool busy_ = false;
};

class TFormDayWorkSV : public TFormFundament {
  Q_OBJECT
 public:
  TFormDayWorkSV(QWidget* owner, TDateTime day, const QString& name, const QString& dir, int32_t id);
  int32_t SelID = 0;
  QString SelDir, SelName;
  TDateTime SelDat = 0;
  QLabel *LabInfo1 = nullptr, *LabInfo2 = nullptr, *LabInfo3 = nullptr;
  QCheckBox* CBoxWork[4] = {};
  QPlainTextEdit *MPlanWork[4] = {}, *MResultWork[4] = {};
  QPushButton* ButSave = nullptr;
  void SaveDayWork();
};

}  // namespace lmw::reps
