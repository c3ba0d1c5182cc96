// Checking and posting a 200-line revaluation act by supplier in file mode
// on a store of 100,000 goods cards with blocks of 101 accounts, against
// reading baza.dat's bytes raw in the same run. Each round posts the act or
// cancels it, so the stock stays the same from round to round.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/repr/RePr.h"
#include "model/NkElem.h"
#include "store/FileTable.h"
#include "store/RecordsDocs.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

constexpr int kCards = 100000;
constexpr int kSlots = 101;
constexpr int kLines = 200;

struct Store {
  QTemporaryDir tmp;
  std::vector<Baz> picked;
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path();
    g.DirCommon = tmp.path() + "/COMMON";
    g.DirTemp = tmp.path();
    g.KSMax = kSlots - 1;
    g.ControlKol = true;
    g.FlagVideoS = false;
    QDir().mkpath(tmp.path() + "/dat");
    QDir().mkpath(tmp.path() + "/COMMON");
    AssignFileNames();
    const FileTable& ft = fileTable();
    fs::RecordFile b(ft.baza.path, Baz::kSize), k(ft.b_kcc.path, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    std::vector<Baz> cards(1000);
    std::vector<Kcc> stock(static_cast<size_t>(1000) * kSlots);
    for (int i = 0; i < kCards; i += 1000) {
      for (int j = 0; j < 1000; ++j) {
        Baz& c = cards[j];
        c.setModel(1000 + i + j + 1);
        c.setZ_c(1);
        c.setP_c(2);
        c.setUk((i + j) * kSlots);
        c.setName(QStringLiteral("Товар %1").arg(i + j));
        for (int s = 0; s < kSlots; ++s) stock[static_cast<size_t>(j) * kSlots + s].setKol(s < 2 ? 5 : 0);
        if ((i + j) % (kCards / kLines) == 7) picked.push_back(c);
      }
      b.writeMany(i, 1000, cards.data());
      k.writeMany(static_cast<qint64>(i) * kSlots, static_cast<qint64>(stock.size()), stock.data());
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

void BM_RawReadBaza(benchmark::State& state) {
  store();
  std::vector<char> buf(1 << 20);
  const QByteArray path = QFile::encodeName(fileTable().baza.path);
  for (auto _ : state) {
    uint64_t sum = 0;
    const int fd = ::open(path.constData(), O_RDONLY);
    ssize_t r;
    while ((r = ::read(fd, buf.data(), buf.size())) > 0) sum += static_cast<unsigned char>(buf[r - 1]);
    ::close(fd);
    benchmark::DoNotOptimize(sum);
  }
}

void BM_CheckAndPostRevaluation(benchmark::State& state) {
  Store& s = store();
  TRePr v(QStringLiteral("FormRePr"));
  v.za.setH(1);
  for (const Baz& c : s.picked)
    v.StGBody().Insert(std::make_unique<TNkElem>(
        TNkElem::Create05(c, 1, c.z_c(), 3, c.opt(), c.opt2(), c.opt3(), c.opt4(), 0, 0, 0)));
  int kod = 1;
  for (auto _ : state) {
    const bool ok = v.ControlDoc(kod);
    if (!ok) state.SkipWithError("the check refused the act");
    v.BzAccept(kod);
    kod = 1 - kod;
  }
  state.counters["lines"] = v.StGBody().Count();
}

BENCHMARK(BM_RawReadBaza)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAndPostRevaluation)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  store();  // generated once, outside the timings
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
