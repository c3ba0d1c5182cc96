/*
 * Stores, replaces, posts and lists revaluation acts behind one interface with two
 * implementations, one over a header file and a lines file, the other over the database. The act
 * calls the storage, and the storage calls back into the act for its stamped lines, its numbering
 * and the posting of its own mode. The file side finds an act's lines through the bounds kept in
 * its header, while the database side writes header and lines together and reports a refusal to
 * the user. Both feed the journal through the same callback.
 */
#include "docs/repr/RevaluationStorage.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/docs/DocReplace.h"
#include "docs/kind/DocKindStorageFile.h"
#include "docs/kind/DocKindStorageSql.h"
#include "docs/DocSaveReport.h"
#include "docs/repr/MagRePr.h"
#include "docs/repr/RePr.h"
#include "docs/repr/RePrKind.h"
#include "platform/fb/Query.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// The act's files and tables; its largest number of an empty file is 0,
// and the database's acts are never looked for in the files.
using RevaluationStorageFiles = DocFiles<Prihod_1, &FileTable::az_a, &FileTable::at_a>;
using RevaluationStorageTable = DocKindTable<&TDataMod::SelectMaxNomRePr, &TDataMod::SelectRePr, &TDataMod::SelectRePrItems, &TDataMod::DeleteRePr>;
struct RevaluationStorageRules : DocNumberRules {
  static constexpr bool kMaxOfEmptyIsZero = true;
};

TDateTime revaluationStorageDayOf(const Prihod_1& z) { return EncodeDateSafe(z.d(), z.m(), z.g()); }

}  // namespace

// ---- The store's files ----

class FileRevaluationStorage final : public FileDocKindStorage<RevaluationStorage, RevaluationStorageFiles, RevaluationStorageRules> {
 public:
  bool Read(int32_t nom, Prihod_1& z, std::vector<Prihod_2>& lines) override { return ReadDocument(nom, z, lines); }
  void Write(TRePr& d) override {
    std::vector<Prihod_2> rows = d.stampForWrite();
    TypedFile<Prihod_1> hz(fileTable().az_a);
    TypedFile<Prihod_2> tl(fileTable().at_a);
    if (!hz.tryOpen()) hz.rewrite();
    if (!tl.tryOpen()) tl.rewrite();
    AppendDocumentAsIs(hz, tl, d.za, rows);
    hz.close();
    tl.close();
  }
  void Rewrite(TRePr& d, int32_t pos) override {
    // The old record goes first, named by both position and number; only then is the act written
    // again.
    d.DelNom(pos, d.za.n());
    d.writeHere();
  }
  // Only the starting number differs: one below MaxNom() when next is asked for, so 57 for 58,
  // otherwise FreeNom().
  void WriteUnderOther(TRePr& d, bool next) override { d.writeNextFree(next ? d.MaxNom() - 1 : d.FreeNom(), true); }
  void Post(TRePr& d, int kod) override { d.Sklad(kod); }

  // Lists the acts from datb up to but not including date, so a single day needs the following day
  // as date. Headers are read in blocks, and an act's lines only when sums are wanted.
  bool ForEachJournalRow(TDateTime datb, TDateTime date, bool sums,
                         const std::function<void(const Prihod_1&, int32_t, double)>& add,
                         const std::function<void(int)>& progress) override {
    const Globals& g = globals();
    TypedFile<Prihod_1> hz(fileTable().az_a);
    TypedFile<Prihod_2> tl(fileTable().at_a);
    // No header file means no acts, which is an empty journal and not a failure.
    if (!hz.tryOpen()) return true;
    // Without the lines file the acts are still listed, with sums of 0.
    const bool lines = tl.tryOpen();
    const qint64 count = hz.count();
    constexpr qint64 kBlock = 500;
    for (qint64 first = 0; first < count; first += kBlock) {
      // Reported before each block: 1200 headers give 0, 41 and 83, never 100. An empty file skips
      // the loop, so count is not 0 in the division.
      if (progress) progress(static_cast<int>(first * 100 / count));
      const std::vector<Prihod_1> block = hz.readMany(first, std::min(kBlock, count - first));
      for (size_t j = 0; j < block.size(); ++j) {
        const Prihod_1& z = block[j];
        if (z.n() <= 0) continue;
        const TDateTime d = revaluationStorageDayOf(z);
        if (d < datb || d >= date) continue;
        double sum = 0;
        if (sums && lines && z.ep() > z.bp()) {
          const double rate = g.UseRub ? 1.0 : z.kurs();
          // bp is the position just before the act's first line and ep that of its last: 10 and 13
          // mean the three records 11 to 13. The sum is at the old purchase price and, unlike the
          // text view, without rounding.
          for (const Prihod_2& t : tl.readMany(z.bp() + 1, z.ep() - z.bp())) sum += t.kol() * t.cz() * rate;
        }
        // The position counts skipped records too: the fourth header of the second block is 503.
        add(z, static_cast<int32_t>(first + qint64(j)), sum);
      }
    }
    hz.close();
    if (lines) tl.close();
    return true;
  }
  void SaveJournal(TMagRePr& j) override { j.SaveDataFile(); }
};

// ---- The database ----

class SqlRevaluationStorage final : public SqlDocKindStorage<RevaluationStorage, RevaluationStorageFiles, RevaluationStorageTable, false> {
 public:
  bool Read(int32_t nom, Prihod_1& z, std::vector<Prihod_2>& lines) override { return ReadDocument(nom, z, lines); }
  void Write(TRePr& d) override {
    std::vector<Prihod_2> rows = d.stampForWrite();
    // Header and lines in one transaction: a failed line leaves no header,
    // and the number kept is the one the table stored.
    if (DataMod().SaveNewAkt(d.za, rows) < 1) {
      // The act was not stored, so its second mark is taken back before the user is told.
      d.za.setF2(false);
      ShowDocNotStored(44);
    }
  }
  void Rewrite(TRePr& d, int32_t) override {
    // The stored copy goes only together with the new one's writing: a
    // refused write keeps it.
    d.za.setF2(true);
    // The mark is set beforehand because this header is what gets written. The act is found by its
    // number, so the position goes unused.
    if (ReplaceRePrDoc(DataMod(), d.za.n(), d.za, d.stampForWrite()) < 1) {
      d.za.setF2(false);
      ShowDocNotStored(44);
    }
  }
  void WriteUnderOther(TRePr& d, bool) override { d.writeAtMax(true); }
  void Post(TRePr& d, int kod) override { d.SkladSQL(kod); }

  // The sums switch and the progress callback are ignored here: the sum comes with each row of the
  // query.
  bool ForEachJournalRow(TDateTime datb, TDateTime date, bool,
                         const std::function<void(const Prihod_1&, int32_t, double)>& add,
                         const std::function<void(int)>&) override {
    TDataMod& dm = DataMod();
    try {
      if (fb::Query* q = dm.SelectRepRePrSumForMag(datb, date, 1000)) {
        for (q->open(); !q->eof(); q->next()) {
          const Prihod_1 z = TDataMod::FieldsToZagPrh(*q);
          // A database row has no file position, so 0 is passed.
          add(z, 0, TDataMod::FieldsToCz(*q));
        }
        q->close(false);
      }
    } catch (const std::exception&) {
      // Rows already handed to add stay with the caller, who learns of the failure only from this
      // result.
      return false;
    }
    return true;
  }
  void SaveJournal(TMagRePr& j) override { j.SaveDataSQL(); }
};

// The mode is looked up at each call, so a kept reference would not follow a change of FlagSQL.
// Both objects live until the program ends, and the caller does not own them.
RevaluationStorage& revaluationStorage() {
  static FileRevaluationStorage fileOne;
  static SqlRevaluationStorage sqlOne;
  if (globals().FlagSQL) return sqlOne;
  return fileOne;
}

}  // namespace lmw
