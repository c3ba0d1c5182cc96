#pragma once
// Free-form pages in millimetres: text at a point, lines, and a table grid
// of column widths and row heights with text placed in its cells by
// alignment bits (1 centred across, 2 centred down, 8 right, 4 wrapped).
// Millimetres become device pixels as mm × 0.039 × pixels per inch.
#include <QString>
#include <vector>

namespace lmw::printer {
class Canvas;
}

namespace lmw::print {

int MmToPx(double mm, double ppi);

// The drawing on a canvas, shared by the graphic forms and the grid print.
class TGridCanvas {
 public:
  int PixPerInX = 96, PixPerInY = 96;
  int GridX = 0, GridY = 0;
  std::vector<int> GridDX, GridDY;
  printer::Canvas* canvas = nullptr;  // not owned
  QString FontName;

  int px(double mm) const { return MmToPx(mm, PixPerInX); }
  int py(double mm) const { return MmToPx(mm, PixPerInY); }

  void PrintLine(int X1, int Y1, int X2, int Y2);
  void PrintText(int X, int Y, const QString& St, int FontSize);
  void OnBold();
  void OffBold();
  void NewGrid(int X, int Y);
  void GridAddX(int DX) { GridDX.push_back(DX); }
  void GridAddY(int DY) { GridDY.push_back(DY); }
  void PrintGrid();
  void PrintTextGrid(int IndX, int IndY, const QString& St, int FontSize, int Pos);
  void PrintTextGridDelta(int IndX, int IndY, int DeltaY, const QString& St, int FontSize);
  void DelGrid() { NewGrid(0, 0); }
  // The cell's top-left corner, millimetres.
  int CellX(int IndX) const;
  int CellY(int IndY) const;

 protected:
  void setSize(int size);
  void wrap(int sx, int sy, int cw, int ch, const QString& St);
};

// The object the graphic forms print with: portrait, the workstation's
// variable-pitch font in size 8, a pen of width 5, on the current printer.
class TGrafPrint : public TGridCanvas {
 public:
  TGrafPrint();
  explicit TGrafPrint(const QString& fontName);
  bool BeginPrint();
  void EndPrint();
  void NewPage();
};

// The font name of the graphic prints ([Fonts] PrintFontNameVar).
QString PrintFontNameVar();

}  // namespace lmw::print
