#pragma once
// The store the family benchmarks share, of a firm's realistic size: 10,000
// goods cards (codes 1..10,000, "Товар <code - 1>") with stock on eleven
// accounts, and a year of 28,900 posted sales invoices of ten lines (289,000
// movements) over 2024 for fifty buyers (clients 1010..1059 of 1001..1100,
// in groups 101..105); no receipts. In file mode, in
// /dev/shm when there is one. Each benchmark program builds it once.
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchCardFiles.h"
#include "BenchRatio.h"
#include "SalesBenchStore.h"
#include "base/Globals.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/TypedFile.h"
#include "store/records/RecordsDocs.h"

namespace lmw::bench {

constexpr int kFamilyGoods = 10000;
constexpr int kFamilySlots = 11;
constexpr int kFamilyDocs = 28900, kFamilyPerDoc = 10;  // 289,000 lines

struct FamilyStore {
  std::unique_ptr<QTemporaryDir> tmp;
  QString root() const { return tmp->path(); }
  static void writeClients();
  FamilyStore() {
    tmp = std::make_unique<QTemporaryDir>(benchRoot() + QStringLiteral("/lmw-family-XXXXXX"));
    pointDataFolder(tmp->path());
    Globals& g = globals();
    g.KSMax = kFamilySlots - 1;
    g.FlagSQL = false;
    AssignFileNames();
    writeCardsAndStock(
        kFamilyGoods, kFamilySlots,
        [](Baz& c, int n, int) {
          c.setModel(n + 1);
          c.setName(QStringLiteral("Товар %1").arg(n));
          c.setName8(QString::number(4600000000000LL + n));
          c.setS(uint8_t(1 + n % 20));
          c.setZ_c(10 + n % 7);
          c.setP_c(12 + n % 9);
          c.setMin_kl(n % 3 == 0 ? 100 : 0);  // a third below its minimum
          c.setUk(n * kFamilySlots);
        },
        [](Kcc& k, int j, int s) { k.setKol(s <= 1 ? 20 + j % 30 : (s == 2 ? 5 : 0)); });
    writeYearOfSales(kFamilyGoods, kFamilyDocs, kFamilyPerDoc, 29u);
    writeClients();
    const FileTable& ft = fileTable();
    // No receipts and no opening balances.
    for (const StoreFile* f : {&ft.pz_a, &ft.pt_a, &ft.initbaza, &ft.initb_kc}) fs::RecordFile(f->path, 1).rewrite();
  }
};

// The client file: places 0..1000 empty but groups 101..105, then clients
// 1001..1100.
inline void FamilyStore::writeClients() {
  TypedFile<Pk> f(fileTable().klient);
  f.rewrite();
  std::vector<Pk> block(1101, Pk::empty());
  for (int i = 0; i < 1101; ++i) {
    Pk& c = block[size_t(i)];
    c.setHh(i);
    if (i >= 101 && i <= 105) {
      c.setKod(i);
      c.setName(QStringLiteral("Группа %1").arg(i));
    } else if (i >= 1001) {
      c.setKod(i);
      c.setGrKod(101 + i % 5);
      c.setName(QStringLiteral("Клиент %1").arg(i));
      c.setInn(QString::number(7700000000LL + i));
      c.setAdress(QStringLiteral("Москва, ул. Торговая, %1").arg(i - 1000));
    }
  }
  f.file().writeMany(0, qint64(block.size()), block[0].data());
  TypedFile<Pk>(fileTable().bz_pk).rewrite();
}

inline FamilyStore& familyStore() {
  static FamilyStore s;
  return s;
}

// The raw read of the files a family reads, for its ratio line.
inline std::vector<QString> goodsFiles() { return {fileTable().baza.path, fileTable().b_kcc.path}; }
inline std::vector<QString> salesFiles() { return {fileTable().nz_a.path, fileTable().nt_a.path}; }

// A raw read of byte ranges {offset, length} of one file, each by one pread
// into a page buffer: the baseline of a path that reads only parts of a file.
inline uint64_t readRangesRaw(const QString& path, const std::vector<std::pair<qint64, qint64>>& ranges) {
  static PageBuffer buf(1 << 20);
  uint64_t sum = 0;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) return 0;
  for (auto [off, len] : ranges)
    while (len > 0) {
      const ssize_t r = ::pread(fd, buf.data(), size_t(std::min<qint64>(len, qint64(buf.size()))), off);
      if (r <= 0) break;
      sum += static_cast<unsigned char>(buf.data()[size_t(r) - 1]);
      off += r;
      len -= r;
    }
  ::close(fd);
  return sum;
}

// The line ranges of nt_a.dat of the invoices whose header passes keep, in
// file order: what a walk reading only those invoices' lines reads.
template <class Keep>
inline std::vector<std::pair<qint64, qint64>> salesLineRanges(Keep keep) {
  std::vector<std::pair<qint64, qint64>> out;
  fs::RecordFile z(fileTable().nz_a.path, Naklad_1::kSize);
  z.open(fs::RecordFile::ReadOnly);
  const qint64 n = z.count();
  std::vector<Naklad_1> heads(size_t(std::max<qint64>(n, 1)));
  if (n > 0) z.readMany(0, n, heads.data());
  for (const Naklad_1& h : heads)
    if (n > 0 && keep(h) && h.ep() > h.bp())
      out.emplace_back((qint64(h.bp()) + 1) * Prihod_2::kSize, qint64(h.ep() - h.bp()) * Prihod_2::kSize);
  return out;
}

// The program's side of a ratio: each iteration runs f and keeps its run
// (time and faults) in runs, and as the iteration's time for manual-time
// benches.
template <class F>
inline void timedLoop(benchmark::State& state, std::vector<TimedRun>& runs, F f) {
  for (auto _ : state) {
    RunTimer t;
    f();
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
  }
}

// The same, leaving the last run (so its faults show what a later run
// takes) in out.
template <class F>
inline void timedLoop(benchmark::State& state, TimedRun& out, F f) {
  std::vector<TimedRun> runs;
  timedLoop(state, runs, f);
  if (!runs.empty()) out = runs.back();
}

}  // namespace lmw::bench
