#pragma once
// A bank statement loaded again, partly or whole, as both storage modes must
// take it: each payment order is stored once. count reads how many
// operations the store holds, with the test's own reader.
#include <gtest/gtest.h>

#include <functional>

#include "docs/money/MoneyBank.h"
#include "docs/money/MoneyImport.h"
#include "docs/money/MoneyJournal.h"
#include "store/records/RecordsMoney.h"

namespace lmw::test {

// A payment order from INN 5001 (client 1003 of the fixture) on a day of
// March 2025.
inline QString bankOrder(int nom, int day, const char* sum, const QString& purpose) {
  return QStringLiteral("СекцияДокумент=Платежное поручение\r\nНомер=%1\r\nДата=%2.03.2025\r\nСумма=%3\r\n"
                        "Плательщик=Васильев\r\nПлательщикИНН=5001\r\nНазначениеПлатежа=%4\r\nКонецДокумента\r\n")
      .arg(nom)
      .arg(day, 2, 10, QLatin1Char('0'))
      .arg(QLatin1String(sum), purpose);
}

inline void bankStatementStoredOnce(const std::function<size_t()>& count) {
  using namespace money;
  TMoneyJournal j;
  const QString header = QStringLiteral("1CClientBankExchange\r\nВерсияФормата=1.03\r\n");
  // Two payments alike in all but their numbers are two payments.
  const QString first = header + bankOrder(7, 11, "100.00", QStringLiteral("за товар")) +
                        bankOrder(8, 11, "100.00", QStringLiteral("за товар")) + QStringLiteral("КонецФайла\r\n");
  auto rows = ReadBankStatement(first, false, QStringLiteral("5555"));
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0].LocalCodeKl, 1003);
  EXPECT_EQ(MarkLoadedBankRows(j, rows, 1, false), 0);
  int already = -1;
  EXPECT_EQ(SaveBankRows(j, rows, 1, 0, false, &already), 2);
  EXPECT_EQ(already, 0);
  EXPECT_EQ(count(), 2u);

  // The same statement again: shown as loaded, nothing stored.
  rows = ReadBankStatement(first, false, QStringLiteral("5555"));
  EXPECT_EQ(MarkLoadedBankRows(j, rows, 1, false), 2);
  EXPECT_TRUE(rows[1].Loaded);
  EXPECT_EQ(BankCell(rows[0], 5), QStringLiteral("1003 ВАСИЛЬЕВ (уже загружено)"));
  EXPECT_EQ(SaveBankRows(j, rows, 1, 0, false, &already), 0);
  EXPECT_EQ(already, 2);
  EXPECT_EQ(count(), 2u);
  // With payments chosen the same orders are other moves (the bank pays the
  // client): not held.
  EXPECT_EQ(MarkLoadedBankRows(j, rows, 1, true), 0);
  // Another bank account: not held either.
  EXPECT_EQ(MarkLoadedBankRows(j, rows, 0, false), 0);

  // A later statement repeating order 8 and listing a new one twice, and an
  // order stored before numbers were kept (no number mark, the same purpose).
  TAccountRec old = ImportRecord(fromQDate(QDate(2025, 3, 12)), 1003, 1, 50, 0, 0, QStringLiteral("аванс"));
  j.Accept(old, -1);
  ASSERT_EQ(count(), 3u);
  const QString second = header + bankOrder(8, 11, "100.00", QStringLiteral("за товар")) +
                         bankOrder(9, 12, "40,5", QStringLiteral("за товар")) +
                         bankOrder(9, 12, "40,5", QStringLiteral("за товар")) +
                         bankOrder(10, 12, "50", QStringLiteral("аванс")) +
                         bankOrder(11, 12, "50", QStringLiteral("аванс, вторая часть"));
  rows = ReadBankStatement(second, false, QStringLiteral("5555"));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(MarkLoadedBankRows(j, rows, 1, false), 2);  // 8 and 10
  EXPECT_EQ(SaveBankRows(j, rows, 1, 0, false, &already), 2);  // 9 once, 11
  EXPECT_EQ(already, 3);
  EXPECT_EQ(count(), 5u);
}

}  // namespace lmw::test
