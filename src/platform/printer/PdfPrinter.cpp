#include "platform/printer/PdfPrinter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPdfWriter>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <memory>
#include <string>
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

std::atomic<long long> journalOpens{0};

// A string as Qt's JSON writer writes it: UTF-8, the quote, the backslash
// and the controls escaped (those without a short form as \u00xx), and a
// surrogate without its pair as \uxxxx.
void appendJsonString(std::string& out, QStringView text) {
  static constexpr char hex[] = "0123456789abcdef";
  auto escaped = [&out](char16_t u) {
    const char e[6] = {'\\', 'u', hex[(u >> 12) & 0xf], hex[(u >> 8) & 0xf], hex[(u >> 4) & 0xf], hex[u & 0xf]};
    out.append(e, 6);
  };
  out += '"';
  const char16_t* p = text.utf16();
  const char16_t* const end = p + text.size();
  while (p != end) {
    const char16_t u = *p++;
    if (u < 0x80) {
      if (u >= 0x20 && u != '"' && u != '\\') {
        out += char(u);
        continue;
      }
      switch (u) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: escaped(u); break;
      }
    } else if (u < 0x800) {
      const char e[2] = {char(0xc0 | (u >> 6)), char(0x80 | (u & 0x3f))};
      out.append(e, 2);
    } else if (!QChar::isSurrogate(u)) {
      const char e[3] = {char(0xe0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3f)), char(0x80 | (u & 0x3f))};
      out.append(e, 3);
    } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
      const char32_t c = QChar::surrogateToUcs4(u, *p++);
      const char e[4] = {char(0xf0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3f)), char(0x80 | ((c >> 6) & 0x3f)),
                         char(0x80 | (c & 0x3f))};
      out.append(e, 4);
    } else {
      escaped(u);
    }
  }
  out += '"';
}

void appendNumber(std::string& out, long long v) {
  char b[24];
  out.append(b, size_t(std::to_chars(b, b + sizeof b, v).ptr - b));
}

// The folder's journal, kept open from job to job of a port: each line is
// one write at its end. The path is looked at before each line, and a
// journal removed or replaced meanwhile is opened anew, so that the line
// goes where a reader of the path finds it.
class JournalFile {
 public:
  explicit JournalFile(const QString& folder)
      : folder_(folder), path_(QFile::encodeName(QDir(folder).filePath(QStringLiteral("journal.jsonl")))) {}
  ~JournalFile() { close(); }
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;

  bool append(const char* p, size_t left) {
    if (!current() && !open()) return false;
    while (left > 0) {
      const ssize_t n = ::write(fd_, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close();
        return false;
      }
      p += n;
      left -= size_t(n);
    }
    return true;
  }

 private:
  bool current() const {
    struct stat st;
    return fd_ >= 0 && ::stat(path_.constData(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
  }

  bool open() {
    close();
    QDir().mkpath(folder_);
    fd_ = ::open(path_.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return false;
    journalOpens.fetch_add(1, std::memory_order_relaxed);
    struct stat st;
    if (::fstat(fd_, &st) != 0) {
      close();
      return false;
    }
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    return true;
  }

  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  QString folder_;
  QByteArray path_;
  int fd_ = -1;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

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
        if (!openJobFile(*file_open_)) file_open_.reset();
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
    QFile& out = opened ? *opened : f;
    const bool ok = (opened || openJobFile(f)) && own_->writeDocument(job_.title, out) && out.flush();
    if (opened) opened->close();
    f.close();
    const bool done = journal(job_, sheets_, ok);
    return ok && done;
  }

 protected:
  std::unique_ptr<QPagedPaintDevice> createDevice(const JobSettings& s) override {
    // Qt's writer onto the file opened as ours is, the file its own; one
    // that cannot be opened so it is given by name, and fails the same.
    auto file = std::make_unique<QFile>(file_);
    std::unique_ptr<QPdfWriter> w;
    if (openJobFile(*file)) {
      w = std::make_unique<QPdfWriter>(file.get());
      file->setParent(w.get());
      qtFile_ = file.release();
    } else {
      w = std::make_unique<QPdfWriter>(file_);
      qtFile_ = nullptr;
    }
    w->setResolution(kPdfDpi);
    w->setTitle(s.title);
    w->setCreator(QStringLiteral("lmw"));
    return w;
  }

  double deviceDpiX(QPagedPaintDevice&) const override { return kPdfDpi; }
  double deviceDpiY(QPagedPaintDevice&) const override { return kPdfDpi; }

  bool finish(QPagedPaintDevice&, const JobSettings& s, const std::vector<std::pair<Paper, Orientation>>& sheets,
              bool ok) override {
    // The writer leaves a device it was given open.
    bool closed = true;
    if (qtFile_) {
      closed = qtFile_->flush();
      qtFile_->close();
    }
    return journal(s, sheets, ok && closed) && closed;
  }

 private:
  // The job's file: the one asked for, or the number after the folder's
  // highest job. The folder is listed once a port; later jobs go on from
  // the port's last number, so a job costs no walk over the older files,
  // and a number whose file was removed is not given to another job (the
  // journal's lines name the files). The file is made here, and only if
  // it is not there: a second station printing into the folder at the
  // same time takes the next number instead of writing over this job. A
  // folder that cannot take the file fails the job here.
  bool pickFile() {
    if (!next_.isEmpty()) {
      file_ = std::exchange(next_, QString());
      QFile probe(file_);
      if (!probe.open(QIODevice::WriteOnly)) return false;
      probe.close();
      return true;
    }
    if (!QDir().mkpath(folder_)) return false;
    if (lastJob_ < 0) lastJob_ = highestJob(folder_);
    for (int tries = 0; tries < 100000; ++tries) {
      file_ = QDir(folder_).filePath(QStringLiteral("job-%1.pdf").arg(++lastJob_, 4, 10, QLatin1Char('0')));
      QFile f(file_);
      if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
      if (!f.exists()) return false;
    }
    return false;
  }

  // The job's file, mostly empty here (pickFile made it so): emptied only
  // if it is not. On ext4 a file emptied, though it was so, has its pages
  // sent to the disk when it is closed (as a file replaced by rewriting
  // is), a seventh of a job of hundreds of pages.
  static bool openJobFile(QFile& f) { return f.open(QIODevice::ReadWrite) && (f.size() == 0 || f.resize(0)); }

  static int highestJob(const QString& folder) {
    int top = 0;
    const QStringList jobs = QDir(folder).entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    for (const QString& j : jobs) {
      bool ok = false;
      const int n = QStringView(j).mid(4, j.size() - 8).toInt(&ok);
      if (ok && n > top) top = n;
    }
    return top;
  }

  // The job's line, as Qt's JSON writer writes the object (its keys in
  // order, its strings escaped alike: readers compare the bytes), made
  // straight into one buffer: a sheet of tags runs to hundreds of pages.
  bool journal(const JobSettings& s, const std::vector<std::pair<Paper, Orientation>>& sheets, bool ok) {
    std::string line;
    line.reserve(size_t(256 + 3 * (name_.size() + s.title.size() + file_.size())) + sheets.size() * 26);
    line += "{\"copies\":";
    appendNumber(line, s.copies);
    line += ",\"duplex\":";
    appendJsonString(line, duplexName(s.duplex));
    line += ",\"file\":";
    appendJsonString(line, file_);
    line += ok ? ",\"ok\":true,\"orientation\":" : ",\"ok\":false,\"orientation\":";
    appendJsonString(line, orientationName(s.orientation));
    line += ",\"pages\":";
    appendNumber(line, static_cast<int>(sheets.size()));
    line += ",\"paperHeight\":";
    appendNumber(line, s.paper.height);
    line += ",\"paperWidth\":";
    appendNumber(line, s.paper.width);
    line += ",\"printer\":";
    appendJsonString(line, name_);
    line += ",\"sheets\":[";
    // Pages mostly run on one sheet: its text made once for the run and
    // copied for each page of it.
    for (auto run = sheets.begin(); run != sheets.end();) {
      auto next = run + 1;
      while (next != sheets.end() && *next == *run) ++next;
      const size_t at = line.size();
      line += '[';
      appendNumber(line, run->first.width);
      line += ',';
      appendNumber(line, run->first.height);
      line += run->second == Orientation::Landscape ? ",\"landscape\"]," : ",\"portrait\"],";
      const size_t piece = line.size() - at, all = piece * size_t(next - run);
      for (size_t done = piece; done < all; done *= 2) line.append(line, at, std::min(done, all - done));
      run = next;
    }
    if (!sheets.empty()) line.pop_back();  // the last comma
    line += "],\"title\":";
    appendJsonString(line, s.title);
    line += "}\n";
    return journal_.append(line.data(), line.size());
  }

  QString folder_;
  QString name_, port_;
  QString file_;
  QString next_;
  int lastJob_ = -1;  // the number of the port's last job; -1 until the folder is listed
  JobSettings job_;
  std::vector<std::pair<Paper, Orientation>> sheets_;
  std::pair<Paper, Orientation> next_sheet_;
  bool hasNext_ = false;
  bool painted_ = false;
  bool open_ = false;
  std::unique_ptr<PdfCanvas> own_;  // kept from job to job with its fonts
  std::unique_ptr<QFile> file_open_;        // the job's file, while its last pages go into it
  QPointer<QFile> qtFile_;                  // the job's file Qt's writer writes, while it does
  JournalFile journal_{folder_};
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

long long pdfJournalOpens() { return journalOpens.load(std::memory_order_relaxed); }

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
