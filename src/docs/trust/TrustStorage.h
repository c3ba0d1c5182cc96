#pragma once

// Where the powers of attorney keep their journal and their list of trusted
// persons: the data folder's files or the database.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace lmw {

class TRecDL;
struct TTrustRec;

class TrustStorage {
 public:
  virtual ~TrustStorage() = default;
  // The trusted persons in the order stored (the store makes an empty list
  // file where there is none); raises on a file error.
  virtual std::vector<TRecDL> LoadDL() = 0;
  virtual void SaveDL(const std::vector<TRecDL>& persons) = 0;

  // ---- The journal of powers of attorney ----
  // Makes the journal's file with its hidden head record where there is none.
  virtual void EnsureJournal() = 0;
  // Every stored power not deleted, in the order stored.
  virtual std::vector<TTrustRec> LoadTrusts() = 0;
  // Stores r as a new power (pos < 0) or over the one at pos, numbering it
  // where the file numbers by position; false with the reason in err.
  virtual bool WriteTrust(TTrustRec& r, int32_t pos, QString& err) = 0;
  // Deletes the power at pos: the file keeps it marked by a negative
  // number, the database removes it.
  virtual bool DeleteTrust(int32_t pos, QString& err) = 0;
  // Whether a deleted power leaves the journal's list (the database) or
  // stays in it marked, to be restored by the same command (the file).
  virtual bool DropsDeleted() const = 0;
  // The stored powers of the overdue journal dated before limit, to each.
  virtual void ForOverdueBefore(double limit, const std::function<void(const TTrustRec&)>& each) = 0;
  // The own organisation of sales invoice nom, where the database keeps it
  // with the invoice: false when it is not known.
  virtual bool InvoiceOrgCode(int32_t nom, int32_t& org) = 0;
};

// The storage of the configured mode.
TrustStorage& trustStorage();

}  // namespace lmw
