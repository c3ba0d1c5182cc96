#pragma once
// Runs Debian's Python (which has the readers our files must open in) on a
// script and returns what it printed as JSON.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace lmw::test {

inline QJsonDocument runPythonJson(const QString& script, const QStringList& args = {}) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
  if (!p.waitForFinished(120000)) {
    ADD_FAILURE() << "python did not finish";
    p.kill();
    p.waitForFinished();
    return {};
  }
  const QByteArray out = p.readAllStandardOutput();
  if (p.exitCode() != 0) ADD_FAILURE() << "python failed: " << p.readAllStandardError().toStdString();
  QJsonParseError err;
  QJsonDocument doc = QJsonDocument::fromJson(out, &err);
  if (err.error != QJsonParseError::NoError) ADD_FAILURE() << "not JSON: " << out.toStdString();
  return doc;
}

}  // namespace lmw::test
