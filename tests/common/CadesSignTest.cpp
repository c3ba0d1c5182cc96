/*
 * Runs SignCadesBes against a fake signing provider and checks which certificate it picks, what it
 * hands over for signing and how failures come back as SignError. ScopedSigner registers the fake
 * process-wide, and SignCadesBes reaches it from there. A manual clock fixes the moment against
 * which the certificates' validity is judged.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "common/office/CadesSign.h"
#include "platform/sign/SignProvider.h"
#include "platform/sys/Clock.h"

using namespace lmw;

namespace {

// Returns the preset store and result and records what it was given. Each call overwrites the
// recorded values; only the call count adds up.
class FakeSigner : public sign::Provider {
 public:
  sign::StoreResult openStore(int location) override {
    openedAt = location;
    return store;
  }
  sign::SignResult signCadesBes(const QByteArray& content, const sign::CertInfo& cert, const QString& pin) override {
    ++calls;
    signedContent = content;
    usedSerial = cert.serialNumber;
    usedThumb = cert.thumbprint;
    usedPin = pin;
    return result;
  }
  sign::StoreResult store{sign::Status::Ok, {}, {}, {}};
  sign::SignResult result{sign::Status::Ok, QStringLiteral("MIIB"), {}};
  // The start value -1 tells a store that was never opened from the location expected below.
  int openedAt = -1, calls = 0;
  QByteArray signedContent;
  QString usedSerial, usedThumb, usedPin;
};

// Registers the provider without owning it. The destructor leaves no provider instead of the
// previous one, so scopes do not nest. Declare it after the signer, so that it unregisters before
// the signer is destroyed.
struct ScopedSigner {
  explicit ScopedSigner(sign::Provider* p) { sign::setProvider(p); }
  ~ScopedSigner() { sign::setProvider(nullptr); }
};

// The thumbprint serves as a label that tells apart certificates with the same serial number.
sign::CertInfo cert(const char* serial, const char* thumb, QDateTime from, QDateTime to) {
  sign::CertInfo c;
  c.serialNumber = QString::fromLatin1(serial);
  c.thumbprint = QString::fromLatin1(thumb);
  c.validFrom = from;
  c.validTo = to;
  c.hasPrivateKey = true;
  return c;
}

}  // namespace

// Needs no provider registered, the state in which ScopedSigner leaves things.
TEST(SmallProcs, SignCadesBesNotConfigured) {
  try {
    SignCadesBes(QStringLiteral("data"), QStringLiteral("01"), QString());
    FAIL() << "no provider must raise";
  } catch (const sign::SignError& e) {
    EXPECT_EQ(e.status(), sign::Status::NotConfigured);
    EXPECT_EQ(e.message(), sign::notConfiguredText());
  }
}

// Five certificates carry serial 0A. "expired" ended a day ago, "future" starts tomorrow and
// "edge" starts exactly now, so "good" and "second" remain, and the earlier in store order is
// used.
TEST(SmallProcs, SignCadesBesChoosesTheValidCertificate) {
  sys::ScopedManualTime time;
  const QDateTime now = sys::clock().now();
  FakeSigner f;
  ScopedSigner s(&f);
  f.store.certificates = {
      cert("0A", "expired", now.addDays(-400), now.addDays(-1)),
      cert("0A", "future", now.addDays(1), now.addDays(400)),
      cert("0B", "other", now.addDays(-1), now.addDays(1)),
      cert("0A", "edge", now, now.addDays(10)),  // valid only strictly after its start
      cert("0A", "good", now.addDays(-10), now.addDays(10)),
      cert("0A", "second", now.addDays(-10), now.addDays(10)),
  };
  EXPECT_EQ(SignCadesBes(QStringLiteral("Текст"), QStringLiteral("0A"), QStringLiteral(" 1234 ")),
            QStringLiteral("MIIB"));
  EXPECT_EQ(f.openedAt, 2);
  EXPECT_EQ(f.calls, 1);
  EXPECT_EQ(f.usedThumb, QStringLiteral("good"));
  EXPECT_EQ(f.usedPin, QStringLiteral(" 1234 "));
  EXPECT_EQ(f.signedContent, QStringLiteral("Текст").toUtf8());
  // A blank PIN is not set.
  SignCadesBes(QStringLiteral("x"), QStringLiteral("0A"), QStringLiteral("   "));
  EXPECT_TRUE(f.usedPin.isNull());
  // No certificate of that serial: empty, nothing signed.
  EXPECT_EQ(SignCadesBes(QStringLiteral("x"), QStringLiteral("0C"), QString()), QString());
  EXPECT_EQ(f.calls, 2);
}

TEST(SmallProcs, SignCadesBesFailuresRaise) {
  sys::ScopedManualTime time;
  const QDateTime now = sys::clock().now();
  FakeSigner f;
  ScopedSigner s(&f);
  // The certificate is valid, so the error can only come from the signing itself.
  f.store.certificates = {cert("0A", "good", now.addDays(-1), now.addDays(1))};
  f.result = {sign::Status::Failed, {}, QStringLiteral("Неверный PIN-код")};
  try {
    SignCadesBes(QStringLiteral("x"), QStringLiteral("0A"), QStringLiteral("0000"));
    FAIL() << "a signing error must raise";
  } catch (const sign::SignError& e) {
    EXPECT_EQ(e.status(), sign::Status::Failed);
    EXPECT_EQ(e.message(), QStringLiteral("Неверный PIN-код"));
  }
  // This store holds no certificates, which alone would give an empty result, so the exception
  // must come from the store's status.
  f.store = {sign::Status::Failed, {}, QStringLiteral("Хранилище недоступно"), {}};
  EXPECT_THROW(SignCadesBes(QStringLiteral("x"), QStringLiteral("0A"), QString()), sign::SignError);
}
