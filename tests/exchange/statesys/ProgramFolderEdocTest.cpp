// The tax e-documents of an invoice on a data folder the program made
// itself (goods from 1001, the first card in stock, documents of yesterday
// and today, a second account): the firm's organisation and the buyer's
// details entered through the directory's editor as a user completes them,
// the signer through the settings' save, today's invoice to the buyer
// opened in the editor's core as its journal opens it; the transfer document
// passes the tax service's published schema (xmllint) and the receiver's
// recount of its sums, and Python's XML reader finds the invoice's goods
// and sums worked by hand, in both storage modes; so does the retail
// chain's transfer document (the buyer's GLN on its card, the chain's goods
// codes in EuropaCode.txt, the order typed into the invoice's notes). The
// tax invoice and TORG-12 files are written for an entrepreneur seller
// only: the same firm entered as an entrepreneur gives them. The correction
// document of the invoice, for a return of one tea, is read back by
// Python's ElementTree.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <functional>
#include <vector>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "clients/KlientEdit.h"
#include "store/CardFiles.h"
#include "store/FileTable.h"
#include "model/docs/NkElem.h"
#include "platform/PyCheck.h"
#include "docs/invoices/Nakl.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/statesys/ProgramFolderParties.h"
#include "exchange/statesys/edoc/EdocFrame.h"
#include "exchange/statesys/edoc/EdocOptions.h"
#include "exchange/statesys/edoc/EdocWriters.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "support/TestUtil.h"

namespace lmw::test {

void ExpectReceiverTakes(const QString& file, const QString& schema, const QString& what);

namespace {

class ProgramFolderEdoc : public ProgramFolderExchange {
 protected:
  ScopedFileDialogRecorder dialogs;
  QString out;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    out = tmp.path() + QStringLiteral("/edoc");
    QDir().mkpath(out);
    orgKod = EnterFirmAndBuyerDetails();
    ASSERT_NE(orgKod, 0);
    // The signer, saved as the settings window saves it.
    edoc::TSbisOptions o;
    o.signer = {QStringLiteral("Директор"), QStringLiteral("Петров"), QStringLiteral("Пётр"), QString()};
    edoc::SaveSbisOptions(edoc::SuffixOfCode(orgKod), o);
    edoc::SaveSbisOptions(QString(), o);
    // The chain's buyer: its GLN on its card, the chain's goods codes.
    Pk c = ReadCard(fileTable().klient, 1002);
    c.setBarcode(QStringLiteral("4600000000017"));
    ASSERT_TRUE(SaveKlRecord(2, c));
    InstallKlientDir();
    KlientDir().ClearReadFlags();
    writeFile(edoc::EuropaCodesPath(), cp::toCp1251(QStringLiteral("1001=Е-501\r\n1002=Е-502\r\n")));
  }
  // The firm as an entrepreneur: its 12-digit INN on the organisation's
  // card, the names in ip.ini, the buyers' group's INN on its card.
  void enterAsEntrepreneur() {
    Pk org = KlientDir().AttrOrg(1);
    ASSERT_EQ(org.kod(), orgKod);
    org.setInn(QStringLiteral("366400000012"));
    org.setKpp(QString());
    ASSERT_TRUE(SaveKlRecord(4, org));
    Pk group = ReadCard(fileTable().klient, 101);
    ASSERT_EQ(group.kod(), 101);
    group.setInn(QStringLiteral("7705000099"));
    group.setAdress(QStringLiteral("Москва, ул. Тверская, 1"));
    ASSERT_TRUE(SaveKlRecord(3, group));
    InstallKlientDir();
    KlientDir().ClearReadFlags();
    writeFile(edoc::CommonFile(QStringLiteral("ip.ini")),
              cp::toCp1251(QStringLiteral("[ИП]\r\nФамилия=Петров\r\nИмя=Пётр\r\nОтчество=Петрович\r\n"
                                          "СвГосРегИП=Свидетельство 36 № 001\r\n")));
  }
  void TearDown() override {
    GlobalIni().eraseSection(QStringLiteral("UPD"));
    GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), QString());
    ProgramFolderExchange::TearDown();
  }
  void check(bool sql, bool entrepreneur);
  void checkCorrection(bool sql);
  int32_t orgKod = 0;
};

// The documents of today's invoice to the buyer, in file mode or from the
// database the folder was moved into; each passes its published schema and
// Python's reading finds the goods, the total and the parties. By hand: 3
// teas at 100 and 2 coffees at 200, 700 in all, no VAT.
void ProgramFolderEdoc::check(bool sql, bool entrepreneur) {
  if (entrepreneur) {
    ASSERT_NO_FATAL_FAILURE(enterAsEntrepreneur());
  }
  const int32_t n = todaysInvoiceToBuyer(sql);
  ASSERT_FALSE(HasFailure());
  TNakl nk(QStringLiteral("FormNakl"));
  nk.CreateCore();
  nk.Find(3, n);
  ASSERT_EQ(nk.StGBody().Count(), 2);
  struct Run {
    const char* what;
    std::function<QString()> write;
    const char* schema;
    const char* seller;
    const char* buyer;
  };
  // The chain's document: the order's number and date typed into the
  // invoice's notes.
  const auto chain = [&] {
    nk.zn.setPrim2(QStringLiteral("З-15"));
    nk.zn.setPrim(QStringLiteral("15.03.2024"));
    return edoc::ExpUPDXMLEuropa(nk);
  };
  // The entrepreneur's tax invoice and TORG-12 name the buyers' group as
  // the payer, the buyer as the consignee.
  const std::vector<Run> runs =
      entrepreneur
          ? std::vector<Run>{{"СФ", [&] { return edoc::ExpSFXML(nk, 0); }, "ON_SFAKT_1_897_01_05_02_02.xsd", "366400000012",
                              "7705000099"},
                             {"ТОРГ-12", [&] { return edoc::ExpTORG12XML(nk, 0); }, "DP_OTORG12_1_986_00_05_01_02.xsd",
                              "366400000012", "7705000099"}}
          : std::vector<Run>{{"УПД", [&] { return edoc::ExpUPDXML(nk); }, "ON_NSCHFDOPPR_1_997_01_05_01_03.xsd", "3664000001",
                              "7705000005"},
                             {"УПД сети", chain, "ON_SCHFDOPPR_1_995_01_05_01_05.xsd", "3664000001", "7705000005"}};
  for (const Run& r : runs) {
    SCOPED_TRACE(r.what);
    boxes.rec.clear();
    dialogs.rec.queueFile(out);
    const QString path = r.write();
    ASSERT_FALSE(path.isEmpty()) << (boxes.rec.journal.isEmpty() ? std::string()
                                                                 : boxes.rec.journal.last().text.toStdString());
    ExpectReceiverTakes(path, QString::fromLatin1(r.schema), QString::fromUtf8(r.what));
    // Python's reading of the goods and the parties (read_goods.py).
    const QByteArray text = runFixture({fixturePath(QStringLiteral("exchange/statesys/read_goods.py")), path});
    const QJsonObject o = QJsonDocument::fromJson(text).object();
    QStringList goods;
    for (const QJsonValue& v : o["goods"].toArray()) goods << v.toString();
    EXPECT_EQ(goods, (QStringList{QStringLiteral("Кофе 2.000 200.00 400.00"), QStringLiteral("Чай 3.000 100.00 300.00")}))
        << text.toStdString();
    EXPECT_EQ(o["total"].toArray().first().toString(), QStringLiteral("700.00"));
    EXPECT_EQ(o["seller"].toString(), QString::fromLatin1(r.seller));
    EXPECT_EQ(o["buyer"].toString(), QString::fromLatin1(r.buyer));
  }
}

// The correction document of today's invoice to the buyer: a new invoice
// naming it as its source, the buyer's return of one tea as its line, as
// "Экспорт УКД" writes it into the day's folder. By hand: the tea's 3 at
// 100 become 2, 300.00 before and 200.00 after, 100.00 less; the coffee
// stays out.
void ProgramFolderEdoc::checkCorrection(bool sql) {
  const int32_t n = todaysInvoiceToBuyer(sql);
  ASSERT_FALSE(HasFailure());
  Prihod_2 tea;
  {
    TNakl source(QStringLiteral("FormNakl"));
    source.CreateCore();
    source.Find(3, n);
    for (int i = 0; i < source.StGBody().Count(); ++i)
      if (source.BodyItem(i)->tl.nn() == 1001) tea = source.BodyItem(i)->tl;
    ASSERT_EQ(tea.kol(), 3);
  }
  TNakl nk(QStringLiteral("FormNakl"));
  nk.CreateCore();
  nk.FRedNew = true;
  nk.RedNew();
  nk.zn.setKod(1002);
  nk.zn.setDop_na(n);
  nk.ZagSheetExit();
  tea.setKol(-1);
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(tea)));
  // The documents' folder as the settings name it (the day's folder made in it).
  GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), out);
  boxes.rec.clear();
  const QString path = edoc::ExpUKDXMLMilk(nk, 0, true);
  ASSERT_FALSE(path.isEmpty()) << (boxes.rec.journal.isEmpty() ? std::string() : boxes.rec.journal.last().text.toStdString());
  EXPECT_TRUE(path.startsWith(out + QStringLiteral("/Out/2024-03-15/"))) << path.toStdString();
  ExpectReceiverTakes(path, QStringLiteral("ON_KORSCHFDOPPR_1_996_01_05_01_03.xsd"), QStringLiteral("УКД"));
  // Read by Python's ElementTree, which decodes by the declaration.
  const QJsonObject o = runPythonJson(QStringLiteral(
                                          "import json, sys, xml.etree.ElementTree as ET\n"
                                          "d = ET.parse(sys.argv[1]).getroot().find('Документ')\n"
                                          "t = d.find('ТаблКСчФ'); lines = t.findall('СведТов')\n"
                                          "s = lines[0].find('СтТовУчНал') if lines else None\n"
                                          "print(json.dumps({'lines': len(lines), 'after': lines[0].get('КолТовПосле') if lines else '',\n"
                                          "  'before_sum': s.get('СтоимДоИзм') if s is not None else '',\n"
                                          "  'after_sum': s.get('СтоимПослеИзм') if s is not None else '',\n"
                                          "  'less': s.get('СтоимУм') if s is not None else '',\n"
                                          "  'total_less': t.find('ВсегоУм').get('СтТовУчНалВсего'),\n"
                                          "  'number': d.find('СвКСчФ/СчФ').get('НомерСчФ'),\n"
                                          "  'date': d.find('СвКСчФ/СчФ').get('ДатаСчФ')}, ensure_ascii=False))\n"),
                                      {path})
                              .object();
  EXPECT_EQ(o["lines"].toInt(), 1);
  EXPECT_EQ(o["after"].toString(), QStringLiteral("2.000"));
  EXPECT_EQ(o["before_sum"].toString(), QStringLiteral("300.00"));
  EXPECT_EQ(o["after_sum"].toString(), QStringLiteral("200.00"));
  EXPECT_EQ(o["less"].toString(), QStringLiteral("100.00"));
  EXPECT_EQ(o["total_less"].toString(), QStringLiteral("100.00"));
  EXPECT_EQ(o["number"].toString(), QString::number(n));
  EXPECT_EQ(o["date"].toString(), QStringLiteral("15.03.2024"));
}

TEST_F(ProgramFolderEdoc, TodaysInvoiceAsTheTransferDocument) { check(false, false); }
TEST_F(ProgramFolderEdoc, TodaysInvoiceFromTheDatabase) { check(true, false); }
TEST_F(ProgramFolderEdoc, TodaysInvoiceAsTheEntrepreneursTaxInvoiceAndTorg12) { check(false, true); }
TEST_F(ProgramFolderEdoc, TodaysInvoiceAsTheEntrepreneursTaxInvoiceAndTorg12FromTheDatabase) { check(true, true); }
TEST_F(ProgramFolderEdoc, TheCorrectionOfTodaysInvoice) { checkCorrection(false); }
TEST_F(ProgramFolderEdoc, TheCorrectionOfTodaysInvoiceFromTheDatabase) { checkCorrection(true); }

}  // namespace
}  // namespace lmw::test
