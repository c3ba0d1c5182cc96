#pragma once
// The windows of the export to the accounting program 1C 7.x: TFormExpBuh
// (the frame: organisations, the information button), TFormExpBuh7 (the
// export of a period from the main menu, with the options that shape the
// transfer files and the account choices) and TFormExpBuhSel7 (one hidden
// instance for the program's run: the document editors add documents to
// its batch in the temporary folder, its "Выполнить" copies the batch to
// the export folder).
#include "exchange/files/accounting/ExpBuh.h"
#include "exchange/files/ui/FormIE.h"

class QDateEdit;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::exchange {

class TFormExpBuh : public TFormIE {
  Q_OBJECT

 public:
  explicit TFormExpBuh(QWidget* parent = nullptr);
  void ButInfoClick();
  // The information window of the run's (or the last) export.
  void ShowInfo(const TBuhInfo& info);

  TExpBuh7 core;
  QPushButton* ButInfo;
  QComboBox *ComBoxOrgPrh, *ComBoxOrgNkl, *ComBoxOrgAc;
  QCheckBox* CBoxUC;
  // The information window last shown (owned by this window).
  QWidget* infoBox = nullptr;
};

class TFormExpBuh7 : public TFormExpBuh {
  Q_OBJECT

 public:
  explicit TFormExpBuh7(QWidget* parent = nullptr);

  void Work() override;
  void ButKlNklClick() override;
  void ButShIClick();
  void ButShPClick();
  void ButShAcClick();
  void ButShAcNalClick();
  // The options of the window into core.opt.
  void ReadOptions();

  QCheckBox *CBoxMainN, *CBoxNomSF, *CBoxPrim, *CBoxChReturn, *CBoxUniverCode, *CBoxNotNDS, *CBoxReplaceName;
  QLineEdit* EdDopSt;
  QCheckBox *CBoxSFPrh, *CBoxBuhCen, *CBoxUsePrNDS;
  QCheckBox *CBoxGrup, *CBoxSFNkl, *CBoxSort, *CBoxReturn, *CBoxUseKSF, *CBoxFindSF;
  QLabel *LabShI, *LabShP, *LabShAc, *LabShAcNal;
  QCheckBox* CBoxOne;
  QPushButton *ButShI, *ButShP, *ButShAc, *ButShAcNal;
  QComboBox* ComBoxPR;
  QCheckBox *CBoxBank, *CBoxWorkBank, *CBoxWorkNal, *CBoxDopSum, *CBoxOneDat;
  QDateEdit* DTPOne;

 protected:
  // The run's body; false when the period edits hold no date.
  bool prepareRun();
  // Reports an error that ended a run to the operator, naming the file.
  void reportError(const std::exception& e);
};

class TFormExpBuhSel7 : public TFormExpBuh7 {
  Q_OBJECT

 public:
  explicit TFormExpBuhSel7(QWidget* parent = nullptr);

  void Work() override;
  // The batch: emptied, or one stored document appended (by its number).
  Q_INVOKABLE void InitExportTemp();
  Q_INVOKABLE void MoveNklTemp(int n, int CodeCen);
  Q_INVOKABLE void MovePrhTemp(int n);
  Q_INVOKABLE void MoveVnkTemp(int n);

 protected:
  // Closing hides the window: the batch and the options stay.
  void closeEvent(QCloseEvent* e) override;
};

// An error that ended an export, to the operator, the file's name quoted.
void ShowExportError(const std::exception& e);

void registerExchangeFilesWindows(shell::WindowRegistry& r);

}  // namespace lmw::exchange
