#pragma once
// Price tags: the page grid of a layout, the cell of one tag and the drawing
// of a tag in one of the fixed layouts or in a user layout. The drawer holds
// what the price-tag window shows (the firm, the rate, the options of single
// layouts) and draws on any canvas: the preview's pages at the screen's
// resolution or the printer's at its own.
#include <QRect>
#include <QString>
#include <cstdint>
#include <stdexcept>

#include "model/goods/BzListRec.h"

namespace lmw::printer {
class Canvas;
}

namespace lmw::print {

// The number of fixed layouts and the code of a user layout.
constexpr int kTagLayouts = 75;
constexpr int kUserTagLayout = 1000;

// The caption of fixed layout n (1..75) in the layout list.
QString TagLayoutCaption(int n);

// A layout that cannot be laid out (a user layout without a tag size).
class TagLayoutError : public std::runtime_error {
 public:
  explicit TagLayoutError(const QString& m) : std::runtime_error(m.toStdString()), text(m) {}
  QString text;
};

// A 6-byte real as stored: the value nearest to v the format holds.
double AsReal48(double v);

class TagDrawer {
 public:
  // Window state the layouts read.
  int CodePT = 1;
  QString FCenName;  // user layout name (CodePT 1000)
  int CodeCen = 0;
  QString Firma, Kurs = QStringLiteral("1"), Slovo, Mat, TM, DeltaX, DeltaY;
  bool RePr = false;
  // Grid and resolution.
  double SizeX = 0, SizeY = 0;  // inches, as 6-byte reals
  int CountX = 3, CountY = 4;
  int InitX = 0, InitY = 0;
  int PixPerInX = 600, PixPerInY = 600;  // the printer's
  double PrevPpi = 96;                    // the preview's (screen)
  bool FlagPrev = false;
  // Printable page of the printer in dots (user layouts lay their grid on it).
  double PageResX = 0, PageResY = 0;
  // The folder of user layouts ("FormCen" of the data folder).
  QString FormCenDir;

  // Sets the grid of the current layout.
  void SetTagGrid();
  // The grid of a user layout; raises TagLayoutError when it has no size.
  void SetUserTagGrid();
  int CurPixPerInX() const;
  int CurPixPerInY() const;
  // Tag size in pixels.
  QSize TagSizePx() const;
  // The cell at column X, row Y (overflow raises std::overflow_error).
  QRect TagCellRect(int X, int Y) const;
  // Draws one tag of item e into the cell X, Y.
  void DrawTag(printer::Canvas& c, const TListCenElem& e, int X, int Y);
  void DrawUserTag(printer::Canvas& c, const TListCenElem& e, int X, int Y);

  // Sets SizeX and SizeY from inches, as the layouts store them.
  void SetSize(double x, double y) {
    SizeX = AsReal48(x);
    SizeY = AsReal48(y);
  }
};

// The landscape layouts.
inline bool TagLayoutLandscape(int code) { return code == 64 || code == 65; }

}  // namespace lmw::print
