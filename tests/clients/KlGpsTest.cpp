// Client coordinates: the posts to the GPS service (to a loopback server),
// the per-client coordinate files, KML files and the map page address.
#include <gtest/gtest.h>

#include <QDir>

#include "../platform/HttpLoopback.h"
#include "KlExportFixture.h"
#include "clients/KlGps.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpClient.h"

using namespace lmw;

namespace {

// Fixture for the coordinate tests. settings() points the service at a loopback server and sets
// fixed sender and user ids, which the post test looks for in each request.
class KlGps : public KlExportFolder {
 protected:
  GpsSettings settings(const test::LoopbackHttp& srv) {
    GpsSettings s;
    s.ControlHost = srv.host();
    s.SenderId = QStringLiteral("355000111222333");
    s.UserId = QStringLiteral("77");
    return s;
  }
};

}  // namespace

TEST_F(KlGps, EachClientWithCoordinatesIsPostedWithItsPartsInOrder) {
  // One reply per expected post, in order. The middle one is a 500, so the third request proves
  // that a failed post does not end the loop.
  test::LoopbackHttp srv({{200, cp::toCp1251(QStringLiteral("записано"))}, {500, cp::toCp1251(QStringLiteral("сбой"))}, {200, "ok"}});
  net::HttpClient http;
  // The result counts the clients posted and not the successes: the 500 is among the 3.
  EXPECT_EQ(SendGPS(settings(srv), http), 3);  // 1002 has no coordinates
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 3u);
  const QList<QByteArray> order{"action", "imei", "code", "name", "lat", "lon", "user_id", "region"};
  for (const auto& r : seen) {
    EXPECT_EQ(r.path, "/savepos.php");
    EXPECT_EQ(r.names(), order);
    EXPECT_EQ(r.part("action")->data, "savepos");
    EXPECT_EQ(r.part("imei")->data, "355000111222333");
    EXPECT_EQ(r.part("user_id")->data, "77");
    EXPECT_EQ(r.part("region")->data, cp::toCp1251(QStringLiteral("Центр")));
    // The bytes are CP1251, so the part has to say so; comparing the data alone would not notice a
    // missing charset.
    EXPECT_EQ(r.part("region")->contentType, "text/plain; charset=windows-1251");
    EXPECT_EQ(r.part("name")->contentType, "text/plain; charset=windows-1251");
    EXPECT_NE(r.part("code")->data, "1002");
  }
  const auto& first = seen[0];
  EXPECT_EQ(first.part("code")->data, "1001");
  EXPECT_EQ(first.part("name")->data, cp::toCp1251(QStringLiteral("ООО Ромашка")));
  // Five decimals are sent: the spreadsheet test sees this client at 55.751244,37.618423, and here
  // it is 55.75124 and 37.61842.
  EXPECT_EQ(first.part("lat")->data, "55.75124");
  EXPECT_EQ(first.part("lon")->data, "37.61842");
  // Every reply is shown; the failed one under "Ошибка", and the loop went on.
  EXPECT_EQ(captions(), (QStringList{"Сообщение: записано", "Ошибка: сбой", "Сообщение: ok"}));
}

TEST_F(KlGps, AServiceThatCannotBeReachedShowsAnErrorForEachClientAndGoesOn) {
  GpsSettings s;
  s.ControlHost = QStringLiteral("127.0.0.1:1");
  net::HttpClient http;
  http.setConnectTimeoutMs(2000);
  // Again 3, although nothing was delivered. The connect timeout set above bounds the wait for
  // each client.
  EXPECT_EQ(SendGPS(s, http), 3);
  ASSERT_EQ(msgs.rec.journal.size(), 3);
  for (const MsgRequest& r : msgs.rec.journal) EXPECT_EQ(r.caption, "Ошибка");
}

TEST_F(KlGps, CoordinateFilesSetTheClientsAndANonNumberKeepsTheOldValue) {
  const QString dirGps = folder.tmp.path() + QStringLiteral("/gps");
  QDir().mkpath(dirGps);
  // The third and fourth fields are latitude and longitude. The second line is not used, or its
  // 1;1 would replace 56.25 and 38.5.
  test::writeFile(dirGps + QStringLiteral("/1001.txt"), "x;y;56.25;38.5;\r\nz;z;1;1;\r\n");
  // Each coordinate is taken by itself: the word is no number, so the latitude keeps 55.5 while
  // the longitude becomes 39.125. The file still counts as one of the 2 loaded.
  test::writeFile(dirGps + QStringLiteral("/1003.txt"), "a;b;север;39.125\r\n");
  EXPECT_EQ(LoadGPS(dirGps), 2);
  EXPECT_DOUBLE_EQ(client(1001).gN(), 56.25);
  EXPECT_DOUBLE_EQ(client(1001).gE(), 38.5);
  EXPECT_DOUBLE_EQ(client(1003).gN(), 55.5);
  EXPECT_DOUBLE_EQ(client(1003).gE(), 39.125);
  EXPECT_DOUBLE_EQ(client(1005).gN(), 54.1);  // no file: untouched
  EXPECT_FALSE(flatStoreLockHeld());
  EXPECT_TRUE(dir.FlagWriteKl);
}

TEST_F(KlGps, CoordinateFilesAreReadOnlyInFileMode) {
  globals().FlagSQL = true;
  EXPECT_EQ(LoadGPS(folder.tmp.path()), 0);
  // Reset before the ASSERT, which could otherwise leave the test with SQL mode still on.
  globals().FlagSQL = false;
  ASSERT_EQ(msgs.rec.journal.size(), 1);
  EXPECT_EQ(msgs.rec.journal[0].text, "В данной версии программы операция не поддерживается !");
}

TEST_F(KlGps, KmlGivesTheLastCompletePairAndNothingWithoutOne) {
  // Two placemarks, the first with a tag pair to a line, the second with both pairs on one line.
  // The second point replaces the first, so 55.20 and 37.20 come out.
  const QStringList two{
      "<?xml version=\"1.0\"?><kml><Document>",
      "<Placemark><LookAt>",
      "<Longitude>37.10</Longitude>",
      "<latitude>55.10</latitude>",
      "</LookAt></Placemark><Placemark><LookAt>",
      "<longitude>37.20</longitude><latitude>55.20</latitude>",
      "</LookAt></Placemark></Document></kml>",
  };
  QString lat, lon;
  ASSERT_TRUE(KmlCoordinates(two, lat, lon));
  EXPECT_EQ(lat, "55.20");
  EXPECT_EQ(lon, "37.20");
  // Cleared so that the check for empty strings below shows that the failed call stored nothing.
  // The latitude there is only a blank, which leaves the pair incomplete.
  lat.clear();
  lon.clear();
  EXPECT_FALSE(KmlCoordinates({"<longitude>37.1</longitude>", "<latitude> </latitude>"}, lat, lon));
  EXPECT_TRUE(lat.isEmpty() && lon.isEmpty());
  // A line is read up to 255 characters.
  EXPECT_FALSE(KmlCoordinates({QString(250, QLatin1Char(' ')) + "<latitude>1</latitude><longitude>2</longitude>"}, lat, lon));
}

TEST_F(KlGps, MapAddressCarriesThePointPercentEncoded) {
  EXPECT_EQ(GpsMapUrl("http://map.test/show.php", " 55.5 ", "37.2"), "http://map.test/show.php?lat=55.5&lon=37.2");
  // Blanks at the ends are trimmed, as in the call above, but inner ones are encoded. A bare &
  // would begin a parameter of its own, so it becomes %26, and = becomes %3D.
  EXPECT_EQ(GpsMapUrl("http://map.test/show.php", "55.5&x=1", "37 2"),
            "http://map.test/show.php?lat=55.5%26x%3D1&lon=37%202");
  // A 0 counts as a coordinate that is not set. Like a blank one or an empty page address, it
  // gives an empty string and not a half-filled address.
  EXPECT_EQ(GpsMapUrl("http://map.test/show.php", "0", "37.2"), "");
  EXPECT_EQ(GpsMapUrl("http://map.test/show.php", "55.5", " "), "");
  EXPECT_EQ(GpsMapUrl("", "55.5", "37.2"), "");
}

TEST_F(KlGps, SettingsAreReadFromTheGpsSection) {
  const QString path = folder.tmp.path() + QStringLiteral("/Global.ini");
  test::writeFile(path, "[GPS]\r\nControlHost=gps.test:8080\r\nMapPage=http://gps.test/map.php\r\nSenderId=1\r\nUserId=2\r\n");
  const GpsSettings s = ReadGpsSettings(ini::IniFile(path));
  EXPECT_EQ(s.ControlHost, "gps.test:8080");
  EXPECT_EQ(s.MapPage, "http://gps.test/map.php");
  EXPECT_EQ(s.SenderId, "1");
  EXPECT_EQ(s.UserId, "2");
}

TEST_F(KlGps, TypedCommaOrPointIsTheProgramsSeparator) {
  // With the comma as separator, both the point and the comma key give a comma, while a digit
  // passes unchanged.
  globals().DecimalSeparator = QLatin1Char(',');
  EXPECT_EQ(CoordKeyChar(QLatin1Char('.')), QLatin1Char(','));
  EXPECT_EQ(CoordKeyChar(QLatin1Char(',')), QLatin1Char(','));
  EXPECT_EQ(CoordKeyChar(QLatin1Char('5')), QLatin1Char('5'));
}
