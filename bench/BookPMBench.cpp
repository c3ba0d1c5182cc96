// The goods book of income and expenses over a generated year of sales:
// 15,000 invoices of 20 lines (300,000 lines), in file mode, its print file
// and grid included, against the least it must do in the same run (of every
// invoice header the fields it tests, of the lines of the period's posted
// invoices the fields it reads, both from their mappings, then its print
// written as it writes it), and against reading the invoice files' bytes
// raw. Each side by its median run: each run writes its print anew, and
// one run in a few can take several times the others. The store lives in
// /dev/shm when there is one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "WrittenFiles.h"
#include "base/Globals.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/books/FirmBooks.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

namespace {

constexpr int kDocs = 15000, kPerDoc = 20;
TimedRun g_book, g_raw, g_rawRw, g_needed;
QString g_print;  // the print the last run wrote
bench::Digest g_sum;

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-bookpm-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = 10;
    g.FlagVideoS = false;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    const FileTable& ft = fileTable();
    for (const StoreFile* f : {&ft.pz_a, &ft.pt_a}) fs::RecordFile(f->path, 1).rewrite();
    fs::RecordFile z(ft.nz_a.path, Naklad_1::kSize), t(ft.nt_a.path, Prihod_2::kSize);
    z.rewrite();
    t.rewrite();
    std::vector<Prihod_2> lines(kPerDoc + 1);
    for (int d = 0; d < kDocs; ++d) {
      for (int l = 1; l <= kPerDoc; ++l) {
        Prihod_2& x = lines[size_t(l)];
        x = Prihod_2();
        const int nn = (d * 7 + l * 13) % 5000 + 1;
        x.setNn(nn);
        x.setKol(1 + l % 4);
        x.setCz(10 + nn % 7);
        x.setCzg(13 + nn % 9);
        x.setPnds(l % 3 == 0 ? 10 : 20);
        x.setName7(QStringLiteral("шт"));
        x.setName(QStringLiteral("Товар %1").arg(nn));
      }
      const qint64 bp = qint64(d) * (kPerDoc + 1);
      t.writeMany(bp, kPerDoc + 1, lines.data());
      Naklad_1 h;
      h.setN(d + 1);
      h.setF1(true);
      h.setF2(true);
      const QDate day = QDate(2024, 1, 1).addDays(d % 366);
      h.setD(uint8_t(day.day()));
      h.setM(uint8_t(day.month()));
      h.setG(uint8_t(day.year() - 2000));
      h.setKod(1010 + d % 50);
      h.setBp(int32_t(bp));
      h.setEp(int32_t(bp + kPerDoc));
      z.writeMany(d, 1, &h);
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_GoodsBook(benchmark::State& state) {
  store();
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 1, p.gb = 24;
  p.de = 1, p.me = 1, p.ge = 25;
  p.h = -1;
  globals().FlagSQL = false;
  // The print's stamp holds the time: a digest run fixes it.
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  // One book made and closed before the timed runs, as the journals'
  // benches load once first: the process's first and second books take the
  // heap's pages afresh (~7,500 and ~1,500 a book), later ones none, and a
  // median of three would otherwise be the second book.
  {
    auto c = std::make_unique<reports::TBookPMRun>();
    c->CheckedRNDS = {0};
    c->Work();
  }
  std::vector<TimedRun> runs;
  for (auto _ : state) {
    bench::RunTimer t;
    auto c = std::make_unique<reports::TBookPMRun>();
    c->CheckedRNDS = {0};
    c->Work();
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
    g_print = globals().DirTemp + "/" + c->PrintFN;
    state.counters["rows"] = double(c->Rows.size());
    g_sum.reset();
    if (bench::digestOn()) {
      for (const auto& row : c->Rows) {
        g_sum.add(int64_t(row.k1)), g_sum.add(row.k2), g_sum.add(int64_t(row.k3));
        g_sum.add(row.Name), g_sum.add(row.Mera);
      }
      g_sum.add(c->StGrid.texts);
      g_sum.file(globals().DirTemp + "/" + c->PrintFN);
    }
    // The run's end, outside the timing: what closing the book costs.
    bench::RunTimer end;
    c.reset();
    state.counters["teardown_ms"] = end.run().ms;
  }
  g_book = bench::medianRun(runs);
}

// Of every header its date, lines, flags, account, type, payment time and
// number; of the lines of the year's posted invoices the goods code,
// quantity, prices, rate, unit and the name's first 50 bytes; then the
// print, not synced, in the half-megabyte pieces the book writes it in.
void BM_ReadNeededWritePrint(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const bench::RecordRuns lines = bench::lineRuns<Naklad_1>(ft.nz_a.path, [](const Naklad_1& h) {
    return h.n() >= 1 && h.f1() && h.f2() && h.g() == 24;
  });
  const QByteArray print = bench::fileBytes(g_print);
  if (print.isEmpty()) return state.SkipWithError("the print has not been written");
  const bench::MappedRecords nz(ft.nz_a.path, Naklad_1::kSize), nt(ft.nt_a.path, Prihod_2::kSize);
  const QByteArray to = QFile::encodeName(g_print + ".raw");
  constexpr qsizetype kPiece = qsizetype(1) << 19;
  std::vector<TimedRun> runs;
  for (auto _ : state) {
    bench::RunTimer t;
    uint64_t sum = bench::readFilesRaw({ft.pz_a.path, ft.pt_a.path});
    sum += nz.fields(nullptr, {{6, 3}, {62, 16}, {90, 1}, {100, 8}, {149, 4}});
    sum += nt.fields(&lines, {{242, 15}, {279, 12}, {355, 6}, {561, 11}, {640, 51}});
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (qsizetype at = 0; fd >= 0 && at < print.size(); at += kPiece)
      sum += uint64_t(::write(fd, print.constData() + at, size_t(std::min(kPiece, print.size() - at))));
    if (fd >= 0) ::close(fd);
    benchmark::DoNotOptimize(sum);
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
  }
  g_needed = bench::medianRun(runs);
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  std::vector<TimedRun> runs;
  for (auto _ : state) {
    bench::RunTimer t;
    const uint64_t sum = bench::readFilesRaw({fileTable().nz_a.path, fileTable().nt_a.path});
    benchmark::DoNotOptimize(sum);
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
  }
  g_raw = bench::medianRun(runs);
}

// The writer's baseline: the same files read raw, then the print the last
// run wrote (77 MB here) written raw.
void BM_RawReadWriteSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  bench::WrittenFiles written;
  written.take({store().tmp->path()});
  if (written.empty()) return state.SkipWithError("the print has not been written");
  std::vector<TimedRun> runs;
  bench::rawReadWriteLoop(state, {ft.nz_a.path, ft.nt_a.path}, written,
                          store().tmp->path() + QStringLiteral("/raw-out"), runs);
  g_rawRw = bench::medianRun(runs);
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsBook)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNeededWritePrint)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadWriteSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

// The ratio before: each row's date text through the time zone and the
// names encoded at each comparison of the sort.
int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  bench::keepStoreIfAsked(*store().tmp);
  printRatioLine("file mode", g_book, g_needed, {}, "goods book with print and grid", "fields read + its print written");
  printRatioLine("file mode against whole files", g_book, g_raw, {20.34, 3}, "goods book with print and grid", "raw read");
  printRatioLine("file mode", g_book, g_rawRw, {}, "goods book with print and grid", "raw read + write of its print");
  g_sum.print("goods book");
  return 0;
}
