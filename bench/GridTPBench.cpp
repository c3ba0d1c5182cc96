// The goods-by-buyer chessboard: 2,000 goods by 300 buyers from 100,000
// client and goods rows, built by the report's grid, first against the
// least it must do (the rows' fields read and the grid's cells written,
// raw, in a table of the grid's size with the texts' bytes beside), then against a plain
// loop that fills the same cells from a hash map, in one run.
#include <benchmark/benchmark.h>

#include <QString>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "base/NumberText.h"
#include "reports/sales/cubes/GridTP.h"

using namespace lmw;
using namespace lmw::bench;

namespace {

TimedRun g_grid, g_plain, g_raw;
Digest g_cells;

void fill(reports::TGridTP& s) {
  s.StGRep.clear();
  uint32_t x = 12345;
  for (int32_t kod = 1001; kod < 1001 + 300; ++kod)
    for (int k = 0; k < 334; ++k) {
      x = x * 1664525u + 1013904223u;
      auto r = std::make_unique<TRecGridTP>(TRecGridTP::CreateNul(kod, double(1 + x % 2000)));
      r->Name = QStringLiteral("Товар %1").arg(int(r->NN));
      r->Mip = 12, r->Mip2 = 0.5, r->Kol = 30, r->Sum = 1500;
      s.StGRep.push_back(std::move(r));
    }
}

void BM_GridTP(benchmark::State& state) {
  reports::TGridTP s;
  s.C.CBoxSum = true;
  for (auto _ : state) {
    fill(s);
    RunTimer t;
    s.PrintGrid();
    g_grid = t.run();
    state.SetIterationTime(g_grid.ms / 1000);
    state.counters["cells"] = double(s.StGrid.rows) * s.StGrid.cols;
    g_cells.reset();
    if (digestOn()) g_cells.add(s.StGrid.texts);
  }
}

// The same cells from a hash map of the rows by client and goods.
void BM_PlainHashFill(benchmark::State& state) {
  reports::TGridTP s;
  for (auto _ : state) {
    fill(s);
    RunTimer t;
    std::unordered_map<uint64_t, const TRecGridTP*> cells;
    std::vector<double> goods;
    std::vector<int32_t> buyers;
    std::unordered_map<uint64_t, int> seenGoods, seenBuyers;
    for (size_t i = s.StGRep.size(); i-- > 0;) {
      const TRecGridTP& r = *s.StGRep[i];
      if (seenGoods.emplace(uint64_t(r.NN), 0).second) goods.push_back(r.NN);
      if (seenBuyers.emplace(uint64_t(r.CodeKl), 0).second) buyers.push_back(r.CodeKl);
      cells.emplace(uint64_t(r.CodeKl) << 32 | uint64_t(r.NN), &r);
    }
    std::vector<QString> out(goods.size() * buyers.size());
    size_t n = 0;
    for (int32_t b : buyers)
      for (double g : goods) {
        auto it = cells.find(uint64_t(b) << 32 | uint64_t(g));
        QString& c = out[n++];
        if (it != cells.end())
          c = FmtKolType(1, 2, QStringLiteral("f"), it->second->Kol / 12) + QStringLiteral(" / ") +
              FmtNumDash(1, 2, it->second->Sum);
      }
    benchmark::DoNotOptimize(out.data());
    g_plain = t.run();
    state.SetIterationTime(g_plain.ms / 1000);
  }
}

// The rows' fields read and the grid's cells (their texts made by a run
// before, outside the timing) written raw where a table of the grid's size
// keeps them: each cell's place in the table written, empty or pointing at
// its text's bytes, copied into one room as large as all the texts. The
// path must do as much: every cell of its table is visited (a last run's
// text let go) and each figure's text written into the grid's blocks.
void BM_RawRowsAndCells(benchmark::State& state) {
  reports::TGridTP s;
  s.C.CBoxSum = true;
  fill(s);
  s.PrintGrid();
  const QStringList cells = s.StGrid.texts;
  struct Fields {
    double nn, mip, mip2, kol, sum;
    int32_t kl;
  };
  std::vector<Fields> rows(s.StGRep.size());
  // A cell as the table holds it: its text's block, bytes and length.
  struct Cell {
    void* block;
    const char16_t* at;
    qsizetype size;
  };
  static_assert(sizeof(Cell) == sizeof(QString));
  size_t units = 0;
  for (const QString& t : cells) units += size_t(t.size()) + 1;
  PageBuffer table(size_t(cells.size()) * sizeof(Cell)), bytes(units * sizeof(char16_t));
  for (auto _ : state) {
    fill(s);
    RunTimer t;
    uint64_t sum = 0;
    for (size_t i = 0; i < s.StGRep.size(); ++i) {
      const TRecGridTP& r = *s.StGRep[i];
      rows[i] = {r.NN, r.Mip, r.Mip2, r.Kol, r.Sum, r.CodeKl};
      sum += static_cast<uint64_t>(r.Name.size());
    }
    benchmark::DoNotOptimize(rows.data());
    Cell* const to = reinterpret_cast<Cell*>(table.data());
    char16_t* const room = reinterpret_cast<char16_t*>(bytes.data());
    size_t at = 0;
    for (qsizetype i = 0; i < cells.size(); ++i) {
      const QString& c = cells[i];
      const size_t n = size_t(c.size());
      if (n == 0) {
        to[i] = {nullptr, nullptr, 0};
        continue;
      }
      std::memcpy(room + at, c.utf16(), n * sizeof(char16_t));
      room[at + n] = 0;
      to[i] = {room, room + at, qsizetype(n)};
      at += n + 1;
    }
    benchmark::DoNotOptimize(to);
    benchmark::DoNotOptimize(room);
    sum += at;
    benchmark::DoNotOptimize(sum);
    g_raw = t.run();
    state.SetIterationTime(g_raw.ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_RawRowsAndCells)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainHashFill)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridTP)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("memory", g_grid, g_raw, {}, "chessboard grid", "rows read + grid cells and texts written raw");
  printRatioLine("memory", g_grid, g_plain, {0, 3}, "chessboard grid", "plain hash fill");
  g_cells.print("chessboard grid");
  return 0;
}
