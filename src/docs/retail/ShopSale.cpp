/*
 * Runs a shop sale from the goods list to the stored payment. LoadBaza fills baza_, code and count
 * entry build lines in body_ from it, and FiscalDoc carries the checkout through receipt, Save and
 * payment to a fresh NewDoc. Save gathers the placeholder, lines, header, stock and, when asked,
 * the payment into one ShopJournal and commits it under the store's write lock. The flags stored_,
 * ReceiptPrinted and Unfinished say how far a checkout got, and a marker file in the temp folder
 * lets the next Open take up a sale whose payment was not reached.
 */
#include "docs/retail/ShopSale.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/records/RecordBytes.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "common/AccessChecks.h"
#include "common/GoodsNames.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "docs/DocCardWalk.h"
#include "docs/DocHeaderFile.h"
#include "docs/DocSaveReport.h"
#include "docs/cash/PlatDial.h"
#include "docs/retail/ShopJournal.h"
#include "docs/retail/SaleStorage.h"
#include "docs/retail/ShopRules.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/fs/IoError.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"
#include "platform/sys/Clock.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/MoneyRecords.h"
#include "store/StockMover.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"
#include "store/records/RecordSpan.h"

namespace lmw {

namespace {

// FiscalDoc calls this with "save", "stored" and "paid" as it passes those points; an empty
// function means the steps go unannounced.
std::function<void(const char*)> g_checkoutHook;
void checkoutStep(const char* s) {
  if (g_checkoutHook) g_checkoutHook(s);
}

TDateTime shopSaleNowDT() { return fromQDateTime(sys::clock().now()); }
// The working date; today while none is set.
QDate workDate() {
  // A WorkYear of zero or less, or a date that does not exist such as 31 February, counts as not
  // set.
  const Globals& g = globals();
  const QDate d(g.WorkYear, g.WorkMonth, g.WorkDay);
  return g.WorkYear > 0 && d.isValid() ? d : sys::clock().today();
}
template <class R>
void setDayMonthYear(R& r, const QDate& d) {
  uint8_t dd = 0, mm = 0, yy = 0;
  DateToDMY(fromQDate(d), dd, mm, yy);
  r.setD(dd);
  r.setM(mm);
  r.setG(yy);
}

// The record's raw image, exactly kSize bytes. It is a copy, so later changes to the record do not
// reach bytes already handed to the journal.
template <class R>
QByteArray bytesOf(const R& r) {
  return QByteArray(reinterpret_cast<const char*>(r.data()), R::kSize);
}

// Sum of Sum over the live operations from the last record down to record 1
// naming invoice `n` with payer `kod`.
double paidIn(TypedFile<TAccountRec>& f, int32_t n, int32_t kod) {
  double s = 0;
  constexpr qint64 kBlock = 4096;
  const qint64 count = f.count();
  // Blocks run backwards and stop at record 1, so record 0, the head of the money file, is not
  // summed. With 5000 records the blocks are 904 to 4999, then 1 to 903.
  for (qint64 end = count; end > 1;) {
    const qint64 first = std::max<qint64>(1, end - kBlock);
    const unsigned char* block = f.file().view(first, end - first);
    // Only the four fields of the test are read where they lie.
    constexpr int kSum = 172, kDNom = 181, kN = 192, kKodI = 731;
    for (qint64 i = end - first - 1; i >= 0; --i) {
      const unsigned char* r = block + i * TAccountRec::kSize;
      // Both the invoice number and the payer must match, and a record with N of zero or less is
      // not live. An operation written with DNom 0 therefore does not count as payment of an
      // invoice.
      if (rec::getI32(r, kDNom) == n && rec::getI32(r, kN) > 0 && rec::getI32(r, kKodI) == kod)
        s += rec::getReal48(r, kSum);
    }
    end = first;
  }
  return s;
}

}  // namespace

void setShopCheckoutHook(std::function<void(const char*)> hook) { g_checkoutHook = std::move(hook); }

// ---- Goods list ----

std::vector<int> UnicBazaOrder(const std::vector<UnicBazaKey>& keys) {
  // Returns indices into keys, best card first. The sort is ascending and both passes walk it
  // backwards, so a set flagPrice comes first, then the later datLp, then the higher nom.
  std::vector<int> sorted(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) sorted[i] = static_cast<int>(i);
  std::sort(sorted.begin(), sorted.end(), [&](int a, int b) {
    const UnicBazaKey &x = keys[a], &y = keys[b];
    if (x.flagPrice != y.flagPrice) return x.flagPrice < y.flagPrice;
    if (x.datLp != y.datLp) return x.datLp < y.datLp;
    if (x.nom != y.nom) return x.nom < y.nom;
    // The index as last resort makes the order total, so equal keys come out the same way on every
    // run.
    return a < b;
  });
  // The code text is the goods code to two decimals.
  auto code = [&](int i) { return std::llround(keys[i].model * 100); };
  // Codes already listed, as whole hundredths: 12.5 is held as 1250. Integers make the comparison
  // exact where doubles might differ in the last bits.
  std::unordered_set<long long> codes;
  codes.reserve(keys.size());
  std::vector<int> out;
  out.reserve(keys.size());
  std::vector<char> taken(keys.size(), 0);
  // First pass: a card with stock, positive or negative, is listed even if another card has the
  // same code.
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    if (std::abs(keys[*it].kl) > 0.000001) {
      out.push_back(*it);
      codes.insert(code(*it));
      taken[*it] = 1;
    }
  // Second pass: a card without stock is listed only if its code is not there yet. With code 7 on
  // cards A (stock 3), B (stock 1) and C (stock 0), A and B stay and C is dropped; if all three
  // had zero stock, only the best one would stay.
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    if (!taken[*it] && codes.insert(code(*it)).second) out.push_back(*it);
  return out;
}

void UnicBazaItems(std::vector<std::unique_ptr<TBzElem>>& items) {
  std::vector<UnicBazaKey> keys;
  keys.reserve(items.size());
  for (const auto& e : items) keys.push_back({e->b.model(), e->b.kl(), e->b.flag_price(), e->b.dat_lp(), e->Nom});
  // The cards are moved out by index, so each index may appear only once in the order. The cards
  // not chosen are freed with the local vector at the end.
  std::vector<std::unique_ptr<TBzElem>> all = std::move(items);
  items.clear();
  for (int i : UnicBazaOrder(keys)) items.push_back(std::move(all[i]));
}

TShopSale::TShopSale() : body_(std::make_unique<TStGCollect>()), baza_(std::make_unique<TStGCollect>()) {}

TShopSale::~TShopSale() { CloseTrace(); }

TNkElem* TShopSale::Line(int i) const { return body_->As<TNkElem>(i); }
TBzElem* TShopSale::Goods(int i) const { return baza_->As<TBzElem>(i); }

// Reads in two passes: the first takes a small key from every card and copies whole only those
// with stock, the second copies the stockless cards that UnicBazaOrder chose. The result is
// already in list order, with stock, H and Nom filled in.
std::vector<std::unique_ptr<TBzElem>> LoadShopGoodsFile(int32_t h, const std::function<void(int, int)>& progress) {
  std::vector<std::unique_ptr<TBzElem>> items;
  {
    // Held over both passes: the second one finds cards by the record numbers of the first, so the
    // file must not change in between.
    FlatStoreLockerIfFree lock(FlatLockRead);
    {
      TypedFile<Baz> probe(fileTable().baza);
      if (!probe.tryOpen()) return items;
      probe.close();
    }
    // Both files looked at where they lie (mapped under the lock), else
    // through their read windows.
    RecordSpan<Baz> baza(fileTable().baza);
    RecordSpan<Kcc> kcc(fileTable().b_kcc);
    const qint64 count = baza.count(), kccCount = kcc.count();
    constexpr qint64 kBlock = 2048;
    // First the keys of the choice and the stock; only the cards kept are
    // then copied out whole. Record 0 of the goods file is its head.
    std::vector<UnicBazaKey> keys;
    // Runs parallel to keys: second[i] is the rounded second stock figure of the card in keys[i],
    // later set as its H.
    std::vector<int16_t> second;
    // Each copied card goes with its index in keys, since its place in the list is known only
    // after the ordering.
    std::vector<std::pair<size_t, std::unique_ptr<TBzElem>>> early;
    keys.reserve(static_cast<size_t>(count));
    second.reserve(static_cast<size_t>(count));
    // Byte offsets inside the raw goods and stock records. They must follow the record layout,
    // because the fields are read without going through the record classes.
    constexpr int kModel = 4, kUk = 10, kDatLp = 474, kFlagPrice = 567, kKccRKol = 24;
    for (qint64 first = 1; first < count; first += kBlock) {
      const qint64 n = std::min(kBlock, count - first);
      // Moved once a block: a repaint per card would cost more than the read.
      if (progress) progress(static_cast<int>(first), static_cast<int>(count));
      const unsigned char* block = baza.view(first, n);
      for (qint64 k = 0; k < n; ++k) {
        const unsigned char* raw = block + k * Baz::kSize;
        // Stock record number: the card's block start plus the account, so uk 200 with h 3 reads
        // record 203. The sum is made in 64 bits so it cannot overflow. A number outside the stock
        // file leaves both quantities at zero.
        const qint64 at = int64_t(rec::getI32(raw, kUk)) + h;
        double kol = 0, rkol = 0;
        if (at >= 0 && at < kccCount) {
          const unsigned char* st = kcc.view(at, 1);
          kol = rec::getReal48(st, 0);
          rkol = rec::getReal48(st, kKccRKol);
        }
        // Cards start at record 1, so keys[i] belongs to record i + 1. The second pass relies on
        // this.
        keys.push_back({rec::getReal48(raw, kModel), kol, raw[kFlagPrice] != 0, rec::getI32(raw, kDatLp),
                        static_cast<int32_t>(first + k)});
        second.push_back(static_cast<int16_t>(std::lround(rkol)));
        // A card with stock is always listed: copied out now, not read again.
        if (std::abs(kol) > 0.000001) {
          // The threshold is the same as in the first pass of UnicBazaOrder. That guarantees each
          // card copied here a place in the order; if the two tests differed, place could be -1
          // for it.
          auto e = std::make_unique<TBzElem>();
          std::memcpy(e->b.data(), raw, Baz::kSize);
          e->b.setKl(kol);
          e->b.setH(second.back());
          e->Nom = static_cast<int32_t>(first + k);
          early.emplace_back(keys.size() - 1, std::move(e));
        }
      }
    }
    const std::vector<int> order = UnicBazaOrder(keys);
    // The inverse of order: place[i] is the list position of card i, or -1 if it was left out.
    std::vector<int> place(keys.size(), -1);
    for (size_t p = 0; p < order.size(); ++p) place[order[p]] = static_cast<int>(p);
    items.resize(order.size());
    for (auto& [i, e] : early) items[place[i]] = std::move(e);
    // The cards without stock that are listed are read again.
    const bool more = early.size() < order.size();
    // Skipped altogether when the cards with stock already fill the list.
    for (qint64 first = 1; more && first < count; first += kBlock) {
      const qint64 n = std::min(kBlock, count - first);
      const unsigned char* block = nullptr;
      for (qint64 k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(first + k - 1);
        // Passes over cards left out of the list and places the first pass has filled.
        if (place[i] < 0 || items[place[i]]) continue;
        // The block is fetched only once a card in it is needed, so blocks with nothing to copy
        // cost no read.
        if (!block) block = baza.view(first, n);
        auto e = std::make_unique<TBzElem>();
        std::memcpy(e->b.data(), block + k * Baz::kSize, Baz::kSize);
        e->b.setKl(keys[i].kl);
        e->b.setH(second[i]);
        e->Nom = keys[i].nom;
        items[place[i]] = std::move(e);
      }
    }
  }
  return items;
}

void TShopSale::LoadBaza() {
  // Calls onProgressEnd on leaving LoadBaza by any path, including an exception from the loading.
  // It refers to the member itself, so the object must outlive the call.
  struct ProgressEnd {
    const std::function<void()>& end;
    ~ProgressEnd() {
      if (end) end();
    }
  } progressEnd{onProgressEnd};
  if (onProgress) onProgress(0, 1, 1, 2);
  auto items = retail::saleStorage().LoadShopGoods(zn.h(), [this](int pos, int count) {
    if (onProgress) onProgress(pos, count, 1, 2);
  });
  // Appends to what baza_ already holds, which is why ReLoadBaza frees the list first.
  for (auto& e : items) baza_->AtInsert(baza_->Count(), std::move(e));
  if (onProgress) onProgress(1, 1, 1, 2);
}

void TShopSale::ReLoadBaza() {
  baza_->FreeAll();
  LoadBaza();
}

void TShopSale::UnicBaza() {
  std::vector<std::unique_ptr<TBzElem>> items;
  // Ownership goes from the collection to unique_ptr and back, so duplicates dropped by
  // UnicBazaItems are freed. Pointers got earlier from Goods may be dangling afterwards.
  for (TStGItem& it : baza_->DeleteAll()) items.emplace_back(static_cast<TBzElem*>(it.release()));
  UnicBazaItems(items);
  for (auto& e : items) baza_->AtInsert(baza_->Count(), std::move(e));
}

// ---- Screen ----

void TShopSale::Open() {
  // NewDoc comes first because LoadBaza reads stock for the account that NewDoc puts in zn.
  NewDoc();
  LoadBaza();
  FReturn = false;
  SetStatus(ShopCode);
  OpenTrace();
  Sale = ShopGeneralDiscount();
  if (Sale == 0) {
    LabSale.clear();
    FlagSale = false;
  } else {
    LabSale = QStringLiteral("Скидка ") + FmtKolZero(1, 1, QStringLiteral("- "), Sale) + QStringLiteral("%");
    FlagSale = true;
  }
  // Last, because a sale found here replaces the empty one made by NewDoc, header and lines alike.
  restoreUnfinished();
}

// Entering ShopCode drops the typed code and entering ShopMoney drops the typed sum; ShopCount and
// ShopBusy leave both. FiscalDoc can therefore still read MoneyText after switching to ShopBusy,
// while a checkout thrown back to ShopMoney needs the sum typed again.
void TShopSale::SetStatus(int NewStatus) {
  Status = NewStatus;
  switch (NewStatus) {
    case ShopCode:
      StFind.clear();
      LabMode = QStringLiteral("Ввод кода товара");
      break;
    case ShopMoney:
      MoneyText.clear();
      LabMode = QStringLiteral("Ввод суммы денег");
      break;
    case ShopCount: LabMode = QStringLiteral("Ввод количества"); break;
    default: break;
  }
  if (onStatus) onStatus();
}

void TShopSale::NewDoc() {
  const Globals& g = globals();
  Naklad_1 z;
  // Provisional: another till may store the same number before this sale is saved, so Save looks
  // for a free one again.
  z.setN(LastNom());
  z.setKod(1001);
  z.setH(static_cast<int16_t>(g.DefShSkl));
  setDayMonthYear(z, workDate());
  z.setKurs(1);
  z.setProc(0);
  z.setProv(1);
  // The setting counts from 1 and the record from 0: 3 is stored as 2, and both 0 and 1 as 0.
  z.setOrg_code(static_cast<uint8_t>(g.DefOrgCode < 1 ? 0 : g.DefOrgCode - 1));
  z.setOper(static_cast<uint8_t>(g.CurOperCode));
  z.setFirstOper(static_cast<int16_t>(g.CurOperCode));
  z.setLastOper(g.CurOperCode);
  z.setS_time(shopSaleNowDT());
  z.setLastTime(z.s_time());
  z.setPtime(fromQDate(sys::clock().today()));
  zn = z;
  stored_ = false;
  Unfinished = false;
  ReceiptPrinted = false;
  ClearBody();
  ClearSale();
}

void TShopSale::ClearBody() {
  body_->FreeAll();
  SelRow = -1;
  if (onBody) onBody();
  ItCount = 0;
  SetStatus(ShopCode);
  // Must precede SetInfo, which would otherwise work out change from the previous buyer's money.
  MoneyText.clear();
  SetInfo();
}

int TShopSale::findLine(const QString& name6) const {
  for (int i = 0; i < body_->Count(); ++i)
    if (Line(i)->tl.name6() == name6) return i;
  return -1;
}

// Finds the line that a further unit of the card should join. A card with a name6 matches on that
// alone; one without is matched by goods code, and only against lines that have no name6 either,
// so a barcoded line with the same code is not merged with it.
int TShopSale::findLineOf(const TBzElem& b) const {
  const QString name6 = b.b.name6();
  if (!name6.isEmpty()) return findLine(name6);
  for (int i = 0; i < body_->Count(); ++i)
    if (Line(i)->tl.name6().isEmpty() && std::abs(Line(i)->tl.nn() - b.b.model()) < 0.001) return i;
  return -1;
}

int TShopSale::findGoods(const QString& typed) const {
  // Enter on an empty field sells nothing, not the first card without a barcode.
  if (typed.isEmpty()) return -1;
  // The whole list is tried as a barcode before the text is read as a code, so for "123" a card
  // with barcode 123 wins over goods code 123.
  for (int i = 0; i < baza_->Count(); ++i)
    if (Goods(i)->b.name6() == typed) return i;
  // A cashier types the goods code of goods that carry no barcode.
  bool whole = false;
  // Whole positive numbers only: "007" finds code 7, while "12.5" finds nothing. Among several
  // cards with the code the first in list order is taken.
  const qlonglong code = typed.toLongLong(&whole);
  if (!whole || code <= 0) return -1;
  for (int i = 0; i < baza_->Count(); ++i)
    if (std::abs(Goods(i)->b.model() - double(code)) < 0.001) return i;
  return -1;
}

void TShopSale::addLine(const TBzElem& b, double kol, double price) {
  auto e = std::make_unique<TNkElem>(TNkElem::Create01(b.b, kol, price, QString()));
  body_->AtInsert(body_->Count(), std::move(e));
}

// Adds one unit of the goods to the sale, or takes one off in return mode, and returns true only
// if the lines changed.
bool TShopSale::CodeEnter(const QString& text) {
  // The sale of a printed receipt or a stored sale stays as it is.
  if (Unfinished || ReceiptPrinted) return false;
  StFind = text.trimmed();
  const int g = findGoods(StFind);
  if (g < 0) {
    if (baza_->Count() > 0) SignalFindError();
    return false;
  }
  const int l = findLineOf(*Goods(g));
  if (l >= 0) {
    TNkElem* e = Line(l);
    // A repeated code changes only the quantity; the line keeps the price it was given at first
    // entry.
    e->tl.setKol(e->tl.kol() + (FReturn ? -1 : 1));
  } else {
    // With FlagSale on and Sale at 10, a price of 50 becomes 50 * (1 - 0.1) = 45 before RoundDig.
    const double pc = Goods(g)->b.p_c();
    // No discount in force (variant 2 after a sale) keeps the price as it is.
    addLine(*Goods(g), FReturn ? -1 : 1, FlagSale && Sale != 0 ? RoundDig(1, pc * (1 - Sale / 100)) : pc);
  }
  SelRow = findLineOf(*Goods(g));
  if (onBody) onBody();
  SetInfo();
  return true;
}

namespace {
// Takes a comma or a point as decimal mark, so "12,5" gives 12.5. On text that is no number it
// returns false and v is 0.
bool parseNumber(QString t, double& v) {
  t = t.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  v = t.toDouble(&ok);
  return ok;
}
}  // namespace

bool TShopSale::CountEnter(const QString& text) {
  if (body_->Count() == 0 || Unfinished || ReceiptPrinted) return false;
  double q = 0;
  if (!parseNumber(text, q)) return false;
  // The typed sign is ignored; whether the line is a sale or a return is decided by FReturn below.
  q = std::abs(q);
  if (q >= 5000) {
    SignalFindError();
    return false;
  }
  // With no valid selection the count goes to the first line.
  const int row = SelRow >= 0 && SelRow < body_->Count() ? SelRow : 0;
  // Zero removes the line. The selection stays at the same index, or moves to the new last line:
  // removing row 2 of three selects row 1, and removing the only row leaves -1.
  if (q == 0) {
    body_->AtFree(row);
    SelRow = body_->Count() > 0 ? std::min(row, body_->Count() - 1) : -1;
  } else {
    Line(row)->tl.setKol(FReturn ? -q : q);
  }
  if (onBody) onBody();
  SetInfo();
  return true;
}

// Change is money less total: 500 against 432.50 shows 67.50. The asterisks stay while no sum is
// typed or it cannot be read.
void TShopSale::SetInfo() {
  const double t = Summa_czg();
  LabSum = FmtNumDash(3, 2, t);
  LabRet = QStringLiteral("*****");
  double m = 0;
  if (!MoneyText.isEmpty() && parseNumber(MoneyText, m)) LabRet = FmtNumDash(3, 2, m - t);
}

// The order is receipt, Save, payment, marker removal, new sale. Each step sets the flag that
// keeps a repeated checkout from doing it twice.
void TShopSale::FiscalDoc() {
  const Globals& g = globals();
  SetStatus(ShopBusy);
  double m = 0;
  // An unreadable sum counts as no money, so a sale with a positive total is then refused below.
  if (!parseNumber(MoneyText, m)) m = 0;
  m = std::abs(m);
  // Reached after restoreUnfinished. No receipt is printed and no stock is moved here; the payment
  // routines read what is already paid and add only what is missing.
  if (Unfinished) {
    // The sale is stored already: only its payment is left.
    if (g.SaveMoneyNQ)
      SetPlataNotQ();
    else
      SetPlata();
    markUnfinished(false);
    NewDoc();
    return;
  }
  const double t = Summa_czg();
  // The 0.001 margin absorbs rounding in the sum of the lines: 99.9995 is enough for a total of
  // 100, 99.99 is not.
  if (t > 0 && t > m + 0.001) {
    SetStatus(ShopMoney);
    SignalFindError();
    return;
  }
  if (t <= 0) {
    // A return (or an empty sale) is not completed by the checkout: the
    // sale stays on the screen, and the cashier is told why.
    if (body_->Count() > 0) {
      SignalFindError();
      LabItogInfo = QStringLiteral("Сумма чека не больше нуля: продажа не сохранена");
    }
    return;
  }
  const QString totals = FmtNumDash(3, 2, t) + QStringLiteral(" - ") + FmtNumDash(3, 2, m) + QStringLiteral(" = ") +
                         FmtNumDash(3, 2, m - t);
  LabItogInfo = totals;
  // ReceiptPrinted outlives a failed Save, so the second try skips the register. It also locks the
  // lines, which must keep matching the paper; NewDoc clears it.
  if (g.KKM_FlagOn && !ReceiptPrinted) {
    // The fiscal receipt first: a sale the register refused is not stored.
    if (!printReceipt || !printReceipt(m)) {
      LabItogInfo = QStringLiteral("Чек не напечатан: продажа не сохранена");
      SetStatus(ShopMoney);
      return;
    }
    ReceiptPrinted = true;
  }
  auto notStored = [&] {
    // A printed receipt is not printed again: the next checkout only stores.
    if (ReceiptPrinted)
      LabItogInfo = QStringLiteral("Чек напечатан, продажа не сохранена: повторите (F9) без нового чека");
    SetStatus(ShopMoney);
  };
  try {
    checkoutStep("save");
    // With SaveMoneyNQ the payment goes into the same journal as the sale, so the two are
    // committed together.
    Save(g.SaveMoneyNQ);
  } catch (const fs::IoError& e) {
    ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Продажа не сохранена: ") + e.text(), MsgIcon::Error});
    notStored();
    return;
  } catch (const StoreLockCancelled&) {
    notStored();
    return;
  }
  // Save also gives up without an exception, for example when the database refuses the sale;
  // stored_ is the only sign of that.
  if (!stored_) {
    notStored();
    return;
  }
  LabItogInfo = totals;
  checkoutStep("stored");
  // After a Save with payment SetPlataNotQ finds the invoice paid and adds nothing. Otherwise
  // SetPlata asks the operator.
  if (g.SaveMoneyNQ)
    SetPlataNotQ();
  else
    SetPlata();
  checkoutStep("paid");
  // Only now, after the payment step: if the program stops before this line, the marker stays and
  // the next Open offers the sale again for payment.
  markUnfinished(false);
  NewDoc();
}

void TShopSale::Gift() {
  if (body_->Count() == 0 || Unfinished || ReceiptPrinted) return;
  if (!MesQuestionWarn(QStringLiteral("Оформить покупку, как подарок ?"))) return;
  SetStatus(ShopBusy);
  // The selling price becomes zero, and so does the total. The ordinary checkout turns such a
  // total away, so the gift is stored directly through SaveDoc, without a payment.
  for (int i = 0; i < body_->Count(); ++i) Line(i)->tl.setCzg(0);
  zn.setPrim(QStringLiteral("Подарок"));
  SaveDoc();
  markUnfinished(false);
  NewDoc();
}

// Asks only when a receipt is out for a sale not yet stored; otherwise it agrees at once.
bool TShopSale::MayDropSale() {
  return !ReceiptPrinted ||
         MesQuestionWarn(QStringLiteral("Чек по этой продаже напечатан, а продажа не сохранена. Очистить документ ?"));
}

bool TShopSale::MayClose() {
  if (StGBody().Count() == 0) return true;
  if (ReceiptPrinted) return MayDropSale();
  return MesQuestionWarn(QStringLiteral("В чеке есть товары, продажа не сохранена. Выйти без сохранения продажи ?"));
}

// Switching the mode starts a new document, so a sale does not mix lines entered in both modes.
// The lines on the screen are dropped without a question here.
void TShopSale::ReturnClick() {
  FReturn = !FReturn;
  NewDoc();
}

// Prints at most count lines, fewer if the sale has fewer; the total covers just the printed ones.
// Nothing is printed if the print job cannot be started.
void TShopSale::PrintC(int count, double money) {
  printer::Printer& p = printer::currentPrinter();
  const Globals& g = globals();
  p.settings.title = QStringLiteral("Лисмар : печать чека.");
  if (!p.beginDoc()) return;
  printer::Canvas& c = p.canvas();
  printer::Font f;
  f.name = g.PrintFontNameVar;
  f.size = 8;
  c.setFont(f);
  const double width = p.pageSize().width();
  const double lh = std::round(1.1 * c.textHeight(QStringLiteral("***")));
  double y = 0;
  auto out = [&](const QString& s) {
    c.textOut(0, y, s);
    y += lh;
  };
  out(QStringLiteral("  ") + g.FirmName);
  out(QStringLiteral("  ") + sys::clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
  out(QString());
  double total = 0;
  const int n = std::min(count, body_->Count());
  for (int i = 0; i < n; ++i) {
    Prihod_2& t = Line(i)->tl;
    // Padding makes the text longer than 49 characters, so the cut below yields equal character
    // counts and the tails start at the same character position.
    QString name = TrimStrMode(t.name(), 5).leftJustified(t.name().trimmed().size() + 50, QLatin1Char(' '));
    const QString tail = QStringLiteral("...") + FmtKolType(1, g.DigitsKol, QStringLiteral("f"), t.kol()) +
                         QStringLiteral("*") + FmtNumDash(1, g.DigCen, t.czg());
    // The name gives way to quantity and price: it is shortened until the line fits, but not below
    // 20 characters, even if the line is still too wide.
    int len = 49;
    while (len > 20 && c.textWidth(name.left(len) + tail) > width) --len;
    out(name.left(len) + tail);
    total += t.kol() * t.czg();
  }
  out(QStringLiteral("Итого...") + FmtNumDash(1, g.DigCen, total));
  out(QStringLiteral("Деньги..") + FmtNumDash(1, g.DigCen, money));
  out(QStringLiteral("Сдача...") + FmtNumDash(1, g.DigCen, money - total));
  out(QString());
  out(QStringLiteral("-"));
  p.endDoc();
}

// ---- Trace ----

QString TShopSale::TracePath() {
  const QString t = globals().DirTemp.isEmpty() ? QDir::tempPath() : globals().DirTemp;
  return QDir(t).filePath(QStringLiteral("fp.txt"));
}

// Each Open starts the trace afresh. A file that cannot be opened is no error: Trace then does
// nothing.
void TShopSale::OpenTrace() {
  CloseTrace();
  trace_.setFileName(TracePath());
  (void)trace_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
}

void TShopSale::CloseTrace() {
  if (trace_.isOpen()) trace_.close();
}

// Callers write the same label on entering and leaving a step, so the difference between the two
// times is its duration. Flushing each line leaves the last step reached in the file if the
// program stops.
void TShopSale::Trace(const QString& label) {
  if (!trace_.isOpen()) return;
  const QByteArray line =
      (label + QLatin1Char(' ') + sys::clock().now().toString(QStringLiteral("hh:mm:ss zzz")) + QLatin1Char('\n'))
          .toUtf8();
  if (trace_.write(line) == line.size()) trace_.flush();
}

// ---- Numbers ----

int32_t TShopSale::LastNom() {
  Trace(QStringLiteral("LastNom"));
  // Stays 1 when the header file is missing or empty. Otherwise the number follows that of the
  // last record, which need not be the highest in the file.
  int32_t n = 1;
  {
    FlatStoreLockerIfFree lock(FlatLockRead);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    if (hz.tryOpen()) {
      const qint64 c = hz.count();
      if (c > 0) n = hz.read(c - 1).n() + 1;
      hz.close();
    }
  }
  Trace(QStringLiteral("LastNom"));
  return n > 0 ? n : 1;
}

// Sets Pos to the index of the header that holds number Num, or to -1 if the number is free. Num 0
// is reported as free in any case.
void TShopSale::OptiFind(int32_t Num, int32_t& Pos) {
  Trace(QStringLiteral("OptiFind"));
  Pos = -1;
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  TypedFile<Prihod_2> tl(fileTable().nt_a);
  if (hz.tryOpen()) {
    const qint64 count = hz.count();
    constexpr qint64 kBlock = 1000;
    Naklad_1 found;
    for (qint64 first = 0; first < count && Pos < 0; first += kBlock) {
      const qint64 n = std::min(kBlock, count - first);
      const unsigned char* block = hz.file().view(first, n);
      for (qint64 k = 0; k < n; ++k) {
        Naklad_1 h;
        // Copied out because the header is still needed for the placeholder check after the file
        // is closed.
        std::memcpy(h.data(), block + k * Naklad_1::kSize, Naklad_1::kSize);
        if (h.n() == Num) {
          Pos = static_cast<int32_t>(first + k);
          found = h;
          break;
        }
      }
    }
    hz.close();
    // A header whose placeholder line is gone does not hold its number.
    if (Pos >= 0 && Num != 0) {
      bool placeholder = false;
      if (tl.tryOpen()) {
        placeholder = DocHeaderConfirmed(found, tl, Num);
        tl.close();
      }
      if (!placeholder) Pos = -1;
    } else {
      Pos = -1;
    }
  }
  Trace(QStringLiteral("OptiFind"));
}

// ---- Totals ----

namespace {
// Quantity times the price that f picks. Returned goods have a negative quantity and so lower the
// total.
template <class F>
double sumOf(const TStGCollect& body, F f) {
  double s = 0;
  for (int i = 0; i < body.Count(); ++i) {
    const Prihod_2& t = body.As<TNkElem>(i)->tl;
    s += t.kol() * f(t);
  }
  return s;
}
}  // namespace

double TShopSale::Summa_cen() const { return sumOf(*body_, [](const Prihod_2& t) { return t.cen(); }); }
double TShopSale::Summa_sum() const { return sumOf(*body_, [](const Prihod_2& t) { return t.sum(); }); }
double TShopSale::Summa_cz() const { return sumOf(*body_, [](const Prihod_2& t) { return t.cz(); }); }
double TShopSale::Summa_czg() const { return sumOf(*body_, [](const Prihod_2& t) { return t.czg(); }); }

std::vector<Prihod_2> TShopSale::rows() const {
  std::vector<Prihod_2> v;
  v.reserve(static_cast<size_t>(body_->Count()));
  for (int i = 0; i < body_->Count(); ++i) v.push_back(Line(i)->tl);
  return v;
}

// ---- Storing ----

void TShopSale::SaveDoc() {
  try {
    Save(false);
  } catch (const fs::IoError& e) {
    ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Продажа не сохранена: ") + e.text(), MsgIcon::Error});
  }
}

// Only builds the record. Its own number N is set by whoever appends it.
TAccountRec TShopSale::paymentRecord(double sum) const {
  const Globals& g = globals();
  TAccountRec r;
  const QDate wd = workDate();
  setDayMonthYear(r, wd);
  r.setKodI(zn.kod());
  r.setNameI(DocClientName(zn.kod(), zn.pl()).left(30));
  r.setKodP(g.DefShMoney);
  r.setNameP(NameKl(g.DefShMoney, false).left(30));
  r.setSum(sum);
  const QDate docDay = toQDate(EncodeDateSafe(zn.d(), zn.m(), zn.g()));
  // 1 when the payment falls on the invoice's own date, 2 on any other.
  r.setCodeB(wd == docDay ? 1 : 2);
  r.setDocKod(2);
  // Together with KodI this ties the payment to the invoice: paidIn matches on both, so changing
  // either would make the sale look unpaid.
  r.setDNom(zn.n());
  r.setSumB(g.FlagUseVal && !g.UseRub ? Summa_czg() : (zn.fw() ? sum : 0));
  r.setOrg_code(static_cast<uint8_t>(zn.org_code()));
  r.setDocNom(0);
  r.setOper(static_cast<uint8_t>(g.CurOperCode));
  r.setS_time(shopSaleNowDT());
  r.setComent(QStringLiteral("оплата накладной "));
  r.setComent2(QString());
  r.clearSplit();
  return r;
}

// Works out every record first and writes them together at Commit. It returns normally even when
// nothing was stored, so callers must look at stored_.
void TShopSale::Save(bool withPayment) {
  stored_ = false;
  const Globals& g = globals();
  // Collected under the lock and shown after it, so other workstations do not wait while the
  // cashier reads about negative stock.
  std::vector<QString> warnings;
  TAccountRec pay;
  bool payAppended = false;
  int32_t renumbered = 0;  // the number the database gave instead of the till's
  {
    // Covers everything from the number search to Commit. If it were released between, two tills
    // could take the same number or the same place at the end of a file.
    FlatStoreLocker lock(FlatLockWrite);
    Trace(QStringLiteral("Save"));
    // F1 and F2 are set further down when the sale is stored, so a header that already carries
    // either is not stored a second time.
    if (zn.f1() || zn.f2() || body_->Count() == 0) {
      SignalFindError();
      Trace(QStringLiteral("Save"));
      return;
    }
    int32_t n = zn.n(), pos = -1;
    // Moves up to the first free number: if two tills both began with 57, the second to save finds
    // it taken and becomes 58.
    for (OptiFind(n, pos); pos >= 0; OptiFind(n, pos)) ++n;
    zn.setN(n);
    std::vector<Prihod_2> lines = rows();
    // The database, where one is kept, takes the sale first; its refusal
    // leaves the files unwritten too.
    QString error;
    if (!retail::saleStorage().StoreSaleFirst(zn, lines, error)) {
      ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Продажа не сохранена: ") + error, MsgIcon::Error});
      Trace(QStringLiteral("Save"));
      return;
    }
    // StoreSaleFirst may change the number in zn. The cashier is told after the lock is released.
    if (zn.n() != n) renumbered = zn.n();
    zn.setF1(true);
    zn.setF2(true);
    ShopJournal j;

    // The invoice: placeholder and lines at the end of the lines file, the
    // header after the headers.
    Trace(QStringLiteral("WriteFile"));
    {
      TypedFile<Naklad_1> hz(fileTable().nz_a);
      TypedFile<Prihod_2> tl(fileTable().nt_a);
      if (!hz.tryOpen()) hz.rewrite();
      if (!tl.tryOpen()) tl.rewrite();
      // Bp is the placeholder's record and Ep the last line's. With 100 records in the file and 3
      // lines, the placeholder goes to 100, the lines to 101 to 103, Bp is 100 and Ep 103.
      const qint64 bp = tl.count();
      Prihod_2 nul;
      InitNulTl(nul);
      j.add(ShopJournal::Lines, bp, bytesOf(nul));
      for (size_t i = 0; i < lines.size(); ++i) j.add(ShopJournal::Lines, bp + 1 + qint64(i), bytesOf(lines[i]));
      zn.setBp(static_cast<int32_t>(bp));
      zn.setEp(static_cast<int32_t>(bp + qint64(lines.size())));
      stampHeader(zn);
      zn.setLastTime(zn.s_time());
      // Added after the flags, Bp, Ep and the stamp are set, since the journal gets a copy of the
      // bytes as they are now.
      j.add(ShopJournal::Headers, hz.count(), bytesOf(zn));
      hz.close();
      tl.close();
    }
    Trace(QStringLiteral("WriteFile"));

    // The stock of the lines' goods on the shop account.
    Trace(QStringLiteral("BzAccept"));
    {
      if (QFile::exists(fileTable().baza.path)) {
        // The mover works the records out; the sale's journal writes them.
        StockMover m;
        const qint64 kccCount = m.stockCount();
        const int32_t h = zn.h();
        // Each line is written off once, from the first card that carries
        // its goods: a second identical card must not lose the same stock.
        std::vector<char> done(static_cast<size_t>(body_->Count()), 0);
        const DocLines lines(*body_);
        lines.forEachMatch(m.cards(), SameBzTl, [&](qint64, const Baz& b, int i) {
          // The same sum as in LoadShopGoodsFile: the card's block start plus the account, in 64
          // bits.
          const qint64 at = int64_t(b.uk()) + h;
          // A damaged card (its stock block before the file, or an account
          // past the block) is passed over, as the sale always did.
          if (done[i] || b.uk() < 0 || h < 0 || h > g.KSMax || at >= kccCount) return;
          done[i] = 1;
          Kcc& k = m.stock(h, b.uk());
          const Prihod_2& t = Line(i)->tl;
          // A negative quantity puts goods back: 5 in stock less -2 gives 7. A result below zero
          // is still written, with a warning.
          const double left = k.kol() - t.kol();
          k.setKol(left);
          if (left < 0)
            warnings.push_back(TrimStrMode(t.name(), 5) + QStringLiteral("\n\r") +
                               QStringLiteral("Количество остатка меньше нуля ! / ") +
                               FmtKolType(1, g.DigitsKol, QStringLiteral("f"), left) + QStringLiteral(" /") +
                               QStringLiteral(" "));
        });
        for (const auto& [at, k] : m.changedStock()) j.add(ShopJournal::Stock, at, bytesOf(k));
      }
    }
    Trace(QStringLiteral("BzAccept"));

    if (withPayment) {
      TypedFile<TAccountRec> f(fileTable().balans);
      if (!f.tryOpen()) f.rewrite();
      // An empty money file first gets its head at record 0, so the first payment goes to record
      // 1; the max below gives the same place.
      if (f.count() == 0) j.add(ShopJournal::Money, 0, bytesOf(MoneyHeadRecord()));
      const qint64 at = std::max<qint64>(f.count(), 1);
      const double paid = paidIn(f, zn.n(), zn.kod());
      f.close();
      const double total = Summa_czg();
      // Only the unpaid rest is written, and nothing if it is under 0.00001.
      if (std::abs(total - paid) >= 0.00001) {
        pay = paymentRecord(total - paid);
        if (pay.Sum() != 0) {
          pay.setN(static_cast<int32_t>(at));
          j.add(ShopJournal::Money, at, bytesOf(pay));
          payAppended = true;
        }
      }
    }
    // zn must be final by now: restoreUnfinished compares the whole header, so a field changed
    // after this would make the stored sale unrecognisable.
    markUnfinished(true);
    j.Commit();
    OldDocNom = zn.n();
    // Set only once Commit has returned; if it throws, stored_ stays false and FiscalDoc reports
    // the sale as not stored.
    stored_ = true;
    Trace(QStringLiteral("Save"));
  }
  if (payAppended) retail::saleStorage().CopyPayment(pay);
  // Said as the editors say it, once the store's lock is given back.
  if (renumbered != 0) ShowDocWrittenAs(renumbered);
  for (const QString& w : warnings) ShowMessage({QStringLiteral("Предупреждение !"), w, MsgIcon::Warning});
}

// ---- Unfinished checkout ----

QString TShopSale::UnfinishedPath() {
  const QString t = globals().DirTemp.isEmpty() ? QDir::tempPath() : globals().DirTemp;
  return QDir(t).filePath(QStringLiteral("shopchk.dat"));
}

void TShopSale::markUnfinished(bool on) {
  const QString path = UnfinishedPath();
  if (!on) {
    QFile::remove(path);
    return;
  }
  // Written before the sale's journal: a marker whose header never reached
  // the header file names no sale and is dropped on reading.
  QSaveFile f(path);
  // A marker that cannot be written does not stop the sale; it only means an interrupted checkout
  // will not be offered again.
  if (!f.open(QIODevice::WriteOnly)) return;
  QDataStream out(&f);
  // The header file's path goes in as well, so that a marker left by work with another store is
  // not applied to this one.
  out << fileTable().nz_a.path << bytesOf(zn);
  (void)f.commit();
}

// Returns true when an interrupted sale was put back on the screen. A marker that is damaged,
// belongs to another store or matches no header is deleted, so it is not examined at each start.
bool TShopSale::restoreUnfinished() {
  const QString path = UnfinishedPath();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QDataStream in(&f);
  QString store;
  QByteArray head;
  in >> store >> head;
  f.close();
  if (in.status() != QDataStream::Ok || head.size() != Naklad_1::kSize || store != fileTable().nz_a.path) {
    QFile::remove(path);
    return false;
  }
  Naklad_1 want;
  std::memcpy(want.data(), head.constData(), Naklad_1::kSize);
  bool found = false;
  std::vector<Prihod_2> lines;
  {
    FlatStoreLockerIfFree lock(FlatLockRead);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    if (hz.tryOpen() && tl.tryOpen()) {
      // The sale's header is among the last ones: look from the end.
      for (qint64 i = hz.count() - 1; i >= 0 && i >= hz.count() - 1000; --i)
        if (hz.read(i) == want) {
          found = true;
          lines = ReadDocumentLines(tl, want);
          break;
        }
    }
    hz.close();
    tl.close();
  }
  if (!found) {
    QFile::remove(path);
    return false;
  }
  body_->FreeAll();
  for (const Prihod_2& t : lines) body_->AtInsert(body_->Count(), std::make_unique<TNkElem>(TNkElem::Create02(t)));
  zn = want;
  OldDocNom = zn.n();
  // Unfinished makes CodeEnter, CountEnter and Gift refuse changes, as these lines are already in
  // the store; the next FiscalDoc only pays.
  stored_ = true;
  Unfinished = true;
  SelRow = body_->Count() > 0 ? 0 : -1;
  LabItogInfo = QStringLiteral("Чек не завершен: продажа сохранена под № ") + QString::number(zn.n()) +
                QStringLiteral(", оплата не записана (F9)");
  if (onBody) onBody();
  SetInfo();
  return true;
}

// ---- Payment ----

double TShopSale::PaidSum() {
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<TAccountRec> f(fileTable().balans);
  if (!f.tryOpen()) return 0;
  const double s = paidIn(f, zn.n(), zn.kod());
  f.close();
  return s;
}

// Pays the rest without asking. Reading the paid sum and appending share one write lock, so a
// repeated call adds nothing: a total of 300 with 100 paid adds 200, and the next call finds 300.
void TShopSale::SetPlataNotQ() {
  if (!zn.f1()) return;
  TAccountRec r;
  bool appended = false;
  {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TAccountRec> f(fileTable().balans);
    if (!f.tryOpen()) f.rewrite();
    const double paid = paidIn(f, zn.n(), zn.kod());
    const double total = Summa_czg();
    if (std::abs(total - paid) >= 0.00001) {
      r = paymentRecord(total - paid);
      if (r.Sum() != 0) {
        AppendAccountRec(f, r, false);
        appended = true;
      }
    }
    f.close();
  }
  if (appended) retail::saleStorage().CopyPayment(r);
}

void TShopSale::SetPlata() {
  // F1 is not set until Save stores the sale, and a payment must not name an invoice that does not
  // exist.
  if (!zn.f1()) return;
  const Globals& g = globals();
  const double total = Summa_czg();
  // The paid sum is read under the lock, which is not held while the
  // operator is in the dialog: other workstations go on meanwhile.
  const double paid = PaidSum();
  auto alreadyPaid = [] {
    ShowMessage({QStringLiteral("Внимание !"), QStringLiteral("Оплата данной накладной была осуществлена раннее!"),
                 MsgIcon::Warning});
  };
  if (std::abs(total - paid) < 0.00001) {
    alreadyPaid();
    return;
  }
  const QDate today = sys::clock().today(), wd = workDate();
  const QDate pt = toQDate(zn.ptime());
  // Full days past ptime: due on the 1st and paid on the 4th gives 3. An unset, invalid or future
  // date gives 0.
  const int days = zn.ptime() > 0 && pt.isValid() && today > pt ? static_cast<int>(pt.daysTo(today)) : 0;
  // A draft with sum zero. The dialog's date, account, sum and comment replace its values below.
  TAccountRec pay = paymentRecord(0);
  TPlatDialPlusArgs a;
  a.Days = days;
  a.Fee = 0;
  a.SumDoc = total;
  a.SumFind = paid;
  a.Dat = fromQDate(wd);
  a.Money = g.DefShMoney;
  a.DopPlata = 0;
  a.PrimLen = 255;
  a.T1 = pay.CodeB();
  a.T2 = static_cast<uint8_t>(g.DefT2);
  a.Plan = false;
  const double plata = ExecPlatDialPlus(a);
  // Zero from the dialog means no payment: nothing is written and no message is shown.
  if (plata == 0) return;
  const QDate pd = toQDate(a.Dat);
  setDayMonthYear(pay, pd);
  pay.setSum(plata);
  pay.setKodP(a.Money);
  pay.setNameP(NameKl(a.Money, false).left(30));
  pay.setCodeB(a.T1);
  pay.setSumB(g.FlagUseVal && !g.UseRub ? total : (zn.fw() ? plata : a.DopPlata));
  pay.setComent((QStringLiteral("оплата накладной ") + a.Prim).left(100));
  // Copied once pay is complete, so the fine has the same date and money account.
  TAccountRec fine = pay;
  fine.clearSplit();
  fine.setKodI(g.KodFine);
  fine.setNameI(NameKl(g.KodFine, false).left(30));
  fine.setComent((QStringLiteral("накл. ") + QString::number(zn.n()) + QStringLiteral("  ") + pay.NameI()).left(100));
  fine.setSum(a.Fine);
  // Without the invoice number in DNom the fine is not counted by paidIn, so it does not reduce
  // what is owed on the invoice. The number appears only in the comment text.
  fine.setDocKod(0);
  fine.setDNom(0);
  fine.setSumB(0);
  fine.setDocNom(0);
  fine.setCodeB(a.T2);
  bool appended = false, fineAppended = false;
  {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TAccountRec> f(fileTable().balans);
    if (!f.tryOpen()) f.rewrite();
    // Another workstation may have paid it while the dialog was open.
    const double now = paidIn(f, zn.n(), zn.kod());
    // Read again because the first figure was taken before the dialog. If the invoice is now fully
    // paid, neither the payment nor the fine is written.
    if (std::abs(total - now) >= 0.00001) {
      AppendAccountRec(f, pay, false);
      appended = true;
      if (fine.Sum() != 0) {
        AppendAccountRec(f, fine, false);
        fineAppended = true;
      }
    }
    f.close();
  }
  if (!appended) {
    alreadyPaid();
    return;
  }
  // The copies are made after the lock is released, and only for records that were appended.
  retail::saleStorage().CopyPayment(pay);
  if (fineAppended) retail::saleStorage().CopyPayment(fine);
  ShowMessCode(28);
}

}  // namespace lmw
