#pragma once
// The designer discount settings: INFO_VAL code 2023, "ProcSale" and
// "ProcBonus" (numbers) and "Code" (the client group). SQL mode only.
#include <QString>

#include "docs/invoices/InvoiceStorageParts.h"

namespace lmw {

TDesignSale LoadDesignSale();
// The edits' texts; a text that is no number keeps the value read before.
// False in file mode, where nothing is stored (message 300).
bool SaveDesignSale(const TDesignSale& old, const QString& sale, const QString& bonus, const QString& code);

}  // namespace lmw
