/*
 * Draws text, lines and a table grid, given in millimetres, on the current printer's canvas. A
 * form calls BeginPrint, builds a grid with NewGrid, GridAddX and GridAddY, draws, and calls
 * EndPrint; the canvas is set between those two calls, and the drawing methods use it unchecked.
 * The grid keeps sizes, not positions: a cell's corner is summed from the sizes before it on each
 * use.
 */
#include "print/graphic/GrafPrint.h"

#include <cmath>

#include "base/Globals.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"

namespace lmw::print {

// 10 mm at 600 pixels per inch gives 10 × 0.039 × 600 = 234 pixels.
int MmToPx(double mm, double ppi) { return static_cast<int>(std::lround(mm * 0.039 * ppi)); }

QString PrintFontNameVar() {
  const QString n = globals().PrintFontNameVar;
  return n.isEmpty() ? QStringLiteral("Arial") : n;
}

// Changes a copy of the canvas font, so bold set by OnBold lasts through size changes.
void TGridCanvas::setSize(int size) {
  printer::Font f = canvas->font();
  f.size = size;
  if (!FontName.isEmpty()) f.name = FontName;
  canvas->setFont(f);
}

void TGridCanvas::PrintLine(int X1, int Y1, int X2, int Y2) {
  canvas->line(QPointF(px(X1), py(Y1)), QPointF(px(X2), py(Y2)));
}

void TGridCanvas::PrintText(int X, int Y, const QString& St, int FontSize) {
  setSize(FontSize);
  canvas->textOut(px(X) + 5, py(Y) + 5, St);
}

void TGridCanvas::OnBold() {
  printer::Font f = canvas->font();
  f.bold = true;
  canvas->setFont(f);
}

void TGridCanvas::OffBold() {
  printer::Font f = canvas->font();
  f.bold = false;
  canvas->setFont(f);
}

void TGridCanvas::NewGrid(int X, int Y) {
  GridX = X;
  GridY = Y;
  GridDX.clear();
  GridDY.clear();
}

// An index past the last column stops at the table's right edge: from 10 with widths 30 and 20,
// CellX(2) and CellX(5) are both 60.
int TGridCanvas::CellX(int IndX) const {
  int x = GridX;
  for (int i = 0; i < IndX && i < int(GridDX.size()); ++i) x += GridDX[size_t(i)];
  return x;
}

int TGridCanvas::CellY(int IndY) const {
  int y = GridY;
  for (int i = 0; i < IndY && i < int(GridDY.size()); ++i) y += GridDY[size_t(i)];
  return y;
}

void TGridCanvas::PrintGrid() {
  for (int i = 0; i < int(GridDX.size()); ++i)
    for (int j = 0; j < int(GridDY.size()); ++j) {
      const int x0 = CellX(i), y0 = CellY(j);
      canvas->rectangle(QRectF(QPointF(px(x0), py(y0)),
                               QPointF(px(x0 + GridDX[size_t(i)]), py(y0 + GridDY[size_t(j)]))));
    }
}

void TGridCanvas::wrap(int sx, int sy, int cw, int ch, const QString& St) {
  const int h = static_cast<int>(canvas->textHeight(QStringLiteral("***")));
  // Text that needs more lines than fit the cell's height is cut off; one line is drawn even in a
  // lower cell.
  const int n = std::max(1, h > 0 ? ch / h : 1);
  const auto w = [this](const QString& s) { return canvas->textWidth(s); };
  QString rest = St;
  for (int i = 0; i < n && !rest.isEmpty(); ++i) {
    QString line = rest;
    // Gives up one character, then goes back to the previous blank; that blank stays on this line,
    // and the next one starts right after it.
    while (!line.isEmpty() && w(line) > cw) {
      line.chop(1);
      while (!line.isEmpty() && !line.endsWith(QLatin1Char(' '))) line.chop(1);
    }
    if (line.isEmpty()) {
      // A word wider than the cell has no blank to break at: it is cut at
      // the cell's edge, so the wrapping always moves on.
      line = rest;
      while (line.size() > 1 && w(line) > cw) line.chop(1);
    }
    canvas->textOut(sx, sy + 5 + i * (h * 104 / 100), line);
    rest = rest.mid(line.size());
  }
}

void TGridCanvas::PrintTextGrid(int IndX, int IndY, const QString& St, int FontSize, int Pos) {
  if (IndX < 0 || IndY < 0 || IndX >= int(GridDX.size()) || IndY >= int(GridDY.size())) return;
  setSize(FontSize);
  int sx = px(CellX(IndX)) + 5, sy = py(CellY(IndY)) + 5;
  const int h = static_cast<int>(canvas->textHeight(QStringLiteral("***")));
  const int w = static_cast<int>(canvas->textWidth(St));
  const int w1 = static_cast<int>(canvas->textWidth(QStringLiteral("1")));
  const int cw = px(GridDX[size_t(IndX)]), ch = py(GridDY[size_t(IndY)]);
  if (Pos & 4) {
    wrap(sx, sy, cw, ch, St);
    return;
  }
  // Text wider than the cell is not shifted and runs on from the left edge. With a cell of 400
  // pixels, text of 100 and a digit of 20, centring adds 150 and right alignment 280.
  if ((Pos & 1) && w < cw) sx += (cw - w) / 2;
  if ((Pos & 2) && h < ch) sy += (ch - h) / 2;
  if ((Pos & 8) && w < cw) sx += cw - w - w1;
  canvas->textOut(sx, sy, St);
}

void TGridCanvas::PrintTextGridDelta(int IndX, int IndY, int DeltaY, const QString& St, int FontSize) {
  if (IndX < 0 || IndY < 0 || IndX >= int(GridDX.size()) || IndY >= int(GridDY.size())) return;
  setSize(FontSize);
  // In a cell 20 mm high, DeltaY 8 starts the text 8 mm lower and wraps it in the remaining 12.
  const int sx = px(CellX(IndX)) + 5, sy = py(CellY(IndY)) + 5 + py(DeltaY);
  wrap(sx, sy, px(GridDX[size_t(IndX)]), py(GridDY[size_t(IndY)] - DeltaY), St);
}

TGrafPrint::TGrafPrint() {
  printer::Printer& pr = printer::currentPrinter();
  pr.settings.orientation = printer::Orientation::Portrait;
  pr.settings.title = QStringLiteral("Графическая печать");
  PixPerInX = static_cast<int>(std::lround(pr.ppiX()));
  PixPerInY = static_cast<int>(std::lround(pr.ppiY()));
  FontName = PrintFontNameVar();
}

TGrafPrint::TGrafPrint(const QString& fontName) : TGrafPrint() { FontName = fontName; }

bool TGrafPrint::BeginPrint() {
  printer::Printer& pr = printer::currentPrinter();
  if (!pr.beginDoc()) return false;
  canvas = &pr.canvas();
  canvas->setPen(0, 5);
  canvas->setFont(printer::Font{FontName, 8});
  return true;
}

void TGrafPrint::EndPrint() {
  printer::currentPrinter().endDoc();
  canvas = nullptr;
}

void TGrafPrint::NewPage() {
  printer::Printer& pr = printer::currentPrinter();
  // The font is read before the page changes and set again after it, so the size and bold in force
  // carry over.
  const printer::Font f = canvas ? canvas->font() : printer::Font{FontName, 8};
  pr.newPage();
  canvas = &pr.canvas();
  canvas->setPen(0, 5);
  canvas->setFont(f);
}

}  // namespace lmw::print
