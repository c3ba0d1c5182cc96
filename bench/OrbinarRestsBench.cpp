// The Орбинар report's daily stock: 5,000 goods codes over 45 days from
// 200,000 document lines, the rows attached to their manufacturer's codes
// (two goods codes a code) and merged, first against the least it must do
// (the lines' fields read and the rows' records written, raw, in memory
// where the rows are made), then against a plain loop summing the same
// lines into the same 45 days of each code.
#include <QRandomGenerator>
#include <cstring>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "base/text/CellTexts.h"
#include "exchange/makers/engine/StockDays.h"
#include "exchange/makers/familyb/OrbinarSet.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsDocs.h"

namespace {

using namespace lmw;

constexpr int kCodes = 5000, kLines = 200000, kDays = 45;
constexpr TDateTime kDate = 46400;

// The lines as the documents file lays them, one after another, with each
// line's date and sign beside them (its document header's).
struct Lines {
  std::vector<Prihod_2> t;
  std::vector<TDateTime> T;
  std::vector<int> sign;
  size_t size() const { return t.size(); }
};

const Lines& lines() {
  static const Lines l = [] {
    Lines out;
    QRandomGenerator g(45);
    out.t.resize(kLines);
    out.T.resize(kLines);
    out.sign.resize(kLines);
    for (int i = 0; i < kLines; ++i) {
      out.T[i] = kDate - 90 + g.bounded(0, 90);
      Prihod_2& t = out.t[i];
      t.setNn(1000 + g.bounded(0, kCodes));
      t.setKol(g.bounded(1, 20));
      t.setS(1);
      out.sign[i] = g.bounded(0, 3) == 0 ? 1 : -1;
    }
    return out;
  }();
  return l;
}

TimedRun g_pathMs, g_loopMs, g_rawMs;
bench::Digest g_sum;

// The goods cards' texts and weights the report gives each code's rows
// (the weights 0, as the lines' are: the rows' figures stay those digested).
struct Cards {
  std::vector<QString> name5, name7;
  std::vector<double> mip2;
};

const Cards& cards() {
  static const Cards c = [] {
    Cards out;
    for (int c = 0; c < kCodes; ++c) {
      out.name5.push_back(QStringLiteral("M%1").arg(c / 2));
      out.name7.push_back(QStringLiteral("U%1").arg(c % 7));
      out.mip2.push_back(0.0);
    }
    return out;
  }();
  return c;
}

// The rows of one run: the day stock of the lines, attached to their codes
// and merged, each code's kept rows given its card's weight and unit text
// as the report gives them.
maker::MergedRests orbinarRows(const std::vector<int32_t>& LT) {
  const Cards& of = cards();
  maker::StockDaysOptions o;
  o.DayCount = kDays;
  o.keepZeroRows = true;
  o.mip2OfFirstLine = true;  // the report's weights are its cards'
  maker::StockDays days(kDate, {}, o);
  // Read as the program reads the documents file in place: the headers
  // walked for each passing document's date, sign and lines (here a line
  // each), the lines then read in parts.
  const Lines& l = lines();
  std::vector<maker::StockDays::DocLines> docs(l.size());
  for (size_t i = 0; i < l.size(); ++i) docs[i] = {&l.t[i], 1, l.T[i], l.sign[i]};
  days.AddDocuments(docs);
  maker::RestsByName5Parts merged(int64_t(kDate) - kDays + 1, kDays);
  days.ForEachDayRowInParts(
      LT, [&](const std::vector<size_t>& rows) { merged.begin(rows); },
      [&](int p, const maker::StockDayRow* r, size_t n) {
        const size_t c = size_t(r[0].code - 1000);
        size_t kept = 0;
        TRecMarvik* k = merged.part(p).add(r, n, of.name5[c], kept);
        if (kept == 0) return;
        const double mip2 = of.mip2[c];
        for (size_t i = 0; i < kept; ++i) k[i].Mip2 = mip2;
        ShareText(of.name7[c], kept, [k](size_t i) -> QString& { return k[i].Name7; });
      });
  return merged.take();
}

void BM_OrbinarRests(benchmark::State& state) {
  lines();
  std::vector<int32_t> LT;
  for (int c = 0; c < kCodes; ++c) LT.push_back(1000 + c);
  cards();
  g_pathMs = bench::meanMs(state, [&] { benchmark::DoNotOptimize(orbinarRows(LT).size()); });
  if (!bench::digestOn()) return;
  // One more run, not timed, for the digest.
  g_sum.reset();
  orbinarRows(LT).forEach([](const TRecMarvik& r) {
    g_sum.add(int64_t(r.Code));
    for (double x : {r.Dat, r.Kol, r.Sum, r.KolPlus, r.SumPlus, r.KolMinus, r.SumMinus, r.ProcNDS, r.Mip2})
      g_sum.add(x);
    g_sum.add(r.Name);
    g_sum.add(r.Name5);
  });
}

void BM_PlainSum(benchmark::State& state) {
  const Lines& l = lines();
  std::vector<double> kol(size_t(kCodes) * kDays);
  g_loopMs = bench::meanMs(state, [&] {
    std::fill(kol.begin(), kol.end(), 0.0);
    for (size_t i = 0; i < l.size(); ++i) {
      const Prihod_2& t = l.t[i];
      double* d = &kol[size_t(int(t.nn()) - 1000) * kDays];
      for (int k = 0; k < kDays; ++k)
        if (l.T[i] < kDate - k) d[k] += l.sign[i] * t.kol();
    }
    benchmark::DoNotOptimize(kol.data());
  });
}

// The lines' date, group, code, quantity, price and sign read, and as many row records
// as a run makes (counted by a run before) written, raw.
void BM_RawLinesAndRows(benchmark::State& state) {
  const Lines& l = lines();
  std::vector<int32_t> LT;
  for (int c = 0; c < kCodes; ++c) LT.push_back(1000 + c);
  cards();
  const size_t rows = orbinarRows(LT).size();
  // What AddLine reads of every line: its date, group, code, quantity,
  // price and sign.
  struct Fields {
    double t, kol, nn, cz;
    int group, sign;
  };
  std::vector<Fields> in(l.size());
  const bench::PageBuffer row(sizeof(TRecMarvik), 1);
  bench::PageBuffer out(rows * sizeof(TRecMarvik));
  g_rawMs = bench::meanMs(state, [&] {
    for (size_t i = 0; i < l.size(); ++i) in[i] = {l.T[i], l.t[i].kol(), l.t[i].nn(), l.t[i].cz(), l.t[i].s(), l.sign[i]};
    benchmark::DoNotOptimize(in.data());
    for (size_t k = 0; k < rows; ++k) std::memcpy(out.data() + k * sizeof(TRecMarvik), row.data(), sizeof(TRecMarvik));
    benchmark::ClobberMemory();
  });
}

BENCHMARK(BM_RawLinesAndRows)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));
BENCHMARK(BM_OrbinarRests)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));
BENCHMARK(BM_PlainSum)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));

}  // namespace

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  // Before: the rows' merge compared every pair of rows; later, every row
  // was kept and the merge ran over them all.
  printRatioLine("Orbinar daily stock", g_pathMs, g_rawMs, {}, "program", "lines read + rows written raw");
  printRatioLine("Orbinar daily stock", g_pathMs, g_loopMs, {0, 5}, "program", "plain loop");
  g_sum.print("Orbinar daily stock");
  return 0;
}
