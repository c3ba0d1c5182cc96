/*
 * Loads the designer discount settings and saves them from edited text through invoiceStorage().
 * Each text is parsed on its own, so one bad entry falls back to its old value and the other two
 * still change.
 */
#include "docs/cash/DesignSale.h"

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/text/StrUtils.h"
#include "docs/invoices/InvoiceStorage.h"

namespace lmw {

TDesignSale LoadDesignSale() { return invoiceStorage().LoadDesignSale(); }

bool SaveDesignSale(const TDesignSale& old, const QString& sale, const QString& bonus, const QString& code) {
  TDesignSale d;
  d.ProcSale = StrToFloatDefDot(sale, old.ProcSale);
  d.ProcBonus = StrToFloatDefDot(bonus, old.ProcBonus);
  bool ok = false;
  const int c = code.trimmed().toInt(&ok);
  d.Code = ok ? c : old.Code;
  return invoiceStorage().SaveDesignSale(d);
}

}  // namespace lmw
