// The receipt editor's reads in SQL mode end their snapshot: what another
// workstation stores after a read is seen by the next one, without
// reconnecting (finding a receipt again, the purchase history of a goods
// item, the history column of the editor's goods).
#include <gtest/gtest.h>

#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "support/DocSqlFixture.h"
#include "docs/receipts/Prh.h"
#include "docs/receipts/PrhHistory.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"

namespace lmw::test {

class PrhSqlRead : public DocSqlFixture {
 protected:
  // Saved (not posted) receipt of goods 1012 on the given day of March.
  void receipt(int day, double kol, double cz) { ASSERT_TRUE(saveReceipt(day, 3, kol, cz)); }
  // What another workstation does: its own connection, committed.
  void elsewhere(const QString& sql) { exec(sql); }
};

TEST_F(PrhSqlRead, FindingAgainShowsWhatAnotherWorkstationChanged) {
  receipt(1, 2, 10);
  TPrh editor(QStringLiteral("FormPrh_1"));
  editor.Find(3, 1);
  ASSERT_EQ(editor.zp.n(), 1);
  const int32_t supplier = editor.zp.k_p();
  elsewhere(QStringLiteral("UPDATE PZ SET PZ_K_P = %1 WHERE PZ_N = 1").arg(supplier + 7));
  elsewhere(QStringLiteral("UPDATE PT SET KOL = 5 WHERE ID = (SELECT PZ_ID FROM PZ WHERE PZ_N = 1)"));
  editor.Find(3, 1);
  EXPECT_EQ(editor.zp.k_p(), supplier + 7);
  ASSERT_EQ(editor.StGBody().Count(), 1);
  EXPECT_EQ(editor.BodyItem(0)->tl.kol(), 5);
}

TEST_F(PrhSqlRead, PurchaseHistoryListsAReceiptPostedSinceTheLastRead) {
  receipt(1, 2, 10);
  receipt(4, 3, 11);
  elsewhere(QStringLiteral("UPDATE PZ SET PZ_F1 = 1 WHERE PZ_N = 1"));
  ASSERT_EQ(PurchaseHistory(1012).size(), 1u);
  elsewhere(QStringLiteral("UPDATE PZ SET PZ_F1 = 1 WHERE PZ_N = 2"));
  const auto rows = PurchaseHistory(1012);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].DocNom, 2);  // the newest first
  EXPECT_EQ(rows[0].Kol, 3);
}

TEST_F(PrhSqlRead, TheEditorsHistoryColumnShowsAReceiptPostedSinceTheLastLoad) {
  receipt(1, 2, 10);
  receipt(4, 3, 11);
  elsewhere(QStringLiteral("UPDATE PZ SET PZ_F1 = 1 WHERE PZ_N = 1"));
  TPrh editor(QStringLiteral("FormPrh_1"));
  editor.CreateCore();
  const auto load = [&] {
    Baz b;
    b.setModel(1012);
    editor.StGBaza().FreeAll();
    editor.StGBaza().Insert(std::make_unique<TBzElem>(TBzElem::CreateSQL(b, 1)));
    editor.LoadInfoHistory();
    return *editor.BazaItem(0);
  };
  EXPECT_EQ(load().More().InfoKol[0], 2);
  elsewhere(QStringLiteral("UPDATE PZ SET PZ_F1 = 1 WHERE PZ_N = 2"));
  const TBzElem e = load();
  EXPECT_EQ(e.More().InfoKol[0], 3);
  EXPECT_EQ(e.More().InfoDat[0], EncodeDateSafe(4, 3, 24));
  EXPECT_EQ(e.More().InfoKol[1], 2);
}

}  // namespace lmw::test
