#pragma once
// The client of the direct-orders portal and of the CRM services: a
// multipart form posted to "http://" + a server of the window's settings +
// a script. An answer other than 200 counts as an error, as the peers'
// client library raises it: its status line is the error's message. The
// reply's bytes are kept as they came (the orders are a file of their own).
#include <QByteArray>
#include <QString>

#include "platform/net/HttpClient.h"

namespace lmw::web {

struct PortalReply {
  int status = 0;    // 0 when the transport failed
  bool ok = false;   // a 200 answer
  QByteArray body;   // the bytes of a 200 answer
  QString text;      // the body decoded by its charset (UTF-8 when none)
  QString error;     // the transport's or the status line's message
};

class PortalPost {
 public:
  explicit PortalPost(const QByteArray& accept);
  // server: a host with an optional port and path, no scheme.
  PortalReply post(const QString& server, const QString& script, const net::Form& form);
  // What a step writes to the protocol: the trimmed reply, or the error.
  static QString Line(const PortalReply& r) { return r.ok ? r.text.trimmed() : r.error; }

 private:
  net::HttpClient http_;
};

// The portal's Accept header; the CRM services take "text/html, */*".
inline constexpr const char* kPortalAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
inline constexpr const char* kCrmAccept = "text/html, */*";

}  // namespace lmw::web
