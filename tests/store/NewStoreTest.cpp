#include <gtest/gtest.h>

#include <QFileInfo>

#include "support/StoreFixture.h"
#include "store/CardFiles.h"
#include "store/GoodsNumber.h"
#include "store/MoneyRecords.h"
#include "store/upgrade/NewStore.h"
#include "store/RecordsClient.h"
#include "store/RecordsGoods.h"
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

}  // namespace
