// XML for a peer that wants Windows-1251: the declared code page, Cyrillic
// as single bytes, and a character outside the page (in a text and in an
// attribute, one beyond the 16-bit range too) as one numeric reference that
// a real reader turns back into the character.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <pugixml.hpp>
#include <iterator>
#include <string>

#include "support/TestUtil.h"
#include "base/text/CodePage.h"
#include "common/text/Xml1251.h"

using namespace lmw;

namespace {

const char* utf8(const QString& s) {
  static QByteArray keep[4];
  static int next = 0;
  QByteArray& b = keep[next++ % 4];
  b = s.toUtf8();
  return b.constData();
}

// A small document with everything the writer has to mind.
void fill(pugi::xml_document& doc) {
  pugi::xml_node root = doc.append_child("Файл");
  root.append_attribute("Имя").set_value(utf8(QStringLiteral("Ω-сплав №5 & «Ко»")));
  pugi::xml_node item = root.append_child("Товар");
  item.append_attribute("Код").set_value("0042");
  item.append_child(pugi::node_pcdata).set_value(utf8(QStringLiteral("Молоко <3,2%> ёЁ € ✓ 😀 ли?")));
  root.append_child("Пусто");
}

struct Lint {
  int code = -1;
  QByteArray out;
};
Lint xmllint(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xmllint"), args);
  p.waitForFinished();
  Lint r;
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  return r;
}

}  // namespace

TEST(Xml1251, WritesTheGoldenFileThatXmllintReadsBack) {
  pugi::xml_document doc;
  fill(doc);
  const QByteArray bytes = Xml1251Bytes(doc);
  const QString golden = test::fixturePath(QStringLiteral("common/fixtures/Xml1251Golden.xml"));
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) test::writeFile(golden, bytes);
  EXPECT_EQ(bytes.toStdString(), test::readFile(golden).toStdString());
  // Single bytes of the code page, references only for what it lacks.
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<"));
  EXPECT_TRUE(bytes.contains("&#937;"));     // Ω in the attribute
  EXPECT_TRUE(bytes.contains("&#10003;"));   // ✓ in the text
  EXPECT_TRUE(bytes.contains("&#128512;"));  // 😀: one reference, not two halves
  EXPECT_TRUE(bytes.contains(cp::toCp1251(QStringLiteral("ёЁ € ✓")).replace("?", "&#10003;")));
  EXPECT_TRUE(bytes.contains("?</"));  // a question mark of the text stays one

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("doc.xml"));
  test::writeFile(path, bytes);
  EXPECT_EQ(xmllint({QStringLiteral("--noout"), path}).code, 0);
  const Lint back = xmllint({QStringLiteral("--encode"), QStringLiteral("utf-8"), path});
  ASSERT_EQ(back.code, 0);
  const QString text = QString::fromUtf8(back.out);
  // What the reader finds is the whole document as it was made, typed
  // here: every element, attribute and text, two blanks a level.
  EXPECT_EQ(text.toStdString(), QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                               "<Файл Имя=\"Ω-сплав №5 &amp; «Ко»\">\n"
                                               "  <Товар Код=\"0042\">Молоко &lt;3,2%&gt; ёЁ € ✓ 😀 ли?</Товар>\n"
                                               "  <Пусто/>\n"
                                               "</Файл>\n")
                                    .toStdString());
}

TEST(Xml1251, TakesTheIndentAndLineEndItIsGiven) {
  pugi::xml_document doc;
  pugi::xml_node r = doc.append_child("r");
  r.append_child("a").append_child(pugi::node_pcdata).set_value(utf8(QStringLiteral("Я")));
  Xml1251Format f;
  f.indent = "\t";
  f.eol = "\r\n";
  EXPECT_EQ(Xml1251Bytes(doc, f),
            QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<r>\r\n\t<a>\xDF</a>\r\n</r>\r\n"));
  // A node prints as a whole file too.
  EXPECT_EQ(Xml1251Bytes(r.child("a")), QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<a>\xDF</a>\n"));
}

TEST(Xml1251, EveryByteKeepsItsPlaceWhereverARunOfAsciiEnds) {
  // Texts of every length up to 20 end the runs of plain bytes at every
  // place of a word, at a line end or at a Cyrillic letter.
  pugi::xml_document doc;
  pugi::xml_node r = doc.append_child("r");
  for (int n = 0; n <= 20; ++n) {
    const QString text = QString(n, QLatin1Char('x')) + (n % 3 == 0 ? QStringLiteral("жЯ") : QString()) +
                         QString(n % 5, QLatin1Char('z'));
    r.append_child("v").append_child(pugi::node_pcdata).set_value(utf8(text));
    r.append_child("w").append_attribute("a") = utf8(QString(n % 9, QLatin1Char('y')));
  }
  // What the tree prints, encoded through the page's text codec.
  struct Sink : pugi::xml_writer {
    std::string s;
    void write(const void* data, size_t size) override { s.append(static_cast<const char*>(data), size); }
  } sink;
  doc.print(sink, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  const QByteArray body = cp::toCp1251(QString::fromUtf8(sink.s.data(), qsizetype(sink.s.size())));
  const QByteArray decl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";
  EXPECT_EQ(Xml1251Bytes(doc), decl + body);
  Xml1251Format crlf;
  crlf.eol = "\r\n";
  EXPECT_EQ(Xml1251Bytes(doc, crlf), QByteArray(decl + body).replace("\n", "\r\n"));
}

TEST(Xml1251, ReadsAFileInTheEncodingItDeclares) {
  const QString body = QStringLiteral("<Документ Направление=\"Исходящий\">ёЁ №</Документ>");
  const QByteArray utf8 = body.toUtf8();
  struct Case {
    const char* what;
    QByteArray raw;
    XmlUndeclared undeclared;
    QByteArray read;
  };
  const QByteArray d1251 = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
  // Every byte of the page in a text, read as the decoder reads it.
  QByteArray page = "<a>";
  for (int b = 0x20; b < 0x100; ++b)
    if (b != '<' && b != '&') page += char(b);
  page += "</a>";
  const Case cases[] = {
      {"every byte of the page", d1251 + page, XmlUndeclared::Utf8,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + cp::fromCp1251(page).toUtf8()},
      {"every byte, undeclared", page, XmlUndeclared::Cp1251, cp::fromCp1251(page).toUtf8()},
      {"windows-1251", d1251 + cp::toCp1251(body), XmlUndeclared::Utf8,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8},
      {"single quotes, capitals, standalone after it",
       "<?xml version='1.0' encoding='WINDOWS-1251' standalone='yes'?>\r\n" + cp::toCp1251(body), XmlUndeclared::Utf8,
       "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\r\n" + utf8},
      {"cp866", "<?xml version=\"1.0\" encoding=\"cp866\"?>" + cp::toCp866(body), XmlUndeclared::Cp1251,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8},
      {"UTF-8 stays", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8, XmlUndeclared::Cp1251,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8},
      {"a mark before a declaration of the code page", "\xEF\xBB\xBF" + d1251 + utf8, XmlUndeclared::Cp1251,
       "\xEF\xBB\xBF" + d1251 + utf8},
      {"no declaration, Windows code page", cp::toCp1251(body), XmlUndeclared::Cp1251, utf8},
      {"a declaration without encoding", "<?xml version=\"1.0\"?>" + cp::toCp1251(body), XmlUndeclared::Cp1251,
       "<?xml version=\"1.0\"?>" + utf8},
      {"no declaration, UTF-8", utf8, XmlUndeclared::Utf8, utf8},
      // "encoding" in the text, not in the declaration, says nothing.
      {"encoding outside the declaration", "<?xml version=\"1.0\"?><a encoding=\"cp866\"/>", XmlUndeclared::Utf8,
       "<?xml version=\"1.0\"?><a encoding=\"cp866\"/>"},
  };
  for (const Case& c : cases) {
    const QByteArray got = XmlAsUtf8(c.raw, c.undeclared);
    EXPECT_EQ(got.toStdString(), c.read.toStdString()) << c.what;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(got.constData(), size_t(got.size()))) << c.what;
  }
}

// Texts of every length and mixture, each byte in every place of the eight
// the reader takes at a time: ASCII, Russian letters, bytes of three UTF-8
// bytes, the page's undefined byte, next to the declaration's code page that
// is put in, read as the codec reads them.
TEST(Xml1251, ReadsMixedTextsOfEveryLengthAsTheCodec) {
  const QByteArray pieces[] = {"a", "<b>", "\xD0\xE8", "\xB9", "\x85\x96", "\x98", "\xA8\xB8", "z ", "\xFF"};
  const QByteArray d1251 = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
  for (int seed = 0; seed < 300; ++seed) {
    QByteArray text;
    unsigned x = unsigned(seed) * 2654435761u + 1;
    for (int k = 0; k < seed % 37; ++k) {
      x = x * 1103515245u + 12345u;
      text += pieces[(x >> 16) % std::size(pieces)];
    }
    EXPECT_EQ(Cp1251AsUtf8(text), cp::fromCp1251(text).toUtf8()) << seed;
    EXPECT_EQ(XmlAsUtf8(d1251 + text, XmlUndeclared::Utf8),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + cp::fromCp1251(text).toUtf8())
        << seed;
  }
}
