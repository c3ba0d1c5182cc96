#pragma once
// The rows of the stock list as the post-processing reads them: either full
// TListPrice records, or compact rows of a file-mode build that keep only
// the card's place in the mapped goods file and the figures the build found,
// with every other field read from the card where it lies. A full record is
// then made only while the work file is written (or for a row that a merge
// sums into, since that changes its size slots). The post-processing is one
// template over both.
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/Dates.h"
#include "base/records/RecordBytes.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsPrices.h"

namespace lmw::goods {

class TPriceBuild;

// A short string field where it lies: the text bytes and their length.
struct StrField {
  const unsigned char* p;
  int len;
};

inline StrField strOf(const unsigned char* rec, int off, int maxLen) {
  return {rec + off + 1, std::min<int>(rec[off], maxLen)};
}

// The fields of the list row that the post-processing compares, at their
// offsets in TListPrice (the row's own) and in the card.
constexpr int kName = 68, kName5 = 408, kName6 = 439;
constexpr int kAccountsAt = 662;  // K(1), the first of 200 six-byte figures

class FullRows {
 public:
  explicit FullRows(std::vector<TListPrice>& rows) : rows_(rows) {}
  int size() const { return static_cast<int>(rows_.size()); }
  TListPrice& operator[](int i) { return rows_[static_cast<size_t>(i)]; }
  const unsigned char* prefetchAt(int i) const { return rows_[static_cast<size_t>(i)].data(); }
  // A dropped row's code, as stored: -1 has one 6-byte form, so the bytes
  // tell without decoding the number.
  bool live(int i) const;
  void drop(int i);
  StrField str(int i, int off) const {
    const unsigned char* d = rows_[static_cast<size_t>(i)].data();
    return {d + off + 1, d[off]};
  }
  void loadOrgPrh(TPriceBuild& p);
  std::vector<TListPrice>& rows() { return rows_; }

 private:
  std::vector<TListPrice>& rows_;
};

// One card the build took, with the figures the full row gets from the
// stock (the card's own kl and h replaced as the collection replaced them).
struct PriceCard {
  int32_t card = 0;  // record number in the goods file
  int32_t box1 = 0, box2 = 0, box3 = 0;
  int32_t full = -1;  // the full record a merge made of it, or -1
  double rKol = 0;    // as found, for the full record
  double model = 0, kol = 0, r_kol = 0;  // as the full row reads them back
  TDateTime lastPr = EmptyDate;
  unsigned char kl[6] = {};
  int16_t h = 0;
  bool dropped = false, fuse = false;
};

// A card field read where the card lies, at the card's own offset.
#define LMW_CARD_I32(get, off) \
  int32_t get() const { return rec::getI32(b_, off); }
#define LMW_CARD_R48(get, off) \
  double get() const { return rec::getReal48(b_, off); }
#define LMW_CARD_F64(get, off) \
  double get() const { return rec::getF64(b_, off); }
#define LMW_CARD_U8(get, off) \
  uint8_t get() const { return b_[off]; }

// One compact row seen as a list row: the card's bytes plus its figures.
// Getters read the card at its own offsets; the quantities that a merge
// changes go to the row's full record once one is made.
class CardRow {
 public:
  CardRow(const unsigned char* card, PriceCard& c, std::vector<TListPrice>& full, const TPriceBuild* build)
      : b_(card), c_(c), full_(full), build_(build) {}

  double model() const { return c_.model; }
  double kol() const { return f() ? f()->kol() : c_.kol; }
  double r_kol() const { return f() ? f()->r_kol() : c_.r_kol; }
  int32_t box1() const { return f() ? f()->box1() : c_.box1; }
  int32_t box2() const { return f() ? f()->box2() : c_.box2; }
  int32_t box3() const { return f() ? f()->box3() : c_.box3; }
  double K(int k) const {
    if (f()) return f()->K(k);
    if (k < 1 || k > 200) throw std::out_of_range("record array index out of range");
    const int sc = size_code();
    return k == (sc >= 1 && sc <= 200 ? sc : 1) ? c_.kol : 0;
  }
  void setKol(double v) { full().setKol(v); }
  void setR_kol(double v) { full().setR_kol(v); }
  void setBox1(int32_t v) { full().setBox1(v); }
  void setBox2(int32_t v) { full().setBox2(v); }
  void setBox3(int32_t v) { full().setBox3(v); }
  void setK(int k, double v) { full().setK(k, v); }
  bool FUse() const { return c_.fuse; }
  void setFUse(bool v) { c_.fuse = v; }

  LMW_CARD_I32(ps, 0)
  LMW_CARD_R48(p_c, 14)
  LMW_CARD_R48(z_c, 26)
  LMW_CARD_F64(dt_r, 604)
  LMW_CARD_I32(dt_pr, 332)
  LMW_CARD_I32(dt_lp, 474)
  LMW_CARD_U8(s, 280)
  LMW_CARD_U8(sek, 349)
  LMW_CARD_R48(opt, 436)
  LMW_CARD_R48(opt2, 442)
  LMW_CARD_R48(opt3, 568)
  LMW_CARD_R48(opt4, 574)
  double snac(int i) const { return rec::getReal48(b_, 290 + index7(i) * 6); }
  double snac2(int i) const { return rec::getReal48(b_, 77 + index7(i) * 6); }
  LMW_CARD_I32(sn, 466)
  LMW_CARD_I32(org_code, 555)
  LMW_CARD_I32(size_code, 559)
  LMW_CARD_I32(color_code, 563)
  LMW_CARD_R48(min_kl, 580)
  LMW_CARD_U8(art3, 472)
  LMW_CARD_U8(sub_gr, 473)
  QString name5() const { return rec::getShortStr(b_, 482, 30); }
  StrField str(int off) const {
    switch (off) {
      case kName: return strOf(b_, 612, 120);
      case kName5: return strOf(b_, 482, 30);
      default: return strOf(b_, 513, 30);  // kName6
    }
  }

 private:
  static int index7(int i) {
    if (i < 1 || i > 7) throw std::out_of_range("record array index out of range");
    return i - 1;
  }
  const TListPrice* f() const { return c_.full >= 0 ? &full_[static_cast<size_t>(c_.full)] : nullptr; }
  TListPrice& full();  // made on first use
  const unsigned char* b_;
  PriceCard& c_;
  std::vector<TListPrice>& full_;
  const TPriceBuild* build_;
};

#undef LMW_CARD_I32
#undef LMW_CARD_R48
#undef LMW_CARD_F64
#undef LMW_CARD_U8

class CardRows {
 public:
  CardRows(const unsigned char* goods, std::vector<PriceCard>& cards, std::vector<TListPrice>& full,
           const TPriceBuild* build)
      : goods_(goods), cards_(cards), full_(full), build_(build) {}
  int size() const { return static_cast<int>(cards_.size()); }
  CardRow operator[](int i) { return CardRow(card(i), cards_[static_cast<size_t>(i)], full_, build_); }
  const unsigned char* prefetchAt(int i) const { return card(i) + 612; }
  bool live(int i) const { return !cards_[static_cast<size_t>(i)].dropped; }
  void drop(int i) { cards_[static_cast<size_t>(i)].dropped = true; }
  StrField str(int i, int off) const {
    return CardRow(card(i), cards_[static_cast<size_t>(i)], full_, build_).str(off);
  }
  void loadOrgPrh(TPriceBuild&) {}  // the compact build runs only where the storage has none

 private:
  const unsigned char* card(int i) const {
    return goods_ + static_cast<size_t>(cards_[static_cast<size_t>(i)].card) * Baz::kSize;
  }
  const unsigned char* goods_;
  std::vector<PriceCard>& cards_;
  std::vector<TListPrice>& full_;
  const TPriceBuild* build_;
};

// The post-processing's working lists, kept by the build from one
// post-processing to the next (emptied, not freed: a list of thousands of
// rows would otherwise ask the system for fresh pages every time) and given
// back with its rows when the window closes.
struct PostProcessWork {
  // A live row's name: its first sixteen bytes big-endian and zero-padded,
  // and where its bytes lie in nameBytes.
  struct NameKey {
    uint64_t head = 0, head2 = 0;
    uint32_t off = 0;
    uint32_t len = 0;
  };
  struct NameSortItem {
    uint64_t head, head2;
    int row;
  };
  std::vector<char> alive;
  std::vector<std::pair<double, int>> byCode;
  std::vector<NameKey> nameKeys;
  std::vector<unsigned char> nameBytes;
  std::vector<NameSortItem> nameSort;
  std::vector<int> list, block, order, withHeads;
  std::vector<int32_t> grp;
  // Each row's section and the key of the pass being sorted, read once from
  // the rows: a sort compares each row many times, and a row is 2 KB.
  std::vector<uint8_t> sekOf;
  std::vector<double> keyOf;
  std::vector<TListPrice> headers;  // the group headings of the order

  size_t bytes() const {
    return alive.capacity() + byCode.capacity() * sizeof(byCode[0]) + nameKeys.capacity() * sizeof(NameKey) +
           nameBytes.capacity() + nameSort.capacity() * sizeof(NameSortItem) +
           (list.capacity() + block.capacity() + order.capacity() + withHeads.capacity()) * sizeof(int) +
           grp.capacity() * sizeof(int32_t) + sekOf.capacity() + keyOf.capacity() * sizeof(double) +
           headers.capacity() * sizeof(TListPrice);
  }
};

// The post-processing: merged and dropped rows marked in place, the order of
// the list returned (w.order); an item below zero is heading -item-1 of
// w.headers.
template <class Rows>
const std::vector<int>& postProcessOrder(TPriceBuild& p, Rows& rows, PostProcessWork& w);

}  // namespace lmw::goods
