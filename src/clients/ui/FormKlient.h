#pragma once
#include <optional>
// "Клиенты/учетные счета": the counterparty directory window. One instance
// lives from start to end of the program; closing it hides it. Callers set
// GrKod, choose the view with SetVideoType, show it modally and read
// SelRec (kod -1: nothing chosen).
#include <QTimer>
#include <functional>
#include <memory>

#include "clients/KlientView.h"
#include "common/ui/FormFundament.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QMenu;
class QLabel;
class QFormLayout;
class QAction;

namespace lmw {

class TKlientDir;

class TFormKlient : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(int GrKod READ grKod WRITE setGrKod)

 public:
  explicit TFormKlient(QWidget* parent = nullptr);
  ~TFormKlient() override;

  TKlientView& View() { return *view_; }
  const Pk& SelRec() const { return view_->SelRec; }
  // Shown modally for a choice: what was chosen (kod -1: nothing). The
  // window closes deleted as always, but only once its choice is read
  // (exec() alone would delete it before the caller could read it).
  Pk Choose();

  Q_INVOKABLE void SetVideoType(int NewT) { SetVideoType(NewT, view_->FlagRep); }
  void SetVideoType(int NewT, bool FRep);
  Q_INVOKABLE void SetVideoTypeVDoc();
  Q_INVOKABLE void SetFindCode(int Code) { view_->SetFindCode(Code); }
  int grKod() const { return view_->GrKod; }
  void setGrKod(int g) { view_->GrKod = g; }

  void FormShow();
  void ButtonSelectClick();
  void ButtonExitClick();
  void ButtonExpClick();
  void ButtonExp2Click();
  void CBoxLiterClick();
  void TimerTick(int buffer);
  // The card pages.
  void LoadDetals();
  void SaveDetals();
  void SetEditMode(bool on);
  void ButtonInsClick();
  void ButtonEditClick();
  void ButtonSaveClick();
  void ButtonNotSaveClick();
  void MenuDelClick();
  void MenuGrClick();    // "Изменить группу"
  void MenuInfoClick();  // "Информация о покупателе"
  void MenuLoadFileClick();
  void ChGr(int32_t NewGr);
  // The card pages' buttons.
  void ButDopInfoClick();
  void ButListTTClick();
  void ButLongAdresClick();
  void ButProcSaleClick();
  void SButDogovorClick();
  void ButUserRightClick();
  void ButDeliveryClick();
  void ButBonusInfoClick();
  void ButBonusClick();
  void ButFindLinkClick(bool org);
  void ButDelLinkClick();
  void StGVideoSelectCell(int row, int col);
  void PMListPopup();
  // Stores the check boxes per operator (not with the read-only key).
  void SaveOptions();
  // Leaving by "Выход" or a choice keeps the boxes as closing does.
  void done(int r) override;

  QTabWidget* PCVideo;
  QTableWidget* StGVideo = nullptr;
  QPushButton *ButtonSelect, *ButtonAdd, *ButtonEdit, *ButtonExp, *ButtonExp2, *ButtonExit, *ButtonSave, *ButtonCancel;
  QCheckBox *CBoxLiter, *CBoxMen, *CBoxLiterR, *CBoxFMode;
  QMenu* PMList;
  QAction *MenuSepSelect, *MenuSepDel, *MenuIns, *MenuEdit, *MenuGr, *MenuInfo, *MenuLoadFile, *MenuSelectOrg;
  QWidget* SheetOptions3;
  QLineEdit *Ed_gN = nullptr, *Ed_gE = nullptr, *EdMinSum, *EditGr, *EdTag1, *EdTag2, *EdSbisUnit, *EdSbisFilial;
  QCheckBox *CBoxBon, *CBoxNet, *CBoxSbisAuto;
  QComboBox *ComBoxPrc;
  QLabel *LabBonus, *LabMercuruItemsName, *LabMercuruItemsAdres;
  QPushButton *ButProcSale, *ButDopInfo, *ButListTT, *ButLongAdres, *ButLongDopAdres, *SButDogovor, *ButUserRight,
      *ButDelivery, *ButBonus, *ButBonusInfo, *ButFindLink, *ButFindLinkOrg, *ButDelLink;
  QAction *MenuSelect, *MenuSelectAll, *MenuSelectInv, *MenuClearSelect, *MenuNext, *MenuNotGr, *MenuDel, *MenuAutoRefresh,
      *MenuHideDeleted;
  QTimer TimerKl, TimerSh, TimerGr, TimerOrg;
  QWidget *SheetDetals, *SheetOptions;
  QLineEdit *EdPSale, *EdDayOnCred;
  std::array<QComboBox*, 4> ComBoxMg{};
  std::array<QCheckBox*, 7> CBoxDay{};
  std::array<QCheckBox*, 9> CBoxDoc{};  // FlagDoc bits 1 .. 256
  std::array<QCheckBox*, 7> CBoxR{};    // UserR bits 1 .. 64
  QDateEdit *DTPDogBegin, *DTPDog;
  std::vector<QComboBox*> codeBoxes_;
  // The text fields of the requisites page: object name and field.
  QLineEdit* textEdit(const char* name) const;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void fillGrid();
  TKlElem* selected();
  void buildCardPages();
  // The group a client is added to from a list of no group (the choice
  // dialog; a message when there is no group yet); -1 when none was chosen.
  int32_t askGroupForNewClient();
  int32_t OldKodDetals = -1;
  std::vector<QLineEdit*> textEdits_;
  void setButtons();
  void goCurrent();
  void showMercury(int32_t code);
  void applyLabels();
  // Opens a window of the registry modally with its presets.
  int openModal(const QString& cls, int subsystem, const QVariantList& args,
                const std::vector<std::pair<const char*, QVariant>>& props = {});
  std::vector<QFormLayout*> forms_;
  int prevPage_ = 0;
  bool pageGuard_ = false;
  std::unique_ptr<TKlientView> view_;
};

// The directory's open-file dialog, through the file dialog procedure, and
// its one-line input box, which tests answer (empty text when cancelled).
QString KlientOpenFile(QWidget* parent);
std::function<QString(const QString& caption, const QString& prompt)>& klientInput();

// The directory (the open window, else a new one) chosen from modally in
// a view and group, standing on findCode (-1: none); what was chosen (kod
// -1: nothing), nullptr when the window cannot be had.
std::optional<Pk> PickInDirectory(int view, int32_t group, QWidget* owner = nullptr, int32_t findCode = -1);

// Registers the directory window and installs it as the picker of the
// document search.
namespace shell {
class WindowRegistry;
}
void registerClientsWindows(shell::WindowRegistry& r);

}  // namespace lmw
