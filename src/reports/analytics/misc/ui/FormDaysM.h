#pragma once
// "Мониторинг сроков реализации" and its editor "Редактирование".
#include "common/ui/FormFundament.h"
#include "reports/analytics/misc/DaysM.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lmw::reports {

class TFormEdDaysM : public TFormFundament {
  Q_OBJECT
 public:
  // The entry is kept before the window is built.
  TFormEdDaysM(QWidget* owner, TRecDaysM* entry);
  void ButSelTClick();
  void ButSaveClick();

  TRecDaysM* SelRec;
  int32_t LocalCodeT = 0;
  QPushButton *ButSelT = nullptr, *ButSave = nullptr, *ButNotSave = nullptr;
  QLabel* LabNameT = nullptr;
  QDateEdit *DTPDatReal = nullptr, *DTPDatIns = nullptr;
  QLineEdit* EdKol = nullptr;
  QComboBox* ComBoxPrim = nullptr;
};

class TFormDaysM : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormDaysM(QWidget* parent = nullptr);
  void LoadEntries();
  void AddEntry();
  void EditEntry();
  void DeleteEntry();
  void Refresh();

  QTableWidget* StGMag = nullptr;
  QPushButton *ButRef = nullptr, *ButIns = nullptr, *ButEdit = nullptr, *ButDel = nullptr;
  TDaysMJournal Journal;

 private:
  int current() const;
  bool runEditor(TRecDaysM& r);
  void select(int32_t id);
};

}  // namespace lmw::reports
