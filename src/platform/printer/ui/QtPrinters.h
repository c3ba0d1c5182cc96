#pragma once
// The printers of the system (CUPS queues) as a backend of the current
// printer, and the print dialog over the current printer.
#include "platform/printer/Printer.h"

class QWidget;

namespace lmw::printer {

class QtBackend : public Backend {
 public:
  std::vector<std::shared_ptr<PrinterPort>> printers() override;
};

// Installs the system's printers into the current printer once, ahead of the
// PDF printer; the default queue becomes current.
void installSystemPrinters();

// The print dialog: the operator chooses the printer, copies, duplex and
// orientation of the current printer's next job. False when cancelled.
// Without a printer of the machine (and a PDF route installed) there is
// nothing to choose: true at once, and the job asks for its file.
bool showPrintDialog(QWidget* parent, int pageCount = 0);

}  // namespace lmw::printer
