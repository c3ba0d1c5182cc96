// The receipt invoice register over a small data folder: which receipts
// are listed, their sums in every currency mode, debts, the print, the grid
// and the export of sums.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "model/journals/OperList.h"
#include "model/reports/RecReport.h"
#include "reports/ReportsFixture.h"
#include "reports/registers/ListPr.h"
#include "store/FileTable.h"
#include "model/clients/KlientLookup.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsOper.h"
#include "store/TypedFile.h"
#include "platform/fs/MappedFile.h"
#include "store/records/RecordsMoney.h"
#include "support/OtherStation.h"
#include "support/ProcIo.h"

using namespace lmw;
using namespace lmw::reports;

namespace {

struct Store : test::RegisterStore {
  Store() : RegisterStore("listpr.json") {}
};

// Pairs each row's number with its supplier, in the order listed, so that comparing the result
// checks both which receipts are there and their order. The number alone would not do: two
// receipts here share the number 10.
std::vector<std::pair<int, int>> keys(const TListPr& pr) {
  std::vector<std::pair<int, int>> out;
  for (const TRecReport& r : pr.StGRep) out.emplace_back(r.n, r.ik);
  return out;
}

// The pointer leads into pr.StGRep, so it must not be used after that vector is refilled or pr is
// gone. Null means no such row, which is why callers assert the result before they read a field.
const TRecReport* listPrRow(const TListPr& pr, int n, int ik) {
  for (const TRecReport& r : pr.StGRep)
    if (r.n == n && r.ik == ik) return &r;
  return nullptr;
}

// Takes the bare rows instead of a register, so that the other registers whose StGRep holds
// TRecReport can be checked with it too.
std::vector<int> listPrNumbers(const std::vector<TRecReport>& rows) {
  std::vector<int> out;
  for (const TRecReport& r : rows) out.push_back(r.n);
  return out;
}

// A file that can't be opened gives an empty list, while an empty file gives one empty line, so a
// size check tells the two apart.
QStringList readLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString t = cp::fromCp1251(f.readAll());
  // Only the last line end is cut, or split would add an empty line after it. Blank lines before
  // it stay, and the print test counts on finding two of them at the end.
  if (t.endsWith(QStringLiteral("\r\n"))) t.chop(2);
  return t.split(QStringLiteral("\r\n"));
}

// The fixture's own reading of the register's rules, row by row.
void expectAsReference(const TListPr& pr, QJsonObject cond, const char* what) {
  // The script gets the data file and the conditions as compact JSON and answers with an array of
  // rows. Output that is no JSON array becomes an empty one, so it shows up as a difference in
  // size.
  const QJsonArray ref = QJsonDocument::fromJson(test::runFixture({test::reportFixture("reference.py"), "listpr",
                                                                   test::reportFixture("listpr.json"),
                                                                   QString::fromUtf8(QJsonDocument(cond).toJson(
                                                                       QJsonDocument::Compact))}))
                             .array();
  // Equal sizes, with each reference row then found by its key, mean the same set of rows; their
  // order is not compared. A failed ASSERT leaves only this helper, and the caller's loop goes on
  // to its next case.
  ASSERT_EQ(qsizetype(pr.StGRep.size()), ref.size()) << what;
  for (const auto& v : ref) {
    const QJsonObject o = v.toObject();
    const TRecReport* r = listPrRow(pr, o["n"].toInt(), o["ik"].toInt());
    ASSERT_TRUE(r) << what << " " << o["n"].toInt();
    const std::pair<const char*, double> f[] = {{"sump", r->sump},      {"zsum", r->zsum},      {"sumi", r->sumi},
                                                {"nac", r->nac},        {"z10", r->SumZNDS10},  {"z20", r->SumZNDS20},
                                                {"r10", r->SumRNDS10},  {"r20", r->SumRNDS20},  {"b10", r->SumBuhNDS10},
                                                {"b20", r->SumBuhNDS20}, {"plata", r->plata}};
    // A key the script leaves out reads as 0, so it passes only where the register's figure is 0
    // as well.
    for (auto [k, x] : f) EXPECT_NEAR(x, o[QLatin1String(k)].toDouble(), 1e-9) << what << " " << r->n << " " << k;
  }
}

// One setting told twice: set applies it to the register, ref names it for the reference script.
// The two must be changed together, or the comparison is between different reports. An empty ref
// leaves the script at its defaults.
struct RefCase {
  const char* name;
  std::function<void(TListPrCond&)> set;
  QJsonObject ref;
};

// Some cases change the global settings and not the condition, so set must run after the store is
// built and before Work. The case without right 31 has to stay last: the database test runs them
// all over one store and nothing there gives the right back.
std::vector<RefCase> refCases() {
  return {
      {"plain", [](TListPrCond&) {}, {}},
      {"currency prices in roubles", [](TListPrCond&) { globals().UseRub = false; }, {{"userub", false}}},
      {"sums in currency", [](TListPrCond& c) { c.RGValRub = 1; }, {{"valrub", 1}}},
      {"no sums item", [](TListPrCond& c) { c.RGValRub = -1; }, {{"valrub", -1}}},
      {"containers by count", [](TListPrCond& c) { c.CBoxTK = true; }, {{"tk", true}}},
      {"section 1", [](TListPrCond& c) { c.EdSek = QStringLiteral("1"); }, {{"sek", 1}}},
      {"debts", [](TListPrCond& c) { c.FVideoDolg = true; }, {{"dolg", true}}},
      {"VAT columns", [](TListPrCond& c) { c.CBoxZNDS = true; }, {{"vatcols", true}}},
      {"without right 31", [](TListPrCond&) { test::NoPurchasePriceRight(); }, {{"r31", false}}},
  };
}

}  // namespace

TEST(ListPr, RowsAsTheFixtureReadsTheRules) {
  for (const RefCase& c : refCases()) {
    // A new store for each case, since a case may have changed the global settings.
    Store s;
    TListPr pr;
    c.set(pr.C);
    pr.Work();
    expectAsReference(pr, c.ref, c.name);
  }
}

TEST(ListPr, ListsCompletePostedReceiptsOfTheHalfOpenPeriod) {
  Store s;
  TListPr pr;
  pr.Work();
  // 11 is dated on the end, 13 is not posted, 14 has no lines; the two
  // receipts numbered 10 of one date both stay, in reading order.
  EXPECT_EQ(keys(pr), (std::vector<std::pair<int, int>>{{12, 1016}, {10, 1016}, {10, 1017}, {15, 1018}}));
}

TEST(ListPr, SumsVatAndContainersByCurrencyMode) {
  struct Case {
    const char* name;
    bool useRub;
    int rg;
    double kurs;  // 0: as stored
    double sump, zsum, nac;
  };
  // Receipt 10 of 1016: lines 2 x (15, 10) at 20 % and 1 x (30, 20) at 10 %,
  // rate 2, containers 1 x 1.5 and 2 x 10 valued into both sums.
  const Case table[] = {
      {"roubles, rouble prices", true, 0, 0, 60 + 21.5, 40 + 21.5, 20},
      {"roubles, currency prices", false, 0, 0, 120 + 21.5, 80 + 21.5, 40},
      {"currency, rouble prices", true, 1, 0, 30 + 21.5, 20 + 21.5, 10},
      {"currency, currency prices", false, 1, 0, 60 + 21.5, 40 + 21.5, 20},
      {"no sums item: containers only", true, -1, 0, 21.5, 21.5, 0},
  };
  // Sale: 2 x 15 + 1 x 30 = 60; purchase: 2 x 10 + 1 x 20 = 40. Rouble sums of currency prices are
  // multiplied by the rate 2 (120 and 80), currency sums of rouble prices are divided by it (30
  // and 20), and in the other two modes the prices already suit. Containers, 1 x 1.5 + 2 x 10 =
  // 21.5, are added unconverted each time. Being on both sides they cancel out of the markup.
  for (const Case& c : table) {
    Store s;
    globals().UseRub = c.useRub;
    TListPr pr;
    pr.C.RGValRub = c.rg;
    pr.Work();
    const TRecReport* r = listPrRow(pr, 10, 1016);
    ASSERT_TRUE(r) << c.name;
    EXPECT_NEAR(r->sump, c.sump, 1e-9) << c.name;
    EXPECT_NEAR(r->zsum, c.zsum, 1e-9) << c.name;
    EXPECT_NEAR(r->nac, c.nac, 1e-9) << c.name;
    EXPECT_NEAR(r->sumi, c.rg == -1 ? 0 : 49, 1e-9) << c.name;  // books prices are never converted
    EXPECT_EQ(r->box1, 1);
    EXPECT_EQ(r->box2, 2);
  }
}

TEST(ListPr, VatSplitByTheStandardRateOfThePeriodStart) {
  Store s;
  TListPr pr;
  pr.Work();
  const TRecReport* r = listPrRow(pr, 10, 1016);
  ASSERT_TRUE(r);
  // From 2019 the standard rate is 20: the 20 % line goes to "20", the 10 %
  // line to "10"; unrounded VAT inside the sums.
  EXPECT_NEAR(r->SumZNDS20, 20.0 * 20 / 120, 1e-9);
  // Prices include VAT, so its part is sum x rate / (100 + rate): 20 at 10 % gives 20 x 10 / 110 =
  // 1.82. Both lines cost 20 and sell for 30, which is why the bases repeat. The 21.5 of
  // containers takes no part.
  EXPECT_NEAR(r->SumZNDS10, 20.0 * 10 / 110, 1e-9);
  EXPECT_NEAR(r->SumRNDS20, 30.0 * 20 / 120, 1e-9);
  EXPECT_NEAR(r->SumRNDS10, 30.0 * 10 / 110, 1e-9);
  EXPECT_NEAR(r->SumBuhNDS20, 24.0 * 20 / 120, 1e-9);
  EXPECT_NEAR(r->SumBuhNDS10, 0, 1e-12);
  // 18 % is no longer the standard rate: it counts with the others.
  const TRecReport* r15 = listPrRow(pr, 15, 1018);
  ASSERT_TRUE(r15);
  // The "10" field gathers whatever is not at the standard rate, so 6.00 at 18 % puts 6 x 18 / 118
  // = 0.92 there and leaves "20" at exactly 0.
  EXPECT_NEAR(r15->SumRNDS10, 6.0 * 18 / 118, 1e-9);
  EXPECT_EQ(r15->SumRNDS20, 0);
}

TEST(ListPr, ZeroRateInCurrencyAddsNothing) {
  Store s;
  TListPr pr;
  pr.C.RGValRub = 1;
  // Starts at -1 so that the 0 expected below can only have been written by the call.
  double f = -1;
  // Rouble prices shown in currency are divided by the rate. For a rate of 0 the factor is 0, not
  // infinity, so such a receipt adds nothing. Currency prices in roubles take the rate itself as
  // the factor, here 3; an unknown mode such as 2 returns false.
  ASSERT_TRUE(CurrencyFactor(1, true, 0, f));
  EXPECT_EQ(f, 0);
  ASSERT_TRUE(CurrencyFactor(0, false, 3, f));
  EXPECT_EQ(f, 3);
  EXPECT_FALSE(CurrencyFactor(2, true, 3, f));
  pr.Work();
  // One infinite or not-a-number sum would spread into every total it is added to, so each row is
  // looked at.
  for (const TRecReport& r : pr.StGRep) {
    EXPECT_TRUE(std::isfinite(r.sump));
    EXPECT_TRUE(std::isfinite(r.zsum));
  }
}

TEST(ListPr, WithoutRight31OnlyContainersEnterThePurchaseSum) {
  Store s;
  test::NoPurchasePriceRight();
  TListPr pr;
  pr.Work();
  const TRecReport* r = listPrRow(pr, 10, 1016);
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->zsum, 21.5, 1e-9);
  // The markup is 0 and not 60: sale sum less markup would otherwise give away the purchase sum
  // the user may not see. The sale side keeps its full 60 + 21.5.
  EXPECT_EQ(r->nac, 0);
  EXPECT_EQ(r->SumZNDS10 + r->SumZNDS20, 0);
  EXPECT_NEAR(r->sump, 81.5, 1e-9);
}

TEST(ListPr, ContainersByCountAreNotValued) {
  Store s;
  TListPr pr;
  pr.C.CBoxTK = true;
  pr.Work();
  const TRecReport* r = listPrRow(pr, 10, 1016);
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->sump, 60, 1e-9);
  EXPECT_NEAR(r->zsum, 40, 1e-9);
  // The counts are still filled in; only the 21.5 of their value is left out of both sums.
  EXPECT_EQ(r->box2, 2);
}

TEST(ListPr, BooksPricesTakenAsPurchasePrices) {
  Store s;
  TListPr pr;
  pr.C.CBoxUseBuh = true;
  pr.Work();
  const TRecReport* r = listPrRow(pr, 10, 1016);
  ASSERT_TRUE(r);
  // The lines' books prices (49 in all) stand for their purchase prices in
  // the purchase sum, its VAT and the markup; the sale side stays.
  EXPECT_NEAR(r->zsum, 49 + 21.5, 1e-9);
  EXPECT_NEAR(r->nac, 60 - 49, 1e-9);
  EXPECT_NEAR(r->sump, 60 + 21.5, 1e-9);
  // 24 and 25 are the books sums of the 20 % and the 10 % line, 49 together. Each line keeps its
  // own rate; only the price under it changes.
  EXPECT_NEAR(r->SumZNDS20, 24.0 * 20 / 120, 1e-9);
  EXPECT_NEAR(r->SumZNDS10, 25.0 * 10 / 110, 1e-9);
}

TEST(ListPr, FiltersOfTheConditions) {
  struct Case {
    const char* name;
    std::function<void(TListPrCond&)> set;
    std::vector<std::pair<int, int>> rows;
  };
  // A filter with nothing usable in it is no filter: section text that is not a number, or a type
  // box ticked without a type, lists all four receipts. A note that differs only in case matches
  // none, and the result is an empty list.
  const Case table[] = {
      {"section 2: only the line of section 2 counts", [](TListPrCond& c) { c.EdSek = QStringLiteral("2"); },
       {{10, 1016}}},
      {"section text no number: all", [](TListPrCond& c) { c.EdSek = QStringLiteral("x"); },
       {{12, 1016}, {10, 1016}, {10, 1017}, {15, 1018}}},
      {"type 5", [](TListPrCond& c) { c.CBoxTypeOnly = true, c.TypeOnlyCode = 5; }, {{15, 1018}}},
      {"type box without a choice", [](TListPrCond& c) { c.CBoxTypeOnly = true; },
       {{12, 1016}, {10, 1016}, {10, 1017}, {15, 1018}}},
      {"organisation 102", [](TListPrCond& c) { c.CBoxOrgOnly = true, c.OrgOnlyObject = 102; }, {{10, 1017}}},
      {"note substring, case-sensitive", [](TListPrCond& c) { c.EdPrim = QStringLiteral("роч"); }, {{10, 1016}}},
      {"note of another case", [](TListPrCond& c) { c.EdPrim = QStringLiteral("СРОЧНО"); }, {}},
      {"received for sale only", [](TListPrCond& c) { c.CBoxReal = true; }, {{15, 1018}}},
      {"payment-date mode: only a payment date inside", [](TListPrCond& c) { c.FUseDateP = true; }, {{10, 1016}}},
  };
  for (const Case& c : table) {
    Store s;
    TListPr pr;
    c.set(pr.C);
    pr.Work();
    EXPECT_EQ(keys(pr), c.rows) << c.name;
  }
  // The table compares only which rows are listed. This run looks at the sum as well, because a
  // section narrows a receipt to part of its lines.
  Store s;
  TListPr pr;
  pr.C.EdSek = QStringLiteral("2");
  pr.Work();
  ASSERT_EQ(pr.StGRep.size(), 1u);
  // 1 x 30 for the line and 2 x 10 for the containers of the second kind; the first kind's 1.5 is
  // left out with the line of section 1. Without the filter the sum is 81.5.
  EXPECT_NEAR(pr.StGRep[0].sump, 30 + 20, 1e-9);  // its line and its containers
}

TEST(ListPr, DebtsBySupplierNumberAndSplitSlots) {
  Store s;
  TListPr pr;
  pr.C.FVideoDolg = true;
  pr.Work();
  // 30 paid directly and 7 through a slot; another recipient and a free
  // operation slot do not count.
  ASSERT_TRUE(listPrRow(pr, 10, 1016));
  EXPECT_NEAR(listPrRow(pr, 10, 1016)->plata, 37, 1e-9);
  EXPECT_NEAR(listPrRow(pr, 12, 1016)->plata, 2, 1e-9);
  EXPECT_NEAR(listPrRow(pr, 10, 1017)->plata, 4, 1e-9);
  EXPECT_EQ(listPrRow(pr, 15, 1018)->plata, 0);
  // The paid-off receipt is in neither the text nor the grid, but exported.
  const QStringList text = pr.MemoPrint;
  int rows = 0;
  // A receipt's row has its number in the five places after the first bar. The heading holds a
  // word there and the totals hold no number, so both read as 0 and are not counted.
  for (const QString& l : text)
    if (l.startsWith(QLatin1Char('|')) && l.mid(1, 5).trimmed().toInt() > 0) ++rows;
  EXPECT_EQ(rows, 3);
  // Three receipts, a header row and a totals row.
  EXPECT_EQ(pr.StGrid.rows, 3 + 2);
  EXPECT_EQ(readLines(TListPr::ExportPath()).size(), 4);
  // Cells are addressed by column, then row: column 7 is the debt. Row 2 is receipt 10 of 1016,
  // after the header and receipt 12, and owes 61.50 - 37 = 24.50.
  EXPECT_EQ(pr.StGrid.cell(7, 0), QStringLiteral("Долг"));
  EXPECT_EQ(pr.StGrid.cell(7, 2), QStringLiteral("     24.50"));
}

TEST(ListPr, PrintWidthsAndTotals) {
  Store s;
  {
    TListPr pr;
    pr.C.CBoxZC = pr.C.CBoxUC = true;
    pr.Work();
    EXPECT_EQ(pr.PrintFN, QStringLiteral("report1-FormListPr.txt"));
    const QStringList t = readLines(globals().DirTemp + QStringLiteral("/report1-FormListPr.txt"));
    EXPECT_EQ(t, pr.MemoPrint);
    // Rows are found relative to the heading: a rule stands just before and just after it, the
    // first receipt (12) is at head + 2 and receipt 10 of 1016 at head + 3.
    const qsizetype head = t.indexOf(QStringLiteral(
        "|Номер|  Дата  |      Получил       |      Сдал          |Зак.сумма |Учет.сумма|"));
    ASSERT_GT(head, 0);
    EXPECT_EQ(t[head - 1].size(), 80);
    // Names come from the directory, cut or padded to exactly 13 characters as the column needs. A
    // longer name left whole would push the bars out of line and break the width of 80.
    const QString pst = KlientDir().NameKS(2).left(55).leftJustified(13, QLatin1Char(' '), true);
    const QString ist = KlientDir().NameKS(1016).left(55).leftJustified(13, QLatin1Char(' '), true);
    EXPECT_EQ(t[head + 3], QStringLiteral("|   10|05.03.24|") + pst + QStringLiteral("     2 |") + ist +
                               QStringLiteral("  1016 |     61.50|     81.50|"));
    // Stops before the two blank lines that close the print, the only ones after the heading that
    // are not 80 wide.
    for (int i = head - 1; i < t.size() - 2; ++i) EXPECT_EQ(t[i].size(), 80) << t[i].toStdString();
    // Goes on to the end without stopping, so the last match wins.
    qsizetype total = -1;
    for (qsizetype i = 0; i < t.size(); ++i)
      if (t[i].startsWith(QLatin1Char('|')) && t[i].contains(QStringLiteral(" Итого |"))) total = i;
    ASSERT_GT(total, 0);
    // Returns are negative and receipts positive: 68.50 - 8.00 = 60.50 and 92.50 - 10.00 = 82.50.
    // The markup two rows further down is the difference, 82.50 - 60.50 = 22.00.
    EXPECT_TRUE(t[total].endsWith(QStringLiteral("|     60.50|     82.50|"))) << t[total].toStdString();
    EXPECT_TRUE(t[total + 1].endsWith(QStringLiteral(" В том числе приход |     68.50|     92.50|")));
    EXPECT_TRUE(t[total + 2].endsWith(QStringLiteral(" В том числе возврат |     -8.00|    -10.00|")));
    EXPECT_TRUE(t[total + 4].endsWith(QStringLiteral(" Наценка |          |     22.00|")));
    EXPECT_TRUE(t[t.size() - 1].isEmpty() && t[t.size() - 2].isEmpty());
    // The grid: header, four rows, totals of the purchase, accounting and markup.
    EXPECT_EQ(pr.StGrid.rows, 6);
    EXPECT_EQ(pr.StGrid.cols, 7);
    EXPECT_EQ(pr.StGrid.cell(4, 5), QStringLiteral("     60.50"));
    EXPECT_EQ(pr.StGrid.cell(6, 5), QStringLiteral("     22.00"));
    EXPECT_TRUE(pr.StGrid.cell(0, 5).isEmpty());
  }
  {
    Globals& g = globals();
    g.VideoBox = true;
    TListPr pr;
    TListPrCond& c = pr.C;
    c.FVideoDolg = c.FUseDateP = true;
    c.CBoxNac = c.CBoxBC = c.CBoxTK = c.CBoxZNDS = c.CBoxRNDS = c.CBoxBuhNDS = c.CBoxVideoPrim = c.CBoxType =
        c.CBoxDatPay = c.CBoxOrg = true;
    pr.Work();
    // The base table plus what each option adds, in printed order: markup with its percentage 18,
    // books sum 11, containers 19, debt 11, three VAT pairs of 22, payment date 9, note 26, type
    // 16, payment date again 11, organisation 16; 283 in all. Each width includes its closing bar,
    // so a new column must be added here too.
    const int W = 80 + 18 + 11 + 19 + 11 + 22 + 22 + 22 + 9 + 26 + 16 + 11 + 16;
    const QStringList t = pr.MemoPrint;
    qsizetype head = -1;
    for (qsizetype i = 0; i < t.size(); ++i)
      if (t[i].startsWith(QStringLiteral("|Номер|"))) head = i;
    ASSERT_GT(head, 0);
    EXPECT_EQ(t[head].size(), W);
    EXPECT_TRUE(t[head].contains(QStringLiteral("Зак.НДС 10|Зак.НДС 20|")));
    EXPECT_EQ(t[head + 2].size(), W) << t[head + 2].toStdString();
    EXPECT_EQ(t[head - 1].size(), W);
    // Containers by count: shown, not valued.
    QString row10;
    for (const QString& l : t)
      if (l.startsWith(QStringLiteral("|   10|05.03.24|")) && l.contains(QStringLiteral("  1016 |"))) row10 = l;
    const QString pst = KlientDir().NameKS(2).left(55).leftJustified(13, QLatin1Char(' '), true);
    const QString ist = KlientDir().NameKS(1016).left(55).leftJustified(13, QLatin1Char(' '), true);
    // Containers go by count here, so the sums are the bare 40 and 60. The markup of 20 is 50 % of
    // the purchase sum, and the debt is 40 - 37 = 3.00. The VAT pairs run purchase, sale, books,
    // each with "10" before "20".
    EXPECT_EQ(row10.toStdString(), (QStringLiteral("|   10|05.03.24|") + pst + QStringLiteral("     2 |") + ist +
                         QStringLiteral("  1016 |     40.00|     60.00|     20.00| 50.00|     49.00|    1     2     0 |"
                                        "      3.00|      1.82|      3.33|      2.73|      5.00|      0.00|      4.00|"
                                        "19.03.24|срочно                   |") +
                         ProvNameStr15(3) + QStringLiteral("|19.03.24  |") +
                         NameOrg(1).leftJustified(15, QLatin1Char(' '), true) + QLatin1Char('|')).toStdString());
  }
}

TEST(ListPr, ExportOfSumsByPriceDigits) {
  // DigCen sets the number of decimals written: 61.50 or 61.500. Debts are switched on, yet the
  // export carries the receipt's whole purchase sum with containers, not the 24.50 still owed.
  for (int dig : {2, 3}) {
    Store s;
    globals().DigCen = dig;
    TListPr pr;
    pr.C.FVideoDolg = true;
    pr.Work();
    const QStringList e = readLines(TListPr::ExportPath());
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[1], QStringLiteral("05.03.24;") + (dig == 2 ? QStringLiteral("61.50") : QStringLiteral("61.500")) +
                        QLatin1Char(';') + KlientDir().UIDKl(2) + QLatin1Char(';') + KlientDir().UIDKl(1016) +
                        QStringLiteral(";приходная накладная 10;"));
    EXPECT_EQ(e[0].section(QLatin1Char(';'), 1, 1), dig == 2 ? QStringLiteral("-8.00") : QStringLiteral("-8.000"));
  }
  Store s;
  TListPr pr;
  // The copy's name is made from the period alone, so reading the conditions is enough and Work
  // need not run. The end date is written as set, though receipts of that day are not listed.
  pr.ReadConditions();
  EXPECT_EQ(pr.ExportCopyName(), QStringLiteral("Список приходных накладных 01-03-24_01-04-24.txt"));
}

// ---- the same data in the database ----

#include "db/DataModCore.h"
#include "support/SqlFixture.h"
#include "reports/registers/ListRp.h"
#include "reports/registers/ListVd.h"

namespace {

// Puts the same data in both the file store and the database; RepSQLMode then makes Work read the
// database. Expected figures can thus be set against those of the file tests above.
class RegistersSql : public test::SqlFixture {
 protected:
  std::unique_ptr<Store> store;
  // Adds one data file to the test's database. A test may call it again for more tables, as the
  // one for revaluations and transfers does.
  void load(const char* json) {
    test::runFixture({test::reportFixture("loadsql.py"), db.params.path, db.params.user, db.params.password,
                      test::reportFixture(QString::fromLatin1(json))});
  }
  // The base SetUp comes before load, because the loading script connects with the parameters held
  // in db.
  void SetUp() override {
    store = std::make_unique<Store>();
    test::SqlFixture::SetUp();
    load("listpr.json");
    globals().RepSQLMode = true;
  }
  void TearDown() override {
    DataModCore().DisConnectDB();
    store.reset();
  }
};

}  // namespace

TEST_F(RegistersSql, RowsAsTheFixtureReadsTheRules) {
  for (const RefCase& c : refCases()) {
    // One store serves all the cases here, so the setting an earlier case turned off is put back
    // by hand. The condition needs no such care, as pr is new each time.
    globals().UseRub = true;
    TListPr pr;
    c.set(pr.C);
    pr.Work();
    QJsonObject ref = c.ref;
    // Tells the script to apply the database's rules, which differ from those of the files, for
    // example in leaving containers out.
    ref["sql"] = true;
    expectAsReference(pr, ref, c.name);
  }
}

TEST_F(RegistersSql, ReceiptsFromHeaderTotalsWithoutContainers) {
  TListPr pr;
  pr.Work();
  // With no condition that needs the lines, the headers alone are enough and no line is asked for.
  EXPECT_EQ(pr.LineQueries, 0);
  // One receipt of a number in the database; the one without lines is
  // listed from its header; received for sale is not tested here.
  EXPECT_EQ(keys(pr), (std::vector<std::pair<int, int>>{{12, 1016}, {10, 1016}, {14, 1016}, {15, 1018}}));
  const TRecReport* r = listPrRow(pr, 10, 1016);
  ASSERT_TRUE(r);
  // The file store gives 81.5 and 61.5 for this receipt; the 21.5 between is its containers. What
  // a header has no total for, such as books sums, VAT by rate and container counts, stays 0.
  EXPECT_NEAR(r->sump, 60, 1e-9);
  EXPECT_NEAR(r->zsum, 40, 1e-9);
  EXPECT_NEAR(r->nac, 20, 1e-9);
  EXPECT_EQ(r->sumi, 0);
  EXPECT_EQ(r->SumRNDS20 + r->SumZNDS20 + r->SumBuhNDS20, 0);
  EXPECT_EQ(r->box1 + r->box2, 0);
  EXPECT_EQ(listPrRow(pr, 14, 1016)->sump, 0);
  // The texts of both modes share their layout.
  const qsizetype head = pr.MemoPrint.indexOf(QStringLiteral(
      "|Номер|  Дата  |      Получил       |      Сдал          |Зак.сумма |Учет.сумма|"));
  ASSERT_GT(head, 0);
  EXPECT_TRUE(pr.MemoPrint[head + 3].endsWith(QStringLiteral("  1016 |     40.00|     60.00|")));
}

TEST_F(RegistersSql, ReceiptLinesWhenAVatBoxNeedsThem) {
  TListPr pr;
  pr.C.CBoxRNDS = true;
  pr.Work();
  // The four receipts' lines in one statement over their IDs' range.
  EXPECT_EQ(pr.LineQueries, 1);
  // Once rows are built from lines, receipt 14 has nothing to build from and drops out, though the
  // header mode lists it.
  EXPECT_EQ(keys(pr), (std::vector<std::pair<int, int>>{{12, 1016}, {10, 1016}, {15, 1018}}));
  const TRecReport* r = listPrRow(pr, 10, 1016);
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->sump, 60, 1e-9);  // no containers, no rate
  EXPECT_NEAR(r->sumi, 49, 1e-9);
  EXPECT_NEAR(r->SumRNDS20, 30.0 * 20 / 120, 1e-9);
  EXPECT_NEAR(r->SumRNDS10, 30.0 * 10 / 110, 1e-9);
  // The same object is run again, and a single row shows that Work starts from an empty list. The
  // sum stays 30: the rate of 2 would have made it 15, and the containers would have added 20.
  pr.C.RGValRub = 1;
  pr.C.EdSek = QStringLiteral("2");
  pr.Work();
  ASSERT_EQ(pr.StGRep.size(), 1u);
  EXPECT_NEAR(pr.StGRep[0].sump, 30, 1e-9);
}

TEST_F(RegistersSql, DebtsOnlyThroughTheOperationsOwnNumber) {
  TListPr pr;
  pr.C.FVideoDolg = true;
  pr.Work();
  // The 7 that the file store finds through a split slot is not counted, so 30 and not 37. Receipt
  // 12 was paid through a slot alone and shows 0 instead of 2.
  EXPECT_NEAR(listPrRow(pr, 10, 1016)->plata, 30, 1e-9);
  EXPECT_EQ(listPrRow(pr, 12, 1016)->plata, 0);
}

TEST_F(RegistersSql, RevaluationAndTransfersFromTheirTotals) {
  load("acts.json");
  load("transfers.json");
  TListRp rp;
  rp.RGValRub = 1;  // not applied in the database
  rp.Work();
  ASSERT_EQ(listPrNumbers(rp.StGRep), (std::vector<int>{1, 2, 3}));
  EXPECT_NEAR(rp.StGRep[0].dsum, 4, 1e-9);
  EXPECT_NEAR(rp.StGRep[0].zsum, 2, 1e-9);
  EXPECT_NEAR(rp.db_sum2, -3, 1e-9);
  TListVd vd;
  vd.Work();
  ASSERT_EQ(listPrNumbers(vd.StGRep), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_NEAR(vd.StGRep[0].sump, 29, 1e-9);  // no rate, no containers
  EXPECT_NEAR(vd.StGRep[0].zsum, 20, 1e-9);
  // Inside the chosen account: the full sums, unlike the file store.
  vd.sh1 = 2;
  vd.Work();
  ASSERT_EQ(listPrNumbers(vd.StGRep), (std::vector<int>{2, 3}));
  EXPECT_NEAR(vd.StGRep[1].sump, 18, 1e-9);
  EXPECT_NEAR(vd.StGRep[1].zsum, 9, 1e-9);
  TListVd1 one;
  one.sh2 = 2;
  ParamRec().h = 2;
  one.Work();
  ASSERT_EQ(listPrNumbers(one.StGRep), (std::vector<int>{1, 2, 3}));
  // The same transfer showed 29 and 20 above. Seen from this register, it takes the opposite sign.
  EXPECT_NEAR(one.StGRep[0].sump, -29, 1e-9);
  EXPECT_NEAR(one.StGRep[0].zsum, -20, 1e-9);
  EXPECT_EQ(one.StGRep[2].sump, 0);
  EXPECT_NEAR(one.StGRep[2].dsum, 6, 1e-9);
}

// Where the store's files can be mapped, the register looks at the receipts,
// their lines and the money operations where they lie: its read calls take
// next to none of their bytes (read through the read windows they take
// every one). Both ways list the same rows with the same figures, debts
// paid by the many operations among them.
TEST(ListPr, LooksAtItsFilesWhereTheyLieAndListsWhatItReads) {
  // A negative count means there is nothing to measure with, and the comparisons of bytes below
  // would then say nothing.
  ASSERT_GE(test::bytesReadSoFar(), 0) << "/proc/self/io gives no count of the bytes read";
  Store s;
  {
    // 3000 operations, each paying 0.01 of receipt 10 of supplier 1016 in
    // its own number and 0.02 through its third slot.
    TypedFile<TAccountRec> bal(fileTable().balans);
    bal.open();
    std::vector<TAccountRec> ops(3000);
    const qint64 first = bal.count();
    for (size_t i = 0; i < ops.size(); ++i) {
      TAccountRec& a = ops[i];
      a.clearSplit();
      // Numbers carry on from the records already there, counted from 1, so none is used twice.
      a.setN(int32_t(first + qint64(i) + 1));
      a.setKodP(1016);
      a.setDNom(10);
      a.setSum(0.01);
      a.setDNomAr(2, 10);
      a.setSumAr(2, 0.02);
    }
    bal.appendMany(ops.data(), qint64(ops.size()));
    bal.close();
  }
  // Measured after the operations are appended, so the limits below include them.
  qint64 fileBytes = 0;
  for (const QString& f : {fileTable().pz_a.path, fileTable().pt_a.path, fileTable().balans.path})
    fileBytes += QFileInfo(f).size();
  // Only WorkFile is measured; the conditions are read before the count starts. The rows are
  // returned by value because pr ends with the call.
  const auto run = [](long long& read) {
    TListPr pr;
    pr.C.FVideoDolg = true;
    pr.ReadConditions();
    const long long before = test::bytesReadSoFar();
    pr.WorkFile();
    read = test::bytesReadSoFar() - before;
    return pr.StGRep;
  };
  long long mappedRead = 0, readRead = 0;
  run(mappedRead);  // the mappings made and kept
  const std::vector<TRecReport> mapped = run(mappedRead);
  fs::refuseMappings(true);
  const std::vector<TRecReport> read = run(readRead);
  // Mappings are allowed again before the first ASSERT below. A failed one leaves the test at
  // once, and later tests would otherwise run without mappings.
  fs::refuseMappings(false);
  EXPECT_LT(mappedRead, fileBytes / 10) << "read calls took " << mappedRead << " of " << fileBytes << " bytes";
  EXPECT_GE(readRead, fileBytes);
  ASSERT_EQ(mapped.size(), read.size());
  ASSERT_FALSE(mapped.empty());
  for (size_t i = 0; i < mapped.size(); ++i) {
    EXPECT_EQ(mapped[i].n, read[i].n);
    EXPECT_EQ(mapped[i].ik, read[i].ik);
    // Compared exactly: both ways must add the same numbers in the same order, so even the last
    // bit has to agree.
    EXPECT_EQ(mapped[i].sump, read[i].sump);
    EXPECT_EQ(mapped[i].zsum, read[i].zsum);
    EXPECT_EQ(mapped[i].plata, read[i].plata);
  }
  const auto it = std::find_if(mapped.begin(), mapped.end(), [](const TRecReport& r) { return r.n == 10 && r.ik == 1016; });
  ASSERT_NE(it, mapped.end());
  // 37 + 3000 x (0.01 + 0.02) = 127. The tolerance is wider than elsewhere because neither 0.01
  // nor 0.02 is exact in binary and thousands of additions let the error grow.
  EXPECT_NEAR(it->plata, 37 + 3000 * 0.03, 1e-6);  // the fixture's 37 and the operations'
}

// Another workstation writes a receipt, lines first, then its header, under
// the store's write lock: the register lists it whole, never its header
// with part of its lines.
TEST(ListPrStore, AReceiptWrittenMeanwhileIsWhollyListed) {
  Store s;
  TListPr pr;
  test::whileAnotherWrites(
      [] {
        Prihod_2 t;
        t.setKol(4);
        t.setCen(5);
        t.setCz(3);
        t.setSek(1);
        // The lines are written first, and the callback is then given the position where they
        // begin. The header can only be made at that point, since it has to name that position.
        test::appendDocument<Prihod_1, Prihod_2>(fileTable().pz_a.path, fileTable().pt_a.path, {t, t},
                                                 [](qint64 at) {
                                                   Prihod_1 h;
                                                   h.setN(140);
                                                   h.setD(20);
                                                   h.setM(3);
                                                   h.setG(24);
                                                   h.setF1(true);
                                                   h.setF2(true);
                                                   h.setKurs(1);
                                                   h.setH(2);
                                                   h.setK_p(1016);
                                                   h.setBp(int32_t(at));
                                                   // The end lies one past the last line, so it must be
                                                   // at plus the number of lines passed in, here two.
                                                   h.setEp(int32_t(at + 2));
                                                   return h;
                                                 });
      },
      [&] { pr.Work(); });
  const TRecReport* r = listPrRow(pr, 140, 1016);
  ASSERT_TRUE(r);
  // Each line is 4 x 5 = 20 in sale and 4 x 3 = 12 in purchase prices. A receipt caught with one
  // of its lines would show 20, a bare header 0; only the whole one gives 40.
  EXPECT_NEAR(r->sump, 2 * 4 * 5, 1e-9);
  EXPECT_NEAR(r->zsum, 2 * 4 * 3, 1e-9);
}

TEST(ListPr, BeforeTwentyNineteenTheStandardRateIs18) {
  Store s;
  TParamRec& p = ParamRec();
  // December 2018, the end date not included. It is set after the store is built and before Work,
  // which takes the period from here. The start date decides the standard rate.
  p.db = 1, p.mb = 12, p.gb = 18, p.de = 1, p.me = 1, p.ge = 19;
  TListPr pr;
  pr.C.CBoxRNDS = true;
  pr.Work();
  ASSERT_EQ(pr.StGRep.size(), 1u);
  EXPECT_NEAR(pr.StGRep[0].SumRNDS20, 18, 1e-9);  // the 18 % line
  EXPECT_NEAR(pr.StGRep[0].SumRNDS10, 20, 1e-9);  // 20 % is another rate then
  const qsizetype head = [&] {
    for (qsizetype i = 0; i < pr.MemoPrint.size(); ++i)
      if (pr.MemoPrint[i].startsWith(QStringLiteral("|Номер|"))) return i;
    return qsizetype(-1);
  }();
  ASSERT_GT(head, 0);
  // The heading follows the rate as the field does: SumRNDS20 is printed under 18 for this period.
  EXPECT_TRUE(pr.MemoPrint[head].endsWith(QStringLiteral(" Уч.НДС 10| Уч.НДС 18|")));
}
