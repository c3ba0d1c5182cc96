// Saving and posting a sales invoice in SQL mode on the embedded engine.
#include <gtest/gtest.h>

#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "NaklTestData.h"
#include "support/DocSqlFixture.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/Nakl00.h"
#include "docs/invoices/Nakl07.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsMoney.h"
#include "base/Dates.h"
#include <QTemporaryDir>

namespace lmw::test {

namespace {
// A sleeper that runs a step of the other workstation instead of waiting.
class StepSleeper : public sys::Sleeper {
 public:
  // Gets the number of the pause, counted from 1. Left empty, a pause does nothing but raise the
  // counter.
  std::function<void(int call)> step;
  int calls = 0;
  // The requested time is ignored, so retry tests run without waiting. The counter is raised
  // before the step, so the first pause is call 1.
  void sleepMs(int) override {
    ++calls;
    if (step) step(calls);
  }
};
}  // namespace

// Runs invoices through the SQL store and checks three things side by side: the invoice in memory,
// the rows in the database and the messages shown. The usual path is goods(), fill(), Save() and
// then WorkClick(), which posts or cancels.
class NaklSaveSql : public DocSqlFixture {
 protected:
  StepSleeper steps;  // the other workstation's steps instead of pauses

  void SetUp() override {
    DocSqlFixture::SetUp();
    Globals& g = globals();
    g.ControlKol = true;
    // Automatic payments are off by default, so posting writes no balance rows unless a test turns
    // them on.
    g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
    // This operator code is expected in the stored header, and the money account below in the
    // automatic payment.
    g.CurOperCode = 3;
    g.DefShMoney = 100;
    sys::setSleeper(&steps);
  }

  // Adds goods at price 10 with the given stock and closes the connection afterwards. The sums in
  // the tests come from this price, for example 2 pieces make 20.
  Baz goods(double code, double kol) {
    const Baz b = addGoods({.code = code, .name = {}, .price = 10, .zc = 6, .ps = 1002}, 0, kol);
    dm->DisConnectDB();
    return b;
  }
  // Starts a new invoice in the same object: a fresh header and no old lines. Changes to the
  // header must therefore be made after this call, or they are lost.
  void fill(TNakl& nk, int32_t n, const std::vector<std::pair<Baz, double>>& rows) {
    nk.zn = newInvoiceHeader(n);
    nk.StGBody().FreeAll();
    for (const auto& [b, kol] : rows)
      nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, kol, b.p_c(), 0, 0, 0, QString())));
  }
  // Sums the stock rows of one article and returns the whole number as text. The cast drops
  // fractions, so it suits the whole quantities used here.
  QString stock(double code) {
    return scalar(QStringLiteral("SELECT CAST(SUM(k.KCC_KOL) AS INTEGER) FROM KCC k, BAZA b "
                                 "WHERE b.BAZA_ID = k.KCC_ID AND b.BAZA_MODEL = %1 AND k.KCC_H = 0")
                      .arg(code));
  }
  int count(int code) const { return shownCount(code); }
};

TEST_F(NaklSaveSql, NewInvoiceIsStoredWholeThenPostedAndCancelled) {
  const Baz a = goods(501, 10), b = goods(502, 4);
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {{a, 3}, {b, 4}});
  nk.SaveClick();
  ASSERT_TRUE(nk.zn.f2());
  EXPECT_EQ(scalar("SELECT NZ_N || '|' || NZ_F2 || '|' || NZ_OPER FROM NZ"), "1|1|3");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT"), "2");

  // The first click posts: 10 - 3 = 7 and 4 - 4 = 0. The second click on the same button cancels
  // and gives both quantities back. NZ_LASTWORK goes up on both, so it is 2 at the end while NZ_F1
  // is back to 0.
  nk.WorkClick();
  EXPECT_TRUE(nk.zn.f1());
  EXPECT_EQ(count(21), 1);
  EXPECT_EQ(stock(501), "7");
  EXPECT_EQ(stock(502), "0");
  EXPECT_EQ(scalar("SELECT NZ_F1 || '|' || NZ_LASTWORK FROM NZ"), "1|1");

  nk.WorkClick();
  EXPECT_EQ(count(20), 1);
  EXPECT_EQ(stock(501), "10");
  EXPECT_EQ(stock(502), "4");
  EXPECT_EQ(scalar("SELECT NZ_F1 || '|' || NZ_LASTWORK FROM NZ"), "0|2");
}

TEST_F(NaklSaveSql, TakenNumberTakesTheHighestPlusOne) {
  const Baz a = goods(501, 10);
  TNakl other(QStringLiteral("B"));
  fill(other, 7, {{a, 1}});
  other.Save();
  // fill() gives the object a new header, so this is a second invoice and does not rewrite number
  // 7.
  fill(other, 3, {{a, 1}});
  other.Save();
  TNakl nk(QStringLiteral("FormNakl"));
  int asked = 0;
  // Answer 22 asks for a new number. Numbers 3 and 7 are stored, so the invoice gets 7 + 1 = 8 and
  // not the free number 4. The counter shows that one question was enough.
  nk.chooseSaveMode = [&](bool) {
    ++asked;
    return 22;
  };
  fill(nk, 3, {{a, 2}});
  nk.Save();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(nk.zn.n(), 8);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "3");
}

TEST_F(NaklSaveSql, RewriteReplacesTheStoredCopy) {
  const Baz a = goods(501, 10);
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 4, {{a, 1}});
  nk.Save();
  // The argument says whether a rewrite is on offer: 1 accepts it, 2 leaves the invoice unwritten.
  nk.chooseSaveMode = [](bool rewrite) { return rewrite ? 1 : 2; };
  fill(nk, 4, {{a, 2}, {a, 3}});
  nk.Save();
  EXPECT_TRUE(nk.zn.f2());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "1");
  // 2 + 3 = 5; a sum of 6 would mean that the line of the old copy had stayed.
  EXPECT_EQ(scalar("SELECT CAST(SUM(KOL) AS INTEGER) FROM NT"), "5");
}

TEST_F(NaklSaveSql, AFailedRewriteKeepsTheStoredCopy) {
  const Baz a = goods(501, 10);
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 4, {{a, 1}});
  nk.zn.setPrim(QStringLiteral("первая"));
  nk.Save();
  ASSERT_TRUE(nk.zn.f2());
  // The second line of the new copy cannot be stored.
  exec("ALTER TABLE NT ADD CONSTRAINT CK_NT_TEST CHECK (KOL <> 666)");
  DataMod().DisConnectDB();
  nk.chooseSaveMode = [](bool rewrite) { return rewrite ? 1 : 2; };
  fill(nk, 4, {{a, 2}, {a, 666}});
  nk.zn.setPrim(QStringLiteral("вторая"));
  nk.Save();
  EXPECT_FALSE(nk.zn.f2());
  EXPECT_EQ(count(24), 1);
  // The old remark, the single line and its quantity 1 must all be back, so removing the old copy
  // and writing the new one have to be undone together.
  EXPECT_EQ(scalar("SELECT COUNT(*) || '|' || MAX(NZ_PRIM) FROM NZ"), "1|первая");
  EXPECT_EQ(scalar("SELECT COUNT(*) || '|' || CAST(SUM(KOL) AS INTEGER) FROM NT"), "1|1");
}

TEST_F(NaklSaveSql, ARewriteNeverReplacesAnInvoiceExpendedMeanwhile) {
  const Baz a = goods(501, 10);
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 4, {{a, 1}});
  nk.Save();
  // The header is copied before the other station posts, so it still says "not posted".
  // ReplaceNkl() must go by the stored flag and return 0, leaving the old quantity 1 and not 5.
  Naklad_1 copy = nk.zn;
  exec("UPDATE NZ SET NZ_F1 = 1 WHERE NZ_N = 4");
  std::vector<Prihod_2> lines(1);
  lines[0].setKol(5);
  EXPECT_EQ(DataMod().ReplaceNkl(4, copy, lines), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) || '|' || MAX(NZ_F1) FROM NZ"), "1|1");
  EXPECT_EQ(scalar("SELECT CAST(SUM(KOL) AS INTEGER) FROM NT"), "1");
}

TEST_F(NaklSaveSql, ExpendedElsewhereBetweenLoadAndPostingIsRefused) {
  const Baz a = goods(501, 10);
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {{a, 3}});
  nk.Save();
  exec("UPDATE NZ SET NZ_F1 = 1 WHERE NZ_N = 1");
  nk.WorkClick();
  EXPECT_EQ(count(23), 1);
  EXPECT_FALSE(nk.zn.f1());
  EXPECT_EQ(stock(501), "10");
  // This refusal is a final answer and not an engine error, so there is no pause and no further
  // attempt.
  EXPECT_EQ(steps.calls, 0);
}

TEST_F(NaklSaveSql, ShortStockListsEveryShortLineAndRollsBack) {
  const Baz a = goods(501, 2), b = goods(502, 1);
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {{a, 3}, {b, 5}});
  nk.Save();
  nk.WorkClick();
  EXPECT_FALSE(nk.zn.f1());
  EXPECT_EQ(stock(501), "2");
  EXPECT_EQ(stock(502), "1");
  bool both = false;
  // Looks for one message that names both lines, as separate messages would not do. The space
  // after the number keeps "строка 1" from matching "строка 10".
  for (const MsgRequest& r : boxes.rec.journal)
    both = both || (r.text.contains(QStringLiteral("строка 1 ")) && r.text.contains(QStringLiteral("строка 2 ")));
  EXPECT_TRUE(both);
}

// Another workstation holds the header row in an uncommitted change: the
// posting meets a lock conflict, rolls back and retries.
class NaklSaveSqlRetry : public NaklSaveSql {
 protected:
  fb::Connection other;
  std::unique_ptr<fb::Transaction> otherT;
  // Changes the header row on a connection of its own and leaves the transaction open, which locks
  // the row. Call it after Save(): the row must exist, and the save itself must not run into the
  // lock.
  void hold() {
    other.open(db.params);
    otherT = std::make_unique<fb::Transaction>(other, fb::TransOptions::write());
    fb::Query q(other, otherT.get());
    q.setSql(QStringLiteral("UPDATE NZ SET NZ_PRIM = 'занято' WHERE NZ_N = 1"));
    q.execute();
  }
  void TearDown() override {
    // The open transaction has to end before the base class takes down the database, and before
    // its connection is destroyed.
    if (otherT && otherT->active()) otherT->rollback();
    otherT.reset();
    NaklSaveSql::TearDown();
  }
};

TEST_F(NaklSaveSqlRetry, AnEngineErrorIsRolledBackAndRetriedUntilItPasses) {
  const Baz a = goods(501, 10);
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {{a, 3}});
  nk.Save();
  hold();
  // Attempts one and two fail, each followed by a pause. The second pause releases the row, so the
  // third attempt passes with two pauses counted.
  steps.step = [&](int call) {
    if (call == 2) otherT->rollback();  // the other ends after two failures
  };
  nk.WorkClick();
  EXPECT_EQ(steps.calls, 2);
  EXPECT_TRUE(nk.zn.f1());
  EXPECT_EQ(count(21), 1);
  EXPECT_EQ(stock(501), "7");
  // NZ_LASTWORK is 1 and not 3: the failed attempts left nothing behind.
  EXPECT_EQ(scalar("SELECT NZ_F1 || '|' || NZ_LASTWORK FROM NZ"), "1|1");
}

TEST_F(NaklSaveSqlRetry, PastTheBoundMessage221AndNothingChanged) {
  const Baz a = goods(501, 10);
  TNakl nk(QStringLiteral("FormNakl"));
  // Three attempts have pauses only between them, hence two. The step is not set, so the row stays
  // locked throughout.
  nk.SqlPostAttempts = 3;
  fill(nk, 1, {{a, 3}});
  nk.Save();
  hold();
  nk.WorkClick();
  EXPECT_EQ(steps.calls, 2);
  EXPECT_EQ(count(221), 1);
  EXPECT_FALSE(nk.zn.f1());
  otherT->rollback();
  EXPECT_EQ(stock(501), "10");
  EXPECT_EQ(scalar("SELECT NZ_F1 || '|' || NZ_LASTWORK FROM NZ"), "0|0");
}

TEST_F(NaklSaveSql, AutomaticPaymentGoesToBalansAndIsRemovedOnCancel) {
  globals().AutoBl = true;
  const Baz a = goods(501, 10);
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 6, {{a, 2}});
  nk.Save();
  nk.WorkClick();
  EXPECT_EQ(count(28), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS WHERE BALANS_DOCKOD = 2 AND BALANS_DNOM = 6"), "1");
  // Two pieces at 10 make 20, booked to account 100 from DefShMoney.
  EXPECT_EQ(scalar("SELECT CAST(BALANS_SUM AS INTEGER) || '|' || BALANS_KODP FROM BALANS"), "20|100");
  nk.WorkClick();
  EXPECT_EQ(count(29), 1);
  // Rows with a negative BALANS_N are left out of the count, so a payment removed by such a mark
  // also passes.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS WHERE BALANS_DNOM = 6 AND BALANS_N >= 0"), "0");
}

TEST_F(NaklSaveSql, ReserveAndOrderAreFileModeOnly) {
  TNakl nk(QStringLiteral("FormNakl"));
  nk.RezervClick();
  nk.ZakazClick();
  EXPECT_EQ(count(300), 2);
}

}  // namespace lmw::test

namespace lmw::test {

TEST_F(NaklSaveSql, ANumberStoredMeanwhileIsNotLostOnWrite) {
  const Baz a = goods(501, 10);
  TNakl other(QStringLiteral("B"));
  fill(other, 5, {{a, 1}});
  other.Save();
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 5, {{a, 2}});
  // Sets the stored flag by hand and goes straight to the write, past the number check in Save().
  // The write itself must notice that 5 is taken and move on to 6, without the failure message 24.
  nk.zn.setF2(true);
  nk.WriteFile();  // as if the number check ran before the other's commit
  EXPECT_TRUE(nk.zn.f2());
  EXPECT_EQ(nk.zn.n(), 6);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ WHERE NZ_N = 5"), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT"), "2");
  EXPECT_EQ(count(24), 0);
}

}  // namespace lmw::test

#include <QDir>
#include <QFile>
#include "platform/fs/Path.h"

namespace lmw::test {

// Adds a common directory of its own, so a test can supply the Global.ini with its rules before it
// saves.
class NaklRulesSql : public NaklSaveSql {
 protected:
  QTemporaryDir common;
  void SetUp() override {
    NaklSaveSql::SetUp();
    globals().DirCommon = common.path();
  }
  // The file is closed when the function returns, so the text is on disk before the invoice is
  // saved.
  void writeGlobal(const QString& body) {
    QFile f(fs::joinPath(common.path(), QStringLiteral("Global.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body.toUtf8());
  }
};

TEST_F(NaklRulesSql, DeliverySumIsSpreadOverTheLinesAndLoggedUnderTheFinalNumber) {
  globals().ConfigCode = QStringLiteral("Tarin");
  writeGlobal(QStringLiteral("[Delivery]\nDocType=1\n"));
  dm->UpdateDeliveryInfo(1001, 2, 150, 0, -1);
  dm->DisConnectDB();
  const Baz a = goods(501, 1000);
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {{a, 100}});  // 1000 at the accounting price
  // The same kind as DocType in the ini, so the delivery rule applies to this invoice.
  nk.zn.setProv(1);
  nk.Save();
  ASSERT_TRUE(nk.zn.f2());
  // The 150 is spread over 1000: (1000 + 150) / 100 pieces = 11.5 each.
  EXPECT_DOUBLE_EQ(nk.BodyItem(0)->tl.czg(), 11.5);
  bool told = false;
  for (const MsgRequest& r : boxes.rec.journal)
    told = told || r.text == QStringLiteral("В накладной будет сделана наценка на сумму 150 руб. !");
  EXPECT_TRUE(told);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM DELIVERY_LOG"), "1");
}

TEST_F(NaklRulesSql, NothingOfTheDeliveryIsRecordedWhenTheInvoiceIsNotWritten) {
  globals().ConfigCode = QStringLiteral("Tarin");
  writeGlobal(QStringLiteral("[Delivery]\nDocType=1\n"));
  dm->UpdateDeliveryInfo(1001, 2, 150, 0, -1);
  dm->DisConnectDB();
  const Baz a = goods(501, 1000);
  TNakl other(QStringLiteral("B"));
  fill(other, 1, {{a, 1}});
  // Kind 3 is not the DocType of the ini, so saving this invoice logs no delivery and the zero
  // below holds for both invoices.
  other.zn.setProv(3);
  other.Save();
  TNakl nk(QStringLiteral("FormNakl"));
  nk.chooseSaveMode = [](bool) { return 2; };  // do not write
  fill(nk, 1, {{a, 100}});
  nk.zn.setProv(1);
  nk.Save();
  EXPECT_FALSE(nk.zn.f2());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM DELIVERY_LOG"), "0");
}

TEST_F(NaklRulesSql, BonusPointsCoverTheInvoiceAndTheSpendingIsRecorded) {
  globals().UseBonus = true;
  dm->UpdateBonusInfo(50, 1001, EncodeDateSafe(1, 3, 24), false, 300, 0, 0);
  dm->DisConnectDB();
  const Baz a = goods(501, 100);
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 7, {{a, 20}});  // 200
  // The answer is queued first, because the question comes up inside Save().
  boxes.rec.queueAnswer(MsgResult::Yes);
  nk.Save();
  ASSERT_TRUE(nk.zn.f2());
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal[0].text,
            QStringLiteral("У клиента имеется 300 бонусов.\r\nИспользовать 200 бонусов для скидки ?"));
  // 200 of the 300 points cover 20 pieces at 10 in full, so the price falls to 0 and 100 points
  // remain.
  EXPECT_DOUBLE_EQ(nk.BodyItem(0)->tl.czg(), 0);
  dm->DisConnectDB();
  EXPECT_DOUBLE_EQ(dm->SelectBonusSumItog(1001), 100);
}

}  // namespace lmw::test

namespace lmw::test {

TEST_F(NaklSaveSqlRetry, UnattendedPostingRetriesUntilTheOtherEnds) {
  const Baz a = goods(501, 10);
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {{a, 3}});
  ASSERT_EQ(nk.SaveNotQ(), 1);
  hold();
  steps.step = [&](int call) {
    // The unattended path must last through three failures and pass at the fourth attempt, without
    // a single message on the way.
    if (call == 3) otherT->rollback();
  };
  nk.AcceptNotQ();
  EXPECT_EQ(steps.calls, 3);
  EXPECT_TRUE(nk.zn.f1());
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(stock(501), "7");
}

}  // namespace lmw::test

namespace lmw::test {

TEST_F(NaklSaveSql, PostingUnderVarnetBindsACarOfTheInvoicesFirm) {
  globals().ConfigCode = QStringLiteral("Varnet");
  // Of the three drivers only the second fits: the first belongs to firms 2 and 3, and the third
  // belongs to firm 1 but is marked deleted.
  exec("INSERT INTO CAR_DRIVE (ID, DRIVE_NAME, ORG_INFO, FLAG_DEL) VALUES (1, 'Петров', '2;3', 0)");
  exec("INSERT INTO CAR_DRIVE (ID, DRIVE_NAME, ORG_INFO, FLAG_DEL) VALUES (2, 'Сидоров', '1', 0)");
  exec("INSERT INTO CAR_DRIVE (ID, DRIVE_NAME, ORG_INFO, FLAG_DEL) VALUES (3, 'Иванов', '1', 1)");
  const Baz a = goods(501, 10);
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 1, {{a, 1}});
  nk.zn.setOrg_code(0);  // firm 1
  nk.Save();
  nk.WorkClick();
  ASSERT_TRUE(nk.zn.f1());
  EXPECT_EQ(scalar("SELECT CAR_ID FROM CAR_DOC_ID WHERE DOC_N = 1"), "2");
  nk.GetRecCarDrive();
  EXPECT_EQ(nk.RecCarDrive.DriveName, QStringLiteral("Сидоров"));
  globals().ConfigCode.clear();
}

}  // namespace lmw::test

namespace lmw::test {

TEST_F(NaklSaveSql, TwoStationsPostingTheSameGoodsBothLeaveTheStock) {
  const Baz a = goods(501, 10);
  TNakl one(QStringLiteral("A")), two(QStringLiteral("B"));
  fill(one, 1, {{a, 3}});
  one.Save();
  fill(two, 2, {{a, 5}});
  two.Save();
  // Both invoices were filled from the same stock of 10. Each posting must subtract from what is
  // stored at that moment: 10 - 3 - 5 = 2, where a stale figure would give 5.
  one.WorkClick();
  two.WorkClick();
  EXPECT_EQ(stock(501), "2");
  EXPECT_EQ(count(21), 2);
}

// The fast wholesale and additional form invoices post in the same one
// document transaction: a short line leaves every line's stock and the
// header as they were.
TEST_F(NaklSaveSql, VariantsPostInOneTransaction) {
  const Baz a = goods(501, 10), b = goods(502, 2);
  std::unique_ptr<TNakl> variants[] = {std::make_unique<TNakl07>(QStringLiteral("FormNakl07")),
                                       std::make_unique<TNakl0>(QStringLiteral("FormNakl00"))};
  int32_t n = 1;
  for (auto& nk : variants) {
    // The first line could be served and the second can't, 5 against 2, so the 3 pieces of the
    // first must stay in stock too.
    fill(*nk, n, {{a, 3}, {b, 5}});
    nk->SaveClick();
    ASSERT_TRUE(nk->zn.f2());
    nk->WorkClick();  // line 2 runs short: nothing moves
    EXPECT_FALSE(nk->zn.f1()) << n;
    EXPECT_EQ(stock(501), "10") << n;
    EXPECT_EQ(stock(502), "2") << n;
    EXPECT_EQ(scalar(QStringLiteral("SELECT NZ_F1 FROM NZ WHERE NZ_N = %1").arg(n)), "0");
    // Changed in the loaded invoice with no SaveClick() after it. The posting works with the new
    // quantity: 2 - 2 = 0.
    nk->BodyItem(nk->StGBody().Count() - 1)->tl.setKol(2);
    nk->WorkClick();
    EXPECT_TRUE(nk->zn.f1()) << n;
    EXPECT_EQ(stock(501), "7") << n;
    EXPECT_EQ(stock(502), "0") << n;
    EXPECT_EQ(scalar(QStringLiteral("SELECT NZ_F1 FROM NZ WHERE NZ_N = %1").arg(n)), "1");
    // Besides testing the cancel, this restores 10 and 2, from which the second variant starts.
    nk->WorkClick();  // the cancel gives the stock back
    EXPECT_EQ(stock(501), "10") << n;
    EXPECT_EQ(stock(502), "2") << n;
    ++n;
  }
}

}  // namespace lmw::test
