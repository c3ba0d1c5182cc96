#pragma once
// The goods selection of one goods item by code ("Выбор товара"): the
// goods-card buffer the invoice fills, the batches of the goods as the
// dialog lists them, their order, the spreading of a quantity over them and
// the texts the dialog shows.
#include <QString>
#include <functional>

#include "store/records/RecordsGoods.h"

namespace lmw {

class TBzElem;
class TStGCollect;

struct TGoodsCardBuf {
  Baz b;               // first batch of the goods; model -1: none chosen
  double OstAll = 0;   // stock of all batches
  double Kol = 0;      // entered quantity
  bool DifCen = false, DifMP = false;
};
TGoodsCardBuf& goodsCardBuf();

// Fills the buffer for goods code Code from the batches of Baza (entered
// quantity 0): the first batch of the code or of its goods identity, the
// stock of all of them and whether their prices or pack sizes differ. The
// goods identity, or 0.
int32_t SelectInfoTFromList(const TStGCollect& baza, double code);

// Cell ACol of a batch row.
QString TSelCell(const TBzElem& e, int col);
// The grid order: identity, priority, price, then dates; never 0.
int TSelCompare(const TBzElem& a, const TBzElem& b);
// Copies the batches of Baza of the goods (by code, or identity when above
// 0) into Sel, in the grid order.
void TSelList(const TStGCollect& baza, TStGCollect& sel, double code, int32_t uid);
// Spreads Kol over the rows in grid order; false when stock fell short.
bool TSelSpread(TStGCollect& sel, double kol);
// The stock line of the buffer's goods ("МП = ..." ).
QString TSelOstLine(const TGoodsCardBuf& g);
// Free quantity as whole packs and pieces "%3d / %3d" (both 0 without a
// pack size).
QString TSelPacks(double kol, double mip);
// The status line of a batch row.
QString TSelStatusLine(const TBzElem& e);
// A typed quantity (or packs times the pack size) checked against the stock:
// the new entered quantity, or Old with Ok false.
double TSelEnteredKol(const QString& text, bool packs, double old, bool& ok);

}  // namespace lmw
