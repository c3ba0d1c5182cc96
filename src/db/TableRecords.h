#pragma once
// The in-memory rows of the small keyed tables: client-group tree nodes and
// tags, debt summaries, plans, the order fulfilment protocol.
#include <QString>
#include <cstdint>

#include "base/DateTime.h"
#include "model/clients/DolgInfo.h"

namespace lmw {

// A node of the client-group tree (levels 1 and 2 from the group tags, 3
// the group itself).
struct TRecTreeKl {
  QString ID, ParentID, Name;
  int32_t KlCode = 0, Level = 0;
};

struct TRecTag {
  int32_t TagCode = 0, KlCode = 0;
  QString Name;
  static TRecTag CreateNew(int32_t NewTagCode, const QString& NewName, int32_t NewKlCode) {
    return TRecTag{NewTagCode, NewKlCode, NewName};
  }
};

// A client's debt row: the one layout of model/ (a second definition here
// broke every call that passed rows between the libraries).

// A planned sum under a plan key.
struct TRecPF {
  QString StCode;  // up to 255
  double PlanSum = 0;
};

// One shortfall of the order fulfilment protocol.
struct TProtDifCenPlus2 {
  TDateTime D = 0;
  int32_t NN = 0, Gr = 0;
  QString Name;  // up to 156
  double Kol = 0, ZCen = 0, RCen = 0;
  int32_t CodeKl = 0, CodeSh = 0;
};

}  // namespace lmw
