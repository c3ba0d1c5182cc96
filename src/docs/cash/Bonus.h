#pragma once
// Bonuses earned by accepted cash-mode invoices: the showcase scheme (group
// percents on whole thousands, scaled by last month's turnover, nothing with
// an overdue debt) and the loyalty-card scheme (a percent for one client
// group, else points per full 100 of bonus goods).
#include <functional>
#include <cstdint>
#include <map>

#include "base/dates/DateTime.h"

namespace lmw {

class TNakl;

// The showcase bonus base: sum over the percents of percent x whole
// thousands of their lines' amount. percentOfGroup gives a group's percent.
double BonusBase(const TNakl& nk, const std::function<double(int group)>& percentOfGroup);
// The turnover factor: 0 with an overdue debt of 1 or more, else by the
// previous month's turnover T.
double BonusFactor(double oldDolg, double T);

// The loyalty bonus: P percent of the total (halves to even) for a client of
// group G, else BonusIn points per full 100 of the bonus goods.
double LoyaltyBonus(double P, int32_t G, int32_t clientGroup, double total, double bonusGoods, double bonusIn);

// The buyer's turnover of the invoice's calendar month (written, accepted
// invoices): the data folder under its read lock, or the database.
double GetOborot(const TNakl& nk);
// The showcase scheme.
void RunBonus(TNakl& nk, bool FlagPlus);
// The loyalty-card scheme.
void RunBonusSQL(TNakl& nk, bool FlagPlus);
double GetSumForBonus(const TNakl& nk);

// The seller's and delivery bonus of a goods group (the sales analyses
// compute them; empty: 0).
struct SellerBonusHooks {
  std::function<double(int group, int oper, double price, double basePrice, double purchase, double kol)> sale,
      delivery;
};
SellerBonusHooks& sellerBonusHooks();
// The seller bonus of the selected goods; DostBonus their delivery bonus.
double SummaBonusSel(const TNakl& nk, double& DostBonus);

}  // namespace lmw
