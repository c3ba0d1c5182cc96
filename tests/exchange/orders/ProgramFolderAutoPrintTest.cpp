// The batch printing of posted invoices on a data folder the program made
// itself (goods from 1001, the first card in stock, documents of yesterday
// and today, a second account): the period's three invoices printed
// through one print form to the PDF printer in the order of date and
// number, read back by pdftotext, the figures worked by hand.
#include <gtest/gtest.h>

#include "OrderTestSupport.h"
#include "base/CodePage.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/orders/batch/AutoBatch.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"

namespace lmw::test {
namespace {

using namespace lmw::orders;

class ProgramFolderAutoPrint : public ProgramFolderExchange {};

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
