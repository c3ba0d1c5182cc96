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

// The same for a script over an ODF file given as the first argument: the
// script starts with `doc` loaded and `props`, the properties of each
// automatic style by name.
inline QJsonDocument runOdfPythonJson(const QString& script, const QStringList& args) {
  static const QString prelude = QStringLiteral(R"(
import json, sys
from odf.opendocument import load
from odf import table, text, style, teletype
doc = load(sys.argv[1])
props = {}
for s in doc.automaticstyles.getElementsByType(style.Style):
    d = {}
    for p in s.childNodes:
        for k, v in p.attributes.items(): d[k[1]] = v
    props[s.getAttribute('name')] = d
)");
  return runPythonJson(prelude + script, args);
}

}  // namespace lmw::test
