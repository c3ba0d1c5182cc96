// The stock structure by goods groups by hand in both storage modes: a
// defined group without stock, an undefined group with stock, negative and
// negligible stock, mip 0, record 0 and the SQL-mode codes up to 1000; the
// total last; the window from its class.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/OstGr.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ui/stock/FormRepOstGr.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw {
namespace {

// Record 0 is never read; group 9 is not defined; code 900 counts only in
// file mode.
const char* const kGr = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 5000, "name": "Нулевая запись", "s": 1, "z_c": 100, "p_c": 100, "kol": {"1": 100}},
    {"model": 5001, "name": "Мука", "s": 1, "z_c": 2, "p_c": 3, "mip": 10, "mip2": 0.5, "kol": {"1": 20, "2": 10}},
    {"model": 5002, "name": "Сахар", "s": 1, "z_c": 4, "p_c": 5, "mip": 0, "mip2": 1, "kol": {"1": -3}},
    {"model": 5003, "name": "Соль", "s": 1, "z_c": 4, "p_c": 5, "kol": {"1": 0.0005}},
    {"model": 5004, "name": "Ящик", "s": 9, "z_c": 1, "p_c": 1, "mip": 2, "kol": {"1": 4}},
    {"model": 900, "name": "Пакет", "s": 3, "z_c": 1, "p_c": 2, "mip": 1, "kol": {"1": 5}}
  ]
})";

void defineGroups() {
  TGrupNameList& g = namedLists().GrupNames;
  g = {};
  auto def = [&](int n, const char* name) {
    g[size_t(n - 1)].setNom(1);
    g[size_t(n - 1)].setName(QString::fromUtf8(name));
  };
  def(1, "Бакалея");
  def(2, "Яйца");  // sorts after "Итого", still before the total row
  def(3, "Упаковка");
}

QStringList ostGrRows(const reports::TRepOstGr& v) {
  QStringList l;
  for (const TRepOstSt& r : v.StGRep)
    l << QStringLiteral("%1 %2 z=%3 u=%4 mip=%5 w=%6")
             .arg(r.Kod)
             .arg(r.Name)
             .arg(r.ZSum)
             .arg(r.USum)
             .arg(r.SumMip)
             .arg(r.SumGrav);
  return l;
}

void ostGrPrepare(QTemporaryDir& dir) {
  globals().KSMax = 5;
  AssignFileNames();
  defineGroups();
  globals().OperGrupRights = {};
  globals().OperGrupRights[0] = 1;  // every group
  test::writeStockStore(dir, "gr.json", kGr);
}

TEST(OstGr, FileModeByHand) {
  test::ReportEnv env;
  QTemporaryDir dir;
  ostGrPrepare(dir);
  reports::TRepOstGr v;
  v.SelSh = 1;
  v.Work(false);
  EXPECT_EQ(ostGrRows(v).join('\n').toStdString(),
            "9  z=4 u=4 mip=2 w=0\n"
            "1 Бакалея z=28 u=45 mip=2 w=7\n"
            "3 Упаковка z=5 u=10 mip=5 w=0\n"
            "2 Яйца z=0 u=0 mip=0 w=0\n"
            "777 Итого z=37 u=59 mip=9 w=7");
  const QStringList l =
      cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/ost_gr-FormRepOstGr.txt"))).split("\r\n");
  EXPECT_EQ(l[2], QStringLiteral("Структура остатков по товарным группам."));
  EXPECT_EQ(l[5], QStringLiteral("           Наименование товарной группы    Зак.сумма  Учет.сумма   Кол-во МП         Вес"));
  EXPECT_EQ(l[8], QStringLiteral("Бакалея").leftJustified(39) + QStringLiteral("       28.00       45.00         2.0         7.0"));
  EXPECT_EQ(l[11], QStringLiteral("Итого").leftJustified(39) + QStringLiteral("       37.00       59.00         9.0         7.0"));
  EXPECT_EQ(v.StGrid.rows, 6);
  EXPECT_EQ(v.StGrid.cell(2, 2), QStringLiteral("28.00"));
  EXPECT_EQ(v.StGrid.cell(5, 1), QString());  // zero weight: empty
  // A group the operator may not work with counts nowhere.
  globals().OperGrupRights = {};
  globals().OperGrupRights[1] = globals().OperGrupRights[3] = 1;
  v.Work(false);
  EXPECT_EQ(ostGrRows(v).first().toStdString(), "1 Бакалея z=28 u=45 mip=2 w=7");
  globals().OperGrupRights[0] = 1;
  // All accounts: flour's second account counts too.
  v.SelSh = -1;
  v.Work(false);
  EXPECT_EQ(ostGrRows(v)[1].toStdString(), "1 Бакалея z=48 u=75 mip=3 w=12");
}

using OstGrSql = test::StockSql;

TEST_F(OstGrSql, TheDatabaseLeavesOutCodesUpTo1000) {
  QTemporaryDir dir;
  ostGrPrepare(dir);
  moveStore();
  reports::TRepOstGr v;
  v.SelSh = 1;
  v.Work(true);
  // Record 0 is a goods card like any other in the database.
  EXPECT_EQ(ostGrRows(v).join('\n').toStdString(),
            "9  z=4 u=4 mip=2 w=0\n"
            "1 Бакалея z=10028 u=10045 mip=2 w=7\n"
            "3 Упаковка z=0 u=0 mip=0 w=0\n"
            "2 Яйца z=0 u=0 mip=0 w=0\n"
            "777 Итого z=10032 u=10049 mip=4 w=7");
}

TEST(OstGr, TheWindowFromItsMenuClass) {
  test::ReportEnv env;
  QTemporaryDir dir;
  ostGrPrepare(dir);
  globals().FlagSQL = false;
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepOstGr"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormRepOstGr*>(o.get());
  ASSERT_NE(w, nullptr);
  reports::ParamRec().h = 1;
  w->ButtonWork->click();
  EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(w->StGridData.rows, 6);
  EXPECT_EQ(w->StGridData.cell(1, 5), QStringLiteral("Итого"));
}

}  // namespace
}  // namespace lmw
