// The final block of a deflate stream found from its codes alone must lie
// where inflating the stream finds it, for every kind of block the
// compressors make, and no stream that is not whole may pass.
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <vector>

#include "platform/office/DeflateBlocks.h"
#include "support/HeapMallocs.h"

using namespace lmw;

namespace {

struct Bits {
  bool whole = false;
  qint64 header = -1, end = -1;
  bool operator==(const Bits&) const = default;
};

// The reference: zlib inflates the stream a block at a time and tells
// where each block ends and whether it was the last.
Bits inflated(const QByteArray& stream) {
  Bits out;
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return out;
  std::vector<Bytef> junk(size_t(1) << 16);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
  z.avail_in = uInt(stream.size());
  qint64 header = 0;
  for (;;) {
    z.next_out = junk.data();
    z.avail_out = uInt(junk.size());
    const int e = inflate(&z, Z_BLOCK);
    if (e != Z_OK && e != Z_BUF_ERROR) break;
    const qint64 bit = (stream.size() - qint64(z.avail_in)) * 8 - (z.data_type & 7);
    if ((z.data_type & 192) == 192) {
      out = {true, header, bit};
      break;
    }
    if (z.data_type & 128) header = bit;
    if (e == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  inflateEnd(&z);
  return out;
}

Bits found(const QByteArray& stream) {
  Bits out;
  out.whole = office::finalBlockBits(stream.constData(), stream.size(), out.header, out.end);
  if (!out.whole) out.header = out.end = -1;
  return out;
}

// Rows of a sheet as a workbook holds them: long runs of near repeats.
QByteArray sheetText(int rows) {
  QByteArray t;
  QRandomGenerator g(7);
  for (int r = 1; r <= rows; ++r) {
    t += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\" t=\"s\"><v>" +
         QByteArray::number(g.bounded(5000)) + "</v></c><c r=\"B" + QByteArray::number(r) + "\"><v>" +
         QByteArray::number(g.bounded(100000) / 100.0) + "</v></c></row>";
  }
  return t;
}

QByteArray noise(qsizetype n) {
  QByteArray t(n, Qt::Uninitialized);
  QRandomGenerator g(11);
  for (char& c : t) c = char(g.bounded(256));
  return t;
}

QByteArray byLibdeflate(const QByteArray& text, int level) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(level);
  QByteArray out(qsizetype(libdeflate_deflate_compress_bound(c, size_t(text.size()))), Qt::Uninitialized);
  const size_t n = libdeflate_deflate_compress(c, text.constData(), size_t(text.size()), out.data(), size_t(out.size()));
  libdeflate_free_compressor(c);
  out.resize(qsizetype(n));
  return out;
}

QByteArray byZlib(const QByteArray& text, int level, int strategy) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, strategy);
  QByteArray out(qsizetype(deflateBound(&z, uLong(text.size()))) + 64, Qt::Uninitialized);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
  z.avail_in = uInt(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(qsizetype(z.total_out));
  deflateEnd(&z);
  return out;
}

struct Case {
  const char* name;
  QByteArray stream;
};

std::vector<Case> streams() {
  const QByteArray sheet = sheetText(12000), small = sheetText(3), random = noise(300000);
  return {
      {"libdeflate 5, a sheet's piece", byLibdeflate(sheet, 5)},
      {"libdeflate 1", byLibdeflate(sheet, 1)},
      {"libdeflate 12", byLibdeflate(sheet, 12)},
      {"libdeflate 5, noise (stored blocks)", byLibdeflate(random, 5)},
      {"libdeflate 5, a few rows (fixed codes)", byLibdeflate(small, 5)},
      {"libdeflate 5, nothing", byLibdeflate(QByteArray(), 5)},
      {"zlib 6", byZlib(sheet, 6, Z_DEFAULT_STRATEGY)},
      {"zlib 0 (stored)", byZlib(sheet, 0, Z_DEFAULT_STRATEGY)},
      {"zlib fixed codes", byZlib(sheet, 6, Z_FIXED)},
      {"zlib Huffman only", byZlib(sheet, 6, Z_HUFFMAN_ONLY)},
      {"zlib runs", byZlib(sheet, 6, Z_RLE)},
      {"zlib 9, mixed", byZlib(sheet + random + sheet, 9, Z_DEFAULT_STRATEGY)},
  };
}

TEST(DeflateBlocks, TheFinalBlockLiesWhereInflatingFindsIt) {
  for (const Case& c : streams()) {
    const Bits want = inflated(c.stream);
    ASSERT_TRUE(want.whole) << c.name;
    EXPECT_EQ(found(c.stream), want) << c.name << ": header " << found(c.stream).header << " / " << want.header
                                     << ", end " << found(c.stream).end << " / " << want.end;
    // The end lies in the stream's last byte.
    EXPECT_EQ((want.end + 7) / 8, c.stream.size()) << c.name;
  }
}

TEST(DeflateBlocks, AStreamCutShortOrSpoiltIsNoWholeStream) {
  QRandomGenerator g(3);
  for (const Case& c : streams()) {
    if (c.stream.size() < 4) continue;
    // Cut anywhere: inflating it finds no final block's end either.
    for (const qsizetype cut : {qsizetype(1), c.stream.size() / 3, c.stream.size() - 1}) {
      const QByteArray s = c.stream.left(cut);
      EXPECT_EQ(found(s), inflated(s)) << c.name << " cut at " << cut;
    }
    // A byte spoilt: whatever inflating makes of it, the walk agrees.
    for (int k = 0; k < 8; ++k) {
      QByteArray s = c.stream;
      const auto at = qsizetype(g.bounded(int(s.size())));
      s[at] = char(s[at] ^ char(1 + g.bounded(255)));
      const Bits want = inflated(s);
      if (want.whole) {
        EXPECT_EQ(found(s), want) << c.name << " spoilt at " << at;
      } else {
        // zlib also checks distances against the text made so far, which
        // a walk of codes alone cannot; it must not find a longer stream.
        const Bits got = found(s);
        EXPECT_TRUE(!got.whole || got.end <= s.size() * 8) << c.name << " spoilt at " << at;
      }
    }
  }
}

TEST(DeflateBlocks, FindingTheFinalBlockAsksNothingOfTheHeap) {
  // A piece of a streamed sheet is deflated on a worker and its final
  // block found there: no inflate state, window or output for it.
  const QByteArray piece = byLibdeflate(sheetText(12000), 5);
  Bits got;
  const long mallocs = test::heap::mallocsOf([&] { got = found(piece); });
  EXPECT_TRUE(got.whole);
  EXPECT_EQ(mallocs, 0);
}

}  // namespace
