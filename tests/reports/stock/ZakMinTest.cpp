// The order by minimum stock in both storage modes on one data folder: the
// accounts and groups chosen, the size breakdown (a card of no size gives
// no size row), the goods at or above their minimum left out; the window's
// incremental search.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/resource.h>

#include <memory>
#include <thread>

#include "base/text/CodePage.h"
#include "common/Signals.h"
#include "platform/sys/KeptThreads.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "store/records/RecordsGoods.h"
#include "support/HeapCount.h"
#include "support/ProcIo.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/StockNowTestSupport.h"
#include "reports/stock/OrderTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/orders/ZakMin.h"
#include "reports/stock/ui/orders/FormRepMinKl.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

using reports::TRepMinKl;

const char* const kMin = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 5000, "name": "Нулевая", "s": 1, "kol": {"1": 1}},
    {"model": 6001, "name": "Брюки", "s": 1, "min_kl": 10, "kol": {"1": 3}},
    {"model": 6001, "name": "Брюки", "s": 1, "min_kl": 10, "size_code": 48, "dat_r": 5, "kol": {"1": 2, "2": 1}},
    {"model": 6002, "name": "Куртка", "s": 2, "min_kl": 5, "kol": {"1": 5}},
    {"model": 6003, "name": "Шапка", "s": 2, "min_kl": 0, "kol": {"1": -2}},
    {"model": 6004, "name": "Носки", "s": 1, "min_kl": 4, "kol": {"2": 1}}
  ]
})";

QStringList zakMinRows(const TRepMinKl& r) {
  QStringList l;
  for (const auto& p : r.StGRep) l << QStringLiteral("%1/%2 %3 %4").arg(p.NN).arg(p.SizeCode).arg(p.Ost).arg(p.MinOst);
  return l;
}

// Every case in one mode: all accounts, account 1, group 2, sizes.
QStringList cases(bool sql) {
  QStringList out;
  TRepMinKl r;
  r.Work(sql);
  out << zakMinRows(r).join(' ');
  r.SetSh[0] = 0b10;
  r.Work(sql);
  out << zakMinRows(r).join(' ');
  r.SetSh = {};
  r.SetSelGr.set(2);
  r.Work(sql);
  out << zakMinRows(r).join(' ');
  r.SetSelGr.reset();
  r.Size = true;
  r.Work(sql);
  out << zakMinRows(r).join(' ');
  return out;
}

const QStringList kZakMinWant = {"6001/0 6 10 6004/0 1 4", "6001/0 5 10 6004/0 0 4", "", "6001/0 6 10 6001/48 3 10 6004/0 1 4"};

// The store of json in dir; its description's path.
QString zakMinPrepare(QTemporaryDir& dir, const char* name = "min.json", const char* json = kMin) {
  globals().KSMax = 5;
  globals().DigitsKol = 2;
  AssignFileNames();
  return test::writeStockStore(dir, name, json);
}

TEST(ZakMin, FileMode) {
  test::ReportEnv env;
  QTemporaryDir dir;
  zakMinPrepare(dir);
  EXPECT_EQ(cases(false), kZakMinWant);
  TRepMinKl r;
  r.Work(false);
  test::expectGolden(r.PrintFN, QStringLiteral("zminkl-all.txt"));
  r.Size = true;
  r.Work(false);
  test::expectGolden(r.PrintFN, QStringLiteral("zminkl-sizes.txt"));
  r.Size = false;
  r.Work(false);
  // The name fills its 50 characters, so the figures stand under their
  // headings, which end at 62, 74 and 86.
  const QString want = QStringLiteral("Брюки") + QString(45, QLatin1Char(' ')) + QStringLiteral("6").rightJustified(12) +
                       QStringLiteral("10").rightJustified(12) + QStringLiteral("4").rightJustified(12);
  EXPECT_EQ(r.MemoPrint.filter(QStringLiteral("Брюки")).first().toStdString(), want.toStdString());
}

// More cards for the oracle: a code in three cards (its minimum that of the
// last), sizes with their own stock and a card of no size, groups 1 to 3,
// stock on several accounts.
const char* const kMinMore = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 7000, "name": "Первая", "s": 1, "min_kl": 0, "kol": {"1": 1}},
    {"model": 7001, "name": "Юбка", "s": 1, "min_kl": 8, "size_code": 44, "kol": {"1": 1, "3": 2}},
    {"model": 7001, "name": "Юбка", "s": 1, "min_kl": 9, "size_code": 46, "kol": {"2": 4}},
    {"model": 7001, "name": "Юбка", "s": 1, "min_kl": 12, "kol": {"0": 1}},
    {"model": 7002, "name": "Кепка", "s": 2, "min_kl": 6, "size_code": 56, "kol": {"1": 5, "2": 0.5}},
    {"model": 7003, "name": "Варежки", "s": 3, "min_kl": 2.5, "kol": {"4": 1}},
    {"model": 7004, "name": "Гетры", "s": 2, "min_kl": 3, "kol": {"1": 3}},
    {"model": 7005, "name": "Берет", "s": 3, "min_kl": 4, "size_code": 54, "kol": {"5": 6}}
  ]
})";

struct MinCase {
  std::vector<int> sh, gr;
  bool size;
};
const std::vector<MinCase> kMinCases = {{{}, {}, false}, {{1}, {}, false}, {{1, 2}, {}, false}, {{}, {2}, false},
                                        {{}, {}, true},  {{}, {1}, true},  {{2, 3}, {1, 3}, true}};

QStringList oracleMin(const QString& desc, const MinCase& c, bool names = false) {
  QJsonArray sh, gr;
  for (int x : c.sh) sh << x;
  for (int x : c.gr) gr << x;
  const QJsonObject cond{{"sh", sh}, {"gr", gr}, {"size", c.size}, {"names", names}};
  QStringList out;
  for (const QJsonValue& v :
       QJsonDocument::fromJson(test::runFixture({test::reportFixture("reference.py"), "minkl", desc,
                                                 QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
           .array())
    out << v.toString();
  return out;
}

QStringList programMin(const MinCase& c, bool sql) {
  TRepMinKl r;
  for (int x : c.sh) r.SetSh[size_t(x / 8)] |= uint8_t(1u << (x % 8));
  for (int x : c.gr) r.SetSelGr.set(size_t(x));
  r.Size = c.size;
  r.Work(sql);
  return zakMinRows(r);
}

// The printed rows against the oracle's, read back from the text: a total
// row's name is its card's, filling 50 characters; then the stock, the
// minimum and what is missing, each in 12, a zero as "- ".
void expectPrintOfOracle(const TRepMinKl& r, const QString& desc, const MinCase& c) {
  const QStringList want = oracleMin(desc, c, true);
  const QStringList& m = r.MemoPrint;
  qsizetype at = 0;
  while (at < m.size() && !m[at].startsWith(QStringLiteral("Наименование          ").rightJustified(50))) ++at;
  ASSERT_LT(at, m.size()) << m.join('\n').toStdString();
  ASSERT_EQ(m[at].size(), 86);
  QStringList rows;
  for (qsizetype i = at + 1; i < m.size() && !m[i].isEmpty(); ++i) rows << m[i];
  ASSERT_EQ(rows.size(), want.size()) << m.join('\n').toStdString();
  for (qsizetype i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].toStdString());
    const QStringList w = want[i].split(QLatin1Char('\t'));
    const QStringList f = w[0].split(QLatin1Char(' '));
    const double ost = f[1].toDouble(), min = f[2].toDouble();
    EXPECT_EQ(rows[i].size(), 86);
    if (f[0].endsWith(QStringLiteral("/0"))) {
      EXPECT_EQ(rows[i].left(50).trimmed(), w[1]);
    }
    EXPECT_EQ(test::cellFigures(rows[i], 50, {12, 12, 12}), (std::vector<double>{ost, min, min - ost}));
  }
}

// Figures of every kind and names that sort only on their later bytes, all
// on account 0 with two decimals of quantity: a negative stock, a part
// unit, no stock (the dash), a minimum too wide for its 12, a name past 50;
// the first record, no card, is left out whatever its minimum.
const char* const kMinFigures = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 5000, "name": "Нулевая", "s": 1, "min_kl": 10},
    {"model": 8001, "name": "Товар 9", "s": 1, "min_kl": 10, "kol": {"0": -3}},
    {"model": 8002, "name": "Товар 10", "s": 1, "min_kl": 2.25, "kol": {"0": 0.5}},
    {"model": 8003, "name": "Товар 1", "s": 1, "min_kl": 9876543210.5},
    {"model": 8004, "name": "Товар", "s": 1, "min_kl": 1234567, "kol": {"1": 1234566}},
    {"model": 8005, "name": "Zeta", "s": 1, "min_kl": 5, "kol": {"0": 5}},
    {"model": 8006, "name": "Ёлка", "s": 1, "min_kl": 7, "kol": {"2": 4}},
    {"model": 8007, "name": "Товар длинное имя, которое не уместится в пятьдесят знаков Б", "s": 1, "min_kl": 3},
    {"model": 8008, "name": "Товар длинное имя, которое не уместится в пятьдесят знаков А", "s": 1, "min_kl": 4, "kol": {"0": 1}}
  ]
})";

// The report run on kMinFigures in dir: five accounts, two decimals.
std::unique_ptr<TRepMinKl> runOnFigures(QTemporaryDir& dir) {
  globals().KSMax = 5;
  globals().DigitsKol = 2;
  AssignFileNames();
  test::writeStockStore(dir, "fig.json", kMinFigures);
  auto r = std::make_unique<TRepMinKl>();
  r->Work(false);
  return r;
}

TEST(ZakMin, FiguresAndOrderOfThePrintAndTheGrid) {
  test::ReportEnv env;
  QTemporaryDir dir;
  const std::unique_ptr<TRepMinKl> run = runOnFigures(dir);
  const TRepMinKl& r = *run;
  const QString cut = QStringLiteral("Товар длинное имя, которое не уместится в пятьдеся");
  const auto line = [](const QString& name, const char* a, const char* b, const char* c) {
    return (name + QString(50 - name.size(), QLatin1Char(' ')) + QString::fromLatin1(a).rightJustified(12) +
            QString::fromLatin1(b).rightJustified(12) + QString::fromLatin1(c).rightJustified(12))
        .toStdString();
  };
  // By Windows-1251 bytes: Latin first, then Ё (0xA8), then the Cyrillic
  // capitals; "Товар" before its longer names, "1" < "10" < "9".
  const std::vector<std::string> want = {
      line(QStringLiteral("Ёлка"), "4", "7", "3"),
      line(QStringLiteral("Товар"), "1234566", "1234567", "1"),
      line(QStringLiteral("Товар 1"), "- ", "9876543210.50", "9876543210.50"),
      line(QStringLiteral("Товар 10"), "0.50", "2.25", "1.75"),
      line(QStringLiteral("Товар 9"), "-3", "10", "13"),
      line(cut, "1", "4", "3"),
      line(cut, "- ", "3", "3"),
  };
  const QStringList& m = r.MemoPrint;
  qsizetype at = 0;
  while (at < m.size() && !m[at].startsWith(QStringLiteral("Наименование          ").rightJustified(50))) ++at;
  ASSERT_LT(at + qsizetype(want.size()), m.size()) << m.join('\n').toStdString();
  std::vector<std::string> got;
  for (size_t i = 0; i < want.size(); ++i) got.push_back(m[at + 1 + qsizetype(i)].toStdString());
  EXPECT_EQ(got, want);
  EXPECT_TRUE(m[at + 1 + qsizetype(want.size())].isEmpty());
  // The grid: the same rows, each figure in 10.
  ASSERT_EQ(r.StGrid.rows, int(want.size()) + 1);
  const std::vector<QStringList> cells = {{"4", "7", "3"},
                                          {"1234566", "1234567", "1"},
                                          {"- ", "9876543210.50", "9876543210.50"},
                                          {"0.50", "2.25", "1.75"},
                                          {"-3", "10", "13"},
                                          {"1", "4", "3"},
                                          {"- ", "3", "3"}};
  for (int row = 1; row <= int(cells.size()); ++row)
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(r.StGrid.cell(c, row).toStdString(), cells[size_t(row - 1)][c - 1].rightJustified(10).toStdString())
          << row << "/" << c;
  EXPECT_EQ(r.StGrid.cell(0, 6).toStdString(),
            "Товар длинное имя, которое не уместится в пятьдесят знаков А");
}

TEST(ZakMin, TheGridsFiguresAreTheEndsOfThePrintsFields) {
  // The grid's figure cells are not made again: each is the end of its
  // field in the print's line, in that line's own block; the figure wider
  // than its field (9876543210.50) is the whole of it.
  test::ReportEnv env;
  QTemporaryDir dir;
  const std::unique_ptr<TRepMinKl> run = runOnFigures(dir);
  const TRepMinKl& r = *run;
  const QStringList& m = r.MemoPrint;
  const qsizetype first = m.size() - 2 - qsizetype(r.StGRep.size());
  ASSERT_EQ(r.StGrid.rows, int(r.StGRep.size()) + 1);
  ASSERT_EQ(r.StGRep.size(), 7u);
  for (int row = 1; row < r.StGrid.rows; ++row) {
    const QString& line = m[first + row - 1];
    const ushort* from = line.utf16();
    for (int c = 1; c <= 3; ++c) {
      const QString& cell = r.StGrid.cell(c, row);
      EXPECT_EQ(cell.data_ptr().d, line.data_ptr().d) << row << "/" << c;
      EXPECT_GE(cell.utf16(), from) << row << "/" << c;
      EXPECT_LE(cell.utf16() + cell.size(), line.utf16() + line.size()) << row << "/" << c;
    }
  }
}

TEST(ZakMin, ThePrintedRowsAreTheOracles) {
  test::ReportEnv env;
  QTemporaryDir dir;
  zakMinPrepare(dir);
  const QString desc = dir.filePath(QStringLiteral("min.json"));
  TRepMinKl r;
  r.Work(false);
  expectPrintOfOracle(r, desc, {{}, {}, false});
  r.Size = true;
  r.Work(false);
  expectPrintOfOracle(r, desc, {{}, {}, true});
  QTemporaryDir more;
  const QString desc2 = test::writeStockStore(more, "min2.json", kMinMore);
  for (size_t i = 0; i < kMinCases.size(); ++i) {
    SCOPED_TRACE(i);
    const MinCase& c = kMinCases[i];
    TRepMinKl k;
    for (int x : c.sh) k.SetSh[size_t(x / 8)] |= uint8_t(1u << (x % 8));
    for (int x : c.gr) k.SetSelGr.set(size_t(x));
    k.Size = c.size;
    k.Work(false);
    expectPrintOfOracle(k, desc2, c);
  }
}

TEST(ZakMin, RowsEqualTheOracle) {
  test::ReportEnv env;
  QTemporaryDir dir;
  globals().KSMax = 5;
  AssignFileNames();
  const QString desc = test::writeStockStore(dir, "min2.json", kMinMore);
  for (size_t i = 0; i < kMinCases.size(); ++i)
    EXPECT_EQ(programMin(kMinCases[i], false).join(' ').toStdString(), oracleMin(desc, kMinCases[i]).join(' ').toStdString())
        << "case " << i;
}

// Every case's rows and print, the report read in `parts` parts.
QStringList inParts(int parts) {
  QStringList out;
  for (const MinCase& c : kMinCases) {
    TRepMinKl r;
    r.Parts = parts;
    for (int x : c.sh) r.SetSh[size_t(x / 8)] |= uint8_t(1u << (x % 8));
    for (int x : c.gr) r.SetSelGr.set(size_t(x));
    r.Size = c.size;
    r.Work(false);
    out << zakMinRows(r).join(' ') << r.MemoPrint.mid(1);  // past the time stamp
  }
  return out;
}

TEST(ZakMin, TheCardsReadInPartsGiveTheRowsOfOneWalk) {
  // The cards and their stock blocks are read in parts at once: the rows,
  // their figures and the print are those of one walk in the file's order,
  // whatever the parts, and so where the blocks do not follow the cards in
  // order (two cards' blocks swapped), which is read the one way.
  test::ReportEnv env;
  QTemporaryDir dir;
  zakMinPrepare(dir, "min2.json", kMinMore);
  const QStringList one = inParts(1);
  ASSERT_FALSE(one.filter(QStringLiteral("7001/0")).isEmpty()) << one.join('\n').toStdString();
  for (const int parts : {2, 3, 7}) EXPECT_EQ(inParts(parts), one) << parts << " parts";
  // Cards 2 and 5 keep their stock, each in the other's block.
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  Baz a = baza.read(2), b = baza.read(5);
  const int per = globals().KSMax + 1;
  std::vector<Kcc> ba(static_cast<size_t>(per)), bb(static_cast<size_t>(per));
  kcc.file().readMany(a.uk(), per, ba.data());
  kcc.file().readMany(b.uk(), per, bb.data());
  kcc.file().writeMany(a.uk(), per, bb.data());
  kcc.file().writeMany(b.uk(), per, ba.data());
  const int32_t uk = a.uk();
  a.setUk(b.uk());
  b.setUk(uk);
  baza.write(2, a);
  baza.write(5, b);
  baza.close();
  kcc.close();
  for (const int parts : {1, 2, 3, 7}) EXPECT_EQ(inParts(parts), one) << parts << " parts, blocks swapped";
}

TEST(ZakMin, ARoundInMorePiecesThanPartsGivesTheRowsOfOneWalk) {
  // 3,000 cards are read in pieces of about a thousand, more than two or
  // three parts: whichever part takes a piece, and where the caller takes
  // every piece (the other threads not woken), the rows and the print are
  // those of one walk. Some codes recur far apart, so a row's stock comes
  // from several pieces and its minimum from the last card.
  test::ReportEnv env;
  QTemporaryDir dir;
  QJsonArray stock;
  stock << QJsonObject{{"model", 5000}, {"name", "Нулевая"}, {"s", 1}};
  for (int i = 1; i < 3000; ++i)
    stock << QJsonObject{{"model", 9000 + i % 2400},
                         {"name", QStringLiteral("Товар %1").arg((i * 7) % 2400)},
                         {"s", 1 + i % 3},
                         {"min_kl", 1 + i % 7},
                         {"kol", QJsonObject{{QString::number(i % 4), i % 5}}}};
  const QByteArray json = QJsonDocument(QJsonObject{{"whole", true}, {"ks", 5}, {"stock", stock}}).toJson();
  zakMinPrepare(dir, "many.json", json.constData());
  const QStringList one = inParts(1);
  ASSERT_GT(one.filter(QStringLiteral("Товар")).size(), 1000);
  for (const int parts : {2, 3}) EXPECT_EQ(inParts(parts), one) << parts << " parts";
  const sys::HeldWakeUps late;
  EXPECT_EQ(inParts(3), one) << "the caller took every piece";
}

TEST(ZakMin, EachPartReadsItsOwnCardsAndBlocks) {
  // In three parts the caller's thread reads a third of the cards and of
  // their blocks, the parts together each byte once; in one part the caller
  // reads both files whole.
  ASSERT_GE(test::threadBytesReadSoFar(), 0) << "/proc/thread-self/io gives no count of the bytes read";
  test::ReportEnv env;
  QTemporaryDir dir;
  zakMinPrepare(dir, "min2.json", kMinMore);
  const qint64 cards = QFileInfo(fileTable().baza.path).size() / Baz::kSize;
  const qint64 files = QFileInfo(fileTable().baza.path).size() + QFileInfo(fileTable().b_kcc.path).size();
  const qint64 third = cards / 3 * (Baz::kSize + 6 * Kcc::kSize);
  ASSERT_GE(cards, 6);
  long long caller[2] = {}, all[2] = {};
  const sys::PartsKeepToTheirThreads counted;  // each part's reads on its own thread
  for (const int parts : {1, 3}) {
    TRepMinKl r;
    r.Parts = parts;
    const long long mine = test::threadBytesReadSoFar(), process = test::bytesReadSoFar();
    r.RunWorkFile();
    caller[parts == 3] = test::threadBytesReadSoFar() - mine;
    all[parts == 3] = test::bytesReadSoFar() - process;
  }
  // Each count takes a kilobyte or so besides: its own reading of the
  // kernel's figures and the store's lock.
  EXPECT_GE(caller[0], files);
  EXPECT_LT(caller[0], files + 2048);
  EXPECT_GE(caller[1], third);
  EXPECT_LT(caller[1], third + 2048) << "the caller read more than its part";
  EXPECT_GE(all[1], files);
  EXPECT_LT(all[1], files + 2048) << "the parts read more than the files once";
}

TEST(ZakMin, ThePartsTakeOutTheirCardsFieldsThemselves) {
  // Each part takes out what its cards give the rows where it read them:
  // the caller reads the fields of its own part's cards only, and of the
  // cards of size rows (their composed names), not those of every card
  // after the parts, from memory another core filled.
  test::ReportEnv env;
  QTemporaryDir dir;
  zakMinPrepare(dir, "min2.json", kMinMore);
  const qint64 records = QFileInfo(fileTable().baza.path).size() / Baz::kSize;
  ASSERT_EQ(records, 8);
  const sys::PartsKeepToTheirThreads counted;  // part 0 alone on the caller
  struct Case {
    int parts;
    bool size;
    qint64 here;
  };
  // Four cards have a size: 7001 twice, 7002 and 7005.
  for (const Case& c : {Case{1, false, records}, Case{3, false, records / 3}, Case{4, false, records / 4},
                        Case{3, true, records / 3 + 4}}) {
    TRepMinKl r;
    r.Parts = c.parts;
    r.Size = c.size;
    r.Work(false);
    EXPECT_EQ(r.CardsReadHere, c.here) << c.parts << " parts, sizes " << c.size;
    EXPECT_FALSE(r.StGRep.empty());
  }
}

TEST(ZakMin, AFirstRunTakesRoomForAFewChunksOfCardsNotForTheirFile) {
  // The cards and their stock blocks are read a chunk at a time into room
  // the reading thread keeps, not a piece's worth of room each: a first run
  // (a report opened once) on a thread of its own maps in fresh pages for
  // its rows and a few chunks, fewer than half the pages of the cards it
  // reads, where room for every piece took more than the files' size.
  test::ReportEnv env;
  QTemporaryDir dir;
  // The goods file's first record is not a card.
  QByteArray json = R"({"whole": true, "ks": 5, "stock": [{"model": 1000, "name": "Нулевая", "s": 1})";
  constexpr int kCards = 6000;
  for (int i = 0; i < kCards; ++i)
    json += QByteArray(R"(,{"model": )") + QByteArray::number(1001 + i) +
            R"(, "name": "Товар )" + QByteArray::number(i) + R"(", "s": 1, "min_kl": 5, "kol": {"1": 1}})";
  json += "]}";
  zakMinPrepare(dir, "many.json", json.constData());
  const qint64 cardPages = QFileInfo(fileTable().baza.path).size() / 4096;
  ASSERT_GT(cardPages, 1000);
  long long faults = -1;
  size_t rows = 0;
  std::thread([&] {
    TRepMinKl r;
    r.Parts = 1;
    rusage before{}, after{};
    ::getrusage(RUSAGE_THREAD, &before);
    r.RunWorkFile();
    ::getrusage(RUSAGE_THREAD, &after);
    faults = after.ru_minflt - before.ru_minflt;
    r.Work(false);
    rows = r.StGRep.size();
  }).join();
  EXPECT_EQ(rows, size_t(kCards));
  EXPECT_GE(faults, 0);
  EXPECT_LT(faults, cardPages / 2) << "the first run took room for the cards' file";
}

TEST(ZakMin, ARunTakesAFewHeapBlocksNotOneARow) {
  // The rows are held in one block, not one block a row: a warm run over
  // 3,000 goods below their minimum asks the heap for a few blocks in all.
  test::ReportEnv env;
  QTemporaryDir dir;
  QJsonArray stock;
  stock << QJsonObject{{"model", 5000}, {"name", "Нулевая"}, {"s", 1}};
  for (int i = 1; i <= 3000; ++i)
    stock << QJsonObject{{"model", 9000 + i}, {"name", QStringLiteral("Товар %1").arg(i)}, {"s", 1}, {"min_kl", 5},
                         {"kol", QJsonObject{{"1", i % 5}}}};
  const QByteArray json = QJsonDocument(QJsonObject{{"whole", true}, {"ks", 5}, {"stock", stock}}).toJson();
  zakMinPrepare(dir, "heap.json", json.constData());
  TRepMinKl r;
  r.Work(false);
  const long blocks = test::heap::blocksOf([&] { r.Work(false); });
  ASSERT_EQ(r.StGRep.size(), 3000u);
  EXPECT_LT(blocks, 300) << "a block a row";
}

TEST(ZakMin, WholeCodesFindTheirRowsWithoutAHash) {
  // A card's own row is found by its whole code's slot; a code with a
  // fraction (or past the slots) goes by hash, and cards of one code meet
  // one row either way.
  test::ReportEnv env;
  QTemporaryDir dir;
  zakMinPrepare(dir, "codes.json", R"({
    "whole": true, "ks": 5,
    "stock": [
      {"model": 5000, "name": "Нулевая", "s": 1},
      {"model": 9001, "name": "Целый", "s": 1, "min_kl": 5, "kol": {"1": 1}},
      {"model": 9001.5, "name": "Дробный", "s": 1, "min_kl": 5, "kol": {"1": 1}},
      {"model": 9001, "name": "Целый", "s": 1, "min_kl": 6, "kol": {"2": 2}},
      {"model": 9001.5, "name": "Дробный", "s": 1, "min_kl": 7, "kol": {"2": 3}},
      {"model": 5000000, "name": "Далекий", "s": 1, "min_kl": 2}
    ]
  })");
  TRepMinKl r;
  r.Work(false);
  EXPECT_EQ(r.RowsHashed, 3) << "only the codes that are not whole, or past the slots, go by hash";
  EXPECT_EQ(zakMinRows(r).join(' ').toStdString(), "5e+06/0 0 2 9001.5/0 4 7 9001/0 3 6");
}

TEST(ZakMin, TheGridIsTheSameWhereItsThreadIsLateOrNone) {
  // The grid is made beside the print; where its thread has not begun by
  // the print's end, or none can start, it is made here, the same.
  test::ReportEnv env;
  QTemporaryDir dir;
  zakMinPrepare(dir, "min2.json", kMinMore);
  const auto grid = [] {
    TRepMinKl r;
    r.Size = true;
    r.Work(false);
    QStringList cells;
    for (int row = 0; row < r.StGrid.rows; ++row)
      for (int c = 0; c < 4; ++c) cells << r.StGrid.cell(c, row);
    return std::pair(cells, r.MemoPrint.mid(1));
  };
  const auto beside = grid();
  ASSERT_GT(beside.first.size(), 8);
  {
    const sys::HeldWakeUps late;
    EXPECT_EQ(grid(), beside);
  }
  {
    const sys::NoThreadsStart none;
    EXPECT_EQ(grid(), beside);
  }
}

TEST(ZakMin, ThePrintFileIsItsLinesInTheCodePage) {
  // The print's file is its lines in Windows-1251, each ended by CR LF,
  // whatever bytes the names hold: every character the page has (controls
  // and Ё among them), names past the 50 of their field, the composed names
  // of size rows, and a figure too wide for the exact formatter. The rows'
  // bytes are the names' own stored bytes, not encoded again from their
  // texts: only the other lines are.
  test::ReportEnv env;
  QTemporaryDir dir;
  QString every;
  for (int b = 1; b < 256; ++b)
    if (b != 0x98) every += QChar(cp::kCp1251ToUnicode[b]);  // the one byte the fixture's codec lacks
  QJsonArray stock;
  stock << QJsonObject{{"model", 5000}, {"name", "Нулевая"}, {"s", 1}};
  for (qsizetype at = 0, i = 0; at < every.size(); at += 60, ++i)
    stock << QJsonObject{{"model", 6001 + i}, {"name", every.mid(at, 60)}, {"s", 1}, {"min_kl", 5},
                         {"size_code", 40 + i}, {"kol", QJsonObject{{"1", double(i)}}}};
  stock << QJsonObject{{"model", 6100}, {"name", "Огромный"}, {"s", 1}, {"min_kl", 1e20}};
  const QByteArray json = QJsonDocument(QJsonObject{{"whole", true}, {"ks", 5}, {"stock", stock}}).toJson();
  zakMinPrepare(dir, "bytes.json", json.constData());
  for (const bool size : {false, true}) {
    SCOPED_TRACE(size ? "sizes" : "totals");
    TRepMinKl r;
    r.Size = size;
    r.Work(false);
    const QStringList& m = r.MemoPrint;
    ASSERT_EQ(r.StGRep.size(), size ? 11u : 6u);
    const QString text = m.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    EXPECT_EQ(test::readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN), cp::toCp1251(text));
    // Encoded: the lines before and after the rows, and the row whose
    // figure the general formatter wrote.
    const qsizetype first = m.size() - 2 - qsizetype(r.StGRep.size());
    qint64 encoded = 0;
    for (qsizetype i = 0; i < m.size(); ++i)
      if (i < first || i >= first + qsizetype(r.StGRep.size()) || m[i].startsWith(QStringLiteral("Огромный")))
        encoded += m[i].size();
    EXPECT_EQ(r.PrintBytesEncoded, encoded);
  }
}

using ZakMinSql = test::StockSql;

TEST_F(ZakMinSql, TheDatabaseAgreesWithTheOracle) {
  QTemporaryDir dir;
  globals().KSMax = 5;
  AssignFileNames();
  const QString desc = test::writeStockStore(dir, "min2.json", kMinMore);
  moveStore();
  for (size_t i = 0; i < kMinCases.size(); ++i)
    EXPECT_EQ(programMin(kMinCases[i], true).join(' ').toStdString(), oracleMin(desc, kMinCases[i]).join(' ').toStdString())
        << "case " << i;
}

TEST_F(ZakMinSql, TheDatabaseGivesTheSameRows) {
  QTemporaryDir dir;
  zakMinPrepare(dir);
  moveStore();
  EXPECT_EQ(cases(true).join('|').toStdString(), kZakMinWant.join('|').toStdString());
}

// Counts the failed-search signals (the beeps when no sound file is there).
struct SignalCount : SignalOutput {
  int beeps = 0;
  void beep() override { ++beeps; }
  bool playSoundSync(const QString&) override { return false; }
  SignalCount() { setSignalOutput(this); }
  ~SignalCount() override { setSignalOutput(nullptr); }
};

TEST(ZakMin, TheWindowSearchesByName) {
  test::ReportEnv env;
  SignalCount sig;
  QTemporaryDir dir;
  zakMinPrepare(dir);
  globals().FlagSQL = false;
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepMinKl"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormRepMinKl*>(o.get());
  ASSERT_NE(w, nullptr);
  w->ButtonWork->click();
  ASSERT_EQ(w->StGrid->rowCount(), 3);
  w->StGrid->setCurrentCell(1, 0);
  EXPECT_TRUE(w->StGridKeyPress(QChar(u'н'), false));
  EXPECT_EQ(w->StGrid->currentRow(), 2);
  EXPECT_EQ(w->StFind, QStringLiteral("Н"));
  EXPECT_EQ(w->StGrid->item(0, 0)->text(), QStringLiteral("Н"));
  EXPECT_EQ(sig.beeps, 0);
  w->StGridKeyPress(QChar(u'я'), false);  // "НЯ" matches nothing
  EXPECT_EQ(w->StFind, QStringLiteral("Н"));
  EXPECT_EQ(w->StGrid->currentRow(), 2);
  EXPECT_GT(sig.beeps, 0);
  // A key outside the search's letters empties the text: no row matches.
  sig.beeps = 0;
  w->StGridKeyPress(QChar(u'#'), false);
  EXPECT_EQ(w->StFind, QString());
  EXPECT_EQ(w->StGrid->item(0, 0)->text(), QString());
  EXPECT_GT(sig.beeps, 0);
  w->StGridKeyPress(QChar(), true);
  EXPECT_EQ(w->StGrid->currentRow(), 2);
}

}  // namespace
}  // namespace lmw
