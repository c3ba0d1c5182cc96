// A document line made from a goods card, and a card made from a line, carry
// the shared fields as the records hold them.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "model/goods/GoodsFields.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"

using namespace lmw;

namespace {

template <class R>
void fillRandom(R& r, std::mt19937& gen) {
  for (auto& b : r.raw.b) b = static_cast<unsigned char>(gen());
}

template <class R>
void mixInto(uint64_t& h, const R& r) {
  for (const unsigned char b : r.raw.b) h = (h ^ b) * 1099511628211ull;
}

}  // namespace

// Texts go over as their stored bytes: every byte value of the code page
// (0x98 too), a stored length above the field's room read as the room, and
// the bytes after the text in the target left as they were. Records of random
// bytes both ways; the digest is that of the copy field by field through the
// texts' decoded form.
TEST(GoodsFields, CardAndLineCopyTheirFieldsAsStored) {
  std::mt19937 gen(20270101);
  uint64_t h = 14695981039346656037ull;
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
    mixInto(h, line);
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
    mixInto(h, back);
    EXPECT_EQ(back.nameView(), line.nameView());
  }
  EXPECT_EQ(h, 10819706453720947200ull);
}
