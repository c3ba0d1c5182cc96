// The stock, turnover and distribution rows: a stock row from a card or a
// line, the markup, the average price, and the statement rows' keys.
#include <gtest/gtest.h>

#include "base/text/CodePage.h"
#include "model/reports/stock/RepObVed.h"
#include "model/reports/stock/StockRows.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

TEST(StockRows, AStockRowGetsUnitsOfOneAndALineMakesAPricedCardWithoutStock) {
  Baz b;
  b.setModel(1001);
  b.setMip(0);
  b.setMip2(0);
  b.setName(QString(130, QLatin1Char('x')));
  TOstSpecElem e = TOstSpecElem::CreateNew(b);
  EXPECT_EQ(e.b.mip(), 1);
  EXPECT_EQ(e.b.mip2(), 1);
  EXPECT_EQ(e.b.name().size(), 120);
  b.setMip(12);
  EXPECT_EQ(TOstSpecElem::CreateNew(b).b.mip(), 12);

  Prihod_2 tl;
  tl.setNn(2002);
  tl.setPst(77);
  tl.setCen(150);
  tl.setCz(100);
  tl.setKol(5);
  tl.setSnac2(7, 3.5);
  const TOstSpecElem l = TOstSpecElem::CreateNew(tl);
  EXPECT_EQ(l.b.model(), 2002);
  EXPECT_EQ(l.b.kl(), 0);
  EXPECT_EQ(l.b.uk(), 0);
  EXPECT_TRUE(l.b.flag_price());
  EXPECT_EQ(l.b.ps(), 77);
  EXPECT_EQ(l.b.snac2(7), 3.5);
  EXPECT_DOUBLE_EQ(l.ProcNac(), 50);
  tl.setCz(0);
  EXPECT_EQ(TOstSpecElem::CreateNew(tl).ProcNac(), 0);
}

// A stored name holds what its text would write back: the length cut to
// 120 and every byte as its round trip through the text gives it (the
// page's unassigned 0x98 too); the name read in place gives the same bytes
// as the text encoded.
TEST(StockRows, AStockRowStoresItsNameAsItsTextWritesIt) {
  Baz b;
  b.setMip(2);
  b.setMip2(3);
  b.setName(QStringLiteral("Чай \"Лист\" №1"));
  const int at = int(b.name().size()) - 1;
  // A length byte past 120 is cut.
  struct Case {
    unsigned char len;
    bool odd;
  } cases[] = {{static_cast<unsigned char>(at + 1), false}, {static_cast<unsigned char>(at + 1), true}, {200, false}};
  for (const Case& c : cases) {
    Baz card = b;
    card.data()[612] = c.len;
    if (c.odd) card.data()[613 + at] = 0x98;
    Baz old = card;
    old.setName(old.name().left(120));
    TOstSpecElem e = TOstSpecElem::CreateNew(card);
    EXPECT_EQ(e.b, old) << int(c.len) << c.odd;
    TOstSpecElem over = TOstSpecElem::CreateNew(b);
    over.KolPr = 3;
    over.FDel = true;
    over.Info = QStringLiteral("x");
    over.AssignNew(card);
    EXPECT_EQ(over.b, old);
    EXPECT_EQ(over.KolPr, 0);
    EXPECT_FALSE(over.FDel);
    EXPECT_TRUE(over.Info.isNull());
    const StoredName n = storedCardName(e.b);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(n.p), n.n), cp::toCp1251(e.b.name()));
  }
}

TEST(StockRows, TheAlcoholRowsAveragePriceIsZeroWithoutQuantity) {
  Prihod_2 tl;
  tl.setKol(3);
  tl.setCzg(200);
  TRepAlco a = TRepAlco::Create(tl);
  EXPECT_EQ(a.SumSale, 600);
  EXPECT_EQ(a.MedCen(), 200);
  a.Kol = 0;
  EXPECT_EQ(a.MedCen(), 0);
}

TEST(TurnoverRows, TheGroupingKeyTakesItsPartsInOrder) {
  Prihod_2 tl;
  tl.setNn(1234.0);
  tl.setSek(2);
  struct Case {
    bool sek, zc, rc;
    double z, r;
    const char* key;
  } cases[] = {
      {false, false, false, 10.5, 12, "1234"},
      {true, false, false, 10.5, 12, "1234=2"},
      {false, true, false, 10.5, 12, "1234=1050000"},
      {true, true, true, 10.5, 12.25, "1234=2=1050000=1225000"},
      {false, true, false, 10.000004, 0, "1234=1000000"},  // below 0.00001: the same key
  };
  for (const Case& c : cases)
    EXPECT_EQ(TRepObVedDC::Create01(tl, c.z, c.r).GetIndString(c.sek, c.zc, c.rc), QString::fromLatin1(c.key)) << c.key;
  Baz b;
  b.setMip(0);
  b.setMip2(0);
  const TRepObVed r = TRepObVed::Create02(b);
  EXPECT_EQ(r.mip, 1);
  EXPECT_EQ(r.mip2, 0);
  EXPECT_EQ(r.procNormCen(), 0);
  TRepObVed big;
  big.nn = 3e10;
  EXPECT_THROW(big.GetNN(), std::range_error);
}
