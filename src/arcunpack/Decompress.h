#pragma once
// The state one extraction works on and the four decompressors that run on
// it. Each extraction has its own state, so an extraction entered from the
// caller's message pump (when the busy mark is stale) cannot disturb the one
// it interrupted.
#include <cstdint>
#include <vector>

#include "arcunpack/ZipTypes.h"

namespace arcunpack {

constexpr size_t kInputSize = 4096;
constexpr size_t kWindowSize = 32768;

uint32_t UpdateCrc32(uint32_t reg, const uint8_t* p, size_t n);

struct Extraction {
  int in = -1;
  int out = -1;
  int abortKey = 0;
  bool abort = false;
  bool endOfInput = false;
  int lastPercent = 0;
  uint32_t crc = 0xFFFFFFFFu;
  int64_t compressedSize = 0;
  int64_t uncompressedSize = 0;
  int64_t bytesRead = 0;
  uint16_t flags = 0;
  // What the entry may write: -1 unbounded (its size unknown), else its
  // size; and the archive's bytes left, when bounded. Passing either stops
  // the writer with the reason kept in overrun (kDamaged, kTooLarge).
  int64_t outLimit = -1;
  int64_t* budget = nullptr;
  int64_t written = 0;
  int overrun = 0;
  EntryNotice* notice = nullptr;
  NoticeFn callback = nullptr;

  uint8_t input[kInputSize];
  size_t inPos = 0;
  size_t inEnd = 0;
  uint32_t bitBuf = 0;
  unsigned bitCount = 0;
  std::vector<uint8_t> window = std::vector<uint8_t>(kWindowSize, 0);
  size_t winPos = 0;

  // Pumps the caller's messages, records the tick, reports the percentage
  // read and sets the abort flag when the abort key is held.
  void pumpAndProgress();
  // Pumps and reads the next block; false at the end of the input (more
  // than the compressed size and 2 bytes read, or nothing more to read) or
  // on abort.
  bool refill();
  // The result a decoder gives when the input failed it.
  int inputFailure() const { return abort ? kAborted : kInputEnded; }
  bool stopped() const { return abort || endOfInput; }

  bool needBits(unsigned n) {
    while (bitCount < n) {
      if (inPos == inEnd && !refill()) return false;
      bitBuf |= uint32_t(input[inPos++]) << bitCount;
      bitCount += 8;
    }
    return true;
  }
  void dropBits(unsigned n) {
    bitBuf >>= n;
    bitCount -= n;
  }
  uint32_t peek(unsigned n) const { return bitBuf & ((1u << n) - 1u); }
  // n bits (at most 16) into v.
  bool bits(unsigned n, uint32_t& v) {
    if (!needBits(n)) return false;
    v = peek(n);
    dropBits(n);
    return true;
  }
  void alignToByte() { dropBits(bitCount & 7u); }

  // Writes a block to the output, the CRC register follows every block.
  bool writeBlock(const uint8_t* p, size_t n);
  bool putByte(uint8_t b) {
    window[winPos++] = b;
    return winPos < kWindowSize || flushWindow();
  }
  bool flushWindow();
};

// One entry of a lookup table: extra bits or operation (0-13 extra bits, 15
// end of block, 16 literal, 99 invalid, above 16 a sub-table needing op-16
// more bits), the bits of the code and the value or the sub-table's start.
struct HuffEntry {
  uint8_t op = 99;
  uint8_t bits = 0;
  uint16_t val = 0;
};
struct HuffTable {
  std::vector<HuffEntry> t;
  unsigned rootBits = 0;
};
enum : uint8_t { kOpEnd = 15, kOpLiteral = 16, kOpInvalid = 99 };

// 0 complete, 1 incomplete, 2 a length above 16 or over-subscribed, 3 out
// of memory. Values below simple are literals (below 256) or the end of a
// block; the others take base and extra from the tables.
int BuildHuffmanTables(const uint8_t* lengths, unsigned n, unsigned simple, const uint16_t* base,
                       const uint8_t* extra, unsigned rootBits, HuffTable& table);

// Copies a match of the sliding window (deflate and implode); false when
// writing the full window failed.
bool CopyMatch(Extraction& x, unsigned dist, unsigned len);

int CopyStored(Extraction& x);
int ExpandShrunk(Extraction& x);
int ExpandImploded(Extraction& x);
int Inflate(Extraction& x);

}  // namespace arcunpack
