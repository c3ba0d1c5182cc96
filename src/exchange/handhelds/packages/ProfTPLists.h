#pragma once
// The choice lists of the batch loading window, each item a text and the
// code it carries.
#include <QString>
#include <utility>
#include <vector>

namespace lmw::reps {

using ChoiceList = std::vector<std::pair<QString, int>>;

// Representatives in use, by name.
ChoiceList RepresentativeItems();
// Client groups ("code name"), with "UseTreeK" also the clients that are
// nodes of the client tree.
ChoiceList ClientGroupItems();
// Accounts with a name ("code name").
ChoiceList AccountItems();
// "(нет)" first, then the trusted persons sorted.
ChoiceList TrustedItems();
// The price blanks of the blank register by name (code: the index).
ChoiceList PriceBlankItems();
// "(нет)" = -1, then the names of the "*.prc" files of the data folder's
// PRICE (made when missing).
ChoiceList PriceSetItems();
// The price kinds of the lists 16..18.
ChoiceList PriceKindItems();
// The goods groups in use.
ChoiceList GoodsGroupItems();

}  // namespace lmw::reps
