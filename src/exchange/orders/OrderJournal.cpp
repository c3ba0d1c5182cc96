#include "exchange/orders/OrderJournal.h"

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/ByteHash.h"
#include "base/Prefetch.h"
#include "base/messages/MessageCatalog.h"
#include "exchange/orders/OrderLogStorage.h"
#include "model/clients/KlientLookup.h"

namespace lmw::orders {

TDateTime OrderJournal::Since(const QDateTime& now) {
  return fromQDateTime(QDateTime(now.date(), QTime(0, 0))) - 5.0;
}

TDateTime OrderJournal::ClearCut(const QDateTime& now) {
  return fromQDateTime(QDateTime(now.date().addMonths(-2), QTime(0, 0)));
}

namespace {
// Records are appended as they happen, so the file is nearly always in time
// order already; sorting it anyway would move every record log n times.
// Rows of one time stay in file order.
bool byTime(const TLogPPCRec& a, const TLogPPCRec& b) { return a.Rec.DT() < b.Rec.DT(); }
}  // namespace

void OrderJournal::LoadJournal(const QDateTime& now) {
  fileRecords_ = -1;
  const TDateTime since = Since(now);
  qint64 records = 0;
  clearMarks();
  // Whether the rows came in time order is seen as they come, while each is at hand.
  bool inOrder = true;
  try {
    records = orderLogStorage().LoadInto(WinName, since, Items, [this, &inOrder](size_t from, size_t to) {
      for (size_t row = std::max<size_t>(from, 1); row < to && inOrder; ++row)
        if (Items[row].Rec.DT() < Items[row - 1].Rec.DT()) inOrder = false;
      markRange(from, to);
    });
  } catch (...) {
    // A load that failed half-way shows nothing rather than part of the days.
    Items.clear();
    Row = -1;
    throw;
  }
  if (!inOrder) {
    std::stable_sort(Items.begin(), Items.end(), byTime);
    MarkDoubles();  // rows keep their marks, but the table's row numbers are the old ones
  }
  fileRecords_ = records;
  loadedSince_ = since;
  Row = Items.empty() ? -1 : int(Items.size()) - 1;
}

bool OrderJournal::sortByTime(size_t from) {
  const auto mid = Items.begin() + ptrdiff_t(from);
  bool moved = false;
  if (!std::is_sorted(mid, Items.end(), byTime)) {
    std::stable_sort(mid, Items.end(), byTime);
    moved = true;
  }
  if (from == 0 || mid == Items.end() || !byTime(*mid, *(mid - 1))) return moved;
  // Rows added after an order go in among the rows held, after those of their time.
  std::inplace_merge(Items.begin(), mid, Items.end(), byTime);
  return true;
}

void OrderJournal::AddJournalRecord(const TLogPPC& rec, const QDateTime& now) {
  OrderLogStorage& st = orderLogStorage();
  st.Append(WinName, rec);
  // After an order only what is new is read, with the status of every item
  // held (what another workstation may have marked meanwhile); after a
  // clean-up or on a new day the journal loads anew.
  const size_t held = Items.size();
  if (fileRecords_ >= 0 && loadedSince_ == Since(now) && st.Refresh(WinName, loadedSince_, fileRecords_, Items)) {
    if (sortByTime(held))
      MarkDoubles();  // rows moved: the table's row numbers are the old ones
    else
      markFrom(held);
    Row = Items.empty() ? -1 : int(Items.size()) - 1;
    return;
  }
  LoadJournal(now);
}

namespace {
// "(нет)", the id of an order the handheld sent without one, as the record
// stores it (Windows-1251).
constexpr std::string_view kNoUid("(\xED\xE5\xF2)", 5);
}  // namespace

namespace {
// The table's hash of an id and client.
uint64_t keyHash(std::string_view uid, int32_t kl) {
  return HashBytes(uid.data(), uid.size(), uint64_t(uint32_t(kl)) << 8 | uid.size());
}
}  // namespace

// One pass with an open-addressed table of (UID, client) to the first row
// that had them: the journal is reloaded after every order, so a pairwise
// comparison would cost the square of its length each time. UIDs compare as
// their stored bytes: the code page maps bytes to characters one to one.
// Each slot keeps its key's hash beside the row, so that a probe looks at
// another row only when the hashes agree; the load marks each row as it
// copies it, while its bytes are at hand. Marks only ever come on as rows
// are added.
void OrderJournal::MarkDoubles() {
  clearMarks();
  markFrom(0);
}

void OrderJournal::markFrom(size_t from) { markRange(from, Items.size()); }

void OrderJournal::clearMarks() { std::fill(markTable_.begin(), markTable_.end(), uint64_t(0)); }

void OrderJournal::roomFor(size_t rows) {
  if (markTable_.size() * 3 >= 4 * rows) return;
  // Room for twice the rows marked, at most three quarters full: the room
  // the journal keeps is that of the whole file, months of orders. The rows
  // before are marked again in their order, so each key's first row stays.
  size_t cap = 16;
  while (cap * 3 < 8 * rows) cap *= 2;
  markTable_.assign(cap, 0);
  for (size_t k = 0; k < held_; ++k) markRow(k, rowHash(k));
}

uint64_t OrderJournal::rowHash(size_t i) const {
  return keyHash(Items[i].Rec.UIDView(), Items[i].Rec.KlCode());
}

// The table is larger than the caches hold beside the rows being copied:
// each row's slot is asked for a few rows ahead.
void OrderJournal::markRange(size_t from, size_t to) {
  if (to <= from) return;
  held_ = from;
  roomFor(to);
  constexpr size_t kAhead = 8;
  uint64_t ahead[kAhead];
  const size_t mask = markTable_.size() - 1;
  for (size_t i = from; i < to && i < from + kAhead; ++i) {
    ahead[i % kAhead] = rowHash(i);
    prefetchLine(&markTable_[size_t(ahead[i % kAhead]) & mask]);
  }
  for (size_t i = from; i < to; ++i) {
    const uint64_t hash = ahead[i % kAhead];
    if (i + kAhead < to) {
      ahead[i % kAhead] = rowHash(i + kAhead);
      prefetchLine(&markTable_[size_t(ahead[i % kAhead]) & mask]);
    }
    markRow(i, hash);
    held_ = i + 1;
  }
}

void OrderJournal::markRow(size_t i, uint64_t hash) {
  TLogPPCRec& it = Items[i];
  const std::string_view uid = it.Rec.UIDView();
  const int32_t kl = it.Rec.KlCode();
  it.FlagDbl = uid == kNoUid;
  const uint64_t tag = hash & ~uint64_t(0xFFFFFFFF);
  const size_t mask = markTable_.size() - 1;
  for (size_t h = size_t(hash) & mask;; h = (h + 1) & mask) {
    const uint64_t s = markTable_[h];
    if (s == 0) {
      markTable_[h] = tag | uint64_t(i + 1);
      return;
    }
    if ((s & ~uint64_t(0xFFFFFFFF)) != tag) continue;
    TLogPPCRec& first = Items[size_t(uint32_t(s)) - 1];
    if (first.Rec.KlCode() == kl && first.Rec.UIDView() == uid) {
      first.FlagDbl = true;
      it.FlagDbl = true;
      return;
    }
  }
}

bool OrderJournal::MarkDoc() {
  if (Row < 0 || Row >= int(Items.size())) return false;
  TLogPPCRec& it = Items[size_t(Row)];
  const int s = it.Rec.Status();
  it.Rec.setStatus(s < 10 ? s + 10 : s - 10);
  orderLogStorage().UpdateStatus(WinName, it.Ind, it.Rec);
  return true;
}

bool OrderJournal::ClearBlockFlag() {
  if (Row < 0 || Row >= int(Items.size())) return false;
  TLogPPCRec& it = Items[size_t(Row)];
  const int s = it.Rec.Status();
  if (s != 1 && s != 11) return false;
  it.Rec.setStatus(s - 1);
  orderLogStorage().UpdateStatus(WinName, it.Ind, it.Rec);
  return true;
}

bool OrderJournal::ClearJournal(const QDateTime& now) {
  OrderLogStorage& st = orderLogStorage();
  // The database keeps no record numbers: it clears at once.
  bool cleared = false, database = false;
  st.RunTwin([] {}, [&] {
    database = true;
    cleared = st.Clear(WinName, 0);
  });
  if (database) return cleared;
  if (!MesQuestionWarn(QStringLiteral("Выполнить очистку журнала ?"))) return false;
  if (!st.Clear(WinName, ClearCut(now))) return false;
  // The record numbers of the new file differ: the grid must not keep the old ones.
  LoadJournal(now);
  ShowMessCode(90);
  return true;
}

namespace {
QString percent(double v) {
  return v == 0 ? QStringLiteral("- ").rightJustified(7) : QString::number(v, 'f', 0).rightJustified(7);
}
}  // namespace

QStringList OrderJournal::Headings() {
  return {QStringLiteral("NN"), QStringLiteral("Время"), QStringLiteral(" Номер"), QStringLiteral("Уникальный номер"),
          QStringLiteral("   Клиент"), QStringLiteral("Сумма"), QStringLiteral("% исполнения"),
          QStringLiteral("% скидки"), QStringLiteral("  Информация о выполнении"), QStringLiteral("Организация"),
          QString(), QString()};
}

QString OrderJournal::Cell(int col, int row) const {
  if (row < 0 || row >= int(Items.size())) return {};
  const TLogPPCRec& it = Items[size_t(row)];
  const TLogPPC& r = it.Rec;
  auto dt = [](TDateTime t) { return toQDateTime(t).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); };
  switch (col) {
    case 0: return QStringLiteral(" ") + QString::number(row + 1);
    case 1: return dt(r.DT());
    case 2: return QStringLiteral(" ") + QString::number(r.DocNom());
    case 3: return r.UID();
    case 4: return r.KlName();
    case 5: return QString::number(r.SumDoc(), 'f', 2).rightJustified(10);
    case 6: return percent(it.ProcExe());
    case 7: return percent(r.ProcSale());
    case 8: return r.Prim();
    case 9: return DocOrgName(r.OrgCode());
    case 10: return dt(r.DT1());
    case 11: return dt(r.DT2());
    default: return {};
  }
}

QColor OrderJournal::TextColor(int row, const QColor& window) const {
  if (row < 0 || row >= int(Items.size())) return window;
  const TLogPPCRec& it = Items[size_t(row)];
  if (LogisticsColours) {
    if (it.Rec.Status() == 2) return QColor(128, 0, 128);
    if (it.Rec.DocNom() == 0 || it.Rec.Status() == 1) return QColor(255, 0, 0);
    return window;
  }
  QColor c = window;
  if (it.ProcExe() < 80) c = QColor(0, 0, 255);
  if (it.Rec.Status() == 1) c = QColor(255, 0, 0);
  if (it.Rec.Status() == 2) c = QColor(128, 0, 128);
  return c;
}

QColor OrderJournal::BackColor(int col, int row, const QColor& window) const {
  if (row < 0 || row >= int(Items.size())) return window;
  const TLogPPCRec& it = Items[size_t(row)];
  if (col == 3 && it.FlagDbl) return QColor(255, 255, 0);
  if (it.Rec.Status() >= 10) return QColor(192, 220, 192);
  return window;
}

}  // namespace lmw::orders
