/*
 * Checks TDataModVitr against a showcase database: what it stores, what its reports compute, and
 * how it behaves when the database is switched off, unreachable or restored from a copy. Tests
 * write through the module's own methods, one call at a time or as a Trans12 batch, then compare
 * stored rows through rows(), report queries through read(), or the values the Select methods
 * return. Dates hold the day in the whole part and the time in the fraction, and several period
 * checks turn on that fraction being cut off. Some tests change globals() first, because
 * connection settings and the backup folder are taken from there.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "VitrFixture.h"
#include "base/messages/MessageBox.h"
#include "model/reports/sales/RecDashB.h"
#include "model/reports/sales/RecMarvik.h"
#include "platform/fb/Error.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsGoods.h"
#include "support/TestUtil.h"
#include "support/SharedState.h"

using namespace lmw;

namespace {

// Gives midnight of the day; tests add a fraction for the time, so + 0.5 is noon.
TDateTime dataModVitrDay(int y, int m, int d) { return fromQDate(QDate(y, m, d)); }

// The group is narrowed to uint8_t, so values above 255 would wrap; 201, the largest used below,
// still fits.
Baz dataModVitrCard(double code, int group, const QString& name) {
  Baz b{};
  b.setModel(code);
  b.setS(static_cast<uint8_t>(group));
  b.setName(name);
  return b;
}

// Stock is valued at 10 a unit, so ost 20 gives Sum 200. Revenue (saleR) comes before cost (saleZ)
// in the arguments, and both are totals for the day, not unit prices. The receipt fields keep the
// record's defaults until a test sets them.
TRecMarvik figures(int32_t code, TDateTime dat, double ost, double saleKol, double saleR, double saleZ) {
  TRecMarvik r;
  r.Code = code;
  r.Dat = dat;
  r.Kol = ost;
  r.Sum = ost * 10;
  r.KolMinus = saleKol;
  r.SumMinusR = saleR;
  r.SumMinus = saleZ;
  return r;
}

// The dashboard's two batches: goods cards, then figures, each in Trans12.
void writeBatch(TDataModVitr& dm, const std::vector<Baz>& cards, const std::vector<TRecMarvik>& rows) {
  // Rows sent between StartT12 and CommitT12 stay invisible to other transactions until the
  // commit, so a report read earlier would miss them. StartT12 throws if the database cannot be
  // reached, and then nothing is sent.
  dm.StartT12();
  for (const Baz& b : cards) dm.UpdateTovT12(b);
  for (const TRecMarvik& r : rows) dm.UpdateMainT12(r);
  dm.CommitT12();
}

}  // namespace

// Adds nothing to the fixture; the name gives these tests their own suite, with dm, db, rows(),
// read() and exec() inherited.
class Showcase : public test::VitrFixture {};

TEST_F(Showcase, InfoValuesHoldOneValuePerCodeAndKey) {
  // The argument's type picks the kind of value stored: 7.5 is a float, 12 an integer, a QString a
  // text. Each kind has its own Select method, so asking for the integer of a float entry gives 0,
  // as does a code without a row.
  dm->UpdateInfoVal(7, "Bonus", 7.5);
  EXPECT_EQ(dm->SelectInfoValFloat(7, "Bonus"), 7.5);
  EXPECT_EQ(dm->SelectInfoValInt(7, "Bonus"), 0);
  EXPECT_EQ(dm->SelectInfoValFloat(8, "Bonus"), 0);
  dm->UpdateInfoVal(7, "Bonus", 12);  // the whole row: the percentage is gone
  EXPECT_EQ(dm->SelectInfoValInt(7, "Bonus"), 12);
  EXPECT_EQ(dm->SelectInfoValFloat(7, "Bonus"), 0);
  dm->UpdateInfoVal(7, "Note", QStringLiteral("Акция \"весна\""));
  EXPECT_EQ(dm->SelectInfoValString(7, "Note"), QStringLiteral("Акция \"весна\""));
  const TDateTime when = dataModVitrDay(2024, 3, 1) + 0.5;
  dm->UpdateInfoValDT(7, "When", when);
  EXPECT_DOUBLE_EQ(dm->SelectInfoValDT(7, "When"), when);
  // Bonus was written twice but replaced itself, so Bonus, Note and When make three rows.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM INFO_VAL"), QStringList{"3"});
  EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
}

TEST_F(Showcase, TheTextIsEmptyWithoutConnectingWhileTheShowcaseIsOff) {
  dm->UpdateInfoVal(1, "K", QStringLiteral("x"));
  // The connection is closed first so that connected() can prove the read below did not open one.
  dm->DisConnectDB();
  globals().VitrSQLMode = false;
  EXPECT_EQ(dm->SelectInfoValString(1, "K"), QString());
  EXPECT_FALSE(dm->connected());
  globals().VitrSQLMode = true;
  // No explicit reconnect is needed: once the mode is back on, the read connects by itself and
  // finds the value written before the switch.
  EXPECT_EQ(dm->SelectInfoValString(1, "K"), "x");
}

TEST_F(Showcase, CloudModeUsesTheCloudLoginAndTheShowcaseIsOff) {
  globals().FlagCloud = true;
  // The parameters are built from globals() at each call, so a setting changed later shows in the
  // next call.
  const fb::ConnectParams p = TDataModVitr::connectParams();
  EXPECT_EQ(p.user, "SYSDBA");
  EXPECT_EQ(p.password, "dovetails");
  EXPECT_EQ(p.path, "lismar");
  EXPECT_FALSE(TDataModVitr::inUse());
  globals().VitrCloudPassWord = QStringLiteral("other");  // a setting, not a constant
  EXPECT_EQ(TDataModVitr::connectParams().password, "other");
}

TEST_F(Showcase, GoodsBatchSkipsCardsOutsideTheGroupsAndGoesOn) {
  // Held in an optional so the test can end the lists' scope before its assertions, not only at
  // the closing brace.
  std::optional<test::ScopedSharedLists> lists(std::in_place);
  NamedLists& l = namedLists();
  // Both arrays are zero-based while card groups and clusters count from 1: group 5 reads
  // GrupNames[4], and cluster 3 reads ClusterNames[2]. Cluster 0 means none and is stored as
  // "(нет)".
  l.GrupNames[4].setName(QStringLiteral("Молоко__  "));
  l.GrupNames[5].setName(QStringLiteral("Сыр"));
  l.ClusterOfGrup[4] = 0;
  l.ClusterOfGrup[5] = 3;
  l.ClusterNames[2].setName(QStringLiteral("Молочка "));
  // Groups 0 and 201 are dropped without an error, and the cards after them are still written.
  // Trailing underscores and spaces are cut from goods and group names, so "Молоко__  " becomes
  // "Молоко", but the cluster name keeps its trailing space.
  writeBatch(*dm,
             {dataModVitrCard(101, 0, "A"), dataModVitrCard(102, 201, "B"), dataModVitrCard(103, 5, QStringLiteral("Кефир 1%__ ")),
              dataModVitrCard(104, 6, QStringLiteral("Гауда"))},
             {});
  lists.reset();
  EXPECT_EQ(rows("SELECT CODE, CODE_GR, CODE_CL, NAME, NAME_GR, NAME_CL FROM VITR_TOV ORDER BY CODE"),
            QStringList({QStringLiteral("103|5|0|Кефир 1%|Молоко|(нет)"),
                         QStringLiteral("104|6|3|Гауда|Сыр|Молочка ")}));
  EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
}

// The key is the code and the day without its time, so writes at 0.4 and 0.9 of 1 March land in
// one row and the later one wins.
TEST_F(Showcase, FiguresOfOneItemAndDayAreOneRowVisibleAfterTheCommit) {
  dm->StartT12();
  TRecMarvik r = figures(5, dataModVitrDay(2024, 3, 1) + 0.4, 10, 2, 200, 120);
  r.KolPlus = 4;
  r.SumPlus = 40;
  r.SumPlusR = 60;
  dm->UpdateMainT12(r);
  // Only Kol changes here; Sum was worked out in figures() from the old stock, which is why the
  // row expects 8 units with a sum of 100.
  r.Kol = 8;
  r.Dat = dataModVitrDay(2024, 3, 1) + 0.9;  // the same day later
  dm->UpdateMainT12(r);
  EXPECT_TRUE(rows("SELECT * FROM VITR_MAIN").isEmpty());  // not before the commit
  dm->CommitT12();
  // The columns put cost (Z) before revenue (R), the reverse of the figures() arguments: 120, then
  // 200.
  EXPECT_EQ(rows("SELECT CODE, DAT, OST_KOL, OST_SUM_Z, OST_SUM_R, PR_KOL, PR_SUM_Z, PR_SUM_R, PR_CEN_Z, SALE_KOL, "
                 "SALE_SUM_Z, SALE_SUM_R FROM VITR_MAIN"),
            QStringList{"5|01.03.2024|8|100|0|4|40|60|0|2|120|200"});
}

// Writing and reading fail differently: StartT12 throws, so a batch cannot be lost unnoticed,
// while the reads swallow the failure. A report then returns a null query, which callers must test
// before opening it.
TEST_F(Showcase, TheBatchFrameRaisesWhenTheShowcaseIsUnreachable) {
  globals().VitrDBName = db.dir.filePath("missing.fdb");
  EXPECT_THROW(dm->StartT12(), fb::Error);
  EXPECT_EQ(dm->SelectInfoValFloat(1, "Bonus"), 0);  // the guarded reads give their neutral value
  EXPECT_EQ(dm->SelectRep4(dataModVitrDay(2024, 1, 1), dataModVitrDay(2024, 2, 1)), nullptr);
}

TEST_F(Showcase, SupplierSettingsKeepNoFlag) {
  TRecVitrPst p = TRecVitrPst::Create01(77, QStringLiteral("ООО Поставщик"), 5, 7);
  // FlagZ is set only to show that it has no column: the query returns four fields and none of
  // them is a flag.
  p.FlagZ = true;
  dm->UpdateVitrPst(p);
  // The same code saved again replaces the row, so DAY_OST goes from 5 to 6 while DAY_Z stays 7.
  p.DayOst = 6;
  dm->UpdateVitrPst(p);
  dm->UpdateVitrPst(TRecVitrPst::Create01(78, "B", 1, 1));
  fb::Query* q = dm->SelectListPst();
  ASSERT_NE(q, nullptr);
  q->open();
  QStringList cols;
  // The field names are read from the open query, checked, and then used again as the column list
  // for read().
  for (int i = 0; i < q->fieldCount(); ++i) cols << q->fieldName(i);
  q->close(true);
  EXPECT_EQ(cols, QStringList({"CODE", "NAME", "DAY_OST", "DAY_Z"}));
  dm->DeleteVitrPst(78);
  EXPECT_EQ(read(dm->SelectListPst(), cols), QStringList{QStringLiteral("77|ООО Поставщик|6|7")});
}

// Lost sales: period 1 (January) gives the averages, period 2 (February)
// the days examined.
TEST_F(Showcase, LostDaysAreLowStockDaysOfThePeriodTimesTheAverageRevenue) {
  std::vector<TRecMarvik> r;
  for (int d = 1; d <= 4; ++d) r.push_back(figures(1, dataModVitrDay(2024, 1, d), 20, 5, 100, 60));  // avg kol 5
  r.push_back(figures(1, dataModVitrDay(2024, 2, 1), 2, 0, 0, 0));   // lost
  r.push_back(figures(1, dataModVitrDay(2024, 2, 2), 0, 0, 0, 0));   // lost
  r.push_back(figures(1, dataModVitrDay(2024, 2, 3), 4.9, 0, 0, 0)); // lost
  r.push_back(figures(1, dataModVitrDay(2024, 2, 4), -2, 0, 0, 0));  // negative stock: never lost
  r.push_back(figures(1, dataModVitrDay(2024, 2, 5), 5, 0, 0, 0));   // not below the average
  r.push_back(figures(1, dataModVitrDay(2024, 3, 1), 0, 0, 0, 0));   // outside period 2
  r.push_back(figures(2, dataModVitrDay(2024, 2, 1), 0, 0, 0, 0));   // no period-1 rows: no average
  writeBatch(*dm, {dataModVitrCard(1, 1, "A"), dataModVitrCard(2, 1, "B")}, r);
  // The first two dates bound the averaging period, the last two the days examined. January has
  // four rows of 100 revenue and 60 cost, so the averages are 100 and 40 per row, not per calendar
  // day. Stocks of 2, 0 and 4.9 lie from 0 to below the average sale of 5, which makes 3 lost
  // days: 3 * 100 = 300 revenue and 3 * 40 = 120 margin.
  EXPECT_EQ(read(dm->SelectRep1(dataModVitrDay(2024, 1, 1), dataModVitrDay(2024, 2, 1), dataModVitrDay(2024, 2, 1), dataModVitrDay(2024, 3, 1)),
                 {"CODE", "LOST_DAY", "LOST_SALE", "LOST_NAC", "AVG_SALE", "AVG_NAC", "NAME"}),
            QStringList{"1|3|300|120|100|40|A"});
}

// Revenues are powers of ten, so a total names the days it took in: 110 is 1 March plus 31 March.
// With uncut bounds of + 0.7 the first day would drop out and 1 April would enter, giving 1100.
TEST_F(Showcase, PeriodsAreHalfOpenAndCutToTheDay) {
  std::vector<TRecMarvik> r;
  r.push_back(figures(1, dataModVitrDay(2024, 2, 29), 0, 1, 1, 0));
  r.push_back(figures(1, dataModVitrDay(2024, 3, 1), 0, 1, 10, 0));
  r.push_back(figures(1, dataModVitrDay(2024, 3, 31), 0, 1, 100, 0));
  r.push_back(figures(1, dataModVitrDay(2024, 4, 1), 0, 1, 1000, 0));
  r.push_back(figures(2, dataModVitrDay(2024, 3, 5), 0, 0, 0, 0));  // nothing sold: left out
  writeBatch(*dm, {dataModVitrCard(1, 1, "A"), dataModVitrCard(2, 1, "B")}, r);
  // Times of day on the bounds change nothing.
  EXPECT_EQ(read(dm->SelectRep3(dataModVitrDay(2024, 3, 1) + 0.7, dataModVitrDay(2024, 4, 1) + 0.7), {"CODE", "SALE_SUM_R", "SALE_SUM_MR"}),
            QStringList{"1|110|110"});
  EXPECT_EQ(read(dm->SelectRep4(dataModVitrDay(2024, 3, 1), dataModVitrDay(2024, 4, 1)), {"CODE", "SALE_SUM_R"}), QStringList{"1|110"});
  // This report takes a single date and covers the month before it. Unlike the two above it keeps
  // the unsold item 2, with 0.
  QStringList month = read(dm->SelectRep31(dataModVitrDay(2024, 4, 1)), {"CODE", "SALE_SUM_MR"});
  // Sorted here because the test does not rely on the order of the report's rows.
  month.sort();
  EXPECT_EQ(month, QStringList({"1|110", "2|0"}));
}

TEST_F(Showcase, StockCoverAndReceiptPrices) {
  std::vector<TRecMarvik> r;
  // Stock is fixed at 10 and sales are given by cost alone, as the two reports below use cost and
  // receipts.
  auto rec = [](int32_t code, TDateTime d, double prKol, double prSum, double saleZ) {
    TRecMarvik m = figures(code, d, 10, 0, 0, saleZ);
    m.KolPlus = prKol;
    m.SumPlus = prSum;
    return m;
  };
  r.push_back(rec(1, dataModVitrDay(2024, 1, 10), 0, 0, 30));   // before the two months
  r.push_back(rec(1, dataModVitrDay(2024, 1, 31), 2, 20, 10));  // two months back: counted in the average
  r.push_back(rec(1, dataModVitrDay(2024, 2, 29), 4, 48, 20));  // a month back: receipts counted
  r.push_back(rec(1, dataModVitrDay(2024, 3, 20), 0, 5, 30));   // zero quantity: no price
  r.push_back(rec(1, dataModVitrDay(2024, 3, 31), 1, 9, 0));
  writeBatch(*dm, {dataModVitrCard(1, 1, "A")}, r);
  // Counting back from 31 March, one month is cut to 29 February and two months to 31 January. The
  // average takes costs 10, 20 and 30, which gives 20; the rows of 10 January and 31 March itself
  // are left out. Receipts of the last month are 48 + 5 = 53.
  EXPECT_EQ(read(dm->SelectRep2(dataModVitrDay(2024, 3, 31)), {"CODE", "OST_KOL", "SALE_OF_DAY", "PR_SUM_Z"}),
            QStringList{"1|10|20|53"});
  // The price is receipt sum over quantity, 48 / 4 = 12 and 20 / 2 = 10, newest first. Rows
  // without a quantity are skipped, which also avoids dividing by zero.
  EXPECT_EQ(read(dm->SelectRep5(dataModVitrDay(2024, 3, 31)), {"CODE", "DAT", "PR_KOL", "ZCEN"}),
            QStringList({"1|29.02.2024|4|12", "1|31.01.2024|2|10"}));
}

TEST_F(Showcase, AverageDailySaleInTheCallersSnapshot) {
  // SelectSaleOfDay takes no date and counts back from the clock, so the time must be fixed before
  // the call.
  sys::ScopedManualTime t(QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
  writeBatch(*dm, {dataModVitrCard(1, 1, "A")},
             {figures(1, dataModVitrDay(2024, 1, 30), 0, 100, 0, 0), figures(1, dataModVitrDay(2024, 1, 31), 0, 2, 0, 0),
              figures(1, dataModVitrDay(2024, 3, 30), 0, 4, 0, 0), figures(1, dataModVitrDay(2024, 3, 31), 0, 100, 0, 0)});
  dm->ConnectDB();
  // The method reads inside Trans20 and neither starts nor ends it; the caller must connect, start
  // it and finish it. The result is (2 + 4) / 2 = 3, and the two sales of 100 lie just outside the
  // two months.
  dm->Trans20.start();
  EXPECT_EQ(dm->SelectSaleOfDay(1), 3);
  EXPECT_EQ(dm->SelectSaleOfDay(2), 0);
  EXPECT_TRUE(dm->Trans20.active());  // the caller ends it
  dm->Trans20.commit();
}

TEST_F(Showcase, BonusEntriesAndThePaymentDateRule) {
  // Records message boxes in place of showing them; the last line of the test checks that none
  // appeared.
  ScopedRecordingPresenter boxes;
  const TDateTime d = dataModVitrDay(2024, 3, 1);
  dm->UpdateBonusInfo(10, 500, d, false, 30, 1000, 5);  // earned, paid 3 days later
  dm->UpdateBonusInfo(11, 500, d, false, 20, 800, 0);   // earned, paid next day
  dm->UpdateBonusInfo(12, 500, dataModVitrDay(2024, 3, 2), false, 7, 0, 0);  // unpaid
  dm->UpdateBonusInfo(-1, 500, dataModVitrDay(2024, 3, 5), true, -15, 0, 0);  // spent by hand
  // A payment date is stored only when it lies within one day of the entry. Three days is refused
  // without a message; 1.6 days is cut to the next day and stored.
  dm->UpdateBonusInfoMoneyDat(10, 500, d + 3);
  dm->UpdateBonusInfoMoneyDat(11, 500, d + 1 + 0.6);
  EXPECT_EQ(rows("SELECT DOC_N, MONEY_DAT FROM BONUS_INFO ORDER BY DOC_N"),
            QStringList({"-1|null", "10|null", "11|02.03.2024", "12|null"}));
  // Both balances count every row: the 3-day payment left its row unmarked.
  EXPECT_EQ(dm->SelectBonusSumItog(500), 42);
  EXPECT_EQ(dm->SelectBonusSumItogEconom(500), 42);
  dm->UpdateBonusInfoMoneyDat(12, 500, dataModVitrDay(2024, 3, 1));  // the day before: within one day
  // Written straight to the table, because the module's own method would refuse a date eight days
  // after the entry.
  exec("UPDATE BONUS_INFO SET MONEY_DAT = '2024-03-09' WHERE DOC_N = 11");
  EXPECT_EQ(dm->SelectBonusSumItog(500), 42);
  // The second balance leaves out entries marked as paid late, so doc 11 drops: 42 - 20 = 22. Doc
  // 10 has no mark and still counts.
  EXPECT_EQ(dm->SelectBonusSumItogEconom(500), 22);
  EXPECT_EQ(dm->SelectBonusSumItog(501), 0);

  double oborot = -1, dolg = -1;
  // Returns the bonus and fills the two output arguments; without a matching row it returns 0 and
  // does not touch them.
  EXPECT_EQ(dm->SelectBonusSum(10, d, oborot, dolg), 30);
  EXPECT_EQ(oborot, 1000);
  EXPECT_EQ(dolg, 5);
  oborot = -1;
  EXPECT_EQ(dm->SelectBonusSum(99, d, oborot, dolg), 0);
  EXPECT_EQ(oborot, -1);  // left as the caller set it

  dm->DeleteBonusInfo(-1, dataModVitrDay(2024, 3, 5));  // a spent entry stays
  dm->DeleteBonusInfo(12, dataModVitrDay(2024, 3, 2));
  EXPECT_EQ(rows("SELECT DOC_N FROM BONUS_INFO ORDER BY DOC_N"), QStringList({"-1", "10", "11"}));
  // Doc 12 is gone, so 30, 20 and -15 remain. This variant drops the late doc 11 and gives 30 - 15
  // = 15, while the next one keeps it and gives 50 - 15 = 35.
  EXPECT_EQ(read(dm->SelectRep6e(dataModVitrDay(2024, 3, 1), dataModVitrDay(2024, 4, 1)), {"CODE_KL", "SUM_OST", "SUM_PLUS", "SUM_MINUS"}),
            QStringList{"500|15|30|-15"});
  EXPECT_EQ(read(dm->SelectRep6(dataModVitrDay(2024, 3, 1), dataModVitrDay(2024, 4, 1)), {"CODE_KL", "SUM_OST", "SUM_PLUS", "SUM_MINUS"}),
            QStringList{"500|35|50|-15"});
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

TEST_F(Showcase, AFailedPaymentMarkIsShownAndTheRestGoesOn) {
  ScopedRecordingPresenter boxes;
  // Dropping the table makes the next write fail for certain.
  exec("DROP TABLE BONUS_INFO");
  dm->UpdateBonusInfoMoneyDat(10, 500, dataModVitrDay(2024, 3, 1));
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Сообщение"));
  EXPECT_EQ(dm->errorCount(), 1);
  // Proves that the failed call left the connection usable for other tables.
  dm->UpdateInfoVal(1, "Bonus", 2.0);
  EXPECT_EQ(dm->SelectInfoValFloat(1, "Bonus"), 2);
}

TEST_F(Showcase, MonthlyTurnovers) {
  dm->UpdateBonusOborot(500, dataModVitrDay(2024, 2, 1), 1000);
  // Client and month form the key, so 1200 replaces 1000 instead of adding to it.
  dm->UpdateBonusOborot(500, dataModVitrDay(2024, 2, 1), 1200);
  dm->UpdateBonusOborot(501, dataModVitrDay(2024, 2, 1), 300);
  dm->UpdateBonusOborot(500, dataModVitrDay(2024, 3, 1), 50);
  EXPECT_EQ(dm->SelectBonusOborot(500, dataModVitrDay(2024, 2, 1)), 1200);
  // Takes no client: it clears the month as a whole and leaves other months alone.
  dm->DeleteBonusOborot(dataModVitrDay(2024, 2, 1));
  EXPECT_EQ(dm->SelectBonusOborot(500, dataModVitrDay(2024, 2, 1)), 0);
  EXPECT_EQ(dm->SelectBonusOborot(500, dataModVitrDay(2024, 3, 1)), 50);
}

TEST_F(Showcase, DiscountOffers) {
  TRecLogDiscount o = TRecLogDiscount::Create01();
  o.DatBegin = dataModVitrDay(2024, 3, 1);
  o.DatEnd = dataModVitrDay(2024, 3, 10);
  o.CodeKl = 500;
  o.CodeT = 4711;
  o.NameT = QStringLiteral("Сыр");
  o.NameKl = QStringLiteral("не хранится");
  o.TelKl = "+7 900";
  o.Cen = 99.5;
  dm->UpdateLogDiscount(o);
  o.FlagSend = true;
  dm->UpdateLogDiscount(o);  // marked sent: the same offer
  // The record is reused, so this offer keeps CodeT 4711 and the sent flag.
  o.CodeKl = 501;
  o.DatBegin = dataModVitrDay(2024, 3, 20);  // starts later
  o.DatEnd = dataModVitrDay(2024, 3, 30);
  dm->UpdateLogDiscount(o);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM LOG_DISCOUNT"), QStringList{"2"});
  // A client of -1 means all clients. The list drops an offer the day after its end, the last day
  // still counting, but keeps one that has not begun: 501 starts on 20 March and is listed on 5
  // March.
  struct Case {
    int32_t kl;
    TDateTime dat;
    QStringList codes;
  } cases[] = {
      {-1, dataModVitrDay(2024, 3, 5), {"500", "501"}},
      {-1, dataModVitrDay(2024, 3, 10), {"500", "501"}},
      {-1, dataModVitrDay(2024, 3, 11), {"501"}},
      {500, dataModVitrDay(2024, 3, 5), {"500"}},
      {502, dataModVitrDay(2024, 3, 5), {}},
  };
  for (const Case& c : cases) {
    QStringList got = read(dm->SelectLogDiscount(c.kl, c.dat), {"CODE_KL"});
    got.sort();
    EXPECT_EQ(got, c.codes) << c.kl << " " << c.dat;
  }
  // The time is cut, so the offer holds until the end of its last day.
  const TRecLogDiscount one = dm->SelectLogDiscountOne(500, dataModVitrDay(2024, 3, 10) + 0.9);
  EXPECT_EQ(one.CodeT, 4711);
  EXPECT_EQ(one.Cen, 99.5);
  EXPECT_TRUE(one.FlagSend);
  EXPECT_EQ(one.NameKl, QString());
  const TRecLogDiscount none = dm->SelectLogDiscountOne(500, dataModVitrDay(2024, 3, 11));
  EXPECT_EQ(none.CodeT, 0);
  EXPECT_EQ(none.Cen, 0);
  // The single lookup also checks the start date, unlike the list. The stored offer has CodeT
  // 4711, so 0 can only mean that none was found.
  EXPECT_EQ(dm->SelectLogDiscountOne(501, dataModVitrDay(2024, 3, 5)).CodeT, 0);  // not yet valid
}

class ShowcaseBackup : public test::VitrFixture {};

TEST_F(ShowcaseBackup, DailyCopyBesideTheMainOnesAndTheCheckedRestore) {
  QTemporaryDir data;
  // The backup folder lies under DirBase, so this must be set before the first copy.
  globals().DirBase = data.path();
  sys::ScopedManualTime t(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));  // a Wednesday
  dm->UpdateInfoVal(7, "Bonus", 7.5);
  dm->RunSQLCopy();
  // The number is the weekday, Monday 1 to Sunday 7, so a name comes round again after seven days.
  const QString copy = data.filePath("BackUpDB/lismar-soft-vitr-3.nbk");
  ASSERT_TRUE(QFile::exists(copy));
  EXPECT_EQ(TDataModVitr::dailyCopyName(QDate(2024, 3, 10)), data.filePath("BackUpDB/lismar-soft-vitr-7.nbk"));
  // Changed after the copy, so reading 7.5 later proves that the data came from the backup.
  dm->UpdateInfoVal(7, "Bonus", 1.0);
  dm->DeleteAndRestoreDB(copy);
  // The restore ends disconnected, and the next read connects again.
  EXPECT_FALSE(dm->connected());
  EXPECT_EQ(dm->SelectInfoValFloat(7, "Bonus"), 7.5);
  EXPECT_FALSE(QFile::exists(db.params.path + ".restoring"));
  test::writeFile(data.filePath("bad.nbk"), QByteArray(4096, 'z'));
  // A file that is no backup makes the restore throw, and the working database keeps its data.
  EXPECT_THROW(dm->DeleteAndRestoreDB(data.filePath("bad.nbk")), fb::Error);
  EXPECT_EQ(dm->SelectInfoValFloat(7, "Bonus"), 7.5);

  globals().FlagCloud = true;
  // Removed first, so that a copy written in cloud mode would be noticed.
  QFile::remove(copy);
  dm->RunSQLCopy();
  EXPECT_FALSE(QFile::exists(copy));
}
