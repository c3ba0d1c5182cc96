/*
 * Gives the dashboards one interface over two places where invoices can live, the store's files
 * and the SQL database, and picks the side by the global SQL flag. The file side agrees to every
 * job and walks the documents itself under a read lock. The SQL side refuses the jobs that need
 * the data folder, returning false with the reason in the caller's string, and answers the invoice
 * and turnover requests through queries. Both sides hand over invoices as a header, a date and its
 * lines, so a report page need not know which side is active.
 */
#include "reports/dashboards/DashboardStorage.h"

#include <array>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "reports/dashboards/DashBoardVitr.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using salestext::counts;

namespace {
QString message300() {
  const MessageEntry* m = FindMessage(300);
  return m ? QString::fromUtf16(m->text) : QString();
}
}  // namespace

DashboardStorage& dashboardStorage() {
  static DashboardStorageSide<StoreSide::File> fileSide;
  static DashboardStorageSide<StoreSide::Sql> sqlSide;
  // The flag is read on every call, so a caller that keeps the reference stays on the side chosen
  // at that moment.
  return globals().FlagSQL ? static_cast<DashboardStorage&>(sqlSide) : fileSide;
}

// ---- The data folder ----

template <>
bool DashboardStorageSide<StoreSide::File>::PanelReadsDataFolder(QString&) const {
  return true;
}

template <>
bool DashboardStorageSide<StoreSide::File>::ReadsStoreFiles(QString&) const {
  return true;
}

template <>
bool DashboardStorageSide<StoreSide::File>::LoadVitr(TDashBoardVitr& p, QString&) {
  // One read lock spans both steps, so Set02 works on the same documents that Set01 saw.
  FlatStoreLocker lock(FlatLockRead);
  p.Set01();
  p.Set02();
  return true;
}

template <>
void DashboardStorageSide<StoreSide::File>::ForEachInvoice(TDateTime datb, TDateTime date, const DashInvoiceFn& fn) {
  FlatStoreLocker lock(FlatLockRead);
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    if (!counts(h)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    // The period is half-open: with datb 45000 and date 45002, days 45000 and 45001 pass and 45002
    // does not.
    if (d < datb || !(d < date)) return;
    fn(h, d, lines());
  });
}

template <>
std::map<int32_t, double> DashboardStorageSide<StoreSide::File>::ClientTurnover(TDateTime datb, TDateTime date) {
  std::map<int32_t, double> sums;
  ForEachInvoice(datb, date, [&](const Naklad_1& h, TDateTime, const std::vector<Prihod_2>& lines) {
    // Each invoice is summed in long double and rounded once: lines of 3 at 10.50 and 2 at 4.00
    // add 39.50 to the client. A client without invoices in the period gets no entry.
    long double s = 0;
    for (const Prihod_2& t : lines) s += static_cast<long double>(t.kol()) * t.czg();
    sums[h.kod()] += static_cast<double>(s);
  });
  return sums;
}

// ---- The database ----

template <>
bool DashboardStorageSide<StoreSide::Sql>::PanelReadsDataFolder(QString& why) const {
  why = QStringLiteral("панель управления продажами (1) читает накладные папки данных, в режиме SQL она не строится");
  return false;
}

template <>
bool DashboardStorageSide<StoreSide::Sql>::ReadsStoreFiles(QString& why) const {
  why = message300();
  return false;
}

template <>
bool DashboardStorageSide<StoreSide::Sql>::LoadVitr(TDashBoardVitr&, QString& why) {
  // The daily stock of the showcase comes from the data folder's documents,
  // which SQL mode does not keep.
  why = message300();
  return false;
}

namespace {
// Turns a null query into an exception carrying the data module's last error, so the row walks
// below start only with a real query.
fb::Query* checked(fb::Query* q) {
  if (!q) throw std::runtime_error(DataModReports().lastError().toStdString());
  return q;
}
}  // namespace

template <>
void DashboardStorageSide<StoreSide::Sql>::ForEachInvoice(TDateTime datb, TDateTime date, const DashInvoiceFn& fn) {
  const std::array<uint8_t, 26> none{};
  // The rows come line by line; an invoice's lines are gathered under its
  // number, date and client, in the order the invoices first appear.
  struct Doc {
    Naklad_1 h;
    TDateTime d = 0;
    std::vector<Prihod_2> lines;
  };
  std::vector<Doc> docs;
  // Holds positions in docs rather than pointers, because push_back may move the elements.
  std::map<std::tuple<int32_t, double, int32_t>, size_t> at;
  forEachRow(checked(DataModReports().SelectRepNklNoBuf(datb, date, -1, 1000, -1, -1, QString(), QString(), none, none,
                                                        false, false, nullptr, true, false)),
             nullptr, [&](fb::Query& q) {
               const Naklad_1 h = TDmDocs::FieldsToZagNkl(q);
               const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
               // docs.size() is the slot a new invoice is about to take. Rows of invoices 7, 8, 7
               // with the same date and client give slots 0, 1, 0, so the third row joins the
               // first invoice's lines.
               auto [it, fresh] = at.emplace(std::make_tuple(h.n(), d, h.kod()), docs.size());
               if (fresh) docs.push_back({h, d, {}});
               docs[it->second].lines.push_back(TDmDocs::FieldsToRecTlDadez(q));
             });
  // Callbacks start only after the last row, since an invoice's lines need not arrive together.
  for (const Doc& doc : docs) fn(doc.h, doc.d, doc.lines);
}

template <>
std::map<int32_t, double> DashboardStorageSide<StoreSide::Sql>::ClientTurnover(TDateTime datb, TDateTime date) {
  std::map<int32_t, double> sums;
  // Adds up the sums the query returns instead of walking lines; += lets a client appear in
  // several rows.
  forEachRow(checked(DataModReports().SelectRepNklSumNoBuf(datb, date, -1, 1000, -1, -1)), nullptr,
             [&](fb::Query& q) { sums[TDmDocs::FieldsToZagNkl(q).kod()] += TDmDocs::FieldsToCzg(q); });
  return sums;
}

}  // namespace lmw::reports
