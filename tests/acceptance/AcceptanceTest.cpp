// The first day of a new user, walked through the program's own windows on a
// data folder the program makes itself: the same walk in file mode and in
// SQL mode. Each step is what a person does; a broken step fails the walk.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "acceptance/WalkAccounting.h"
#include "acceptance/Walk.h"
#include "acceptance/WalkEdoc.h"
#include "acceptance/WalkLogistics.h"
#include "acceptance/WalkOrders.h"
#include "acceptance/WalkChicago.h"
#include "acceptance/WalkSfa.h"
#include "acceptance/WalkHandheld.h"
#include "acceptance/WalkCube.h"
#include "acceptance/WalkDash.h"
#include "acceptance/WalkPanels.h"
#include "acceptance/WalkReports.h"
#include "acceptance/WalkSalesBook.h"
#include "acceptance/WalkSettle.h"
#include "acceptance/WalkPlans.h"
#include "acceptance/WalkFood.h"
#include "acceptance/WalkProduction.h"
#include "acceptance/WalkSteps.h"
#include "acceptance/WalkInvoiceFiles.h"
#include "acceptance/WalkTill.h"
#include "acceptance/WalkTransfer.h"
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

// The act's table row whose operation starts with the label (and does not
// hold `not`): its cells trimmed, the date dropped, joined by '|'.
QString ActRow(const QString& text, const QString& label, const QString& notThis = QString()) {
  static const QRegularExpression date(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d$"));
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    QStringList cells = line.trimmed().split(QLatin1Char('|'));
    if (cells.size() < 4) continue;
    for (QString& c : cells) c = c.trimmed();
    cells.removeFirst();
    cells.removeLast();
    if (!cells.isEmpty() && date.match(cells[0]).hasMatch()) cells.removeFirst();
    if (cells.isEmpty() || !cells[0].startsWith(label) || (!notThis.isEmpty() && cells[0].contains(notThis))) continue;
    return cells.join(QLatin1Char('|'));
  }
  return {};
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
    // 50 × 100.00 + 40 × 200.00 at purchase prices (thousands set apart by a
    // no-break space).
    EXPECT_EQ(ReceiptJournal(walk, m), QStringList{QStringLiteral("1|ООО Поставщик|13\u00A0000.00")});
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
    // 3 × 320.00 + 5 × 150.00.
    EXPECT_EQ(InvoiceJournal(walk, m), QStringList{QStringLiteral("1|ИП Покупатель|1\u00A0710.00")});
    const QString after = StockList(walk, m, QStringLiteral("Основной склад"));
    EXPECT_TRUE(StockLine(after, QStringLiteral("Чай")).startsWith(QStringLiteral("2.Чай 45 0 45 150.00")))
        << after.toStdString();
    EXPECT_TRUE(StockLine(after, QStringLiteral("Кофе")).startsWith(QStringLiteral("1.Кофе 37 0 37 300.00")))
        << after.toStdString();
    // ---- The dispatch journal lists the posted invoice; a forwarder is set
    // where the forwarders' list has its first names (a new database's
    // list is empty).
    EXPECT_EQ(DispatchJournal(walk, m), QStringList{QStringLiteral("1|")});
    if (walk.mode() == Walk::Mode::File) {
      EXPECT_EQ(DispatchJournal(walk, m, 1, 1), QStringList{QStringLiteral("1|экспедитор 1")});
    } else {
      // The database's list gets its first name first.
      EXPECT_TRUE(NameForwarder(walk, m, 1, QStringLiteral("экспедитор 1")));
      EXPECT_EQ(DispatchJournal(walk, m, 1, 1), QStringList{QStringLiteral("1|экспедитор 1")});
    }
    // ---- end of the dispatch journal
    // ---- The route-sheet archive: a sheet of the day for a car and driver
    // of its list, kept and read back, in its text print.
    EXPECT_EQ(RouteArchive(walk, m), (QStringList{QStringLiteral("Газель Иванов|50|700.00"),
                                                  QStringLiteral("город Газель 0.00 0.00 50 700.00 0.00 0.0")}));
    // ---- end of the route-sheet archive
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
      // The day's invoice by the goods' supplier, and by goods over the
      // weeks from today: sold, then bought.
      const QString pst = SalesStructureBySuppliers(walk, m, QStringLiteral("Основной склад"));
      EXPECT_TRUE(pst.contains(QStringLiteral("     1710.00      610.00                     8"))) << pst.toStdString();
      // The period starts on the month's first day: today's week holds the day.
      auto weeks = [](const char* head, const char* today) {
        QString line = QString::fromUtf8(head);
        const int at = std::min((QDate::currentDate().day() - 1) / 7, 4);
        for (int n = 0; n < 5; ++n) line += n == at ? QString::fromUtf8(today) : QStringLiteral(" 0 0.0");
        return line;
      };
      const QString tv = GoodsDynamics(walk, m, QStringLiteral("Основной склад"), false);
      EXPECT_EQ(lines(tv, {"Кофе", "Чай", "Итого"}),
                (QStringList{weeks("1.Кофе", " 3 960.0"), weeks("2.Чай", " 5 750.0"), weeks("Итого :", " 8 1710.0")}))
          << tv.toStdString();
      const QString tvp = GoodsDynamics(walk, m, QStringLiteral("Основной склад"), true);
      EXPECT_EQ(lines(tvp, {"Итого"}), QStringList{weeks("Итого :", " 90 13000.0")}) << tvp.toStdString();
    }
    // ---- The stock and sales structure by goods groups: the day's sale ----
    {
      const QStringList st = StockSalesStructureByGroups(walk, m, QStringLiteral("Основной склад"));
      ASSERT_FALSE(st.isEmpty());
      EXPECT_EQ(st.last(), QStringLiteral("Итого/-1/|1100|1710|610")) << st.join('\n').toStdString();
    }
    {
      // The day's invoice by its buyer over the weeks, and the month's
      // dynamics with no amounts typed: the totals row is the day's sums.
      const QString kl = BuyersDynamics(walk, m, QStringLiteral("Основной склад"));
      QStringList buyer;
      for (const QString& line : kl.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("  1/ 1 "))) buyer << line.mid(47).simplified();
      EXPECT_EQ(buyer, QStringList{QStringLiteral("1710.00")}) << kl.toStdString();
      QString totals;
      DynamicsWithAmounts(walk, m, QStringLiteral("Основной склад"), totals);
      EXPECT_EQ(totals, QStringLiteral("|Итого|1100.00|1710.00|610.00||0.00|0.00|0.00|0.00|0.00|610.00"));
    }
    {
      // The day's sale by goods groups: the totals' sales columns.
      const QString gs = SalesAndStockByGroups(walk, m, QStringLiteral("Основной склад"));
      const QStringList all = gs.split(QLatin1Char('\n'));
      const qsizetype at = all.indexOf(QStringLiteral("Итого").leftJustified(30));
      ASSERT_GE(at, 0) << gs.toStdString();
      EXPECT_TRUE(all.value(at + 1).endsWith(QStringLiteral("1100.00"))) << gs.toStdString();
      EXPECT_TRUE(all.value(at + 2).endsWith(QStringLiteral("1710.00"))) << gs.toStdString();
      EXPECT_TRUE(all.value(at + 4).startsWith(QStringLiteral("Прибыль 610.00"))) << gs.toStdString();
    }
    // ---- The cross-tab of goods groups by buyer groups: the day's invoice ----
    {
      const QStringList cube = CubeGroupsByBuyerGroups(walk, m, QStringLiteral("Покупатели"));
      ASSERT_EQ(cube.size(), 2) << cube.join('\n').toStdString();
      EXPECT_TRUE(cube[0].endsWith(QStringLiteral("=1710.00"))) << cube[0].toStdString();
      EXPECT_EQ(cube[1], QStringLiteral("Итого=1710.00"));
    }
    // ---- The sales control panel (1): the day's invoice (file mode only) ----
    {
      QString cell;
      const QString day = DashBoardDaySale(walk, m, &cell);
      if (walk.mode() == Walk::Mode::File) {
        EXPECT_EQ(day, QStringLiteral("1710.00"));
        EXPECT_EQ(cell, QStringLiteral("2"));  // thousands
      } else {
        EXPECT_TRUE(day.isEmpty()) << "the panel opened in SQL mode";
      }
    }
    // ---- The sales control panel (3): today's goods by cluster (file mode only) ----
    {
      QStringList green;
      const QString title = DashBoard3DaySale(walk, m, &green);
      if (walk.mode() == Walk::Mode::File) {
        EXPECT_EQ(title, QStringLiteral("Продажи (товары)|1") + QChar(0xA0) + QStringLiteral("710"));
        EXPECT_EQ(green.size(), 2) << green.join('|').toStdString();
      } else {
        EXPECT_TRUE(title.isEmpty()) << "the panel opened in SQL mode";
      }
    }
    // ---- end of the sales analyses ----
    // ---- The sales and stock analysis of the day's goods ----
    {
      const QString salea = SalesAndStockAnalysis(walk, m, QStringLiteral("Основной склад"));
      QStringList rows;
      for (const QString& line : salea.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("Кофе")) || line.contains(QStringLiteral("Чай")) ||
            line.contains(QStringLiteral("Итого")))
          rows << QString(line).remove(QLatin1Char('_')).simplified();
      // Sold today on any account; the end stock of the stock account.
      EXPECT_EQ(rows, (QStringList{QStringLiteral("1002 Кофе 3 960.00 360.00 37 11100.00"),
                                   QStringLiteral("1001 Чай 5 750.00 250.00 45 6750.00"),
                                   QStringLiteral("Итого : 1710.00 610.00 17850.00")}))
          << salea.toStdString();
    }
    // ---- end of the sales and stock analysis ----

    // The turnover analysis through the form that comes with the program,
    // every column at accounting prices (coffee 300, tea 150): the store
    // took the receipt (40 x 300 + 50 x 150 = 19500) and gave the sale
    // (3 x 300 + 5 x 150 = 1650), nothing else moved it, and it ends at
    // 17850: the row adds up.
    {
      const QString analysis = TurnoverAnalysis(walk, m);
      const QStringList account0 = analysis.split(QLatin1Char('\n')).filter(QStringLiteral("Основной склад"));
      ASSERT_EQ(account0.size(), 1) << analysis.toStdString();
      EXPECT_EQ(account0[0].simplified(), QStringLiteral("0 Основной склад 0.00 19500.00 1650.00 0.00 17850.00"))
          << analysis.toStdString();
    }
    // The universal sales analysis reads the database: today's invoice at
    // 1100 purchase and 1710 sale; the data folder's menu refuses it.
    {
      int refusals = 0;
      const QString total = SalesAnalysisTotal(walk, m, &refusals);
      if (walk.mode() == Walk::Mode::Sql)
        EXPECT_EQ(total, QStringLiteral("1100.00|1710.00"));
      else
        EXPECT_TRUE(total.isEmpty() && (refusals == 1 || !MenuItem(m, "MenuRepSaleUniver")->isVisible()))
            << total.toStdString() << " " << refusals;
    }
    // The sales selection of today: the day's invoice under its title, its
    // two lines at sale and purchase prices (3 x 320 = 960 and 3 x 200 =
    // 600; 5 x 150 = 750 and 5 x 100 = 500), then the document's and the
    // grand total (1710 at sale, 1100 at purchase prices).
    {
      const QStringList rows = SalesSelectionRows(walk, m);
      ASSERT_EQ(rows.size(), 5) << rows.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(rows[0].startsWith(QStringLiteral("|*** Нак. N 1 от ") +
                                     QDate::currentDate().toString(QStringLiteral("dd.MM.yy"))))
          << rows[0].toStdString();
      EXPECT_TRUE(rows[1].startsWith(QStringLiteral("|Кофе|3|320.00|960.00|200.00|600.00|"))) << rows[1].toStdString();
      EXPECT_TRUE(rows[2].startsWith(QStringLiteral("|Чай|5|150.00|750.00|100.00|500.00|"))) << rows[2].toStdString();
      EXPECT_TRUE(rows[3].startsWith(QStringLiteral("|Итого по документу :|||1710.00||1100.00|")))
          << rows[3].toStdString();
      EXPECT_TRUE(rows[4].startsWith(QStringLiteral("|Итого :|||1710.00||1100.00|"))) << rows[4].toStdString();
    }
    // ---- The month's sales plan and its plan-fact: a plan for everyone of
    // 1000 at purchase prices with a 20 % markup against the day's invoice
    // (1100 at purchase, 1710 at sale prices), and the month's plan of
    // 22000 spread over the working days with the day's sales run to the
    // month's end.
    {
      const QStringList plan = SalesPlanJournal(walk, m);
      ASSERT_EQ(plan.size(), 1);
      const QStringList c = plan[0].split(QLatin1Char('|'));
      ASSERT_EQ(c.size(), 15) << plan[0].toStdString();
      EXPECT_EQ(c.mid(5).join(QLatin1Char('|')).remove(QChar(0xA0)),
                QStringLiteral("1000|1100|1200|1710|20|55.5|200|610|110|142.5"))
          << plan[0].toStdString();
      const QStringList last = PlanFaktOfSales(walk, m, QStringLiteral("22000")).split(QLatin1Char('|'));
      ASSERT_EQ(last.size(), 6);
      EXPECT_EQ(QString(last[1]).remove(QChar(0xA0)), QStringLiteral("22000"));
      EXPECT_EQ(QString(last[2]).remove(QChar(0xA0)), QStringLiteral("1710"));
      EXPECT_EQ(last[5], QStringLiteral("55.5"));
    }
    // ---- end of the sales plan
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

    // The manufacturer's set of the day: eleven files, the invoice's lines
    // among the sales (documents dated before the period's end).
    const MakerSet set = VedamorSet(walk, m, walk.workFolder() + QStringLiteral("/vedamor"));
    EXPECT_EQ(set.files.size(), 11) << set.files.join(' ').toStdString();
    EXPECT_TRUE(set.sales.contains(QStringLiteral("\tS0\t1002\t3.000\t960.000\t320.000\t1003\t")))
        << set.sales.toStdString();
    EXPECT_TRUE(set.sales.contains(QStringLiteral("\tS0\t1001\t5.000\t750.000\t150.000\t1003\t")))
        << set.sales.toStdString();
    // Another manufacturer's six tab files of the same day.
    const MakerSet qjv = QjvSet(walk, m, walk.workFolder() + QStringLiteral("/qjv"));
    EXPECT_EQ(qjv.files.size(), 6) << qjv.files.join(' ').toStdString();
    EXPECT_TRUE(qjv.sales.contains(QStringLiteral("\t1003-\t\tТП не определён\t0\t0\t3\t0\t600.00\t960.00\t0.00\t")))
        << qjv.sales.toStdString();
    EXPECT_TRUE(qjv.sales.contains(QStringLiteral("\t1003-\t\tТП не определён\t0\t0\t5\t0\t500.00\t750.00\t0.00\t")))
        << qjv.sales.toStdString();
    // Ловерья's three files of the last ten days: the invoice's two lines.
    const MakerSet neon = NeonSet(walk, m, walk.workFolder() + QStringLiteral("/neon"));
    EXPECT_EQ(neon.files.size(), 3) << neon.files.join(' ').toStdString();
    EXPECT_TRUE(neon.sales.contains(QStringLiteral("\t[1003]\t")) && neon.sales.contains(QStringLiteral("\t3\t320,00\tRUR\t")))
        << neon.sales.toStdString();
    EXPECT_TRUE(neon.sales.contains(QStringLiteral("\t5\t150,00\tRUR\t"))) << neon.sales.toStdString();
    // Marvik's five files of the 14 days: the invoice's two lines at their
    // purchase and sale values.
    const MakerSet marvik = MarvikSet(walk, m, walk.workFolder() + QStringLiteral("/marvik"));
    EXPECT_EQ(marvik.files.size(), 5) << marvik.files.join(' ').toStdString();
    EXPECT_TRUE(marvik.sales.contains(QStringLiteral("\t1\t3\t600.00\t960.00\t")) &&
                marvik.sales.contains(QStringLiteral("\t1\t5\t500.00\t750.00\t")))
        << marvik.sales.toStdString();
    // The exchange document of the day: the database's blocks hold the
    // invoice's lines; file mode writes the header alone.
    const QString pers = PersDocument(walk, m, walk.workFolder() + QStringLiteral("/pers"));
    EXPECT_TRUE(pers.contains(QStringLiteral("<СтрокаДанные IDДистрибъютора=\"D1\""))) << pers.toStdString();
    EXPECT_EQ(pers.contains(QStringLiteral("<СтрокаПродажи ")), walk.mode() == Walk::Mode::Sql) << pers.toStdString();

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

    // ---- Settlements: the buyer's card and the clients' debts ----
    // The buyer's card: the invoice, its payment and nothing owed at the end.
    QStringList cardRows;
    const QString card = SettlementCard(walk, m, QStringLiteral("Покупатели"), QStringLiteral("ИП Покупатель"), cardRows);
    ASSERT_EQ(cardRows.size(), 2) << card.toStdString();
    EXPECT_TRUE(cardRows[0].endsWith(QStringLiteral("|1/3|1710.00||-1710.00"))) << cardRows[0].toStdString();
    EXPECT_TRUE(cardRows[1].endsWith(QStringLiteral("/5||1710.00|-"))) << cardRows[1].toStdString();
    EXPECT_TRUE(card.contains(QRegularExpression(QStringLiteral(
        "Обороты за период и долг клиенту на конец периода\\s+\\|\\s+1'710 \\|\\s+1'710 \\|\\s+0 \\|"))))
        << card.toStdString();
    // The act of the period for the same buyer: the opening balance nil, the
    // invoice's 1710.00 on the firm's debit, its payment's 1710.00 on its
    // credit, the turnover 1710.00 each way, and nil at the close; its PDF
    // says the same.
    QString actPdf;
    const QString act = ReconciliationAct(walk, m, QStringLiteral("Покупатели"), QStringLiteral("ИП Покупатель"),
                                          walk.workFolder() + QStringLiteral("/act.pdf"), actPdf);
    for (const QString& text : {act, actPdf}) {
      EXPECT_EQ(ActRow(text, QStringLiteral("Сальдо на начало периода")), QStringLiteral("Сальдо на начало периода|0|||"))
          << text.toStdString();
      EXPECT_EQ(ActRow(text, QStringLiteral("Накладная N 1")), QStringLiteral("Накладная N 1|1'710|||")) << text.toStdString();
      EXPECT_EQ(ActRow(text, QStringLiteral("Поступление(выплата) денег N 1")),
                QStringLiteral("Поступление(выплата) денег N 1||1'710||"))
          << text.toStdString();
      EXPECT_EQ(ActRow(text, QStringLiteral("Обороты за период")), QStringLiteral("Обороты за период|1'710|1'710||"))
          << text.toStdString();
      const QString close = ActRow(text, QStringLiteral("Сальдо на "), QStringLiteral("начало"));
      EXPECT_TRUE(close.endsWith(QStringLiteral("|0|||"))) << close.toStdString() << "\n" << text.toStdString();
      EXPECT_TRUE(text.contains(QStringLiteral("Акт сверки взаиморасчетов ИП Покупатель"))) << text.toStdString();
    }
    // The debts: the supplier was paid nothing for its receipt of 13000.00
    // (the firm owes it), the buyer owes nothing.
    const QString suppliers = ClientDebts(walk, m, QStringLiteral("Поставщики"));
    EXPECT_TRUE(suppliers.contains(QRegularExpression(QStringLiteral("ООО Поставщик\\s+- \\s+13000\\.00"))))
        << suppliers.toStdString();
    const QString buyers = ClientDebts(walk, m, QStringLiteral("Покупатели"));
    EXPECT_FALSE(buyers.contains(QStringLiteral("ИП Покупатель"))) << buyers.toStdString();
    // The sheet of the buyer chosen in the card: its invoice and payment;
    // the buyers' settlements, a report of the data files, where the menu has it.
    const QString sheet = SettlementSheet(walk, m, "MenuVedKl", QStringLiteral("TFormRepVedKl"), QStringLiteral("settlement-sheet"));
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("Итого по клиенту\\s+0\\.00\\s+1710\\.00\\s+0\\.00\\s+1710\\.00"))))
        << sheet.toStdString();
    QAction* klved = MenuItem(m, "MenuKlVed");
    ASSERT_NE(klved, nullptr);
    EXPECT_EQ(klved->isVisible(), walk.mode() == Walk::Mode::File);
    if (klved->isVisible()) {
      const QString buyers = SettlementSheet(walk, m, "MenuKlVed", QStringLiteral("TFormRepKlVed"), QStringLiteral("buyers-settlements"));
      EXPECT_TRUE(buyers.contains(QRegularExpression(QStringLiteral("ИП Покупатель\\s+\\|\\s+0\\.00\\|\\s+1710\\.00\\|\\s+1710\\.00\\|"))))
          << buyers.toStdString();
    }
    // ---- end of the settlements ----

    // ---- The buyers' debts by invoice and the turnover dynamics ----
    // The buyer's invoice is paid: no debt by invoice (a report of the data
    // files, where the menu has it); its shipment of 1710.00 stands in the
    // turnover dynamics in both modes.
    QAction* byInvoice = MenuItem(m, "MenuDolgNk2");
    ASSERT_NE(byInvoice, nullptr);
    EXPECT_EQ(byInvoice->isVisible(), walk.mode() == Walk::Mode::File);
    if (byInvoice->isVisible()) {
      const QString debts =
          SettlementSheet(walk, m, "MenuDolgNk2", QStringLiteral("TFormRepDolgNk2"), QStringLiteral("buyers-invoice-debts"));
      EXPECT_TRUE(debts.contains(QStringLiteral(" Долги покупателей по накладным "))) << debts.toStdString();
      EXPECT_FALSE(debts.contains(QStringLiteral("ИП Покупатель"))) << debts.toStdString();
    }
    const QString dynamics =
        SettlementSheet(walk, m, "MenuRepDinamObCopy", QStringLiteral("TFormRDinOb"), QStringLiteral("turnover-dynamics"));
    EXPECT_TRUE(dynamics.contains(QRegularExpression(QStringLiteral("\\.ИП Покупатель\\s.*1710\\.00"))))
        << dynamics.toStdString();
    // ---- end of the buyers' debts by invoice ----
    // ЩВК's CSV of the same two lines in both modes; its document's sales
    // come from the database only.
    QString scvkXml;
    const MakerSet scvk = ScvkSet(walk, m, walk.workFolder() + QStringLiteral("/scvk"), &scvkXml);
    EXPECT_EQ(scvk.files.size(), 2) << scvk.files.join(' ').toStdString();
    EXPECT_TRUE(scvk.sales.contains(QStringLiteral(";960.00;3;")) && scvk.sales.contains(QStringLiteral(";750.00;5;")))
        << scvk.sales.toStdString();
    EXPECT_EQ(scvkXml.contains(QStringLiteral("<Sale ")), walk.mode() == Walk::Mode::Sql) << scvkXml.toStdString();
    // The distributor's exchange files of the last 30 days: the day's
    // invoice as a sale of its two lines, in both modes.
    const MakerSet zqx = ZqxFiles(walk, m, walk.workFolder() + QStringLiteral("/zqx"));
    EXPECT_EQ(zqx.files.size(), 27) << zqx.files.join(' ').toStdString();
    const QString zqxDay = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(zqx.sales.contains(QStringLiteral("|1003|") + zqxDay + QStringLiteral("|1710.00|||") + zqxDay))
        << zqx.sales.toStdString();
    EXPECT_TRUE(zqx.sales.contains(QStringLiteral("|1002|3.000|320.00||")) &&
                zqx.sales.contains(QStringLiteral("|1001|5.000|150.00||")))
        << zqx.sales.toStdString();
    // The brewery's stock statement over the same period: the goods sold
    // by invoice and at the till, in packages of one, closing at the stock
    // the list showed after the sales, and the totals.
    const QStringList brewery = BreweryStock(walk, m);
    EXPECT_TRUE(brewery.contains(QStringLiteral("Кофе|4|36")) && brewery.contains(QStringLiteral("Чай|7|43")))
        << brewery.join('\n').toStdString();
    EXPECT_TRUE(!brewery.isEmpty() && brewery.back().startsWith(QStringLiteral("|")))
        << brewery.join('\n').toStdString();
    // The universal sales report lists the same two lines, one row each,
    // with the invoice's number and buyer in its table.
    QString universalGrid;
    const QString universal = UniversalSales(walk, m, &universalGrid);
    EXPECT_TRUE(universal.contains(QStringLiteral("960.00")) && universal.contains(QStringLiteral("750.00")))
        << universal.toStdString();
    EXPECT_EQ(universalGrid.count(QStringLiteral("|1|ИП Покупатель|")), 2) << universalGrid.toStdString();


    // ---- The warehouse's account card and the supplier's settlement ----
    // The card of the default warehouse from its menu row: the invoice goes
    // out of the account at accounting prices.
    const QString account = SettlementSheet(walk, m, "MenuMoveSh", QStringLiteral("TFormMoveSh"), QStringLiteral("account-card"));
    EXPECT_TRUE(account.contains(QStringLiteral(" Карточка расчетов по учетному счету "))) << account.toStdString();
    EXPECT_TRUE(account.contains(QRegularExpression(QStringLiteral("\\|расх\\.нк\\. N 1 / "))))  << account.toStdString();
    // The supplier's settlement, a report of the data files, where the menu
    // has it: the receipt of 13000.00 is owed.
    QAction* pst = MenuItem(m, "MenuRepPst");
    ASSERT_NE(pst, nullptr);
    EXPECT_EQ(pst->isVisible(), walk.mode() == Walk::Mode::File);
    if (pst->isVisible()) {
      const QString supplier = SettlementSheet(walk, m, "MenuRepPst", QStringLiteral("TFormRepPst"), QStringLiteral("supplier-report"));
      EXPECT_TRUE(supplier.contains(QRegularExpression(QStringLiteral("\\s+1\\s+13000\\.00\\s+-\\s+-\\s+-\\s+\\d+\\.00"))))
          << supplier.toStdString();
    }
    // ---- end of the account card ----

    // ---- The tax books and the firm's results ----
    // The older sales book and the profit and loss read the data files;
    // SQL mode leaves them out of its menu.
    QAction* dopRep = MenuItem(m, "MenuDopRep");
    ASSERT_NE(dopRep, nullptr);
    EXPECT_EQ(dopRep->isVisible(), walk.mode() == Walk::Mode::File);
    if (walk.mode() == Walk::Mode::File) {
      const QString book = SettlementSheet(walk, m, "MenuSaleBook", QStringLiteral("TFormRepSaleBook"), QStringLiteral("older-sales-book"));
      EXPECT_TRUE(book.contains(QRegularExpression(QStringLiteral("ИП Покупатель\\|[^\\n]*\\|\\s+1710\\.00\\|"))))
          << book.toStdString();
      const QString pl = SettlementSheet(walk, m, "MenuBalans2", QStringLiteral("TFormRepBalans2"), QStringLiteral("profit-and-loss"));
      // The buyers' invoice at its purchase value among the costs of the
      // group list "103;" the window offers first.
      EXPECT_TRUE(pl.contains(QStringLiteral(" Издержки обращения              1100.00"))) << pl.toStdString();
    }
    // ---- end of the tax books ----

    // ---- The sales book of the month, switched on without a restart: its
    // page heading and the day's invoices (the buyer's 1710.00, the till's
    // cash sale of 600.00 to the one-time buyer) ----
    {
      const QString book = SalesBookOfTheMonth(walk, m);
      EXPECT_TRUE(book.contains(QStringLiteral("страница _____"))) << book.toStdString();
      EXPECT_TRUE(book.contains(QStringLiteral("Наименование покупателя"))) << book.toStdString();
      EXPECT_TRUE(book.contains(QRegularExpression(QStringLiteral("\\|ИП Покупатель\\s+\\|[^\\n]*\\|\\s*1710\\.00\\|"))))
          << book.toStdString();
      EXPECT_TRUE(book.contains(QRegularExpression(QStringLiteral("\\|Разовый клиент\\s+\\|[^\\n]*\\|\\s*600\\.00\\|"))))
          << book.toStdString();
      // 1710.00 + 600.00, the page's and the book's totals.
      EXPECT_EQ(book.count(QRegularExpression(QStringLiteral("Всего   \\|\\s+2310\\.00\\|"))), 2) << book.toStdString();
    }
    // ---- end of the sales book ----

    // ---- the accounting export switched on for the next start ----
    SwitchOnAccountingExport(walk, m);
    // ---- end ----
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
      // The invoice and its forwarder are kept (the till's sales after it).
      EXPECT_EQ(DispatchJournal(walk, m).value(0), QStringLiteral("1|экспедитор 1"));
      // ---- the day's invoice goes to the accounting program ----
      QWidget* sale = Invoice(walk, m, QStringLiteral("Покупатели"), QStringLiteral("ИП Покупатель"),
                              {{QStringLiteral("1001"), QStringLiteral("Чай"), QStringLiteral("2")},
                               {QStringLiteral("1002"), QStringLiteral("Кофе"), QStringLiteral("1")}},
                              {QStringLiteral("Кофе"), QStringLiteral("1"), QStringLiteral("320")});
      ASSERT_NE(sale, nullptr);
      const QStringList wanted{QStringLiteral("ИП Покупатель"), QStringLiteral("Кофе 1.00 320.00"),
                               QStringLiteral("Чай 2.00 150.00")};
      EXPECT_EQ(AddInvoiceTo1CBatch(walk, sale), wanted);
      sale->close();
      EXPECT_EQ(CopyBatchTo1C(walk, m), wanted);
      // ---- end of the accounting export ----
    });
    EXPECT_EQ(again, 0);

  }
  // ---- The tax e-document: the day's first invoice as the transfer document
  // the document operator's software takes from its folder, read back by an
  // XML reader of its own.
  if (!::testing::Test::HasFailure()) {
    const QString folder = walk.workFolder() + QStringLiteral("/edo");
    QString file;
    EXPECT_EQ(walk.run([&](shell::TMainF& m) { file = TransferDocument(walk, m, 1, folder); }), 0);
    ASSERT_FALSE(file.isEmpty()) << "no transfer document was written";
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("ON_NSCHFDOPPR_")));
    QProcess py;
    py.start(QStringLiteral("python3"),
             {QString::fromUtf8(qgetenv("LMW_SOURCE_DIR")) + QStringLiteral("/tests/exchange/statesys/read_edoc.py"), file,
              QStringLiteral("Документ/СвСчФакт/СвПокуп/ИдСв/СвЮЛУч@НаимОрг"),
              QStringLiteral("Документ/ТаблСчФакт/ВсегоОпл@СтТовУчНалВсего"),
              QStringLiteral("Документ/ТаблСчФакт/СведТов[2]@НаимТов")});
    ASSERT_TRUE(py.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()),
              QStringLiteral("[ИП Покупатель]\n[1710.00]\n[Чай]\n"));
    // The tax service's published schemas of the form take the file as it is
    // (both revisions of its version the operators accept).
    for (const QString& xsd : {QStringLiteral("ON_NSCHFDOPPR_1_997_01_05_01_01.xsd"),
                               QStringLiteral("ON_NSCHFDOPPR_1_997_01_05_01_03.xsd")}) {
      QProcess lint;
      lint.start(QStringLiteral("xmllint"),
                 {QStringLiteral("--noout"), QStringLiteral("--schema"),
                  QString::fromUtf8(qgetenv("LMW_SOURCE_DIR")) + QStringLiteral("/tests/fixtures/xsd/fns/") + xsd, file});
      ASSERT_TRUE(lint.waitForFinished(60000));
      EXPECT_EQ(lint.exitCode(), 0) << xsd.toStdString() << "\n" << lint.readAllStandardError().toStdString();
    }
  }
  // ---- end of the tax e-document
  // ---- The retail chain's order: its workbook, written by the chain's own
  // spreadsheet program, taken by the 9x7 order watcher into a posted
  // invoice for the walk's buyer in one cycle; the stock list shows it (the
  // tea the till left, 40, less the invoice sent to the accounting program
  // and this order's 2 each).
  if (!::testing::Test::HasFailure()) {
    const QString folder = walk.workFolder() + QStringLiteral("/orders9x7");
    QDir().mkpath(folder);
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import openpyxl,sys\nwb=openpyxl.Workbook()\nws=wb.active\n"
                             "for i in range(3): ws.append(['Заказ'])\nws['D4']='SHOP1'\n"
                             "ws.append([1,None,None,'Чай',2,None,150,None,None,None,sys.argv[2]])\n"
                             "wb.save(sys.argv[1])\n"),
              folder + QStringLiteral("/order.xlsx"), barCode});
    ASSERT_TRUE(py.waitForFinished());
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    QStringList journal;
    EXPECT_EQ(walk.run([&](shell::TMainF& m) {
      journal = OrderWorkbookToInvoice(walk, m, folder, QStringLiteral("shop1"), 1003);
      const QString stock = StockList(walk, m, QStringLiteral("Основной склад"));
      EXPECT_TRUE(StockLine(stock, QStringLiteral("Чай")).startsWith(QStringLiteral("2.Чай 36 0 36 150.00")))
          << stock.toStdString();
    }), 0);
    ASSERT_EQ(journal.size(), 1) << journal.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(journal[0].contains(QStringLiteral("|ИП Покупатель|300.00|"))) << journal[0].toStdString();
    EXPECT_FALSE(journal[0].startsWith(QStringLiteral("0|"))) << journal[0].toStdString();
  }
  // ---- end of the retail chain's order
  // ---- The sales-force system ОПТИМУМ: its window from the menu, the set
  // written into a folder of the walk; the goods of the program's own data
  // among its goods lines.
  if (!::testing::Test::HasFailure()) {
    QStringList items;
    EXPECT_EQ(walk.run([&](shell::TMainF& m) {
      items = CdcExportFromMenu(walk, m, walk.workFolder() + QStringLiteral("/optimum"));
    }), 0);
    EXPECT_FALSE(items.filter(QStringLiteral("|Чай|Чай|1|")).isEmpty()) << items.join(QLatin1Char('\n')).toStdString();
  }
  // The SalesWorks window from its menu item: its dBase goods table, marked
  // Windows-1251, holds the tea.
  if (!::testing::Test::HasFailure()) {
    QByteArray goods;
    EXPECT_EQ(walk.run([&](shell::TMainF& m) {
      goods = SalesWorksExportFromMenu(walk, m, walk.workFolder() + QStringLiteral("/salesworks"));
    }), 0);
    EXPECT_EQ(goods.size() > 32 ? uint8_t(goods[29]) : 0, 201);
    EXPECT_TRUE(goods.contains("\xD7\xE0\xE9"));  // "Чай" in Windows-1251
  }
  // ---- end of the sales-force system
  // ---- An invoice filled from the buyer's order workbook through the goods
  // list's "Импорт", saved and posted; the stock list shows the sale (the
  // tea the chain's order left, 36, and the coffee, 34, less 3 and 1).
  if (!::testing::Test::HasFailure()) {
    EXPECT_EQ(walk.run([&](shell::TMainF& m) {
      const QStringList lines = InvoiceFromWorkbook(walk, m, QStringLiteral("Покупатели"), QStringLiteral("ИП Покупатель"),
                                                    walk.workFolder() + QStringLiteral("/order-import.xlsx"),
                                                    {{1001, 3}, {1002, 1}});
      EXPECT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
      const QString stock = StockList(walk, m, QStringLiteral("Основной склад"));
      EXPECT_TRUE(StockLine(stock, QStringLiteral("Чай")).startsWith(QStringLiteral("2.Чай 33 0 33 150.00")))
          << stock.toStdString();
      EXPECT_TRUE(StockLine(stock, QStringLiteral("Кофе")).startsWith(QStringLiteral("1.Кофе 33 0 33 300.00")))
          << stock.toStdString();
    }), 0);
  }
  // ---- end of the invoice from the order workbook
  // ---- Production: with the acts switched on, an act of the data folder
  // hands a coffee made of 2 teas over to the shop; the database's menu has
  // no acts.
  if (!::testing::Test::HasFailure()) {
    walk.keys = QStringList{QStringLiteral("MASTER")};  // the configuration's service item
    EXPECT_EQ(walk.run([&](shell::TMainF& m) { SwitchOnActs(walk, m); }), 0);
    walk.keys.clear();
    EXPECT_EQ(walk.run([&](shell::TMainF& m) {
      QAction* acts = MenuItem(m, "MenuWork");
      ASSERT_NE(acts, nullptr);
      EXPECT_EQ(acts->isVisible(), walk.mode() == Walk::Mode::File);
      if (walk.mode() != Walk::Mode::File) return;
      const QString act = ProductionAct(walk, m, QStringLiteral("Кофе"), QStringLiteral("1"), QStringLiteral("Чай"),
                                        QStringLiteral("2"));
      EXPECT_TRUE(act.contains(QStringLiteral(" Принял Магазин /1/"))) << act.toStdString();
      const QString shop = StockList(walk, m, QStringLiteral("Магазин"));
      EXPECT_TRUE(StockLine(shop, QStringLiteral("Кофе")).startsWith(QStringLiteral("1.Кофе 1 0 1 ")))
          << shop.toStdString();
      const QString main = StockList(walk, m, QStringLiteral("Основной склад"));
      // 33 teas after the workbook's invoice, 2 of them into the coffee.
      EXPECT_TRUE(StockLine(main, QStringLiteral("Чай")).startsWith(QStringLiteral("2.Чай 31 0 31 150.00")))
          << main.toStdString();
    }), 0);
  }
  // ---- end of production
  // ---- The exchange with ST-Чикаго: in file mode the main warehouse's goods
  // and stock go to an exchange folder (the tea production left, 31); the
  // database keeps no such files and its menu offers no such item.
  if (!::testing::Test::HasFailure()) {
    const QString folder = walk.workFolder() + QStringLiteral("/chicago");
    QDir().mkpath(folder);
    EXPECT_EQ(walk.run([&](shell::TMainF& m) {
      const int before = int(walk.boxes().shown.size());
      if (walk.mode() == Walk::Mode::File) {
        const QString rests = ChicagoRests(walk, m, folder, QStringLiteral("Основной склад"));
        EXPECT_TRUE(rests.contains(QStringLiteral("<quantity>31</quantity>"))) << rests.toStdString();
        EXPECT_FALSE(rests.contains(QStringLiteral("<debts>"))) << rests.toStdString();  // not ticked
        ASSERT_GT(walk.boxes().shown.size(), before);
        EXPECT_EQ(walk.boxes().shown.back().text, QStringLiteral("Информация отправлена на КПК."));
      } else {
        QAction* item = MenuItem(m, "MenuPortalDeduza");
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isEnabled() && item->isVisible());
      }
    }), 0);
  }
  // ---- end of the ST-Чикаго exchange
  // ---- Selling by recipe: with the invoices by recipe switched on, a
  // coffee of one tea by its norm, on the finished products list, sold from
  // the main store: only the tea leaves it (31 to 30), the coffee's 33 stay;
  // the database's menu has no such invoices.
  if (!::testing::Test::HasFailure()) {
    walk.keys = QStringList{QStringLiteral("MASTER")};
    EXPECT_EQ(walk.run([&](shell::TMainF& m) { SwitchOnFood(walk, m); }), 0);
    walk.keys.clear();
    EXPECT_EQ(walk.run([&](shell::TMainF& m) {
      QAction* food = MenuItem(m, "MenuNklFood");
      ASSERT_NE(food, nullptr);
      EXPECT_EQ(food->isVisible(), walk.mode() == Walk::Mode::File);
      if (walk.mode() != Walk::Mode::File) return;
      FoodNorm(walk, m, QStringLiteral("Кофе"), QStringLiteral("Чай"), QStringLiteral("1"));
      FoodListAdd(walk, m, QStringLiteral("Кофе"));
      const QString pdf = RecipeInvoice(walk, m, QStringLiteral("Кофе"), walk.workFolder() + QStringLiteral("/nklfood.pdf"));
      EXPECT_TRUE(pdf.contains(QStringLiteral("Накладная N 1"))) << pdf.toStdString();
      EXPECT_TRUE(pdf.contains(QStringLiteral("Кофе"))) << pdf.toStdString();
      const QString main = StockList(walk, m, QStringLiteral("Основной склад"));
      EXPECT_TRUE(StockLine(main, QStringLiteral("Чай")).startsWith(QStringLiteral("2.Чай 30 0 30 150.00")))
          << main.toStdString();
      EXPECT_TRUE(StockLine(main, QStringLiteral("Кофе")).startsWith(QStringLiteral("1.Кофе 33 0 33 300.00")))
          << main.toStdString();
    }), 0);
  }
  // ---- end of selling by recipe
  // ---- A sales representative's handheld order: "Монитор - 1" takes the
  // order file of 2 teas for the walk's buyer into a posted invoice in one
  // check cycle; the dispatch journal lists it and the stock list shows the
  // tea less the order.
  if (!::testing::Test::HasFailure()) {
    EXPECT_EQ(walk.run([&](shell::TMainF& m) {
      const auto tea = [&] {
        const QString line = StockLine(StockList(walk, m, QStringLiteral("Основной склад")), QStringLiteral("Чай"));
        return line.section(QLatin1Char(' '), 1, 1).toInt();
      };
      const int before = tea();
      const QStringList journal =
          HandheldOrderToInvoice(walk, m, walk.workFolder() + QStringLiteral("/handheld/rep1"), 1003, 1001, 2, 150);
      ASSERT_EQ(journal.size(), 1) << journal.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(journal[0].contains(QStringLiteral("|ИП Покупатель (rep1)|300.00|"))) << journal[0].toStdString();
      const QString number = journal[0].section(QLatin1Char('|'), 0, 0);
      EXPECT_NE(number.toInt(), 0) << journal[0].toStdString();
      bool listed = false;
      for (const QString& r : DispatchJournal(walk, m)) listed |= r.section(QLatin1Char('|'), 0, 0) == number;
      EXPECT_TRUE(listed) << number.toStdString();
      EXPECT_EQ(tea(), before - 2);
    }), 0);
  }
  // ---- end of the handheld order
  // ---- The handheld package out: the representative's package written into
  // the handheld's folder holds the main warehouse's goods at their prices and
  // with the stock the list shows. Worked by hand: the tea's 40 after the
  // first day less the accounting invoice's 2, the chain's order's 2, the
  // workbook invoice's 3 and the handheld order's 2 is 31, in file mode 2
  // more into the coffee and 1 sold by recipe, 28; the coffee's 35 less the
  // two invoices' 1 each is 33.
  if (!::testing::Test::HasFailure()) {
    EXPECT_EQ(walk.run([&](shell::TMainF& m) {
      const QStringList out = HandheldPackageOut(walk, m, QStringLiteral("Покупатели"), walk.workFolder() + QStringLiteral("/handheld/out"));
      const QString tea = walk.mode() == Walk::Mode::File ? QStringLiteral("28") : QStringLiteral("31");
      ASSERT_FALSE(out.isEmpty());
      const QStringList files = out[0].section(QLatin1Char('|'), 1).split(QLatin1Char(' '));
      for (const char* f : {"price.zz", "baza_in.zz", "klient_in.zz", "dolg_in.zz", "s-config.zz"})
        EXPECT_TRUE(files.contains(QLatin1String(f))) << f << " " << out[0].toStdString();
      EXPECT_EQ(out.mid(1).join(QLatin1Char('\n')).toStdString(),
                (QStringLiteral("price.zz|1002|Кофе|33.000|300.00\nprice.zz|1001|Чай|") + tea +
                 QStringLiteral(".000|150.00\nclients|ИП Покупатель"))
                    .toStdString());
      const QString stock = StockList(walk, m, QStringLiteral("Основной склад"));
      EXPECT_TRUE(StockLine(stock, QStringLiteral("Чай")).startsWith(QStringLiteral("2.Чай ") + tea + QLatin1Char(' ')))
          << stock.toStdString();
      EXPECT_TRUE(StockLine(stock, QStringLiteral("Кофе")).startsWith(QStringLiteral("1.Кофе 33 "))) << stock.toStdString();
    }), 0);
  }
  // ---- end of the handheld package
  // ---- The order batches of the data folder: the walk keeps no orders, so
  // the day's run finds none; the month's posted invoices are counted for
  // printing. The database's menu has neither item.
  if (!::testing::Test::HasFailure()) {
    EXPECT_EQ(walk.run([&](shell::TMainF& m) {
      if (walk.mode() != Walk::Mode::File) {
        QAction* item = MenuItem(m, "MenuAutoZ");
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isVisible());
        return;
      }
      const QStringList lines = OrderBatchesFromMenu(walk, m);
      ASSERT_EQ(lines.size(), 2);
      EXPECT_EQ(lines[0], QStringLiteral("Начало обработки ! Количество документов 0"));
      EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Начало печати ! Количество документов "))) << lines[1].toStdString();
      EXPECT_GT(lines[1].section(QLatin1Char(' '), -1).toInt(), 0) << lines[1].toStdString();
    }), 0);
  }
  // ---- end of the order batches
  // ---- A transfer of 1 coffee from the main warehouse to the shop's
  // account; the stock check of the service menu then finds the current
  // stock agreeing with the movements and changes nothing: both stock
  // lists read the same before and after it.
  if (!::testing::Test::HasFailure()) {
    EXPECT_EQ(walk.run([&](shell::TMainF& m) {
      // The goods' quantity over all its lines (a batch per price).
      auto sum = [](const QString& text, const QString& goods) {
        int n = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
          if (line.contains(QLatin1Char('.') + goods + QLatin1Char('_')))
            n += QString(line).remove(QLatin1Char('_')).simplified().section(QLatin1Char(' '), 1, 1).toInt();
        return n;
      };
      // Each list is read once its accounts picker has gone.
      auto list = [&](const QString& account) {
        const QString text = StockList(walk, m, account);
        EXPECT_TRUE(Walk::until([] { return TopWindow(QStringLiteral("TFormKlient")) == nullptr; }, 5000));
        return text;
      };
      auto qty = [&](const QString& account, const QString& goods) { return sum(list(account), goods); };
      const int main = qty(QStringLiteral("Основной склад"), QStringLiteral("Кофе"));
      const int shop = qty(QStringLiteral("Магазин"), QStringLiteral("Кофе"));
      EXPECT_GT(main, 0);
      EXPECT_EQ(Transfer(walk, m, QStringLiteral("Магазин"), QStringLiteral("Кофе"), QStringLiteral("1")),
                QStringLiteral("Перемещение сделано"));
      const QString mainAfter = list(QStringLiteral("Основной склад"));
      const QString shopAfter = list(QStringLiteral("Магазин"));
      EXPECT_EQ(sum(mainAfter, QStringLiteral("Кофе")), main - 1) << mainAfter.toStdString();
      EXPECT_EQ(sum(shopAfter, QStringLiteral("Кофе")), shop + 1) << shopAfter.toStdString();
      const QString protocol = StockCheck(walk, m);
      EXPECT_FALSE(protocol.isEmpty());
      EXPECT_TRUE(protocol.contains(QStringLiteral("Текущие и оборотные остатки совпадают."))) << protocol.toStdString();
      for (const QString& goods : {QStringLiteral("Кофе"), QStringLiteral("Чай")}) {
        EXPECT_EQ(StockLine(list(QStringLiteral("Основной склад")), goods), StockLine(mainAfter, goods));
        EXPECT_EQ(StockLine(list(QStringLiteral("Магазин")), goods), StockLine(shopAfter, goods));
      }
      ::testing::Test::RecordProperty("stock-check", protocol.toStdString());
    }), 0);
  }
  // ---- end of the transfer and the stock check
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
