// The SQL work window's operations: the run pattern of a transfer, the
// backup before it, the index switches and the database information.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "support/SqlFixture.h"
#include "db/SqlWork.h"
#include "db/upkeep/StoreTransfer.h"
#include "store/FileTable.h"
#include "platform/sys/Clock.h"
#include "store/lock/FlatStoreLock.h"
#include "base/NumberText.h"

#include <QRegularExpression>

using namespace lmw;

namespace {

// Runs one TSqlWork over the fixture's database with scripted replies. The callback given in SetUp
// records each question in asked and takes its reply from the front of answers, so a test queues
// its replies, calls an operation, then checks asked, Memo, LabInd, the backup files or the
// tables. An empty queue answers No, so an unexpected question stops the operation.
class SqlWork : public test::SqlFixture {
 protected:
  QTemporaryDir data;
  QStringList asked;
  QList<bool> answers;
  // Declared last and so destroyed first, while the members its callback reaches through this
  // still exist.
  std::unique_ptr<TSqlWork> w;

  void SetUp() override {
    SqlFixture::SetUp();
    // DirBase is set before the window is built, so backups land in the temporary folder where
    // backups() looks.
    globals().DirBase = data.path();
    w = std::make_unique<TSqlWork>(*dm, [this](const QString& text, bool warn) {
      // The mark in front keeps the warn flag with the text: "!" for a warning, "?" for a plain
      // question.
      asked << (warn ? "!" : "?") + text;
      return answers.isEmpty() ? false : answers.takeFirst();
    });
  }
  // A DB folder that does not exist yet gives an empty list, which the first case of the first
  // test relies on.
  QStringList backups() { return QDir(data.filePath("DB")).entryList({"*.nbk"}, QDir::Files); }
};

TEST_F(SqlWork, AnswersStopTheTransferBeforeOrAfterTheBackup) {
  bool ran = false;
  const auto transfer = [&] {
    ran = true;
    EXPECT_TRUE(flatStoreLockHeld());
  };
  // No to the warning: no backup, nothing runs.
  answers = {false};
  EXPECT_FALSE(w->RunTransfer(TSqlWork::Warn::Clients, true, transfer));
  EXPECT_EQ(asked, QStringList({"!При полной работе с SQL все клиенты будут уничтожены безвозвратно ! Продолжить ?"}));
  EXPECT_TRUE(backups().isEmpty());
  EXPECT_FALSE(ran);
  // Yes, then No: the backup is made (its folder created), nothing runs.
  answers = {true, false};
  // The two replies go to two questions with the backup between them, so a refusal at the second
  // still leaves one file.
  EXPECT_FALSE(w->RunTransfer(TSqlWork::Warn::Clients, true, transfer));
  EXPECT_EQ(asked.last(), "?Продолжить операцию ?");
  EXPECT_EQ(backups().size(), 1);
  EXPECT_FALSE(ran);
  // Yes, Yes: the transfer runs under the store's read lock.
  answers = {true, true};
  EXPECT_TRUE(w->RunTransfer(TSqlWork::Warn::Clients, false, transfer));
  EXPECT_TRUE(ran);
  EXPECT_FALSE(flatStoreLockHeld());
}

TEST_F(SqlWork, TheLockIsReleasedWhenTheTransferFails) {
  // Warn::None has no warning text and asks one question, so one reply is enough to reach the
  // action. Its exception must come out of RunTransfer and not turn into a false result.
  answers = {true};
  EXPECT_THROW(w->RunTransfer(TSqlWork::Warn::None, false, [] { throw std::runtime_error("x"); }), std::runtime_error);
  EXPECT_FALSE(flatStoreLockHeld());
  EXPECT_EQ(asked, QStringList({"?Продолжить операцию ?"}));
}

TEST_F(SqlWork, BackupNameFollowsTheDataFolderAndTheTime) {
  const QString n = TSqlWork::backupName("/data/firm", QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
  EXPECT_EQ(n, "/data/firm/DB/lismar-soft_05-03-2024_14-07.nbk");
  for (auto k : {TSqlWork::Warn::Lists, TSqlWork::Warn::Money, TSqlWork::Warn::Documents})
    EXPECT_TRUE(TSqlWork::warnText(k).startsWith("При полной работе с SQL все "));
  EXPECT_TRUE(TSqlWork::warnText(TSqlWork::Warn::None).isEmpty());
}

TEST_F(SqlWork, IndexSwitchesShowTheStateAndInfoTheStructureVersion) {
  EXPECT_EQ(w->LabInd, "***");
  // The label stays "***" until a switch has run. The state is also read from RDB$INDICES, so the
  // label is not the sole evidence.
  w->IndexOff();
  EXPECT_EQ(w->LabInd, "Индексы отключены");
  EXPECT_EQ(scalar("SELECT RDB$INDEX_INACTIVE FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IND_PZ_N'"), "1");
  w->IndexOn();
  EXPECT_EQ(w->LabInd, "Индексы включены");
  EXPECT_EQ(w->Memo, QStringList({"Старт ...", "Завершено.", "Старт ...", "Завершено."}));
  w->Info();
  // Both switches added to one Memo, but Info starts it afresh: four lines, not eight.
  ASSERT_EQ(w->Memo.size(), 4);
  EXPECT_TRUE(w->Memo[1].startsWith("InfoOdsVersion       "));
  // The label column is 21 characters wide, 14 for the name and 7 blanks. Text that is not a
  // number gives 0 and fails the check too.
  EXPECT_GE(w->Memo[1].mid(21).toInt(), 11) << w->Memo[1].toStdString();
  EXPECT_TRUE(w->Memo[2].startsWith("InfoOdsMinorVersion  "));
}

TEST_F(SqlWork, ARepeatedSchemaStepFailsWithTheDatabasesMessage) {
  EXPECT_TRUE(w->RunStep(SchemaStep::NewStep));
  EXPECT_EQ(w->Memo.last(), "Завершено.");
  EXPECT_FALSE(w->RunStep(SchemaStep::AddSumStep));  // the template has the totals already
  EXPECT_NE(w->Memo.last(), "Завершено.");
}

}  // namespace

namespace {

TEST_F(SqlWork, TheSecondTestTransactionFindsTheRowBusyUntilTheFirstEnds) {
  sys::ManualClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
  // The global clock points at a local object, so it must be reset before the test returns. The
  // checks between are EXPECT, which go on after a failure and so reach the reset.
  sys::setClock(&clock);
  w->StartTest(1);
  EXPECT_EQ(w->Memo, QStringList({"Старт ... 1"}));
  w->StartTest(2);
  // The refused start reports who holds the row and since when: number 1 and the clock's moment.
  EXPECT_EQ(w->Memo, QStringList({"Старт ... 1", "Старт ... 2", "Занято ...", "Занято ... 1 * 05.03.2024 14:07:09"}));
  w->FinishTest(1);
  w->Memo.clear();
  w->StartTest(2);
  EXPECT_EQ(w->Memo, QStringList({"Старт ... 2"}));
  w->RollBackTest(2);
  EXPECT_EQ(w->Memo.last(), "Откат ... 2");
  // Transaction 2 was rolled back, yet its number and time are still in the row, so that note does
  // not depend on the test transaction's outcome.
  EXPECT_EQ(scalar("SELECT INFO FROM BLOCKINFO WHERE NAME = 'test1'"), "2 * 05.03.2024 14:07:09");
  sys::setClock(nullptr);
}

TEST_F(SqlWork, StockControlListsOnlyTheCodesThatDisagree) {
  exec("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL) VALUES (1, 40)");
  exec("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL) VALUES (2, 41)");
  // No KCC row is inserted here: the insert into BAZA makes one with zero stock, and this raises
  // it to 3. Model 41 then has stock 3, turnover 0 and difference 3, while model 40 agrees at 0.
  exec("UPDATE KCC SET KCC_KOL = 3 WHERE KCC_ID = 2");  // no document explains it
  w->ControlOstAll(true);
  ASSERT_EQ(w->Memo.size(), 5) << w->Memo.join('\n').toStdString();
  EXPECT_EQ(w->Memo[0], "Старт ... 2");
  EXPECT_TRUE(w->Memo[1].startsWith("1 *** "));
  EXPECT_TRUE(w->Memo[2].endsWith("   41  Остаток " + FmtNumPoint(18, 5, 3) + "  Оборот " + FmtNumPoint(18, 5, 0) +
                                  "  Разница " + FmtNumPoint(18, 5, 3)))
      << w->Memo[2].toStdString();
  EXPECT_EQ(w->Memo.last(), "Завершено.");
  w->ControlOstAll(false);
  EXPECT_EQ(w->Memo.filter(QRegularExpression("   40  Ok\\.$")).size(), 1);
}

TEST_F(SqlWork, InvoiceReadTestReadsEveryInvoice) {
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_F1, NZ_F2, NZ_DAT) VALUES (1, 7, 1, 1, '2024-03-01')");
  exec("INSERT INTO NT (ID, NN, KOL) VALUES (1, 40, 2)");
  w->TestNklRead();
  EXPECT_EQ(w->Memo, QStringList({"Старт", "Финиш"}));
}

}  // namespace

namespace {

TEST_F(SqlWork, ATransferRunsThroughThePatternAndShowsTheIndexState) {
  // Opening a file for writing does not create its folder. The empty files let MoveDoc run to its
  // end with no documents to load.
  QDir().mkpath(data.filePath("dat"));
  AssignFileNames();
  for (const StoreFile* f : {&fileTable().pz_a, &fileTable().pt_a, &fileTable().az_a, &fileTable().at_a,
                             &fileTable().vz_a, &fileTable().vt_a, &fileTable().nz_a, &fileTable().nt_a}) {
    QFile file(f->path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << f->path.toStdString();
  }
  answers = {true, true};
  EXPECT_TRUE(w->Transfer(TSqlWork::Warn::Documents, true, &TStoreTransfer::MoveDoc));
  EXPECT_EQ(asked.first(), "!При полной работе с SQL все документы будут уничтожены безвозвратно ! Продолжить ?");
  EXPECT_EQ(w->LabInd, "Индексы включены");
  EXPECT_EQ(w->Memo.last(), "Завершено.");
  EXPECT_EQ(backups().size(), 1);
  AssignFileNames();
}

}  // namespace
