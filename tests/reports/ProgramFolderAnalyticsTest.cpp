// The single analytic reports on a data folder the program made itself,
// moved into a new database by the program's own transfer where the report
// reads only the database: their rows against the references over the
// folder read back (fixture/folder_singles.py) and figures worked by hand
// from the folder's documents.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "db/QueryWalk.h"
#include "db/dm/Journals.h"
#include "docs/StoredGoods.h"
#include "platform/ini/IniFile.h"
#include "reports/ProgramFolderAnalytics.h"
#include "reports/ReportsFixture.h"
#include "reports/analytics/misc/ChCen.h"
#include "reports/analytics/misc/ControlPrice.h"
#include "reports/analytics/misc/DaysM.h"
#include "reports/analytics/misc/GroupPL2.h"
#include "reports/analytics/misc/MeraInflation.h"
#include "reports/analytics/misc/PstOst.h"
#include "reports/analytics/misc/RefStatSale.h"
#include "reports/analytics/misc/RepDelivery.h"
#include "reports/analytics/misc/RepNds.h"
#include "reports/analytics/misc/SaleUniver.h"
#include "reports/sales/SalesTestSupport.h"

namespace lmw::test {
namespace {

using ProgramFolderAnalytics = ProgramFolderAnalyticsBase;

// The universal sales analysis of March by buyer group, buyer, goods group,
// goods and day, and by the periods down to the document: the first card's
// sales of yesterday and today under each level.
TEST_F(ProgramFolderAnalytics, TheUniversalSalesAnalysisCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(nameFirstGoodsGroup(QStringLiteral("Бакалея")));
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  const QString desc = description();
  ASSERT_NO_FATAL_FAILURE(toDatabase());
  const std::array<int, 5> cases[] = {
      {2, 1, 4, 3, 6},  // buyer group, buyer, goods group, goods, day
      {8, 7, 5, 3, 0},  // month, week, document, goods
      {0, 0, 0, 0, 0},  // the total alone
  };
  for (const auto& dims : cases) {
    SCOPED_TRACE(::testing::PrintToString(dims));
    reports::TRepSaleUniver r;
    r.datb = EncodeDateSafe(1, 3, 24);
    r.date = EncodeDateSafe(16, 3, 24);
    for (int i = 0; i < 5; ++i) r.Dim[size_t(i + 1)] = dims[size_t(i)];
    r.Fields.fill(true);
    r.Work();
    QJsonArray got;
    for (const auto& [key, row] : r.ListRep)
      got.append(
          QJsonArray{row.LevelRec, row.NameRec, row.KolSale, row.ZSumSale, row.SumSale, row.KmpSale, row.Kmp2Sale});
    QJsonArray d;
    for (int x : dims) d.append(x);
    const QJsonArray want = single("saleuniver", desc,
                                   {{"b", QJsonArray{1, 3, 24}},
                                    {"e", QJsonArray{16, 3, 24}},
                                    {"dims", d},
                                    {"group_names", QJsonObject{{"1", "Бакалея"}}}})
                                .array();
    EXPECT_EQ(compactJson(got), compactJson(want));
    // By hand: the total is last, 15 sold (the tea's 5 + 3 + 2, the
    // coffee's 2 + 3) for 500 + 300 + 200 + 400 + 600, bought for 2 x 60.
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(compactJson(want.last().toArray()), compactJson(QJsonArray{0, "Итого", 15, 120, 2000, 15, 0}));
  }
}

// The profit and loss of March by goods groups: the new cards' group in one
// column, an empty group in another, the rent typed for the whole and a
// promotion income typed for the first column, as the window stores them.
TEST_F(ProgramFolderAnalytics, TheProfitAndLossByGroupsCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(nameFirstGoodsGroup(QStringLiteral("Бакалея")));
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  const QString desc = description();
  ASSERT_NO_FATAL_FAILURE(toDatabase());
  reports::TRepGroupPL2 r;
  r.Year = 2024, r.Month = 3;
  r.Entries = {{QStringLiteral("Бакалея"), QStringLiteral("1")}, {QStringLiteral("Прочее"), QStringLiteral("2")}};
  ASSERT_TRUE(r.StoreValue(9, QStringLiteral("Всего"), QStringLiteral("100")));
  ASSERT_TRUE(r.StoreValue(6, QStringLiteral("Бакалея"), QStringLiteral("50")));
  ASSERT_TRUE(r.RunReport());
  const QJsonArray want =
      single("grouppl2", desc,
             {{"year", 2024},
              {"month", 3},
              {"branch", "(все)"},
              {"entries", QJsonArray{QJsonArray{"Бакалея", "1"}, QJsonArray{"Прочее", "2"}}},
              {"typed", QJsonObject{{"#(все)#2024#3#9#Всего#", 100}, {"#(все)#2024#3#6#Бакалея#", 50}}},
              {"sep", QString(DefaultFormatSettings().DecimalSeparator)}})
          .array();
  ASSERT_EQ(int(r.Cells.size()), want.size());
  for (int row = 0; row < want.size(); ++row)
    EXPECT_EQ(r.Cells[size_t(row)].mid(1).join('|').toStdString(),
              want[row].toVariant().toStringList().join('|').toStdString())
        << r.Cells[size_t(row)][0].toStdString();
  // By hand, the whole: sold for 2000 what cost 120; the markup 1880 with
  // the promotion's 50 less the rent's 100 is the net 1830.
  auto total = [&](int tag) { return r.Cells[size_t(reports::TRepGroupPL2::RowOfLine(tag))][1]; };
  EXPECT_EQ(total(2).toStdString(), "120");
  EXPECT_EQ(total(3).toStdString(), "2000");
  EXPECT_EQ(total(23).toStdString(), "1830");
}

QJsonArray gridRows(const reports::RepGrid& g) {
  QJsonArray out;
  for (int r = 0; r < g.rows; ++r) {
    QJsonArray row;
    for (int c = 0; c < g.cols; ++c) row.append(g.cell(c, r));
    out.append(row);
  }
  return out;
}

// The supplier debts against the stock: the supplier's receipts less a
// payment beside the stock of its goods at purchase prices, by supplier and
// by the lines of the settings.
TEST_F(ProgramFolderAnalytics, TheSupplierDebtsAgainstStockCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  ASSERT_NO_FATAL_FAILURE(moneyToday(0, 1002, 200));  // paid to the supplier
  const QString desc = description();
  ASSERT_NO_FATAL_FAILURE(toDatabase());
  const QStringList lines{QStringLiteral("Бакалея=1002=1"), QStringLiteral("Прочее==2")};
  reports::TRepPstOst r;
  reports::RepGrid bySupplier, bySettings;
  ASSERT_TRUE(r.BuildBySuppliers(bySupplier));
  ASSERT_TRUE(r.BuildBySettings(lines, bySettings));
  const QJsonObject want =
      single("pstost", desc,
             {{"lines", QJsonArray::fromStringList(lines)}, {"sep", QString(DefaultFormatSettings().DecimalSeparator)}})
          .object();
  EXPECT_EQ(compactJson(gridRows(bySupplier)), compactJson(want["rep1"].toArray()));
  EXPECT_EQ(compactJson(gridRows(bySettings)), compactJson(want["rep2"].toArray()));
  // By hand: owed 10 x 60 less the 200 paid; in stock the 8 teas left of
  // the 60 batch, 480, so 80 of it paid; nothing from other suppliers.
  ASSERT_GE(bySupplier.rows, 2);
  EXPECT_EQ(
      compactJson(gridRows(bySupplier)[1].toArray()),
      compactJson(QJsonArray{"1002", "Поставщик", "400", "480", "80",
                             QStringLiteral("16") + DefaultFormatSettings().DecimalSeparator + QStringLiteral("7")}));
}

// The revaluation search for "чай": today's revaluation of the first
// card found with its sum, the transfer to the second account not.
TEST_F(ProgramFolderAnalytics, TheRevaluationSearchFindsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(revalue(1001, QStringLiteral("8"), QStringLiteral("110")));
  const QString desc = description();
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    reports::TRepChCen r;
    r.FindRePr(QStringLiteral(" чАй "));
    QJsonArray got;
    for (const auto& a : r.Rows)
      got.append(QJsonArray{a.Rec.n(), reports::TRepChCen::CellText(a, 0, 2), QString::number(a.Sum, 'f', 2)});
    const QJsonArray want = single("chcen", desc, {{"text", " чАй "}}).array();
    EXPECT_EQ(compactJson(got), compactJson(want));
    // By hand: the act numbered 2 after the transfer, 8 x (110 - 100).
    EXPECT_EQ(compactJson(want), compactJson(QJsonArray{QJsonArray{2, "15.03.24", "80.00"}}));
  }
}

// The price list's goods without stock: a third card that was never
// received is one on every account, the coffee on the second account; the
// first card's stock is seen on both.
TEST_F(ProgramFolderAnalytics, ThePriceListControlSeesTheFirstCardsStock) {
  ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Сахар"), 50), 1003);
  ASSERT_NO_FATAL_FAILURE(makePriceList(QStringLiteral("Основной")));
  const QString desc = description();
  struct Case {
    int sh;
    const char* want;  // by hand
  };
  for (bool sql : {false, true}) {
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    for (const Case& c : {Case{-1, "1003"}, Case{0, "1003"}, Case{1, "1002 1003"}}) {
      SCOPED_TRACE(testing::Message() << "account " << c.sh << (sql ? ", SQL" : ""));
      reports::TRepControlPrice r;
      r.Lists = {QStringLiteral("Основной")};
      r.sh = c.sh;
      ASSERT_TRUE(r.Work());
      QStringList got = cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN)).split('\n');
      ASSERT_GE(got.size(), 4);
      got = got.mid(4);  // the stamp, the heading and their blank lines
      while (!got.isEmpty() && got.last().trimmed().isEmpty()) got.removeLast();
      for (QString& l : got) l.remove('\r');
      const QJsonArray want = single("controlp", desc, {{"ticked", QJsonArray{"Основной"}}, {"sh", c.sh}}).array();
      EXPECT_EQ(got.join('|').toStdString(), QVariant(want.toVariantList()).toStringList().join('|').toStdString());
      QStringList codes;
      for (const QJsonValue& v : want) codes << v.toString().section(' ', 0, 0);
      EXPECT_EQ(codes.join(' ').toStdString(), c.want);
    }
  }
}

// The delivery report of March for the document type 2: today's sale of
// that type to the directory's buyer at a price above the card's, and the
// delivery counterparty's bill to that buyer; the other sales are of
// another type.
TEST_F(ProgramFolderAnalytics, TheDeliveryReportCountsTheFirstCardsSale) {
  ASSERT_NO_FATAL_FAILURE(enterBuyer());
  ASSERT_NO_FATAL_FAILURE(sellBatches(
      buyer,
      {{1001, 0, QStringLiteral("1"), QStringLiteral("130")}, {1002, 0, QStringLiteral("3"), QStringLiteral("220")}},
      2));
  ASSERT_NO_FATAL_FAILURE(moneyToday(1002, buyer, 150));  // the delivery bill
  const QString desc = description();
  ini::IniFile settings{tmp.filePath(QStringLiteral("Global.ini"))};
  ASSERT_TRUE(settings.writeInteger(QStringLiteral("Delivery"), QStringLiteral("CodeDeliveryKl"), 1002));
  ASSERT_TRUE(settings.writeInteger(QStringLiteral("Delivery"), QStringLiteral("DocTypeB"), 1));
  reports::TRepDelivery r(2);
  r.Settings = &settings;
  r.DatB = QDate(2024, 3, 1), r.DatE = QDate(2024, 3, 16);
  ASSERT_TRUE(r.CalcDelivery());
  const QJsonArray want = single("delivery", desc,
                                 {{"b", QJsonArray{1, 3, 2024}},
                                  {"e", QJsonArray{16, 3, 2024}},
                                  {"prov", 2},
                                  {"kl", 1002},
                                  {"kl3", -1},
                                  {"docb", 1}})
                              .object()["grid"]
                              .toArray();
  ASSERT_EQ(r.Grid.rows, want.size());
  for (int row = 0; row < want.size(); ++row) {
    QStringList got;
    for (int c = 0; c < 6; ++c) got << r.Grid.cell(c, row);
    EXPECT_EQ(got.join('|').toStdString(),
              QVariant(want[row].toArray().toVariantList()).toStringList().join('|').toStdString());
  }
  // By hand: sold for 130 + 660, 30 + 60 above the cards' prices, the bill
  // 150; nothing of it cost anything.
  ASSERT_EQ(r.Grid.rows, 3);
  QStringList figures;
  for (int c = 1; c < 6; ++c) figures << QString::number(gridNumber(r.Grid.cell(c, 1)));
  EXPECT_EQ(r.Grid.cell(0, 1).toStdString(), "ООО Ромашка [1003]");
  EXPECT_EQ(figures.join(' ').toStdString(), "790 90 150 240 940");
}

// The inflation meter from February to March: the tea bought at 50 and
// sold in February, bought at 60 and sold today; the coffee, which cost
// nothing, is left out.
TEST_F(ProgramFolderAnalytics, TheInflationMeterCountsTheFirstCard) {
  onDate(QDate(2024, 2, 10));
  ASSERT_NO_FATAL_FAILURE(receiveOn(1001, 0, QStringLiteral("10"), QStringLiteral("50")));
  ASSERT_NO_FATAL_FAILURE(sellBatches(1001, {{1001, 50, QStringLiteral("4")}}));
  day(15);
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  const QString desc = description();
  reports::TMeraInflation r;
  r.DTPBegin = QDate(2024, 2, 20), r.DTPEnd = QDate(2024, 3, 5);
  ASSERT_TRUE(r.MeasureInflation());
  const QJsonArray want = single("inflation", desc, {{"b", QJsonArray{1, 2, 2024}}, {"e", QJsonArray{1, 3, 2024}}})
                              .object()["lines"]
                              .toArray();
  EXPECT_EQ(r.MemoInf.join('\n').toStdString(), QVariant(want.toVariantList()).toStringList().join('\n').toStdString());
  // By hand: the tea alone, from 50 to 60 a unit, a rise of 20 % over one
  // month.
  const QChar sep = DefaultFormatSettings().DecimalSeparator;
  EXPECT_TRUE(r.MemoInf.contains(QStringLiteral("  Средний процент за период 20") + sep + QStringLiteral("00%")))
      << r.MemoInf.join('\n').toStdString();
  EXPECT_TRUE(r.MemoInf.contains(QStringLiteral("  Количество товарных позиций 1")));
  EXPECT_TRUE(r.MemoInf.contains(QStringLiteral("  Количество месяцев 1")));
}

// The sales statistics of the month before today: yesterday's five teas
// and a coffee of February, class by markup and the buyer's average
// quantity; today's sales are not in that month.
TEST_F(ProgramFolderAnalytics, TheSalesStatisticsCountTheFirstCard) {
  onDate(QDate(2024, 2, 20));
  ASSERT_NO_FATAL_FAILURE(sellBatches(1001, {{1002, 0, QStringLiteral("1")}}));
  day(15);
  const QString desc = description();
  ASSERT_NO_FATAL_FAILURE(toDatabase());
  ASSERT_TRUE(reports::RebuildSalesStatistics());
  QJsonArray got;
  forEachRow(DataModJournals().SelectStatSale(), nullptr, [&](const fb::Query& q) {
    got.append(QJsonArray{q.asInt(QStringLiteral("NN")), q.asInt(QStringLiteral("CODE_KL")),
                          std::round(q.asDouble(QStringLiteral("AVG_KOL")) * 100) / 100,
                          q.asInt(QStringLiteral("CODE_ABC"))});
  });
  QJsonArray sorted;
  {
    std::vector<QJsonArray> rows;
    for (const QJsonValue& v : got) rows.push_back(v.toArray());
    std::sort(rows.begin(), rows.end(), [](const QJsonArray& a, const QJsonArray& b) {
      return std::make_pair(a[0].toInt(), a[1].toInt()) < std::make_pair(b[0].toInt(), b[1].toInt());
    });
    for (const QJsonArray& r : rows) sorted.append(r);
  }
  const QJsonArray want = single("statsale", desc, {{"today", QJsonArray{15, 3, 2024}}}).array();
  EXPECT_EQ(compactJson(sorted), compactJson(want));
  // By hand: the tea's markup 500 of 700 is within 80 %, class 1; the
  // coffee's 200 brings it to the whole, class 3; the one-time buyer took 5
  // teas in one line and 1 coffee.
  EXPECT_EQ(compactJson(want), compactJson(QJsonArray{QJsonArray{1001, 0, 0, 1}, QJsonArray{1001, 1001, 5, 0},
                                                      QJsonArray{1002, 0, 0, 3}, QJsonArray{1002, 1001, 1, 0}}));
}

// The sale-term journal: entries for the tea and the coffee typed as the
// journal adds them, their stock, purchase price and group from the
// program's batches and the sales of the 30 days before the database's own
// today, where the tea's sale of the day before lies.
TEST_F(ProgramFolderAnalytics, TheSaleTermJournalCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receiveOn(1001, 0, QStringLiteral("10"), QStringLiteral("60")));
  // The query counts the sales by the database's date, not the program's.
  onDate(QDate::currentDate().addDays(-1));
  ASSERT_NO_FATAL_FAILURE(sellBatches(1001, {{1001, 60, QStringLiteral("2")}}));
  day(15);
  const QString desc = description();
  ASSERT_NO_FATAL_FAILURE(toDatabase());
  reports::TDaysMJournal j;
  for (const auto& [code, kol] : {std::pair{1001, 6}, std::pair{1002, 9}}) {
    TRecDaysM r;
    ASSERT_TRUE(j.NewEntry(r));
    r.CodeT = code;
    r.NameT = code == 1001 ? QStringLiteral("Чай") : QStringLiteral("Кофе");
    r.Kol = kol;
    ASSERT_TRUE(j.Store(r));
  }
  ASSERT_TRUE(j.Load());
  const QJsonObject want = single("daysm", desc, {{"codes", QJsonArray{1001, 1002}}}).object();
  ASSERT_EQ(j.Rows.size(), 2u);
  for (const TRecDaysM& r : j.Rows) {
    SCOPED_TRACE(r.CodeT);
    EXPECT_EQ(compactJson(QJsonArray{r.OstKol, r.CenZ, r.CodeGr, r.SaleKol}),
              compactJson(want[QString::number(r.CodeT)].toArray()));
  }
  // By hand: the tea's 8 + 4 + 10 - 2 in stock, its batch at 60, 2 sold,
  // so its 6 last 90 days; the coffee's 18, none sold. Coffee sorts first.
  EXPECT_EQ(compactJson(want[QStringLiteral("1001")].toArray()), compactJson(QJsonArray{20, 60, 1, 2}));
  EXPECT_EQ(compactJson(want[QStringLiteral("1002")].toArray()), compactJson(QJsonArray{18, 0, 1, 0}));
  EXPECT_EQ(reports::TDaysMJournal::CellText(j.Rows[1], 1, 8).toStdString(), "90");
  EXPECT_EQ(reports::TDaysMJournal::CellText(j.Rows[1], 1, 2).toStdString(), "Чай [1001]");
}

// The approximate VAT of March: a receipt and a sale of the document type 2
// of the own organisation 16 beside the folder's documents of none.
TEST_F(ProgramFolderAnalytics, TheApproximateVatCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receiveOn(1001, 0, QStringLiteral("10"), QStringLiteral("60"), 16));
  ASSERT_NO_FATAL_FAILURE(sellBatches(1001, {{1001, 60, QStringLiteral("4")}}, 2, 16));
  const QString desc = description();
  ASSERT_NO_FATAL_FAILURE(toDatabase());
  reports::TRepNds r;
  r.DatB = EncodeDateSafe(1, 3, 24), r.DatE = EncodeDateSafe(16, 3, 24);
  ASSERT_TRUE(r.CalcVat());
  const QJsonArray want = single("repnds", desc,
                                 {{"b", QJsonArray{1, 3, 24}},
                                  {"e", QJsonArray{16, 3, 24}},
                                  {"sep", QString(DefaultFormatSettings().DecimalSeparator)},
                                  {"thousands", QString(globals().ThousandSeparator)}})
                              .array();
  EXPECT_EQ(r.Text().join('\n').toStdString(), QVariant(want.toVariantList()).toStringList().join('\n').toStdString());
  // By hand: bought 10 at 60, sold 4 at 100 with 5 % on top.
  EXPECT_NEAR(r.Line[2], 600, 1e-9);
  EXPECT_NEAR(r.Line[4], 420, 1e-9);
  EXPECT_NEAR(r.Line[6], (420.0 - 600) * 18 / 118, 1e-9);
}

}  // namespace
}  // namespace lmw::test
