#pragma once
// A data folder in a temporary folder with the store's folders and the lock
// files, the globals pointing at it and the file table assigned.
#include <QDir>
#include <QTemporaryDir>

#include "base/Globals.h"
#include "store/FileTable.h"
#include "support/TestUtil.h"

namespace lmw::test {

struct StoreFolder {
  QTemporaryDir tmp;
  ScopedGlobals globalsGuard;

  explicit StoreFolder(int ksMax = 100) {
    const QString base = tmp.path() + "/base";
    QDir().mkpath(base + "/dat");
    QDir().mkpath(base + "/COMMON");
    QDir().mkpath(tmp.path() + "/temp");
    QDir().mkpath(tmp.path() + "/forms");
    Globals& g = globals();
    g.DirBase = base;
    g.DirCommon = base + "/COMMON";
    g.DirTemp = tmp.path() + "/temp";
    g.DirFdir = tmp.path() + "/forms";
    // The handheld work folder too: unset, the program would make it at the root.
    g.DirMobSyn = tmp.path() + "/MobSyn";
    g.KSMax = ksMax;
    writeFile(base + "/dat/blockf.dat", QByteArray());
    writeFile(base + "/dat/binfo.dat", QByteArray());
    AssignFileNames();
  }
  ~StoreFolder() { AssignFileNames(); }  // drops any handle into this folder
  QString base() const { return globals().DirBase; }
};

}  // namespace lmw::test
