// The tax e-documents built from a snapshot of an invoice: the figures of
// every format, the participant and signer forms, escaping, the file name,
// and the plain transfer document checked by xmllint against its schema.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <pugixml.hpp>

#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "common/text/Xml1251.h"
#include "exchange/statesys/edoc/EdocWriters.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

using namespace edoc;

// Sets only what the figures need. Unit, country and barcode stay empty, so lines made here show
// what the writers put in their place.
Prihod_2 ln(double nn, const QString& name, double kol, double czg, double pnds) {
  Prihod_2 t;
  t.setNn(nn);
  t.setName(name);
  t.setKol(kol);
  t.setCzg(czg);
  t.setPnds(pnds);
  return t;
}

// A complete invoice: seller and buyer with INN and KPP, main and
// additional details, GLN, a client contract, lines at 20, 10 and 0 %.
TEdocSnapshot complete() {
  TEdocSnapshot s;
  s.zn.setN(17);
  s.zn.setD(15);
  s.zn.setM(3);
  s.zn.setG(24);
  s.zn.setKod(1005);
  s.org.setKod(101);
  s.org.setInn(QStringLiteral("3664000001"));
  s.org.setKpp(QStringLiteral("366401001"));
  s.org.setFullName(QStringLiteral("ООО \"Ромашка & Ко\" <опт>"));
  s.org.setAdress(QStringLiteral("Воронеж, ул. Мира, 1"));
  s.client.setKod(1005);
  s.client.setName(QStringLiteral("Покупатель"));
  s.client.setFullName(QStringLiteral("ООО \"Покупатель\""));
  // The blanks belong to the test: the transfer document trims the INN, while the tests of formats
  // that take it as stored set it again without them.
  s.client.setInn(QStringLiteral(" 7701000002 "));
  s.client.setKpp(QStringLiteral("770101001"));
  s.client.setAdress(QStringLiteral("Москва, ул. Ленина, 2"));
  s.client.setDopName(QStringLiteral("Склад покупателя"));
  s.client.setDopInn(QStringLiteral("7701000002"));
  s.client.setDopKpp(QStringLiteral("770102002"));
  s.client.setDopAdres(QStringLiteral("Москва, ул. Складская, 3"));
  s.client.setBarcode(QStringLiteral("4600000000017"));
  s.client.setDogNum(QStringLiteral("Д-5"));
  // A little over a year before the run date, which is recent enough for the contract to serve as
  // the basis of the transfer.
  s.client.setDogDateBegin(fromQDate(QDate(2023, 1, 10)));
  // The underscores and blanks at the end are padding that the goods name must lose. Only this
  // line has a country, a unit and a barcode; the other two go through the fallbacks.
  Prihod_2 a = ln(4601, QStringLiteral("Хлеб___  "), 3, 10, 20);
  a.setName3(QStringLiteral("РОССИЯ"));
  a.setName7(QStringLiteral("шт"));
  a.setName6(QStringLiteral("4601234567890"));
  s.lines = {a, ln(4602, QStringLiteral("Молоко"), 2, 55, 10), ln(4603, QStringLiteral("Соль"), 1, 12, 0)};
  return s;
}

// A fixed time and GUID make the whole file identifier predictable; its date is 20240316, a day
// after the invoice.
TEdocRun run() { return {QDateTime(QDate(2024, 3, 16), QTime(9, 5, 7)), QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD")}; }

// The file as a reader gets it: the Windows-1251 bytes read back.
struct Read {
  pugi::xml_document doc;
  explicit Read(const pugi::xml_document& d) {
    // Goes through the Windows-1251 bytes instead of using the tree directly, so a wrong escape or
    // a character lost in the page shows up in the values read.
    const QByteArray utf8 = XmlAsUtf8(Xml1251Bytes(d));
    EXPECT_TRUE(doc.load_buffer(utf8.constData(), size_t(utf8.size())));
  }
  QString at(const char* xpath, const char* attr) const {
    const pugi::xpath_node n = doc.select_node(xpath);
    // A missing node is reported with its path. A missing attribute only reads as an empty text,
    // so tests that care about absence look at the attribute itself.
    EXPECT_TRUE(n) << xpath;
    return QString::fromUtf8(n.node().attribute(attr).value());
  }
  // An absent node gives an empty text without a failure, so comparing with an empty string here
  // would prove nothing.
  QString text(const char* xpath) const { return QString::fromUtf8(doc.select_node(xpath).node().text().get()); }
  bool has(const char* xpath) const { return bool(doc.select_node(xpath)); }
};

TEST(EdocUpd, LineFiguresTotalsAndBasis) {
  TEdocSnapshot s = complete();
  pugi::xml_document d;
  const QString id = BuildUpd(s, TUpdSettings{}, {}, run(), d);
  // Prefix, buyer's INN without its blanks, seller's INN, run date and GUID, joined by
  // underscores.
  EXPECT_EQ(id, QStringLiteral("ON_NSCHFDOPPR_7701000002_3664000001_20240316_0A1B2C3D-0000-4000-8000-00000000ABCD"));
  const Read r(d);
  const char* first = "/Файл/Документ/ТаблСчФакт/СведТов[1]";
  EXPECT_EQ(r.at(first, "НаимТов"), QStringLiteral("Хлеб"));
  // Prices hold the VAT: 10 at 20 % is 8.33 without it. The line's sum is taken from 30.00 and
  // gives 25.00; multiplying the rounded price would give 24.99.
  EXPECT_EQ(r.at(first, "ЦенаТов"), QStringLiteral("8.33"));
  EXPECT_EQ(r.at(first, "СтТовБезНДС"), QStringLiteral("25.00"));
  EXPECT_EQ(r.at(first, "СтТовУчНал"), QStringLiteral("30.00"));
  EXPECT_EQ(r.at(first, "НалСт"), QStringLiteral("20%"));
  EXPECT_EQ(r.at(first, "КолТов"), QStringLiteral("3.000"));
  EXPECT_EQ(r.text("/Файл/Документ/ТаблСчФакт/СведТов[1]/СумНал/СумНал"), QStringLiteral("5.00"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблСчФакт/СведТов[1]/ИнфПолФХЖ2", "Значен"), QStringLiteral("4601234567890"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблСчФакт/СведТов[3]", "НалСт"), QStringLiteral("0%"));
  // Without a unit name: 796 and "шт"; without a country: "-".
  EXPECT_EQ(r.at("/Файл/Документ/ТаблСчФакт/СведТов[2]", "ОКЕИ_Тов"), QStringLiteral("796"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблСчФакт/СведТов[2]/ДопСведТов", "НаимЕдИзм"), QStringLiteral("шт"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблСчФакт/СведТов[2]/ДопСведТов", "КрНаимСтрПр"), QStringLiteral("-"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблСчФакт/СведТов[2]/ДопСведТов", "КодТов"), QStringLiteral("4602"));
  EXPECT_FALSE(r.has("/Файл/Документ/ТаблСчФакт/СведТов[2]/ИнфПолФХЖ2"));
  // The shipping document is named by the range of the lines, from 1 to their count of three.
  EXPECT_EQ(r.at("/Файл/Документ/СвСчФакт/ДокПодтвОтгр", "НаимДокОтгр"), QStringLiteral("№ 1-3"));
  // The client card's barcode is written as the GLN in the extra text fields.
  EXPECT_EQ(r.at("/Файл/Документ/СвСчФакт/ИнфПолФХЖ1/ТекстИнф", "Значен"), QStringLiteral("4600000000017"));
  // The client contract is younger than ten years: the basis.
  EXPECT_EQ(r.at("/Файл/Документ/СвПродПер/СвПер/ОснПер", "НаимОсн"), QStringLiteral("Договор"));
  EXPECT_EQ(r.at("/Файл/Документ/СвПродПер/СвПер/ОснПер", "ДатаОсн"), QStringLiteral("10.01.2023"));
  // The consignee carries the additional details, the buyer the main ones.
  EXPECT_EQ(r.at("/Файл/Документ/СвСчФакт/ГрузПолуч/ИдСв/СвЮЛУч", "КПП"), QStringLiteral("770102002"));
  EXPECT_EQ(r.at("/Файл/Документ/СвСчФакт/СвПокуп/ИдСв/СвЮЛУч", "ИННЮЛ"), QStringLiteral("7701000002"));
  // Names with "&", "<" and quotes read back intact.
  EXPECT_EQ(r.at("/Файл/Документ/СвСчФакт/СвПрод/ИдСв/СвЮЛУч", "НаимОрг"), QStringLiteral("ООО \"Ромашка & Ко\" <опт>"));
  EXPECT_EQ(r.at("/Файл/СвУчДокОбор/СвОЭДОтпр", "НаимОрг"), QStringLiteral("ООО \"Компания \"Тензор\"\""));

  // Two lines of one piece at 0.05: VAT 0.01 each and 0.02 in all.
  s.lines = {ln(1, QStringLiteral("А"), 1, 0.05, 20), ln(2, QStringLiteral("Б"), 1, 0.05, 20)};
  pugi::xml_document d2;
  BuildUpd(s, TUpdSettings{}, {}, run(), d2);
  const Read r2(d2);
  EXPECT_EQ(r2.text("/Файл/Документ/ТаблСчФакт/СведТов[1]/СумНал/СумНал"), QStringLiteral("0.01"));
  EXPECT_EQ(r2.text("/Файл/Документ/ТаблСчФакт/ВсегоОпл/СумНалВсего/СумНал"), QStringLiteral("0.02"));
  EXPECT_EQ(r2.at("/Файл/Документ/ТаблСчФакт/ВсегоОпл", "СтТовУчНалВсего"), QStringLiteral("0.10"));
}

TEST(EdocUpd, WithoutVatAndTheBasisSteps) {
  TEdocSnapshot s = complete();
  s.lines = {ln(1, QStringLiteral("А"), 3, 10, 20)};
  TUpdSettings set;
  // Without VAT the price stays the full 10 and the sum 30.00: no tax is taken out, although the
  // line still carries a rate of 20.
  set.NotNDS = true;
  // A first note that reads as a date makes the invoice an order, and the empty second note leaves
  // the order without a number.
  s.zn.setPrim(QStringLiteral("15.03.2024"));
  pugi::xml_document d;
  BuildUpd(s, set, {}, run(), d);
  const Read r(d);
  EXPECT_EQ(r.at("/Файл/Документ/ТаблСчФакт/СведТов", "ЦенаТов"), QStringLiteral("10.00"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблСчФакт/СведТов", "СтТовБезНДС"), QStringLiteral("30.00"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблСчФакт/СведТов", "НалСт"), QStringLiteral("без НДС"));
  EXPECT_EQ(r.text("/Файл/Документ/ТаблСчФакт/СведТов/СумНал/БезНДС"), QStringLiteral("без НДС"));
  // The order in the notes comes before the client contract; no number: "-".
  EXPECT_EQ(r.at("/Файл/Документ/СвПродПер/СвПер/ОснПер", "НаимОсн"), QStringLiteral("Заказ"));
  EXPECT_EQ(r.at("/Файл/Документ/СвПродПер/СвПер/ОснПер", "НомОсн"), QStringLiteral("-"));

  // One row for each way the choice can fall: a note that is no date passes on to the client
  // contract; a contract of 2013 is more than ten years old and gives no basis; with both switches
  // off a good date is ignored; under the named configuration the group's contract comes before
  // the order.
  const struct {
    QString config, prim;
    double contractDate, groupDate;
    bool usePrim, useDog;
    QString basis;
  } cases[] = {
      {{}, QStringLiteral("нет даты"), fromQDate(QDate(2023, 1, 10)), 0, true, true, QStringLiteral("Договор")},
      {{}, {}, fromQDate(QDate(2013, 1, 10)), 0, true, true, QStringLiteral("Без документа-основания")},
      {{}, QStringLiteral("15.03.2024"), 0, 0, false, false, QStringLiteral("Без документа-основания")},
      {QStringLiteral("Varnet"), QStringLiteral("15.03.2024"), 0, fromQDate(QDate(2022, 2, 2)), true, true,
       QStringLiteral("Договор")},
  };
  for (const auto& c : cases) {
    TEdocSnapshot v = complete();
    v.config = c.config;
    v.zn.setPrim(c.prim);
    // Zero means that there is no contract, and it replaces the date complete() sets.
    v.client.setDogDateBegin(c.contractDate);
    TUpdSettings vs;
    vs.UsePrim = c.usePrim;
    vs.UseDog = c.useDog;
    TUpdExtra x;
    // Only the date of the group contract is given, so its missing number has to be written as
    // "-", which is checked at the end of the loop.
    x.groupContract.DogDat = c.groupDate;
    pugi::xml_document dv;
    BuildUpd(v, vs, x, run(), dv);
    const Read rv(dv);
    EXPECT_EQ(rv.at("/Файл/Документ/СвПродПер/СвПер/ОснПер", "НаимОсн"), c.basis) << c.prim.toStdString();
    if (c.groupDate != 0) {
      EXPECT_EQ(rv.at("/Файл/Документ/СвПродПер/СвПер/ОснПер", "НомОсн"), QStringLiteral("-"));
    }
  }
}

TEST(EdocUpd, EntrepreneurFormsSignerAndEmptyInvoice) {
  TEdocSnapshot s = complete();
  // Twelve digits turn the seller into an entrepreneur, both among the participants and in the
  // signer's block.
  s.org.setInn(QStringLiteral("366400000012"));
  s.client.setInn(QStringLiteral("770100000034"));
  // Split into surname and first name. There is no third word, so the patronymic attribute has to
  // be left out and not written empty.
  s.client.setFullName(QStringLiteral("Иванов Иван"));
  s.client.setDopInn(QString());
  // An invoice without lines still gives a whole document: the range ends in 0 and the totals are
  // 0.00.
  s.lines.clear();
  TUpdSettings set;
  set.Fam = QStringLiteral("Петров");
  set.Im = QStringLiteral("Пётр");
  pugi::xml_document d;
  BuildUpd(s, set, {}, run(), d);
  const Read r(d);
  EXPECT_TRUE(r.has("/Файл/Документ/СвСчФакт/СвПрод/ИдСв/СвИП"));
  EXPECT_TRUE(r.has("/Файл/Документ/Подписант/ИП"));
  const pugi::xml_node fio = r.doc.select_node("/Файл/Документ/СвСчФакт/СвПокуп/ИдСв/СвИП/ФИО").node();
  EXPECT_STREQ(fio.attribute("Фамилия").value(), "Иванов");
  EXPECT_FALSE(fio.attribute("Отчество"));
  const pugi::xml_node sig = r.doc.select_node("/Файл/Документ/Подписант/ИП/ФИО").node();
  EXPECT_FALSE(sig.attribute("Отчество"));  // left out when empty: the schema refuses it empty
  EXPECT_EQ(r.at("/Файл/Документ/СвСчФакт/ДокПодтвОтгр", "НаимДокОтгр"), QStringLiteral("№ 1-0"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблСчФакт/ВсегоОпл", "СтТовУчНалВсего"), QStringLiteral("0.00"));
  // 11 and 13 characters are organisations.
  for (const char* inn : {"36640000001", "3664000000123"}) {
    // Only a length of exactly 12 selects the entrepreneur form, so both neighbours must fall back
    // to the organisation.
    s.org.setInn(QString::fromLatin1(inn));
    pugi::xml_document o;
    BuildUpd(s, set, {}, run(), o);
    const Read ro(o);
    EXPECT_TRUE(ro.has("/Файл/Документ/СвСчФакт/СвПрод/ИдСв/СвЮЛУч")) << inn;
    EXPECT_TRUE(ro.has("/Файл/Документ/Подписант/ЮЛ")) << inn;
  }
}

// The complete invoice's file of every format passes the schema of its
// version; the file is written through the program's saving (a temporary
// name, then renamed).
TEST(EdocSchemas, TheCompleteFilesPassTheirSchemas) {
  QTemporaryDir dir;
  TUpdSettings set;
  set.Dolzh = QStringLiteral("Директор");
  set.Fam = QStringLiteral("Петров");
  set.Im = QStringLiteral("Пётр");
  set.Otch = QStringLiteral("Петрович");
  const TIpInfo ip{QStringLiteral("Петров"), QStringLiteral("Пётр"), QStringLiteral("Петрович"),
                   QStringLiteral("Свидетельство 36 № 001")};
  TEdocSnapshot s = complete();
  s.zn.setPrim(QStringLiteral("14.03.2024"));
  s.zn.setPrim2(QStringLiteral("З-1"));
  // The group starts as a copy of the client, with its name, address and contract, and then gets
  // an INN of its own, so the two parties can be told apart in the files.
  s.group = s.client;
  s.group.setInn(QStringLiteral("7702000003"));
  s.group.setOkkod01(QStringLiteral("Поставка по графику"));
  s.client.setInn(QStringLiteral("7701000002"));  // the chain's and TORG-12's forms take it as stored
  for (Prihod_2& t : s.lines) {
    t.setName7(QStringLiteral("шт"));
    t.setName3(QStringLiteral("РОССИЯ"));
  }
  // Copied after the units and countries were filled in, so the entrepreneur's documents have them
  // too.
  TEdocSnapshot entrepreneur = s;  // the tax invoice's and TORG-12's seller
  entrepreneur.org.setInn(QStringLiteral("366400000012"));
  TEdocSnapshot correction = s;  // one more of the second line, one less of the others
  // The lines so far become the original document, with quantities 3, 2 and 1. The lines of the
  // correction then hold changes of -1, 2 and -1, which lead to 2, 4 and 0, so one file carries
  // decreases, an increase and a line taken back completely.
  correction.prime = s.lines;
  correction.primeZn = s.zn;
  for (Prihod_2& t : correction.lines) t.setKol(-1);
  correction.lines[1].setKol(2);
  TCodeList codes;
  // Every line gets a buyer's code, which the chain's document needs for each of its goods.
  for (const Prihod_2& t : s.lines) codes.emplace_back(GoodsCode(t), QStringLiteral("К") + GoodsCode(t));
  // The builders differ in their arguments, so each is wrapped in a function that takes only the
  // tree and returns the file identifier.
  struct Case {
    const char* schema;
    std::function<QString(pugi::xml_document&)> build;
  };
  // The two formats sold by an entrepreneur take the other snapshot, one at price variant 0 and
  // one at variant 1, so both variants meet a schema.
  const Case cases[] = {
      {"fns/ON_NSCHFDOPPR_1_997_01_05_01_03.xsd", [&](pugi::xml_document& d) { return BuildUpd(s, set, {}, run(), d); }},
      {"fns/ON_SCHFDOPPR_1_995_01_05_01_05.xsd", [&](pugi::xml_document& d) { return BuildUpdEuropa(s, set, codes, run(), d); }},
      {"fns/ON_SFAKT_1_897_01_05_02_02.xsd", [&](pugi::xml_document& d) { return BuildSF(entrepreneur, 0, ip, run(), d); }},
      {"fns/DP_OTORG12_1_986_00_05_01_02.xsd", [&](pugi::xml_document& d) { return BuildTorg12(entrepreneur, 1, ip, run(), d); }},
      {"fns/ON_KORSCHFDOPPR_1_996_01_05_01_03.xsd", [&](pugi::xml_document& d) { return BuildUkd(correction, set, {}, 0, run(), d); }},
  };
  for (const Case& c : cases) {
    pugi::xml_document d;
    const QString id = c.build(d);
    const QString path = SaveEdoc(d, dir.path(), id);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).contains(id + QStringLiteral(".xml")));
    // The temporary name must be gone once saving has returned, or the rename did not take place.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".part")));
    // The declaration has to name the encoding the bytes are really in, since xmllint decodes the
    // file by it.
    EXPECT_TRUE(readFile(path).startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                        fixturePath(QStringLiteral("fixtures/xsd/") + QLatin1String(c.schema)), path});
    // This is also false when xmllint could not be started, so the program has to be installed;
    // the test then stops at the first format.
    ASSERT_TRUE(p.waitForFinished());
    // The exit code is zero only for a file that fits; otherwise the reasons from the error output
    // are printed.
    EXPECT_EQ(p.exitCode(), 0) << c.schema << ": " << p.readAllStandardError().toStdString();
  }
}

TEST(EdocSf, BothPriceVariantsAtTheLinesRate) {
  TEdocSnapshot s = complete();
  // In this format the buyer is the group's card, while the client stays the consignee.
  s.group.setInn(QStringLiteral("7702000003"));
  s.group.setName(QStringLiteral("Группа покупателя"));
  Prihod_2 a = ln(10, QStringLiteral("Товар"), 2, 120, 20);
  Prihod_2 b = ln(11, QStringLiteral("Товар"), 2, 150, 20);
  // Variant 1 takes the stored price without VAT, 100, and leaves the 150 alone. Variant 0 takes
  // the VAT out of 120 and also gets 100, so both lines must give the same figures.
  b.setSnac(3, 100);
  for (int variant : {0, 1}) {
    s.lines = {variant == 0 ? a : b};
    pugi::xml_document d;
    const QString id = BuildSF(s, variant, {}, run(), d);
    EXPECT_TRUE(id.startsWith(QStringLiteral("ON_SFAKT_7702000003_3664000001_")));
    const Read r(d);
    const char* tov = "/Файл/Документ/ТаблСчФакт/СведТов";
    EXPECT_EQ(r.at(tov, "ЦенаТов"), QStringLiteral("100.00")) << variant;
    EXPECT_EQ(r.at(tov, "СтТовБезНДС"), QStringLiteral("200.00"));
    EXPECT_EQ(r.at(tov, "СтТовУчНал"), QStringLiteral("240.00"));
    EXPECT_EQ(r.text("/Файл/Документ/ТаблСчФакт/СведТов/СумНал/СумНДС"), QStringLiteral("40.00"));
    // The group's INN stands here and in the file name; the client's own INN is not used for the
    // receiver.
    EXPECT_EQ(r.at("/Файл/СвУчДокОбор", "ИдПок"), QStringLiteral("7702000003"));
    EXPECT_EQ(r.text("/Файл/Документ/СвСчФакт/ГрузПолуч/НаимГОП/НаимОрг"), QStringLiteral("ООО \"Покупатель\""));
    // The buyer's empty full name takes its name.
    EXPECT_EQ(r.at("/Файл/Документ/СвСчФакт/СвПокуп/ИдСв/СвЮЛ", "НаимОрг"), QStringLiteral("Группа покупателя"));
  }
  // The totals are the sums of the lines as written: 0.004 twice makes 0.00.
  Prihod_2 c = ln(12, QStringLiteral("Мелочь"), 1, 0, 20);
  // One such line is written as 0.00. Adding the unrounded values would give 0.008 and a total of
  // 0.01, which would not match the lines above it.
  c.setSnac(3, 0.004);
  s.lines = {c, c};
  pugi::xml_document d;
  BuildSF(s, 1, {}, run(), d);
  const Read r(d);
  EXPECT_EQ(r.at("/Файл/Документ/ТаблСчФакт/СведТов[1]", "СтТовБезНДС"), QStringLiteral("0.00"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблСчФакт/ВсегоОпл", "СтТовБезНДСВсего"), QStringLiteral("0.00"));
}

TEST(EdocTorg12, PlacesWordsAndBasis) {
  TEdocSnapshot s = complete();
  s.group.setInn(QStringLiteral("7702000003"));
  s.client.setInn(QStringLiteral("7701000002"));  // taken as stored: the region is its first two characters
  // Quantities of one and two digits, 3 and 12, show how the counts are padded; together they make
  // 15.
  s.lines = {ln(1, QStringLiteral("А"), 3, 120, 20), ln(2, QStringLiteral("Б"), 12, 120, 20)};
  pugi::xml_document d;
  const QString id = BuildTorg12(s, 0, {}, run(), d);
  EXPECT_TRUE(id.startsWith(QStringLiteral("DP_OTORG12_7702000003_")));
  const Read r(d);
  EXPECT_EQ(r.at("/Файл/Документ/СвТНО/ТН/Таблица/СвТов[1]", "КолМест"), QStringLiteral("    3"));
  EXPECT_EQ(r.at("/Файл/Документ/СвТНО/ТН/Таблица/СвТов[2]", "КолМест"), QStringLiteral("   12"));
  // The counts are padded with blanks on the left: five characters in a line and four in the
  // totals, so a change of width breaks the comparison.
  EXPECT_EQ(r.at("/Файл/Документ/СвТНО/ТН/Таблица/ВсегоНакл", "КолМестВс"), QStringLiteral("  15"));
  EXPECT_EQ(r.at("/Файл/Документ/СвТНО/ТН/ТНОбщ", "ВсМест"), QStringLiteral("  15"));
  EXPECT_EQ(r.at("/Файл/Документ/СвТНО/ТН/ТНОбщ", "КолНомЗап"), QStringLiteral("2"));
  EXPECT_FALSE(r.at("/Файл/Документ/СвТНО/ТН/ТНОбщ", "ВсМестПр").isEmpty());
  // The rate is a bare number here; the transfer document writes the same rate as "20%".
  EXPECT_EQ(r.at("/Файл/Документ/СвТНО/ТН/Таблица/СвТов[1]", "СтавкаНДС"), QStringLiteral("20"));
  // No contract on the buyer card: no empty number and no zero date.
  EXPECT_EQ(r.at("/Файл/Документ/СвТНО/Основание", "НаимОсн"), QStringLiteral("Без документа-основания"));
  EXPECT_FALSE(r.doc.select_node("/Файл/Документ/СвТНО/Основание").node().attribute("ДатаОсн"));
  // The consignee's address as its card keeps it; the seller's too.
  EXPECT_EQ(r.text("/Файл/Документ/СвТНО/ГрузПолуч/Адрес/АдрТекст"), QStringLiteral("Москва, ул. Ленина, 2"));
  EXPECT_EQ(r.text("/Файл/Документ/СвТНО/Поставщик/Адрес/АдрТекст"), QStringLiteral("Воронеж, ул. Мира, 1"));

  // A fractional quantity has no whole number of places: 2.5 is shown as 3, while the net quantity
  // keeps its fraction.
  s.lines = {ln(1, QStringLiteral("А"), 2.5, 120, 20)};
  pugi::xml_document h;
  BuildTorg12(s, 0, {}, run(), h);
  const Read rh(h);
  EXPECT_EQ(rh.at("/Файл/Документ/СвТНО/ТН/Таблица/СвТов", "КолМест"), QStringLiteral("    3"));
  EXPECT_EQ(rh.at("/Файл/Документ/СвТНО/ТН/Таблица/СвТов", "Нетто"), QStringLiteral("2.500"));
}

TEST(EdocUkd, DecreaseAndVolumeSortCodes) {
  TEdocSnapshot s = complete();
  // The two lines share the goods number and the price, so the change finds its original: 10
  // before, 8 after.
  Prihod_2 before = ln(1, QStringLiteral("Молоко"), 10, 120, 20);
  Prihod_2 change = ln(1, QStringLiteral("Молоко"), -2, 120, 20);
  s.lines = {change};
  s.prime = {before};
  // The header of the original is kept apart from that of the correction, and its number 5 is what
  // the correction refers to.
  s.primeZn.setN(5);
  s.primeZn.setD(1);
  s.primeZn.setM(3);
  s.primeZn.setG(24);
  pugi::xml_document d;
  const QString id = BuildUkd(s, TUpdSettings{}, {}, 0, run(), d);
  EXPECT_TRUE(id.startsWith(QStringLiteral("ON_KORSCHFDOPPR_7701000002_3664000001_")));
  const Read r(d);
  const char* tov = "/Файл/Документ/ТаблКСчФ/СведТов";
  EXPECT_EQ(r.at(tov, "КолТовПосле"), QStringLiteral("8.000"));
  // Before the change 10 at 120 make 1200.00, afterwards 8 make 960.00, and the difference of
  // 240.00 is written as a positive decrease.
  EXPECT_EQ(r.at("/Файл/Документ/ТаблКСчФ/СведТов/СтТовУчНал", "СтоимДоИзм"), QStringLiteral("1200.00"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблКСчФ/СведТов/СтТовУчНал", "СтоимПослеИзм"), QStringLiteral("960.00"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблКСчФ/СведТов/СтТовУчНал", "СтоимУм"), QStringLiteral("240.00"));
  // A line has either a decrease or an increase, and the other attribute must be absent. The
  // totals below keep both, with 0.00 for the side that did not occur.
  EXPECT_FALSE(r.doc.select_node("/Файл/Документ/ТаблКСчФ/СведТов/СтТовУчНал").node().attribute("СтоимУвел"));
  // The VAT held in the difference: 240 at 20 % contains 40.
  EXPECT_EQ(r.text("/Файл/Документ/ТаблКСчФ/СведТов/СумНалРазн/СумУм"), QStringLiteral("40.00"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблКСчФ/ВсегоУм", "СтТовУчНалВсего"), QStringLiteral("240.00"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблКСчФ/ВсегоУвел", "СтТовУчНалВсего"), QStringLiteral("0.00"));
  EXPECT_EQ(r.at("/Файл/Документ/СвКСчФ/СчФ", "НомерСчФ"), QStringLiteral("5"));
  EXPECT_EQ(r.at("/Файл/Документ/Подписант", "ОблПолн"), QStringLiteral("6"));

  // Weighed milk: 10.5 before, 2 taken back in halves of a kilogram.
  const QString bar = QStringLiteral("4600000000017");
  // The same goods by weight: 10.5 before and 2 taken back.
  before = ln(1, QStringLiteral("Творог"), 10.5, 300, 10);
  change = ln(1, QStringLiteral("Творог"), -2, 300, 10);
  for (Prihod_2* t : {&before, &change}) {
    // Both lines need the kind and the barcode, because one code is written for the state before
    // and one for the state after.
    t->setArt3(2);
    t->setName6(bar);
    t->setName7(QStringLiteral("кг"));
  }
  // The size of one piece turns the weight into pieces: 2 divided by 0.5 is 4. The code before
  // ends in 37 and 10, the one after in 37 and 6.
  change.setMip61(0.5);
  s.lines = {change};
  s.prime = {before};
  pugi::xml_document w;
  BuildUkd(s, TUpdSettings{}, {}, 0, run(), w);
  const Read rw(w);
  EXPECT_EQ(rw.at("/Файл/Документ/ТаблКСчФ/СведТов/ИнфПолФХЖ2[@Идентиф='НомСредИдентТовДо']", "Значен"),
            QStringLiteral("020") + bar + QStringLiteral("3710"));
  EXPECT_EQ(rw.at("/Файл/Документ/ТаблКСчФ/СведТов/ИнфПолФХЖ2[@Идентиф='НомСредИдентТовПосле']", "Значен"),
            QStringLiteral("020") + bar + QStringLiteral("376"));
  // Another marking switch writes no codes.
  pugi::xml_document n;
  BuildUkd(s, TUpdSettings{}, {}, 1, run(), n);
  EXPECT_FALSE(Read(n).has("//ИнфПолФХЖ2[@Идентиф='НомСредИдентТовДо']"));
}

TEST(EdocEuropa, ChecksInOrderAndTheChainsForm) {
  TEdocSnapshot s = complete();
  s.client.setBarcode(QString());
  s.lines = {ln(1, QStringLiteral("Хлеб_"), 1, 10, 20), ln(2, QStringLiteral("Соль"), 1, 10, 20)};
  // The second line has an entry of blanks only, and the first has none. Both count as missing, so
  // each is named in its own message.
  const TCodeList codes{{QStringLiteral("2"), QStringLiteral("   ")}};
  const QStringList m = EuropaChecks(s, codes);
  // The order of the messages is part of the result: first the GLN, then the number and the date
  // of the order, then the goods in the order of the lines.
  ASSERT_EQ(m.size(), 5);
  EXPECT_EQ(m[0], QStringLiteral("Ошибка.\nОтсутствует GLN покупателя."));
  EXPECT_EQ(m[1], QStringLiteral("Ошибка.\nОтсутствует номер заказа."));
  EXPECT_EQ(m[2], QStringLiteral("Ошибка.\nОтсутствует дата заказа."));
  EXPECT_EQ(m[3], QStringLiteral("Ошибка.\nОтсутствует код покупателя для товара.\nХлеб [1]"));
  EXPECT_EQ(m[4], QStringLiteral("Ошибка.\nОтсутствует код покупателя для товара.\nСоль [2]"));

  s = complete();
  // This form writes the seller and the signer as organisations even for a 12-digit INN, as the
  // two checks after the build show.
  s.org.setInn(QStringLiteral("366400000012"));
  // A short date without leading zeros is accepted and goes into the basis just as it was typed,
  // not as 05.03.2024.
  s.zn.setPrim(QStringLiteral("5.3.24"));
  s.zn.setPrim2(QStringLiteral("З-77"));
  // The blanks around the first code are kept in the file: the check for a missing code trims, the
  // writing does not.
  const TCodeList all{{QStringLiteral("4601"), QStringLiteral(" К1 ")}, {QStringLiteral("4602"), QStringLiteral("К2")},
                      {QStringLiteral("4603"), QStringLiteral("К3")}};
  EXPECT_TRUE(EuropaChecks(s, all).isEmpty());
  pugi::xml_document d;
  BuildUpdEuropa(s, TUpdSettings{}, all, run(), d);
  const Read r(d);
  EXPECT_TRUE(r.has("/Файл/Документ/СвСчФакт/СвПрод/ИдСв/СвЮЛУч"));
  EXPECT_TRUE(r.has("/Файл/Документ/Подписант/ЮЛ"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблСчФакт/СведТов[1]/ИнфПолФХЖ2", "Значен"), QStringLiteral(" К1 "));
  const pugi::xml_node first = r.doc.select_node("/Файл/Документ/ТаблСчФакт/СведТов[1]/ИнфПолФХЖ2").node();
  // The position is checked and not only the presence: the buyer's code has to come before the
  // additional goods details.
  EXPECT_STREQ(first.next_sibling().name(), "ДопСведТов");
  EXPECT_EQ(r.at("/Файл/Документ/СвПродПер/СвПер/ОснПер", "НаимОсн"), QStringLiteral("Заказ № З-77 от 5.3.24"));
  EXPECT_EQ(r.at("/Файл/Документ/СвПродПер/СвПер/ОснПер", "ДатаОсн"), QStringLiteral("5.3.24"));
  EXPECT_EQ(r.at("/Файл/Документ/ТаблСчФакт/СведТов[3]", "НалСт"), QStringLiteral("0%"));
  EXPECT_FALSE(r.has("/Файл/Документ/СвСчФакт/ДокПодтвОтгр"));
}

TEST(EdocFrame, TwoRunsTwoGuidsAndPlainNames) {
  const TEdocRun a = TEdocRun::Fresh(), b = TEdocRun::Fresh();
  EXPECT_NE(a.guid, b.guid);
  // 36 characters are the 32 digits and four hyphens, so the braces a GUID is often printed with
  // must be gone; the letters are in upper case.
  EXPECT_EQ(a.guid.size(), 36);
  EXPECT_EQ(a.guid, a.guid.toUpper());
  // The prefix ends in an underscore, so the second section is the first identifier. Without its
  // slashes "../77/01" becomes "..7701", and dropping ".." leaves 7701.
  EXPECT_EQ(IdFile(QStringLiteral("P_"), QStringLiteral("../77/01"), QStringLiteral("36"), run()).section('_', 1, 1),
            QStringLiteral("7701"));
  // Each character a path gives a meaning to goes, then each "..": ".:."
  // is first "..". Letters, digits, spaces inside and other marks stay.
  const struct {
    // The order of the two steps decides the result: were ".." removed first, ".:." would come out
    // as ".." once its colon was gone. Three dots lose one pair and keep the last dot.
    const char* typed;
    const char* kept;
  } names[] = {{" 7701 ", "7701"},     {"a/b\\c:d*e?f\"g<h>i|j", "abcdefghij"},
               {"..77..01..", "7701"}, {".:.", ""},
               {"...", "."},           {"ООО «Ромашка» 7-7_0 (1)", "ООО «Ромашка» 7-7_0 (1)"},
               {"\t//\t", ""},         {"a.b", "a.b"}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.typed);
    EXPECT_EQ(IdFile(QStringLiteral("P_"), QString::fromUtf8(n.typed), QStringLiteral("36"), run()),
              QStringLiteral("P_") + QString::fromUtf8(n.kept) + QStringLiteral("_36_") +
                  run().now.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + run().guid);
  }
  Naklad_1 z;
  // The invoice's own number is used until a separate tax invoice number is set; a number of 5
  // there then wins over 9.
  z.setN(9);
  EXPECT_EQ(DocNumber(z), 9);
  z.setDop_sf_n(5);
  EXPECT_EQ(DocNumber(z), 5);
}

}  // namespace
}  // namespace lmw::test

namespace lmw::test {
namespace {

// What each kind refuses to go without, every message naming its card: the
// seller's INN and name, the buyer's INN, the signer; an INN of the wrong
// length for the form the format writes.
TEST(EdocMissing, EachKindNamesTheCardThatLacksADetail) {
  TEdocSnapshot s;  // a new folder's state: no organisation card, a buyer without INN
  s.client.setKod(1002);
  s.client.setName(QStringLiteral("Ромашка"));
  // The tax formats look for the buyer in the group card, so the same gap is reported for another
  // card than in the transfer document.
  s.group.setKod(101);
  s.group.setName(QStringLiteral("Разные"));
  const QString noOrgInn = QStringLiteral("Не заполнен ИНН продавца в карточке организации (карточки нет).");
  const QString noOrgName = QStringLiteral("Не заполнено наименование продавца в карточке организации (карточки нет).");
  const QString noBuyer = QStringLiteral("Не заполнен ИНН покупателя в карточке клиента «Ромашка» (код 1002).");
  const QString noSigner = QStringLiteral("Не заполнены фамилия и имя подписанта: «Экспорт XML» → «Настройки (СБИС)».");
  // The lists are compared whole, so the order is fixed as well: seller, buyer, signer.
  EXPECT_EQ(UpdMissing(s, TUpdSettings{}), (QStringList{noOrgInn, noOrgName, noBuyer, noSigner}));
  const QStringList tax = TaxMissing(s, TIpInfo{});
  ASSERT_EQ(tax.size(), 7);
  EXPECT_EQ(tax[0], QStringLiteral("Не заполнен ИНН продавца-предпринимателя в карточке организации (карточки нет)."));
  EXPECT_TRUE(tax[1].startsWith(QStringLiteral("Не заполнены фамилия и имя продавца-предпринимателя в файле ")));
  // Only the start and the end of this message are compared, as the folder between them depends on
  // where the tests run.
  EXPECT_TRUE(tax[1].endsWith(QStringLiteral("ip.ini (раздел [ИП]).")));
  EXPECT_TRUE(tax[2].startsWith(QStringLiteral("Не заполнены реквизиты свидетельства о регистрации предпринимателя")));
  EXPECT_EQ(tax[3], QStringLiteral("Не заполнен ИНН покупателя в карточке группы клиента «Разные» (код 101)."));
  // The parties' addresses, each naming its card.
  EXPECT_EQ(tax.mid(4), (QStringList{QStringLiteral("Не заполнен адрес продавца в карточке организации (карточки нет)."),
                                     QStringLiteral("Не заполнен адрес грузополучателя в карточке клиента «Ромашка» (код 1002)."),
                                     QStringLiteral("Не заполнен адрес покупателя в карточке группы клиента «Разные» (код 101).")}));

  s = complete();
  TUpdSettings set;
  set.Fam = QStringLiteral("Петров");
  set.Im = QStringLiteral("Пётр");
  EXPECT_TRUE(UpdMissing(s, set).isEmpty());
  // Under UseInvers the buyer is the additional details.
  s.client.setDopInn(QStringLiteral("77010"));
  // Under this switch the INN of the main details, although correct, is not the one examined; the
  // five digits of the additional ones are reported instead.
  set.UseInvers = true;
  EXPECT_EQ(UpdMissing(s, set), QStringList{QStringLiteral("ИНН покупателя «77010» в карточке клиента «Покупатель» (код 1005) "
                                                           "должен состоять из 10 или 12 цифр.")});
  // The forms written as an organisation need 10 digits.
  s = complete();
  s.org.setInn(QStringLiteral("366400000012"));
  set.UseInvers = false;
  EXPECT_TRUE(UpdMissing(s, set).isEmpty());
  // The last argument asks for exactly 10 digits. The same 12-digit seller that passed without it
  // now gives one message.
  EXPECT_EQ(UpdMissing(s, set, 10).size(), 1);
  // A 12-digit INN writes the seller as a person: one word gives no name.
  s.org.setFullName(QStringLiteral("ИП Петров"));
  // The leading "ИП" does not count as a part of the name, so a single word is left and the first
  // name is missing. With "Пётр" added the same card passes.
  EXPECT_EQ(UpdMissing(s, set),
            QStringList{QStringLiteral("Наименование продавца-предпринимателя в карточке организации «ИП Петров» (код 101) "
                                       "должно содержать фамилию и имя (\"ИП Фамилия Имя Отчество\").")});
  s.org.setFullName(QStringLiteral("ИП Петров Пётр"));
  EXPECT_TRUE(UpdMissing(s, set).isEmpty());
  // An empty full name takes the name.
  s.org.setFullName(QString());
  s.org.setName(QStringLiteral("Ромашка"));
  // The fallback lies in the card's accessor, so the checks and the writers that go through it see
  // the same name.
  EXPECT_EQ(SellerCard(s.org).FullName(), QStringLiteral("Ромашка"));
}

}  // namespace
}  // namespace lmw::test

namespace lmw::test {
namespace {

// The buyer from the additional details: an empty main INN is completed in
// the participants, but the identifiers were taken before and stay empty.
TEST(EdocUpdInvers, TheBuyerFromTheAdditionalDetailsAndTheDeliveryPoint) {
  TEdocSnapshot s = complete();
  // Only the main INN is emptied; the additional details still hold 7701000002.
  s.client.setInn(QString());
  TUpdSettings set;
  set.UseInvers = true;
  pugi::xml_document d;
  const QString id = BuildUpd(s, set, {}, run(), d);
  // Two underscores in a row: the place of the buyer's INN is there, but empty.
  EXPECT_TRUE(id.startsWith(QStringLiteral("ON_NSCHFDOPPR__3664000001_"))) << id.toStdString();
  const Read r(d);
  EXPECT_EQ(r.at("/Файл/СвУчДокОбор", "ИдПол"), QString());
  // The roles are exchanged: the buyer has the name of the additional details, and the consignee
  // takes the main ones, with its empty INN filled from the additional INN.
  EXPECT_EQ(r.at("/Файл/Документ/СвСчФакт/СвПокуп/ИдСв/СвЮЛУч", "НаимОрг"), QStringLiteral("Склад покупателя"));
  EXPECT_EQ(r.at("/Файл/Документ/СвСчФакт/ГрузПолуч/ИдСв/СвЮЛУч", "ИННЮЛ"), QStringLiteral("7701000002"));
  EXPECT_EQ(r.at("/Файл/Документ/СвСчФакт/ГрузПолуч/ИдСв/СвЮЛУч", "НаимОрг"), QStringLiteral("Покупатель"));

  // A delivery point of the invoice replaces the consignee's address and KPP.
  TUpdExtra x;
  // Only the address and the KPP are given for the point; the rest of the consignee still comes
  // from the client card.
  x.tt.InfoAdres = QStringLiteral("Москва, точка 7");
  x.tt.InfoKPP = QStringLiteral("770107007");
  pugi::xml_document t;
  // Built from a new snapshot with default settings, because the one above has lost its INN.
  BuildUpd(complete(), TUpdSettings{}, x, run(), t);
  const Read rt(t);
  EXPECT_EQ(rt.at("/Файл/Документ/СвСчФакт/ГрузПолуч/Адрес/АдрИнф", "АдрТекст"), QStringLiteral("Москва, точка 7"));
  EXPECT_EQ(rt.at("/Файл/Документ/СвСчФакт/ГрузПолуч/ИдСв/СвЮЛУч", "КПП"), QStringLiteral("770107007"));
  // The delivery point concerns only the consignee: the buyer keeps the KPP of its card.
  EXPECT_EQ(rt.at("/Файл/Документ/СвСчФакт/СвПокуп/ИдСв/СвЮЛУч", "КПП"), QStringLiteral("770101001"));
}

}  // namespace
}  // namespace lmw::test
