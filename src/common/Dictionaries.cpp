/*
 * Loads NAME=CODE text files into four process-wide lists and turns names of countries and units
 * into the codes that documents need. A load empties its list and refills it under the store's
 * read lock; the lookups touch memory only, so before the matching load they find nothing and give
 * their fallbacks. Unit lookups go through the loaded list first, so an entry in the file
 * overrides the built-in code.
 */
#include "common/Dictionaries.h"

#include <QFile>
#include <QHash>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

bool NameCodeList::add(const QString& name, const QString& code) { return codes_.add(name, code).second; }

// A null code asks only whether the name is there. When the name is unknown, *code keeps its old
// value.
bool NameCodeList::find(const QString& name, QString* code) const {
  const QString* c = codes_.value(name);
  if (!c) return false;
  if (code) *code = *c;
  return true;
}

// Created on first use and refilled in place, so a reference stays good after a reload.
NameCodeList& CountryList() {
  static NameCodeList l;
  return l;
}
NameCodeList& MeraList() {
  static NameCodeList l;
  return l;
}
NameCodeList& CountryIsoList() {
  static NameCodeList l;
  return l;
}
NameCodeList& MeraIsoList() {
  static NameCodeList l;
  return l;
}

namespace {

// Numeric lists keep codes of 1 or more, text lists any code that is not
// empty.
void loadList(const char* fileName, NameCodeList& list, bool numeric) {
  // Cleared before the file is looked for, so a file that has gone leaves no old entries behind.
  list.clear();
  const QString path = fs::joinPath(globals().DirCommon, QString::fromLatin1(fileName));
  if (!QFile::exists(path)) return;
  FlatStoreLocker lock(FlatLockRead);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("Ошибка чтения файла: " + path.toStdString());
  while (!f.atEnd()) {
    QByteArray raw = f.readLine();
    // A blank line still carries its line end here, so an empty result with an error set means a
    // failed read.
    if (raw.isEmpty() && f.error() != QFileDevice::NoError)
      throw std::runtime_error("Ошибка чтения файла: " + path.toStdString());
    while (raw.endsWith('\n') || raw.endsWith('\r')) raw.chop(1);
    const QString line = cp::fromCp1251(raw.left(255));
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    const QString name = line.left(eq).trimmed();
    // The cut to 10 characters comes before the trim, so leading blanks use up room: eight blanks
    // and "643" give "64".
    const QString code = line.mid(eq + 1, 10).trimmed();
    if (numeric) {
      bool ok = false;
      const int n = code.toInt(&ok);
      // Stored without leading zeros: "007" becomes "7", and threeDigits pads it again on lookup.
      // "0" and "abc" are dropped.
      if (ok && n >= 1) list.add(name, QString::number(n));
    } else if (!code.isEmpty()) {
      list.add(name, code);
    }
  }
}

QString threeDigits(const QString& code) { return QString::asprintf("%3.3d", code.toInt()); }

}  // namespace

void LoadCountryList() { loadList("country.txt", CountryList(), true); }
void LoadMeraList() { loadList("mera.txt", MeraList(), true); }
void LoadCountryIsoList() { loadList("c_iso.txt", CountryIsoList(), false); }
void LoadMeraIsoList() { loadList("mera_iso.txt", MeraIsoList(), false); }

QString CountryCodeStr(const QString& name) {
  QString code;
  return CountryList().find(name.toUpper().trimmed(), &code) ? threeDigits(code) : QStringLiteral("   ");
}

QString CountryCodeStr643(const QString& name) {
  QString code;
  return CountryList().find(name.toUpper().trimmed(), &code) ? threeDigits(code) : QStringLiteral("643");
}

// The built-in table has upper-case keys, so "шт" is raised to "ШТ" and gives "796". The dot in
// "Л." is part of its key: "Л" alone gives three blanks.
QString MeraCodeStr(const QString& name) {
  QString code;
  if (MeraList().find(name.trimmed(), &code)) return threeDigits(code);
  static const QHash<QString, QString> builtIn{
      {QStringLiteral("ШТ"), QStringLiteral("796")},   {QStringLiteral("М"), QStringLiteral("006")},
      {QStringLiteral("КГ"), QStringLiteral("166")},   {QStringLiteral("НАБОР"), QStringLiteral("704")},
      {QStringLiteral("Л."), QStringLiteral("625")},   {QStringLiteral("ПАР"), QStringLiteral("715")},
      {QStringLiteral("УПАК"), QStringLiteral("778")}, {QStringLiteral("М2"), QStringLiteral("055")},
  };
  return builtIn.value(name.toUpper().trimmed(), QStringLiteral("   "));
}

QString MeraCodeStr796(const QString& name) {
  const QString code = MeraCodeStr(name);
  // An unknown unit comes back as three blanks, not as an empty text, hence the trim before the
  // test.
  return code.trimmed().isEmpty() ? QStringLiteral("796") : code;
}

QString CountryIsoStr(const QString& name) {
  QString code;
  return CountryIsoList().find(name.toUpper().trimmed(), &code) ? code : QStringLiteral("RU");
}

// Pieces need no test of their own, as "PCE" is already the answer for whatever is not matched.
QString MeraIsoStr(const QString& name) {
  QString code;
  if (MeraIsoList().find(name.trimmed(), &code)) return code;
  const QString u = name.toUpper().trimmed();
  if (u == QStringLiteral("М")) return QStringLiteral("MTR");
  if (u == QStringLiteral("КГ")) return QStringLiteral("KGM");
  if (u == QStringLiteral("М2")) return QStringLiteral("MTK");
  return QStringLiteral("PCE");
}

}  // namespace lmw
