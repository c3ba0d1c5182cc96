#pragma once
// The process-wide current printer: the list of printers of every installed
// backend, the one chosen, the settings of the next job (title, orientation,
// paper in 0.1 mm, duplex, copies) and the job itself (begin, canvas, new
// page, end). The PDF backend is always there, so a machine without a
// printer still prints (to files); the Qt backend (CUPS queues) is installed
// by the window layer.
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lmw::printer {

class Canvas;
class PdfBackend;

enum class Orientation { Portrait, Landscape };
enum class Duplex { None, LongEdge, ShortEdge };

struct Paper {  // portrait width and height, 0.1 mm
  int width = 2100, height = 2970;
  static Paper a4() { return {2100, 2970}; }
  static Paper a5() { return {1480, 2100}; }
  static Paper legal() { return {2150, 3550}; }
  static Paper letter() { return {2150, 2790}; }
  bool operator==(const Paper&) const = default;
  // The sheet in mm as it lies for the orientation.
  QSizeF sizeMm(Orientation o) const;
};

struct JobSettings {
  QString title;
  // The name a file of the job is proposed under where the job goes to a
  // file (no printer); empty: "Документ". Cleared by each job.
  QString documentName;
  Orientation orientation = Orientation::Portrait;
  Paper paper;
  Duplex duplex = Duplex::None;
  int copies = 1;
};

// One printer of a backend and a job on it.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual QString name() const = 0;
  virtual QString port() const { return {}; }
  virtual double ppiX() const = 0;
  virtual double ppiY() const = 0;
  // Measurements in device pixels for the settings: the sheet, the printable
  // area and its offset from the sheet's corner.
  virtual QSizeF paperSize(const JobSettings& s) const;
  virtual QSizeF printableSize(const JobSettings& s) const { return paperSize(s); }
  virtual QSizeF offset(const JobSettings&) const { return {}; }
  // Whether the printer prints on both sides (a job's duplex is ignored
  // where it cannot).
  virtual bool canDuplex() const { return true; }

  virtual bool begin(const JobSettings& s) = 0;  // false: the job could not start
  virtual Canvas& canvas() = 0;
  // The sheet of the next page where it differs from the job's (a report
  // whose second page lies in landscape).
  virtual void setNextPage(const Paper& paper, Orientation o) = 0;
  virtual void newPage() = 0;
  // Pages from the current one on: page p by drawPage(canvas, p), a new
  // page before each after the first. A port may draw them at once (the
  // PDF printer, see PdfCanvas::drawPagesInParts); this one draws them one
  // after the next. last: nothing more is drawn in the job (Printer::
  // drawLastPages), so a port need not keep them to draw them again.
  virtual void drawPages(int pages, const std::function<void(Canvas&, int page)>& drawPage, bool last);
  virtual bool end() = 0;  // false: the job failed
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::vector<std::shared_ptr<PrinterPort>> printers() = 0;
};

// "HP LaserJet on USB001" -> "HP LaserJet"; a name without a port is itself.
QString printerNameOf(const QString& entry);

// What a print command does on a machine without a printer of its own
// (only the PDF printer): askFile is asked for the PDF file to write the job
// into (empty: the operator declined, the job does not start; no value: the
// job goes into the PDF printer's folder as it would unasked); failed is
// told the file that could not be written. The window layer installs it; with
// none installed such jobs go into the PDF printer's folder unasked.
struct PdfRoute {
  std::function<std::optional<QString>(const JobSettings& s)> askFile;
  std::function<void(const QString& file)> failed;
};

class Printer {
 public:
  Printer();
  ~Printer();
  // Backends are asked for their printers in the order installed; the PDF
  // backend comes last. Not owned.
  void installBackend(Backend* b);
  void removeBackend(Backend* b);
  void refresh();  // asks the backends again
  // Where the PDF printer puts its files and journal (tests, a machine's
  // setting); empty: the default folder.
  void setPdfFolder(const QString& folder);
  QString pdfFolder() const;

  QStringList printers() const;  // "name" or "name on port"
  // Whether a backend other than the PDF printer gave a printer.
  bool hasSystemPrinter() const { return systemCount_ > 0; }
  void setPdfRoute(PdfRoute r) { route_ = std::move(r); }
  bool hasPdfRoute() const { return static_cast<bool>(route_.askFile); }
  // The file the open job (or the last one) was routed into; empty when it
  // was not routed.
  const QString& routedFile() const { return routed_; }
  int printerIndex() const { return index_; }
  void setPrinterIndex(int i);  // -1 or out of range: the default (first)
  bool setPrinterName(const QString& name);  // false when no printer has it
  QString printerName() const;
  PrinterPort* port() const;

  JobSettings settings;  // the next job's
  bool printing() const { return printing_; }
  int pageNumber() const { return page_; }

  double ppiX() const;
  double ppiY() const;
  QSizeF pageSize() const;      // printable area, device pixels
  QSizeF paperSize() const;     // the sheet, device pixels
  QSizeF offset() const;        // printable area from the sheet's corner

  bool beginDoc();
  Canvas& canvas();  // throws std::logic_error outside a job
  void newPage();
  // Pages from the current one on, as newPage and canvas() would draw them
  // (see PrinterPort::drawPages): drawPage may be called from several
  // threads at once, each with a canvas of its own.
  void drawPages(int pages, const std::function<void(Canvas&, int page)>& drawPage);
  // The same, as the job's last pages: till endDoc nothing more is drawn
  // (canvas() throws, newPage and drawPages do nothing).
  void drawLastPages(int pages, const std::function<void(Canvas&, int page)>& drawPage);
  void setNextPage(const Paper& paper, Orientation o);
  bool endDoc();

 private:
  std::vector<Backend*> backends_;
  std::vector<std::shared_ptr<PrinterPort>> ports_;
  std::unique_ptr<PdfBackend> pdf_;
  int index_ = 0;
  bool printing_ = false;
  bool lastDrawn_ = false;  // the job's last pages are drawn
  int page_ = 0;
  std::shared_ptr<PrinterPort> jobPort_;
  int systemCount_ = 0;
  PdfRoute route_;
  QString routed_;
};

Printer& currentPrinter();

// Makes the named printer the user's default printer of the system (the CUPS
// user default, "lpoptions -d"); the PDF printer's default is written into
// "defaults.jsonl" of its folder instead. A setter installed here (tests)
// replaces both. False when it could not be made.
using DefaultPrinterSetter = std::function<bool(const QString& name)>;
void setDefaultPrinterSetter(DefaultPrinterSetter setter);
bool makeDefaultPrinter(const QString& name);

// Runs a job on the named printer and makes the printer chosen before it
// current again, whatever the job did. False when there is no such printer.
bool printOnNamed(const QString& name, const std::function<void(Printer&)>& job);

}  // namespace lmw::printer
