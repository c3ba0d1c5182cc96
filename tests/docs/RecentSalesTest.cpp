// The recent sales of a goods item as the invoice, the receipt history and
// the recent-sales list put one in: before the first entry older than it,
// the rest moved down and the last dropped; nothing where no entry is
// older. Entries kept newest first, a date equal to an entry's going after it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <string>

#include "base/Dates.h"
#include "docs/invoices/Nakl.h"
#include "docs/receipts/PrhHistory.h"
#include "goods/info/FastInfoList.h"
#include "model/goods/BzElem.h"

namespace lmw::test {

namespace {

TDateTime marchDay(int d) { return EncodeDateSafe(d, 3, 2026); }

// Each road puts in a sale of quantity kol, price cen and purchase price cz
// (the roads that keep no purchase price store 0).
struct Road {
  const char* name;
  std::function<void(TBzElem&, TDateTime, double kol, double cen, double cz)> put;
  bool keepsCz;
};

const Road kRoads[] = {
    {"invoice", [](TBzElem& e, TDateTime d, double kol, double cen, double) { TNakl::AddPurchase(e, d, cen, kol); },
     false},
    {"receipt history",
     [](TBzElem& e, TDateTime d, double kol, double cen, double cz) { InsertPurchase(e, d, kol, cen, cz); }, true},
    {"recent-sales list",
     [](TBzElem& e, TDateTime d, double kol, double cen, double) { goods::InsertSaleInfo(e, d, kol, cen); }, false},
};

}  // namespace

TEST(RecentSales, ASaleGoesBeforeTheFirstOlderEntryOnEveryRoad) {
  const struct {
    const char* what;
    std::initializer_list<int> before;  // days put in first, in turn (kol = the day)
    int day;                            // the sale put in last (kol 99)
    std::array<int, 5> kols;            // the entries' quantities after (0: none)
  } cases[] = {
      {"the first sale of an item", {}, 5, {99, 0, 0, 0, 0}},
      {"newer than all", {10, 8, 6}, 12, {99, 10, 8, 6, 0}},
      {"between two", {10, 8, 6}, 7, {10, 8, 99, 6, 0}},
      {"older than all, room left", {10, 8, 6}, 2, {10, 8, 6, 99, 0}},
      {"equal to one: after it", {10, 8, 6}, 8, {10, 8, 99, 6, 0}},
      {"a full list, newer", {10, 8, 6, 4, 2}, 11, {99, 10, 8, 6, 4}},
      {"a full list, between", {10, 8, 6, 4, 2}, 5, {10, 8, 6, 99, 4}},
      {"a full list, just before the last", {10, 8, 6, 4, 2}, 3, {10, 8, 6, 4, 99}},
      {"a full list, equal to the last: none", {10, 8, 6, 4, 2}, 2, {10, 8, 6, 4, 2}},
      {"a full list, older than all: none", {10, 8, 6, 4, 2}, 1, {10, 8, 6, 4, 2}},
      {"a full list, equal to the newest", {10, 8, 6, 4, 2}, 10, {10, 99, 8, 6, 4}},
      {"put in out of order", {3, 9, 1, 7, 5, 8}, 6, {9, 8, 7, 99, 5}},
  };
  const TDateTime empty = TBzElem().More().InfoDat[0];  // a new item's entries'
  for (const Road& road : kRoads) {
    for (const auto& c : cases) {
      const std::string what = std::string(road.name) + ": " + c.what;
      TBzElem e;
      for (int d : c.before) road.put(e, marchDay(d), d, 10.0 * d, d + 0.5);
      road.put(e, marchDay(c.day), 99, 990, 99.5);
      const TBzElemMore& m = e.More();
      for (size_t i = 0; i < 5; ++i) {
        const int kol = c.kols[i];
        EXPECT_EQ(m.InfoKol[i], kol) << what << " entry " << i;
        const int day = kol == 99 ? c.day : kol;
        EXPECT_EQ(m.InfoDat[i], kol ? marchDay(day) : empty) << what << " entry " << i;
        EXPECT_EQ(m.InfoCen[i], kol ? 10.0 * kol : 0) << what << " entry " << i;
        EXPECT_EQ(m.InfoCenZ[i], kol && road.keepsCz ? kol + 0.5 : 0) << what << " entry " << i;
      }
    }
    // A sale not after the empty entries' date finds no place.
    TBzElem e;
    road.put(e, empty, 5, 50, 5);
    EXPECT_EQ(e.More().InfoKol[0], 0) << road.name;
    EXPECT_FALSE(e.HasMore()) << road.name << ": a block made for nothing";
  }
}

}  // namespace lmw::test
