#include "common/office/ReportFrame.h"

#include <exception>
#include <functional>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "model/clients/KlientLookup.h"

namespace lmw {

namespace {
// The lines gather in one block written when it passes this size: a report
// writes its lines one by one, hundreds of thousands in a long book, and a
// write through the file costs more than a short line's encoding.
constexpr qsizetype kReportBlock = qsizetype(1) << 18;
}  // namespace

// A file let go without its close keeps what it can; only close() tells
// that a block failed, as a buffered file's last bytes went before.
TextReportFile::~TextReportFile() {
  if (file_.isOpen()) writeBlock();
}

void TextReportFile::open(QIODevice::OpenMode mode) {
  if (file_.isOpen()) close();  // raises where the pending block could not be written
  buf_.resize(0);
  file_.setFileName(path_);
  // Unbuffered: the block is the buffer, written as it stands.
  if (!file_.open(mode | QIODevice::Unbuffered))
    throw std::runtime_error("Ошибка открытия файла отчета: " + path_.toStdString());
}
void TextReportFile::rewrite() { open(QIODevice::WriteOnly | QIODevice::Truncate); }
void TextReportFile::append() { open(QIODevice::WriteOnly | QIODevice::Append); }

// The pending bytes written and let go (their room kept for the next lines);
// false when the write failed.
bool TextReportFile::writeBlock() {
  const qsizetype n = buf_.size();
  const bool ok = n == 0 || file_.write(buf_.constData(), n) == n;
  buf_.resize(0);
  return ok;
}

// Each piece is encoded at the end of the pending block.
void TextReportFile::put(const QString& text, bool lineEnd) {
  if (!file_.isOpen()) throw std::runtime_error("report file is not open");
  const qsizetype at = buf_.size(), n = text.size();
  buf_.resize(at + n + (lineEnd ? 2 : 0));
  char* p = buf_.data() + at;
  cp::toCp1251(text, p);
  if (lineEnd) p[n] = '\r', p[n + 1] = '\n';
  if (buf_.size() >= kReportBlock && !writeBlock()) throw std::runtime_error("report file write failed");
}
void TextReportFile::write(const QString& text) { put(text, false); }
// A report's own blocks go straight to the file, after what is pending.
void TextReportFile::writeBytes(const char* data, qsizetype n) {
  if (!file_.isOpen()) throw std::runtime_error("report file is not open");
  if (n <= 0) return;
  if (buf_.size() + n < kReportBlock) {
    buf_.append(data, n);
    return;
  }
  if (!writeBlock() || file_.write(data, n) != n) throw std::runtime_error("report file write failed");
}
void TextReportFile::writeLine(const QString& text) { put(text, true); }
// The last bytes of a print stay in the block until the close, so a full
// disk may first show there. It throws only on the normal way out: a close
// on the way out of another error (a holder's destructor while it unwinds, a
// catch that closes and rethrows) keeps that first error.
void TextReportFile::close() {
  if (!file_.isOpen()) return;
  // The file's own close forgets an earlier write's error: it is kept here.
  const bool written = writeBlock();
  file_.close();
  if ((!written || file_.error() != QFileDevice::NoError) && std::uncaught_exceptions() == 0 &&
      !std::current_exception())
    throw std::runtime_error("report file write failed");
}

TextReportFile& RepTextFile() {
  static TextReportFile f;
  return f;
}

namespace {

// Every heading procedure goes on quietly when the file is not open or a
// lookup fails: the heading may be incomplete, the report carries on.
void quietly(const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
  }
}

QString name(int32_t code) { return NameKl(code, false); }
QString entry(int32_t code) {
  return QLatin1String("  ") + name(code) + QLatin1Char('/') + QString::number(code) + QLatin1Char('/');
}
QString singleLine(const char* head, int32_t code) {
  return QString::fromUtf8(head) + name(code) + QLatin1String(" /") + QString::number(code) + QLatin1Char('/');
}
bool inList(const QString& list, int k) {
  return (QLatin1Char(';') + list).contains(QLatin1Char(';') + QString::number(k) + QLatin1Char(';'));
}

// The account heading as lines: " учетные счета" and one line per member,
// or the single-account line.
QStringList ksSetLines(int32_t ks, const Set100& set) {
  if (isEmptySet(set)) return {singleLine(" учетный счет ", ks)};
  QStringList lines{QStringLiteral(" учетные счета")};
  for (int k = 0; k <= globals().KSMax; ++k)
    if (inSet(set, k)) lines << entry(k);
  return lines;
}

// Groups 101..400 that the list holds.
QList<int32_t> listedGroups(const QString& groups) {
  QList<int32_t> out;
  for (int32_t g = 101; g <= 400; ++g)
    if (TestKSGrupInList(g, groups)) out << g;
  return out;
}

QList<int32_t> selectedCodes(const QStringList& list) {
  QList<int32_t> out;
  for (const QString& s : list) out << s.trimmed().toInt();
  return out;
}

// Entries three to a line. The group walk always ends the line at code 400,
// so a multiple of three groups is followed by an empty line; a client list
// ends its last line once.
void writeEntriesByThree(const QList<int32_t>& codes, bool endAtLast) {
  TextReportFile& f = RepTextFile();
  for (qsizetype i = 0; i < codes.size(); ++i) {
    f.write(entry(codes[i]));
    if ((i + 1) % 3 == 0) f.writeLine();
  }
  if (endAtLast) {
    if (codes.size() % 3 != 0) f.writeLine();
  } else {
    f.writeLine();
  }
}

void prnKlSel(int32_t kl, const QString& groups, const QStringList& marked, const char* clientsHead,
              const char* oneHead) {
  TextReportFile& f = RepTextFile();
  if (!groups.isEmpty()) {
    f.writeLine(QStringLiteral(" группы клиентов "));
    writeEntriesByThree(listedGroups(groups), false);
  } else if (!marked.isEmpty()) {
    f.writeLine(QString::fromUtf8(clientsHead));
    const QList<int32_t> codes = selectedCodes(marked);
    writeEntriesByThree(codes, true);
    if (!codes.contains(kl))
      f.writeLine(QLatin1String("  ") + name(kl) + QLatin1String(" /") + QString::number(kl) + '/');
  } else {
    f.writeLine(singleLine(oneHead, kl));
  }
}

}  // namespace

void PrnFrameLine(int n) {
  quietly([&] { RepTextFile().writeLine(QLatin1Char('+') + QString(qMax(0, n - 2), QLatin1Char('-')) + '+'); });
}

void PrnDashLine(int n) {
  quietly([&] { RepTextFile().writeLine(QString(qMax(0, n), QLatin1Char('-'))); });
}

void PrnKSSet(int32_t ks, const Set100& set) {
  quietly([&] {
    for (const QString& l : ksSetLines(ks, set)) RepTextFile().writeLine(l);
  });
}

void PrnKSList(int32_t ks, const QString& list) {
  quietly([&] {
    TextReportFile& f = RepTextFile();
    if (list.isEmpty()) {
      f.writeLine(singleLine(" учетный счет ", ks));
      return;
    }
    f.writeLine(QStringLiteral(" учетные счета"));
    for (int k = 0; k <= globals().KSMax; ++k)
      if (inList(list, k)) f.writeLine(entry(k));
    for (int k = 500; k <= 700; ++k)
      if (inList(list, k)) f.writeLine(entry(k));
  });
}

void KSSetToStr(int32_t ks, const Set100& set, QString& out) {
  out.clear();
  quietly([&] {
    if (isEmptySet(set)) {
      out = QStringLiteral(" учетный счет ") + name(ks) + ';';
      return;
    }
    out = QStringLiteral(" учетные счета ");
    for (int k = 0; k <= globals().KSMax; ++k)
      if (inSet(set, k)) out += name(k) + ';';
  });
}

void KSSetToMemo(int32_t ks, const Set100& set, QStringList& memo) {
  quietly([&] { memo << ksSetLines(ks, set); });
}

void PrnKlSel(int32_t kl, const QString& groups) {
  quietly([&] { prnKlSel(kl, groups, globals().ListSelKl, " клиенты ", " клиент "); });
}

void PrnKlSelExcept(int32_t kl, const QString& groups) {
  quietly([&] { prnKlSel(kl, groups, globals().ListSelKlNot, " кроме клиентов ", " кроме клиента "); });
}

void KlSelToStr(int32_t kl, const QString& groups, QString& out) {
  out.clear();
  quietly([&] {
    if (!groups.isEmpty()) {
      out = QStringLiteral(" группы клиентов ");
      for (int32_t g : listedGroups(groups)) out += name(g) + ';';
    } else if (!globals().ListSelKl.isEmpty()) {
      out = QStringLiteral(" клиенты ");
      const QList<int32_t> codes = selectedCodes(globals().ListSelKl);
      for (int32_t c : codes) out += name(c) + ';';
      if (!codes.contains(kl)) out += QLatin1String("  ") + name(kl) + ';';
    } else {
      out = QStringLiteral(" клиент ") + name(kl);
    }
  });
}

void KlSelToMemo(int32_t kl, const QString& groups, QStringList& memo) {
  quietly([&] {
    const bool byGroups = !groups.isEmpty();
    if (!byGroups && globals().ListSelKl.isEmpty()) {
      memo << singleLine(" клиент ", kl);
      return;
    }
    memo << (byGroups ? QStringLiteral(" группы клиентов ") : QStringLiteral(" клиенты "));
    const QList<int32_t> codes = byGroups ? listedGroups(groups) : selectedCodes(globals().ListSelKl);
    for (qsizetype i = 0; i < codes.size(); ++i) {
      memo << entry(codes[i]);
      if ((i + 1) % 3 == 0) memo << QString();
    }
    // The group walk ends at 400 with an empty line; the client list after
    // its last entry, unless that entry already ended a line of three.
    if (byGroups || codes.size() % 3 != 0) memo << QString();
    if (!byGroups && !codes.contains(kl))
      memo << QLatin1String("  ") + name(kl) + QLatin1String(" /") + QString::number(kl) + '/';
  });
}

}  // namespace lmw
