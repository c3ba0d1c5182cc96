#pragma once
// The signature provider over a folder of personal certificates, signing
// with OpenSSL's CMS (CAdES-BES, content attached, ESS signing-certificate-v2).
//
// The folder holds, per certificate:
//   - a PKCS#12 file (".p12", ".pfx") protected by the key's PIN; its
//     certificate is listed when it can be read without the PIN, or from a
//     certificate file of the same name beside it;
//   - or a certificate (".crt", ".cer", ".pem"; PEM or DER) with its private
//     key in a ".key" file of the same name (PEM, encrypted by the PIN or not),
//     or in the same PEM file after the certificate.
// GOST keys are read once OpenSSL's GOST engine is installed; without it only
// the standard algorithms sign.
#include <QString>

#include "platform/sign/SignProvider.h"

namespace lmw::sign {

// The current user's certificate folder: "lmw/certs" in the data folder
// ($XDG_DATA_HOME, else ~/.local/share).
QString defaultCertFolder();

class OpenSslProvider : public Provider {
 public:
  explicit OpenSslProvider(QString folder);
  const QString& folder() const { return folder_; }

  // Location 2 (the current user's store) is the folder; any other location
  // is a store this workstation does not have.
  StoreResult openStore(int location) override;
  SignResult signCadesBes(const QByteArray& content, const CertInfo& cert, const QString& pin) override;

  // Whether the GOST algorithms were found at start.
  static bool gostAvailable();

 private:
  QString folder_;
};

}  // namespace lmw::sign
