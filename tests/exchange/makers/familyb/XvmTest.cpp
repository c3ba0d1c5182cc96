// The Тулмен report: the print equals the reference after its stamp line
// for both kinds and the manager choices; a buyer with returns only shows
// "- " and no percent; the grid numbers the rows within a buyer; the SQL
// mode refuses the run.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "common/office/ReportFrame.h"
#include "shell/ParamRec.h"
#include "SaleLinesEnv.h"
#include "exchange/makers/engine/MakerReport.h"

namespace lmw::maker {
namespace xvm_test {

QJsonArray heads() {
  const TParamRec& p = CurParamRec();
  QStringList memo;
  KSSetToMemo(p.h, p.h_set, memo);
  KlSelToMemo(p.k, p.k_set, memo);
  QJsonArray a;
  for (const QString& l : memo) a.append(l);
  return a;
}

QString afterStamp(const QString& text) { return text.mid(text.indexOf(QStringLiteral("\r\n")) + 2); }

TEST(XvmReport, ThePrintEqualsTheReferenceForEachKindAndManager) {
  test::SaleLinesEnv t;
  globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
  for (const char* vid : {"количество", "суммы"})
    for (int mg : {1000, 0, 3}) {
      SCOPED_TRACE(std::string(vid) + " " + std::to_string(mg));
      MakerRun r = t.run("TFormRepSaleXvm");
      r.settings.values[QStringLiteral("Vid")] = QString::fromUtf8(vid);
      r.settings.values[QStringLiteral("Mg")] = QString::number(mg);
      RunMakerReport(r);
      QJsonObject a = test::saleLinesArgs("xvm");
      a[QStringLiteral("heads")] = heads();
      a[QStringLiteral("vid")] = QString::fromUtf8(vid);
      a[QStringLiteral("mg")] = mg;
      const auto ref = test::saleLinesReference(a);
      EXPECT_TRUE(r.PrintPath().endsWith(QStringLiteral("/saleRA-FormRepSaleXvm.txt")));
      test::expectSameLines(afterStamp(cp::fromCp1251(test::readFile(r.PrintPath()))),
                            cp::fromCp1251(ref.value(QStringLiteral("text"))));
    }
}

TEST(XvmReport, ReturnsOnlyAndTheGrid) {
  test::SaleLinesEnv t;
  MakerRun r = t.run("TFormRepSaleXvm");
  RunMakerReport(r);
  const QString text = cp::fromCp1251(test::readFile(r.PrintPath()));
  // Buyer 1004 returned coffee only: sale "- ", percent "- ", its subtotal without a percent.
  const qsizetype at = text.indexOf(QStringLiteral("Кофе Бодрость"), text.indexOf(QStringLiteral("\r\n\r\n\r\n")));
  ASSERT_GT(at, 0);
  EXPECT_TRUE(text.contains(QStringLiteral("Кофе Бодрость").leftJustified(50) + QLatin1Char(' ') +
                            QStringLiteral("- ").rightJustified(12) + QStringLiteral("2.50").rightJustified(12) +
                            QStringLiteral("- ").rightJustified(12)));
  const reports::RepGrid& g = r.grid;
  ASSERT_EQ(g.cols, 5);
  EXPECT_EQ(g.fixedRows, 1);
  EXPECT_EQ(g.cell(1, 0), QStringLiteral("Наименование"));
  EXPECT_EQ(g.cell(1, 1), QStringLiteral("Магазин у дома"));  // the first buyer's name row
  EXPECT_EQ(g.cell(0, 2), QStringLiteral("1"));
  EXPECT_EQ(g.cell(0, 3), QStringLiteral("2"));
  EXPECT_EQ(g.cell(1, g.rows - 1), QStringLiteral("Общий итог :"));
}

class XvmSql : public test::SaleLinesSqlFixture {};

TEST_F(XvmSql, TheRunIsRefused) {
  MakerRun r = run("TFormRepSaleXvm");
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
}

}  // namespace xvm_test
}  // namespace lmw::maker
