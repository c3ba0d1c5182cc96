#pragma once
// The cash-mode sales invoice's windows: the payment dialogs, the invoice
// window, the card entry dialog, the card owner window, the administrator
// discount window, the invoice-factura counters and the designer discount.
#include <QString>

#include "common/ui/FormFundament.h"
#include "docs/cash/DisCard.h"
#include "docs/cash/PlatDial.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QFormLayout;

namespace lmw {
namespace shell {
class WindowRegistry;
}

class TFormPlatDial : public TFormFundament {
 public:
  explicit TFormPlatDial(QWidget* parent = nullptr);
  QLineEdit *EdSumDoc = nullptr, *EdSumFind = nullptr, *EdPlata = nullptr, *EdFine = nullptr, *MEDat = nullptr,
            *EdPrim = nullptr, *EdDopPlata = nullptr;
  QLabel *LabPlata = nullptr, *LabFine = nullptr, *LabDopPlata = nullptr;
  QComboBox* ComBoxMoney = nullptr;
  QPushButton* BSave = nullptr;
  int32_t CodeTerm = -1;
  TPlatDialValues Values;  // what the closing read
  bool Readable = false;

 protected:
  QFormLayout* Form = nullptr;
  virtual TPlatDialFields fields() const;
  void done(int r) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void decimalKeys(QLineEdit* e);
};

class TFormPlatDialVal : public TFormPlatDial {
 public:
  explicit TFormPlatDialVal(QWidget* parent = nullptr);
  QLineEdit* EdKurs = nullptr;
  QToolButton *But01 = nullptr, *But02 = nullptr, *But03 = nullptr;
  void Open(const TPlatDialValArgs& a);
  // The out values after OK (the result is the paid sum).
  double Result(TPlatDialValArgs& a) const;
};

class TFormPlatDialPlus : public TFormPlatDial {
 public:
  explicit TFormPlatDialPlus(QWidget* parent = nullptr);
  QLineEdit* EdFee = nullptr;
  QPushButton* SBProc = nullptr;
  QComboBox *ComBoxT1 = nullptr, *ComBoxT2 = nullptr;
  void Open(const TPlatDialPlusArgs& a);
  double Result(TPlatDialPlusArgs& a) const;

 protected:
  TPlatDialFields fields() const override;
};

// The card entry dialog ("Ввод номера дисконтной карты").
class TFormDisDlg : public QDialog {
 public:
  TFormDisDlg(QWidget* parent, bool showFio, net::HttpClient& http);
  QTabWidget* PageC = nullptr;
  QLineEdit *Password = nullptr, *EdTel = nullptr, *EdSMS = nullptr, *EdName1 = nullptr, *EdName2 = nullptr,
            *EdName3 = nullptr, *EdNum = nullptr, *EdTelNum = nullptr, *EdSMSNum = nullptr;
  QDateEdit* DTPBirth = nullptr;
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *ButNewCard = nullptr, *ButUseAdmin = nullptr,
              *ButSendSMS = nullptr, *ButStop = nullptr, *ButOkTel = nullptr, *ButOkFio = nullptr,
              *ButFindCard = nullptr, *ButSendSMSNum = nullptr, *ButStopNum = nullptr, *ButOkNum = nullptr;
  QCheckBox *CBoxAdmin1 = nullptr, *CBoxAdmin2 = nullptr, *CBoxAdmin3 = nullptr;
  QString ResultText;
  QString CodeSMS, CodeSMSNum;
  bool Admin() const;

 private:
  void finish(const QString& text);
  TCardServer server_;
};

// The card owner window ("Дисконтная карта").
struct DisCardState {
  QString DisCardNumber;
  bool DisCardByTel = false;
  int DisCardKind = 1;
  int DisCardStatus = 0;
  bool DisCardSaveOn = false;
};
DisCardState& disCardState();

class TFormDisCard : public TFormFundament {
 public:
  TFormDisCard(QWidget* parent, net::HttpClient& http);
  QWidget* GBox = nullptr;
  QLineEdit *EdName1 = nullptr, *EdName2 = nullptr, *EdName3 = nullptr, *EdMTel = nullptr, *EdEMail = nullptr,
            *EdAdres = nullptr, *EdSMS = nullptr;
  QDateEdit* DTPBirth = nullptr;
  QComboBox* ComBoxSex = nullptr;
  QLabel* LabInfo = nullptr;
  QCheckBox *CBoxProc5 = nullptr, *CBoxProc7 = nullptr, *CBoxProc15 = nullptr;
  QPushButton *ButSendSMS = nullptr, *ButStop = nullptr, *ButSave = nullptr;
  TDisCard Rec;
  QString InfoBlock, InfoSale, CodeSMS;
  // Prepares the window from the shared state (the showing step).
  bool Prepare();
  void ShowRec();
  void ButSaveClick();

 private:
  TCardServer server_;
};

// The administrator's discount ("Скидка по карте администратора").
class TFormSelSale : public TFormFundament {
 public:
  explicit TFormSelSale(QWidget* parent = nullptr);
  QComboBox* ComBoxSaleCode = nullptr;
  QLineEdit* EdProc = nullptr;
  QPushButton* ButOk = nullptr;
  int Mode() const;
  int Value() const;
};

// "Номера счет-фактур".
class TFormEdNomSF : public TFormFundament {
 public:
  explicit TFormEdNomSF(QWidget* parent = nullptr);
  QComboBox* ComBoxOrg = nullptr;
  QLineEdit* EdNom = nullptr;
  QPushButton *BNotSave = nullptr, *BSave = nullptr;
  void BSaveClick();
};

// "Скидки для дизайнеров".
class TFormDesignSale : public TFormFundament {
 public:
  explicit TFormDesignSale(QWidget* parent = nullptr);
  QLineEdit *EdProcSale = nullptr, *EdProcBonus = nullptr, *EdCode = nullptr;
  QPushButton *ButExit = nullptr, *ButSave = nullptr;
  double ProcSale = 0, ProcBonus = 0;
  int32_t Code = 0;
  void ButSaveClick();
};

// Registers the windows and installs the dialogs behind the core's hooks.
void registerCashWindows(shell::WindowRegistry& registry);

}  // namespace lmw
