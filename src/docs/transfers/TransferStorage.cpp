/*
 * Stores transfers on two sides: as records appended to a header file and a line file, or as rows
 * written through DataMod(). Most methods take the editor TVNkl or the journal TMagVnk and call
 * back into it, so the numbering and posting steps stay there and only the choice of step is made
 * here. Before a write the editor hands over its lines through stampForWrite(). The database side
 * checks the result of its writes and takes the written mark F2 back on failure. The scan of sales
 * invoices works on the files only.
 */
#include "docs/transfers/TransferStorage.h"

#include <optional>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "db/DataMod.h"
#include "db/docs/DocReplace.h"
#include "docs/kind/DocKindStorageFile.h"
#include "docs/kind/DocKindStorageSql.h"
#include "docs/DocSaveReport.h"
#include "docs/transfers/MagVnk.h"
#include "docs/transfers/VNkl.h"
#include "docs/transfers/VnkKind.h"
#include "platform/fb/Query.h"
#include "platform/ini/IniFile.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// The transfer's files and tables; its largest number of an empty file is 0.
using TransferStorageFiles = DocFiles<Vdok_1, &FileTable::vz_a, &FileTable::vt_a>;
using TransferStorageTable = DocKindTable<&TDataMod::SelectMaxNomVnk, &TDataMod::SelectVnk, &TDataMod::SelectVnkItems, &TDataMod::DeleteVnk>;
struct TransferStorageRules : DocNumberRules {
  static constexpr bool kMaxOfEmptyIsZero = true;
};

}  // namespace

// ---- The store's files ----

class FileTransferStorage final : public FileDocKindStorage<TransferStorage, TransferStorageFiles, TransferStorageRules> {
 public:
  bool Read(int32_t nom, Vdok_1& z, std::vector<Prihod_2>& lines) override { return ReadDocument(nom, z, lines); }
  void Write(TVNkl& d) override {
    const Globals& g = globals();
    // Must come before stampForWrite(): `rows` is a separate list, so a later change to the
    // editor's lines would not reach the file.
    if (g.VideoKolShP && !g.UseSortN) d.TestNewCen();
    std::vector<Prihod_2> rows = d.stampForWrite();
    TypedFile<Vdok_1> hz(fileTable().vz_a);
    TypedFile<Prihod_2> tl(fileTable().vt_a);
    if (!hz.tryOpen()) hz.rewrite();
    if (!tl.tryOpen()) tl.rewrite();
    // The header keeps its count of postings (LastWork): only the line block
    // and its place are set here.
    AppendDocumentAsIs(hz, tl, d.zv, rows);
    hz.close();
    tl.close();
  }
  void Rewrite(TVNkl& d, int32_t pos) override {
    // The stored copy goes first, because the new one is written under the same number.
    d.DelNom(pos, d.zv.n());
    d.writeHere();
  }
  void WriteUnderOther(TVNkl& d, bool next) override {
    if (next)
      d.writeNextFree(d.MaxNom() - 1, true);
    else
      d.writeFreeNumber(true);
  }
  // The same call as the "next" branch of WriteUnderOther, but with false as its last argument.
  int32_t WriteOverTaken(TVNkl& d) override { return d.writeNextFree(d.MaxNom() - 1, false); }
  void Post(TVNkl& d, int kod) override { d.Sklad(kod); }
  void PostNotQ(TVNkl& d, int kod) override { d.SkladNotQ(kod); }

  // `take` runs while both files are open and, with readLock, while the lock is held, so it should
  // be quick and leave these files alone.
  void ForEachSale(int32_t account, const std::function<bool(TDateTime)>& inDates,
                   const std::function<void(const Prihod_2&)>& take, bool readLock) override {
    // The optional lets the lock be taken on demand and still last to the end of the method.
    std::optional<FlatStoreLockerIfFree> lock;
    if (readLock) lock.emplace(FlatLockRead);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    if (!hz.tryOpen()) return;
    if (!tl.tryOpen()) {
      hz.close();
      return;
    }
    const qint64 count = hz.count();
    constexpr qint64 kBlock = 1000;
    // Headers are read in blocks of 1000: 2500 invoices come as 1000, 1000 and 500.
    for (qint64 first = 0; first < count; first += kBlock) {
      for (const Naklad_1& z : hz.readMany(first, std::min(kBlock, count - first))) {
        // Skips headers numbered below 1, those without both marks F1 and F2, and other accounts,
        // before the date is worked out.
        if (z.n() < 1 || !z.f1() || !z.f2() || z.h() != account) continue;
        if (!inDates(EncodeDateSafe(z.d(), z.m(), z.g()))) continue;
        // Lines are read only for a header that passed every test, which spares the line file.
        for (const Prihod_2& t : ReadDocumentLines(tl, z)) take(t);
      }
    }
    hz.close();
    tl.close();
  }
  int32_t GoodsCardForEdit(const Prihod_2&, Baz&) override { return -1; }
  void UpdateGoodsCard(int32_t, const Baz&) override {}
  void MarkNewPrices(TVNkl& d) override { d.markNewPricesFromCards(); }

  void LoadJournal(TMagVnk& j) override { j.SetDataFile(); }
  void SaveJournal(TMagVnk& j) override { j.SaveDataFile(); }
  bool JournalHasPickers() override { return false; }
};

// ---- The database ----

class SqlTransferStorage final : public SqlDocKindStorage<TransferStorage, TransferStorageFiles, TransferStorageTable> {
 public:
  bool Read(int32_t nom, Vdok_1& z, std::vector<Prihod_2>& lines) override { return ReadDocument(nom, z, lines); }
  void Write(TVNkl& d) override {
    std::vector<Prihod_2> rows = d.stampForWrite();
    // Header and lines in one transaction: a failed line leaves no header,
    // and the number kept is the one the table stored.
    if (DataMod().SaveNewVnk(d.zv, rows) < 1) {
      // Without this the header would go on showing the transfer as written.
      d.zv.setF2(false);
      ShowDocNotStored(34);
    }
  }
  void Rewrite(TVNkl& d, int32_t) override {
    // The stored copy goes only together with the new one's writing: a
    // refused write keeps it.
    d.zv.setF2(true);
    // The mark is set beforehand so that the header is handed over as written; a result below 1
    // takes it back.
    if (ReplaceVnkDoc(DataMod(), d.zv.n(), d.zv, d.stampForWrite()) < 1) {
      d.zv.setF2(false);
      ShowDocNotStored(34);
    }
  }
  // The choice between next and smallest free number is ignored: the database writes at the
  // maximum in both cases.
  void WriteUnderOther(TVNkl& d, bool) override { d.writeAtMax(true); }
  int32_t WriteOverTaken(TVNkl& d) override { return d.writeAtMax(false); }
  void Post(TVNkl& d, int kod) override { d.SkladSQL(kod); }
  void PostNotQ(TVNkl& d, int kod) override { d.SkladNotQSQL(kod); }

  // Neither callback is called, so the editor's sales figures simply gain nothing.
  void ForEachSale(int32_t, const std::function<bool(TDateTime)>&, const std::function<void(const Prihod_2&)>&,
                   bool) override {}
  int32_t GoodsCardForEdit(const Prihod_2& t, Baz& b) override { return DataMod().GetBazaRecForEdit(t, b); }
  void UpdateGoodsCard(int32_t id, const Baz& b) override { DataMod().UpdateBazaForEdit(id, b); }
  void MarkNewPrices(TVNkl&) override {}

  void LoadJournal(TMagVnk& j) override { j.SetDataSQL(); }
  void SaveJournal(TMagVnk& j) override { j.SaveDataSQL(); }
  bool JournalHasPickers() override { return globals().ConfigCode == QStringLiteral("Varnet"); }
};

// Asked anew at each call, so callers follow FlagSQL without keeping a side themselves.
TransferStorage& transferStorage() {
  static FileTransferStorage fileOne;
  static SqlTransferStorage sqlOne;
  if (globals().FlagSQL) return sqlOne;
  return fileOne;
}

}  // namespace lmw
