// The cross-tab of goods groups by buyer groups (2.3.1) in file mode over
// 300,000 invoice lines of 3,000 buyers in 30 groups, 100 goods groups and
// 10,000 goods, against the least it must do in the same run (of every
// invoice header the fields it tests, of each line of the year's posted
// invoices the fields it reads, from their mappings), and against reading
// the invoice files' bytes raw. The store lives in /dev/shm when there is
// one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/Clock.h"
#include "reports/dashboards/Cube.h"
#include "reports/framework/RepConditions.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

namespace {

constexpr int kGoods = 10000, kBuyers = 3000, kBuyerGroups = 30, kGroups = 100;
constexpr int kDocs = 15000, kPerDoc = 20;  // 300,000 lines
constexpr int kCard = 1882;
TimedRun g_cube, g_raw, g_needed;
bench::Digest g_sum;

// A client card of the directory file: codes, name and group.
QByteArray card(int kod, const QString& name, int gr) {
  QByteArray b(kCard, '\0');
  const int16_t k16 = int16_t(kod > 32767 ? 32767 : kod);
  std::memcpy(b.data(), &k16, 2);
  std::memcpy(b.data() + 2, &k16, 2);
  const QByteArray n = cp::toCp1251(name).left(100);
  b[4] = char(n.size());
  std::memcpy(b.data() + 5, n.constData(), size_t(n.size()));
  const int16_t g16 = int16_t(gr);
  std::memcpy(b.data() + 538, &g16, 2);
  std::memcpy(b.data() + 1564, &kod, 4);
  std::memcpy(b.data() + 1568, &kod, 4);
  std::memcpy(b.data() + 1769, &gr, 4);
  return b;
}

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  TKlientDir dir;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-cube-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = 10;
    g.FlagVideoS = false;
    g.OperGrupRights.fill(0);
    g.OperGrupRights[0] = 1;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    QFile kl(g.DirCommon + "/klient.dat");
    kl.open(QIODevice::WriteOnly);
    for (int slot = 0; slot <= 1000; ++slot)
      kl.write(slot >= 101 && slot < 101 + kBuyerGroups ? card(slot, QStringLiteral("Группа %1").arg(slot), 0)
                                                        : card(-1, QString(), 0));
    for (int i = 0; i < kBuyers; ++i)
      kl.write(card(1001 + i, QStringLiteral("Покупатель %1").arg(i), 101 + i % kBuyerGroups));
    kl.close();
    dir.Init();
    SetKlientDir(&dir);
    for (int gr = 1; gr <= kGroups; ++gr) {
      TGrupName& e = namedLists().GrupNames[size_t(gr - 1)];
      e.setKod(uint8_t(gr));
      e.setNom(gr);
      e.setName(QStringLiteral("Группа товаров %1").arg(gr));
    }
    const FileTable& ft = fileTable();
    fs::RecordFile z(ft.nz_a.path, Naklad_1::kSize), t(ft.nt_a.path, Prihod_2::kSize);
    z.rewrite();
    t.rewrite();
    uint32_t seed = 11;
    auto rnd = [&](uint32_t m) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % m;
    };
    std::vector<Prihod_2> lines(size_t(kPerDoc) + 1);
    for (int d = 0; d < kDocs; ++d) {
      for (int l = 1; l <= kPerDoc; ++l) {
        Prihod_2& x = lines[size_t(l)];
        x = Prihod_2();
        const int nn = int(rnd(kGoods)) + 1;
        x.setNn(nn);
        x.setKol(1 + rnd(4));
        x.setCz(10 + nn % 7);
        x.setCzg(13 + nn % 9);
        x.setKmp(nn % 4);
        x.setKmp2(0.5);
        x.setS(uint8_t(1 + nn % kGroups));
        x.setName(QStringLiteral("Товар %1").arg(nn));
      }
      const qint64 bp = qint64(d) * (kPerDoc + 1);
      t.writeMany(bp, kPerDoc + 1, lines.data());
      Naklad_1 h;
      h.setN(d + 1);
      h.setF1(true);
      h.setF2(true);
      h.setKurs(1);
      const QDate day = QDate(2024, 1, 1).addDays(d % 366);
      h.setD(uint8_t(day.day()));
      h.setM(uint8_t(day.month()));
      h.setG(uint8_t(day.year() - 2000));
      h.setH(1);
      h.setKod(1001 + int(rnd(kBuyers)));
      h.setBp(int32_t(bp));
      h.setEp(int32_t(bp + kPerDoc));
      z.writeMany(d, 1, &h);
    }
  }
  ~Store() { SetKlientDir(nullptr); }
};

Store& store() {
  static Store s;
  return s;
}

void yearOf2024() {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 1, p.gb = 24;
  p.de = 1, p.me = 1, p.ge = 25;
  reports::SetRepAccount(p, -1, {});
  p.k = -1;
  p.k_set.clear();
  globals().FlagSQL = false;
}

void BM_CubeGroupsByBuyerGroups(benchmark::State& state) {
  store();
  yearOf2024();
  // The print's stamp holds the time: a digest run fixes it.
  std::unique_ptr<sys::ScopedManualTime> time;
  if (bench::digestOn()) time = std::make_unique<sys::ScopedManualTime>();
  for (auto _ : state) {
    bench::RunTimer t;
    reports::TRepCube r(reports::CubeKind::GrupGrKl);
    r.Work();
    g_cube = t.run();
    state.SetIterationTime(g_cube.ms / 1000);
    state.counters["rows"] = double(r.StGRep.size());
    state.counters["cells"] = double(r.StGrid.rows) * r.StGrid.cols;
    g_sum.reset();
    if (!bench::digestOn()) continue;
    const TCubeCell none;
    for (const auto& row : r.StGRep) {
      // A cell's totals as its first row's, those of the other rows none.
      const TCubeCell* cell = r.CellOf(*row);
      const TCubeCell& c = cell ? *cell : none;
      for (int32_t x : {row->NN, row->Gr, row->CodeKl, row->GrKl, row->DocNom, c.KlCount, c.CountSKU, c.CountDoc})
        g_sum.add(int64_t(x));
      for (double x : {row->Mip, row->Mip2, row->Kol, row->SumZ, row->Sum, c.MedSKU, c.ItKol, c.ItSum, c.ItSumZ,
                       c.ItMipPlus, c.ItMip2Plus})
        g_sum.add(x);
      g_sum.add(row->Name), g_sum.add(row->GrupName), g_sum.add(row->NameKl), g_sum.add(row->NameGrKl);
    }
    g_sum.add(r.StGrid.texts);
    for (const auto* v : {&r.RowObj, &r.ColObj0, &r.ColObj1})
      for (int32_t x : *v) g_sum.add(int64_t(x));
  }
}

// Of every header its date, lines, flags, account, number and buyer; of the
// lines of the year's posted invoices the goods code, group, quantity, packs,
// prices, weight and name (its length and the bytes it counts, as the rows
// take it, not the whole field of 80).
void BM_ReadNeeded(benchmark::State& state) {
  store();
  const bench::RecordRuns lines = bench::lineRuns<Naklad_1>(
      fileTable().nz_a.path, [](const Naklad_1& h) { return bench::postedHead(h) && h.g() == 24; });
  const bench::MappedRecords nz(fileTable().nz_a.path, Naklad_1::kSize), nt(fileTable().nt_a.path, Prihod_2::kSize);
  for (auto _ : state) {
    bench::RunTimer t;
    uint64_t sum = nz.fields(nullptr, {{6, 3}, {62, 16}, {149, 4}, {362, 4}});
    sum += nt.fields(&lines, {{242, 49}, {437, 6}, {640, 81, true}});
    benchmark::DoNotOptimize(sum);
    g_needed = t.run();
    state.SetIterationTime(g_needed.ms / 1000);
  }
}

void BM_RawReadSameFiles(benchmark::State& state) {
  store();
  for (auto _ : state) {
    bench::RunTimer t;
    const uint64_t sum = bench::readFilesRaw({fileTable().nz_a.path, fileTable().nt_a.path});
    benchmark::DoNotOptimize(sum);
    g_raw = t.run();
    state.SetIterationTime(g_raw.ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNeeded)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubeGroupsByBuyerGroups)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

// The ratio before: the distinct buyers of every cell and total gathered in
// hash sets and the rows indexed by a node-based map.
int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  bench::keepStoreIfAsked(*store().tmp);
  printRatioLine("file mode", g_cube, g_needed, {}, "2.3.1 cross-tab", "fields read");
  printRatioLine("file mode against whole files", g_cube, g_raw, {9.51, 3}, "2.3.1 cross-tab", "raw read");
  g_sum.print("2.3.1 cross-tab");
  return 0;
}
