// The invoice's text file and the two collecting DBF exports, read back by
// dbfread as the receiving programs read them: fields, types, lengths, one
// record's values and the language byte; the proposed names, the growing
// date range and the refusal to mix the two collections.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "DocsFixture.h"
#include "base/text/CodePage.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklExport.h"
#include "model/docs/NkElem.h"
#include "common/office/DbfReadBack.h"
#include "support/TestUtil.h"

namespace lmw::test {

namespace {

// Exports an invoice as text and as two kinds of DBF table, then compares the bytes, or what
// dbfread returns, with fixed expectations. A Start call begins the work file and ListDBF with the
// invoice now in nk, Continue adds the current one, and the End call offers the collected file for
// saving. Tests therefore change the header through invoice() between these calls. The fixture's
// save hook records each proposed name and answers with saveTo. JSON arrays are rendered here on
// one line so that whole field lists and records compare as single strings.
QString compact(const QJsonValue& v) {
  return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
}

}  // namespace

class NaklExports : public DocsFile {
 protected:
  std::unique_ptr<TNakl> nk;
  // Refers to the export object obtained for *nk and is not owned by the fixture.
  TNaklExport* ex = nullptr;
  QStringList proposed;
  QString saveTo;

  void SetUp() override {
    DocsFile::SetUp();
    Pk org;
    org.setName(QStringLiteral("Фирма"));
    org.setInn(QStringLiteral("7701234567"));
    source.cards[101] = org;
    Pk kl;
    kl.setName(QStringLiteral("Почта"));
    kl.setDogNum(QStringLiteral("Д-17/ПР"));
    kl.setDogDateBegin(fromQDate(QDate(2023, 12, 1)));
    source.cards[1005] = kl;
    globals().DecimalSeparator = QLatin1Char('.');
    nk = std::make_unique<TNakl>(QStringLiteral("FormNakl"));
    nk->CreateCore();
    ex = &NaklExport(*nk);
    // The hook reads saveTo when it is called, so a test has to set the path before the click that
    // saves.
    ex->saveDialog = [this](const QString& name) {
      proposed << name;
      return saveTo;
    };
    invoice(57, 14, 1005);
    Prihod_2 a = line(1013, QStringLiteral("Вода минеральная___"), 10, 130);
    // The price of 130 includes this 20 percent: the Post table shows 130 / 1.2 = 108.33 as the
    // price and 1300 * 20 / 120 = 216.67 as the tax.
    a.setPnds(20);
    a.setKmp(6);
    a.setSek(2);
    a.setS(4);
    // The text is 56 characters long, more than the 40 of NOM_SRT. The Post record splits it
    // there: 11 characters and 29 x's go to NOM_SRT, the other 11 x's and the last word to
    // WHO_SRT.
    a.setName2(QStringLiteral("Сертификат ") + QString(40, QLatin1Char('x')) + QStringLiteral("Орган"));
    // The surrounding blanks are dropped in the table, so the code fills the 13 characters of
    // BARCODE1 exactly.
    a.setName6(QStringLiteral(" 4601234567890 "));
    // ED_IZM is five characters wide, so the Post table keeps only the first five letters, while
    // the text file has the whole word.
    a.setName7(QStringLiteral("бутылка"));
    nk->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(a)));
  }
  // Changes the header only. The body line stays, so all invoices of one collection carry the same
  // goods and differ in number, date and client.
  void invoice(int32_t n, int day, int32_t kod) {
    nk->zn.setN(n);
    nk->zn.setD(static_cast<uint8_t>(day));
    nk->zn.setM(3);
    nk->zn.setG(24);
    nk->zn.setKod(kod);
    nk->zn.setOrg_code(0);
  }
};

TEST_F(NaklExports, TextFileOfTheInvoice) {
  saveTo = QDir(globals().DirTemp).filePath(QStringLiteral("copy.txt"));
  nk->zn.setKod(1001);
  nk->zn.setPl(QStringLiteral("Петров"));
  ex->MenuSaveToFileClick();
  // The expected text is converted to code page 1251 first, because the file is compared byte for
  // byte. The underscores that end the goods name do not reach the file.
  const QByteArray want = cp::toCp1251(
      QStringLiteral("ШАПКА;\r\n57;14.03.24;Петров;\r\nТАБЛИЧНАЯ ЧАСТЬ;\r\n"
                     "1013;Вода минеральная;10.00;130.00;130.00;6.00;2;0;20.00;0.00;4;Сертификат ") +
      QString(40, QLatin1Char('x')) + QStringLiteral("Орган;бутылка;;\r\n"));
  EXPECT_EQ(readFile(TNaklExport::DocumPath()), want);
  // The proposed name is built from the invoice number, 57.
  EXPECT_EQ(proposed, QStringList{QStringLiteral("Накладная_57.txt")});
  EXPECT_EQ(readFile(saveTo), want);
  // Without lines the header part stays.
  nk->StGBody().FreeAll();
  ex->MenuSaveToFileClick();
  EXPECT_EQ(readFile(TNaklExport::DocumPath()),
            cp::toCp1251(QStringLiteral("ШАПКА;\r\n57;14.03.24;Петров;\r\nТАБЛИЧНАЯ ЧАСТЬ;\r\n")));
}

TEST_F(NaklExports, RussianPostTableReadBack) {
  ex->MenuNDS_ON = false;
  ex->MenuExpPostStartClick();
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Экспорт документа завершен."));
  // Marked with the page of its text, which dbfread takes from the mark.
  const QJsonObject o = ReadWithDbfread(TNaklExport::WorkFile(), QString());
  EXPECT_EQ(o.value("language").toInt(), 0x65);
  EXPECT_EQ(compact(o.value("fields")),
            QStringLiteral(R"([["INN_KONT","C",10,0],["NOM_DOG","C",10,0],["DATE_DOG","D",8,0],["NOM_DOC","C",40,0],)"
                           R"(["DATE_DOC","D",8,0],["NOM_PP","N",10,0],["PROD_NAME1","C",80,0],["BARCODE1","C",13,0],)"
                           R"(["BARCODE2","C",5,0],["ED_IZM","C",5,0],["ED_IZMOKEY","C",3,0],["ED_IZMWRLD","C",3,0],)"
                           R"(["KOL","N",14,3],["PRICE","N",15,2],["RATE_NDS","N",15,2],["SUMM_NDS","N",15,2],)"
                           R"(["DATE_OUT","D",8,0],["PRC_OUT","N",15,2],["PRC_DOWN","N",15,2],["CODE_VND1","C",20,0],)"
                           R"(["CODE_VND","N",15,0],["OBLIGATORY","L",1,0],["COD_OTD","C",6,0],["NOM_SRT","C",40,0],)"
                           R"(["DATE_SRT","D",8,0],["WHO_SRT","C",80,0],["DT_SRT_OUT","D",8,0],["PROD_NAME2","C",30,0],)"
                           R"(["CODE_VND2","N",15,0],["CODE_NAKL","N",15,0],["SUMM_TOTAL","N",15,2]])"));
  const QJsonArray recs = o.value("records").toArray();
  // The table holds a record per goods line, and this invoice has a single line.
  ASSERT_EQ(recs.size(), 1);
  // Texts the Post reads in 866; the price without VAT, the total with it.
  EXPECT_EQ(compact(recs[0]),
            QStringLiteral(R"(["7701234567","Д-17/ПР","2023-12-01","57","2024-03-14","1","","4601234567890",)"
                           R"("","бутыл","796","PCE","10.0","108.33","20.0","216.67",null,"0.0","0.0","1013","57",)"
                           R"("False","","Сертификат xxxxxxxxxxxxxxxxxxxxxxxxxxxxx",null,"xxxxxxxxxxxОрган",null,"",)"
                           R"("0","57","1300.0"])"));
}

TEST_F(NaklExports, ShortTableCollectsInvoicesAndProposesItsName) {
  // Start already takes invoice 57, so two Continue calls make three records.
  ex->MenuExpDBFStartClick();
  invoice(58, 9, 1005);
  ex->MenuExpDBFContinueClick();
  // With days 14, 9 and 20 collected, the proposed name is RM followed by month 03, first day 09
  // and last day 20.
  invoice(59, 20, 1005);
  ex->MenuExpDBFContinueClick();
  const QJsonObject o = ReadWithDbfread(TNaklExport::WorkFile(), QString());
  // The short table carries another language byte than the Post table's 0x65.
  EXPECT_EQ(o.value("language").toInt(), 0x26);
  EXPECT_EQ(compact(o.value("fields")),
            QStringLiteral(R"([["DATE","D",8,0],["D_NUM","C",10,0],["KIND","C",8,0],["COUNT","N",14,3],)"
                           R"(["PRICE","N",15,2],["SUM","N",15,2],["TAX","N",2,0],["TAX_SUM","N",15,2],)"
                           R"(["GRUZ_CNO","C",8,0]])"));
  const QJsonArray recs = o.value("records").toArray();
  ASSERT_EQ(recs.size(), 3);
  // Records keep the order of collecting, not of dates: invoice 58 of 9 March stays second, after
  // 57 of 14 March.
  EXPECT_EQ(compact(recs[1]),
            QStringLiteral(R"(["2024-03-09","58","1013","10.0","130.0","1300.0","20","216.67","1005"])"));
  EXPECT_EQ(ex->ListDBF.size(), 3);
  EXPECT_EQ(ex->ListDBF[1], QStringLiteral("Накладная номер 58 от 09.03.24 Почта\n\r"));
  // The earlier second invoice lowered the first day of the name.
  EXPECT_EQ(ex->ShortFileName(), QStringLiteral("RM030920.dbf"));
  saveTo = QDir(globals().DirTemp).filePath(QStringLiteral("out.dbf"));
  QStringList shown;
  ex->showList = [&shown](const QString& caption, const QStringList& lines) { shown << caption << lines; };
  ex->MenuExpDBFEndClick();
  EXPECT_EQ(proposed, QStringList{QStringLiteral("RM030920.dbf")});
  // The work file is copied unchanged to the chosen path.
  EXPECT_EQ(readFile(saveTo), readFile(TNaklExport::WorkFile()));
  // One caption and five lines, the last of them the total.
  ASSERT_EQ(shown.size(), 6);
  EXPECT_EQ(shown[0], QStringLiteral("Список документов"));
  EXPECT_EQ(shown[5], QStringLiteral("Всего 3 документов"));
}

// The Post name joins the firm's INN with 21.03.24, the date of the second invoice and not of the
// first. Adding to a collection of the other kind must leave the file and the list as they were.
TEST_F(NaklExports, PostNameAndMixingRefused) {
  ex->MenuExpPostStartClick();
  invoice(60, 21, 1005);
  ex->MenuExpPostContinueClick();
  EXPECT_EQ(ex->PostFileName(), QStringLiteral("7701234567_210324.dbf"));
  const QByteArray before = readFile(TNaklExport::WorkFile());
  // Drops the messages of the earlier exports, so that the journal below holds the refusal alone.
  boxes.rec.clear();
  ex->MenuExpDBFContinueClick();
  EXPECT_EQ(readFile(TNaklExport::WorkFile()), before);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("файл другого вида")));
  EXPECT_EQ(ex->ListDBF.size(), 2);
  // A start of the other kind replaces the collection.
  ex->MenuExpDBFStartClick();
  // Two invoices were listed before; only the one taken by this Start remains.
  EXPECT_EQ(ex->ListDBF.size(), 1);
  boxes.rec.clear();
  // The refusal works in the other direction too: the work file now holds the short table.
  ex->MenuExpPostContinueClick();
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("файл другого вида")));
}

TEST_F(NaklExports, PostAddingWithoutACollectionGoesOnSilently) {
  // Makes sure no work file is there before Continue is called.
  QFile::remove(TNaklExport::WorkFile());
  boxes.rec.clear();
  ex->MenuExpPostContinueClick();
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  EXPECT_TRUE(ex->ListDBF.isEmpty());
}

}  // namespace lmw::test
