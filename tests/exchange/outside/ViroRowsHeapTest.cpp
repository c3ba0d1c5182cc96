// The heap a stock comparison of tens of thousands of rows takes: its rows
// are a few words each over one text block, so the comparison asks the heap
// for a few blocks and about the bytes of its texts and rows, not for a
// string (or a share of one) a text. This program's malloc and realloc
// count what is asked while a count runs; they hand every call on to the C
// library's own.
#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cstddef>
#include <utility>

#include "support/TestUtil.h"
#include "exchange/outside/ViroCompare.h"
#include "store/NamedLists.h"
#include "support/SharedState.h"

extern "C" void* __libc_malloc(size_t n);
extern "C" void* __libc_realloc(void* p, size_t n);

namespace {
std::atomic<bool> g_viroHeapCounting{false};
std::atomic<long> g_viroHeapCalls{0};
std::atomic<size_t> g_viroHeapBytes{0};
std::atomic<long> g_viroLargeGrowths{0};  // reallocs to a megabyte or more
// What the thread that marks itself asks for, apart: blocks under a
// megabyte (their bytes) and blocks of a megabyte or more (their count).
thread_local bool t_viroCountHere = false;
size_t g_viroHereSmallBytes = 0;
long g_viroHereLargeBlocks = 0;
size_t g_viroHereLargeBytes = 0;
void countViroHeap(size_t n) {
  if (t_viroCountHere) {
    if (n >= (size_t(1) << 20))
      ++g_viroHereLargeBlocks, g_viroHereLargeBytes += n;
    else
      g_viroHereSmallBytes += n;
  }
  if (!g_viroHeapCounting.load(std::memory_order_relaxed)) return;
  g_viroHeapCalls.fetch_add(1, std::memory_order_relaxed);
  g_viroHeapBytes.fetch_add(n, std::memory_order_relaxed);
}
}  // namespace

extern "C" void* malloc(size_t n) {
  countViroHeap(n);
  return __libc_malloc(n);
}
extern "C" void* realloc(void* p, size_t n) {
  countViroHeap(n);
  if (p && n >= (size_t(1) << 20) && g_viroHeapCounting.load(std::memory_order_relaxed))
    g_viroLargeGrowths.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}

namespace lmw {
namespace {

using outside::TOwnBatch;
using outside::TSplitTable;
using outside::TViroCompare;

constexpr int kRows = 20000;

// 20,000 rows of the outside file (a row in ten listing two codes, each a
// note of two batches), written into dir.
QString stockFile(const QTemporaryDir& dir) {
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Stock DateExchange=\"09.03.2024\"><Items>\n";
  for (int i = 0; i < kRows; ++i) {
    const int code = 100000 + (i * 7919) % (kRows * 2);
    QByteArray codes = QByteArray::number(code);
    if (i % 10 == 0) codes += "," + QByteArray::number(code + 1);
    x += "<Row><Code>" + codes + "</Code><Name>Товар " + QByteArray::number(code) + "</Name><Rest>" + QByteArray::number(i % 50) +
         "</Rest><Info>П1,П2</Info></Row>\n";
  }
  x += "</Items></Stock>\n";
  const QString file = dir.filePath(QStringLiteral("goods_in_stock.rest"));
  test::writeFile(file, x);
  return file;
}

// The file with a comment before its rows, which leaves it to the parser.
QString parsedCopy(const QTemporaryDir& dir, const QString& file) {
  QByteArray parsed = test::readFile(file);
  parsed.replace("<Items>", "<!-- a comment: the parser's --><Items>");
  const QString path = dir.filePath(QStringLiteral("parsed.rest"));
  test::writeFile(path, parsed);
  return path;
}

// Group 1 compared while it lives (the groups put back however a test ends).
struct ComparedGroup {
  test::ScopedSharedLists lists;
  ComparedGroup() {
    namedLists().GrupNames[0].setNom(1);
    namedLists().GrupNames[0].setName(QStringLiteral("Товары {2}"));
  }
};

// 20,000 own batches of group 1, one code in four on one side only.
std::vector<TOwnBatch> ownBatches() {
  std::vector<TOwnBatch> own(kRows);
  for (int i = 0; i < kRows; ++i) {
    own[size_t(i)].b.setModel(100000 + (i * 104729) % (kRows * 2));
    own[size_t(i)].b.setS(1);
    own[size_t(i)].b.setName(QStringLiteral("Товар свой %1").arg(i));
    own[size_t(i)].kol = 1 + i % 40;
  }
  return own;
}

// The file's rows against 20,000 own batches, one code in four on one side
// only.
TEST(ViroRowsHeap, AComparisonOfThousandsOfRowsTakesAFewBlocksOfAboutItsBytes) {
  const ComparedGroup group;
  QTemporaryDir dir;
  const QString file = stockFile(dir);
  const std::vector<TOwnBatch> own = ownBatches();
  TViroCompare c;
  g_viroHeapCalls = 0;
  g_viroHeapBytes = 0;
  g_viroHeapCounting = true;
  c.LoadOutsideStock(file);
  c.Fold();
  c.AddOwnBatches(own);
  g_viroHeapCounting = false;
  const long calls = g_viroHeapCalls.load();
  const size_t bytes = g_viroHeapBytes.load();
  ASSERT_GT(c.Rows.size(), size_t(kRows));
  EXPECT_EQ(c.InfoSt, QStringLiteral("09.03.2024"));
  // Every rest and every batch counted once (by hand: 400 × (0 + … + 49) and
  // 20,000 + 500 × (0 + … + 39)), the first row of the file as written.
  double rests = 0, kept = 0;
  for (const TRecTL& r : c.Rows) rests += r.Kol1, kept += r.Kol2;
  EXPECT_EQ(rests, 490000);
  EXPECT_EQ(kept, 410000);
  const auto first = std::find_if(c.Rows.begin(), c.Rows.end(), [](const TRecTL& r) { return r.Code1 == "100000,100001"; });
  ASSERT_NE(first, c.Rows.end());
  EXPECT_EQ(first->Name1, QStringLiteral("Товар 100000"));
  EXPECT_EQ(first->Info, QStringLiteral("П1,П2"));
  // Blocks: the file, its scan, the keys and orders, the rows, their text
  // block and the code indexes. Rows of five strings each take a
  // share of a block a text and a block for many a list of codes grown:
  // over 2,000.
  EXPECT_LT(calls, 400) << bytes;
  // Bytes: about 630 a row (the file read whole, its scan, the orders and
  // indexes, the rows at 56 bytes and their texts once); rows of five
  // strings (152 bytes) copied into the grid's order again take over 1,000.
  EXPECT_LT(bytes, c.Rows.size() * 800) << calls;
}

// The load reads the rows where the scan found them, each text's place and
// the rest read as its row is made: beside the file it asks for its scan's
// rows, the keys and their order, the rows and their texts. A list of the
// rows' places made again (40 bytes a row) takes over 330 bytes a row.
TEST(ViroRowsHeap, TheLoadKeepsTheScannedRowsWhereTheScanPutThem) {
  QTemporaryDir dir;
  const QString file = stockFile(dir);
  const size_t fileBytes = size_t(QFileInfo(file).size());
  TViroCompare c;
  g_viroHeapBytes = 0;
  g_viroHeapCounting = true;
  c.LoadOutsideStock(file);
  g_viroHeapCounting = false;
  const size_t bytes = g_viroHeapBytes.load();
  ASSERT_EQ(c.Rows.size(), size_t(kRows));
  // Every rest read (by hand: 400 × (0 + … + 49)).
  double rests = 0;
  for (size_t i = 0; i < c.Rows.size(); ++i) rests += c.Rows.row(i).Kol1;
  EXPECT_EQ(rests, 490000);
  EXPECT_LT(bytes - fileBytes, size_t(kRows) * 315) << bytes - fileBytes;
}

// The own batches meet the rows through the index of codes the fold made,
// not through a second one: after the fold they ask the heap for less than
// the same rows unfolded (whose batches index the codes themselves, at 16
// bytes a slot and two slots a code at least), and meet them alike.
TEST(ViroRowsHeap, TheOwnBatchesMeetTheRowsThroughTheFoldsIndex) {
  const ComparedGroup group;
  QTemporaryDir dir;
  const QString file = stockFile(dir);
  const std::vector<TOwnBatch> own = ownBatches();
  // No two rows of the file share a code, so the fold leaves them as read.
  const auto compared = [&](bool fold, size_t& bytes) {
    TViroCompare c;
    c.LoadOutsideStock(file);
    if (fold) c.Fold();
    EXPECT_EQ(c.Rows.size(), size_t(kRows));
    g_viroHeapBytes = 0;
    g_viroHeapCounting = true;
    c.AddOwnBatches(own);
    g_viroHeapCounting = false;
    bytes = g_viroHeapBytes.load();
    QStringList rows;
    for (const TRecTL& r : c.Rows)
      rows << r.Name1 + '|' + r.Code1 + '|' + r.Code2 + '|' + r.Name2 + '|' + QString::number(r.Kol2);
    return rows;
  };
  size_t folded = 0, unfolded = 0;
  const QStringList a = compared(true, folded), b = compared(false, unfolded);
  EXPECT_EQ(a, b);
  EXPECT_GT(a.size(), kRows);
  EXPECT_GT(unfolded, folded + size_t(kRows) * 2 * 16) << folded << ' ' << unfolded;
}

// The fold's index of codes that lie close together, as goods codes do
// (the file's 20,000 codes within 40,000 numbers), is a row number at each
// code's place, four bytes a number between the least and the greatest: the
// fold asks the heap for about that and its lists, not for a hash of 16-byte
// slots at two slots a code at least (640,000 bytes).
TEST(ViroRowsHeap, TheFoldIndexesCodesThatLieCloseByTheirPlaces) {
  QTemporaryDir dir;
  const QString file = stockFile(dir);
  TViroCompare c;
  c.LoadOutsideStock(file);
  g_viroHeapBytes = 0;
  g_viroHeapCounting = true;
  c.Fold();
  g_viroHeapCounting = false;
  const size_t bytes = g_viroHeapBytes.load();
  ASSERT_EQ(c.Rows.size(), size_t(kRows));
  EXPECT_LT(bytes, size_t(kRows) * 2 * 16) << bytes;
  EXPECT_GT(bytes, size_t(kRows) * 4) << bytes;
}

// Every row's cells and quantities, one text a row.
QStringList rowTexts(const TViroCompare& c) {
  QStringList rows;
  for (const TRecTL& r : c.Rows) rows << TViroCompare::Cells(r).join('|') + '|' + QString::number(r.Kol1, 'g', 17);
  return rows;
}

// The file and the batches compared in one go (the batches made ready
// beside the file's reading) give the rows of the load, the fold and the
// batches in turn, for a file the scan reads, one left to the parser and
// none at all. The batches' texts and the codes added to the rows' lists
// fit the room taken for them: the rows' block (over a megabyte here) is
// not grown again while the batches meet the rows.
TEST(ViroRowsHeap, AComparisonInOneGoGivesTheRowsOfItsStepsAndGrowsNoBlockTwice) {
  const ComparedGroup group;
  QTemporaryDir dir;
  const QString file = stockFile(dir);
  const QString parsedFile = parsedCopy(dir, file);
  const std::vector<TOwnBatch> own = ownBatches();
  struct Case {
    QString path;
    bool read;
  };
  for (const Case& k : {Case{file, true}, Case{parsedFile, true}, Case{dir.filePath(QStringLiteral("none.rest")), false}}) {
    TViroCompare steps;
    steps.LoadOutsideStock(k.path);
    steps.Fold();
    steps.AddOwnBatches(own);
    TViroCompare once;
    g_viroLargeGrowths = 0;
    g_viroHeapCounting = true;
    once.CompareFile(k.path, own);
    g_viroHeapCounting = false;
    const long onceGrowths = g_viroLargeGrowths.load();
    const QStringList want = rowTexts(steps);
    EXPECT_EQ(rowTexts(once), want) << k.path.toStdString();
    EXPECT_EQ(once.InfoSt, steps.InfoSt);
    EXPECT_GE(want.size(), k.read ? kRows : kRows * 3 / 4) << k.path.toStdString();
    if (k.read) {
      EXPECT_EQ(onceGrowths, 0) << k.path.toStdString();
    }
  }
}

// In one go the rows are made with their codes read, and the fold takes
// their bounds from there rather than reading every row again; it reads
// them where the rows were not made so (loaded alone, or added to rows
// already there). Where no code repeats, the fold in one go moves no row
// and walks none a second time; a code met twice, of a whole number or of
// text, however late, folds them all as in steps. Either way the rows fold
// and meet their batches alike: in the short file by hand, a row to the
// first of its code in grid order (codes of text and the one whole code
// read as none among them), a batch to the first row listing its code.
TEST(ViroRowsHeap, InOneGoTheFoldTakesTheCodesBoundsTheRowsWereMadeWith) {
  const ComparedGroup group;
  QTemporaryDir dir;
  const QString many = stockFile(dir);
  const QString parsedFile = parsedCopy(dir, many);
  // The many rows with one more at their end, of a code or a list of codes
  // an early row of the file has (its name last in grid order, so met last).
  const auto manyAnd = [&dir, &many](const char* name, const QByteArray& code) {
    QByteArray x = test::readFile(many);
    x.replace("</Items>", "<Row><Code>" + code + "</Code><Name>Яблоко</Name><Rest>3</Rest></Row>\n</Items>");
    const QString path = dir.filePath(QString::fromLatin1(name));
    test::writeFile(path, x);
    return path;
  };
  const QString repeated = manyAnd("repeated.rest", "107919");
  const QString listRepeated = manyAnd("list-repeated.rest", "100000,100001");
  const QString empty = dir.filePath(QStringLiteral("empty.rest"));
  test::writeFile(empty, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Stock><Items>\n</Items></Stock>\n");
  const QString few = dir.filePath(QStringLiteral("few.rest"));
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Stock DateExchange=\"09.03.2024\"><Items>\n";
  // Each row as its code, name and rest.
  for (const QByteArray& row : QByteArray("7 Б 2;7 А 3;7,8 В 1;A-7 Д 6;A-7 Г 4;0123 Е 1;"
                                          "-9223372036854775808 З 2;-9223372036854775808 Ж 1")
                                   .split(';')) {
    const QList<QByteArray> f = row.split(' ');
    x += "<Row><Code>" + f[0] + "</Code><Name>" + f[1] + "</Name><Rest>" + f[2] + "</Rest></Row>\n";
  }
  x += "</Items></Stock>\n";
  test::writeFile(few, x);
  std::vector<TOwnBatch> fewOwn(2);
  fewOwn[0].b.setModel(7), fewOwn[0].b.setName(QStringLiteral("Свой")), fewOwn[0].kol = 4;
  fewOwn[1].b.setModel(8), fewOwn[1].b.setName(QStringLiteral("Свой второй")), fewOwn[1].kol = 5;
  for (TOwnBatch& o : fewOwn) o.b.setS(1);
  const std::vector<TOwnBatch> manyOwn = ownBatches();
  struct Case {
    const char* what;
    QString path;
    const std::vector<TOwnBatch>* own;
    bool twice;  // compared again over the rows of the first
    bool repeats;  // a code repeats (the first time)
  };
  for (const Case& c : {Case{"many rows, made in pieces", many, &manyOwn, false, false},
                        Case{"rows the parser read", parsedFile, &manyOwn, false, false},
                        Case{"many rows, a whole code again in the last", repeated, &manyOwn, false, true},
                        Case{"many rows, a list of codes again in the last", listRepeated, &manyOwn, false, true},
                        Case{"no rows", empty, &fewOwn, false, false},
                        Case{"a few rows, made at once", few, &fewOwn, false, true},
                        Case{"rows added to rows already there", few, &fewOwn, true, true}}) {
    TViroCompare steps;
    long long read = TViroCompare::RowsReadForCodeBounds();
    for (int k = 0; k < (c.twice ? 2 : 1); ++k) {
      steps.LoadOutsideStock(c.path);
      const size_t loaded = steps.Rows.size();
      steps.Fold();
      EXPECT_EQ(TViroCompare::RowsReadForCodeBounds() - read, (long long)loaded) << c.what;
      read = TViroCompare::RowsReadForCodeBounds();
      steps.AddOwnBatches(*c.own);
    }
    TViroCompare once;
    long long folded = TViroCompare::RowsFoldedInFull();
    once.CompareFile(c.path, *c.own);
    EXPECT_EQ(TViroCompare::RowsReadForCodeBounds(), read) << c.what;
    const long long made = test::readFile(c.path).count("<Row>");
    EXPECT_EQ(TViroCompare::RowsFoldedInFull() - folded, c.repeats ? made : 0) << c.what;
    if (c.twice) {
      const size_t had = once.Rows.size();
      folded = TViroCompare::RowsFoldedInFull();
      once.CompareFile(c.path, *c.own);
      EXPECT_EQ(TViroCompare::RowsReadForCodeBounds() - read, (long long)(had + 8)) << c.what;
      EXPECT_EQ(TViroCompare::RowsFoldedInFull() - folded, (long long)(had + 8)) << c.what;
    }
    EXPECT_EQ(rowTexts(once), rowTexts(steps)) << c.what;
    if (c.path == few && !c.twice) {
      QStringList rows;
      for (const TRecTL& r : once.Rows)
        rows << r.Name1 + '|' + r.Code1 + '|' + QString::number(r.Kol1) + '|' + r.Name2 + '|' + QString::number(r.Kol2);
      EXPECT_EQ(rows, QStringList({QStringLiteral("А|7|5|Свой|4"), QStringLiteral("В|7,8|1|Свой второй|5"),
                                   QStringLiteral("Г|A-7|10||0"), QStringLiteral("Е|0123|1||0"),
                                   QStringLiteral("Ж|-9223372036854775808|3||0")}));
    }
  }
}

// What the calling thread alone asks the heap for in a run, as
// {bytes of blocks under a megabyte, blocks of a megabyte or more}.
template <class F>
std::pair<size_t, long> askedHere(F&& run) {
  g_viroHereSmallBytes = 0;
  g_viroHereLargeBlocks = 0;
  g_viroHereLargeBytes = 0;
  t_viroCountHere = true;
  run();
  t_viroCountHere = false;
  return {g_viroHereSmallBytes, g_viroHereLargeBlocks};
}

// A comparison in one go orders the batches by their names beside the
// file's reading (they are ordered before the rows meet them) and puts
// those no row meets among the rows in place: beyond what the file's load
// and fold ask for, the calling thread asks for where each batch meets its
// row and where each of the others goes (a few bytes a batch), no order of
// its own (36 bytes a batch it orders) and no block for the rows again
// (64 bytes a row, a block of over a megabyte here).
TEST(ViroRowsHeap, InOneGoTheBatchesAreOrderedBesideAndJoinTheRowsInPlace) {
  const ComparedGroup group;
  QTemporaryDir dir;
  const QString file = stockFile(dir);
  const std::vector<TOwnBatch> own = ownBatches();
  TViroCompare steps;
  const auto [loadBytes, loadBlocks] = askedHere([&] {
    steps.LoadOutsideStock(file);
    steps.Fold();
  });
  TViroCompare once;
  const auto [onceBytes, onceBlocks] = askedHere([&] { once.CompareFile(file, own); });
  steps.AddOwnBatches(own);
  EXPECT_EQ(rowTexts(once), rowTexts(steps));
  size_t ownOnly = 0;
  for (size_t i = 0; i < once.Rows.size(); ++i) ownOnly += once.Rows.row(i).Name1.len == 0 ? 1 : 0;
  ASSERT_GT(ownOnly, size_t(kRows) / 8);
  EXPECT_LT(onceBytes, loadBytes + own.size() * 4 + ownOnly * 8 + 16384) << onceBytes << ' ' << loadBytes;
  EXPECT_EQ(onceBlocks, loadBlocks);
}

// Names of letters and digits alone are ordered by the file's own bytes:
// their load asks the heap for no keys (a key text and its ends, 24 and 8
// bytes a row here) that the same file asks for once one name holds an ё,
// which orders otherwise in the file's bytes than in the page's.
TEST(ViroRowsHeap, NamesOfLettersAndDigitsAreOrderedWhereTheyLie) {
  QTemporaryDir dir;
  const QString file = stockFile(dir);
  QByteArray other = test::readFile(file);
  const qsizetype at = other.indexOf(QStringLiteral("Товар").toUtf8());
  ASSERT_GE(at, 0);
  other.replace(at, QStringLiteral("Товар").toUtf8().size(), QStringLiteral("Тёвар").toUtf8());
  const QString withYo = dir.filePath(QStringLiteral("yo.rest"));
  test::writeFile(withYo, other);
  const auto loaded = [](const QString& path) {
    TViroCompare c;
    g_viroHeapBytes = 0;
    g_viroHeapCounting = true;
    c.LoadOutsideStock(path);
    g_viroHeapCounting = false;
    EXPECT_EQ(c.Rows.size(), size_t(kRows));
    return g_viroHeapBytes.load();
  };
  const size_t plain = loaded(file), yo = loaded(withYo);
  EXPECT_GE(yo, plain + size_t(kRows) * 24) << plain << ' ' << yo;
  // Names that end in Р or х (whose last bytes, A0 and 85, are blanks in
  // Latin-1) order by their bytes all the same: no keys for them, only the
  // two bytes more a name in the file and in the rows' texts.
  for (const QString& last : {QStringLiteral("Р"), QStringLiteral("х")}) {
    QByteArray ending = test::readFile(file);
    ending.replace(QByteArray("</Name>"), (last + QStringLiteral("</Name>")).toUtf8());
    const QString endings = dir.filePath(QStringLiteral("endings.rest"));
    test::writeFile(endings, ending);
    const size_t bytes = loaded(endings);
    EXPECT_LT(bytes, plain + size_t(kRows) * 16) << last.toStdString() << ' ' << plain << ' ' << bytes;
  }
  // So do names whose letters begin at an odd byte and run past the
  // sixteenth, one letter's two bytes on either side of it: no more than
  // names of a byte more of ASCII before them (whose letters begin past the
  // sixteenth).
  const auto prefixed = [&](const QString& before) {
    QByteArray bytes = test::readFile(file);
    bytes.replace(QByteArray("<Name>"), (QStringLiteral("<Name>") + before).toUtf8());
    const QString path = dir.filePath(QStringLiteral("prefixed.rest"));
    test::writeFile(path, bytes);
    return loaded(path);
  };
  const size_t ascii = prefixed(QStringLiteral("ZZZZZZZZZZZZZZZZ")), letters = prefixed(QStringLiteral("Zабвгдеж"));
  EXPECT_LT(letters, ascii + size_t(kRows) * 8) << ascii << ' ' << letters;
}

// The own batches' names and codes, made beside the file's reading, stay
// where they were made: in one go the calling thread asks the heap for as
// much whatever the batches' names hold. Copied into the rows' block, names
// longer by 60 letters would grow it by 2.4 MB more here.
TEST(ViroRowsHeap, TheBatchesTextsStayWhereTheyWereMadeBeside) {
  const ComparedGroup group;
  QTemporaryDir dir;
  const QString file = stockFile(dir);
  const std::vector<TOwnBatch> own = ownBatches();
  std::vector<TOwnBatch> longer = own;
  for (TOwnBatch& o : longer) o.b.setName(o.b.name() + QString(60, QChar(u'я')));
  const auto asked = [&file](const std::vector<TOwnBatch>& batches, TViroCompare& c) {
    const auto [small, large] = askedHere([&] { c.CompareFile(file, batches); });
    EXPECT_GT(large, 0);
    return small + g_viroHereLargeBytes;
  };
  TViroCompare a, b;
  const size_t plain = asked(own, a), withLonger = asked(longer, b);
  // The same rows, the names longer (the rows of the own batches alone in
  // another order among themselves).
  QStringList want, got;
  for (const TRecTL& r : a.Rows)
    want << r.Code1 + '|' + r.Code2 + '|' + (r.Name2.isEmpty() ? QString() : r.Name2 + QString(60, QChar(u'я')));
  for (const TRecTL& r : b.Rows) got << r.Code1 + '|' + r.Code2 + '|' + r.Name2;
  want.sort();
  got.sort();
  EXPECT_EQ(got, want);
  EXPECT_GT(want.size(), kRows);
  EXPECT_LT(withLonger, plain + 16384) << plain << ' ' << withLonger;
}

// The second table over tens of thousands of rows, each a note of two
// batches (three lines a row), keeps where each row's lines begin, four
// bytes a row, and finds a line's batch in its note when the line is asked
// for; a place kept for every line (12 bytes each) takes 36 bytes a row.
TEST(ViroRowsHeap, TheSecondTableKeepsWhereEachRowsLinesBegin) {
  const ComparedGroup group;
  QTemporaryDir dir;
  const QString file = stockFile(dir);
  TViroCompare c;
  c.CompareFile(file, ownBatches());
  size_t notes = 0;
  for (size_t i = 0; i < c.Rows.size(); ++i) notes += c.Rows.row(i).Info.len ? 1 : 0;
  ASSERT_EQ(notes, size_t(kRows));
  g_viroHeapBytes = 0;
  g_viroHeapCounting = true;
  const TSplitTable split = c.SplitTable();
  g_viroHeapCounting = false;
  const size_t bytes = g_viroHeapBytes.load();
  ASSERT_EQ(split.size(), 1 + c.Rows.size() + notes * 2);
  EXPECT_LT(bytes, c.Rows.size() * 8) << bytes;
  // Each note's batches where they lie, the rows with none one line.
  size_t line = 1;
  for (size_t i = 0; i < c.Rows.size(); ++i) {
    const TRecTL r = c.Rows[i];
    ASSERT_EQ(split[line].value(3), r.Name1) << i;
    EXPECT_EQ(split[line++].value(7), r.Info.contains(QLatin1Char(',')) ? QString() : r.Info) << i;
    if (!r.Info.contains(QLatin1Char(','))) continue;
    for (const QString& part : r.Info.split(QLatin1Char(','))) {
      EXPECT_EQ(split[line].value(3), QString()) << i;
      EXPECT_EQ(split[line++].value(7), part) << i;
    }
  }
  EXPECT_EQ(line, split.size());
}

// Codes that are not whole numbers fold by their texts: 20,000 rows of
// 5,000 such codes (each four times, in no order) fold into 5,000 rows, each
// the sum of its code's rests, the first row of a code in grid order kept.
// Their index is one block of slots, each with its text's hash, made for
// as many codes at once: a hash of nodes grown a few at a time asks for a
// block every few codes.
TEST(ViroRowsHeap, CodesOfTextFoldThroughOneBlockOfSlots) {
  constexpr int kCodes = 5000;
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Stock><Items>\n";
  std::vector<int> rests(kCodes), firstName(kCodes, -1);
  for (int i = 0; i < kRows; ++i) {
    const int code = (i * 7919) % kCodes;
    // Names ordered as their numbers (of six digits each).
    const int name = 100000 + (i * 104729) % kRows;
    x += "<Row><Code>X-" + QByteArray::number(code) + "</Code><Name>Товар " + QByteArray::number(name) +
         "</Name><Rest>" + QByteArray::number(i % 7) + "</Rest></Row>\n";
    rests[size_t(code)] += i % 7;
    if (firstName[size_t(code)] < 0 || name < firstName[size_t(code)]) firstName[size_t(code)] = name;
  }
  x += "</Items></Stock>\n";
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("codes.rest"));
  test::writeFile(file, x);
  TViroCompare c;
  c.LoadOutsideStock(file);
  ASSERT_EQ(c.Rows.size(), size_t(kRows));
  g_viroHeapCalls = 0;
  g_viroHeapCounting = true;
  c.Fold();
  g_viroHeapCounting = false;
  const long calls = g_viroHeapCalls.load();
  ASSERT_EQ(c.Rows.size(), size_t(kCodes));
  std::vector<bool> seen(kCodes);
  for (const TRecTL& r : c.Rows) {
    ASSERT_TRUE(r.Code1.startsWith(QStringLiteral("X-"))) << r.Code1.toStdString();
    const int code = r.Code1.mid(2).toInt();
    EXPECT_FALSE(seen[size_t(code)]) << code;
    seen[size_t(code)] = true;
    EXPECT_EQ(r.Kol1, rests[size_t(code)]) << code;
    EXPECT_EQ(r.Name1, QStringLiteral("Товар %1").arg(firstName[size_t(code)])) << code;
  }
  EXPECT_LT(calls, 16) << calls;
}

}  // namespace
}  // namespace lmw
