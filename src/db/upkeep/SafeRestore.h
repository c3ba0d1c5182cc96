#pragma once
// What the backups of the main and the showcase database share: the daily
// copy that is written once a day, and the restore that replaces a working
// database only after the backup restored beside it has been read back.
#include <QString>
#include <functional>

#include "platform/fb/Connection.h"

namespace lmw {

// Creates the copy's folder and writes the copy through backup unless the
// file was already written today.
void RunDailyCopy(const QString& copyFile, const std::function<void(const QString&)>& backup);
// Restores FName over the database of work. Errors are raised; the working
// database is untouched unless the checked copy could be restored.
void RestoreDatabaseSafely(const fb::ConnectParams& work, const QString& FName);

}  // namespace lmw
