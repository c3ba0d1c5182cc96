/*
 * Finds operator names in the single list shared by the program.
 */
#include "model/OperList.h"

#include <cstdlib>

namespace lmw {

QString TOperList::StOperName(uint8_t Code) const {
  // The first match wins: codes 5 and -5 both answer to 5.
  for (const TOperElem& e : items_)
    if (std::llabs(static_cast<int64_t>(e.Oper.Kod())) == Code) return e.Oper.Name();
  return QStringLiteral("?");
}

TOperList& operList() {
  static TOperList list;
  return list;
}

}  // namespace lmw
