// The act through the print forms of kind 8: a text form of the print-form
// language gets the act and its lines, and the window's print button sends
// the view to the PDF printer; the autosave copy of an act being typed.
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "ProductionFixture.h"
#include "base/text/CodePage.h"
#include "common/StGCollect.h"
#include "model/docs/NkElem.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "production/acts/Work.h"
#include "production/acts/ui/FormWork.h"

namespace lmw::test {

namespace {

Prihod_2 rawLine(double nn, const QString& name, double kol) {
  Prihod_2 t;
  t.setNn(nn);
  t.setName(name);
  t.setKol(kol);
  t.setCz(2);
  return t;
}

}  // namespace

class WorkPrintForm : public ProductionFile {
 protected:
  void SetUp() override {
    ProductionFile::SetUp();
    writeStore(QJsonObject{{"whole", true}});
    globals().DirFdir = globals().DirTemp;
    globals().BlankComDir.clear();
    print::CurBlankKind() = kBlankWork;
    print::TBlankRec e = print::AddBlankEntry(false, 1);
    e.BRec.BName = QStringLiteral("Акт");
    e.BRec.FName = globals().DirFdir + QStringLiteral("/work.txt");
    print::WriteBlankEntry(e);
    // The НАЧАЛО part stands last but takes effect before the first line is filled: it sets N to
    // the act's number, printed in 4 places, so 5 comes out after four blanks in all. The loop
    // repeats the middle line, a name in 10 and a quantity in 4 without decimals, while i is below
    // the number of lines, КОЛ_СТР(0).
    writeFile(e.BRec.FName, cp::toCp1251(QStringLiteral(
                                "Акт #N:4\r\n{ i = 0; ПОВТОРЯТЬ }\r\n#НАИМЕН(i):10 #КОЛ(i):4:0\r\n"
                                "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\r\nНАЧАЛО N = ДОК_НОМ(0); КОНЕЦ")));
  }
};

TEST_F(WorkPrintForm, ATextFormGetsTheActAndThePrintButtonSendsItToThePdfPrinter) {
  TWork w(QStringLiteral("FormWork"));
  w.zw.setN(5);
  w.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(rawLine(1011, "Мука", 3))));
  w.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(rawLine(1012, "Сахар", 2))));
  ASSERT_EQ(w.BlankNames(), QStringList{QStringLiteral("Акт")});
  w.BlankIndex = 0;
  w.PrintBlank();
  const QString text = w.BlankText.join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral("Акт    5"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Мука"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Сахар"))) << text.toStdString();
  EXPECT_TRUE(QFile::exists(globals().DirTemp + QStringLiteral("/work-FormWork.bln")));
  // PrintBlank leaves no act behind in the shared context: the kind is back at kBlankNone once the
  // text is made.
  EXPECT_EQ(BlankContext().BlankDocKind, kBlankNone);

  QTemporaryDir pdf;
  printer::Printer& cur = printer::currentPrinter();
  cur.setPdfFolder(pdf.path());
  cur.refresh();
  ASSERT_TRUE(cur.setPrinterName(QStringLiteral("PDF")));
  {
    // The window has an act of its own, apart from w above, and is destroyed before the printer
    // settings are put back.
    TFormWork f;
    f.Work().zw.setN(5);
    f.Work().StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(rawLine(1011, "Мука", 3))));
    // Opening the sheet is enough to fill MemoBlank; nothing here calls PrintBlank, and the button
    // then prints that view.
    f.PCDoc->setCurrentWidget(f.PrintBlankSheet);
    EXPECT_TRUE(f.MemoBlank->toPlainText().contains(QStringLiteral("Акт    5")));
    f.ButPrintBlank->click();
  }
  // The printer object outlives this test while the temporary folder goes away with `pdf`, so the
  // folder is unset here; the journal is then read by its path.
  cur.setPdfFolder({});
  cur.refresh();
  const auto journal = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(journal.size(), 1u);
  QProcess p;
  // "-" makes pdftotext write to standard output; the word is found only if the PDF holds real
  // text and not a picture of it.
  p.start(QStringLiteral("pdftotext"), {journal[0].value(QStringLiteral("file")).toString(), QStringLiteral("-")});
  p.waitForFinished(30000);
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Мука")));
}

TEST_F(WorkPrintForm, AnActBeingTypedIsRestoredFromItsAutosaveCopy) {
  {
    // The first act is gone before the second is made, so what `again` shows can only come from
    // the saved copy.
    TWork w(QStringLiteral("FormWork"));
    w.RedNew();
    w.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(rawLine(1011, "Мука", 3))));
    w.EdKolProdExit(QStringLiteral("4"));
    w.AutoSave();
  }
  // The file holds exactly one fixed-size Work_1 record.
  EXPECT_EQ(readFile(globals().DirTemp + QStringLiteral("/wz_a.tmp")).size(), Work_1::kSize);
  TWork again(QStringLiteral("FormWork"));
  again.TestAutoSave();
  ASSERT_EQ(again.StGBody().Count(), 1);
  EXPECT_EQ(again.Product().kol(), 4);
  EXPECT_TRUE(again.FEdit);
  again.DelTempFile();
  EXPECT_EQ(readFile(globals().DirTemp + QStringLiteral("/wz_a.tmp")).size(), 0);
}

}  // namespace lmw::test
