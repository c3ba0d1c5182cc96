// The stock and sales structures by supplier and by goods group against
// another workstation: while it appends an invoice under the write lock, the
// run waits for the lock, then counts the whole invoice.
#include <gtest/gtest.h>

#include <QDate>
#include <memory>

#include "base/dates/DateTime.h"
#include "reports/sales/structures/RepOstSt.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"

namespace lmw {
namespace structurestations {

using namespace reports;

// Ten sheets in stock; one sold in the first invoice (group 0, supplier 0,
// as the appended lines are).
const char* const kStore = R"({
  "whole": true, "ks": 5,
  "directory": {"groups": {"101": "Покупатели"}, "accounts": {"1": "Магазин 1"},
                "clients": [{"kod": 1003, "name": "ПОКУПАТЕЛЬ", "gr": 101}]},
  "stock": [{"model": 7001, "name": "Бумага__", "s": 0, "ps": 0, "z_c": 1, "p_c": 2, "kol": {"1": 10}}],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "kod": 1003, "lines": [
      {"nn": 7001, "name": "Бумага__", "s": 0, "kol": 1, "cz": 1, "cen": 2, "czg": 2}]}
  ]
})";

TEST(StructureTwoStations, ARunWaitsForAnAppendAndCountsItWhole) {
  for (bool bySupplier : {true, false}) {
    SCOPED_TRACE(bySupplier ? "by supplier" : "by goods group");
    test::SharedStockStore store{kStore};
    test::KlientDirectory dir;
    FlatStoreFileLock lock;
    test::AppendWhileWaiting answer;
    test::OtherStation other("LMW_RATING_FOLDER", globals().DirBase);
    answer.other = &other;
    lock.setWaitUi(&answer);
    setFlatStoreLockBackend(&lock);
    other.start("DISABLED_SalesAppender");
    ASSERT_TRUE(other.waitFor("midway")) << other.output();
    std::unique_ptr<TRepSt> s;
    if (bySupplier)
      s = std::make_unique<TRepOstStPst>();
    else
      s = std::make_unique<TRepOstStGr>();
    s->Dat = fromQDate(QDate(2024, 3, 15));
    s->DatB = fromQDate(QDate(2024, 3, 1));
    s->DatE = fromQDate(QDate(2024, 4, 1));
    s->SetData();
    setFlatStoreLockBackend(nullptr);
    ASSERT_TRUE(other.process().waitForFinished(30000));
    EXPECT_EQ(other.process().exitCode(), 0) << other.output();
    EXPECT_EQ(answer.waits, 1);
    EXPECT_EQ(flatStoreLockDepth(), 0);
    // 1 of the first invoice and 4 + 5 of the appended one, at 2 apiece.
    const TRepOstSt* row = nullptr;
    for (const auto& r : s->StGRep)
      if (r->Kod == 0 && !r->FItog) row = r.get();
    ASSERT_NE(row, nullptr);
    EXPECT_DOUBLE_EQ(row->SaleKol, 10);
    EXPECT_DOUBLE_EQ(row->SaleUSum, 20);
    EXPECT_DOUBLE_EQ(row->Kol, 10);
  }
}

}  // namespace structurestations
}  // namespace lmw
