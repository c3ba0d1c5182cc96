#pragma once
// The standard printed view of an invoice by recipe: the product lines
// (every line in the expanded view) with prices brought to two decimals,
// the total and the total in words.
#include <QStringList>
#include <vector>

namespace lmw {

struct Naklad_1;
struct Prihod_2;

// The total: over the product lines, the price rounded to 2 decimals by
// the quantity.
double NklFoodPrintTotal(const std::vector<Prihod_2>& lines);
// The view's lines, lines in the grid's order.
QStringList NklFoodText(const Naklad_1& z, const std::vector<Prihod_2>& lines, bool expanded);

}  // namespace lmw
