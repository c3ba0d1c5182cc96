// The alcohol turnover declaration written from test-made selection lines:
// rows summed by key, the turnover tree, kinds, returns, period codes,
// volumes, producers in text order, buyer forms; the 1251 tree read back
// by xmllint and Python, the companion compared byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <pugixml.hpp>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "common/text/Xml1251.h"
#include "clients/KlientDir.h"
#include "docs/DocsFixture.h"
#include "model/clients/KlElem.h"
#include "exchange/statesys/alco/Declaration.h"
#include "exchange/statesys/alco/DopInfKl.h"
#include "platform/lite/Lite.h"
#include "reports/sales/selections/SelectSale.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"
#include "support/SharedState.h"

namespace lmw::test {
namespace {

// Sets up one organisation, two buyers, named goods groups and producers, and has alco::RunXML
// write a declaration from selection lines added by hand. SetUp fills the shared directory, the
// name lists, the card file and the details database before any line is added, since the written
// tree draws on them. write returns the stem under which both the XML and its CSV companion are
// then found. The large test carries one set of four lines through the tree, two outside parsers
// and the companion, so changing a line changes the expectations in all of them.
class Declaration : public DocsFile {
 protected:
  QTemporaryDir out;
  reports::TSelectSale sel;

  void SetUp() override {
    DocsFile::SetUp();
    globals().DefOrgCode = 1;
    Pk org = Pk::empty();
    org.setKod(101);
    org.setName(QStringLiteral("Ромашка"));
    org.setInn(QStringLiteral("3664000001"));
    org.setKpp(QStringLiteral("366401001"));
    TKlientDir& dir = KlientDir();
    // The client directory outlives a test, so it is emptied before filling and again in TearDown.
    dir.StGBufOrg.FreeAll();
    auto e = std::make_unique<TKlElemOpt>();
    e->Kod = 101;
    e->Name = org.name();
    dir.StGBufOrg.Insert(std::move(e));
    Pk a = Pk::empty();
    a.setKod(1005);
    a.setName(QStringLiteral("Магазин"));
    a.setInn(QStringLiteral("7701000002"));
    a.setKpp(QStringLiteral("770101001"));
    source.cards[1005] = a;
    Pk b = Pk::empty();
    b.setKod(1006);
    b.setName(QStringLiteral("ИП Петров"));
    b.setInn(QStringLiteral("770100000012"));
    // This buyer has a twelve-digit INN and no KPP and is expected under ФЛ, while 1005, with ten
    // digits and a KPP, is expected under ЮЛ.
    source.cards[1006] = b;
    TypedFile<Pk> pk(fileTable().bz_pk);
    pk.rewrite();
    // Empty cards fill positions 0 to 100, so that the organisation lands at position 101, equal
    // to its code.
    for (int i = 0; i <= 101; ++i) pk.append(i == 101 ? org : Pk::empty());
    pk.close();
    NamedLists& l = namedLists();
    // The lists count from 0 and the lines from 1, so this is group 1. The number in brackets
    // becomes the kind, "200"; the next name has none and gives kind "0".
    l.GrupNames[0].setName(QStringLiteral("Вино [200]"));
    l.GrupNames[1].setName(QStringLiteral("Прочее"));
    l.FacetNames[8].setName(QStringLiteral("Завод 9"));
    l.FacetNames[9].setName(QStringLiteral("Завод 10"));
    // Index 9 is producer 10. Producer 9 is left without INN and KPP, which gives the empty fields
    // in the companion.
    l.FacetINN[9].setStINN(QStringLiteral("3600000010"));
    l.FacetINN[9].setStKPP(QStringLiteral("360001001"));
    sel.datb = fromQDate(QDate(2024, 4, 1));
    lite::Db db;
    alco::OpenDopInfKl(db);
    // The quotes in this name are there on purpose: the tree must show a blank in place of each.
    alco::TDopInf inf = alco::DopInfKlDefaults(QStringLiteral("ООО \"Ромашка\""));
    inf[12] = QStringLiteral("Иванов");
    inf[19] = QStringLiteral("a@b.ru");
    alco::SaveDopInfKl(db, 101, inf);
  }
  void TearDown() override {
    KlientDir().StGBufOrg.FreeAll();
    DocsFile::TearDown();
  }
  // The volume is litres per unit and a negative quantity marks a return. Group and producer count
  // from 1.
  void add(int n, const QDate& d, int kod, int group, int producer, double kol, double vol) {
    TSelSaleRow r;
    r.N = n;
    r.Dat = fromQDate(d);
    r.Kod = kod;
    r.RecT.setS(group);
    r.RecT.setSub_gr(producer);
    r.RecT.setKol(kol);
    r.RecT.setVol(vol);
    sel.StGRep.push_back(r);
  }
  QString write() {
    // The time and the identifier are fixed because both go into the file names. The "decl" folder
    // is not made here, so the writer has to create it.
    return alco::RunXML(sel, out.path() + QStringLiteral("/decl"), QDateTime(QDate(2024, 7, 2), QTime(10, 0)),
                        QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD"));
  }
};

TEST_F(Declaration, RowsAreSummedAndGroupedByKindProducerAndBuyer) {
  add(7, QDate(2024, 4, 3), 1005, 1, 10, 6, 0.5);
  add(7, QDate(2024, 4, 3), 1005, 1, 10, 4, 0.5);  // same key: summed to 10 × 0.5 l
  add(7, QDate(2024, 4, 3), 1005, 1, 9, 2, 0.75);  // second producer, one Оборот
  add(8, QDate(2024, 4, 5), 1006, 2, 9, -3, 1);    // a return, kind "0"
  const QString stem = write();
  EXPECT_EQ(stem, QStringLiteral("D6_3664000001_064_02072024_0A1B2C3D-0000-4000-8000-00000000ABCD"));
  const QString xml = out.path() + QStringLiteral("/decl/") + stem + QStringLiteral(".xml");
  // pugixml has no decoder for code page 1251, so the text is turned into UTF-8 before parsing.
  const QByteArray utf8 = XmlAsUtf8(readFile(xml));
  pugi::xml_document d;
  ASSERT_TRUE(d.load_buffer(utf8.constData(), size_t(utf8.size())));
  const auto obs = d.select_nodes("//ОбъемОборота/Оборот");
  ASSERT_EQ(obs.size(), 2u);
  // Kinds come in order of their text, not of the lines added: "0" precedes "200" although group 1
  // was added first.
  EXPECT_STREQ(obs[0].node().attribute("П000000000003").value(), "0");
  EXPECT_STREQ(obs[1].node().attribute("П000000000003").value(), "200");
  EXPECT_STREQ(obs[1].node().attribute("ПN").value(), "2");
  const auto prs = obs[1].node().select_nodes("СведПроизвИмпорт");
  ASSERT_EQ(prs.size(), 2u);
  EXPECT_STREQ(prs[0].node().attribute("ИдПроизвИмп").value(), "10");  // 10 before 9
  EXPECT_STREQ(prs[1].node().attribute("ПN").value(), "2");
  const pugi::xml_node supply = prs[0].node().select_node("Получатель/Поставка").node();
  // Volumes are written in tens of litres: 6 × 0.5 and 4 × 0.5 make 5 litres, hence 0.50000. The
  // return of 3 × 1 gives 0.30000 below, without its sign.
  EXPECT_STREQ(supply.attribute("П000000000021").value(), "0.50000");
  EXPECT_STREQ(supply.attribute("П000000000019").value(), "4-7");
  EXPECT_STREQ(supply.attribute("П000000000018").value(), "03.04.2024");
  const pugi::xml_node ret = obs[0].node().select_node(".//Возврат").node();
  ASSERT_TRUE(ret);
  EXPECT_STREQ(ret.attribute("П000000000021").value(), "0.30000");
  EXPECT_STREQ(d.select_node("//ОбъемОборота").node().attribute("НаличиеВозврата").value(), "true");
  EXPECT_STREQ(d.select_node("//ОбъемОборота").node().attribute("НаличиеПоставки").value(), "true");
  EXPECT_STREQ(d.select_node("//ФормаОтч").node().attribute("ПризПериодОтч").value(), "6");
  EXPECT_STREQ(d.select_node("//Реквизиты").node().attribute("НаимЮЛ").value(), "ООО  Ромашка ");
  EXPECT_STREQ(d.select_node("//Руководитель/Фамилия").node().text().get(), "Иванов");
  const auto prods = d.select_nodes("//ПроизводителиИмпортеры");
  ASSERT_EQ(prods.size(), 2u);
  // Only producer 10 has an INN, so finding it first also proves the text order of this list.
  EXPECT_STREQ(prods[0].node().attribute("П000000000005").value(), "3600000010");
  const pugi::xml_node shop = d.select_node("//Контрагенты[@ИдКонтр='1005']/Резидент/ЮЛ").node();
  EXPECT_STREQ(shop.attribute("П000000000010").value(), "770101001");
  EXPECT_TRUE(d.select_node("//Контрагенты[@ИдКонтр='1006']/Резидент/ФЛ"));
  EXPECT_STREQ(d.select_node("//Контрагенты[@ИдКонтр='1006']").node().attribute("П000000000007").value(), "ИП Петров");

  QProcess lint;
  lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xml});
  // Both xmllint and python3 must be installed, as a program that cannot start fails the test
  // here.
  ASSERT_TRUE(lint.waitForFinished());
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
  QProcess py;
  py.start(QStringLiteral("python3"),
           {QStringLiteral("-c"), QStringLiteral("import sys,xml.etree.ElementTree as E;"
                                                 "r=E.parse(sys.argv[1]).getroot();"
                                                 "print(len(r.findall('.//Поставка')),len(r.findall('.//Возврат')))"),
            xml});
  ASSERT_TRUE(py.waitForFinished());
  // Three supply lines share two keys, so two supplies remain beside the one return.
  EXPECT_EQ(py.readAllStandardOutput().trimmed(), QByteArray("2 1"));

  // The companion, in key order.
  const QByteArray csv = readFile(out.path() + QStringLiteral("/decl/") + stem + QStringLiteral(".csv"));
  // Fields are parted by tabs and lines end in CR LF, with an empty last field before each end.
  // Producer 9's supply is 2 × 0.75 = 1.5 litres, written as 0.15000.
  const QByteArray expected = cp::toCp1251(
      QStringLiteral("0\t9\tЗавод 9\t\t\t1006\tИП Петров\t770100000012\t\tВозврат\t05.04.2024\t4-8\t0.30000\t\r\n"
                     "200\t10\tЗавод 10\t3600000010\t360001001\t1005\tМагазин\t7701000002\t770101001\tПоставка\t"
                     "03.04.2024\t4-7\t0.50000\t\r\n"
                     "200\t9\tЗавод 9\t\t\t1005\tМагазин\t7701000002\t770101001\tПоставка\t03.04.2024\t4-7\t"
                     "0.15000\t\r\n"));
  EXPECT_EQ(csv, expected);
}

// The code follows the quarter's last month, 3, 6 or 9, but the fourth quarter gives "0". In the
// stem it stands between a "0" and the last digit of the year, so October 2023 gives "003". An INN
// longer than 20 characters is cut to 20, and the date is the day of writing, not the period.
TEST(DeclarationCodes, PeriodCodesAndTheStem) {
  EXPECT_EQ(alco::PeriodCode(QDate(2024, 1, 1)), QStringLiteral("3"));
  EXPECT_EQ(alco::PeriodCode(QDate(2024, 4, 1)), QStringLiteral("6"));
  EXPECT_EQ(alco::PeriodCode(QDate(2024, 7, 1)), QStringLiteral("9"));
  EXPECT_EQ(alco::PeriodCode(QDate(2024, 10, 1)), QStringLiteral("0"));
  EXPECT_EQ(alco::DeclStem(QStringLiteral("123456789012345678901234"), QDate(2023, 10, 1), QDate(2024, 1, 9),
                           QStringLiteral("G")),
            QStringLiteral("D6_12345678901234567890_003_09012024_G"));
}

}  // namespace
}  // namespace lmw::test
