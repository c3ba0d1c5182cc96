#pragma once
// What the tests of the goods-over-a-period reports share: a store written
// by the fixture's store.py from a description, the operator without the
// purchase-price right, and the embedded database the store is moved into.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <utility>

#include "db/DataMod.h"
#include "support/SqlFixture.h"
#include "db/upkeep/StoreTransfer.h"
#include "model/journals/OperList.h"
#include "reports/framework/RepConditions.h"
#include "service/FastSnapshots.h"
#include "service/InitBaz.h"
#include "reports/ReportsFixture.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsOper.h"

namespace lmw::test {

// The description as name in dir, and the data folder written from it;
// the description's path.
inline QString writeStockStore(const QTemporaryDir& dir, const char* name, const char* json) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  writeFile(path, QByteArray(json));
  runFixture({reportFixture("store.py"), globals().DirBase, path});
  return path;
}

// The data folder of the two-station tests, shared between workstations,
// with five accounts, written from the description.
struct SharedStockStore {
  ReportEnv env;
  QTemporaryDir dir;
  explicit SharedStockStore(const char* json) {
    ForgetInitSumKS();  // the accounts' opening sums an earlier test's folder left in memory
    globals().KSMax = 5;
    globals().FlagNetWork = true;
    AssignFileNames();
    writeStockStore(dir, "two.json", json);
  }
};

// The sheets' period of the two-station tests, March 2024, on account 1.
inline void sheetOfMarchOnAccount1() {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  reports::SetRepAccount(p, 1, {});
}

// The monthly stock snapshots switched on from February 2024, none stale
// before 2030: what a store with the snapshot option has.
inline void useMonthlySnapshots() {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(FastDateFixName()).path()));
  QFile fix(FastDateFixName());
  ASSERT_TRUE(fix.open(QIODevice::WriteOnly));
  const double cut = fromQDate(QDate(2030, 1, 1));
  fix.write(reinterpret_cast<const char*>(&cut), sizeof cut);
  QFile ini(globals().DirCommon + QStringLiteral("/Global.ini"));
  ASSERT_TRUE(ini.open(QIODevice::Append));
  ini.write("[System]\r\nDatDadezRep=01.02.2024\r\n");
  globals().DadezRep = true;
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

// A lock backend that counts what a run takes and gives back.
struct CountingLock : FlatStoreLockBackend {
  int held = 0, taken = 0;
  void lock(int) override { ++held, ++taken; }
  void unlock() override { --held; }
};

// What the other workstation of the two-station tests appends: a line of
// an invoice at purchase price 1 and price 2, and the posted invoice of
// account 1 on 6 March 2024 over count lines from bp on.
inline Prihod_2 appendedLine(double nn, const QString& name, double kol) {
  Prihod_2 l;
  l.setNn(nn);
  l.setName(name);
  l.setKol(kol);
  l.setCz(1), l.setCen(2), l.setCzg(2);
  return l;
}

inline Naklad_1 appendedInvoice(int32_t n, qint64 bp, int count) {
  Naklad_1 h;
  h.setN(n);
  h.setF1(true), h.setF2(true);
  h.setH(1);
  h.setD(6), h.setM(3), h.setG(24);
  h.setKod(1003);
  h.setBp(int32_t(bp));
  h.setEp(int32_t(bp + count));
  return h;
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
  // The description written as a data folder and moved into the database.
  void moveStockStore(const char* json) {
    QTemporaryDir dir;
    writeStockStore(dir, "store.json", json);
    moveStore();
  }
  // The statements f runs.
  template <class F>
  static long long statementsOf(F&& f) {
    const long long before = fb::Query::statementsRun();
    f();
    return fb::Query::statementsRun() - before;
  }
  // A batch with its stock by account beside the moved ones, written on a
  // connection of its own (the data module detached first).
  void addBatch(int id, int model, const QString& name, std::initializer_list<std::pair<int, double>> kol) {
    DataMod().DisConnectDB();
    exec(QStringLiteral("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_NAME, BAZA_Z_C, BAZA_P_C) VALUES (%1, %2, '%3', 1, 2)")
             .arg(id)
             .arg(model)
             .arg(name));
    for (const auto& [h, q] : kol)
      exec(QStringLiteral("INSERT INTO KCC (KCC_ID, KCC_H, KCC_KOL) VALUES (%1, %2, %3)").arg(id).arg(h).arg(q));
  }
  // The same description written into the database by the fixture's own
  // loader (isql-fb), apart from the program's transfer.
  void loadStore(const QString& desc) {
    runFixture({reportFixture("loadsql.py"), db.params.path, db.params.user, db.params.password, desc});
    globals().RepSQLMode = true;
  }
};

}  // namespace lmw::test
