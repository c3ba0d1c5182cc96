#pragma once
// The operator work journal: the documents and money operations one
// operator wrote in a period, found by the time they were written (s_time),
// read from the file store under its read lock in either storage mode.
#include <QString>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw::shell {

struct TRecMagOper {
  int T = 0;  // 1 receipt, 2 sales invoice, 3 transfer, 4 revaluation, 5 acceptance act, 6 money
  int32_t N = 0;
  TDateTime Dat = 0;
  TDateTime DatReal = 0;
  QString IName, PName;
  double Sum = 0;
};

QString MagOperKindLabel(int t);

// Stage 1..6 of 6, position in the file, file size.
using MagOperProgress = std::function<void(int stage, qint64 pos, qint64 size)>;

// Rows of operator Oper with s_time in [B, E), ordered by DatReal (equal
// times in reading order). PurchasePrices: the operator may see purchase
// prices (otherwise receipts, revaluations and acceptance acts sum to 0).
// File errors raise; the lock is released on every way out.
std::vector<TRecMagOper> ReadMagOper(int oper, TDateTime b, TDateTime e, bool purchasePrices,
                                     const MagOperProgress& progress = {});

}  // namespace lmw::shell
