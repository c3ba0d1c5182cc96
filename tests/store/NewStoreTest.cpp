#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>

#include "base/messages/MessageBox.h"
#include "platform/fs/LockFile.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "store/lock/StationPresence.h"
#include "store/upgrade/UpgradeFlatStore.h"

#include "support/StoreFixture.h"
#include "store/CardFiles.h"
#include "store/GoodsNumber.h"
#include "store/MoneyRecords.h"
#include "store/upgrade/NewStore.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsGoods.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

qint64 records(const StoreFile& f) { return QFileInfo(f.path).size() / f.size; }

TEST(NewStore, MakesEveryFileTheMainRoadOpensWithItsHeadRecords) {
  test::StoreFolder folder;
  const FileTable& t = fileTable();
  QDir(globals().DirBase + "/FAST").removeRecursively();
  MakeStoreFolders();
  const QStringList made = CompleteStoreFiles();
  EXPECT_TRUE(made.contains(t.nz_a.path));

  // Every document file is there and empty.
  for (const StoreFile* f : {&t.nz_a, &t.nt_a, &t.pz_a, &t.pt_a, &t.vz_a, &t.vt_a, &t.az_a, &t.at_a, &t.wz_a, &t.wt_a,
                             &t.initost, &t.flog, &t.fwarn}) {
    EXPECT_TRUE(QFileInfo::exists(f->path)) << f->path.toStdString();
    EXPECT_EQ(QFileInfo(f->path).size(), 0) << f->path.toStdString();
  }
  EXPECT_TRUE(QFileInfo(globals().DirBase + "/FAST").isDir());

  // The goods base: record 0 is no card, its stock block heads the stock file.
  EXPECT_EQ(records(t.baza), 1);
  EXPECT_EQ(records(t.b_kcc), 101);
  // Accounts: all 101 slots, the warehouse and the cash desk named.
  ASSERT_EQ(records(t.bz_pk), 101);
  EXPECT_EQ(ReadCard(t.bz_pk, 0).name(), "Основной склад");
  EXPECT_EQ(ReadCard(t.bz_pk, 100).name(), "Касса");
  EXPECT_EQ(ReadCard(t.bz_pk, 57).kod(), 57);
  EXPECT_EQ(ReadCard(t.bz_pk, 57).UserR(), 1);  // every operator of the first access class may choose it
  // Counterparties: 1001 is the invoices' one-time buyer, in a group of its
  // own; the user's first client is 1002; the other group slots are free.
  ASSERT_EQ(records(t.klient), 1002);
  EXPECT_EQ(ReadCard(t.klient, 1001).name(), "Разовый клиент");
  EXPECT_EQ(ReadCard(t.klient, 1001).GrKod(), 101);
  EXPECT_EQ(ReadCard(t.klient, 101).kod(), 101);
  EXPECT_TRUE(ReadCard(t.klient, 150).isFree());
  EXPECT_TRUE(ReadCard(t.klient, 1000).isFree());
  Pk buyer = Pk::empty();
  buyer.setName("Покупатель");
  EXPECT_EQ(AppendCard(t.klient, buyer), 1002);
  // The goods counter hands out codes above 1000.
  EXPECT_EQ(GetNextLNN(), 1001);
  EXPECT_EQ(GetNextLNN(), 1002);
  // The money journal's position 0 is its head: the first operation is 1.
  {
    TypedFile<TAccountRec> f(t.balans);
    f.open();
    ASSERT_EQ(f.count(), 1);
    EXPECT_EQ(f.read(0).n(), -1);
    TAccountRec r;
    EXPECT_EQ(AppendAccountRec(f, r, false), 1);
  }
}

TEST(NewStore, LeavesExistingFilesAsTheyAre) {
  test::StoreFolder folder;
  const FileTable& t = fileTable();
  test::writeFile(t.l_nn.path, QByteArray("\x10\x27\0\0", 4));  // 10000
  test::writeFile(t.nz_a.path, QByteArray(370, 'x'));
  MakeStoreFolders();
  const QStringList made = CompleteStoreFiles();
  EXPECT_FALSE(made.contains(t.l_nn.path));
  EXPECT_EQ(GetNextLNN(), 10000);
  EXPECT_EQ(test::readFile(t.nz_a.path), QByteArray(370, 'x'));
  // A second run (another workstation's start) makes nothing.
  EXPECT_TRUE(CompleteStoreFiles().isEmpty());
}

TEST(NewStore, AnEmptyGoodsBaseOfAnOlderSetUpGetsItsPlaceholder) {
  // An older set-up left the goods base and its stock as empty files: the
  // first card must not land at the record every reader skips.
  test::StoreFolder folder;
  const FileTable& t = fileTable();
  test::writeFile(t.baza.path, QByteArray());
  test::writeFile(t.b_kcc.path, QByteArray());
  CompleteStoreFiles();
  TypedFile<Baz> baza(t.baza);
  TypedFile<Kcc> kcc(t.b_kcc);
  baza.open();
  kcc.open();
  Baz card;
  card.setModel(1001);
  EXPECT_EQ(AppendGoodsCard(baza, kcc, card), 1);
  EXPECT_EQ(baza.read(1).model(), 1001);
  EXPECT_EQ(baza.read(1).uk(), 101);
  EXPECT_EQ(kcc.count(), 202);
  baza.close();
  kcc.close();
  // A base with cards is never touched.
  const QByteArray before = test::readFile(t.baza.path);
  CompleteStoreFiles();
  EXPECT_EQ(test::readFile(t.baza.path), before);
}

TEST(NewStore, AFolderWithAStoreIsNotOfferedANewOne) {
  QTemporaryDir tmp;
  EXPECT_TRUE(DataFolderHoldsNoStore(tmp.path()));
  QDir().mkpath(tmp.path() + "/dat");
  test::writeFile(tmp.path() + "/dat/blockf.dat", QByteArray());  // lock files only
  EXPECT_TRUE(DataFolderHoldsNoStore(tmp.path()));
  test::writeFile(tmp.path() + "/dat/nz_a.dat", QByteArray(370, '\0'));
  EXPECT_FALSE(DataFolderHoldsNoStore(tmp.path()));
  EXPECT_FALSE(DataFolderHoldsNoStore(QString()));
}

// A waiter that gives up at once, counting how often it was asked.
struct GiveUp : FlatLockWaitUi {
  int asked = 0;
  bool wait(FlatLockWait&) override {
    ++asked;
    return false;
  }
};

// Files of the folder the making left behind under a name of its own.
QStringList leftovers(const QString& base) {
  QStringList out;
  for (QDirIterator it(base, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
    const QString f = it.next();
    if (f.endsWith(".new")) out << f;
  }
  return out;
}

TEST(NewStore, ANewFolderWorksInNetworkModeAtOnce) {
  // A folder made without the switch, then started with it: the lock file
  // was never made, and every lock gave up (the operation cancelled).
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  const FileTable& t = fileTable();
  QFile::remove(t.blockf.path);
  QFile::remove(t.binfo.path);
  GiveUp giveUp;
  flatStoreFileLock().setWaitUi(&giveUp);
  EXPECT_NO_THROW(CompleteStoreFiles());
  globals().FlagNetWork = true;
  EXPECT_NO_THROW({
    FlatStoreLocker read(FlatLockRead);
  });
  EXPECT_NO_THROW({
    FlatStoreLocker write(FlatLockWrite);
  });
  flatStoreFileLock().setWaitUi(nullptr);
  EXPECT_EQ(giveUp.asked, 0);
  EXPECT_TRUE(QFileInfo::exists(t.blockf.path));
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

TEST(NewStore, TheMakingIsLockedWithTheSwitchOffToo) {
  // Another workstation holds the store's write lock; this one, with the
  // network switch off, must wait for it before making anything.
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  ASSERT_FALSE(globals().FlagNetWork);
  fs::LockFile other;
  ASSERT_TRUE(other.tryAcquire(fileTable().blockf.path, fs::LockFile::Exclusive));
  GiveUp giveUp;
  flatStoreFileLock().setWaitUi(&giveUp);
  EXPECT_THROW(CompleteStoreFiles(), StoreLockCancelled);
  EXPECT_EQ(giveUp.asked, 1);
  EXPECT_FALSE(QFileInfo::exists(fileTable().baza.path));
  EXPECT_FALSE(QFileInfo::exists(fileTable().nz_a.path));
  other.close();
  EXPECT_FALSE(CompleteStoreFiles().isEmpty());
  flatStoreFileLock().setWaitUi(nullptr);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_TRUE(QFileInfo::exists(fileTable().baza.path));
  EXPECT_TRUE(leftovers(folder.base()).isEmpty()) << leftovers(folder.base()).join(' ').toStdString();
}

TEST(NewStore, HalfAGoodsPairIsCompletedOrReportedDamaged) {
  // What a start cut between the two files of a pair leaves, and what a
  // lost file of a folder in use looks like. Before, a half pair went
  // through without a word and the missing file never came.
  const qint64 block = 101 * Kcc::kSize;
  struct Case {
    const char* what;
    StoreFile FileTable::*cards;
    StoreFile FileTable::*stock;
    qint64 cardsSize, stockSize;  // -1: missing
    bool damaged;
  } cases[] = {
      {"goods base cut after its stock", &FileTable::baza, &FileTable::b_kcc, -1, block, false},
      {"goods base left empty", &FileTable::baza, &FileTable::b_kcc, 0, block, false},
      {"goods stock cut", &FileTable::baza, &FileTable::b_kcc, Baz::kSize, -1, false},
      {"opening base cut after its stock", &FileTable::initbaza, &FileTable::initb_kc, -1, block, false},
      {"opening stock cut", &FileTable::initbaza, &FileTable::initb_kc, Baz::kSize, -1, false},
      {"goods base lost beside stock in use", &FileTable::baza, &FileTable::b_kcc, -1, 2 * block, true},
      {"goods stock lost beside cards in use", &FileTable::baza, &FileTable::b_kcc, 3 * Baz::kSize, 0, true},
      {"opening base lost beside stock in use", &FileTable::initbaza, &FileTable::initb_kc, -1, 3 * block, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::StoreFolder folder;
    ScopedRecordingPresenter boxes;
    MakeStoreFolders();
    CompleteStoreFiles();
    const FileTable& t = fileTable();
    const StoreFile& cards = t.*c.cards;
    const StoreFile& stock = t.*c.stock;
    const QByteArray newCards = test::readFile(cards.path), newStock = test::readFile(stock.path);
    ASSERT_EQ(newCards.size(), Baz::kSize);
    ASSERT_EQ(newStock.size(), block);
    auto put = [](const QString& path, qint64 size, const QByteArray& made) {
      QFile::remove(path);
      if (size >= 0) test::writeFile(path, size == made.size() ? made : QByteArray(size, '\x07'));
    };
    put(cards.path, c.cardsSize, newCards);
    put(stock.path, c.stockSize, newStock);
    const QStringList made = CompleteStoreFiles();
    if (c.damaged) {
      EXPECT_TRUE(made.isEmpty()) << made.join(' ').toStdString();
      ASSERT_EQ(boxes.rec.journal.size(), 1);
      EXPECT_EQ(boxes.rec.journal[0].icon, MsgIcon::Error);
      EXPECT_TRUE(boxes.rec.journal[0].text.contains("База данных повреждена"));
      const StoreFile& missing = c.cardsSize <= 0 ? cards : stock;
      EXPECT_TRUE(boxes.rec.journal[0].text.contains(QFileInfo(missing.path).fileName()));
      // The file in use is never touched.
      EXPECT_EQ(QFileInfo(c.cardsSize <= 0 ? stock.path : cards.path).size(),
                c.cardsSize <= 0 ? c.stockSize : c.cardsSize);
    } else {
      EXPECT_TRUE(boxes.rec.journal.isEmpty());
      EXPECT_EQ(test::readFile(cards.path), newCards);
      EXPECT_EQ(test::readFile(stock.path), newStock);
      EXPECT_EQ(made.size(), 1) << made.join(' ').toStdString();
    }
  }
}

TEST(NewStore, TheVersionAndFormatFilesOfAnotherStartAreNeverRewritten) {
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  const FileTable& t = fileTable();
  test::writeFile(t.version.path, "20150430\r\n");
  EXPECT_FALSE(WriteCurrentFormatVersion());
  EXPECT_EQ(test::readFile(t.version.path), QByteArray("20150430\r\n"));
  QFile::remove(t.version.path);
  EXPECT_TRUE(WriteCurrentFormatVersion());
  EXPECT_EQ(test::readFile(t.version.path), QByteArray("20150506\r\n"));
  // The format file is made whole where there is none, and read as it is.
  ReadBaseFormat();
  EXPECT_EQ(test::readFile(t.bform.path), QByteArray("100\r\n"));
  test::writeFile(t.bform.path, "10\r\n");
  ReadBaseFormat();
  EXPECT_EQ(globals().KSMax, 10);
  EXPECT_TRUE(leftovers(folder.base()).isEmpty());
}

// Another workstation working on the folder: a descriptor of its own on the
// presence file (the locks of two descriptions meet even in one process).
TEST(StationPresence, AWorkstationWithoutTheSwitchWorksAloneAndIsToldWhy) {
  struct Case {
    const char* what;
    bool networkOn;
    int other;  // 0 none, 1 shared (network on), 2 exclusive (switch off)
    bool refused;
  } cases[] = {
      {"alone without the switch", false, 0, false},
      {"without the switch beside a network workstation", false, 1, true},
      {"without the switch beside another without it", false, 2, true},
      {"network workstations together", true, 1, false},
      {"network workstation beside one without the switch", true, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::StoreFolder folder;
    ScopedRecordingPresenter boxes;
    globals().FlagNetWork = c.networkOn;
    fs::LockFile other;
    if (c.other) {
      ASSERT_TRUE(other.tryAcquire(fileTable().stations.path,
                                   c.other == 1 ? fs::LockFile::Shared : fs::LockFile::Exclusive,
                                   fs::LockFile::Create));
    }
    if (c.refused) {
      EXPECT_THROW(JoinDataFolder(), StoreFatalError);
      ASSERT_EQ(boxes.rec.journal.size(), 1);
      const QString text = boxes.rec.journal[0].text;
      EXPECT_EQ(text, PresenceRefusalText(c.networkOn, folder.base()));
      EXPECT_TRUE(text.contains("NetWork=1")) << text.toStdString();
      EXPECT_TRUE(text.contains("Работа в сети")) << text.toStdString();
    } else {
      EXPECT_NO_THROW(JoinDataFolder());
      EXPECT_NO_THROW(JoinDataFolder());  // again on the same folder: the place it holds
      EXPECT_TRUE(boxes.rec.journal.isEmpty());
      // A later workstation without the switch is kept out while this one works.
      fs::LockFile later;
      EXPECT_FALSE(later.tryAcquire(fileTable().stations.path, fs::LockFile::Exclusive, fs::LockFile::Create));
    }
    LeaveDataFolder();
    fs::LockFile after;
    if (!c.other) {
      EXPECT_TRUE(after.tryAcquire(fileTable().stations.path, fs::LockFile::Exclusive));
    }
  }
}

TEST(StationPresence, ReadOnlyMediaTakesNoPlace) {
  test::StoreFolder folder;
  globals().FlagCD = true;
  fs::LockFile other;
  ASSERT_TRUE(other.tryAcquire(fileTable().stations.path, fs::LockFile::Exclusive, fs::LockFile::Create));
  EXPECT_NO_THROW(JoinDataFolder());
  globals().FlagCD = false;
}

}  // namespace
