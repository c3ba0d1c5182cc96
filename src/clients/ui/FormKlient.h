#pragma once
// "Клиенты/учетные счета": the counterparty directory window. One instance
// lives from start to end of the program; closing it hides it. Callers set
// GrKod, choose the view with SetVideoType, show it modally and read
// SelRec (kod -1: nothing chosen).
#include <QTimer>
#include <memory>

#include "clients/KlientView.h"
#include "common/ui/FormFundament.h"

class QCheckBox;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QMenu;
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
  // Stores the check boxes per operator (not with the read-only key).
  void SaveOptions();

  QTabWidget* PCVideo;
  QTableWidget* StGVideo;
  QPushButton *ButtonSelect, *ButtonAdd, *ButtonEdit, *ButtonExp, *ButtonExp2, *ButtonExit, *ButtonSave, *ButtonCancel;
  QCheckBox *CBoxLiter, *CBoxMen, *CBoxLiterR, *CBoxFMode;
  QMenu* PMList;
  QAction *MenuSelect, *MenuSelectAll, *MenuSelectInv, *MenuClearSelect, *MenuNext, *MenuNotGr, *MenuAutoRefresh,
      *MenuHideDeleted;
  QTimer TimerKl, TimerSh, TimerGr, TimerOrg;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void fillGrid();
  void setButtons();
  void goCurrent();
  void PMListPopup();
  std::unique_ptr<TKlientView> view_;
};

// Registers the directory window and installs it as the picker of the
// document search.
namespace shell {
class WindowRegistry;
}
void registerClientsWindows(shell::WindowRegistry& r);

}  // namespace lmw
