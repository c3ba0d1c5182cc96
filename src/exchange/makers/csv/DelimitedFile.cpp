#include "exchange/makers/csv/DelimitedFile.h"

#include <QDateTime>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/text/StrUtils.h"
#include "platform/fs/Path.h"

namespace lmw::maker {

namespace {

constexpr qsizetype kBlock = 1 << 16;

[[noreturn]] void fail(const char* what, const QString& path) {
  throw std::runtime_error(QString::fromUtf8(what).arg(path).toStdString());
}

QString dayText(TDateTime d) { return toQDate(d).toString(QStringLiteral("dd.MM.yyyy")); }

QString quotedField(const QString& f) {
  return QLatin1Char('"') + QString(f).replace('"', QStringLiteral("\"\"")) + '"';
}

// A free text (a goods or client name) never splits its line, and keeps a
// leading quote, unless the writer quotes its fields itself.
QString plainField(const QString& f, const DelimitedLayout& layout) {
  return layout.writerQuotes ? BlankSeparators(f, layout.separator) : SeparatedFileText(f, layout.separator);
}

}  // namespace

QString RunStamp(const QDateTime& now) {
  return now.toString(QStringLiteral("_yyyyMMddHHmmss")) + QStringLiteral(".csv");
}

DelimitedFile::DelimitedFile(const QString& folder, const DelimitedLayout& layout, const QString& stamp,
                             TDateTime first, TDateTime last)
    : layout_(layout) {
  const QString name = QString::fromUtf8(layout.stem) + (layout.fixedName ? QString() : stamp);
  path_ = fs::joinPath(folder, QStringLiteral("\\") + name);
  f_.setFileName(fs::resolveNoCase(path_));
  if (!f_.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail("Не удалось создать файл %1", path_);
  if (!layout.noHeader) row(layout.header);
  if (layout.periodRows) {
    const QStringList empty(layout.header.size() - 1, QString());
    row(QStringList{dayText(first)} + empty);
    row(QStringList{dayText(last)} + empty);
  }
}

DelimitedFile::~DelimitedFile() {
  if (!f_.isOpen()) return;
  // A run that stops early leaves what it wrote, as the file's own buffer would.
  f_.write(kept_);
  f_.close();
}

void DelimitedFile::row(const QStringList& fields) {
  const QString end = layout_.trailing ? QString(layout_.separator) : QString();
  QStringList q;
  for (const QString& f : fields) q << (layout_.quoteAll ? quotedField(f) : plainField(f, layout_));
  line(q.join(layout_.separator) + end);
}

void DelimitedFile::line(const QString& text) {
  const qsizetype at = kept_.size();
  kept_.resize(at + text.size() + 2);
  char* p = kept_.data() + at;
  cp::toCp1251(text, p);
  p[text.size()] = '\r';
  p[text.size() + 1] = '\n';
  if (kept_.size() >= kBlock) writeKept();
}

void DelimitedFile::writeKept() {
  const bool whole = f_.write(kept_) == kept_.size();
  kept_.resize(0);  // the buffer stays for the next lines
  if (!whole) fail("Не удалось записать файл %1", path_);
}

void DelimitedFile::close() {
  if (!f_.isOpen()) return;
  writeKept();
  if (!f_.flush()) fail("Не удалось записать файл %1", path_);
  f_.close();
}

}  // namespace lmw::maker
