// The EDI messages of the two operators read and written (checked by
// xmllint and Python's ElementTree), and the transfers with a loopback FTP
// box: fetched files deleted in the box, a failed folder change stopping
// the run, the sent files archived.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "docs/DocsFixture.h"
#include "exchange/orders/EdiExchange.h"
#include "exchange/orders/EdiMessages.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "store/records/RecordsDocs.h"
#include "support/FtpServer.h"
#include "support/TestUtil.h"

namespace lmw::test {

using namespace lmw::orders;

namespace {

// xmllint and ElementTree both read the file; ElementTree answers the texts
// of the given paths, one a line.
QStringList checkXml(const QByteArray& xml, const QStringList& paths) {
  // The message is written to a file because both checkers take a path. The folder goes with d
  // when the function returns, so nothing is left behind.
  QTemporaryDir d;
  const QString f = d.path() + QStringLiteral("/m.xml");
  writeFile(f, xml);
  // execute waits for the program and gives its exit code, or a negative number when it cannot be
  // started, so a machine without xmllint fails here as well.
  EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), f}), 0);
  QProcess p;
  // With -c the script sees f as sys.argv[1] and the paths after it. The paths start below the
  // root element, so the root's name is not part of them, and an index such as lineItem[2] counts
  // from 1. A path that finds nothing prints an empty line, which keeps the answers in step with
  // the paths but makes an absent element look the same as an empty one.
  p.start(QStringLiteral("/usr/bin/python3"),
          QStringList{QStringLiteral("-c"),
                      QStringLiteral("import sys,xml.etree.ElementTree as E\nr=E.parse(sys.argv[1]).getroot()\n"
                                     "for q in sys.argv[2:]:\n  n=r.find(q) if q!='.' else r\n"
                                     "  print('' if n is None else ((n.text or '').strip() if not q.startswith('@') else ''))\n"),
                      f} +
              paths);
  // The exit code and the output are complete only after the process has ended, so the wait, of at
  // most 30 seconds, comes before both are read.
  p.waitForFinished(30000);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
  // print ends each answer with a line break, so the split yields one empty string too many: three
  // paths give four parts. Even with no output at all the split gives one part, so there is always
  // something to remove.
  out.removeLast();
  return out;
}

// The literal is UTF-8 in the source while its header declares windows-1251, so a test has to
// convert it with toCp1251 before reading it. The first order carries a quantity that is no
// number; the second has organization and lineItems present but empty, which is allowed, while
// leaving them out is not.
const char* kOrder9x7 = R"(<?xml version="1.0" encoding="windows-1251"?>
<eDIMessage id="1">
 <order number="A-1" date="2024-03-14">
  <seller><gln>111</gln></seller>
  <buyer><gln>222</gln><additionalInfo>Сеть</additionalInfo></buyer>
  <deliveryInfo><shipTo><gln>333</gln><organization><name>Магазин</name></organization></shipTo></deliveryInfo>
  <lineItems>
   <lineItem><gtin>4600001</gtin><description>Батон</description><internalBuyerCode>B1</internalBuyerCode>
    <requestedQuantity>2,5x</requestedQuantity><netPrice>25.5</netPrice><netPriceWithVAT>30</netPriceWithVAT>
    <vATRate>18</vATRate></lineItem>
  </lineItems>
 </order>
 <order number="A-2" date="2024-03-14">
  <seller><gln>111</gln></seller><buyer><gln>222</gln></buyer>
  <deliveryInfo><shipTo><gln>444</gln><organization/></shipTo></deliveryInfo>
  <lineItems/>
 </order>
</eDIMessage>)";

}  // namespace

TEST(EdiMessages, The9x7OrderIsReadInItsDeclaredEncoding) {
  // After the conversion the bytes agree with the declared encoding. The Cyrillic names checked
  // below come out right only if the reader follows that declaration instead of assuming UTF-8.
  const auto orders = ReadEdiOrder9x7(cp::toCp1251(QString::fromUtf8(kOrder9x7)));
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0].Head.ORDER_NUMBER, QStringLiteral("A-1"));
  EXPECT_EQ(orders[0].Head.SHIP_TO, QStringLiteral("333"));
  EXPECT_EQ(orders[0].Head.SHIP_TO_INFO, QStringLiteral("Магазин"));
  EXPECT_EQ(orders[0].Head.BUYER_INFO, QStringLiteral("Сеть"));
  ASSERT_EQ(orders[0].Items.size(), 1u);
  EXPECT_EQ(orders[0].Items[0].DESCRIPT, QStringLiteral("Батон"));
  // The text "2,5x" gives 0, neither 2 nor 2.5 from its leading part, and it does not fail the
  // message as a missing element would.
  EXPECT_EQ(orders[0].Items[0].ORDER_COUNT, 0);  // no number
  EXPECT_EQ(orders[0].Items[0].NETPRICE, 25.5);
  EXPECT_TRUE(orders[1].Items.empty());
}

TEST(EdiMessages, AMissingRequiredElementFailsTheWholeMessage) {
  // Each case takes out or spoils one piece of kOrder9x7. The date 2024-02-30 is well formed but
  // no calendar day. The empty organization and lineItems stand only in the second order, so these
  // two cases show that a fault there also keeps the sound first order from being returned.
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {{"<gln>333</gln>", ""},
               {"<vATRate>18</vATRate>", ""},
               {"date=\"2024-03-14\"", "date=\"2024-02-30\""},
               {"<organization/>", ""},
               {"<lineItems/>", ""}};
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the faults apart; otherwise a later case could throw
    // because of an earlier one. The replacement changes every match, so the bad date lands in
    // both orders.
    QByteArray x(kOrder9x7);
    x.replace(c.from, c.to);
    EXPECT_THROW(ReadEdiOrder9x7(cp::toCp1251(QString::fromUtf8(x))), std::runtime_error) << c.from;
  }
}

TEST(EdiMessages, OrderResponseLinesAcceptedChangedRejected) {
  TRecOrder o;
  o.ID = 77;
  o.ORDER_NUMBER = QStringLiteral("A-1");
  o.ORDER_DATE = fromQDateTime(QDateTime(QDate(2024, 3, 14), QTime()));
  std::vector<TRecOrderItem> items(3);
  // The three lines are ordered alike, 10 pieces at 100 net and 118 with VAT, so only the
  // confirmed quantity decides their status: 10 is accepted, 6 changed and 0 rejected.
  for (auto& it : items) {
    it.ORDER_COUNT = 10;
    it.NETPRICE = 100;
    it.NETPRICEWITHVAT = 118;
  }
  items[0].CONFIRM_COUNT = 10;
  items[1].CONFIRM_COUNT = 6;
  items[2].CONFIRM_COUNT = 0;
  const QString guid = NewEdiGuid();
  // 36 characters are the 32 hex digits and four hyphens, so the GUID must come without the braces
  // Qt puts round it by default.
  EXPECT_EQ(guid.size(), 36);
  EXPECT_EQ(guid, guid.toUpper());
  const QByteArray x = OrderResponse9x7({QStringLiteral("111"), QStringLiteral("222"), true}, o, items, guid,
                                        QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
  EXPECT_TRUE(x.startsWith("<?xml version=\"1.0\""));
  EXPECT_TRUE(x.contains("status=\"Changed\""));
  EXPECT_TRUE(x.contains("<lineItem status=\"Accepted\">"));
  EXPECT_TRUE(x.contains("<lineItem status=\"Rejected\">"));
  const QStringList t = checkXml(x, {QStringLiteral("interchangeHeader/isTest"),
                                     QStringLiteral("interchangeHeader/creationDateTime"),
                                     QStringLiteral("orderResponse/lineItems/lineItem[2]/confirmedQuantity"),
                                     QStringLiteral("orderResponse/lineItems/lineItem[2]/vATAmount"),
                                     QStringLiteral("orderResponse/lineItems/lineItem[1]/confirmedQuantity")});
  // The VAT of the changed line is (118 - 100) * 6 = 108.00, reckoned on the confirmed 6 and not
  // on the ordered 10. The accepted line answers an empty text for its confirmed quantity, and the
  // test flag is written as 1.
  EXPECT_EQ(t, (QStringList{QStringLiteral("1"), QStringLiteral("2024-03-15T10:00:00"), QStringLiteral("6.00"),
                            QStringLiteral("108.00"), QString()}));
}

TEST(EdiMessages, DespatchAdviceOfAPartialDelivery) {
  TRecOrder o;
  o.ORDER_NUMBER = QStringLiteral("A-1");
  DesadvInvoice inv;
  inv.DocNom = 12;
  Prihod_2 t;
  // The trailing underscores and blanks are there to be cut: the advice is expected to say just
  // "Батон".
  t.setName(QStringLiteral("Батон__  "));
  t.setName6(QStringLiteral("4600001"));
  t.setNn(10001);
  t.setKol(2);
  t.setCzg(118);
  t.setPnds(18);
  inv.Lines = {t};
  // The 2 before the invoice is the number of messages for the order. It comes back as
  // quantityOfMessages and goes with partialDelivery being true, although only one invoice is
  // passed here.
  const QByteArray x = DespatchAdvice9x7({QStringLiteral("111"), QStringLiteral("222"), false}, o, 2, inv,
                                         NewEdiGuid(), QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
  const QString li = QStringLiteral("despatchAdvice/lineItems/lineItem/");
  const QStringList t2 =
      checkXml(x, {li + QStringLiteral("description"), li + QStringLiteral("internalSupplierCode"),
                   li + QStringLiteral("netPrice"), li + QStringLiteral("netAmount"), li + QStringLiteral("amount"),
                   li + QStringLiteral("vATAmount"), QStringLiteral("despatchAdvice/multipleMessage/lastMessage"),
                   QStringLiteral("despatchAdvice/multipleMessage/quantityOfMessages"),
                   QStringLiteral("interchangeHeader/isTest")});
  // The invoice line holds only the price with VAT, so the net price is worked back: 118 / 1.18 =
  // 100. Two pieces then make 200 net, 236 with VAT and 36 of VAT. With the test flag false,
  // isTest answers an empty text.
  EXPECT_EQ(t2, (QStringList{QStringLiteral("Батон"), QStringLiteral("10001"), QStringLiteral("100.00"),
                             QStringLiteral("200.00"), QStringLiteral("236.00"), QStringLiteral("36.00"),
                             QStringLiteral("No"), QStringLiteral("2"), QString()}));
  EXPECT_TRUE(x.contains("partialDelivery=\"true\""));
}

TEST(EdiMessages, RagulOrderFindsNamesAnyCaseAnyDepth) {
  const QByteArray x = R"(<?xml version="1.0" encoding="UTF-8"?>
<Document-Order><order-header><OrderNumber>R-9</OrderNumber><ORDERDATE>2024-03-14</ORDERDATE></order-header>
<Order-Parties><Buyer><ILN>B</ILN><Name>Рагули</Name></Buyer><Seller><ILN>S</ILN><Name>Мы</Name></Seller>
<DeliveryPoint><ILN>DP1</ILN><Name>Точка</Name></DeliveryPoint></Order-Parties>
<Order-Lines><Line><Line-Item><EAN>111</EAN><ItemDescription>Сыр</ItemDescription><BuyerItemCode>C7</BuyerItemCode>
<OrderedQuantity>2.346</OrderedQuantity><OrderedUnitNetPrice>10.5</OrderedUnitNetPrice>
<OrderedUnitGrossPrice>12.6</OrderedUnitGrossPrice><TaxRate>20</TaxRate></Line-Item></Line></Order-Lines>
</Document-Order>)";
  const EdiOrder o = ReadEdiOrderRagul(x);
  EXPECT_EQ(o.Head.ORDER_NUMBER, QStringLiteral("R-9"));
  // Buyer, seller and delivery point each have an ILN, and the delivery point's comes last, so the
  // lookup has to stay inside the party asked for; the first ILN in the document would give "B".
  EXPECT_EQ(o.Head.SHIP_TO, QStringLiteral("DP1"));
  EXPECT_EQ(o.Head.BUYER_INFO, QStringLiteral("Рагули"));
  ASSERT_EQ(o.Items.size(), 1u);
  // The third decimal survives reading; nothing is rounded to hundredths at this stage.
  EXPECT_DOUBLE_EQ(o.Items[0].ORDER_COUNT, 2.346);
  EXPECT_EQ(o.Items[0].NETAMOUNT, 0);  // absent: 0
  // Unlike the net amount, the tax rate is required: without it the order is refused and no 0 is
  // put in its place.
  QByteArray bad = x;
  bad.replace("<TaxRate>20</TaxRate>", "");
  EXPECT_THROW(ReadEdiOrderRagul(bad), std::runtime_error);
}

TEST(EdiMessages, RagulResponseAmountsAndTotals) {
  TRecOrder o;
  o.ID = 5;
  o.BUYER_GLN = QStringLiteral("BG");
  std::vector<TRecOrderItem> items(1);
  items[0].NETPRICE = 10.5;
  items[0].NETPRICEWITHVAT = 12.6;
  items[0].CONFIRM_COUNT = 3;
  items[0].VATRATE = 20;
  const QByteArray r = OrderResponseRagul({QStringLiteral("S"), QStringLiteral("B"), false}, o, items, QDate(2024, 3, 15));
  const QString li = QStringLiteral("OrderResponse-Lines/Line/Line-Item/");
  // Amounts follow the confirmed quantity: 3 * 10.5 = 31.5 net, 3 * 12.6 = 37.8 gross, and the tax
  // is the 6.3 between them. Quantities have three decimals, amounts four. SHIP_TO is left empty
  // in this order, and the delivery point then shows the order's own BUYER_GLN "BG", not the "B"
  // of the first argument.
  EXPECT_EQ(checkXml(r, {li + QStringLiteral("AllocatedDelivered"), li + QStringLiteral("NetAmount"),
                         li + QStringLiteral("TaxAmount"), li + QStringLiteral("GrossAmount"),
                         li + QStringLiteral("TaxRate"), QStringLiteral("OrderResponse-Summary/TotalGrossAmount"),
                         QStringLiteral("OrderResponse-Parties/DeliveryPoint/ILN")}),
            (QStringList{QStringLiteral("3.000"), QStringLiteral("31.5000"), QStringLiteral("6.3000"),
                         QStringLiteral("37.8000"), QStringLiteral("20.00"), QStringLiteral("37.8000"),
                         QStringLiteral("BG")}));
  // A line with nothing confirmed is not counted in the despatch advice, so its total of lines is
  // 0. The two dates passed differ, so swapping them would show in the estimated delivery date.
  items[0].CONFIRM_COUNT = 0;
  const QByteArray d =
      DespatchAdviceRagul({QStringLiteral("S"), QStringLiteral("B"), false}, o, items, 9, QDate(2024, 3, 16), QDate(2024, 3, 15));
  EXPECT_EQ(checkXml(d, {QStringLiteral("DespatchAdvice-Summary/TotalLines"),
                         QStringLiteral("DespatchAdvice-Header/EstimatedDeliveryDate")}),
            (QStringList{QStringLiteral("0"), QStringLiteral("2024-03-16")}));
}

// Fixture for the transfers: box plays the operator's server, mob is the local exchange folder,
// and s joins the two. A test that needs other settings changes s before it builds its
// EdiExchange.
class EdiTransfer : public DocsFile {
 protected:
  FtpServer box;
  QTemporaryDir mob;
  EdiSettings s;
  void SetUp() override {
    DocsFile::SetUp();
    s.MobDir = mob.path();
    // Server holds host and port in one text, because the loopback server's port is known only at
    // run time.
    s.Server = QStringLiteral("127.0.0.1:") + QString::number(box.port());
    s.User = QStringLiteral("lmw");
    // Cyrillic letters and a blank make the password a harder case for sealing and reading back
    // than plain Latin text.
    s.Pass = QStringLiteral("секрет 1");
  }
};

TEST_F(EdiTransfer, FetchesTheBoxAndDeletesWhatItFetched) {
  QDir().mkpath(box.path(QStringLiteral("InBox")));
  writeFile(box.path(QStringLiteral("InBox/order1.xml")), "<a/>");
  writeFile(box.path(QStringLiteral("InBox/recadv1.xml")), "<b/>");
  // The text file is the counterexample: it is not among the two files counted as fetched, and it
  // must still be in the box afterwards.
  writeFile(box.path(QStringLiteral("InBox/note.txt")), "x");
  EdiExchange ex(Edi9x7(), s);
  ex.ReceiveFromFtp();
  EXPECT_TRUE(ex.Memo.contains(QStringLiteral("Успешное соединение с сервером.")));
  EXPECT_TRUE(ex.Memo.contains(QStringLiteral("Получено 2 файлов."))) << ex.Memo.join('\n').toStdString();
  // The closing line comes last, after the count of files, so the connection is ended once the
  // transfer is done.
  EXPECT_EQ(ex.Memo.last(), QStringLiteral("Подключение к серверу закрыто."));
  EXPECT_EQ(readFile(mob.path() + QStringLiteral("/InBox/order1.xml")), "<a/>");
  EXPECT_FALSE(QFile::exists(box.path(QStringLiteral("InBox/order1.xml"))));
  EXPECT_TRUE(QFile::exists(box.path(QStringLiteral("InBox/note.txt"))));
}

TEST_F(EdiTransfer, AFailedFolderChangeTouchesNothing) {
  // The file lies where the login lands. A run that went on after the failed folder change would
  // fetch it from there and delete it.
  writeFile(box.path(QStringLiteral("order1.xml")), "<a/>");  // in the login folder, no InBox
  QDir().mkpath(mob.path() + QStringLiteral("/OutBox"));
  writeFile(mob.path() + QStringLiteral("/OutBox/ORDRSP_1.xml"), "<r/>");
  EdiExchange ex(Edi9x7(), s);
  ex.ReceiveFromFtp();
  EXPECT_TRUE(ex.Memo.contains(QStringLiteral("Ошибка при смене папки.")));
  EXPECT_TRUE(ex.Memo.contains(QStringLiteral("Получено 0 файлов.")));
  EXPECT_TRUE(QFile::exists(box.path(QStringLiteral("order1.xml"))));
  // Sending meets the same missing folder: the answer must not land in the login folder, and it
  // stays in the local OutBox, where a later run can find it.
  ex.SendToFtp();
  EXPECT_TRUE(ex.Memo.contains(QStringLiteral("Отправлено 0 файлов.")));
  EXPECT_FALSE(QFile::exists(box.path(QStringLiteral("ORDRSP_1.xml"))));
  EXPECT_TRUE(QFile::exists(mob.path() + QStringLiteral("/OutBox/ORDRSP_1.xml")));
}

TEST_F(EdiTransfer, SendsIntoTheRagulBoxAndArchivesTheRun) {
  QDir().mkpath(box.path(QStringLiteral("edi/in")));
  // SDir is the folder above the operator's own ones, so the file is expected in edi/in of the
  // box.
  s.SDir = QStringLiteral("edi");
  QDir().mkpath(mob.path() + QStringLiteral("/OutBox"));
  writeFile(mob.path() + QStringLiteral("/OutBox/DESADV_1.xml"), "<d/>");
  EdiExchange ex(EdiRagul(), s);
  ex.SendToFtp();
  EXPECT_TRUE(ex.Memo.contains(QStringLiteral("Отправлено 1 файлов."))) << ex.Memo.join('\n').toStdString();
  EXPECT_EQ(readFile(box.path(QStringLiteral("edi/in/DESADV_1.xml"))), "<d/>");
  // Each run archives into a folder of its own, named by the date and a 36 character GUID, so
  // files of equal name from two runs do not overwrite each other. The filter drops "." and "..",
  // which would otherwise be counted.
  const QStringList runs = QDir(mob.path() + QStringLiteral("/ArhOutBox")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(runs.size(), 1);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^2024-03-15_[0-9A-Fa-f-]{36}$")).match(runs[0]).hasMatch())
      << runs[0].toStdString();
  EXPECT_TRUE(QFile::exists(mob.path() + QStringLiteral("/ArhOutBox/") + runs[0] + QStringLiteral("/DESADV_1.xml")));
}

TEST_F(EdiTransfer, ProcessingStopsAtAFailingMessageAndArchivesAdvices) {
  const QString in = mob.path() + QStringLiteral("/InBox");
  QDir().mkpath(in);
  writeFile(in + QStringLiteral("/order1.xml"), "1");
  writeFile(in + QStringLiteral("/order2.xml"), "2");
  writeFile(in + QStringLiteral("/order3.xml"), "3");
  writeFile(in + QStringLiteral("/recadv1.xml"), "r");
  EdiExchange ex(Edi9x7(), s);
  QStringList read;
  // readOrder is the hook that takes each order file. Throwing from it stands for an order that
  // cannot be stored, and ProcessInBox turns the exception into a false result instead of passing
  // it on.
  ex.readOrder = [&](const QString& p) {
    read << QFileInfo(p).fileName();
    if (p.endsWith(QLatin1String("order2.xml"))) throw std::runtime_error("bad");
  };
  EXPECT_FALSE(ex.ProcessInBox());
  EXPECT_EQ(read, (QStringList{QStringLiteral("order1.xml"), QStringLiteral("order2.xml")}));
  // Only order1.xml, read before the failure, has left the InBox. The failing file and those after
  // it stay for the next run; entryList sorts by name, which fixes the order of the expected list.
  EXPECT_EQ(QDir(in).entryList(QDir::Files), (QStringList{QStringLiteral("order2.xml"), QStringLiteral("order3.xml"),
                                                          QStringLiteral("recadv1.xml")}));
  read.clear();
  // The same object runs again with a reader that accepts everything, and this time the InBox is
  // emptied, the recadv file included.
  ex.readOrder = [&](const QString& p) { read << QFileInfo(p).fileName(); };
  EXPECT_TRUE(ex.ProcessInBox());
  EXPECT_TRUE(QDir(in).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(ex.Memo.last(), QStringLiteral("Обработка завершена."));
}

TEST_F(EdiTransfer, WithoutAnExchangeFolderNothingRuns) {
  // A folder name of blanks counts as none at all.
  s.MobDir = QStringLiteral("  ");
  EdiExchange ex(Edi9x7(), s);
  bool read = false;
  ex.readOrder = [&](const QString&) { read = true; };
  EXPECT_FALSE(ex.ProcessInBox());
  EXPECT_EQ(ex.Memo, (QStringList{QStringLiteral("*"), QStringLiteral("Отсутствует папка обмена.")}));
  ex.ReceiveFromFtp();
  // The same two lines and not four: the second run starts Memo anew instead of adding to it.
  EXPECT_EQ(ex.Memo, (QStringList{QStringLiteral("*"), QStringLiteral("Отсутствует папка обмена.")}));
  EXPECT_FALSE(read);
  // The path is relative to the working directory, where an archive folder would appear if the
  // blank exchange folder were used as a path prefix.
  EXPECT_FALSE(QDir(QStringLiteral("ArhInBox")).exists());
}

TEST_F(EdiTransfer, ThePasswordIsKeptSealedAndAPlainOneIsStillRead) {
  s.save(Edi9x7());
  // The raw value is read past EdiSettings, to see what the ini file really holds: neither the
  // plain password nor nothing.
  const QString stored = GlobalIni().readString(QStringLiteral("EDI_9x7"), QStringLiteral("Pass"), QString());
  EXPECT_NE(stored, QStringLiteral("секрет 1"));
  EXPECT_FALSE(stored.isEmpty());
  EdiSettings back;
  back.load(Edi9x7());
  EXPECT_EQ(back.Pass, QStringLiteral("секрет 1"));
  // A password written by hand, without sealing, must be taken as it stands. Loading into the same
  // object also shows that the earlier value is replaced.
  GlobalIni().writeString(QStringLiteral("EDI_9x7"), QStringLiteral("Pass"), QStringLiteral("plain"));
  back.load(Edi9x7());
  EXPECT_EQ(back.Pass, QStringLiteral("plain"));
}

}  // namespace lmw::test
