/*
 * Builds the text view of an invoice line by line, for two layouts chosen by the additional-form
 * switch. The print part and the global settings decide which columns appear; the heading, the
 * goods lines and the totals test the same switches in the same order, so a new column has to be
 * added in all three. One pass over the goods prints them and gathers the totals and VAT sums that
 * the closing part then uses. Prices are converted at the document's rate.
 */
#include "docs/invoices/Nakl07Print.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/money/MoneyWords.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/SmallProcs.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "common/DocMarks.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklPrint.h"
#include "docs/invoices/NaklPrintViews.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"

namespace lmw {

namespace {
QString nakl07PrintNum(double v, int w, int d) { return ViewNum(v, w, d); }
using TextOut = TViewText;
}  // namespace

QStringList VariantTextView(TNakl& nk, const TVariantTextLayout& layout) {
  const Globals& g = globals();
  TNaklPrint& pr = NaklPrint(nk);
  // Runs before the column switches are read, so whatever it changes in them still counts for this
  // view.
  if (pr.onBeforeView) pr.onBeforeView();
  const Naklad_1& z = nk.zn;
  const bool add = layout.additionalForm;
  // The purchase column needs right 32 besides its switch when FlagVideoS is set; otherwise it
  // stays out even if ticked.
  const bool zc = pr.CBoxZC && (!g.FlagVideoS || operList().IsDopRight(32, false));
  const bool uc = pr.CBoxUC, rc = pr.CBoxRC;
  const bool mp = g.FlagPrintMP, tara = g.VideoBox, date = g.VideoDate, com = g.FlagPrintCom;
  // The order purchase, accounting, sale is shared with raw and T below; changing one of the three
  // alone would put sums under the wrong heading.
  const bool shown[3] = {zc, uc, rc};
  TextOut o;
  o.put(g.FirmName);
  if (g.FlagTime) {
    QString mark;
    if (add)
      DocStateMarkShort(z.f1(), z.f2(), mark);
    else
      DocStateMarkFull(z.f1(), z.f2(), mark);
    o.put(QStringLiteral("  ") + NowToStr() + QStringLiteral(" * ") + ViewDateTime(z.s_time()) + QStringLiteral(" * ") +
          QString::number(z.oper()) + mark);
  }
  o.end();
  o.end();
  o.put(QStringLiteral(" Накладная N ") + QString::number(z.n()) + QStringLiteral("        Дата ") +
        DMYToStr(z.d(), z.m(), z.g()));
  o.end();
  // Client 1001 has its name in the document itself; for other codes the name is looked up.
  if (z.kod() == 1001)
    o.put(QStringLiteral(" Получил ") + z.pl() + QStringLiteral(" /") + QString::number(z.kod()) + '/');
  else if (add)
    o.put(QStringLiteral(" Получил /") + QString::number(z.kod()) + QStringLiteral("/ ") +
          KlientDir().NameAndAdresKS(z.kod()));
  else
    o.put(QStringLiteral(" Получил ") + NameKl(z.kod(), false) + QStringLiteral(" /") + QString::number(z.kod()) + '/');
  o.end();
  o.put(QStringLiteral("   Сдал ") + g.FirmName);
  o.end();
  o.put(QStringLiteral("  через ") + NameKl(z.h(), false) + QStringLiteral(" /") + QString::number(z.h()) + '/');
  o.end();
  if (add && !z.prim().trimmed().isEmpty()) {
    o.put(QStringLiteral("  ") + z.prim());
    o.end();
  }
  o.put(ViewRule());
  o.end();
  // The name heading is 45 characters wide in the additional form. The other layout has 39, which
  // is a three-digit line number, a space and 35 characters of the name.
  if (add)
    o.put(QStringLiteral("           Наименование                      "));
  else
    o.put(QStringLiteral("    ") + QStringLiteral("           Наименование            "));
  o.put(QStringLiteral("  Количество"));
  if (mp) o.put(QStringLiteral("     Кол.МП."));
  if (zc) o.put(QStringLiteral("    Зак.цена   Зак.сумма"));
  if (uc) o.put(QStringLiteral("   Учет.цена  Учет.сумма"));
  if (rc) o.put(QStringLiteral("        Цена       Сумма"));
  if (tara) o.put(QStringLiteral("  т. Ж20 П20 П30"));
  if (date) o.put(QStringLiteral(" Дата реал."));
  o.end();
  o.end();
  double Tmp = 0, T[3] = {0, 0, 0}, V10 = 0, V20 = 0;
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    const Prihod_2& t = nk.BodyItem(i)->tl;
    if (add)
      o.put(t.name().left(45));
    else
      o.put(QString::number(i + 1).rightJustified(3) + ' ' + t.name().left(35));
    o.put(nakl07PrintNum(t.kol(), 12, KolDigits(t.kol())));
    // Without a package size each unit counts as a package, so the package total still includes
    // the item.
    const double packs = t.kmp() > 0 ? t.kol() / t.kmp() : t.kol();
    if (mp) o.put(nakl07PrintNum(packs, 12, KolDigits2(packs)));
    const double raw[3] = {t.cz(), t.cen(), t.czg()};
    for (int k = 0; k < 3; ++k) {
      // Always at the document's rate.
      const double p = Round2(raw[k] * z.kurs());
      // The total adds quantity times the rounded price, to agree with the printed price: 3 units
      // at 3.333 are counted as 3 x 3.33 = 9.99 and not 10.00. Hidden columns are summed too.
      T[k] += t.kol() * p;
      if (shown[k]) o.put(nakl07PrintNum(p, 12, 2) + nakl07PrintNum(t.kol() * p, 12, 2));
    }
    if (tara) o.put(nakl07PrintNum(t.box1(), 8, 0) + nakl07PrintNum(t.box2(), 4, 0) + nakl07PrintNum(t.box3(), 4, 0));
    if (date) o.put(DateToShortStr(t.dat_real()).rightJustified(11));
    o.end();
    if (com) {
      o.put(t.name2());
      o.end();
    }
    Tmp += packs;
    // VAT is taken from the line's sum before its price is rounded. Only the rates 10 and 20 are
    // gathered; a line with another rate adds to neither sum.
    const double vat = SumNDSInSum(false, t.kol() * t.czg() * z.kurs(), t.pnds());
    if (t.pnds() == 10) V10 += vat;
    if (t.pnds() == 20) V20 += vat;
  }
  o.put(ViewRule());
  o.end();
  // The label is 12 wider than the name column, 57 against 45 and 51 against 39, because it also
  // covers the quantity column, which has no total.
  o.put(add ? QStringLiteral("Итого : ").rightJustified(57)
            : QStringLiteral("    ") + QStringLiteral("Итого : ").rightJustified(47));
  if (mp) o.put(nakl07PrintNum(Tmp, 12, 2));
  // The width of 24 spans a price and a sum column of 12 each, so the total ends under the sums.
  for (int k = 0; k < 3; ++k)
    if (shown[k]) o.put(nakl07PrintNum(T[k], 24, 2));
  o.end();
  // The blank fields under the package and other price totals.
  const QString blanks = QString(mp ? 12 : 0, ' ') + QString(zc ? 24 : 0, ' ') + QString(uc ? 24 : 0, ' ');
  const double R = g.ComNDS;
  if (rc && add && R > 0) {
    // The tax is contained in the total, hence the division by R + 100: at 20 %, a total of 120
    // holds 20 of VAT.
    o.put(QStringLiteral("В том числе НДС : ").rightJustified(57) + blanks + nakl07PrintNum(T[2] * R / (R + 100), 24, 2));
    o.end();
  }
  if (rc && !add) {
    // With a common rate the VAT is worked out from the whole sale total; otherwise the sums
    // gathered line by line are shown for each rate.
    if (g.FComNDS && R > 0) {
      o.put(QStringLiteral("    ") + QStringLiteral("В том числе НДС ").rightJustified(39) + nakl07PrintNum(R, 4, KolDigits2(R)) +
            QStringLiteral("% : ") + blanks + nakl07PrintNum(T[2] * R / (R + 100), 24, 2));
      o.end();
    } else {
      for (const auto& [rate, sum] : {std::pair{10, V10}, std::pair{20, V20}}) {
        // A rate that brought no VAT gets no line, so an invoice with 10 % goods alone shows one.
        if (sum == 0) continue;
        o.put(QStringLiteral("    ") +
              (QStringLiteral("В том числе НДС ") + QString::number(rate) + QStringLiteral("% ")).rightJustified(47) +
              blanks + nakl07PrintNum(sum, 24, 2));
        o.end();
      }
    }
  }
  o.put(ViewRule());
  o.end();
  // The amount in words belongs to the sale total and is left out together with the sale column.
  if (rc) {
    o.put(QStringLiteral("Итого ") + nakl07PrintNum(T[2], 4, 2) + QStringLiteral(" /") + SumToWords(T[2]) + '/');
    o.end();
  }
  o.end();
  if (com) {
    o.put((add ? QString() : QStringLiteral(" ")) + QStringLiteral("Сертификаты качества находятся ") + g.FirmName +
          QStringLiteral(" по адресу ") + g.FirmGorod + ' ' + g.FirmAdress);
    o.end();
    o.end();
  }
  o.put(QStringLiteral(" Сдал ___________              Принял ___________"));
  o.end();
  for (int i = 0; i < 4; ++i) o.end();
  o.put(QString(71, QLatin1Char('=')));
  o.end();
  o.end();
  return o.lines;
}

}  // namespace lmw
