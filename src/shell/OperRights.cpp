/*
 * Answers whether the current operator holds a right; while FlagVideoS is off the answer is yes
 * for everybody.
 */
#include "shell/OperRights.h"

#include <cstdlib>

#include "base/Globals.h"
#include "model/OperList.h"

namespace lmw::shell {

namespace {
// A listed code may be negative, so its absolute value is compared.
const TOperElem* currentOper() {
  const int32_t code = globals().CurOperCode;
  for (int i = 0; i < operList().Count(); ++i)
    if (std::llabs(static_cast<long long>(operList().Items(i).Oper.Kod())) == code) return &operList().Items(i);
  return nullptr;
}
}  // namespace

bool CurrentOperIsAdmin() {
  if (!globals().FlagVideoS) return true;
  const TOperElem* e = currentOper();
  return e && (e->Oper.UserRight() & 0x20000u) != 0;
}

bool CurrentOperDopRight(int n) {
  if (!globals().FlagVideoS) return true;
  const TOperElem* e = currentOper();
  if (!e || n < 1) return false;
  const QString s = e->Oper.DopUR();
  // Rights count from 1: n of 3 reads s[2].
  return n <= s.size() && s[n - 1] == QLatin1Char('1');
}

}  // namespace lmw::shell
