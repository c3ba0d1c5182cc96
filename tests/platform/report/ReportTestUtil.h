#pragma once
// Helpers of the printer and report tests: running the readers our files
// must open in (poppler, zbar, unrtf), and golden page models.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
// One line per page head and per object, so a difference shows as a line.
inline QByteArray goldenText(const QJsonArray& model) {
  QByteArray out = "[\n";
  for (qsizetype p = 0; p < model.size(); ++p) {
    QJsonObject page = model[p].toObject();
    const QJsonArray objects = page.take(QStringLiteral("objects")).toArray();
    out += "{\"page\": " + QJsonDocument(page).toJson(QJsonDocument::Compact) + ", \"objects\": [\n";
    for (qsizetype i = 0; i < objects.size(); ++i)
      out += "  " + QJsonDocument(objects[i].toObject()).toJson(QJsonDocument::Compact) + (i + 1 < objects.size() ? ",\n" : "\n");
    out += p + 1 < model.size() ? "]},\n" : "]}\n";
  }
  return out + "]\n";
}

inline void expectGolden(const QJsonArray& model, const QString& name) {
  const QString path = fixturePath(QStringLiteral("platform/report/golden/") + name + QStringLiteral(".json"));
  const QByteArray now = goldenText(model);
  if (qEnvironmentVariableIntValue("LMW_UPDATE_GOLDEN") == 1) {
    writeFile(path, now);
    return;
  }
  EXPECT_EQ(readFile(path).toStdString(), now.toStdString()) << "page model differs from " << path.toStdString();
}

}  // namespace lmw::test
