#pragma once
// "Журнал обработки расходных накладных" and the base of the simplified
// journal: the period, the refresh, the grid of invoices, the popup of step
// commands (group 2, the step code as the action's data) and the opening
// of an invoice. The full journal adds its conditions, twenty columns,
// colours, double clicks, search and the route commands.
#include "common/ui/grids/FormEditStandart.h"
#include "logistics/NStep.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lmw {

class TFormNStep : public TFormEditStandart {
 public:
  // The full journal on its own rows.
  explicit TFormNStep(QWidget* parent = nullptr);
  // A journal on a descendant's rows; noneCaption names the step item of
  // code 0.
  TFormNStep(QWidget* parent, TNStep& core, const QString& noneCaption = QStringLiteral("Очистить"));

 private:
  TNStep Own;  // the full journal's rows (unused by a descendant)

 public:
  TNStep& Core;
  QDateEdit *DTPBegin, *DTPEnd;
  QPushButton* ButRef;
  TStGGrid* StGNCar;
  QMenu* PMenuNCar;
  std::vector<QAction*> StepItems;  // group 2: the step codes 0..200
  // The full journal's conditions (null in a descendant).
  QComboBox* ComBoxCar = nullptr;
  QComboBox* ComBoxGr = nullptr;
  QPushButton* ButSh = nullptr;
  QLabel* LabSh = nullptr;
  QLineEdit* EdSelSek = nullptr;
  QCheckBox *CBoxDatR = nullptr, *CBoxAuto = nullptr, *CBoxAlarm = nullptr, *CBoxDelay = nullptr;
  QLabel* SBar = nullptr;
  QAction *MenuVideoDoc = nullptr, *MenuFind = nullptr, *MenuPlusAll = nullptr, *MenuMinusAll = nullptr,
          *MenuDelStatusD = nullptr, *MenuDolg = nullptr, *MenuPrintTrust = nullptr, *MenuPPC = nullptr,
          *MenuReport = nullptr, *MenuSetNab12 = nullptr;

  // The step fields are stored as they are set: nothing waits for saving.
  void SetData() override { ButRefClick(); }
  void SaveData() override {}
  bool IsEdit() override { return false; }
  QString StrFind(int ind) override;
  void InGrid(int acol, int arow) override;

  void ButRefClick();
  void RefreshMag() { ButRefClick(); }
  void MenuVideoDocClick();
  int CurrentRow() const;
  // A step item chosen on the current row and column.
  virtual void StepClick(int code);
  // The full journal's commands.
  void PMenuNCarPopup();
  void StGNCarDblClick();
  void MenuFindText(const QString& text);
  void MenuPlusAllClick();
  void MenuMinusAllClick();
  void MenuDelStatusDClick();
  // "Долги клиента": the cheque list of the row from its client's debts.
  void MenuDolgClick();
  // "Печать доверенности": the power of attorney of each cheque entry.
  void MenuPrintTrustClick();
  // "Ввод времени доставки с КПК".
  void InsertPPCFromFile();
  // "Итоговый отчет".
  void MenuReportClick();
  // The pickers dialog of the database on a row.
  void MenuSelNabClick(int row);
  // "Проставить наборщиков для {1} и {2}" ([MagStep] NabCode1, NabCode2).
  void MenuSetNab12Click();

 private:
  bool full_ = false;
  void buildPopup(const QString& noneCaption);
  void buildJournal();
  void readConditions();
  void afterStore(int row);
};

}  // namespace lmw
