// The seller bonus rules (a table of cases, also through the cash invoice's
// hooks), the statistics by seller and by goods over
// tests/reports/fixture/bonus.json, and the window from its menu row.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>

#include "base/Dates.h"
#include "docs/cash/Bonus.h"
#include "reports/ReportsFixture.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/statistics/StatBonus.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/statistics/ui/FormStatBonus.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace bonustest {

using namespace reports;

struct Lists {
  Lists(const char* z, const char* d, const char* notBonus) {
    globals().OperSetZ = QString::fromLatin1(z);
    globals().OperSetD = QString::fromLatin1(d);
    globals().GrSetNotBonus = QString::fromLatin1(notBonus);
  }
  ~Lists() { globals().OperSetZ = globals().OperSetD = globals().GrSetNotBonus = QString(); }
};

TEST(StatBonus, TheBonusRules) {
  struct Case {
    const char *z, *d, *notBonus;
    int group, seller;
    double kol, zcen, pcen, cen, sale, delivery;
  };
  const Case cases[] = {
      {";3;", "", "", 1, 3, 2, 100, 130, 120, 0.8, 0},       // R = 1.2: 2 % of the markup
      {";3;", "", "", 1, 3, 2, 100, 130, 125, 2, 0},         // R = 1.25: 1 % of the purchase
      {";3;", ";3;", "", 1, 3, 2, 100, 130, 120, 1.2, 0},    // both lists: the 3 % scale
      {"", ";3;", "", 1, 3, 2, 100, 130, 140, 2.4, 2},       // R = 1.3: 1.2 % of the purchase
      {"", ";3;", "", 1, 3, 2, 100, 110, 125, 0.6, 3},       // delivery: 0.1 x 2 x 15
      {"3;", "", "", 1, 3, 2, 100, 130, 120, 0, 0},          // no leading ";"
      {";5;3", "", "", 1, 3, 2, 100, 130, 120, 0, 0},        // no trailing ";"
      {";3;", "", ";1;", 1, 3, 2, 100, 130, 120, 0, 0},      // a group without bonus
      {";3;", "", "", 1, 3, 2, 0, 130, 120, 0, 0},           // purchase price 0
      {"", ";3;", "", 1, 3, 2, 0, 110, 125, 0, 3},           // ... still a delivery bonus
      {";3;", "", "", 1, 3, -2, 100, 130, 120, 0, 0},        // a return
      {";3;", "", "", 1, 3, 2, 100, 90, 95, -0.4, 0},        // below cost
      {";4;", "", "", 1, 3, 2, 100, 130, 120, 0, 0},         // another seller
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.z << " | " << c.d << " | " << c.notBonus << " cen " << c.cen);
    Lists l(c.z, c.d, c.notBonus);
    EXPECT_NEAR(CalcSaleBonus(c.group, c.seller, c.kol, c.zcen, c.pcen, c.cen), c.sale, 1e-9);
    EXPECT_NEAR(CalcDeliveryBonus(c.group, c.seller, c.kol, c.zcen, c.pcen, c.cen), c.delivery, 1e-9);
    // The cash invoice asks (group, operator, price, base price, purchase, kol).
    installSellerBonusRules();
    const SellerBonusHooks& h = sellerBonusHooks();
    ASSERT_TRUE(h.sale && h.delivery);
    EXPECT_NEAR(h.sale(c.group, c.seller, c.cen, c.pcen, c.zcen, c.kol), c.sale, 1e-9);
    EXPECT_NEAR(h.delivery(c.group, c.seller, c.cen, c.pcen, c.zcen, c.kol), c.delivery, 1e-9);
  }
  sellerBonusHooks() = {};
}

struct Store {
  test::ReportEnv env;
  Lists lists{";3;", ";4;", ";5;"};
  Store() {
    test::writeSalesStore("bonus.json");
    operList().Clear();
    for (auto [kod, name] : {std::pair{0, "Админ"}, {3, "Продавец"}, {4, "Кассир"}}) {
      TProt op;
      op.setKod(kod);
      op.setName(QString::fromUtf8(name));
      operList().Add(TOperElem::CreateNew(op));
    }
  }
  ~Store() { operList().Clear(); }
};

TEST(StatBonus, BySellerAndByGoods) {
  Store st;
  TStatBonusRun r;
  r.DatB = EncodeDateSafe(1, 3, 24);
  r.DatE = EncodeDateSafe(15, 3, 24);  // the 15th's invoice is left out
  r.WorkByOper();
  ASSERT_EQ(r.StGRep1.size(), 2u);
  // By name: Кассир (4) on the raised scale, Продавец (3); the return lowers
  // the turnover only, group 5 earns nothing.
  EXPECT_EQ(r.StGRep1[0]->NameOper, QStringLiteral("Кассир"));
  EXPECT_NEAR(r.StGRep1[0]->SumBonus1, 0.03 * 2 * 10, 1e-9);
  EXPECT_NEAR(r.StGRep1[0]->SumBonus2, 3, 1e-9);
  EXPECT_EQ(r.StGRep1[1]->CodeOper, 3);
  EXPECT_NEAR(r.StGRep1[1]->SumBonus1, 0.8, 1e-9);
  // Invoice 4: one more line of glue, group 5 (no bonus).
  EXPECT_EQ(r.StGRep1[1]->DocCount, 2);
  EXPECT_NEAR(r.StGRep1[1]->DocSum, 240 + 240 - 120 + 120, 1e-9);
  r.Sel = -1;
  r.WorkByTov();
  ASSERT_EQ(r.StGRep2.size(), 3u);
  EXPECT_EQ(r.LabInfo2, QStringLiteral("Бонусы 1 / 3 / 4"));
  // By name, equal names in the order met: paper of 3, paper of 4, glue of 3;
  // the second glue line joins its row, looking at that row alone.
  EXPECT_EQ(r.StGRep2[1]->key, 4);
  EXPECT_EQ(r.StGRep2[2]->name, QStringLiteral("Клей"));
  EXPECT_NEAR(r.StGRep2[2]->kol, 3, 1e-9);
  EXPECT_NEAR(r.StGRep2[2]->czg, 3 * 120, 1e-9);
  EXPECT_EQ(r.RowsLookedAt(), 1);
  r.Sel = 4;
  r.WorkByTov();
  ASSERT_EQ(r.StGRep2.size(), 1u);
  EXPECT_EQ(r.StGRep2[0]->seller, QStringLiteral("Кассир"));
}

TEST(StatBonus, WindowFromItsMenuRowOpensOnAll) {
  Store st;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  QObject mainWin;
  QObject* last = nullptr;
  shell::MenuHooks h;
  h.right = [](int) { return true; };
  h.show = [&](QObject* w, bool) { last = w; };
  shell::TMainMenu menu(&mainWin, reg, std::move(h));
  ASSERT_NE(shell::FindMenuRow(u"MenuStatBonus"), nullptr);
  menu.Click(QStringLiteral("MenuStatBonus"));
  ASSERT_NE(last, nullptr);
  std::unique_ptr<QObject> own(last);
  auto* w = qobject_cast<TFormStatBonus*>(last);
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->ComBoxOper->currentText(), QStringLiteral("(все)"));
  EXPECT_EQ(w->DTPDatBegin->date(), QDate(2024, 3, 1));
  w->DTPDatEnd->setDate(QDate(2024, 3, 16));
  w->ButRef->click();
  EXPECT_EQ(w->StGRep1->rowCount(), 2);
  w->PControl->setCurrentWidget(w->TSRep2);
  w->ButRef->click();
  EXPECT_EQ(w->StGRep2->rowCount(), 3);
  EXPECT_TRUE(w->LabInfo2->text().startsWith(QStringLiteral("Бонусы ")));
  test::windowShot(w, QStringLiteral("MenuStatBonus"));
  w->close();
}

}  // namespace bonustest
}  // namespace lmw
