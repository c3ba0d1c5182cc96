// The sales report by goods and prices over tests/reports/fixture/movet1.json:
// one line per goods and price pair, the ditto mark, lines per invoice and
// per receipt date, the payment dates, one document type, the operator
// without the purchase-price right, the name width; the golden text and the
// window from its menu row.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "base/Globals.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/movements/RepMoveT1.h"
#include "reports/sales/MenuOpener.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/movements/ui/FormRepMoveT1.h"
#include "reports/stock/StockTestSupport.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "store/NamedLists.h"

namespace lmw {
namespace movet1test {

using namespace reports;

struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("movet1.json");
    d = std::make_unique<test::KlientDirectory>();
    for (int t : {1, 2}) {
      namedLists().ProvNames[size_t(t - 1)].setNom(t);
      namedLists().ProvNames[size_t(t - 1)].setName(t == 1 ? QStringLiteral("Продажа") : QStringLiteral("Опт"));
    }
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 31, p.me = 3, p.ge = 24;
    SetRepAccount(p, -1, {});
    p.k = -1, p.k_set.clear();
  }
};

// [name, kol, purchase, sale, document] of the rows in order.
QStringList rowsOf(const TRepMoveT1& r) {
  QStringList out;
  for (const TRepMTSale& s : r.StGRep2)
    out << QStringLiteral("%1 %2 %3 %4 %5").arg(s.Name).arg(s.Kol).arg(s.ZCen).arg(s.RCen).arg(s.DNom);
  return out;
}

TEST(MoveT1, PairsDittoAndTotals) {
  Store st;
  TRepMoveT1 r;
  r.Work();
  EXPECT_EQ(r.PrintFN, QStringLiteral("movet1-FormRepMoveT1.txt"));
  // The tea at 15 of two invoices is one line; at 18 a second one.
  EXPECT_EQ(rowsOf(r), (QStringList{"Кофе 1 30 40 3", "Чай 5 10 15 2", "Чай 1 10 18 3"}));
  const QString ditto = QStringLiteral("----- \"\" -----     ");
  EXPECT_EQ(r.Text.filter(ditto).size(), 1);
  // 40 + 75 + 18 sold, 10 + 25 + 8 profit; the March sugar's invoice is of
  // February.
  EXPECT_TRUE(r.Text.contains(QStringLiteral("Итого ").rightJustified(82) + QStringLiteral("     133.00      43.00")));
  EXPECT_TRUE(r.Text.contains(QStringLiteral(" суммы в рублях / курс 1.00 /")));
  test::salesGolden(r.PrintFN, QStringLiteral("movet1-all"));
  // The goods lines worked by hand from the invoices, at their widths: the
  // name in 50 (the ditto mark right-aligned in 50 for the same goods), the
  // quantity in 10, then purchase and sale price, sale sum and profit in
  // 11.2 each.
  const auto line = [](const QString& name, double kol, double z, double c) {
    const auto m = [](double v) { return QString::number(v, 'f', 2).rightJustified(11); };
    return name + QString::number(kol).rightJustified(10) + m(z) + m(c) + m(kol * c) + m((c - z) * kol);
  };
  const QStringList lines{line(QStringLiteral("Кофе").leftJustified(50), 1, 30, 40),
                          line(QStringLiteral("Чай").leftJustified(50), 5, 10, 15),
                          line(ditto.rightJustified(50), 1, 10, 18)};
  const qsizetype head = r.Text.indexOf(QString(105, QLatin1Char('-'))) + 3;
  ASSERT_GT(head, 2);
  EXPECT_EQ(r.Text.mid(head, 3).join(QLatin1Char('\n')).toStdString(), lines.join(QLatin1Char('\n')).toStdString());
}

TEST(MoveT1, SplitsPaymentDatesTypesAndRight31) {
  Store st;
  {
    TRepMoveT1 r;
    r.CBoxDivDocNom = r.CBoxDocNom = true;
    r.Work();
    EXPECT_EQ(rowsOf(r), (QStringList{"Кофе 1 30 40 3", "Чай 2 10 15 1", "Чай 3 10 15 2", "Чай 1 10 18 3"}));
    EXPECT_EQ(r.Text.filter(QStringLiteral("----- \"\" -----")).size(), 2);
  }
  {
    TRepMoveT1 r;
    r.CBoxDatPr = true;
    r.Work();
    EXPECT_EQ(r.StGRep2.size(), 4u);
    EXPECT_TRUE(r.Text.filter(QStringLiteral(" 01.02.24")).size() == 1);
  }
  {
    // By payment date: the February invoice paid on the 5th counts, the one
    // paid in April does not.
    TRepMoveT1 r;
    r.CBoxADat = true;
    r.Work();
    EXPECT_EQ(rowsOf(r), (QStringList{"Кофе 1 30 40 3", "Сахар 5 4 6 4", "Чай 2 10 15 1", "Чай 1 10 18 3"}));
    EXPECT_TRUE(r.Text[2].startsWith(QStringLiteral(" Отчет о продажах по дате оплаты с 01.03.24 по 31.03.24.")));
  }
  {
    TRepMoveT1 r;
    r.KodProv = 2;
    r.ProvName = QStringLiteral("Опт");
    r.Work();
    EXPECT_EQ(rowsOf(r), (QStringList{"Кофе 1 30 40 3", "Чай 1 10 18 3"}));
  }
  {
    // Without right 31: purchase prices 0, profit equal to the sales sum.
    test::WithoutRight31 op;
    TRepMoveT1 r;
    r.EdCount = QStringLiteral("abc");  // names 50 wide
    r.Work();
    EXPECT_EQ(rowsOf(r), (QStringList{"Кофе 1 0 40 3", "Чай 5 0 15 2", "Чай 1 0 18 3"}));
    EXPECT_TRUE(r.Text.contains(QStringLiteral("Итого ").rightJustified(82) + QStringLiteral("     133.00     133.00")));
  }
}

TEST(MoveT1, WindowFromItsMenuRow) {
  Store st;
  test::SalesMenu menu;
  QPointer<TFormRepMoveT1> w = menu.open<TFormRepMoveT1>("MenuRepMoveT1");
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Отчет о продажах"));
  EXPECT_TRUE(w->BKl->isVisible());
  w->CBoxDocNom->setChecked(true);
  w->EdCount->setText(QStringLiteral("20"));
  w->ButtonWorkClick();
  const QString text = w->MemoPrint->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral(" Отчет о продажах с 01.03.24 по 31.03.24.")));
  EXPECT_TRUE(text.contains(QStringLiteral("Док.ном.")));
  EXPECT_EQ(w->Rep1().StGRep2.size(), 3u);
  test::windowShot(w, QStringLiteral("MenuRepMoveT1"));
  test::closeAndCheckFreed(w);
}

class MoveT1Sql : public test::StockSql {};

TEST_F(MoveT1Sql, RefusesWithMessage300) {
  env->boxes.rec.clear();
  TRepMoveT1 r;
  r.Work();
  EXPECT_TRUE(r.StGRep2.empty());
  ASSERT_EQ(env->boxes.rec.journal.size(), 1);
}

}  // namespace movet1test
}  // namespace lmw
