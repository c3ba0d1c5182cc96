#include "production/recipes/ui/FormListBz3.h"

#include <QAction>
#include <QPushButton>
#include <memory>

#include "production/recipes/FoodList.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

TFormListBz3::TFormListBz3(QWidget* parent) : goods::TFormListBz(parent) {
  setObjectName(QStringLiteral("FormListBz3"));
  setWindowTitle(QStringLiteral("Выбор готовой продукции"));
  // The base filled itself from the catalogue while it was being built;
  // this picker lists the finished products instead.
  StGColBaza->FreeAll();
  StGColBazaSetData();
  StGColBaza->GridRefresh();
  ButAdd->setEnabled(false);
  MenuFull->setEnabled(false);
  FHide = true;  // closing hides it: its owner keeps the loaded list
}

void TFormListBz3::StGColBazaSetData() {
  {
    FlatStoreLocker lock(FlatLockRead);
    // The file is expected to exist: an error reaches the caller.
    TypedFile<TFoodList> t(fileTable().foodlist);
    t.open();
    recs_ = t.readMany(0, t.count());
    t.close();
  }
  goods::ListBzItems items;
  for (const TFoodList& r : recs_) items.push_back(std::make_unique<TBzElem>(TBzElem::Create08(r)));
  goods::SortListBz(items);
  for (auto& e : items) StGColBaza->AtInsert(StGColBaza->Count(), std::move(e));
  RebuildTree();
}

double TFormListBz3::GetCen(double code) const { return FoodPrice(recs_, code); }

}  // namespace lmw
