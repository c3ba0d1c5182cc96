// One cycle of the 9x7 order watcher in file mode: a workbook of 1,000 order
// lines over a store of 20,000 goods cards becomes two invoices (the bread
// and the "Молочка {3}" section), filled within stock, saved and posted,
// with their journal records; against reading the workbook and the store's
// files raw in the same run. The store lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "BenchRatio.h"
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
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"

using namespace lmw;

namespace {

constexpr int kGoods = 20000, kSlots = 11, kLines = 1000;
TimedRun g_cycle, g_raw;
int g_invoices = 0;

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
  for (auto _ : state) {
    // A workbook of its own name each round: a file met before is not read again.
    QFile::copy(st.workbook, st.watched + QStringLiteral("/order%1.xlsx").arg(++round));
    orders::OrderWatch w(*orders::FindWatcherMember(99), false);
    const qint64 before = QFileInfo(fileTable().nz_a.path).size();
    bench::RunTimer t;
    w.ButTestClick();
    g_cycle = t.run();
    g_invoices = int((QFileInfo(fileTable().nz_a.path).size() - before) / Naklad_1::kSize);
    if (!w.LastError.isEmpty() || g_invoices != 2) state.SkipWithError(w.LastError.toStdString().c_str());
    state.SetIterationTime(g_cycle.ms / 1000);
    state.counters["invoices"] = g_invoices;
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  Store& st = store();
  const FileTable& ft = fileTable();
  const std::vector<QString> files{st.workbook, ft.baza.path, ft.b_kcc.path, ft.nz_a.path, ft.nt_a.path};
  for (auto _ : state) {
    bench::RunTimer t;
    benchmark::DoNotOptimize(bench::readFilesRaw(files));
    g_raw = t.run();
    state.SetIterationTime(g_raw.ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderCycleFileMode)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("order cycle", g_cycle, g_raw);
  return 0;
}
