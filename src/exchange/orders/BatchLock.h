#pragma once
// The window lock of a batch for a scope: while one workstation runs it,
// another is refused, so an order or a shipment is never invoiced twice.
#include <QString>

#include "common/WindowLock.h"

namespace lmw::orders {

class BatchLock {
 public:
  explicit BatchLock(const QString& name) : name_(name), handle_(BlockWindow(name)) {}
  ~BatchLock() {
    if (handle_ > 0) UnBlockWindow(name_, handle_);
  }
  BatchLock(const BatchLock&) = delete;
  BatchLock& operator=(const BatchLock&) = delete;
  bool refused() const { return handle_ < 0; }

 private:
  QString name_;
  int handle_;
};

}  // namespace lmw::orders
