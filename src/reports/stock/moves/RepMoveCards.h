#pragma once
// The cards that share the movement card's conditions and replace its run:
// the orders card and the reservation card follow one goods item through
// the sales invoices of an account (accepted orders, reserved goods), the
// distribution card shows its current stock on each account. All three read
// the data folder in either storage mode. QtCore.
#include <array>

#include "reports/stock/moves/RepMove.h"

namespace lmw::reports {

class TRepMoveZR : public TRepMove {
 public:
  enum Kind { Orders, Reservation };
  explicit TRepMoveZR(Kind k);
  void Work() override;

  Kind kind;
  // The carried quantity and container counts after the run.
  double Carried = 0;
  int32_t CarBox1 = 0, CarBox2 = 0, CarBox3 = 0;

 private:
  void printCard(int32_t account);
};

class TRepDistrib : public TRepMove {
 public:
  TRepDistrib();
  void Work() override;

  // Per account 0..100: quantity, purchase value, accounting value and the
  // accounting value less the account's discount.
  std::array<double, 101> Kol{}, SumZ{}, SumU{}, SumD{};
};

}  // namespace lmw::reports
