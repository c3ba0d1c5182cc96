#include "exchange/makers/csv/DelimitedFile.h"

#include <QDateTime>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "platform/fs/Path.h"

namespace lmw::maker {

namespace {

constexpr qsizetype kBlock = 1 << 16;

[[noreturn]] void fail(const char* what, const QString& path) {
  throw std::runtime_error(QString::fromUtf8(what).arg(path).toStdString());
}

QString dayText(TDateTime d) { return toQDate(d).toString(QStringLiteral("dd.MM.yyyy")); }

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

namespace {

// t in double quotes, its quotes doubled, after s.
void appendQuoted(QString& s, QStringView t) {
  s += QLatin1Char('"');
  for (const QChar c : t) {
    s += c;
    if (c == QLatin1Char('"')) s += c;
  }
  s += QLatin1Char('"');
}

}  // namespace

void DelimitedFile::row(const QStringList& fields) {
  // A quoting layout's fields each in quotes. Else a free text (a goods or
  // client name) never splits its line: its separators and line ends go to
  // blanks (BlankSeparators); and it keeps a leading quote, quoted as
  // SeparatedFileText quotes it, unless the writer quotes its fields itself.
  // The fields go one after the other into one kept text: no text a field
  // and none for their list, on each of the many lines a file has.
  QString& s = row_;
  s.resize(0);
  const QChar sep = layout_.separator;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i > 0) s += sep;
    const QString& f = fields[i];
    if (layout_.quoteAll) {
      appendQuoted(s, f);
      continue;
    }
    const qsizetype at = s.size();
    s.append(f);
    QChar* d = s.data();
    for (qsizetype k = at; k < s.size(); ++k)
      if (d[k] == sep || d[k] == QLatin1Char('\r') || d[k] == QLatin1Char('\n')) d[k] = QLatin1Char(' ');
    if (!layout_.writerQuotes && s.size() > at && d[at] == QLatin1Char('"')) {
      const QString blanked = s.mid(at);
      s.truncate(at);
      appendQuoted(s, blanked);
    }
  }
  if (layout_.trailing) s += sep;
  line(s);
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
