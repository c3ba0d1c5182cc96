#pragma once
// "Маркировка табака": tobacco marking codes scanned into the lines of a
// written sales invoice (stored at once) or ticked off against the codes
// stored for a receipt; the invoice sent with its codes to the exchange
// folder of the document operator.
#include "base/DateTime.h"
#include "common/ui/FormFundament.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lmw {

class TNkElem;
class TStGGrid;
namespace shell {
class WindowRegistry;
}

class TFormTobacco : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormTobacco(QWidget* parent = nullptr);

  int32_t DocNom = 0;
  TDateTime DocDat = 0;
  int32_t DocType = 0;  // 0 sales invoice, 1 receipt

  QLineEdit* EdNom = nullptr;
  QComboBox* ComBoxType = nullptr;
  QPushButton* ButFind = nullptr;
  QLabel* LabInfo = nullptr;
  QLineEdit* EdMark = nullptr;
  QLabel* LabInfoFocus = nullptr;
  QPushButton* ButDel = nullptr;
  QCheckBox* CBoxUseSelRow = nullptr;
  QComboBox* ComBoxMarkType = nullptr;
  QPushButton *ButEDI = nullptr, *ButEDIBox = nullptr, *ButEDIMix = nullptr;
  TStGGrid* StGDoc = nullptr;

  void DocLoad();
  void ButFindClick();
  void ScanSaleCode();
  void CheckReceiptCode();
  void DeleteCode();
  void StGDocDblClick();
  // Pack code 0 blocks, 1 boxes, 2 both.
  void SendEdi(int packCode);
  QString CellText(const TNkElem& e, int col, int row) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
};

// "Выбор": the marking type of one stored code.
class TFormSelectMark : public TFormFundament {
  Q_OBJECT
 public:
  TFormSelectMark(QWidget* owner, TNkElem& selRec, int typeCode);
  class QButtonGroup* RGroup = nullptr;
  QPushButton* ButSave = nullptr;
  int LocalTypeCode = 0;
  TNkElem& LocalSelRec;
  void ButSaveClick();
};

// The marking windows in the registry and the invoice's "М" button.
void registerMarkingWindows(shell::WindowRegistry& r);

}  // namespace lmw
