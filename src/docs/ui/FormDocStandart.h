#pragma once
// The window of every document editor: five pages (details, goods list to
// fill, lines, two print views), the button panel, the keys and the autosave
// timer, over the editor's core object (TDocStandart), which holds the rules.
#include <QPointer>
#include <QTimer>
#include <functional>
#include <initializer_list>

#include "docs/DocStandart.h"

#include "common/ui/FormFundament.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTextBrowser;
class QVBoxLayout;
class QGridLayout;
class QWidget;

namespace lmw {

class TDocStandart;
class TStGGrid;

class TFormDocStandart : public TFormFundament {
 public:
  // Name is the component name (the layout section and the autosave files
  // carry it).
  TFormDocStandart(QWidget* parent, const QString& name);
  ~TFormDocStandart() override;

  TDocStandart* Core() const { return core_; }

  // Controls of the base.
  QStatusBar* StatusBar = nullptr;
  QLabel *StatusPanel0 = nullptr, *StatusPanel1 = nullptr;
  QTabWidget* PCDoc = nullptr;
  QWidget *ZagSheet = nullptr, *BazaSheet = nullptr, *BodySheet = nullptr, *PrintSheet = nullptr,
          *PrintBlankSheet = nullptr;
  QLineEdit *EditNum = nullptr, *MaskEditData = nullptr, *EditKurs = nullptr;
  QPushButton *BitBtnPl = nullptr, *BitBtnSd = nullptr, *ButProc = nullptr, *BitBtnSelect = nullptr;
  QLabel *LabPl = nullptr, *LabSd = nullptr, *LabKurs = nullptr, *Label4 = nullptr, *Label5 = nullptr;
  QComboBox *EditProc = nullptr, *ComBoxProv = nullptr, *ComBoxFind = nullptr, *CBoxBlank = nullptr;
  QWidget* Info = nullptr;
  QLabel *LabFlag1 = nullptr, *LabFlag2 = nullptr, *LabSum1 = nullptr, *LabSum2 = nullptr, *LabSum3 = nullptr;
  TStGGrid *StGBaza = nullptr, *StGBody = nullptr;
  QPushButton *BitBtn1 = nullptr, *BitBtnEnd = nullptr, *BitBtnPrinter = nullptr, *ButPrintBlank = nullptr;
  QPlainTextEdit *MemoDoc = nullptr, *MemoBlank = nullptr;
  QCheckBox *CBoxZC = nullptr, *CBoxRC = nullptr, *CBoxUC = nullptr, *CBoxSize = nullptr, *CBoxNDS = nullptr;
  QTabWidget* PCBlank = nullptr;
  QWidget *SheetT = nullptr, *SheetH = nullptr, *SheetFR = nullptr;
  QTextBrowser* WebBlank = nullptr;
  QWidget* PanelDoc = nullptr;
  QPushButton *SButEdit = nullptr, *BitBtnNew = nullptr, *BitBtnFind = nullptr, *BitBtnSave = nullptr,
              *BitBtnEdit = nullptr, *BitBtnHelp = nullptr, *BitBtnWork = nullptr, *BitBtnExit = nullptr,
              *BitBtnNext = nullptr, *BitBtnPrev = nullptr, *BitBtnRez = nullptr, *BitBtnZak = nullptr;
  QTimer TimerAS;
  QMenu* PMenuInfo = nullptr;
  // The base's commands of the goods list and of the lines (AddBaseGoodsItems, AddBaseLineItems).
  QAction *MenuFoto1 = nullptr, *MenuFoto2 = nullptr, *MenuSetPriceList = nullptr, *MenuInfoOrg = nullptr;
  QGridLayout* ZagGrid = nullptr;  // derived windows add their header controls here
  QVBoxLayout* BazaLayout = nullptr;

  // Handlers.
  void BitBtnNewClick();
  // The shown print view (or print form view) in the built-in text editor.
  void SButEditClick();
  void BitBtnEditClick();
  void BitBtnFindClick();
  void BitBtnNextClick();
  void BitBtnPrevClick();
  void BitBtnSaveClick();
  void TakeFillPage();
  void BitBtnWorkClick();
  void BitBtnPrintClick();
  // The print buttons of the two print pages: the permission first, then the
  // view goes to the printer (a PDF file where there is none). Windows that
  // print their own way connect their own handlers instead.
  virtual void BitBtnPrinterClick();
  virtual void ButPrintBlankClick();
  // Refuses with message 234 an unposted or unsaved document where the
  // settings forbid printing it.
  bool PrintPermitted();
  void SwitchWinStat();
  // The photo of the selected goods (goods list) or line (lines).
  void MenuFoto1Click();
  void MenuFoto2Click();
  // The selected goods in or out of the price list; its row shows it.
  void MenuSetPriceListClick();
  // The organisations shown in the goods names or not; kept for the
  // workstation.
  void MenuInfoOrgClick();
  void InfoBox();
  void StatusBarRefresh();
  // " Сумма накладной ..." of the document as it stands: the lines at the
  // document kind's own prices.
  virtual QString DocSumText() const;
  // A key typed into the goods list's search columns (false: not one of
  // them): the goods found are shown, or the status bar says what typed
  // text was not found while the cursor stays; "*" opens `nameSearch`.
  bool BazaSearchKey(QChar ch, const std::function<void()>& nameSearch = {});
  // Shows the grids again after the core changed their items.
  void RefreshGrids();
  // Shows the core's state (enabled controls, timer).
  virtual void ApplyButtonStatus(int status);
  // Shows the core's header labels; a window adds the controls of its own.
  virtual void ShowHeader();

 protected:
  // Called by the derived constructor once the core exists: the steps of
  // the window creation.
  void Attach(TDocStandart* core);
  // The labels every header page shows: number, date, rate, the two
  // parties, the marks, the three sums and the posting button in its
  // colour (ShowHeader adds the markup and the document type).
  void ShowHeaderLabels(const TDocHeaderLabels& t);
  // The note field ("Примечание", EdPrim) of at most maxLength characters
  // on header row `row`.
  QLineEdit* AddNoteField(int row, int maxLength);
  virtual void PageLeaving(int page) { Q_UNUSED(page); }
  virtual void PageEntered(int page);
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool handleKey(QKeyEvent* e);
  // A command of a grid's popup on its key: the key shows beside the item
  // and runs it while the grid has the focus, once the menu's preparation
  // (its aboutToShow) has offered the item; without a menu the action joins
  // the grid's own actions. Keys typed into the cell editor stay its own.
  void BindGridKey(TStGGrid* grid, QAction* a, const QKeySequence& key, QMenu* menu = nullptr);
  // Appends the base's commands to the goods list's popup or to the lines'
  // (a null menu: to the grid's own actions) with their keys.
  void AddBaseGoodsItems(QMenu* baza);
  void AddBaseLineItems(QMenu* body);
  // The header controls of a window that follow the edit state: enabled
  // when on, for the statuses 0 (viewing) and 1 (editing) only.
  static void EnableHeaderControls(int status, std::initializer_list<QWidget*> controls, bool on);
  TDocStandart::TLayout currentLayout() const;
  // While set, ShowHeader shows only the base's sums (StatusBarRefresh).
  bool sumsOnly_ = false;
  // The name a print is proposed under where it goes to a PDF file.
  virtual QString PrintJobName() const { return windowTitle(); }
  // The kind of the print-form view last built (1 an HTML page, 4 a package
  // of files, any other a text file) and a package's files.
  virtual int BlankViewKind() const { return 0; }
  virtual QStringList BlankViewFiles() const { return {}; }
  // The print-form output of the current document: the print file's name
  // with ".bln", in the temporary folder.
  QString BlankOutFile() const;
  // Shows a print-form output: an HTML page on the browser page, any other
  // kind as text.
  void ShowBlankView(int kind, const QStringList& text);

  // ---- What the editor windows hand their cores alike ----
  // The document search of a kind (the number chosen, 0 when none).
  std::function<int32_t()> FindDialog(int docType);
  // The save dialog (rewrite offered only when allowed): its answer.
  std::function<int(bool rewriteAllowed)> SaveDialog();
  // The markup dialog: true on OK, its values in saleValues().
  std::function<bool()> SaleDialog();
  // The error list of the checks in the information box.
  std::function<void(const QStringList&)> ErrorsBox();
  // The print forms' choice filled with names; another choice rebuilds the
  // shown view.
  void FillBlankChoice(const QStringList& names);
  // A header field's exit when its editing finishes; a value refused keeps
  // the focus there.
  void ConnectFieldExit(QLineEdit* field, std::function<bool(const QString&)> exit);
  // The date field's exit, once the field holds a date.
  void ConnectDateExit(std::function<void(const QString&)> exit);
  // After the core found a document: the grids, and an open print page
  // built anew.
  void ShowFound();
  // The core finds the document (kod, num) and the window shows it.
  void FindShown(int kod, int num);
  // The goods list's cell selection: the cursor moved from the column it
  // left onto want lands on landing(from, want) (-1: back where it was),
  // and the status line shows the item's information line info(item).
  void BindBazaLanding(std::function<int(int from, int want)> landing, std::function<QString(int item)> info);
  // The print pages show the core's views: the text view's lines and the
  // print form's output of its kind.
  void ShowPrintViews(int page, const QStringList& lines, int blankKind, const QStringList& blank);
  // The page left: on the header page the date's exit (once the field
  // holds a date), then zag(); the goods list's and the lines' exits on
  // theirs; the other grid shown anew.
  void LeaveDocPage(int page, const std::function<void(const QString&)>& date, const std::function<void()>& zag,
                    const std::function<void()>& baza, const std::function<void()>& body);
  // "Фильтр списка" in menu: the filter dialog, the goods list shown anew.
  QAction* AddFilterAction(QMenu* menu);
  // Which goods-list cells the core lets edit: the columns of SetEdit on
  // goods codes past 200 while editing.
  void BindBazaTestEdit();
  // The buttons of an operator with the view right alone.
  void DisableForViewOnly(bool viewOnly);

 public:

 protected:

 private:
  void PCDocChange(int index);
  TDocStandart* core_ = nullptr;
  int bazaFrom_ = 1;  // the goods list's column last selected
  int lastPage_ = 0;
  QPointer<QWidget> autoSaveFocus_;
  bool shown_ = false;
};

}  // namespace lmw
