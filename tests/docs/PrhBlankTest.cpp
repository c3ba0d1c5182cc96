// A receipt through the print forms of its register: a form of the
// print-form language as text and as an HTML page, a report template with
// the receipt's data sets, a template the program does not read.
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "DocsFixture.h"
#include "base/text/CodePage.h"
#include "common/StGCollect.h"
#include "docs/receipts/Prh.h"
#include "docs/receipts/ui/FormPrh.h"
#include "model/docs/NkElem.h"
#include "platform/report/Report.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"

namespace lmw::test {

class PrhBlank : public DocsFile {
 protected:
  std::unique_ptr<TPrh> prh;
  int forms = 0;

  void SetUp() override {
    DocsFile::SetUp();
    source.add(1002, QStringLiteral("Поставщик"));
    globals().DirFdir = globals().DirTemp;
    globals().BlankComDir.clear();
    prh = std::make_unique<TPrh>(QStringLiteral("FormPrh"));
    prh->CreateCore();
    prh->zp.setN(23);
    prh->zp.setK_p(1002);
    for (auto [name, kol] : {std::pair{QStringLiteral("Вода"), 3.0}, std::pair{QStringLiteral("Хлеб"), 2.0}}) {
      Prihod_2 t;
      t.setNn(name == QStringLiteral("Вода") ? 1013 : 1014);
      t.setName(name + QString(10, QLatin1Char('_')));
      t.setKol(kol);
      t.setCz(10);
      t.setCen(12);
      prh->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
    }
  }
  // Registers a receipt form named `name` in the file `file` of the blank
  // folder with the text given.
  void addForm(const QString& name, const QString& file, const QByteArray& text) {
    print::CurBlankKind() = kBlankPrh;
    print::TBlankRec e = print::AddBlankEntry(false, ++forms);
    e.BRec.BName = name;
    e.BRec.FName = globals().DirFdir + QStringLiteral("/") + file;
    print::WriteBlankEntry(e);
    QFile f(e.BRec.FName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  static QByteArray form(const QString& s) { return cp::toCp1251(QString(s).replace(QLatin1String("\n"), QLatin1String("\r\n"))); }
  // The form of index `i` in the page's order, run.
  void run(const QString& name) {
    const QStringList names = TPrh::BlankNames();
    prh->BlankIndex = static_cast<int>(names.indexOf(name));
    ASSERT_GE(prh->BlankIndex, 0) << names.join(QLatin1Char('|')).toStdString();
    prh->PrintBlank();
  }
};

TEST_F(PrhBlank, ATextFormGetsTheReceiptAndItsLines) {
  addForm(QStringLiteral("Приход"), QStringLiteral("prh.txt"),
          form(QStringLiteral("Приход #N:4\n{ i = 0; ПОВТОРЯТЬ }\n#НАИМЕН(i):10 #КОЛ(i):4:0\n"
                              "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО N = ДОК_НОМ(0); КОНЕЦ")));
  run(QStringLiteral("Приход"));
  EXPECT_EQ(prh->FDocType, 0);
  EXPECT_EQ(prh->FSourceBlank, globals().DirFdir + QStringLiteral("/prh.txt"));
  const QString text = prh->BlankText.join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral("Приход   23"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Вода")));
  EXPECT_TRUE(text.contains(QStringLiteral("Хлеб")));
  // The output file beside the print file, and the document made current
  // only for the run.
  EXPECT_TRUE(QFile::exists(globals().DirTemp + QStringLiteral("/prihod-FormPrh.bln")));
  EXPECT_EQ(BlankContext().BlankDocKind, kBlankNone);
}

TEST_F(PrhBlank, AnHtmlFormIsNotShownAsText) {
  addForm(QStringLiteral("Страница"), QStringLiteral("page.txt"),
          form(QStringLiteral("<p>#N</p>\nНАЧАЛО N = ДОК_НОМ(0); x = ВИД_БЛАНКА(\"h\"); КОНЕЦ")));
  run(QStringLiteral("Страница"));
  EXPECT_EQ(prh->FDocType, 1);
  EXPECT_TRUE(prh->BlankText.isEmpty());
}

TEST_F(PrhBlank, AReportTemplateGetsTheReceiptDataSets) {
  addForm(QStringLiteral("Отчет"), QStringLiteral("prh.lrx"),
          R"(<?xml version="1.0" encoding="UTF-8"?>
<Report title="Приход">
  <Page name="Page1" width="210" height="297" left="10" top="10" right="10" bottom="10">
    <Band kind="ReportTitle" name="Title" height="10">
      <Memo name="T" left="0" top="0" width="190" height="7">Приходная № [FRDataSetZ."n"] от [FRDataSetZ."kl_name"]</Memo>
    </Band>
    <Band kind="MasterData" name="Lines" dataset="FRDataSetT" height="5">
      <Memo name="L" left="0" top="0" width="190" height="5">[FRDataSetT."n"] [FRDataSetT."name"]</Memo>
    </Band>
  </Page>
</Report>)");
  run(QStringLiteral("Отчет"));
  EXPECT_EQ(prh->FDocType, 3);
  ASSERT_TRUE(prh->BlankReport);
  const QString page = prh->BlankReport->prepared().pageText(0);
  EXPECT_TRUE(page.contains(QStringLiteral("Приходная № 23 от Поставщик"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("1 Вода")));
  EXPECT_TRUE(page.contains(QStringLiteral("2 Хлеб")));
}

TEST_F(PrhBlank, TemplateExtensionsAreComparedExactly) {
  // A template of the other program is named and not run; the page is the
  // report's page all the same.
  addForm(QStringLiteral("Чужой"), QStringLiteral("old.fr3"), "<?xml version=\"1.0\"?><TfrxReport/>");
  run(QStringLiteral("Чужой"));
  EXPECT_EQ(prh->FDocType, 3);
  EXPECT_FALSE(prh->BlankReport);
  ASSERT_FALSE(boxes.rec.journal.empty());
  EXPECT_TRUE(boxes.rec.journal.back().text.contains(QStringLiteral(".fr3")));
  // In capitals it is a form of the print-form language.
  addForm(QStringLiteral("Заглавный"), QStringLiteral("up.FR3"), form(QStringLiteral("Текст #N\nНАЧАЛО N = 5; КОНЕЦ")));
  run(QStringLiteral("Заглавный"));
  EXPECT_EQ(prh->FDocType, 0);
  EXPECT_TRUE(prh->BlankText.join(QLatin1Char('\n')).contains(QStringLiteral("Текст 5")));
}

TEST_F(PrhBlank, AnEmptyRegisterLeavesThePageEmpty) {
  prh->BlankIndex = 0;
  prh->PrintBlank();
  EXPECT_TRUE(prh->FSourceBlank.isEmpty());
  EXPECT_TRUE(prh->BlankText.isEmpty());
  EXPECT_FALSE(prh->BlankReport);
}

TEST_F(PrhBlank, TheFormPageOfTheWindowShowsTheChosenForm) {
  addForm(QStringLiteral("Б"), QStringLiteral("b.txt"), form(QStringLiteral("Второй #N\nНАЧАЛО N = ДОК_НОМ(0); КОНЕЦ")));
  addForm(QStringLiteral("А"), QStringLiteral("a.txt"), form(QStringLiteral("Первый #N\nНАЧАЛО N = ДОК_НОМ(0); КОНЕЦ")));
  TFormPrh w;
  ASSERT_EQ(w.CBoxBlank->count(), 2);
  EXPECT_EQ(w.CBoxBlank->itemText(0), QStringLiteral("А"));  // by name
  w.Prh().zp.setN(4);
  w.PCDoc->setCurrentWidget(w.PrintBlankSheet);
  EXPECT_TRUE(w.MemoBlank->toPlainText().contains(QStringLiteral("Первый 4"))) << w.MemoBlank->toPlainText().toStdString();
  EXPECT_TRUE(w.PCBlank->isTabVisible(w.PCBlank->indexOf(w.SheetT)));
  EXPECT_FALSE(w.PCBlank->isTabVisible(w.PCBlank->indexOf(w.SheetH)));
  w.CBoxBlank->setCurrentIndex(1);
  EXPECT_TRUE(w.MemoBlank->toPlainText().contains(QStringLiteral("Второй 4")));
}

// The HTML page of a print form goes to the printer as the browser shows
// it, on as many sheets as it takes, after the print dialog; refused like
// the other print button when the receipt must be posted first.
TEST_F(PrhBlank, ThePrintButtonPrintsTheHtmlPage) {
  QTemporaryDir pdf;
  printer::Printer& cur = printer::currentPrinter();
  cur.setPdfFolder(pdf.path());
  cur.refresh();
  ASSERT_TRUE(cur.setPrinterName(QStringLiteral("PDF")));
  int asked = 0, askedPages = 0;
  auto keep = prhPrintDialog();
  prhPrintDialog() = [&](QWidget*, int pages) {
    ++asked;
    askedPages = pages;
    return true;
  };
  QString page = QStringLiteral("<html><body><h1>Накладная #N</h1>");
  for (int i = 1; i <= 120; ++i) page += QStringLiteral("<p>Строка %1</p>\n").arg(i);
  page += QStringLiteral("</body></html>\nНАЧАЛО N = ДОК_НОМ(0); x = ВИД_БЛАНКА(\"h\"); КОНЕЦ");
  addForm(QStringLiteral("Страница"), QStringLiteral("page.txt"), form(page));
  {
    TFormPrh w;
    w.Prh().zp.setN(23);
    w.PCDoc->setCurrentWidget(w.PrintBlankSheet);
    ASSERT_EQ(w.Prh().FDocType, 1);
    ASSERT_TRUE(w.WebBlank->toPlainText().contains(QStringLiteral("Строка 120")))
        << w.WebBlank->toPlainText().left(200).toStdString();

    globals().StopPrint = true;  // an unposted receipt is not printed
    w.ButPrintBlank->click();
    EXPECT_EQ(asked, 0);
    ASSERT_FALSE(boxes.rec.journal.empty());
    EXPECT_TRUE(boxes.rec.journal.back().text.contains(QStringLiteral("Печать запрещена !")));
    EXPECT_TRUE(printer::readPdfJournal(pdf.path()).empty());

    globals().StopPrint = false;
    w.ButPrintBlank->click();
  }
  prhPrintDialog() = keep;
  cur.setPdfFolder({});
  cur.refresh();
  EXPECT_EQ(asked, 1);
  const auto journal = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(journal.size(), 1u);
  const int pages = journal[0].value(QStringLiteral("pages")).toInt();
  EXPECT_GE(pages, 2);
  EXPECT_EQ(pages, askedPages);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {journal[0].value(QStringLiteral("file")).toString(), QStringLiteral("-")});
  p.waitForFinished(30000);
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("Накладная 23"))) << text.left(300).toStdString();
  // Every paragraph once: none lost or doubled at a sheet's edge.
  for (int i : {1, 60, 120}) EXPECT_EQ(text.count(QStringLiteral("Строка %1\n").arg(i)), 1) << i;
}

// A view beyond what the text box holds is refused with message 236 and
// leaves the box empty; an ordinary one is shown whole.
TEST_F(PrhBlank, AViewTooLargeForItsBoxIsNotShown) {
  QPlainTextEdit memo;
  memo.setPlainText(QStringLiteral("прежний"));
  EXPECT_TRUE(LoadViewText(&memo, {QStringLiteral("а"), QStringLiteral("б")}));
  EXPECT_EQ(memo.toPlainText(), QStringLiteral("а\nб"));
  const QStringList huge(17 * 1024, QString(1024, QLatin1Char('x')));
  EXPECT_FALSE(LoadViewText(&memo, huge));
  EXPECT_TRUE(memo.toPlainText().isEmpty());
  ASSERT_FALSE(boxes.rec.journal.empty());
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Большой документ. Просмотр печатного вида не возможен."));
}

}  // namespace lmw::test
