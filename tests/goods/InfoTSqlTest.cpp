// The goods information windows in SQL mode: every goods row listed, the
// distribution cards summed through the data module, deletion by row id,
// and the price-list flag that is not stored there.
#include <gtest/gtest.h>

#include "base/messages/MessageBox.h"
#include "support/SqlFixture.h"
#include "goods/info/InfoTCard.h"
#include "goods/info/InfoTDBuf.h"
#include "goods/info/InfoTStore.h"
#include "goods/ui/stock/InfoTForm.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

class InfoTSql : public test::SqlFixture {
 protected:
  void TearDown() override { DataMod().DisConnectDB(); }
  int32_t batch(double code, double price, const QString& name) {
    Baz b;
    b.setModel(code);
    b.setP_c(price);
    b.setName(name);
    return DataMod().InsertBaza(b, true);
  }
};

}  // namespace

TEST_F(InfoTSql, DistributionSumsTheCodesRowsAndDeletionGoesByRowId) {
  ScopedRecordingPresenter msg;
  globals().DecimalSeparator = QLatin1Char('.');
  globals().KSMax = 3;
  const int32_t a = batch(1001, 1, "Чай"), b = batch(1001, 2, "Чай"), c = batch(1001, 3, "Чай");
  const int32_t low = batch(500, 1, "Низкий код");
  ASSERT_GT(a, 0);
  DataMod().UpdateOrInsertBazaKol(a, 2, 1);
  DataMod().UpdateOrInsertBazaKol(b, 2, 2);
  DataMod().UpdateOrInsertBazaKol(c, 2, 3);
  std::vector<TBzElem> list = LoadInfoTList();
  ASSERT_EQ(list.size(), 4u);  // every row, whatever its code
  for (const TBzElem& e : list) EXPECT_FALSE(e.KeySel);
  std::vector<const TBzElem*> ptrs;
  for (const TBzElem& e : list) ptrs.push_back(&e);
  TBzElem* tea = nullptr;
  for (TBzElem& e : list)
    if (e.ID == a) tea = &e;
  ASSERT_NE(tea, nullptr);
  InfoTDBuf none;
  const QStringList L = InfoTDCard(*tea, none, ptrs, InfoTCardOptions{});
  EXPECT_EQ(L.last(), "Общее количество :         6.00") << L.join("\n").toStdString();

  // The window of variant 2 shows the same sum there.
  {
    TFormInfoTD02 w;
    ASSERT_EQ(w.StGInfo->Count(), 4);
    for (int i = 0; i < w.StGInfo->Count(); ++i)
      if (w.Item(i)->ID == a) w.VideoInfo(i + 1);
    EXPECT_TRUE(w.MemoInfo->toPlainText().endsWith("Общее количество :         6.00"));
  }

  // The flag is not stored: message 300, the screen keeps it.
  EXPECT_FALSE(StorePriceListFlag(tea->b, true));
  ASSERT_FALSE(msg.rec.journal.isEmpty());
  EXPECT_EQ(msg.rec.journal.last().text, "В данной версии программы операция не поддерживается !");

  for (TBzElem& e : list) e.F = e.ID == low;
  msg.rec.queueAnswer(MsgResult::Yes);
  EXPECT_TRUE(DeleteMarkedGoods(ptrs).done);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "3");
}
