// The goods-group filters of the plan journals: the test of a group, the
// codes of new filters, a save read back and its ".old", a failed save, and
// a malformed file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "reports/analytics/plans/GrupFilter.h"
#include "store/lock/FlatStoreLock.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using reports::TGrupFilters;

// An item holds a code, a name, the groups let in and the groups kept out. The items are pushed in
// directly here, so BuildSets runs before the first TestFilter.
TEST(GrupFilter, TestOfAGroup) {
  TGrupFilters f;
  f.Items.push_back(TRecGrupFilter::CreateNew(10000, "3 и 5 кроме 5", "3;5;", "5;"));
  f.Items.push_back(TRecGrupFilter::CreateNew(10001, "Пустой", "", "7;"));
  f.Items.push_back(TRecGrupFilter::CreateNew(10002, "Крайние", "0 200,207", ""));
  f.BuildSets();
  struct Case {
    int32_t code, group;
    bool passes;
  };
  // Group 5 stands in both lists of 10000 and fails, so the exclusion wins. The empty list of
  // 10001 lets nothing through, not everything. The list of 10002 is split at a space and a comma
  // as well. Unknown codes give false.
  for (const Case& c : {Case{10000, 3, true}, {10000, 5, false}, {10000, 4, false}, {10001, 7, false},
                        {10001, 1, false}, {10002, 200, true}, {10002, 0, true}, {10002, 208, false},
                        {10003, 3, false}, {3, 3, false}, {1000, 3, false}}) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.group);
    EXPECT_EQ(f.TestFilter(c.code, c.group), c.passes);
  }
  EXPECT_EQ(f.GrupName(10001), QStringLiteral("Пустой"));
  // Code 1000 has a name without being an item: TestFilter refused it above, and ListF leaves it
  // out.
  EXPECT_EQ(f.GrupName(1000), QStringLiteral("(все)"));
  EXPECT_EQ(f.GrupName(10009), QString());
  ASSERT_EQ(f.ListF().size(), 3u);
  EXPECT_EQ(f.ListF()[2].second, 10002);
}

TEST(GrupFilter, CodesOfNewFilters) {
  TGrupFilters f;
  EXPECT_EQ(f.Add().Code, 10000);
  EXPECT_EQ(f.Add().Code, 10001);
  EXPECT_EQ(f.Items.back().Name, QStringLiteral("Новый фильтр 10001"));
  f.Items.pop_back();
  // The code of the removed last filter is given out again, so a new code follows from the items
  // still held, not from a running count.
  EXPECT_EQ(f.Add().Code, 10001);
}

TEST(GrupFilter, SaveReadBackAndOld) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grfilter.dat"));
  TGrupFilters f;
  EXPECT_TRUE(f.Load(path).isEmpty());  // made empty when missing
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_TRUE(f.Items.empty());
  // Add returns a reference to the item inside Items, so the text set here is what Save writes.
  f.Add().StGrup = QStringLiteral("3;12;40;");
  f.Items[0].Name = QStringLiteral("Напитки");
  f.Save(path);
  // Four CRLF lines a filter: code, name, groups let in, groups kept out. The last is blank here
  // but still written.
  EXPECT_EQ(test::readFile(path), cp::toCp1251(QStringLiteral("10000\r\nНапитки\r\n3;12;40;\r\n\r\n")));
  // The first save sets aside the empty file that Load made.
  EXPECT_EQ(test::readFile(dir.filePath(QStringLiteral("grfilter.old"))), QByteArray());
  f.Add().StNotGrup = QStringLiteral("5;");
  f.Save(path);
  EXPECT_EQ(test::readFile(dir.filePath(QStringLiteral("grfilter.old"))),
            cp::toCp1251(QStringLiteral("10000\r\nНапитки\r\n3;12;40;\r\n\r\n")));
  TGrupFilters back;
  EXPECT_TRUE(back.Load(path).isEmpty());
  ASSERT_EQ(back.Items.size(), 2u);
  EXPECT_EQ(back.Items[1].Code, 10001);
  // After Load the filter answers without a BuildSets call from the test.
  EXPECT_TRUE(back.TestFilter(10000, 12));
  EXPECT_EQ(flatStoreLockDepth(), 0);
  // Deleting every filter and saving leaves an empty file.
  back.Items.clear();
  back.Save(path);
  EXPECT_EQ(test::readFile(path), QByteArray());
}

TEST(GrupFilter, AFailedSaveLeavesTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grfilter.dat"));
  test::writeFile(path, QByteArray("10000\r\nA\r\n3;\r\n\r\n"));
  TGrupFilters f;
  // An unsaved filter makes the contents differ from the file, so an overwrite would show.
  f.Add();
  // The copy of the previous file cannot be made: a folder holds its name.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("grfilter.old/x")));
  EXPECT_THROW(f.Save(path), std::runtime_error);
  EXPECT_EQ(test::readFile(path), QByteArray("10000\r\nA\r\n3;\r\n\r\n"));
  // Only files are listed, so the blocking folder is absent and a leftover temporary file would
  // show.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("grfilter.dat")});
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST(GrupFilter, AMalformedFileKeepsTheFiltersBeforeTheFault) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grfilter.dat"));
  struct Case {
    const char* text;
    size_t kept;
    const char* message;
  };
  for (const Case& c : {Case{"10000\r\nA\r\n3;\r\n\r\nабв\r\nB\r\n\r\n\r\n", 1, "строка 5"},
                        {"10000\r\nA\r\n3;\r\n\r\n10001\r\nB\r\n", 1, "строка 5: файл кончается"},
                        {"x\r\n", 0, "строка 1"}}) {
    SCOPED_TRACE(c.text);
    test::writeFile(path, cp::toCp1251(QString::fromUtf8(c.text)));
    TGrupFilters f;
    // Load reports a malformed file through the returned text, which is empty on success.
    const QString err = f.Load(path);
    EXPECT_TRUE(err.startsWith(QString::fromUtf8(c.message))) << err.toStdString();
    EXPECT_EQ(f.Items.size(), c.kept);
    EXPECT_EQ(flatStoreLockDepth(), 0);
  }
}

}  // namespace
}  // namespace lmw
