#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "KlientFixture.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/office/ReportFrame.h"
#include "support/ProcIo.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

class ReportFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int k = 0; k <= 110; ++k) klients.names[k] = QStringLiteral("Счет%1").arg(k);
    for (int g = 101; g <= 400; ++g) klients.names[g] = QStringLiteral("Гр%1").arg(g);
    for (int c = 1001; c <= 1010; ++c) klients.names[c] = QStringLiteral("Кл%1").arg(c);
    klients.names[650] = QStringLiteral("Касса");
    RepTextFile().assign(dir.filePath("rep.txt"));
    RepTextFile().rewrite();
  }
  void TearDown() override { RepTextFile().close(); }
  // The report's lines as written (Windows-1251, CR LF).
  QStringList lines() {
    RepTextFile().close();
    const QString text = cp::fromCp1251(test::readFile(dir.filePath("rep.txt")));
    EXPECT_TRUE(text.isEmpty() || text.endsWith(QLatin1String("\r\n")));
    QStringList l = text.split(QStringLiteral("\r\n"));
    l.removeLast();
    return l;
  }
  ScopedGlobals g;
  test::TableKlients klients;
  QTemporaryDir dir;
};

}  // namespace

TEST_F(ReportFrameTest, FrameAndDashLines) {
  PrnFrameLine(10);
  PrnFrameLine(1);
  PrnFrameLine(2);
  PrnDashLine(3);
  PrnDashLine(0);
  EXPECT_EQ(lines(), (QStringList{"+--------+", "++", "++", "---", ""}));
}

TEST_F(ReportFrameTest, AccountHeadings) {
  globals().KSMax = 10;
  PrnKSSet(3, codeSetOf<Set100>({2, 7}));
  PrnKSSet(3, {});
  PrnKSSet(3, codeSetOf<Set100>({50}));  // above KSMax: the heading alone
  PrnKSList(3, QStringLiteral("5;650;"));
  EXPECT_EQ(lines(), (QStringList{" учетные счета", "  Счет2/2/", "  Счет7/7/", " учетный счет Счет3 /3/",
                                  " учетные счета", " учетные счета", "  Счет5/5/", "  Касса/650/"}));
  QString s;
  KSSetToStr(3, codeSetOf<Set100>({2, 7}), s);
  EXPECT_EQ(s, QStringLiteral(" учетные счета Счет2;Счет7;"));
  KSSetToStr(3, {}, s);
  EXPECT_EQ(s, QStringLiteral(" учетный счет Счет3;"));
  QStringList memo;
  KSSetToMemo(3, codeSetOf<Set100>({2}), memo);
  EXPECT_EQ(memo, (QStringList{" учетные счета", "  Счет2/2/"}));
}

TEST_F(ReportFrameTest, GroupHeadingThreeToALine) {
  PrnKlSel(1001, QStringLiteral("101;102;103;104;105;"));
  PrnKlSel(1001, QStringLiteral("101;102;103;"));
  EXPECT_EQ(lines(),
            (QStringList{" группы клиентов ", "  Гр101/101/  Гр102/102/  Гр103/103/", "  Гр104/104/  Гр105/105/",
                         " группы клиентов ", "  Гр101/101/  Гр102/102/  Гр103/103/", ""}));
}

TEST_F(ReportFrameTest, MarkedClientsAndTheReportClient) {
  globals().ListSelKl = QStringList{"1002", "1003"};
  PrnKlSel(1001, QString());
  PrnKlSel(1002, QString());
  globals().ListSelKl.clear();
  PrnKlSel(1001, QString());
  globals().ListSelKlNot = QStringList{"1004"};
  PrnKlSelExcept(1001, QString());
  globals().ListSelKlNot.clear();
  PrnKlSelExcept(1001, QString());
  EXPECT_EQ(lines(), (QStringList{" клиенты ", "  Кл1002/1002/  Кл1003/1003/", "  Кл1001 /1001/", " клиенты ",
                                  "  Кл1002/1002/  Кл1003/1003/", " клиент Кл1001 /1001/", " кроме клиентов ",
                                  "  Кл1004/1004/", "  Кл1001 /1001/", " кроме клиента Кл1001 /1001/"}));
}

TEST_F(ReportFrameTest, ClientHeadingAsTextAndMemo) {
  QString s;
  KlSelToStr(1001, QStringLiteral("120;"), s);
  EXPECT_EQ(s, QStringLiteral(" группы клиентов Гр120;"));
  globals().ListSelKl = QStringList{"1002", "1003", "1004"};
  KlSelToStr(1001, QString(), s);
  EXPECT_EQ(s, QStringLiteral(" клиенты Кл1002;Кл1003;Кл1004;  Кл1001;"));
  QStringList memo;
  KlSelToMemo(1001, QString(), memo);
  EXPECT_EQ(memo,
            (QStringList{" клиенты ", "  Кл1002/1002/", "  Кл1003/1003/", "  Кл1004/1004/", "", "  Кл1001 /1001/"}));
  memo.clear();
  KlSelToMemo(1001, QStringLiteral("101;102;103;"), memo);
  EXPECT_EQ(memo, (QStringList{" группы клиентов ", "  Гр101/101/", "  Гр102/102/", "  Гр103/103/", "", ""}));
  globals().ListSelKl.clear();
  KlSelToStr(1001, QString(), s);
  EXPECT_EQ(s, QStringLiteral(" клиент Кл1001"));
}

TEST_F(ReportFrameTest, ClosedFileIsIgnoredQuietly) {
  RepTextFile().close();
  PrnFrameLine(10);
  PrnKSSet(1, {});
  PrnKlSel(1001, QString());
  EXPECT_TRUE(lines().isEmpty());
}

// A one-row print stays in the file's buffer until the close, so a full disk
// shows only there: the close fails as a write does, and a print on a sound
// disk is closed with its bytes as written.
TEST_F(ReportFrameTest, TheCloseReportsTheLastFlushOfAShortPrint) {
  // The full disk is the system's /dev/full, which every Linux has.
  ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full")));
  RepTextFile().close();
  const QString full = dir.filePath("full.txt");
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), full));
  for (const bool diskFull : {true, false}) {
    RepTextFile().assign(diskFull ? full : dir.filePath("rep.txt"));
    RepTextFile().rewrite();
    RepTextLine(QStringLiteral("строка"));
    if (diskFull) {
      try {
        RepTextFile().close();
        ADD_FAILURE() << "the close of a print to a full disk succeeded";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "report file write failed");
      }
      EXPECT_FALSE(RepTextFile().isOpen());
    } else {
      EXPECT_NO_THROW(RepTextFile().close());
      EXPECT_EQ(test::readFile(dir.filePath("rep.txt")), cp::toCp1251(QStringLiteral("строка\r\n")));
    }
  }
  // Opened again with its lines still pending, the file tells of the block
  // it could not write as its close does.
  RepTextFile().assign(full);
  RepTextFile().rewrite();
  RepTextLine(QStringLiteral("строка"));
  EXPECT_THROW(RepTextFile().rewrite(), std::runtime_error);
  EXPECT_FALSE(RepTextFile().isOpen());
}

// A print that fails for its own reason first keeps that error: the close on
// the way out (from a catch that rethrows, or while it unwinds) stays quiet.
TEST_F(ReportFrameTest, AFirstErrorOutlivesTheFailedCloseOfItsPrint) {
  // The full disk is the system's /dev/full, which every Linux has.
  ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full")));
  RepTextFile().close();
  const QString full = dir.filePath("full.txt");
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), full));
  struct CloseOnExit {
    ~CloseOnExit() { RepTextFile().close(); }
  };
  const auto print = [&] {
    RepTextFile().assign(full);
    RepTextFile().rewrite();
    RepTextLine(QStringLiteral("строка"));
    throw std::logic_error("lookup failed");
  };
  const std::function<void()> ways[] = {
      [&] {
        try {
          print();
        } catch (...) {
          RepTextFile().close();
          throw;
        }
      },
      [&] {
        CloseOnExit closer;
        print();
      },
  };
  for (const auto& way : ways) {
    try {
      way();
      ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "lookup failed");
    }
    EXPECT_FALSE(RepTextFile().isOpen());
  }
}

// A long print reaches the file in a few large writes, not one a line (each
// line used to go through the file's own small buffer): counted by the
// kernel, with every byte where the pieces put it.
TEST_F(ReportFrameTest, ALongPrintIsWrittenInFewBlocksWithItsBytesInOrder) {
  constexpr int kLines = 100000;
  QByteArray expected;
  const long long before = test::procIoCount("syscw:");
  ASSERT_GE(before, 0) << "the kernel gives no write count";
  for (int i = 0; i < kLines; ++i) {
    const QString l = QStringLiteral("Товар №%1 остаток").arg(i, 6);
    switch (i % 4) {
      case 0:
        RepTextLine(l);
        expected += cp::toCp1251(l) + "\r\n";
        break;
      case 1:
        RepTextFile().write(l);
        expected += cp::toCp1251(l);
        break;
      case 2: {
        const QByteArray b = cp::toCp1251(l) + "\r\n";
        RepTextFile().writeBytes(b.constData(), b.size());
        expected += b;
        break;
      }
      default: {
        // A report's own block, larger than the file's: it follows what is
        // pending.
        const QByteArray big(300000 + i % 7, char('a' + i % 26));
        if (i % 30000 == 3) {
          RepTextFile().writeBytes(big.constData(), big.size());
          expected += big;
        }
        RepTextLine();
        expected += "\r\n";
      }
    }
  }
  RepTextFile().close();
  const long long writes = test::procIoCount("syscw:") - before;
  ASSERT_EQ(test::readFile(dir.filePath("rep.txt")), expected);
  // ~2 MB of lines and 4 large blocks: a write a 256 KB, two for each large
  // block, the last at the close (a write a line, or one a 16 KB buffer,
  // makes over a hundred).
  EXPECT_LE(writes, 2 * 4 + expected.size() / (256 * 1024) + 2) << expected.size() << " bytes";
}

// A full disk met by a long print fails at the line whose block is written,
// not only at the close.
TEST_F(ReportFrameTest, AFullDiskStopsALongPrintAtItsBlock) {
  ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full")));
  RepTextFile().close();
  const QString full = dir.filePath("full.txt");
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), full));
  RepTextFile().assign(full);
  RepTextFile().rewrite();
  int written = 0;
  try {
    for (; written < 100000; ++written) RepTextLine(QStringLiteral("строка отчета с остатками товаров"));
    ADD_FAILURE() << "100000 lines written to a full disk";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "report file write failed");
  }
  EXPECT_GT(written, 0);
  try {
    RepTextFile().close();
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(RepTextFile().isOpen());
}
