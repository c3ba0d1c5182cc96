// NewDataSet writing of a handheld price list of 20 000 rows, first against
// the least it must do (the list's bytes read and the data set's bytes
// written, as one run of the writer reads and writes them, recorded and
// done raw, the file replaced safely as the writer replaces it), then
// against the same bytes written over a copy already there, then against a
// baseline that builds the same file by plain
// string concatenation without escaping: what the escaping writer costs
// per row.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "PathIo.h"
#include "base/text/CodePage.h"
#include "base/text/DataSetXml.h"
#include "base/messages/MessageBox.h"

using namespace lmw;

namespace {

constexpr int kRows = 20000;
constexpr int kFields = 20;
// Each side's median run, for the ratio lines: every run makes its file
// anew (the safe replace syncs it too), and one run in a few can take
// several times the others.
TimedRun g_writerMs, g_concatMs, g_rawMs, g_overMs;

struct Fixture {
  QTemporaryDir dir;
  QString csv = dir.filePath(QStringLiteral("baza.csv"));
  QString xml = dir.filePath(QStringLiteral("baza.xml"));
  QStringList names;
  Fixture() {
    for (int f = 0; f < kFields; ++f) names.append(QStringLiteral("F%1").arg(f));
    QByteArray data;
    for (int r = 0; r < kRows; ++r) {
      QString line;
      for (int f = 0; f < kFields; ++f) line += QStringLiteral("Товар %1 & поле %2;").arg(r).arg(f);
      data += cp::toCp1251(line) + "\r\n";
    }
    QFile out(csv);
    out.open(QIODevice::WriteOnly);
    out.write(data);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_CsvToXmlDataSet(benchmark::State& state) {
  Fixture& f = fixture();
  g_writerMs = bench::medianMs(state, [&] { CsvToXmlDataSet(f.csv, f.xml, QStringLiteral("Baza"), f.names, false); });
  state.SetItemsProcessed(state.iterations() * kRows);
}

// One run's reads and writes, recorded, done raw: the data set written as
// the writer must write it, into a new file that is synced and then renamed
// over the old one.
void BM_RawReadAndWrite(benchmark::State& state) {
  Fixture& f = fixture();
  const bench::PathIo io = bench::PathIo::record(
      f.dir.path(), [&] { CsvToXmlDataSet(f.csv, f.xml, QStringLiteral("Baza"), f.names, false); });
  state.SetLabel(io.text());
  g_rawMs = bench::medianMs(state, [&] { benchmark::DoNotOptimize(io.replay(true, true)); });
}

// The same bytes written over a copy already there: less than a safe
// replace, which frees the old file's blocks and takes new ones every run.
void BM_RawReadAndOverwrite(benchmark::State& state) {
  Fixture& f = fixture();
  const bench::PathIo io = bench::PathIo::record(
      f.dir.path(), [&] { CsvToXmlDataSet(f.csv, f.xml, QStringLiteral("Baza"), f.names, false); });
  state.SetLabel(io.text());
  g_overMs = bench::medianMs(state, [&] { benchmark::DoNotOptimize(io.replay(true, false, false, false)); });
}

void BM_BaselineConcat(benchmark::State& state) {
  Fixture& f = fixture();
  g_concatMs = bench::medianMs(state, [&] {
    QFile in(f.csv);
    in.open(QIODevice::ReadOnly);
    const QStringList lines = cp::fromCp1251(in.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QByteArray out = "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet>\r\n";
    for (const QString& l : lines) {
      const QStringList parts = l.split(QLatin1Char(';'));
      out += "  <Baza>\r\n";
      for (int i = 0; i < f.names.size(); ++i)
        out += ("    <" + f.names[i] + ">" + parts.value(i) + "</" + f.names[i] + ">\r\n").toUtf8();
      out += "  </Baza>\r\n";
    }
    out += "</NewDataSet>\r\n";
    QFile o(f.xml);
    o.open(QIODevice::WriteOnly);
    o.write(out);
  });
  state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_RawReadAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvToXmlDataSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadAndOverwrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineConcat)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine(nullptr, g_writerMs, g_rawMs, {}, "writer",
                 "raw read of the list + raw write of the data set into a new file, synced, renamed");
  printRatioLine(nullptr, g_writerMs, g_overMs, {}, "writer",
                 "raw read of the list + raw write of the data set over a copy already there");
  // The writer is at the pace of plain concatenation already: the aim keeps
  // the escaping's cost below half of it.
  printRatioLine(nullptr, g_writerMs, g_concatMs, RatioAim{1.0, 1.5}, "writer", "plain concatenation");
  return 0;
}
