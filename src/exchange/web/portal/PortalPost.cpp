/*
 * Posts a form and folds the outcome into one PortalReply, so callers test ok instead of catching
 * net::HttpError. A 200 answer fills body and text; another status, or a transport failure, fills
 * error and leaves both empty.
 */
#include "exchange/web/portal/PortalPost.h"

#include <QStringDecoder>

#include "base/text/CodePage.h"

namespace lmw::web {

PortalPost::PortalPost(const QByteArray& accept) {
  http_.setHeader("Accept", accept);
  http_.setUserAgent("Mozilla/3.0 (compatible; Indy Library)");
}

PortalReply PortalPost::post(const QString& server, const QString& script, const net::Form& form) {
  PortalReply r;
  try {
    const net::Response resp = http_.post(QStringLiteral("http://") + server.trimmed() + script, form);
    r.status = resp.status;
    r.ok = resp.status == 200;
    if (r.ok) {
      r.body = resp.body;
      const QByteArray cs = resp.charset.toLower();
      if (cs == "windows-1251" || cs == "cp1251") {
        r.text = cp::fromCp1251(resp.body);
      } else {
        // A charset name that Qt does not know makes the decoder invalid, and the bytes are then
        // read as UTF-8.
        QStringDecoder dec(cs.isEmpty() ? "utf-8" : cs.constData());
        r.text = dec.isValid() ? dec.decode(resp.body) : QString::fromUtf8(resp.body);
      }
    } else {
      r.error = QStringLiteral("HTTP/1.1 %1 %2").arg(resp.status).arg(QString::fromLatin1(resp.reason)).trimmed();
    }
  } catch (const net::HttpError& e) {
    r.error = e.text();
  }
  return r;
}

}  // namespace lmw::web
