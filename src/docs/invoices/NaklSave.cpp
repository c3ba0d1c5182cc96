// Saving a sales invoice and posting it into stock in both storage modes:
// the button handlers, the number conflict, the write of header and lines,
// the posting with its guards, the stock moves, reserve, order and payment.
#include <QRandomGenerator>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "db/docs/DocPost.h"
#include "docs/DocCardWalk.h"
#include "docs/DocHeaderFile.h"
#include "docs/DocSaveReport.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/InvoiceStorage.h"
#include "docs/invoices/NaklPrint.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/MoneyRecords.h"
#include "common/logs/EventLog.h"
#include "store/lock/PostingGuard.h"
#include "store/records/RecordsMoney.h"
#include "store/StockMover.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

TDateTime naklSaveNowDT() { return fromQDateTime(sys::clock().now()); }
// SetSekNCK is a bit set with eight sections to a byte: sek 19 is read from byte 2 (19 / 8), bit 3
// (19 % 8). BzAcceptSQL lets a line of a section whose bit is set go below zero.
bool naklSaveSekFree(int sek) { return (globals().SetSekNCK[static_cast<size_t>(sek / 8)] >> (sek % 8)) & 1; }

void naklSaveWarn(const QString& text) { ShowMessage({QStringLiteral("Внимание !"), text, MsgIcon::Warning}); }

// Copies the line records out by value in document order, so what is handed to the storage is
// separate from the body shown in the grid.
std::vector<Prihod_2> naklSaveLinesOf(const TStGCollect& body) {
  std::vector<Prihod_2> v;
  v.reserve(static_cast<size_t>(body.Count()));
  for (int i = 0; i < body.Count(); ++i) v.push_back(static_cast<const TNkElem*>(body.At(i))->tl);
  return v;
}

}  // namespace

namespace {
// Called while another failure is being handled, so an error of the rollback itself is swallowed
// and the first failure stays the one that is reported. Without an active document-save
// transaction nothing is done.
void rollBack(TDataMod& dm) {
  try {
    if (dm.TransDocSave.active()) dm.RollBackTDocSave();
  } catch (const std::exception&) {
  }
}
// Waits 1000 to 2999 ms. The random part keeps two workstations that collided from retrying in
// step.
void retryPause() { sys::sleeper().sleepMs(1000 + QRandomGenerator::global()->bounded(2000)); }
}  // namespace

// ---- Button handlers ----

bool TNakl::changeAllowed() {
  // In return-only mode an invoice that is not a return stops here with its own message; the block
  // test on the date and the present posted mark comes after it.
  if (FlagReturnOnly && TestReturn()) {
    ShowMessage({QStringLiteral("Ошибка !"), QStringLiteral("Можно сохранить только накладную на возврат товаров."),
                 MsgIcon::Error});
    return false;
  }
  return TestOperBlock(zn.f1(), zn.d(), zn.m(), zn.g(), 2, NaklPrint(*this).GetFPrint());
}

void TNakl::ReasonWindows() {
  const Globals& g = globals();
  if (!askReason) return;
  const TDateTime date = EncodeDateSafe(zn.d(), zn.m(), zn.g());
  // The time of day is cut off, because the comparisons below are between whole days.
  const TDateTime today = datePart(naklSaveNowDT());
  auto ask = [&](int work) { askReason(2, work, zn.n(), zn.h(), zn.kod(), Summa_czg(), date); };
  // A past date asks reason 2 for cancelling and 1 for posting. The questions are independent: a
  // past-dated invoice that is not posted and has a negative sum asks 1 here and then 7 below.
  if (g.UseInsp && date < today) ask(zn.f1() ? 2 : 1);
  if (g.UseInspHard && zn.f1() && date == today) ask(2);
  if (g.UseInsp && !zn.f1() && Summa_czg() < 0) ask(7);
}

bool TNakl::oldDebtAllowed() {
  // The white list is an optional hook; when it is not set, no client counts as listed.
  const bool white = saleLookups().IsKlInWhiteList && saleLookups().IsKlInWhiteList(zn.kod());
  // The conditions run from left to right, so the debt is looked up only for an invoice that is
  // not yet posted and whose client is not listed, and the operator's right 110 only when a debt
  // was found. Cancelling a posted invoice is not held up by debt.
  if (zn.f1() || white || !OldDebtUnpaid(zn.kod()) || operList().IsDopRight(110, false))
    return true;
  ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Старый долг клиента не оплачен. Операция ЗАПРЕЩЕНА !"),
               MsgIcon::Error});
  return false;
}

void TNakl::SaveClick() {
  const Globals& g = globals();
  if (zn.f2()) return;
  if (!changeAllowed()) return;
  if (!oldDebtAllowed()) return;
  if (g.FlagAuto) ReasonWindows();
  {
    // The questions above are answered before the lock is taken. One lock spans both the save and
    // the posting, so they run as one piece, and it is released before the header is redrawn and
    // RList is tested.
    const std::unique_ptr<FlatStoreLocker> lock = invoiceStorage().SaveLock();
    Save();
    if (g.FlagAuto && StGBody().Count() > 0) Accept();
  }
  ZagRefresh();
  if (g.FlagAuto && StGBody().Count() > 0) TestRList();
}

void TNakl::WorkClick() {
  const Globals& g = globals();
  if (!changeAllowed()) return;
  // The block is looked up only for a posted invoice. Right 0x20000 turns the refusal into a
  // warning, after which the work goes on.
  if (zn.f1() && invoiceStorage().TestBlockDoc(zn.n())) {
    if (!operList().IsRight(0x20000, false)) {
      ShowMessage({QStringLiteral("Сообщение !"),
                   QStringLiteral("Документ блокирован системой \"MORVA\". Операция ЗАПРЕЩЕНА !"), MsgIcon::Error});
      return;
    }
    ShowMessage({QStringLiteral("Сообщение !"),
                 QStringLiteral("Документ блокирован системой \"MORVA\". Его можно редактировать, но Вы должны "
                                "понимать последствия своих действий !"),
                 MsgIcon::Error});
  }
  if (!oldDebtAllowed()) return;
  ReasonWindows();
  {
    const std::unique_ptr<FlatStoreLocker> lock = invoiceStorage().SaveLock();
    // Saving on the way to posting happens only with FlagAuto. Otherwise an invoice without the f2
    // mark reaches the posting unsaved, where postingAllowed refuses it.
    if (g.FlagAuto && !zn.f2()) Save();
    if (StGBody().Count() > 0) Accept();
  }
  ZagRefresh();
  if (StGBody().Count() > 0) TestRList();
}

// ---- Saving ----

void TNakl::Save() {
  const Globals& g = globals();
  // The local group filters belong to one editing session, so each return path below drops them.
  auto endFilters = [this] {
    LocalGrupOnly.clear();
    LocalGrupNot.clear();
  };
  if (zn.f1() || zn.f2()) {
    naklSaveWarn(QStringLiteral("Документ не требует сохранения."));
    ButtonStatus(0);
    endFilters();
    return;
  }
  if (StGBody().Count() == 0) {
    naklSaveWarn(QStringLiteral("Пустой документ не может быть сохранен."));
    ButtonStatus(0);
    endFilters();
    return;
  }
  // Runs before the lookup and the write, so whatever it changes in the lines is already there
  // when WriteFile copies them.
  RunPriceChain();
  const int32_t oldN = zn.n();
  Naklad_1 stored;
  int32_t ns = -1;
  const bool taken = invoiceStorage().FindStored(*this, stored, ns);
  // The f2 mark is set before the write so that the header is stored with it. The code after the
  // write tests f2 again instead of assuming success, and only then reports the number and leaves
  // editing.
  auto writeNew = [this] {
    zn.setF2(true);
    SetLastDopN();
    WriteFile();
  };
  if (!taken) {
    writeNew();
    // A number another workstation stored meanwhile gave way to the next
    // free one: said.
    if (zn.f2() && zn.n() != oldN) naklSaveWarn(QStringLiteral("Документ записан под номером ") + QString::number(zn.n()));
  }
  if (taken) {
    // A stored invoice that is posted (f1), reserved (f3) or ordered (f4) may not be replaced, nor
    // may one when FRedNew meets StopEdit, or when FlagVideoS is on and the operator lacks right
    // 62.
    const bool rewriteAllowed = !(stored.f1() || stored.f3() || stored.f4()) && !(FRedNew && g.StopEdit) &&
                                !(g.FlagVideoS && !operList().IsDopRight(62, false));
    const int r = chooseSaveMode ? chooseSaveMode(rewriteAllowed) : 2;
    if (r == 1 && rewriteAllowed) {
      // What the release returns is kept in replaceNom_ just for this write, because WriteFile
      // passes the field on to the storage; it goes back to 0 afterwards so that the next save is
      // an ordinary one.
      replaceNom_ = invoiceStorage().ReleaseForRewrite(*this, ns, stored);
      zn.setF2(true);
      WriteFile();
      replaceNom_ = 0;
    } else if (r == 21 || r == 22) {
      // The new number is set before writeNew, so SetLastDopN and the stored header both work with
      // it.
      zn.setN(invoiceStorage().NumberForCopy(*this, r));
      writeNew();
      if (zn.f2())
        naklSaveWarn(QStringLiteral("Документ записан под номером ") + QString::number(zn.n()));
    }
  }
  WritePendingAfterSave();
  if (zn.n() != oldN) {
    StGBody().GridRefresh();
    ZagRefresh();
  }
  // After a declined dialog f2 is still unset, so the buttons keep their editing state and the
  // operator can go on.
  if (zn.f2()) ButtonStatus(0);
  endFilters();
}

// The save without questions: a taken number is not put to the operator, the storage picks one
// instead. Returns the number stored, or -1 when the invoice is empty, already saved or posted, or
// when f2 is no longer set after the write.
int32_t TNakl::SaveNotQ() {
  if (zn.f1() || zn.f2() || StGBody().Count() == 0) {
    ButtonStatus(0);
    LocalGrupOnly.clear();
    LocalGrupNot.clear();
    return -1;
  }
  const int32_t oldN = zn.n();
  zn.setN(invoiceStorage().NumberForUnattended(*this));
  zn.setF2(true);
  SetLastDopN();
  WriteFile();
  if (zn.n() != oldN) ZagRefresh();
  if (zn.f2()) ButtonStatus(0);
  LocalGrupOnly.clear();
  LocalGrupNot.clear();
  return zn.f2() ? zn.n() : -1;
}

void TNakl::WriteFile() {
  const Globals& g = globals();
  zn.setOper(static_cast<uint8_t>(g.CurOperCode));
  // The clock is read once and the value reused for LastTime, so both stamps of one save are
  // equal.
  zn.setS_time(naklSaveNowDT());
  zn.setLastOper(g.CurOperCode);
  zn.setLastTime(zn.s_time());
  std::vector<Prihod_2> rows = naklSaveLinesOf(StGBody());
  invoiceStorage().WriteNkl(*this, rows, replaceNom_);
}

// ---- Posting ----

void TNakl::Accept() {
  const Globals& g = globals();
  try {
    FixDate(zn.d(), zn.m(), zn.g());
    // Sklad returns nothing, so the old mark is kept and a posting that went through is recognised
    // by f1 having turned. Payment and discount below depend on that: a refused posting must not
    // touch the cash.
    const bool was = zn.f1();
    Sklad(zn.f1() ? 0 : 1);
    if (g.ConfigCode == QStringLiteral("Varnet") && zn.f1() && zn.f2()) SetDocCarID();
    if (zn.f1() != was && zn.f2()) {
      if (g.AutoBl) {
        // Cancelling takes the payment back without a question. Posting pays at once, or after a
        // Yes when AutoBQ is set.
        if (!zn.f1())
          UnAcceptBalans();
        else if (!g.AutoBQ || ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Провести оплату накладной по кассе ?"),
                                           MsgIcon::Question, MsgButtons::YesNo, MsgResult::Yes}) == MsgResult::Yes)
          AcceptBalans();
      }
      if (g.AutoBlAsFlag && zn.fnal()) {
        if (zn.f1())
          AcceptBalans();
        else
          UnAcceptBalans();
      }
      const bool cardServer = !g.DiscountServer.isEmpty() && !g.DiscountShopCode.isEmpty();
      if (cardServer && zn.dop_day_n() >= 0 && zn.dop_sf_n() > 0) SaveDiscount(zn.f1());
      if (cardServer && !g.DiscountRoot) invoiceStorage().LogDiscountSale(*this, zn.f1());
    }
    if (g.FlagUseBonusTarin && g.VitrSQLMode && !g.FlagCloud) RunBonus(zn.f1());
    if (g.UseBonus) RunBonusSQL(zn.f1());
  } catch (const std::exception& e) {
    // The failure ends here, shown and logged under the invoice number, so the button handlers
    // still get to redraw the header.
    ShowPostFailure(e);
    LogFEvent(117, zn.n());
  }
}

// The posting without questions turns the present mark round and reports nothing; whether it went
// through is read from zn.f1().
void TNakl::AcceptNotQ() {
  try {
    FixDate(zn.d(), zn.m(), zn.g());
    invoiceStorage().PostNotQ(*this, zn.f1() ? 0 : 1);
  } catch (const std::exception&) {
  }
}

namespace {
// The invoice's lines moved on its account: written off (kod 1) or put
// back; with fast wholesale the lines that take the free stock below zero
// are noted in RList.
void moveInvoiceStock(TNakl& nk, StockMover& m, uint8_t kod) {
  const bool fast = globals().FlagUseFastOpt;
  const int32_t h = nk.zn.h();
  const DocLines lines(nk.StGBody());
  // The walk goes over the goods cards and calls back for each match with a document line, i being
  // the index of that line.
  lines.forEachMatch(m.cards(), SameBzTl, [&](qint64, const Baz& b, int i) {
    const Prihod_2& t = lines.line(i).tl;
    if (kod == 1) {
      const Kcc& k = m.stock(h, b.uk());
      // Free stock is the quantity less the reserve. With 10 in stock, 3 reserved and a line of 9,
      // 10 - 3 - 9 = -2, and a copy of the line with quantity -2 goes to RList. The move below is
      // made all the same.
      if (fast && k.kol() - k.r_kol() - t.kol() < 0) {
        Prihod_2 s = t;
        s.setKol(k.kol() - k.r_kol() - t.kol());
        nk.RList.push_back(s);
      }
      m.applyLine(h, b, t, -1);
    } else {
      m.applyLine(h, b, t, 1);
    }
  });
}

// The reserve of the invoice's lines on its account: taken (kod 1) or let go.
void reserveInvoiceStock(TNakl& nk, StockMover& m, uint8_t kod) {
  const int32_t h = nk.zn.h();
  const DocLines lines(nk.StGBody());
  lines.forEachMatch(m.cards(), SameBzTl,
                     [&](qint64, const Baz& b, int i) { m.applyReserve(h, b, lines.line(i).tl, kod == 1 ? 1 : -1); });
}

// Stamps the header as posted (kod 1) or cancelled, moves the stock and
// writes both; a refusal or an error leaves the header as it was.
void postInvoice(TNakl& nk, uint8_t kod, int32_t ns) {
  // Kept because the header is stamped before commit, which writes it from nk.zn. If anything
  // throws, the copy puts the header in memory back in line with the stored one.
  const Naklad_1 before = nk.zn;
  // Taken out of the invoice so that a checked stock serves one posting only. The local pointer is
  // declared before the mover, which holds just the raw pointer, and so outlives it.
  const std::shared_ptr<CheckedStock> checked = std::exchange(nk.CheckedStore, {});
  try {
    StockMover m(checked.get());
    nk.RList.clear();
    moveInvoiceStock(nk, m, kod);
    nk.zn.setF1(kod == 1);
    nk.zn.setLastOper(globals().CurOperCode);
    nk.zn.setLastWork(nk.zn.LastWork() + 1);
    nk.zn.setLastTime(naklSaveNowDT());
    m.restsOn(fileTable().nt_a);
    // With a negative ns there is no header position to write to, and the stock moves are
    // committed alone.
    if (ns >= 0)
      m.commit(TrigerSale, nk.zn.n(), fileTable().nz_a, ns, nk.zn);
    else
      m.commit(TrigerSale, nk.zn.n());
  } catch (...) {
    nk.zn = before;
    throw;
  }
}

// Whether kod fits the invoice's state; the reasons are shown when asked.
bool postingAllowed(const Naklad_1& z, uint8_t kod, bool messages) {
  // A kod that would not turn the mark is refused silently, even when messages are wanted; they
  // are for the states tested below, and several can be shown in turn.
  const bool fits = (kod == 0 && z.f1()) || (kod == 1 && !z.f1());
  if (!fits) return false;
  if (z.f2() && z.n() > 0 && !z.f3() && !z.f4()) return true;
  if (messages) {
    if (!z.f2()) ShowMessCode(24);
    if (z.f3()) ShowMessCode(26);
    if (z.f4()) ShowMessCode(27);
  }
  return false;
}
}  // namespace

namespace {
// A notice only: exceeding the limit does not stop the posting, and cancelling does not ask.
void limitNotice(TNakl& nk, uint8_t kod) {
  QString text;
  if (kod == 1 && nk.ControlLimit(text))
    ShowMessage({QStringLiteral("Сообщение."), text + QStringLiteral(" руб. превышен !"), MsgIcon::Information});
}
}  // namespace

// In SQL mode the header and the stock go in one transaction.
void TNakl::Sklad(uint8_t kod) { invoiceStorage().Post(*this, kod); }

void TNakl::SkladFile(uint8_t kod) {
  if (!postingAllowed(zn, kod, true)) return;
  ControlBox();
  limitNotice(*this, kod);
  if (globals().ConfigCode == QStringLiteral("Tarin") && kod == 1 && !ControlReturn()) {
    MesInfo(QStringLiteral("Для возврата требуется указать в примечании к документу причину и номер накладной на "
                           "продажу товара."));
    return;
  }
  // The controls stop at the first refusal, so the later ones do not run or show anything.
  if (!ControlProcWarn(kod) || !ControlProcWarnSale(kod) || !ControlCen() || !ControlDoc(kod)) {
    ShowMessCode(25);
    return;
  }
  int32_t ns = -1;
  OptiFind(zn.n(), ns);
  if (ns < 0) {
    CheckedStore.reset();
    LogFEvent(102, zn.n());
    ShowMessCode(220);
    h = -1;
    return;
  }
  // The header is read afresh because another workstation may have posted or cancelled the invoice
  // since it was loaded. When its mark differs from the one in memory, moving the stock would
  // count the invoice twice.
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.open();
  const Naklad_1 stored = hz.read(ns);
  hz.close();
  if (stored.f1() != zn.f1()) {
    CheckedStore.reset();
    ShowMessCode(23);
    h = -1;
    return;
  }
  postInvoice(*this, kod, ns);
  if (kod == 1 && globals().ConfigCode == QStringLiteral("Tarin")) SelectLastPos();
  ShowMessCode(kod == 1 ? 21 : 20);
  h = -1;
}

void TNakl::SkladNotQ(uint8_t kod) {
  if (!postingAllowed(zn, kod, false)) return;
  int32_t ns = -1;
  // The header this object's save just put behind every header walked for
  // its number, the write bracket open since: the first of that number.
  const TSavedHeader saved = std::exchange(SavedHeader, {});
  // The remembered position holds only while the same write bracket is open and the number is
  // unchanged. In any other case the header is searched for by number. The exchange above lets it
  // be used once.
  if (saved.At >= 0 && saved.Bracket == flatStoreWriteBracket() && saved.Nom == zn.n())
    ns = DocHeaderAt<Naklad_1>(fileTable().nz_a, fileTable().nt_a, saved.At, saved.Nom);
  if (ns < 0) OptiFind(zn.n(), ns);
  // Without its header the stock moves all the same, and the miss is logged.
  postInvoice(*this, kod, ns);
  if (ns < 0) LogFEvent(102, zn.n());
  h = -1;
}

void TNakl::SkladSQL(uint8_t kod) {
  if (!postingAllowed(zn, kod, true)) return;
  ControlBox();
  limitNotice(*this, kod);
  if (kod == 1) {
    QString text;
    if (ControlMinSum(text)) {
      ShowMessage({QStringLiteral("Сообщение."), text, MsgIcon::Information});
      return;
    }
  }
  if (!ControlProcWarn(kod) || !ControlProcWarnSale(kod) || !ControlCen()) {
    ShowMessCode(25);
    return;
  }
  TDataMod& dm = DataMod();
  dm.ConnectDB();
  enum { Written, Conflict, Short, Error, Lost } outcome = Error;
  const bool was = zn.f1();
  for (int attempt = 1; attempt <= SqlPostAttempts; ++attempt) {
    try {
      dm.StartTDocSave();
      // The header is read inside the transaction and again on each attempt, so the comparison is
      // with the current state; n() of 0 or less means that no such invoice was found.
      const Naklad_1 stored = dm.SelectDocNkl(zn.n());
      if (stored.n() <= 0 || stored.f1() != zn.f1()) {
        rollBack(dm);
        outcome = Conflict;
        break;
      }
      zn.setF1(kod == 1);
      zn.setLastOper(globals().CurOperCode);
      // Counted from the stored header, not from zn, so a second attempt does not add one twice.
      zn.setLastWork(stored.LastWork() + 1);
      zn.setLastTime(naklSaveNowDT());
      // A shortage undoes the batches already moved for the earlier lines; the texts collected in
      // InfoText are shown after the loop.
      if (!BzAcceptSQL(kod)) {
        rollBack(dm);
        zn.setF1(was);
        outcome = Short;
        break;
      }
      dm.UpdateDocNkl(zn);
      dm.CommitTDocSave();
      outcome = Written;
      break;
    } catch (const std::exception& e) {
      rollBack(dm);
      // Without this the next attempt would compare the stored mark with the one already turned
      // and take its own try for a conflict.
      zn.setF1(was);
      // Through an attachment that is gone no retry passes.
      if (IsConnectionLost(e)) {
        outcome = Lost;
        ShowPostFailure(e);
        break;
      }
      outcome = Error;
      if (attempt < SqlPostAttempts) retryPause();
    }
  }
  switch (outcome) {
    case Written: ShowMessCode(kod == 1 ? 21 : 20); break;
    case Conflict: ShowMessCode(23); break;
    case Short:
      ShowInfoText();
      Find(3, zn.n());
      break;
    case Error:
      // The bound is reached: the operator is told; nothing was changed.
      ShowMessCode(221);
      break;
    case Lost: break;  // told
  }
  h = -1;
}

void TNakl::SkladNotQSQL(uint8_t kod) {
  if (!postingAllowed(zn, kod, false)) return;
  TDataMod& dm = DataMod();
  dm.ConnectDB();
  // The header is stamped once, before the loop, so retries do not raise LastWork again. This copy
  // is put back when the last attempt fails.
  const Naklad_1 before = zn;
  zn.setF1(kod == 1);
  zn.setLastOper(globals().CurOperCode);
  zn.setLastWork(zn.LastWork() + 1);
  zn.setLastTime(naklSaveNowDT());
  for (int attempt = 1;; ++attempt) {
    try {
      dm.StartTDocSave();
      // The result is not consulted: a shortage is no refusal here, and the texts gathered about
      // it are dropped after the commit.
      BzAcceptSQL(kod);
      dm.UpdateDocNkl(zn);
      dm.CommitTDocSave();
      InfoText.clear();
      break;
    } catch (const std::exception& e) {
      rollBack(dm);
      
      if (attempt >= SqlPostAttempts) {
        // Unattended: the failure goes to the information log, the invoice
        // stays as stored.
        zn = before;
        LogFEvent(117, zn.n());
        break;
      }
      retryPause();
    }
  }
  h = -1;
}

// ---- Stock ----

void TNakl::BzAccept(uint8_t kod) { invoiceStorage().MoveStock(*this, kod); }

// Moves the stock only; the posted mark and the stored header stay as they are.
void TNakl::BzAcceptFile(uint8_t kod) {
  RList.clear();
  const std::shared_ptr<CheckedStock> checked = std::exchange(CheckedStore, {});
  StockMover m(checked.get());
  moveInvoiceStock(*this, m, kod);
  m.commit(TrigerSale, zn.n());
}

// SQL mode keeps no flat stock: the batches move, all lines in one
// document-save transaction so that a failure leaves none of them moved.
void TNakl::BzAcceptInTransaction(uint8_t kod) {
  RList.clear();
  TDataMod& dm = DataMod();
  dm.ConnectDB();
  try {
    dm.StartTDocSave();
    BzAcceptSQL(kod);
    InfoText.clear();
    dm.CommitTDocSave();
  } catch (...) {
    rollBack(dm);
    throw;
  }
}

// Works inside a transaction the caller has opened and will commit or roll back. Returns false
// when a line fell short, with the reasons in InfoText.
bool TNakl::BzAcceptSQL(uint8_t kod) {
  RList.clear();
  bool ok = true;
  TDataMod& dm = DataMod();
  const bool control = GetKolControl();
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    // Posting takes the quantity off, cancelling puts it back. Both directions can end below zero:
    // a line of -3 adds 3 when posted, and cancelling it takes those 3 away again.
    const double left = MoveLineStock(dm, t, zn.h(), kod == 1 ? -t.kol() : t.kol());
    if (left < 0 && control && !naklSaveSekFree(t.sek())) {
      AddProblemHead(i + 1, t, false);
      InfoText << QStringLiteral("* Недостаточне количество товара на учетном счете !") << QString();
      // The loop goes on after a shortage, so the operator sees all the short lines at once.
      ok = false;
    }
  }
  return ok;
}

namespace {
// Returns false and writes nothing when the number is not found. The position is used right after
// the search; markUnderLock holds the write lock around it.
bool writeHeaderAt(TNakl& nk) {
  int32_t ns = -1;
  nk.OptiFind(nk.zn.n(), ns);
  if (ns < 0) return false;
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.open();
  hz.write(ns, nk.zn);
  hz.close();
  return true;
}
}  // namespace

namespace {
// Reserve and order: kod must turn the mark, the invoice be saved and
// neither expended nor carrying the other mark. The three refusals are the
// messages base, base + 2 and base + 3.
bool markAllowed(const Naklad_1& z, bool mark, bool other, uint8_t kod, int base) {
  const bool fits = (kod == 1 && !mark) || (kod == 0 && mark);
  if (!fits) return false;
  if (z.f2() && z.n() > 0 && !z.f1() && !other) return true;
  // Rezerv passes 54 and Zakaz 64, giving messages 54, 56, 57 and 64, 66, 67. The number left out,
  // base + 1, is shown by the callers when their own controls refuse.
  if (!z.f2()) ShowMessCode(base);
  if (z.f1()) ShowMessCode(base + 2);
  if (other) ShowMessCode(base + 3);
  return false;
}
}  // namespace

void TNakl::markUnderLock(void (TNakl::*op)(uint8_t), bool mark) {
  if (!invoiceStorage().KeepsReserveAndOrderMarks()) {
    ShowMessCode(300);
    return;
  }
  {
    // The write lock covers both the save and the marking. Saving comes first because markAllowed
    // demands a stored invoice.
    FlatStoreLocker lock(FlatLockWrite);
    if (!zn.f2()) Save();
    if (StGBody().Count() > 0) (this->*op)(mark ? 0 : 1);
  }
  ZagRefresh();
}

void TNakl::Rezerv(uint8_t kod) {
  if (!invoiceStorage().KeepsReserveAndOrderMarks()) {
    ShowMessCode(300);
    return;
  }
  if (!markAllowed(zn, zn.f3(), zn.f4(), kod, 54)) return;
  if (!ControlCen() || !ControlDoc(kod)) {
    ShowMessCode(55);
    return;
  }
  {
    const std::shared_ptr<CheckedStock> checked = std::exchange(CheckedStore, {});
    StockMover m(checked.get());
    reserveInvoiceStock(*this, m, kod);
    const Naklad_1 before = zn;
    // Set before commit, which writes the header together with the reserve; the copy above
    // restores the mark if that fails.
    zn.setF3(kod == 1);
    int32_t ns = -1;
    OptiFind(zn.n(), ns);
    m.restsOn(fileTable().nt_a);
    try {
      if (ns >= 0)
        m.commit(TrigerSale, zn.n(), fileTable().nz_a, ns, zn);
      else
        m.commit(TrigerSale, zn.n());
    } catch (...) {
      zn = before;
      throw;
    }
    if (ns < 0) {
      LogFEvent(102, zn.n());
      ShowMessCode(220);
    }
  }
  ShowMessCode(kod == 1 ? 51 : 50);
}

void TNakl::RezervClick() { markUnderLock(&TNakl::Rezerv, zn.f3()); }

void TNakl::Zakaz(uint8_t kod) {
  if (!invoiceStorage().KeepsReserveAndOrderMarks()) {
    ShowMessCode(300);
    return;
  }
  if (!markAllowed(zn, zn.f4(), zn.f3(), kod, 64)) return;
  if (!ControlCen()) {
    ShowMessCode(65);
    return;
  }
  // An order changes just the header mark; unlike a reserve it moves no quantities.
  zn.setF4(kod == 1);
  writeHeaderAt(*this);
  ShowMessCode(kod == 1 ? 61 : 60);
}

void TNakl::ZakazClick() {
  // The storage is asked first, so where marks are not kept the block test is skipped and
  // markUnderLock shows message 300.
  if (invoiceStorage().KeepsReserveAndOrderMarks() &&
      !TestOperBlock(zn.f4(), zn.d(), zn.m(), zn.g(), 2, NaklPrint(*this).GetFPrint()))
    return;
  markUnderLock(&TNakl::Zakaz, zn.f4());
}

// ---- Payment ----

void TNakl::AppendBalansFile(TAccountRec& r) { AppendMoneyOperation(fileTable().balans, r); }

void TNakl::AcceptBalans() {
  TAccountRec r = PaymentRecord();
  invoiceStorage().AppendBalans(r);
  ShowMessCode(28);
}

void TNakl::UnAcceptBalans() {
  // The sum is worked out from the invoice as it stands now. Message 29 appears only when the
  // storage reports a payment cancelled.
  if (invoiceStorage().CancelPayment(zn, PaymentRecord().Sum())) ShowMessCode(29);
}

}  // namespace lmw
