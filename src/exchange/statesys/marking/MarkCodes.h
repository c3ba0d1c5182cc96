#pragma once
// Marking codes of tobacco (and of milk and water) bound to document lines:
// a code row is a copy of its line with the code in name2 and kol 0. The
// window's list holds the document's lines (CodeDoc 0) and their code rows
// (CodeDoc 1), kept in one order.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/dates/DateTime.h"
#include "store/records/RecordsDocs.h"

namespace lmw {
class TNkElem;
class TStGCollect;
}
namespace lmw::kkm {
struct MarkRow;
}

namespace lmw::marking {

// The marking types of a stored code (column MARK_TYPE).
enum MarkType : int32_t { MarkPack = 1, MarkBlock = 2, MarkBox = 3 };
// "табак пачка", "табак блок", "табак короб"; empty for other values.
QString MarkTypeName(int32_t type);
// The milk and water levels: the type list's names ("потребительская
// упаковка", …) and the list column's ("потреб.упак.", …).
QString MilkLevelName(int32_t type);
QString MilkLevelColumn(int32_t type);
// The product group of a line's art3: "табак", "молоко", "вода", else empty.
QString ProductGroupName(int32_t art3);
bool IsMarkedGroup(int32_t art3);  // 1, 2 or 3

// Which rules of binding a window follows: tobacco, or milk and water
// (where the dates 200101 and 200000 count as none and a group package
// completes a line by its rounded count or by the quantity).
enum class MarkKind { Tobacco, Milk };

// Two lines are one goods line when their keys agree: nn exactly, the whole
// fields exactly, the other real fields within a relative 1E-12.
bool SameLineKey(const Prihod_2& a, const Prihod_2& b, MarkKind kind = MarkKind::Tobacco);

// A document the window loads: the header's date, the client (sales) or
// supplier (receipt), and its lines in stored order.
struct TMarkDoc {
  bool found = false;
  TDateTime dat = 0;
  int32_t partner = 0;
  std::vector<Prihod_2> lines;
};

// A stored code as read back: its barcode, code, line key (attrs) and type;
// the register windows read the same rows.
using TStoredCode = kkm::MarkRow;

// A code row made from a line.
TNkElem CodeRow(const TNkElem& line, const QString& code, int32_t markType);

// Characters 4..16 (13) and 4..15 (12) of a code.
QString BlockPart(const QString& code);
QString ShortPart(const QString& code);
// The list's item whose name61 equals the block part, else the first whose
// name61 contains the short part; -1 when none. A code too short to hold
// its block part matches nothing (it would match lines without a block
// barcode).
int FindBlockLine(const TStGCollect& list, const QString& code);
// Whether some item of the list already holds the code.
bool HasCode(const TStGCollect& list, const QString& code);

// Whether a code row belongs to the line: same goods code, name6 and rowNum
// (any rowNum when the line's is 0).
bool IsCodeOfLine(const TNkElem& code, const Prihod_2& line);
// The goods part of that rule, the line's side read once: a document's codes
// are each compared with a line of their row, or with every line that has
// none. The line is the caller's and outlives this.
// A code row is a copy of its line: the goods code's stored bytes are most
// often the line's own, and the barcode's are compared in four words
// inside the record, with no call: a list of ten thousand codes makes each
// comparison once per code.
class GoodsOfLine {
 public:
  explicit GoodsOfLine(const Prihod_2& line) : nn_(line.nn()) {
    std::memcpy(nnBytes_, line.data() + kNn, sizeof nnBytes_);
    const std::string_view bar = line.name6View();
    barLen_ = bar.size();
    unsigned char text[kWords * 8] = {}, mask[kWords * 8] = {};
    std::memcpy(text, bar.data(), bar.size());
    std::memset(mask, 0xFF, bar.size());
    std::memcpy(bar_, text, sizeof bar_);
    std::memcpy(mask_, mask, sizeof mask_);
  }
  bool named(const Prihod_2& code) const {
    const unsigned char* b = code.data();
    // Equal bytes are an equal number; other bytes may still hold it (a zero).
    if (std::memcmp(b + kNn, nnBytes_, sizeof nnBytes_) != 0 && code.nn() != nn_) return false;
    if (std::min<size_t>(b[kBar], kBarMax) != barLen_) return false;
    uint64_t diff = 0;
    for (int i = 0; i < kWords; ++i) {
      uint64_t w;
      std::memcpy(&w, b + kBar + 1 + 8 * i, 8);  // the record goes on past the field's 30 bytes
      diff |= (w ^ bar_[i]) & mask_[i];
    }
    return diff == 0;
  }

 private:
  static constexpr int kNn = 242, kBar = 530, kWords = 4;
  static constexpr size_t kBarMax = 30;
  static_assert(kBar + 1 + kWords * 8 <= Prihod_2::kSize);
  double nn_;
  unsigned char nnBytes_[6];
  size_t barLen_;
  uint64_t bar_[kWords], mask_[kWords];  // the barcode's bytes, and which of them count
};
// The marking list of a document: each stored code, in the given order, as a
// code row of the first line of its barcode and line key; codes of no line
// are left out.
std::vector<TNkElem> CodeItems(const std::vector<Prihod_2>& lines, const std::vector<TStoredCode>& codes,
                               MarkKind kind = MarkKind::Tobacco);
// The lines' barcodes the code lists and bindings have read so far (in all
// runs): each reads each line's once, however many codes it has.
int64_t MarkListBarcodesRead();

// Code rows of the line: same goods code, name6 and rowNum (every row of the
// barcode when the line's rowNum is 0).
int LineCodeCount(const TStGCollect& list, const TNkElem& line);
// Tobacco: as many codes as the line has blocks (kol / mip61, 10 when 0) or
// boxes (kol / kmp, 500 when 0), fractions cut off. Milk and water: group
// packages (kol / mip61, 1 when 0, halves to even) or units (kol cut off).
bool LineCodesComplete(const TStGCollect& list, const TNkElem& line, MarkKind kind = MarkKind::Tobacco);

// The list's order: goods name + "=" + rowNum in Windows-1251 bytes, the
// line before its code rows; never equal, so nothing is refused.
int CompareMarkItems(const TNkElem& a, const TNkElem& b);

// Binds the stored codes to the loaded lines: a sales code to the first
// item of its barcode and key, a receipt code to the first of its barcode.
// Codes that bind to nothing are left out (they stay stored).
void BindStoredCodes(TStGCollect& list, const std::vector<TStoredCode>& codes, bool receipt,
                     MarkKind kind = MarkKind::Tobacco);

}  // namespace lmw::marking
