/*
 * Implements the defects journal's storage twice, over the store's record file and over the
 * database, and rejectStorage() picks one by FlagSQL. Loading, storing, splitting and the employee
 * list are only forwarded to the matching method of TRejectJournal. Entering a document is done
 * here: WriteDocument first retires the document's earlier records when `earlier` is set, then
 * adds one record per line built by recordOf. The file side does this under the store's lock,
 * while the database side watches the error counter and the result of each insert.
 */
#include "docs/transfers/RejectStorage.h"

#include <cmath>

#include "base/Globals.h"
#include "db/dm/Clients.h"
#include "db/dm/Trade.h"
#include "store/records/RecordsGoods.h"
#include "db/SqlServices.h"
#include "docs/transfers/RejectJournal.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

const QString kAllBranches = QStringLiteral("(все)");

// Records marked deleted do not count, so a document whose records are all marked counts as not
// entered.
bool ofDocument(const TRecReject& r, int32_t n, int32_t docT) { return r.DocNom() == n && r.DocT() == docT && !r.FlagDel(); }

// `ind` is the record's own place in the file; the database side passes -1 because it has no such
// place.
TRecReject recordOf(const TRejectDoc& d, const Prihod_2& t, int32_t ind) {
  TRecReject r;
  r.setInd(ind);
  r.setFlagDel(false);
  r.setDocDat(d.DocDat);
  r.setDocNom(d.DocNom);
  r.setKlCode(d.KlCode);
  // Only the whole part of nn is kept: 1234.56 gives 1234.
  r.setModel(static_cast<int32_t>(std::trunc(t.nn())));
  r.setName(t.name().left(120));
  // A line of -3 units is recorded as 3.
  r.setKol(std::fabs(t.kol()));
  r.setZCen(t.cz());
  r.setRCen(t.czg());
  r.setGr(t.s());
  r.setDocT(d.DocT);
  return r;
}

}  // namespace

// ---- The store's files ----

class FileRejectStorage final : public RejectStorage {
 public:
  void Load(TRejectJournal& j) override { j.LoadFile(); }
  bool Store(TRejectJournal& j, TRecReject& r) override { return j.StoreFile(r); }
  bool Split(TRejectJournal& j, TRecReject& r, TRecReject& copy, double q) override { return j.SplitFile(r, copy, q); }
  void LoadEmployees(TRejectJournal& j) override { j.LoadListDLFile(); }
  void SaveEmployees(TRejectJournal& j) override { j.SaveListDLFile(); }
  bool InBranch(int32_t, const QString&) override { return true; }
  QStringList Branches() override { return {}; }
  bool ClientMarks() override { return false; }

  bool HasDocument(int32_t nom, int32_t docT) override {
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<TRecReject> f(fileTable().mreject);
    f.open();
    bool earlier = false;
    // Stops at the first live record of the document.
    for (qint64 i = 0; i < f.count() && !earlier; ++i) earlier = ofDocument(f.read(i), nom, docT);
    f.close();
    return earlier;
  }
  bool WriteDocument(const TRejectDoc& d, bool earlier) override {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TRecReject> f(fileTable().mreject);
    f.open();
    const qint64 count = f.count();
    if (earlier)
      for (qint64 i = 0; i < count; ++i) {
        TRecReject r = f.read(i);
        if (!ofDocument(r, d.DocNom, d.DocT)) continue;
        // The record is rewritten where it stands and not removed, so the places stored in the
        // other records stay true.
        r.setFlagDel(true);
        f.write(i, r);
      }
    for (const Prihod_2& t : d.Lines) {
      // The current count is the place of the next record and is also stored in it: with 10
      // records the first line goes to place 10, the second to 11. This needs the write lock held
      // throughout, or two writers could take the same place.
      const qint64 at = f.count();
      f.write(at, recordOf(d, t, static_cast<int32_t>(at)));
    }
    f.close();
    return true;
  }

  void ReadOptions(const QString& sec, std::vector<std::pair<QString, int>>& values) override {
    const auto& ini = fileTable().iniOptions.ini;
    if (!ini) return;
    ini->reload();
    // The value already held is passed as the fallback for the key.
    for (auto& [key, v] : values) v = ini->readInteger(sec, key, v);
  }
  void WriteOptions(const QString& sec, const std::vector<std::pair<QString, int>>& values) override {
    const auto& ini = fileTable().iniOptions.ini;
    if (!ini) return;
    for (const auto& [key, v] : values) ini->writeInteger(sec, key, v);
  }
};

// ---- The database ----

class SqlRejectStorage final : public RejectStorage {
 public:
  void Load(TRejectJournal& j) override { j.LoadSQL(); }
  bool Store(TRejectJournal& j, TRecReject& r) override { return j.StoreSQL(r); }
  bool Split(TRejectJournal& j, TRecReject& r, TRecReject& copy, double q) override { return j.SplitSQL(r, copy, q); }
  void LoadEmployees(TRejectJournal& j) override { j.LoadListDLSQL(); }
  void SaveEmployees(TRejectJournal& j) override { j.SaveListDLSQL(); }
  bool InBranch(int32_t kl, const QString& branch) override {
    // The "all" choice is settled first, without asking the database for the client's tag.
    return branch == kAllBranches || DataModClients().SelectGrKlTag(1, kl) == branch;
  }
  QStringList Branches() override {
    QStringList out;
    // Asks for the tags of codes 101 to 450 one by one; blank and repeated tags are dropped, and
    // the rest keep the order in which they first appear.
    for (int code = 101; code <= 450; ++code) {
      const QString tag = DataModClients().SelectKlTag(1, code).trimmed();
      if (!tag.isEmpty() && !out.contains(tag)) out << tag;
    }
    return out;
  }
  bool ClientMarks() override { return true; }

  bool HasDocument(int32_t nom, int32_t docT) override { return DataModTrade().TestReject(nom, docT); }
  bool WriteDocument(const TRejectDoc& d, bool earlier) override {
    auto& dm = DataModTrade();
    // The deletion's outcome is judged by whether this counter has grown, so it must be read
    // before the deletion.
    const int errors = dm.errorCount();
    if (earlier) dm.DelDocReject(d.DocNom, d.DocT);
    bool ok = dm.errorCount() == errors;
    // Nothing is inserted after a failed deletion, and the first insert returning 0 or less ends
    // the loop.
    for (size_t i = 0; ok && i < d.Lines.size(); ++i) ok = dm.UpdateReject(recordOf(d, d.Lines[i], -1)) > 0;
    if (!ok) {
      // Say that the journal was not (or only partly) written.
      dm.ShowLastError(QStringLiteral("Ошибка записи в журнал учета брака"));
      return false;
    }
    return true;
  }

  void ReadOptions(const QString& sec, std::vector<std::pair<QString, int>>& values) override {
    SqlServices* s = sqlServices();
    if (!s) return;
    s->StartR11();
    for (auto& [key, v] : values) v = s->OptIniReadInteger(sec, key, v);
    s->CommitR11();
  }
  void WriteOptions(const QString& sec, const std::vector<std::pair<QString, int>>& values) override {
    SqlServices* s = sqlServices();
    if (!s) return;
    for (const auto& [key, v] : values) s->OptIniWriteInteger(sec, key, v);
  }
};

// The flag is read at each call, and both objects live until the program ends, so a returned
// reference stays valid.
RejectStorage& rejectStorage() {
  static FileRejectStorage fileOne;
  static SqlRejectStorage sqlOne;
  if (globals().FlagSQL) return sqlOne;
  return fileOne;
}

}  // namespace lmw
