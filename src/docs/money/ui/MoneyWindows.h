#pragma once
// The windows of the money journal: the journal "Журнал операций с деньгами",
// the operation editors, the typical operations and the planned journal.
// Their rules live in docs/money; the windows hold the controls.
#include <QAbstractTableModel>
#include <functional>
#include <memory>

#include "common/ui/FormFundament.h"
#include "docs/money/MoneyJournal.h"
#include "docs/money/MoneyPlan.h"
#include "docs/money/MoneyTop.h"
#include "docs/money/MoneyViews.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::money {

// ---- the operation editors ----

// "Вопрос": accounts (50) or clients (51).
class TFormSelBox : public TFormFundament {
 public:
  explicit TFormSelBox(QWidget* parent = nullptr);
  QRadioButton *RBSh, *RBKl;
  QPushButton* ButContinue;
};

class TFormNewPosAc : public TFormFundament {
 public:
  explicit TFormNewPosAc(QWidget* parent = nullptr, const QString& caption = QString());
  // Fills the controls from AccEditRec (the constructor calls it).
  void Init();
  void ButSdClick();
  void ButPrClick();
  void ButDSdClick();
  void ButDPrClick();
  void ButNextClick();
  // Writes the controls into AccEditRec and closes with OK; stays open
  // when a number cannot be read.
  bool ButSaveClick();
  void ComBoxOrgChange();

  QPushButton *ButSd, *ButPr, *ButDSd, *ButDPr, *ButNext, *ButSave, *ButNotSave;
  QLabel *LabSd, *LabPl, *LabEdSum, *LabEdSumB;
  QDateEdit* DTPRec;
  QLineEdit *EdSum, *EdCom, *EdNom, *EdNomA, *EdSumB;
  QComboBox *CBoxCodeB, *ComBoxOrg;
  QCheckBox *CBoxAvans, *CBoxOk;
  QStatusBar* StatusBar;

  // Which side the next choice picks (tests answer the question box).
  std::function<int()> askSide;

 protected:
  virtual void DopSave() {}
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void chooseSide(bool payer);
  void sideButtons();
  QGridLayout* grid_ = nullptr;
  int nextRow_ = 0;
};

class TFormNewPosAcDiv : public TFormNewPosAc {
 public:
  explicit TFormNewPosAcDiv(QWidget* parent = nullptr);
  void AddRow();
  void DelRow();
  void Labels();
  QTableWidget* StGDivSum;
  QLineEdit* EdCom2;
  QLabel *LabSum, *LabDelta;

 protected:
  void DopSave() override;
  void fill(const std::vector<std::pair<int32_t, double>>& rows);
  std::vector<std::pair<int32_t, double>> rows() const;
};

class TFormNewPosAV : public TFormNewPosAc {
 public:
  explicit TFormNewPosAV(QWidget* parent = nullptr);
  void But01Click();
  void But02Click();
  void But03Click();
  QLineEdit* EdKurs;
  QPushButton *But01, *But02, *But03;
};

// Opens the editor of the kind on AccEditRec; true after "Сохранить".
bool RunMoneyEditor(QWidget* owner, EditorKind kind, const QString& caption = QString());

// ---- typical operations ----

class TFormSelTop : public TFormFundament {
 public:
  explicit TFormSelTop(QWidget* parent = nullptr);
  void ButOkClick();
  QTableWidget* StGTop;
  QPushButton *ButOk, *ButCancel;
  std::vector<TTopItem> list;
};
// The chooser: true with TopSelRec set.
bool ChooseTop(QWidget* owner);

class TFormTypeMoney : public TFormFundament {
 public:
  explicit TFormTypeMoney(QWidget* parent = nullptr);
  void Show(int row);
  void ButAddClick();
  void ButDelClick();
  void EdName1Exit();
  void KindChange(bool payer);
  void SideClick(bool payer);
  void CodesChange();
  QTableWidget* StGTop;
  QLineEdit* EdName1;
  QComboBox *ComBoxSd, *ComBoxPl, *CBoxCodeB, *ComBoxOrg;
  QPushButton *ButSd, *ButPl, *ButAdd, *ButDel, *ButExit;
  QLabel *LabSd, *LabPl;
  std::vector<TTopItem> list;

 private:
  void fillGrid();
  TTopItem* current();
  void store(TTopItem& e);
  bool showing_ = false;
};

class TFormDialShD : public TFormFundament {
 public:
  explicit TFormDialShD(QWidget* parent = nullptr);
  QComboBox* ComBoxMoney;
  QLineEdit* MEDat;
  QPushButton *ButOk, *ButCancel;
  void done(int r) override;
};
bool ExecDialShD(int32_t& code, TDateTime& date);

// ---- the journals ----

// The list of a journal over its StGList.
class MoneyListModel : public QAbstractTableModel {
 public:
  MoneyListModel(TMoneyJournal& j, QStringList heads, std::function<QString(const TAccElem&, int, int)> cell);
  int rowCount(const QModelIndex& = {}) const override;
  int columnCount(const QModelIndex& = {}) const override;
  QVariant data(const QModelIndex& i, int role) const override;
  QVariant headerData(int s, Qt::Orientation o, int role) const override;
  void reset();

 private:
  TMoneyJournal& j_;
  QStringList heads_;
  std::function<QString(const TAccElem&, int, int)> cell_;
};

class TFormAccount : public TFormFundament {
  Q_OBJECT

 public:
  explicit TFormAccount(QWidget* parent = nullptr, int32_t FindNom = 0);
  ~TFormAccount() override;

  TMoneyJournal j;
  Q_INVOKABLE void Find(int FNom);

  void ButInsClick();
  void ButEditClick();
  void ButCopyClick();
  void ButDelClick();
  void ButRefClick();
  void ButRefMagClick();
  void Move(int kind, bool month);
  void FindText(const QString& text, bool down, bool caseSensitive);
  void SortClick();
  void Video100();
  void ButPrint2Click();
  void ButRefVedClick();
  void VideoItems();
  void MenuNetBuyerClick();
  // A window of the registry owned by the journal, modally; the list is
  // reloaded afterwards.
  void OpenModalAndRefresh(const char* cls, int subsystem);
  int Current() const;
  void SetCurrent(int row);
  PrnParams Params() const;

  // The typical chooser and the editor (tests preset them).
  std::function<bool()> chooseTop;
  std::function<bool(EditorKind)> runEditor;

  QTabWidget* PCAccount;
  QWidget *ShList, *ShPrint, *ShParam, *ShPrintMag, *ShVed;
  QPushButton *ButIns, *ButDel, *ButEdit, *ButExit, *ButCopy, *ButRef, *ButRefMag;
  QTableView* StGList;
  QWidget* PanelDat;
  QDateEdit *DTPBegin, *DTPEnd;
  QLabel* LabInfo;
  QMenu* PMenuList;
  QAction *MenuIns, *MenuEdit, *MenuDel, *MenuCopy, *MenuSort, *MenuNetBuyer, *MenuNotice;
  QList<QAction*> menuItems;
  // Print parameters.
  QLineEdit *MEDatB, *MEDatE;
  QPushButton *ButSh, *ButKl, *ButList2, *ButPrint2, *ButParam, *ButPrn;
  QLabel *LabSh, *LabKl;
  QComboBox *ComBoxSh, *ComBoxKl, *ComBoxOrg, *ComBoxTitle, *ComBoxDocType, *ComBoxAcT;
  QComboBox* RGSum;
  QCheckBox *CBoxAcType, *CBoxNotSh, *CBoxPrim, *CBoxNotCheck;
  QPlainTextEdit* REPrint;
  QTableWidget* StGridTab;
  std::vector<TAccElem> tabElems;  // the operations of the table's data rows
  // The operation blank.
  QComboBox* CBoxBlank = nullptr;
  QPlainTextEdit* MemoPrintBlank = nullptr;
  QPushButton* ButRunPrint = nullptr;
  // Turnover.
  QLineEdit *MEBegin, *MEEnd;
  QPushButton *ButVedSh, *ButRefVed;
  QLabel* LabVedSh;
  QTableWidget *StGMag, *StGItems;
  std::vector<TRecVedSh> ved;
  // The find dialog.
  QDialog* FindD;
  QLineEdit* FindText_;
  QCheckBox *FindCase, *FindUp;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  std::unique_ptr<MoneyListModel> model_;
  void rights();
  void refreshList(int select);
  void LoadSize();
  void SaveSize();
  bool shown_ = false;
};

class TFormAccountFut : public TFormFundament {
  Q_OBJECT

 public:
  explicit TFormAccountFut(QWidget* parent = nullptr);
  ~TFormAccountFut() override;

  TMoneyJournal j{true};
  void ButInsClick();
  void ButEditClick();
  void ButCopyClick();
  void ButDelClick();
  void Move(int kind, bool month);
  void ButPrintClick();
  // "Начать печать журнала": the print view's file to the text printing.
  void ButPrnClick();
  void RunRep();
  void RunRepItems(int row, int col);
  void MenuAddRec(bool choose);
  void MenuAddPlusClick();
  void InsFact(bool fromDebt);
  void InMagGrid();
  void ShowCard();
  int Current() const;

  std::function<bool()> chooseTop;
  std::function<bool(EditorKind)> runEditor;

  QTabWidget* PCAccount;
  QWidget *ShList, *ShParam, *ShPrint, *TabSheet1, *TabSheet2, *TabSheetKl;
  QPushButton *ButIns, *ButDel, *ButEdit, *ButCopy, *ButExit, *ButPrint2, *ButList, *ButParam, *ButPrn;
  QTableView* StGList;
  QMenu* PMenuList;
  QList<QAction*> menuItems;
  QLineEdit *MEDatB, *MEDatE;
  QCheckBox* CBoxAcType;
  QComboBox* ComBoxAcT;
  QPlainTextEdit* MemoPrint;
  QString PrintFN;
  // Calendar.
  QDateEdit *DTPBegin, *DTPEnd;
  QComboBox *ComBoxSh01, *ComBoxSh02;
  QPushButton* BRefresh;
  QTableWidget *StGRep, *StGItems2, *StGItems, *StGItems3, *StGItems4;
  PlanCalendar cal;
  PlanItemGrids grids;
  // Expense table and card.
  QComboBox *ComBoxKl, *ComBoxM;
  QPushButton *ButRef2, *ButRepKl;
  QTableWidget* StGMag;
  QLabel* LabKlName;
  QTableWidget* StGKlient;
  ExpenseTable table;
  std::vector<std::pair<int32_t, QString>> ListKl;  // the rows of the table
  int SelYear = 2000;
  bool ReadOnly = false;

 private:
  std::unique_ptr<MoneyListModel> model_;
  void reload();
  int32_t ShPlan() const;
  int32_t ShFakt() const;
  void fillItemGrid(QTableWidget* g, const std::vector<TRepFutItems>& items, bool colours);
  void editItem(const std::vector<TRepFutItems>& items, int row);
  int repRow_ = -1, repCol_ = -1;
};

// Window sizes and options: OPTIONS in SQL mode, "options.ini" of COMMON in
// file mode; errors swallowed.
int ReadWinOpt(const QString& sec, const QString& key, int def);
void WriteWinOpt(const QString& sec, const QString& key, int val);

// Registers the money windows in the shell's registry and installs the
// journals' pickers, reason prompt and service password.
void registerMoneyWindows(shell::WindowRegistry& r);

}  // namespace lmw::money
