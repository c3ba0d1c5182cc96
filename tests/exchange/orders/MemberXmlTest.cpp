// The XML order members on a file-mode data folder: Дубравник (97),
// ХопТорг (96), Didozeri (94) and 9x7 XML (98). The order files are written
// by Python, one declaring windows-1251; one cycle on the manual clock makes
// the invoices, read back by the invoice core, and the journal.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "OrderTestSupport.h"
#include "base/Globals.h"
#include "docs/DocsFixture.h"
#include "exchange/orders/OrderWatchers.h"
#include "exchange/orders/members/MemberWatches.h"
#include "exchange/orders/members/MemberXml.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "shell/Config.h"
#include "shell/Scheduler.h"
#include "store/NamedLists.h"
#include "store/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw::test {

using namespace lmw::orders;

class MemberXml : public DocsFile {
 protected:
  shell::ManualScheduler sched{time.clock};
  QString watched;
  void SetUp() override {
    DocsFile::SetUp();
    Globals& g = globals();
    g.FlagSQL = false;
    g.FlagAuto = false;
    g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
    g.ControlKol = true;
    g.CurOperCode = 3;
    g.DefKodPl = 1001;
    source.add(1005, QStringLiteral("Магазин №5"));
    source.add(1006, QStringLiteral("Магазин №6"));
    shell::setScheduler(&sched);
    const char* groups[] = {"Хлеб", "Пиво {2}", "Сыры {5}", "Пиво }1{", "Квас {1}"};
    for (int i = 0; i < 5; ++i) {
      namedLists().GrupNamesLong[size_t(i)].setNom(i + 1);
      namedLists().GrupNamesLong[size_t(i)].setName(QString::fromUtf8(groups[i]));
      namedLists().GrupNames[size_t(i)].setNom(i + 1);
      namedLists().GrupNames[size_t(i)].setName(QString::fromUtf8(groups[i]));
    }
    writeGoods({{10001, QStringLiteral("Батон"), 50, 30, 0, 0, 1},
                {10002, QStringLiteral("Пиво светлое"), 40, 60, 0, 0, 2},
                {10003, QStringLiteral("Сыр"), 20, 70, 0, 0, 3},
                {10004, QStringLiteral("Пиво тёмное"), 30, 80, 0, 0, 4},
                {10005, QStringLiteral("Квас"), 30, 20, 0, 0, 5}});
    TypedFile<Baz> f(fileTable().baza);
    f.open();
    for (int i = 1; i <= 5; ++i) {
      Baz b = f.read(i);
      b.setName6(QStringLiteral("460000%1").arg(i));
      b.setName8(QStringLiteral("ART%1").arg(i));
      f.write(i, b);
    }
    f.close();
    watched = folder.tmp.path() + QStringLiteral("/orders");
    QDir().mkpath(watched);
  }
  void TearDown() override {
    shell::setScheduler(nullptr);
    DocsFile::TearDown();
  }
  void map(const char* name, const QByteArray& text) {
    QFile m(globals().DirCommon + '/' + name);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write(text);
  }
  // An order file written by Python: utf-8 as given, or windows-1251 with its
  // declaration.
  QString xml(const QString& name, const QString& body, bool cp1251 = false) {
    const QString path = watched + '/' + name;
    python(QStringLiteral("import sys\nenc=sys.argv[3]\nhead='<?xml version=\"1.0\" encoding=\"%s\"?>\\n'%enc\n"
                          "open(sys.argv[1],'wb').write((head+sys.argv[2]).encode(enc))\n"),
           {path, body, cp1251 ? QStringLiteral("windows-1251") : QStringLiteral("utf-8")});
    return path;
  }
  std::unique_ptr<OrderWatch> watch(int number) {
    SaveFolderList(QString::number(number), {watched});
    return MakeOrderWatch(number, false);
  }
  static std::vector<Naklad_1> headers() {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    if (!hz.tryOpen()) return {};
    auto v = hz.readMany(0, hz.count());
    hz.close();
    return v;
  }
  static QStringList uids(const OrderWatch& w) {
    QStringList out;
    for (const auto& it : w.Journal.Items) out << it.Rec.UID();
    return out;
  }
  QString dayFolder() const { return watched + QStringLiteral("/2024-03-15"); }
};

TEST(MemberXmlRules, TheSectionOfAGroupName) {
  const struct {
    const char* name;
    int sek;
  } cases[] = {{"Пиво {2}", 2}, {"Пиво }1{", 0}, {"Пиво {x}", 0}, {"Пиво {5", 0}, {"Хлеб", 0}, {"{12} и {3}", 12}};
  for (const auto& c : cases) EXPECT_EQ(NameSekCode(QString::fromUtf8(c.name)), c.sek) << c.name;
  const struct {
    const char* value;
    int account;
    int32_t client;
  } kl[] = {{"3-1005", 3, 1005}, {"1005", -1, 1005}, {"-1005", -1, 1005}, {"x", -1, 1001}, {"99999-1005", -1, 1005},
            {"0-1006", 0, 1006}};
  for (const auto& c : kl) {
    const AccountClient ac = BasketClient(QString::fromLatin1(c.value), 1001);
    EXPECT_EQ(ac.Account, c.account) << c.value;
    EXPECT_EQ(ac.Client, c.client) << c.value;
  }
}

TEST_F(MemberXml, DubravMakesAnInvoicePerSectionAndMovesTheFile) {
  map("DubravKl.txt", "S1=1005\r\n");
  const QString a = xml("a.xml",
                        QStringLiteral("<Order><Invoice-Header><Номер>57</Номер></Invoice-Header>"
                                       "<Invoice-Parties><Unit><ПодразделениеКод>s1</ПодразделениеКод></Unit></Invoice-Parties>"
                                       "<Invoice-Lines>"
                                       "<Line><Line-Item><ШК>4600002</ШК><НоменклатураНаименование>Пиво</НоменклатураНаименование>"
                                       "<Количество>3</Количество><Цена>60</Цена></Line-Item></Line>"
                                       "<Line><Line-Item><ШК>4600001</ШК><НоменклатураНаименование>Батон</НоменклатураНаименование>"
                                       "<Количество>2,5</Количество><Цена>30</Цена></Line-Item></Line>"
                                       "<Line><Line-Item><ШК>4600004</ШК><НоменклатураНаименование>Тёмное</НоменклатураНаименование>"
                                       "<Количество>1</Количество><Цена>80</Цена></Line-Item></Line>"
                                       "<Line><Line-Item><ШК>4600003</ШК><НоменклатураНаименование>Сыр</НоменклатураНаименование>"
                                       "<Количество>1</Количество><Цена>70</Цена></Line-Item></Line>"
                                       "<Line><Line-Item><ШК>4600001</ШК></Line-Item></Line>"
                                       "</Invoice-Lines></Order>"),
                        true);
  const QString b = xml("b.xml", QStringLiteral("<Order><Invoice-Lines><Line><Line-Item><ШК>4600003</ШК>"
                                                "<НоменклатураНаименование>Сыр</НоменклатураНаименование>"
                                                "<Количество>1</Количество><Цена>70</Цена></Line-Item></Line>"
                                                "</Invoice-Lines></Order>"));
  auto w = watch(97);
  w->ButTestClick();
  EXPECT_TRUE(w->LastError.isEmpty()) << w->LastError.toStdString();
  // Section 0 (bread and the "}1{" beer) first, then section 2; the cheese
  // of section 5 goes nowhere, so the second file gives no record.
  EXPECT_EQ(uids(*w), (QStringList{"57_0", "57_2"}));
  const auto hs = headers();
  ASSERT_EQ(hs.size(), 2u);
  EXPECT_EQ(hs[0].kod(), 1005);
  const auto first = invoiceLines(hs[0].n());
  ASSERT_EQ(first.size(), 2u);
  double bread = 0;
  for (const Prihod_2& l : first)
    if (l.nn() == 10001) bread = l.kol();
  EXPECT_DOUBLE_EQ(bread, 2.5);
  EXPECT_EQ(invoiceLines(hs[1].n()).size(), 1u);
  EXPECT_FALSE(QFile::exists(a));
  EXPECT_TRUE(QFile::exists(dayFolder() + "/a.xml"));
  EXPECT_TRUE(QFile::exists(dayFolder() + "/b.xml"));
}

TEST_F(MemberXml, BeerInvoicesEveryDocInOrderAndAFailingDocIsNeverInvoicedTwice) {
  map("BeerKl.txt", "P5=1005\r\nP6=1006\r\n");
  map("BeerCode.txt", "B1=10001\r\nB2=10002\r\nB5=10005\r\nB9=00123\r\n");
  auto doc = [](const char* point, const char* uid, const QString& products) {
    return QStringLiteral("<Doc>") + (point ? QStringLiteral("<PointCode>%1</PointCode>").arg(point) : QString()) +
           QStringLiteral("<UID>%1</UID><Products>").arg(uid) + products + QStringLiteral("</Products></Doc>");
  };
  auto product = [](const char* code, const char* kol, const char* cen) {
    return QStringLiteral("<Product><ProductCode>%1</ProductCode><ProductName>Товар</ProductName>"
                          "<Quantity>%2</Quantity><Price>%3</Price></Product>")
        .arg(code, kol, cen);
  };
  xml("a.xml", "<Docs>" + doc("P5", "U1", product("B1", "1", "99")) + doc("P6", "U2", product("B2", "2", "61")) +
                   doc("P5", "U3", product("B1", "1", "30") + product("B5", "1", "20") + product("B9", "1", "1")) +
                   "</Docs>");
  // Two good orders, then one without its point: the file stays.
  const QString bad = xml("b.xml", "<Docs>" + doc("P5", "V1", product("B1", "1", "30")) +
                                       doc("P6", "V2", product("B2", "1", "60")) + doc(nullptr, "V3", product("B1", "1", "30")) +
                                       "</Docs>");
  xml("c.xml", "<Docs>" + doc("P6", "W1", product("B1", "3", "30")) + "</Docs>");
  GlobalIni().writeBool("AutoPPC96", "UseSelPrc", true);
  auto w = watch(96);
  w->ButTestClick();
  w->ButTestClick();  // the failing file again
  EXPECT_TRUE(w->LastError.isEmpty()) << w->LastError.toStdString();
  // U3 over sections 0 and 1 (the kvass): two records of one number.
  QStringList made;
  for (const auto& it : w->Journal.Items)
    if (it.Rec.DocNom() > 0 || !it.Rec.UID().isEmpty()) made << it.Rec.UID();
  EXPECT_EQ(made, (QStringList{"U1", "U2", "U3", "U3", "V1", "V2", "W1"}));
  w->Journal.LoadJournal(sys::clock().now());  // as the window shows it again
  int doubles = 0;
  for (const auto& it : w->Journal.Items) doubles += it.FlagDbl;
  EXPECT_EQ(doubles, 2);
  int errors = 0;
  for (const auto& it : w->Journal.Items) errors += it.Rec.Prim().startsWith(QStringLiteral("Ошибка чтения файла b.xml"));
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(QFile::exists(bad));
  EXPECT_TRUE(QFile::exists(dayFolder() + "/c.xml"));
  const auto hs = headers();
  ASSERT_EQ(hs.size(), 7u);
  EXPECT_EQ(hs[0].kod(), 1005);
  EXPECT_EQ(hs[1].kod(), 1006);
  // The matrix keeps the catalogue price: 30, not the order's 99.
  const auto u1 = invoiceLines(hs[0].n());
  ASSERT_EQ(u1.size(), 1u);
  EXPECT_DOUBLE_EQ(u1[0].czg(), 30);
}

TEST_F(MemberXml, BasketMakesOneInvoiceAnOrderWithItsAccountAndNote) {
  map("BasketKl.txt", "GLN1=3-1005\r\nGLN2=-1006\r\n");
  map("BasketCode.txt", "BC1=111\r\nGT1=10001\r\nBC2=10002\r\n");
  auto order = [](const char* number, const char* gln, const QString& items) {
    return QStringLiteral("<Order-Header><OrderNumber>%1</OrderNumber><OrderDate>2024-03-14</OrderDate>"
                          "<Order-Parties><Seller><ILN>1</ILN><Name>Мы</Name></Seller>"
                          "<Buyer><ILN>2</ILN><Name>Они</Name></Buyer>"
                          "<DeliveryPoint><ILN>%2</ILN><Name>Точка</Name></DeliveryPoint></Order-Parties>"
                          "<Order-Lines><Line>")
               .arg(number, gln) +
           items + QStringLiteral("</Line></Order-Lines></Order-Header>");
  };
  auto item = [](const char* buyer, const char* gtin, const char* kol) {
    return QStringLiteral("<Line-Item><BuyerItemCode>%1</BuyerItemCode><SupplierItemCode>%2</SupplierItemCode>"
                          "<ItemDescription>Товар</ItemDescription><OrderedQuantity>%3</OrderedQuantity>"
                          "<OrderedUnitNetPrice>10</OrderedUnitNetPrice><OrderedUnitGrossPrice>12</OrderedUnitGrossPrice>"
                          "<TaxRate>20</TaxRate></Line-Item>")
        .arg(buyer, gtin, kol);
  };
  xml("a.xml", "<Orders>" + order("1234567890123456789012345", "GLN1", item("BC1", "GT1", "1.234") + item("BC2", "none", "2,5")) +
                   order("N2", "GLN2", item("BC2", "x", "2")) + "</Orders>");
  {
    // The bread also lies on account 3.
    TypedFile<Baz> f(fileTable().baza);
    f.open();
    const int32_t uk = f.read(1).uk();
    f.close();
    TypedFile<Kcc> k(fileTable().b_kcc);
    k.open();
    Kcc c = k.read(uk + 3);
    c.setKol(10);
    k.write(uk + 3, c);
    k.close();
  }
  auto w = watch(94);
  w->Settings.ShCode = 0;
  w->ButTestClick();
  EXPECT_TRUE(w->LastError.isEmpty()) << w->LastError.toStdString();
  EXPECT_EQ(uids(*w), (QStringList{"1234567890123456789012345", "N2"}));
  const auto hs = headers();
  ASSERT_EQ(hs.size(), 2u);
  EXPECT_EQ(hs[0].kod(), 1005);
  EXPECT_EQ(hs[0].h(), 3);
  EXPECT_EQ(hs[0].prim(), QStringLiteral("12345678901234567890"));
  EXPECT_EQ(hs[1].kod(), 1006);
  EXPECT_EQ(hs[1].h(), 0);
  // 111 by the buyer's code, 10001 by the bar code: the bar code wins;
  // 1.234 orders 1.23; "2,5" reads 0 and orders nothing.
  const auto first = invoiceLines(hs[0].n());
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].nn(), 10001);
  EXPECT_NEAR(first[0].kol(), 1.23, 1e-9);
}

TEST_F(MemberXml, Xml9x7TakesTheShopFromBuyerOrDeliveryPlaceAndMatchesArticles) {
  map("auto9x7.txt", "SHOP=1005\r\nPLACE=1006\r\n");
  auto order = QStringLiteral("<ORDER><HEAD><BUYER>shop</BUYER><DELIVERYPLACE>place</DELIVERYPLACE></HEAD>"
                              "<POSITION><PRODUCTIDBUYER>ART1</PRODUCTIDBUYER><CHARACTERISTIC><DESCRIPTION>Батон"
                              "</DESCRIPTION></CHARACTERISTIC><ORDEREDQUANTITY>2</ORDEREDQUANTITY>"
                              "<PRICEWITHVAT>12,50</PRICEWITHVAT></POSITION>"
                              "<POSITION><PRODUCTIDBUYER>ART2</PRODUCTIDBUYER><CHARACTERISTIC><DESCRIPTION>Пиво"
                              "</DESCRIPTION></CHARACTERISTIC><ORDEREDQUANTITY>1</ORDEREDQUANTITY>"
                              "<PRICEWITHVAT>abc</PRICEWITHVAT></POSITION>"
                              "<POSITION><PRODUCTIDBUYER>ART3</PRODUCTIDBUYER><ORDEREDQUANTITY>1</ORDEREDQUANTITY>"
                              "<PRICEWITHVAT>1</PRICEWITHVAT></POSITION></ORDER>");
  xml("order.xml1", order, true);
  xml("order.txt", order);
  auto w = watch(98);
  w->ButTestClick();
  GlobalIni().writeBool("AutoPPC98", "FVariant2", true);
  xml("second.xml", order);
  auto v = watch(98);
  v->ButTestClick();
  EXPECT_TRUE(w->LastError.isEmpty() && v->LastError.isEmpty());
  const auto hs = headers();
  ASSERT_EQ(hs.size(), 2u);
  EXPECT_EQ(hs[0].kod(), 1005);  // BUYER
  EXPECT_EQ(hs[1].kod(), 1006);  // DELIVERYPLACE
  const auto lines = invoiceLines(hs[0].n());
  ASSERT_EQ(lines.size(), 1u);  // the "abc" price leaves its line unmatched
  EXPECT_EQ(lines[0].nn(), 10001);
  EXPECT_EQ(uids(*v), (QStringList{"", ""}));
  EXPECT_TRUE(QFile::exists(watched + "/order.txt"));
  EXPECT_TRUE(QFile::exists(dayFolder() + "/order.xml1"));
}

}  // namespace lmw::test
