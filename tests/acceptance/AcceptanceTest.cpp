// The first day of a new user, walked through the program's own windows on a
// data folder the program makes itself: the same walk in file mode and in
// SQL mode. Each step is what a person does; a broken step fails the walk.
#include <gtest/gtest.h>

#include <QAction>
#include <QRegularExpression>

#include "acceptance/Walk.h"
#include "acceptance/WalkReports.h"
#include "acceptance/WalkSteps.h"
#include "acceptance/WalkTill.h"
#include "shell/ui/main/MainF.h"

using namespace lmw;
using namespace lmw::test;

namespace {

// The line of the stock list's text for the goods: its quantity and sum.
QString StockLine(const QString& text, const QString& goods) {
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (line.contains(QLatin1Char('.') + goods + QLatin1Char('_'))) return QString(line).remove(QLatin1Char('_')).simplified();
  return QString();
}

// A turnover sheet's rows of the goods, the name's fill marks dropped.
QStringList TurnoverRows(const QString& text, const QString& goods) {
  QStringList rows;
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (line.contains(goods + QLatin1Char('_'))) rows << QString(line).remove(QLatin1Char('_')).simplified();
  return rows;
}

// The sheet's totals: the last line that starts blank and holds figures.
QString TurnoverTotal(const QString& text) {
  QString total;
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1Char(' ')) && !line.trimmed().isEmpty() && line.trimmed().front().isDigit())
      total = line.simplified();
  return total;
}

void FirstDay(Walk& walk) {
  SetUpRegisterEmulator(walk);
  QString barCode;  // the tea's, made in the barcode list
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
    const QStringList goods = GoodsList(walk, m);
    EXPECT_EQ(goods, (QStringList{QStringLiteral("1|Кофе"), QStringLiteral("2|Чай")}));  // in name order
    const QString stock = StockList(walk, m, QStringLiteral("Основной склад"));
    EXPECT_TRUE(StockLine(stock, QStringLiteral("Чай")).startsWith(QStringLiteral("2.Чай 50 0 50 150.00")))
        << stock.toStdString();
    EXPECT_TRUE(StockLine(stock, QStringLiteral("Кофе")).startsWith(QStringLiteral("1.Кофе 40 0 40 300.00")))
        << stock.toStdString();
    if (::testing::Test::HasFailure()) return;

    QWidget* invoice = Invoice(walk, m, QStringLiteral("Покупатели"), QStringLiteral("ИП Покупатель"),
                               {{QStringLiteral("1001"), QStringLiteral("Чай"), QStringLiteral("5")},
                                {QStringLiteral("1002"), QStringLiteral("Кофе"), QStringLiteral("4")}},
                               {QStringLiteral("Кофе"), QStringLiteral("3"), QStringLiteral("320")});
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(InvoiceLines(invoice), (QStringList{QStringLiteral("Кофе 3 320.00 960.00"),
                                                  QStringLiteral("Чай 5 150.00 750.00")}));
    // Printed on a machine with no printer: a PDF the user names.
    const QString pdf = PrintInvoiceToPdf(walk, invoice, walk.workFolder() + QStringLiteral("/invoice.pdf"));
    QStringList printed;
    for (const QString& line : pdf.split(QLatin1Char('\n'))) printed << QString(line).remove(QLatin1Char('_')).simplified();
    for (const char* want : {"ТОВАРНАЯ НАКЛАДНАЯ N 1 от", "Покупатель: ИП Покупатель", "1 1002 Кофе 3 320.00 960.00",
                             "2 1001 Чай 5 150.00 750.00", "Итого: 1710.00"})
      EXPECT_TRUE(printed.filter(QString::fromUtf8(want)).size() == 1) << want << "\n" << pdf.toStdString();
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

    // ---- The sales analyses: the structures and dynamics of the day ----
    {
      const SalesStructureSeen hit = SalesStructureByGoods(walk, m, QStringLiteral("Основной склад"));
      QStringList rows;
      for (const QString& line : hit.text.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("Кофе")) || line.contains(QStringLiteral("Чай")))
          rows << QString(line).remove(QLatin1Char('_')).simplified();
      EXPECT_EQ(rows, (QStringList{QStringLiteral("1 Кофе 3 600.00 960.00 360.00 60.00 56.1"),
                                   QStringLiteral("2 Чай 5 500.00 750.00 250.00 50.00 43.9")}))
          << hit.text.toStdString();
      EXPECT_EQ(hit.grid, (QStringList{QStringLiteral("Кофе|960.00|56.1"), QStringLiteral("Чай|750.00|43.9")}));
      EXPECT_EQ(hit.slices, (QStringList{QStringLiteral("Кофе|960.00|56.14 %"), QStringLiteral("Чай|750.00|43.86 %")}));
    }
    {
      // The day's receipt by goods, and the day's month in the two dynamics.
      auto lines = [](const QString& text, std::initializer_list<const char*> words) {
        QStringList out;
        for (const QString& line : text.split(QLatin1Char('\n')))
          for (const char* w : words)
            if (line.contains(QString::fromUtf8(w))) out << QString(line).remove(QLatin1Char('_')).simplified();
        return out;
      };
      const QString pr = PurchaseStructureByGoods(walk, m, QStringLiteral("Основной склад"));
      EXPECT_EQ(lines(pr, {"Кофе", "Чай"}), (QStringList{QStringLiteral("1 Кофе 40 8000.00 12000.00 4000.00 50.00"),
                                                       QStringLiteral("2 Чай 50 5000.00 7500.00 2500.00 50.00")}))
          << pr.toStdString();
      const QString month = QLocale(QLocale::Russian).standaloneMonthName(QDate::currentDate().month());
      const QString dyn = SalesDynamics(walk, m, QStringLiteral("Основной склад"));
      EXPECT_EQ(lines(dyn, {"Итого"}), QStringList{QStringLiteral("Итого : 1100.00 1710.00 610.00 55.45")})
          << dyn.toStdString();
      EXPECT_TRUE(dyn.contains(month.left(1).toUpper() + month.mid(1))) << dyn.toStdString();
      const QString pk = PurchaseDynamics(walk, m, QStringLiteral("Основной склад"));
      EXPECT_EQ(lines(pk, {"Итого"}), QStringList{QStringLiteral("Итого : 13000.00 6500.00 50.00")})
          << pk.toStdString();
      // The day's invoice by its buyer (one invoice) and by goods group.
      const QString kl = SalesStructureByBuyers(walk, m, QStringLiteral("Основной склад"));
      EXPECT_TRUE(kl.contains(QStringLiteral("     1710.00      610.00     55.45           1"))) << kl.toStdString();
      // In SQL mode the structure by groups is only in "2.2 Структура
      // продаж ...", shown with the goods-group view option the walk leaves off.
      if (walk.mode() == Walk::Mode::File) {
        const QString tg = SalesStructureByGroups(walk, m, QStringLiteral("Основной склад"));
        EXPECT_TRUE(tg.contains(QStringLiteral("     1100.00     1710.00      610.00   55.5"))) << tg.toStdString();
      }
    }
    // ---- end of the sales analyses ----

    // The turnover sheet: received and issued by goods (code, section); a
    // report of the data files, which SQL mode leaves out of its menu. Each
    // mode checks it where its menu has it.
    QAction* oborot = MenuItem(m, "MenuRepOborot");
    ASSERT_NE(oborot, nullptr);
    EXPECT_EQ(oborot->isVisible(), walk.mode() == Walk::Mode::File);
    if (oborot->isVisible()) {
      const QString moved = Turnover(walk, m, QStringLiteral("Основной склад"));
      EXPECT_EQ(TurnoverRows(moved, QStringLiteral("Чай")), QStringList{QStringLiteral("1001 1 Чай 50 5")})
          << moved.toStdString();
      EXPECT_EQ(TurnoverRows(moved, QStringLiteral("Кофе")), QStringList{QStringLiteral("1002 1 Кофе 40 3")})
          << moved.toStdString();
    }
    // The sheet with prices keeps a row per goods and price pair: coffee
    // sold at 320 instead of its 300 moves 3 from the 300 row to a 320 row
    // as a revaluation, then out of it. Columns: purchase and accounting
    // price, then quantity, purchase sum and accounting sum of the opening,
    // in, out, revaluation and closing.
    const QString turnover = TurnoverWithPrices(walk, m, QStringLiteral("Основной склад"));
    EXPECT_EQ(TurnoverRows(turnover, QStringLiteral("Чай")),
              QStringList{QStringLiteral("Чай 100.00 150.00 0 0.00 0.00 50 5000.00 7500.00 5 500.00 750.00 "
                                         "0 0.00 0.00 45 4500.00 6750.00")})
        << turnover.toStdString();
    EXPECT_EQ(TurnoverRows(turnover, QStringLiteral("Кофе")),
              (QStringList{QStringLiteral("Кофе 200.00 300.00 0 0.00 0.00 40 8000.00 12000.00 0 0.00 0.00 "
                                          "-3 -600.00 -900.00 37 7400.00 11100.00"),
                           QStringLiteral("Кофе 200.00 320.00 0 0.00 0.00 0 0.00 0.00 3 600.00 960.00 "
                                          "3 600.00 960.00 0 0.00 0.00")}))
        << turnover.toStdString();
    EXPECT_EQ(TurnoverTotal(turnover),
              QStringLiteral("0 0.00 0.00 90 13000.00 19500.00 8 1100.00 1710.00 0 0.00 60.00 82 11900.00 17850.00"))
        << turnover.toStdString();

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
    // The shop scans its goods: the tea gets a barcode of its own.
    barCode = MakeBarCode(walk, m, QStringLiteral("Чай"));
    EXPECT_EQ(barCode.size(), 13) << barCode.toStdString();
  });
  EXPECT_EQ(rc, 0);
  // The shop's till, as the cashier starts it (its command-line key): the
  // tea scanned by its barcode and counted, the coffee typed by its code,
  // the money taken, the receipt printed on the register.
  if (!::testing::Test::HasFailure()) {
    SetUpShopTill(walk);
    const int receiptsBefore = RegisterReceipts(walk).size();
    walk.keys = QStringList{QStringLiteral("SHOP")};
    ShopSale sale;
    ShopTill(walk, {{barCode, QStringLiteral("3")}, {QStringLiteral("1002"), QString()}}, QStringLiteral("1000"), sale);
    EXPECT_EQ(walk.run([](shell::TMainF&) { ADD_FAILURE() << "the till's key left the main window to work in"; }), 0);
    EXPECT_EQ(sale.lines.join(QLatin1Char('\n')).toStdString(), "Чай|3|150.00|450.00\nКофе|1|300.00|300.00");
    EXPECT_EQ(sale.total, QStringLiteral("750.00"));
    EXPECT_EQ(sale.done, QStringLiteral("750.00 - 1000.00 = 250.00"));
    const QStringList receipts = RegisterReceipts(walk).mid(receiptsBefore);
    EXPECT_EQ(receipts.join(QLatin1Char('\n')).toStdString(),
              "Чай|3|150.00|450.00\nКофе|1|300.00|300.00\ntotal|750.00\ncash|1000.00\nchange|250.00");
    walk.keys.clear();

  }
  // The next day: the program started again finds what was entered.
  if (!::testing::Test::HasFailure()) {
    const int again = walk.run([&](shell::TMainF& m) {
      EXPECT_EQ(GoodsList(walk, m), (QStringList{QStringLiteral("1|Кофе"), QStringLiteral("2|Чай")}));
      const QString stock = StockList(walk, m, QStringLiteral("Основной склад"));
      EXPECT_TRUE(StockLine(stock, QStringLiteral("Чай")).startsWith(QStringLiteral("2.Чай 40 0 40 150.00")))
          << stock.toStdString();
      EXPECT_TRUE(StockLine(stock, QStringLiteral("Кофе")).startsWith(QStringLiteral("1.Кофе 35 0 35 300.00")))
          << stock.toStdString();
    });
    EXPECT_EQ(again, 0);

  }
  // Every box of the main road speaks Russian: outside the quoted names of
  // files and windows no Latin word is shown (abbreviations such as PDF are
  // Russian usage).
  static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"|«[^»]*»"));
  static const QRegularExpression latin(QStringLiteral("\\b(?=[A-Za-z]*[a-z])[A-Za-z]{2,}\\b"));
  for (const MsgRequest& r : walk.boxes().shown) {
    EXPECT_FALSE(QString(r.text).remove(quoted).contains(latin)) << r.text.toStdString();
    EXPECT_FALSE(r.caption.contains(latin)) << r.caption.toStdString();
  }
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
