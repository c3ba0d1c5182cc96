// The service procedures and the database check on a small store: each
// check's repairs, the repetition that ends, and a run stopped at any step of
// putting the repaired files in place leaving the old or the new store.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ServiceFixture.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "service/StoreChecks.h"
#include "service/ui/FormBRestore.h"
#include "service/ui/FormServiceProcs.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FileSetSwap.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsClient.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace svctest;

// Accounts run from 0 to this number, so a card's stock block holds 9 + 1 = 10 records: records 0
// to 9 of a stock file belong to the first card.
constexpr int kStoreChecksKs = 9;

// Every test starts from goods and document files that exist but are empty, writes only the
// records it needs, runs a check and reads the files back. The checks report by appending to
// `memo`, which the core takes at construction, so a test that runs a check twice clears it in
// between; otherwise a line from the first run would satisfy or spoil an assertion about the
// second.
class StoreChecks : public ::testing::Test {
 protected:
  test::StoreFolder folder{kStoreChecksKs};
  const FileTable& ft = fileTable();
  QStringList memo;

  // The client file is not written here: a test of the client checks calls writeKlient first.
  void SetUp() override {
    writeCards(ft.initbaza, ft.initb_kc, {});
    writeCards(ft.baza, ft.b_kcc, {});
    writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {});
    writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, {});
    writeDocs<Vdok_1>(ft.vz_a, ft.vt_a, {});
    writeDocs<Work_1>(ft.wz_a, ft.wt_a, {});
    writeDocs<Prihod_1>(ft.az_a, ft.at_a, {});
  }
  std::vector<Baz> cards() {
    TypedFile<Baz> b(ft.baza);
    b.open();
    return b.readMany(0, b.count());
  }
  // Calls one check directly, once, under a write lock taken here. Tests that need the repetition
  // call Run() instead, and do so without holding a lock. Only checks 0 and 4 return a number of
  // repairs; the others give -1, so their result cannot be mistaken for "nothing repaired".
  int run(int check) {
    TControlBDCore core(memo);
    core.Checked[size_t(check)] = true;
    FlatStoreLocker lock(FlatLockWrite);
    // The numbers are indices into Checked, the same order as the list in the window.
    switch (check) {
      case 0: return core.TestDoubleCode();
      case 4: return core.TestDoubleBlock();
      case 1: core.TestRangeDoc(); break;
      case 2: core.TestDoubleNom(); break;
      case 3: core.TestKlCode(); break;
      case 5: core.TestKlCard(); break;
    }
    return -1;
  }
  // Fills the file with 1600 free cards before placing the given ones, because the client checks
  // compare a card's code with its position. Positions must stay below 1600 to replace a free
  // card.
  void writeKlient(const std::vector<std::pair<int, Pk>>& at) {
    TypedFile<Pk> k(ft.klient);
    k.rewrite();
    for (int i = 0; i < 1600; ++i) k.append(Pk::empty());
    for (const auto& [pos, r] : at) k.write(pos, r);
  }
  Pk klient(int pos) {
    TypedFile<Pk> k(ft.klient);
    k.open();
    return k.read(pos);
  }
};

TEST_F(StoreChecks, EqualBatchesAreRaisedOnceForEachEarlierOneAndTheRepeatFindsNone) {
  writeCards(ft.baza, ft.b_kcc, {{card(2000, 10, 12), {}}, {card(2000, 10, 12), {}}, {card(2000, 10, 12), {}},
                                 {card(2000, 10, 12), {}}, {card(3000, 1, 1), {}}});
  // Counts raises, not cards: position 2 is raised once, for position 1, and position 3 twice, for
  // positions 1 and 2, so 1 + 2 = 3. The card of code 3000 has no twin.
  EXPECT_EQ(run(0), 3);
  const std::vector<Baz> c = cards();
  EXPECT_DOUBLE_EQ(c[0].z_c(), 10);  // position 0 takes no part
  EXPECT_DOUBLE_EQ(c[1].z_c(), 10);
  // 10.0001 has no exact binary form, hence the tolerance.
  EXPECT_NEAR(c[2].z_c(), 10.0001, 1e-9);
  EXPECT_NEAR(c[3].z_c(), 10.0002, 1e-9);
  EXPECT_TRUE(memo.contains(" Обнаружено и исправлено 3 позиций."));
  EXPECT_TRUE(memo.contains(" Необходимо повторить операцию."));
  memo.clear();
  EXPECT_EQ(run(0), 0);
  EXPECT_FALSE(memo.contains(" Необходимо повторить операцию."));
  EXPECT_FALSE(fileSetPending());
}

// Near 1e15 even a double moves in steps of 0.125, so adding 0.0001 gives the same price and the
// twins stay equal however often they are raised. Repetition must therefore depend on a record
// having really changed, not on twins being found; here the count is 0 and Run() stops.
TEST_F(StoreChecks, TheRepeatedChecksEndWhenARaiseChangesNoByte) {
  // A purchase price so large that 0.0001 more is the same 6-byte real.
  writeCards(ft.baza, ft.b_kcc, {{card(1, 0, 0), {}}, {card(2000, 1e15, 12), {}}, {card(2000, 1e15, 12), {}}});
  TControlBDCore core(memo);
  core.Checked[0] = true;
  core.Checked[4] = true;
  core.Run();  // returns: neither repetition loops for ever
  EXPECT_TRUE(memo.contains(" Обнаружено и исправлено 0 позиций."));
}

// The third card is pointed at the second one's stock block. The earlier card keeps the block and
// its code; the later one loses both its slot and its code.
TEST_F(StoreChecks, TwinSlotBlocksLoseTheirCodeOnce) {
  writeCards(ft.baza, ft.b_kcc, {{card(1000, 1, 1), {}}, {card(2000, 1, 1), {}}, {card(2001, 2, 2), {}}});
  TypedFile<Baz> b(ft.baza);
  b.open();
  Baz third = b.read(2);
  third.setUk(b.read(1).uk());
  b.write(2, third);
  b.close();
  EXPECT_EQ(run(4), 1);
  const std::vector<Baz> c = cards();
  EXPECT_EQ(c[2].uk(), 0);
  EXPECT_EQ(c[2].model(), 0);
  EXPECT_EQ(c[1].model(), 2000);
  // The emptied card now has slot 0, where the first card's block lies, yet it is not taken for a
  // new twin.
  EXPECT_EQ(run(4), 0);
}

TEST_F(StoreChecks, AmountsOutOfRangeAreZeroedAndListed) {
  // The limits apply to size without sign: 1e10 passes while 1e11 and -1e11 do not. A tiny
  // quantity such as 1e-12 is out of range too, but an exact zero is in order.
  struct Case {
    double kol, cen;
    bool repaired;
  } cases[] = {{2, 1e11, true}, {2, 1e10, false}, {1e-12, 5, true}, {0, 5, false}, {-1e11, 5, true}};
  for (const Case& c : cases) {
    Prihod_2 t = line(2000, c.kol, 1, c.cen);
    // The line is repaired in place, and the result tells whether it was changed.
    EXPECT_EQ(TControlBDCore::TestRangeTl(t), c.repaired) << c.kol << " " << c.cen;
    if (c.repaired) {
      EXPECT_TRUE(t.kol() == 0 || t.cen() == 0);
    }
  }
  Doc bad{.n = 5, .lines = {line(2000, 2, 1, 1e11), line(2001, 1, 1, 1)}};
  Doc deleted{.n = -5, .lines = {line(2002, 1, 1, 1e11)}};
  Doc unposted{.n = 6, .f2 = false, .lines = {line(2003, 1, 1, 1e11)}};
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {bad, deleted, unposted});
  Doc act{.n = -1, .product = line(2004, 1e11, 1, 1)};  // the act's own line whatever its header
  writeDocs<Work_1>(ft.wz_a, ft.wt_a, {act});
  run(1);
  EXPECT_TRUE(memo.contains(" Пр.накл. 5 код 2000 Товар 2000")) << memo.join('\n').toStdString();
  EXPECT_TRUE(memo.contains(" ПСА -1 код 2004 Товар 2004")) << memo.join('\n').toStdString();
  EXPECT_EQ(memo.last(), "Проверка диапазона цен и количества завершена ");
  TypedFile<Prihod_2> t(ft.pt_a);
  t.open();
  // Each document takes one leading record before its lines: the first fills records 0 to 2, the
  // deleted one 3 and 4, the unposted one 5 and 6. Record 1 is thus the line of code 2000.
  EXPECT_EQ(t.read(1).cen(), 0);
  EXPECT_EQ(t.read(4).cen(), 1e11);  // the deleted receipt's line stays
  EXPECT_EQ(t.read(6).cen(), 1e11);
  memo.clear();
  run(1);
  EXPECT_EQ(memo.size(), 4);  // heading lines and the end: nothing is left to repair
}

TEST_F(StoreChecks, RepeatedNumbersAreAllRenumberedAboveTheHighest) {
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {Doc{.n = 7}, Doc{.n = 7}, Doc{.n = 9}, Doc{.n = 9, .f2 = false}, Doc{.n = -7}});
  run(2);
  TypedFile<Prihod_1> z(ft.pz_a);
  z.open();
  std::vector<int> ns;
  for (const Prihod_1& h : z.readMany(0, z.count())) ns.push_back(h.n());
  // Both sevens get new numbers, starting ten above the highest: 9 + 10 = 19, then 20. The nines
  // stay, because one of them has f2 off and does not count as a repeat; nor does the negative
  // number.
  EXPECT_EQ(ns, (std::vector<int>{19, 20, 9, 9, -7}));
  EXPECT_TRUE(memo.contains(" Пр.накл. 7 -> 19"));
  EXPECT_TRUE(memo.contains(" Пр.накл. 7 -> 20"));
  EXPECT_TRUE(memo.contains(" Приемо-сдаточные акты "));
}

TEST_F(StoreChecks, ClientCodesAndGroupsAreSetFromTheirPlace) {
  Pk a = Pk::empty(), b = Pk::empty();
  a.setKod(1500);
  a.setHh(0);
  a.setGrKod(105);
  a.setName("Клиент");
  b.setKod(1501);
  b.setHh(1501);
  b.setGrKod(0);
  writeKlient({{1500, a}, {1501, b}});
  run(3);
  EXPECT_EQ(klient(1500).hh(), 1500);
  EXPECT_EQ(klient(1501).GrKod(), 101);
  EXPECT_EQ(klient(1502).kod(), -1);  // a free card stays free
  EXPECT_TRUE(memo.contains(" Код 1500(1500) -> 1500  Клиент"));
  EXPECT_TRUE(memo.contains(" Код группы изменен 1501(0) "));
  // The flag is global to the process, so it is put back below for the tests that follow.
  globals().FlagSQL = true;
  memo.clear();
  run(3);
  EXPECT_EQ(memo.last(), "В данной версии программы операция не поддерживается !");
  globals().FlagSQL = false;
}

TEST_F(StoreChecks, JunkInClientTextsIsEmptied) {
  Pk a = Pk::empty();
  a.setKod(1400);
  a.setHh(1400);
  // One control character empties the whole text: the result is "", not "1234".
  a.setOkkod01(QString("12") + QChar(2) + "34");
  a.setOkkod02("чистый");
  a.raw.setU8(1242, 150);  // DopBank longer than its field
  writeKlient({{1400, a}});
  run(5);
  const Pk r = klient(1400);
  EXPECT_EQ(r.okkod01(), "");
  EXPECT_EQ(r.okkod02(), "чистый");
  EXPECT_EQ(r.raw.u8(1242), 0);
  // Two fields of the card were emptied, but the card is listed once.
  EXPECT_EQ(memo.filter(" Код 1400").size(), 1);
}

TEST_F(StoreChecks, TheOpeningReserveIsClearedInEverySlot) {
  writeCards(ft.initbaza, ft.initb_kc, {{card(2000, 1, 1), {{1, 5}}}});
  {
    TypedFile<Kcc> k(ft.initb_kc);
    k.open();
    // Record 3 is an account without stock in the card's block, so the clearing has to reach slots
    // with no quantity as well.
    Kcc c = k.read(3);
    c.raw.setR48(24, 4);
    c.raw.setI32(30, 1);
    c.raw.setI32(38, 2);
    k.write(3, c);
  }
  {
    FlatStoreLocker lock(FlatLockWrite);
    ClearOpeningReserve(memo);
  }
  // The number is of cards, not of the slots cleared.
  EXPECT_EQ(memo, QStringList({"Количество позиций в начальных остатках - 1"}));
  TypedFile<Kcc> k(ft.initb_kc);
  k.open();
  EXPECT_EQ(k.read(3).raw.r48(24), 0);
  EXPECT_EQ(k.read(3).raw.i32(30), 0);
  EXPECT_EQ(k.read(3).raw.i32(38), 0);
  EXPECT_EQ(k.read(1).kol(), 5);  // the stock stays
}

// Each step is tried in a child process that ends inside the swap. _exit skips destructors, so
// nothing is tidied up, much as in a crash; the parent then opens the store as the next program
// would.
TEST_F(StoreChecks, ARunStoppedAtAnyStepLeavesTheOldOrTheRepairedStore) {
  writeCards(ft.baza, ft.b_kcc, {{card(1, 0, 0), {}}, {card(2000, 10, 12), {}}, {card(2000, 10, 12), {}}});
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {Doc{.n = 7}, Doc{.n = 7}});
  const QByteArray oldB = test::readFile(ft.baza.path), oldZ = test::readFile(ft.pz_a.path);
  for (int stop = FileSetSwap::Synced; stop <= FileSetSwap::Done; ++stop) {
    test::writeFile(ft.baza.path, oldB);
    test::writeFile(ft.pz_a.path, oldZ);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      FileSetSwap::setStepHook([stop](int s) {
        if (s == stop) _exit(3);
      });
      QStringList m;
      TControlBDCore core(m);
      core.Checked = {true, false, true, false, false, false};
      core.Run();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 3 proves that the step was reached; a run that never met it would end with 0.
    ASSERT_EQ(WEXITSTATUS(status), 3) << stop;
    FlatStoreLocker lock(FlatLockRead);  // finishes a journalled set
    const QByteArray b = test::readFile(ft.baza.path), z = test::readFile(ft.pz_a.path);
    // Stopped at Synced, the goods file is still the old one. From any later step the lock above
    // completes the swap, so the repaired file must be there.
    if (stop == FileSetSwap::Synced)
      EXPECT_EQ(b, oldB) << stop;
    else
      EXPECT_NE(b, oldB) << stop;
    // These repairs change fields within records and never add or remove one, so the sizes hold on
    // either side.
    EXPECT_EQ(b.size(), oldB.size());
    EXPECT_EQ(z.size(), oldZ.size());
    EXPECT_FALSE(fileSetPending());
  }
}

TEST_F(StoreChecks, AWriteCutShortLeavesTheOldStoreAndAnError) {
  std::vector<Card> many;
  many.push_back({card(1, 0, 0), {}});
  for (int i = 0; i < 40; ++i) many.push_back({card(2000, 10, 12), {}});
  writeCards(ft.baza, ft.b_kcc, many);
  const QByteArray oldB = test::readFile(ft.baza.path);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The side copy of the goods file cannot be written whole.
    ::signal(SIGXFSZ, SIG_IGN);
    // The limit is set in the child alone, so the parent can still write. With SIGXFSZ ignored, a
    // write past half the file's size fails with an error instead of killing the process, and that
    // error must come out of Run() as an exception: status 4.
    rlimit lim{static_cast<rlim_t>(oldB.size() / 2), static_cast<rlim_t>(oldB.size() / 2)};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    QStringList m;
    TControlBDCore core(m);
    core.Checked[0] = true;
    try {
      core.Run();
    } catch (const std::exception&) {
      _exit(4);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
  FlatStoreLocker lock(FlatLockRead);
  EXPECT_EQ(test::readFile(ft.baza.path), oldB);
  EXPECT_FALSE(fileSetPending());
}

TEST_F(StoreChecks, TheWindowsOpenFromTheRegistryAndRun) {
  // Records message boxes for the whole test, so the single journal entry expected at the end also
  // shows that the first two windows raised none.
  ScopedRecordingPresenter boxes;
  registerServiceWindows(shell::windowRegistry());
  writeCards(ft.baza, ft.b_kcc, {{card(1, 0, 0), {}}, {card(2000, 10, 12), {}}, {card(2000, 10, 12), {}}});
  QObject* o = shell::windowRegistry().create({"TFormControlBD", 39, "", nullptr, {}});
  auto* w = dynamic_cast<TFormControlBD*>(o);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->CLBox->count(), 6);
  EXPECT_EQ(w->CLBox->item(5)->text(), "Мусор в карточках клиентов");
  w->CLBox->item(0)->setCheckState(Qt::Checked);
  w->ButRun->click();
  EXPECT_TRUE(w->MInfo->toPlainText().contains(" Обнаружено и исправлено 1 позиций.")) << w->MInfo->toPlainText().toStdString();
  w->ButRun->click();  // the memo keeps growing
  // The first click prints the heading twice, for the pass that repairs and the repeat that finds
  // nothing; the second click adds one more: 2 + 1 = 3.
  EXPECT_EQ(w->MInfo->toPlainText().count("*** Проверка повторяющихся кодов"), 3);
  delete w;

  QObject* d = shell::windowRegistry().create({"TFormDelDouble", 39, "", nullptr, {}});
  auto* dd = dynamic_cast<TFormDelDouble*>(d);
  ASSERT_NE(dd, nullptr);
  dd->ButtonWork->click();
  // The first window has already repaired the twins, so this one finds none.
  EXPECT_TRUE(dd->MemoComment->toPlainText().endsWith(" Обнаружено и исправлено 0 позиций."))
      << dd->MemoComment->toPlainText().toStdString();
  EXPECT_TRUE(dd->ButtonExit->isEnabled());
  delete dd;

  globals().FlagSQL = true;
  QObject* n = shell::windowRegistry().create({"TFormProcNulBS", 39, "", nullptr, {}});
  auto* nb = dynamic_cast<TFormProcNulBS*>(n);
  ASSERT_NE(nb, nullptr);
  nb->ButtonWork->click();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, "В данной версии программы операция не поддерживается !");
  globals().FlagSQL = false;
  delete nb;
}

}  // namespace
}  // namespace lmw
