// The universal and Tessor reports on the embedded engine: the store moved
// by the program's own transfer; the lines equal the reference's (the
// database's order is its own); the control list limits the price-list
// price to the buyers of its groups.
#include <gtest/gtest.h>

#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/familyc/K2Set.h"
#include "K2SalesEnv.h"

namespace lmw::maker {
namespace k2_sql_test {

class K2Sql : public test::MakerSqlFixture {
 protected:
  QString json() const override { return test::k2SalesJson(); }
  void SetUp() override {
    test::MakerSqlFixture::SetUp();
    LoadGrupNameFile(fileTable().ttname.path, namedLists().TTNames);
    globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
    globals().RepSQLMode = true;
    InstallFamilyCSets();
    test::k2SalesPeriod();
  }
  void TearDown() override {
    globals().RepSQLMode = false;
    test::MakerSqlFixture::TearDown();
  }
};

QStringList sortedLines(const QString& text) {
  QStringList l = text.split(QStringLiteral("\r\n"));
  std::sort(l.begin(), l.end());
  return l;
}

TEST_F(K2Sql, TheUniversalAndTessorLinesEqualTheReference) {
  for (const char* set : {"k2", "tessor"}) {
    SCOPED_TRACE(set);
    MakerRun r = test::K2SalesEnv::run(QLatin1String(set) == QLatin1String("k2") ? "TFormRepSaleK2" : "TFormRepSaleTessor");
    RunMakerReport(r);
    const QString got = test::k2AfterStamp(cp::fromCp1251(test::readFile(r.PrintPath())));
    const QString want = test::k2Reference(test::k2Args(set)).text;
    EXPECT_EQ(sortedLines(got).join('\n').toStdString(), sortedLines(want).join('\n').toStdString());
  }
}

TEST_F(K2Sql, TheControlListLimitsThePriceListPriceToItsGroups) {
  MakerRun r = test::K2SalesEnv::run("TFormRepSaleK2");
  r.settings.values[QStringLiteral("CBoxUC")] = QStringLiteral("1");
  r.settings.values[QStringLiteral("ControlCen")] = QStringLiteral(" 205;107 ");
  r.settings.values[QStringLiteral("CBoxCen12")] = QStringLiteral("1");  // no effect on the database
  RunMakerReport(r);
  const std::vector<TRecKvirtSale>& rows = K2RowsOf(QStringLiteral("FormRepSaleK2"));
  ASSERT_EQ(rows.size(), 7u);
  for (const TRecKvirtSale& row : rows) {
    if (row.CodeT != 2001) continue;
    // 1001 (group 101) keeps 100 over its 90; 1002 (group 205) takes min(110, 100).
    EXPECT_DOUBLE_EQ(row.RCen, 100) << row.CodeTT;
    EXPECT_EQ(row.CodePr, QStringLiteral("PR-1"));
  }
  // Without a list every buyer takes the lower price.
  r.settings.values[QStringLiteral("ControlCen")].clear();
  RunMakerReport(r);
  for (const TRecKvirtSale& row : K2RowsOf(QStringLiteral("FormRepSaleK2")))
    if (row.CodeT == 2001 && row.CodeTT == 1001) {
      EXPECT_DOUBLE_EQ(row.RCen, 90);
    }
}

TEST_F(K2Sql, VarnetsLargonCodesInTheirColumn) {
  test::writeFile(globals().DirCommon + QStringLiteral("/LargonCode.txt"),
                  QByteArray("A17=2001\r\nX1=20011\r\nB2=2001\r\nC3=2002\r\n"));
  globals().ConfigCode = QStringLiteral("Varnet");
  MakerRun r = test::K2SalesEnv::run("TFormRepSaleK2");
  r.settings.values[QStringLiteral("CBoxLargon")] = QStringLiteral("1");
  RunMakerReport(r);
  globals().ConfigCode.clear();
  ASSERT_EQ(r.grid.cols, 37);
  EXPECT_EQ(r.grid.cell(36, 0), QStringLiteral("Доп.код Ларгон"));
  for (const TRecKvirtSale& row : K2RowsOf(QStringLiteral("FormRepSaleK2")))
    EXPECT_EQ(row.DopCodeLargon, row.CodeT == 2001 ? QStringLiteral("A17 B2 ")
                                 : row.CodeT == 2002 ? QStringLiteral("C3 ")
                                                     : QString())
        << row.CodeT;
  // The short form keeps the column.
  r.settings.values[QStringLiteral("CBoxShort")] = QStringLiteral("1");
  globals().ConfigCode = QStringLiteral("Varnet");
  RunMakerReport(r);
  globals().ConfigCode.clear();
  ASSERT_EQ(r.grid.cols, 22);
  EXPECT_EQ(r.grid.cell(21, 1), QStringLiteral("A17 B2"));
}

}  // namespace k2_sql_test
}  // namespace lmw::maker
