#pragma once
// A showcase database of the embedded engine, made by our script, with the
// showcase settings pointing at it and a module of its own. The script runs
// once per test process; each test gets a copy of that database.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "base/Globals.h"
#include "db/showcase/DataModVitr.h"
#include "db/Schema.h"
#include "platform/fb/Query.h"
#include "support/FbTempDb.h"
#include "support/StoredText.h"

namespace lmw::test {

// A column's text with the fixed decimals of the numbers trimmed
// ("7.500000" -> "7.5", "300.000000" -> "300").
inline QString shown(const fb::Query& q, const QString& col) {
  if (q.isNull(col)) return QStringLiteral("null");
  QString s = storedText(q, col);
  static const QRegularExpression fixed(QStringLiteral("^-?\\d+\\.\\d+$"));
  if (fixed.match(s).hasMatch()) {
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
  }
  return s;
}

inline QString vitrTemplate() {
  static QTemporaryDir dir;
  static const QString path = [] {
    FbTempDb db(true, QStringLiteral("vitr-template.fdb"));
    SchemaRunner runner(db.params);
    if (!runner.run(SchemaStep::CreateVitr)) return QString();
    const QString to = dir.filePath(QStringLiteral("vitr.fdb"));
    return QFile::copy(db.params.path, to) ? to : QString();
  }();
  return path;
}

// The showcase settings pointing at the database of p (embedded engine).
inline void useShowcase(const fb::ConnectParams& p) {
  Globals& g = globals();
  g.VitrSQLMode = true;
  g.VitrServerName.clear();
  g.VitrDBName = p.path;
  g.VitrUserName = p.user;
  g.VitrPassWord = p.password;
}

class VitrFixture : public ::testing::Test {
 protected:
  ScopedGlobals keepGlobals;
  FbTempDb db{false, QStringLiteral("vitr.fdb")};
  std::unique_ptr<TDataModVitr> dm;

  void SetUp() override {
    const QString from = vitrTemplate();
    ASSERT_FALSE(from.isEmpty()) << "the showcase script failed";
    ASSERT_TRUE(QFile::copy(from, db.params.path));
    useShowcase(db.params);
    dm = std::make_unique<TDataModVitr>();
  }

  // What another workstation sees, on a connection of its own: the rows
  // of a select, each as its columns joined by "|".
  QStringList rows(const QString& sql) {
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    q.setSql(sql);
    return collect(q, {});
  }
  void exec(const QString& sql) { execOn(db.params, sql); }
  // Reads a query handed over by the module: each row as the named
  // columns (all when none are named) joined by "|".
  static QStringList read(fb::Query* q, const QStringList& cols) { return q ? collect(*q, cols) : QStringList{"<no query>"}; }
  static QStringList collect(fb::Query& q, QStringList cols) {
    q.open();
    if (cols.isEmpty())
      for (int i = 0; i < q.fieldCount(); ++i) cols << q.fieldName(i);
    QStringList out;
    for (; !q.eof(); q.next()) {
      QStringList v;
      for (const QString& c : cols) v << shown(q, c);
      out << v.join('|');
    }
    q.close(true);
    return out;
  }
};

}  // namespace lmw::test
