// The certificate folder as the signature provider lists it and signs with
// it; the signatures are read back by openssl's own CMS verifier.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/sign/OpenSslProvider.h"
#include "support/Certificates.h"

namespace lmw::test {
namespace {

// Builds a temporary certificate folder with the openssl command line, opens it through the
// provider, signs with the certificates it lists and lets openssl judge the results. SetUp runs
// anew for each test, so tests may add to the folder freely. The usual path is openStore, then
// find to pick a certificate by subject, then signCadesBes with its PIN, then verify. Certificates
// come from the store result, which has to outlive the pointers find returns.
class OpenSslSign : public ::testing::Test {
 protected:
  QTemporaryDir tmp;
  QString certs;
  void SetUp() override {
    certs = tmp.filePath("certs");
    QDir().mkpath(certs);
    // A PEM pair with a PIN, a PKCS#12 readable only with its PIN, one whose
    // certificate is stored unencrypted, and a certificate without a key.
    makeSelfSigned(certs, "alpha", QStringLiteral("/C=RU/O=ООО Ромашка/CN=Иванов Иван"), "123");
    // Made beside the certs folder, not in it, so the loose key and certificate are not listed;
    // only the packed file goes in. The same holds for the next two.
    makeSelfSigned(tmp.path(), "b", "/CN=Beta", "", 10);
    runOpenSsl({"pkcs12", "-export", "-inkey", tmp.filePath("b.key"), "-in", tmp.filePath("b.crt"), "-out",
                certs + "/beta.p12", "-passout", "pass:456"});
    makeSelfSigned(tmp.path(), "g", "/CN=Gamma", "", 20);
    // "-certpbe NONE" leaves the certificate readable while the key stays under the PIN. That is
    // why this file is listed without a PIN and beta.p12 is not.
    runOpenSsl({"pkcs12", "-export", "-inkey", tmp.filePath("g.key"), "-in", tmp.filePath("g.crt"), "-out",
                certs + "/gamma.pfx", "-passout", "pass:456", "-certpbe", "NONE"});
    makeSelfSigned(tmp.path(), "n", "/CN=Nokey", "", 5);
    QFile::copy(tmp.filePath("n.crt"), certs + "/nokey.cer");
  }
  QString field(const QString& crt, const char* what) {
    // Openssl prints a line such as "serial=0A" or a fingerprint like "AB:CD" after an equals
    // sign. What follows the first "=" is kept and the colons are dropped, giving the plain hex
    // the provider reports.
    QString out = QString::fromLatin1(runOpenSsl({"x509", "-in", crt, "-noout", what})).trimmed();
    return out.mid(out.indexOf('=') + 1).remove(':');
  }
  // openssl's verdict on a signature and the content it carries.
  QByteArray verify(const QString& base64, const QString& trusted, QByteArray* printed = nullptr,
                    const QStringList& engine = {}) {
    // One file name serves all calls, so each call overwrites the signature before it.
    const QString der = tmp.filePath("sig.der");
    QFile f(der);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromBase64(base64.toLatin1()));
    f.close();
    if (printed) *printed = runOpenSsl(QStringList{"cms", "-cmsout", "-print", "-inform", "DER", "-in", der} + engine);
    // The certificates are self-signed, so the signer's own certificate serves as the trusted
    // root. The returned bytes are the content taken out of the signature, which the callers
    // compare with what was signed.
    return runOpenSsl(QStringList{"cms", "-verify", "-inform", "DER", "-in", der, "-CAfile", trusted} + engine);
  }
  // Returns the first certificate whose subject contains the text, or null. The pointer leads into
  // s, so it must not be used once s is gone.
  const sign::CertInfo* find(const sign::StoreResult& s, const QString& subject) {
    for (const sign::CertInfo& c : s.certificates)
      if (c.subjectName.contains(subject)) return &c;
    return nullptr;
  }
};

TEST_F(OpenSslSign, TheFolderListsWhatItCanReadWithoutAPin) {
  sign::OpenSslProvider p(certs);
  const sign::StoreResult s = p.openStore(2);
  ASSERT_EQ(s.status, sign::Status::Ok) << s.error.toStdString();
  EXPECT_EQ(s.name, QDir::toNativeSeparators(certs));
  ASSERT_EQ(s.certificates.size(), 3);  // beta's certificate is sealed by its PIN
  const sign::CertInfo* a = find(s, "Иванов");
  ASSERT_NE(a, nullptr);
  // The name reads in reverse of the order in the request: /C=RU/O=.../CN=... becomes CN first and
  // C last.
  EXPECT_EQ(a->subjectName, QStringLiteral("CN=Иванов Иван, O=ООО Ромашка, C=RU"));
  EXPECT_EQ(a->issuerName, a->subjectName);
  EXPECT_EQ(a->serialNumber, field(certs + "/alpha.crt", "-serial"));
  EXPECT_EQ(a->thumbprint, field(certs + "/alpha.crt", "-fingerprint"));  // SHA-1, upper case
  EXPECT_TRUE(a->hasPrivateKey);
  // A tolerance of 0 makes this an exact 30 days.
  EXPECT_NEAR(a->validFrom.daysTo(a->validTo), 30, 0);
  EXPECT_LE(a->validFrom, QDateTime::currentDateTime());
  ASSERT_NE(find(s, "Gamma"), nullptr);
  // The key is still locked by its PIN here: having a private key is reported without opening it.
  EXPECT_TRUE(find(s, "Gamma")->hasPrivateKey);
  ASSERT_NE(find(s, "Nokey"), nullptr);
  EXPECT_FALSE(find(s, "Nokey")->hasPrivateKey);

  // A folder that does not exist gives an empty list.
  EXPECT_EQ(sign::OpenSslProvider(tmp.filePath("none")).openStore(2).certificates.size(), 0);
  EXPECT_EQ(p.openStore(1).status, sign::Status::Failed);
}

TEST_F(OpenSslSign, ASignatureIsCadesBesWithTheContentAttached) {
  sign::OpenSslProvider p(certs);
  const sign::StoreResult s = p.openStore(2);
  const sign::CertInfo a = *find(s, "Иванов");
  const QByteArray text = QStringLiteral("Проба пера !").toUtf8();
  const sign::SignResult r = p.signCadesBes(text, a, "123");
  ASSERT_EQ(r.status, sign::Status::Ok) << r.error.toStdString();
  // The base64 has to be a single line, without the line breaks openssl puts in by default.
  EXPECT_FALSE(r.signature.contains('\n'));
  QByteArray printed;
  EXPECT_EQ(verify(r.signature, certs + "/alpha.crt", &printed), text);
  // A CAdES-BES signature must carry a signed reference to the signer's certificate; this
  // attribute is what sets it apart from a plain CMS signature.
  EXPECT_TRUE(printed.contains("id-smime-aa-signingCertificateV2")) << printed.toStdString();
  EXPECT_TRUE(printed.contains("signingTime"));

  // The PKCS#12 opens with its PIN only.
  ASSERT_NE(find(s, "Gamma"), nullptr);
  const sign::CertInfo g = *find(s, "Gamma");
  EXPECT_EQ(verify(p.signCadesBes("x", g, "456").signature, tmp.filePath("g.crt")), "x");
}

TEST_F(OpenSslSign, AWrongPinOrNoKeyIsAFailureThatNeverEchoesThePin) {
  sign::OpenSslProvider p(certs);
  const sign::StoreResult s = p.openStore(2);
  struct Case {
    const char* subject;
    const char* pin;
    const char* says;
  } cases[] = {{"Иванов", "999", "Неверный PIN-код"},
               {"Иванов", "", "Неверный PIN-код"},
               {"Gamma", "999", "Неверный PIN-код"},
               {"Nokey", "", "нет закрытого ключа"}};
  for (const Case& c : cases) {
    const sign::CertInfo* cert = find(s, QString::fromUtf8(c.subject));
    ASSERT_NE(cert, nullptr) << c.subject;
    const sign::SignResult r = p.signCadesBes("x", *cert, c.pin);
    EXPECT_EQ(r.status, sign::Status::Failed) << c.subject;
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.says))) << r.error.toStdString();
    // Any string contains the empty string, so the check makes sense only for cases with a PIN.
    if (*c.pin) {
      EXPECT_FALSE(r.error.contains(c.pin));
    }
    EXPECT_TRUE(r.signature.isEmpty());
  }
  // A certificate that is not in the folder, as when its file was removed after listing, must end
  // in a failure status too.
  sign::CertInfo gone;
  gone.serialNumber = "0BAD";
  gone.thumbprint = "00";
  EXPECT_EQ(p.signCadesBes("x", gone, "1").status, sign::Status::Failed);
}

TEST_F(OpenSslSign, GostKeysSignWhereTheGostEngineIsInstalled) {
  if (!sign::OpenSslProvider::gostAvailable()) GTEST_SKIP() << "OpenSSL's GOST engine is not installed";
  const QString key = certs + "/gost.key";
  // Key and certificate are added to the folder before openStore below, so the listing finds them.
  // They share a base name, like alpha's pair.
  runOpenSsl({"genpkey", "-engine", "gost", "-algorithm", "gost2012_256", "-pkeyopt", "paramset:A", "-pass",
              "pass:777", "-aes-256-cbc", "-out", key});
  runOpenSsl({"req", "-utf8", "-engine", "gost", "-x509", "-new", "-key", key, "-passin", "pass:777", "-out",
              certs + "/gost.crt", "-days", "3", "-subj", "/CN=Гост"});
  sign::OpenSslProvider p(certs);
  const sign::StoreResult s = p.openStore(2);
  ASSERT_NE(find(s, "Гост"), nullptr);
  const sign::SignResult r = p.signCadesBes("гост", *find(s, "Гост"), "777");
  ASSERT_EQ(r.status, sign::Status::Ok) << r.error.toStdString();
  QByteArray printed;
  // Openssl needs the engine for verifying as well, so it is passed on to both commands verify
  // runs.
  EXPECT_EQ(verify(r.signature, certs + "/gost.crt", &printed, {"-engine", "gost"}), QStringLiteral("гост").toUtf8());
  EXPECT_TRUE(printed.contains("GOST R 34.10-2012")) << printed.left(2000).toStdString();
}

}  // namespace
}  // namespace lmw::test
