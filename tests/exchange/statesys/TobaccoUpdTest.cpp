// The transfer document with tobacco codes built from a snapshot and code
// rows: the three ways of listing the codes, the forms of seller and signer,
// and the complete file against its schema.
#include <gtest/gtest.h>

#include <QProcess>
#include <functional>
#include <QTemporaryDir>
#include <pugixml.hpp>

#include "common/text/Xml1251.h"
#include "exchange/statesys/edoc/EdocWriters.h"
#include "exchange/statesys/marking/MarkCodes.h"
#include "exchange/statesys/marking/MarkElements.h"
#include "model/docs/NkElem.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

using namespace edoc;

const QString kPack = QStringLiteral("4600000000006");

// 20 packs of one barcode on line 1, one line without codes.
TEdocSnapshot invoice() {
  TEdocSnapshot s;
  s.zn.setN(17);
  s.zn.setD(15), s.zn.setM(3), s.zn.setG(24);
  s.org.setKod(101);
  s.org.setInn(QStringLiteral("3664000001"));
  s.org.setKpp(QStringLiteral("366401001"));
  s.org.setFullName(QStringLiteral("ООО \"Ромашка\""));
  s.org.setAdress(QStringLiteral("Воронеж"));
  s.client.setKod(1005);
  s.client.setName(QStringLiteral("Покупатель"));
  s.client.setInn(QStringLiteral("7701000002"));
  s.client.setKpp(QStringLiteral("770101001"));
  s.client.setAdress(QStringLiteral("Москва"));
  Prihod_2 a;
  a.setNn(501);
  a.setName(QStringLiteral("Сигареты"));
  a.setKol(20);
  a.setCzg(150);
  a.setPnds(20);
  a.setName6(kPack);
  a.setRowNum(1);
  a.setName7(QStringLiteral("пач"));
  a.setName3(QStringLiteral("РОССИЯ"));
  Prihod_2 b = a;
  b.setNn(502);
  b.setName(QStringLiteral("Спички"));
  b.setName6(QStringLiteral("4600000000099"));
  b.setRowNum(2);
  s.lines = {a, b};
  return s;
}

// A code of 40 characters: the first 25 differ by the serial.
TNkElem code(const TEdocSnapshot& s, int serial, int type) {
  const QString text = QStringLiteral("010460000000001321%1").arg(serial, 7, 10, QLatin1Char('0')) +
                       QStringLiteral("93ABCD8005123456");
  return marking::CodeRow(TNkElem::Create02(s.lines[0]), text, type);
}

struct Doc {
  pugi::xml_document doc;
  QString id;
  Doc(const TEdocSnapshot& s, const std::vector<TNkElem>& codes, int pack, const TUpdSettings& set = {}) {
    pugi::xml_document built;
    id = BuildUpdTobacco(s, set, codes, pack,
                         {QDateTime(QDate(2024, 3, 16), QTime(9, 5, 7)),
                          QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD")},
                         built);
    const QByteArray utf8 = XmlAsUtf8(Xml1251Bytes(built));
    EXPECT_TRUE(doc.load_buffer(utf8.constData(), size_t(utf8.size())));
  }
  pugi::xpath_node_set all(const char* xp) const { return doc.select_nodes(xp); }
};

TEST(TobaccoUpd, TheThreeWaysOfListingTheCodes) {
  const TEdocSnapshot s = invoice();
  const std::vector<TNkElem> blocks{code(s, 1, marking::MarkBlock), code(s, 2, marking::MarkBlock)};
  {
    Doc d(s, blocks, 0);
    const auto ids = d.all("//СведТов[1]/ДопСведТов/НомСредИдентТов");
    ASSERT_EQ(ids.size(), 1u);
    const auto nums = d.all("//СведТов[1]/ДопСведТов/НомСредИдентТов/НомУпак");
    ASSERT_EQ(nums.size(), 2u);
    EXPECT_STREQ(nums[0].node().text().get(), "0104600000000013210000001");
    EXPECT_STREQ(nums[1].node().text().get(), "0104600000000013210000002");
    EXPECT_EQ(d.all("//СведТов[2]/ДопСведТов/*").size(), 0u);  // a line without codes
    EXPECT_TRUE(d.id.startsWith(QStringLiteral("ON_NSCHFDOPPRMARK_7701000002_3664000001_20240316_")));
  }
  {
    Doc d(s, blocks, 1);
    const auto ids = d.all("//СведТов[1]/ДопСведТов/НомСредИдентТов");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(QString::fromUtf8(ids[1].node().attribute("ИдентТрансУпак").value()), blocks[1].tl.name2());
    EXPECT_EQ(d.all("//НомУпак").size(), 0u);
  }
  {
    Doc d(s, blocks, 2);
    const auto ids = d.all("//СведТов[1]/ДопСведТов/НомСредИдентТов");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(d.all("//СведТов[1]/ДопСведТов/НомСредИдентТов[1]/НомУпак").size(), 2u);
    EXPECT_TRUE(ids[1].node().first_child().empty());
  }
  {
    // Mixed: the box first as a transport package, then blocks, then packs.
    const std::vector<TNkElem> mixed{code(s, 1, marking::MarkPack), code(s, 2, marking::MarkBlock),
                                     code(s, 3, marking::MarkBox), code(s, 4, 0)};
    Doc d(s, mixed, 2);
    const auto ids = d.all("//СведТов[1]/ДопСведТов/НомСредИдентТов");
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(QString::fromUtf8(ids[0].node().attribute("ИдентТрансУпак").value()), mixed[2].tl.name2());
    EXPECT_STREQ(ids[1].node().child("НомУпак").text().get(), "0104600000000013210000002");
    EXPECT_STREQ(ids[2].node().child("КИЗ").text().get(), "0104600000000013210000001");
    EXPECT_EQ(d.all("//СведТов[1]//НомУпак").size() + d.all("//СведТов[1]//КИЗ").size(), 2u);  // type 0 left out
  }
}

TEST(TobaccoUpd, TheSellerAndSignerAreAnOrganisationEvenWithTwelveDigits) {
  TEdocSnapshot s = invoice();
  s.org.setInn(QStringLiteral("366400000012"));
  TUpdSettings set;
  set.Dolzh = QStringLiteral("Директор");
  Doc d(s, {}, 0, set);
  EXPECT_EQ(d.all("//СвПрод/ИдСв/СвЮЛУч").size(), 1u);
  EXPECT_STREQ(d.doc.select_node("//Подписант/ЮЛ").node().attribute("ИННЮЛ").value(), "366400000012");
  EXPECT_STREQ(d.doc.select_node("//Подписант/ЮЛ").node().attribute("Должн").value(), "Директор");
  EXPECT_EQ(d.all("//ДокПодтвОтгр").size(), 0u);
  EXPECT_EQ(d.all("//ИнфПолФХЖ2").size(), 0u);
  EXPECT_EQ(d.all("//КодТов").size() + d.all("//ДопСведТов[@КодТов]").size(), 0u);
  // The buyer's full name falls back to the name; VAT always applied.
  EXPECT_STREQ(d.doc.select_node("//СвПокуп/ИдСв/СвЮЛУч").node().attribute("НаимОрг").value(), "Покупатель");
  EXPECT_STREQ(d.doc.select_node("//СведТов[1]").node().attribute("НалСт").value(), "20%");
}

TEST(TobaccoUpd, TheCompleteFilePassesItsSchema) {
  QTemporaryDir dir;
  const TEdocSnapshot s = invoice();
  TUpdSettings set;
  set.Dolzh = QStringLiteral("Директор");
  set.Fam = QStringLiteral("Петров");
  set.Im = QStringLiteral("Пётр");
  set.Otch = QStringLiteral("Петрович");
  for (int pack : {0, 1, 2}) {
    const std::vector<TNkElem> codes{code(s, 1, marking::MarkBlock), code(s, 2, marking::MarkBox),
                                     code(s, 3, marking::MarkPack)};
    pugi::xml_document built;
    const QString id = BuildUpdTobacco(s, set, codes, pack, TEdocRun::Fresh(), built);
    const QString path = SaveEdoc(built, dir.path(), id);
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                        fixturePath(QStringLiteral("fixtures/xsd/fns/ON_NSCHFDOPPR_1_997_01_05_01_03.xsd")), path});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0) << pack << ": " << p.readAllStandardError().toStdString();
  }
}

// Lines that share a row, differ only by goods code or barcode, or have no
// row number, and codes of each (with one row that is not a code).
struct CodesOfRows {
  std::vector<Prihod_2> lines;
  std::vector<TNkElem> codes;
};
CodesOfRows codesOfRows() {
  Prihod_2 base;
  base.setNn(501);
  base.setName6(QStringLiteral("4600000000013"));
  base.setRowNum(1);
  const auto lineOf = [&](int row, double nn, const QString& bar) {
    Prihod_2 t = base;
    t.setRowNum(row);
    t.setNn(nn);
    t.setName6(bar);
    return t;
  };
  const QString bar = base.name6(), other = QStringLiteral("4600000000099");
  CodesOfRows f;
  f.lines = {lineOf(1, 501, bar),
             lineOf(2, 501, bar),
             lineOf(1, 502, bar),
             lineOf(1, 501, other),
             lineOf(0, 501, bar),
             lineOf(3, 501, bar),
             lineOf(2, 501, QString()),
             lineOf(4, 0, bar),
             lineOf(-3, 501, bar),
             lineOf(0, 0, other),
             lineOf(5, 501, QString(30, QLatin1Char('X'))),
             lineOf(6, 501, QString(30, QLatin1Char('Y')))};
  // A length byte past the field's 30: read as 30.
  f.lines[11].data()[530] = 40;
  int serial = 0;
  for (const Prihod_2& t :
       {f.lines[0], f.lines[1], f.lines[2], f.lines[3], f.lines[0], f.lines[6], f.lines[1], f.lines[0], f.lines[7],
        f.lines[8], f.lines[9], f.lines[7], f.lines[10], f.lines[10], f.lines[11], f.lines[11]}) {
    f.codes.push_back(
        marking::CodeRow(TNkElem::Create02(t),
                         QStringLiteral("0104600000000013 21%1&<93AB").arg(++serial, 7, 10, QLatin1Char('0')) +
                             QChar(0x1D) + QStringLiteral("8005123456"),
                         marking::MarkPack));
  }
  f.codes.push_back(TNkElem::Create02(f.lines[0]));  // the line itself, no code row
  f.codes.back().tl.setName2(QStringLiteral("not a code"));
  // A goods code of zero in other bytes than a zero is written with: the
  // same number.
  f.codes[8].tl.data()[242 + 3] = 0x5A;
  f.codes[11].tl.data()[242 + 5] = 0x80;
  // Bytes after a barcode's end are not the barcode's.
  f.codes[6].tl.data()[530 + 20] = 'Z';
  f.codes[12].tl.data()[530] = 35;
  f.codes[15].tl.data()[530] = 31;
  // Codes shorter than the cut and of the whole field.
  f.codes[1].tl.setName2(QStringLiteral("0104600000000013"));
  f.codes[4].tl.setName2(QString(156, QLatin1Char('7')));
  f.codes[9].tl.setName2(QString());
  return f;
}

TEST(TobaccoUpd, EachLineTakesTheCodesOfItsOwnRowGoodsAndBarcode) {
  // The codes grouped once by row give each line what matching it against
  // the whole list gives: codes of another row, another goods code, another
  // barcode or not a code row left out, the list's order kept, a line
  // without a row number taking codes of any row.
  const CodesOfRows f = codesOfRows();
  const LineCodes byRow(f.codes);
  for (size_t i = 0; i < f.lines.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<const TNkElem*> want = CodesOfLine(f.codes, f.lines[i]);
    EXPECT_EQ(byRow.of(f.lines[i]), want);
  }
  EXPECT_EQ(CodesOfLine(f.codes, f.lines[0]).size(), 3u);
  EXPECT_EQ(CodesOfLine(f.codes, f.lines[1]).size(), 2u);
  EXPECT_EQ(CodesOfLine(f.codes, f.lines[4]).size(), 6u);
  EXPECT_EQ(CodesOfLine(f.codes, f.lines[7]).size(), 2u);
  EXPECT_EQ(CodesOfLine(f.codes, f.lines[10]).size(), 2u);
  EXPECT_EQ(CodesOfLine(f.codes, f.lines[11]).size(), 2u);
}

TEST(TobaccoUpd, EachLineGetsTheFirstBytesOfItsOwnCodes) {
  // One pass over the list gives each line the cut codes matching it
  // against the whole list gives, in list order, for any cut.
  const CodesOfRows f = codesOfRows();
  for (const size_t keep : {size_t(0), size_t(1), size_t(25), size_t(40), size_t(200)}) {
    const LineCodeBytes cut(f.codes, f.lines, keep);
    for (size_t i = 0; i < f.lines.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "keep " << keep << ", line " << i);
      std::vector<std::string> want, got;
      for (const TNkElem* c : CodesOfLine(f.codes, f.lines[i])) want.emplace_back(c->tl.name2View().substr(0, keep));
      for (const std::string_view v : cut.of(i)) got.emplace_back(v);
      EXPECT_EQ(got, want);
    }
  }
  const LineCodeBytes none({}, f.lines, 25);
  EXPECT_TRUE(none.of(f.lines.size() - 1).empty());
}

TEST(TobaccoUpd, ACodeNamesTheGoodsOfItsLineAsTheDecodedFieldsDo) {
  // The stored bytes compared in place agree with the goods code as a
  // number and the barcode as its text: a zero stored otherwise, bytes
  // past the barcode's length, a length past the field's 30, a last
  // character changed.
  Prihod_2 line;
  line.setNn(501);
  line.setName6(QStringLiteral("460000000000612345678901234567"));  // the field's 30
  constexpr int kNn = 242, kBar = 530;
  struct Case {
    const char* what;
    std::function<void(Prihod_2&)> change;
    bool named;
  };
  const Case cases[] = {
      {"the line's copy", [](Prihod_2&) {}, true},
      {"another goods code", [](Prihod_2& c) { c.setNn(502); }, false},
      {"the barcode's last character", [](Prihod_2& c) { c.data()[kBar + 30] ^= 1; }, false},
      {"a shorter barcode", [](Prihod_2& c) { c.data()[kBar] = 29; }, false},
      {"a length past the field", [](Prihod_2& c) { c.data()[kBar] = 200; }, true},
      {"bytes past the field", [](Prihod_2& c) { c.data()[kBar + 31] ^= 0x55; }, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Prihod_2 code = line;
    k.change(code);
    EXPECT_EQ(marking::GoodsOfLine(line).named(code), k.named);
    EXPECT_EQ(code.nn() == line.nn() && code.name6View() == line.name6View(), k.named);
  }
  // A short barcode: the bytes after it do not count; the goods code zero
  // in either stored form.
  Prihod_2 zero;
  zero.setName6(kPack);
  Prihod_2 code = zero;
  code.data()[kBar + 1 + kPack.size()] = 'X';
  code.data()[kNn + 3] = 7;  // the exponent byte stays 0: still zero
  ASSERT_EQ(code.nn(), 0.0);
  EXPECT_TRUE(marking::GoodsOfLine(zero).named(code));
  code.setName6(kPack.left(12) + QLatin1Char('7'));
  EXPECT_FALSE(marking::GoodsOfLine(zero).named(code));
}

}  // namespace
}  // namespace lmw::test
