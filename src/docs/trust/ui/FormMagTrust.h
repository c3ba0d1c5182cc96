#pragma once
// The journal of powers of attorney ("Журнал учета доверенностей") with its
// list and trusted-persons pages, and the power-of-attorney dialog.
#include <functional>
#include <memory>

#include "common/ui/FormFundament.h"
#include "docs/trust/TrustJournal.h"
#include "docs/trust/TrustedPersons.h"

class QAction;
class QPlainTextEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw {
namespace shell {
class WindowRegistry;
}
namespace report {
class Report;
}

// The payer choice of the dialog: the directory shown on the current code;
// true with a client's code and name when one was picked.
using TrustPayerPicker = std::function<bool(int32_t& code, QString& name)>;
void SetTrustPayerPicker(TrustPayerPicker picker);

class TFormNewPosRT : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormNewPosRT(QWidget* owner = nullptr);

  QDateEdit *DTPicDat, *DTPicDatB, *DTPicDatE, *DTPicDocDate;
  QComboBox *ComBoxOrg, *ComBoxDL;
  QPushButton *ButKl, *ButSave, *ButCancel;
  QLabel* LabKl;
  QLineEdit *EdDocNom, *EdSum, *EdFineSum;

  // The working record the journal fills before showing and reads on OK.
  TTrustRec Rec;
  void AddDL(const QList<std::pair<QString, int32_t>>& persons);
  void SetParam();
  // "Сохранить": false (the dialog stays open) when a number is no number.
  bool Save();

 protected:
  virtual void AddSave() {}
};

// "Загрузка доверенностей  с КПК": the values common to all loaded powers
// of attorney and the file.
class TFormNewPosRT1 : public TFormNewPosRT {
  Q_OBJECT
 public:
  explicit TFormNewPosRT1(QWidget* owner = nullptr);
  QLineEdit* EdFileName;
  QCheckBox* CBoxOrgByDoc;
  QString TrustLoadFileName;
  bool TrustOrgByDoc = false;

 protected:
  void AddSave() override;
};

class TFormMagTrust : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormMagTrust(QWidget* owner = nullptr);
  ~TFormMagTrust() override;

  TTrustJournal Journal;
  TTrustedPersons Persons;

  QTabWidget* Pages;
  QTableWidget* StGList;
  QTableWidget* StGListDL;
  QLineEdit *EdFind, *EdDays;
  QPushButton *ButAdd, *ButEdit, *ButDelete, *ButCopy, *ButExit;
  QAction *ActSort, *ActStatus[3];
  QLineEdit *EdName, *EdDName, *EdPas1, *EdPas2, *EdPas3, *EdDopCode;
  QPushButton *ButAddDL, *ButSaveDL, *ButSaveRec;

  // The editor for a working record; true on OK. Tests replace it.
  std::function<bool(TTrustRec& rec)> Edit;

  void AddClick();
  void EditClick();
  void CopyClick();
  void DeleteClick();
  void SetStatusClick(int32_t status);
  void FindEnter();
  // The handheld loads; tests replace the dialog and the file choice.
  std::function<bool(TFormNewPosRT1& dlg)> LoadDialog;
  std::function<QString()> AskReportFile;
  void LoadPPCClick();
  void LoadRepPPCClick();
  // The other pages: the text form, the register and the control report.
  QPlainTextEdit *MemoTrust, *MemoReestr, *MemoControl;
  QDateEdit *DTPicRegB, *DTPicRegE;
  QComboBox *ComBoxRegDL, *ComBoxCtrlDL, *ComBoxCtrlMode;
  QTableWidget* StGControl;
  QPushButton *ButPrintDoc, *ButPrintReestr, *ButPrintAll, *ButPrintControl;
  void ShowTrustText();
  void BuildRegister();
  void BuildControl();
  // The report-engine form of the selected one, or of the register's
  // period and person; prepared, null when nothing is to print.
  std::unique_ptr<report::Report> PrintTrustReport(bool all);
  QPushButton* ButLoadPPC;
  QAction *ActLoadPPC, *ActLoadRepPPC;
  void VideoList(int row = -1);
  void VideoDL();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // The window's size, widths and order per operator; the days of validity
  // of new ones in Global.ini [Trust] Day.
  void LoadSettings();
  void SaveSettings();
  bool saved_ = false;
  bool runningReg_ = false;
  TDateTime oldB_ = 0, oldE_ = 0;
  int32_t oldCode_ = -2;
  void editNew(TTrustRec rec);
  bool runEditor(TTrustRec& rec);
  void showFailure();
  int currentRow() const;
};

namespace printer {
class Canvas;
}
// The text form M-2 of a power of attorney line by line in the print font,
// its two barcodes painted as bars.
void PrintTrustCanvas(printer::Canvas& c, const TTrustRec& t, const TTrustedPersons& persons);
// On the current printer, job "Лисмар : печать доверенностей."; false when
// the job could not be made.
bool PrintTrustPrinter(const TTrustRec& t, const TTrustedPersons& persons);

// The journal's windows in the window registry.
void registerTrustWindows(shell::WindowRegistry& registry);

}  // namespace lmw
