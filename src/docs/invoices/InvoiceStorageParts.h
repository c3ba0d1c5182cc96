#pragma once
// The pieces of the invoice storage that the cash-mode invoice's code keeps:
// the records two of its answers carry, and the sides' steps that are
// defined beside the code they serve (docs/cash), so that the storage asks
// them without knowing that code.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

class TNakl;

// The designer discount settings: INFO_VAL code 2023, "ProcSale" and
// "ProcBonus" (numbers) and "Code" (the client group). SQL mode only.
struct TDesignSale {
  double ProcSale = 0, ProcBonus = 0;
  int32_t Code = 0;
};

// The sold invoices a return names, as the store keeps them: each posted
// and complete source header with its goods lines, in store order.
struct TReturnSource {
  std::vector<std::pair<Naklad_1, std::vector<Prihod_2>>> Docs;
  bool empty() const { return Docs.empty(); }
};

// ---- The sides' steps (docs/cash) ----
// The sum of the client's posted invoices in [b, e) (Bonus.cpp).
double SelectNklSumKlPeriodFile(int32_t kod, TDateTime b, TDateTime e);
// The last-movement mini report of the invoice; progress in percent,
// optional (NalMiniRep.cpp).
void MiniRep01File(TNakl& nk, const std::function<void(int percent)>& progress = {});
void MiniRep01SQL(TNakl& nk, const std::function<void(int percent)>& progress = {});
// The invoice-factura counters over "lastnorg.dat" (NomSF.cpp).
int32_t GetLastNomSFFile(int32_t N);
void SetLastNomSFFile(int32_t N, int32_t value);
int32_t TakeNomSFFile(int32_t N);
// Invoice nom, the source of a return, read from the data folder's files
// (variants/NaklRet.cpp).
TReturnSource ReadReturnSourceFile(int32_t nom);

}  // namespace lmw
