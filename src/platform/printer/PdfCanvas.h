#pragma once
// A canvas that writes a PDF itself: each page's texts, rectangles, fills
// and lines go straight into its content stream, the texts in subsets of
// the TrueType fonts they are laid out in (with the widths of that layout,
// so every glyph stands where a painter would put it, and a map back to the
// characters, so the text can be copied and searched).
//
// What it cannot draw itself (a picture, a character its font lacks, a
// font that is not TrueType or is emboldened or slanted by the engine, a
// caller that wants the painter) moves the job onto the painter of Qt's PDF
// writer: the calls so far are played there again and every later call goes
// there too, so nothing prints worse.
#include <functional>
#include <memory>
#include <vector>

#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"

class QIODevice;

namespace lmw::printer {

class PdfCanvas : public Canvas {
 public:
  struct Painted {
    // Starts the painter's job on its first sheet and gives its canvas.
    std::function<Canvas&()> begin;
    // A page on it after the first, of that sheet.
    std::function<void(const Paper&, Orientation)> newPage;
  };
  PdfCanvas(double ppi, Painted painted);
  ~PdfCanvas() override;
  // Starts a job on its first sheet.
  void begin(const Paper& paper, Orientation o);

  double ppiX() const override { return ppi_; }
  double ppiY() const override { return ppi_; }
  // Moves the job onto the painter (see above).
  QPainter* painter() override;

  void textOut(double x, double y, const QString& text) override;
  void rectangle(const QRectF& r) override;
  void fillRect(const QRectF& r, uint32_t rgb) override;
  void line(const QPointF& a, const QPointF& b) override;
  void drawImage(const QRectF& r, const QImage& image) override;

  void newPage(const Paper& paper, Orientation o);
  // Draws pages first .. last - 1 of the job (page p by drawPage(canvas, p),
  // each on a new page of the sheet) in parts at once: the pages are cut
  // into pieces, each drawn on a canvas of its own by whichever part is
  // free (a long run into several pieces a part), and every page's content
  // stands alone once laid out, so the pieces are joined after in their
  // order and the file is the one drawing them one after the next writes.
  // drawPage must change nothing the parts share and may be called from
  // any of their threads. False, with nothing drawn, where the job is not
  // written here, the pages are too few to part (one part is enough where
  // jobEnds: it keeps nothing for the painter), or a part meets what would
  // move the job onto the painter or a font this canvas has not drawn with
  // before: the caller then draws them here one after the next (and meets
  // it itself).
  // jobEnds: nothing is drawn in the job after them, so the parts keep
  // nothing to play on the painter (a call that would move the job after
  // all fails it, as nothing could draw those pages again). file (with
  // jobEnds, on more than one part): the job's file, empty, into which the
  // bytes so far and the pieces' pages go as they are drawn, all but the
  // last page, each at its place from the thread that drew it (a file on
  // disk; into any other device the whole file goes at the end);
  // writeDocument then writes the rest of the file into it.
  // Where this returns false it may hold some, and is to be written anew.
  bool drawPagesInParts(int first, int last, const std::function<void(Canvas&, int)>& drawPage, const Paper& paper,
                        Orientation o, bool jobEnds = false, QIODevice* file = nullptr);
  // How many parts a run of pages is cut into: 0 by the usable cores, at
  // most eight (tests set others).
  static void setPageParts(int parts);
  // How many pages have been drawn in parts in this process.
  static long long pagesDrawnInParts();
  // How many pieces those pages were drawn in: the parts take them in turn.
  static long long piecesDrawnInParts();
  // How many bytes of files went into them as their pages were drawn.
  static long long bytesWrittenAsDrawn();
  // How many of those pieces were drawn on a canvas another thread made or
  // drew on last: each part keeps its canvases, made on its thread.
  static long long piecesOnMovedCanvases();
  // Whether a one-line text is written at once rather than laid out and
  // drawn line by line (the same bytes either way; tests turn it off), and
  // how many have been so.
  static void setLinesAtOnce(bool on);
  static long long linesWrittenAtOnce();
  // Whether a part of items' drawing that comes back alike (beginAlike)
  // has the bytes it wrote the last time put down again, where the state it
  // starts in is alike too (the same bytes either way; tests turn it off),
  // and how many parts have been so, counted as a job ends.
  static void setAlikeKept(bool on);
  static long long alikePutAgain();

  bool beginAlike(int key, const QRect& cell, std::initializer_list<QStringView> texts, int& taken) override;
  void endAlike(int taken) override;
  // Whether the job is still written here rather than by the painter.
  bool direct() const { return target_ == nullptr; }
  // Writes the whole file of the job written here (but for what went into
  // it as the pages were drawn: then `to` is that file); false where it was
  // not or could not be written.
  bool writeDocument(const QString& title, QIODevice& to);

  // How many jobs have gone onto the painter in this process.
  static long long movedToPainter();
  // The bytes the last job written here kept to be played on the painter
  // (its calls, their lines and characters).
  static long long keptForPainter();
  // How many lines' glyphs were copied from the same text written before
  // in the job, rather than looked up again, counted as a job ends.
  static long long linesWrittenAgain();
  // How many characters of paragraphs had their glyphs looked up in a walk
  // of their own, after the one that measured them, counted as a job ends.
  static long long paragraphGlyphsApart();
  // How many streams (font subsets, their maps) have been compressed.
  static long long streamsCompressed();
  // How many times a text's font was looked up among the job's resources
  // (rather than taken from the text slot it is drawn in) in this process,
  // counted as a job ends.
  static long long fontLookUps();
  // How many rectangles had their figures written out (rather than taken
  // from one of the same place written lately) in this process, counted as
  // a job ends.
  static long long framesFigured();
  // How many texts begun on a page had the figures of their first place
  // written out (rather than taken from one of the same place written
  // lately) in this process, counted as a job ends.
  static long long placesFigured();

 protected:
  void drawLines(const QRectF& r, const std::vector<TextLine>& lines, int flags) override;
  void fontChanged() override;
  bool drawAtOnce(const QRectF& r, QStringView text, int flags, const float* advances, double lh) override;
  bool drawSlotAtOnce(int slot, const QRectF& r, QStringView text, int flags, const float* advances,
                      double lh) override;

 private:
  struct Doc;
  struct Res;
  struct Sink;
  Res* resource();
  // A part's canvas: starts its pages' objects at firstObj, with the faces
  // and sizes of main's, each under main's number.
  void beginPart(const PdfCanvas& main, int firstObj, const Paper& paper, Orientation o);
  bool mirrors(const PdfCanvas& main) const;
  void joinPart(PdfCanvas& part, bool last);
  // The glyph + 1 of a character not looked up yet (marked where its bytes
  // need escapes), -1 where the face cannot draw it.
  int32_t lookUp(Res& res, QChar c);
  void toPainter();
  void syncTarget();
  void textLines(const QRectF& r, const std::vector<TextLine>& lines, int flags);
  // drawAtOnce's writing in res_, found; slot >= 0: the text slot's font
  // is found here, and its last text is the one looked at and kept, rather
  // than the font's last few. Wraps: the text is broken at blanks (as
  // wrapsAtBlanks(flags) says). Its arguments all go in registers, so
  // that drawSlotAtOnce passes them on as they came.
  template <bool Wraps>
  bool writeAtOnce(const QRectF& r, QStringView line, int flags, const float* adv, double lh, int slot);
  // Whether a text in the current font may be written at once at all.
  bool canWriteAtOnce(const float* adv) const;
  // Keeps the record of a text of `lines` lines, whose lines follow.
  void keepText(const QRectF& r, int flags, uint32_t lines);
  long long keptBytes() const;

  double ppi_;
  std::unique_ptr<Doc> doc_;
  Painted painted_;
  Canvas* target_ = nullptr;
  Res* res_ = nullptr;  // of the current font
  size_t madeAt_ = 0;   // and where the document finds it by its made font
  // Drawing a part of another canvas's job: what would go onto the painter
  // fails the part instead.
  bool part_ = false;
  bool partFailed_ = false;
  long long atOnce_ = 0;  // lines written at once, not counted yet
  long long again_ = 0;   // lines whose glyphs were copied, not counted yet
  long long lookUps_ = 0, framesMade_ = 0;  // fonts looked up, frames figured, not counted yet
  long long placesMade_ = 0;                // see placesFigured, not counted yet
  long long glyphsApart_ = 0;               // see paragraphGlyphsApart, not counted yet
  long long alikeAgain_ = 0;                // see alikePutAgain, not counted yet
  // What a part drawn alike wrote is kept only where it was all texts
  // placed from the one before: anything else drawn spoils it.
  void spoilAlike();
  void countAtOnce();
  std::unique_ptr<Sink> sink_;
  // The parts' canvases, kept with their fonts: part t's i-th piece of a
  // job is drawn on parts_[t][i]. A part runs on the same thread job after
  // job, so each canvas is written by the core that wrote it the job
  // before and finds its lines there, where one another core last held
  // waits for each line to come across. pieces_: the job's canvases, by
  // piece.
  std::vector<std::vector<std::unique_ptr<PdfCanvas>>> parts_;
  std::vector<PdfCanvas*> pieces_;
  const void* drawnOn_;  // the thread that made it or drew on it last
};

}  // namespace lmw::printer
