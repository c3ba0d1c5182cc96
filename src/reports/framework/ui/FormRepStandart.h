#pragma once
// The base of the report windows: the conditions page with the shared
// period, client and account; the run button that calls the report's Work
// and shows the text print view; the grid page and the report-generator
// page; the window's options per operator; the switch to the database copy;
// group selection, model filter and document opening; the run log; the
// exports, editing, saving, mailing and upload of the results.
//
// A report derives from it, sets its objectName (the component name: it
// names the options section and the print file), adds its controls to
// OptionsBox (or anywhere on SheetOptions), sets PrintFN, calls FormCreate()
// at the end of its constructor and implements Work(); a file-mode run
// holds a RepCopySwitch (or UseCopy/UnUseCopy) around its reading: the print text goes to the print file,
// and optionally the grid (StGridData, then ShowStGrid()), the rows of
// StGRep or a prepared report (ShowFastReport()).
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "common/ui/FormFundament.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepSelect.h"
#include "reports/framework/ui/RepUi.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace lmw {
class TStGGrid;
namespace report {
class Report;
class PreviewWidget;
}  // namespace report
}  // namespace lmw

namespace lmw::reports {

// A date edit of the conditions ("dd.mm.yy"); not kept in the window options.
class RepDateEdit;

class TFormRepStandart : public TFormFundament, public RepViews {
  Q_OBJECT

 public:
  explicit TFormRepStandart(QWidget* parent = nullptr);
  ~TFormRepStandart() override;

  // The report's operations.
  virtual void SetFlagL3();
  virtual void RunPostFilter() {}
  virtual void Work() = 0;
  virtual void VideoDoc(int DocType, int DocNom);
  virtual int GetHelpIndex() { return 11; }
  virtual QString InfoLog();
  virtual void SendRep() {}
  virtual report::Report* GetFR() { return nullptr; }

  // Set-up after the descendant's controls exist: options and size restored.
  void FormCreate();
  void FormShow();
  void FormActivate();
  virtual void FormClose();

  // Handlers.
  void ButtonWorkClick();
  void ButtonNewOptionsClick();
  void ButtonPrintClick();
  void MEDataBExit();
  void MEDataEExit();
  void SBSelDatBeginClick();
  void SBSelDatEndClick();
  void BKlClick();
  void BShClick();
  void SButEditClick();
  void SButSaveClick();
  void SButSendClick();
  void SButSendToServerClick();
  // Group selection over a check list of goods groups (items carry the group
  // code as Qt::UserRole).
  void PMenuClusterPopup();
  void MenuSelClusterClick(int clusterNom);
  void MenuSelAllClick();
  void MenuNotSelAllClick();
  void MenuTreeClick();
  void AttachClusterMenu(QListWidget* list);

  // Exports.
  void ExpExcelStGrid(bool FlagAsIs = false);
  void ExpExcelStGRep();
  void ExpExcelStGridWithZag(bool FlagAsIs, const QString& Zag);
  void ExpAndSaveExcelStGrid(const QString& FName);
  void ExpCalcStGrid();
  void ExpCalcStGRep();
  void ExpToWriter();
  void ExpCSV();
  void ExpAndSaveCSVStGrid(const QString& FName);

  void UseCopy() { copy_.UseCopy(); }
  void UnUseCopy() { copy_.UnUseCopy(); }
  bool TestModelInSt(double model) const { return reports::TestModelInSt(Models.StSelModel, model); }
  // The start of the monthly stock snapshots a run from datB reads (0: none,
  // the opening balances and every document before the period).
  double GetDatDadezRep(double datB) const;
  void InLog(int Flag);
  void SaveInFile(QObject* comp);
  void LoadOfFile(QObject* comp);

  // The results.
  void ShowStGrid();       // StGridData into StGrid, SheetGrid shown
  void ShowFastReport(report::Report* r);  // not owned; prepared already
  RepGrid StGRepSnapshot() const;
  double WidthFactor() const;

  // Controls, by the names the options and the tests use.
  QWidget *SheetGrid = nullptr, *SheetFastReport = nullptr;
  RepDateEdit *MEDataB = nullptr, *MEDataE = nullptr;
  QToolButton *SBSelDatBegin = nullptr, *SBSelDatEnd = nullptr;
  QPushButton *BKl = nullptr, *BSh = nullptr;
  QLabel *LabKl = nullptr, *LabSh = nullptr;
  QMenu* PMenuSelKl = nullptr;
  QAction *MenuSelClassic = nullptr, *MenuSelTree = nullptr;
  QGroupBox* RGValRub = nullptr;
  QPushButton *ButtonHelp = nullptr, *ButtonExit = nullptr;
  QPlainTextEdit* MemoTop = nullptr;
  QTableWidget* StGrid = nullptr;
  TStGGrid* StGRep = nullptr;
  report::PreviewWidget* FRPrev = nullptr;
  QComboBox* ComBoxFastRepManageExp = nullptr;
  QToolButton *SButSend = nullptr, *SButSave = nullptr, *SButEdit = nullptr, *SButSendToServer = nullptr;
  QMenu *PMenuG = nullptr, *PMenuStG = nullptr, *PMenuExportText = nullptr, *PMenuCluster = nullptr,
        *PMenuPrintChart = nullptr;

  // Fields of the base.
  QStringList ListInd;
  ModelFilter Models;  // StSelModel and ListSelModel
  RepGrid StGridData;
  // The goods-group tree window's settings prepared by SetFlagL3.
  bool FlagL3 = false;
  int ReportCode = -1;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void selDate(RepDateEdit* edit);
  void refreshLabels(bool onlyVisible);
  void exportFastReport();
  RepCopySwitch copy_;
  QListWidget* clusterList_ = nullptr;
  bool closed_ = false;
};

// The date edit of the conditions: a masked line edit whose leaving stores
// the date (onExit).
class RepDateEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit RepDateEdit(QWidget* parent = nullptr);
  std::function<void()> onExit;

 protected:
  void focusOutEvent(QFocusEvent* e) override;
};

}  // namespace lmw::reports
