// The standing orders by buyer ("Заказ"), their feasibility against the raw
// materials ("Оценка выполнимости заказа", "fdrep-"), the invoice filled from
// a buyer's order, the lock against a second opener, and the raw material
// availability report ("RZFood-"); every file read back by production.py.
#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "ProductionFixture.h"
#include "base/text/CodePage.h"
#include "clients/KlientLookups.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "production/recipes/RepZFood.h"
#include "production/recipes/ZFood.h"
#include "production/recipes/ui/FormListBz3.h"
#include "production/recipes/ui/FormNklFood.h"
#include "production/recipes/ui/FormRepZFood.h"
#include "production/recipes/ui/FormZFood.h"
#include "production/ui/ProductionWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"

namespace lmw::test {

void shot(QWidget* w, const QString& name);

namespace {

QJsonObject zNorm(int n, double product, const QJsonArray& lines) {
  return QJsonObject{{"n", n},  {"d", 1},        {"m", 3},
                     {"g", 24}, {"f2", 1},       {"marker", true},
                     {"product", QJsonObject{{"nn", product}, {"name", "Торт"}}}, {"lines", lines}};
}
QJsonObject zLine(double nn, double kol, const char* name) {
  return QJsonObject{{"nn", nn}, {"kol", kol}, {"name", QString::fromUtf8(name)}};
}

// Flour 5 on account 0 in two batches (2 and 3), sugar 1 on account 1 only;
// a cake takes 1 flour; a pie 1 flour and 1 sugar by its first norm, 0.5
// flour by its newer one, the norm it is made by.
QJsonObject orderStore(const QJsonArray& orders = {}) {
  QJsonArray stock{card(0, "", 0, 0, {}),
                   card(1500, "Торт", 20, 30, {{"0", 3}}),
                   card(1600, "Пирог", 20, 30, {{"0", 3}}),
                   card(1011, "Мука", 2, 3, {{"0", 2}}),
                   card(1011, "Мука", 2.5, 3, {{"0", 3}}),
                   card(1012, "Сахар", 3, 4, {{"1", 1}})};
  QJsonArray norms{zNorm(1, 1500, {zLine(1011, 1, "Мука")}),
                   zNorm(2, 1600, {zLine(1011, 1, "Мука"), zLine(1012, 1, "Сахар")}),
                   zNorm(3, 1600, {zLine(1011, 0.5, "Мука")})};
  QJsonObject d{{"whole", true},
                {"stock", stock},
                {"opening", stock},
                {"norms", norms},
                {"foodlist", QJsonArray{QJsonObject{{"nn", 1500}, {"name", "Торт"}, {"cen1", 100}},
                                        QJsonObject{{"nn", 1600}, {"name", "Пирог"}, {"cen1", 60}}}}};
  if (!orders.isEmpty()) d.insert("zfood", orders);
  return d;
}

QJsonObject zRec(double nn, const char* name, int kl, double kol) {
  return QJsonObject{{"nn", nn}, {"name", QString::fromUtf8(name)}, {"codekl", kl}, {"kol", kol}};
}

}  // namespace

class ZFood : public ProductionFile {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  std::function<int32_t(int, int32_t)> oldPicker;

  void SetUp() override {
    ProductionFile::SetUp();
    registerProductionWindows(reg);
    oldPicker = klientPicker();
    source.names[1200] = QStringLiteral("Кафе");
    source.names[1300] = QStringLiteral("Столовая");
  }
  void TearDown() override {
    for (auto& w : shown)
      if (w) delete w.data();
    klientPicker() = oldPicker;
    globals().FlagSQL = false;
    globals().UseCode = false;
    ProductionFile::TearDown();
  }
  QObject* openFromMenu(const char* name, const QString& caption) {
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) {
      shown.push_back(w);
      static_cast<QWidget*>(w)->show();
    };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    auto* a = new QAction(caption, &mainWin);
    a->setObjectName(QString::fromLatin1(name));
    menu.Actions()[a->objectName()] = a;
    const size_t before = shown.size();
    menu.Click(a->objectName(), a);
    return shown.size() == before ? nullptr : shown.back().data();
  }
  static void typeCell(TStGGrid* g, int row, int col, const QString& value) {
    g->setFocus();
    g->GoToInd(row);
    g->SetCol(col);
    QTest::keyClicks(g, value.left(1));
    ASSERT_NE(g->Editor(), nullptr) << "the cell did not open for typing";
    g->Editor()->setText(value);
    QTest::keyClick(g->Editor(), Qt::Key_Return);
  }
};

TEST_F(ZFood, TheMenuRowEditsTheOrdersWhichReachTheFileWholeOnClosing) {
  writeStore(orderStore());
  auto* w = dynamic_cast<TFormZFood*>(openFromMenu("MenuZFood", QStringLiteral("Заказ")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(oracle()["zfood_bytes"].toInt(), 0);  // created empty on opening
  EXPECT_EQ(w->StGZakaz->ColCount(), 2);
  // Products through the finished products picker, buyers through the
  // client directory.
  for (double code : {1600.0, 1500.0}) {
    QTimer::singleShot(0, [&] {
      TFormListBz3& p = w->FormLFood();
      for (int i = 0; i < p.StGColBaza->Count(); ++i)
        if (p.Item(i)->b.model() == code) p.StGColBaza->GoToInd(i);
      p.ButSelClick();
    });
    w->MenuInsTov->trigger();
  }
  int32_t buyer = 1200;
  klientPicker() = [&](int, int32_t) { return buyer; };
  w->MenuInsKl->trigger();
  buyer = 1300;
  w->MenuInsKl->trigger();
  w->MenuInsKl->trigger();  // already there: nothing
  ASSERT_EQ(w->StGZakaz->Count(), 2);
  ASSERT_EQ(w->StGZakaz->ColCount(), 4);
  EXPECT_EQ(w->StGZakaz->Cells(2, 0), QStringLiteral("Кафе"));
  EXPECT_EQ(w->StGZakaz->Cells(0, 1).trimmed(), QStringLiteral("Пирог"));  // sorted by name
  // Cells typed: the cake 2 for the cafe, 3 for the canteen; the pie 1.5.
  ASSERT_NO_FATAL_FAILURE(typeCell(w->StGZakaz, 1, 2, QStringLiteral("2")));
  ASSERT_NO_FATAL_FAILURE(typeCell(w->StGZakaz, 1, 3, QStringLiteral("3")));
  ASSERT_NO_FATAL_FAILURE(typeCell(w->StGZakaz, 0, 2, QStringLiteral("1.5")));
  ASSERT_NO_FATAL_FAILURE(typeCell(w->StGZakaz, 0, 2, QStringLiteral("abc")));  // keeps 1.5
  EXPECT_EQ(w->StGZakaz->Cells(1, 2).trimmed(), QStringLiteral("5"));
  EXPECT_EQ(w->StGZakaz->Cells(2, 1).trimmed(), QStringLiteral("1.50"));
  EXPECT_EQ(w->StGZakaz->Cells(3, 1).trimmed(), QStringLiteral("-"));
  shot(w, QStringLiteral("zfood"));
  w->close();
  QApplication::processEvents();
  const QJsonObject o = oracle();
  EXPECT_EQ(o["zfood_bytes"].toInt(), 7 * 103);
  const QJsonArray z = o["zfood"].toArray();
  const struct {
    double nn;
    const char* name;
    int kl;
    double kol;
  } want[] = {{1600, "Пирог", -1, 0}, {1500, "Торт", -1, 0}, {-1, "", 1200, 0}, {-1, "", 1300, 0},
              {1500, "", 1200, 2},    {1500, "", 1300, 3},   {1600, "", 1200, 1.5}};
  ASSERT_EQ(z.size(), 7);
  for (int i = 0; i < 7; ++i) {
    const QJsonObject r = z[i].toObject();
    EXPECT_EQ(r["nn"].toDouble(), want[i].nn) << i;
    EXPECT_EQ(r["name"].toString(), QString::fromUtf8(want[i].name)) << i;
    EXPECT_EQ(r["codekl"].toInt(), want[i].kl) << i;
    EXPECT_EQ(r["kol"].toDouble(), want[i].kol) << i;
    EXPECT_EQ(r["cen"].toDouble(), 0) << i;
  }
}

TEST_F(ZFood, ClearingAndDeletingChangeTheRecordsAsTheMenuSays) {
  writeStore(orderStore({zRec(1500, "Торт", -1, 0), zRec(-1, "", 1200, 0), zRec(-1, "", 1300, 0),
                         zRec(1500, "", 1200, 2), zRec(1500, "", 1300, 3)}));
  TZFood z;
  z.LoadZakaz();
  ASSERT_EQ(z.ColCount, 4);
  EXPECT_EQ(z.GetItKol(1500), 5);
  z.ClearKl(2);
  EXPECT_EQ(z.CellText(2, 0).trimmed(), QStringLiteral("-"));
  EXPECT_EQ(z.GetItKol(1500), 3);
  EXPECT_EQ(z.ZList.size(), 5u);
  z.DelKl(3);
  EXPECT_EQ(z.ColCount, 3);
  EXPECT_EQ(z.ZList.size(), 3u);
  EXPECT_EQ(z.Rows.size(), 1u);
  z.DelKl(1);  // the total column is no buyer: nothing
  EXPECT_EQ(z.ZList.size(), 3u);
  z.DelTov(0);
  EXPECT_TRUE(z.Rows.empty());
  EXPECT_EQ(z.ZList.size(), 1u);
}

TEST_F(ZFood, FeasibilityListsOnlyWhatIsShortOfTheDefaultAccount) {
  writeStore(orderStore());
  // Flour 5 on account 0; sugar has no stock there and is never listed.
  const struct {
    const char* name;
    std::vector<TRecZFood> orders;
    int32_t buyer;
    std::vector<double> dif;
  } cases[] = {
      {"cake 5 of 5", {}, -1, {}},
      {"cake 5.5", {}, -1, {0.5}},
      {"pie 12: its newest norm only, 6 flour", {}, -1, {1}},
      {"other buyer only", {}, 1300, {}},
  };
  std::vector<std::vector<TRecZFood>> orders(4);
  const auto rec = [](double nn, int32_t kl, double kol) {
    TRecZFood r;
    r.setNN(nn);
    r.setCodeKl(kl);
    r.setKol(kol);
    return r;
  };
  orders[0] = {rec(1500, 1200, 5)};
  orders[1] = {rec(1500, 1200, 5.5)};
  orders[2] = {rec(1600, 1200, 12)};
  orders[3] = {rec(1500, 1200, 9), rec(1500, 1300, 1)};
  for (size_t i = 0; i < 4; ++i) {
    const std::vector<TElemZR> rows = TestZakaz(orders[i], cases[i].buyer);
    ASSERT_EQ(rows.size(), cases[i].dif.size()) << cases[i].name;
    for (size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(rows[k].Name, QStringLiteral("Мука")) << cases[i].name;
      EXPECT_EQ(rows[k].OstKol, 5) << cases[i].name;
      EXPECT_NEAR(rows[k].DifKol(), cases[i].dif[k], 1e-9) << cases[i].name;
    }
  }
}

TEST_F(ZFood, TheReportWindowPrintsItsTextAndTheOrderFillsAnInvoice) {
  // The cafe: 3 cakes (flour 3) and 6 pies (flour 3 by the pie's newest
  // norm): flour 6 of 5.
  writeStore(orderStore({zRec(1500, "Торт", -1, 0), zRec(1600, "Пирог", -1, 0), zRec(-1, "", 1200, 0),
                         zRec(1500, "", 1200, 3), zRec(1600, "", 1200, 6)}));
  auto* w = dynamic_cast<TFormZFood*>(openFromMenu("MenuZFood", QStringLiteral("Заказ")));
  ASSERT_NE(w, nullptr);
  w->StGZakaz->GoToInd(0);
  w->StGZakaz->SetCol(2);
  QString file;
  int rows = -1;
  w->onReport = [&](TFormZFRep& r) {
    rows = r.StGRep->Count();
    QTimer::singleShot(0, [&] {
      file = r.ButPrintClick();
      shot(&r, QStringLiteral("zfood-report"));
      r.ButOk->click();
    });
  };
  w->MenuTest->trigger();
  EXPECT_EQ(rows, 1);
  expectGolden(file, QStringLiteral("fdrep.txt"));
  // By hand: flour 5 in stock, 3 + 3 needed, 1 short; the name in 40, the
  // figures in 10.
  expectLinesFrom(file, {rj(QStringLiteral("Наименование сырья"), 32).leftJustified(40) +
                             rj(QStringLiteral("В наличии"), 10) + rj(QStringLiteral("Требуется"), 10) +
                             rj(QStringLiteral("Разница"), 10),
                         QString(), QStringLiteral("Мука").leftJustified(40) + rj("5", 10) + rj("6", 10) + rj("1", 10)});
  expectLinesFrom(file, {rj(QStringLiteral("Наименование сырья        "), 40) + rj(QStringLiteral("В наличии"), 10) +
                             rj(QStringLiteral("Требуется"), 10) + rj(QStringLiteral("Разница"), 10),
                         QString(), QStringLiteral("Мука").leftJustified(40) + rj("5", 10) + rj("6", 10) + rj("1", 10)});

  // The cafe's order becomes a new invoice by recipe at the list's prices,
  // by the norms the check counted: the cakes take 3 flours, the pies find
  // 2 of the 3 they need and stay out, as the check foresaw.
  TFormNklFood* n = w->FillNkl();
  ASSERT_NE(n, nullptr);
  shown.push_back(n);
  EXPECT_EQ(n->Food().zn.kod(), 1200);
  ASSERT_GE(n->Food().StGBody().Count(), 2);
  EXPECT_EQ(n->Food().BodyItem(0)->tl.nn(), 1500);
  EXPECT_EQ(n->Food().BodyItem(0)->tl.kol(), 3);
  EXPECT_EQ(n->Food().SumFood(), 3 * 100);
  // The message names the flour and the 1 missing.
  ASSERT_FALSE(boxes.rec.journal.empty());
  EXPECT_EQ(boxes.rec.journal.back().caption, QStringLiteral("Ошибка ! Недостаточно сырья для изготовления продукции."));
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("1011  Мука     1"));
  shot(n, QStringLiteral("zfood-invoice"));
  w->StGZakaz->SetCol(1);
  EXPECT_EQ(w->FillNkl(), nullptr);  // not a buyer's column
}

TEST_F(ZFood, ASecondOpenerIsToldTheWindowIsBlockedAndTheDatabaseHasNone) {
  writeStore(orderStore());
  auto* w = dynamic_cast<TFormZFood*>(openFromMenu("MenuZFood", QStringLiteral("Заказ")));
  ASSERT_NE(w, nullptr);
  boxes.rec.journal.clear();
  EXPECT_EQ(openFromMenu("MenuZFood", QStringLiteral("Заказ")), nullptr);
  ASSERT_FALSE(boxes.rec.journal.empty());
  EXPECT_EQ(boxes.rec.journal.back().caption, QStringLiteral("Блокировка"));
  w->close();
  QApplication::processEvents();
  auto* again = openFromMenu("MenuZFood", QStringLiteral("Заказ"));
  EXPECT_NE(again, nullptr);
  if (auto* a = qobject_cast<QWidget*>(again)) a->close();
  QApplication::processEvents();
  globals().FlagSQL = true;
  boxes.rec.journal.clear();
  EXPECT_EQ(openFromMenu("MenuZFood", QStringLiteral("Заказ")), nullptr);
  EXPECT_EQ(openFromMenu("MenuRepZFood", QStringLiteral("Отчет о наличии сырья")), nullptr);
  EXPECT_EQ(boxes.rec.journal.size(), 2);
}

TEST_F(ZFood, TheAvailabilityReportExpandsThePlanByTheNewestNormsAgainstAllBatches) {
  // The cake's norm revised: a flour and a sugar a cake now.
  QJsonObject store = orderStore();
  QJsonArray norms = store["norms"].toArray();
  norms.append(zNorm(4, 1500, {zLine(1011, 1, "Мука"), zLine(1012, 1, "Сахар")}));
  store["norms"] = norms;
  writeStore(store);
  // Plan: 2 cakes, 4 pies, each by its newest norm. Flour 2 + 2 = 4 of 5;
  // sugar 2 of none (its stock is on another account).
  std::vector<TRawNeed> rows = CollectRawNeeds({{1500, 2}, {1600, 4}});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Name, QStringLiteral("Мука"));
  EXPECT_EQ(rows[0].Need, 4);
  EXPECT_EQ(rows[0].Have, 5);
  EXPECT_EQ(rows[1].Need, 2);
  EXPECT_EQ(rows[1].Have, 0);
  EXPECT_TRUE(CollectRawNeeds({{1500, 0}}).empty());

  auto* w = dynamic_cast<TFormRepZFood*>(openFromMenu("MenuRepZFood", QStringLiteral("Отчет о наличии сырья")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPlan);
  ASSERT_EQ(w->StGPlan->Count(), 2);
  EXPECT_EQ(w->StGPlan->Cells(1, 1), QStringLiteral("Пирог"));
  ASSERT_NO_FATAL_FAILURE(typeCell(w->StGPlan, 0, 2, QStringLiteral("1")));
  ASSERT_NO_FATAL_FAILURE(typeCell(w->StGPlan, 1, 2, QStringLiteral("1+1")));
  ASSERT_NO_FATAL_FAILURE(typeCell(w->StGPlan, 1, 2, QStringLiteral("x")));  // keeps 2
  shot(w, QStringLiteral("repzfood-plan"));
  w->PCReport->setCurrentWidget(w->SheetPrint);
  // A pie (flour 0.5) and 2 cakes (flour 2, sugar 2): flour 2.5 of 5
  // without a deficit, sugar 2 of none.
  expectGolden(globals().DirTemp + QStringLiteral("/RZFood-FormRepZFood.txt"), QStringLiteral("RZFood.txt"));
  // By hand: the name in 40, needed and available in 12 with 3 decimals
  // (none when whole), the deficit only where short.
  expectLinesFrom(globals().DirTemp + QStringLiteral("/RZFood-FormRepZFood.txt"),
                  {rj(QStringLiteral("Наименование сырья    "), 40) + rj(QStringLiteral("Требуется"), 12) +
                       rj(QStringLiteral("В наличии"), 12) + rj(QStringLiteral("Дефицит"), 12),
                   QString(), QStringLiteral("Мука").leftJustified(40) + rj("2.500", 12) + rj("5", 12),
                   QStringLiteral("Сахар").leftJustified(40) + rj("2", 12) + rj("0", 12) + rj("2", 12)});
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" Отчет о наличии сырья ")));
  shot(w, QStringLiteral("repzfood-print"));
  w->MenuSort->trigger();
  EXPECT_TRUE(w->StGPlan->Cells(1, 1).startsWith(QStringLiteral("01500 Торт")));
}

}  // namespace lmw::test
