// Two workstations on one Firebird server of the test's own change one
// money operation: while the first one's editor is open, the second is told
// who has it and its editor does not open; once the first has confirmed, the
// second may change it.
#include <gtest/gtest.h>

#include <QFile>

#include "MoneyFixture.h"
#include "base/messages/MessageBox.h"
#include "db/DataMod.h"
#include "docs/money/MoneyJournal.h"
#include "support/FbServer.h"
#include "support/SqlWorkers.h"

using namespace lmw;
using namespace lmw::money;

namespace {

class MoneyEditStations : public test::MoneyFile {
 protected:
  test::LoopbackServer srv;
  void SetUp() override {
    test::MoneyFile::SetUp();
    ASSERT_TRUE(QFile::exists("/usr/sbin/firebird")) << "the Firebird server is not installed";
    ASSERT_TRUE(srv.start()) << srv.error.toStdString();
    const QString file = srv.root.filePath("main.fdb");
    ASSERT_NO_FATAL_FAILURE(test::newServerDatabase(file));
    test::useServer(srv.params(file));
    DataMod().DisConnectDB();
  }
  void TearDown() override {
    setSqlServices(nullptr);
    DataMod().DisConnectDB();
    globals().FlagSQL = false;
    test::MoneyFile::TearDown();
  }
  static EditorRun sets(double sum) {
    return [sum](EditorKind) {
      moneyState().AccEditRec.setSum(sum);
      return true;
    };
  }
  static void open(TMoneyJournal& j) {
    j.SetDefaultPeriod(0);
    j.StGListSetData();
  }
};

}  // namespace

TEST_F(MoneyEditStations, TheSecondIsToldWhoChangesTheOperationUntilTheFirstHasDone) {
  test::ServerStation first(QStringLiteral("Иванова"), QStringLiteral("ivanova"), QStringLiteral("KASSA1"));
  test::ServerStation second(QStringLiteral("Петров"), QStringLiteral("petrov"), QStringLiteral("SKLAD2"));
  first.here();
  TMoneyJournal a;
  open(a);
  TTopRec& t = moneyState().TopSelRec;
  t.setCodeSdal(1), t.setKodKlSdal(1001), t.setCodePol(0), t.setKodShPol(0);
  ASSERT_GE(a.Insert(sets(100)), 0);
  ASSERT_EQ(a.StGList.size(), 1u);
  boxes.rec.clear();

  // While the first one's editor is open, the second tries the same row.
  bool secondEdited = false;
  int secondResult = 0;
  QList<MsgRequest> secondTold;
  const int firstResult = a.Change(0, [&](EditorKind k) {
    second.here();
    TMoneyJournal b;
    open(b);
    secondResult = b.Change(0, [&](EditorKind) { return secondEdited = true; });
    secondTold = boxes.rec.journal;
    boxes.rec.clear();
    first.here();
    return sets(120)(k);
  });
  EXPECT_GE(firstResult, 0);
  EXPECT_EQ(secondResult, -1);
  EXPECT_FALSE(secondEdited);
  ASSERT_EQ(secondTold.size(), 1);
  EXPECT_EQ(secondTold[0].caption, QStringLiteral("Блокировка"));
  EXPECT_TRUE(secondTold[0].text.startsWith(QStringLiteral("Работа с этим окном блокирована\n\r")))
      << secondTold[0].text.toStdString();
  EXPECT_TRUE(secondTold[0].text.endsWith(first.holder())) << secondTold[0].text.toStdString();

  // The first has confirmed: the second changes the operation it reads.
  second.here();
  TMoneyJournal b;
  open(b);
  ASSERT_EQ(b.StGList.size(), 1u);
  EXPECT_EQ(b.StGList[0].bl.Sum(), 120);
  EXPECT_GE(b.Change(0, sets(130)), 0);
  open(b);
  EXPECT_EQ(b.StGList[0].bl.Sum(), 130);
  for (const MsgRequest& r : boxes.rec.journal) EXPECT_NE(r.caption, QStringLiteral("Блокировка"));
}
