// The preview window offscreen: paging, zoom, search, print to the PDF
// printer, export through the program's file dialog and mail.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>

#include "base/messages/FileDialog.h"
#include "platform/ini/IniFile.h"
#include "platform/printer/PageSet.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/ui/QtPrinters.h"
#include "platform/report/ReportTestUtil.h"
#include "platform/report/Samples.h"
#include "platform/report/ui/PreviewWidget.h"

using namespace lmw;
using namespace lmw::report;

// Walks one widget through paging, zoom, search and print in a single run, so each step starts
// from the page and zoom the step before it left.
TEST(PreviewWidget, PagesZoomSearchAndPrintOfAFivePageReport) {
  Report r;
  test::prepareTable(r, 240);
  // Every page number expected below assumes five pages, so the test stops here if 240 rows break
  // differently.
  ASSERT_EQ(r.pageCount(), 5);
  PreviewWidget w;
  w.resize(900, 700);
  w.show();
  // The widget is given the report's address. r is declared before w and so is destroyed after it.
  w.setReport(&r);
  EXPECT_EQ(w.pageNumber(), 1);
  w.lastPage();
  EXPECT_EQ(w.pageNumber(), 5);
  w.nextPage();  // already the last
  EXPECT_EQ(w.pageNumber(), 5);
  w.prevPage();
  EXPECT_EQ(w.pageNumber(), 4);
  w.zoomIn();
  w.zoomIn();
  EXPECT_DOUBLE_EQ(w.zoom(), 1.2);
  w.zoom100();
  EXPECT_DOUBLE_EQ(w.zoom(), 1.0);
  // Zoomed in again so that the search below runs at a scale other than 1.0.
  w.zoomIn();
  w.zoomIn();
  w.firstPage();
  EXPECT_EQ(w.pageNumber(), 1);
  // The search ignores case: the rows print as "Товар", the query is in lower case. It starts from
  // page 1 and moves the view to the page of the hit.
  EXPECT_TRUE(w.find(QStringLiteral("товар 200")));  // page 4 holds rows 158 to 210
  EXPECT_EQ(w.pageNumber(), 4);
  // A repeated search goes on after the current page and does not wrap round; a miss leaves the
  // view where it was.
  EXPECT_FALSE(w.find(QStringLiteral("товар 200")));  // no later page has it
  EXPECT_EQ(w.pageNumber(), 4);
  w.setPageNumber(9);  // outside: ignored
  EXPECT_EQ(w.pageNumber(), 4);

  QTemporaryDir dir;
  // This printer is shared beyond the test, so the folder set on it is taken back at the end,
  // before dir deletes itself.
  printer::Printer& p = printer::currentPrinter();
  p.setPdfFolder(dir.path());
  ASSERT_TRUE(p.setPrinterName(QStringLiteral("PDF")));
  ASSERT_TRUE(w.print(false));
  const auto journal = printer::readPdfJournal(dir.path());
  // The folder is new, so the single line is this job's; journal[0] below relies on it.
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0][QStringLiteral("pages")].toInt(), 5);
  EXPECT_EQ(journal[0][QStringLiteral("title")].toString(), QStringLiteral("Остатки товаров"));
  const QString text = test::runTool(QStringLiteral("pdftotext"), {journal[0][QStringLiteral("file")].toString(), QStringLiteral("-")});
  // Row 240 is the last one. Finding it shows that the whole report was printed, though the
  // preview stood on page 4.
  EXPECT_GE(text.indexOf(QStringLiteral("Товар 240")), 0);
  p.setPdfFolder(QString());
}

TEST(PreviewWidget, ExportGoesToTheChosenFileAndRemembersItsFolderAndMailGetsThePdf) {
  QTemporaryDir dir;
  ini::IniFile ini(dir.filePath(QStringLiteral("lmw.ini")));
  QStringList mailed;
  // The hooks hold references to the local mailed and ini, so they must be replaced before the
  // test returns.
  setPreviewHooks(PreviewHooks{[&](const QStringList& files, const QString&) { mailed = files; }, &ini,
                               dir.filePath(QStringLiteral("EXPORT"))});
  ScopedFileDialogRecorder files;
  // No extension: the format's is added.
  files.rec.queueFile(dir.filePath(QStringLiteral("out/отчет")));
  // Two answers serve three exports: the first becomes отчет.xlsx, the second отчет.pdf, and the
  // third finds the queue empty, which counts as a cancel.
  files.rec.queueFile(dir.filePath(QStringLiteral("out/отчет")));
  QDir().mkpath(dir.filePath(QStringLiteral("out")));
  Report r;
  test::prepareTable(r, 10);
  PreviewWidget w;
  w.setReport(&r);
  ASSERT_TRUE(w.exportAs(ExportFormat::Xlsx));
  ASSERT_EQ(files.rec.journal.size(), 1);
  EXPECT_EQ(files.rec.journal[0].kind, FileDialogKind::SaveFile);
  EXPECT_EQ(files.rec.journal[0].caption, QStringLiteral("Экспорт отчета"));
  // absolutePath drops the last part of the path, so the dialog's start must be a file name inside
  // EXPORT, not the bare folder.
  EXPECT_EQ(QFileInfo(files.rec.journal[0].start).absolutePath(), dir.filePath(QStringLiteral("EXPORT")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("out/отчет.xlsx"))));
  EXPECT_EQ(ini.readString(QStringLiteral("Dirs"), QStringLiteral("DirExpDoc"), QString()), dir.filePath(QStringLiteral("out")));
  ASSERT_TRUE(w.exportAs(ExportFormat::Pdf));
  ASSERT_EQ(files.rec.journal.size(), 2);
  // The remembered folder next time.
  EXPECT_EQ(QFileInfo(files.rec.journal[1].start).absolutePath(), dir.filePath(QStringLiteral("out")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("out/отчет.pdf"))));
  // A cancelled dialog exports nothing.
  EXPECT_FALSE(w.exportAs(ExportFormat::Csv));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out/отчет.csv"))));
  // The answer queue is empty by now, so mailing has to make its PDF without asking for a file.
  ASSERT_TRUE(w.sendByMail());
  ASSERT_EQ(mailed.size(), 1);
  EXPECT_TRUE(mailed[0].endsWith(QStringLiteral(".pdf")));
  EXPECT_TRUE(QFileInfo::exists(mailed[0]));
  QFile::remove(mailed[0]);  // the mail's copy lies in the temporary folder
  setPreviewHooks(PreviewHooks{});
}

// The first textOut opens page 1 and newPage starts the second, which gives the two pages
// expected.
TEST(PreviewWidget, ShowsPagesAWindowRecorded) {
  printer::RecordedPages pages;
  pages.begin(printer::Paper::a5(), printer::Orientation::Landscape);
  pages.canvas().textOut(20, 20, QStringLiteral("Ценник"));
  pages.newPage();
  pages.canvas().textOut(20, 20, QStringLiteral("Ценник 2"));
  pages.end();
  PreviewWidget w;
  w.setPages(&pages, QStringLiteral("Ценники"));
  EXPECT_EQ(w.pageCount(), 2);
  w.lastPage();
  EXPECT_EQ(w.pageNumber(), 2);
  EXPECT_FALSE(w.exportAs(ExportFormat::Pdf));  // recorded pages are no report to export
}

TEST(SystemPrinters, InstallingThemKeepsThePdfPrinterInTheList) {
  printer::installSystemPrinters();
  printer::installSystemPrinters();  // once only
  printer::Printer& p = printer::currentPrinter();
  const QStringList list = p.printers();
  // Exactly one match shows that the PDF entry was neither dropped by the installation nor doubled
  // by the repeated call.
  EXPECT_EQ(list.filter(QStringLiteral("PDF on ")).size(), 1) << list.join(QLatin1Char(',')).toStdString();
  // The name alone selects the printer, without the " on " part its list entry carries.
  EXPECT_TRUE(p.setPrinterName(QStringLiteral("PDF")));
}
