// A document line made from a goods card, and a card made from a line, carry
// the shared fields as the records hold them.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "model/goods/GoodsFields.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

using namespace lmw;

namespace {

template <class R>
void fillRandom(R& r, std::mt19937& gen) {
  for (auto& b : r.raw.b) b = static_cast<unsigned char>(gen());
}

// The target of a copy rewritten with each shared text decoded from the
// source and stored again: what it holds when the texts go over as texts.
template <class From, class To>
To throughTexts(const From& f, To t) {
  t.setName(f.name());
  t.setName2(f.name2());
  t.setName3(f.name3());
  t.setName4(f.name4());
  t.setName5(f.name5());
  t.setName51(f.name51());
  t.setName6(f.name6());
  t.setName7(f.name7());
  t.setName8(f.name8());
  t.setName_fs(f.name_fs());
  t.setName61(f.name61());
  t.setName62(f.name62());
  return t;
}

}  // namespace

// Texts go over as their stored bytes: every byte value of the code page
// (0x98 too), a stored length above the field's room read as the room, and
// the bytes after the text in the target left as they were. Records of random
// bytes both ways, each target the same byte for byte as when its texts are
// decoded from the source and stored again.
TEST(GoodsFields, CardAndLineCopyTheirFieldsAsStored) {
  std::mt19937 gen(20270101);
  for (int i = 0; i < 300; ++i) {
    Baz card;
    Prihod_2 line;
    fillRandom(card, gen);
    fillRandom(line, gen);
    if (i == 0) {
      // The name: bytes 0x80..0xF7, its stored length 255 (room 120).
      card.raw.b[612] = 255;
      for (int k = 0; k < 120; ++k) card.raw.b[613 + k] = static_cast<unsigned char>(0x80 + k);
      card.raw.b[38] = 3;  // name8: three bytes of its 24
    }
    const Prihod_2 before = line;
    CopySameNamedGoodsFields(card, line);
    EXPECT_TRUE(throughTexts(card, line) == line) << i;
    const int len = std::min<int>(card.raw.b[612], 120);
    EXPECT_EQ(line.raw.b[640], len);
    EXPECT_EQ(std::memcmp(line.raw.b.data() + 641, card.raw.b.data() + 613, size_t(len)), 0);
    EXPECT_EQ(std::memcmp(line.raw.b.data() + 641 + len, before.raw.b.data() + 641 + len, size_t(120 - len)), 0);
    if (i == 0) {
      EXPECT_EQ(line.nameView().size(), 120u);
      EXPECT_EQ(static_cast<unsigned char>(line.nameView()[0x18]), 0x98);
      EXPECT_EQ(line.name8View(), card.name8View());
      EXPECT_EQ(std::memcmp(line.raw.b.data() + 4, before.raw.b.data() + 4, 21), 0);
    }
    Baz back;
    fillRandom(back, gen);
    CopySameNamedGoodsFields(line, back);
    EXPECT_TRUE(throughTexts(line, back) == back) << i;
    EXPECT_EQ(back.nameView(), line.nameView());
  }
}
