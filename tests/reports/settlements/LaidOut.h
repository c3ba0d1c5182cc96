#pragma once
// A report's print view read back against a fixture script's layout of its
// own rows (tests/reports/fixture/*_print.py): the names, subtotals, frames
// and widths a golden copy alone would take as they first came out.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "reports/ReportsFixture.h"

namespace lmw::test {

// The print file's lines from the first that `from` matches (`skip` lines
// after it), as many as `script REPORT JSON COND` lays out; with `whole`,
// only the file's last line end may follow them.
inline void expectLaidOut(const QString& tempName, const QString& from, int skip, const char* script,
                          const char* report, const QString& json, const QJsonObject& cond, bool whole = true) {
  const QStringList got =
      cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + tempName)).split(QStringLiteral("\r\n"));
  const qsizetype at = got.indexOf(QRegularExpression(from));
  ASSERT_GE(at, 0) << tempName.toStdString() << " has no line " << from.toStdString();
  const QJsonArray ref =
      QJsonDocument::fromJson(runFixture({reportFixture(QString::fromLatin1(script)), QString::fromLatin1(report), json,
                                          QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
          .array();
  ASSERT_FALSE(ref.isEmpty()) << report;
  QStringList want;
  for (const QJsonValue& v : ref) want << v.toString();
  EXPECT_EQ(got.mid(at + skip, want.size()).join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString())
      << report;
  if (whole) {
    EXPECT_EQ(got.size(), at + skip + want.size() + 1) << report << ": lines after the laid-out ones";
  }
}

}  // namespace lmw::test
