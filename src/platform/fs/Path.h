#pragma once
// Paths of the data folders. The program's names are written Windows-style
// ("\dat\nz_a.dat") and the folders often come from Windows, where letter
// case does not matter: joining resolves each component case-insensitively
// when the exact name is missing, and keeps the given case for new names.
#include <QString>

namespace lmw::fs {

// Joins a relative name with "\" or "/" separators onto a folder. Each
// component that does not exist as written is looked up case-insensitively
// in its parent; missing components keep the case given.
QString joinPath(const QString& folder, const QString& relative);
// Resolves an absolute or relative path the same way, component by component.
QString resolveNoCase(const QString& path);
// "\" to "/", duplicate separators folded, a trailing separator dropped.
QString normalizeSeparators(const QString& path);

}  // namespace lmw::fs
