// The supplier auto-order over a goods file and a showcase database of two
// months of daily sales: the order rule with its rounding, one row per goods
// code and supplier, the flags of "Проверить все заказы", the supplier list,
// the order files read back as a receiver would, SQL mode reading the
// batches through the data module, and the window mailing both files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "common/ui/windows/FormSendMail.h"
#include "common/ui/grids/StGGrid.h"
#include "db/dm/Goods.h"
#include "db/showcase/DataModVitr.h"
#include "support/SqlFixture.h"
#include "db/VitrFixture.h"
#include "docs/DocsFixture.h"
#include "docs/receipts/AutoZ2018.h"
#include "docs/receipts/ui/FormAutoZ2018.h"
#include "platform/PyCheck.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "print/text/TextPrint.h"
#include "platform/SmtpLoopback.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "support/MappingFolder.h"
#include "support/SharedState.h"
#include "support/ProcIo.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"

namespace lmw::test {

namespace {

// One goods card together with its stock, written as one entry of the goods file. The trailing
// members have defaults, so a row such as {1005, 101, name, 0, 0} is complete and gets purchase
// price 10, selling price 15 and pack 1.
struct Batch {
  int32_t ps;
  double code;
  QString name;
  double kol0, kol2;  // stock on accounts 0 and 2
  double z_c = 10, p_c = 15, mip = 1;
  QString name51 = {};
};

// code -> the sales of every day of the two months before 15.03.2024.
using Sales = std::vector<std::pair<int32_t, double>>;

// Writes one row per code and day over a connection of its own, so the data module under test has
// to find the sales in the database and not in shared state.
void writeVitrSales(const fb::ConnectParams& p, const Sales& sales) {
  fb::Connection c;
  c.open(p);
  fb::Transaction t(c, fb::TransOptions::write());
  fb::Query q(c, &t);
  q.setSql(QStringLiteral("INSERT INTO VITR_MAIN (CODE, DAT, SALE_KOL) VALUES (:C, :D, :S)"));
  for (const auto& [code, perDay] : sales) {
    // The days just outside the window sell a lot and must not count.
    for (QDate d(2024, 1, 14); d <= QDate(2024, 3, 15); d = d.addDays(1)) {
      // The window is half open: 15.01 counts, 15.03 does not. That is 17 + 29 + 14 = 60 days, so
      // 4 a day makes 240 pieces. One outer day of 1000 let in by mistake would lift the average
      // far above 4 and change the expected orders.
      const bool inside = d >= QDate(2024, 1, 15) && d < QDate(2024, 3, 15);
      q.setInt(QStringLiteral("C"), code);
      q.setDate(QStringLiteral("D"), fromQDate(d));
      q.setDouble(QStringLiteral("S"), inside ? perDay : 1000);
      q.execute();
    }
  }
  // Without the commit the rows would be rolled back with the transaction and other connections
  // would never see them.
  t.commit();
}

// The worked example's figures: DayOst 10, DayZ 14 for both test suppliers.
const Sales kSales = {{101, 4}, {102, 4}, {103, 1.25}, {104, 1.75}, {105, 1}};

// Seven batches of supplier 1002 under six codes, since 106 comes twice, and one batch of 1003.
// The latter shares code 101 and holds 100 pieces, so a sum that ignored the supplier would show
// 130 in stock instead of 30.
std::vector<Batch> goodsOf1002() {
  return {
      {1002, 101, QStringLiteral("Бумага"), 20, 10, 10, 15, 6},                    // 7.5 days: 54
      {1002, 102, QStringLiteral("Ведро"), 50, 0, 10, 15, 6},                      // 12.5 days: none
      {1002, 103, QStringLiteral("Гвозди"), 0, 0, 10, 15, 7},                      // 2.5 x Mip: 2 x 7
      {1002, 104, QStringLiteral("Дюбели"), 0, 0, 10, 15, 7},                      // 3.5 x Mip: 4 x 7
      {1002, 105, QStringLiteral("Клей"), 0, 0, 10, 15, 0},                        // mip 0 counts as 1
      {1002, 106, QStringLiteral("Лента <А&Б>"), 5, 0, 10, 11, 1, "X-1"},         // two batches
      {1002, 106, QStringLiteral("Лента <А&Б>__"), 0, 7, 12, 13, 1},
      {1003, 101, QStringLiteral("Бумага"), 100, 0},                                // another supplier
  };
}

// Runs the order over goods files in a temporary folder and a showcase database. The two lists are
// declared before the object that fills them, so they exist when it is built and outlive it.
class AutoZFile : public VitrFixture {
 protected:
  StoreFolder folder{2};
  // The clock stands still at the day after the sales window of writeVitrSales. With the real date
  // the two months would miss the written rows.
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  CardsSource source;
  TStGCollect pst, rep;
  TAutoZ2018 z{pst, rep};

  void SetUp() override {
    VitrFixture::SetUp();
    globals().FlagSQL = false;
    globals().DigitsKol = 1;
    source.add(1002, QStringLiteral("Поставщик А__  "));
    source.add(1003, QStringLiteral("Поставщик Б"));
    source.add(1005, QStringLiteral("Ещё один"));
    setKlientSource(&source);
    DataModVitr().DisConnectDB();  // the program's module follows the settings above
    writeVitrSales(db.params, kSales);
  }
  // The name source is a member of this fixture, so the global pointer to it has to be cleared
  // before the fixture is destroyed.
  void TearDown() override {
    DataModVitr().DisConnectDB();
    setKlientSource(nullptr);
  }
  // Rewrites both files from the start, so a test can call it without regard to earlier contents.
  // Cards and stock rows are written in step, because a card finds its stock only by position.
  void writeGoods(const std::vector<Batch>& goods) {
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.rewrite();
    kcc.rewrite();
    for (const Batch& x : goods) {
      Baz b;
      b.setPs(x.ps);
      b.setModel(x.code);
      b.setName(x.name);
      b.setZ_c(x.z_c);
      b.setP_c(x.p_c);
      b.setMip(x.mip);
      b.setName51(x.name51);
      // Has to be read before the stock rows of this card are appended: it is the position of the
      // first of them. With four accounts the cards get 0, 4, 8 and so on.
      b.setUk(int32_t(kcc.count()));
      baza.append(b);
      // A row is written for every account from 0 to KSMax, zero ones included, so that each card
      // owns a block of the same length. Only accounts 0 and 2 can hold stock here.
      for (int a = 0; a <= globals().KSMax; ++a) {
        Kcc k;
        k.setKol(a == 0 ? x.kol0 : a == 2 ? x.kol2 : 0);
        kcc.append(k);
      }
    }
    baza.close();
    kcc.close();
  }
  // Stores the supplier in the database only. The list in memory does not show it until
  // LoadListPst is called. The two numbers are the minimum days of stock and the days an order has
  // to cover.
  void supplier(int32_t code, int dayOst, int dayZ) {
    DataModVitr().UpdateVitrPst(TRecVitrPst::Create01(code, NameKl(code, false), dayOst, dayZ));
  }
  // The report is sorted by name, so rows are looked up by goods code. The result is -1 for a code
  // that is not in the report, and callers use it as an index directly, so they ask only for codes
  // that must be there.
  int rowOf(int32_t code) const {
    for (int i = 0; i < rep.Count(); ++i)
      if (rep.As<TRecSimpZ>(i)->NN == code) return i;
    return -1;
  }
  // The supplier list is in name order too: 1005 stands before 1002, so a row number cannot be
  // derived from the order of the supplier() calls.
  int pstRow(int32_t code) const {
    for (int i = 0; i < pst.Count(); ++i)
      if (pst.As<TRecVitrPst>(i)->Code == code) return i;
    return -1;
  }
};

// An order is made only when stock / sales is below the minimum of days. It is then Mip x
// round(sales x days / Mip), and the stock on hand is not subtracted: 30 in stock still gives the
// full 54.
TEST(AutoZOrderRule, CoversTheDaysInWholeMultiplesRoundingHalvesToEven) {
  struct Case {
    double stock, sales;
    int32_t mip, minOst, days;
    double order;
    int32_t mipAfter;
  } cases[] = {
      {30, 4, 6, 10, 14, 54, 6},       // 7.5 days left: 6 x round(56 / 6 = 9.33)
      {50, 4, 6, 10, 14, 0, 6},        // 12.5 days left
      {40, 4, 6, 10, 14, 0, 6},        // exactly the minimum: no order
      {0, 1.25, 7, 10, 14, 14, 7},     // 2.5 multiples: 2
      {0, 1.75, 7, 10, 14, 28, 7},     // 3.5 multiples: 4
      {0, 1, 0, 10, 14, 14, 1},        // mip 0 counts as 1
      {0, 0, 1, 1001, 14, 0, 1},       // no sales: nothing to cover
      {5, 0, 1, 10, 14, 0, 1},         // no sales: 1000 days
  };
  // In the case with minimum 1001 the days of a product without sales, 1000, do fall below the
  // minimum. The order is 0 all the same, because 0 sales x 14 days leave nothing to round.
  for (const Case& c : cases) {
    TRecSimpZ r = TRecSimpZ::CreateNul(1, QStringLiteral("x"), 1);
    r.OstKol = c.stock;
    r.SaleOfDay = c.sales;
    r.Mip = c.mip;
    // Works on the row in place: it reads stock, sales and Mip, writes KolZ, and replaces a Mip of
    // 0 by 1, which also keeps the division by Mip defined.
    CalcRowOrder(r, c.minOst, c.days);
    EXPECT_EQ(r.KolZ, c.order) << c.stock << " " << c.sales << " " << c.mip;
    EXPECT_EQ(r.Mip, c.mipAfter);
  }
  // Halves go to the even neighbour. Rounding them away from zero would give 1, 2 and -3 here, and
  // 2.5 packs of 7 would be ordered as 21 instead of 14.
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
}

TEST_F(AutoZFile, OneSupplierOrdersFromItsStockAndTwoMonthsOfSales) {
  writeGoods(goodsOf1002());
  supplier(1002, 10, 14);
  z.LoadListPst();
  ASSERT_EQ(pst.Count(), 1);
  // The argument is a row of the supplier list, not a supplier code. The call also leaves the
  // supplier's code and its two day settings in SelPst, MinOst and ZDays, which the end of the
  // test checks.
  z.CalcZakazPst(0);
  ASSERT_EQ(rep.Count(), 6);  // the other supplier's batch is not read into it
  EXPECT_EQ(z.RepCell(0, 1), QStringLiteral("Бумага"));  // by name
  const int paper = rowOf(101);
  // 20 on account 0 and 10 on account 2 make 30. At 4 a day that lasts 7.5 days, below the minimum
  // of 10, so 54 are ordered, and those last 54 / 4 = 13.5 days.
  EXPECT_EQ(z.RepCell(paper, 4), QStringLiteral("30"));  // summed over every account
  EXPECT_EQ(z.RepCell(paper, 5), QStringLiteral("7.5"));
  EXPECT_EQ(z.RepCell(paper, 6), QStringLiteral("54"));
  EXPECT_EQ(z.RepCell(paper, 7), QStringLiteral("13.5"));
  // The selling price 15 over the purchase price 10 is a markup of 50 percent.
  EXPECT_EQ(z.RepCell(paper, 3), QStringLiteral("50.0"));
  // 50 pieces last 12.5 days, so nothing is ordered, and a zero order is shown as an empty cell,
  // not as "0".
  EXPECT_EQ(z.RepCell(rowOf(102), 6), QString());
  // 1.25 x 14 = 17.5 pieces are 2.5 packs of 7, rounded to 2 packs. The next row has 1.75 x 14 =
  // 24.5, which is 3.5 packs, rounded to 4.
  EXPECT_EQ(rep.As<TRecSimpZ>(rowOf(103))->KolZ, 14);
  EXPECT_EQ(rep.As<TRecSimpZ>(rowOf(104))->KolZ, 28);
  EXPECT_EQ(rep.As<TRecSimpZ>(rowOf(105))->KolZ, 14);
  EXPECT_EQ(rep.As<TRecSimpZ>(rowOf(105))->Mip, 1);
  // Two batches of one code become one row: the stock is summed (5 + 7), the purchase price ends
  // at the second batch's 12, the padding is cut from the name, and the second code survives
  // although only the first batch has one.
  const TRecSimpZ& tape = *rep.As<TRecSimpZ>(rowOf(106));
  EXPECT_EQ(tape.Name, QStringLiteral("Лента <А&Б>"));
  EXPECT_EQ(tape.OstKol, 12);
  EXPECT_EQ(tape.ZCen, 12);
  EXPECT_EQ(tape.UCen, 13);  // the last batch priced above the purchase price
  EXPECT_EQ(tape.Name51, QStringLiteral("X-1"));
  EXPECT_EQ(z.RepCell(rowOf(106), 2), QStringLiteral("12.00"));
  EXPECT_EQ(z.RepCell(rowOf(106), 5), QString());  // no sales: 1000 days
  EXPECT_EQ(z.SelPst, 1002);
  EXPECT_EQ(z.MinOst, 10);
  EXPECT_EQ(z.ZDays, 14);
}

// The three suppliers share goods codes on purpose. Code 101 has 30 pieces at 1002, 100 at 1003
// and none at 1005, so a flag set from stock pooled over suppliers would come out differently.
TEST_F(AutoZFile, CheckingAllFlagsEachSupplierByItsOwnRows) {
  std::vector<Batch> goods = goodsOf1002();
  goods.push_back({1005, 101, QStringLiteral("Бумага"), 0, 0});  // the same code, nothing in stock
  goods.push_back({1003, 102, QStringLiteral("Ведро"), 0, 0});
  goods.push_back({7777, 101, QStringLiteral("Бумага"), 0, 0});  // not in the list
  writeGoods(goods);
  supplier(1002, 10, 14);
  // Code 102 of this supplier has no stock and so 0 days left, but 0 is not below a minimum of 0,
  // and the rule gives no order.
  supplier(1003, 0, 14);  // no minimum: never orders
  supplier(1005, 10, 14);
  z.LoadListPst();
  ASSERT_EQ(pst.Count(), 3);
  EXPECT_EQ(z.PstCell(0, 1), QStringLiteral("1005 Ещё один"));  // by name bytes
  // The outcome of this call is only the flags, visible as row colours. The report stays empty,
  // and SelPst is left at the supplier handled last.
  z.CalcZakazAll();
  EXPECT_EQ(rep.Count(), 0);
  EXPECT_EQ(z.PstColor(pstRow(1002)), QColor(255, 255, 0));
  EXPECT_EQ(z.PstColor(pstRow(1005)), QColor(255, 255, 0));
  // An invalid colour means that the row has none of its own, so no flag is set.
  EXPECT_FALSE(z.PstColor(pstRow(1003)).isValid());
  EXPECT_EQ(z.SelPst, pst.As<TRecVitrPst>(2)->Code);  // the last of the list
}

// A check of all orders over many batches of few codes looks at the cards
// where the kept mapping holds them: no read call copies them. With the
// mappings refused the same check reads the cards through read calls, which
// shows that the count sees them.
TEST_F(AutoZFile, CheckingAllLooksAtTheCardsWhereTheyLie) {
  // 3000 cards over 30 codes make the card file large beside the report rows, so that a copy of
  // the cards stands out in the byte count.
  constexpr int kCodes = 30, kBatches = 3000;
  std::vector<Batch> goods;
  for (int n = 0; n < kBatches; ++n) {
    const int code = 200 + n % kCodes;
    // 30 is a multiple of 3, so the supplier is fixed by the code: 202, 205 and so on belong to
    // 1003. It gets 1000 batches of 10 codes, and 1002 gets 2000 batches of 20 codes.
    goods.push_back({n % 3 == 2 ? 1003 : 1002, double(code), QStringLiteral("Товар %1").arg(code), 0, 0});
  }
  writeGoods(goods);
  supplier(1002, 10, 14);
  supplier(1003, 10, 14);
  z.LoadListPst();
  ASSERT_EQ(pst.Count(), 2);
  // These codes have no rows in the showcase. A fixed sale of one a day gives every code 0 days of
  // stock and so an order, without the database taking part in the figures.
  z.saleOfDay = [](int32_t) { return 1.0; };
  // Where the folder cannot be mapped at all, the first pass has to expect read calls as well.
  const bool maps = mapsFilesIn(globals().DirBase);
  const qint64 cardBytes = QFileInfo(fileTable().baza.path).size();
  const qint64 stockBytes = QFileInfo(fileTable().b_kcc.path).size();  // read through its window
  for (const bool mapped : {true, false}) {
    SCOPED_TRACE(mapped ? "mapped" : "read");
    const ScopedRefusedMappings refused(!mapped);
    z.CalcZakazAll();  // a first run makes the kept mapping
    // The counter only grows, so the cost of the second run is the difference of two readings.
    const long long before = bytesReadSoFar();
    z.CalcZakazAll();
    const long long read = bytesReadSoFar() - before;
    // Both suppliers order: every code sells one a day and has no stock.
    EXPECT_EQ(z.PstColor(pstRow(1002)), QColor(255, 255, 0));
    EXPECT_EQ(z.PstColor(pstRow(1003)), QColor(255, 255, 0));
    // The stock file is read in both passes, so its whole size is allowed, plus a tenth of the
    // card file for incidental reads. Copying the cards would exceed this.
    if (mapped && maps)
      EXPECT_LT(read, stockBytes + cardBytes / 10) << "the cards were read, not looked at where they lie";
    else
      EXPECT_GE(read, cardBytes) << "the count does not see the reads";
  }
}

TEST_F(AutoZFile, TheSupplierListIsStoredAtOnce) {
  z.AddPst(-1);  // the directory left without a choice
  z.AddPst(1002);
  z.AddPst(1003);
  ASSERT_EQ(pst.Count(), 2);
  // The name source gives "Поставщик А__  " for this code. The padding and the spaces are gone in
  // the list and in the table.
  EXPECT_EQ(z.PstCell(0, 1), QStringLiteral("1002 Поставщик А"));
  // Column 2 is the minimum of days and column 3 the days to order. Spaces around a number are
  // accepted, and a text that is no number leaves the old value, here 0.
  z.PstInGrid(2, 0, QStringLiteral(" 7 "));
  z.PstInGrid(3, 0, QStringLiteral("две"));
  z.PstInGrid(3, 1, QStringLiteral("21"));
  // Read straight from the table with no save call before it: each edit is stored when it is made.
  EXPECT_EQ(rows(QStringLiteral("SELECT CODE, NAME, DAY_OST, DAY_Z FROM VITR_PST ORDER BY CODE")),
            QStringList({"1002|Поставщик А|7|0", "1003|Поставщик Б|0|21"}));
  z.AddPst(1003);  // again: the days back to 0
  EXPECT_EQ(rows(QStringLiteral("SELECT DAY_Z FROM VITR_PST WHERE CODE = 1003")), QStringList({"0"}));
  // Removes the row from the list and from the table together. The repeated AddPst(1003) made no
  // second row, so one remains.
  z.DelPst(0);
  EXPECT_EQ(rows(QStringLiteral("SELECT CODE FROM VITR_PST")), QStringList({"1003"}));
  ASSERT_EQ(pst.Count(), 1);
}

TEST_F(AutoZFile, TheOrderFilesCarryTheEditedQuantitiesAndEscapedNames) {
  writeGoods(goodsOf1002());
  supplier(1002, 10, 14);
  z.LoadListPst();
  z.CalcZakazPst(0);
  // Column 6 is the order quantity and the only one edited with effect here. A decimal comma is
  // accepted, and the quantity need not be a multiple of the pack.
  z.RepInGrid(6, rowOf(106), QStringLiteral(" 2,5 "));
  z.RepInGrid(6, rowOf(101), QStringLiteral("много"));  // kept
  z.RepInGrid(4, rowOf(102), QStringLiteral("9"));      // not editable
  // Writes the text and the HTML file from the report as edited, and leaves their paths in
  // PrintFile and HtmlFile and the text lines in PrintText.
  z.MakeZakazFiles();
  EXPECT_TRUE(z.PrintFile.endsWith(QStringLiteral("/Заказ_1002.txt")));
  QFile t(z.PrintFile);
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  const QString text = cp::fromCp1251(t.readAll());
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  // The orders are 101, 103, 104, 105 and the edited 106. Code 102 has no quantity and gets no
  // line. Splitting after the last line end yields one more, empty, element.
  ASSERT_EQ(lines.size(), 5 + 5 + 1);  // five orders, the last line end
  EXPECT_EQ(lines[1], QStringLiteral("Заказ для (1002) ") + NameKl(1002, false));
  EXPECT_EQ(lines[3], QStringLiteral("Наименование ").rightJustified(50) + QStringLiteral("      Кол-во"));
  // The name is filled up with underscores to 50 characters and the quantity is set right in 12,
  // so "Бумага" takes 44 underscores.
  EXPECT_EQ(lines[5], QStringLiteral("Бумага") + QString(44, '_') + QStringLiteral("          54"));
  EXPECT_EQ(lines[9], (QStringLiteral("Лента <А&Б>") + QString(50, '_')).left(50) + QStringLiteral("         2.5"));
  EXPECT_EQ(z.PrintText, lines.mid(0, 10));

  // The HTML is read by a real parser that resolves character references. A name with < and &
  // comes back whole only if the file escapes them.
  const auto got = runPythonJson(QStringLiteral(R"(
import json, sys
from html.parser import HTMLParser
class P(HTMLParser):
    rows, cell, h1, inh1 = [], None, '', False
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.rows.append([])
        if tag == 'td': self.cell = ''
        if tag == 'h1': self.inh1 = True
    def handle_endtag(self, tag):
        if tag == 'td': self.rows[-1].append(self.cell); self.cell = None
        if tag == 'h1': self.inh1 = False
    def handle_data(self, d):
        if self.cell is not None: self.cell += d
        if self.inh1: self.h1 += d
p = P(convert_charrefs=True)
p.feed(open(sys.argv[1], encoding='cp1251').read())
print(json.dumps({'rows': p.rows, 'h1': p.h1}))
)"),
                                 {z.HtmlFile});
  const QJsonArray rowsOut = got.object()["rows"].toArray();
  // One heading row and the same five orders as in the text file.
  ASSERT_EQ(rowsOut.size(), 6);
  EXPECT_EQ(rowsOut.at(0).toArray(), QJsonArray({QStringLiteral("Наименование"), QStringLiteral("Кол-во")}));
  EXPECT_EQ(rowsOut.at(5).toArray(), QJsonArray({QStringLiteral("Лента <А&Б>"), QStringLiteral("2.5")}));
  EXPECT_EQ(got.object()["h1"].toString(), QStringLiteral("Заказ для (1002) ") + NameKl(1002, false));
}

// SQL mode: the batches and their stock come from the database, the goods
// file is not read.
class AutoZSql : public SqlFixture {
 protected:
  FbTempDb vitr{false, QStringLiteral("vitr.fdb")};
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  CardsSource source;
  TStGCollect pst, rep;
  TAutoZ2018 z{pst, rep};

  void SetUp() override {
    SqlFixture::SetUp();
    // The template has to be copied before the showcase is pointed at this path and opened.
    ASSERT_TRUE(QFile::copy(vitrTemplate(), vitr.params.path));
    useShowcase(vitr.params);
    // The file names are derived again from a folder that does not exist, so an order that used
    // the goods file would find no batches there.
    globals().DirBase = QStringLiteral("/nonexistent");  // no goods file to read
    AssignFileNames();
    source.add(1002, QStringLiteral("Поставщик А"));
    setKlientSource(&source);
    // Both data modules are shared by the whole program. Disconnecting makes their next use open
    // the databases set up above.
    DataModVitr().DisConnectDB();
    DataModGoods().DisConnectDB();
    writeVitrSales(vitr.params, kSales);
  }
  void TearDown() override {
    DataModVitr().DisConnectDB();
    DataModGoods().DisConnectDB();
    setKlientSource(nullptr);
    AssignFileNames();
  }
  // Inserts one card and only the stock rows listed as (account, quantity). Unlike the goods file,
  // an account without stock may have no row at all.
  void batch(int32_t ps, double code, double z_c, std::vector<std::pair<int, double>> stock, double mip = 6) {
    Baz b;
    b.setPs(ps);
    b.setModel(code);
    b.setName(QStringLiteral("Бумага"));
    b.setZ_c(z_c);
    b.setP_c(z_c + 5);
    b.setMip(mip);
    // The stock rows refer to the card by this id. A failed assertion here ends only this helper,
    // and the test itself goes on.
    const int32_t id = DataModGoods().InsertBaza(b, true);
    ASSERT_GT(id, 0);
    for (const auto& [h, kol] : stock) {
      Kcc k;
      k.setKol(kol);
      DataModGoods().UpdateOrInsertKcc(id, h, k, true);
    }
  }
};

TEST_F(AutoZSql, ReadsTheBatchesThroughTheDataModule) {
  // The stock of 101 is 20 + 5 + 5 = 30 over two batches and three accounts, the same as in the
  // file test, so the same 54 is expected. The piece at 1003 must not be added.
  batch(1002, 101, 10, {{0, 20}, {3, 5}});
  batch(1002, 101, 12, {{1, 5}});
  batch(1002, 102, 10, {});  // no stock rows at all: still a row, ordering
  batch(1003, 101, 10, {{0, 1}});
  DataModVitr().UpdateVitrPst(TRecVitrPst::Create01(1002, QStringLiteral("Поставщик А"), 10, 14));
  z.LoadListPst();
  z.CalcZakazPst(0);
  ASSERT_EQ(rep.Count(), 2);
  // The count was checked to be 2, so a row that is not the first must be the second.
  const TRecSimpZ& paper = *rep.As<TRecSimpZ>(rep.As<TRecSimpZ>(0)->NN == 101 ? 0 : 1);
  EXPECT_EQ(paper.OstKol, 30);
  EXPECT_EQ(paper.ZCen, 12);
  EXPECT_EQ(paper.KolZ, 54);
  const TRecSimpZ& bucket = *rep.As<TRecSimpZ>(rep.As<TRecSimpZ>(0)->NN == 102 ? 0 : 1);
  EXPECT_EQ(bucket.OstKol, 0);
  EXPECT_EQ(bucket.KolZ, 54);  // 6 x round(14 x 4 / 6)
  z.CalcZakazAll();
  EXPECT_EQ(z.PstColor(0), QColor(255, 255, 0));
}

TEST_F(AutoZFile, TheWindowComputesAndMailsBothFiles) {
  // The server runs inside the test. The mail settings below have to repeat its login and the port
  // it was given.
  LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  ASSERT_GT(server.port(), 0);
  Globals& g = globals();
  g.MailSMTP = QStringLiteral("127.0.0.1");
  g.MailPort = QString::number(server.port());
  g.MailAdres = QStringLiteral("shop@firm.ru");
  g.MailUser = QStringLiteral("shop");
  g.MailPas = QStringLiteral("s3cret");
  writeGoods(goodsOf1002());
  supplier(1002, 10, 14);
  shell::WindowRegistry reg;
  registerAutoZ2018Windows(reg);
  auto* w = dynamic_cast<TFormAutoZ2018*>(reg.create({"TFormAutoZ2018", 10, "", nullptr, {}}));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Автозаказ для поставщика"));
  ASSERT_EQ(w->StGListPst->Count(), 1);
  // Computes the order of the supplier selected in the list. The window loaded that list by itself
  // when it was created.
  w->ButRef->click();
  ASSERT_EQ(w->StGRep->Count(), 6);
  // ButEmailClick opens a modal window and does not return until that window is closed. The timer
  // is therefore set beforehand, and its function runs inside the window's event loop.
  QTimer::singleShot(0, [] {
    auto* mail = qobject_cast<TFormSendMail*>(QApplication::activeModalWidget());
    if (!mail) {
      ADD_FAILURE() << "no mail window";
      // Whatever other modal window is up has to be closed, or the click below would never return.
      if (QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
      return;
    }
    mail->EdMail->setText(QStringLiteral("boss@example.org"));
    mail->ButRun->click();
    // If the window stays open after sending, it is closed here for the same reason.
    if (mail->isVisible()) mail->close();
  });
  w->ButEmailClick();
  const auto msgs = server.messages();
  ASSERT_EQ(msgs.size(), 1);
  EXPECT_TRUE(msgs[0]["subject"].toString().startsWith(QStringLiteral("Автозаказ для поставщика")));
  const QJsonArray atts = msgs[0]["attachments"].toArray();
  ASSERT_EQ(atts.size(), 2);
  QStringList names;
  for (const auto& a : atts) names << a.toObject()["name"].toString();
  // Sorted because the order of the attachments is not part of what is checked.
  names.sort();
  EXPECT_EQ(names, QStringList({QStringLiteral("Заказ_1002.html"), QStringLiteral("Заказ_1002.txt")}));
  for (const auto& a : atts) {
    const QByteArray data = QByteArray::fromBase64(a.toObject()["b64"].toString().toLatin1());
    EXPECT_TRUE(cp::fromCp1251(data).contains(QStringLiteral("Бумага"))) << a.toObject()["name"].toString().toStdString();
  }
  // The window was created without a parent, so the test deletes it.
  delete w;
}

TEST_F(AutoZFile, ThePrintedViewAndThePrintCarryTheOrder) {
  QTemporaryDir pdf;
  // The order matters: the folder is set first, the printer list is refreshed, and only then can
  // the printer named "PDF" be chosen.
  printer::currentPrinter().setPdfFolder(pdf.path());
  printer::currentPrinter().refresh();
  ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
  print::TextPrint().FormCreate();
  writeGoods(goodsOf1002());
  supplier(1002, 10, 14);
  TFormAutoZ2018 w;
  w.ButRef->click();
  w.PControl->setCurrentWidget(w.TSPrint);
  EXPECT_TRUE(w.MemoPrint->toPlainText().contains(QStringLiteral("Бумага") + QString(44, '_') + "          54"));
  w.ButtonPrint->click();
  const auto jobs = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(jobs.size(), 1u);
  QProcess p;
  // Needs the pdftotext program on the path. If it cannot be started, the wait below returns false
  // and the test fails.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), jobs[0].value(QStringLiteral("file")).toString(), "-"});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("Заказ для (1002)"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Дюбели"))) << text.toStdString();
  // The current printer and the text print object are shared, so both are put back for the tests
  // that follow.
  printer::currentPrinter().setPdfFolder({});
  print::TextPrint().FormCreate();
}

}  // namespace
}  // namespace lmw::test
