#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ClientsFixture.h"
#include "ClientsSqlFixture.h"
#include "base/NumberText.h"
#include "clients/InitOst.h"
#include "db/DataModCore.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

TInitOst ost(int32_t kod, double r, double v = 0) {
  TInitOst o;
  o.setKod(kod);
  o.setSumOstR(r);
  o.setSumOstV(v);
  return o;
}

// The balances of organisation 1000 both modes are checked on: client 1001
// (group 101) and its child client 1003, the group's own row, an account
// and client 1002 of group 105 with an advance.
const std::vector<TInitOst> kTotal = {ost(1001, 100), ost(1003, 30), ost(101, 7), ost(0, 50), ost(1002, -20, 3.5)};

struct InitOstCase {
  int32_t kod;
  double want;
};
// A group adds its own row and its direct clients' rows; a client adds the
// clients under it; an account gives its record only.
const InitOstCase kCases[] = {{101, 107}, {1001, 130}, {1003, 30}, {105, -20}, {1002, -20}, {0, 50}, {5, 0}, {9999, 0}};

void checkTable(int32_t org) {
  for (const InitOstCase& c : kCases) EXPECT_NEAR(GetInitDolgKS(c.kod, org, true), c.want, 1e-9) << c.kod;
  MarkedKlList() = {QStringLiteral("1001"), QStringLiteral("1002")};
  EXPECT_NEAR(GetInitDolgSel(org), 80, 1e-9);
  MarkedKlList().clear();
  LoadInitOstList(true, org);
  EXPECT_NEAR(FindInitOst(1002), -20, 1e-9);
  EXPECT_NEAR(FindInitOst(4444), 0, 1e-9);
  FreeInitOstList();
  EXPECT_NEAR(FindInitOst(1002), 0, 1e-9);
}

// The database service's use: change, add, save; exact zeros and group rows
// are dropped, small amounts and the second amount kept.
void checkListSave(int32_t org) {
  auto& l = LoadInitOstList(true, org);
  for (TInitOstElem& e : l)
    if (e.Rec.Kod() == 1001) e.Rec.setSumOstR(0);  // dropped: both amounts exactly zero
  TInitOstElem small = TInitOstElem::CreateNewElem(2001);
  small.Rec.setSumOstR(0.001);
  l.push_back(small);
  TInitOstElem group = TInitOstElem::CreateNewElem(105);
  group.Rec.setSumOstR(9);
  l.push_back(group);
  SaveInitOstList(true, org);
  FreeInitOstList();
  std::map<int32_t, std::pair<double, double>> got;
  for (const TInitOst& r : ReadInitOstRecs(org, true)) got[r.Kod()] = {r.SumOstR(), r.SumOstV()};
  EXPECT_EQ(got.count(1001), 0u);
  EXPECT_EQ(got.count(101), 0u);  // a group's row is never written
  EXPECT_EQ(got.count(105), 0u);
  ASSERT_EQ(got.count(2001), 1u);
  EXPECT_NEAR(got[2001].first, 0.001, 1e-9);
  EXPECT_NEAR(got[1002].second, 3.5, 1e-9);
  EXPECT_EQ(got.size(), 4u);  // 1003, 0, 1002, 2001
}

class InitOstFile : public KlientDirFile {
 protected:
  void write(const QString& path, const std::vector<TInitOst>& recs) {
    TypedFile<TInitOst> f(path);
    f.rewrite();
    for (const TInitOst& r : recs) f.append(r);
  }
};

class InitOstSql : public KlientDirSqlLoaded {
 protected:
  void SetUp() override {
    KlientDirSqlLoaded::SetUp();
    for (const TInitOst& r : kTotal) dm->InsertInitDolg(1000, r, true);
    dm->InsertInitDolg(0, ost(1001, 555), true);  // another organisation's set stays apart
  }
};

}  // namespace

TEST_F(InitOstFile, LookupsSumGroupsAndTakeAccountsFirstRecord) {
  std::vector<TInitOst> recs = kTotal;
  recs.push_back(ost(0, 60));  // a second record of the account is not read
  write(InitOstPath(1000), recs);
  checkTable(1000);
  checkListSave(1000);
}

TEST_F(InitOstSql, LookupsSumGroupsAsInFileMode) {
  checkTable(1000);
  EXPECT_NEAR(GetInitDolgKS(1001, 0, true), 555, 1e-9);
  checkListSave(1000);
  EXPECT_NEAR(GetInitDolgKS(1001, 0, true), 555, 1e-9);
}

TEST_F(InitOstFile, FirstOrganisationStartsFromTheTotalOnce) {
  EXPECT_EQ(InitOstPath(0), InitOstPath(1000).replace("initost.dat", "initost0.dat"));
  write(InitOstPath(1000), {ost(1001, 100)});
  {
    QFile f(InitOstPath(1000));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime);
  }
  ASSERT_FALSE(QFile::exists(InitOstPath(0)));
  EXPECT_NEAR(GetInitDolgKS(1001, 0, true), 100, 1e-9);
  ASSERT_TRUE(QFile::exists(InitOstPath(0)));
  EXPECT_EQ(QFileInfo(InitOstPath(0)).lastModified(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
  write(InitOstPath(1000), {ost(1001, 999)});  // the total changes later: no second copy
  EXPECT_NEAR(GetInitDolgKS(1001, 0, true), 100, 1e-9);
  EXPECT_NEAR(GetInitDolgKS(1001, 1000, true), 999, 1e-9);
  // Another organisation without a file: created empty.
  EXPECT_TRUE(LoadInitOstList(true, 1).empty());
  FreeInitOstList();
  EXPECT_TRUE(QFile::exists(InitOstPath(1)));
  EXPECT_EQ(QFileInfo(InitOstPath(1)).size(), 0);
}

TEST_F(InitOstFile, AFailedSaveKeepsTheOldBalances) {
  write(InitOstPath(1000), kTotal);
  ASSERT_TRUE(QDir().mkpath(InitOstPath(1000) + ".new"));  // the new file cannot be made
  EXPECT_ANY_THROW(WriteInitOstRecs(1000, {ost(1001, 1)}, true));
  EXPECT_EQ(ReadInitOstRecs(1000, true).size(), kTotal.size());
  EXPECT_FALSE(flatStoreLockHeld());
}

TEST_F(InitOstSql, AFailedSaveKeepsTheOldBalances) {
  exec(QStringLiteral("ALTER TABLE INIT_DOLG ADD CONSTRAINT CHK_TEST CHECK (INIT_DOLG_SUM_R < 1000)"));
  DataModCore().DisConnectDB();
  EXPECT_ANY_THROW(WriteInitOstRecs(1000, {ost(1001, 1), ost(1002, 5000)}, true));
  EXPECT_EQ(ReadInitOstRecs(1000, true).size(), kTotal.size());
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM INIT_DOLG WHERE INIT_DOLG_ORG_ID = 1000")), "5");
}

TEST_F(InitOstFile, EditorRowsListEveryCodeInGroupOrder) {
  write(InitOstPath(1000), {ost(1002, 150, 2.25), ost(7777, 12)});
  std::vector<TInitOstElem> rows = ReadInitOst(1000);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TInitOstElem& a, const TInitOstElem& b) { return CompareInitOst(a, b) < 0; });
  QStringList names;
  for (const TInitOstElem& e : rows) names << QString::number(e.Rec.Kod()) + ":" + e.Name.trimmed();
  // An unknown stored code keeps an empty name; accounts come first.
  EXPECT_EQ(names.join("|"), "-1:<< Учетные счета >>|7777:|1:Банк|0:Касса|50:Склад|101:<< Оптовики >>|1001:ИВАНОВ|"
                             "105:<< Розница >>|1002:ИВАНОВА|1003:ВАСИЛЬЕВ")
      << names.join("|").toStdString();
}

TEST(InitOstRows, AmountsShowInTheirColumnAndTypingMovesThem) {
  TInitOstElem e = TInitOstElem::CreateNewKl(1002, 105, QStringLiteral("ИВАНОВА"));
  e.Rec.setSumOstR(150);
  e.Rec.setSumOstV(7);
  EXPECT_EQ(InitOstCellText(e, 1), "   1002");
  EXPECT_EQ(InitOstCellText(e, 3).trimmed(), FmtKolType(12, 2, "n", 150).trimmed());
  EXPECT_EQ(InitOstCellText(e, 3).size(), 12);
  EXPECT_EQ(InitOstCellText(e, 4), "        -");
  EXPECT_TRUE(InitOstInGrid(e, 4, "40"));
  EXPECT_NEAR(e.Rec.SumOstR(), -40, 1e-9);
  EXPECT_EQ(InitOstCellText(e, 3), "        -");
  EXPECT_EQ(InitOstCellText(e, 4).trimmed(), FmtKolType(12, 2, "n", 40).trimmed());
  EXPECT_FALSE(InitOstInGrid(e, 3, "abc"));  // not a number: unchanged
  EXPECT_NEAR(e.Rec.SumOstR(), -40, 1e-9);
  EXPECT_FALSE(InitOstInGrid(e, 2, "5"));
  EXPECT_TRUE(InitOstInGrid(e, 3, "12,5"));
  EXPECT_NEAR(e.Rec.SumOstR(), 12.5, 1e-9);
  EXPECT_NEAR(e.Rec.SumOstV(), 7, 1e-9);
}

TEST_F(InitOstFile, EditorSaveDropsAmountsWithinHalfACent) {
  write(InitOstPath(3), {});
  TInitOstElem a = TInitOstElem::CreateNewElem(1001), b = TInitOstElem::CreateNewElem(1002),
               c = TInitOstElem::CreateNewElem(1003), g = TInitOstElem::CreateNewGr(101, "x");
  a.Rec.setSumOstR(0.004);
  b.Rec.setSumOstR(-0.006);
  c.Rec.setSumOstV(0.01);  // only the second amount: kept
  g.Rec.setSumOstR(10);
  SaveInitOstRows(3, {&a, &b, &c, &g}, true);
  const std::vector<TInitOst> got = ReadInitOstRecs(3, true);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].Kod(), 1002);
  EXPECT_EQ(got[1].Kod(), 1003);
}

// Another workstation replacing the balances while this one reads them:
// every read sees the old set or the new one whole, never a part.
TEST_F(InitOstFile, AReaderMeetsTheOldOrTheNewSetNeverAPart) {
  std::vector<TInitOst> small(500), large(3000);
  for (size_t i = 0; i < large.size(); ++i) {
    large[i] = ost(1001 + int(i), 1);
    if (i < small.size()) small[i] = ost(1001 + int(i), 1);
  }
  WriteInitOstRecs(1000, small, false);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (int i = 0; i < 60; ++i) WriteInitOstRecs(1000, i % 2 ? small : large, false);
    _exit(0);
  }
  int seen = 0;
  for (;;) {
    const size_t n = ReadInitOstRecs(1000, false).size();
    EXPECT_TRUE(n == small.size() || n == large.size()) << n;
    ++seen;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      break;
    }
  }
  EXPECT_GT(seen, 0);
  EXPECT_EQ(ReadInitOstRecs(1000, false).size(), small.size());  // the last write
}
