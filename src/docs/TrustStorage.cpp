/*
 * Loads and saves one list of trusted persons behind a common interface, held either in a text
 * file of the data folder or in database rows. trustStorage() picks the implementation by
 * globals().FlagSQL, and callers see only the interface. The file side takes the flat store lock
 * around its work and reads or writes the list whole, while the database side goes record by
 * record through DataModSalesForce().
 */
#include "docs/TrustStorage.h"

#include <QFile>
#include <QSaveFile>

#include "base/CodePage.h"
#include "base/Globals.h"
#include "base/TextLines.h"
#include "db/dm/SalesForce.h"
#include "model/docs/TrustElem.h"
#include "platform/fb/Query.h"
#include "platform/fs/IoError.h"
#include "store/FileTable.h"
#include "store/FlatStoreLock.h"

namespace lmw {

namespace {

// ---- The data folder's "filedl" text file ----

class FileTrustStorage final : public TrustStorage {
 public:
  std::vector<TRecDL> LoadDL() override {
    const QString path = fileTable().filedl.path;
    // Creating a missing file needs the write lock, reading only the read lock. Existence is
    // tested again once the lock is held, since another workstation may have made the file in
    // between.
    FlatStoreLocker lock(QFile::exists(path) ? FlatLockRead : FlatLockWrite);
    if (!QFile::exists(path)) {
      QFile f(path);
      if (!f.open(QIODevice::WriteOnly)) throw fs::IoError(QStringLiteral("Не удалось создать файл ") + path, path, 0);
      return {};
    }
    QStringList lines;
    if (!ReadTextLines(path, lines)) throw fs::IoError(QStringLiteral("Не удалось прочитать файл ") + path, path, 0);
    return ParseFileDL(lines);
  }

  void SaveDL(const std::vector<TRecDL>& persons) override {
    const QString path = fileTable().filedl.path;
    FlatStoreLocker lock(FlatLockWrite);
    // A new whole file takes the old one's place: a failed write leaves the old.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
    QByteArray text;
    for (const QString& l : FileDLLines(persons)) text += cp::toCp1251(l) + "\r\n";
    f.write(text);
    // The result of write() needs no check of its own: after a write error commit() returns false
    // and the old file stays.
    if (!f.commit()) throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
  }
};

// ---- The database ----

class SqlTrustStorage final : public TrustStorage {
 public:
  std::vector<TRecDL> LoadDL() override {
    std::vector<TRecDL> out;
    fb::Query* q = DataModSalesForce().SelectFileDL();
    // With no query to run the list is simply empty, not an error.
    if (!q) return out;
    for (q->open(); !q->eof(); q->next())
      out.push_back(TRecDL::CreateNew(q->asInt(QStringLiteral("CODE")), q->asText(QStringLiteral("NAME")),
                                      q->asText(QStringLiteral("DNAME")), q->asText(QStringLiteral("PAS1")),
                                      q->asText(QStringLiteral("PAS2")), q->asText(QStringLiteral("PAS3")),
                                      q->asText(QStringLiteral("DOPCODE"))));
    q->close();
    return out;
  }

  void SaveDL(const std::vector<TRecDL>& persons) override {
    for (const TRecDL& p : persons) DataModSalesForce().UpdateFileDL(p);
  }
};

}  // namespace

// Both storages are built on the first call and live until the program ends, so the reference
// stays valid. The flag is read on every call.
TrustStorage& trustStorage() {
  static FileTrustStorage fileOne;
  static SqlTrustStorage sqlOne;
  return globals().FlagSQL ? static_cast<TrustStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw
