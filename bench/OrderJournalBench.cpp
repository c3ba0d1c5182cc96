// The order journal of a monitor in file mode, its five days holding 1,000,
// 4,000, 16,000 and 64,000 orders (the largest so that its raw read takes
// over half a millisecond): one order's record appended (the journal then
// takes in what the file gained and the status of each record it holds,
// and marks the new record's doubles, as after every order taken in), and
// the journal's load alone; each against a raw read of the
// journal file in the same run; and the journal page's grid filled again
// from the loaded journal, as the window does after every order (its time
// and faults at each size: a window's work, without a file to read; every
// cell asked for what it shows, as if all were in sight). Every
// tenth order's id comes twice, for one client. The store lives in /dev/shm
// when there is one.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QBrush>
#include <QTableView>
#include <QTemporaryDir>
#include <iterator>
#include <map>
#include <memory>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "base/Globals.h"
#include "exchange/orders/OrderJournal.h"
#include "exchange/orders/OrderLogStorage.h"
#include "exchange/orders/ui/JournalPage.h"
#include "platform/fs/RecordFile.h"

using namespace lmw;

namespace {

const int kSizes[] = {1000, 4000, 16000, 64000};
const QDateTime kNow(QDate(2024, 3, 15), QTime(10, 0));
std::map<int, std::vector<TimedRun>> g_append, g_load, g_raw, g_grid;
// Each size's journal as the last load left it: order, record numbers, marks.
std::map<int, bench::Digest> g_sum;

QString winOf(int n) { return QString::number(n); }

TLogPPC orderRecord(int i) {
  TLogPPC r;
  // Within the five days, a few seconds apart, in the order taken in.
  r.setDT(orders::OrderJournal::Since(kNow) + 1 + i * 3e-5);
  r.setDocNom(100000 + i);
  r.setKlCode(1001 + i % 700);
  r.setKlName(QStringLiteral("Магазин %1 (Иванов)").arg(i % 700));
  r.setSumZ(100 + i % 97);
  r.setSumDoc(90 + i % 97);
  r.setPrim(QStringLiteral("Накладная оформлена"));
  // Every tenth order sent again: the same id and client as the one before.
  const int id = i % 10 == 9 ? i - 1 : i;
  r.setUID(QStringLiteral("ORD-%1-1").arg(id, 8, 10, QLatin1Char('0')));
  if (i % 10 == 9) r.setKlCode(1001 + id % 700);
  return r;
}

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-journal-XXXXXX"));
    Globals& g = globals();
    g.FlagSQL = false;
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + QStringLiteral("/COMMON");
    QDir().mkpath(g.DirCommon);
    for (int n : kSizes) {
      fs::RecordFile f(orders::OrderLogFile(winOf(n)), TLogPPC::kSize);
      f.rewrite();
      std::vector<TLogPPC> recs;
      for (int i = 0; i < n; ++i) recs.push_back(orderRecord(i));
      f.writeMany(0, qint64(recs.size()), recs.data());
      f.close();
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

void digestOf(int n, const orders::OrderJournal& j) {
  if (!bench::digestOn()) return;
  bench::Digest& d = g_sum[n];
  d.reset();
  for (const TLogPPCRec& it : j.Items) {
    d.add(int64_t(it.Ind));
    d.add(int64_t(it.Rec.DocNom()));
    d.add(int64_t(it.FlagDbl));
  }
}

void BM_AppendOneRecord(benchmark::State& state) {
  store();
  const int n = int(state.range(0));
  orders::OrderJournal j(winOf(n));
  j.LoadJournal(kNow);
  int next = n;
  for (auto _ : state) {
    const TLogPPC r = orderRecord(next++);
    bench::RunTimer t;
    j.AddJournalRecord(r, kNow);
    g_append[n].push_back(t.run());
    state.SetIterationTime(g_append[n].back().ms / 1000);
  }
  digestOf(n, j);
}

void BM_LoadJournal(benchmark::State& state) {
  store();
  const int n = int(state.range(0));
  orders::OrderJournal j(winOf(n));
  for (auto _ : state) {
    bench::RunTimer t;
    j.LoadJournal(kNow);
    g_load[n].push_back(t.run());
    state.SetIterationTime(g_load[n].back().ms / 1000);
  }
}

// The window's grid kept across fills; each fill is the grid shown again
// (its model reset) and every cell asked for what the view shows of it:
// text, colours, alignment. The first fill is not timed.
void BM_FillGrid(benchmark::State& state) {
  store();
  const int n = int(state.range(0));
  orders::OrderJournal j(winOf(n));
  j.LoadJournal(kNow);
  QTableView grid;
  orders::FillJournalGrid(&grid, j);
  const QAbstractItemModel* m = grid.model();
  auto walk = [m](bench::Digest* d) {
    uint64_t sum = 0;
    for (int r = 0; r < m->rowCount(); ++r)
      for (int c = 0; c < m->columnCount(); ++c) {
        const QModelIndex at = m->index(r, c);
        const QString text = at.data(Qt::DisplayRole).toString();
        const QRgb fg = at.data(Qt::ForegroundRole).value<QBrush>().color().rgba();
        const QRgb bg = at.data(Qt::BackgroundRole).value<QBrush>().color().rgba();
        sum += uint64_t(text.size()) + fg + bg + uint64_t(at.data(Qt::TextAlignmentRole).toInt());
        if (d) {
          d->add(text);
          d->add(int64_t(fg));
          d->add(int64_t(bg));
        }
      }
    return sum;
  };
  for (auto _ : state) {
    bench::RunTimer t;
    orders::FillJournalGrid(&grid, j);
    benchmark::DoNotOptimize(walk(nullptr));
    g_grid[n].push_back(t.run());
    state.SetIterationTime(g_grid[n].back().ms / 1000);
  }
  if (bench::digestOn()) walk(&g_sum[-n]);
}

void BM_RawReadJournal(benchmark::State& state) {
  store();
  const int n = int(state.range(0));
  const std::vector<QString> files{orders::OrderLogFile(winOf(n))};
  for (auto _ : state) {
    bench::RunTimer t;
    const uint64_t sum = bench::readFilesRaw(files);
    benchmark::DoNotOptimize(sum);
    g_raw[n].push_back(t.run());
    state.SetIterationTime(g_raw[n].back().ms / 1000);
  }
}

}  // namespace

// The raw read after the appends: the file as they left it.
BENCHMARK(BM_AppendOneRecord)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(
    benchmark::kMillisecond);
// The appends stay at five (the digest is of the journal they leave); the
// load and the raw read, a tenth of a millisecond each at the small sizes,
// take the median of more runs.
BENCHMARK(BM_LoadJournal)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Iterations(lmw::bench::benchIterations(25))->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_FillGrid)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(lmw::bench::benchIterations(5))->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_RawReadJournal)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Iterations(lmw::bench::benchIterations(25))->UseManualTime()->Unit(
    benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks<QApplication>(argc, argv);
  // First the load of the largest journal against its file read raw: what
  // a load must do at least, and the raw read over half a millisecond.
  const int largest = kSizes[std::size(kSizes) - 1];
  printRatioLine(("order journal of " + std::to_string(largest) + ": load").c_str(),
                 bench::medianRun(g_load[largest]), bench::medianRun(g_raw[largest]), {}, "program",
                 "raw read of the journal file");
  for (int n : kSizes) {
    const std::string a = "order journal of " + std::to_string(n) + ": one record appended";
    const std::string l = "order journal of " + std::to_string(n) + ": load";
    printRatioLine(a.c_str(), bench::medianRun(g_append[n]), bench::medianRun(g_raw[n]), {}, "program",
                   "raw read of the journal file");
    if (n != largest)
      printRatioLine(l.c_str(), bench::medianRun(g_load[n]), bench::medianRun(g_raw[n]), {}, "program",
                     "raw read of the journal file");
    g_sum[n].print(("order journal of " + std::to_string(n)).c_str());
    const TimedRun g = bench::medianRun(g_grid[n]);
    if (g.ms > 0)
      std::printf("order journal of %d: its grid filled again %.1f ms / %s\n", n, g.ms, faultsText(g.faults).c_str());
    g_sum[-n].print(("order journal's grid of " + std::to_string(n)).c_str());
  }
  return 0;
}
