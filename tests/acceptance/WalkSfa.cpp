/*
 * Runs the export of two menu windows into a given folder and reads one of the written files back
 * from disk. Both go through sfaExportFromMenu, whose true says that the button was clicked and
 * not that a file was written; a file that cannot be opened shows as an empty result.
 */
#include "acceptance/WalkSfa.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "acceptance/Walk.h"
#include "base/text/CodePage.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

namespace {

// The window of a menu item with its exchange folder set, after "Загрузить
// в папку обмена"; closed again.
bool sfaExportFromMenu(shell::TMainF& m, const char* item, const QString& cls, const QString& folder,
                    const QString& shotName) {
  Trigger(m, item);
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(cls)) != nullptr; }, 500);
  EXPECT_NE(w, nullptr) << "the window " << cls.toStdString() << " did not open";
  // EXPECT_NE records the failure but does not stop the function, so this return keeps the null
  // pointer from being used.
  if (!w) return false;
  auto* dir = Child<QLineEdit>(w, QStringLiteral("EdMobDir"));
  EXPECT_NE(dir, nullptr);
  if (!dir) return false;
  dir->setText(folder);
  Click(w, QStringLiteral("Загрузить в папку обмена"));
  Shot(w, shotName);
  w->close();
  return true;
}

}  // namespace

QStringList CdcExportFromMenu(Walk&, shell::TMainF& m, const QString& folder) {
  if (!sfaExportFromMenu(m, "MenuCDC", QStringLiteral("TFormCDC"), folder, QStringLiteral("sfa-cdc"))) return {};
  QFile f(QDir(folder).filePath(QStringLiteral("DMT_Set_ItemsEx.txt")));
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Empty lines are dropped, so an index in the result can be lower than the line's place in the
  // file.
  return cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QByteArray SalesWorksExportFromMenu(Walk&, shell::TMainF& m, const QString& folder) {
  if (!sfaExportFromMenu(m, "MenuSalesWorks", QStringLiteral("TFormSalesWorks"), folder,
                      QStringLiteral("sfa-salesworks")))
    return {};
  QFile f(QDir(folder).filePath(QStringLiteral("OUT/LOCLPROD.DBF")));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace lmw::test
