#include "platform/printer/PdfPrinter.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPdfWriter>
#include <memory>
#include <utility>

#include "platform/printer/PagedPort.h"
#include "platform/printer/PdfCanvas.h"
#include "platform/printer/RecordingCanvas.h"

namespace lmw::printer {

namespace {

constexpr int kPdfDpi = 600;

QString duplexName(Duplex d) {
  switch (d) {
    case Duplex::LongEdge: return QStringLiteral("long");
    case Duplex::ShortEdge: return QStringLiteral("short");
    case Duplex::None: break;
  }
  return QStringLiteral("none");
}

QString orientationName(Orientation o) {
  return o == Orientation::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
}

class PdfPort : public PagedPort {
 public:
  explicit PdfPort(QString folder, QString name = QStringLiteral("PDF"), QString port = {})
      : folder_(std::move(folder)), name_(std::move(name)), port_(port.isEmpty() ? folder_ : std::move(port)) {}
  QString name() const override { return name_; }
  QString port() const override { return port_; }
  double ppiX() const override { return kPdfDpi; }
  double ppiY() const override { return kPdfDpi; }
  void setNextFile(const QString& f) { next_ = f; }

  // A job is written by our own PDF canvas; what it cannot draw moves the
  // job onto Qt's PDF writer over the same file (see PdfCanvas).
  bool begin(const JobSettings& s) override {
    file_open_.reset();  // of a job never ended
    if (!pickFile()) return false;
    job_ = s;
    sheets_.assign(1, {s.paper, s.orientation});
    hasNext_ = false;
    painted_ = false;
    if (!own_)
      own_ = std::make_unique<PdfCanvas>(kPdfDpi, PdfCanvas::Painted{[this]() -> Canvas& {
                                                                  painted_ = PagedPort::begin(job_);
                                                                  if (!painted_) return sink_;
                                                                  return PagedPort::canvas();
                                                                },
                                                                [this](const Paper& paper, Orientation o) {
                                                                  if (!painted_) return;
                                                                  PagedPort::setNextPage(paper, o);
                                                                  PagedPort::newPage();
                                                                }});
    own_->begin(s.paper, s.orientation);
    open_ = true;
    return true;
  }

  Canvas& canvas() override { return *own_; }

  void setNextPage(const Paper& paper, Orientation o) override {
    if (open_ && !own_->direct()) return PagedPort::setNextPage(paper, o);
    next_sheet_ = {paper, o};
    hasNext_ = true;
  }

  void newPage() override {
    if (!open_) return;
    if (!own_->direct()) {
      // A sheet asked for before the job moved is the next page's still.
      if (hasNext_ && painted_) PagedPort::setNextPage(next_sheet_.first, next_sheet_.second);
      hasNext_ = false;
      if (painted_) PagedPort::newPage();
      return;
    }
    const std::pair<Paper, Orientation> sheet = hasNext_ ? next_sheet_ : std::pair{job_.paper, job_.orientation};
    hasNext_ = false;
    own_->newPage(sheet.first, sheet.second);
    sheets_.push_back(sheet);
  }

  void drawPages(int pages, const std::function<void(Canvas&, int)>& drawPage, bool last) override {
    if (!open_ || pages < 1) return;
    drawPage(*own_, 0);
    // The first page drawn here gives the canvas the job's fonts, which the
    // parts then draw with. The job's last pages go into its file as they
    // are drawn: it is opened here, and end() writes the rest.
    if (pages > 1 && open_ && own_->direct() && !hasNext_) {
      if (last) {
        file_open_ = std::make_unique<QFile>(file_);
        if (!file_open_->open(QIODevice::WriteOnly | QIODevice::Truncate)) file_open_.reset();
      }
      if (own_->drawPagesInParts(1, pages, drawPage, job_.paper, job_.orientation, last, file_open_.get())) {
        sheets_.insert(sheets_.end(), size_t(pages - 1), {job_.paper, job_.orientation});
        return;
      }
      file_open_.reset();  // written anew at the end
    }
    for (int p = 1; p < pages; ++p) {
      newPage();
      drawPage(canvas(), p);
    }
  }

  bool end() override {
    if (!open_) return false;
    open_ = false;
    std::unique_ptr<QFile> opened = std::move(file_open_);
    if (!own_->direct()) {
      opened.reset();
      return painted_ && PagedPort::end();
    }
    QFile f(file_);
    const bool ok = (opened || f.open(QIODevice::WriteOnly | QIODevice::Truncate)) &&
                    own_->writeDocument(job_.title, opened ? *opened : f) && (opened ? *opened : f).flush();
    if (opened) opened->close();
    f.close();
    const bool done = journal(job_, sheets_, ok);
    return ok && done;
  }

 protected:
  std::unique_ptr<QPagedPaintDevice> createDevice(const JobSettings& s) override {
    auto w = std::make_unique<QPdfWriter>(file_);
    w->setResolution(kPdfDpi);
    w->setTitle(s.title);
    w->setCreator(QStringLiteral("lmw"));
    return w;
  }

  double deviceDpiX(QPagedPaintDevice&) const override { return kPdfDpi; }
  double deviceDpiY(QPagedPaintDevice&) const override { return kPdfDpi; }

  bool finish(QPagedPaintDevice&, const JobSettings& s, const std::vector<std::pair<Paper, Orientation>>& sheets,
              bool ok) override {
    return journal(s, sheets, ok);
  }

 private:
  // The job's file: the one asked for, or the next free number of the
  // folder. A folder that cannot take the file fails the job here.
  bool pickFile() {
    if (!next_.isEmpty()) {
      file_ = std::exchange(next_, QString());
      QFile probe(file_);
      if (!probe.open(QIODevice::WriteOnly)) return false;
      probe.close();
      return true;
    }
    if (!QDir().mkpath(folder_)) return false;
    int n = 1;
    do {
      file_ = QDir(folder_).filePath(QStringLiteral("job-%1.pdf").arg(n++, 4, 10, QLatin1Char('0')));
    } while (QFile::exists(file_));
    return true;
  }

  bool journal(const JobSettings& s, const std::vector<std::pair<Paper, Orientation>>& sheets, bool ok) {
    QJsonObject o;
    o[QStringLiteral("printer")] = name();
    o[QStringLiteral("title")] = s.title;
    o[QStringLiteral("orientation")] = orientationName(s.orientation);
    o[QStringLiteral("paperWidth")] = s.paper.width;
    o[QStringLiteral("paperHeight")] = s.paper.height;
    o[QStringLiteral("duplex")] = duplexName(s.duplex);
    o[QStringLiteral("copies")] = s.copies;
    o[QStringLiteral("pages")] = static_cast<int>(sheets.size());
    // A sheet of tags runs to hundreds of pages: their list is written as
    // the JSON writer writes it, without a value made for each.
    const QByteArray mark = "@sheets@";
    o[QStringLiteral("sheets")] = QString::fromLatin1(mark);
    o[QStringLiteral("file")] = file_;
    o[QStringLiteral("ok")] = ok;
    // Pages mostly run on one sheet: its text made once for the run.
    QByteArray pages = "[", piece;
    pages.reserve(qsizetype(sheets.size()) * 25 + 2);
    const std::pair<Paper, Orientation>* last = nullptr;
    for (const auto& sheet : sheets) {
      if (!last || !(sheet == *last)) {
        piece = '[' + QByteArray::number(sheet.first.width) + ',' + QByteArray::number(sheet.first.height) + ",\"" +
                orientationName(sheet.second).toLatin1() + "\"]";
        last = &sheet;
      }
      if (pages.size() > 1) pages += ',';
      pages += piece;
    }
    pages += ']';
    QDir().mkpath(folder_);
    QFile j(QDir(folder_).filePath(QStringLiteral("journal.jsonl")));
    if (!j.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray line =
        QJsonDocument(o).toJson(QJsonDocument::Compact).replace("\"sheets\":\"" + mark + '"', "\"sheets\":" + pages) + '\n';
    return j.write(line) == line.size() && j.flush();
  }

  QString folder_;
  QString name_, port_;
  QString file_;
  QString next_;
  JobSettings job_;
  std::vector<std::pair<Paper, Orientation>> sheets_;
  std::pair<Paper, Orientation> next_sheet_;
  bool hasNext_ = false;
  bool painted_ = false;
  bool open_ = false;
  std::unique_ptr<PdfCanvas> own_;  // kept from job to job with its fonts
  std::unique_ptr<QFile> file_open_;        // the job's file, while its last pages go into it
  RecordingCanvas sink_{kPdfDpi, kPdfDpi};  // draws nothing where Qt's writer could not start
};

}  // namespace

QString PdfBackend::defaultFolder() {
  const QString env = qEnvironmentVariable("LMW_PDF_PRINTER_DIR");
  return env.isEmpty() ? QDir(QDir::tempPath()).filePath(QStringLiteral("lmw-pdf")) : env;
}

PdfBackend::PdfBackend(QString folder) : folder_(folder.isEmpty() ? defaultFolder() : std::move(folder)) {}

std::vector<std::shared_ptr<PrinterPort>> PdfBackend::printers() {
  if (!port_ || port_->port() != folder_) port_ = std::make_shared<PdfPort>(folder_);
  return {port_};
}

void PdfBackend::setNextFile(const QString& file) {
  printers();
  static_cast<PdfPort*>(port_.get())->setNextFile(file);
}

std::shared_ptr<PrinterPort> makePdfPort(const QString& folder, const QString& name, const QString& port) {
  return std::make_shared<PdfPort>(folder, name, port);
}

std::vector<QJsonObject> readPdfJournal(const QString& folder) {
  std::vector<QJsonObject> out;
  QFile j(QDir(folder).filePath(QStringLiteral("journal.jsonl")));
  if (!j.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : j.readAll().split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    out.push_back(QJsonDocument::fromJson(line).object());
  }
  return out;
}

}  // namespace lmw::printer
