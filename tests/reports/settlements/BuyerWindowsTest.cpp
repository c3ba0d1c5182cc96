// The buyers' debt and turnover windows open from their main-menu rows,
// offscreen: each runs by "Показать печатный вид" and by leaving the
// conditions page; in SQL storage the file-only ones refuse with message
// 300 and their rows are hidden. With LMW_SHOT_DIR set (under Xvfb) each
// window's pages are saved there as pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QComboBox>

#include "reports/framework/ui/FormRepStB.h"
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/settlements/BuyerFixture.h"
#include "reports/settlements/debts/ui/FormBuyerDebts.h"
#include "reports/settlements/cards/ui/FormRepVedKl.h"
#include "reports/settlements/cards/ui/FormTurnovers.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/menu/MenuRules.h"

namespace lmw {
namespace {

// The tests are driven by one table of menu rows: openRow looks a row up in the main menu's table
// and has the window registry build the class named there, while viewsOf and runButton hide which
// of the two base windows it derives from. The fixture lays out the data folder and registers the
// windows before each test. Windows and runs share the global ParamRec, so the period is set
// before a window opens. Storage kind is a global too, and a test that changes it must put it
// back.
struct Row {
  const char* item;
  const char* cls;
  bool fileOnly;
};
// cls is the expected class, compared with the window the menu's own table leads to. Two rows may
// share one class, as both dynamics rows do. fileOnly picks the rows that must refuse in SQL
// storage.
const Row kRows[] = {{"MenuDolgNk", "TFormRepDolgNk", true},         {"MenuDolgNk2", "TFormRepDolgNk2", true},
                     {"MenuRepDolgPokup", "TFormRepDolgPokup", true}, {"MenuDinamOb", "TFormRDinOb", false},
                     {"MenuRepDinamObCopy", "TFormRDinOb", false},    {"MenuRepRealiz", "TFormRepRealiz", true},
                     {"MenuRepRealizDay", "TFormRepRealizDay", true}, {"MenuRepPurchaser", "TFormRepPurchaser", true},
                     {"MenuOldDolg", "TFormRepOldDolg", true},        {"MenuObVdAc", "TFormRepObVdAc", true},
                     {"MenuRepObKlient", "TFormRepKlients", true}};

// Returns null after recording a failure, so callers assert the result before using it. The caller
// owns the window.
QWidget* openRow(const char* item) {
  const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(item));
  EXPECT_TRUE(row) << item;
  if (!row) return nullptr;
  shell::WindowRequest req;
  req.className = QString::fromLatin1(row->cls);
  auto* w = qobject_cast<QWidget*>(shell::windowRegistry().create(req));
  EXPECT_TRUE(w) << item;
  if (!w) return nullptr;
  // The callers hold the window in a unique_ptr; were it also deleted on close, it would be
  // destroyed twice.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  return w;
}

// The cast to either base converts implicitly to the shared RepViews part; a window of neither
// kind gives null.
reports::RepViews* viewsOf(QWidget* w) {
  if (auto* s = dynamic_cast<reports::TFormRepStandart*>(w)) return s;
  return dynamic_cast<reports::TFormRepStB*>(w);
}

void runButton(QWidget* w) {
  if (auto* s = dynamic_cast<reports::TFormRepStandart*>(w))
    s->ButtonWorkClick();
  else if (auto* b = dynamic_cast<reports::TFormRepStB*>(w))
    b->ButtonWorkClick();
}

void shoot(QWidget* w, const char* item, const char* page) {
  const QString dir = qEnvironmentVariable("LMW_SHOT_DIR");
  if (dir.isEmpty()) return;
  w->resize(1000, 700);
  // Lets the pending show, resize and layout events run, so the picture has the new size.
  QApplication::processEvents();
  w->grab().save(dir + QLatin1Char('/') + QLatin1String(item) + QLatin1Char('-') + QLatin1String(page) + QStringLiteral(".png"));
}

class BuyerWindows : public ::testing::Test {
 protected:
  test::BuyerFiles f;
  void SetUp() override { reports::registerSettlementWindows(shell::windowRegistry()); }
};

TEST_F(BuyerWindows, EachRowRunsByTheButtonAndByLeavingTheConditions) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.item);
    // Set anew for each row, since the previous window may have changed the shared period.
    test::debtsPeriod();
    std::unique_ptr<QWidget> w(openRow(r.item));
    ASSERT_TRUE(w);
    // className() carries the namespaces, so only the part after the last "::" is compared:
    // "lmw::reports::TFormRepDolgNk" gives "TFormRepDolgNk".
    EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1), QLatin1String(r.cls));
    reports::RepViews* v = viewsOf(w.get());
    ASSERT_TRUE(v);
    shoot(w.get(), r.item, "conditions");
    runButton(w.get());
    EXPECT_EQ(v->PCReport->currentWidget(), v->SheetPrint);
    EXPECT_FALSE(v->MemoPrint->toPlainText().isEmpty());
    EXPECT_TRUE(QFile::exists(v->PrintPath())) << v->PrintPath().toStdString();
    shoot(w.get(), r.item, "print");
    // Back to the conditions, then leaving them for the print page.
    v->PCReport->setCurrentWidget(v->SheetOptions);
    // The first run's text and file are removed, so the checks below can pass only if leaving the
    // page runs the report again.
    v->MemoPrint->clear();
    QFile::remove(v->PrintPath());
    // The click is emitted while the conditions page is still current, which makes it a leaving of
    // that page.
    emit v->PCReport->tabBar()->tabBarClicked(v->PCReport->indexOf(v->SheetPrint));
    EXPECT_FALSE(v->MemoPrint->toPlainText().isEmpty());
    EXPECT_TRUE(QFile::exists(v->PrintPath()));
  }
}

// The month picker holds day 1; the debts of buyers end their period
// tomorrow; the dynamics' end date is not used.
TEST_F(BuyerWindows, ConditionsOfTheirOwn) {
  std::unique_ptr<QWidget> w(openRow("MenuOldDolg"));
  auto* old = dynamic_cast<reports::TFormRepOldDolg*>(w.get());
  ASSERT_TRUE(old);
  old->DTPic->setDate(QDate(2024, 2, 17));
  EXPECT_EQ(old->DTPic->date(), QDate(2024, 2, 1));
  EXPECT_TRUE(old->DTPic->text().endsWith(QStringLiteral("2024 года"))) << old->DTPic->text().toStdString();
  test::debtsPeriod();
  std::unique_ptr<QWidget> p(openRow("MenuRepDolgPokup"));
  EXPECT_EQ(reports::ParamRec().de, 16);
  std::unique_ptr<QWidget> d(openRow("MenuDinamOb"));
  auto* din = dynamic_cast<reports::TFormRDinOb*>(d.get());
  ASSERT_TRUE(din);
  EXPECT_FALSE(din->MEDataE->isEnabled());
  EXPECT_EQ(din->CBoxType->currentIndex(), 1);
  // The grid page of the dynamics.
  din->ButtonWorkClick();
  EXPECT_EQ(din->StGridData.cols, 7);
}

// In SQL storage the file-only windows refuse with message 300 and their
// rows (and "Разное" whole) are hidden; the dynamics run.
TEST_F(BuyerWindows, SqlStorageRefusesAndHides) {
  globals().FlagSQL = true;
  // Restores file storage on every way out, a failed ASSERT included; otherwise later tests would
  // run in SQL mode.
  struct Back {
    ~Back() { globals().FlagSQL = false; }
  } back;
  for (const Row& r : kRows) {
    if (!r.fileOnly) continue;
    SCOPED_TRACE(r.item);
    std::unique_ptr<QWidget> w(openRow(r.item));
    ASSERT_TRUE(w);
    // Created per row and after the window opens, so the journal holds only the messages of this
    // run and a count of 1 means one refusal.
    ScopedRecordingPresenter boxes;
    runButton(w.get());
    ASSERT_EQ(boxes.rec.journal.size(), 1);
    EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("не поддерживается")));
  }
  shell::MenuActions actions;
  // Owns the actions, as the map holds bare pointers; growth of the vector moves the unique_ptrs,
  // not the actions.
  std::vector<std::unique_ptr<QAction>> kept;
  for (const char* name : {"MenuDolgNk", "MenuDolgNk2", "MenuRepDolgPokup", "MenuRepRealiz", "MenuRepRealizDay",
                           "MenuRepPurchaser", "MenuOldDolg", "MenuRaznoe", "MenuDinamOb", "MenuRepDinamObCopy"}) {
    kept.push_back(std::make_unique<QAction>());
    // Starts each action visible, so one found hidden below was hidden by the menu rules.
    kept.back()->setVisible(true);
    actions[QString::fromLatin1(name)] = kept.back().get();
  }
  shell::MenuContext c;
  c.sw.Sql = true;
  shell::SetMenuIfUseSQL(actions, c);
  for (const char* name :
       {"MenuDolgNk", "MenuDolgNk2", "MenuRepDolgPokup", "MenuRepRealiz", "MenuRepRealizDay", "MenuRepPurchaser", "MenuOldDolg"})
    EXPECT_FALSE(actions[QString::fromLatin1(name)]->isVisible()) << name;
  EXPECT_FALSE(actions[QStringLiteral("MenuRaznoe")]->isVisible());
  EXPECT_TRUE(actions[QStringLiteral("MenuRepDinamObCopy")]->isVisible());
}

}  // namespace
}  // namespace lmw
