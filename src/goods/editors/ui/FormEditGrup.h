#pragma once
// "Редактирование товарных групп": new goods groups and facets for many goods
// at once, one row per goods code, and the command that carries the
// catalogue's groups and facets into the stored documents. The Varnet
// database also keeps three extra group names per goods item.
#include "goods/editors/GroupAttrs.h"
#include "goods/editors/ui/FormEditAttr.h"

namespace lmw::goods {

class TFormEditGrup : public TFormEditAttr {
 public:
  explicit TFormEditGrup(QWidget* parent = nullptr);

  void InGrid(int acol, int arow) override;
  void SetDataFile() override;
  void SetDataSQL() override;
  void SaveData() override;
  // "Проставить значения во все документы".
  void MenuSetAllGrupClick();

  QAction* MenuSetAllGrup;

 protected:
  void showEvent(QShowEvent* e) override;
  QString CellText(const TBzElem& e, int col) const override { return GrupCellText(e, col); }
  bool EditableColumn(int col) const override { return col == 3 || col == 5 || (DopGr() && col >= 6 && col <= 8); }
  QString CodeStatus(const TBzElem& e) const override;
  void CopyFields(const TBzElem& row, Baz& rec) const override { CopyGrupToCard(row, rec); }
  void SaveItemSql(const TBzElem& row) override { SaveGrupSql(row, DopGr()); }
  // The extra group names: the Varnet database only.
  static bool DopGr();
};

}  // namespace lmw::goods
