#pragma once
// A new main database in a temporary folder, with the global settings
// pointing at it, and a data module of its own. The database is a copy of a
// template that the schema scripts made once (support/SchemaTemplate.h); the
// tests of the scripts themselves run them anew (fromScripts).
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/Schema.h"
#include "platform/fb/Query.h"
#include "support/FbTempDb.h"
#include "support/SchemaTemplate.h"
#include "support/StoredText.h"

namespace lmw::test {

class SqlFixture : public ::testing::Test {
 protected:
  ScopedGlobals keepGlobals;
  FbTempDb db{false};
  // The program's shared data module attaches when the code under test first
  // asks it: without this it would stay attached to this test's database,
  // and the next test's reads would go there.
  struct SharedModuleDetached {
    SharedModuleDetached() { DataMod().DisConnectDB(); }
    ~SharedModuleDetached() {
      try {
        DataMod().DisConnectDB();
      } catch (const std::exception& e) {
        ADD_FAILURE() << "the shared data module would not detach: " << e.what();
      }
    }
  } sharedModule;
  std::unique_ptr<TDataMod> dm;

  // True for the tests of the schema scripts: the database is made by them.
  virtual bool fromScripts() const { return false; }

  void SetUp() override {
    if (fromScripts()) {
      SchemaRunner runner(db.params);
      ASSERT_TRUE(runner.createDatabase()) << runner.memo().join('\n').toStdString();
    } else {
      const QString from = schemaTemplate(db.params);
      ASSERT_FALSE(from.isEmpty()) << "the schema template could not be made";
      ASSERT_TRUE(QFile::copy(from, db.params.path)) << db.params.path.toStdString();
    }
    globals().FlagSQL = true;
    globals().SQLServerName.clear();
    globals().SQLDBName = db.params.path;
    dm = std::make_unique<TDataMod>();
    dm->TestFormatSQL();  // what the start-up does
    dm->DisConnectDB();
  }

  // One value of a select on a connection of its own (what another
  // workstation would see).
  QString scalar(const QString& sql) {
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    q.setSql(sql);
    q.open();
    const QString v = q.eof() ? QStringLiteral("<none>") : storedText(q, q.fieldName(0));
    q.close();
    return v;
  }
  // What the transfer of the named lists makes: 200 free rows of a kind.
  void makeListRows(int kind) {
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::write());
    fb::Query q(c, &t);
    q.setSql(QString("INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NOM, LIST_FLAGA, LIST_PARENT_KOD, LIST_NAME) "
                     "VALUES (%1, :_KOD, -1, 0, 0, '')")
                 .arg(kind));
    for (int i = 1; i <= 200; ++i) {
      q.setInt("_KOD", i);
      q.execute();
    }
    t.commit();
  }
  void exec(const QString& sql) { execOn(db.params, sql); }
};

}  // namespace lmw::test
