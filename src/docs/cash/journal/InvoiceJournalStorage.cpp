/*
 * Carries the sales invoice journal's loads and changes to the configured store, either the flat
 * record files or the database. Loading is handed back to the journal's own loadFile or loadSql,
 * while the writes look the invoice up by its number, since a position remembered from the load
 * may have moved. The file side rewrites whole header records, and its single-invoice writes take
 * the store's write lock themselves; the database side updates one column at a time. Values pass
 * from the row's New fields or from a given header into the store, and keeping the row in step is
 * mostly the journal's work.
 */
#include "docs/cash/journal/InvoiceJournalStorage.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "db/dm/Docs.h"
#include "db/QueryWalk.h"
#include "docs/cash/journal/Edi.h"
#include "docs/cash/journal/MagNkl.h"
#include "docs/cash/NomSF.h"
#include "model/docs/ZagNkl.h"
#include "platform/fb/Query.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// ---- The data folder's record files ----

class FileInvoiceJournalStorage final : public InvoiceJournalStorage {
 public:
  void Load(TMagNkl& j) override { j.loadFile(); }

  // Takes no lock of its own: TMagNkl::Refresh holds the write lock around the save and the reload
  // that follows.
  void SaveRows(TMagNkl& j) override {
    if (!j.IsEdit()) return;
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    hz.open();
    // Another workstation may have added headers: find each number again.
    std::map<int32_t, qint64> first;
    const std::vector<Naklad_1> heads = hz.readMany(0, hz.count());
    // emplace keeps the first position of a repeated number, so of two headers with one number
    // only the first is rewritten.
    for (size_t i = 0; i < heads.size(); ++i) first.emplace(heads[i].n(), static_cast<qint64>(i));
    for (const TZagNkl& r : j.Rows) {
      if (!r.FlagEdit) continue;
      const auto it = first.find(r.Rec.n());
      // A number no longer in the file, for instance one negated by an earlier deletion, is passed
      // over without a message.
      if (it == first.end()) continue;
      // Starting from the record just read keeps the fields this journal does not edit as they are
      // stored now.
      Naklad_1 z = heads[static_cast<size_t>(it->second)];
      // Deletion negates the number: 125 becomes -125, which loadFile then skips, and the lines
      // stay in their file. f1 and f3 are tested on the stored header because they may have been
      // set since the load.
      if (r.FlagDel && !z.f1() && !z.f3() && z.n() > 0) z.setN(-z.n());
      z.setProv(r.NewProv);
      z.setPtime(r.NewPTime);
      // The notes are cut to 20 and 40 characters here; the database branch passes them whole.
      z.setPrim(r.NewPrim.left(20));
      z.setPrim2(r.NewPrim2.left(40));
      z.setDop_sf_n(r.NewNSF);
      z.setSf_time(r.NewDSF);
      z.setDatR(r.NewDatR);
      hz.write(it->second, z);
    }
    hz.close();
  }

  void StoreFlag5(const Naklad_1& rec) override {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    hz.open();
    const std::vector<Naklad_1> heads = hz.readMany(0, hz.count());
    for (size_t i = 0; i < heads.size(); ++i) {
      // There is no break after the write, so a repeated number gets the same flag5 in each of its
      // headers.
      if (heads[i].n() != rec.n()) continue;
      Naklad_1 z = heads[i];
      z.setFlag5(rec.flag5());
      hz.write(static_cast<qint64>(i), z);
    }
    hz.close();
  }

  // The lock spans both taking the number and writing the header. The row's other edits go in with
  // it, except the delivery date and a deletion mark, which wait for SaveRows.
  void AssignNSF(TZagNkl& r) override {
    FlatStoreLocker lock(FlatLockWrite);
    r.NewNSF = TakeNomSF(r.Rec.org_code());
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    hz.open();
    for (qint64 i = 0; i < hz.count(); ++i) {
      Naklad_1 z = hz.read(i);
      if (z.n() != r.Rec.n()) continue;
      z.setProv(r.NewProv);
      z.setPtime(r.NewPTime);
      z.setPrim(r.NewPrim.left(20));
      z.setPrim2(r.NewPrim2.left(40));
      z.setDop_sf_n(r.NewNSF);
      z.setSf_time(r.NewDSF);
      hz.write(i, z);
      break;
    }
    hz.close();
  }

  // Flips the sign of each line's quantity, so a second call restores the first state. Headers
  // with f1 set are passed over, and the answer is true even when no header matched.
  bool Invert(const Naklad_1& rec) override {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    hz.open();
    tl.open();
    const std::vector<Naklad_1> heads = hz.readMany(0, hz.count());
    for (const Naklad_1& z : heads) {
      if (z.n() != rec.n() || z.f1()) continue;
      const qint64 last = std::min<qint64>(z.ep(), tl.count() - 1);
      // bp is the record before the first line and ep the last one: bp 10 and ep 13 give records
      // 11 to 13. The end is held to the file's last record.
      for (qint64 p = z.bp() + 1; p <= last; ++p) {
        Prihod_2 t = tl.read(p);
        t.setKol(-t.kol());
        tl.write(p, t);
      }
    }
    hz.close();
    tl.close();
    return true;
  }

  // Lines are read whether or not the mark is set, so an order printed again still gets its VAT
  // sums.
  void MarkPKO(const Naklad_1& rec, bool mark, const QString& suffix, std::vector<Prihod_2>* lines) override {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    hz.open();
    tl.open();
    for (qint64 i = 0; i < hz.count(); ++i) {
      Naklad_1 z = hz.read(i);
      if (z.n() != rec.n()) continue;
      if (mark) {
        // The bit and the suffix go onto the header as stored, so changes made by others since the
        // load survive.
        z.setFlag5(static_cast<uint8_t>(z.flag5() | 0x02));
        z.setPrim(TMagNkl::PrimWithSuffix(z.prim(), suffix));
        hz.write(i, z);
      }
      if (lines) *lines = ReadDocumentLines(tl, z);
      break;
    }
    hz.close();
    tl.close();
  }

  bool MarkSF(const Naklad_1& rec, const QString& suffix) override {
    // The test is on the journal's copy of the header, before the lock is taken or a file opened.
    if (rec.flag5() & 0x04) return false;
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    hz.open();
    for (qint64 i = 0; i < hz.count(); ++i) {
      Naklad_1 z = hz.read(i);
      if (z.n() != rec.n()) continue;
      z.setFlag5(static_cast<uint8_t>(z.flag5() | 0x04));
      z.setPrim(TMagNkl::PrimWithSuffix(z.prim(), suffix));
      hz.write(i, z);
      break;
    }
    hz.close();
    return true;
  }

  bool InvertAllowed() override { return true; }
  // The states live in the database only.
  bool LoadSbisStatus(std::vector<TZagNkl>&, TDateTime, TDateTime) override { return false; }
  bool SbisAllowed() override {
    ShowMessCode(300);
    return false;
  }
};

// ---- The database ----

class SqlInvoiceJournalStorage final : public InvoiceJournalStorage {
 public:
  void Load(TMagNkl& j) override { j.loadSql(); }

  void SaveRows(TMagNkl& j) override {
    auto& dm = DataModDocs();
    for (const TZagNkl& r : j.Rows) {
      if (!r.FlagEdit) continue;
      const int32_t n = r.Rec.n();
      if (r.FlagDel) {
        // A deleted row gets no column updates: either the invoice is removed or, with f1 set, it
        // is left as it was.
        if (!r.Rec.f1()) dm.DeleteNkl(std::abs(n));
        continue;
      }
      dm.UpdateNklLong(QStringLiteral("prov"), n, r.NewProv);
      dm.UpdateNklDate(QStringLiteral("ptime"), n, r.NewPTime);
      dm.UpdateNklString(QStringLiteral("prim"), n, r.NewPrim);
      dm.UpdateNklString(QStringLiteral("prim2"), n, r.NewPrim2);
      dm.UpdateNklLong(QStringLiteral("dop_sf_n"), n, r.NewNSF);
      dm.UpdateNklDate(QStringLiteral("sf_time"), n, r.NewDSF);
      dm.UpdateNklDate(QStringLiteral("DatR"), n, r.NewDatR);
    }
  }

  void StoreFlag5(const Naklad_1& rec) override {
    DataModDocs().UpdateNklLong(QStringLiteral("flag5"), rec.n(), rec.flag5());
  }

  // Only the number's column is written here; the row's other edits wait for SaveRows.
  void AssignNSF(TZagNkl& r) override {
    r.NewNSF = TakeNomSF(r.Rec.org_code());
    DataModDocs().UpdateNklLong(QStringLiteral("dop_sf_n"), r.Rec.n(), r.NewNSF);
  }

  bool Invert(const Naklad_1&) override { return false; }

  void MarkPKO(const Naklad_1& rec, bool mark, const QString& suffix, std::vector<Prihod_2>* lines) override {
    auto& dm = DataModDocs();
    if (mark) {
      // The header is selected afresh so that the bit and suffix extend what the database holds,
      // not the row's older copy.
      Naklad_1 z;
      dm.SelectNkl(rec.n(), z);
      dm.UpdateNklLong(QStringLiteral("flag5"), rec.n(), z.flag5() | 0x02);
      dm.UpdateNklString(QStringLiteral("prim"), rec.n(), TMagNkl::PrimWithSuffix(z.prim(), suffix));
    }
    if (lines)
      forEachRow(dm.SelectNklItems(rec.n()), nullptr,
                 [&](fb::Query& q) { lines->push_back(TDmDocs::FieldsToRecTl(q)); });
  }

  bool MarkSF(const Naklad_1& rec, const QString& suffix) override {
    auto& dm = DataModDocs();
    Naklad_1 z;
    dm.SelectNkl(rec.n(), z);
    dm.UpdateNklLong(QStringLiteral("flag5"), rec.n(), z.flag5() | 0x04);
    dm.UpdateNklString(QStringLiteral("prim"), rec.n(), TMagNkl::PrimWithSuffix(z.prim(), suffix));
    return true;
  }

  // The database keeps the lines as they were posted.
  bool InvertAllowed() override {
    ShowMessCode(300);
    return false;
  }
  bool LoadSbisStatus(std::vector<TZagNkl>& rows, TDateTime datb, TDateTime date) override {
    // The waiting state files go in first, so that the events they bring are among those applied
    // to the rows.
    TakeSbisStateFiles();
    ApplySbisStatus(rows, datb, date);
    return true;
  }
  bool SbisAllowed() override { return true; }
};

}  // namespace

// Both objects are made on their first use and live to the program's end. FlagSQL is read at each
// call, so the reference is best asked for anew rather than kept.
InvoiceJournalStorage& invoiceJournalStorage() {
  static FileInvoiceJournalStorage fileOne;
  static SqlInvoiceJournalStorage sqlOne;
  return globals().FlagSQL ? static_cast<InvoiceJournalStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw
