#pragma once
// "Редактирование штрих-кодов": the unit and package barcodes, the package
// quantities and the marking of every goods item, with the EAN-13 check and
// generation, the barcode text file, the exports and the copies into the
// stored documents.
#include "goods/editors/BarCodes.h"
#include "goods/editors/ui/FormEditAttr.h"

class QPushButton;

namespace lmw::goods {

class TFormEditName6 : public TFormEditAttr {
 public:
  explicit TFormEditName6(QWidget* parent = nullptr);

  void InGrid(int acol, int arow) override;
  void MenuSavePrimClick();
  void MenuInsPrimClick();
  void MenuEditClick();
  void MenuSetCodeClick();
  void MenuSaveToFileClick();
  void LoadOfFile(BarCodeLoad mode);
  void MenuExpExcelClick();
  void MenuExpCalcClick();
  void MenuGenerateBarCodeClick();
  void MenuGenerateAllBarCodeClick();
  void MenuTestBarCodeClick();
  void MenuSetAllClick();
  void ButSetToDocClick();

  QAction *MenuSavePrim, *MenuInsPrim, *MenuEdit, *MenuSetCode, *MenuSaveToFile, *MenuLoadOfFile,
      *MenuLoadOfFile2, *MenuLoadOfFile3, *MenuExpExcel, *MenuExpCalc, *MenuGenerateBarCode,
      *MenuGenerateAllBarCode, *MenuTestBarCode, *MenuSetAll;
  QPushButton* ButSetToDoc;

 protected:
  void showEvent(QShowEvent* e) override;
  QString CellText(const TBzElem& e, int col) const override;
  bool EditableColumn(int col) const override { return col >= 2 && col <= 7; }
  bool NumericColumn(int col) const override { return col == 3 || col == 5; }
  void CopyFields(const TBzElem& row, Baz& rec) const override { CopyBarCodesToCard(row, rec); }
  void SaveItemSql(const TBzElem& row) override { SaveBarCodesSql(row); }
};

}  // namespace lmw::goods
