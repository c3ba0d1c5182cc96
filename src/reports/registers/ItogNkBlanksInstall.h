#pragma once
// The consolidated invoice prints through the sales invoices' print forms.

namespace lmw::reports {

void installItogNkPrintBlanks();

}  // namespace lmw::reports
