/*
 * Checks how the string dictionary grows, reports errors and removes keys, and how the variable
 * table cuts names. Each case builds its own table. The order of calls matters after an error: Add
 * does nothing until GetStatus has returned and cleared the status, while status() only reads it.
 */
#include <gtest/gtest.h>

#include "print/forms/StringDict.h"

namespace lmw {
namespace {

QByteArray key(int i) { return "K" + QByteArray::number(i); }

TEST(StringDict, The193rdKeyGrowsTheTableTo512AndEveryKeyIsStillFound) {
  TStringDict d;
  // 192 is three quarters of 256, so the table is at its fullest here and the next key doubles it.
  for (int i = 0; i < 192; ++i) d.Add(key(i), i);
  EXPECT_EQ(d.size(), 256);
  d.Add(key(192), 192);
  EXPECT_EQ(d.size(), 512);
  EXPECT_EQ(d.used(), 193);
  for (int i = 0; i <= 192; ++i) {
    int32_t v = -1;
    ASSERT_TRUE(d.Member(key(i), v)) << i;
    EXPECT_EQ(v, i);
  }
  EXPECT_EQ(d.GetStatus(), TStringDict::kOk);
}

TEST(StringDict, ADuplicateSetsTheStatusAndLaterAdditionsAreIgnored) {
  TStringDict d;
  d.Add("ABS", 1);
  d.Add("abs", 2);  // keys are compared byte for byte
  d.Add("ABS", 3);
  EXPECT_EQ(d.status(), TStringDict::kDuplicate);
  d.Add("NEW", 4);
  int32_t v = 0;
  EXPECT_FALSE(d.Member("NEW", v));
  ASSERT_TRUE(d.Member("ABS", v));
  EXPECT_EQ(v, 1);
  ASSERT_TRUE(d.Member("abs", v));
  EXPECT_EQ(v, 2);
  // GetStatus returns the duplicate and resets it, so the Add of NEW that was ignored above now
  // works.
  EXPECT_EQ(d.GetStatus(), TStringDict::kDuplicate);
  EXPECT_EQ(d.status(), TStringDict::kOk);
  d.Add("NEW", 4);
  EXPECT_TRUE(d.Member("NEW", v));
}

TEST(StringDict, TheEmptyKeyIsAKeyAndUpdateChangesOnlyPresentKeys) {
  TStringDict d;
  d.Add("", 7);
  int32_t v = 0;
  ASSERT_TRUE(d.Member("", v));
  EXPECT_EQ(v, 7);
  d.Update("", 8);
  d.Update("absent", 9);
  ASSERT_TRUE(d.Member("", v));
  EXPECT_EQ(v, 8);
  EXPECT_FALSE(d.Member("absent", v));
}

TEST(StringDict, RemovingFromTheMiddleOfAProbeChainKeepsTheOthersFound) {
  TStringDict d;
  // Find keys of one home slot: they form one chain.
  std::vector<QByteArray> chain;
  struct Probe : TStringDict {
    uint16_t h(const QByteArray& s) const { return Hash(s); }
  } probe;
  // The low eight bits give the home slot only while the table has 256 slots, which five keys
  // cannot outgrow.
  const uint16_t home = probe.h("A0") & 255;
  for (int i = 0; chain.size() < 5 && i < 100000; ++i)
    if ((probe.h(key(i)) & 255) == home) chain.push_back(key(i));
  ASSERT_EQ(chain.size(), 5u);
  for (size_t i = 0; i < chain.size(); ++i) d.Add(chain[i], static_cast<int32_t>(i));
  // The gaps lie before keys 2 and 4 of the chain, so a lookup that simply stopped at a freed slot
  // would miss them.
  d.Remove(chain[1]);
  d.Remove(chain[3]);
  EXPECT_EQ(d.used(), 3);
  int32_t v = 0;
  EXPECT_FALSE(d.Member(chain[1], v));
  EXPECT_FALSE(d.Member(chain[3], v));
  for (size_t i : {0u, 2u, 4u}) {
    ASSERT_TRUE(d.Member(chain[i], v)) << i;
    EXPECT_EQ(v, static_cast<int32_t>(i));
  }
}

TEST(StringDict, The8001stEntryIsStoredAndSetsStatus3) {
  TStringDict d;
  for (int i = 0; i < 8000; ++i) d.Add(key(i), i);
  // Three quarters of 8192 is 6144, so at this size the load no longer makes the table grow.
  EXPECT_EQ(d.size(), 8192);
  EXPECT_EQ(d.status(), TStringDict::kOk);
  d.Add(key(8000), 8000);
  EXPECT_EQ(d.status(), TStringDict::kTooMany);
  int32_t v = 0;
  EXPECT_TRUE(d.Member(key(8000), v));
  d.Add(key(8001), 8001);
  EXPECT_FALSE(d.Member(key(8001), v));
}

TEST(VarTable, NamesAreKnownByTheirFirst20Characters) {
  TVarTable t;
  TVarRecord* r = t.InsNew("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1);
  EXPECT_EQ(r->VarName, QByteArray("ABCDEFGHIJKLMNOPQRST"));
  EXPECT_EQ(r->SVar, QByteArray(" "));
  TVarRecord* found = nullptr;
  uint8_t kind = 0;
  ASSERT_TRUE(t.Find("ABCDEFGHIJKLMNOPQRSTUVWXYZ", found, kind));
  EXPECT_EQ(found, r);
  EXPECT_EQ(kind, 1);
  // This name is already 20 characters long, so only the letter case makes the lookup fail.
  EXPECT_FALSE(t.Find("abcdefghijklmnopqrst", found, kind));
}

}  // namespace
}  // namespace lmw
