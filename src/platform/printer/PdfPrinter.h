#pragma once
// The PDF printer: each job is one PDF file in a folder, and one JSON line of
// the job (printer, title, orientation, paper, duplex, copies, page count,
// each page's sheet, file) is appended to "journal.jsonl" there. Tests read the journal; a
// machine without a printer prints to it, or, with the PDF route of the window layer, into
// the file the operator names. The folder is LMW_PDF_PRINTER_DIR
// or "lmw-pdf" in the temporary folder.
#include <QJsonObject>
#include <QString>
#include <memory>

#include "platform/printer/Printer.h"

namespace lmw::printer {

class PdfBackend : public Backend {
 public:
  explicit PdfBackend(QString folder = {});
  std::vector<std::shared_ptr<PrinterPort>> printers() override;
  const QString& folder() const { return folder_; }
  void setFolder(const QString& f) { folder_ = f; }
  static QString defaultFolder();
  // The next job of the PDF printer writes this file instead of a numbered
  // one of the folder (a job routed to a file the operator chose).
  void setNextFile(const QString& file);

 private:
  QString folder_;
  std::shared_ptr<PrinterPort> port_;
};

// A printer of that name and port that prints into the PDF folder like the
// PDF printer (stands for a named printer of a machine in tests).
std::shared_ptr<PrinterPort> makePdfPort(const QString& folder, const QString& name, const QString& port);

// How many times a port has opened its folder's journal in this process: a
// port keeps it open from job to job, and opens it again only where the
// path no longer names the file it holds.
long long pdfJournalOpens();

// The journal lines of a folder, oldest first.
std::vector<QJsonObject> readPdfJournal(const QString& folder);

}  // namespace lmw::printer
