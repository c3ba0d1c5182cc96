#pragma once
// The workstation options an automatic invoice maker switches for the time
// of one invoice: "UseCode" on (batches of one code in code order) and
// "UseSortGrup" off. Both get their values back on every way out, an error
// of the invoice core included; nothing else may use them meanwhile (all on
// the main thread).
#include <QString>
#include <cstdint>

#include "base/Globals.h"

namespace lmw {

class AutoInvoiceOptions {
 public:
  AutoInvoiceOptions() {
    globals().UseCode = true;
    globals().UseSortGrup = false;
  }
  ~AutoInvoiceOptions() {
    globals().UseCode = useCode_;
    globals().UseSortGrup = useSortGrup_;
  }
  AutoInvoiceOptions(const AutoInvoiceOptions&) = delete;
  AutoInvoiceOptions& operator=(const AutoInvoiceOptions&) = delete;

 private:
  const bool useCode_ = globals().UseCode;
  const bool useSortGrup_ = globals().UseSortGrup;
};

class TNakl;

// The save of an automatic invoice without questions, tried at most `tries`
// times while it fails: a save that keeps failing must not repeat without
// end. The number written, or 0 with the last reason in `failure`.
int32_t SaveInvoiceTries(TNakl& nk, int tries, QString& failure);

}  // namespace lmw
