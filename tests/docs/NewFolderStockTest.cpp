// A folder the program made itself: goods cards entered as the goods list
// enters them, a receipt of them posted, then the stock list and the sales
// invoice's fill list must show that stock.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "DocsFixture.h"
#include "StoredGoods.h"
#include "MenuOpen.h"
#include "docs/ui/DocsWindows.h"
#include "docs/invoices/ui/FormNakl.h"
#include "docs/receipts/ui/FormPrh.h"
#include "goods/ui/stock/FormPrice.h"
#include "goods/ui/lists/GoodsListWindows.h"
#include "common/ui/grids/StGGrid.h"
#include "shell/WindowRegistry.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "docs/receipts/Prh.h"
#include "goods/info/InfoTStore.h"
#include "goods/price/PriceBuild.h"
#include "goods/AddTEdit.h"
#include "goods/RecPos.h"
#include "model/goods/BzElem.h"
#include "shell/start/StartJobs.h"
#include "store/upgrade/NewStore.h"
#include "store/StockRecords.h"

namespace lmw::test {

using namespace lmw::goods;
namespace {

class NewFolderStock : public FreshFolderTest {
 protected:
  static double addCard(const QString& name, double price) { return AddCardAsListDoes(name, price); }
};

TEST_F(NewFolderStock, ReceiptPostedShowsInTheStockListAndTheInvoiceFillList) {
  const double a = addCard(QStringLiteral("Чай"), 100);
  const double b = addCard(QStringLiteral("Кофе"), 200);
  EXPECT_EQ(a, 1001);
  EXPECT_EQ(b, 1002);

  ASSERT_EQ(ReceiveEveryCard(QStringLiteral("50"), 1001), 2);

  for (int sh : {0, -1}) {
    SCOPED_TRACE(sh);
    TPriceBuild p;
    p.zm.sh = sh;
    ASSERT_TRUE(p.BuildList());
    const auto rows = p.ReadList();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].kol(), 50);
  }

  EXPECT_EQ(NewInvoiceFillList(), (std::vector<double>{a, b}));
}

// Lists read before a card is made and received show it the next time, as
// the database's lists do (GoodsListFreshSql).
TEST_F(NewFolderStock, ListsReadBeforeShowGoodsMadeAndReceivedSince) {
  const auto stockRows = [] {
    TPriceBuild p;
    p.zm.sh = 0;
    EXPECT_TRUE(p.BuildList());
    return p.ReadList().size();
  };
  EXPECT_TRUE(NewInvoiceFillList().empty());
  EXPECT_EQ(stockRows(), 0u);
  const double tea = addCard(QStringLiteral("Чай"), 100);
  ASSERT_EQ(ReceiveEveryCard(QStringLiteral("5"), 1001), 1);
  EXPECT_EQ(NewInvoiceFillList(), std::vector<double>{tea});
  EXPECT_EQ(stockRows(), 1u);
}

// The same through the windows: the receipt's lines typed on its fill page
// and "Запись" pressed there, "Сделать приход", the stock list window for the
// main warehouse, and a new invoice's fill list.
TEST_F(NewFolderStock, WindowsShowTheReceivedStock) {
  const double tea = addCard(QStringLiteral("Чай"), 100);
  addCard(QStringLiteral("Кофе"), 200);
  shell::WindowRegistry reg;
  registerDocsWindows(reg);
  registerGoodsListWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  struct Closer {
    std::vector<QPointer<QObject>>& s;
    ~Closer() {
      for (auto& w : s)
        if (w) delete w.data();
    }
  } closer{shown};

  auto* prh = OpenFromMenu<TFormPrh>(reg, mainWin, shown, QStringLiteral("MenuPrh"), QStringLiteral("Приходные накладные"));
  ASSERT_NE(prh, nullptr);
  prh->BitBtnNew->click();
  ASSERT_TRUE(prh->Prh().FEdit);
  prh->Prh().zp.setK_p(1001);
  prh->PCDoc->setCurrentWidget(prh->BazaSheet);
  ASSERT_EQ(prh->StGBaza->Count(), 2);
  for (int i = 0; i < prh->Prh().StGBaza().Count(); ++i) prh->Prh().InBzGrid(6, i, QStringLiteral("50"));
  prh->BitBtnSave->click();  // still on the fill page
  for (const MsgRequest& r : boxes.rec.journal) EXPECT_FALSE(r.text.contains(QStringLiteral("Пустой документ")));
  ASSERT_TRUE(prh->Prh().zp.f2());
  EXPECT_EQ(prh->Prh().StGBody().Count(), 2);
  prh->BitBtnWork->click();
  ASSERT_TRUE(prh->Prh().zp.f1());

  auto* price = qobject_cast<goods::TFormPrice*>(reg.create({QStringLiteral("TFormPrice"), 8, QString(), &mainWin, {}}));
  ASSERT_NE(price, nullptr);
  shown.push_back(price);
  price->show();
  price->ButtonWork->click();
  const QString text = price->MemoPrice->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("Чай"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Кофе"))) << text.toStdString();

  auto* nk = OpenFromMenu<TFormNakl>(reg, mainWin, shown, QStringLiteral("MenuNaklad"), QStringLiteral("Расходные накладные"));
  ASSERT_NE(nk, nullptr);
  nk->BitBtnNew->click();
  ASSERT_TRUE(nk->Nakl().FEdit);
  nk->PCDoc->setCurrentWidget(nk->BazaSheet);
  ASSERT_EQ(nk->StGBaza->Count(), 2);
  bool found = false;
  for (int i = 0; i < nk->StGBaza->Count(); ++i)
    if (nk->StGBaza->As<TBzElem>(i)->b.model() == tea) found = true;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace lmw::test
