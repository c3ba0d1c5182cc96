#pragma once
// The markup, extra price and percent editors and the additional prices
// editor: their value cells, the markup over a column, the price modes, the
// price file and the rewrite of this month's invoices.
#include <QDate>
#include <QString>

#include "docs/DocDialogs.h"
#include "goods/editors/AttrEdit.h"

namespace lmw::goods {

// ---- standard markups, extra prices and percents ----

// Which arrays and elements a member's value columns edit.
enum class StNacKind {
  StNac,     // columns 2..8: snac 1..7
  StNac05,   // 2..8: snac 1..7, 9..15: snac2 1..7
  StNac04,   // column 2: snac 4
  Polit,     // column 2: snac 1
  MaxSale,   // column 2: snac 2
  DutySale,  // column 2: snac 3
};
// The field a column edits: {false, i} snac[i], {true, i} snac2[i]; index 0
// when the column holds no value.
struct StNacCell {
  bool second = false;
  int index = 0;
};
StNacCell StNacCellOf(StNacKind kind, int col);
double StNacValue(const Baz& b, StNacCell c);
void SetStNacValue(Baz& b, StNacCell c, double v);
int StNacColumnCount(StNacKind kind);
// A typed number into the cell's field: a text that is no number keeps the
// value; true when the value changed (the row is then marked).
bool TakeStNacNumber(Baz& b, StNacCell c, const QString& text);
// Decimals of the rounding choice 0..4 ("до 100 рублей" .. "до 1 копейки").
int StNacRoundDigits(int roundChoice);
// "Скидка/наценка в текущей колонке" with the dialog's values: every row of
// the grid marked and, where the base gives a price, the column's value set
// to the rounded base plus the percent. A column with no value changes no
// row. The purchase price is a base only with the purchase-price right.
void StNacBulk(TStGCollect& g, StNacKind kind, int col, const TSaleValues& v, bool purchaseRight);
// Both arrays of a row into the stored batch.
void CopyStNacToCard(const TBzElem& row, Baz& rec);

// ---- additional prices ----

// Price columns 2, 4, 6 (snac 1..3), 8, 9, 10 (snac2 1..3); mode columns 3,
// 5, 7 (snac 4..6).
StNacCell DCPriceCell(int col);
int DCModeElement(int col);  // 4..6, 0 for another column
QString DCModeText(double mode);
// The next mode: (nearest whole number + 1) modulo 3.
double DCNextMode(double mode);
// Every row's modes to fixed, every row marked.
void DCSetAllFixed(TStGCollect& g);
// "code;price 1;price 2;price 3;" lines: each non-zero price of the file
// into the rows of the code (onlyEmpty: only where the row's price is zero).
// Throws AttrFileError.
void DCLoadFile(TStGCollect& g, const QString& path, bool onlyEmpty);
// The rows' whole snac into the lines of the stored, posted sales invoices
// (number above 0, both flags set) dated in the month of `today`; the first
// row of a code. Takes the write lock itself. Returns the lines written.
int DCRewriteMonthInvoices(const TStGCollect& g, const QDate& today, const StageProgress& progress = {});

}  // namespace lmw::goods
