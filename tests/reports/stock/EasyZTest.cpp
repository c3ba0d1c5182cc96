// The order of goods for a supplier: the order formula, the collection over
// cards, receipts and sales of one data folder, the typed orders, the print
// views and the order file; the window from its menu class.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/NumberText.h"
#include "common/office/PrintForms.h"
#include "docs/receipts/ui/FormHystoryPrh.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/grids/StGGrid.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/orders/EasyZ.h"
#include "reports/stock/OrderTestSupport.h"
#include "reports/stock/StockNowTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ui/orders/FormEasyZ.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"
#include "reports/framework/RunLog.h"
#include "store/NamedLists.h"
#include "store/records/RecordsLogs.h"
#include "store/TypedFile.h"

namespace lmw {
namespace {

using reports::TRepEasyZ;

// The expected orders follow from a need of sale / dayInt * dayIntZ, set against the stock raised
// by proc percent. A sale of 14 over 30 days gives 7 for 15 days; a stock of 6 counts as 7.2 and
// leaves nothing to order, while a stock of 4 counts as 4.8 and leaves 7 - 4 = 3. The raised
// figure only decides whether to order; the plain stock is what gets subtracted.
TEST(EasyZ, OrderFormula) {
  struct Case {
    double sale, ost;
    int dayInt, dayIntZ;
    double proc;
    bool mip;
    int pack;
    double want;
  } cases[] = {
      {14, 6, 30, 15, 20, false, 1, 0},     // 7.2 covers 7
      {14, 4, 30, 15, 20, false, 1, 3},     // 4.8 does not: 7 - 4
      {14, 100, 30, 15, 0, false, 1, 7},    // boundary 0: stock not considered
      {7, 0, 30, 15, 20, false, 1, 3},      // 3.5 truncated
      {14, 4, 30, 15, 20, true, 12, 12},    // 3 rounded up to a pack
      {48, 0, 30, 15, 20, true, 12, 24},    // whole packs stay
      {14, 6, 30, 15, 20, true, 12, 0},     // 0 stays 0
      {14, 4, 30, 15, 20, true, 0, 3},      // pack 0 counts as 1
      {14, 0, 0, 15, 20, false, 1, 0},      // no analysis period
  };
  for (const Case& c : cases)
    EXPECT_EQ(TRepEasyZ::OrderKol(c.sale, c.ost, c.dayInt, c.dayIntZ, c.proc, c.mip, c.pack), c.want)
        << c.sale << " " << c.ost << " " << c.proc << " " << c.pack;
}

// ReadDays gives its second argument back for text that is no number, for zero and for negatives,
// so a typed period stays positive. ReadProc falls back to 0, and in the order formula that value
// means the stock is not considered at all.
TEST(EasyZ, ConditionTexts) {
  EXPECT_EQ(TRepEasyZ::ReadDays(QStringLiteral("7"), 30), 7);
  EXPECT_EQ(TRepEasyZ::ReadDays(QStringLiteral("abc"), 30), 30);
  EXPECT_EQ(TRepEasyZ::ReadDays(QStringLiteral("0"), 30), 30);
  EXPECT_EQ(TRepEasyZ::ReadDays(QStringLiteral("-3"), 15), 15);
  EXPECT_EQ(TRepEasyZ::ReadProc(QStringLiteral("12.5")), 12.5);
  EXPECT_EQ(TRepEasyZ::ReadProc(QStringLiteral("нет")), 0);
}

// Supplier 7 on account 1, today 15.03.2024. Two cards named "Мука" both
// appear; 5003 belongs to another supplier only and is left out; 5005 comes
// from the newer of two receipts; 5007 only from an old sale line of the
// supplier; 5006 from another supplier's receipt is left out.
const char* const kEasy = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 5000, "name": "Нулевая", "ps": 7, "s": 1, "kol": {"1": 1}},
    {"model": 5001, "name": "Мука", "ps": 7, "s": 1, "z_c": 2, "p_c": 3, "mip": 12, "name51": "M-1", "kol": {"1": 6}},
    {"model": 5001, "name": "Мука", "ps": 8, "s": 1, "z_c": 2.5, "p_c": 3, "mip": 12, "kol": {"1": 4}},
    {"model": 5004, "name": "Мука", "ps": 7, "s": 2, "z_c": 1, "p_c": 2, "mip": 12, "kol": {"1": 4, "2": 50}},
    {"model": 5003, "name": "Соль", "ps": 9, "s": 1, "kol": {"1": 5}},
    {"model": 5002, "name": "Сахар", "ps": 7, "s": 1, "kol": {"2": 5}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "k_p": 7, "d": 1, "m": 2, "g": 24,
     "lines": [{"nn": 5005, "name": "Чай", "kol": 6, "kmp": 6, "cz": 9, "cen": 14, "name51": "T-old"}]},
    {"n": 2, "f1": 1, "f2": 1, "k_p": 7, "d": 1, "m": 3, "g": 24,
     "lines": [{"nn": 5005, "name": "Чай", "kol": 12, "kmp": 6, "cz": 10, "cen": 15, "name51": "T-5"}]},
    {"n": 3, "f1": 1, "f2": 1, "k_p": 8, "d": 1, "m": 3, "g": 24, "lines": [{"nn": 5006, "name": "Кекс", "kmp": 1}]}
  ],
  "invoices": [
    {"n": 1, "h": 1, "d": 1, "m": 1, "g": 24,
     "lines": [{"nn": 5007, "name": "Кофе", "pst": 7, "kol": 3, "kmp": 1, "cz": 5, "cen": 6}]},
    {"n": 2, "h": 1, "d": 10, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "kol": 14, "kmp": 12, "cz": 2, "czg": 3, "s": 1},
      {"nn": 5004, "kol": 14, "kmp": 12, "cz": 1, "czg": 2, "s": 2},
      {"nn": 5005, "kol": 20, "kmp": 6, "cz": 10, "czg": 12, "s": 1},
      {"nn": 5003, "kol": 5, "s": 1}]},
    {"n": 3, "f2": 0, "h": 1, "d": 11, "m": 3, "g": 24, "lines": [{"nn": 5005, "kol": 100}]}
  ]
})";

// One text line per proposal row, so a mismatch shows the whole table and the row order is
// compared too. Each arg fills the lowest marker still left, so the calls must keep the order of
// the markers.
QStringList easyZRows(const TRepEasyZ& r) {
  QStringList l;
  for (const auto& p : r.StGRep)
    l << QStringLiteral("%1 %2 ost=%3 sale=%4 z=%5 zc=%6 mip=%7 c=%8")
             .arg(p->NN)
             .arg(p->Name)
             .arg(p->OstKol)
             .arg(p->SaleKol)
             .arg(p->KolZ)
             .arg(p->ZCen)
             .arg(p->Mip)
             .arg(p->Name51);
  return l;
}

// Every test on kEasy calls this after creating its ReportEnv and before Work. KSMax is the same 5
// that the JSON gives as "ks".
void easyZPrepare(QTemporaryDir& dir) {
  globals().KSMax = 5;
  AssignFileNames();
  // The group names are global state, so the list is emptied first. Index 0 holds group 1 and
  // index 1 holds group 2; their sort numbers 2 and 1 are reversed so that sorting by number
  // cannot pass for sorting by code.
  TGrupNameList& g = namedLists().GrupNames;
  g = {};
  g[0].setNom(2), g[0].setName(QStringLiteral("Бакалея"));
  g[1].setNom(1), g[1].setName(QStringLiteral("Мучное"));
  test::writeStockStore(dir, "easy.json", kEasy);
}

// Only account, supplier and day are set here. The other conditions stay at their defaults, which
// easyZOracle must spell out with the same values: 30 days analysed, 15 days ordered for, 20
// percent.
TRepEasyZ report() {
  TRepEasyZ r;
  r.Sh = 1, r.Kl = 7;
  // A fixed day keeps the sale of 10.03 inside the 30 days and the one of 01.01 outside, whenever
  // the test runs.
  r.DatToday = fromQDate(QDate(2024, 3, 15));
  return r;
}

// Stock is summed over the suppliers' cards but only for the chosen account: 5001 gets 6 + 4 = 10,
// 5004 gets 4 without the 50 of account 2, and 5002, held on account 2 only, does not appear. Tea
// sold 20, so 20 / 30 * 15 = 10 is ordered; the invoice of 100 with f2 at 0 is not counted. Rows
// go by name, equal names by code.
TEST(EasyZ, ProposalFromCardsReceiptsAndSales) {
  test::ReportEnv env;
  QTemporaryDir dir;
  easyZPrepare(dir);
  test::AccountNames names({{7, QStringLiteral("Поставщик")}});
  TRepEasyZ r = report();
  r.Work();
  EXPECT_EQ(easyZRows(r).join('\n').toStdString(),
            "5007 Кофе ost=0 sale=0 z=0 zc=5 mip=1 c=\n"
            "5001 Мука ost=10 sale=14 z=0 zc=2 mip=12 c=M-1\n"
            "5004 Мука ost=4 sale=14 z=3 zc=1 mip=12 c=\n"
            "5000 Нулевая ost=1 sale=0 z=0 zc=0 mip=1 c=\n"
            "5005 Чай ost=0 sale=20 z=10 zc=10 mip=6 c=T-5");
  // Packs and the groups' order (group 2 has the lower number).
  r.RoundMip = true, r.SortGr = true;
  // A second Work on the same object rebuilds the rows instead of adding to them. With packs of 12
  // and 6 the orders 3 and 10 both become 12, and 5004 of group 2 moves to the front.
  r.Work();
  EXPECT_EQ(easyZRows(r).join('\n').toStdString(),
            "5004 Мука ost=4 sale=14 z=12 zc=1 mip=12 c=\n"
            "5007 Кофе ost=0 sale=0 z=0 zc=5 mip=1 c=\n"
            "5001 Мука ost=10 sale=14 z=0 zc=2 mip=12 c=M-1\n"
            "5000 Нулевая ost=1 sale=0 z=0 zc=0 mip=1 c=\n"
            "5005 Чай ost=0 sale=20 z=12 zc=10 mip=6 c=T-5");
  // Only group 2.
  r.GrSet.set(2);
  // GrSet is indexed by the group code, not by its sort number. Before this call the set was empty
  // and let every group through; now 5004 alone remains, and the printed heading names the chosen
  // group with its code.
  r.Work();
  ASSERT_EQ(r.StGRep.size(), 1u);
  EXPECT_EQ(r.StGRep[0]->NN, 5004);
  EXPECT_TRUE(r.MemoPrint.contains(QStringLiteral(" Мучное/2/")));
}

// The reference's rows of the default proposal for supplier 7 on account 1:
// [nn, name, ost, sale, nac, kolz, zcen, ucen, mip, gr, name51].
QJsonArray easyZOracle(const QString& desc) {
  // These values have to match what report() leaves in the object. The group numbers can stay
  // empty because sort_gr is off.
  const QString cond = QStringLiteral(R"({"kl": 7, "sh": 1, "today": [15, 3, 2024], "day_int": 30, "day_int_z": 15,
      "proc": 20, "mip": false, "sort": 0, "sort_gr": false, "gr": [], "noms": {}})");
  // Output that is not valid JSON turns into an empty array here, not an error. The callers notice
  // it because the view then has more rows than the reference.
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("reference.py"), "easyz", desc, cond})).array();
}

// A view's goods lines read back against the reference's rows: the code in
// 6, a blank, the name filled to 40, the pack in 5, then (with prices) both
// prices in 12, the order as packs/pieces and in pieces, (with prices) the
// stock, each in 12; the total of order times purchase price.
void expectViewOfOracle(const QStringList& memo, const QJsonArray& want, bool cen, bool ordered) {
  QStringList rows;
  // Goods lines are told from headings and totals by a right-aligned code, one blank and a
  // character that is no digit. This works as long as the names in the test data do not begin with
  // a digit.
  static const QRegularExpression row(QStringLiteral("^ {0,5}\\d+ \\D"));
  for (const QString& l : memo)
    if (row.match(l).hasMatch()) rows << l;
  double sum = 0;
  qsizetype i = 0;
  for (const QJsonValue& v : want) {
    const QJsonArray w = v.toArray();
    // The reference gives quantities and prices as strings, and toString on a JSON number would
    // yield an empty string and so 0. The code and the pack come as integers and are therefore
    // read with toInt below.
    const auto f = [&](int k) { return w[k].toString().toDouble(); };
    // The second view lists only rows with an order above zero, so the reference's other rows are
    // skipped without using up a printed line.
    if (ordered && f(5) <= 0) continue;
    // Guards the access to rows[i] below. A failed ASSERT leaves only this helper; the calling
    // test goes on.
    ASSERT_LT(i, rows.size()) << memo.join('\n').toStdString();
    const QString& l = rows[i++];
    SCOPED_TRACE(l.toStdString());
    // The fixed part is 6 + 1 + 40 + 5 = 52 characters. With prices five cells of 12 follow,
    // without them two.
    EXPECT_EQ(l.size(), 52 + (cen ? 60 : 24));
    EXPECT_EQ(test::cellFigures(l, 0, {6}), std::vector<double>{double(w[0].toInt())});
    EXPECT_EQ(l.mid(7, 40), w[1].toString().leftJustified(40));
    EXPECT_EQ(test::cellFigures(l, 47, {5}), std::vector<double>{double(w[8].toInt())});
    // A missing pack size counts as 1, which also keeps the division and the remainder below from
    // dividing by zero.
    const int mip = std::max(1, w[8].toInt());
    const qint64 whole = qint64(f(5));
    // A fractional order such as 1.5 has no exact split into packs, so its pack cell is not
    // compared. An order of 10 with a pack of 6 must read "1/ 4", the rest being padded to two
    // characters.
    if (whole == f(5)) {  // whole pieces as packs and the rest of a pack
      EXPECT_EQ(l.mid(cen ? 76 : 52, 12).trimmed(),
                QStringLiteral("%1/%2").arg(whole / mip).arg(whole % mip, 2, 10, QLatin1Char(' ')));
    }
    if (cen) {
      EXPECT_EQ(test::cellFigures(l, 52, {12, 12}), (std::vector<double>{f(6), f(7)}));
      EXPECT_EQ(test::cellFigures(l, 88, {12, 12}), (std::vector<double>{f(5), f(2)}));
    } else {
      EXPECT_EQ(test::cellFigures(l, 64, {12}), std::vector<double>{f(5)});
    }
    // The total adds up the purchase price, column 6 of the reference, and not the selling price
    // in column 7.
    sum += f(5) * f(6);
  }
  // Catches goods lines in the view that the reference does not have; missing ones were caught by
  // the assertion in the loop.
  EXPECT_EQ(i, rows.size());
  if (!cen) return;
  // value(0) yields an empty string when there is no total line, so its absence shows as a failed
  // comparison and not as an access out of range.
  const QString total = memo.filter(QStringLiteral("Итого : ")).value(0);
  EXPECT_EQ(total.left(52), QStringLiteral("Итого : ").rightJustified(52));
  EXPECT_EQ(test::cellFigures(total, 52, {12}), std::vector<double>{std::round(sum * 100) / 100});
}

// The steps build on each other: Work fills the rows and view 1, the typed orders change the rows,
// and each Print2 builds view 2 from the rows as they then stand.
TEST(EasyZ, TypedOrdersReachViewTwoAndTheOrderFile) {
  test::ReportEnv env;
  QTemporaryDir dir;
  easyZPrepare(dir);
  test::AccountNames names({{7, QStringLiteral("Поставщик")}});
  // The digits are set before Work because they shape the texts: prices come out as 5.00 and
  // quantities as 1.500 in the order file below.
  globals().DigCen = 2;
  globals().DigitsKol = 3;
  TRepEasyZ r = report();
  r.Work();
  test::expectGolden(r.PrintFN, QStringLiteral("zak_e-view1.txt"));
  QJsonArray want = easyZOracle(dir.filePath(QStringLiteral("easy.json")));
  expectViewOfOracle(r.MemoPrint, want, true, false);
  // Rows of the report count from 0, so the last of the five is 4; the window's grid shows the
  // same row as 5.
  const int tea = 4;
  ASSERT_EQ(r.StGRep[tea]->NN, 5005);
  // Column 5 takes packs and column 6 pieces, both ending up in KolZ: 2 * 6 = 12. Text that is no
  // number leaves the earlier order alone.
  r.InGrid(5, tea, QStringLiteral("2"));  // two packs of 6
  EXPECT_EQ(r.StGRep[tea]->KolZ, 12);
  r.InGrid(6, tea, QStringLiteral("не число"));
  EXPECT_EQ(r.StGRep[tea]->KolZ, 12);
  EXPECT_EQ(r.Cell(5, tea).trimmed(), QStringLiteral("2"));
  EXPECT_EQ(r.Cell(6, 0).trimmed(), QStringLiteral("-"));
  r.StGRep[0]->Name51 = QStringLiteral("K-7");
  // The coffee row gets a fraction to cover the case that does not split into packs, and a Name51
  // because the order file needs one.
  r.StGRep[0]->KolZ = 1.5;
  // A row needs both an order and a Name51 to get into the file: 5004 has an order of 3 but no
  // Name51, and 5001 has M-1 but an order of 0. The bytes are CP1251 with CRLF line ends.
  EXPECT_EQ(r.OrderFileBytes(), cp::toCp1251(QStringLiteral("Кофе; ;5.00;1.500;K-7;0;\r\nЧай; ;10.00;12.000;T-5;0;\r\n")));
  // View 1 keeps the computed quantity; view 2 has the typed ones.
  EXPECT_TRUE(r.MemoPrint.filter(QStringLiteral("Чай")).first().contains(QStringLiteral("10")));
  // The first argument turns the prices and the total on, the second picks the request form
  // instead of the list. Each call replaces MemoPrint2 and rewrites zak_e_d.txt, so the golden
  // check has to follow before the next call.
  r.Print2(true, false);
  test::expectGolden(QStringLiteral("zak_e_d.txt"), QStringLiteral("zak_e_d-list.txt"));
  // The typed orders in the reference's rows: coffee 1.5, tea 12.
  for (QJsonValueRef v : want) {
    QJsonArray w = v.toArray();
    if (w[0].toInt() == 5007) w[5] = QStringLiteral("1.500");
    if (w[0].toInt() == 5005) w[5] = QStringLiteral("12.000");
    v = w;
  }
  const QString tea2 = r.MemoPrint2.filter(QStringLiteral("Чай")).first();
  EXPECT_EQ(tea2, QStringLiteral("  5005 ") + QStringLiteral("Чай").leftJustified(40) +
                      QStringLiteral("    6       10.00       15.00        2/ 0          12          - "))
      << tea2.toStdString();
  expectViewOfOracle(r.MemoPrint2, want, true, true);
  // Coffee 1.5 * 5 = 7.50, flour 5004 with its computed order 3 * 1 = 3.00 and tea 12 * 10 =
  // 120.00 make 130.50.
  EXPECT_EQ(r.MemoPrint2.filter(QStringLiteral("Итого")).first(),
            QStringLiteral("Итого : ").rightJustified(52) + QStringLiteral("      130.50"));
  r.Print2(false, false);
  EXPECT_TRUE(r.MemoPrint2.filter(QStringLiteral("Итого")).isEmpty());
  test::expectGolden(QStringLiteral("zak_e_d.txt"), QStringLiteral("zak_e_d-list-bare.txt"));
  expectViewOfOracle(r.MemoPrint2, want, false, true);
  r.Print2(false, true);
  test::expectGolden(QStringLiteral("zak_e_d.txt"), QStringLiteral("zak_e_d-request.txt"));
  EXPECT_EQ(r.MemoPrint2[2], QStringLiteral(" Заявка от ") + globals().FirmName);
  // Each ordered row under the frame's columns: the name filled to 47, the
  // order in 11 and a blank.
  QStringList ordered;
  // The empty box at the end of the line marks a goods row of the request form; heading and frame
  // lines end differently.
  for (const QString& l : r.MemoPrint2)
    if (l.endsWith(QStringLiteral("|____________|"))) ordered << l;
  QStringList expected;
  for (const QJsonValue& v : want) {
    const QJsonArray w = v.toArray();
    if (w[5].toString().toDouble() <= 0) continue;
    // The widths add up to the 75 checked below: a bar, 47 for the name, a bar, 11 for the order,
    // then 15 for the blank and the empty box.
    expected << QLatin1Char('|') + w[1].toString().leftJustified(47) + QLatin1Char('|') +
                    FmtKolZero(11, 2, QStringLiteral("- "), w[5].toString().toDouble()) + QStringLiteral(" |____________|");
  }
  EXPECT_EQ(ordered.join('\n').toStdString(), expected.join('\n').toStdString());
  for (const QString& l : r.MemoPrint2) {
    if (l.startsWith(QLatin1Char('|'))) {
      // The size counts characters, not bytes, so Cyrillic names take one place per letter.
      EXPECT_EQ(l.size(), 75) << l.toStdString();
    }
  }
  // Read as raw bytes to check the encoding on disk, which a comparison of decoded text would not
  // show.
  QFile f(globals().DirTemp + QStringLiteral("/zak_e_d.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains(cp::toCp1251(QStringLiteral("Заявка от"))));
}

// Three suppliers over two accounts: cards of one code held by several
// suppliers, receipts current and archived (newest first, unposted and
// free headers left out), supplier lines of old sales, sales on both edges
// of the period, a return, groups above 207; the rows against the oracle.
const char* const kMany = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 7001, "name": "Рис", "ps": 7, "s": 3, "z_c": 10, "p_c": 14, "mip": 10, "name51": "R-1", "kol": {"1": 5, "2": 30}},
    {"model": 7001, "name": "Рис", "ps": 8, "s": 3, "z_c": 11, "p_c": 13, "mip": 10, "kol": {"1": 3}},
    {"model": 7001, "name": "Рис", "ps": 7, "s": 3, "z_c": 9, "p_c": 15, "mip": 10, "kol": {"2": 2}},
    {"model": 7002, "name": "Гречка", "ps": 7, "s": 4, "z_c": 5, "p_c": 7, "mip": 6, "kol": {"1": 2}},
    {"model": 7003, "name": "Гречка", "ps": 8, "s": 4, "z_c": 6, "p_c": 8, "kol": {"1": 7, "2": 1}},
    {"model": 7004, "name": "Пшено", "ps": 9, "s": 210, "z_c": 3, "kol": {"1": 4}},
    {"model": 7005, "name": "Овес", "ps": 7, "s": 210, "mip": 12, "kol": {"2": 9}},
    {"model": 7006, "name": "Манка", "ps": 8, "s": 3, "kol": {"1": -2, "2": 4}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "k_p": 7, "lines": [
      {"nn": 7010, "name": "Ячмень", "kmp": 4, "cz": 2, "cen": 3, "s": 3, "name51": "Y-old"},
      {"nn": 7006, "name": "Манка", "kmp": 8, "cz": 1, "cen": 2, "s": 3}]},
    {"n": 2, "f1": 1, "f2": 1, "k_p": 8, "lines": [{"nn": 7011, "name": "Перловка", "kmp": 2, "cz": 1, "cen": 2, "s": 4}]},
    {"n": 3, "f1": 1, "f2": 1, "k_p": 7, "lines": [
      {"nn": 7010, "name": "Ячмень", "kmp": 5, "cz": 2.5, "cen": 3.5, "s": 3, "name51": "Y-new"},
      {"nn": 7012, "name": "Булгур", "kmp": 3, "cz": 4, "cen": 6, "s": 5}]},
    {"n": 4, "f1": 0, "f2": 1, "k_p": 7, "lines": [{"nn": 7013, "name": "Кускус", "s": 3}]},
    {"n": 0, "f1": 1, "f2": 1, "k_p": 7, "lines": [{"nn": 7014, "name": "Саго", "s": 3}]}
  ],
  "receipts_arh": [
    {"n": 1, "f1": 1, "f2": 1, "k_p": 7, "lines": [
      {"nn": 7010, "name": "Ячмень", "kmp": 9, "cz": 1, "s": 3},
      {"nn": 7015, "name": "Киноа", "kmp": 2, "cz": 20, "cen": 25, "s": 4}]},
    {"n": 2, "f1": 1, "f2": 1, "k_p": 8, "lines": [{"nn": 7016, "name": "Полба", "s": 4}]}
  ],
  "invoices": [
    {"n": 1, "d": 1, "m": 1, "g": 24, "lines": [
      {"nn": 7017, "name": "Нут", "pst": 7, "s": 4, "kmp": 2, "cz": 4, "cen": 5},
      {"nn": 7018, "name": "Маш", "pst": 8, "s": 4, "cz": 3, "cen": 4}]},
    {"n": 2, "d": 15, "m": 2, "g": 24, "lines": [
      {"nn": 7001, "kol": 20, "kmp": 10, "cz": 10, "czg": 15, "s": 3},
      {"nn": 7002, "kol": 9, "kmp": 6, "cz": 5, "czg": 6, "s": 4},
      {"nn": 7006, "kol": 16, "kmp": 8, "cz": 1, "czg": 2, "s": 3}]},
    {"n": 3, "d": 14, "m": 2, "g": 24, "lines": [
      {"nn": 7001, "kol": 40, "kmp": 10, "cz": 10, "czg": 12, "s": 3},
      {"nn": 7010, "kol": 12, "kmp": 5, "cz": 2, "czg": 4, "s": 3}]},
    {"n": 4, "d": 15, "m": 3, "g": 24, "lines": [
      {"nn": 7003, "kol": 14, "cz": 6, "czg": 8, "s": 4, "name51": "G-2"},
      {"nn": 7015, "kol": 7, "kmp": 2, "cz": 20, "czg": 30, "s": 4},
      {"nn": 7012, "kol": -3, "kmp": 3, "cz": 4, "czg": 6, "s": 5}]},
    {"n": 5, "d": 16, "m": 3, "g": 24, "lines": [{"nn": 7001, "kol": 100, "s": 3}]},
    {"n": 6, "f2": 0, "d": 10, "m": 3, "g": 24, "lines": [{"nn": 7002, "kol": 50, "s": 4}]},
    {"n": 7, "d": 10, "m": 3, "g": 24, "lines": [
      {"nn": 7004, "kol": 8, "pst": 9, "s": 210, "cz": 3, "czg": 4},
      {"nn": 7005, "kol": 13, "pst": 7, "kmp": 12, "s": 210},
      {"nn": 7011, "kol": 6, "pst": 8, "kmp": 2, "s": 4, "cz": 1, "czg": 3},
      {"nn": 7010, "kol": 3, "kmp": 5, "cz": 2, "czg": 5, "s": 3, "name51": "Y-sale"}]}
  ]
})";

// Each case runs on a new report and goes to the reference with the same conditions, so no setting
// carries over from one case to the next. Both sides are turned into text lines and compared in
// order, which makes the sorting part of the check.
TEST(EasyZ, RowsEqualTheOracle) {
  test::ReportEnv env;
  QTemporaryDir dir;
  globals().KSMax = 5;
  AssignFileNames();
  TGrupNameList& gl = namedLists().GrupNames;
  gl = {};
  // The sort numbers put the groups in the order 4, 3, 5, unlike their codes. Group 210 of the
  // data gets no number here, so the sorted cases also cover a group without one.
  const std::map<int, int> noms = {{3, 5}, {4, 2}, {5, 9}};
  // Group codes begin at 1 and the list at 0.
  for (const auto& [gr, nom] : noms) gl[size_t(gr - 1)].setNom(nom);
  const QString desc = test::writeStockStore(dir, "many-easy.json", kMany);
  struct Case {
    int kl, sh, dayInt, dayIntZ;
    double proc;
    bool mip;
    int sort;
    bool sortGr;
    std::vector<int> gr;
  } cases[] = {
      {7, 1, 30, 15, 20, false, 0, false, {}},
      {7, 1, 30, 15, 0, true, 1, false, {}},
      {7, 2, 60, 20, 10, true, 0, true, {}},
      {8, 1, 30, 45, 20, false, 1, true, {}},
      {8, 2, 7, 7, 0, true, 0, false, {}},
      {7, 1, 30, 15, 20, false, 0, false, {3, 4}},
      {7, 2, 30, 15, 0, false, 0, false, {200, 5}},
      {9, 1, 30, 30, 0, false, 0, false, {}},
  };
  for (const Case& c : cases) {
    TRepEasyZ r;
    r.Sh = c.sh, r.Kl = c.kl;
    r.DatToday = fromQDate(QDate(2024, 3, 15));
    r.DayInt = c.dayInt, r.DayIntZ = c.dayIntZ, r.Proc = c.proc, r.RoundMip = c.mip;
    r.SortCode = c.sort, r.SortGr = c.sortGr;
    QStringList grs, nomText;
    for (int g : c.gr) {
      // A case without groups leaves the set empty, which means no group filter.
      r.GrSet.set(size_t(g));
      grs << QString::number(g);
    }
    for (const auto& [gr, nom] : noms) nomText << QStringLiteral("\"%1\": %2").arg(gr).arg(nom);
    r.Work();
    QStringList got;
    // Adding 0.0 turns a negative zero into a plain one, so its sign cannot make equal figures
    // differ as text. Three decimals match the form of the reference's strings.
    auto num = [](double x) { return QString::number(x + 0.0, 'f', 3); };
    for (const auto& p : r.StGRep)
      got << QStringList{QString::number(p->NN), p->Name, num(p->OstKol), num(p->SaleKol), num(p->SaleNac),
                         num(p->KolZ), num(p->ZCen), num(p->UCen), QString::number(p->Mip), QString::number(p->Gr),
                         p->Name51}
                 .join('|');
    // The last arg call fills both remaining markers in one pass, so the text of the groups is not
    // searched for markers itself. Two empty lists give "[]" and "{}", which is still valid JSON.
    const QString cond = QStringLiteral(R"({"kl": %1, "sh": %2, "today": [15, 3, 2024], "day_int": %3,
        "day_int_z": %4, "proc": %5, "mip": %6, "sort": %7, "sort_gr": %8, "gr": [%9], "noms": {%10}})")
                             .arg(c.kl)
                             .arg(c.sh)
                             .arg(c.dayInt)
                             .arg(c.dayIntZ)
                             .arg(c.proc)
                             .arg(QLatin1String(c.mip ? "true" : "false"))
                             .arg(c.sort)
                             .arg(QLatin1String(c.sortGr ? "true" : "false"))
                             .arg(grs.join(','), nomText.join(','));
    const QJsonArray want =
        QJsonDocument::fromJson(test::runFixture({test::reportFixture("reference.py"), "easyz", desc, cond})).array();
    QStringList w;
    for (const QJsonValue& row : want) {
      QStringList cells;
      // Strings are taken as they come, already formatted; the code, pack and group are JSON
      // numbers and are written as integers.
      for (const QJsonValue& v : row.toArray()) cells << (v.isString() ? v.toString() : QString::number(v.toInt()));
      w << cells.join('|');
    }
    // An answer that could not be parsed looks like an empty one. If the report has rows then, the
    // test stops here and shows the conditions; two empty sides are allowed.
    ASSERT_FALSE(w.isEmpty() && !got.isEmpty()) << cond.toStdString();
    EXPECT_EQ(got.join('\n').toStdString(), w.join('\n').toStdString()) << cond.toStdString();
  }
}

// The window from its menu class, run for supplier 7 on account 1.
struct EasyZWindow {
  test::ReportEnv env;
  QTemporaryDir dir;
  std::unique_ptr<test::AccountNames> names;
  shell::WindowRegistry reg;
  std::unique_ptr<QObject> o;
  // Points into the object that o owns and must not be deleted. It stays null when the registry
  // gives no such window, so each test asserts it before use.
  reports::TFormEasyZ* w = nullptr;
  EasyZWindow() {
    easyZPrepare(dir);
    names = std::make_unique<test::AccountNames>(std::map<int32_t, QString>{{7, QStringLiteral("Поставщик")}});
    globals().FlagSQL = false;
    reports::registerStockReportWindows(reg);
    o.reset(reg.create({QStringLiteral("TFormEasyZ"), 20, QString(), nullptr, {}}));
    w = qobject_cast<reports::TFormEasyZ*>(o.get());
    // A fatal gtest assertion cannot be used in a constructor, so it just returns and leaves the
    // check to the test.
    if (!w) return;
    // The account and the supplier are passed through the shared parameter record, which has to be
    // filled before the click that runs the report.
    reports::ParamRec().h = 1;
    reports::ParamRec().k = 7;
    w->ButtonWork->click();
  }
};

TEST(EasyZ, TheWindowRunsTypesAndSaves) {
  EasyZWindow win;
  auto* w = win.w;
  ASSERT_NE(w, nullptr);
  auto& env = win.env;
  auto& dir = win.dir;
  ASSERT_EQ(w->StGRep->Count(), 5);
  // The grid's first data row is 1, so row 5 here is StGRep[4] of the report.
  EXPECT_EQ(w->StGRep->Cells(1, 5), QStringLiteral("5005 Чай"));
  // Column 6 takes pieces, so the typed 4 stays 4; in column 5 it would mean four packs of 6.
  w->StGRep->SetCol(6);
  w->StGRep->SetRow(5);
  w->StGRep->BeginEdit(QStringLiteral("4"));
  w->StGRep->EndEdit();
  EXPECT_EQ(w->Rep.StGRep[4]->KolZ, 4);
  // Nothing here calls Print2, so the change of page itself must have filled the second view.
  w->PCReport->setCurrentWidget(w->SheetPrint2);
  EXPECT_TRUE(w->MemoPrint2->toPlainText().contains(QStringLiteral("Чай")));
  const QString out = dir.filePath(QStringLiteral("order.txt"));
  ScopedFileDialogRecorder files;
  // The answer is queued before the click because the save asks for a file name while it runs.
  // starts() then holds the names that were proposed.
  files.rec.queueFile(out);
  w->MenuSaveToTxtClick();
  EXPECT_EQ(files.rec.starts(), QStringList{QStringLiteral("Заказ по кодам.txt")});
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Only tea has both an order and a Name51 in this run; coffee gets neither here, unlike in the
  // test above. Quantities have two decimals since this test leaves DigitsKol alone.
  EXPECT_EQ(f.readAll(), cp::toCp1251(QStringLiteral("Чай; ;10.00;4.00;T-5;0;\r\n")));
  ASSERT_FALSE(env.boxes.rec.journal.isEmpty());
}

// Gives the action code of the newest log record, or -1 for an empty log. The file is opened anew
// on each call, so records written just before are seen.
int lastLogAction(const test::ReportEnv& env) {
  TypedFile<TLogRep> f(env.flogrep());
  f.open();
  const int a = f.count() ? f.read(f.count() - 1).FWork() : -1;
  f.close();
  return a;
}

TEST(EasyZ, TheSecondPageIsSavedEditedAndPrinted) {
  EasyZWindow win;
  auto* w = win.w;
  ASSERT_NE(w, nullptr);
  test::PrinterSpy printer;
  // The registry outlives the test: the factory keeps no local.
  static QStringList edited;
  // A static list keeps its entries when the test is repeated in one process, so it is emptied at
  // the start.
  edited.clear();
  // This goes into the global registry and not into win.reg, so the factory is still there when
  // the test has ended.
  shell::windowRegistry().add(QStringLiteral("TEditForm"), 15, [](QObject*, const QVariantList& args) -> QObject* {
    edited << args.value(0).toString();
    auto* d = new QDialog;
    d->setAttribute(Qt::WA_DeleteOnClose);
    // The timer fires as soon as an event loop runs, so the dialog accepts itself once shown
    // modally and the click on Edit can return. With WA_DeleteOnClose it then frees itself.
    QTimer::singleShot(0, d, &QDialog::accept);
    return d;
  });
  const QString view2 = globals().DirTemp + QStringLiteral("/zak_e_d.txt");
  QFile::remove(view2);

  // Edit on page 2 opens the editor on its file, made empty when missing.
  w->PCReport->setCurrentWidget(w->SheetPrint2);
  // Removed again after the change of page, so that Edit meets a missing file whatever the switch
  // wrote.
  QFile::remove(view2);
  w->SButEdit->click();
  EXPECT_EQ(edited, QStringList{view2});
  EXPECT_TRUE(QFile::exists(view2));

  // Save on page 2 proposes "Заказ.txt", writes the page's lines and logs
  // the save; on page 1 the base proposes its own name once.
  const QString out = win.dir.filePath(QStringLiteral("page2.txt"));
  ScopedFileDialogRecorder files;
  files.rec.queueFile(out);
  files.rec.queueFile(out);
  // Edit left an empty file behind, so the page and its file are written anew before the save that
  // is compared with them.
  w->Print2();
  w->SButSave->click();
  EXPECT_EQ(files.rec.starts(), QStringList{QStringLiteral("Заказ.txt")});
  EXPECT_EQ(test::readFile(out), test::readFile(view2));
  EXPECT_EQ(lastLogAction(win.env), reports::LogSave);
  // Emptied so that the next check sees only the name proposed on page 1.
  files.rec.journal.clear();
  w->PCReport->setCurrentWidget(w->SheetPrint);
  w->SButSave->click();
  EXPECT_EQ(files.rec.starts(), QStringList{QStringLiteral("Отчет.txt")});

  // The print button prints the file; its right click sets the printer up.
  w->ButtonPrint2->click();
  EXPECT_EQ(printer.files, QStringList{view2});
  EXPECT_EQ(printer.modes, std::vector<int>{test::kPrintAsking});  // asks first
  // The signal is emitted by hand in place of a real right click; the position plays no part in
  // the check.
  emit w->ButtonPrint2->customContextMenuRequested(QPoint(1, 1));
  EXPECT_EQ(printer.setups, 1);
  ASSERT_NE(w->MenuRefresh2, nullptr);
  EXPECT_TRUE(w->MemoPrint2->actions().contains(w->MenuRefresh2));
}

TEST(EasyZ, CtrlIShowsThePurchaseHistoryOfTheRowModally) {
  EasyZWindow win;
  auto* w = win.w;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->MenuHystory->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
  w->StGRep->SetRow(5);  // 5005 "Чай", received twice from supplier 7
  QString title;
  bool modal = false;
  std::vector<int32_t> docs;
  // Has to be set before the trigger, which does not return until the modal window is closed. The
  // callback runs inside that window's event loop, where the locals it refers to are still alive.
  QTimer::singleShot(0, [&] {
    auto* h = dynamic_cast<TFormHystoryPrh*>(QApplication::activeModalWidget());
    if (!h) return;
    modal = h->isModal();
    title = h->windowTitle();
    // The document numbers are copied out while the window is open, since it may be gone once
    // closed.
    for (const TRecHistoryPrh& r : h->Rows) docs.push_back(r.DocNom);
    h->close();
  });
  w->MenuHystory->trigger();
  EXPECT_TRUE(modal);
  EXPECT_TRUE(title.contains(QStringLiteral("История покупок Чай"))) << title.toStdString();
  // Receipt 2 is of 01.03 and receipt 1 of 01.02, both from supplier 7.
  EXPECT_EQ(docs, (std::vector<int32_t>{2, 1}));  // newest first
}

}  // namespace
}  // namespace lmw
