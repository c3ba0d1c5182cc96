#pragma once
// The standard printed views of the invoices whose lines come in groups (a
// head line followed by the lines it is made of): by recipe (a product and
// its raw materials) and by kits (a kit and its components). The head rows
// are printed with prices brought to two decimals, the other rows only in
// the expanded view and with their quantity only; the total and the total
// in words.
#include <QStringList>
#include <functional>
#include <vector>

namespace lmw {

struct Naklad_1;
struct Prihod_2;

struct TGroupPrint {
  QStringList firm;  // the lines above the number
  std::function<bool(const Prihod_2&)> isHead;
  std::function<double(const Prihod_2&)> headKol;  // the quantity a head line sells
  std::function<QString(const Prihod_2&)> name;
};

// The total: over the head lines, the price rounded to 2 decimals by the
// quantity.
double GroupPrintTotal(const TGroupPrint& rules, const std::vector<Prihod_2>& lines);
QStringList GroupInvoiceText(const TGroupPrint& rules, const Naklad_1& z, const std::vector<Prihod_2>& lines,
                             bool expanded);

double NklFoodPrintTotal(const std::vector<Prihod_2>& lines);
// The invoice by recipe's view, lines in the grid's order.
QStringList NklFoodText(const Naklad_1& z, const std::vector<Prihod_2>& lines, bool expanded);

}  // namespace lmw
