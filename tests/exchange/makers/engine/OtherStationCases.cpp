// The other workstation's cases (see OtherStationCases.h): built into every
// manufacturer-report test program, started only by its tests.
#include "exchange/makers/engine/OtherStationCases.h"

#include "store/StockRecords.h"

namespace lmw::test {
namespace {

// The work under the lock of a mode, then the word that says it is done.
void otherSide(FlatLockMode mode, const std::function<void()>& work, const char* done) {
  OtherStationSide side(kOtherStationFolder, 5);
  ASSERT_TRUE(side.ok());
  {
    FlatStoreLocker hold(mode);
    work();
  }
  side.done(done);
}

void readTheCatalogue() { EXPECT_GT(goodsCards(), 0); }

void writeACard() {
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  Baz b;
  b.setModel(7100);
  b.setName(QStringLiteral("Новый товар"));
  AppendGoodsCard(baza, kcc, b);
  baza.close();
  kcc.close();
}

// The second workstation of a parent test, never run alone.
TEST(DISABLED_OtherStationCatalogueReader, ReadsTheCatalogue) {
  otherSide(FlatLockRead, readTheCatalogue, kCatalogueRead.done);
}

// The second workstation of a parent test, never run alone.
TEST(DISABLED_OtherStationCardWriter, WritesACard) { otherSide(FlatLockWrite, writeACard, kCardWrite.done); }

}  // namespace
}  // namespace lmw::test
