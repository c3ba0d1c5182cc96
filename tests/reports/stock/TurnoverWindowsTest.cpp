// The windows of the extra-selection statement, the sheet in sums and the
// statement by client groups open from their main-menu rows; a file-mode run
// that fails gives the store's lock back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include "base/Globals.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/turnover/ObSum.h"
#include "reports/turnover/ObVedomDop.h"
#include "reports/turnover/ObVedomGr.h"
#include "reports/turnover/ui/FormObVedomDop.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "reports/framework/ui/FormRepStandart.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace {

void writeEmptyStore(const QTemporaryDir& dir) {
  test::writeFile(dir.filePath("empty.json"), QByteArray(R"({"whole": true, "payments": [], "stock": []})"));
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, dir.filePath("empty.json")});
  AssignFileNames();
}

TEST(TurnoverWindows, EachOpensFromItsMenuRowAndRuns) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  QTemporaryDir dir;
  writeEmptyStore(dir);
  shell::WindowRegistry reg;
  reports::registerTurnoverWindows(reg);
  for (const char* item : {"MenuObVedom8", "MenuObVedom8Copy", "MenuRepObSum", "MemuObVedomGrup"}) {
    SCOPED_TRACE(item);
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(item));
    ASSERT_TRUE(row);
    shell::WindowRequest req;
    req.className = QString::fromLatin1(row->cls);
    auto* w = qobject_cast<reports::TFormRepStandart*>(reg.create(req));
    ASSERT_TRUE(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    if (auto* dop = qobject_cast<reports::TFormRepObVedomDop*>(w)) {
      // The statement ends tomorrow when it opens; weights and additional
      // units exclude each other whichever box is clicked.
      EXPECT_EQ(dop->MEDataE->text(), QStringLiteral("16.03.24"));
      dop->CBoxDopKol->click();
      dop->CBoxDopM->click();
      EXPECT_FALSE(dop->CBoxDopKol->isChecked());
      dop->CBoxDopKol->click();
      EXPECT_FALSE(dop->CBoxDopM->isChecked());
      dop->CBoxDopM->setChecked(true);
      dop->CBoxGrup->click();  // the shared handler applies the rule again
      EXPECT_FALSE(dop->CBoxDopKol->isChecked());
      dop->CBoxDopM->setChecked(false);
    }
    w->ButtonWorkClick();
    EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
    EXPECT_GT(w->StGridData.rows, 0);  // the header row at least
    delete w;
  }
}

// Every statement reads a file the store lacks: the run ends with the
// input/output error and the read lock is not held any more.
TEST(TurnoverWindows, AFailedFileRunGivesTheLockBack) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  QTemporaryDir dir;
  writeEmptyStore(dir);
  struct Case {
    const char* name;
    QString missing;
    std::function<void()> run;
  } const cases[] = {
      {"catalogue of the extra selection", fileTable().baza.path, [] { reports::TObVedomDop().Work(); }},
      {"money of the sheet in sums", fileTable().balans.path, [] { reports::TObSum().Work(); }},
      {"invoices of the statement by client groups", fileTable().nz_a.path, [] { reports::TObVedomGr().Work(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeEmptyStore(dir);
    ASSERT_TRUE(QFile::remove(c.missing));
    EXPECT_ANY_THROW(c.run());
    EXPECT_EQ(flatStoreLockDepth(), 0);
  }
}

}  // namespace
}  // namespace lmw
