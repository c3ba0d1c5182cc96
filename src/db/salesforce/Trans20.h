#pragma once
// Reads of the representatives' monitoring on Query20-22 in Trans20: the
// transaction is started when idle and left open after each read (the caller
// commits it after a series); a failed statement ends it, so the next read
// starts anew. They do not connect: the caller has.
#include "base/messages/MessageBox.h"
#include "db/DataModCore.h"

namespace lmw {

template <class R, class Build, class Read>
R readIn20(TDataModCore& dm, const char* method, fb::Query& q, R neutral, Build&& build, Read&& read,
           bool showBox = false) {
  try {
    if (!dm.Trans20.active()) dm.Trans20.start();
    TDataModCore::resetQuery(q);
    build(q);
    q.open();
    R r = q.eof() ? neutral : read(q);
    q.close(false);
    return r;
  } catch (const std::exception& e) {
    dm.failed(method, e, &q);
    try {
      if (dm.Trans20.active()) dm.Trans20.rollback();
    } catch (const std::exception&) {
    }
    if (showBox)
      ShowMessage(MsgRequest{QStringLiteral("Сообщение"), QString::fromUtf8(e.what()), MsgIcon::Information});
    return neutral;
  }
}

}  // namespace lmw
