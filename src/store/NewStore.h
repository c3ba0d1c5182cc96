#pragma once
// A data folder made whole: every record file of the file table that is
// missing is created with the head records and counters its readers expect,
// so that a new folder, or an older one that never had a file, works from
// the first window a user opens. Files that exist are never touched.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace lmw {

// The names a new goods base and counters start from.
inline constexpr int32_t kFirstGoodsNumber = 1001;

// Whether the data folder holds nothing of a store: neither the goods base
// nor the counterparty file, and no other record file in its "dat" and
// "COMMON" subfolders. Such a folder may be given a new store.
bool DataFolderHoldsNoStore(const QString& dataFolder);

// Creates the data folder's subfolders ("dat", "FAST", "COMMON") and the
// temporary and print-form folders when missing.
void MakeStoreFolders();

// Creates every missing file of the file table (AssignFileNames and
// ReadBaseFormat have run), under the store's write lock, each written whole
// under a temporary name and moved into place only where no file is, so a
// second workstation starting at the same moment never sees half a file.
// Returns the files created (their paths). Raises fs::IoError when a file
// cannot be written.
QStringList CompleteStoreFiles();

}  // namespace lmw
