#pragma once
// The editors of a text of the goods card (names, customs numbers, countries,
// additional codes, notes and certificate dates) and of the VAT rates.
#include "goods/editors/MoreAttrs.h"
#include "goods/editors/ui/FormEditAttr.h"

namespace lmw::goods {

// One text field of the card edited in column 2, with the copy buffer.
class TFormEditTextAttr : public TFormEditAttr {
 public:
  struct Field {
    QString (*get)(const Baz&);
    void (*set)(Baz&, const QString&);
    int width;
    const char* key;  // the data module's field name
  };

  void InGrid(int acol, int arow) override;
  void MenuSavePrimClick();
  void MenuInsPrimClick();
  void MenuEditClick() { EditColumn(2); }
  QAction *MenuSavePrim, *MenuInsPrim, *MenuEdit;

 protected:
  TFormEditTextAttr(const QString& objName, const QString& caption, Field f, QWidget* parent);
  // "Запомнить …", "Вставить …", the edit command.
  void AddCopyMenus(const QString& save, const QString& ins, const QString& edit);
  void AddSortMenu();
  QString CellText(const TBzElem& e, int col) const override { return col == 2 ? F.get(e.b) : QString(); }
  bool EditableColumn(int col) const override { return col == 2; }
  bool SetText(TBzElem& e, const QString& t);
  void CopyFields(const TBzElem& row, Baz& rec) const override { F.set(rec, F.get(row.b)); }
  void SaveItemSql(const TBzElem& row) override;
  Field F;
};

// A 30-character text with the "примечание" copy commands.
class TFormEditNote30 : public TFormEditTextAttr {
 protected:
  TFormEditNote30(const QString& objName, const QString& caption, Field f, const QString& head, QWidget* parent);
  void showEvent(QShowEvent* e) override;
  QString Head;
};

class TFormEditGTD : public TFormEditNote30 {
 public:
  explicit TFormEditGTD(QWidget* parent = nullptr);
};

class TFormEditN3 : public TFormEditNote30 {
 public:
  explicit TFormEditN3(QWidget* parent = nullptr);

 protected:
  QString CodeStatus(const TBzElem& e) const override;
};

class TFormEditName8 : public TFormEditTextAttr {
 public:
  explicit TFormEditName8(QWidget* parent = nullptr);
  void MenuSetCodeClick();
  void MenuSaveToFileClick();
  void MenuLoadOfFileClick();
  QAction *MenuSetCode, *MenuSaveToFile, *MenuLoadOfFile;

 protected:
  void showEvent(QShowEvent* e) override;
  void CopyFields(const TBzElem& row, Baz& rec) const override { rec.setName8(row.b.name8().trimmed()); }
  void SaveItemSql(const TBzElem& row) override;
};

// The new name kept in Prim, padded with underscores; closing always asks.
class TFormEditName : public TFormEditAttr {
 public:
  explicit TFormEditName(QWidget* parent = nullptr);

  bool IsEdit() override { return true; }
  void SetData() override;
  void InGrid(int acol, int arow) override;
  void MenuSaveNameClick();
  void MenuInsNameClick();
  void LoadOfFileClick();
  QAction *MenuSaveName, *MenuInsName, *LoadOfFile;

 protected:
  void showEvent(QShowEvent* e) override;
  QString CellText(const TBzElem& e, int col) const override { return col == 2 ? e.More().Prim : QString(); }
  bool EditableColumn(int col) const override { return col == 2; }
  void CopyFields(const TBzElem& row, Baz& rec) const override { rec.setName(row.More().Prim.left(120)); }
  void SaveItemSql(const TBzElem& row) override;
};

class TFormEdNDS : public TFormEditAttr {
 public:
  explicit TFormEdNDS(QWidget* parent = nullptr);

  void InGrid(int acol, int arow) override;
  void MenuSetPrClick();
  void MenuNDS18Click();
  QAction *MenuSetPr, *MenuNDS18;

 protected:
  void showEvent(QShowEvent* e) override;
  QString CellText(const TBzElem& e, int col) const override;
  bool EditableColumn(int col) const override { return col == 2 || (col == 3 && StGEdit->ColCount() > 3); }
  bool NumericColumn(int col) const override { return col == 2 || col == 3; }
  QString CodeStatus(const TBzElem& e) const override { return NdsStatus(e.b); }
  void CopyFields(const TBzElem& row, Baz& rec) const override { CopyNdsToCard(row, rec); }
  void SaveItemSql(const TBzElem& row) override { SaveNdsSql(row); }
};

// The note and, with the fast wholesale switch, the certificate date and the
// supplier; a sort by the manufacturer's code, the notes file and the import
// of notes by the manufacturer's code.
class TFormEditPrim : public TFormEditTextAttr {
 public:
  explicit TFormEditPrim(QWidget* parent = nullptr);

  void InGrid(int acol, int arow) override;
  void MenuEditPrimClick();
  void MenuSpecSortClick();
  void MenuExpTxtClick();
  void MenuImportClick();
  void PopMenuEditPrimPopup();
  QAction *MenuSpecSort, *MenuExpTxt, *MenuImport;

 protected:
  void showEvent(QShowEvent* e) override;
  QString RowKey(const TBzElem& e) const override;
  QString CellText(const TBzElem& e, int col) const override;
  bool EditableColumn(int col) const override { return col == 2 || (col == 3 && StGEdit->ColCount() > 3); }
  QString EditMask(int col) const override { return col == 3 ? QStringLiteral("00.00.00; ") : QString(); }
  void CopyFields(const TBzElem& row, Baz& rec) const override;
  void SaveItemSql(const TBzElem& row) override;
};

}  // namespace lmw::goods
