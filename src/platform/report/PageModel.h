#pragma once
// A prepared report: its pages and on each every object as it prints, with
// its rectangle in mm from the sheet's top-left corner, its font and its
// text. The preview, the printer, the PDF and every export render from this.
#include <QImage>
#include <QJsonArray>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/printer/Canvas.h"
#include "platform/printer/PageSet.h"

namespace lmw::report {

using printer::Font;
using printer::Orientation;
using printer::Paper;

// Frame sides of an object.
enum Frame : int { kFrameLeft = 1, kFrameTop = 2, kFrameRight = 4, kFrameBottom = 8, kFrameAll = 15 };

struct Item {
  enum Kind { Text, Image, Bars, Line, Rect } kind = Text;
  QString name;
  QRectF rect;  // mm
  QString text;
  printer::Font font;
  int flags = 0;
  int frame = 0;
  double frameWidth = 0.2;  // mm
  bool fill = false;
  uint32_t fillRgb = 0xffffff;
  QVariant value;                       // a number, where the text shows one
  std::shared_ptr<const QImage> image;  // Image
  std::vector<QRectF> bars;             // Bars: the dark modules, mm
};

struct PreparedPage {
  Paper paper;
  Orientation orientation = Orientation::Portrait;
  std::vector<Item> items;
  QSizeF sizeMm() const { return paper.sizeMm(orientation); }
};

// The gap between a memo's frame and its text, mm.
inline constexpr double kTextGapX = 0.5;
inline constexpr double kTextGapY = 0.25;

class PreparedReport : public printer::PageSet {
 public:
  std::vector<PreparedPage> pages;

  int pageCount() const override { return static_cast<int>(pages.size()); }
  Paper pagePaper(int i) const override { return pages[static_cast<size_t>(i)].paper; }
  Orientation pageOrientation(int i) const override { return pages[static_cast<size_t>(i)].orientation; }
  void paint(int index, printer::Canvas& canvas) const override;
  QString pageText(int index) const override;  // the texts of a page, one a line, in print order

  // The page model as JSON: per page its size and orientation, per object
  // its kind, rectangle (mm, two decimals), font and text.
  QJsonArray toJson() const;
};

// Draws one page on a canvas, the page's corner at the canvas origin.
void renderPage(const PreparedPage& page, printer::Canvas& canvas);

}  // namespace lmw::report
