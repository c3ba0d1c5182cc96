/*
 * Checks that signing calls answer NotConfigured with empty results while no provider is
 * installed, and that setProvider(nullptr) brings the default back.
 */
#include <gtest/gtest.h>

#include "platform/sign/SignProvider.h"

using namespace lmw;

TEST(SignProvider, NotConfiguredByDefault) {
  sign::Provider& p = sign::provider();
  const sign::StoreResult store = p.openStore(2);
  EXPECT_EQ(store.status, sign::Status::NotConfigured);
  EXPECT_TRUE(store.certificates.isEmpty());
  EXPECT_EQ(store.error, sign::notConfiguredText());
  const sign::SignResult r = p.signCadesBes("data", sign::CertInfo{}, QStringLiteral("1234"));
  EXPECT_EQ(r.status, sign::Status::NotConfigured);
  EXPECT_TRUE(r.signature.isEmpty());
  EXPECT_FALSE(r.error.contains(QStringLiteral("1234")));  // the PIN is never echoed
}

TEST(SignProvider, InstallAndRestore) {
  sign::NotConfiguredProvider other;
  sign::Provider* before = &sign::provider();
  sign::setProvider(&other);
  EXPECT_EQ(&sign::provider(), &other);
  // Without this the global would go on pointing at other, a local that ends with this test.
  sign::setProvider(nullptr);
  EXPECT_EQ(&sign::provider(), before);
}
