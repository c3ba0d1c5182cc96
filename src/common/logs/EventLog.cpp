/*
 * Hands event codes to AppendEventLog, with or without a pair of extra numbers.
 */
#include "common/logs/EventLog.h"

#include "store/EventLogFile.h"

namespace lmw {

void LogFEvent(int32_t code, int32_t number) { AppendEventLog(code, number, std::nullopt); }

void LogFEventEx(int32_t code, int32_t number, int32_t a, int32_t b) {
  AppendEventLog(code, number, std::make_pair(a, b));
}

}  // namespace lmw
