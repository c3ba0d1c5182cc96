#pragma once
// The discount scale by document sum, as the sales discount rule reads it.
#include <utility>
#include <vector>

namespace lmw {

// One step: a document-sum threshold and its discount percent.
struct TSysSaleStep {
  double DocSum = 0, Proc = 0;
};

// The percent of the highest threshold strictly below the sum (0 when none
// is below it); the steps in ascending threshold order.
double SysSaleProc(const std::vector<TSysSaleStep>& steps, double docSum);

}  // namespace lmw
