/*
 * Edits a revaluation act: goods batches are chosen with a quantity or boxes and given new prices,
 * and become act lines holding old and new prices side by side. Leaving the header reloads the
 * goods list if its keys changed, leaving the goods list turns the choice into lines, and leaving
 * the lines turns them back into the choice. OptCen switches to the wholesale layout with four
 * more prices, which shifts the column numbers, so the display, entry and cursor methods must
 * agree on them.
 */
#include "docs/repr/RePr.h"

#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "common/GoodsNames.h"
#include "common/StGCollect.h"
#include "docs/repr/RePrKind.h"
#include "docs/repr/RevaluationStorage.h"
#include "docs/DocDialogs.h"
#include "docs/DocEntry.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "shell/Kurs.h"
#include "store/FileTable.h"

namespace lmw {

namespace {

bool askYesNo(const QString& text) {
  return ShowMessage({QStringLiteral("Вопрос"), text, MsgIcon::Question, MsgButtons::YesNo, MsgResult::No}) ==
         MsgResult::Yes;
}

}  // namespace

double RePrRound(int dec, double v) { return RoundDigits(dec, v); }

TRePr::TRePr(const QString& componentName, bool optCen, TStGCollect* baza, TStGCollect* body)
    : TDocAct(componentName, baza, body), OptCen(optCen) {
  // The counts, goods grid first, must match the columns served by StGBazaAsString (0 to 15 or 0
  // to 13) and StGBodyAsString (0 to 14 or 0 to 9).
  SetGridColumns(optCen ? 16 : 14, optCen ? 15 : 10);
}

// With FlagVideoS on, right 44 without right 4 means viewing only; holding right 4 cancels it.
bool TRePr::ViewOnly() {
  const Globals& g = globals();
  return g.FlagVideoS && !operList().IsDopRight(4, false) && operList().IsDopRight(44, false);
}

QString TRePr::shortDate() const { return DMYToStr(za.d(), za.m(), za.g()); }

// ---- Set-up ----

void TRePr::newHeader(bool atOpening) {
  const Globals& g = globals();
  // The act prepared at opening stores the two-digit year as every other
  // path does, so no reader meets a second form.
  startHeader(za, WorkingDate());
  za.setH(static_cast<int16_t>(g.DefShSkl));
  za.setK_p(g.DefKodPst);
  // At opening, the wholesale act takes today's second rate even when FlagUseVal is off. In the
  // other cases both rates follow the flag and are 1 without it.
  if (OptCen && atOpening) {
    za.setKurs(g.FlagUseVal ? shell::GetKursToday() : 1.0);
    za.setKurs_e(shell::GetKursEToday());
  } else if (g.FlagUseVal) {
    za.setKurs(shell::GetKursToday());
    za.setKurs_e(shell::GetKursEToday());
  } else {
    za.setKurs(1);
    za.setKurs_e(1);
  }
  za.setOper(static_cast<uint8_t>(g.CurOperCode));
  // One clock reading serves both stamps, so a new act starts with equal creation and last-change
  // times.
  const TDateTime now = fromQDateTime(sys::clock().now());
  za.setS_time(now);
  za.setLastOper(g.CurOperCode);
  za.setLastWork(0);
  za.setLastTime(now);
}

void TRePr::InitVideoParam() {
  newHeader(true);
  PrintFN = QStringLiteral("reprice-") + Name() + QStringLiteral(".txt");
  SetFind = {1};
  // These are the goods grid columns InBzGrid accepts: quantity, two prices, then four wholesale
  // prices or three box counts.
  if (OptCen)
    SetEdit = {9, 10, 11, 12, 13, 14, 15};
  else
    SetEdit = {8, 9, 10, 11, 12, 13};
  PrintZC = PrintUC = true;
  print::CurBlankKind() = kBlankRePr;
}

// ---- The kind's glue: numbering, autosave, filter, export ----

template class TDocKind<TRePr, RePrKind>;

// ---- Header ----

void TRePr::ZagRefresh() {
  TRePrHeaderTexts& t = Texts;
  t.SetHead(za.n(), shortDate(), za.kurs(), za.pr_nsp(), NameKl(za.k_p(), false), NameKl(za.h(), false));
  t.EdPrim = za.prim();
  t.SetMarks(za.f1(), za.f2(), QStringLiteral("Переоценка сделана"), QStringLiteral("Переоценка не сделана"),
             QStringLiteral("переоценку"));
  // Markup is the total at new prices minus the total at old ones. The purchase side is left blank
  // without right 32, because it would reveal purchase prices.
  t.LabSum1 = DopRight(32) ? QStringLiteral("Сумма нац.(зак.ц.) ") + FmtNumN(9, 2, Summa_czg() - Summa_cz()) : QString();
  t.LabSum2 = QStringLiteral("Сумма нац.(учет.ц.) ") + FmtNumN(9, 2, Summa_sum() - Summa_cen());
  t.LabSum3.clear();
  if (onZagRefresh) onZagRefresh();
}

void TRePr::RedNew() {
  newHeader(false);
  CountRealSort = 1;
  // Resetting kl makes the supplier differ from the loaded one, so ZagSheetExit fills the goods
  // list again.
  if (ClearForNew(true)) kl = -1;
  RefreshAll();
  Red();
}

void TRePr::Red() {
  const EditStart start(*this, "repr", za.n());
  if (!start.taken()) return;
  // A posted act can still be opened for editing after a confirmation; a refusal leaves before
  // editStarted.
  if (!MayEditPosted(za.f1(), QStringLiteral("По данному акту переоценки сделана операция по складу. Вы не сможете "
                                             "сохранить акт переоценки под тем же номером.\nПродолжить ?")))
    return;
  editStarted();
}

void TRePr::GetLoadParam() {
  LoadParamFor(za.h(), -1);
  // The goods list is tied to the header's supplier only under DivPost; otherwise kl is -1.
  kl = globals().DivPost ? za.k_p() : -1;
}

// The goods list depends on the account, the supplier and, under UseBazaTemp, the date. When it is
// reloaded, choices not yet turned into lines go with the old rows.
void TRePr::ZagSheetExit() {
  if (!FEdit) return;
  const Globals& g = globals();
  const bool same = za.h() == h && za.k_p() == kl && (!g.UseBazaTemp || shortDate() == oldDateText_);
  if (same) return;
  StGBaza().FreeAll();
  // The remembered keys are brought up to date before the load, so they describe the list about to
  // be filled.
  h = za.h();
  oldDateText_ = shortDate();
  OldDataText = oldDateText_;
  kl = g.DivPost ? za.k_p() : -1;
  StGBazaSetData();
  StGBaza().GridRefresh();
}

void TRePr::PlClick(bool) {
  const int32_t code = ChosenAccount(chooseAccount);
  if (code < 0) return;
  za.setH(static_cast<int16_t>(code));
  ZagRefresh();
}

void TRePr::SdClick() {
  const int32_t group = klientSource() ? klientSource()->GrupKl(za.k_p()) : -1;
  const int32_t code = chooseClient ? chooseClient(group) : -1;
  // Codes up to 1000, and the -1 used when there is no dialog, leave the supplier unchanged.
  if (code <= 1000) return;
  za.setK_p(code);
  ZagRefresh();
}

void TRePr::MaskEditDataExit(const QString& text) { dateExit(text); }
bool TRePr::EditKursExit(const QString& text) {
  return TakeNumber(text, [this](double v) { za.setKurs(v); });
}
bool TRePr::EditProcExit(const QString& text) {
  return TakeNumber(text, [this](double v) { za.setPr_nsp(v); });
}
bool TRePr::EditNumExit(const QString& text) { return numberExit(text); }

// The note is cut to its first 46 characters without a message.
void TRePr::EdPrimExit(const QString& text) { za.setPrim(text.left(46)); }

// ---- Goods choice ----

void TRePr::InBzGrid(int ACol, int ARow, const QString& text) {
  if (ARow < 0 || ARow >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(ARow);
  if (e.b.model() <= 200) return;
  const Globals& g = globals();
  // The wholesale variant has four more old-price columns before the
  // choice: its columns are one further.
  const int c = OptCen ? ACol - 1 : ACol;
  if (c == 8) {
    const double old = e.KolSel;
    double v = 0;
    if (entry::Number(text, g.DigitsKol, QStringLiteral("Количество"), v)) {
      e.KolSel = v;
      if (GetKolControl() && e.KolSel > e.b.kl()) {
        // With 5 in stock and 2 chosen before, typing 8 reports the excess and goes back to 2. If
        // nothing was chosen before, it goes back to 0 and the branch below clears the prices.
        entry::PastStock(e.KolSel, e.b.kl(), old);
        e.KolSel = old;
      }
      if (e.KolSel != 0) {
        // Every entry of a quantity starts the new prices from the batch's.
        e.KeySel = true;
        e.CenSel = e.b.z_c();
        e.RCenSel = e.b.p_c();
        e.Opt1Sel = e.b.opt();
        e.Opt2Sel = e.b.opt2();
        e.Opt3Sel = e.b.opt3();
        e.Opt4Sel = e.b.opt4();
      } else {
        e.KeySel = false;
        e.CenSel = e.RCenSel = e.Opt1Sel = e.Opt2Sel = e.Opt3Sel = e.Opt4Sel = 0;
      }
    }
  } else if (c == 9 || c == 10) {
    double v = 0;
    const QString field = c == 9 ? QStringLiteral("Новая закупочная цена") : QStringLiteral("Новая учетная цена");
    if (entry::Price(text, g.DigCen, field, v)) (c == 9 ? e.CenSel : e.RCenSel) = v;
  } else if (OptCen && c >= 11 && c <= 14) {
    double v = 0;
    // Here c is already shifted: wholesale prices 1 to 4 sit in grid columns 12 to 15 and arrive
    // as 11 to 14.
    if (entry::Price(text, 2, QStringLiteral("Новая учетная цена %1").arg(c - 10), v))
      (c == 11 ? e.Opt1Sel : c == 12 ? e.Opt2Sel : c == 13 ? e.Opt3Sel : e.Opt4Sel) = v;
  } else if (!OptCen && c >= 11 && c <= 13) {
    int32_t v = 0;
    if (entry::Whole(text, QStringLiteral("Тара"), v)) {
      (c == 11 ? e.Box1Sel : c == 12 ? e.Box2Sel : e.Box3Sel) = v;
      // Boxes alone are enough to select a row, even with a zero quantity.
      if (v != 0) e.KeySel = true;
    }
  }
  // A row stays selected only with a quantity or some boxes, so a price typed on an empty row does
  // not select it.
  if (e.KolSel == 0 && e.Box1Sel == 0 && e.Box2Sel == 0 && e.Box3Sel == 0) e.KeySel = false;
  InfRefresh();
}

void TRePr::BazaSheetExit() {
  if (!FEdit) return;
  BodyFromChoice([](const TBzElem& e) {
    // The new prices go by position and are all numbers, so swapping two would compile and store
    // them in the wrong fields.
    return TNkElem::Create05(e.b, e.KolSel, e.CenSel, e.RCenSel, e.Opt1Sel, e.Opt2Sel, e.Opt3Sel, e.Opt4Sel,
                             e.Box1Sel, e.Box2Sel, e.Box3Sel);
  });
}

namespace {
// A batch carries the line's old prices.
bool oldPrices(const Baz& b, const Prihod_2& t) {
  // The same goods can lie in several batches at different prices, and comparing all six old
  // prices tells them apart. The comparison is exact, so a batch whose price has changed since no
  // longer matches.
  return b.z_c() == t.cz() && b.p_c() == t.cen() && b.opt() == t.opt() && b.opt2() == t.opt2() &&
         b.opt3() == t.opt3() && b.opt4() == t.opt4();
}
}  // namespace

void TRePr::BodySheetExit() {
  if (!FEdit) {
    // Outside editing no choice has to be rebuilt, so the goods list may be dropped; kl is then
    // reset as it describes no loaded list.
    if (DropBaza()) kl = -1;
    return;
  }
  // All choices are cleared before matching, otherwise a line deleted from the act would leave its
  // batch selected and come back with the next BazaSheetExit.
  for (int n = 0; n < StGBaza().Count(); ++n) {
    TBzElem& e = *BazaItem(n);
    e.KeySel = false;
    e.KolSel = e.CenSel = e.RCenSel = e.Opt1Sel = e.Opt2Sel = e.Opt3Sel = e.Opt4Sel = 0;
    e.Box1Sel = e.Box2Sel = e.Box3Sel = 0;
  }
  const bool control = GetKolControl();
  MatchLines(
      [](const TBzElem& e, const TNkElem& l, const GoodsIdentity& li) {
        return SameBzTlRePr(e.Identity(), li) && oldPrices(e.b, l.tl);
      },
      [control](TBzElem& e, const TNkElem& l) {
        const Prihod_2& t = l.tl;
        TakeLineChoice(e, t);
        // Stock may have fallen since the line was written; with 10 on the line and 7 in the batch
        // the choice becomes 7. This has to follow TakeLineChoice, which brings in the line's
        // quantity.
        if (control && e.KolSel > e.b.kl()) e.KolSel = e.b.kl();
        // In an act line sum() holds the new accounting price, not an amount; cen() is the old
        // one.
        e.RCenSel = t.sum();
        e.Opt1Sel = t.opt_n();
        e.Opt2Sel = t.opt2_n();
        e.Opt3Sel = t.opt3_n();
        e.Opt4Sel = t.opt4_n();
      });
  StGBaza().GridRefresh();
}

// Reprices the selected rows by a percentage: the accounting price when `accounting` is true, the
// purchase price otherwise. Unselected rows are not touched.
void TRePr::MenuSale(bool accounting) {
  if (!saleDialog || !saleDialog()) return;
  const TSaleValues& v = saleValues();
  // Round values 0 to 4 become -2 to 2 digits; any other value gives 2.
  const int dec = (v.Round >= 0 && v.Round <= 4) ? v.Round - 2 : 2;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    if (!e.KeySel) continue;
    double base = 0;
    switch (v.Base) {
      case 0: base = e.b.z_c(); break;
      case 1: base = e.b.p_c(); break;
      // The default base is the price now in the choice, so repeating the command compounds: 10%
      // twice turns 100 into 110 and then 121. Bases 0 and 1 start from the batch and give the
      // same result each time.
      default: base = accounting ? e.RCenSel : e.CenSel; break;
    }
    (accounting ? e.RCenSel : e.CenSel) = RoundDigits(dec, base * (1 + v.Proc / 100));
  }
  StGBaza().SelRefresh();
}

void TRePr::MenuPolitClick() {
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    if (!e.KeySel) continue;
    // The sign picks the direction. With 25 a purchase price of 100 gives an accounting price of
    // 125; with -20 an accounting price of 100 gives a purchase price of 80. Zero changes neither.
    const double p = e.b.snac(1);
    if (p > 0)
      e.RCenSel = RoundDigits(2, e.CenSel * (1 + p / 100));
    else if (p < 0)
      e.CenSel = RoundDigits(2, e.RCenSel * (1 + p / 100));
  }
  StGBaza().SelRefresh();
}

namespace {
// The new accounting price starts from the old one.
void rePrPickWhole(TBzElem& e) {
  TDocStandart::PickWholeItem(e);
  // Set after PickWholeItem, so this value stands whatever the common pick left in the field.
  e.RCenSel = e.b.p_c();
}
}  // namespace

bool TRePr::MenuSelectAllClick() {
  if (!PickAllGoods(rePrPickWhole)) return false;
  StGBaza().SelRefresh();
  return true;
}

void TRePr::MenuSelectStClick(int row) { PickRowGoods(row, rePrPickWhole); }

bool TRePr::MenuSetCenClick() {
  if (!askYesNo(QStringLiteral("Установить все учетные и оптовые цены на ноль ?"))) return false;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    const Baz& b = e.b;
    // A batch whose accounting and wholesale prices are all zero has nothing to change, so it is
    // passed over and keeps any choice it had.
    if (b.p_c() == 0 && b.opt() == 0 && b.opt2() == 0 && b.opt3() == 0 && b.opt4() == 0) continue;
    rePrPickWhole(e);
    // Picking the whole batch fills in the prices, so the zeros have to come after it. The
    // purchase price is not zeroed.
    e.RCenSel = e.Opt1Sel = e.Opt2Sel = e.Opt3Sel = e.Opt4Sel = 0;
  }
  StGBaza().GridRefresh();
  return true;
}

// ---- Grids ----

namespace {
QString rePrQty(double v) {
  const Globals& g = globals();
  return FmtKolType(12, g.DigitsKol, QStringLiteral("f"), v);
}
}  // namespace

QString TRePr::StGBazaAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  // The new price cells depend on the quantity alone, so a row chosen only by boxes shows them
  // blank.
  const bool chosen = e.KolSel != 0;
  if (ACol == 0) return BazaMarkCell(ARow);
  if (ACol == 1) return BazaNameCell(e.b);
  if (ACol == 2) return rePrQty(e.b.kl());
  if (ACol == 3) return PriceCell(e.b.z_c());
  if (ACol == 4) return PriceCell(e.b.p_c());
  if (OptCen) {
    const auto w = [](double v) { return FmtNumN(12, 2, v); };
    switch (ACol) {
      case 5: return w(e.b.opt());
      case 6: return w(e.b.opt2());
      case 7: return w(e.b.opt3());
      case 8: return w(e.b.opt4());
      case 9: return chosen ? rePrQty(e.KolSel) : QString();
      case 10: return chosen ? PriceCell(e.CenSel) : QString();
      case 11: return chosen ? PriceCell(e.RCenSel) : QString();
      case 12: return chosen ? w(e.Opt1Sel) : QString();
      case 13: return chosen ? w(e.Opt2Sel) : QString();
      case 14: return chosen ? w(e.Opt3Sel) : QString();
      case 15: return chosen ? w(e.Opt4Sel) : QString();
      default: return QString();
    }
  }
  switch (ACol) {
    // The offsets turn grid columns 5 to 7, and 11 to 13 below, into box numbers 1 to 3.
    case 5: case 6: case 7: return BoxAllCell(e, ACol - 4);
    case 8: return chosen ? rePrQty(e.KolSel) : QString();
    case 9: return chosen ? PriceCell(e.CenSel) : QString();
    case 10: return chosen ? PriceCell(e.RCenSel) : QString();
    case 11: case 12: case 13: return BoxSelCell(e, ACol - 10);
    default: return QString();
  }
}

QString TRePr::StGBodyAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBody().Count()) return QString();
  const Prihod_2& t = BodyItem(ARow)->tl;
  if (ACol == 0) return RowNoCell(ARow);
  if (ACol == 1) return TovNameOfTl(t);
  if (ACol == 2) return rePrQty(t.kol());
  // The wholesale layout puts each old price directly before its new one. The other layout shows
  // both old prices first, then both new ones, then the boxes.
  if (OptCen) {
    const auto w = [](double v) { return FmtNumN(12, 2, v); };
    switch (ACol) {
      case 3: return PriceCell(t.cz());
      case 4: return PriceCell(t.czg());
      case 5: return PriceCell(t.cen());
      case 6: return PriceCell(t.sum());
      case 7: return w(t.opt());
      case 8: return w(t.opt_n());
      case 9: return w(t.opt2());
      case 10: return w(t.opt2_n());
      case 11: return w(t.opt3());
      case 12: return w(t.opt3_n());
      case 13: return w(t.opt4());
      case 14: return w(t.opt4_n());
      default: return QString();
    }
  }
  // Without right 32 both purchase prices show a dash, while the accounting prices stay visible.
  const bool zc = DopRight(32);
  switch (ACol) {
    case 3: return zc ? PriceCell(t.cz()) : QStringLiteral("   -");
    case 4: return PriceCell(t.cen());
    case 5: return zc ? PriceCell(t.czg()) : QStringLiteral("   -");
    case 6: return PriceCell(t.sum());
    case 7: case 8: case 9: return LineBoxCell(t, ACol - 6);
    default: return QString();
  }
}

QString TRePr::BazaInfoLine(int row) const {
  if (row < 0 || row >= StGBaza().Count()) return QString();
  return StInfo(BazaItem(row)->b, QString());
}

// Returns the column the cursor may enter, or -1 to refuse. With boxes hidden, stepping right from
// 4 asks for 5 and lands on 8, and stepping left from 8 asks for 7 and lands on 4. These two cases
// must come before the range test, which would refuse them.
int TRePr::StGBazaSelectCell(int, int want) const {
  if (OptCen || globals().VideoBox) return want;
  if (want == 5) return 8;
  if (want == 7) return 4;
  if ((want >= 5 && want <= 7) || (want >= 11 && want <= 13)) return -1;
  return want;
}

// Columns 7 to 9 are the line's boxes in the layout without wholesale prices, and are closed to
// the cursor when boxes are off.
bool TRePr::StGBodySelectCell(int col) const { return OptCen || globals().VideoBox || col < 7 || col > 9; }

}  // namespace lmw
