#pragma once
// The frame the two register windows of the ATOL registers of generation
// 10 share: the receipt page with payments, buyer and electronic receipt,
// the additional operations, the advance and credit page, the operation
// log; the buttons run the core's operations between disabling and enabling
// the controls. The web-server and driver 10 windows add their own controls.
#include <QDialog>
#include <functional>
#include <memory>

#include "kkm/KkmAtol10.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

namespace lmw::kkm {

class FormKkmAtol10 : public QDialog {
  Q_OBJECT
 public:
  // Owns the window's core, made by the subclass before this frame.
  FormKkmAtol10(std::unique_ptr<TKkmAtol10> core, QWidget* parent);
  ~FormKkmAtol10() override;

  void LoadDoc(int32_t DocNom, bool FlagAuto, bool FlagPP, const TStGCollect* LDoc, int32_t CodeKl,
               const Naklad_1& Zag);
  void LoadDocFromList(int32_t DocNom, TDateTime DocDat, bool FlagAuto, bool FlagPP, bool NewFlagVarnetLog,
                       const LineList* LDoc, int32_t CodeKl);

  QLineEdit *EdNal, *EdPayment1, *EdPayment2, *EdPayment3, *EdMoney, *EdFIO, *EdNum;
  QLineEdit *EdNalAvans, *EdNotNalAvans, *EdNalKredit, *EdNotNalKredit, *EdMail1, *EdTelNum;
  QComboBox *ComBoxMail, *ComBoxID;
  QToolButton *SBut0, *SBut1, *SBut2, *SBut3, *SButTel;
  QLabel *LabInfo, *LabINN, *LabName;
  QCheckBox *CBoxPrepayment, *CBoxINN, *CBoxPrintCopy, *CBoxElectron, *CBoxNotVat, *CBoxNotAutoTestKM;
  QTabWidget *PControl, *PCElectron;
  QPushButton *ButCloseCheckSale, *ButCloseCheckReturn, *ButAvans, *ButKredit;
  QPushButton *ButOpenDay, *ButRepZ, *ButRepX, *ButRepInfo, *ButLastCopy, *ButMoneyPlus, *ButMoneyMinus, *ButPrintDoc;
  QTableView* Grid;
  QPlainTextEdit* MemoInfo;
  QWidget* TSAvans;

  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // Runs an operation between disabling and enabling the controls; closes
  // the window when it answers true.
  void operation(const std::function<bool()>& op);
  void pull();
  void push();
  QVBoxLayout* checkPage;   // for the window's own boxes
  QHBoxLayout* idRow;       // the register choice
  QVBoxLayout* opsPage;

 private:
  QList<QWidget*> switched() const;
  std::unique_ptr<TKkmAtol10> core_;

 protected:
  TKkmAtol10& c_;
};

}  // namespace lmw::kkm
