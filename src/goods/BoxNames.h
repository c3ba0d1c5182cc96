#pragma once
// The three kinds of returnable containers: names and prices in
// globals().BoxKinds, kept in dat\bname.dat (records 0..2). The main window's
// ReadBoxName loads them; the container window edits and saves them here.
#include <QString>
#include <array>

namespace lmw::goods {

inline constexpr int kBoxNameWidth = 40;

// A price as the window shows it: two decimals, at least four characters,
// the workstation's decimal separator.
QString BoxPriceText(double price);

// Saves what the window holds: each name padded or cut to 40 characters,
// each price read with the workstation's decimal separator. All three prices
// are checked before anything changes: when one is not a number, nothing is
// changed or written and the answer is the index (0..2) of the first such
// price; -1 after a save.
int SaveBoxNames(const std::array<QString, 3>& names, const std::array<QString, 3>& prices);

}  // namespace lmw::goods
