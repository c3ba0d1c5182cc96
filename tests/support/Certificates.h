#pragma once
// Throwaway certificates for the tests, made by the openssl command line:
// a self-signed certificate with its key (PEM), optionally encrypted by a PIN.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace lmw::test {

// Runs openssl with the arguments; the test fails with its error output when
// it does not succeed. Returns standard output.
inline QByteArray runOpenSsl(const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(QStringLiteral("openssl"), args);
  if (!input.isEmpty()) p.write(input);
  p.closeWriteChannel();
  const bool done = p.waitForFinished(60000);
  EXPECT_TRUE(done && p.exitCode() == 0) << "openssl " << args.join(' ').toStdString() << ": "
                                         << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

// A self-signed EC certificate "<stem>.crt" with its key "<stem>.key" in dir,
// valid for days from now; the key encrypted by pin unless it is empty.
// subject like "/CN=127.0.0.1"; extra arguments for req (e.g. "-addext", …).
inline void makeSelfSigned(const QString& dir, const QString& stem, const QString& subject, const QString& pin = {},
                           int days = 30, const QStringList& extra = {}) {
  QStringList args{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-utf8"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                   QStringLiteral("-keyout"), dir + '/' + stem + QStringLiteral(".key"), QStringLiteral("-out"),
                   dir + '/' + stem + QStringLiteral(".crt"), QStringLiteral("-days"), QString::number(days),
                   QStringLiteral("-subj"), subject};
  if (pin.isEmpty())
    args << QStringLiteral("-nodes");
  else
    args << QStringLiteral("-passout") << QStringLiteral("pass:") + pin;
  runOpenSsl(args + extra);
}

}  // namespace lmw::test
