// The service post of the chain's web services against a loopback hub that
// keeps every part of every form raw: the address in use, the fields and
// their charsets, success only on 200, transport errors into the protocol,
// and the row replies with their conversions.
#include <gtest/gtest.h>

#include <QDate>

#include "base/text/CodePage.h"
#include "common/text/PlainXml1251.h"
#include "base/Globals.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/HttpLoopback.h"
#include "support/HeapBlocks.h"
#include "support/LoopbackPort.h"

namespace lmw::test {
namespace {

using web::PostResult;
using web::RowReply;
using web::ServiceForm;
using web::ServicePost;

// Shared base for the tests that post to a loopback hub. A test starts its hub, aims the globals
// at it with point(), makes the ServicePost and hooks it up with record(). After a post, the reply
// is in PostResult, the lines for the user are in protocol, and what went over the wire is in the
// hub's seen().
class Post : public ::testing::Test {
 protected:
  // The tests write server addresses into the process-wide globals, so this member lives as long
  // as the test. Being declared first, it is destroyed last.
  ScopedGlobals keep;
  QStringList protocol;
  // Declared after its hub, so the client's open connection closes before
  // the hub stops.
  void record(ServicePost& post) {
    // The callback holds this and appends to protocol, so lines of successive posts pile up. A
    // test that checks each post separately has to clear the list in between.
    post.setProtocol([this](const QString& l) { protocol << l; });
  }
  // Sets the main address and also turns the reserve switch off, because with UseServerR on a post
  // goes to DiscountServerR and would miss this hub.
  void point(const LoopbackHttp& hub) {
    globals().DiscountServer = hub.host();
    globals().UseServerR = false;
  }
};

TEST_F(Post, FieldsGoInOrderWithTheirCharsetsToTheScript) {
  LoopbackHttp hub({{200, "<?xml version=\"1.0\"?><xml/>"}});
  point(hub);
  ServicePost post;
  record(post);
  ServiceForm f;
  // The order of these calls matters: the form is sent in the order it is filled, and the checks
  // below address the parts by index, from 0 for the action to 4 for the file.
  f.action("select_doc_in")
      .plain("begin_dat", web::FieldDate(fromQDate(QDate(2026, 3, 5))))
      .text("sel_pcode", QStringLiteral("Магазин №1 "))
      .plain("_rec[0][czg]", web::FieldReal15(12.5))
      .file("userfile", QStringLiteral("ost.zz"), QByteArray("1;2;\r\n", 6));
  const PostResult r = post.post(QStringLiteral("save-vdoc.php"), f);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 200);
  // A post that succeeds writes nothing to the protocol; lines appear there when it fails.
  EXPECT_TRUE(protocol.isEmpty());
  const auto seen = hub.seen();
  // An ASSERT and not an EXPECT, as seen[0] is read right after and would be out of range if no
  // request had arrived.
  ASSERT_EQ(seen.size(), 1u);
  const HttpSeen& s = seen[0];
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.path, "/save-vdoc.php");
  EXPECT_EQ(s.userAgent, "Mozilla/3.0 (compatible; Indy Library)");
  EXPECT_EQ(s.accept, "text/html, */*");
  EXPECT_TRUE(s.contentType.startsWith("multipart/form-data; boundary=")) << s.contentType.constData();
  EXPECT_EQ(s.names(), (QList<QByteArray>{"action", "begin_dat", "sel_pcode", "_rec[0][czg]", "userfile"}));
  EXPECT_EQ(s.parts[0].data, "select_doc_in");
  // The action goes without a content type of its own, while a text() field names windows-1251 in
  // its part, which tells the receiver how to read the Cyrillic bytes.
  EXPECT_TRUE(s.parts[0].contentType.isEmpty());
  EXPECT_EQ(s.parts[1].data, "2026-03-05");
  EXPECT_EQ(s.parts[2].contentType, "text/plain; charset=windows-1251");
  EXPECT_EQ(s.parts[2].data, cp::toCp1251(QStringLiteral("Магазин №1 ")));  // as stored, not trimmed
  // Right-aligned in 15 characters with five decimals: 12.5 becomes the 8 characters 12.50000
  // after 7 blanks.
  EXPECT_EQ(s.parts[3].data, "       12.50000");
  EXPECT_EQ(s.parts[4].fileName, "ost.zz");
  EXPECT_EQ(s.parts[4].contentType, "application/octet-stream");
  // The file's bytes must arrive unchanged, line end included: 1;2; with CR and LF makes the 6
  // bytes given as the length.
  EXPECT_EQ(s.parts[4].data, QByteArray("1;2;\r\n", 6));
}

TEST_F(Post, TheReserveServerTakesEveryPostWhenChosen) {
  LoopbackHttp main({{200, "main"}}), reserve({{200, "reserve"}});
  ServicePost post;
  record(post);
  // Both addresses are filled in, so the flag alone decides which hub is reached. The main hub
  // answers with another text, which would show up in the replies below.
  globals().DiscountServer = main.host();
  globals().DiscountServerR = reserve.host();
  globals().UseServerR = true;
  // Url() can be called without a ServicePost. It takes the address from the globals and joins
  // scheme, host and script name with a slash.
  EXPECT_EQ(ServicePost::Url(QStringLiteral("load_mes.php")),
            QStringLiteral("http://") + reserve.host() + QStringLiteral("/load_mes.php"));
  ServiceForm f;
  f.action("x");
  EXPECT_EQ(post.post(QStringLiteral("a.php"), f).text, QStringLiteral("reserve"));
  // The hub was given one reply and serves it again here, so a second post needs no second entry
  // in the list.
  EXPECT_EQ(post.post(QStringLiteral("a.php"), f).text, QStringLiteral("reserve"));
  EXPECT_TRUE(main.seen().empty());
  EXPECT_EQ(reserve.seen().size(), 2u);
}

TEST_F(Post, AnythingButTwoHundredIsTheConnectionMessageAndTheBodyIsNotRead) {
  // The replies are served in list order, which the loop below follows. The 500 carries a
  // well-formed row on purpose: its text must still not reach the caller. The 302 has to come back
  // as 302, not be followed or taken for success.
  LoopbackHttp hub({{500, "<xml><row><ID>1</ID></row></xml>"}, {302, "moved"}});
  point(hub);
  ServicePost post;
  record(post);
  ServiceForm f;
  f.action("insert_doc");
  for (int status : {500, 302}) {
    // Without this the second round would find the first round's message as well and the one-line
    // comparison would fail.
    protocol.clear();
    const PostResult r = post.post(QStringLiteral("save-vdoc.php"), f);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, status);
    EXPECT_TRUE(r.text.isEmpty());
    EXPECT_EQ(protocol, QStringList{web::ConnectionMessage()});
  }
}

TEST_F(Post, AMissingServerWritesTheTransportErrorThenTheConnectionMessage) {
  // The port is a free one with no hub started on it, so the connection itself fails and no HTTP
  // reply exists.
  globals().DiscountServer = QStringLiteral("127.0.0.1:%1").arg(freePort());
  globals().UseServerR = false;
  ServicePost post;
  record(post);
  ServiceForm f;
  f.action("select_log");
  const PostResult r = post.post(QStringLiteral("save-log.php"), f);
  EXPECT_FALSE(r.ok);
  // Status 0 means no HTTP answer at all, which sets this case apart from a server that answered
  // with an error code.
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.isEmpty());
  ASSERT_EQ(protocol.size(), 2);
  // The specific reason comes first and the general message second. The same reason is kept in
  // r.error for the caller.
  EXPECT_EQ(protocol[0], r.error);
  EXPECT_EQ(protocol[1], web::ConnectionMessage());
}

TEST_F(Post, TheReplyIsDecodedInItsOwnCharset) {
  // The loopback hub names windows-1251 in its content type.
  LoopbackHttp hub({{200, cp::toCp1251(QStringLiteral("<xml><row><name>Чай</name></row></xml>"))}});
  point(hub);
  ServicePost post;
  record(post);
  ServiceForm f;
  f.action("x");
  // post() hands back text that is already decoded, so the parser for text is used here, not the
  // one for raw bytes.
  const RowReply rows = RowReply::parse(post.post(QStringLiteral("a.php"), f).text);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.text(0, QStringLiteral("name")), QStringLiteral("Чай"));
}

TEST_F(Post, AWindows1251ReplyReadsAsItsDecodedText) {
  // Every byte above ASCII in a name, a blank reply with a no-break space,
  // and a broken one: the rows come out as the decoded text's rows.
  QByteArray every;
  // The counter is an int because a char could not hold the bound 0x100. The loop gives the 128
  // bytes 0x80 to 0xFF, all above ASCII, so none can be mistaken for markup.
  for (int c = 0x80; c < 0x100; ++c) every += char(c);
  // The second row has its fields in the other order, so a value must be found by its field name
  // and not by its place in the row.
  const QByteArray full = "<xml><row><name>" + every + "</name><kol> 1 </kol></row>"
                          "<row><kol>2,5</kol><name>\xd7\xe0\xe9 &amp;amp; co</name></row></xml>";
  for (const QByteArray& body : {full, QByteArray(" \xA0\r\n\t "), QByteArray("<xml><row>\xd7</row>")}) {
    LoopbackHttp hub({{200, body}});
    point(hub);
    ServicePost post;
    record(post);
    ServiceForm f;
    f.action("x");
    RowReply rows;
    const bool ok = post.postRows(QStringLiteral("a.php"), f, rows);
    const RowReply text = RowReply::parse(cp::fromCp1251(body));
    // postRows() returns true for a blank reply too, not just for well-formed rows. A caller that
    // must tell the two apart asks blank(). The broken body is the one that gives false here.
    EXPECT_EQ(ok, text.blank() || text.wellFormed()) << body.toHex().toStdString();
    EXPECT_EQ(rows.blank(), text.blank());
    EXPECT_EQ(rows.wellFormed(), text.wellFormed());
    ASSERT_EQ(rows.size(), text.size());
    for (size_t i = 0; i < rows.size(); ++i)
      for (const QString& field : {QStringLiteral("name"), QStringLiteral("kol")}) {
        EXPECT_EQ(rows.text(i, field), text.text(i, field)) << i;
        EXPECT_EQ(rows.name(i, field), text.name(i, field)) << i;
        EXPECT_DOUBLE_EQ(rows.real(i, field), text.real(i, field)) << i;
      }
  }
  // The loop above compares two readings with each other and would pass if both were wrong in the
  // same way. Here the same body is checked against fixed values.
  LoopbackHttp hub({{200, full}});
  point(hub);
  ServicePost post;
  ServiceForm f;
  f.action("x");
  RowReply rows;
  ASSERT_TRUE(post.postRows(QStringLiteral("a.php"), f, rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.text(0, QStringLiteral("name")), cp::fromCp1251(every));
  // The body holds &amp;amp;, which the XML reading turns into &amp; and name() into a plain
  // ampersand.
  EXPECT_EQ(rows.name(1, rows.column(QStringLiteral("name"))), QStringLiteral("Чай & co"));
  EXPECT_DOUBLE_EQ(rows.real(1, rows.column(QStringLiteral("kol"))), 2.5);
  // A field that no row has gives column -1, and that index may be passed on: real() then returns
  // 0. Callers can look a column up once and use it for every row without a check.
  EXPECT_EQ(rows.column(QStringLiteral("cen")), -1);
  EXPECT_DOUBLE_EQ(rows.real(0, -1), 0);
}

// A Windows-1251 reply read from its bytes gives what its decoded text
// gives the parser, row for row and field for field, whatever its shape:
// the plain shape the servers write, and every way out of it (markup the
// parser reads its own way, nesting, broken replies).
TEST(RowReplies, A1251ReplyReadsAsTheParserReadsItsText) {
  QByteArray every;
  for (int c = 0x80; c < 0x100; ++c) every += char(c);
  const QByteArray decl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
  // The second row lacks kol and starts with cen, so a reading that relied on the first row's set
  // or order of fields would give wrong values.
  const QByteArray rows = "<row><name>\xd7\xe0\xe9</name><kol>2</kol><cen>150.5</cen></row>\r\n"
                          "<row><cen>-3</cen><name> \xd1\xee\xeb\xfc </name></row>";
  const QByteArray bodies[] = {
      "<xml>" + rows + "</xml>",
      decl + "<xml>\n  " + rows + "\n</xml>\n",
      "<xml><row><name>" + every + "</name></row></xml>",
      "<xml><row><name> \t\n </name><kol>1</kol><kol>2</kol></row><row></row><row><x>a\tb\nc</x></row></xml>",
      "<xml></xml>",
      "<xml/>",
      "<xml><row><name>a &amp;amp; b</name></row></xml>",
      "<xml><row><name><![CDATA[a<b]]></name></row></xml>",
      "<xml><row id=\"1\"><name>a</name></row></xml>",
      "<xml><row><name/><kol>1</kol></row></xml>",
      "<xml><g><row><name>deep</name></row></g><row><name>top</name></row></xml>",
      "<xml><!-- c --><row><name>a</name></row></xml>",
      "<xml><row><name>a\r\nb</name></row></xml>",
      "<xml><row><name>a\x01</name></row></xml>",
      "<xml>text<row><name>a</name></row></xml>",
      "<row><name>a</name></row>",
      "<xml><row><row>inner</row><name>a</name></row></xml>",
      "<xml><row><name>a<b>c</b></name></row></xml>",
      "<? ?><xml><row><name>a</name></row></xml>",
      "<?xml?><xml><row><name>a</name></row></xml>",
      "<?xml version=\"1.0\"?><?pi x?><xml><row><name>a</name></row></xml>",
      "<xml><row><name>a</nam></row></xml>",
      "<xml><row><name>a</name></row>",
      "<xml><row><name>a</name></row></xml>trailing",
      "<xml><row ><name>a</name></row ></xml>",
      "  <xml><row><name>1</name><name>2</name></row></xml>  ",
      // Plain, though not rows straight under the root: rows in groups,
      // elements in a field, a row in a row, a root named row, blanks with
      // CR, names with digits and points, a control byte in a text.
      "<xml><g><h><row><name>1</name></row></h></g>\r\n<row><name><b>x</b></name><kol>3</kol></row></xml>",
      "<xml><row><kol>1</kol><row><kol>2</kol></row></row><row><kol>4</kol></row></xml>",
      "<row><row><name>a</name></row></row>",
      "<xml>\r\n<row>\r\n <name> \r\n </name>\r\n <kol>5</kol>\r\n</row>\r\n</xml>",
      "<xml><row><x.1>a</x.1><x-2>b</x-2><name>c\x01d</name></row></xml>",
      "<xml><row><a:b>a</a:b><name>c</name></row></xml>",
      "<xml><row><\xe8\xec\xff>a</\xe8\xec\xff><name>c</name></row></xml>",
      "<\xea\xee\xf0\xe5\xed\xfc><row><name>a</name></row></\xea\xee\xf0\xe5\xed\xfc>",
      "<xml><row><name>a</name></row><row><name>b</name><kol>1</kol></row><row><kol>2</kol><name>c</name></row>"
      "<row><cen>7</cen></row></xml>",
      // More names in a row than are kept track of by bits.
      [] {
        // Seventy different names, f0 to f69, come before name and kol, more than a 64-bit word
        // has bits. The repeated name and kol then check that duplicates are still resolved as the
        // parser does it, and the last row that a known but absent field is reported absent.
        QByteArray b = "<xml><row>";
        for (int i = 0; i < 70; ++i) b += "<f" + QByteArray::number(i) + ">" + QByteArray::number(i) + "</f" +
                                           QByteArray::number(i) + ">";
        return b + "<name>a</name><kol>1</kol><name>b</name><kol>2</kol></row><row><kol>3</kol></row></xml>";
      }(),
  };
  for (const QByteArray& body : bodies) {
    const RowReply fast = RowReply::parseCp1251(body);
    const RowReply text = RowReply::parse(cp::fromCp1251(body));
    // The raw bytes of the body label each failure, since the bodies have no names of their own.
    const std::string at = body.toStdString();
    EXPECT_EQ(fast.blank(), text.blank()) << at;
    EXPECT_EQ(fast.wellFormed(), text.wellFormed()) << at;
    // Broken replies must agree down to the error text, so whichever way a reply was read, the
    // user sees the same message.
    EXPECT_EQ(fast.error(), text.error()) << at;
    // Stops the test on a mismatch, as the loop indexes both replies with the same i.
    ASSERT_EQ(fast.size(), text.size()) << at;
    for (size_t i = 0; i < fast.size(); ++i)
      for (const char* f : {"name", "kol", "cen", "x", "row", "b", "none"}) {
        const QString field = QString::fromLatin1(f);
        EXPECT_EQ(fast.has(i, field), text.has(i, field)) << at << " " << i << " " << f;
        EXPECT_EQ(fast.text(i, field), text.text(i, field)) << at << " " << i << " " << f;
        // Each reply is asked for its own column number. The two readings need not number their
        // columns alike, so an index from one must not be used on the other.
        EXPECT_EQ(fast.name(i, fast.column(field)), text.name(i, text.column(field))) << at << " " << i << " " << f;
        EXPECT_EQ(fast.integer(i, field), text.integer(i, field)) << at << " " << i << " " << f;
        EXPECT_DOUBLE_EQ(fast.real(i, fast.column(field)), text.real(i, text.column(field))) << at << " " << i;
      }
  }
}

// A reply is scanned into lists made once at their full room: a reply of
// many rows asks the heap for as many blocks as one of a single row, none
// moved to a larger block as the rows come.
TEST(RowReplies, AScannedReplyTakesTheSameHeapBlocksAtAnyLength) {
  // Both bodies are built outside the measured lambdas, so their own allocations are not counted.
  const QByteArray one = "<xml><row><a>" + QByteArray(40, 'x') + "</a></row></xml>";
  QByteArray many = "<xml>";
  // The remainder keeps each value to one digit, so the rows differ in number from the single-row
  // reply but not in shape.
  for (int i = 0; i < 20000; ++i) many += "<row><a>" + QByteArray::number(i % 10) + "</a></row>";
  many += "</xml>";
  const auto scanBlocks = [](const QByteArray& body) {
    // The scanner is made and destroyed inside the measured call, so the count covers its whole
    // life and nothing is left over from an earlier scan.
    return test::heap::blocksOf([&] {
      PlainXml1251 xml;
      EXPECT_TRUE(xml.scan(body.constData(), size_t(body.size())));
    });
  };
  const auto replyBlocks = [](const QByteArray& body, size_t rows) {
    return test::heap::blocksOf([&] {
      const RowReply r = RowReply::parseCp1251(body);
      // Comes before the next line because rows - 1 is used as an index there; on a mismatch it
      // leaves this lambda, not the whole test.
      ASSERT_EQ(r.size(), rows);
      EXPECT_FALSE(r.text(rows - 1, QStringLiteral("a")).isEmpty());
    });
  };
  EXPECT_EQ(scanBlocks(many), scanBlocks(one));
  EXPECT_EQ(replyBlocks(many, 20000), replyBlocks(one, 1));
}

TEST(RowReplies, BlankRootlessNestedAndBroken) {
  // A null string and one of nothing but white space both count as blank, with no rows.
  for (const QString& blank : {QString(), QStringLiteral("  \r\n\t ")}) {
    const RowReply r = RowReply::parse(blank);
    EXPECT_TRUE(r.blank());
    EXPECT_EQ(r.size(), 0u);
  }
  const RowReply none = RowReply::parse(QStringLiteral("<?xml version=\"1.0\"?><rows></rows>"));
  EXPECT_FALSE(none.blank());
  EXPECT_TRUE(none.wellFormed());  // the success line is written
  EXPECT_EQ(none.size(), 0u);

  // Rows count at any depth and keep document order, so the IDs run 1 to 4 across the groups. The
  // first row has ID twice and the first value, 1, wins over 9. The third shows that blanks around
  // a number do not matter.
  const RowReply nested = RowReply::parse(QStringLiteral(
      "<answer><row><ID>1</ID><ID>9</ID></row><group><row><ID>2</ID><sub><x/></sub></row></group>"
      "<group><deeper><row><ID> 3 </ID></row></deeper></group><row><ID>4</ID></row></answer>"));
  ASSERT_TRUE(nested.wellFormed());
  ASSERT_EQ(nested.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(nested.integer(i, QStringLiteral("ID")), int64_t(i + 1)) << i;

  const RowReply broken = RowReply::parse(QStringLiteral("<xml><row><ID>1</ID></row>"));
  EXPECT_FALSE(broken.blank());
  EXPECT_FALSE(broken.wellFormed());
  // The one row was complete before the text broke off, yet it is not handed out: a broken reply
  // gives no rows at all, never a part of them.
  EXPECT_EQ(broken.size(), 0u);
}

TEST(RowReplies, TheEntityPassUndoesADoubleEscape) {
  const RowReply r = RowReply::parse(QStringLiteral(
      "<xml><row><name> Чай &amp;amp; кофе &amp;LT;1&amp;gt; &amp;quot;Л&amp;apos;&amp;quot; </name>"
      "<prim>A &amp;amp; B</prim></row></xml>"));
  ASSERT_EQ(r.size(), 1u);
  // The XML reading leaves &LT; in the text, and name() turns it into the sign whatever its letter
  // case. It also drops the blanks at both ends.
  EXPECT_EQ(r.name(0, QStringLiteral("name")), QStringLiteral("Чай & кофе <1> \"Л'\""));
  EXPECT_EQ(r.text(0, QStringLiteral("prim")), QStringLiteral("A &amp; B"));  // only named texts get the pass
  EXPECT_FALSE(r.has(0, QStringLiteral("doc_sum")));
  EXPECT_TRUE(r.has(0, QStringLiteral("prim")));
}

TEST(RowReplies, ValuesConvertAsTheServerWritesThem) {
  // Expected values per text. Blanks, no-break ones included, are dropped and a comma counts as
  // the decimal point, so 1 234,5 reads as 1234.5. As an integer, a text with a fraction or an
  // exponent gives 0 and is not cut: 12.25 gives 0, not 12, and 1e3 is 1000 as a real but 0 as an
  // integer. Malformed texts such as 1.2.3 or 1-2 give 0 in both.
  struct {
    QString in;
    double real;
    int64_t integer;
  } cases[] = {
      {QStringLiteral("1 234,5"), 1234.5, 0},
      {QStringLiteral(" 12.25 "), 12.25, 0},
      {QString::fromUtf8("2\u00a0000,75"), 2000.75, 0},
      {QStringLiteral("-3"), -3, -3},
      {QStringLiteral(" 42 "), 42, 42},
      {QStringLiteral("abc"), 0, 0},
      {QString(), 0, 0},
      {QStringLiteral("0.1"), 0.1, 0},
      {QStringLiteral("-12.250"), -12.25, 0},
      {QStringLiteral("007"), 7, 7},
      {QStringLiteral("000"), 0, 0},
      {QStringLiteral("123456789012345"), 123456789012345.0, 123456789012345},
      {QStringLiteral("1234567890123456"), 1234567890123456.0, 1234567890123456},
      {QStringLiteral("123456789.123456789"), 123456789.123456789, 0},
      {QStringLiteral("1.2.3"), 0, 0},
      {QStringLiteral("-"), 0, 0},
      {QStringLiteral("--1"), 0, 0},
      {QStringLiteral("1-2"), 0, 0},
      {QStringLiteral("1e3"), 1000, 0},
      {QStringLiteral("-0"), 0, 0},
      {QStringLiteral("-999999999999999"), -999999999999999.0, -999999999999999},
      {QStringLiteral("12345678901234567"), 12345678901234567.0, 12345678901234567},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(web::ReadReal(c.in), c.real) << c.in.toStdString();
    EXPECT_EQ(web::ReadInt(c.in), c.integer) << c.in.toStdString();
    // A row's value reads as its text does.
    const RowReply r = RowReply::parse(QStringLiteral("<xml><row><v>") + c.in + QStringLiteral("</v></row></xml>"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_DOUBLE_EQ(r.real(0, QStringLiteral("v")), c.real) << c.in.toStdString();
    // And so from a reply's Windows-1251 bytes.
    const RowReply b = RowReply::parseCp1251(cp::toCp1251(QStringLiteral("<xml><row><v>") + c.in +
                                                          QStringLiteral("</v></row></xml>")));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_DOUBLE_EQ(b.real(0, b.column(QStringLiteral("v"))), c.real) << c.in.toStdString();
  }
  // The default is a date that none of the texts below contains, so a fallback cannot be confused
  // with a date that was read.
  const TDateTime def = fromQDate(QDate(2026, 1, 1));
  EXPECT_EQ(web::ReadDate(QStringLiteral("2026-12-19"), def), fromQDate(QDate(2026, 12, 19)));
  // The time is the fraction of a day, so noon adds 0.5.
  EXPECT_DOUBLE_EQ(web::ReadDate(QStringLiteral("2026-12-19 12:00:00"), def), fromQDate(QDate(2026, 12, 19)) + 0.5);
  // Year-month-day is the form read; a date with the day first and points gives the default, as an
  // empty text does.
  EXPECT_EQ(web::ReadDate(QStringLiteral("19.12.2026"), def), def);
  EXPECT_EQ(web::ReadDate(QString(), def), def);
}

TEST(FieldFormats, AsTheHubReadsThem) {
  // The minus sign takes up part of the 15 characters: -1234.50000 is 11 long and gets 4 blanks in
  // front.
  EXPECT_EQ(web::FieldReal15(-1234.5), "    -1234.50000");
  EXPECT_EQ(web::FieldReal15(0), "        0.00000");
  // Two decimals, rounded and without padding, unlike FieldReal15.
  EXPECT_EQ(web::FieldReal2(3.456), "3.46");
  EXPECT_EQ(web::FieldInt(1234567), "1234567");
  EXPECT_EQ(web::FieldFlag(true), "1");
  // The fraction 0.75 of a day is 18 hours.
  EXPECT_EQ(web::FieldDateTime(fromQDate(QDate(2026, 2, 3)) + 0.75), "2026-02-03 18:00:00");
}

}  // namespace
}  // namespace lmw::test
