#pragma once
// The conditions of the stock list: the condition record every build reads
// (TMask, the window's zm) and the conditions the views read straight from
// the window's controls, which the window copies into TPriceConds before each
// build or view so that the build runs without a display.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"
#include "store/StockRecords.h"

namespace lmw::goods {

// Bit g of SklSet, NotSklSet: goods group g (0..207).
using GroupSet = std::array<uint8_t, 26>;
inline bool groupSetHas(const GroupSet& s, int g) { return g >= 0 && g <= 207 && (s[g / 8] >> (g % 8)) & 1; }
inline void groupSetAdd(GroupSet& s, int g) {
  if (g >= 0 && g <= 207) s[g / 8] |= static_cast<uint8_t>(1 << (g % 8));
}
// Compared whole, not a byte at a time with a test each: every card of a
// build asks.
inline bool groupSetEmpty(const GroupSet& s) { return s == GroupSet{}; }

// -1.1 marks a range bound that is not set.
inline constexpr double kBoundUnset = -1.1;

struct TMask {
  QString NameT;
  uint8_t Detal = 0, GItog = 0, ZCen = 0, NulKol = 0, MPt = 0, Kol = 1, Dat = 0, VRez = 0, DivDate = 0, Tk = 0,
          FName = 0, ColSum = 1, FreeOnly = 0, VName = 0;
  int32_t sh = 0;
  int32_t pst = -1;
  bool FlagSet = false;
  double VK1 = 1, VK2 = 1, VK3 = 1;
  bool DivSek = false, UCen = true;
  int32_t SelSek = -1;
  bool FOpt = false, FOpt2 = false, FOpt3 = false, FOpt4 = false, FCode = false, FDivMP = false, FCenMP = false;
  TDateTime SelDat = 0, SelDatB = 0;
  bool FSelDat = false;
  KccSet h_set{};
  GroupSet SklSet{}, NotSklSet{};
  bool FCen1 = false, FCen2 = false;
  double KMin = kBoundUnset, KMax = kBoundUnset;
  bool FGrName = false, FlagMip2 = false;
  int32_t Org = -1;
  bool FSortS = false;
  double SumMin = kBoundUnset, SumMax = kBoundUnset;
  bool FProcReal = false;
  double ProcReal = 0;
  int32_t CodeDopCen = -1;
};

inline bool kccSetEmpty(const KccSet& s) { return s == KccSet{}; }

// Conditions without a field in zm, named after the controls they come from.
struct TPriceConds {
  bool CheckBoxMD = false, CheckBoxSortCode = false, CheckBoxProcN = false, CheckBoxProcSale = false,
       CBoxSize = false, CBoxPrim = false, CBoxName5 = false, CBoxSortName5 = false, CBoxDopCen = false,
       CBoxName6 = false, CBoxName7 = false, CheckBoxFacet = false, CBoxSizeColor = false, CBoxLastPr = false,
       CBoxNDS = false, CBoxDopProc = false, CBoxMinOstZ = false, CBoxMinOst = false, CheckBoxSortPst = false,
       CBoxTovOrg = false, CBoxTovOrgPrh = false, CBoxDKDM = false, CBoxOnlyDKDM = false, CBoxSaleGr = false,
       CBoxSpecSort = false, CBoxDat = false, CheckBoxSelGT = false, CheckBoxNotSelGT = false;
  QString ComBoxDC = QStringLiteral("1");
  QString EdDopProc = QStringLiteral("0");
  int RGRound = 4;  // "до 1 копейки"
  QString EdCharCount = QStringLiteral("50");
  int ComBoxDopWork = 0;
  QString ComBoxDopWorkText;
  QString EdKMin, EdKMax, EdSumMin, EdSumMax, EdProcMin, EdProcMax;
  int RGVal = 0;  // 0 roubles, 1 dollars, 2 euros
  QString EdProcReal = QStringLiteral("25");
  QString MEDat;  // the as-of date as shown
  int ComBoxSort = 0;
  // Group numbers of the ticked items of CLBoxGr and CLBoxNotGr.
  std::vector<int> CLBoxGr, CLBoxNotGr;
};

}  // namespace lmw::goods
