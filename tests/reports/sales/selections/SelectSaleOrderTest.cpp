// The order of the selection's rows against a plain stable sort by the
// row comparison: names compared as their Windows-1251 bytes (where "№"
// comes before the letters and a character the page lacks is "?"), a name
// that begins another, equal rows in the order they were read, in each
// grouping and order of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "reports/sales/selections/SelectSale.h"

namespace lmw {
namespace selsale_order_test {

using namespace reports;

struct Sorting : TSelectSale {
  using TSelectSale::sortRows;
};

const char16_t* const kGoods[] = {u"Мыло", u"Мыло детское", u"№5 духи", u"ёлка", u"Ёлка", u"Яблоко", u"яблоко",
                                  u"zebra", u"☺ смайл", u"? смайл", u"", u"Елка"};
const char16_t* const kClients[] = {u"ИВАНОВ", u"Иванов", u"№1 магазин", u"", u"ООО ☺", u"ООО ?", u"Андреев"};

TEST(SelectSaleOrder, SortedRowsAreTheStableSortOfTheComparison) {
  struct Mode {
    const char* what;
    bool sortKl, groupKl, groupGK;
  };
  const Mode modes[] = {{"by document", false, false, false},
                        {"by client and document", true, false, false},
                        {"grouped by clients", false, true, false},
                        {"grouped by client groups", false, false, true}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.what);
    Sorting s;
    s.C.CBoxSortKl = m.sortKl, s.C.CBoxGroupKl = m.groupKl, s.C.CBoxGroupGK = m.groupGK;
    uint32_t seed = 11;
    auto pick = [&](uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % n;
    };
    for (int i = 0; i < 400; ++i) {
      auto r = std::make_unique<TRecSelectSale>();
      r->Oper = i;  // where it was read
      r->N = int32_t(pick(4));
      r->Dat = 45000 + pick(3);
      r->Kod = 1001 + int32_t(pick(std::size(kClients)));
      // One document's lines share their client's name, as the reader
      // makes them; other rows of the same client have a copy of their own.
      r->NameKl = i > 0 && pick(2) ? s.StGRep.back()->NameKl
                                   : QString::fromUtf16(kClients[pick(std::size(kClients))]);
      r->RecT.setName(QString::fromUtf16(kGoods[pick(std::size(kGoods))]));
      s.StGRep.push_back(std::move(r));
    }
    std::vector<const TRecSelectSale*> want;
    for (const auto& r : s.StGRep) want.push_back(r.get());
    std::stable_sort(want.begin(), want.end(),
                     [&](const TRecSelectSale* a, const TRecSelectSale* b) { return s.StGRepCompXE(*a, *b); });
    s.sortRows();
    ASSERT_EQ(s.StGRep.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(s.StGRep[i]->Oper, want[i]->Oper) << i;
  }
}

// A name past the "№" and the letters: the bytes order, not the characters'.
TEST(SelectSaleOrder, NamesInTheCodePagesOrder) {
  Sorting s;
  for (const char16_t* n : {u"Яблоко", u"№5", u"Apple", u"ёлка", u"Ёлка"}) {
    auto r = std::make_unique<TRecSelectSale>();
    r->RecT.setName(QString::fromUtf16(n));
    s.StGRep.push_back(std::move(r));
  }
  s.sortRows();
  QStringList got;
  for (const auto& r : s.StGRep) got << r->RecT.name().trimmed();
  EXPECT_EQ(got.join(QLatin1Char('|')).toStdString(), "Apple|Ёлка|ёлка|№5|Яблоко");
}

}  // namespace selsale_order_test
}  // namespace lmw
