// The revaluation act windows, offscreen: opened from their menu items, an
// act typed in from the goods list, saved and posted with the buttons; the
// wholesale variant under "Оптовые цены"; the journal listing it.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "DocsFixture.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/repr/ui/FormRePr.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Drives the revaluation windows the way a clerk reaches them: a menu click goes through the
// registry, the show hook records the window it made, and the test then works its widgets and
// reads the core object behind them. SetUp writes one goods card and registers the window classes,
// so each test starts from a store without acts. TearDown deletes the recorded windows before the
// base fixture is taken down. The global settings decide which variant opens and are shared
// between tests, so the one that is switched here is put back.
class FormRePrWindow : public DocsFile {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  // QPointer turns null when its window is destroyed elsewhere, so TearDown cannot delete the same
  // window twice.
  std::vector<QPointer<QObject>> shown;

  void SetUp() override {
    DocsFile::SetUp();
    globals().DefShSkl = 0;
    globals().ControlKol = true;
    globals().DivPost = false;
    globals().UseOptCen = false;
    writeGoods({{1013, QStringLiteral("Вода"), 5, 20}});
    registerRePrWindows(reg);
  }
  void TearDown() override {
    for (auto& w : shown)
      if (w) delete w.data();
    globals().UseOptCen = false;
    DocsFile::TearDown();
  }
  // Returns the window shown last, or null when none has been shown yet. After a second call the
  // caller's dynamic_cast tells whether the new window really came up, since an earlier one has
  // another type.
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
    menu.Click(a->objectName(), a);
    return shown.empty() ? nullptr : shown.back().data();
  }
};

TEST_F(FormRePrWindow, MenuItemOpensTheActWindowAndAnActIsTypedInSavedAndPosted) {
  auto* w = dynamic_cast<TFormRePr*>(openFromMenu("MenuRePr", QStringLiteral("Акты переоценки по поставщику")));
  ASSERT_NE(w, nullptr);
  // A wholesale window derived from TFormRePr would pass the cast above, so the plain variant is
  // proved by this second cast failing.
  EXPECT_EQ(dynamic_cast<TFormRePrOptCen*>(w), nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Акты переоценки по поставщику"));
  TRePr& v = w->RePr();
  QTest::keyClick(w, Qt::Key_F1);
  ASSERT_TRUE(v.FEdit);
  EXPECT_EQ(w->LabFlag1->text(), QStringLiteral("Переоценка не сделана"));
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  ASSERT_EQ(w->StGBaza->Count(), 1);
  w->StGBaza->setFocus();
  // Grid rows count the headings, so the first goods row is FixedRows(), while As and Count work
  // from zero without them.
  w->StGBaza->SetRow(w->StGBaza->FixedRows());
  w->StGBaza->SetCol(8);
  // The digit opens the cell editor with itself as the first character; Return then commits it as
  // the chosen quantity.
  QTest::keyClick(w->StGBaza, Qt::Key_2);
  ASSERT_NE(w->StGBaza->Editor(), nullptr);
  QTest::keyClick(w->StGBaza->Editor(), Qt::Key_Return);
  EXPECT_EQ(w->StGBaza->As<TBzElem>(0)->KolSel, 2);
  v.InBzGrid(10, 0, QStringLiteral("25"));
  // The chosen goods become a line when the goods page is left, so this switch has to come before
  // the count and the save.
  w->PCDoc->setCurrentWidget(w->BodySheet);
  ASSERT_EQ(w->StGBody->Count(), 1);
  w->BitBtnSave->click();
  EXPECT_TRUE(v.za.f2());
  w->BitBtnWork->click();
  EXPECT_TRUE(v.za.f1());
  EXPECT_EQ(w->BitBtnWork->text(), QStringLiteral("Отменить переоценку"));
  w->PCDoc->setCurrentWidget(w->PrintSheet);
  EXPECT_TRUE(w->MemoDoc->toPlainText().contains(QStringLiteral(" Акт переоценки 1")));

  auto* j = dynamic_cast<TFormMagRePr*>(
      openFromMenu("MenuMagRePr", QStringLiteral("Журнал актов переоценки по поставщику")));
  ASSERT_NE(j, nullptr);
  // The reports open a stored act through Find (3, number).
  TFormRePr other(&mainWin);
  // invokeMethod looks Find up by name at run time and returns false if no invokable method takes
  // two ints. The direct connection runs it before returning, so the checks can follow at once.
  ASSERT_TRUE(QMetaObject::invokeMethod(&other, "Find", Qt::DirectConnection, Q_ARG(int, 3), Q_ARG(int, 1)));
  EXPECT_EQ(other.EditNum->text(), QStringLiteral("1"));
  EXPECT_EQ(other.StGBody->Count(), 1);
  // The registers open it through the registry with (kind, number).
  shell::WindowRequest req;
  req.className = QStringLiteral("TFormRePr");
  req.subsystem = 14;
  req.owner = &mainWin;
  req.args = {3, 1};
  auto* fromRegister = dynamic_cast<TFormRePr*>(reg.create(req));
  ASSERT_NE(fromRegister, nullptr);
  // reg.create does not pass through the show hook, so the window is added by hand for TearDown.
  shown.push_back(fromRegister);
  EXPECT_EQ(fromRegister->EditNum->text(), QStringLiteral("1"));
  EXPECT_EQ(fromRegister->StGBody->Count(), 1);
  EXPECT_EQ(j->windowTitle(), QStringLiteral("Журнал актов переоценки по поставщику"));
  ASSERT_EQ(j->Mag().Count(), 1);
  EXPECT_EQ(j->Mag().Cell(0, 7), QStringLiteral("Переоценка"));
}

TEST_F(FormRePrWindow, WholesaleModificationOpensTheVariant) {
  // SetUp registered the windows with this setting off, so the variant is chosen when the window
  // is opened, not when it is registered.
  globals().UseOptCen = true;
  auto* w = dynamic_cast<TFormRePrOptCen*>(openFromMenu("MenuRePr", QStringLiteral("Акты переоценки по поставщику")));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->RePr().OptCen);
  EXPECT_EQ(w->PCDoc->currentWidget(), w->BodySheet);
  EXPECT_NE(w->MenuAction(QStringLiteral("Установка учетных и оптовых цен на ноль")), nullptr);
}

}  // namespace lmw::test
