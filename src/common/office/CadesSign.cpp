/*
 * Signs the text's UTF-8 bytes with the first listed certificate that fits; a failure there throws
 * and tries no later one.
 */
#include "common/office/CadesSign.h"

#include <QDateTime>

#include "base/text/StrUtils.h"
#include "platform/sign/SignProvider.h"
#include "platform/sys/Clock.h"

namespace lmw {

QString SignCadesBes(const QString& content, const QString& serialNumber, const QString& pin) {
  sign::Provider& p = sign::provider();
  const sign::StoreResult store = p.openStore(2);
  if (store.status != sign::Status::Ok) throw sign::SignError(store.status, store.error);
  const QDateTime now = sys::clock().now();
  for (const sign::CertInfo& cert : store.certificates) {
    // Both validity bounds are exclusive, and the serial number must match exactly.
    if (!(cert.validFrom < now && now < cert.validTo) || cert.serialNumber != serialNumber) continue;
    // Trimming only tests for a blank pin; any other goes on untrimmed.
    const QString usePin = TrimCtl(pin).isEmpty() ? QString() : pin;
    const sign::SignResult r = p.signCadesBes(content.toUtf8(), cert, usePin);
    if (r.status != sign::Status::Ok) throw sign::SignError(r.status, r.error);
    return r.signature;
  }
  return {};
}

}  // namespace lmw
