/*
 * Points the global data and common folders at the database copy after a Yes, and back again
 * through UnUseCopy, which the destructor also calls. FUseCopy records whether there is anything
 * to undo.
 */
#include "reports/framework/RepCopy.h"

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "shell/ShellStorage.h"
#include "store/FileTable.h"
#include "store/upgrade/UpgradeFlatStore.h"

namespace lmw::reports {

namespace {
std::function<bool()>& mainOnCopy() {
  static std::function<bool()> f;
  return f;
}
}  // namespace

void SetMainWorksOnCopy(std::function<bool()> query) { mainOnCopy() = std::move(query); }

RepCopySwitch::~RepCopySwitch() {
  // An exception leaving a destructor would end the program, so a failed rebind is swallowed.
  try {
    UnUseCopy();
  } catch (...) {
  }
}

void RepCopySwitch::rebind() {
  AssignFileNames();
  ReadBaseFormat();
  UpgradeFlatStore();
}

void RepCopySwitch::UseCopy() {
  FUseCopy = false;
  Globals& g = globals();
  if (!shell::shellStorage().SwitchesToBaseCopy()) return;
  if (g.DirRCopy.toUpper() == g.RDirOrig.toUpper()) return;
  // An empty std::function throws when called, so it is tested first.
  if (mainOnCopy() && mainOnCopy()()) return;
  if (ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Переключиться на копию базы данных ?"), MsgIcon::Question,
                   MsgButtons::YesNo, MsgResult::No}) != MsgResult::Yes)
    return;
  // Set before rebind, so that the destructor restores the folders even if rebind throws.
  FUseCopy = true;
  g.DirBase = g.DirRCopy;
  g.DirCommon = g.CommonDirCopy;
  rebind();
}

void RepCopySwitch::UnUseCopy() {
  if (!FUseCopy) return;
  FUseCopy = false;
  Globals& g = globals();
  g.DirBase = g.RDirOrig;
  g.DirCommon = g.CommonDirOrig;
  rebind();
}

}  // namespace lmw::reports
