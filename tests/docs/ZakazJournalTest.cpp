// The customer orders journals: the stored record, the period and payment
// filter, the changes from the list, the CSV file, the order dialog and its
// delivery form.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "docs/ZakazJournal.h"
#include "docs/ui/FormMagZakaz.h"
#include "docs/cash/ui/CashWindows.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

// Runs the order journals against a temporary store folder with the clock held at 12 March 2026,
// 15:30, so default periods and delivery dates come out the same on every run. Orders are built in
// memory by order(), stored through a journal, then checked three ways: in the list Load() fills,
// in the raw bytes of the journal's file, and in the dialog and window over them. Storing has to
// come before Load() or opening a window, since both show what the file holds at that moment. The
// globals holder is declared first, so it is destroyed after the folder and the clock.
class Zakaz : public ::testing::Test {
 protected:
  ScopedGlobals keep;
  test::StoreFolder folder{9};
  sys::ScopedManualTime now{QDateTime(QDate(2026, 3, 12), QTime(15, 30))};
  TDateTime day(int m, int d) { return fromQDate(QDate(2026, m, d)); }
  void SetUp() override { TZakazJournal::EnsureFiles(); }
  // Starts from the journal's own new record and overrides three fields, so the rest keep their
  // defaults. Nothing is written here; StoreZakaz does that and puts the record's place into
  // Ind().
  TRecZakaz order(TDateTime d, double sum, int payS, const QString& name) {
    TRecZakaz z = TZakazJournal::NewZakaz(d);
    z.setSum(sum);
    z.setPayS(payS);
    z.setName(name);
    return z;
  }
};

TEST_F(Zakaz, TheDatabaseModeWritesNoOrder) {
  globals().FlagSQL = true;  // the journals are the store's files only
  TZakazJournal j(1);
  TRecZakaz a = order(day(3, 2), 100, 0, "Букет");
  j.StoreZakaz(a);
  // The record is passed by reference and gets its index on storing, so -1 shows that it took no
  // place in the file.
  EXPECT_EQ(a.Ind(), -1);
  EXPECT_EQ(QFile(fileTable().mzakaz.path).size(), 0);
}

TEST_F(Zakaz, OrdersAreStoredInTheirJournalAndListedByPeriodAndPayment) {
  TZakazJournal j(1), j2(2);
  // From the 12th the period is the current month alone, with an exclusive end: 1 March up to, not
  // including, 1 April.
  j.SetDefaultPeriod(day(3, 12));
  EXPECT_EQ(j.DatB, day(3, 1));
  EXPECT_EQ(j.DatE, day(4, 1));
  j.SetDefaultPeriod(day(3, 5));  // before the 10th the previous month counts too
  EXPECT_EQ(j.DatB, day(2, 1));
  // The third order falls exactly on the period's end. The payment states 0, 2 and 1 differ so
  // that the filter below can tell the orders apart.
  TRecZakaz a = order(day(3, 2), 100, 0, "Букет"), b = order(day(3, 3), 200, 2, "Корзина"),
            c = order(day(4, 1), 300, 1, "На границе");
  j.StoreZakaz(a);
  j.StoreZakaz(b);
  j.StoreZakaz(c);
  EXPECT_EQ(a.Ind(), 0);
  EXPECT_EQ(b.Ind(), 1);
  j.Load();
  ASSERT_EQ(j.Items.size(), 2u);  // the second date of the period is not included
  // The flags are indexed by payment state: with the third one alone set, just the order with PayS
  // 2 passes.
  j.PayFilter = {false, false, true};
  j.Load();
  ASSERT_EQ(j.Items.size(), 1u);
  EXPECT_EQ(j.Items[0].Name(), "Корзина");
  j.PayFilter = {true, true, true};
  j.Load();
  EXPECT_EQ(j.Items.size(), 2u);
  // Journal 2 keeps to its own file.
  j2.SetDefaultPeriod(day(3, 12));
  j2.Load();
  EXPECT_TRUE(j2.Items.empty());
  EXPECT_EQ(QFile(fileTable().mzakaz2.path).size(), 0);
  // Records have a fixed size of 1261 bytes. All three orders are in the file, including the one
  // the period hides.
  EXPECT_EQ(QFile(fileTable().mzakaz.path).size(), 3 * 1261);
  // The record's bytes at their places.
  const QByteArray raw = test::readFile(fileTable().mzakaz.path).mid(1261, 1261);
  // The name is a length byte followed by its characters in Windows-1251, one byte each: 7 at
  // offset 13, then the letters from 14.
  EXPECT_EQ(quint8(raw[13]), QString("Корзина").size());
  EXPECT_EQ(raw.mid(14, 7), cp::toCp1251("Корзина"));
  double sum = 0;
  // Copied out byte by byte, because offset 134 need not be aligned for a double.
  std::memcpy(&sum, raw.constData() + 134, 8);
  EXPECT_EQ(sum, 200);
  int32_t payT = 0;
  std::memcpy(&payT, raw.constData() + 146, 4);
  EXPECT_EQ(payT, 1);
}

TEST_F(Zakaz, ListChangesGoOnlyOverTheSameOrderAndTheCsvStaysReadable) {
  TZakazJournal j(1);
  j.SetDefaultPeriod(day(3, 12));
  // The quotes in the name and the underscores and spaces ending the address are there for the CSV
  // check: the former must come out doubled, the latter cut off.
  TRecZakaz a = order(day(3, 2), 1500, 0, "Торт \"Наполеон\"");
  a.setTransAdres("ул. Ленина, 5__  ");
  j.StoreZakaz(a);
  j.Load();
  j.Items[0].setOkFlag(1);
  // The fraction is part of a day, so 0.5 is noon, shown as 12:00:00.
  j.Items[0].setOkDat(day(3, 12) + 0.5);
  ASSERT_TRUE(j.SaveSelZakaz(0));
  EXPECT_EQ(j.CellText(0, 6), "12.03.2026 12:00:00");
  // Another workstation put another order there: nothing is written over it.
  {
    TypedFile<TRecZakaz> f(fileTable().mzakaz);
    f.open();
    TRecZakaz other = f.read(0);
    // A different document date in the same slot is enough for SaveSelZakaz to take the record for
    // another order and refuse.
    other.setDocDat(day(3, 9));
    f.write(0, other);
  }
  j.Items[0].setPayS(1);
  EXPECT_FALSE(j.SaveSelZakaz(0));
  const QString csv = globals().DirTemp + "/orders.csv";
  j.ExportCsv(csv);
  const QString line = cp::fromCp1251(test::readFile(csv)).trimmed();
  // The date is still 2 March although the file now says 9 March: the export writes the loaded
  // items. Trimming removes the line end, so the comparison also shows that no heading line
  // precedes the order.
  EXPECT_EQ(line, "\"02.03.2026\";\"1500.00\";\"Торт \"\"Наполеон\"\"\";\"\";\"\";\"\";\"\";\"ул. Ленина, 5\";");
}

TEST_F(Zakaz, TheDialogReadsTheOrderBackAndTheDeliveryFormSaysWhatIsOwed) {
  TFormNewPosZakaz d;
  // 0.6 of a day is 14:24, yet the delivery is offered for the next day at 12:00, not a day later
  // to the minute.
  d.CurZakaz = TZakazJournal::NewZakaz(day(3, 12) + 0.6);
  d.SetParam();
  EXPECT_EQ(d.DTPicDat->date(), QDate(2026, 3, 12));
  EXPECT_EQ(d.DTPicTransDat->date(), QDate(2026, 3, 13));
  EXPECT_EQ(d.DTPicTransTime->time(), QTime(12, 0));
  EXPECT_EQ(d.ComBoxPayS->currentText(), "не оплачено");
  EXPECT_EQ(d.ComBoxCard->currentText(), "(нет)");
  EXPECT_EQ(d.ComBoxTransT->currentText(), "курьер");
  // A decimal comma is refused, while spaces around a number with a point are accepted. SetParam
  // then writes the sum back padded to ten characters with two decimals.
  d.EdSum->setText("1500,5");
  EXPECT_FALSE(d.GetParam());
  d.EdSum->setText(" 1500.5 ");
  ASSERT_TRUE(d.GetParam());
  EXPECT_EQ(d.CurZakaz.Sum(), 1500.5);
  d.SetParam();
  EXPECT_EQ(d.EdSum->text(), "   1500.50");
  d.CurZakaz.setSum(1200);
  EXPECT_EQ(TZakazJournal::FormValue(d.CurZakaz, "PayS").toString(), "НЕ оплачено/стоимость заказа 1200.00");
  EXPECT_EQ(TZakazJournal::FormValue(d.CurZakaz, "TransTime").toString(), "12:00");
  auto r = d.PrintTrans();
  ASSERT_NE(r, nullptr);
  const QString pdf = globals().DirTemp + "/order.pdf";
  ASSERT_TRUE(r->exportTo(report::ExportFormat::Pdf, pdf));
  QProcess p;
  // The "-" sends the extracted text to standard output. The tool must be installed, otherwise the
  // wait below fails.
  p.start("pdftotext", {pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QByteArray text = p.readAllStandardOutput();
  EXPECT_TRUE(QString::fromUtf8(text).contains("НЕ оплачено/стоимость заказа 1200.00")) << text.toStdString();
}

TEST_F(Zakaz, TheJournalWindowAddsAndMarksOrders) {
  registerZakazWindows(shell::windowRegistry());
  auto* w = dynamic_cast<TFormMagZakaz*>(shell::windowRegistry().create({"TFormMagZakaz", 14, "", nullptr, {2}}));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Журнал заказов 2");
  // Stands in for the order dialog and must be set before the click, which runs the handler at
  // once; returning true accepts the order.
  w->Edit = [&](TRecZakaz& z) {
    z.setName("Букет");
    z.setSum(10);
    return true;
  };
  w->ButIns->click();
  ASSERT_EQ(w->StGList->rowCount(), 1);
  EXPECT_EQ(w->StGList->item(0, 2)->text(), "Букет");
  w->StGList->setCurrentCell(0, 9);
  w->StGList->item(0, 9)->setText("Иван");  // the courier, edited in place
  EXPECT_EQ(w->Journal.Items[0].TransName(), "Иван");
  EXPECT_EQ(w->Journal.Items[0].Prim1(), "");
  // Reading the list again shows that the courier's name reached the file, not just the cell.
  w->Reload();
  EXPECT_EQ(w->StGList->item(0, 9)->text(), "Иван");
  EXPECT_EQ(QFile(fileTable().mzakaz.path).size(), 0);
  const QStringList view = cp::fromCp1251(test::readFile(w->MakeZakazText())).split("\r\n");
  EXPECT_EQ(view[2], " Журнал заказов 2");
  EXPECT_EQ(view[3], " с 01.03.2026 по 01.04.2026");
  delete w;
}

// A double click on an order not yet carried out opens the cash-mode sale
// on a new invoice, owned by the journal; a carried-out order, or cash-mode
// invoices switched off, open nothing. The order stays as it was.
TEST_F(Zakaz, ADoubleClickOnAnOrderOpensTheCashSaleOnANewInvoice) {
  shell::WindowRegistry& reg = shell::windowRegistry();
  registerZakazWindows(reg);
  registerCashWindows(reg);
  TZakazJournal j(1);
  TRecZakaz open = order(day(3, 2), 100, 0, "Букет"), done = order(day(3, 3), 200, 1, "Корзина");
  done.setOkFlag(1);
  j.StoreZakaz(open);
  j.StoreZakaz(done);
  auto* w = dynamic_cast<TFormMagZakaz*>(reg.create({"TFormMagZakaz", 14, "", nullptr, {1}}));
  ASSERT_NE(w, nullptr);
  w->show();
  ASSERT_EQ(w->StGList->rowCount(), 2);
  // Searches the journal window's children anew at each call, so it counts the sales open at that
  // moment and shows that the journal owns them.
  auto sales = [w] { return w->findChildren<TFormNaklNal*>(); };
  auto dblClick = [w](int row) {
    w->StGList->setCurrentCell(row, 2);
    emit w->StGList->cellDoubleClicked(row, 2);
  };
  const QByteArray before = test::readFile(fileTable().mzakaz.path);

  // Each refusal is tried with one cause at a time: first an open order with cash invoices off,
  // then a carried-out order with them on.
  globals().UseNal = false;
  dblClick(0);
  EXPECT_TRUE(sales().isEmpty());
  globals().UseNal = true;
  dblClick(1);  // carried out
  EXPECT_TRUE(sales().isEmpty());
  dblClick(0);
  ASSERT_EQ(sales().size(), 1);
  TFormNaklNal* sale = sales().front();
  EXPECT_TRUE(sale->isVisible());
  EXPECT_TRUE(sale->Nal().FEdit);  // straight into a new invoice
  EXPECT_EQ(sale->IndZakaz, -1);   // once
  EXPECT_EQ(test::readFile(fileTable().mzakaz.path), before);
  // Deletes the sale window too, as a child of the journal.
  delete w;
}

}  // namespace
}  // namespace lmw
