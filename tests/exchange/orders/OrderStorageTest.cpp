// The data folder's goods keys the order watchers put lines into sections
// by: the group of the first card of each trimmed bar code and of each goods
// code, the head record and cards without a key left out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "exchange/orders/OrderStorage.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "support/StoreFixture.h"

namespace lmw::test {
namespace {

struct Card {
  std::string name6;  // stored bytes (cp1251)
  double model;
  uint8_t group;
};

void writeCards(const std::vector<Card>& cards) {
  TypedFile<Baz> f(fileTable().baza);
  f.rewrite();
  for (const Card& c : cards) {
    Baz b;
    b.setName6View(c.name6);
    b.setModel(c.model);
    b.setS(c.group);
    f.append(b);
  }
  f.close();
}

TEST(OrderStorageKeys, TheFirstCardOfEachTrimmedBarCodeAndOfEachCode) {
  StoreFolder folder;
  globals().FlagSQL = false;
  std::vector<Card> cards{
      {"4600009", 1009, 9},                   // the head record: no card
      {"  4600001 ", 1001, 3},                // blanks at both ends
      {"4600001", 1001, 5},                   // the same code and bar code again: the first card's group
      {"\t4600002\xA0\r\n", 1002, 4},         // a tab, a no-break space and a line end
      {"   ", 0, 6},                          // only blanks, no code
      {"", -5, 7},                            // nothing, a code below zero
      {"\xC0\xC1\xC2 12", 1004.5, 8},         // "АБВ 12": the blank inside stays; a half code is cut
      {"\x98X", 2147483648.0, 10},            // a byte the code page leaves unnamed; a code past 32 bits
      {"X\x85", 1006, 11},                    // an ellipsis is no blank
      {"\xA0", 1007, 12},                     // a no-break space alone
  };
  // Thirty-one digits, the length byte saying 255: the field's 30 are the key.
  std::string longBar(30, '7');
  cards.push_back({longBar, 1008, 13});
  writeCards(cards);
  {
    TypedFile<Baz> f(fileTable().baza);
    f.open();
    Baz last = f.read(f.count() - 1);
    last.data()[513] = 255;
    f.write(f.count() - 1, last);
    f.close();
  }
  const orders::BarGroups bars = orders::orderStorage().GoodsByBarCode();
  const orders::BarGroups wantBars{{QStringLiteral("4600001"), 3},
                                   {QStringLiteral("4600002"), 4},
                                   {QStringLiteral("АБВ 12"), 8},
                                   {QString(QChar(0x0098)) + QLatin1Char('X'), 10},
                                   {QStringLiteral("X…"), 11},
                                   {QString(30, QLatin1Char('7')), 13}};
  EXPECT_EQ(bars, wantBars);
  const orders::BarGroups codes = orders::orderStorage().GoodsByCode();
  const orders::BarGroups wantCodes{{QStringLiteral("1001"), 3},  {QStringLiteral("1002"), 4},
                                    {QStringLiteral("1004"), 8},  {QStringLiteral("2147483648"), 10},
                                    {QStringLiteral("1006"), 11}, {QStringLiteral("1007"), 12},
                                    {QStringLiteral("1008"), 13}};
  EXPECT_EQ(codes, wantCodes);
}

TEST(OrderStorageKeys, NoGoodsFileGivesNoKeys) {
  StoreFolder folder;
  globals().FlagSQL = false;
  EXPECT_TRUE(orders::orderStorage().GoodsByBarCode().empty());
  EXPECT_TRUE(orders::orderStorage().GoodsByCode().empty());
}

}  // namespace
}  // namespace lmw::test
