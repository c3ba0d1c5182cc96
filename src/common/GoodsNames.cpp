/*
 * Builds the display name of goods from a stock record or a document line, following the program's
 * options. The record functions fill a TovNameParts through commonParts and setDiscount, and
 * TovNameCompose turns it into text, adding size, discount, organisation, serial number and
 * prefixes as the options ask. Code names come through goodsNameLists, a shared set of functions
 * that must be in place before names are composed. Results are kept to 255 characters.
 */
#include "common/GoodsNames.h"

#include <cmath>
#include <stdexcept>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "model/clients/KlientLookup.h"
#include "store/NamedLists.h"
#include "store/SqlHooks.h"

namespace lmw {

GoodsNameLists NamedGoodsNameLists() {
  // Entry N of a list names code N; the callers check the code is 1..200.
  auto from = [](TGrupNameList NamedLists::*list) {
    // The list is looked up on each call, not captured, so later changes to namedLists() show in
    // the names.
    return [list](int32_t code) { return (namedLists().*list)[static_cast<size_t>(code - 1)].Name(); };
  };
  return {from(&NamedLists::SizeNames), from(&NamedLists::ColorNames), from(&NamedLists::Art1Names),
          from(&NamedLists::Art2Names), from(&NamedLists::GrupNames)};
}

// Returns a changeable reference: replacing a function here changes all names composed afterwards.
// A function left empty gives empty names.
GoodsNameLists& goodsNameLists() {
  static GoodsNameLists l = NamedGoodsNameLists();
  return l;
}

namespace {

const QString& underline() {
  static const QString l(120, QLatin1Char('_'));
  return l;
}

// Applied after nearly every step. It cuts from the right, so prefixes added later push the end of
// a long name out.
QString cut(const QString& s) { return s.size() > 255 ? s.left(255) : s; }
QString T(const QString& s) { return TrimStrMode(s, 5); }
bool isZero(double x) { return std::fabs(x) <= 1e-12; }
QString percentText(double p) { return FmtKolType(1, 0, QStringLiteral("f"), p); }

QString listName(const std::function<QString(int32_t)>& list, int32_t code) {
  // Guards the index code - 1 in the lists. The exception ends the composition, and TovNameCompose
  // then returns the plain name.
  if (code < 1 || code > 200) throw std::out_of_range("named-list code outside 1..200");
  return list ? list(code) : QString();
}

bool isVarnet() { return globals().ConfigCode == QLatin1String("Varnet"); }

// A missing or failing hook gives -1, so only the serial number is left out and not the whole
// composed name.
int32_t serialOf(const TovNameParts& p) {
  const auto& hook = sqlHooks().SelectSerialBuf;
  if (!hook) return -1;
  try {
    return hook(p.Nom, p.DatePr, p.DateIn);
  } catch (...) {
    return -1;
  }
}

QString compose(const TovNameParts& p) {
  const Globals& g = globals();
  const GoodsNameLists& lists = goodsNameLists();
  QString r = cut(p.Name);
  const bool discountOn = g.OptInfoSale || p.DiscFlag;
  // Each block below starts again from p.Name, so when several options are on, the last one
  // decides: a shown discount replaces the size and colour text.
  if (g.OptDivSC || g.OptUseComplect || discountOn) {
    if (g.OptDivSC && !isVarnet())
      r = cut(T(p.Name) + QLatin1Char(' ') + listName(lists.SizeName, p.Size) + underline());
    if (g.OptUseComplect && !isVarnet()) {
      r = T(p.Name);
      const std::pair<int32_t, const std::function<QString(int32_t)>*> parts[] = {
          {p.Size, &lists.SizeName}, {p.Color, &lists.ColorName}, {p.Art1, &lists.Art1Name}, {p.Art2, &lists.Art2Name}};
      for (const auto& [code, list] : parts)
        if (code >= 2 && code <= 200) r = cut(r + QStringLiteral(" / ") + listName(*list, code));
      r = cut(r + underline());
    }
    if (discountOn) {
      if (isZero(p.Discount))
        r = cut(p.Name);
      else
        r = cut(T(p.Name) + QStringLiteral(" (скидка ") + percentText(p.Discount) + QStringLiteral("%)") + underline());
    }
  }
  if (g.OptUseInfoOrg && g.OptVideoInfoOrg)
    r = cut(T(r) + QStringLiteral("     (") + NameOrg(p.Org + 1) + QLatin1Char(')') + underline());
  if (isVarnet()) {
    const int32_t serial = serialOf(p);
    // Padded to six digits: serial 42 is shown as 000042.
    if (serial >= 1) r = cut(T(r) + QStringLiteral("     серия ") + QString::asprintf("%6.6d", serial) + underline());
  }
  // Each of these steps puts its text in front, so the finished name reads in reverse order: price
  // mark, group, Text3, Text2, name.
  if (g.OptCodePr) r = cut(p.Text2.trimmed() + QLatin1Char(' ') + r);
  if (g.OptSCode) r = cut(p.Text3.trimmed() + QLatin1Char(' ') + r);
  if (g.OptVideoGrupName)
    r = cut(QLatin1Char('[') + listName(lists.GrupName, p.Group).left(41) + QStringLiteral("] ") + r);
  if (g.OptUsePLC) r = cut((p.PriceFlag ? QStringLiteral("+>") : QStringLiteral("->")) + r);
  return r;
}

// The discount of a record's special price against its accounting price,
// or, without a special price, the seventh of its second additional prices.
template <typename R>
void setDiscount(TovNameParts& p, const R& r, double basePrice) {
  // An opt2 of exactly 0 means no special price. With base 200 and special price 150 the discount
  // is 25; a special price of 250 gives -25. DiscFlag makes compose show the discount even when
  // OptInfoSale is off.
  p.DiscFlag = r.opt2() != 0.0;
  if (p.DiscFlag)
    p.Discount = isZero(basePrice) ? 0.0 : (basePrice - r.opt2()) * 100 / basePrice;
  else
    p.Discount = r.snac2(7);
}

template <typename R>
TovNameParts commonParts(const R& r, int32_t packDate, double nom) {
  TovNameParts p;
  p.Name = r.name();
  p.Text2 = r.name5();
  p.Text3 = r.name6();
  p.DatePr = PackDateToDate(packDate);
  p.DateIn = PackDateToDate(r.dt_pr());
  // The number arrives as a double and is rounded to the nearest whole, so 41.9999 becomes 42
  // rather than 41.
  p.Nom = static_cast<int32_t>(std::llround(nom));
  p.Org = r.org_code();
  p.Group = r.s();
  // The numbering is shifted: Art2 comes from art3 and Art1 from art2.
  p.Art2 = r.art3();
  p.Art1 = r.art2();
  p.Color = r.color_code();
  p.Size = r.size_code();
  return p;
}

}  // namespace

// Never fails because of a bad code or a failed lookup: any exception leaves the bare name, cut to
// 255.
QString TovNameCompose(const TovNameParts& parts) {
  try {
    return compose(parts);
  } catch (...) {
    return cut(parts.Name);
  }
}

QString TovNameOfBaz(const Baz& baz) {
  TovNameParts p = commonParts(baz, baz.dat_r(), baz.model());
  setDiscount(p, baz, baz.p_c());
  p.PriceFlag = baz.flag_price();
  return TovNameCompose(p);
}

QString TovNameOfTl(const Prihod_2& line) {
  TovNameParts p = commonParts(line, line.dt_r(), line.nn());
  setDiscount(p, line, line.cen());
  return TovNameCompose(p);
}

// The dates follow the composed name in brackets, pack date first, and no underscores are added
// after them. Empty dates are skipped.
QString TovNameOfBazDates(const Baz& baz, bool withPackDate, bool withDate) {
  QString r = TovNameOfBaz(baz);
  if (withPackDate && baz.dat_r() > EmptyPackDate)
    r = cut(T(r) + QStringLiteral("   [") + PackDateToStr(baz.dat_r(), false) + QLatin1Char(']'));
  if (withDate && baz.dat_real() > EmptyDate)
    r = cut(T(r) + QStringLiteral("   [") + toQDate(baz.dat_real()).toString(QStringLiteral("dd.MM.yy")) +
            QLatin1Char(']'));
  return r;
}

namespace {
double discountPercent(double basePrice, double price) {
  return isZero(basePrice) ? 0.0 : (basePrice - price) * 100 / basePrice;
}
}  // namespace

// A price of 0 counts as not set, and a base price of about 0 gives no discount. A price above the
// base does count, with a negative percent.
bool TovNameHasDiscount(double basePrice, double price) {
  return price != 0.0 && !isZero(discountPercent(basePrice, price));
}

// With base price 100 and price 90 the percent is 10. Without a discount the name comes back
// unchanged, neither trimmed nor padded.
QString TovNameDiscount(const QString& name, bool shortForm, double basePrice, double price) {
  if (!TovNameHasDiscount(basePrice, price)) return name;
  const double percent = discountPercent(basePrice, price);
  return cut(T(name) + QStringLiteral(" (скидка ") + percentText(percent) + QStringLiteral("%)") +
             (shortForm ? QString() : underline()));
}

}  // namespace lmw
