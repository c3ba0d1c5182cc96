#pragma once
// What the stock reports read differently in the two storage modes: the
// accounts' names, the stock and sales passes of the reports that take the
// mode (their Work(sql) twins), the thresholds of the stock scan, the
// handheld orders of a day, the differences' protocol and the usage log.
// stockRepStorage() gives the side of the mode the configuration chose.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "base/StoreSide.h"
#include "base/dates/DateTime.h"

namespace lmw {
struct TLogPPC;
}

namespace lmw::reports {

class TRepOstSh;
class TRepOstShBrand;
class TRepScanOst;
class TRepOstPattern;
class TRepOstGr;
class TRepDif;

class StockRepStorage {
 public:
  virtual ~StockRepStorage() = default;

  // The accounts' names; the SQL side also stores the list the window shows.
  virtual std::array<QString, 101> LoadShNames() = 0;
  virtual void PublishShNames(const std::array<QString, 101>& names) = 0;

  // Runs the report from the store's files or from the database.
  virtual void Run(TRepOstSh& r) = 0;
  virtual void Run(TRepOstShBrand& r) = 0;
  virtual void Run(TRepScanOst& r) = 0;
  virtual void Run(TRepOstPattern& r) = 0;
  virtual void Run(TRepOstGr& r) = 0;
  virtual void LoadDays(TRepScanOst& r) = 0;
  virtual void SaveDays(const TRepScanOst& r) = 0;

  // The handheld orders whose server time falls on the day.
  virtual std::vector<TLogPPC> OrdersOfDay(TDateTime day) = 0;
  // Whether the directory holds the card (file mode: every code counts).
  virtual bool CounterpartyExists(int32_t type, int32_t code) = 0;
  // The protocol of differences of kind 5 (a database's table).
  virtual void ReadDif5(TRepDif& r) = 0;
  // Notes a document line without a goods code in the usage log.
  virtual void LogLineWithoutCode(int operKod, int docKod, double nn) = 0;
};

// The two sides. The protocol of differences is read beside its report
// (orders/RepDif.cpp), the rest in StockRepStorage.cpp.
template <StoreSide S>
class StockRepStorageSide final : public StockRepStorage {
 public:
  std::array<QString, 101> LoadShNames() override;
  void PublishShNames(const std::array<QString, 101>& names) override;
  void Run(TRepOstSh& r) override;
  void Run(TRepOstShBrand& r) override;
  void Run(TRepScanOst& r) override;
  void Run(TRepOstPattern& r) override;
  void Run(TRepOstGr& r) override;
  void LoadDays(TRepScanOst& r) override;
  void SaveDays(const TRepScanOst& r) override;
  std::vector<TLogPPC> OrdersOfDay(TDateTime day) override;
  bool CounterpartyExists(int32_t type, int32_t code) override;
  void ReadDif5(TRepDif& r) override;
  void LogLineWithoutCode(int operKod, int docKod, double nn) override;
};

// The storage of the mode in force (picked at each call: the configuration,
// or a test, sets the mode).
StockRepStorage& stockRepStorage();

}  // namespace lmw::reports
