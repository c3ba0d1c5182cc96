/*
 * Walks through two planning windows the way a user would and returns what their grids show. Both
 * functions trigger a menu item, wait for the window, enter figures, click through saving and
 * refreshing, check that no error box came up, take a screenshot and read the grid before closing.
 * A window that does not open is recorded as a failure and gives an empty result, so the rest of
 * the test still runs.
 */
#include "acceptance/WalkPlans.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>

#include "acceptance/Walk.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

namespace {

// A missing cell adds an empty string, so positions hold: cells "A", none and "5" give "A||5".
QString rowText(QTableWidget* g, int r) {
  QStringList cells;
  for (int c = 0; c < g->columnCount(); ++c) cells << (g->item(r, c) ? g->item(r, c)->text().trimmed() : QString());
  return cells.join(QLatin1Char('|'));
}

}  // namespace

QStringList SalesPlanJournal(Walk& walk, shell::TMainF& m) {
  Trigger(m, "MenuSPlanMod2");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("TFormSalePlan"))) != nullptr; }, 500);
  if (!w) {
    ADD_FAILURE() << "the sales planning journal did not open";
    return {};
  }
  // Set up before ButIns is clicked, because the editor comes up in answer to that click.
  walk.onModal({QStringLiteral("the plan editor"), [](QWidget* d) { return d->objectName() == QLatin1String("FormNewSPlan"); },
                [](QWidget* d) {
                  Child<QLineEdit>(d, QStringLiteral("EdSumZ"))->setText(QStringLiteral("1000"));
                  Child<QLineEdit>(d, QStringLiteral("EdSumR"))->setText(QStringLiteral("20"));
                  Click(d, QStringLiteral("ButSave"));
                }});
  Click(w, QStringLiteral("ButIns"));
  Walk::until([&] { return Child<QTableWidget>(w, QStringLiteral("StGMag"))->rowCount() == 1; }, 500);
  // Boxes shown up to here are left out of the error check below.
  const int before = walk.boxes().shown.size();
  Click(w, QStringLiteral("ButRefFakt"));
  Click(w, QStringLiteral("ButSavePlan"));
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  Shot(w, QStringLiteral("splan"));
  QStringList rows;
  auto* g = Child<QTableWidget>(w, QStringLiteral("StGMag"));
  for (int r = 0; g && r < g->rowCount(); ++r) rows << rowText(g, r);
  // The answer is arranged before close(), which may raise this question, and No keeps the closing
  // from saving again.
  walk.boxes().answer(QStringLiteral("Сохранить план ?"), MsgResult::No, 1);
  w->close();
  return rows;
}

QString PlanFaktOfSales(Walk& walk, shell::TMainF& m, const QString& plan) {
  Trigger(m, "MenuPlanFaktNac");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("TFormRepPlanFakt"))) != nullptr; }, 500);
  if (!w) {
    ADD_FAILURE() << "the sales plan-fact did not open";
    return {};
  }
  const int before = walk.boxes().shown.size();
  Child<QLineEdit>(w, QStringLiteral("EdPlan"))->setText(plan);
  Click(w, QStringLiteral("BSavePlan"));
  Click(w, QStringLiteral("BRefFakt"));
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  Shot(w, QStringLiteral("planfakt"));
  auto* g = Child<QTableWidget>(w, QStringLiteral("StGRep"));
  // The row is read before close(); a grid without rows gives an empty string.
  const QString last = g && g->rowCount() ? rowText(g, g->rowCount() - 1) : QString();
  w->close();
  return last;
}

}  // namespace lmw::test
