/*
 * Covers the data module's connection handling, id and counter generators, logs, window locks,
 * document searches and table upgrade. A module connects on its first database call and then keeps
 * that connection, so the tests change the global settings before it or disconnect first. Failed
 * calls return neutral values and leave an error text and count behind. Second module objects play
 * other workstations on the same database.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "support/SqlFixture.h"
#include "base/messages/MessageBox.h"
#include "platform/sys/Clock.h"

using namespace lmw;

class DataMod : public test::SqlFixture {};

TEST_F(DataMod, ConnectsOnFirstUseAndHandsOutIncreasingIds) {
  EXPECT_FALSE(dm->connected());
  const int a = dm->GetUniverID();
  EXPECT_TRUE(dm->connected());
  TDataMod other;  // another workstation
  const int b = other.GetUniverID();
  const int c = dm->GetUniverID();
  EXPECT_GT(a, 0);
  // The ids rise across both modules, so they come from the database and not from a count inside
  // one object.
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
}

TEST_F(DataMod, UnreachableDatabaseGivesNeutralValuesAndRecovers) {
  const QString good = globals().SQLDBName;
  globals().SQLDBName = db.dir.filePath("missing.fdb");
  EXPECT_EQ(dm->GetUniverID(), 0);
  EXPECT_EQ(dm->OptIniReadInteger("S", "K", 17), 17);
  EXPECT_EQ(dm->SelectRepPrhForFind(), nullptr);
  EXPECT_GE(dm->errorCount(), 3);
  EXPECT_FALSE(dm->lastError().isEmpty());
  EXPECT_FALSE(dm->lastError().contains(globals().SQLPassWord));
  globals().SQLDBName = good;
  EXPECT_GT(dm->GetUniverID(), 0);
}

// A refused attachment stands for the calls that follow it for a while: the
// engine is not asked again until the while is over, the settings change or
// the module disconnects.
TEST_F(DataMod, ARefusedAttachmentIsNotRetriedWithinTheAttempt) {
  // The clock moves only by advanceMs, so the waiting period cannot run out by itself during the
  // test.
  sys::ScopedManualTime time;
  const QString good = globals().SQLDBName;
  const QString missing = db.dir.filePath("missing.fdb");
  globals().SQLDBName = missing;
  EXPECT_EQ(dm->GetUniverID(), 0);
  EXPECT_EQ(dm->refusedLogins(), 1);
  EXPECT_EQ(dm->lastError(), "База данных не найдена.");
  EXPECT_EQ(dm->OptIniReadInteger("S", "K", 17), 17);
  EXPECT_EQ(dm->SelectRepPrhForFind(), nullptr);
  EXPECT_EQ(dm->refusedLogins(), 1) << "asked again within the attempt";
  EXPECT_EQ(dm->lastError(), "База данных не найдена.") << "each call is told the refusal";
  time.clock.advanceMs(20000);
  EXPECT_EQ(dm->GetUniverID(), 0);
  EXPECT_EQ(dm->refusedLogins(), 2) << "a later try asks again";
  // The database appears: within the while only a new attempt reaches it.
  ASSERT_TRUE(QFile::copy(good, missing));
  // The file now exists, but the refusal of the second attempt still stands because no time has
  // passed since.
  EXPECT_EQ(dm->GetUniverID(), 0);
  dm->DisConnectDB();
  EXPECT_GT(dm->GetUniverID(), 0);
  // Still 2: the call answered from the standing refusal did not ask the engine, and the
  // successful login is not a refusal.
  EXPECT_EQ(dm->refusedLogins(), 2);
  // Other settings are another attempt at once.
  dm->DisConnectDB();
  globals().SQLDBName = db.dir.filePath("other-missing.fdb");
  EXPECT_EQ(dm->GetUniverID(), 0);
  // Neither waiting nor disconnecting is needed here, because a changed database name ends the
  // standing refusal.
  globals().SQLDBName = good;
  EXPECT_GT(dm->GetUniverID(), 0);
}

TEST_F(DataMod, SettingsChangedWhileConnectedApplyAfterReconnect) {
  EXPECT_GT(dm->GetUniverID(), 0);
  globals().SQLDBName = db.dir.filePath("missing.fdb");
  // The open connection goes on serving calls although the name now points to a missing file.
  EXPECT_GT(dm->GetUniverID(), 0);
  dm->DisConnectDB();
  EXPECT_EQ(dm->GetUniverID(), 0);
}

TEST_F(DataMod, OptionsAndLogsAreStored) {
  // Fixes the time that InsertULog stamps on its row; InsertFLog stores the time handed to it,
  // hence 09:00 against 10:30 below.
  sys::ScopedManualTime t(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
  globals().CurOperCode = 12;
  EXPECT_TRUE(dm->OptIniWriteInteger("Окно", "Ширина", 640));
  EXPECT_TRUE(dm->OptIniWriteInteger("Окно", "Ширина", 800));
  dm->StartR11();
  EXPECT_EQ(dm->OptIniReadInteger("Окно", "Ширина", -1, &dm->TransR11), 800);
  EXPECT_EQ(dm->OptIniReadInteger("Окно", "Высота", -1, &dm->TransR11), -1);
  dm->CommitR11();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM OPTIONS"), "1");

  dm->InsertFMenuLog("MenuPrice__ ", "Прайс-лист  ");
  EXPECT_EQ(scalar("SELECT FMENULOG_NAME || '|' || FMENULOG_CAPTION || '|' || FMENULOG_OPERKOD FROM FMENULOG"),
            "MenuPrice|Прайс-лист|12");
  dm->InsertFLog(fromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 0))), 12, 3, 1, "Накладная_ _");
  EXPECT_EQ(scalar("SELECT FLOG_PRIM || '|' || FLOG_WORKP || '|' || FLOG_DT FROM FLOG"),
            "Накладная|3|2024-03-05 09:00:00.0000");
  dm->InsertULog(5, 6, "it's", "");
  EXPECT_EQ(scalar("SELECT INFO || '|' || DAT FROM ULOG"), "it's|2024-03-05 10:30:00.0000");
  EXPECT_EQ(dm->Get_l_nn(1), 2);  // the counter starts at 1
  // The argument is the step: 1 + 1 gave 2, and 2 + 5 gives 7.
  EXPECT_EQ(dm->Get_l_nn(5), 7);
  EXPECT_TRUE(dm->SetLastN(2, 700));
  // A step of 0 reads the generator without moving it.
  EXPECT_EQ(scalar("SELECT GEN_ID(LASTN_2_GEN, 0) FROM RDB$DATABASE"), "700");
}

TEST_F(DataMod, WindowLockIsHeldUntilReleased) {
  // Records the message box raised by the refused lock so that its caption and text can be
  // checked.
  ScopedRecordingPresenter boxes;
  EXPECT_EQ(dm->BlockName("FormPrice", "Иванов, место 2"), 1);
  TDataMod other;
  EXPECT_EQ(other.BlockName("FormPrice", "Петров"), -1);
  ASSERT_EQ(boxes.rec.journal.size(), 1) << other.lastError().toStdString();
  EXPECT_EQ(boxes.rec.journal[0].caption, "Блокировка");
  EXPECT_EQ(boxes.rec.journal[0].text, "Работа с этим окном блокирована\n\rИванов, место 2");
  // Locks go by window name, so one held on FormPrice does not stop another window.
  EXPECT_EQ(other.BlockName("FormKlient", "Петров"), 1);
  dm->UnBlockName();
  EXPECT_EQ(other.BlockName("FormPrice", "Петров"), 1);
  other.UnBlockName();
}

TEST_F(DataMod, DocumentSearchesAreHandedUnopened) {
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_DAT) VALUES (1, 10, 1, '2024-03-01')");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_DAT) VALUES (2, 11, 2, '2024-03-05')");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_DAT) VALUES (3, 12, 1, '2024-03-09')");
  // Number -1, invalid dates and -1 for sh each switch their filter off. The period includes its
  // start and leaves out its end: from 5 to 9 March only document 11 of 5 March is found, not 12
  // of 9 March.
  struct Case {
    int docN;
    QDate b, e;
    int sh;
    QList<int> expect;
  } cases[] = {{-1, {}, {}, -1, {10, 11, 12}},
               {11, {}, {}, -1, {11}},
               {-1, {}, {}, 1, {10, 12}},
               {-1, QDate(2024, 3, 5), QDate(2024, 3, 9), -1, {11}}};
  for (const Case& c : cases) {
    fb::Query* q =
        dm->SelectRepNklForFind(c.docN, c.b.isValid() ? fromQDate(c.b) : 0, c.e.isValid() ? fromQDate(c.e) : 0, c.sh);
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->isOpen());
    q->open();
    QList<int> got;
    for (; !q->eof(); q->next()) got << q->asInt("NZ_N");
    q->close();
    // Sorted because the test compares which documents are found, not their order.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.expect) << c.docN << " " << c.sh;
  }
  fb::Query* q = dm->SelectRepVnkForFind();
  ASSERT_NE(q, nullptr);
  q->open();
  EXPECT_TRUE(q->eof());
  // Even an empty result must offer its columns to the caller.
  EXPECT_TRUE(q->hasField("VZ_HP"));
  q->close();
}

TEST_F(DataMod, TradePointColumnIsAddedOnce) {
  dm->TestFormatSQL();
  dm->TestFormatSQL();
  // The system table has one row per relation and column, so 2 means that two relations carry the
  // column, and the repeated call added nothing.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'NZ_CODE_TT'"), "2");
  EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
}
