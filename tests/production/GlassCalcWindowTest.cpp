// The glass calculator opened from its menu row (one window, reset by the
// row's presets each time), its pieces typed and its totals by kind.
#include <QAction>
#include <QApplication>
#include <QPointer>

#include "ProductionFixture.h"
#include <QPushButton>
#include <QTimer>

#include "common/ui/grids/StGGrid.h"
#include "docs/cash/NaklNal.h"
#include "model/goods/BzElem.h"
#include "production/glass/ui/FormGlassCalc.h"
#include "production/ui/ProductionWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"

namespace lmw::test {

// Drives the glass calculator by its two ways in: a click on its menu row, and the cash invoice's
// glassCalc hook, which edits the note and quantity of one goods item. The fixture registers the
// production windows once per test and keeps the registry through repeated clicks, while each
// click builds a new menu. Windows shown are remembered as guarded pointers and deleted in
// TearDown before the base fixture is taken down.
void shot(QWidget* w, const QString& name);

namespace {

class GlassCalcWindow : public ProductionFile {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;

  void SetUp() override {
    ProductionFile::SetUp();
    // The area texts below, such as "2,190", and the typed "0,5" depend on this comma.
    globals().DecimalSeparator = QLatin1Char(',');
    registerProductionWindows(reg);
  }
  void TearDown() override {
    // One window may be listed twice after two clicks. Deleting it clears every QPointer to it, so
    // the second entry is skipped rather than deleted again.
    for (auto& w : shown)
      if (w) delete w.data();
    ProductionFile::TearDown();
  }
  // Returns the window shown by this click, or null when the menu showed none; comparing the
  // list's size keeps an earlier window from being taken for a new one.
  QObject* click() {
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) {
      shown.push_back(w);
      static_cast<QWidget*>(w)->show();
    };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    auto* a = new QAction(QStringLiteral("Калькулятор для стекла"), &mainWin);
    a->setObjectName(QStringLiteral("MenuGlassCalc"));
    menu.Actions()[a->objectName()] = a;
    const size_t before = shown.size();
    menu.Click(a->objectName(), a);
    return shown.size() == before ? nullptr : shown.back().data();
  }
};

TEST_F(GlassCalcWindow, TheMenuRowOpensTheOneCalculatorWhosePiecesGiveTheAreaByKind) {
  auto* w = dynamic_cast<TFormGlassCalc*>(click());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Калькулятор для стекла"));
  EXPECT_EQ(w->StGItems->Count(), 0);
  EXPECT_EQ(w->StGItems->Cells(3, 0), QStringLiteral("Ширина"));

  // ResultSt is both input and output: SetInit reads the pieces from it, then the totals are
  // worked out. Here 2 x 1.2 x 0.8 + 0.6 x 0.45 = 1.92 + 0.27 = 2.19.
  w->ResultSt = QStringLiteral("(2)1200*800;(1)600*450;");
  w->SetInit();
  ASSERT_EQ(w->StGItems->Count(), 2);
  EXPECT_NEAR(w->ResultIt, 2.19, 1e-9);
  EXPECT_EQ(w->ResultSt, QStringLiteral("(2)1200*800;(1)600*450;"));
  ASSERT_EQ(w->StGSum->Count(), 1);
  EXPECT_EQ(w->StGSum->Cells(2, 1).trimmed(), QStringLiteral("2,190"));

  // A third piece of kind 1: 1 x 0.5 m; a bad count keeps the old one.
  w->MenuInsClick();
  ASSERT_EQ(w->StGItems->Count(), 3);
  // Columns 0 to 3 are kind, count and the two sides in metres. SetCell counts rows from the first
  // piece, so row 2 is the third one, while Cells counts the heading as row 0.
  const struct {
    int col;
    const char* text;
  } cells[] = {{0, "1"}, {1, "1"}, {1, "x"}, {2, "1"}, {3, "0,5"}};
  for (const auto& c : cells) w->SetCell(c.col, 2, QString::fromUtf8(c.text));
  EXPECT_EQ(w->ResultSt, QStringLiteral("(2)1200*800;(1)600*450;(1)1000*500;"));
  EXPECT_NEAR(w->ResultIt, 2.69, 1e-9);
  ASSERT_EQ(w->StGSum->Count(), 2);
  EXPECT_EQ(w->StGSum->Cells(1, 2), QStringLiteral("1"));
  EXPECT_EQ(w->StGSum->Cells(2, 2).trimmed(), QStringLiteral("0,500"));
  shot(w, QStringLiteral("glass-calc"));
  // The delete acts on the current row, so the first piece is made current beforehand.
  w->StGItems->GoToInd(0);
  w->MenuDelClick();
  EXPECT_EQ(w->ResultSt, QStringLiteral("(1)600*450;(1)1000*500;"));

  // Closing hides it; the row brings back the same window, emptied.
  w->close();
  QApplication::processEvents();
  auto* again = dynamic_cast<TFormGlassCalc*>(click());
  EXPECT_EQ(again, w);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->StGItems->Count(), 0);
  EXPECT_EQ(again->ResultIt, 0);
}

TEST_F(GlassCalcWindow, TheCashInvoicesGoodsItemOpensItModallyAndTakesItsResultBack) {
  TNaklNal nk(QStringLiteral("FormNaklNal"));
  auto item = std::make_unique<TBzElem>();
  item->b.setModel(1500);
  item->KolSel = 2.19;
  item->EditMore().Prim = QStringLiteral("(2)1200*800;(1)600*450;");
  nk.StGBaza().AtInsert(0, std::move(item));
  ASSERT_TRUE(naklNalHooks().glassCalc);
  bool seen = false;
  // Queued before the hook is called, because the modal window holds that call until it closes;
  // the checks run inside its event loop.
  QTimer::singleShot(0, [&] {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* w = dynamic_cast<TFormGlassCalc*>(t); w && w->isVisible()) {
        seen = true;
        shown.push_back(w);
        EXPECT_TRUE(w->isModal());
        EXPECT_EQ(w->StGItems->Count(), 2);
        w->MenuInsClick();
        w->SetCell(1, 2, QStringLiteral("3"));
        w->SetCell(2, 2, QStringLiteral("1"));
        w->SetCell(3, 2, QStringLiteral("1"));
        // Exporting ends the modal call and hands over the result: 2.19 plus 3 x 1 x 1 makes 5.19.
        w->ButExport->click();
      }
  });
  naklNalHooks().glassCalc(nk, 0);
  // Without this flag the checks in the timer could be skipped unnoticed if no calculator were
  // found.
  EXPECT_TRUE(seen);
  EXPECT_NEAR(nk.BazaItem(0)->KolSel, 5.19, 1e-9);
  EXPECT_EQ(nk.BazaItem(0)->More().Prim, QStringLiteral("(2)1200*800;(1)600*450;(3)1000*1000;"));
}

}  // namespace
}  // namespace lmw::test
