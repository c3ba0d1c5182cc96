#pragma once
// "Список расходных накладных": the register of sales invoices in its four
// modes (debts, payment dates, discounts), its conditions pages and
// commands. The run is TListNk.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/registers/ListNk.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace lmw::reports {

class TFormListNk : public TFormRepStandart {
  Q_OBJECT
  Q_PROPERTY(bool FVideoDolg MEMBER FVideoDolg)
  Q_PROPERTY(bool FUseDateP MEMBER FUseDateP)
  Q_PROPERTY(bool FSaleOnly MEMBER FSaleOnly)

 public:
  explicit TFormListNk(QWidget* parent = nullptr);

  void Work() override;
  void FormClose() override;
  // Before the base's showing: caption, visibility, the goods groups.
  void ListNkShow();

  void CBoxTypeOnlyClick();
  void CBoxOrgOnlyClick();
  void CBoxNacProcClick();
  void EdProcExit();
  void CBoxCellClick();
  void CBoxSortKlClick();
  void ButtonWork2Click();
  void ComBoxPrintChange();
  void MenuDopInfoClick();
  void MenuVideoClick();
  void N4Click();
  void MenuSelPatClick(int pattern);
  void MenuPPCClick();
  void MenuPathPPCClick();
  void MenuTxtClick();
  void MenuExportCSV2Click();
  void SButExportClick();
  // What the route windows set before they show the register: their period
  // (end exclusive) and account, all clients, the route sheet by delivery
  // date, sorted by cells or not, their car.
  void PresetRoute(const QDate& begin, const QDate& end, int32_t account, int32_t carCode, bool byCell);
  // The conditions of the controls for the run.
  void ReadControls();

  bool FVideoDolg = false, FUseDateP = false, FSaleOnly = false;
  TListNk Nk;

  QCheckBox *CBoxZC, *CBoxUC, *CBoxRC, *CBoxBC, *CBoxNac, *CBoxNacProc, *CBoxRNDS, *CBoxZNDS, *CBoxDopNacProc,
      *CBoxDopNac;
  QLineEdit *EdProc, *EdLName;
  QCheckBox *CBoxSortKl, *CBoxVideoPrim, *CBoxType, *CBoxTimePPC, *CBoxDCount, *CBoxNomSF, *CBoxCell, *CBoxDogN,
      *CBoxINN, *CBoxGrav, *CBoxAdres, *CBoxEvent;
  QCheckBox *CBoxReturn, *CBoxNotF1, *CBoxSF, *CBoxNotPrint, *CBoxMark, *CBoxTK, *CBoxTR, *CBoxUseBuh;
  QRadioButton *RBRub, *RBVal;
  QWidget* SheetDop;
  QPushButton* ButtonWork2;
  QCheckBox *CBoxTypeOnly, *CBoxOrgOnly;
  QComboBox *ComBoxTOnly, *ComBoxOrgOnly;
  QLineEdit *EdPrim, *EdSek, *EdMinProc, *EdMaxProc, *EdCell, *EdCarNom;
  QWidget *LabSek, *LabMinProc, *LabMaxProc;
  QComboBox *ComBoxMg, *ComBoxCar, *ComBoxCell, *ComBoxOper, *ComBoxPathSh, *ComBoxPrint;
  QCheckBox *CBoxTCh, *CBoxPath, *CBoxDD, *CBoxSortCell, *CBoxSavePath;
  QDateEdit* DTPic;
  QListWidget* CLBoxGr;
  QAction *MenuDopInfo, *MenuVideo, *N4, *MenuTxt, *MenuExportCSV2, *MenuPPC, *MenuPathPPC, *SButExport;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool typesFilled_ = false, orgsFilled_ = false, shown_ = false;
};

// The same register with the print-form list disabled, only the goods
// groups the operator may work with.
class TFormListNkSpec9 : public TFormListNk {
  Q_OBJECT
 public:
  explicit TFormListNkSpec9(QWidget* parent = nullptr);
  // Opens sales invoices only.
  void VideoDoc(int DocType, int DocNom) override;
};

}  // namespace lmw::reports
