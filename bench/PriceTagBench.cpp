// Price tags at size: 3,000 tags of layout 10 into the preview's recorded
// pages and 12,000 onto the PDF printer, each against a plain QPainter loop that
// paints the same rectangles and texts (taken beforehand from the recording
// canvas) into a picture and a PDF writer in the same run. Aim: within 2x.
// First, the PDF against the least it must do: its bytes written raw as one
// run of ours writes them (recorded and done again). The preview's pages
// stay in memory, and their texts are copied in a tenth of a millisecond:
// it has the plain loop only.
// It paints offscreen whatever display the shell has: a run without one
// ended before its first line.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "PathIo.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/PageSet.h"
#include "platform/printer/Printer.h"
#include "platform/printer/RecordingCanvas.h"
#include "print/tags/TagDraw.h"
#include "print/tags/TagList.h"

using namespace lmw;
using namespace lmw::print;

namespace {

constexpr int kTags = 3000;
// The PDF's file is written raw in about half a millisecond at 6,000 tags
// (a fresh file, not emptied again): its lines take 12,000, so that the
// least it must do is measured.
constexpr int kPdfTags = 12000;

const std::vector<TListCenElem>& items() {
  static std::vector<TListCenElem> v = [] {
    std::vector<TListCenElem> out;
    for (int i = 0; i < kPdfTags; ++i) {
      TListCen r;
      r.setName(QStringLiteral("Товар номер %1 в упаковке по двенадцать штук").arg(i));
      r.setNN(1000 + i);
      r.setCen(10 + i * 0.25);
      r.setMip(12);
      out.push_back(TListCenElem::CreateNew(r));
    }
    return out;
  }();
  return v;
}
std::vector<int> indexes(int n) {
  std::vector<int> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
  return v;
}

TagDrawer drawer(double ppi, bool preview) {
  TagDrawer d;
  d.CodePT = 10;
  d.PixPerInX = d.PixPerInY = static_cast<int>(ppi);
  d.FlagPrev = preview;
  d.PrevPpi = ppi;
  d.Firma = QStringLiteral("ООО Фирма");
  d.SetTagGrid();
  return d;
}

// The calls of the whole run, with page marks, at a resolution.
std::vector<printer::CanvasCall> recorded(double ppi, int tags) {
  TagDrawer d = drawer(ppi, false);
  printer::RecordingCanvas c(ppi, ppi);
  RunTagCells(indexes(tags), d.CountX, d.CountY, {[&]() -> printer::Canvas& { return c; }, [&] { c.markNewPage(); }},
              [&](printer::Canvas& cv, int i, int x, int y) { d.DrawTag(cv, items()[static_cast<size_t>(i)], x, y); });
  return c.calls();
}

int qtFlags(int f) {
  int q = (f & printer::kTextCenter) ? Qt::AlignHCenter : (f & printer::kTextRight) ? Qt::AlignRight : Qt::AlignLeft;
  if (f & printer::kTextWordBreak) q |= Qt::TextWordWrap;
  return q | Qt::AlignTop;
}

// The plain loop: the same rectangles and texts straight on a painter.
void paintPlain(QPainter* const& pp, const std::vector<printer::CanvasCall>& calls, double ppi, const std::function<void()>& newPage) {
  for (const printer::CanvasCall& k : calls) {
    QPainter& p = *pp;
    switch (k.kind) {
      case printer::CanvasCall::Rectangle: p.drawRect(k.rect); break;
      case printer::CanvasCall::DrawText:
        p.setFont(printer::makeQFont(k.font, ppi));
        p.save();
        p.setClipRect(k.rect);
        p.drawText(k.rect, qtFlags(k.flags), k.text);
        p.restore();
        break;
      case printer::CanvasCall::NewPage: newPage(); break;
      default: break;
    }
  }
}

TimedRun oursPreviewMs, plainPreviewMs, oursPdfMs, plainPdfMs, rawPdfMs;

void BM_PreviewOurs(benchmark::State& s) {
  for (auto _ : s) {
    bench::RunTimer t;
    t.start();
    TagDrawer d = drawer(96, true);
    printer::RecordedPages pages;
    pages.begin(printer::Paper::a4(), printer::Orientation::Portrait, 96);
    RunTagCells(indexes(kTags), d.CountX, d.CountY, {[&]() -> printer::Canvas& { return pages.canvas(); }, [&] { pages.newPage(); }},
                [&](printer::Canvas& c, int i, int x, int y) { d.DrawTag(c, items()[static_cast<size_t>(i)], x, y); });
    pages.end();
    benchmark::DoNotOptimize(pages.pageCount());
    oursPreviewMs = t.run();
  }
}
BENCHMARK(BM_PreviewOurs)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

void BM_PreviewPlain(benchmark::State& s) {
  const auto calls = recorded(96, kTags);
  for (auto _ : s) {
    bench::RunTimer t;
    t.start();
    std::vector<std::unique_ptr<QPicture>> pics;
    pics.push_back(std::make_unique<QPicture>());
    auto p = std::make_unique<QPainter>(pics.back().get());
    QPainter* cur = p.get();
    paintPlain(cur, calls, 96, [&] {
      p->end();
      pics.push_back(std::make_unique<QPicture>());
      p = std::make_unique<QPainter>(pics.back().get());
      cur = p.get();
    });
    p->end();
    benchmark::DoNotOptimize(pics.size());
    plainPreviewMs = t.run();
  }
}
BENCHMARK(BM_PreviewPlain)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

// The tag window's way onto a printer: its pages may be drawn at once.
TagRunTarget printTarget(printer::Printer& pr) {
  return {[&]() -> printer::Canvas& { return pr.canvas(); }, [&] { pr.newPage(); },
          [&](int pages, const std::function<void(printer::Canvas&, int)>& drawPage) { pr.drawLastPages(pages, drawPage); }};
}

QTemporaryDir& folder() {
  static QTemporaryDir d;
  return d;
}

// One job of the bench's tags on the PDF printer.
void printJob(printer::Printer& pr) {
  TagDrawer d = drawer(pr.ppiX(), false);
  pr.beginDoc();
  RunTagCells(indexes(kPdfTags), d.CountX, d.CountY, printTarget(pr),
              [&](printer::Canvas& c, int i, int x, int y) { d.DrawTag(c, items()[static_cast<size_t>(i)], x, y); });
  pr.endDoc();
}

void BM_PdfOurs(benchmark::State& s) {
  printer::Printer& pr = printer::currentPrinter();
  pr.setPdfFolder(folder().path());
  pr.refresh();
  pr.setPrinterName(QStringLiteral("PDF"));
  for (auto _ : s) {
    // Taken as the raw side below is: the older jobs' files removed before
    // each job, so that both write into pages just given back, and the
    // median of as many jobs.
    std::vector<TimedRun> runs;
    for (int k = 0; k < 9; ++k) {
      QDir dir(folder().path());
      for (const QString& f : dir.entryList({QStringLiteral("job-*.pdf")}, QDir::Files)) dir.remove(f);
      bench::RunTimer t;
      t.start();
      printJob(pr);
      runs.push_back(t.run());
    }
    oursPdfMs = bench::medianRun(runs);
  }
  if (bench::digestOn()) {
    // The last job's file: a reworked writer must write the same bytes.
    const QStringList jobs = QDir(folder().path()).entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name);
    bench::Digest dg;
    if (!jobs.isEmpty()) dg.file(QDir(folder().path()).filePath(jobs.back()));
    dg.print("pdf");
  }
}
BENCHMARK(BM_PdfOurs)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

// One run of ours, its file work recorded, done raw.
void BM_PdfRaw(benchmark::State& s) {
  printer::Printer& pr = printer::currentPrinter();
  pr.setPdfFolder(folder().path());
  pr.refresh();
  pr.setPrinterName(QStringLiteral("PDF"));
  const bench::PathIo io = bench::PathIo::record(folder().path(), [&] { printJob(pr); });
  s.SetLabel(io.text());
  for (auto _ : s) {
    // Each job is a new file: the twins go before the timed writes, so that
    // these do not wait on the last round's pages as a rewrite of the same
    // file would. A millisecond's writes swing with the page cache's
    // writeback: the median of a few.
    std::vector<TimedRun> runs;
    for (int k = 0; k < 9; ++k) {
      for (const std::string& f : io.files()) std::remove((f + ".raw").c_str());
      bench::RunTimer t;
      benchmark::DoNotOptimize(io.replay());
      runs.push_back(t.run());
    }
    rawPdfMs = bench::medianRun(runs);
  }
}
BENCHMARK(BM_PdfRaw)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

void BM_PdfPlain(benchmark::State& s) {
  const double ppi = printer::currentPrinter().ppiX();
  const auto calls = recorded(ppi, kPdfTags);
  std::vector<TimedRun> runs;
  for (auto _ : s) {
    bench::RunTimer t;
    t.start();
    QPdfWriter w(QDir(folder().path()).filePath(QStringLiteral("plain.pdf")));
    w.setResolution(static_cast<int>(ppi));
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    QPainter* cur = &p;
    paintPlain(cur, calls, ppi, [&] { w.newPage(); });
    p.end();
    runs.push_back(t.run());
  }
  plainPdfMs = bench::medianRun(runs);
}
BENCHMARK(BM_PdfPlain)->Unit(benchmark::kMillisecond)->Iterations(lmw::bench::benchIterations(3));

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatioLine("pdf", oursPdfMs, rawPdfMs, {}, "ours", "its file written raw");
  printRatioLine("preview", oursPreviewMs, plainPreviewMs, {}, "ours", "plain");
  printRatioLine("pdf", oursPdfMs, plainPdfMs, {}, "ours", "plain");
  return 0;
}
