// The processing journal's tools in file mode: the client's invoices with
// debts and the cheque list (whole entries within 80 characters), the
// delivery times of the forwarders' handhelds ("list.zz"), the summary of
// the run and the power of attorney of the cheque list.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QDateEdit>
#include <QLabel>
#include <QTableWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>

#include "base/text/CodePage.h"
#include "base/text/DataSetXml.h"
#include "docs/DocsFixture.h"
#include "logistics/ListDolg.h"
#include "logistics/NStep.h"
#include "logistics/NStepReport.h"
#include "logistics/ui/journal/FormListDolg.h"
#include "common/ui/grids/StGGrid.h"
#include "logistics/ui/journal/FormNStep.h"
#include "platform/report/Report.h"
#include "StepTestUtil.h"
#include "store/NamedLists.h"
#include "store/records/RecordsMoney.h"

namespace lmw::test {
namespace {

// Runs the program in file mode on the fixture's tables. SetUp adds client 1002 and two forwarders
// and leaves one empty record in the accounts file; inv() and pay() then write invoices and
// payments straight to the files, and journal() reads the invoices back. Writing has to come
// before loading, because the journal's rows are filled at Load.
class NStepTools : public DocsFile {
 protected:
  QTemporaryDir temp;
  void SetUp() override {
    DocsFile::SetUp();
    globals().FlagSQL = false;
    globals().DirTemp = temp.path();
    globals().DigCen = 2;
    source.add(1002, QStringLiteral("Покупатель"));
    // The name list is global and indexed by code minus one: code 1 sits in slot 0 and code 10 in
    // slot 9. It is wiped here and again in TearDown, so no forwarder leaks into another test.
    auto& names = namedLists().CarNames;
    for (auto& e : names) e = TGrupName();
    names[0].setNom(1);
    names[0].setName(QStringLiteral("Иванов"));
    names[9].setNom(10);
    names[9].setName(QStringLiteral("Газель [М]"));
    // The empty record takes position 0, so the first payment written by pay() gets number 1.
    TypedFile<TAccountRec> f(fileTable().balans);
    f.rewrite();
    f.append(TAccountRec());
    f.close();
  }
  void TearDown() override {
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DocsFile::TearDown();
  }
  // czg is the invoice's total, not a price: the one line holds 2 pieces at czg / 2, so inv(13,
  // 14, 250) stores 2 pieces at 125.
  static void inv(int32_t n, int day, double czg, int month = 3) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(1002);
    z.setD(uint8_t(day));
    z.setM(uint8_t(month));
    z.setG(24);
    z.setF1(true);
    z.setF2(true);
    const qint64 pos = appendStoredInvoice(z, {line(201, QStringLiteral("Товар"), 2, czg / 2)});
    // The start time is put in afterwards by reading the stored header back and rewriting it at
    // the same position, which keeps whatever else was stored with the invoice.
    TypedFile<Naklad_1> f(fileTable().nz_a);
    f.open();
    Naklad_1 w = f.read(pos);
    w.setS_time(at(day, 8));
    f.write(pos, w);
  }
  // A payment of the client (as payer, or as payee only) against an invoice.
  static void pay(int32_t dnom, double sum, bool payer = true) {
    TypedFile<TAccountRec> f(fileTable().balans);
    f.open();
    TAccountRec b;
    // The number is taken before the append, so it equals the position the record is about to get.
    b.setN(int32_t(f.count()));
    b.setD(15);
    b.setM(3);
    b.setG(24);
    b.setDNom(dnom);
    b.setSum(sum);
    if (payer)
      b.setKodI(1002);
    else
      b.setKodP(1002);
    f.append(b);
    f.close();
  }
  // The period runs from 14 to 16 March, so invoices dated by inv() on the 14th or 15th appear and
  // one of the 10th does not.
  TNStep journal() {
    TNStep j;
    j.datb = at(14, 0);
    j.date = at(16, 0);
    j.Load(at(15, 12));
    return j;
  }
};

// Invoice 12 is covered by 40 + 60 = 100 and drops out, 13 keeps 250 - 50 = 200, and 14 keeps its
// full 80 because the client stands on the payee's side of that payment.
TEST_F(NStepTools, InvoicesWithDebtsAndTheirChequeList) {
  inv(11, 14, 100);
  inv(12, 14, 100);  // paid 40 and 60: no debt
  inv(13, 14, 250);
  inv(14, 14, 80);
  pay(12, 40);
  pay(12, 60);
  pay(13, 50);
  pay(14, 30, false);  // the client as payee does not pay
  TListDolg d;
  // The stored list is made of "number^sum#" entries. "x" is no invoice number and "abc" no sum;
  // both are passed over without spoiling their neighbours, so 75.5 still reaches invoice 13.
  d.LoadDolg(1002, QStringLiteral("12^100.00#13^75.5#x^1#11^abc#14^0#"));
  ASSERT_EQ(d.Rows.size(), 3u);
  EXPECT_EQ(d.Rows[0].DocNom, 11);
  EXPECT_EQ(d.Rows[1].DocNom, 13);
  EXPECT_DOUBLE_EQ(d.Rows[1].MoneySum, 50);
  EXPECT_DOUBLE_EQ(d.Rows[2].DolgSum(), 80);
  EXPECT_DOUBLE_EQ(d.Rows[1].ChSum, 75.5);
  // Column 4 is the debt and column 5 the sum to collect, both with two decimals and right-aligned
  // in 10 characters.
  EXPECT_EQ(d.CellText(4, 1), QStringLiteral("    200.00"));
  EXPECT_EQ(d.CellText(5, 1), QStringLiteral("     75.50"));
  // The paid invoice's old entry goes; a double click takes the whole debt.
  d.DblClick(2);
  // Rows without a sum to collect give no entry, which is why invoice 11 does not appear although
  // it has a debt.
  EXPECT_EQ(d.ChInStr(), QStringLiteral("13^75.50#14^80.00#"));
  // Zero removes the entry of invoice 13 from the list, whereas text that is no number leaves the
  // 80 of invoice 14 as it was.
  d.SetChSum(1, QStringLiteral("0"));
  d.SetChSum(2, QStringLiteral("много"));  // not a number: kept
  EXPECT_EQ(d.ChInStr(), QStringLiteral("14^80.00#"));
}

TEST_F(NStepTools, AChequeListKeepsWholeEntriesWithin80CharactersAndNamesTheRest) {
  QString list;
  // Six entries make 96 characters. Five make exactly 80, so the limit is inclusive and the sixth
  // entry goes out whole instead of being cut in the middle.
  for (int n = 100001; n <= 100006; ++n) list += QStringLiteral("%1^12345.67#").arg(n);  // 16 characters each
  QStringList out;
  const QString kept = TListDolg::FitCheques(list, &out);
  EXPECT_EQ(kept, list.left(80));
  EXPECT_EQ(out, QStringList{QStringLiteral("100006")});
  // Emptied so that the check below shows that a list which fits names no invoice.
  out.clear();
  EXPECT_EQ(TListDolg::FitCheques(QStringLiteral("12^150.50#"), &out), QStringLiteral("12^150.50#"));
  EXPECT_TRUE(out.isEmpty());
}

// Takes the cheque list through the windows: the journal's popup opens the debts, the edited sum
// is saved there, and the result must reach both the stored header and the grid.
TEST_F(NStepTools, TheJournalStoresTheChequeListFromTheClientsDebts) {
  inv(11, 15, 100);
  inv(13, 14, 250);
  TFormNStep w(nullptr);
  w.DTPBegin->setDate(QDate(2024, 3, 14));
  w.DTPEnd->setDate(QDate(2024, 3, 16));
  w.ButRefClick();
  ASSERT_EQ(w.Core.Rows.size(), 2u);
  // "Долги клиента" on the row of invoice 11: the modal list, 20 to collect
  // for invoice 13, "Сохранить".
  int row11 = w.Core.Rows[0].Rec.n() == 11 ? 0 : 1;
  // The popup acts on the current row, so the row of invoice 11 is looked up by number and
  // selected first; the order of the journal's rows is not assumed.
  w.StGNCar->GoToInd(row11);
  bool seen = false;
  // The trigger below blocks while the modal list is open. The timer is therefore queued
  // beforehand and fires inside the dialog's own event loop, where it can fill in the list and
  // close it.
  QTimer::singleShot(0, [&] {
    auto* dolg = dynamic_cast<TFormListDolg*>(QApplication::activeModalWidget());
    if (!dolg) return;
    // Set once the dialog has been recognised; without the flag the checks inside the callback
    // could be skipped unnoticed.
    seen = true;
    EXPECT_EQ(dolg->Core.Rows.size(), 2u);
    EXPECT_EQ(dolg->LabKl->text(), QStringLiteral("Покупатель"));
    // Row 1 is invoice 13 and column 5 the sum to collect, typed as a user would, without
    // decimals; it is stored as "20.00".
    dolg->StGListDolg->item(1, 5)->setText(QStringLiteral("20"));
    shot(dolg, QStringLiteral("FormListDolg"));
    dolg->ButSave->click();
  });
  w.MenuDolg->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(storedHeader(11).prim3(), QStringLiteral("13^20.00#"));
  // The grid shows the new list without a reload, so the row in memory has to be updated along
  // with the file.
  EXPECT_EQ(w.Core.CellText(18, size_t(row11)), QStringLiteral("13^20.00#"));
  // "Итоговый отчет" from the same popup.
  QTimer::singleShot(0, [&] {
    QWidget* rep = QApplication::activeModalWidget();
    // A failed ASSERT inside the lambda leaves just the lambda; the test itself goes on.
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->windowTitle(), QStringLiteral("Итоговый отчет"));
    rep->close();
  });
  w.MenuReport->trigger();
}

// "list.zz" as the handheld sends it, rows of TabPoint.
void writeListZz(const QString& path, const std::vector<QStringList>& rows) {
  // The rows first go to a CSV file beside the target, in code page 1251 with a ";" after the last
  // field too, and are then converted to the XML data set. A row may be shorter than the ten
  // columns, as for an invoice with no time.
  const QString csv = path + QStringLiteral(".csv");
  QFile c(csv);
  ASSERT_TRUE(c.open(QIODevice::WriteOnly));
  for (const QStringList& r : rows) c.write(cp::toCp1251(r.join(QLatin1Char(';')) + QStringLiteral(";\r\n")));
  c.close();
  CsvToXmlDataSet(csv, path, QStringLiteral("TabPoint"),
                  {"DocNom", "DayDocNom", "Dat", "NameKl", "CodeKl", "BoxCount", "Sum", "FlagM", "Prim", "Time"}, false);
  QFile::remove(csv);
}

// Progress is counted in header records read, not in rows kept: invoice 12 lies outside the period
// and gives no row, yet it is reported.
TEST_F(NStepTools, TheJournalsLoadFromTheStoreTellsItsProgressPerHeaderRecord) {
  inv(11, 15, 100);
  inv(12, 20, 100);  // outside the period: read all the same
  inv(13, 14, 250);
  TNStep j;
  j.datb = fromQDate(QDate(2024, 3, 14));
  j.date = fromQDate(QDate(2024, 3, 16));
  std::vector<std::pair<qint64, qint64>> told;
  j.Progress = [&](qint64 pos, qint64 max) { told.push_back({pos, max}); };
  j.Load(fromQDate(QDate(2024, 3, 20)));
  EXPECT_EQ(j.Rows.size(), 2u);
  TypedFile<Naklad_1> f(fileTable().nz_a);
  f.open();
  const qint64 records = f.count();
  ASSERT_EQ(told.size(), size_t(records));
  // Positions start at 1 and end at the record count; with three records the calls are (1, 3), (2,
  // 3) and (3, 3).
  for (size_t i = 0; i < told.size(); ++i) EXPECT_EQ(told[i], (std::pair<qint64, qint64>{qint64(i) + 1, records}));
}

TEST_F(NStepTools, HandheldTimesStoreTheFirstTimeOfEachListedInvoice) {
  // A line is accepted with ten ";", an invoice number above zero in field 1, a number in field 8
  // and a readable time in field 10. n is the expected invoice number, 0 standing for a refused
  // line. Years of two and four digits give the same time.
  const struct {
    const char* line;
    int n;
  } lines[] = {
      {"12;1;x;;;;;1;;14.12.26 15:30:00;", 12},
      {"12;1;x;;;;;1;;14.12.2026 15:30:00;", 12},
      {"12;1;x;;;;;1;;14.12.26 15:30:00", 0},  // nine ";"
      {"12;1;x;;;;;a;;14.12.26 15:30:00;", 0},
      {"0;1;x;;;;;1;;14.12.26 15:30:00;", 0},
      {"12;1;x;;;;;1;;вчера;", 0},
  };
  for (const auto& c : lines) {
    int32_t f8 = 0;
    TDateTime t = 0;
    EXPECT_EQ(TNStep::ParsePPCLine(QString::fromUtf8(c.line), f8, t), c.n) << c.line;
    // The time is checked for accepted lines alone, since a refused one promises nothing about it.
    if (c.n) { EXPECT_EQ(toQDateTime(t), QDateTime(QDate(2026, 12, 14), QTime(15, 30))) << c.line; }
  }
  inv(12, 15, 10);
  inv(13, 15, 10);
  inv(14, 10, 10);  // outside the journal's period
  QTemporaryDir handheld;
  // Invoice 12 is listed twice and keeps 15:30 of the first row, 13 has no time, and 14 has one
  // but is not among the journal's rows.
  writeListZz(handheld.filePath("list.zz"), {{"12", "1", "", "", "", "", "", "1", "", "14.12.26 15:30:00"},
                                             {"12", "1", "", "", "", "", "", "1", "", "15.12.26 10:00:00"},
                                             {"13", "1", "", "", "", "", "", "1"},
                                             {"14", "1", "", "", "", "", "", "1", "", "14.12.26 16:00:00"}});
  TNStep j = journal();
  ASSERT_TRUE(j.AutoInsertPPC(handheld.path()));
  EXPECT_EQ(toQDateTime(storedHeader(12).ppc_time2()), QDateTime(QDate(2026, 12, 14), QTime(15, 30)));
  EXPECT_EQ(storedHeader(13).ppc_time2(), 0);
  EXPECT_EQ(storedHeader(14).ppc_time2(), 0);
  // The next package has no "list.zz": the one of TDIR is not applied again.
  j.Rows[0].Rec.setPpc_time2(0);
  // The stored time is set back to zero, so if the earlier "list.zz" were applied a second time,
  // the last check would find 15:30 again.
  ASSERT_TRUE(j.SaveRec(0, QStringLiteral("ppc_time2")));
  QTemporaryDir empty;
  EXPECT_FALSE(j.AutoInsertPPC(empty.path()));
  EXPECT_EQ(storedHeader(12).ppc_time2(), 0);
}

// The four counters of a route are documents, picked, water and water picked. Car 1 has two
// ordinary invoices, one of them with boxes, and one water invoice with boxes, which gives 2, 1,
// 1, 1.
TEST_F(NStepTools, TheSummaryCountsEachRouteAndListsWhatIsLeftOut) {
  for (int n = 21; n <= 26; ++n) inv(n, 15, 10);
  TNStep j = journal();
  ASSERT_EQ(j.Rows.size(), 6u);
  // Boxes above zero make an invoice picked, picker code 64 makes it a water one, and day number 0
  // keeps it out of the run.
  const auto set = [&](size_t i, int car, int nday, int boxes, int picker = 0) {
    Naklad_1& z = j.Rows[i].Rec;
    z.setCar_code(uint8_t(car));
    z.setN_day(nday);
    z.setBox_count(boxes);
    z.setSt_1(uint8_t(picker));
    z.setDatR(at(16, 0));
  };
  set(0, 1, 1, 2);
  set(1, 1, 2, 0);
  set(2, 1, 3, 3, 64);  // water, picked
  set(3, 10, 1, 1);
  set(4, 17, 1, 1);     // self-pickup
  set(5, 1, 0, 0);      // not in the run
  j.Rows[5].StPl = QStringLiteral("Покупатель");
  const QStringList l = MakeNStepReport(j, false);
  // The route's name is filled up with "_" to 40 characters; "Иванов" has 6, so 34 are added.
  const QString pad = QString(40 - 6, QLatin1Char('_'));
  EXPECT_EQ(l[0], QStringLiteral("Маршрут                      Кол-во документов/набрано/вода/вода набрано"));
  EXPECT_EQ(l[2], QStringLiteral("Иванов") + pad + QStringLiteral("     2     1     1     1"));
  // Under its route stands the invoice not picked yet: 22 has no boxes.
  EXPECT_TRUE(l[3].startsWith(QStringLiteral("     22 "))) << l[3].toStdString();
  EXPECT_EQ(l[4], QString());
  EXPECT_TRUE(l[5].startsWith(QStringLiteral("Газель [М]_"))) << l[5].toStdString();  // "10" before "17"
  EXPECT_TRUE(l[5].endsWith(QStringLiteral("     1     1     0     0")));
  EXPECT_EQ(l[6], QString(40, QLatin1Char('_')) + QStringLiteral("     1     1     0     0"));  // 17 has no name
  EXPECT_EQ(l.indexOf(QStringLiteral("Не включены в развоз")), 8);
  EXPECT_EQ(l.last(), QStringLiteral("1  16.03.24  26  Покупатель  "));
  // Without self-pickup and invoices without a forwarder.
  const QStringList no = MakeNStepReport(j, true);
  // Exactly one line goes, that of car 17; the invoice left out of the run has car 1 and stays.
  EXPECT_EQ(no.size(), l.size() - 1);
  const QString path = WriteNStepReport(l);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file is written in code page 1251 with CRLF line ends, so it is decoded before the
  // comparison.
  EXPECT_TRUE(cp::fromCp1251(f.readAll()).startsWith(l[0] + QStringLiteral("\r\n")));
}

TEST_F(NStepTools, ThePowerOfAttorneyHasAPagePerEntryWithTheAmountInWords) {
  inv(12, 14, 300);
  inv(20, 15, 10);
  TNStep j = journal();
  ASSERT_EQ(j.Rows.size(), 2u);
  TRecNCar& row = j.Rows[1];
  // The entry for 13 has a zero sum and gets no page. The date in "12 от 14.03.24" is not in this
  // string; it comes from invoice 12 itself, not from the row that carries the list.
  row.Rec.setPrim3(QStringLiteral("12^150.50#13^0#"));
  const auto entries = TrustEntries(row);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].St, QStringLiteral("12 от 14.03.24"));
  QString error;
  auto rep = PrepareTrust(row, &error);
  ASSERT_TRUE(rep) << error.toStdString();
  EXPECT_EQ(rep->pageCount(), 1);
  const QString pdf = temp.filePath("trust.pdf");
  ASSERT_TRUE(rep->exportTo(report::ExportFormat::Pdf, pdf));
  QProcess p;
  // The PDF is read back with the external pdftotext, where "-" sends the text to standard output;
  // the tool has to be installed for the test to pass.
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  for (const char* s : {"12 от 14.03.24", "Покупатель", "150.50", "Сто пятьдесят"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(s), Qt::CaseInsensitive)) << s << "\n" << text.toStdString();
  // With no usable entry there is nothing to print, and no report is returned.
  row.Rec.setPrim3(QStringLiteral("abc#"));
  EXPECT_FALSE(PrepareTrust(row, &error));
}

}  // namespace
}  // namespace lmw::test
