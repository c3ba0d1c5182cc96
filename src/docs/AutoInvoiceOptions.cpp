#include "docs/AutoInvoiceOptions.h"

#include <exception>

#include "docs/DocStandartStorage.h"
#include "docs/invoices/Nakl.h"

namespace lmw {

int32_t SaveInvoiceTries(TNakl& nk, int tries, QString& failure) {
  for (int i = 0; i < tries; ++i) {
    try {
      const int32_t docNom = nk.SaveNotQ();
      if (nk.zn.f2() && docNom > 0) return docNom;
      failure = docStandartStorage().LastError();
    } catch (const std::exception& e) {
      failure = QString::fromUtf8(e.what());
    }
    // A try that raised may leave the header marked saved; it is not, so the
    // mark goes and the next try writes it anew.
    nk.zn.setF2(false);
  }
  return 0;
}

}  // namespace lmw
