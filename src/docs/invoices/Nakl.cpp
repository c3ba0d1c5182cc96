/*
 * Runs the sales invoice editor around the header record zn, the goods list StGBaza that goods are
 * picked from, and the invoice lines StGBody. RedNew starts a new invoice and Red reopens one;
 * ZagSheetExit then builds the goods list, InBzGrid and IncKolSel mark quantities and prices on
 * its rows, BazaToBody turns marked rows into lines, and BodySheetExit carries lines back as
 * marks. The member h holds the account the goods list was built for, and -1 forces a rebuild.
 * Header captions are copies made by ZagRefresh, which has to run after zn changes. Finding,
 * purchase history and cash payment go through invoiceStorage().
 */
#include "docs/invoices/Nakl.h"
#include "docs/invoices/InvoiceStorage.h"
#include "docs/invoices/NaklFillSel.h"

#include "docs/DocAutoSave.h"
#include "docs/DocCardWalk.h"
#include "docs/DocDialogs.h"
#include "docs/DocEntry.h"
#include "docs/DocFilterIni.h"
#include "docs/cash/NomSF.h"

#include <QFileInfo>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/money/Vat.h"
#include "common/AccessChecks.h"
#include "common/GoodsNames.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "db/DataModCore.h"
#include "model/goods/BzElem.h"
#include "model/goods/GoodsFields.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "store/ExportBase.h"
#include "store/FileTable.h"
#include "store/MoneyRecords.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "shell/operators/OperRights.h"

namespace lmw {

namespace {

TDateTime nowDT() { return fromQDateTime(sys::clock().now()); }
// Without FlagVideoS the operator's rights are not consulted and the answer is yes.
bool naklDopRight(int r) { return !globals().FlagVideoS || operList().IsDopRight(r, false); }

// The two-digit year of the header.
uint8_t shortYear(int y) { return static_cast<uint8_t>(y >= 2000 ? y - 2000 : y - 1900); }

// The program's working date; today while none is set.
QDate workingDate() {
  const Globals& g = globals();
  const QDate d(g.WorkYear, g.WorkMonth, g.WorkDay);
  // A set but impossible date, such as 31 February, falls back to today as well.
  return g.WorkYear > 0 && d.isValid() ? d : sys::clock().today();
}
void naklSetDate(Naklad_1& z, const QDate& d) {
  z.setD(static_cast<uint8_t>(d.day()));
  z.setM(static_cast<uint8_t>(d.month()));
  // The header keeps two digits: 2024 is stored as 24 and 1998 as 98.
  z.setG(shortYear(d.year()));
}

}  // namespace

QString NaklDateText(const Naklad_1& z) { return DMYToStr(z.d(), z.m(), z.g()); }

TNakl::TNakl(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TDocKind(componentName, baza, body) {
  // The goods list: 12 columns under two heading rows; the lines: 11 under one.
  StGBaza().SetColCount(13);
  StGBaza().SetFixedRows(2);
  StGBody().SetColCount(11);
  StGBody().SetFixedRows(1);
  // The callback holds this, so it must not outlive the editor. The places that use TestSA check
  // that it is set, so it may also be cleared.
  TestSA = [this](const TBzElem& e) { return TestSAProc(e); };
}

void TNakl::LoadShName() { invoiceStorage().LoadShName(*this); }

// ---- Finding ----

void TNakl::loadLines(const std::vector<Prihod_2>& lines) { SetBodyLines(lines); }

// The goods list may still belong to the previous invoice's account, so h becomes -1 and the next
// ZagSheetExit in editing builds it anew.
void TNakl::afterFind() {
  StGBody().GridRefresh();
  ZagRefresh();
  h = -1;
}

void TNakl::Find(uint8_t FindKod, int32_t FNum) {
  // A result of zero or less means there is nothing to look for, and the editor stays as it is.
  const int32_t nom = NumberToFind(FindKod, FNum, zn.n(), zn.f2(), chooseNumber);
  if (nom <= 0) return;
  Naklad_1 r;
  std::vector<Prihod_2> lines;
  // The result is read into locals and copied to zn after success, so a failed search leaves the
  // open invoice and its lines untouched. The storage still sees the old header through *this
  // during the search.
  if (!invoiceStorage().FindNkl(*this, FindKod, nom, r, lines)) return;
  zn = r;
  loadLines(lines);
  afterFind();
}

// ---- Counters ----

int32_t TNakl::counter(int index, bool cap) { return invoiceStorage().Counter(index, cap); }

int32_t TNakl::LastDopN1() { return counter(0, false); }
int32_t TNakl::LastDopN2() { return counter(1, false); }
int32_t TNakl::LastDopN3() { return counter(2, false); }
// Of these four counters this one alone asks for the cap that keeps the value below two milliards.
int32_t TNakl::LastDopN4() { return counter(3, true); }

int32_t TNakl::LastDopNomOrg(int32_t Code) {
  // One counter per own firm, taken under the counter file's lock.
  return TakeNomSF(Code);
}

// Gives the invoice the numbers it still lacks. Zero stands for "not numbered yet", so a repeated
// call takes no new value for a number that is already set.
void TNakl::SetLastDopN() {
  const Globals& g = globals();
  if (zn.fw() && zn.dop_n() == 0) {
    try {
      zn.setDop_n(LastDopN1());
    } catch (const std::exception&) {
      // the general number stays 0
    }
  }
  if (zn.fw() && zn.fnal() && zn.dop_na() == 0) zn.setDop_na(LastDopN2());
  if (zn.dop_day_n() == 0) zn.setDop_day_n(LastDopN4());
  // SetSF is a bit set of document types: type p is bit p % 8 of byte p / 8. Type 10, for
  // instance, is bit 2 of byte 1.
  const int p = zn.prov();
  if (zn.dop_sf_n() == 0 && (g.SetSF[static_cast<size_t>(p / 8)] >> (p % 8)) & 1)
    zn.setDop_sf_n(LastDopNomOrg(zn.org_code()));
}

void TNakl::NewPosBz(const Prihod_2& t, uint8_t) {
  Baz b = NewCardOfLine(t, t.cen());
  b.setDat_lp(0);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  TypedFile<Baz> baza(fileTable().baza);
  kcc.open();
  baza.open();
  // The count is taken before the append below, so it is the index of the first of the new card's
  // KSMax + 1 records. With 500 records in the file and KSMax 3, the card gets 500 and owns
  // records 500 to 503.
  b.setUk(static_cast<int32_t>(kcc.count()));
  const Kcc empty;
  for (int i = 0; i <= globals().KSMax; ++i) kcc.append(empty);
  baza.append(b);
  kcc.close();
  baza.close();
  // The files are closed before the storage is handed the card, which by then has its Uk.
  invoiceStorage().InsertBaza(b);
}

// ---- New and edited invoices ----

void TNakl::RedNew() {
  const Globals& g = globals();
  FlagReturnOnly = false;
  int32_t sh = g.DefShSkl, org = g.DefOrgCode, type = 1;
  // When the dialog is declined, the default account, firm and type 1 stay, and the local filters
  // keep their former values.
  if (FlagUseSelectN && chooseKind) {
    TNklKind k = NklKindDefaults();
    if (chooseKind(k)) {
      sh = k.Sh;
      org = k.Org;
      type = k.TCode;
      LocalMarkNot = k.MarkNot;
      LocalMarkOnly = k.MarkOnly;
      LocalGrupNot = k.GrupNot;
      LocalGrupOnly = k.GrupOnly;
    }
  }
  // A blank header drops all marks and numbers of the previous invoice; whatever is not set below
  // stays at the record's defaults.
  zn = Naklad_1();
  zn.setN(LastNom());
  zn.setKod(g.DefKodPl);
  zn.setH(static_cast<int16_t>(sh));
  naklSetDate(zn, workingDate());
  zn.setPl(QStringLiteral(" "));
  zn.setFnal(g.AutoBlAsFlag);
  double kurs = 1;
  if (g.FlagUseVal) kurs = g.CurKurs;
  zn.setKurs(kurs);
  zn.setProc(0);
  zn.setProv(static_cast<uint8_t>(type));
  // Firm codes count from 1 in the settings and from 0 in the header: 3 becomes 2, while 1, 0 and
  // negative codes become 0.
  zn.setOrg_code(org < 1 ? 0 : org - 1);
  zn.setOper(static_cast<uint8_t>(g.CurOperCode));
  zn.setFirstOper(static_cast<int16_t>(g.CurOperCode));
  zn.setLastOper(g.CurOperCode);
  const TDateTime now = nowDT();
  zn.setS_time(now);
  zn.setLastTime(now);
  // These two dates carry no time of day, unlike S_time and LastTime.
  zn.setPtime(datePart(now));
  zn.setDatR(datePart(now));
  zn.setICar1(-1);
  zn.setICar2(-1);
  // Numbers the goods in the order they are picked when UseSortReal is on; a new invoice starts
  // from 1.
  CountRealSort = 1;
  StGBody().FreeAll();
  StGBaza().FreeAll();
  // The goods list has just been emptied, so h must not claim that it still fits an account.
  h = -1;
  FHistory = Checks.IHC;
  // The promotions apply only with a shop code; read anew for every invoice.
  if (!g.DiscountShopCode.trimmed().isEmpty()) LoadFromServerListSA();
  StGBody().GridRefresh();
  StGBaza().GridRefresh();
  ButtonStatus(1);
  ZagRefresh();
}

void TNakl::Red() {
  // An invoice in this state is refused with a message before the edit is started or a mark is
  // touched.
  if (zn.StatusD() == 32) {
    ShowMessCode(235);
    return;
  }
  // The guard is a local object, so it lives until the method returns, through the early exits
  // too.
  const EditStart start(*this, "nakl", zn.n());
  if (!start.taken()) return;
  if (!MayEditPosted(zn.f1())) return;
  // The marks are cleared after MayEditPosted has looked at f1; clearing them sooner would hide
  // from it that the invoice is posted.
  zn.setF1(false);
  zn.setF2(false);
  zn.setF3(false);
  zn.setF4(false);
  // Stock figures and marks from an earlier look at the goods are dropped here, and ZagSheetExit
  // below loads the list again.
  if (StGBaza().Count() > 0) {
    StGBaza().FreeAll();
    h = -1;
  }
  StGBaza().SelRefresh();
  ButtonStatus(1);
  ZagSheetExit();
  StGBody().GridRefresh();
  // Unlike RedNew, which restarts the picking order at 1, a reopened invoice has lines already, so
  // the counter is set by SetCountRealSort after they are in place.
  SetCountRealSort();
  ZagRefresh();
}

void TNakl::ZagRefresh() {
  const Globals& g = globals();
  TNaklHeaderTexts& t = Texts;
  t.EditNum = QString::number(zn.n());
  t.MaskEditData = NaklDateText(zn);
  t.EditKurs = FmtNumN(5, 2, zn.kurs()).trimmed();
  t.EditProc = FmtNumN(5, 2, zn.proc()).trimmed();
  t.LabSd = NameKl(zn.h(), false);
  // Client 1001 has no name looked up by code: its name is the free text kept in the header's pl,
  // shown in a field of its own.
  if (zn.kod() == 1001) {
    t.LabPl.clear();
    t.Ed1001 = zn.pl();
    t.CBox1001 = true;
  } else {
    t.LabPl = NameKl(zn.kod(), false);
    t.Ed1001.clear();
    t.CBox1001 = false;
  }
  t.LabFlag1 = zn.f1() ? QStringLiteral("Расход сделан") : QStringLiteral("Расход не сделан");
  t.LabFlag2 = zn.f2() ? QStringLiteral("Документ записан") : QStringLiteral("Документ не записан");
  t.LabFlag3 = g.VideoRez
                   ? (zn.f3() ? QStringLiteral("Товар зарезервирован") : QStringLiteral("Товар не зарезервирован"))
                   : QString();
  t.LabFlag4 = g.UseZakaz ? (zn.f4() ? QStringLiteral("Заказ принят") : QStringLiteral("Заказ не принят")) : QString();
  auto n = [](double v) { return FmtNumN(4, 2, v).trimmed(); };
  const double cen = Summa_cen(), czg = Summa_czg(), cz = Summa_cz();
  // Right 32 governs the purchase sum and the markup over it, so without it both LabSum5 and
  // LabSum4 stay empty.
  const bool r32 = naklDopRight(32);
  t.LabSum5 = r32 ? QStringLiteral("Сумма по зак.цен. ") + n(cz) : QString();
  t.LabSum1 = g.FOneCen ? QString() : QStringLiteral("Сумма по учет.цен. ") + n(cen);
  t.LabSum2 = QStringLiteral("Сумма по розн.цен. ") + n(czg);
  t.LabSum3.clear();
  if (!g.FOneCen) {
    t.LabSum3 = QStringLiteral("Сумма измен.цен ") + n(czg - cen);
    // The percentage is left out for a zero base, which would divide by zero. With cen 200 and czg
    // 250 the label reads 50 and 25%.
    if (cen != 0) t.LabSum3 += QStringLiteral(" (") + n((czg - cen) * 100 / cen) + QStringLiteral("%)");
  }
  t.LabSum4.clear();
  if (r32) {
    // The markup is measured against purchase prices, and with no purchase sum the difference is
    // shown without a percentage.
    if (cz != 0)
      t.LabSum4 = QStringLiteral("Сумма наценки ") + n(czg - cz) + QStringLiteral(" (") + n((czg - cz) * 100 / cz) +
                  QStringLiteral("%)");
    else
      t.LabSum4 = QStringLiteral("Сумма наценки ") + FmtNumN(9, 2, czg - cz);
  }
  // Stays -1 when the invoice's type is not among ProvCodes, so no type is shown as chosen.
  t.ProvIndex = -1;
  for (size_t i = 0; i < ProvCodes.size(); ++i)
    if (ProvCodes[i] == zn.prov()) {
      t.ProvIndex = static_cast<int>(i);
      break;
    }
  if (zn.f1()) {
    t.BitBtnWork = QStringLiteral("Отменить расход");
    t.BitBtnWorkColor = QColor(0, 128, 0);
  } else {
    t.BitBtnWork = QStringLiteral("Сделать расход");
    t.BitBtnWorkColor = QColor(255, 0, 0);
  }
  t.BitBtnRezColor = zn.f3() ? QColor(0, 128, 0) : QColor(255, 0, 0);
  // A reserved invoice paints the work button yellow whether posted or not, which is why this
  // comes after the green and red above.
  if (zn.f3()) t.BitBtnWorkColor = QColor(255, 255, 0);
  if (onZagRefresh) onZagRefresh();
}

void TNakl::GetLoadParam() {
  h = zn.h();
  h2 = -1;
  // The section choice and the filters are reset on each load, so they do not carry over from the
  // previous goods list.
  SelSek = 0;
  Filter = FlagMP = FlagOst = false;
  FlagNul = Checks.Return || Checks.Zakaz;
  FlagMin = globals().MinRow;
  FlagZakaz = Checks.Zakaz;
  if (Checks.SelPrc) {
    Pk card;
    AttrKS(zn.kod(), card);
    SelPrcName = card.PrcName().trimmed();
    // The client's card may name no price list with this literal text; the card of the client's
    // group then decides.
    if (SelPrcName == QStringLiteral("(нет)")) {
      AttrKS(GrupOfKl(zn.kod()), card);
      SelPrcName = card.PrcName().trimmed();
    }
  } else {
    SelPrcName.clear();
  }
}

void TNakl::InitVideoParam() {
  const Globals& g = globals();
  zn = Naklad_1();
  zn.setN(LastNom());
  zn.setH(static_cast<int16_t>(g.DefShSkl));
  zn.setKod(g.DefKodPl);
  naklSetDate(zn, workingDate());
  zn.setPl(QStringLiteral(" "));
  zn.setKurs(g.FlagUseVal ? g.CurKurs : 1);
  zn.setOper(static_cast<uint8_t>(g.CurOperCode));
  zn.setFirstOper(static_cast<int16_t>(g.CurOperCode));
  zn.setLastOper(g.CurOperCode);
  zn.setS_time(nowDT());
  zn.setLastTime(nowDT());
  zn.setPtime(datePart(nowDT()));
  // The document types with a number field of at least 1.
  ProvCodes.clear();
  const TGrupNameList& types = namedLists().ProvNames;
  // Types count from 1 and the name list from 0, hence i - 1. ProvCodes keeps the type itself, so
  // a position in it is not the type code; ZagRefresh searches it for that reason.
  for (int i = 1; i <= 200; ++i)
    if (types[static_cast<size_t>(i - 1)].Nom() >= 1) ProvCodes.push_back(static_cast<uint8_t>(i));
  // The first usable type is the default; with none, the type of the blank header stays.
  if (!ProvCodes.empty()) zn.setProv(ProvCodes.front());
  PrintFN = QStringLiteral("naklad-") + Name() + QStringLiteral(".txt");
  SetFind = {1};
  // InBzGrid changes the selling price through columns 8 and 12, as a price and as a sum; BlockRC
  // leaves both out of the editable columns.
  SetEdit = g.BlockRC ? std::vector<int>{7, 9, 10, 11} : std::vector<int>{7, 8, 9, 10, 11, 12};
  CodeCen = g.FlagUseMaxSale ? 15 : DefCodeCen(1, zn.h());
  const bool varnet = g.ConfigCode == QStringLiteral("Varnet");
  InfoDatFix = g.VideoDate && !varnet;
  InfoDat = varnet;
}

// ---- Line entry ----

double TNakl::applyInvoiceDiscount(double price, const TBzElem&) const {
  // A discount of 5 turns 200 into 190, and a negative one raises the price. With SaleVK on and
  // OptNkl off the price passes unchanged.
  const Globals& g = globals();
  if (zn.proc() == 0) return price;
  if (!g.OptNkl && g.SaleVK) return price;
  return price * (100 - zn.proc()) / 100;
}

double TNakl::selectionPrice(const TBzElem& e) const { return PriceByCodeCen(e); }

namespace {
// Halves away from zero to tens below 2000, to hundreds from 2000 on.
double roundPromotion(double p) {
  // 1234 becomes 1230 and 2350 becomes 2400; zero and negative prices pass through.
  if (p > 0 && p < 2000) return RoundDigits(-1, p);
  if (p >= 2000) return RoundDigits(-2, p);
  return p;
}
// A bit set like SetSF above, indexed by section: the sections in it are exempt from the stock
// check.
bool naklSekWithoutControl(int sek) { return (globals().SetSekNCK[static_cast<size_t>(sek / 8)] >> (sek % 8)) & 1; }
}  // namespace

// Takes what was typed into a goods row and updates that row's selection; the invoice lines change
// later, in BazaToBody. Column 7 is the quantity, 8 the price, 12 the sum, and 9 to 11 are the box
// counts.
void TNakl::InBzGrid(int ACol, int ARow, const QString& text) {
  if (ARow < 0 || ARow >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(ARow);
  // Rows with a model of 200 or less take no input; NaklBazaAsColorBk paints them yellow.
  if (e.b.model() <= 200) return;
  const Globals& g = globals();
  const bool separated = g.FlagVideoS;
  if (ACol == 7) {
    const double old = e.KolSel;
    double v = 0;
    if (entry::Number(text, g.DigitsKol, QStringLiteral("Количество"), v)) {
      // In pack mode the operator types packs: 3 with a pack of 12 becomes 36 units. A card
      // without a pack size takes the entry as units.
      if (Checks.MP == 1 && e.b.mip() > 0) v = RoundDig(g.DigitsKol, v * e.b.mip());
      if (Checks.MP == 2 && e.b.mip2() > 0) v = RoundDig(g.DigitsKol, v * e.b.mip2());
      // In this mode the operator types what is to remain: 20 typed against a stock of 50 sells
      // 30. The pack conversion comes first, so the remainder may be typed in packs too.
      if (Checks.Ost) v = e.b.kl() - v;
      // The sign is settled before the stock check, so an entry turned positive is still compared
      // with the stock.
      if (separated && !naklDopRight(64) && v < 0) {
        entry::Changed(QStringLiteral("Количество"), v, -v, QStringLiteral("возврат товара оператору не разрешен"));
        v = -v;
      }
      e.KolSel = v;
      // An entry beyond the stock is not cut down: the row goes back to its previous quantity.
      // Orders and exempt sections skip this.
      if (GetKolControl() && !FlagZakaz && !naklSekWithoutControl(e.b.sek()) && e.b.kl() - e.KolSel < 0) {
        entry::PastStock(e.KolSel, e.b.kl(), old);
        e.KolSel = old;
      }
      e.KeySel = e.KolSel != 0;
      if (e.KeySel) {
        e.CenSel = selectionPrice(e);
      } else {
        e.CenSel = 0;
        e.RCenSel = 0;
      }
      e.CenSel = applyInvoiceDiscount(e.CenSel, e);
      // A non-zero opt2 replaces the price together with the invoice discount just applied, and
      // the promotion is then taken off the result. A price of 200 with 5% off is 190; opt2 of 150
      // makes it 150, and a promotion of 10 gives 135, rounded to 140.
      if (e.b.opt2() != 0) e.CenSel = e.b.opt2();
      const double promo = TestSA ? TestSA(e) : 0;
      if (promo > 0) e.CenSel = roundPromotion(e.CenSel * (100 - promo) / 100);
      e.CenSel = RoundCen(g.DigCen, e.CenSel);
      // Boxes are proposed while all three counts are still zero, so counts already entered are
      // not overwritten. For 30 units in packs of 12 the call gets 2.5 and the rounded 3.
      if (g.VideoBox && Checks.Box && e.KolSel > 0 && e.b.mip() > 0 && e.Box1Sel == 0 && e.Box2Sel == 0 &&
          e.Box3Sel == 0) {
        const double boxes = e.KolSel / e.b.mip();
        PacksInBoxes(e, boxes, static_cast<int32_t>(std::lround(boxes)));
      }
      // With neither sort option on, sn tells whether the row is sold out by this line: 100 when
      // the whole stock is taken, otherwise 0.
      if (e.KeySel && !g.UseSortN && !g.UseSortReal) e.b.setSn(e.KolSel >= e.b.kl() ? 100 : 0);
      // A row keeps the number it got when first picked, so correcting its quantity does not move
      // it.
      if (e.KeySel && g.UseSortReal && e.b.sn() == 0) e.b.setSn(CountRealSort++);
      const bool fractional = std::fabs(e.KolSel - std::trunc(e.KolSel)) > 1e-9;
      // The tolerance absorbs floating-point residue from the division. 24 units in packs of 12
      // are whole packs, 30 are not.
      const bool partPacks = e.b.mip() > 0 && std::fabs(e.KolSel / e.b.mip() - std::trunc(e.KolSel / e.b.mip())) > 1e-9;
      // These checks warn and leave the quantity as entered. A fractional quantity gets its own
      // message and the pack message is then not shown.
      if (g.BlockDK) {
        if (fractional) {
          BeepError();
          ShowMessCode(240);
        } else if (partPacks) {
          BeepError();
          ShowMessCode(241);
        }
      }
      if (g.FlagUseMaxSale && e.b.art1() && partPacks) {
        BeepError();
        ShowMessCode(241);
      }
    }
  } else if (ACol == 8 || ACol == 12) {
    const QString field = ACol == 8 ? QStringLiteral("Цена") : QStringLiteral("Сумма");
    // Typing a sum changes the price as well, so both columns need the same right.
    if (!shell::MayDo(shell::Deed::ChangePrice)) {
      entry::Refuse(field, QStringLiteral("оператору не разрешено изменять цены"));
      return;
    }
    // A typed sum is divided by the quantity and kept with one digit more than DigCen, so that
    // multiplying back stays close to it: 100 for 3 units at two digits gives 33.333, which
    // returns 99.999 rather than 99.99.
    double v = 0;
    if (ACol == 8) {
      if (entry::Price(text, g.DigCen, field, v)) {
        // The price was typed for a pack and is stored per unit: 120 for a pack of 12 becomes 10.
        if (g.UseCenMP && Checks.MP == 1 && e.b.mip() > 0) v = RoundDig(g.DigCen, v / e.b.mip());
        e.CenSel = v;
      }
    } else if (e.KolSel == 0) {
      // Without a quantity the sum cannot be divided into a price.
      entry::Refuse(field, QStringLiteral("сначала введите количество"));
    } else if (entry::Number(text, g.DigCen, field, v)) {
      // A return's sum is negative with its quantity; the price it gives
      // may not be.
      if (v / e.KolSel < 0)
        entry::Refuse(field, QStringLiteral("цена получается меньше нуля"));
      else
        e.CenSel = RoundDig(g.DigCen + 1, v / e.KolSel);
    }
  } else if (ACol >= 9 && ACol <= 11) {
    int32_t v = 0;
    if (entry::Whole(text, QStringLiteral("Тара"), v)) (ACol == 9 ? e.Box1Sel : ACol == 10 ? e.Box2Sel : e.Box3Sel) = v;
  }
  // A row with boxes and no goods also counts as selected, so BazaToBody makes a line of it. This
  // replaces the mark set from the quantity alone.
  e.KeySel = e.KolSel != 0 || e.Box1Sel != 0 || e.Box2Sel != 0 || e.Box3Sel != 0;
  InfRefresh();
}

void TNakl::IncKolSel() {
  const int i = StGBaza().SelInd();
  if (i < 0 || i >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(i);
  const Globals& g = globals();
  e.KeySel = true;
  e.KolSel += 1;
  // The price is worked out again at each step, so a hand-typed price gives way to the one of the
  // current price code.
  e.CenSel = applyInvoiceDiscount(selectionPrice(e), e);
  if (!g.UseSortN && !g.UseSortReal) e.b.setSn(100);
  if (g.UseSortReal && e.b.sn() == 0) e.b.setSn(CountRealSort++);
  StGBaza().SelRowRefresh();
  InfRefresh();
}

void TNakl::ButtonStatus(int Status) { TDocStandart::ButtonStatus(Status); }

// Builds the notes of the invoice from a text of fields separated by semicolons, using the 1st,
// 2nd, 3rd and 10th; a missing field reads as empty. Returns true when the 10th contains RU or EQ,
// the case in which both notes are filled.
bool TNakl::SetPrim(const QString& St) {
  const QStringList f = St.split(QLatin1Char(';'));
  auto field = [&](int n) { return f.size() > n ? f[n] : QString(); };  // field n+1
  const QString f1 = field(0), f2 = field(1), f3 = field(2), f10 = field(9);
  const bool ruEq = f10.contains(QStringLiteral("RU")) || f10.contains(QStringLiteral("EQ"));
  QString note;
  if (!ruEq)
    note += QStringLiteral("дост.") + f1;
  else
    note += f1.left(std::max<qsizetype>(0, f1.size() - 3));
  if (f3.trimmed() == QStringLiteral("1")) note += QStringLiteral(" оплата по факту");
  if (globals().ConfigCode == QStringLiteral("Delgor"))
    note = f2;
  else
    note += QStringLiteral(" ") + f2;
  // When the 2nd field merely repeats the 10th, the text assembled above is dropped and that one
  // value is used.
  const QString prim2 = (!f2.isEmpty() && f2 == f10) ? f10 : note;
  zn.setPrim2(prim2.left(40));
  bool r = false;
  if (ruEq) {
    // The assembled note is first moved from prim2 to prim, cut to 20 characters; the next line
    // overwrites prim2, so the order matters.
    zn.setPrim(zn.prim2().left(20));
    zn.setPrim2(f10.left(40));
    r = true;
  }
  ZagRefresh();
  return r;
}

// ---- Payment ----

TAccountRec TNakl::PaymentRecord() const {
  const Globals& g = globals();
  TAccountRec r;
  r.setD(zn.d());
  r.setM(zn.m());
  r.setG(zn.g());
  r.setKodI(zn.kod());
  r.setKodP(g.DefShMoney);
  r.setNameI(DocClientName(zn.kod(), zn.pl()).left(30));
  r.setNameP(NameKl(g.DefShMoney, false).left(30));
  r.setComent(QStringLiteral("оплата накладной"));
  // In currency accounting the main sum is converted at the invoice's rate and the currency amount
  // goes to SumB. Otherwise SumB repeats the main sum for an fw invoice and is 0 for others, which
  // is why Sum has to be set first.
  const bool currency = g.FlagUseVal && !g.UseRub;
  r.setSum(currency ? Summa_czg_rub(zn.kurs()) : Summa_czg());
  r.setDocKod(2);
  // DocKod and this number tie the payment to its invoice, while the payment's own numbers below
  // stay 0.
  r.setDNom(zn.n());
  r.setSumB(currency ? Summa_czg() : (zn.fw() ? r.Sum() : 0));
  r.setCodeB(static_cast<uint8_t>(GetDocType()));
  r.setN(0);
  r.setDocNom(0);
  r.setOper(static_cast<uint8_t>(g.CurOperCode));
  r.setS_time(nowDT());
  r.setOrg_code(static_cast<uint8_t>(zn.org_code()));
  r.setComent2(QString());
  r.clearSplit();
  return r;
}

void TNakl::FiscalDoc() {
  // An invoice that is not posted cannot be paid from here.
  if (!zn.f1()) {
    ShowMessCode(235);
    return;
  }
  auto already = [] {
    ShowMessage({QStringLiteral("Внимание !"), QStringLiteral("Оплата данной накладной была осуществлена раннее!"),
                 MsgIcon::Warning});
  };
  TAccountRec r = PaymentRecord();
  // The payment is dated by the working day, not by the invoice, and the sums from PaymentRecord
  // are replaced by the plain retail total with no currency part.
  const QDate wd = workingDate();
  r.setD(static_cast<uint8_t>(wd.day()));
  r.setM(static_cast<uint8_t>(wd.month()));
  r.setG(shortYear(wd.year()));
  r.setSum(Summa_czg());
  r.setSumB(0);
  r.setCodeB(1);
  r.setComent(QStringLiteral("оплата накладной "));
  // The storage tests for an earlier payment and adds the new one in a single call, so a second
  // press reports it instead of paying twice.
  if (!invoiceStorage().PayOnce(zn, r)) already();
}

// ---- Pages ----

void TNakl::ZagSheetExit() {
  if (FEdit) {
    // The list is kept while the account is unchanged, which preserves the marks on it. With
    // UseBazaTemp the date matters too, so a changed date also forces a reload.
    const bool same = zn.h() == h && (!globals().UseBazaTemp || Texts.MaskEditData == OldDataText);
    if (!same) {
      StGBaza().FreeAll();
      // Remembers what the new list is for, so that the next exit from the header page does not
      // load it again.
      h = zn.h();
      OldDataText = Texts.MaskEditData;
      StGBazaSetData();
      StGBaza().GridRefresh();
    }
  }
  InfRefresh();
}

void TNakl::BazaSheetExit() {
  if (FEdit) BazaToBody();
}

void TNakl::BazaToBody() {
  // Lines that no goods item stands for (taken over from a receipt or a
  // transfer) are kept; the rest are made anew from the selection.
  std::vector<TStGItem> keep;
  const ItemsByCode items(*this);
  // Goes from the end because AtDelete shifts the later lines down. That collects the kept lines
  // in reverse, and the reverse walk below restores their order.
  for (int i = StGBody().Count() - 1; i >= 0; --i)
    if (!LineHasItem(items, *BodyItem(i))) keep.push_back(StGBody().AtDelete(i));
  // Kept lines were moved out by AtDelete beforehand, so this frees just those that the selection
  // will make again.
  StGBody().FreeAll();
  for (auto it = keep.rbegin(); it != keep.rend(); ++it) StGBody().Insert(std::move(*it));
  TStGCollect& body = StGBody();
  for (int n = 0; n < StGBaza().Count(); ++n) {
    const TBzElem& e = *BazaItem(n);
    if (!e.KeySel) continue;
    auto line =
        std::make_unique<TNkElem>(TNkElem::Create01(e.b, e.KolSel, e.CenSel, e.Box1Sel, e.Box2Sel, e.Box3Sel, e.More().Prim));
    // The goods list is mostly in the body's order already: a line past the
    // body's last goes on the end, where the sorted insert would put it,
    // without a search.
    const int count = body.Count();
    // HasCompare is tested first, as Compare needs an order to work with. A line equal to the last
    // one is not appended here and goes through Insert.
    if (count > 0 && body.HasCompare() && body.Compare(body.At(count - 1), line.get()) < 0)
      body.AtInsert(count, std::move(line));
    else
      body.Insert(std::move(line));
  }
}

void TNakl::BodySheetExit() {
  const Globals& g = globals();
  if (!FEdit) {
    // Outside editing the goods list has no use once the lines are shown; h is reset so that it is
    // loaded afresh later.
    if (StGBaza().Count() > 0) {
      h = -1;
      StGBaza().FreeAll();
      StGBaza().GridRefresh();
    }
    return;
  }
  // Marks are wiped before being refilled from the lines, so goods whose line was deleted lose
  // their selection.
  for (int n = 0; n < StGBaza().Count(); ++n) {
    TBzElem& e = *BazaItem(n);
    e.KeySel = false;
    e.KolSel = 0;
    e.CenSel = 0;
    e.Box1Sel = e.Box2Sel = e.Box3Sel = 0;
  }
  // A return line's goods missing from the list are put in it.
  AddMissingLineGoods([](const TNkElem& l) { return l.tl.kol() < 0; });
  // For an order, goods may exceed the stock, so the cut below is switched off.
  const bool control = GetKolControl() && !FlagZakaz;
  MatchLines([](const TBzElem& e, const TNkElem&, const GoodsIdentity& li) { return SameBzTl(e.Identity(), li); },
             [&](TBzElem& e, const TNkElem& l) {
               TakeLineChoice(e, l.tl);
               e.EditMore().Prim = l.tl.prim().left(250);
               if (!g.UseSortN) e.b.setSn(l.tl.sn());
               // The stock may have fallen since the line was written: a line of 10 against a
               // stock of 7 is marked as 7.
               if (control && !naklSekWithoutControl(e.b.sek()) && e.KolSel > e.b.kl()) e.KolSel = e.b.kl();
               // This mode puts the line's own quantity back after the cut and restores its seven
               // snac values.
               if (g.UseNaklAG) {
                 e.KolSel = l.tl.kol();
                 for (int k = 1; k <= 7; ++k) e.b.setSnac(k, l.tl.snac(k));
               }
             });
  StGBaza().GridRefresh();
  InfRefresh();
}

// ---- Cells ----

QString TNakl::cellQuantity(double v, const TBzElem& e, bool plainDivision) const {
  const Globals& g = globals();
  const int D = g.DigitsKol;
  double pack = 0;
  if (Checks.MP == 1 && e.b.mip() > 0) pack = e.b.mip();
  if (Checks.MP == 2 && e.b.mip2() > 0) pack = e.b.mip2();
  if (pack > 0) {
    // With a pack of 12, a quantity of 30 is written as 2 packs x 12 plus 6, and the remainder is
    // left out when zero. With plain division it becomes 2.5.
    if (g.UseMPDiv && !plainDivision) {
      const double packs = std::trunc(v / pack);
      const double rest = RoundDig(D, v - packs * pack);
      QString s = FmtKolType(1, D, QStringLiteral("f"), packs) + QStringLiteral("x") +
                  FmtKolType(1, D, QStringLiteral("f"), pack);
      if (std::fabs(rest) > 1e-9) s += QStringLiteral("+") + FmtKolType(1, D, QStringLiteral("f"), rest);
      return s.rightJustified(12);
    }
    v = v / pack;
  }
  return FmtKolType(12, D, QStringLiteral("f"), v);
}

QString TNakl::StGBazaAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  const Globals& g = globals();
  const QString C = QString::number(g.DigCen);
  const bool packPrice = g.UseCenMP && Checks.MP == 1 && e.b.mip() > 0;
  switch (ACol) {
    case 0: return (e.KeySel ? QStringLiteral(" >") : QStringLiteral("  ")) + QString::number(ARow + 1);
    case 1:
      return g.UseCode
                 ? QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(e.b.model())), 5, 10, QLatin1Char('0')) +
                       TovNameOfBazDates(e.b, InfoDatFix, InfoDat)
                 : TovNameOfBazDates(e.b, InfoDatFix, InfoDat);
    // With VideoMinusOst the column shows what the selection leaves: a stock of 50 with 8 selected
    // reads 42.
    case 2: return cellQuantity(g.VideoMinusOst ? e.b.kl() - e.KolSel : e.b.kl(), e, false);
    case 3: {
      double p = PriceByCodeCen(e);
      const int c = CodeCen;
      // For these price codes PriceByCodeCen gives the price to show. Other codes show p_c, less
      // the invoice discount unless SaleVK is on. The pack multiplication comes last, so it
      // applies to either.
      const bool dop = (c >= 1 && c <= 7) || (c >= 101 && c <= 107) || (c >= 11 && c <= 14);
      if (!dop && zn.proc() != 0 && !g.SaleVK) p = e.b.p_c() * (100 - zn.proc()) / 100;
      if (!dop && c == 15) p = e.b.p_c();
      if (packPrice) p *= e.b.mip();
      return FmtNumN(12, g.DigCen, p);
    }
    case 4: return QStringLiteral("%1").arg(e.Box1All, 4);
    case 5: return QStringLiteral("%1").arg(e.Box2All, 4);
    case 6: return QStringLiteral("%1").arg(e.Box3All, 4);
    case 7:
      if (e.KolSel == 0) return QString();
      // Mirrors how InBzGrid reads the cell: the remainder in that mode, and a plain number
      // instead of the packs-and-rest form, so the shown text can be edited and entered again.
      return cellQuantity(Checks.Ost ? e.b.kl() - e.KolSel : e.KolSel, e, true);
    case 8:
      if (e.CenSel == 0) return QString();
      // Shown per pack under the same condition on which InBzGrid divides the entry back to a unit
      // price.
      return FmtNumN(12, g.DigCen, packPrice ? e.CenSel * e.b.mip() : e.CenSel);
    case 9: return e.Box1Sel ? QStringLiteral("%1").arg(e.Box1Sel, 4) : QString();
    case 10: return e.Box2Sel ? QStringLiteral("%1").arg(e.Box2Sel, 4) : QString();
    case 11: return e.Box3Sel ? QStringLiteral("%1").arg(e.Box3Sel, 4) : QString();
    case 12: return e.InfoString();
    default: break;
  }
  Q_UNUSED(C);
  // HistCol is 0 while the purchase column is not added, so the test on it keeps that state from
  // matching.
  if (HistCol > 0 && ACol == HistCol) return e.InfoString();
  return QString();
}

QString TNakl::StGBodyAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBody().Count()) return QString();
  const TNkElem& l = *BodyItem(ARow);
  const Prihod_2& t = l.tl;
  const Globals& g = globals();
  switch (ACol) {
    case 0: return QStringLiteral("%1").arg(ARow + 1, 3);
    case 1:
      return g.UseCode ? QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(t.nn())), 5, 10, QLatin1Char('0')) +
                             t.name()
                       : t.name();
    case 2: return FmtKolType(12, g.DigitsKol, QStringLiteral("f"), t.kol());
    case 3: return FmtNumN(12, g.DigCen, t.czg());
    case 4: return FmtNumN(12, 2, t.kol() * t.czg());
    case 5: return QStringLiteral("%1").arg(t.box1(), 4);
    case 6: return QStringLiteral("%1").arg(t.box2(), 4);
    case 7: return QStringLiteral("%1").arg(t.box3(), 4);
    case 8: {
      // Markup over the accounting price: cen 200 and czg 250 show 25. A zero cen gives a dash
      // instead of a division by zero, and so does a markup that rounds to zero.
      if (t.cen() == 0) return QStringLiteral("- ");
      const double m = Round2((t.czg() - t.cen()) * 100 / t.cen());
      return m == 0 ? QStringLiteral("- ") : FmtKolType(4, 2, QStringLiteral("f"), m);
    }
    case 11: return globals().DiscountServer.isEmpty() ? QString() : l.GetSN();
    case 12: return globals().DiscountServer.isEmpty() ? QString() : l.GetUIN();
    default: return QString();
  }
}

// Later tests overwrite earlier ones, so the expiry colours win over a promotion, a promotion over
// a special price, and that over the purchase history. With no match the colour stays invalid,
// meaning none is set.
QColor TNakl::NaklBazaAsColor(const TBzElem& e) const {
  QColor c;
  if (FHistory && e.More().InfoKol[0] > 0) c = QColor(0, 128, 0);
  if (e.b.opt2() != 0 && e.b.opt2() != e.b.p_c()) c = QColor(0, 0, 255);
  if (TestSA && TestSA(e) > 0) c = QColor(199, 21, 133);
  if (IsSrokGodnWarn(e.b)) c = QColor(255, 0, 0);
  if (e.b.model() > 90000 && IsSrokGodnExpired(e.b)) c = QColor(165, 42, 42);
  return c;
}

QColor TNakl::NaklBazaAsColorBk(const TBzElem& e, int ACol) const {
  const Globals& g = globals();
  QColor c;
  bool lime = false;
  if (g.UseColorProc && e.KolSel != 0 && e.b.z_c() != 0) {
    // With a purchase price of 100 and a selling price of 105 the markup is 5, so a lower limit of
    // 10 turns the cell green. A zero purchase price is excluded above because it is the divisor.
    const double m = StoreReal48((e.CenSel - e.b.z_c()) * 100 / e.b.z_c());
    if (m < g.ColorProcMin || m > g.ColorProcMax) {
      c = QColor(0, 255, 0);
      lime = true;
    }
  }
  // The header counts firms from 0 and SetOrgSF from 1; the mask keeps the index within one byte,
  // so the shifted byte index stays between 0 and 31.
  const int org = (zn.org_code() + 1) & 0xFF;
  // The colour for goods without tax replaces the markup warning, except in the price column,
  // where the green must stay visible.
  if ((g.SetOrgSF[static_cast<size_t>(org / 8)] >> (org % 8)) & 1 && e.b.pnds() == 0 && !(lime && ACol == 8))
    c = QColor(166, 202, 240);
  // Comes last so that these rows are yellow whatever the tests above chose.
  if (e.b.model() <= 200) c = QColor(255, 255, 0);
  return c;
}

QColor TNakl::StGBodyAsColor(const TNkElem& e) const { return e.tl.opt2() != 0 ? QColor(0, 0, 255) : QColor(); }

// ---- Answers to the editor base ----

bool TNakl::ProvDocOn() { return zn.f1() || (zn.f4() && !globals().DiscountServer.isEmpty()); }
bool TNakl::SaveDocOn() { return zn.f2(); }

// ---- Goods information and history ----

void TNakl::SetFlagDopCount() {
  for (int i = 0; i < StGBody().Count(); ++i) {
    TNkElem& l = *BodyItem(i);
    const QString code = QString::number(static_cast<qint64>(std::trunc(l.tl.nn())));
    // The binary search needs LDopSh sorted as text, not as numbers: "100" has to stand before
    // "20".
    l.tl.setMera_old(std::binary_search(LDopSh.begin(), LDopSh.end(), code) ? QStringLiteral("1")
                                                                            : QStringLiteral("0"));
  }
}

namespace {
// Batches of one product can carry different codes, so a shared tvUID matches as well; a uid of
// zero or less leaves the code as the sole test.
bool naklSameGoods(const TBzElem& e, int32_t uid, double code) {
  return std::trunc(e.b.model()) == code || (uid > 0 && e.b.tvUID() == uid);
}
}  // namespace

int32_t TNakl::SelectInfoT(double code) const { return SelectInfoTFromList(StGBaza(), code); }

double TNakl::placedPrice(const TBzElem& e) const {
  // Codes outside these ranges take p_c less the invoice discount: 200 at 5% gives 190.
  const int c = CodeCen;
  if ((c >= 1 && c <= 7) || c == 15 || (c >= 101 && c <= 107) || (c >= 11 && c <= 14)) return PriceByCodeCen(e);
  return e.b.p_c() * (1 - zn.proc() / 100);
}

// Replaces the invoice lines of one product by a total quantity q spread over its batches in list
// order. A q of 0 just removes the lines.
void TNakl::SetSelectT(int32_t uid, double q, double code) {
  Globals& g = globals();
  // Turns on the display of codes for the whole program, since UseCode is global, and puts the
  // goods back into the list under the new setting. Once both flags are on this is skipped.
  if (!g.UseCode || !FUsePrv) {
    g.UseCode = true;
    FUsePrv = true;
    StGBaza().ReInsert();
  }
  // Goes from the end because AtFree shifts the lines that follow.
  for (int i = StGBody().Count() - 1; i >= 0; --i) {
    const Prihod_2& t = BodyItem(i)->tl;
    if (t.nn() == code || (uid >= 1 && t.tvUID() == uid)) StGBody().AtFree(i);
  }
  if (q != 0) {
    for (int n = 0; n < StGBaza().Count() && q != 0; ++n) {
      TBzElem& e = *BazaItem(n);
      if (!naklSameGoods(e, uid, code)) continue;
      double take;
      // For q of 10 and batches of 4 and 8, the first gives 4 and is marked 100 as used up, the
      // second gives the remaining 6 and gets 0.
      if (q <= e.b.kl()) {
        if (!g.UseSortN) e.b.setSn(q == e.b.kl() ? 100 : 0);
        take = q;
        q = 0;
      } else {
        if (!g.UseSortN) e.b.setSn(100);
        take = e.b.kl();
        q -= e.b.kl();
      }
      StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(e.b, take, placedPrice(e), e.More().Prim)));
    }
    // The batches together held less than was asked: the lines made so far stay and the operator
    // hears a beep.
    if (q > 0) BeepError();
  }
  StGBody().GridRefresh();
}

// Spreads the quantity as SetSelectT does, but as marks on the goods list; the lines follow when
// BazaToBody runs.
void TNakl::SetSelectTB(int32_t uid, double q, double code) {
  Globals& g = globals();
  if (!g.UseCode || !FUsePrv) {
    g.UseCode = true;
    FUsePrv = true;
    StGBaza().ReInsert();
    StGBaza().GridRefresh();
  }
  int first = -1;
  for (int n = 0; n < StGBaza().Count(); ++n) {
    TBzElem& e = *BazaItem(n);
    if (!naklSameGoods(e, uid, code)) continue;
    // The loop does not stop when q is used up, so the remaining batches of the product are still
    // cleared of older marks.
    e.KolSel = 0;
    e.CenSel = 0;
    e.KeySel = false;
    if (q != 0) {
      e.KeySel = true;
      if (q <= e.b.kl()) {
        e.KolSel = q;
        q = 0;
      } else {
        e.KolSel = e.b.kl();
        q -= e.b.kl();
      }
      e.CenSel = placedPrice(e);
      if (first < 0) first = n;
      if (!g.UseSortN) e.b.setSn(e.KolSel >= e.b.kl() ? 100 : 0);
    }
  }
  if (q > 0) BeepError();
  // Moves the cursor to the first batch that got a quantity; with q of 0 it stays where it is.
  if (first >= 0) StGBaza().GoToInd(first);
  StGBaza().GridRefresh();
  InfRefresh();
}

QString TNakl::DopInfo(const TBzElem& e) const {
  // Both figures reveal purchase prices, so they need the same right 32 as the sums in ZagRefresh.
  if (!naklDopRight(32)) return QString();
  const double item = (e.KolSel != 0 && e.b.z_c() != 0) ? (e.CenSel - e.b.z_c()) * 100 / e.b.z_c() : 0;
  // The second percentage covers the whole selection; with no purchase total it is shown as 0.
  const double zc = SummaB_z_c();
  const double sel = zc != 0 ? (SummaB_sel() - zc) * 100 / zc : 0;
  QString t;
  if (MInfoProc)
    t = QStringLiteral(" Нац.=") + FmtNumN(4, 2, item).trimmed() + QStringLiteral("%") + QStringLiteral(" (") +
        FmtNumN(4, 2, sel).trimmed() + QStringLiteral("%)");
  if (MInfoZCen) t += QStringLiteral(" З.ц.=") + FmtNumN(4, 2, e.b.z_c()).trimmed() + QLatin1Char(' ');
  return t;
}

void TNakl::AddPurchase(TBzElem& e, TDateTime date, double czg, double kol) { e.InsertInfoByDate(date, kol, czg, 0); }

void TNakl::LoadInfoHistory() {
  // The added column takes the index equal to the old count. With 13 columns it becomes column 13
  // of 14, and ClearInfoHistory restores the count from the same value.
  HistCol = StGBaza().ColCount();
  StGBaza().SetColCount(HistCol + 1);
  StGBaza().SetColWidth(HistCol, 450);
  StGBaza().SetCells(HistCol, 0, QStringLiteral("Предыдущая"));
  if (StGBaza().FixedRows() > 1) StGBaza().SetCells(HistCol, 1, QStringLiteral("покупка"));
  // Several rows can share a code, so the search goes on after a match and each of them receives
  // the purchase.
  auto add = [&](double nn, TDateTime d, double czg, double kol) {
    for (int n = 0; n < StGBaza().Count(); ++n)
      if (std::trunc(BazaItem(n)->b.model()) == std::trunc(nn)) AddPurchase(*BazaItem(n), d, czg, kol);
  };
  invoiceStorage().LoadHistory(zn.kod(), add);
  StGBaza().GridRefresh();
}

void TNakl::ClearInfoHistory() {
  // A HistCol of 0 means no column was added; shrinking the grid then would remove its regular
  // columns.
  if (HistCol > 0) StGBaza().SetColCount(HistCol);
  HistCol = 0;
  for (int n = 0; n < StGBaza().Count(); ++n) {
    TBzElemMore& m = BazaItem(n)->EditMore();
    // NaklBazaAsColor reads these quantities, so values left behind would colour rows the next
    // time history is on.
    m.InfoKol.fill(0);
    m.InfoCen.fill(0);
    m.InfoDat.fill(0);
  }
}

void TNakl::ChHistory() {
  MenuInfoHistory = !MenuInfoHistory;
  FHistory = MenuInfoHistory;
  if (MenuInfoHistory) {
    LoadInfoHistory();
  } else {
    ClearInfoHistory();
    // With IHC on, the history cannot stay off: the nested call flips the flag back and loads it
    // anew, so switching off acts as a refresh. It ends there, because the second pass takes the
    // loading branch.
    if (Checks.IHC) ChHistory();
  }
}

double TNakl::Summa_nds() const {
  double s = 0;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    // The tax is worked out on the unit price and multiplied by the quantity, so return lines with
    // a negative quantity lower the total.
    s += t.kol() * SumNDSInSum(false, t.czg(), t.pnds());
  }
  return s;
}

double TNakl::Summa_sek(int sek) const {
  double s = 0;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    // Uses the section stored in the line, so the goods list need not be loaded; a section without
    // lines gives 0.
    if (t.sek() == sek) s += t.kol() * t.czg();
  }
  return s;
}

}  // namespace lmw
