/*
 * Edits a transfer between a giving account (hi) and a receiving one (hp), working on a header, a
 * goods list and the document's lines. Leaving the header page reloads the goods list when
 * something it depends on has changed. Leaving the goods page rebuilds the lines from the chosen
 * goods, and leaving the lines page puts the lines' quantities and prices back onto the goods, so
 * the two lists must be passed through in turn. Dialogs are reached through callbacks that may be
 * unset, and stored data through transferStorage(). The grid methods turn both lists into cell
 * texts, colours and cursor moves.
 */
#include "docs/transfers/VNkl.h"

#include <QFileInfo>
#include <cmath>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/Rounding.h"
#include "clients/KlientDir.h"
#include "common/AccessChecks.h"
#include "common/GoodsNames.h"
#include "common/StGCollect.h"
#include "docs/transfers/TransferStorage.h"
#include "docs/transfers/VnkKind.h"
#include "docs/DocDialogs.h"
#include "docs/DocEntry.h"
#include "docs/DocStandartStorage.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "shell/Kurs.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/StockRecords.h"

namespace lmw {

// One set of values shared by every window for the whole run; LoadInfoHistory overwrites it before
// it opens the dialog.
TShDialValues& shDialValues() {
  static TShDialValues v;
  return v;
}

namespace {

// The result is within 1..7, so it can serve as a markup index: with no client source, or with a
// group such as 9, it is 1.
int32_t groupOfAccount(int32_t h) {
  const int32_t gr = klientSource() ? klientSource()->GrupKl(h) : -1;
  return gr >= 1 && gr <= 7 ? gr : 1;
}

// TColor as the options store it: red in the low byte.
int toTColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
QColor fromTColor(int v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

}  // namespace

TVNkl::TVNkl(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TDocAct(componentName, baza, body) {
  BlankIndex = -1;
  // The goods list: 19 columns under two heading rows; the lines: 7 under one.
  SetGridColumns(20, 8);
  orgOfAccount = [](int32_t account) { return KlientDir().OrgCodeOrg(KlientDir().OrgCodeKl(account)); };
  // A line's organisation code is looked up with 101 added: 4 is asked as 105.
  orgOfLine = [](int32_t orgCode) { return KlientDir().OrgCodeOrg(orgCode + 101); };
}

// True only with the viewing flag on, right 3 missing and right 43 present; an operator with
// neither right gets false here.
bool TVNkl::ViewOnly() {
  const Globals& g = globals();
  return g.FlagVideoS && !operList().IsDopRight(3, false) && operList().IsDopRight(43, false);
}

QString TVNkl::shortDate() const { return DMYToStr(zv.d(), zv.m(), zv.g()); }

// ---- Set-up ----

void TVNkl::newHeader() {
  const Globals& g = globals();
  startHeader(zv, WorkingDate());
  zv.setHi(static_cast<int16_t>(g.DefShSkl));
  zv.setHp(static_cast<int16_t>(g.DefShSkl2));
  // Without currency accounting the rate is 1.
  zv.setKurs(g.FlagUseVal ? shell::GetKursToday() : 1.0);
  zv.setOper(static_cast<uint8_t>(g.CurOperCode));
  zv.setLastOper(g.CurOperCode);
  // The clock is read once, so the creation time and the last change of a new header are equal.
  const TDateTime now = fromQDateTime(sys::clock().now());
  zv.setS_time(now);
  zv.setLastTime(now);
  // The count of postings starts at zero; the file side writes it as it stands.
  zv.setLastWork(0);
}

// The header must come first: the transfer type is set into it, and the starting price code is
// taken from its receiving account.
void TVNkl::InitVideoParam() {
  const Globals& g = globals();
  newHeader();
  ProvCodes.clear();
  const TGrupNameList& types = namedLists().ProvNames;
  // Type codes run from 1 to 200 while the array starts at 0, and entries without a number are
  // skipped. A position in ProvCodes is the index that ComBoxProvChange receives and ZagRefresh
  // reports.
  for (int i = 1; i <= 200; ++i)
    if (types[static_cast<size_t>(i - 1)].Nom() >= 1) ProvCodes.push_back(static_cast<uint8_t>(i));
  if (!ProvCodes.empty()) zv.setProv(ProvCodes.front());
  PrintFN = QStringLiteral("vnaklad-") + Name() + QStringLiteral(".txt");
  SetFind = {1};
  SetEdit = {8, 9, 10, 11};
  CodeCen = DefCodeCenV(zv.hp());
  StatusPanel0.clear();
  // The two stock-column colours of this operator.
  const QString sec = Name() + QLatin1Char('_') + QString::number(g.CurOperCode);
  // Defaults in TColor order: 32768 is 0x8000, a green of 128, and 255 is full red.
  int c1 = 32768, c2 = 255;
  try {
    DocStandartStorage::IntOptions v{{QStringLiteral("ColorOst1"), c1}, {QStringLiteral("ColorOst2"), c2}};
    docStandartStorage().ReadIntOptions(sec, v);
    // Taken over only after the read has succeeded, so an exception leaves both defaults.
    c1 = v[0].second;
    c2 = v[1].second;
  } catch (...) {
    // the default colours stay
  }
  ColorOst1 = fromTColor(c1);
  ColorOst2 = fromTColor(c2);
  Checks.InfoDatFix = g.VideoDate;
  Checks.InfoDat = false;
  // This configuration swaps the two date switches that TovNameOfBazDates gets for the name
  // column.
  if (g.ConfigCode == QStringLiteral("Varnet")) {
    Checks.InfoDatFix = false;
    Checks.InfoDat = true;
  }
  // Mode 1 means quantities are typed and shown in packs of mip units, mode 2 in packs of mip2.
  Checks.MP = g.UseDefMP ? 1 : 0;
}

// Reads the receiving account, so it has to run after InitVideoParam has made the header.
void TVNkl::InitVideoParamPost() { GrK = groupOfAccount(zv.hp()); }

void TVNkl::FormCreate() {
  FHistory = false;
  MenuInfoHistory = false;
  FlagEditOstH = false;
  FlagOstAll = false;
  Checks.SaveSale = false;
}

// ---- The kind's glue: numbering, autosave, filter, export ----

template class TDocKind<TVNkl, VnkKind>;

// ---- Finding ----


// ---- Header ----

void TVNkl::ZagRefresh() {
  const Globals& g = globals();
  TVNklHeaderTexts& t = Texts;
  t.SetHead(zv.n(), shortDate(), zv.kurs(), zv.p(), NameKl(zv.hi(), false), NameKl(zv.hp(), false));
  t.EdPrim = zv.prim();
  const bool reval = IsRevaluation(), posted = zv.f1();
  if (reval)
    t.SetMarks(posted, zv.f2(), QStringLiteral("Переоценка сделана"), QStringLiteral("Переоценка не сделана"),
               QStringLiteral("переоценку"));
  else
    t.SetMarks(posted, zv.f2(), QStringLiteral("Перемещение сделано"), QStringLiteral("Перемещение не сделано"),
               QStringLiteral("перемещение"));
  // The sums are at the giver's price, the purchase price and the receiver's price. Giving 100 and
  // receiving 120 shows a markup of 20.
  const auto [cen, cz, czg] = Summa_prices();
  t.LabSum1 = g.FOneCen ? QString() : QStringLiteral("Сумма / сдал  ") + FmtNumN(9, 2, cen);
  t.LabSum2 = QStringLiteral("Сумма / принял ") + FmtNumN(9, 2, czg);
  t.LabSum3 = QStringLiteral("Сумма наценки ") + FmtNumN(9, 2, czg - cen);
  t.LabSum5.clear();
  t.LabSum6.clear();
  // Purchase sums are shown only to holders of right 32; the texts are cleared beforehand so that
  // none stays from an earlier refresh.
  if (DopRight(32)) {
    t.LabSum5 = QStringLiteral("Сумма по зак.цен. ") + FmtNumN(9, 2, cz);
    if (!g.FOneCen) t.LabSum6 = QStringLiteral("Сумма наценки ") + FmtNumN(9, 2, czg - cz);
  }
  // Stays -1 when the document's type is not among the offered ones.
  t.ProvIndex = -1;
  for (size_t i = 0; i < ProvCodes.size(); ++i)
    if (ProvCodes[i] == zv.prov()) {
      t.ProvIndex = static_cast<int>(i);
      break;
    }
  if (onZagRefresh) onZagRefresh();
}

void TVNkl::RedNew() {
  const Globals& g = globals();
  // Saved before newHeader() resets the header, so that the next transfer starts with the same
  // type; a type no longer offered becomes 0.
  const uint8_t prov = zv.prov();
  const bool provChosen = std::find(ProvCodes.begin(), ProvCodes.end(), prov) != ProvCodes.end();
  newHeader();
  zv.setProv(provChosen ? prov : 0);
  Q_UNUSED(g);
  // Numbering by order of choice starts again for the new document.
  CountRealSort = 1;
  // The header now has the default receiver again, whose group may differ from the former one's.
  GrK = groupOfAccount(zv.hp());
  ClearForNew(false);
  RefreshAll();
  ButtonStatus(1);
}

void TVNkl::Red() {
  // The object lives to the end of the method, so what it took for this number is kept while the
  // right to edit a posted transfer is checked.
  const EditStart start(*this, "vnk", zv.n());
  if (!start.taken()) return;
  if (!MayEditPosted(zv.f1())) return;
  // The edit is a new unsaved copy; the stored document stays as it is.
  editStarted();
}

void TVNkl::ButtonStatus(int Status) { TDocStandart::ButtonStatus(Status); }

void TVNkl::GetLoadParam() {
  LoadParamFor(zv.hi(), zv.hp());
}

void TVNkl::PlClick(bool) {
  const int32_t code = ChosenAccount(chooseAccount);
  // A negative code means no account was chosen, and the header stays as it was.
  if (code < 0) return;
  zv.setHp(static_cast<int16_t>(code));
  GrK = groupOfAccount(zv.hp());
  ZagRefresh();
  if (globals().UseDefCen) CodeCen = DefCodeCenV(zv.hp());
  // ChHistory is a switch, and it is on here, so this turns the sales column off: its figures
  // belong to the former receiver.
  if (FHistory) ChHistory();
}

void TVNkl::SdClick() {
  const int32_t code = ChosenAccount(chooseAccount);
  if (code < 0) return;
  // The goods list is not reloaded here; ZagSheetExit notices that hi differs from h and does it.
  zv.setHi(static_cast<int16_t>(code));
  ZagRefresh();
  if (globals().UseOptCen) CodeCen = DefCodeCen(2, zv.hi());
}

void TVNkl::MaskEditDataExit(const QString& text) { dateExit(text); }

bool TVNkl::EditKursExit(const QString& text) {
  return TakeNumber(text, [this](double v) { zv.setKurs(v); });
}

bool TVNkl::EditProcExit(const QString& text) {
  return TakeNumber(text, [this](double v) {
    zv.setP(v);
    // Copies the percent as the header holds it after setP, so the two fields agree.
    zv.setProc(zv.p());
  });
}

bool TVNkl::EditNumExit(const QString& text) { return numberExit(text); }

// The note is cut to 41 characters.
void TVNkl::EdPrimExit(const QString& text) { zv.setPrim(text.left(41)); }

void TVNkl::ComBoxProvChange(int index) {
  // An index outside the list, such as -1 for no choice, leaves the type alone.
  if (index >= 0 && index < static_cast<int>(ProvCodes.size())) zv.setProv(ProvCodes[static_cast<size_t>(index)]);
}

void TVNkl::SetOstColumn(int which, int32_t account) {
  (which == 1 ? ost_h1 : ost_h2) = account;
  // Makes ZagSheetExit reload the goods even if accounts and date are unchanged.
  FlagEditOstH = true;
}

void TVNkl::StoreColor(int which, const QColor& c) {
  (which == 1 ? ColorOst1 : ColorOst2) = c;
  const QString sec = Name() + QLatin1Char('_') + QString::number(globals().CurOperCode);
  const QString key = which == 1 ? QStringLiteral("ColorOst1") : QStringLiteral("ColorOst2");
  try {
    docStandartStorage().WriteIntOptions(sec, {{key, toTColor(c)}});
  } catch (...) {
    // the colour holds for this window
  }
}

// ---- Goods-list input ----

double TVNkl::defaultPrice(const TBzElem& e) const {
  const int c = CodeCen;
  if ((c >= 1 && c <= 7) || (c >= 101 && c <= 107)) return e.DopCen(c);
  switch (c) {
    case 11: return e.b.opt();
    case 12: return e.b.opt2();
    case 13: return e.b.opt3();
    case 14: return e.b.opt4();
    default: return e.b.p_c() * (100 - e.b.h() / 100.0) / 100;
  }
}

// Turns typed text into units to be moved; `second` says whether packs of mip2 count as well.
// False leaves the caller's choice untouched.
bool TVNkl::typedQuantity(const QString& text, const TBzElem& e, bool second, double& v) const {
  if (!entry::Number(text, globals().DigitsKol, QStringLiteral("Количество"), v)) return false;
  if (Checks.MP == 1 && e.b.mip() > 0) v = v * e.b.mip();
  if (second && Checks.MP == 2 && e.b.mip2() > 0) v = v * e.b.mip2();
  // In this mode the operator types what should remain, so the packs must be turned into units
  // first. With a stock of 100 and packs of 6, typing 10 means 60 remain and 40 are moved.
  if (FlagOst) v = e.b.kl() - v;
  return true;
}

void TVNkl::InBzGrid(int ACol, int ARow, const QString& text) {
  if (ARow < 0 || ARow >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(ARow);
  // Rows with codes up to 200 take no input; StGBazaAsColorBkXE paints them yellow.
  if (e.b.model() <= 200) return;
  const Globals& g = globals();
  if (ACol == 8) {
    // Kept so that a quantity above the stock can be put back.
    const double old = e.KolSel;
    double v = 0;
    if (typedQuantity(text, e, true, v)) {
      e.KolSel = v;
      if (GetKolControl() && e.KolSel > e.b.kl()) {
        entry::PastStock(e.KolSel, e.b.kl(), old);
        e.KolSel = old;
      }
      e.KeySel = e.KolSel != 0;
      // Price, section and second price are filled in again at each accepted quantity, so a price
      // typed earlier in column 9 is replaced. A quantity of zero clears them.
      if (e.KeySel) {
        e.CenSel = Checks.SNac ? SetSNac(e.b) : defaultPrice(e);
        e.SekSel = e.b.sek();
        e.Opt2Sel = e.b.opt2();
      } else {
        e.CenSel = 0;
        e.SekSel = 0;
        e.Opt2Sel = 0;
      }
      // Boxes are worked out only if none were given, so typed counts survive. A quantity of 15
      // with packs of 6 makes 2.5 boxes, handed over rounded as 2.
      if (e.KolSel != 0 && e.b.mip() > 0 && e.Box1Sel == 0 && e.Box2Sel == 0 && e.Box3Sel == 0) {
        const double boxes = e.KolSel / e.b.mip();
        // A half to the even neighbour.
        PacksInBoxes(e, boxes, static_cast<int32_t>(std::nearbyint(boxes)));
      }
      // 100 marks a choice that takes the whole stock: 5 of 5 gives 100, 4 of 5 gives 0.
      if (e.KeySel && !g.UseSortN && !g.UseSortReal) e.b.setSn(e.b.kl() <= e.KolSel ? 100 : 0);
      // Only a good without a number gets the next one, so changing its quantity later does not
      // move it.
      if (e.KeySel && g.UseSortReal && e.b.sn() == 0) e.b.setSn(CountRealSort++);
    }
  } else if (ACol == 9) {
    double v = 0;
    if (entry::Price(text, g.DigCen, QStringLiteral("Цена"), v)) {
      e.CenSel = v;
      // Keeps the second price in its card proportion to the accounting price: p_c 100, opt2 80
      // and a typed price of 90 give 72. The test prevents a division by zero.
      if (Checks.SaveSale && e.b.p_c() != 0) e.Opt2Sel = RoundDigits(2, e.CenSel * e.b.opt2() / e.b.p_c());
    }
  } else if (ACol == 10) {
    uint8_t v = 0;
    if (entry::Section(text, QStringLiteral("Секция"), v)) e.SekSel = v;
  } else if (ACol == 11) {
    double v = 0;
    if (entry::Price(text, g.DigCen, QStringLiteral("Цена со скидкой"), v)) e.Opt2Sel = v;
  } else if (ACol >= 13 && ACol <= 15) {
    int32_t v = 0;
    if (entry::Whole(text, QStringLiteral("Тара"), v)) (ACol == 13 ? e.Box1Sel : ACol == 14 ? e.Box2Sel : e.Box3Sel) = v;
  }
  // Worked out again after any column, because boxes alone, without a quantity, also make a good
  // chosen.
  e.KeySel = e.KolSel != 0 || e.Box1Sel != 0 || e.Box2Sel != 0 || e.Box3Sel != 0;
  InfRefresh();
}

// ---- Sales information ----

void TVNkl::LoadSale(std::vector<TSaleRec>& SList) {
  const TDateTime day = EncodeDateSafe(zv.d(), zv.m(), zv.g());
  std::unordered_map<int64_t, size_t> at;
  // Codes are compared as whole hundredths, 1234.56 as 123456, since equal doubles may differ in
  // the last bits. If a code is listed twice, the first entry gets the sums.
  for (size_t i = 0; i < SList.size(); ++i) at.emplace(static_cast<int64_t>(std::llround(SList[i].nn * 100)), i);
  transferStorage().ForEachSale(
      zv.hp(), [day](TDateTime d) { return d >= day - 6 && d <= day; },
      [&](const Prihod_2& t) {
        const auto key = static_cast<int64_t>(std::llround(t.nn() * 100));
        auto it = at.find(key);
        if (it == at.end()) {
          // The index is noted before the push, when the size is still the new entry's place.
          // Indexes are used because pointers would break when the vector grows.
          at.emplace(key, SList.size());
          SList.push_back({t.nn(), t.kol()});
        } else {
          SList[it->second].kol += t.kol();
        }
      },
      false);
}

// Switches the sales column; both flags are kept equal, and PlClick relies on that to switch it
// off.
void TVNkl::ChHistory() {
  MenuInfoHistory = !MenuInfoHistory;
  FHistory = MenuInfoHistory;
  if (MenuInfoHistory)
    LoadInfoHistory();
  else
    ClearInfoHistory();
}

void TVNkl::LoadInfoHistory() {
  TShDialValues& v = shDialValues();
  const QDate today = sys::clock().today();
  // The dialog starts with the last month and the receiving account, and these values are used as
  // they are if no dialog is set. The last day is left out: on 15 March the default takes 15
  // February to 14 March.
  v.DatB = fromQDate(today.addMonths(-1));
  v.DatE = fromQDate(today);
  v.Sh = zv.hp();
  if (shDialog) shDialog();
  // A multimap, because several rows may have the same code; each of them shows the full sum.
  std::unordered_multimap<int64_t, TBzElem*> items;
  for (int i = 0; i < StGBaza().Count(); ++i)
    items.emplace(static_cast<int64_t>(std::llround(BazaItem(i)->b.model() * 100)), BazaItem(i));
  const TDateTime b = v.DatB, e = v.DatE;
  transferStorage().ForEachSale(
      v.Sh, [b, e](TDateTime d) { return d >= b && d < e; },
      [&](const Prihod_2& t) {
        auto range = items.equal_range(static_cast<int64_t>(std::llround(t.nn() * 100)));
        // Adds to what is there, so the figures must have been cleared since the last load, as
        // ChHistory does when switching off.
        for (auto it = range.first; it != range.second; ++it) it->second->EditMore().InfoKol[0] += t.kol();
      },
      true);
}

void TVNkl::ClearInfoHistory() {
  // Rows without the extra data have nothing to clear and are not made to hold any.
  for (int i = 0; i < StGBaza().Count(); ++i)
    if (TBzElem* e = BazaItem(i); e->HasMore()) e->EditMore().InfoKol[0] = 0;
}

// ---- Pages ----

void TVNkl::ZagSheetExit() {
  if (!FEdit) return;
  const Globals& g = globals();
  // The receiver matters only while its stock is shown, and the date only when the goods list
  // depends on it.
  const bool same = zv.hi() == h && (!g.VideoKolShP || zv.hp() == h2) && !FlagEditOstH &&
                    (!g.UseBazaTemp || shortDate() == OldDataText);
  if (same) return;
  StGBaza().FreeAll();
  // Remembered for the next comparison; otherwise each exit from the page would reload the list
  // and lose the choices.
  h = zv.hi();
  OldDataText = shortDate();
  StGBazaSetData();
  StGBaza().GridRefresh();
  FlagEditOstH = false;
}

void TVNkl::BodySheetExit() {
  const Globals& g = globals();
  if (!FEdit) {
    // Outside editing the goods list is not needed for choosing, so it is dropped and not matched
    // with the lines.
    DropBaza();
    return;
  }
  // The transfer also forgets the chosen section and second wholesale price.
  for (int n = 0; n < StGBaza().Count(); ++n) {
    TBzElem& e = *BazaItem(n);
    e.Opt2Sel = 0;
    e.SekSel = 0;
  }
  const bool varnet = g.ConfigCode == QStringLiteral("Varnet");
  const bool control = GetKolControl();
  ChoiceFromLines([&](TBzElem& e, const TNkElem& l) {
    const Prihod_2& t = l.tl;
    TakeLineChoice(e, t);
    e.SekSel = t.sek_n();
    e.Opt2Sel = t.opt2_n();
    // The line's sort number returns to the good so that rebuilding the lines keeps it, except
    // under UseSortN.
    if (!g.UseSortN) e.b.setSn(t.sn());
    // Here a line may carry card data of its own, changed by EditRecTl. BazaSheetExit builds new
    // lines from e.b, so whatever is not copied back would be lost at the next rebuild.
    if (varnet) {
      Baz& b = e.b;
      b.setName(t.name());
      b.setName2(t.name2());
      b.setName3(t.name3());
      b.setName4(t.name4());
      b.setName5(t.name5());
      b.setName6(t.name6());
      b.setName7(t.name7());
      b.setName8(t.name8());
      b.setName51(t.name51());
      b.setName_fs(t.name_fs());
      b.setName61(t.name61());
      b.setName62(t.name62());
      b.setMip(t.kmp());
      b.setMip2(t.kmp2());
      b.setS(t.s());
      for (int k = 1; k <= 7; ++k) {
        b.setSnac(k, t.snac(k));
        b.setSnac2(k, t.snac2(k));
      }
      b.setDsert(t.dsert());
      b.setVol(t.vol());
      b.setPnds(t.pnds());
      b.setPakc(t.pakc());
      b.setPnsp(t.pnsp());
      b.setFbox(t.fbox());
      b.setPpnds(t.ppnds());
      b.setPpakc(t.ppakc());
      b.setPpnsp(t.ppnsp());
      b.setPrv(t.prv());
      b.setSub_gr(t.sub_gr());
      b.setTvUID(t.tvUID());
      b.setMin_kl(t.min_kl());
      b.setDat_real(t.dat_real());
      b.setArt1(t.art1());
      b.setArt3(t.art3());
      b.setMip61(t.mip61());
      b.setMip62(t.mip62());
      b.setVb(t.vb());
    }
    // With stock control on, a line of 10 units against a stock of 7 comes back as 7.
    if (control && e.KolSel > e.b.kl()) e.KolSel = e.b.kl();
  });
  StGBaza().GridRefresh();
}

// Throws all lines away and builds them again from the chosen goods. Edits made in the lines
// survive only because BodySheetExit has carried them to the goods before.
void TVNkl::BazaSheetExit() {
  if (!FEdit) return;
  StGBody().FreeAll();
  for (int n = 0; n < StGBaza().Count(); ++n) {
    const TBzElem& e = *BazaItem(n);
    if (!e.KeySel) continue;
    StGBody().Insert(std::make_unique<TNkElem>(
        TNkElem::Create04Plus(e.b, e.KolSel, e.CenSel, e.Box1Sel, e.Box2Sel, e.Box3Sel, e.SekSel, e.Opt2Sel)));
  }
}

void TVNkl::ControlOrg() {
  const int32_t a = orgOfAccount(zv.hi()), b = orgOfAccount(zv.hp());
  // Shown only when both organisation codes are known (101 or more) and differ. It only informs:
  // nothing is returned and the header is not changed.
  if (a >= 101 && b >= 101 && a != b) MesInfo(QStringLiteral("Внимание ! Перемещение товаров между разными организациями ЗАПРЕЩЕНО !"));
}

// ---- Goods-card edits of a line ----

namespace {
// The descriptive fields a goods card editor hands back.
template <class R>
void takeDescriptive(const TRecPos& p, R& r) {
  // Filled up with underscores to exactly 120 characters: a name of 3 gets 117 of them.
  r.setName((p.name + QString(120, QLatin1Char('_'))).left(120));
  r.setName2(p.name2.left(156));
  r.setName3(p.name3.left(30));
  r.setName4(p.name4.left(30));
  r.setName5(p.name5.left(30));
  r.setName6(p.name6.left(30));
  r.setName61(p.name61.left(30));
  r.setName62(p.name62.left(30));
  r.setName51(p.name51.left(20));
  r.setName7(p.name7.left(10));
  r.setName8(p.name8.left(24));
  r.setName_fs(p.name_fs.left(100));
  r.setS(p.s);
  // Markup indexes run from 1 to 7; element 0 of the editor's arrays is not read.
  for (int k = 1; k <= 7; ++k) {
    r.setSnac(k, p.StNac[static_cast<size_t>(k)]);
    r.setSnac2(k, p.StNac2[static_cast<size_t>(k)]);
  }
  r.setDsert(p.dsert);
  r.setVol(p.vol);
  r.setPnds(p.pnds);
  r.setPakc(p.pakc);
  r.setPnsp(p.pnsp);
  r.setFbox(p.fbox);
  r.setPpnds(p.ppnds);
  r.setPpakc(p.ppakc);
  r.setPpnsp(p.ppnsp);
  r.setPrv(p.prv);
  r.setSub_gr(p.sub_gr);
  r.setTvUID(p.tvUID);
  r.setMin_kl(p.min_kl);
  r.setDat_real(p.dat_real);
  r.setArt1(p.art1);
  r.setArt3(p.art3);
  r.setMip61(p.mip61);
  r.setMip62(p.mip62);
  r.setVb(p.vb);
}
}  // namespace

// Changes the line alone, not the goods card. The editor fills a separate TRecPos, so declining it
// leaves the line as it was.
void TVNkl::EditRecTl(int row) {
  if (row < 0 || row >= StGBody().Count() || !editGoodsCard) return;
  Prihod_2& t = BodyItem(row)->tl;
  TRecPos p;
  if (!editGoodsCard(TBzElem::Create03(t), p)) return;
  takeDescriptive(p, t);
  t.setKmp(p.mip);
  t.setKmp2(p.mip2);
}

// Changes the stored goods card behind a line and leaves the line itself alone.
void TVNkl::EditRecBz(int row) {
  if (row < 0 || row >= StGBody().Count() || !editGoodsCard) return;
  const Prihod_2& t = BodyItem(row)->tl;
  TransferStorage& st = transferStorage();
  Baz b;
  const int32_t id = st.GoodsCardForEdit(t, b);
  // The file side returns -1 for every line, so there the editor is never opened.
  if (id < 0) return;
  TBzElem e;
  e.b = b;
  TRecPos p;
  if (!editGoodsCard(e, p)) return;
  // Written over the card that was read, so fields the editor does not hand back keep their
  // values.
  takeDescriptive(p, b);
  b.setMip(p.mip);
  b.setMip2(p.mip2);
  st.UpdateGoodsCard(id, b);
}

// ---- Discount, markup and selection commands ----

void TVNkl::MenuSale(bool all, bool opt2, int current) {
  if (!saleDialog || !saleDialog()) return;
  const TSaleValues& v = saleValues();
  // Positions 0..4 become -2..2 for RoundDigits: 4 gives 2, 0 gives -2. Any other value gives 0.
  const int dec = (v.Round >= 0 && v.Round <= 4) ? v.Round - 2 : 0;
  auto apply = [&](TBzElem& e) {
    // Either the good's own markup for the receiver's group, the index being held within 1..7, or
    // the one percent from the dialog.
    const double pct = v.SNac ? e.b.snac(std::clamp(GrK, 1, 7)) : v.Proc;
    double base = 0;
    switch (v.Base) {
      case 0: base = e.b.z_c(); break;
      // Starts from the price already chosen, so running the command twice applies the percent
      // twice.
      case 2: base = e.CenSel; break;
      default: base = PriceByCodeCen(e); break;
    }
    // A base of 200 gives 220 with 10 percent and 180 with -10.
    const double p = RoundDigits(dec, base * (1 + pct / 100));
    (opt2 ? e.Opt2Sel : e.CenSel) = p;
  };
  if (all) {
    for (int i = 0; i < StGBaza().Count(); ++i)
      if (BazaItem(i)->KeySel) apply(*BazaItem(i));
  } else if (current >= 0 && current < StGBaza().Count() && BazaItem(current)->KeySel) {
    apply(*BazaItem(current));
  }
  StGBaza().SelRefresh();
}

// Chooses a good with a quantity set by the caller, replacing any earlier choice. The price
// follows CodeCen.
void TVNkl::pickWhole(TBzElem& e, double kol) const {
  e.KeySel = true;
  e.KolSel = kol;
  e.SekSel = e.b.sek();
  e.Opt2Sel = e.b.opt2();
  e.CenSel = PriceByCodeCen(e);
  e.Box1Sel = e.Box1All;
  e.Box2Sel = e.Box2All;
  e.Box3Sel = e.Box3All;
}

namespace {
bool vNklAskYesNo(const QString& text) {
  return ShowMessage({QStringLiteral("Вопрос"), text, MsgIcon::Question, MsgButtons::YesNo, MsgResult::No}) ==
         MsgResult::Yes;
}
}  // namespace

bool TVNkl::MenuSelectAllClick() {
  if (!PickAllGoods([this](TBzElem& e) { pickWhole(e, e.b.kl()); })) return false;
  StGBaza().SelRefresh();
  return true;
}

bool TVNkl::MenuSelect18Click() {
  if (!vNklAskYesNo(QStringLiteral("Выбрать все товары с НДС 18% ?"))) return false;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    // Leaves out codes up to 1000 and goods without stock. The rate is a double, so it is compared
    // with a small tolerance.
    if (e.b.model() <= 1000 || e.b.kl() == 0 || std::fabs(e.b.pnds() - 18) > 0.001) continue;
    pickWhole(e, e.b.kl());
  }
  StGBaza().SelRefresh();
  InfRefresh();
  return true;
}

bool TVNkl::MenuSelectNameClick() {
  QString pattern;
  if (!inputNamePattern || !inputNamePattern(pattern)) return false;
  pattern = pattern.trimmed().toUpper();
  // An empty pattern is contained in every name and would choose the whole list.
  if (pattern.isEmpty()) return false;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    if (!e.b.name().toUpper().contains(pattern)) continue;
    // Found goods are chosen with a quantity of 1, unlike the other commands, which take the whole
    // stock.
    pickWhole(e, 1);
  }
  StGBaza().GridRefresh();
  return true;
}

QString TVNkl::DopInfo(const TBzElem& e) const {
  // The markup would reveal the purchase price, so without right 32 the text is empty.
  if (!DopRight(32)) return QString();
  // Percent over the purchase price: 120 against 100 gives 20. A zero purchase price gives 0
  // instead of a division by zero, and the sums below are treated the same way.
  const double item = (e.KolSel != 0 && e.b.z_c() != 0) ? (e.CenSel - e.b.z_c()) * 100 / e.b.z_c() : 0;
  const double zs = SummaB_z_c();
  const double list = zs != 0 ? (SummaB_sel() - zs) * 100 / zs : 0;
  QString s;
  if (MInfoProc)
    s = QStringLiteral(" Нац.=") + FmtNumN(4, 2, item) + QStringLiteral("%") + QStringLiteral(" (") +
        FmtNumN(4, 2, list) + QStringLiteral("%)");
  if (MInfoZCen) s += QStringLiteral(" З.ц.=") + FmtNumN(4, 2, e.b.z_c()) + QStringLiteral(" ");
  return s;
}

// ---- Grids ----

QString TVNkl::cellQuantity(double v, const TBzElem& e, bool plainDivision) const {
  const Globals& g = globals();
  double pack = 0;
  if (Checks.MP == 1 && e.b.mip() > 0) pack = e.b.mip();
  if (Checks.MP == 2 && e.b.mip2() > 0) pack = e.b.mip2();
  if (pack > 0) {
    // The box notation is used unless the caller asks for a plain quotient; with that, 30 units in
    // packs of 6 show as 5.
    if (g.UseMPDiv && !plainDivision) return KolToStrBoxX(v, pack).rightJustified(12);
    v = v / pack;
  }
  return FmtKolType(12, g.DigitsKol, QStringLiteral("f"), v);
}

QString TVNkl::StGBazaAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  const Globals& g = globals();
  const auto price = [&](double v) { return FmtNumN(12, g.DigCen, v); };
  const auto small = [](int32_t v) { return QStringLiteral("%1").arg(v, 4); };
  const auto info = [](double v) { return v > 0 ? FmtKolZero(4, 2, QStringLiteral("- "), v) : QStringLiteral(" - "); };
  switch (ACol) {
    case 0: return BazaMarkCell(ARow);
    case 1:
      return g.UseCode
                 ? QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(e.b.model())), 5, 10, QLatin1Char('0')) +
                       TovNameOfBaz(e.b)
                 : TovNameOfBazDates(e.b, Checks.InfoDatFix, Checks.InfoDat);
    case 2: {
      // Up to three quantities share this cell: the stock, the receiver's stock and the sales.
      // With VideoMinusOst the chosen units are already taken off: 10 in stock and 3 chosen show
      // 7.
      QString s = cellQuantity(g.VideoMinusOst ? e.b.kl() - e.KolSel : e.b.kl(), e, false);
      if (g.VideoKolShP) s += cellQuantity(e.KolShP, e, true);
      if (FVideoSaleKol) s += cellQuantity(e.KolSale, e, true);
      return s;
    }
    case 3: {
      if (Checks.SNac) return price(SetSNac(e.b));
      const int c = CodeCen;
      // Wholesale prices are shown with two decimals, whatever DigCen says.
      if (c >= 11 && c <= 14) return FmtNumN(12, 2, PriceByCodeCen(e));
      return price(PriceByCodeCen(e));
    }
    case 4: return small(e.b.sek());
    case 5: case 6: case 7: return BoxAllCell(e, ACol - 4);
    case 8: return e.KolSel != 0 ? cellQuantity(e.KolSel, e, true) : QString();
    case 9: return e.CenSel != 0 ? price(e.CenSel) : QString();
    case 10: return e.KolSel != 0 ? small(e.SekSel) : QString();
    case 11: return e.KolSel != 0 ? FmtNumN(12, 2, e.Opt2Sel) : QString();
    case 12: return e.b.opt2() != 0 ? FmtNumN(12, 2, e.b.opt2()) : QString();
    case 13: case 14: case 15: return BoxSelCell(e, ACol - 12);
    case 16: return FmtNumDash(12, g.DigCen, e.More().InfoCen[0]);
    case 17: return info(e.More().InfoKol[0]);
    case 18: return info(e.More().InfoKol[1]);
    case 19: return info(e.More().InfoKol[2]);
    default: return QString();
  }
}

QColor TVNkl::StGBazaAsColorBkXE(int ACol, int ARow) const {
  // The two stock columns are tested first, so they keep their colour on yellow rows as well.
  if (ACol == 18) return ColorOst1;
  if (ACol == 19) return ColorOst2;
  if (ARow >= 0 && ARow < StGBaza().Count() && BazaItem(ARow)->b.model() <= 200) return QColor(255, 255, 0);
  return QColor();  // the window colour
}

QString TVNkl::StGBodyAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBody().Count()) return QString();
  const Prihod_2& t = BodyItem(ARow)->tl;
  const Globals& g = globals();
  switch (ACol) {
    case 0: return RowNoCell(ARow);
    case 1: return TovNameOfTl(t);
    case 2: return FmtKolType(12, g.DigitsKol, QStringLiteral("f"), t.kol());
    case 3: return PriceCell(t.czg());
    case 4: return FmtNumN(12, 2, t.kol() * t.czg());
    case 5: case 6: case 7: return LineBoxCell(t, ACol - 4);
    default: return QString();
  }
}

int TVNkl::StGBazaSelectCell(int cur, int want) const {
  const Globals& g = globals();
  if (want >= 16) return -1;
  const bool box = g.VideoBox, sek = g.UseSek;
  if (!box && sek) {
    // The jumps stand before the refusal of the whole range: going right from 4 asks for 5 and
    // lands on 8, going left from 8 asks for 7 and lands on 4.
    if (want == 5) return 8;
    if (want == 7) return 4;
    if ((want >= 5 && want <= 7) || (want >= 13 && want <= 15)) return -1;
  } else if (!box && !sek) {
    if (want == 4) return 8;
    if (want == 7) return 3;
    // The present column tells the direction: from 9 the cursor goes on to 11, from 11 back to 9.
    if (want == 10) return cur >= 10 ? 9 : 11;
    if ((want >= 4 && want <= 7) || (want >= 13 && want <= 15)) return -1;
  } else if (box && !sek) {
    if (want == 4) return cur == 3 ? 5 : 3;
    if (want == 10) return cur == 9 ? 11 : 9;
  }
  return want;
}

// Columns 5..7 hold the boxes and are closed to the cursor while boxes are not shown.
bool TVNkl::StGBodySelectCell(int col) const { return globals().VideoBox || col < 5 || col > 7; }

QString TVNkl::BazaInfoLine(int row) const {
  if (row < 0 || row >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(row);
  QString s = StInfo(e.b, DopInfo(e));
  if (DopRight(32) && e.KolSel != 0)
    s += QStringLiteral(" # Нац. ") + FmtNumN(4, 2, e.b.z_c() > 0 ? e.CenSel / e.b.z_c() : 0) + QStringLiteral(" ");
  return s;
}

void TVNkl::SetCodeCen(int code) {
  CodeCen = code;
  if (code >= 1 && code <= 7)
    StatusPanel0 = QStringLiteral("ДЦ ") + QString::number(code);
  else if (code >= 101 && code <= 107)
    StatusPanel0 = QStringLiteral("ДЦ ") + QString::number(code - 93);
  else if (code >= 11 && code <= 14)
    StatusPanel0 = QStringLiteral("УЦ ") + QString::number(code - 10);
  else
    StatusPanel0.clear();
  StGBaza().SelRefresh();
}

void TVNkl::MenuDopCenVar(int n) {
  const Globals& g = globals();
  // Variants 1 and 2 cannot be set while currency accounting and UseRub are both on.
  if ((n == 1 || n == 2) && g.FlagUseVal && g.UseRub) return;
  SetCodeCen(n);
}

void TVNkl::MenuSelectStClick(int row) {
  PickRowGoods(row, [this](TBzElem& e) { pickWhole(e, e.b.kl()); });
}

bool TVNkl::MenuSetSekClick() {
  if (!vNklAskYesNo(QStringLiteral("Перевести все товары в секцию номер 1 ?"))) return false;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    // Goods already in section 1 are passed over and keep whatever choice they have.
    if (e.b.sek() == 1) continue;
    pickWhole(e, e.b.kl());
    // Must follow pickWhole, which sets the section and the price from the card and the price
    // code.
    e.SekSel = 1;
    e.CenSel = e.b.p_c();  // the accounting price, whatever the default price
  }
  StGBaza().SelRefresh();
  return true;
}

void TVNkl::MenuChSekClick() {
  const int n = inputSection ? inputSection() : -1;
  // Without a callback, or with 0 or a negative answer, the sections stay as they are.
  if (n <= 0) return;
  for (int i = 0; i < StGBaza().Count(); ++i)
    if (BazaItem(i)->KeySel) BazaItem(i)->SekSel = static_cast<uint8_t>(n);
  StGBaza().SelRefresh();
}

// Unreadable text and numbers above 250 give -1, so an accepted value does not exceed a one-byte
// section. Zero and negative numbers are returned as read; MenuChSekClick ignores such values.
int NewSekValue(const QString& text) {
  int32_t v = 0;
  if (!ReadWholeNumber(text.trimmed(), v)) return -1;
  return v > 250 ? -1 : v;
}

}  // namespace lmw
