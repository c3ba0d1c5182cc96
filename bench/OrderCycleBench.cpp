// One cycle of the 9x7 order watcher in file mode: a workbook of 1,000 order
// lines over a store of 20,000 goods cards becomes two invoices (the bread
// and the "Молочка {3}" section), filled within stock, saved and posted,
// with their journal records; against reading raw, once each, every file the
// cycle reads (the workbook, the goods and stock files, the invoice files,
// the watcher's journal and lists) and writing as many bytes as the cycle
// added to the invoice files, in the same run; first against the same reads
// and the cycle's own writes, syncs and truncations (recorded in one cycle
// with PathIo and done again raw: the changed stock records where they lie,
// the synced posting log, the invoices, the journals, the workbook moved).
// The bytes the cycle read
// (its rchar) are printed beside the baseline's. A second baseline reads
// each file as often as the cycle must: each section's goods list is loaded
// from the goods and stock files whole (the list is what the fill takes
// batches from, read anew for each section because the posting before it
// and other workstations change the stock), and each section's posting
// walks every goods card under the write lock (a line moves the stock of
// every card of its goods, and cards may have been appended or changed
// since the list was loaded). Each side by its median run. The store lives
// in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "PathIo.h"
#include "base/Globals.h"
#include "exchange/orders/OrderWatch.h"
#include "exchange/orders/OrderWatchers.h"
#include "platform/fs/RecordFile.h"
#include "platform/office/Sheet.h"
#include "platform/office/XlsxWriter.h"
#include "platform/sys/Clock.h"
#include "shell/Scheduler.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000, kSlots = 11, kLines = 1000;
TimedRun g_cycle, g_raw, g_rawAsCycle, g_rawWrites;
int g_invoices = 0;
qint64 g_cycleRead = 0, g_rawRead = 0, g_rawAsCycleRead = 0, g_grown = 0;
// The store as the cycles left it: the invoices, their lines, the stock and
// the order journal.
bench::Digest g_sum;

// The bytes this process has read through read calls so far.
qint64 bytesRead() {
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& l : io.readAll().split('\n'))
    if (l.startsWith("rchar:")) return l.mid(6).trimmed().toLongLong();
  return -1;
}

// Every file the cycle reads: the order, the store's goods, stock and
// invoice files, and the watcher's files in the shared folder.
std::vector<QString> filesTheCycleReads(const QString& workbook) {
  const FileTable& ft = fileTable();
  std::vector<QString> out{workbook, ft.baza.path, ft.b_kcc.path, ft.nz_a.path, ft.nt_a.path};
  for (const char* f : {"flogppc99.dat", "orderdone99.txt", "lastn.dat", "triger.dat", "DirPPC99.txt"})
    out.push_back(globals().DirCommon + QLatin1Char('/') + QLatin1String(f));
  return out;
}

QString barOf(int i) { return QStringLiteral("46%1").arg(i, 11, 10, QLatin1Char('0')); }

void writeCards(const QString& bazaPath, const QString& kccPath) {
  fs::RecordFile b(bazaPath, Baz::kSize), k(kccPath, Kcc::kSize);
  b.rewrite();
  k.rewrite();
  std::vector<Baz> cards(size_t(kGoods) + 1);
  std::vector<Kcc> stock(cards.size() * kSlots);
  for (int i = 1; i <= kGoods; ++i) {
    Baz& c = cards[size_t(i)];
    c.setModel(10000 + i);
    c.setName(QStringLiteral("Товар %1").arg(i));
    c.setName6(barOf(i));
    c.setP_c(30 + i % 50);
    c.setZ_c(20 + i % 50);
    c.setPs(1002);
    c.setS(uint8_t(1 + i % 2));  // "Хлеб" or "Молочка {3}"
    c.setUk(i * kSlots);
    stock[size_t(i) * kSlots].setKol(100);
  }
  b.writeMany(0, qint64(cards.size()), cards.data());
  k.writeMany(0, qint64(stock.size()), stock.data());
}

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  QString workbook, watched;
  sys::ManualClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  std::unique_ptr<shell::ManualScheduler> sched;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-orders-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = kSlots - 1;
    g.FlagSQL = false;
    g.FlagVideoS = false;
    g.FlagAuto = false;
    g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
    g.ControlKol = true;
    g.DefKodPl = 1001;
    g.WorkDay = 15, g.WorkMonth = 3, g.WorkYear = 2024;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    sys::setClock(&clock);
    sched = std::make_unique<shell::ManualScheduler>(clock);
    shell::setScheduler(sched.get());
    const FileTable& ft = fileTable();
    writeCards(ft.baza.path, ft.b_kcc.path);
    // The catalogue was edited well before the orders come in.
    {
      QFile baza(ft.baza.path);
      if (baza.open(QIODevice::ReadWrite))
        baza.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    for (const StoreFile* f : {&ft.nz_a, &ft.nt_a}) QFile(f->path).open(QIODevice::WriteOnly);
    namedLists().GrupNamesLong[0].setName(QStringLiteral("Хлеб"));
    namedLists().GrupNamesLong[1].setName(QStringLiteral("Молочка {3}"));
    // The order: row 4 holds the shop in D, then numbered lines.
    office::Workbook book;
    office::Sheet& s = book.sheet(0);
    s.setText(3, 3, QStringLiteral("SHOP5"));
    uint32_t seed = 7;
    for (int r = 0; r < kLines; ++r) {
      seed = seed * 1103515245u + 12345u;
      const int i = 1 + int((seed >> 8) % kGoods);
      s.setInteger(5 + r, 0, r + 1);
      s.setText(5 + r, 3, QStringLiteral("Товар %1").arg(i));
      s.setNumber(5 + r, 4, 1 + (seed >> 4) % 5);
      s.setNumber(5 + r, 6, 30 + i % 50);
      s.setText(5 + r, 10, barOf(i));
    }
    workbook = tmp->path() + QStringLiteral("/order.xlsx");
    office::writeXlsx(book, workbook);
    watched = tmp->path() + QStringLiteral("/orders");
    QDir().mkpath(watched);
    orders::SaveFolderList(QStringLiteral("99"), {watched});
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_OrderCycleFileMode(benchmark::State& state) {
  Store& st = store();
  int round = 0;
  // One window watching, a cycle a round, as its timer runs them.
  orders::OrderWatch w(*orders::FindWatcherMember(99), false);
  std::vector<TimedRun> runs;
  for (auto _ : state) {
    // A workbook of its own name each round: a file met before is not read again.
    QFile::copy(st.workbook, st.watched + QStringLiteral("/order%1.xlsx").arg(++round));
    const qint64 before = QFileInfo(fileTable().nz_a.path).size();
    const qint64 linesBefore = QFileInfo(fileTable().nt_a.path).size();
    const qint64 read0 = bytesRead();
    bench::RunTimer t;
    w.ButTestClick();
    runs.push_back(g_cycle = t.run());
    g_cycleRead = bytesRead() - read0;
    const qint64 grown = QFileInfo(fileTable().nz_a.path).size() - before;
    g_grown = grown + QFileInfo(fileTable().nt_a.path).size() - linesBefore;
    g_invoices = int(grown / Naklad_1::kSize);
    if (!w.LastError.isEmpty() || g_invoices != 2) state.SkipWithError(w.LastError.toStdString().c_str());
    state.SetIterationTime(g_cycle.ms / 1000);
    state.counters["invoices"] = g_invoices;
    if (bench::digestOn()) {
      g_sum.reset();
      for (const QString& f : {fileTable().nz_a.path, fileTable().nt_a.path, fileTable().b_kcc.path,
                               globals().DirCommon + QStringLiteral("/flogppc99.dat")})
        g_sum.file(f);
    }
  }
  // Each side by its median run: a sync held up by another writer of the
  // disk can last several times its usual, on either side.
  g_cycle = bench::medianRun(runs);
}

// Each iteration reads the files whole and appends the cycle's additions to
// the invoice files in one write; its run and bytes read left in run, read.
void rawReadAndWrite(benchmark::State& state, const std::vector<QString>& files, TimedRun& run, qint64& read) {
  const QString out = store().tmp->path() + QStringLiteral("/raw-write.tmp");
  bench::PageBuffer bytes(size_t(std::max<qint64>(g_grown, 1)), 1);
  std::vector<TimedRun> runs;
  for (auto _ : state) {
    const qint64 read0 = bytesRead();
    bench::RunTimer t;
    uint64_t sum = bench::readFilesRaw(files);
    QFile o(out);
    if (o.open(QIODevice::WriteOnly | QIODevice::Append)) sum += uint64_t(o.write(bytes.data(), g_grown));
    o.close();
    benchmark::DoNotOptimize(sum);
    runs.push_back(run = t.run());
    read = bytesRead() - read0;
    state.SetIterationTime(run.ms / 1000);
  }
  run = bench::medianRun(runs);
}

// The same reads, then the writes, syncs and truncations of one more cycle
// (recorded outside the timing) done raw in twins of the files it wrote.
void BM_RawReadAndCycleWrites(benchmark::State& state) {
  Store& st = store();
  orders::OrderWatch w(*orders::FindWatcherMember(99), false);
  QFile::copy(st.workbook, st.watched + QStringLiteral("/order-recorded.xlsx"));
  const bench::PathIo io = bench::PathIo::record(st.tmp->path(), [&] { w.ButTestClick(); });
  if (!w.LastError.isEmpty()) state.SkipWithError(w.LastError.toStdString().c_str());
  const std::vector<QString> files = filesTheCycleReads(st.workbook);
  state.SetLabel(io.text() + " (its writes done; its reads: each file whole)");
  std::vector<TimedRun> runs;
  for (auto _ : state) {
    bench::RunTimer t;
    uint64_t sum = bench::readFilesRaw(files);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(io.replay(false));
    runs.push_back(g_rawWrites = t.run());
    state.SetIterationTime(g_rawWrites.ms / 1000);
  }
  g_rawWrites = bench::medianRun(runs);
}

void BM_RawReadSameFiles(benchmark::State& state) {
  rawReadAndWrite(state, filesTheCycleReads(store().workbook), g_raw, g_rawRead);
}

// The same files, the goods file read once more for each section's list
// load and posting walk and the stock file once more for each list load
// (the first reads are in filesTheCycleReads), and the same raw write.
void BM_RawReadAsTheCycleMust(benchmark::State& state) {
  std::vector<QString> files = filesTheCycleReads(store().workbook);
  const FileTable& ft = fileTable();
  for (int sek = 0; sek < g_invoices; ++sek) {
    if (sek > 0) files.push_back(ft.baza.path);  // the list load
    files.push_back(ft.baza.path);                // the posting's walk
    if (sek > 0) files.push_back(ft.b_kcc.path);  // the list load
  }
  rawReadAndWrite(state, files, g_rawAsCycle, g_rawAsCycleRead);
}

}  // namespace

// The raw side after the cycle: the files as the cycle left them, and its
// additions' size.
BENCHMARK(BM_OrderCycleFileMode)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadAsTheCycleMust)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
// Last: its recorded cycle adds to the store the lines above read.
BENCHMARK(BM_RawReadAndCycleWrites)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("order cycle", g_cycle, g_rawWrites, {}, "program",
                 "raw read of every file it reads + its writes and syncs raw");
  printRatioLine("order cycle against the bare write", g_cycle, g_raw, {}, "program",
                 "raw read of every file it reads + raw write");
  printRatioLine("order cycle against the reads it must make", g_cycle, g_rawAsCycle, {}, "program",
                 "raw read of each file as often as the cycle must + raw write");
  std::printf(
      "order cycle: the cycle read %.1f MB, the baseline %.1f MB (as often as the cycle must: %.1f MB); the cycle "
      "added %.2f MB to the invoice files\n",
      double(g_cycleRead) / 1e6, double(g_rawRead) / 1e6, double(g_rawAsCycleRead) / 1e6, double(g_grown) / 1e6);
  g_sum.print("order cycle");
  return 0;
}
