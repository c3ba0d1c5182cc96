// Where the invoices by recipe are kept: appended with their marker line,
// found by number (superseded numbers never), numbered; the database side
// keeps nothing and says so.
#include <QFileInfo>

#include "ProductionFixture.h"
#include "production/recipes/FoodStorage.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::test {

namespace {

class FoodStorageTest : public ProductionFile {
 protected:
  void SetUp() override {
    ProductionFile::SetUp();
    writeStore(QJsonObject{{"stock", QJsonArray{card(0, "", 0, 0, {})}}});
  }
  void TearDown() override {
    globals().FlagSQL = false;
    ProductionFile::TearDown();
  }
  static void write(int32_t n, int lines) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(1001);
    std::vector<Prihod_2> rows(static_cast<size_t>(lines));
    for (int i = 0; i < lines; ++i) rows[static_cast<size_t>(i)].setNn(1500 + i);
    FlatStoreLocker lock(FlatLockWrite);
    ASSERT_TRUE(foodStorage().Write(z, rows));
  }
  static qint64 size(const StoreFile& f) { return QFileInfo(f.path).size(); }
};

TEST_F(FoodStorageTest, InvoicesAreAppendedFoundByNumberAndNumbered) {
  FoodStorage& s = foodStorage();
  ASSERT_TRUE(s.Available());
  EXPECT_EQ(s.LastNom(), 1);  // no file yet
  EXPECT_EQ(s.MaxNom(), 0);
  write(2, 2);
  write(5, 1);
  write(3, 3);
  EXPECT_EQ(size(fileTable().nz_food), 3 * 370);
  EXPECT_EQ(size(fileTable().nt_food), (3 + 2 + 1 + 3) * 1218);  // each run led by its marker

  Naklad_1 z;
  std::vector<Prihod_2> lines;
  ASSERT_TRUE(s.Read(3, z, lines));
  EXPECT_EQ(z.bp(), 5);
  EXPECT_EQ(z.ep(), 8);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].nn(), 1502);
  EXPECT_EQ(z.kod(), 1001);

  EXPECT_EQ(s.LastNom(), 4);  // the last header's number + 1
  EXPECT_EQ(s.MaxNom(), 6);
  EXPECT_EQ(s.FreeNom(), 1);
  const int32_t pos = s.OptiFind(5);
  EXPECT_EQ(pos, 1);
  {
    FlatStoreLocker lock(FlatLockWrite);
    s.DelNom(pos, 5);
  }
  EXPECT_EQ(s.OptiFind(5), -1);  // superseded: never found
  EXPECT_FALSE(s.Read(5, z, lines));
  EXPECT_EQ(s.OptiFind(0), -1);
}

TEST_F(FoodStorageTest, TheDatabaseKeepsNoInvoicesByRecipe) {
  globals().FlagSQL = true;
  FoodStorage& s = foodStorage();
  EXPECT_FALSE(s.Available());
  Naklad_1 z;
  z.setN(1);
  EXPECT_FALSE(s.Write(z, {}));
  EXPECT_TRUE(said(QStringLiteral("В данной версии программы операция не поддерживается !")));
  std::vector<Prihod_2> lines;
  EXPECT_FALSE(s.Read(1, z, lines));
  EXPECT_FALSE(QFileInfo::exists(fileTable().nz_food.path));
}

}  // namespace
}  // namespace lmw::test
