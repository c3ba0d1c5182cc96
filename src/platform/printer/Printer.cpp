/*
 * Runs print jobs on one port at a time, picked from a list that holds the backends' ports first
 * and the PDF printer's last. beginDoc takes hold of the chosen port and may first route the job
 * to a file the operator names; page calls then go to that port until endDoc releases it.
 * Rebuilding the list keeps the choice by name. The free functions below act on the single shared
 * Printer, apart from default setting, which may go to an installed setter or to lpoptions.
 */
#include "platform/printer/Printer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <stdexcept>
#include <utility>

#include "platform/printer/PdfPrinter.h"

namespace lmw::printer {

QSizeF Paper::sizeMm(Orientation o) const {
  const QSizeF s(width / 10.0, height / 10.0);
  return o == Orientation::Landscape ? s.transposed() : s;
}

QSizeF PrinterPort::paperSize(const JobSettings& s) const {
  const QSizeF mm = s.paper.sizeMm(s.orientation);
  // Millimetres to device pixels by 25.4 mm to the inch: upright A4 at 300 ppi gives about 2480 x
  // 3508.
  return QSizeF(mm.width() * ppiX() / 25.4, mm.height() * ppiY() / 25.4);
}

QString printerNameOf(const QString& entry) {
  // The last " on " separates the port, so "A on B on USB001" yields "A on B". An entry that
  // begins with " on " stays whole, since nothing would be left as the name.
  const qsizetype at = entry.lastIndexOf(QLatin1String(" on "));
  return at > 0 ? entry.left(at) : entry;
}

namespace {
QString entryOf(const PrinterPort& p) {
  return p.port().isEmpty() ? p.name() : p.name() + QLatin1String(" on ") + p.port();
}
}  // namespace

Printer::Printer() : pdf_(std::make_unique<PdfBackend>()) { refresh(); }
Printer::~Printer() = default;

void Printer::installBackend(Backend* b) {
  backends_.push_back(b);
  refresh();
}

void Printer::removeBackend(Backend* b) {
  std::erase(backends_, b);
  refresh();
}

void Printer::setPdfFolder(const QString& folder) {
  pdf_->setFolder(folder.isEmpty() ? PdfBackend::defaultFolder() : folder);
  refresh();
}

QString Printer::pdfFolder() const { return pdf_->folder(); }

void Printer::refresh() {
  // Read before the list is cleared, because index_ means something only against the old list. The
  // constructor arrives here with no ports and so has no name to keep.
  const QString chosen = ports_.empty() ? QString() : printerName();
  ports_.clear();
  for (Backend* b : backends_)
    for (auto& p : b->printers()) ports_.push_back(std::move(p));
  // Counted before the PDF ports are added: zero means there is only the PDF printer, which is
  // what lets beginDoc ask for a file.
  systemCount_ = static_cast<int>(ports_.size());
  for (auto& p : pdf_->printers()) ports_.push_back(std::move(p));
  // setPrinterName leaves the index alone when it finds nothing, so a printer that has gone falls
  // back to the first entry.
  index_ = 0;
  if (!chosen.isEmpty()) setPrinterName(chosen);
}

QStringList Printer::printers() const {
  QStringList out;
  for (const auto& p : ports_) out << entryOf(*p);
  return out;
}

void Printer::setPrinterIndex(int i) { index_ = (i >= 0 && i < static_cast<int>(ports_.size())) ? i : 0; }

bool Printer::setPrinterName(const QString& name) {
  const QString want = printerNameOf(name);
  for (size_t i = 0; i < ports_.size(); ++i) {
    // The whole entry is compared too, for a printer whose own name contains " on ": "Lab on 2" is
    // cut to "Lab" in want, yet still matches as an entry.
    if (ports_[i]->name() == want || entryOf(*ports_[i]) == name) {
      index_ = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

QString Printer::printerName() const { return ports_.empty() ? QString() : ports_[index_]->name(); }
PrinterPort* Printer::port() const { return ports_.empty() ? nullptr : ports_[index_].get(); }

double Printer::ppiX() const { return port()->ppiX(); }
double Printer::ppiY() const { return port()->ppiY(); }
QSizeF Printer::pageSize() const { return port()->printableSize(settings); }
QSizeF Printer::paperSize() const { return port()->paperSize(settings); }
QSizeF Printer::offset() const { return port()->offset(settings); }

bool Printer::beginDoc() {
  if (printing_) return false;
  // Taken out before anything can fail, so a declined or failed job also uses up the name. The
  // other settings stay for the next job.
  const QString docName = std::exchange(settings.documentName, QString());
  routed_.clear();
  // Shared ownership keeps the port alive till the job ends, even if refresh empties the list
  // meanwhile.
  jobPort_ = ports_[index_];
  // Without a printer of the machine the job goes to a PDF file the
  // operator names, rather than unseen into the PDF printer's folder.
  if (route_.askFile && systemCount_ == 0) {
    JobSettings asked = settings;
    asked.documentName = docName;
    if (const std::optional<QString> file = route_.askFile(asked)) {
      if (file->isEmpty()) {
        jobPort_.reset();
        return false;
      }
      // Set before the port begins, so that a failed start can still report the file.
      routed_ = *file;
      pdf_->setNextFile(routed_);
    }
  }
  if (!jobPort_->begin(settings)) {
    jobPort_.reset();
    if (!routed_.isEmpty() && route_.failed) route_.failed(routed_);
    return false;
  }
  printing_ = true;
  lastDrawn_ = false;
  // The first page is open as soon as the job is, without a newPage.
  page_ = 1;
  return true;
}

Canvas& Printer::canvas() {
  if (!printing_) throw std::logic_error("printer: no job is open");
  if (lastDrawn_) throw std::logic_error("printer: the job's last pages are drawn");
  return jobPort_->canvas();
}

void Printer::newPage() {
  if (!printing_ || lastDrawn_) return;
  jobPort_->newPage();
  ++page_;
}

void PrinterPort::drawPages(int pages, const std::function<void(Canvas&, int)>& drawPage, bool) {
  for (int p = 0; p < pages; ++p) {
    if (p > 0) newPage();
    // The canvas is fetched anew for each page, after newPage, as a port may hand out another one.
    drawPage(canvas(), p);
  }
}

void Printer::drawPages(int pages, const std::function<void(Canvas&, int)>& drawPage) {
  if (!printing_ || lastDrawn_ || pages < 1) return;
  jobPort_->drawPages(pages, drawPage, false);
  // The port turns the pages itself, past Printer::newPage, so they are counted here. The first is
  // the current page: three pages drawn from page 2 end on page 4.
  page_ += pages - 1;
}

void Printer::drawLastPages(int pages, const std::function<void(Canvas&, int)>& drawPage) {
  if (!printing_ || lastDrawn_ || pages < 1) return;
  // Set before drawing, so drawPage must use the canvas it is given; Printer::canvas() already
  // throws inside it.
  lastDrawn_ = true;
  jobPort_->drawPages(pages, drawPage, true);
  page_ += pages - 1;
}

void Printer::setNextPage(const Paper& paper, Orientation o) {
  if (printing_ && !lastDrawn_) jobPort_->setNextPage(paper, o);
}

bool Printer::endDoc() {
  if (!printing_) return false;
  // The job counts as closed even when the port's end fails, so another can begin. routed_ stays
  // readable until then.
  printing_ = false;
  const bool ok = jobPort_->end();
  jobPort_.reset();
  if (!ok && !routed_.isEmpty() && route_.failed) route_.failed(routed_);
  return ok;
}

Printer& currentPrinter() {
  static Printer p;
  return p;
}

bool printOnNamed(const QString& name, const std::function<void(Printer&)>& job) {
  Printer& p = currentPrinter();
  const int before = p.printerIndex();
  if (!p.setPrinterName(name)) return false;
  struct Restore {
    Printer& p;
    int index;
    // A destructor puts the printer back even when the job throws.
    ~Restore() { p.setPrinterIndex(index); }
  } restore{p, before};
  job(p);
  return true;
}

namespace {
DefaultPrinterSetter& defaultSetter() {
  static DefaultPrinterSetter s;
  return s;
}
}  // namespace

void setDefaultPrinterSetter(DefaultPrinterSetter setter) { defaultSetter() = std::move(setter); }

bool makeDefaultPrinter(const QString& name) {
  if (defaultSetter()) return defaultSetter()(name);
  Printer& p = currentPrinter();
  const QStringList list = p.printers();
  for (qsizetype i = 0; i < list.size(); ++i) {
    // The name is compared without its port. Names not in the list, like listed ones other than
    // "PDF", go on to lpoptions.
    if (printerNameOf(list[i]) != name) continue;
    if (name == QLatin1String("PDF")) {
      // The PDF printer is ours: its default is kept beside its journal.
      QFile j(QDir(p.pdfFolder()).filePath(QStringLiteral("defaults.jsonl")));
      if (!QDir().mkpath(p.pdfFolder()) || !j.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
      QJsonObject o;
      o[QStringLiteral("default")] = name;
      return j.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n') > 0;
    }
    break;
  }
  // A queue of the system: the user's default of CUPS; the name is one
  // argument, never read by a shell.
  QProcess lp;
  lp.start(QStringLiteral("lpoptions"), {QStringLiteral("-d"), name});
  // Blocks the caller for up to ten seconds; false also covers a program that could not be
  // started.
  if (!lp.waitForFinished(10000)) {
    lp.kill();
    return false;
  }
  return lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
}

}  // namespace lmw::printer
