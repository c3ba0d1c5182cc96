// The XML order members on a file-mode data folder: Дубравник (97),
// ХопТорг (96), Didozeri (94) and 9x7 XML (98). The order files are written
// by Python, one declaring windows-1251; one cycle on the manual clock makes
// the invoices, read back by the invoice core, and the journal.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "OrderTestSupport.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "model/clients/KlElem.h"
#include "docs/DocsFixture.h"
#include "exchange/orders/OrderWatchers.h"
#include "exchange/orders/members/MemberWatches.h"
#include "exchange/orders/members/MemberXml.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "shell/Config.h"
#include "shell/Scheduler.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "support/ScopedKlientDir.h"

namespace lmw::test {

using namespace lmw::orders;

// Gives the tests a file-mode data folder with five goods in five groups, two shops and a folder
// for incoming orders. A test writes its code maps with map() and its order files with xml(), gets
// a watch from watch() and runs a cycle with ButTestClick. What came of it is read back through
// headers(), uids() and dayFolder(). Settings and maps are written before the watch that is to use
// them is made.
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
    // Only a closed pair of braces names a section. Groups 1 to 5 therefore give sections 0, 2, 5,
    // 0 and 1, the "}1{" beer counting as having none.
    const char* groups[] = {"Хлеб", "Пиво {2}", "Сыры {5}", "Пиво }1{", "Квас {1}"};
    for (int i = 0; i < 5; ++i) {
      namedLists().GrupNamesLong[size_t(i)].setNom(i + 1);
      namedLists().GrupNamesLong[size_t(i)].setName(QString::fromUtf8(groups[i]));
      namedLists().GrupNames[size_t(i)].setNom(i + 1);
      namedLists().GrupNames[size_t(i)].setName(QString::fromUtf8(groups[i]));
    }
    // The last number of each row is the good's group, so the goods fall in sections 0, 2, 5, 0
    // and 1 in turn.
    writeGoods({{10001, QStringLiteral("Батон"), 50, 30, 0, 0, 1},
                {10002, QStringLiteral("Пиво светлое"), 40, 60, 0, 0, 2},
                {10003, QStringLiteral("Сыр"), 20, 70, 0, 0, 3},
                {10004, QStringLiteral("Пиво тёмное"), 30, 80, 0, 0, 4},
                {10005, QStringLiteral("Квас"), 30, 20, 0, 0, 5}});
    TypedFile<Baz> f(fileTable().baza);
    f.open();
    for (int i = 1; i <= 5; ++i) {
      Baz b = f.read(i);
      // Two more keys for each good, used by different members: record 2 gets the bar code
      // 4600002, which the Дубравник file names, and the article ART2, which the 9x7 file names.
      b.setName6(QStringLiteral("460000%1").arg(i));
      b.setName8(QStringLiteral("ART%1").arg(i));
      f.write(i, b);
    }
    f.close();
    watched = folder.tmp.path() + QStringLiteral("/orders");
    QDir().mkpath(watched);
  }
  void TearDown() override {
    // The shell holds a plain pointer to this fixture's scheduler, so it is taken back before the
    // member goes away.
    shell::setScheduler(nullptr);
    DocsFile::TearDown();
  }
  // A code map as the window writes it, in Windows-1251.
  void map(const char* name, const QString& text) {
    QFile m(globals().DirCommon + '/' + name);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    // The bytes reach the disk when m closes at the end of this method, so a watch made afterwards
    // reads the whole map.
    m.write(cp::toCp1251(text));
  }
  // An order file written by Python: utf-8 as given, or windows-1251 with its
  // declaration.
  QString xml(const QString& name, const QString& body, bool cp1251 = false) {
    const QString path = watched + '/' + name;
    // The declaration and the bytes use the same encoding. The file is opened in binary mode so
    // that Python changes no line ends, and a character outside windows-1251 makes the encode call
    // raise an error.
    python(QStringLiteral("import sys\nenc=sys.argv[3]\nhead='<?xml version=\"1.0\" encoding=\"%s\"?>\\n'%enc\n"
                          "open(sys.argv[1],'wb').write((head+sys.argv[2]).encode(enc))\n"),
           {path, body, cp1251 ? QStringLiteral("windows-1251") : QStringLiteral("utf-8")});
    return path;
  }
  std::unique_ptr<OrderWatch> watch(int number) {
    // The folder list is stored under the member's number before the watch is made; this is how
    // the watch learns which folder to look in.
    SaveFolderList(QString::number(number), {watched});
    return MakeOrderWatch(number, false);
  }
  static std::vector<Naklad_1> headers() {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    // A file of headers that cannot be opened counts as no invoices, so a test fails on its size
    // check and not here.
    if (!hz.tryOpen()) return {};
    auto v = hz.readMany(0, hz.count());
    hz.close();
    return v;
  }
  static QStringList uids(const OrderWatch& w) {
    QStringList out;
    // Nothing is filtered: a record without an invoice, or without an order number, adds its entry
    // too, in journal order.
    for (const auto& it : w.Journal.Items) out << it.Rec.UID();
    return out;
  }
  // Where a processed file is expected after the cycle. The name is fixed text, so it holds only
  // while the run's date is 15 March 2024.
  QString dayFolder() const { return watched + QStringLiteral("/2024-03-15"); }
};

TEST(MemberXmlRules, TheSectionOfAGroupName) {
  const struct {
    const char* name;
    int sek;
  } cases[] = {{"Пиво {2}", 2}, {"Пиво }1{", 0}, {"Пиво {x}", 0}, {"Пиво {5", 0}, {"Хлеб", 0}, {"{12} и {3}", 12}};
  // The opening brace must come before the closing one with a number between them, and the first
  // such pair decides: "{12} и {3}" gives 12. Everything else gives 0, the same as a name with no
  // braces.
  for (const auto& c : cases) EXPECT_EQ(NameSekCode(QString::fromUtf8(c.name)), c.sek) << c.name;
  const struct {
    const char* value;
    int account;
    int32_t client;
  } kl[] = {{"3-1005", 3, 1005}, {"1005", -1, 1005}, {"-1005", -1, 1005}, {"x", -1, 1001}, {"99999-1005", -1, 1005},
            {"0-1006", 0, 1006}};
  // The value is "account-client". An account that is left out or not accepted, as 99999 is,
  // becomes -1 while the client after the dash still counts; 0 is an account of its own. A value
  // with no client in it, "x", falls back to the default 1001.
  for (const auto& c : kl) {
    const AccountClient ac = MapAccountClient(QString::fromLatin1(c.value), 1001);
    EXPECT_EQ(ac.Account, c.account) << c.value;
    EXPECT_EQ(ac.Client, c.client) << c.value;
  }
}

// Element names match letter case aside, in Russian and Latin letters as
// in any other; a longer or shorter name is another name.
TEST(MemberXmlRules, ElementNamesMatchLetterCaseAside) {
  // The pairs cover Cyrillic, Latin and Greek letters beyond the basic ranges, names that are a
  // prefix of one another in both directions, and letters that look alike but differ: the Greek
  // capital alpha in "ЦенΑ" does not match the Russian "а".
  const struct {
    const char* asked;
    const char* present;  // the element's name in the file
    bool found;
  } cases[] = {{"ШК", "шк", true},
               {"Количество", "КОЛИЧЕСТВО", true},
               {"Line-Item", "LINE-ITEM", true},
               {"Ёмкость", "ёМКОСТЬ", true},
               {"Їжак", "їжак", true},
               {"Éclair", "éCLAIR", true},
               {"ΣΟΦΙΑ", "σοφια", true},
               {"ШК", "ШКа", false},
               {"ШКа", "ШК", false},
               {"Line", "ШК", false},
               {"Цена", "Цуна", false},
               {"Éclair", "Eclair", false},
               {"Сумма", "Cумма", false},  // a Latin C
               {"ШКΣ", "шкσ", true},
               {"ШКΣ", "шкσа", false},
               {"Цена", "ЦенΑ", false},
               {"ЦенΑ", "цена", false},
               {"Цен", "Цена", false},
               {"Цена", "Цен", false}};
  for (const auto& c : cases) {
    // The element sits two levels down, behind an empty sibling, so the search has to step past
    // <x/> and descend into <a>.
    const std::string xml = std::string("<r><x/><a><") + c.present + ">7</" + c.present + "></a></r>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    // A pugixml node is only a handle into its document, so doc has to live as long as n is used.
    const pugi::xml_node n = XmlFirst(XmlRoot(doc), c.asked);
    EXPECT_EQ(bool(n), c.found) << c.asked << " / " << c.present;
  }
}

// Several names found in one walk are each the first of its name in
// document order: inside an earlier element before a later sibling, letter
// case aside, one element for a name asked twice, none for a name absent.
TEST(MemberXmlRules, SeveralNamesFoundTogetherAreEachTheFirst) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<r><a><b>1</b><c><b>2</b><d>3</d></c></a><D>4</D><e/><b>5</b></r>"));
  const pugi::xml_node r = XmlRoot(doc);
  // One slot for each name asked, in the order asked; the list of names must not be longer than
  // the array.
  pugi::xml_node f[7];
  // "d" and "D" both get the element holding 3: it lies inside <a>, so the walk meets it before
  // the later sibling <D>4</D>. "b" and "B" share the element holding 1 in the same way, and "x"
  // leaves an empty node.
  XmlFirstOfEach(r, {"d", "b", "D", "c", "x", "e", "B"}, f);
  EXPECT_STREQ(f[0].text().get(), "3");
  EXPECT_STREQ(f[1].text().get(), "1");
  EXPECT_STREQ(f[2].text().get(), "3");
  EXPECT_STREQ(f[3].name(), "c");
  EXPECT_FALSE(f[4]);
  EXPECT_STREQ(f[5].name(), "e");
  EXPECT_STREQ(f[6].text().get(), "1");
  // Below a node that is no element, or from nothing: nothing.
  XmlFirstOfEach(pugi::xml_node(), {"b"}, f);
  // The slot still held the element found for "d" by the call before, so this also shows that a
  // search without a result clears it.
  EXPECT_FALSE(f[0]);
  // One name alone: the answer of the search for it.
  for (const char* n : {"a", "b", "c", "d", "e", "x"}) {
    XmlFirstOfEach(r, {n}, f);
    // Compares the nodes themselves, not their texts: both searches must land on the same element,
    // and for "x" both must be empty.
    EXPECT_EQ(f[0], XmlFirst(r, n)) << n;
  }
}

// Texts read as Windows-1251 keeps them: what the page holds stays, the rest
// is "?" a UTF-16 unit.
TEST(MemberXmlRules, TextsKeepWhatTheCodePageHolds) {
  pugi::xml_document doc;
  // The escapes in <a> are "№" and "€", which Windows-1251 has. Those in <b> are a Chinese
  // character and an emoji, which it lacks.
  ASSERT_TRUE(doc.load_string("<r><a>Пиво \xE2\x84\x96 5 \xE2\x82\xAC</a><b>Чай \xE4\xB8\xAD \xF0\x9F\x8D\xBA!</b><c>A1</c></r>"));
  const pugi::xml_node r = XmlRoot(doc);
  EXPECT_EQ(XmlText(XmlFirst(r, "a")), QString::fromUtf8("Пиво № 5 €"));
  EXPECT_EQ(XmlText(XmlFirst(r, "b")), QString::fromUtf8("Чай ? ?\?!"));
  EXPECT_EQ(XmlText(XmlFirst(r, "c")), QStringLiteral("A1"));
  // Two-byte characters in the page and out of it, and broken sequences.
  const struct {
    const char* text;
    const char* read;
  } cases[] = {{"ёЁ Ўў Ґґ µ\xC2\xA0°", "ёЁ Ўў Ґґ µ\xC2\xA0°"},
               {"caf\xC3\xA9 Ω ß", "caf? ? ?"},
               {"Чай\xC3", "Чай?"},
               {"\xC3x\xD0", "?x?"},
               {"\xC1\xBF!", "?" "?!"},
               {"Я\xE2\x82", "Я??"}};
  for (const auto& c : cases) {
    pugi::xml_document one;
    // pugixml does not check UTF-8 while parsing, so the broken bytes load without an error and it
    // is XmlText that has to deal with them.
    ASSERT_TRUE(one.load_string((std::string("<r><t>") + c.text + "</t></r>").c_str())) << c.text;
    EXPECT_EQ(XmlText(XmlFirst(XmlRoot(one), "t")), QString::fromUtf8(c.read)) << c.text;
  }
}

TEST_F(MemberXml, DubravMakesAnInvoicePerSectionAndMovesTheFile) {
  // The key is upper case while the order names the point "s1". Client 1005 in the header, not the
  // default 1001, shows that the map is searched letter case aside.
  map("DubravKl.txt", "S1=1005\r\n");
  // The lines come in section order 2, 0, 0, 5, and a second bread line carries nothing but its
  // bar code. The quantity "2,5" is written with a comma, which this member reads as 2.5.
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
  // This order has neither a number nor a point, and its one good is the cheese of section 5.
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
  // The bread is looked up by its number because the order of lines within an invoice is not
  // promised here. It must stay at 2.5: the bare second bread line neither adds a line nor changes
  // the quantity.
  double bread = 0;
  for (const Prihod_2& l : first)
    if (l.nn() == 10001) bread = l.kol();
  EXPECT_DOUBLE_EQ(bread, 2.5);
  EXPECT_EQ(invoiceLines(hs[1].n()).size(), 1u);
  // The file is moved, not copied, so the next cycle will not read it again. b.xml is moved too,
  // although it produced nothing.
  EXPECT_FALSE(QFile::exists(a));
  EXPECT_TRUE(QFile::exists(dayFolder() + "/a.xml"));
  EXPECT_TRUE(QFile::exists(dayFolder() + "/b.xml"));
}

TEST_F(MemberXml, BeerInvoicesEveryDocInOrderAndAFailingDocIsNeverInvoicedTwice) {
  map("BeerKl.txt", "P5=1005\r\nP6=1006\r\n");
  // B9 leads to number 123, which is not among the goods, so the third product of U3 gets no
  // invoice.
  map("BeerCode.txt", "B1=10001\r\nB2=10002\r\nB5=10005\r\nB9=00123\r\n");
  auto doc = [](const char* point, const char* uid, const QString& products) {
    // With a null point the element is left out altogether instead of being written empty. This is
    // what makes an order fail below.
    return QStringLiteral("<Doc>") + (point ? QStringLiteral("<PointCode>%1</PointCode>").arg(point) : QString()) +
           QStringLiteral("<UID>%1</UID><Products>").arg(uid) + products + QStringLiteral("</Products></Doc>");
  };
  auto product = [](const char* code, const char* kol, const char* cen) {
    return QStringLiteral("<Product><ProductCode>%1</ProductCode><ProductName>Товар</ProductName>"
                          "<Quantity>%2</Quantity><Price>%3</Price></Product>")
        .arg(code, kol, cen);
  };
  // The prices for U1 and U2, 99 and 61, differ on purpose from the catalogue's 30 and 60, so the
  // source of the invoice price can be told.
  xml("a.xml", "<Docs>" + doc("P5", "U1", product("B1", "1", "99")) + doc("P6", "U2", product("B2", "2", "61")) +
                   doc("P5", "U3", product("B1", "1", "30") + product("B5", "1", "20") + product("B9", "1", "1")) +
                   "</Docs>");
  // Two good orders, then one without its point: the file stays.
  const QString bad = xml("b.xml", "<Docs>" + doc("P5", "V1", product("B1", "1", "30")) +
                                       doc("P6", "V2", product("B2", "1", "60")) + doc(nullptr, "V3", product("B1", "1", "30")) +
                                       "</Docs>");
  xml("c.xml", "<Docs>" + doc("P6", "W1", product("B1", "3", "30")) + "</Docs>");
  // Stored under the member's own section of the settings, before the watch is made.
  GlobalIni().writeBool("AutoPPC96", "UseSelPrc", true);
  auto w = watch(96);
  w->ButTestClick();
  // b.xml was left in place by the first cycle, so this one reads it again. V1 and V2 must not be
  // invoiced a second time, and the error must not be entered again either.
  w->ButTestClick();  // the failing file again
  EXPECT_TRUE(w->LastError.isEmpty()) << w->LastError.toStdString();
  // U3 over sections 0 and 1 (the kvass): two records of one number.
  QStringList made;
  // Leaves out the record of the read error, which has neither an invoice nor an order number. The
  // good orders of b.xml are kept, and c.xml is still handled after the failure.
  for (const auto& it : w->Journal.Items)
    if (it.Rec.DocNom() > 0 || !it.Rec.UID().isEmpty()) made << it.Rec.UID();
  EXPECT_EQ(made, (QStringList{"U1", "U2", "U3", "U3", "V1", "V2", "W1"}));
  w->Journal.LoadJournal(sys::clock().now());  // as the window shows it again
  int doubles = 0;
  for (const auto& it : w->Journal.Items) doubles += it.FlagDbl;
  // Only U3 appears twice, once for section 0 and once for section 1, and both of its records
  // carry the mark.
  EXPECT_EQ(doubles, 2);
  int errors = 0;
  for (const auto& it : w->Journal.Items) errors += it.Rec.Prim().startsWith(QStringLiteral("Ошибка чтения файла b.xml"));
  // One record for two readings of the same failing file.
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(QFile::exists(bad));
  EXPECT_TRUE(QFile::exists(dayFolder() + "/c.xml"));
  const auto hs = headers();
  // U1, U2, two for U3, V1, V2 and W1 make seven. A repeat of b.xml would add to them.
  ASSERT_EQ(hs.size(), 7u);
  EXPECT_EQ(hs[0].kod(), 1005);
  EXPECT_EQ(hs[1].kod(), 1006);
  // The matrix keeps the catalogue price: 30, not the order's 99.
  const auto u1 = invoiceLines(hs[0].n());
  ASSERT_EQ(u1.size(), 1u);
  EXPECT_DOUBLE_EQ(u1[0].czg(), 30);
}

TEST_F(MemberXml, BasketMakesOneInvoiceAnOrderWithItsAccountAndNote) {
  // The first value names account 3 and client 1005. The second has nothing before its dash, so it
  // names a client only.
  map("BasketKl.txt", "GLN1=3-1005\r\nGLN2=-1006\r\n");
  // BC1 leads to 111, which is no good in the catalogue, while GT1 leads to the bread. An item
  // carrying both codes therefore shows which of them decides.
  map("BasketCode.txt", "BC1=111\r\nGT1=10001\r\nBC2=10002\r\n");
  // The seller and the buyer have an ILN of their own ahead of the delivery point's. Taking the
  // first ILN in the order would give "1", which is not in the map.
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
  // The first order number has 25 digits: the journal must keep them all, while the invoice's note
  // holds the first 20. The second order reaches its good by the buyer's code, since its other
  // code "x" is not in the map.
  xml("a.xml", "<Orders>" + order("1234567890123456789012345", "GLN1", item("BC1", "GT1", "1.234") + item("BC2", "none", "2,5")) +
                   order("N2", "GLN2", item("BC2", "x", "2")) + "</Orders>");
  {
    // The bread also lies on account 3.
    TypedFile<Baz> f(fileTable().baza);
    f.open();
    // uk is where the good's run of account records starts, and the record for account n is at uk
    // + n, so account 3 of the bread is at uk + 3.
    const int32_t uk = f.read(1).uk();
    f.close();
    TypedFile<Kcc> k(fileTable().b_kcc);
    k.open();
    Kcc c = k.read(uk + 3);
    // The order is made out on account 3, so the bread needs a quantity there.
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
  // No account was named for this client, and the header then holds 0.
  EXPECT_EQ(hs[1].h(), 0);
  // 111 by the buyer's code, 10001 by the bar code: the bar code wins;
  // 1.234 orders 1.23; "2,5" reads 0 and orders nothing.
  const auto first = invoiceLines(hs[0].n());
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].nn(), 10001);
  EXPECT_NEAR(first[0].kol(), 1.23, 1e-9);
}

TEST_F(MemberXml, Xml9x7TakesTheShopFromBuyerOrDeliveryPlaceAndMatchesArticles) {
  // The keys are upper case and the order's values lower case, so the lookup has to disregard
  // case. Both shops are mapped, so the client in the header tells which element was used.
  map("auto9x7.txt", "SHOP=1005\r\nPLACE=1006\r\n");
  // The first position is complete, with a comma in its price. The second has a price that is not
  // a number, and the third has no CHARACTERISTIC block. Only the first reaches the invoice.
  auto order = QStringLiteral("<ORDER><HEAD><BUYER>shop</BUYER><DELIVERYPLACE>place</DELIVERYPLACE></HEAD>"
                              "<POSITION><PRODUCTIDBUYER>ART1</PRODUCTIDBUYER><CHARACTERISTIC><DESCRIPTION>Батон"
                              "</DESCRIPTION></CHARACTERISTIC><ORDEREDQUANTITY>2</ORDEREDQUANTITY>"
                              "<PRICEWITHVAT>12,50</PRICEWITHVAT></POSITION>"
                              "<POSITION><PRODUCTIDBUYER>ART2</PRODUCTIDBUYER><CHARACTERISTIC><DESCRIPTION>Пиво"
                              "</DESCRIPTION></CHARACTERISTIC><ORDEREDQUANTITY>1</ORDEREDQUANTITY>"
                              "<PRICEWITHVAT>abc</PRICEWITHVAT></POSITION>"
                              "<POSITION><PRODUCTIDBUYER>ART3</PRODUCTIDBUYER><ORDEREDQUANTITY>1</ORDEREDQUANTITY>"
                              "<PRICEWITHVAT>1</PRICEWITHVAT></POSITION></ORDER>");
  // The same order under two names: ".xml1" is taken as an order file, ".txt" is passed over and
  // stays in the folder.
  xml("order.xml1", order, true);
  xml("order.txt", order);
  auto w = watch(98);
  w->ButTestClick();
  // Switches the shop from BUYER to DELIVERYPLACE. It is set after the first cycle and followed by
  // a new watch, so the first invoice is made without it and the second with it.
  GlobalIni().writeBool("AutoPPC98", "FVariant2", true);
  // Written only now, so that the first watch cannot take it.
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
  // The second watch's journal also shows the record made by the first one. Both UIDs are empty,
  // as this order carries no number.
  EXPECT_EQ(uids(*v), (QStringList{"", ""}));
  EXPECT_TRUE(QFile::exists(watched + "/order.txt"));
  EXPECT_TRUE(QFile::exists(dayFolder() + "/order.xml1"));
}

}  // namespace lmw::test

namespace lmw::test {

using namespace lmw::orders;

// The workbook members (93, 92) and the logistics documents (91).
class MemberBooks : public MemberXml {
 protected:
  // A workbook by openpyxl (".xls" by xlwt): cells as "A1" → text.
  QString book(const QString& name, const std::vector<std::pair<QString, QString>>& cells) {
    const QString path = watched + '/' + name;
    QString puts;
    // The value goes into the script as Python source. Text must bring its own quotes, as "'P1'"
    // does, and a bare 30 becomes a number cell.
    for (const auto& [at, v] : cells) puts += QStringLiteral("put('%1', %2)\n").arg(at, v);
    const bool xls = name.endsWith(QLatin1String(".xls"));
    // xlwt counts rows and columns from 0, so "B11" turns into row 10, column 1. The column comes
    // from a single letter, which limits .xls books to columns A to Z; openpyxl takes the address
    // as it is.
    const QString head =
        xls ? QStringLiteral("import xlwt,sys,re\nwb=xlwt.Workbook()\nws=wb.add_sheet('Лист1')\n"
                             "def put(a,v):\n  m=re.match(r'([A-Z]+)(\\d+)',a)\n"
                             "  ws.write(int(m.group(2))-1,ord(m.group(1))-65,v)\n")
            : QStringLiteral("import openpyxl,sys\nwb=openpyxl.Workbook()\nws=wb.active\n"
                             "def put(a,v):\n  ws[a]=v\n");
    python(head + puts + QStringLiteral("wb.save(sys.argv[1])\n"), {path});
    return path;
  }
  static QStringList notes2() {
    QStringList out;
    // In the order the invoices were made, with an empty string for one without a delivery point.
    for (const Naklad_1& h : headers()) out << h.prim2();
    return out;
  }
};

TEST_F(MemberBooks, PetrolanMakesAnInvoiceADeliveryPointInTextOrder) {
  map("PetrolanKl.txt", "Магазин 7=3-1005\r\n");
  map("PetrolanCode.txt", "P1=10001\r\nP2=10002\r\n");
  {
    // The bread lies on account 3 as well.
    TypedFile<Baz> f(fileTable().baza);
    f.open();
    const int32_t uk = f.read(1).uk(), uk2 = f.read(2).uk();
    f.close();
    TypedFile<Kcc> k(fileTable().b_kcc);
    k.open();
    // Both goods get a quantity of 10 on account 3, the one the map names for this shop.
    for (int32_t u : {uk, uk2}) {
      Kcc c = k.read(u + 3);
      c.setKol(10);
      k.write(u + 3, c);
    }
    k.close();
  }
  // Row 10 is the header's last; lines from 11: a line before any point,
  // "Точка 2", then "Точка 10", one in other letter case, and an unmapped code.
  book("p.xlsx", {{"G5", "'Магазин 7'"},
                  {"A10", "'P1'"}, {"F10", "'Шапка'"}, {"J10", "1"}, {"K10", "1"},
                  {"A11", "'P1'"}, {"F11", "'Батон'"}, {"J11", "30"}, {"K11", "'2,5'"},
                  {"A12", "'P1'"}, {"C12", "'Точка 2'"}, {"F12", "'Батон'"}, {"J12", "30"}, {"K12", "1"},
                  {"A13", "'P2'"}, {"F13", "'Пиво'"}, {"J13", "60"}, {"K13", "1"},
                  {"A14", "'P1'"}, {"C14", "'Точка 10'"}, {"F14", "'Батон'"}, {"J14", "30"}, {"K14", "1"},
                  {"A15", "'P2'"}, {"C15", "'точка 2'"}, {"F15", "'Пиво'"}, {"J15", "60"}, {"K15", "2"},
                  {"A16", "'P9'"}, {"C16", "'Точка 9'"}, {"F16", "'Нет'"}, {"J16", "1"}, {"K16", "1"}});
  // Row 13 names no point and so belongs to the one above it, "Точка 2". That point collects rows
  // 12, 13 and 15, the last one spelling it in lower case.
  auto w = watch(93);
  w->ButTestClick();
  EXPECT_TRUE(w->LastError.isEmpty()) << w->LastError.toStdString();
  // The line before any point comes first, under an empty note. The rest sort as text, where "1"
  // precedes "2", so "Точка 10" stands ahead of "Точка 2". "Точка 9" has only the unmapped code
  // and gets no invoice.
  EXPECT_EQ(notes2(), (QStringList{"", "Точка 10", "Точка 2"}));
  // The five lines sorted out to the three points in one walk, not one a point.
  ASSERT_NE(dynamic_cast<PetrolanWatch*>(w.get()), nullptr);
  // Rows 11 to 15. The row with the unmapped code is not counted, and a separate walk for each
  // point would come to 15.
  EXPECT_EQ(dynamic_cast<PetrolanWatch*>(w.get())->PointLinesLookedAt(), 5);
  const auto hs = headers();
  ASSERT_EQ(hs.size(), 3u);
  for (const Naklad_1& h : hs) {
    EXPECT_EQ(h.kod(), 1005);
    EXPECT_EQ(h.h(), 3);
  }
  // The quantity was the text "2,5", so the comma is accepted in this member's workbooks as well.
  EXPECT_DOUBLE_EQ(invoiceLines(hs[0].n())[0].kol(), 2.5);
  // "Точка 2" and "точка 2" are one point: a bread and three beers.
  double kol = 0;
  // Summed over the lines, so the check holds whether or not the two beer rows are joined into one
  // line: 1 + 1 + 2 = 4.
  for (const Prihod_2& l : invoiceLines(hs[2].n())) kol += l.kol();
  EXPECT_DOUBLE_EQ(kol, 4);
  EXPECT_TRUE(QFile::exists(dayFolder() + "/p.xlsx"));
}

TEST_F(MemberBooks, LargonTakesTheShopFromTheFileNameAndTheSecondKeyUnlessUseCode) {
  map("LargonKl.txt", "123=1005\r\n");
  map("LargonCode.txt", "4600001=10001\r\nK2=10002\r\n");
  // The shop is read from the fourth character of the file name on, and the extension is not cut
  // off first: "ab.xs" gives "xs".
  EXPECT_EQ(LargonShop("/x/ORD123_2024.xlsx"), "123");
  EXPECT_EQ(LargonShop("/x/ab.xs"), "xs");
  auto rows = [](const char* n) {
    const QString r = QString::fromLatin1(n);
    // Row 11 is found by its first key in column B. In row 12 that key is not in the map, and only
    // the second one, K2 in column C, leads to the beer.
    return std::vector<std::pair<QString, QString>>{{"B11", "'4600001'"}, {"E11", "'Батон'"}, {"I11", "2"}, {"M11", "30"},
                                                    {"B12", "'нет'"},     {"C12", "'K2'"},    {"E12", "'Пиво'"},
                                                    {"I12", "1"},         {"M12", "60"}};
  };
  book("ORD123_1.xlsx", rows("1"));
  auto w = watch(92);
  w->ButTestClick();
  // Set only after the first watch has run, so that the same rows go through once without it and
  // once with it.
  GlobalIni().writeBool("AutoPPC92", "UseCode", true);
  book("ORD123_2.xlsx", rows("2"));
  auto v = watch(92);
  v->ButTestClick();
  const auto hs = headers();
  ASSERT_EQ(hs.size(), 2u);
  EXPECT_EQ(hs[0].kod(), 1005);
  EXPECT_EQ(invoiceLines(hs[0].n()).size(), 2u);  // the second key found the beer
  EXPECT_EQ(invoiceLines(hs[1].n()).size(), 1u);  // with UseCode it is dropped
}

TEST_F(MemberBooks, LargonVarnetWarnsWithoutWaitingAndTheFileModeMakesOneInvoice) {
  globals().ConfigCode = QStringLiteral("Varnet");
  // As text 46001 sorts before 4601, as numbers after it. The sort below rests on that difference.
  map("LargonCode.txt", "46001=10001\r\n4601=10002\r\n");
  book("ORD555.xlsx", {{"B11", "'46001'"}, {"C11", "'Батон'"}, {"H11", "1"}, {"L11", "30"},
                       {"B12", "'4601'"},  {"C12", "'Пиво'"},  {"H12", "1"}, {"L12", "60"},
                       {"B13", "'777'"},   {"C13", "'Нет такого'"}, {"H13", "1"}, {"L13", "1"},
                       {"B14", "'0'"},     {"C14", "'Ноль'"},  {"H14", "1"}, {"L14", "1"}});
  auto w = watch(92);
  QStringList told;
  // The callback gets the warning's text, and this is how the test sees it, since no message box
  // is to appear. The cast holds because number 92 gives a LargonWatch.
  static_cast<LargonWatch&>(*w).onWarning = [&](const QString& t) { told << t; };
  // Counted beforehand so that a box shown during set-up does not spoil the comparison.
  const int boxesBefore = boxes.rec.journal.size();
  w->ButTestClick();
  EXPECT_EQ(boxes.rec.journal.size(), boxesBefore);  // nothing waited for
  // Just one warning: the two mapped codes need none, and the row with code "0" is passed over in
  // silence.
  EXPECT_EQ(told, QStringList{"Для кода 777 не найдено соответствие\nНаименование: Нет такого\n\n"});
  QFile log(globals().DirCommon + "/infolog.txt");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // The log is in Windows-1251, so it is converted before the Russian text is looked for.
  EXPECT_TRUE(cp::fromCp1251(log.readAll()).contains(QStringLiteral("Для кода 777 не найдено соответствие")));
  EXPECT_EQ(headers().size(), 1u);  // the data folder knows no sections

  // The sort puts 46001 before 4601 and keeps the old file.
  auto& l = static_cast<LargonWatch&>(*w);
  l.GoodsMap.clear();
  // Entered in the wrong order on purpose, so that the sort has something to do: the keys first
  // differ at the fourth character, "0" against "1".
  l.GoodsMap.set("4601", "10002");
  l.GoodsMap.set("46001", "10001");
  l.SortGoodsMap();
  EXPECT_EQ(l.GoodsMap.rows().front().first, "46001");
  EXPECT_TRUE(QFile::exists(globals().DirCommon + "/LargonCode.txt.old"));
  // Upward from the second data row the find stops on the first.
  EXPECT_EQ(FindMapKey({"46001", "4601", "x"}, 1, "46", false, false), 0);
  // The row the search starts from is not tested itself, and the search does not wrap round:
  // upward from row 0 there is nothing left, although that row would match.
  EXPECT_EQ(FindMapKey({"46001", "4601", "x"}, 0, "46", false, false), -1);
  // The first flag asks for the same letter case and the second for a downward search. From row 0
  // only "ABD" remains, so "ab" is found at 1 when case is disregarded and not at all otherwise.
  EXPECT_EQ(FindMapKey({"abc", "ABD"}, 0, "ab", true, true), -1);
  EXPECT_EQ(FindMapKey({"abc", "ABD"}, 0, "ab", false, true), 1);
  EXPECT_EQ(LargonSekCode(QStringLiteral("Напитки {2}")), 2);
  // Unlike NameSekCode, this rule does without the opening brace, yet "}1{" still gives 0.
  EXPECT_EQ(LargonSekCode(QStringLiteral("5}")), 5);
  EXPECT_EQ(LargonSekCode(QStringLiteral("}1{")), 0);
}

TEST_F(MemberBooks, LogisticsMakesAnInvoiceOfTheBatchesTheDocumentNames) {
  source.add(1006, QStringLiteral("ИП Петров"));
  {
    TypedFile<Baz> f(fileTable().baza);
    f.open();
    Baz b = f.read(1);
    // The good's batch: this code is what the document names in КодТов, and the two dates below
    // are those of its series, 01.02.2024 to 01.08.2024.
    b.setName5(QStringLiteral("LOG-1"));
    b.setDt_pr(DateToPackDate(fromQDateTime(QDateTime(QDate(2024, 2, 1), QTime()))));
    b.setDat_r(DateToPackDate(fromQDateTime(QDateTime(QDate(2024, 8, 1), QTime()))));
    f.write(1, b);
    f.close();
  }
  auto doc = [](const char* inn, const QString& goods) {
    // The organisation's INN is in every document and belongs to client 1005. The sole trader's
    // INN is added only when one is given, so an invoice for 1006 shows that it takes precedence.
    return QStringLiteral("<Файл><Документ><СвСчФакт НомерСчФ=\"Л-15\"><СвПокуп><ИдСв>"
                          "<СвЮЛУч ИННЮЛ=\"7700000000\"/>%1</ИдСв></СвПокуп></СвСчФакт>"
                          "<ТаблСчФакт>%2</ТаблСчФакт></Документ></Файл>")
        .arg(inn ? QStringLiteral("<СвИП ИННФЛ=\"%1\"/>").arg(inn) : QString(), goods);
  };
  // The first line gives its quantity in base units, 12, beside the КолТов of 1, and has an empty
  // coefficient. The second has no code, so it cannot be matched to a batch.
  const QString goods = QStringLiteral(
      "<СведТов НомСтр=\"1\" НаимТов=\"Батон\" ЦенаТов=\"100\" КолТов=\"1\" СтТовУчНал=\"120\">"
      "<ДопСведТов КодТов=\"LOG-1\"/>"
      "<ИнфПолФХЖ2 Идентиф=\"КоличествоВБазовыхЕдиницах\" Значен=\"12\"/>"
      "<ИнфПолФХЖ2 Идентиф=\"Коэффициент\" Значен=\"\"/>"
      "<ИнфПолФХЖ2 Идентиф=\"Серия\" Значен=\"S1,01.02.2024-01.08.2024\"/></СведТов>"
      "<СведТов НомСтр=\"2\" НаимТов=\"Без кода\" ЦенаТов=\"1\" КолТов=\"1\" СтТовУчНал=\"1\"/>");
  // The sole trader's INN wins; an unknown INN and a file of another kind.
  TKlientDir dir;
  for (auto [kod, inn] : {std::pair{1005, "7700000000"}, std::pair{1006, "500100732259"}}) {
    auto e = std::make_unique<TKlElemOpt>();
    e->Kod = kod;
    e->Name = QStringLiteral("Клиент %1").arg(kod);
    e->INN = QString::fromLatin1(inn);
    dir.StGBufKl.Insert(std::move(e));
  }
  SetKlientDir(&dir);
  setKlientSource(&source);  // the names stay the test's
  // dir is a local object, so it must be uninstalled before it is destroyed. Back is declared
  // after dir and therefore runs first, also when a failed ASSERT leaves the test early.
  struct Back {
    ~Back() { test::uninstallKlientDir(); }
  } back;
  setKlientSource(&source);
  xml("a.xml", doc("500100732259", goods));
  // 999 belongs to no client. The organisation's INN in the same document would give 1005, but the
  // default buyer is expected: there is no falling back from one INN to the other.
  xml("b.xml", doc("999", QStringLiteral("<СведТов НомСтр=\"1\" НаимТов=\"Х\" КолТов=\"1\" СтТовУчНал=\"1\"/>")));
  xml("c.xml", QStringLiteral("<Другое/>"));
  auto w = watch(91);
  w->ButTestClick();
  EXPECT_TRUE(w->LastError.isEmpty()) << w->LastError.toStdString();
  const auto hs = headers();
  // Only a.xml gives an invoice. b.xml gives a record without one, and c.xml, whose root is
  // another element, gives no record.
  ASSERT_EQ(hs.size(), 1u);
  EXPECT_EQ(hs[0].kod(), 1006);
  const auto lines = invoiceLines(hs[0].n());
  ASSERT_EQ(lines.size(), 1u);
  // The base units are taken, not the КолТов of 1.
  EXPECT_DOUBLE_EQ(lines[0].kol(), 12);
  // Ordered: 12 base units at 120 / 12 = 10, and the line without a code at 1.
  EXPECT_DOUBLE_EQ(w->Journal.Items[0].Rec.SumZ(), 121);
  ASSERT_EQ(w->Journal.Items.size(), 2u);
  EXPECT_EQ(w->Journal.Items[0].Rec.UID(), "Л-15");
  // The note names the line that found no batch, so it is not lost although the invoice was made
  // without it.
  EXPECT_TRUE(w->Journal.Items[0].Rec.Prim().contains("Без кода")) << w->Journal.Items[0].Rec.Prim().toStdString();
  EXPECT_EQ(w->Journal.Items[1].Rec.KlCode(), 1001);  // unknown INN: the default buyer
  EXPECT_EQ(w->Journal.Items[1].Rec.DocNom(), 0);
  // A record without an invoice is shown in red in place of the default colour passed in.
  EXPECT_EQ(w->Journal.TextColor(1, Qt::black), QColor(255, 0, 0));
  // All three files are moved, including the one with no invoice and the one of another kind.
  for (const char* f : {"a.xml", "b.xml", "c.xml"}) EXPECT_TRUE(QFile::exists(dayFolder() + '/' + f)) << f;
}

}  // namespace lmw::test
