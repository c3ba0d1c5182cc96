// Goods model upkeep and the copy of a file-mode store's opening stock.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "support/SqlFixture.h"
#include "store/FileTable.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

// Builds batches and documents for a few models and runs the upkeep calls on them. batch() gives a
// model a stock row, while doc() writes a header and one line that share an id, so a test can set
// what lies in stock against what the documents account for.
class ModelUpkeep : public test::SqlFixture {
 protected:
  void batch(int id, int model, double kol) {
    exec(QString("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL) VALUES (%1, %2)").arg(id).arg(model));
    // An UPDATE is enough, because the insert into BAZA has already made the stock row.
    exec(QString("UPDATE KCC SET KCC_KOL = %1 WHERE KCC_ID = %2").arg(kol).arg(id));
  }
  void doc(const char* head, const char* lines, int id, int n, int f1, int model, double kol,
           const char* date = "2024-03-01") {
    // The column prefix follows the header table: "NZ" gives NZ_ID, NZ_N and so on. A head other
    // than NZ or VZ gets PZ_.
    const QString p = QString(head) == "NZ" ? "NZ_" : QString(head) == "VZ" ? "VZ_" : "PZ_";
    exec(QString("INSERT INTO %1 (%2ID, %2N, %2F1, %2F2, %2DAT) VALUES (%3, %4, %5, 1, '%6')")
             .arg(head, p)
             .arg(id)
             .arg(n)
             .arg(f1)
             .arg(date));
    exec(QString("INSERT INTO %1 (ID, NN, KOL) VALUES (%2, %3, %4)").arg(lines).arg(id).arg(model).arg(kol));
  }
};

// The documents imply 10 + 5 - 3 = 12, and the batches hold 7 + 5 = 12. Raising the second batch
// to 6 makes 13 and breaks the agreement.
TEST_F(ModelUpkeep, StockTestComparesBatchesWithWhatTheDocumentsImply) {
  exec("INSERT INTO INIT_BAZA (INIT_BAZA_ID, INIT_BAZA_MODEL) VALUES (1, 40)");
  exec("INSERT INTO INIT_KCC (INIT_KCC_ID, INIT_KCC_H, INIT_KCC_KOL) VALUES (1, 1, 10)");
  doc("PZ", "PT", 1, 1, 1, 40, 5);
  doc("PZ", "PT", 2, 2, 0, 40, 100);  // not posted: does not count
  doc("NZ", "NT", 1, 1, 1, 40, 3);
  batch(1, 40, 7);
  batch(2, 40, 5);
  double b = 0, d = 0;
  bool ok = false;
  EXPECT_TRUE(dm->TestModelChecked(40, b, d, ok));
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(b, 12);
  EXPECT_DOUBLE_EQ(d, 12);
  exec("UPDATE KCC SET KCC_KOL = 6 WHERE KCC_ID = 2");
  EXPECT_FALSE(dm->TestModel(40, b, d));

  // A database error is not agreement in the checked form.
  dm->DisConnectDB();
  const QString good = globals().SQLDBName;
  globals().SQLDBName = db.dir.filePath("nowhere.fdb");
  // The plain form returns true on a database error as well; ok in the checked form is what tells
  // a failure from agreement.
  EXPECT_TRUE(dm->TestModel(40, b, d));
  EXPECT_TRUE(dm->TestModelChecked(40, b, d, ok));
  EXPECT_FALSE(ok);
  // The name is global, so it is put back for what runs afterwards.
  globals().SQLDBName = good;
}

TEST_F(ModelUpkeep, UsedModelsAreCollectedAndFreeBatchesRemoved) {
  exec("INSERT INTO INIT_BAZA (INIT_BAZA_ID, INIT_BAZA_MODEL) VALUES (1, 10)");
  doc("NZ", "NT", 1, 1, 0, 20, 1, "2023-01-10");  // unposted and old: still used
  doc("VZ", "VT", 1, 1, 1, 30, 1, "2024-03-02");
  // 30 is in the list beforehand and is also found in a transfer; it must appear once.
  QStringList all{"30"};
  dm->LoadAllModel(all);
  EXPECT_EQ(all, (QStringList{"10", "20", "30"}));
  QStringList recent;
  dm->LoadNewModel(recent, 0);
  // The opening stock's 10 is not collected here, while the document of January 2023 still counts
  // when the second argument is 0.
  EXPECT_EQ(recent, (QStringList{"20", "30"}));

  batch(1, 10, 0);
  batch(2, 99, 0);  // model no longer used, no stock: removed
  batch(3, 98, 4);  // not used but with stock: asked for, stays, not counted
  EXPECT_EQ(dm->DelFreePos(all), 1);
  // The inner ORDER BY gives LIST a fixed order to compare with.
  EXPECT_EQ(scalar("SELECT LIST(BAZA_ID) FROM (SELECT BAZA_ID FROM BAZA ORDER BY BAZA_ID)"), "1,3");

  batch(4, 10, 0);
  batch(5, 10, 2);
  batch(6, 10, 0);
  // The one with most stock stays; of the zero ones all go.
  EXPECT_EQ(dm->DelFreePosNotLast(), 3);
  EXPECT_EQ(scalar("SELECT LIST(BAZA_ID) FROM (SELECT BAZA_ID FROM BAZA ORDER BY BAZA_ID)"), "3,5");
}

// Has a script write a file-mode store and a summary of what it put there, then copies the opening
// stock and compares the tables with that summary. oldOpeningStock() adds an earlier record, which
// shows whether the copy replaced the old content or left it in place.
class OpeningStockCopy : public test::SqlFixture {
 protected:
  QTemporaryDir store;
  QJsonObject expected;

  void makeStore(int goods, const QStringList& extra = {}) {
    QProcess p;
    p.start("python3", QStringList{test::fixturePath("db/fixtures/make_opening_stock.py"), store.path(),
                                   QString::number(goods), "10"} +
                           extra);
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    expected = QJsonDocument::fromJson(test::readFile(store.filePath("expected.json"))).object();
    globals().DirBase = store.path();
    globals().DirCommon = store.path() + "/COMMON";
    globals().KSMax = 10;
    // Must follow the folder settings above, from which the file paths are built.
    AssignFileNames();
  }
  void oldOpeningStock() {
    exec("INSERT INTO INIT_BAZA (INIT_BAZA_ID, INIT_BAZA_MODEL) VALUES (900000, 1)");
    exec("INSERT INTO INIT_KCC (INIT_KCC_ID, INIT_KCC_H, INIT_KCC_KOL) VALUES (900000, 0, 33)");
  }
};

TEST_F(OpeningStockCopy, CopyReplacesTheOpeningStockInOneCommit) {
  makeStore(250);
  oldOpeningStock();
  QString midway;
  // Starts at -1, so a copy that never reports progress differs from one that reports 0.
  int64_t last = -1;
  ASSERT_TRUE(dm->MoveInitBaza([&](int64_t i, int64_t n) {
    EXPECT_EQ(n, 250);
    last = i;
    // At card 150 of 250 the query still sees just the old model 1: neither the removal nor the
    // new rows are visible before the commit.
    if (i == 150) midway = scalar("SELECT LIST(INIT_BAZA_MODEL) FROM INIT_BAZA");  // what others see meanwhile
  })) << dm->lastError().toStdString();
  EXPECT_EQ(midway, "1");
  EXPECT_EQ(last, 250);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_BAZA"), "250");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_KCC"), QString::number(expected["stock_rows"].toInt()));
  EXPECT_EQ(scalar("SELECT CAST(SUM(INIT_KCC_KOL) AS INTEGER) FROM INIT_KCC"),
            QString::number(qRound(expected["stock_sum"].toDouble())));
  // Cards with stock only in the second quantity must still get a row, with KCC_KOL at 0.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_KCC WHERE INIT_KCC_KOL = 0"),
            QString::number(expected["second_only"].toInt()));
  EXPECT_EQ(scalar("SELECT INIT_BAZA_NAME || '|' || INIT_BAZA_PS || '|' || CAST(INIT_BAZA_P_C AS INTEGER) FROM "
                   "INIT_BAZA WHERE INIT_BAZA_MODEL = 1007"),
            "Товар №7|3000|17");
  // Goods 3 has no stock anywhere: a goods row without quantities.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_BAZA b LEFT JOIN INIT_KCC k ON k.INIT_KCC_ID = b.INIT_BAZA_ID "
                   "WHERE b.INIT_BAZA_MODEL = 1003 AND k.INIT_KCC_ID IS NULL"),
            "1");
}

TEST_F(OpeningStockCopy, AReadErrorMidwayLeavesTheEarlierOpeningStock) {
  // A card has 11 cells, accounts 0 to 10, so 1653 records are 150 full cards and three cells of
  // the next: the read fails when much has already been written.
  makeStore(250, {"--stock-records", QString::number(150 * 11 + 3)});
  oldOpeningStock();
  EXPECT_FALSE(dm->MoveInitBaza());
  EXPECT_FALSE(dm->lastError().isEmpty());
  EXPECT_EQ(scalar("SELECT LIST(INIT_BAZA_MODEL) FROM INIT_BAZA"), "1");
  // The old quantity 33 is back, so the removal was undone together with the partial copy.
  EXPECT_EQ(scalar("SELECT INIT_KCC_KOL FROM INIT_KCC"), "33.000000");
}

TEST_F(OpeningStockCopy, EmptyFilesLeaveTheOpeningStockEmpty) {
  makeStore(0);
  oldOpeningStock();
  // Empty files are a valid store, not an error: the copy succeeds and the old record goes.
  EXPECT_TRUE(dm->MoveInitBaza());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_BAZA"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_KCC"), "0");
}

}  // namespace
