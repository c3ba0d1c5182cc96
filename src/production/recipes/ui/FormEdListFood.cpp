/*
 * Sets up the editing grid for the finished products list and connects it to the list file.
 * SetData fills the rows from the file, InGrid and the insert command change them in memory, and
 * SaveData writes them back.
 */
#include "production/recipes/ui/FormEdListFood.h"

#include <QDialog>

#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "docs/retail/SaleLists.h"
#include "docs/retail/ui/ListBz02.h"
#include "goods/ListBz.h"
#include "production/recipes/FoodList.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

TFormEdListFood::TFormEdListFood(QWidget* parent) : TFormSaleRows(parent) {
  setObjectName(QStringLiteral("FormEdListFood"));
  setWindowTitle(QStringLiteral("Список готовой продукции"));
  StGEdit->SetColCount(3);
  SetFind.reset();  // the list has no typed search
  StGEdit->SetColWidth(0, 48);
  StGEdit->SetColWidth(1, 420);
  StGEdit->SetColWidth(2, 90);
  // No comparison: the rows keep the file's and the insertion's order.
  StGEdit->BindTexts<TFoodRowElem>([](const TFoodRowElem& e, int col, int row) -> QString {
    switch (col) {
      case 0: return SaleMarkText(e.FDel, row);
      // The code is shown without its fraction, padded to five places: 42.5 appears as "   42"
      // before the name.
      case 1: return QString::asprintf("%5d", static_cast<int>(e.Rec.NN())) + QLatin1Char(' ') + e.Rec.Name();
      case 2: return FmtKolType(10, 2, QStringLiteral("n"), e.Rec.Cen1());
    }
    return {};
  });
  SetUpEditing(QStringLiteral("Добавить строку"), QStringLiteral("Удалить строку"), {2, 3});
  SetTitles({QStringLiteral("  Товар"), QStringLiteral("  Цена")});
  resize(580, 420);
  // A failure here is shown as a message and the window is still completed.
  try {
    EnsureFoodList();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  FormCreate();
}

void TFormEdListFood::SetData() { Fill(ReadFoodList()); }

void TFormEdListFood::SaveData() {
  WriteFoodList(Records());
  // Reading back after the write makes the grid show what the file now holds.
  SetData();
}

// Only the price column takes input; edits elsewhere are ignored.
void TFormEdListFood::InGrid(int acol, int arow) {
  if (acol == 2) TakeNumber(arow, false, [](TFoodList& r, double v) { r.setCen1(v); });
}

void TFormEdListFood::MenuInsClick() {
  if (ShowListBz02(this) == QDialog::Accepted) AddChosenGoods();
}

// Reads the shared goods choice, so it must be called after a pick was accepted, as MenuInsClick
// does.
void TFormEdListFood::AddChosenGoods() {
  Add(NewFoodListRow(goods::goodsChoice().ChosenBaz));
  StGEdit->GoToEnd();
}

}  // namespace lmw
