// The text print views of a transfer or revaluation act (between accounts,
// between sections, revaluation, the "Brosk" revaluation and by sizes), and
// the print forms of the transfer kind. Each view is written to the print
// file of the temporary folder in Windows-1251 with CR LF line ends.
#include <QFile>
#include <QFileInfo>
#include <array>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/money/MoneyWords.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/SmallProcs.h"
#include "base/money/Vat.h"
#include "common/GoodsNames.h"
#include "common/StGCollect.h"
#include "docs/PrintStamp.h"
#include "docs/invoices/NaklPrintViews.h"
#include "docs/transfers/VNkl.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/fs/IoError.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "print/forms/RunBlank.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
// Gate for the purchase price columns of the views below. With FlagVideoS unset it passes without
// asking the operator list; otherwise it passes only when IsDopRight(32, false) answers false, so
// mind the negation before reusing it.
bool right32() { return !globals().FlagVideoS || operList().IsDopRight(32, false); }
QString vNklPrintAccount(int32_t h) { return NameKl(h, false) + QStringLiteral(" /") + QString::number(h) + QLatin1Char('/'); }

void signature(TViewText& o) {
  o.put(QStringLiteral(" Сдал ___________              Принял ___________"));
  o.end();
  o.end();
}

}  // namespace

QString TVNkl::PrintFilePath() const { return globals().DirTemp + QStringLiteral("/") + PrintFN; }

namespace {

// The head block: firm and state stamp, title, parties, rule, heading, rule.
void headBlock(const TVNkl& v, TViewText& o, const QString& title, int party, int dashes, const QString& heading) {
  // party picks the block of parties: 0 prints the receiving account hp and the giving account hi,
  // 1 the single account of a revaluation, 2 the sections. dashes is the length of the rules and
  // should equal the rule the caller draws under its lines: 85, 71 or 75.
  const Vdok_1& z = v.zv;
  o.lines << DocStampLines(globals().FirmName,
                           {z.f1(), z.f2(), z.s_time(), z.oper(), z.LastOper(), z.LastWork(), z.LastTime()});
  o.put(title + QString::number(z.n()) + QStringLiteral("-В") + QStringLiteral("  Дата ") +
        DMYToStr(z.d(), z.m(), z.g()));
  o.end();
  if (party == 0) {
    o.put(QStringLiteral(" Принял ") + vNklPrintAccount(z.hp()));
    o.end();
    o.put(QStringLiteral("   Сдал ") + vNklPrintAccount(z.hi()));
    o.end();
  } else if (party == 1) {
    o.put(QStringLiteral(" Сдал/принял ") + vNklPrintAccount(z.hp()));
    o.end();
  } else {
    // Both sections come from the first line alone, so the body must hold at least one line here.
    // Print checks the count before it chooses the sections view; a direct caller of PrintMoveSek
    // has to do the same.
    const Prihod_2& first = v.BodyItem(0)->tl;
    o.put(QStringLiteral(" Принял секция ") + QString::number(first.sek_n()));
    o.end();
    o.put(QStringLiteral("   Сдал секция ") + QString::number(first.sek()));
    o.end();
  }
  o.put(QString(dashes, QLatin1Char('-')));
  o.end();
  o.put(heading);
  o.end();
  if (party == 2)
    o.end();
  else {
    o.put(QString(dashes, QLatin1Char('-')));
    o.end();
  }
}

}  // namespace

// Writes the view; an error of the file leaves the page's previous text.
static void writeView(TVNkl& v, const QStringList& lines) {
  // Both failures throw before PrintText is assigned. The file itself is truncated on opening, so
  // its earlier content is gone even when the write then fails.
  const QString path = v.PrintFilePath();
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw fs::IoError(QStringLiteral("Не удалось создать файл печати"), path, 0);
  QByteArray all;
  for (const QString& l : lines) all += cp::toCp1251(l) + "\r\n";
  if (f.write(all) != all.size()) throw fs::IoError(QStringLiteral("Не удалось записать файл печати"), path, 0);
  f.close();
  v.PrintText = lines;
}

void TVNkl::Print() {
  // The sections of the first line decide for the whole revaluation: with sek 2 and sek_n 5 there
  // the sections act is printed, whatever the later lines hold. An empty one skips that test. The
  // order matters, since a move between sections is printed as such under "Brosk" too.
  if (!IsRevaluation())
    PrintStandart();
  else if (StGBody().Count() > 0 && BodyItem(0)->tl.sek() != BodyItem(0)->tl.sek_n())
    PrintMoveSek();
  else if (globals().ConfigCode == QStringLiteral("Brosk"))
    PrintMoveShBrosk();
  else
    PrintMoveSh();
  // Reached only when the view was written: an IoError from writeView passes through and the
  // callback is not called.
  if (onPrinted) onPrinted();
}

// The transfer between accounts and between sections share their body.
static void printTransfer(TVNkl& v, bool sections) {
  const Globals& g = globals();
  const bool zc = v.PrintZC && right32(), uc = v.PrintUC, rc = v.PrintRC, mp = g.FlagPrintMP,
             com = g.FlagPrintCom;
  const int dc = g.DigCen;
  // Prices are multiplied by kurs unless UseRub is set: a stored price of 2.50 with kurs 30 prints
  // as 75.00.
  const double k = g.UseRub ? 1 : v.zv.kurs();
  QString heading = sections ? QStringLiteral("           Наименование            ")
                             : QStringLiteral("  №                 Наименование                 ");
  if (mp) heading += QStringLiteral("    МП      Кол.МП");
  heading += QStringLiteral("  Количество") + QStringLiteral("   ");
  if (zc) heading += QStringLiteral(" Зак.цена   Зак.сумма   ");
  if (uc) heading += QStringLiteral("Учет.цена  Учет.сумма   ");
  if (rc) heading += QStringLiteral("     Цена       Сумма");
  TViewText o;
  if (sections)
    headBlock(v, o, QStringLiteral(" Акт передачи N "), 2, 71, heading);
  else
    headBlock(v, o, QStringLiteral(" Накладная N "), 0, 85, heading);
  double Tq = 0, Tz = 0, Tu = 0, Tr = 0, Vr = 0;
  // With universal codes the transfer prints the merged lines.
  const bool merged = v.FUseLBS && !sections;
  std::vector<Prihod_2> lines;
  if (merged)
    lines = v.PrintLines();
  else
    for (int i = 0; i < v.StGBody().Count(); ++i) lines.push_back(v.BodyItem(i)->tl);
  for (size_t i = 0; i < lines.size(); ++i) {
    const Prihod_2& t = lines[i];
    // Prices are rounded before they are multiplied, so the row's sum agrees with the printed
    // price. With two digits 3.336 becomes 3.34, and 100 pieces give 334.00 where the unrounded
    // price would give 333.60.
    const double Pz = RoundDig(dc, t.cz() * k), Pu = RoundDig(dc, t.cen() * k), Pr = RoundDig(dc, t.czg() * k);
    if (sections)
      o.put(t.name().left(35));
    else
      o.put(ViewNum(static_cast<double>(i + 1), 3, 0) + QLatin1Char(' ') + TovNameOfTl(t).left(45));
    if (mp) {
      // A pack size of zero or less cannot divide, and the quantity itself then stands as the
      // number of packs. With kmp 12 and kol 30, packs is 2.5.
      const double packs = t.kmp() > 0 ? t.kol() / t.kmp() : t.kol();
      o.put(ViewNum(t.kmp(), 6, KolDigits2(t.kmp())) + ViewNum(packs, 12, KolDigits2(packs)));
    }
    o.put(ViewNum(t.kol(), 12, KolDigits(t.kol())));
    if (zc) o.put(ViewNum(Pz, 12, dc) + ViewNum(t.kol() * Pz, 12, dc));
    if (uc) o.put(ViewNum(Pu, 12, dc) + ViewNum(t.kol() * Pu, 12, dc));
    if (rc) o.put(ViewNum(Pr, 12, dc) + ViewNum(t.kol() * Pr, 12, dc));
    o.end();
    if (com) {
      o.put(t.name2());
      o.end();
    }
    Tq += t.kol();
    Tz += t.kol() * Pz;
    Tu += t.kol() * Pu;
    Tr += t.kol() * Pr;
    // VAT is taken from each row's sum at that row's own pnds and added up in Vr, because a single
    // rate applied to Tr would not fit a document with mixed rates. PrintedVat later gets both
    // totals.
    Vr += SumNDSInSum(false, t.kol() * Pr, t.pnds());
  }
  const int rule = sections ? 71 : 85;
  o.put(QString(rule, QLatin1Char('-')));
  o.end();
  // The label ends where the next printed total begins. 49 is the row number of 3, a space and 45
  // for the name; 47 is 35 for the name plus the 12 of the quantity, for which the sections view
  // prints no total.
  if (sections)
    o.put(QStringLiteral("Итого : ").rightJustified(47));
  else
    o.put(QStringLiteral("Итого : ").rightJustified(49) + ViewNum(Tq, 12, KolDigits(Tq)));
  // Skips the pack columns, 6 and 12 wide, which have no total. The money totals are 24 wide, a
  // price of 12 and a sum of 12, and so end under their sum column.
  if (mp) o.put(blanks(18));
  if (zc) o.put(ViewNum(Tz, 24, dc));
  if (uc) o.put(ViewNum(Tu, 24, dc));
  if (rc) o.put(ViewNum(Tr, 24, dc));
  o.end();
  if (rc && !sections) {
    o.put((UsesCommonVatRate() ? QStringLiteral("В том числе НДС ") : QStringLiteral("В том числе НДС :")).rightJustified(49) +
          blanks(12));
    if (mp) o.put(blanks(18));
    if (zc) o.put(blanks(24));
    if (uc) o.put(blanks(24));
    o.put(ViewNum(PrintedVat(Tr, Vr), 24, dc));
    o.end();
  }
  o.put(QString(rule, QLatin1Char('-')));
  o.end();
  if (rc) {
    o.put(QStringLiteral("Итого ") + ViewNum(Tr, 4, dc) + QStringLiteral(" /") + SumToWords(Tr) + QLatin1Char('/'));
    o.end();
  }
  o.end();
  if (com && !sections) {
    o.put(QStringLiteral(" Сертификаты качества находятся ") + g.FirmName);
    o.end();
    o.put(QStringLiteral(" по адресу ") + g.FirmGorod + QLatin1Char(' ') + g.FirmAdress);
    o.end();
    o.end();
  }
  signature(o);
  writeView(v, o.lines);
}

void TVNkl::PrintStandart() { printTransfer(*this, false); }
void TVNkl::PrintMoveSek() { printTransfer(*this, true); }

// The revaluation act; brosk: prices as stored, the second wholesale price
// first, and the change in per cent.
static void printRevaluation(TVNkl& v, bool brosk) {
  const Globals& g = globals();
  const bool zc = v.PrintZC && right32(), uc = v.PrintUC, rc = v.PrintRC;
  const int dc = g.DigCen;
  const double k = brosk || g.UseRub ? 1 : v.zv.kurs();
  QString heading = QStringLiteral("  №                 Наименование      ") + QStringLiteral("             Количество   ");
  if (zc) heading += QStringLiteral(" Зак.цена   Зак.сумма   ");
  if (uc) heading += QStringLiteral("  Ст.цена    Ст.сумма   ");
  if (brosk) {
    if (rc) heading += QStringLiteral(" Нов.цена   Нов.сумма   ");
    heading += QStringLiteral(" Изм.цены   Изм.суммы   ");
  } else {
    if (rc) heading += QStringLiteral(" Нов.цена   Нов.сумма");
    heading += QStringLiteral("    Изм.цены   Изм.суммы");
  }
  TViewText o;
  headBlock(v, o, QStringLiteral(" Акт переоценки N "), 1, 85, heading);
  double Tq = 0, Tz = 0, Tu = 0, Tr = 0, Tch = 0;
  for (int i = 0; i < v.StGBody().Count(); ++i) {
    const Prihod_2& t = v.BodyItem(i)->tl;
    double oldP = t.cen(), newP = t.czg();
    if (brosk) {
      // Zero in opt2 or opt2_n means there is no such price, and each falls back by itself: with
      // opt2 0 and opt2_n 120 the act compares cen with 120.
      if (t.opt2() != 0) oldP = t.opt2();
      if (t.opt2_n() != 0) newP = t.opt2_n();
    }
    // Nothing is rounded here, unlike in the transfer; only ViewNum limits the digits. A printed
    // sum may therefore differ slightly from the printed price times the quantity.
    const double Pz = t.cz() * k, Pu = oldP * k, Pr = newP * k, ch = (newP - oldP) * k;
    o.put(ViewNum(i + 1, 3, 0) + QLatin1Char(' ') + TovNameOfTl(t).left(45) + ViewNum(t.kol(), 12, KolDigits2(t.kol())));
    if (zc) o.put(ViewNum(Pz, 12, dc) + ViewNum(t.kol() * Pz, 12, dc));
    if (uc) o.put(ViewNum(Pu, 12, dc) + ViewNum(t.kol() * Pu, 12, dc));
    if (rc) o.put(ViewNum(Pr, 12, dc) + ViewNum(t.kol() * Pr, 12, dc));
    o.put(ViewNum(ch, 12, dc) + ViewNum(ch * t.kol(), 12, dc));
    // A change from 80 to 100 prints 25.0%. An old price of zero gives no base for a percentage,
    // and the cell is left out.
    if (brosk && oldP != 0) o.put(ViewNum((newP - oldP) * 100 / oldP, 7, 1) + QLatin1Char('%'));
    o.end();
    Tq += t.kol();
    Tz += t.kol() * Pz;
    Tu += t.kol() * Pu;
    Tr += t.kol() * Pr;
    Tch += t.kol() * ch;
  }
  o.put(QString(85, QLatin1Char('-')));
  o.end();
  o.put(QStringLiteral("Итого : ").rightJustified(49) + ViewNum(Tq, 12, KolDigits(Tq)));
  if (zc) o.put(ViewNum(Tz, 24, dc));
  if (uc) o.put(ViewNum(Tu, 24, dc));
  if (rc) o.put(ViewNum(Tr, 24, dc));
  o.put(ViewNum(Tch, 24, 2));
  o.end();
  o.put(QString(85, QLatin1Char('-')));
  o.end();
  o.put(QStringLiteral("Переоценка на сумму ") + ViewNum(Tch, 4, dc) + QStringLiteral(" /") + SumToWords(Tch) +
        QLatin1Char('/'));
  o.end();
  o.end();
  signature(o);
  writeView(v, o.lines);
}

void TVNkl::PrintMoveSh() { printRevaluation(*this, false); }
void TVNkl::PrintMoveShBrosk() { printRevaluation(*this, true); }

void TVNkl::PrintS() {
  const Globals& g = globals();
  const bool zc = PrintZC && right32(), uc = PrintUC, rc = PrintRC;
  const int dc = g.DigCen;
  std::vector<const Prihod_2*> lines;
  for (int i = 0; i < StGBody().Count(); ++i) lines.push_back(&BodyItem(i)->tl);
  // Goods without a size (or with a code beyond the list) still count in the
  // row's quantity; they get no size column.
  const TSizeGroups merged = GroupBySize(lines, [&](const Prihod_2& r, const Prihod_2& t) {
    // Extra condition for joining two lines in one row: prices must agree only where their column
    // is printed. With rc off, lines at czg 100 and 110 may share a row, and the total of czg,
    // which could then mix prices, is not printed either.
    return (!zc || r.cz() == t.cz()) && (!uc || r.cen() == t.cen()) && (!rc || r.czg() == t.czg());
  });
  const std::vector<TSizeGroup>& rows = merged.groups;
  const std::vector<int>& sizes = merged.sizes;
  QString heading = QStringLiteral("  №            Наименование            ") + QStringLiteral("  Количество");
  if (zc) heading += QStringLiteral("    Зак.цена   Зак.сумма");
  if (uc) heading += QStringLiteral("   Учет.цена  Учет.сумма");
  if (rc) heading += QStringLiteral("        Цена       Сумма");
  // Sizes are counted from 1, so the name is found at s - 1, while K below is indexed by s itself.
  // Each size column is a bar and a field of 5, in the heading and in the rows alike.
  if (PrintSize)
    for (int s : sizes)
      heading += QLatin1Char('|') + namedLists().SizeNames[static_cast<size_t>(s - 1)].Name().trimmed().rightJustified(5);
  TViewText o;
  headBlock(*this, o, QStringLiteral(" Накладная N "), 0, 75, heading);
  double Tr = 0;
  int i = 0;
  for (const TSizeGroup& r : rows) {
    double kol = 0;
    for (double q : r.K) kol += q;
    o.put(ViewNum(++i, 3, 0) + QLatin1Char(' ') + r.tl.name().left(35) + ViewNum(kol, 12, KolDigits(kol)));
    const double Pz = RoundDig(dc, r.tl.cz()), Pu = RoundDig(dc, r.tl.cen()), Pr = RoundDig(dc, r.tl.czg());
    if (zc) o.put(ViewNum(Pz, 12, dc) + ViewNum(kol * Pz, 12, dc));
    if (uc) o.put(ViewNum(Pu, 12, dc) + ViewNum(kol * Pu, 12, dc));
    if (rc) o.put(ViewNum(Pr, 12, dc) + ViewNum(kol * Pr, 12, dc));
    if (PrintSize)
      for (int s : sizes) {
        const double q = r.K[static_cast<size_t>(s)];
        o.put(QLatin1Char('|') + ViewNum(q, 5, KolDigits2(q)));
      }
    o.end();
    Tr += kol * Pr;
  }
  o.put(QString(75, QLatin1Char('-')));
  o.end();
  if (rc) {
    o.put(QStringLiteral("Итого ") + ViewNum(Tr, 4, dc) + QStringLiteral(" /") + SumToWords(Tr) + QLatin1Char('/'));
    o.end();
  }
  o.end();
  if (g.FlagPrintCom) {
    o.put(QStringLiteral(" Сертификаты качества находятся ") + g.FirmName + QStringLiteral(" по адресу ") + g.FirmGorod +
          QLatin1Char(' ') + g.FirmAdress);
    o.end();
    o.end();
  }
  signature(o);
  writeView(*this, o.lines);
  // Print does not choose this view, so it has to make the callback itself.
  if (onPrinted) onPrinted();
}

// ---- Print forms ----

namespace {

// The register is read again on each call. BlankIndex is a position in this list, so BlankNames
// and PrintBlank must see the same order; sorting or filtering in just one of them would print
// another form than the one picked.
std::vector<print::TBlankRec> transferForms() {
  try {
    return print::LoadBlankEntries(kBlankVnk);
  } catch (const std::exception&) {
    return {};  // an unreadable register lists no forms
  }
}

}  // namespace

QStringList TVNkl::BlankNames() {
  QStringList out;
  for (const print::TBlankRec& e : transferForms()) out << e.BRec.BName.trimmed();
  return out;
}

void TVNkl::PrintBlank() {
  print::CurBlankKind() = kBlankVnk;
  PrintFN = QStringLiteral("vnaklad-") + Name() + QStringLiteral(".txt");
  const std::vector<print::TBlankRec> forms = transferForms();
  BlankText.clear();
  // Also taken when the register could not be read, as the list is then empty. onBlank is called
  // all the same, after the text, source and type have been cleared.
  if (BlankIndex < 0 || BlankIndex >= static_cast<int>(forms.size())) {
    FSourceBlank.clear();
    FDocType = 0;
    if (onBlank) onBlank();
    return;
  }
  FSourceBlank = forms[static_cast<size_t>(BlankIndex)].BRec.FName;
  const QString out = globals().DirTemp + QStringLiteral("/") + QFileInfo(PrintFN).completeBaseName() +
                      QStringLiteral(".bln");
  {
    // The header goes in before the lines, and both before RunBlank. The scope has to enclose all
    // three calls; the braces end it before the output is read.
    BlankScope scope;
    BlankBeginVNkl(zv);
    for (const Prihod_2& t : PrintLines()) BlankAddTl(t);
    RunBlank(FSourceBlank, out, FDocType);
  }
  QFile f(out);
  if (f.open(QIODevice::ReadOnly)) BlankText = cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
  if (onBlank) onBlank();
}

}  // namespace lmw
