#include "exchange/manufacturer_reports/StockDays.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/NumberText.h"
#include "service/InitBaz.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"

namespace lmw::maker {

namespace {

uint64_t keyOf(int32_t code, int k) { return (uint64_t(uint32_t(code)) << 16) | uint64_t(k); }

struct InitBazCloser {
  ~InitBazCloser() { CloseInitBaz(); }
};

}  // namespace

StockDays::StockDays(TDateTime date, const GroupSet& groups, StockDaysOptions options)
    : date_(std::trunc(date)), groups_(groups), o_(options), index_(8192) {}

TRecMarvik* StockDays::rowOf(int32_t code, int k, bool& created) {
  auto [slot, isNew] = index_.emplace(keyOf(code, k), uint32_t(rows_.size()));
  created = isNew;
  if (isNew) {
    TRecMarvik r;
    r.Code = code;
    r.Dat = date_ - k;
    rows_.push_back(std::move(r));
  }
  return &rows_[*slot];
}

void StockDays::AddOpening(const Baz& card, double q0, double v0) {
  if (!GroupPasses(groups_, card.s())) return;
  const auto code = static_cast<int32_t>(std::trunc(card.model()));
  for (int k = 0; k < o_.DayCount; ++k) {
    bool created = false;
    TRecMarvik* r = rowOf(code, k, created);
    r->Kol += q0;
    r->Sum += v0;
    if (created) {
      if (o_.mip2FromCard) r->Mip2 = card.mip2();
      if (o_.ndsFromCard) r->ProcNDS = card.pnds();
      if (o_.nameFromCard) r->Name = card.name().trimmed().left(120);
    }
  }
}

void StockDays::AddOpeningBalances() {
  OpenInitBaz(0);  // the store's own opening balances: every document is added to them
  InitBazCloser closer;
  TInitBazCollect* ib = CurInitBaz();
  if (!ib) return;
  for (int i = 0; i < ib->Count(); ++i) {
    Baz b;
    ib->InitBzRec(i, b);
    if (!GroupPasses(groups_, b.s())) continue;
    double q = 0, z = 0, u = 0;
    ib->ReadRecKolSumD(b, -1, ib->GetID(i), q, z, u);
    if (o_.FlagS) {
      double q1 = 0, z1 = 0, u1 = 0;
      ib->ReadRecKolSumD(b, o_.ShS, ib->GetID(i), q1, z1, u1);
      q -= q1;
      z -= z1;
    }
    AddOpening(b, q, z);
  }
}

void StockDays::AddLine(TDateTime T, const Prihod_2& t, int sign) {
  if (!GroupPasses(groups_, t.s())) return;
  T = std::trunc(T);
  const auto code = static_cast<int32_t>(std::trunc(t.nn()));
  const double q = t.kol(), v = q * t.cz();
  // Only the rows after the document's day see it.
  const double span = date_ - T;
  const int upto = span <= 0 ? 0 : int(std::min<double>(o_.DayCount, span));
  for (int k = 0; k < upto; ++k) {
    bool created = false;
    TRecMarvik* r = rowOf(code, k, created);
    r->Kol += sign * q;
    r->Sum += sign * v;
    r->Mip2 = t.kmp2();
    if (created) {
      r->ProcNDS = t.pnds();
      if (o_.nameFromCard) r->Name = t.name().trimmed().left(120);
    }
    if (T != r->Dat - 1) continue;
    const bool in = sign > 0 ? q >= 0 : q < 0;
    // A return (a negative line) moves the other way, valued by its size.
    const double aq = std::fabs(q), av = q >= 0 ? v : aq * t.cz();
    if (in) {
      r->KolPlus += aq;
      r->SumPlus += av;
    } else {
      r->KolMinus += aq;
      r->SumMinus += av;
    }
  }
}

void StockDays::ForEachRow(const TextKeyMap<bool>& LT, const std::function<void(const TRecMarvik&)>& fn) {
  std::vector<uint32_t> order(rows_.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const TRecMarvik &x = rows_[a], &y = rows_[b];
    return x.Code != y.Code ? x.Code < y.Code : x.Dat < y.Dat;
  });
  struct Run {
    QByteArray text;
    size_t from, to;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j < order.size() && rows_[order[j]].Code == rows_[order[i]].Code) ++j;
    runs.push_back({QByteArray::number(rows_[order[i]].Code), i, j});
    i = j;
  }
  // The keys hold digits, "-" and a date of fixed width: compared as text
  // they order by the code's decimal text, then by date, and the bytes of
  // that text order as the sorted lists' collation does ("10" before "9",
  // "-" before every digit).
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.text < b.text; });
  for (const Run& run : runs) {
    if (!LT.contains(QString::fromLatin1(run.text))) continue;
    for (size_t i = run.from; i < run.to; ++i) {
      TRecMarvik& r = rows_[order[i]];
      if (o_.zeroTinySums) {
        if (std::fabs(r.Kol) <= 1e-12) r.Sum = 0;
        if (std::fabs(r.KolPlus) <= 1e-12) r.SumPlus = 0;
        if (std::fabs(r.KolMinus) <= 1e-12) r.SumMinus = 0;
      }
      if (std::fabs(r.Kol) <= 0.001 && std::fabs(r.KolPlus) <= 0.001 && std::fabs(r.KolMinus) <= 0.001) continue;
      if (o_.onlyPositive && !(r.Kol > 0)) continue;
      fn(r);
    }
  }
}

QString StockDayLine(const TRecMarvik& r, const QString& store) {
  const QChar tab('\t');
  return toQDate(r.Dat - 1).toString(QStringLiteral("dd.MM.yyyy")) + tab + FmtNumPoint(1, 3, r.KolBegin()) + tab +
         FmtNumPoint(1, 3, r.Kol) + tab + QString::number(r.Code) + tab + store;
}

}  // namespace lmw::maker
