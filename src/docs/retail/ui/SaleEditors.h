#pragma once
// The list editors of the discount rules ("Система скидок", "Накопительная
// система скидок", "Скидки для товаров", "Скидки для клиентов") and the
// client lists built on the last one: rows are marked "Удал." with Del and
// dropped only by "Сохранить", which rewrites the list in the grid's order.
#include <QPointer>
#include <memory>

#include "common/ui/grids/FormEditStandart.h"
#include "model/journals/ListElems.h"
#include "store/FileTable.h"

class QMenu;
class QAction;

namespace lmw {

// What the editors share: the popup menu (Ins and Del), the deletion marks,
// the unsaved-changes flag and "," "." typed as the decimal separator.
class TFormSaleListBase : public TFormEditStandart {
 public:
  explicit TFormSaleListBase(QWidget* parent = nullptr);
  bool IsEdit() override { return Changed; }
  virtual void MenuInsClick() = 0;
  void MenuDelClick();

  QMenu* PMenu = nullptr;
  QAction* MenuIns = nullptr;
  QAction* MenuDel = nullptr;
  bool Changed = false;

 protected:
  // The popup menu's two items and the columns in which cells are edited.
  void SetUpEditing(const QString& ins, const QString& del, std::initializer_list<int> editable);
  virtual void ToggleDel(int ind) = 0;
  // The cell's number, or false (the value stays) for a text that is none.
  bool CellNumber(double& v) const;
  // The column titles of row 0, from column 1.
  void SetTitles(const QStringList& titles);

 private:
  std::vector<int> editable_;
};

// The rows of one record kind, each item an Elem with Rec and FDel.
template <class Elem>
class TFormSaleRows : public TFormSaleListBase {
 public:
  using TFormSaleListBase::TFormSaleListBase;
  using Rec = decltype(Elem::Rec);
  Elem* Item(int i) const { return StGEdit->As<Elem>(i); }
  bool TestFlagEdit(int i) override { return !Item(i)->FDel; }
  // The records of the rows in the grid's order, marked ones left out.
  std::vector<Rec> Records() const {
    std::vector<Rec> out;
    for (int i = 0; i < StGEdit->Count(); ++i)
      if (!Item(i)->FDel) out.push_back(Item(i)->Rec);
    return out;
  }

 protected:
  void Fill(const std::vector<Rec>& recs) {
    StGEdit->FreeAll();
    for (const Rec& r : recs) StGEdit->Insert(std::make_unique<Elem>(Elem::CreateNew(r)));
    StGEdit->GridRefresh();
    Changed = false;
  }
  void Add(const Rec& r) {
    StGEdit->Insert(std::make_unique<Elem>(Elem::CreateNew(r)));
    Changed = true;
    StGEdit->GridRefresh();
  }
  void ToggleDel(int ind) override {
    Item(ind)->FDel = !Item(ind)->FDel;
    Changed = true;
  }
  // The number typed into a cell of row arow, given to set; a threshold
  // re-sorts the rows. A text that is no number changes nothing.
  template <class Set>
  void TakeNumber(int arow, bool threshold, Set&& set) {
    double v;
    if (arow < 0 || arow >= StGEdit->Count() || !CellNumber(v)) return;
    set(Item(arow)->Rec, v);
    if (threshold) {
      StGEdit->ReInsert();
      StGEdit->GridRefresh();
    }
    Changed = true;
  }
};

// "Редактирование системы скидок": the scale by document sum.
class TFormEditSale2 : public TFormSaleRows<TSysSaleElem> {
 public:
  explicit TFormEditSale2(QWidget* parent = nullptr);
  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int) override { return {}; }
  void MenuInsClick() override;
};

// "Редактирование накопительной системы скидок": five percent columns.
class TFormEditSale4 : public TFormSaleRows<TSysSaleBankElem> {
 public:
  explicit TFormEditSale4(QWidget* parent = nullptr);
  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int) override { return {}; }
  void MenuInsClick() override;
};

// "Редактирование скидки для товаров": goods from the goods picker.
class TFormEditSale3 : public TFormSaleRows<TTovSaleElem> {
 public:
  explicit TFormEditSale3(QWidget* parent = nullptr);
  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int) override { return {}; }
  void MenuInsClick() override;
  // Adds the goods the picker chose (after it returned OK). The picker
  // "Список товаров" is made on the first Ins and freed with the editor.
  void AddChosenGoods();
};

// "Редактирование списока товаров без скидок": the goods of the goods
// discount list, the ones an invoice discount leaves at their price. Goods
// come from the picker; a goods item already listed is not added again, and
// the rows' thresholds and percents are kept as they are.
class TFormEdFS : public TFormSaleRows<TTovSaleElem> {
 public:
  explicit TFormEdFS(QWidget* parent = nullptr);
  void SetData() override;
  void SaveData() override;
  void InGrid(int, int) override {}  // nothing is typed: goods come from the picker
  QString StrFind(int) override { return {}; }
  void MenuInsClick() override;
  void AddChosenGoods();
};

// Clients with one value each, sorted by name and searched by typing it:
// "Скидки для клиентов" and its kin. Ins takes a client from the directory.
class TFormSaleClients : public TFormSaleRows<TSaleElem> {
 public:
  explicit TFormSaleClients(QWidget* parent = nullptr);
  void SetData() override;
  void SaveData() override;
  QString StrFind(int ind) override;
  void MenuInsClick() override;
  // Adds a client chosen in the directory; codes of 1000 and less add nothing.
  void AddClient(int32_t code);

 protected:
  // The list's file, made empty when missing (under the write lock).
  virtual const StoreFile& ListFile() const = 0;
  void TestFile();
};

// "Редактирование скидки для клиентов": the percent in column 3.
class TFormEditSale : public TFormSaleClients {
 public:
  explicit TFormEditSale(QWidget* parent = nullptr);
  void InGrid(int acol, int arow) override;

 protected:
  struct Unfinished {};
  // For descendants, which call Finish last in their own constructor.
  TFormEditSale(QWidget* parent, Unfinished);
  const StoreFile& ListFile() const override { return fileTable().fsalekl; }
  // The value column's title and text.
  virtual QString ValueTitle() const { return QStringLiteral("  Скидка(%)"); }
  virtual QString ValueText(double v) const;
  // Names the window, makes the list's file and sets the titles.
  void Finish(const QString& objectName, const QString& caption);
};

}  // namespace lmw
