/*
 * Runs the fast wholesale sales invoice on top of TNakl. Goods are picked in the StGBaza grid,
 * where InBzGrid turns typed packages, units and prices into the selection fields of a stock item;
 * the lines of the document itself sit in StGBody. Accept posts or unposts through Sklad and keeps
 * the cash payment in step. SaveClick and WorkClick print after the base class has finished, and
 * TestRList moves the shortage left in RList into a new reserved document. Header values live in
 * zn, with their display texts in Texts07.
 */
#include "docs/invoices/Nakl07.h"

#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/docs/DocPost.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/Rounding.h"
#include "clients/KlientDebt.h"
#include "common/logs/EventLog.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "docs/DocEntry.h"
#include "docs/invoices/Nakl07Print.h"
#include "docs/invoices/NaklPrint.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/printer/Printer.h"
#include "platform/sys/Clock.h"
#include "print/graphic/GPrintNkl.h"
#include "shell/Kurs.h"
#include "shell/operators/OperRights.h"

namespace lmw {

namespace {
// Without FlagVideoS the right is not asked for at all and counts as granted.
bool nakl07Right32() { return !globals().FlagVideoS || operList().IsDopRight(32, false); }
TDateTime nakl07Today() { return datePart(fromQDateTime(sys::clock().now())); }
// On a refused text v keeps its old value, so callers must look at the result or set v beforehand.
bool readInt(const QString& text, int32_t& v) {
  bool ok = false;
  const int32_t x = text.trimmed().toInt(&ok);
  if (ok) v = x;
  return ok;
}
}  // namespace

TNakl07::TNakl07(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TNakl(componentName, baza, body) {}

// ---- Creating and starting a document ----

void TNakl07::InitVideoParam() {
  // The base class goes first so that the values set below are the ones that stand.
  TNakl::InitVideoParam();
  const Globals& g = globals();
  zn.setFnal(true);
  double kurs = 1;
  // A rate of 1 leaves prices unchanged when they are multiplied by it. With currency in use, a
  // current rate of 0 counts as not set and today's rate is fetched instead.
  if (g.FlagUseVal) kurs = g.CurKurs != 0 ? g.CurKurs : shell::GetKursToday();
  zn.setKurs(kurs);
  zn.setICar1(-1);
  zn.setICar2(-1);
  zn.setDatR(nakl07Today());
  // Columns 6 and 7 take packages and units; column 8, the price, is opened only with right 32.
  // InBzGrid still checks the right to change prices on entry.
  SetEdit = nakl07Right32() ? std::vector<int>{6, 7, 8} : std::vector<int>{6, 7};
  CodeCen = 0;
}

void TNakl07::RedNew() {
  const double sale = saleLookups().LoadSetSale ? saleLookups().LoadSetSale() : 0;
  TNakl::RedNew();
  // The discount is set after the base class has started the new document, so that this start
  // cannot overwrite it.
  zn.setProc(sale);
  zn.setFnal(true);
  Texts07.LabDolg = QStringLiteral("*****");
  ZagRefresh();
}

void TNakl07::SetLastDopN() {
  // A counter that cannot be read leaves its number 0.
  auto take = [](int32_t (TNakl::*counter)(), TNakl& n) -> int32_t {
    try {
      return (n.*counter)();
    } catch (const std::exception&) {
      return 0;
    }
  };
  // A number is drawn only while its field is 0, so a second call keeps the numbers already given.
  // Kinds 3 and 4 of prov() take the first number, and kind 3 alone the second.
  if ((zn.prov() == 3 || zn.prov() == 4) && zn.dop_n() == 0) zn.setDop_n(take(&TNakl::LastDopN1, *this));
  if (zn.prov() == 3 && zn.dop_na() == 0) zn.setDop_na(LastDopN2());
  if (zn.n_day() == 0) zn.setN_day(take(&TNakl::LastDopN3, *this));
}

// ---- Header page ----

void TNakl07::ZagRefresh() {
  TNakl07Texts& t = Texts07;
  t.EdDayNom = QString::number(zn.n_day());
  t.CBoxNal = zn.fnal();
  t.EdDay = QString::number(
      static_cast<int64_t>(std::trunc(zn.ptime()) - std::trunc(EncodeDateSafe(zn.d(), zn.m(), zn.g()))));
  t.EdDN1 = QString::number(zn.dop_n());
  t.EdDN2 = QString::number(zn.dop_na());
  // Needs CBoxNal as just copied from zn above; the old value would open or close the term for the
  // previous document.
  t.EdDayEnabled = t.HeaderEnabled && !t.CBoxNal;
  TNakl::ZagRefresh();
}

void TNakl07::ButtonStatus(int Status) {
  if (Status == 0) Texts07.HeaderEnabled = Texts07.EdDayEnabled = false;
  if (Status == 1) {
    Texts07.HeaderEnabled = true;
    Texts07.EdDayEnabled = !Texts07.CBoxNal;
  }
  TNakl::ButtonStatus(Status);
}

bool TNakl07::CBoxNalClick(bool checked) {
  // The seven days are only proposed as text here. The payment date in zn changes when EdDayExit
  // or MaskEditDataExit is given that text.
  zn.setFnal(checked);
  Texts07.CBoxNal = checked;
  Texts07.EdDayEnabled = !checked && Texts07.HeaderEnabled;
  if (!Texts07.EdDayEnabled) return false;
  Texts07.EdDay = QStringLiteral("7");
  return true;
}

bool TNakl07::EdDayExit(const QString& text) {
  int32_t days = 0;
  const bool ok = readInt(text, days);
  // A refused text still writes the date: the term becomes 0 and payment falls on the invoice date
  // itself.
  zn.setPtime(EncodeDateSafe(zn.d(), zn.m(), zn.g()) + (ok ? days : 0));
  Texts07.EdDay = QString::number(ok ? days : 0);
  return ok;
}

// The term comes from the text because the stored payment date still belongs to the old invoice
// date. With "7" shown, moving the invoice from 1 to 5 March moves the payment to 12 March.
void TNakl07::MaskEditDataExit(const QString& dayText) {
  int32_t days = 0;
  if (!readInt(dayText, days)) days = 0;
  zn.setPtime(EncodeDateSafe(zn.d(), zn.m(), zn.g()) + days);
}

bool TNakl07::EdNumExit(int which, const QString& text) {
  int32_t v = 0;
  if (!readInt(text, v)) return false;
  if (which == 0) zn.setN_day(v);
  if (which == 1) zn.setDop_n(v);
  if (which == 2) zn.setDop_na(v);
  return true;
}

double TNakl07::KlDolg(int32_t kod) const {
  // The file store's walk of the client's documents and money at the
  // invoice date, under the read lock (released on every way out).
  return CalcDolgKlFile(kod, EncodeDateSafe(zn.d(), zn.m(), zn.g()), true).Dolg;
}

void TNakl07::ButDolgClick() {
  Texts07.LabDolg = FmtNumN(10, 2, DolgKl(zn.kod(), true, EncodeDateSafe(zn.d(), zn.m(), zn.g())));
  if (onZagRefresh) onZagRefresh();
}

// ---- Goods page ----

double TNakl07::defaultColumnPrice(const TBzElem& e) const {
  // The price codes 1 to 7, 11 to 14 and 101 to 107 have their own price; with another code the
  // item's p_c less the document's discount applies, so 200 at 10 % gives 180.
  const int c = CodeCen;
  if ((c >= 1 && c <= 7) || (c >= 101 && c <= 107) || (c >= 11 && c <= 14)) return PriceByCodeCen(e);
  return e.b.p_c() * (1 - zn.proc() / 100);
}

QString TNakl07::StGBazaAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  const Globals& g = globals();
  // Stock is shown less the quantity already picked, so columns 3 and 4 go down as soon as an item
  // is chosen.
  const double left = e.b.kl() - e.KolSel;
  switch (ACol) {
    case 0: return (e.KeySel ? QStringLiteral(" >") : QStringLiteral("  ")) + QString::number(ARow + 1);
    case 1:
      // The item number is padded with zeros to six digits: 123 shows as "000123 " before the
      // name.
      return g.UseCode ? QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(e.b.model())), 6, 10, QLatin1Char('0')) +
                             e.b.name()
                       : e.b.name();
    case 2: return FmtKolZero(4, 2, QStringLiteral("- "), e.b.mip());
    case 3: return FmtKolType(12, g.DigitsKol, QStringLiteral("f"), left);
    case 4: return KolToStrBoxSl(left, e.b.mip());
    case 5: {
      const int c = CodeCen;
      if ((c >= 1 && c <= 7) || (c >= 101 && c <= 107)) return FmtNumN(12, g.DigCen, e.DopCen(c));
      if (c >= 11 && c <= 14) return FmtNumN(12, 2, PriceByCodeCen(e));
      return FmtNumN(12, g.DigCen, e.b.p_c());
    }
    // Without a package size there is nothing to divide by, and the cell stays empty although
    // units may be picked.
    case 6:
      return e.KolSel != 0 && e.b.mip() > 0 ? FmtKolType(12, g.DigitsKol, QStringLiteral("f"), e.KolSel / e.b.mip())
                                            : QString();
    case 7: return e.KolSel != 0 ? FmtKolType(12, g.DigitsKol, QStringLiteral("f"), e.KolSel) : QString();
    case 8: return e.CenSel != 0 ? FmtNumN(12, g.DigCen, e.CenSel) : QString();
    case 9: return e.InfoString();
    default: break;
  }
  // Columns 0 to 9 have returned by now, so HistCol takes effect only when it lies beyond them.
  if (HistCol > 0 && ACol == HistCol) return e.InfoString();
  return QString();
}

void TNakl07::InBzGrid(int ACol, int ARow, const QString& text) {
  if (ARow < 0 || ARow >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(ARow);
  // Items numbered 200 or below take no input in any column.
  if (e.b.model() <= 200) return;
  const Globals& g = globals();
  if (ACol == 6 || ACol == 7) {
    const double old = e.KolSel;
    double v = 0;
    if (entry::Number(text, g.DigitsKol, QStringLiteral("Количество"), v)) {
      // A goods item without a package size counts one unit a package.
      if (ACol == 6) v *= e.b.mip() == 0 ? 1 : e.b.mip();
      // From here the quantity is in units whichever column was typed: 3 packages of 12 are stored
      // as 36.
      e.KolSel = v;
      // The typed value must stay in KolSel until PastStock has been given it; only then is the
      // old quantity put back. A negative quantity passes only on a return.
      if (GetKolControl() && e.KolSel > e.b.kl()) {
        entry::PastStock(e.KolSel, e.b.kl(), old);
        e.KolSel = old;
      } else if (e.KolSel < 0 && !Checks.Return) {
        entry::Refuse(QStringLiteral("Количество"), QStringLiteral("меньше нуля только при возврате"));
        e.KolSel = old;
      }
      e.KeySel = e.KolSel != 0;
      const double base = e.b.p_c() * (1 - zn.proc() / 100);
      // An accepted number sets the price anew, so a price typed earlier in column 8 is replaced.
      // Packages take the price of the chosen code, units the discounted p_c, and a quantity of 0
      // clears it.
      e.CenSel = e.KeySel ? (ACol == 6 ? defaultColumnPrice(e) : base) : 0;
      e.CenSel = RoundDig(g.DigCen, e.CenSel);
      // The value 100 marks an item taken whole; StGBodyAsColor shows lines with this mark in red.
      if (g.FlagUseFastOpt && e.KeySel) e.b.setSn(e.KolSel >= e.b.kl() ? 100 : 0);
      if (g.BlockDK) {
        // These checks only warn and the quantity stays. With 12 in a package, 2.5 units bring
        // message 240, and 30 units, being 2.5 packages, bring 241.
        const bool fractional = std::fabs(e.KolSel - std::trunc(e.KolSel)) > 1e-9;
        const double packs = e.b.mip() > 0 ? e.KolSel / e.b.mip() : 0;
        if (fractional) {
          BeepError();
          ShowMessCode(240);
        } else if (e.b.mip() > 0 && std::fabs(packs - std::trunc(packs)) > 1e-9) {
          ShowMessCode(241);
        }
      }
    }
  } else if (ACol == 8) {
    // The price, as in every sales invoice, only with the right to change it.
    if (!shell::MayDo(shell::Deed::ChangePrice)) {
      entry::Refuse(QStringLiteral("Цена"), QStringLiteral("оператору не разрешено изменять цены"));
      return;
    }
    double v = 0;
    if (entry::Price(text, g.DigCen, QStringLiteral("Цена"), v)) e.CenSel = v;
  }
  // Replaces the mark set above: an item with quantity 0 stays selected while any of its three
  // container counts is not 0.
  e.KeySel = e.KolSel != 0 || e.Box1Sel != 0 || e.Box2Sel != 0 || e.Box3Sel != 0;
  InfRefresh();
}

void TNakl07::InfRefresh() {
  Texts07.LabSum = FmtNumN(10, 2, SummaB_sel());
  if (onZagRefresh) onZagRefresh();
}

void TNakl07::ButPlus10Click() {
  if (!FEdit || !shell::AskDeed(shell::Deed::ChangePrice)) return;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    // Starts from p_c and not from the selected price, so a second click does not add up: 100
    // gives 110 both times.
    if (e.KeySel) e.CenSel = RoundCen(globals().DigCen, e.b.p_c() * 1.1);
  }
  StGBaza().GridRefresh();
  InfRefresh();
}

// ---- Lines page ----

QColor TNakl07::StGBodyAsColor(const TNkElem& e) const {
  // A line that takes its stock item whole.
  return e.tl.sn() == 100 ? QColor(255, 0, 0) : QColor();
}

bool TNakl07::MenuDelStClick(int row) {
  if (!FEdit || row < 0 || row >= StGBody().Count()) return false;
  // The default answer is No, so the line goes only on an explicit Yes.
  if (ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Удалить строку из документа ?"), MsgIcon::Question,
                   MsgButtons::YesNo, MsgResult::No}) != MsgResult::Yes)
    return false;
  StGBody().AtFree(row);
  StGBody().GridRefresh();
  return true;
}

// ---- Posting, saving and printing ----

void TNakl07::Accept() {
  try {
    FixDate(zn.d(), zn.m(), zn.g());
    // Kept because Sklad may leave the posting as it was; the payment below must move only when
    // the posting did.
    const bool was = zn.f1();
    // In SQL mode Sklad posts in the document transaction of SkladSQL.
    Sklad(zn.f1() ? 0 : 1);
    // The flag read here is the new state: just posted records the payment, just unposted
    // withdraws it. An unsaved or non-cash invoice leaves the cash book alone.
    if (zn.fnal() && zn.f1() != was && zn.f2()) {
      if (zn.f1())
        AcceptBalans();
      else
        UnAcceptBalans();
    }
  } catch (const std::exception& e) {
    BeepError();
    ShowPostFailure(e);
    LogFEvent(117, zn.n());
  }
}

bool TNakl07::autoPrintDue(bool wasPosted, bool wasSaved, bool work) const {
  // A reserved invoice counts like a posted one. The saved state matters only for the work button:
  // an invoice saved earlier and posted now prints through SaveClick but not through WorkClick.
  return globals().AutoPrint && FlagAP && zn.f2() && (zn.f1() || zn.f3()) && !wasPosted && !(work && wasSaved);
}

void TNakl07::printAfterSave() {
  Print();
  if (zn.f3())
    PrintToPrinterRez();
  else
    PrintToPrinter();
  ShowMessCode(100);
}

void TNakl07::SaveClick() {
  const bool wasPosted = zn.f1();
  TNakl::SaveClick();
  if (autoPrintDue(wasPosted, false, false)) printAfterSave();
}

void TNakl07::WorkClick() {
  const bool wasPosted = zn.f1(), wasSaved = zn.f2();
  TNakl::WorkClick();
  if (autoPrintDue(wasPosted, wasSaved, true)) printAfterSave();
}

void TNakl07::TestRList() {
  if (RList.empty()) return;
  // The finished invoice must be printed before RedNew below replaces it with the new document.
  if (globals().AutoPrint) {
    Print();
    PrintToPrinter();
    ShowMessCode(100);
  }
  // The lines are taken out before the new document starts. Clearing RList gives the moved-from
  // vector a definite empty state, so a repeated call ends at the first test.
  const std::vector<Prihod_2> carried = std::move(RList);
  RList.clear();
  RedNew();
  zn.setKod(1001);
  // For client 1001 the text view prints the name held in the document, so it must be filled in
  // here.
  zn.setPl(CarryOverClient());
  // The shortage lines go over as they are, with negative quantities.
  for (const Prihod_2& t : carried) StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  StGBody().GridRefresh();
  ZagRefresh();
  if (onCarryOver) onCarryOver();
  RezervClick();
}

void TNakl07::Print() { NaklPrint(*this).ShowView(VariantTextView(*this, {false})); }

void TNakl07::PrintToPrinter() {
  // Only sections 1 to 30 count. A line of 50.00 in section 31 makes this total 50 less than the
  // invoice's, and the printing is refused; differences up to 0.1 are let through.
  auto sectionTotal = [this] {
    double s = 0;
    for (int i = 0; i < StGBody().Count(); ++i) {
      const Prihod_2& t = BodyItem(i)->tl;
      if (t.sek() >= 1 && t.sek() <= 30) s += t.kol() * t.czg();
    }
    return s;
  };
  // Every line must reach a section copy; otherwise nothing is printed.
  if (std::fabs(sectionTotal() - Summa_czg()) > 0.1) {
    ShowMessCode(237);
    return;
  }
  NaklPrint(*this).PrintToPrinterFast();
  // The totals are compared again once the copies are out; at this point the difference can only
  // be reported.
  if (std::fabs(sectionTotal() - Summa_czg()) > 0.1) ShowMessCode(237);
}

void TNakl07::PrintToPrinterRez() {
  print::TGPrintNkl gp;
  printer::Printer& pr = printer::currentPrinter();
  if (!pr.beginDoc()) {
    ShowMessage({QStringLiteral("Ошибка !"), QStringLiteral("Принтер не готов к печати."), MsgIcon::Error});
    return;
  }
  const int count = StGBody().Count();
  int next = 0;
  // Each page holds up to 30 lines, so 65 lines make pages of 30, 30 and 5. The end is tested
  // after the page is printed: an empty document still gets one page with its footer, and exactly
  // 30 lines leave no blank second page.
  for (int page = 1;; ++page) {
    if (page > 1) pr.newPage();
    gp.PrintTopRez(zn);
    gp.PrintColNameRez();
    gp.PrintLine();
    int row = 0;
    for (; row < 30 && next < count; ++row, ++next) {
      const Prihod_2& t = BodyItem(next)->tl;
      // Signs reversed: a carried-over document holds negative quantities.
      gp.PrintCell(1, row + 1, QString::asprintf("%2d  %6.0f", t.sek(), t.nn()));
      gp.PrintCell(2, row + 1, t.name().left(38));
      gp.PrintCell(3, row + 1, FmtKolType(5, 3, QStringLiteral("f"), -t.kol()));
      gp.PrintCell(4, row + 1, QString::asprintf("%6.2f", t.czg()));
      gp.PrintCell(5, row + 1, FmtNumN(7, 2, -t.kol() * t.czg()));
    }
    // Here row is the number of lines on this page, so the totals follow directly below them. They
    // appear on the last page only.
    if (next >= count) gp.PrintBottomRez(row + 1, Summa_cen() - Summa_czg(), zn.proc(), -Summa_czg());
    gp.PrintListNumRez(row + 1, page, count);
    if (next >= count) break;
  }
  pr.endDoc();
}

void TNakl07::BitBtnPrinterClick() {
  // Makes the same choice as printAfterSave, but without showing the text view first.
  if (zn.f3())
    PrintToPrinterRez();
  else
    PrintToPrinter();
}

}  // namespace lmw
