#pragma once
// MORVA's stock file read in one pass over its bytes, without building a
// document tree: the comparison needs only the rows' four texts and the
// exchange date. A file of plain shape (elements, attributes, text, the XML
// declaration) is read here; anything else (comments, CDATA, entities or
// line ends inside the texts read, other encodings, a file that is not well
// formed) is left to the full XML parser, so that each file reads as the
// parser reads it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace lmw::outside {

struct StockScan {
  static constexpr uint32_t kNone = 0xFFFFFFFF;
  // A text as a range of the file's bytes; from kNone: no such element.
  struct Span {
    uint32_t from = kNone, len = 0;
  };
  // A "Row" element anywhere below the first "Items": its first child of
  // each name (Code, Name, Rest, Info) and that child's first text that is
  // not only blanks (none: empty).
  struct Row {
    Span text[4];
    bool has(int f) const { return text[f].from != kNone; }
  };
  enum Field { Code, Name, Rest, Info };
  Span dateExchange{0, 0};  // the root's attribute; empty when it has none
  bool hasItems = false;
  std::vector<Row> rows;  // in document order
  size_t usualRows = 0;   // of them, those of the usual shape, read at once
  // The bytes of the rows' codes, names and infos (at least the units they
  // decode to).
  size_t textBytes = 0;
};

// A file of this many bytes or more (some 4,096 rows) is read in pieces on
// two threads at once where pieces are allowed; a shorter one costs less on
// one thread.
constexpr size_t kStockScanPiecesFrom = size_t(4096) * 64;
enum class StockScanPieces { Allowed, OneThread };

// False when the file holds something the scan leaves to the full parser
// (out then holds nothing to use). Read in pieces or not, the same.
bool ScanStock(std::string_view file, StockScan& out, StockScanPieces pieces = StockScanPieces::Allowed);

// ScanStock of the size bytes that readMore(at, most) puts into buffer a
// part at a time (the bytes it put; 0 at the file's end, below 0 on an
// error), as they come: where the file is read in pieces, each piece but
// the first is read on a kept thread as soon as its bytes have come, while
// the caller reads on. got: the bytes put. Where fewer came than size,
// false and nothing read (the caller reads the file as it is).
bool ScanStockAsRead(char* buffer, size_t size, const std::function<long long(char* at, size_t most)>& readMore,
                     size_t& got, StockScan& out);
// The pieces begun so far, by every scan, before the last of their file's
// bytes came.
long long StockPiecesScannedWhileRead();

// The rows read so far, by every scan, on a thread other than the caller's.
long long StockRowsScannedBeside();

}  // namespace lmw::outside
