// The counterparty directory over 100,000 clients: NameKS and GrupKl of a
// million random codes against a plain vector lookup of the same codes, and
// loading the clients buffer from "klient.dat", first against the least it
// must read and write (the fields of each card the buffer's items take,
// where the store's kept mapping shows them, asked for ahead as the load
// asks; each item's bytes and its name's characters written into memory kept
// from run to run, as the list keeps its block), then against reading the
// file's bytes raw, all in the same run.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <random>

#include "BenchRatio.h"
#include "NeededBytes.h"

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "model/clients/KlElem.h"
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
TimedRun g_nameMs, g_nameVecMs, g_grupMs, g_grupVecMs, g_loadMs, g_rawMs, g_fieldsMs;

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

// The card's fields an item of the buffer takes: the code, the account and
// the name; the INN; the right, the group and the codes to the contract's
// date; the UID; the TT code to the days' flags; the barcode; the last codes.
// Each text counted (its length byte and the bytes it counts).
void BM_CardFields(benchmark::State& state) {
  Folder& f = folder();
  const QString path = fileTable().klient.path;
  constexpr int kAhead = 8;
  bench::PageBuffer items(size_t(kClients + 1) * sizeof(TKlElemOpt));
  bench::PageBuffer names(size_t(kClients + 1) * 100 * sizeof(char16_t));
  g_fieldsMs = bench::meanMs(state, [&] {
    const std::shared_ptr<const fs::MappedFile> m = fs::mapKept(path);
    if (!m) {
      benchmark::DoNotOptimize(bench::readFilesRaw({path}));
      return;
    }
    const qint64 n = qint64(m->size()) / Pk::kSize;
    uint64_t sum = 0;
    char* item = items.data();
    auto* name = reinterpret_cast<char16_t*>(names.data());
    for (qint64 i = 1001; i < n && item + sizeof(TKlElemOpt) <= items.data() + items.size(); ++i) {
      const unsigned char* at = m->data() + i * Pk::kSize;
      if (i + kAhead < n)
        for (int off : {0, 64, 412, 534, 598, 662, 1095, 1343, 1407, 1513, 1563, 1757})
          __builtin_prefetch(at + kAhead * Pk::kSize + off);
      sum += bench::touchFields(at, {{0, 4},
                                     {4, 101, true},
                                     {412, 21, true},
                                     {534, 44},
                                     {578, 101, true},
                                     {679, 12},
                                     {1095, 21, true},
                                     {1343, 69},
                                     {1513, 51, true},
                                     {1757, 12}});
      std::memset(item, at[0], sizeof(TKlElemOpt));
      item += sizeof(TKlElemOpt);
      for (int c = 0, len = std::min<int>(at[4], 100); c < len; ++c) *name++ = at[5 + c];
      benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
  });
  (void)f;
}

BENCHMARK(BM_NameKS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrupKl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrupVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadClients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardFields)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("loading the clients", g_loadMs, g_fieldsMs, {}, "program", "its cards' fields read in place + its items written");
  printRatioLine("loading the clients", g_loadMs, g_rawMs, {2.9, 3});
  printRatioLine("NameKS", g_nameMs, g_nameVecMs, {1.3, 3}, "directory", "vector");
  printRatioLine("GrupKl", g_grupMs, g_grupVecMs, {3.2, 5}, "directory", "vector");
  return 0;
}
