// The windows built on the sales dynamics keep their options under their
// own names: what the dynamics window saved does not open the purchases
// dynamics or the spread of expenses and incomes, and each gets its own back.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/dynamics/ui/FormDinamSale.h"
#include "reports/sales/dynamics/ui/FormDinamSaleDopA.h"

namespace lmw {
namespace {

using namespace reports;

TEST(DinamOptions, EachDynamicsWindowRestoresItsOwnOptions) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  test::KlientDirectory dir;
  {
    TFormDinamSale d;
    d.EdName->setText(QStringLiteral("чай"));
    d.close();
  }
  {
    TFormDinamSale again;
    EXPECT_EQ(again.EdName->text(), QStringLiteral("чай"));
    TFormDinamSaleDopA dopA;
    EXPECT_EQ(dopA.objectName(), QStringLiteral("FormDinamSaleDopA"));
    EXPECT_EQ(dopA.EdName->text(), QString());
    TFormDinamPk pk;
    EXPECT_EQ(pk.EdName->text(), QString());
    dopA.EdName->setText(QStringLiteral("кофе"));
    dopA.close();
    pk.EdName->setText(QStringLiteral("сахар"));
    pk.close();
  }
  TFormDinamSaleDopA dopA;
  EXPECT_EQ(dopA.EdName->text(), QStringLiteral("кофе"));
  TFormDinamPk pk;
  EXPECT_EQ(pk.EdName->text(), QStringLiteral("сахар"));
  TFormDinamSale d;
  EXPECT_EQ(d.EdName->text(), QStringLiteral("чай"));
}

}  // namespace
}  // namespace lmw
