// EDI orders on the embedded database: a 9x7 order message stored with its
// lines and made into an invoice linked to it, the link marked ready
// (confirmed quantities from the invoice), and the order response and
// despatch advice written with the order's status moving on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/dm/Trade.h"
#include "store/NamedLists.h"
#include "exchange/orders/EdiOrders.h"
#include "exchange/orders/OrderJournal.h"
#include "support/DocSqlFixture.h"
#include "support/TestUtil.h"

namespace lmw::test {

using namespace lmw::orders;

class EdiSql : public DocSqlFixture {
 protected:
  QTemporaryDir mob;
  void SetUp() override {
    DocSqlFixture::SetUp();
    Globals& g = globals();
    g.ControlKol = true;
    g.CurOperCode = 3;
    g.DefKodPl = 1001;
    g.ConfigCode.clear();
    g.WorkDay = 15, g.WorkMonth = 3, g.WorkYear = 2024;
    card(10001, QStringLiteral("Батон"), QStringLiteral("4600001"), 100);
    card(10002, QStringLiteral("Молоко"), QStringLiteral("4600002"), 6);
    dm->DisConnectDB();
    QDir().mkpath(mob.path() + QStringLiteral("/InBox"));
    QDir().mkpath(mob.path() + QStringLiteral("/OutBox"));
  }
  // The 9x7 EDI steps on the exchange folder, the journal period around 15.03.2024.
  struct Run {
    EdiSettings s;
    OrderJournal journal{QStringLiteral("99")};
    TextKeyMap clients, goods;
    EdiOrders edi{Edi9x7(), s, journal, clients, goods, nullptr};
    explicit Run(const QString& mob) {
      s.MobDir = mob;
      edi.DatB = QDate(2024, 3, 12);
      edi.DatE = QDate(2024, 3, 16);
    }
  };
  void card(double code, const QString& name, const QString& bar, double kol) {
    Baz b;
    b.setModel(code);
    b.setName(name);
    b.setName6(bar);
    b.setP_c(118);
    b.setPs(1002);
    const int id = dm->InsertBaza(b, true);
    ASSERT_GT(id, 0) << dm->lastError().toStdString();
    Kcc k;
    k.setKol(kol);
    dm->UpdateOrInsertKcc(id, 0, k, true);
  }
};

namespace {
// A 9x7 order of 10 loaves (4600001) and 10 bottles of milk (4600002); the
// milk line's bar code given.
QByteArray orderMessage(const char* number, const char* milkBar = "4600002") {
  return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<eDIMessage id="1"><order number=")") + number + R"(" date="2024-03-15">
 <seller><gln>111</gln></seller><buyer><gln>222</gln></buyer>
 <deliveryInfo><shipTo><gln>333</gln><organization><name>Магазин</name></organization></shipTo></deliveryInfo>
 <lineItems>
  <lineItem><gtin>4600001</gtin><description>Батон</description><internalBuyerCode>B1</internalBuyerCode>
   <requestedQuantity>10</requestedQuantity><netPrice>100</netPrice><netPriceWithVAT>118</netPriceWithVAT><vATRate>18</vATRate></lineItem>
  <lineItem><gtin>)" + milkBar + R"(</gtin><description>Молоко</description><internalBuyerCode>B2</internalBuyerCode>
   <requestedQuantity>10</requestedQuantity><netPrice>100</netPrice><netPriceWithVAT>118</netPriceWithVAT><vATRate>18</vATRate></lineItem>
 </lineItems></order></eDIMessage>)";
}
// One message of several orders: the <order> elements of orderMessage's.
QByteArray messageOf(std::initializer_list<QByteArray> orders) {
  QByteArray out = R"(<?xml version="1.0" encoding="UTF-8"?>
<eDIMessage id="2">)";
  for (const QByteArray& m : orders) {
    const qsizetype b = m.indexOf("<order "), e = m.indexOf("</order>") + 8;
    out += m.mid(b, e - b);
  }
  return out + "</eDIMessage>";
}

// Every file the out box holds, hidden ones (a writer's temporary) too.
QStringList outBox(const QString& mob) {
  return QDir(mob + QStringLiteral("/OutBox")).entryList(QDir::Files | QDir::Hidden | QDir::System);
}
}  // namespace

TEST_F(EdiSql, AnOrderBecomesALinkedInvoiceAndIsAnswered) {
  const QString path = mob.path() + QStringLiteral("/InBox/order1.xml");
  writeFile(path, QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<eDIMessage id="1"><order number="Z-7" date="2024-03-15">
 <seller><gln>111</gln></seller><buyer><gln>222</gln></buyer>
 <deliveryInfo><shipTo><gln>333</gln><organization><name>Магазин</name></organization></shipTo></deliveryInfo>
 <lineItems>
  <lineItem><gtin>4600001</gtin><description>Батон</description><internalBuyerCode>B1</internalBuyerCode>
   <requestedQuantity>10</requestedQuantity><netPrice>100</netPrice><netPriceWithVAT>118</netPriceWithVAT><vATRate>18</vATRate></lineItem>
  <lineItem><gtin>4600002</gtin><description>Молоко</description><internalBuyerCode>B2</internalBuyerCode>
   <requestedQuantity>10</requestedQuantity><netPrice>100</netPrice><netPriceWithVAT>118</netPriceWithVAT><vATRate>18</vATRate></lineItem>
 </lineItems></order></eDIMessage>)"));
  EdiSettings s;
  s.MobDir = mob.path();
  s.SELLER_GLN = QStringLiteral("111");
  s.BUYER_GLN = QStringLiteral("222");
  OrderJournal journal(QStringLiteral("99"));
  TextKeyMap clients, goods;
  EdiOrders edi(Edi9x7(), s, journal, clients, goods, nullptr);
  edi.Step.MinProcExe = 10;
  edi.DatB = QDate(2024, 3, 12);
  edi.DatE = QDate(2024, 3, 16);
  edi.ReadEdiOrder(path);

  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS")), QStringLiteral("1"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS_ITEMS")), QStringLiteral("2"));
  const QString doc = scalar(QStringLiteral("SELECT DOC_NOM FROM ORDERS_DOC"));
  EXPECT_GT(doc.toInt(), 0);
  ASSERT_EQ(journal.Items.size(), 1u);
  EXPECT_TRUE(journal.Items[0].Rec.Prim().startsWith(QStringLiteral("[EDI] ")));
  EXPECT_EQ(journal.Items[0].Rec.DocNom(), doc.toInt());

  auto rows = edi.LoadEdiJournal();
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_TRUE(edi.MarkDocReady(rows[0].Order));
  const auto items = edi.LoadEdiItems(rows[0].Order.ID);
  ASSERT_EQ(items.size(), 2u);
  std::map<QString, double> conf;
  for (const auto& it : items) conf[it.GTIN] = it.CONFIRM_COUNT;
  EXPECT_DOUBLE_EQ(conf[QStringLiteral("4600001")], 10);
  EXPECT_DOUBLE_EQ(conf[QStringLiteral("4600002")], 6);

  // The invoice number may be typed only under "Delgor" and while the link is not ready.
  EXPECT_FALSE(edi.SetDocNom(rows[0].Order, QStringLiteral("99")));
  globals().ConfigCode = QStringLiteral("Delgor");
  EXPECT_FALSE(edi.SetDocNom(edi.LoadEdiJournal()[0].Order, QStringLiteral("99")));  // already ready
  globals().ConfigCode.clear();

  const QStringList rsp = edi.WriteOrderResponses();
  ASSERT_EQ(rsp.size(), 1);
  EXPECT_TRUE(QFileInfo(rsp[0]).fileName().startsWith(QStringLiteral("ORDRSP_")));
  EXPECT_TRUE(rsp[0].endsWith(QStringLiteral("_Z-7.xml")));
  const QByteArray x = readFile(rsp[0]);
  EXPECT_TRUE(x.contains("status=\"Changed\"")) << x.toStdString();
  EXPECT_TRUE(x.contains("<confirmedQuantity unitOfMeasure=\"PCE\">6.00</confirmedQuantity>"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT ORDER_STATUS FROM ORDERS")), QStringLiteral("1"));
  EXPECT_TRUE(edi.WriteOrderResponses().isEmpty());  // answered once

  const QStringList adv = edi.WriteDespatchAdvices();
  ASSERT_EQ(adv.size(), 1);
  EXPECT_TRUE(adv[0].endsWith(QStringLiteral("_Z-7_") + doc + QStringLiteral(".xml")));
  const QByteArray a = readFile(adv[0]);
  EXPECT_TRUE(a.contains("<netPriceWithVAT>118.00</netPriceWithVAT>")) << a.toStdString();
  EXPECT_TRUE(a.contains("<despatchedQuantity unitOfMeasure=\"PCE\">6.00</despatchedQuantity>"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT ORDER_STATUS FROM ORDERS")), QStringLiteral("2"));
}

TEST_F(EdiSql, UnderDelgorTheInvoiceNumberOfANewLinkIsTyped) {
  const QString path = mob.path() + QStringLiteral("/InBox/order3.xml");
  writeFile(path, QByteArray(R"(<eDIMessage><order number="D-1" date="2024-03-15">
 <seller><gln>1</gln></seller><buyer><gln>2</gln></buyer>
 <deliveryInfo><shipTo><gln>3</gln><organization/></shipTo></deliveryInfo>
 <lineItems><lineItem><gtin>none</gtin><description>Нет</description><internalBuyerCode>X</internalBuyerCode>
  <requestedQuantity>1</requestedQuantity><netPrice>1</netPrice><netPriceWithVAT>1</netPriceWithVAT><vATRate>0</vATRate>
 </lineItem></lineItems></order></eDIMessage>)"));
  EdiSettings s;
  OrderJournal journal(QStringLiteral("99"));
  TextKeyMap clients, goods;
  EdiOrders edi(Edi9x7(), s, journal, clients, goods, nullptr);
  edi.DatB = QDate(2024, 3, 12);
  edi.DatE = QDate(2024, 3, 16);
  edi.ReadEdiOrder(path);
  auto rows = edi.LoadEdiJournal();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Order.DOC_NOM, 0);  // no stock: linked to invoice 0
  globals().ConfigCode = QStringLiteral("Delgor");
  EXPECT_TRUE(edi.SetDocNom(rows[0].Order, QStringLiteral(" 41 ")));
  EXPECT_EQ(edi.LoadEdiJournal()[0].Order.DOC_NOM, 41);
  EXPECT_TRUE(edi.SetDocNom(edi.LoadEdiJournal()[0].Order, QStringLiteral("сорок")));  // no integer: kept
  EXPECT_EQ(edi.LoadEdiJournal()[0].Order.DOC_NOM, 41);
  globals().ConfigCode.clear();
}

TEST_F(EdiSql, ABrokenMessageStoresNothing) {
  const QString path = mob.path() + QStringLiteral("/InBox/order2.xml");
  writeFile(path, "<eDIMessage><order number=\"1\" date=\"2024-03-15\"><seller><gln>1</gln></seller></order></eDIMessage>");
  EdiSettings s;
  s.MobDir = mob.path();
  OrderJournal journal(QStringLiteral("99"));
  TextKeyMap clients, goods;
  EdiOrders edi(Edi9x7(), s, journal, clients, goods, nullptr);
  EXPECT_THROW(edi.ReadEdiOrder(path), std::runtime_error);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS")), QStringLiteral("0"));
}

TEST_F(EdiSql, RagulCodesGoThroughTheMapChainAndQuantitiesRoundInTheInvoice) {
  const QString path = mob.path() + QStringLiteral("/InBox/order_r.xml");
  writeFile(path, QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<Document-Order><Order-Header><OrderNumber>R-1</OrderNumber><OrderDate>2024-03-15</OrderDate></Order-Header>
<Order-Parties><Buyer><ILN>BG</ILN><Name>Рагули</Name></Buyer><Seller><ILN>SG</ILN><Name>Мы</Name></Seller>
<DeliveryPoint><ILN>DP1</ILN><Name>Точка</Name></DeliveryPoint></Order-Parties>
<Order-Lines><Line><Line-Item><EAN>999</EAN><ItemDescription>Батон</ItemDescription><BuyerItemCode>C1</BuyerItemCode>
<OrderedQuantity>2.346</OrderedQuantity><OrderedUnitNetPrice>100</OrderedUnitNetPrice>
<OrderedUnitGrossPrice>118</OrderedUnitGrossPrice><TaxRate>18</TaxRate></Line-Item></Line></Order-Lines>
</Document-Order>)"));
  EdiSettings s;
  s.MobDir = mob.path();
  OrderJournal journal(QStringLiteral("95"));
  TextKeyMap clients, goods, local;
  goods.set(QStringLiteral("c1"), QStringLiteral("A"));  // the buyer's code gives A ...
  goods.set(QStringLiteral("A"), QStringLiteral("4600001"));  // ... and A gives the bar code
  local.set(QStringLiteral("4600001"), QStringLiteral("10001"));
  EdiOrders edi(EdiRagul(), s, journal, clients, goods, &local);
  edi.ReadEdiOrder(path);
  EXPECT_EQ(scalar(QStringLiteral("SELECT GTIN FROM ORDERS_ITEMS_RAGUL")), QStringLiteral("4600001"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT SELLER_CODE FROM ORDERS_ITEMS_RAGUL")), QStringLiteral("10001"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(ORDER_COUNT * 1000 AS INTEGER) FROM ORDERS_ITEMS_RAGUL")),
            QStringLiteral("2346"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS")), QStringLiteral("0"));  // the 9x7 tables untouched
  const QString doc = scalar(QStringLiteral("SELECT DOC_NOM FROM ORDERS_DOC_RAGUL"));
  ASSERT_GT(doc.toInt(), 0);
  EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(t.KOL * 100 AS INTEGER) FROM NT t, NZ z WHERE t.ID = z.NZ_ID AND z.NZ_N = ") + doc),
            QStringLiteral("235"));
  EXPECT_EQ(journal.Items.size(), 1u);
}

// The database refuses the invoice: three tries, then a journal record
// with the reason, no invoice, no stock moved.
TEST_F(EdiSql, AnInvoiceTheDatabaseKeepsRefusingIsTriedThreeTimesAndJournalled) {
  exec(QStringLiteral("CREATE EXCEPTION E_NO_NZ 'no invoice today'"));
  exec(QStringLiteral("CREATE TRIGGER NZ_NO FOR NZ BEFORE INSERT AS BEGIN EXCEPTION E_NO_NZ; END"));
  const QString path = mob.path() + QStringLiteral("/InBox/order4.xml");
  writeFile(path, orderMessage("S-1"));
  Run run(mob.path());
  EdiOrders& edi = run.edi;
  OrderJournal& journal = run.journal;
  edi.ReadEdiOrder(path);
  int told = 0;  // each refused try was told, with the reason after the text
  for (const MsgRequest& m : boxes.rec.journal) told += m.text.startsWith(QString::fromUtf16(FindMessage(24)->text));
  EXPECT_EQ(told, kSaveTries);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NZ")), QStringLiteral("0"));
  EXPECT_EQ(stock(10001, 118, 0), QStringLiteral("100"));
  ASSERT_EQ(journal.Items.size(), 1u);
  const TLogPPC& r = journal.Items[0].Rec;
  EXPECT_EQ(r.DocNom(), 0);
  EXPECT_DOUBLE_EQ(r.SumDoc(), 0);
  EXPECT_TRUE(r.Prim().contains(QStringLiteral("[Ошибка записи: "))) << r.Prim().toStdString();
  EXPECT_TRUE(r.Prim().contains(QStringLiteral("E_NO_NZ"))) << r.Prim().toStdString();
  // Linked to no invoice and not ready: the order waits for the operator.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS_DOC WHERE DOC_NOM = 0 AND COALESCE(DOC_STATUS, 0) = 0")),
            QStringLiteral("1"));
  EXPECT_TRUE(edi.WriteOrderResponses().isEmpty());
}

// A line the database refuses in the middle of an order: neither the
// order's header nor its other lines stay, and no invoice is made; once the
// database takes it, the message is stored whole, once.
TEST_F(EdiSql, AnOrderWhoseLineTheDatabaseRefusesLeavesNothingAndIsStoredWholeLater) {
  exec(QStringLiteral("CREATE EXCEPTION E_NO_LINE 'no such line'"));
  exec(QStringLiteral("CREATE TRIGGER OI_NO FOR ORDERS_ITEMS BEFORE INSERT AS BEGIN "
                      "IF (NEW.GTIN = 'BAD') THEN EXCEPTION E_NO_LINE; END"));
  const QString path = mob.path() + QStringLiteral("/InBox/order5.xml");
  writeFile(path, orderMessage("M-1", "BAD"));
  Run run(mob.path());
  EdiOrders& edi = run.edi;
  OrderJournal& journal = run.journal;
  EXPECT_THROW(edi.ReadEdiOrder(path), std::runtime_error);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS")), QStringLiteral("0"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS_ITEMS")), QStringLiteral("0"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NZ")), QStringLiteral("0"));
  EXPECT_TRUE(journal.Items.empty());

  exec(QStringLiteral("DROP TRIGGER OI_NO"));
  edi.ReadEdiOrder(path);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS")), QStringLiteral("1"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS_ITEMS")), QStringLiteral("2"));
  EXPECT_EQ(edi.LoadEdiJournal().size(), 1u);
}

// A message of two orders whose second the database refuses: the first is
// stored and invoiced; read again once the database takes it, the first is
// not stored or invoiced a second time and the second is stored whole.
TEST_F(EdiSql, AMessageReadAgainAfterItsSecondOrderFailedStoresTheFirstOnce) {
  exec(QStringLiteral("CREATE EXCEPTION E_NO_LINE 'no such line'"));
  exec(QStringLiteral("CREATE TRIGGER OI_NO FOR ORDERS_ITEMS BEFORE INSERT AS BEGIN "
                      "IF (NEW.GTIN = 'BAD') THEN EXCEPTION E_NO_LINE; END"));
  const QString path = mob.path() + QStringLiteral("/InBox/order8.xml");
  writeFile(path, messageOf({orderMessage("W-1"), orderMessage("W-2", "BAD")}));
  Run run(mob.path());
  EXPECT_THROW(run.edi.ReadEdiOrder(path), std::runtime_error);
  EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(ORDER_NUMBER) FROM ORDERS")), QStringLiteral("W-1"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NZ")), QStringLiteral("1"));
  EXPECT_EQ(run.journal.Items.size(), 1u);

  exec(QStringLiteral("DROP TRIGGER OI_NO"));
  run.edi.ReadEdiOrder(path);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS WHERE ORDER_NUMBER = 'W-1'")), QStringLiteral("1"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS WHERE ORDER_NUMBER = 'W-2'")), QStringLiteral("1"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS_ITEMS")), QStringLiteral("4"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NZ")), QStringLiteral("2"));
  EXPECT_EQ(run.journal.Items.size(), 2u);
  // Read a third time, nothing more is stored.
  run.edi.ReadEdiOrder(path);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS")), QStringLiteral("2"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NZ")), QStringLiteral("2"));
}

// The chain sends its order again under the same number, buyer and date:
// the same lines add nothing, other lines are not taken but told in the
// journal, naming the invoice the order already has.
TEST_F(EdiSql, AnOrderSentAgainWithOtherLinesIsToldInTheJournal) {
  const QString path = mob.path() + QStringLiteral("/InBox/c1.xml");
  writeFile(path, orderMessage("C-1"));
  Run run(mob.path());
  run.edi.ReadEdiOrder(path);
  ASSERT_EQ(run.journal.Items.size(), 1u);
  const QString doc = scalar(QStringLiteral("SELECT DOC_NOM FROM ORDERS_DOC"));
  ASSERT_GT(doc.toInt(), 0);
  run.edi.ReadEdiOrder(path);  // the same order again
  EXPECT_EQ(run.journal.Items.size(), 1u);

  QByteArray corrected = orderMessage("C-1");
  const qsizetype milk = corrected.lastIndexOf("<requestedQuantity>10<");
  ASSERT_GT(milk, 0);
  corrected.replace(milk, 22, "<requestedQuantity>4<");
  writeFile(path, corrected);
  run.edi.ReadEdiOrder(path);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS")), QStringLiteral("1"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NZ")), QStringLiteral("1"));
  ASSERT_EQ(run.journal.Items.size(), 2u);
  const TLogPPC& told = run.journal.Items[1].Rec;
  EXPECT_EQ(told.DocNom(), doc.toInt());
  EXPECT_EQ(told.Status(), 1);
  EXPECT_EQ(told.Prim(), QStringLiteral("[EDI] Заказ № C-1 от 15.03.2024 прислан снова с другими строками и не принят: "
                                        "он уже записан (накладная ") +
                             doc + QStringLiteral("). Исправьте накладную вручную."));
}

// The database refuses the order's new status after a writer has written
// its file: the failure is told, the out box holds nothing of it (no answer
// that the order's status does not show, no temporary), and once the
// database takes it the order is answered once. The advice case is an
// order of two invoices: neither advice stays.
TEST_F(EdiSql, AWriterThatFailsLeavesNothingInTheOutBox) {
  namedLists().GrupNamesLong[1].setNom(2);
  namedLists().GrupNamesLong[1].setName(QStringLiteral("Молочка {3}"));
  // The statuses the database refuses while REFUSED holds them (a trigger
  // dropped at once would stay compiled into the writer's statement).
  exec(QStringLiteral("CREATE EXCEPTION E_NO_STATUS 'no status'"));
  exec(QStringLiteral("CREATE TABLE REFUSED (S INTEGER)"));
  exec(QStringLiteral("CREATE TRIGGER O_NO FOR ORDERS BEFORE UPDATE AS BEGIN IF (EXISTS (SELECT 1 FROM REFUSED "
                      "WHERE S = NEW.ORDER_STATUS)) THEN EXCEPTION E_NO_STATUS; END"));
  struct Case {
    const char* number;
    int status;
    int files;
  };
  for (const Case c : {Case{"R-2", 2, 2}, Case{"R-1", 1, 1}}) {  // the advised order is not answered again
    SCOPED_TRACE(c.number);
    const QString path = mob.path() + QStringLiteral("/InBox/") + QLatin1String(c.number) + QStringLiteral(".xml");
    writeFile(path, orderMessage(c.number));
    Run run(mob.path());
    if (c.status == 2) run.edi.ListBar = {{QStringLiteral("4600002"), 2}};  // two invoices
    run.edi.ReadEdiOrder(path);
    for (const EdiLinkRow& r : run.edi.LoadEdiJournal()) {
      if (r.Order.ORDER_NUMBER == QLatin1String(c.number)) {
        ASSERT_TRUE(run.edi.MarkDocReady(r.Order));
      }
    }
    if (c.status == 2) {
      ASSERT_EQ(run.edi.WriteOrderResponses().size(), 1);
    }
    for (const QString& f : outBox(mob.path())) QFile::remove(mob.path() + QStringLiteral("/OutBox/") + f);

    exec(QStringLiteral("INSERT INTO REFUSED VALUES (%1)").arg(c.status));
    const auto write = [&] { return c.status == 1 ? run.edi.WriteOrderResponses() : run.edi.WriteDespatchAdvices(); };
    EXPECT_THROW(write(), std::runtime_error);
    EXPECT_EQ(outBox(mob.path()), QStringList());
    const QString status = QStringLiteral("SELECT ORDER_STATUS FROM ORDERS WHERE ORDER_NUMBER = '%1'").arg(c.number);
    EXPECT_EQ(scalar(status), QString::number(c.status - 1));

    exec(QStringLiteral("DELETE FROM REFUSED"));
    EXPECT_EQ(write().size(), c.files);
    EXPECT_EQ(outBox(mob.path()).size(), c.files);
    EXPECT_EQ(scalar(status), QString::number(c.status));
    EXPECT_TRUE(write().isEmpty());
  }
  namedLists().GrupNamesLong[1] = TGrupNameLong{};
}

// Marking ready fails at the link's status: the confirmed quantities
// already written go back, and the transaction is not left open, so the
// next marking counts each quantity once.
TEST_F(EdiSql, AMarkingTheDatabaseRefusesKeepsNothingAndLeavesNoTransactionOpen) {
  const QString path = mob.path() + QStringLiteral("/InBox/order6.xml");
  writeFile(path, orderMessage("K-1"));
  Run run(mob.path());
  EdiOrders& edi = run.edi;
  edi.ReadEdiOrder(path);
  exec(QStringLiteral("CREATE EXCEPTION E_NO_READY 'not ready'"));
  exec(QStringLiteral("CREATE TRIGGER OD_NO FOR ORDERS_DOC BEFORE UPDATE AS BEGIN "
                      "IF (NEW.DOC_STATUS = 1) THEN EXCEPTION E_NO_READY; END"));
  auto rows = edi.LoadEdiJournal();
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_GT(rows[0].Order.DOC_NOM, 0);
  EXPECT_FALSE(edi.MarkDocReady(rows[0].Order));
  EXPECT_FALSE(DataModTrade().Trans12.active());
  EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(SUM(CONFIRM_COUNT) AS INTEGER) FROM ORDERS_ITEMS")), QStringLiteral("0"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(DOC_STATUS, 0) FROM ORDERS_DOC")), QStringLiteral("0"));

  exec(QStringLiteral("DROP TRIGGER OD_NO"));
  ASSERT_TRUE(edi.MarkDocReady(edi.LoadEdiJournal()[0].Order));
  EXPECT_FALSE(DataModTrade().Trans12.active());
  EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(SUM(CONFIRM_COUNT) AS INTEGER) FROM ORDERS_ITEMS")), QStringLiteral("16"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT DOC_STATUS FROM ORDERS_DOC")), QStringLiteral("1"));
}

// An order over two goods sections becomes two invoices; once both links
// are ready it is answered, and each invoice gets its despatch advice,
// both told the order was split in two.
TEST_F(EdiSql, AnOrderOfTwoSectionsGetsTwoDespatchAdvices) {
  namedLists().GrupNamesLong[1].setNom(2);
  namedLists().GrupNamesLong[1].setName(QStringLiteral("Молочка {3}"));
  const QString path = mob.path() + QStringLiteral("/InBox/order7.xml");
  writeFile(path, orderMessage("T-2"));
  Run run(mob.path());
  EdiOrders& edi = run.edi;
  edi.ListBar = {{QStringLiteral("4600002"), 2}};  // the milk in "Молочка {3}"
  edi.ReadEdiOrder(path);
  auto rows = edi.LoadEdiJournal();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].Order.DOC_NOM, rows[1].Order.DOC_NOM);
  ASSERT_TRUE(edi.MarkDocReady(rows[0].Order));
  EXPECT_TRUE(edi.WriteOrderResponses().isEmpty());  // one link not ready yet
  ASSERT_TRUE(edi.MarkDocReady(edi.LoadEdiJournal()[1].Order));
  ASSERT_EQ(edi.WriteOrderResponses().size(), 1);
  const QStringList adv = edi.WriteDespatchAdvices();
  ASSERT_EQ(adv.size(), 2);
  for (const QString& f : adv) {
    const QByteArray x = readFile(f);
    EXPECT_TRUE(x.contains("<quantityOfMessages>2</quantityOfMessages>")) << x.toStdString();
    EXPECT_TRUE(x.contains("partialDelivery=\"true\"")) << x.toStdString();
  }
  EXPECT_EQ(scalar(QStringLiteral("SELECT ORDER_STATUS FROM ORDERS")), QStringLiteral("2"));
  namedLists().GrupNamesLong[1] = TGrupNameLong{};
}

}  // namespace lmw::test
