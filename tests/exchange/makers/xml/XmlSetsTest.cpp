// The XML sets of the manufacturer reports against the fixture's reference
// (byte for byte), read back by xmllint and Python's ElementTree; the CZU
// archive listed by unzip; the XML outbox mailed to a loopback server.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

#include "base/NumberText.h"
#include "db/dm/Options.h"
#include "exchange/makers/csv/CsvOutbox.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/xml/ReadableXml.h"
#include "exchange/makers/xml/FtpOutbox.h"
#include "exchange/makers/xml/XmlSets.h"
#include "model/clients/KlientLookup.h"
#include "platform/HttpLoopback.h"
#include "platform/proc/Launcher.h"
#include "platform/SmtpLoopback.h"
#include "support/FtpServer.h"
#include "support/HeapMallocCount.h"
#include "exchange/makers/engine/MakerTestEnv.h"
#include "XmlSetsTestEnv.h"

namespace lmw::maker {
namespace {

using test::xmlsets::entities;
using test::xmlsets::xmllint;
using test::xmlsets::xmlJson;

// The port number is read while the server still holds it, and the local server is destroyed as
// the function returns. The caller so gets a real port on this machine where a connection is
// refused, without a fixed number that might be in use.
int closedFtpPort() {
  test::FtpServer gone;
  return gone.port();  // nobody listens there once it is stopped
}

// Arguments for the reference script. The id (with its blanks), the day count, the date and the
// groups must describe the same run as requestRun sets up; a change to one side alone shows up as
// byte differences. The client order stays empty for the store's files and is filled by the
// database tests, which first ask the storage for it.
QJsonObject requestArgs(const char* set, const QJsonArray& order = {}) {
  return {{QStringLiteral("set"), QString::fromLatin1(set)},
          {QStringLiteral("date"), QJsonArray{15, 3, 2024}},
          {QStringLiteral("days"), 5},
          {QStringLiteral("groups"), QJsonArray{1, 2}},
          {QStringLiteral("id"), QStringLiteral(" D1 ")},
          {QStringLiteral("today"), QJsonArray{15, 3, 2024}},
          {QStringLiteral("client_order"), order}};
}

// Sets the two values requestArgs also passes as "id" and "days". The blanks around the identifier
// are deliberate input: the file named D1_20240315.xml further down shows that they are trimmed
// before use.
MakerRun requestRun(const test::MakerEnv& e, const char* cls) {
  MakerRun r = e.run(cls);
  r.settings.values[QStringLiteral("ID")] = QStringLiteral(" D1 ");
  r.settings.values[QStringLiteral("DayCount")] = QStringLiteral("5");
  return r;
}

// The entity of a file whose key has the value.
QJsonObject entityWith(const QJsonArray& rows, const QString& key, const QString& value, int nth = 0) {
  // nth counts matching rows from zero, because the decrement stands after && and runs for a match
  // alone. With nth = 1 the first match compares 1 with 0, lowers nth to 0 and goes on; the second
  // match is returned.
  for (const QJsonValue& v : rows)
    if (v.toObject().value(key).toString() == value && nth-- == 0) return v.toObject();
  // An absent row comes back as an empty object whose keys read as empty strings, so a caller
  // comparing with a non-empty text gets an ordinary failed expectation.
  return {};
}

// Compares a folder with the reference byte by byte, then has xmllint parse the files. firstDiff
// returns an empty string for equal contents, and its text is what a failure prints. The names
// come from the reference, so a file written under another name counts as a difference.
void expectReference(const QString& dir, const QMap<QString, QByteArray>& ref) {
  // An ASSERT in a helper leaves the helper alone; the calling test carries on with its own checks
  // afterwards.
  ASSERT_EQ(ref.size(), 8);
  QStringList paths;
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    const QString path = dir + QLatin1Char('/') + it.key();
    EXPECT_EQ(test::xmlsets::firstDiff(test::readFile(path), it.value()), "");
    paths << path;
  }
  // Equal bytes would not show that the reference itself is well formed, so the files are also
  // parsed, in one call for the eight paths.
  EXPECT_EQ(xmllint(paths), 0);
}

// Runs the file-mode set from end to end: the eight files against the reference, then single
// values read back as a receiver would read them, then the archive. The reference gets no client
// order here, unlike in the database tests.
TEST(MakerRequestSet, CzuWritesTheEightFilesOfTheStoreAndZipsThem) {
  test::MakerEnv e(xmlJson());
  MakerRun r = requestRun(e, "TFormRepSaleCZU");
  RunMakerReport(r);
  expectReference(e.exp, test::MakerEnv::reference(requestArgs("czu"), xmlJson()));
  // As a reader sees them.
  const QJsonArray R = entities(e.exp + QStringLiteral("/R.xml"));
  // Takes the first row dated 10 March, five days back from the reference's date of the 15th (15 -
  // 5 = 10). It is checked below for being present, which shows that the period reaches that far.
  const QJsonObject cheese = entityWith(R, QStringLiteral("dateApplied"), QStringLiteral("10.03.2024"));
  // Stock figures of the store's form carry four decimals, hence "2.9000". The database form of
  // the same file writes whole numbers, as the "-2" in the database test below shows.
  EXPECT_EQ(entityWith(R, QStringLiteral("productId"), QStringLiteral("S702"))[QStringLiteral("quantityE")].toString(),
            QStringLiteral("2.9000"));
  EXPECT_FALSE(cheese.isEmpty());
  const QJsonArray S = entities(e.exp + QStringLiteral("/S.xml"));
  EXPECT_TRUE(entityWith(S, QStringLiteral("Product"), QStringLiteral("Сыр весовой")).value(QStringLiteral("quantity")) ==
              QStringLiteral("2"));  // the 0.0005 line is left out
  // Quantities in S.xml are whole numbers, unlike the four decimals of R.xml: a row may read "0"
  // and still be written.
  EXPECT_EQ(entityWith(S, QStringLiteral("Product"), QStringLiteral("Молоко"))[QStringLiteral("quantity")].toString(),
            QStringLiteral("0"));
  EXPECT_EQ(entityWith(S, QStringLiteral("Product"), QStringLiteral("Творог"))[QStringLiteral("quantity")].toString(),
            QStringLiteral("4"));
  const QJsonArray C = entities(e.exp + QStringLiteral("/C.xml"));
  // Three clients are expected, and two of them have gaps. A missing name or address goes out as
  // "(нет)" and a missing tax number as twelve zeros, so the receiver finds no empty field there.
  ASSERT_EQ(C.size(), 3);
  EXPECT_EQ(entityWith(C, QStringLiteral("clientId"), QStringLiteral("1004"))[QStringLiteral("clientName")].toString(),
            QStringLiteral("(нет)"));
  EXPECT_EQ(entityWith(C, QStringLiteral("clientId"), QStringLiteral("1004"))[QStringLiteral("clientINN")].toString(),
            QStringLiteral("000000000000"));
  EXPECT_EQ(entityWith(C, QStringLiteral("clientId"), QStringLiteral("1002"))[QStringLiteral("clientAddr")].toString(),
            QStringLiteral("(нет)"));
  const QJsonArray I = entities(e.exp + QStringLiteral("/I.xml"));
  EXPECT_EQ(entityWith(I, QStringLiteral("productId"), QStringLiteral("K701"))[QStringLiteral("mInvNum")].toString(),
            QStringLiteral("-"));
  EXPECT_EQ(entityWith(I, QStringLiteral("productId"), QStringLiteral("S702"))[QStringLiteral("MTTNNum")].toString(),
            QStringLiteral("ТТН 5"));
  // batch.zip holds every XML file; a second run replaces its entries.
  const QString zip = e.exp + QStringLiteral("/batch.zip");
  // The list is kept for the comparison after the second run. That run meets the files and the
  // archive of the first; were entries appended or batch.zip itself packed, the names would differ
  // from these eight.
  QStringList listed = test::xmlsets::zipNames(zip);
  EXPECT_EQ(listed, (QStringList{"C.xml", "I.xml", "L.xml", "M.xml", "P.xml", "Q.xml", "R.xml", "S.xml"}));
  RunMakerReport(r);
  EXPECT_EQ(test::xmlsets::zipNames(zip), listed);
  // The print names batch.zip when the archive could not be made, as the next test shows, so its
  // absence here means that the zipping succeeded.
  EXPECT_FALSE(test::readFile(r.PrintPath()).contains("batch.zip"));
}

// While the PathOnly object lives, tools are looked up in a folder that holds no archiver, so it
// has to exist before the run. A failed archive is no failed report: the run does not throw, the
// eight XML files stay, and the print text carries the message.
TEST(MakerRequestSet, CzuWithoutTheArchiverKeepsItsFilesAndSaysSo) {
  test::MakerEnv e(xmlJson());
  test::xmlsets::PathOnly path(e.exp + QStringLiteral("/nothing"));
  MakerRun r = requestRun(e, "TFormRepSaleCZU");
  RunMakerReport(r);
  EXPECT_EQ(QDir(e.exp).entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 8);
  EXPECT_FALSE(QFileInfo::exists(e.exp + QStringLiteral("/batch.zip")));
  EXPECT_TRUE(cp::fromCp1251(test::readFile(r.PrintPath())).contains(QStringLiteral("Архив batch.zip не создан")));
}

// On the store's files this set neither throws nor writes XML. The export folder stays without
// files, while the print still tells the folder's name. Other sets refuse the wrong kind of
// storage with an exception, so the two behaviours must not be merged without changing these
// tests.
TEST(MakerRequestSet, CorvashInFileModeWritesOnlyItsPrintText) {
  test::MakerEnv e(xmlJson());
  MakerRun r = requestRun(e, "TFormRepSaleCorvash");
  RunMakerReport(r);
  EXPECT_TRUE(QDir(e.exp).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(cp::fromCp1251(test::readFile(r.PrintPath())).contains(QStringLiteral("Отчеты записаны в папку ") + e.exp));
}

// A negative receipt becomes an issue and a negative issue a receipt, while the net movement, in
// minus out, is kept. For -3 and 2 the net is -5, written as 0 and 5; for 2 and -3 it is 5,
// written as 5 and 0; with both negative, -3 and -2, it is -1, written as 0 and 1. Figures that
// are not negative pass unchanged.
TEST(MakerRequestSet, NegativeMovementsCountTheOtherWay) {
  struct Case {
    double in, out, wantIn, wantOut;
  };
  for (const Case& c : {Case{-3, 2, 0, 5}, Case{2, -3, 5, 0}, Case{-3, -2, 0, 1}, Case{1, 2, 1, 2}}) {
    // The function changes its arguments in place, so it gets copies and the case keeps its input
    // for the failure message.
    double in = c.in, out = c.out;
    MoveNegativeMovements(in, out);
    EXPECT_EQ(in, c.wantIn) << c.in << " " << c.out;
    EXPECT_EQ(out, c.wantOut) << c.in << " " << c.out;
  }
}

// Loads the database with the same data set that the file-mode tests use, so both forms of the set
// describe the same goods and clients.
class MakerRequestSql : public test::MakerSqlFixture {
  QString json() const override { return xmlJson(); }
};

// The reference cannot know in which order the database hands out its clients, and a byte
// comparison depends on it. The codes are therefore collected from the storage itself and passed
// along as the client order.
TEST_F(MakerRequestSql, CorvashWritesTheEightFilesOfTheDatabase) {
  MakerRun r = requestRun(*env, "TFormRepSaleCorvash");
  RunMakerReport(r);
  QJsonArray order;
  makerRepStorage().Clients([&](const Pk& k, int) { order.append(int(k.kod())); });
  expectReference(env->exp, test::MakerEnv::reference(requestArgs("corvash", order), xmlJson()));
  const QJsonArray R = entities(env->exp + QStringLiteral("/R.xml"));
  // Curd sold 3.9 of 1: -2.9 at the end of the 11th, written whole.
  EXPECT_EQ(entityWith(R, QStringLiteral("dateApplied"), QStringLiteral("11.03.2024"), 0).isEmpty(), false);
  // Two keys have to match here, product and date, which entityWith cannot do with its single key.
  // The flag makes the test fail if no such row exists, as the loop would otherwise pass without
  // checking anything.
  bool found = false;
  for (const QJsonValue& v : R) {
    const QJsonObject o = v.toObject();
    if (o[QStringLiteral("productId")] == QStringLiteral("T703") && o[QStringLiteral("dateApplied")] == QStringLiteral("11.03.2024")) {
      // The balance is 1 - 3.9 = -2.9, and its fraction is cut off towards zero. Rounding to the
      // nearest whole number would give -3.
      EXPECT_EQ(o[QStringLiteral("quantityE")].toString(), QStringLiteral("-2"));
      found = true;
    }
  }
  EXPECT_TRUE(found);
  // The milk's product code comes from its second batch: not in Q, in S.
  const QJsonArray Q = entities(env->exp + QStringLiteral("/Q.xml"));
  EXPECT_EQ(entityWith(Q, QStringLiteral("name"), QStringLiteral("Молоко 3,2%"))[QStringLiteral("extId")].toString(), QString());
  EXPECT_EQ(entityWith(entities(env->exp + QStringLiteral("/S.xml")), QStringLiteral("Product"), QStringLiteral("Молоко"))
                [QStringLiteral("productId")].toString(),
            QStringLiteral("M2"));
}

// The refusal shows in three places: the run throws, the storage says that it does not open the
// window for this row, and no XML file is left behind by the attempt.
TEST_F(MakerRequestSql, CzuIsRefusedWhereTheStoreFilesAreNotKept) {
  MakerRun r = requestRun(*env, "TFormRepSaleCZU");
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
  EXPECT_FALSE(makerRepStorage().OpensWindow(*r.row));
  EXPECT_TRUE(QDir(env->exp).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty());
}

// Sends the files of a folder that match the mask as one mail and then moves them to Arhiv under
// the day's date. The mask decides both steps, so the CSV file is neither attached nor moved.
TEST(MakerXmlOutbox, ThreeXmlFilesOfFourGoOutAndMove) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::MakerEnv e(xmlJson());
  // The mail account must point at the loopback server's port before the outbox is sent.
  test::setMailAccount(server.port());
  for (const char* n : {"/a.xml", "/b.xml", "/c.xml", "/d.csv"}) test::writeFile(e.exp + QLatin1String(n), "<x/>");
  const OutboxResult res = SendCsvOutbox(e.exp, QStringLiteral("boss@maker.ru"), 0, 0, QStringLiteral("*.xml"));
  EXPECT_EQ(res.count, 3);
  EXPECT_EQ(OutboxResultText(res), QStringLiteral("Отправлено на сервер обмена 3 файлов."));
  const QList<QJsonObject> msgs = server.messages();
  ASSERT_EQ(msgs.size(), 1);
  EXPECT_EQ(msgs[0][QStringLiteral("attachments")].toArray().size(), 3);
  // Both period dates are given as 0, which is 30.12.1899 in the day count that Delphi's TDateTime
  // uses; the subject prints them as they are.
  EXPECT_TRUE(msgs[0][QStringLiteral("subject")].toString().endsWith(QStringLiteral("30.12.1899 - 30.12.1899")));
  EXPECT_EQ(QDir(e.exp + QStringLiteral("/Arhiv/2024-03-15")).entryList(QDir::Files).size(), 3);
  EXPECT_TRUE(QFileInfo::exists(e.exp + QStringLiteral("/d.csv")));
}

// Pins the layout that the byte comparisons rest on: a declaration, CR LF, one tab a level, and a
// blank before the slash of an empty element. An empty attribute is kept as "". Quotes are escaped
// in the attribute, and a text's "<" as an entity.
TEST(MakerXmlWriter, PinnedFormAndAReplyReLaid) {
  ReadableXml d(QStringLiteral("root"));
  // The element returned by add is a handle into the document: what is set through row appears in
  // d.bytes().
  XmlElem row = d.root().add(QStringLiteral("row"));
  row.attr(QStringLiteral("a"), QStringLiteral("x & \"y\"")).attr(QStringLiteral("empty"), QString());
  row.field(QStringLiteral("t"), QStringLiteral("1 < 2"));
  row.field(QStringLiteral("e"), QString());
  EXPECT_EQ(d.bytes().toStdString(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<root>\r\n\t<row a=\"x &amp; &quot;y&quot;\" empty=\"\">\r\n"
            "\t\t<t>1 &lt; 2</t>\r\n\t\t<e />\r\n\t</row>\r\n</root>\r\n");
  // The input has neither declaration nor line breaks and gets both, with its text untouched.
  // Input whose tags do not match throws, so a broken reply does not pass as a document.
  EXPECT_EQ(ReadableXmlOf("<a><b>т</b></a>").toStdString(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a>\r\n\t<b>т</b>\r\n</a>\r\n");
  EXPECT_THROW(ReadableXmlOf("<a><b></a>"), std::runtime_error);
  // Three decimals are written even for a whole number, and a value between -1 and 0 keeps both
  // its sign and its leading zero.
  EXPECT_EQ(XmlDecimal(118), QStringLiteral("118.000"));
  EXPECT_EQ(XmlDecimal(-0.5), QStringLiteral("-0.500"));
}

// Every line feed the layout or a text holds goes out as CR LF, a text's
// CR LF too (its CR kept), and so through a document far longer than the
// layout's own buffer.
TEST(MakerXmlWriter, EveryLineFeedBecomesCrLfThroughALongDocument) {
  ReadableXml d(QStringLiteral("Документ"));
  d.root().field(QStringLiteral("t"), QStringLiteral("а\nб\r\nв\n"));
  std::string rows;
  // A row takes 64 bytes of UTF-8 besides its number, since a Cyrillic letter takes two, so 3000
  // rows with their digits come to about 200 KB. The expected text is built by hand next to the
  // document rather than by the writer under test.
  for (int i = 0; i < 3000; ++i) {
    d.root().add(QStringLiteral("Строка")).field(QStringLiteral("Номер"), QString::number(i));
    rows += "\t<Строка>\r\n\t\t<Номер>" + std::to_string(i) + "</Номер>\r\n\t</Строка>\r\n";
  }
  const std::string want = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Документ>\r\n\t<t>а\r\nб\r\r\nв\r\n</t>\r\n" +
                           rows + "</Документ>\r\n";
  const QByteArray got = d.bytes();
  // The size is compared first because it gives a short message. The contents are compared as a
  // plain condition, so a failure prints the first 300 bytes and not both long texts.
  EXPECT_EQ(got.size(), qsizetype(want.size()));
  EXPECT_TRUE(got.toStdString() == want) << got.left(300).toStdString();
}

// A text goes out as its UTF-8 up to its first NUL, the short ones made
// on the stack and the others (long, or holding a surrogate) through Qt's.
TEST(MakerXmlWriter, TextsGoOutAsTheirUtf8UpToAFirstNul) {
  // Seventy two-byte letters and three ASCII ones make 143 bytes of UTF-8, the long case of the
  // list below. It is used once as it is and once with a NUL and a tail behind it.
  const QString longText = QString(70, QChar(0x0416)) + QStringLiteral("end");
  const struct {
    QString value;
    std::string want;  // between <v> and </v>; none: "<v></v>"-less empty form
  } cases[] = {
      {QStringLiteral("ab12"), "ab12"},
      {QStringLiteral("Товар №5"), "Товар №5"},
      {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), "a"},
      {QString::fromUtf16(u"x\U0001F600y"), "x\xF0\x9F\x98\x80y"},
      {QString::fromUtf16(u"\u00e9\u20ac"), "\xC3\xA9\xE2\x82\xAC"},
      {longText, longText.toStdString()},
      {longText + QChar(0) + QStringLiteral("tail"), longText.toStdString()},
  };
  // Runs each value through both overloads of field, the name given as a literal and as a QString,
  // since the two must write identical bytes.
  for (const auto& c : cases) {
    ReadableXml d(QStringLiteral("r"));
    d.root().field("v", c.value);
    const std::string got = d.bytes().toStdString();
    const std::string want = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r>\r\n\t<v>" + c.want + "</v>\r\n</r>\r\n";
    EXPECT_EQ(got, want) << c.value.toStdString();
    ReadableXml q(QStringLiteral("r"));
    q.root().field(QStringLiteral("v"), c.value);
    EXPECT_EQ(q.bytes().toStdString(), want);  // a name given as a text writes the same
  }
  // A lone surrogate as Qt's own conversion writes it.
  const QString lone = QString::fromUtf16(u"a\xD800" u"b");
  // The literal above is split in two because a hex escape takes in as many hex digits as follow,
  // and the letter b is one. The expected bytes are not spelled out but taken from Qt's toUtf8, so
  // the writer is held to Qt's treatment of a lone surrogate, whatever bytes that gives.
  ReadableXml d(QStringLiteral("r"));
  d.root().field("v", lone);
  EXPECT_NE(d.bytes().indexOf("<v>" + lone.toUtf8() + "</v>"), -1);
  // Empty: the empty element, a literal value or a text alike; a value set
  // again replaces the first child of that name.
  ReadableXml e(QStringLiteral("r"));
  // Replacing keeps a child's place: c is set again before a, yet the output order stays a, b, c.
  // A field that was empty can be given a text this way, so <a /> becomes <a>z</a>.
  XmlElem o = e.root().add("o");
  o.field("a", "");
  o.field("b", QString());
  o.field("c", "x");
  o.setField("c", "y");
  o.setField("a", "z");
  EXPECT_EQ(e.bytes().toStdString(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r>\r\n\t<o>\r\n\t\t<a>z</a>\r\n\t\t<b />\r\n"
            "\t\t<c>y</c>\r\n\t</o>\r\n</r>\r\n");
}

// A figure's field holds FmtNumPoint's text of it, the values it writes
// itself and the ones it leaves to the text (NaN, far too wide) alike.
TEST(MakerXmlWriter, NumberFieldsAsTheirPointText) {
  // The list gathers values where a fast path could part from the text form: ties such as 0.0005
  // at three decimals or -0.5 at none, -0.0004, which rounds to zero and raises the question of
  // its sign, numbers that are very wide, and NaN.
  const double values[] = {0, 118, -0.5, 0.0005, -0.0004, 2.675, 1e15, 1e300, -1e300, std::nan(""), 123456.7891};
  for (const double x : values)
    for (const int d : {0, 3}) {
      // Two documents are built, one through numberField and one from the formatted text, so the
      // test pins their agreement and not a particular spelling.
      ReadableXml a(QStringLiteral("r")), b(QStringLiteral("r"));
      a.root().numberField("v", x, d);
      b.root().field(QStringLiteral("v"), FmtNumPoint(1, d, x));
      EXPECT_EQ(a.bytes().toStdString(), b.bytes().toStdString()) << x << " " << d;
    }
  // Without a third argument numberField writes three decimals, the form of the amounts in these
  // sets: 59 becomes 59.000.
  ReadableXml a(QStringLiteral("r"));
  a.root().numberField("v", 59);
  EXPECT_NE(a.bytes().indexOf("<v>59.000</v>"), -1);
}

// A document's many short values (identifiers, figures, names) take the
// parser's pages, not a heap block or two each.
TEST(MakerXmlWriter, ShortFieldsTakeNoHeapBlockEach) {
  ReadableXml d(QStringLiteral("Документ"));
  // The texts are prepared before the measured block, so that the count holds what the writer
  // allocates and not the making of the test's own strings.
  const QString id = QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF"), name = QStringLiteral("Товар номер 1234");
  QStringList figures;
  for (int i = 0; i < 2000; ++i) figures << QString::number(i * 1.5, 'f', 3);
  const long blocks = test::heap::mallocsOf([&] {
    for (int i = 0; i < 2000; ++i) {
      XmlElem g = d.root().add("Товары");
      g.field("Номенклатура", id);
      g.field("Наименование", name);
      g.field("Количество", figures[i]);
      g.field("ЕдиницаИзмерения", "шт");
      g.numberField("Сумма", i * 59.25);
    }
  });
  // 12,000 nodes and their texts, about 1 MB of pages of 32 KB.
  EXPECT_LT(blocks, 200) << blocks;
}

}  // namespace
}  // namespace lmw::maker

namespace lmw::maker {
namespace {

// The mode tells the reference which form to produce: "file" for the header with empty blocks,
// "sql" for the filled ones. The other values repeat what requestRun sets and must change together
// with it.
QJsonObject persArgs(const char* mode, const QJsonArray& order = {}) {
  return {{QStringLiteral("set"), QStringLiteral("pers")},
          {QStringLiteral("mode"), QString::fromLatin1(mode)},
          {QStringLiteral("date"), QJsonArray{15, 3, 2024}},
          {QStringLiteral("days"), 5},
          {QStringLiteral("groups"), QJsonArray{1, 2}},
          {QStringLiteral("id"), QStringLiteral(" D1 ")},
          {QStringLiteral("today"), QJsonArray{15, 3, 2024}},
          {QStringLiteral("client_order"), order}};
}

// For sets that write a single document. The file name is taken from the reference's one key, so
// the name is tested along with the contents.
void expectOne(const QString& dir, const QMap<QString, QByteArray>& ref) {
  ASSERT_EQ(ref.size(), 1);
  const QString path = dir + QLatin1Char('/') + ref.firstKey();
  EXPECT_EQ(test::xmlsets::firstDiff(test::readFile(path), ref.first()), "");
  EXPECT_EQ(test::xmlsets::xmllint({path}), 0);
}

// On the store's files the set still writes its document, the blocks being empty. RunMakerReport
// takes the run by reference and leaves the path in r.written; the name is made of the trimmed
// identifier and the date as year, month and day.
TEST(MakerPers, FileModeWritesTheHeaderAndEmptyBlocks) {
  test::MakerEnv e(test::xmlsets::xmlJson());
  MakerRun r = requestRun(e, "TFormRepSalePers");
  RunMakerReport(r);
  expectOne(e.exp, test::MakerEnv::reference(persArgs("file"), test::xmlsets::xmlJson()));
  EXPECT_EQ(r.written, QStringList{e.exp + QStringLiteral("/D1_20240315.xml")});
}

// The length of the tax number decides the party's kind: ten digits for an organisation, twelve
// for a person. An organisation without a KPP gets nine zeros; a person's KPP is dropped even if
// one is given. With a wrong length, here eleven digits, the KPP decides: present, it gives ten
// zeros and keeps the KPP; absent, it gives twelve zeros and an empty KPP. An address of blanks
// counts as missing.
TEST(MakerPers, CounterpartyInnAndKpp) {
  struct Case {
    const char *inn, *kpp, *wantInn, *wantKpp;
  };
  for (const Case& c : {Case{"7701000001", "", "7701000001", "000000000"},
                        Case{" 770100000112 ", "770101001", "770100000112", ""},
                        Case{"12345678901", "770101001", "0000000000", "770101001"},
                        Case{"12345678901", "", "000000000000", ""}}) {
    Pk k;
    k.setInn(QString::fromUtf8(c.inn));
    k.setKpp(QString::fromUtf8(c.kpp));
    k.setAdress(QStringLiteral("   "));
    const PersParty p = PersPartyOf(k);
    EXPECT_EQ(p.inn, QString::fromUtf8(c.wantInn)) << c.inn;
    EXPECT_EQ(p.kpp, QString::fromUtf8(c.wantKpp)) << c.inn;
    EXPECT_EQ(p.address, QStringLiteral("(нет)"));
  }
}

class MakerPersSql : public test::MakerSqlFixture {
  QString json() const override { return test::xmlsets::xmlJson(); }
};

// One document holds the blocks which the request sets spread over files. The client order is
// again read from the storage, as the reference has to list the clients in the same sequence.
TEST_F(MakerPersSql, TheNineBlocksOfTheDatabase) {
  MakerRun r = requestRun(*env, "TFormRepSalePers");
  RunMakerReport(r);
  QJsonArray order;
  makerRepStorage().Clients([&](const Pk& k, int) { order.append(int(k.kod())); });
  expectOne(env->exp, test::MakerEnv::reference(persArgs("sql", order), test::xmlsets::xmlJson()));
  const QString path = env->exp + QStringLiteral("/D1_20240315.xml");
  // Curd: 3.9 sold is "4"; its stock of -2.9 is "-2".
  const QJsonArray sales = entities(path, QStringLiteral("СтрокаПродажи"));
  // Sales and stock treat fractions differently: a sold quantity is rounded to the nearest whole
  // number and a balance is cut towards zero. One shared conversion for both would break one of
  // these two checks.
  EXPECT_EQ(entityWith(sales, QStringLiteral("НоменклатураКод"), QStringLiteral("7030"))[QStringLiteral("Колво")].toString(),
            QStringLiteral("4"));
  const QJsonArray stock = entities(path, QStringLiteral("СтрокаОстатки"));
  EXPECT_EQ(entityWith(stock, QStringLiteral("НоменклатураКод"), QStringLiteral("7030"), 1)[QStringLiteral("Колво")].toString(),
            QStringLiteral("-2"));
  // Cheese at 59 with 18 %: 50.00 without VAT; the managers are the groups but "Все".
  EXPECT_EQ(entityWith(sales, QStringLiteral("НоменклатураКод"), QStringLiteral("7020"), 1)[QStringLiteral("ЦенаЗаОднуШтукуБезНДС")]
                .toString(),
            QStringLiteral("50.00"));
  const QJsonArray managers = entities(path, QStringLiteral("СтрокаМенеджер"));
  ASSERT_EQ(managers.size(), 2);
  EXPECT_EQ(managers[0].toObject()[QStringLiteral("Код")].toString(), QStringLiteral("101"));
}

}  // namespace
}  // namespace lmw::maker

namespace lmw::maker {
namespace {

class MakerMedvyanaSql : public test::MakerSqlFixture {
 protected:
  QString json() const override { return test::xmlsets::xmlJson(); }
  // CurParamRec is shared state from which the run takes the start of its period, here day 10,
  // month 3, year 24. It must be set before the report runs and must agree with the "start" that
  // reference() passes. The blanks around the settings test their trimming.
  MakerRun medvyana() {
    TParamRec& p = CurParamRec();
    p.db = 10;
    p.mb = 3;
    p.gb = 24;
    MakerRun r = env->run("TFormRepSaleMedvyana");
    r.settings.values[QStringLiteral("INN")] = QStringLiteral(" 7701000009 ");
    r.settings.values[QStringLiteral("ControlCen")] = QStringLiteral(" 101 ");
    return r;
  }
  // The end date and the groups repeat what the test environment's run carries; the control value
  // is passed with the same blanks as the setting, so both sides start from the same input.
  QMap<QString, QByteArray> reference() const {
    return test::MakerEnv::reference({{QStringLiteral("set"), QStringLiteral("medvyana")},
                                      {QStringLiteral("start"), QJsonArray{10, 3, 2024}},
                                      {QStringLiteral("date"), QJsonArray{15, 3, 2024}},
                                      {QStringLiteral("groups"), QJsonArray{1, 2}},
                                      {QStringLiteral("control"), QStringLiteral(" 101 ")}},
                                     test::xmlsets::xmlJson());
  }
};

TEST_F(MakerMedvyanaSql, FourFilesAMissingCodePrintedAndTheMailInOrder) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::setMailAccount(server.port());
  MakerRun r = medvyana();
  r.settings.values[QStringLiteral("SendMail")] = QStringLiteral(" boss@medvyana.ru ");
  RunMakerReport(r);
  QMap<QString, QByteArray> ref = reference();
  // The reference returns its messages under the key "notes" beside the files. They must be taken
  // out before the count and the loop, which would otherwise look for a file of that name. Their
  // lines are later searched for in the print text.
  const QString notes = QString::fromUtf8(ref.take(QStringLiteral("notes")));
  ASSERT_EQ(ref.size(), 4);
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    const QString path = env->exp + QLatin1Char('/') + it.key();
    EXPECT_EQ(test::xmlsets::firstDiff(test::readFile(path), it.value()), "");
    EXPECT_EQ(xmllint({path}), 0);
  }
  const QString print = cp::fromCp1251(test::readFile(r.PrintPath()));
  ASSERT_FALSE(notes.isEmpty());
  for (const QString& n : notes.split(QLatin1Char('\n'))) EXPECT_TRUE(print.contains(n)) << n.toStdString();
  // Packages and the price control as a reader sees them.
  const QJsonArray d = entities(env->exp + QStringLiteral("/DISPATCH.XML"), QStringLiteral("Dispatch"));
  const QJsonObject sold = entityWith(d, QStringLiteral("CODEPROD"), QStringLiteral("K701__"));
  // The index 1 picks the second row with this product code, the return. The sale and the return
  // belong to clients of different price groups, which is why equal package counts carry the sums
  // 300 and -250.
  const QJsonObject back = entityWith(d, QStringLiteral("CODEPROD"), QStringLiteral("K701__"), 1);
  const QJsonObject cheese = entityWith(d, QStringLiteral("CODECLN"), QStringLiteral("1002"));
  EXPECT_EQ(sold[QStringLiteral("QNT")].toString(), QStringLiteral("2"));
  EXPECT_EQ(sold[QStringLiteral("SUM")].toString(), QStringLiteral("300.000"));  // group 205: the sale price
  EXPECT_EQ(back[QStringLiteral("QNT")].toString(), QStringLiteral("-2"));
  EXPECT_EQ(back[QStringLiteral("SUM")].toString(), QStringLiteral("-250.000"));  // group 101: the lower price
  EXPECT_EQ(cheese[QStringLiteral("QNT")].toString(), QStringLiteral("1"));       // no package size
  const QList<QJsonObject> msgs = server.messages();
  ASSERT_EQ(msgs.size(), 1);
  EXPECT_EQ(msgs[0][QStringLiteral("subject")].toString(), QStringLiteral("7701000009"));
  QStringList names;
  for (const QJsonValue& a : msgs[0][QStringLiteral("attachments")].toArray())
    names << a.toObject()[QStringLiteral("name")].toString();
  // The attachments are compared as an ordered list. The order is not alphabetical, so a plain
  // listing of the folder would not produce it.
  EXPECT_EQ(names, (QStringList{"REMAINS.XML", "DISPATCH.XML", "INCOME.XML", "CLIENTS.XML"}));
}

// The quantity is divided by the package size and the fraction cut off towards zero: 25 / 10 gives
// 2 and -25 / 10 gives -2. A line smaller than one package still counts as one, so 5 / 10 gives 1
// and not 0. A package size of zero also gives 1, in place of a division by zero.
TEST(MakerMedvyana, PackagesOfALine) {
  EXPECT_EQ(MedvyanaPackages(25, 10), 2);
  EXPECT_EQ(MedvyanaPackages(5, 10), 1);
  EXPECT_EQ(MedvyanaPackages(-25, 10), -2);
  EXPECT_EQ(MedvyanaPackages(7, 0), 1);
}

// The export folder does not exist afterwards, so the refusal comes before the run makes its
// folder, not merely before the first file.
TEST(MakerMedvyana, AFileModeRunIsRefused) {
  test::MakerEnv e(test::xmlsets::xmlJson());
  MakerRun r = e.run("TFormRepSaleMedvyana");
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
  EXPECT_FALSE(QDir(e.exp).exists());
}

}  // namespace
}  // namespace lmw::maker

namespace lmw::maker {
namespace {

class MakerQlxSql : public test::MakerSqlFixture {
 protected:
  QString json() const override { return test::xmlsets::xmlJson(); }
  // Sets the period in the shared parameter record, as the other database fixtures do, so it must
  // be called before the report runs. The code has blanks around it while the file names hold it
  // trimmed.
  MakerRun qlx() {
    TParamRec& p = CurParamRec();
    p.db = 10;
    p.mb = 3;
    p.gb = 24;
    MakerRun r = env->run("TFormRepSaleQLX");
    r.settings.values[QStringLiteral("Code")] = QStringLiteral(" Q12 ");
    return r;
  }
  // The reference's documents with the identifiers the database keeps.
  QMap<QString, QByteArray> reference(const char* stamp, const char* now) {
    // The stamp goes into the file names and the other text into the documents, so both must
    // describe the same moment of the test clock. Call this after the run: the identifiers put in
    // by withQlxIdentifiers are the kept ones, and a first run is what makes and stores them.
    QMap<QString, QByteArray> ref =
        test::MakerEnv::reference({{QStringLiteral("set"), QStringLiteral("qlx")},
                                   {QStringLiteral("start"), QJsonArray{10, 3, 2024}},
                                   {QStringLiteral("date"), QJsonArray{15, 3, 2024}},
                                   {QStringLiteral("groups"), QJsonArray{1, 2}},
                                   {QStringLiteral("code"), QStringLiteral(" Q12 ")},
                                   {QStringLiteral("stamp"), QString::fromLatin1(stamp)},
                                   {QStringLiteral("now"), QString::fromLatin1(now)}},
                                  test::xmlsets::xmlJson());
    test::xmlsets::withQlxIdentifiers(ref);
    return ref;
  }
};

TEST_F(MakerQlxSql, TwoZippedDocumentsWithLastingIdentifiers) {
  MakerRun r = qlx();
  RunMakerReport(r);
  const QStringList zips{QStringLiteral("GoodsInStock_Q12_15032024_102030.zip"),
                         QStringLiteral("Sale_Q12_15032024_102030.zip")};
  EXPECT_EQ(QDir(env->exp).entryList(QDir::Files, QDir::Name), zips);  // the documents gone once zipped
  const QMap<QString, QByteArray> ref = reference("15032024_102030", "2024-03-15T10:20:30");
  for (const QString& z : zips) {
    const QString xml = z.left(z.size() - 4) + QStringLiteral(".xml");
    // The archive holds a single entry, named like the zip itself but with the other extension.
    EXPECT_EQ(test::xmlsets::zipNames(env->exp + QLatin1Char('/') + z), QStringList{xml});
    QProcess unzip;
    // With -p unzip writes the entry to its standard output, so the document is read without
    // unpacking a file into the export folder. The bounded wait turns a hanging tool into a
    // failure.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), env->exp + QLatin1Char('/') + z});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(test::xmlsets::firstDiff(unzip.readAllStandardOutput(), ref.value(xml)), "") << xml.toStdString();
  }
  // A second run names everything as the first did.
  env->env.time.clock.advanceMs(1000);
  // The clock has moved by one second, so the new names end in 102031. The archives of the first
  // run are not overwritten, and the second reference has to be asked for with the later stamp.
  MakerRun again = qlx();
  RunMakerReport(again);
  const QMap<QString, QByteArray> ref2 = reference("15032024_102031", "2024-03-15T10:20:31");
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), env->exp + QStringLiteral("/Sale_Q12_15032024_102031.zip")});
  ASSERT_TRUE(unzip.waitForFinished(30000));
  const QByteArray second = unzip.readAllStandardOutput();
  EXPECT_EQ(test::xmlsets::firstDiff(second, ref2.value(QStringLiteral("Sale_Q12_15032024_102031.xml"))), "");
}

TEST_F(MakerQlxSql, ReturnsVatAndInvoicesSharingANumber) {
  MakerRun r = qlx();
  {
    // The inner block ends the restricted search path straight after the run, as xmllint and the
    // tools after it must be found again. Without an archiver the XML stays in the folder, and the
    // test can read it directly.
    test::xmlsets::PathOnly path(env->exp + QStringLiteral("/none"));
    RunMakerReport(r);
  }
  const QString sale = env->exp + QStringLiteral("/Sale_Q12_15032024_102030.xml");
  ASSERT_TRUE(QFileInfo::exists(sale));  // no archiver: the document stays
  EXPECT_TRUE(cp::fromCp1251(test::readFile(r.PrintPath())).contains(QStringLiteral("Sale_Q12_15032024_102030.zip не создан")));
  EXPECT_EQ(xmllint({sale}), 0);
  const QJsonArray docs = entities(sale, QStringLiteral("Object"));
  const QJsonObject back = entityWith(docs, QStringLiteral("Номер"), QStringLiteral("31"));
  EXPECT_EQ(back[QStringLiteral("ТипДокумента")].toString(), QStringLiteral("ВозвратТоваровОтКлиента"));
  const QJsonArray lines = entities(sale, QStringLiteral("Товары"));
  // The row is found by its price. Two pieces at 59 make 118.000, and the tax contained in that
  // sum at 18 % is 118 * 18 / 118 = 18.000, not 18 % on top of it.
  const QJsonObject cheese = entityWith(lines, QStringLiteral("Цена"), QStringLiteral("59.000"));
  EXPECT_EQ(cheese[QStringLiteral("Сумма")].toString(), QStringLiteral("118.000"));
  EXPECT_EQ(cheese[QStringLiteral("СуммаНДС")].toString(), QStringLiteral("18.000"));
  EXPECT_EQ(cheese[QStringLiteral("СтавкаНДС")].toString(), QStringLiteral("18"));
  // Invoices sharing a number on two days keep two identifiers.
  QlxGuids ids;
  // The key is made from the number and the date together. Both sales have the number 19, and a
  // key from the number alone would give the two documents one identifier. Get makes and stores an
  // identifier it does not find, so the sales need not exist in the data.
  EXPECT_NE(ids.Get(2006, QlxSaleKey(19, fromQDate(QDate(2024, 1, 2)))), ids.Get(2006, QlxSaleKey(19, fromQDate(QDate(2023, 12, 30)))));
}

// A second run finds every kept identifier in a few reads, not one an
// object, and names everything as the first did.
TEST_F(MakerQlxSql, ASecondRunReadsTheIdentifiersTogether) {
  MakerRun r = qlx();
  // The test calls QlxSalesBytes directly, without RunMakerReport, so the period has to be put
  // into the run by hand first; the same holds for the second run below.
  SetConditionsPeriod(r);
  QlxGuids first;
  const QByteArray made = QlxSalesBytes(r, first);
  MakerRun again = qlx();
  SetConditionsPeriod(again);
  // A new QlxGuids holds nothing of the first one, so equal bytes prove that the identifiers came
  // from the database and not from memory.
  QlxGuids ids;
  const QByteArray kept = QlxSalesBytes(again, ids);
  EXPECT_EQ(kept, made);
  // Counts the identifiers in the document. The lower bound keeps the check of the reads
  // meaningful: a document with hardly any objects would need few reads in any case.
  const int objects = int(made.count("<УникальныйИдентификатор>")) + int(made.count("<СсылкаДокумента>"));
  EXPECT_GT(objects, 8);
  // The warehouse, the manager, and each of four kinds counted and read.
  EXPECT_EQ(ids.reads(), 2 + 4 * 2) << objects;
}

// Two hundred kept identifiers of a kind come in its count and one read of
// the kind, not a statement for every few dozen keys; a blank one and an
// unknown one are made by Get and stored, as a missing one always was.
TEST_F(MakerQlxSql, ManyKeptIdentifiersOfAKindComeInTwoReads) {
  // Stores 200 identifiers under the keys 5000 to 5199. The one for 5007 is all blanks, and the
  // others have a blank on either side, which Get is expected to remove. Key 7777 is asked for
  // later but not stored here.
  exec(QStringLiteral("INSERT INTO INFO_VAL (INFO_KOD, INFO_KEY, INFO_ST) "
                      "WITH RECURSIVE n (i) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
                      "SELECT 2005, 5000 + i, IIF(i = 7, '   ', ' {g-' || i || '} ') FROM n"));
  QStringList keys;
  for (int i = 0; i < 200; ++i) keys << QString::number(5000 + i);
  keys << QStringLiteral("7777");
  QlxGuids ids;
  ids.ReadAhead(2005, keys);
  EXPECT_EQ(ids.reads(), 2);
  for (int i = 0; i < 200; ++i) {
    // Key 5007 is left out because its stored value is blank: Get would make a new identifier and
    // read once more, which would spoil the count checked after the loop.
    if (i != 7) {
      EXPECT_EQ(ids.Get(2005, 5000 + i), QStringLiteral("{g-%1}").arg(i));
    }
  }
  EXPECT_EQ(ids.reads(), 2);  // every kept one from the read ahead
  for (int32_t made : {5007, 7777}) {
    const QString id = ids.Get(2005, made);
    // A made identifier has 36 characters, that is 32 hex digits and four hyphens without braces.
    // It must also be found in the database at once, under the same key, or a later run would name
    // the object anew.
    EXPECT_EQ(id.size(), 36) << id.toStdString();
    EXPECT_EQ(DataModOptions().SelectInfoValString(2005, QString::number(made)).trimmed(), id);
  }
  // Two reads came from the read ahead, and the two keys without a usable value cost one more
  // each: 2 + 1 + 1 = 4.
  EXPECT_EQ(ids.reads(), 4);
}

// One of the two names already exists on the server with other contents. Two files there
// afterwards, with equal bytes, show that the upload replaces it. The local archives stay in the
// export folder, where other sets move theirs to Arhiv.
TEST_F(MakerQlxSql, ZipsGoUpByFtpAndStay) {
  MakerRun r = qlx();
  RunMakerReport(r);
  test::FtpServer ftp;
  test::writeFile(ftp.root() + QStringLiteral("/Sale_Q12_15032024_102030.zip"), "old");
  const FtpOutboxResult res = SendFtpOutbox(env->exp, QStringLiteral("*.zip"),
                                            QStringLiteral("127.0.0.1:") + QString::number(ftp.port()),
                                            QStringLiteral("lmw"), QStringLiteral("секрет 1"), false);
  EXPECT_EQ(res.sent, 2);
  EXPECT_EQ(res.failed, 0);
  EXPECT_EQ(QDir(ftp.root()).entryList(QDir::Files).size(), 2);
  EXPECT_EQ(test::readFile(ftp.root() + QStringLiteral("/Sale_Q12_15032024_102030.zip")),
            test::readFile(env->exp + QStringLiteral("/Sale_Q12_15032024_102030.zip")));
  EXPECT_EQ(QDir(env->exp).entryList({QStringLiteral("*.zip")}, QDir::Files).size(), 2);
}

TEST_F(MakerQlxSql, AFailedUploadTellsTheServersAnswerInTheBox) {
  MakerRun r = qlx();
  RunMakerReport(r);
  // This server accepts the login but answers the storing of a file with the given reply, so the
  // failure comes at a later step than with the wrong password.
  test::FtpServer::Options full;
  full.storeReply = QStringLiteral("552 Requested file action aborted: exceeded storage allocation.");
  test::FtpServer ok, diskFull(full);
  struct Case {
    const test::FtpServer& srv;
    const char* password;
    bool unreadable;
    const char* told;
  } const cases[] = {
      {ok, "неверный", false, "530 "},
      {diskFull, "секрет 1", false, "552 Requested file action aborted"},
      // A sealed password that did not open here: no login at all.
      {ok, "", true, "Пароль FTP не расшифрован: введите его снова в настройках"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    // The same server serves the first and the third case, so passwords received earlier are
    // counted beforehand and the last case compares with that number, not with zero.
    const int logins = int(c.srv.passwordsReceived().size());
    const FtpOutboxResult res =
        SendFtpOutbox(env->exp, QStringLiteral("*.zip"), QStringLiteral("127.0.0.1:") + QString::number(c.srv.port()),
                      QStringLiteral("lmw"), QString::fromUtf8(c.password), false, c.unreadable);
    EXPECT_EQ(res.sent, 0);
    EXPECT_EQ(res.failed, 2);
    const QString box = FtpOutboxText(res);
    // The start of the box is pinned character for character, including its line feed before the
    // carriage return. The reason for the failure follows these two sentences.
    EXPECT_TRUE(box.startsWith(
        QStringLiteral("Отправлено на сервер обмена 0 файлов.\n\rПроизошли ошибки при отправке 2 файлов.\n")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QString::fromUtf8(c.told))) << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("секрет 1")));
    // A password that could not be opened must stop the sending before the login, so the server
    // receives no further password.
    if (c.unreadable) { EXPECT_EQ(int(c.srv.passwordsReceived().size()), logins); }
    EXPECT_EQ(QDir(env->exp).entryList({QStringLiteral("*.zip")}, QDir::Files).size(), 2);  // kept for the next run
  }
  // Neither a refused login nor a refused store may leave a file on the server, not even an empty
  // one.
  EXPECT_TRUE(QDir(ok.root()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(QDir(diskFull.root()).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace lmw::maker

namespace lmw::maker {
namespace {

class MakerKrzkSql : public test::MakerSqlFixture {
 protected:
  QString json() const override { return test::xmlsets::xmlJson(); }
  // Sets the period, the server and the account list of a run. The stamp in reference() is the
  // test clock's time, 10:20:30 on 15 March 2024, since the file names carry it.
  MakerRun krzk(const QString& host, const QString& selSh) {
    TParamRec& p = CurParamRec();
    p.db = 10;
    p.mb = 3;
    p.gb = 24;
    MakerRun r = env->run("TFormRepSaleKrzk");
    r.settings.values[QStringLiteral("Code")] = QStringLiteral(" S1 ");
    r.settings.values[QStringLiteral("Login")] = QStringLiteral("lmw");
    r.settings.values[QStringLiteral("Pass")] = QStringLiteral("секрет 1");
    r.settings.values[QStringLiteral("Adres")] = host;
    r.settings.values[QStringLiteral("SelSh")] = selSh;
    return r;
  }
  QMap<QString, QByteArray> reference(const QString& selSh) {
    return test::MakerEnv::reference({{QStringLiteral("set"), QStringLiteral("krzk")},
                                      {QStringLiteral("start"), QJsonArray{10, 3, 2024}},
                                      {QStringLiteral("date"), QJsonArray{15, 3, 2024}},
                                      {QStringLiteral("groups"), QJsonArray{1, 2}},
                                      {QStringLiteral("code"), QStringLiteral(" S1 ")},
                                      {QStringLiteral("selsh"), selSh},
                                      {QStringLiteral("stamp"), QStringLiteral("20240315102030")},
                                      {QStringLiteral("now"), QStringLiteral("15.03.2024 10:20:30")}},
                                     test::xmlsets::xmlJson());
  }
};

// An upload that succeeds has two results, a copy on the server and the local file moved to the
// dated folder under Arhiv. Both are compared with the reference, so a transfer that altered line
// ends would be seen. The file put on the server beforehand must be overwritten.
TEST_F(MakerKrzkSql, FourFilesGoUpReplacingTheServersAndMoveToTheArchive) {
  test::FtpServer ftp;
  test::writeFile(ftp.root() + QStringLiteral("/Sales_20240315102030.xml"), "old");
  MakerRun r = krzk(QStringLiteral("127.0.0.1:") + QString::number(ftp.port()), QString());
  RunMakerReport(r);
  const QString arhiv = env->exp + QStringLiteral("/Arhiv/2024-03-15");
  const QMap<QString, QByteArray> ref = reference(QString());
  ASSERT_EQ(ref.size(), 4);
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    EXPECT_EQ(test::xmlsets::firstDiff(test::readFile(arhiv + QLatin1Char('/') + it.key()), it.value()), "");
    EXPECT_EQ(test::readFile(ftp.root() + QLatin1Char('/') + it.key()), it.value());
    EXPECT_EQ(xmllint({arhiv + QLatin1Char('/') + it.key()}), 0);
  }
  EXPECT_TRUE(QDir(env->exp).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty());
  // The journal is checked for being non-empty first, since last() on an empty list is not
  // allowed.
  ASSERT_FALSE(env->env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(env->env.boxes.rec.journal.last().text, QStringLiteral("Отправлено на сервер обмена 4 файлов."));
  // Small goods (code up to 1000) have no article; 2.5 is 3 and -25 stays.
  const QJsonArray sales = entities(arhiv + QStringLiteral("/Sales_20240315102030.xml"), QStringLiteral("ITEM"));
  EXPECT_EQ(entityWith(sales, QStringLiteral("Quant"), QStringLiteral("-25"))[QStringLiteral("TradeKod")].toString(),
            QStringLiteral("ТоргТочка-1004"));
  // No password in the log or the box.
  for (const auto& m : env->env.boxes.rec.journal) EXPECT_FALSE(m.text.contains(QStringLiteral("секрет")));
}

// A server that cannot be reached does not make the run throw. The four files are written first
// and stay in the export folder instead of going to Arhiv, and the failure is told in the box. The
// text is compared by its start, as the remainder gives details of the connection.
TEST_F(MakerKrzkSql, AccountListAndAServerThatIsDown) {
  MakerRun r = krzk(QStringLiteral("127.0.0.1:") + QString::number(closedFtpPort()), QStringLiteral("2;5"));
  RunMakerReport(r);
  const QMap<QString, QByteArray> ref = reference(QStringLiteral("2;5"));
  for (auto it = ref.begin(); it != ref.end(); ++it)
    EXPECT_EQ(test::xmlsets::firstDiff(test::readFile(env->exp + QLatin1Char('/') + it.key()), it.value()), "")
        << it.key().toStdString();
  EXPECT_EQ(QDir(env->exp).entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 4);
  EXPECT_TRUE(env->env.boxes.rec.journal.last().text.startsWith(
      QStringLiteral("Отправлено на сервер обмена 0 файлов.\n\rПроизошли ошибки при отправке 4 файлов.\n"
                     "Нет соединения с сервером: Не удалось соединиться с сервером 127.0.0.1")))
      << env->env.boxes.rec.journal.last().text.toStdString();
  // Blanks around the whole list do no harm, but a blank after a semicolon does: "3; 5" yields the
  // account 3 alone, so the setting has to be written without inner blanks.
  EXPECT_EQ(KrzkAccounts(QStringLiteral(" 3;5;12 ")), (QList<int>{3, 5, 12}));
  EXPECT_EQ(KrzkAccounts(QStringLiteral("3; 5")), QList<int>{3});
}

}  // namespace
}  // namespace lmw::maker

namespace lmw::maker {
namespace {

class MakerLivmorSql : public test::MakerSqlFixture {
 protected:
  QString json() const override { return test::xmlsets::xmlJson(); }
  // The setting holds the price check as the text "1" or "0", while the reference takes it as a
  // boolean; both come from the same argument.
  MakerRun livmor(bool control) {
    TParamRec& p = CurParamRec();
    p.db = 10;
    p.mb = 3;
    p.gb = 24;
    MakerRun r = env->run("TFormRepSaleLivmor");
    r.settings.values[QStringLiteral("ControlCen")] = control ? QStringLiteral("1") : QStringLiteral("0");
    return r;
  }
  QMap<QString, QByteArray> reference(bool control) {
    return test::MakerEnv::reference({{QStringLiteral("set"), QStringLiteral("livmor")},
                                      {QStringLiteral("start"), QJsonArray{10, 3, 2024}},
                                      {QStringLiteral("date"), QJsonArray{15, 3, 2024}},
                                      {QStringLiteral("groups"), QJsonArray{1, 2}},
                                      {QStringLiteral("control"), control}},
                                     test::xmlsets::xmlJson());
  }
};

// The run empties its folder before writing, subfolders included. A stale file and a nested one
// are put there first, and the listing takes in directories, so anything left would show. The
// second pass starts from the files of the first and needs no preparation.
TEST_F(MakerLivmorSql, StockAndSalesInAnEmptiedFolderWithAndWithoutThePriceCheck) {
  test::writeFile(env->exp + QStringLiteral("/catalog_in.xml"), "<old/>");
  test::writeFile(env->exp + QStringLiteral("/sub/left.txt"), "x");
  for (bool control : {true, false}) {
    SCOPED_TRACE(control);
    MakerRun r = livmor(control);
    RunMakerReport(r);
    EXPECT_EQ(QDir(env->exp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"sale.xml", "stock.xml"}));
    const QMap<QString, QByteArray> ref = reference(control);
    for (auto it = ref.begin(); it != ref.end(); ++it) {
      EXPECT_EQ(test::xmlsets::firstDiff(test::readFile(env->exp + QLatin1Char('/') + it.key()), it.value()), "")
          << it.key().toStdString();
      EXPECT_EQ(xmllint({env->exp + QLatin1Char('/') + it.key()}), 0);
    }
    const QJsonArray lines = entities(env->exp + QStringLiteral("/sale.xml"), QStringLiteral("sku"));
    // The second line with two pieces sells at 120, which makes 240. With the price check the
    // lower price of 100 applies, which makes 200, so this one row tells the two modes apart.
    EXPECT_EQ(entityWith(lines, QStringLiteral("quantity"), QStringLiteral("2.000"), 1)[QStringLiteral("sum")].toString(),
              control ? QStringLiteral("200.000") : QStringLiteral("240.000"));
  }
  // Codes in the order of their text: "10000" before "7000".
  const QJsonArray skus = entities(env->exp + QStringLiteral("/stock.xml"), QStringLiteral("sku"));
  ASSERT_FALSE(skus.isEmpty());
  EXPECT_EQ(skus[0].toObject()[QStringLiteral("id")].toString(), QStringLiteral("10000"));
  EXPECT_EQ(skus[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("товар с кодом 10000"));
}

// As the run empties its target folder, pointing it at the program's data folder would delete the
// data. The check must therefore come before the emptying; the missing stock.xml shows that the
// run did not get as far as writing.
TEST_F(MakerLivmorSql, AProtectedFolderStopsTheRunBeforeWriting) {
  MakerRun r = livmor(false);
  r.settings.values[QStringLiteral("Dir")] = globals().DirBase;  // the data folder itself
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(globals().DirBase + QStringLiteral("/stock.xml")));
}

// The loopback server has two prepared answers, used in turn: a catalogue for the first request
// and an error for the second. The code is sent trimmed, as the form part "user", and the reply is
// saved in the readable layout, not as received.
TEST_F(MakerLivmorSql, TheCatalogueRequest) {
  test::LoopbackHttp http({{200, "<catalog><item id=\"1\">Молоко</item></catalog>"}, {500, "oops"}});
  MakerSettings s;
  s.values[QStringLiteral("Code")] = QStringLiteral("  D-7 ");
  s.values[QStringLiteral("Adres1")] = QStringLiteral(" http://127.0.0.1:%1/cat ").arg(http.port());
  s.values[QStringLiteral("Dir")] = env->exp;
  // LivmorCatalogue is called directly here, without a report run before it, so the test makes the
  // export folder itself.
  QDir().mkpath(env->exp);
  EXPECT_EQ(LivmorCatalogue(s), QStringList{QStringLiteral("Ответ сервера 200")});
  const std::vector<test::HttpSeen> seen = http.seen();
  ASSERT_EQ(seen.size(), 1u);
  // Asserted, not just expected, because the next line dereferences the pointer.
  ASSERT_NE(seen[0].part("user"), nullptr);
  EXPECT_EQ(seen[0].part("user")->data, QByteArray("D-7"));
  EXPECT_EQ(test::readFile(env->exp + QStringLiteral("/catalog_in.xml")),
            QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<catalog>\r\n\t<item id=\"1\">Молоко</item>\r\n"
                       "</catalog>\r\n"));
  // The first reply's file is removed so that its absence after the second request proves that an
  // error answer is not saved.
  QFile::remove(env->exp + QStringLiteral("/catalog_in.xml"));
  EXPECT_EQ(LivmorCatalogue(s).last(), QStringLiteral("Ответ сервера 500"));
  EXPECT_FALSE(QFileInfo::exists(env->exp + QStringLiteral("/catalog_in.xml")));
}

}  // namespace
}  // namespace lmw::maker

namespace lmw::maker {
namespace {

class MakerVestaliSql : public test::MakerSqlFixture {
 protected:
  QString json() const override { return test::xmlsets::xmlJson(); }
  MakerRun vestali(const QString& notKl) {
    TParamRec& p = CurParamRec();
    p.db = 10;
    p.mb = 3;
    p.gb = 24;
    MakerRun r = env->run("TFormRepSaleVestali");
    r.settings.values[QStringLiteral("Nom")] = QStringLiteral(" V9 ");
    r.settings.values[QStringLiteral("ControlCen")] = QStringLiteral("101");
    r.settings.values[QStringLiteral("NotKl")] = notKl;
    return r;
  }
  // The answer file has its awkward cases: an identifier with blanks around it, an entry with no
  // client code, an unrelated element, and an identifier used again for client 1003. The reference
  // is given the single pair 1001 and G-1001, so the blanks must be trimmed and the remaining
  // entries must add no known client.
  void writeGuids() {
    test::writeFile(env->exp + QStringLiteral("/Output/tt_guid_result.xml"),
                    "<?xml version=\"1.0\"?><r><tt><guid> G-1001 </guid><kl_code>1001</kl_code></tt>"
                    "<tt><guid>G-X</guid><kl_code></kl_code></tt><other/>"
                    "<tt><guid>G-1001</guid><kl_code>1003</kl_code></tt></r>");
  }
  QMap<QString, QByteArray> reference(const QString& notKl) {
    return test::MakerEnv::reference({{QStringLiteral("set"), QStringLiteral("vestali")},
                                      {QStringLiteral("start"), QJsonArray{10, 3, 2024}},
                                      {QStringLiteral("date"), QJsonArray{15, 3, 2024}},
                                      {QStringLiteral("today"), QJsonArray{15, 3, 2024}},
                                      {QStringLiteral("groups"), QJsonArray{1, 2}},
                                      {QStringLiteral("nom"), QStringLiteral(" V9 ")},
                                      {QStringLiteral("control"), QStringLiteral("101")},
                                      {QStringLiteral("notkl"), notKl},
                                      {QStringLiteral("guids"), QJsonObject{{QStringLiteral("1001"), QStringLiteral("G-1001")}}}},
                                     test::xmlsets::xmlJson());
  }
};

// The run expects the Input folder to exist and does not make it, as the next test shows. The
// journal launcher must be in place before the run, since it records the start of the tool for the
// checks below. The run is made without and with an excluded client; the files read after the loop
// are those of the second pass.
TEST_F(MakerVestaliSql, InputFilesAndTheToolStartedUnwaited) {
  writeGuids();
  QDir().mkpath(env->exp + QStringLiteral("/Input"));
  proc::ScopedJournalLauncher tool;
  for (const QString& notKl : {QString(), QStringLiteral("1002")}) {
    SCOPED_TRACE(notKl.toStdString());
    MakerRun r = vestali(notKl);
    RunMakerReport(r);
    const QMap<QString, QByteArray> ref = reference(notKl);
    ASSERT_EQ(ref.size(), 3);
    for (auto it = ref.begin(); it != ref.end(); ++it) {
      const QString path = env->exp + QStringLiteral("/Input/") + it.key();
      EXPECT_EQ(test::xmlsets::firstDiff(test::readFile(path), it.value()), "") << it.key().toStdString();
      EXPECT_EQ(xmllint({path}), 0);
    }
  }
  // The clients split: 1001 has its identifier and rows, the others are new.
  const QJsonArray otgr = entities(env->exp + QStringLiteral("/Input/otgr.xml"), QStringLiteral("otgr"));
  ASSERT_FALSE(otgr.isEmpty());
  for (const QJsonValue& v : otgr) EXPECT_EQ(v.toObject()[QStringLiteral("tt_guid")].toString(), QStringLiteral("G-1001"));
  const QJsonArray fresh = entities(env->exp + QStringLiteral("/Input/newtt.xml"), QStringLiteral("tt"));
  ASSERT_EQ(fresh.size(), 1);  // 1002 left out by "Кроме клиентов"
  EXPECT_EQ(fresh[0].toObject()[QStringLiteral("kl_code")].toString(), QStringLiteral("1004"));
  EXPECT_EQ(fresh[0].toObject()[QStringLiteral("kl_name")].toString(), QStringLiteral("-"));
  // One start per run. The script lies in the export folder, gets no arguments and has that folder
  // as its working directory.
  ASSERT_EQ(tool.journal.journal.size(), 2);
  EXPECT_EQ(proc::ScriptPathOf(tool.journal.journal[0].path), env->exp + QStringLiteral("/SendAll.sh"));
  EXPECT_TRUE(tool.journal.journal[0].args.isEmpty());
  EXPECT_EQ(tool.journal.journal[0].cwd, env->exp);
}

// No Input folder is made here. The error must come before the tool is started, or it would send
// whatever an earlier run had left.
TEST_F(MakerVestaliSql, NoInputFolderIsAnErrorAndTheToolStaysUnstarted) {
  proc::ScopedJournalLauncher tool;
  MakerRun r = vestali(QString());
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
  EXPECT_TRUE(tool.journal.journal.isEmpty());
}

// The report joins three answer files. A row with a product name is told by that name; a row with
// a point's identifier is looked up in tt_guid_result.xml, so writeGuids must come first. G-1001
// becomes client 1001, while the unknown G-none falls back to code -1. An answer of "ок" is listed
// like the errors.
TEST_F(MakerVestaliSql, TheSendingReportIsMailed) {
  writeGuids();
  test::writeFile(env->exp + QStringLiteral("/Output/ost_result.xml"),
                  "<r><ost><tmc_name>Кефир</tmc_name><err_txt>нет кода</err_txt></ost></r>");
  test::writeFile(env->exp + QStringLiteral("/Output/otgr_result.xml"),
                  "<r><otgr><tmc_name>Кефир</tmc_name><err_txt>ок</err_txt></otgr>"
                  "<otgr><tt_guid>G-1001</tt_guid><err_txt>нет точки</err_txt></otgr>"
                  "<otgr><tt_guid>G-none</tt_guid><err_txt>?</err_txt></otgr></r>");
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::setMailAccount(server.port());
  MakerSettings s;
  s.values[QStringLiteral("Dir")] = env->exp;
  s.values[QStringLiteral("EMail")] = QStringLiteral(" boss@vestali.ru ");
  EXPECT_TRUE(SendVestaliResult(s, false));
  const QString text = cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/RepVestali.txt")));
  EXPECT_EQ(text, QStringLiteral("Отчет об отправке данных ВЕСТАЛИ-РУС\r\n\r\nЗагрузка остатков\r\n\r\nКефир   нет кода\r\n"
                                 "\r\nЗагрузка продаж\r\n\r\nКефир   ок\r\nМагазин у дома [1001]   нет точки\r\n") +
                      NameKl(-1, false) + QStringLiteral(" [-1]   ?\r\n\r\n"));
  const QList<QJsonObject> msgs = server.messages();
  ASSERT_EQ(msgs.size(), 1);
  // Line ends and outer blanks are evened out on both sides, as the body has passed through the
  // mail. The expected text is copied first because replace changes its string in place.
  EXPECT_EQ(msgs[0][QStringLiteral("body")].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(),
            QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());
  EXPECT_TRUE(msgs[0][QStringLiteral("subject")].toString().startsWith(QStringLiteral("Отчет об отправке данных ВЕСТАЛИ-РУС 15.03.2024")));
}

}  // namespace
}  // namespace lmw::maker
