#pragma once
// The period and filters a report starts from: the program-wide default
// (the current month) and the current instance report windows copy.
#include <QString>
#include <array>
#include <cstdint>

namespace lmw {

struct TParamRec {
  uint16_t db = 1, mb = 1, gb = 0;  // first day: day, month, two-digit year
  uint16_t de = 1, me = 1, ge = 0;  // end: the first day of the next month
  int32_t h = -1;                   // account, -1 for all
  int32_t k = -1;                   // client, -1 for all
  std::array<uint8_t, 13> h_set{};  // accounts
  QString h_set_st, k_set;
};

TParamRec& DefaultParamRec();
TParamRec& CurParamRec();

// Today into the working date of globals(), the default period into the
// default instance and a copy of it into the current one.
void InitDefaultPeriod();

}  // namespace lmw
