/*
 * Makes a goods-by-account cell and its key: with FlagName, lines whose trimmed names match share
 * a key whatever their codes.
 */
#include "model/reports/sales/RecCubeSh.h"

#include "base/text/StrUtils.h"
#include "model/RowHelpers.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

QString TRecCubeSh::KeyOf(const Prihod_2& tl, bool FlagName) {
  return FlagName ? TrimStrMode(tl.name(), 5) : QString::number(TruncInt32(tl.nn()));
}

TRecCubeSh TRecCubeSh::CreateNul(const Prihod_2& tl, bool FlagName, const QString& NameSh_) {
  TRecCubeSh r;
  // The code is converted even when the key is the name, so an out-of-range code throws in both
  // modes.
  r.Model = TruncInt32(tl.nn());
  r.NN = KeyOf(tl, FlagName);
  r.NameSh = NameSh_.left(255);
  return r;
}

}  // namespace lmw
