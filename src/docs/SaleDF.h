#pragma once
// The parameters of the bulk markup of the selected goods and of the
// discount on the rate, as their dialogs leave them for the invoice.
#include <QString>
#include <set>
#include <vector>

#include "docs/DocStandartStorage.h"
#include "docs/invoices/Nakl.h"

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

// ---- What the markup dialog remembers per operator ----
// One remembered control: its name, and its item index, check state or
// text by its kind.
using TSaleDFControl = DocWindowOption;
// "FormSaleDF_" and the operator code.
QString SaleDFSectionName();
// Reads each control in place, its value as the default: options.ini of
// COMMON in file and cloud mode, the options table in SQL mode (in one read
// transaction). Errors leave the defaults.
void LoadSaleDFControls(std::vector<TSaleDFControl>& controls);
// Writes them; nothing in read-only mode.
void SaveSaleDFControls(const std::vector<TSaleDFControl>& controls);
// The checked goods groups in lmw.ini [SelGrupSet] "SelGrupSet_" and the
// operator code, as "n;m;"; codes above 207 are dropped.
std::set<int> LoadSaleDFGroups();
void SaveSaleDFGroups(const std::set<int>& groups);

}  // namespace lmw
