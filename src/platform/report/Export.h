#pragma once
// Exports of a prepared report: PDF, spreadsheets (xlsx, ods, SpreadsheetML
// and csv, one cell per text box on a grid derived from the boxes' edges),
// RTF, and pictures (one file per page: the file itself for page 1, then
// "name_2.png" ...).
#include <QString>
#include <QStringList>

namespace lmw::ini {
class IniFile;
}

namespace lmw::report {

class PreparedReport;

enum class ExportFormat { Pdf, Xlsx, Ods, Csv, Rtf, SpreadsheetXml, Png, Jpeg, Bmp };

// ".pdf", ".xlsx", ... and the file-dialog filter of a format.
QString exportExtension(ExportFormat f);
QString exportFilter(ExportFormat f);

// What an exported file says of itself: the title names the sheet of a
// spreadsheet too; author and subject go into a PDF's metadata.
struct DocumentInfo {
  QString title;
  QString author;
  QString subject;
};

// Throws std::runtime_error (office::OfficeError for the office writers)
// when the file cannot be written; a written file is complete.
void exportReport(const PreparedReport& r, ExportFormat f, const QString& file, const DocumentInfo& info);
void exportReport(const PreparedReport& r, ExportFormat f, const QString& file, const QString& title);
// The files a picture export writes for a report of n pages.
QStringList pictureFiles(const QString& file, int pages);
// The folder the report exports offer: [Dirs] DirExpDoc of the workstation's
// settings, else the fallback (the configured export folder).
QString exportFolder(const ini::IniFile& workstation, const QString& fallback);
// Remembers the folder of a written file there.
void rememberExportFolder(ini::IniFile& workstation, const QString& file);

}  // namespace lmw::report
