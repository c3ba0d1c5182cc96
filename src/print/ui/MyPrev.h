#pragma once
// The preview control: shows one recorded page at a time, scaled by a zoom
// percentage, pages through them, zooms with the mouse (left in, right out)
// and prints its pages stretched onto printer pages.
#include <QScrollArea>
#include <functional>

#include "print/graphic/MyPrinter.h"

namespace lmw::print {

class TMyPrev : public QScrollArea {
 public:
  explicit TMyPrev(QWidget* parent = nullptr);
  // The program's printer records into these pages while a window shows
  // them: it is pointed elsewhere when they go.
  ~TMyPrev() override;

  TPages& Pages() { return pages_; }
  int PageNumber() const { return fPage; }
  void SetPageNumber(int value);
  int Zoom() const { return fZoom; }
  void SetZoom(int value);
  void FirstPage();
  void LastPage();
  void NextPage();
  void PrevPage();
  void ZoomIn();
  void ZoomOut();
  int PageCount() const { return pages_.pageCount(); }
  void Print(int pfrom, int pto);  // 1-based pages of the list
  bool Busy() const { return FBusy; }
  QString Title;
  std::function<void(QMouseEvent*)> OnMouseDown;

  // The page box's size in pixels (the page at the zoom).
  QSize PageBoxSize() const;
  QWidget* pbxPage = nullptr;

  void pagePressed(QMouseEvent* e);
  void paintPage(QPainter& p);

 private:
  void relayout();
  int fPage = 1;
  int fZoom = 100;
  bool FBusy = false;
  TPages pages_;
};

}  // namespace lmw::print
