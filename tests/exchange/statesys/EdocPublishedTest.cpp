// Every tax e-document kind and variant against the tax service's published
// schemas (tests/fixtures/xsd/fns, checked by xmllint) and against a
// receiver's recount of its sums (edoc_sums.py, Python's XML reader); what
// the writers make of texts XML or Windows-1251 cannot hold; the VAT, the
// regions and the consignee taken from the cards and lines, on snapshots and
// on a data folder the program made itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <pugixml.hpp>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "common/text/Xml1251.h"
#include "exchange/statesys/edoc/EdocMilk.h"
#include "exchange/statesys/edoc/EdocWriters.h"
#include "exchange/statesys/marking/MarkCodes.h"
#include "model/docs/NkElem.h"
#include "support/TestUtil.h"
#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "docs/cash/NaklNal.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "store/CardFiles.h"
#include "store/upgrade/NewStore.h"
#include "support/StoreFixture.h"
#include "support/ScopedKlientDir.h"

namespace lmw::test {

// xmllint's complaints about a file against a published schema; empty when
// it passes.
QString PublishedSchemaErrors(const QString& file, const QString& schema) {
  QProcess p;
  p.start(QStringLiteral("xmllint"),
          {QStringLiteral("--noout"), QStringLiteral("--schema"),
           fixturePath(QStringLiteral("fixtures/xsd/fns/") + schema), file});
  if (!p.waitForFinished(60000)) return QStringLiteral("xmllint did not finish");
  return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}

// The receiver's recount of the sums; empty when they agree.
QString ReceiverSumFaults(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("python3"), {fixturePath(QStringLiteral("exchange/statesys/edoc_sums.py")), file});
  if (!p.waitForFinished(60000)) return QStringLiteral("edoc_sums.py did not finish");
  const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
  return p.exitCode() == 0 ? QString() : out;
}

// A receiver takes the file: it passes the published schema and its sums
// agree.
void ExpectReceiverTakes(const QString& file, const QString& schema, const QString& what) {
  const QString errors = PublishedSchemaErrors(file, schema);
  EXPECT_TRUE(errors.isEmpty()) << what.toStdString() << " / " << schema.toStdString() << "\n" << errors.toStdString();
  const QString sums = ReceiverSumFaults(file);
  EXPECT_TRUE(sums.isEmpty()) << what.toStdString() << "\n" << sums.toStdString();
}

namespace {

using namespace edoc;

Prihod_2 pubLine(double nn, const QString& name, double kol, double czg, double pnds) {
  Prihod_2 t;
  t.setNn(nn);
  t.setName(name);
  t.setKol(kol);
  t.setCzg(czg);
  t.setPnds(pnds);
  t.setSnac(3, czg * 100 / (100 + pnds));
  t.setName7(QStringLiteral("шт"));
  t.setName3(QStringLiteral("РОССИЯ"));
  t.setName6(QStringLiteral("46%1").arg(qint64(nn), 11, 10, QLatin1Char('0')));
  t.setRowNum(int32_t(nn) % 100);
  return t;
}

// An invoice as a new card leaves it: the buyer has only its main details
// (no additional ones), lines at 20, 10 and 0 % with prices that do not
// split evenly, a name with a control character pasted in.
TEdocSnapshot pubInvoice() {
  TEdocSnapshot s;
  s.zn.setN(17);
  s.zn.setD(15);
  s.zn.setM(3);
  s.zn.setG(24);
  s.zn.setKod(1002);
  s.org.setKod(101);
  s.org.setName(QStringLiteral("Ромашка"));
  s.org.setInn(QStringLiteral("5012000001"));
  s.org.setKpp(QStringLiteral("501201001"));
  s.org.setFullName(QStringLiteral("ООО \"Ромашка\""));
  s.org.setAdress(QStringLiteral("Королёв, ул. Мира, 1"));
  s.client.setKod(1002);
  s.client.setName(QStringLiteral("Покупатель"));
  s.client.setFullName(QStringLiteral("ООО \"Покупатель\""));
  s.client.setInn(QStringLiteral("7701000002"));
  s.client.setKpp(QStringLiteral("770101001"));
  s.client.setAdress(QStringLiteral("Москва, ул. Ленина, 2"));
  s.client.setBarcode(QStringLiteral("4600000000017"));
  s.client.setGrKod(101);
  s.group.setKod(101);
  s.group.setName(QStringLiteral("Сеть"));
  s.group.setInn(QStringLiteral("7802000003"));
  s.group.setKpp(QStringLiteral("780201001"));
  s.group.setAdress(QStringLiteral("Санкт-Петербург, ул. Садовая, 3"));
  s.zn.setPrim(QStringLiteral("14.03.2024"));
  s.zn.setPrim2(QStringLiteral("З-1"));
  s.lines = {pubLine(1001, QStringLiteral("Сок 1 л"), 3, 33.33, 20),
             pubLine(1002, QStringLiteral("Молоко\x1d 2,5%"), 7, 55.55, 10),
             pubLine(1003, QStringLiteral("Соль"), 2.5, 12.99, 0)};
  return s;
}

TEdocRun pubRun() {
  return {QDateTime(QDate(2024, 3, 16), QTime(9, 5, 7)), QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD")};
}

TUpdSettings pubSigner() {
  TUpdSettings set;
  set.Dolzh = QStringLiteral("Директор");
  set.Fam = QStringLiteral("Петров");
  set.Im = QStringLiteral("Пётр");
  return set;
}

// A marking code of the line's goods; with the GS separators a scanner
// sends when kept as pasted.
TNkElem pubCode(const Prihod_2& line, int serial, int type, bool gs = false) {
  const QString sep = gs ? QString(QChar(0x1d)) : QString();
  const QString text = QStringLiteral("010460000000001321%1").arg(serial, 7, 10, QLatin1Char('0')) + sep +
                       QStringLiteral("93ABCD") + sep + QStringLiteral("8005123456");
  return marking::CodeRow(TNkElem::Create02(line), text, type);
}

struct PubCase {
  QString name;
  QStringList schemas;
  std::function<QString(pugi::xml_document&)> build;
};

const QStringList kUpd501{QStringLiteral("ON_NSCHFDOPPR_1_997_01_05_01_01.xsd"),
                          QStringLiteral("ON_NSCHFDOPPR_1_997_01_05_01_03.xsd")};

std::vector<PubCase> pubCases() {
  const TEdocSnapshot s = pubInvoice();
  const TUpdSettings set = pubSigner();
  TUpdSettings notNds = set;
  notNds.NotNDS = true;
  TUpdSettings invers = set;
  invers.UseInvers = true;
  TEdocSnapshot withDop = s;
  withDop.client.setDopName(QStringLiteral("Склад покупателя"));
  withDop.client.setDopInn(QStringLiteral("7701000002"));
  withDop.client.setDopKpp(QStringLiteral("770102002"));
  withDop.client.setDopAdres(QStringLiteral("Москва, ул. Складская, 3"));
  TEdocSnapshot persons = s;  // an entrepreneur sells to an entrepreneur
  persons.org.setInn(QStringLiteral("501200000012"));
  persons.client.setInn(QStringLiteral("770100000034"));
  persons.client.setKpp(QString());
  persons.client.setFullName(QStringLiteral("ИП Иванов Иван Иванович"));
  TEdocSnapshot noAddress = s;  // cards with no address typed in
  noAddress.org.setAdress(QString());
  noAddress.client.setAdress(QString());
  TEdocSnapshot entrepreneur = s;  // the tax invoice's and TORG-12's seller
  entrepreneur.org.setInn(QStringLiteral("501200000012"));
  const TIpInfo ip{QStringLiteral("Петров"), QStringLiteral("Пётр"), QStringLiteral("Петрович"),
                   QStringLiteral("Свидетельство 50 № 001")};
  TCodeList chain;
  // The chain's codes come from a text file that may be UTF-8: a character
  // Windows-1251 lacks reaches the writer.
  for (const Prihod_2& t : s.lines) chain.emplace_back(GoodsCode(t), QStringLiteral("К₽") + GoodsCode(t));
  // A correction: one more of the first line, two less of the second at a
  // new price, the third unchanged; the milk lines by barcode.
  TEdocSnapshot corr = s;
  corr.prime = s.lines;
  corr.primeZn = s.zn;
  corr.primeZn.setN(5);
  corr.lines[0].setKol(1);
  corr.lines[1].setKol(-2);
  corr.lines[1].setCzg(50.5);
  corr.lines[2].setKol(0);
  for (size_t i : {size_t(1), size_t(2)}) {
    corr.lines[i].setArt3(2);
    corr.prime[i].setArt3(2);
  }
  corr.lines[2].setName7(QStringLiteral("кг"));
  corr.lines[2].setMip61(0.5);
  // Tobacco: blocks, a box and packs of the first line, one kept with its
  // separators.
  const std::vector<TNkElem> tobacco{pubCode(s.lines[0], 1, marking::MarkBlock),
                                     pubCode(s.lines[0], 2, marking::MarkBox, true),
                                     pubCode(s.lines[0], 3, marking::MarkPack, true)};
  TEdocSnapshot milk = s;
  milk.lines[1].setArt3(2);
  milk.lines[2].setArt3(3);
  const std::vector<TNkElem> milkCodes{pubCode(milk.lines[1], 4, marking::MarkPack, true),
                                       pubCode(milk.lines[2], 5, marking::MarkBlock)};
  // The first revision of 5.02 (…_05_02_01) predates the 20 % rate: the
  // current one is the receiver's check.
  const QStringList sf{QStringLiteral("ON_SFAKT_1_897_01_05_02_02.xsd")};
  const QStringList torg{QStringLiteral("DP_OTORG12_1_986_00_05_01_02.xsd")};
  const QStringList ukd{QStringLiteral("ON_KORSCHFDOPPR_1_996_01_05_01_03.xsd")};
  const QStringList chainXsd{QStringLiteral("ON_SCHFDOPPR_1_995_01_05_01_05.xsd")};
  return {
      {QStringLiteral("УПД"), kUpd501, [=](pugi::xml_document& d) { return BuildUpd(s, set, {}, pubRun(), d); }},
      {QStringLiteral("УПД без НДС"), kUpd501,
       [=](pugi::xml_document& d) { return BuildUpd(s, notNds, {}, pubRun(), d); }},
      {QStringLiteral("УПД UseInvers"), kUpd501,
       [=](pugi::xml_document& d) { return BuildUpd(withDop, invers, {}, pubRun(), d); }},
      {QStringLiteral("УПД предпринимателей"), kUpd501,
       [=](pugi::xml_document& d) { return BuildUpd(persons, set, {}, pubRun(), d); }},
      {QStringLiteral("УПД без адресов"), kUpd501,
       [=](pugi::xml_document& d) { return BuildUpd(noAddress, set, {}, pubRun(), d); }},
      {QStringLiteral("УПД сети без адресов"), chainXsd,
       [=](pugi::xml_document& d) { return BuildUpdEuropa(noAddress, set, chain, pubRun(), d); }},
      {QStringLiteral("УКД без адресов"), ukd, [=](pugi::xml_document& d) {
         TEdocSnapshot c = corr;
         c.org.setAdress(QString());
         c.client.setAdress(QString());
         return BuildUkd(c, set, {}, 0, pubRun(), d);
       }},
      {QStringLiteral("УПД сети"), chainXsd,
       [=](pugi::xml_document& d) { return BuildUpdEuropa(s, set, chain, pubRun(), d); }},
      {QStringLiteral("УПД сети, товар без единицы и страны"), chainXsd,
       [=](pugi::xml_document& d) {
         TEdocSnapshot noUnit = s;  // as the goods list enters a card
         noUnit.lines[0].setName7(QString());
         noUnit.lines[0].setName3(QString());
         return BuildUpdEuropa(noUnit, set, chain, pubRun(), d);
       }},
      {QStringLiteral("СФ 0"), sf, [=](pugi::xml_document& d) { return BuildSF(entrepreneur, 0, ip, pubRun(), d); }},
      {QStringLiteral("СФ 1"), sf, [=](pugi::xml_document& d) { return BuildSF(entrepreneur, 1, ip, pubRun(), d); }},
      {QStringLiteral("ТОРГ-12 0"), torg,
       [=](pugi::xml_document& d) { return BuildTorg12(entrepreneur, 0, ip, pubRun(), d); }},
      {QStringLiteral("ТОРГ-12 1"), torg,
       [=](pugi::xml_document& d) { return BuildTorg12(entrepreneur, 1, ip, pubRun(), d); }},
      {QStringLiteral("УКД 0"), ukd, [=](pugi::xml_document& d) { return BuildUkd(corr, set, {}, 0, pubRun(), d); }},
      {QStringLiteral("УКД 1"), ukd, [=](pugi::xml_document& d) { return BuildUkd(corr, set, {}, 1, pubRun(), d); }},
      {QStringLiteral("УКД без НДС"), ukd,
       [=](pugi::xml_document& d) { return BuildUkd(corr, notNds, {}, 0, pubRun(), d); }},
      {QStringLiteral("Табак блоки"), kUpd501,
       [=](pugi::xml_document& d) { return BuildUpdTobacco(s, set, tobacco, 0, pubRun(), d); }},
      {QStringLiteral("Табак коробки"), kUpd501,
       [=](pugi::xml_document& d) { return BuildUpdTobacco(s, set, tobacco, 1, pubRun(), d); }},
      {QStringLiteral("Табак смешанный"), kUpd501,
       [=](pugi::xml_document& d) { return BuildUpdTobacco(s, set, tobacco, 2, pubRun(), d); }},
      {QStringLiteral("Молоко по штрихкоду"), kUpd501,
       [=](pugi::xml_document& d) { return BuildUpdMilk(milk, set, {}, {}, 0, pubRun(), d); }},
      {QStringLiteral("Молоко с кодами"), kUpd501,
       [=](pugi::xml_document& d) { return BuildUpdMilk(milk, notNds, {}, milkCodes, 1, pubRun(), d); }},
  };
}

TEST(EdocPublished, EveryKindAndVariantPassesItsPublishedSchemaAndTheReceiversSums) {
  QTemporaryDir dir;
  for (const PubCase& c : pubCases()) {
    pugi::xml_document d;
    const QString id = c.build(d);
    const QString path = SaveEdoc(d, dir.path(), id);
    for (const QString& schema : c.schemas) ExpectReceiverTakes(path, schema, c.name);
    // No character XML 1.0 forbids, not even as a reference; none lost as "?".
    const QByteArray bytes = readFile(path);
    EXPECT_FALSE(bytes.contains("&#29;")) << c.name.toStdString();
    EXPECT_FALSE(bytes.contains('\x1d')) << c.name.toStdString();
    if (c.name == QStringLiteral("УПД сети")) {
      EXPECT_TRUE(bytes.contains(cp::toCp1251(QStringLiteral("Значен=\"К&#8381;1001\""))));
    }
  }
}

QString attrOf(const pugi::xml_document& d, const char* xpath, const char* attr) {
  const pugi::xpath_node n = d.select_node(xpath);
  EXPECT_TRUE(n) << xpath;
  return QString::fromUtf8(n.node().attribute(attr).value());
}
QString textOf(const pugi::xml_document& d, const char* xpath) {
  return QString::fromUtf8(d.select_node(xpath).node().text().get());
}

// The tax invoice and TORG-12: each line at its own rate, each party's
// address as its card keeps it (the tax invoice's text form takes the
// country's code 643); a card without an address gives the region of its
// INN (the consignee without one takes the buyer's).
TEST(EdocPublished, TheTaxInvoiceAndTorg12TakeTheLinesRatesAndTheCardsRegions) {
  TEdocSnapshot s = pubInvoice();
  s.org.setInn(QStringLiteral("501200000012"));
  s.lines = {pubLine(1001, QStringLiteral("Вода"), 5, 299, 0), pubLine(1002, QStringLiteral("Хлеб"), 2, 55, 10)};
  pugi::xml_document sf;
  BuildSF(s, 0, {}, pubRun(), sf);
  EXPECT_EQ(attrOf(sf, "//СведТов[1]", "НалСт"), QStringLiteral("0%"));
  EXPECT_EQ(attrOf(sf, "//СведТов[1]", "СтТовУчНал"), QStringLiteral("1495.00"));
  EXPECT_EQ(attrOf(sf, "//СведТов[1]", "СтТовБезНДС"), QStringLiteral("1495.00"));
  EXPECT_EQ(textOf(sf, "//СведТов[1]/СумНал/СумНДС"), QStringLiteral("0.00"));
  EXPECT_EQ(attrOf(sf, "//СведТов[2]", "НалСт"), QStringLiteral("10%"));
  EXPECT_EQ(textOf(sf, "//СведТов[2]/СумНал/СумНДС"), QStringLiteral("10.00"));
  EXPECT_EQ(textOf(sf, "//ВсегоОпл/СумНалВсего/СумНДС"), QStringLiteral("10.00"));
  for (const char* party : {"//СвПрод/Адрес/АдрИно", "//ГрузОт/ГрузОтпр/Адрес/АдрИно"}) {
    EXPECT_EQ(attrOf(sf, party, "КодСтр"), QStringLiteral("643")) << party;
    EXPECT_EQ(attrOf(sf, party, "АдрТекст"), s.org.adress()) << party;
  }
  EXPECT_EQ(attrOf(sf, "//ГрузПолуч/Адрес/АдрИно", "АдрТекст"), s.client.adress());
  EXPECT_EQ(attrOf(sf, "//СвПокуп/Адрес/АдрИно", "АдрТекст"), s.group.adress());
  pugi::xml_document torg;
  s.client.setInn(QString());
  s.client.setAdress(QString());
  BuildTorg12(s, 1, {}, pubRun(), torg);
  EXPECT_EQ(attrOf(torg, "//СвТов[1]", "СтавкаНДС"), QStringLiteral("0"));
  EXPECT_EQ(attrOf(torg, "//СвТов[2]", "СтавкаНДС"), QStringLiteral("10"));
  EXPECT_EQ(attrOf(torg, "//СвТов[2]", "СумНДС"), QStringLiteral("10.00"));
  EXPECT_EQ(attrOf(torg, "//ГрузПолуч/Адрес/АдрРФ", "КодРегион"), QStringLiteral("78"));
  EXPECT_EQ(textOf(torg, "//Плательщик/Адрес/АдрТекст"), s.group.adress());
  EXPECT_EQ(textOf(torg, "//Поставщик/Адрес/АдрТекст"), s.org.adress());
  EXPECT_EQ(textOf(torg, "//ГрузОт/ГрузОтпр/Адрес/АдрТекст"), s.org.adress());
}

// The retail chain's consignee of a card without additional details is the
// buyer itself, not an organisation with no INN, KPP, name or address.
TEST(EdocPublished, TheChainsConsigneeTakesTheMainDetailsWhereTheAdditionalAreEmpty) {
  TEdocSnapshot s = pubInvoice();
  pugi::xml_document d;
  BuildUpdEuropa(s, pubSigner(), {}, pubRun(), d);
  const char* ul = "//ГрузПолуч/ИдСв/СвЮЛУч";
  EXPECT_EQ(attrOf(d, ul, "ИННЮЛ"), QStringLiteral("7701000002"));
  EXPECT_EQ(attrOf(d, ul, "КПП"), QStringLiteral("770101001"));
  EXPECT_EQ(attrOf(d, ul, "НаимОрг"), QStringLiteral("ООО \"Покупатель\""));
  EXPECT_EQ(attrOf(d, "//ГрузПолуч/Адрес/АдрИнф", "АдрТекст"), QStringLiteral("Москва, ул. Ленина, 2"));
  EXPECT_EQ(attrOf(d, "/Файл", "ВерсФорм"), QStringLiteral("5.01"));
}

// A box code kept with its GS separators: written without them, the rest as
// it stands, and Python's XML reader reads the file.
TEST(EdocPublished, ATobaccoBoxCodeWithSeparatorsIsWrittenWithoutThem) {
  QTemporaryDir dir;
  const TEdocSnapshot s = pubInvoice();
  pugi::xml_document d;
  const QString id = BuildUpdTobacco(s, pubSigner(), {pubCode(s.lines[0], 2, marking::MarkBox, true)}, 1, pubRun(), d);
  const QString path = SaveEdoc(d, dir.path(), id);
  QProcess p;
  p.start(QStringLiteral("python3"), {fixturePath(QStringLiteral("exchange/statesys/read_edoc.py")), path,
                                      QStringLiteral("Документ/ТаблСчФакт/СведТов/ДопСведТов/НомСредИдентТов@ИдентТрансУпак")});
  ASSERT_TRUE(p.waitForFinished());
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QStringLiteral("[010460000000001321000000293ABCD8005123456]"));
}

// An entrepreneur's name after the form's abbreviation is the person's.
TEST(EdocPublished, AnEntrepreneursNameIsSplitAfterTheAbbreviation) {
  TEdocSnapshot s = pubInvoice();
  s.client.setInn(QStringLiteral("770100000034"));
  s.client.setFullName(QStringLiteral("ИП Иванов Иван Иванович"));
  pugi::xml_document d;
  BuildUpd(s, pubSigner(), {}, pubRun(), d);
  EXPECT_EQ(attrOf(d, "//СвПокуп/ИдСв/СвИП/ФИО", "Фамилия"), QStringLiteral("Иванов"));
  EXPECT_EQ(attrOf(d, "//СвПокуп/ИдСв/СвИП/ФИО", "Имя"), QStringLiteral("Иван"));
  EXPECT_EQ(attrOf(d, "//СвПокуп/ИдСв/СвИП/ФИО", "Отчество"), QStringLiteral("Иванович"));
}

// The correction of a price: the change is after - before, as the receiver
// recomputes it, not the quantity times the new price.
TEST(EdocPublished, ACorrectionsChangeIsAfterLessBefore) {
  TEdocSnapshot s = pubInvoice();
  s.prime = {pubLine(1, QStringLiteral("Молоко"), 10, 100, 20)};
  s.lines = {pubLine(1, QStringLiteral("Молоко"), 1, 90, 20)};
  pugi::xml_document d;
  BuildUkd(s, pubSigner(), {}, 0, pubRun(), d);
  EXPECT_EQ(attrOf(d, "//СведТов/СтТовУчНал", "СтоимДоИзм"), QStringLiteral("1000.00"));
  EXPECT_EQ(attrOf(d, "//СведТов/СтТовУчНал", "СтоимПослеИзм"), QStringLiteral("990.00"));
  EXPECT_EQ(attrOf(d, "//СведТов/СтТовУчНал", "СтоимУм"), QStringLiteral("10.00"));
  EXPECT_EQ(textOf(d, "//СведТов/СумНалРазн/СумУм"), QStringLiteral("1.67"));
  EXPECT_EQ(attrOf(d, "//ВсегоУм", "СтТовУчНалВсего"), QStringLiteral("10.00"));
  EXPECT_EQ(attrOf(d, "//ВсегоУвел", "СтТовУчНалВсего"), QStringLiteral("0.00"));
}

}  // namespace
}  // namespace lmw::test

// ---- on a data folder the program made itself ----

namespace lmw::test {
namespace {

using namespace edoc;

// A first start's folder; a user's first client ООО "Ромашка" with its INN
// and KPP in the new folder's group "Разные"; no organisation card yet.
class EdocNewFolder : public ::testing::Test {
 protected:
  // The program's directory, installed as the start installs it: one of the
  // test's own, so that its cards go with it.
  TKlientDir directory;
  void SetUp() override {
    MakeStoreFolders();
    CompleteStoreFiles();
    directory.Init();
    SetKlientDir(&directory);
    Pk c = Pk::empty();
    c.setName(QStringLiteral("Ромашка"));
    c.setFullName(QStringLiteral("ООО \"Ромашка\""));
    c.setInn(QStringLiteral("7705000005"));
    c.setKpp(QStringLiteral("770501001"));
    c.setAdress(QStringLiteral("Москва, ул. Садовая, 5"));
    c.setGrKod(OneTimeBuyerGroup().kod());
    client = AppendCard(fileTable().klient, c);
    KlientDir().Init();
  }
  void TearDown() override {
    test::uninstallKlientDir();
    GlobalIni().eraseSection(QStringLiteral("UPD"));
    WorkstationIni().eraseSection(QStringLiteral("Dirs"));
  }
  // Today's invoice of goods 1001 and 1002 at 0 %, 1,495.00 in all.
  void fill(TNakl& nk) const {
    nk.zn.setN(1);
    nk.zn.setKod(client);
    nk.zn.setD(15);
    nk.zn.setM(3);
    nk.zn.setG(24);
    for (const auto& [code, name, kol, price] :
         {std::tuple{1001, "Вода питьевая 5 л", 5.0, 199.0}, std::tuple{1002, "Соль", 10.0, 50.0}}) {
      Prihod_2 t;
      t.setNn(code);
      t.setName(QString::fromUtf8(name));
      t.setKol(kol);
      t.setCzg(price);
      t.setPnds(0);
      t.setSnac(3, price);  // the price without VAT the second variant takes
      t.setName7(QStringLiteral("шт"));
      nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
    }
  }
  // The organisation's card, its INN of an entrepreneur; the entrepreneur's
  // file; the group's INN; the signer.
  void completeTheDetails() const {
    Pk org = Pk::empty();
    org.setName(QStringLiteral("ИП Петров"));
    org.setFullName(QStringLiteral("ИП Петров Пётр Петрович"));
    org.setInn(QStringLiteral("366400000012"));
    org.setAdress(QStringLiteral("Воронеж, ул. Мира, 1"));
    EXPECT_EQ(AppendCard(fileTable().bz_pk, org), 101);  // organisation 1
    Pk group = ReadCard(fileTable().klient, OneTimeBuyerGroup().kod());
    group.setInn(QStringLiteral("7802000003"));
    group.setAdress(QStringLiteral("Санкт-Петербург, Невский пр., 10"));
    WriteCard(fileTable().klient, group);
    KlientDir().Init();
    writeFile(CommonFile(QStringLiteral("ip.ini")),
              cp::toCp1251(QStringLiteral("[ИП]\r\nФамилия=Петров\r\nИмя=Пётр\r\nОтчество=Петрович\r\n"
                                          "СвГосРегИП=Свидетельство 36 № 001\r\n")));
    GlobalIni().writeString(QStringLiteral("UPD"), QStringLiteral("Фамилия"), QStringLiteral("Петров"));
    GlobalIni().writeString(QStringLiteral("UPD"), QStringLiteral("Имя"), QStringLiteral("Пётр"));
  }
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
  ScopedFileDialogRecorder dialogs;
  QTemporaryDir out;
  int client = 0;
};

TEST_F(EdocNewFolder, TheTaxInvoiceSaysWhichCardLacksWhatThenTakesTheCardsAndTheLinesRates) {
  TNaklNal nk(QStringLiteral("FormNaklNal"));
  fill(nk);
  EXPECT_TRUE(ExpSFXML(nk, 0).isEmpty());
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  const QString said = boxes.rec.journal[0].text;
  for (const QString& want : {QStringLiteral("Не заполнен ИНН продавца-предпринимателя в карточке организации (карточки нет)."),
                              QStringLiteral("Не заполнены фамилия и имя продавца-предпринимателя в файле "),
                              QStringLiteral("Не заполнен ИНН покупателя в карточке группы клиента «Разные» (код 101)."),
                              QStringLiteral("Не заполнен адрес продавца в карточке организации (карточки нет)."),
                              QStringLiteral("Не заполнен адрес покупателя в карточке группы клиента «Разные» (код 101)."),
                              QStringLiteral("Файл не записан.")})
    EXPECT_TRUE(said.contains(want)) << said.toStdString();
  EXPECT_TRUE(dialogs.rec.journal.isEmpty());
  // The plain transfer document too: no organisation card, no signer.
  boxes.rec.clear();
  EXPECT_TRUE(ExpUPDXML(nk).isEmpty());
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.startsWith(
      QStringLiteral("Не заполнен ИНН продавца в карточке организации (карточки нет).")));
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("подписанта")));

  completeTheDetails();
  boxes.rec.clear();
  dialogs.rec.queueFile(out.path());
  const QString path = ExpSFXML(nk, 0);
  ASSERT_FALSE(path.isEmpty()) << (boxes.rec.journal.isEmpty() ? std::string() : boxes.rec.journal[0].text.toStdString());
  EXPECT_DOUBLE_EQ(nk.BodyItem(0)->tl.pnds(), 0);  // the open invoice as it was
  ExpectReceiverTakes(path, QStringLiteral("ON_SFAKT_1_897_01_05_02_02.xsd"), QStringLiteral("СФ"));
  const QByteArray utf8 = XmlAsUtf8(readFile(path));
  pugi::xml_document d;
  ASSERT_TRUE(d.load_buffer(utf8.constData(), size_t(utf8.size())));
  EXPECT_EQ(attrOf(d, "//СвПрод/ИдСв/СвФЛ", "ИННФЛ"), QStringLiteral("366400000012"));
  EXPECT_EQ(attrOf(d, "//СвПрод/ИдСв/СвФЛ/ФИОИП", "Фамилия"), QStringLiteral("Петров"));
  EXPECT_EQ(attrOf(d, "//СвПрод/Адрес/АдрИно", "АдрТекст"), QStringLiteral("Воронеж, ул. Мира, 1"));
  EXPECT_EQ(textOf(d, "//ГрузПолуч/НаимГОП/НаимОрг"), QStringLiteral("ООО \"Ромашка\""));
  EXPECT_EQ(attrOf(d, "//ГрузПолуч/Адрес/АдрИно", "АдрТекст"), QStringLiteral("Москва, ул. Садовая, 5"));
  EXPECT_EQ(attrOf(d, "//СвПокуп/ИдСв/СвЮЛ", "НаимОрг"), QStringLiteral("Разные"));
  EXPECT_EQ(attrOf(d, "//СвПокуп/ИдСв/СвЮЛ", "ИННЮЛ"), QStringLiteral("7802000003"));
  EXPECT_EQ(attrOf(d, "//СвПокуп/Адрес/АдрИно", "АдрТекст"), QStringLiteral("Санкт-Петербург, Невский пр., 10"));
  EXPECT_EQ(attrOf(d, "//СвПокуп/Адрес/АдрИно", "КодСтр"), QStringLiteral("643"));
  EXPECT_EQ(attrOf(d, "//ВсегоОпл", "СтТовУчНалВсего"), QStringLiteral("1495.00"));
  EXPECT_EQ(attrOf(d, "//ВсегоОпл", "СтТовБезНДСВсего"), QStringLiteral("1495.00"));
  EXPECT_EQ(textOf(d, "//ВсегоОпл/СумНалВсего/СумНДС"), QStringLiteral("0.00"));
  EXPECT_EQ(attrOf(d, "//СведТов[1]", "НалСт"), QStringLiteral("0%"));
}

// A line without the price its variant takes would go out as a tax invoice
// of zeros: the run names the line and writes nothing, in both formats.
TEST_F(EdocNewFolder, ALineWithoutTheVariantsPriceIsRefusedAndNoFileWritten) {
  completeTheDetails();
  TNaklNal nk(QStringLiteral("FormNaklNal"));
  fill(nk);
  nk.BodyItem(1)->tl.setSnac(3, 0);
  for (auto* run : {&ExpSFXML, &ExpTORG12XML}) {
    boxes.rec.clear();
    EXPECT_TRUE(run(nk, 1).isEmpty());
    ASSERT_EQ(boxes.rec.journal.size(), 1);
    EXPECT_EQ(boxes.rec.journal[0].text,
              QStringLiteral("Строка 2 «Соль» (код 1002): не заполнена цена без НДС (дополнительная цена 3).\nФайл не записан."));
  }
  EXPECT_TRUE(dialogs.rec.journal.isEmpty());
  EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
  // The first variant takes the price with VAT, which the line has.
  dialogs.rec.queueFile(out.path());
  EXPECT_FALSE(ExpSFXML(nk, 0).isEmpty());
}

// Every kind from the snapshot the program takes of an invoice on its own
// folder: the cards as the directory reads them, valid and summing up.
TEST_F(EdocNewFolder, EveryKindFromTheFoldersCardsPassesItsPublishedSchema) {
  completeTheDetails();
  TNaklNal nk(QStringLiteral("FormNaklNal"));
  fill(nk);
  const TEdocSnapshot s = Snapshot(nk);
  ASSERT_EQ(s.client.inn(), QStringLiteral("7705000005"));
  ASSERT_EQ(s.group.name(), QStringLiteral("Разные"));
  ASSERT_EQ(s.org.inn(), QStringLiteral("366400000012"));
  const TUpdSettings set = ReadUpdSettings(UpdIni(), OrgSuffix(s.org));
  EXPECT_TRUE(UpdMissing(s, set).isEmpty());
  EXPECT_TRUE(TaxMissing(s, ReadIpInfo()).isEmpty());
  TEdocSnapshot corr = s;
  corr.prime = s.lines;
  corr.primeZn = s.zn;
  for (Prihod_2& t : corr.lines) t.setKol(-1);
  struct Run {
    const char* schema;
    std::function<QString(pugi::xml_document&)> build;
  };
  const Run runs[] = {
      {"ON_NSCHFDOPPR_1_997_01_05_01_03.xsd", [&](pugi::xml_document& d) { return BuildUpd(s, set, {}, pubRun(), d); }},
      {"ON_SFAKT_1_897_01_05_02_02.xsd", [&](pugi::xml_document& d) { return BuildSF(s, 1, ReadIpInfo(), pubRun(), d); }},
      {"DP_OTORG12_1_986_00_05_01_02.xsd",
       [&](pugi::xml_document& d) { return BuildTorg12(s, 0, ReadIpInfo(), pubRun(), d); }},
      {"ON_KORSCHFDOPPR_1_996_01_05_01_03.xsd",
       [&](pugi::xml_document& d) { return BuildUkd(corr, set, {}, 0, pubRun(), d); }},
      {"ON_NSCHFDOPPR_1_997_01_05_01_03.xsd",
       [&](pugi::xml_document& d) { return BuildUpdMilk(s, set, {}, {}, 0, pubRun(), d); }},
  };
  for (const Run& r : runs) {
    pugi::xml_document d;
    const QString path = SaveEdoc(d, out.path(), r.build(d));
    ExpectReceiverTakes(path, QString::fromLatin1(r.schema), QStringLiteral("new folder"));
  }
}

}  // namespace
}  // namespace lmw::test
