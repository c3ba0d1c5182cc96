#pragma once
// "Отчет по доставке": the extra profit delivery brought per buyer, for the
// invoices of one document type (2 or 3, from the menu row); and the
// inflation meter. Both read the data folder's files only.
#include "common/ui/FormFundament.h"
#include "reports/analytics/misc/MeraInflation.h"
#include "reports/analytics/misc/RepDelivery.h"

class QDateEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace lmw::reports {

class TFormRepDelivery : public TFormFundament {
  Q_OBJECT
 public:
  TFormRepDelivery(QWidget* owner, int CodeProv);
  void ButRefClick();
  void MenuExpotExcelClick();
  void MenuExpotCalcClick();

  TRepDelivery Rep;
  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  QPushButton* ButRef = nullptr;
  QTableWidget* SGRep = nullptr;
  QMenu* PMenuG = nullptr;
  QString LastExport;  // the last export's file (tests read it)

 private:
  void FormCreate();
  void showGrid(const RepGrid& g);
};

// "Измеритель инфляции": the change of unit costs between two months.
class TFormMeraInflation : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormMeraInflation(QWidget* owner);
  void BRefFaktClick();

  TMeraInflation Rep;
  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  QPushButton* BRefFakt = nullptr;
  QPlainTextEdit* MemoInf = nullptr;
};

}  // namespace lmw::reports
