// The client and goods portraits over tests/reports/fixture/portret.json:
// the rows of a client (both sides of one goods item, equal names apart,
// the rate, right 31, a client group), the buyers of one goods item (the
// detail threshold, prices and invoices apart, the start stock), the golden
// texts, and the windows from their menu rows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/selections/Portrets.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/selections/ui/FormRepPortret.h"
#include "shell/ParamRec.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace portraittest {

using namespace reports;

// The printed text's lines.
QStringList printed(const QString& printFN) {
  return cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + printFN)).split(QStringLiteral("\r\n"));
}

QString m12(double v) { return QString::number(v, 'f', 2).rightJustified(12); }

struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("portret.json");
    d = std::make_unique<test::KlientDirectory>();
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
    p.k = -1;
    p.k_set.clear();
    SetRepAccount(p, -1, {});
  }
};

TEST(Portraits, TheClientsGoodsBothWays) {
  Store st;
  ParamRec().k = 1001;
  TRepPortretKl r;
  r.Work();
  // Two goods named alike stay apart; 7003 was only delivered.
  ASSERT_EQ(r.StGRep.size(), 3u);
  std::map<double, const TPortretKlRow*> by;
  for (const auto& x : r.StGRep) by[x->nn] = x.get();
  ASSERT_TRUE(by.count(7001) && by.count(7002) && by.count(7003));
  // Sold 15 at 5, 12 at 6 at rate 2 and 15 at 5; the invoice on the end date
  // is left out. Delivered 5 at 3 at rate 2 (the receipt of February is
  // before the period).
  EXPECT_DOUBLE_EQ(by[7001]->kol, 42);
  EXPECT_DOUBLE_EQ(by[7001]->sum, 75 + 144 + 75);
  EXPECT_DOUBLE_EQ(by[7001]->cen, 5);
  EXPECT_DOUBLE_EQ(by[7001]->czg, 30);
  EXPECT_DOUBLE_EQ(by[7002]->kol, 2);
  EXPECT_DOUBLE_EQ(by[7003]->kol, 0);
  EXPECT_DOUBLE_EQ(by[7003]->czg, 12);
  // In the currency: the prices as written.
  r.RGValRub = 1;
  r.Work();
  for (const auto& x : r.StGRep)
    if (x->nn == 7001) { EXPECT_DOUBLE_EQ(x->sum, 75 + 72 + 75); }
  // Without right 31 the deliveries count their quantity only.
  {
    test::WithoutRight31 op;
    r.RGValRub = 0;
    r.Work();
    for (const auto& x : r.StGRep) EXPECT_DOUBLE_EQ(x->czg, 0);
    EXPECT_TRUE(QFile::exists(globals().DirTemp + QStringLiteral("/port_kl-FormRepPortretKl.txt")));
  }
  // A client group takes each of its clients.
  ParamRec().k = 101;
  r.CBoxPN = false;
  r.Work();
  double sold = 0;
  for (const auto& x : r.StGRep) sold += x->kol;
  EXPECT_DOUBLE_EQ(sold, 42 + 2 + 3);
  r.CBoxPN = true;
  r.RGValRub = 0;
  ParamRec().k = 1001;
  r.Work();
  test::salesGolden(r.PrintFN, QStringLiteral("port_kl-1001"));
  // Six lines of three goods: each later line of a goods item looks at its
  // own row alone, not at the rows listed before it.
  EXPECT_EQ(r.RowsLookedAt(), 3);
  // The lines worked by hand from the documents, at rate 2 where the
  // document has it: 7002 sold 2 at 4; 7001 delivered 5 at 3 x 2, sold
  // 15 x 5 + 12 x 6 x 2 + 15 x 5 = 294 for 42; 7003 delivered 4 at 1.5 x 2.
  // The number in 5 and ".", the name in 36, then per side the quantity in
  // 10, the average price and the sum in 12 ("- " without a quantity).
  const auto side = [](double kol, double sum) {
    return QString::number(kol).rightJustified(10) + (kol == 0 ? QStringLiteral("- ").rightJustified(12) : m12(sum / kol)) + m12(sum);
  };
  const QStringList want{QStringLiteral("    1.") + QStringLiteral("Бумага").leftJustified(36) + side(0, 0) + side(2, 8),
                         QStringLiteral("    2.") + QStringLiteral("Бумага").leftJustified(36) + side(5, 30) + side(42, 294),
                         QStringLiteral("    3.") + QStringLiteral("Клей").leftJustified(36) + side(4, 12) + side(0, 0),
                         QString(),
                         QStringLiteral("Итого : ").rightJustified(42) + QString(22, QLatin1Char(' ')) + m12(42) +
                             QString(22, QLatin1Char(' ')) + m12(302)};
  const QStringList text = printed(r.PrintFN);
  const qsizetype at = text.indexOf(want[0]);
  ASSERT_GE(at, 0) << text.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(text.mid(at, want.size()).join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString());
}

TEST(Portraits, TheBuyersOfOneGoodsItem) {
  Store st;
  struct Case {
    const char* what;
    double gran;
    bool byInvoice;
    std::vector<std::tuple<int, double, double>> rows;  // Kod, Kol, Cen
    // The lines that joined a row made before them: each looks at that row
    // alone, not at the buyers listed before it.
    int64_t looked;
  };
  const Case cases[] = {
      {"every sale detailed", 0, false, {{1001, 30, 5}, {1001, 12, 6}, {1003, 10, 7}, {1002, 3, 5}}, 1},
      {"by invoice", 0, true, {{1001, 15, 5}, {1001, 15, 5}, {1001, 12, 6}, {1003, 10, 7}, {1002, 3, 5}}, 0},
      {"up to 10 gathered", 10, false, {{1001, 30, 5}, {-1, 13, (30.0 * 5 / 10 * 0 + 85.0) / 13}, {1001, 12, 6}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRepPortretTov r;
    r.Model = 7001;
    r.ModelName = QStringLiteral("Бумага");
    r.Gran = c.gran;
    r.CBoxVideoNkl = c.byInvoice;
    r.RGValRub = 1;
    r.Work();
    ASSERT_EQ(r.StGRep.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(r.StGRep[i]->Kod, std::get<0>(c.rows[i])) << i;
      EXPECT_DOUBLE_EQ(r.StGRep[i]->Kol, std::get<1>(c.rows[i])) << i;
      EXPECT_NEAR(r.StGRep[i]->Cen, std::get<2>(c.rows[i]), 1e-9) << i;
    }
    EXPECT_EQ(r.RowsLookedAt(), c.looked);
  }
  // A type ticked in both lists is left out; the account choice holds.
  TRepPortretTov r;
  r.Model = 7001;
  r.TypesYes = {1};
  r.TypesNot = {1};
  r.Work();
  EXPECT_TRUE(r.StGRep.empty());
  r.TypesYes.clear();
  r.TypesNot.clear();
  SetRepAccount(ParamRec(), 2, {});
  r.Work();
  ASSERT_EQ(r.StGRep.size(), 1u);
  EXPECT_EQ(r.StGRep[0]->Kod, 1003);
  SetRepAccount(ParamRec(), -1, {});
  // The start stock: the opening 100, the February receipt 20, the sale 4.
  r.Model = 7001;
  r.ModelName = QStringLiteral("Бумага");
  r.BzMip = 10;
  r.CBoxOst = true;
  r.Gran = 10;
  r.Work();
  EXPECT_DOUBLE_EQ(r.StartStock, 116);
  test::salesGolden(r.PrintFN, QStringLiteral("port_tv-gran10"));
  // The lines worked by hand: ИВАНОВ 15 + 15 at 5; ПЕТРОВ's 3 at 5 and
  // СИДОРОВ's 10 at 7 gathered, 85 for 13; ИВАНОВ 12 at 6 at rate 2. The
  // number in 5 and ".", the name in 36, packs of 10 "packs/rest" in 10, the
  // quantity in 10, the price and the sum in 12; the total under them.
  const auto row = [](const char* n, const char* name, const char* packs, double kol, double cen, double sum) {
    return QString::fromUtf8(n).rightJustified(5) + QLatin1Char('.') + QString::fromUtf8(name).leftJustified(36) +
           QString::fromUtf8(packs).rightJustified(10) + QString::number(kol).rightJustified(10) + m12(cen) + m12(sum);
  };
  const QStringList want{row("1", "ИВАНОВ", " 3/ 0", 30, 5, 150), row("2", "Прочие покупатели", " 1/ 3", 13, 85.0 / 13, 85),
                         row("3", "ИВАНОВ", " 1/ 2", 12, 6, 144), QString(),
                         QStringLiteral("Итого : ").rightJustified(42) + QStringLiteral(" 5/ 5").rightJustified(10) +
                             QStringLiteral("55").rightJustified(10) + QString(12, QLatin1Char(' ')) + m12(379)};
  const QStringList text = printed(r.PrintFN);
  EXPECT_TRUE(text.contains(QStringLiteral(" Начальный остаток ") + QStringLiteral("116").rightJustified(12)));
  const qsizetype at = text.indexOf(want[0]);
  ASSERT_GE(at, 0) << text.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(text.mid(at, want.size()).join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString());
}

TEST(Portraits, WindowsFromTheirMenuRows) {
  Store st;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  QObject mainWin;
  QObject* last = nullptr;
  shell::MenuHooks h;
  h.right = [](int) { return true; };
  h.show = [&](QObject* w, bool) { last = w; };
  shell::TMainMenu menu(&mainWin, reg, std::move(h));
  for (const char* row : {"MenuPortretKl", "MenuPortretKlCopy", "MenuPortretTov"}) {
    SCOPED_TRACE(row);
    ASSERT_NE(shell::FindMenuRow(QString::fromLatin1(row)), nullptr);
    last = nullptr;
    menu.Click(QString::fromLatin1(row));
    ASSERT_NE(last, nullptr);
    std::unique_ptr<QObject> own(last);
    auto* w = qobject_cast<TFormRepStandart*>(last);
    ASSERT_NE(w, nullptr);
    w->show();
    if (auto* t = qobject_cast<TFormRepPortretTov*>(w)) {
      EXPECT_EQ(t->Rep.Model, 0);
      t->EdGran->setText(QStringLiteral("abc"));
      EXPECT_FALSE(t->EdGranExit());
      t->EdGran->setText(QStringLiteral("10"));
      EXPECT_TRUE(t->EdGranExit());
      EXPECT_EQ(t->Rep.Gran, 10);
      t->Rep.Model = 7001;
    } else {
      EXPECT_NE(qobject_cast<TFormRepPortretKl*>(w), nullptr);
    }
    w->ButtonWork->click();
    EXPECT_TRUE(QFile::exists(w->PrintPath()));
    EXPECT_FALSE(w->MemoPrint->toPlainText().isEmpty());
    test::windowShot(w, QString::fromLatin1(row));
    w->close();
  }
}

}  // namespace portraittest
}  // namespace lmw
