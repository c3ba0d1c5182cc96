// The barcodes, the register and the control report of the powers of attorney.
#include <gtest/gtest.h>

#include "base/text/CodePage.h"
#include "base/Ean13.h"
#include "base/Globals.h"
#include "docs/trust/TrustPrint.h"
#include "platform/sys/Clock.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

// The code is 200, the kind, the number padded to eight digits and a check digit: kind 1 and
// number 123 give 2001 00000123 plus the check digit, which left(12) cuts off. A nine-digit number
// has no room in this layout, and the result is an empty string.
TEST(TrustPrint, BarcodesCarryTheKindAndTheNumber) {
  EXPECT_EQ(TrustBarCode(123, 1).left(12), "200100000123");
  EXPECT_EQ(TrustBarCode(123, 2).left(12), "200200000123");
  EXPECT_TRUE(TestBarCode13(TrustBarCode(123, 1)));
  EXPECT_EQ(TrustBarCode(123456789, 1), "");  // nine digits: none
}

// The clock stands at 20 March 2026, 10:00, and the control report decides what is overdue by it.
// The journal is a member, so a test adds its records, loads them and builds the list from the
// same object.
class TrustLists : public ::testing::Test {
 protected:
  ScopedGlobals keep;
  test::StoreFolder folder{9};
  sys::ScopedManualTime now{QDateTime(QDate(2026, 3, 20), QTime(10, 0))};
  TTrustJournal j;
  TDateTime day(int d) { return fromQDate(QDate(2026, 3, d)); }
  // ASSERT_TRUE needs a function returning void; when it fails it leaves add, not the calling
  // test. The dates are set after NewRecord because that fills in its own from the current day.
  void add(int dl, int d, int until, int status, double sum, const char* plat, const char* dlName) {
    TTrustRec r = TTrustJournal::NewRecord("5", 0);
    r.setDat(day(d));
    r.setDatE(day(until));
    r.setKodDL(dl);
    r.setStatus(status);
    r.setDocSum(sum);
    r.setNamePlat(plat);
    r.setNameDL(dlName);
    ASSERT_TRUE(j.Accept(r, -1));
  }
  // Empty lines are kept here, so fixed positions such as all[1] and one[7] count the blank lines
  // of the heading too.
  QStringList lines(const QString& p) { return cp::fromCp1251(test::readFile(p)).split("\r\n"); }
};

// The start of the period is included and its end is not: from the 20th to the 21st gives 50.50 +
// 70 = 120.50, while from the 20th to the 20th gives nothing, though two records bear that date.
// Person code -10 stands for everyone.
TEST_F(TrustLists, TheRegisterListsThePeriodAndPerson) {
  add(5, 19, 25, 0, 100, "Ромашка", "Петров");
  add(5, 20, 25, 0, 50.5, "Лютик", "Петров");
  add(6, 20, 25, 0, 70, "Василёк", "Сидоров");
  j.Load();
  const QStringList all = lines(BuildTrustRegister(j, {day(20), day(21), -10, "(все)"}));
  EXPECT_EQ(all[1], " Реестр доверенностей выданных (все)");
  EXPECT_EQ(all[2], " с 20.03.2026 по 21.03.2026.");
  EXPECT_TRUE(all.contains("   Всего доверенностей 2 на сумму 120.50 получил ________________________"))
      << all.join('\n').toStdString();
  // For person 5 the 19th and the 20th both fall in: 100 + 50.50 = 150.50.
  const QStringList one = lines(BuildTrustRegister(j, {day(19), day(21), 5, "Петров"}));
  EXPECT_TRUE(one.contains("   Всего доверенностей 2 на сумму 150.50 получил ________________________"));
  // Index 7 is the first row after the heading.
  EXPECT_TRUE(one[7].endsWith(" Ромашка")) << one[7].toStdString();
  EXPECT_TRUE(one[7].startsWith("        1 19.03.2026      100.00")) << one[7].toStdString();
  const QStringList none = lines(BuildTrustRegister(j, {day(20), day(20), -10, "(все)"}));
  EXPECT_TRUE(none.contains("   Всего доверенностей 0 на сумму 0.00 получил ________________________"));
}

// With the flag true only the overdue power is listed, with it false the valid one as well. The
// second total is 100 + 200 = 300, the same as the sum of the returned power, so it is the count
// of 2 that shows the returned one stayed out.
TEST_F(TrustLists, TheControlReportKeepsTheIssuedAndOverdueOnes) {
  add(5, 10, 20, 0, 100, "Ромашка", "Петров");   // valid until today: overdue from today's start
  add(5, 10, 25, 0, 200, "Лютик", "Петров");     // still valid
  add(5, 10, 15, 1, 300, "Василёк", "Петров");   // returned: never listed
  j.Load();
  std::vector<QStringList> table;
  const QStringList overdue = lines(BuildTrustControl(j, -10, "(все)", true, &table));
  EXPECT_EQ(overdue[1], " Список выданных и просроченных доверенностей (все)");
  EXPECT_TRUE(overdue.contains("   Всего доверенностей 1 на сумму 100.00")) << overdue.join('\n').toStdString();
  // The table holds a heading row and one row for each power listed.
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0][6], "Доверенное лицо");
  EXPECT_EQ(table[1][5], "Ромашка");
  const QStringList issued = lines(BuildTrustControl(j, 5, "Петров", false, &table));
  EXPECT_TRUE(issued.contains("   Всего доверенностей 2 на сумму 300.00"));
  // A heading and two rows: the table passed in again was refilled, not added to, or there would
  // be five.
  EXPECT_EQ(table.size(), 3u);
}

}  // namespace
}  // namespace lmw

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "docs/trust/TrustedPersons.h"
#include "docs/trust/ui/FormMagTrust.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"

namespace lmw {
namespace {

// Gives back the standard output alone. A tool that is not installed or fails yields an empty
// string, which the caller notices when the expected text is absent. The wait ends after 60
// seconds.
QString trustPrintRun(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The form is printed to a PDF and read back by outside programs, so pdftotext, pdfinfo, pdftoppm
// and zbarimg must be on the path.
TEST(TrustForm, TheTextFormPrintsItsLinesAndBothBarcodesRead) {
  ScopedGlobals keep;
  test::StoreFolder folder{9};
  QTemporaryDir pdf;
  printer::currentPrinter().setPdfFolder(pdf.path());
  printer::currentPrinter().refresh();
  ASSERT_TRUE(printer::currentPrinter().setPrinterName("PDF"));
  TTrustedPersons persons;
  // This code has to equal the one given to setKodDL below: the position and passport on the form
  // are found in this list through it.
  persons.List.push_back(TRecDL::CreateNew(20000, "Петров П.П.", "водитель", "4501 123456", "ОВД", "01.02.2003", ""));
  TTrustRec t = TTrustJournal::NewRecord("5", 0);
  t.setN(123);
  t.setKodDL(20000);
  t.setDocSum(1500);
  t.setNamePlat("Ромашка");
  const std::vector<TrustFormLine> lines = TrustFormLines(t, persons);
  EXPECT_EQ(lines[0].barcode, TrustBarCode(123, 1));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const TrustFormLine& l) { return l.text == "Паспорт : 4501 123456"; }));
  ASSERT_TRUE(PrintTrustPrinter(t, persons));
  const auto journal = printer::readPdfJournal(pdf.path());
  ASSERT_FALSE(journal.empty());
  // The last journal entry belongs to the print just made.
  const QString file = journal.back().value("file").toString();
  const QString text = trustPrintRun("pdftotext", {"-layout", file, "-"});
  // The printed number is padded to twelve digits, the one in the barcode to eight.
  EXPECT_TRUE(text.contains("Доверенность № 000000000123")) << text.toStdString();
  EXPECT_TRUE(text.contains("линия отреза"));
  EXPECT_TRUE(text.contains("водитель Петров П.П."));
  EXPECT_TRUE(trustPrintRun("pdfinfo", {file}).contains("Лисмар : печать доверенностей."));
  // The page is drawn at 200 dots per inch for the barcode reader. pdftoppm adds the page number
  // to the given prefix, hence page-1.png below, and both codes must be on that first page.
  trustPrintRun("pdftoppm", {"-r", "200", "-png", file, QDir(pdf.path()).filePath("page")});
  const QString codes = trustPrintRun("zbarimg", {"-q", QDir(pdf.path()).filePath("page-1.png")});
  EXPECT_TRUE(codes.contains(TrustBarCode(123, 1))) << codes.toStdString();
  EXPECT_TRUE(codes.contains(TrustBarCode(123, 2))) << codes.toStdString();
  // The temporary folder disappears with this test but the current printer stays, so it must not
  // keep the path.
  printer::currentPrinter().setPdfFolder({});
}

}  // namespace
}  // namespace lmw
