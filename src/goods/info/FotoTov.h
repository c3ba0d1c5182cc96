#pragma once
// One picture per goods code: "Foto\<code>.jpg" under the data folder, the
// bytes as loaded (a picture of another format keeps it under that name).
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace lmw::goods {

QString FotoDir();
QString FotoPath(int32_t code);
void EnsureFotoDir();
// Writes under a temporary name and renames it into place, under the
// store's write lock: a failed write keeps the old photo. Raises
// std::runtime_error on failure.
void SaveFotoFile(int32_t code, const QByteArray& bytes);

}  // namespace lmw::goods
