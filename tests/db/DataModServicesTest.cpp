/*
 * Runs the data module behind the global access points that windows and common procedures use. The
 * first test installs an adapter around the fixture's module and sends logs, options, searches and
 * a window lock through it; the second uses the regular installation and the common procedures.
 * Both access points outlive a test, so each test clears what it installed.
 */
#include "db/DataModServices.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "support/SqlFixture.h"
#include "common/DocProcs.h"
#include "common/logs/FormLog.h"
#include "store/SqlHooks.h"

using namespace lmw;

class Services : public test::SqlFixture {};

TEST_F(Services, WindowsReachTheDatabaseThroughTheDataModule) {
  DataModServices s(*dm);
  // The adapter is a local object, so the global pointer is reset before it goes out of scope.
  setSqlServices(&s);
  TLog rec;
  rec.SetDT(fromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(8, 15))));
  rec.SetOperCode(4);
  rec.SetWorkP(2);
  rec.SetCode(1);
  // The 40 trailing blanks must be gone from the stored text.
  rec.SetPrim("Прайс-лист" + QString(40, ' '));
  sqlServices()->InsertFLog(rec);
  EXPECT_EQ(scalar("SELECT FLOG_PRIM || '|' || FLOG_OPERCODE FROM FLOG"), "Прайс-лист|4");

  sqlServices()->OptIniWriteInteger("FormPrice", "W", 1024);
  sqlServices()->StartR11();
  EXPECT_EQ(sqlServices()->OptIniReadInteger("FormPrice", "W", 1), 1024);
  EXPECT_EQ(sqlServices()->OptIniReadInteger("FormPrice", "H", 7), 7);
  sqlServices()->CommitR11();

  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_H, PZ_K_P, PZ_DAT) VALUES (1, 31, 2, 900, '2024-03-05')");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_DAT, NZ_PRIM) VALUES (1, 8, 1, 77, '2024-03-06', 'срочно')");
  const auto prh = sqlServices()->SelectRepPrhForFind();
  ASSERT_EQ(prh.size(), 1u);
  EXPECT_EQ(prh[0].N, 31);
  EXPECT_EQ(prh[0].A, 2);
  EXPECT_EQ(prh[0].B, 900);
  EXPECT_EQ(toQDate(prh[0].Dat), QDate(2024, 3, 5));
  // Document number -1 and end date 0 set no limit, leaving the start day, which is included, and
  // the last argument to select the row.
  const auto nkl = sqlServices()->SelectRepNklForFind(-1, fromQDate(QDate(2024, 3, 6)), 0, 1);
  ASSERT_EQ(nkl.size(), 1u);
  EXPECT_EQ(nkl[0].Kod, 77);
  EXPECT_EQ(nkl[0].Prim, "срочно");
  EXPECT_TRUE(sqlServices()->SelectRepVnkForFind().empty());
  EXPECT_EQ(sqlServices()->BlockName("FormPrice", "я"), 1);
  sqlServices()->UnBlockName();
  setSqlServices(nullptr);
  EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
}

// The common procedures' goods numbers and daily counters reach the
// database once SQL mode has installed the data module.
TEST_F(Services, CommonProceduresReachTheDataModule) {
  InstallDataModServices();
  const double first = GetNextLNN();
  EXPECT_GT(first, 0);
  EXPECT_EQ(GetNextLNN(), first + 1);
  EXPECT_NO_THROW(sqlHooks().SetLastN(2, 1));
  Naklad_1 h;
  // Day 5, month 3 and two-digit year 24 must be stored as 2024-03-05.
  h.setN(77);
  h.setD(5);
  h.setM(3);
  h.setG(24);
  Prihod_2 l;
  // The apostrophes check that quotes within a name reach the table unchanged.
  l.setName(QStringLiteral("Сок 'Яблоко'"));
  QBuffer unused;
  InsertWarnProc(h, l, 12.5, unused);
  EXPECT_EQ(scalar("SELECT FWARN_DOCNOM || '|' || FWARN_NAME || '|' || FWARN_DOCDATE FROM FWARN"),
            QStringLiteral("77|Сок 'Яблоко'|2024-03-05"));
  setSqlServices(nullptr);
  sqlHooks() = SqlHooks{};
  DataMod().DisConnectDB();
}
