#pragma once
// The seller bonuses: the sale bonus and the delivery bonus of a sold
// quantity by the seller lists of "bonus.ini", and their statistics of a
// period by seller and by goods item and seller. QtCore.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw::reports {

// Group the goods group, Seller the seller key (an operator code, or 1000
// + the manager code for a sales representative's document), Kol the
// quantity, ZCen the purchase, PCen the accounting and Cen the sale price.
double CalcSaleBonus(int Group, int32_t Seller, double Kol, double ZCen, double PCen, double Cen);
double CalcDeliveryBonus(int Group, int32_t Seller, double Kol, double ZCen, double PCen, double Cen);
// Gives the cash invoice the two rules.
void installSellerBonusRules();

struct TRecStatBonus {
  QString NameOper;
  int32_t CodeOper = 0;
  double SumBonus1 = 0, SumBonus2 = 0;
  int32_t DocCount = 0;
  double DocSum = 0;
  bool FlagItog = false;
};

// One goods item of one seller.
struct TStatBonusTov {
  double nn = 0;
  QString name;
  int32_t key = 0;
  QString seller;
  double kol = 0, cz = 0, cen = 0, czg = 0, bonus1 = 0, bonus2 = 0;
};

class TStatBonusRun {
 public:
  TDateTime DatB = 0, DatE = 0;
  int32_t Sel = -1;  // the seller key of the page by goods, -1 all
  std::function<void(int, int)> progress;
  std::vector<std::unique_ptr<TRecStatBonus>> StGRep1;  // by name
  std::vector<std::unique_ptr<TStatBonusTov>> StGRep2;  // by goods name
  QString LabInfo2;

  void WorkByOper();
  void WorkByTov();
  // The rows the last WorkByTov compared with a line to add it: a line of a
  // goods item and seller already listed looks at its own row only.
  int64_t RowsLookedAt() const { return rowsLooked_; }

 private:
  int64_t rowsLooked_ = 0;
};

}  // namespace lmw::reports
