// The state systems' families, each against the raw handling of the same
// bytes in the same run:
// - alcohol: the alcohol trade report of the first quarter in file mode over
//   the family store (against reading nz_a.dat whole, the fields it reads of
//   the quarter's lines from nt_a.dat's mapping, of each line opening a row
//   its goods name and supplier's code, and writing the report's
//   print file raw and synced, as it does; then against the quarter's lines
//   read whole and the print written unsynced);
// - e-documents: the УПД of one invoice of 2,000 lines built and written in
//   Windows-1251 (against writing the same bytes raw);
// - marking: the tobacco УПД of an invoice of 200 lines with 10,000 pack
//   codes (against writing the same bytes raw).
#include <benchmark/benchmark.h>

#include <QDate>
#include <algorithm>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "BenchRatio.h"
#include "BenchDigest.h"
#include "FamilyStore.h"
#include "NeededBytes.h"
#include "WrittenFiles.h"
#include "common/text/Xml1251Writer.h"
#include "exchange/statesys/alco/TradeReport.h"
#include "exchange/statesys/edoc/EdocFrame.h"
#include "exchange/statesys/edoc/EdocWriters.h"
#include "exchange/statesys/marking/MarkCodes.h"
#include "model/docs/NkElem.h"
#include "platform/fs/MappedFile.h"

using namespace lmw;

namespace {

// Every run of each side, for its median: each run writes its files anew
// (some sync them), and one run in a few can take several times the
// others.
std::vector<TimedRun> g_alco, g_alcoNeeded, g_alcoRaw, g_upd, g_updRaw, g_mark, g_markRaw;
QByteArray g_updBytes, g_markBytes;
QString g_alcoFile;  // the print file the report writes

void rawWrite(benchmark::State& state, const QByteArray& bytes, std::vector<TimedRun>& out) {
  const QByteArray path = QFile::encodeName(bench::familyStore().root() + QStringLiteral("/raw.xml"));
  bench::timedLoop(state, out, [&] { benchmark::DoNotOptimize(bench::writeFileRaw(path, bytes)); });
}

void writeWhole(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
}

// Runs after the report: it writes the print file's bytes raw too.
void BM_AlcoRawRead(benchmark::State& state) {
  bench::familyStore();
  const auto quarter = bench::salesLineRanges([](const Naklad_1& h) { return h.m() <= 3; });
  const QByteArray bytes = bench::fileBytes(g_alcoFile);
  const QByteArray path = QFile::encodeName(bench::familyStore().root() + QStringLiteral("/raw-alco.txt"));
  bench::timedLoop(state, g_alcoRaw, [&] {
    uint64_t sum = bench::readFilesRaw({fileTable().nz_a.path, fileTable().pz_a.path});
    sum += bench::readRangesRaw(fileTable().nt_a.path, quarter);
    sum += bench::writeFileRaw(path, bytes);
    benchmark::DoNotOptimize(sum);
  });
  state.counters["written"] = double(bytes.size());
}
// The lines of runs that open a row of the report: the first of each goods
// code, receipt date and price, as the report sums them (found outside the
// timing).
bench::RecordRuns rowOpeners(const bench::RecordRuns& runs) {
  bench::RecordRuns out;
  const std::shared_ptr<const fs::MappedFile> m = fs::mapKept(fileTable().nt_a.path);
  if (!m) return out;
  const qint64 n = qint64(m->size()) / Prihod_2::kSize;
  std::set<std::tuple<double, int32_t, double>> seen;
  for (const auto& [first, count] : runs)
    for (qint64 i = std::max<qint64>(first, 0); i < std::min(n, first + count); ++i) {
      const auto& t = *reinterpret_cast<const Prihod_2*>(m->data() + i * Prihod_2::kSize);
      if (seen.emplace(t.nn(), t.dt_pr(), t.czg()).second) out.emplace_back(i, 1);
    }
  return out;
}

// The same, but of each line only the goods code, quantity, price and
// receipt date (of each receipt line its code and date), of each line that
// opens a row its goods name (its length and its bytes) and supplier's code,
// from the mapping the report reads the lines through, and
// the print synced before it replaces the old one, as the report's is.
void BM_AlcoNeeded(benchmark::State& state) {
  bench::familyStore();
  const bench::RecordRuns quarter = bench::lineRuns<Naklad_1>(
      fileTable().nz_a.path, [](const Naklad_1& h) { return h.n() >= 1 && h.f1() && h.f2() && h.m() <= 3; });
  const QByteArray bytes = bench::fileBytes(g_alcoFile);
  const QString path = bench::familyStore().root() + QStringLiteral("/raw-alco.txt");
  const bench::MappedRecords nt(fileTable().nt_a.path, Prihod_2::kSize);
  // Of each posted receipt's lines the code and the receipt date, which the
  // report reads to number its batches (none in this store).
  const bench::RecordRuns receipts =
      bench::lineRuns<Prihod_1>(fileTable().pz_a.path, [](const Prihod_1& h) { return h.n() >= 1 && h.f1() && h.f2(); });
  const bench::MappedRecords pt(fileTable().pt_a.path, Prihod_2::kSize);
  const bench::RecordRuns opening = rowOpeners(quarter);
  bench::timedLoop(state, g_alcoNeeded, [&] {
    uint64_t sum = bench::readFilesRaw({fileTable().nz_a.path, fileTable().pz_a.path});
    sum += nt.fields(&quarter, {{242, 49}, {351, 4}});
    // A new row's name is read up to its length, its supplier by the code.
    if (const std::shared_ptr<const fs::MappedFile> m = fs::mapKept(fileTable().nt_a.path))
      for (const auto& [at, count] : opening) {
        const unsigned char* r = m->data() + at * Prihod_2::kSize;
        sum += r[Prihod_2::nameAt] + r[Prihod_2::nameAt + std::min<int>(r[Prihod_2::nameAt], Prihod_2::nameMax)];
        sum += r[1214] + r[1217];
      }
    if (!receipts.empty()) sum += pt.fields(&receipts, {{242, 6}, {351, 4}});
    sum += bench::writeOutput(path, bytes, true);
    benchmark::DoNotOptimize(sum);
  });
  state.counters["new rows"] = double(opening.size());
}
void BM_AlcoTradeQuarter(benchmark::State& state) {
  bench::familyStore();
  alco::TRepAlcoCond c;
  c.datb = fromQDate(QDate(2024, 1, 1));
  c.date = fromQDate(QDate(2024, 4, 1));
  size_t rows = 0;
  // One report object for every run, as its window keeps one.
  alco::TRepAlcoWork w;
  bench::timedLoop(state, g_alco, [&] {
    g_alcoFile = globals().DirTemp + QLatin1Char('/') + w.Work(c);
    rows = w.rows.size();
  });
  state.counters["rows"] = double(rows);
}

edoc::TEdocSnapshot snapshot(int lines) {
  edoc::TEdocSnapshot s;
  s.zn.setN(17);
  s.zn.setD(15);
  s.zn.setM(3);
  s.zn.setG(24);
  s.zn.setKod(1005);
  s.org.setKod(101);
  s.org.setInn(QStringLiteral("3664000001"));
  s.org.setKpp(QStringLiteral("366401001"));
  s.org.setFullName(QStringLiteral("ООО \"Ромашка\""));
  s.org.setAdress(QStringLiteral("Воронеж, ул. Мира, 1"));
  s.client.setKod(1005);
  s.client.setName(QStringLiteral("Покупатель"));
  s.client.setInn(QStringLiteral("7701000002"));
  s.client.setKpp(QStringLiteral("770101001"));
  s.client.setAdress(QStringLiteral("Москва, ул. Ленина, 2"));
  for (int i = 0; i < lines; ++i) {
    Prihod_2 t;
    t.setNn(1 + i);
    t.setName(QStringLiteral("Товар %1 «Сорт»").arg(i));
    t.setKol(1 + i % 5);
    t.setCzg(10.5 + i % 9);
    t.setPnds(i % 3 == 0 ? 10 : 20);
    t.setName3(QStringLiteral("РОССИЯ"));
    t.setName6(QString::number(4600000000000LL + i));
    t.setName7(QStringLiteral("шт"));
    t.setRowNum(i + 1);
    s.lines.push_back(t);
  }
  return s;
}
const edoc::TEdocRun kRun{QDateTime(QDate(2024, 3, 16), QTime(9, 5, 7)),
                          QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD")};

void BM_UpdOfInvoice(benchmark::State& state) {
  const edoc::TEdocSnapshot s = snapshot(2000);
  const QString path = bench::familyStore().root() + QStringLiteral("/upd.xml");
  bench::timedLoop(state, g_upd, [&] {
    Xml1251Writer w;
    edoc::BuildUpd(s, edoc::TUpdSettings{}, {}, kRun, XmlNode(w));
    g_updBytes = w.finish();
    writeWhole(path, g_updBytes);
  });
  state.counters["bytes"] = double(g_updBytes.size());
}
void BM_UpdRawWrite(benchmark::State& state) { rawWrite(state, g_updBytes, g_updRaw); }

void BM_TobaccoUpd(benchmark::State& state) {
  const edoc::TEdocSnapshot s = snapshot(200);
  std::vector<TNkElem> codes;
  for (int i = 0; i < 10000; ++i)
    codes.push_back(marking::CodeRow(TNkElem::Create02(s.lines[size_t(i % 200)]),
                                     QStringLiteral("0104600000%1").arg(i % 200, 4, 10, QLatin1Char('0')) +
                                         QStringLiteral("21%1").arg(i, 7, 10, QLatin1Char('0')) +
                                         QStringLiteral("93ABCD8005123456"),
                                     marking::MarkPack));
  const QString path = bench::familyStore().root() + QStringLiteral("/tobacco.xml");
  bench::timedLoop(state, g_mark, [&] {
    Xml1251Writer w;
    edoc::BuildUpdTobacco(s, edoc::TUpdSettings{}, codes, 0, kRun, XmlNode(w));
    g_markBytes = w.finish();
    writeWhole(path, g_markBytes);
  });
  state.counters["bytes"] = double(g_markBytes.size());
}
void BM_TobaccoRawWrite(benchmark::State& state) { rawWrite(state, g_markBytes, g_markRaw); }

}  // namespace

BENCHMARK(BM_AlcoTradeQuarter)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlcoNeeded)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlcoRawRead)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdOfInvoice)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdRawWrite)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TobaccoUpd)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TobaccoRawWrite)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("alcohol: the trade report of a quarter (file mode)", bench::medianRun(g_alco),
                 bench::medianRun(g_alcoNeeded), {}, "program", "fields read + synced write");
  printRatioLine("alcohol: against the quarter's lines whole", bench::medianRun(g_alco), bench::medianRun(g_alcoRaw),
                 {}, "program", "raw read + unsynced write");
  printRatioLine("e-documents: the УПД of a 2,000-line invoice", bench::medianRun(g_upd), bench::medianRun(g_updRaw),
                 {}, "program", "raw write");
  printRatioLine("marking: the tobacco УПД of 10,000 codes", bench::medianRun(g_mark), bench::medianRun(g_markRaw), {},
                 "program", "raw write");
  bench::Digest d;
  {
    // The print file after its first line, the moment of the run.
    const QByteArray all = bench::fileBytes(g_alcoFile);
    d.add(all.mid(all.indexOf('\n') + 1));
  }
  d.print("alcohol: the print file");
  for (const auto& [what, bytes] :
       {std::pair{"e-documents: the УПД", &g_updBytes}, std::pair{"marking: the УПД", &g_markBytes}}) {
    d.reset();
    d.add(*bytes);
    d.print(what);
  }
  return 0;
}
