#pragma once
// Printing on a machine without a printer: every print job offers to save
// the document as a PDF file instead. The operator is asked, names the file
// through the save dialog of the common windows, and is told when the file
// cannot be written. Unattended runs keep printing into the PDF printer's
// folder, as nobody is there to answer.
#include <QString>

namespace lmw::print {

inline constexpr const char* kNoPrinterQuestion = "Принтер не установлен. Сохранить документ в файл PDF ?";

// Installs the route into the current printer (once per run is enough; a
// second call replaces it).
void installPdfRoute();

// The file name proposed for a document: its name with the characters a
// file name cannot hold replaced, and ".pdf"; "Документ.pdf" for none.
QString PdfProposedName(const QString& documentName);

}  // namespace lmw::print
