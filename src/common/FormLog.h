#pragma once
// The form-opening log: one 71-byte record per window created after
// start-up, in "flog.dat" of the COMMON folder (table FLOG in SQL mode).
#include <QString>

#include "common/DateTime.h"
#include "common/RecordBytes.h"

namespace lmw {

// One record of "flog.dat"; the file has no header and records follow in
// time order.
class TLog {
 public:
  static constexpr int kSize = 71;
  static constexpr int kPrimLen = 50;
  rec::Bytes<kSize> b;

  TDateTime DT() const { return b.f64(0); }
  void SetDT(TDateTime v) { b.setF64(0, v); }
  int32_t OperCode() const { return b.i32(8); }
  void SetOperCode(int32_t v) { b.setI32(8, v); }
  int32_t WorkP() const { return b.i32(12); }
  void SetWorkP(int32_t v) { b.setI32(12, v); }
  int32_t Code() const { return b.i32(16); }
  void SetCode(int32_t v) { b.setI32(16, v); }
  QString Prim() const { return b.str(20, kPrimLen); }
  void SetPrim(const QString& s) { b.setStr(20, kPrimLen, s); }
};
static_assert(sizeof(TLog) == TLog::kSize);

// The record of a window with this caption opened now by the operator
// logged in: event code 1, the caption padded with blanks to 50 characters.
TLog MakeFormLogRecord(const QString& caption);
// Writes the opening record (nothing in read-only mode or during start-up);
// every error is swallowed: logging never stops a window from opening.
void WriteFormLog(const QString& caption);
// The caption without trailing blanks and underscores, as the table keeps it.
QString TrimBlanksUnderscores(const QString& s);

}  // namespace lmw
