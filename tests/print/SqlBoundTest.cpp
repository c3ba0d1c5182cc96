#include <gtest/gtest.h>

#include "BlankTestSupport.h"
#include "support/SqlFixture.h"
#include "print/forms/BlankShared.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include <tuple>

namespace lmw {
namespace {

// In SQL mode a run asks the database once for the highest client code; the
// counterparty names and groups of codes above it are unknown to the form.
class SqlBound : public test::SqlFixture {
 protected:
  void TearDown() override { DataMod().DisConnectDB(); }
  test::BlankFixture fx;
};

TEST_F(SqlBound, ClientCodesAboveTheHighestOfTheDatabaseAreUnknown) {
  for (int code = 1001; code <= 1005; ++code)
    exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (2, %1, 'К%1')").arg(code));
  fx.klients.add(1005, QStringLiteral("ИП Петров"), 120);
  fx.klients.add(1009, QStringLiteral("Новый"), 121);
  const QString blank = QStringLiteral("#A #B #C\r\nНАЧАЛО A = НАИМЕН_КЛ(1005); B = НАИМЕН_КЛ(1009); C = ГРУП_КЛ(1009); КОНЕЦ");
  auto r = fx.run(blank);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(test::BlankFixture::body(r), QStringLiteral("ИП Петров?  -1"));  // a wide value takes the blank after it
  globals().FlagSQL = false;
  r = fx.run(blank);
  EXPECT_EQ(test::BlankFixture::body(r), QStringLiteral("ИП ПетровНовый121"));
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

// In SQL mode the debt buffer takes the opening debts of the first
// organisation from the database; the store's document files may be absent.
class SqlDebts : public test::SqlFixture {
 protected:
  void TearDown() override {
    ResetDolgBuf();
    DataMod().DisConnectDB();
  }
  test::BlankFixture fx;
};

TEST_F(SqlDebts, OpeningDebtsComeFromTheDatabase) {
  globals().DirBase = fx.dir.path();
  AssignFileNames();
  ResetDolgBuf();
  for (const auto& [code, org, sum] : {std::tuple{1001, 1000, 75.5}, std::tuple{1002, 1001, 9.0}}) {
    TInitOst r;
    r.setKod(code);
    r.setSumOstR(sum);
    DataMod().InsertInitDolg(org, r, true);
  }
  EXPECT_DOUBLE_EQ(BufDolgKl(1001, 10), 75.5);
  EXPECT_DOUBLE_EQ(BufDolgKl(1002, 10), 0);  // another organisation
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

}  // namespace
}  // namespace lmw
