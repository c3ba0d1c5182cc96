/*
 * Reads a folder of certificates and keys with OpenSSL and signs content with one of them. Listing
 * and signing both ask for the GOST engine first and then rescan the folder, so no certificate
 * list is kept between calls and a changed folder shows at the next one. A scan pairs each
 * certificate with the path of its key without opening the key; that happens only when signing,
 * with the PIN. OpenSSL objects are held by owning pointers, and its error queue is emptied after
 * a parse so that an old error is not reported for a later step.
 */
#include "platform/sign/OpenSslProvider.h"

// The GOST algorithms of OpenSSL 3.0 come as an engine only.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/engine.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>
#include <vector>

namespace lmw::sign {

namespace {

// Turns an OpenSSL free function into a stateless deleter type, so the owning pointers below stay
// as small as a raw pointer.
template <class T, void (*F)(T*)>
struct Free {
  void operator()(T* p) const { F(p); }
};
using X509Ptr = std::unique_ptr<X509, Free<X509, X509_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Free<EVP_PKEY, EVP_PKEY_free>>;
using BioPtr = std::unique_ptr<BIO, Free<BIO, BIO_free_all>>;
using P12Ptr = std::unique_ptr<PKCS12, Free<PKCS12, PKCS12_free>>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, Free<CMS_ContentInfo, CMS_ContentInfo_free>>;

// Frees the certificates along with the stack that holds them; a plain stack free would leak them.
void freeCerts(STACK_OF(X509) * s) { sk_X509_pop_free(s, X509_free); }
using CertsPtr = std::unique_ptr<STACK_OF(X509), Free<STACK_OF(X509), freeCerts>>;

// One certificate of the folder and where its key lies.
struct Entry {
  // Owns the certificate, so an entry can be moved but not copied.
  X509Ptr cert;
  QString keyPath;  // PEM key (maybe the certificate's own file)
  QString p12Path;  // or a PKCS#12 opened by the PIN
  CertInfo info;
};

// A file that cannot be opened gives an empty array, the same as an empty file; the parsers then
// find nothing in it.
QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// The BIO reads the array's own bytes without copying them, so data must outlive it.
BioPtr memBio(const QByteArray& data) {
  return BioPtr(BIO_new_mem_buf(data.constData(), static_cast<int>(data.size())));
}

// Takes the oldest queued error and drops the rest, so a second call in a row returns an empty
// string. Call it once, right after the step that failed.
QString lastSslError() {
  const unsigned long e = ERR_get_error();
  ERR_clear_error();
  if (e == 0) return {};
  char buf[256];
  ERR_error_string_n(e, buf, sizeof buf);
  return QString::fromLatin1(buf);
}

QString upperHex(const unsigned char* p, int n) {
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(p), n).toHex().toUpper());
}

QString nameText(const X509_NAME* name) {
  BioPtr out(BIO_new(BIO_s_mem()));
  // Most specific part first, ", " between parts, UTF-8 kept as it is.
  const unsigned long flags =
      (ASN1_STRFLGS_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) | XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_DN_REV | XN_FLAG_FN_SN;
  X509_NAME_print_ex(out.get(), name, 0, flags);
  char* data = nullptr;
  // The pointer leads into the BIO's own buffer, which is freed on return; fromUtf8 copies the
  // text out before that.
  const long n = BIO_get_mem_data(out.get(), &data);
  return QString::fromUtf8(data, static_cast<qsizetype>(n));
}

// A missing or unparsable time gives an invalid QDateTime. The fields of tm count years from 1900
// and months from 0, so tm_year 126 with tm_mon 0 becomes January 2026; the result is UTC moved to
// local time.
QDateTime timeOf(const ASN1_TIME* t) {
  struct tm tm {};
  if (!t || ASN1_TIME_to_tm(t, &tm) != 1) return {};
  return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                   Qt::UTC)
      .toLocalTime();
}

// The serial number is written as two hex digits per byte, so the bytes 0A 1F give "0A1F". The
// thumbprint is the SHA-1 of the whole certificate in the same form, and signing later finds the
// certificate by it.
CertInfo infoOf(X509* x, bool hasKey) {
  CertInfo c;
  const ASN1_INTEGER* serial = X509_get0_serialNumber(x);
  c.serialNumber = upperHex(ASN1_STRING_get0_data(serial), ASN1_STRING_length(serial));
  c.subjectName = nameText(X509_get_subject_name(x));
  c.issuerName = nameText(X509_get_issuer_name(x));
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (X509_digest(x, EVP_sha1(), md, &n) == 1) c.thumbprint = upperHex(md, static_cast<int>(n));
  c.validFrom = timeOf(X509_get0_notBefore(x));
  c.validTo = timeOf(X509_get0_notAfter(x));
  c.hasPrivateKey = hasKey;
  return c;
}

// A certificate file in PEM or DER.
X509Ptr readCert(const QByteArray& data) {
  X509Ptr x(PEM_read_bio_X509(memBio(data).get(), nullptr, nullptr, nullptr));
  if (!x) {
    // Second attempt, as DER. d2i_X509 moves the pointer it is given, so it gets a copy of the
    // start address.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data.constData());
    x.reset(d2i_X509(nullptr, &p, static_cast<long>(data.size())));
  }
  ERR_clear_error();
  return x;
}

// What a PKCS#12 yields: the key, its certificate and any further certificates, which go into the
// signature. The chain stays null for a key read from a PEM file.
struct Opened {
  KeyPtr key;
  X509Ptr cert;
  CertsPtr chain;
};

// A PKCS#12 opened with a password (empty: none); false when it does not open.
bool openP12(const QByteArray& data, const QByteArray& pass, Opened& out) {
  P12Ptr p12(d2i_PKCS12_bio(memBio(data).get(), nullptr));
  if (!p12) return false;
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* ca = nullptr;
  const bool ok = PKCS12_parse(p12.get(), pass.constData(), &key, &cert, &ca) == 1;
  // The owners take over whatever was returned before the result is judged, so nothing leaks when
  // the parse fails.
  out.key.reset(key);
  out.cert.reset(cert);
  out.chain.reset(ca);
  ERR_clear_error();
  return ok && out.cert;
}

// The certificate a PKCS#12 stores without encryption, read without the
// PIN (its integrity is checked when the PIN opens it to sign): the one
// tied to the key, else the first.
X509Ptr plainP12Cert(const QByteArray& data) {
  P12Ptr p12(d2i_PKCS12_bio(memBio(data).get(), nullptr));
  X509Ptr found;
  if (!p12) return found;
  STACK_OF(PKCS7)* safes = PKCS12_unpack_authsafes(p12.get());
  for (int i = 0; safes && i < sk_PKCS7_num(safes); ++i) {
    PKCS7* p7 = sk_PKCS7_value(safes, i);
    if (OBJ_obj2nid(p7->type) != NID_pkcs7_data) continue;  // encrypted: needs the PIN
    STACK_OF(PKCS12_SAFEBAG)* bags = PKCS12_unpack_p7data(p7);
    for (int j = 0; bags && j < sk_PKCS12_SAFEBAG_num(bags); ++j) {
      const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, j);
      if (PKCS12_SAFEBAG_get_nid(bag) != NID_certBag || PKCS12_SAFEBAG_get_bag_nid(bag) != NID_x509Certificate)
        continue;
      // A local key ID marks the certificate that belongs to the key. An unmarked one is taken
      // only while nothing has been found; a marked one replaces it and ends the search of this
      // group.
      const bool keyed = PKCS12_SAFEBAG_get0_attr(bag, NID_localKeyID) != nullptr;
      if (found && !keyed) continue;
      // get1 returns a reference of our own, so the certificate outlives the bags freed below.
      found.reset(PKCS12_SAFEBAG_get1_cert(bag));
      if (keyed) break;
    }
    sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
  }
  sk_PKCS7_pop_free(safes, PKCS7_free);
  ERR_clear_error();
  return found;
}

const char* const kCertSuffixes[] = {"crt", "cer", "pem"};
const char* const kP12Suffixes[] = {"p12", "pfx"};

// Goes through the files by name and makes an entry for each readable certificate. A key is looked
// for in the certificate's own file, then in the ".key" beside it, then in a PKCS#12 beside it,
// and the first hit wins, so at most one of the two paths is set.
std::vector<Entry> scan(const QString& folder) {
  std::vector<Entry> out;
  const QDir dir(folder);
  const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
  // Tries the suffixes in array order: "a.b.cer" looks for "a.b.p12", then "a.b.pfx". Only the
  // last suffix is cut off, and an empty string means there is no such file.
  auto sibling = [&](const QFileInfo& f, const char* const* suffixes, int n) -> QString {
    for (int i = 0; i < n; ++i) {
      const QString p = dir.filePath(f.completeBaseName() + QLatin1Char('.') + QLatin1String(suffixes[i]));
      if (QFileInfo::exists(p)) return p;
    }
    return {};
  };
  for (const QFileInfo& f : files) {
    const QString suffix = f.suffix().toLower();
    const bool isCert = suffix == QLatin1String("crt") || suffix == QLatin1String("cer") || suffix == QLatin1String("pem");
    const bool isP12 = suffix == QLatin1String("p12") || suffix == QLatin1String("pfx");
    if (!isCert && !isP12) continue;
    Entry e;
    if (isCert) {
      const QByteArray data = readAll(f.filePath());
      e.cert = readCert(data);
      if (!e.cert) continue;
      if (data.contains("PRIVATE KEY-----"))
        e.keyPath = f.filePath();
      else if (const QString key = dir.filePath(f.completeBaseName() + QStringLiteral(".key")); QFileInfo::exists(key))
        e.keyPath = key;
      else
        e.p12Path = sibling(f, kP12Suffixes, 2);
    } else {
      if (!sibling(f, kCertSuffixes, 3).isEmpty()) continue;  // listed by its certificate file
      e.cert = plainP12Cert(readAll(f.filePath()));
      if (!e.cert) continue;  // unreadable without the PIN
      e.p12Path = f.filePath();
    }
    // hasPrivateKey says that a key file was found, not that it opens or matches; both are checked
    // when signing.
    e.info = infoOf(e.cert.get(), !e.keyPath.isEmpty() || !e.p12Path.isEmpty());
    out.push_back(std::move(e));
  }
  return out;
}

// OpenSSL's password callback: u is the PIN as a QByteArray. It copies at most size bytes and
// returns the count without a terminating zero. Passing it also keeps OpenSSL from prompting on
// the terminal.
int pinCallback(char* buf, int size, int, void* u) {
  const QByteArray& pin = *static_cast<const QByteArray*>(u);
  const int n = std::min(size, static_cast<int>(pin.size()));
  std::copy(pin.constData(), pin.constData() + n, buf);
  return n;
}

SignResult failed(const QString& text) { return {Status::Failed, {}, text}; }

const QString kWrongPin = QStringLiteral("Неверный PIN-код закрытого ключа.");

}  // namespace

QString defaultCertFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lmw/certs");
}

// The GOST engine is looked for at the first listing or signature, not at
// the program's start.
OpenSslProvider::OpenSslProvider(QString folder) : folder_(std::move(folder)) {}

bool OpenSslProvider::gostAvailable() {
  // Registered once for every algorithm it has; absent, GOST keys cannot be read.
  static const bool loaded = [] {
    // by_id and init each take a reference, given back by free and finish; the defaults set in
    // between hold their own. Random numbers are left out, so they still come from OpenSSL's usual
    // generator.
    ENGINE* e = ENGINE_by_id("gost");
    bool ok = e && ENGINE_init(e) == 1;
    if (ok) {
      ok = ENGINE_set_default(e, ENGINE_METHOD_ALL & ~ENGINE_METHOD_RAND) == 1;
      ENGINE_finish(e);
    }
    if (e) ENGINE_free(e);
    ERR_clear_error();
    return ok;
  }();
  return loaded;
}

StoreResult OpenSslProvider::openStore(int location) {
  gostAvailable();
  if (location != 2) return {Status::Failed, {}, QStringLiteral("Хранилище сертификатов %1 не найдено.").arg(location), {}};
  // A workstation without the folder has an empty store.
  StoreResult r{Status::Ok, {}, {}, QDir::toNativeSeparators(folder_)};
  for (const Entry& e : scan(folder_)) r.certificates << e.info;
  return r;
}

SignResult OpenSslProvider::signCadesBes(const QByteArray& content, const CertInfo& cert, const QString& pin) {
  gostAvailable();
  std::vector<Entry> all = scan(folder_);
  Entry* found = nullptr;
  // A given thumbprint decides alone; the serial number is compared only when the caller has no
  // thumbprint, since different issuers may use the same serial.
  for (Entry& e : all)
    if (e.info.thumbprint == cert.thumbprint || (cert.thumbprint.isEmpty() && e.info.serialNumber == cert.serialNumber)) {
      found = &e;
      break;
    }
  if (!found) return failed(QStringLiteral("Сертификат %1 не найден.").arg(cert.serialNumber));
  const QByteArray pass = pin.toUtf8();
  Opened o;
  if (!found->p12Path.isEmpty()) {
    if (!openP12(readAll(found->p12Path), pass, o) || !o.key) return failed(kWrongPin);
  } else if (!found->keyPath.isEmpty()) {
    const QByteArray data = readAll(found->keyPath);
    o.key.reset(PEM_read_bio_PrivateKey(memBio(data).get(), nullptr, pinCallback, const_cast<QByteArray*>(&pass)));
    // Read before the test so that the queue is emptied on success too.
    const QString why = lastSslError();
    if (!o.key) return failed(data.contains("ENCRYPTED") ? kWrongPin : QStringLiteral("Ключ не прочитан: %1").arg(why));
  } else {
    return failed(QStringLiteral("У сертификата %1 нет закрытого ключа.").arg(cert.serialNumber));
  }
  // Points into the entry held by all, which must live until the signature is made.
  X509* signer = found->cert.get();
  if (X509_check_private_key(signer, o.key.get()) != 1) {
    ERR_clear_error();
    return failed(QStringLiteral("Закрытый ключ не подходит к сертификату %1.").arg(cert.serialNumber));
  }
  BioPtr in = memBio(content);
  // Without the detached flag the content is embedded. CMS_BINARY keeps its bytes from being
  // converted as text, and CMS_CADES adds the signing-certificate attribute.
  CmsPtr cms(CMS_sign(signer, o.key.get(), o.chain.get(), in.get(), CMS_BINARY | CMS_CADES | CMS_NOSMIMECAP));
  if (!cms) return failed(QStringLiteral("Подпись не создана: %1").arg(lastSslError()));
  unsigned char* der = nullptr;
  // With a null der OpenSSL allocates the buffer itself, so it is copied and then released by
  // OPENSSL_free.
  const int n = i2d_CMS_ContentInfo(cms.get(), &der);
  if (n <= 0) return failed(QStringLiteral("Подпись не создана: %1").arg(lastSslError()));
  const QByteArray bytes(reinterpret_cast<const char*>(der), n);
  OPENSSL_free(der);
  return {Status::Ok, QString::fromLatin1(bytes.toBase64()), {}};
}

}  // namespace lmw::sign
