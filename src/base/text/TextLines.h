#pragma once
// Plain text files of the data folder: Windows-1251 lines ending in CR LF or LF.
#include <QString>
#include <QStringList>

namespace lmw {

// The lines of the file, without a last empty one; false when it cannot be
// opened.
bool ReadTextLines(const QString& path, QStringList& lines);

}  // namespace lmw
