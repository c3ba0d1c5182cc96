#pragma once
// Where the journal of overdue powers of attorney keeps its acts: the data
// folder's record file or the database.
#include <cstdint>
#include <functional>

namespace lmw {

struct TTrustRec;

class ValidStorage {
 public:
  virtual ~ValidStorage() = default;
  // Makes the file with its hidden head record where there is none.
  virtual void EnsureJournal() = 0;
  // Every stored act dated in [from, to), to each.
  virtual void ForActs(double from, double to, const std::function<void(const TTrustRec&)>& each) = 0;
  // Stores rec as a new act (pos < 0) or over the one at pos and returns its
  // number; a database refusal raises with its reason.
  virtual int32_t WriteAct(TTrustRec& rec, int32_t pos) = 0;
  // Deletes the act at pos: the file keeps it marked by a negative number,
  // the database removes it.
  virtual void DeleteAct(int32_t pos) = 0;
  // Whether a deleted act leaves the list (the database) or stays in it
  // marked, to be restored by the same command (the file).
  virtual bool DropsDeleted() const = 0;
};

// The storage of the configured mode.
ValidStorage& validStorage();

}  // namespace lmw
