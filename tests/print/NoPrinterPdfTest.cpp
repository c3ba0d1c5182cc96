// Printing on a machine without a printer, and the print forms that come
// with the program, on a data folder the program made itself: every print
// command offers a PDF file, the sales invoice window lists the shipped
// forms and its print lands in the PDF the operator named.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "BlankTestSupport.h"
#include "PrintTestSupport.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "common/office/PrintForms.h"
#include "common/ui/grids/GridExport.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/ui/FormNakl.h"
#include "model/docs/NkElem.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "print/forms/ShippedBlanks.h"
#include "print/text/TextPrint.h"
#include "print/ui/PdfRoute.h"
#include "store/CardFiles.h"
#include "store/FileTable.h"
#include "store/upgrade/NewStore.h"
#include "support/StoreFixture.h"
#include "support/ScopedKlientDir.h"

namespace lmw {
namespace {

using printer::currentPrinter;
using test::tool;

// Returns the text of all pages. -layout keeps what stands side by side on one line, so a caption
// and its value can be searched as one string.
QString pdfText(const QString& file) {
  return tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}


// A machine with only the PDF printer and the route of the window layer.
void useOnlyThePdfPrinter(const QString& folder) {
  // The current printer is shared by the whole test program, so its job settings are reset here; a
  // document name or paper left by an earlier test would otherwise reach the next print.
  currentPrinter().setPdfFolder(folder);
  currentPrinter().settings = printer::JobSettings{};
  print::TextPrint().FormCreate();
  print::installPdfRoute();
}
// Must run while the temporary folder still exists: it takes the route and the folder path away
// from the shared printer before the fixture's members are destroyed.
void dropThePdfRoute() {
  currentPrinter().setPdfRoute({});
  currentPrinter().setPdfFolder({});
}

// Keeps two folders apart: pdfFolder is the PDF printer's own, out is where the operator's chosen
// files go. A document in the wrong one shows that the route was bypassed. Message boxes and file
// dialogs are recorded instead of shown, so a test queues its answers before it prints.
class NoPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    useOnlyThePdfPrinter(pdfFolder.path());
  }
  void TearDown() override {
    dropThePdfRoute();
  }
  // Writes the lines as Windows-1251 with CR LF, the last line ended too. The name is fixed, so a
  // second call in one test replaces the first text.
  QString textFile(const QStringList& lines) {
    const QString path = QDir(out.path()).filePath(QStringLiteral("print.txt"));
    test::writeFile(path, cp::toCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return path;
  }
  // The texts of all recorded boxes in the order they came up, errors included, so comparing with
  // a one-element list also proves that nothing else was said.
  QStringList questions() const {
    QStringList q;
    for (const MsgRequest& m : boxes.rec.journal) q << m.text;
    return q;
  }

  ScopedGlobals saved;
  // With no answer queued a question counts as agreed to, and with no file queued the save dialog
  // counts as cancelled. The tests below build on both.
  ScopedRecordingPresenter boxes;
  ScopedFileDialogRecorder save;
  QTemporaryDir out, pdfFolder;
};

TEST_F(NoPrinter, APrintAsksForAPdfFileAndWritesTheDocumentThere) {
  ASSERT_FALSE(currentPrinter().hasSystemPrinter());
  const QString target = QDir(out.path()).filePath(QStringLiteral("накладная.pdf"));
  // The dialog takes its answer from this queue during PrintFile(), so the file has to be queued
  // first.
  save.rec.queueFile(target);
  currentPrinter().settings.documentName = QStringLiteral("Накладная N 7/1");
  ASSERT_TRUE(print::TextPrint().PrintFile(textFile({QStringLiteral("Накладная N 7"), QStringLiteral("Сахар 2.500")}), false));
  EXPECT_EQ(questions(), QStringList{QString::fromUtf8(print::kNoPrinterQuestion)});
  ASSERT_EQ(save.rec.starts().size(), 1);
  // starts() holds what the dialog was opened with, not what was chosen. The slash of "7/1" cannot
  // stand in a file name and becomes an underscore.
  EXPECT_EQ(QFileInfo(save.rec.starts()[0]).fileName(), QStringLiteral("Накладная N 7_1.pdf"));
  const QString text = pdfText(target);
  EXPECT_TRUE(text.contains(QStringLiteral("Накладная N 7"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Сахар 2.500")));
  EXPECT_EQ(currentPrinter().routedFile(), target);
  // The name is the next job's only.
  EXPECT_TRUE(currentPrinter().settings.documentName.isEmpty());
}

TEST_F(NoPrinter, DecliningOrCancellingPrintsNothing) {
  const QString file = textFile({QStringLiteral("Строка")});
  // One answer is queued for two prints: the first is declined, the second falls back to the
  // recorder's agreement and reaches the dialog, which has no file and so is cancelled.
  boxes.rec.queueAnswer(MsgResult::No);
  EXPECT_FALSE(print::TextPrint().PrintFile(file, false));
  EXPECT_TRUE(save.rec.starts().isEmpty());  // no dialog after "Нет"
  // "Да", then the dialog cancelled.
  EXPECT_FALSE(print::TextPrint().PrintFile(file, false));
  EXPECT_EQ(save.rec.starts().size(), 1);
  // Neither refusal may fall back to the printer's own folder, and no half-made PDF may stay in
  // the output folder.
  EXPECT_TRUE(printer::readPdfJournal(pdfFolder.path()).empty());
  EXPECT_TRUE(QDir(out.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
  EXPECT_FALSE(currentPrinter().printing());
}

TEST_F(NoPrinter, AFileThatCannotBeWrittenIsSaidAndThePrintFails) {
  // The parent folder does not exist, so the file cannot be opened for writing.
  const QString target = QDir(out.path()).filePath(QStringLiteral("нет такой папки/док.pdf"));
  save.rec.queueFile(target);
  EXPECT_FALSE(print::TextPrint().PrintFile(textFile({QStringLiteral("Строка")}), false));
  // Two boxes are expected: the question about the PDF, then the error naming the file. The fatal
  // check on the size protects the access to entry 1.
  ASSERT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_EQ(boxes.rec.journal[1].icon, MsgIcon::Error);
  EXPECT_TRUE(boxes.rec.journal[1].text.contains(QStringLiteral("док.pdf"))) << boxes.rec.journal[1].text.toStdString();
  // A failed start must not leave the printer in the printing state, or the next job would meet an
  // unfinished one.
  EXPECT_FALSE(currentPrinter().printing());
}

TEST_F(NoPrinter, ANameTypedWithoutExtensionGetsPdf) {
  save.rec.queueFile(QDir(out.path()).filePath(QStringLiteral("док")));
  ASSERT_TRUE(print::TextPrint().PrintFile(textFile({QStringLiteral("Строка")}), false));
  EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath(QStringLiteral("док.pdf"))));
}

TEST_F(NoPrinter, WhereAPrinterExistsNothingIsAsked) {
  QTemporaryDir queue;
  // A system with one printer. Its port is a PDF port under another name, so the job leaves a
  // journal in the queue folder that can be counted.
  struct OnePrinter : printer::Backend {
    std::shared_ptr<printer::PrinterPort> p;
    std::vector<std::shared_ptr<printer::PrinterPort>> printers() override { return {p}; }
  } backend;
  backend.p = printer::makePdfPort(queue.path(), QStringLiteral("Kyocera"), QStringLiteral("usb"));
  currentPrinter().installBackend(&backend);
  currentPrinter().setPrinterName(QStringLiteral("Kyocera"));
  EXPECT_TRUE(currentPrinter().hasSystemPrinter());
  // The result is kept and checked after the backend is removed. The backend is a local object,
  // and the shared printer must not hold a pointer to it once the test ends.
  const bool ok = print::TextPrint().PrintFile(textFile({QStringLiteral("Строка")}), false);
  currentPrinter().removeBackend(&backend);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  EXPECT_TRUE(save.rec.starts().isEmpty());
  // The job went to the named printer's queue, although the PDF route was installed the whole
  // time.
  EXPECT_EQ(printer::readPdfJournal(queue.path()).size(), 1u);
}

TEST(PdfRouteNames, TheProposedNameIsAPlainFileName) {
  // No name gives the default one. Each character that a file name cannot hold becomes one
  // underscore. "../.." first turns into ".._..", then loses its trailing dots, which leaves ".._"
  // before the extension. An extension already there is recognised in capitals and not added
  // twice.
  const std::pair<QString, QString> cases[] = {
      {QString(), QStringLiteral("Документ.pdf")},
      {QStringLiteral("Накладная N 125"), QStringLiteral("Накладная N 125.pdf")},
      {QStringLiteral("a/b\\c:d*e?f\"g<h>i|j"), QStringLiteral("a_b_c_d_e_f_g_h_i_j.pdf")},
      {QStringLiteral("../.."), QStringLiteral(".._.pdf")},
      {QStringLiteral("Отчет.PDF"), QStringLiteral("Отчет.PDF")},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(print::PdfProposedName(in), want) << in.toStdString();
}

// A data folder as the program makes it on a first start, with the start's
// set-up of the blank folder.
class FreshFolder : public ::testing::Test {
 protected:
  // The order matters: the folders come first, then the files in them, and the blank set-up last,
  // since it writes forms and a register into what the first two steps made.
  void SetUp() override {
    MakeStoreFolders();
    CompleteStoreFiles();
    print::SetupBlankDir(false);
  }
  test::StoreFolder folder;
  ScopedRecordingPresenter boxes;
};

TEST_F(FreshFolder, TheBlankFolderGetsTheProgramsFormsOnce) {
  // Pairs of the kind number and the name under which its form is listed. One entry per kind is
  // expected, so a form registered twice would fail here.
  const std::pair<int, const char*> kinds[] = {
      {2, "Товарная накладная"}, {1, "Приходная накладная"}, {3, "Внутренняя накладная"}, {7, "Денежная операция"}};
  for (const auto& [kind, name] : kinds) {
    const auto entries = print::LoadBlankEntries(static_cast<uint8_t>(kind));
    ASSERT_EQ(entries.size(), 1u) << kind;
    EXPECT_EQ(entries[0].BRec.BName, QString::fromUtf8(name));
    // The register must point into the data folder's own form directory, so that editing a form
    // changes the user's copy.
    EXPECT_EQ(QFileInfo(entries[0].BRec.FName).absolutePath(), QFileInfo(globals().DirFdir).absoluteFilePath());
    EXPECT_FALSE(test::readFile(entries[0].BRec.FName).isEmpty());
  }
  // The form is Windows-1251 with CR LF, as the interpreter reads it.
  const QByteArray nakl = test::readFile(QDir(globals().DirFdir).filePath(QStringLiteral("nakl.txt")));
  EXPECT_TRUE(cp::fromCp1251(nakl).contains(QStringLiteral("ТОВАРНАЯ НАКЛАДНАЯ")));
  EXPECT_TRUE(nakl.contains("\r\n"));
  // An empty line in CR LF text reads "\r\n\r\n", so two line feeds in a row would mean that some
  // line end was left unconverted.
  EXPECT_FALSE(nakl.contains("\n\n"));
  // The next start finds the register: nothing is added, a changed form is kept.
  test::writeFile(QDir(globals().DirFdir).filePath(QStringLiteral("nakl.txt")), "#X\r\nНАЧАЛО X = 1; КОНЕЦ");
  // A second start with a changed form: the count stays at 1 and the bytes stay the user's.
  // Copying the forms again would lose the changes.
  print::SetupBlankDir(false);
  EXPECT_EQ(print::LoadBlankEntries(2).size(), 1u);
  EXPECT_EQ(test::readFile(QDir(globals().DirFdir).filePath(QStringLiteral("nakl.txt"))),
            QByteArray("#X\r\nНАЧАЛО X = 1; КОНЕЦ"));
}

TEST(ShippedForms, AFolderWithARegisterOfItsOwnGetsNothing) {
  test::StoreFolder folder;
  // The kind is set before the entry is added, because AddBlankEntry() is not told it and works on
  // the current one.
  print::CurBlankKind() = 2;
  print::TBlankRec mine = print::AddBlankEntry(false, 0);
  print::ToggleBlankDeleted(mine);  // even a register of deleted entries is the user's
  // What decides is that a register exists, not that it lists something: LoadBlankEntries() gives
  // nothing here, as the one entry is marked deleted, and still no form is installed.
  EXPECT_FALSE(print::InstallShippedBlanks());
  EXPECT_TRUE(print::LoadBlankEntries(2).empty());
  EXPECT_FALSE(QFileInfo::exists(QDir(globals().DirFdir).filePath(QStringLiteral("nakl.txt"))));
}

// Each shipped form runs over a document of its kind without an error box
// and shows its figures.
TEST(ShippedForms, EachFormRunsOverItsDocument) {
  test::BlankFixture fx;
  globals().FirmName = QStringLiteral("ООО Ромашка");
  // The documents below carry codes, not names, so the names expected in the forms must be known
  // here first. Code 0 is a valid entry, the main warehouse.
  fx.klients.add(1002, QStringLiteral("ИП Сидоров"));
  fx.klients.add(0, QStringLiteral("Основной склад"));
  fx.klients.add(5, QStringLiteral("Магазин"));
  // Each line has three different prices, so a form that takes the wrong one shows a wrong sum. At
  // 64.90 and 15 the lines make 162.25 + 45.00 = 207.25, at 50 and 10 they make 125.00 + 30.00 =
  // 155.00.
  Prihod_2 a, b;
  a.setNn(1001);
  a.setName(QStringLiteral("Сахар-песок"));
  a.setKol(2.5);
  a.setCz(50);
  a.setCen(60);
  a.setCzg(64.9);
  b.setNn(1002);
  b.setName(QStringLiteral("Соль"));
  b.setKol(3);
  b.setCz(10);
  b.setCen(12);
  b.setCzg(15);
  struct Case {
    const char* file;
    std::function<void()> begin;
    QStringList want;
  };
  Naklad_1 nkl;
  nkl.setN(125);
  nkl.setD(17);
  nkl.setM(12);
  nkl.setG(26);
  nkl.setKod(1002);
  Prihod_1 prh;
  prh.setN(12);
  prh.setD(16);
  prh.setM(12);
  prh.setG(26);
  prh.setK_p(1002);
  Vdok_1 vnk;
  vnk.setN(3);
  vnk.setD(17);
  vnk.setM(12);
  vnk.setG(26);
  vnk.setHi(0);
  vnk.setHp(5);
  // The money operation carries both names as text and has no goods lines, so it needs no client
  // code.
  TAccountRec acc;
  acc.setN(9);
  acc.setD(17);
  acc.setM(12);
  acc.setG(26);
  acc.setNameI(QStringLiteral("ИП Сидоров"));
  acc.setNameP(QStringLiteral("Касса"));
  acc.setSum(1234.5);
  acc.setComent(QStringLiteral("оплата по накладной 125"));
  // Dates as the program writes short dates.
  const QString date = DateToShortStr(EncodeDateSafe(17, 12, 26));
  // Each begin opens the document in the blank context and adds its lines. The functions hold the
  // documents by reference and are called further down, while those still exist. Sales and
  // internal invoices expect the 207.25 total, the purchase invoice 155.00.
  std::vector<Case> cases = {
      {"nakl.txt", [&] { BlankBeginNkl(nkl, nullptr); BlankAddTl(a); BlankAddTl(b); },
       {QStringLiteral("ТОВАРНАЯ НАКЛАДНАЯ N 125 от ") + date, QStringLiteral("Покупатель: ИП Сидоров"),
        QStringLiteral("Поставщик:  ООО Ромашка"), QStringLiteral("Сахар-песок"), QStringLiteral("2.500"),
        QStringLiteral("64.90"), QStringLiteral("162.25"), QStringLiteral("45.00"), QStringLiteral("207.25"),
        QStringLiteral("Всего наименований 2, на сумму 207.25 руб.")}},
      {"prh.txt", [&] { BlankBeginPrh(prh); BlankAddTl(a); BlankAddTl(b); },
       {QStringLiteral("ПРИХОДНАЯ НАКЛАДНАЯ N 12 от ") + DateToShortStr(EncodeDateSafe(16, 12, 26)), QStringLiteral("Поставщик:  ИП Сидоров"),
        QStringLiteral("125.00"), QStringLiteral("30.00"), QStringLiteral("155.00")}},
      {"vnk.txt", [&] { BlankBeginVNkl(vnk); BlankAddTl(a); BlankAddTl(b); },
       {QStringLiteral("ВНУТРЕННЯЯ НАКЛАДНАЯ N 3 от ") + date, QStringLiteral("Откуда:     Основной склад"),
        QStringLiteral("Куда:       Магазин"), QStringLiteral("207.25")}},
      {"money.txt", [&] { BlankBeginAc(acc); },
       {QStringLiteral("ДЕНЕЖНАЯ ОПЕРАЦИЯ N 9 от ") + date, QStringLiteral("От кого:    ИП Сидоров"),
        QStringLiteral("Кому:       Касса"), QStringLiteral("Основание:  оплата по накладной 125"),
        QStringLiteral("Сумма: 1234.50 руб."), QStringLiteral("Одна тысяча двести тридцать четыре")}},
  };
  for (const Case& c : cases) {
    const auto& all = print::ShippedBlanks();
    const auto it = std::find_if(all.begin(), all.end(), [&](const print::ShippedBlank& s) { return QLatin1String(s.file) == QLatin1String(c.file); });
    ASSERT_NE(it, all.end()) << c.file;
    // The context is filled before the form runs, since the form reads the document from there,
    // and ended before the next case, so that no lines carry over.
    c.begin();
    const test::BlankRun r = fx.runBytes(print::ShippedBlankBytes(*it));
    BlankEndCurrent();
    // The interpreter reports errors through message boxes, so an empty list of captions means the
    // form ran through; the texts are checked after that.
    EXPECT_TRUE(r.captions.isEmpty()) << c.file << ": " << r.captions.join(QLatin1Char('|')).toStdString();
    const QString text = test::BlankFixture::body(r);
    for (const QString& w : c.want) EXPECT_TRUE(text.contains(w)) << c.file << ": " << w.toStdString() << "\n" << text.toStdString();
  }
}

// The sales invoice window on the fresh folder: the shipped form in its
// list, printed through "Печать" of the form page and through the
// standard page's "Начать печать документа", each to the PDF file named.
class InvoiceToPdf : public FreshFolder {
 protected:
  // The base set-up makes the data files the client card goes into. Init() follows AppendCard() so
  // that the directory already knows the buyer when a window asks for the name.
  void SetUp() override {
    FreshFolder::SetUp();
    InstallKlientDir();
    Pk buyer = Pk::empty();
    buyer.setName(QStringLiteral("ООО Покупатель"));
    buyerCode = AppendCard(fileTable().klient, buyer);
    KlientDir().Init();
    useOnlyThePdfPrinter(pdfFolder.path());
  }
  // Undoes the set-up in reverse: first the print route, then the client directory, both of which
  // outlive a single test.
  void TearDown() override {
    dropThePdfRoute();
    test::uninstallKlientDir();
  }
  // Gives the document its number, buyer, date and two lines: 2.5 × 64.90 = 162.25 and 3 × 15 =
  // 45.00, together 207.25. Both price fields get the same value, so the total does not depend on
  // which one a form uses. The body takes over ownership of each inserted line.
  void fill(TNakl& nk) {
    nk.zn.setN(125);
    nk.zn.setKod(buyerCode);
    nk.zn.setD(17);
    nk.zn.setM(12);
    nk.zn.setG(26);
    const std::tuple<int, const char*, double, double> rows[] = {{1001, "Сахар-песок", 2.5, 64.9}, {1002, "Соль", 3, 15}};
    for (const auto& [code, name, kol, price] : rows) {
      Prihod_2 t;
      t.setNn(code);
      t.setName(QString::fromUtf8(name));
      t.setKol(kol);
      t.setCen(price);
      t.setCzg(price);
      nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
    }
  }
  int buyerCode = 0;
  ScopedFileDialogRecorder save;
  QTemporaryDir out, pdfFolder;
};

TEST_F(InvoiceToPdf, TheShippedFormPrintsTheBuyerTheLinesAndTheTotal) {
  EXPECT_EQ(buyerCode, 1002);  // the first client after the one-time buyer
  TFormNakl w;
  // The document is filled before the page is switched, because the form's text is expected in the
  // memo as soon as that page is current.
  fill(w.Nakl());
  ASSERT_GE(w.CBoxBlank->count(), 1);
  EXPECT_EQ(w.CBoxBlank->itemText(0), QStringLiteral("Товарная накладная"));
  w.PCDoc->setCurrentWidget(w.PrintBlankSheet);
  EXPECT_TRUE(w.MemoBlank->toPlainText().contains(QStringLiteral("ООО Покупатель"))) << w.MemoBlank->toPlainText().toStdString();
  const QString target = QDir(out.path()).filePath(QStringLiteral("nakl-125.pdf"));
  save.rec.queueFile(target);
  // Drops whatever was recorded while the window opened. The last box after the click must then be
  // the PDF question, which also shows that no error followed it.
  boxes.rec.clear();
  w.ButPrintBlank->click();
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.last().text, QString::fromUtf8(print::kNoPrinterQuestion));
  ASSERT_EQ(save.rec.starts().size(), 1);
  // The proposed name comes from the document's kind and number, not from the title of the form.
  EXPECT_EQ(QFileInfo(save.rec.starts()[0]).fileName(), QStringLiteral("Накладная N 125.pdf"));
  const QString text = pdfText(target);
  EXPECT_TRUE(text.contains(QStringLiteral("ТОВАРНАЯ НАКЛАДНАЯ N 125 от ") + DateToShortStr(EncodeDateSafe(17, 12, 26))));
  for (const char* want : {"Покупатель: ООО Покупатель", "Сахар-песок", "2.500", "64.90",
                           "162.25", "Соль", "15.00", "45.00", "207.25"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

// The standard page prints without a form from the blank folder, yet must open the same single
// save dialog and write to the chosen file.
TEST_F(InvoiceToPdf, TheStandardPrintButtonGoesToThePdfToo) {
  TFormNakl w;
  fill(w.Nakl());
  w.PCDoc->setCurrentWidget(w.PrintSheet);
  const QString target = QDir(out.path()).filePath(QStringLiteral("std.pdf"));
  save.rec.queueFile(target);
  boxes.rec.clear();
  w.BitBtnPrinter->click();
  ASSERT_EQ(save.rec.starts().size(), 1);
  const QString text = pdfText(target);
  EXPECT_TRUE(text.contains(QStringLiteral("Сахар-песок"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Соль")));
}

}  // namespace
}  // namespace lmw
