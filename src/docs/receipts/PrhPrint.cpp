// The text print views of a receipt: the standard view, the view by sizes
// and the shop view, written to the print file of the temporary folder in
// Windows-1251 with CR LF line ends.
#include <QFile>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "print/text/TextPrint.h"
#include "base/money/MoneyWords.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/SmallProcs.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "common/GoodsNames.h"
#include "common/StGCollect.h"
#include "docs/invoices/NaklPrintViews.h"
#include "docs/PrintStamp.h"
#include "docs/receipts/Prh.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

// A number right-aligned in w characters with d decimals, whole when longer.
QString prhPrintNum(double v, int w, int d) { return QString::number(v, 'f', std::max(0, d)).rightJustified(w); }
// With FlagVideoS off the operator list is not asked at all and the answer is yes; with it on,
// right 32 decides. Print and PrintS combine this with PrintZC, so either one can remove the
// purchase columns.
bool prhPrintRight32() { return !globals().FlagVideoS || operList().IsDopRight(32, false); }

// The rule, the total in words at purchase prices and the signature line.
void signOff(TViewText& o, bool zc, double Tz, int dc) {
  o.put(QString(71, QLatin1Char('-')));
  o.end();
  // Without zc only the rule and the signatures print: the total in words would otherwise reveal
  // the purchase sum that the columns left out.
  if (zc) {
    o.put(QStringLiteral("Итого ") + prhPrintNum(Tz, 4, dc) + QStringLiteral(" /") + SumToWords(Tz) + '/');
    o.end();
  }
  o.end();
  o.put(QStringLiteral(" Сдал ___________              Принял ___________"));
  o.end();
}

}  // namespace

// writePrint and BitBtnPrinterClick both take the path from here, so the file sent to the printer
// is the one the view was written to.
QString TPrh::PrintFilePath() const { return globals().DirTemp + QStringLiteral("/") + PrintFN; }

// Shared by all three views; dashes is the length of the rule under the header, 71 for the
// standard and size views and 105 for the shop view.
void TPrh::printHeader(TViewText& o, int dashes) const {
  // The lines are assigned, not appended, so this must come before the first put into o.
  o.lines << DocStampLines(OrgOrFirmName(zp.org_code() + 1),
                           {zp.f1(), zp.f2(), zp.s_time(), zp.oper(), zp.LastOper(), zp.LastWork(), zp.LastTime()});
  o.put(QStringLiteral(" Приходная накладная N ") + QString::number(zp.n()) + QStringLiteral("  Дата ") +
        DMYToStr(zp.d(), zp.m(), zp.g()));
  o.end();
  o.put(QStringLiteral(" Принял ") + NameKl(zp.h(), false) + QStringLiteral(" /") + QString::number(zp.h()) + '/');
  o.end();
  o.put(QStringLiteral("   Сдал ") + NameKl(zp.k_p(), false) + QStringLiteral(" /") + QString::number(zp.k_p()) + '/');
  o.end();
  o.put(QString(dashes, QLatin1Char('-')));
  o.end();
}

// Every view ends here. PrintText is filled before the file is opened, so it holds the new view
// whatever becomes of the file, and the file is closed before onPrinted runs, so a listener can
// read it complete.
void TPrh::writePrint(const QStringList& lines) {
  PrintText = lines;
  QFile f(PrintFilePath());
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    // The file is opened without the text flag, so Qt leaves line ends alone and CR LF has to be
    // added by hand after the encoded bytes.
    for (const QString& l : lines) f.write(cp::toCp1251(l) + "\r\n");
    f.close();
  }
  if (onPrinted) onPrinted();
}

// Two independent locks: StopPrint holds printing back until f1 is set, StopPrint2 until f2 is
// set. The refusal message is shown here, so a caller just returns on false.
bool TPrh::PrintAllowed() const {
  const Globals& g = globals();
  if ((g.StopPrint && !zp.f1()) || (g.StopPrint2 && !zp.f2())) {
    ShowMessCode(234);
    return false;
  }
  return true;
}

// StPrint3 chooses the route: PrintToPrinter draws the document itself and needs no print file,
// while the other route sends the text file that a view has already written.
void TPrh::BitBtnPrinterClick() {
  const Globals& g = globals();
  if (g.StPrint3) {
    if (!g.StopPrint || zp.f1())
      PrintToPrinter();
    else
      ShowMessCode(234);
    return;
  }
  if (!PrintAllowed()) return;
  // The view is made when the print page is shown; without it there is no
  // file to print.
  try {
    print::TextPrint().PrintFile(PrintFilePath(), true);
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка !"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

// Hands over to the shop view when a discount server and a shop code are set and DiscountRoot is
// off. Otherwise it builds the standard view, where each optional column group hangs on the same
// flags in the heading, the line and the total; a change to a group has to be made in all three or
// the columns drift apart.
void TPrh::Print() {
  const Globals& g = globals();
  if (!g.DiscountServer.isEmpty() && !g.DiscountShopCode.isEmpty() && !g.DiscountRoot) {
    PrintPrhBrosk();
    return;
  }
  // OptNkl widens the name column from 35 to 45 characters; the heading, the cut of the name and
  // the labels of the total rows all add E to stay in step.
  const int E = g.OptNkl ? 10 : 0;
  const bool zc = PrintZC && prhPrintRight32(), uc = PrintUC, nds = PrintNDS;
  const bool mp = g.FlagPrintMP, opt = g.UseOptCen, tara = g.VideoBox, date = g.VideoDate;
  const int dc = g.DigCen;
  TViewText o;
  printHeader(o, 71);
  o.put(QStringLiteral("           Наименование            "));
  if (E) o.put(QString(10, ' '));
  o.put(QStringLiteral("  Количество"));
  if (mp) o.put(QStringLiteral("      Кол.МП"));
  o.put(QStringLiteral("   "));
  if (zc) o.put(QStringLiteral(" Зак.цена   Зак.сумма   "));
  if (zc && nds) o.put(QStringLiteral(" %НДС Сумма НДС"));
  if (uc) o.put(QStringLiteral("Учет.цена  Учет.сумма  "));
  if (uc && nds) o.put(QStringLiteral(" %НДС Сумма НДС"));
  if (uc && opt)
    o.put(QStringLiteral("Учет1.цена Учет1.сумма  Учет2.цена Учет2.сумма  Учет3.цена Учет3.сумма  Учет4.цена "
                         "Учет4.сумма   "));
  if (tara) o.put(QStringLiteral("т.Ж20 П20 П30"));
  if (date) o.put(QStringLiteral(" Дата реал."));
  o.end();
  o.end();
  double Tq = 0, Tz = 0, Tu = 0, Vz = 0, Vu = 0, T[4] = {0, 0, 0, 0};
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const double k = g.UseRub ? 1 : zp.kurs();
    // The price is rounded before it is multiplied, so the printed sum agrees with the printed
    // price: with two decimals, 3 pieces at 10.126 print as 10.13 and 30.39, not 30.38.
    const double Pz = RoundDig(dc, t.cz() * k), Pu = RoundDig(dc, t.cen() * k);
    o.put(t.name().left(35 + E));
    o.put(prhPrintNum(t.kol(), 12, KolDigits(t.kol())));
    if (mp) {
      // Quantity in packs: 24 pieces at 6 to a pack give 4. A pack size of zero or less would make
      // the division meaningless, so the quantity itself is shown.
      const double packs = t.kmp() > 0 ? t.kol() / t.kmp() : t.kol();
      o.put(prhPrintNum(packs, 12, KolDigits2(packs)));
    }
    if (zc) o.put(prhPrintNum(Pz, 12, dc) + prhPrintNum(t.kol() * Pz, 12, dc));
    if (zc && nds) o.put(prhPrintNum(t.pnds(), 5, 0) + prhPrintNum(SumNDSInSum(false, t.kol() * Pz, t.pnds()), 10, dc));
    if (uc) o.put(prhPrintNum(Pu, 12, dc) + prhPrintNum(t.kol() * Pu, 12, dc));
    if (uc && nds) o.put(prhPrintNum(t.pnds(), 5, 0) + prhPrintNum(SumNDSInSum(false, t.kol() * Pu, t.pnds()), 10, dc));
    const double opts[4] = {t.opt(), t.opt2(), t.opt3(), t.opt4()};
    if (uc && opt)
      for (double p : opts) o.put(prhPrintNum(p, 12, dc) + prhPrintNum(t.kol() * p, 12, 2));
    if (tara) o.put(prhPrintNum(t.box1(), 8, 0) + prhPrintNum(t.box2(), 4, 0) + prhPrintNum(t.box3(), 4, 0));
    if (date) o.put((t.dat_real() > 0 ? DateToShortStr(t.dat_real()) : QStringLiteral("- ")).rightJustified(11));
    o.end();
    Tq += t.kol();
    // The sums build on the rounded prices of the line, so the total follows the printed figures
    // and not the stored prices.
    Tz += t.kol() * Pz;
    Tu += t.kol() * Pu;
    Vz += t.kol() * SumNDSInSum(false, Pz, t.pnds());
    Vu += t.kol() * SumNDSInSum(false, Pu, t.pnds());
    for (int j = 0; j < 4; ++j) T[j] += t.kol() * opts[j];
  }
  const QString dash(71, QLatin1Char('-'));
  o.put(dash);
  o.end();
  o.put(QStringLiteral("Итого : ").rightJustified(35 + E) + prhPrintNum(Tq, 12, KolDigits(Tq)));
  // Packs are not totalled; the blanks fill their column so that the sums after it stay in place.
  if (mp) o.put(QString(12, ' '));
  // A price and its sum take 12 characters each, so a total right-aligned in 24 ends under the sum
  // column. The VAT rate and amount take 5 and 10, hence the 15 below.
  if (zc) o.put(prhPrintNum(Tz, 24, dc));
  if (zc && nds) o.put(prhPrintNum(Vz, 15, dc));
  if (uc) o.put(prhPrintNum(Tu, 24, dc));
  if (uc && nds) o.put(prhPrintNum(Vu, 15, dc));
  if (uc && opt)
    for (double v : T) o.put(prhPrintNum(v, 24, dc));
  o.end();
  // With the VAT columns on, VAT already stands in the total row; with them off it gets a row of
  // its own, aligned to the same 24 characters.
  if (!nds) {
    o.put(QStringLiteral("В том числе НДС : ").rightJustified(35 + E) + QString(12, ' '));
    if (mp) o.put(QString(12, ' '));
    if (zc) o.put(prhPrintNum(PrintedVat(Tz, Vz), 24, dc));
    if (uc) o.put(prhPrintNum(PrintedVat(Tu, Vu), 24, dc));
    o.end();
  }
  signOff(o, zc, Tz, dc);
  for (int i = 0; i < 4; ++i) o.end();
  o.put(QString(71, QLatin1Char('=')));
  o.end();
  o.end();
  writePrint(o.lines);
}

void TPrh::PrintS() {
  const Globals& g = globals();
  const bool zc = PrintZC && prhPrintRight32(), uc = PrintUC;
  const int dc = g.DigCen;
  // These point into the receipt's own lines, so the body must not change until the grouping has
  // read them.
  std::vector<const Prihod_2*> lines;
  for (int i = 0; i < StGBody().Count(); ++i) lines.push_back(&BodyItem(i)->tl);
  // A size code outside 1..200 still counts in its row and the totals.
  const TSizeGroups merged = GroupBySize(lines, [&](const Prihod_2& gr, const Prihod_2& t) {
    return (!zc || gr.cz() == t.cz()) && (!uc || gr.cen() == t.cen());
  });
  const std::vector<TSizeGroup>& groups = merged.groups;
  const std::vector<int>& sizes = merged.sizes;
  const bool bySize = PrintSize && !sizes.empty();
  TViewText o;
  printHeader(o, 71);
  o.put(QStringLiteral("           Наименование            ") + QStringLiteral("  Количество"));
  if (zc) o.put(QStringLiteral("    Зак.цена   Зак.сумма"));
  if (uc) o.put(QStringLiteral("   Учет.цена  Учет.сумма"));
  // Size codes start at 1 and SizeNames at 0, so code 1 reads element 0. The bar and five
  // characters match the quantity cells below.
  if (bySize)
    for (int s : sizes)
      o.put('|' + namedLists().SizeNames[static_cast<size_t>(s - 1)].Name().trimmed().rightJustified(5));
  o.end();
  o.end();
  double Tz = 0, Tu = 0;
  for (const TSizeGroup& gr : groups) {
    // All of K is added, not just the printed sizes, so a row's quantity can exceed the sum of its
    // size cells.
    double kol = 0;
    for (double v : gr.K) kol += v;
    const double Pz = RoundDig(dc, gr.tl.cz()), Pu = RoundDig(dc, gr.tl.cen());
    o.put(gr.tl.name().left(35) + prhPrintNum(kol, 12, KolDigits(kol)));
    if (zc) o.put(prhPrintNum(Pz, 12, dc) + prhPrintNum(kol * Pz, 12, dc));
    if (uc) o.put(prhPrintNum(Pu, 12, dc) + prhPrintNum(kol * Pu, 12, dc));
    if (bySize)
      for (int s : sizes) {
        // K is indexed by the size code itself, without the shift that SizeNames needs.
        const double v = gr.K[static_cast<size_t>(s)];
        o.put('|' + prhPrintNum(v, 5, KolDigits2(v)));
      }
    o.end();
    Tz += kol * Pz;
    Tu += kol * Pu;
  }
  const QString dash(71, QLatin1Char('-'));
  o.put(dash);
  o.end();
  // The label spans the name and quantity columns, 35 + 12 = 47, because this view prints no total
  // quantity.
  o.put(QStringLiteral("Итого : ").rightJustified(47));
  if (zc) o.put(prhPrintNum(Tz, 24, dc));
  if (uc) o.put(prhPrintNum(Tu, 24, dc));
  o.end();
  signOff(o, zc, Tz, dc);
  o.end();
  o.end();
  writePrint(o.lines);
}

// The columns are fixed and ignore the column switches of the other views. Their widths give the
// rule its length: 49 for the name, 8 for the quantity and four of 12 make 105.
void TPrh::PrintPrhBrosk() {
  const int dc = globals().DigCen;
  TViewText o;
  printHeader(o, 105);
  o.put(QStringLiteral("Наименование        ").rightJustified(49) + QStringLiteral("Кол-во").rightJustified(8) +
        QStringLiteral("   Учет.цена  Учет.сумма") + QStringLiteral(" Цена со ск.Сумма со ск."));
  o.end();
  o.end();
  double T1 = 0, T2 = 0;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    // A line without opt2 falls back to the accounting price: with cen 120 and opt2 0 both price
    // columns show 120, with opt2 100 the second shows 100.
    const double Pu = RoundDig(dc, t.cen()), P2 = RoundDig(dc, t.opt2() != 0 ? t.opt2() : t.cen());
    o.put(TovNameOfTl(t).left(49) + prhPrintNum(t.kol(), 8, KolDigits(t.kol())) + prhPrintNum(Pu, 12, dc) + prhPrintNum(t.kol() * Pu, 12, dc) +
          prhPrintNum(P2, 12, dc) + prhPrintNum(t.kol() * P2, 12, dc));
    o.end();
    T1 += t.kol() * Pu;
    T2 += t.kol() * P2;
  }
  o.put(QString(105, QLatin1Char('-')));
  o.end();
  // 57 is the name plus the quantity, 49 + 8; each total then fills a price and sum pair.
  o.put(QStringLiteral("Итого : ").rightJustified(57) + prhPrintNum(T1, 24, dc) + prhPrintNum(T2, 24, dc));
  o.end();
  for (int i = 0; i < 3; ++i) o.end();
  o.put(QStringLiteral(" Сдал ___________                            Принял ___________"));
  o.end();
  o.end();
  writePrint(o.lines);
}

}  // namespace lmw
