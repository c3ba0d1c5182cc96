#pragma once
// What the document transfer windows carry out of the store: the document
// kinds that take part, the period (start inclusive, end exclusive), per kind
// a document type, a counterparty and an account with their modes (0 off,
// 1 only the chosen value, 2 all but it), the two marks of sales invoices and
// the exchange folder. The windows read their controls into this record at
// the start of a run; the conditions file "*.usl" keeps it between runs.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw::exchange {

struct TIECond {
  // The six inclusion boxes.
  bool UsePrh = false, UseNkl = false, UseVnk = false, UseRePr = false, UseWork = false, UseAc = false;
  bool AutoCalc = false;
  QString Dir;
  // Modes (the mode combos' indexes) and the chosen values.
  int FlagTypeNkl = 0, FlagKlNkl = 0, FlagShNkl = 0, FlagNalNkl = 0, FlagWbNkl = 0;
  int FlagTypePrh = 0, FlagKlPrh = 0, FlagShPrh = 0;
  int FlagTypeVnk = 0, FlagTypeAc = 0, FlagTypeAcNal = 0;
  int32_t CodeKlNkl = -1, CodeShNkl = -1, CodeKlPrh = -1, CodeShPrh = -1;
  int32_t CodeTypeNkl = 1, CodeTypePrh = 1, CodeTypeVnk = 1, CodeTypeAc = 1, CodeTypeAcNal = 1;
  // The type combos' indexes, which a conditions file keeps.
  int IndTypeNkl = 0, IndTypePrh = 0, IndTypeVnk = 0, IndTypeAc = 0, IndTypeAcNal = 0;
  TDateTime DtB = 0, DtE = 0;
  int32_t WorkP = 0;

  TIECond();
  // DtB <= the date of day, month and two-digit year < DtE.
  bool InPeriod(int d, int m, int g) const;
};

// A condition mode applied to a value: 0 passes, 1 on equality, 2 on
// inequality.
inline bool PassMode(int mode, int64_t value, int64_t chosen) {
  return mode == 0 || (mode == 1 ? value == chosen : value != chosen);
}
// The same for a mark: 1 needs it set, 2 needs it clear.
inline bool PassMark(int mode, bool mark) { return mode == 0 || (mode == 1 ? mark : !mark); }

// The conditions file (section "Options"): what the window shows, by the
// keys of the file; the period and the database number are not kept. Load
// leaves a value whose key is missing as it is.
void SaveIECond(const QString& path, const TIECond& c);
void LoadIECond(const QString& path, TIECond& c);
// The folder the conditions dialogs open in: "IEUSL" of the working data
// folder.
QString IEUslDir();

}  // namespace lmw::exchange
