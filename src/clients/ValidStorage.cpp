/*
 * Keeps the acts behind one interface in two ways: as records of a file, where an act's number is
 * its position, or as rows of a database table. The file version holds the store lock during each
 * access and deletes by negating the number; the database version hands the work to
 * DataModJournals and turns a refused write into an exception. validStorage() chooses between them
 * by FlagSQL at each call.
 */
#include "clients/ValidStorage.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "base/Globals.h"
#include "db/dm/Journals.h"
#include "model/journals/RecordsJournal.h"
#include "platform/fb/Query.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// Record 0 is a hidden head record, so that every stored act can carry its
// deletion mark.
void addHidden(TypedFile<TTrustRec>& f) {
  TTrustRec hidden;
  // The negative number keeps this record out of ForActs, which passes on only numbers from 0 up.
  hidden.setN(-1);
  f.append(hidden);
}

class FileValidStorage final : public ValidStorage {
 public:
  void EnsureJournal() override {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    TypedFile<TTrustRec> f(fileTable().valid);
    // An existing file must be left alone here, since rewrite starts it empty.
    if (f.tryOpen()) return;
    f.rewrite();
    addHidden(f);
  }

  void ForActs(double from, double to, const std::function<void(const TTrustRec&)>& each) override {
    FlatStoreLockerIfFree lock(FlatLockRead);
    TypedFile<TTrustRec> f(fileTable().valid);
    // A missing file simply yields no acts. The callback runs while the read lock is still held.
    if (f.tryOpen())
      for (const TTrustRec& r : f.readMany(0, f.count()))
        if (r.n() >= 0 && r.dat() >= from && r.dat() < to) each(r);
  }

  int32_t WriteAct(TTrustRec& rec, int32_t pos) override {
    EnsureJournal();
    FlatStoreLockerIfFree lock(FlatLockWrite);
    TypedFile<TTrustRec> f(fileTable().valid);
    f.open();
    // A file that exists but is empty needs its head record too; the first act then gets number 1.
    if (f.count() == 0) addHidden(f);
    // With 5 records, position 3 overwrites record 3, while -1 or 9 appends at 5.
    const qint64 at = pos >= 0 && pos < f.count() ? pos : f.count();
    // The number is set before writing, so that the stored record agrees with its position.
    rec.setN(static_cast<int32_t>(at));
    f.write(at, rec);
    return rec.n();
  }

  void DeleteAct(int32_t pos) override {
    FlatStoreLockerIfFree lock(FlatLockWrite);
    TypedFile<TTrustRec> f(fileTable().valid);
    if (!f.tryOpen() || pos < 0 || pos >= f.count()) return;
    TTrustRec r = f.read(pos);
    // Only the number changes; the other fields stay, which is what makes restoring possible.
    r.setN(-pos);
    f.write(pos, r);
  }

  bool DropsDeleted() const override { return false; }
};

class SqlValidStorage final : public ValidStorage {
 public:
  void EnsureJournal() override {}

  void ForActs(double from, double to, const std::function<void(const TTrustRec&)>& each) override {
    auto& dm = DataModJournals();
    if (fb::Query* q = dm.SelectFValid(from, to)) {
      try {
        for (q->open(); !q->eof(); q->next()) each(TDmJournals::FieldsToTrust(*q));
      } catch (...) {
      }
      q->close();
    }
  }

  int32_t WriteAct(TTrustRec& rec, int32_t pos) override {
    auto& dm = DataModJournals();
    // Here pos only decides between insert and update; the update is given rec alone.
    if (pos < 0) {
      rec.setN(0);
      if (!dm.InsertFValid(rec)) throw std::runtime_error(dm.lastError().toStdString());
    } else if (!dm.UpdateFValid(rec)) {
      throw std::runtime_error(dm.lastError().toStdString());
    }
    return rec.n();
  }

  // Accepts the number with or without its deletion sign.
  void DeleteAct(int32_t pos) override { DataModJournals().DeleteFValid(std::abs(pos)); }

  bool DropsDeleted() const override { return true; }
};

}  // namespace

ValidStorage& validStorage() {
  static FileValidStorage fileOne;
  static SqlValidStorage sqlOne;
  // The cast gives both branches one common type, which the conditional operator needs.
  return globals().FlagSQL ? static_cast<ValidStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw
