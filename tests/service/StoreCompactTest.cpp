// The compaction of the file-mode store on small stores: what each item
// keeps and drops, its protocol counts, the documents and journals that stay
// whole, a run stopped at any step of putting the new files in place, a
// second workstation waiting for the run, and the window from its menu item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "ServiceFixture.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "service/StoreCompact.h"
#include "service/ui/FormBRestore.h"
#include "service/ui/FormDadezBD.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FileSetSwap.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsMoney.h"
#include "support/HeapBlocks.h"
#include "support/OtherStation.h"
#include "support/StoreFixture.h"
#include "support/SyncCalls.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace svctest;

constexpr int kCompactKs = 2;  // three stock records per card

// A card with the given stock records set (account, field offset, value).
Card stocked(double model, double p_c, int ps, std::vector<std::pair<int, double>> kol = {}) {
  Baz b = card(model, 10, p_c);
  b.setPs(ps);
  return {b, std::move(kol)};
}

TAccountRec op(int n, int d, int m, int g, int32_t kodI, int32_t kodP, double sum) {
  TAccountRec r;
  r.setN(n);
  r.setD(uint8_t(d));
  r.setM(uint8_t(m));
  r.setG(uint8_t(g));
  r.setKodI(kodI);
  r.setKodP(kodP);
  r.setSum(sum);
  return r;
}

class StoreCompact : public ::testing::Test {
 protected:
  test::StoreFolder folder{kCompactKs};
  const FileTable& ft = fileTable();
  QStringList memo;

  void SetUp() override {
    writeCards(ft.baza, ft.b_kcc, {});
    writeEmptyDocuments();
    writeJournal(ft.balans, {});
    writeJournal(ft.balansft, {});
  }
  void writeJournal(const StoreFile& f, const std::vector<TAccountRec>& recs) {
    TypedFile<TAccountRec> j(f);
    j.rewrite();
    for (const TAccountRec& r : recs) j.append(r);
  }
  template <class R>
  std::vector<R> all(const StoreFile& f) {
    TypedFile<R> t(f);
    t.open();
    return t.readMany(0, t.count());
  }
  std::vector<double> models() {
    std::vector<double> out;
    for (const Baz& b : all<Baz>(ft.baza)) out.push_back(b.model());
    return out;
  }
  void run(int item) {
    std::array<bool, 9> checked{};
    checked[size_t(item)] = true;
    TDadezBDCore core(memo);
    core.Run(checked);
  }
  bool said(const QString& line) const { return memo.contains(line); }
};

TEST_F(StoreCompact, FullRemovalDropsEmptyCardsAndKeepsRecordZeroAndTheStock) {
  Card offset6 = stocked(2002, 5, 7);
  writeCards(ft.baza, ft.b_kcc,
             {stocked(0, 0, 0), stocked(2001, 5, 7, {{1, 4}}), offset6, stocked(2003, 5, 7, {{2, -3}}),
              stocked(2004, 5, 7)});
  {
    // A card whose only value is the second quantity counts as empty.
    TypedFile<Kcc> k(ft.b_kcc);
    k.open();
    Kcc r = k.read(2 * (kCompactKs + 1) + 1);
    r.data()[6] = 0x81;
    r.data()[11] = 0x40;
    k.write(2 * (kCompactKs + 1) + 1, r);
  }
  const QByteArray oldBaza = test::readFile(ft.baza.path), oldKcc = test::readFile(ft.b_kcc.path);
  run(1);
  EXPECT_EQ(models(), (std::vector<double>{0, 2001, 2003}));
  const auto cards = all<Baz>(ft.baza);
  const auto cells = all<Kcc>(ft.b_kcc);
  ASSERT_EQ(cells.size(), 3u * (kCompactKs + 1));
  EXPECT_EQ(cards[1].uk(), 3);
  EXPECT_EQ(cells[size_t(cards[1].uk() + 1)].kol(), 4);
  EXPECT_EQ(cells[size_t(cards[2].uk() + 2)].kol(), -3);
  EXPECT_TRUE(said(" Количество позиций до удаления - 5")) << memo.join('\n').toStdString();
  EXPECT_TRUE(said(" Количество позиций после удаления - 3"));
  EXPECT_TRUE(said(" Количество удаленных позиций - 2"));
  EXPECT_EQ(memo.last(), "Полное удаление пустых позиций завершено ");
  // The replaced files stay in the temporary folder.
  EXPECT_EQ(test::readFile(globals().DirTemp + "/baza.old"), oldBaza);
  EXPECT_EQ(test::readFile(globals().DirTemp + "/b_kcc.old"), oldKcc);
}

// The stock blocks are looked at where they lie in the file's read-ahead
// window: a block copied out for each card made a rewrite of a large
// catalogue cost far more than the reading and writing of it. Every item
// that removes cards, on cards of one goods code (the variants group the
// cards by code).
TEST_F(StoreCompact, TheCatalogueIsRewrittenWithoutAHeapBlockPerCard) {
  constexpr int kCards = 3000;
  std::vector<Card> cards{stocked(0, 0, 0)};
  for (int i = 1; i < kCards; ++i) cards.push_back(i % 2 ? stocked(1000, 5, 7, {{1, 2}}) : stocked(1000, 5, 7));
  // The item and the cards it keeps: the empty ones go, but where every
  // card is at the code's highest price.
  for (const auto &[item, kept] : {std::pair{1, kCards / 2 + 1}, {2, kCards / 2 + 1}, {3, kCards / 2 + 1}, {4, kCards}}) {
    writeCards(ft.baza, ft.b_kcc, cards);
    memo.clear();
    const long blocks = test::heap::blocksOf([&] { run(item); });
    EXPECT_TRUE(said(QStringLiteral(" Количество позиций до удаления - %1").arg(kCards))) << item;
    EXPECT_EQ(models().size(), size_t(kept)) << item;
    EXPECT_LT(blocks, kCards / 3) << item;
  }
}

TEST_F(StoreCompact, EachExceptVariantKeepsItsCardsOfACode) {
  // Cards by record number 1..: code 10 all empty (three), code 20 one kept
  // card and two empty, code 30 two suppliers all empty, code 40 prices
  // 5, 9, 9 and 3, all empty.
  const std::vector<Card> store{
      stocked(0, 0, 0),     stocked(10, 1, 7),  stocked(10, 1, 7),  stocked(10, 1, 7),
      stocked(20, 1, 7),    stocked(20, 1, 7, {{0, 2}}), stocked(20, 1, 7),
      stocked(30, 1, 7),    stocked(30, 1, 8),  stocked(30, 1, 7),  stocked(30, 1, 8),
      stocked(40, 5, 7),    stocked(40, 9, 7),  stocked(40, 9, 7),  stocked(40, 3, 7),
  };
  struct Case {
    int item;
    std::vector<int> kept;  // record numbers of the old catalogue
  };
  const std::vector<Case> cases{
      {2, {0, 3, 5, 10, 14}},
      {3, {0, 3, 5, 9, 10, 14}},
      {4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13}},
  };
  for (const Case& c : cases) {
    writeCards(ft.baza, ft.b_kcc, store);
    {
      // Each card tells its old record number by its price of sale.
      TypedFile<Baz> b(ft.baza);
      b.open();
      for (qint64 i = 0; i < b.count(); ++i) {
        Baz x = b.read(i);
        x.setZ_c(double(i));
        b.write(i, x);
      }
    }
    const QByteArray catalogue = test::readFile(ft.baza.path);
    memo.clear();
    run(c.item);
    std::vector<int> kept;
    for (const Baz& b : all<Baz>(ft.baza)) kept.push_back(int(b.z_c()));
    EXPECT_EQ(kept, c.kept) << c.item;
    EXPECT_TRUE(said(QStringLiteral(" Количество удаленных позиций - %1").arg(store.size() - c.kept.size())))
        << c.item;
    // The marks never reach the store's catalogue: the old copy is the
    // catalogue as it was.
    EXPECT_EQ(test::readFile(globals().DirTemp + "/baza.old"), catalogue) << c.item;
  }
}

TEST_F(StoreCompact, DocumentsKeepEveryLineAndDropDeadHeaders) {
  const Prihod_2 low = line(90000, 1, 2, 3), high = line(900000, 1, 2, 3), mid = line(150000, 2, 2, 3);
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a,
                      {Doc{.n = 0}, Doc{.n = 1, .lines = {low, mid, high}}, Doc{.n = 0, .lines = {mid}},
                       Doc{.n = 3, .lines = {mid}}});
  {
    // The last receipt's lines end past the end of the line file.
    TypedFile<Prihod_1> z(ft.pz_a);
    z.open();
    Prihod_1 h = z.read(3);
    h.setEp(99);
    z.write(3, h);
  }
  writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, {Doc{.n = -4}, Doc{.n = 2, .lines = {mid, low}}});
  run(6);
  const auto heads = all<Prihod_1>(ft.pz_a);
  const auto lines = all<Prihod_2>(ft.pt_a);
  ASSERT_EQ(heads.size(), 2u);  // header 0, and the live receipt
  EXPECT_EQ(heads[0].n(), 0);
  EXPECT_EQ(heads[1].n(), 1);
  EXPECT_EQ(heads[1].ep() - heads[1].bp(), 3);  // placeholder and all three lines
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[size_t(heads[1].bp() + 1)].nn(), 90000);
  EXPECT_EQ(lines[size_t(heads[1].ep())].nn(), 900000);
  const auto nheads = all<Naklad_1>(ft.nz_a);
  const auto nlines = all<Prihod_2>(ft.nt_a);
  ASSERT_EQ(nheads.size(), 2u);  // header 0 even when deleted
  EXPECT_EQ(nheads[0].n(), -4);
  EXPECT_EQ(nlines[size_t(nheads[1].ep())].nn(), 90000);
  EXPECT_TRUE(QFile::exists(globals().DirTemp + "/pz_a.old"));
  EXPECT_TRUE(QFile::exists(globals().DirTemp + "/wt_a.old"));
  EXPECT_TRUE(said(" Приемо-сдаточные акты - Ok !"));
}

TEST_F(StoreCompact, JournalsLoseDeletedOperationsAndAreRenumbered) {
  writeJournal(ft.balans, {op(-5, 1, 1, 20, 0, 0, 0), op(1, 2, 3, 24, 1, 1001, 10), op(-2, 2, 3, 24, 1, 1001, 20),
                           op(3, 2, 3, 24, 1, 1001, 30)});
  writeJournal(ft.balansft, {op(-1, 1, 1, 20, 0, 0, 0), op(1, 2, 3, 24, 1, 1001, 10), op(0, 2, 3, 24, 1, 1001, 5)});
  run(7);
  const auto first = all<TAccountRec>(ft.balans);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].n(), 0);  // record 0 stays however it is marked
  EXPECT_EQ(first[2].Sum(), 30);
  EXPECT_EQ(first[2].n(), 2);
  const auto second = all<TAccountRec>(ft.balansft);
  ASSERT_EQ(second.size(), 2u);  // record 0 of the second journal goes when deleted
  EXPECT_EQ(second[0].Sum(), 10);
  EXPECT_EQ(second[1].n(), 1);
}

TEST_F(StoreCompact, TheControlledJournalKeepsOnlyAccountsAndClientsInUse) {
  {
    TypedFile<Pk> k(ft.klient);
    k.rewrite();
    for (int i = 0; i <= 1010; ++i) k.append(Pk::empty());  // clients up to 1010
  }
  writeJournal(ft.balans, {op(0, 0, 0, 0, 0, 0, 0), op(1, 2, 3, 24, 1, 1005, 1), op(2, 2, 3, 24, 150, 1005, 2),
                           op(3, 2, 3, 24, 1, 700, 3), op(4, 2, 3, 24, 1011, 1, 4), op(5, 31, 2, 24, 1, 1005, 5),
                           op(6, 2, 3, 24, 100, 1010, 6), op(-7, 2, 3, 24, 1, 1005, 7)});
  run(8);
  const auto recs = all<TAccountRec>(ft.balans);
  std::vector<double> sums;
  for (const TAccountRec& r : recs) sums.push_back(r.Sum());
  EXPECT_EQ(sums, (std::vector<double>{0, 1, 6}));
  EXPECT_EQ(recs[0].d(), 1);
  EXPECT_EQ(recs[2].n(), 2);
  EXPECT_TRUE(said(" Количество удаленных позиций - 5"));
}

TEST_F(StoreCompact, ARunStoppedAtAnyStepLeavesTheOldOrTheNewFiles) {
  writeCards(ft.baza, ft.b_kcc, {stocked(0, 0, 0), stocked(2001, 5, 7), stocked(2002, 5, 7, {{1, 4}})});
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {Doc{.n = 0}, Doc{.n = 0, .lines = {line(2001, 1, 1, 1)}}});
  const QByteArray oldB = test::readFile(ft.baza.path), oldK = test::readFile(ft.b_kcc.path);
  const QByteArray oldZ = test::readFile(ft.pz_a.path), oldT = test::readFile(ft.pt_a.path);
  QByteArray newB, newK, newZ, newT;
  {
    run(1);
    run(6);
    newB = test::readFile(ft.baza.path);
    newK = test::readFile(ft.b_kcc.path);
    newZ = test::readFile(ft.pz_a.path);
    newT = test::readFile(ft.pt_a.path);
    ASSERT_NE(newB, oldB);
    ASSERT_NE(newT, oldT);
  }
  for (int item : {1, 6}) {
    for (int stop = FileSetSwap::Synced; stop <= FileSetSwap::Done; ++stop) {
      test::writeFile(ft.baza.path, oldB);
      test::writeFile(ft.b_kcc.path, oldK);
      test::writeFile(ft.pz_a.path, oldZ);
      test::writeFile(ft.pt_a.path, oldT);
      ASSERT_EQ(stoppedAt(stop, [&] { run(item); }), 3) << item << " " << stop;
      FlatStoreLocker lock(FlatLockRead);  // finishes a journalled set
      const bool old = stop == FileSetSwap::Synced;
      if (item == 1) {
        EXPECT_EQ(test::readFile(ft.baza.path), old ? oldB : newB) << stop;
        EXPECT_EQ(test::readFile(ft.b_kcc.path), old ? oldK : newK) << stop;
      } else {
        EXPECT_EQ(test::readFile(ft.pz_a.path), old ? oldZ : newZ) << stop;
        EXPECT_EQ(test::readFile(ft.pt_a.path), old ? oldT : newT) << stop;
      }
      EXPECT_FALSE(fileSetPending()) << stop;
    }
  }
}

// What a power cut finds of a run, and what the run waits for: nothing is
// synced while the new files are named and written (the journal that only
// names them needs no sync: lost, it leaves files under no store name);
// each new file's bytes go to disk as written and are synced before the
// journal that puts the set in force, which is on disk before any old file
// takes its second name; those names are on disk before any new file takes
// a store name, and those before the journal goes. Each folder is synced
// once a step for the whole set, not once a file.
TEST_F(StoreCompact, ASetGoesOnDiskInOrderWithOneSyncAFolderAStep) {
  std::vector<Card> cards{stocked(0, 0, 0)};
  for (int i = 1; i < 3000; ++i) cards.push_back(i % 2 ? stocked(1000 + i, 5, 7, {{1, 2}}) : stocked(1000 + i, 5, 7));
  std::vector<Prihod_2> many(1500, line(2001, 1, 1, 1));
  const struct {
    int item;
    int files;
  } cases[] = {{1, 2}, {6, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    writeCards(ft.baza, ft.b_kcc, cards);
    writeEmptyDocuments();
    writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {Doc{.n = 0}, Doc{.n = 1, .lines = many}, Doc{.n = -2, .lines = many}});
    std::vector<test::SyncCall> calls;
    {
      test::SyncCalls rec(folder.tmp.path());
      run(c.item);
      calls = rec.calls();
    }
    const QString dat = QFileInfo(globals().DirBase + "/dat").canonicalFilePath();
    const QString tmp = QFileInfo(globals().DirTemp).canonicalFilePath();
    const QString journal = dat + "/fileset.jrn";
    int firstSideSync = -1, inForce = -1, firstOld = -1, lastOld = -1, firstPlaced = -1, lastPlaced = -1, gone = -1;
    QStringList sides;
    for (int i = 0; i < int(calls.size()); ++i) {
      const test::SyncCall& x = calls[size_t(i)];
      const bool side = x.path.endsWith(".dat.new");
      if (x.kind == test::SyncCall::FileSync && side && firstSideSync < 0) firstSideSync = i;
      if (x.kind == test::SyncCall::Rename && x.path == journal + ".tmp" && firstPlaced < 0) inForce = i;
      if (x.kind == test::SyncCall::Rename && x.to.endsWith(".old")) {
        if (firstOld < 0) firstOld = i;
        lastOld = i;
      }
      if (x.kind == test::SyncCall::Rename && side) {
        if (firstPlaced < 0) firstPlaced = i;
        lastPlaced = i;
        sides << x.path;
      }
      if (x.kind == test::SyncCall::Remove && x.path == journal) gone = i;
    }
    ASSERT_EQ(sides.size(), c.files);
    ASSERT_GE(firstSideSync, 0);
    ASSERT_TRUE(inForce > firstSideSync && firstOld > inForce && lastOld < firstPlaced && gone > lastPlaced)
        << firstSideSync << ' ' << inForce << ' ' << firstOld << ' ' << lastOld << ' ' << firstPlaced << ' '
        << lastPlaced << ' ' << gone;
    auto syncs = [&](test::SyncCall::Kind kind, const QString& path, int from, int to) {
      int n = 0;
      for (int i = from + 1; i < to; ++i)
        n += calls[size_t(i)].kind == kind && (path.isEmpty() || calls[size_t(i)].path == path);
      return n;
    };
    EXPECT_EQ(syncs(test::SyncCall::FileSync, {}, -1, firstSideSync), 0);
    EXPECT_EQ(syncs(test::SyncCall::FolderSync, {}, -1, firstSideSync), 0);
    EXPECT_EQ(syncs(test::SyncCall::FileSync, journal + ".tmp", firstSideSync, inForce), 1);
    EXPECT_EQ(syncs(test::SyncCall::FolderSync, dat, inForce, firstOld), 1);
    EXPECT_EQ(syncs(test::SyncCall::FolderSync, {}, firstOld, lastOld), 0);
    EXPECT_EQ(syncs(test::SyncCall::FolderSync, tmp, lastOld, firstPlaced), 1);
    EXPECT_EQ(syncs(test::SyncCall::FolderSync, {}, firstPlaced, lastPlaced), 0);
    EXPECT_EQ(syncs(test::SyncCall::FolderSync, dat, lastPlaced, gone), 1);
    for (const QString& side : sides) {
      SCOPED_TRACE(qPrintable(side));
      int synced = -1;
      long long started = 0;
      for (int i = 0; i < inForce && synced < 0; ++i) {
        const test::SyncCall& x = calls[size_t(i)];
        if (x.path != side) continue;
        if (x.kind == test::SyncCall::Writeback) started += x.bytes;
        if (x.kind == test::SyncCall::FileSync) synced = i;
      }
      EXPECT_GE(synced, 0);
      EXPECT_EQ(started, QFileInfo(side.chopped(4)).size());
    }
  }
}

TEST_F(StoreCompact, ASecondWorkstationWaitsForTheRunAndThenSeesTheNewCatalogue) {
  writeCards(ft.baza, ft.b_kcc, {stocked(0, 0, 0), stocked(2001, 5, 7), stocked(2002, 5, 7, {{1, 4}})});
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  test::OtherStation other("LMW_COMPACT_FOLDER", folder.base());
  TDadezBDCore core(memo);
  bool started = false;
  core.Progress = [&](int, int, int) {
    if (started) return;
    started = true;
    ASSERT_TRUE(flatStoreLockHeld());
    ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_CompactReader"));
    ASSERT_NO_FATAL_FAILURE(other.keptWaiting("cards 2"));
  };
  std::array<bool, 9> checked{};
  checked[1] = true;
  core.Run(checked);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  ASSERT_NO_FATAL_FAILURE(other.finishes("cards 2"));
  setFlatStoreLockBackend(nullptr);
}

TEST(DISABLED_CompactReader, CountsTheCards) {
  test::OtherStationSide side("LMW_COMPACT_FOLDER", kCompactKs);
  ASSERT_TRUE(side.ok());
  qint64 n = 0;
  {
    FlatStoreLocker hold(FlatLockRead);
    TypedFile<Baz> b(fileTable().baza);
    b.open();
    n = b.count();
  }
  side.done(QStringLiteral("cards %1").arg(n).toUtf8().constData());
}

TEST_F(StoreCompact, TheMenuItemOpensTheWindowWhichRunsAndExcludes) {
  ScopedRecordingPresenter boxes;
  registerServiceWindows(shell::windowRegistry());
  writeCards(ft.baza, ft.b_kcc, {stocked(0, 0, 0), stocked(2001, 5, 7), stocked(2002, 5, 7, {{1, 4}})});
  globals().FlagSQL = false;
  globals().DivPost = false;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* w = dynamic_cast<TFormDadezBD*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    seen = true;
    EXPECT_EQ(w->windowTitle(), "Оптимизация базы данных");
    ASSERT_EQ(w->CLBox->count(), 9);
    EXPECT_FALSE(w->CLBox->item(0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(w->CLBox->item(3)->flags() & Qt::ItemIsEnabled);  // no batches per supplier
    w->CLBox->item(2)->setCheckState(Qt::Checked);
    w->CLBox->item(1)->setCheckState(Qt::Checked);
    w->CLBox->item(7)->setCheckState(Qt::Checked);
    EXPECT_EQ(w->CLBox->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w->CLBox->item(7)->checkState(), Qt::Checked);
    w->ButRun->click();
    const QString text = w->MInfo->toPlainText();
    EXPECT_TRUE(text.contains(" Количество удаленных позиций - 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("Оптимизация журнала операций с деньгами завершена "));
    EXPECT_FALSE(text.contains("кроме последней"));
    w->reject();
  });
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuDadezBD"));
  EXPECT_TRUE(seen);
  EXPECT_EQ(models(), (std::vector<double>{0, 2002}));
}

}  // namespace
}  // namespace lmw
