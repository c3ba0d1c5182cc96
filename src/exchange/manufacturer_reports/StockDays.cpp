/*
 * Builds day-by-day stock rows for each goods code by adding opening balances and signed document
 * lines into blocks of DayCount rows. Lines first pass through a small ring of pending entries;
 * apply() adds them to the rows, and flush() empties the ring before an opening balance is added
 * or the rows are walked. AddLine raises made_ before the rows are actually zeroed, so the order
 * in which entries are applied matters. ForEachRunStockDay runs the whole sequence: opening
 * balances, documents, then the filtered walk.
 */
#include "exchange/manufacturer_reports/StockDays.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "base/NumberText.h"
#include "exchange/manufacturer_reports/MakerRepStorage.h"
#include "service/InitBaz.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"

namespace lmw::maker {

namespace {

// Scope guard: the collection is closed on the early return, after the loop, and when the callback
// throws.
struct InitBazCloser {
  ~InitBazCloser() { CloseInitBaz(); }
};

}  // namespace

StockDays::StockDays(TDateTime date, const GroupSet& groups, StockDaysOptions options)
    : date_(std::trunc(date)), groups_(groups), o_(options), index_(0) {
  // DayCount is cast to size_t for block sizes and offsets, where a negative count would become
  // enormous.
  if (o_.DayCount < 0) o_.DayCount = 0;
}

// Returns the block of a code, making it on first sight. The block number is the position in
// codes_ and made_, so these grow together, and names_of_ by DayCount entries where names are
// kept.
uint32_t StockDays::blockOf(int32_t code) {
  const uint32_t next = uint32_t(codes_.size());
  if (code >= 0 && code < kDirect) {
    // Growing to twice the code plus 1024 keeps resizes rare: code 1001 on an empty table makes
    // 3026 entries, all kNone. The cap at kDirect still covers every code that reaches this
    // branch.
    if (size_t(code) >= direct_.size()) direct_.resize(std::min<size_t>(kDirect, size_t(code) * 2 + 1024), kNone);
    uint32_t& b = direct_[size_t(code)];
    if (b != kNone) return b;
    b = next;
  } else {
    // Negative codes and those from kDirect up come here. Going through uint32_t keeps the key
    // within 32 bits: -1 becomes 4294967295.
    auto [slot, isNew] = index_.emplace(uint64_t(uint32_t(code)), next);
    if (!isNew) return *slot;
  }
  codes_.push_back(code);
  made_.push_back(0);
  // A row's figures are set to 0 when it is made (makeRows).
  if (next % kChunk == 0)
    chunks_.push_back(std::make_unique_for_overwrite<double[]>(kChunk * kFields * size_t(o_.DayCount)));
  if (o_.nameFromCard) names_of_.resize(names_of_.size() + size_t(o_.DayCount), -1);
  return next;
}

void StockDays::makeRows(uint32_t b, int from, int to) {
  for (int f = 0; f < kFields; ++f) std::fill(field(b, Field(f)) + from, field(b, Field(f)) + to, 0.0);
}

size_t StockDays::rowCount() const {
  size_t n = 0;
  for (const int32_t m : made_) n += size_t(m);
  return n;
}

// The name is stored once per call and the rows hold its index, so a long run of days costs one
// string. Equal names from separate calls are not merged.
void StockDays::nameRows(uint32_t b, int from, int to, const QString& name) {
  names_ << name.trimmed().left(120);
  std::fill(names(b) + from, names(b) + to, int32_t(names_.size() - 1));
}

void StockDays::AddOpening(const Baz& card, double q0, double v0) {
  if (!GroupPasses(groups_, card.s()) || o_.DayCount == 0) return;
  if (o_.wholeUnits) q0 = std::trunc(q0);
  // Pending lines have already raised made_, but their rows are zeroed only in apply(). Were the
  // opening added before that, apply() would wipe it from those rows.
  flush();  // the lines before it add first
  const uint32_t b = blockOf(static_cast<int32_t>(std::trunc(card.model())));
  const int n = o_.DayCount, made = made_[b];
  // Only the missing rows are made here; rows that lines made earlier keep the rate, weight and
  // name they got then.
  if (made < n) {
    makeRows(b, made, n);
    if (o_.mip2FromCard) std::fill(field(b, kMadeMip2) + made, field(b, kMadeMip2) + n, card.mip2());
    if (o_.ndsFromCard) std::fill(field(b, kMadeNDS) + made, field(b, kMadeNDS) + n, card.pnds());
    if (o_.nameFromCard) nameRows(b, made, n, card.name());
    made_[b] = n;
  }
  double* kol = field(b, kKol);
  double* sum = field(b, kSum);
  // An opening balance stands on every day, so it goes into all n rows and counts as no day's
  // movement.
  for (int k = 0; k < n; ++k) {
    kol[k] += q0;
    sum[k] += v0;
  }
}

void StockDays::AddOpeningBalances() {
  ForEachOpeningBalance(groups_, o_.FlagS ? o_.ShS : -1,
                        [this](const Baz& b, double q, double z) { AddOpening(b, q, z); });
}

void ForEachOpeningBalance(const GroupSet& groups, int exclude,
                           const std::function<void(const Baz& card, double q, double value)>& fn) {
  OpenInitBaz(0);  // the store's own opening balances: every document is added to them
  InitBazCloser closer;
  TInitBazCollect* ib = CurInitBaz();
  // Without a collection fn is not called at all, and the guard still closes.
  if (!ib) return;
  for (int i = 0; i < ib->Count(); ++i) {
    Baz b;
    ib->InitBzRec(i, b);
    if (!GroupPasses(groups, b.s())) continue;
    double q = 0, z = 0, u = 0;
    ib->ReadRecKolSumD(b, -1, ib->GetID(i), q, z, u);
    // The excluded account is read separately and taken off quantity and value; a negative
    // exclude, as AddOpeningBalances passes without FlagS, takes nothing off.
    if (exclude >= 0) {
      double q1 = 0, z1 = 0, u1 = 0;
      ib->ReadRecKolSumD(b, exclude, ib->GetID(i), q1, z1, u1);
      q -= q1;
      z -= z1;
    }
    fn(b, q, z);
  }
}

void StockDays::AddLine(TDateTime T, const Prihod_2& t, int sign) {
  if (!GroupPasses(groups_, t.s())) return;
  T = std::trunc(T);
  // Only the rows after the document's day see it: k < date - T.
  const double span = date_ - T;
  // A line dated the 7th with report date the 10th has span 3 and reaches k = 0, 1, 2, the rows of
  // the 10th, 9th and 8th. A line dated on the report date or later reaches none. The minimum is
  // taken before the cast, so a very old date cannot overflow int.
  const int upto = span <= 0 ? 0 : int(std::min<double>(o_.DayCount, span));
  if (upto == 0) return;
  // With wholeUnits the value follows the truncated quantity: 2.7 at price 10 enters as 2 and 20.
  const double q = o_.wholeUnits ? std::trunc(t.kol()) : t.kol(), v = q * t.cz();
  const uint32_t b = blockOf(static_cast<int32_t>(std::trunc(t.nn())));
  Pending p;
  p.b = b;
  p.upto = upto;
  // The old count goes into the pending entry and made_ is raised at once, so a second line of the
  // same code, arriving while this one waits, does not claim the same rows as new.
  p.madeFrom = made_[b];
  p.pnds = 0;
  if (p.madeFrom < upto) {
    p.pnds = t.pnds();
    if (o_.nameFromCard) nameRows(b, p.madeFrom, upto, t.name());
    made_[b] = upto;
  }
  // Numbers start at 1, which leaves 0 in kLastLine to mean that no line ended at that row.
  p.line = ++lines_;
  // Signed once: the same figures the rows would add one by one.
  p.sq = sign * q;
  p.sv = sign * v;
  p.mip2 = t.kmp2();
  // The movement of day T is the row of T + 1; a return (a negative line)
  // moves the other way, valued by its size.
  const int k = int(span) - 1;
  // With span 3 the movement belongs to k = 2. If DayCount is 2, that row lies outside the window:
  // the line still changes the stock of both rows but shows as no movement.
  p.moveAt = k < 0 || k >= upto ? -1 : k;
  p.in = sign > 0 ? q >= 0 : q < 0;
  p.aq = std::fabs(q);
  p.av = q >= 0 ? v : p.aq * t.cz();
  for (const Field f : {kKol, kSum}) {
    const char* from = reinterpret_cast<const char*>(field(b, f));
    for (size_t at = 0; at < size_t(upto) * sizeof(double); at += 64) reports::prefetchLine(from + at);
  }
  reports::prefetchLine(field(b, kLastMip2) + upto - 1);
  reports::prefetchLine(field(b, kLastLine) + upto - 1);
  if (p.moveAt >= 0) reports::prefetchLine(field(b, p.in ? kKolPlus : kKolMinus) + p.moveAt);
  // When all 16 slots are taken the oldest entry is applied, freeing its slot for the new one.
  // Lines must be applied in arrival order, since an earlier line may zero the rows a later one
  // adds to.
  if (pendingCount_ == kAhead) {
    apply(pending_[pendingAt_]);
    pendingAt_ = (pendingAt_ + 1) % kAhead;
    --pendingCount_;
  }
  pending_[(pendingAt_ + pendingCount_++) % kAhead] = p;
}

void StockDays::flush() {
  for (; pendingCount_ > 0; --pendingCount_) {
    apply(pending_[pendingAt_]);
    pendingAt_ = (pendingAt_ + 1) % kAhead;
  }
}

void StockDays::apply(const Pending& p) {
  const uint32_t b = p.b;
  // The rows this line created are zeroed first, then take its VAT rate and weight, and only then
  // its quantity and value.
  if (p.madeFrom < p.upto) {
    makeRows(b, p.madeFrom, p.upto);
    std::fill(field(b, kMadeNDS) + p.madeFrom, field(b, kMadeNDS) + p.upto, p.pnds);
    std::fill(field(b, kMadeMip2) + p.madeFrom, field(b, kMadeMip2) + p.upto, p.mip2);
  }
  double* kol = field(b, kKol);
  double* sum = field(b, kSum);
  for (int k = 0; k < p.upto; ++k) {
    kol[k] += p.sq;
    sum[k] += p.sv;
  }
  field(b, kLastMip2)[p.upto - 1] = p.mip2;
  field(b, kLastLine)[p.upto - 1] = p.line;
  if (p.moveAt < 0) return;
  if (p.in) {
    field(b, kKolPlus)[p.moveAt] += p.aq;
    field(b, kSumPlus)[p.moveAt] += p.av;
  } else {
    field(b, kKolMinus)[p.moveAt] += p.aq;
    field(b, kSumMinus)[p.moveAt] += p.av;
  }
}

void StockDays::ForEachRow(const TextKeyMap<bool>& LT, const std::function<void(const TRecMarvik&)>& fn) {
  flush();
  struct Code {
    QByteArray text;
    uint32_t block;
  };
  std::vector<Code> order;
  order.reserve(codes_.size());
  for (uint32_t b = 0; b < codes_.size(); ++b) order.push_back({QByteArray::number(codes_[b]), b});
  // The keys hold digits, "-" and a date of fixed width: compared as text
  // they order by the code's decimal text, then by date, and the bytes of
  // that text order as the sorted lists' collation does ("10" before "9",
  // "-" before every digit).
  std::sort(order.begin(), order.end(), [](const Code& a, const Code& b) { return a.text < b.text; });
  TRecMarvik out;
  for (const Code& c : order) {
    if (!LT.contains(QString::fromLatin1(c.text))) continue;
    const uint32_t b = c.block;
    double* f[kFields];
    for (int i = 0; i < kFields; ++i) f[i] = field(b, Field(i));
    // The weight of each row's last line (of none: the row's making), from
    // the latest line of those that reach it.
    double lastLine = 0, lastMip2 = 0;
    for (int k = made_[b] - 1; k >= 0; --k) {
      if (f[kLastLine][k] > lastLine) {
        lastLine = f[kLastLine][k];
        lastMip2 = f[kLastMip2][k];
      }
      if (o_.zeroTinySums) {
        if (std::fabs(f[kKol][k]) <= 1e-12) f[kSum][k] = 0;
        if (std::fabs(f[kKolPlus][k]) <= 1e-12) f[kSumPlus][k] = 0;
        if (std::fabs(f[kKolMinus][k]) <= 1e-12) f[kSumMinus][k] = 0;
      }
      if (!o_.keepZeroRows && std::fabs(f[kKol][k]) <= 0.001 && std::fabs(f[kKolPlus][k]) <= 0.001 &&
          std::fabs(f[kKolMinus][k]) <= 0.001)
        continue;
      if (o_.onlyPositive && !(f[kKol][k] > 0)) continue;
      out.Code = codes_[b];
      out.Dat = date_ - k;
      out.Kol = f[kKol][k];
      out.Sum = f[kSum][k];
      out.KolPlus = f[kKolPlus][k];
      out.SumPlus = f[kSumPlus][k];
      out.KolMinus = f[kKolMinus][k];
      out.SumMinus = f[kSumMinus][k];
      out.ProcNDS = f[kMadeNDS][k];
      out.Mip2 = o_.mip2OfFirstLine || lastLine == 0 ? f[kMadeMip2][k] : lastMip2;
      const int32_t name = o_.nameFromCard ? names(b)[k] : -1;
      out.Name = name < 0 ? QString() : names_[name];
      fn(out);
    }
  }
}

StockDaysOptions RunStockOptions(const MakerRun& run, MakerRepStorage& st) {
  StockDaysOptions o;
  o.DayCount = run.DayCount;
  o.FlagS = run.FlagS;
  o.ShS = run.ShS;
  o.zeroTinySums = st.ZeroesTinySums();
  return o;
}

void ForEachRunStockDay(const MakerRun& run, MakerRepStorage& st, const StockDaysOptions& o,
                        const std::function<void(const TRecMarvik&)>& fn) {
  // With the opening pass first, the rows of a code that has a balance are made by that pass, so
  // their kMade* figures come from the card options and not from the first document line.
  StockDays days(run.date, run.GrSet, o);
  st.OpeningBalances(days);
  st.StockDocuments(run, days);
  days.ForEachRow(run.LT, fn);
}

QString StockDayLine(const TRecMarvik& r, const QString& store) {
  const QChar tab('\t');
  // The row of day D carries the closing stock of D - 1, so a row dated the 8th is printed under
  // the 7th.
  return toQDate(r.Dat - 1).toString(QStringLiteral("dd.MM.yyyy")) + tab + FmtNumPoint(1, 3, r.KolBegin()) + tab +
         FmtNumPoint(1, 3, r.Kol) + tab + QString::number(r.Code) + tab + store;
}

}  // namespace lmw::maker
