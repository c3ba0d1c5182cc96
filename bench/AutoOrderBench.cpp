// The handhelds' order intake: the first monitor's check cycle taking one
// order file of 200 lines from a representative's folder into a saved and
// posted sales invoice, over the family store's 10,000 goods and their
// stock, against reading raw in the same run every file the cycle reads,
// once: the order file, baza.dat, b_kcc.dat and the invoice headers
// (nz_a.dat, read whole for the number's check: no header of another
// workstation may carry the number the unattended save takes, and any of
// them can) with the syncs alone of what the cycle writes (the same writes
// and fdatasyncs), and against that raw read alone. A third baseline reads
// each file as often as the cycle must: baza.dat twice (the goods list the
// order is filled from, then the posting's walk of every card under the
// write lock, which meets cards appended or changed since the list was
// loaded). Each side by its median run: the syncs of one run can take
// several times their usual.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <vector>

#include "BenchRatio.h"
#include "BenchDigest.h"
#include "FamilyStore.h"
#include "common/Utilities.h"
#include "platform/sys/Clock.h"
#include "clients/KlientDir.h"
#include "exchange/orders/OrderWatchers.h"
#include "exchange/handhelds/autoorder/IntakeMonitor.h"

using namespace lmw;

namespace {

constexpr int kOrderLines = 200;
TimedRun g_path, g_raw, g_syncs, g_rawAsCycle;
int g_n = 0;
bench::Digest g_sum;
// A fixed clock: the journal's times and the archive's folder are the same
// in every run, so the digest is.
sys::ManualClock g_clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};

QString folder() { return bench::familyStore().root() + QStringLiteral("/Ivanov"); }

void setUp() {
  static const bool once = [] {
    bench::familyStore();
    sys::setClock(&g_clock);
    Globals& g = globals();
    g.FlagVideoS = false;
    g.FlagAuto = false;
    g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
    g.ControlKol = true;
    g.CurOperCode = 3;
    g.DefShSkl = 0;
    g.WorkDay = 15;
    g.WorkMonth = 3;
    g.WorkYear = 2024;
    g.DirMobSyn = bench::familyStore().root() + QStringLiteral("/mobsyn");
    KlientDir().Init();
    QDir().mkpath(folder());
    orders::SaveFolderList(QString(), {folder()});
    return true;
  }();
  (void)once;
}

// The code of line i of order n.
int lineCode(int i, int n) { return 2 + (i * 47 + n) % (bench::kFamilyGoods - 2); }

// The handheld's order file: a Baza row a line, then the Info row.
QString writeOrder(int n) {
  QByteArray b = "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet>\r\n";
  for (int i = 0; i < kOrderLines; ++i) {
    const int code = lineCode(i, n);
    b += QStringLiteral("  <Baza>\r\n    <Name>Товар %1</Name>\r\n    <OstKol>0</OstKol>\r\n    <Cen>%2</Cen>\r\n"
                        "    <Kol>1</Kol>\r\n    <Code>%3</Code>\r\n    <Sale>0</Sale>\r\n    <Grup>Хлеб</Grup>\r\n"
                        "  </Baza>\r\n")
             .arg(code - 1)
             .arg(12 + code % 9)
             .arg(code)
             .toUtf8();
  }
  b += QStringLiteral("  <Info>\r\n    <DopInfo02>1010</DopInfo02>\r\n    <DopInfo05>0</DopInfo05>\r\n"
                      "    <DopInfo08>uid-%1</DopInfo08>\r\n    <DopInfo10>0</DopInfo10>\r\n"
                      "    <DateD>16.03.2024</DateD>\r\n    <DopInfo03>15.03.2024 9:30:00</DopInfo03>\r\n  </Info>\r\n"
                      "</NewDataSet>\r\n")
           .arg(n)
           .toUtf8();
  const QString path = folder() + QStringLiteral("/order%1.zz").arg(n);
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(b);
  // The journal keeps the order's file time: fixed too, for the digest.
  f.flush();
  f.setFileTime(QDateTime(QDate(2024, 3, 15), QTime(9, 45)), QFileDevice::FileModificationTime);
  return path;
}

void BM_RawReadSameFiles(benchmark::State& state) {
  setUp();
  const QString order = writeOrder(99999);
  std::vector<QString> files = bench::goodsFiles();
  files.push_back(fileTable().nz_a.path);
  files.push_back(order);
  std::vector<TimedRun> runs;
  bench::rawReadLoop(state, files, runs);
  g_raw = bench::medianRun(runs);
  QFile::remove(order);
}

void BM_RawReadAsTheCycleMust(benchmark::State& state) {
  setUp();
  const QString order = writeOrder(99997);
  std::vector<QString> files = bench::goodsFiles();
  files.push_back(fileTable().baza.path);
  files.push_back(fileTable().nz_a.path);
  files.push_back(order);
  std::vector<TimedRun> runs;
  bench::rawReadLoop(state, files, runs);
  g_rawAsCycle = bench::medianRun(runs);
  QFile::remove(order);
}

// What one order's cycle writes and syncs, as strace shows it: the order
// copied into the work folder (file and folder synced), its two text forms
// synced, the invoice's lines and header written, the goods and stock files
// synced, the posting log written and synced, each listed card's stock record
// rewritten (cards 1000 and below are not in the goods list) with the header
// again, the stock and header files synced, the log cleared and synced, the
// order copied into the archive (file and folder synced). The stores' files
// get the bytes already there at the same offsets; the copies go to a scratch
// folder.
void BM_SyncsAlone(benchmark::State& state) {
  setUp();
  const FileTable& ft = fileTable();
  const QString scratch = bench::familyStore().root() + QStringLiteral("/syncs");
  QDir().mkpath(scratch);
  const QString orderPath = writeOrder(99998);
  QFile of(orderPath);
  of.open(QIODevice::ReadOnly);
  const QByteArray order = of.readAll();
  of.close();
  QFile::remove(orderPath);
  auto openRw = [](const QString& path) { return ::open(QFile::encodeName(path).constData(), O_RDWR); };
  const int baza = openRw(ft.baza.path), kcc = openRw(ft.b_kcc.path), hz = openRw(ft.nz_a.path),
            tl = openRw(ft.nt_a.path), dir = ::open(QFile::encodeName(scratch).constData(), O_RDONLY | O_DIRECTORY);
  auto tail = [](int fd, qint64 n) {
    const qint64 end = ::lseek(fd, 0, SEEK_END);
    QByteArray b(int(n), '\0');
    const qint64 at = std::max<qint64>(0, end - n);
    if (::pread(fd, b.data(), size_t(n), at) != n) b.clear();
    return std::pair(at, b);
  };
  const auto [hzAt, header] = tail(hz, Naklad_1::kSize);
  const auto [tlAt, lines] = tail(tl, qint64(kOrderLines + 1) * Prihod_2::kSize);
  std::vector<std::pair<qint64, QByteArray>> stock;
  for (int i = 0; i < kOrderLines; ++i) {
    const int code = lineCode(i, 0);
    if (code <= 1000) continue;
    const qint64 at = qint64(code - 1) * bench::kFamilySlots * Kcc::kSize;
    QByteArray b(Kcc::kSize, '\0');
    if (::pread(kcc, b.data(), Kcc::kSize, at) == Kcc::kSize) stock.emplace_back(at, b);
  }
  const QByteArray csv(8748, 'T'), info(57, 'I'), log(10227, 'L');
  const char mark[8] = {2, 0, 0, 0, 0, 0, 0, 0}, none[8] = {};
  bool ok = baza >= 0 && kcc >= 0 && hz >= 0 && tl >= 0 && dir >= 0 && !header.isEmpty() && !lines.isEmpty();
  auto writeSynced = [&](const QString& name, const QByteArray& b, bool full) {
    const int fd = ::open(QFile::encodeName(scratch + name).constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ok = ok && fd >= 0 && ::write(fd, b.constData(), size_t(b.size())) == b.size() &&
         (full ? ::fsync(fd) : ::fdatasync(fd)) == 0;
    if (fd >= 0) ::close(fd);
  };
  g_syncs = bench::medianMs(state, [&] {
    writeSynced(QStringLiteral("/order.zz"), order, true);
    ok = ok && ::fsync(dir) == 0;
    writeSynced(QStringLiteral("/order.t"), csv, false);
    writeSynced(QStringLiteral("/order.it"), info, false);
    ok = ok && ::pwrite(tl, lines.constData(), size_t(lines.size()), tlAt) == lines.size() &&
         ::pwrite(hz, header.constData(), size_t(header.size()), hzAt) == header.size() && ::fdatasync(baza) == 0 &&
         ::fdatasync(kcc) == 0;
    const int lf = ::open(QFile::encodeName(scratch + QStringLiteral("/triger.jrn")).constData(),
                          O_RDWR | O_CREAT, 0644);
    ok = ok && lf >= 0 && ::ftruncate(lf, 0) == 0 &&
         ::pwrite(lf, log.constData(), size_t(log.size()), 0) == log.size() && ::fdatasync(lf) == 0 &&
         ::pwrite(lf, mark, 8, 0) == 8;
    for (const auto& [at, b] : stock) ok = ok && ::pwrite(kcc, b.constData(), size_t(b.size()), at) == b.size();
    ok = ok && ::pwrite(hz, header.constData(), size_t(header.size()), hzAt) == header.size() &&
         ::fdatasync(kcc) == 0 && ::fdatasync(hz) == 0 && ::pwrite(lf, none, 8, 0) == 8 && ::ftruncate(lf, 0) == 0 &&
         ::fdatasync(lf) == 0;
    if (lf >= 0) ::close(lf);
    writeSynced(QStringLiteral("/archive.zz"), order, true);
    ok = ok && ::fsync(dir) == 0;
  });
  for (int fd : {baza, kcc, hz, tl, dir})
    if (fd >= 0) ::close(fd);
  if (!ok) state.SkipWithError("a write or sync failed");
}

void BM_OrderIntoInvoice(benchmark::State& state) {
  setUp();
  QString error;
  std::vector<TimedRun> runs;
  for (auto _ : state) {
    writeOrder(g_n++);
    reps::IntakeMonitor m(1, false);
    bench::RunTimer t;
    m.ButTestClick();
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
    error = m.LastError;
    if (bench::digestOn()) {
      // The invoices, stock and journal, and the order's two text forms.
      g_sum.reset();
      for (const QString& f : {fileTable().nz_a.path, fileTable().nt_a.path, fileTable().b_kcc.path})
        g_sum.file(f);
      const QDir common(globals().DirCommon), work(GetPPCWorkDir());
      for (const QString& f : common.entryList({QStringLiteral("flogppc*")}, QDir::Files, QDir::Name))
        g_sum.file(common.filePath(f));
      for (const QString& f : work.entryList({QStringLiteral("*.t"), QStringLiteral("*.it")}, QDir::Files, QDir::Name))
        g_sum.file(work.filePath(f));
    }
  }
  fs::RecordFile z(fileTable().nz_a.path, Naklad_1::kSize);
  z.open(fs::RecordFile::ReadOnly);
  state.counters["invoices"] = double(z.count() - bench::kFamilyDocs);
  g_path = bench::medianRun(runs);
  if (!error.isEmpty()) state.SkipWithError(error.toStdString().c_str());
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadAsTheCycleMust)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncsAlone)->Iterations(lmw::bench::benchIterations(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderIntoInvoice)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  // The least the cycle must do is read its files and make its writes and
  // syncs: that line first, the read alone after it.
  TimedRun base = g_syncs;
  base += g_raw;
  printRatioLine("autoorder: a 200-line handheld order into a posted invoice", g_path, base, {}, "program",
                 "syncs + raw read");
  g_sum.print("autoorder");
  printRatioLine("autoorder against the raw read alone", g_path, g_raw);
  printRatioLine("syncs alone", g_syncs, g_raw, {}, "syncs", "raw read");
  printRatioLine("autoorder against the reads it must make", g_path, g_rawAsCycle, {}, "program",
                 "raw read of each file as often as the cycle must");
  return 0;
}
