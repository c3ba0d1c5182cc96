/*
 * Chooses which cached stock entry serves an invoice line and copies the pair into a document
 * line. Candidates filters and sorts the cache and gives the entries their working balance;
 * PickEntry relies on that order and balance, so it has to run on the result of Candidates.
 */
#include "exchange/statesys/vet/DocBuild.h"

#include <algorithm>

#include "base/text/StrUtils.h"

namespace lmw::vet {

std::vector<TCacheEntry> Candidates(std::vector<TCacheEntry> cache, TDateTime today, int dayCount) {
  // With today the 10th and dayCount 3 the limit is the 13th: an entry expiring on the 12th is
  // dropped, one expiring on the 13th stays. An entry without a date falls below the limit too.
  const TDateTime limit = datePart(today) + dayCount;
  std::erase_if(cache, [limit](const TCacheEntry& e) {
    return e.LocalCode <= 0 || e.Kol <= 0 || e.FlagStop != 0 || datePart(e.TovExpDat) < limit;
  });
  const auto before = [](const TCacheEntry& a, const TCacheEntry& b) {
    if (a.LocalCode != b.LocalCode) return a.LocalCode < b.LocalCode;
    return a.TovExpDat < b.TovExpDat;
  };
  // The cache gives them by code, and mostly a code's entries by date too.
  if (!std::is_sorted(cache.begin(), cache.end(), before)) std::stable_sort(cache.begin(), cache.end(), before);
  // Kol 30 with TovKf 0.5 gives a balance of 60 local units; a zero factor counts as 1 and avoids
  // the division.
  for (TCacheEntry& c : cache) c.TempOst = c.TovKf == 0 ? c.Kol : c.Kol / c.TovKf;
  return cache;
}

TCacheEntry* PickEntry(std::span<TCacheEntry> candidates, int32_t goodsCode, TDateTime expiry, double qty) {
  for (TCacheEntry& c : candidates)
    if (c.LocalCode == goodsCode && expiry > 0 && datePart(c.TovExpDat) == datePart(expiry) && c.TempOst >= qty)
      return &c;
  // The expiry order makes this the earliest entry with enough balance.
  for (TCacheEntry& c : candidates)
    if (c.LocalCode == goodsCode && c.TempOst >= qty) return &c;
  return nullptr;
}

TRecMercuryDocItem DocItemOf(int32_t docNom, int32_t goodsCode, const QString& name, const QString& barcode,
                             double kol, const TRecMercuryOst& e) {
  TRecMercuryDocItem i = TRecMercuryDocItem::Create01();
  i.DocNom = docNom;
  i.LocalCode = goodsCode;
  i.LocalName = TrimStrMode(name, 5);
  i.LocalBarCode = TrimStrMode(barcode, 5);
  i.Kol = kol;
  i.TovGUID = e.TovGUID;
  i.TovName = e.TovName;
  i.TovMeraGUID = e.TovMeraGUID;
  i.TovProdDat = e.TovProdDat;
  i.TovExpDat = e.TovExpDat;
  i.TovKf = e.TovKf;
  i.InfoTST = e.InfoTST;
  i.InfoCE = e.InfoCE;
  i.InfoMark = e.InfoMark;
  i.InfoPack = e.InfoPack;
  i.InfoGUID = e.InfoGUID;
  i.SubProductGUID = e.SubProductGUID;
  return i;
}

}  // namespace lmw::vet
