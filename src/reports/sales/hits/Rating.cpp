/*
 * Writes, merges and empties the lists of goods names with their ranks. A report encodes its names
 * in printed order into a temporary file, and SaveRating later lays those ranks over the shared
 * file. Each write goes through writeWhole, and the two functions that change the shared file hold
 * the store's write lock while they do so.
 */
#include "reports/sales/hits/Rating.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "common/text/TextKeyMap.h"
#include "platform/fs/IoError.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

QStringList readLines(const QString& path, bool missingIsEmpty) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    // Only a file that does not exist may count as empty. One that exists but cannot be opened
    // still raises, otherwise a merge would replace the shared ratings with the new names alone.
    if (missingIsEmpty && !f.exists()) return {};
    throw fs::IoError(QStringLiteral("Ошибка чтения файла"), path, ENOENT);
  }
  QStringList out;
  while (!f.atEnd()) {
    QByteArray l = f.readLine();
    while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
    // The cut to 255 is made in bytes before decoding, which splits no character in a single-byte
    // code page.
    out << cp::fromCp1251(l.left(255));
  }
  return out;
}

void writeWhole(const QString& path, const QByteArray& bytes) {
  // QSaveFile replaces the target only on commit, so a failed write leaves the old contents in
  // place.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, EIO);
}

QString sharedPath() { return fileTable().rating.path; }

}  // namespace

std::pair<QString, int> RatingLine(const QString& line) {
  bool ok = false;
  // "Tea;12;" gives Tea and 12, while "Tea;x;" gives Tea and 0.
  const int v = GetDelimPart(line, 1, QStringLiteral(";")).trimmed().toInt(&ok);
  return {GetDelimPart(line, 0, QStringLiteral(";")), ok ? v : 0};
}

QByteArray RatingTempBytes(qsizetype count, const std::function<const QString&(qsizetype)>& nameAt) {
  // "name;rank;" lines encoded straight into one buffer: tens of thousands
  // of names after every print.
  QByteArray out;
  out.reserve(count * 48);
  for (qsizetype i = 0; i < count; ++i) {
    const QStringView name = TrimStrMode5View(nameAt(i));
    char rank[16];
    const int k = int(std::to_chars(rank, rank + sizeof rank, i + 1).ptr - rank);
    const qsizetype at = out.size();
    // The 4 stands for the two semicolons, CR and LF: "abc" with rank 12 takes 3 + 2 + 4 = 9
    // bytes. This relies on the encoder writing one byte per character of the name.
    out.resize(at + name.size() + k + 4);
    char* d = out.data() + at;
    cp::toCp1251(name, d);
    d += name.size();
    *d++ = ';';
    std::memcpy(d, rank, size_t(k));
    d += k;
    std::memcpy(d, ";\r\n", 3);
  }
  return out;
}

void WriteRatingTempBytes(const QString& path, const QByteArray& bytes) { writeWhole(path, bytes); }

void WriteRatingTemp(const QString& path, const QStringList& names) {
  writeWhole(path, RatingTempBytes(names.size(), [&names](qsizetype i) -> const QString& { return names[i]; }));
}

void SaveRating(const QString& tempPath) {
  // Read before the lock is taken, so a missing temporary file raises without holding up other
  // users.
  const QStringList fresh = readLines(tempPath, false);
  // Held over reading, merging and writing, so that two operators saving at once do not lose each
  // other's ranks.
  FlatStoreLocker lock(FlatLockWrite);
  TextKeyMap<int> list(KeyCase::Insensitive, KeyDuplicates::Ignore);
  for (const QString& l : readLines(sharedPath(), true)) {
    const auto [name, rank] = RatingLine(l);
    list.add(name, rank);
  }
  for (const QString& l : fresh) {
    const auto [name, rank] = RatingLine(l);
    auto [it, added] = list.add(name, rank);
    // Within the shared file the first of two equal names wins, but here the later rank replaces
    // the earlier one: 5 in the shared file and 2 in the temporary one gives 2.
    if (!added) it->second = rank;
  }
  QByteArray out;
  for (const auto& [name, rank] : list)
    out += cp::toCp1251(name + QLatin1Char(';') + QString::number(rank) + QLatin1Char(';')) + "\r\n";
  writeWhole(sharedPath(), out);
}

void DelRating() {
  FlatStoreLocker lock(FlatLockWrite);
  writeWhole(sharedPath(), QByteArray());
}

}  // namespace lmw::reports
