// The production windows offscreen, each opened from its menu row through
// the window registry, in file mode; in SQL mode they refuse with 300.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QFile>

#include "ProductionFixture.h"
#include "common/ui/StGGrid.h"
#include "production/acts/ui/FormNormWork.h"
#include "production/acts/ui/FormRepWork.h"
#include "production/acts/ui/FormWork.h"
#include "reports/framework/RepConditions.h"
#include "reports/registers/ui/FormListWork.h"
#include <QTableWidget>
#include "production/ui/ProductionWindows.h"
#include "reports/framework/RepSelect.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {

// The window as it looks, where LMW_WALK_SHOTS names a folder (under Xvfb).
void shot(QWidget* w, const QString& name) {
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  // With the variable unset or empty the function returns before it touches the window, so an
  // ordinary run neither resizes nor saves anything.
  if (folder.isEmpty()) return;
  // Both sides only grow: a window of 1000 by 400 becomes 1000 by 600. The events are then
  // processed so that the new layout is in place before the grab.
  w->resize(std::max(w->width(), 900), std::max(w->height(), 600));
  QApplication::processEvents();
  w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Each test starts from a store with one act and a registry of its own. A window opened by
// openFromMenu belongs to the fixture, which deletes it in TearDown unless it is already gone.
class ProductionWindows : public ProductionFile {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  // A QPointer turns null when its window is destroyed, so a window that went away during the test
  // is not deleted a second time.
  std::vector<QPointer<QObject>> shown;

  void SetUp() override {
    ProductionFile::SetUp();
    QJsonArray stock{card(0, "", 0, 0, {}), card(1011, "Мука", 2, 3, {{"0", 10}})};
    // Act 1 of 14.03.24, from account 0 to account 1: 2 cakes made of 3 flour. The tests look it
    // up by this number and expect its single line, so a change here moves their figures.
    QJsonObject w1{{"n", 1}, {"d", 14}, {"m", 3}, {"g", 24}, {"hi", 0}, {"hp", 1}, {"f1", 1}, {"f2", 1}, {"marker", true},
                   {"product", QJsonObject{{"nn", 1500}, {"kol", 2}, {"name", "Торт"}}},
                   {"lines", QJsonArray{QJsonObject{{"nn", 1011}, {"kol", 3}, {"cz", 2}, {"name", "Мука"}}}}};
    writeStore(QJsonObject{{"stock", stock}, {"works", QJsonArray{w1}}, {"norms", QJsonArray{}}});
    registerProductionWindows(reg);
  }
  void TearDown() override {
    // The windows go first, while the store and the globals they were opened on are still set up.
    for (auto& w : shown)
      if (w) delete w.data();
    // The flag is global and one test leaves it on; without the reset the next test would start in
    // SQL mode.
    globals().FlagSQL = false;
    ProductionFile::TearDown();
  }
  // Clicks a menu row the way the main menu does and returns the window it showed, or null when
  // the entry refused.
  QObject* openFromMenu(const char* name, const QString& caption) {
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) {
      shown.push_back(w);
      static_cast<QWidget*>(w)->show();
    };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    auto* a = new QAction(caption, &mainWin);
    // The object name is the key the action is filed and clicked under, so it has to be set before
    // the two lines that use it.
    a->setObjectName(QString::fromLatin1(name));
    menu.Actions()[a->objectName()] = a;
    // The count tells a refusal from a success: after a refused entry back() would still give the
    // window of an earlier call.
    const size_t before = shown.size();
    menu.Click(a->objectName(), a);
    return shown.size() == before ? nullptr : shown.back().data();
  }
};

TEST_F(ProductionWindows, TheActsRowOpensTheActWindowWhichLoadsAnActAndShowsItsTextView) {
  auto* w = dynamic_cast<TFormWork*>(openFromMenu("MenuWork", QStringLiteral("Приемо-сдаточные акты")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Приемо-сдаточные акты"));
  EXPECT_EQ(w->LabProd->text(), QStringLiteral("***"));
  EXPECT_FALSE(w->BitBtnProd->isEnabled());
  // A new act from the default accounts; the product buttons come alive.
  w->BitBtnNew->click();
  EXPECT_TRUE(w->BitBtnProd->isEnabled());
  // The store already holds act 1, so the new one is offered number 2.
  EXPECT_EQ(w->EditNum->text(), QStringLiteral("2"));
  EXPECT_EQ(w->LabSd->text(), QStringLiteral("Склад сырья"));
  EXPECT_EQ(w->LabPl->text(), QStringLiteral("Склад продукции"));
  EXPECT_EQ(w->LabProd->text(), QStringLiteral("Нет наименования"));
  EXPECT_EQ(w->BitBtnWork->text(), QStringLiteral("Сделать перемещение"));
  // The stored act: its line and its text view.
  w->Find(3, 1);
  EXPECT_EQ(w->EditNum->text(), QStringLiteral("1"));
  EXPECT_EQ(w->LabProd->text(), QStringLiteral("Торт"));
  ASSERT_EQ(w->StGBody->Count(), 1);
  EXPECT_EQ(w->LabFlag2->text(), QStringLiteral("Документ записан"));
  shot(w, QStringLiteral("work-header"));
  w->PCDoc->setCurrentWidget(w->BodySheet);
  shot(w, QStringLiteral("work-lines"));
  w->PCDoc->setCurrentWidget(w->PrintSheet);
  shot(w, QStringLiteral("work-print"));
  EXPECT_TRUE(w->MemoDoc->toPlainText().contains(QStringLiteral(" Приемо-сдаточный акт N 1  Дата 14.03.24")));
  EXPECT_NE(w->MenuAction(QStringLiteral("Ввести расход по норме")), nullptr);
}

TEST_F(ProductionWindows, ARegisterRowOpensItsActAndTheDatabaseRefusesEveryEntry) {
  // The registers' opener of kind 8: the act of the row, shown modally.
  bool found = false;
  // VideoDoc blocks while the act is open, so the check is queued beforehand and runs inside the
  // modal loop. Closing the window there lets VideoDoc return; the captured reference is still
  // valid because this scope has not ended.
  QTimer::singleShot(0, [&] {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TFormWork*>(t); f && f->isVisible()) {
        found = true;
        EXPECT_EQ(f->EditNum->text(), QStringLiteral("1"));
        EXPECT_EQ(f->StGBody->Count(), 1);
        f->close();
      }
  });
  reports::VideoDoc(&mainWin, 8, 1);
  // Stays false if no visible act window was there when the timer fired, which the checks inside
  // the callback alone would not report.
  EXPECT_TRUE(found);

  globals().FlagSQL = true;
  for (const char* item : {"MenuWork", "MenuNormWork", "MenuRepIsWork", "MenuRepPP"}) {
    // Cleared for each entry, so that a refusal recorded for one row cannot satisfy the check of
    // the next.
    boxes.rec.clear();
    EXPECT_EQ(openFromMenu(item, QStringLiteral("Производство")), nullptr) << item;
    EXPECT_TRUE(said(QStringLiteral("В данной версии программы операция не поддерживается !"))) << item;
  }
  EXPECT_TRUE(said(QStringLiteral("В данной версии программы операция не поддерживается !")));
  boxes.rec.clear();
  // No closing timer is queued here: the call has to come back by itself after the message.
  reports::VideoDoc(&mainWin, 8, 1);
  EXPECT_TRUE(said(QStringLiteral("В данной версии программы операция не поддерживается !")));
}

TEST_F(ProductionWindows, TheNormsAndTheTwoReportsOpenFromTheirRows) {
  auto* n = dynamic_cast<TFormNormWork*>(openFromMenu("MenuNormWork", QStringLiteral("Производственные нормы")));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->windowTitle(), QStringLiteral("Производственные нормы"));
  EXPECT_EQ(n->BitBtnWork->text(), QStringLiteral("Изменить статус"));
  n->BitBtnNew->click();
  EXPECT_TRUE(n->BitBtnProd->isEnabled());
  EXPECT_EQ(n->LabFlag1->text(), QStringLiteral("Документ не активен"));
  shot(n, QStringLiteral("norm-header"));

  TParamRec& p = reports::ParamRec();
  // From 1.03.24 to 1.04.24, a period around the stored act of 14.03.24. The record is shared, so
  // it is filled before the report windows open.
  p.db = 1, p.mb = 3, p.gb = 24, p.de = 1, p.me = 4, p.ge = 24;
  p.h = -1, p.k = -1;
  auto* r = dynamic_cast<TFormRepIsWork*>(openFromMenu("MenuRepIsWork", QStringLiteral("Отчет по произведенной продукции")));
  ASSERT_NE(r, nullptr);
  r->ButtonWorkClick();
  EXPECT_TRUE(r->MemoPrint->toPlainText().contains(QStringLiteral(" Отчет по произведенной продукции с учетного счета")));
  EXPECT_TRUE(QFile::exists(globals().DirTemp + QStringLiteral("/RIsWork-FormRepIsWork.txt")));
  shot(r, QStringLiteral("riswork"));
  auto* pp = dynamic_cast<TFormRepPP*>(
      openFromMenu("MenuRepPP", QStringLiteral("Отчет по готовой продукции и списанному сырью")));
  ASSERT_NE(pp, nullptr);
  pp->ButtonWorkClick();
  EXPECT_TRUE(pp->MemoPrint->toPlainText().contains(QStringLiteral("Итого по всей готовой продукции")));
  shot(pp, QStringLiteral("rep31"));
}

TEST_F(ProductionWindows, ARowOfTheActsRegisterOpensItsAct) {
  globals().UseWork = true;
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24, p.de = 1, p.me = 4, p.ge = 24;
  p.h = -1, p.k = -1;
  // This local hides the fixture's registry of the same name. The window lives on the stack and so
  // must not be added to shown.
  reports::TFormListWork reg(&mainWin);
  reg.ButtonWorkClick();
  ASSERT_GE(reg.StGrid->rowCount(), 1);
  int row = -1;
  // A cell without an item is skipped, and the text is trimmed before it is compared with the
  // act's number. The row stays -1 when nothing matches, which the next assertion catches.
  for (int r = 0; r < reg.StGrid->rowCount(); ++r)
    if (reg.StGrid->item(r, 0) && reg.StGrid->item(r, 0)->text().trimmed() == QStringLiteral("1")) row = r;
  ASSERT_GE(row, 0);
  // The row is made current before MenuVideoClick, which is given no row of its own.
  reg.StGrid->setCurrentCell(row, 0);
  bool found = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TFormWork*>(t); f && f->isVisible()) {
        // The comparison itself goes into found, so opening a different act fails the test just as
        // opening none does.
        found = f->EditNum->text() == QStringLiteral("1") && f->StGBody->Count() == 1;
        f->close();
      }
  });
  reg.MenuVideoClick();
  EXPECT_TRUE(found);
}

}  // namespace lmw::test
