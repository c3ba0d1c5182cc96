// The sales agents' pay over 100,000 invoices of three lines (5,000 buyers,
// all of one manager) and 150,000 payments, a third of them paying two
// invoices, against the least it must do in the same run: the invoice
// headers read whole, the fields it reads of the lines and payments from
// their mappings, and its print written synced; then against reading the
// three files raw. The store lives in /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "base/Globals.h"
#include "base/text/CodePage.h"
#include "clients/KlientDir.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/statistics/RepMTP.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kDocs = 100000, kPerDoc = 3, kBuyers = 5000, kMoney = 150000;
// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_run, g_raw, g_needed;
QString g_print;  // the print file the report wrote
bench::Digest g_sum;

int32_t buyerOf(int n) { return 1001 + (n * 7919) % kBuyers; }

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  TKlientDir dir;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-repmtp-XXXXXX"));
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
    {
      TypedFile<Pk> kl(ft.klient);
      kl.rewrite();
      for (int i = 0; i <= 1000 + kBuyers; ++i) {
        Pk c = Pk::empty();
        c.setKod(i);
        if (i > 1000) c.setName(QStringLiteral("Покупатель %1").arg(i)), c.setGrKod(101), c.setMCode(1);
        kl.append(c);
      }
    }
    fs::RecordFile z(ft.nz_a.path, Naklad_1::kSize), t(ft.nt_a.path, Prihod_2::kSize);
    z.rewrite();
    t.rewrite();
    std::vector<Prihod_2> lines(kPerDoc + 1);
    for (int d = 0; d < kDocs; ++d) {
      for (int l = 1; l <= kPerDoc; ++l) {
        Prihod_2& x = lines[size_t(l)];
        x = Prihod_2();
        x.setNn(1 + (d * 31 + l) % 2000);
        x.setKol(1 + (d + l) % 4);
        x.setCzg(90 + (d * 13 + l) % 30);
        x.setSnac(1, 100);
      }
      const qint64 bp = qint64(d) * (kPerDoc + 1);
      t.writeMany(bp, kPerDoc + 1, lines.data());
      Naklad_1 h;
      h.setN(d + 1);
      h.setF1(true);
      h.setF2(true);
      h.setD(uint8_t(1 + d % 28)), h.setM(uint8_t(1 + d % 12)), h.setG(24);
      h.setH(1);
      h.setKod(buyerOf(d + 1));
      h.setBp(int32_t(bp));
      h.setEp(int32_t(bp + kPerDoc));
      z.writeMany(d, 1, &h);
    }
    TypedFile<TAccountRec> money(ft.balans);
    money.rewrite();
    for (int i = 0; i < kMoney; ++i) {
      TAccountRec m;
      const int nom = 1 + (i * 7) % kDocs;
      m.setN(i + 1);
      m.setD(uint8_t(1 + i % 28)), m.setM(uint8_t(1 + i % 12)), m.setG(24);
      m.setKodI(buyerOf(nom));
      m.setSum(150);
      m.setDNom(nom);
      for (int k = 0; k < TAccountRec::kSplitSlots; ++k) m.setDNomAr(k, -1);
      if (i % 3 == 0) m.setDNomAr(0, nom), m.setSumAr(0, 20);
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

void BM_AgentsPayOfAYear(benchmark::State& state) {
  store();
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 1, p.gb = 24;
  p.de = 1, p.me = 1, p.ge = 25;
  reports::SetRepAccount(p, -1, {});
  p.k = -1, p.k_set.clear();
  globals().FlagSQL = false;
  // The print's stamp holds the time: a digest run fixes it.
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  // One run before the timed ones, as the journals' benches load once
  // first: the process's first runs take the heap's pages afresh, and a
  // median of three would otherwise be the second run.
  {
    reports::TRepMTPRun r;
    r.SelMCode = 1;
    r.Work();
  }
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TRepMTPRun r;
    r.SelMCode = 1;
    r.Work();
    g_run.push_back(t.run());
    state.SetIterationTime(g_run.back().ms / 1000);
    state.counters["rows"] = double(r.StGRep.size());
    g_print = globals().DirTemp + "/" + r.PrintFN;
    g_sum.reset();
    if (!bench::digestOn()) continue;
    for (const TRepMTP& x : r.StGRep) {
      for (int32_t v : {x.CodeKl, x.CodeMg, x.DocNom}) g_sum.add(int64_t(v));
      for (double v : {x.DocDat, x.MDat, x.DocSum, x.MSum, x.MTPSum}) g_sum.add(v);
      g_sum.add(x.NameKl);
    }
    // The print's lines, as the report once also kept them beside its file.
    QStringList text;
    {
      QFile f(globals().DirTemp + "/" + r.PrintFN);
      f.open(QIODevice::ReadOnly);
      QList<QByteArray> lines = f.readAll().split('\n');
      if (!lines.isEmpty()) lines.removeLast();
      for (QByteArray& l : lines) text << cp::fromCp1251(l.chopped(l.endsWith('\r') ? 1 : 0));
    }
    g_sum.add(text);
    g_sum.file(globals().DirTemp + "/" + r.PrintFN);
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  for (auto _ : state) {
    bench::RunTimer t;
    const uint64_t sum = bench::readFilesRaw({ft.nz_a.path, ft.nt_a.path, ft.balans.path});
    benchmark::DoNotOptimize(sum);
    g_raw.push_back(t.run());
    state.SetIterationTime(g_raw.back().ms / 1000);
  }
}

// Runs after the report: it writes the report's print again, synced before
// it replaces the old one as the report's is. The headers whole (the report
// reads them so); of each posted invoice's lines the quantity, prices and
// agent's rates; of every payment its date, sum, invoices, number and payer,
// and the split sums where it pays more than one.
void BM_ReadNeededWriteRaw(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const bench::RecordRuns lines =
      bench::lineRuns<Naklad_1>(ft.nz_a.path, [](const Naklad_1& h) { return h.n() >= 1 && h.f1() && h.f2(); });
  bench::RecordRuns split;
  {
    TypedFile<TAccountRec> money(ft.balans);
    money.open();
    for (qint64 i = 0; i < money.count(); ++i)
      if (money.read(i).DNomAr(0) >= 1) split.emplace_back(i, 1);
  }
  const QByteArray print = bench::fileBytes(g_print);
  const bench::MappedRecords nt(ft.nt_a.path, Prihod_2::kSize), balans(ft.balans.path, TAccountRec::kSize);
  for (auto _ : state) {
    bench::RunTimer t;
    uint64_t sum = bench::readFilesRaw({ft.nz_a.path});
    sum += nt.fields(&lines, {{251, 100}});
    sum += balans.fields(nullptr, {{2, 3}, {172, 13}, {192, 4}, {209, 4 * TAccountRec::kSplitSlots}, {731, 4}});
    sum += balans.fields(&split, {{413, 6}});
    sum += bench::writeOutput(g_print + ".raw", print, true);
    benchmark::DoNotOptimize(sum);
    g_needed.push_back(t.run());
    state.SetIterationTime(g_needed.back().ms / 1000);
  }
  state.counters["written"] = double(print.size());
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgentsPayOfAYear)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNeededWriteRaw)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  bench::keepStoreIfAsked(*store().tmp);
  // Before: the printed order sorted by the buyers' names looked up in a
  // hash at every comparison, each line joined from a text per column, the
  // invoice lines copied; measured at 7.45 here.
  // Against what it must read and write: 3.7-5.0 before its invoices were
  // indexed after the walk, its payments fetched ahead, each buyer's rows
  // sorted alone and its print's bytes written in place.
  printRatioLine("file mode", bench::medianRun(g_run), bench::medianRun(g_needed), {3.8, 2}, "sales agents' pay",
                 "fields read + print written");
  printRatioLine("file mode against whole files", bench::medianRun(g_run), bench::medianRun(g_raw), {7.45, 3},
                 "sales agents' pay", "raw read");
  g_sum.print("sales agents' pay");
  return 0;
}
