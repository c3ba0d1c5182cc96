// XML written element by element straight into Windows-1251 comes out byte
// for byte as the same tree built with pugixml and written by Xml1251Bytes:
// escapes in attributes and texts, controls, characters outside the page,
// surrogate pairs and halves, line ends, indents, empty elements; the
// record-bytes and number forms too; a misplaced value is refused.
#include <gtest/gtest.h>

#include <QString>
#include <QStringEncoder>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "base/text/CodePage.h"
#include "base/NumberText.h"
#include "common/text/Xml1251.h"
#include "common/text/Xml1251Writer.h"

using namespace lmw;

namespace {

// What pugixml is given of a value, as the packets that set texts through
// a UTF-8 encoder give it (a half pair becomes U+FFFD).
std::string writerUtf8(const QString& v) {
  QStringEncoder enc(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  std::string b(size_t(enc.requiredSpace(v.size())) + 1, '\0');
  *enc.appendToBuffer(b.data(), v) = '\0';
  return b;
}

QString units(std::initializer_list<char16_t> u) {
  QString s;
  for (char16_t c : u) s += QChar(c);
  return s;
}

std::vector<QString> oddValues() {
  return {
      QString(),
      QStringLiteral("plain"),
      QStringLiteral("Молоко «Домик» № 5, ёЁ € ‰"),
      QStringLiteral("a & b < c > d \" e ' f"),
      QStringLiteral("tab\there\nline\r\nend"),
      QStringLiteral("Ω-сплав ✓ 中"),            // outside the page, below and above U+0800
      QStringLiteral("emoji 😀 pair"),            // one reference for the pair
      units({'x', 0xD83D, 'y', 0xDE00, 'z'}),     // halves alone
      units({'c', 0x01, 0x1D, 0x1F, 0x7F, 'd'}),  // controls, the GS separator, DEL
      units({0x98, 0xA0, 0xFFFE, 0xFFFF, 0xFFFD}),
      units({'n', 'u', 0x00, 'l', 'l'}),  // pugixml's value ends at the NUL
      QStringLiteral("]]> --> <!-- &amp;"),
  };
}

// Where two files part, with the bytes around, as a failure says it.
void expectSameFile(const QByteArray& got, const QByteArray& want) {
  if (got == want) return;
  qsizetype i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  ADD_FAILURE() << "the files part at byte " << i << " of " << got.size() << " / " << want.size() << "\n got: "
                << got.mid(std::max<qsizetype>(0, i - 60), 120).toPercentEncoding(" <>=\"/").constData()
                << "\nwant: " << want.mid(std::max<qsizetype>(0, i - 60), 120).toPercentEncoding(" <>=\"/").constData();
}

const Xml1251Format kFormats[] = {{}, {"  ", "\r\n"}, {"\t", "\n"}};

}  // namespace

TEST(Xml1251Writer, WritesWhatTheTreeOfTheSameValuesPrints) {
  for (const Xml1251Format& f : kFormats) {
    SCOPED_TRACE(std::string("eol ") + (f.eol[0] == '\r' ? "CRLF" : "LF") + ", indent '" + f.indent + "'");
    pugi::xml_document doc;
    Xml1251Writer w(f);
    pugi::xml_node root = doc.append_child("Файл");
    w.open("Файл");
    root.append_attribute("Версия") = "5.01";
    w.attr("Версия", u"5.01", XmlOddChars::AsPugixml);
    int i = 0;
    for (const QString& v : oddValues()) {
      SCOPED_TRACE(i++);
      const std::string u8 = writerUtf8(v);
      pugi::xml_node e = root.append_child("Знач");
      e.append_attribute("a") = u8.c_str();
      e.append_attribute("b") = u8.c_str();
      e.text().set(u8.c_str());
      w.open("Знач");
      w.attr("a", v, XmlOddChars::AsPugixml);
      w.attr("b", v, XmlOddChars::AsPugixml);
      w.text(v, XmlOddChars::AsPugixml);
      w.close();
    }
    // Nesting: empty elements, an element of children after a deeper one,
    // an attribute-only element, an empty text.
    pugi::xml_node a = root.append_child("А");
    pugi::xml_node b = a.append_child("Б");
    b.append_child("В").append_attribute("к") = "1";
    b.append_child("Г");
    a.append_child("Д").text().set("");
    root.append_child("Е");
    w.open("А");
    w.open("Б");
    w.open("В");
    w.attr("к", u"1");
    w.close();
    w.open("Г");
    w.closeTo(2);
    w.open("Д");
    w.text(u"");
    w.closeTo(1);
    w.open("Е");
    doc.append_child("Второй");
    w.closeTo(0);
    w.open("Второй");
    expectSameFile(w.finish(), Xml1251Bytes(doc, f));
  }
}

TEST(Xml1251Writer, RecordBytesAndNumbersComeOutAsTheirTexts) {
  // Every byte of the page as a record holds it, and numbers as FmtNumPoint
  // makes them (widths, rounding, negatives, the wide and odd values the
  // general path takes).
  std::string all;
  for (int b = 1; b < 256; ++b) all += char(b);
  const QString text = cp::fromCp1251(all.data(), qsizetype(all.size()));
  for (const Xml1251Format& f : kFormats) {
    Xml1251Writer w(f), t(f);
    w.open("r");
    t.open("r");
    for (XmlOddChars odd : {XmlOddChars::Drop, XmlOddChars::AsPugixml}) {
      w.open("s");
      w.attrBytes("v", all, odd);
      w.textBytes(all, odd);
      t.open("s");
      t.attr("v", text, odd);
      t.text(text, odd);
      w.close();
      t.close();
    }
    const struct {
      int w, d;
      double x;
    } numbers[] = {{5, 3, 1},      {5, 3, 0.0005},  {4, 2, 10.455}, {4, 2, -0.004}, {4, 2, -12.5},
                   {1, 0, 20},     {1, 0, 18.5},    {12, 2, 3.25},  {4, 2, 1e17},   {4, 2, -0.0},
                   {6, 4, 0.1 + 0.2}, {4, 2, 123456789.125}};
    for (const auto& n : numbers) {
      w.open("n");
      w.attrNumber("v", n.w, n.d, n.x);
      w.attrNumber("p", n.w, n.d, n.x, '%');
      w.textNumber(n.w, n.d, n.x);
      w.close();
      t.open("n");
      t.attr("v", FmtNumPoint(n.w, n.d, n.x));
      t.attr("p", FmtNumPoint(n.w, n.d, n.x) + QLatin1Char('%'));
      t.text(FmtNumPoint(n.w, n.d, n.x));
      t.close();
    }
    w.open("i");
    w.attrInt("v", -9007199254740993LL);
    t.open("i");
    t.attr("v", QString::number(-9007199254740993LL));
    expectSameFile(w.finish(), t.finish());
  }
}

TEST(Xml1251Writer, RefusesAValueOutOfPlace) {
  {
    Xml1251Writer w;
    w.open("a");
    w.open("b");
    w.close();
    EXPECT_THROW(w.attr("x", u"1"), std::logic_error);  // after a child
    EXPECT_THROW(w.text(u"1"), std::logic_error);
  }
  {
    Xml1251Writer w;
    w.open("a");
    w.text(u"t");
    EXPECT_THROW(w.open("b"), std::logic_error);  // mixed content
    EXPECT_THROW(w.attr("x", u"1"), std::logic_error);
  }
  {
    Xml1251Writer w;
    XmlNode doc(w);
    XmlNode a = doc.append_child("a");
    XmlNode b = a.append_child("b");
    a.append_child("c");
    EXPECT_THROW(b.append_child("d"), std::logic_error);  // b is closed
    EXPECT_THROW(b.stream(), std::logic_error);
    EXPECT_THROW(a.stream(), std::logic_error);  // a has children now
  }
  Xml1251Writer w;
  EXPECT_THROW(w.close(), std::logic_error);
}

TEST(Xml1251Writer, NodesFillATreeOrAWriterAlike) {
  // One builder over XmlNode: the tree's bytes are the writer's.
  const auto build = [](XmlNode doc) {
    XmlNode f = doc.append_child("Файл");
    XmlNode d = f.append_child("Документ");
    d.append_child("Лист").append_child("Пусто");
    XmlNode t = f.append_child("Таблица");
    for (int i = 0; i < 3; ++i) {
      XmlNode row = t.append_child("Стр");
      row.append_child("А");
      row.append_child("Б").append_child("В");
    }
  };
  pugi::xml_document tree;
  build(tree);
  Xml1251Writer w;
  build(XmlNode(w));
  expectSameFile(w.finish(), Xml1251Bytes(tree));
}

TEST(Xml1251Writer, ManyNamesKeepTheirBytes) {
  // More names than the writer keeps converted at once, each met twice: the
  // kept ones are dropped and made again, never mixed up.
  // Literal values share the kept bytes: a leaf's name and its literal may
  // be dropped between its start and its end.
  std::vector<std::string> names, literals;
  for (int i = 0; i < 1500; ++i) {
    names.push_back("Имя" + std::to_string(i));
    literals.push_back("знач & " + std::to_string(i));
  }
  pugi::xml_document tree;
  Xml1251Writer w;
  pugi::xml_node root = tree.append_child("Корень");
  w.open("Корень");
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string& n = names[i];
      pugi::xml_node e = root.append_child(n.c_str());
      e.append_attribute(n.c_str()) = "1";
      e.append_child(n.c_str()).text().set(literals[i].c_str());
      w.open(n.c_str());
      w.attr(n.c_str(), u"1");
      w.leafLiteral(n.c_str(), literals[i].c_str());
      w.close();
    }
  expectSameFile(w.finish(), Xml1251Bytes(tree));
}

TEST(Xml1251Writer, LeavesAndLiteralsAreWhatOpenTextAndCloseWrite) {
  // Each quick form against the long way of the same values: a leaf as the
  // first child and after others, at the root and deeper than the kept
  // indents; a literal in an attribute and in a text (escaped apart, the
  // same address in both); characters the page lacks; numbers too wide for
  // the byte path.
  static const char kMixed[] = "a \"b\" <c> & d \x01 Ω ё";
  static const char kPlain[] = "без акциза";
  const std::string record = "Товар \"1\" <&>";
  const std::string recordBytes = cp::toCp1251(QString::fromStdString(record)).toStdString();
  for (const Xml1251Format& f : kFormats) {
    Xml1251Writer quick(f), longWay(f);
    const auto both = [&](auto&& q, auto&& l) {
      q(quick);
      l(longWay);
    };
    both([](Xml1251Writer& w) { w.open("Файл"); }, [](Xml1251Writer& w) { w.open("Файл"); });
    both(
        [&](Xml1251Writer& w) {
          w.attrLiteral("А", kMixed);
          w.attrLiteral("Б", kPlain);
          w.leafLiteral("Первый", kMixed);
          w.leafBytes("Запись", recordBytes);
          w.leafNumber("Сумма", 4, 2, 10.455);
          w.leafNumber("Широко", 150, 2, -3.5);
          w.leafNumber("Шире", 200, 2, 7.25);
        },
        [&](Xml1251Writer& w) {
          w.attr("А", QString::fromUtf8(kMixed));
          w.attr("Б", QString::fromUtf8(kPlain));
          w.open("Первый");
          w.text(QString::fromUtf8(kMixed));
          w.close();
          w.open("Запись");
          w.text(QString::fromStdString(record));
          w.close();
          for (const auto& [name, width, x] : {std::tuple{"Сумма", 4, 10.455}, std::tuple{"Широко", 150, -3.5},
                                               std::tuple{"Шире", 200, 7.25}}) {
            w.open(name);
            w.text(FmtNumPoint(width, 2, x));
            w.close();
          }
        });
    // Deeper than the indents made at the start, a leaf first and last.
    for (int i = 0; i < 40; ++i) {
      both([](Xml1251Writer& w) { w.open("Глубже"); }, [](Xml1251Writer& w) { w.open("Глубже"); });
      both([&](Xml1251Writer& w) { w.leafLiteral("Лист", kPlain); },
           [&](Xml1251Writer& w) {
             w.open("Лист");
             w.text(QString::fromUtf8(kPlain));
             w.close();
           });
    }
    // Runs of leaves of one name: none, one, several with odd values,
    // the first in an element just opened.
    const std::vector<std::string_view> run = {recordBytes,
                                               {},
                                               "12\x1D<34>",
                                               recordBytes,
                                               "0104600000000013210000001",
                                               "0104600000000013210000&01",
                                               "01046000000000132100000010123456",
                                               "010460000000001321000000101234567",
                                               "\x1D" "104600000000013",
                                               "104600000000013<"};
    for (const size_t count : {size_t(0), size_t(1), run.size()}) {
      both(
          [&](Xml1251Writer& w) {
            w.open("Коды");
            w.leafRunBytes("Код", run.data(), count);
            w.close();
          },
          [&](Xml1251Writer& w) {
            w.open("Коды");
            for (size_t i = 0; i < count; ++i) {
              w.open("Код");
              w.text(cp::fromCp1251(run[i].data(), qsizetype(run[i].size())));
              w.close();
            }
            w.close();
          });
    }
    both([&](Xml1251Writer& w) { w.leafBytes("Пусто", {}); },
         [&](Xml1251Writer& w) {
           w.open("Пусто");
           w.text(QString());
           w.close();
         });
    expectSameFile(quick.finish(), longWay.finish());
  }
  // A leaf as the whole document.
  Xml1251Writer quick, longWay;
  quick.leafLiteral("Один", kPlain);
  longWay.open("Один");
  longWay.text(QString::fromUtf8(kPlain));
  expectSameFile(quick.finish(), longWay.finish());
}

TEST(Xml1251Writer, PiecesWriteWhatTheCallsWrite) {
  // A child made from its pieces against the same child made by calls: as
  // the first child and after one, at the root, deeper than the indents;
  // holes in attributes and texts over odd bytes and characters, numbers
  // too wide for the byte path, the part between two holes left out.
  const std::string odd = cp::toCp1251(QStringLiteral("Товар \"1\" <&> '2'")).toStdString() + "\x01\t\n\x98";
  const QString wide = QStringLiteral("Ω 😀 ") + QChar(0xD800) + QStringLiteral("\"&<>\n");
  const char* const h = Xml1251Writer::hole();
  const auto sample = [&](Xml1251Writer& x) {
    x.open("Строка");
    x.attrPlain("Байты", h, 1);
    x.attrPlain("Текст", h, 1);
    x.attrPlain("Число", h, 1);
    x.attrLiteral("Лит", "без НДС");
    x.open("Сумма");
    x.textPlain(h, 1);
    x.close();
    x.holeHere();
    x.open("Можно");
    x.attrPlain("Код", h, 1);
    x.close();
    x.holeHere();
    x.open("Запись");
    x.textPlain(h, 1);
    x.close();
    x.close();
  };
  const auto byCalls = [&](Xml1251Writer& w, double x, int width, bool withOptional) {
    w.open("Строка");
    w.attrBytes("Байты", odd);
    w.attr("Текст", wide);
    w.attrNumber("Число", width, 3, x, '%');
    w.attrLiteral("Лит", "без НДС");
    w.leafNumber("Сумма", width, 2, x);
    if (withOptional) {
      w.open("Можно");
      w.attrInt("Код", -42);
      w.close();
    }
    w.open("Запись");
    w.textBytes(odd);
    w.close();
    w.close();
  };
  const auto byPieces = [&](Xml1251Writer& w, const Xml1251Writer::Pieces& p, double x, int width,
                            bool withOptional) {
    ASSERT_EQ(p.count(), 9u);
    w.beginPieces();
    w.piece(p, 0);
    w.holeBytes(odd, true);
    w.piece(p, 1);
    w.holeText(wide, true);
    w.piece(p, 2);
    w.holeNumber(width, 3, x, true, '%');
    w.piece(p, 3);
    w.holeNumber(width, 2, x, false);
    w.piece(p, 4);
    if (withOptional) {
      w.piece(p, 5);
      w.holeInt(-42);
      w.piece(p, 6);
    }
    w.piece(p, 7);
    w.holeBytes(odd, false);
    w.piece(p, 8);
    w.endPieces(p, withOptional ? 0 : -1);
  };
  for (const Xml1251Format& f : kFormats) {
    Xml1251Writer calls(f), pieces(f);
    calls.open("Файл");
    pieces.open("Файл");
    for (int depth = 1; depth <= 40; depth += 13) {
      const Xml1251Writer::Pieces p = pieces.pieces(sample);
      int n = 0;
      for (const auto& [x, width] : {std::pair{10.4555, 4}, std::pair{-3.5, 150}, std::pair{7.0, 200}}) {
        const bool optional = n++ != 1;
        byCalls(calls, x, width, optional);
        byPieces(pieces, p, x, width, optional);
      }
      // The numbering goes on as the calls number elements.
      EXPECT_EQ(pieces.lastOpened(), calls.lastOpened());
      for (int i = 0; i < 13; ++i) {
        calls.open("Глубже");
        pieces.open("Глубже");
      }
    }
    expectSameFile(pieces.finish(), calls.finish());
  }
  // A run of leaves: the first after its parent's start, the others alone;
  // codes with and without bytes to escape, shorter and longer than 16..32.
  const std::vector<std::string_view> run = {"0104600000000013210000001", "0104600000000013210000&01", odd,
                                             "01046000000000132100000010123456",
                                             "010460000000001321000000101234567", "", "12<34"};
  const auto runSample = [&](Xml1251Writer& x) {
    x.open("Коды");
    for (int i = 0; i < 2; ++i) {
      x.open("Код");
      x.textPlain(h, 1);
      x.close();
      x.holeHere();
    }
    x.close();
  };
  for (const Xml1251Format& f : kFormats) {
    Xml1251Writer calls(f), pieces(f);
    calls.open("Файл");
    pieces.open("Файл");
    for (size_t n = 1; n <= run.size(); n += 3) {
      calls.open("Коды");
      for (size_t i = 0; i < n; ++i) {
        calls.open("Код");
        calls.textBytes(run[i]);
        calls.close();
      }
      calls.close();
      const Xml1251Writer::Pieces p = pieces.pieces(runSample);
      ASSERT_EQ(p.count(), 5u);
      pieces.beginPieces();
      pieces.holeRunBytes(p, 0, run.data(), 1);
      pieces.holeRunBytes(p, 2, run.data() + 1, n - 1);
      pieces.piece(p, 4);
      pieces.endPieces(p, int(n) - 2);
      EXPECT_EQ(pieces.lastOpened(), calls.lastOpened());
    }
    expectSameFile(pieces.finish(), calls.finish());
  }
  // The child as the whole document.
  Xml1251Writer calls, pieces;
  byCalls(calls, 1.5, 4, true);
  byPieces(pieces, pieces.pieces(sample), 1.5, 4, true);
  expectSameFile(pieces.finish(), calls.finish());
}
