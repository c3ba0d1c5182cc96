#pragma once
// What the shared windows need of the database in SQL mode: the form and
// menu logs, the window locks, window sizes in the options table and the
// document searches. The data module implements it and installs itself when
// SQL mode starts; until then sqlServices() is null and callers treat the
// call as failed (as a database error would be: swallowed, neutral result).
#include <QString>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {

class TLog;

// One row of the sales invoice search.
struct FindNklRow {
  int32_t N = 0, DopDayN = 0, DopSfN = 0, DopNa = 0, DopN = 0, H = 0, Kod = 0;
  TDateTime Dat = 0;
  QString Prim, Prim2;
};
// One row of the receipt, revaluation and transfer searches: number, the
// two parties (PZ_H and PZ_K_P, or VZ_HI and VZ_HP) and the date.
struct FindDocRow {
  int32_t N = 0, A = 0, B = 0;
  TDateTime Dat = 0;
};

class SqlServices {
 public:
  virtual ~SqlServices() = default;
  virtual void InsertFLog(const TLog& rec) = 0;
  virtual void InsertFMenuLog(const QString& mName, const QString& mCaption) = 0;
  // 1 when this connection now holds the lock row; -1 when another holds it
  // (the holder has then been shown) or on error.
  virtual int BlockName(const QString& selName, const QString& info) = 0;
  virtual void UnBlockName() = 0;
  // Releases only the named lock (each lock is held apart); without an
  // implementation of its own, all of them.
  virtual void UnBlockName(const QString& selName) {
    (void)selName;
    UnBlockName();
  }
  virtual void StartR11() = 0;
  virtual int OptIniReadInteger(const QString& sec, const QString& id, int def) = 0;
  virtual void OptIniWriteInteger(const QString& sec, const QString& id, int val) = 0;
  virtual void CommitR11() = 0;
  // docN -1, datB/datE 0 and shCode -1 switch their condition off.
  virtual std::vector<FindNklRow> SelectRepNklForFind(int docN, TDateTime datB, TDateTime datE, int shCode) = 0;
  // Columns PZ_N, PZ_H, PZ_K_P, PZ_DAT of all receipts, resp. revaluations.
  virtual std::vector<FindDocRow> SelectRepPrhForFind() = 0;
  virtual std::vector<FindDocRow> SelectRepRePrForFind() = 0;
  // Columns VZ_N, VZ_HI, VZ_HP, VZ_DAT of all internal transfers.
  virtual std::vector<FindDocRow> SelectRepVnkForFind() = 0;
};

// Header-only, so the common windows reach it without linking the database
// library.
inline SqlServices*& sqlServicesSlot() {
  static SqlServices* s = nullptr;
  return s;
}
inline SqlServices* sqlServices() { return sqlServicesSlot(); }
inline void setSqlServices(SqlServices* s) { sqlServicesSlot() = s; }  // not owned; nullptr: none

}  // namespace lmw
