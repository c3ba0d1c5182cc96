/*
 * Reads and edits an INI file held in memory as a list of lines, searched from the top for a
 * section header and then a key. Reads use the lines as last loaded and don't touch the disk.
 * Writes go through update, which locks the file, loads its lines afresh, applies the change and
 * saves, so a write also brings in what others have written. Line indexes hold only within one
 * such change, because loading replaces the list.
 */
#include "platform/ini/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <QFile>
#include <QSaveFile>

#include "base/text/CodePage.h"

namespace lmw::ini {

namespace {

bool isHeader(const QString& t) { return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')); }
QString headerName(const QString& t) { return t.mid(1, t.size() - 2).trimmed(); }
// The key of a "key=value" line, empty for other lines.
QString keyOf(const QString& line) {
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  return eq > 0 ? line.left(eq).trimmed() : QString();
}
// Splits at the first "=", so "a=b=c" gives "b=c". Callers pass only lines that have a key.
QString valueOf(const QString& line) { return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed(); }

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) { reload(); }

void IniFile::reload() {
  lines_.clear();
  QFile f(path_);
  // With no readable file the list stays empty, and reads return their defaults.
  if (!f.open(QIODevice::ReadOnly)) return;
  setLines(f.readAll());
}

void IniFile::setLines(const QByteArray& bytes) {
  lines_ = cp::fromCp1251(bytes).split(QLatin1Char('\n'));
  for (QString& l : lines_)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  // Text ending in a line break splits into one extra empty piece; kept, it would add a blank line
  // at each save.
  if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
}

int IniFile::sectionLine(const QString& section) const {
  for (int i = 0; i < lines_.size(); ++i) {
    const QString t = lines_[i].trimmed();
    if (isHeader(t) && headerName(t).compare(section, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

// Blank lines before the next header are left out, so an inserted key joins its section's text:
// header at 0, key at 1, blank at 2, next header at 3 gives 2.
int IniFile::sectionEnd(int header) const {
  int end = header + 1;
  for (int i = header + 1; i < lines_.size(); ++i) {
    const QString t = lines_[i].trimmed();
    if (isHeader(t)) break;
    if (!t.isEmpty()) end = i + 1;
  }
  return end;
}

int IniFile::keyLine(const QString& section, const QString& key) const {
  const int h = sectionLine(section);
  if (h < 0) return -1;
  for (int i = h + 1; i < lines_.size(); ++i) {
    const QString t = lines_[i].trimmed();
    if (isHeader(t)) break;
    if (t.startsWith(QLatin1Char(';'))) continue;
    // The first match wins. Lines without a key yield an empty one, so an empty key is refused or
    // it would match a blank line.
    if (keyOf(t).compare(key, Qt::CaseInsensitive) == 0 && !keyOf(t).isEmpty()) return i;
  }
  return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
  const int i = keyLine(section, key);
  return i < 0 ? def : valueOf(lines_[i]);
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
  const QString s = readString(section, key, QString());
  bool ok = false;
  // "0x1F" gives 31. A missing key, other text or a number too large for int fails to convert and
  // gives def.
  const int v = s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? s.mid(2).toInt(&ok, 16) : s.toInt(&ok);
  return ok ? v : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
  return readInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double def) const {
  bool ok = false;
  const double v = readString(section, key, QString()).toDouble(&ok);
  return ok ? v : def;
}

bool IniFile::sectionExists(const QString& section) const { return sectionLine(section) >= 0; }
bool IniFile::valueExists(const QString& section, const QString& key) const { return keyLine(section, key) >= 0; }

QStringList IniFile::readSection(const QString& section) const {
  QStringList keys;
  for (const QString& l : readSectionValues(section)) keys << keyOf(l);
  return keys;
}

QStringList IniFile::readSectionValues(const QString& section) const {
  QStringList out;
  const int h = sectionLine(section);
  if (h < 0) return out;
  for (int i = h + 1; i < lines_.size(); ++i) {
    const QString t = lines_[i].trimmed();
    if (isHeader(t)) break;
    if (t.startsWith(QLatin1Char(';')) || keyOf(t).isEmpty()) continue;
    out << keyOf(t) + QLatin1Char('=') + valueOf(t);
  }
  return out;
}

QStringList IniFile::readSections() const {
  QStringList out;
  for (const QString& l : lines_)
    if (isHeader(l.trimmed())) out << headerName(l.trimmed());
  return out;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
  return update([&] { setLine(section, key, value); });
}

bool IniFile::writeStrings(const QList<Entry>& entries) {
  // Entries are applied in order, so a later one for the same key overwrites the earlier.
  return update([&] {
    for (const Entry& e : entries) setLine(e.section, e.key, e.value);
  });
}

void IniFile::setLine(const QString& section, const QString& key, const QString& value) {
  const QString line = key + QLatin1Char('=') + value;
  const int i = keyLine(section, key);
  if (i >= 0) {
    // The whole line is replaced: " Key = 1" becomes "key=2", in the caller's spelling and without
    // the old spacing.
    lines_[i] = line;
  } else {
    const int h = sectionLine(section);
    if (h >= 0) {
      lines_.insert(sectionEnd(h), line);
    } else {
      // A blank line sets the new section apart, unless the list is empty or already ends with
      // one.
      if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) lines_ << QString();
      lines_ << QLatin1Char('[') + section + QLatin1Char(']') << line;
    }
  }
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
  return writeString(section, key, QString::number(value));
}
bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
  return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::deleteKey(const QString& section, const QString& key) {
  return update([&] {
    const int i = keyLine(section, key);
    if (i >= 0) lines_.removeAt(i);
  });
}

bool IniFile::eraseSection(const QString& section) {
  return update([&] {
    const int h = sectionLine(section);
    if (h < 0) return;
    // Runs to the next header, so comments and blank lines between go with the section.
    int end = h + 1;
    while (end < lines_.size() && !isHeader(lines_[end].trimmed())) ++end;
    lines_.erase(lines_.begin() + h, lines_.begin() + end);
  });
}

// Several workstations write the shared files at the same time, each its own
// keys. A write therefore takes the file's lock, reads what is on disk now,
// changes its one line and puts the file back, so no other writer's keys are
// lost. The file is replaced by rename, which leaves a waiting writer holding
// the lock of the old file: it checks the name still leads to the file it
// locked and otherwise takes the new one.
bool IniFile::update(const std::function<void()>& change) {
  const QByteArray name = QFile::encodeName(path_);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // O_CREAT gives a new ini file something to lock before its first save.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      change();  // kept in memory all the same
      return false;
    }
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    int rc;
    do rc = ::fcntl(fd, F_OFD_SETLKW, &fl);
    while (rc < 0 && errno == EINTR);
    struct stat held = {};
    struct stat now = {};
    if (rc < 0 || ::fstat(fd, &held) != 0) {
      ::close(fd);
      change();
      return false;
    }
    if (::stat(name.constData(), &now) != 0 || now.st_ino != held.st_ino || now.st_dev != held.st_dev) {
      ::close(fd);  // replaced while we waited
      continue;
    }
    // Read through the locked descriptor, so the bytes come from the very file just checked.
    QByteArray bytes;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.append(buf, n);
    setLines(bytes);
    change();
    // The rename inside save must come before the close: a waiting writer then gets the lock,
    // finds another inode under the name and tries again.
    const bool ok = save();
    ::close(fd);
    return ok;
  }
  return false;
}

bool IniFile::save() const {
  QSaveFile f(path_);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray out;
  for (const QString& l : lines_) out += cp::toCp1251(l) + "\r\n";
  // After a short write commit is not reached, and QSaveFile drops its temporary file, leaving the
  // old one in place.
  return f.write(out) == out.size() && f.commit();
}

}  // namespace lmw::ini
