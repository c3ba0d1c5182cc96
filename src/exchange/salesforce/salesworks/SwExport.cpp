// The SalesWorks export run: the dBase tables of "\OUT" from the goods, the
// clients, the price lists, the stock, the period's documents and the
// unpaid invoices, in the order SalesWorks reads them.
#include <QDir>
#include <cmath>
#include <exception>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "exchange/salesforce/salesworks/SalesWorks.h"
#include "exchange/salesforce/salesworks/SwTable.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "exchange/salesforce/shared/WritePipe.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::sfa {

QString SwExport::path(const char* table) const { return s_.OutBox() + QLatin1Char('/') + QLatin1String(table); }

const std::vector<SwExport::Invoice>& SwExport::invoices(TDateTime debtsFrom) {
  if (docsRead_ && docsFrom_ == debtsFrom && docsBegin_ == s_.DatBegin && docsEnd_ == s_.DatEnd) return docs_;
  docsRead_ = true;
  docsFrom_ = debtsFrom, docsBegin_ = s_.DatBegin, docsEnd_ = s_.DatEnd;
  docs_.clear();
  auto take = [&](const Naklad_1& z) {
    if (z.n() <= 0 || !z.f1() || !z.f2()) return false;
    const TDateTime d = HeadDate(z);
    return d >= debtsFrom || (d >= s_.DatBegin && d < s_.DatEnd);
  };
  salesForceStorage().SwSaleInvoices(take, [&](const Naklad_1& z, std::span<const Prihod_2> lines) {
    Invoice v{z.n(), z.kod(), HeadDate(z), z.prim(), z.prim2(), {}};
    v.lines.reserve(lines.size());
    for (const Prihod_2& t : lines)
      v.lines.push_back({int32_t(std::trunc(t.nn())), int32_t(t.s()), t.kol(), t.cz(), t.czg(), t.pnds()});
    docs_.push_back(std::move(v));
  });
  return docs_;
}

namespace {

// A pipe kept for the process's life that runs the runs' jobs apart: what
// its thread's heap freed after a run is there for the next (a thread of
// each run would take its pages afresh from the system).
WritePipe& keptPipe() {
  static WritePipe p;
  return p;
}

}  // namespace

// The opening stock gathered on the kept pipe's thread, or where it is
// taken when no thread is to be had or none is wanted; what the gathering
// raised comes back at take. The gathering is waited for on every way out.
class SwExport::OpeningStockRun {
 public:
  OpeningStockRun(const SwExport& e, bool apart) : e_(e) {
    apart_ = apart && keptPipe().apart();
    if (!apart_) return;
    // The job keeps what it raises for take: the kept pipe is left clear
    // for the next run.
    keptPipe().post([this] {
      try {
        sums_ = e_.openingStock();
      } catch (...) {
        failed_ = std::current_exception();
      }
    });
  }
  ~OpeningStockRun() {
    if (apart_) keptPipe().wait();
  }
  OpeningStockRun(const OpeningStockRun&) = delete;
  OpeningStockRun& operator=(const OpeningStockRun&) = delete;
  std::vector<std::pair<qint64, double>> take() {
    if (!apart_) return e_.openingStock();
    keptPipe().wait();
    apart_ = false;
    if (failed_) std::rethrow_exception(failed_);
    return std::move(sums_);
  }

 private:
  const SwExport& e_;
  bool apart_ = false;
  std::vector<std::pair<qint64, double>> sums_;
  std::exception_ptr failed_;
};

void SwExport::ExportAll() {
  QDir().mkpath(s_.OutBox());
  s_.ListCodeKl.clear();
  s_.ListMove.clear();
  docs_.clear();
  docsRead_ = false;
  debtsFrom_ = std::numeric_limits<double>::infinity();
  // No workstation posts while the tables are written: the stock, the
  // documents and the debts are of one moment.
  FlatStoreLocker lock(FlatLockWrite);
  struct EmptyMoves {
    SwState& s;
    ~EmptyMoves() { s.ListMove.clear(); }
  } emptyMoves{s_};
  auto at = [&](int step) {
    if (s_.progress) s_.progress(step);
  };
  // The tables are written by a thread of their own while the next rows
  // are made, in the order they are made.
  SwWriting writing;
  writing_ = &writing;
  struct Unset {
    SwExport& e;
    ~Unset() { e.writing_ = nullptr; }
  } unset{*this};
  // In file mode the opening stock only reads the store's files: it is
  // gathered on a thread of its own while the goods list and the tables
  // before the daily stock are made. The database's connection serves one
  // thread: there it is gathered where it is wanted.
  bool beside = false;
  salesForceStorage().RunTwin([&] { beside = true; }, [] {});
  OpeningStockRun opening(*this, beside);
  try {
    LoadGoodsList(), at(2);
    LoadDebts(), at(3);
    ExportLocalProducts(), at(4);
    ExportProductDetails(), at(5);
    ExportPriceLists(), at(6);
    ExportOutletPriceForms(), at(7);
    ExportInitialStock(), at(8);
    ExportOutletDebts(), at(9);
    ExportDebtDetails(), at(10);
    ExportSalesOut(), at(11);
    ExportSalesIn(), at(12);
    // The opening stock is wanted first by the daily stock (the period's
    // moves only add to each day).
    bookOpeningStock(opening.take());
    ExportArchiveStock(), at(14);
    ExportParComp(), at(15);
    ExportOutlets(), at(16);
  } catch (...) {
    // The tables made before the failure are written whole; a failure of
    // their writing came before this one and is the one raised.
    writing.pipe.finish();
    throw;
  }
  writing.pipe.finish();
  writing.freeing.finish();
  docs_.clear();
  docsRead_ = false;
  cards_ = {};
  cardsMet_ = false;
}

}  // namespace lmw::sfa
