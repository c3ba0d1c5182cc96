// A transfer's line meets a goods card when every field its match compares
// holds the same value: a card that differs in any one of them is not the
// line's, one that differs only elsewhere is, and a value stored in other
// bytes (a zero with stray digits, a negative zero) is still the same value.
// An invoice's line likewise, its accounting price and section counting too.
// Each case is checked against the comparison of the two by value.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "base/Identity.h"
#include "docs/DocCardWalk.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"

namespace lmw::test {

namespace {

Baz transferCard() {
  Baz c;
  c.setModel(100123);
  c.setPs(1002);
  c.setZ_c(51.25);
  c.setP_c(99.95);
  c.setDat_r(240301);
  c.setCbut(48.5);
  c.setDt_pr(240305);
  c.setSek(1);
  c.setOpt(80);
  c.setOpt2(85.5);
  c.setOpt3(90);
  c.setOpt4(95.25);
  c.setOrg_code(3);
  c.setSize_code(4);
  c.setColor_code(5);
  c.setLx(1.5);
  c.setLy(2.5);
  c.setLz(3.5);
  c.setName(QStringLiteral("Товар"));
  return c;
}

}  // namespace

// An invoice's line (SameBzTl) is met by the same fields and by the
// accounting price and the section too. A line made from its card holds the
// card's bytes and is met without reading the goods data of either.
TEST(TransferMatch, ACardIsTheLinesWhenEveryComparedValueIsTheSame) {
  const Baz base = transferCard();
  TStGCollect body, invoice;
  body.AtInsert(0, std::make_unique<TNkElem>(TNkElem::Create04Plus(base, 3, base.p_c(), 0, 0, 0, base.sek(), base.opt2())));
  invoice.AtInsert(0, std::make_unique<TNkElem>(TNkElem::Create01(base, 3, base.p_c(), 0, 0, 0, QString())));
  const DocLines lines(body);
  struct Case {
    const char* what;
    std::function<void(Baz&)> change;
    bool same;         // a transfer's line
    bool sameInvoice;  // an invoice's line
  };
  const auto zeroWithDigits = [](Baz& c, int at) {
    // Exponent byte 0: the value is 0 whatever the other five hold.
    const unsigned char bytes[6] = {0, 7, 1, 2, 3, 4};
    std::memcpy(c.data() + at, bytes, 6);
  };
  const Case cases[] = {
      {"the card itself", [](Baz&) {}, true, true},
      {"goods number within its code", [](Baz& c) { c.setModel(100123.001); }, false, false},
      {"supplier", [](Baz& c) { c.setPs(1003); }, false, false},
      {"purchase price", [](Baz& c) { c.setZ_c(51.26); }, false, false},
      {"date of manufacture", [](Baz& c) { c.setDat_r(240302); }, false, false},
      {"bookkeeping price", [](Baz& c) { c.setCbut(48.25); }, false, false},
      {"date of receipt", [](Baz& c) { c.setDt_pr(240306); }, false, false},
      {"wholesale price 1", [](Baz& c) { c.setOpt(81); }, false, false},
      {"wholesale price 2", [](Baz& c) { c.setOpt2(85); }, false, false},
      {"wholesale price 3", [](Baz& c) { c.setOpt3(91); }, false, false},
      {"wholesale price 4", [](Baz& c) { c.setOpt4(95); }, false, false},
      {"organisation", [](Baz& c) { c.setOrg_code(4); }, false, false},
      {"size", [](Baz& c) { c.setSize_code(5); }, false, false},
      {"colour", [](Baz& c) { c.setColor_code(6); }, false, false},
      {"length", [](Baz& c) { c.setLx(1.25); }, false, false},
      {"width", [](Baz& c) { c.setLy(2.25); }, false, false},
      {"height", [](Baz& c) { c.setLz(3.25); }, false, false},
      // A transfer moves a batch between prices and sections: neither counts.
      {"accounting price", [](Baz& c) { c.setP_c(120); }, true, false},
      {"section", [](Baz& c) { c.setSek(2); }, true, false},
      {"name", [](Baz& c) { c.setName(QStringLiteral("Другой")); }, true, true},
      {"stock block", [](Baz& c) { c.setUk(77); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Baz card = base;
    c.change(card);
    int found = 0;
    lines.match(card, SameBzTlVNkl, [&](int i) { found += i == 0 ? 1 : 100; });
    EXPECT_EQ(found, c.same ? 1 : 0);
    EXPECT_EQ(found == 1, SameBzTlVNkl(BazIdentity(card), lines.line(0).Identity()));
    // Here every value is stored in the same bytes as the line's or in
    // other ones: the bytes alone say the same.
    EXPECT_EQ(SameStoredTransferGoods(card, lines.line(0).tl), c.same);
    const DocLines sold(invoice);
    found = 0;
    sold.match(card, SameBzTl, [&](int i) { found += i == 0 ? 1 : 100; });
    EXPECT_EQ(found, c.sameInvoice ? 1 : 0);
    EXPECT_EQ(found == 1, SameBzTl(BazIdentity(card), sold.line(0).Identity()));
    // Each card met here holds the line's bytes in every compared field:
    // no value was read for it.
    EXPECT_EQ(sold.idsRead(), !c.sameInvoice);
  }
  // The line's dimensions zero; the card's stored as zeros with stray digits,
  // or as negative zeros: the same values in other bytes.
  TStGCollect flat;
  Baz noSize = base;
  noSize.setLx(0);
  noSize.setLy(0);
  noSize.setLz(0);
  flat.AtInsert(0, std::make_unique<TNkElem>(TNkElem::Create04Plus(noSize, 3, base.p_c(), 0, 0, 0, base.sek(), base.opt2())));
  const DocLines flatLines(flat);
  Baz other = noSize;
  zeroWithDigits(other, Baz::LxAt);
  other.setLy(-0.0);
  ASSERT_NE(std::memcmp(other.data() + Baz::LxAt, noSize.data() + Baz::LxAt, 6), 0);
  int found = 0;
  flatLines.match(other, SameBzTlVNkl, [&](int) { ++found; });
  EXPECT_EQ(found, 1);
}

// A zero accounting price on an invoice's line, the card's stored as a zero
// with stray digits: the same value in other bytes, met by value.
TEST(InvoiceMatch, AZeroPriceStoredInOtherBytesIsMetByValue) {
  const Baz base = transferCard();
  Baz free = base;
  free.setP_c(0);
  TStGCollect zero;
  zero.AtInsert(0, std::make_unique<TNkElem>(TNkElem::Create01(free, 3, 0, 0, 0, 0, QString())));
  const DocLines zeroLines(zero);
  Baz other = free;
  const unsigned char bytes[6] = {0, 7, 1, 2, 3, 4};
  std::memcpy(other.data() + Baz::p_cAt, bytes, 6);
  int found = 0;
  zeroLines.match(other, SameBzTl, [&](int) { ++found; });
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(zeroLines.idsRead());
}

}  // namespace lmw::test
