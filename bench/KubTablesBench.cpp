// The document tables of a КУБ package (orders, sellings and returns, heads
// and rows) and the goods motion, in file mode over 20,000 posted sales
// invoices of five lines (100,000 lines) over 2024 and 100,000 goods cards,
// against what it reads and writes in the same run: from the invoice files'
// kept mappings, as it looks at them, of each header the fields its period
// test and its heads take, of each line its code, group, quantity, prices,
// markup and tax, and the name of a line whose goods no card holds; then its
// tables written raw. Then against reading nz_a.dat and nt_a.dat raw and the
// same write, and against the read alone. The store
// lives in /dev/shm when there is one. The package's first stage, the goods
// lists and their references, is timed apart against reading baza.dat raw.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "NeededBytes.h"
#include "SalesBenchStore.h"
#include "WrittenFiles.h"
#include "base/Globals.h"
#include "exchange/salesforce/kub/KubTables.h"
#include "model/ShortText.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

using namespace lmw;

namespace {

constexpr int kGoods = 100000;
constexpr int kDocs = 20000, kPerDoc = 5;
TimedRun g_lists, g_rawGoods;
// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_tables, g_raw, g_rawRw, g_needed;
bench::Digest g_digest, g_listsDigest;

void writeCards(const QString& bazaPath, const QString& kccPath) {
  fs::RecordFile b(bazaPath, Baz::kSize), k(kccPath, Kcc::kSize);
  b.rewrite();
  k.rewrite();
  std::vector<Baz> cards(1000);
  std::vector<Kcc> stock(1000 * 2);
  for (int i = 0; i < kGoods; i += 1000) {
    for (int j = 0; j < 1000; ++j) {
      Baz& c = cards[size_t(j)];
      c = Baz();
      c.setModel(1001 + i + j);
      c.setS(uint8_t(1 + (i + j) % 20));
      c.setName(QStringLiteral("Товар ") + QString::number(i + j));
      c.setName8(QString::number(100 + j) + QStringLiteral("==X"));
      c.setMip2((i + j) % 3 == 0 ? 0.5 : 0);
      c.setUk((i + j) * 2);
    }
    b.writeMany(i, 1000, cards.data());
    k.writeMany(qint64(i) * 2, qint64(stock.size()), stock.data());
  }
}

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(bench::benchRoot() + QStringLiteral("/lmw-kub-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path();
    g.KSMax = 1;
    g.FlagSQL = false;
    QDir().mkpath(tmp->path() + "/dat");
    QDir().mkpath(g.DirCommon);
    AssignFileNames();
    const FileTable& ft = fileTable();
    writeCards(ft.baza.path, ft.b_kcc.path);
    bench::writeYearOfSales(kGoods, kDocs, kPerDoc, 11u);
    for (const StoreFile* f : {&ft.pz_a, &ft.pt_a}) fs::RecordFile(f->path, 1).rewrite();  // no receipts
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_KubDocumentTablesFileMode(benchmark::State& state) {
  store();
  for (auto _ : state) {
    sfa::KubState s;
    s.OutBox = store().tmp->path() + QStringLiteral("/Outbox");
    QDir().mkpath(s.OutBox);
    s.CodeF = s.CodeR = QStringLiteral("RU00601");
    s.SetFas.set(3);
    s.DatBegin = fromQDate(QDate(2024, 1, 1));
    s.DatEnd = fromQDate(QDate(2025, 1, 1));
    sfa::KubTables t(s);
    FlatStoreLocker lock(FlatLockWrite);
    bench::RunTimer l;
    t.LoadGoodsLists();
    g_lists = l.run();
    if (bench::digestOn()) {
      // Both lists in their order with the card each keeps, and the
      // references they made.
      g_listsDigest.reset();
      for (const sfa::KubGoodsList* list : {&s.ListB, &s.ListTO}) {
        for (const Baz& card : *list) {
          g_listsDigest.add(QString::number(TruncCode(card.model())));
          g_listsDigest.bytes(&card, sizeof card);
        }
        g_listsDigest.add(int64_t(list->size()));
      }
      for (const auto& [key, row] : s.ListTab1) {
        g_listsDigest.add(key);
        g_listsDigest.add(row.text());
      }
    }
    bench::RunTimer r;
    t.WriteOrderHead(QString());
    t.WriteOrders();
    t.WriteSellingHead(QString());
    t.WriteSellings();
    t.WriteReturnHead(QString());
    t.WriteReturns();
    t.WriteGoodsMotion();
    g_tables.push_back(r.run());
    state.SetIterationTime(g_tables.back().ms / 1000);
    state.counters["clients"] = double(s.ListCodeKl.size());
    if (bench::digestOn()) {
      // The tables' bytes (their rows' hashes among them) and the
      // references in their list's order.
      g_digest.reset();
      for (const QString& name : sfa::KubTables::TableNames()) g_digest.file(s.OutBox + "/" + name + ".tbl");
      for (const auto& [key, row] : s.ListTab1) {
        g_digest.add(key);
        g_digest.add(row.text());
      }
    }
  }
}

void BM_RawReadInvoiceFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const std::vector<QString> files{ft.nz_a.path, ft.nt_a.path};
  bench::rawReadLoop(state, files, g_raw);
}

void BM_RawReadGoodsFile(benchmark::State& state) {
  store();
  bench::rawReadLoop(state, {fileTable().baza.path}, g_rawGoods);
}

// The tables the last run wrote (36 MB here), for the writer's baselines.
bench::WrittenFiles tablesWritten() {
  bench::WrittenFiles written;
  written.take({store().tmp->path() + QStringLiteral("/Outbox")});
  return written;
}

// The writer's baseline: the same files read raw, then the tables written raw.
void BM_RawReadWriteSameFiles(benchmark::State& state) {
  store();
  const FileTable& ft = fileTable();
  const bench::WrittenFiles written = tablesWritten();
  if (written.empty()) return state.SkipWithError("the tables have not been written");
  bench::rawReadWriteLoop(state, {ft.nz_a.path, ft.nt_a.path}, written, store().tmp->path() + QStringLiteral("/raw-out"),
                          g_rawRw);
}

// The lines of goods that no card holds, whose names the tables take from
// the line: found outside the timing.
bench::RecordRuns namelessLines(const QString& linesPath) {
  fs::RecordFile t(linesPath, Prihod_2::kSize);
  t.open(fs::RecordFile::ReadOnly);
  std::vector<Prihod_2> lines(size_t(std::max<qint64>(t.count(), 0)));
  t.readMany(0, qint64(lines.size()), lines.data());
  bench::RecordRuns out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const double nn = lines[i].nn();
    if (nn != 0 && (nn < 1001 || nn >= 1001 + kGoods)) out.emplace_back(qint64(i), 1);
  }
  return out;
}

// The writer's least: the fields it reads where it looks at them, then the
// tables the last run wrote written raw.
void BM_NeededFieldsInPlace(benchmark::State& state) {
  store();
  const bench::WrittenFiles written = tablesWritten();
  if (written.empty()) return state.SkipWithError("the tables have not been written");
  const FileTable& ft = fileTable();
  const QString dir = store().tmp->path() + QStringLiteral("/raw-out");
  QDir().mkpath(dir);
  // The whole year is the period: every posted invoice's lines.
  const bench::RecordRuns sold =
      bench::lineRuns<Naklad_1>(ft.nz_a.path, [](const Naklad_1& h) { return h.n() > 0 && h.f2(); });
  const bench::RecordRuns nameless = namelessLines(ft.nt_a.path);
  const bench::MappedRecords heads(ft.nz_a.path, Naklad_1::kSize), lines(ft.nt_a.path, Prihod_2::kSize);
  for (auto _ : state) {
    bench::RunTimer t;
    // The date (6-8), lines and flags (62-71), the note, number and client.
    uint64_t sum = heads.fields(nullptr, {{6, 3}, {62, 10}, {108, 41, true}, {149, 4}, {362, 4}});
    // Code, group and quantity (242-256), prices (279-290), the third
    // markup (321) and the tax (355).
    sum += lines.fields(&sold, {{242, 15}, {279, 12}, {321, 6}, {355, 6}});
    sum += lines.fields(&nameless, {{640, 121, true}});
    benchmark::DoNotOptimize(sum);
    written.writeRaw(dir);
    g_needed.push_back(t.run());
    state.SetIterationTime(g_needed.back().ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_RawReadInvoiceFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KubDocumentTablesFileMode)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadGoodsFile)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadWriteSameFiles)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeededFieldsInPlace)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  bench::keepStoreIfAsked(*store().tmp);
  // Before: the writers as first built (a lines copy per pass, the heads
  // file opened once per document, every reference, client and motion row
  // looked up by collation in its sorted list), measured at 55; 9.7 before
  // the sellings took the orders' figures of a line.
  printRatioLine("КУБ document and motion tables", bench::medianRun(g_tables), bench::medianRun(g_needed), {},
                 "program", "fields read in place + tables written");
  printRatioLine("КУБ document and motion tables against the whole files read raw", bench::medianRun(g_tables),
                 bench::medianRun(g_rawRw), {}, "program", "raw read + raw write of its files");
  printRatioLine("КУБ document and motion tables against the read alone", bench::medianRun(g_tables),
                 bench::medianRun(g_raw), {9.7, 3});
  g_digest.print("КУБ document and motion tables");
  // Before: each card's key and reference collated into a tree of texts,
  // measured at 16-26 (39 once under load); 12-25 with the cards still in a
  // tree of text keys, taken in one sorted batch.
  printRatioLine("КУБ goods lists", g_lists, g_rawGoods, {19, 3});
  g_listsDigest.print("КУБ goods lists");
  return 0;
}
