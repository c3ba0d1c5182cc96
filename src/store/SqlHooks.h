#pragma once
// The few data-module methods the common procedures call in SQL mode. The
// main data module installs them when it is created; until it does, a call
// in SQL mode throws, so nothing is counted as done that was not done.
#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "base/dates/DateTime.h"

namespace lmw {

struct TWarn;

class SqlHookMissing : public std::runtime_error {
 public:
  explicit SqlHookMissing(const char* name)
      : std::runtime_error(std::string("SQL data module method not connected: ") + name) {}
};

struct SqlHooks {
  // Sets document-number counter ind (0..3) to value.
  std::function<void(int ind, int32_t value)> SetLastN;
  // The next value of the goods-number generator.
  std::function<int32_t(int32_t step)> Get_l_nn;
  // The serial-number row of a goods number and its dates; -1 when none.
  std::function<int32_t(int32_t nn, TDateTime datPr, TDateTime dat)> SelectSerialBuf;
  // Records a markup-control warning.
  std::function<void(const TWarn& rec)> InsertWarn;
};

SqlHooks& sqlHooks();

// Calls a hook, or throws SqlHookMissing when the data module has not set it.
template <typename Fn, typename... Args>
auto callSqlHook(const Fn& fn, const char* name, Args&&... args) {
  if (!fn) throw SqlHookMissing(name);
  return fn(std::forward<Args>(args)...);
}

}  // namespace lmw
