#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "db/DataModSQLite.h"
#include "model/exchange/RecMercuryOst.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

// What another program reading the file sees: the sqlite3 tool's output.
QString sqliteTool(const QString& file, const QString& sql) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {file, sql});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return QStringLiteral("<sqlite3 failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

class LocalDb : public ::testing::Test {
 protected:
  ScopedGlobals keepGlobals;
  QTemporaryDir data;
  QString common;
  std::unique_ptr<TDataModSQLite> dm;

  void SetUp() override {
    common = data.filePath(QStringLiteral("COMMON"));
    ASSERT_TRUE(QDir().mkpath(common));
    globals().DirBase = data.path();
    globals().DirCommon = common;
    dm = std::make_unique<TDataModSQLite>();
  }
  QString file() const { return common + QStringLiteral("/DopInfKl.db"); }
};

TEST_F(LocalDb, OpensTheFileOfTheCommonFolderOnFirstUse) {
  EXPECT_FALSE(QFile::exists(file()));
  EXPECT_TRUE(dm->SelectActTov().isEmpty());  // an empty list, never none
  EXPECT_TRUE(QFile::exists(file()));
  EXPECT_EQ(sqliteTool(file(), "PRAGMA journal_mode"), "delete");
}

TEST_F(LocalDb, TextsKeepTheirStoredFormAndNeverTurnIntoColumns) {
  const int32_t n = dm->InsertTabKSF(QStringLiteral("ООО \"Ромашка\" 12,13"), QString());
  ASSERT_GT(n, 0);
  EXPECT_EQ(dm->SelectTabKSF(n), QStringLiteral("ООО  Ромашка  12,13"));
  EXPECT_EQ(sqliteTool(file(), QStringLiteral("SELECT hex(s_doc_n) FROM tab_ksf WHERE doc_nom = %1").arg(n)),
            QString::fromLatin1(QStringLiteral("ООО  Ромашка  12,13").toUtf8().toHex().toUpper()));
  EXPECT_EQ(dm->SelectTabKSF(n + 1), QString());
  TRecMercuryDoc h = TRecMercuryDoc::Create01();
  h.DocNom = 5;
  h.DocDat = fromQDate(QDate(2024, 3, 9)) + 0.5;
  dm->UpdateMercuryDocLocal(h);
  EXPECT_EQ(sqliteTool(file(), "SELECT DOC_DAT, typeof(DOC_DAT) FROM MERCURY_DOC"), "2024-03-09|text");

  // A number that names a column of the table ("doc_n") is a value like
  // any other: it must not find the rows of other documents.
  ASSERT_TRUE(dm->InsertTabCheckLog(QStringLiteral("17"), QStringLiteral("2024-03-01")));
  ASSERT_TRUE(dm->InsertTabCheckLog(QStringLiteral("18"), QStringLiteral("2024-03-01")));
  struct Case {
    const char* docN;
    const char* docDat;
    const char* status;
  } cases[] = {
      {"17", "2024-03-01", "1"},
      {"18", "2024-03-01", "1"},
      {"17", "2024-03-02", ""},
      {"doc_n", "doc_dat", ""},
      {"doc_n", "2024-03-01", ""},
      {"17\" OR \"1\"=\"1", "2024-03-02", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dm->SelectTabCheckLog(QString::fromUtf8(c.docN), QString::fromUtf8(c.docDat)), QString::fromUtf8(c.status))
        << c.docN << " " << c.docDat;
}

// The stored form of a text: each double quote a blank, at most 255 UTF-16
// units; no text turns into NULL and no empty one into a NULL.
TEST(LocalDbText, AStoredTextHasItsQuotesBlankedAndIsCutAt255) {
  const QString a255(255, QLatin1Char('a'));
  const struct Case {
    QString in, want;
  } cases[] = {
      {QString(), QString()},
      {QStringLiteral(""), QStringLiteral("")},
      {QStringLiteral("Колбаса"), QStringLiteral("Колбаса")},
      {QStringLiteral("\"Север\""), QStringLiteral(" Север ")},
      {a255, a255},
      {a255 + QLatin1Char('b'), a255},
      {a255 + QLatin1Char('"'), a255},
      {QLatin1Char('"') + a255, QLatin1Char(' ') + a255.left(254)},
      {QString(300, QChar(0x0416)), QString(255, QChar(0x0416))},
  };
  for (const Case& c : cases) {
    const QString got = TDataModSQLite::QuoteLocalText(c.in);
    EXPECT_EQ(got, c.want) << c.in.size();
    EXPECT_EQ(got.isNull(), c.want.isNull()) << c.in.size();
  }
}

TEST_F(LocalDb, PromotionListHoldsEachCodeOnce) {
  dm->UpdateActTov(120);
  dm->UpdateActTov(120);
  dm->UpdateActTov(9);
  EXPECT_TRUE(dm->TestActTov(120));
  EXPECT_FALSE(dm->TestActTov(121));
  EXPECT_EQ(dm->SelectActTov(), QStringList({"120", "9"}));
  dm->DeleteActTov(120);
  EXPECT_FALSE(dm->TestActTov(120));
  EXPECT_EQ(dm->SelectActTov(), QStringList({"9"}));
  EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
}

// The base's copy has a common folder of its own: what is written while the
// program is on one folder is that folder's, and back on the first folder
// the module reads the first folder's file again, whichever it opened first.
TEST_F(LocalDb, EachCommonFolderKeepsItsOwnFile) {
  const QString copy = data.filePath(QStringLiteral("COPY/COMMON"));
  ASSERT_TRUE(QDir().mkpath(copy));
  const auto noRow = [](const lite::Statement&) {};
  dm->UpdateActTov(1001);
  EXPECT_TRUE(dm->ReadMercuryKl(noRow));  // the certification tables made
  globals().DirCommon = copy;
  dm->UpdateActTov(2002);
  EXPECT_TRUE(dm->ReadMercuryKl(noRow));  // and made in this file too
  EXPECT_EQ(sqliteTool(copy + "/DopInfKl.db", "SELECT count(*) FROM sqlite_master WHERE name = 'MERCURY_KL'"), "1");
  globals().DirCommon = common;
  dm->UpdateActTov(1003);
  EXPECT_TRUE(dm->TestActTov(1001));
  EXPECT_FALSE(dm->TestActTov(2002));
  EXPECT_EQ(sqliteTool(file(), "SELECT group_concat(model) FROM (SELECT model FROM tab_list_act_tov ORDER BY model)"),
            "1001,1003");
  EXPECT_EQ(sqliteTool(copy + "/DopInfKl.db", "SELECT group_concat(model) FROM tab_list_act_tov"), "2002");
}

TEST_F(LocalDb, AFolderThatCannotHoldTheFileGivesEmptyResultsWithoutABox) {
  ScopedRecordingPresenter boxes;
  // A plain file where the common folder should be: nothing can be made
  // in it, whoever runs the test.
  QDir(common).removeRecursively();
  test::writeFile(common, "not a folder");
  TRecMercuryOst ost = TRecMercuryOst::Create01();
  ost.TovGUID = QStringLiteral("t1");
  EXPECT_EQ(dm->InsertTabKSF("1", ""), 0);
  EXPECT_EQ(dm->SelectTabKSF(1), QString());
  EXPECT_FALSE(dm->InsertTabCheckLog("1", "2024-01-01"));
  EXPECT_EQ(dm->SelectTabCheckLog("1", "2024-01-01"), QString());
  EXPECT_TRUE(dm->SelectActTov().isEmpty());
  EXPECT_FALSE(dm->TestActTov(1));
  dm->UpdateActTov(1);
  dm->UpdateMercuryTov(ost, "o", "i");
  EXPECT_EQ(dm->SelectMercuryTov("o", "i"), nullptr);
  EXPECT_EQ(dm->SelectMercuryKl(5).LocalCode, -1);
  EXPECT_TRUE(dm->TestMercuryDoc(1));
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  EXPECT_GT(dm->errorCount(), 0);
}

TEST_F(LocalDb, AReadOnlyFolderGivesEmptyResultsWithoutABox) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  ScopedRecordingPresenter boxes;
  ASSERT_TRUE(QFile::setPermissions(common, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  EXPECT_EQ(dm->InsertTabKSF("1", ""), 0);
  EXPECT_FALSE(dm->InsertTabCheckLog("1", "2024-01-01"));
  EXPECT_TRUE(dm->SelectActTov().isEmpty());
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  QFile::setPermissions(common, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Two workstations hand out return-list numbers from one file at the same
// time: each number once, each reading back its own list. The second
// workstation is this test program started again on the same folder.
TEST_F(LocalDb, TwoProcessesGetDistinctReturnListNumbers) {
  const int kEach = 200;
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LMW_KSF_CHILD_FILE"), file());
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=DISABLED_LocalDbChild.InsertsReturnLists")});
  ASSERT_TRUE(child.waitForStarted());
  TDataModSQLite own(file());
  QList<int32_t> mine;
  for (int i = 0; i < kEach; ++i) mine << own.InsertTabKSF(QStringLiteral("P%1").arg(i), QString());
  ASSERT_TRUE(child.waitForFinished(120000));
  const QString out = QString::fromUtf8(child.readAllStandardOutput());
  ASSERT_EQ(child.exitCode(), 0) << out.toStdString();
  QSet<int32_t> all;
  for (int i = 0; i < kEach; ++i) {
    ASSERT_GT(mine[i], 0) << own.lastError().toStdString();
    all.insert(mine[i]);
    EXPECT_EQ(own.SelectTabKSF(mine[i]), QStringLiteral("P%1").arg(i));
  }
  EXPECT_EQ(sqliteTool(file(), "SELECT COUNT(DISTINCT doc_nom) FROM tab_ksf"), "400");
  EXPECT_EQ(sqliteTool(file(), "SELECT COUNT(*) FROM tab_ksf WHERE s_doc_n LIKE 'C%'"), "200");
  EXPECT_EQ(all.size(), kEach);
}

// The other workstation of the test above, which starts it (a disabled
// suite: never run on its own).
TEST(DISABLED_LocalDbChild, InsertsReturnLists) {
  const QString path = qEnvironmentVariable("LMW_KSF_CHILD_FILE");
  ASSERT_FALSE(path.isEmpty());
  TDataModSQLite dm(path);
  for (int i = 0; i < 200; ++i) {
    const int32_t n = dm.InsertTabKSF(QStringLiteral("C%1").arg(i), QString());
    ASSERT_GT(n, 0) << dm.lastError().toStdString();
    ASSERT_EQ(dm.SelectTabKSF(n), QStringLiteral("C%1").arg(i));
  }
}
