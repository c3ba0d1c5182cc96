#pragma once
// The goods cards of the catalogue with their stock on one account, and
// the raw material lines of the norm a product is made by: what the order
// check, the availability report and the glass picker read alike. The
// callers hold the store's read lock.
#include <cstdint>
#include <functional>

namespace lmw {

struct Baz;
struct Prihod_2;

// f(card, stock on the account) for every card in file order.
void ForEachCardStock(int32_t account, const std::function<void(const Baz&, double)>& f);
// f(line) for the lines of the product's newest saved norm, the one the
// invoice by recipe applies.
void ForEachRecipeNormLine(double product, const std::function<void(const Prihod_2&)>& f);

}  // namespace lmw
