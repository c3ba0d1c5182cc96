#pragma once
// The manufacturers' codes (or shelf life) and the units of measure of the
// catalogue, each with the copy buffer and the pass that writes the
// catalogue's values into every stored document line.
#include "goods/editors/CodesUnits.h"
#include "goods/editors/ui/FormEditAttr.h"

namespace lmw::goods {

// What the two editors share: "Запомнить", "Вставить", "Редактировать",
// "Проставить значения во все документы" and the sort switch.
class TFormEditCodesBase : public TFormEditAttr {
 public:
  using TFormEditAttr::TFormEditAttr;

  void InGrid(int acol, int arow) override;
  void MenuSaveClick();
  void MenuInsClick();
  void MenuEditClick() { EditColumn(2); }
  // Saves the marked rows, asks, then the eight-file pass; in SQL mode the
  // documents are not in the store's files, so it stops after the save.
  void MenuSetAllClick();

  QAction *MenuSave, *MenuIns, *MenuEdit, *MenuSetAll;

 protected:
  void AddCopyMenus();
  virtual QString Text(const Baz& b, int col) const = 0;
  virtual bool SetText(Baz& b, int col, const QString& t) const = 0;
  virtual DocAttrWriter Writer() const = 0;
  // The column the copy buffer works on for the current column; -1 none.
  virtual int BufColumn(int col) const { return EditableColumn(col) ? col : -1; }
  QString CellText(const TBzElem& e, int col) const override { return Text(e.b, col); }
};

class TFormEditArt : public TFormEditCodesBase {
 public:
  explicit TFormEditArt(QWidget* parent = nullptr);
  void LoadOfFileClick(bool onlyEmpty);
  QAction *MenuLoadOfFile, *MenuLoadOfFile2;

 protected:
  void showEvent(QShowEvent* e) override;
  QString Text(const Baz& b, int col) const override { return ArtText(b, col); }
  bool SetText(Baz& b, int col, const QString& t) const override { return SetArtText(b, col, t); }
  DocAttrWriter Writer() const override { return ArtWriter(*StGEdit); }
  bool EditableColumn(int col) const override { return col >= 2 && col <= 4; }
  void CopyFields(const TBzElem& row, Baz& rec) const override { CopyArtToCard(row, rec); }
  void SaveItemSql(const TBzElem& row) override { SaveArtSql(row); }
};

class TFormEditMera : public TFormEditCodesBase {
 public:
  explicit TFormEditMera(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* e) override;
  QString Text(const Baz& b, int col) const override { return col == 2 ? b.name7() : QString(); }
  bool SetText(Baz& b, int col, const QString& t) const override { return col == 2 && SetMeraText(b, t); }
  DocAttrWriter Writer() const override { return MeraWriter(*StGEdit); }
  bool EditableColumn(int col) const override { return col == 2; }
  int BufColumn(int) const override { return 2; }
  void CopyFields(const TBzElem& row, Baz& rec) const override { CopyMeraToCard(row, rec); }
  void SaveItemSql(const TBzElem& row) override { SaveMeraSql(row); }
};

}  // namespace lmw::goods
