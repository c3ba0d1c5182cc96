// Forming route sheets on a map: the map's tie to coordinates, the markers
// on the map control, the Ctrl frame marking free invoices either way it is
// dragged, a new map cut out of a framed area, the car colours, the car
// report against an independent reference, the prints of the car list and
// a client's point read from a KML file in both storage modes.
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>
#include <QPushButton>

#include "FormingFixture.h"
#include "base/messages/FileDialog.h"
#include "db/dm/Clients.h"
#include "logistics/routes/RouteMap.h"
#include "logistics/ui/routes/FormGML.h"
#include "logistics/ui/routes/FormGML2017.h"
#include "platform/ini/IniFile.h"
#include "platform/office/Handover.h"
#include "platform/office/WorkbookReader.h"
#include "reports/ReportsFixture.h"
#include "reports/registers/ui/FormListNk.h"
#include "reports/registers/ui/FormRepItogNk.h"
#include "store/records/RecordsClient.h"
#include "store/TypedFile.h"

namespace lmw::test {
namespace {

// The tie of the worked example: (0, 0) at 37.0 E, 56.0 N and (1024, 512)
// at 38.0 E, 55.5 N.
void writeTie(const QString& folder, const QString& name, const QString& x2 = QStringLiteral("1024"),
              const QString& e1 = QStringLiteral("37.0")) {
  // The defaults give a usable tie. The two parameters let a test spoil one value (equal columns,
  // a zero longitude) or narrow the map while the other keys stay valid.
  ini::IniFile ini(QDir(folder).filePath(name + QStringLiteral(".ini")));
  // Longitude grows to the right and latitude falls downwards, so N1 belongs to the top row. Both
  // axes come to the same scale: 1.0 / 1024 and 0.5 / 512 are each 0.0009765625 degrees per pixel.
  ini.writeStrings({{"Pos", "PosX1", "0"},
                    {"Pos", "PosX2", x2},
                    {"Pos", "PosY1", "0"},
                    {"Pos", "PosY2", "512"},
                    {"Pos", "PosE1", e1},
                    {"Pos", "PosE2", "38.0"},
                    {"Pos", "PosN1", "56.0"},
                    {"Pos", "PosN2", "55.5"}});
}

// Leaves a matching pair in the folder, name.bmp and name.ini. The folder is made first because
// QImage::save creates no directories. A failed ASSERT here ends this helper only, and the calling
// test goes on.
void writeMap(const QString& folder, const QString& name) {
  QDir().mkpath(folder);
  QImage pic(1024, 512, QImage::Format_RGB32);
  pic.fill(Qt::white);
  // The red value equals the column modulo 256, so a pixel taken from a cut-out tells which column
  // of the full picture it came from.
  for (int x = 0; x < 1024; ++x) pic.setPixel(x, 100, qRgb(x % 256, 0, 0));  // a row to find again
  ASSERT_TRUE(pic.save(QDir(folder).filePath(name + QStringLiteral(".bmp")), "BMP"));
  writeTie(folder, name);
}

TEST(RouteMap, TheWorkedExamplePutsTheMarkerAtAQuarterOfTheControl) {
  QTemporaryDir tmp;
  writeTie(tmp.path(), QStringLiteral("Москва"));
  TRouteMap m;
  ASSERT_TRUE(m.LoadMap(tmp.path(), QStringLiteral("Москва"), 1024, 512));
  // E1 and N1 are the far corner, 38.0 E and 55.5 N, not the origin. With the scale above, 37.5 E
  // is 0.5 / 0.0009765625 = column 512, and 55.75 N is 0.25 / 0.0009765625 = row 256.
  EXPECT_DOUBLE_EQ(m.KX, 0.0009765625);
  EXPECT_DOUBLE_EQ(m.KY, 0.0009765625);
  EXPECT_DOUBLE_EQ(m.E1, 38.0);
  EXPECT_DOUBLE_EQ(m.N1, 55.5);
  EXPECT_EQ(m.LonToX(37.5), 512);
  EXPECT_EQ(m.LatToY(55.75), 256);
  int left = 0, top = 0;
  // Latitude comes first, then longitude, then the size of the control. The control is half the
  // picture in both directions, so picture point (512, 256) lands at (256, 128).
  m.MarkerPos(55.75, 37.5, 512, 256, left, top);
  EXPECT_EQ(left, 256);
  EXPECT_EQ(top, 128);
  EXPECT_DOUBLE_EQ(m.XToLon(512), 37.5);
  EXPECT_DOUBLE_EQ(m.YToLat(256), 55.75);
  // The edges belong to the map; a hair beyond does not.
  EXPECT_TRUE(m.InMap(55.5, 38.0));
  // This is the top left corner and the check before it the bottom right one, so both ends of both
  // ranges count as inside.
  EXPECT_TRUE(m.InMap(56.0, 37.0));
  EXPECT_FALSE(m.InMap(55.4999, 37.5));
  EXPECT_FALSE(m.InMap(55.75, 38.0001));
  // A pair of zeros is what a card holds when no point was set, so such a client must fall outside
  // the map.
  EXPECT_FALSE(m.InMap(0, 0));
}

// A refused load must leave all the earlier state in place. The bad loads pass a 10 by 10 picture
// on purpose: if the size were taken over before the tie is checked, PicW would read 10 instead of
// 1024.
TEST(RouteMap, AnUnusableTieKeepsTheMapShown) {
  QTemporaryDir tmp;
  writeTie(tmp.path(), QStringLiteral("good"));
  // With both tie points in column 0 the degrees per column would need a division by zero, so the
  // load has to refuse it.
  writeTie(tmp.path(), QStringLiteral("flat"), QStringLiteral("0"));       // equal columns
  writeTie(tmp.path(), QStringLiteral("zero"), QStringLiteral("1024"), "0");  // a zero longitude
  // The temporary writes a file with a single key. The fourth name in the loop, "absent", has no
  // file at all, so missing keys and a missing file are both covered.
  ini::IniFile(QDir(tmp.path()).filePath("short.ini")).writeString("Pos", "PosX1", "0");  // keys missing
  TRouteMap m;
  ASSERT_TRUE(m.LoadMap(tmp.path(), QStringLiteral("good"), 1024, 512));
  for (const char* bad : {"flat", "zero", "short", "absent"}) {
    EXPECT_FALSE(m.LoadMap(tmp.path(), QString::fromLatin1(bad), 10, 10)) << bad;
    EXPECT_DOUBLE_EQ(m.E1, 38.0) << bad;
    EXPECT_EQ(m.PicW, 1024) << bad;
  }
}

// The left and top are the smaller coordinates and the size is the absolute difference: from (300,
// 150) to (100, 50) gives left 100, top 50, width 200, height 100.
TEST(RouteMap, TheFrameIsTheSameWhicheverWayItIsDragged) {
  EXPECT_EQ(TRouteMap::Frame(100, 50, 300, 150), (MapRect{100, 50, 200, 100}));
  EXPECT_EQ(TRouteMap::Frame(300, 150, 100, 50), (MapRect{100, 50, 200, 100}));
  EXPECT_EQ(TRouteMap::Frame(300, 50, 100, 150), (MapRect{100, 50, 200, 100}));
  const MapRect f{100, 50, 200, 100};
  // The test for a point is strict on both sides: x = 101 is in, while x = 100 and x = 100 + 200 =
  // 300 are out.
  EXPECT_TRUE(TRouteMap::InFrame(f, 101, 51));
  EXPECT_FALSE(TRouteMap::InFrame(f, 100, 60));  // on the edge: outside
  EXPECT_FALSE(TRouteMap::InFrame(f, 300, 60));
}

// The name becomes the file name of a .bmp and an .ini in the map folder, so separators, a drive
// colon, wildcards, blanks and ".." are refused. A dot inside the name, as in "a.b", is allowed.
TEST(RouteMap, ANewMapsNameIsAPlainName) {
  for (const char* ok : {"Центр", "south 2", "a.b"}) EXPECT_TRUE(TRouteMap::PlainMapName(QString::fromUtf8(ok))) << ok;
  for (const char* bad : {"", "  ", "..", "../up", "dir/name", "c:name", "a\\b", "what?"})
    EXPECT_FALSE(TRouteMap::PlainMapName(QString::fromUtf8(bad))) << bad;
}

// The map window's fixture: a map folder with the worked example's map,
// clients 1001 and 1002 on it and 1003 without a point.
class MapFile : public FormingFile {
 protected:
  QString mapDir;
  // The base SetUp has to run first, since the folder and the client source used below come from
  // it. MapDir is cleared so that the window falls back to the MAP folder under the base folder.
  void SetUp() override {
    FormingFile::SetUp();
    mapDir = folder.base() + QStringLiteral("/MAP");
    globals().MapDir.clear();
    source.add(1002, QStringLiteral("Второй"));
    source.add(1003, QStringLiteral("Третий"));
    // On the 1024 by 512 picture client 1001 is at (512, 256) and client 1002 at (0.25 * 1024,
    // 0.125 * 1024) = (256, 128). On the half-size control of openMap that makes (256, 128) and
    // (128, 64).
    source.cards[1001].setGN(55.75);
    source.cards[1001].setGE(37.5);
    source.cards[1002].setGN(55.875);
    source.cards[1002].setGE(37.25);
  }
  // Writes the map before asking for the window, because the window opens only when its folder
  // exists. Returns null if it did not open, so callers assert on the result; they also delete the
  // window.
  TFormGML* openMap() {
    writeMap(mapDir, QStringLiteral("Москва"));
    TFormGML* w = openFrom<TFormGML>("MenuGML", "TFormGML");
    if (!w) return nullptr;
    w->Load();
    // Marker positions follow the size of the control, so it is fixed at half the picture and the
    // markers are then drawn again. Without this the expected coordinates would depend on the
    // layout.
    w->Image1->resize(512, 256);
    w->DrawMarkers();
    return w;
  }
  // The event goes straight to the picture control and is handled before sendEvent returns, so
  // results can be checked at once. On release the set of held buttons is already empty, as Qt
  // reports it.
  void mouse(TFormGML* w, QEvent::Type t, int x, int y, bool ctrl) {
    QMouseEvent e(t, QPointF(x, y), w->Image1->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                  t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QApplication::sendEvent(w->Image1, &e);
  }
  // Press, a move to the midpoint, a move to the end, release. Ctrl is held throughout the moves;
  // ctrlAtUp false lets it go just before the button, which separates drawing the frame from
  // marking.
  void drag(TFormGML* w, int bx, int by, int x, int y, bool ctrlAtUp = true) {
    mouse(w, QEvent::MouseButtonPress, bx, by, true);
    mouse(w, QEvent::MouseMove, (bx + x) / 2, (by + y) / 2, true);
    mouse(w, QEvent::MouseMove, x, y, true);
    mouse(w, QEvent::MouseButtonRelease, x, y, ctrlAtUp);
  }
  // Numbers come out in the order of Core.Free, so tests compare whole vectors and not sets.
  static std::vector<int32_t> marked(const TFormGML* w) {
    std::vector<int32_t> out;
    for (const TRecNCar* r : w->Core.Free)
      if (r->FSelect) out.push_back(r->Rec.n());
    return out;
  }
};

TEST_F(MapFile, TheMenuRowOpensTheMapWindowOnlyWithItsFolder) {
  registerLogisticsWindows(shell::windowRegistry());
  {
    // At this point no map folder has been made, so the click must leave no window behind. The
    // block ends the menu's life before the real window is opened.
    shell::TMainMenu menu(nullptr, shell::windowRegistry());
    menu.Click(QStringLiteral("MenuGML"));
  }
  EXPECT_EQ(shell::windowRegistry().current(QStringLiteral("TFormGML")), nullptr);
  doc(1);
  TFormGML* w = openMap();
  ASSERT_NE(w, nullptr);  // the real window, not a placeholder
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Формирование маршрутных листов"));
  EXPECT_EQ(w->ComBoxMap->count(), 1);
  EXPECT_EQ(w->ComBoxMap->currentText(), QStringLiteral("Москва"));
  EXPECT_EQ(w->Map.PicW, 1024);
  EXPECT_EQ(w->StGFree->columnCount(), 8);  // no weight column on the map window
  EXPECT_EQ(w->StGCar->columnCount(), 9);
  delete w;
}

TEST_F(MapFile, MarkersStandAtTheirClientsPointsAndRowsOffTheMapAreRed) {
  doc(1, 0, 0, 0, 0, 1001);
  doc(2, 0, 0, 0, 0, 1002);
  doc(3, 0, 0, 0, 0, 1003);  // no point: red, no marker
  TFormGML* w = openMap();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Core.Free.size(), 3u);
  // A marker is a child of the picture control named "Lab" plus the invoice number, so its pos()
  // is relative to the map. The same number is kept in its Tag property.
  auto* lab1 = w->Image1->findChild<QLabel*>(QStringLiteral("Lab1"));
  auto* lab2 = w->Image1->findChild<QLabel*>(QStringLiteral("Lab2"));
  ASSERT_NE(lab1, nullptr);
  ASSERT_NE(lab2, nullptr);
  EXPECT_EQ(lab1->pos(), QPoint(256, 128));
  EXPECT_EQ(lab2->pos(), QPoint(128, 64));
  EXPECT_EQ(lab1->property("Tag").toInt(), 1);
  EXPECT_EQ(lab1->width(), lab1->height());
  EXPECT_EQ(lab1->toolTip(), QStringLiteral("(нет) / Разовый"));
  // Invoice 3 still has its row in the table, turned red, although no label was made for it.
  EXPECT_EQ(w->Image1->findChild<QLabel*>(QStringLiteral("Lab3")), nullptr);
  EXPECT_EQ(w->StGFree->item(2, 0)->foreground().color(), QColor(255, 0, 0));
  EXPECT_NE(w->StGFree->item(0, 0)->foreground().color(), QColor(255, 0, 0));
  // On the car: blue, with the car's name in the hint.
  w->StGFree->setCurrentCell(0, 0);
  w->AddClick();
  // Looked up again and not reused: the markers are drawn anew once the invoice is on the car, so
  // the earlier pointer may no longer be valid.
  lab1 = w->Image1->findChild<QLabel*>(QStringLiteral("Lab1"));
  ASSERT_NE(lab1, nullptr);
  EXPECT_EQ(lab1->palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_EQ(lab1->toolTip(), QStringLiteral("Валдай [М] / Разовый"));
  // "маршрут" off: the car's markers go.
  w->CBoxCar->setChecked(false);
  w->DrawMarkers();
  EXPECT_EQ(w->Image1->findChild<QLabel*>(QStringLiteral("Lab1")), nullptr);
  w->CBoxCar->setChecked(true);
  // The window is shown only when pictures are wanted. This comes last because showing and
  // resizing may change the size of the map control and with it the marker positions.
  if (!qEnvironmentVariableIsEmpty("LMW_WALK_SHOTS")) {
    w->show();
    w->resize(1100, 700);
    QApplication::processEvents();
    shot(w, QStringLiteral("FormGML"));
  }
  delete w;
}

TEST_F(MapFile, AFrameDraggedEitherWayMarksTheSameInvoicesAndAddPutsThemOnTheCar) {
  doc(1, 0, 0, 0, 0, 1001);  // marker at (256, 128)
  doc(2, 0, 0, 0, 0, 1002);  // marker at (128, 64)
  doc(3, 0, 0, 0, 0, 1003);  // off the map
  TFormGML* w = openMap();
  ASSERT_NE(w, nullptr);
  // Columns 100 to 300 and rows 50 to 150 hold both (256, 128) and (128, 64). Invoice 3 has no
  // marker and so cannot be marked.
  drag(w, 100, 50, 300, 150);
  EXPECT_FALSE(w->Shape1->isHidden());
  EXPECT_EQ(w->Shape1->geometry(), QRect(100, 50, 200, 100));
  const std::vector<int32_t> forward = marked(w);
  EXPECT_EQ(forward, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(w->StGFree->item(0, 0)->foreground().color(), QColor(0, 255, 0));
  // Hiding the frame also clears the marks. Without that step the second drag could pass on marks
  // left over from the first.
  w->HideFrame();
  EXPECT_TRUE(marked(w).empty());
  drag(w, 300, 150, 100, 50);
  EXPECT_EQ(w->Shape1->geometry(), QRect(100, 50, 200, 100));
  EXPECT_EQ(marked(w), forward);
  w->HideFrame();
  // A smaller frame takes only the marker inside it.
  drag(w, 200, 100, 300, 150);
  // The frame from (200, 100) to (300, 150) holds (256, 128), but (128, 64) is left of it and
  // above it.
  EXPECT_EQ(marked(w), (std::vector<int32_t>{1}));
  w->HideFrame();
  // Ctrl let go before the button: the frame stays, nothing is marked.
  drag(w, 100, 50, 300, 150, false);
  EXPECT_TRUE(marked(w).empty());
  // The start corner is still kept, so the frame is known although the marking was skipped.
  EXPECT_EQ(w->BeginX, 100);
  w->HideFrame();
  // Without Ctrl the mouse draws nothing.
  mouse(w, QEvent::MouseButtonPress, 10, 10, false);
  mouse(w, QEvent::MouseMove, 90, 90, false);
  EXPECT_TRUE(w->Shape1->isHidden());
  // "Добавить" with the frame: every marked invoice onto car 3.
  drag(w, 100, 50, 300, 150);
  // No row is chosen here: with a frame up, the marked invoices are what goes onto the car, and
  // the frame is then taken down. Both of them being stored shows that more than one current row
  // was moved.
  w->AddClick();
  EXPECT_TRUE(w->Shape1->isHidden());
  EXPECT_EQ(storedHeader(1).car_code(), 3);
  EXPECT_EQ(storedHeader(2).car_code(), 3);
  EXPECT_EQ(storedHeader(3).car_code(), 0);
  EXPECT_EQ(w->Core.Car.size(), 2u);
  delete w;
}

TEST_F(MapFile, ANewMapIsCutOutOfTheFramedAreaUnderAPlainName) {
  doc(1);
  TFormGML* w = openMap();
  ASSERT_NE(w, nullptr);
  // Without a frame nothing is asked.
  boxes.rec.clear();
  w->EdNewName->setText(QStringLiteral("Центр"));
  // With no frame there is no area to cut, so the click ends without a message even though a good
  // name is filled in.
  w->ButNewMapClick();
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  // The control shows the picture at half size, so this 200 by 100 frame at (100, 50) stands for
  // 400 by 200 picture pixels starting at (200, 100).
  drag(w, 100, 50, 300, 150);
  // A name with a folder is refused before anything is written.
  w->EdNewName->setText(QStringLiteral("../Центр"));
  w->ButNewMapClick();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal.back().text.contains(QStringLiteral("не может быть именем файла")));
  // From the MAP folder "../" leads to the base folder, so that is where a wrongly accepted name
  // would have left its file.
  EXPECT_FALSE(QFile::exists(folder.base() + QStringLiteral("/Центр.ini")));
  w->EdNewName->setText(QStringLiteral("Центр"));
  // Queued before the click, because the click asks for confirmation and returns only after the
  // answer.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButNewMapClick();
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Новая карта успешно создана !"));
  EXPECT_TRUE(w->EdNewName->text().isEmpty());
  EXPECT_TRUE(w->Shape1->isHidden());
  const QImage cut(mapDir + QStringLiteral("/Центр.bmp"));
  EXPECT_EQ(cut.size(), QSize(400, 200));
  // Column 10 of the cut is column 200 + 10 = 210 of the picture, and its red value is 210 % 256 =
  // 210.
  EXPECT_EQ(cut.pixel(10, 0), qRgb(210, 0, 0));  // the picture's row 100 from column 200
  TRouteMap m;
  ASSERT_TRUE(m.LoadMap(mapDir, QStringLiteral("Центр"), cut.width(), cut.height()));
  // The new tie is the old one shifted by whole pixels: 37 + 200 / 1024 = 37.1953125 and 56 - 100
  // / 1024 = 55.90234375. The far corner is 400 and 200 pixels on: 37 + 600 / 1024 = 37.5859375
  // and 56 - 300 / 1024 = 55.70703125.
  EXPECT_DOUBLE_EQ(m.PosE1, 37.1953125);
  EXPECT_DOUBLE_EQ(m.PosN1, 55.90234375);
  EXPECT_DOUBLE_EQ(m.E1, 37.5859375);
  EXPECT_DOUBLE_EQ(m.N1, 55.70703125);
  EXPECT_EQ(TRouteMap::MapNames(mapDir), (QStringList{QStringLiteral("Москва"), QStringLiteral("Центр")}));
  delete w;
}

TEST_F(MapFile, ChoosingAnotherMapRedrawsTheMarkersOnIt) {
  doc(1, 0, 0, 0, 0, 1001);
  // A second map of the western half only: the client at 37.5 E is on its edge.
  QImage half(512, 512, QImage::Format_RGB32);
  half.fill(Qt::gray);
  QDir().mkpath(mapDir);
  ASSERT_TRUE(half.save(mapDir + QStringLiteral("/Запад.bmp"), "BMP"));
  writeTie(mapDir, QStringLiteral("Запад"), QStringLiteral("512"));
  // Overwrites the E2 value just written. Half a degree over 512 columns keeps the scale of the
  // full map, so only the extent differs. Both files must exist before openMap for the list to
  // hold two names.
  ini::IniFile(mapDir + QStringLiteral("/Запад.ini")).writeString("Pos", "PosE2", "37.5");
  TFormGML* w = openMap();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->ComBoxMap->count(), 2);
  EXPECT_EQ(w->ComBoxMap->currentText(), QStringLiteral("Запад"));  // the first by name
  EXPECT_EQ(w->Map.PicW, 512);
  EXPECT_DOUBLE_EQ(w->Map.E1, 37.5);
  // A frame belongs to the map it was drawn on. It is put up here so that the switch below can be
  // seen to take it down.
  drag(w, 10, 10, 500, 250);
  EXPECT_FALSE(w->Shape1->isHidden());
  // Changing the index is all the test does; the load, the hidden frame and the redrawn markers
  // must follow from the combo box's own signal.
  w->ComBoxMap->setCurrentIndex(w->ComBoxMap->findText(QStringLiteral("Москва")));
  EXPECT_TRUE(w->Shape1->isHidden());
  EXPECT_EQ(w->Map.PicW, 1024);
  auto* lab = w->Image1->findChild<QLabel*>(QStringLiteral("Lab1"));
  ASSERT_NE(lab, nullptr);
  // 37.5 E is the middle of the full map. The control's present width is used, not 512, since the
  // switch may have resized it.
  EXPECT_EQ(lab->x(), w->Image1->width() / 2);
  delete w;
}

TEST_F(MapFile, TheCarColourIsStoredAtOnceUnderTheCarsCode) {
  doc(1);
  TFormGML* w = openMap();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ButColor->palette().color(QPalette::ButtonText), QColor(0, 0, 255));  // blue by default
  // The colour dialog is modal and blocks the click below, so the answer is scheduled first and
  // runs inside the dialog's own event loop. Without it the click would wait for a user.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->setCurrentColor(QColor(10, 20, 30));
    d->accept();
  });
  w->ButColorClick();
  const ini::IniFile ini(globals().DirCommon + QStringLiteral("/c_color.ini"));
  // Red is in the lowest byte, then green, then blue: 10 + 5120 + 1966080 = 1971210. The file is
  // read while the window is still open, which shows that the colour does not wait for the window
  // to close.
  EXPECT_EQ(ini.readInteger(QStringLiteral("CarColor"), QStringLiteral("3"), 0), 10 + (20 << 8) + (30 << 16));
  EXPECT_EQ(w->ButColor->palette().color(QPalette::ButtonText), QColor(10, 20, 30));
  // "все документы": the car's invoices in its colour.
  w->StGFree->setCurrentCell(0, 0);
  w->AddClick();
  w->CBoxAll->setChecked(true);
  w->CBoxFree->setChecked(false);  // no effect beside "все документы"
  // Both narrower boxes are now off, yet the marker must still appear, since "все документы"
  // overrides them.
  w->CBoxCar->setChecked(false);
  w->DrawMarkers();
  auto* lab = w->Image1->findChild<QLabel*>(QStringLiteral("Lab1"));
  ASSERT_NE(lab, nullptr);
  EXPECT_EQ(lab->palette().color(QPalette::Window), QColor(10, 20, 30));
  EXPECT_EQ(lab->toolTip(), QStringLiteral("Валдай [М] / Разовый"));
  delete w;
}

// The car report of the window without a map against the reference.
TEST_F(FormingFile, TheCarReportMatchesTheReference) {
  // One description feeds both sides: the window gets it through the fixture below, and the
  // reference script gets the path of the same file.
  const QString desc = fixturePath(QStringLiteral("logistics/carreport.json"));
  QFile f(desc);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QJsonObject d = QJsonDocument::fromJson(f.readAll()).object();
  auto& cars = namedLists().CarNames;
  const QJsonObject carNames = d.value("cars").toObject();
  for (auto it = carNames.begin(); it != carNames.end(); ++it) {
    const int c = it.key().toInt();
    // Car code c sits in slot c - 1, so the keys of the description have to start at 1.
    cars[size_t(c - 1)].setKod(c);
    cars[size_t(c - 1)].setNom(c);
    cars[size_t(c - 1)].setName(it.value().toString());
  }
  const QJsonObject points = d.value("points").toObject();
  for (auto it = points.begin(); it != points.end(); ++it) {
    source.add(it.key().toInt(), QStringLiteral("Клиент ") + it.key());
    // Each point is a pair with latitude first and longitude second.
    source.cards[it.key().toInt()].setGN(it.value().toArray()[0].toDouble());
    source.cards[it.key().toInt()].setGE(it.value().toArray()[1].toDouble());
  }
  for (const QJsonValue& v : d.value("invoices").toArray()) {
    const QJsonObject o = v.toObject();
    std::vector<Prihod_2> lines;
    for (const QJsonValue& l : o.value("lines").toArray()) {
      Prihod_2 t = line(201, QStringLiteral("Товар"), l["kol"].toDouble(), l["czg"].toDouble());
      t.setCz(l["cz"].toDouble());
      t.setKmp2(l["kmp2"].toDouble());
      lines.push_back(t);
    }
    doc(o["n"].toInt(), uint8_t(o["car"].toInt()), o["statusR"].toInt(), 0, 0, o["kod"].toInt(), lines,
        o["boxes"].toInt());
  }
  TFormGML2017* w = open();
  ASSERT_NE(w, nullptr);
  w->Load();
  w->ButRepClick();
  // The script prints a JSON array of rows, each an array of ready cell texts, so the comparison
  // covers formatting and row order as well as the figures.
  const QJsonArray ref = QJsonDocument::fromJson(runFixture({fixturePath(QStringLiteral("logistics/carreport.py")), desc}))
                             .array();
  // These are ASSERTs because the loop below dereferences item(r, c), which is null for a cell
  // that does not exist.
  ASSERT_EQ(w->StGRep->rowCount(), ref.size());
  ASSERT_EQ(w->StGRep->columnCount(), 11);
  for (int r = 0; r < ref.size(); ++r)
    for (int c = 0; c < 11; ++c)
      EXPECT_EQ(w->StGRep->item(r, c)->text(), ref[r].toArray()[c].toString()) << r << "," << c;
  // The worked example: {1800} over 36,000.
  ASSERT_GE(ref.size(), 1);
  // The cost of 1800 comes from the braces in the car's name, and 1800 / 36000 is the 5.0 percent
  // in the last column.
  EXPECT_EQ(w->StGRep->item(0, 9)->text().trimmed(), QStringLiteral("1800.00"));
  EXPECT_EQ(w->StGRep->item(0, 10)->text().trimmed(), QStringLiteral("5.0"));
  EXPECT_EQ(w->StGRep->horizontalHeaderItem(10)->text(), QStringLiteral("% затрат"));
  // Both exports take the eleven columns with their titles.
  {
    // Records the files handed over instead of opening them. The second export is read back: row 0
    // holds the titles and row 1 the first car.
    office::ScopedJournalLauncher opened;
    w->ExportReport(false);
    w->ExportReport(true);
    ASSERT_EQ(opened.journal.opened.size(), 2);
    EXPECT_TRUE(opened.journal.opened[0].endsWith(QStringLiteral(".xlsx")));
    const office::SheetData sheet = office::readWorkbookSheet(opened.journal.opened[1]);
    EXPECT_EQ(sheet.at(0, 10).text, QStringLiteral("% затрат"));
    EXPECT_EQ(sheet.at(1, 1).text, QStringLiteral("Валдай {1800} [М]"));
  }
  w->Pages->setCurrentIndex(2);
  shot(w, QStringLiteral("FormGML2017-report"));
  // The name list is shared by the whole process, so its entries are emptied again for the tests
  // that follow.
  for (auto& e : cars) e = TGrupName();
  delete w;
}

TEST(RouteForming, TheTripCostIsBetweenTheFirstBraces) {
  // A closing brace before the opening one, empty braces and text that is no number all give
  // false. With two pairs the first one counts, so "{7} {9}" costs 7.
  const struct {
    const char* name;
    bool ok;
    double cost;
  } cases[] = {{"Валдай {1800} [М]", true, 1800}, {"{12.5}", true, 12.5}, {"Камаз [М]", false, 0},
               {"}5{", false, 0},                {"{}", false, 0},        {"{abc}", false, 0},
               {"{7} {9}", true, 7}};
  for (const auto& c : cases) {
    // Reset for each name, so a refused name is also seen to leave the cost at 0 and not a value
    // from the case before.
    double cost = 0;
    EXPECT_EQ(TRouteForming::TripCostOfName(QString::fromUtf8(c.name), cost), c.ok) << c.name;
    EXPECT_DOUBLE_EQ(cost, c.cost) << c.name;
  }
}

// The car list's prints: the register preset for the route sheet of the
// chosen car, and the consolidated invoice of all or the marked invoices.
TEST_F(FormingFile, TheCarListPrintsThroughTheRegisters) {
  doc(1205);
  doc(1207);
  // The prints open register windows through the registry, so these must be registered before a
  // print is asked for.
  reports::registerReportWindows(shell::windowRegistry());
  TFormGML2017* w = open();
  ASSERT_NE(w, nullptr);
  w->Load();
  for (int i = 0; i < 2; ++i) {
    // Row 0 both times: the invoice just added leaves the free table and the next one moves up.
    w->StGFree->setCurrentCell(0, 0);
    w->AddClick();
  }
  ASSERT_EQ(w->Core.Car.size(), 2u);
  QString numbers;
  // Must be called before each print, since the print blocks in a modal dialog. The timer then
  // reads the list of numbers from the dialog and rejects it, so that the print call can return.
  const auto takeNumbers = [&numbers] {
    QTimer::singleShot(0, [&numbers] {
      auto* d = qobject_cast<reports::TFormRepItogNk*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      numbers = d->EdNom->text();
      d->reject();
    });
  };
  takeNumbers();
  w->PrintConsolidated(false);
  EXPECT_EQ(numbers, QStringLiteral("1205;1207;"));
  takeNumbers();
  w->PrintConsolidated(true);
  // The earlier "1205;1207;" has to be overwritten with an empty text, which also proves that the
  // dialog opened for this call.
  EXPECT_EQ(numbers, QString());  // none marked
  // Row 1 is the second invoice on the car, 1207, and it is the one number expected from the
  // marked print below.
  w->StGCar->setCurrentCell(1, 0);
  w->MarkForConsolidated();
  EXPECT_EQ(w->StGCar->item(1, 0)->text(), QStringLiteral("2 *>"));
  takeNumbers();
  w->PrintConsolidated(true);
  EXPECT_EQ(numbers, QStringLiteral("1207;"));

  // The checks live in a callback, so they would pass unnoticed if no dialog opened. This flag
  // proves that they ran, and it is cleared for the second round.
  bool seen = false;
  for (const bool byCell : {false, true}) {
    // The preset is the same in both rounds except for sorting by cell, which follows the argument
    // of PrintRouteSheet.
    QTimer::singleShot(0, [&seen, byCell] {
      auto* d = qobject_cast<reports::TFormListNk*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      EXPECT_TRUE(d->CBoxPath->isChecked());
      EXPECT_TRUE(d->CBoxDD->isChecked());
      EXPECT_EQ(d->CBoxSortCell->isChecked(), byCell);
      EXPECT_FALSE(d->CBoxTypeOnly->isChecked());
      EXPECT_TRUE(d->EdCell->text().isEmpty());
      EXPECT_EQ(d->ComBoxCar->currentData().toInt(), 3);
      EXPECT_FALSE(d->FVideoDolg);
      seen = true;
      d->reject();
    });
    w->PrintRouteSheet(byCell);
    EXPECT_TRUE(seen);
    seen = false;
  }
  delete w;
}

// klient.dat with the accounts' slots and clients 1001 and 1002.
void writeClientFile() {
  // A client's code is also its record number here, so 1003 records are written for read(1001) and
  // read(1002) to find their clients. The records before 1001 keep code 0.
  TypedFile<Pk> f(fileTable().klient);
  f.rewrite();
  for (int i = 0; i <= 1002; ++i) {
    Pk k;
    k.setKod(i >= 1001 ? i : 0);
    f.append(k);
  }
  f.close();
}

// Uses one fixed file name, so a second call replaces the first file. EXPECT is used because
// ASSERT cannot stand in a function that returns a value. The file is flushed and closed when f
// goes out of scope.
QString writeKml(const QString& dir, const QString& body) {
  const QString p = dir + QStringLiteral("/point.kml");
  QFile f(p);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(body.toUtf8());
  return p;
}

// The tags differ in case, "Longitude" and "latitude", so the reader must not depend on it. Each
// value stands on one line with its tags.
const char* const kKml =
    "<?xml version=\"1.0\"?>\n<kml><Placemark><LookAt>\n<Longitude>37.61</Longitude>\n"
    "<latitude>55.76</latitude>\n</LookAt></Placemark></kml>\n";

TEST_F(FormingFile, AClientsPointFromAKmlFileGoesIntoItsCard) {
  // The client file has to exist before the point is loaded, because the point is written into an
  // existing record.
  writeClientFile();
  source.add(1002, QStringLiteral("Второй"));
  doc(1, 0, 0, 0, 0, 1002);
  doc(2, 0, 0, 0, 0, 1002);
  doc(3, 0, 0, 0, 0, 1001);
  TFormGML2017* w = open();
  ASSERT_NE(w, nullptr);
  w->Load();
  FileDialogRecorder files;
  // The recorder is a local object, so the presenter must be set back to null before the test
  // ends.
  setFileDialogPresenter(&files);
  files.queueFile(writeKml(folder.tmp.path(), QString::fromLatin1(kKml)));
  w->StGFree->setCurrentCell(0, 0);  // invoice 1, client 1002
  w->LoadKmlClick(false);
  ASSERT_EQ(files.journal.size(), 1);
  EXPECT_EQ(files.journal[0].caption, QStringLiteral("Выбор файла координат"));
  EXPECT_TRUE(files.journal[0].filter.contains(QStringLiteral("*.kml")));
  TypedFile<Pk> f(fileTable().klient);
  f.open();
  EXPECT_DOUBLE_EQ(f.read(1002).gN(), 55.76);
  EXPECT_DOUBLE_EQ(f.read(1002).gE(), 37.61);
  // Client 1001 keeps its zeros, so the write went to the chosen invoice's client alone.
  EXPECT_DOUBLE_EQ(f.read(1001).gN(), 0);
  f.close();
  // Invoice 2 was never selected. It has the same client as invoice 1, so its loaded copy must
  // take the point too, without a reload.
  EXPECT_DOUBLE_EQ(w->Core.ListDoc.at(2).gN, 55.76);  // every loaded invoice of the client
  EXPECT_DOUBLE_EQ(w->Core.ListDoc.at(3).gN, 0);
  // The value on a line of its own gives nothing.
  files.queueFile(writeKml(folder.tmp.path(), QStringLiteral("<longitude>\n1.5\n</longitude><latitude>2</latitude>")));
  w->StGFree->setCurrentCell(2, 0);  // invoice 3, client 1001
  w->LoadKmlClick(false);
  f.open();
  // Longitude is the value that was split over three lines, so it is the one checked to be still
  // 0.
  EXPECT_DOUBLE_EQ(f.read(1001).gE(), 0);
  f.close();
  // Cancelled: nothing.
  files.queueCancel();
  w->LoadKmlClick(false);
  setFileDialogPresenter(nullptr);
  delete w;
}

TEST_F(FormingSql, AClientsPointFromAKmlFileGoesIntoTheDatabase) {
  Pk k;
  k.setKod(1002);
  k.setName(QStringLiteral("Второй"));
  // The client is stored with type 2, and the queries below ask for code and type together.
  ASSERT_TRUE(DataModClients().InsertKlient(2, k, true));
  inv(7, 0, 1002);
  registerLogisticsWindows(shell::windowRegistry());
  auto* w = new TFormGML2017;
  w->Load();
  ASSERT_EQ(w->Core.Free.size(), 1u);
  FileDialogRecorder files;
  setFileDialogPresenter(&files);
  QTemporaryDir tmp;
  files.queueFile(writeKml(tmp.path(), QString::fromLatin1(kKml)));
  w->StGFree->setCurrentCell(0, 0);
  w->LoadKmlClick(false);
  setFileDialogPresenter(nullptr);
  // A tolerance is used because the number has been through the database and back as a query
  // result.
  EXPECT_NEAR(
      scalar(QStringLiteral("SELECT KLIENT_GN FROM KLIENT WHERE KLIENT_KOD = 1002 AND KLIENT_TYPE_ID = 2")).toDouble(),
      55.76, 1e-9);
  EXPECT_NEAR(
      scalar(QStringLiteral("SELECT KLIENT_GE FROM KLIENT WHERE KLIENT_KOD = 1002 AND KLIENT_TYPE_ID = 2")).toDouble(),
      37.61, 1e-9);
  // Storing the point must leave the rest of the client's row as it was.
  EXPECT_EQ(scalar(QStringLiteral("SELECT KLIENT_NAME FROM KLIENT WHERE KLIENT_KOD = 1002")), QStringLiteral("Второй"));
  EXPECT_DOUBLE_EQ(w->Core.ListDoc.at(7).gE, 37.61);
  delete w;
}


// A window the registry does not know yet: it records what it was asked.
class AskedWindow : public QObject, public shell::PendingPresets {
 public:
  // Passing the owner as QObject parent ties the window's life to it, so the test deletes none of
  // these itself.
  explicit AskedWindow(QObject* owner) : QObject(owner) {}
};

TEST_F(FormingFile, ADoubleClickOpensTheInvoiceInTheModificationsEditor) {
  doc(1205);
  TFormGML2017* w = open();
  ASSERT_NE(w, nullptr);
  w->Load();
  std::vector<AskedWindow*> asked;
  // Called for a window class that has no registered factory. It keeps the class name, so each
  // round can tell which editor was asked for.
  shell::windowRegistry().setPendingFactory([&asked](const shell::WindowRequest& r) -> QObject* {
    auto* a = new AskedWindow(r.owner);
    a->className = r.className;
    asked.push_back(a);
    return a;
  });
  const struct {
    bool nal;
    const char* cls;
  } cases[] = {{false, "TFormNakl"}, {true, "TFormNaklNal"}};
  for (const auto& c : cases) {
    globals().UseNal = c.nal;
    // The signal is emitted directly, so no real mouse event or visible table is needed. Row 0 is
    // the only invoice, 1205, and its number must reach the editor's Find call.
    emit w->StGFree->cellDoubleClicked(0, 3);
    ASSERT_FALSE(asked.empty()) << c.cls;
    EXPECT_EQ(asked.back()->className, QString::fromLatin1(c.cls));
    EXPECT_EQ(asked.back()->invoked, QStringList{QStringLiteral("Find(3,1205)")});
  }
  globals().UseNal = false;
  // The factory holds a reference to the local vector, so it has to be removed before the test
  // returns. The registry and UseNal outlive this test.
  shell::windowRegistry().setPendingFactory({});
  delete w;
}

TEST_F(FormingFile, TheColourOfAnEmptyCarBoxIsKeptUnderMinusOne) {
  // Emptied before the window opens, since the car box is filled from these names. With no entry
  // the box is empty and SelCar is -1.
  for (auto& e : namedLists().CarNames) e = TGrupName();
  TFormGML2017* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ComBoxCar->count(), 0);
  EXPECT_EQ(w->Core.SelCar, -1);
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->setCurrentColor(QColor(255, 0, 0));
    d->accept();
  });
  w->ButColorClick();
  const ini::IniFile ini(globals().DirCommon + QStringLiteral("/c_color.ini"));
  // Pure red is 255 in the lowest byte. The default of 0 shows that the key was really written.
  EXPECT_EQ(ini.readInteger(QStringLiteral("CarColor"), QStringLiteral("-1"), 0), 255);
  delete w;
}

// The map window on the database: loaded, framed and put on a car there.
TEST_F(FormingSql, TheMapWindowPutsFramedInvoicesOnACarInTheDatabase) {
  Pk k;
  k.setKod(1002);
  k.setName(QStringLiteral("Второй"));
  k.setGN(55.75);
  k.setGE(37.5);
  ASSERT_TRUE(DataModClients().InsertKlient(2, k, true));
  inv(7, 0, 1002);
  // The cards as the directory gives them to the load.
  CardsSource cards;
  // The card is given twice: the row in the database above and this in-memory copy, from which the
  // load takes the point for the marker.
  cards.cards[1002] = k;
  setKlientSource(&cards);
  QTemporaryDir base;
  globals().MapDir = base.path() + QStringLiteral("/MAP");
  writeMap(globals().MapDir, QStringLiteral("Москва"));
  std::unique_ptr<TFormGML> w(openFrom<TFormGML>("MenuGML", "TFormGML"));
  // Undoes the global settings even when an ASSERT leaves the test early. Being declared after the
  // window, the cards and the folder, it is destroyed before them, so no global is left pointing
  // at a dead card source.
  struct Restore {
    ~Restore() {
      setKlientSource(nullptr);
      globals().MapDir.clear();
    }
  } restore;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("(SQL) Формирование маршрутных листов"));
  w->Load();
  ASSERT_EQ(w->Core.Free.size(), 1u);
  w->Image1->resize(512, 256);
  w->DrawMarkers();
  auto* lab = w->Image1->findChild<QLabel*>(QStringLiteral("Lab7"));
  ASSERT_NE(lab, nullptr);
  EXPECT_EQ(lab->pos(), QPoint(256, 128));
  // The handlers are called directly, without a move in between. The frame from (200, 100) to
  // (300, 150) holds the marker at (256, 128), and Ctrl at the release does the marking.
  w->MapMouseDown(200, 100, true);
  w->MapMouseUp(300, 150, true);
  ASSERT_TRUE(w->Core.Free[0]->FSelect);
  w->AddClick();
  Naklad_1 z;
  // Read back from the database and not from the window's lists, so the check proves that the car
  // and the status were stored.
  dm->SelectNkl(7, z);
  EXPECT_EQ(z.car_code(), 3);
  EXPECT_EQ(z.StatusR(), 1);
}

}  // namespace
}  // namespace lmw::test
