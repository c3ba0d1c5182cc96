#pragma once
// The ATOL driver 8 register window: the receipt of an invoice or a list of
// lines with its payments, buyer and electronic-receipt address, the sale,
// return, advance and credit-payment receipts, and the shift, report, cash
// and copy operations. The work is TKkm2017Atol's; the window holds its
// fields and keeps the closing rule of an automatic load.
#include <QDialog>

#include "kkm/Kkm2017Atol.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace lmw::kkm {

class TFormKKM2017Atol : public QDialog {
  Q_OBJECT
 public:
  explicit TFormKKM2017Atol(QWidget* parent = nullptr);
  ~TFormKKM2017Atol() override;

  void LoadDoc(int32_t DocNom, bool FlagAuto, bool FlagPP, const TStGCollect* LDoc, int32_t CodeKl,
               const Naklad_1& Zag);
  void LoadDocFromList(int32_t DocNom, bool FlagAuto, bool FlagPP, bool NewFlagVarnetLog, const LineList* LDoc,
                       int32_t CodeKl);
  TKkm2017Atol& work() { return w_; }

  QLineEdit *EdNal, *EdPayment1, *EdPayment2, *EdPayment3, *EdMoney, *EdFIO;
  QLineEdit *EdNalAvans, *EdNotNalAvans, *EdNalKredit, *EdNotNalKredit, *EdMail1, *EdTelNum;
  QComboBox* ComBoxMail;
  QToolButton *SBut0, *SBut1, *SBut2, *SBut3, *SButTel;
  QLabel *LabInfo, *LabINN, *LabName;
  QCheckBox *CBoxPrepayment, *CBoxINN, *CBoxPrintCopy, *CBoxElectron;
  QTabWidget *PControl, *PCElectron;
  QPushButton *ButCloseCheckSale, *ButCloseCheckReturn, *ButCancelCheck;
  QPushButton *ButOpenDay, *ButRepZ, *ButRepX, *ButRepInfo, *ButOptions, *ButLastCopy, *ButMoneyPlus, *ButMoneyMinus;
  QPushButton *ButAvans, *ButKredit;
  QTableView* Grid;
  QPlainTextEdit* MemoInfo;
  QWidget* TSAvans;

  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QList<QWidget*> switched() const;
  void pull();
  void push();
  // Runs an operation between DisableControls and EnableControls; true
  // when it asks the window to close.
  void operation(const std::function<bool()>& op);
  TKkm2017Atol w_;
};

}  // namespace lmw::kkm
