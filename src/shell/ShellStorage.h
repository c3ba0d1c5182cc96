#pragma once
// What the shell keeps differently in the two storage modes: the extra
// document counters, the named lists, the operators' rights, the journal of
// user actions, the exchange rates, the work logs, and the start-up steps
// that exist in one mode only. The file side works over the store's files,
// the SQL side over the data module; shellStorage() gives the one of the
// mode the configuration chose.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {
struct TReason;
struct TWarn;
struct TLogRep;
class TLog;
}  // namespace lmw

namespace lmw::shell {

struct NamedListDef;
struct InspFilter;
struct InspRows;
template <class R>
struct JournalRows;

class ShellStorage {
 public:
  virtual ~ShellStorage() = default;

  // The two extra document counters ("lastn.dat" in file mode).
  virtual std::pair<int32_t, int32_t> ReadDopNumbers() = 0;
  virtual void SaveDopNumbers(int32_t first, int32_t second) = 0;

  // Fills the named list of the definition in namedLists().
  virtual void LoadNamedList(const NamedListDef& d) = 0;

  // The operator's goods-group rights and hours.
  virtual std::array<uint8_t, 201> ReadUserRGT(int32_t Kod, int32_t Gr) = 0;
  virtual void WriteUserRGT(int32_t Kod, const std::array<uint8_t, 201>& flags) = 0;
  virtual std::array<uint8_t, 169> ReadUserRTime(int32_t Kod, int32_t Gr) = 0;
  virtual void WriteUserRTime(int32_t Kod, const std::array<uint8_t, 169>& flags) = 0;
  // Hands the operator's goods-group rights to the report queries (SQL
  // mode); file-mode reports test the rights themselves.
  virtual void ApplyOperGroupRights() = 0;

  // The journal of user actions: appends a stamped record (false and the
  // operator told on an error), and reads it.
  virtual bool AppendReason(const TReason& rec) = 0;
  virtual InspRows ReadReasons(const InspFilter& f) = 0;

  // The exchange rates into globals(), and their storing.
  virtual void ReadKurs() = 0;
  virtual void SaveKurs(double usd, double eur, double uah) = 0;

  // The rows of the work logs, before the journal's filter; a log the mode
  // cannot read marks the rows unavailable.
  virtual std::vector<TWarn> WarnRows(TDateTime b, TDateTime e, JournalRows<TWarn>& res) = 0;
  virtual std::vector<TLog> LogRows(TDateTime b, TDateTime e, const std::function<void(qint64, qint64)>& progress,
                                    JournalRows<TLog>& res) = 0;
  virtual std::vector<TLogRep> LogRepRows(TDateTime b, TDateTime e,
                                          const std::function<void(qint64, qint64)>& progress,
                                          JournalRows<TLogRep>& res) = 0;
  // Whether the work logs show a reading progress (file mode reads record
  // by record), and whether their older records can be purged.
  virtual bool LogReadsRecordByRecord() const = 0;
  virtual bool PurgesLogs() const = 0;
  // The copy of the base is a folder of the file store.
  virtual bool SwitchesToBaseCopy() const = 0;

  // The documents live in a database, which the start makes ready before
  // the login and copies once the operator is in.
  virtual bool KeepsDatabase() const = 0;
  // The warning of store files grown near their limit, or empty.
  virtual QString StoreSizeWarning() = 0;
  // The discount logs and the hub go out from the file store only.
  virtual bool SendsDiscountLogs() const = 0;
};

// The storage of the mode in force (picked at each call: the configuration,
// or a test, sets the mode).
ShellStorage& shellStorage();

}  // namespace lmw::shell
