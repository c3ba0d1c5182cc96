#pragma once
// "Отчет по затратам": the costs booked against the items of an expense
// group of the directory, as a tree whose nodes hold what lies below them;
// "Отчет о доходах": the money paid out of the firm's accounts by the
// manager and cell of each account. QtCore.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/RepZatratElem.h"
#include "model/reports/sales/RecSelectSale.h"

namespace lmw {
struct TAccountRec;
}

namespace lmw::reports {

class TRepZatratRun {
 public:
  int32_t Group = -1;  // the chosen client of the conditions: "Группа затрат"
  QString ComponentName = QStringLiteral("FormRepZatrat");
  TDateTime StartTime = 0;
  std::function<void(int stage, int percent)> progress;

  TDateTime datb = 0, date = 0;
  bool right31 = true;
  std::vector<TRepZatratElem> StGRep2;  // per code, unordered
  std::vector<TRepZatratElem> Rows;     // the tree, by CodeSt
  double Total = 0;
  QString PrintFN;

  void Work();
  bool InGroup(int32_t code) const;
  void Add(int32_t code, double amount);
  void Print();
};

class TRepPlusRun {
 public:
  QString ComponentName = QStringLiteral("FormRepPlus");
  std::function<void(int stage, int percent)> progress;

  TDateTime datb = 0, date = 0;
  std::vector<TRecPlus> Rows;  // by manager, then cell
  QString PrintFN;

  void Work();
  TRecPlus* Find(int32_t cell, int32_t manager);
  // A payment out of one of the firm's accounts into its row.
  void Post(const TAccountRec& b);
  void Print();
};

}  // namespace lmw::reports
