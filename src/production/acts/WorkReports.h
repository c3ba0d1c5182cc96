#pragma once
// The production reports over the data folder: the products the acceptance
// acts handed over in a period ("RIsWork-"), and the finished goods that
// internal transfers moved with the raw materials their newest saved and
// active norms consumed ("rep31-"). Each collects its rows under the read
// lock and writes its text; the windows wrap them.
#include <QStringList>
#include <functional>
#include <vector>

#include "model/exchange/ElemZFood.h"
#include "model/reports/stock/MoveRows.h"

namespace lmw {

// A period: begin and end (excluded) as day, month, two-digit year.
struct TWorkPeriod {
  int db = 1, mb = 1, gb = 0, de = 1, me = 1, ge = 0;
};

struct TRepIsWorkParams {
  TWorkPeriod p;
  int32_t sender = -1, recipient = -1;  // -1: every account
  bool items = false;                   // "Подробная информация"
  bool nameSh = false;                  // "Наименования учетных счетов"
  int valRub = 0;                       // 0 roubles, 1 currency
  std::function<void(int, int)> progress;  // (header, count) as they are read
};

// The posted, saved acts of the period between the accounts, by product and
// date.
std::vector<TRepIsWork> CollectIsWork(const TRepIsWorkParams& q);
QStringList RepIsWorkText(const TRepIsWorkParams& q, const std::vector<TRepIsWork>& rows);

struct TRepPPParams {
  TWorkPeriod p;
  int32_t sdal = 0, poluchil = 0;
  std::function<void(int, int)> progress;  // (header, count) as they are read
};

// The products moved and their materials, then the block of totals
// (product code 10000000), in report order.
std::vector<TRecPP> CollectPP(const TRepPPParams& q);
QStringList RepPPText(const TRepPPParams& q, const std::vector<TRecPP>& rows);

}  // namespace lmw
