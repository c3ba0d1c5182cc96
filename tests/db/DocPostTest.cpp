/*
 * Posts and un-posts documents with PostDocumentSQL and checks batches in BAZA, stock in KCC and
 * the stamps on the header. A test saves an unposted document, then passes its header with a
 * routine that moves the stock of the lines; posting runs that routine in a transaction and either
 * commits it with the header or rolls both back. The clock, the message boxes and the retry pause
 * are replaced, so stamps are exact, messages can be counted and no test really waits. One test
 * runs two data modules on two threads to force a lock conflict.
 */
#include "db/docs/DocPost.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "support/SqlFixture.h"
#include "base/messages/MessageBox.h"
#include "platform/fb/Error.h"
#include "platform/sys/Clock.h"
#include "model/goods/BzElem.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

using namespace lmw;

namespace {

// Apart from kol, the result depends on nn and cen alone, so two calls with the same pair describe
// the same batch whatever their quantities. The conflict test relies on this to make two invoices
// meet on one batch. Cz is 0.8 of the price: 30 gives 24.
Prihod_2 docPostLine(double nn, double kol, double cen) {
  Prihod_2 l;
  l.setNn(nn);
  l.setName(QStringLiteral("Товар %1").arg(nn));
  l.setKol(kol);
  l.setCen(cen);
  l.setSum(cen);
  l.setCz(cen * 0.8);
  l.setCzg(cen);
  l.setPst(1001);
  l.setDt_r(440305);
  l.setDt_pr(440305);
  return l;
}

// The sales invoice's routine: each line leaves the invoice's account.
DocLineRoutine docPostSale(std::vector<Prihod_2> lines, int32_t h, bool post = true, bool control = false) {
  // The lines are captured by copy, so the routine does not depend on the caller's vector and can
  // be run again on a second attempt.
  return [=](TDataMod& d, QStringList& problems) {
    for (const Prihod_2& l : lines) {
      // Posting subtracts the quantity and un-posting adds it back. With control on, a negative
      // remainder names the goods but the loop goes on, so one run reports the short lines
      // together.
      const double left = MoveLineStock(d, l, h, post ? -l.kol() : l.kol());
      if (control && left < 0) problems << l.name();
    }
  };
}

// A sleeper that runs a step of the other workstation instead of waiting.
class StepSleeper : public sys::Sleeper {
 public:
  std::function<void()> step;
  int calls = 0;
  int lastMs = 0;
  void sleepMs(int ms) override {
    // The count goes up before the step runs, so a step can recognise the first pause by calls ==
    // 1. Without a step the pause returns at once.
    ++calls;
    lastMs = ms;
    if (step) step();
  }
};

class DocPost : public test::SqlFixture {
 protected:
  // The fixed clock is what allows the time stamped on a posted header to be compared as an exact
  // string.
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  StepSleeper sleeper;

  void SetUp() override {
    SqlFixture::SetUp();
    // The sleeper is installed process-wide, so pauses from any thread or data module in a test
    // arrive at this object.
    sys::setSleeper(&sleeper);
    globals().CurOperCode = 7;
  }
  // The sleeper is a member of this fixture and dies with it, so the global pointer has to be
  // moved off it before destruction.
  void TearDown() override { sys::setSleeper(&time.sleeper); }

  // LastWork starts at 4, so one posting is expected to leave 5. A failed save is reported with
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  Naklad_1 saveInvoice(int32_t n, const std::vector<Prihod_2>& lines, int32_t h = 1) {
    Naklad_1 z;
    z.setN(n);
    z.setH(static_cast<int16_t>(h));
    z.setKod(2001);
    z.setD(5);
    z.setM(3);
    z.setG(24);
    z.setF2(true);
    z.setLastWork(4);
    EXPECT_GT(dm->SaveNewNkl(z, lines), 0) << dm->lastError().toStdString();
    return z;
  }
  // Adds up the account's stock over the batches of one goods code, so quantities at different
  // prices can cancel out. Nothing is received beforehand in most tests, which is why sales show
  // as negative stock.
  QString stock(double nn, int32_t h = 1) {
    return scalar(QStringLiteral("SELECT CAST(SUM(k.KCC_KOL) AS INTEGER) FROM KCC k, BAZA b "
                                 "WHERE b.BAZA_ID = k.KCC_ID AND b.BAZA_MODEL = %1 AND k.KCC_H = %2")
                      .arg(nn)
                      .arg(h));
  }
};

TEST_F(DocPost, PostingMakesTheBatchMovesStockAndStampsTheHeader) {
  const std::vector<Prihod_2> lines = {docPostLine(100, 3, 10.5), docPostLine(101, 2, 7)};
  Naklad_1 z = saveInvoice(1, lines);
  // These columns are changed behind the back of z, which still holds the old values. Posting must
  // leave them as stored, so the check after it expects the print mark, its time and the sum 77.
  exec("UPDATE NZ SET NZ_FPRINT = 1, NZ_LASTPRINTTIME = '2024-03-04 12:00:00', DOCS_SUM = 77 WHERE NZ_N = 1");
  const DocPostResult r = PostDocumentSQL(*dm, DocPostKind::Nkl, z, true, docPostSale(lines, 1));
  ASSERT_EQ(r.status, DocPostResult::Posted) << r.error.toStdString();
  EXPECT_EQ(stock(100), "-3");
  EXPECT_EQ(stock(101), "-2");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "2");
  EXPECT_EQ(scalar("SELECT SUM(KCC_R_KOL) FROM KCC"), "0.000000");
  EXPECT_EQ(scalar("SELECT NZ_F1 || '|' || NZ_LASTWORK || '|' || NZ_LASTOPER || '|' || NZ_LASTTIME || '|' || "
                   "NZ_FPRINT || '|' || NZ_LASTPRINTTIME || '|' || CAST(DOCS_SUM AS INTEGER) FROM NZ"),
            "1|5|7|2024-03-05 10:00:00.0000|1|2024-03-04 12:00:00.0000|77");
  // The caller's record is updated along with the row, so it can be passed straight to the
  // un-posting below.
  EXPECT_TRUE(z.f1());
  EXPECT_EQ(z.LastWork(), 5);

  // Un-posting finds the same batches by the same key and gives the stock back.
  ASSERT_EQ(PostDocumentSQL(*dm, DocPostKind::Nkl, z, false, docPostSale(lines, 1, false)).status, DocPostResult::Posted);
  EXPECT_EQ(stock(100), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "2");
  // LastWork counts changes and does not go back on un-posting: 4, then 5, then 6.
  EXPECT_EQ(scalar("SELECT NZ_F1 || '|' || NZ_LASTWORK FROM NZ"), "0|6");
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

TEST_F(DocPost, BatchKeyTellsBatchesApartAndAStoredPriceMatchesItself) {
  Prihod_2 a = docPostLine(200, 1, 10.1234565);  // needs rounding to six decimals
  Prihod_2 b = a;
  b.setLz(0.25);  // only a dimension differs
  Naklad_1 z1 = saveInvoice(1, {a, b});
  ASSERT_EQ(PostDocumentSQL(*dm, DocPostKind::Nkl, z1, true, docPostSale({a, b}, 1)).status, DocPostResult::Posted);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "2");
  Naklad_1 z2 = saveInvoice(2, {a});
  // The line carries the unrounded price while the batch holds it rounded to the column. If the
  // lookup did not allow for that, a third batch would appear here.
  ASSERT_EQ(PostDocumentSQL(*dm, DocPostKind::Nkl, z2, true, docPostSale({a}, 1)).status, DocPostResult::Posted);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "2");
  // One piece from each invoice ends up in the batch without the dimension: -1 - 1 = -2.
  EXPECT_EQ(scalar("SELECT CAST(KCC_KOL AS INTEGER) FROM KCC k, BAZA b WHERE b.BAZA_ID = k.KCC_ID AND "
                   "k.KCC_H = 1 AND b.BAZA_LZ = 0"),
            "-2");
}

TEST_F(DocPost, DocumentChangedElsewhereIsRefusedWithMessage23AndNothingWritten) {
  const std::vector<Prihod_2> lines = {docPostLine(300, 1, 5)};
  struct Case {
    const char* name;
    const char* change;
  } cases[] = {{"deleted", "DELETE FROM NZ WHERE NZ_N = %1"}, {"posted", "UPDATE NZ SET NZ_F1 = 1 WHERE NZ_N = %1"}};
  int n = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.rec.clear();
    // The number is raised first, so the cases use invoices 11 and 12 and the second does not meet
    // what the first left behind.
    Naklad_1 z = saveInvoice(++n, lines);
    exec(QString::fromLatin1(c.change).arg(n));
    const DocPostResult r = PostDocumentSQL(*dm, DocPostKind::Nkl, z, true, docPostSale(lines, 1));
    EXPECT_EQ(r.status, DocPostResult::Conflict);
    EXPECT_FALSE(z.f1());
    ASSERT_EQ(boxes.rec.journal.size(), 1);
    EXPECT_EQ(boxes.rec.journal[0].text, "Операция не возможна. Подумайте над своими действиями !!!");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "0");
  }
  // A document changed by someone else is final, unlike a lock conflict: there is no pause and no
  // further attempt.
  EXPECT_EQ(sleeper.calls, 0);
}

TEST_F(DocPost, RefusedLinesRollBackAndReload) {
  const std::vector<Prihod_2> lines = {docPostLine(400, 4, 5)};
  Naklad_1 z = saveInvoice(1, lines);
  int reloads = 0;
  DocPostOptions opt;
  opt.reload = [&] { ++reloads; };
  // Nothing is in stock, so taking 4 leaves -4 and the control reports the line. The batch made by
  // the routine must vanish with the rollback, and the header keeps LastWork 4.
  const DocPostResult r = PostDocumentSQL(*dm, DocPostKind::Nkl, z, true, docPostSale(lines, 1, true, true), opt);
  EXPECT_EQ(r.status, DocPostResult::Problems);
  EXPECT_EQ(r.problems, QStringList{"Товар 400"});
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "0");
  EXPECT_EQ(scalar("SELECT NZ_F1 || '|' || NZ_LASTWORK FROM NZ"), "0|4");
}

TEST_F(DocPost, AnErrorThatIsNoConflictStopsAtOnceAndIsShown) {
  const std::vector<Prihod_2> lines = {docPostLine(500, 1, 5)};
  Naklad_1 z = saveInvoice(1, lines);
  const DocPostResult r = PostDocumentSQL(*dm, DocPostKind::Nkl, z, true, [&](TDataMod& d, QStringList& p) {
    // The stock is really moved before the throw, so the empty BAZA below proves a rollback and
    // not merely that nothing was written.
    docPostSale(lines, 1)(d, p);
    throw fb::Error(QStringLiteral("arithmetic exception"));
  });
  EXPECT_EQ(r.status, DocPostResult::Failed);
  EXPECT_EQ(r.attempts, 1);
  EXPECT_EQ(sleeper.calls, 0);
  EXPECT_FALSE(z.f1());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "0");
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains("arithmetic exception"));
}

TEST_F(DocPost, TwoWorkstationsSharingABatchBothPostAfterTheConflictIsWaitedOut) {
  const std::vector<Prihod_2> first = {docPostLine(600, 3, 9)};
  const std::vector<Prihod_2> second = {docPostLine(600, 5, 9)};
  Naklad_1 z0 = saveInvoice(1, first);
  // This first posting creates the batch, so the two workstations later compete for an existing
  // row instead of both inserting one.
  ASSERT_EQ(PostDocumentSQL(*dm, DocPostKind::Nkl, z0, true, docPostSale(first, 1)).status, DocPostResult::Posted);
  Naklad_1 z1 = saveInvoice(2, first);
  Naklad_1 z2 = saveInvoice(3, second);

  // Workstation A moves the batch's stock and holds it uncommitted until B
  // has met the conflict; B's pause lasts until A has committed.
  TDataMod a, b;
  // The order is fixed by three signals: A has moved the stock, B has reached its pause, A has
  // finished. No timing is involved.
  std::promise<void> aHolds, bMet, aDone;
  std::shared_future<void> bMetF = bMet.get_future().share();
  DocPostResult ra;
  std::thread ta([&] {
    ra = PostDocumentSQL(a, DocPostKind::Nkl, z1, true, [&](TDataMod& d, QStringList& p) {
      docPostSale(first, 1)(d, p);
      // A promise can be set once; a second run of this routine would throw std::future_error.
      // That fits A, which is expected to succeed on its first attempt.
      aHolds.set_value();
      bMetF.wait();
    });
    // Set after PostDocumentSQL has returned, so B's pause ends when A's transaction is over and
    // the second attempt finds the row free.
    aDone.set_value();
  });
  // B must not start before A holds the row, or B could go through without meeting a conflict.
  aHolds.get_future().wait();
  std::future<void> aDoneF = aDone.get_future();
  sleeper.step = [&] {
    // Guarded to the first pause because the promise cannot be set twice.
    if (sleeper.calls == 1) {
      bMet.set_value();
      aDoneF.wait();
    }
  };
  const DocPostResult rb = PostDocumentSQL(b, DocPostKind::Nkl, z2, true, docPostSale(second, 1));
  // The thread writes ra, so it has to be joined before the result is read.
  ta.join();

  ASSERT_EQ(ra.status, DocPostResult::Posted) << ra.error.toStdString();
  ASSERT_EQ(rb.status, DocPostResult::Posted) << rb.error.toStdString();
  EXPECT_EQ(ra.attempts, 1);
  EXPECT_EQ(rb.attempts, 2);
  EXPECT_EQ(sleeper.calls, 1);
  EXPECT_GE(sleeper.lastMs, 1000);
  EXPECT_LT(sleeper.lastMs, 3000);
  // All three postings count: 3 + 3 + 5 = 11 pieces from one batch.
  EXPECT_EQ(stock(600), "-11");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "1");
  EXPECT_EQ(scalar("SELECT LIST(NZ_LASTWORK, ',') FROM (SELECT NZ_LASTWORK FROM NZ WHERE NZ_N > 1 ORDER BY NZ_N)"),
            "5,5");
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

TEST_F(DocPost, ShortFormStampsOnceAndIgnoresRefusedLines) {
  const std::vector<Prihod_2> lines = {docPostLine(700, 2, 5)};
  Naklad_1 z = saveInvoice(1, lines);
  exec("UPDATE NZ SET NZ_LASTWORK = 40 WHERE NZ_N = 1");  // not re-read in this form
  DocPostOptions opt;
  opt.shortForm = true;
  // The result 5 comes from the 4 held in z, not from the 40 in the table. The routine does report
  // a shortage (0 - 2), yet this form posts all the same.
  ASSERT_EQ(PostDocumentSQL(*dm, DocPostKind::Nkl, z, true, docPostSale(lines, 1, true, true), opt).status,
            DocPostResult::Posted);
  EXPECT_EQ(scalar("SELECT NZ_F1 || '|' || NZ_LASTWORK FROM NZ"), "1|5");
  EXPECT_EQ(stock(700), "-2");
}

TEST_F(DocPost, BatchEditTwinsWorkOutsideThePosting) {
  const Prihod_2 l = docPostLine(800, 1, 12);
  Naklad_1 z = saveInvoice(1, {l});
  ASSERT_EQ(PostDocumentSQL(*dm, DocPostKind::Nkl, z, true, docPostSale({l}, 1)).status, DocPostResult::Posted);
  Baz found;
  const int32_t id = dm->GetBazaRecForEdit(l, found);
  ASSERT_GT(id, 0);
  EXPECT_EQ(found.name(), "Товар 800");
  found.setName(QStringLiteral("Новое имя"));
  found.setP_c(99);  // a key column: kept by the refresh
  dm->UpdateBazaForEdit(id, found);
  // An id of -1, the lookup's answer for "not found", must change nothing.
  dm->UpdateBazaForEdit(-1, found);
  EXPECT_EQ(scalar("SELECT BAZA_NAME || '|' || CAST(BAZA_P_C AS INTEGER) FROM BAZA"), "Новое имя|12");
  EXPECT_EQ(dm->GetBazaRec(docPostLine(801, 1, 12), found), -1);
}

TEST_F(DocPost, TransfersRevaluationsAndReceiptsPostWithTheirHeaders) {
  // A transfer moves a line from the batch of its own price and section on
  // the source account to the batch of its new ones on the target.
  Prihod_2 t = docPostLine(900, 4, 20);
  // Cen stays 20 while Czg becomes 25: the first is the price of the source batch, the second that
  // of the target.
  t.setSek(1);
  t.setCzg(25);
  t.setSek_n(2);
  t.setOpt2_n(3);
  Vdok_1 v;
  v.setN(31);
  v.setHi(1);
  v.setHp(2);
  v.setF2(true);
  v.setD(5);
  v.setM(3);
  v.setG(24);
  ASSERT_GT(dm->SaveNewVnk(v, {t}), 0) << dm->lastError().toStdString();
  const auto transfer = [&](TDataMod& d, QStringList&) {
    int32_t to = d.GetBazaRecForDoc(t, t.czg(), t.sek_n(), t.opt2_n());
    if (to < 0) {
      Baz b = TBzElem::Create03(t).b;
      // The record built from the line describes the source batch, so the three key values that
      // differ are replaced before the insert.
      b.setP_c(t.czg());
      b.setSek(t.sek_n());
      b.setOpt2(t.opt2_n());
      to = d.InsertBazaForDoc(b);
    }
    // The call stores a total, not a difference, so the current stock is read and added first.
    d.UpdateOrInsertBazaKolForDoc(to, 2, d.GetBazaKolForDoc(to, 2) + t.kol());
    MoveLineStock(d, t, 1, -t.kol());
  };
  DocPostOptions shortForm;
  shortForm.shortForm = true;
  ASSERT_EQ(PostDocumentSQL(*dm, DocPostKind::Vnk, v, true, transfer, shortForm).status, DocPostResult::Posted);
  // The target comes first because the routine inserts its batch before it touches the source, and
  // the list is ordered by id.
  EXPECT_EQ(scalar("SELECT LIST(x) FROM (SELECT CAST(b.BAZA_P_C AS INTEGER) || '/' || b.BAZA_SEK || '@' || k.KCC_H "
                   "|| '=' || CAST(k.KCC_KOL AS INTEGER) AS x FROM BAZA b, KCC k WHERE k.KCC_ID = b.BAZA_ID AND "
                   "k.KCC_KOL <> 0 ORDER BY b.BAZA_ID)"),
            "25/2@2=4,20/1@1=-4");
  EXPECT_EQ(scalar("SELECT VZ_F1 || '|' || VZ_LASTWORK || '|' || VZ_HI || '|' || VZ_HP FROM VZ"), "1|1|1|2");

  // A revaluation act: the batch at the six new prices gains, the old loses.
  Prihod_2 a = docPostLine(901, 2, 30);
  Prihod_1 act;
  act.setN(41);
  act.setH(1);
  act.setF2(true);
  act.setD(5);
  act.setM(3);
  act.setG(24);
  ASSERT_GT(dm->SaveNewAkt(act, {a}), 0) << dm->lastError().toStdString();
  const auto revalue = [&](TDataMod& d, QStringList&) {
    const int32_t fresh = d.GetBazaRecForDoc(a, a.cz(), 35, 0, 0, 0, 0);
    EXPECT_EQ(fresh, -1);
    Baz b = TBzElem::Create03(a).b;
    b.setP_c(35);
    const int32_t id = d.InsertBazaForDoc(b);
    // The new batch must be found by its own key inside the same uncommitted transaction.
    EXPECT_EQ(d.GetBazaRecForDoc(a, a.cz(), 35, 0, 0, 0, 0), id);
    // The batch was just created and has no stock, so the line's quantity can be written as the
    // total.
    d.UpdateOrInsertBazaKolForDoc(id, 1, a.kol());
    b.setName(QStringLiteral("Переоценено"));
    d.UpdateBazaForDoc(id, b);
    d.UpdateBazaForDoc(-1, b);
    MoveLineStock(d, a, 1, -a.kol());
  };
  ASSERT_EQ(PostDocumentSQL(*dm, DocPostKind::RePr, act, true, revalue).status, DocPostResult::Posted);
  EXPECT_EQ(scalar("SELECT PZ_F1 || '|' || PZ_LASTWORK FROM AZ"), "1|1");
  EXPECT_EQ(stock(901), "0");  // +2 at the new price, -2 at the old
  EXPECT_EQ(scalar("SELECT BAZA_NAME FROM BAZA WHERE BAZA_MODEL = 901 AND BAZA_P_C = 35"), "Переоценено");

  // A receipt always re-reads its header, even when asked for the short form.
  Prihod_2 r = docPostLine(902, 6, 12);
  Prihod_1 prh;
  prh.setN(51);
  prh.setH(1);
  prh.setF2(true);
  prh.setD(5);
  prh.setM(3);
  prh.setG(24);
  ASSERT_GT(dm->SaveNewPrh(prh, {r}), 0) << dm->lastError().toStdString();
  exec("UPDATE PZ SET PZ_F1 = 1 WHERE PZ_N = 51");
  // The table says posted while prh does not. A conflict shows that the stored header was
  // consulted; the short form on its own would have trusted prh.
  EXPECT_EQ(PostDocumentSQL(*dm, DocPostKind::Prh, prh, true, docPostSale({r}, 1, false), shortForm).status,
            DocPostResult::Conflict);
  exec("UPDATE PZ SET PZ_F1 = 0 WHERE PZ_N = 51");
  // With post false the sale routine adds stock, which is what a receipt needs: 0 + 6 = 6.
  ASSERT_EQ(PostDocumentSQL(*dm, DocPostKind::Prh, prh, true, docPostSale({r}, 1, false)).status, DocPostResult::Posted);
  EXPECT_EQ(stock(902), "6");
  EXPECT_EQ(scalar("SELECT PZ_F1 || '|' || PZ_LASTOPER FROM PZ"), "1|7");
}

}  // namespace
