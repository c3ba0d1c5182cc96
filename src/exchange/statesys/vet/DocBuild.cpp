#include "exchange/statesys/vet/DocBuild.h"

#include <algorithm>
#include <utility>

#include "base/StrUtils.h"

namespace lmw::vet {

std::vector<TRecMercuryOst> Candidates(std::vector<TRecMercuryOst> cache, TDateTime today, int dayCount) {
  const TDateTime limit = datePart(today) + dayCount;
  // The places of the entries that serve, put in order; the entries are
  // moved once, in that order (each place is taken once).
  std::vector<uint32_t> at;
  at.reserve(cache.size());
  for (size_t k = 0; k < cache.size(); ++k) {
    const TRecMercuryOst& e = cache[k];
    if (e.LocalCode <= 0 || e.Kol <= 0 || e.FlagStop != 0 || datePart(e.TovExpDat) < limit) continue;
    at.push_back(static_cast<uint32_t>(k));
  }
  std::stable_sort(at.begin(), at.end(), [&cache](uint32_t x, uint32_t y) {
    const TRecMercuryOst& a = cache[x];
    const TRecMercuryOst& b = cache[y];
    if (a.LocalCode != b.LocalCode) return a.LocalCode < b.LocalCode;
    return a.TovExpDat < b.TovExpDat;
  });
  std::vector<TRecMercuryOst> out;
  out.reserve(at.size());
  for (const uint32_t k : at) {
    TRecMercuryOst& c = out.emplace_back(std::move(cache[k]));
    c.TempOst = c.TovKf == 0 ? c.Kol : c.Kol / c.TovKf;
  }
  return out;
}

TRecMercuryOst* PickEntry(std::span<TRecMercuryOst> candidates, int32_t goodsCode, TDateTime expiry, double qty) {
  for (TRecMercuryOst& c : candidates)
    if (c.LocalCode == goodsCode && expiry > 0 && datePart(c.TovExpDat) == datePart(expiry) && c.TempOst >= qty)
      return &c;
  for (TRecMercuryOst& c : candidates)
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
