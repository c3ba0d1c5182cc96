// The one-pass read of MORVA's stock file against the XML parser: whatever
// file the scan reads, it reads as the parser does (the rows below the first
// "Items", each one's first child of each name and that child's first text);
// files of plain shape are read by the scan, the rest left to the parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "exchange/outside/StockScan.h"
#include "platform/sys/KeptThreads.h"

using namespace lmw::outside;

namespace {

constexpr const char* kFields[4] = {"Code", "Name", "Rest", "Info"};

struct Read {
  bool ok = false;
  std::string date;
  bool hasItems = false;
  std::vector<std::array<std::optional<std::string>, 4>> rows;
  bool operator==(const Read&) const = default;
};

void rowsBelow(pugi::xml_node n, Read& out) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (std::strcmp(c.name(), "Row") == 0) {
      auto& r = out.rows.emplace_back();
      for (int f = 0; f < 4; ++f)
        if (const pugi::xml_node x = c.child(kFields[f])) r[size_t(f)] = x.text().get();
    }
    rowsBelow(c, out);
  }
}

pugi::xml_node firstBelow(pugi::xml_node n, const char* name) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (std::strcmp(c.name(), name) == 0) return c;
    if (const pugi::xml_node d = firstBelow(c, name)) return d;
  }
  return {};
}

// The file as the parser reads it, with its usual options.
Read parsed(const std::string& file) {
  Read out;
  pugi::xml_document doc;
  if (!doc.load_buffer(file.data(), file.size())) return out;
  out.ok = true;
  const pugi::xml_node root = doc.document_element();
  out.date = root.attribute("DateExchange").value();
  const pugi::xml_node items = firstBelow(root, "Items");
  out.hasItems = bool(items);
  if (items) rowsBelow(items, out);
  return out;
}

// The file as the scan reads it; none when it leaves it to the parser.
std::optional<Read> scanned(const std::string& file) {
  StockScan s;
  if (!ScanStock(file, s)) return std::nullopt;
  Read out;
  out.ok = true;
  out.date = file.substr(s.dateExchange.from, s.dateExchange.len);
  out.hasItems = s.hasItems;
  for (const StockScan::Row& r : s.rows) {
    auto& o = out.rows.emplace_back();
    for (int f = 0; f < 4; ++f)
      if (r.has(f)) o[size_t(f)] = file.substr(r.text[f].from, r.text[f].len);
  }
  return out;
}

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string stock(const std::string& rows, const std::string& rootAttrs = " DateExchange=\"09.03.2024\"") {
  return kHead + "<Stock" + rootAttrs + "><Items>\n" + rows + "</Items></Stock>\n";
}

}  // namespace

// Files of the usual shapes read by the scan, each as the parser reads it;
// the odd ones left to the parser.
TEST(StockScan, ReadsAsTheParserOrLeavesTheFileToIt) {
  const std::string row = "<Row><Code>7</Code><Name>Товар 7</Name><Rest>3</Rest><Info>П1,П2</Info></Row>\n";
  struct Case {
    std::string file;
    bool scan;
  };
  const std::vector<Case> cases{
      {stock(row + row), true},
      {"\xEF\xBB\xBF" + stock(row), true},                                      // a byte order mark
      {"<?xml version='1.0'?>\r\n<Stock DateExchange='1.2'>\r\n<Items>\r\n" + row + "</Items>\r\n</Stock>\r\n", true},
      {stock(row, ""), true},                                                    // no date
      {stock(row, " a = \"1\" DateExchange=\"x y\" DateExchange=\"2\""), true},  // the first date
      {stock("<Row><Code><b/>12<c>9</c>34</Code><Name> \n</Name><Rest/><Info>  п </Info></Row>"), true},
      {stock("<Row><Row><Code>1</Code><Name>в</Name><Rest>1</Rest></Row><Code>2</Code><Name>н</Name>"
             "<Rest>2</Rest><Code>3</Code></Row>"),
       true},                                                                    // a row in a row, a second code
      {stock("<Row><Code>1</Code><Rest>1</Rest></Row>" + row), true},           // a row without its name
      {stock("<G><Row ><Code>5</Code ><Name>г</Name><Rest>1</Rest></Row></G><Items><Row/></Items>"), true},
      {kHead + "<Stock><Row><Code>0</Code></Row><A><Items/></A><Items>" + row + "</Items></Stock>", true},
      {kHead + "<Items><Items>" + row + "</Items></Items>", true},               // the root is not looked at
      {kHead + "<Stock DateExchange=\"d\"/>", true},
      {kHead + "<?other x?><Stock><Items>" + row + "</Items></Stock>", true},
      {stock("<Row><Code>1</Code><Name>А&amp;Б</Name><Rest>1</Rest></Row>"), false},
      {stock("<Row><Code>1</Code><Name>А\r\nБ</Name><Rest>1</Rest></Row>"), false},
      {stock("<Row><Code>1</Code><Name><![CDATA[А]]></Name><Rest>1</Rest></Row>"), false},
      {stock("<!-- c -->" + row), false},
      {stock(row, " DateExchange=\"a\tb\""), false},
      {stock(row, " DateExchange=\"a&amp;b\""), false},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Stock><Items>" + row + "</Items></Stock>", false},
      {"<?xml version=\"1.0\" encoding=\"latin1\"?><Stock><Items><Row><Code>\xC0</Code></Row></Items></Stock>", false},
      {stock(row + "<Row></Rov>"), false},                                      // not well formed
      {kHead + "<Stock><Items>" + row, false},                                   // not closed
      {kHead + "<Stock><Items>" + row + "</Items></Stock>junk", false},
      {kHead + "<Stock/><Stock/>", false},
      {stock("<Row><?pi?></Row>"), false},
      {stock("<Товар/>" + row), false},
      {stock(row + std::string("<Row>\0</Row>", 12)), false},
      {stock("<Row a=1/>"), false},
      {"", false},
      {" " + stock(row), false},
  };
  for (const Case& k : cases) {
    const std::optional<Read> s = scanned(k.file);
    EXPECT_EQ(s.has_value(), k.scan) << k.file;
    if (s) {
      EXPECT_EQ(*s, parsed(k.file)) << k.file;
    }
  }
  // Nested deeper than the scan follows: left to the parser.
  std::string deep = kHead + "<Stock><Items>";
  for (int i = 0; i < 300; ++i) deep += "<G>";
  deep += row;
  for (int i = 0; i < 300; ++i) deep += "</G>";
  deep += "</Items></Stock>";
  EXPECT_FALSE(scanned(deep));
  EXPECT_EQ(parsed(deep).rows.size(), 1u);
}

// Rows of the shape MORVA writes are read at once, each as the parser reads
// it: texts of blanks with one letter at every place up to past two blocks
// of sixteen, of blanks alone (a carriage return among them), empty ones;
// rows of another shape (blanks between the elements, an attribute, the
// fields in another order) are read by the general steps alike.
TEST(StockScan, UsualRowsAreReadAtOnceAsTheParserReadsThem) {
  // With a carriage return among the blanks, and without one (a file that
  // holds no entity or carriage return has its texts read without a look
  // for them).
  for (const std::string odd : {" \r ", " \t "}) {
    std::string rows;
    size_t usual = 0;
    const auto row = [&](const std::string& code, const std::string& name, const std::string& rest,
                         const std::string& info) {
      rows += "<Row><Code>" + code + "</Code><Name>" + name + "</Name><Rest>" + rest + "</Rest><Info>" + info +
              "</Info></Row>\n";
      ++usual;
    };
    for (int at = 0; at < 40; ++at) {
      std::string t(40, ' ');
      t[size_t(at)] = 'x';
      row(std::to_string(at), t.substr(0, size_t(at) + 1), t, "П" + t.substr(size_t(at)));
      row(std::string(size_t(at), ' '), std::string(size_t(at), '\t'), "", at % 2 ? odd : "\n");
    }
    rows += "<Row> <Code>1</Code><Name>a</Name><Rest>1</Rest><Info>i</Info></Row>\n";
    rows += "<Row><Code a='1'>2</Code><Name>b</Name><Rest>2</Rest><Info>i</Info></Row>\n";
    rows += "<Row><Name>c</Name><Code>3</Code><Rest>3</Rest><Info>i</Info></Row>\n";
    rows += "<Row><Code>4</Code><Name>d</Name><Rest>4</Rest></Row>\n";
    const std::string file = stock(rows);
    StockScan s;
    ASSERT_TRUE(ScanStock(file, s)) << odd;
    EXPECT_EQ(s.usualRows, usual) << odd;
    EXPECT_EQ(s.rows.size(), usual + 4) << odd;
    const std::optional<Read> got = scanned(file);
    ASSERT_TRUE(got) << odd;
    EXPECT_EQ(*got, parsed(file)) << odd;
  }
  // An entity in a usual row's text: the whole file to the parser.
  EXPECT_FALSE(scanned(stock("<Row><Code>1</Code><Name>a&amp;b</Name><Rest>1</Rest><Info>i</Info></Row>")));
}

// Usual rows far from the file's end are read without looking for it at
// each step: a long text in such a row, whatever it leaves after it up to
// the end, an entity or a carriage return in one, each read as the parser
// reads them (the last two: the file left to it).
TEST(StockScan, UsualRowsFarFromTheEndReadAsNearIt) {
  const auto row = [](const std::string& code, const std::string& name, const std::string& info) {
    return "<Row><Code>" + code + "</Code><Name>" + name + "</Name><Rest>1</Rest><Info>" + info + "</Info></Row>\n";
  };
  std::string before;
  for (int i = 0; i < 40; ++i) before += row(std::to_string(i), "Товар " + std::to_string(i), "П1,П2");
  for (const size_t len : {31, 32, 33, 200, 450, 500, 520, 600, 800, 1000, 1100})
    for (int field = 0; field < 3; ++field)
      for (const size_t after : {0, 1, 3, 6}) {
        const std::string t(len, 'x');
        std::string rows = before + row(field == 0 ? t : "1", field == 1 ? t : "Товар", field == 2 ? t : "");
        for (size_t i = 0; i < after; ++i) rows += row("7", "Товар 7", "");
        // Fewer than 32 bytes after the last text, in a block of the file's
        // size alone (so that a look past its end is one past the block's).
        const std::string file(kHead + "<S><Items>\n" + rows + "</Items></S>");
        StockScan s;
        ASSERT_TRUE(ScanStock(file, s)) << len << ' ' << field << ' ' << after;
        EXPECT_EQ(s.usualRows, 41 + after) << len << ' ' << field << ' ' << after;
        const std::optional<Read> got = scanned(file);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, parsed(file)) << len << ' ' << field << ' ' << after;
      }
  for (const std::string odd : {"a&amp;b", "a\rb"})
    for (const size_t at : {size_t(0), size_t(20)}) {
      std::string rows = before;
      rows.insert(rows.find("Товар " + std::to_string(at)), odd);
      EXPECT_FALSE(scanned(stock(rows))) << odd << ' ' << at;
    }
}

// Files broken at random from a usual one: where the scan reads one, it
// reads what the parser reads.
TEST(StockScan, BrokenFilesReadAsTheParserReadsThem) {
  const std::string base = stock(
      "<Row><Code>12, 13</Code><Name>Чай > кофе</Name><Rest> 1,5 </Rest><Info>П1</Info></Row>\n"
      "<Group g='1'>a &amp; b<Row><Code/><Name>x<b/>y</Name><Rest>2</Rest></Row></Group>\n"
      "<Row><Row><Code>9</Code><Name>в</Name><Rest>1</Rest></Row><Code>8</Code><Name>н</Name><Rest>3</Rest></Row>\n");
  const std::string bytes = "<>/=\"' \t\r\n&!?-abRowCodeNameRestInfoItems;\xd0";
  std::mt19937 rng(20240309);
  int read = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string f = base;
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      const size_t at = rng() % (f.size() + 1);
      switch (rng() % 3) {
        case 0: f.insert(at, 1, bytes[rng() % bytes.size()]); break;
        case 1: if (at < f.size()) f.erase(at, 1 + rng() % 6); break;
        default: if (at < f.size()) f[at] = bytes[rng() % bytes.size()]; break;
      }
    }
    if (const std::optional<Read> s = scanned(f)) {
      ++read;
      ASSERT_EQ(*s, parsed(f)) << f;
    }
  }
  // Enough of them read by the scan that the comparison says something.
  EXPECT_GT(read, 2000);
}

// A NUL, an '&' or a carriage return anywhere in a file leaves it to the
// parser, each at every place of a long text that ends near the file's end,
// after 0 to 63 blanks before the row (the file's bytes are looked at many
// at a time, then fewer, then the last few one by one: each of them sees
// the text somewhere).
TEST(StockScan, OddBytesAnywhereLeaveTheFileToTheParser) {
  const std::string info(300, 'x');
  for (size_t pad = 0; pad < 64; ++pad) {
    const std::string file = kHead + "<Stock><Items>" + std::string(pad, ' ') +
                             "<Row><Code>1</Code><Name>n</Name><Rest>1</Rest><Info>" + info +
                             "</Info></Row></Items></Stock>";
    ASSERT_TRUE(scanned(file)) << pad;
    const size_t from = file.find(info);
    for (const char odd : {'\0', '&', '\r'})
      for (size_t at = from; at < from + info.size(); ++at) {
        std::string bad = file;
        bad[at] = odd;
        EXPECT_FALSE(scanned(bad)) << int(odd) << ' ' << at << ' ' << pad;
      }
    // ... and a NUL as the file's last byte.
    EXPECT_FALSE(scanned(file + '\0')) << pad;
  }
}

namespace {

// What a scan made, every span and sum as it is.
struct Spans {
  bool ok = false;
  uint32_t dateFrom = 0, dateLen = 0;
  bool hasItems = false;
  std::vector<std::array<uint64_t, 4>> rows;
  size_t usualRows = 0, textBytes = 0;
  bool operator==(const Spans&) const = default;
};

Spans spansOf(bool ok, const StockScan& s) {
  Spans out;
  out.ok = ok;
  if (!out.ok) return out;
  out.dateFrom = s.dateExchange.from;
  out.dateLen = s.dateExchange.len;
  out.hasItems = s.hasItems;
  for (const StockScan::Row& r : s.rows) {
    auto& o = out.rows.emplace_back();
    for (int f = 0; f < 4; ++f) o[size_t(f)] = uint64_t(r.text[f].from) << 32 | r.text[f].len;
  }
  out.usualRows = s.usualRows;
  out.textBytes = s.textBytes;
  return out;
}

Spans spans(const std::string& file, StockScanPieces pieces) {
  StockScan s;
  const bool ok = ScanStock(file, s, pieces);
  return spansOf(ok, s);
}

// The file scanned as it is read, handed `part` bytes at a time (at most
// what is asked for); before the part that holds byte `waitAt` the reader
// calls wait().
Spans spansAsRead(const std::string& file, size_t part, size_t waitAt = std::string::npos,
                  const std::function<void()>& wait = {}) {
  std::string buffer(file.size(), '\0');
  size_t handed = 0;
  const auto reader = [&](char* at, size_t most) -> long long {
    const size_t n = std::min({part, most, file.size() - handed});
    if (wait && handed <= waitAt && waitAt < handed + n) wait();
    std::memcpy(at, file.data() + handed, n);
    handed += n;
    return (long long)n;
  };
  StockScan s;
  size_t got = 0;
  const bool ok = ScanStockAsRead(buffer.data(), buffer.size(), reader, got, s);
  EXPECT_EQ(got, file.size());
  EXPECT_EQ(buffer, file);
  return spansOf(ok, s);
}

std::string usualRow(int i) {
  return "<Row><Code>" + std::to_string(1000 + i) + "</Code><Name>Товар " + std::to_string(i) + "</Name><Rest>" +
         std::to_string(i % 50) + "</Rest><Info>П" + std::to_string(i % 7) + "</Info></Row>\n";
}

// Usual rows up to bytes long, then what follows (the mid of the file then
// lies in what is put there, where that is long enough).
std::string rowsOf(size_t bytes) {
  std::string rows;
  for (int i = 0; rows.size() < bytes; ++i) rows += usualRow(i);
  return rows;
}

}  // namespace

// A long file is read in pieces at once, each but the first from the first
// row start past its share of the file (here two, the second from past the
// middle): wherever that falls (inside a comment, CDATA, an
// attribute value, a row of another shape or one holding rows, the file's
// last row, after the rows' Items, among odd bytes of one piece alone, at a
// size just under and over the one read in pieces, a file of many pieces), it reads row for row,
// span for span, as on one thread, and as the parser reads it.
TEST(StockScan, ALongFileReadInPiecesReadsAsOnOneThread) {
  const size_t half = kStockScanPiecesFrom / 2;
  const std::string rows = rowsOf(half), pad(6000, ' ');
  // A row no other matches, where the second half's read begins.
  const std::string join = usualRow(90001), other = "<Row><Code>90001</Code><Name>б</Name><Rest>1</Rest></Row>\n";
  struct Case {
    const char* what;
    std::string file;
    std::string at;  // what begins at the first row start past the middle
    bool ok;
  };
  const auto in = [&](const std::string& head, const std::string& x, const std::string& tail) {
    return head + rows + x + rows + tail;
  };
  const std::string items = kHead + "<Stock DateExchange=\"1.1\"><Items>\n", close = "</Items></Stock>\n";
  const std::vector<Case> cases{
      {"usual rows alone", in(items, pad + join, close), join, true},
      {"a comment", in(items, "<!--" + pad + join + "-->", close), join, false},
      {"a CDATA section", in(items, "<Row><Code>3</Code><Name><![CDATA[" + pad + join + "]]></Name><Rest>1</Rest></Row>", close), join, false},
      {"a row of another shape", in(items, pad + other, close), other, true},
      {"a row holding rows", in(items, "<Row><Name>н" + pad + "</Name><Code>2</Code><Rest>2</Rest>" + join + usualRow(8) + "</Row>", close), join, true},
      {"a row in a field", in(items, "<Row><Code>4" + pad + join + "5</Code><Name>к</Name><Rest>3</Rest></Row>", close), join, true},
      {"an attribute value", in(items, "<G a=\"" + pad + join + "\">" , "</G>" + close), join, true},
      {"the file's last row", items + rows + std::string(half + 6000, ' ') + join + close, join, true},
      {"after the rows", in(items, "</Items><Other>" + pad + join, "</Other></Stock>"), join, true},
      {"before the rows", in(kHead + "<Stock><Other>", pad + join + "</Other><Items>", close), join, true},
      {"an entity in the second half", in(items, pad + join, "<Row><Code>1</Code><Name>а&amp;б</Name><Rest>1</Rest></Row>" + close), join, false},
      {"a carriage return in the first", in(items + "<Row><Code>1</Code><Name>а</Name><Rest>1</Rest><Info>\r\n</Info></Row>", pad + join, close), join, true},
      {"a carriage return in the second", in(items, pad + join, "<Row><Code>1</Code><Name>а</Name><Rest>1</Rest><Info>\r\n</Info></Row>" + close), join, true},
      {"a NUL in the second half", in(items, pad + join, std::string("<Row>\0</Row>", 12) + close), join, false},
      {"not closed", in(items, pad + join, ""), join, false},
  };
  for (const Case& c : cases) {
    const size_t at = c.file.find("<Row><Code>", c.file.size() / 2);
    ASSERT_EQ(c.file.compare(at, c.at.size(), c.at), 0) << c.what;
    const Spans pieced = spans(c.file, StockScanPieces::Allowed), one = spans(c.file, StockScanPieces::OneThread);
    EXPECT_EQ(one.ok, c.ok) << c.what;
    EXPECT_TRUE(pieced == one) << c.what << ": " << pieced.rows.size() << " rows against " << one.rows.size();
    // Read as it comes, in parts that end anywhere in a row or a piece.
    for (const size_t part : {size_t(4093), size_t(65536), c.file.size()})
      EXPECT_TRUE(spansAsRead(c.file, part) == one) << c.what << ' ' << part;
    if (c.ok) {
      const std::optional<Read> got = scanned(c.file);
      ASSERT_TRUE(got) << c.what;
      EXPECT_TRUE(*got == parsed(c.file)) << c.what;
    }
  }
  // A file of many pieces, pieces' starts in an attribute value three
  // pieces long (each passed over), and a row of another shape, a comment
  // or a group between the rows at others.
  {
    const std::string many = rowsOf(3 * kStockScanPiecesFrom);
    std::string value;
    while (value.size() < 3 * kStockScanPiecesFrom / 2) value += join + pad;
    for (const std::string& x : {other, std::string("<!-- c -->"), "<G>" + join + "</G>"}) {
      const std::string file = items + many + "<G a=\"" + value + "\">" + many + "</G>" + x + many + close;
      const Spans pieced = spans(file, StockScanPieces::Allowed), one = spans(file, StockScanPieces::OneThread);
      EXPECT_TRUE(pieced == one) << x << ": " << pieced.rows.size() << " rows against " << one.rows.size();
      EXPECT_TRUE(spansAsRead(file, 10007) == one) << x;
      EXPECT_EQ(one.ok, x != "<!-- c -->") << x;
      if (one.ok) {
        EXPECT_EQ(one.rows.size(), scanned(file)->rows.size());
        EXPECT_TRUE(*scanned(file) == parsed(file)) << x;
      }
    }
  }
  // Just under and over the size read in pieces.
  for (const size_t bytes : {kStockScanPiecesFrom - 1, kStockScanPiecesFrom}) {
    std::string file = stock(rowsOf(bytes - 300));
    file.insert(file.size() - 18, bytes - file.size(), ' ');
    ASSERT_EQ(file.size(), bytes);
    EXPECT_TRUE(spans(file, StockScanPieces::Allowed) == spans(file, StockScanPieces::OneThread)) << bytes;
    EXPECT_TRUE(spansAsRead(file, 1000) == spans(file, StockScanPieces::OneThread)) << bytes;
  }
}

// The second piece of a long file of two is read on a kept thread; where
// that thread has not begun it by the time the caller is done with the
// first, the caller reads it; a short file is read on the caller alone.
TEST(StockScan, TheSecondPieceIsReadBesideUnlessItsThreadIsLate) {
  const std::string file = stock(rowsOf(kStockScanPiecesFrom));
  const Spans one = spans(file, StockScanPieces::OneThread);
  ASSERT_TRUE(one.ok);
  long long before = StockRowsScannedBeside();
  {
    const lmw::sys::PartsKeepToTheirThreads onTheirThreads;
    EXPECT_TRUE(spans(file, StockScanPieces::Allowed) == one);
  }
  const long long beside = StockRowsScannedBeside() - before;
  EXPECT_GT(beside, (long long)one.rows.size() / 3);
  EXPECT_LT(beside, (long long)one.rows.size() * 2 / 3);
  before = StockRowsScannedBeside();
  {
    const lmw::sys::HeldWakeUps held;
    EXPECT_TRUE(spans(file, StockScanPieces::Allowed) == one);
  }
  EXPECT_EQ(StockRowsScannedBeside(), before);
  {
    const lmw::sys::PartsKeepToTheirThreads onTheirThreads;
    const std::string short_ = stock(rowsOf(kStockScanPiecesFrom - 200));
    EXPECT_TRUE(spans(short_, StockScanPieces::Allowed).ok);
  }
  EXPECT_EQ(StockRowsScannedBeside(), before);
}

// A long file scanned as it is read: its later pieces are scanned while the
// rest is still to come (here the reader holds its last part back until one
// has been), and a file that ends before the size it was said to have, or
// whose read fails, is left to the caller with nothing read.
TEST(StockScan, ALongFileIsScannedWhileItIsRead) {
  const std::string file = stock(rowsOf(4 * kStockScanPiecesFrom));
  const Spans one = spans(file, StockScanPieces::OneThread);
  ASSERT_TRUE(one.ok);
  const long long before = StockPiecesScannedWhileRead();
  bool met = false;
  const auto untilOneIsScanned = [&] {
    // (Bounded: where no piece is scanned before the read ends, none ever
    // is by now, and the test fails rather than waits.)
    for (long i = 0; i < 20000000 && StockPiecesScannedWhileRead() == before; ++i) std::this_thread::yield();
    met = StockPiecesScannedWhileRead() > before;
  };
  EXPECT_TRUE(spansAsRead(file, 8192, file.size() - 1, untilOneIsScanned) == one);
  EXPECT_TRUE(met);
  // A thread woken late, or none to be had: the caller reads every piece
  // once the file has come, and does not wait for the thread.
  {
    const lmw::sys::HeldWakeUps held;
    const long long was = StockPiecesScannedWhileRead();
    EXPECT_TRUE(spansAsRead(file, 8192) == one);
    EXPECT_EQ(StockPiecesScannedWhileRead(), was);
  }
  {
    const lmw::sys::NoThreadsStart none;
    EXPECT_TRUE(spansAsRead(file, 8192) == one);
  }

  for (const long long last : {0LL, -1LL}) {
    size_t handed = 0;
    const auto shortRead = [&](char* at, size_t most) -> long long {
      if (handed >= file.size() / 2) return last;
      const size_t n = std::min<size_t>(most, 50000);
      std::memcpy(at, file.data() + handed, n);
      handed += n;
      return (long long)n;
    };
    std::string buffer(file.size(), '\0');
    StockScan s;
    size_t got = 0;
    EXPECT_FALSE(ScanStockAsRead(buffer.data(), buffer.size(), shortRead, got, s)) << last;
    EXPECT_EQ(got, handed) << last;
    EXPECT_TRUE(s.rows.empty()) << last;
  }
}
