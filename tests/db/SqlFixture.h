#pragma once
// A new main database made by the schema scripts in a temporary folder, with
// the global settings pointing at it, and a data module of its own.
#include <gtest/gtest.h>

#include <memory>

#include "common/Globals.h"
#include "db/DataMod.h"
#include "db/Schema.h"
#include "platform/fb/Query.h"
#include "support/FbTempDb.h"

namespace lmw::test {

class SqlFixture : public ::testing::Test {
 protected:
  ScopedGlobals keepGlobals;
  FbTempDb db{false};
  std::unique_ptr<TDataMod> dm;

  void SetUp() override {
    SchemaRunner runner(db.params);
    ASSERT_TRUE(runner.createDatabase()) << runner.memo().join('\n').toStdString();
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
    const QString v = q.eof() ? QStringLiteral("<none>") : q.asText(q.fieldName(0));
    q.close();
    return v;
  }
  void exec(const QString& sql) {
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::write());
    fb::Query q(c, &t);
    q.setSql(sql);
    q.execute();
    t.commit();
  }
};

}  // namespace lmw::test
