#pragma once
// The route map: a picture of the delivery area tied to longitude and
// latitude by two reference points of its ini ("<name>.ini", section "Pos"),
// the conversions between picture pixels and degrees, the markers' places
// on the map control, the selection frame, cutting a new map out of a
// framed area, and the car colours of "c_color.ini".
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace lmw {

// A rectangle in map-control pixels (left, top, width, height).
struct MapRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const MapRect&) const = default;
};

class TRouteMap {
 public:
  int PosX1 = 0, PosX2 = 0, PosY1 = 0, PosY2 = 0;
  double PosE1 = 0, PosE2 = 0, PosN1 = 0, PosN2 = 0;
  double KX = 0, KY = 0, E0 = 0, N0 = 0, E1 = 0, N1 = 0;
  int PicW = 0, PicH = 0;  // the picture's pixels

  // The maps of the folder: each "*.bmp" with its ".ini" beside it, by name.
  static QStringList MapNames(const QString& folder);
  // A map's name is a plain file name: no folder, no "..", no characters a
  // file name cannot hold.
  static bool PlainMapName(const QString& name);

  // Reads the tie of "<folder>/<name>.ini"; false, with the present map
  // kept, when a key lacks, the reference columns or rows are equal or a
  // coordinate is zero. The picture's size comes from the caller.
  bool ReadTie(const QString& folder, const QString& name, int& x1, int& x2, int& y1, int& y2, double& e1,
               double& e2, double& n1, double& n2) const;
  bool LoadMap(const QString& folder, const QString& name, int picW, int picH);
  // Sets the map from a tie already read (and checked).
  void SetTie(int x1, int x2, int y1, int y2, double e1, double e2, double n1, double n2, int picW, int picH);

  double XToLon(int x) const { return E0 + x * KX; }
  double YToLat(int y) const { return N0 - y * KY; }
  int LonToX(double e) const;
  int LatToY(double n) const;
  bool InMap(double n, double e) const { return N1 <= n && n <= N0 && E0 <= e && e <= E1; }
  // The top-left corner of a marker on a control of ctrlW × ctrlH.
  void MarkerPos(double n, double e, int ctrlW, int ctrlH, int& left, int& top) const;

  // The frame of a drag from (bx, by) to (x, y), whichever way it went.
  static MapRect Frame(int bx, int by, int x, int y);
  // A marker's corner strictly inside the frame.
  static bool InFrame(const MapRect& f, int left, int top);

  // A framed area of the control as picture corners.
  struct Cut {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  };
  Cut FrameToPicture(const MapRect& f, int ctrlW, int ctrlH) const;
  // Writes "<folder>/<name>.ini" of a new map cut out of this one.
  bool WriteNewTie(const QString& folder, const QString& name, const Cut& c) const;
};

// The car colours of "c_color.ini" in the shared folder, section
// "CarColor": key the car code, value a Windows colour (0x00BBGGRR),
// blue by default.
class TCarColors {
 public:
  explicit TCarColors(const QString& path = QString());
  int32_t Get(int32_t code) const;
  void Set(int32_t code, int32_t colour);
  const QString& Path() const { return path_; }

 private:
  QString path_;
};

}  // namespace lmw
