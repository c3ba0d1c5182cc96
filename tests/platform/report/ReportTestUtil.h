#pragma once
// Helpers of the printer and report tests: running the readers our files
// must open in (poppler, zbar, unrtf), and golden page models.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/TestUtil.h"

namespace lmw::test {

// Runs a program and returns what it printed; a program that is missing or
// fails is a test failure (scripts/install-deps installs every reader).
inline QString runTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(10000)) {
    ADD_FAILURE() << program.toStdString() << " is not installed";
    return {};
  }
  p.waitForFinished(60000);
  if (exitCode)
    *exitCode = p.exitCode();
  else if (p.exitCode() != 0)
    ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Compares a page model with tests/platform/report/golden/<name>.json; with
// LMW_UPDATE_GOLDEN=1 in the environment the golden file is written instead.
inline void expectGolden(const QJsonArray& model, const QString& name) {
  const QString path = fixturePath(QStringLiteral("platform/report/golden/") + name + QStringLiteral(".json"));
  const QByteArray now = QJsonDocument(model).toJson(QJsonDocument::Indented);
  if (qEnvironmentVariableIntValue("LMW_UPDATE_GOLDEN") == 1) {
    writeFile(path, now);
    return;
  }
  const QJsonArray want = QJsonDocument::fromJson(readFile(path)).array();
  EXPECT_FALSE(want.isEmpty()) << "no golden file " << path.toStdString();
  EXPECT_EQ(QJsonDocument(want).toJson(QJsonDocument::Indented).toStdString(), now.toStdString())
      << "page model differs from " << path.toStdString();
}

}  // namespace lmw::test
