#pragma once
// The electronic-signature provider: a store of personal certificates and a
// CAdES-BES signer (content attached). The program reaches it through one
// installed provider; until a real one is installed every call answers
// "not configured".
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <stdexcept>

namespace lmw::sign {

struct CertInfo {
  QString serialNumber;
  QString subjectName;
  QString issuerName;
  QString thumbprint;
  QDateTime validFrom;
  QDateTime validTo;
  bool hasPrivateKey = false;
};

enum class Status { Ok, NotConfigured, Failed };

struct StoreResult {
  Status status = Status::NotConfigured;
  QList<CertInfo> certificates;
  QString error;
  QString name;  // the store's name as shown to the operator
};

struct SignResult {
  Status status = Status::NotConfigured;
  QString signature;  // Base64 of the CMS signed data
  QString error;
};

// A signing failure the caller must report (no provider, store or key error).
class SignError : public std::runtime_error {
 public:
  SignError(Status status, const QString& message)
      : std::runtime_error(message.toStdString()), status_(status), message_(message) {}
  Status status() const { return status_; }
  const QString& message() const { return message_; }

 private:
  Status status_;
  QString message_;
};

class Provider {
 public:
  virtual ~Provider() = default;
  // Opens the certificate store of a location (2 = the current user's).
  virtual StoreResult openStore(int location) = 0;
  // Signs content with the certificate of that serial number; the PIN goes to
  // the key and is neither kept nor shown. Empty PIN: none is set.
  virtual SignResult signCadesBes(const QByteArray& content, const CertInfo& cert, const QString& pin) = 0;
};

// Answers every call with Status::NotConfigured.
class NotConfiguredProvider : public Provider {
 public:
  StoreResult openStore(int location) override;
  SignResult signCadesBes(const QByteArray& content, const CertInfo& cert, const QString& pin) override;
};

// The text shown when no provider is set up.
QString notConfiguredText();

Provider& provider();
// Installs a provider (not owned); nullptr restores the not-configured one.
void setProvider(Provider* p);

}  // namespace lmw::sign
