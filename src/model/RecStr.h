#pragma once
// Small holders that carry one value, a key and a value, or two counters as
// the object of a list entry or a grid row.
#include <QString>
#include <cstdint>

namespace lmw {

class TRecStr {
 public:
  QString Str;
  static TRecStr CreateNew(const QString& NewStr) { return TRecStr{NewStr.left(255)}; }
};

class TRecDouble {
 public:
  double D = 0;
  static TRecDouble Create01(double NewD) { return TRecDouble{NewD}; }
};

// A code of the country and unit lists.
class TStr {
 public:
  QString St;  // up to 10 characters
  static TStr Create01(const QString& NewSt) { return TStr{NewSt.left(10)}; }
};

class TRecKeyVal {
 public:
  int32_t Ind = 0;
  QString StKey, StVal;
  int32_t IntVal = 0;
  static TRecKeyVal Create01(int32_t NewInd, const QString& NewStKey, const QString& NewStVal, int32_t NewIntVal) {
    return TRecKeyVal{NewInd, NewStKey.left(255), NewStVal.left(255), NewIntVal};
  }
};

class TRecUniver {
 public:
  int32_t Count = 0;
  double Sum = 0;
  QString St;
  int32_t OrgCode = 0;
  static TRecUniver CreateNew(int32_t NewCount, double NewSum, const QString& NewSt, int32_t NewOrgCode) {
    return TRecUniver{NewCount, NewSum, NewSt.left(255), NewOrgCode};
  }
};

// Page settings of one file of a printed package: "L" landscape, "P" portrait.
class TRecPrintParam {
 public:
  int32_t Size = 0;
  QString Orient;
  static TRecPrintParam CreateNew(int32_t NewSize, const QString& NewOrient) {
    return TRecPrintParam{NewSize, NewOrient.left(255)};
  }
};

class TStatRec {
 public:
  int32_t Code = 0;
  int32_t Count1 = 0, Count2 = 0;
  static TStatRec CreateNew() { return TStatRec{}; }
  // Shares of the two counters in percent; 0 when both are 0.
  double Proc1() const { return share(Count1); }
  double Proc2() const { return share(Count2); }

 private:
  double share(int32_t c) const {
    const int64_t all = int64_t(Count1) + Count2;
    return all == 0 ? 0.0 : static_cast<double>(int64_t(c) * 100) / static_cast<double>(all);
  }
};

}  // namespace lmw
