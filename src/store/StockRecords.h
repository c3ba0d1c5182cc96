#pragma once
// Stock of goods cards by accounting account: a card's block of KSMax + 1
// Kcc records starts at its uk; account -1 stands for all accounts together,
// a 13-byte set for some of them. The same operations run on the live stock
// file and on the stock recomputed as of a past date (the temporary folder's
// tempb_kc.dat).
#include <array>
#include <cstdint>

#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw {

// Bit n mod 8 of byte n div 8 marks account n (0..103).
using KccSet = std::array<uint8_t, 13>;
inline bool kccSetHas(const KccSet& s, int n) { return n >= 0 && n <= 103 && (s[n / 8] >> (n % 8)) & 1; }
inline void kccSetAdd(KccSet& s, int n) {
  if (n >= 0 && n <= 103) s[n / 8] |= static_cast<uint8_t>(1 << (n % 8));
}

// The eight summed values (cen is a price and never summed). Container
// counts are summed in 64 bits: a stock record holds 32-bit counts, and the
// sum of a hundred accounts may not fit one.
struct KccSums {
  double kol = 0, r_kol = 0;
  int64_t box1 = 0, box2 = 0, box3 = 0, r_box1 = 0, r_box2 = 0, r_box3 = 0;
};

// A container sum as a stock record stores it; raises fs::IoError when it
// does not fit 32 bits, rather than writing back a wrapped count. Inline:
// a posting works out three of them for each line.
[[noreturn]] void throwBoxCountTooLarge(int64_t sum);
inline int32_t storedBoxCount(int64_t sum) {
  if (sum < INT32_MIN || sum > INT32_MAX) throwBoxCountTooLarge(sum);
  return static_cast<int32_t>(sum);
}

// The operations on the temporary file (ReadTmpKcc, ReadTmpKccKol,
// SumTmpKccAll, SumTmpKccAllSet, SumTmpKccKol, SumTmpKccKolSet) are the same
// methods on KccFile::temporary().
class KccFile {
 public:
  static KccFile live();       // dat\b_kcc.dat
  static KccFile temporary();  // tempb_kc.dat of the temporary folder
  explicit KccFile(const StoreFile& f) : f_(f) {}

  void open() { f_.open(); }
  void close() { f_.close(); }
  TypedFile<Kcc>& file() { return f_; }

  Kcc ReadKcc(int KS, int32_t Base);
  // The same for a document's check, which looks up its cards in file
  // order: a card far from the last one looked up has its record read on
  // its own, past the read window, which would read kilobytes of other
  // cards' stock for it; cards close together (a long document's, made one
  // after another) are read on through the window.
  Kcc ReadKccApart(int KS, int32_t Base);
  double ReadKccKol(int KS, int32_t Base);  // KS -1: SumKccKol
  void ReadKccKol2(int KS, int32_t Base, double& kol, double& r_kol);
  double GetKccKol(int KS, int32_t Base) { return ReadKccKol(KS, Base); }
  void WriteKcc(int KS, int32_t Base, const Kcc& k);
  void WriteKccKol(int KS, int32_t Base, double kol);  // the other fields stay

  KccSums SumKccAll(int32_t Base);
  double SumKccKol(int32_t Base);
  double GetKccKolAll(int32_t Base) { return SumKccKol(Base); }
  void SumKccKol2(int32_t Base, double& kol, double& r_kol);
  KccSums SumKccAllSet(const KccSet& set, int32_t Base);
  double SumKccKolSet(const KccSet& set, int32_t Base);

  // The place of account KS's record in the card's block at Base; throws
  // for an account outside the block or a block before the file's start.
  int64_t record(int KS, int32_t Base) const;
  // The same where the block's accounts are ksMax as the caller took them
  // once: a posting asks it for every record, and only a place outside the
  // block goes the checked way to its error.
  int64_t record(int KS, int32_t Base, int ksMax) const {
    return KS >= 0 && KS <= ksMax && Base >= 0 ? int64_t(Base) + KS : record(KS, Base);
  }

 private:
  const std::vector<Kcc>& block(int32_t Base);
  // The block read in place: valid until the next read of this file.
  const Kcc* blockInPlace(int32_t Base);
  TypedFile<Kcc> f_;
  std::vector<Kcc> block_;  // reused: sums run for every card of a list
  int64_t apartLast_ = -1;  // the block of ReadKccApart's last card
};

// Reads one stock record of the live file, opening and closing it.
Kcc ReadKccOpen(int KS, int32_t Base);

// Appends a goods card with a new block of KSMax + 1 zero stock records at
// the end of the stock file; sets the card's uk and returns its record number.
qint64 AppendGoodsCard(TypedFile<Baz>& baza, TypedFile<Kcc>& kcc, Baz& card);

}  // namespace lmw
