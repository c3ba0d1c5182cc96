// The sales by document types over tests/reports/fixture/movetp.json: two
// types counted, a third not, the end day not; a goods item sold at two
// prices valued at its first line's; the percentages of the last line; the
// same type twice; the golden text; the window from its menu row.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>

#include "base/Globals.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/movements/RepMoveTP.h"
#include "reports/sales/MenuOpener.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/movements/ui/FormRepMoveTP.h"
#include "reports/stock/StockTestSupport.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "store/NamedLists.h"

namespace lmw {
namespace salesbytypestest {

using namespace reports;

struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("movetp.json");
    d = std::make_unique<test::KlientDirectory>();
    for (int t : {1, 2, 3}) {
      namedLists().ProvNames[size_t(t - 1)].setNom(t);
      namedLists().ProvNames[size_t(t - 1)].setName(QStringLiteral("Тип %1").arg(t));
    }
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 31, p.me = 3, p.ge = 24;
  }
};

TEST(SalesByTypes, TwoTypesFirstPricesLastPercentages) {
  Store st;
  TRepMoveTPRun r;
  r.Kod1 = 1, r.Kod2 = 2;
  r.Name1 = QStringLiteral("Тип 1"), r.Name2 = QStringLiteral("Тип 2");
  r.Work();
  ASSERT_EQ(r.StGRep2.size(), 2u);
  EXPECT_EQ(r.StGRep2[0].Name, QStringLiteral("Кофе"));
  const TRepMTSale& tea = r.StGRep2[1];
  // 2 + 3 sold, valued at 10 and 15 of the first line; 18 % and 4 % of the
  // last.
  EXPECT_DOUBLE_EQ(tea.Kol, 5);
  EXPECT_DOUBLE_EQ(tea.ZCen, 10);
  EXPECT_DOUBLE_EQ(tea.RCen, 15);
  EXPECT_DOUBLE_EQ(tea.Proc1, 18);
  EXPECT_DOUBLE_EQ(tea.Proc2, 4);
  EXPECT_TRUE(r.Text.contains(QStringLiteral("|Чай                           |      5.00|     25.00|18.00|      4.50| 4.00|      1.00|")));
  EXPECT_TRUE(r.Text.contains(QString(43, QLatin1Char(' ')) + QStringLiteral("     35.00             5.50             1.00")));
  test::salesGolden(r.PrintFN, QStringLiteral("movet-types12"));
  // The whole table by hand: coffee 1 sold of type 1 at 40 over 30, 10 % of
  // its markup 10 and no second share; the tea as above; the totals of the
  // markups and both shares after 43 blanks; frames of 88.
  const QString frame(88, QLatin1Char('-'));
  const QStringList want{frame,
                         QStringLiteral("|Кофе                          |      1.00|     10.00|10.00|      1.00| 0.00|      0.00|"),
                         QStringLiteral("|Чай                           |      5.00|     25.00|18.00|      4.50| 4.00|      1.00|"),
                         frame,
                         QString(43, QLatin1Char(' ')) + QStringLiteral("     35.00") + QStringLiteral("5.50").rightJustified(17) +
                             QStringLiteral("1.00").rightJustified(17),
                         frame};
  const qsizetype at = r.Text.indexOf(want[1]) - 1;
  ASSERT_GE(at, 0) << r.Text.join('\n').toStdString();
  EXPECT_EQ(r.Text.mid(at, want.size()).join('\n').toStdString(), want.join('\n').toStdString());
  for (const QString& l : want) EXPECT_EQ(l.size(), l == want[4] ? 43 + 10 + 17 + 17 : 88);
}

TEST(SalesByTypes, OneTypeTwiceCountsOnceAndNoneGivesZeros) {
  Store st;
  TRepMoveTPRun r;
  r.Kod1 = r.Kod2 = 1;
  r.Work();
  ASSERT_EQ(r.StGRep2.size(), 2u);
  EXPECT_DOUBLE_EQ(r.StGRep2[1].Kol, 2);
  TRepMoveTPRun none;
  none.Kod1 = none.Kod2 = 7;
  none.Work();
  EXPECT_TRUE(none.StGRep2.empty());
  EXPECT_TRUE(none.Text.contains(QString(43, QLatin1Char(' ')) + QStringLiteral("      0.00             0.00             0.00")));
}

TEST(SalesByTypes, WindowFromItsMenuRowRunsOnLeavingTheConditions) {
  Store st;
  test::SalesMenu menu;
  QPointer<TFormRepMoveTP> w = menu.open<TFormRepMoveTP>("MenuRepSaleProv");
  ASSERT_NE(w, nullptr);
  w->show();
  ASSERT_EQ(w->ComBox1->count(), 3);
  w->ComBox2->setCurrentIndex(1);
  w->PCReport->setCurrentWidget(w->SheetPrint);
  EXPECT_EQ(w->Rep.Kod1, 1);
  EXPECT_EQ(w->Rep.Kod2, 2);
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" 2-й тип документов Тип 2")));
  test::windowShot(w, QStringLiteral("MenuRepSaleProv"));
  test::closeAndCheckFreed(w);
}

class SalesByTypesSql : public test::StockSql {};

TEST_F(SalesByTypesSql, RefusesWithMessage300) {
  env->boxes.rec.clear();
  TRepMoveTPRun r;
  r.Work();
  EXPECT_TRUE(r.StGRep2.empty());
  ASSERT_EQ(env->boxes.rec.journal.size(), 1);
}

}  // namespace salesbytypestest
}  // namespace lmw
