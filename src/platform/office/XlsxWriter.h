#pragma once
#include <QString>

namespace lmw::office {
class Workbook;
// Writes the workbook as an Office Open XML file (.xlsx); throws OfficeError.
void writeXlsx(const Workbook& book, const QString& path);
}  // namespace lmw::office
