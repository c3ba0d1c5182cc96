/*
 * Offers each printer Qt knows of as a port and connects the print dialog to the current printer's
 * settings. Measurements come from short-lived QPrinter objects set to the asked sheet, while a
 * job gets a device of its own from createDevice. installSystemPrinters has to run before these
 * printers appear in the shared list.
 */
#include "platform/printer/ui/QtPrinters.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/printer/PagedPort.h"

namespace lmw::printer {

namespace {

class QtPort : public PagedPort {
 public:
  explicit QtPort(QPrinterInfo info) : info_(std::move(info)), probe_(info_, QPrinter::HighResolution) {}
  QString name() const override { return info_.printerName(); }
  QString port() const override { return {}; }
  bool canDuplex() const override {
    // One two-sided mode is enough, whichever edge it turns on.
    const auto modes = info_.supportedDuplexModes();
    return modes.contains(QPrinter::DuplexLongSide) || modes.contains(QPrinter::DuplexShortSide) ||
           modes.contains(QPrinter::DuplexAuto);
  }
  double ppiX() const override { return probe_.resolution(); }
  double ppiY() const override { return probe_.resolution(); }

  QSizeF printableSize(const JobSettings& s) const override {
    // A fresh QPrinter for each question, as setting the layout on probe_ would change the port's
    // state.
    QPrinter p(info_, QPrinter::HighResolution);
    p.setPageLayout(pageLayout(s.paper, s.orientation));
    return p.pageRect(QPrinter::DevicePixel).size();
  }
  QSizeF offset(const JobSettings& s) const override {
    QPrinter p(info_, QPrinter::HighResolution);
    p.setPageLayout(pageLayout(s.paper, s.orientation));
    const QRectF page = p.pageRect(QPrinter::DevicePixel), paper = p.paperRect(QPrinter::DevicePixel);
    // The distance from the sheet's corner to the printable area, which is zero where the printer
    // reaches the edges.
    return QSizeF(page.left() - paper.left(), page.top() - paper.top());
  }

 protected:
  std::unique_ptr<QPagedPaintDevice> createDevice(const JobSettings& s) override {
    auto p = std::make_unique<QPrinter>(info_, QPrinter::HighResolution);
    p->setDocName(s.title);
    // A count of zero or less still prints one copy.
    p->setCopyCount(std::max(1, s.copies));
    p->setDuplex(s.duplex == Duplex::LongEdge    ? QPrinter::DuplexLongSide
                 : s.duplex == Duplex::ShortEdge ? QPrinter::DuplexShortSide
                                                 : QPrinter::DuplexNone);
    return p;
  }
  bool finish(QPagedPaintDevice&, const JobSettings&, const std::vector<std::pair<Paper, Orientation>>&,
              bool ok) override {
    return ok;
  }

 private:
  QPrinterInfo info_;
  // Built from info_, so it must stay declared after it: members are initialised in order of
  // declaration.
  QPrinter probe_;
};

}  // namespace

std::vector<std::shared_ptr<PrinterPort>> QtBackend::printers() {
  std::vector<std::shared_ptr<PrinterPort>> out;
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) out.push_back(std::make_shared<QtPort>(info));
  return out;
}

void installSystemPrinters() {
  // Static because Printer keeps only a bare pointer to it.
  static QtBackend backend;
  static bool done = false;
  if (done) return;
  // A second installation would put the same backend in the list again and show its printers
  // twice.
  done = true;
  Printer& p = currentPrinter();
  p.installBackend(&backend);
  // Chosen after the installation, since only a name already in the list can be found.
  const QString def = QPrinterInfo::defaultPrinterName();
  if (!def.isEmpty()) p.setPrinterName(def);
}

bool showPrintDialog(QWidget* parent, int pageCount) {
  Printer& cur = currentPrinter();
  // No printer to choose: the job asks for its PDF file when it starts.
  if (!cur.hasSystemPrinter() && cur.hasPdfRoute()) return true;
  QPrinter q(QPrinterInfo::printerInfo(cur.printerName()), QPrinter::HighResolution);
  q.setCopyCount(cur.settings.copies);
  q.setPageOrientation(cur.settings.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
  QPrintDialog dlg(&q, parent);
  // With a count of zero or less the dialog gets no page limits.
  if (pageCount > 0) dlg.setMinMax(1, pageCount);
  // Cancelling returns before anything is copied back, so the current printer and its settings
  // stay as they were.
  if (dlg.exec() != QDialog::Accepted) return false;
  // An empty name from the dialog keeps the printer chosen before.
  if (!q.printerName().isEmpty()) cur.setPrinterName(q.printerName());
  cur.settings.copies = q.copyCount();
  cur.settings.duplex = q.duplex() == QPrinter::DuplexLongSide    ? Duplex::LongEdge
                        : q.duplex() == QPrinter::DuplexShortSide ? Duplex::ShortEdge
                                                                  : Duplex::None;
  cur.settings.orientation =
      q.pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape : Orientation::Portrait;
  return true;
}

}  // namespace lmw::printer
