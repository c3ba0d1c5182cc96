#pragma once
// A throwaway certificate authority and a server certificate for 127.0.0.1
// signed by it, made by the openssl CLI in a folder of the test: the client
// trusts caFile, the loopback server speaks https with certFile and keyFile.
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace lmw::test {

struct TestTls {
  QString caFile, certFile, keyFile;
  QString error;  // empty when all was made
  bool ok() const { return error.isEmpty(); }
};

inline QString runOpenssl(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("openssl"), args);
  if (!p.waitForFinished(30000)) return QStringLiteral("openssl did not finish");
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QString::fromLocal8Bit(p.readAllStandardError());
  return {};
}

// In folder: ca.pem (with ca.key), cert.pem and key.pem. A second call with
// another prefix makes an authority of its own that trusts nothing of the
// first.
inline TestTls MakeTestTls(const QString& folder, const QString& prefix = QStringLiteral("t")) {
  TestTls t;
  const QString base = folder + QLatin1Char('/') + prefix + QLatin1Char('-');
  t.caFile = base + QStringLiteral("ca.pem");
  t.certFile = base + QStringLiteral("cert.pem");
  t.keyFile = base + QStringLiteral("key.pem");
  const QString caKey = base + QStringLiteral("ca.key"), csr = base + QStringLiteral("req.csr"),
                ext = base + QStringLiteral("ext.cnf");
  const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
  t.error = runOpenssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                      QStringList{QStringLiteral("-keyout"), caKey, QStringLiteral("-out"), t.caFile,
                                  QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                                  QStringLiteral("/CN=lmw test authority ") + prefix, QStringLiteral("-addext"),
                                  QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                                  QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
  if (!t.ok()) return t;
  t.error = runOpenssl(QStringList{QStringLiteral("req")} + ec +
                      QStringList{QStringLiteral("-keyout"), t.keyFile, QStringLiteral("-out"), csr,
                                  QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")});
  if (!t.ok()) return t;
  QFile e(ext);
  if (!e.open(QIODevice::WriteOnly)) {
    t.error = QStringLiteral("cannot write ") + ext;
    return t;
  }
  e.write("basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n");
  e.close();
  t.error = runOpenssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), csr,
                        QStringLiteral("-CA"), t.caFile, QStringLiteral("-CAkey"), caKey, QStringLiteral("-set_serial"),
                        QStringLiteral("1"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                        ext, QStringLiteral("-out"), t.certFile});
  return t;
}

}  // namespace lmw::test
