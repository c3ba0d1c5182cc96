// The invoice line records of the marketplace and members imports are made
// in room taken once: the blocks of line records this program asks for are
// counted while an order of thousands of lines is read.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "exchange/orders/marketplace/Marketplace.h"
#include "exchange/orders/members/MemberXml.h"
#include "model/docs/NkElem.h"
#include "support/StoreFixture.h"

namespace {
// Blocks of whole line records asked of the heap: what a vector of lines
// takes each time it grows.
std::atomic<long> g_lineBlocks{0};
}  // namespace

void* operator new(std::size_t n) {
  if (n >= sizeof(lmw::TNkElem) && n % sizeof(lmw::TNkElem) == 0)
    g_lineBlocks.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace lmw::test {

using namespace lmw::orders;

namespace {
constexpr int kLines = 3000;
}

// A plain order of many lines read from its bytes takes its lines' room
// once, and a second order read into the same lines none.
TEST(OrderLineRecords, AMembersOrderTakesRoomForItsLinesOnce) {
  QTemporaryDir dir;
  QByteArray b =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Document-Invoice><Invoice-Header><Номер>A-1</Номер>"
      "</Invoice-Header><Invoice-Lines>\r\n";
  for (int i = 0; i < kLines; ++i)
    b += QStringLiteral("<Line><Line-Item><ШК>%1</ШК><НоменклатураНаименование>Товар %2</НоменклатураНаименование>"
                        "<Количество>%3</Количество><Цена>%4,50</Цена></Line-Item></Line>\r\n")
             .arg(4600000000000LL + i)
             .arg(i)
             .arg(1 + i % 4)
             .arg(10 + i % 7)
             .toUtf8();
  b += "</Invoice-Lines></Document-Invoice>\r\n";
  const QString path = dir.path() + QStringLiteral("/order.xml");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(cp::toCp1251(QString::fromUtf8(b)));
  f.close();

  XmlLinesOrder order;
  std::vector<TNkElem> lines;
  const long before = g_lineBlocks.load();
  ReadOrderLines(path, order, nullptr, lines);
  const long first = g_lineBlocks.load() - before;
  ASSERT_TRUE(order.scanned);
  ASSERT_EQ(lines.size(), size_t(kLines));
  EXPECT_DOUBLE_EQ(lines[17].tl.czg(), 13.5);
  EXPECT_EQ(first, 1) << "the lines' room grew as they were read";
  ReadOrderLines(path, order, nullptr, lines);
  EXPECT_EQ(g_lineBlocks.load() - before, first) << "a second order took fresh room";
  ASSERT_EQ(lines.size(), size_t(kLines));
}

// Each shipment's lines are made in the room the shipments before it used:
// after the first shipment, no shipment asks for room of its own.
TEST(OrderLineRecords, MarketplaceShipmentsShareTheirLinesRoom) {
  StoreFolder folder;
  globals().FlagSQL = false;
  ArticleMap map;
  for (int k = 0; k < 100; ++k) map.emplace_back(QStringLiteral("ART-%1").arg(k), QStringLiteral("%1/6+%2").arg(1 + k).arg(200 + k));
  std::vector<TRecOzon> list(kLines);
  for (int i = 0; i < kLines; ++i) {
    list[size_t(i)].Art = QStringLiteral("ART-%1").arg(i % 100);
    list[size_t(i)].Kol = 1 + i % 3;
    list[size_t(i)].Cen = 100;
    list[size_t(i)].PackNum = QStringLiteral("P%1").arg(i / 3);  // shipments of three lines
  }
  int calls = 0;
  long atFirst = 0;
  size_t lines = 0;
  const MarketSettings s;
  const long before = g_lineBlocks.load();
  ProcessNewOrders(list, map, s, [&](std::vector<TNkElem>& l, int32_t) {
    if (++calls == 1) atFirst = g_lineBlocks.load();
    lines += l.size();
    return int32_t(calls);
  });
  const long after = g_lineBlocks.load();
  ASSERT_EQ(calls, kLines / 3);
  ASSERT_EQ(lines, size_t(2 * kLines));
  EXPECT_LE(atFirst - before, 4);  // the first shipment's six lines, as the room grew
  EXPECT_EQ(after, atFirst) << "later shipments took room of their own";
}

}  // namespace lmw::test
