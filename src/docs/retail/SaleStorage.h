#pragma once
// Where the till's sales are kept: always the data folder's files, and in the
// database's mode the database beside them, which takes each sale and each
// payment first. The till and the sale rules ask this seam; saleStorage()
// picks the side from the configuration.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {
struct Naklad_1;
struct Prihod_2;
struct TAccountRec;
class TBzElem;
}  // namespace lmw

namespace lmw::retail {

class SaleStorage {
 public:
  virtual ~SaleStorage() = default;
  // Stores the sale zn with its lines where it is kept before the files: the
  // database, in one transaction, the header as written and accepted, its
  // lines and their stock; zn takes the number it was stored under. False
  // with the reason when that store refused it, and then nothing is written
  // to the files either. The files alone take it later, so here they say yes.
  virtual bool StoreSaleFirst(Naklad_1& zn, const std::vector<Prihod_2>& lines, QString& error) = 0;
  // The till's goods list: the cards where the goods are kept (the files,
  // or the database in its mode), each with its stock on account h in kl,
  // chosen and ordered as UnicBazaOrder says; progress (position, count).
  virtual std::vector<std::unique_ptr<TBzElem>> LoadShopGoods(int32_t h,
                                                              const std::function<void(int, int)>& progress) = 0;
  // Copies a payment the files took into the database, where one is kept.
  virtual void CopyPayment(TAccountRec& pay) = 0;
  // The sums of client Kod's sales on account KS: from datB up to datCur
  // (prev) and from datCur up to datE (cur), both days included.
  virtual void AccumSaleSums(int32_t Kod, int16_t KS, TDateTime datB, TDateTime datCur, TDateTime datE, double& prev,
                             double& cur) = 0;
};

SaleStorage& saleStorage();

}  // namespace lmw::retail
