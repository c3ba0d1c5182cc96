// The batch of orders and the batch printing of posted invoices on a data
// folder the program made itself (goods from 1001, the first card in stock,
// documents of yesterday and today, a second account): a buyer's order
// entered in the invoice editor made into a posted invoice, read back by
// fixture/folder.py; the period's three invoices printed through one print
// form in the order of date and number; the figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "OrderTestSupport.h"
#include "base/text/CodePage.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/orders/batch/AutoBatch.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"

namespace lmw::test {
namespace {

using namespace lmw::orders;

class ProgramFolderAutoPrint : public ProgramFolderExchange {
 protected:
  // The folder's invoices as the outside reader finds them.
  QJsonArray invoices() {
    return QJsonDocument::fromJson(readFile(description())).object()[QStringLiteral("invoices")].toArray();
  }
  // The main warehouse's stock of a goods code, as the outside reader finds it.
  double stock(double code) {
    const QJsonObject d = QJsonDocument::fromJson(readFile(description())).object();
    for (const QJsonValue& c : d[QStringLiteral("stock")].toArray())
      if (c[QStringLiteral("model")].toDouble() == code) return c[QStringLiteral("kol")][QStringLiteral("0")].toDouble();
    ADD_FAILURE() << "no card " << code;
    return -1;
  }
};

// Today the buyer orders 2 teas and a coffee (order number 4, after the
// three invoices); the batch of the day makes invoice 5 of them, posted:
// tea 7 - 2 = 5, coffee 18 - 1 = 17 on the main warehouse; the order stays
// an unposted order and is in the done list, so a run that goes on finds
// nothing, and yesterday's batch has no order at all.
TEST_F(ProgramFolderAutoPrint, TheDaysOrderBecomesAPostedInvoiceOfTheFoldersGoods) {
  ASSERT_NO_FATAL_FAILURE(order({{1001, QStringLiteral("2")}, {1002, QStringLiteral("1")}}, 1002));
  ASSERT_DOUBLE_EQ(stock(1001), 7);
  ASSERT_DOUBLE_EQ(stock(1002), 18);
  QStringList log;
  AutoOrderOptions o;
  o.day = QDate(2024, 3, 14);
  o.log = [&](const QString& l) { log << l; };
  EXPECT_EQ(RunOrders(o, true), 0);
  o.day = QDate(2024, 3, 15);
  log.clear();
  EXPECT_EQ(RunOrders(o, true), 1);
  EXPECT_EQ(log, (QStringList{QStringLiteral("Начало обработки ! Количество документов 1"),
                              QStringLiteral("Конец обработки !")}));
  const QJsonArray inv = invoices();
  ASSERT_EQ(inv.size(), 5);
  const QJsonObject ord = inv[3].toObject(), made = inv[4].toObject();
  EXPECT_EQ(ord[QStringLiteral("n")].toInt(), 4);
  EXPECT_EQ(ord[QStringLiteral("f1")].toInt(), 0);  // the order is not posted
  EXPECT_EQ(made[QStringLiteral("n")].toInt(), 5);
  EXPECT_EQ(made[QStringLiteral("kod")].toInt(), 1002);
  EXPECT_NE(made[QStringLiteral("f1")].toInt(), 0);
  EXPECT_NE(made[QStringLiteral("f2")].toInt(), 0);
  EXPECT_EQ(made[QStringLiteral("d")].toInt(), 15);
  std::map<double, double> lines;
  for (const QJsonValue& l : made[QStringLiteral("lines")].toArray())
    lines[l[QStringLiteral("nn")].toDouble()] += l[QStringLiteral("kol")].toDouble();
  EXPECT_EQ(lines, (std::map<double, double>{{1001, 2}, {1002, 1}}));
  EXPECT_DOUBLE_EQ(stock(1001), 5);
  EXPECT_DOUBLE_EQ(stock(1002), 17);
  EXPECT_EQ(ReadDoneList(), (std::set<int32_t>{4}));

  log.clear();
  EXPECT_EQ(RunOrders(o, false), 0);
  EXPECT_EQ(invoices().size(), 5);
}

// Yesterday's invoice to the buyer, then today's to the buyer and to the
// one-time buyer; the transfer is no sales invoice.
TEST_F(ProgramFolderAutoPrint, ThePeriodsInvoicesPrintByDateAndNumber) {
  std::vector<int32_t> order;
  for (const Naklad_1& h : DocumentsToPrint(QDate(2024, 3, 14), QDate(2024, 3, 16), 0)) order.push_back(h.n());
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3}));
  order.clear();
  for (const Naklad_1& h : DocumentsToPrint(QDate(2024, 3, 15), QDate(2024, 3, 16), 0)) order.push_back(h.kod());
  EXPECT_EQ(order, (std::vector<int32_t>{1002, 1001}));

  // A form of the document's number in the folder's own form folder.
  print::CurBlankKind() = kBlankNkl;
  print::TBlankRec e = print::AddBlankEntry(false, 1);
  e.BRec.BName = QStringLiteral("Счет");
  e.BRec.FName = globals().DirFdir + QStringLiteral("/sf-test.txt");
  print::WriteBlankEntry(e);
  writeFile(e.BRec.FName, cp::toCp1251(QStringLiteral("Документ #N\r\nНАЧАЛО N = ДОК_НОМ(0); КОНЕЦ")));
  AutoPrintOptions o;
  o.first = QDate(2024, 3, 14);
  o.last = QDate(2024, 3, 16);
  o.blankFile = e.BRec.FName;
  const PrintedBatch b = printBatch(o);
  EXPECT_EQ(b.count, 3);
  EXPECT_EQ(b.log, (QStringList{QStringLiteral("Начало печати ! Количество документов 3"),
                                QStringLiteral("Конец печати ! Количество документов 3")}));
  EXPECT_EQ(b.texts, (QStringList{QStringLiteral("Документ 1"), QStringLiteral("Документ 2"), QStringLiteral("Документ 3")}));
}

}  // namespace
}  // namespace lmw::test
