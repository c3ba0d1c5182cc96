// The text view of a revaluation act and its lines on the price-tag list.
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/money/MoneyWords.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/Rounding.h"
#include "common/DocMarks.h"
#include "common/StGCollect.h"
#include "docs/PriceTags.h"
#include "docs/repr/RePr.h"
#include "goods/info/InfoTCen.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "print/forms/RunBlank.h"
#include "base/messages/MessageCatalog.h"

namespace lmw {

namespace {

// Printed with a fixed number of decimals; a negative d counts as 0. Padding never cuts, so a
// number longer than w pushes the rest of its row to the right. 12.5 with w 12 and d 2 becomes
// seven spaces and "12.50".
QString rePrPrintNum(double v, int w, int d) { return QString::number(v, 'f', std::max(0, d)).rightJustified(w); }
QString rePrPrintDateTime(TDateTime t) { return toQDateTime(t).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }
// While FlagVideoS is off everyone passes; with it on the operator needs right 32. Print asks this
// for the purchase price columns only.
bool rePrPrintRight32() { return !globals().FlagVideoS || operList().IsDopRight(32, false); }

}  // namespace

QString TRePr::PrintFilePath() const { return globals().DirTemp + QStringLiteral("/") + PrintFN; }

// Builds the whole view in memory, keeps it in PrintLines and then writes the same lines to
// PrintFilePath(), so PrintFN has to be set before the call. The column switches are read once at
// the top and steer heading, rows and totals alike; a new column must be added in all three
// places.
void TRePr::Print() {
  const Globals& g = globals();
  const int dc = g.DigCen;
  const bool zc = PrintZC && rePrPrintRight32(), uc = PrintUC, box = g.VideoBox, dr = g.DocDatR;
  // Prices in the view's currency, taken to the price decimals first; the
  // sums are the quantities times the prices so taken.
  const double rate = g.UseRub ? 1.0 : za.kurs();
  // With dc 2 and rate 1 a price of 10.126 becomes 10.13, and 100 pieces give 1013.00, not
  // 1012.60, so the sum agrees with the price printed beside it.
  const auto money = [&](double p) { return RoundDigits(dc, p * rate); };
  QStringList out;
  QString line = g.FirmName;
  if (g.FlagTime) {
    QString mark;
    DocStateMarkFull(za.f1(), za.f2(), mark);
    line += QStringLiteral("  ") + NowToStr() + QStringLiteral(" * ") + rePrPrintDateTime(za.s_time()) + QStringLiteral(" * ") +
            QString::number(za.oper()) + mark;
    out << line;
    line.clear();
    if (za.LastTime() > 0) {
      QString prov;
      DocProvStateText(za.LastWork(), prov);
      out << QStringLiteral("* ") + QString::number(za.LastOper()) + QStringLiteral(" * ") + rePrPrintDateTime(za.LastTime()) +
                 QStringLiteral(" * ") + prov;
    }
    out << QString();
  } else {
    out << line;
  }
  out << QStringLiteral(" Акт переоценки ") + QString::number(za.n()) + QStringLiteral("  Дата ") +
             DMYToStr(za.d(), za.m(), za.g());
  out << QStringLiteral(" Сдал/Принял ") + NameKl(za.h(), false) + QStringLiteral(" /") + QString::number(za.h()) +
             QLatin1Char('/');
  out << QStringLiteral("   Поставщик ") + NameKl(za.k_p(), false) + QStringLiteral(" /") + QString::number(za.k_p()) +
             QLatin1Char('/');
  const QString rule(49, QLatin1Char('-'));
  out << rule;
  QString head = QStringLiteral("           Наименование ") + QStringLiteral("             Количество   ");
  if (zc) head += QStringLiteral("Зак.ц.ст.   З.сум.ст.   ") + QStringLiteral("Зак.ц.нв.   З.сум.нв.   ");
  if (uc) head += QStringLiteral("Уч.цн.ст.   Уч.см.ст.   ") + QStringLiteral("Уч.цн.нв.   Уч.см.нв.");
  if (box) head += QStringLiteral(" ТараЖ20 П20 П30");
  if (dr) head += QStringLiteral(" Дата реал.");
  out << head;
  // The totals add the unrounded line sums and are rounded only when printed, so they may differ
  // from the column added by hand: three lines of 0.4 at 0.01 each show 0.00, the total 0.01.
  double tzOld = 0, tzNew = 0, tuOld = 0, tuNew = 0;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const double czOld = money(t.cz()), czNew = money(t.czg()), cOld = money(t.cen()), cNew = money(t.sum());
    tzOld += t.kol() * czOld;
    tzNew += t.kol() * czNew;
    tuOld += t.kol() * cOld;
    tuNew += t.kol() * cNew;
    QString s = t.name().left(35).leftJustified(35) + FmtKolType(12, g.DigitsKol, QStringLiteral("f"), t.kol());
    if (zc) s += rePrPrintNum(czOld, 12, dc) + rePrPrintNum(t.kol() * czOld, 12, dc) + rePrPrintNum(czNew, 12, dc) + rePrPrintNum(t.kol() * czNew, 12, dc);
    if (uc) s += rePrPrintNum(cOld, 12, dc) + rePrPrintNum(t.kol() * cOld, 12, dc) + rePrPrintNum(cNew, 12, dc) + rePrPrintNum(t.kol() * cNew, 12, dc);
    if (box)
      s += QStringLiteral("%1").arg(t.box1(), 8) + QStringLiteral("%1").arg(t.box2(), 4) +
           QStringLiteral("%1").arg(t.box3(), 4);
    // A line without the date still gets 11 blanks, which keeps the row's width.
    if (dr) s += (t.dat_real() > 0 ? toQDate(t.dat_real()).toString(QStringLiteral("dd.MM.yyyy")) : QString()).rightJustified(11);
    out << s;
  }
  out << rule;
  // 47 is the 35 characters of the name plus the 12 of the quantity. Each total then takes 24, a
  // price column and its sum column together, and so ends under the sums.
  QString total = QStringLiteral("Итого : ").rightJustified(47);
  if (zc) total += rePrPrintNum(tzOld, 24, dc) + rePrPrintNum(tzNew, 24, dc);
  if (uc) total += rePrPrintNum(tuOld, 24, dc) + rePrPrintNum(tuNew, 24, dc);
  out << total;
  out << rule;
  if (zc) {
    // Old minus new: 500 against 450 gives 50, a markdown; 450 against 500 gives -50, shown as a
    // markup of 50. Equal totals fall to the markup wording with zero.
    const double d = tzOld - tzNew;
    out << (d > 0 ? QStringLiteral("Сумма уценки : ") : QStringLiteral("Сумма наценки : ")) + rePrPrintNum(std::fabs(d), 4, dc) +
               QStringLiteral(" /") + SumToWords(std::fabs(d)) + QLatin1Char('/');
  }
  out << QString();
  out << QStringLiteral(" Сдал ___________              Принял ___________");
  out << QString();
  // Kept before the file is opened, so the view is there even when opening fails and throws.
  PrintLines = out;
  QFile f(PrintFilePath());
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("Ошибка записи файла печати");
  for (const QString& l : out) f.write(cp::toCp1251(l) + "\r\n");
  f.close();
}

// ---- Print forms ----

QStringList TRePr::BlankNames() const { return BlankNamesOf(kBlankRePr); }

// The kind is set before the run, and PrintFN gives the act its own file name, which
// PrintFilePath() uses from then on. Header and rows are handed over as callbacks on this act, so
// it must outlive the call.
void TRePr::PrintBlank() {
  print::CurBlankKind() = kBlankRePr;
  PrintFN = QStringLiteral("reprice-") + Name() + QStringLiteral(".txt");
  RunPrintBlank(
      kBlankRePr, BlankIndex, [this] { BlankBeginRePr(za); }, [this] { return BodyRows(); }, MemoLimitBytes, FDocType,
      BlankText);
}

// ---- Price tags ----

TListCen TRePr::ListCenOf(const Prihod_2& t) const {
  const Globals& g = globals();
  double cen = t.sum();
  // The tag is converted at the program's current rate, CurKurs, not at the act's own rate as in
  // the text view: 2.50 at a rate of 4 gives 10.00.
  if (g.FlagUseVal && !g.UseRub) cen = RoundDigits(g.DigCen, t.sum() * g.CurKurs);
  // The new accounting price and the new second wholesale price.
  TListCen r = DocLineTag(t, cen);
  r.setNal(t.sum() * t.pnsp() / 100);
  r.setOpt2(t.opt2_n());
  return r;
}

// A row outside the body, such as -1 or the line count itself, is ignored before BodyItem is asked
// for it.
void TRePr::MenuInsCenClick(int row) {
  if (row < 0 || row >= StGBody().Count()) return;
  goods::AppendListCen({ListCenOf(BodyItem(row)->tl)});
}

// The tags are gathered first and appended in one call; an act without lines leaves the list
// untouched.
void TRePr::MenuInsCenAllClick() {
  std::vector<TListCen> tags;
  for (int i = 0; i < StGBody().Count(); ++i) tags.push_back(ListCenOf(BodyItem(i)->tl));
  if (!tags.empty()) goods::AppendListCen(tags);
}

// Unlike the two inserting commands this one starts the tag list anew, so the tags gathered
// earlier are gone and an act without lines leaves the list empty.
void TRePr::MenuPrintCenAllClick() {
  {
    // The inner block ends the lock's life before the window opens; otherwise it would be held for
    // as long as the callback runs.
    FlatStoreLockerIfFree lock(FlatLockWrite);
    TypedFile<TListCen> f(fileTable().lcen);
    f.rewrite();
    for (int i = 0; i < StGBody().Count(); ++i) f.append(ListCenOf(BodyItem(i)->tl));
    f.close();
  }
  if (openTagWindow) openTagWindow();
}

}  // namespace lmw
