#include "shell/operators/OperRights.h"

#include "base/Globals.h"
#include "model/journals/OperList.h"

namespace lmw::shell {

bool CurrentOperIsAdmin() { return !globals().FlagVideoS || operList().IsRight(kAdminRight, false); }

bool CurrentOperDopRight(int n) { return !globals().FlagVideoS || operList().IsDopRight(n, false); }

}  // namespace lmw::shell
