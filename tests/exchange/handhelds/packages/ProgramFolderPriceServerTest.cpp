// "Работа с КПК (набор расходных накладных)" on a data folder the program
// made itself (goods from 1001, the first card in stock, documents of
// yesterday and today, a second account), in both storage modes: the price
// file the window sends to a loopback server, read by Python's XML parser,
// and a handheld's order fetched from it made into a cash invoice's
// selection of the store's own goods, the figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include "docs/MenuOpen.h"
#include "docs/cash/NaklNal.h"
#include "docs/cash/ui/CashWindows.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/handhelds/channels/PriceServer.h"
#include "exchange/handhelds/channels/ui/FormMobilKolvet.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "exchange/handhelds/packages/ui/RepsWindows.h"
#include "platform/HttpLoopback.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {
namespace {

using namespace lmw::reps;

class ProgramFolderPriceServer : public ProgramFolderExchange, public ::testing::WithParamInterface<bool> {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    if (GetParam()) {
      toDatabase();
      ASSERT_FALSE(HasFatalFailure());
      KlientDir().Init();
    }
    registerRepsWindows(reg);
    registerCashWindows(shell::windowRegistry());
  }
  void TearDown() override {
    for (auto& w : shown) delete w.data();
    ProgramFolderExchange::TearDown();
  }
  TFormMobilKolvet* open() {
    return OpenFromMenu<TFormMobilKolvet>(reg, mainWin, shown, QStringLiteral("MenuMobilKolvet"),
                                          QStringLiteral("Работа с КПК (набор расходных накладных)"));
  }
};

// A row per card and account with stock: the tea's 7 on the main warehouse
// and its 4 on the second account, the coffee's 18, at the cards' prices.
TEST_P(ProgramFolderPriceServer, ThePriceFileCarriesTheStockOfEveryAccount) {
  LoopbackHttp http({{200, "ok"}});
  SetPriceServerPas(QStringLiteral("654321"));
  SetPriceServerHost(http.host());
  auto* w = open();
  ASSERT_NE(w, nullptr);
  w->ButSend->click();
  ASSERT_EQ(http.seen().size(), 1u) << w->MemoInfo->toPlainText().toStdString();
  const QString sent = tmp.path() + QStringLiteral("/sent.zz");
  writeFile(sent, http.seen()[0].part("userfile")->data);
  EXPECT_EQ(xmllintOk(sent), 0);
  QStringList rows = dataSetFieldRows(sent, QStringLiteral("Row"), {"Code", "Name", "OstCount", "Cen"});
  rows.sort();
  EXPECT_EQ(rows, (QStringList{"Code=1001 Name=Чай OstCount=4 Cen=100.00", "Code=1001 Name=Чай OstCount=7 Cen=100.00",
                               "Code=1002 Name=Кофе OstCount=18 Cen=200.00"}));
}

// An order of 2 teas and a coffee, and a code the store does not keep.
TEST_P(ProgramFolderPriceServer, AHandheldsOrderSelectsTheStoresGoods) {
  const QByteArray order =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Order><Head><ShopName>Покупатель</ShopName><Prim1>утром</Prim1>"
      "<ZakazNum>5</ZakazNum></Head><Tables>"
      "<Table><Code>1001</Code><SelCount>2</SelCount><Cen>100</Cen><Name>Чай</Name></Table>"
      "<Table><Code>1002</Code><SelCount>1</SelCount><Cen>200</Cen><Name>Кофе</Name></Table>"
      "<Table><Code>1003</Code><SelCount>1</SelCount><Cen>50</Cen><Name>Сахар</Name></Table>"
      "</Tables></Order>\n";
  LoopbackHttp http({{200, "o5.zz"}, {200, order}, {200, ""}});
  SetPriceServerPas(QStringLiteral("111222"));
  SetPriceServerHost(http.host());
  auto* w = open();
  ASSERT_NE(w, nullptr);
  w->ButLoad->click();
  ASSERT_EQ(http.seen().size(), 3u) << w->MemoInfo->toPlainText().toStdString();
  w->ButRef->click();
  ASSERT_EQ(w->StGList->rowCount(), 1);
  EXPECT_EQ(w->StGList->item(0, 3)->text(), QStringLiteral("5"));
  w->StGList->selectRow(0);
  boxes.rec.clear();
  const int64_t looked = TMobilKolvet::OrderGoodsLookedAt();
  w->ButRunNkl->click();
  auto* inv = dynamic_cast<TFormNaklNal*>(w->LastInvoice);
  ASSERT_NE(inv, nullptr);
  // The goods list walked once for the order's three lines, the missing one too.
  EXPECT_EQ(TMobilKolvet::OrderGoodsLookedAt() - looked, inv->Nal().StGBaza().Count());
  std::map<double, double> sel;
  for (int i = 0; i < inv->Nal().StGBaza().Count(); ++i) {
    const TBzElem& e = *inv->Nal().StGBaza().As<TBzElem>(i);
    if (e.KeySel) sel[e.b.model()] += e.KolSel;
  }
  EXPECT_EQ(sel, (std::map<double, double>{{1001, 2}, {1002, 1}}));
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Товар Сахар [1003]  не найден в списке."));
  delete inv;
}

INSTANTIATE_TEST_SUITE_P(Modes, ProgramFolderPriceServer, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Sql" : "File"; });

}  // namespace
}  // namespace lmw::test
