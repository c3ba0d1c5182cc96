/*
 * Keeps the powers of attorney and the trusted persons either in flat files of the data folder or
 * in database tables, behind one interface. trustStorage() picks the side by the configured mode,
 * so callers don't know which one answers. The file side takes the store lock around its reads and
 * writes and numbers a power by its record position. The database side hands the work to the data
 * modules and reports a failed write through err, whereas file errors in the persons' list are
 * raised as exceptions.
 */
#include "docs/trust/TrustStorage.h"

#include <QFile>
#include <QSaveFile>
#include <cstdlib>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/text/TextLines.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/SalesForce.h"
#include "model/docs/TrustElem.h"
#include "model/journals/RecordsJournal.h"
#include "platform/fb/Query.h"
#include "platform/fs/IoError.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// ---- The data folder's "filedl" text file ----

class FileTrustStorage final : public TrustStorage {
 public:
  std::vector<TRecDL> LoadDL() override {
    const QString path = fileTable().filedl.path;
    // Creating the missing list needs the write lock, reading an existing one just the read lock.
    // Existence is tested again once the lock is held, as another station may have made the file
    // while this one waited.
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
    // The text is built whole in the 1251 code page with CRLF line ends. The result of write()
    // needs no test of its own: QSaveFile remembers a write error and commit() then returns false.
    QByteArray text;
    for (const QString& l : FileDLLines(persons)) text += cp::toCp1251(l) + "\r\n";
    f.write(text);
    if (!f.commit()) throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
  }

  // The journal's file numbers a power by its record; record 0 is a hidden
  // head record, so that every stored power can carry its deletion mark.
  void EnsureJournal() override {
    const FileTable& ft = fileTable();
    if (QFile::exists(ft.trust.path)) return;
    FlatStoreLocker lock(FlatLockWrite);
    // The second test runs under the write lock. Without it, two stations that both found the file
    // missing would each rewrite it, and the later one would wipe powers already stored by the
    // other.
    if (QFile::exists(ft.trust.path)) return;
    TypedFile<TTrustRec> f(ft.trust);
    f.rewrite();
    TTrustRec hidden;
    hidden.setN(-1);
    f.append(hidden);
    f.close();
  }

  std::vector<TTrustRec> LoadTrusts() override {
    // Called before the read lock is taken, because making a missing file needs the write lock.
    // The filter below drops the head record, numbered -1, and powers marked as deleted.
    EnsureJournal();
    std::vector<TTrustRec> out;
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<TTrustRec> f(fileTable().trust);
    f.open();
    for (const TTrustRec& r : f.readMany(0, f.count()))
      if (r.n() >= 0) out.push_back(r);
    f.close();
    return out;
  }

  bool WriteTrust(TTrustRec& r, int32_t pos, QString&) override {
    EnsureJournal();
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TTrustRec> f(fileTable().trust);
    f.open();
    // A negative position or one past the end appends. With the head record at 0, the first power
    // lands at position 1 and gets number 1. The number is set in the caller's r as well, and
    // writing over a marked record makes its number positive again.
    const qint64 at = pos < 0 || pos >= f.count() ? f.count() : pos;
    r.setN(static_cast<int32_t>(at));
    f.write(at, r);
    f.close();
    return true;
  }

  bool DeleteTrust(int32_t pos, QString&) override {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TTrustRec> f(fileTable().trust);
    f.open();
    // Position 0 is refused: it holds the head record, and -0 could not serve as a mark. Deleting
    // position 5 stores -5 there, so the other records keep their positions and numbers.
    if (pos > 0 && pos < f.count()) {
      TTrustRec r = f.read(pos);
      r.setN(-pos);
      f.write(pos, r);
    }
    f.close();
    return true;
  }

  bool DropsDeleted() const override { return false; }

  void ForOverdueBefore(double limit, const std::function<void(const TTrustRec&)>& each) override {
    if (!QFile::exists(fileTable().valid.path)) return;
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<TTrustRec> f(fileTable().valid);
    f.open();
    for (const TTrustRec& r : f.readMany(0, f.count()))
      if (r.n() >= 0 && r.dat() < limit) each(r);
    f.close();
  }

  bool InvoiceOrgCode(int32_t, int32_t&) override { return false; }
};

// ---- The database ----

class SqlTrustStorage final : public TrustStorage {
 public:
  std::vector<TRecDL> LoadDL() override {
    std::vector<TRecDL> out;
    // No query means an empty list here, not an error.
    fb::Query* q = DataModSalesForce().SelectFileDL();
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

  void EnsureJournal() override {}

  std::vector<TTrustRec> LoadTrusts() override {
    std::vector<TTrustRec> out;
    fb::Query* q = DataModJournals().SelectFTrustMini();
    if (!q) return out;
    for (q->open(); !q->eof(); q->next()) out.push_back(TDmJournals::FieldsToTrust(*q));
    q->close();
    return out;
  }

  bool WriteTrust(TTrustRec& r, int32_t pos, QString& err) override {
    auto& dm = DataModJournals();
    // The position just chooses between insert and update; its value is not passed on, so for an
    // update r must already carry the number of the stored power.
    const bool ok = pos < 0 ? dm.InsertFTrust(r) : dm.UpdateFTrust(r);
    if (!ok) err = dm.lastError();
    return ok;
  }

  bool DeleteTrust(int32_t pos, QString& err) override {
    auto& dm = DataModJournals();
    const bool ok = dm.DeleteFTrust(std::abs(pos));
    if (!ok) err = dm.lastError();
    return ok;
  }

  bool DropsDeleted() const override { return true; }

  void ForOverdueBefore(double limit, const std::function<void(const TTrustRec&)>& each) override {
    fb::Query* q = DataModJournals().SelectFValid(0, limit);
    if (!q) return;
    for (q->open(); !q->eof(); q->next()) each(TDmJournals::FieldsToTrust(*q));
    q->close();
  }

  bool InvoiceOrgCode(int32_t nom, int32_t& org) override {
    Naklad_1 z;
    DataModDocs().SelectNkl(nom, z);
    // The invoice counts as found when the record read carries the number asked for. Zero and
    // negative numbers are refused even if they agree, and org is then left untouched.
    if (z.n() != nom || nom <= 0) return false;
    org = z.org_code();
    return true;
  }
};

}  // namespace

TrustStorage& trustStorage() {
  // Both storages are made on the first call and live until the program ends. The mode is read on
  // each call, so callers should not keep the reference across a change of it.
  static FileTrustStorage fileOne;
  static SqlTrustStorage sqlOne;
  return globals().FlagSQL ? static_cast<TrustStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw
