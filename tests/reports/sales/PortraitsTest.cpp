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

#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/Portrets.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/ui/FormHitSale.h"
#include "reports/sales/ui/FormRepPortret.h"
#include "shell/ParamRec.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace portraittest {

using namespace reports;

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
}

TEST(Portraits, TheBuyersOfOneGoodsItem) {
  Store st;
  struct Case {
    const char* what;
    double gran;
    bool byInvoice;
    std::vector<std::tuple<int, double, double>> rows;  // Kod, Kol, Cen
  };
  const Case cases[] = {
      {"every sale detailed", 0, false, {{1001, 30, 5}, {1001, 12, 6}, {1003, 10, 7}, {1002, 3, 5}}},
      {"by invoice", 0, true, {{1001, 15, 5}, {1001, 15, 5}, {1001, 12, 6}, {1003, 10, 7}, {1002, 3, 5}}},
      {"up to 10 gathered", 10, false, {{1001, 30, 5}, {-1, 13, (30.0 * 5 / 10 * 0 + 85.0) / 13}, {1001, 12, 6}}},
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
