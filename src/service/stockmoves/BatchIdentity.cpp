// The batch identity of positions, cards and lines, its hash, and the form
// each storage keeps an unknown date in.
#include <cstring>

#include "base/Dates.h"
#include "base/Rounding.h"
#include "service/ServiceStorageSides.h"
#include "service/stockmoves/StockMoves.h"
#include "service/stockmoves/BatchIdent.h"

namespace lmw {

// The identity's words mixed by multiplication and one final avalanche:
// hashed for every line and card, where the general byte hash cost more
// than the lookup it served.
size_t qHash(const StockBatchId& k, size_t seed) {
  const unsigned char* p = k.b.data();
  uint64_t h = seed ^ 0x9e3779b97f4a7c15ULL;
  size_t i = 0;
  for (; i + 8 <= k.b.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdULL;
    h ^= h >> 32;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p + i, k.b.size() - i);
  h = (h ^ tail) * 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ULL;
  return size_t(h ^ (h >> 32));
}

StockBatchId StockMoves::identity(const TRecTest& r) const { return stockmoves::fieldsOf(r).bytes(); }

StockBatchId StockMoves::identity(const Baz& b) const { return stockmoves::fieldsOf(b).bytes(); }

StockBatchId StockMoves::cardBatchId(const TRecTest& r) const {
  // The card's reals are 6-byte fields: each is the position's value as
  // such a field gives it back.
  stockmoves::Ident i = stockmoves::fieldsOf(r);
  for (double* v : {&i.nn, &i.cbut, &i.zc, &i.uc, &i.opt, &i.opt2, &i.opt3, &i.opt4, &i.Lx, &i.Ly, &i.Lz})
    *v = StoreReal48(*v);
  return i.bytes();
}

StockBatchId StockMoves::exactKey(const Prihod_2& tl, uint8_t sek, double zc, double uc, double opt, double opt2,
                                double opt3, double opt4) const {
  return stockmoves::lineFields(tl, sek, zc, uc, opt, opt2, opt3, opt4).bytes();
}

// The database keeps an unknown date as none.
int32_t SqlServiceStorage::IdentityDate(int32_t d) const { return d == EmptyPackDate ? 0 : d; }
int32_t FileServiceStorage::IdentityDate(int32_t d) const { return d; }

}  // namespace lmw
