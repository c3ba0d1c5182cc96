#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <pugixml.hpp>

#include "base/text/CodePage.h"
#include "base/text/DataSetXml.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

QByteArray win(const char16_t* s) { return cp::toCp1251(QString::fromUtf16(s)); }

// What a real XML reader makes of the file: well-formed, and the text of an
// element found by its local name.
bool xmllintAccepts(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
  return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString xmllintText(const QString& path, const QString& xpath) {
  QProcess p;
  p.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("string(%1)").arg(xpath), path});
  p.waitForFinished(20000);
  QString out = QString::fromUtf8(p.readAllStandardOutput());
  if (out.endsWith(QLatin1Char('\n'))) out.chop(1);  // xmllint ends its answer with a line feed
  return out;
}

class DataSetXml : public ::testing::Test {
 protected:
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
  ScopedRecordingPresenter msgs;
  ScopedGlobals g;
};

const QByteArray kHead =
    "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
    "<NewDataSet xmlns=\"http://tempuri.org/XMLSchema.xsd\">\r\n";

}  // namespace

TEST_F(DataSetXml, WritesTheDataSetLayout) {
  test::writeFile(path("kl.csv"), win(u"1001;ООО \"Ромашка\";\r\n\r\n   \r\n1;;3;\r\n7;8"));
  CsvToXmlDataSet(path("kl.csv"), path("kl.xml"), QStringLiteral("Klient"),
                  {QStringLiteral("Kod"), QStringLiteral("Name"), QStringLiteral("Debt")}, true);
  const QByteArray expected = kHead + QString::fromUtf16(
                                          u"  <Klient>\r\n"
                                          u"    <Kod>1001</Kod>\r\n"
                                          u"    <Name>ООО \"Ромашка\"</Name>\r\n"
                                          u"    <Debt></Debt>\r\n"
                                          u"  </Klient>\r\n"
                                          u"  <Klient>\r\n"
                                          u"    <Kod>1</Kod>\r\n"
                                          u"    <Name></Name>\r\n"
                                          u"    <Debt>3</Debt>\r\n"
                                          u"  </Klient>\r\n"
                                          u"  <Klient>\r\n"
                                          u"    <Kod>7</Kod>\r\n"
                                          u"    <Name>8</Name>\r\n"
                                          u"    <Debt></Debt>\r\n"
                                          u"  </Klient>\r\n"
                                          u"</NewDataSet>\r\n")
                                          .toUtf8();
  EXPECT_EQ(test::readFile(path("kl.xml")), expected);
  EXPECT_TRUE(xmllintAccepts(path("kl.xml")));
  ASSERT_EQ(msgs.rec.journal.size(), 1);
  EXPECT_EQ(msgs.rec.journal[0].text, QStringLiteral("Информация отправлена на КПК."));
}

TEST_F(DataSetXml, MarkupInValuesGivesValidXml) {
  const char16_t* values[] = {u"a<b", u"Рога & Копыта", u"</Name>", u"x>y", u" пробел "};
  QByteArray csv;
  for (const char16_t* v : values) csv += win(v) + ";\r\n";
  test::writeFile(path("v.csv"), csv);
  CsvToXmlDataSet(path("v.csv"), path("v.xml"), QStringLiteral("Baza"), {QStringLiteral("Name")}, false);
  EXPECT_TRUE(msgs.rec.journal.isEmpty());
  ASSERT_TRUE(xmllintAccepts(path("v.xml"))) << test::readFile(path("v.xml")).toStdString();
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(xmllintText(path("v.xml"), QStringLiteral("(//*[local-name()='Name'])[%1]").arg(i + 1)),
              QString::fromUtf16(values[i]));
  // A control character in a value would make the file unreadable: it becomes a blank.
  test::writeFile(path("c.csv"),
                  "a\x01"
                  "b\x1A;\r\n");
  CsvToXmlDataSet(path("c.csv"), path("c.xml"), QStringLiteral("Baza"), {QStringLiteral("Name")}, false);
  ASSERT_TRUE(xmllintAccepts(path("c.xml")));
  EXPECT_EQ(xmllintText(path("c.xml"), QStringLiteral("//*[local-name()='Name']")), QStringLiteral("a b "));
  // And back through our own reader, byte for byte.
  XmlDataSetToCsv(path("back.csv"), path("v.xml"), QStringLiteral("Baza"), {QStringLiteral("Name")}, false);
  EXPECT_EQ(test::readFile(path("back.csv")), csv);
}

TEST_F(DataSetXml, TwoSourcesInOneDocument) {
  test::writeFile(path("baza.csv"), win(u"5;Сок;\r\n6;Чай;\r\n"));
  test::writeFile(path("info.csv"), win(u"Прайс от 01.02;\r\n"));
  globals().XmlDataSetNamespace = QStringLiteral("http://example.org/a&b/XMLSchema.xsd");
  CsvToXmlDataSet2(path("baza.csv"), path("info.csv"), path("p.xml"), QStringLiteral("Baza"), QStringLiteral("Info"),
                   {QStringLiteral("NN"), QStringLiteral("Name")}, {QStringLiteral("Text")}, true);
  ASSERT_TRUE(xmllintAccepts(path("p.xml")));
  const QString xml = QString::fromUtf8(test::readFile(path("p.xml")));
  EXPECT_TRUE(
      xml.startsWith(QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet "
                                    "xmlns=\"http://example.org/a&amp;b/XMLSchema.xsd\">")));
  EXPECT_LT(xml.indexOf(QStringLiteral("<Name>Чай</Name>")), xml.indexOf(QStringLiteral("<Info>")));
  EXPECT_EQ(xmllintText(path("p.xml"), QStringLiteral("//*[local-name()='Info']/*[local-name()='Text']")),
            QStringLiteral("Прайс от 01.02"));
  XmlDataSetToCsv(path("i.csv"), path("p.xml"), QStringLiteral("Info"), {QStringLiteral("Text")}, false);
  EXPECT_EQ(test::readFile(path("i.csv")), win(u"Прайс от 01.02;\r\n"));
  EXPECT_EQ(msgs.rec.journal.size(), 1);
}

TEST_F(DataSetXml, SelfDescribingSource) {
  test::writeFile(path("h.csv"), win(u"Tovar\r\nKod;Name;\r\n 1 ; Хлеб ;\r\n\r\n2;Булка\r\n"));
  CsvHeadToXmlDataSet(path("h.csv"), path("h.xml"));
  ASSERT_TRUE(xmllintAccepts(path("h.xml")));
  const QByteArray expected = kHead + QString::fromUtf16(
                                          u"  <Tovar>\r\n    <Kod>1</Kod>\r\n    <Name>Хлеб</Name>\r\n  </Tovar>\r\n"
                                          u"  <Tovar>\r\n    <Kod>2</Kod>\r\n    <Name></Name>\r\n  </Tovar>\r\n"
                                          u"</NewDataSet>\r\n")
                                          .toUtf8();
  EXPECT_EQ(test::readFile(path("h.xml")), expected);
  EXPECT_EQ(msgs.rec.journal.size(), 1);  // message 92 always

  // A names line without its final ";" has only the names that are closed.
  test::writeFile(path("h2.csv"), win(u"Tovar\r\nKod;Name\r\n1;Хлеб;\r\n"));
  CsvHeadToXmlDataSet(path("h2.csv"), path("h2.xml"));
  const QString xml = QString::fromUtf8(test::readFile(path("h2.xml")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<Kod>1</Kod>")));
  EXPECT_FALSE(xml.contains(QStringLiteral("Name")));
}

namespace {

// The document the XML library prints for rows of the given values: the
// file's lines cut at CR, LF or CR LF (a final line end starts no line),
// blank lines skipped, values as the converters take them, control
// characters but the tab as blanks, each row printed by the library with
// its line ends as CR LF.
QByteArray libraryDocument(const QList<QStringList>& rows, const QString& rowName, const QStringList& fieldNames) {
  QByteArray out = kHead;
  struct Sink : pugi::xml_writer {
    QByteArray* out;
    void write(const void* data, size_t size) override {
      *out += QByteArray(static_cast<const char*>(data), qsizetype(size)).replace("\n", "\r\n");
    }
  } sink;
  sink.out = &out;
  for (const QStringList& values : rows) {
    pugi::xml_document doc;
    pugi::xml_node r = doc.append_child(XmlDataSetName(rowName).toUtf8().constData());
    for (qsizetype i = 0; i < fieldNames.size(); ++i) {
      pugi::xml_node f = r.append_child(XmlDataSetName(fieldNames[i]).toUtf8().constData());
      QString v = values.value(i);
      for (QChar& c : v)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t')) c = QLatin1Char(' ');
      if (!v.isEmpty()) f.append_child(pugi::node_pcdata).set_value(v.toUtf8().constData());
    }
    r.print(sink, "  ", pugi::format_indent | pugi::format_no_empty_element_tags, pugi::encoding_utf8, 1);
  }
  return out + "</NewDataSet>\r\n";
}

QStringList sourceLines(const QByteArray& bytes) {
  const QString text = cp::fromCp1251(bytes);
  QStringList lines;
  qsizetype b = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) continue;
    lines << text.mid(b, i - b);
    if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    b = i + 1;
  }
  if (b < text.size()) lines << text.mid(b);
  return lines;
}

bool blank(const QString& line) {
  for (QChar c : line)
    if (c.unicode() > 32) return false;
  return true;
}

// Parts of a line cut at ";": a final ";" starts no part; a part that
// opens with a quote and has a closing one before a ";" or the line's end
// is the text inside, "" one quote (as a csv reader takes it).
QStringList semicolonParts(const QString& line) {
  QStringList parts;
  qsizetype at = 0;
  while (at < line.size()) {
    if (line[at] == QLatin1Char('"')) {
      QString v;
      qsizetype c = at + 1;
      bool closed = false;
      for (; c < line.size(); ++c) {
        if (line[c] != QLatin1Char('"')) {
          v += line[c];
        } else if (c + 1 < line.size() && line[c + 1] == QLatin1Char('"')) {
          v += QLatin1Char('"');
          ++c;
        } else {
          closed = c + 1 == line.size() || line[c + 1] == QLatin1Char(';');
          break;
        }
      }
      if (closed) {
        parts << v;
        at = c + 2;
        continue;
      }
    }
    qsizetype end = line.indexOf(QLatin1Char(';'), at);
    if (end < 0) end = line.size();
    parts << line.mid(at, end - at);
    at = end + 1;
  }
  if (line.isEmpty()) parts << QString();
  return parts;
}

// Every byte but the line ends and ";" in values of every place, every line
// end, blank lines of control bytes, lines of more and fewer parts than
// fields, names to escape and none at all.
QList<QByteArray> awkwardSources() {
  QByteArray every;
  for (int b = 0; b < 256; ++b) {
    if (b == '\r' || b == '\n' || b == ';') continue;
    every += "x";
    every += char(b);
    every += "y;";
    every += char(b);
    every += ";;";
    every += char(b);
    every += "\r\n";
  }
  QByteArray long1(5000, 'a');
  long1 += win(u"Ёж & <ёлка> \"в\" 'лесу'");
  return {every,
          QByteArray("a;b\rc;d\n\re;f\r\n\r\n;;;\r\n \t\x01\x1f\r\n\x00\r\nlast", 35),
          QByteArray(";\r\n;x\r\nx;\r\n1;2;3;4;5;6;7\r\n\t;\t\r\n"),
          long1 + ";" + long1 + "\n" + win(u"Итого;Всё;") + "\r",
          QByteArray(),
          QByteArray("\r\n \r\n\t\r\n"),
          // Bytes at their longest forms ("&amp;", the euro's three bytes),
          // a line longer than the writer's buffer holds.
          QByteArray(300000, '&') + ";" + QByteArray(3000, '\x88') + "\r\n"};
}

}  // namespace

// A part in quotes, as the separated-file writers quote a text that opens
// with one, is the text inside: its ";" and doubled quotes; a part whose
// quote does not close before a ";" stays as it stands.
TEST_F(DataSetXml, QuotedPartsAreTheTextInside) {
  test::writeFile(path("q.csv"), win(u"\"a;b\";\"\"\"Ёж\"\" и\";\"x\"y;z\r\n\"\"\"Мишка\"\" №2\";1;\"\";\"\r\n"));
  const QStringList fields = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
  CsvToXmlDataSet(path("q.csv"), path("q.xml"), QStringLiteral("R"), fields, false);
  EXPECT_EQ(test::readFile(path("q.xml")),
            libraryDocument({{QStringLiteral("a;b"), QStringLiteral("\"Ёж\" и"), QStringLiteral("\"x\"y"), QStringLiteral("z")},
                             {QStringLiteral("\"Мишка\" №2"), QStringLiteral("1"), QString(), QStringLiteral("\"")}},
                            QStringLiteral("R"), fields));
}

// The rows are written as the XML library prints them, byte for byte, for
// both converters of plain sources, whatever the values and line ends.
TEST_F(DataSetXml, RowsAreWhatTheXmlLibraryPrints) {
  const QList<QStringList> fieldLists = {
      {QStringLiteral("Kod"), QStringLiteral("Name"), QStringLiteral("Sum")},
      {QStringLiteral("Row 1"), QStringLiteral("B<"), QStringLiteral("_x0041_"), QStringLiteral("Цена")},
      {QStringLiteral("One")},
      {}};
  int n = 0;
  for (const QByteArray& src : awkwardSources()) {
    test::writeFile(path("s.csv"), src);
    test::writeFile(path("t.csv"), win(u"7;Вторая;\r\n"));
    QList<QStringList> rows;
    for (const QString& line : sourceLines(src))
      if (!blank(line)) rows << semicolonParts(line);
    for (const QStringList& fields : fieldLists) {
      const QString rowName = n % 2 ? QStringLiteral("Row 1") : QStringLiteral("Dolg");
      ++n;
      CsvToXmlDataSet(path("s.csv"), path("s.xml"), rowName, fields, false);
      EXPECT_EQ(test::readFile(path("s.xml")), libraryDocument(rows, rowName, fields)) << n;
      CsvToXmlDataSet2(path("s.csv"), path("t.csv"), path("s2.xml"), rowName, QStringLiteral("Info"), fields,
                       {QStringLiteral("A"), QStringLiteral("B")}, false);
      QByteArray two = libraryDocument(rows, rowName, fields);
      two.chop(QByteArray("</NewDataSet>\r\n").size());
      two += libraryDocument({{QStringLiteral("7"), QStringLiteral("Вторая")}}, QStringLiteral("Info"),
                             {QStringLiteral("A"), QStringLiteral("B")})
                 .mid(kHead.size());
      EXPECT_EQ(test::readFile(path("s2.xml")), two) << n;
    }
  }
}

// A self-describing source's values are its trimmed fields, written as the
// library prints them.
TEST_F(DataSetXml, SelfDescribedRowsAreWhatTheXmlLibraryPrints) {
  for (const QByteArray& body : awkwardSources()) {
    const QByteArray src = "R w\r\nA;B b;_x0041_;\r\n" + body;
    test::writeFile(path("h.csv"), src);
    CsvHeadToXmlDataSet(path("h.csv"), path("h.xml"));
    const QStringList fields = {QStringLiteral("A"), QStringLiteral("B b"), QStringLiteral("_x0041_")};
    QList<QStringList> rows;
    const QStringList lines = sourceLines(src);
    for (qsizetype i = 2; i < lines.size(); ++i) {
      if (blank(lines[i])) continue;
      QStringList values;
      for (int j = 1; j <= 3; ++j) values << GetSemicolonField(lines[i], j);
      rows << values;
    }
    EXPECT_EQ(test::readFile(path("h.xml")), libraryDocument(rows, QStringLiteral("R w"), fields));
  }
}

TEST_F(DataSetXml, NamesThatXmlCannotHoldAreEscapedAndReadBack) {
  struct Case {
    const char16_t* name;
    const char16_t* inFile;
  } cases[] = {
      {u"Row 1", u"Row_x0020_1"}, {u"B<", u"B_x003C_"},       {u"1st", u"_x0031_st"},
      {u"a:b", u"a_x003A_b"},     {u"_x0041_", u"_x005F_x0041_"}, {u"Цена", u"Цена"},
      {u"x_y", u"x_y"},           {u"A&\"'", u"A_x0026__x0022__x0027_"},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlDataSetName(QString::fromUtf16(c.name)), QString::fromUtf16(c.inFile));

  test::writeFile(path("n.csv"), win(u"Row 1\r\nB<;Цена руб;1st;\r\n7;5,50;a&b;\r\n"));
  CsvHeadToXmlDataSet(path("n.csv"), path("n.xml"));
  ASSERT_TRUE(xmllintAccepts(path("n.xml"))) << test::readFile(path("n.xml")).toStdString();
  EXPECT_EQ(xmllintText(path("n.xml"), QStringLiteral("//*[local-name()='Row_x0020_1']/*[local-name()='B_x003C_']")),
            QStringLiteral("7"));
  XmlDataSetToCsv(path("back.csv"), path("n.xml"), QStringLiteral("Row 1"),
                  {QStringLiteral("B<"), QStringLiteral("Цена руб"), QStringLiteral("1st")}, false);
  EXPECT_EQ(test::readFile(path("back.csv")), win(u"7;5,50;a&b;\r\n"));
}

TEST_F(DataSetXml, ReadsFieldsByName) {
  test::writeFile(
      path("in.xml"),
      QByteArray(kHead) +
          QString::fromUtf16(u"  <Zakaz>\r\n    <A>x</A>\r\n    <B />\r\n    <C>z</C>\r\n  </Zakaz>\r\n"
                             u"  <Zakaz>\r\n    <A>x</A>\r\n    <C>z</C>\r\n  </Zakaz>\r\n"
                             u"  <Zakaz><C>3</C><A>1</A><B/></Zakaz>\r\n"
                             u"  <Zakaz>\r\n    <A attr=\"1\">Мёд &amp; соль</A>\r\n    <B>&lt;2&gt;</B>\r\n"
                             u"    <C>многострочный\r\nтекст</C>\r\n  </Zakaz>\r\n"
                             u"  <Other><A>no</A></Other>\r\n"
                             u"</NewDataSet>\r\n")
              .toUtf8());
  XmlDataSetToCsv(path("out.csv"), path("in.xml"), QStringLiteral("Zakaz"),
                  {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, true);
  const QStringList lines = cp::fromCp1251(test::readFile(path("out.csv"))).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 5) << lines.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("x;;z;"));
  EXPECT_EQ(lines[1], QStringLiteral("x;;z;"));  // a missing field keeps its place
  EXPECT_EQ(lines[2], QStringLiteral("1;;3;"));  // order in the file does not matter
  // A line break inside a value would split the row: it becomes a blank.
  EXPECT_EQ(lines[3], QStringLiteral("Мёд & соль;<2>;многострочный текст;"));
  EXPECT_EQ(lines[4], QString());
  ASSERT_EQ(msgs.rec.journal.size(), 1);
  EXPECT_EQ(msgs.rec.journal[0].text, QStringLiteral("Информация с КПК получена."));
}

// Each value as its bytes in the code page: ASCII and Cyrillic, line breaks
// (written raw and as references) as blanks, a tab kept, a character the
// page lacks as "?", and the first of two elements of one name.
TEST_F(DataSetXml, ValuesBecomeTheirCodePageBytes) {
  test::writeFile(path("v.xml"),
                  QByteArray(kHead) +
                      QString::fromUtf16(u"  <R><A>12\r\n5</A><B>7&#13;8&#10;9</B><C>a\tb</C></R>\r\n"
                                         u"  <R><A>Цена €</A><B>x中y</B><C>1</C><C>2</C></R>\r\n"
                                         u"  <R><A></A><C>&#13;</C></R>\r\n"
                                         u"</NewDataSet>\r\n")
                          .toUtf8());
  XmlDataSetToCsv(path("v.csv"), path("v.xml"), QStringLiteral("R"),
                  {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, false);
  EXPECT_EQ(test::readFile(path("v.csv")),
            QByteArray("12 5;7 8 9;a\tb;\r\n") + win(u"Цена €") + QByteArray(";x?y;1;\r\n;; ;\r\n"));
}

// Values beyond ASCII as the handhelds' files carry them: Cyrillic with its
// signs, line ends inside a value, characters the code page lacks (one '?'
// each, two for one beyond 16 bits) and broken UTF-8 (a '?' for each
// U+FFFD the decoding puts in its place). Bytes by hand.
TEST_F(DataSetXml, NonAsciiValuesBecomeTheirCodePageBytes) {
  test::writeFile(path("u.xml"),
                  QByteArray(kHead) +
                      "  <R><A>\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0 \xD1\x91\xD0\xB6 \xE2\x84\x96" "5 \xC2\xABx\xC2\xBB</A>"
                      "<B>\xD2\x91\xD0\x80</B></R>\r\n"
                      "  <R><A>\xD0\xAF&#13;&#10;\xD0\xB0</A><B>\xF0\x9F\x98\x80z</B></R>\r\n"
                      "  <R><A>\xD0x</A><B>a\xE2\x82</B></R>\r\n"
                      "</NewDataSet>\r\n");
  XmlDataSetToCsv(path("u.csv"), path("u.xml"), QStringLiteral("R"), {QStringLiteral("A"), QStringLiteral("B")},
                  false);
  EXPECT_EQ(test::readFile(path("u.csv")).toHex(' ').toStdString(),
            QByteArray("\xA8\xEB\xEA\xE0 \xB8\xE6 \xB9" "5 \xABx\xBB;\xB4?;\r\n"
                       "\xDF  \xE0;??z;\r\n"
                       "?x;a??;\r\n")
                .toHex(' ')
                .toStdString());
}

// Broken and unusual UTF-8, one value a row: overlong forms, the halves of
// a pair encoded alone, a lone continuation, bytes no sequence begins with,
// sequences cut by the value's end, the byte-order mark (dropped where it
// begins the value, a "?" after its first character), the last
// characters below and above the pairs' halves, and a broken byte among
// good Cyrillic. Each gives what the reader gave before its decoding was
// made one.
TEST_F(DataSetXml, BrokenUtf8GivesItsQuestionMarks) {
  const std::pair<QByteArray, QByteArray> cases[] = {
      {"\xC0\xAF" "a", "??a"},
      {"\xC1\xBF", "??"},
      {"\xE0\x80\xAF", "???"},
      {"\xF0\x80\x80\xAF", "????"},
      {"\xED\xA0\x80", "???"},
      {"\xED\xBF\xBF" "b", "???b"},
      {"\x80\xBF", "??"},
      {"\xF5\xFE\xFF", "???"},
      {"\xF0\x9F\x98", "???"},
      {"\xD1", "?"},
      {"\xEF\xBB\xBF" "c", "c"},
      {"x\xEF\xBB\xBF", "x?"},
      {"\xED\x9F\xBF", "?"},
      {"\xEE\x80\x80", "?"},
      {"\xEF\xBF\xBF", "?"},
      {"\xF4\x8F\xBF\xBF", "??"},
      {"\xF4\x90\x80\x80", "????"},
      {"\xD0\xAF\x80\xD0\xAF", "\xDF?\xDF"},
      {"\xD0\xAF\xC2\xD0\xAF", "\xDF?\xDF"},
      {"\xE2\x82\xAC\xE2\x28\xA1", "\x88?(?"},
  };
  QByteArray xml = kHead, csv;
  for (const auto& [bytes, cp1251] : cases) {
    xml += "  <R><A>" + bytes + "</A></R>\r\n";
    csv += cp1251 + ";\r\n";
  }
  test::writeFile(path("b.xml"), xml + "</NewDataSet>\r\n");
  XmlDataSetToCsv(path("b.csv"), path("b.xml"), QStringLiteral("R"), {QStringLiteral("A")}, false);
  EXPECT_EQ(test::readFile(path("b.csv")).toHex(' ').toStdString(), csv.toHex(' ').toStdString());
}

// Two row kinds of one file into two files from one reading: each file holds
// only its rows, in file order, a field named twice takes its value twice,
// and a malformed file writes neither.
TEST_F(DataSetXml, TwoRowKindsOfOneFileGoToTheirOwnFiles) {
  test::writeFile(path("two.xml"), QByteArray(kHead) +
                                       QString::fromUtf16(u"  <Baza><Code>7</Code><Name>Хлеб</Name></Baza>\r\n"
                                                          u"  <Info><DateD>16.03.2024</DateD></Info>\r\n"
                                                          u"  <Baza><Name>Соль</Name><Code>8</Code></Baza>\r\n"
                                                          u"</NewDataSet>\r\n")
                                           .toUtf8());
  XmlDataSetToCsvTables(path("two.xml"),
                        {{path("b.csv"), QStringLiteral("Baza"), {QStringLiteral("Code"), QStringLiteral("Name")}},
                         {path("i.csv"), QStringLiteral("Info"),
                          {QStringLiteral("Prim"), QStringLiteral("DateD"), QStringLiteral("Prim"), QStringLiteral("DateD")}}},
                        true);
  EXPECT_EQ(test::readFile(path("b.csv")), "7;" + win(u"Хлеб") + ";\r\n8;" + win(u"Соль") + ";\r\n");
  EXPECT_EQ(test::readFile(path("i.csv")), QByteArray(";16.03.2024;;16.03.2024;\r\n"));
  EXPECT_EQ(msgs.rec.journal.size(), 2);
  test::writeFile(path("bad2.xml"), "<NewDataSet><Baza><Code>1</Code></Baza><Info>");
  EXPECT_THROW(XmlDataSetToCsvTables(path("bad2.xml"),
                                     {{path("b2.csv"), QStringLiteral("Baza"), {QStringLiteral("Code")}},
                                      {path("i2.csv"), QStringLiteral("Info"), {QStringLiteral("DateD")}}},
                                     false),
               TextFileError);
  EXPECT_FALSE(QFile::exists(path("b2.csv")));
  EXPECT_FALSE(QFile::exists(path("i2.csv")));
}

TEST_F(DataSetXml, FileErrorsRaiseAndKeepTheOldFile) {
  test::writeFile(path("old.xml"), "old");
  EXPECT_THROW(CsvToXmlDataSet(path("none.csv"), path("old.xml"), QStringLiteral("R"), {QStringLiteral("F")}, true),
               TextFileError);
  EXPECT_EQ(test::readFile(path("old.xml")), QByteArray("old"));
  EXPECT_THROW(CsvHeadToXmlDataSet(path("none.csv"), path("old.xml")), TextFileError);
  test::writeFile(path("a.csv"), "1;\r\n");
  EXPECT_THROW(CsvToXmlDataSet(path("a.csv"), path("no/dir/x.xml"), QStringLiteral("R"), {QStringLiteral("F")}, true),
               TextFileError);
  EXPECT_THROW(XmlDataSetToCsv(path("o.csv"), path("none.xml"), QStringLiteral("R"), {QStringLiteral("F")}, true),
               TextFileError);
  test::writeFile(path("bad.xml"), "<NewDataSet><R><F>a<b</F></R></NewDataSet>");
  try {
    XmlDataSetToCsv(path("o.csv"), path("bad.xml"), QStringLiteral("R"), {QStringLiteral("F")}, true);
    FAIL() << "a malformed file must raise";
  } catch (const TextFileError& e) {
    EXPECT_TRUE(e.message().contains(path("bad.xml")));
  }
  EXPECT_FALSE(QFile::exists(path("o.csv")));
  EXPECT_TRUE(msgs.rec.journal.isEmpty());
}
