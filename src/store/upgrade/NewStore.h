#pragma once
// A data folder made whole: every record file of the file table that is
// missing is created with the head records and counters its readers expect,
// so that a new folder, or an older one that never had a file, works from
// the first window a user opens. Files that exist are never touched.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace lmw {

struct Pk;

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
// ReadBaseFormat have run), under the store's write lock whatever the
// network switch says, each written whole and linked into place only where
// no file is, so a second workstation starting at the same moment never sees
// half a file and never loses one it made. Half a goods pair (a start cut
// between its two files) is completed when the other file is what a new
// store holds; otherwise the folder is reported damaged and nothing made.
// Returns the files created (their paths). Raises fs::IoError when a file
// cannot be written.
QStringList CompleteStoreFiles();

// The one-time buyer (code 1001, the sales invoices' default payer, shown as
// "Разовый клиент") and its group "Разные" (code 101), which every new store
// holds, in file and SQL mode alike, so a user's first client never takes
// the buyer's code.
Pk OneTimeBuyerGroup();
// An account slot (0..100) of a new store: the main warehouse and the cash
// desk are named, the other slots wait for a name.
Pk NewStoreAccount(int slot);
Pk OneTimeBuyer();

}  // namespace lmw
