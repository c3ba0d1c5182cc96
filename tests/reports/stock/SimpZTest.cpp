// The order for a supplier from stock and sales: the order of one period in
// whole packs, the passes over stock and sales with the group and name
// filters, typed corrections, the order print; the window with a period of
// no days.
#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "base/Dates.h"
#include "common/ui/grids/StGGrid.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/orders/SimpZ.h"
#include "reports/stock/StockNowTestSupport.h"
#include "reports/stock/OrderTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ui/orders/FormSimpZ.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

using reports::TRepSimpZ;

TEST(SimpZ, OrderOfOnePeriodInWholePacks) {
  struct Case {
    double sale;
    int days, period, mip;
    double want;
  } cases[] = {
      {10, 30, 7, 6, 6}, {10, 30, 7, 1, 2}, {12, 7, 7, 6, 12}, {-5, 7, 7, 6, 0},
      {-13, 7, 7, 6, -12}, {10, 0, 7, 6, 0}, {3, 30, 30, 0, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TRepSimpZ::OrderKol(c.sale, c.days, c.period, c.mip), c.want) << c.sale << " " << c.mip;
  EXPECT_EQ(TRepSimpZ::PeriodDays(0), 1);
  EXPECT_EQ(TRepSimpZ::PeriodDays(2), 10);
  EXPECT_EQ(TRepSimpZ::PeriodDays(-1), 1);
}

const char* const kSimp = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 5001, "name": "Мука", "ps": 7, "s": 1, "z_c": 2, "mip": 6, "name51": "M", "kol": {"1": 4}},
    {"model": 5001, "name": "Мука", "ps": 7, "s": 1, "z_c": 3, "mip": 6, "kol": {"1": 1}},
    {"model": 5002, "name": "Сахар", "ps": 7, "s": 2, "z_c": 1, "mip": 1, "kol": {"1": 3}},
    {"model": 5003, "name": "Соль", "ps": 8, "s": 1, "z_c": 1, "kol": {"1": 3}}
  ],
  "invoices": [
    {"n": 1, "h": 1, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "kol": 10, "pst": 7, "s": 1, "cz": 2, "czg": 3, "name": "Мука"},
      {"nn": 5004, "kol": 30, "pst": 7, "s": 1, "kmp": 12, "cz": 4, "czg": 5, "name": "Чай"},
      {"nn": 5003, "kol": 5, "pst": 8, "s": 1, "name": "Соль"}]},
    {"n": 2, "h": 1, "d": 31, "m": 3, "g": 24, "lines": [{"nn": 5001, "kol": 100, "pst": 7, "s": 1, "name": "Мука"}]}
  ]
})";

void simpZPrepare(QTemporaryDir& dir) {
  globals().KSMax = 5;
  AssignFileNames();
  test::writeStockStore(dir, "simp.json", kSimp);
}

TRepSimpZ simpZReport() {
  TRepSimpZ r;
  r.Sh = 1, r.Kl = 7;
  r.DatB = fromQDate(QDate(2024, 3, 1));
  r.DatE = fromQDate(QDate(2024, 3, 31));
  r.TimeIndex = 1;
  r.DatToday = fromQDate(QDate(2024, 3, 15));
  return r;
}

QStringList simpZRows(const TRepSimpZ& r) {
  QStringList l;
  for (const auto& p : r.StGRep)
    l << QStringLiteral("%1 %2 ost=%3 sale=%4 z=%5 zc=%6 mip=%7 nac=%8")
             .arg(p->NN).arg(p->Name).arg(p->OstKol).arg(p->SaleKol).arg(p->KolZ).arg(p->ZCen).arg(p->Mip).arg(p->SaleNac);
  return l;
}

TEST(SimpZ, StockAndSalesOfTheSupplier) {
  test::ReportEnv env;
  QTemporaryDir dir;
  simpZPrepare(dir);
  test::AccountNames names({{7, QStringLiteral("Поставщик")}});
  TRepSimpZ r = simpZReport();
  r.Work();
  r.SortRows();
  // 10 in 30 days per week: 2, raised to a pack of 6; the sale on the end
  // day is not counted; Чай has no stock and takes its pack and price from
  // the line.
  EXPECT_EQ(simpZRows(r).join('\n').toStdString(),
            "5001 Мука ost=5 sale=10 z=6 zc=3 mip=6 nac=10\n"
            "5002 Сахар ost=3 sale=0 z=0 zc=1 mip=1 nac=0\n"
            "5004 Чай ost=0 sale=30 z=12 zc=4 mip=12 nac=30");
  EXPECT_FALSE(r.ZeroPeriod);
  r.SortCode = 1;
  r.SortRows();
  EXPECT_EQ(r.StGRep[0]->NN, 5004);
  // Only group 2; then only names holding "ук".
  r.SetSelGr.set(2);
  r.Work();
  ASSERT_EQ(r.StGRep.size(), 1u);
  EXPECT_EQ(r.StGRep[0]->NN, 5002);
  r.SetSelGr.reset();
  r.SelName = QStringLiteral("ук");
  r.Work();
  ASSERT_EQ(r.StGRep.size(), 1u);
  EXPECT_EQ(r.StGRep[0]->NN, 5001);
}

TEST(SimpZ, TypedCorrectionsReachTheOrderPrint) {
  test::ReportEnv env;
  QTemporaryDir dir;
  simpZPrepare(dir);
  test::AccountNames names({{7, QStringLiteral("Поставщик")}});
  TRepSimpZ r = simpZReport();
  r.Work();
  r.SortRows();
  r.Print();
  test::expectGolden(r.PrintFN, QStringLiteral("zak17-supplier7.txt"));
  {
    // The rows worked out above at their widths: the number in 3 and ".",
    // the code in 6 and a blank, the name in 35 (under its heading), the
    // pack in 10, stock, sales and order in 12, the price and the profit in
    // 12.2.
    const auto line = [](int n, int code, const char* name, int mip, int ost, int sale, int z, double zc, double nac) {
      const auto k = [](int v) { return QString::number(v).rightJustified(12); };
      return QString::number(n).rightJustified(3) + QLatin1Char('.') + QString::number(code).rightJustified(6) + QLatin1Char(' ') +
             QString::fromUtf8(name).leftJustified(35) + QString::number(mip).rightJustified(10) + k(ost) + k(sale) + k(z) +
             QString::number(zc, 'f', 2).rightJustified(12) + QString::number(nac, 'f', 2).rightJustified(12);
    };
    const QStringList want{line(1, 5001, "Мука", 6, 5, 10, 6, 3, 10), line(2, 5002, "Сахар", 1, 3, 0, 0, 1, 0),
                           line(3, 5004, "Чай", 12, 0, 30, 12, 4, 30)};
    const qsizetype at = r.MemoPrint.indexOf(want[0]);
    ASSERT_GE(at, 0) << r.MemoPrint.join('\n').toStdString();
    EXPECT_EQ(r.MemoPrint.mid(at, 3).join('\n').toStdString(), want.join('\n').toStdString());
    EXPECT_EQ(r.MemoPrint[at - 2].indexOf(QStringLiteral("МП")) + 2, 3 + 1 + 7 + 35 + 10);
  }
  r.MP = true;
  r.InGrid(5, 0, QStringLiteral("3"));  // 3 packs of 6
  EXPECT_EQ(r.StGRep[0]->KolZ, 18);
  EXPECT_EQ(r.Cell(5, 0).trimmed(), QStringLiteral("3"));
  r.InGrid(6, 0, QStringLiteral("2.5"));
  r.InGrid(6, 0, QStringLiteral("abc"));
  EXPECT_EQ(r.StGRep[0]->ZCen, 2.5);
  r.Print2();
  test::expectGolden(QStringLiteral("zak17dop.txt"), QStringLiteral("zak17dop-typed.txt"));
  EXPECT_EQ(r.MemoPrint2.filter(QStringLiteral("Сахар")).size(), 0);
  EXPECT_TRUE(r.MemoPrint2.filter(QStringLiteral("Мука")).first().endsWith(QStringLiteral("2.50       45.00")));
  {
    // Both ordered rows by hand at their widths: the number in 3 and ".",
    // the code in 6 and a blank, the name in 35, the pack in 10, the order,
    // it in packs ("packs/pack"), the price and the value in 12: the flour's
    // 3 typed packs of 6 at the typed 2.50, the tea's 12 as worked out above
    // at its 4.00; the sugar's nothing is no row.
    const QStringList want{
        QStringLiteral("  1.  5001 Мука") + QString(31, QLatin1Char(' ')) + QStringLiteral("6").rightJustified(10) +
            QStringLiteral("18").rightJustified(12) + QStringLiteral("3/6").rightJustified(12) + QStringLiteral("2.50").rightJustified(12) +
            QStringLiteral("45.00").rightJustified(12),
        QStringLiteral("  2.  5004 Чай") + QString(32, QLatin1Char(' ')) + QStringLiteral("12").rightJustified(10) +
            QStringLiteral("12").rightJustified(12) + QStringLiteral("1/12").rightJustified(12) + QStringLiteral("4.00").rightJustified(12) +
            QStringLiteral("48.00").rightJustified(12)};
    const qsizetype at = r.MemoPrint2.indexOf(want[0]);
    ASSERT_GE(at, 0) << r.MemoPrint2.join('\n').toStdString();
    EXPECT_EQ(r.MemoPrint2.mid(at, 3).join('\n').toStdString(), (want + QStringList{QString()}).join('\n').toStdString());
  }
  EXPECT_EQ(r.MemoPrint2.filter(QStringLiteral("Итого")).first(),
            QStringLiteral("Итого : ").rightJustified(92) + QStringLiteral("93.00").rightJustified(12));
  r.Cen = false;
  r.Print2();
  EXPECT_TRUE(r.MemoPrint2.filter(QStringLiteral("Итого")).isEmpty());
}

TEST(SimpZ, TheWindowRefusesAPeriodOfNoDays) {
  test::ReportEnv env;
  QTemporaryDir dir;
  simpZPrepare(dir);
  test::AccountNames names({{7, QStringLiteral("Поставщик")}});
  globals().FlagSQL = false;
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormSimpZ"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormSimpZ*>(o.get());
  ASSERT_NE(w, nullptr);
  TParamRec& p = reports::ParamRec();
  p.h = 1, p.k = 7;
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 31, p.me = 3, p.ge = 24;
  w->ButtonWork->click();
  EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
  ASSERT_EQ(w->StGRep->Count(), 3);
  w->PCReport->setCurrentWidget(w->SheetPrint2);
  EXPECT_TRUE(w->MemoPrint2->toPlainText().contains(QStringLiteral("Чай")));
  {
    test::PrinterSpy printer;
    w->ButtonPrint2->click();
    EXPECT_EQ(printer.files, QStringList{globals().DirTemp + QStringLiteral("/zak17dop.txt")});
    EXPECT_EQ(printer.modes, std::vector<int>{test::kPrintAsking});  // asks first
    emit w->ButtonPrint2->customContextMenuRequested(QPoint(1, 1));
    EXPECT_EQ(printer.setups, 1);
  }
  // "Обновить" rebuilds the page from the rows as they stand.
  ASSERT_NE(w->MenuRef, nullptr);
  EXPECT_TRUE(w->MemoPrint2->actions().contains(w->MenuRef));
  w->MemoPrint2->clear();
  w->MenuRef->trigger();
  EXPECT_TRUE(w->MemoPrint2->toPlainText().contains(QStringLiteral("Чай")));
  p.de = 1;
  w->ButtonWork->click();
  ASSERT_FALSE(env.boxes.rec.journal.isEmpty());
  for (int i = 0; i < int(w->Rep.StGRep.size()); ++i) EXPECT_EQ(w->Rep.StGRep[size_t(i)]->KolZ, 0);
}

}  // namespace
}  // namespace lmw
