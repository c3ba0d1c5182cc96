#include "exchange/statesys/vet/DocBuild.h"

#include <algorithm>

#include "base/StrUtils.h"

namespace lmw::vet {

std::vector<TRecMercuryOst> Candidates(const std::vector<TRecMercuryOst>& cache, TDateTime today, int dayCount) {
  std::vector<TRecMercuryOst> out;
  const TDateTime limit = datePart(today) + dayCount;
  for (const TRecMercuryOst& e : cache) {
    if (e.LocalCode <= 0 || e.Kol <= 0 || e.FlagStop != 0 || datePart(e.TovExpDat) < limit) continue;
    TRecMercuryOst c = e;
    c.TempOst = c.TovKf == 0 ? c.Kol : c.Kol / c.TovKf;
    out.push_back(std::move(c));
  }
  std::stable_sort(out.begin(), out.end(), [](const TRecMercuryOst& a, const TRecMercuryOst& b) {
    if (a.LocalCode != b.LocalCode) return a.LocalCode < b.LocalCode;
    return a.TovExpDat < b.TovExpDat;
  });
  return out;
}

TRecMercuryOst* PickEntry(std::vector<TRecMercuryOst>& candidates, int32_t goodsCode, TDateTime expiry, double qty) {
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
