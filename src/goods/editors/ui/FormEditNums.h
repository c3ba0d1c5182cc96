#pragma once
// The editors that keep a new number beside the stored one: minimum
// consignments, volumes, minimum stock, unit weights, sequence numbers and
// universal codes.
#include "goods/editors/MoreAttrs.h"
#include "goods/editors/ui/FormEditAttr.h"

namespace lmw::goods {

// One number of the card in column 2, the new one in column 3 (shown on a
// marked row); a row is marked while the new number differs from the stored.
class TFormEditNewNum : public TFormEditAttr {
 public:
  struct Field {
    double (*get)(const Baz&);
    void (*set)(Baz&, double);
    const char* key;  // the data module's field name
    int (*digits)();  // decimals of the numbers shown
  };

  void InGrid(int acol, int arow) override;
  void SetDataFile() override;

 protected:
  // `heads`: the headers from column 1.
  TFormEditNewNum(const QString& objName, const QString& caption, Field f, const QList<int>& widths,
                  const QStringList& heads, QWidget* parent);
  void showEvent(QShowEvent* e) override;
  // The stored and new numbers' text.
  virtual QString Fmt(double v) const;
  // Reads a typed new number; false keeps the old one.
  virtual bool ReadNew(const QString& text, double& v) const { return AttrReadNumber(text, v); }
  QString CellText(const TBzElem& e, int col) const override;
  bool EditableColumn(int col) const override { return col == 3; }
  bool NumericColumn(int col) const override { return col == 3; }
  void CopyFields(const TBzElem& row, Baz& rec) const override { F.set(rec, row.CenSel); }
  void SaveItemSql(const TBzElem& row) override;
  void AddSortMenu();
  Field F;
  QStringList Heads;
};

class TFormEditMP : public TFormEditNewNum {
 public:
  explicit TFormEditMP(QWidget* parent = nullptr);
};

class TFormEditVol : public TFormEditNewNum {
 public:
  explicit TFormEditVol(QWidget* parent = nullptr);
  // "Проставить значения во все документы".
  void MenuSetAllDocClick();
  QAction* MenuSetAllDoc;
};

class TFormEditMinKl : public TFormEditNewNum {
 public:
  explicit TFormEditMinKl(QWidget* parent = nullptr);
};

class TFormEditMD : public TFormEditNewNum {
 public:
  explicit TFormEditMD(QWidget* parent = nullptr);
  void MenuSaveClick();
  void MenuInsClick();
  void MenuSetClick();
  QAction *MenuSave, *MenuIns, *MenuSet;
  int32_t BufMD = 0;

 protected:
  QString Fmt(double v) const override { return QString::asprintf("%6d", AttrCode(v)); }
  bool ReadNew(const QString& text, double& v) const override;
  bool FileOnly() const override { return true; }
};

// Net weight in columns 2 and 3, gross weight in 4 and 5 (FlagInfo marks it).
class TFormEditMP2 : public TFormEditAttr {
 public:
  explicit TFormEditMP2(QWidget* parent = nullptr);

  bool TestFlagEdit(int ind) override { return Item(ind)->KeySel || Item(ind)->FlagInfo; }
  bool IsEdit() override;
  void InGrid(int acol, int arow) override;
  void SetDataFile() override;
  // "Перенести вес нетто в вес брутто по всем товарам".
  void MenuSetVBClick();
  QAction* MenuSetVB;

 protected:
  void showEvent(QShowEvent* e) override;
  QString Marker(const TBzElem& e) const override;
  bool RowMarked(const TBzElem& e) const override { return e.KeySel || e.FlagInfo; }
  QString CellText(const TBzElem& e, int col) const override;
  bool EditableColumn(int col) const override { return col == 3 || col == 5; }
  bool NumericColumn(int col) const override { return col == 3 || col == 5; }
  void CopyFields(const TBzElem& row, Baz& rec) const override;
  void SaveItemSql(const TBzElem& row) override;
};

// Every row keeps its new number from the stored one; a new number moves the
// others up to make room, and every row is stored.
class TFormEditSN : public TFormEditAttr {
 public:
  explicit TFormEditSN(QWidget* parent = nullptr);

  bool TestFlagEdit(int) override { return true; }
  bool IsEdit() override { return true; }
  void InGrid(int acol, int arow) override;
  void SetDataFile() override;

 protected:
  void showEvent(QShowEvent* e) override;
  QString Marker(const TBzElem&) const override { return QStringLiteral("   "); }
  // Every listed code is stored: the renumbering moves rows never touched.
  bool RowMarked(const TBzElem&) const override { return true; }
  QString CellText(const TBzElem& e, int col) const override;
  bool EditableColumn(int col) const override { return col == 3; }
  bool FileOnly() const override { return true; }
  void CopyFields(const TBzElem& row, Baz& rec) const override;
};

}  // namespace lmw::goods
