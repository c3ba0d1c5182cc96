// The firm's results on a data folder the program made itself, with what a
// firm adds to it first: a suppliers' and an expenses' group, the supplier
// and an expense item entered through the client directory, teas bought at
// 60 today and two of them sold, the one-time buyer's payment into the
// till, a payment to the supplier and the rent paid out of it, typed into
// the money journal. The profit and loss, the goods and money stock and
// the trade report against figures worked by hand and the folder read
// back (fixture/folder.py); the older sales book, the costs of the
// expenses' group, the income by manager and cell and the books of income
// and expenses against the books' references over it
// (fixture/folderbooks.py), in both modes where the report has both.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "base/text/CodePage.h"
#include "docs/invoices/Nakl.h"
#include "model/goods/BzElem.h"
#include "reports/ProgramFolder.h"
#include "reports/ProgramFolderClients.h"
#include "reports/settlements/books/FirmBooks.h"
#include "reports/settlements/books/TaxBooks.h"
#include "reports/settlements/results/CostsIncome.h"
#include "reports/settlements/results/FirmResults.h"

namespace lmw::test {
namespace {

std::vector<double> inCents(std::initializer_list<double> v) {
  std::vector<double> out;
  for (double x : v) out.push_back(cents(x));
  return out;
}

class ProgramFolderResults : public ProgramFolder {
 protected:
  int32_t suppliers = -1, expenses = -1, rent = -1;
  void SetUp() override {
    ProgramFolder::SetUp();
    if (HasFatalFailure()) return;
    suppliers = EnterGroup(QStringLiteral("Поставщики"));
    const int32_t sup = EnterClient(suppliers, QStringLiteral("Поставщик"));
    expenses = EnterGroup(QStringLiteral("Затраты"));
    rent = EnterClient(expenses, QStringLiteral("Аренда"));
    InstallKlientDir();
    // The supplier the receipts named is the first client entered.
    ASSERT_EQ(sup, 1002);
    ASSERT_EQ(suppliers, 102);
    ASSERT_EQ(expenses, 103);
    ASSERT_EQ(rent, 1003);
    ASSERT_NO_FATAL_FAILURE(receive({{1001, {QStringLiteral("10"), QStringLiteral("60")}}}));
    ASSERT_NO_FATAL_FAILURE(sellBatch(1001, 60, QStringLiteral("2")));
    ASSERT_NO_FATAL_FAILURE(pay(1001, 100, 300, 1));
    ASSERT_NO_FATAL_FAILURE(pay(100, 1002, 200, 0));
    ASSERT_NO_FATAL_FAILURE(pay(100, rent, 50, 0));
  }
  // A sale to the one-time buyer of `kol` of the batch of `code` bought at `cz`.
  static void sellBatch(double code, double cz, const QString& kol) {
    TNakl nk(QStringLiteral("FormNakl"));
    enter(
        nk, nk.zn, [&] { nk.zn.setKod(1001); },
        [&](int i, double c) {
          if (c == code && nk.BazaItem(i)->b.z_c() == cz) nk.InBzGrid(7, i, kol);
        },
        1);
  }
  // A money operation of today from `kodi` to `kodp`, as the money journal
  // keeps it (for the invoice numbered `invoice`, 0 none).
  static void pay(int32_t kodi, int32_t kodp, double sum, int32_t invoice) {
    money::TMoneyJournal k;
    TAccountRec r;
    r.clearSplit();
    r.setD(15), r.setM(3), r.setG(24);
    r.setKodI(kodi);
    r.setKodP(kodp);
    r.setSum(sum);
    r.setDocKod(255);
    r.setCodeB(1);
    r.setDNom(invoice);
    ASSERT_GE(k.Accept(r, -1), 1);
  }
  static QStringList printed(const QString& name) {
    return cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + name)).split(QStringLiteral("\r\n"));
  }
  QJsonDocument books(const char* report, const QString& desc, const QJsonObject& cond) {
    return QJsonDocument::fromJson(
        runFixture({reportFixture(QStringLiteral("folderbooks.py")), QString::fromLatin1(report), desc,
                    globals().DirBase, QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}));
  }
  // The folder moved into a new database, its clients with it.
  void toDatabaseWithClients() {
    ASSERT_NO_FATAL_FAILURE(toDatabase());
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveKlient();
    ASSERT_FALSE(memo.join('\n').contains(QStringLiteral("Ошибка"))) << memo.join('\n').toStdString();
    InstallKlientDir();
  }
};

// The profit and loss of the period: the one-time buyer's group's sales,
// what they cost, the costs of the expenses' group and other income.
TEST_F(ProgramFolderResults, TheProfitAndLossCountsTheFirstCardsSales) {
  const QJsonObject folder = QJsonDocument::fromJson(readFile(description())).object();
  march();
  reports::TBalans2 b;
  b.Ed01 = QStringLiteral("101;");
  b.Ed04 = QString::number(expenses) + QLatin1Char(';');
  b.Ed06 = QString::number(suppliers) + QLatin1Char(';');
  ASSERT_TRUE(b.Work());
  // From the folder read back: the posted sales of the period at their
  // sale prices and purchase prices, the money paid to the expense item,
  // and what the suppliers' group paid in less what it was paid.
  double sales = 0, cost = 0, costs = 0, other = 0;
  for (const QJsonValue& v : folder["invoices"].toArray()) {
    if (v["n"].toInt() <= 0 || !v["f1"].toInt() || !v["f2"].toInt()) continue;
    for (const QJsonValue& l : v["lines"].toArray()) {
      sales += l["kol"].toDouble() * l["czg"].toDouble();
      cost += l["kol"].toDouble() * l["cz"].toDouble();
    }
  }
  for (const QJsonValue& v : folder["payments"].toArray()) {
    if (v["kodp"].toInt() == rent) costs += v["sum"].toDouble();
    if (v["kodp"].toInt() == 1002) other -= v["sum"].toDouble();
  }
  EXPECT_EQ(inCents({b.Sales, b.Cost, b.Costs, b.Other}), inCents({sales, cost, costs, other}));
  // By hand: 500 + 700 + 2 x 100 sold, the two teas bought at 60; the rent
  // 50; the supplier paid 200.
  EXPECT_EQ(inCents({sales, cost, costs, other}), (std::vector<double>{1400, 120, 50, -200}));
  const QStringList lines = printed(b.PrintFN);
  EXPECT_EQ(lines.value(4), QStringLiteral(" Доход с продаж             ") + QStringLiteral("1400.00").rightJustified(12));
  EXPECT_EQ(lines.value(6), QStringLiteral(" Валовая прибыль            ") + QStringLiteral("1280.00").rightJustified(24));
  EXPECT_EQ(lines.value(8), QStringLiteral(" Чистая прибыль от торговли ") + QStringLiteral("1230.00").rightJustified(24));
  EXPECT_EQ(lines.value(10), QStringLiteral(" Итоговая прибыль           ") + QStringLiteral("1030.00").rightJustified(24));
}

// The goods and money stock now: the main warehouse's goods at purchase
// prices, the till, the buyers' and the suppliers' debts.
TEST_F(ProgramFolderResults, TheStockReportCountsTheFirstCardsDebts) {
  const QJsonObject folder = QJsonDocument::fromJson(readFile(description())).object();
  reports::TBalans3 b;
  b.Ed01 = QStringLiteral("0;");
  b.Ed04 = QStringLiteral("100;");
  b.Ed06 = QString::number(suppliers) + QLatin1Char(';');
  b.Ed07 = QStringLiteral("101;");
  ASSERT_TRUE(b.Work());
  double goods = 0, money = 0, buyers = 0, supp = 0;
  for (const QJsonValue& v : folder["stock"].toArray()) goods += v["kol"]["0"].toDouble() * v["z_c"].toDouble();
  for (const QJsonValue& v : folder["invoices"].toArray())
    if (v["n"].toInt() >= 1 && v["f1"].toInt() && v["f2"].toInt())
      for (const QJsonValue& l : v["lines"].toArray()) buyers += l["kol"].toDouble() * l["czg"].toDouble();
  for (const QJsonValue& v : folder["receipts"].toArray())
    if (v["n"].toInt() >= 1 && v["f1"].toInt() && v["f2"].toInt())
      for (const QJsonValue& l : v["lines"].toArray()) supp -= l["kol"].toDouble() * l["cz"].toDouble();
  for (const QJsonValue& v : folder["payments"].toArray()) {
    if (v["kodp"].toInt() == 100) money += v["sum"].toDouble();
    if (v["kodi"].toInt() == 100) money -= v["sum"].toDouble();
    if (v["kodi"].toInt() == 1001) buyers -= v["sum"].toDouble();
    if (v["kodp"].toInt() == 1002) supp += v["sum"].toDouble();
  }
  EXPECT_EQ(inCents({b.Goods, b.Money, b.Buyers, b.Suppliers}), inCents({goods, money, buyers, supp}));
  // By hand: 8 teas of today's batch at 60 (the first cards were bought
  // at no price); 300 in, 200 and 50 out of the till; 1400 sold to the
  // one-time buyer less its 300; 10 x 60 owed to the supplier less 200.
  EXPECT_EQ(inCents({goods, money, buyers, supp}), (std::vector<double>{480, 50, 1100, -400}));
  const QStringList lines = printed(b.PrintFN);
  EXPECT_EQ(lines.value(4), QStringLiteral("     Товары на складе") + QStringLiteral("480.00").rightJustified(12));
  EXPECT_EQ(lines.value(7), QStringLiteral("         Итого активы") + QString(12, QLatin1Char(' ')) +
                                QStringLiteral("1630.00").rightJustified(12));
  EXPECT_EQ(lines.value(9), QStringLiteral("  Итого чистые активы") + QString(12, QLatin1Char(' ')) +
                                QStringLiteral("1230.00").rightJustified(12));
}

// The goods and money stock at a date, the stock recalculated into the
// temporary stock files: at the end of yesterday and of today, against the
// documents up to that day read back from the folder (the goods at the
// purchase prices their lines carry).
TEST_F(ProgramFolderResults, TheStockReportAtADateCountsTheFirstCardsDebts) {
  const QJsonObject folder = QJsonDocument::fromJson(readFile(description())).object();
  for (int d : {14, 15}) {
    SCOPED_TRACE(d);
    TParamRec& p = march();
    p.de = uint16_t(d + 1);
    reports::TBalans3 b;
    b.CBoxDat = true;
    b.DTxt = QStringLiteral("%1.03.24").arg(d);
    b.Ed01 = QStringLiteral("0;");
    b.Ed04 = QStringLiteral("100;");
    b.Ed06 = QString::number(suppliers) + QLatin1Char(';');
    b.Ed07 = QStringLiteral("101;");
    ASSERT_TRUE(b.Work());
    double goods = 0, money = 0, buyers = 0, supp = 0;
    const auto upTo = [&](const QJsonValue& v) { return v["n"].toInt() >= 1 && v["f1"].toInt() && v["d"].toInt() <= d; };
    for (const QJsonValue& v : folder["receipts"].toArray())
      if (upTo(v))
        for (const QJsonValue& l : v["lines"].toArray()) {
          goods += l["kol"].toDouble() * l["cz"].toDouble();
          supp -= l["kol"].toDouble() * l["cz"].toDouble();
        }
    for (const QJsonValue& v : folder["invoices"].toArray())
      if (upTo(v))
        for (const QJsonValue& l : v["lines"].toArray()) {
          goods -= l["kol"].toDouble() * l["cz"].toDouble();
          buyers += l["kol"].toDouble() * l["czg"].toDouble();
        }
    for (const QJsonValue& v : folder["transfers"].toArray())
      if (upTo(v) && v["hi"].toInt() == 0)
        for (const QJsonValue& l : v["lines"].toArray()) goods -= l["kol"].toDouble() * l["cz"].toDouble();
    for (const QJsonValue& v : folder["payments"].toArray()) {
      if (v["d"].toInt() > d) continue;
      if (v["kodp"].toInt() == 100) money += v["sum"].toDouble();
      if (v["kodi"].toInt() == 100) money -= v["sum"].toDouble();
      if (v["kodi"].toInt() == 1001) buyers -= v["sum"].toDouble();
      if (v["kodp"].toInt() == 1002) supp += v["sum"].toDouble();
    }
    EXPECT_EQ(inCents({b.Goods, b.Money, b.Buyers, b.Suppliers}), inCents({goods, money, buyers, supp}));
    // By hand: yesterday's goods were bought at no price and its one sale
    // of 500 is owed; today as now.
    EXPECT_EQ(inCents({goods, money, buyers, supp}),
              d == 14 ? (std::vector<double>{0, 0, 500, 0}) : (std::vector<double>{480, 50, 1100, -400}));
    EXPECT_EQ(printed(b.PrintFN).value(1),
              QStringLiteral(" Отчет о товарно-денежных запасах на %1.03.24.(пересчет)").arg(d));
  }
}

// The trade report of the till: the buyer's payment in, the supplier's
// and the rent's out, each in its line.
TEST_F(ProgramFolderResults, TheTradeReportCountsTheTillsFirstDay) {
  for (auto [from, opening] : {std::pair{1, 0.0}, std::pair{16, 50.0}}) {
    SCOPED_TRACE(from);
    TParamRec& p = march();
    p.db = uint16_t(from);
    p.de = 17;
    reports::TBalans4 b;
    b.Ed010 = QStringLiteral("100;");
    b.Ed022 = QString::number(suppliers) + QLatin1Char(';');
    b.Ed023 = QString::number(expenses) + QLatin1Char(';');
    ASSERT_TRUE(b.Work());
    // By hand: 300 in, 200 + 50 out on the 15th; from the 16th on they are
    // the opening balance.
    const bool inPeriod = from == 1;
    EXPECT_EQ(cents(b.Opening), opening);
    EXPECT_EQ(cents(b.Income), inPeriod ? 300 : 0);
    EXPECT_EQ(cents(b.Expense), inPeriod ? 250 : 0);
    EXPECT_EQ(cents(b.Pst), inPeriod ? 200 : 0);
    EXPECT_EQ(cents(b.Nak), inPeriod ? 50 : 0);
    EXPECT_EQ(cents(b.Returns), 0);
    const QStringList lines = printed(b.PrintFN);
    EXPECT_EQ(lines.value(14), QStringLiteral(" Остаток                      ") + QStringLiteral("50.00").rightJustified(12));
  }
}

// The older sales book: every posted invoice of the period, the first
// card's among them, against the books' reference.
TEST_F(ProgramFolderResults, TheOlderSalesBookListsTheFirstCardsInvoices) {
  const QString desc = description();
  march();
  reports::TSaleBookRun s;
  ASSERT_TRUE(s.Work());
  QStringList got;
  for (const QString& l : printed(s.PrintFN))
    if (l.startsWith(QLatin1Char('|')) && (l.at(1).isDigit() || l.contains(QStringLiteral("Всего ")))) got << l;
  const QJsonArray want = books("salebook", desc, {{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}}).array();
  QStringList wanted;
  for (const QJsonValue& v : want) wanted << v.toString();
  EXPECT_EQ(got.join('\n').toStdString(), wanted.join('\n').toStdString());
  // By hand: invoices 1 (500) of the 14th, 2 (700) and 3 (200) of the
  // 15th; 1400 in all.
  ASSERT_EQ(wanted.size(), 4);
  EXPECT_TRUE(wanted[0].startsWith(QStringLiteral("|14.03.24         1|"))) << wanted[0].toStdString();
  EXPECT_TRUE(wanted[2].startsWith(QStringLiteral("|15.03.24         3|"))) << wanted[2].toStdString();
  EXPECT_TRUE(wanted[3].contains(QStringLiteral("     1400.00|"))) << wanted[3].toStdString();
}

// The costs of the expenses' group and the income by manager and cell
// (the till given a manager and a cell in its account card), on the files
// and on the database the folder moved into.
TEST_F(ProgramFolderResults, TheCostsAndIncomeCountTheTillsPayments) {
  Pk till;
  ASSERT_TRUE(KlientDir().CardKS(100, till));
  till.setMCode(1);
  till.setCellCode(2);
  ASSERT_TRUE(SaveKlRecord(1, till));
  InstallKlientDir();
  const QString desc = description();
  const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"group", expenses},
                         {"right31", true}, {"ks", globals().KSMax}};
  const QJsonObject costs = books("zatrat", desc, cond).object();
  const QJsonArray income = books("plus", desc, cond).array();
  // By hand: the rent's 50, the one item of the group; the till paid out
  // 200 and 50.
  EXPECT_EQ(compactJson(costs["rows"].toArray()),
            compactJson(QJsonArray{QJsonObject{{"kod", rent}, {"lev", 1}, {"sum", 50}}}));
  EXPECT_EQ(costs["total"].toDouble(), 50);
  EXPECT_EQ(compactJson(income), compactJson(QJsonArray{QJsonObject{{"mg", 1}, {"cell", 2}, {"sum", 250}}}));
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabaseWithClients());
    }
    march();
    reports::TRepZatratRun z;
    z.Group = expenses;
    z.Work();
    QJsonArray rows;
    for (const TRepZatratElem& r : z.Rows)
      rows.append(QJsonObject{{"kod", r.Kod}, {"lev", r.Lev}, {"sum", cents(r.Sum)}});
    EXPECT_EQ(compactJson(rows), compactJson(costs["rows"].toArray()));
    EXPECT_EQ(cents(z.Total), costs["total"].toDouble());
    reports::TRepPlusRun pl;
    pl.Work();
    QJsonArray got;
    for (const TRecPlus& r : pl.Rows) got.append(QJsonObject{{"mg", r.MType}, {"cell", r.Cell}, {"sum", cents(r.Sum)}});
    EXPECT_EQ(compactJson(got), compactJson(income));
  }
}

// The turnover sheet by shipment and payment with the types the folder's
// documents and money operations carry ticked, and with a type none of
// them carries, on the files and on the database.
TEST_F(ProgramFolderResults, TheShipmentSheetCountsTheFirstCardsSales) {
  const QString desc = description();
  const QJsonObject period{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}};
  const QJsonObject types = books("types", desc, period).object();
  std::set<int> sales, pays;
  for (const QJsonValue& v : types["invoices"].toArray()) sales.insert(v.toInt());
  for (const QJsonValue& v : types["money"].toArray()) pays.insert(v.toInt());
  ASSERT_FALSE(sales.empty());
  ASSERT_FALSE(pays.empty());
  struct Case {
    std::set<int> r1, p1;
  };
  const Case cases[] = {{sales, pays}, {{207}, {207}}};
  std::vector<QJsonObject> wants;
  for (const Case& c : cases) {
    QJsonObject cond = period;
    cond["r1"] = QJsonArray::fromVariantList(QVariantList(c.r1.begin(), c.r1.end()));
    cond["p1"] = QJsonArray::fromVariantList(QVariantList(c.p1.begin(), c.p1.end()));
    wants.push_back(books("buhob", desc, cond).object());
  }
  // By hand: 1400 shipped; 300 + 200 + 50 of the one kind of money
  // operation the journal typed; nothing of the type no document carries.
  EXPECT_EQ(wants[0]["d62"].toDouble(), 1400);
  EXPECT_EQ(wants[0]["k62"].toDouble(), 550);
  EXPECT_EQ(inCents({wants[1]["d62"].toDouble(), wants[1]["k62"].toDouble(), wants[1]["k76"].toDouble()}),
            (std::vector<double>{0, 0, 0}));
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(i);
      march();
      reports::TBuhOb b;
      b.CheckedR1 = cases[i].r1, b.CheckedP1 = cases[i].p1;
      b.Work();
      EXPECT_EQ(inCents({b.Sum62D, b.Sum76K, b.Sum62K}),
                inCents({wants[i]["d62"].toDouble(), wants[i]["k76"].toDouble(), wants[i]["k62"].toDouble()}));
      if (i == 0) {
        const QStringList lines = printed(b.PrintFN);
        EXPECT_TRUE(lines.value(7).startsWith(QStringLiteral(" Отгрузка/оплата |            |            |     1400.00|      550.00|")))
            << lines.join('\n').toStdString();
      }
    }
  }
}

// The goods book: each receipt line and each sales line of the period,
// the first card's among them, by date and name; the imputed-income book
// of the sales lines at the bookkeeping prices; and the wholesale book with
// the sales' own type ticked as transfers, each sales line in both blocks.
TEST_F(ProgramFolderResults, TheGoodsBookListsTheFirstCardsLines) {
  const QString desc = description();
  const QJsonObject period{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}};
  std::set<int> sales;
  for (const QJsonValue& v : books("types", desc, period)["invoices"].toArray()) sales.insert(v.toInt());
  for (auto kind : {reports::TBookPMRun::Goods, reports::TBookPMRun::Envd, reports::TBookPMRun::Opt}) {
    const char* name = kind == reports::TBookPMRun::Envd ? "envd" : kind == reports::TBookPMRun::Opt ? "opt" : "goods";
    SCOPED_TRACE(name);
    march();
    reports::TBookPMRun c(kind);
    QJsonObject cond = period;
    cond["kind"] = QString::fromLatin1(name);
    if (kind == reports::TBookPMRun::Opt) {
      c.CheckedM = sales;
      cond["m"] = QJsonArray::fromVariantList(QVariantList(sales.begin(), sales.end()));
    }
    ASSERT_TRUE(c.Work());
    const QJsonArray want = books("bookpm", desc, cond).array();
    ASSERT_EQ(int(c.Rows.size()), want.size()) << QJsonDocument(want).toJson().toStdString();
    double bought = 0, sold = 0, cost = 0;
    for (int i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      const TRepBookPM& r = c.Rows[size_t(i)];
      const QJsonObject w = want[i].toObject();
      EXPECT_EQ(r.k3, w["n"].toInt());
      EXPECT_EQ(r.k2, w["date"].toDouble());
      for (int k : {6, 7, 8, 9, 10, 11, 15, 16, 21})
        EXPECT_EQ(cents(r.k[k]), cents(w[QStringLiteral("k%1").arg(k)].toDouble())) << k;
      bought += w.contains(QStringLiteral("k16")) ? 0 : w["k8"].toDouble();
      sold += w["k16"].toDouble();
      if (w.contains(QStringLiteral("k16"))) cost += w["k10"].toDouble();
    }
    // By hand: yesterday 40 cards bought at no price, today 10 teas at 60;
    // 1400 sold, of which two teas cost 120. No bookkeeping price was
    // typed: the imputed book's sales and the wholesale book's receipts
    // and transfers cost nothing.
    if (kind == reports::TBookPMRun::Envd) {
      EXPECT_EQ(want.size(), 4);
      EXPECT_EQ(inCents({bought, sold, cost}), (std::vector<double>{0, 1400, 0}));
    } else if (kind == reports::TBookPMRun::Goods) {
      EXPECT_EQ(want.size(), 3 + 4);
      EXPECT_EQ(inCents({bought, sold, cost}), (std::vector<double>{600, 1400, 120}));
    } else {
      // Each sales line is in both blocks: as a transfer at no price, its
      // two teas' 120 of cost in it, and as the sale.
      EXPECT_EQ(want.size(), 3 + 4 + 4);
      EXPECT_EQ(inCents({bought, sold, cost}), (std::vector<double>{0, 1400, 240}));
    }
    const QStringList lines = printed(c.PrintFN);
    for (const QString& l : lines)
      if (!l.isEmpty()) {
        EXPECT_EQ(l.size(), 214) << l.toStdString();
      }
  }
}

// The money book: the buyer's payment into the till as income, the
// supplier's and the rent's out of it as expenses, and the period's sums.
TEST_F(ProgramFolderResults, TheMoneyBookListsTheTillsFirstOperations) {
  const QString desc = description();
  march();
  reports::TBookMoneyPMRun c;
  ASSERT_TRUE(c.Work());
  const QJsonArray want = books("money", desc, {{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}}).array();
  QJsonArray got;
  for (const TRepBookMoneyPM& r : c.Rows)
    got.append(QJsonObject{{"date", r.k2}, {"dnom", r.k2a}, {"income", cents(r.k4)}, {"expense", cents(r.k6)}});
  EXPECT_EQ(compactJson(got), compactJson(want));
  // By hand: 300 in for invoice 1; 200 and 50 out.
  ASSERT_EQ(want.size(), 3);
  double in = 0, out = 0;
  for (const QJsonValue& v : want) in += v["income"].toDouble(), out += v["expense"].toDouble();
  EXPECT_EQ(in, 300);
  EXPECT_EQ(out, 250);
  // The income's blank comment reads as a sale; by date, then by the
  // document number the operation names.
  EXPECT_EQ(c.Rows[2].k2a, 1);
  EXPECT_EQ(c.Rows[2].Info.trimmed(), QStringLiteral("Продажа товаров оптом"));
  const QString all = printed(c.PrintFN).filter(QStringLiteral("Итого за период    |")).value(0);
  EXPECT_TRUE(all.endsWith(QStringLiteral("300.00|      300.00|      250.00|      250.00|"))) << all.toStdString();
}

// The sales and the purchase ledgers on the files and on the database the
// folder moved into: the first card's sales of both days and today's
// purchase of teas at 60 (yesterday's receipt at no price is a zero row,
// left out).
TEST_F(ProgramFolderResults, TheLedgersCountTheFirstCardOnTheDatabaseToo) {
  const QString desc = description();
  // A ledger's row as the reference gives it: number, client, date, the
  // five sums in cents.
  const auto row = [](const QJsonValue& n, const QJsonValue& kod, const QJsonValue& date, const QJsonArray& sums) {
    QJsonArray c;
    for (const QJsonValue& x : sums) c.append(cents(x.toDouble()));
    return QJsonObject{{"n", n}, {"kod", kod}, {"date", date}, {"sums", c}};
  };
  const auto wanted = [&](const char* report, const QJsonObject& cond) {
    QJsonArray w;
    for (const QJsonValue& v : books(report, desc, cond).array())
      w.append(row(v["n"], v["kod"], v["date"], v["sums"].toArray()));
    return w;
  };
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabaseWithClients());
    }
    const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"sql", sql}};
    march();
    reports::TBookProd prod;
    prod.Work();
    QJsonArray got;
    for (const auto& r : prod.Rows) got.append(row(r.n, r.kod, r.k1, {r.k4, r.k5a, r.k5b, r.k6a, r.k6b, r.k7}));
    const QJsonArray want = wanted("prod", cond);
    EXPECT_EQ(compactJson(got), compactJson(want));
    // By hand: 500, 700 and the two teas' 200, all to the one-time buyer.
    ASSERT_EQ(want.size(), 3);
    EXPECT_EQ(want.at(2)["sums"][0].toDouble(), 200);
    march();
    reports::TBookPok pok;
    pok.Work();
    QJsonArray gotP;
    for (const auto& r : pok.Rows) gotP.append(row(r.n, r.kod, r.k4, {r.k7, r.k8a, r.k8b, r.k9a, r.k9b, r.k10}));
    const QJsonArray wantP = wanted("pok", cond);
    EXPECT_EQ(compactJson(gotP), compactJson(wantP));
    // By hand: 10 teas at 60 from the supplier today.
    ASSERT_EQ(wantP.size(), 1);
    EXPECT_EQ(wantP.at(0)["kod"].toInt(), 1002);
    EXPECT_EQ(wantP.at(0)["sums"][0].toDouble(), 600);
  }
}

}  // namespace
}  // namespace lmw::test
