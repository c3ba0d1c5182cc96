#include "exchange/makers/engine/StockDays.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "base/NumberText.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "service/InitBaz.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"

namespace lmw::maker {

namespace {

struct InitBazCloser {
  ~InitBazCloser() { CloseInitBaz(); }
};

}  // namespace

StockDays::StockDays(TDateTime date, const GroupSet& groups, StockDaysOptions options)
    : date_(std::trunc(date)), groups_(groups), o_(options), index_(8192) {
  if (o_.DayCount < 0) o_.DayCount = 0;
}

StockDays::Day* StockDays::blockOf(int32_t code) {
  auto [slot, isNew] = index_.emplace(uint64_t(uint32_t(code)), uint32_t(codes_.size()));
  const uint32_t b = *slot;
  if (isNew) {
    codes_.push_back(code);
    if (b % kChunk == 0) chunks_.push_back(std::make_unique<Day[]>(kChunk * size_t(o_.DayCount)));
  }
  return block(b);
}

size_t StockDays::rowCount() const {
  size_t n = 0;
  for (uint32_t b = 0; b < codes_.size(); ++b)
    for (int k = 0; k < o_.DayCount; ++k) n += block(b)[k].present ? 1 : 0;
  return n;
}

void StockDays::AddOpening(const Baz& card, double q0, double v0) {
  if (!GroupPasses(groups_, card.s()) || o_.DayCount == 0) return;
  if (o_.wholeUnits) q0 = std::trunc(q0);
  Day* days = blockOf(static_cast<int32_t>(std::trunc(card.model())));
  auto nameOf = [this](const QString& n) {
    names_ << n.trimmed().left(120);
    return int32_t(names_.size() - 1);
  };
  for (int k = 0; k < o_.DayCount; ++k) {
    Day& r = days[k];
    if (!r.present) {
      r.present = true;
      if (o_.mip2FromCard) r.Mip2 = card.mip2();
      if (o_.ndsFromCard) r.ProcNDS = card.pnds();
      if (o_.nameFromCard) r.name = nameOf(card.name());
    }
    r.Kol += q0;
    r.Sum += v0;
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
  if (!ib) return;
  for (int i = 0; i < ib->Count(); ++i) {
    Baz b;
    ib->InitBzRec(i, b);
    if (!GroupPasses(groups, b.s())) continue;
    double q = 0, z = 0, u = 0;
    ib->ReadRecKolSumD(b, -1, ib->GetID(i), q, z, u);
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
  const int upto = span <= 0 ? 0 : int(std::min<double>(o_.DayCount, span));
  if (upto == 0) return;
  const double q = o_.wholeUnits ? std::trunc(t.kol()) : t.kol(), v = q * t.cz(), mip2 = t.kmp2();
  Day* days = blockOf(static_cast<int32_t>(std::trunc(t.nn())));
  auto nameOf = [this](const QString& n) {
    names_ << n.trimmed().left(120);
    return int32_t(names_.size() - 1);
  };
  for (int k = 0; k < upto; ++k) {
    Day& r = days[k];
    const bool made = !r.present;
    if (made) {
      r.present = true;
      r.ProcNDS = t.pnds();
      if (o_.nameFromCard) r.name = nameOf(t.name());
    }
    r.Kol += sign * q;
    r.Sum += sign * v;
    if (made || !o_.mip2OfFirstLine) r.Mip2 = mip2;
  }
  // The movement of day T is the row of T + 1.
  const int k = int(span) - 1;
  if (k < 0 || k >= upto) return;
  Day& r = days[k];
  // A return (a negative line) moves the other way, valued by its size.
  const bool in = sign > 0 ? q >= 0 : q < 0;
  const double aq = std::fabs(q), av = q >= 0 ? v : aq * t.cz();
  if (in) {
    r.KolPlus += aq;
    r.SumPlus += av;
  } else {
    r.KolMinus += aq;
    r.SumMinus += av;
  }
}

void StockDays::ForEachRow(const TextKeyMap<bool>& LT, const std::function<void(const TRecMarvik&)>& fn) {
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
    Day* days = block(c.block);
    for (int k = o_.DayCount - 1; k >= 0; --k) {
      Day& r = days[k];
      if (!r.present) continue;
      if (o_.zeroTinySums) {
        if (std::fabs(r.Kol) <= 1e-12) r.Sum = 0;
        if (std::fabs(r.KolPlus) <= 1e-12) r.SumPlus = 0;
        if (std::fabs(r.KolMinus) <= 1e-12) r.SumMinus = 0;
      }
      if (!o_.keepZeroRows && std::fabs(r.Kol) <= 0.001 && std::fabs(r.KolPlus) <= 0.001 &&
          std::fabs(r.KolMinus) <= 0.001)
        continue;
      if (o_.onlyPositive && !(r.Kol > 0)) continue;
      out.Code = codes_[c.block];
      out.Dat = date_ - k;
      out.Kol = r.Kol;
      out.Sum = r.Sum;
      out.KolPlus = r.KolPlus;
      out.SumPlus = r.SumPlus;
      out.KolMinus = r.KolMinus;
      out.SumMinus = r.SumMinus;
      out.ProcNDS = r.ProcNDS;
      out.Mip2 = r.Mip2;
      out.Name = r.name < 0 ? QString() : names_[r.name];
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
  StockDays days(run.date, run.GrSet, o);
  st.OpeningBalances(days);
  st.StockDocuments(run, days);
  days.ForEachRow(run.LT, fn);
}

QString StockDayLine(const TRecMarvik& r, const QString& store) {
  const QChar tab('\t');
  return toQDate(r.Dat - 1).toString(QStringLiteral("dd.MM.yyyy")) + tab + FmtNumPoint(1, 3, r.KolBegin()) + tab +
         FmtNumPoint(1, 3, r.Kol) + tab + QString::number(r.Code) + tab + store;
}

}  // namespace lmw::maker
