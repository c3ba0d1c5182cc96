#pragma once
// A cell of the sales structure by accounting accounts: one goods item's
// sales through one account (or, with no account name, the goods row that
// carries its stock, stock values and rating).
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

struct Prihod_2;

class TRecCubeSh {
 public:
  int32_t Model = 0;  // goods code
  QString NN;         // goods key: the decimal code or the goods name
  QString NameSh;     // account name (up to 255)
  double Kol = 0, SumZ = 0, SumR = 0, SumU = 0, SumOpt2 = 0;
  int32_t Rating = 0;
  TDateTime Dat = 0;  // latest transfer into the account, 0 none
  QString Prim;       // serial numbers with their sale dates

  // The key of a line: its name right-trimmed of blanks and underscores, or
  // the decimal text of its whole goods code.
  static QString KeyOf(const Prihod_2& tl, bool FlagName);
  static TRecCubeSh CreateNul(const Prihod_2& tl, bool FlagName, const QString& NameSh_);
};

}  // namespace lmw
