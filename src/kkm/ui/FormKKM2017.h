#pragma once
// The Shtrih-M register window: the receipt of an invoice or of a list of
// lines, its payment and printing, and the shift, report and cash
// operations. The work is TKkm2017's; the window holds its fields.
#include <QDialog>

#include "kkm/Kkm2017.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace lmw::kkm {

class TFormKKM2017 : public QDialog {
  Q_OBJECT
 public:
  explicit TFormKKM2017(QWidget* parent = nullptr);
  ~TFormKKM2017() override;

  void LoadDoc2022(int32_t DocNom, TDateTime DocDat, int32_t CodeKl, const TStGCollect* LDoc);
  void LoadDocFromList(int32_t DocNom, const LineList* LDoc);
  TKkm2017& work() { return w_; }

  QLineEdit *EdNal, *EdCard, *EdCred, *EdAvans, *EdMoney;
  QToolButton *SBut1, *SBut2, *SBut3, *SBut4;
  QLabel *LabInfo, *LabINN, *LabName, *Lab12;
  QCheckBox *CBoxNotMark, *CBoxINN;
  QPushButton *ButCloseCheckSale, *ButCloseCheckReturn, *ButAvans, *ButAvansReturn;
  QPushButton *ButOpenDay, *ButRepZ, *ButRepX, *ButMoneyPlus, *ButMoneyMinus, *ButRepeatCheck, *ButCancelCheck;
  QTabWidget* PControl;
  QTableView* Grid;
  QPlainTextEdit* MemoInfo;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void DisableControls();
  void EnableControls();
  void pull();
  void push();
  void operation(void (TKkm2017::*op)());
  void operation(void (TKkm2017::*op)(bool), bool arg);
  void updateCaption();
  TKkm2017 w_;
  bool emulatorNoted_ = false;
};

}  // namespace lmw::kkm
