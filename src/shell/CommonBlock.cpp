/*
 * Takes "blockf.dat" of the COMMON folder exclusively for a scope, in one of two ways: one try
 * followed by the wait window, or a counted number of tries with pauses. A constructor that
 * returns holds the lock, except with FlagCD, where nothing is taken; otherwise it throws.
 */
#include "shell/CommonBlock.h"

#include "base/Globals.h"
#include "common/FileCopy.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::shell {

namespace {
CommonBlockWaitUi* g_ui = nullptr;
}

void setCommonBlockWaitUi(CommonBlockWaitUi* ui) { g_ui = ui; }

CommonBlockLock::CommonBlockLock() {
  if (globals().FlagCD) return;
  EnsureBlockFDat();
  const QString path = fs::joinPath(globals().DirCommon, QStringLiteral("\\blockf.dat"));
  auto attempt = [&] { return f_.tryExclusive(path); };
  if (attempt()) return;
  // A wait that answers true without the lock being held counts as given up as well.
  if (!g_ui || !g_ui->wait(attempt) || !f_.held()) throw StoreLockCancelled();
}

CommonFolderUnreachable::CommonFolderUnreachable()
    : std::runtime_error("Нет доступа к папке COMMON: журнал занят другим рабочим местом или папка недоступна.") {}

CommonBlockLock::CommonBlockLock(int attempts, int pauseMs) {
  if (globals().FlagCD) return;
  EnsureBlockFDat();
  const QString path = fs::joinPath(globals().DirCommon, QStringLiteral("\\blockf.dat"));
  for (int i = 0; i < attempts; ++i) {
    if (f_.tryExclusive(path)) return;
    // No pause follows the last try: 3 attempts 100 ms apart sleep 200 ms in all.
    if (i + 1 < attempts) sys::sleeper().sleepMs(pauseMs);
  }
  throw CommonFolderUnreachable();
}

}  // namespace lmw::shell
