// A print form listing a 2,000-line invoice (ten fields a line), four
// times an iteration, first
// against the least it must do (its form read and its file written, as one
// run reads and writes them, recorded and done raw), then against a plain
// C++ loop writing the same file, in the same run. Each side by its median
// run: every run truncates its file and writes it anew.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "PathIo.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankLookups.h"
#include "print/forms/RunBlank.h"

using namespace lmw;

namespace {

constexpr int kLines = 2000;
// Forms listed per iteration: one form's file is read and written raw in
// well under half a millisecond, too short to time; each side lists the
// invoice this many times.
constexpr int kForms = 4;

struct Field {
  QString expr;
  int width, dec;  // dec -1: a string field
  bool kol = false;
};

const std::vector<Field>& fields() {
  static const std::vector<Field> f = {
      {"i+1", 5, 0},        {"НАИМЕН(i)", 30, -1}, {"КОД_Т(i)", 8, 0},      {"КОЛ(i)", 9, 3, true},
      {"ЦЕН(i)", 10, 2},    {"ЗЦЕН(i)", 10, 2},    {"ПРОЦ_НДС(i)", 12, 0},  {"ЕД_ИЗМ(i)", 10, -1},
      {"КМП(i)", 7, 0},     {"КОЛ(i)*ЦЕН(i)", 14, 2},
  };
  return f;
}

QString source(const Field& f) {
  QString s = QStringLiteral("#") + f.expr + QStringLiteral(":%1").arg(f.width);
  if (f.dec >= 0) s += QStringLiteral(":%1").arg(f.kol ? -f.dec : f.dec);
  return s;
}

struct Setup {
  // Both sides write in the memory-backed folder: on a disk's folder each
  // truncated and rewritten file starts its writeback, which both sides
  // then wait on alike, and the times measure the disk more than the form.
  QTemporaryDir tmp{bench::benchRoot() + QStringLiteral("/lmw-printform-XXXXXX")};
  QString blank, out, plain;
  std::vector<Prihod_2> lines;
  Setup() {
    setMessagePresenter(nullptr);
    blankLookups().Right32 = [] { return true; };
    for (int i = 0; i < kLines; ++i) {
      Prihod_2 l;
      l.setName(QStringLiteral("Товар номер %1").arg(i + 1));
      l.setNn(100000 + i);
      l.setKol(1 + (i % 7) * 0.25);
      l.setCen(10 + i % 100);
      l.setCz(8 + i % 90);
      l.setPnds(20);
      l.setName7(QStringLiteral("шт"));
      l.setKmp(12);
      lines.push_back(l);
    }
    QString row;
    for (const Field& f : fields()) {
      const QString s = source(f);
      row += s + QString(std::max<int>(0, f.width - s.size()) + 1, QLatin1Char(' '));
    }
    const QString text = QStringLiteral("{ i = 0; ПОВТОРЯТЬ }\r\n") + row +
                         QStringLiteral("\r\n{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\r\nНАЧАЛО КОНЕЦ");
    blank = tmp.filePath("list.bln");
    out = tmp.filePath("out.txt");
    plain = tmp.filePath("plain.txt");
    QFile f(blank);
    f.open(QIODevice::WriteOnly);
    f.write(cp::toCp1251(text));
    Naklad_1 h;
    BlankBeginNkl(h, nullptr);
    for (const Prihod_2& l : lines) BlankAddTl(l);
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

// The same file written directly.
void writePlain(const Setup& s) {
  QByteArray out;
  for (int i = 0; i < kLines; ++i) {
    const Prihod_2& l = s.lines[size_t(i)];
    const double values[] = {double(i + 1), 0, l.nn(), l.kol(), l.cen(), l.cz(), l.pnds(), 0, l.kmp(),
                             l.kol() * l.cen()};
    for (size_t k = 0; k < fields().size(); ++k) {
      const Field& f = fields()[k];
      QByteArray v;
      if (k == 1) v = cp::toCp1251(l.name());
      else if (k == 7) v = cp::toCp1251(l.name7());
      else if (f.kol) v = cp::toCp1251(FmtKolType(f.width, f.dec, QStringLiteral("f"), values[k]));
      else v = QByteArray::number(values[k], 'f', f.dec);
      out += v.rightJustified(f.width, ' ');
      const int src = static_cast<int>(source(f).size());
      out += QByteArray(std::max(0, src - f.width) + 1, ' ');
    }
    out += "\r\n";
  }
  out += "\r\n\r\n";
  QFile f(s.plain);
  f.open(QIODevice::WriteOnly);
  f.write(out);
}

TimedRun g_formMs, g_plainMs, g_rawMs;

void BM_PrintForm(benchmark::State& state) {
  Setup& s = setup();
  g_formMs = bench::medianMs(state, [&] {
    for (int k = 0; k < kForms; ++k) {
      int32_t status = 0;
      benchmark::DoNotOptimize(RunBlank(s.blank, s.out, status));
    }
  });
}

// One run's reads and writes, recorded, done raw.
void BM_RawReadAndWrite(benchmark::State& state) {
  Setup& s = setup();
  const bench::PathIo io = bench::PathIo::record(s.tmp.path(), [&] {
    int32_t status = 0;
    RunBlank(s.blank, s.out, status);
  });
  state.SetLabel(io.text());
  g_rawMs = bench::medianMs(state, [&] {
    for (int k = 0; k < kForms; ++k) benchmark::DoNotOptimize(io.replay());
  });
}

void BM_PlainLoop(benchmark::State& state) {
  Setup& s = setup();
  g_plainMs = bench::medianMs(state, [&] {
    for (int k = 0; k < kForms; ++k) writePlain(s);
  });
}

BENCHMARK(BM_RawReadAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Setup& s = setup();
  QFile a(s.out), b(s.plain);
  a.open(QIODevice::ReadOnly);
  b.open(QIODevice::ReadOnly);
  const bool same = a.readAll() == b.readAll();
  std::printf("files %s\n", same ? "equal" : "DIFFER");
  printRatioLine("print form", g_formMs, g_rawMs, {}, "print form", "raw read of the form + raw write of its file");
  printRatioLine("print form", g_formMs, g_plainMs, {}, "print form", "plain loop");
  bench::Digest d;
  d.file(s.out);
  d.print("print form: the listed invoice");
  return same ? 0 : 1;
}
