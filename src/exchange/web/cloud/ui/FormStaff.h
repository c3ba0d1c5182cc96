#pragma once
// The staff's windows: the list of employees and one employee's card, the
// kiosk at the entrance, and the working-time journal with its period
// report. They work on the database; in the data folder mode they say the
// operation is not supported.
#include <vector>

#include "common/ui/FormFundament.h"
#include "exchange/web/cloud/StaffTime.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace lmw::web {

class TFormListWorker : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormListWorker(QWidget* owner = nullptr);
  ~TFormListWorker() override;
  void LoadList();
  void ButEditClick();
  void ButAddClick();
  // The card window of the last edit (the tests drive it); ShowModal runs it
  // unless the hook is set.
  static std::function<int(QDialog*)>& RunCard();

  QTableWidget* StGList = nullptr;
  QPushButton *ButEdit = nullptr, *ButAdd = nullptr;
  std::vector<TRecWorker> List;

 private:
  void edit(int32_t id);
};

class TFormWorker : public TFormFundament {
  Q_OBJECT
 public:
  TFormWorker(QWidget* owner, int32_t id);
  ~TFormWorker() override;
  void ButSaveClick();

  QLineEdit *EdFirstName = nullptr, *EdLastName = nullptr, *EdMiddleName = nullptr, *EdPost = nullptr,
            *EdCode = nullptr;
  QCheckBox* CBoxFlagDel = nullptr;
  QPushButton* ButSave = nullptr;
  TRecWorker Rec;
};

class TFormHello : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormHello(QWidget* owner = nullptr);
  ~TFormHello() override;
  void EdCodeEnter();
  void SBClearClick();

  QLabel *LabName = nullptr, *LabTime = nullptr;
  QLineEdit* EdCode = nullptr;
  QToolButton* SBClear = nullptr;
};

class TFormWorkerLog : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormWorkerLog(QWidget* owner = nullptr);
  ~TFormWorkerLog() override;
  void LoadDay();
  void SetStatus(int status);  // the menu's status items
  void ButRefReportClick();

  QTabWidget* Pages = nullptr;
  QDateEdit *DTPSel = nullptr, *DTPBegin = nullptr, *DTPEnd = nullptr;
  QLabel* LabDay = nullptr;
  QTableWidget *StGList = nullptr, *StGRep = nullptr;
  QPushButton* ButRefReport = nullptr;
  std::vector<TRecWorker> Day;
  TWorkerReport Report;
};

}  // namespace lmw::web
