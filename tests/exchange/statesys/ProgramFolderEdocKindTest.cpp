// Every tax e-document writer of the invoice's "Экспорт XML" menu that
// needs no scanned codes, from one list (EdocKinds.h), on a data folder the
// program made itself, in both storage modes: the firm entered as an
// entrepreneur with its address, the buyers' group card with its INN, KPP
// and address as the buyer of the tax invoice and TORG-12, the buyer 1002 as
// the consignee; today's invoice to the buyer with the tea at 10 % (a name
// with a leading quote, ";", "ё" and "№"), the coffee at 20 % and a third
// card, water, at 0 %. Each file passes its published schema (xmllint) and
// Python's ElementTree reads each line's rate and sums and the parties'
// addresses, against the figures worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <functional>
#include <map>
#include <memory>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "clients/KlientEdit.h"
#include "docs/StoredGoods.h"
#include "docs/invoices/Nakl.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/ProgramFolderRates.h"
#include "exchange/statesys/EdocKinds.h"
#include "exchange/statesys/ProgramFolderParties.h"
#include "exchange/statesys/edoc/EdocFrame.h"
#include "exchange/statesys/edoc/EdocMilk.h"
#include "exchange/statesys/edoc/EdocOptions.h"
#include "exchange/statesys/edoc/EdocWriters.h"
#include "model/docs/NkElem.h"
#include "platform/PyCheck.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "store/CardFiles.h"
#include "store/FileTable.h"
#include "support/TestUtil.h"

namespace lmw::test {

void ExpectReceiverTakes(const QString& file, const QString& schema, const QString& what);

namespace {

const char kUpd[] = "ON_NSCHFDOPPR_1_997_01_05_01_03.xsd";

class ProgramFolderEdocKind : public ProgramFolderExchange {
 protected:
  ScopedFileDialogRecorder dialogs;
  QString out;
  int32_t orgKod = 0;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    out = tmp.path() + QStringLiteral("/edoc");
    QDir().mkpath(out);
    orgKod = EnterFirmAndBuyerDetails();
    ASSERT_NE(orgKod, 0);
    // The buyers' group as the tax invoice's buyer, the chain's GLN and
    // goods codes, the signer.
    Pk group = ReadCard(fileTable().klient, 101);
    group.setFullName(QStringLiteral("ООО \"Группа\""));
    group.setInn(QStringLiteral("7705000099"));
    group.setKpp(QStringLiteral("770501002"));
    group.setAdress(QStringLiteral("Москва, ул. Тверская, 1"));
    ASSERT_TRUE(SaveKlRecord(3, group));
    Pk c = ReadCard(fileTable().klient, 1002);
    c.setBarcode(QStringLiteral("4600000000017"));
    ASSERT_TRUE(SaveKlRecord(2, c));
    InstallKlientDir();
    KlientDir().ClearReadFlags();
    edoc::TSbisOptions o;
    o.signer = {QStringLiteral("Директор"), QStringLiteral("Петров"), QStringLiteral("Пётр"), QString()};
    edoc::SaveSbisOptions(edoc::SuffixOfCode(orgKod), o);
    edoc::SaveSbisOptions(QString(), o);
    writeFile(edoc::EuropaCodesPath(),
              cp::toCp1251(QStringLiteral("1001=Е-501\r\n1002=Е-502\r\n1003=Е-503\r\n")));
    writeFile(edoc::CommonFile(QStringLiteral("ip.ini")),
              cp::toCp1251(QStringLiteral("[ИП]\r\nФамилия=Петров\r\nИмя=Пётр\r\nОтчество=Петрович\r\n"
                                          "СвГосРегИП=Свидетельство 36 № 001\r\n")));
    GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), out);
  }
  void TearDown() override {
    GlobalIni().eraseSection(QStringLiteral("UPD"));
    GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), QString());
    ProgramFolderExchange::TearDown();
  }
  // The firm as an entrepreneur (the tax invoice, TORG-12) or as an
  // organisation (the retail chain's document), saved on its card.
  void firmAs(bool entrepreneur) {
    Pk org = KlientDir().AttrOrg(1);
    ASSERT_EQ(org.kod(), orgKod);
    org.setInn(entrepreneur ? QStringLiteral("366400000012") : QStringLiteral("3664000001"));
    org.setKpp(entrepreneur ? QString() : QStringLiteral("366401001"));
    org.setFullName(entrepreneur ? QStringLiteral("ИП Петров Пётр Петрович") : QStringLiteral("ООО \"Фирма\""));
    ASSERT_TRUE(SaveKlRecord(4, org));
    InstallKlientDir();
    KlientDir().ClearReadFlags();
  }
  void check(bool sql);
};

// Each line "name rate net VAT gross" and each party's address, as the
// receiver's software reads them.
const char kRead[] = R"(
import json, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
lines = []
for t in root.iter('СведТов'):
    vat = t.find('СумНал/СумНДС')
    if vat is None:
        vat = t.find('СумНал/СумНал')
    lines.append(' '.join([t.get('НаимТов'), (t.get('НалСт') or '').rstrip('%'), t.get('СтТовБезНДС') or '',
                           vat.text if vat is not None else '', t.get('СтТовУчНал') or '']))
for t in root.iter('СвТов'):
    lines.append(' '.join([t.get('НаимТов'), t.get('СтавкаНДС'), t.get('СумБезНДС'), t.get('СумНДС'), t.get('СумУчНДС')]))
parties = {}
for role in ('СвПрод', 'ГрузПолуч', 'СвПокуп', 'Поставщик', 'Плательщик'):
    for p in root.iter(role):
        a = p.find('Адрес')
        if a is None:
            parties[role] = ''
            continue
        text = ''
        for e in a:
            text = e.get('АдрТекст') or (e.text or '')
        parties[role] = text
print(json.dumps({'lines': sorted(lines), 'parties': parties}, ensure_ascii=False))
)";

void ProgramFolderEdocKind::check(bool sql) {
  ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Вода"), 50), 1003);
  const int32_t n = todaysInvoiceToBuyer(sql);
  ASSERT_FALSE(HasFailure());
  TNakl nk(QStringLiteral("FormNakl"));
  ASSERT_NO_FATAL_FAILURE(OpenRatedInvoice(nk, n));
  const QString& tea = RatedTeaName();
  // The chain's order in the notes.
  nk.zn.setPrim2(QStringLiteral("З-15"));
  nk.zn.setPrim(QStringLiteral("15.03.2024"));

  // By hand, each line at its own rate. With VAT in the price: tea 3 × 100
  // = 300.00 holding 300 × 10 / 110 = 27.27, 272.73 net; coffee 2 × 200 =
  // 400.00 holding 400 × 20 / 120 = 66.67, 333.33 net; water 4 × 50 = 200.00
  // at 0 %. From the prices without VAT: tea 3 × 90.91 = 272.73 + 27.27 =
  // 300.00; coffee 2 × 166.67 = 333.34 + 66.67 = 400.01; water 200.00.
  const QStringList withVat{tea + QStringLiteral(" 10 272.73 27.27 300.00"), QStringLiteral("Вода 0 200.00 0.00 200.00"),
                            QStringLiteral("Кофе 20 333.33 66.67 400.00")};
  const QStringList netPrices{tea + QStringLiteral(" 10 272.73 27.27 300.00"),
                              QStringLiteral("Вода 0 200.00 0.00 200.00"),
                              QStringLiteral("Кофе 20 333.34 66.67 400.01")};
  const QString firm = QStringLiteral("Воронеж, ул. Мира, 1"), buyer = QStringLiteral("Москва, ул. Садовая, 5"),
                group = QStringLiteral("Москва, ул. Тверская, 1");
  using Parties = std::map<QString, QString>;
  const Parties upd{{"СвПрод", firm}, {"ГрузПолуч", buyer}, {"СвПокуп", buyer}};
  const Parties sf{{"СвПрод", firm}, {"ГрузПолуч", buyer}, {"СвПокуп", group}};
  const Parties torg{{"ГрузПолуч", buyer}, {"Поставщик", firm}, {"Плательщик", group}};
  struct Run {
    std::function<QString()> write;
    const char* schema;
    QStringList lines;
    Parties parties;
    bool dialog = true;  // the folder asked; else the day's folder of DirEDI
    bool entrepreneur = true;
  };
  const std::map<QString, Run> runs{
      {QStringLiteral("MunuExpXMLUPD"), {[&] { return edoc::ExpUPDXML(nk); }, kUpd, withVat, upd}},
      {QStringLiteral("MunuExpXMLUPDEuropa"),
       {[&] { return edoc::ExpUPDXMLEuropa(nk); }, "ON_SCHFDOPPR_1_995_01_05_01_05.xsd", withVat, upd, true, false}},
      {QStringLiteral("ExpXMLSF"), {[&] { return edoc::ExpSFXML(nk, 0); }, "ON_SFAKT_1_897_01_05_02_02.xsd", withVat, sf}},
      {QStringLiteral("ExpXMLSFv1"),
       {[&] { return edoc::ExpSFXML(nk, 1); }, "ON_SFAKT_1_897_01_05_02_02.xsd", netPrices, sf}},
      {QStringLiteral("ExpXMLTORG12"),
       {[&] { return edoc::ExpTORG12XML(nk, 0); }, "DP_OTORG12_1_986_00_05_01_02.xsd", withVat, torg}},
      {QStringLiteral("ExpXMLTORG12v1"),
       {[&] { return edoc::ExpTORG12XML(nk, 1); }, "DP_OTORG12_1_986_00_05_01_02.xsd", netPrices, torg}},
      {QStringLiteral("MunuExpXMLUPDMilk"), {[&] { return edoc::ExpUPDXMLMilk(nk, 0, true, false); }, kUpd, withVat, upd, false}},
      {QStringLiteral("MunuExpPaketXMLUPDMilk"),
       {[&] { return edoc::ExpUPDXMLMilk(nk, 0, true, true); }, kUpd, withVat, upd, false}},
  };
  // The list is the menu's (the window test compares them), less the
  // correction document, which needs an invoice it corrects and runs on
  // this folder in ProgramFolderEdocTest.
  QStringList listed = EdocKindsOfTheTable();
  listed.removeAll(QStringLiteral("MunuExpXMLUKDMilk"));
  QStringList here;
  for (const auto& [name, r] : runs) here << name;
  listed.sort();
  EXPECT_EQ(here, listed);

  for (const auto& [name, r] : runs) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_NO_FATAL_FAILURE(firmAs(r.entrepreneur));
    boxes.rec.clear();
    if (r.dialog) dialogs.rec.queueFile(out);
    const QString path = r.write();
    ASSERT_FALSE(path.isEmpty()) << (boxes.rec.journal.isEmpty() ? std::string()
                                                                 : boxes.rec.journal.last().text.toStdString());
    ExpectReceiverTakes(path, QString::fromLatin1(r.schema), name);
    const QJsonObject o = runPythonJson(QString::fromUtf8(kRead), {path}).object();
    QStringList lines;
    for (const QJsonValue& v : o["lines"].toArray()) lines << v.toString();
    EXPECT_EQ(lines, r.lines);
    const QJsonObject p = o["parties"].toObject();
    for (const auto& [role, address] : r.parties) EXPECT_EQ(p[role].toString(), address) << role.toStdString();
  }
}

TEST_F(ProgramFolderEdocKind, EveryTaxEdocOfTheMenuAtEachLinesOwnRateWithTheParties) { check(false); }
TEST_F(ProgramFolderEdocKind, EveryTaxEdocOfTheMenuAtEachLinesOwnRateWithThePartiesFromTheDatabase) { check(true); }

}  // namespace
}  // namespace lmw::test
