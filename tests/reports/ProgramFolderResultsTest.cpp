// The firm's results on a data folder the program made itself, with what a
// firm adds to it first: a suppliers' and an expenses' group, the supplier
// and an expense item entered through the client directory, teas bought at
// 60 today and two of them sold, the one-time buyer's payment into the
// till, a payment to the supplier and the rent paid out of it, typed into
// the money journal. The profit and loss, the goods and money stock and
// the trade report against figures worked by hand and the folder read
// back (fixture/folder.py); the older sales book, the costs of the
// expenses' group and the income by manager and cell against the books'
// reference over it (fixture/folderbooks.py), the last two in both modes.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "base/CodePage.h"
#include "docs/invoices/Nakl.h"
#include "model/goods/BzElem.h"
#include "reports/ProgramFolder.h"
#include "reports/ProgramFolderClients.h"
#include "reports/settlements/results/CostsIncome.h"
#include "reports/settlements/results/FirmResults.h"

namespace lmw::test {
namespace {

double cents(double v) { return std::round(v * 100) / 100 + 0.0; }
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

}  // namespace
}  // namespace lmw::test
