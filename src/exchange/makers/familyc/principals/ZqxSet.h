#pragma once
// The 27 exchange text files of the Зелмарк-М distributor ("DMT_*.txt",
// Windows-1251, fields split and mostly ended by "|"), in both storage
// modes; in file mode the build holds the store's write lock, released
// also when it fails.
#include <QStringList>

namespace lmw::maker {

struct MakerRun;

// The names of the files in the order they are written.
const QStringList& ZqxFileNames();
void WriteZqxSet(MakerRun& run);

}  // namespace lmw::maker
