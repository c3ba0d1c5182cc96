#pragma once
// "Маршрутный лист": the modal editor of one route sheet.
#include <QDialog>
#include <vector>

#include "model/exchange/ElemPath.h"
#include "model/journals/RecordsJournal.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lmw {

class TFormNewPath : public QDialog {
 public:
  explicit TFormNewPath(QWidget* parent = nullptr);
  TRecPath Rec;  // the work record: shown by SetParam, edited by Save
  QDateEdit* DTPDat;
  QLineEdit *EdSumZ, *EdSum, *EdPath, *EdCost, *EdCost2;
  QComboBox *CBoxTrend, *CBoxCarNum, *CBoxCar, *CBoxGZ, *CBoxCarT, *CBoxTeam;
  QCheckBox* CheckByPath;
  QPushButton *ButCalc, *ButIni, *ButSave, *ButCancel;
  QMenu* CalcMenu;
  std::vector<TRecTrend> Trends;  // "(нет)" first
  void SetParam(const TRecPath& rec);
  // The direction's rate of the car type.
  void TrendChanged();
  void CalcEntry(int section);
  void OpenIni();
  // Into Rec and closes with OK; false (stays open) when a number does not
  // read.
  bool Save();
};

}  // namespace lmw
