// A retail chain's EDI order on a data folder the program made itself
// (goods from 1001, the first card in stock, documents of yesterday and
// today, a second account), moved into a new database by the program's own
// store transfer (the EDI orders live in the database): the order's goods
// found by their barcodes, made into an invoice of what the main warehouse
// holds, answered and advised with the figures worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <map>

#include "exchange/ProgramFolderEnv.h"
#include "exchange/orders/EdiOrders.h"
#include "exchange/orders/OrderJournal.h"

namespace lmw::test {
namespace {

using namespace lmw::orders;

class ProgramFolderEdi : public ProgramFolderExchange {
 protected:
  QString mob;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    EditCards(1001, [](Baz& b) { b.setName6(QStringLiteral("4600000010017")); });
    EditCards(1002, [](Baz& b) { b.setName6(QStringLiteral("4600000010024")); });
    toDatabase();
    ASSERT_FALSE(HasFatalFailure());
    KlientDir().Init();
    Globals& g = globals();
    g.ControlKol = true;
    g.DefKodPl = 1002;
    mob = tmp.path() + QStringLiteral("/edi");
    QDir().mkpath(mob + QStringLiteral("/InBox"));
    QDir().mkpath(mob + QStringLiteral("/OutBox"));
  }
};

// 10 teas ordered where the main warehouse holds 7 (its other 4 on the
// second account), 2 coffees of 18.
TEST_F(ProgramFolderEdi, AnOrderTakesWhatTheMainWarehouseHolds) {
  const QString path = mob + QStringLiteral("/InBox/order1.xml");
  writeFile(path, QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<eDIMessage id="1"><order number="Z-15" date="2024-03-15">
 <seller><gln>111</gln></seller><buyer><gln>222</gln></buyer>
 <deliveryInfo><shipTo><gln>333</gln><organization><name>Магазин</name></organization></shipTo></deliveryInfo>
 <lineItems>
  <lineItem><gtin>4600000010017</gtin><description>Чай</description><internalBuyerCode>T1</internalBuyerCode>
   <requestedQuantity>10</requestedQuantity><netPrice>100</netPrice><netPriceWithVAT>100</netPriceWithVAT><vATRate>0</vATRate></lineItem>
  <lineItem><gtin>4600000010024</gtin><description>Кофе</description><internalBuyerCode>K1</internalBuyerCode>
   <requestedQuantity>2</requestedQuantity><netPrice>200</netPrice><netPriceWithVAT>200</netPriceWithVAT><vATRate>0</vATRate></lineItem>
 </lineItems></order></eDIMessage>)"));
  EdiSettings s;
  s.MobDir = mob;
  s.SELLER_GLN = QStringLiteral("111");
  s.BUYER_GLN = QStringLiteral("222");
  OrderJournal journal(QStringLiteral("99"));
  TextKeyMap clients, goods;
  EdiOrders edi(Edi9x7(), s, journal, clients, goods, nullptr);
  edi.Step.MinProcExe = 10;
  edi.DatB = QDate(2024, 3, 12);
  edi.DatE = QDate(2024, 3, 16);
  edi.ReadEdiOrder(path);
  auto rows = edi.LoadEdiJournal();
  ASSERT_EQ(rows.size(), 1u);
  const int32_t doc = rows[0].Order.DOC_NOM;
  // A fourth invoice after the folder's three.
  EXPECT_EQ(doc, 4);
  ASSERT_TRUE(edi.MarkDocReady(rows[0].Order));
  std::map<QString, double> conf;
  for (const auto& it : edi.LoadEdiItems(rows[0].Order.ID)) conf[it.GTIN] = it.CONFIRM_COUNT;
  EXPECT_EQ(conf, (std::map<QString, double>{{QStringLiteral("4600000010017"), 7}, {QStringLiteral("4600000010024"), 2}}));
  const QStringList rsp = edi.WriteOrderResponses();
  ASSERT_EQ(rsp.size(), 1);
  const QByteArray x = readFile(rsp[0]);
  EXPECT_TRUE(x.contains("status=\"Changed\"")) << x.toStdString();
  // The tea's line changed to 7 (700 in all), the coffee's accepted whole.
  EXPECT_TRUE(x.contains("<confirmedQuantity unitOfMeasure=\"PCE\">7.00</confirmedQuantity>")) << x.toStdString();
  EXPECT_TRUE(x.contains("<netAmount>700.00</netAmount>")) << x.toStdString();
  EXPECT_EQ(x.count("<lineItem status=\"Accepted\">"), 1) << x.toStdString();
  const QStringList adv = edi.WriteDespatchAdvices();
  ASSERT_EQ(adv.size(), 1);
  EXPECT_TRUE(adv[0].endsWith(QStringLiteral("_Z-15_4.xml"))) << adv[0].toStdString();
  const QByteArray a = readFile(adv[0]);
  EXPECT_TRUE(a.contains("<despatchedQuantity unitOfMeasure=\"PCE\">7.00</despatchedQuantity>")) << a.toStdString();
}

}  // namespace
}  // namespace lmw::test
