#pragma once
// Purchase history of a goods item: every accepted receipt line, newest
// first, for the history window; and the five latest purchases kept in a
// goods-list item.
#include <QString>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {

class TBzElem;
struct Prihod_1;
struct Prihod_2;

struct TRecHistoryPrh {
  TDateTime Dat = 0;
  double Kol = 0, KolMP = 0, ZCen = 0, UCen = 0;
  int32_t KodPst = 0;
  QString NamePst;
  int32_t DocNom = 0;
  static TRecHistoryPrh Create01(TDateTime dat, double kol, double kolMP, double zcen, double ucen, int32_t kodPst,
                                 int32_t docNom);
};

// The posted and saved receipt lines of goods number nn with a quantity
// above 0, newest first (of equal dates the later read stands above).
std::vector<TRecHistoryPrh> PurchaseHistory(double nn);
// The posted receipt lines of goods nn, from the database or the files (the
// two sides of the storage's ForEachPurchase).
void ForEachPurchaseSQL(double nn, const std::function<void(const Prihod_1&, const Prihod_2&)>& add);
void ForEachPurchaseFile(double nn, const std::function<void(const Prihod_1&, const Prihod_2&)>& add);
// A cell of the history grid; mp: "Количество в МП".
QString HistoryCell(const TRecHistoryPrh& r, int col, bool mp);
// Keeps the item's five entries the five newest purchases.
void InsertPurchase(TBzElem& e, TDateTime dat, double kol, double cen, double cz);

}  // namespace lmw
