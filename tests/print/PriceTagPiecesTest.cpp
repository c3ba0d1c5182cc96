// A long sheet of price tags drawn at once on the PDF printer: its pages go
// in pieces taken by whichever part is free, so that a part held up holds
// up little, and most of the file is written while the rest is drawn; the
// file is the one a single part writes, byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "PrintTestSupport.h"
#include "platform/printer/PdfCanvas.h"
#include "platform/printer/Printer.h"
#include "print/tags/TagDraw.h"
#include "print/tags/TagList.h"

namespace lmw {
namespace {

using print::TagDrawer;

// Tags of layout 10, twelve a page.
std::vector<TListCenElem> longSheet(int n) {
  std::vector<TListCenElem> out;
  for (int i = 0; i < n; ++i) {
    TListCen r;
    r.setName(QStringLiteral("Товар номер %1 в упаковке по двенадцать штук").arg(i));
    r.setNN(1000 + i);
    r.setCen(10 + i * 0.25);
    r.setMip(12);
    out.push_back(TListCenElem::CreateNew(r));
  }
  return out;
}

class TagPieces : public ::testing::Test {
 protected:
  void SetUp() override {
    printer::Printer& p = printer::currentPrinter();
    p.setPdfFolder(dir.path());
    p.settings = printer::JobSettings{};
    ASSERT_TRUE(p.setPrinterName(QStringLiteral("PDF")));
  }
  void TearDown() override {
    printer::PdfCanvas::setPageParts(0);
    printer::currentPrinter().setPdfFolder(QString());
  }

  // One job of the items as the tag window sends them (the job's last
  // pages at once), each tag through seen first; the job's file. last
  // false: the pages are drawn at once with more to come, and picture draws
  // a picture after them, which moves the job onto Qt's writer.
  QString print(const std::vector<TListCenElem>& items, const std::function<void(int)>& seen = {}, bool last = true,
                bool picture = false) {
    printer::Printer& p = printer::currentPrinter();
    TagDrawer d;
    d.CodePT = 10;
    d.PixPerInX = d.PixPerInY = static_cast<int>(p.ppiX());
    d.Firma = QStringLiteral("ООО Фирма");
    d.SetTagGrid();
    std::vector<int> idx(items.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    if (!p.beginDoc()) return {};
    const print::TagRunTarget target{
        [&]() -> printer::Canvas& { return p.canvas(); }, [&] { p.newPage(); },
        [&](int pages, const std::function<void(printer::Canvas&, int)>& drawPage) {
          if (last)
            p.drawLastPages(pages, drawPage);
          else
            p.drawPages(pages, drawPage);
        }};
    print::RunTagCells(idx, d.CountX, d.CountY, target, [&](printer::Canvas& c, int i, int x, int y) {
      if (seen) seen(i);
      d.DrawTag(c, items[size_t(i)], x, y);
    });
    if (picture) {
      QImage img(8, 8, QImage::Format_RGB32);
      img.fill(Qt::black);
      p.canvas().drawImage(QRectF(100, 100, 80, 80), img);
    }
    if (!p.endDoc()) return {};
    const QStringList jobs = QDir(dir.path()).entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name);
    return jobs.isEmpty() ? QString() : QDir(dir.path()).filePath(jobs.back());
  }

  static QByteArray bytes(const QString& f) {
    QFile file(f);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir;
};

// A run of pages long enough is cut into more pieces than parts, and short
// ones into one a part; either way the file is the one part's, as the job's
// last pages or with more to come, and as the last ones all of it but the
// last piece's pages goes into the file as they are drawn: at three parts,
// one piece a part left a third of the file for the job's end.
TEST_F(TagPieces, ALongSheetGoesInPiecesAndIntoTheFileAsDrawn) {
  struct Case {
    int tags;
    bool morePieces;
    bool last;
  };
  for (const Case k : {Case{12 * 240, true, true}, Case{12 * 240, true, false}, Case{12 * 30, false, true}}) {
    SCOPED_TRACE(k.tags);
    SCOPED_TRACE(k.last);
    const auto items = longSheet(k.tags);
    printer::PdfCanvas::setPageParts(1);
    print(items);  // the first gives the canvas its fonts
    const QByteArray one = bytes(print(items));
    ASSERT_FALSE(one.isEmpty());
    printer::PdfCanvas::setPageParts(3);
    for (int job = 0; job < 2; ++job) {  // a later job on the kept pieces too
      SCOPED_TRACE(job);
      const long long pieces = printer::PdfCanvas::piecesDrawnInParts();
      const long long early = printer::PdfCanvas::bytesWrittenAsDrawn();
      const QString file = print(items, {}, k.last);
      const long long drawn = printer::PdfCanvas::piecesDrawnInParts() - pieces;
      EXPECT_TRUE(bytes(file) == one) << file.toStdString();
      if (!k.last) {
        EXPECT_GE(drawn, 6);
        EXPECT_EQ(printer::PdfCanvas::bytesWrittenAsDrawn(), early);
      } else if (k.morePieces) {
        EXPECT_GE(drawn, 6);
        EXPECT_GT(printer::PdfCanvas::bytesWrittenAsDrawn() - early, QFileInfo(file).size() * 3 / 4)
            << printer::PdfCanvas::bytesWrittenAsDrawn() - early << " of " << QFileInfo(file).size();
      } else {
        EXPECT_EQ(drawn, 3);
      }
    }
  }
}

// A part whose thread stops at its first tag (as one whose core another
// program takes) holds up its piece alone: the caller and the other part
// draw more than three quarters of the tags meanwhile, where with a third
// of the pages each part's own they could draw two thirds at most.
TEST_F(TagPieces, APartHeldUpHoldsUpItsPieceAlone) {
  const auto items = longSheet(12 * 240);
  printer::PdfCanvas::setPageParts(1);
  const QByteArray one = bytes(print(items));
  ASSERT_FALSE(one.isEmpty());
  printer::PdfCanvas::setPageParts(3);
  print(items);  // the parts' canvases and threads made
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex m;
  std::condition_variable cv;
  std::atomic<int> elsewhere{0};  // tags drawn but on the held thread
  std::thread::id held;
  bool heldOnce = false, released = false;
  const int enough = int(items.size()) * 3 / 4;
  const QString file = print(items, [&](int) {
    std::unique_lock l(m);
    if (!heldOnce && std::this_thread::get_id() != caller) {
      heldOnce = true;
      held = std::this_thread::get_id();
      // The bound only ends a run that would otherwise wait for ever.
      released = cv.wait_for(l, std::chrono::seconds(20), [&] { return elsewhere.load() >= enough; });
      return;
    }
    if (std::this_thread::get_id() == held) return;
    if (++elsewhere >= enough) cv.notify_all();
  });
  EXPECT_TRUE(bytes(file) == one) << file.toStdString();
  if (heldOnce) {
    EXPECT_TRUE(released) << elsewhere.load() << " of " << items.size();
  }
}

// Pieces drawn with more of the job to come keep their calls: a picture
// after them moves the job onto Qt's writer, which plays every piece again
// in its order, page for page as one part's.
TEST_F(TagPieces, PiecesMovedOntoQtsWriterPlayInTheirOrder) {
  const auto items = longSheet(12 * 170);  // four pieces of three parts
  QStringList texts;
  for (const int parts : {1, 3}) {
    SCOPED_TRACE(parts);
    printer::PdfCanvas::setPageParts(parts);
    const long long moved = printer::PdfCanvas::movedToPainter(), pieces = printer::PdfCanvas::piecesDrawnInParts();
    const QString file = print(items, {}, false, true);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(printer::PdfCanvas::movedToPainter(), moved + 1);
    EXPECT_EQ(printer::PdfCanvas::piecesDrawnInParts() - pieces, parts == 1 ? 0 : 4);
    texts << test::tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_EQ(texts.back().count(QStringLiteral("ООО Фирма")), int(items.size()));
  }
  // The pages' order shows in the goods' numbers read one after the next.
  EXPECT_EQ(texts[1].toStdString(), texts[0].toStdString());
}

}  // namespace
}  // namespace lmw
