#pragma once
// The parameters of the bulk markup of the selected goods and of the
// discount on the rate, as their dialogs leave them for the invoice.
#include <QString>

#include "docs/Nakl.h"

namespace lmw {

// Set by the markup dialog's OK; the invoice applies them to its goods list.
TNakl::TSaleDFValues& saleDFValues();
// The rate discount's percent, set by its dialog's OK.
double& saleVKProc();

// The amount box's text as a number: "," or "." as the separator, 0 for
// anything else.
double SaleDFAmount(const QString& text);
// A section filter's text: its integer, or -1 when empty or not one.
int SaleDFSection(const QString& text);

}  // namespace lmw
