#include "acceptance/WalkSfa.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "acceptance/Walk.h"
#include "base/CodePage.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

QStringList CdcExportFromMenu(Walk&, shell::TMainF& m, const QString& folder) {
  Trigger(m, "MenuCDC");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("TFormCDC"))) != nullptr; }, 500);
  EXPECT_NE(w, nullptr) << "the ОПТИМУМ window did not open";
  if (!w) return {};
  auto* dir = Child<QLineEdit>(w, QStringLiteral("EdMobDir"));
  EXPECT_NE(dir, nullptr);
  if (!dir) return {};
  dir->setText(folder);
  Click(w, QStringLiteral("Загрузить в папку обмена"));
  Shot(w, QStringLiteral("sfa-cdc"));
  w->close();
  QFile f(QDir(folder).filePath(QStringLiteral("DMT_Set_ItemsEx.txt")));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QByteArray SalesWorksExportFromMenu(Walk&, shell::TMainF& m, const QString& folder) {
  Trigger(m, "MenuSalesWorks");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("TFormSalesWorks"))) != nullptr; }, 500);
  EXPECT_NE(w, nullptr) << "the SalesWorks window did not open";
  if (!w) return {};
  auto* dir = Child<QLineEdit>(w, QStringLiteral("EdMobDir"));
  EXPECT_NE(dir, nullptr);
  if (!dir) return {};
  dir->setText(folder);
  Click(w, QStringLiteral("Загрузить в папку обмена"));
  Shot(w, QStringLiteral("sfa-salesworks"));
  w->close();
  QFile f(QDir(folder).filePath(QStringLiteral("OUT/LOCLPROD.DBF")));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace lmw::test
