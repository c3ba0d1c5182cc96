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
#include "reports/stock/orders/RepDif.h"
#include "reports/stock/ScanOst.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsLogs.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

class FileStockRepStorage final : public StockRepStorage {
 public:
  std::array<QString, 101> LoadShNames() override { return reports::LoadShNames(false); }
  void PublishShNames(const std::array<QString, 101>&) override {}
  void Run(TRepOstSh& r) override { r.Work(false); }
  void Run(TRepOstShBrand& r) override { r.Work(false); }
  void Run(TRepScanOst& r) override { r.Work(false); }
  void Run(TRepOstPattern& r) override { r.Work(false); }
  void Run(TRepOstGr& r) override { r.Work(false); }
  void LoadDays(TRepScanOst& r) override { r.LoadDays(false); }
  void SaveDays(const TRepScanOst& r) override { r.SaveDays(false); }

  std::vector<TLogPPC> OrdersOfDay(TDateTime day) override {
    std::vector<TLogPPC> out;
    FlatStoreLocker lock(FlatLockRead);  // released on every way out
    const QString dir = globals().DirCommon + QLatin1Char('/');
    for (int n = 1; n <= 7; ++n) {
      const QString file = dir + (n == 1 ? QStringLiteral("flogppc.dat") : QStringLiteral("flogppc%1.dat").arg(n));
      if (n == 1 ? !QFile::exists(file) : !QFile::exists(dir + QStringLiteral("DirPPC%1.txt").arg(n))) continue;
      TypedFile<TLogPPC> f(file);
      f.open();
      struct Closer {
        TypedFile<TLogPPC>& f;
        ~Closer() { f.close(); }
      } closer{f};
      for (const TLogPPC& r : f.readMany(0, f.count()))
        if (std::floor(r.DT2()) == day) out.push_back(r);
    }
    return out;
  }

  bool CounterpartyExists(int32_t, int32_t) override { return true; }
  void ReadDif5(TRepDif&) override {}
  void LogLineWithoutCode(int, int, double) override {}
};

class SqlStockRepStorage final : public StockRepStorage {
 public:
  std::array<QString, 101> LoadShNames() override { return reports::LoadShNames(true); }
  void PublishShNames(const std::array<QString, 101>& names) override {
    DataModJournals().UpdateShName(QStringList(names.begin(), names.end()));
  }
  void Run(TRepOstSh& r) override { r.Work(true); }
  void Run(TRepOstShBrand& r) override { r.Work(true); }
  void Run(TRepScanOst& r) override { r.Work(true); }
  void Run(TRepOstPattern& r) override { r.Work(true); }
  void Run(TRepOstGr& r) override { r.Work(true); }
  void LoadDays(TRepScanOst& r) override { r.LoadDays(true); }
  void SaveDays(const TRepScanOst& r) override { r.SaveDays(true); }

  // By the server time, as in file mode, so an order keeps its day.
  std::vector<TLogPPC> OrdersOfDay(TDateTime day) override {
    std::vector<TLogPPC> out;
    TDataModCore& dm = DataModCore();
    fb::Query* q = dm.prepared("SelectFLogPPCForRepDT2", dm.QueryLoad5, [&](fb::Query& x) {
      x.addLine(QStringLiteral("SELECT * "));
      x.addLine(QStringLiteral("FROM FLOGPPC "));
      x.addLine(QStringLiteral("WHERE (FLOGPPC_DT2 >= :DATB)AND(FLOGPPC_DT2 < :DATE) "));
      x.setTimestamp(QStringLiteral("DATB"), day);
      x.setTimestamp(QStringLiteral("DATE"), day + 1.0);
    });
    if (q) {
      q->open();
      for (; !q->eof(); q->next()) out.push_back(TDmSalesForce::FieldsToLogPPC(*q));
      q->close(true);
    }
    return out;
  }

  bool CounterpartyExists(int32_t type, int32_t code) override { return DataModClients().TestExistsKl(type, code); }
  void ReadDif5(TRepDif& r) override { r.readSql(); }
  void LogLineWithoutCode(int operKod, int docKod, double nn) override {
    try {
      DataModOptions().InsertULog(2, 0,
                           QString::number(operKod) + QStringLiteral(" , ") + QString::number(docKod) +
                               QStringLiteral(" , ") + QString::number(nn, 'g', 15),
                           QStringLiteral("Ошибка !"));
    } catch (...) {
      // The usage log's own errors never stop a report.
    }
  }
};

}  // namespace

StockRepStorage& stockRepStorage() {
  static FileStockRepStorage fileOne;
  static SqlStockRepStorage sqlOne;
  return globals().FlagSQL ? static_cast<StockRepStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw::reports
