#pragma once
// Where the order journal of a watcher window lives: the file
// "flogppc" + number + ".dat" of the COMMON folder (563-byte records,
// appended by the shared append, changed and rewritten under the store
// lock), or the table FLOGPPC by window name through the data module.
// orderLogStorage() gives the side of the mode chosen at start.
#include <QString>
#include <vector>

#include "base/DateTime.h"
#include "base/StoreSide.h"
#include "model/journals/LogRec.h"

namespace lmw::orders {

class OrderLogStorage {
 public:
  virtual ~OrderLogStorage() = default;
  virtual StoreSide side() const = 0;
  // The records written at or after Since into out (emptied first, its room
  // kept); Ind the record number (file) or the row's id (SQL).
  virtual void LoadInto(const QString& win, TDateTime since, std::vector<TLogPPCRec>& out) = 0;
  std::vector<TLogPPCRec> Load(const QString& win, TDateTime since) {
    std::vector<TLogPPCRec> out;
    LoadInto(win, since, out);
    return out;
  }
  virtual void Append(const QString& win, const TLogPPC& rec) = 0;
  // Stores the status of the record Ind.
  virtual void UpdateStatus(const QString& win, int32_t ind, const TLogPPC& rec) = 0;
  // Keeps the records from Cut on; false when there is nothing to clear.
  // The SQL side refuses with message 300.
  virtual bool Clear(const QString& win, TDateTime cut) = 0;
};

template <StoreSide S>
class OrderLogStorageSide final : public OrderLogStorage {
 public:
  StoreSide side() const override { return S; }
  void LoadInto(const QString& win, TDateTime since, std::vector<TLogPPCRec>& out) override;
  void Append(const QString& win, const TLogPPC& rec) override;
  void UpdateStatus(const QString& win, int32_t ind, const TLogPPC& rec) override;
  bool Clear(const QString& win, TDateTime cut) override;
};

OrderLogStorage& orderLogStorage();
// The journal file of a window in the COMMON folder.
QString OrderLogFile(const QString& win, const char* ext = ".dat");

}  // namespace lmw::orders
