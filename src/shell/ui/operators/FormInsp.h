#pragma once
// The action inspector's window, which asks the reason of a sensitive
// change, and the journal of user actions.
#include "base/dates/DateTime.h"
#include "common/ui/FormFundament.h"
#include "store/records/RecordsLogs.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace lmw {
class TStGGrid;
}

namespace lmw::shell {

class TFormInspUser : public TFormFundament {
 public:
  explicit TFormInspUser(QWidget* parent = nullptr);
  void SetReason(int DocType, int WorkType, int DocNom, int SdKod, int PlKod, double Sum, TDateTime DocDate);
  // Records the reason; the window hides either way, and Recorded() tells
  // whether the journal holds it.
  void BBSaveClick();
  bool Recorded() const { return recorded_; }
  const TReason& Rec() const { return rec_; }

  QLabel* LabDoc = nullptr;
  QLabel* LabWork = nullptr;
  QLineEdit* EditReason = nullptr;
  QPushButton* BBSave = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TReason rec_;
  bool recorded_ = false;
};

// The one inspector window of the run.
TFormInspUser& FormInspUser();
// Fills the inspector, shows it modally and tells whether the reason was
// recorded: false when it could not be stored or the window was closed
// without "Сохранить", so the caller refuses the change.
bool AskReason(int DocType, int WorkType, int DocNom, int SdKod, int PlKod, double Sum, TDateTime DocDate);

class TFormInspMag : public TFormFundament {
 public:
  explicit TFormInspMag(QWidget* parent = nullptr);
  void StGInfoSetData();
  void StGInfoSelectCell();
  void StGInfoDblClick();
  void ButRefClick() { StGInfoSetData(); }
  void MEDatBExit();
  void MEDatEExit();
  void CBoxUserExit();
  void CBoxDocChange();
  void CBoxSpClick();
  void MenuExpotExcelClick();
  void MenuExpotCalcClick();
  QString CellText(int col, int row);

  TDateTime SelDatB = 0, SelDatE = 0;
  int SelOperCode = 0, SelDocType = 0;
  int VRCount = 0, ItRCount = 0;

  TStGGrid* StGInfo = nullptr;
  QTabWidget* PageControl = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;
  QLineEdit* MEDatB = nullptr;
  QLineEdit* MEDatE = nullptr;
  QComboBox* CBoxUser = nullptr;
  QComboBox* CBoxDoc = nullptr;
  QPushButton* ButRef = nullptr;
  QCheckBox* CBoxSp = nullptr;
  QLabel* LabStatus = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QMenu* PMenu = nullptr;
  QAction* MenuExpotExcel = nullptr;
  QAction* MenuExpotCalc = nullptr;

 private:
  void dateExit(QLineEdit* edit, TDateTime& value);
};

}  // namespace lmw::shell
