/*
 * Draws the loaded invoices as small coloured squares over a stretched map picture, and turns
 * frames dragged on it into a selection or a new map. TMapView hands its mouse and resize events
 * to the window through callbacks. A drag with Ctrl shapes Shape1, its release sets FSelect on the
 * free invoices inside, and AddClick then puts those on the chosen car. A visible Shape1 means
 * that a selection is in force, and HideFrame ends both together. The shared Redraw finishes in
 * DrawMarkers, so changes of the lists reach the map by that path.
 */
#include "logistics/ui/routes/FormGML.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "platform/fs/Path.h"

namespace lmw {

namespace {

const char* const kMarkerTag = "Tag";

// A label without the property yields 0, so the tests for a positive tag skip labels that are not
// markers.
int tagOf(const QObject* o) { return o->property(kMarkerTag).toInt(); }

}  // namespace

TMapView::TMapView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Image1"));
  setMinimumSize(100, 100);
}

// The stretch ignores the picture's proportions; FitMapWidth keeps the distortion small by
// resizing the side panel.
void TMapView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (Picture.isNull())
    p.fillRect(rect(), palette().color(QPalette::Window));
  else
    p.drawImage(rect(), Picture);  // stretched to the control
}

// The callbacks are optional: calling an empty std::function would throw, hence the test.
// Positions are in the control's own pixels, the same system in which markers and frame are
// placed.
void TMapView::mousePressEvent(QMouseEvent* e) {
  if (Down) Down(e->position().toPoint().x(), e->position().toPoint().y(), e->modifiers() & Qt::ControlModifier);
}

// Mouse tracking is left off, so Qt sends moves only while a button is held: the frame follows a
// drag, not a hover.
void TMapView::mouseMoveEvent(QMouseEvent* e) {
  if (Move) Move(e->position().toPoint().x(), e->position().toPoint().y(), e->modifiers() & Qt::ControlModifier);
}

void TMapView::mouseReleaseEvent(QMouseEvent* e) {
  if (Up) Up(e->position().toPoint().x(), e->position().toPoint().y(), e->modifiers() & Qt::ControlModifier);
}

void TMapView::resizeEvent(QResizeEvent*) {
  if (Resized) Resized();
}

void TMapView::mouseDoubleClickEvent(QMouseEvent*) {
  if (DblClick) DblClick();
}

TFormGML::TFormGML(QWidget* parent) : TFormGMLBase(parent, false) {
  setObjectName(QStringLiteral("FormGML"));
  const Globals& g = globals();
  MapFolder = fs::resolveNoCase(fs::normalizeSeparators(
      g.MapDir.isEmpty() ? fs::joinPath(g.DirBase, QStringLiteral("\\MAP")) : g.MapDir));

  auto* hl = new QHBoxLayout(this);
  Image1 = new TMapView(this);
  hl->addWidget(Image1, 1);
  RightPanel = new QWidget(this);
  RightPanel->setFixedWidth(270);
  auto* pl = new QVBoxLayout(RightPanel);
  pl->setContentsMargins(0, 0, 0, 0);
  pl->addWidget(Pages);
  hl->addWidget(RightPanel);
  // A child of the map control, so its geometry can be compared directly with marker positions. It
  // is a plain QFrame, which the searches for QLabel children in RemoveMarkers and SelectInFrame
  // do not find.
  Shape1 = new QFrame(Image1);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 1px dashed black; background: transparent; }"));
  Shape1->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  Shape1->hide();

  auto* mapRow = new QHBoxLayout;
  mapRow->addWidget(new QLabel(QStringLiteral("Выбор карты"), this));
  ComBoxMap = new QComboBox(this);
  ComBoxMap->setObjectName(QStringLiteral("ComBoxMap"));
  mapRow->addWidget(ComBoxMap, 1);
  RoutesLayout->insertLayout(0, mapRow);

  auto* newMap = new QHBoxLayout;
  newMap->addWidget(new QLabel(QStringLiteral("Наименование карты"), this));
  EdNewName = new QLineEdit(this);
  newMap->addWidget(EdNewName, 1);
  SetupLayout->addLayout(newMap);
  ButNewMap = new QPushButton(QStringLiteral("Создать новую карту"), this);
  SetupLayout->addWidget(ButNewMap);
  SetupLayout->addStretch();

  Image1->Down = [this](int x, int y, bool ctrl) { MapMouseDown(x, y, ctrl); };
  Image1->Move = [this](int x, int y, bool ctrl) { MapMouseMove(x, y, ctrl); };
  Image1->Up = [this](int x, int y, bool ctrl) { MapMouseUp(x, y, ctrl); };
  Image1->DblClick = [this] { HideFrame(); };
  // A new panel width changes the map's width through the layout and so brings another resize;
  // this settles once the proportions agree or the panel reaches its limit.
  Image1->Resized = [this] {
    FitMapWidth();
    DrawMarkers();
  };
  connect(ButNewMap, &QPushButton::clicked, this, [this] { ButNewMapClick(); });

  // Filled before the signal is connected, otherwise the index change would run MapChanged and
  // load the first map a second time.
  FillMapList();
  connect(ComBoxMap, &QComboBox::currentIndexChanged, this, [this] { MapChanged(); });
  Redraw();
  FormCreate();
}

void TFormGML::FillMapList() {
  ComBoxMap->clear();
  ComBoxMap->addItems(TRouteMap::MapNames(MapFolder));
  if (ComBoxMap->count() > 0) {
    ComBoxMap->setCurrentIndex(0);
    LoadMap(ComBoxMap->currentText());
  }
}

// The tie is read into locals and the picture into pic; the shown map is replaced only after both
// succeed. An unreadable picture is reported, an unusable tie just returns false.
bool TFormGML::LoadMap(const QString& name) {
  int x1, x2, y1, y2;
  double e1, e2, n1, n2;
  if (!Map.ReadTie(MapFolder, name, x1, x2, y1, y2, e1, e2, n1, n2)) return false;
  const QString file = QDir(MapFolder).filePath(name + QStringLiteral(".bmp"));
  QImage pic(file);
  if (pic.isNull()) {
    MesError(QStringLiteral("Не удалось прочитать карту ") + file);
    return false;
  }
  // Tie and picture change together, because marker positions computed from one are drawn over the
  // other.
  Map.SetTie(x1, x2, y1, y2, e1, e2, n1, n2, pic.width(), pic.height());
  Image1->Picture = std::move(pic);
  Image1->update();
  FitMapWidth();
  return true;
}

// If the load fails, the previous map stays and Redraw puts its markers back. HideFrame comes last
// because a frame drawn on the old map has no meaning on the new one.
void TFormGML::MapChanged() {
  if (ComBoxMap->currentText().isEmpty() || ComBoxMap->count() == 0) return;
  RemoveMarkers();
  LoadMap(ComBoxMap->currentText());
  Redraw();
  HideFrame();
}

// Compares picture pixels per control pixel across and down. A picture of 800x600 in a control of
// 1000x600 gives 0.8 and 1.0; the map needs only 800 of its 1000 pixels, so the panel grows by
// 200. A negative result narrows the panel instead.
void TFormGML::FitMapWidth() {
  const int pw = Image1->Picture.width(), ph = Image1->Picture.height();
  const int cw = Image1->width(), ch = Image1->height();
  if (pw <= 0 || ph <= 0 || cw <= 0 || ch <= 0) return;
  if (std::fabs(double(pw) / cw - double(ph) / ch) <= 0.01) return;
  // The panel takes what the map does not need at its present height.
  const int grow = cw - static_cast<int>(std::trunc(double(pw) * ch / ph));
  // The inner max keeps the upper limit from falling below 270, which std::clamp requires: a
  // window 300 wide would otherwise give 200.
  const int w = std::clamp(RightPanel->width() + grow, 270, std::max(270, width() - 100));
  RightPanel->setFixedWidth(w);
}

// The label must already be a child of Image1. It is shown explicitly, since a child created after
// its parent became visible stays hidden until then.
void TFormGML::PlaceMarker(QLabel* lab, const QColor& colour, const QString& hint, double n, double e) {
  lab->setText(QStringLiteral(" "));
  lab->setToolTip(hint);
  QFont f = lab->font();
  f.setBold(true);
  f.setPointSize(6);
  lab->setFont(f);
  lab->setAutoFillBackground(true);
  QPalette p = lab->palette();
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::Window, colour);
  lab->setPalette(p);
  lab->adjustSize();
  const int side = std::max(6, lab->width());  // large enough to be seen
  lab->resize(side, side);  // a small square
  int left = 0, top = 0;
  Map.MarkerPos(n, e, Image1->width(), Image1->height(), left, top);
  lab->move(left, top);
  lab->show();
}

void TFormGML::RemoveMarkers() {
  const QList<QLabel*> labs = Image1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  for (auto it = labs.rbegin(); it != labs.rend(); ++it)
    if (tagOf(*it) > 0) {
      (*it)->hide();
      // Deleted at once rather than later, so the next search for labels cannot meet old markers.
      // The walk runs over a separate list of pointers, which the deletion does not alter.
      delete *it;
    }
}

// The tag carries the invoice number, by which SelectInFrame finds its way back from a label to
// the record.
QLabel* TFormGML::marker(const TRecNCar& r) {
  auto* lab = new QLabel(Image1);
  lab->setObjectName(QStringLiteral("Lab") + QString::number(r.Rec.n()));
  lab->move(0, 0);
  lab->setProperty(kMarkerTag, r.Rec.n());
  lab->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  return lab;
}

// "Все документы" overrides the other two boxes. Otherwise free invoices are drawn red and those
// of the chosen car blue; an invoice outside the map gets no label and so cannot be framed.
void TFormGML::DrawMarkers() {
  if (CBoxAll->isChecked()) {
    DrawAllMarkers();
    return;
  }
  RemoveMarkers();
  if (CBoxFree->isChecked())
    for (const TRecNCar* r : Core.Free)
      if (Map.InMap(r->gN, r->gE))
        PlaceMarker(marker(*r), QColor(255, 0, 0), (QStringLiteral("(нет) / ") + r->StPl).left(108), r->gN, r->gE);
  if (CBoxCar->isChecked())
    for (const TRecNCar* r : Core.Car)
      if (Map.InMap(r->gN, r->gE))
        PlaceMarker(marker(*r), QColor(0, 0, 255), ComBoxCar->currentText() + QStringLiteral(" / ") + r->StPl, r->gN,
                    r->gE);
  // New labels are stacked above their older siblings, so the frame has to be brought back on top.
  Shape1->raise();
}

// Walks all of Core.ListDoc instead of the two lists, so invoices on other cars appear too, each
// in its car's stored colour; a status other than 1 is drawn red as free.
void TFormGML::DrawAllMarkers() {
  RemoveMarkers();
  for (const auto& [n, r] : Core.ListDoc) {
    if (!Map.InMap(r.gN, r.gE)) continue;
    if (r.Rec.StatusR() == 1)
      PlaceMarker(marker(r), WinColor(Colors.Get(r.Rec.car_code())),
                  TRouteForming::CarName(r.Rec.car_code()) + QStringLiteral(" / ") + r.StPl, r.gN, r.gE);
    else
      PlaceMarker(marker(r), QColor(255, 0, 0), QStringLiteral("(нет) / ") + r.StPl, r.gN, r.gE);
  }
  Shape1->raise();
}

void TFormGML::placeFrame(int x, int y) {
  // Zero means that no corner is set. A drag past the left or top edge keeps the last frame: from
  // (50, 40) to (-5, 80) nothing moves.
  if (!(BeginX > 0 && BeginY > 0 && x > 0 && y > 0)) return;
  const MapRect f = TRouteMap::Frame(BeginX, BeginY, x, y);
  Shape1->setGeometry(f.left, f.top, f.width, f.height);
  Shape1->show();
  Shape1->raise();
}

void TFormGML::MapMouseDown(int x, int y, bool ctrl) {
  if (!ctrl) return;
  BeginX = x;
  BeginY = y;
  EndX = EndY = 0;
}

void TFormGML::MapMouseMove(int x, int y, bool ctrl) {
  if (!ctrl) return;
  EndX = x;
  EndY = y;
  placeFrame(x, y);
}

// Ctrl must still be held at the release for the selection to be made. The corners are then
// zeroed, so that a later move without a press cannot stretch the frame.
void TFormGML::MapMouseUp(int x, int y, bool ctrl) {
  if (!ctrl) return;
  EndX = x;
  EndY = y;
  placeFrame(x, y);
  SelectInFrame();
  BeginX = BeginY = EndX = EndY = 0;
}

// A marker counts by its top left corner. Only Core.Free is searched, so framed markers of
// invoices on a car are passed over. Flags are only set here, so a second frame adds to the first.
void TFormGML::SelectInFrame() {
  if (Shape1->isHidden()) return;
  const MapRect f{Shape1->x(), Shape1->y(), Shape1->width(), Shape1->height()};
  bool any = false;
  for (const QLabel* lab : Image1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    const int n = tagOf(lab);
    if (n <= 0 || lab->isHidden() || !TRouteMap::InFrame(f, lab->x(), lab->y())) continue;
    for (TRecNCar* r : Core.Free)
      if (r->Rec.n() == n) {
        r->FSelect = true;
        any = true;
      }
  }
  // Redraw deletes the labels, so it must wait until the loop over them has ended.
  if (any) Redraw();
}

void TFormGML::HideFrame() {
  if (Shape1->isHidden()) return;
  Shape1->hide();
  for (TRecNCar* r : Core.Free) r->FSelect = false;
  Redraw();
}

// Without a frame the base class adds the current row. With one, all flagged free invoices go; if
// no car is chosen, the frame and its selection are simply dropped.
void TFormGML::AddClick() {
  if (Shape1->isHidden()) {
    TFormGMLBase::AddClick();
    return;
  }
  if (Core.SelCar > 0) {
    // Collected beforehand, so that nothing PutOnCar does to the list can disturb the walk over
    // it.
    const std::vector<TRecNCar*> marked = [this] {
      std::vector<TRecNCar*> out;
      for (TRecNCar* r : Core.Free)
        if (r->FSelect) out.push_back(r);
      return out;
    }();
    for (TRecNCar* r : marked) {
      // The car list uses the same flag for the consolidated invoice mark, so it must not travel
      // along.
      r->FSelect = false;
      Core.PutOnCar(*r);
    }
    Redraw();
  }
  HideFrame();
}

// Red warns that the invoice lies outside the shown map and has no marker there; the green of a
// selection takes precedence.
QColor TFormGML::RowColor(bool car, const TRecNCar& r) const {
  if (!car && r.FSelect) return QColor(0, 255, 0);
  return Map.InMap(r.gN, r.gE) ? palette().color(QPalette::WindowText) : QColor(255, 0, 0);
}

void TFormGML::ButNewMapClick() {
  const QString name = EdNewName->text().trimmed();
  if (name.isEmpty() || Shape1->isHidden()) return;
  // The name becomes two files of the map folder: a plain name only.
  if (!TRouteMap::PlainMapName(name)) {
    MesError(QStringLiteral("Наименование карты \"") + name +
             QStringLiteral("\" не может быть именем файла: уберите из него папки и знаки \\ / : * ? \" < > |."));
    return;
  }
  if (!MesQuestion(QStringLiteral("Приступить к созданию новой карты ?"))) return;
  SaveNewMap(name);
}

void TFormGML::SaveNewMap(const QString& name) {
  const MapRect f{Shape1->x(), Shape1->y(), Shape1->width(), Shape1->height()};
  // The frame is in control pixels, the cut in picture pixels: with a picture twice as wide as the
  // control, 100 on screen is about 200 in the picture.
  const TRouteMap::Cut c = Map.FrameToPicture(f, Image1->width(), Image1->height());
  const QString bmp = QDir(MapFolder).filePath(name + QStringLiteral(".bmp"));
  const QImage part = Image1->Picture.copy(c.x1, c.y1, c.x2 - c.x1, c.y2 - c.y1);
  if (part.isNull() || !Map.WriteNewTie(MapFolder, name, c) || !part.save(bmp, "BMP")) {
    MesError(QStringLiteral("Не удалось записать новую карту ") + bmp);
    return;
  }
  HideFrame();
  EdNewName->clear();
  ShowMessage({QStringLiteral("Сообщение"), QStringLiteral("Новая карта успешно создана !"), MsgIcon::Warning});
}

void TFormGML::resizeEvent(QResizeEvent* e) {
  TFormGMLBase::resizeEvent(e);
  FitMapWidth();
  // The frame is kept in pixels, so at another size it would cover a different part of the map.
  HideFrame();
}

}  // namespace lmw
