// The batch runs on a file-mode data folder: the day's orders become saved
// and posted invoices, listed in "flogaz.txt" so a continued run makes none
// twice; the period's posted invoices printed through one print form to the
// PDF printer in the order of date and number; the windows from their menu
// rows; a second workstation running the batch keeps this one out.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "OrderTestSupport.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/WindowLock.h"
#include "docs/DocsFixture.h"
#include "docs/MenuOpen.h"
#include "exchange/orders/batch/AutoBatch.h"
#include "exchange/orders/ui/FormAuto9x7.h"
#include "exchange/orders/ui/FormAutoBatch.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "support/OtherStation.h"
#include "support/TestUtil.h"

namespace lmw::test {

using namespace lmw::orders;

// Checks the batch from stored orders to printed pages. Orders written by order() go through
// RunOrders, which appends posted invoices, lowers the stock and notes each order it took in the
// done list; DocumentsToPrint then picks the posted invoices of a period and sorts them by
// PrintKey for printing. The tests read the results back from the data files, not from the batch's
// memory. Settings live in globals(), and the log gathers lines over several runs until a test
// clears it. The last case is run as a second process that holds the batch's lock.
class AutoBatch : public DocsFile {
 protected:
  QStringList log;
  void SetUp() override {
    DocsFile::SetUp();
    Globals& g = globals();
    g.FlagSQL = false;
    g.ControlKol = true;
    g.CurOperCode = 3;
    g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
    g.DirFdir = g.DirTemp;
    g.BlankComDir.clear();
    g.StopPrint = g.StopPrint2 = false;
    source.add(1005, QStringLiteral("Покупатель"));
    // Батон starts with 50 in stock and is card 1 for stockOf(); Пряник has none, so an order for
    // it cannot be filled.
    writeGoods({{10001, QStringLiteral("Батон"), 50, 30}, {10002, QStringLiteral("Пряник"), 0, 20}});
  }
  // An order: saved with its order mark, not posted.
  void order(int32_t n, int day, std::vector<Prihod_2> rows) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(1005);
    z.setD(uint8_t(day));
    z.setM(3);
    z.setG(24);
    // f2 is the saved mark and f4 the order mark; f1, the posted mark, stays false. The invoice
    // made from an order has f1 and f2 set and f4 clear.
    z.setF2(true);
    z.setF4(true);
    z.setKurs(1);
    appendStoredInvoice(z, std::move(rows));
  }
  static std::vector<Naklad_1> headers() { return storedHeaders(); }
  static double stockOf(qint64 card) {
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    kcc.open();
    // Each card takes KSMax + 1 records and the first of them is read here: were KSMax 9, card 1
    // would start at record 10. The file is opened anew on each call, so the value is what the
    // batch left on disk.
    const double v = kcc.read(card * (globals().KSMax + 1)).kol();
    kcc.close();
    return v;
  }
  AutoOrderOptions options(int day = 15) {
    AutoOrderOptions o;
    o.day = QDate(2024, 3, day);
    // The callback keeps a pointer to the fixture, so the options must not outlive the test.
    o.log = [this](const QString& l) { log << l; };
    return o;
  }
  QString addForm() {
    // AddBlankEntry is not told the kind of document, so the current kind has to be set before it.
    print::CurBlankKind() = kBlankNkl;
    print::TBlankRec e = print::AddBlankEntry(false, 1);
    e.BRec.BName = QStringLiteral("Счет");
    e.BRec.FName = globals().DirFdir + QStringLiteral("/sf.txt");
    print::WriteBlankEntry(e);
    // The form is stored in code page 1251. Its macro puts the document's number in place of #N,
    // so invoice 40 prints as "Документ 40", the text the printing test compares.
    writeFile(e.BRec.FName, cp::toCp1251(QStringLiteral("Документ #N\r\nНАЧАЛО N = ДОК_НОМ(0); КОНЕЦ")));
    return e.BRec.FName;
  }
};

TEST_F(AutoBatch, TheDaysOrdersBecomePostedInvoicesOnceEach) {
  order(1, 15, {line(10001, QStringLiteral("Батон"), 4, 30)});
  order(2, 15, {line(10002, QStringLiteral("Пряник"), 3, 20)});  // nothing in stock
  order(3, 14, {line(10001, QStringLiteral("Батон"), 1, 30)});   // another day
  writeInvoice(4, {line(10001, QStringLiteral("Батон"), 2, 30)}, 1005, 15);  // no order mark

  // The result counts the orders taken, not the invoices made: 1 and 2 are taken, though only 1
  // can be filled. Passing true empties the done list first; false continues it.
  EXPECT_EQ(RunOrders(options(), true), 2);
  EXPECT_EQ(log.first(), QStringLiteral("Начало обработки ! Количество документов 2"));
  EXPECT_EQ(log.last(), QStringLiteral("Конец обработки !"));
  EXPECT_EQ(log.size(), 2) << log.join('\n').toStdString();
  const std::vector<Naklad_1> hs = headers();
  ASSERT_EQ(hs.size(), 5u);  // one invoice: the order out of stock gave none
  // New headers are appended, so the invoice just made is the last one, with a number above the
  // four already used.
  const Naklad_1& made = hs.back();
  EXPECT_GT(made.n(), 4);
  EXPECT_TRUE(made.f1());
  EXPECT_TRUE(made.f2());
  EXPECT_FALSE(made.f4());
  EXPECT_EQ(made.kod(), 1005);
  const auto lines = invoiceLines(made.n());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].kol(), 4);
  // 50 - 4 = 46: only the new invoice moved stock, as number 4 was never posted.
  EXPECT_DOUBLE_EQ(stockOf(1), 46);
  // The orders stay as they were.
  EXPECT_TRUE(hs[0].f4());
  EXPECT_FALSE(hs[0].f1());
  // Order 2 is listed although it gave no invoice, so a continued run does not try it again.
  EXPECT_EQ(ReadDoneList(), (std::set<int32_t>{1, 2}));
  EXPECT_EQ(readFile(DoneListPath()), QByteArray("1\r\n2\r\n"));

  log.clear();
  EXPECT_EQ(RunOrders(options(), false), 0);
  EXPECT_EQ(log.first(), QStringLiteral("Начало обработки ! Количество документов 0"));
  EXPECT_EQ(headers().size(), 5u);

  // "Обработать все" empties the list: the orders are taken again.
  log.clear();
  // Order 1 is filled a second time, hence a sixth header and 46 - 4 = 42 in stock; order 2 again
  // gives nothing.
  EXPECT_EQ(RunOrders(options(), true), 2);
  EXPECT_EQ(headers().size(), 6u);
  EXPECT_DOUBLE_EQ(stockOf(1), 42);
}

TEST_F(AutoBatch, PostedInvoicesOfThePeriodPrintByDateAndNumber) {
  const QString form = addForm();
  // Written out of order on purpose: 30 before 12 on one day, and the earlier 40 after both.
  writeInvoice(30, {line(10001, QStringLiteral("Батон"), 1, 30)}, 1005, 20, true);
  writeInvoice(12, {line(10001, QStringLiteral("Батон"), 1, 30)}, 1005, 20, true);
  writeInvoice(40, {line(10001, QStringLiteral("Батон"), 1, 30)}, 1005, 2, true);
  writeInvoice(41, {line(10001, QStringLiteral("Батон"), 1, 30)}, 1005, 3, false);  // not posted
  {
    // Posted but not saved complete; and one of April.
    Naklad_1 z;
    z.setN(42);
    z.setD(5);
    z.setM(3);
    z.setG(24);
    z.setF1(true);
    appendStoredInvoice(z, {line(10001, QStringLiteral("Батон"), 1, 30)});
    // The same header is changed and stored again: it keeps f1 from number 42 and gains f2 below,
    // so only its date, 1 April, can leave it out.
    z.setN(43);
    z.setM(4);
    z.setD(1);
    z.setF2(true);
    appendStoredInvoice(z, {line(10001, QStringLiteral("Батон"), 1, 30)});
  }
  std::vector<int32_t> order;
  // The end date is not part of the period, so 43 of 1 April drops out, as do 41 (not posted) and
  // 42 (not saved complete). The 2nd comes before the 20th, and within the 20th 12 comes before
  // 30.
  for (const Naklad_1& h : DocumentsToPrint(QDate(2024, 3, 1), QDate(2024, 4, 1), 0)) order.push_back(h.n());
  EXPECT_EQ(order, (std::vector<int32_t>{40, 12, 30}));
  Naklad_1 k;
  k.setN(125);
  k.setD(5);
  k.setM(3);
  k.setG(24);
  // Year, month and day in two digits each, then the number padded to seven: 24, 03, 05 and
  // 0000125.
  EXPECT_EQ(PrintKey(k), QStringLiteral("2403050000125"));

  AutoPrintOptions o;
  o.first = QDate(2024, 3, 1);
  o.last = QDate(2024, 4, 1);
  o.blankFile = form;
  const PrintedBatch b = printBatch(o);
  EXPECT_EQ(b.count, 3);
  EXPECT_EQ(b.log, (QStringList{QStringLiteral("Начало печати ! Количество документов 3"),
                                QStringLiteral("Конец печати ! Количество документов 3")}));
  ASSERT_EQ(b.texts.size(), 3);
  const QStringList& printed = b.texts;
  EXPECT_EQ(printed, (QStringList{QStringLiteral("Документ 40"), QStringLiteral("Документ 12"),
                                  QStringLiteral("Документ 30")}));
}

TEST_F(AutoBatch, DocumentsPrintInTheTextOrderOfTheirKeysEqualKeysInFileOrder) {
  // Numbers past seven digits make longer keys, which order as text, not
  // as numbers: 10000000 before 9999999 on one day.
  const struct {
    int32_t n, day;
  } heads[] = {{9999999, 5}, {7, 6}, {7, 5}, {10000000, 5}, {123456789, 4}, {7, 5}};
  int32_t kod = 1000;  // tells equal keys apart
  // Codes run from 1001 in the order of the array, so 1003 and 1006 are the two headers with equal
  // keys and must keep that order.
  for (const auto& h : heads) writeInvoice(h.n, {line(10001, QStringLiteral("Батон"), 1, 30)}, ++kod, h.day, true);
  std::vector<int32_t> kods;
  for (const Naklad_1& h : DocumentsToPrint(QDate(2024, 3, 1), QDate(2024, 4, 1), 0)) kods.push_back(h.kod());
  // 240304123456789, 2403050000007 (twice), 24030510000000, 2403059999999, 2403060000007
  EXPECT_EQ(kods, (std::vector<int32_t>{1005, 1003, 1006, 1004, 1001, 1002}));
}

TEST_F(AutoBatch, ThreeYearsOfDocumentsPrintInTheTextOrderOfTheirKeys) {
  // Headers of three years in no order, numbers of one to ten digits and a
  // tenth of them repeating an earlier one's day and number: the print
  // order is the text order of the keys, equal keys in file order.
  std::mt19937 rnd(5);
  // Gives 0 to n - 1; the number below adds 1, so a top of 9 means 1 to 9, and the largest top
  // still fits int32_t.
  auto below = [&rnd](int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(rnd); };
  const int32_t tops[] = {9, 999, 99999, 9999999, 99999999, 2000000000};
  std::vector<Naklad_1> heads;
  for (int i = 0; i < 3000; ++i) {
    Naklad_1 z;
    // Every tenth header copies the one seven places back: 10 copies 3, 20 copies 13. The bound on
    // i keeps 0 from reaching before the start of the vector.
    if (i >= 7 && i % 10 == 0) {
      z = heads[size_t(i - 7)];
    } else {
      // The largest offset, 1094 days, falls on 30.12.2025 because 2024 has 366 days, so every
      // header lies within the period asked for below.
      const QDate day = QDate(2023, 1, 1).addDays(below(3 * 365));
      z.setD(uint8_t(day.day()));
      z.setM(uint8_t(day.month()));
      z.setG(uint8_t(day.year() - 2000));
      z.setN(1 + below(tops[below(6)]));
    }
    z.setF1(true);
    z.setF2(true);
    // Set after the copy, so a repeated header shares its key but not its code.
    z.setKod(100000 + i);  // tells equal keys apart
    heads.push_back(z);
  }
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.rewrite();
  hz.appendMany(heads.data(), qint64(heads.size()));
  hz.close();
  std::vector<size_t> want(heads.size());
  for (size_t i = 0; i < want.size(); ++i) want[i] = i;
  // Sorting indexes stably keeps equal keys in file order. PrintKey itself is used here, so this
  // case checks the ordering; the form of the key is checked with number 125 above.
  std::stable_sort(want.begin(), want.end(), [&](size_t a, size_t b) { return PrintKey(heads[a]) < PrintKey(heads[b]); });
  std::vector<int32_t> wantKods, gotKods;
  for (size_t i : want) wantKods.push_back(heads[i].kod());
  for (const Naklad_1& h : DocumentsToPrint(QDate(2023, 1, 1), QDate(2026, 1, 1), 0)) gotKods.push_back(h.kod());
  EXPECT_EQ(gotKods, wantKods);
}

TEST_F(AutoBatch, TheTypeFilterLimitsPrinting) {
  writeInvoice(1, {line(10001, QStringLiteral("Батон"), 1, 30)}, 1005, 10, true);
  Naklad_1 z;
  z.setN(2);
  z.setD(11);
  z.setM(3);
  z.setG(24);
  z.setF1(true);
  z.setF2(true);
  // Type 0 lets both invoices through, while 2 leaves only the one whose prov is 2.
  z.setProv(2);
  appendStoredInvoice(z, {line(10001, QStringLiteral("Батон"), 1, 30)});
  auto numbers = [](int type) {
    std::vector<int32_t> v;
    for (const Naklad_1& h : DocumentsToPrint(QDate(2024, 3, 1), QDate(2024, 4, 1), type)) v.push_back(h.n());
    return v;
  };
  EXPECT_EQ(numbers(0), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(numbers(2), (std::vector<int32_t>{2}));
}

TEST_F(AutoBatch, WindowsOpenFromTheirMenuRowsAndRunFromTheirButtons) {
  // The form is registered before the window opens, since the window's list is expected to show it
  // at once.
  addForm();
  order(7, 15, {line(10001, QStringLiteral("Батон"), 2, 30)});
  shell::WindowRegistry reg;
  registerOrderWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  auto* z = OpenFromMenu<TFormAutoZ>(reg, mainWin, shown, QStringLiteral("MenuAutoZ"),
                                     QStringLiteral("Автоматическое оформление заказов за день"));
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->windowTitle(), QStringLiteral("Автоматическая обработка заказов"));
  EXPECT_EQ(z->DTPicker->date(), QDate(2024, 3, 15));
  EXPECT_EQ(z->CBoxBlank->currentText(), QStringLiteral("Счет"));
  z->ButRun->click();
  EXPECT_TRUE(z->MemoInf->toPlainText().startsWith(QStringLiteral("Начало обработки ! Количество документов 1")));
  EXPECT_EQ(headers().size(), 2u);
  // The second button continues the done list, so the order just handled is not taken again.
  z->ButRun2->click();
  EXPECT_TRUE(z->MemoInf->toPlainText().contains(QStringLiteral("Количество документов 0")));

  auto* p = OpenFromMenu<TFormAutoPrint>(reg, mainWin, shown, QStringLiteral("MenuAutoPrint"),
                                         QStringLiteral("Пакетная печать документов"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->DTPickerB->date(), QDate(2024, 3, 1));
  // The end offered is the first day of the next month, which fits a period whose last date is
  // left out.
  EXPECT_EQ(p->DTPickerE->date(), QDate(2024, 4, 1));
  EXPECT_EQ(p->ComBoxTOnly->itemText(0), QStringLiteral("(все)"));
  // QPointer turns null when its window is already gone, and deleting null does nothing.
  for (auto& w : shown) delete w.data();
  shown.clear();

  // In the database the documents are not the data folder's: 300, nothing opens.
  globals().FlagSQL = true;
  EXPECT_EQ(OpenFromMenu<TFormAutoZ>(reg, mainWin, shown, QStringLiteral("MenuAutoZ"),
                                     QStringLiteral("Автоматическое оформление заказов за день")),
            nullptr);
  // Put back before the checks, so that a failing ASSERT cannot leave the global switched.
  globals().FlagSQL = false;
  ASSERT_FALSE(boxes.rec.journal.empty());
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("В данной версии программы операция не поддерживается !"));
}

TEST_F(AutoBatch, AnotherWorkstationRunningTheBatchKeepsThisOneOut) {
  order(1, 15, {line(10001, QStringLiteral("Батон"), 4, 30)});
  QProcess other;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LMW_AUTOZ_BASE"), globals().DirBase);
  other.setProcessEnvironment(env);
  // Starts this same program again with only the disabled station case; the folder to lock reaches
  // it through the environment.
  other.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=DISABLED_AutoBatchStation.*")});
  QByteArray seen;
  // The run must not start before the other process reports the lock as taken, or it could get in
  // first.
  ASSERT_TRUE(waitForOutput(other, seen, "held")) << seen.toStdString();
  // -1 means kept out, unlike 0, which means no orders were left. Nothing was listed as done
  // either, so the later continued run still finds the order.
  EXPECT_EQ(RunOrders(options(), false), -1);
  EXPECT_EQ(headers().size(), 1u);
  // This line ends the other side's fgets, after which it releases the lock and exits.
  other.write("done\n");
  ASSERT_TRUE(other.waitForFinished(30000));
  // Once it let go, the run goes through.
  EXPECT_EQ(RunOrders(options(), false), 1);
  EXPECT_EQ(headers().size(), 2u);
}

// The other workstation: holds the batch's window lock until told.
TEST(DISABLED_AutoBatchStation, HoldsTheBatch) {
  StoreFolder own{10};
  Globals& g = globals();
  g.DirBase = qEnvironmentVariable("LMW_AUTOZ_BASE");
  // Without the parent's variable there is no shared folder to lock, so the case fails here.
  ASSERT_FALSE(g.DirBase.isEmpty());
  g.DirCommon = g.DirBase + QStringLiteral("/COMMON");
  g.FlagSQL = false;
  AssignFileNames();
  const int h = BlockWindow(QStringLiteral("autoz"));
  ASSERT_GE(h, 0);
  std::printf("held\n");
  // Output to a pipe is buffered: without the flush the parent would wait for "held" while this
  // process waits for input.
  std::fflush(stdout);
  char line[16];
  (void)std::fgets(line, sizeof line, stdin);
  UnBlockWindow(QStringLiteral("autoz"), h);
}

}  // namespace lmw::test
