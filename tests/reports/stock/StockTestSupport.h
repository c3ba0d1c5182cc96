#pragma once
// What the tests of the goods-over-a-period reports share: a store written
// by the fixture's store.py from a description, the operator without the
// purchase-price right, and the embedded database the store is moved into.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "db/DataMod.h"
#include "db/SqlFixture.h"
#include "db/StoreTransfer.h"
#include "model/OperList.h"
#include "reports/ReportsFixture.h"
#include "store/FileTable.h"
#include "store/RecordsOper.h"

namespace lmw::test {

// The description as name in dir, and the data folder written from it;
// the description's path.
inline QString writeStockStore(const QTemporaryDir& dir, const char* name, const char* json) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  writeFile(path, QByteArray(json));
  runFixture({reportFixture("store.py"), globals().DirBase, path});
  return path;
}

inline void denyPurchasePrices() {
  globals().FlagVideoS = true;
  TProt op;
  op.setKod(3);
  op.setDopUR(QString(40, QLatin1Char('0')));
  operList().Clear();
  operList().Add(TOperElem::CreateNew(op));
}

inline void allowPurchasePrices() {
  globals().FlagVideoS = false;
  operList().Clear();
}

// A data folder of five accounts and a database beside it.
class StockSql : public SqlFixture {
 protected:
  std::unique_ptr<ReportEnv> env;
  void SetUp() override {
    env = std::make_unique<ReportEnv>();
    globals().KSMax = 5;
    AssignFileNames();
    SqlFixture::SetUp();
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    env.reset();
  }
  // The data folder's opening balances, goods and documents into the
  // database; the reports then run their SQL variants.
  void moveStore() {
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveInitBaza();
    t.MoveBaza();
    t.MoveDoc();
    ASSERT_FALSE(memo.join('\n').contains("Ошибок")) << memo.join('\n').toStdString();
    globals().RepSQLMode = true;
  }
  // The same description written into the database by the fixture's own
  // loader (isql-fb), apart from the program's transfer.
  void loadStore(const QString& desc) {
    runFixture({reportFixture("loadsql.py"), db.params.path, db.params.user, db.params.password, desc});
    globals().RepSQLMode = true;
  }
};

}  // namespace lmw::test
