#pragma once
// The stock analysis window: name filter, account names, thresholds and
// switches on one panel above the list; refresh, colours and the list's
// three exports.
#include "common/ui/FormFundament.h"
#include "reports/stock/ScanOst.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;

namespace lmw::reports {

class TFormScanOst : public TFormFundament {
  Q_OBJECT

 public:
  explicit TFormScanOst(QWidget* parent = nullptr);
  void ButRefClick();
  void CBoxColorClick();
  QString MenuExcelClick(const QString& file = QString());
  QString MenuOpenOfficeClick();
  // False when the operator cancels the file choice.
  bool MenuExportCSVClick();
  void FormClose();

  QLineEdit *EdName = nullptr, *EdDay1 = nullptr, *EdDay2 = nullptr, *EdDay3 = nullptr;
  QListWidget* CLBoxSh = nullptr;
  QCheckBox *CBoxColor = nullptr, *CBoxName = nullptr, *CBoxSumZ = nullptr, *CBoxSumR = nullptr, *CBoxDat = nullptr,
            *CBoxProc = nullptr;
  QPushButton* ButRef = nullptr;
  // The list asks the report for the cells it shows.
  QTableView* StGRep = nullptr;
  QMenu* PMenuRep = nullptr;
  TRepScanOst Rep;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void readDays();
  void paint();
  bool closed_ = false;
  class Model;
  Model* model_ = nullptr;
};

}  // namespace lmw::reports
