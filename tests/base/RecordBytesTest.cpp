/*
 * Writes typed fields at byte offsets of a fixed-size record and checks both the raw bytes and the
 * values read back. Each case runs the setters first, because the getters and the view work on
 * those same bytes. A text field is a length byte followed by Windows-1251 characters.
 */
#include <gtest/gtest.h>

#include "base/records/RecordBytes.h"
#include "support/TestUtil.h"

using namespace lmw;

TEST(RecordBytes, FieldsAtOffsets) {
  rec::Bytes<32> r;
  r.setI32(0, -2);
  r.setI16(4, 0x1234);
  r.setR48(6, 123.4);
  r.setStr(12, 5, QStringLiteral("Пиво"));
  r.setF64(18, 36526.5);
  r.setBoolean(26, true);
  // Numbers lie low byte first, so -2 is FE FF FF FF. The four letters leave the fifth text byte
  // 00.
  EXPECT_EQ(test::toHex(r.data(), 27),
            QStringLiteral("FE FF FF FF 34 12 87 CD CC CC CC 76 04 CF E8 E2 EE 00 00 00 00 00 D0 D5 E1 40 01"));
  EXPECT_EQ(r.i32(0), -2);
  EXPECT_EQ(r.i16(4), 0x1234);
  EXPECT_NEAR(r.r48(6), 123.4, 1e-9);
  EXPECT_EQ(r.str(12, 5), QStringLiteral("Пиво"));
  EXPECT_DOUBLE_EQ(r.f64(18), 36526.5);
  EXPECT_TRUE(r.boolean(26));
}

TEST(RecordBytes, ShortStringCutOnWriteClampedOnRead) {
  rec::Bytes<8> r;
  r.setStr(0, 3, QStringLiteral("абвгд"));
  EXPECT_EQ(r.u8(0), 3);
  EXPECT_EQ(r.str(0, 3), QStringLiteral("абв"));
  EXPECT_EQ(r.u8(4), 0);  // nothing written past the field
  r.setU8(0, 200);        // a damaged length byte
  EXPECT_EQ(r.str(0, 3), QStringLiteral("абв"));
}

TEST(RecordBytes, ShortStringViewIsTheStoredBytesInPlace) {
  rec::Bytes<12> r;
  r.setStr(2, 5, QStringLiteral("Пив"));
  for (const int len : {0, 3, 5, 200}) {  // empty, as written, full, a damaged length byte
    r.setU8(2, uint8_t(len));
    const std::string_view v = r.strView(2, 5);
    const QByteArray b = rec::getShortBytes(r.data(), 2, 5);
    EXPECT_EQ(QByteArray(v.data(), qsizetype(v.size())), b) << len;
    // The characters start just after the length byte at offset 2.
    EXPECT_EQ(static_cast<const void*>(v.data()), static_cast<const void*>(r.data() + 3));
  }
}
