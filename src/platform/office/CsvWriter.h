#pragma once
#include <QChar>
#include <QString>

namespace lmw::office {
class Sheet;
// Writes a sheet as text with separators: Windows-1251, CR LF line ends, a
// field holding the separator, a quote or a line break in quotes (quotes
// doubled). Numbers are written with a point. Throws OfficeError.
void writeCsv(const Sheet& sheet, const QString& path, QChar separator = QLatin1Char(';'));
}  // namespace lmw::office
