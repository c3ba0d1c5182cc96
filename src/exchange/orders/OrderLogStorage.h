#pragma once
// Where the order journal of a watcher window lives: the file
// "flogppc" + number + ".dat" of the COMMON folder (563-byte records,
// appended by the shared append, changed and rewritten under the store
// lock), or the table FLOGPPC by window name through the data module.
// orderLogStorage() gives the side of the mode chosen at start.
#include <QString>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/StoreSide.h"
#include "model/journals/LogRec.h"

namespace lmw::orders {

class OrderLogStorage {
 public:
  virtual ~OrderLogStorage() = default;
  virtual StoreSide side() const = 0;
  // A deed done one way over the store's files and another over the
  // database runs the twin of this side (either may do nothing).
  void RunSide(StoreTwin file, StoreTwin sql) const { side() == StoreSide::Sql ? sql() : file(); }
  template <class File, class Sql>
  void RunTwin(File&& file, Sql&& sql) const {
    RunSide(StoreTwin(file), StoreTwin(sql));
  }
  // The records written at or after Since into out (emptied first, its room
  // kept); Ind the record number (file) or the row's id (SQL).
  // added(from, to) is told of the items [from, to) once they are made, a
  // part of the file at a time, while their bytes are at hand. Gives the
  // number of records the file held (the rows taken in SQL).
  virtual qint64 LoadInto(const QString& win, TDateTime since, std::vector<TLogPPCRec>& out,
                          const std::function<void(size_t from, size_t to)>& added = {}) = 0;
  // What a reload would give, from the items a load left and the file's
  // record count then: the records from `records` on written at or after
  // Since appended to items, each held item's status (the one field written
  // in place) taken from the file again, and records set to the file's count.
  // False when the file no longer holds the items where they were (a
  // clean-up), and always in SQL: the caller then loads anew.
  virtual bool Refresh(const QString& win, TDateTime since, qint64& records, std::vector<TLogPPCRec>& items) = 0;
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
  qint64 LoadInto(const QString& win, TDateTime since, std::vector<TLogPPCRec>& out,
                  const std::function<void(size_t from, size_t to)>& added = {}) override;
  bool Refresh(const QString& win, TDateTime since, qint64& records, std::vector<TLogPPCRec>& items) override;
  void Append(const QString& win, const TLogPPC& rec) override;
  void UpdateStatus(const QString& win, int32_t ind, const TLogPPC& rec) override;
  bool Clear(const QString& win, TDateTime cut) override;
};

OrderLogStorage& orderLogStorage();
// The journal file of a window in the COMMON folder.
QString OrderLogFile(const QString& win, const char* ext = ".dat");

}  // namespace lmw::orders
