// The carriers' book on a data folder the program made itself: the book
// the carriers' window makes in the new store's common folder, a carrier
// entered there as typed, the print forms' lookups, and the file as another
// program (the sqlite3 shell) reads it.
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QTableWidget>

#include "base/Globals.h"
#include "logistics/ProgramFolderLogistics.h"
#include "logistics/routes/RouteLists.h"
#include "logistics/ui/LogisticsWindows.h"
#include "logistics/ui/routes/FormRouteLists.h"
#include "print/forms/BlankLookups.h"
#include "reports/ReportsFixture.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {
namespace {

class ProgramFolderCarriers : public LogisticsProgramFolder {};

TEST_F(ProgramFolderCarriers, ACarrierTypedInTheWindowIsWhatThePrintsAndTheFileHold) {
  const QString path = globals().DirCommon + QStringLiteral("/DopInfKl.db");
  ASSERT_FALSE(QFile::exists(path));  // a new store has no carriers yet
  int32_t code = 0;
  {
    TFormListCar w;
    w.show();
    EXPECT_EQ(w.Grid->rowCount(), 0);
    w.Add();
    ASSERT_EQ(w.Grid->rowCount(), 1);
    w.Grid->item(0, 1)->setText(QStringLiteral("  Быстрая доставка  "));
    w.Grid->item(0, 4)->setText(QStringLiteral("К001"));
    w.Reload();
    w.Grid->setCurrentCell(0, 1);
    w.Select();
    ASSERT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.ResName, QStringLiteral("Быстрая доставка"));
    EXPECT_EQ(w.ResNum, QStringLiteral("К001"));
    code = w.ResCode;
  }
  ASSERT_GT(code, 0);
  ASSERT_TRUE(QFile::exists(path));
  // The print forms' fields of the carrier.
  registerLogisticsWindows(shell::windowRegistry());
  EXPECT_EQ(blankLookups().GetInfoCarField(code, QStringLiteral("ПЕРЕВОЗЧИК")), QStringLiteral("Быстрая доставка"));
  EXPECT_EQ(blankLookups().GetInfoCarField(code, QStringLiteral("номер")), QStringLiteral("К001"));
  resetBlankLookups();
  // The same row as the sqlite3 shell (installed with the build's
  // packages) reads the file.
  const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  ASSERT_FALSE(cli.isEmpty());
  EXPECT_EQ(QString::fromUtf8(runTool(cli, {path, QStringLiteral("SELECT code_car, name_car, car_num FROM tab_car")}))
                .trimmed()
                .toStdString(),
            QStringLiteral("%1|Быстрая доставка|К001").arg(code).toStdString());
}

}  // namespace
}  // namespace lmw::test
