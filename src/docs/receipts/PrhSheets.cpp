// The receipt's sheets for the spreadsheet programs and its lines as price
// tags and labels.
#include "docs/receipts/PrhSheets.h"

#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "docs/receipts/Prh.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// Stands in for a zero number in the cells formatted through FmtKolZero.
const QString kDash = QStringLiteral("- ");

// The cells take the numbers without the padding of their width; the
// zero text keeps its blank.
QString unpadded(const QString& s) {
  // Only leading blanks go: "  12.50" becomes "12.50", while "- " keeps the blank at its end.
  int i = 0;
  while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
  return s.mid(i);
}
QString prhSheetsQty(double v) { return unpadded(FmtKolZero(4, globals().DigitsKol, kDash, v)); }
QString prhSheetsMoney(double v) { return unpadded(FmtNumDash(4, globals().DigCen, v)); }
QString receiptDate(const Prihod_1& z) { return DateToShortStr(EncodeDateSafe(z.d(), z.m(), z.g())); }

}  // namespace

// Rows 1 to 3 hold the head, row 4 the headings, and the lines start at row 5. Three lines fill
// rows 5 to 7, row 8 stays blank and the totals stand in row 9.
TPrhSheet PrhInvoiceSheet(const TPrh& p, bool barCodes) {
  TPrhSheet s;
  const Prihod_1& z = p.zp;
  auto put = [&s](int r, int c, const QString& t, bool bold = false) { s.Cells.push_back({r, c, t, bold}); };
  put(1, 1, QStringLiteral("Накладная N ") + QString::number(z.n()) + QStringLiteral(" от ") + receiptDate(z));
  put(2, 1, QStringLiteral("Получил ") + NameKl(z.h(), false));
  put(3, 1, QStringLiteral("Сдал ") + NameKl(z.k_p(), false));
  QStringList heads{QStringLiteral("NN"), QStringLiteral("Наименование"), QStringLiteral("Кол-во"),
                    QStringLiteral("Цена"), QStringLiteral("Сумма")};
  if (barCodes) heads << QStringLiteral("Штрих-код");
  for (int c = 0; c < heads.size(); ++c) put(4, c + 1, heads[c], true);
  // The totals add the unrounded products, not the texts in the cells. With two decimals, two
  // lines of 1.004 show 1.00 each but total 2.01.
  double allKol = 0, allSum = 0;
  const int n = p.StGBody().Count();
  for (int i = 0; i < n; ++i) {
    const Prihod_2& t = p.BodyItem(i)->tl;
    const int r = i + 5;
    put(r, 1, QString::number(i + 1));
    put(r, 2, TrimStrMode(t.name(), 5));
    put(r, 3, prhSheetsQty(t.kol()));
    put(r, 4, prhSheetsMoney(t.cz()));
    put(r, 5, prhSheetsMoney(t.kol() * t.cz()));
    // The sixth column exists only with barCodes; its heading above and its width below depend on
    // the same flag and must stay in step.
    if (barCodes) put(r, 6, t.name6().trimmed());
    allKol += t.kol();
    allSum += t.kol() * t.cz();
  }
  put(n + 6, 2, QStringLiteral("Итого"), true);
  put(n + 6, 3, unpadded(FmtKolZero(4, globals().DigitsKol, kDash, allKol)), true);
  put(n + 6, 5, unpadded(FmtKolZero(4, globals().DigCen, kDash, allSum)), true);
  s.WidthsInch = {0.5, 4, 1, 1, 1};
  if (barCodes) s.WidthsInch.push_back(2);
  return s;
}

// The lines use the same rows and numbers as on the invoice sheet, so the two can be matched.
// Columns 3 to 5 get headings and no values.
TPrhSheet PrhAppendixSheet(const TPrh& p) {
  TPrhSheet s;
  const Prihod_1& z = p.zp;
  s.Cells.push_back(
      {1, 1, QStringLiteral("К накладной N ") + QString::number(z.n()) + QStringLiteral(" от ") + receiptDate(z),
       false});
  const QStringList heads{QStringLiteral("NN"), QStringLiteral("Наименование"), QStringLiteral("Дата розлива"),
                          QStringLiteral("Наименование организации производителя, место нахождения"),
                          QStringLiteral("Содержание спирта")};
  for (int c = 0; c < heads.size(); ++c) s.Cells.push_back({4, c + 1, heads[c], true});
  for (int i = 0; i < p.StGBody().Count(); ++i) {
    s.Cells.push_back({i + 5, 1, QString::number(i + 1), false});
    s.Cells.push_back({i + 5, 2, p.BodyItem(i)->tl.name(), false});
  }
  s.WidthsInch = {0.5, 4, 1, 1, 1};
  return s;
}

TListCen PrhTagOfLine(const Prihod_2& t, bool label) {
  const Globals& g = globals();
  TListCen c;
  double cen = t.cen();
  // With currency prices and no rouble display the price is converted and rounded: 2.5 at a rate
  // of 90.123 is 225.3075, which gives 225.31 at two decimals.
  if (g.FlagUseVal && !g.UseRub) cen = RoundDig(g.DigCen, t.cen() * g.CurKurs);
  c.setName(label ? TrimStrMode(t.name(), 5) : t.name());
  c.setNN(t.nn());
  c.setCen(cen);
  c.setMip(t.kmp());
  // Taken as a percentage of the line's own price, before any conversion: 120 with pnsp 20 gives
  // 24.
  c.setNal(t.cen() * t.pnsp() / 100);
  c.setMaxSale(label ? t.kol() : t.snac(2));
  c.setZCen(t.cz());
  c.setMip2(t.kmp2());
  c.setMip61(t.mip61());
  c.setMip62(t.mip62());
  c.setGr(label ? t.size_code() : t.s());
  c.setDat(DateToPackDateNull(t.dat_real()));
  c.setDtPr(t.dt_pr());
  c.setNamePr(t.name3());
  c.setMera(t.name7());
  c.setCodePr(t.name5());
  // The condition covers both tests: a label, or any tag in the "Kolvet" configuration, takes
  // name6; otherwise name2 is used.
  c.setPrim(label || g.ConfigCode == QStringLiteral("Kolvet") ? t.name6() : t.name2());
  c.setName8(t.name8());
  c.setName51(t.name51());
  c.setBarCode(t.name6());
  for (int i = 1; i <= 7; ++i) {
    c.setACen1(i, t.snac(i));
    c.setACen2(i, t.snac2(i));
  }
  // Must come after the loop, which has just filled slot 7 from snac2(7); the last slot carries
  // the converted tag price instead.
  c.setACen2(7, cen);
  c.setOpt2(t.opt2());
  return c;
}

void PrhAppendTags(const TPrh& p, bool all, int row) {
  // Checked before the lock and the file, so a wrong row neither waits for the lock nor creates
  // the list.
  if (!all && (row < 0 || row >= p.StGBody().Count())) return;
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TListCen> f(fileTable().lcen);
  // Opening keeps the tags already in the list, including those of other receipts; rewrite runs
  // only if the file cannot be opened.
  if (!f.tryOpen()) f.rewrite();
  for (int i = 0; i < p.StGBody().Count(); ++i)
    if (all || i == row) f.append(PrhTagOfLine(p.BodyItem(i)->tl, false));
  f.close();
}

void PrhRewriteTags(const TPrh& p) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TListCen> f(fileTable().lcen);
  // The earlier content goes even if the receipt has no lines, which leaves an empty list.
  f.rewrite();
  for (int i = 0; i < p.StGBody().Count(); ++i) f.append(PrhTagOfLine(p.BodyItem(i)->tl, false));
  f.close();
}

}  // namespace lmw
