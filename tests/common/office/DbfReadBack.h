#pragma once
// A dBase table read back by dbfread, as another program reads it: the
// language byte, the fields and the records as JSON. An empty encoding reads
// the text in the page the table's language byte names.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "support/TestUtil.h"

namespace lmw::test {

inline QJsonObject ReadWithDbfread(const QString& path, const QString& encoding) {
  QProcess p;
  const QString py = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                       : QStringLiteral("python3");
  p.start(py, {fixturePath(QStringLiteral("common/office/fixtures/dbfread_dump.py")), path, encoding});
  p.waitForFinished(30000);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

}  // namespace lmw::test
