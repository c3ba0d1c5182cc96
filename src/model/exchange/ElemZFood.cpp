/*
 * Makes the rows of the production order grid and of the raw materials report, cutting the free
 * texts to 255 characters and passing quantities through R48; buyer names come from the client
 * code.
 */
#include "model/exchange/ElemZFood.h"

#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"

namespace lmw {

namespace {
constexpr int kElemZFoodText = 255;
}

TElemZFood TElemZFood::Create(const TRecZFood& NewRec) { return TElemZFood{NewRec}; }

TGElemZF TGElemZF::Create(const QString& NewName, double NewNN) {
  TGElemZF r;
  r.NN = R48(NewNN);
  r.Name = NewName.left(kElemZFoodText);
  return r;
}

TElemZKl TElemZKl::Create(int32_t NewCodeKl, int32_t NewColNum) {
  return TElemZKl{NewCodeKl, NewColNum, NameKl(NewCodeKl, false)};
}

TElemZR TElemZR::Create(const QString& NewName, double NewOstKol, double NewKol) {
  return TElemZR{NewName.left(kElemZFoodText), R48(NewOstKol), R48(NewKol)};
}

// Ordered 10 with 4 in stock gives 6; ordered 3 with 8 in stock gives -5.
double TElemZR::DifKol() const { return R48(static_cast<long double>(Kol) - OstKol); }

TRecPP TRecPP::CreateNew(int32_t NewCodeP, int32_t NewCodeS, bool NewFlagP, const QString& NewName, double NewCount) {
  // The fourth value is FF, which starts false and is no parameter.
  return TRecPP{NewCodeP, NewCodeS, NewFlagP, false, NewName.left(kElemZFoodText), R48(NewCount)};
}

}  // namespace lmw
