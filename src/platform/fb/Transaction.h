#pragma once
// A transaction on a connection with its own options. An automatic
// transaction is started by the first statement that needs it; a manual one
// only by start().
#include <cstdint>

namespace lmw::fb {

class Connection;

struct TransOptions {
  enum class Isolation { Snapshot, ReadCommitted };
  Isolation isolation = Isolation::Snapshot;
  bool wait = true;
  bool readOnly = false;
  bool autoStart = true;
  bool rollbackOnClose = false;  // a transaction left open ends by rollback

  static TransOptions read() { return {Isolation::Snapshot, true, true, true, false}; }
  static TransOptions write() { return {Isolation::Snapshot, true, false, true, false}; }
};

class Transaction {
 public:
  Transaction(Connection& c, TransOptions o);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void start();
  void commit();
  void rollback();
  bool active() const { return tr_ != 0; }
  // Starts the transaction when it is automatic and not running; throws when
  // a manual one was not started.
  void ensureStarted();
  const TransOptions& options() const { return opt_; }
  Connection& connection() { return conn_; }
  void* handle();  // isc_tr_handle*
  // Ends the transaction without raising (the connection is going away).
  void abandon();

 private:
  Connection& conn_;
  TransOptions opt_;
  uint32_t tr_ = 0;
};

}  // namespace lmw::fb
