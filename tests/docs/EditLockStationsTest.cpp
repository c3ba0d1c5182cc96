// Two workstations on one Firebird server of the test's own take one posted
// document for editing ("Редакт."): the second is told who has it, as a
// held window tells, and is asked nothing; once the first has closed its
// editor or saved, the second may edit. Each workstation is its own data
// module (its own attachment) serving the shared procedures, as the start
// of SQL mode installs it; the editors read the documents through the
// program's.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>
#include <vector>

#include "NaklTestData.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "db/DataMod.h"
#include "docs/invoices/Nakl.h"
#include "docs/receipts/Prh.h"
#include "docs/transfers/VNkl.h"
#include "docs/repr/RePr.h"
#include "model/docs/NkElem.h"
#include "store/records/RecordsDocs.h"
#include "support/FbServer.h"
#include "support/SqlWorkers.h"

namespace lmw::test {

namespace {

const QString kHeld = QStringLiteral("Работа с этим окном блокирована\n\r");

Prihod_2 editLine() {
  Prihod_2 t;
  t.setNn(1001);
  t.setName(QStringLiteral("Мыло"));
  t.setKol(1);
  t.setCz(5);
  t.setCen(10);
  t.setCzg(6);
  t.setSum(6);
  return t;
}

class EditLockStations : public ::testing::Test {
 protected:
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  LoopbackServer srv;
  std::unique_ptr<ServerStation> first, second;

  void SetUp() override {
    ASSERT_TRUE(QFile::exists("/usr/sbin/firebird")) << "the Firebird server is not installed";
    ASSERT_TRUE(srv.start()) << srv.error.toStdString();
    const QString file = srv.root.filePath("main.fdb");
    ASSERT_NO_FATAL_FAILURE(newServerDatabase(file));
    useServer(srv.params(file));
    Globals& g = globals();
    g.FlagVideoS = false;
    g.StopEdit = false;
    DataMod().DisConnectDB();
    DataMod().TestFormatSQL();
    first.reset(new ServerStation(QStringLiteral("Иванова"), QStringLiteral("ivanova"), QStringLiteral("KASSA1")));
    second.reset(new ServerStation(QStringLiteral("Петров"), QStringLiteral("petrov"), QStringLiteral("SKLAD2")));
  }
  void TearDown() override {
    setSqlServices(nullptr);
    DataMod().DisConnectDB();
  }

  // Sales invoices 1 and 2, both posted.
  void postedInvoices() {
    for (int n : {1, 2}) {
      Naklad_1 z = stationInvoice(n);
      z.setF1(true);
      ASSERT_GT(DataMod().SaveNewNkl(z, {editLine()}), 0) << DataMod().lastError().toStdString();
    }
  }
  // The messages since the last look, cleared.
  QList<MsgRequest> told() {
    QList<MsgRequest> j = boxes.rec.journal;
    boxes.rec.clear();
    return j;
  }
  // An invoice editor on invoice n, its "Редакт." answered yes.
  std::unique_ptr<TNakl> editInvoice(int n) {
    auto e = std::make_unique<TNakl>(QStringLiteral("FormNakl"));
    e->Find(3, n);
    EXPECT_EQ(e->zn.n(), n);
    boxes.rec.queueAnswer(MsgResult::Yes);
    e->Red();
    return e;
  }
  // The second workstation's attempt was refused, naming the first.
  void toldHeldByFirst(const TDocStandart& e) {
    EXPECT_FALSE(e.FEdit);
    const QList<MsgRequest> j = told();
    ASSERT_EQ(j.size(), 1) << "told nothing, or asked the question as well";
    EXPECT_EQ(j[0].caption, QStringLiteral("Блокировка"));
    EXPECT_TRUE(j[0].text.startsWith(kHeld)) << j[0].text.toStdString();
    EXPECT_TRUE(j[0].text.endsWith(first->holder())) << j[0].text.toStdString();
    boxes.rec.answers.clear();
  }
};

}  // namespace

TEST_F(EditLockStations, TheSecondIsToldWhoEditsAPostedInvoiceUntilTheFirstClosesItsEditor) {
  ASSERT_NO_FATAL_FAILURE(postedInvoices());
  first->here();
  std::unique_ptr<TNakl> a = editInvoice(2);
  ASSERT_TRUE(a->FEdit);
  const QList<MsgRequest> asked = told();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].caption, QStringLiteral("Вопрос"));

  second->here();
  std::unique_ptr<TNakl> b = editInvoice(2);
  ASSERT_NO_FATAL_FAILURE(toldHeldByFirst(*b));
  // Another invoice is free to the second.
  std::unique_ptr<TNakl> other = editInvoice(1);
  EXPECT_TRUE(other->FEdit);
  told();

  // The first closes its editor without saving: the second may edit.
  first->here();
  a.reset();
  second->here();
  boxes.rec.queueAnswer(MsgResult::Yes);
  b->Red();
  EXPECT_TRUE(b->FEdit);
  const QList<MsgRequest> j = told();
  ASSERT_EQ(j.size(), 1);
  EXPECT_EQ(j[0].caption, QStringLiteral("Вопрос"));

  // Now the first is told it is the second's.
  first->here();
  std::unique_ptr<TNakl> again = editInvoice(2);
  EXPECT_FALSE(again->FEdit);
  const QList<MsgRequest> k = told();
  ASSERT_EQ(k.size(), 1);
  EXPECT_TRUE(k[0].text.endsWith(second->holder())) << k[0].text.toStdString();
  boxes.rec.answers.clear();
}

TEST_F(EditLockStations, AnEditThatStopsAtTheQuestionOrEndsInASaveLetsTheInvoiceGo) {
  ASSERT_NO_FATAL_FAILURE(postedInvoices());
  // The first answers no: it does not edit and holds nothing.
  first->here();
  auto a = std::make_unique<TNakl>(QStringLiteral("FormNakl"));
  a->Find(3, 2);
  boxes.rec.queueAnswer(MsgResult::No);
  a->Red();
  EXPECT_FALSE(a->FEdit);
  told();
  second->here();
  std::unique_ptr<TNakl> b = editInvoice(2);
  ASSERT_TRUE(b->FEdit);
  told();

  // The second saves its copy under the next number: the edit is over and
  // the first may take invoice 2 while the second's editor stays open.
  b->chooseSaveMode = [](bool) { return 21; };
  b->Save();
  ASSERT_TRUE(b->zn.f2()) << DataMod().lastError().toStdString();
  EXPECT_NE(b->zn.n(), 2);
  EXPECT_FALSE(b->FEdit);
  told();
  first->here();
  boxes.rec.queueAnswer(MsgResult::Yes);
  a->Find(3, 2);
  a->Red();
  EXPECT_TRUE(a->FEdit);
  for (const MsgRequest& r : told()) EXPECT_FALSE(r.text.startsWith(kHeld)) << r.text.toStdString();
}

// Every kind of stored document with "Редакт." is held the same way, each
// kind by its own numbers: a receipt 2 held elsewhere leaves the invoice 2,
// transfer 2 and revaluation act 2 free.
TEST_F(EditLockStations, ReceiptsTransfersAndRevaluationActsAreHeldByKindAndNumber) {
  ASSERT_NO_FATAL_FAILURE(postedInvoices());
  Prihod_1 zp;
  zp.setN(2);
  zp.setD(15);
  zp.setM(3);
  zp.setG(24);
  zp.setK_p(1002);
  zp.setF2(true);
  ASSERT_GT(DataMod().SaveNewPrh(zp, {editLine()}), 0) << DataMod().lastError().toStdString();
  Vdok_1 zv;
  zv.setN(2);
  zv.setD(15);
  zv.setM(3);
  zv.setG(24);
  zv.setHp(1);
  zv.setF2(true);
  ASSERT_GT(DataMod().SaveNewVnk(zv, {editLine()}), 0) << DataMod().lastError().toStdString();
  Prihod_1 za = zp;
  ASSERT_GT(DataMod().SaveNewAkt(za, {editLine()}), 0) << DataMod().lastError().toStdString();

  first->here();
  TPrh p(QStringLiteral("FormPrh"));
  p.Find(3, 2);
  ASSERT_EQ(p.zp.n(), 2);
  p.Red();
  ASSERT_TRUE(p.FEdit);
  TVNkl v(QStringLiteral("FormVNkl"));
  v.Find(3, 2);
  v.Red();
  ASSERT_TRUE(v.FEdit);
  TRePr r(QStringLiteral("FormRePr"));
  r.Find(3, 2);
  r.Red();
  ASSERT_TRUE(r.FEdit);
  told();

  second->here();
  TPrh p2(QStringLiteral("FormPrh"));
  p2.Find(3, 2);
  p2.Red();
  ASSERT_NO_FATAL_FAILURE(toldHeldByFirst(p2));
  TVNkl v2(QStringLiteral("FormVNkl"));
  v2.Find(3, 2);
  v2.Red();
  ASSERT_NO_FATAL_FAILURE(toldHeldByFirst(v2));
  TRePr r2(QStringLiteral("FormRePr"));
  r2.Find(3, 2);
  r2.Red();
  ASSERT_NO_FATAL_FAILURE(toldHeldByFirst(r2));
  std::unique_ptr<TNakl> n2 = editInvoice(2);
  EXPECT_TRUE(n2->FEdit);
}

}  // namespace lmw::test
