// Development points on the embedded engine: outlets of type 1 in the
// square around the route client's outlet, covered by a buyer of the same
// group tag with sales, put on the route once and removed alone.
#include <gtest/gtest.h>

#include "exchange/handhelds/packages/RepsSqlFixture.h"
#include "exchange/handhelds/routes/DevelopmentPoints.h"
#include "exchange/handhelds/routes/RouteBook.h"

namespace lmw::test {

using namespace lmw::reps;

class DevelopmentSql : public RepsSql {
 protected:
  QString fixtureJson() const override { return fixturePath(QStringLiteral("exchange/handhelds/packages/routes.json")); }
  void outlet(int id, double lat, double lon, int type, std::initializer_list<int> clients) {
    exec(QStringLiteral("INSERT INTO TT_LIST (ID, NAME, LAT, LON, CODE_TYPE, CODE_DISTRICT, D0, D1, D2, D3, D4, D5, D6) "
                        "VALUES (%1, 'Точка %1', %2, %3, %4, 0, 0, 0, 0, 0, 0, 0, 0)")
             .arg(id)
             .arg(lat, 0, 'f', 6)
             .arg(lon, 0, 'f', 6)
             .arg(type));
    for (int c : clients) exec(QStringLiteral("INSERT INTO TT_LIST_LINK (TT_ID, KLIENT_KOD) VALUES (%1, %2)").arg(id).arg(c));
  }
  void SetUp() override {
    RepsSql::SetUp();
    exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (101, 2, ' север ')");
    exec("INSERT INTO KLIENT_TAG (CODE, CODE_TAG, TAG) VALUES (102, 2, 'ЮГ')");
    outlet(1, 55.7500, 37.6000, 1, {1001});        // the route client's own
    outlet(2, 55.7550, 37.6050, 1, {1010});        // near, nobody bought: proposed
    outlet(3, 55.7560, 37.6000, 1, {1011, 1003});  // near, a buyer of tag "СЕВЕР": covered
    outlet(4, 55.7601, 37.6000, 1, {1012});        // 0.0101 away: outside 1000 m
    outlet(5, 55.7450, 37.5950, 1, {1014, 1002});  // near, a buyer of another tag: proposed
    outlet(6, 55.7500, 37.6010, 2, {1011});        // not of type 1
  }
};

TEST_F(DevelopmentSql, NearbyUncoveredOutletsComeOnceAndGoAlone) {
  std::vector<int> ids;
  for (const TRecTorgT& t : DevelopmentSearch(1001, 1000)) ids.push_back(t.ID);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{2, 5}));
  EXPECT_EQ(RadiusOf(QStringLiteral("1000")), 1000);
  EXPECT_EQ(RadiusOf(QStringLiteral("много")), 500);
  // At 400 m (±0.004°) both lie outside the square.
  ids.clear();
  for (const TRecTorgT& t : DevelopmentSearch(1001, 400)) ids.push_back(t.ID);
  EXPECT_EQ(ids, (std::vector<int>{}));

  RouteBook b;
  b.Select(QStringLiteral("north"), fromQDate(QDate(2024, 3, 15)));
  b.Add(1001);
  EXPECT_EQ(AddDevelopmentPoints(b, 1000), 2);
  ASSERT_EQ(b.Rows.size(), 3u);
  AddDevelopmentPoints(b, 1000);
  EXPECT_EQ(b.Rows.size(), 3u);
  int marked = 0;
  for (int r = 0; r < 3; ++r) marked += RouteBook::Cell(b.Rows[size_t(r)], r, 1) == QStringLiteral("Да");
  EXPECT_EQ(marked, 2);
  // The text for the route client names both; for a point itself nothing.
  int own = -1, dev = -1;
  for (int r = 0; r < 3; ++r) (b.Rows[size_t(r)].Rec.CodeKl == 1001 ? own : dev) = r;
  const QString text = DevelopmentText(b, own, 1000);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Список точек развития рядом с Магазин Ромашка")));
  EXPECT_TRUE(text.contains(QStringLiteral("\r\n1010 Развитие Б\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\r\n1014 Развитие Е\r\n")));
  EXPECT_EQ(DevelopmentText(b, dev, 1000), QString());
  // The development points are never "without sales".
  b.DeleteWithoutSales();
  EXPECT_EQ(b.Rows.size(), 3u);
  b.DeleteDevelopment();
  ASSERT_EQ(b.Rows.size(), 1u);
  EXPECT_EQ(b.Rows[0].Rec.CodeKl, 1001);
}

}  // namespace lmw::test
