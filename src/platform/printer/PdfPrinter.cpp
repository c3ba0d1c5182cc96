#include "platform/printer/PdfPrinter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPdfWriter>
#include <utility>

#include "platform/printer/PagedPort.h"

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

 protected:
  std::unique_ptr<QPagedPaintDevice> createDevice(const JobSettings& s) override {
    if (!next_.isEmpty()) {
      file_ = std::exchange(next_, QString());
      // A folder that cannot take the file fails the job here, before a
      // writer is made over a file that cannot be opened.
      QFile probe(file_);
      if (!probe.open(QIODevice::WriteOnly)) return nullptr;
      probe.close();
    } else {
      if (!QDir().mkpath(folder_)) return nullptr;
      int n = 1;
      do {
        file_ = QDir(folder_).filePath(QStringLiteral("job-%1.pdf").arg(n++, 4, 10, QLatin1Char('0')));
      } while (QFile::exists(file_));
    }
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
    QJsonObject o;
    o[QStringLiteral("printer")] = name();
    o[QStringLiteral("title")] = s.title;
    o[QStringLiteral("orientation")] = orientationName(s.orientation);
    o[QStringLiteral("paperWidth")] = s.paper.width;
    o[QStringLiteral("paperHeight")] = s.paper.height;
    o[QStringLiteral("duplex")] = duplexName(s.duplex);
    o[QStringLiteral("copies")] = s.copies;
    o[QStringLiteral("pages")] = static_cast<int>(sheets.size());
    QJsonArray pages;
    for (const auto& [paper, orientation] : sheets)
      pages.append(QJsonArray{paper.width, paper.height, orientationName(orientation)});
    o[QStringLiteral("sheets")] = pages;
    o[QStringLiteral("file")] = file_;
    o[QStringLiteral("ok")] = ok;
    QDir().mkpath(folder_);
    QFile j(QDir(folder_).filePath(QStringLiteral("journal.jsonl")));
    if (!j.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray line = QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
    return j.write(line) == line.size() && j.flush();
  }

 private:
  QString folder_;
  QString name_, port_;
  QString file_;
  QString next_;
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
