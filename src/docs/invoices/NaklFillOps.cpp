/*
 * Holds the exchange operations in one shared map and runs them by name, treating an empty
 * function like a missing one.
 */
#include "docs/invoices/NaklFillOps.h"

#include "base/messages/MessageCatalog.h"

namespace lmw {

std::map<QString, NaklExchangeOp>& naklExchangeOps() {
  static std::map<QString, NaklExchangeOp> ops;
  return ops;
}

void RunNaklExchangeOp(TNakl& nk, const QString& name, bool flag) {
  // Looking up with find keeps an unknown name from adding an empty entry to the map.
  const auto it = naklExchangeOps().find(name);
  if (it == naklExchangeOps().end() || !it->second) {
    ShowMessCode(300);
    return;
  }
  it->second(nk, flag);
}

}  // namespace lmw
