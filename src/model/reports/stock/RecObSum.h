#pragma once
// One code of the turnover sheet in sums and of the settlements with buyers:
// an account, a group or a client with its opening balance, incoming and
// outgoing turnover and three further sums of the report.
#include <QString>
#include <cstdint>

namespace lmw {

class TRecObSum {
 public:
  int32_t Code = 0, GrCode = 0;
  QString Name;  // up to 40
  double OstB = 0, SumIn = 0, SumOut = 0, SumS = 0, SumA = 0, SumR = 0;
  int32_t CodeMg = 0, CodeCell = 0;

  // GrCode -2 below 1000 (accounts and groups), else the client's group;
  // the name from the counterparty lookups, cut to 40.
  static TRecObSum CreateNew(int32_t NewCode, int32_t NewCodeMg, int32_t NewCodeCell);
  double OstE() const;
};

}  // namespace lmw
