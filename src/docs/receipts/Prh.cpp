// The receipt editor: its header and the header's fields, finding, the kind's
// numbering and autosave, new and edited receipts. Writing, posting, payment
// and the goods list are topics of their own (PrhSave, PrhPosting,
// PrhPayment, PrhGoodsList), as are the loaders and the print views.
#include "docs/receipts/Prh.h"

#include <algorithm>

#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "common/StGCollect.h"
#include "docs/DocDialogs.h"
#include "docs/kind/DocKindImpl.h"
#include "docs/receipts/PrhParts.h"
#include "docs/receipts/ReceiptStorage.h"
#include "goods/RecPos.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "store/ExportBase.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

namespace lmw {

namespace prh {

// Reads the platform clock wrapper instead of the system time directly, so the stamps here and the
// document date in newHeader come from the same source.
TDateTime now() { return fromQDateTime(sys::clock().now()); }
// With FlagVideoS off the right is granted without asking the operator list; IsDopRight is
// consulted when the flag is on.
bool dopRight(int r) { return !globals().FlagVideoS || operList().IsDopRight(r, false); }
// Two-digit year for the header's date byte: 2024 gives 24 and 1998 gives 98. The result fits the
// byte for years from 1900 to 2255.
uint8_t shortYear(int y) { return static_cast<uint8_t>(y >= 2000 ? y - 2000 : y - 1900); }
// SetSekNCK is a bit set with eight sections to a byte: section 19 is bit 3 of byte 2. The caller
// must pass a non-negative number whose byte lies inside the array.
bool sekWithoutControl(int sek) { return (globals().SetSekNCK[static_cast<size_t>(sek / 8)] >> (sek % 8)) & 1; }

void warn(const QString& text) {
  ShowMessage({QStringLiteral("Внимание !"), text, MsgIcon::Warning, MsgButtons::Ok, MsgResult::Ok});
}

}  // namespace prh

QString PrhDateText(const Prihod_1& z) { return DMYToStr(z.d(), z.m(), z.g()); }

TPrh::TPrh(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TDocKind(componentName, baza, body) {
  // The goods list: 22 columns under two heading rows; the lines: 12 under one.
  StGBaza().SetColCount(21);  // 22 with the history column
  StGBaza().SetFixedRows(2);
  StGBody().SetColCount(globals().ConfigCode == QStringLiteral("Varnet") ? 12 : 11);
  StGBody().SetFixedRows(1);
}

// ---- Header ----

void TPrh::newHeader(int32_t sh, int32_t org, int32_t type) {
  // Replaces the whole header, so fields not set below fall back to the defaults of Prihod_1. The
  // lines are not touched; RedNew frees them separately.
  const Globals& g = globals();
  zp = Prihod_1();
  zp.setN(LastNom());
  const QDate today = sys::clock().today();
  zp.setD(static_cast<uint8_t>(today.day()));
  zp.setM(static_cast<uint8_t>(today.month()));
  zp.setG(prh::shortYear(today.year()));
  zp.setK_p(g.DefKodPst);
  zp.setH(static_cast<int16_t>(sh));
  // Without currency accounting both rates become 1, which keeps a later division by the rate
  // neutral.
  zp.setKurs(g.FlagUseVal ? g.CurKurs : 1);
  zp.setKurs_e(g.FlagUseVal ? g.CurKursE : 1);
  zp.setProv(static_cast<uint8_t>(type));
  // The argument counts organisations from 1 and the header stores them from 0: 3 is stored as 2,
  // while 0 (none given) is stored as 0.
  zp.setOrg_code(org > 0 ? org - 1 : 0);
  zp.setOper(static_cast<uint8_t>(g.CurOperCode));
  // One reading serves the creation time, the last change time and the payment date, so a new
  // receipt carries identical stamps.
  const TDateTime now = prh::now();
  zp.setS_time(now);
  zp.setLastOper(g.CurOperCode);
  zp.setLastTime(now);
  zp.setPtime(datePart(now));
}

void TPrh::InitVideoParam() {
  const Globals& g = globals();
  // The type list must be filled before newHeader below, which takes its first entry as the
  // receipt's type. The codes kept are positions 1 to 200 in ProvNames whose entry has a number of
  // at least 1; with none, type 1 is used.
  ProvCodes.clear();
  const TGrupNameList& types = namedLists().ProvNames;
  for (int i = 1; i <= 200; ++i)
    if (types[static_cast<size_t>(i - 1)].Nom() >= 1) ProvCodes.push_back(static_cast<uint8_t>(i));
  newHeader(g.DefShSkl, 0, ProvCodes.empty() ? 1 : ProvCodes.front());
  PrintFN = QStringLiteral("prihod-") + Name() + QStringLiteral(".txt");
  SetFind = {1};
  SetEdit = {6, 7, 8, 9, 10, 11, 13, 16};
  DefNac = 0;
}

// Rebuilds the texts from zp and calls the window's hook last, so the window finds them complete.
// Code that changes zp directly has to call this for the page to follow.
void TPrh::ZagRefresh() {
  const Globals& g = globals();
  TPrhHeaderTexts& t = Texts;
  t.EditNum = QString::number(zp.n());
  t.MaskEditData = PrhDateText(zp);
  t.EditKurs = FmtNumN(5, 2, zp.kurs()).trimmed();
  t.EditKursE = FmtNumN(5, 2, zp.kurs_e()).trimmed();
  t.EditProc = FmtNumN(5, 2, zp.pr_nsp()).trimmed();
  t.EdProcTR = FmtNumN(5, 2, zp.pr_trans()).trimmed();
  t.LabSd = NameKl(zp.k_p(), false);
  t.LabPl = NameKl(zp.h(), false);
  t.EdPrim = zp.prim().trimmed();
  t.CBoxReal = zp.fr();
  // A zero date means not set and is shown as an empty field rather than as the calendar's
  // starting day.
  auto day = [&g](TDateTime d) { return d > 0 ? toQDate(d).toString(g.ShortDateFormat) : QString(); };
  t.MEdDataP = day(zp.ptime());
  t.EdSfDat = day(zp.sf_time());
  t.EdSfNom = QString::number(zp.dop_sf_n());
  t.LabFlag1 = zp.f1() ? QStringLiteral("Приход сделан") : QStringLiteral("Приход не сделан");
  t.LabFlag2 = zp.f2() ? QStringLiteral("Документ записан") : QStringLiteral("Документ не записан");
  auto n = [](double v) { return FmtNumN(4, 2, v).trimmed(); };
  const double cz = Summa_cz(), cen = Summa_cen();
  const bool r32 = prh::dopRight(32);
  // A label whose condition fails keeps its text.
  if (r32) t.LabSum1 = QStringLiteral("Сумма по зак.цен. ") + n(cz);
  if (!g.FOneCen) t.LabSum2 = QStringLiteral("Сумма по учет.цен. ") + n(cen);
  // Unlike the labels above, this one is emptied when the operator lacks right 32, so no purchase
  // sum stays on the tab.
  t.LabSumTab = r32 ? QStringLiteral("Сумма документа ") + n(cz) + QStringLiteral(" / ") + n(cen) : QString();
  if (r32 && !g.FOneCen) {
    t.LabSum3 = QStringLiteral("Сумма наценки ") + n(cen - cz);
    // The markup is a percent of the purchase sum: 200 bought and 250 accounted give 50 and 25%. A
    // zero purchase sum leaves the percent out, avoiding a division by zero.
    if (cz != 0) t.LabSum3 += QStringLiteral(" (") + n((cen - cz) * 100 / cz) + QStringLiteral("%)");
  }
  // This is a position in ProvCodes, not the type code itself. It stays -1 when the receipt's type
  // is not in the list.
  t.ProvIndex = -1;
  for (size_t i = 0; i < ProvCodes.size(); ++i)
    if (ProvCodes[i] == zp.prov()) {
      t.ProvIndex = static_cast<int>(i);
      break;
    }
  if (zp.f1()) {
    t.BitBtnWork = QStringLiteral("Отменить приход");
    t.BitBtnWorkColor = QColor(0, 128, 0);
  } else {
    t.BitBtnWork = QStringLiteral("Сделать приход");
    t.BitBtnWorkColor = QColor(255, 0, 0);
  }
  if (onZagRefresh) onZagRefresh();
}

void TPrh::SetAccount(int32_t code) {
  // The account has to lie in 0 to KSMax; another code is ignored and the header keeps its
  // account.
  if (code < 0 || code > globals().KSMax) return;
  zp.setH(static_cast<int16_t>(code));
  ZagRefresh();
}

void TPrh::SetSupplier(int32_t code, int32_t orgCode, int32_t docType) {
  const Globals& g = globals();
  // Codes up to 1000 are not accepted as suppliers: nothing changes and the header is not
  // refreshed.
  if (code <= 1000) return;
  zp.setK_p(code);
  if (g.UseOrg) {
    // Organisation codes start at 101 and are stored from 0, so 103 becomes 2. A lower code falls
    // back to the default organisation, which counts from 1, or to 0 when there is none.
    zp.setOrg_code(orgCode >= 101 ? orgCode - 101 : g.DefOrgCode >= 1 ? g.DefOrgCode - 1 : 0);
    zp.setProv(static_cast<uint8_t>(docType >= 1 && docType <= 200 ? docType : 1));
  }
  ZagRefresh();
  // When goods are divided by supplier, the lines with a positive quantity must carry the new
  // supplier too; the others keep theirs.
  if (g.DivPost)
    for (int i = 0; i < StGBody().Count(); ++i)
      if (BodyItem(i)->tl.kol() > 0) BodyItem(i)->tl.setPst(code);
}

// ---- Header fields ----

namespace {
bool readNumber(QString t, double& v) {
  // Accepts a decimal comma as well as a point: "12,5" reads as 12.5. On a failed read v keeps the
  // caller's value, which the setters rely on.
  t = t.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double x = t.toDouble(&ok);
  if (ok) v = x;
  return ok;
}
}  // namespace

void TPrh::SetDocDate(const QString& text) {
  uint8_t d = 0, m = 0, y = 0;
  StrToDMY(text, d, m, y);
  zp.setD(d);
  zp.setM(m);
  zp.setG(y);
  // The typed text is kept as it is, since this setter does not call ZagRefresh to format the date
  // again.
  Texts.MaskEditData = text;
  const Globals& g = globals();
  // The lines follow the header's date when goods are divided by date, the receipt has not
  // switched that off through DivDat, and the configuration is not Varnet.
  if (!g.DivDate || DivDat || g.ConfigCode == QStringLiteral("Varnet")) return;
  for (int i = 0; i < StGBody().Count(); ++i) {
    Prihod_2& t = BodyItem(i)->tl;
    // Lines of sections marked as without control keep their own date, as do lines without a
    // positive quantity.
    if (t.kol() > 0 && !prh::sekWithoutControl(t.sek())) t.setDt_pr(DMYToPackDate(d, m, y));
  }
}

// A rate into the header; with roubles as the main currency the lines'
// purchase prices in that currency go into their extra value.
bool TPrh::setRate(const QString& text, bool euro) {
  double v = 0;
  const bool ok = readNumber(text, v);
  if (ok) euro ? zp.setKurs_e(v) : zp.setKurs(v);
  // The rate is taken back from the header, so after unreadable text the lines are still
  // recalculated at the stored rate. A purchase price of 900 at rate 90 gives 10, written to extra
  // value 1, or 2 for the euro. A rate of zero or less skips the division.
  const double rate = euro ? zp.kurs_e() : zp.kurs();
  if (globals().UseRub && rate > 0)
    for (int i = 0; i < StGBody().Count(); ++i) BodyItem(i)->tl.setSnac(euro ? 2 : 1, BodyItem(i)->tl.cz() / rate);
  return ok;
}

bool TPrh::SetKurs(const QString& text) { return setRate(text, false); }

// A date as the program writes it; a two-digit year is of this century.
bool PrhReadDate(const QString& text, TDateTime& v) {
  const QString t = text.trimmed();
  // The configured format is tried first, then a four-digit and last a two-digit year. v is
  // written after one of them fits, so a failure leaves it unchanged.
  QDate d = QDate::fromString(t, globals().ShortDateFormat);
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("dd.MM.yy"));
  if (!d.isValid()) return false;
  // Qt reads a two-digit year as 19xx: 24 arrives as 1924 and becomes 2024, while 75 stays 1975.
  if (d.year() < 1950) d = d.addYears(100);
  v = fromQDate(d);
  return true;
}

bool TPrh::SetPayDate(const QString& text) {
  TDateTime v = 0;
  if (!PrhReadDate(text, v)) return false;
  zp.setPtime(v);
  return true;
}

bool TPrh::SetSfDate(const QString& text) {
  TDateTime v = 0;
  if (!PrhReadDate(text, v)) return false;
  zp.setSf_time(v);
  return true;
}

bool TPrh::SetSfNom(const QString& text) {
  bool ok = false;
  const int32_t n = text.trimmed().toInt(&ok);
  if (ok) zp.setDop_sf_n(n);
  return ok;
}
bool TPrh::SetKursE(const QString& text) { return setRate(text, true); }

bool TPrh::SetPrTrans(const QString& text) {
  double v = 0;
  const bool ok = readNumber(text, v);
  if (ok) zp.setPr_trans(v);
  // Runs after a failed read too, bringing extra value 7 of the lines in step with the percent the
  // header holds.
  if (globals().UseOptCen)
    for (int i = 0; i < StGBody().Count(); ++i) BodyItem(i)->tl.setSnac(7, zp.pr_trans());
  return ok;
}

void TPrh::SetDefNac(const QString& text) {
  double v = 0;
  // Unreadable text resets the window's markup to 0, unlike the rate setters, which keep the old
  // value. The goods card keeps its markup in that case.
  DefNac = readNumber(text, v) ? v : 0;
  if (DefNac != 0) goods::CardRecalc().ProcUC = DefNac;
}

void TPrh::SetRoundIndex(int i) {
  if (i < 0 || i > 4) return;
  RoundDigits = i - 2;
  goods::CardRecalc().RInd = RoundDigits;
}

void TPrh::SetOrg(int32_t clientCode) {
  // Client code 101 is organisation 0 and 103 is 2; lower codes are held at 0 so that the stored
  // value cannot become negative.
  zp.setOrg_code(std::max(0, clientCode - 101));
  for (int i = 0; i < StGBody().Count(); ++i)
    if (BodyItem(i)->tl.kol() > 0) BodyItem(i)->tl.setOrg_code(zp.org_code());
}

QString TPrh::MesTPText() const {
  QString text = QStringLiteral("(") + NameKl(zp.h(), false) + QStringLiteral(") ");
  for (int i = 0; i < StGBody().Count(); ++i) {
    const int s = BodyItem(i)->tl.s();
    // Groups are numbered from 1 to 200; a line outside that range has no entry in GrupNames and
    // is left out of the message.
    if (s < 1 || s > 200) continue;
    const QString name = namedLists().GrupNames[static_cast<size_t>(s - 1)].Name().trimmed() + QLatin1Char(';');
    if (!text.contains(name)) text += name;
  }
  return text;
}

void TPrh::MenuBuhSale(double P) {
  for (int i = 0; i < StGBody().Count(); ++i) {
    Prihod_2& t = BodyItem(i)->tl;
    // The accounting price is derived from the purchase price, which stays unchanged: 100 at 15
    // percent gives 115. Repeating the call therefore starts from the same base and does not add
    // up.
    t.setCbut(RoundDig(2, t.cz() * (1 + P / 100)));
  }
}

// ---- Finding ----


void TPrh::Find(uint8_t FindKod, int32_t FNum) {
  // A result of zero or less means there is no number to look for, and the current receipt stays
  // on screen.
  const int32_t nom = NumberToFind(FindKod, FNum, zp.n(), zp.f2(), chooseNumber);
  if (nom <= 0) return;
  if (!LoadStored(nom)) return;
  h = -1;
  StGBody().GridRefresh();
  ZagRefresh();
  // Comes after loading because the print view is built from the receipt now held by the editor.
  RebuildPrintPage();
}

void TPrh::RebuildPrintPage() {
  if (PrintPage == 1) {
    if (globals().OptDivSC)
      PrintS();
    else
      Print();
  } else if (PrintPage == 2) {
    PrintBlank();
  }
}

// ---- The kind's glue: numbering, autosave, filter, export ----

// One autosave pair per window, each file replaced whole. FreeNom gives -1
// when every number is used: the callers stop with 232.
struct PrhKind : DocAutoSaveFiles<&FileTable::pz_a_tmp, &FileTable::pt_a_tmp> {
  using Header = Prihod_1;
  // Returns a reference, so what the caller changes lands in the editor's own header.
  static Prihod_1& head(TPrh& d) { return d.zp; }
  static DocKindStorage& storage() { return receiptStorage(); }
  static bool read(int32_t nom, Prihod_1& z, std::vector<Prihod_2>& lines) { return receiptStorage().Read(nom, z, lines); }
  static constexpr const char* kPerWindowHeader = "pz_a_";
  static constexpr const char* kPerWindowLines = "pt_a_";
  static constexpr bool kReplaceWhole = true;
  // The copy was being edited: no question about posting.
  static void afterAutoSaveRead(TPrh& d) { d.zp.setF1(false); }
  static constexpr const char* kFilterSection = "PRH";
  static void exportToBase(const Prihod_1& z) { ExportPrhToBase(z); }
};
// The one instantiation matching the extern declaration in the header. It has to follow PrhKind,
// whose complete definition the template needs.
template class TDocKind<TPrh, PrhKind>;

// ---- New and edited receipts ----

void TPrh::RedNew() {
  const Globals& g = globals();
  TNklKind k = NklKindDefaults();
  k.Sh = g.DefShSkl;
  k.Org = g.DefOrgCode;
  k.TCode = 1;
  // A missing or declined choice does not stop the new receipt: it goes on with k, and the four
  // local filters keep their earlier values.
  if (chooseKind && chooseKind(k)) {
    LocalGrupOnly = k.GrupOnly;
    LocalGrupNot = k.GrupNot;
    LocalMarkOnly = k.MarkOnly;
    LocalMarkNot = k.MarkNot;
  }
  newHeader(k.Sh, k.Org, k.TCode);
  CountRealSort = 1;
  LoadListNormCen();
  // The choice not to divide by date belongs to one receipt, so a new one starts without it.
  DivDat = false;
  StGBody().FreeAll();
  if (StGBaza().Count() > 0) StGBaza().FreeAll();
  h = -1;
  ZagRefresh();
  StGBody().GridRefresh();
  StGBaza().GridRefresh();
  InfRefresh();
  ButtonStatus(1);
}

void TPrh::Red() {
  // The named object lives until Red returns. If editing was not taken, the method leaves before
  // the header is touched.
  const EditStart start(*this, "prh", zp.n());
  if (!start.taken()) return;
  // Must see the posted flag before it is cleared below; a refusal leaves the receipt as it was.
  if (!MayEditPosted(zp.f1())) return;
  // From here the receipt in memory counts as neither posted nor saved, and the ZagRefresh at the
  // end shows it so.
  zp.setF1(false);
  zp.setF2(false);
  zp.setF3(false);
  zp.setFr(false);
  FRedNew = false;
  LoadListNormCen();
  ButtonStatus(1);
  ZagSheetExit();
  StGBody().GridRefresh();
  SetCountRealSort();
  ZagRefresh();
}

}  // namespace lmw
