#pragma once
// The print-form services that keep data of their own or change the lines
// of the current document: the client debt buffer, the line sorts and
// merges, the beer-code replacement of price lists, goods-group names and
// the printing of quality certificates. Document windows call the first
// three directly.
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace lmw {

// The debt of a client from the buffer, rebuilt first when it is older than
// `ageMinutes` (at least 10). 0 for a client without entry. The rebuild
// reads the store's documents and money under the read lock; it raises the
// store's input/output error and then keeps the buffer it had.
double BufDolgKl(int32_t code, int ageMinutes);
// Forgets the buffer (tests, a new data folder).
void ResetDolgBuf();

// The opening debts of SQL mode: (client, sum) of the organisation; by
// default the data module's INIT_DOLG. nullptr puts the default back.
using InitDolgSource = std::function<std::vector<std::pair<int32_t, double>>(int32_t org)>;
void setInitDolgSource(InitDolgSource f);
// The name of additional group 3 of goods `nn` in SQL mode, read inside one
// read transaction for all lines; by default the data module's. nullptr
// puts the default back.
using DopGr3Source = std::function<std::vector<QString>(const std::vector<int32_t>& nn)>;
void setDopGr3Source(DopGr3Source f);

// Sorts the lines of the current document: 1 name, 2 goods code, 8 name8,
// 10 and 11 the section text (filled first).
void BlankSortTl(int mode);

// The long name of goods group g (1..200), empty otherwise.
QString GrupLongName(int g);

// Fills the beer replacement of every price-list item from the COMMON
// folder's replace_viro.ini: "Пиво {3};<code>;" when the replacing goods
// are in the list with stock, else ";;".
void BlankSetViroReplace();

}  // namespace lmw
