#pragma once
// The documents and money operations of one accounting account, as the
// account cards and the list of operations read them: receipts, sales
// invoices and revaluation acts of the account, internal transfers and
// acceptance acts from or to it, money paid out of or into it; each with
// its totals (summed over its lines in the data folder, the stored totals
// in the database). QtCore.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {
struct Prihod_1;
struct Prihod_2;
struct Naklad_1;
struct Vdok_1;
struct Work_1;
struct TAccountRec;
}  // namespace lmw

namespace lmw::reports {

struct DocSums {
  double kol = 0, cen = 0, cz = 0, czg = 0, sum = 0;
  int32_t b1 = 0, b2 = 0, b3 = 0;
  double box = 0;  // the containers at their prices
};

struct AccountDoc {
  uint8_t kind = 0;  // 1 receipt, 2 transfer, 3 sales invoice, 4 revaluation act, 5 money, 8 acceptance act
  TDateTime dat = 0;
  const Prihod_1* prh = nullptr;  // receipts and revaluation acts
  const Naklad_1* nkl = nullptr;
  const Vdok_1* vnk = nullptr;
  const Work_1* work = nullptr;
  const TAccountRec* money = nullptr;
  DocSums s;
  std::span<const Prihod_2> lines;  // the data folder's only, valid while the call runs
};

struct AccountScan {
  int32_t Sh = 0;
  int32_t SelOrg = 1000;  // the database's filter; the files' callers filter themselves
  TDateTime from = 0, to = 0;  // the database's period (0: from the beginning)
  std::function<void(int stage, int percent)> progress;
};

using AccountDocFn = std::function<void(const AccountDoc&)>;

// The report period's first day and end (excluded) as dates.
void AccountPeriod(TDateTime& from, TDateTime& to);

// Hides a run's progress however the run ends.
struct HideProgressOnExit {
  const std::function<void(int, int)>& p;
  ~HideProgressOnExit() {
    if (p) p(-1, 0);
  }
};

}  // namespace lmw::reports
