// The sales invoice's text views: the standard view with its optional
// columns and the view by sizes, written to the print file of the temporary
// folder in Windows-1251 with CR LF line ends; the lines merged for printing.
#include "docs/invoices/NaklPrint.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/money/MoneyWords.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "common/DocMarks.h"
#include "common/GoodsNames.h"
#include "common/StGCollect.h"
#include "docs/PrintStamp.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklExport.h"
#include "docs/invoices/NaklPrintViews.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/report/Report.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

QString naklPrintNum(double v, int w, int d) { return ViewNum(v, w, d); }
QString dateTime(TDateTime t) { return ViewDateTime(t); }
// Guards the purchase price and markup columns. The right is asked only when FlagVideoS is set;
// without that flag the columns are open to everyone.
bool naklPrintRight32() { return !globals().FlagVideoS || operList().IsDopRight(32, false); }
const QString kRule = ViewRule();
using TextOut = TViewText;

// Client code 1001 takes its name from the invoice itself; other codes are looked up.
QString naklPrintClientName(const Naklad_1& z) { return z.kod() == 1001 ? z.pl() : NameKl(z.kod(), false); }

// Steps shared by both views: number and date, receiver, sender, account, rule.
void partiesBlock(TextOut& o, const Naklad_1& z) {
  // org_code counts from 0 and the organisation names from 1, hence the + 1.
  const QString org = OrgOrFirmName(z.org_code() + 1);
  o.put(QStringLiteral(" Накладная N ") + QString::number(z.n()) + QStringLiteral("        Дата ") +
        DMYToStr(z.d(), z.m(), z.g()));
  o.end();
  o.put(QStringLiteral(" Получил ") + naklPrintClientName(z) + QStringLiteral(" /") + QString::number(z.kod()) + '/');
  o.end();
  o.put(QStringLiteral("   Сдал ") + org);
  o.end();
  o.put(QStringLiteral("  через ") + NameKl(z.h(), false) + QStringLiteral(" /") + QString::number(z.h()) + '/');
  o.end();
  o.put(kRule);
  o.end();
}

void timeMarks(TextOut& o, const Naklad_1& z) {
  QString mark;
  DocStateMarkFull(z.f1(), z.f2(), mark);
  o.put(QStringLiteral("  ") + NowToStr() + QStringLiteral(" * ") + dateTime(z.s_time()) + QStringLiteral(" * ") +
        QString::number(z.oper()) + mark);
}

QString lastWork(const Naklad_1& z) {
  QString prov;
  DocProvStateText(z.LastWork(), prov);
  return QStringLiteral("* ") + QString::number(z.LastOper()) + QStringLiteral(" * ") + dateTime(z.LastTime()) + prov +
         QStringLiteral(" * ");
}

void certificatesLine(TextOut& o) {
  const Globals& g = globals();
  o.put(QStringLiteral(" Сертификаты качества находятся ") + g.FirmName + QStringLiteral(" по адресу ") + g.FirmGorod +
        ' ' + g.FirmAdress);
  o.end();
  o.end();
}

}  // namespace

// The print part is made on first use and kept in the invoice, so its column choices and MemoDoc
// last from one view to the next.
TNaklPrint& NaklPrint(TNakl& n) {
  if (!n.PrintPart) n.PrintPart = std::make_shared<TNaklPrint>(n);
  return *n.PrintPart;
}

TNaklPrint::TNaklPrint(TNakl& nakl) : nk(nakl) {}
TNaklPrint::~TNaklPrint() = default;

void TNakl::Print() { NaklPrint(*this).Print(); }
void TNakl::PrintS() { NaklPrint(*this).PrintS(); }
void TNakl::PrintBlank() { NaklPrint(*this).PrintBlank(); }

QString TNaklPrint::PrintFilePath() const { return globals().DirTemp + QStringLiteral("/") + nk.PrintFN; }

void TNaklPrint::RebuildStandard() {
  // Through the invoice, so that a variant rebuilds its own view.
  if (globals().OptDivSC)
    nk.PrintS();
  else
    nk.Print();
}

// The lines go to disk first and MemoDoc is read back from that file, so the screen shows the text
// as it was saved. Print and PrintS end with the same steps in the same order.
void TNaklPrint::ShowView(const QStringList& lines) {
  SaveViewLines(lines, PrintFilePath());
  loadMemo(PrintFilePath(), MemoDoc);
  if (onPrinted) onPrinted();
}

// The list is emptied before anything can fail, so a file that is too large or does not open
// leaves an empty view and not the previous one.
void TNaklPrint::loadMemo(const QString& path, QStringList& into) {
  into.clear();
  MemoTooLarge = false;
  if (QFileInfo(path).size() > MemoLimitBytes) {
    // The file stays on disk and can still be printed.
    MemoTooLarge = true;
    ShowMessCode(236);
    return;
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return;
  into = cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
  // Text ending in CR LF splits into one empty piece too many, which is dropped here. An empty
  // file therefore gives an empty list.
  if (!into.isEmpty() && into.back().isEmpty()) into.removeLast();
}

// Merges lines with the same tvUID, sek and sale price, adding up their quantities: 2 and 3 pieces
// at 50 become one line of 5. The order of first appearance is kept, and since copies are changed,
// the invoice's own lines stay as they are.
void TNaklPrint::LoadLBS() {
  LBS.clear();
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    const Prihod_2& t = nk.BodyItem(i)->tl;
    TNkElem* into = nullptr;
    for (auto& e : LBS)
      if (e->tl.tvUID() == t.tvUID() && e->tl.sek() == t.sek() && e->tl.czg() == t.czg()) {
        into = e.get();
        break;
      }
    if (into) {
      into->tl.setKol(into->tl.kol() + t.kol());
      continue;
    }
    auto copy = std::make_unique<TNkElem>(*nk.BodyItem(i));
    // Merged lines may differ in these values, as they are not part of the key, so they are
    // zeroed. The merged view then prints zero purchase and accounting prices and a dash for the
    // markup.
    copy->tl.setCen(0);
    copy->tl.setSum(0);
    copy->tl.setCz(0);
    LBS.push_back(std::move(copy));
  }
}

void TNaklPrint::Print() {
  // Called before the column flags are read, so whatever the handler sets in them counts for this
  // very view.
  if (onBeforeView) onBeforeView();
  const Globals& g = globals();
  const Naklad_1& z = nk.zn;
  const bool rc = CBoxRC, uc = CBoxUC, zc = CBoxZC && naklPrintRight32(), vat = CBoxNDS, nac = CBoxNac && naklPrintRight32();
  const int W = CBoxLongName ? 55 : 35;
  const bool mp = g.FlagPrintMP, tara = g.VideoBox, date = g.VideoDate && g.DocDatR, com = g.FlagPrintCom;
  const int dc = g.DigCen;
  std::vector<const TNkElem*> lines;
  // The pointers collected here point into LBS, so LoadLBS must not run again while the view is
  // being built.
  if (nk.FUseLBS) {
    LoadLBS();
    for (const auto& e : LBS) lines.push_back(e.get());
  } else {
    for (int i = 0; i < nk.StGBody().Count(); ++i) lines.push_back(nk.BodyItem(i));
  }
  TextOut o;
  o.put(OrgOrFirmName(z.org_code() + 1));
  if (g.FlagTime) {
    timeMarks(o, z);
    if (z.ppc_time() != 0) o.put(QStringLiteral("  КПК ") + dateTime(z.ppc_time()));
    if (z.ppc_time2() != 0) o.put(QStringLiteral("  КПК (дост.) ") + dateTime(z.ppc_time2()));
    o.end();
    if (z.LastTime() > 0) o.put(lastWork(z));
  }
  o.put(QStringLiteral(" #") + QString::number(z.FirstOper()) + QStringLiteral("# "));
  if (z.fprint())
    o.put(QStringLiteral(" * печать-ДА ") +
          toQDateTime(z.LastPrintTime()).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz")));
  else
    o.put(QStringLiteral(" * печать-НЕТ "));
  o.end();
  for (int i = 0; i < 3; ++i) o.end();
  partiesBlock(o, z);
  o.put(QStringLiteral("    ") + QStringLiteral("           Наименование            ") + QStringLiteral("  Количество"));
  if (mp) o.put(QStringLiteral("     Кол.МП."));
  const QString vatHead = QStringLiteral(" %НДС Сумма НДС");
  if (zc) o.put(QStringLiteral("    Зак.цена   Зак.сумма") + (vat ? vatHead : QString()));
  if (uc) o.put(QStringLiteral("   Учет.цена  Учет.сумма") + (vat ? vatHead : QString()));
  if (rc) o.put(QStringLiteral("        Цена       Сумма") + (vat ? vatHead : QString()));
  if (tara) o.put(QStringLiteral("  т. Ж20 П20 П30"));
  if (date) o.put(QStringLiteral(" Дата реал."));
  if (nac) o.put(QStringLiteral(" Наценка"));
  o.end();
  o.end();
  // Slots 0, 1 and 2 of the arrays stand for the purchase, accounting and sale price throughout. V
  // adds up the VAT of one unit times the quantity, Vline the VAT of each line's whole sale
  // amount.
  double Tq = 0, Tmp = 0, T[3] = {0, 0, 0}, V[3] = {0, 0, 0}, Vline = 0;
  const bool shown[3] = {zc, uc, rc};
  const int32_t h = z.h();
  for (size_t i = 0; i < lines.size(); ++i) {
    const Prihod_2& t = lines[i]->tl;
    o.put(QString::number(i + 1).rightJustified(3) + ' ' + TovNameOfTl(t).left(W));
    o.put(naklPrintNum(t.kol(), 12, KolDigits(t.kol())));
    // A kmp of zero or less would break the division, so the quantity itself is taken. With kmp 6,
    // a quantity of 24 gives 4.
    const double packs = t.kmp() > 0 ? t.kol() / t.kmp() : t.kol();
    if (mp) o.put(naklPrintNum(packs, 12, KolDigits2(packs)));
    const double raw[3] = {t.cz(), t.cen(), t.czg()};
    double p[3];
    for (int k = 0; k < 3; ++k) {
      // The price is converted by the invoice's rate, unless UseRub is set, and rounded before it
      // meets the quantity, so the amount agrees with the printed price. At a rate of 30, a price
      // of 2.5 becomes 75.
      p[k] = g.UseRub ? RoundDig(dc, raw[k]) : RoundDig(dc, raw[k] * z.kurs());
      // Only the output is skipped for a hidden column; p[k] has to be filled first, because the
      // totals below and the overall markup use all three prices.
      if (!shown[k]) continue;
      o.put(naklPrintNum(p[k], 12, dc) + naklPrintNum(t.kol() * p[k], 12, dc));
      if (vat) o.put(naklPrintNum(t.pnds(), 5, 0) + naklPrintNum(SumNDSInSum(false, t.kol() * p[k], t.pnds()), 10, dc));
    }
    if (tara) o.put(naklPrintNum(t.box1(), 8, 0) + naklPrintNum(t.box2(), 4, 0) + naklPrintNum(t.box3(), 4, 0));
    if (date) o.put(DateToShortStr(t.dat_real()).rightJustified(11));
    // The markup is relative to the purchase price: 80 bought and 100 sold gives 25.0. A zero
    // purchase price prints a dash, which avoids a division by zero.
    if (nac) o.put(t.cz() == 0 ? QStringLiteral("- ").rightJustified(8) : naklPrintNum((t.czg() - t.cz()) * 100 / t.cz(), 8, 1));
    // Accounts outside the names' range have no arrival dates to show.
    if (CBoxDPP && h >= 0 && h <= 100) {
      const auto it = ListItems.find(nk.ShName[static_cast<size_t>(h)] + '-' + TrimStrMode(t.name(), 5));
      if (it != ListItems.end() && it->second.Dat > 0)
        o.put(QStringLiteral("  ") + DateToShortStr(it->second.Dat));
    }
    o.end();
    if (com) {
      o.put(t.name2());
      o.end();
    }
    Tq += t.kol();
    Tmp += packs;
    for (int k = 0; k < 3; ++k) {
      T[k] += t.kol() * p[k];
      V[k] += t.kol() * SumNDSInSum(false, p[k], t.pnds());
    }
    Vline += SumNDSInSum(false, t.kol() * p[2], t.pnds());
  }
  o.put(kRule);
  o.end();
  o.put(QStringLiteral("    ") + QStringLiteral("Итого : ").rightJustified(W) + naklPrintNum(Tq, 12, KolDigits(Tq)));
  if (mp) o.put(naklPrintNum(Tmp, 12, dc));
  for (int k = 0; k < 3; ++k) {
    if (!shown[k]) continue;
    // Widths repeat those of the line columns so the totals stay aligned: 24 is price plus amount
    // at 12 each, and 15 is the VAT rate at 5 plus the VAT amount at 10.
    o.put(naklPrintNum(T[k], 24, dc));
    if (vat) o.put(naklPrintNum(V[k], 15, dc));
  }
  if (tara) o.put(QString(16, ' '));
  if (date) o.put(QString(11, ' '));
  // Taken from the two totals, not averaged over the lines: 1200 sold against 1000 bought gives
  // 20.0.
  if (nac) o.put(T[0] == 0 ? QStringLiteral("- ").rightJustified(8) : naklPrintNum((T[2] - T[0]) * 100 / T[0], 8, 1));
  o.end();
  // When the VAT columns are shown they already carry totals, so this row appears only without
  // them. The blanks stand in for the columns to the left and keep the figure under the sale
  // amount.
  if (rc && !vat) {
    o.put(QStringLiteral("    ") + QStringLiteral("В том числе НДС : ").rightJustified(W) + QString(12, ' '));
    if (mp) o.put(QString(12, ' '));
    if (zc) o.put(QString(24, ' '));
    if (uc) o.put(QString(24, ' '));
    o.put(naklPrintNum(PrintedVat(T[2], Vline), 24, dc));
    o.end();
  }
  o.put(kRule);
  o.end();
  if (rc) {
    o.put(QStringLiteral("Итого ") + QString::number(T[2], 'f', dc) + QStringLiteral(" /") + SumToWords(T[2]) + '/');
    o.end();
  }
  o.end();
  if (com) certificatesLine(o);
  o.put(QStringLiteral(" Сдал ___________                              Принял ___________"));
  o.end();
  for (int i = 0; i < 4; ++i) o.end();
  o.put(QString(71, QLatin1Char('=')));
  o.end();
  o.end();
  // Has to come before the save, since the file is written from o.lines.
  WidenViewRules(o.lines);
  SaveViewLines(o.lines, PrintFilePath());
  loadMemo(PrintFilePath(), MemoDoc);
  if (onPrinted) onPrinted();
}

// The view by sizes: invoice lines are gathered into groups, each printed as one row with its
// total quantity and, if chosen, a column for each size in use.
void TNaklPrint::PrintS() {
  if (onBeforeView) onBeforeView();
  const Globals& g = globals();
  const Naklad_1& z = nk.zn;
  const bool rc = CBoxRC, uc = CBoxUC, zc = CBoxZC && naklPrintRight32(), com = g.FlagPrintCom;
  const int dc = g.DigCen;
  std::vector<const Prihod_2*> lines;
  for (int i = 0; i < nk.StGBody().Count(); ++i) lines.push_back(&nk.BodyItem(i)->tl);
  // Only prices that are shown can keep two lines apart. Lines sold at 100 but bought at 70 and 80
  // may share a row while the purchase column is hidden, and are split once it is shown.
  const TSizeGroups merged = GroupBySize(lines, [&](const Prihod_2& gr, const Prihod_2& t) {
    return (!zc || gr.cz() == t.cz()) && (!uc || gr.cen() == t.cen()) && (!rc || gr.czg() == t.czg());
  });
  const std::vector<TSizeGroup>& groups = merged.groups;
  const std::vector<int>& sizes = merged.sizes;
  // Without sizes in the goods there are no size columns, even if the box is ticked.
  const bool bySize = CBoxSize && !sizes.empty();
  TextOut o;
  o.put(OrgOrFirmName(z.org_code() + 1));
  if (g.FlagTime) {
    timeMarks(o, z);
    o.end();
    if (z.LastTime() > 0) {
      o.put(lastWork(z));
      o.end();
    }
  }
  o.end();
  partiesBlock(o, z);
  o.put(QStringLiteral("           Наименование            ") + QStringLiteral("  Количество"));
  if (zc) o.put(QStringLiteral("    Зак.цена   Зак.сумма"));
  if (uc) o.put(QStringLiteral("   Учет.цена  Учет.сумма"));
  if (rc) o.put(QStringLiteral("        Цена       Сумма"));
  // Sizes count from 1, so the name is found at s - 1, while the quantities in gr.K are indexed by
  // s itself.
  if (bySize)
    for (int s : sizes)
      o.put('|' + namedLists().SizeNames[static_cast<size_t>(s - 1)].Name().trimmed().rightJustified(5));
  o.end();
  o.end();
  double Tr = 0;
  for (const TSizeGroup& gr : groups) {
    // Every slot of gr.K is added, so the quantity is complete even when the size columns are not
    // shown.
    double kol = 0;
    for (double v : gr.K) kol += v;
    o.put(gr.tl.name().left(35) + naklPrintNum(kol, 12, KolDigits(kol)));
    const double raw[3] = {gr.tl.cz(), gr.tl.cen(), gr.tl.czg()};
    const bool shown[3] = {zc, uc, rc};
    for (int k = 0; k < 3; ++k) {
      if (!shown[k]) continue;
      const double p = RoundDig(dc, raw[k]);
      o.put(naklPrintNum(p, 12, dc) + naklPrintNum(kol * p, 12, dc));
    }
    if (bySize)
      for (int s : sizes) {
        const double v = gr.K[static_cast<size_t>(s)];
        o.put('|' + naklPrintNum(v, 5, KolDigits2(v)));
      }
    o.end();
    // Summed even when the sale price is hidden, though a group may then mix several sale prices.
    // The total is printed only under rc, when each group has a single one.
    Tr += kol * RoundDig(dc, gr.tl.czg());
  }
  o.put(kRule);
  o.end();
  if (rc) {
    o.put(QStringLiteral("Итого ") + QString::number(Tr, 'f', dc) + QStringLiteral(" /") + SumToWords(Tr) + '/');
    o.end();
  }
  o.end();
  if (com) certificatesLine(o);
  o.put(QStringLiteral(" Сдал ___________              Принял ___________"));
  o.end();
  o.end();
  WidenViewRules(o.lines);
  SaveViewLines(o.lines, PrintFilePath());
  loadMemo(PrintFilePath(), MemoDoc);
  if (onPrinted) onPrinted();
}

}  // namespace lmw
