/*
 * Keeps two separate period records, default and current, and sets both from the clock's today, so
 * a later change to one leaves the other alone.
 */
#include "shell/ParamRec.h"

#include "base/Globals.h"
#include "platform/sys/Clock.h"

namespace lmw {

TParamRec& DefaultParamRec() {
  static TParamRec r;
  return r;
}
TParamRec& CurParamRec() {
  static TParamRec r;
  return r;
}

void InitDefaultPeriod() {
  const QDate today = sys::clock().today();
  Globals& g = globals();
  g.WorkYear = today.year();
  g.WorkMonth = today.month();
  g.WorkDay = today.day();
  TParamRec r;
  r.db = 1;
  r.mb = static_cast<uint16_t>(today.month());
  r.gb = static_cast<uint16_t>(today.year() >= 2000 ? today.year() - 2000 : today.year() - 1900);
  r.de = 1;
  r.me = static_cast<uint16_t>(today.month() + 1);
  r.ge = r.gb;
  // In December 2025 me comes out as 13, so the end becomes 1.1.26; the % 100 turns year 99 into
  // 0.
  if (r.me == 13) {
    r.me = 1;
    r.ge = static_cast<uint16_t>((r.ge + 1) % 100);
  }
  DefaultParamRec() = r;
  CurParamRec() = r;
}

}  // namespace lmw
