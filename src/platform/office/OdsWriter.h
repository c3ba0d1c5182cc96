#pragma once
#include <QString>

namespace lmw::office {
class Workbook;
// Writes the workbook as an OpenDocument spreadsheet (.ods); throws OfficeError.
void writeOds(const Workbook& book, const QString& path);
// "=SUM(A1:B2;C3)" in the API grammar -> "of:=SUM([.A1:.B2];[.C3])".
QString odfFormula(const QString& formula);
}  // namespace lmw::office
