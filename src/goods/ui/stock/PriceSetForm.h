#pragma once
// The price-list window: the list of price lists with its commands, the
// grid page where a list is composed from the goods (loaded on entering the
// page, saved on leaving it or closing), and the print page.
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "common/ui/FormFundament.h"
#include "common/ui/grids/StGGrid.h"
#include "model/goods/BzElem.h"
#include "model/goods/BzListRec.h"

namespace lmw::goods {

struct TNameRec {
  QString Name;
};

// "Скидка / наценка": the percent, the base price and the rounding.
class TFormSalePrc : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormSalePrc(QWidget* parent = nullptr);
  QLineEdit* EdProc;
  QComboBox *CBoxBCen, *CBoxR;
  QPushButton *BSave, *BExit;
  double Proc = 0;
  int BaseIndex = 0, RoundIndex = 0;
  void BSaveClick();
};
// Shows the dialog; true with the choices when confirmed.
bool AskSalePrcDialog(QWidget* owner, double& percent, int& base, int& round);

class TFormPriceSet : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormPriceSet(QWidget* parent = nullptr, int account = -1);
  ~TFormPriceSet() override;

  // The list page.
  QString SelectedName() const;  // empty when no list is selected
  void ButNewClick();
  void ButDelClick();
  void ButCopyClick();
  // Renames the selected list to the typed name (the edit over the cell).
  bool RenameTo(const QString& name);
  void ButEditClick();
  void MenuNetClick();

  // The page protocol.
  void LoadPriceList(const QString& path);
  void SavePriceList(const QString& path);
  void SetEditMode(bool editable);
  void ShowPage(int index);

  // The grid page.
  void SetPriceKind(int kind);
  void SBInsClick();
  // A drop at data row r of the rows grid (r < 0: append).
  void DropAt(int r);
  void SBDelClick();
  void SBUpClick();
  void SBDownClick();
  // Discount or markup in the current column.
  void ApplySale(double percent, int baseIndex, int roundIndex);
  void RefreshKol();
  void RefreshCen();
  void SortRows(int codeSort);
  // A typed price for the current cell; false when the text is no number.
  bool TypePrice(const QString& text);

  // The print page.
  void MakePrintView();
  QString PrintViewFile() const;
  bool MenuSaveTo(const QString& path);
  // Sends the view to a handheld: writes price2.t, price2_a.t, price2.zz in
  // the work folder and moves price2.zz to destDir. True when sent.
  bool SendToHandheld(const QString& destDir);

  // The report print of the rows, shown in a preview.
  void PrintPriceFR();
  // The rows grid as a spreadsheet.
  void MenuExcelClick();
  void MenuCalcClick();
  std::vector<std::vector<QString>> GridTexts() const;

  TPriceRec* Row(int i) const { return StGPrice->As<TPriceRec>(i); }
  std::vector<TPriceRec> Rows() const;
  TBzElem* Goods(int i) const { return StGBaza->As<TBzElem>(i); }

  QTabWidget* PCPrice;
  QWidget *SheetList, *SheetGrid, *SheetPrint;
  TStGGrid *StGList = nullptr, *StGBaza = nullptr, *StGPrice = nullptr;
  QPushButton *ButNew, *ButDel, *ButCopy, *ButEdit, *ButExit;
  QPushButton *SBIns, *SBDel, *SBUp, *SBDown, *ButRefKol, *ButPrint;
  QCheckBox *CBoxAutoRefKol, *CBoxNulPos, *CBoxGr, *CBoxKol;
  QPushButton* ButPrintFR;
  QComboBox* CBoxBlank;
  QPlainTextEdit* MemoBlank;
  QLineEdit* GEdit;
  QMenu *PMList, *PMBaza, *PMPrice, *PMenuPrint;
  QAction *MenuNet, *MenuInsSt, *MenuDelSt, *MenuRefCen, *MenuRefKol, *MenuSale, *MenuSortName, *MenuSortGrup;

  QString PDir, ArhDir, StFind, PrintFN;
  int CodeCen = 0, CodeSort = 0, Account = 0;
  int HBlock = 0;
  QString NameBlock;
  bool FlagOnlyVideo = false;

  // The destination folder of the handheld send (the handheld subsystem's
  // question); empty cancels.
  static std::function<QString(QWidget* owner)>& AskHandheldDir();
  // The blanks of price lists from the register into the selector (one
  // plain entry when none is registered); the chosen blank's file.
  void FillBlankSelector();
  QString CurrentBlankFile() const;
  void MenuEditBlankClick();
  // The percent, base and rounding of the discount dialog; false cancels.
  static std::function<bool(QWidget* owner, double& percent, int& base, int& round)>& AskSalePrc();

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void LeaveGrid();
  void ReleaseLock();
  void LoadGoods();
  void SortGoods();
  void RefreshList();
  bool Varnet() const;
  QActionGroup* kindGroup_ = nullptr;
  int lastPage_ = 0;
  bool changing_ = false;
  std::vector<TNameRec*> names_;
};

}  // namespace lmw::goods
