#pragma once
// "Формирование маршрутных листов" on a map: the forming window with the
// map of the delivery area beside it. The invoices are markers on the map,
// a frame dragged with Ctrl held marks free invoices for "Добавить", and a
// framed part of the map can be saved as a new map.
#include <QImage>
#include <QWidget>
#include <functional>

#include "logistics/ui/routes/FormGMLBase.h"

class QFrame;
class QLabel;
class QLineEdit;

namespace lmw {

// The map control: the picture stretched over the control; mouse presses,
// moves and releases go to the window with the Ctrl state.
class TMapView : public QWidget {
 public:
  explicit TMapView(QWidget* parent);
  QImage Picture;
  std::function<void(int x, int y, bool ctrl)> Down, Move, Up;
  std::function<void()> DblClick, Resized;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
};

class TFormGML : public TFormGMLBase {
 public:
  explicit TFormGML(QWidget* parent = nullptr);
  QString MapFolder;
  TRouteMap Map;
  TMapView* Image1;
  QFrame* Shape1;
  QWidget* RightPanel;
  QComboBox* ComBoxMap;
  QLineEdit* EdNewName;
  QPushButton* ButNewMap;
  int BeginX = 0, BeginY = 0, EndX = 0, EndY = 0;

  void FillMapList();
  // Nothing changes when the map's tie is unusable.
  bool LoadMap(const QString& name);
  void MapChanged();
  void FitMapWidth();
  void PlaceMarker(QLabel* lab, const QColor& colour, const QString& hint, double n, double e);
  void RemoveMarkers();
  void DrawMarkers() override;
  void DrawAllMarkers();
  void MapMouseDown(int x, int y, bool ctrl);
  void MapMouseMove(int x, int y, bool ctrl);
  void MapMouseUp(int x, int y, bool ctrl);
  void SelectInFrame();
  void HideFrame();
  void AddClick() override;
  void ButNewMapClick();
  void SaveNewMap(const QString& name);
  QColor RowColor(bool car, const TRecNCar& r) const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QLabel* marker(const TRecNCar& r);
  void placeFrame(int x, int y);
};

}  // namespace lmw
