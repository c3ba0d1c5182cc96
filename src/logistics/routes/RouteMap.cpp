/*
 * Ties a map picture to longitude and latitude and converts both ways between degrees, picture
 * pixels and pixels of the control showing it. LoadMap reads the two reference points of the map's
 * ini and derives from them the scales and the picture's edges, on which the later conversions
 * rest. A frame drawn on the control goes the other way, through FrameToPicture to picture corners
 * and through WriteNewTie into the ini of a smaller map. The car colours are a separate small
 * store in an ini file.
 */
#include "logistics/routes/RouteMap.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"

namespace lmw {

namespace {

const QString kPos = QStringLiteral("Pos");

QString iniOf(const QString& folder, const QString& name) {
  return QDir(folder).filePath(name + QStringLiteral(".ini"));
}

}  // namespace

// The base name is taken up to the last dot, so "north.v2.bmp" needs "north.v2.ini" and is listed
// as "north.v2". A picture without its ini is left out, since it could not be tied.
QStringList TRouteMap::MapNames(const QString& folder) {
  QStringList out;
  const QDir d(folder);
  for (const QFileInfo& fi : d.entryInfoList(QDir::Files, QDir::Name)) {
    if (fi.suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) != 0) continue;
    if (QFileInfo::exists(iniOf(folder, fi.completeBaseName()))) out << fi.completeBaseName();
  }
  out.sort(Qt::CaseInsensitive);
  return out;
}

// Judges the name without its outer blanks, so whoever builds a path from it must trim it too, as
// WriteNewTie does.
bool TRouteMap::PlainMapName(const QString& name) {
  const QString n = name.trimmed();
  if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..")) return false;
  for (const QChar c : n)
    if (c < QChar(32) || QStringLiteral("\\/:*?\"<>|").contains(c)) return false;
  return true;
}

bool TRouteMap::ReadTie(const QString& folder, const QString& name, int& x1, int& x2, int& y1, int& y2, double& e1,
                        double& e2, double& n1, double& n2) const {
  const ini::IniFile ini(iniOf(folder, name));
  static const char* const keys[] = {"PosX1", "PosX2", "PosY1", "PosY2", "PosE1", "PosE2", "PosN1", "PosN2"};
  // Presence is tested apart from the values, because a reference column or row of 0 is valid
  // (WriteNewTie writes such ones) and would look the same as the default of a missing key.
  for (const char* k : keys)
    if (!ini.valueExists(kPos, QString::fromLatin1(k))) return false;
  x1 = ini.readInteger(kPos, QStringLiteral("PosX1"), 0);
  x2 = ini.readInteger(kPos, QStringLiteral("PosX2"), 0);
  y1 = ini.readInteger(kPos, QStringLiteral("PosY1"), 0);
  y2 = ini.readInteger(kPos, QStringLiteral("PosY2"), 0);
  e1 = ini.readFloat(kPos, QStringLiteral("PosE1"), 0);
  e2 = ini.readFloat(kPos, QStringLiteral("PosE2"), 0);
  n1 = ini.readFloat(kPos, QStringLiteral("PosN1"), 0);
  n2 = ini.readFloat(kPos, QStringLiteral("PosN2"), 0);
  // Equal columns or rows would make SetTie divide by zero. The outputs are already filled when
  // this gives false, so a caller must not use them then.
  return x1 != x2 && y1 != y2 && e1 != 0 && e2 != 0 && n1 != 0 && n2 != 0;
}

// With columns 100 and 300 at 37.0 and 37.4 degrees KX is 0.4 / 200 = 0.002 degrees a pixel, and
// the left edge E0 is 37.0 - 100 * 0.002 = 36.8. A picture 500 wide then ends at E1 = 37.8. The
// columns must differ, and the rows too.
void TRouteMap::SetTie(int x1, int x2, int y1, int y2, double e1, double e2, double n1, double n2, int picW,
                       int picH) {
  PosX1 = x1, PosX2 = x2, PosY1 = y1, PosY2 = y2;
  PosE1 = e1, PosE2 = e2, PosN1 = n1, PosN2 = n2;
  // Both scales are made positive, so east must lie to the right and north at the top. Hence
  // latitude is counted down from N0 while longitude is counted up from E0.
  KX = std::fabs(PosE1 - PosE2) / std::abs(PosX1 - PosX2);
  KY = std::fabs(PosN1 - PosN2) / std::abs(PosY1 - PosY2);
  E0 = PosE1 - PosX1 * KX;
  N0 = PosN1 + PosY1 * KY;
  PicW = picW;
  PicH = picH;
  E1 = E0 + picW * KX;
  N1 = N0 - picH * KY;
}

// Reads into locals first, so a refused tie leaves the map in use as it was.
bool TRouteMap::LoadMap(const QString& folder, const QString& name, int picW, int picH) {
  int x1, x2, y1, y2;
  double e1, e2, n1, n2;
  if (!ReadTie(folder, name, x1, x2, y1, y2, e1, e2, n1, n2)) return false;
  SetTie(x1, x2, y1, y2, e1, e2, n1, n2, picW, picH);
  return true;
}

// Fractions are cut towards zero: 150.5 gives column 150, and a point half a pixel left of the
// edge gives 0. Before a map is set KX is 0 and so is the answer.
int TRouteMap::LonToX(double e) const { return KX == 0 ? 0 : static_cast<int>(std::trunc((e - E0) / KX)); }

int TRouteMap::LatToY(double n) const { return KY == 0 ? 0 : static_cast<int>(std::trunc((N0 - n) / KY)); }

// Scales a picture pixel to the control: column 150 of a picture 500 wide lands at 75 on a control
// 250 wide. The product is formed as a double, so it is not cut before the division.
void TRouteMap::MarkerPos(double n, double e, int ctrlW, int ctrlH, int& left, int& top) const {
  left = PicW > 0 ? static_cast<int>(std::trunc(double(LonToX(e)) * ctrlW / PicW)) : 0;
  top = PicH > 0 ? static_cast<int>(std::trunc(double(LatToY(n)) * ctrlH / PicH)) : 0;
}

MapRect TRouteMap::Frame(int bx, int by, int x, int y) {
  return {std::min(bx, x), std::min(by, y), std::abs(bx - x), std::abs(by - y)};
}

// The borders do not count: with left 10 and width 5 the corners 11 to 14 are inside. A click
// without a drag gives a frame of no size, which holds nothing.
bool TRouteMap::InFrame(const MapRect& f, int left, int top) {
  return f.left < left && left < f.left + f.width && f.top < top && top < f.top + f.height;
}

TRouteMap::Cut TRouteMap::FrameToPicture(const MapRect& f, int ctrlW, int ctrlH) const {
  Cut c;
  if (ctrlW <= 0 || ctrlH <= 0) return c;
  const double sx = double(PicW) / ctrlW, sy = double(PicH) / ctrlH;
  c.x1 = static_cast<int>(std::trunc(sx * f.left));
  c.y1 = static_cast<int>(std::trunc(sy * f.top));
  // The far edge is scaled as a whole, not as near edge plus scaled width, so the fraction is cut
  // once. At 1.5 picture pixels a control pixel, left 1 and width 1 give x1 = 1 and x2 = 3;
  // cutting the parts separately would give 2.
  c.x2 = static_cast<int>(std::trunc(sx * (f.left + f.width)));
  c.y2 = static_cast<int>(std::trunc(sy * (f.top + f.height)));
  return c;
}

// The cut picture has its own origin, so its pixels start at 0 while the degrees are those this
// map gives for the corners. A cut from column 20 to 60 is written as PosX1 0 and PosX2 40 with
// the longitudes of 20 and 60. An unfit name gives false before any file is touched.
bool TRouteMap::WriteNewTie(const QString& folder, const QString& name, const Cut& c) const {
  if (!PlainMapName(name)) return false;
  ini::IniFile ini(iniOf(folder, name.trimmed()));
  const auto real = [](double v) { return QString::number(v, 'g', 15); };
  return ini.writeStrings({{kPos, QStringLiteral("PosX1"), QStringLiteral("0")},
                           {kPos, QStringLiteral("PosX2"), QString::number(c.x2 - c.x1)},
                           {kPos, QStringLiteral("PosY1"), QStringLiteral("0")},
                           {kPos, QStringLiteral("PosY2"), QString::number(c.y2 - c.y1)},
                           {kPos, QStringLiteral("PosE1"), real(XToLon(c.x1))},
                           {kPos, QStringLiteral("PosE2"), real(XToLon(c.x2))},
                           {kPos, QStringLiteral("PosN1"), real(YToLat(c.y1))},
                           {kPos, QStringLiteral("PosN2"), real(YToLat(c.y2))}});
}

TCarColors::TCarColors(const QString& path)
    : path_(path.isEmpty() ? fs::joinPath(globals().DirCommon, QStringLiteral("\\c_color.ini")) : path) {}

// The default 16711680 is 0xFF0000, blue in the byte order of Windows colours. A car without an
// entry gets it without anything being written.
int32_t TCarColors::Get(int32_t code) const {
  return ini::IniFile(path_).readInteger(QStringLiteral("CarColor"), QString::number(code), 16711680);
}

void TCarColors::Set(int32_t code, int32_t colour) {
  ini::IniFile(path_).writeInteger(QStringLiteral("CarColor"), QString::number(code), colour);
}

}  // namespace lmw
