#pragma once
// The arithmetic and the text rules of the goods cards, apart from their
// windows: markups, recalculations, the accounting policy, the hryvnia price,
// the percent dialogs' reading, the section taken from a group name, and the
// number and date texts of the card fields.
#include <QString>
#include <cstdint>
#include <optional>

#include "base/dates/DateTime.h"

namespace lmw::goods {

// A field text in the program's number format (globals' decimal separator,
// blanks around allowed); nullopt for anything else, the empty text included.
std::optional<double> CardNumber(const QString& text);
// The text as a number, 0 when it is not one.
double CardNumber0(const QString& text);
// The text as a number, "," taken as the decimal point and blanks and
// no-break spaces removed (the ST cards' reading); nullopt when unreadable.
std::optional<double> CardNumberLoose(const QString& text);
// A plain integer (leading blanks and a sign allowed).
std::optional<int32_t> CardInteger(const QString& text);
// "%W.Df" in the program's number format.
QString CardFmt(int w, int d, double x);
// The percent of a markup button: no decimals when whole, else one, then "%".
QString ProcCaption(double proc);
// The typed "," or "." of a number field: the program's decimal separator.
QChar CardDecimalKey(QChar typed);

// A date typed as day, month and two-digit year (the program's short date);
// nullopt when it is no calendar date.
std::optional<TDateTime> CardStrToDate(const QString& text);
// The short date text of a date-time ("dd.MM.yy").
QString CardDateText(TDateTime d);

// The markup button: Round2(purchase) x (1 + ProcUC/100) rounded as a price
// to RInd decimals; nullopt when the percent is zero (within 0.00001).
std::optional<double> MarkupPrice(double purchase, double proc, int32_t rind);
// "Выполнить пересчет": Round2(Round2(value) x (1 + proc/100)).
double RecalcPrice(double value, double proc);
// The standard-markup button: purchase x (1 + markup/100), both rounded to 2,
// rounded up from 0.3 of the last unit to 2 decimals within +-4 %, else to 1.
double StdMarkupPrice(double purchase, double markup);
// A price over the purchase price by a percent, rounded to its decimals
// (accounting prices 1..4 of the extra-prices card); nullopt for a zero percent.
std::optional<double> OptPrice(double purchase, double proc, int32_t digits);

// The accounting policy of the wholesale form: P > 0 gives the accounting
// price from the purchase price, P < 0 the purchase price from the
// accounting price, 0 nothing.
struct PolicyResult {
  std::optional<double> accounting, purchase;
};
PolicyResult ApplyPolicy(double policy, double purchase, double accounting);

// "Пересчет" of the hryvnia card: purchase := RoundDig(d, hryvnia x rate),
// accounting := RoundDig(d, purchase x coefficient), d = 0 with whole roubles.
struct HryvniaResult {
  double purchase = 0, accounting = 0;
};
HryvniaResult HryvniaRecalc(double hryvnia, double coefficient, double rate, bool wholeRoubles, int32_t digCen);

// "Сохранить" of the single-percent dialog: the percent rounded to 2 and the
// rounding from the list item (index - 2); an unreadable text keeps both.
void ReadSetAutoProc(const QString& text, int item, double& percent, int32_t& rounding);
// One percent of the three-percent dialog.
void ReadSetAutoProc3(const QString& text, double& percent);

// The number formed by the digits at the start of a group's short name (at
// most 40 characters read); nullopt when the name does not start with a digit.
std::optional<int64_t> LeadingNumber(const QString& name);

}  // namespace lmw::goods
