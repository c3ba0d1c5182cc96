// The counterparty directory over 100,000 clients: NameKS and GrupKl of a
// million random codes against a plain vector lookup of the same codes, and
// loading the clients buffer from "klient.dat" against reading the file's
// bytes raw, all in the same run.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "BenchRatio.h"

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kClients = 100000;
constexpr int kLookups = 1000000;

struct Folder {
  QTemporaryDir tmp;
  std::vector<int32_t> codes;
  std::vector<QString> names;
  std::vector<int32_t> groups;
  TKlientDir dir;
  Folder() {
    Globals& g = globals();
    g.DirBase = tmp.path();
    g.DirCommon = tmp.path() + "/COMMON";
    QDir().mkpath(g.DirCommon);
    QDir().mkpath(tmp.path() + "/dat");
    AssignFileNames();
    TypedFile<Pk> f(fileTable().klient);
    f.rewrite();
    std::vector<Pk> block(1001, Pk::empty());
    for (int i = 0; i < 1001; ++i) block[size_t(i)].setHh(i);
    f.file().writeMany(0, 1001, block[0].data());
    names.resize(size_t(kClients) + 1001);
    groups.resize(names.size(), -1);
    std::vector<Pk> cards(1000);
    for (int i = 0; i < kClients; i += 1000) {
      for (int j = 0; j < 1000; ++j) {
        const int code = 1001 + i + j;
        Pk& c = cards[size_t(j)];
        c = Pk::empty();
        c.setKod(code);
        c.setHh(code);
        c.setGrKod(101 + code % 50);
        c.setName(QStringLiteral("Клиент %1").arg(code));
        names[size_t(code)] = c.name();
        groups[size_t(code)] = c.GrKod();
      }
      f.file().writeMany(1001 + i, 1000, cards[0].data());
    }
    f.close();
    TypedFile<Pk> sh(fileTable().bz_pk);
    sh.rewrite();
    dir.Init();
    std::mt19937 rnd(7);
    std::uniform_int_distribution<int> pick(1001, 1000 + kClients);
    codes.resize(kLookups);
    for (int32_t& c : codes) c = pick(rnd);
  }
};

Folder& folder() {
  static Folder f;
  return f;
}

// Mean milliseconds per iteration of each benchmark, for the ratio lines.
TimedRun g_nameMs, g_nameVecMs, g_grupMs, g_grupVecMs, g_loadMs, g_rawMs;

void BM_NameKS(benchmark::State& state) {
  Folder& f = folder();
  g_nameMs = bench::meanMs(state, [&] {
    for (int32_t c : f.codes) benchmark::DoNotOptimize(f.dir.NameKS(c));
  });
}
void BM_NameVector(benchmark::State& state) {
  Folder& f = folder();
  g_nameVecMs = bench::meanMs(state, [&] {
    for (int32_t c : f.codes) benchmark::DoNotOptimize(QString(f.names[size_t(c)]));
  });
}
void BM_GrupKl(benchmark::State& state) {
  Folder& f = folder();
  g_grupMs = bench::meanMs(state, [&] {
    for (int32_t c : f.codes) benchmark::DoNotOptimize(f.dir.GrupKlDir(c));
  });
}
void BM_GrupVector(benchmark::State& state) {
  Folder& f = folder();
  g_grupVecMs = bench::meanMs(state, [&] {
    for (int32_t c : f.codes) benchmark::DoNotOptimize(f.groups[size_t(c)]);
  });
}
void BM_LoadClients(benchmark::State& state) {
  Folder& f = folder();
  g_loadMs = bench::meanMs(state, [&] {
    f.dir.SetFlagWrite();
    f.dir.StGBufKlSetData();
    benchmark::DoNotOptimize(f.dir.StGBufKl.Count());
  });
}
void BM_RawRead(benchmark::State& state) {
  Folder& f = folder();
  g_rawMs = bench::meanMs(state, [] {
    QFile file(fileTable().klient.path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    benchmark::DoNotOptimize(bytes.data());
  });
  (void)f;
}

BENCHMARK(BM_NameKS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrupKl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrupVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadClients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("loading the clients", g_loadMs, g_rawMs, {2.9, 3});
  printRatioLine("NameKS", g_nameMs, g_nameVecMs, {1.3, 3}, "directory", "vector");
  printRatioLine("GrupKl", g_grupMs, g_grupVecMs, {3.2, 5}, "directory", "vector");
  return 0;
}
