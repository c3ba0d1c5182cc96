/*
 * Edits an acceptance act, which turns raw materials from one account into a finished product on
 * another. The operator fills the header, picks goods by hand or by a norm, and the choice becomes
 * the body lines; going back, the lines mark the goods again. The sheet exits also recompute the
 * product's unit cost from the sum of the lines. The product is a line inside the header, read as
 * a copy, so each change must be written back with SetProduct. Dialogs are hooks set from outside,
 * and an unset hook counts as a refusal.
 */
#include "production/acts/Work.h"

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
#include "docs/DocEntry.h"
#include "docs/DocDialogs.h"
#include "goods/GoodsCardChoice.h"
#include "goods/ListBz.h"
#include "goods/RecPos.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "model/goods/GoodsFields.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "production/acts/WorkKind.h"
#include "production/acts/WorkNorms.h"
#include "production/acts/WorkStorage.h"
#include "shell/Kurs.h"
#include "store/Documents.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {

void workError(const QString& caption, const QString& text) {
  ShowMessage({caption, text, MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
}

// The group of the receiving account, 1..7, else 1.
int32_t workGroupOf(int32_t account) {
  // Without a client source, or with a group such as 0 or 8, the result is 1.
  const int32_t g = klientSource() ? klientSource()->GrupKl(account) : -1;
  return g >= 1 && g <= 7 ? g : 1;
}

}  // namespace

// The product line before a product is chosen, used by acts and norms alike. Code -1 is the mark
// the header checks test for. The line is zeroed first, so the values set below must stay after
// that call.
Prihod_2 EmptyProductLine(const QString& name) {
  Prihod_2 t;
  InitNulTl(t);
  t.setName(name);
  t.setNn(-1);
  t.setS(1);
  t.setMera_old(QStringLiteral(" "));
  t.setPst(1001);
  t.setKmp(1);
  t.setKmp2(0);
  t.setMip61(1);
  t.setMip62(1);
  t.setSub_gr(0);
  return t;
}

TWork::TWork(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TDocAct(componentName, baza, body) {
  SetGridColumns(12, 8);
  // The rewrite of a stored act also needs right 62 under access control.
  GuardRewrite(62);
  newHeader(QStringLiteral("***"));
}

bool TWork::ViewOnly() {
  const Globals& g = globals();
  // All three conditions are needed: an operator who holds right 5 is not limited to viewing, even
  // with right 45.
  return g.FlagVideoS && !operList().IsDopRight(5, false) && operList().IsDopRight(45, false);
}

QString TWork::shortDate() const { return DMYToStr(zw.d(), zw.m(), zw.g()); }

// ---- Set-up ----

void TWork::newHeader(const QString& productName) {
  const Globals& g = globals();
  startHeader(zw, sys::clock().today());
  zw.setPrim(QString());
  zw.setHp(static_cast<int16_t>(g.DefShSkl2));
  zw.setHi(static_cast<int16_t>(g.DefShSkl));
  zw.setKurs(g.FlagUseVal ? shell::GetKursToday() : 1.0);
  zw.setProc(0);
  zw.setProv(1);
  zw.setOper(static_cast<uint8_t>(g.CurOperCode));
  zw.setS_time(fromQDateTime(sys::clock().now()));
  SetProduct(EmptyProductLine(productName));
  // GrK is derived from the receiving account, so it has to follow setHp; PlClick keeps the same
  // pair in step.
  GrK = workGroupOf(zw.hp());
}

void TWork::InitVideoParam() {
  PrintFN = QStringLiteral("work-") + Name() + QStringLiteral(".txt");
  SetFind = {1};
  SetEdit = {7, 9, 10, 11};
  // The blank kind is shared state and not a field of the act, so the last document set up decides
  // it.
  print::CurBlankKind() = kBlankWork;
}

template class TDocKind<TWork, WorkKind>;

// ---- Header ----

void TWork::ZagRefresh() {
  TWorkHeaderTexts& t = Texts;
  const Prihod_2 p = Product();
  // hi is the account that hands over, set by SdClick, and hp the one that receives, set by
  // PlClick.
  t.SetHead(zw.n(), shortDate(), zw.kurs(), zw.proc(), NameKl(zw.hi(), false), NameKl(zw.hp(), false));
  t.EdKolProd = FmtKolType(5, 2, QStringLiteral("f"), p.kol()).trimmed();
  t.EdCenProd = FmtKolType(5, 2, QStringLiteral("f"), p.cen()).trimmed();
  t.LabProd = p.name().left(40);
  t.SetMarks(zw.f1(), zw.f2(), QStringLiteral("Перемещение сделано"), QStringLiteral("Перемещение не сделано"),
             QStringLiteral("перемещение"));
  t.LabSum1 = QStringLiteral("Сумма по зак.цен. ") + FmtNumN(9, 2, Summa_cz());
  t.LabSum2 = QStringLiteral("Сумма по учет.цен. ") + FmtNumN(9, 2, Summa_cen());
  t.LabSum3 = QStringLiteral("Себестоимость ") + FmtNumN(9, 2, p.cz());
  if (onZagRefresh) onZagRefresh();
}

void TWork::RedNew() {
  newHeader(QStringLiteral("Нет наименования"));
  CountRealSort = 1;
  ClearForNew(true);
  RefreshAll();
  ButtonStatus(1);
}

void TWork::Red() {
  const EditStart start(*this, "work", zw.n());
  if (!start.taken()) return;
  // Asked once the edit has been granted. On a refusal the method returns without editStarted, and
  // start goes out of scope.
  if (!MayEditPosted(zw.f1(), QStringLiteral("По данному приемо-сдаточному акту сделана операция по складу. Вы не "
                                             "сможете сохранить новый приемо-сдаточный акт под тем же номером.\r"
                                             "Продолжить ?")))
    return;
  editStarted();
}

void TWork::GetLoadParam() {
  LoadParamFor(zw.hi(), -1);
}

void TWork::ZagSheetExit() {
  if (FEdit) {
    const Globals& g = globals();
    Prihod_2 p = Product();
    if (p.nn() < 0)
      workError(QStringLiteral("Сообщение !"), QStringLiteral("Необходимо задать наименование сдаваемой продукции."));
    // The goods list depends on the handing-over account and, with UseBazaTemp, on the date too. h
    // and OldDataText remember what it was loaded for, and they are updated before the reload.
    if (zw.hi() != h || (g.UseBazaTemp && shortDate() != OldDataText)) {
      StGBaza().FreeAll();
      h = zw.hi();
      OldDataText = shortDate();
      StGBazaSetData();
      StGBaza().GridRefresh();
    }
    if (g.DivDate) p.setDt_pr(DMYToPackDate(zw.d(), zw.m(), zw.g()));
    if (g.DivPost) p.setPst(zw.hi());
    // Must come before ProductCost, which takes its own copy of the product: written later, p
    // would put the old cost back.
    SetProduct(p);
  }
  ProductCost();
}

// Spreads the raw materials' cost over the quantity made: 250 over 40 units gives 6.25. A quantity
// of 0 or less gives a cost of 0. Call it after any change to the lines or to the product's
// quantity.
void TWork::ProductCost() {
  Prihod_2 p = Product();
  p.setCz(p.kol() > 0 ? Round2(Summa_cz() / p.kol()) : 0);
  SetProduct(p);
}

void TWork::PlClick(bool) {
  const int32_t code = ChosenAccount(chooseAccount);
  // A negative code means that no account was chosen, and the act stays as it was.
  if (code < 0) return;
  zw.setHp(static_cast<int16_t>(code));
  GrK = workGroupOf(code);
  ZagRefresh();
}

void TWork::SdClick() {
  const int32_t code = ChosenAccount(chooseAccount);
  if (code < 0) return;
  // The goods list is not reloaded here; ZagSheetExit sees that the account differs from h and
  // does it.
  zw.setHi(static_cast<int16_t>(code));
  ZagRefresh();
}

bool TWork::EditNumExit(const QString& text) { return numberExit(text); }
void TWork::MaskEditDataExit(const QString& text) { dateExit(text); }

// The act's numbers take a comma for the decimal point.
bool TWork::EditKursExit(const QString& text) {
  return TakeNumber(text, [this](double v) { zw.setKurs(v); }, true);
}

bool TWork::EditProcExit(const QString& text) {
  return TakeNumber(text, [this](double v) { zw.setProc(v); }, true);
}

bool TWork::EdKolProdExit(const QString& text) {
  return TakeNumber(
      text,
      [this](double v) {
        Prihod_2 p = Product();
        p.setKol(v);
        SetProduct(p);
      },
      true);
}

bool TWork::EdCenProdExit(const QString& text) {
  return TakeNumber(
      text,
      [this](double v) {
        Prihod_2 p = Product();
        p.setCen(v);
        SetProduct(p);
      },
      true);
}

void TWork::BitBtnProdClick() {
  if (!chooseProduct || !chooseProduct()) return;
  const Baz& b = goods::goodsChoice().ChosenBaz;
  Prihod_2 p = Product();
  CopySameNamedGoodsFields(b, p);
  p.setNn(b.model());
  p.setPst(b.ps());
  p.setKmp(b.mip());
  p.setKmp2(b.mip2());
  p.setDt_r(b.dat_r());
  p.setSek_n(b.sek());
  p.setSn(b.sn());
  p.setMera_old(QStringLiteral(" "));
  // The act works out its own cost and the operator enters the price, so the figures belonging to
  // the card are cleared. This has to follow the field copy, which could fill them again.
  for (auto set : {&Prihod_2::setCen, &Prihod_2::setSum, &Prihod_2::setCz, &Prihod_2::setCzg, &Prihod_2::setOpt,
                   &Prihod_2::setOpt2, &Prihod_2::setOpt3, &Prihod_2::setOpt4})
    (p.*set)(0);
  p.setBox1(0);
  p.setBox2(0);
  p.setBox3(0);
  SetProduct(p);
  ZagRefresh();
}

// Passes the product through the goods card window and back. The line becomes a goods element,
// which is placed in the shared RecPos record; the window edits that record, and the result is
// read from it. On any result but 1 the act's product is untouched, since p is a local copy.
bool TWork::SBEditClick() {
  Prihod_2 p = Product();
  TBzElem e = TBzElem::Create03(p);
  e.b.setP_c(p.cen());
  e.b.setZ_c(p.cz());
  e.b.setMip(p.kmp());
  e.KolSel = p.kol();
  e.Box1Sel = p.box1();
  e.Box2Sel = p.box2();
  e.Box3Sel = p.box3();
  goods::BzElemToNewPos(e);
  if (goods::ShowGoodsCard(true) != 1) return false;
  const TRecPos& r = goods::RecPos();
  const Baz b = TBzElem::Create07(r).b;
  // The general copy goes first, so the values entered in the window, set below, win over it.
  CopySameNamedGoodsFields(b, p);
  p.setNn(b.model());
  p.setKol(r.KolSel);
  p.setCen(r.p_c);
  p.setKmp(r.mip);
  p.setKmp2(r.mip2);
  p.setDt_r(r.dat_r);
  p.setBox1(r.Box1Sel);
  p.setBox2(r.Box2Sel);
  p.setBox3(r.Box3Sel);
  // The name as the catalogue keeps a new card's: padded with "_".
  QString name = r.name;
  while (name.endsWith(QLatin1Char('_')) || name.endsWith(QLatin1Char(' '))) name.chop(1);
  // The old filler is cut off before the new one is added, and a longer name is shortened, so the
  // length is exactly 120.
  p.setName(name.leftJustified(120, QLatin1Char('_'), true));
  SetProduct(p);
  ZagRefresh();
  return true;
}

// ---- The goods list: raw materials ----

void TWork::InBzGrid(int ACol, int ARow, const QString& text) {
  if (ARow < 0 || ARow >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(ARow);
  if (e.b.model() <= 200) return;
  const Globals& g = globals();
  const double prodKol = Product().kol();
  if (ACol == 7) {
    const double old = e.KolSel;
    double v = 0;
    if (entry::Number(text, g.DigitsKol, QStringLiteral("Количество"), v)) {
      // The modes apply one after another, and their order matters. With 10 in a pack, a stock of
      // 50 and 3 units of product, a typed 2 becomes 20 by packs, then 50 - 20 = 30 when the
      // remainder is typed, then 3 * 30 = 90 when the input is per unit.
      e.KolSel = v;
      if (e.b.mip() > 0 && FlagMP) e.KolSel = e.b.mip() * v;
      if (FlagOst) e.KolSel = e.b.kl() - e.KolSel;
      if (InputByNorm) e.KolSel = prodKol * e.KolSel;
    }
    // Tested on the final quantity, after all conversions. Past the stock, the operator is told
    // and the former quantity returns.
    if (GetKolControl() && e.b.kl() - e.KolSel < 0) {
      entry::PastStock(e.KolSel, e.b.kl(), old);
      e.KolSel = old;
    }
    e.KeySel = e.KolSel != 0;
    // Each quantity entry brings back the card's purchase price, so a price of one's own has to be
    // typed after the quantity.
    e.CenSel = e.KeySel ? e.b.z_c() : 0;
    // Boxes are proposed only while none are entered, so typed counts are kept. 25 units at 10 in
    // a pack pass 2.5 packs and the rounded count 3.
    if (e.KolSel != 0 && e.b.mip() > 0 && e.Box1Sel == 0 && e.Box2Sel == 0 && e.Box3Sel == 0) {
      const double packs = e.KolSel / e.b.mip();
      PacksInBoxes(e, packs, static_cast<int32_t>(std::llround(packs)));
    }
  } else if (ACol == 8) {
    double v = 0;
    if (entry::Price(text, g.DigCen, QStringLiteral("Цена"), v)) e.CenSel = v;
  } else if (ACol >= 9 && ACol <= 11) {
    int32_t v = 0;
    if (entry::Whole(text, QStringLiteral("Тара"), v)) (ACol == 9 ? e.Box1Sel : ACol == 10 ? e.Box2Sel : e.Box3Sel) = v;
  }
  // Boxes alone are enough to select a row, but a price alone is not.
  e.KeySel = e.KolSel != 0 || e.Box1Sel != 0 || e.Box2Sel != 0 || e.Box3Sel != 0;
}

void TWork::BazaSheetExit() {
  if (FEdit)
    BodyFromChoice([](const TBzElem& e) {
      return TNkElem::Create04(e.b, e.KolSel, e.CenSel, e.Box1Sel, e.Box2Sel, e.Box3Sel, e.b.sek());
    });
  // Runs after the lines are rebuilt, so that the cost follows the new choice, and in view mode
  // too.
  ProductCost();
}

void TWork::BodySheetExit() {
  if (!FEdit) {
    DropBaza();
    return;
  }
  const bool control = GetKolControl();
  ChoiceFromLines([control](TBzElem& e, const TNkElem& l) {
    TakeLineChoice(e, l.tl);
    // The stock may be smaller than what the line holds: a line of 30 against a stock of 25 comes
    // back as 25.
    if (control && e.b.kl() < e.KolSel) e.KolSel = e.b.kl();
  });
  StGBaza().GridRefresh();
  ProductCost();
}

bool TWork::MenuSelectAllClick() {
  if (!PickAllGoods(PickWholeItem)) return false;
  StGBaza().GridRefresh();
  return true;
}

void TWork::MenuSelectStClick(int row) { PickRowGoods(row, PickWholeItem); }

// Reprices selected goods by a percentage, in one row or in all. Nothing changes when the dialog
// is refused.
void TWork::applySale(bool all, int row) {
  if (!saleDialog || !saleDialog()) return;
  const TSaleValues& v = saleValues();
  // The choices 0..4 stand for -2..2 digits; any other value means 0.
  const int dec = (v.Round >= 0 && v.Round <= 4) ? v.Round - 2 : 0;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    if (!all && i != row) continue;
    TBzElem& e = *BazaItem(i);
    if (!e.KeySel) continue;
    double base = 0;
    switch (v.Base) {
      case 0: base = e.b.z_c(); break;
      case 1: base = e.b.p_c(); break;
      case 2: base = e.CenSel; break;
      // Continues the loop over the rows: with an unknown base the price is left alone.
      default: continue;
    }
    // A base of 80 with 25 percent gives 80 * 1.25 = 100, and a negative percentage lowers the
    // price.
    e.CenSel = RoundDigits(dec, base * (1 + v.Proc / 100));
  }
  StGBaza().GridRefresh();
}

void TWork::MenuSaleAllClick() { applySale(true, -1); }
void TWork::MenuSaleOnlyClick(int row) { applySale(false, row); }

void TWork::MenuSetNormClick() {
  const Prihod_2 p = Product();
  const TNormChoice c = pickNorm ? pickNorm(p.nn(), p.name()) : TNormChoice{};
  // Both the position and the number must be valid; the default choice stands in when there is no
  // picker.
  if (c.pos >= 0 && c.nom > 0) SetNorm(c.nom, c.pos);
}

// Replaces the whole choice of raw materials by what the norm needs for the product's quantity.
// The goods list must already be loaded, as the stock is taken from its rows.
void TWork::SetNorm(int32_t nom, int32_t pos) {
  double k = 1;
  // Refusing the coefficient does not cancel the norm: it is applied with 1.
  if (!askCoefficient || !askCoefficient(k)) k = 1;
  std::vector<Prihod_2> lines;
  {
    // The read lock covers only the reading. The lines are copied out, so no message below waits
    // for the operator while the store is locked.
    FlatStoreLockerIfFree lock(FlatLockRead);
    lines = NormLinesAt(pos, nom);
  }
  if (k != 1)
    for (Prihod_2& t : lines) t.setKol(t.kol() * k);
  // Goods picked by hand are dropped as well, even those the norm does not name.
  for (int n = 0; n < StGBaza().Count(); ++n) ClearItemChoice(*BazaItem(n));
  const double prodKol = Product().kol();
  for (const Prihod_2& t : lines) {
    // One material may lie on several cards, which are used up in list order. A norm of 0.5 for 10
    // units needs 5: cards with 3 and 4 in stock give 3 and then 2.
    double need = t.kol() * prodKol;
    for (int n = 0; n < StGBaza().Count() && need > 0; ++n) {
      TBzElem& e = *BazaItem(n);
      if (e.b.model() != t.nn()) continue;
      e.KeySel = true;
      e.KolSel = std::min(e.b.kl(), need);
      e.CenSel = e.b.z_c();
      need -= e.KolSel;
    }
    // The tolerance hides the tiny remainder that subtracting fractions can leave. On a real
    // shortage the operator is told, and what was found stays selected.
    if (need > 1e-9)
      workError(QStringLiteral("Ошибка !"),
                QStringLiteral("Недостаточное колчество сырья !\r\n") +
                    QStringLiteral("%1").arg(static_cast<qint64>(std::trunc(t.nn())), 5, 10, QLatin1Char('0')) +
                    QLatin1Char(' ') + t.name().leftJustified(40, QLatin1Char(' '), true));
  }
  StGBaza().SelRefresh();
}

// ---- Grids ----

namespace {
QString workQty(double v) { return FmtKolType(12, globals().DigitsWeight, QStringLiteral("f"), v); }
}  // namespace

QString TWork::StGBazaAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  const double prodKol = Product().kol();
  // Undoes the per-unit step of InBzGrid for display: a stored 90 for 3 units is shown as 30. With
  // a zero product quantity the value is shown undivided.
  const auto perUnit = [&](double v) { return InputByNorm && prodKol != 0 ? v / prodKol : v; };
  switch (ACol) {
    case 0: return BazaMarkCell(ARow);
    case 1: return BazaNameCell(e.b);
    case 2: return workQty(perUnit(e.b.kl()));
    case 3: return PriceCell(e.b.z_c());
    // Columns 4..6 map to boxes 1..3, as columns 9..11 do below for the chosen counts.
    case 4: case 5: case 6: return BoxAllCell(e, ACol - 3);
    case 7: return e.KolSel != 0 ? workQty(perUnit(e.KolSel)) : QString();
    case 8: return e.CenSel != 0 ? PriceCell(e.CenSel) : QString();
    case 9: case 10: case 11: return BoxSelCell(e, ACol - 8);
    default: return QString();
  }
}

QString TWork::StGBodyAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBody().Count()) return QString();
  const Prihod_2& t = BodyItem(ARow)->tl;
  switch (ACol) {
    case 0: return RowNoCell(ARow);
    case 1: return t.name();
    case 2: return workQty(t.kol());
    case 3: return PriceCell(t.cz());
    // The sum uses the unrounded quantity and price and is rounded only as text.
    case 4: return FmtNumN(12, 2, t.kol() * t.cz());
    case 5: case 6: case 7: return LineBoxCell(t, ACol - 4);
    default: return QString();
  }
}

QString TWork::BazaInfoLine(int row) const {
  if (row < 0 || row >= StGBaza().Count()) return QString();
  return StInfo(BazaItem(row)->b, QString());
}

// Steers the cursor past the box columns while they are hidden: moving right from 3 asks for 4 and
// lands on 7, moving left from 7 asks for 6 and lands on 3. -1 means that the column cannot be
// entered.
int TWork::StGBazaSelectCell(int want) const {
  if (globals().VideoBox) return want;
  if (want == 4) return 7;
  if (want == 6) return 3;
  if (want == 5 || (want >= 9 && want <= 11)) return -1;
  return want;
}

// Columns 5..7 hold the boxes here and can be entered only while boxes are shown.
bool TWork::StGBodySelectCell(int col) const { return globals().VideoBox || col < 5 || col > 7; }

}  // namespace lmw
