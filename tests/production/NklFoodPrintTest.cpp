// The printed views of an invoice by recipe: the standard text against
// golden copies (Windows-1251, the tests' clock), a print form of kind 9
// with the lines as they stand or merged, and the print button to the PDF
// printer read back by pdftotext.
#include <QCheckBox>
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
#include "production/recipes/NklFood.h"
#include "production/recipes/ui/FormNklFood.h"

namespace lmw::test {

namespace {

// The group ties raw materials to their product: the cake's own line has 1500 both as its number
// and as its group, and the flour and sugar lines have group 1500 under their own numbers. One
// price fills both price fields, so a line built here never has a selling price that differs from
// its purchase price.
Prihod_2 foodLine(double nn, const QString& name, double kol, double czg, int32_t group) {
  Prihod_2 t;
  t.setNn(nn);
  t.setName(name);
  t.setKol(kol);
  t.setCzg(czg);
  t.setCz(czg);
  t.setTvUID(group);
  return t;
}

// A cake of three raw materials at 10.005 × 3; the flour in two lines of
// one batch (merged under "Использовать универсальные коды").
void fill(TNklFood& d) {
  d.zn.setN(12);
  d.zn.setD(15);
  d.zn.setM(3);
  d.zn.setG(24);
  d.zn.setKod(1001);
  d.zn.setPl(QStringLiteral(" "));
  d.zn.setH(0);
  d.zn.setF2(true);
  // The lines go straight into the body instead of through AddFood, so the printing tests need no
  // stock, recipe or goods list. The cake comes first, and the printed row numbers 1 to 4 follow
  // this order.
  for (const Prihod_2& t : {foodLine(1500, QStringLiteral("Торт праздничный с кремом и шоколадом, большой"), 3, 10.005, 1500),
                            foodLine(1011, QStringLiteral("Мука"), 2, 2, 1500), foodLine(1011, QStringLiteral("Мука"), 2.5, 2, 1500),
                            foodLine(1012, QStringLiteral("Сахар"), 1.5, 3, 1500)})
    d.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
}

}  // namespace

class NklFoodPrint : public ProductionFile {
 protected:
  void SetUp() override {
    ProductionFile::SetUp();
    writeStore(QJsonObject{{"whole", true}});
    globals().DirFdir = globals().DirTemp;
    globals().BlankComDir.clear();
    // AddBlankEntry and WriteBlankEntry take no kind, so the current kind is set before the entry
    // is made.
    print::CurBlankKind() = kBlankNklFood;
    print::TBlankRec e = print::AddBlankEntry(false, 1);
    e.BRec.BName = QStringLiteral("Накладная");
    e.BRec.FName = globals().DirFdir + QStringLiteral("/nkl.txt");
    print::WriteBlankEntry(e);
    // The form's loop tests its condition after the row: i starts at 0, the row for line i is
    // printed, i grows, and the loop goes on while i is below the line count. N is used in the
    // first line but assigned in the section at the end, from the document number, so "#N:4"
    // prints 12 in four places.
    writeFile(e.BRec.FName, cp::toCp1251(QStringLiteral(
                                "Накладная #N:4\r\n{ i = 0; ПОВТОРЯТЬ }\r\n#НАИМЕН(i):10 #КОЛ(i):6:1\r\n"
                                "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\r\nНАЧАЛО N = ДОК_НОМ(0); КОНЕЦ")));
  }
};

TEST_F(NklFoodPrint, TheStandardViewPrintsTheProductRowOrEveryRowWithTheSameTotal) {
  TNklFood d(QStringLiteral("FormNklFood"));
  d.InitVideoParam();
  fill(d);
  d.Print();
  const QString file = globals().DirTemp + QStringLiteral("/nk_food-FormNklFood.txt");
  // The file name is built from the name given to the constructor, so two invoices with different
  // names don't overwrite each other's text.
  expectGolden(file, QStringLiteral("nk_food-short.txt"));
  // By hand: the first 35 characters of the name, 3 in 12, Round2(10.005)
  // = 10.01 and 3 x 10.01 = 30.03 in 12 each, the total in 24.
  const QString dashes(71, QLatin1Char('-'));
  const QString heading = QStringLiteral("    ") + QStringLiteral("           Наименование            ") +
                          QStringLiteral("  Количество") + QStringLiteral("        Цена       Сумма");
  const QString cake = QStringLiteral("  1 ") + QStringLiteral("Торт праздничный с кремом и шоколадом, большой").left(35) +
                       rj("3", 12) + rj("10.01", 12) + rj("30.03", 12);
  const QStringList tail{dashes, QStringLiteral("    ") + rj(QStringLiteral("Итого : "), 47) + rj("30.03", 24), dashes,
                         QStringLiteral("Итого 30.03 /Тридцать руб. 03 коп./")};
  expectLinesFrom(file, QStringList{heading, QString(), cake} + tail);
  // The status bar's sum keeps the price's every decimal.
  EXPECT_NEAR(d.SumFood(), 30.015, 1e-9);
  // The second Print writes the same file again, so the first golden comparison has to come before
  // it.
  d.Expanded = true;
  d.Print();
  expectGolden(file, QStringLiteral("nk_food-expanded.txt"));
  // The raw materials with their quantities only; the total stays the cake's.
  expectLinesFrom(file, QStringList{heading, QString(), cake, QStringLiteral("  2 Мука") + rj("2.50", 12),
                                    QStringLiteral("  3 Мука") + rj("2", 12), QStringLiteral("  4 Сахар") + rj("1.50", 12)} +
                            tail);
  const QString text = d.PrintLines.join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral(" Получил   /1001/"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("30.03"))) << text.toStdString();
}

TEST_F(NklFoodPrint, APrintFormOfKindNineGetsTheLinesAsTheyStandOrMerged) {
  TNklFood d(QStringLiteral("FormNklFood"));
  d.InitVideoParam();
  fill(d);
  ASSERT_EQ(d.BlankNames(), QStringList{QStringLiteral("Накладная")});
  d.BlankIndex = 0;
  d.PrintBlank();
  QString text = d.BlankText.join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral("Накладная   12"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("      Мука       2.0"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("      Мука       2.5"))) << text.toStdString();
  EXPECT_TRUE(QFile::exists(globals().DirTemp + QStringLiteral("/nkl_f-FormNklFood.bln")));
  EXPECT_EQ(d.PrintFN, QStringLiteral("nkl_f-FormNklFood.txt"));
  // The print context is shared, so the document kind must be back to none once the form has been
  // printed.
  EXPECT_EQ(BlankContext().BlankDocKind, kBlankNone);
  // Merging adds up the two flour lines of the same batch, 2 + 2.5 = 4.5, and prints one row in
  // their place.
  d.FUseLBS = true;
  d.PrintBlank();
  text = d.BlankText.join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral("      Мука       4.5"))) << text.toStdString();
}

TEST_F(NklFoodPrint, ThePrintButtonSendsTheStandardViewToThePdfPrinter) {
  QTemporaryDir pdf;
  printer::Printer& cur = printer::currentPrinter();
  cur.setPdfFolder(pdf.path());
  cur.refresh();
  // The PDF folder is set and the list refreshed before the printer is chosen by name. The printer
  // object is shared, so the folder is cleared again further down.
  ASSERT_TRUE(cur.setPrinterName(QStringLiteral("PDF")));
  {
    TFormNklFood f;
    fill(f.Food());
    // Turning to the print page builds the text, so the invoice is filled before this. The check
    // box builds it anew at once, and the button then prints the expanded view; that is why sugar
    // is looked for in the PDF.
    f.PCDoc->setCurrentWidget(f.PrintSheet);
    EXPECT_TRUE(f.MemoDoc->toPlainText().contains(QStringLiteral(" Накладная N 12")));
    f.CBoxVid->click();
    EXPECT_TRUE(f.MemoDoc->toPlainText().contains(QStringLiteral("  4 Сахар")));
    f.BitBtnPrinter->click();
  }
  cur.setPdfFolder({});
  cur.refresh();
  const auto journal = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(journal.size(), 1u);
  QProcess p;
  // The "-" makes pdftotext write to its standard output, which is read here instead of a text
  // file.
  p.start(QStringLiteral("pdftotext"), {journal[0].value(QStringLiteral("file")).toString(), QStringLiteral("-")});
  p.waitForFinished(30000);
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(out.contains(QStringLiteral("Сахар"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("30.03"))) << out.toStdString();
}

}  // namespace lmw::test
