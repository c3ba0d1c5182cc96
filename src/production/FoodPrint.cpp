/*
 * Builds the text of an invoice whose lines come in groups, as a list of strings. The layout is
 * shared, and a TGroupPrint supplies what differs: which line is a head, what quantity it sells
 * and how a line is named. The invoice by recipe fills such a set of rules in foodRules and passes
 * it on, for the full text or for the total alone.
 */
#include "production/FoodPrint.h"

#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/SmallProcs.h"
#include "base/money/MoneyWords.h"
#include "model/clients/KlientLookup.h"
#include "production/recipes/FoodLines.h"
#include "production/WorkText.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

// The price is rounded before it is multiplied: 3 units at 10.004 give 10.00 * 3 = 30.00, not
// 30.01. GroupInvoiceText rounds the price of its rows the same way, so change both together.
double GroupPrintTotal(const TGroupPrint& rules, const std::vector<Prihod_2>& lines) {
  double total = 0;
  for (const Prihod_2& t : lines)
    if (rules.isHead(t)) total += Round2(t.czg()) * rules.headKol(t);
  return total;
}

QStringList GroupInvoiceText(const TGroupPrint& rules, const Naklad_1& z, const std::vector<Prihod_2>& lines,
                             bool expanded) {
  const QString rule(71, QLatin1Char('-'));
  QStringList out = rules.firm;
  out << QString();
  out << QStringLiteral(" Накладная N ") + QString::number(z.n()) + QStringLiteral("        Дата ") +
             DMYToStr(z.d(), z.m(), z.g());
  // Buyer 1001 is no client: the header's own text stands for it.
  const QString buyer = z.kod() == 1001 ? z.pl() : NameKl(z.kod(), false);
  out << QStringLiteral(" Получил ") + buyer + QStringLiteral(" /") + QString::number(z.kod()) + QLatin1Char('/');
  out << QStringLiteral("   Сдал ") + NameKl(z.h(), false) + QStringLiteral(" /") + QString::number(z.h()) +
             QLatin1Char('/');
  out << rule;
  out << QStringLiteral("    ") + QStringLiteral("           Наименование            ") +
             QStringLiteral("  Количество") + QStringLiteral("        Цена       Сумма");
  out << QString();
  int row = 0;
  for (const Prihod_2& t : lines) {
    const bool head = rules.isHead(t);
    // Skipped before the row counter moves, so the short view is numbered without gaps.
    if (!head && !expanded) continue;
    const double kol = head ? rules.headKol(t) : t.kol();
    QString l = QString::number(++row).rightJustified(3) + QLatin1Char(' ') + rules.name(t).left(35) +
                WorkNum(kol, 12, KolDigits(kol));
    if (head) {
      const double price = Round2(t.czg());
      l += WorkNum(price, 12, 2) + WorkNum(price * kol, 12, 2);
    }
    out << l;
  }
  const double total = GroupPrintTotal(rules, lines);
  out << rule;
  // 4 + 47 + 24 = 75 characters, which is where the sum of a head row ends when its name fills all
  // 35 places (4 + 35 + 12 + 12 + 12).
  out << QStringLiteral("    ") + QStringLiteral("Итого : ").rightJustified(47) + WorkNum(total, 24, 2);
  out << rule;
  out << QStringLiteral("Итого ") + WorkNum(total, 4, 2) + QStringLiteral(" /") + SumToWords(total) +
             QLatin1Char('/');
  out << QString() << QStringLiteral(" Сдал ___________              Принял ___________");
  out << QString() << QString() << QString() << QString();
  out << QString(71, QLatin1Char('=')) << QString();
  return out;
}

namespace {
// The header is read here and not kept: the lambdas capture nothing. With a null header the firm
// line is left out, which is enough for a total.
TGroupPrint foodRules(const Naklad_1* z) {
  TGroupPrint r;
  if (z) r.firm << WorkFirmLine(z->f1(), z->f2(), z->s_time(), z->oper());
  r.isHead = [](const Prihod_2& t) { return IsFoodStr(t); };
  r.headKol = [](const Prihod_2& t) { return t.kol(); };
  r.name = [](const Prihod_2& t) { return t.name(); };
  return r;
}
}  // namespace

double NklFoodPrintTotal(const std::vector<Prihod_2>& lines) { return GroupPrintTotal(foodRules(nullptr), lines); }

QStringList NklFoodText(const Naklad_1& z, const std::vector<Prihod_2>& lines, bool expanded) {
  return GroupInvoiceText(foodRules(&z), z, lines, expanded);
}

}  // namespace lmw
