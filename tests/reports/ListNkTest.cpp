// The sales invoice register's run over the shared fixture, in both modes,
// its prints and its grid.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "base/money/BaseNds.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/money/MoneyWords.h"
#include "db/DataModCore.h"
#include "platform/fb/Query.h"
#include "support/SqlFixture.h"
#include "model/journals/OperList.h"
#include "model/reports/RecReport.h"
#include "reports/ReportsFixture.h"
#include "exchange/handhelds/files/MobFileName.h"
#include "reports/registers/ListNk.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/records/RecordsOper.h"
#include "shell/Kurs.h"
#include "platform/fs/MappedFile.h"
#include "support/MappingFolder.h"
#include "support/ProcIo.h"

using namespace lmw;
using namespace lmw::reports;

namespace {

// The members are built before the constructor's body, so the environment and its data folder
// stand when store.py fills the folder from the description. The file names are assigned last,
// over the finished store. Code that changes globals for a case does so after this object is made.
struct Register {
  test::ReportEnv env;
  QString desc = test::reportFixture("listnk.json");
  Register() {
    test::runFixture({test::reportFixture("store.py"), globals().DirBase, desc});
    AssignFileNames();
  }
  // The reference script gets the same description that built the store, and the conditions as
  // compact JSON, so both sides work out their rows from the same data. Output that is not a JSON
  // array comes back as an empty array, which then fails the comparison of the numbers whenever
  // the register has rows.
  QJsonArray reference(const QJsonObject& cond) {
    return QJsonDocument::fromJson(test::runFixture({test::reportFixture("reference.py"), "listnk", desc,
                                                     QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
        .array();
  }
};

// Day, month and two-digit year. The end is the first day after the period: for the same period
// the bar file's name below ends in 31032024.
QJsonObject march() {
  return QJsonObject{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}};
}

std::vector<int> numbers(const TListNk& nk) {
  std::vector<int> out;
  for (const TRecReport& r : nk.StGRep) out.push_back(r.n);
  return out;
}
std::vector<int> numbers(const QJsonArray& a) {
  std::vector<int> out;
  for (const auto& v : a) out.push_back(v.toObject()["n"].toInt());
  return out;
}

// A filter case: what the window sets and what the reference is told.
struct ListNkCase {
  // The function set is handed the window's conditions, but some cases change globals in it as
  // well. It therefore has to run after the store is made and before Work. The ref member tells
  // the reference the same choice in its own words, and fileOnly keeps a case out of the database
  // run.
  const char* name;
  std::function<void(TListNkCond&)> set;
  QJsonObject ref;
  bool fileOnly = false;
};

std::vector<ListNkCase> cases() {
  return {
      {"all", [](TListNkCond&) {}, {}},
      {"section 1", [](TListNkCond& c) { c.EdSek = QStringLiteral("1"); }, {{"sek", 1}}},
      {"groups 3 and 5", [](TListNkCond& c) { c.GrChecked = {3, 5}; }, {{"gr", QJsonArray{3, 5}}}},
      {"unposted", [](TListNkCond& c) { c.CBoxNotF1 = true; }, {{"notf1", true}}},
      {"returns", [](TListNkCond& c) { c.CBoxReturn = true; }, {{"ret", true}}},
      {"route sheet", [](TListNkCond& c) { c.CBoxPath = true; }, {{"path", true}}},
      {"cheques", [](TListNkCond& c) { c.CBoxTCh = true; }, {{"tch", true}}},
      {"tax invoice", [](TListNkCond& c) { c.CBoxSF = true; }, {{"sf", true}}},
      {"discount -100..100",
       [](TListNkCond&) {
         // This case is chosen by settings and not by a box of the window: with SaleVK on, the
         // discount limits are in force, and CurKurs is the rate that the invoice's own rate is
         // held against.
         globals().SaleVK = true;
         globals().CurKurs = 1;
       },
       {{"salevk", true}, {"curkurs", 1}},
       true},
  };
}

// On a key that both have, the value of b wins. The first argument is a copy, so the caller's
// object stays as it was.
QJsonObject merged(QJsonObject a, const QJsonObject& b) {
  for (auto it = b.begin(); it != b.end(); ++it) a[it.key()] = it.value();
  return a;
}

void expectSums(const TListNk& nk, const QJsonArray& ref, const char* what) {
  // The numbers are compared first, order included. A failed assertion leaves this function at
  // once, so the loop below can index the reference by the register's row without running past its
  // end.
  ASSERT_EQ(numbers(nk), numbers(ref)) << what;
  for (size_t i = 0; i < nk.StGRep.size(); ++i) {
    const TRecReport& r = nk.StGRep[i];
    const QJsonObject o = ref[int(i)].toObject();
    const std::pair<const char*, double> v[] = {{"sumi", r.sumi}, {"sump", r.sump}, {"zsum", r.zsum}, {"nac", r.nac},
                                                {"sumb", r.sumb}, {"r10", r.SumRNDS10}, {"r20", r.SumRNDS20},
                                                {"z10", r.SumZNDS10}, {"z20", r.SumZNDS20}, {"box", r.sum_box},
                                                {"plata", r.plata}};
    // A key that the reference leaves out reads as 0, so the register's sum must then be 0 as
    // well.
    for (auto [k, x] : v) EXPECT_NEAR(x, o[k].toDouble(), 1e-6) << what << " " << r.n << " " << k;
    EXPECT_EQ(r.DCount, o["dcount"].toInt()) << what << " " << r.n;
  }
}

}  // namespace

TEST(RecReport, NewRowsAndCards) {
  const TRecReport r;
  // A new row holds a real date from the start: day and month begin at 1, not at 0.
  EXPECT_EQ(r.dt, 200101);
  EXPECT_EQ(r.d, 1);
  EXPECT_EQ(r.m, 1);
  EXPECT_EQ(r.g, 0);
  EXPECT_EQ(r.car_code, 1);
  EXPECT_TRUE(r.FlagControlBox);
  Prihod_2 t;
  // A pack size of 0 or below is replaced by 1 in the card, as 0 and -2 show here; a positive one
  // such as 6 is taken over.
  t.setKmp(0);
  EXPECT_EQ(TKart::CreateNew(1, 3, 24, 0, 5, 1, 1002, 1, 1, 0, t, 0, 10).mip, 1);
  t.setKmp(-2);
  EXPECT_EQ(TKart::CreateNew(1, 3, 24, 0, 5, 1, 1002, 1, 1, 0, t, 0, 10).mip, 1);
  t.setKmp(6);
  const TKart k = TKart::CreateNew(1, 3, 24, 0, 5, 1, 1002, 1, 1, 0, t, 2, 10);
  EXPECT_EQ(k.mip, 6);
  EXPECT_EQ(k.art, QStringLiteral("- "));
}

TEST(ListNk, SmallProcedures) {
  EXPECT_EQ(DocKindWord(1), QStringLiteral("возврат"));
  EXPECT_EQ(DocKindWord(2), QStringLiteral("корешок"));
  EXPECT_EQ(DocKindWord(0), QStringLiteral("       "));
  // The number of the first pair of braces counts, so "{12} и {4}" gives 12. Text that is no
  // number, a missing opening brace and no braces at all each give 0.
  const std::pair<const char*, int> braces[] = {{"Пиво {3}", 3}, {"Пиво {x}", 0}, {"Пиво 3}", 0}, {"{12} и {4}", 12},
                                                {"без", 0}};
  for (auto [t, v] : braces) EXPECT_EQ(BraceNumber(QString::fromUtf8(t)), v) << t;
  // Each cheque is written as number^sum and closed by #. Of the three here only the first counts:
  // x is no number and the sum of cheque 7 is 0. In the next string "2,5" counts, with a comma for
  // the decimal point.
  const ChequeList ch = ParseCheques(QStringLiteral("12^100.5#x^5#7^0#"));
  EXPECT_EQ(ch.count, 1);
  EXPECT_DOUBLE_EQ(ch.total, 100.5);
  EXPECT_EQ(ch.text, QStringLiteral("100.50;"));
  EXPECT_EQ(ParseCheques(QStringLiteral("3^abc#4^2,5#")).count, 1);  // a sum that is no number does not count
  ScopedGlobals g;
  globals().CurKurs = 4;
  Naklad_1 h;
  h.setKurs(3);
  // The invoice's rate 3 against the current rate 4 gives (4 - 3) / 4, that is 25 per cent. A
  // current rate of 0 gives a discount of 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(InvoiceRateDiscount(h), 25);
  globals().CurKurs = 0;
  EXPECT_DOUBLE_EQ(InvoiceRateDiscount(h), 0);
}

TEST(ListNk, ConditionsReadFromTheWindow) {
  test::ReportEnv env;
  TListNk nk;
  nk.C.EdCell = QStringLiteral("x7");
  nk.C.EdSek = QStringLiteral("zz");
  nk.C.EdCarNom = QStringLiteral(" 12 ");
  nk.C.EdMinProc = QStringLiteral("abc");
  globals().SaleVK = true;
  // Input that is no number is not reported but replaced: the cell text is emptied and its code
  // becomes 0, the section becomes -1, and the lowest discount falls back to -100 both in the
  // window and in MinSale. Spaces around a number are dropped, so " 12 " is read as 12.
  nk.ReadConditions();
  EXPECT_TRUE(nk.C.EdCell.isEmpty());
  EXPECT_EQ(nk.SelCell, 0);
  EXPECT_EQ(nk.SelSek, -1);
  EXPECT_EQ(nk.SelCarNom, 12);
  EXPECT_EQ(nk.C.EdMinProc, QStringLiteral("-100"));
  EXPECT_EQ(nk.MinSale, -100);
  // The basic VAT rate follows the period's first day.
  reports::ParamRec().db = 31, reports::ParamRec().mb = 12, reports::ParamRec().gb = 18;
  nk.ReadConditions();
  EXPECT_EQ(BaseNds().Rate, 18);
  reports::ParamRec().db = 1, reports::ParamRec().mb = 1, reports::ParamRec().gb = 19;
  nk.ReadConditions();
  EXPECT_EQ(BaseNds().Text, QStringLiteral("20"));
}

TEST(ListNk, FileFiltersAsTheReference) {
  for (const ListNkCase& c : cases()) {
    // Every case gets a store and a register object of its own, so conditions set by one case do
    // not reach the next.
    Register s;
    TListNk nk;
    c.set(nk.C);
    nk.Work();
    expectSums(nk, s.reference(merged(march(), c.ref)), c.name);
  }
}

TEST(ListNk, FileSumsCurrencyContainersAndRight31) {
  struct Sums {
    const char* name;
    std::function<void(TListNkCond&)> set;
    QJsonObject ref;
  };
  const Sums table[] = {
      {"roubles, rouble prices", [](TListNkCond&) { globals().UseRub = true; }, {{"userub", true}}},
      {"roubles, currency prices", [](TListNkCond&) {}, {{"userub", false}}},
      {"currency, rouble prices",
       [](TListNkCond& c) {
         globals().UseRub = true;
         c.RGValRub = 1;
       },
       {{"userub", true}, {"valrub", 1}}},
      {"currency, currency prices", [](TListNkCond& c) { c.RGValRub = 1; }, {{"valrub", 1}}},
      {"no currency item", [](TListNkCond& c) { c.RGValRub = -1; }, {{"valrub", -1}}},
      {"containers by quantity", [](TListNkCond& c) { c.CBoxTK = true; }, {{"tk", true}}},
      {"the accounts' purchase prices", [](TListNkCond& c) { c.CBoxUseBuh = true; }, {{"usebuh", true}}},
      {"purchase prices with the markup",
       [](TListNkCond& c) {
         c.CBoxUseBuh = true;
         c.CBoxTR = true;
       },
       {{"usebuh", true}, {"tr", true}}},
      {"the lines' purchase prices with the markup", [](TListNkCond& c) { c.CBoxTR = true; }, {{"tr", true}}},
      {"debts and powers of attorney",
       [](TListNkCond& c) {
         c.FVideoDolg = true;
         c.CBoxDCount = true;
       },
       {{"dolg", true}, {"dcount", true}}},
      {"right 31 off",
       [](TListNkCond&) {
         // Rights are checked only while FlagVideoS is on. The operator list is cleared first, so
         // the one operator in it is the one whose extra rights are all '0', right 31 among them.
         globals().FlagVideoS = true;
         TProt op;
         op.setKod(3);
         op.setDopUR(QString(40, QLatin1Char('0')));
         operList().Clear();
         operList().Add(TOperElem::CreateNew(op));
       },
       {{"r31", false}}},
  };
  for (const Sums& t : table) {
    Register s;
    // The three container prices are far apart, so a wrong sum shows which kind was miscounted.
    // The reference is given the same three numbers below; the two places have to be changed
    // together.
    globals().BoxKinds[0].Price = 1.5;
    globals().BoxKinds[1].Price = 10;
    globals().BoxKinds[2].Price = 100;
    TListNk nk;
    t.set(nk.C);
    nk.Work();
    QJsonObject ref = merged(march(), t.ref);
    ref["box"] = QJsonArray{1.5, 10, 100};
    // The rates in force where no rate table is kept.
    ref["r"] = shell::GetKursOfDateCode(440301);
    ref["big_r"] = shell::GetKursOfDate(6, 3, 24);
    expectSums(nk, s.reference(ref), t.name);
    // The operator list is shared by the whole program, so the operator without rights is taken
    // out before the next case.
    operList().Clear();
  }
}

TEST(ListNk, TheFileRunLooksAtTheLinesWhereTheyLie) {
  // The invoices' lines are looked at through the lines file's kept
  // mapping, none read into a copy; with the mappings refused the same run
  // reads them through the file's read window, which the count sees. The
  // rows are the same either way.
  ASSERT_GE(test::bytesReadSoFar(), 0) << "/proc/self/io gives no count of the bytes read";
  Register s;
  const bool maps = test::mapsFilesIn(globals().DirBase);
  const qint64 lines = QFileInfo(fileTable().nt_a.path).size();
  // The check at the end uses half the size of this file as its margin, so the file must hold more
  // than a few records for the difference to mean anything.
  ASSERT_GT(lines, 3 * Prihod_2::kSize);
  // The arrays are indexed by the bool of the loop: element 1 belongs to the run with mappings,
  // element 0 to the run without.
  long long read[2] = {};
  std::vector<int> listed[2];
  double sums[2] = {};
  for (const bool mapped : {true, false}) {
    fs::refuseMappings(!mapped);
    const long long before = test::bytesReadSoFar();
    TListNk nk;
    nk.Work();
    read[mapped] = test::bytesReadSoFar() - before;
    // The refusal holds for the whole program, so it is lifted as soon as the count is taken.
    fs::refuseMappings(false);
    listed[mapped] = numbers(nk);
    for (const TRecReport& r : nk.StGRep) sums[mapped] += r.sump + r.zsum;
  }
  EXPECT_FALSE(listed[1].empty());
  EXPECT_EQ(listed[1], listed[0]);
  // The sums are compared exactly, without a tolerance: the same rows added in the same order give
  // the same double.
  EXPECT_EQ(sums[1], sums[0]);
  // The mapped run must read at least half the lines file less than the other. With a file of
  // 10000 bytes and 50000 bytes read without mappings, it may read 45000 at most. Where the folder
  // cannot be mapped both runs read in the same way, and the counts must be equal.
  if (maps)
    EXPECT_LE(read[1] + lines / 2, read[0]) << "the run read the lines instead of looking at them where they lie";
  else
    EXPECT_EQ(read[1], read[0]) << "the run looked at a file the program does not map";
}

TEST(ListNk, DebtModeLeavesPaidInvoicesOutOfTheNumbers) {
  Register s;
  TListNk nk;
  // In this mode SelNomStr collects the numbers of the invoices with a debt, each followed by a
  // semicolon. What counts is the size of the difference and not its sign, so the overpaid 121
  // stays in while the 0.009 of 119 is dropped.
  nk.C.FVideoDolg = true;
  nk.Work();
  EXPECT_FALSE(nk.SelNomStr.contains(QStringLiteral("118;")));  // paid in full
  EXPECT_FALSE(nk.SelNomStr.contains(QStringLiteral("119;")));  // within 0.009
  EXPECT_TRUE(nk.SelNomStr.contains(QStringLiteral("120;")));   // 0.01 short
  EXPECT_TRUE(nk.SelNomStr.contains(QStringLiteral("121;")));   // overpaid
  EXPECT_FALSE(nk.SelNomStr.contains(QStringLiteral("122;")));  // paid through a split slot
  EXPECT_TRUE(nk.SelNomStr.startsWith(QStringLiteral("101;")));
  // The rows stay in the list; the print and the grid leave the paid out.
  EXPECT_NE(std::find(numbers(nk).begin(), numbers(nk).end(), 118), numbers(nk).end());
  // Row 0 is the heading, so the search starts at row 1.
  for (int row = 1; row < nk.StGrid.rows; ++row) EXPECT_NE(nk.StGrid.cell(0, row).trimmed(), QStringLiteral("118"));
  EXPECT_FALSE(nk.MemoPrint.join('\n').contains(QStringLiteral("|   118|")));
  EXPECT_TRUE(nk.MemoPrint.join('\n').contains(QStringLiteral("|   120|")));
}

TEST(ListNk, OrderNeverEqual) {
  TListNk nk;
  TRecReport a, b;
  a.n = b.n = 5;
  // For rows with equal keys the answer is 1 both ways, never 0. Code that sorts with this
  // function must therefore ask only whether the result is below 0: that is false both ways for
  // equal rows, as a sort needs, whereas a test for "above 0" would put each row after the other.
  EXPECT_EQ(nk.StGRepComp(a, b), 1);
  EXPECT_EQ(nk.StGRepComp(b, a), 1);
  nk.C.CBoxSortKl = true;
  a.pst = QStringLiteral("Б");
  b.pst = QStringLiteral("А");
  // From here on a has the earlier date, while its buyer, car number and payment date are the
  // later ones. A result of 1 thus proves that the chosen key goes before the date, and -1 that
  // the date decides once the boxes are off.
  a.dt = 100;
  b.dt = 200;
  EXPECT_EQ(nk.StGRepComp(a, b), 1);
  nk.C.CBoxSortKl = false;
  nk.C.CBoxPath = true;
  a.car_nom = 2;
  b.car_nom = 1;
  EXPECT_EQ(nk.StGRepComp(a, b), 1);
  nk.C.CBoxPath = false;
  EXPECT_EQ(nk.StGRepComp(a, b), -1);  // by date
  nk.C.FUseDateP = true;
  a.pdate = 3;
  b.pdate = 2;
  EXPECT_EQ(nk.StGRepComp(a, b), 1);
  // Equal rows are all kept.
  TListNk two;
  two.AddRow(a);
  two.AddRow(a);
  EXPECT_EQ(two.StGRep.size(), 2u);
}

// The rows are put in the register's order where they lie: the same rows,
// each whole, as a stable sort by the order gives, over lists whose moves
// form cycles of every length (and rows already in place).
TEST(ListNk, SortRowsGivesTheStableOrderWithEveryRowWhole) {
  for (const int count : {0, 1, 2, 7, 300}) {
    TListNk nk;
    // The seed depends only on the length of the list, and unsigned arithmetic wraps in a defined
    // way, so each run sorts the same lists and a failure can be repeated.
    uint32_t seed = 17u + uint32_t(count);
    for (int i = 0; i < count; ++i) {
      seed = seed * 1103515245u + 12345u;
      TRecReport r;
      // The top four bits give 16 dates at most, and the number below takes 9 values. That makes
      // 144 pairs, so among 300 rows some must agree in both date and number, which is where a
      // sort that is not stable would show.
      r.dt = 200101 + int32_t(seed >> 28);  // a few dates: many equal keys
      r.n = int32_t(seed >> 20) % 9;
      r.pst = QStringLiteral("Покупатель %1").arg(i);
      // The sum holds the row's original place. Comparing it tells equal rows apart, and comparing
      // the buyer's name beside it shows that the text moved together with the numbers.
      r.sump = i;
      nk.StGRep.push_back(r);
    }
    std::vector<TRecReport> want = nk.StGRep;
    // The test for "below 0" makes equal rows equivalent for the sort, so stable_sort leaves them
    // in the order in which they were added.
    std::stable_sort(want.begin(), want.end(),
                     [&](const TRecReport& a, const TRecReport& b) { return nk.StGRepComp(a, b) < 0; });
    nk.SortRows();
    ASSERT_EQ(nk.StGRep.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(nk.StGRep[i].sump, want[i].sump) << count << " at " << i;
      EXPECT_EQ(nk.StGRep[i].pst, want[i].pst) << count << " at " << i;
      EXPECT_EQ(nk.StGRep[i].dt, want[i].dt) << count << " at " << i;
    }
  }
}

TEST(ListNk, ListPrintTotalsAndWidths) {
  Register s;
  TListNk nk;
  nk.C.FVideoDolg = false;
  nk.C.CBoxReturn = true;
  nk.Work();
  ASSERT_EQ(numbers(nk), std::vector<int>{105});
  const QString text = nk.MemoPrint.join('\n');
  EXPECT_EQ(nk.PrintFN, QStringLiteral("report2-FormListNk.txt"));
  // Finds the line in which the label is directly followed by a bar, so "Итого " is not taken from
  // running text. When there is no such line it returns an empty string, and the checks that
  // expect a sum in it fail.
  auto totalLine = [&](const QString& label) {
    for (const QString& l : nk.MemoPrint)
      if (l.contains(label + QLatin1Char('|'))) return l;
    return QString();
  };
  EXPECT_TRUE(totalLine(QStringLiteral("Итого ")).contains(QStringLiteral("    -50.00|")));
  EXPECT_TRUE(totalLine(QStringLiteral(" В том числе возврат ")).contains(QStringLiteral("    -50.00|")));
  EXPECT_FALSE(totalLine(QStringLiteral(" В том числе расход ")).contains(QStringLiteral("-50.00")));
  // Widths: L + 44 + three sums; 15 and 50 used, 14, 51 and text give 25.
  const std::pair<const char*, int> widths[] = {{"", 25}, {"14", 25}, {"51", 25}, {"x", 25}, {"15", 15}, {"50", 50}};
  // The column of names takes 15 to 50 places, and any other text falls back to 25. With 44 places
  // for the other columns and 11 for each of three sums, the frame is 25 + 44 + 33 = 102 wide, 92
  // for "15" and 127 for "50".
  for (auto [t, L] : widths) {
    nk.C.EdLName = QString::fromUtf8(t);
    // Print is called without a new Work: it makes the text anew from the rows of the last run, so
    // a change of layout needs no second reading of the store.
    nk.Print();
    int frame = 0;
    for (const QString& l : nk.MemoPrint)
      if (l.startsWith(QLatin1Char('+'))) frame = int(l.size());
    EXPECT_EQ(frame, L + 44 + 33) << t;
  }
  (void)text;
}

TEST(ListNk, RouteSheetCheques) {
  Register s;
  TListNk nk;
  nk.C.CBoxPath = true;
  nk.C.ComBoxPrint = 3;
  nk.C.DTPic = QDate(2024, 3, 16);
  nk.Work();
  // Invoice 151 stands before 108 although its number is higher, because the route sheet does not
  // sort by invoice number.
  ASSERT_EQ(numbers(nk), (std::vector<int>{151, 108}));  // by route number
  EXPECT_EQ(nk.PrintFN, QStringLiteral("rpl04-FormListNk.txt"));
  const QString text = nk.MemoPrint.join('\n');
  EXPECT_TRUE(text.startsWith(QStringLiteral(" Маршрутный лист на 16.03.24")));
  EXPECT_TRUE(text.contains(QStringLiteral("|100.50;                |"))) << qPrintable(text);
  // The three cheques are the 100.50 of invoice 108 and the 1500.00 and 240.50 of invoice 151,
  // 1841.00 together.
  EXPECT_TRUE(text.contains(QStringLiteral(" Всего чеков 3 на сумму 1841.00 .")));
  for (const QString& l : nk.MemoPrint) {
    if (l.startsWith(QLatin1Char('|')) || l.startsWith(QLatin1Char('+'))) {
      // The name column has its default 25 places and the other columns of this layout take 108.
      // Only table lines are measured; the heading and the totals are free text.
      EXPECT_EQ(l.size(), 25 + 108) << qPrintable(l);
    }
  }
}

TEST(ListNk, CellDistributionStartsABlockAtEveryChange) {
  test::ReportEnv env;
  TListNk nk;
  nk.C.ComBoxPrint = 5;
  // The cells come as 4, 4, 7, 4. The second 4 continues its block, while the last one opens a new
  // block although cell 4 was seen before, which makes three. The rows are given directly and not
  // through Work, so this order reaches the print.
  for (auto [n, cell] : {std::pair{1, 4}, {2, 4}, {3, 7}, {4, 4}}) {
    TRecReport r;
    r.n = n;
    r.CellCode = cell;
    nk.StGRep.push_back(r);
  }
  nk.Print();
  int blocks = 0;
  for (const QString& l : nk.MemoPrint)
    if (l.startsWith(QStringLiteral("|*****  Сота "))) ++blocks;
  EXPECT_EQ(blocks, 3);
}

TEST(ListNk, GridColumnsFollowTheBoxes) {
  test::ReportEnv env;
  TListNk nk;
  TRecReport r;
  r.n = 7;
  r.sump = 10;
  r.nac = 4;
  nk.StGRep.push_back(r);
  nk.VideoGrid();
  EXPECT_EQ(nk.StGrid.cols, 9);
  EXPECT_EQ(nk.StGrid.rows, 2);
  nk.C.CBoxNac = true;
  nk.C.CBoxTK = true;
  globals().VideoBox = true;
  nk.C.FVideoDolg = true;
  nk.VideoGrid();
  // Nine columns are always shown and the options switched on above add eight, 17 in all. The
  // columns are looked up by their heading below, since their places move with the options.
  EXPECT_EQ(nk.StGrid.cols, 9 + 3 + 3 + 2);
  int pct = -1, debt = -1;
  for (int c = 0; c < nk.StGrid.cols; ++c) {
    if (nk.StGrid.cell(c, 0) == QStringLiteral("% наценки")) pct = c;
    if (nk.StGrid.cell(c, 0) == QStringLiteral("Долг")) debt = c;
  }
  ASSERT_GE(pct, 0);
  EXPECT_TRUE(nk.StGrid.cell(pct, 1).isEmpty());  // no purchase sum: no percent
  EXPECT_EQ(nk.StGrid.cell(debt, 1), QStringLiteral("     10.00"));
  // Of 10 only 0.005 is now owed, which is no debt, so the row leaves the grid and just the
  // heading remains.
  nk.StGRep[0].plata = 9.995;
  nk.VideoGrid();
  EXPECT_EQ(nk.StGrid.rows, 1);
  // The payment-date mode: the debt under "Долг" too, the payment date beside.
  nk.StGRep[0].plata = 4;
  nk.StGRep[0].pdate = EncodeDateSafe(20, 3, 24);
  nk.C.FUseDateP = true;
  nk.VideoGrid();
  QString debtText, payDate;
  for (int c = 0; c < nk.StGrid.cols; ++c) {
    if (nk.StGrid.cell(c, 0) == QStringLiteral("Долг")) debtText = nk.StGrid.cell(c, 1);
    if (nk.StGrid.cell(c, 0) == QStringLiteral("Дата оплаты")) payDate = nk.StGrid.cell(c, 1);
  }
  EXPECT_EQ(debtText, QStringLiteral("      6.00"));
  EXPECT_EQ(payDate, QStringLiteral("20.03.24"));
}

TEST(ListNk, ReadWaitsForAWriter) {
  Register s;
  TListNk nk;
  test::whileAnotherWrites(
      [] {
        // The other workstation appends an invoice.
        QFile z(fileTable().nz_a.path);
        z.open(QIODevice::Append);
        Naklad_1 h;
        h.setN(140);
        h.setD(20);
        h.setM(3);
        h.setG(24);
        // The invoice is dated inside the period and carries both flags, and its line range 0 to 1
        // lies within the lines file. It therefore belongs in the list as soon as the run sees it.
        h.setF1(true);
        h.setF2(true);
        h.setKod(1002);
        h.setBp(0);
        h.setEp(1);
        z.write(reinterpret_cast<const char*>(h.data()), Naklad_1::kSize);
      },
      [&] { nk.Work(); });
  EXPECT_NE(std::find(numbers(nk).begin(), numbers(nk).end(), 140), numbers(nk).end());
}

// ---- the same store in the database ----

namespace {
// Runs the same store from the database. The record files stay in place beside it, so a result can
// be held against the same description as in the file tests.
class ListNkSql : public test::SqlFixture {
 protected:
  Register* store = nullptr;
  void SetUp() override {
    // The order matters: Register writes the store and sets the data folder, the base class
    // prepares the database, and only then can loadsql.py load the same description into it.
    // RepSQLMode comes last and turns the registers to the database.
    store = new Register;
    test::SqlFixture::SetUp();
    test::runFixture({test::reportFixture("loadsql.py"), db.params.path, db.params.user, db.params.password, store->desc});
    globals().RepSQLMode = true;
  }
  void TearDown() override {
    DataModCore().DisConnectDB();
    delete store;
  }
};
}  // namespace

TEST_F(ListNkSql, FiltersAsTheReference) {
  for (const ListNkCase& c : cases()) {
    // A case marked fileOnly is passed over, as its filter is checked on the record files alone.
    if (c.fileOnly) continue;
    TListNk nk;
    c.set(nk.C);
    nk.C.CBoxRNDS = true;  // the lines are read: every sum of the reference
    nk.Work();
    QJsonObject ref = merged(march(), c.ref);
    ref["sql"] = true;
    ref["vatcols"] = true;
    expectSums(nk, store->reference(ref), c.name);
  }
}

TEST_F(ListNkSql, HeaderTotalsWithoutLineQueries) {
  TListNk nk;
  nk.C.FVideoDolg = true;
  nk.C.CBoxDCount = true;
  nk.Work();
  // With nothing asked about the lines themselves the sums come from the invoice headers, and no
  // query for lines is run. A section belongs to the lines, so setting one further down makes the
  // count rise above 0.
  EXPECT_EQ(nk.LineQueries, 0);
  QJsonObject ref = march();
  ref["sql"] = true;
  ref["dolg"] = true;
  ref["dcount"] = true;
  expectSums(nk, store->reference(ref), "shortcut");
  nk.C.EdSek = QStringLiteral("1");
  nk.Work();
  EXPECT_GT(nk.LineQueries, 0);
}

// The lines and goods groups of the period's invoices come over ranges of
// their IDs: invoices added to the period ask no more statements, and each
// keeps its own lines under every line condition (a section, a group, a goods
// code, in the caller's transaction) and its own groups on the route sheet.
namespace {
// The sums are compared exactly. That works because the amounts used here are whole numbers or
// halves, which a double holds without rounding.
struct NkRow {
  int n;
  double sump;
  bool box;  // FlagControlBox
  bool operator==(const NkRow&) const = default;
};
// GoogleTest finds this function by its name and argument type, and a failed comparison then
// prints the rows in readable form instead of their bytes.
void PrintTo(const NkRow& r, std::ostream* os) { *os << "{" << r.n << ", " << r.sump << ", " << r.box << "}"; }
// The register's own order differs between the cases, and the expected rows are put together in
// yet another one. Both sides are sorted by number, so only the content is compared.
std::vector<NkRow> byNumber(std::vector<NkRow> rows) {
  std::sort(rows.begin(), rows.end(), [](const NkRow& a, const NkRow& b) { return a.n < b.n; });
  return rows;
}
}  // namespace

TEST_F(ListNkSql, LinesAndGroupsByRangesNotByInvoice) {
  // Group 5 asks for a box count on the route sheet.
  namedLists().GrupNames[4].setName(QStringLiteral("Тара {1}"));
  // An added invoice of key k: 1 + k of goods 17 (group 2, section 1) at 10,
  // and when k is odd 2 of goods 19 (group 5, section 2) at 3.5; on the route
  // sheet of its day.
  const auto addInvoice = [&](int id, int k) {
    // The header's sum has to agree with the lines inserted below, because the route sheet case
    // expects it. For k = 3 it is 4 x 10 + 2 x 3.5 = 47, under the number 903; for k = 2 there is
    // one line and the sum is 30.
    exec(QStringLiteral("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_DAT, NZ_KURS, NZ_F1, NZ_F2, NZ_N_DAY, NZ_STATUSD, "
                        "DOCS_CEN, DOCS_CZ, DOCS_CZG) VALUES (%1, %2, 1002, '2024-03-20', 1, 1, 1, 1, 0, 0, 0, %3)")
             .arg(id)
             .arg(900 + k)
             .arg(10.0 * (1 + k) + (k % 2 ? 7 : 0)));
    exec(QStringLiteral("INSERT INTO NT (ID, NN, S, SEK, KOL, CZG, NAME7) VALUES (%1, 17, 2, 1, %2, 10, 'шт')")
             .arg(id)
             .arg(1 + k));
    if (k % 2)
      exec(QStringLiteral("INSERT INTO NT (ID, NN, S, SEK, KOL, CZG, NAME7) VALUES (%1, 19, 5, 2, 2, 3.5, 'шт')")
               .arg(id));
  };
  struct Case {
    const char* name;
    std::function<void(TListNkCond&)> set;
    std::vector<NkRow> fixture;                        // of the fixture's invoices
    std::function<std::optional<NkRow>(int k)> added;  // of the added invoice k, when listed
  };
  // Section 2, group 5 and goods 19 all pick out the second line, which only odd invoices have.
  // Such an invoice is listed with that line's 2 x 3.5 = 7 and not with its full sum.
  const auto odd = [](int k) { return k % 2 ? std::optional<NkRow>(NkRow{900 + k, 7, true}) : std::nullopt; };
  const Case cases[] = {
      {"section 2",
       [](TListNkCond& c) { c.EdSek = QStringLiteral("2"); },
       {{101, 100, true}, {125, 8, true}, {130, 12, true}},
       odd},
      {"group 5", [](TListNkCond& c) { c.GrChecked = {5}; }, {{104, 60, true}}, odd},
      {"goods 19", [](TListNkCond& c) { c.ListSelModel = {QStringLiteral("19")}; }, {{104, 60, true}}, odd},
      {"route sheet",
       [](TListNkCond& c) { c.CBoxPath = true; },
       {{108, 100, true}, {151, 1500.5, true}},
       [](int k) {
         // On the route sheet each added invoice is listed with its full sum. The odd ones hold
         // goods of group 5, whose name now has a number in braces, and so their box flag is
         // expected to be false.
         return std::optional<NkRow>(NkRow{900 + k, 10.0 * (1 + k) + (k % 2 ? 7 : 0), k % 2 == 0});
       }},
  };
  const auto run = [](const Case& c, long long& ran) {
    TListNk nk;
    c.set(nk.C);
    // The counter runs for the whole program, so the difference around Work alone is taken.
    const long long before = fb::Query::statementsRun();
    nk.Work();
    ran = fb::Query::statementsRun() - before;
    std::vector<NkRow> rows;
    for (const TRecReport& r : nk.StGRep) rows.push_back({r.n, r.sump, r.FlagControlBox});
    return byNumber(rows);
  };
  // One invoice far from the others' IDs: a range of its own.
  addInvoice(5000, 99);
  const auto expected = [](const Case& c, int added) {
    std::vector<NkRow> want = c.fixture;
    for (int k = 0; k < added; ++k)
      if (const auto r = c.added(k)) want.push_back(*r);
    if (const auto r = c.added(99)) want.push_back(*r);
    return byNumber(want);
  };
  std::vector<long long> ran(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(run(cases[i], ran[i]), expected(cases[i], 0)) << cases[i].name;
  DataMod().DisConnectDB();
  constexpr int kAdded = 30;
  // The new IDs run from 36 to 65 without a gap, so they can be covered by a range and need no
  // query each.
  for (int k = 0; k < kAdded; ++k) addInvoice(36 + k, k);
  for (size_t i = 0; i < std::size(cases); ++i) {
    long long moreRan = 0;
    EXPECT_EQ(run(cases[i], moreRan), expected(cases[i], kAdded)) << cases[i].name;
    // Equal counts are the point of the test: a query per invoice would add up to 30 statements
    // here while the rows would still be right.
    EXPECT_EQ(moreRan, ran[i]) << cases[i].name << ": " << ran[i] << " statements, with " << kAdded << " invoices more "
                               << moreRan;
  }
  // The names of the groups are shared by the whole program, so the changed name is put back for
  // the tests that follow.
  namedLists().GrupNames[4] = TGrupName();
}

// The print files against the reference's, byte for byte.
TEST(ListNk, PrintsEqualTheReferenceFiles) {
  Register s;
  const QStringList extra{QStringLiteral("Доп. строка 1"), QStringLiteral("Доп. строка 2")};
  // The two extra lines reach the register through this file, in code page 1251 with CRLF ends,
  // and the reference as arguments at the end of its command. Both must get the same text for the
  // files to be equal.
  test::writeFile(globals().DirCommon + "/ml_add.txt", cp::toCp1251(extra.join(QStringLiteral("\r\n")) + "\r\n"));
  struct Layout {
    const char* name;
    std::function<void(TListNkCond&)> set;
    QJsonObject cond;
  };
  const Layout layouts[] = {
      {"print00", [](TListNkCond& c) { c.FVideoDolg = true; }, {{"dolg", true}}},
      {"print00", [](TListNkCond&) {}, {}},
      {"print04",
       [](TListNkCond& c) {
         c.CBoxPath = true;
         c.ComBoxPrint = 3;
         c.DTPic = QDate(2024, 3, 16);
       },
       {{"path", true}}},
  };
  for (const Layout& l : layouts) {
    TListNk nk;
    l.set(nk.C);
    nk.Work();
    QFile f(globals().DirTemp + "/" + nk.PrintFN);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ours = f.readAll();
    // The first line is taken from the register's own file and handed to the reference, so the
    // comparison does not check it independently. The same holds for the cheque total in words,
    // which comes from the program's SumToWordsRub.
    const QString stamp = cp::fromCp1251(ours.left(ours.indexOf("\r\n")));
    double cheques = 0;
    for (const TRecReport& r : nk.StGRep) cheques += ParseCheques(r.Prim3).total;
    QStringList args{test::reportFixture("reference.py"), "listnk_print", s.desc,
                     QString::fromUtf8(QJsonDocument(merged(march(), l.cond)).toJson(QJsonDocument::Compact)),
                     l.name, stamp, SumToWordsRub(cheques)};
    args << extra;
    const QByteArray ref = test::runFixture(args);
    EXPECT_EQ(ours.toStdString(), ref.toStdString()) << l.name;
  }
}

// ---- the handheld files ----

namespace {
// A file that cannot be opened gives the same empty result as an empty file. Where that difference
// matters, the tests ask QFile::exists as well.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// A delivered data-set file: well-formed for xmllint, and its rows read back
// (by the reference's own XML reader) as the text it was made from.
void expectZz(const QString& zz, const char* row, const QByteArray& text, const char* what) {
  // With --noout xmllint prints nothing for a well-formed file, so empty output means success.
  EXPECT_TRUE(test::runTool("/usr/bin/xmllint", {"--noout", zz}).isEmpty()) << what;
  EXPECT_EQ(test::runFixture({test::reportFixture("reference.py"), "zz", zz, row}).toStdString(), text.toStdString())
      << what;
}
// The 25 places hold the codes of the buyers asked for. A -1 in the first stands for every buyer,
// an array of zeros selects nobody, and a single code may stand in a later place, as 1016 does in
// the database test below.
std::array<int32_t, 25> allClients() {
  std::array<int32_t, 25> g{};
  g[0] = -1;
  return g;
}
}  // namespace

TEST(ListNkExports, DebtListAsTheReference) {
  Register s;
  const QString dir = globals().DirTemp + "/ppc";
  // The cutoff: six months before 15.03.2024 10:20:30.
  const QString cutoff = QString::number(45184);  // 15.09.2023
  // The Varnet configuration goes back two years from the current day, the other one six months.
  // The invoice of 01.08.22 lies between the two cutoffs, so it shows up under Varnet alone.
  // Varnet comes second, and the checks after the loop read the file it leaves.
  for (bool varnet : {false, true}) {
    globals().ConfigCode = varnet ? QStringLiteral("Varnet") : QString();
    TListNk nk;
    nk.ExportInPPC(allClients(), dir, false);
    const QByteArray ours = readAll(globals().DirTemp + "/dolg.txt");
    const QString cut = varnet ? QString::number(44635) : cutoff;  // 15.03.2022
    EXPECT_EQ(ours.toStdString(),
              test::runFixture({test::reportFixture("reference.py"), "dolg", s.desc, cut, "{}"}).toStdString());
    EXPECT_EQ(ours.contains("1015;01.08.22;150;"), varnet);
    // The delivered file is the XML form, and the temporary one is gone.
    const QByteArray zz = readAll(dir + "/FDAT/dolg.zz");
    EXPECT_TRUE(zz.contains("<Dolg>"));
    EXPECT_FALSE(QFile::exists(globals().DirTemp + "/dolg.zz"));
    EXPECT_TRUE(test::runTool("/usr/bin/xmllint", {"--noout", dir + "/FDAT/dolg.zz"}).isEmpty());
  }
  // Paid, within 0.009, 0.01 short, overpaid.
  const QString text = cp::fromCp1251(readAll(globals().DirTemp + "/dolg.txt"));
  EXPECT_FALSE(text.contains(QStringLiteral(";118;")));
  EXPECT_FALSE(text.contains(QStringLiteral(";119;")));
  EXPECT_TRUE(text.contains(QStringLiteral("1007;11.03.24;120;100.00;0.01;0;1;;;;")));
  EXPECT_TRUE(text.contains(QStringLiteral("1008;11.03.24;121;100.00;-50.00;0;1;;;;")));
  EXPECT_FALSE(text.contains(QStringLiteral(";122;")));  // paid through a split slot
  // The files keep no opening debts: asking for them adds no line.
  const QByteArray without = readAll(globals().DirTemp + "/dolg.txt");
  TListNk opening;
  opening.ExportInPPC(allClients(), dir, true);
  EXPECT_EQ(readAll(globals().DirTemp + "/dolg.txt"), without);
  // Conditions all 0 select nobody.
  TListNk none;
  none.ExportInPPC(std::array<int32_t, 25>{}, dir, false);
  EXPECT_TRUE(readAll(globals().DirTemp + "/dolg.txt").isEmpty());
  // The placeholder.
  TListNk ph;
  ph.ExportInPPC(dir);
  EXPECT_EQ(readAll(globals().DirTemp + "/dolg.txt"), QByteArray("1001;01.01.10;0;0;0;0;1;-;-;-;\r\n"));
}

TEST(ListNkExports, RouteFiles) {
  Register s;
  const QString dir = globals().DirTemp + "/car5";
  TListNk nk;
  // The export makes its own run for the car, so no Work is called before it, and the rows of that
  // run stay in the object.
  nk.ExportInPathPPC(5, dir);
  ASSERT_EQ(numbers(nk), std::vector<int>{151});
  EXPECT_EQ(cp::fromCp1251(readAll(globals().DirTemp + "/list.t")),
            QStringLiteral("151;16/3;16.03.24;Иванов;1001;2;1500.50;5;у входа;;\r\n"));
  EXPECT_EQ(readAll(globals().DirTemp + "/listCh.t"), QByteArray("151;1021;1500.00;0;1001;1;\r\n151;1022;240.50;0;1001;1;\r\n"));
  // The two cheque files differ in the fourth field alone: listCh has 0 there and listChOk repeats
  // the sum of the cheque.
  EXPECT_EQ(readAll(globals().DirTemp + "/listChOk.t"),
            QByteArray("151;1021;1500.00;1500.00;1001;1;\r\n151;1022;240.50;240.50;1001;1;\r\n"));
  for (const char* f : {"/list.zz", "/listCh.zz", "/listChOk.zz"}) {
    EXPECT_TRUE(QFile::exists(dir + f)) << f;
    EXPECT_TRUE(test::runTool("/usr/bin/xmllint", {"--noout", dir + f}).isEmpty()) << f;
  }
  // The automatic copy of the run's cheques.
  globals().ConfigCode = QStringLiteral("Varnet");
  const QString shared = globals().DirTemp + "/auto";
  test::writeFile(globals().DirCommon + "/Global.ini", ("[AutoExp]\r\nDirAutoExp=" + shared + "\r\n").toUtf8());
  nk.C.CarText = QStringLiteral("(все)");
  // With -1 the file name carries only the text of the car box. With a car code the code goes
  // first in brackets, and the slash in "Машина/2" becomes an underscore, since it would otherwise
  // start another folder.
  nk.RunExportInPathPPCAuto(-1);
  EXPECT_TRUE(QFile::exists(shared + QStringLiteral("/2024-03-15/listChOk_(все).zz")));
  nk.C.CarText = QStringLiteral("Машина/2");
  nk.RunExportInPathPPCAuto(7);
  EXPECT_TRUE(QFile::exists(shared + QStringLiteral("/2024-03-15/listChOk_(7)_Машина_2.zz")));
}

// The principal's debt list and the debt list with opening debts, from the
// database, against the reference; the database has no split slots, so
// invoice 122 stays a debt there.
TEST_F(ListNkSql, DebtListsAsTheReference) {
  const QString dir = globals().DirTemp + "/ppcsql";
  const struct {
    const char* name;
    std::function<void(TListNk&)> run;
    const char* cond;
  } cases[] = {
      {"debts", [&](TListNk& nk) { nk.ExportInPPC(allClients(), dir, false); }, R"({"sql": true})"},
      {"debts and opening", [&](TListNk& nk) { nk.ExportInPPC(allClients(), dir, true); },
       R"({"sql": true, "opening": true})"},
      {"principal", [&](TListNk& nk) { nk.ExportInPPC_SQL(allClients(), dir, false, false); }, R"({"talver": false})"},
      {"one buyer", [&](TListNk& nk) {
         std::array<int32_t, 25> g{};
         g[7] = 1016;
         nk.ExportInPPC(g, dir, true);
       }, R"({"sql": true, "opening": true, "kods": [1016]})"},
      {"principal, identifiers and opening", [&](TListNk& nk) { nk.ExportInPPC_SQL(allClients(), dir, true, true); },
       R"({"talver": true, "opening": true})"},
  };
  // Every case writes the same dolg.txt, so it is read and compared before the next case runs.
  for (const auto& c : cases) {
    TListNk nk;
    c.run(nk);
    const QByteArray ours = readAll(globals().DirTemp + "/dolg.txt");
    EXPECT_EQ(ours.toStdString(),
              test::runFixture({test::reportFixture("reference.py"), "dolg", store->desc, "45184", c.cond}).toStdString())
        << c.name;
    expectZz(dir + "/FDAT/dolg.zz", "Dolg", ours, c.name);
  }
  // What the last case shows: opening debts of organisations 0..25 as
  // CodeOrg 1..26, paid ones too, the principal's identifier in Prim02.
  const QString text = cp::fromCp1251(readAll(globals().DirTemp + "/dolg.txt"));
  // An opening debt has no invoice number. It is listed under 10000000 plus the buyer's code, here
  // 10001016 for buyer 1016, with the full sum and then what is still owed.
  EXPECT_TRUE(text.contains(QStringLiteral("1016;01.01.15;10001016;300.00;200.00;0;1;начальный долг;;;")));
  EXPECT_TRUE(text.contains(QStringLiteral("1017;01.01.15;10001017;50.00;0.00;0;1;начальный долг;;;")));
  EXPECT_TRUE(text.contains(QStringLiteral(";10001019;77.70;77.70;0;26;")));
  EXPECT_FALSE(text.contains(QStringLiteral("10001021;")));  // organisation 26
  EXPECT_FALSE(text.contains(QStringLiteral("10001018;")));  // 0.004 is no debt
  EXPECT_TRUE(text.contains(QStringLiteral("1007;11.03.24;120;100.00;0.01;0;1;;0f8fad5b-d9cb-469f-a165-70867728950e;;")));
  EXPECT_FALSE(text.contains(QStringLiteral(";121;")));  // a malformed identifier
}

// The opening debts and their payments are read in one statement each,
// whatever the number of organisations and indebted clients: 3 and then 30
// clients of organisation 2 run the same statements. Client 2000 + i owes i, 0.005 (no debt) when i % 3 == 2, and
// has paid 0.25 twice against 10002000 + i when i % 3 == 1 or i is 30 (the
// highest code; the fixture's 999 pays 2, the lowest); payments against
// another client's document or an invoice do not count.
TEST_F(ListNkSql, OpeningDebtsReadTheirPaymentsAtOnce) {
  const QString dir = globals().DirTemp + "/ppcsql";
  // Both counters live outside the lambda, so the second call of addClients goes on with fresh IDs
  // instead of repeating those of the first.
  int debtId = 1000, payId = 1000;
  const auto addClients = [&](int from, int to) {
    for (int i = from; i <= to; ++i) {
      const int kl = 2000 + i;
      exec(QStringLiteral("INSERT INTO INIT_DOLG (INIT_DOLG_ID, INIT_DOLG_KLIENT_ID, INIT_DOLG_ORG_ID, INIT_DOLG_SUM_R, "
                          "INIT_DOLG_SUM_V) VALUES (%1, %2, 2, %3, 0)")
               .arg(++debtId)
               .arg(kl)
               .arg(i % 3 == 2 ? QStringLiteral("0.005") : QString::number(i)));
      const auto pay = [&](int kodi, int dnom, const char* sum) {
        exec(QStringLiteral("INSERT INTO BALANS (BALANS_ID, BALANS_N, BALANS_KODI, BALANS_KODP, BALANS_DNOM, BALANS_SUM) "
                            "VALUES (%1, 1, %2, 0, %3, %4)")
                 .arg(++payId)
                 .arg(kodi)
                 .arg(dnom)
                 .arg(QLatin1String(sum)));
      };
      if (i % 3 == 1 || i == 30) {
        // Two payments of 0.25 are entered so that they have to be added up: client 2001 owes 1
        // and is left with 0.50, where a single payment found would leave 0.75.
        pay(kl, 10000000 + kl, "0.25");
        pay(kl, 10000000 + kl, "0.25");
      }
      pay(kl + 1, 10000000 + kl, "1");  // another payer
      pay(kl, kl, "1");                 // an invoice of that number
    }
  };
  const auto statementsOfExport = [&](bool opening) {
    const long long before = fb::Query::statementsRun();
    TListNk().ExportInPPC(allClients(), dir, opening);
    return fb::Query::statementsRun() - before;
  };
  addClients(1, 3);
  exec(QStringLiteral("INSERT INTO BALANS (BALANS_ID, BALANS_N, BALANS_KODI, BALANS_KODP, BALANS_DNOM, BALANS_SUM) "
                      "VALUES (999, 1, 999, 0, 10000999, 2)"));
  // One client of two organisations: its payments count in each.
  exec(QStringLiteral("INSERT INTO INIT_DOLG (INIT_DOLG_ID, INIT_DOLG_KLIENT_ID, INIT_DOLG_ORG_ID, INIT_DOLG_SUM_R, "
                      "INIT_DOLG_SUM_V) VALUES (999, 2001, 4, 7, 0)"));
  const long long three = statementsOfExport(true);
  // Clients 1 to 3 are there already, so this brings the total to 30.
  addClients(4, 30);
  // The debts of every organisation in one statement, their payments in one.
  EXPECT_EQ(statementsOfExport(true) - statementsOfExport(false), 2);
  const long long thirty = statementsOfExport(true);
  EXPECT_EQ(thirty, three);
  const QString text = cp::fromCp1251(readAll(globals().DirTemp + "/dolg.txt"));
  const struct {
    int kl;
    const char* line;  // empty: no line
  } expected[] = {
      {2001, "2001;01.01.15;10002001;1.00;0.50;0;3;начальный долг;;;"},
      {2002, ""},
      {2003, "2003;01.01.15;10002003;3.00;3.00;0;3;начальный долг;;;"},
      {2028, "2028;01.01.15;10002028;28.00;27.50;0;3;начальный долг;;;"},
      {2029, ""},
      {2030, "2030;01.01.15;10002030;30.00;29.50;0;3;начальный долг;;;"},
  };
  for (const auto& e : expected) {
    const QString mark = QStringLiteral(";%1;").arg(10000000 + e.kl);
    if (*e.line)
      EXPECT_EQ(text.count(QString::fromUtf8(e.line)), 1) << e.kl;
    else
      EXPECT_FALSE(text.contains(mark)) << e.kl;
  }
  // Of the 30 clients, the ten with i % 3 == 2 owe only 0.005 and are left out, which leaves 20
  // lines. The 3 in each line is organisation 2 counted from 1.
  EXPECT_EQ(text.count(QStringLiteral(";0;3;начальный долг;")), 20);
  // The same 0.50 is taken off here too, from the 7 owed to organisation 4, giving 6.50.
  EXPECT_TRUE(text.contains(QStringLiteral("2001;01.01.15;10002001;7.00;6.50;0;5;начальный долг;;;")));
  EXPECT_TRUE(text.contains(QStringLiteral("999;01.01.15;10000999;12.00;10.00;0;1;начальный долг;;;")));
  // The fixture's own opening debts stand as before.
  EXPECT_TRUE(text.contains(QStringLiteral("1016;01.01.15;10001016;300.00;200.00;0;1;начальный долг;;;")));
}

TEST(ListNkExports, PrincipalRowsKeepTheFirstOfANumber) {
  // The database keeps invoice numbers unique, so the rule shows on the rows
  // the list is given: two buyers' invoices of one number.
  DebtRowsByNumber rows;
  TRecReport a, b, c;
  a.n = 500, a.pk = 1002, a.sump = 100, a.d = 1, a.m = 3, a.g = 24;
  b = a;
  b.pk = 1003, b.sump = 70;
  c = a;
  c.n = 1000, c.sump = 30;
  EXPECT_TRUE(rows.add(a));
  // A second row with a number already present is refused and the first stays, whoever its buyer
  // is. A payment must match both number and buyer, so the 100 paid by buyer 1003 does not touch
  // the row of buyer 1002.
  EXPECT_FALSE(rows.add(b));
  EXPECT_TRUE(rows.add(c));
  rows.pay(500, 1003, 100);  // the second buyer's payment finds no row of its own
  rows.pay(500, 1002, 40);
  // A row that is paid off stays in the map, which still counts two, but gives no line. Row 500 is
  // left with 100 - 40 = 60, and the payment for the unknown number 77 changes nothing.
  rows.pay(1000, 1002, 30);  // paid off
  rows.pay(77, 1002, 5);
  ASSERT_EQ(rows.rows.size(), 2u);
  ASSERT_NE(rows.rows.value(QStringLiteral("500")), nullptr);
  EXPECT_EQ(rows.rows.value(QStringLiteral("500"))->pk, 1002);
  EXPECT_EQ(rows.lines(), QStringList{QStringLiteral("1002;01.03.24;500;100.00;60.00;0;1;;;;")});
  // The text order of the numbers: 1000 before 500.
  c.sump = 31;
  DebtRowsByNumber order;
  order.add(a);
  order.add(c);
  // The rows are keyed by the number as text, and '1' sorts before '5', so the lines come in that
  // order too.
  const QStringList lines = order.lines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1002;01.03.24;1000;")));
}

// The route files of each car and the files of a run, in both modes, as the
// reference writes them; every delivered .zz reads back as its text.
void expectRoutes(const QString& desc, const char* mode) {
  for (int car : {3, 5, 0}) {
    const QString dir = globals().DirTemp + QStringLiteral("/car%1").arg(car);
    TListNk nk;
    nk.ExportInPathPPC(car, dir);
    const QJsonObject ref = QJsonDocument::fromJson(test::runFixture({test::reportFixture("reference.py"), "route", desc,
                                                                      "45184", QString::number(car), mode}))
                                .object();
    for (const char* f : {"list", "listCh", "listChOk"}) {
      const QByteArray ours = readAll(globals().DirTemp + "/" + f + ".t");
      // The reference returns Unicode text in JSON. It is turned into code page 1251 first, so
      // that the comparison is made on the bytes of the file.
      EXPECT_EQ(ours.toStdString(), cp::toCp1251(ref[f].toString()).toStdString()) << mode << " car " << car << " " << f;
      expectZz(dir + "/" + f + ".zz", QLatin1String(f) == QLatin1String("list") ? "TabPoint" : "TabCh", ours, f);
    }
  }
}

void expectRunFiles(const QString& desc, bool sql) {
  for (bool debts : {false, true}) {
    TListNk nk;
    nk.C.FVideoDolg = debts;
    nk.Work();
    QJsonObject cond = march();
    cond["sql"] = sql;
    cond["dolg"] = debts;
    const QJsonObject ref = QJsonDocument::fromJson(test::runFixture(
                                {test::reportFixture("reference.py"), "exp", desc,
                                 QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
                                .object();
    // The names of the files to compare come from the reference's answer. Without this check an
    // empty answer would leave the loop nothing to compare, and the test would pass.
    ASSERT_EQ(ref.size(), 7);
    for (auto it = ref.begin(); it != ref.end(); ++it)
      EXPECT_EQ(readAll(ListNkExportDir() + "/" + it.key()).toStdString(), cp::toCp1251(it.value().toString()).toStdString())
          << (sql ? "sql " : "file ") << (debts ? "debts " : "") << it.key().toStdString();
  }
}

TEST(ListNkExports, RouteAndRunFilesAsTheReference) {
  Register s;
  expectRoutes(s.desc, "file");
  expectRunFiles(s.desc, false);
}

TEST_F(ListNkSql, RouteAndRunFilesAsTheReference) {
  expectRoutes(store->desc, "sql");
  expectRunFiles(store->desc, true);
}

TEST(ListNkExports, RunFilesAndSends) {
  Register s;
  TListNk nk;
  nk.C.CBoxPath = true;
  nk.Work();
  const QString dir = ListNkExportDir();
  for (const char* f : {"/exp_nk.txt", "/exp2_nk.t", "/exp2_ch.t", "/exp3_nk.txt", "/exp4_nk.t", "/exp5_nk.t", "/exp6_nk.t"})
    EXPECT_TRUE(QFile::exists(dir + f)) << f;
  const QString ttn = cp::fromCp1251(readAll(dir + "/exp3_nk.txt"));
  EXPECT_TRUE(ttn.contains(QStringLiteral("\"16/3 - 151\",\"1001\",2,0.000000,1500.50,\"\",\"\",0:00")));
  EXPECT_TRUE(cp::fromCp1251(readAll(dir + "/exp_nk.txt")).startsWith(QStringLiteral("Номер;Дата;Получил;Сдал;")));
  // The "|" file.
  TListNk bar;
  TRecReport sale, ret;
  sale.n = 1021;
  sale.dt = DMYToPackDate(5, 3, 24);
  sale.sump = 1500.5;
  // The sign of the sum chooses the first word: a sale is written as "Расход", a negative sum as
  // "Приход" with the sign dropped, so -20 becomes 20.00.
  ret = sale;
  ret.sump = -20;
  bar.StGRep = {sale, ret};
  bar.WriteBarFile(globals().DirTemp + "/bar.txt");
  EXPECT_EQ(cp::fromCp1251(readAll(globals().DirTemp + "/bar.txt")),
            QStringLiteral("Расход|1021|05.03.2024|1500.50|0.00|0.00|1021|05.03.2024\r\n"
                           "Приход|1021|05.03.2024|20.00|0.00|0.00|1021|05.03.2024\r\n"));
  globals().FirmINN = QStringLiteral("7701234567");
  // The period ends before 01.04.24, so the name carries its last day, 31.03.2024.
  EXPECT_EQ(nk.BarFileName(), QStringLiteral("7701234567_01032024_31032024.txt"));
  // The sends, with a recording dialog; the second route dialog is cancelled.
  globals().UseOnOff = true;
  QStringList asked;
  const QString target = globals().DirTemp + "/handheld";
  QDir().mkpath(target);
  // An empty name from the dialog means that the user cancelled. That skips one file only: the
  // third dialog still comes and the send as a whole returns true.
  SetMobFileNameDialog([&](const QString& caption, const QString& name) {
    asked << caption;
    return caption.endsWith(QStringLiteral("(2)")) ? QString() : target + "/" + name;
  });
  EXPECT_TRUE(nk.SendRouteToPPC());
  EXPECT_EQ(asked, (QStringList{QStringLiteral("Передача маршрутного листа на КПК (1)"),
                                QStringLiteral("Передача маршрутного листа на КПК (2)"),
                                QStringLiteral("Передача маршрутного листа на КПК (3)")}));
  // The sent files hold the run's route files; the cancelled one is not sent.
  expectZz(target + "/list.zz", "TabPoint", readAll(globals().DirTemp + "/list.t"), "sent list");
  EXPECT_EQ(cp::fromCp1251(readAll(globals().DirTemp + "/list.t")), nk.ListLines().join(QStringLiteral("\r\n")) + "\r\n");
  EXPECT_FALSE(QFile::exists(target + "/listCh.zz"));
  expectZz(target + "/listChOk.zz", "TabCh", readAll(globals().DirTemp + "/listChOk.t"), "sent cheques");
  // A second send without a new run stops at the message.
  asked.clear();
  s.env.boxes.rec.clear();
  // A send moves the files out of the export folder instead of copying them, so a second one finds
  // nothing to move. The journal was cleared just before, so the last message is from this send.
  // The debts file had not been sent yet, and its send still works.
  EXPECT_FALSE(nk.SendRouteToPPC());
  EXPECT_TRUE(asked.isEmpty());
  ASSERT_FALSE(s.env.boxes.rec.journal.isEmpty());
  EXPECT_TRUE(s.env.boxes.rec.journal.last().text.startsWith(QStringLiteral("Не найден файл для перемещения.")));
  EXPECT_TRUE(nk.SendDebtsToPPC());
  EXPECT_TRUE(QFile::exists(target + "/dolg.zz"));
  // The hook refers to local variables of this test, so it is removed before they go out of scope.
  SetMobFileNameDialog(nullptr);
  // Without the register's own hook the sends ask the handheld file dialog.
  std::vector<handheld::MobDialogRequest> requests;
  handheld::SetMobDialog([&](const handheld::MobDialogRequest& r) {
    requests.push_back(r);
    return target + "/again_" + r.fileName;
  });
  // The send above moved the debts file away, so the export files have to be written again before
  // it can be sent a second time.
  nk.WriteExportFiles();
  EXPECT_TRUE(nk.SendDebtsToPPC());
  handheld::SetMobDialog(nullptr);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].caption, QStringLiteral("Передача долгов покупателей на КПК"));
  EXPECT_EQ(requests[0].fileName, QStringLiteral("dolg.zz"));
  EXPECT_FALSE(requests[0].nameEditable);
  EXPECT_EQ(requests[0].keyBase, QStringLiteral("EdMobDir"));
  EXPECT_EQ(readAll(target + "/again_dolg.zz"), readAll(target + "/dolg.zz"));
}

TEST(ListNkExports, DebtListWaitsForAPaymentBeingWritten) {
  Register s;
  TListNk nk;
  test::whileAnotherWrites(
      [] {
        // The other workstation pays the rest of invoice 120.
        QFile b(fileTable().balans.path);
        b.open(QIODevice::Append);
        TAccountRec a;
        // The operation number must not be 0, which marks a deleted operation. The 0.01 paid here
        // is exactly what invoice 120 lacked, so the invoice is missing from the list only if the
        // export read the payments after this write had ended.
        a.setN(9);
        a.setKodI(1007);
        a.setDNom(120);
        a.setSum(0.01);
        b.write(reinterpret_cast<const char*>(a.data()), TAccountRec::kSize);
      },
      [&] { nk.ExportInPPC(allClients(), globals().DirTemp + "/ppc", false); });
  EXPECT_FALSE(readAll(globals().DirTemp + "/dolg.txt").contains(";120;"));
}

// A header whose lines lie beyond the line file: each export and the run
// stop with the error, the store's lock released, the files closed, the
// progress hidden and nothing delivered.
TEST(ListNkExports, AnErrorReleasesTheLockAndClosesTheFiles) {
  Register s;
  {
    QFile z(fileTable().nz_a.path);
    ASSERT_TRUE(z.open(QIODevice::Append));
    Naklad_1 h;
    h.setN(160);
    h.setD(14);
    h.setM(3);
    // The header must be picked up by all three runs: it is posted, dated inside the period and
    // belongs to car 9, the car that the route export asks for.
    h.setG(24);
    h.setF1(true);
    h.setF2(true);
    h.setKod(1002);
    h.setCar_code(9);
    h.setN_day(1);
    h.setBp(100000);
    h.setEp(100004);
    z.write(reinterpret_cast<const char*>(h.data()), Naklad_1::kSize);
  }
  auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size(); };
  // Counted after the block above has closed the header file; an open one would make the later
  // counts come out lower. The listing's own use of the folder is the same in every count.
  const qsizetype before = openFiles();
  const QString dir = globals().DirTemp + "/broken";
  const std::pair<const char*, std::function<void()>> runs[] = {
      {"debts", [&] { TListNk().ExportInPPC(allClients(), dir, false); }},
      {"route", [&] { TListNk().ExportInPathPPC(9, dir); }},
      {"run", [&] {
         TListNk nk;
         std::vector<std::pair<int, int>> progress;
         nk.Progress = [&](int stage, int pos) { progress.emplace_back(stage, pos); };
         // Work leaves this function by an exception, so a check written after it would not be
         // reached. The destructor runs during the unwinding, and because check is declared after
         // progress, the vector still exists then. The value -2 stands for no progress call at
         // all.
         struct Check {
           std::vector<std::pair<int, int>>& p;
           ~Check() { EXPECT_EQ(p.empty() ? -2 : p.back().second, -1) << "progress hidden"; }
         } check{progress};
         nk.Work();
       }},
  };
  for (const auto& [name, run] : runs) {
    EXPECT_ANY_THROW(run()) << name;
    EXPECT_EQ(flatStoreLockDepth(), 0) << name;
    EXPECT_EQ(openFiles(), before) << name;
  }
  EXPECT_FALSE(QFile::exists(dir + "/FDAT/dolg.zz"));
  EXPECT_FALSE(QFile::exists(dir + "/list.zz"));
}

TEST_F(ListNkSql, RouteFilesFromTheDatabase) {
  TListNk nk;
  const QString dir = globals().DirTemp + "/car5sql";
  nk.ExportInPathPPC(5, dir);
  ASSERT_EQ(numbers(nk), std::vector<int>{151});
  // The database's rows carry the plain buyer name (none in the directory here).
  // The note comes back whole from the database.
  EXPECT_EQ(cp::fromCp1251(readAll(globals().DirTemp + "/list.t")).toStdString(),
            "151;16/3;16.03.24;;1001;2;1500.50;5;у входа;;\r\n");
  EXPECT_EQ(readAll(globals().DirTemp + "/listChOk.t"),
            QByteArray("151;1021;1500.00;1500.00;1001;1;\r\n151;1022;240.50;240.50;1001;1;\r\n"));
  EXPECT_TRUE(QFile::exists(dir + "/list.zz"));
}
