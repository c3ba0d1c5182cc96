// The journal's cash receipt order and invoice-factura marks in file mode
// and the order printed to the PDF printer, read back with pdftotext.
#include <QProcess>
#include <QDateEdit>
#include <QFile>
#include <QTemporaryDir>

#include "base/text/CodePage.h"

#include "docs/DocsFixture.h"
#include "docs/cash/journal/MagNkl.h"
#include "docs/cash/ui/FormMagNkl.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsMoney.h"

namespace lmw::test {
namespace {

// Each test appends invoices with invoice(), builds the journal with loaded(), marks or prints a
// row, then reads the stored header back with head(), so the checks see what reached the file and
// not only the journal's own rows.
class MagNklPrint : public DocsFile {
 protected:
  void SetUp() override {
    DocsFile::SetUp();
    globals().FlagSQL = false;
    globals().UseRub = true;
    source.add(1002, QStringLiteral("Покупатель"));
    TypedFile<TAccountRec> f(fileTable().balans);
    f.rewrite();
    // A single blank record leaves the invoices without payments when the journal loads.
    f.append(TAccountRec());
    f.close();
  }
  static Prihod_2 ln(double kol, double czg, double nds) {
    Prihod_2 t = line(201, QStringLiteral("Товар"), kol, czg);
    t.setPnds(nds);
    return t;
  }
  static void invoice(int32_t n, const QString& prim, uint8_t flag5, int32_t kod = 1002) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(kod);
    z.setD(12);
    z.setM(3);
    z.setG(24);
    z.setF2(true);
    z.setKurs(1);
    z.setFlag5(flag5);
    z.setPrim(prim);
    z.setDop_n(4711);
    z.setPl(QStringLiteral("Иванов Иван Иванович, паспорт 1234 567890"));
    // The first three prices are a net 100 plus their tax. The last two lines belong to none of
    // the three sums: were the rate 9.99 taken for 10, the 10% sum would come out as 100 + 45.45.
    appendStoredInvoice(z, {ln(1, 110, 10), ln(1, 118, 18), ln(1, 120, 20), ln(1, 50, 0), ln(1, 50, 9.99)});
  }
  // The index is the record's position in the header file, which follows the order of the
  // invoice() calls.
  static Naklad_1 head(int i = 0) {
    TypedFile<Naklad_1> f(fileTable().nz_a);
    f.open();
    Naklad_1 z = f.read(i);
    f.close();
    return z;
  }
  TMagNkl loaded() {
    TMagNkl m;
    // From 15 March the default range is 1 March up to 1 April, so invoices dated the 12th are
    // listed.
    m.SetDefaultRange(fromQDate(QDate(2024, 3, 15)));
    // The read lock ends with this function, so the marks made later do not run under it.
    FlatStoreLocker lock(FlatLockRead);
    m.SetData();
    return m;
  }
};

TEST_F(MagNklPrint, OrderMarkOnceWithSuffixAndVatSums) {
  invoice(7, QStringLiteral("123456789012345678"), 0xA1);  // 18 characters, red and problem
  TMagNkl m = loaded();
  double s10 = 0, s18 = 0, s20 = 0;
  m.MarkPKO(0, true, false, s10, s18, s20);
  EXPECT_NEAR(s10, 100, 1e-9);
  EXPECT_NEAR(s18, 100, 1e-9);
  EXPECT_NEAR(s20, 100, 1e-9);
  Naklad_1 z = head();
  // The order mark adds bit 0x02 and leaves the others: 0xA1 becomes 0xA3.
  EXPECT_EQ(z.flag5(), 0xA3);
  // The 18 characters and the two of the suffix fill the 20 the stored note holds, so the date
  // survives only in the row's NewPrim.
  EXPECT_EQ(z.prim(), QStringLiteral("123456789012345678 П"));
  EXPECT_EQ(m.Rows[0].NewPrim, QStringLiteral("123456789012345678 П 15.03"));
  // Printed again: no second suffix; without VAT the sums are 0.
  m.MarkPKO(0, false, false, s10, s18, s20);
  // The variables still held 100 each from the first call, so zeros here show that MarkPKO resets
  // them.
  EXPECT_EQ(s10 + s18 + s20, 0);
  EXPECT_EQ(head().prim(), QStringLiteral("123456789012345678 П"));
}

TEST_F(MagNklPrint, MarkWithoutPrintingAndInvoiceFactura) {
  invoice(7, QStringLiteral("н"), 0x08);
  TMagNkl m = loaded();
  double s10, s18, s20;
  m.MarkPKO(0, false, true, s10, s18, s20);
  EXPECT_EQ(head().prim(), QStringLiteral("н П 15.03(БП)"));
  EXPECT_TRUE(m.MarkSF(0));
  // Both marks add to the old value: 0x08, then 0x02 for the order and 0x04 for the
  // invoice-factura.
  EXPECT_EQ(head().flag5(), 0x0E);
  // The note has 13 characters and the suffix with its full date 8; the 21st, the last digit of
  // the month, is cut.
  EXPECT_EQ(head().prim(), QStringLiteral("н П 15.03(БП) С 15.0"));
  // File mode: a second invoice-factura mark does nothing.
  EXPECT_FALSE(m.MarkSF(0));
  EXPECT_EQ(head().prim(), QStringLiteral("н П 15.03(БП) С 15.0"));
}

TEST_F(MagNklPrint, OrderToThePdfPrinter) {
  QTemporaryDir pdf;
  printer::currentPrinter().setPdfFolder(pdf.path());
  printer::currentPrinter().refresh();
  ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
  invoice(7, QString(), 0, 1001);
  TMagNkl m = loaded();
  double s10, s18, s20;
  // The marking call comes first because it fills the sums that PrintPKO takes.
  m.MarkPKO(0, true, false, s10, s18, s20);
  PrintPKO(m, 0, s10, s18, s20);
  const auto jobs = printer::readPdfJournal(pdf.path());
  // The printer is shared by the whole program, so the folder is reset; the files stay readable
  // until the QTemporaryDir goes out of scope.
  printer::currentPrinter().setPdfFolder({});
  printer::currentPrinter().refresh();
  ASSERT_EQ(jobs.size(), 1u);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {jobs[0].value(QStringLiteral("file")).toString(), QStringLiteral("-")});
  p.waitForFinished(30000);
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  // The order carries the additional number 4711, not the invoice's own 7.
  EXPECT_TRUE(text.contains(QStringLiteral("квитанция к приходному кассовому ордеру N 4711"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("ДЛЯ РЕГИСТРАЦИИ N 4711")));
  // The net sum of 100 is printed with its tax added back, 110.00, and the tax beside it.
  EXPECT_TRUE(text.contains(QStringLiteral("по ставке 10% 110.00 НДС 10.00"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("по ставке 18% 118.00 НДС 18.00")));
  EXPECT_TRUE(text.contains(QStringLiteral("по ставке 20% 120.00 НДС 20.00")));
  // pdftotext joins runs of blanks; the retail buyer: the payer text, the
  // line cut to 36 characters.
  EXPECT_TRUE(text.contains(QStringLiteral("Принято от Иванов Иван Иванович, па")));
  EXPECT_FALSE(text.contains(QStringLiteral("паспорт")));
}

TEST_F(MagNklPrint, InvoiceFacturaPrintsItsFormOnceMarked) {
  QTemporaryDir pdf;
  printer::currentPrinter().setPdfFolder(pdf.path());
  printer::currentPrinter().refresh();
  ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
  invoice(7, QStringLiteral("н"), 0);
  invoice(8, QStringLiteral("н"), 0);
  const QString form = globals().DirFdir + QStringLiteral("/sf.txt");
  {
    // The block closes the file, so the form is fully written before PrintSf reads it.
    QFile f(form);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The form's program sets N from the document's number, and #N in the text is replaced by it,
    // giving 7 for the first invoice.
    f.write(cp::toCp1251(QStringLiteral("Счет-фактура #N\r\nНАЧАЛО N = ДОК_НОМ(0); КОНЕЦ")));
  }
  globals().FileOfSF = form;
  TFormMagNkl w;
  w.DTPBegin->setDate(QDate(2024, 3, 1));
  w.DTPEnd->setDate(QDate(2024, 4, 1));
  w.ButRefClick();
  ASSERT_EQ(w.Mag.Rows.size(), 2u);
  // PrintSf works on the current row; with equal dates the rows go by number, so row 0 is invoice
  // 7 and row 1 invoice 8.
  w.MoveTo(0);
  w.PrintSf(true);
  auto jobs = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(jobs.size(), 1u);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {jobs[0].value(QStringLiteral("file")).toString(), QStringLiteral("-")});
  p.waitForFinished(30000);
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Счет-фактура 7")));
  EXPECT_EQ(head(0).flag5(), 0x04);
  // Marked before: file mode prints nothing more.
  w.PrintSf(true);
  EXPECT_EQ(printer::readPdfJournal(pdf.path()).size(), 1u);
  // Without the form file the invoice is marked, nothing is printed.
  globals().FileOfSF = form + QStringLiteral(".нет");
  w.MoveTo(1);
  w.PrintSf(true);
  EXPECT_EQ(printer::readPdfJournal(pdf.path()).size(), 1u);
  EXPECT_EQ(head(1).flag5(), 0x04);
  // The form's path is a global setting and would otherwise carry over into later tests.
  globals().FileOfSF.clear();
  printer::currentPrinter().setPdfFolder({});
  printer::currentPrinter().refresh();
}

}  // namespace
}  // namespace lmw::test
