// The registers of supplier revaluation acts and of acceptance acts over a
// small data folder: rows, sums by currency mode and right, prints, grids.
#include <gtest/gtest.h>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "model/journals/OperList.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/registers/ListPr.h"
#include "reports/registers/ListRp.h"
#include "reports/registers/ListVd.h"
#include "reports/registers/ListWork.h"
#include <QFile>

#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsOper.h"

using namespace lmw;
using namespace lmw::reports;

namespace {

struct Acts : test::RegisterStore {
  Acts() : RegisterStore("acts.json") {}
};

// The order of the rows is kept, so a comparison with the expected list checks the register's
// sorting as well as its selection.
std::vector<int> listActsNumbers(const std::vector<TRecReport>& rows) {
  std::vector<int> out;
  for (const TRecReport& r : rows) out.push_back(r.n);
  return out;
}

// Gives the index of the first line that starts with head, or -1. The callers assert an index
// above 0 because they go on to read the frame line at index - 1.
qsizetype lineStarting(const QStringList& t, const QString& head) {
  for (qsizetype i = 0; i < t.size(); ++i)
    if (t[i].startsWith(head)) return i;
  return -1;
}

}  // namespace

TEST(ListRp, RevaluationByCurrencyModeAndTotalsBySign) {
  // A sum is converted only when the currency of the prices and the currency asked for differ. At
  // rate 2 the stated 4 of act 1 stays 4 when both agree, becomes 4 x 2 = 8 for currency prices
  // shown in roubles, and 4 / 2 = 2 for rouble prices shown in currency.
  struct Case {
    const char* name;
    bool useRub;
    int rg;
    double dsum1, zsum1;  // act 1, rate 2
  };
  const Case table[] = {
      {"roubles, rouble prices", true, 0, 4, 2},
      {"roubles, currency prices: times the rate", false, 0, 8, 4},
      {"currency, rouble prices: divided by the rate", true, 1, 2, 1},
      {"currency, currency prices", false, 1, 4, 2},
  };
  for (const Case& c : table) {
    Acts a;
    globals().UseRub = c.useRub;
    TListRp rp;
    rp.RGValRub = c.rg;
    rp.Work();
    // 4 is dated on the end, 9 is not posted; 3 has no lines.
    ASSERT_EQ(listActsNumbers(rp.StGRep), (std::vector<int>{1, 2, 3})) << c.name;
    EXPECT_NEAR(rp.StGRep[0].dsum, c.dsum1, 1e-9) << c.name;
    EXPECT_NEAR(rp.StGRep[0].zsum, c.zsum1, 1e-9) << c.name;
    // Act 2 is expected at -3 in all four modes, so act 1 alone shows the conversion.
    EXPECT_NEAR(rp.StGRep[1].dsum, -3, 1e-9);
    // The totals are split by the sign of the act: db_sum1 takes act 1, db_sum2 takes act 2, and
    // db_sum is both together, 4 - 3 = 1 in the first case and 8 - 3 = 5 in the second.
    EXPECT_NEAR(rp.db_sum1, c.dsum1, 1e-9) << c.name;
    EXPECT_NEAR(rp.db_sum2, -3, 1e-9) << c.name;  // the act without lines adds its 0 here
    EXPECT_NEAR(rp.zb_sum2, -1, 1e-9) << c.name;
    EXPECT_NEAR(rp.db_sum, c.dsum1 - 3, 1e-9) << c.name;
  }
}

TEST(ListRp, FiltersOfAccountAndSupplierAndNoRight31) {
  Acts a;
  ParamRec().k = 1017;
  TListRp rp;
  rp.Work();
  EXPECT_EQ(listActsNumbers(rp.StGRep), (std::vector<int>{2}));
  // The value -1 lifts the account filter again. Without it the empty list below could come from
  // the account and would say nothing about the supplier filter. The same object is run each time,
  // so an empty list also shows that Work drops the rows of the run before.
  ParamRec().k = -1;
  ParamRec().h = 5;
  rp.Work();
  EXPECT_TRUE(rp.StGRep.empty());
  ParamRec().h = -1;
  test::NoPurchasePriceRight();
  rp.Work();
  // Without the right the acts are still listed and keep their dsum; zsum alone is zeroed.
  for (const TRecReport& r : rp.StGRep) EXPECT_EQ(r.zsum, 0) << r.n;
  EXPECT_NEAR(rp.StGRep[0].dsum, 4, 1e-9);
}

TEST(ListRp, PrintedTextAndGrid) {
  Acts a;
  TListRp rp;
  rp.Work();
  EXPECT_EQ(rp.PrintFN, QStringLiteral("report4-FormListRp.txt"));
  const QStringList& t = rp.MemoPrint;
  EXPECT_TRUE(t[1].startsWith(QStringLiteral(" Список актов переоценки по поставщику на счете ")));
  EXPECT_TRUE(t[2].endsWith(QStringLiteral(" с 01.03.24 по 01.04.24."))) << t[2].toStdString();
  EXPECT_EQ(t[3], QStringLiteral(" суммы в рублях"));
  const qsizetype head = lineStarting(t, QStringLiteral("|Номер|"));
  ASSERT_GT(head, 0);
  // From the frame above the heading on, the lines have one width: 16 for number and date, 25 for
  // the account, 25 for the supplier and 26 for the two sums, 92 together. The last two lines of
  // the text are outside the table.
  for (qsizetype i = head - 1; i < t.size() - 2; ++i) EXPECT_EQ(t[i].size(), 92) << t[i].toStdString();
  // leftJustified with its last argument true also cuts, so a name takes exactly 17 places whether
  // it is shorter or longer, and the code after it stays in its column.
  const QString acc = QLatin1Char(' ') + KlientDir().NameKS(2).left(55).leftJustified(17, QLatin1Char(' '), true);
  const QString sup = QLatin1Char(' ') + KlientDir().NameKS(1016).left(55).leftJustified(17, QLatin1Char(' '), true);
  EXPECT_EQ(t[head + 2], QStringLiteral("|    1|04.03.24|") + acc + QStringLiteral("    2 |") + sup +
                             QStringLiteral(" 1016 |        2.00|        4.00|"));
  const qsizetype total = lineStarting(t, QStringLiteral("|") + QString(58, QLatin1Char(' ')) + QStringLiteral("Итого "));
  ASSERT_GT(total, 0);
  // Both totals are the markup line less the markdown line: 2 - 1 = 1 and 4 - 3 = 1.
  EXPECT_TRUE(t[total].endsWith(QStringLiteral("|        1.00|        1.00|")));
  EXPECT_TRUE(t[total + 1].endsWith(QStringLiteral("В том числе наценка |        2.00|        4.00|")));
  EXPECT_TRUE(t[total + 2].endsWith(QStringLiteral("В том числе уценка |       -1.00|       -3.00|")));
  // One heading row and the three acts. Cells are addressed by column first, then row, so cell(5,
  // 2) is the last column of act 2.
  EXPECT_EQ(rp.StGrid.rows, 4);
  EXPECT_EQ(rp.StGrid.cols, 6);
  EXPECT_EQ(rp.StGrid.cell(0, 1), QStringLiteral("    1"));
  EXPECT_EQ(rp.StGrid.cell(2, 1), QStringLiteral("   2 ") + KlientDir().NameKS(2).left(55));
  EXPECT_EQ(rp.StGrid.cell(5, 2), QStringLiteral("     -3.00"));
}

TEST(ListWork, CostOfComponentsAndContainers) {
  struct Case {
    const char* name;
    std::function<void(TListWork&)> set;
    double cost5, cost6;
  };
  const Case table[] = {
      // Act 5: 2 x 3 + 1 x 4.5 at rate 2, one container of 1.5; act 6: 1 x 2 and a container of 10.
      {"roubles: the purchase part times the rate", [](TListWork&) {}, 21 + 1.5, 2 + 10},
      {"currency: no rate, containers never converted", [](TListWork& w) { w.RGValRub = 1; }, 10.5 + 1.5, 12},
      {"containers by count", [](TListWork& w) { w.CBoxTK = true; }, 21, 2},
      {"without right 31 only the containers", [](TListWork&) { test::NoPurchasePriceRight(); }, 1.5, 10},
  };
  for (const Case& c : table) {
    Acts a;
    // The account filter keeps act 8 out; the SQL storage test below sets no such filter and does
    // list it.
    ParamRec().h = 2;
    TListWork w;
    c.set(w);
    w.Work();
    // 7 is dated on the end, 8 comes from another giving account.
    ASSERT_EQ(listActsNumbers(w.StGRep), (std::vector<int>{5, 6})) << c.name;
    EXPECT_NEAR(w.StGRep[0].zsum, c.cost5, 1e-9) << c.name;
    EXPECT_NEAR(w.StGRep[1].zsum, c.cost6, 1e-9) << c.name;
    // This quantity is the divisor of the unit cost in the print: 22.50 / 5 = 4.50.
    EXPECT_EQ(w.StGRep[0].kol, 5);
  }
}

TEST(ListWork, ProductTypeAndReceivingAccountFilters) {
  Acts a;
  TListWork w;
  w.Model = 101;
  w.ModelName = QStringLiteral("Полуфабрикат");
  w.Work();
  EXPECT_EQ(listActsNumbers(w.StGRep), (std::vector<int>{6}));
  EXPECT_EQ(lineStarting(w.MemoPrint, QStringLiteral(" только готовая продукция   101 Полуфабрикат")), 4);
  // Each filter is lifted before the next one is set, so a list of one act can be put down to a
  // single filter.
  w.Model = -1;
  w.CBoxTypeOnly = true;
  w.TypeOnlyCode = 7;
  w.Work();
  EXPECT_EQ(listActsNumbers(w.StGRep), (std::vector<int>{5}));
  w.CBoxTypeOnly = false;
  ParamRec().k = 4;
  w.Work();
  EXPECT_TRUE(w.StGRep.empty());
}

TEST(ListWork, PrintedTextWithUnitCostDashAndGrid) {
  Acts a;
  ParamRec().h = 2;
  TListWork w;
  w.Work();
  EXPECT_EQ(w.PrintFN, QStringLiteral("report8-FormListWork.txt"));
  const QStringList& t = w.MemoPrint;
  EXPECT_TRUE(t[2].startsWith(QStringLiteral(" на учетный счет ")));
  const qsizetype head = lineStarting(t, QStringLiteral("|Номер|"));
  ASSERT_GT(head, 0);
  EXPECT_EQ(t[head], QStringLiteral("|Номер|  Дата  |     Получил       |     Сдал          |    Сумма |Количество|"
                                    "Себестоим.|     Сданная продукция    |"));
  // These six lines are the top frame, the heading, the frame under it, the two acts and the frame
  // below them. The total line after them has no product column, so it and the closing frame end
  // 27 places earlier, at 89.
  for (qsizetype i = head - 1; i <= head + 4; ++i) EXPECT_EQ(t[i].size(), 116) << t[i].toStdString();
  const QString recv = KlientDir().NameKS(3).left(55).leftJustified(15, QLatin1Char(' '), true);
  const QString give = KlientDir().NameKS(2).left(55).leftJustified(15, QLatin1Char(' '), true);
  EXPECT_EQ(t[head + 2], QStringLiteral("|    5|03.03.24|") + recv + QStringLiteral("   3|") + give +
                             QStringLiteral("   2|     22.50|         5|      4.50|") + QString(22, QLatin1Char(' ')) +
                             QStringLiteral("Торт|"));
  // Act 6 adds nothing to the total quantity, which stays at the 5 of act 5, so it has no unit
  // cost: the print puts a dash between the bars at 77 and 88, while the grid shows 0.00 in the
  // same column.
  EXPECT_EQ(t[head + 3].mid(77, 12), QStringLiteral("|        - |"));
  EXPECT_EQ(t[head + 5], QStringLiteral("|") + QString(48, QLatin1Char(' ')) +
                             QStringLiteral("Итого |     34.50|      5.00|          |"));
  EXPECT_EQ(t[head + 6].size(), 89);
  EXPECT_EQ(w.StGrid.rows, 3);
  EXPECT_EQ(w.StGrid.cols, 8);
  EXPECT_EQ(w.StGrid.cell(6, 2), QStringLiteral("      0.00"));
  EXPECT_EQ(w.StGrid.cell(6, 1), QStringLiteral("      4.50"));
  EXPECT_EQ(w.StGrid.cell(7, 0), QStringLiteral("Сданная продукция"));
}

// A lines file cut short by a failing disk: the run ends with the error and
// leaves neither the store's read lock nor the progress window behind.
TEST(Registers, AReadErrorReleasesTheLockAndHidesTheProgress) {
  // The register is created inside run, so when the error gets out to the checks the register has
  // already been destroyed by the unwinding.
  struct Case {
    const char* json;
    QString lines;  // the lines file, cut to one record
    std::function<void(std::function<void(int, int)>)> run;
  };
  auto cut = [](const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(Prihod_2::kSize);
  };
  const Case table[] = {
      {"listpr.json", QStringLiteral("pt_a.dat"),
       [](std::function<void(int, int)> p) {
         TListPr r;
         r.Progress = std::move(p);
         r.Work();
       }},
      {"acts.json", QStringLiteral("at_a.dat"),
       [](std::function<void(int, int)> p) {
         TListRp r;
         r.Progress = std::move(p);
         r.Work();
       }},
      {"acts.json", QStringLiteral("wt_a.dat"),
       [](std::function<void(int, int)> p) {
         TListWork r;
         r.Progress = std::move(p);
         r.Work();
       }},
      {"transfers.json", QStringLiteral("vt_a.dat"),
       [](std::function<void(int, int)> p) {
         TListVd r;
         r.Progress = std::move(p);
         r.Work();
       }},
  };
  for (const Case& c : table) {
    test::RegisterStore s(c.json);
    // The file is cut after the store is written and before the run, so the headers still name
    // lines that are no longer there.
    cut(globals().DirBase + QStringLiteral("/dat/") + c.lines);
    // A negative percent is the call that hides the progress window. The count must be exactly 1:
    // hidden after the error, and not hidden twice.
    int hidden = 0;
    EXPECT_ANY_THROW(c.run([&](int, int percent) { hidden += percent < 0; })) << c.json;
    EXPECT_EQ(flatStoreLockDepth(), 0) << c.json;
    EXPECT_EQ(hidden, 1) << c.json;
  }
}

// The acceptance acts have no database variant: under SQL storage the
// register still reads the record files of the data folder.
TEST(ListWork, ReadsTheRecordFilesUnderSqlStorage) {
  Acts a;
  globals().FlagSQL = true;
  globals().RepSQLMode = true;
  TListWork w;
  w.Work();
  EXPECT_EQ(listActsNumbers(w.StGRep), (std::vector<int>{5, 6, 8}));
  globals().FlagSQL = false;
}
