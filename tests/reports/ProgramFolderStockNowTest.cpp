// The stock-now reports on a data folder the program made itself, in both
// modes where they have both: the structure by goods groups, the
// distribution over the accounts, goods and money on the accounts and the
// analysis by arrival date, against figures worked by hand from the
// folder's documents and their print texts read back by Python.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "base/text/CodePage.h"
#include "base/SharedBuffers.h"
#include "clients/KlientEdit.h"
#include "reports/ProgramFolder.h"
#include "reports/stock/OstBatchPst.h"
#include "reports/stock/OstGr.h"
#include "reports/stock/OstMask.h"
#include "reports/stock/OstNil.h"
#include "reports/stock/RepPstK.h"
#include "reports/stock/OstSh.h"
#include "reports/stock/ScanOst.h"
#include "reports/stock/VideoDolg.h"
#include "reports/stock/orders/SimpZ.h"
#include "reports/stock/orders/ZakPst.h"

namespace lmw::test {
namespace {

// The folder's stock once today's receipt (10 teas at 60, 5 coffees at 150
// from supplier 1002) is in: the first card (tea, no purchase price) 8 at
// the main warehouse and 4 at the second account, coffee 18 there, and the
// two new batches 10 and 5 at the main warehouse; accounting prices 100 and
// 200, one unit a pack (mip 1), group 1.
class ProgramFolderStockNow : public ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    ASSERT_NO_FATAL_FAILURE(receive(
        {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
    // The second account named in the directory, as its editor saves it.
    Pk a = Pk::empty();
    a.setKod(1);
    a.setHh(1);
    a.setName(QStringLiteral("Магазин"));
    ASSERT_TRUE(SaveKlRecord(1, a));
    InstallKlientDir();
  }
  // A sale today of the main warehouse's teas: quantity per batch, the
  // batch by its purchase price (the first card has none).
  static void sellTea(const std::map<double, QString>& kol) {
    TNakl nk(QStringLiteral("FormNakl"));
    enter(
        nk, nk.zn, [&] { nk.zn.setKod(1001); },
        [&](int i, double code) {
          if (auto it = kol.find(nk.BazaItem(i)->b.z_c()); code == 1001 && it != kol.end()) nk.InBzGrid(7, i, it->second);
        },
        int(kol.size()));
  }
  // A line with the goods list's padding of names left out, blanks
  // simplified.
  static QString unpadded(const QString& l) { return QString(l).remove(QRegularExpression(QStringLiteral("_+"))).simplified(); }
  // A print text of the temporary folder as Python reads it: Windows-1251,
  // every line ending in CR LF (else the script fails).
  QStringList printText(const QString& name) {
    const QString script = tmp.path() + QStringLiteral("/read.py");
    writeFile(script, QByteArrayLiteral("import sys\n"
                                        "b = open(sys.argv[1], 'rb').read()\n"
                                        "assert b.endswith(b'\\r\\n') and b.count(b'\\n') == b.count(b'\\r\\n'), 'line ends'\n"
                                        "sys.stdout.buffer.write(b.decode('cp1251').encode('utf-8'))\n"));
    const QByteArray out = runTool(QStringLiteral("/usr/bin/python3"), {script, globals().DirTemp + QLatin1Char('/') + name});
    return QString::fromUtf8(out).split(QStringLiteral("\r\n"));
  }
};

// The structure by goods groups: the one group of a new folder, then the
// total, on each account and on all.
TEST_F(ProgramFolderStockNow, TheGroupStructureCountsTheFirstCard) {
  struct Case {
    int sh;
    double z, u, mip;
  };
  // By hand: the main warehouse holds 10 × 60 + 5 × 150 = 1350 at purchase
  // prices, (8 + 10) × 100 + (18 + 5) × 200 = 6400 at accounting prices,
  // 41 packs; the second account the first card's 4 teas, 400 and 4 packs.
  const Case cases[] = {{0, 1350, 6400, 41}, {1, 0, 400, 4}, {-1, 1350, 6800, 45}};
  for (bool sql : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "account " << c.sh << (sql ? ", SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toDatabase());
      }
      reports::TRepOstGr v;
      v.SelSh = c.sh;
      v.Work(sql);
      QStringList got;
      for (const auto& r : v.StGRep)
        got << QStringLiteral("%1 z=%2 u=%3 mip=%4 w=%5").arg(r.Kod).arg(r.ZSum).arg(r.USum).arg(r.SumMip).arg(r.SumGrav);
      const QString row = QStringLiteral("z=%1 u=%2 mip=%3 w=0").arg(c.z).arg(c.u).arg(c.mip);
      EXPECT_EQ(got.join('\n').toStdString(),
                (QStringLiteral("1 ") + row + QStringLiteral("\n777 ") + row).toStdString());
      // The print text as Python reads it: the group's line and the total.
      const QStringList l = printText(v.PrintFN);
      const QString figures = QString::asprintf("%12.2f%12.2f%12.1f%12.1f", c.z, c.u, c.mip, 0.0);
      ASSERT_GT(l.size(), 9) << l.join('\n').toStdString();
      EXPECT_TRUE(l[7].endsWith(figures)) << l.join('\n').toStdString();
      EXPECT_EQ(l[8].toStdString(), (QStringLiteral("Итого").leftJustified(39) + figures).toStdString());
    }
}

// The distribution of the teas over the accounts: stock now and the
// period's sales, one row per account name, the total last.
TEST_F(ProgramFolderStockNow, TheDistributionOverAccountsCountsTheFirstCard) {
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    reports::TRepOstSh v;
    v.ShName = reports::LoadShNames(false);
    v.Passes.DatB = EncodeDateSafe(1, 3, 24);
    v.Passes.DatE = EncodeDateSafe(16, 3, 24);
    v.EdFind = QStringLiteral("чай");
    v.Work(sql);
    QStringList got;
    for (int r = 1; r < v.Grid.rows; ++r) {
      QStringList c;
      for (int k = 1; k < v.Grid.cols; ++k) c << v.Grid.cell(k, r).trimmed();
      got << c.join('|');
    }
    // By hand: the second account holds the first card's 4 teas (400 at
    // accounting prices); the main warehouse 8 of them and today's 10 at 60
    // (600, 1800), and sold 5 yesterday and 3 today at 100 from the batch
    // without a purchase price: 8, 0, 800, a markup of 800.
    EXPECT_EQ(got.join('\n').toStdString(),
              "Магазин|4|0|400|0|0|0|0\n"
              "Основной склад|18|600|1800|8|0|800|800\n"
              "Итого|22|600|2200|8|0|800|800");
  }
}

// The same per brand word as a cross table of brands by account name:
// the stock block, then the sales block.
TEST_F(ProgramFolderStockNow, TheBrandTableCountsTheFirstCard) {
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    reports::TRepOstShBrand v;
    v.ShName = reports::LoadShNames(false);
    v.Passes.DatB = EncodeDateSafe(1, 3, 24);
    v.Passes.DatE = EncodeDateSafe(16, 3, 24);
    v.EdFind = QStringLiteral("чай; кофе");
    QStringList got;
    for (bool ost : {true, false}) {
      v.CBoxOst = ost;
      v.CBoxSale = !ost;
      v.Work(sql);
      for (int r = 0; r < v.Grid.rows; ++r) {
        QStringList c;
        for (int k = 1; k < v.Grid.cols; ++k) c << v.Grid.cell(k, r).trimmed();
        got << c.join('|');
      }
    }
    // By hand, as the distribution: the coffees 18 + 5 (750 and 4600) all
    // at the main warehouse, 2 sold at 200 from the batch without a
    // purchase price; the teas 4 on the second account (400) and 18 there
    // (600, 1800), 8 sold at 100 (the second account, holding teas, shows
    // its sales as 0; it holds no coffee: an empty cell).
    EXPECT_EQ(got.join('\n').toStdString(),
              "|Магазин|Основной склад|Итого\n"
              "КОФЕ / Ост. кол-во||23|23\n"
              "КОФЕ / Ост. закуп.сумма||750|750\n"
              "КОФЕ / Ост. прод.сумма||4600|4600\n"
              "ЧАЙ / Ост. кол-во|4|18|22\n"
              "ЧАЙ / Ост. закуп.сумма|0|600|600\n"
              "ЧАЙ / Ост. прод.сумма|400|1800|2200\n"
              "|Магазин|Основной склад|Итого\n"
              "КОФЕ / Прод. кол-во||2|2\n"
              "КОФЕ / Прод. закуп. сумма||0|0\n"
              "КОФЕ / Прод. сумма||400|400\n"
              "КОФЕ / Наценка||400|400\n"
              "ЧАЙ / Прод. кол-во|0|8|8\n"
              "ЧАЙ / Прод. закуп. сумма|0|0|0\n"
              "ЧАЙ / Прод. сумма|0|800|800\n"
              "ЧАЙ / Наценка|0|800|800");
  }
}

// Goods and money on the accounts: the one-time buyer's payment of 300
// into the main warehouse's money.
TEST_F(ProgramFolderStockNow, GoodsAndMoneyOnTheAccountsCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(payToday(300, 1));
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    reports::TVideoDolg v;
    v.CBoxNac = true;
    v.Work(sql);
    using S = reports::TVideoDolg;
    // By hand: as the group structure, the markup the difference; the
    // second account's money nothing.
    EXPECT_EQ(v.msum[0][S::SumZak], 1350);
    EXPECT_EQ(v.msum[0][S::SumUch], 6400);
    EXPECT_EQ(v.msum[0][S::OstNac], 5050);
    EXPECT_EQ(v.msum[0][S::SumDen], 300);
    EXPECT_EQ(v.msum[1][S::SumZak], 0);
    EXPECT_EQ(v.msum[1][S::SumUch], 400);
    EXPECT_EQ(v.msum[1][S::SumDen], 0);
    EXPECT_EQ(v.itog[S::SumUch], 6800);
    EXPECT_EQ(v.itog[S::SumDen], 300);
  }
}

// The analysis by arrival date: each goods with its stock in all and per
// account name, the day it last came from the supplier and the day the
// second account last received it by transfer.
TEST_F(ProgramFolderStockNow, TheArrivalAnalysisCountsTheFirstCard) {
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    reports::TRepScanOst v;
    v.ShName = reports::LoadShNames(false);
    v.SelDat = EncodeDateSafe(15, 3, 24) + 0.5;
    v.Work(sql);
    QStringList got;
    const reports::RepGrid g = v.Grid();
    for (int r = 0; r < g.rows; ++r) {
      QStringList c;
      for (int k = 0; k < g.cols; ++k) c << g.cell(k, r).trimmed();
      got << c.join('|');
    }
    // By hand: coffee 18 + 5 and tea 8 + 10 + 4, both last received today;
    // the 4 teas reached the second account by today's transfer.
    EXPECT_EQ(got.join('\n').toStdString(),
              "N|Наименование товара|Ост.всего|Дата прихода|Магазин|Основной склад\n"
              "1|Кофе|23|15.03.24||23\n"
              "2|Чай|22|15.03.24|4|18\n"
              "3|Итого :|45||4|41");
    const auto* shop = v.Entry(QStringLiteral("Магазин"), QStringLiteral("1001"));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Dat, EncodeDateSafe(15, 3, 24));
  }
}

// The stock under the name masks and per line of the pattern list: the
// teas and the coffees of the main warehouse, batches of one name and
// price together.
TEST_F(ProgramFolderStockNow, TheMaskAndPatternStockCountTheFirstCard) {
  reports::TRepOstMask m;
  m.Sh = 0;
  m.EdMask = QStringLiteral("кофе;чай");
  m.Work();
  QStringList rows;
  for (const QString& l : printText(m.PrintFN).mid(7))
    if (!l.trimmed().isEmpty() && !l.startsWith(QLatin1Char('-'))) rows << unpadded(l);
  // By hand: coffee 18 + 5 at 200 (4600), tea 8 + 10 at 100 (1800).
  EXPECT_EQ(rows.join('\n').toStdString(),
            "КОФЕ Кофе 23 200\n"
            "Итого по группе : 23 4600\n"
            "ЧАЙ Чай 18 100\n"
            "Итого по группе : 18 1800\n"
            "Итого : 41 6400");
  for (bool sql : {false, true})
    for (int sh : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "account " << sh << (sql ? ", SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toDatabase());
      }
      reports::TRepOstPattern v;
      v.SelSh = sh;
      v.MemoPattern = {QStringLiteral("чай"), QStringLiteral("кофе")};
      v.Work(sql);
      QStringList got;
      for (const auto& r : v.StGRep) got << QStringLiteral("%1|%2|%3|%4").arg(r.Name).arg(r.Kol).arg(r.Sum).arg(r.SumSale);
      // The second account holds only the first card's 4 teas.
      EXPECT_EQ(got.join('\n').toStdString(), sh == 0 ? "чай|18|1800|1800\nкофе|23|4600|4600" : "чай|4|400|400\nкофе|0|0|0");
    }
}

// Sales and stock of the supplier 1002 over the period: everything came
// from it.
TEST_F(ProgramFolderStockNow, TheSuppliersSalesAndStockCountTheFirstCard) {
  struct Probe : reports::TRepPstK {
    QStringList rows;
    void Print() override {
      rows.clear();
      for (const auto& r : StGRep)
        rows << QStringLiteral("%1 ok=%2 pk=%3 pzs=%4 rk=%5 rzs=%6 dk=%7 dzs=%8")
                    .arg(int(r->nn))
                    .arg(r->ok)
                    .arg(r->pk)
                    .arg(r->pzs)
                    .arg(r->rk)
                    .arg(r->rzs)
                    .arg(r->dk)
                    .arg(r->dzs);
      TRepPstK::Print();
    }
  };
  TParamRec& p = march();
  p.k = 1002;
  Probe v;
  v.Work();
  // By hand, in name order: coffee 20 and 5 received (5 × 150 = 750), 2
  // sold from the batch without a purchase price; tea 20 and 10 (600), 8
  // sold; nothing before the period; the transfer stays within the firm.
  EXPECT_EQ(v.rows.join('\n').toStdString(),
            "1002 ok=0 pk=25 pzs=750 rk=2 rzs=0 dk=0 dzs=0\n"
            "1001 ok=0 pk=30 pzs=600 rk=8 rzs=0 dk=0 dzs=0");
  // The print's rows: opening, received, sold, then the closing stock 23
  // and 22 (20 + 5 − 2, 20 + 10 − 8 − 4 + 4 on the second account).
  QStringList printed;
  for (const QString& l : v.MemoPrint)
    if (l.startsWith(QStringLiteral("00100"))) printed << unpadded(l);
  EXPECT_EQ(printed.join('\n').toStdString(),
            "001002 Кофе - 25 2 2 / 0 1 23 23 / 0 01.01.00\n"
            "001001 Чай - 30 8 8 / 0 1 22 22 / 0 01.01.00");
  reports::ParamRec().k = -1;
}

// Zero and single stock of the main warehouse that moved on the sale
// date: the first card's teas sold down to one, then to none.
TEST_F(ProgramFolderStockNow, TheZeroAndSingleStockListTheFirstCard) {
  auto listed = [](int vid) {
    reports::TRepOstNil v;
    v.FormCreate();
    v.Sh = 0;
    v.DatSale = EncodeDateSafe(15, 3, 24);
    v.Vid = vid;
    v.Work();
    QStringList rows;
    for (const QString& l : v.MemoPrint)
      if (l.startsWith(QStringLiteral("  100"))) rows << unpadded(l);
    return rows.join('\n').toStdString();
  };
  // The teas of the main warehouse, the first card's 8 and today's 10,
  // counted by code: 7 and 10 of them sold today leave 1.
  ASSERT_NO_FATAL_FAILURE(sellTea({{0, QStringLiteral("7")}, {60, QStringLiteral("10")}}));
  ClearOstSpecBuf();
  EXPECT_EQ(listed(0), "");
  EXPECT_EQ(listed(1), "1001 1 Чай 100.00");
  EXPECT_EQ(listed(2), "1001 1 Чай 100.00");
  ASSERT_NO_FATAL_FAILURE(sellTea({{0, QStringLiteral("1")}}));
  ClearOstSpecBuf();
  EXPECT_EQ(listed(0), "1001 1 Чай 100.00");
  EXPECT_EQ(listed(1), "");
}

// The stock by suppliers of the supplier entered in the directory: the
// first card's batch beside today's, and the supplier's mail file.
TEST_F(ProgramFolderStockNow, TheStockBySuppliersListsTheFirstCard) {
  Pk g;
  ASSERT_EQ(AddKlRecord(3, -1, 0, g), KlAddResult::Added);
  g.setName(QStringLiteral("Поставщики"));
  ASSERT_TRUE(SaveKlRecord(3, g));
  Pk sup;
  ASSERT_EQ(AddKlRecord(2, g.kod(), 0, sup), KlAddResult::Added);
  ASSERT_EQ(sup.kod(), 1002);
  sup.setName(QStringLiteral("Поставщик"));
  ASSERT_TRUE(SaveKlRecord(2, sup));
  InstallKlientDir();
  globals().DefKodPst = 1002;
  ClearOstSpecPstBuf();
  struct Rows : reports::TRepOstSpecPst {
    QStringList rows;
    void Print() override {
      for (const auto& r : StGRep) rows << QStringLiteral("%1 %2 sale=%3").arg(r->b.model()).arg(r->b.kl()).arg(r->KolSale);
      TRepOstSpecPst::Print();
    }
  } v;
  v.FormCreate();
  v.FillPst();
  ASSERT_EQ(v.Pst.size(), 1u);
  v.AddCode(1002);
  v.Sh = 0;
  v.DatSale = EncodeDateSafe(15, 3, 24);
  v.ComBoxT = 1;
  v.Work();
  QStringList got;
  for (int r = 1; r < v.StGrid.rows; ++r) got << unpadded(v.StGrid.cell(2, r) + QLatin1Char(' ') + v.StGrid.cell(13, r));
  // By hand, by name and receipt date: coffee's first batch then today's,
  // tea's likewise.
  EXPECT_EQ(got.join('\n').toStdString(),
            "Кофе 1002 Поставщик\nКофе 1002 Поставщик\nЧай 1002 Поставщик\nЧай 1002 Поставщик");
  EXPECT_EQ(v.rows.join('\n').toStdString(), "1002 18 sale=2\n1002 5 sale=0\n1001 8 sale=3\n1001 10 sale=0");
  const QString mail = reports::TRepOstSpecPst::MailDir() + QStringLiteral("/1002.txt");
  const QStringList f = cp::fromCp1251(readFile(mail)).split(QStringLiteral("\r\n"));
  const QString sums = f.filter(QStringLiteral("   Остаток")).value(0).simplified();
  // The stock at purchase and accounting prices, today's sales likewise:
  // 1350 and 6400; 2 × 200 + 3 × 100 = 700 at accounting prices.
  EXPECT_EQ(sums.toStdString(), "Остаток 1350.00 / 6400.00 Продажа 0.00 / 700.00");
}

// The order for the supplier 1002 from stock and sales: the stock of each
// code on one account, the period's sales and the expected sales of one
// order period.
TEST_F(ProgramFolderStockNow, TheSupplierOrderFromSalesCountsTheFirstCard) {
  struct Case {
    int sh, period;
    const char* hand;
  };
  // By hand: 15 days from 01.03 to 16.03; tea 8 + 10 at the main
  // warehouse, 8 sold, the highest purchase price 60, a profit of
  // 8 × (100 − 0); coffee 18 + 5, 2 sold, 150, 2 × 200. A week's order
  // trunc(7 / 15 × 8) = 3 and trunc(7 / 15 × 2) = 0, a month's 16 and 4; the
  // second account holds only the first card's 4 teas at no purchase
  // price, the sales are the firm's whatever their account.
  const Case cases[] = {
      {0, 1, "1002 Кофе ost=23 sale=2 z=0 zc=150 nac=400\n1001 Чай ost=18 sale=8 z=3 zc=60 nac=800"},
      {0, 3, "1002 Кофе ost=23 sale=2 z=4 zc=150 nac=400\n1001 Чай ost=18 sale=8 z=16 zc=60 nac=800"},
      {1, 1, "1002 Кофе ost=0 sale=2 z=0 zc=0 nac=400\n1001 Чай ost=4 sale=8 z=3 zc=0 nac=800"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "account " << c.sh << ", period " << c.period);
    reports::TRepSimpZ r;
    r.Sh = c.sh, r.Kl = 1002;
    r.DatB = EncodeDateSafe(1, 3, 24);
    r.DatE = EncodeDateSafe(16, 3, 24);
    r.TimeIndex = c.period;
    r.DatToday = EncodeDateSafe(15, 3, 24);
    r.Work();
    r.SortRows();
    QStringList got;
    for (const auto& x : r.StGRep)
      got << unpadded(QStringLiteral("%1 %2 ost=%3 sale=%4 z=%5 zc=%6 nac=%7")
                          .arg(x->NN)
                          .arg(x->Name)
                          .arg(x->OstKol)
                          .arg(x->SaleKol)
                          .arg(x->KolZ)
                          .arg(x->ZCen)
                          .arg(x->SaleNac));
    EXPECT_EQ(got.join('\n').toStdString(), c.hand);
  }
}

// The order for supply: every batch of the supplier with its stock on the
// main warehouse and the second account, the last one of each code with
// the code's receipts, newest first.
TEST_F(ProgramFolderStockNow, TheSupplyOrderListsTheFirstCardsBatch) {
  reports::TRepZakaz r;
  r.Sh = 0, r.Sh2 = 1, r.Kl = 1002;
  r.DatToday = EncodeDateSafe(15, 3, 24);
  r.Work();
  QStringList got;
  for (int row = 1; row < r.StGrid.rows; ++row) {
    QStringList c{unpadded(r.StGrid.cell(1, row)), r.StGrid.cell(4, row).simplified(), r.StGrid.cell(6, row).trimmed()};
    for (int k = 10; k <= 13; ++k) c << r.StGrid.cell(k, row).trimmed();
    got << c.join('|');
  }
  // By hand, by name and receipt: coffee's first batch 18 and today's 5
  // at 150, tea's first card 8 and the second account's 4 (shown where the
  // second account holds some), today's 10 at 60; the receipts 5 and 20,
  // 10 and 20.
  EXPECT_EQ(got.join('\n').toStdString(),
            "Кофе|18/ 0|0.00|-|-|-|-\n"
            "Кофе|5/ 0|150.00|5|15.03.24|20|14.03.24\n"
            "Чай|8/ 0 & 4/ 0|0.00|-|-|-|-\n"
            "Чай|10/ 0|60.00|10|15.03.24|20|14.03.24");
}

// The goods with a negative stock: the first card's batch sold below
// nothing where the workstation lets a sale exceed the stock.
TEST_F(ProgramFolderStockNow, TheNegativeStockListsTheFirstCard) {
  reports::TRepNegativ none;
  none.Work();
  auto rows = [](const QStringList& l) {
    QStringList out;
    for (const QString& x : l.mid(5))
      if (!x.trimmed().isEmpty()) out << unpadded(x);
    return out.join('\n').toStdString();
  };
  EXPECT_EQ(rows(printText(none.PrintFN)), "");
  globals().ControlKol = false;
  ASSERT_NO_FATAL_FAILURE(sellTea({{0, QStringLiteral("10")}}));
  globals().ControlKol = true;
  reports::TRepNegativ v;
  v.Work();
  // By hand: 8 of the first card at the main warehouse, 10 sold.
  EXPECT_EQ(rows(printText(v.PrintFN)), "0 1001 Чай -2.00");
}

}  // namespace
}  // namespace lmw::test
