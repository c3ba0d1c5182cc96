// Дубравник's order read straight from its bytes gives the invoice lines
// the parser's walk gives, on orders of the plain shape and on odd but
// valid XML (which goes to the parser); a broken file fails as the parser
// fails. The reference is the walk through the parser the watcher did
// before, each line's texts made a line record: its result is pinned by the
// watcher's own tests. Each line's section is taken of its whole code text,
// so a code read otherwise than the parser reads it shows.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <iterator>
#include <string>

#include "base/text/CodePage.h"
#include "exchange/orders/members/MemberXml.h"
#include "model/docs/NkElem.h"

namespace lmw::test {

using namespace lmw::orders;

namespace {

// The walk through the parser: root, header paths, the lines' fields.
XmlLinesOrder parsedLinesOrder(const QString& path) {
  XmlLinesOrder out;
  pugi::xml_document doc;
  LoadOrderXml(path, doc);
  const pugi::xml_node root = XmlRoot(doc);
  out.root = bool(root);
  if (!root) return out;
  out.number = XmlText(XmlPath(root, {"Invoice-Header", "Номер"}));
  out.shop = XmlText(XmlPath(root, {"Invoice-Parties", "Unit", "ПодразделениеКод"}));
  for (const pugi::xml_node& line : XmlAll(XmlFirst(root, "Invoice-Lines"), "Line")) {
    const pugi::xml_node item = XmlFirst(line, "Line-Item");
    pugi::xml_node f[4];
    XmlFirstOfEach(item, {"ШК", "НоменклатураНаименование", "Количество", "Цена"}, f);
    if (!item || !f[0] || !f[1] || !f[2] || !f[3]) continue;
    out.lines.push_back({XmlText(f[0]), XmlText(f[1]), XmlText(f[2]), XmlText(f[3])});
  }
  return out;
}

std::string shown(const QString& s) { return s.toStdString(); }

// A section that tells code texts apart: a sum of their units by place.
int codeSection(const QString& bar) {
  uint32_t h = uint32_t(bar.size());
  for (qsizetype i = 0; i < bar.size(); ++i) h = h * 31 + bar[i].unicode();
  return int(h % 100003);
}

// The order's header as the walk gives it, and each of its lines' records
// (Create12d of the walk's texts, a comma the point) and sections.
void expectSameOrder(const XmlLinesOrder& got, const std::vector<TNkElem>& lines, const XmlLinesOrder& want,
                     const std::string& what) {
  EXPECT_EQ(got.root, want.root) << what;
  EXPECT_EQ(shown(got.number), shown(want.number)) << what;
  EXPECT_EQ(shown(got.shop), shown(want.shop)) << what;
  ASSERT_EQ(lines.size(), want.lines.size()) << what;
  for (size_t i = 0; i < lines.size(); ++i) {
    const XmlOrderLine& l = want.lines[i];
    const TNkElem w = TNkElem::Create12d(l.name, l.bar, OrderFigure(l.kol), OrderFigure(l.cen), codeSection(l.bar));
    EXPECT_EQ(lines[i].CodeSek, w.CodeSek) << what << " line " << i << " code " << shown(l.bar);
    EXPECT_TRUE(lines[i].tl == w.tl) << what << " line " << i << ": " << shown(l.name);
  }
}

const char* const kDecl1251 = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";

std::string scanLine(const char* bar, const char* name, const char* kol, const char* cen) {
  return std::string("<Line><Line-Item><ШК>") + bar + "</ШК><НоменклатураНаименование>" + name +
         "</НоменклатураНаименование><Количество>" + kol + "</Количество><Цена>" + cen + "</Цена></Line-Item></Line>";
}

std::string scanOrder(const std::string& lines) {
  return "<Document-Invoice><Invoice-Header><Номер>A-1</Номер></Invoice-Header><Invoice-Parties><Unit>"
         "<ПодразделениеКод> 77 </ПодразделениеКод></Unit></Invoice-Parties><Invoice-Lines>\r\n" +
         lines + "</Invoice-Lines></Document-Invoice>\r\n";
}

class MemberOrderScan : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString file(const QByteArray& bytes, const QString& name = QStringLiteral("order.xml")) {
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  }
  // One order read into after another, as the watcher keeps it: nothing
  // of the order before may stay.
  XmlLinesOrder reused;
  std::vector<TNkElem> reusedLines;
  // The order read both ways: the same lines, and read from its bytes or
  // not as said; read fresh and into the order kept.
  void check(const QByteArray& bytes, bool scanned, const std::string& what) {
    const QString path = file(bytes);
    XmlLinesOrder got;
    std::vector<TNkElem> lines;
    ReadOrderLines(path, got, codeSection, lines);
    EXPECT_EQ(got.scanned, scanned) << what;
    const XmlLinesOrder want = parsedLinesOrder(path);
    expectSameOrder(got, lines, want, what);
    ReadOrderLines(path, reused, codeSection, reusedLines);
    EXPECT_EQ(reused.scanned, scanned) << what;
    expectSameOrder(reused, reusedLines, want, what + " (into the order kept)");
  }
};

QByteArray in1251(const std::string& utf8) { return cp::toCp1251(QString::fromStdString(utf8)); }

}  // namespace

TEST_F(MemberOrderScan, PlainOrdersReadAsTheParserReadsThem) {
  const std::string plainLine = scanLine("4600000000001", "Товар «Ёлка» > 5", "2", "10.50");
  const struct {
    const char* what;
    std::string text;  // in UTF-8; written in Windows-1251
  } cases[] = {
      {"declared, CR LF between elements", kDecl1251 + scanOrder(plainLine + "\r\n" + plainLine + "\r\n" + plainLine)},
      {"no declaration", scanOrder(plainLine)},
      {"a declaration without encoding", "<?xml version=\"1.0\"?>" + scanOrder(plainLine)},
      {"blanks before and after", "\r\n  \t" + std::string(kDecl1251) + "\n" + scanOrder(plainLine) + "\n\n  "},
      {"names in other letter case",
       scanOrder("<line><LINE-ITEM><шк>1</шк><НОМЕНКЛАТУРАНАИМЕНОВАНИЕ>Квас</НОМЕНКЛАТУРАНАИМЕНОВАНИЕ>"
                 "<количество>3</количество><ЦЕНА>4</ЦЕНА></LINE-ITEM></line>")},
      {"fields deeper, in other order, twice, with others between",
       scanOrder("<Line><x></x><Line-Item><a><Цена>9</Цена><ШК>2</ШК></a><Цена>8</Цена><Количество>1</Количество>"
                 "<Ценаа>7</Ценаа><b><НоменклатураНаименование>Сыр</НоменклатураНаименование></b>"
                 "<ШК>3</ШК></Line-Item></Line>")},
      {"empty and blank fields, blanks kept around a text",
       scanOrder("<Line><Line-Item><ШК></ШК><НоменклатураНаименование> \t </НоменклатураНаименование>"
                 "<Количество>\n 2,5 \t</Количество><Цена>a\nb</Цена></Line-Item></Line>")},
      {"a field that holds elements reads empty",
       scanOrder("<Line><Line-Item><ШК><b>5</b></ШК><НоменклатураНаименование>Н</НоменклатураНаименование>"
                 "<Количество>1</Количество><Цена>2</Цена></Line-Item></Line>")},
      {"lines without their item or a field are left, nested lines each read",
       scanOrder("<Line><ШК>1</ШК></Line><Line><Line-Item><ШК>1</ШК><Цена>2</Цена></Line-Item></Line>"
                 "<Line><Line-Item><ШК>10</ШК><НоменклатураНаименование>Н1</НоменклатураНаименование>"
                 "<Количество>1</Количество><Цена>2</Цена><Line><Line-Item><ШК>11</ШК>"
                 "<НоменклатураНаименование>Н2</НоменклатураНаименование><Количество>3</Количество>"
                 "<Цена>4</Цена></Line-Item></Line></Line-Item></Line><Group>" +
                 plainLine + "</Group>")},
      {"only the first list; a line outside it is none",
       "<R>" + plainLine + "<Invoice-Lines>" + plainLine + "</Invoice-Lines><Invoice-Lines>" +
           scanLine("9", "Другой", "1", "1") + "</Invoice-Lines></R>"},
      {"no header, no parties, no list", "<R><Number>1</Number><Unit><ПодразделениеКод>5</ПодразделениеКод></Unit></R>"},
      {"the header's steps below other elements, the first of each",
       "<R><Z><Invoice-Header><q><Номер>N-1</Номер></q><Номер>N-2</Номер></Invoice-Header></Z>"
       "<Invoice-Header><Номер>N-3</Номер></Invoice-Header><Invoice-Parties><ПодразделениеКод>0</ПодразделениеКод>"
       "<Unit><ПодразделениеКод>S</ПодразделениеКод></Unit></Invoice-Parties></R>"},
      {"the root alone", "<Order></Order>"},
      {"names of other bytes",
       scanOrder("<Line><Line-Item><Ш_К.1-2>0</Ш_К.1-2><№¤>1</№¤>" + plainLine.substr(17))},
  };
  for (const auto& c : cases) check(in1251(c.text), true, c.what);
  // Backwards too: each order kept after one of other lines and lengths.
  for (size_t i = std::size(cases); i-- > 0;) check(in1251(cases[i].text), true, cases[i].what);

  // Every byte a text may hold, as the page reads it back.
  QByteArray all;
  for (int b = 1; b < 256; ++b)
    if (b != '<' && b != '&' && b != '\r') all += char(b);
  check("<Order><Invoice-Lines><Line><Line-Item><ШК>" + in1251("x") + "</ШК><НоменклатураНаименование>" + all +
            "</НоменклатураНаименование><Количество>1</Количество><Цена>2</Цена></Line-Item></Line></Invoice-Lines>"
            "</Order>",
        true, "every byte");
}

TEST_F(MemberOrderScan, OddOrdersGoToTheParser) {
  const std::string plainLine = scanLine("4600000000001", "Товар", "2", "10.50");
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"entities", scanOrder(scanLine("46&#48;1", "Хлеб &amp; &lt;соль&gt; &#1025;&#x451;", "2", "3"))},
      {"CDATA", scanOrder(scanLine("<![CDATA[4601]]>", "<![CDATA[Квас <1>]]>", "1", "2"))},
      {"comments inside a text and between elements",
       scanOrder("<!-- a -->" + scanLine("46<!-- b -->01", "Пиво", "1", "2") + "<!---->")},
      {"attributes", scanOrder("<Line n=\"1\"><Line-Item a='x' b=\"y\"><ШК k=\"2\">4601</ШК>" +
                               plainLine.substr(std::string("<Line><Line-Item><ШК>4600000000001</ШК>").size()))},
      {"blanks inside tags", scanOrder("<Line ><Line-Item\t>" + plainLine.substr(17, plainLine.size() - 17 - 7) +
                                       "</Line >")},
      {"an empty-element tag",
       scanOrder("<Line><Line-Item><ШК/><НоменклатураНаименование>Н</НоменклатураНаименование>"
                 "<Количество>1</Количество><Цена>2</Цена></Line-Item></Line>")},
      {"CR inside a text", scanOrder(scanLine("4601", "Пиво\r\nсветлое\rтёмное", "1", "2"))},
      {"mixed content", scanOrder(scanLine("46<b/>01", "Пиво", "1", "2"))},
      {"text after a child", scanOrder("<Line><Line-Item><ШК>4601</ШК>хвост"
                                       "<НоменклатураНаименование>Н</НоменклатураНаименование><Количество>1"
                                       "</Количество><Цена>2</Цена></Line-Item></Line>")},
      {"an instruction after the declaration", kDecl1251 + std::string("<?style x?>") + scanOrder(plainLine)},
      {"a document type", "<!DOCTYPE Order>" + scanOrder(plainLine)},
      {"a declaration in capitals", "<?XML version=\"1.0\"?>" + scanOrder(plainLine)},
      {"two roots", scanOrder(plainLine) + "<Other></Other>"},
      {"a comment after the root", scanOrder(plainLine) + "<!-- end -->"},
  };
  for (const auto& c : cases) check(in1251(c.text), false, c.what);

  // Other encodings than Windows-1251: declared UTF-8, with a byte order
  // mark, and cp866.
  const std::string body = scanOrder(scanLine("4601", "Пиво Ω", "1", "2"));
  check(QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + QByteArray::fromStdString(body), false, "utf-8");
  check(QByteArray("\xEF\xBB\xBF") + QByteArray::fromStdString(body), false, "a byte order mark");
  check("<?xml version=\"1.0\" encoding=\"cp866\"?>" + cp::toCp866(QString::fromStdString(scanOrder(plainLine))),
        false, "cp866");
}

TEST_F(MemberOrderScan, ABrokenOrderFailsAsTheParserFails) {
  const std::string plainLine = scanLine("4601", "Пиво", "1", "2");
  for (const std::string& text :
       {scanOrder(plainLine).substr(0, 200), std::string("<Order><Invoice-Lines></Order></Invoice-Lines>"),
        std::string("<Order><ШК>1</шк></Order>"), std::string(), std::string("  \r\n"), "<Order>" + plainLine}) {
    const QString path = file(in1251(text));
    XmlLinesOrder& got = reused;  // what a failed read leaves is never taken for the next order
    ReadOrderLines(file(in1251(scanOrder(plainLine)), QStringLiteral("before.xml")), got, codeSection, reusedLines);
    bool failedHere = false, failedThere = false;
    try {
      ReadOrderLines(path, got, codeSection, reusedLines);
    } catch (const std::exception&) {
      failedHere = true;
    }
    XmlLinesOrder want;
    try {
      want = parsedLinesOrder(path);
    } catch (const std::exception&) {
      failedThere = true;
    }
    EXPECT_EQ(failedHere, failedThere) << text;
    if (!failedHere && !failedThere) {
      expectSameOrder(got, reusedLines, want, text);
    }
  }
  // A closing tag off by one byte anywhere, in names of every length; and
  // a tag like the one that came in that place before but for one byte.
  for (const char* name : {"a", "ab", "abc", "Цена", "Line-", "Line-It", "Line-Ite", "Line-Item",
                           "НоменклатураНаименование"}) {
    const QByteArray good = in1251(name);
    for (qsizetype at = 0; at < good.size(); ++at) {
      QByteArray bad = good;
      bad[at] = bad[at] == 'q' ? 'r' : 'q';
      const QByteArray crossed = "<Order><" + good + ">1</" + bad + "></Order>";
      XmlLinesOrder got;
      std::vector<TNkElem> lines;
      EXPECT_THROW(ReadOrderLines(file(crossed), got, nullptr, lines), std::runtime_error) << crossed.toStdString();
      check("<Order><Invoice-Lines>" + in1251(plainLine) + "<" + good + "></" + good + "><" + bad + "></" + bad +
                "><" + good + "></" + good + "><" + bad + "></" + bad + "></Invoice-Lines></Order>",
            true, crossed.toStdString());
    }
  }
  XmlLinesOrder none;
  std::vector<TNkElem> lines;
  EXPECT_THROW(ReadOrderLines(dir.path() + QStringLiteral("/none.xml"), none, nullptr, lines), std::runtime_error);
}

// The invoice lines the watcher takes of an order: whether read from the
// bytes or through the parser, each line's record byte for byte and its
// section as Create12d makes them of the texts the parser's walk gives (a
// comma read as the point in both figures), with a section or none.
TEST_F(MemberOrderScan, OrderLinesAreTheLineRecordsOfTheOrdersTexts) {
  const struct {
    const char* bar;
    const char* name;
    const char* kol;
    const char* cen;
  } lines[] = {
      {"4600000000001", "Товар «Ёлка» > 5", "2", "10.50"},
      {" \t4601\t ", "  Пиво светлое  ", "2,5", "0012.500"},
      {"4602", "Сыр", "1.", ".5"},
      {"4603", "Квас", "999999999999999", "123456789.012345"},
      {"4604", "Чай", "1234567890123456", "0"},  // sixteen digits: the long way
      {"4605", "Кофе", "-1", "+2"},
      {"4606", "Соль", "1e3", "2,5e-1"},
      {"4607", "Сахар", "", "3"},
      {"4608", "Мука", "abc", "1"},
      {"4609", "Рис", "1,2,3", "1.2.3"},
      {"4610", "Перец", " 4 ", "\t5"},
      {"", "", "1", "1"},
      {"   ", "Пусто", "1", "1"},
      {"12345678901234567890123456789012345", "Длинный код", "1", "1"},
      {"ШК-Ёж", "Код буквами", "1", "1"},
      {"4611", "Очень длинное наименование товара, которое не входит в поле записи целиком и обрезается на "
               "сто двадцатом знаке, как обрезало его и раньше",
       "3", "4"},
      {"4612", "Ω и € в тексте", "1", "2"},
  };
  std::string body;
  for (const auto& l : lines) body += scanLine(l.bar, l.name, l.kol, l.cen);
  QByteArray plain = in1251(scanOrder(body));
  // Bytes the page has no letter for, and controls, in the name and the code.
  QByteArray odd;
  for (int b = 1; b < 256; ++b)
    if (b != '<' && b != '&' && b != '\r') odd += char(b);
  const QByteArray oddCode("\x01" "46\x98\xA0\x7F\x02");
  const std::string split = scanLine("@1", "@2", "7", "8");
  const size_t at1 = split.find("@1"), at2 = split.find("@2");
  plain.replace(in1251("</Invoice-Lines>"), in1251(split.substr(0, at1)) + oddCode +
                                                in1251(split.substr(at1 + 2, at2 - at1 - 2)) + odd +
                                                in1251(split.substr(at2 + 2)) + in1251("</Invoice-Lines>"));
  QByteArray parsed = plain;  // an attribute sends it to the parser
  parsed.replace("<Document-Invoice>", "<Document-Invoice a=\"1\">");
  const auto sek = [](const QString& bar) { return int(bar.size() % 4); };
  for (const auto& [bytes, scanned] : {std::pair{plain, true}, std::pair{parsed, false}}) {
    for (const bool withSek : {true, false}) {
      const QString path = file(bytes);
      const XmlLinesOrder texts = parsedLinesOrder(path);
      ASSERT_EQ(texts.lines.size(), std::size(lines) + 1);
      XmlLinesOrder order;
      std::vector<TNkElem> got(3);  // what it held goes
      ReadOrderLines(path, order, withSek ? std::function<int(const QString&)>(sek) : nullptr, got);
      ASSERT_EQ(order.scanned, scanned);
      EXPECT_EQ(order.root, texts.root);
      EXPECT_EQ(order.number, texts.number);
      EXPECT_EQ(order.shop, texts.shop);
      ASSERT_EQ(got.size(), texts.lines.size());
      const auto point = [](QString s) { return s.replace(QLatin1Char(','), QLatin1Char('.')); };
      for (size_t i = 0; i < got.size(); ++i) {
        const XmlOrderLine& l = texts.lines[i];
        const TNkElem want = TNkElem::Create12d(l.name, l.bar, point(l.kol), point(l.cen), withSek ? sek(l.bar) : 0);
        EXPECT_EQ(got[i].CodeSek, want.CodeSek) << i;
        EXPECT_TRUE(got[i].tl == want.tl) << "line " << i << " scanned " << scanned << ": " << l.name.toStdString();
      }
    }
  }
}

// The same lines with their figures and codes by hand, read from the bytes
// and through the parser alike.
TEST_F(MemberOrderScan, OrderLinesHoldTheirFiguresAndCodesAsWritten) {
  const std::string body = scanLine(" \t4601\t ", "Пиво", "2,5", "0012.500") + scanLine("4602", "Сыр", "1.", ".5") +
                           scanLine("ШК-Ёж", "Соль", "-1", "1e3") + scanLine("4608", "Мука", "abc", "1");
  QByteArray plain = in1251(scanOrder(body));
  QByteArray parsed = plain;
  parsed.replace("<Document-Invoice>", "<Document-Invoice a=\"1\">");
  const auto sek = [](const QString& bar) { return int(bar.size() % 4); };
  for (const QByteArray& bytes : {plain, parsed}) {
    XmlLinesOrder order;
    std::vector<TNkElem> got;
    ReadOrderLines(file(bytes), order, sek, got);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].tl.name(), QStringLiteral("Пиво"));
    EXPECT_EQ(got[0].tl.name6(), QStringLiteral("4601"));
    EXPECT_EQ(got[0].tl.name8(), QStringLiteral("4601"));
    EXPECT_DOUBLE_EQ(got[0].tl.kol(), 2.5);
    EXPECT_DOUBLE_EQ(got[0].tl.czg(), 12.5);
    EXPECT_EQ(got[0].CodeSek, 0);  // of the code as written, eight characters
    EXPECT_DOUBLE_EQ(got[1].tl.kol(), 1);
    EXPECT_DOUBLE_EQ(got[1].tl.czg(), 0.5);
    EXPECT_EQ(got[2].tl.name6(), QStringLiteral("ШК-Ёж"));
    EXPECT_EQ(got[2].CodeSek, 1);
    EXPECT_DOUBLE_EQ(got[2].tl.kol(), -1);
    EXPECT_DOUBLE_EQ(got[2].tl.czg(), 1000);
    // A quantity that is no number: the name stays, the codes go.
    EXPECT_EQ(got[3].tl.name(), QStringLiteral("Мука"));
    EXPECT_EQ(got[3].tl.name8(), QString());
    EXPECT_DOUBLE_EQ(got[3].tl.kol(), 0);
  }
}

}  // namespace lmw::test
