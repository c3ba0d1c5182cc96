/*
 * Drives the windows for selling goods made by recipe, from the option that enables them to the
 * printed invoice. Each step triggers a main menu item, finds widgets by object name or caption,
 * and checks labels and row counts through gtest. The steps share no variables: a later step
 * builds on what an earlier one saved in the program, so the norm and the finished products entry
 * have to be there before the invoice is made. Handlers for modal windows are registered with the
 * walk ahead of the click that brings the window up.
 */
#include "acceptance/WalkFood.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTabWidget>

#include "acceptance/Walk.h"
#include "acceptance/WalkSteps.h"
#include "base/messages/FileDialog.h"
#include "common/ui/grids/StGGrid.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

namespace {

// Polls for a top window with this title and gives it back, or null after recording a non-fatal
// failure. The test goes on after that, so callers have to check the result before using it.
QWidget* opened(const QString& title) {
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(title)) != nullptr; }, 500);
  EXPECT_NE(w, nullptr) << title.toStdString() << " did not open";
  return w;
}

}  // namespace

void SwitchOnFood(Walk& walk, shell::TMainF& m) {
  // The handler is registered before the menu item is triggered, because the window it serves
  // appears during that trigger.
  walk.onModal({QStringLiteral("the configuration (2) for the invoices by recipe"),
                [](QWidget* w) { return w->isModal() && w->objectName() == QStringLiteral("FormOptionsSpec"); },
                [](QWidget* w) {
                  auto* on = Child<QCheckBox>(w, QStringLiteral("UseNklFood"));
                  ASSERT_NE(on, nullptr);
                  // A click toggles the box, so it is made only when the box is clear; running the
                  // step twice leaves the option on.
                  if (!on->isChecked()) on->click();
                  Click(w, QStringLiteral("Сохранить"));
                  // The exit button is pressed only if the window is still visible after saving.
                  if (w->isVisible()) Click(w, QStringLiteral("Выход"));
                }});
  Trigger(m, "MenuOptionsSpec");
}

void FoodNorm(Walk& walk, shell::TMainF& m, const QString& product, const QString& material, const QString& qty) {
  Trigger(m, "MenuNormWork");
  QWidget* w = opened(QStringLiteral("Производственные нормы"));
  if (!w) return;
  Click(w, QStringLiteral("BitBtnNew"));
  // The product name is captured by value, so the handler keeps its own copy whenever it is run.
  walk.onModal({QStringLiteral("the goods picker for the norm's product"),
                [](QWidget* d) { return d->isModal() && d->objectName() == QStringLiteral("FormListBz"); },
                [product](QWidget* d) { ChooseGoods(d, product); }});
  Click(w, QStringLiteral("BitBtnProd"));
  // The label shows whether the picker's choice reached the norm; it may carry more text after the
  // product name.
  EXPECT_TRUE(Child<QLabel>(w, QStringLiteral("LabProd"))->text().startsWith(product));
  Child<QTabWidget>(w, QStringLiteral("PCDoc"))->setCurrentIndex(1);
  TStGGrid* baza = Grid(w, "StGBaza");
  // A negative row means the material is not listed. The failure is recorded and the typing
  // skipped, so no cell is edited at an invalid row; the count of 1 checked further down then
  // tells whether a line was made.
  const int row = LineRow(baza, material);
  EXPECT_GE(row, 0) << "the goods list has no " << material.toStdString();
  if (row >= 0) {
    baza->GoToInd(row);
    TypeCell(baza, 2, qty);
  }
  Click(w, QStringLiteral("BitBtn1"));
  EXPECT_EQ(Grid(w, "StGBody")->Count(), 1);
  Click(w, QStringLiteral("BitBtnSave"));
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabFlag2"))->text(), QStringLiteral("Документ записан"));
  w->close();
}

void FoodListAdd(Walk& walk, shell::TMainF& m, const QString& product) {
  Trigger(m, "MenuListFood");
  QWidget* w = opened(QStringLiteral("Список готовой продукции"));
  if (!w) return;
  walk.onModal({QStringLiteral("the goods picker of the finished products list"),
                [](QWidget* d) { return d->isModal() && d->objectName() == QStringLiteral("FormListBz02"); },
                [product](QWidget* d) { ChooseGoods(d, product); }});
  QAction* ins = nullptr;
  // The action is looked up by its caption. The loop does not stop at a match, so the last action
  // with that text is the one used.
  for (QAction* a : w->findChildren<QAction*>())
    if (a->text() == QStringLiteral("Добавить строку")) ins = a;
  // ASSERT_NE returns from the function at once, which gtest allows here because the function
  // returns void.
  ASSERT_NE(ins, nullptr);
  ins->trigger();
  auto* rows = w->findChild<TStGGrid*>();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->Count(), 1);
  Shot(w, QStringLiteral("foodlist"));
  Click(w, QStringLiteral("Сохранить"));
  if (w->isVisible()) w->close();
}

QString RecipeInvoice(Walk& walk, shell::TMainF& m, const QString& product, const QString& pdf) {
  Trigger(m, "MenuNklFood");
  QWidget* w = opened(QStringLiteral("Расходные накладные по калькуляции"));
  if (!w) return {};
  Click(w, QStringLiteral("BitBtnNew"));
  auto* tabs = Child<QTabWidget>(w, QStringLiteral("PCDoc"));
  tabs->setCurrentWidget(Child<QWidget>(w, QStringLiteral("BodySheet")));
  walk.onModal({QStringLiteral("the finished products picker"),
                [](QWidget* d) { return d->isModal() && d->objectName() == QStringLiteral("FormListBz3"); },
                [product](QWidget* d) { ChooseGoods(d, product); }});
  QAction* ins = nullptr;
  for (QAction* a : w->findChildren<QAction*>())
    if (a->text() == QStringLiteral("Добавить")) ins = a;
  // A fatal assertion can't be used in a function that returns a string, so the null case is
  // recorded here and guarded by the next condition.
  EXPECT_NE(ins, nullptr);
  if (ins) ins->trigger();
  // The product and its one raw material.
  EXPECT_EQ(Grid(w, "StGBody")->Count(), 2);
  Shot(w, QStringLiteral("nklfood-lines"));
  // Remembers how many message boxes were shown so far, so that the error check covers just those
  // raised by saving and writing off.
  const int before = walk.boxes().shown.size();
  Click(w, QStringLiteral("BitBtnSave"));
  Click(w, QStringLiteral("BitBtnWork"));
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabFlag1"))->text(), QStringLiteral("Расход сделан"));
  tabs->setCurrentWidget(Child<QWidget>(w, QStringLiteral("PrintSheet")));
  Shot(w, QStringLiteral("nklfood-print"));
  // The answer to the PDF question and the file name for the dialog are both queued before the
  // print button is clicked, since the click runs through both without returning here.
  walk.boxes().answer(QStringLiteral("Принтер не установлен. Сохранить документ в файл PDF ?"), MsgResult::Yes, 1);
  ScopedFileDialogRecorder files;
  files.rec.queueFile(pdf);
  Click(w, QStringLiteral("BitBtnPrinter"));
  w->close();
  // Without the file there is nothing to convert, so the result is an empty string along with a
  // recorded failure.
  if (!QFileInfo::exists(pdf)) {
    ADD_FAILURE() << "the invoice was not printed to " << pdf.toStdString();
    return {};
  }
  QProcess p;
  // The final "-" makes pdftotext write to standard output, and -layout keeps the text placed as
  // on the page, so columns of one row stay on one line.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace lmw::test
