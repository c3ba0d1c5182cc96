/*
 * Keeps one message as windows-1251 text in the common folder, sends it as a single UTF-8 line
 * into a chosen folder, and builds the printable list of promotion goods. Keeping comes before
 * sending, so a missing target folder still leaves the kept copy updated. Both the saving of the
 * message and the reading of goods names hold the flat store lock, for writing and for reading.
 */
#include "exchange/handhelds/packages/ProfTPInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <map>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "db/DataModSQLite.h"
#include "db/dm/Journals.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "platform/fs/Path.h"
#include "store/FileTable.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reps {

namespace {

QString infoFile() { return fs::joinPath(globals().DirCommon, QStringLiteral("ppc_info.txt")); }

// Strips blanks and underscores in any mix from the end alone: "Tea _ _" becomes "Tea", while a
// leading or inner underscore stays.
QString trimTail(QString s) {
  while (!s.isEmpty() && (s.endsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char('_')))) s.chop(1);
  return s;
}

}  // namespace

QString ReadInfoMessage() {
  QFile f(infoFile());
  if (!f.open(QIODevice::ReadOnly)) return {};
  // The text was saved with CR LF; dropping CR leaves LF alone between the lines. A file that
  // cannot be opened gives an empty text.
  return cp::fromCp1251(f.readAll()).remove(QLatin1Char('\r'));
}

QByteArray InfoMessageLine(const QStringList& lines) {
  QByteArray b = "<p>";
  for (const QString& l : lines) b += l.toUtf8() + "<br>";
  return b + "</p>\r\n";
}

bool SendInfoMessage(const QStringList& lines, const QString& dir) {
  try {
    {
      FlatStoreLocker lock(FlatLockWrite);
      // A temporary file renamed over the old one: no reader sees half.
      QSaveFile f(infoFile());
      if (f.open(QIODevice::WriteOnly)) {
        f.write(cp::toCp1251(lines.join(QStringLiteral("\r\n"))));
        f.commit();
      }
    }
    const QString d = dir.trimmed();
    // False here speaks of the sending only: the message has already been through the saving step
    // above.
    if (d.isEmpty() || !QFileInfo(fs::resolveNoCase(d)).isDir()) return false;
    WriteInfoDir(d);
    QFile f(fs::joinPath(fs::resolveNoCase(d), QStringLiteral("info.txt")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(InfoMessageLine(lines));
    return true;
  } catch (...) {
    return false;
  }
}

QStringList ActionInfoLines() {
  QStringList out;
  int count = 0;
  if (globals().ConfigCode == QLatin1String("Varnet")) {
    const QStringList l = DataModJournals().SelectActTovWithName();
    out << l;
    count = int(l.size());
  } else {
    const QStringList codes = DataModSQLite().SelectActTov();
    std::map<int32_t, QString> names;
    try {
      FlatStoreLocker lock(FlatLockRead);
      RecordSpan<Baz> baza(fileTable().baza);
      // Walked backwards because emplace keeps the first name stored for a code: with code 7 in
      // records 3 and 9, record 9 is met first and record 3 changes nothing.
      for (qint64 i = baza.count() - 1; i >= 0; --i) {
        const Baz& b = baza.at(i);
        names.emplace(int32_t(b.model()), trimTail(b.name()));  // the record nearest the end wins
      }
    } catch (...) {
    }
    // A code without a goods record still gets its line, with an empty name, and is counted. After
    // a failed read the names gathered so far are used.
    for (const QString& c : codes) {
      const auto it = names.find(c.trimmed().toInt());
      out << c.trimmed() + QStringLiteral("   ") + (it == names.end() ? QString() : it->second);
    }
    count = int(codes.size());
  }
  out << QStringLiteral("--------------------") << QStringLiteral("Количество товаров - ") + QString::number(count);
  return out;
}

}  // namespace lmw::reps
