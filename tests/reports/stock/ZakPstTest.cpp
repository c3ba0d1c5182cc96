// The order for supply of goods: the supplier's batches with the receipts
// on the last batch of a code, the second account, the packs switch and the
// order print with value and weight; the window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/StockNowTestSupport.h"
#include "reports/stock/OrderTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/orders/ZakPst.h"
#include "reports/stock/ui/orders/FormRepZakaz.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

using reports::RepGrid;
using reports::TRepZakaz;

// One order row: name, order, price, pack size, purchase price, weight.
RepGrid orderGrid(std::initializer_list<std::array<const char*, 6>> rows) {
  RepGrid g;
  g.resize(int(rows.size()) + 1, 17);
  int r = 0;
  for (const auto& row : rows) {
    ++r;
    g.cell(1, r) = QString::fromUtf8(row[0]);
    g.cell(2, r) = QString::fromUtf8(row[1]);
    g.cell(3, r) = QString::fromUtf8(row[2]);
    g.cell(5, r) = QString::fromUtf8(row[3]);
    g.cell(6, r) = QString::fromUtf8(row[4]);
    g.cell(16, r) = QString::fromUtf8(row[5]);
  }
  return g;
}

TEST(ZakPst, PacksSwitch) {
  struct Case {
    const char *order, *mp, *packs, *back;
  } cases[] = {
      {"10", "12", "0.83", "9.96"},  // not a whole number of packs
      {"24", "12", "2", "24"},
      {"5", "0", "5", "5"},          // a pack of 0 counts as 1
      {"x", "12", "0", "0"},         // unreadable
      {"", "12", "", ""},            // empty cells stay empty
  };
  for (const Case& c : cases) {
    RepGrid g = orderGrid({{"a", c.order, "", c.mp, "1", "0"}});
    TRepZakaz::PacksSwitch(g, true);
    EXPECT_EQ(g.cell(2, 1), QString::fromUtf8(c.packs)) << c.order;
    EXPECT_EQ(g.cell(2, 0), QStringLiteral("Заказ МП"));
    TRepZakaz::PacksSwitch(g, false);
    EXPECT_EQ(g.cell(2, 1), QString::fromUtf8(c.back)) << c.order;
    EXPECT_EQ(g.cell(2, 0), QStringLiteral("Заказ"));
  }
}

TEST(ZakPst, OrderPrintValueAndWeight) {
  test::ReportEnv env;
  TRepZakaz r;
  r.Kl = 7;
  r.DatToday = fromQDate(QDate(2024, 3, 15));
  // 2 packs of 12 at the typed price; an empty price takes the purchase
  // price; an unread pack size counts the line as 0.
  RepGrid g = orderGrid({{"Мука", "2", "1.5", "12", "2.00", "0.25"},
                         {"Чай", "10", "", "1", "3.00", "0.25"},
                         {"Соль", "3", "", "бяка", "1.00", "1"},
                         {"Сахар", "", "", "1", "1.00", "1"}});
  r.Print3(g, true);
  test::expectGolden(QStringLiteral("zak3t.txt"), QStringLiteral("zak3t-packs.txt"));
  ASSERT_GE(r.MemoPrint3.size(), 12);
  // The name in 50 after the number, so the figures stand under the heading.
  EXPECT_EQ(r.MemoPrint3[7], QStringLiteral("  1.") + QStringLiteral("Мука").leftJustified(50) + QStringLiteral("24").rightJustified(12) +
                                 QStringLiteral(" 2/ 0").rightJustified(12) + QStringLiteral("12").rightJustified(8) +
                                 QStringLiteral("1.50").rightJustified(12) + QStringLiteral("36.00").rightJustified(12));
  EXPECT_TRUE(r.MemoPrint3[8].endsWith(QStringLiteral("3.00       30.00"))) << r.MemoPrint3[8].toStdString();
  EXPECT_TRUE(r.MemoPrint3[9].endsWith(QStringLiteral("0.00        0.00")));
  EXPECT_EQ(r.MemoPrint3.filter(QStringLiteral("Сахар")).size(), 0);
  EXPECT_EQ(r.MemoPrint3.filter(QStringLiteral(" Итого : ")).first(),
            QStringLiteral(" Итого : ").rightJustified(98) + QStringLiteral("66.00").rightJustified(12));
  // 24 × 0.25 + 10 × 0.25.
  EXPECT_EQ(r.MemoPrint3.filter(QStringLiteral("Итого вес")).first(),
            QStringLiteral(" Итого вес (кг) : ").rightJustified(98) + QStringLiteral("8.5").rightJustified(12));
  r.Print3(orderGrid({{"Чай", "10", "", "1", "3.00", "0.25"}}), false);
  EXPECT_TRUE(r.MemoPrint3.filter(QStringLiteral("Итого вес")).first().endsWith(QStringLiteral("2.5")));
}

const char* const kZak = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 5001, "name": "Мука", "ps": 7, "z_c": 2, "p_c": 3, "mip": 12, "dat_r": 1, "kol": {"1": 4}},
    {"model": 5001, "name": "Мука", "ps": 7, "z_c": 2.5, "p_c": 3, "mip": 12, "dat_r": 2, "kol": {"1": 13}},
    {"model": 5002, "name": "Сахар", "ps": 7, "z_c": 1, "p_c": 2, "mip2": 0.25, "dat_real": 45371, "kol": {"2": 9}},
    {"model": 5003, "name": "Соль", "ps": 8, "z_c": 1, "kol": {"1": 3}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "k_p": 7, "d": 1, "m": 2, "g": 24, "lines": [{"nn": 5001, "kol": 10}]},
    {"n": 2, "f1": 1, "f2": 1, "k_p": 8, "d": 1, "m": 3, "g": 24, "lines": [{"nn": 5002, "kol": 4}]}
  ]
})";

TEST(ZakPst, BatchesWithTheHistoryOnTheLastOne) {
  test::ReportEnv env;
  QTemporaryDir dir;
  globals().KSMax = 5;
  AssignFileNames();
  test::writeStockStore(dir, "zak.json", kZak);
  test::AccountNames names({{7, QStringLiteral("Поставщик")}});
  TRepZakaz r;
  r.Sh = 1, r.Sh2 = 2, r.Kl = 7;
  r.DatToday = fromQDate(QDate(2024, 3, 15));
  r.Work();
  test::expectGolden(r.PrintFN, QStringLiteral("zak3-two-accounts.txt"));
  {
    // The lines worked by hand at their widths: the number in 3 and ".",
    // the code in 6 and a blank, the name in 35, the stock as packs/rest of
    // the pack in 10 (4 and 13 of 12), the pack in 5, both prices in 9, the
    // receipt date and the sale-by date in 10 (blank on a card without
    // one), then the supplier's receipts (quantity and date in 10 each, "- "
    // in both without one).
    const auto line = [](int n, int code, const char* name, const char* packs, int mip, double zc, double pc,
                         const char* in, const char* saleBy = "") {
      QString l = QString::number(n).rightJustified(3) + QLatin1Char('.') + QString::number(code).rightJustified(6) +
                  QLatin1Char(' ') + QString::fromUtf8(name).leftJustified(35) + QString::fromUtf8(packs).rightJustified(10) +
                  QString::number(mip).rightJustified(5) + QString::number(zc, 'f', 2).rightJustified(9) +
                  QString::number(pc, 'f', 2).rightJustified(9) + QStringLiteral("- ").rightJustified(10) +
                  QString::fromUtf8(saleBy).rightJustified(10);
      QStringList receipts = QString::fromUtf8(in).split(QLatin1Char('|'), Qt::SkipEmptyParts);
      while (receipts.size() < 6) receipts << QStringLiteral("- ");
      for (const QString& x : receipts) l += x.rightJustified(10);
      return l;
    };
    const QStringList want{line(1, 5001, "Мука", " 0/ 4", 12, 2, 3, ""), line(2, 5001, "Мука", " 1/ 1", 12, 2.5, 3, "10|01.02.24"),
                           line(3, 5002, "Сахар", " 0/ 0", 0, 1, 2, "", "20.03.24")};
    const qsizetype at = r.MemoPrint.indexOf(want[0]);
    ASSERT_GE(at, 0) << r.MemoPrint.join('\n').toStdString();
    EXPECT_EQ(r.MemoPrint.mid(at, 3).join('\n').toStdString(), want.join('\n').toStdString());
  }
  ASSERT_EQ(r.StGrid.rows, 4);
  QStringList l;
  for (int row = 1; row < r.StGrid.rows; ++row)
    l << r.StGrid.cell(1, row) + "|" + r.StGrid.cell(4, row) + "|" + r.StGrid.cell(10, row).trimmed() + "|" +
             r.StGrid.cell(11, row);
  EXPECT_EQ(l.join('\n').toStdString(),
            "Мука|  0/ 4|-|- \n"
            "Мука|  1/ 1|10|01.02.24\n"
            "Сахар|  0/ 0  &  9/ 0|-|- ");
  EXPECT_EQ(r.StGrid.cell(16, 3).trimmed(), QStringLiteral("0.250"));
  EXPECT_EQ(r.StGrid.cell(9, 1), QString());
  EXPECT_EQ(r.StGrid.cell(9, 3), QStringLiteral("20.03.24"));
  r.FCode = true;
  r.Work();
  EXPECT_EQ(r.StGrid.cell(1, 1), QStringLiteral("005001  Мука"));
}

TEST(ZakPst, TheWindowTypesAnOrderInPacks) {
  test::ReportEnv env;
  QTemporaryDir dir;
  globals().KSMax = 5;
  AssignFileNames();
  test::writeStockStore(dir, "zak.json", kZak);
  test::AccountNames names({{7, QStringLiteral("Поставщик")}});
  globals().FlagSQL = false;
  globals().DefShSkl = 1;
  globals().DefKodPst = 7;
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepZakaz"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormRepZakaz*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(reports::ParamRec().k, 7);
  w->ButtonWork->click();
  ASSERT_EQ(w->StGrid->rowCount(), 4);
  w->StGridSelectCell(3, 1);
  EXPECT_NE(w->StGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
  w->StGrid->item(1, 2)->setText(QStringLiteral("24"));
  w->CBoxMP->click();
  EXPECT_EQ(w->StGrid->item(1, 2)->text(), QStringLiteral("2"));
  w->ButWork2->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint3);
  EXPECT_TRUE(w->MemoPrint3->toPlainText().contains(QStringLiteral("48.00"))) << w->MemoPrint3->toPlainText().toStdString();
  test::PrinterSpy printer;
  w->ButPrint3->click();
  EXPECT_EQ(printer.files, QStringList{globals().DirTemp + QStringLiteral("/zak3t.txt")});
  EXPECT_EQ(printer.modes, std::vector<int>{test::kPrintAsking});  // asks first
}

}  // namespace
}  // namespace lmw
