#pragma once
// One row of the account card with a choice of price: a document's date,
// number and text, and what it moved into and out of the account at
// accounting and at purchase prices.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

class TRepMoveSh {
 public:
  static constexpr int kCommentWidth = 40;
  TDateTime Dat = 0;
  int32_t Nom = 0;
  QString Comment;  // blank-padded to 40
  double SumU1 = 0, SumZ1 = 0;  // in: accounting, purchase
  double SumU2 = 0, SumZ2 = 0;  // out: accounting, purchase

  static TRepMoveSh CreateNew(TDateTime dat, int32_t nom, const QString& comment, double u1, double z1, double u2,
                              double z2) {
    TRepMoveSh r;
    r.Dat = dat;
    r.Nom = nom;
    r.Comment = comment.leftJustified(kCommentWidth, QLatin1Char(' '), true);
    r.SumU1 = u1, r.SumZ1 = z1, r.SumU2 = u2, r.SumZ2 = z2;
    return r;
  }
};

}  // namespace lmw
