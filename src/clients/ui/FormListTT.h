/*
 * Declares six windows that share the base TFormFundament. Four are lists that keep their records
 * in a vector named Rows beside a grid widget. The other two are editors that hold a reference to
 * one record handed to their constructor.
 */
#pragma once
// "Список торговых точек" (a client's trade outlets), "История бонусов"
// (the bonus history of a buyer), "Взаиморасчеты по бонусам" with its
// editor "Бонусы", and "Журнал учета договоров" with its editor "Договор".
#include <vector>

#include "common/ui/FormFundament.h"
#include "model/clients/RecGrupDolg.h"

// The header holds the widgets by pointer, so forward declarations are enough; code that calls
// their methods must include the Qt headers itself.
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lmw {

class TFormListTT : public TFormFundament {
 public:
  TFormListTT(QWidget* owner, int32_t RecID, const QString& RecName);
  void ButInsClick();
  void ButDelClick();
  void ButtonSelectClick();
  void Load();
  int32_t RecID;
  QString RecName;
  QTableWidget* StGListTT;
  QPushButton *ButSelect, *ButExit, *ButIns, *ButDel;
  std::vector<TRecInfoTT> Rows;

 private:
  void cellChanged(int row, int col);
  bool filling_ = false;
};

class TFormHistBonus : public TFormFundament {
 public:
  explicit TFormHistBonus(QWidget* owner = nullptr);
  void Work(int32_t CodeKl);
  void MenuVideoClick();
  QTableWidget* StGRep;
  std::vector<TRecInfoBonus> Rows;
};

class TFormNewPostBonus : public TFormFundament {
 public:
  TFormNewPostBonus(QWidget* owner, TRecPostBonus& Rec);
  void ButSaveClick();
  // A reference, not a copy: the record must outlive the editor, and a change made through it is
  // seen by the record's owner.
  TRecPostBonus& Rec;
  QDateEdit* DTP;
  QLineEdit *EdInfo, *EdSum[4];
};

class TFormPostBonus : public TFormFundament {
 public:
  explicit TFormPostBonus(QWidget* owner = nullptr);
  void Load();
  void ButInsClick();
  void ButEditClick();
  void ButDelClick();
  void ButKlClick();
  int32_t CodeKl;
  TDateTime DatB = 0, DatE = 0;
  QLabel* LabKl;
  QTableWidget* StGMag;
  QPushButton *ButRef, *ButKl, *ButIns, *ButEdit, *ButDel;
  std::vector<TRecPostBonus> Rows;
};

class TFormNewPosPakt : public TFormFundament {
 public:
  TFormNewPosPakt(QWidget* owner, TRecPakt& Rec);
  void ButSaveClick();
  // Bound for the editor's whole life, so a contract taken from a vector must not be moved by that
  // vector growing while the editor is open.
  TRecPakt& Rec;
  QDateEdit* DTP;
  QLineEdit *EdNum, *EdClient;
  QComboBox *CBoxOrg, *CBoxAgent;
  QCheckBox* CBox[4];
};

class TFormMagPakt : public TFormFundament {
 public:
  explicit TFormMagPakt(QWidget* owner = nullptr);
  void StGListSetData();
  void ButInsClick();
  void ButEditClick();
  void ButDelClick();
  QDateEdit *DTPBegin, *DTPEnd;
  QComboBox *CBoxAgent, *CBoxOrg;
  QCheckBox* CBoxFlag[4];
  QLineEdit* EdBuyer;
  QTableWidget* StGList;
  QPushButton *ButIns, *ButEdit, *ButDel, *ButRef, *ButExit;
  std::vector<TRecPakt> Rows;
  // Width, height and column widths per form and operator.
  void SaveSize();
  void LoadSize();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // Takes the contract by non-const reference, so a change to r lands in the record passed in.
  void edit(TRecPakt& r);
};

}  // namespace lmw
