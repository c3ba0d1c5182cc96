#pragma once
// The retail sales log of the cash-mode invoice: one record per line of an
// invoice at each change of its acceptance, appended to "dat\nkl_log.dat",
// and the upload of the records the chain's server has not accepted yet.
namespace lmw {

namespace net {
class HttpClient;
}
class TNakl;

// Appends the invoice's lines (a new GUID each; quantities negated for a
// cancellation). Errors are swallowed: the acceptance stands.
void SaveNklLog(TNakl& nk, bool FlagSave);
// Sends every unsent record, stopping at the first answer other than 200;
// the count the server accepted now. Errors are swallowed.
int SendLogToServer(net::HttpClient& http);

}  // namespace lmw
