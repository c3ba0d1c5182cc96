// The receipt editor's e-document readers on files written in Windows-1251:
// the EDI reader with its marking codes, the XML reader with packages and
// series, the e-document operator's cascade and profiles.
#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <functional>

#include "DocsFixture.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "common/StGCollect.h"
#include "docs/receipts/Prh.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/ini/IniFile.h"

namespace lmw::test {

// Feeds small e-documents in Windows-1251 to the receipt editor and follows their lines into the
// receipt. A load asks for a file, reads its lines, marks the ones that have a goods card, shows a
// preview and, once confirmed, replaces the receipt's body with the marked lines. The fixture
// answers the file question and the preview through callbacks and keeps what was shown. Some tests
// run the whole load, others call ReadEdiLines, MarkEdiLines or LoadEdiLines alone. A derived
// fixture adds a settings file with operator profiles.
class PrhEdi : public DocsFile {
 protected:
  std::unique_ptr<TPrh> prh;
  QString path;
  // One preview. The lines are copied, so their match marks can be checked after the load has gone
  // on.
  struct Shown {
    TEdiKind kind;
    std::vector<TNkElem> lines;
    bool modal, button;
  };
  std::vector<Shown> shown;
  // The answer given to the preview; false plays a cancel.
  bool confirm = true;
  // The start folder passed with each file question, in order.
  QStringList dirs;

  void SetUp() override {
    DocsFile::SetUp();
    prh = std::make_unique<TPrh>(QStringLiteral("FormPrh"));
    prh->CreateCore();
    prh->FEdit = true;
    path = folder.base() + QStringLiteral("/doc.xml");
    prh->askOpenEDI = [this](const QString& title, const QString&, const QString& dir) {
      EXPECT_EQ(title, QStringLiteral("Выбор документа"));
      dirs << dir;
      return path;
    };
    prh->showInfoEDI = [this](TEdiKind k, const std::vector<TNkElem>& l, bool modal, bool button) {
      shown.push_back({k, l, modal, button});
      return confirm;
    };
  }
  // A document in Windows-1251 with the goods lines given.
  void write(const QString& lines, bool withTable = true) {
    // The encoding named in the declaration and the one used to write the bytes have to agree, or
    // the Cyrillic tag names would not be recognised. Without the table the goods lines stand
    // directly in the document element.
    const QString x =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Файл ИдФайл=\"1\"><Документ КНД=\"1115131\">") +
        (withTable ? QStringLiteral("<ТаблСчФакт>") + lines + QStringLiteral("</ТаблСчФакт>") : lines) +
        QStringLiteral("</Документ></Файл>");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cp::toCp1251(x));
  }
  static QString sved(int n, const QString& name, const QString& kol, const QString& cena, const QString& sum,
                      const QString& inner = {}) {
    // The number is filled in first and the five texts in one call, so a percent sign inside a
    // text is not taken for another placeholder.
    return QStringLiteral(
               "<СведТов НомСтр=\"%1\" НаимТов=\"%2\" КолТов=\"%3\" ЦенаТов=\"%4\" СтТовУчНал=\"%5\">%6</СведТов>")
        .arg(n)
        .arg(name, kol, cena, sum, inner);
  }
  static QString info(const QString& id, const QString& val) {
    return QStringLiteral("<ИнфПолФХЖ2 Идентиф=\"%1\" Значен=\"%2\"/>").arg(id, val);
  }
  // Appends a card, so cards stand in the order of the calls; the matching tests depend on that.
  // The reference leads to the card in the list, which lets a test add barcodes or codes
  // afterwards, and is good until the list is emptied.
  Baz& goods(double code) {
    Baz b;
    b.setModel(code);
    b.setName(QStringLiteral("Карточка %1").arg(code));
    b.setZ_c(1);
    b.setP_c(2);
    TStGCollect& l = prh->StGBaza();
    l.AtInsert(l.Count(), std::make_unique<TBzElem>(TBzElem::Create05(b, false, l.Count())));
    return prh->BazaItem(l.Count() - 1)->b;
  }
  const Prihod_2& body(int i) const { return prh->BodyItem(i)->tl; }
};

const QString kPack = QStringLiteral("(01)04600000000017(21)ABCDEFG(8005)123456");

TEST_F(PrhEdi, EdiLinesTheirBarcodesAndMarkingCodes) {
  write(
      sved(3, "Сигареты", "2", "90", "200",
           info("Для1С_Штрихкод", "04600000000024;abc") + "<ДопСведТов><НомСредИдентТов><НомУпак>" + kPack +
               "</НомУпак><НомУпак>P2</НомУпак><НомУпак>P3</НомУпак>"
               "</НомСредИдентТов><НомСредИдентТов><НомУпак>P4</НомУпак><НомУпак>P5</НомУпак></НомСредИдентТов></"
               "ДопСведТов>") +
      sved(3, "Повтор", "1", "1", "1") +
      sved(1, "Блок", "1", "50", "60",
           "<ДопСведТов><НомСредИдентТов><НомУпак>" + kPack + "</НомУпак></НомСредИдентТов></ДопСведТов>") +
      sved(2, "Без количества", "0", "10", "100") +
      sved(
          4, "Транспорт", "1", "1", "1",
          "<ДопСведТов><НомСредИдентТов ИдентТрансУпак=\"T1\"/><НомСредИдентТов ИдентТрансУпак=\"T2\"/></ДопСведТов>"));
  std::vector<TNkElem> l = prh->ReadEdiLines(TEdiKind::EDI, path, true);
  ASSERT_EQ(l.size(), 4u);  // the second line numbered 3 is dropped
  // Keyed by line number, so the checks do not depend on the order of the result. The pointers
  // lead into l, which must stay unchanged.
  std::map<int, const Prihod_2*> by;
  for (const TNkElem& e : l) by[static_cast<int>(e.tl.nn())] = &e.tl;
  const Prihod_2& cig = *by.at(3);
  EXPECT_EQ(cig.name(), QStringLiteral("Сигареты"));
  // The barcode field holds two parts split by a semicolon. The one of 14 characters is taken and
  // its leading zero dropped.
  EXPECT_EQ(cig.name6(), QStringLiteral("4600000000024"));  // from the 14-character part
  // Comes from the pack code: the 14 digits after (01), again without the leading zero.
  EXPECT_EQ(cig.name61(), QStringLiteral("4600000000017"));
  EXPECT_EQ(cig.box1(), 5);
  // The sum divided by the quantity, 200 / 2. The price stated in the file, 90, goes to cz.
  EXPECT_EQ(cig.czg(), 100);
  EXPECT_EQ(cig.cz(), 90);
  const Prihod_2& block = *by.at(1);
  EXPECT_EQ(block.name61(), QStringLiteral("4600000000017"));
  EXPECT_EQ(block.name6(), QStringLiteral("4600000000017"));  // no barcode of its own
  EXPECT_EQ(by.at(2)->czg(), 0);                              // no quantity, no price
  EXPECT_EQ(by.at(4)->box1(), 2);
  ASSERT_EQ(prh->ListDocMark.size(), 8u);  // 5 packs, 1 pack, 2 transport packages
  QStringList codes;
  for (const TPrh::TDocMark& m : prh->ListDocMark) codes << m.tl.name2();
  EXPECT_TRUE(codes.contains(kPack));
  EXPECT_TRUE(codes.contains(QStringLiteral("P5")));
  EXPECT_TRUE(codes.contains(QStringLiteral("T2")));
  int ofCig = 0;
  // A mark carries the name of its goods line, which is how marks are told apart by goods here.
  for (const TPrh::TDocMark& m : prh->ListDocMark) ofCig += m.tl.name() == QStringLiteral("Сигареты");
  EXPECT_EQ(ofCig, 5);
}

TEST_F(PrhEdi, EdiLoadReplacesTheLinesWithMatchedCardsAndNeverMatchesAnEmptyBarcode) {
  goods(2000);  // no barcode: an empty key must not take it
  goods(2001).setName6(QStringLiteral("4600000000017"));
  TStGCollect& b = prh->StGBody();
  Prihod_2 old;
  old.setNn(1);
  // A line already in the receipt, there to show that loading replaces the body and does not add
  // to it.
  b.AtInsert(0, std::make_unique<TNkElem>(TNkElem::Create02(old)));
  write(sved(1, "Вода", "3", "10", "36", info("штрихкод", "4600000000017")) + sved(2, "Без кода", "1", "5", "6"));
  prh->LoadOfEDI(false);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].modal);
  EXPECT_TRUE(shown[0].button);
  ASSERT_EQ(shown[0].lines.size(), 2u);
  // c1 tells which comparison found the card; 0 means none did.
  EXPECT_EQ(shown[0].lines[0].c1, 1);
  EXPECT_EQ(shown[0].lines[1].c1, 0);
  EXPECT_EQ(InfoEdiCell(TEdiKind::EDI, shown[0].lines[0], 3), QStringLiteral("12.00"));
  // The old line is gone, and the line without a card is shown in the preview but not loaded.
  ASSERT_EQ(prh->StGBody().Count(), 1);
  EXPECT_EQ(body(0).nn(), 2001);
  EXPECT_EQ(body(0).kol(), 3);
  // 36 / 3 = 12, from the sum with tax and not from the stated price of 10.
  EXPECT_EQ(body(0).cz(), 12);  // the price with tax
  EXPECT_EQ(dirs[0], QStringLiteral("\\In"));

  // Viewing: no wait, no button, the lines stay, the marks are read again.
  prh->ListDocMark.push_back({});
  prh->LoadOfEDI(true);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FALSE(shown[1].modal);
  EXPECT_FALSE(shown[1].button);
  // The entry put in by hand before the call is gone. The file has no marking codes, so reading it
  // leaves the list empty.
  EXPECT_TRUE(prh->ListDocMark.empty());
  EXPECT_EQ(prh->StGBody().Count(), 1);

  // Cancelled preview: nothing changes.
  confirm = false;
  // The preview is refused after the file has been read, and the body keeps the line of the first
  // load.
  prh->LoadOfEDI(false);
  EXPECT_EQ(prh->StGBody().Count(), 1);
}

TEST_F(PrhEdi, AFileWithoutTheGoodsTableShowsAndLoadsNothing) {
  // Well formed, but the goods line is outside the table the reader looks for.
  write(sved(1, "Вода", "3", "10", "36"), false);
  prh->LoadOfEDI(false);
  EXPECT_TRUE(shown.empty());
  // The helper puts this text inside the table, so the tag is never closed and the document is not
  // valid XML.
  write("<Файл");
  prh->LoadOfEDI(false);
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(boxes.rec.journal.isEmpty());  // the reader's error is shown
}

TEST_F(PrhEdi, XmlPackagesSeriesAndLoadingWithoutPrices) {
  goods(3000);  // no supplier code
  Baz& k = goods(3001);
  k.setName5(QStringLiteral("K-1"));
  // 24 pieces at 12 to a package make 2 packages. A piece costs 240 / 24 = 10 with tax, a package
  // 10 * 12 = 120. The price of 8 stated in the file appears in none of the cells checked below.
  write(sved(1, "Пиво", "24", "8", "240",
             "<ДопСведТов КодТов=\"K-1\"/>" + info("Коэффициент", "12") + info("БазоваяЕдиница", "бут") +
                 info("Серия", "Партия 5,01.02.2024-01.08.2024")) +
        sved(2, "Без кода", "1", "1", "1"));
  const std::vector<TNkElem> l = prh->ReadEdiLines(TEdiKind::XML, path, false);
  ASSERT_EQ(l.size(), 2u);
  const TNkElem& beer = l[0];
  // The series text carries two dates: the earlier goes to dt_pr, the later to dt_r.
  EXPECT_EQ(beer.tl.dt_pr(), DMYToPackDate(1, 2, 24));
  EXPECT_EQ(beer.tl.dt_r(), DMYToPackDate(1, 8, 24));
  // Column 9 begins with 0102, the day and month of the first date, rather than with the batch
  // name from the file.
  const QStringList cells{InfoEdiCell(TEdiKind::XML, beer, 2), InfoEdiCell(TEdiKind::XML, beer, 3),
                          InfoEdiCell(TEdiKind::XML, beer, 5), InfoEdiCell(TEdiKind::XML, beer, 6),
                          InfoEdiCell(TEdiKind::XML, beer, 7), InfoEdiCell(TEdiKind::XML, beer, 8),
                          InfoEdiCell(TEdiKind::XML, beer, 9)};
  EXPECT_EQ(cells,
            (QStringList{"2", "120.00", "12", QStringLiteral("бут"), "24", "10.00", "0102, 01.02.2024 - 01.08.2024"}));
  EXPECT_EQ(InfoEdiTitles(TEdiKind::XML)[2], QStringLiteral("Кол-во упаковок"));

  // The second argument leaves out the prices: cz and cen are 0 below, while the quantity and the
  // dates still come through.
  prh->LoadOfXML(false, true);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].lines[1].c1, 0);  // the empty code matches no card
  ASSERT_EQ(prh->StGBody().Count(), 1);
  EXPECT_EQ(body(0).nn(), 3001);
  // The receipt counts pieces, 24, not the 2 packages of the preview.
  EXPECT_EQ(body(0).kol(), 24);
  EXPECT_EQ(body(0).cz(), 0);
  EXPECT_EQ(body(0).cen(), 0);
  EXPECT_EQ(body(0).dt_r(), DMYToPackDate(1, 8, 24));
  EXPECT_EQ(body(0).dat_real(), PackDateToDate(DMYToPackDate(1, 8, 24)));
  // The folder of the file chosen is where the next dialog starts.
  const ini::IniFile g(globals().DirCommon + QStringLiteral("/Global.ini"));
  EXPECT_EQ(g.readString(QStringLiteral("EDI"), QStringLiteral("DirXML"), QString()),
            QDir(folder.base()).absolutePath());
  prh->LoadOfXML(false, false);
  EXPECT_EQ(dirs.last(), QDir(folder.base()).absolutePath());
  // The second load of the same file replaces the line of the first one, this time with the price
  // of a piece, 240 / 24.
  ASSERT_EQ(prh->StGBody().Count(), 1);
  EXPECT_EQ(body(0).cz(), 10);
}

// Adds the operator's settings. The base SetUp goes first, since it prepares the store this file
// is written to. Sections with a number are profiles and the number is the profile's code; Config
// holds the common switch.
class PrhSbis : public PrhEdi {
 protected:
  void SetUp() override {
    PrhEdi::SetUp();
    QFile f(globals().DirCommon + QStringLiteral("/EDI.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        cp::toCp1251(QStringLiteral("[Config]\r\nFlagUse=1\r\n[3]\r\nName=Табак\r\nUseTobacco=1\r\n"
                                    "[5]\r\nDirIn=/x\r\n[7]\r\nName=Блоки\r\nDivPack=1\r\n")));
  }
};

TEST_F(PrhSbis, ProfilesOfTheSettingsFile) {
  EXPECT_TRUE(SbisMenuOn());
  const std::vector<TSbisProfile> p = SbisProfiles();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].Code, 3);
  EXPECT_EQ(p[0].Name, QStringLiteral("Табак"));
  EXPECT_TRUE(p[0].UseTobacco);
  // A profile without a name is shown under its number.
  EXPECT_EQ(p[1].Name, QStringLiteral("5"));
  EXPECT_EQ(p[1].DirIn, QStringLiteral("/x"));
  EXPECT_TRUE(p[2].DivPack);
  // No section has this code, so the profile comes back with its switches off.
  EXPECT_FALSE(SbisProfile(0).DivPack);
}

TEST_F(PrhSbis, TheCascadeFindsCodesAndBlocksLoadInPieces) {
  goods(4000).setName51(QStringLiteral("M-51"));
  Baz& block = goods(4001);
  block.setName61(QStringLiteral("4600000000024"));
  // Ten pieces to a block, used for splitting blocks under profile 7, which has DivPack set.
  block.setMip61(10);
  goods(4002).setName6(QStringLiteral("4600000000031"));
  write(sved(1, "По коду", "2", "1", "6",
             "<ДопСведТов КодТов=\"M-51\" НаимЕдИзм=\"шт\" КрНаимСтрПр=\"КИТАЙ\"/><СвТД НомерТД=\"10702/1\"/>") +
        sved(2, "Блоки", "3", "90", "300", info("штрихкод", "4600000000024")) +
        sved(3, "Ноль блоков", "0", "90", "300", info("штрихкод", "4600000000024")) +
        sved(4, "КИЗ", "1", "1", "1",
             "<ДопСведТов><НомСредИдентТов><НомУпак>01046000000000319</НомУпак><КИЗ>0104600000000031X</КИЗ>"
             "</НомСредИдентТов></ДопСведТов>") +
        sved(5, "Никто", "1", "1", "1"));
  prh->LoadOfSBIS(false, 7, QStringLiteral("Блоки"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, TEdiKind::SBIS);
  std::map<int, const TNkElem*> by;
  for (const TNkElem& e : shown[0].lines) by[static_cast<int>(e.tl.nn())] = &e;
  // Found by the supplier code in name51, the fifth comparison.
  EXPECT_EQ(by.at(1)->c1, 5);
  EXPECT_EQ(by.at(1)->tl.name7(), QStringLiteral("шт"));
  EXPECT_EQ(by.at(1)->tl.name4(), QStringLiteral("КИТАЙ"));
  EXPECT_EQ(by.at(1)->tl.name3(), QStringLiteral("10702/1"));
  // Found by the block barcode in name61, which is also what makes the load split the quantity
  // into pieces.
  EXPECT_EQ(by.at(2)->c1, 2);
  // Taken from the digits after 01 in the КИЗ, without the leading zero. The barcode then finds
  // card 4002 by its name6.
  EXPECT_EQ(by.at(4)->tl.name6(), QStringLiteral("4600000000031"));  // the КИЗ wins over the pack
  EXPECT_EQ(by.at(4)->c1, 1);
  EXPECT_EQ(by.at(5)->c1, 0);
  EXPECT_TRUE(prh->ListDocMark.empty());  // no tobacco in this profile
  // Five lines came in; the one without a card is left out.
  ASSERT_EQ(prh->StGBody().Count(), 4);
  std::map<QString, const Prihod_2*> lines;
  // Two loaded lines belong to card 4001, so the key joins the card's code with the quantity.
  for (int i = 0; i < 4; ++i)
    lines[QString::number(body(i).nn()) + QLatin1Char('/') + QString::number(body(i).kol())] = &body(i);
  ASSERT_TRUE(lines.count("4000/2"));
  // 6 / 2 = 3, with no split into pieces, as the card was not found by a block barcode.
  EXPECT_EQ(lines.at("4000/2")->cz(), 3);
  ASSERT_TRUE(lines.count("4001/30"));
  // Three blocks of ten make 30 pieces. A block costs 300 / 3 = 100, a piece 100 / 10 = 10.
  EXPECT_EQ(lines.at("4001/30")->cz(), 10);  // a piece of a block at its price with tax
  ASSERT_TRUE(lines.count("4001/0"));
  EXPECT_EQ(lines.at("4001/0")->cz(), 0);  // no blocks: no price of a piece
  EXPECT_TRUE(lines.count("4002/1"));
}

TEST_F(PrhSbis, EachComparisonOfTheCascadeAndTheFirstCardDecides) {
  // One comparison in isolation: the card gets a single field, the line a barcode or a code, and
  // c1 is the number of the comparison expected to succeed. Comparisons 1 to 3 look for the
  // barcode, 4 to 8 for the supplier code; name6 takes part in both, as 1 and as 8.
  struct Case {
    int c1;
    std::function<void(Baz&)> card;
    QString barcode, code;
  };
  const std::vector<Case> cases{
      {1, [](Baz& b) { b.setName6(QStringLiteral("111")); }, QStringLiteral("111"), QString()},
      {2, [](Baz& b) { b.setName61(QStringLiteral("222")); }, QStringLiteral("222"), QString()},
      {3, [](Baz& b) { b.setName62(QStringLiteral("333")); }, QStringLiteral("333"), QString()},
      {4, [](Baz& b) { b.setName5(QStringLiteral("C4")); }, QString(), QStringLiteral("C4")},
      {5, [](Baz& b) { b.setName51(QStringLiteral("C5")); }, QString(), QStringLiteral("C5")},
      {6, [](Baz& b) { b.setName8(QStringLiteral("C6")); }, QString(), QStringLiteral("C6")},
      {7, [](Baz& b) { b.setName_fs(QStringLiteral("C7")); }, QString(), QStringLiteral("C7")},
      {8, [](Baz& b) { b.setName6(QStringLiteral("C8")); }, QString(), QStringLiteral("C8")},
      {0, [](Baz&) {}, QString(), QString()},  // empty keys match the card without any
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c1);
    // A card left from the case before could match first.
    prh->StGBaza().FreeAll();
    // A card with no keys stands ahead of the tested one. If an empty key matched an empty field,
    // this card would be taken and c1 would be wrong.
    goods(5000);
    c.card(goods(5001));
    std::vector<TNkElem> l(1, TNkElem::CreateDef());
    l[0].tl.setName6(c.barcode);
    l[0].tl.setName5(c.code);
    prh->MarkEdiLines(TEdiKind::SBIS, l);
    EXPECT_EQ(l[0].c1, c.c1);
  }
  // One barcode on an earlier card's block and a later card's own barcode:
  // the earlier card decides.
  prh->StGBaza().FreeAll();
  goods(6000).setName61(QStringLiteral("999"));
  goods(6001).setName6(QStringLiteral("999"));
  std::vector<TNkElem> l(1, TNkElem::CreateDef());
  l[0].tl.setName6(QStringLiteral("999"));
  prh->MarkEdiLines(TEdiKind::SBIS, l);
  // The search goes card by card, with the comparisons inside. Were each comparison tried over the
  // whole list first, card 6001 would win with 1.
  EXPECT_EQ(l[0].c1, 2);
}

// A supplier's lines find their cards by key: the first card of the list
// with it, as a walk of the list in its order finds, but looking at that
// card alone (a file of hundreds of lines over a shop's thousands of goods).
TEST_F(PrhSbis, LinesFindTheFirstCardOfTheirKeyLookingAtItAlone) {
  // c1 holds the expected mark of the four lines in order, loaded the codes of the cards that
  // reach the receipt, in ascending order.
  struct Case {
    TEdiKind kind;
    std::array<int, 4> c1;
    std::vector<double> loaded;
  };
  // The kinds search by different keys. EDI compares the barcode with name6 alone, so B5 goes to
  // 7008 and the block barcode of 7005 is ignored. XML compares the supplier code with name5
  // alone. SBIS uses the full cascade.
  const Case cases[] = {
      // The block barcode of 7005 comes before 7008's own; 7002's code
      // before 7009's extra code.
      {TEdiKind::SBIS, {3, 4, 0, 7}, {7002, 7003, 7005}},
      {TEdiKind::EDI, {1, 0, 0, 0}, {7008}},
      {TEdiKind::XML, {0, 1, 0, 0}, {7003}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    prh->StGBaza().FreeAll();
    // The codes run from 7000 to 7009, so the position in the list is the last digit of the code.
    for (int i = 0; i < 10; ++i) goods(7000 + i);
    prh->BazaItem(2)->b.setName_fs(QStringLiteral("A9"));
    prh->BazaItem(3)->b.setName5(QStringLiteral("A3"));
    prh->BazaItem(5)->b.setName62(QStringLiteral("B5"));
    prh->BazaItem(8)->b.setName6(QStringLiteral("B5"));
    prh->BazaItem(9)->b.setName5(QStringLiteral("A3"));
    prh->BazaItem(9)->b.setName8(QStringLiteral("A9"));
    std::vector<TNkElem> l(4, TNkElem::CreateDef());
    l[0].tl.setName6(QStringLiteral("B5"));
    l[1].tl.setName5(QStringLiteral("A3"));
    l[2].tl.setName6(QStringLiteral("none"));
    // No card has this barcode, so under SBIS the line falls through to its supplier code. A9 is
    // in name_fs of 7002 and in name8 of 7009; the earlier card gives 7, although name8 is
    // compared before name_fs.
    l[3].tl.setName6(QStringLiteral("X"));
    l[3].tl.setName5(QStringLiteral("A9"));
    for (size_t k = 0; k < l.size(); ++k) l[k].tl.setKol(double(k + 1));
    // The counter keeps running over the cases, so the checks use the difference from here.
    const int64_t before = prh->ItemsLookedAt();
    prh->MarkEdiLines(c.kind, l);
    for (size_t k = 0; k < l.size(); ++k) EXPECT_EQ(l[k].c1, c.c1[k]) << k;
    // One card for each line that has one (23 cards for the SBIS lines
    // when each line reads the list up to its card).
    EXPECT_EQ(prh->ItemsLookedAt() - before, int64_t(c.loaded.size()));
    prh->LoadEdiLines(c.kind, l, false, false);
    std::vector<double> codes;
    // The body is not emptied between the cases. The codes match because the load replaces the
    // lines of the case before.
    for (int i = 0; i < prh->StGBody().Count(); ++i) codes.push_back(body(i).nn());
    // Sorted so that the order of the loaded lines does not matter.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, c.loaded);
    // Loading looks at the card of each matched line once more, so SBIS ends with 6 and EDI and
    // XML with 2.
    EXPECT_EQ(prh->ItemsLookedAt() - before, 2 * int64_t(c.loaded.size()));
  }
}

}  // namespace lmw::test
