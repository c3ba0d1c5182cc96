/*
 * Builds stock entries and alcohol sale rows and decides which of two goods names is shown.
 */
#include "model/exchange/RecMercuryOst.h"

#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "model/ShortText.h"

namespace lmw {

TRecMercuryOst TRecMercuryOst::Create01() {
  TRecMercuryOst r;
  const QString& code = globals().ConfigCode;
  r.InfoCE = code == QStringLiteral("Velmo") || code == QStringLiteral("Kamvel") ? 1 : 0;
  r.InfoPack = QStringLiteral("PP");
  return r;
}

// A TovNameOrigin holding nothing but blanks counts as missing, so TovName comes back even when
// FUseOrigin is set.
QString TRecMercuryOst::GetTovName(bool FUseOrigin) const {
  return FUseOrigin && !TrimCtl(TovNameOrigin).isEmpty() ? TovNameOrigin : TovName;
}

TRecAlc TRecAlc::Create(const QString& NewCode, int32_t NewCodePr, int32_t NewCodeKl, TDateTime NewDat,
                        int32_t NewDocNom, double NewVol) {
  return TRecAlc{ShortText(NewCode), NewCodePr, NewCodeKl, NewDat, NewDocNom, NewVol};
}

}  // namespace lmw
