// The stock comparison with the outside warehouse: 30,000 rows of MORVA's
// stock file against 30,000 own batches (one code in four missing on one
// side, a row in ten listing two codes), set against reading the same stock
// file and making the same batches alone, in one run. The database's batch
// query is the same on both sides and is left out. The first line is
// against the least the comparison must do: the stock file read raw, the
// fields of the own batches' records it reads (copied) raw and the texts of
// its rows written.
// Every side takes the batches made before the timing, as the query gives
// them.
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <pugixml.hpp>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "base/Globals.h"
#include "exchange/outside/ViroCompare.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"

using namespace lmw;

namespace {

// Enough that the raw side takes over half a millisecond: at 20,000 the
// batches' fields stayed in the cache from run to run and it took 0.4-0.5.
constexpr int kRows = 30000;
// Runs a side's figure is the median of (each about a millisecond).
constexpr int kJobs = 9;
TimedRun g_run, g_raw, g_bytes;
bench::Digest g_sum;

struct Data {
  std::unique_ptr<QTemporaryDir> tmp;
  QString file;
  Data() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-virocompare-XXXXXX"));
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Stock DateExchange=\"09.03.2024\"><Items>\n";
    for (int i = 0; i < kRows; ++i) {
      const int code = int(100000 + (int64_t(i) * 7919) % (kRows * 2));
      QByteArray codes = QByteArray::number(code);
      if (i % 10 == 0) codes += "," + QByteArray::number(code + 1);
      x += "<Row><Code>" + codes + "</Code><Name>Товар " + QByteArray::number(code) + "</Name><Rest>" +
           QByteArray::number(i % 50) + "</Rest><Info>П1,П2</Info></Row>\n";
    }
    x += "</Items></Stock>\n";
    file = tmp->filePath(QStringLiteral("goods_in_stock.rest"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(x);
    namedLists().GrupNames[0].setNom(1);
    namedLists().GrupNames[0].setName(QStringLiteral("Товары {2}"));
  }
  std::vector<outside::TOwnBatch> batches() const {
    std::vector<outside::TOwnBatch> out(kRows);
    for (int i = 0; i < kRows; ++i) {
      Baz& b = out[size_t(i)].b;
      b.setModel(double(100000 + (int64_t(i) * 104729) % (kRows * 2)));
      b.setS(1);
      b.setName(QStringLiteral("Товар свой %1").arg(i));
      out[size_t(i)].kol = i % 40;
    }
    return out;
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_CompareStock(benchmark::State& state) {
  const Data& d = data();
  // The batches as the database's query gives them, made before the
  // timing: the query is left out on both sides.
  const std::vector<outside::TOwnBatch> own = d.batches();
  for (auto _ : state) {
    // A comparison takes about a millisecond, where one run swings with the
    // threads' wake-ups: the median of a few, as the raw side takes; the
    // last one's rows are digested.
    std::vector<TimedRun> runs;
    std::optional<outside::TViroCompare> kept;
    std::optional<outside::TSplitTable> split;  // it points into the rows: it goes first
    for (int k = 0; k < kJobs; ++k) {
      split.reset();
      kept.reset();
      bench::RunTimer t;
      outside::TViroCompare& c = kept.emplace();
      c.CompareFile(d.file, own);
      split.emplace(c.SplitTable());
      benchmark::DoNotOptimize(split->size());
      runs.push_back(t.run());
    }
    const outside::TViroCompare& c = *kept;
    g_run = bench::medianRun(runs);
    state.SetIterationTime(g_run.ms / 1000);
    state.counters["rows"] = double(c.Rows.size());
    g_sum.reset();
    if (!bench::digestOn()) continue;
    for (size_t i = 0; i < split->size(); ++i) {
      const outside::TSplitTable::Row row = (*split)[i];
      for (int col = 0; col < 8; ++col) g_sum.add(row[col]);
    }
    for (const TRecTL& r : c.Rows) g_sum.add(r.Kol1), g_sum.add(r.Kol2);
    g_sum.add(c.InfoSt);
  }
}

void BM_ReadFileAndBatches(benchmark::State& state) {
  const Data& d = data();
  const std::vector<outside::TOwnBatch> own = d.batches();
  for (auto _ : state) {
    bench::RunTimer t;
    pugi::xml_document doc;
    doc.load_file(QFile::encodeName(d.file).constData());
    size_t n = 0;
    for (pugi::xml_node r : doc.document_element().child("Items").children("Row"))
      n += QString::fromUtf8(r.child("Name").text().get()).size();
    for (const outside::TOwnBatch& b : own) n += b.kol != 0 ? size_t(b.b.s()) : 0;
    benchmark::DoNotOptimize(n);
    g_raw = t.run();
    state.SetIterationTime(g_raw.ms / 1000);
  }
}

// The file's bytes and the fields of the batches' records the comparison
// reads (the code, the group, the name and the quantity: a few of a
// record's 944 bytes), read raw, and the texts the comparison's rows hold
// (made by a run before, outside the timing) written raw into one room.
void BM_RawBytes(benchmark::State& state) {
  const Data& d = data();
  const std::vector<outside::TOwnBatch> own = d.batches();
  const std::vector<QString> in{d.file};
  std::vector<QString> texts;
  {
    outside::TViroCompare c;
    c.LoadOutsideStock(d.file);
    c.Fold();
    c.AddOwnBatches(own);
    for (const TRecTL& r : c.Rows)
      for (const QString* t : {&r.Code1, &r.Name1, &r.Info, &r.Code2, &r.Name2}) texts.push_back(*t);
  }
  // Where the record holds its code (six bytes) and its group (one).
  constexpr size_t kCodeAt = 4, kCodeBytes = 6, kGroupAt = 280;
  bench::PageBuffer room(256);
  for (auto _ : state) {
    std::vector<TimedRun> runs;
    for (int k = 0; k < kJobs; ++k) {
    bench::RunTimer t;
    uint64_t sum = bench::readFilesRaw(in);
    for (const outside::TOwnBatch& b : own) {
      const char* r = reinterpret_cast<const char*>(b.b.data());
      char* to = room.data();
      std::memcpy(to, r + kCodeAt, kCodeBytes);
      to[kCodeBytes] = r[kGroupAt];
      std::memcpy(to + 8, &b.kol, sizeof b.kol);
      const std::string_view name = b.b.nameView();
      std::memcpy(to + 16, name.data(), name.size());
      benchmark::ClobberMemory();
      sum += static_cast<unsigned char>(to[0]);
    }
    sum += bench::readTextsRaw(texts);
    benchmark::DoNotOptimize(sum);
    runs.push_back(t.run());
    }
    g_bytes = bench::medianRun(runs);
    state.SetIterationTime(g_bytes.ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_RawBytes)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileAndBatches)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareStock)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("stock comparison", g_run, g_bytes, {}, "compare 30,000 rows",
                 "file and batches' fields read + rows' texts written raw");
  printRatioLine("stock comparison", g_run, g_raw, {0, 3}, "compare 30,000 rows", "file read and batches");
  g_sum.print("stock comparison");
  return 0;
}
