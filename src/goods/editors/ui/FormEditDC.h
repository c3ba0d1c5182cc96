#pragma once
// "Дополнительные цены": prices 1 to 3 with their modes and the fixed prices
// 8 to 10, the administrator's commands and the price file.
#include "goods/editors/PriceAttrs.h"
#include "goods/editors/ui/FormEditAttr.h"

namespace lmw::goods {

class TFormEditDC : public TFormEditAttr {
 public:
  explicit TFormEditDC(QWidget* parent = nullptr);

  void InGrid(int acol, int arow) override;
  // A double click or Space on a mode cell.
  void CycleMode();
  void PMenuDCPopup();
  void MenuServ1Click();
  void MenuServ2Click();
  void LoadOfFileClick(bool onlyEmpty);

  QAction *MenuServ1, *MenuServ2, *LoadOfFile, *LoadOfFile2;

 protected:
  void showEvent(QShowEvent* e) override;
  QString CellText(const TBzElem& e, int col) const override;
  bool EditableColumn(int col) const override { return DCPriceCell(col).index != 0; }
  bool NumericColumn(int col) const override { return DCPriceCell(col).index != 0; }
  AttrMatch SaveMatch() const override { return AttrMatch::BySameBz; }
  void CopyFields(const TBzElem& row, Baz& rec) const override { CopyStNacToCard(row, rec); }
  void SaveItemSql(const TBzElem& row) override;
};

}  // namespace lmw::goods
