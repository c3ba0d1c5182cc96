/*
 * Keeps what the order windows are configured with: the fixed table of watchers, the key=value
 * code maps, the folder lists and each window's options. A TextKeyMap holds its rows in file order
 * in rows_, and at_ leads from a case-folded key to the row's position, so the two must change
 * together. ApplyMapEdit makes one edit of a shared map under a lock, from a fresh load to the
 * save. Maps and folder lists are CP1251 text files in the COMMON folder; the options live in the
 * global ini file.
 */
#include "exchange/orders/OrderWatchers.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

#include "base/Globals.h"
#include "base/text/CodePage.h"
#include "platform/fs/LockFile.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"

namespace lmw::orders {

namespace {
// A map or list file is replaced whole, never left half written.
void writeWhole(const QString& path, const QByteArray& bytes) {
  // QSaveFile writes to a temporary file, and commit puts it in place of the old one. On a short
  // write or a failed commit the old file stays and the caller gets an exception. Empty bytes are
  // valid and give an empty file.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw std::runtime_error("Ошибка записи файла " + path.toStdString());
}
}  // namespace

const std::vector<WatcherMember>& watcherMembers() {
  // Built once and never changed: windows keep a reference to their row and FindWatcherMember
  // returns a pointer into the table, so the rows must stay where they are. An empty mask or map
  // name means that the window loads no such list. Caption prefixes end in an open bracket, which
  // Caption() closes after the window's name.
  static const std::vector<WatcherMember> rows = {
      {"TFormAuto9x7", 99, "Автоматическое оформление заказов 9x7 (", "*.xls*", "auto9x7.txt", "code9x7.txt", true, "",
       "Магазин 9х7", {"Код товара 9х7", "Штрих-код"}},
      {"TFormAutoRagul", 95, "Автоматическое оформление заказов Рагули (", "", "autoRagul.txt", "codeRagul.txt", false,
       "codeRagul2.txt", "Магазин Рагули", {"Код или штрих-код товара Рагули", "Штрих-код"}},
      {"TFormAuto9x7XML", 98, "Автоматическое оформление заказов 9x7 (", "*.xml*", "auto9x7.txt", "", true, "",
       "Магазин 9х7", {"", ""}},
      {"TFormAutoDubrav", 97, "Автоматическое оформление заказов Дубравник вер.2022 (", "*.xml", "DubravKl.txt",
       "DubravCode.txt", true, "", "Магазин", {"Код товара", "Штрих-код"}},
      {"TFormAutoBeer", 96, "Автоматическое оформление заказов ХопТорг (", "*.xml", "BeerKl.txt", "BeerCode.txt", true,
       "", "Магазин", {"Код товара у покпателя", "Код товара"}},
      {"TFormAutoBasket", 94, "Автоматическое оформление заказов Didozeri (", "*.xml", "BasketKl.txt",
       "BasketCode.txt", true, "", "Магазин", {"Код товара у покпателя", "Код товара"}},
      {"TFormAutoPetrolan", 93, "Автоматическое оформление заказов Петролан (", "*.xls*", "PetrolanKl.txt",
       "PetrolanCode.txt", true, "", "Магазин", {"Код товара у покпателя", "Код товара"}},
      {"TFormAutoLargon", 92, "Автоматическое оформление заказов Ларгон (", "*.xls*", "LargonKl.txt", "LargonCode.txt",
       true, "", "Магазин", {"Штрих-код или код товара у покпателя", "Код товара"}},
      {"TFormAutoLog", 91, "Автоматическое оформление накладных (логистика) (", "*.xml*", "", "", true, "", "",
       {"", ""}},
  };
  return rows;
}

const WatcherMember* FindWatcherMember(int number) {
  for (const WatcherMember& m : watcherMembers())
    if (m.number == number) return &m;
  // An unknown number gives null, which the caller has to test for.
  return nullptr;
}

int GroupSekCode(const QString& groupName) {
  // Takes the number between the first "{" and the next "}": "Milk {12}" gives 12. No brackets, an
  // open one without its end, or a text such as "{x}" gives 0. A number that does not fit a byte,
  // such as "{300}" or "{-1}", throws instead of passing for section 0.
  const int a = groupName.indexOf(QLatin1Char('{'));
  if (a < 0) return 0;
  const int b = groupName.indexOf(QLatin1Char('}'), a + 1);
  if (b < 0) return 0;
  bool ok = false;
  const int v = groupName.mid(a + 1, b - a - 1).trimmed().toInt(&ok);
  if (!ok) return 0;
  if (v < 0 || v > 255) throw std::runtime_error("Номер секции вне 0..255: " + groupName.toStdString());
  return v;
}

void TextKeyMap::load(const QString& path) {
  // Emptied before the file is opened, so a missing file gives an empty map and not the former
  // rows.
  clear();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return;
  const QString text = cp::fromCp1251(f.readAll());
  for (QString line : text.split(QLatin1Char('\n'))) {
    line.remove(QLatin1Char('\r'));
    // The first "=" divides the line, so a value may hold more of them: "a=1=2" is key "a" with
    // value "1=2". Lines without one are skipped. Where a key occurs twice, set refuses the second
    // and the first row stands.
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    set(line.left(eq), line.mid(eq + 1));
  }
}

void TextKeyMap::save(const QString& path) const {
  QByteArray out;
  // Rows go out in their own order with the keys as typed, so loading and saving does not sort the
  // file.
  for (const auto& [k, v] : rows_) out += cp::toCp1251(k + QLatin1Char('=') + v) + "\r\n";
  writeWhole(path, out);
}

QString CaseFoldedKey(const QString& key) {
  QString out;
  out.reserve(key.size());
  const qsizetype n = key.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = key[i];
    // Characters beyond the 16-bit range take two units and must be folded as one code point;
    // folding the halves separately would leave their case as it was. A lone half falls to the
    // other branch.
    if (c.isHighSurrogate() && i + 1 < n && key[i + 1].isLowSurrogate()) {
      const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, key[i + 1]));
      out += QChar::fromUcs4(folded);
      ++i;
    } else {
      // Folds one character to one character, so the key keeps its length in characters: "ß" does
      // not become "ss".
      out += QChar::fromUcs4(QChar::toCaseFolded(char32_t(c.unicode())));
    }
  }
  return out;
}

void TextKeyMap::reindex() {
  // Positions are stored, not rows, so the index must be rebuilt whenever rows shift.
  at_.clear();
  for (size_t i = 0; i < rows_.size(); ++i) at_.insert(CaseFoldedKey(rows_[i].first), i);
  rowsLooked_ += int64_t(rows_.size());
}

void TextKeyMap::remove(const QString& key) {
  const auto it = at_.constFind(CaseFoldedKey(key));
  if (it == at_.constEnd()) return;
  // The position is read from at_ before reindex clears it. With rows A, B, C, removing A moves B
  // from 1 to 0 and C from 2 to 1.
  rows_.erase(rows_.begin() + std::ptrdiff_t(*it));
  reindex();  // the later rows moved up
}

bool ApplyMapEdit(const QString& path, TextKeyMap& map, const QString& oldKey, const QString& key,
                  const QString& value) {
  fs::LockFile lock;
  // The lock is a file of its own because save replaces the map file: a lock held on the map
  // itself would stay with the file replaced.
  if (!lock.acquireWait(path + QStringLiteral(".lck"), fs::LockFile::Exclusive, fs::LockFile::Create))
    throw std::runtime_error("Файл " + path.toStdString() + " занят");
  // Read again under the lock, so edits saved meanwhile by another window are kept and this one is
  // added to them.
  map.load(path);
  // A change of case alone is no rename: "abc" to "ABC" removes the row and adds it with the new
  // spelling. An empty new key with an old one given counts as a rename, and so deletes the old
  // row.
  const bool renamed = !oldKey.trimmed().isEmpty() && oldKey.compare(key, Qt::CaseInsensitive) != 0;
  bool ok = true;
  if (!key.trimmed().isEmpty()) {
    // set refuses a key already there, so the row being edited goes first; the new one is added at
    // the end. In a rename the new key is not removed: if another row has it, set fails.
    if (!renamed) map.remove(key);
    ok = map.set(key, value);
  }
  // The old row goes only once the new key is accepted. On a refusal nothing is saved, and map
  // holds the rows just loaded.
  if (ok && renamed) map.remove(oldKey);
  if (ok) map.save(path);
  return ok;
}

QString TextKeyMap::value(const QString& key) const {
  const auto it = at_.constFind(CaseFoldedKey(key));
  // A key without a row and a row with an empty value both read as empty text.
  if (it == at_.constEnd()) return {};
  ++rowsLooked_;
  return rows_[*it].second;
}

bool TextKeyMap::set(const QString& key, const QString& value) {
  QString folded = CaseFoldedKey(key);
  // An existing key is not overwritten, even if it differs in case; the caller must remove it
  // first.
  if (at_.contains(folded)) return false;
  // The size before the append is the position the new row is about to take.
  at_.insert(std::move(folded), rows_.size());
  rows_.emplace_back(key, value);
  ++rowsLooked_;
  return true;
}

MonitorSettings::MonitorSettings(QString suffix) : Suffix(std::move(suffix)) {}

void MonitorSettings::load() {
  const ini::IniFile& ini = GlobalIni();
  const QString s = section();
  const Globals& g = globals();
  NameM = ini.readString(s, QStringLiteral("NameM"), QString());
  MinProcExe = ini.readInteger(s, QStringLiteral("MinProcExe"), 10);
  TimeInt = ini.readInteger(s, QStringLiteral("TimeInt"), 15);
  // A switch missing from the ini file is off, so a window with no section yet starts with all of
  // these off.
  auto b = [&](const char* k) { return ini.readBool(s, QLatin1String(k), false); };
  ItOnly = b("ItOnly");
  ZOnly = b("ZOnly");
  AutoCar = b("AutoCar");
  UseSale = b("UseSale");
  DivSek = b("DivSek");
  UseOrg = b("UseOrg");
  UseLastDay = b("UseLastDay");
  UseSelPrc = b("UseSelPrc");
  UseNetReserv = b("UseNetReserv");
  DivMark = b("DivMark");
  UseMaxSale = b("UseMaxSale");
  FVariant2 = b("FVariant2");
  UseCode = b("UseCode");
  CarCodeSV = ini.readInteger(s, QStringLiteral("CarCodeSV"), 0);
  ShCode = ini.readInteger(s, QStringLiteral("ShCode"), g.DefShSkl);
  DocType = ini.readInteger(s, QStringLiteral("DocType"), 1);
  // The configured organisation is numbered from 1 (its card 100 + n); none
  // configured is the first, card 101.
  OrgCode = ini.readInteger(s, QStringLiteral("OrgCode"), g.DefOrgCode >= 1 ? 100 + g.DefOrgCode : 101);
}

// Storing an option never stops the window: the file then keeps the old value.
void MonitorSettings::writeInt(const char* key, int v) {
  try {
    GlobalIni().writeInteger(section(), QLatin1String(key), v);
  } catch (...) {
  }
}
void MonitorSettings::writeBool(const char* key, bool v) {
  try {
    GlobalIni().writeBool(section(), QLatin1String(key), v);
  } catch (...) {
  }
}
void MonitorSettings::writeString(const char* key, const QString& v) {
  try {
    GlobalIni().writeString(section(), QLatin1String(key), v);
  } catch (...) {
  }
}

bool MonitorSettings::setTimeIntText(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (ok && v > 0) TimeInt = v;
  // Written even when the text was refused, which then stores the interval still in force. "0",
  // "-5" and "abc" are refused; "20" is taken.
  writeInt("TimeInt", TimeInt);
  return ok && v > 0;
}

bool MonitorSettings::setMinProcExeText(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  // Here a refused text writes nothing, and any integer is accepted, zero and negative ones
  // included.
  if (!ok) return false;
  MinProcExe = v;
  writeInt("MinProcExe", v);
  return true;
}

QString CommonFile(const QString& name) { return fs::joinPath(globals().DirCommon, name); }

QStringList LoadFolderList(const QString& suffix) {
  QStringList out;
  QFile f(CommonFile(QStringLiteral("DirPPC") + suffix + QStringLiteral(".txt")));
  // Without a list file there are no folders, and a cycle then has nothing to check.
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (QString line : cp::fromCp1251(f.readAll()).split(QLatin1Char('\n'))) {
    line.remove(QLatin1Char('\r'));
    // Only empty lines are dropped; spaces in a path are kept, as they may belong to the name.
    if (!line.isEmpty()) out << line;
  }
  return out;
}

void SaveFolderList(const QString& suffix, const QStringList& folders) {
  // The given list replaces the stored one entirely, one folder a line as LoadFolderList reads it;
  // an empty list leaves an empty file.
  QByteArray out;
  for (const QString& d : folders) out += cp::toCp1251(d) + "\r\n";
  writeWhole(CommonFile(QStringLiteral("DirPPC") + suffix + QStringLiteral(".txt")), out);
}

}  // namespace lmw::orders
