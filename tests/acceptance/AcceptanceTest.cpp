// The first day of a new user, walked through the program's own windows on a
// data folder the program makes itself: the same walk in file mode and in
// SQL mode. Each step is what a person does; a broken step fails the walk.
#include <gtest/gtest.h>

#include "acceptance/Walk.h"
#include "acceptance/WalkSteps.h"
#include "acceptance/WalkTill.h"
#include "shell/ui/MainF.h"

using namespace lmw;
using namespace lmw::test;

namespace {

// The line of the stock list's text for the goods: its quantity and sum.
QString StockLine(const QString& text, const QString& goods) {
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (line.contains(QLatin1Char('.') + goods + QLatin1Char('_'))) return QString(line).remove(QLatin1Char('_')).simplified();
  return QString();
}

void FirstDay(Walk& walk) {
  SetUpRegisterEmulator(walk);
  // The shop's cash-sale form is chosen in the configuration the key
  // "MASTER" opens, as whoever sets up the store does.
  walk.keys << QStringLiteral("MASTER");
  const int rc = walk.run([&](shell::TMainF& m) {
    Shot(&m, QStringLiteral("main"));
    NameAccount(walk, m, 1, QStringLiteral("Магазин"));
    EXPECT_EQ(AddGroup(walk, m, QStringLiteral("Поставщики")), 102);
    EXPECT_EQ(AddGroup(walk, m, QStringLiteral("Покупатели")), 103);
    EXPECT_EQ(AddClient(walk, m, QStringLiteral("Поставщики"), QStringLiteral("ООО Поставщик")), 1002);
    EXPECT_EQ(AddClient(walk, m, QStringLiteral("Покупатели"), QStringLiteral("ИП Покупатель")), 1003);
    if (::testing::Test::HasFailure()) return;

    EXPECT_EQ(Receipt(walk, m, QStringLiteral("Поставщики"), QStringLiteral("ООО Поставщик"),
                      {{QStringLiteral("Чай"), 50, 100, 150}, {QStringLiteral("Кофе"), 40, 200, 300}}),
              1);
    const QString stock = StockList(walk, m, QStringLiteral("Основной склад"));
    EXPECT_TRUE(StockLine(stock, QStringLiteral("Чай")).startsWith(QStringLiteral("2.Чай 50 0 50 150.00")))
        << stock.toStdString();
    EXPECT_TRUE(StockLine(stock, QStringLiteral("Кофе")).startsWith(QStringLiteral("1.Кофе 40 0 40 300.00")))
        << stock.toStdString();
    if (::testing::Test::HasFailure()) return;

    QWidget* invoice = Invoice(walk, m, QStringLiteral("Покупатели"), QStringLiteral("ИП Покупатель"),
                               {{QStringLiteral("Чай"), QStringLiteral("5")}, {QStringLiteral("Кофе"), QStringLiteral("4")}},
                               {QStringLiteral("Кофе"), QStringLiteral("3"), QStringLiteral("320")});
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(InvoiceLines(invoice), (QStringList{QStringLiteral("Кофе 3 320.00 960.00"),
                                                  QStringLiteral("Чай 5 150.00 750.00")}));
    invoice->close();
    const QString after = StockList(walk, m, QStringLiteral("Основной склад"));
    EXPECT_TRUE(StockLine(after, QStringLiteral("Чай")).startsWith(QStringLiteral("2.Чай 45 0 45 150.00")))
        << after.toStdString();
    EXPECT_TRUE(StockLine(after, QStringLiteral("Кофе")).startsWith(QStringLiteral("1.Кофе 37 0 37 300.00")))
        << after.toStdString();
    const QStringList money = Payment(walk, m, QStringLiteral("Покупатели"), QStringLiteral("ИП Покупатель"),
                                      QStringLiteral("1710"), 1);
    ASSERT_EQ(money.size(), 2) << money.join('\n').toStdString();
    // The journal groups thousands with a no-break space, the label with a plain one.
    const QString row = QString(money[0]).replace(QChar(0x00A0), QLatin1Char(' '));
    EXPECT_TRUE(row.contains(QStringLiteral("|1|0|Касса|ИП Покупатель|1 710.00|"))) << row.toStdString();
    EXPECT_EQ(money[1], QStringLiteral("Остаток денег : 1 710.00"));

    const QStringList receipt = Till(walk, m, {{QStringLiteral("Чай"), QStringLiteral("2")}, {QStringLiteral("Кофе"), QStringLiteral("1")}},
                                     QStringLiteral("700"));
    // The register's journal holds the one receipt of the sale.
    EXPECT_EQ(receipt.join(QLatin1Char('\n')).toStdString(),
              "Кофе|1|300.00|300.00\nЧай|2|150.00|300.00\ntotal|600.00\ncash|700.00\nchange|100.00");
    const QString sold = StockList(walk, m, QStringLiteral("Основной склад"));
    EXPECT_TRUE(StockLine(sold, QStringLiteral("Чай")).startsWith(QStringLiteral("2.Чай 43 0 43 150.00")))
        << sold.toStdString();
    EXPECT_TRUE(StockLine(sold, QStringLiteral("Кофе")).startsWith(QStringLiteral("1.Кофе 36 0 36 300.00")))
        << sold.toStdString();
  });
  EXPECT_EQ(rc, 0);
  QStringList boxes;
  for (const MsgRequest& r : walk.boxes().shown) boxes << r.caption + QStringLiteral(": ") + r.text;
  ::testing::Test::RecordProperty("boxes", boxes.join(QStringLiteral(" | ")).toStdString());
  if (::testing::Test::HasFailure()) std::printf("boxes: %s\n", qPrintable(boxes.join(QStringLiteral("\n"))));
}

}  // namespace

// One suite per mode: each walk is a program run of its own process, as a
// user's start is.
TEST(AcceptanceFileMode, FirstDay) {
  Walk walk(Walk::Mode::File);
  FirstDay(walk);
}

TEST(AcceptanceSqlMode, FirstDay) {
  Walk walk(Walk::Mode::Sql);
  FirstDay(walk);
}
