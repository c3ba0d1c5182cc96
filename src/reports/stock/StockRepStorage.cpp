/*
 * Routes the stock reports to either the data folder or the database. The members that forward to
 * a report hand it a flag fixed at compile time by the template argument, while those that differ
 * in substance are written out separately for each side. Both sides return orders in the same
 * record type, selected by the same day, so a caller needs no knowledge of the mode. Callers get
 * their side from stockRepStorage(), which looks at the configuration again at each call.
 */
#include "reports/stock/StockRepStorage.h"

#include <QFile>
#include <cmath>

#include "base/Globals.h"
#include "db/dm/Clients.h"
#include "db/dm/Journals.h"
#include "db/dm/Options.h"
#include "db/dm/SalesForce.h"
#include "platform/fb/Query.h"
#include "reports/stock/OstGr.h"
#include "reports/stock/OstMask.h"
#include "reports/stock/OstSh.h"
#include "reports/stock/ScanOst.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsLogs.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

using File = StockRepStorageSide<StoreSide::File>;
using Sql = StockRepStorageSide<StoreSide::Sql>;
constexpr bool kSql(StoreSide s) { return s == StoreSide::Sql; }

}  // namespace

// The reports that take the mode run their own twin.
template <StoreSide S>
std::array<QString, 101> StockRepStorageSide<S>::LoadShNames() {
  // The qualification reaches the free function; the bare name would find this member, which takes
  // no argument.
  return reports::LoadShNames(kSql(S));
}
template <StoreSide S>
void StockRepStorageSide<S>::Run(TRepOstSh& r) {
  r.Work(kSql(S));
}
template <StoreSide S>
void StockRepStorageSide<S>::Run(TRepOstShBrand& r) {
  r.Work(kSql(S));
}
template <StoreSide S>
void StockRepStorageSide<S>::Run(TRepScanOst& r) {
  r.Work(kSql(S));
}
template <StoreSide S>
void StockRepStorageSide<S>::Run(TRepOstPattern& r) {
  r.Work(kSql(S));
}
template <StoreSide S>
void StockRepStorageSide<S>::Run(TRepOstGr& r) {
  r.Work(kSql(S));
}
template <StoreSide S>
void StockRepStorageSide<S>::LoadDays(TRepScanOst& r) {
  r.LoadDays(kSql(S));
}
template <StoreSide S>
void StockRepStorageSide<S>::SaveDays(const TRepScanOst& r) {
  r.SaveDays(kSql(S));
}

// ---- The data folder's files ----

template <>
void File::PublishShNames(const std::array<QString, 101>&) {}

template <>
std::vector<TLogPPC> File::OrdersOfDay(TDateTime day) {
  std::vector<TLogPPC> out;
  FlatStoreLocker lock(FlatLockRead);  // released on every way out
  const QString dir = globals().DirCommon + QLatin1Char('/');
  // File 1 has no number in its name, the others run from flogppc2.dat to flogppc7.dat.
  for (int n = 1; n <= 7; ++n) {
    const QString file = dir + (n == 1 ? QStringLiteral("flogppc.dat") : QStringLiteral("flogppc%1.dat").arg(n));
    // The first file is looked for by itself, a numbered one by its companion: flogppc3.dat is
    // read only when DirPPC3.txt exists.
    if (n == 1 ? !QFile::exists(file) : !QFile::exists(dir + QStringLiteral("DirPPC%1.txt").arg(n))) continue;
    TypedFile<TLogPPC> f(file);
    f.open();
    // Closes the file at the end of each pass, also when reading throws. It is declared after
    // open(), so a failed open does not reach it.
    struct Closer {
      TypedFile<TLogPPC>& f;
      ~Closer() { f.close(); }
    } closer{f};
    // floor drops the time of day, so 45000.75 matches day 45000; day itself must be a whole
    // number.
    for (const TLogPPC& r : f.readMany(0, f.count()))
      if (std::floor(r.DT2()) == day) out.push_back(r);
  }
  return out;
}

template <>
bool File::CounterpartyExists(int32_t, int32_t) {
  return true;
}
template <>
void File::LogLineWithoutCode(int, int, double) {}

// ---- The database ----

template <>
void Sql::PublishShNames(const std::array<QString, 101>& names) {
  DataModJournals().UpdateShName(QStringList(names.begin(), names.end()));
}

// By the server time, as in file mode, so an order keeps its day.
template <>
std::vector<TLogPPC> Sql::OrdersOfDay(TDateTime day) {
  std::vector<TLogPPC> out;
  TDataModCore& dm = DataModCore();
  fb::Query* q = dm.prepared("SelectFLogPPCForRepDT2", dm.QueryLoad5, [&](fb::Query& x) {
    x.addLine(QStringLiteral("SELECT * "));
    x.addLine(QStringLiteral("FROM FLOGPPC "));
    x.addLine(QStringLiteral("WHERE (FLOGPPC_DT2 >= :DATB)AND(FLOGPPC_DT2 < :DATE) "));
    x.setTimestamp(QStringLiteral("DATB"), day);
    x.setTimestamp(QStringLiteral("DATE"), day + 1.0);
  });
  // Without a query the result is simply empty.
  if (q) {
    q->open();
    for (; !q->eof(); q->next()) out.push_back(TDmSalesForce::FieldsToLogPPC(*q));
    q->close(true);
  }
  return out;
}

template <>
bool Sql::CounterpartyExists(int32_t type, int32_t code) {
  return DataModClients().TestExistsKl(type, code);
}
template <>
void Sql::LogLineWithoutCode(int operKod, int docKod, double nn) {
  try {
    DataModOptions().InsertULog(2, 0,
                                QString::number(operKod) + QStringLiteral(" , ") + QString::number(docKod) +
                                    QStringLiteral(" , ") + QString::number(nn, 'g', 15),
                                QStringLiteral("Ошибка !"));
  } catch (...) {
    // The usage log's own errors never stop a report.
  }
}

// Defined after the specialisations, because creating the two objects instantiates both classes.
// The cast gives the conditional a common type, as the two sides are unrelated to each other.
StockRepStorage& stockRepStorage() {
  static File fileOne;
  static Sql sqlOne;
  return globals().FlagSQL ? static_cast<StockRepStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw::reports
