#pragma once
// The goods cards of the catalogue with their stock on one account, and
// the raw material lines of every saved norm of a product: what the order
// check, the availability report and the glass picker read alike. The
// callers hold the store's read lock.
#include <cstdint>
#include <functional>

namespace lmw {

struct Baz;
struct Prihod_2;

// f(card, stock on the account) for every card in file order.
void ForEachCardStock(int32_t account, const std::function<void(const Baz&, double)>& f);
// f(line) for the lines of every saved norm of the product, the norm
// written last first.
void ForEachSavedNormLine(double product, const std::function<void(const Prihod_2&)>& f);

}  // namespace lmw
