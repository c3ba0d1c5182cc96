#pragma once
// The in-memory rows of the small keyed tables: client-group tree nodes and
// tags, debt summaries, plans, the order fulfilment protocol.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "model/clients/DolgInfo.h"
#include "model/clients/RecGrupDolg.h"

namespace lmw {

// The client-group tree nodes and tags are model/'s rows: the data module
// fills the maps the clients' storage hands it.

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
