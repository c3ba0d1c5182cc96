// The results of a report beyond the screen: the grid to xlsx, ods and the
// two delimited texts, the print text to Writer, to a file, by mail and to
// the report server; each read back as a real client reads it.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <charconv>
#include <cmath>
#include <string>

#include "base/text/CellTexts.h"
#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/TrimCtlView.h"
#include "common/ui/windows/FormSendMail.h"
#include "common/ui/grids/GridExport.h"
#include "platform/HttpLoopback.h"
#include "platform/PyCheck.h"
#include "platform/SmtpLoopback.h"
#include "platform/office/Handover.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepSend.h"
#include "support/EveryText.h"

using namespace lmw;
using namespace lmw::reports;

namespace {

const QString kNbsp = QString(QChar(0x00A0));

// A title row, a number with a no-break space, a firm in quotes, an empty
// cell, a number with an ordinary blank.
RepGrid sampleGrid() {
  RepGrid g;
  g.resize(3, 3);
  g.fixedRows = 1;
  g.cell(0, 0) = QStringLiteral("Сумма");
  g.cell(1, 0) = QStringLiteral("Фирма");
  g.cell(2, 0) = QStringLiteral("Прим.");
  g.cell(0, 1) = QStringLiteral("1") + kNbsp + QStringLiteral("234,5");
  g.cell(1, 1) = QStringLiteral("ООО \"Ромашка\"");
  g.cell(2, 1) = QString();
  g.cell(0, 2) = QStringLiteral(" 17 ");
  g.cell(1, 2) = QStringLiteral("2 500,25");
  g.cell(2, 2) = QStringLiteral("итог");
  g.widthsPx = {120, 200, 64};
  return g;
}

struct Window {
  test::ReportEnv env;
  test::TestReport* w = new test::TestReport(2);
  Window() {
    w->StGridData = sampleGrid();
    w->show();
  }
  ~Window() { w->close(); }
  int logCount() const { return static_cast<int>(QFileInfo(env.flogrep()).size() / 176); }
};

}  // namespace

TEST(RepExports, QuotedTextKeepsNumbersWithCommaBlanksForQuotesAndMarksEmptyCells) {
  const QByteArray t = GridQuotedText(sampleGrid());
  const QList<QByteArray> rows = t.split('\n');
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], cp::toCp1251(QStringLiteral("\"Сумма\";\"Фирма\";\"Прим.\";\r")));
  EXPECT_EQ(rows[1], cp::toCp1251(QStringLiteral("\"1234,5\";\"ООО  Ромашка \";\" \";\r")));
  // An ordinary blank as separator stays; a whole number is trimmed.
  EXPECT_EQ(rows[2], cp::toCp1251(QStringLiteral("\"17\";\"2 500,25\";\"итог\";\r")));
  EXPECT_TRUE(rows[3].isEmpty());
}

// Each cell alone: trimmed of control characters, cut at 255, a quoted
// number still a number, a letter the code page lacks as "?".
TEST(RepExports, QuotedTextTrimsCutsAndEncodesEachCell) {
  RepGrid g;
  g.resize(1, 5);
  g.cell(0, 0) = QStringLiteral("\t\"3.5\"\n");
  g.cell(1, 0) = QString(300, QChar(0x044F));
  g.cell(2, 0) = QStringLiteral("Ключ ß 1.5");
  g.cell(3, 0) = QStringLiteral("1.5e3");
  g.cell(4, 0) = QStringLiteral("\x01");
  EXPECT_EQ(GridQuotedText(g), QByteArray("\" 3,5 \";\"") + QByteArray(255, '\xFF') + "\";" +
                                   cp::toCp1251(QStringLiteral("\"Ключ ? 1.5\";")) + "\"1,5e3\";\" \";\r\n");
}

// A cell is a number of the quoted text (its point a comma, its no-break
// spaces gone) exactly where the library reads its characters as one
// (blanks dropped, "," as ".", a first "+" passed over): every short text
// of the number characters with a point, and long ones at the edges of
// what reads without the library.
TEST(RepExports, QuotedTextTakesAsNumbersWhatTheLibraryReads) {
  const auto library = [](QStringView t) {
    std::string b;
    for (const QChar c : t)
      if (c != u' ' && c != u'\u00A0') b += c == u',' ? '.' : char(c.unicode());
    const char* p = b.data();
    if (!b.empty() && *p == '+') ++p;
    double v = 0;
    const auto [end, ec] = std::from_chars(p, b.data() + b.size(), v);
    return p != b.data() + b.size() && ec == std::errc() && end == b.data() + b.size() && std::isfinite(v);
  };
  std::vector<QString> texts;
  for (const QString& t : test::everyText(u"019.,-+e \u00A0", 5))
    if (t.contains(u'.')) texts.push_back(t);
  for (const char* t : {"\"-1.5\"", "1\"2.5", "-\"5", "\"\"", "5\".\"", "\"1 000\" ", "-\"-5\"",
                        "9007199254740992.5", "9007199254740993.", "1234567890123456789.", "12345678901234567890.",
                        "0.0000000000000000000001", "0.00000000000000000000001", "+-.5", "1.5e400", "1.5e-3"})
    texts.push_back(QString::fromLatin1(t));
  RepGrid g;
  g.resize(int(texts.size()), 1);
  for (size_t i = 0; i < texts.size(); ++i) g.cell(0, int(i)) = texts[i];
  const QList<QByteArray> lines = GridQuotedText(g).split('\n');
  ASSERT_EQ(lines.size(), qsizetype(texts.size()) + 1);
  for (size_t i = 0; i < texts.size(); ++i) {
    QString want = TrimCtlView(texts[i]).toString().replace(u'"', u' ');  // a quote is a blank
    if (library(want)) want.remove(QChar(0xA0)).replace(u'.', u',');
    if (want.isEmpty()) want = QStringLiteral(" ");
    EXPECT_EQ(lines[qsizetype(i)], "\"" + cp::toCp1251(want) + "\";\r") << texts[i].toStdString();
  }
}

// Cells from the shared blocks are texts like any other: equal to their
// source, null only where nothing was put, unchanged when the pool and the
// other cells of their block are gone, and a change to one (even the last
// holder of its block) leaves its neighbours as they were.
TEST(RepExports, PooledCellTextsBehaveAsOwnTexts) {
  std::vector<QString> want;
  for (int i = 0; i < 30000; ++i)
    want.push_back(i % 7 == 0 ? QString() : i % 11 == 0 ? QString(5000, QChar(u'ж')) : QString::number(i * 37));
  RepGrid g;
  g.resize(3000, 10);
  {
    RepCellTexts pool;
    for (int i = 0; i < 30000; ++i)
      if (!want[size_t(i)].isNull()) g.texts[i] = pool.text(want[size_t(i)]);
    const QString empty = pool.text(QStringView());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
  }
  for (int i = 0; i < 30000; ++i) {
    ASSERT_EQ(g.texts[i], want[size_t(i)]) << i;
    ASSERT_EQ(g.texts[i].isNull(), want[size_t(i)].isNull()) << i;
    if (!g.texts[i].isNull()) { ASSERT_EQ(g.texts[i].utf16()[g.texts[i].size()], 0) << i; }
  }
  // Changes: one cell grown in place, one cut, a copy kept past the grid.
  g.cell(1, 1) += QStringLiteral("-дописано");
  g.cell(2, 1).chop(1);
  const QString kept = g.cell(3, 1);
  EXPECT_EQ(g.cell(1, 1), want[11] + QStringLiteral("-дописано"));
  EXPECT_EQ(g.cell(0, 1), want[10]);
  EXPECT_EQ(g.cell(2, 1), want[12].chopped(1));
  EXPECT_EQ(g.cell(3, 1), want[13]);
  // Only a few cells left, each the last holder of its block: growing it
  // may reuse the block's room, never another text.
  const QString far = g.texts[25001];
  for (int i = 0; i < 30000; ++i)
    if (i != 13 && i != 20001) g.texts[i] = QString();
  g.texts[20001] += QString(9000, QLatin1Char('x'));
  EXPECT_EQ(g.texts[20001], want[20001] + QString(9000, QLatin1Char('x')));
  EXPECT_EQ(g.texts[13], want[13]);
  EXPECT_EQ(kept, want[13]);
  EXPECT_EQ(far, want[25001]);
  g.clear();
  EXPECT_EQ(kept, want[13]);
  EXPECT_EQ(far, want[25001]);
}

// A kept block serves again only once no text holds it: a text kept from a
// round is never written over by the next, a round after all are gone makes
// no block, and letting the blocks go leaves the texts still held whole.
TEST(RepExports, KeptCellBlocksServeAgainOnlyOnceNoTextHoldsThem) {
  std::vector<QString> want, other;
  for (int i = 0; i < 20000; ++i) {
    want.push_back(QString::number(i * 7919) + QStringLiteral(" руб."));
    other.push_back(want.back().toUpper());  // as long: the blocks hold as many
  }
  RepCellBlocks blocks;
  auto round = [&](const std::vector<QString>& from, std::vector<QString>& out) {
    RepCellTexts texts(&blocks);
    out.clear();
    for (const QString& w : from) out.push_back(texts.text(w));
  };
  std::vector<QString> first, second;
  round(want, first);
  const long long made = blocks.made();
  ASSERT_GT(made, 2);
  EXPECT_EQ(blocks.kept(), size_t(made));
  const QString held = first.front(), heldLast = first.back();
  first.clear();
  round(other, second);  // the blocks of the two held texts stay theirs
  EXPECT_EQ(held, want.front());
  EXPECT_EQ(heldLast, want.back());
  for (size_t i = 0; i < other.size(); ++i) ASSERT_EQ(second[i], other[i]) << i;
  const long long madeNow = blocks.made();
  EXPECT_EQ(madeNow, made + 2);
  second.clear();
  round(want, second);
  EXPECT_EQ(blocks.made(), madeNow);
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(second[i], want[i]) << i;
  blocks.drop();
  EXPECT_EQ(blocks.kept(), size_t(0));
  EXPECT_EQ(held, want.front());
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(second[i], want[i]) << i;
  // Let go in the middle of a round: its pool of texts ends the block it holds.
  {
    RepCellTexts texts(&blocks);
    const QString a = texts.text(want[1]);
    blocks.drop();
    const QString b = texts.text(want[2]);
    EXPECT_EQ(a, want[1]);
    EXPECT_EQ(b, want[2]);
  }
}

// A text given again shares its units while its block is the one written
// to: each copy is a text of its own to change or free, the block goes back
// to the pool once none holds it, and a text asked again past its block,
// or after one too long for a block was taken aside, is refused.
TEST(RepExports, CellTextsGivenAgainBehaveAsOwnTexts) {
  RepCellBlocks blocks;
  {
    RepCellTexts texts(&blocks);
    const QString a = texts.text(u"12.50");
    const RepCellTexts::Given g = texts.lastGiven();
    std::vector<QString> again(100);
    for (QString& t : again) ASSERT_TRUE(texts.again(g, t));
    for (const QString& t : again) {
      ASSERT_EQ(t, QStringLiteral("12.50"));
      ASSERT_EQ(t.constData(), a.constData());
      ASSERT_EQ(t.utf16()[t.size()], 0);
    }
    again[3] += QStringLiteral("0");
    again[4].chop(1);
    EXPECT_EQ(again[3], QStringLiteral("12.500"));
    EXPECT_EQ(again[4], QStringLiteral("12.5"));
    EXPECT_EQ(a, QStringLiteral("12.50"));
    EXPECT_EQ(again[5], QStringLiteral("12.50"));
    // A text too long for a block is taken aside: nothing of it to give.
    const QString longText = texts.text(QString(20000, QLatin1Char('x')));
    EXPECT_EQ(texts.lastGiven().p, nullptr);
    QString t;
    EXPECT_FALSE(texts.again(texts.lastGiven(), t));
    EXPECT_EQ(longText.size(), 20000);
    // Past the block: texts enough to fill it, then the first is refused.
    for (int i = 0; i < 20000; ++i) (void)texts.text(u"1234567");
    EXPECT_FALSE(texts.again(g, t));
    EXPECT_TRUE(t.isNull());
  }
  // Every text of the round gone: its blocks serve the next round.
  const long long made = blocks.made();
  {
    RepCellTexts texts(&blocks);
    for (int i = 0; i < 1000; ++i) (void)texts.text(u"12.50");
  }
  EXPECT_EQ(blocks.made(), made);
}

// Texts let go at once give back what freeing them one by one would: every
// kind is left null (cell texts, runs of one shared name among them, texts
// of their own, literals, null ones), a name held here as well is again
// this one's alone, a cell text held here stays whole, and the pool's blocks
// no text holds serve the next round again, making one for the held text's.
TEST(RepExports, TextsLetGoAtOnceGiveBackWhatFreeingEachWould) {
  RepCellBlocks blocks;
  std::vector<QString> want;
  for (int i = 0; i < 20000; ++i) want.push_back(QString::number(i * 7919) + QStringLiteral(" руб."));
  const QString name = QStringLiteral("Поставщик ") + QString::number(want.size());
  std::vector<QString> texts;
  {
    RepCellTexts cells(&blocks);
    for (int i = 0; i < 20000; ++i) {
      texts.push_back(cells.text(want[size_t(i)]));
      if (i % 100 < 30) texts.push_back(name);
      if (i % 1000 == 0) {
        texts.push_back(QString());
        texts.push_back(QStringLiteral("литерал"));
        texts.push_back(want[size_t(i)] + QLatin1Char('*'));
      }
    }
  }
  const long long made = blocks.made();
  ASSERT_GT(made, 2);
  EXPECT_FALSE(name.isDetached());
  const QString held = texts.front();
  RepLetGoTexts(texts.data(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) ASSERT_TRUE(texts[i].isNull()) << i;
  EXPECT_TRUE(name.isDetached());
  texts.clear();
  std::vector<QString> again;
  {
    RepCellTexts cells(&blocks);
    for (const QString& w : want) again.push_back(cells.text(w));
  }
  EXPECT_EQ(blocks.made(), made + 1);
  EXPECT_EQ(held, want.front());
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(again[i], want[i]) << i;
  RepLetGoTexts(again.data(), again.size());
  blocks.drop();
  EXPECT_EQ(blocks.kept(), size_t(0));
  EXPECT_EQ(held, want.front());
}

// Stretches of a text made already share its block: each reads as the
// stretch, the block is held once for each and let go with the last, and a
// part outlives its whole. A text with no block of its own (a literal, raw
// data) or a stretch not within the text makes none.
TEST(RepExports, SharedPartsLieInTheirWholesBlockAndOutliveIt) {
  QString whole = QStringLiteral("Кофе ") + QString::number(1234.5, 'f', 2) + QStringLiteral("  остаток 7");
  const qsizetype n = whole.size();
  {
    const qsizetype from[] = {0, 5, n - 1, n}, size[] = {4, 7, 1, 0};
    QString parts[4];
    ASSERT_TRUE(lmw::SharedParts(whole, from, size, 4, parts));
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(parts[k], whole.mid(from[k], size[k])) << k;
      if (size[k] > 0) {
        EXPECT_EQ(parts[k].constData(), whole.constData() + from[k]) << k;
      }
    }
    EXPECT_FALSE(whole.isDetached());
    for (QString& p : parts) p = QString();
    EXPECT_TRUE(whole.isDetached());
  }
  QString part;
  const qsizetype from = 5, size = 7;
  ASSERT_TRUE(lmw::SharedParts(whole, &from, &size, 1, &part));
  whole = QString();
  EXPECT_EQ(part, QStringLiteral("1234.50"));
  const QString text = QStringLiteral("остаток ") + QString::number(12);
  const qsizetype m = text.size();
  const struct {
    qsizetype from, size;
  } outside[] = {{-1, 1}, {0, m + 1}, {m, 1}, {2, -1}, {m - 2, 3}};
  for (const auto& c : outside) {
    QString got;
    EXPECT_FALSE(lmw::SharedParts(text, &c.from, &c.size, 1, &got)) << c.from << " " << c.size;
    EXPECT_TRUE(got.isNull());
  }
  const qsizetype at = 0, one = 1;
  const QString literal = QStringLiteral("литерал");
  const char16_t raw[] = u"остаток";
  QString got;
  EXPECT_FALSE(lmw::SharedParts(literal, &at, &one, 1, &got));
  EXPECT_FALSE(lmw::SharedParts(QString::fromRawData(reinterpret_cast<const QChar*>(raw), 7), &at, &one, 1, &got));
  EXPECT_TRUE(got.isNull());
}

// Most cells of a sparse grid are the null text: letting a table go
// leaves them unwritten (a second page of nulls, read-only here, is walked
// without a fault) and counts the texts of one block across them as one
// run, the literal text among them made null as well.
TEST(RepExports, LettingGoASparseTableWritesNoNullCell) {
  const size_t page = size_t(::sysconf(_SC_PAGESIZE));
  void* const room = ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(room, MAP_FAILED);
  const size_t n = 2 * page / sizeof(QString);
  auto* const texts = static_cast<QString*>(room);
  for (size_t i = 0; i < n; ++i) new (texts + i) QString();
  QString keep;
  {
    RepCellTexts cells;
    for (size_t i = 0; i < page / sizeof(QString); i += 3) texts[i] = cells.text(QString::number(i));
    keep = texts[0];
  }
  texts[1] = QStringLiteral("x");
  ASSERT_EQ(::mprotect(static_cast<char*>(room) + page, page, PROT_READ), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::alarm(20);
    RepLetGoTexts(texts, n);
    bool null = true;
    for (size_t i = 0; i < n; ++i) null = null && texts[i].isNull();
    ::_exit(null ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Here too: the block outlives the table's texts through keep alone.
  RepLetGoTexts(texts, n);
  EXPECT_TRUE(texts[1].isNull());
  EXPECT_EQ(keep, QStringLiteral("0"));
  EXPECT_TRUE(keep.isDetached());
  ::munmap(room, 2 * page);
}

TEST(RepExports, TabTextDropsNoBreakSpacesAndEndsRowsWithTabBlankCrLf) {
  const QByteArray t = GridTabText(sampleGrid());
  const QList<QByteArray> rows = t.split('\n');
  EXPECT_EQ(rows[1], cp::toCp1251(QStringLiteral("1234,5\tООО \"Ромашка\"\t\t \r")));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(rows[i].endsWith("\t \r")) << i;
}

TEST(RepExports, WorkbookHasTypedCellsAnEmptySecondRowAndWidthsFromTheScreen) {
  Window win;
  office::ScopedJournalLauncher shown;
  win.w->ExpExcelStGridWithZag(false, QStringLiteral("Отчет за март"));
  ASSERT_EQ(shown.journal.opened.size(), 1);
  const QString file = shown.journal.opened[0];
  EXPECT_TRUE(file.endsWith(".xlsx"));
  const QJsonObject o = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
rows = [[c.value for c in r] for r in ws.iter_rows(min_row=1, max_row=5, max_col=3)]
print(json.dumps({'rows': rows, 'wa': ws.column_dimensions['A'].width, 'wb': ws.column_dimensions['B'].width}))
)"),
                                                        {file})
                            .object();
  const QJsonArray rows = o["rows"].toArray();
  EXPECT_EQ(rows[0].toArray()[0].toString(), QStringLiteral("Отчет за март"));
  for (const auto& v : rows[1].toArray()) EXPECT_TRUE(v.isNull());  // row 2 stays empty
  EXPECT_EQ(rows[2].toArray()[0].toString(), QStringLiteral("Сумма"));
  EXPECT_DOUBLE_EQ(rows[3].toArray()[0].toDouble(), 1234.5);
  EXPECT_EQ(rows[3].toArray()[1].toString(), QStringLiteral("ООО \"Ромашка\""));
  EXPECT_TRUE(rows[3].toArray()[2].isNull());
  EXPECT_EQ(rows[4].toArray()[0].toInt(), 17);
  EXPECT_DOUBLE_EQ(rows[4].toArray()[1].toDouble(), 2500.25);
  const double F = win.w->WidthFactor();
  // the stored width carries the writer's padding of 0.71 character
  EXPECT_NEAR(o["wa"].toDouble(), std::trunc(120 / F * 10) + 0.71, 0.01);
  EXPECT_NEAR(o["wb"].toDouble(), std::trunc(200 / F * 10) + 0.71, 0.01);
}

TEST(RepExports, WidthFactorIsHeightOverWidthTimesDpi) {
  EXPECT_NEAR(RepWidthFactor(96, 1920, 1080), 54.0, 1e-9);
  EXPECT_NEAR(RepWidthFactor(120, 1366, 768), 768.0 / 1366 * 120, 1e-9);
  EXPECT_EQ(RepWidthFactor(96, 0, 768), 1);
}

TEST(RepExports, UnattendedSavesWriteTheFilesAndSwallowErrors) {
  test::ReportEnv env;
  const QString x = globals().DirTemp + "/grid.xlsx", c = globals().DirTemp + "/grid.csv";
  EXPECT_TRUE(ExpAndSaveExcelStGrid(sampleGrid(), 54, x));
  EXPECT_TRUE(ExpAndSaveCSVStGrid(sampleGrid(), c));
  EXPECT_EQ(test::readFile(c), GridQuotedText(sampleGrid()));
  const QJsonArray back = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([c.value for c in ws[2]]))
)"),
                                              {x})
                              .array();
  EXPECT_DOUBLE_EQ(back[0].toDouble(), 1234.5);
  EXPECT_FALSE(ExpAndSaveCSVStGrid(sampleGrid(), globals().DirTemp + "/no/such/folder/x.csv"));
  EXPECT_FALSE(ExpAndSaveExcelStGrid(sampleGrid(), 54, globals().DirTemp + "/no/such/folder/x.xlsx"));
}

// A large grid's quoted file is written as it is made, a block at a time:
// the export touches far fewer fresh pages than the file has (holding the
// whole text first takes a fresh page for every 4 KB of it), and every row
// of the file, across the blocks, is the row as written by hand.
TEST(RepExports, QuotedFileOfALargeGridIsWrittenWithoutHoldingItsText) {
  test::ReportEnv env;
  RepGrid g;
  g.resize(30000, 12);
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c)
      g.cell(c, r) = c % 3 == 0 ? QStringLiteral("Товар \"%1\"").arg(r) : QStringLiteral("%1.%2").arg(r).arg(c + 10);
  const QString path = globals().DirTemp + "/large.csv";
  const auto minorFaults = [] {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return long(u.ru_minflt);
  };
  ::malloc_trim(0);  // freed pages given back: a text held whole would take fresh ones
  const long before = minorFaults();
  ASSERT_TRUE(ExpAndSaveCSVStGrid(g, path));
  const long faults = minorFaults() - before;
  const QByteArray file = test::readFile(path);
  EXPECT_LT(faults, file.size() / 4096 / 4) << file.size();
  const QList<QByteArray> lines = file.split('\n');
  ASSERT_EQ(lines.size(), g.rows + 1);
  for (int r = 0; r < g.rows; ++r) {
    QString want;
    for (int c = 0; c < g.cols; ++c)
      want += c % 3 == 0 ? QStringLiteral("\"Товар  %1 \";").arg(r) : QStringLiteral("\"%1,%2\";").arg(r).arg(c + 10);
    ASSERT_EQ(lines[r], cp::toCp1251(want) + '\r') << r;
  }
}

TEST(RepExports, CalcAndWriterDocumentsOpenInOdf) {
  Window win;
  office::ScopedJournalLauncher shown;
  win.w->ButtonWork->click();
  win.w->ExpCalcStGrid();
  win.w->ExpToWriter();
  ASSERT_EQ(shown.journal.opened.size(), 2);
  const QJsonObject ods = test::runOdfPythonJson(QStringLiteral(R"(
rows = []
for r in doc.spreadsheet.getElementsByType(table.TableRow)[:3]:
    rows.append([teletype.extractText(c) for c in r.getElementsByType(table.TableCell)][:3])
print(json.dumps({'rows': rows}))
)"),
                                                 {shown.journal.opened[0]})
                             .object();
  EXPECT_EQ(ods["rows"].toArray()[1].toArray()[1].toString(), QStringLiteral("ООО \"Ромашка\""));
  const QJsonObject odt = test::runOdfPythonJson(QStringLiteral(R"(
paras = [teletype.extractText(p) for p in doc.text.getElementsByType(text.P)]
tables = doc.text.getElementsByType(table.Table)
t = tables[0]
rows = t.getElementsByType(table.TableRow)
cells = [[teletype.extractText(c) for c in r.getElementsByType(table.TableCell)] for r in rows]
print(json.dumps({'paras': paras, 'rows': len(rows), 'cols': len(cells[0]), 'cell': cells[2][1]}))
)"),
                                                 {shown.journal.opened[1]})
                             .object();
  EXPECT_EQ(odt["paras"].toArray()[0].toString(), QStringLiteral("Строка 1 "));
  EXPECT_EQ(odt["rows"].toInt(), 4);
  EXPECT_EQ(odt["cols"].toInt(), 5);
  EXPECT_EQ(odt["cell"].toString(), QStringLiteral("*17*"));
}

TEST(RepExports, TabFileAndPrintTextSaveThroughTheSaveDialogAndAreLogged) {
  Window win;
  const QString csv = globals().DirTemp + "/tab.txt", txt = globals().DirTemp + "/report.txt";
  ScopedFileDialogRecorder files;
  files.rec.queueFile(csv);
  files.rec.queueFile(txt);
  files.rec.queueCancel();
  win.w->ExpCSV();
  EXPECT_EQ(test::readFile(csv), GridTabText(sampleGrid()));
  win.w->ButtonWork->click();
  win.w->SButSaveClick();
  EXPECT_EQ(test::readFile(txt), cp::toCp1251(QStringLiteral("Строка 1 \r\nСтрока 2 \r\n")));
  const int before = win.logCount();
  win.w->SButSaveClick();  // cancelled: nothing logged
  EXPECT_EQ(win.logCount(), before);
  EXPECT_EQ(files.rec.starts(), (QStringList{QStringLiteral("Отчет (текст с разделителями).txt"), QStringLiteral("Отчет.txt"),
                                   QStringLiteral("Отчет.txt")}));
  EXPECT_EQ(before, 3);  // save of the tab file, the run, the save of the text
}

TEST(RepExports, MailSendsTheTextAndItsHtmlCopy) {
  test::LoopbackSmtp server("shop", "s3cret");
  ASSERT_GT(server.port(), 0);
  Window win;
  Globals& g = globals();
  g.MailSMTP = "127.0.0.1";
  g.MailPort = QString::number(server.port());
  g.MailAdres = "shop@firm.ru";
  g.MailUser = "shop";
  g.MailPas = "s3cret";
  win.w->ButtonWork->click();
  QTimer::singleShot(0, [] {
    auto* mail = qobject_cast<TFormSendMail*>(QApplication::activeModalWidget());
    if (!mail) {
      ADD_FAILURE() << "no mail window";
      if (QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
      return;
    }
    mail->EdMail->setText("boss@example.org");
    mail->ButRun->click();
    if (mail->isVisible()) mail->close();
  });
  win.w->SButSendClick();
  const auto msgs = server.messages();
  ASSERT_EQ(msgs.size(), 1);
  const QJsonArray atts = msgs[0]["attachments"].toArray();
  ASSERT_EQ(atts.size(), 2);
  QStringList names;
  for (const auto& a : atts) names << a.toObject()["name"].toString();
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("Отчет для отправки.htm"), QStringLiteral("Отчет для отправки.txt")}));
  for (const auto& a : atts) {
    const QByteArray data = QByteArray::fromBase64(a.toObject()["b64"].toString().toLatin1());
    if (a.toObject()["name"].toString().endsWith(".txt"))
      EXPECT_EQ(data, cp::toCp1251(QStringLiteral("Строка 1 \r\nСтрока 2 \r\n")));
    else
      EXPECT_TRUE(data.contains("<pre>\r\n" + cp::toCp1251(QStringLiteral("Строка 1 \r\n")))) << data.toStdString();
  }
  EXPECT_EQ(msgs[0]["rcpt"].toArray(), QJsonArray({"boss@example.org"}));
}

TEST(RepExports, UploadPostsTheFormAndTellsTheStatus) {
  test::LoopbackHttp server({{200, "ok"}, {500, "fail"}});
  Window win;
  globals().DiscountShopCode = QStringLiteral("M17");
  win.w->SButSendToServerClick();  // no server address: nothing
  EXPECT_TRUE(server.seen().empty());
  globals().DiscountServer = QStringLiteral("127.0.0.1:%1").arg(server.port());
  win.w->SButSendToServerClick();  // conditions page: nothing
  EXPECT_TRUE(server.seen().empty());
  win.w->ButtonWork->click();
  win.w->SButSendToServerClick();
  win.w->SButSendToServerClick();
  const auto seen = server.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, "/index.php");
  EXPECT_EQ(seen[0].names(), (QList<QByteArray>{"file", "action", "repname", "userfile"}));
  EXPECT_EQ(seen[0].part("action")->data, "put_report");
  EXPECT_TRUE(seen[0].part("file")->data.endsWith("}.txt"));
  EXPECT_EQ(seen[0].part("repname")->data, cp::toCp1251(QStringLiteral("M17 Проба отчета №12345 01.03.24-01.04.24")));
  EXPECT_TRUE(seen[0].part("repname")->contentType.contains("windows-1251"));
  EXPECT_EQ(seen[0].part("userfile")->data, cp::toCp1251(QStringLiteral("Строка 1\r\nСтрока 2\r\n")));
  EXPECT_EQ(seen[0].part("userfile")->contentType, "application/octet-stream");
  const auto& j = win.env.boxes.rec.journal;
  ASSERT_GE(j.size(), 2);
  EXPECT_EQ(j[j.size() - 2].text, QStringLiteral("Отчет отправлен на сервер."));
  EXPECT_EQ(j.last().text, QStringLiteral("Ошибка при отправке отчета на сервер."));
  EXPECT_EQ(j.last().caption, QStringLiteral("Ошибка."));
  globals().DiscountServer = QStringLiteral("127.0.0.1:1");  // refused
  win.w->SButSendToServerClick();
  EXPECT_EQ(j.last().text, QStringLiteral("Ошибка при отправке отчета на сервер."));
}
