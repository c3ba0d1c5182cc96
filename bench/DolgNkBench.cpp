// "Просроченные долги покупателей" in file mode over 100,000 invoices of one
// line and 200,000 money operations (each naming an invoice by its number,
// half of them by a split slot). Its first line is against the fields the
// report looks at in place read from the same kept mappings (of every
// invoice header its date, linked invoice, lines, flags, section, number,
// organisation and buyer; of each posted one's lines the quantity and
// price; of every money operation its date, sum, invoice numbers, split
// slots and buyer) and its print written and synced; the second against
// the whole files read raw and the same write. The store lives in a
// temporary folder removed at the end.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <utility>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/debts/DolgNk.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kClients = 5000, kInvoices = 100000, kMoney = 200000;

struct Store {
  // In the memory-backed folder, as the other report benches' stores: the
  // print's save and the raw side both sync their files, which on the shared
  // disk waited behind other processes' writes (10-360 ms a sync).
  QTemporaryDir tmp{bench::benchRoot() + QStringLiteral("/lmw-dolgnk-XXXXXX")};
  TKlientDir dir;
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path();
    g.DirCommon = tmp.path() + "/COMMON";
    g.DirTemp = tmp.path() + "/temp";
    for (const char* d : {"/COMMON", "/dat", "/temp"}) QDir().mkpath(tmp.path() + d);
    AssignFileNames();
    FileTable& t = fileTable();
    {
      TypedFile<Pk> kl(t.klient);
      kl.rewrite();
      for (int i = 0; i <= 1000 + kClients; ++i) {
        Pk c = Pk::empty();
        c.setKod(i);
        if (i == 101) c.setName(QStringLiteral("Покупатели"));
        if (i > 1000) {
          c.setName(QStringLiteral("Клиент %1").arg(i));
          c.setGrKod(101);
          c.setDayOnCred(i % 15);
        }
        kl.append(c);
      }
    }
    TypedFile<Naklad_1> nz(t.nz_a);
    TypedFile<Prihod_2> nt(t.nt_a);
    nz.rewrite();
    nt.rewrite();
    std::vector<Prihod_2> lines(1);
    lines[0].setKol(2);
    lines[0].setCzg(50);
    for (int n = 1; n <= kInvoices; ++n) {
      Naklad_1 h;
      h.setN(n);
      h.setKod(1001 + n % kClients);
      h.setD(uint8_t(1 + n % 28));
      h.setM(uint8_t(1 + n % 2));
      h.setG(24);
      h.setF1(true);
      h.setF2(true);
      std::vector<Prihod_2> rows = lines;
      AppendDocument(nz, nt, h, rows);
    }
    TypedFile<TAccountRec> money(t.balans);
    money.rewrite();
    for (int i = 0; i < kMoney; ++i) {
      TAccountRec m;
      m.setN(i + 1);
      m.setD(uint8_t(1 + i % 28));
      m.setM(3);
      m.setG(24);
      const int nom = 1 + i % kInvoices;
      m.setKodI(1001 + nom % kClients);
      m.setSum(30);
      if (i % 2)
        m.setDNom(nom);
      else
        m.setDNomAr(0, nom), m.setSumAr(0, 30);
      money.append(m);
    }
    dir.Init();
    SetKlientDir(&dir);
  }
};

Store& store() {
  static Store s;
  return s;
}

TimedRun g_dolgMs, g_rawMs, g_neededMs;
bench::Digest g_digest;

void BM_DolgNk(benchmark::State& state) {
  store();
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  TParamRec& p = reports::ParamRec();
  p.k = -1;
  p.db = 1, p.mb = 1, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  g_dolgMs = bench::medianMs(state, [&] {
    reports::TDolgNk c;
    c.EdDay = QStringLiteral("5");
    c.Work();
    benchmark::DoNotOptimize(c.StGRep.size());
    if (bench::digestOn()) {
      g_digest.reset();
      g_digest.add(c.MemoPrint);
      g_digest.file(globals().DirTemp + QLatin1Char('/') + c.PrintFN);
    }
  });
}

// The report's print, as its last run wrote it (read outside the timing),
// and the name of the raw side's copy of it.
std::pair<QByteArray, QString> printToWrite() {
  QByteArray bytes;
  const QDir temp(globals().DirTemp);
  for (const QFileInfo& f : temp.entryInfoList({QStringLiteral("repdnk-*.txt")}, QDir::Files))
    bytes += bench::fileBytes(f.filePath());
  return {bytes, temp.filePath(QStringLiteral("raw-print.txt"))};
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  FileTable& t = fileTable();
  const std::pair<QByteArray, QString> print = printToWrite();
  g_rawMs = bench::medianMs(state, [&] {
    // Each file once: the headers, their lines and the money operations are
    // all the report must read; then its print's bytes written into a new
    // file, synced and put in the old one's place, as the report saves it.
    uint64_t sum = bench::readFilesRaw({t.nz_a.path, t.nt_a.path, t.balans.path});
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(bench::writeOutput(print.second, print.first, true));
  });
}

// Runs after the report, whose print it writes again. The money walk takes
// every split slot's invoice number and the first slot's sum (the only one
// the operations fill).
void BM_ReadFieldsWritePrint(benchmark::State& state) {
  store();
  FileTable& t = fileTable();
  const std::pair<QByteArray, QString> print = printToWrite();
  const bench::RecordRuns posted =
      bench::lineRuns<Naklad_1>(t.nz_a.path, [](const Naklad_1& h) { return h.n() >= 1 && h.f1() && h.f2(); });
  const bench::MappedRecords nz(t.nz_a.path, Naklad_1::kSize), nt(t.nt_a.path, Prihod_2::kSize),
      money(t.balans.path, TAccountRec::kSize);
  g_neededMs = bench::medianMs(state, [&] {
    uint64_t sum = nz.fields(nullptr, {{6, 3}, {56, 16}, {76, 2}, {149, 8}, {362, 4}});
    sum += nt.fields(&posted, {{251, 6}, {285, 6}});
    sum += money.fields(nullptr, {{2, 3}, {172, 247}, {731, 4}});
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(bench::writeOutput(print.second, print.first, true));
  });
}

BENCHMARK(BM_DolgNk)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));
BENCHMARK(BM_RawReadSameFiles)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));
BENCHMARK(BM_ReadFieldsWritePrint)->Unit(benchmark::kMillisecond)->MinTime(lmw::bench::benchMinTime(2.0));

}  // namespace

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("overdue debts of buyers", g_dolgMs, g_neededMs, {}, "program", "fields read in place + print written");
  printRatioLine("overdue debts of buyers against the whole files read raw", g_dolgMs, g_rawMs, {0, 3}, "program",
                 "raw read and print write");
  g_digest.print("overdue debts of buyers");
  return 0;
}
