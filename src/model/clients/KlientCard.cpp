/*
 * Answers the name questions by fetching the whole card at each call, while GrupKl asks the
 * installed source directly.
 */
#include "model/clients/KlientCard.h"

#include "model/clients/KlientLookup.h"
#include "store/NamedLists.h"

namespace lmw {

Pk AttrKS(int32_t code) {
  Pk p;
  AttrKS(code, p);
  return p;
}

int32_t GrupKl(int32_t kod) {
  const KlientSource* s = klientSource();
  return s ? s->GrupKl(kod) : -1;
}

QString FullNameKS(int32_t code) { return AttrKS(code).FullName(); }

QString MNameKl(int32_t code, const QString& Default) {
  const int32_t m = AttrKS(code).MCode();
  // Managers count from 1 and the list from 0: manager 1 reads entry 0, manager 200 entry 199,
  // while 0 or 201 gives Default.
  return m >= 1 && m <= 200 ? namedLists().ManagerNames[static_cast<size_t>(m - 1)].Name() : Default;
}

}  // namespace lmw
