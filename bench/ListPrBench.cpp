// The receipt register in debt mode over 20,000 receipts of 2 lines and
// 200,000 money operations, each paying one receipt by its number and five
// more through its distribution slots. WorkFile first against the fields it
// looks at in place read from the same kept mappings: every receipt header
// whole (it reads most of its 160 bytes), of each posted receipt's lines the
// quantity, prices, containers, tax rates and section, of every money
// operation its sum, number, receipt numbers, used slots' sums and
// supplier; then against a raw read of the receipt headers, their lines and
// the money journal (every file it reads), in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "base/Globals.h"
#include "platform/fs/RecordFile.h"
#include "reports/framework/RepConditions.h"
#include "reports/registers/ListPr.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

using namespace lmw;

namespace {

// Receipts and operations are written in blocks of 1000, so both counts must stay multiples of
// 1000. With 200,000 operations over 20,000 receipts, each receipt is paid by its own number ten
// times.
constexpr int kReceipts = 20000;
constexpr int kLines = 2;
constexpr int kOperations = 200000;
constexpr int kSuppliers = 300;
TimedRun g_workMs, g_rawMs, g_neededMs;
bench::Digest g_sum;

// QTemporaryDir replaces the XXXXXX with a unique suffix, so two runs at once do not share a
// folder.
QString scratch() { return bench::benchRoot() + QStringLiteral("/lmw-listpr-bench-XXXXXX"); }

// Receipts are dated at most 27 days back, so a start 30 days back leaves three days to spare. The
// end is tomorrow, which keeps today's receipts inside.
void setPeriod() {
  reports::InitParamRec();
  const QDate b = QDate::currentDate().addDays(-30), e = QDate::currentDate().addDays(1);
  TParamRec& p = reports::ParamRec();
  p.db = uint16_t(b.day()), p.mb = uint16_t(b.month()), p.gb = uint16_t(b.year() % 100);
  p.de = uint16_t(e.day()), p.me = uint16_t(e.month()), p.ge = uint16_t(e.year() % 100);
}

// Builds the whole data set in its constructor; the folder goes away with the QTemporaryDir member
// when the static store is destroyed at exit.
struct Store {
  QTemporaryDir tmp{scratch()};
  Store() {
    QDir().mkpath(tmp.path() + "/base/dat");
    QDir().mkpath(tmp.path() + "/base/COMMON");
    QDir().mkpath(tmp.path() + "/temp");
    for (const char* f : {"/base/dat/blockf.dat", "/base/dat/binfo.dat"}) {
      QFile x(tmp.path() + f);
      x.open(QIODevice::WriteOnly);
    }
    // The paths in fileTable() follow the folders that use() sets, so it must run before the first
    // RecordFile is opened.
    use();
    fs::RecordFile pz(fileTable().pz_a.path, Prihod_1::kSize), pt(fileTable().pt_a.path, Prihod_2::kSize);
    pz.rewrite();
    pt.rewrite();
    // Record 0 stays a blank filler, so each receipt takes three records of the lines file: the
    // filler, then its two lines.
    std::vector<Prihod_2> lines(kLines + 1);
    for (int j = 1; j <= kLines; ++j) {
      lines[size_t(j)].setKol(j);
      lines[size_t(j)].setCen(12);
      lines[size_t(j)].setCz(10);
      lines[size_t(j)].setPnds(20);
    }
    std::vector<Prihod_1> heads(1000);
    for (int i = 0; i < kReceipts; i += 1000) {
      for (int k = 0; k < 1000; ++k) {
        Prihod_1& h = heads[size_t(k)];
        const QDate d = QDate::currentDate().addDays(-((i + k) % 28));
        h.setN(i + k + 1);
        h.setD(uint8_t(d.day()));
        h.setM(uint8_t(d.month()));
        h.setG(uint8_t(d.year() % 100));
        h.setF1(true);
        h.setF2(true);
        h.setKurs(1);
        h.setK_p(1002 + (i + k) % kSuppliers);
        // Bp is the filler's record and Ep the last line's. The receipt at index 2 gets 6 and 8,
        // with its lines in records 7 and 8.
        h.setBp((i + k) * (kLines + 1));
        h.setEp((i + k) * (kLines + 1) + kLines);
        pt.writeMany(qint64(i + k) * (kLines + 1), kLines + 1, lines.data());
      }
      pz.writeMany(i, 1000, heads.data());
    }
    fs::RecordFile bal(fileTable().balans.path, TAccountRec::kSize);
    bal.rewrite();
    std::vector<TAccountRec> ops(1000);
    for (int i = 0; i < kOperations; i += 1000) {
      for (int k = 0; k < 1000; ++k) {
        TAccountRec& a = ops[size_t(k)];
        // Operations 0, 20000, 40000 and so on fall on the same receipt and carry its supplier
        // code.
        const int r = (i + k) % kReceipts;
        a.setN(i + k + 1);
        a.setKodP(1002 + r % kSuppliers);
        a.setDNom(r + 1);
        a.setSum(1);
        for (int s = 0; s < TAccountRec::kSplitSlots; ++s) {
          // Slots step by the supplier count, so the receipts they name keep the supplier until
          // the index wraps at kReceipts. For r = 0 they name receipts 301, 601, 901, 1201 and
          // 1501; slots past the fifth get -1 and a zero sum.
          a.setDNomAr(s, s < 5 ? (r + kSuppliers * (s + 1)) % kReceipts + 1 : -1);
          a.setSumAr(s, s < 5 ? 0.5 : 0);
        }
      }
      bal.writeMany(i, 1000, ops.data());
    }
  }
  // The folders must be set before AssignFileNames, which takes the file paths from them.
  void use() {
    Globals& g = globals();
    g.FlagSQL = false;
    g.RepSQLMode = false;
    g.DirBase = tmp.path() + "/base";
    g.DirCommon = g.DirBase + "/COMMON";
    g.DirTemp = tmp.path() + "/temp";
    g.FlagVideoS = false;
    AssignFileNames();
    setPeriod();
  }
};

// The files are built on the first call only, while the globals and the period are set again on
// each call.
Store& store() {
  static Store s;
  s.use();
  return s;
}

// Every block lands in the same 1 MB buffer, so the cost is the reading alone and memory does not
// grow with the files.
qint64 rawRead(std::initializer_list<QString> paths) {
  static bench::PageBuffer buf(1 << 20);
  qint64 total = 0;
  for (const QString& p : paths) {
    const int fd = ::open(p.toLocal8Bit().constData(), O_RDONLY);
    ssize_t n;
    while ((n = ::read(fd, buf.data(), buf.size())) > 0) total += n;
    ::close(fd);
  }
  return total;
}

// The timer covers building the register, its conditions and WorkFile. The digest comes after the
// timer is read, so it adds to the library's own figure but not to the printed ratio. Each
// iteration overwrites g_workMs, which leaves the last one for main.
void BM_WorkFileDebts(benchmark::State& state) {
  store();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    reports::TListPr pr;
    pr.C.FVideoDolg = true;
    pr.ReadConditions();
    pr.WorkFile();
    g_workMs = t.run();
    state.counters["rows"] = double(pr.StGRep.size());
    // The rows in their order with every figure the register shows of them.
    if (bench::digestOn()) {
      // Starting afresh on each iteration makes the digest independent of how many iterations ran.
      g_sum.reset();
      for (const TRecReport& r : pr.StGRep) {
        for (int64_t v : {int64_t(r.dt), int64_t(r.n), int64_t(r.ik), int64_t(r.box1), int64_t(r.box2),
                          int64_t(r.box3), int64_t(r.doc_type), int64_t(r.org_code)})
          g_sum.add(v);
        for (double v : {r.sumi, r.sump, r.zsum, r.plata, r.nac, r.pdate, r.SumZNDS10, r.SumZNDS20, r.SumRNDS10,
                         r.SumRNDS20, r.SumBuhNDS10, r.SumBuhNDS20})
          g_sum.add(v);
        g_sum.add(r.ist);
        g_sum.add(r.comment);
      }
      g_sum.add(int64_t(pr.StGRep.size()));
    }
  }
}
BENCHMARK(BM_WorkFileDebts)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

void BM_RawRead(benchmark::State& state) {
  store();
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    const qint64 total = rawRead({fileTable().pz_a.path, fileTable().pt_a.path, fileTable().balans.path});
    g_rawMs = t.run();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

void BM_ReadFieldsInPlace(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  // The posted receipts' line runs and the mappings are prepared before the loop, so the timing
  // holds only the field reads.
  const bench::RecordRuns posted =
      bench::lineRuns<Prihod_1>(ft.pz_a.path, [](const Prihod_1& h) { return bench::postedHead(h); });
  const bench::MappedRecords pz(ft.pz_a.path, Prihod_1::kSize), pt(ft.pt_a.path, Prihod_2::kSize),
      bal(ft.balans.path, TAccountRec::kSize);
  for (auto _ : state) {
    bench::RunTimer t;
    t.start();
    uint64_t sum = pz.fields(nullptr, {{0, Prihod_1::kSize}});
    // Each pair is a byte offset and a length within the record: {279, 30} covers bytes 279 to
    // 308. The lists must follow the record layouts and what WorkFile reads, or the baseline no
    // longer matches the work.
    sum += pt.fields(&posted, {{251, 6}, {267, 6}, {279, 30}, {355, 6}, {368, 1}, {467, 6}});
    sum += bal.fields(nullptr, {{172, 24}, {209, 204}, {413, 30}, {735, 4}});
    g_neededMs = t.run();
    // Using the sum keeps the compiler from dropping the reads as dead code.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadFieldsInPlace)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

}  // namespace

int main(int argc, char** argv) {
  // The benchmarks fill the timings and the digest, so they must run before anything is printed.
  runBenchmarks(argc, argv);
  printRatioLine("receipt register in debt mode", g_workMs, g_neededMs, {}, "program", "fields read in place");
  printRatioLine("receipt register in debt mode against the whole files read raw", g_workMs, g_rawMs, {}, "program",
                 "raw read");
  g_sum.print("receipt register in debt mode");
  return 0;
}
