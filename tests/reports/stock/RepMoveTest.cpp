// The goods movement card against the fixture's own reading of one store
// (reference.py kart) in file mode and on the embedded engine, for a table
// of conditions; its text and grid; the orders, reservation and
// distribution cards against figures worked out by hand; the windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "common/CodeSets.h"
#include "db/DataMod.h"
#include "support/SqlFixture.h"
#include "db/upkeep/StoreTransfer.h"
#include "model/journals/OperList.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/moves/RepMove.h"
#include "reports/stock/moves/RepMoveCards.h"
#include "reports/stock/ui/moves/FormRepMove.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "service/InitBaz.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsOper.h"
#include "store/TypedFile.h"
#include "base/text/CodePage.h"
#include <QRegularExpression>

namespace lmw {
namespace {

using reports::TRepMove;

// Curd (5001) on accounts 1 and 2 in March 2024: two receipts and a sale to
// the one-off buyer on the 5th, a sale to client 1003, a sale on account 2,
// a transfer from 1 to 2, a revaluation transfer inside account 1, a
// production act consuming and producing curd on account 1; before March a
// receipt, a sale and a transfer from 2 to 1; a sale on the end day and an
// unposted receipt. Milk (5002) moves beside it.
const char* const kRepMoveStore = R"({
  "whole": true, "ks": 5,
  "opening": [
    {"model": 5001, "name": "Творог", "ps": 7, "z_c": 50, "p_c": 70, "sek": 1, "mip": 12, "kol": {"1": 20, "2": 3}},
    {"model": 5002, "name": "Молоко", "ps": 7, "z_c": 5, "p_c": 7, "sek": 1, "kol": {"1": 9}}
  ],
  "receipts": [
    {"n": 11, "f1": 1, "f2": 1, "h": 1, "k_p": 1002, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Творог", "kol": 30, "cz": 50, "cen": 70, "box1": 2},
      {"nn": 5002, "name": "Молоко", "kol": 6, "cz": 5, "cen": 7}]},
    {"n": 12, "f1": 1, "f2": 1, "h": 1, "k_p": 1004, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Творог", "kol": 2, "cz": 50, "cen": 70}]},
    {"n": 13, "f1": 1, "f2": 1, "h": 1, "k_p": 1002, "d": 10, "m": 2, "g": 24, "lines": [
      {"nn": 5001, "name": "Творог", "kol": 4, "cz": 50, "cen": 70}]},
    {"n": 14, "f1": 0, "f2": 1, "h": 1, "k_p": 1002, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Творог", "kol": 100, "cz": 50, "cen": 70}]}
  ],
  "invoices": [
    {"n": 21, "f1": 1, "f2": 1, "h": 1, "kod": 1001, "pl": "Иванов И.И.", "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Творог", "kol": 5, "cz": 50, "cen": 70, "czg": 80, "box1": 1}]},
    {"n": 22, "f1": 1, "f2": 1, "h": 1, "kod": 1003, "d": 7, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Творог", "kol": 1.5, "cz": 50, "cen": 70, "czg": 75}]},
    {"n": 23, "f1": 1, "f2": 1, "h": 1, "kod": 1003, "d": 20, "m": 2, "g": 24, "lines": [
      {"nn": 5001, "name": "Творог", "kol": 2, "cz": 50, "cen": 70, "czg": 75}]},
    {"n": 24, "f1": 1, "f2": 1, "h": 1, "kod": 1003, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 5001, "name": "Творог", "kol": 7, "cz": 50, "cen": 70, "czg": 75}]},
    {"n": 25, "f1": 1, "f2": 1, "h": 2, "kod": 1005, "d": 8, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Творог", "kol": 1, "cz": 50, "cen": 70, "czg": 75}]}
  ],
  "transfers": [
    {"n": 31, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 9, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Творог", "kol": 3, "cz": 50, "cen": 70, "czg": 70, "sek": 1, "sek_n": 1}]},
    {"n": 32, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 10, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Творог", "kol": 1, "cz": 50, "cen": 70, "czg": 72, "sek": 1, "sek_n": 1}]},
    {"n": 33, "f1": 1, "f2": 1, "hi": 2, "hp": 1, "d": 25, "m": 2, "g": 24, "lines": [
      {"nn": 5001, "name": "Творог", "kol": 1, "cz": 50, "cen": 70, "czg": 70, "sek": 1, "sek_n": 1}]}
  ],
  "works": [
    {"n": 41, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 12, "m": 3, "g": 24,
     "product": {"nn": 5001, "name": "Творог", "kol": 1, "cz": 60, "cen": 90},
     "lines": [{"nn": 5001, "name": "Творог", "kol": 2, "cz": 50, "cen": 70, "czg": 70},
               {"nn": 5002, "name": "Молоко", "kol": 1, "cz": 5, "cen": 7, "czg": 7}]}
  ]
})";

// One row of the condition table. repMoveRunCases hands the fields to the card and referenceText
// hands the same ones to the fixture, so both sides answer the same question. In h and kl, -1
// means no restriction. The rows are filled by position, so the three neighbouring bools must keep
// this order.
struct RepMoveCase {
  const char* name;
  int h, kl;
  bool ignore, prOnly, rePr;
};

// Both the file mode test and the database test run every row. A row changes one thing against
// "account 1" or "all accounts", so a failing name points at the condition that broke.
const RepMoveCase kRepMoveCases[] = {
    {"account 1", 1, -1, false, false, false},
    {"all accounts", -1, -1, false, false, false},
    {"account 2", 2, -1, false, false, false},
    {"client 1003", 1, 1003, false, false, false},
    {"dates ignored", 1, -1, true, false, false},
    {"receipts only", 1, -1, false, true, false},
    {"no revaluations, all accounts", -1, -1, false, false, true},
    {"no revaluations, account 1", 1, -1, false, false, true},
};

// Fills the shared report parameters that the cards read when Work runs, so it has to be called
// before Work. The period is 1 March to 1 April 2024 with the end day left out: sale 24 and order
// 8, both dated 1 April, are missing from the dated cards.
void setConditions(int h, int kl) {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  reports::SetRepAccount(p, h, {});
  p.k = kl;
}

QString repMoveWriteStore(const QTemporaryDir& dir) { return test::writeStockStore(dir, "kart.json", kRepMoveStore); }

// Puts a card into one comparable text: the opening balance, then a line per movement as
// number/type receiver<-giver +received -given. Receipt 11 reads "11/1 1<-1002 +30 -0". Doubles
// print with six significant digits, so rounding noise beyond that does not count as a difference.
QString cardText(double bk, const std::vector<TKart>& lines) {
  QStringList l{QStringLiteral("bk=%1").arg(bk)};
  for (const TKart& k : lines)
    l << QStringLiteral("%1/%2 %3<-%4 +%5 -%6").arg(k.n).arg(k.DocT).arg(k.pkd).arg(k.ikd).arg(k.pk).arg(k.rk);
  return l.join('\n');
}

// Asks the fixture for the card under the same conditions and renders it through cardText, so both
// sides share one format. Output that does not parse as a JSON object ends as "bk=0" without
// lines.
QString referenceText(const QString& desc, const RepMoveCase& c, bool sql) {
  // The period repeats the one in setConditions and the model the one in repMoveRunCases. Change
  // them together, or the two sides will describe different cards.
  const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}, {"model", 5001},
                         {"h", c.h},  {"kl", c.kl}, {"ignore", c.ignore}, {"pr_only", c.prOnly}, {"re_pr", c.rePr},
                         {"sql", sql}};
  const QJsonObject o =
      QJsonDocument::fromJson(test::runFixture({test::reportFixture("reference.py"), "kart", desc,
                                                QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
          .object();
  std::vector<TKart> lines;
  for (const auto& v : o["lines"].toArray()) {
    const QJsonArray a = v.toArray();
    TKart k;
    // Each line arrives as an array read by position: number, type, receiver, giver, quantity
    // received, quantity given.
    k.n = a[0].toInt(), k.DocT = a[1].toInt(), k.pkd = a[2].toInt(), k.ikd = a[3].toInt();
    k.pk = a[4].toDouble(), k.rk = a[5].toDouble();
    lines.push_back(k);
  }
  return cardText(o["bk"].toDouble(), lines);
}

// The caller must have the store ready in the matching mode; the sql argument just goes to the
// fixture and switches nothing in the report.
void repMoveRunCases(const QString& desc, bool sql) {
  for (const RepMoveCase& c : kRepMoveCases) {
    SCOPED_TRACE(c.name);
    setConditions(c.h, c.kl);
    // A new card for each case, so no switch or line is carried over from the case before.
    TRepMove v;
    v.Model = 5001;
    v.CBoxDat = c.ignore, v.CBoxPrOnly = c.prOnly, v.CBoxRePr = c.rePr;
    v.Work();
    EXPECT_EQ(cardText(v.bk, v.StGRep).toStdString(), referenceText(desc, c, sql).toStdString());
  }
}

// The file mode setting for the goods 5001 tests. Members are destroyed in reverse order, so the
// temporary folder goes while the report environment still exists. KSMax equals the "ks" of the
// store text and is set before the file names are assigned and the store is written.
struct CardEnv {
  test::ReportEnv env;
  QTemporaryDir dir;
  QString desc;
  CardEnv() {
    globals().KSMax = 5;
    AssignFileNames();
    desc = repMoveWriteStore(dir);
  }
};

TEST(RepMove, FileModeAgreesWithTheFixture) {
  CardEnv e;
  repMoveRunCases(e.desc, false);
}

using RepMoveSql = test::StockSql;

// The store is first written as files and then loaded into the database. The same files stay in
// dir for the whole test because the fixture works from desc, so the report on the database is
// measured against the fixture's reading.
TEST_F(RepMoveSql, TheDatabaseAgreesWithTheFixture) {
  QTemporaryDir dir;
  const QString desc = repMoveWriteStore(dir);
  loadStore(desc);
  repMoveRunCases(desc, true);
}

// The rules the table shows, by hand for account 1: the opening 20 + 4 - 2
// + 1; the two receipts of the 5th before that day's sale; the transfer
// inside the account as an outgoing and an incoming line; the production
// act's consumed line before its product; the typed name of the one-off
// buyer; transfer pairs of equal quantity with all accounts.
TEST(RepMove, LinesOfAccountOneInReadingOrder) {
  CardEnv e;
  setConditions(1, -1);
  TRepMove v;
  v.Model = 5001;
  v.Work();
  EXPECT_EQ(v.bk, 23);
  // Type 1 is a receipt, 2 a sale, 3 a transfer and 8 a production act. Receipt 14 falls inside
  // the period but has f1 at 0 and gives no line; sale 25 belongs to account 2 and is left out
  // too.
  EXPECT_EQ(cardText(v.bk, v.StGRep).toStdString(),
            "bk=23\n11/1 1<-1002 +30 -0\n12/1 1<-1004 +2 -0\n21/2 1001<-1 +0 -5\n22/2 1003<-1 +0 -1.5\n"
            "31/3 2<-1 +0 -3\n32/3 1<-1 +0 -1\n32/3 1<-1 +1 -0\n41/8 1<-1 +0 -2\n41/8 1<-1 +1 -0");
  // Index 2 is sale 21, the line after the two receipts of the same day.
  EXPECT_EQ(v.StGRep[2].np, QStringLiteral("Иванов И.И."));
  // All accounts: the transfers give pairs and leave the opening alone.
  setConditions(-1, -1);
  // The same card runs again, so Work has to start from an empty list: had the first run's lines
  // stayed, transfer 31 would be counted twice as outgoing below.
  v.Work();
  // Both accounts open with 20 + 3; receipt 13 adds 4 and sale 23 takes 2, which gives 25.
  // Transfer 33 moves 1 from account 2 to account 1 and cancels out in the sum.
  EXPECT_EQ(v.bk, 20 + 3 + 4 - 2);
  // Transfer 31 moves 3 units. Its line with 3 given counts as outgoing and any other line of it
  // as incoming, so one of each proves the pair.
  int out31 = 0, in31 = 0;
  for (const TKart& k : v.StGRep)
    if (k.n == 31) (k.rk == 3 ? out31 : in31) += 1;
  EXPECT_EQ(out31, 1);
  EXPECT_EQ(in31, 1);
}

// AddLine puts each line in its sorted place as it arrives. By Dt (10, 10, 5) the numbers come out
// 3, 1, 2; by DtReal (30, 20, 40) they come out 2, 1, 3.
TEST(RepMove, RealDatesOrderTheLinesWhenAsked) {
  CardEnv e;
  setConditions(1, -1);
  TRepMove v;
  v.Model = 5001;
  v.AddLine(TKart{});
  v.StGRep.clear();
  TKart a, b, c;
  a.Dt = 10, a.DtReal = 30, a.n = 1;
  b.Dt = 10, b.DtReal = 20, b.n = 2;
  c.Dt = 5, c.DtReal = 40, c.n = 3;
  for (const TKart& k : {a, b, c}) v.AddLine(k);
  EXPECT_EQ(v.StGRep[0].n, 3);
  EXPECT_EQ(v.StGRep[1].n, 1);  // equal dates keep the order they came in
  EXPECT_EQ(v.StGRep[2].n, 2);
  // Emptied before the switch changes, so that no line placed by Dt remains among those placed by
  // DtReal.
  v.StGRep.clear();
  v.CBoxRealDatSort = true;
  for (const TKart& k : {a, b, c}) v.AddLine(k);
  EXPECT_EQ(v.StGRep[0].n, 2);
  EXPECT_EQ(v.StGRep[1].n, 1);
  EXPECT_EQ(v.StGRep[2].n, 3);
}

// The text with additional units of 12: 30 received prints as 2.5 while the
// running balance adds 30; the frame, the opening and closing lines; the
// grid's number cell and running column.
TEST(RepMove, TextAndGridInPackages) {
  CardEnv e;
  // Two decimals for quantities; the expected texts below, such as 2.50 and 1.92, depend on it.
  globals().DigitsKol = 2;
  setConditions(1, -1);
  TRepMove v;
  v.Model = 5001;
  v.ModelName = QStringLiteral("Творог");
  // The package size is given to the card directly here; the windows pass it as the last argument
  // of SetGoods. With CBoxMP on, printed quantities are divided by it, while bk and the lines stay
  // in base units.
  v.BzMip = 12;
  v.CBoxMP = true;
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("kart-FormRepMove.txt"));
  const QStringList& m = v.MemoPrint;
  ASSERT_GT(m.size(), 12);
  EXPECT_EQ(m[2], QStringLiteral(" Карточка перемещений  5001 Творог"));
  EXPECT_TRUE(m[3].startsWith(QStringLiteral(" по учетному счету ")));
  EXPECT_TRUE(m[3].endsWith(QStringLiteral(" с 01.03.24 по 01.04.24.")));
  EXPECT_TRUE(m.contains(QStringLiteral(" количество в МП (упаковках) 1 МП = 12")));
  // The frame is 103 characters wide, the same as a goods line. Its position in the text anchors
  // the checks that follow: heading at +1, opening balance at +3, first movement at +5.
  const QString frame = QLatin1Char('+') + QString(101, '-') + QLatin1Char('+');
  const int head = int(m.indexOf(frame));
  ASSERT_GT(head, 0);
  EXPECT_EQ(m[head + 1],
            QStringLiteral("|Номер |  Дата  |        Получил         |        Сдал            |  Приход   |  Расход   |  Остаток  |"));
  // The opening balance is 23 / 12 = 1.92. The caption is padded to 49 because it spans the two
  // 24-character party columns and the bar between them; the 24 blanks cover the received and
  // given columns.
  EXPECT_EQ(m[head + 3], QStringLiteral("|       01.03.24|") + QStringLiteral("Остаток на начало периода ").rightJustified(49) +
                             QLatin1Char('|') + QString(24, ' ') + QStringLiteral("      1.92") + QStringLiteral(" |"));
  // The first receipt: 30 / 12 = 2.5; running (23 + 30) / 12.
  const QString first = m[head + 5];
  EXPECT_TRUE(first.startsWith(QStringLiteral("|    11|05.03.24|"))) << first.toStdString();
  EXPECT_TRUE(first.endsWith(QStringLiteral(" |      2.50 |           |      4.42 |"))) << first.toStdString();
  EXPECT_EQ(first.size(), 103);
  // Closing: received 30 + 2 + 1 + 1, given 5 + 1.5 + 3 + 1 + 2, left
  // 23 + 34 - 12.5 = 44.5, in packages.
  const int close = int(m.lastIndexOf(frame, m.size() - 4));
  // The figures are 34 / 12 = 2.83, 12.5 / 12 = 1.04 and 44.5 / 12 = 3.71. The search backwards
  // began at the fourth line from the end, past the bottom frame, so it found the frame just above
  // this closing line.
  EXPECT_EQ(m[close + 1], QStringLiteral("|       01.04.24|") +
                              QStringLiteral("Обороты за период и остаток на конец периода ").rightJustified(49) +
                              QStringLiteral("|      2.83 |      1.04 |      3.71 |"));
  ASSERT_EQ(v.StGrid.cols, 7);
  EXPECT_EQ(v.StGrid.fixedRows, 1);
  // cell takes the column first and the row second, the reverse of QTableWidget::item in the
  // window tests. Row 0 is the heading, so row 3 holds the third movement, sale 21.
  EXPECT_EQ(v.StGrid.cell(0, 3), QStringLiteral("   21/2"));
  EXPECT_EQ(v.StGrid.cell(2, 3), QStringLiteral("Иванов И.И. [1001]"));
  EXPECT_EQ(v.StGrid.cell(6, v.StGrid.rows - 1).trimmed(), QStringLiteral("3.71"));
  // Column 5 is the quantity given; for receipt 11 nothing was given and the cell shows a dash
  // instead of a zero.
  EXPECT_EQ(v.StGrid.cell(5, 1).trimmed(), QStringLiteral("-"));
}

// Model is never set, so no movement matches, yet the report still prints its full skeleton and
// raises no error.
TEST(RepMove, WithoutGoodsOnlyTheOpeningAndClosingLines) {
  CardEnv e;
  setConditions(1, -1);
  TRepMove v;
  v.Work();
  EXPECT_TRUE(v.StGRep.empty());
  const QString frame = QLatin1Char('+') + QString(101, '-') + QLatin1Char('+');
  // One frame above and one below the heading, one after the opening line, one before the closing
  // line and one after it.
  EXPECT_EQ(v.MemoPrint.count(frame), 5);  // head, opening, closing
  EXPECT_EQ(v.StGrid.rows, 1);
  EXPECT_EQ(v.StGrid.fixedRows, 0);
}

// A cell reads number/type, with leading blanks allowed: "   12/2" is document 12 of type 2. If
// either half is missing or not a number, both results become 0.
TEST(RepMove, TheGridNumberCellGivesTheDocument) {
  struct Row {
    const char* cell;
    int kind, nom;
  };
  const Row rows[] = {{"   12/2", 2, 12}, {"    5/8", 8, 5}, {"12", 0, 0}, {"ab/2", 0, 0}, {"12/x", 0, 0}, {"", 0, 0}};
  for (const Row& r : rows) {
    // Starting from -1 shows that DocOfCell writes both outputs even when the cell cannot be read.
    int kind = -1, nom = -1;
    TRepMove::DocOfCell(QString::fromUtf8(r.cell), kind, nom);
    EXPECT_EQ(kind, r.kind) << r.cell;
    EXPECT_EQ(nom, r.nom) << r.cell;
  }
}

// Index 0 is Cen, 1 is Cz, 2 is Czg, 3 to 9 are Snac 1 to 7 and 10 to 16 are Snac2 1 to 7; an
// index outside 0 to 16 gives 0. The prices all differ and both ends of each run are tested, so a
// shift by one shows up.
TEST(RepMove, PricesByTheChoice) {
  CardEnv e;
  Prihod_2 t;
  t.setCen(70), t.setCz(50), t.setCzg(80);
  t.setSnac(1, 1.5), t.setSnac(7, 7.5), t.setSnac2(1, 8.5), t.setSnac2(7, 14.5);
  TRepMove v;
  const std::pair<int, double> table[] = {{0, 70},  {1, 50},   {2, 80},    {3, 1.5}, {9, 7.5},
                                          {10, 8.5}, {16, 14.5}, {17, 0}, {-1, 0}};
  for (auto [i, want] : table) {
    v.CenIndex = i;
    EXPECT_EQ(v.CenSel(t), want) << i;
  }
}

// ---- the orders, reservation and distribution cards ----

// Invoices of goods 6001 on account 1: accepted orders before the period (4)
// and inside it (3 and 2), reservations before (1) and inside (5), one
// invoice both ordered and reserving (6), one saved with neither flag, one
// on account 2 with an order; opening reserve 7 on account 1.
const char* const kOrders = R"({
  "whole": true, "ks": 5,
  "opening": [
    {"model": 6001, "name": "Кефир", "ps": 7, "z_c": 100, "p_c": 100, "sek": 1, "kol": {"1": 10}, "r_kol": {"1": 7}}
  ],
  "invoices": [
    {"n": 1, "f1": 0, "f2": 1, "f4": 1, "h": 1, "kod": 1003, "d": 20, "m": 2, "g": 24, "lines": [{"nn": 6001, "kol": 4, "cen": 100}]},
    {"n": 2, "f1": 0, "f2": 1, "f4": 1, "h": 1, "kod": 1003, "d": 5, "m": 3, "g": 24, "lines": [{"nn": 6001, "kol": 3, "cen": 100}]},
    {"n": 3, "f1": 0, "f2": 1, "f4": 1, "f3": 1, "h": 1, "kod": 1004, "d": 6, "m": 3, "g": 24, "lines": [{"nn": 6001, "kol": 6, "cen": 100}]},
    {"n": 4, "f1": 0, "f2": 1, "f3": 1, "h": 1, "kod": 1003, "d": 21, "m": 2, "g": 24, "lines": [{"nn": 6001, "kol": 1, "cen": 100}]},
    {"n": 5, "f1": 0, "f2": 1, "f3": 1, "h": 1, "kod": 1003, "d": 9, "m": 3, "g": 24, "lines": [{"nn": 6001, "kol": 5, "cen": 100}]},
    {"n": 6, "f1": 1, "f2": 1, "h": 1, "kod": 1003, "d": 10, "m": 3, "g": 24, "lines": [{"nn": 6001, "kol": 50, "cen": 100}]},
    {"n": 7, "f1": 0, "f2": 1, "f4": 1, "h": 2, "kod": 1003, "d": 11, "m": 3, "g": 24, "lines": [{"nn": 6001, "kol": 2, "cen": 100}]},
    {"n": 8, "f1": 0, "f2": 1, "f4": 1, "h": 1, "kod": 1003, "d": 1, "m": 4, "g": 24, "lines": [{"nn": 6001, "kol": 9, "cen": 100}]}
  ],
  "stock": [
    {"model": 6001, "name": "Кефир", "z_c": 80, "p_c": 100, "kol": {"1": 10, "2": -3, "3": 0}},
    {"model": 6001, "name": "Кефир", "z_c": 90, "p_c": 120, "kol": {"1": 5}},
    {"model": 6002, "name": "Сыр", "z_c": 1, "p_c": 2, "kol": {"1": 100}}
  ]
})";

// Like CardEnv but over the kOrders store. The path is not kept, because these cards are checked
// against fixed figures and not against the fixture.
struct OrdersEnv {
  test::ReportEnv env;
  QTemporaryDir dir;
  OrdersEnv() {
    globals().KSMax = 5;
    AssignFileNames();
    test::writeStockStore(dir, "orders.json", kOrders);
  }
};

QStringList numbers(const std::vector<TKart>& lines) {
  QStringList l;
  for (const TKart& k : lines) l << QString::number(k.n);
  return l;
}

// f4 marks an order and f3 a reservation. Invoices 2 and 3 fall in the period; 3 carries both
// flags and therefore appears on both cards. Invoice 6 has neither flag, and the stored reserve of
// 7 plays no part here.
TEST(RepMoveZR, OrdersCardAddsOrdersFromZero) {
  OrdersEnv e;
  globals().VideoDate = false;  // the sell-by date column follows the program switch
  setConditions(1, -1);
  reports::TRepMoveZR z(reports::TRepMoveZR::Orders);
  z.Model = 6001;
  z.Work();
  EXPECT_EQ(numbers(z.StGRep).join(','), QStringLiteral("2,3"));
  // Invoice 1 of 20 February ordered 4. Orders count as goods given, so the carried figure is
  // negative, while the printed total shows it as 4.
  EXPECT_EQ(z.Carried, -4);
  EXPECT_EQ(z.PrintFN, QStringLiteral("kart_z-FormRepMoveZ.txt"));
  // The total column: 4 before, then 7, 13; closing shows 13.
  const QStringList& m = z.MemoPrint;
  // QStringList::indexOf with a regular expression needs the whole entry to match, hence the .* at
  // both ends of the caption.
  const int open = int(m.indexOf(QRegularExpression(QStringLiteral("^\\|.*Всего на начало периода.*"))));
  ASSERT_GT(open, 0);
  EXPECT_TRUE(m[open].endsWith(QStringLiteral("         4 |")));
  EXPECT_TRUE(m[open + 2].endsWith(QStringLiteral("|           |         3 |         7 |"))) << m[open + 2].toStdString();
  EXPECT_TRUE(m[open + 3].endsWith(QStringLiteral("        13 |")));
  EXPECT_EQ(m[open + 2].size(), 102);
  // Dates ignored: every accepted order of account 1 is a line, from 0.
  z.CBoxDat = true;
  z.Work();
  EXPECT_EQ(numbers(z.StGRep).join(','), QStringLiteral("1,2,3,8"));
  // With dates ignored nothing lies before the period, so invoice 1 becomes a line and the -4 of
  // the previous run must be gone.
  EXPECT_EQ(z.Carried, 0);
  // All accounts.
  z.CBoxDat = false;
  setConditions(-1, -1);
  z.Work();
  EXPECT_EQ(numbers(z.StGRep).join(','), QStringLiteral("2,3,7"));
  EXPECT_TRUE(z.MemoPrint[3].contains(QStringLiteral(" /-1/")));
}

TEST(RepMoveZR, ReservationCardStartsFromTheStoredReserve) {
  OrdersEnv e;
  setConditions(1, -1);
  reports::TRepMoveZR r(reports::TRepMoveZR::Reservation);
  r.Model = 6001;
  r.Work();
  EXPECT_EQ(numbers(r.StGRep).join(','), QStringLiteral("3,5"));
  // Opening reserve 7 plus the reservation before the period.
  EXPECT_EQ(r.Carried, -7 - 1);
  const QStringList& m = r.MemoPrint;
  const int open = int(m.indexOf(QRegularExpression(QStringLiteral("^\\|.*Всего на начало периода.*"))));
  ASSERT_GT(open, 0);
  EXPECT_TRUE(m[open].endsWith(QStringLiteral("         8 |")));
  const int close = int(m.indexOf(QRegularExpression(QStringLiteral("^\\|.*Всего за период и на конец периода.*"))));
  ASSERT_GT(close, 0);
  // Nothing received, 6 + 5 = 11 reserved in the period, and 8 + 11 = 19 at its end.
  EXPECT_TRUE(m[close].endsWith(QStringLiteral("|         0 |        11 |        19 |"))) << m[close].toStdString();
}

TEST(RepDistrib, StockOverAccountsWithItsValues) {
  OrdersEnv e;
  globals().FlagProc = true;
  // A discount of 5 % on account 1 of the first batch: the second real of
  // its stock record.
  {
    TypedFile<Kcc> kcc(fileTable().b_kcc.path);
    kcc.open();
    // The record is read, changed in one field and written back to the same position, so its other
    // values survive. The file is closed before the report runs.
    Kcc r = kcc.readMany(1, 1)[0];
    r.setCen(500);
    kcc.write(1, r);
    kcc.close();
  }
  reports::TRepDistrib d;
  d.Model = 6001;
  d.ModelName = QStringLiteral("Кефир");
  d.Work();
  // Account 1 holds two batches of goods 6001, 10 and 5. They are summed at their own prices, and
  // goods 6002 on the same account stays out.
  EXPECT_EQ(d.Kol[1], 15);
  EXPECT_EQ(d.SumZ[1], 10 * 80 + 5 * 90);
  EXPECT_EQ(d.SumU[1], 10 * 100 + 5 * 120);
  EXPECT_EQ(d.SumD[1], 950 + 600);  // the 5 % discount of 1000 gives 950
  EXPECT_EQ(d.Kol[2], -3);
  EXPECT_EQ(d.PrintFN, QStringLiteral("keep-FormRepDistrib.txt"));
  const QStringList& m = d.MemoPrint;
  EXPECT_EQ(m[2], QStringLiteral(" Карточка распределения товара Кефир"));
  EXPECT_EQ(m[4], QLatin1Char('+') + QString(74, '-') + QLatin1Char('+'));
  EXPECT_EQ(m[5], QStringLiteral("             Учетный счет          Кол-во  Зак.сумма Учет.сумма С уч.скид."));
  // Accounts 1 and 2 only (account 3 holds exactly 0).
  EXPECT_TRUE(m[7].startsWith(QStringLiteral("  1 ")));
  EXPECT_TRUE(m[8].startsWith(QStringLiteral("  2 ")));
  EXPECT_EQ(m[9], m[4]);
  // The totals include the negative stock of account 2: 15 - 3 = 12, 1250 - 240 = 1010, 1600 - 300
  // = 1300 and 1550 - 300 = 1250. The apostrophe separates thousands.
  EXPECT_EQ(m[10].simplified(), QStringLiteral("12 1'010 1'300 1'250"));
  // A code in no goods record: the head, no accounts, zero totals.
  d.Model = 7777;
  d.Work();
  // The closing frame follows the head directly, where the first account would otherwise stand.
  EXPECT_EQ(d.MemoPrint[7], d.MemoPrint[4]);
  EXPECT_EQ(d.MemoPrint[8].simplified(), QStringLiteral("0 0 0 0"));
}

// ---- windows ----

class RecordingMove : public reports::TFormRepMove {
 public:
  // Each request to open a document is stored as (type, number), the reverse of the number/type
  // order in the grid cell, and no document window is opened.
  QList<std::pair<int, int>> opened;
  void VideoDoc(int DocType, int DocNom) override { opened.append({DocType, DocNom}); }
};

// All four classes must be usable as TFormRepMove, since the test drives them through that one
// interface. An empty message journal means the run raised no box, and the print file must then
// exist in DirTemp under the card's own name.
TEST(RepMoveWindows, EachCardOpensFromItsClassAndRuns) {
  CardEnv e;
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  struct W {
    const char* cls;
    const char* file;
  };
  for (const W& w : {W{"TFormRepMove", "kart-FormRepMove.txt"}, W{"TFormRepMoveZ", "kart_z-FormRepMoveZ.txt"},
                     W{"TFormRepMoveR", "kart_r-FormRepMoveR.txt"}, W{"TFormRepDistrib", "keep-FormRepDistrib.txt"}}) {
    SCOPED_TRACE(w.cls);
    std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(w.cls), 20, QString(), nullptr, {}}));
    auto* f = qobject_cast<reports::TFormRepMove*>(o.get());
    ASSERT_NE(f, nullptr);
    setConditions(1, -1);
    f->SetGoods(5001, QStringLiteral("Творог"), 12);
    EXPECT_EQ(f->LabTov->text(), QStringLiteral("Творог"));
    ASSERT_EQ(f->ButtonWork->text(), QStringLiteral("Показать печатный вид"));
    f->ButtonWork->click();
    EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty()) << e.env.boxes.rec.journal.value(0).text.toStdString();
    EXPECT_EQ(f->PrintFN, QString::fromLatin1(w.file));
    // The print file is in code page 1251, so the name is converted before the bytes are searched.
    // The store has no orders or reservations, which leaves the goods name as the common thing to
    // look for.
    EXPECT_TRUE(test::readFile(globals().DirTemp + '/' + f->PrintFN).contains(
        cp::toCp1251(QStringLiteral("Творог"))));
  }
}

TEST(RepMoveWindows, ADoubleClickAndCtrlVOpenTheRowsDocument) {
  CardEnv e;
  setConditions(1, -1);
  RecordingMove w;
  w.SetGoods(5001, QStringLiteral("Творог"), 1);
  w.ButtonWork->click();
  // An assertion and not an expectation, because item(3, 0) is dereferenced next and would be null
  // in a shorter grid.
  ASSERT_GT(w.StGrid->rowCount(), 3);
  EXPECT_EQ(w.StGrid->item(3, 0)->text(), QStringLiteral("   21/2"));
  w.StGrid->setCurrentCell(3, 0);
  emit w.StGrid->cellDoubleClicked(3, 0);
  // The menu action works on the current row, so the selection moves to row 1, receipt 11, before
  // the trigger.
  w.StGrid->setCurrentCell(1, 0);
  w.MenuVideo->trigger();
  ASSERT_EQ(w.opened.size(), 2);
  EXPECT_EQ(w.opened[0], std::make_pair(2, 21));
  EXPECT_EQ(w.opened[1], std::make_pair(1, 11));
  EXPECT_EQ(w.MenuVideo->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
}

// The sort box depends on the real date box: switching that off both disables the sort and clears
// its tick, so a hidden choice cannot go on ordering the lines.
TEST(RepMoveWindows, TheRealDateSortFollowsTheRealDateBox) {
  CardEnv e;
  reports::TFormRepMove w;
  EXPECT_FALSE(w.CBoxRealDatSort->isEnabled());
  w.CBoxRealDat->setChecked(true);
  EXPECT_TRUE(w.CBoxRealDatSort->isEnabled());
  w.CBoxRealDatSort->setChecked(true);
  w.CBoxRealDat->setChecked(false);
  EXPECT_FALSE(w.CBoxRealDatSort->isEnabled());
  EXPECT_FALSE(w.CBoxRealDatSort->isChecked());
  // A section that is no number is cleared and means all sections.
  w.EdSelSek->setText(QStringLiteral("x1"));
  setConditions(1, -1);
  w.SetGoods(5001, QStringLiteral("Творог"), 1);
  // The section text is read on the click, and that is when "x1" is removed and SelSek becomes -1.
  w.ButtonWork->click();
  EXPECT_EQ(w.EdSelSek->text(), QString());
  EXPECT_EQ(w.Card->SelSek, -1);
}

// ShowRepMoveT does not return until its window closes, so the checks are queued with a timer
// beforehand and run inside the modal loop. The checked flag proves that they ran and that the
// active modal window was the right one.
TEST(RepMoveWindows, ShowRepMoveTIsModalOnTheDefaultStockAccount) {
  CardEnv e;
  globals().DefShSkl = 2;
  setConditions(1, -1);
  bool checked = false;
  QTimer::singleShot(0, [&] {
    QWidget* m = QApplication::activeModalWidget();
    auto* w = reports::RepMoveTWindow();
    checked = w != nullptr && m == w;
    if (w) {
      EXPECT_EQ(w->Card->Model, 5001);
      EXPECT_EQ(w->Card->BzMip, 1);  // a factor of 0 counts as 1
      EXPECT_EQ(w->LabTov->text(), QStringLiteral("Творог 200г"));
      w->ButtonWork->click();
      // The conditions asked for account 1, but this window takes DefShSkl, and the shared
      // parameters still hold 2 after it closes.
      EXPECT_EQ(w->Card->SelSh, 2);
      w->close();
    }
  });
  reports::ShowRepMoveT(QStringLiteral("Творог 200г"), 5001, 0);
  EXPECT_TRUE(checked);
  EXPECT_EQ(reports::ParamRec().h, 2);
  // Deferred deletion normally waits for an event loop, and none runs here after the call returns,
  // so the pending delete is delivered by hand before the pointer is checked.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(reports::RepMoveTWindow(), nullptr);  // freed on close
}

}  // namespace
}  // namespace lmw
