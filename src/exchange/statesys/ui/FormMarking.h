#pragma once
// "Маркировка табака" and "Маркировка молока и воды": marking codes scanned
// into the lines of a written sales invoice (stored at once) or ticked off
// against the codes stored for a receipt; the invoice sent with its codes
// to the exchange folder of the document operator.
#include "base/dates/DateTime.h"
#include "common/ui/FormFundament.h"

class QButtonGroup;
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

namespace marking {
enum class MarkKind;
}

// What the two windows share; the kind decides the texts and the rules.
class TFormMarking : public TFormFundament {
  Q_OBJECT
 public:
  const marking::MarkKind Kind;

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
  QPushButton *ButEDI = nullptr, *ButEDIBox = nullptr, *ButEDIMix = nullptr;  // the first two for tobacco
  QCheckBox* CBoxMarkOnly = nullptr;  // milk and water
  QLabel* LabError = nullptr;         // milk and water: "Ошибка языка ввода"
  TStGGrid* StGDoc = nullptr;

  void DocLoad();
  void ButFindClick();
  void ScanSaleCode();
  void CheckReceiptCode();
  void DeleteCode();
  void StGDocDblClick();
  // Tobacco: pack code 0 blocks, 1 boxes, 2 both; milk and water: codes.
  void SendEdi(int packCode);
  QString CellText(const TNkElem& e, int col, int row) const;
  // Shown while the desktop types in another layout than US English, or
  // the code field holds Cyrillic.
  void UpdateLabError();

 protected:
  TFormMarking(QWidget* parent, marking::MarkKind kind);
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool milk() const;
  QString missingGoods() const;
};

class TFormTobacco : public TFormMarking {
  Q_OBJECT
 public:
  explicit TFormTobacco(QWidget* parent = nullptr);
};

class TFormMilk : public TFormMarking {
  Q_OBJECT
 public:
  explicit TFormMilk(QWidget* parent = nullptr);
};

// "Выбор": the marking type of one stored code.
class TFormSelectMark : public TFormFundament {
  Q_OBJECT
 public:
  TFormSelectMark(QWidget* owner, TNkElem& selRec, int typeCode);
  QButtonGroup* RGroup = nullptr;
  QPushButton* ButSave = nullptr;
  int LocalTypeCode = 0;
  TNkElem& LocalSelRec;
  void ButSaveClick();
};

// The marking windows in the registry and the invoice's "М" button.
void registerMarkingWindows(shell::WindowRegistry& r);

}  // namespace lmw
