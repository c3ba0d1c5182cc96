/*
 * Checks two texts made from money operations: the turnover statement that RunVedom writes to a
 * file from a loaded journal, and the accounting export that Exp1CText builds in memory from
 * records handed to it. Column widths, line order and code page 1251 are part of what is compared.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "MoneyFixture.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/text/TextConv.h"
#include "docs/money/MoneyOutputs.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw::test {
namespace {

using namespace lmw::money;

class MoneyOutputs : public MoneyFile {};

TEST_F(MoneyOutputs, BalanceStatementOfAccountsAndClients) {
  {
    TypedFile<TInitOst> f(fileTable().initost);
    f.rewrite();
    TInitOst r;
    // Account 50 has no operations, so its line can come only from this balance.
    r.setKod(50), r.setSumOstR(300);  // an account with an initial balance only
    f.append(r);
  }
  TMoneyJournal j;
  // For account 0 the 100 of the 1st is the opening, 40 + 7 = 47 comes in and 15 goes out, leaving
  // 132. The 7 counts although its payer 2001 has no line. For clients the signs turn round: what
  // 1001 pays in is its expense.
  for (TAccountRec r : {op(1, 3, 1001, 0, 100), op(10, 3, 1001, 0, 40), op(12, 3, 0, 1002, 15),
                        op(31, 3, 1001, 0, 999),  // the last day: in neither
                        op(12, 3, 2001, 0, 7), op(12, 3, 1002, 600, 8)})
    j.Accept(r, -1);
  j.StGListSetData();
  RunVedom(j, fromQDate(QDate(2025, 3, 5)), fromQDate(QDate(2025, 3, 31)), QStringLiteral("ved.txt"));
  const QStringList lines = ReadLinesCp1251(globals().DirTemp + QStringLiteral("/ved.txt"));
  ASSERT_GE(lines.size(), 16);
  EXPECT_EQ(lines[1], QStringLiteral("Оборотно-сальдовая ведомость (деньги) с 05.03.25 по 31.03.25."));
  EXPECT_EQ(lines[3], QStringLiteral("Уч.счет    ").rightJustified(26) + QStringLiteral("     Остаток      Приход      Расход     Остаток"));
  // The columns before the numbers take 1 + 4 + 1 + 20 = 26 characters, the indent of the totals.
  auto row = [](int code, const QString& name, double a, double b, double c, double d) {
    auto n = [](double v) { return QString::number(v, 'f', 0).rightJustified(12); };
    return QLatin1Char(' ') + QString::number(code).rightJustified(4) + QLatin1Char(' ') + name.leftJustified(20) +
           n(a) + n(b) + n(c) + n(d);
  };
  EXPECT_EQ(lines[5], row(0, QStringLiteral("Касса"), 100, 47, 15, 132));
  EXPECT_EQ(lines[6], row(50, QStringLiteral("Склад"), 300, 0, 0, 300));
  EXPECT_EQ(lines[8], QString(26, ' ') + QStringLiteral("         400          47          15         432"));
  EXPECT_EQ(lines[10], QStringLiteral("Клиент     ").rightJustified(26) + QStringLiteral("     Остаток      Приход      Расход     Остаток"));
  EXPECT_EQ(lines[12], row(1001, QStringLiteral("ИВАНОВ"), -100, 0, 40, -140));
  EXPECT_EQ(lines[13], row(1002, QStringLiteral("ИВАНОВА"), 0, 15, 8, 7));
  EXPECT_EQ(lines[15], QString(26, ' ') + QStringLiteral("        -100          15          48        -133"));
  EXPECT_EQ(lines.size(), 16);  // 2001 and 600 are not listed
}

TEST_F(MoneyOutputs, AccountingExportLinesByteForByte) {
  writeInvoices({{8, 1, 1001, {20.25, 5}}});
  // The exported sum is the invoice's, 20.25 + 5 = 25.25, not the operation's 10, and 0.00 when
  // invoice 99 isn't found. A document number of 0 gives way to the operation's own, 5. The date
  // is the argument's.
  TAccountRec a = op(3, 3, 1001, 0, 10);
  a.setDNom(8), a.setDocNom(17), a.setN(4);
  TAccountRec b = op(3, 3, 1003, 0, 10);
  b.setDNom(99), b.setDocNom(0), b.setN(5);
  const QByteArray got = Exp1CText({a, b}, fromQDate(QDate(2025, 3, 15)));
  EXPECT_EQ(got, cp::toCp1251(QStringLiteral("НЛ;15.03.25;17;1001;ИВАНОВ;ПРХ;25.25;7701;;\r\n"
                                             "НЛ;15.03.25;5;1003;ВАСИЛЬЕВ;ПРХ;0.00;5001;;\r\n")));
}

}  // namespace
}  // namespace lmw::test
