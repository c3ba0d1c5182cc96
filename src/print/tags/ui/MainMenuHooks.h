#pragma once
// The main menu's and the main window's entries that reach the print forms,
// the printers, the user's price-tag layouts and the counterparty directory.

namespace lmw::print {

void installMainMenuHooks();

}  // namespace lmw::print
