/*
 * Reads the invoices for the debt list and the route export, either from the store's files or from
 * a query. Both ways turn each accepted invoice into a TRecReport and append it to nk.StGRep. The
 * file side adds up the invoice's lines itself, while the SQL side takes the totals from the
 * query's current row. The debt list is sorted once all rows are in; the route list stays in
 * reading order.
 */
#include "reports/registers/RegisterStorage.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "store/records/RecordSpan.h"
#include "reports/registers/ListNk.h"
#include "reports/registers/ListNkRows.h"
#include "reports/registers/RegisterFiles.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

using nkrows::addLineSums;
using nkrows::forEachInvoice;
using nkrows::GroupsPass;
using nkrows::rowOf;
using nkrows::rowWithTotals;
using regfiles::OpenFile;

namespace {

constexpr qint64 kLinesAhead = 16;  // about 20 KB ahead of the scan

class FileRegisterStorage final : public RegisterStorage {
 public:
  bool transfersByLine() const override { return true; }
  bool remembersPrintLayout() const override { return true; }
  bool selectsMarkedInvoices() const override { return true; }
  bool debtListByLines() const override { return true; }
  bool offersLineOptions() const override { return true; }

  void readDebtInvoices(TListNk& nk, const std::array<int32_t, 25>& grk, TDateTime from, bool r31) override {
    FlatStoreLocker lock(FlatLockRead);  // over both passes
    const GroupsPass passes(grk);
    {
      RecordSpan<Naklad_1> nz(fileTable().nz_a);
      RecordSpan<Prihod_2> nt(fileTable().nt_a);
      const qint64 n = nz.count();
      nk.ReserveRows(n);
      for (qint64 i = 0; i < n; ++i) {
        const Naklad_1& h = nz.at(i);
        // Both flags f1 and f2 must be set and the number must be at least 1. An invoice dated
        // exactly `from` is kept.
        if (h.n() < 1 || !h.f1() || !h.f2() || EncodeDateSafe(h.d(), h.m(), h.g()) < from || !passes(h.kod()))
          continue;
        TRecReport r = rowOf(h);
        // An invoice owns the line records after bp up to and including ep: with bp = 10 and ep =
        // 13 the view starts at 11 and holds 3 lines. Equal values mean no lines, and the row then
        // goes in without line sums.
        if (h.ep() > h.bp()) {
          // The lines where they lie: only the sums' fields are read.
          const qint64 cnt = h.ep() - h.bp();
          const auto* lines = reinterpret_cast<const Prihod_2*>(nt.view(h.bp() + 1, cnt));
          for (qint64 j = 0; j < cnt; ++j) {
            // The sums' fields lie at 251..291 of each line; the next
            // invoice's lines follow these.
            prefetchFields(lines + j, kLinesAhead, 251, 291);
            addLineSums(r, lines[j], r31);
          }
        }
        nk.StGRep.push_back(std::move(r));
      }
    }
    nk.SortRows();
    nk.AddFilePayments();  // under the same read lock
  }

  void addOpeningDebts(QStringList&, const std::array<int32_t, 25>&) override {}

  void readRouteInvoices(TListNk& nk, int32_t car, TDateTime from, bool r31) override {
    FlatStoreLocker lock(FlatLockRead);
    OpenFile<Naklad_1> nz(fileTable().nz_a);
    OpenFile<Prihod_2> nt(fileTable().nt_a);
    const qint64 n = nz.file.count();
    for (qint64 i = 0; i < n; ++i) {
      const Naklad_1 h = nz.file.read(i);
      if (h.n() < 1 || !h.f1() || !h.f2() || EncodeDateSafe(h.d(), h.m(), h.g()) < from || h.car_code() != car ||
          h.n_day() < 1)
        continue;
      TRecReport r = rowOf(h);
      // Code 1001 takes the buyer's text from the invoice itself; other codes are looked up in the
      // directory.
      if (h.kod() == 1001) {
        r.pst = h.pl();
      } else {
        const int32_t cell = KlientDir().CellCodeKl(h.kod());
        const QString cellName =
            cell >= 1 && cell <= 200 ? namedLists().CellNames[size_t(cell - 1)].Name().trimmed() : QString();
        // Cells count from 1 and the array from 0, so cell 7 reads CellNames[6]; a cell outside
        // 1..200 gives no prefix. The cut to 55 comes after joining, so a long "(cell) " prefix
        // shortens the buyer's name.
        r.pst = ((cellName.isEmpty() ? QString() : QLatin1Char('(') + cellName + QStringLiteral(") ")) +
                 NameKl(h.kod(), false))
                    .left(55);
      }
      if (h.ep() > h.bp())
        for (const Prihod_2& t : nt.file.readMany(h.bp() + 1, h.ep() - h.bp())) addLineSums(r, t, r31);
      nk.StGRep.push_back(std::move(r));
    }
  }
};

class SqlRegisterStorage final : public RegisterStorage {
 public:
  bool transfersByLine() const override { return false; }
  bool remembersPrintLayout() const override { return false; }
  bool selectsMarkedInvoices() const override { return false; }
  bool debtListByLines() const override { return false; }
  bool offersLineOptions() const override { return false; }

  void readDebtInvoices(TListNk& nk, const std::array<int32_t, 25>& grk, TDateTime from, bool r31) override {
    // The query filters by date only, so the buyer conditions are tested per row below. Without a
    // query the list stays as it was.
    fb::Query* q = DataModJournals().SelectRepNklSumWithDolg(from, 0);
    if (!q) return;
    const GroupsPass passes(grk);
    forEachInvoice(q, "debt export", [&](const Naklad_1& h) {
      if (!passes(h.kod())) return;
      TRecReport r = rowWithTotals(h, *q, r31);
      // A NULL sum of payments counts as 0. The value comes from the row the query stands on, so
      // it must be read inside the callback, while that row belongs to h.
      r.plata = q->isNull(QStringLiteral("PLATA")) ? 0 : q->asDouble(QStringLiteral("PLATA"));
      nk.StGRep.push_back(std::move(r));
    });
    nk.SortRows();
  }

  void addOpeningDebts(QStringList& lines, const std::array<int32_t, 25>& grk) override {
    nkrows::openingDebts(lines, grk);
  }

  void readRouteInvoices(TListNk& nk, int32_t car, TDateTime from, bool r31) override {
    fb::Query* q = DataModReports().SelectRepNklSumForListNoBuf(from, 0, 0, -1, -1, -1, false, false, false);
    if (!q) return;
    forEachInvoice(q, "route export", [&](const Naklad_1& h) {
      // The car and the day number are tested here because the query is asked by date alone.
      if (h.car_code() != car || h.n_day() <= 0) return;
      nk.StGRep.push_back(rowWithTotals(h, *q, r31));
    });
  }
};

}  // namespace

RegisterStorage& registerStorage() {
  // Neither class has fields, so one shared object of each serves all callers. The cast gives both
  // branches of the choice a common type.
  static FileRegisterStorage fileOne;
  static SqlRegisterStorage sqlOne;
  return globals().FlagSQL ? static_cast<RegisterStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw::reports
