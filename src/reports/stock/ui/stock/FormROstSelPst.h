#pragma once
// "Остатки товаров поставщика (1)": the supplier's goods with their stock
// and last receipts, the order typed in the grid's "Заказ" column and the
// order print on the second print page.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/ROstSelPst.h"

class QPlainTextEdit;
class QPushButton;
class QCheckBox;
class QMenu;
class QAction;

namespace lmw::reports {

class TFormROstSelPst : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormROstSelPst(QWidget* parent = nullptr, std::unique_ptr<TRepROstSelPst> rep = nullptr);
  void Work() override;
  // The grid as it stands, typed orders included.
  RepGrid GridNow() const;
  virtual void ButWork2Click();
  void ButPrint3Click();
  void StGridSelectCell(int acol, int arow);

  std::unique_ptr<TRepROstSelPst> Rep;
  QWidget* SheetPrint3 = nullptr;
  QPlainTextEdit* MemoPrint3 = nullptr;
  QPushButton *ButPrint3 = nullptr, *ButWork2 = nullptr;

 protected:
  // Fills the base grid from the report's table.
  void ShowRepGrid();
};

// "Остатки товаров поставщика (2)": stock over a set of accounts, rows
// marked in the grid (Ins, Del) and the list of the marked rows.
class TFormROstSelPstSet : public TFormROstSelPst {
  Q_OBJECT

 public:
  explicit TFormROstSelPstSet(QWidget* parent = nullptr);
  void Work() override;
  void ButWork2Click() override;
  void Print2();
  void ButPrint2Click();
  void MenuSelClick();
  void MenuNotSelClick();
  void SelAll(bool on);
  bool Marked(int row) const;
  TRepROstSelPstSet& RepSet() { return static_cast<TRepROstSelPstSet&>(*Rep); }

  QCheckBox *CBoxZC = nullptr, *CBoxOpt2 = nullptr;
  QWidget* SheetPrint2 = nullptr;
  QPlainTextEdit* MemoPrint2 = nullptr;
  QPushButton* ButPrint2 = nullptr;
  QMenu* PMenuGrid = nullptr;
  QAction *MenuSel = nullptr, *MenuNotSel = nullptr;

 private:
  void mark(int row, bool on);
};

}  // namespace lmw::reports
