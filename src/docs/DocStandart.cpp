/*
 * Carries what document editors share: a goods list to choose from (baza) and the document's lines
 * (body), with the editing cycle, totals, price choice, date and rights checks, printing, a
 * difference log and window layout around them. CreateCore resets the state, ReloadBazaFor fills
 * the goods for an account, ticked goods become lines through BodyFromChoice, and ChoiceFromLines
 * goes the other way. ButtonStatus drives FEdit, on which the edit lock, the autosave timer and
 * the goods reload depend. Running totals are brought to the 6-byte real after each addition.
 */
#include "docs/DocStandart.h"
#include "docs/DocStandartStorage.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <utility>

#include "base/text/CodePage.h"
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
#include "common/StGCollect.h"
#include "platform/fs/RecordFile.h"
#include "db/TableRecords.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "print/forms/RunBlank.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsLogs.h"

namespace lmw {

// One record for the whole program, used by MenuFilterClick to hand the filter to the dialog and
// take it back.
TFilterRec& sharedFilterRec() {
  static TFilterRec r;
  return r;
}

DocsHooks& docsHooks() {
  static DocsHooks h;
  return h;
}

namespace {

bool rightsInForce() { return globals().FlagVideoS; }
// With rights not in force everything is granted, so a caller must not read true as proof that the
// operator holds the right.
bool dopRight(int r) { return !globals().FlagVideoS || operList().IsDopRight(r, false); }

// The running total as the 6-byte accumulator holds it after each add.
template <class F>
double accumulate(TStGCollect& list, F term) {
  // Rounding inside the loop makes the result depend on each step and on line order; one rounding
  // at the end could give other last digits.
  double acc = 0;
  for (int i = 0; i < list.Count(); ++i) acc = StoreReal48(acc + term(i));
  return acc;
}

}  // namespace

// A list the caller passes stays the caller's, and a missing one is created and owned here. The
// comparers capture this editor and cast the raw pointers, so baza may hold only TBzElem and body
// only TNkElem, and a passed list must not use them after the editor is gone.
TDocStandart::TDocStandart(const QString& componentName, TStGCollect* baza, TStGCollect* body) : name_(componentName) {
  if (!baza) {
    ownBaza_ = std::make_unique<TStGCollect>();
    baza = ownBaza_.get();
  }
  if (!body) {
    ownBody_ = std::make_unique<TStGCollect>();
    body = ownBody_.get();
  }
  baza_ = baza;
  body_ = body;
  baza_->CompXE = [this](TStGCollect*, void* a, void* b) {
    return StGBazaCompXE(*static_cast<TBzElem*>(a), *static_cast<TBzElem*>(b));
  };
  body_->CompXE = [this](TStGCollect*, void* a, void* b) {
    return StGBodyCompXE(*static_cast<TNkElem*>(a), *static_cast<TNkElem*>(b));
  };
}

TDocStandart::~TDocStandart() {
  try {
    DropEditLock();
  } catch (const std::exception&) {
    // the server lets the lock go with the attachment
  }
}

TBzElem* TDocStandart::BazaItem(int i) const { return baza_->As<TBzElem>(i); }
TNkElem* TDocStandart::BodyItem(int i) const { return body_->As<TNkElem>(i); }

// Puts a new editor in its starting state. It calls overridable steps such as LoadFilter, which
// would not reach the derived class from the base constructor, so it has to run on the finished
// object.
void TDocStandart::CreateCore() {
  FlagNetReserv = false;
  FlagOstAll = false;
  LDopSh.clear();
  WinStat = 0;
  OldDataText.clear();
  FlagFindError = false;
  InitVideoParam();
  FVideoSaleKol = false;
  FUsePrv = false;
  // With h at -1, the first ReloadBazaFor for a real account cannot be taken for a repeat and
  // loads the goods.
  h = h2 = kl = ost_h1 = ost_h2 = -1;
  FEdit = FRedNew = false;
  ZagRefresh();
  GrK = 1;
  FSetNSP = FSetT3 = FSetT4 = false;
  DopProc = 0;
  LocalGrupOnly.clear();
  LocalGrupNot.clear();
  LocalMarkOnly.clear();
  LocalMarkNot.clear();
  LoadFilter();
  FUseLBS = false;
  SelOrg = 0;
  FlagOrg = false;
  FlagZakaz = false;
  LoadInfoParam();
  InitVideoParamPost();
  CountRealSort = 1;
}

QString TDocStandart::BazaNameTitle() const {
  return FRec.FUse ? QStringLiteral("Наименование / фильтр включен") : QStringLiteral("Наименование");
}

// Reloads the goods only while editing and only when something that decides them has changed. With
// h at 5, account 5 again is skipped, unless UseBazaTemp is on and the date text differs. Both h
// and OldDataText already hold the new values when StGBazaSetData runs.
void TDocStandart::ReloadBazaFor(int32_t account, const QString& dateText) {
  if (!FEdit) return;
  if (account == h && (!globals().UseBazaTemp || dateText == OldDataText)) return;
  StGBaza().FreeAll();
  h = account;
  OldDataText = dateText;
  StGBazaSetData();
  StGBaza().GridRefresh();
}

// Sets the filter off and its four codes to -1, leaving the quantity bounds alone. TDocKind's
// override runs this first, so these values are what remains when there is no ini to read.
void TDocStandart::LoadFilter() {
  FRec.FUse = false;
  FRec.Sek = FRec.SekNot = FRec.Gr = FRec.GrNot = -1;
}

// ---- Editing cycle ----

void TDocStandart::ButtonStatus(int Status) {
  // Status 0 ends editing and any other value starts it, though the listener is told only of 0 and
  // 1. FEdit is settled first because the lock, the timer and the removal of the copy all follow
  // from it.
  if (Status == 0)
    FEdit = false;
  else
    FEdit = true;
  if (!FEdit) DropEditLock();
  if (onButtonStatus && (Status == 0 || Status == 1)) onButtonStatus(Status);
  const bool autoSave = globals().AutoSave;
  timerEnabled_ = FEdit && autoSave;
  if (onTimerChanged) onTimerChanged();
  // A copy left behind after editing would be read back by TestAutoSave as a document still in
  // work.
  if (autoSave && !FEdit) DelTempFile();
}

int TDocStandart::TimerIntervalMs() const { return globals().AutoSave ? globals().IntAutoSave * 1000 : 0; }

void TDocStandart::TimerASTimer() {
  if (!FEdit) return;
  // The timer is off while the copy is written, so a tick cannot start a second copy while the
  // first runs or its error message is open.
  timerEnabled_ = false;
  if (onTimerChanged) onTimerChanged();
  if (onBeforeAutoSave) onBeforeAutoSave();
  try {
    AutoSave();
  } catch (const std::exception& e) {
    // A failed copy must not end the editing: the operator is told and the
    // next tick tries again.
    ShowMessage({QStringLiteral("Ошибка"),
                 QStringLiteral("Автосохранение документа не выполнено: ") + QString::fromLocal8Bit(e.what()),
                 MsgIcon::Error});
  }
  if (onAfterAutoSave) onAfterAutoSave();
  // FEdit is looked at again because the callbacks may have ended the editing, and the timer must
  // then stay off.
  timerEnabled_ = FEdit && globals().AutoSave;
  if (onTimerChanged) onTimerChanged();
}

// ---- Totals ----

double TDocStandart::Summa_cen() const {
  return accumulate(*body_, [&](int i) { return BodyItem(i)->tl.kol() * BodyItem(i)->tl.cen(); });
}
double TDocStandart::Summa_sum() const {
  return accumulate(*body_, [&](int i) { return BodyItem(i)->tl.kol() * BodyItem(i)->tl.sum(); });
}
double TDocStandart::Summa_cz() const {
  return accumulate(*body_, [&](int i) { return BodyItem(i)->tl.kol() * BodyItem(i)->tl.cz(); });
}
double TDocStandart::Summa_czg() const {
  return accumulate(*body_, [&](int i) { return BodyItem(i)->tl.kol() * BodyItem(i)->tl.czg(); });
}
// One pass for three totals, each rounded after every addition just as accumulate does, so they
// equal Summa_cen, Summa_cz and Summa_czg.
TDocStandart::PriceSums TDocStandart::Summa_prices() const {
  PriceSums s;
  for (int i = 0; i < body_->Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const double kol = t.kol();
    s.cen = StoreReal48(s.cen + kol * t.cen());
    s.cz = StoreReal48(s.cz + kol * t.cz());
    s.czg = StoreReal48(s.czg + kol * t.czg());
  }
  return s;
}
double TDocStandart::Summa_opt2() const {
  return accumulate(*body_, [&](int i) { return BodyItem(i)->tl.kol() * BodyItem(i)->tl.opt2(); });
}
double TDocStandart::Summa_kol() const {
  return accumulate(*body_, [&](int i) { return BodyItem(i)->tl.kol(); });
}
double TDocStandart::Summa_box1() const {
  return accumulate(*body_, [&](int i) { return double(BodyItem(i)->tl.box1()); });
}
double TDocStandart::Summa_box2() const {
  return accumulate(*body_, [&](int i) { return double(BodyItem(i)->tl.box2()); });
}
double TDocStandart::Summa_box3() const {
  return accumulate(*body_, [&](int i) { return double(BodyItem(i)->tl.box3()); });
}
double TDocStandart::Summa_box() const {
  const auto& k = globals().BoxKinds;
  return accumulate(*body_, [&](int i) {
    const Prihod_2& t = BodyItem(i)->tl;
    return t.box1() * k[0].Price + t.box2() * k[1].Price + t.box3() * k[2].Price;
  });
}
double TDocStandart::Summa_nds_1() const {
  return accumulate(*body_, [&](int i) {
    const Prihod_2& t = BodyItem(i)->tl;
    // The tax is worked out line by line and then added, so the total can differ from a tax taken
    // on the whole sum.
    return SumNDSRound2(StoreReal48(t.kol() * t.czg()), StoreReal48(t.pnds()));
  });
}
double TDocStandart::Summa_nds_cz() const {
  return accumulate(*body_, [&](int i) {
    const Prihod_2& t = BodyItem(i)->tl;
    return SumNDSRound2(StoreReal48(t.kol() * t.cz()), StoreReal48(t.pnds()));
  });
}
double TDocStandart::Summa_not_nds() const {
  return accumulate(*body_, [&](int i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const double s = StoreReal48(t.kol() * t.czg());
    // What is subtracted is the same per-line tax that Summa_nds_1 adds; changing one without the
    // other would break the split of the sum into net and tax.
    return t.czg() * t.kol() - SumNDSRound2(s, StoreReal48(t.pnds()));
  });
}
double TDocStandart::Summa_NDS() const {
  return accumulate(*body_, [&](int i) {
    const Prihod_2& t = BodyItem(i)->tl;
    // Unlike Summa_nds_1, this works on cen and does not call SumNDSRound2: kol 2, cen 50 and pnds
    // 20 give 20.
    return t.kol() * t.cen() * t.pnds() / 100;
  });
}
double TDocStandart::Summa_czg_rub(double kurs) const {
  return accumulate(*body_, [&](int i) { return kurs * BodyItem(i)->tl.czg() * BodyItem(i)->tl.kol(); });
}
double TDocStandart::ItWeight() const {
  return accumulate(*body_, [&](int i) { return BodyItem(i)->tl.kol() * BodyItem(i)->tl.kmp2(); });
}

namespace {
// The counterpart of accumulate for the goods list: only ticked items count, so old quantities in
// unticked ones do no harm.
template <class F>
double accumulateSel(TStGCollect& list, F term) {
  double acc = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const TBzElem& e = *list.As<TBzElem>(i);
    if (e.KeySel) acc = StoreReal48(acc + term(e));
  }
  return acc;
}
}  // namespace

double TDocStandart::SummaB_sel() const {
  return accumulateSel(*baza_, [](const TBzElem& e) { return e.KolSel * e.CenSel; });
}
double TDocStandart::SummaB_sel_rub(double kurs) const {
  return accumulateSel(*baza_, [kurs](const TBzElem& e) { return e.KolSel * e.CenSel * kurs; });
}
double TDocStandart::SummaB_selr() const {
  return accumulateSel(*baza_, [](const TBzElem& e) { return e.KolSel * e.RCenSel; });
}
double TDocStandart::SummaB_p_c() const {
  return accumulateSel(*baza_, [](const TBzElem& e) { return e.KolSel * e.b.p_c(); });
}
double TDocStandart::SummaB_z_c() const {
  return accumulateSel(*baza_, [](const TBzElem& e) { return e.KolSel * e.b.z_c(); });
}
double TDocStandart::SummaB_opt2() const {
  return accumulateSel(*baza_, [](const TBzElem& e) { return e.KolSel * e.b.opt2(); });
}

QString TDocStandart::StatusBarText() const {
  return QStringLiteral(" Сумма накладной ") + FmtNumN(4, 2, Summa_czg()).trimmed();
}

// ---- Price routines ----

double TDocStandart::SetSNac(const Baz& b) const {
  // GrK outside 1 to 7 is pulled to the nearest end before it picks a markup.
  const int k = std::clamp(GrK, 1, 7);
  const double m = b.snac(k);
  const double p = StoreReal48(b.z_c() * (1 + m / 100));
  // A markup from -4 to 4 percent, ends included, takes the rounding with argument 2, a larger one
  // that with 1. For z_c 100, a markup of 3 gives RoundUp03(2, 103) and one of 10 gives
  // RoundUp03(1, 110).
  return (m >= -4 && m <= 4) ? RoundUp03(2, p) : RoundUp03(1, p);
}

namespace {
// Empty or non-numeric text counts as 0, which lets callers treat a missing part of a code list as
// no code.
int wholeOrZero(const QString& s) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : 0;
}
QString accountPriceCodes(int32_t H) {
  Pk card;
  AttrKS(H, card);
  return card.okkod02().trimmed();
}
}  // namespace

// Picks a price code from the account's semicolon list: the first part for DT 1, the second
// otherwise. With "3;1", DT 1 gives 13 and any other DT gives 11, which PriceByCodeCen reads as
// opt3 and opt. A missing part, or one outside 1 to 4, gives 0.
uint8_t TDocStandart::DefCodeCen(int32_t DT, int32_t H) const {
  if (!globals().UseOptCen) return 0;
  const QString st = accountPriceCodes(H);
  if (st.isEmpty()) return 0;
  const QStringList parts = st.split(QLatin1Char(';'));
  const int code = DT == 1 ? wholeOrZero(parts.value(0)) : wholeOrZero(parts.value(1));
  return (code >= 1 && code <= 4) ? static_cast<uint8_t>(10 + code) : 0;
}

// Takes only the first part of the list and returns it without the added 10, so "2;1" gives 2 and
// the label "ДЦ 2". Codes outside 0 to 3 become 0. With UseDefCen off, the label and the grid are
// left untouched.
uint8_t TDocStandart::DefCodeCenV(int32_t H) {
  if (!globals().UseDefCen) return 0;
  const QString st = accountPriceCodes(H);
  int code = 0;
  if (!st.isEmpty()) code = wholeOrZero(st.section(QLatin1Char(';'), 0, 0));
  const uint8_t r = (code >= 0 && code <= 3) ? static_cast<uint8_t>(code) : 0;
  baza_->SelRefresh();
  DefCodeCenText = QStringLiteral("ДЦ ") + QString::number(r);
  return r;
}

// Codes 1 to 7, 15 and 101 to 107 go to the item's DopCen, 11 to 14 pick a wholesale price, and
// whatever is left, 0 included, falls back to p_c.
double TDocStandart::PriceByCodeCen(const TBzElem& e) const {
  const int c = CodeCen;
  if ((c >= 1 && c <= 7) || c == 15 || (c >= 101 && c <= 107)) return e.DopCen(c);
  switch (c) {
    case 11: return e.b.opt();
    case 12: return e.b.opt2();
    case 13: return e.b.opt3();
    case 14: return e.b.opt4();
    default: return e.b.p_c();
  }
}

// ---- Filter ----

bool TDocStandart::MenuFilterClick(const std::function<bool()>& Dialog) {
  // The dialog works on the shared record, so cancelling it leaves FRec as it was.
  sharedFilterRec() = FRec;
  if (!Dialog || !Dialog()) return false;
  const bool wasOn = FRec.FUse;
  FRec = sharedFilterRec();
  SaveFilter();
  // The list is rebuilt if the filter was on or is on now; going from off to off cannot change
  // what is listed.
  if (wasOn != FRec.FUse || FRec.FUse) ReloadBaza();
  return true;
}

// ---- Checks ----

bool TDocStandart::TestOperBlock(bool f1, int d, int m, int g, int32_t DocTypeCode, bool DocFlagPrint) const {
  // A chain of checks in which the first failure shows message 201 and ends the test. Their order
  // matters, because the administrator's exemption near the end skips only what comes after it.
  const Globals& gl = globals();
  const bool rights = rightsInForce();
  auto refuse = [] {
    ShowMessCode(201);
    return false;
  };
  if (rights && f1 && !dopRight(28)) return refuse();
  if (gl.BlockOldDate && IsDateBeforeToday(d, m, g)) {
    // With no password hook installed, an old date is refused outright.
    const auto& pw = docsHooks().servicePassword;
    if (!pw || !pw()) return refuse();
  }
  // More than 100 days ahead is refused for everyone, whatever the rights or settings.
  if (IsDateAfterDays(d, m, g, 100)) return refuse();
  if (rights) {
    if (IsDateBeforeToday(d, m, g) && !dopRight(73)) return refuse();
    if (IsDateBeforeOpenPeriod(d, m, g) && !dopRight(71)) return refuse();
  }
  if (gl.FutDayBlock && gl.BlockFutDay > 0 && IsDateAfterDays(d, m, g, gl.BlockFutDay)) return refuse();
  if (rights && f1 && DocTypeCode == 2 && DocFlagPrint && !dopRight(117)) return refuse();
  // The exemption needs both the BlockAdmin setting and the operator's bit, and it lifts only the
  // closed-period and day-limit checks below.
  if (gl.BlockAdmin && (operList().OperRight() & 0x20000u)) return true;
  if (gl.FullBlock && IsDateBeforeOpenPeriod(d, m, g)) return refuse();
  if (gl.DayBlock && gl.BlockDay >= 1 && IsDateBeforeDays(d, m, g, gl.BlockDay)) return refuse();
  return true;
}

void TDocStandart::FixDate(int d, int m, int g) const { docStandartStorage().FixDate(d, m, g); }

// Claims a document for editing under a name such as edit_x_15 for kind x and number 15. A number
// of 0 or less needs no lock, and a name this editor already holds is not requested again; both
// count as taken.
TDocStandart::EditStart::EditStart(TDocStandart& d, const char* kind, int32_t number) : d_(d) {
  if (number <= 0) {
    taken_ = true;
    return;
  }
  const QString name = QStringLiteral("edit_%1_%2").arg(QLatin1String(kind)).arg(number);
  if (d_.editLock_ == name) {
    taken_ = true;
    return;
  }
  // An editor holds one lock at a time. The old one goes before the new request, so after a
  // refusal it holds none.
  d_.DropEditLock();
  taken_ = docStandartStorage().BeginEdit(name);
  if (taken_) d_.editLock_ = name;
}

TDocStandart::EditStart::~EditStart() {
  // Editing must have begun, with FEdit set, before this object goes out of scope; otherwise the
  // lock just taken is given back.
  if (!d_.FEdit) d_.DropEditLock();
}

void TDocStandart::DropEditLock() {
  if (editLock_.isEmpty()) return;
  // The name is cleared before the call, so if EndEdit throws, the editor no longer counts the
  // lock as held and does not try again.
  const QString name = std::exchange(editLock_, QString());
  docStandartStorage().EndEdit(name);
}

// An unposted document passes without a question. For a posted one StopEdit refuses with message
// 202, and otherwise only an explicit Yes lets the editing go on.
bool TDocStandart::MayEditPosted(bool posted) const {
  if (!posted) return true;
  if (globals().StopEdit) {
    ShowMessCode(202);
    return false;
  }
  return ShowMessage({QStringLiteral("Вопрос"),
                      QStringLiteral("По данной накладной сделана операция по складу. Вы не сможете сохранить новую "
                                     "накладную под тем же номером.\rПродолжить ?"),
                      MsgIcon::Question, MsgButtons::YesNo, MsgResult::No}) == MsgResult::Yes;
}

bool TDocStandart::MayEditPosted(bool posted, const QString& question) const {
  if (!posted) return true;
  if (globals().StopEdit) {
    ShowMessCode(202);
    return false;
  }
  return ShowMessage({QStringLiteral("Вопрос"), question, MsgIcon::Question, MsgButtons::YesNo, MsgResult::No}) ==
         MsgResult::Yes;
}

// Rows count from 0 but are shown from 1, right-aligned to three places: row 0 gives "  1".
QString TDocStandart::RowNoCell(int row) { return QStringLiteral("%1").arg(row + 1, 3); }
QString TDocStandart::PriceCell(double v) { return FmtNumN(12, globals().DigCen, v); }
QString TDocStandart::BoxCell(int32_t v) { return QStringLiteral("%1").arg(v, 4); }

QString TDocStandart::BoxAllCell(const TBzElem& e, int which) {
  return BoxCell(which == 1 ? e.Box1All : which == 2 ? e.Box2All : e.Box3All);
}

QString TDocStandart::BoxSelCell(const TBzElem& e, int which) {
  // A zero choice gives an empty cell, while BoxAllCell prints the 0.
  const int32_t v = which == 1 ? e.Box1Sel : which == 2 ? e.Box2Sel : e.Box3Sel;
  return v ? BoxCell(v) : QString();
}

void TDocStandart::SetGridColumns(int bazaCols, int bodyCols) {
  StGBaza().SetColCount(bazaCols);
  StGBaza().SetFixedRows(2);
  StGBody().SetColCount(bodyCols);
  StGBody().SetFixedRows(1);
}

void TDocStandart::ClearLineCounters() {
  NoteLineMarksGo();
  for (int i = 0; i < StGBody().Count(); ++i) {
    TNkElem& l = *BodyItem(i);
    l.c1 = l.c2 = l.c3 = l.c4 = l.c5 = 0;
  }
}

// The price chosen is the line's czg, so SummaB_sel over the ticked goods multiplies the same
// values as Summa_czg does over the lines.
void TDocStandart::TakeLineChoice(TBzElem& e, const Prihod_2& t) {
  e.KeySel = true;
  e.KolSel = t.kol();
  e.CenSel = t.czg();
  e.Box1Sel = t.box1();
  e.Box2Sel = t.box2();
  e.Box3Sel = t.box3();
}

void TDocStandart::ClearItemChoice(TBzElem& e) {
  e.KeySel = false;
  e.KolSel = e.CenSel = 0;
  e.Box1Sel = e.Box2Sel = e.Box3Sel = 0;
}

// Clears every tick, then marks the goods that the body's lines name. An item met by two lines is
// passed to mark twice, so mark decides whether the second adds to the first or replaces it.
void TDocStandart::ChoiceFromLines(const std::function<void(TBzElem&, const TNkElem&)>& mark) {
  for (int n = 0; n < StGBaza().Count(); ++n) ClearItemChoice(*BazaItem(n));
  MatchLines([](const TBzElem& e, const TNkElem&, const GoodsIdentity& li) { return SameBzTl(e.Identity(), li); },
             mark);
}

void TDocStandart::MatchLines(const std::function<bool(const TBzElem&, const TNkElem&, const GoodsIdentity&)>& same,
                              const std::function<void(TBzElem&, const TNkElem&)>& mark, bool firstOnly) {
  // The index narrows each line to goods with its code before the costlier test runs. It holds
  // plain pointers, so neither callback may remove goods from the list. With firstOnly, the search
  // stops at the first match of a line and goes on with the next line.
  const ItemsByCode items(*this);
  for (int i = 0; i < StGBody().Count(); ++i) {
    const TNkElem& l = *BodyItem(i);
    const GoodsIdentity li = l.Identity();
    for (TBzElem* e : items.Of(li.nn))
      if (same(*e, l, li)) {
        mark(*e, l);
        if (firstOnly) break;
      }
  }
}

// Groups the goods by code without owning them. The index is valid only while the listed goods
// stay in place, and one inserted later is found only after Add.
TDocStandart::ItemsByCode::ItemsByCode(TDocStandart& d) : d_(d) {
  TStGCollect& baza = d.StGBaza();
  at_.reserve(size_t(baza.Count()));
  for (int n = 0; n < baza.Count(); ++n) Add(d.BazaItem(n));
}

const std::vector<TBzElem*>& TDocStandart::ItemsByCode::Of(double nn) const {
  static const std::vector<TBzElem*> none;
  const auto f = at_.find(nn);
  if (f == at_.end()) return none;
  d_.itemsLookedAt_ += int64_t(f->second.size());
  return f->second;
}

void TDocStandart::ItemsByCode::Add(TBzElem* e) {
  const double nn = e->b.model();
  // A number equal to none (NaN) is never a line's: left out.
  if (nn == nn) at_[nn].push_back(e);
}

bool TDocStandart::LineHasItem(const ItemsByCode& items, const TNkElem& l) const {
  const GoodsIdentity li = l.Identity();
  for (const TBzElem* e : items.Of(li.nn))
    if (SameBzTl(e->Identity(), li)) return true;
  return false;
}

void TDocStandart::AddMissingLineGoods(const std::function<bool(const TNkElem&)>& which) {
  // The index is kept up to date inside the loop, so two lines naming the same absent goods give
  // one new item: the second line finds what the first added.
  ItemsByCode items(*this);
  for (int i = 0; i < StGBody().Count(); ++i) {
    const TNkElem& l = *BodyItem(i);
    if (!which(l) || LineHasItem(items, l)) continue;
    // The plain pointer is taken before ownership moves into the list, because e is empty
    // afterwards.
    auto e = std::make_unique<TBzElem>(TBzElem::Create03(l.tl));
    TBzElem* made = e.get();
    // An item equal to one listed is refused (and dropped with e).
    if (StGBaza().Insert(std::move(e))) items.Add(made);
  }
}

// Takes the item's full kl at z_c with all its boxes, so for such picks SummaB_sel and SummaB_z_c
// multiply the same values.
void TDocStandart::PickWholeItem(TBzElem& e) {
  e.KeySel = true;
  e.KolSel = e.b.kl();
  e.CenSel = e.b.z_c();
  e.Box1Sel = e.Box1All;
  e.Box2Sel = e.Box2All;
  e.Box3Sel = e.Box3All;
}

void TDocStandart::PacksInBoxes(TBzElem& e, double packs, int32_t n) {
  // The first box kind with enough packs receives n. With Box1All 2, Box2All 5 and packs 3,
  // Box2Sel is set; if no kind has enough, nothing changes. Choices already in the other kinds are
  // not cleared.
  if (e.Box1All >= packs)
    e.Box1Sel = n;
  else if (e.Box2All >= packs)
    e.Box2Sel = n;
  else if (e.Box3All >= packs)
    e.Box3Sel = n;
}

QString TDocStandart::LineBoxCell(const Prihod_2& t, int which) {
  return BoxCell(which == 1 ? t.box1() : which == 2 ? t.box2() : t.box3());
}

// Gives the year within its century: 1999 becomes 99 and 2024 becomes 24.
uint8_t TDocStandart::ShortYear(int y) { return static_cast<uint8_t>(y >= 2000 ? y - 2000 : y - 1900); }

QDate TDocStandart::WorkingDate() {
  const Globals& g = globals();
  const QDate d(g.WorkYear, g.WorkMonth, g.WorkDay);
  // An unset or impossible working date, such as 31 February, falls back to the clock's today.
  return g.WorkYear > 0 && d.isValid() ? d : sys::clock().today();
}

bool TDocStandart::DopRight(int r) { return !globals().FlagVideoS || operList().IsDopRight(r, false); }

// Calls set only when the text parsed, so a false result leaves the caller's value untouched. With
// commaAsPoint, "12,5" is read as 12.5.
bool TDocStandart::TakeNumber(const QString& text, const std::function<void(double)>& set, bool commaAsPoint) {
  QString t = text.trimmed();
  if (commaAsPoint) t.replace(QLatin1Char(','), QLatin1Char('.'));
  double v = 0;
  int32_t err = 0;
  StrToFloatErr(t, v, err);
  if (err != 0) return false;
  set(v);
  return true;
}

// Brings every unusable answer, including a missing chooser, to -1; 0 and KSMax are both valid.
int32_t TDocStandart::ChosenAccount(const std::function<int32_t()>& choose) {
  const int32_t code = choose ? choose() : -1;
  return code < 0 || code > globals().KSMax ? -1 : code;
}

std::vector<Prihod_2> TDocStandart::BodyRows() const {
  std::vector<Prihod_2> rows;
  rows.reserve(static_cast<size_t>(StGBody().Count()));
  for (int i = 0; i < StGBody().Count(); ++i) rows.push_back(BodyItem(i)->tl);
  return rows;
}

void TDocStandart::BodyFromChoice(const std::function<TNkElem(const TBzElem&)>& line) {
  // The body is emptied first, so line must build from the item alone. The new lines follow the
  // order of the goods list.
  StGBody().FreeAll();
  for (int n = 0; n < StGBaza().Count(); ++n) {
    const TBzElem& e = *BazaItem(n);
    if (e.KeySel) StGBody().Insert(std::make_unique<TNkElem>(line(e)));
  }
  StGBody().GridRefresh();
}

bool TDocStandart::DropBaza() {
  if (StGBaza().Count() == 0) return false;
  // Forgetting the account lets the next ReloadBazaFor with the same one load again instead of
  // skipping it as unchanged.
  h = -1;
  StGBaza().FreeAll();
  StGBaza().GridRefresh();
  return true;
}

bool TDocStandart::PickAllGoods(const std::function<void(TBzElem&)>& pick) {
  if (ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Выбрать все товары ?"), MsgIcon::Question,
                   MsgButtons::YesNo, MsgResult::No}) != MsgResult::Yes)
    return false;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    // Items with a code of 1000 or less, or with kl 0, are passed over; a negative kl still
    // qualifies. The method returns true once the operator agrees, even if nothing was picked.
    if (e.b.model() > 1000 && e.b.kl() != 0) pick(e);
  }
  return true;
}

void TDocStandart::PickRowGoods(int row, const std::function<void(TBzElem&)>& pick) {
  if (row < 0 || row >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(row);
  // An item already ticked keeps its quantity, price and boxes instead of being picked afresh.
  if (e.KeySel) return;
  pick(e);
  StGBaza().SelRowRefresh();
}

QString TDocStandart::BazaMarkCell(int row) const {
  return (BazaItem(row)->KeySel ? QStringLiteral(" >") : QStringLiteral("  ")) + QString::number(row + 1);
}

QString TDocStandart::BazaNameCell(const Baz& b) {
  if (!globals().UseCode) return TovNameOfBaz(b);
  // The code loses its fraction and is padded to five digits: 42 shows as 00042 before the name.
  return QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(b.model())), 5, 10, QLatin1Char('0')) +
         TovNameOfBaz(b);
}

namespace {
std::vector<print::TBlankRec> blankForms(uint8_t kind) {
  try {
    return print::LoadBlankEntries(kind);
  } catch (const std::exception&) {
    return {};  // an unreadable register lists no forms
  }
}
}  // namespace

// Lists the names in the order blankForms returns them, the same order in which RunPrintBlank
// counts its index.
QStringList TDocStandart::BlankNamesOf(uint8_t kind) {
  QStringList out;
  for (const print::TBlankRec& e : blankForms(kind)) out << e.BRec.BName.trimmed();
  return out;
}

void TDocStandart::RunPrintBlank(uint8_t kind, int index, const std::function<void()>& begin,
                                 const std::function<std::vector<Prihod_2>()>& lines, qint64 limit, int32_t& docType,
                                 QStringList& text) const {
  text.clear();
  // An index outside the list, as when the register cannot be read, ends with docType 0 and an
  // empty text.
  const std::vector<print::TBlankRec> forms = blankForms(kind);
  if (index < 0 || index >= static_cast<int>(forms.size())) {
    docType = 0;
    return;
  }
  const QString out =
      globals().DirTemp + QStringLiteral("/") + QFileInfo(PrintFN).completeBaseName() + QStringLiteral(".bln");
  {
    // The scope has to be open before begin and the lines fill it, and it closes before the output
    // is measured and read.
    BlankScope scope;
    begin();
    for (const Prihod_2& t : lines()) BlankAddTl(t);
    RunBlank(forms[static_cast<size_t>(index)].BRec.FName, out, docType);
  }
  // The limit is in bytes. Above it message 236 is shown and text stays empty, though docType
  // keeps what RunBlank set.
  if (QFileInfo(out).size() > limit) {
    ShowMessCode(236);
    return;
  }
  QFile f(out);
  if (f.open(QIODevice::ReadOnly)) text = cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
}

int32_t TDocStandart::NumberToFind(uint8_t FindKod, int32_t FNum, int32_t shown, bool written,
                                   const std::function<int32_t()>& choose) const {
  // Code 0 asks the chooser, 1 steps forward and 2 back, so from 10 they lead to 11 and 9; any
  // other code uses FNum as given.
  switch (FindKod) {
    case 0: return choose ? choose() : 0;
    case 1:
    case 2:
      // An unsaved document with lines is never browsed away from.
      if (!written && body_->Count() > 0) return 0;
      return FindKod == 1 ? shown + 1 : shown - 1;
    default: return FNum;
  }
}

void TDocStandart::SetBodyLines(const std::vector<Prihod_2>& lines) {
  // The grid is not redrawn here, so a caller that shows the body refreshes it, as TestAutoSave
  // does.
  body_->FreeAll();
  for (const Prihod_2& t : lines) body_->Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
}

bool TDocStandart::TestReturn() const {
  for (int i = 0; i < body_->Count(); ++i)
    if (BodyItem(i)->tl.kol() > 0) return true;
  return false;
}

// The operator's own right replaces the general setting when rights are in force and
// ControlKolUser is on; the two are never combined.
bool TDocStandart::GetKolControl() const {
  if (rightsInForce() && globals().ControlKolUser) return dopRight(122);
  return globals().ControlKol;
}

bool TDocStandart::GetNotKolControl() const {
  if (rightsInForce() && globals().ControlKolUser) return dopRight(123);
  return globals().NotControlKol;
}

void TDocStandart::SetCountRealSort() {
  if (!globals().UseSortReal) return;
  // The result is one above the largest sn, so 1, 4 and 2 give 5. Because the search starts at 1,
  // it is at least 2.
  int32_t mx = 1;
  for (int i = 0; i < body_->Count(); ++i) mx = std::max(mx, BodyItem(i)->tl.sn());
  CountRealSort = 1 + mx;
}

QStringList TDocStandart::InfoBoxLines() const {
  // While editing on the goods page the figures come from ticked goods, otherwise from the
  // document's lines.
  const bool sel = FEdit && OnBazaPage;
  const double S = StoreReal48(sel ? SummaB_sel() : Summa_czg());
  const double A = StoreReal48(sel ? SummaB_opt2() : Summa_opt2());
  const double P = StoreReal48(sel ? SummaB_z_c() : Summa_cz());
  // The discount is measured against A and the markup against P, and a zero base gives 0 instead
  // of a division. With S 120, A 150 and P 80 the discount is 20 percent, the markup 40 and its
  // percentage 50.
  const double disc = StoreReal48(A == 0 ? 0 : -((S - A) * 100 / A));
  const double nac = StoreReal48(S - P);
  const double nacP = StoreReal48(P == 0 ? 0 : (S - P) * 100 / P);
  auto line = [](const char* label, double v) { return QString::fromUtf8(label) + FmtNumN(9, 2, v); };
  return {line("Розничная сумма  ", S), line("Учет.2 сумма     ", A),   line("Процент скидки   ", disc), QString(),
          line("Закупочная сумма ", P), line("Наценка          ", nac), line("Процент наценки  ", nacP)};
}

// ---- Shortage protocol ----

namespace {
// The common head of the four record kinds.
void fillProtHead(unsigned char* b, TDateTime d, double nn, const QString& name, double kol) {
  // Lays out 177 bytes: the date at 0, the code as a 6-byte real at 8, the name's length at 14,
  // its text from 15 and the quantity at 171. The code page uses one byte per character, so 156
  // characters end just before 171. The buffer must arrive zeroed, since the rest of a short name
  // is not filled.
  std::memcpy(b, &d, 8);
  doubleToReal48(nn, b + 8);
  const QByteArray n = cp::toCp1251(name.left(156));
  b[14] = static_cast<unsigned char>(n.size());
  std::memcpy(b + 15, n.constData(), static_cast<size_t>(n.size()));
  doubleToReal48(kol, b + 171);
}
void putI32(unsigned char* b, int off, int32_t v) { std::memcpy(b + off, &v, 4); }
void appendRecords(const StoreFile& f, int size, const void* bytes, qint64 count) {
  fs::RecordFile file(f.path, size);
  if (!file.tryOpen(fs::RecordFile::ReadWrite)) file.rewrite();
  file.appendMany(bytes, count);
  file.close();
}
void appendRecord(const StoreFile& f, int size, const unsigned char* bytes) { appendRecords(f, size, bytes, 1); }
}  // namespace

void TDocStandart::AddProt(const QString& Name, int32_t CodePst, double NN, double Kol) const {
  const TDateTime today = datePart(fromQDateTime(sys::clock().now()));
  unsigned char a[177] = {}, b[181] = {};
  fillProtHead(a, today, NN, Name, Kol);
  fillProtHead(b, today, NN, Name, Kol);
  putI32(b, 177, CodePst);
  FlatStoreLocker lock(FlatLockWrite);  // released on every way out
  appendRecord(fileTable().fprotdif, 177, a);
  appendRecord(fileTable().fprdifps, 181, b);
}

void TDocStandart::AddProt(int32_t Gr, const QString& Name, double NN, double Kol, double ZCen, double RCen,
                           int32_t CodeKl, int32_t CodeSh) const {
  docStandartStorage().AddProt(*this, Gr, Name, NN, Kol, ZCen, RCen, CodeKl, CodeSh);
}

void TDocStandart::AddProtFile(int32_t Gr, const QString& Name, double NN, double Kol, double ZCen, double RCen,
                               int32_t CodeKl, int32_t CodeSh) const {
  Q_UNUSED(Gr);
  const TDateTime today = datePart(fromQDateTime(sys::clock().now()));
  // The 177-byte head plus two 6-byte prices makes 189, and two 4-byte codes bring the second
  // record to 197. These sizes must agree with the offsets below and with the divisors in
  // ProtBatch.
  unsigned char a[189] = {}, b[197] = {};
  for (unsigned char* p : {a, b}) {
    fillProtHead(p, today, NN, Name, Kol);
    doubleToReal48(ZCen, p + 177);
    doubleToReal48(RCen, p + 183);
  }
  putI32(b, 189, CodeKl);
  putI32(b, 193, CodeSh);
  // Inside a batch the records only gather in memory, with no lock and no file access; the
  // outermost batch writes them together.
  if (protBatch_.depth > 0) {
    protBatch_.c.append(reinterpret_cast<const char*>(a), sizeof a);
    protBatch_.cp.append(reinterpret_cast<const char*>(b), sizeof b);
    return;
  }
  FlatStoreLocker lock(FlatLockWrite);
  appendRecord(fileTable().fprdifc, 189, a);
  appendRecord(fileTable().fprdifcp, 197, b);
}

TDocStandart::ProtBatch::~ProtBatch() {
  PendingProt& p = d_.protBatch_;
  // Nested batches just lower the depth, and only the last to end writes, provided something was
  // gathered.
  if (--p.depth > 0 || p.c.isEmpty()) return;
  // The buffers are emptied before writing, so a failed write does not leave its records to be
  // written again by the next batch.
  const QByteArray c = std::exchange(p.c, {}), cp = std::exchange(p.cp, {});
  try {
    FlatStoreLocker lock(FlatLockWrite);
    appendRecords(fileTable().fprdifc, 189, c.constData(), c.size() / 189);
    appendRecords(fileTable().fprdifcp, 197, cp.constData(), cp.size() / 197);
  } catch (...) {
    // The difference log never stops the work that made it.
  }
}

// ---- Layout store ----

QString TDocStandart::LayoutSection(TWinState state) const {
  // Only the part of the name before the first underscore counts, so Doc_1 and Doc_2 share one
  // section per operator: Doc_7 for operator 7, and max_Doc_7 when maximized.
  const qsizetype us = name_.indexOf(QLatin1Char('_'));
  QString s = (us < 0 ? name_ : name_.left(us)) + QLatin1Char('_') + QString::number(globals().CurOperCode);
  if (state == TWinState::Maximized) s = QStringLiteral("max_") + s;
  return s;
}

void TDocStandart::SaveWinParam(TWinState state, const TLayout& l) const {
  // A minimized window has no layout worth keeping, so the last stored one stands.
  if (state == TWinState::Minimized || globals().FlagCD) return;
  DocStandartStorage::IntOptions entries;
  entries.emplace_back(QStringLiteral("W"), l.W);
  entries.emplace_back(QStringLiteral("H"), l.H);
  for (size_t i = 0; i < l.BazaCols.size(); ++i)
    entries.emplace_back(QStringLiteral("StGBazaCol") + QString::number(i), l.BazaCols[i]);
  for (size_t i = 0; i < l.BodyCols.size(); ++i)
    entries.emplace_back(QStringLiteral("StGBodyCol") + QString::number(i), l.BodyCols[i]);
  try {
    docStandartStorage().WriteIntOptions(LayoutSection(state), entries);
  } catch (...) {
    // the window keeps its size
  }
}

TDocStandart::TLayout TDocStandart::LoadWinParam(TWinState state, const TLayout& cur) const {
  TLayout l = cur;
  const QString sec = LayoutSection(state);
  try {
    // Each entry starts with the current size as its value. The keys must match those SaveWinParam
    // writes, and only as many columns are requested as the window has now.
    DocStandartStorage::IntOptions values;
    values.emplace_back(QStringLiteral("W"), cur.W);
    values.emplace_back(QStringLiteral("H"), cur.H);
    for (size_t i = 0; i < l.BazaCols.size(); ++i)
      values.emplace_back(QStringLiteral("StGBazaCol") + QString::number(i), cur.BazaCols[i]);
    for (size_t i = 0; i < l.BodyCols.size(); ++i)
      values.emplace_back(QStringLiteral("StGBodyCol") + QString::number(i), cur.BodyCols[i]);
    if (docStandartStorage().ReadIntOptions(sec, values)) {
      // Values are taken back by position, so this order must repeat the one above: W, H, goods
      // columns, body columns.
      size_t k = 0;
      l.W = values[k++].second;
      l.H = values[k++].second;
      for (size_t i = 0; i < l.BazaCols.size(); ++i) l.BazaCols[i] = values[k++].second;
      for (size_t i = 0; i < l.BodyCols.size(); ++i) l.BodyCols[i] = values[k++].second;
    }
  } catch (...) {
    return cur;
  }
  return l;
}

}  // namespace lmw
