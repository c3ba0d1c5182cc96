#include "exchange/statesys/StateSysStorage.h"

#include <array>
#include <type_traits>

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "reports/framework/RepCopy.h"
#include "store/DocumentWalk.h"
#include "db/dm/Trade.h"
#include "exchange/statesys/marking/MarkCodes.h"
#include "kkm/KkmFamily.h"
#include "model/docs/NkElem.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordSpan.h"

namespace lmw::exchange {

// The contracts by goods group are a table of the database only.
template <>
TRecDogovor StateSysStorageSide<StoreSide::File>::groupContract(int32_t, int32_t) {
  return {};
}
template <>
TRecDogovor StateSysStorageSide<StoreSide::Sql>::groupContract(int32_t klGroup, int32_t goodsGroup) {
  return DataModTrade().SelectDogovor(klGroup, goodsGroup);
}

// The shared folder's files are written under the store's write lock in
// either mode: the workstations share COMMON whatever keeps the documents.
template <>
void StateSysStorageSide<StoreSide::File>::writeShared(const std::function<void()>& write) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  write();
}
template <>
void StateSysStorageSide<StoreSide::Sql>::writeShared(const std::function<void()>& write) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  write();
}

namespace {
template <class H>
marking::TMarkDoc readFileDocument(const QString& zPath, const QString& tPath, int32_t docNom) {
  marking::TMarkDoc doc;
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<H> z(zPath);
  TypedFile<Prihod_2> t(tPath);
  z.open();
  t.open();
  const qint64 n = z.count();
  for (qint64 i = 0; i < n && !doc.found; ++i) {
    const H h = z.read(i);
    if (h.n() != docNom || !h.f2()) continue;
    doc.found = true;
    doc.dat = EncodeDateSafe(h.d(), h.m(), h.g());
    if constexpr (std::is_same_v<H, Naklad_1>)
      doc.partner = h.kod();
    else
      doc.partner = h.k_p();
    doc.lines = ReadDocumentLines(t, h);
  }
  return doc;
}
}  // namespace

// The document from the record files, under the store's read lock.
template <>
marking::TMarkDoc StateSysStorageSide<StoreSide::File>::markDocument(int32_t docType, int32_t docNom) {
  const FileTable& ft = fileTable();
  if (docType == 0) return readFileDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, docNom);
  return readFileDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, docNom);
}

template <>
marking::TMarkDoc StateSysStorageSide<StoreSide::Sql>::markDocument(int32_t docType, int32_t docNom) {
  marking::TMarkDoc doc;
  TDmDocs& dm = DataModDocs();
  fb::Query* q = nullptr;
  if (docType == 0) {
    Naklad_1 h;
    dm.SelectNkl(docNom, h);
    if (h.n() != docNom || docNom == 0 || !h.f2()) return doc;
    doc.dat = EncodeDateSafe(h.d(), h.m(), h.g());
    doc.partner = h.kod();
    q = dm.SelectNklItems(docNom);
  } else {
    Prihod_1 h;
    dm.SelectPrh(docNom, h);
    if (h.n() != docNom || docNom == 0 || !h.f2()) return doc;
    doc.dat = EncodeDateSafe(h.d(), h.m(), h.g());
    doc.partner = h.k_p();
    q = dm.SelectPrhItems(docNom);
  }
  doc.found = true;
  if (!q) return doc;
  q->open();
  for (; !q->eof(); q->next()) doc.lines.push_back(TDmDocs::FieldsToRecTl(*q));
  q->close(true);
  return doc;
}

template <>
QString StateSysStorageSide<StoreSide::File>::clientTag(int32_t, int32_t) {
  return {};
}
template <>
QString StateSysStorageSide<StoreSide::Sql>::clientTag(int32_t kod, int32_t tag) {
  return DataModClients().SelectKlTag(tag, kod);
}

// The alcohol trade report: the record files under the read lock (from the
// database copy when the reports are so set).
template <>
void StateSysStorageSide<StoreSide::File>::alcoSales(
    TDateTime b, TDateTime e, const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) {
  reports::RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  // Many invoices a day: a header's date is worked out from its day, month
  // and year once, and kept in a slot by its day and month (a year's days
  // each have their own).
  struct Day {
    uint32_t parts = UINT32_MAX;
    TDateTime date = 0;
  };
  std::array<Day, 512> days;
  size_t worked = 0;
  // The lines are looked at where they lie, through the lines file's kept
  // mapping under the lock: each is handed on and none is kept, and the
  // report reads a few fields of each.
  forEachDocumentView<Naklad_1>(
      fileTable().nz_a.path, fileTable().nt_a.path,
      [&](const Naklad_1& h, auto lines) {
        if (h.n() < 1 || !h.f1() || !h.f2()) return;
        const uint32_t parts = uint32_t(h.d()) | uint32_t(h.m()) << 8 | uint32_t(h.g()) << 16;
        Day& day = days[(h.m() & 15u) << 5 | (h.d() & 31u)];
        if (day.parts != parts) {
          day = {parts, EncodeDateSafe(h.d(), h.m(), h.g())};
          ++worked;
        }
        const TDateTime d = day.date;
        if (d < b || d >= e) return;
        // The report asks for the fields of the lines ahead of the one it
        // reads, past this document's into the next one's.
        const std::span<const Prihod_2> all = lines();
        if (!all.empty()) fn(h, all);
      },
      SpanMode::Mapped);
  saleDatesWorked_.fetch_add(worked, std::memory_order_relaxed);
}
template <>
void StateSysStorageSide<StoreSide::File>::alcoReceipts(const std::function<void(const Prihod_1&, std::span<const Prihod_2>)>& fn) {
  reports::RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  forEachDocumentView<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, [&](const Prihod_1& h, auto lines) {
    if (h.n() < 1 || !h.f1() || !h.f2()) return;
    const std::span<const Prihod_2> all = lines();
    if (!all.empty()) fn(h, all);
  });
}

// The database: the same lines by the report queries.
template <>
void StateSysStorageSide<StoreSide::Sql>::alcoSales(
    TDateTime b, TDateTime e, const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) {
  const TDataModCore::TGrSet all{};
  fb::Query* q = DataModReports().SelectRepNklNoBuf(b, e, -1, 1000, -1, -1, QString(), QString(), all, all, false,
                                                    false, nullptr, false, false);
  if (!q) return;
  for (q->open(); !q->eof(); q->next()) {
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(*q);
    if (h.n() >= 1 && h.f1() && h.f2()) {
      const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*q);
      fn(h, {&t, 1});
    }
  }
  q->close();
}
template <>
void StateSysStorageSide<StoreSide::Sql>::alcoReceipts(const std::function<void(const Prihod_1&, std::span<const Prihod_2>)>& fn) {
  const TDataModCore::TGrSet all{};
  fb::Query* q = DataModReports().SelectRepPrhNoBuf(EncodeDateSafe(1, 1, 1900), EncodeDateSafe(1, 1, 9999), -1, 1000,
                                                    -1, -1, QString(), all, all, false, false, nullptr);
  if (!q) return;
  for (q->open(); !q->eof(); q->next()) {
    const Prihod_1 h = TDmDocs::FieldsToZagPrh(*q);
    if (h.n() >= 1 && h.f1() && h.f2()) {
      const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*q);
      fn(h, {&t, 1});
    }
  }
  q->close();
}

std::vector<kkm::MarkRow> StateSysStorage::storedCodes(int32_t docType, TDateTime docDat, int32_t docNom) {
  return kkm::kkmData().SelectTobacco(docType, docDat, docNom);
}

void StateSysStorage::storeCode(int32_t docType, TDateTime docDat, int32_t docNom, const TNkElem& row) {
  DataModTrade().UpdateTobacco(docType, docDat, docNom, row.tl.name6(), row.tl.name2(), row.tl.rowNum(), row.tl,
                               row.c5);
}

void StateSysStorage::deleteCode(int32_t docType, TDateTime docDat, int32_t docNom, const QString& code) {
  DataModTrade().DeleteTobacco(docType, docDat, docNom, code);
}

StateSysStorage& stateSysStorage() {
  static StateSysStorageSide<StoreSide::File> file;
  static StateSysStorageSide<StoreSide::Sql> sql;
  return globals().FlagSQL ? static_cast<StateSysStorage&>(sql) : file;
}

}  // namespace lmw::exchange
