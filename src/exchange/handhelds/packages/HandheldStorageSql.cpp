// The SQL side of the handheld packages' storage: the data module's queries
// and mappers.
#include <algorithm>
#include <map>
#include <stdexcept>

#include "base/Dates.h"
#include "clients/KlExport.h"
#include "db/QueryWalk.h"
#include "db/docs/DocLinesAhead.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "db/dm/Options.h"
#include "db/dm/Reports.h"
#include "db/dm/SalesForce.h"
#include "db/dm/Trade.h"
#include "db/dm/Clients.h"
#include "store/records/RecordsLogs.h"
#include "db/DataModCore.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "store/records/RecordsGoods.h"
#include "model/reports/sales/RecSelectSale.h"
#include "platform/fb/Query.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reps {

using S = HandheldStorageSide<StoreSide::Sql>;

namespace {

// Without a query the data module has kept its error: the package stops with
// it rather than writing a data set without rows.
fb::Query* need(fb::Query* q) {
  // Callers that do not catch this let it end the package run; OrderLogRows and
  // GroupDiscountLimits catch it and answer with an empty list instead.
  if (!q) throw std::runtime_error((QStringLiteral("Ошибка базы данных: ") + DataModReports().lastError()).toStdString());
  return q;
}

// Stands for "no upper date". ForEachSaleLine and SkuRows give it to headers and saleLines alike,
// since both statements must cover the same period.
constexpr TDateTime kFarFuture = 2958465.0;  // 31.12.9999

// An invoice as the walks need it: id is the key that finds its lines in saleLines' result and
// that goes out to the history as DocPos.
struct SqlHeader {
  Naklad_1 h;
  int32_t id = 0;
  double sum = 0;
};

// Reads all the headers into memory before returning, so that no row walk is open when the caller
// starts its next statement. The order of the rows is kept, and it is the order in which the
// callers give the invoices on.
std::vector<SqlHeader> headers(TDateTime from, TDateTime to, const std::function<bool(int32_t)>& passes) {
  std::vector<SqlHeader> out;
  forEachRow(need(DataModReports().SelectRepNklSumNoBuf(from, to, -1, 1000, -1, -1)), nullptr,
             [&](const fb::Query& q) {
               SqlHeader s;
               s.h = TDmDocs::FieldsToZagNkl(q);
               // The buyer filter is not part of the statement: it is asked once for each row, in
               // row order, and a refused invoice goes no further than its header.
               if (!passes(s.h.kod())) return;
               s.id = q.asInt(QStringLiteral("NZ_ID"));
               s.sum = TDmDocs::FieldsToCzg(q);
               out.push_back(s);
             });
  return out;
}

// A sales line of a quantity above 0, what the package's walks read of it.
struct SqlSaleLine {
  int32_t id = 0;  // the invoice
  int32_t nn = 0;
  int s = 0;
  double kol = 0, czg = 0;
};

// The lines above 0 of the given invoices, which headers(from, to, ...)
// selected: one statement for them all rather than one per invoice,
// grouped by invoice, each invoice's lines in their own order.
std::vector<SqlSaleLine> saleLines(TDateTime from, TDateTime to, const std::vector<SqlHeader>& hs) {
  // The ids are sorted for the binary search below. The lines' statement knows only the dates, not
  // the buyer filter, so it also returns lines of invoices that headers() refused, and this list
  // sifts them out.
  std::vector<int32_t> wanted;
  wanted.reserve(hs.size());
  for (const SqlHeader& h : hs) wanted.push_back(h.id);
  std::sort(wanted.begin(), wanted.end());
  std::vector<SqlSaleLine> out;
  // With no invoice wanted the statement over the whole period is not run at all.
  if (wanted.empty()) return out;
  Prihod_2 t;
  forEachRow(need(DataModReports().SelectRepNklSumTlNoBuf(from, to, -1, 1000, -1, -1)), nullptr,
             [&](const fb::Query& q) {
               const int32_t id = q.asInt(QStringLiteral("ID"));
               // Tested before the row is mapped, so that a line of an unwanted invoice costs one
               // lookup only.
               if (!std::binary_search(wanted.begin(), wanted.end(), id)) return;
               TDmDocs::FieldsToRecTlSale(q, t);
               // The negated form drops a quantity that is not a number together with zero and
               // negative ones; the file side tests its lines the same way.
               if (!(t.kol() > 0)) return;
               out.push_back({id, int32_t(t.nn()), int(t.s()), t.kol(), t.czg()});
             });
  // linesOf searches by halves and needs the ids ascending. The sort has to be the stable one, as
  // it alone keeps the lines of an invoice in the order they were read: lines a, b, c of invoices
  // 7, 5, 7 become b, a, c.
  std::stable_sort(out.begin(), out.end(), [](const SqlSaleLine& a, const SqlSaleLine& b) { return a.id < b.id; });
  return out;
}

// The lines of one invoice among saleLines' result.
std::pair<std::vector<SqlSaleLine>::const_iterator, std::vector<SqlSaleLine>::const_iterator> linesOf(
    const std::vector<SqlSaleLine>& lines, int32_t id) {
  // Only the id of the search key counts, its other fields stay at their defaults. With lines of
  // invoices 5, 7, 7, 9, id 7 gives the second and third line, and id 6 an empty range, so an
  // invoice without lines needs no special case. The iterators point into the caller's vector,
  // which must outlive them unchanged.
  return std::equal_range(lines.begin(), lines.end(), SqlSaleLine{id},
                          [](const SqlSaleLine& a, const SqlSaleLine& b) { return a.id < b.id; });
}

}  // namespace

template <>
void S::ExportClients(int32_t grK, const std::array<int32_t, 24>& dopGrK, const QString& dir, int32_t sh,
                      int32_t selMg) {
  ExportInPPC_SQL(grK, dopGrK, dir, sh, selMg);
}

template <>
void S::ForEachSaleLine(const std::function<bool(int32_t)>& buyerPasses, const std::function<void(const SaleLine&)>& fn) {
  // Two statements serve the whole walk, both read to the end before the first fn call.
  // buyerPasses has therefore been asked about every invoice by then, unlike in a walk that asks
  // and gives in turn.
  const std::vector<SqlHeader> hs = headers(0, kFarFuture, buyerPasses);
  const std::vector<SqlSaleLine> lines = saleLines(0, kFarFuture, hs);
  for (const SqlHeader& s : hs) {
    SaleLine l;
    l.date = EncodeDateSafe(s.h.d(), s.h.m(), s.h.g());
    l.kod = s.h.kod();
    // The invoices follow the headers' order, not the id order of the lines, so each one looks up
    // its own range. Date and buyer are set once above; only the three line fields change from
    // call to call.
    for (auto [it, end] = linesOf(lines, s.id); it != end; ++it) {
      l.kol = it->kol;
      l.nn = it->nn;
      l.czg = it->czg;
      fn(l);
    }
  }
}

// The database's lines come through the data module, one statement at a
// time: all in part 0, here.
template <>
void S::ForEachSaleLineInParts(int, const std::function<bool(int32_t)>& buyerPasses,
                               const std::function<void(int, const SaleLine&)>& fn) {
  ForEachSaleLine(buyerPasses, [&](const SaleLine& l) { fn(0, l); });
}

template <>
void S::HistoryInvoices(TDateTime from, TDateTime to, const std::function<bool(int32_t)>& buyerPasses,
                        const std::function<void(const TRecHistPPC&)>& fn) {
  // The third value is the database id here, while the file side puts the record's index there.
  // HistoryLines reads it back as DocPos, so a history record can be given only to the side that
  // made it.
  for (const SqlHeader& s : headers(from, to, buyerPasses)) fn(TRecHistPPC::Create(s.h, s.sum, s.id));
}

template <>
void S::HistoryLines(const std::vector<const TRecHistPPC*>& docs,
                     const std::function<void(const TRecHistPPC&, const Prihod_2&)>& fn) {
  // A window of neighbouring invoices' lines in a statement, not one an
  // invoice.
  std::vector<int32_t> ids;
  // The ids go in the same order in which the loop below asks for the lines, one for each
  // document.
  for (const TRecHistPPC* d : docs) ids.push_back(d->DocPos);
  // need is handed on as the check for the statements run in there, so that a failed one raises
  // its error instead of passing for an invoice without lines.
  DocLinesAhead ahead = invoiceLinesAhead(ids, need);
  // One buffer serves all the documents: the reference fn receives is good only during the call,
  // and fn must copy what it wants to keep.
  std::vector<Prihod_2> lines;
  for (const TRecHistPPC* d : docs) {
    ahead.Lines(d->DocPos, lines);
    for (const Prihod_2& t : lines) fn(*d, t);
  }
}

template <>
bool S::HoldsReadLock() const {
  return false;
}
template <>
std::vector<DocStatusRow> S::DocStatusRows(TDateTime from, TDateTime to) {
  std::vector<DocStatusRow> rows;
  auto text = [](const fb::Query& q, const char* c, const char* def) {
    const QString n = QString::fromLatin1(c);
    return q.isNull(n) ? QString::fromLatin1(def) : q.asText(n);
  };
  forEachRow(need(DataModSalesForce().SelectForRepFLogPPC(from, to)), nullptr, [&](const fb::Query& q) {
    // Filled by position, and every field of DocStatusRow is a QString: a changed order here or in
    // the struct still compiles but puts values under the wrong names.
    rows.push_back({text(q, "FLOGPPC_UID", ""), text(q, "NZ_F1", "0"), text(q, "NZ_STATUSD", "0"),
                    text(q, "FLOGPPC_PRIM", ""), text(q, "FLOGPPC_KLCODE", ""), text(q, "FLOGPPC_SUMZ", ""),
                    text(q, "FLOGPPC_SUMDOC", "")});
  });
  return rows;
}

template <>
std::vector<AbcRow> S::AbcRows() {
  std::vector<AbcRow> rows;
  forEachRow(need(DataModJournals().SelectStatSale()), nullptr, [&](const fb::Query& q) {
    // By position as well: goods code, client, average quantity, class, as AbcRow declares them.
    rows.push_back({q.asInt(QStringLiteral("NN")), q.asInt(QStringLiteral("CODE_KL")),
                    q.asDouble(QStringLiteral("AVG_KOL")), q.asText(QStringLiteral("CODE_ABC"))});
  });
  return rows;
}

template <>
std::vector<SkuRow> S::SkuRows(TDateTime from) {
  std::vector<SkuRow> rows;
  // Every buyer passes and there is no upper date, so invoices dated ahead are included. The same
  // from must go to saleLines below, or the ids and the lines would come from different periods.
  const std::vector<SqlHeader> hs = headers(from, kFarFuture, [](int32_t) { return true; });
  const std::vector<SqlSaleLine> lines = saleLines(from, kFarFuture, hs);
  for (const SqlHeader& s : hs) {
    const TDateTime d = EncodeDateSafe(s.h.d(), s.h.m(), s.h.g());
    for (auto [it, end] = linesOf(lines, s.id); it != end; ++it) rows.push_back({s.h.kod(), it->nn, it->s, d, it->kol});
  }
  return rows;
}

template <>
std::vector<std::pair<int32_t, double>> S::ControlBoxRows() {
  std::vector<std::pair<int32_t, double>> rows;
  // toInt gives 0 for a code that is not a whole number, and the row is still listed under that 0.
  for (const auto& [code, box] : DataModJournals().SelectControlBox()) rows.emplace_back(code.toInt(), box);
  return rows;
}

template <>
std::vector<ReturnBatch> S::ReturnBatches(int32_t sh) {
  std::vector<ReturnBatch> rows;
  forEachRow(need(DataModGoods().SelectBazaFromRepWithCountOneSh(sh, false)), nullptr, [&](const fb::Query& q) {
    const Baz b = TDmGoods::FieldsToBaz(q);
    ReturnBatch r;
    r.nn = int32_t(b.model());
    r.name = b.name();
    // The quantity is not taken from the goods card b but from the query row, by a mapper of its
    // own.
    r.kol = TDmGoods::FieldsToBazaKol(q);
    r.p_c = b.p_c();
    r.mip = b.mip();
    r.mip2 = b.mip2();
    r.pnds = b.pnds();
    r.s = b.s();
    rows.push_back(r);
  });
  return rows;
}

template <>
QStringList S::ActTovCodes() {
  return DataModJournals().SelectActTov();
}

template <>
void S::UsageLog(int indM, const QString& name, const QString& info) {
  DataModOptions().InsertULog(1, indM, name, info);
}

template <>
void S::LinkRepFolder(const QString& folder, int32_t grKl) {
  // The old link goes first, so a repeated call replaces it rather than adding a second one. A
  // group of -1 means no link: after a call with group 105 and then one with -1, the folder has
  // none.
  DataModSalesForce().DeleteDirTP(folder);
  if (grKl != -1) DataModSalesForce().InsertDirTP(folder, grKl);
}

template <>
bool S::ImportsPlan() const {
  return false;
}
template <>
void S::ImportPlan(const QString&) {}
template <>
bool S::KeepsVisitPlan() const {
  return false;
}

template <>
void S::LogMessage(const QString& dir, const QString& title, const QString& mes) {
  DataModSalesForce().InsertMesTP(dir, title, mes);
}

template <>
QStringList S::RepFolders() {
  QStringList l;
  DataModSalesForce().SelectListTP(l);
  return l;
}

template <>
QString S::LastError() const {
  // The same text that need() puts into the exception it throws.
  return DataModReports().lastError();
}

template <>
bool S::KeepsReturnRequests() const {
  return true;
}
template <>
int32_t S::NewReturnId() {
  return DataModCore().GetUniverID();
}
template <>
bool S::StoreReturnDoc(const TRecRetDoc& doc) {
  return DataModTrade().UpdateRetDoc(doc);
}
template <>
bool S::StoreReturnLine(const TRecRetItems& line) {
  return DataModTrade().UpdateRetItems(line);
}
template <>
std::vector<TRecRetItems> S::ReturnLines(TDateTime from, TDateTime to) {
  std::vector<TRecRetItems> out;
  try {
    forEachRow(DataModTrade().SelectRet(from, to), nullptr,
               [&](const fb::Query& q) { out.push_back(TDmTrade::FieldsToRet(q)); });
  } catch (const std::exception&) {
    // Rows gathered before the error are dropped too, so the caller never gets part of the period.
    out.clear();  // a database error gives an empty journal
  }
  return out;
}

template <>
std::vector<OrderLogRow> S::OrderLogRows(TDateTime from, TDateTime to) {
  std::vector<OrderLogRow> out;
  try {
    // The statement is the one DocStatusRows uses, but here its failure is caught below, and the
    // caller sees an empty list instead of an exception.
    forEachRow(need(DataModSalesForce().SelectForRepFLogPPC(from, to)), nullptr, [&](const fb::Query& q) {
      OrderLogRow r;
      const TLogPPC l = TDmSalesForce::FieldsToLogPPC(q);
      r.dt = l.DT();
      r.docNom = l.DocNom();
      r.klCode = l.KlCode();
      r.info = l.Prim();
      // An order without an invoice counts as not posted.
      auto num = [&q](const char* c) { return q.isNull(QLatin1String(c)) ? 0 : q.asInt(QLatin1String(c)); };
      // A null date becomes 0, the value OrderLogRow's dates start with, so 0 means that there is
      // no date.
      auto date = [&q](const char* c) { return q.isNull(QLatin1String(c)) ? 0.0 : q.asDateTime(QLatin1String(c)); };
      r.f1 = num("NZ_F1");
      r.statusD = num("NZ_STATUSD");
      r.grKod = num("KLIENT_GRKOD");
      r.datR = date("NZ_DATR");
      r.docDat = date("NZ_DAT");
      // Trimmed as TeamEntries trims its tags, so that outer blanks do not make two spellings of
      // one tag.
      r.tag1 = q.isNull(QStringLiteral("TAG_1")) ? QString() : q.asText(QStringLiteral("TAG_1")).trimmed();
      r.tag2 = q.isNull(QStringLiteral("TAG_2")) ? QString() : q.asText(QStringLiteral("TAG_2")).trimmed();
      out.push_back(r);
    });
  } catch (const std::exception&) {
    out.clear();
  }
  return out;
}
template <>
QStringList S::TeamEntries() {
  QStringList out;
  try {
    QString common = DataModOptions().SelectInfoValString(501, QStringLiteral("ComName")).trimmed();
    // The second tag with this name marks a group common to its team. Without a stored name, or
    // with one of blanks only, the built-in word is used.
    if (common.isEmpty()) common = QStringLiteral("Общие");
    // The groups' two tags at once, not three statements a code.
    for (const auto& [tag1, tag2] : DataModClients().SelectGroupTagPairs(1, 2, 101, 450)) {
      const QString t1 = tag1.trimmed(), t2 = tag2.trimmed();
      // Each team is listed once by its first tag, then once for each second tag other than the
      // common one. The pairs (North, common), (North, A), (North, A) give "North" and "North.A";
      // a pair without a first tag gives nothing. The contains() tests keep out repeats, since
      // several groups may carry the same tags.
      if (!t1.isEmpty() && !out.contains(t1)) out << t1;
      const QString both = t1 + QLatin1Char('.') + t2;
      if (!t1.isEmpty() && !t2.isEmpty() && t2 != common && !out.contains(both)) out << both;
    }
  } catch (const std::exception&) {
  }
  return out;
}

template <>
std::vector<std::pair<int32_t, double>> S::GroupDiscountLimits() {
  std::vector<std::pair<int32_t, double>> out;
  try {
    forEachRow(need(DataModTrade().SelectProcSale(-1)), nullptr, [&](const fb::Query& q) {
      // The pairs are passed on in row order and not merged, so a group that occurs in two rows
      // occurs twice in the result.
      out.emplace_back(q.asInt(QStringLiteral("CODE_GR")), q.asDouble(QStringLiteral("PROC")));
    });
  } catch (const std::exception&) {
    out.clear();  // no limits read: none applies
  }
  return out;
}

template <>
std::map<int32_t, int> S::MarkingKinds() {
  return {};
}

template <>
void S::StoreEventInfo(int32_t docNom, const QString& info, double sum) {
  DataModTrade().UpdateEventInfo(docNom, info, sum);
}

}  // namespace lmw::reps
