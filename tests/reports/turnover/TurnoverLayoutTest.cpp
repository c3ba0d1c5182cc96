// The turnover statements' windows, and the other report windows over a
// period, as a user opens them on a new data folder: the conditions page
// shows alone (the grid and report pages that a run adds later never lie
// over the period fields), its widgets never overlap, at the default size
// and resized; a run's grid page still shows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <memory>

#include "reports/ReportsFixture.h"
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/upgrade/NewStore.h"
#include "support/Overlaps.h"

namespace lmw {
namespace {

// The shown widgets of the tab widget besides its tab bar and its pages.
QStringList looseOn(QTabWidget* tabs) {
  QStringList out;
  for (QWidget* c : tabs->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (c->isVisibleTo(tabs) && c != tabs->tabBar() && !qobject_cast<QStackedWidget*>(c))
      out << c->objectName();
  return out;
}

using test::overlapsOn;

// Opens each report window of the registry on the conditions page, as the
// menu does, and checks what shows there.
void checkConditionsPages(shell::WindowRegistry& reg) {
  for (const QString& cls : reg.classes()) {
    SCOPED_TRACE(cls.toStdString());
    std::unique_ptr<QObject> o(reg.create({cls, 19, QString(), nullptr, {}}));
    auto* w = qobject_cast<reports::TFormRepStandart*>(o.get());
    if (!w) continue;  // a dialog of its own
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->PCReport->setCurrentWidget(w->SheetOptions);
    for (QSize size : {QSize(), QSize(1200, 800)}) {
      if (size.isValid()) w->resize(size);
      QCoreApplication::processEvents();
      EXPECT_EQ(looseOn(w->PCReport), QStringList()) << w->width() << "x" << w->height();
      EXPECT_EQ(overlapsOn(w->SheetOptions), QStringList()) << w->width() << "x" << w->height();
      EXPECT_TRUE(w->SheetOptions->isVisible());
    }
  }
}

TEST(TurnoverLayout, ConditionsPageShowsAloneAndNothingOverlaps) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  AssignFileNames();
  MakeStoreFolders();
  CompleteStoreFiles();
  shell::WindowRegistry reg;
  reports::registerTurnoverWindows(reg);
  ASSERT_GT(reg.classes().size(), 20);
  checkConditionsPages(reg);
}

// The sheet with prices and the stock reports register apart from the
// turnover family; their pages must not lie over the conditions either.
TEST(TurnoverLayout, StockReportsShowTheirConditionsPageAlone) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  AssignFileNames();
  MakeStoreFolders();
  CompleteStoreFiles();
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  ASSERT_TRUE(reg.classes().contains(QStringLiteral("TFormRepObVedomDivCen")));
  checkConditionsPages(reg);
}

TEST(TurnoverLayout, AGridPageAddedByARunShows) {
  test::ReportEnv env;
  AssignFileNames();
  shell::WindowRegistry reg;
  reports::registerTurnoverWindows(reg);
  std::unique_ptr<QObject> o(reg.create({"TFormRepObVedomLong", 19, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormRepStandart*>(o.get());
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_FALSE(w->SheetGrid->isVisible());
  w->StGridData.resize(1, 1);
  w->ShowStGrid();
  ASSERT_GE(w->PCReport->indexOf(w->SheetGrid), 0);
  w->PCReport->setCurrentWidget(w->SheetGrid);
  EXPECT_TRUE(w->SheetGrid->isVisible());
  EXPECT_FALSE(w->SheetOptions->isVisible());
}

}  // namespace
}  // namespace lmw
