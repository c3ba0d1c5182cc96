// The transfer documents written straight into their bytes are the files
// their trees give, byte for byte: every value form of the builders (texts,
// record fields, numbers) over odd characters, and whole documents over the
// settings, the participant forms and the three ways of listing codes.
#include <gtest/gtest.h>

#include <QDate>
#include <pugixml.hpp>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/text/StrUtils.h"
#include "base/dates/DateTime.h"
#include "common/text/Xml1251.h"
#include "common/text/Xml1251Writer.h"
#include "exchange/statesys/edoc/EdocWriters.h"
#include "exchange/statesys/marking/MarkCodes.h"
#include "model/docs/NkElem.h"

namespace lmw::test {
namespace {

using namespace edoc;

// Appends raw UTF-16 units one by one, so a lone surrogate or a zero unit goes in as given; a
// string literal cannot spell the first, and a terminated read would stop at the second.
QString oddUnits(std::initializer_list<char16_t> u) {
  QString s;
  for (char16_t c : u) s += QChar(c);
  return s;
}

// A line whose fields hold what the trims and escapes must mind.
Prihod_2 streamLine(int i, const QString& name, const QString& country, const QString& unit, const QString& bar,
                    const QString& customs) {
  Prihod_2 t;
  t.setNn(4600 + i + 0.75);
  t.setName(name);
  t.setKol(i % 3 == 0 ? 2.5 : 1 + i);
  t.setCzg(i % 2 ? 10.455 : 99.99);
  t.setPnds(i % 3 == 0 ? 10 : i % 3 == 1 ? 20 : 0);
  t.setName3(country);
  t.setName7(unit);
  t.setName6(bar);
  t.setName4(customs);
  t.setRowNum(i + 1);
  return t;
}

TEdocSnapshot streamSnapshot() {
  TEdocSnapshot s;
  s.zn.setN(17);
  s.zn.setD(15), s.zn.setM(3), s.zn.setG(24);
  s.zn.setKod(1005);
  s.zn.setPrim(QStringLiteral("01.03.2024"));
  s.zn.setPrim2(QStringLiteral(" З-7 "));
  s.org.setKod(101);
  s.org.setInn(QStringLiteral("3664000001"));
  s.org.setKpp(QStringLiteral("366401001"));
  s.org.setFullName(QStringLiteral("ООО \"Ромашка & Ко\" <опт>"));
  s.org.setAdress(QStringLiteral("Воронеж,\tул. Мира, 1"));
  s.client.setKod(1005);
  s.client.setName(QStringLiteral("ИП Петров Пётр Петрович"));
  // Twelve digits inside blanks: the length that selects the entrepreneur form is 12 only after
  // trimming.
  s.client.setInn(QStringLiteral(" 770100000212 "));
  s.client.setKpp(QStringLiteral("770101001"));
  s.client.setDopName(QStringLiteral("Склад «Север»"));
  s.client.setDopAdres(QStringLiteral("Москва, ул. Складская, 3"));
  s.client.setBarcode(QStringLiteral("4600000000017"));
  // QString::trimmed strips U+00A0 as well as the ASCII blanks, so a trim working on bytes has to
  // treat 0xA0 as a blank too.
  const QString nbsp(QChar(0xA0));
  s.lines = {
      streamLine(0, QStringLiteral("Хлеб___  "), QStringLiteral("РОССИЯ"), QStringLiteral("шт"),
                 QStringLiteral("4601234567890"), QString()),
      streamLine(1, QStringLiteral("Сыр \"Гауда\" & <Ко> 'A'"), QStringLiteral("РОССИЯ"), QStringLiteral("шт"),
                 QStringLiteral(" 4601 "), QStringLiteral("10702070/010124/0000001")),
      streamLine(2, oddUnits({0x41, 0x09, 0x42, 0x0A, 0x43, 0x01, 0x20, 0x5F, 0x01}), nbsp + QStringLiteral("КИТАЙ"),
                 QStringLiteral(" кг "), QString(), nbsp),
      streamLine(3, QStringLiteral("Вода № 1 € ‰ ‘’ —"), QString(), QString(), QStringLiteral("\t"),
                 QStringLiteral("  -  ")),
      streamLine(4, QString(), QStringLiteral("  "), QStringLiteral("л."), QStringLiteral("ab\x1D"
                                                                                            "cd"),
                 QStringLiteral("x")),
  };
  // Replaces the row number 5 that streamLine gave this line with zero.
  s.lines[4].setRowNum(0);
  return s;
}

// Time and GUID are fixed because both go into the file identifier; a fresh run for each build
// would make two correct outputs differ.
TEdocRun streamRun() {
  return {QDateTime(QDate(2024, 3, 16), QTime(9, 5, 7)), QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD")};
}

// The same builder into a tree and into a writer.
template <class Build>
void expectSameBytes(Build build) {
  // The builder runs twice, once for each target, so it must not change what it captures. Its
  // return value is the file identifier and is compared as well as the bytes.
  pugi::xml_document tree;
  const QString treeId = build(XmlNode(tree));
  Xml1251Writer w;
  const QString streamId = build(XmlNode(w));
  EXPECT_EQ(streamId, treeId);
  const QByteArray fromTree = Xml1251Bytes(tree);
  const QByteArray fromWriter = w.finish();
  // The sizes are compared separately, so a lost or extra byte shows as two numbers before the
  // long dump of the contents.
  EXPECT_EQ(fromWriter.size(), fromTree.size());
  EXPECT_EQ(fromWriter, fromTree);
}

TEST(EdocStream, EveryValueFormWritesWhatTheTreeGets) {
  const std::vector<QString> values = {
      QString(),
      QStringLiteral("Молоко «Домик» 3,2% & <ёЁ> \"кв\" 'ап'"),
      QStringLiteral("Ω ✓ 😀"),
      oddUnits({'a', 0x01, 0x09, 0x0A, 0x0D, 0x1D, 0x7F, 0x98, 0xA0, 0xD800, 'b', 0xDC00, 0xFFFE, 0xFFFF, 0}),
  };
  expectSameBytes([&](XmlNode doc) {
    XmlNode root = doc.append_child("Файл");
    for (const QString& v : values) {
      XmlNode e = root.append_child("Текст");
      Attr(e, "Знач", v);
      Text(e, v);
      // The record's bytes of the value (the page's characters of it).
      const QByteArray cp = cp::toCp1251(v);
      XmlNode b = root.append_child("Байты");
      AttrCp(b, "Знач", std::string_view(cp.constData(), size_t(cp.size())));
      TextCp(b, std::string_view(cp.constData(), size_t(cp.size())));
    }
    // 18.5 is exactly halfway at no decimals and -3.125 at two, both without binary error, so the
    // two number writers must break ties alike. 1e16 is far wider than the small widths asked for.
    for (double x : {0.0, 1.0, 10.455, -3.125, 1e16, 18.5}) {
      XmlNode n = root.append_child("Число");
      AttrNum(n, "К", 5, 3, x);
      AttrNum(n, "Ст", 1, 0, x, '%');
      // The cast cuts toward zero: -3.125 becomes -3 and 18.5 becomes 18. 1e16 still fits into 64
      // bits.
      AttrInt(n, "Ц", static_cast<int64_t>(x));
      TextNum(n, 4, 2, x);
    }
    // There is no file identifier here; expectSameBytes just compares two empty strings.
    return QString();
  });
}

TEST(EdocStream, TheTransferDocumentsComeOutAsTheirTrees) {
  TEdocSnapshot s = streamSnapshot();
  TUpdSettings plain;
  plain.Fam = QStringLiteral("Иванов");
  plain.Im = QStringLiteral("Иван");
  plain.Otch = QStringLiteral("Иванович");
  plain.Dolzh = QStringLiteral("Директор & Ко");
  TUpdSettings notNds = plain;
  notNds.NotNDS = true;
  notNds.UsePrim = false;
  TUpdSettings invers = plain;
  invers.UseInvers = true;
  invers.UseDog = false;
  invers.Otch.clear();
  // The copy swaps the participant forms: its seller has a 12-digit INN and its buyer a 10-digit
  // one, the reverse of the first snapshot. Its seller also loses the address.
  TEdocSnapshot organisation = s;
  organisation.org.setInn(QStringLiteral("366400000112"));
  organisation.org.setAdress(QString());
  organisation.client.setInn(QStringLiteral("7701000002"));
  // Three settings over two snapshots make six documents, each built twice.
  for (const TUpdSettings& set : {plain, notNds, invers}) {
    for (const TEdocSnapshot* snap : {&s, &organisation}) {
      expectSameBytes([&](XmlNode doc) { return BuildUpd(*snap, set, {}, streamRun(), doc); });
    }
  }
  // Codes of several rows and every marking type, one line without codes.
  std::vector<TNkElem> codes;
  for (int i = 0; i < 12; ++i) {
    const Prihod_2& line = s.lines[size_t(i % 3)];
    const int type = i % 3 == 0 ? marking::MarkPack : i % 3 == 1 ? marking::MarkBlock : marking::MarkBox;
    // The serial is i padded to seven digits, 0000003 for i = 3, which keeps the twelve codes
    // distinct. The marks after it need escaping, and the 0x1D separator is a control character.
    codes.push_back(marking::CodeRow(TNkElem::Create02(line),
                                     QStringLiteral("0104600000000013 21%1&<\"93AB").arg(i, 7, 10, QLatin1Char('0')) +
                                         QChar(0x1D) + QStringLiteral("8005123456"),
                                     type));
  }
  for (int pack : {0, 1, 2}) {
    for (const TEdocSnapshot* snap : {&s, &organisation}) {
      SCOPED_TRACE(pack);
      expectSameBytes([&](XmlNode doc) { return BuildUpdTobacco(*snap, plain, codes, pack, streamRun(), doc); });
    }
  }
}

TEST(EdocStream, RecordFieldFormsAreTheirTextForms) {
  // The bytes forms against the text functions they stand for, over every
  // byte of the page at either end of a field.
  const auto bytesOf = [](std::string_view v) { return QByteArray(v.data(), qsizetype(v.size())); };
  // In Windows-1251 the byte 0x85 is an ellipsis, while U+0085 is a blank in Unicode. A trim that
  // classes bytes by their Unicode number would cut a character the text form keeps.
  std::vector<std::string> fields = {"", " ", "__", "\xA0", "a b", " \t\r\n\v\f x \xA0\x85", "x_ _\x01 _"};
  // The counter is an int because a char could not reach 256 and the loop would not end. Byte 0 is
  // left out.
  for (int b = 1; b < 256; ++b) {
    const char c = char(b);
    fields.push_back(std::string(1, c) + "Имя" + c);
    // Puts the byte on both sides of an underscore before a last blank, so a trim that removes one
    // sort of character and stops is told from one that goes on.
    fields.push_back(std::string("Имя") + c + "_" + c + " ");
  }
  for (const std::string& raw : fields) {
    Prihod_2 t;
    t.setName(cp::fromCp1251(raw.data(), qsizetype(raw.size())));
    t.setName4(t.name());
    // The raw field is shown in hex, as many of these bytes do not print.
    SCOPED_TRACE(QByteArray::fromStdString(raw).toHex().toStdString());
    EXPECT_EQ(bytesOf(GoodsNameCp(t)), cp::toCp1251(GoodsName(t)));
    EXPECT_EQ(bytesOf(TrimmedCp(t.name4View())), cp::toCp1251(t.name4().trimmed()));
    EXPECT_EQ(bytesOf(TrimCtlCp(t.name4View())), cp::toCp1251(TrimCtl(t.name4())));
  }
}

TEST(EdocStream, EachLineTakesItsOwnUnitCode) {
  // The unit's code is kept from the line before only for the same unit.
  TEdocSnapshot s = streamSnapshot();
  // The repeated "кг" may reuse the code kept from the line before, "шт" comes back after other
  // units, and the empty unit takes 796, the code of "шт".
  const QString units[] = {QStringLiteral("шт"), QStringLiteral("кг"), QStringLiteral("кг"), QStringLiteral("л."),
                           QStringLiteral("шт"), QString(), QStringLiteral("М2")};
  s.lines.clear();
  for (int i = 0; i < 7; ++i)
    s.lines.push_back(streamLine(i, QStringLiteral("Товар"), QStringLiteral("РОССИЯ"), units[i], QString(), QString()));
  Xml1251Writer w;
  BuildUpd(s, TUpdSettings{}, {}, streamRun(), XmlNode(w));
  // pugixml has no Windows-1251 decoder, so the finished bytes are turned into UTF-8 before
  // parsing.
  const QByteArray utf8 = XmlAsUtf8(w.finish());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(utf8.constData(), size_t(utf8.size())));
  const pugi::xpath_node_set rows = doc.select_nodes("//СведТов");
  ASSERT_EQ(rows.size(), 7u);
  const char* want[] = {"796", "166", "166", "625", "796", "796", "055"};
  // A missing attribute reads as an empty string and not as null, so it fails the comparison
  // instead of crashing it.
  for (size_t i = 0; i < 7; ++i) EXPECT_STREQ(rows[i].node().attribute("ОКЕИ_Тов").value(), want[i]) << i;
}

}  // namespace
}  // namespace lmw::test
