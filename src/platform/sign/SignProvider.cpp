/*
 * Holds the program's one current signature provider and the stand-by that refuses each call with
 * a status and a text. The pointer is never null, so callers use the reference without checking.
 */
#include "platform/sign/SignProvider.h"

namespace lmw::sign {

QString notConfiguredText() { return QStringLiteral("Электронная подпись не настроена на этом рабочем месте."); }

StoreResult NotConfiguredProvider::openStore(int) { return {Status::NotConfigured, {}, notConfiguredText(), {}}; }

SignResult NotConfiguredProvider::signCadesBes(const QByteArray&, const CertInfo&, const QString&) {
  return {Status::NotConfigured, {}, notConfiguredText()};
}

namespace {
NotConfiguredProvider g_none;
Provider* g_provider = &g_none;
}  // namespace

Provider& provider() { return *g_provider; }
// The provider must outlive its installation, as only its address is kept.
void setProvider(Provider* p) { g_provider = p ? p : &g_none; }

}  // namespace lmw::sign
