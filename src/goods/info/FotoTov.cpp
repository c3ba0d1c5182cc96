/*
 * Stores one picture per goods code as a file in the photo folder, replacing an earlier one in a
 * single step under the store's write lock.
 */
#include "goods/info/FotoTov.h"

#include <QSaveFile>
#include <stdexcept>

#include "base/Globals.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/Path.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::goods {

QString FotoDir() { return fs::joinPath(globals().DirBase, QStringLiteral("Foto")); }

QString FotoPath(int32_t code) { return fs::joinPath(FotoDir(), QString::number(code) + QStringLiteral(".jpg")); }

void EnsureFotoDir() { fs::makePath(FotoDir()); }

void SaveFotoFile(int32_t code, const QByteArray& bytes) {
  FlatStoreLocker lock(FlatLockWrite);
  EnsureFotoDir();
  QSaveFile f(FotoPath(code));
  // The tests run in this order, so commit is reached after a complete write; otherwise QSaveFile
  // drops its temporary file.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw std::runtime_error(("Фотография не записана: " + f.errorString()).toStdString());
}

}  // namespace lmw::goods
