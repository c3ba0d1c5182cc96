#pragma once
// The handheld tests' store on the database: the fixture's store moved into
// the embedded engine by the program's own transfer.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "support/SqlFixture.h"
#include "support/TestUtil.h"

namespace lmw::test {

class RepsSql : public SqlFixture {
 protected:
  std::unique_ptr<RepsEnv> env;
  // The fixture's description (the routes' tests add their own invoices).
  virtual QString fixtureJson() const { return repsJson(); }
  void SetUp() override {
    env = std::make_unique<RepsEnv>(fixtureJson());
    SqlFixture::SetUp();
    writeFile(fileTable().bz_pk.path, QByteArray());
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveKlient();
    t.MoveInitBaza();
    t.MoveBaza();
    t.MoveDoc();
    KlientDir().ClearReadFlags();
    ASSERT_FALSE(memo.join('\n').contains(QStringLiteral("Ошибок"))) << memo.join('\n').toStdString();
    ASSERT_EQ(reps::handheldStorage().side(), StoreSide::Sql);
    // The store's document files are not what the database mode reads.
    for (const StoreFile* f : {&fileTable().nz_a, &fileTable().nt_a}) QFile::remove(f->path);
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    env.reset();
  }
};

}  // namespace lmw::test
