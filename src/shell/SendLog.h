#pragma once
// The upload of the retail sales log to the shop chain's server: every record
// of "dat/nkl_log.dat" not yet accepted goes out as one multipart form to
// "/save-nkl.php"; a record the server answers "1" for is marked sent.
#include <QString>

#include "base/dates/DateTime.h"
#include "model/journals/RecordsJournal.h"

namespace lmw::net {
class Form;
class HttpClient;
}  // namespace lmw::net

namespace lmw::shell {

// One retail sale line of the sales log (the record of the journal classes).
using TNklLog = lmw::TNklLog;

// The form of one record, fields in the server's order; sendType tells the
// server who sent it ("2" the main window's sender, "1" the invoice itself).
net::Form NklLogForm(const TNklLog& r, const QByteArray& sendType = "2");

struct SendLogResult {
  int sent = 0;          // records the server accepted now
  bool stopped = false;  // a failed request or an answer other than 200 ended the walk
};

// Walks the log under the store's write lock. The server is the discount
// server of the settings: "https://host" is used with certificate checks,
// a bare host over http. Nothing is shown; every error leaves the records
// unsent. Each request is bounded (the client's time-outs are set to these),
// since the write lock keeps other workstations waiting meanwhile.
inline constexpr int kSendLogConnectMs = 10000;
inline constexpr int kSendLogRequestMs = 30000;
SendLogResult SendLogToServer(net::HttpClient& http, const QString& server, const QByteArray& sendType = "2");

}  // namespace lmw::shell
