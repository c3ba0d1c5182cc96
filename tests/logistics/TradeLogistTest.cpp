// The exchange with the route planner: the data file of an export and its
// catalogue entry, the routes read back from it, and the printed route in
// the order of the planned stops; the database has no store to export.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTabWidget>

#include <QProcess>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "common/office/PrintForms.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "base/messages/MessageCatalog.h"
#include "docs/DocsFixture.h"
#include "logistics/routes/TradeLogist.h"
#include "logistics/ui/routes/FormTradeLogist.h"
#include "logistics/ui/LogisticsWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/NamedLists.h"
#include "support/DocSqlFixture.h"
#include "StepTestUtil.h"

namespace lmw::test {
namespace {

// A file that cannot be opened and an empty file both come back as an empty array, so callers
// check the content or assert that it is not empty.
QByteArray bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly empties an existing file first. The ASSERT leaves this helper alone: the calling test
// goes on after a failed open, with the failure recorded.
void put(const QString& path, const QByteArray& b) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(b);
}

// Opens the window by its menu item, as a user would, and then fetches it from the registry by
// class name. The result is null if no such window is current, so tests assert it before use; they
// also delete the window themselves at the end.
TFormTradeLogist* openExchange() {
  registerLogisticsWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuTradeLogist"));
  return dynamic_cast<TFormTradeLogist*>(shell::windowRegistry().current(QStringLiteral("TFormTradeLogist")));
}

// Sets up a file-mode store with one shop card (2001), one car (3) and an exchange folder of its
// own. Documents are added by each test through doc(), before the export or the printed route that
// needs them.
class TradeLogistFile : public DocsFile {
 protected:
  QTemporaryDir ex;
  void SetUp() override {
    DocsFile::SetUp();
    globals().FlagSQL = false;
    // Must be in place before openExchange(): the window's ExDir is expected to be the folder
    // named here.
    put(globals().DirCommon + QStringLiteral("/Global.ini"),
        QByteArray("[TradeLogist]\r\nExDir=") + ex.path().toUtf8() + "\r\n");
    Pk shop;
    // The name and address carry brackets of both kinds and a slash, so the export has to clean
    // them before they stand inside its own (…) and <…> marks.
    shop.setName(QStringLiteral("Магазин (центр)"));
    shop.setAdress(QStringLiteral("ул. Мира 1/2 [двор]"));
    shop.setGN(55.75);
    shop.setGE(37.6);
    source.cards[2001] = shop;
    // The car names are global to the process. They are cleared here so that car 3 is the one name
    // present, and again in TearDown so that the next test does not see it.
    for (auto& e : namedLists().CarNames) e = TGrupName();
    namedLists().CarNames[2].setNom(3);
    namedLists().CarNames[2].setName(QStringLiteral("Валдай [М]"));
  }
  void TearDown() override {
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DocsFile::TearDown();
  }
  // Stores an invoice of March 2024 for client kod. With f2 false it counts as not complete and
  // the export passes it over; day decides whether it falls into the exported period.
  static void doc(int32_t n, int32_t kod, std::vector<Prihod_2> rows, bool f2 = true, int day = 16) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(kod);
    z.setD(day);
    z.setM(3);
    z.setG(24);
    z.setF1(true);
    z.setF2(f2);
    z.setKurs(1);
    appendStoredInvoice(z, std::move(rows));
  }
  QString exPath(const QString& name) const { return ex.path() + QLatin1Char('/') + name; }
};

TEST(TradeLogistText, CleansAndTakesValues) {
  // Each forbidden character becomes one space and none are merged: ")#<" gives three spaces and
  // ">" with the tab gives two. Square brackets stay.
  EXPECT_EQ(AmlCleanText(QStringLiteral("a(b)#<c>\td/e\\f[g]")), QStringLiteral("a b   c  d e f[g]"));
  // Kind 1 takes the text between angle brackets, kind 2 the text between round ones; a line
  // without them gives an empty string.
  EXPECT_EQ(AmlValue(QStringLiteral("  SHOP(12) <1001>"), 1), QStringLiteral("1001"));
  EXPECT_EQ(AmlValue(QStringLiteral("  SHOP(12) <1001>"), 2), QStringLiteral("12"));
  EXPECT_EQ(AmlValue(QStringLiteral("no value"), 1), QString());
}

TEST_F(TradeLogistFile, AnExportWritesShopsTasksAndTheCatalogueEntry) {
  // The trailing underscores and spaces of the name must be gone in the ITEM caption, which is
  // expected as plain "Сок".
  Prihod_2 a = line(101, QStringLiteral("Сок__  "), 3, 10.5);
  a.setName7(QStringLiteral("шт/уп"));
  a.setKmp2(2);
  doc(7, 2001, {a, line(20, QStringLiteral("Вода"), 2, 4)});
  doc(8, 2001, {line(100, QStringLiteral("Чай"), 1, 1)}, false);  // not complete: not exported
  doc(9, 1001, {line(100, QStringLiteral("Чай"), 1, 1)}, true, 17);  // after the day
  // The catalogue keeps its byte-order mark.
  put(exPath(QStringLiteral("files.aml")), QByteArray("\xEF\xBB\xBF<DATA>\r\n</DATA>\r\n"));
  TFormTradeLogist* w = openExchange();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ExDir, ex.path());
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 3, 16));
  w->ExportClick();
  EXPECT_EQ(w->LastExport, QStringLiteral("20240316-20240317-1.aml"));
  EXPECT_EQ(boxes.rec.journal.back().text, QString::fromUtf16(FindMessage(90)->text));
  // A second export of the same period takes the next number instead of overwriting the first,
  // which is read below.
  w->ExportClick();
  EXPECT_EQ(w->LastExport, QStringLiteral("20240316-20240317-2.aml"));
  const QString text = cp::fromCp1251(bytes(exPath(QStringLiteral("20240316-20240317-1.aml"))));
  EXPECT_TRUE(text.startsWith(QStringLiteral("<HEAD>\r\n DATATYPE <RAZVOZ>\r\n AUTHOR <Лисмар>\r\n</HEAD>\r\n\r\n<DATA>\r\n <SHOP(2001)>\r\n")));
  // One space before the square bracket replaces the ")" of the name and the other separates name
  // and address, hence two in a row.
  EXPECT_TRUE(text.contains(QStringLiteral("  CAPTION <Магазин  центр  [ул. Мира 1 2 [двор]]  >\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("  ADDR <ул. Мира 1 2 [двор]>\r\n")));
  // Longitude (GE) comes first, then latitude (GN), both with six decimals.
  EXPECT_TRUE(text.contains(QStringLiteral("  COORD <37.600000,55.750000>\r\n")));
  // The sum is 3 × 10.5 + 2 × 4 = 39.5. The weight is 3 × 2 = 6, all from the first line, the one
  // given a Kmp2.
  EXPECT_TRUE(text.contains(QStringLiteral("  PARAM(SUM) <39.50000>\r\n  PARAM(WGH) <6.00000>\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("    UNIT <шт уп>\r\n")));
  EXPECT_FALSE(text.contains(QStringLiteral("<TASK(8)>")));
  EXPECT_FALSE(text.contains(QStringLiteral("<TASK(9)>")));
  // Goods by their code as text: 101 before 20.
  EXPECT_LT(text.indexOf(QStringLiteral(" <ITEM(101)>\r\n  CAPTION <Сок>")), text.indexOf(QStringLiteral(" <ITEM(20)>")));
  EXPECT_TRUE(text.contains(QStringLiteral(" <VEHICLE(3)>\r\n  CAPTION <Валдай [М]>\r\n  GOSNUMBER <->\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("  STATE(202403) <1111111111111111111111111111111>")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("</DATA>\r\n")));
  const QByteArray cat = bytes(exPath(QStringLiteral("files.aml")));
  // After two exports the first one's entry still stands directly under <DATA>, so the second was
  // not put in front of it. The catalogue is UTF-8, while the data file is read as code page 1251.
  EXPECT_TRUE(cat.startsWith("\xEF\xBB\xBF<DATA>\r\n <DATAFILE(20240316-20240317-1.aml)>\r\n  FIXEDDATE <15.03.24 10:00>\r\n"));
  EXPECT_TRUE(cat.contains(QStringLiteral("  AUTHOR <Лисмар>").toUtf8()));
  EXPECT_TRUE(cat.endsWith("</DATA>\r\n"));
  // Read back: every shop and its invoice under MARSHRUT(NULL).
  const TradeLogistRoutes r = ReadTradeLogistRoutes(exPath(QStringLiteral("20240316-20240317-1.aml")));
  ASSERT_EQ(r.routes.size(), 1u);  // DELETED has no stops
  EXPECT_EQ(r.routes[0].InfoSt, QStringLiteral("БЕЗ МАРШРУТА"));
  EXPECT_EQ(r.routes[0].ShopStr, QStringLiteral("2001;"));
  EXPECT_EQ(r.routes[0].DocStr, QStringLiteral("7;"));
  delete w;
}

TEST_F(TradeLogistFile, APlannedRoutePrintsItsStopsInTextOrder) {
  QStringList file{QStringLiteral("<DATA>"), QStringLiteral(" <MARSHRUT(R1)>"), QStringLiteral("  CAPTION <Север>"),
                   QStringLiteral("  VEHICLE <3>")};
  // Twelve stops are needed to tell text order from number order: with nine or fewer the two would
  // look the same.
  for (int s = 1; s <= 12; ++s) {
    source.add(3000 + s, QStringLiteral("Клиент %1").arg(s));
    file << QStringLiteral("  SHOP(%1) <%2>").arg(s).arg(3000 + s);
  }
  file << QStringLiteral(" </MARSHRUT>") << QStringLiteral(" <MARSHRUT(R2)>") << QStringLiteral("  VEHICLE <x>")
       << QStringLiteral("  SHOP(1) <3001>") << QStringLiteral(" </MARSHRUT>");
  for (int s = 1; s <= 12; ++s) {
    Prihod_2 t = line(100 + s, QStringLiteral("Т"), 1, 2);
    // The 7 given to stop 1's line is what the check for the "7;" cell of the sheet looks for
    // further down.
    t.setSek(uint8_t(s == 1 ? 7 : 2));
    doc(500 + s, 3000 + s, {t, line(99, QStringLiteral("Т"), 1, 1)});
    file << QStringLiteral(" <TASK(%1)>").arg(500 + s) << QStringLiteral("  SHOP <%1>").arg(3000 + s) << QStringLiteral(" </TASK>");
  }
  file << QStringLiteral("</DATA>");
  put(exPath(QStringLiteral("Route.AML")), cp::toCp1251(file.join(QStringLiteral("\r\n"))));
  put(exPath(QStringLiteral("vehicles.aml")), "<DATA>\r\n</DATA>\r\n");
  for (const char* name : {"Route.AML", "vehicles.aml"}) {
    // The file has to be open for its time to be set, and ReadWrite keeps the content that
    // WriteOnly would erase. The time matters twice: the list of files is filtered by its day, and
    // the printed sheet shows it in its heading.
    QFile f(exPath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(QDate(2024, 3, 15), QTime(9, 30)), QFileDevice::FileModificationTime);
  }
  TFormTradeLogist* w = openExchange();
  ASSERT_NE(w, nullptr);
  // Today's files only, the planner's own lists left out.
  w->RefreshFiles();
  ASSERT_EQ(w->Files.size(), 1u);
  // The list gives names in lower case, and the upper-case extension is accepted.
  EXPECT_EQ(w->Files[0].first, QStringLiteral("route.aml"));
  // Changing the date rereads the list by itself, without RefreshFiles(). Going back to the 15th
  // is needed to have a file at index 0 for ReadFile(0).
  w->DTPRepBegin->setDate(QDate(2024, 3, 14));
  EXPECT_TRUE(w->Files.empty());
  w->DTPRepBegin->setDate(QDate(2024, 3, 15));
  w->StGRepFiles->setCurrentCell(0, 2);
  w->ReadFile(0);
  ASSERT_EQ(w->StGRepList->rowCount(), 2);
  // The text "x" gives car code -1, for which the list shows "(нет)"; code 3 is looked up among
  // the car names.
  EXPECT_EQ(w->Routes.routes[1].CarCode, -1);  // not a number
  EXPECT_EQ(w->StGRepList->item(0, 2)->text(), QStringLiteral("Валдай [М]"));
  EXPECT_EQ(w->StGRepList->item(1, 2)->text(), QStringLiteral("(нет)"));
  // The route is selected first, since turning to the second tab makes the sheet of the current
  // row and leaves it in tr_marsh.txt.
  w->StGRepList->setCurrentCell(0, 1);
  w->PageCItems->setCurrentIndex(1);
  const QString sheet = cp::fromCp1251(bytes(globals().DirTemp + QStringLiteral("/tr_marsh.txt")));
  ASSERT_FALSE(sheet.isEmpty()) << w->REPrint->toPlainText().toStdString();
  QStringList order;
  for (const QString& l : sheet.split(QStringLiteral("\r\n")))
    if (l.startsWith(QLatin1Char('|')) && l.mid(5, 6).trimmed().toInt() > 500) order << QString::number(l.mid(5, 6).trimmed().toInt() - 500);
  EXPECT_EQ(order.mid(0, 5), (QStringList{"1", "10", "11", "12", "2"}));
  EXPECT_TRUE(sheet.contains(QStringLiteral("|  1|   501|Клиент 1 []")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("|7;                    |")));
  // Each of the twelve invoices comes to 1 × 2 + 1 × 1 = 3, so 36 in all.
  EXPECT_TRUE(sheet.contains(QStringLiteral("Общий вес 0 кг  // Общая сумма 36.00")));
  EXPECT_TRUE(w->ButPrint->isEnabled());
  // The edit box gives its line ends as "\n" where the file has "\r\n", so the whole texts would
  // not compare equal.
  EXPECT_EQ(w->REPrint->toPlainText().left(5), sheet.left(5));
  // "Печать" prints the sheet's file; the other button sets the printer up.
  {
    // The printer is shared by the whole process, so its folder is reset once the journal is read.
    // The PDF itself lives until this block ends, and its text must be taken before that.
    QTemporaryDir pdf;
    printer::currentPrinter().setPdfFolder(pdf.path());
    printer::currentPrinter().refresh();
    ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
    w->ButPrint->click();
    const auto jobs = printer::readPdfJournal(pdf.path());
    printer::currentPrinter().setPdfFolder({});
    printer::currentPrinter().refresh();
    ASSERT_EQ(jobs.size(), 1u);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {jobs[0].value(QStringLiteral("file")).toString(), QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Маршрутный лист 15.03.2024 09:30"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Клиент 12"))) << text.toStdString();
    // Stands in for the print forms and counts the calls for the printer settings; the other calls
    // do nothing.
    struct Settings : PrintFormsBackend {
      int shown = 0;
      void BlankBeginAc(const TAccountRec&) override {}
      void BlankEndAc() override {}
      bool RunBlank(const QString&, const QString&) override { return false; }
      void PrintFile(const QString&, int) override {}
      bool ShowPrinterSettings() override { return ++shown > 0; }
    } settings;
    setPrintFormsBackend(&settings);
    w->ButPrintOptions->click();
    // The backend is a local object, so it has to be taken out before the block ends or a dangling
    // pointer would stay installed.
    setPrintFormsBackend(nullptr);
    EXPECT_EQ(settings.shown, 1);
  }
  shot(w, QStringLiteral("FormTradeLogist"));
  delete w;
}

class TradeLogistSql : public DocSqlFixture {};

TEST_F(TradeLogistSql, TheDatabaseHasNoStoreToExport) {
  CommonFolder common;
  TFormTradeLogist* w = openExchange();
  ASSERT_NE(w, nullptr);
  // On the database the export is refused with message 300, and LastExport stays empty because no
  // file was named.
  w->ExportClick();
  EXPECT_TRUE(shown(300));
  EXPECT_TRUE(w->LastExport.isEmpty());
  delete w;
}

}  // namespace
}  // namespace lmw::test
