// The walks over every receipt and transfer in database mode fetch, of the
// lines, the document's ID and the columns their callers read, not the
// line's eighty: each caller's widest lines statement against the fields
// its code reads, counted by hand.
#include <gtest/gtest.h>

#include <functional>

#include "base/Dates.h"
#include "db/docs/KeptHeadLines.h"
#include "docs/cash/NalMiniRep.h"
#include "docs/cash/NalZakup.h"
#include "docs/invoices/Nakl.h"
#include "goods/price/PriceBuild.h"
#include "reports/analytics/misc/ChCen.h"
#include "reports/sales/cubes/CubeSh.h"
#include "reports/sales/hits/HitSale.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/turnover/RepTDis.h"
#include "store/records/RecordsDocs.h"

namespace lmw {
namespace {

class DocWalkColumns : public test::StockSql {
 protected:
  void SetUp() override {
    StockSql::SetUp();
    Prihod_2 l;
    l.setNn(501), l.setKol(2), l.setCz(20), l.setCen(30), l.setCzg(35);
    l.setName(QStringLiteral("Товар 501"));
    Prihod_1 z;
    z.setN(1), z.setK_p(1501), z.setKurs(1), z.setD(10), z.setM(3), z.setG(24), z.setF1(true), z.setF2(true);
    ASSERT_GT(dm->SaveNewPrh(z, {l}), 0) << dm->lastError().toStdString();
    // A transfer from the store into the shop and a revaluation act.
    for (int n : {1, 2}) {
      Vdok_1 v;
      v.setN(n), v.setKurs(1), v.setD(12), v.setM(3), v.setG(24), v.setF1(true), v.setF2(true);
      v.setHi(int16_t(n == 1 ? 2 : 1)), v.setHp(1);
      ASSERT_GT(dm->SaveNewVnk(v, {l}), 0) << dm->lastError().toStdString();
    }
    dm->DisConnectDB();
  }
};

TEST_F(DocWalkColumns, EachCallerFetchesTheLineColumnsItReads) {
  TNakl nk(QStringLiteral("FormNakl"));
  nk.zn.setH(1), nk.zn.setD(15), nk.zn.setM(3), nk.zn.setG(24);
  nk.ShName.fill(QString());
  nk.ShName[1] = QStringLiteral("Магазин");
  nk.ShName[2] = QStringLiteral("Склад");
  auto names = [](auto& a, int offset) {
    a[size_t(1 + offset)] = QStringLiteral("Магазин");
    a[size_t(2 + offset)] = QStringLiteral("Склад");
  };
  const struct {
    const char* caller;
    std::function<void()> run;
    int walks;    // of kept documents, each reading lines
    int columns;  // the ID and the fields the caller's code reads of a line
  } cases[] = {
      {"purchase information (nn, kol, cz)", [&] { (void)NalZakupRows(nk); }, 1, 4},
      {"last-movement report (name)", [&] { MiniRep01(nk); }, 2, 2},
      {"last receipt dates (nn)",
       [&] {
         goods::TPriceBuild b;
         b.conds.CBoxLastPr = true;
         b.zm.sh = 1;
         names(b.ShName, 0);
         std::vector<TListPrice> rows(1);
         rows[0].setModel(501);
         b.LoadLastPrhDatesSQL(rows);
       },
       2, 2},
      {"hits' last receipts (nn)",
       [&] {
         reports::THitSale s;
         s.sh = 1;
         names(s.ShName, 1);
         s.SetLastPrSQL();
       },
       2, 2},
      {"hits' last moves (nn)",
       [&] {
         reports::THitSale s;
         names(s.ShName, 1);
         s.SetLastMoveSQL();
       },
       1, 2},
      {"cube's transfer dates by name (name)",
       [&] {
         reports::TRepCubeSh r;
         names(r.ShName, 0);
         r.C.CBoxDat = r.C.CBoxName = true;
         r.SetNkSQL();
       },
       1, 2},
      {"cube's transfer dates by code (nn)",
       [&] {
         reports::TRepCubeSh r;
         names(r.ShName, 0);
         r.C.CBoxDat = true;
         r.SetNkSQL();
       },
       1, 2},
      {"distribution's transfer dates (nn)",
       [&] {
         reports::TRepTDisRun v;
         names(v.ShName, 0);
         v.CBoxDat = true;
         v.WorkSQL();
       },
       1, 2},
      {"revaluation search (name, kol, cen, czg)",
       [&] {
         reports::TRepChCen r;
         r.FindRePr(QStringLiteral("товар"));
       },
       1, 5},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.caller);
    keptHeadLinesFetch() = {};
    k.run();
    EXPECT_EQ(keptHeadLinesFetch().walks, k.walks);
    EXPECT_EQ(keptHeadLinesFetch().widestLines, k.columns);
  }
}

}  // namespace
}  // namespace lmw
