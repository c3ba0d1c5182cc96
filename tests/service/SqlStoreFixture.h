#pragma once
// A data folder beside a new database on the embedded engine: the store's
// files a test writes and the database they are moved into.
#include <QStringList>
#include <memory>

#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "support/SqlFixture.h"
#include "support/StoreFixture.h"

namespace lmw::svctest {

template <int Ks>
class SqlStoreFixture : public test::SqlFixture {
 protected:
  std::unique_ptr<test::StoreFolder> folder;
  void SetUp() override {
    folder = std::make_unique<test::StoreFolder>(Ks);
    test::SqlFixture::SetUp();
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    folder.reset();
  }
  // The store's opening stock, stock and documents moved into the database
  // as the SQL work window moves them; its protocol.
  QString transferStore() {
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveInitBaza();
    t.MoveBaza();
    t.MoveDoc();
    return memo.join('\n');
  }
};

}  // namespace lmw::svctest
