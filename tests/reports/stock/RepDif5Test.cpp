// Report (5) over the database's shortage protocol written by the data
// module's writer: the end day excluded, rows without a code dropped or
// kept as ID + 1000000, small codes dropped, goods totals, the lost profit
// of both prices, empty in file mode, and the modal entry for one client
// and day.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QTimer>

#include "base/CodePage.h"
#include "base/DateTime.h"
#include "db/dm/Journals.h"
#include "db/TableRecords.h"
#include "reports/stock/orders/RepDif.h"
#include "reports/stock/OrderTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ui/orders/FormRepDif.h"

namespace lmw {
namespace {

using namespace reports;

class RepDif5 : public test::StockSql {
 protected:
  void SetUp() override {
    test::StockSql::SetUp();
    TParamRec& p = ParamRec();
    p.db = 5, p.mb = 3, p.gb = 24;
    p.de = 6, p.me = 3, p.ge = 24;
    p.k = -1;
    p.k_set.clear();
    add(5, 7001, "Бумага", 2, 3, 5, 1001, 1);
    add(5, 7001, "Бумага", 1, 3, 5, 1002, 1);
    add(5, 0, "Без кода", 4, 1, 2, 1001, 1);
    add(5, 500, "Мелкий код", 1, 1, 2, 1001, 1);
    add(6, 7001, "Бумага", 9, 3, 5, 1001, 1);  // the end day
    add(5, 7002, "Клей", 2, 0, 4, 1001, 2);    // no purchase price anywhere
  }
  static void add(int d, int nn, const char* name, double kol, double z, double r, int kl, int sh) {
    TProtDifCenPlus2 x;
    x.D = fromQDate(QDate(2024, 3, d));
    x.NN = nn;
    x.Name = QString::fromUtf8(name);
    x.Kol = kol, x.ZCen = z, x.RCen = r, x.CodeKl = kl, x.CodeSh = sh;
    DataModJournals().InsertProtDif(x);
  }
  static QStringList rows(const TRepDif& r) {
    QStringList out;
    for (const auto& x : r.Rows3)
      out << QStringLiteral("%1 %2 %3/%4").arg(x.Rec.NN()).arg(x.Rec.Kol()).arg(x.Rec.CodeKl()).arg(x.Rec.CodeSh());
    return out;
  }
};

TEST_F(RepDif5, ReadsThePeriodWithoutItsEnd) {
  TRepDif r(5);
  r.Work();
  EXPECT_EQ(rows(r).join(", "), QStringLiteral("7001 2 1001/1, 7001 1 1002/1, 7002 2 1001/2"));
  EXPECT_EQ(r.PrintFN, QStringLiteral("repdif5-FormRepDif5.txt"));
  test::expectGolden(r.PrintFN, QStringLiteral("repdif5-period.txt"));
  const QString text = cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/") + r.PrintFN));
  // (5 - 3) x 3; the glue has no purchase price.
  EXPECT_TRUE(text.contains(QStringLiteral(" Упущенная прибыль :         6.00 /        14.00"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("  05.03.24    7001 Бумага")));
  EXPECT_EQ(r.StGrid.cols, 9);
  EXPECT_EQ(r.StGrid.cell(3, 4), QStringLiteral("   Итого"));
}

TEST_F(RepDif5, TotalsByGoodsAndRowsWithoutCodes) {
  TRepDif t(5);
  t.CBoxItogT = true;
  t.Work();
  EXPECT_EQ(rows(t).join(", "), QStringLiteral("7001 3 1001/1, 7002 2 1001/2"));
  EXPECT_TRUE(t.StGrid.cell(7, 1).isEmpty());
  TRepDif n(5);
  n.CBoxNotCode = true;
  n.Work();
  ASSERT_EQ(n.Rows3.size(), 4u);
  EXPECT_GT(n.Rows3[0].Rec.NN(), 1000000);  // "Без кода" sorts first
  EXPECT_EQ(n.Rows3[0].Rec.Kol(), 4);
  TRepDif a(5);
  a.sh = 2;
  a.Work();
  EXPECT_EQ(rows(a).join(", "), QStringLiteral("7002 2 1001/2"));
}

TEST_F(RepDif5, EmptyInFileMode) {
  globals().FlagSQL = false;
  TRepDif r(5);
  r.Work();
  EXPECT_TRUE(r.Rows3.empty());
  EXPECT_EQ(r.StGrid.rows, 2);
  globals().FlagSQL = true;
}

TEST_F(RepDif5, ModalForOneClientAndDay) {
  TFormRepDif* w = nullptr;
  QStringList seen;
  QTimer::singleShot(0, [&] {
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isModal());
    w->ButtonWork->click();
    seen = rows(*w->Rep);
    w->close();
  });
  ShowRepDif5ForDay(nullptr, 1002, fromQDate(QDate(2024, 3, 5)) + 0.75, &w);
  const TParamRec& p = ParamRec();
  EXPECT_EQ(QStringLiteral("%1.%2.%3-%4.%5.%6").arg(p.db).arg(p.mb).arg(p.gb).arg(p.de).arg(p.me).arg(p.ge),
            QStringLiteral("5.3.24-6.3.24"));
  EXPECT_EQ(seen.join(", "), QStringLiteral("7001 1 1002/1"));
}

}  // namespace
}  // namespace lmw
