#pragma once
// The exchange sort of the stock list's post-processing. For I = 0..N-2 and
// J = I+1..N-1 rows I and J are exchanged when J's key is below I's; the
// order it leaves among equal keys is what operators see, so the fast form
// gives exactly that order: step I rotates the chain of strict running minima
// after I, found through a tree of minima instead of a scan.
#include <functional>
#include <vector>

namespace lmw::goods {

// less(a, b): element a's key is below b's (a strict weak order).
using ExchangeLess = std::function<bool(int a, int b)>;

void ExchangeSortLiteral(std::vector<int>& items, const ExchangeLess& less);
void ExchangeSortFast(std::vector<int>& items, const ExchangeLess& less);
// The same where each element's key is a number, keyOf[element]: the tree
// then holds the keys' minima themselves.
void ExchangeSortKeyed(std::vector<int>& items, const std::vector<double>& keyOf);

}  // namespace lmw::goods
