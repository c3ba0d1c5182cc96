/*
 * Keeps the route-sheet lists in two interchangeable storages and the carriers in an SQLite file
 * of their own. The file storage reads and writes the directions and cars as Windows-1251 text
 * lines under the store's lock, while the database storage passes the same calls on to the
 * sales-force data module. A failure in the text files is thrown to the caller, whereas the
 * carrier book swallows its errors and answers with what it has. The carrier book opens its
 * database at the first call that needs it, and installCarrierLookups hands its answers to the
 * print forms and the cash invoice.
 */
#include "logistics/routes/RouteLists.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/text/TextLines.h"
#include "db/DataModSQLite.h"
#include "db/dm/SalesForce.h"
#include "db/QueryWalk.h"
#include "docs/cash/NaklNal.h"
#include "logistics/LogisticsStorageImpl.h"
#include "model/ShortText.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/lite/Lite.h"
#include "print/forms/BlankLookups.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

// Rates are rounded to the nearest whole number, halves away from zero: " Север " with 100.4,
// 250.5 and 0 gives "Север;100;251;0;". For cars the rates held in the record are ignored and
// zeros written.
QString TrendFileLine(const TRecTrend& r, bool cars) {
  const QString name = r.Name.trimmed() + QLatin1Char(';');
  if (cars) return name + QStringLiteral("0;0;0;");
  QString s = name;
  for (double v : {r.SCost1, r.SCost2, r.SCost3})
    s += QString::number(static_cast<long long>(std::llround(v))) + QLatin1Char(';');
  return s;
}

// The byte order differs from the alphabet for one letter: "Ё" is 0xA8 and stands before "А" at
// 0xC0, so names beginning with "Ё" come ahead of the other capital Cyrillic ones.
void SortTrends(std::vector<TRecTrend>& list) {
  std::stable_sort(list.begin(), list.end(), [](const TRecTrend& a, const TRecTrend& b) {
    return cp::toCp1251(a.Name) < cp::toCp1251(b.Name);
  });
}

// Built by the same parser as a line of the list file, so the text must keep that form: the name,
// then three rates, each closed by ";".
TRecTrend NewTrend(bool cars) {
  return TRecTrend::Create01(cars ? QStringLiteral("Новая машина/водитель;0;0;0;")
                                  : QStringLiteral("Новое направленние;0;0;0;"));
}

// Changes the record in memory only, 0 to 1 and 1 back to 0; the new mark lasts once saveCarDrive
// has stored it.
void ToggleCarDrive(TRecCarDrive& r) { r.FlagDel = (r.FlagDel + 1) % 2; }

// The caller brings the code, since nothing is reserved or stored here. In the database storage
// newUniverId supplies one.
TRecCarDrive NewCarDrive(int32_t id) {
  TRecCarDrive r;
  r.ID = id;
  r.DriveName = QStringLiteral("(Новый водитель)");
  return r;
}

// ---- The two lists in the store's text files ----

namespace {

const StoreFile& trendFile(bool cars) { return cars ? fileTable().car : fileTable().trend; }

}  // namespace

// A missing list file is not an error: it is created empty and an empty list returned. A file that
// cannot be created or read throws.
std::vector<TRecTrend> FileLogisticsStorage::loadTrends(bool cars) {
  const QString path = trendFile(cars).path;
  if (!QFile::exists(path)) {
    FlatStoreLocker lock(FlatLockWrite);
    // Looked at again under the write lock, because another program may have created and filled
    // the file since the first look. Opening it with WriteOnly would then empty it.
    if (!QFile::exists(path)) {
      QFile f(path);
      if (!f.open(QIODevice::WriteOnly)) throw fs::IoError(QStringLiteral("Не удалось создать файл ") + path, path, 0);
      return {};
    }
  }
  // Taken after the block above has ended and its write lock is released, so the two locks are not
  // held together.
  FlatStoreLocker lock(FlatLockRead);
  QStringList lines;
  if (!ReadTextLines(path, lines)) throw fs::IoError(QStringLiteral("Не удалось прочитать файл ") + path, path, 0);
  // Every line gives one entry, an unreadable one an empty entry, so the positions in the list
  // match the lines of the file. Lines are cut to 255 characters before parsing.
  std::vector<TRecTrend> out;
  // A line without ";" has no name either.
  for (const QString& l : lines)
    out.push_back(l.contains(QLatin1Char(';')) ? TRecTrend::Create01(l.left(255)) : TRecTrend());
  return out;
}

// Replaces the whole file by the list given, in the order given; sorting is left to the caller.
void FileLogisticsStorage::saveTrends(bool cars, const std::vector<TRecTrend>& list) {
  const QString path = trendFile(cars).path;
  FlatStoreLocker lock(FlatLockWrite);
  // The text goes to a temporary file that takes the old one's place at commit, so a failure
  // before that leaves the old list whole.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
  QByteArray text;
  for (const TRecTrend& r : list) text += cp::toCp1251(TrendFileLine(r, cars)) + "\r\n";
  // The result needs no check here: QSaveFile remembers a failed write, and commit then returns
  // false.
  f.write(text);
  if (!f.commit()) throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
}

// The store keeps no drivers and vehicles.
std::vector<TRecCarDrive> FileLogisticsStorage::loadCarDrives() { return {}; }
void FileLogisticsStorage::saveCarDrive(const TRecCarDrive&) {}
int32_t FileLogisticsStorage::newUniverId() { return 0; }

// ---- The same in the database ----

std::vector<TRecTrend> SqlLogisticsStorage::loadTrends(bool cars) {
  // The rates come back as the doubles of the table. Rounding to whole numbers belongs to the
  // lines of the text file, so the two storages can return different rates for the same saved
  // list.
  TDmSalesForce& dm = DataModSalesForce();
  std::vector<TRecTrend> out;
  forEachRow(cars ? dm.SelectCar() : dm.SelectTrend(), nullptr, [&](fb::Query& q) {
    out.push_back(TRecTrend::Create02(q.asText(QStringLiteral("NAME")), q.asDouble(QStringLiteral("SCOST1")),
                                      q.asDouble(QStringLiteral("SCOST2")), q.asDouble(QStringLiteral("SCOST3"))));
  });
  return out;
}

void SqlLogisticsStorage::saveTrends(bool cars, const std::vector<TRecTrend>& list) {
  // One transaction: a failure keeps the old list.
  if (cars)
    DataModSalesForce().ReplaceAllCar(list);
  else
    DataModSalesForce().ReplaceAllTrend(list);
}

std::vector<TRecCarDrive> SqlLogisticsStorage::loadCarDrives() {
  std::vector<TRecCarDrive> out;
  forEachRow(DataModSalesForce().SelectCarDrive(), nullptr,
             [&](fb::Query& q) { out.push_back(TDmSalesForce::FieldsToCarDrive(q)); });
  return out;
}

void SqlLogisticsStorage::saveCarDrive(const TRecCarDrive& r) { DataModSalesForce().UpdateCarDrive(r); }

int32_t SqlLogisticsStorage::newUniverId() { return DataModSalesForce().GetUniverID(); }

// ---- The carriers ----

TCarrierBook::TCarrierBook(const QString& path) : path_(path) {}
// Defined here and not in the header, where lite::Db is only declared: unique_ptr needs the
// complete type to delete it.
TCarrierBook::~TCarrierBook() = default;

// Called at the start of each operation that touches the database. The connection is made once and
// kept, while the table is looked for each time and created when absent. Any error gives false,
// which the callers take as "no data" or "no change".
bool TCarrierBook::open() {
  try {
    if (!db_) {
      auto db = std::make_unique<lite::Db>();
      db->open(path_.isEmpty() ? fs::joinPath(globals().DirCommon, QStringLiteral("\\DopInfKl.db")) : path_);
      // Kept only after the opening succeeded, so after a failure db_ stays empty and the next
      // call tries again.
      db_ = std::move(db);
    }
    if (!db_->tableExists(QStringLiteral("tab_car")))
      db_->exec(QStringLiteral(
          "CREATE TABLE tab_car (code_car INTEGER PRIMARY KEY AUTOINCREMENT, flag_del INTEGER, name_car TEXT, "
          "name_drive TEXT, car_tag TEXT, car_num TEXT, tel TEXT, info_01 TEXT, info_02 TEXT)"));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

// Texts are kept as the carriers' file always held them: a double quote
// becomes a blank. Values are bound, never written into the statement.
lite::Value text(const QString& s) { return lite::Value(TDataModSQLite::QuoteLocalText(s)); }

// Columns are found by name, so the order in which "SELECT *" returns them does not matter.
TRecInfoCar carOf(const lite::Table& t) {
  return TRecInfoCar::CreateNew(static_cast<int32_t>(t.asInt64(QStringLiteral("code_car"))),
                                static_cast<int32_t>(t.asInt64(QStringLiteral("flag_del"))),
                                t.asText(QStringLiteral("name_car")), t.asText(QStringLiteral("name_drive")),
                                t.asText(QStringLiteral("car_tag")), t.asText(QStringLiteral("car_num")),
                                t.asText(QStringLiteral("tel")));
}

}  // namespace

// An error in the middle of reading ends the loop quietly; the carriers read up to then are still
// sorted and returned.
std::vector<TRecInfoCar> TCarrierBook::Load() {
  std::vector<TRecInfoCar> out;
  if (!open()) return out;
  try {
    auto t = lite::Table::query(*db_, QStringLiteral("SELECT * FROM tab_car WHERE flag_del=0 "));
    for (; !t->eof(); t->next()) out.push_back(carOf(*t));
  } catch (const std::exception&) {
  }
  std::stable_sort(out.begin(), out.end(), [](const TRecInfoCar& a, const TRecInfoCar& b) {
    return cp::toCp1251(a.NameCar) < cp::toCp1251(b.NameCar);
  });
  return out;
}

void TCarrierBook::Add() {
  if (!open()) return;
  try {
    // No code_car is given, so nothing can be replaced and SQLite assigns a new code. With
    // flag_del 0 and an empty name the carrier appears at the head of the next Load.
    db_->exec(QStringLiteral("REPLACE INTO tab_car (flag_del, name_car, name_drive, car_tag, car_num, tel, info_01, "
                             "info_02) VALUES (0, '', '', '', '', '', '', '')"));
  } catch (const std::exception&) {
  }
}

void TCarrierBook::Write(const TRecInfoCar& r) {
  if (!open()) return;
  try {
    // REPLACE removes the row of this code and inserts a new one, so every column must be listed:
    // one left out would become NULL. A code not yet in the table makes a new row.
    db_->exec(QStringLiteral("REPLACE INTO tab_car (code_car, flag_del, name_car, name_drive, car_tag, car_num, tel, "
                             "info_01, info_02) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {lite::val(r.CodeCar), lite::val(r.FlagDel), text(r.NameCar), text(r.NameDrive), text(r.CarTag),
               text(r.CarNum), text(r.Tel), text(r.Info01), text(r.Info02)});
  } catch (const std::exception&) {
  }
}

void TCarrierBook::Delete(int32_t code) {
  if (!open()) return;
  try {
    // The row stays in the table: Load passes over it, but documents that carry the code still get
    // their texts through GetInfoCar.
    db_->exec(QStringLiteral("UPDATE tab_car SET flag_del = 1 WHERE code_car=?"), {lite::val(code)});
  } catch (const std::exception&) {
  }
}

TRecInfoCar TCarrierBook::GetInfoCar(int32_t code) {
  TRecInfoCar r;
  // Set before the database is touched, so the caller gets its own code back when the opening
  // fails or no row is found.
  r.CodeCar = code;
  if (!open()) return r;
  try {
    auto t = lite::Table::query(*db_, QStringLiteral("SELECT * FROM tab_car WHERE (code_car=?)"), {lite::val(code)});
    if (!t->eof()) r = carOf(*t);
  } catch (const std::exception&) {
  }
  return r;
}

// Reads the carrier anew for each field asked; five fields of one carrier mean five queries.
QString TCarrierBook::GetInfoCarField(int32_t code, const QString& key) {
  const TRecInfoCar r = GetInfoCar(code);
  const QString k = key.toUpper();
  if (k == QStringLiteral("ПЕРЕВОЗЧИК")) return r.NameCar;
  if (k == QStringLiteral("ВОДИТЕЛЬ")) return r.NameDrive;
  if (k == QStringLiteral("МАРКА")) return r.CarTag;
  if (k == QStringLiteral("НОМЕР")) return r.CarNum;
  if (k == QStringLiteral("ТЕЛЕФОН")) return r.Tel;
  return {};
}

// Each lookup makes its own short-lived book, which opens the database of the common folder and
// closes it again. No connection is held between prints, and the folder is taken as it is set at
// the time of the lookup.
void installCarrierLookups() {
  blankLookups().GetInfoCarField = [](int32_t car, const QString& key) {
    return TCarrierBook().GetInfoCarField(car, key);
  };
  naklNalHooks().carInfo = [](int32_t carrier) {
    const TRecInfoCar r = TCarrierBook().GetInfoCar(carrier);
    // The blank between name and number is added in any case, so a carrier without texts gives a
    // single blank and not an empty string.
    return r.NameCar + QLatin1Char(' ') + r.CarNum;
  };
}

}  // namespace lmw
