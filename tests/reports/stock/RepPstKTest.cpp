// Sales and stock by supplier over a small store worked out by hand: the
// opening from the opening balances and earlier documents, the lines of
// other suppliers left out, the end day outside the period, revaluation,
// packages, the two zero-row switches; the window from its class.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "model/journals/OperList.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/RepPstK.h"
#include "reports/stock/ui/moves/FormRepPstK.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/records/RecordsOper.h"

namespace lmw {
namespace {

using reports::TRepPstK;

// Paper (7001) and pencils (7003) of supplier 1002, glue (7002) of 1003.
const char* const kRepPstKStore = R"({
  "whole": true, "ks": 5,
  "opening": [
    {"model": 7001, "name": "Бумага", "ps": 1002, "z_c": 3, "p_c": 4, "kol": {"1": 10}},
    {"model": 7002, "name": "Клей", "ps": 1003, "z_c": 2, "p_c": 3, "kol": {"1": 5}}
  ],
  "stock": [
    {"model": 7001, "name": "Бумага", "ps": 1002, "z_c": 3, "p_c": 4, "kol": {"1": 18}},
    {"model": 7003, "name": "Карандаш", "ps": 1002, "z_c": 1, "p_c": 2, "kol": {}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "k_p": 1002, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "kol": 20, "cz": 3, "cen": 4},
      {"nn": 7002, "name": "Клей", "pst": 1003, "kol": 4, "cz": 2, "cen": 3},
      {"nn": 7005, "name": "Линейка", "pst": 1002, "kol": 0, "cz": 1, "cen": 1}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 2, "k_p": 1002, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "kol": 100, "cz": 3, "cen": 4}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "k_p": 1002, "d": 10, "m": 2, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "kol": 2, "cz": 3, "cen": 4}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 7, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "kol": 13, "kmp": 12, "cz": 3, "cen": 4, "czg": 5}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 20, "m": 2, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "kol": 1, "cz": 3, "cen": 4, "czg": 5}]}
  ],
  "revaluations": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 9, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "kol": 5, "cz": 3, "cen": 4, "czg": 4, "sum": 5}]}
  ]
})";

struct RepPstKEnv {
  test::ReportEnv env;
  QTemporaryDir dir;
  RepPstKEnv() {
    globals().KSMax = 5;
    AssignFileNames();
    test::writeStockStore(dir, "pst.json", kRepPstKStore);
    TParamRec& p = reports::ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
    p.k = 1002;
    p.h = 1;
  }
};

// The rows as the report has them before printing.
struct RepPstKProbe : TRepPstK {
  QStringList rows;
  void Print() override {
    rows.clear();
    for (const auto& r : StGRep)
      rows << QStringLiteral("%1 ok=%2 ozs=%3 pk=%4 pzs=%5 rk=%6 rzs=%7 dzs=%8 mip=%9")
                  .arg(int(r->nn))
                  .arg(r->ok)
                  .arg(r->ozs)
                  .arg(r->pk)
                  .arg(r->pzs)
                  .arg(r->rk)
                  .arg(r->rzs)
                  .arg(r->dzs)
                  .arg(r->mip);
    TRepPstK::Print();
  }
};

TEST(RepPstK, TheSuppliersGoodsByHand) {
  RepPstKEnv e;
  RepPstKProbe v;
  v.Work();
  // Opening 10 + 2 - 1 at 3; received 20; sold 13 in packages of 12;
  // revalued 5 by 1. Glue (another supplier) and the ruler (no movement)
  // are dropped; the receipt on the end day is outside.
  EXPECT_EQ(v.rows.join('\n').toStdString(), "7001 ok=11 ozs=33 pk=20 pzs=60 rk=13 rzs=39 dzs=5 mip=12");
  EXPECT_EQ(reports::ParamRec().h, -1);  // the run takes all accounts
  EXPECT_EQ(v.PrintFN, QStringLiteral("rep_pst-FormRepPstK.txt"));
  const QStringList& m = v.MemoPrint;
  ASSERT_GT(m.size(), 10);
  EXPECT_TRUE(m[2].startsWith(QStringLiteral(" Продажи о остатки по поставщику ")));
  EXPECT_TRUE(m[2].endsWith(QStringLiteral("/1002/ с 01.03.24 по 01.04.24.")));
  const int row = int(m.indexOf(QRegularExpression(QStringLiteral("^007001 .*"))));
  ASSERT_GT(row, 0);
  const QString& l = m[row];
  EXPECT_TRUE(l.startsWith(QStringLiteral("007001 Бумага___________________________        11        20        13")))
      << l.toStdString();
  EXPECT_EQ(l.mid(80, 10), QStringLiteral("        12"));  // the package, whole
  EXPECT_EQ(l.mid(90, 10), QStringLiteral("        18"));
  EXPECT_EQ(m[row + 2], QString(40, ' ') + QStringLiteral("        11        20        13") + QString(20, ' ') +
                            QStringLiteral("        18"));
  // The grid: purchase values, closing value 33 + 60 - 39 + 5.
  ASSERT_EQ(v.StGrid.rows, 2);
  EXPECT_EQ(v.StGrid.cell(0, 1), QStringLiteral("07001 "));
  EXPECT_EQ(v.StGrid.cell(10, 1).trimmed(), QStringLiteral("59.00"));
}

TEST(RepPstK, ZeroRowsByTheSwitches) {
  RepPstKEnv e;
  RepPstKProbe v;
  v.CBoxNil = true;
  v.Work();
  // The ruler came from the supplier's own line.
  ASSERT_EQ(v.rows.size(), 2);
  EXPECT_TRUE(v.rows.join(' ').contains(QStringLiteral("7005 ok=0")));
  RepPstKProbe w;
  w.CBoxNil2 = true;
  w.Work();
  // The pencils: a goods card of the supplier without any figure.
  ASSERT_EQ(w.rows.size(), 2);
  EXPECT_TRUE(w.rows.join(' ').contains(QStringLiteral("7003 ok=0")));
}

TEST(RepPstK, WithoutThePurchaseRightOnlyTheOpeningValueStays) {
  RepPstKEnv e;
  test::denyPurchasePrices();
  RepPstKProbe v;
  v.Work();
  EXPECT_EQ(v.rows.join('\n').toStdString(), "7001 ok=11 ozs=30 pk=20 pzs=0 rk=13 rzs=0 dzs=0 mip=12");
  test::allowPurchasePrices();
}

TEST(RepPstK, TheWindowRunsFromItsMenuClass) {
  RepPstKEnv e;
  globals().FlagUseFastOpt = true;
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepPstK"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormRepPstK*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->BKl->text(), QStringLiteral("Поставщик"));
  reports::ParamRec().k = 1002;
  ASSERT_EQ(w->ButtonWork->text(), QStringLiteral("Показать печатный вид"));
  w->ButtonWork->click();
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty()) << e.env.boxes.rec.journal.value(0).text.toStdString();
  const QString text = cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/rep_pst-FormRepPstK.txt")));
  // The supplier notices come first with the wholesale switch.
  EXPECT_TRUE(text.startsWith(QStringLiteral(" ***** Уважаемые господа поставщики !")));
  EXPECT_TRUE(text.contains(QStringLiteral("007001 Бумага")));
  EXPECT_EQ(w->StGridData.cols, 11);
}

}  // namespace
}  // namespace lmw
