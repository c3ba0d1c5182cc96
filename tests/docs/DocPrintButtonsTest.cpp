// The print buttons of the transfer and revaluation windows (both variants
// of each) and of the planned money journal, on a machine without a printer:
// each window is opened from its menu item, its view printed to the PDF file
// the operator names, and the file read back with pdftotext.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QProcess>
#include <QTemporaryDir>

#include "DocsFixture.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/messages/FileDialog.h"
#include "base/text/TextConv.h"
#include "base/messages/MessageCatalog.h"
#include "common/office/PrintForms.h"
#include "common/StGCollect.h"
#include "common/ui/grids/GridExport.h"
#include "docs/money/MoneyJournal.h"
#include "docs/repr/ui/FormRePr.h"
#include "docs/transfers/ui/FormVNkl.h"
#include "docs/money/ui/MoneyWindows.h"
#include "model/docs/NkElem.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "print/PrintBlank.h"
#include "print/forms/BlankRegister.h"
#include "print/text/TextPrint.h"
#include "print/ui/PdfRoute.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

// Runs pdftotext on the file and reads its standard output, which the final "-" selects, as UTF-8.
// The tool has to be on the path: if it can't start or takes over 30 seconds, the text comes back
// empty or cut short, and the tests fail on their contains checks rather than here.
QString docPrintButtonsPdfText(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives each test the transfer, revaluation and money windows in a registry, one blank form for
// each of the two document kinds, and a printer that writes PDF files. A test opens a window with
// openFromMenu, fills the document inside it directly, turns to a page and prints with printTo.
class DocPrintButtons : public DocsFile {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  // QPointer turns null when its object dies, so a test may delete its window itself and TearDown
  // will not delete it twice.
  std::vector<QPointer<QObject>> shown;
  // The operator's files go to out and the printer's own to pdfFolder; both folders vanish with
  // the fixture.
  QTemporaryDir out, pdfFolder;
  ScopedFileDialogRecorder files;

  void SetUp() override {
    DocsFile::SetUp();
    globals().DefShSkl = 0;
    globals().DefShSkl2 = 1;
    // Printing is allowed from the start; the test of refused documents sets these switches
    // itself.
    globals().StopPrint = globals().StopPrint2 = false;
    // The names the printed views must show: the transfer's setHp(1) and the act's setK_p(1002)
    // refer to these codes.
    source.add(1, QStringLiteral("Магазин"));
    source.add(1002, QStringLiteral("Поставщик"));
    registerTransferWindows(reg);
    registerRePrWindows(reg);
    money::registerMoneyWindows(reg);
    installPrintForms();
    // Only the PDF printer: every print asks for a file.
    printer::currentPrinter().setPdfFolder(pdfFolder.path());
    // Default job settings, so that nothing an earlier print chose carries over.
    printer::currentPrinter().settings = printer::JobSettings{};
    print::TextPrint().FormCreate();
    print::installPdfRoute();
    // One form in each register, so a window that lists exactly one has read the register of its
    // own kind.
    addForm(3, QStringLiteral("Накладная по бланку"));
    addForm(4, QStringLiteral("Акт по бланку"));
  }
  void TearDown() override {
    // The windows go first, while the registry, the main window and the printer's route they were
    // opened with still exist.
    for (auto& w : shown)
      if (w) delete w.data();
    // The printer outlives the fixture, so it must not keep a route or a folder that is about to
    // be removed.
    printer::currentPrinter().setPdfRoute({});
    printer::currentPrinter().setPdfFolder({});
    // The loops over both window variants end with these flags set to true.
    globals().FlagUseFastOpt = globals().UseOptCen = false;
    DocsFile::TearDown();
  }
  // A print form of the kind that writes one line: its title, the document
  // number and the first line's goods name and quantity.
  static void addForm(int kind, const QString& title) {
    // CurBlankKind returns a reference to shared state and chooses the register the entry is added
    // to. The second argument of AddBlankEntry is separate from it: the HTML test passes 9 while
    // register 3 is current.
    print::CurBlankKind() = static_cast<uint8_t>(kind);
    print::TBlankRec e = print::AddBlankEntry(false, kind);
    e.BRec.BName = title;
    // The title is set after the entry was added, so the entry has to be written back for the
    // window's list to show it.
    print::WriteBlankEntry(e);
    // The form is a template line holding #X, then a program that computes X, stored in code page
    // 1251. For transfer 7 with 3 of "Вода минеральная" it gives "Накладная по бланку N 7: Вода
    // минеральная 3.0", the quantity with one decimal as STR(..., 0, 1) asks.
    WriteFileWhole(e.BRec.FName, cp::toCp1251(QStringLiteral("#X\r\nНАЧАЛО X = \"") + title +
                                              QStringLiteral(" N \" + STR(ДОК_НОМ(0), 0, 0) + \": \" + НАИМЕН(0) + \" \" + STR(КОЛ(0), 0, 1); КОНЕЦ\r\n")));
  }
  QObject* openFromMenu(const char* item, const QString& caption) {
    shell::MenuHooks h;
    // Every menu item is permitted, so operator rights play no part in opening a window.
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) {
      shown.push_back(w);
      static_cast<QWidget*>(w)->show();
    };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    auto* a = new QAction(caption, &mainWin);
    // The object name must be set before the action is stored, because the menu's table and Click
    // both use it as the key.
    a->setObjectName(QString::fromLatin1(item));
    menu.Actions()[a->objectName()] = a;
    menu.Click(a->objectName(), a);
    // If the item shows nothing, the caller gets null: either the list is empty or its last window
    // was deleted by the loop's previous pass. The ASSERT_NE after each call relies on this.
    return shown.empty() ? nullptr : shown.back().data();
  }
  static void addLine(TStGCollect& body, const QString& name, double kol, double cen, double czg) {
    Prihod_2 t = line(1013, name, kol, czg);
    t.setCen(cen);
    t.setSum(czg);
    body.Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  // Clicks the button and gives the text of the PDF the operator named.
  QString printTo(QPushButton* b, const QString& file) {
    const QString target = QDir(out.path()).filePath(file);
    // The answer is queued before the click, because the file dialog is asked for while click() is
    // still running.
    files.rec.queueFile(target);
    b->click();
    // A print that made no file gives an empty string, which is how the refusal test recognises
    // it.
    return QFileInfo::exists(target) ? docPrintButtonsPdfText(target) : QString();
  }
  QStringList messages() const {
    QStringList q;
    for (const MsgRequest& m : boxes.rec.journal) q << m.text;
    return q;
  }
};

TEST_F(DocPrintButtons, TransferWindowsPrintBothViews) {
  for (const bool wholesale : {false, true}) {
    SCOPED_TRACE(wholesale);
    // The flag is set before the window is opened, since the variant is picked at that moment; the
    // object name then tells which one came.
    globals().FlagUseFastOpt = wholesale;
    auto* w = dynamic_cast<TFormVNkl*>(openFromMenu("MenuVNklad", QStringLiteral("Внутренние накладные и акты переоценки")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), wholesale ? QStringLiteral("FormVNkl07") : QStringLiteral("FormVNkl"));
    TVNkl& v = w->VNkl();
    v.zv.setN(7);
    v.zv.setHi(0);
    v.zv.setHp(1);
    v.zv.setD(15), v.zv.setM(3), v.zv.setG(24);
    addLine(v.StGBody(), QStringLiteral("Вода минеральная"), 3, 20, 20);

    w->PCDoc->setCurrentWidget(w->PrintSheet);
    const QString std = printTo(w->BitBtnPrinter, QStringLiteral("std.pdf"));
    EXPECT_TRUE(std.contains(QStringLiteral("Накладная N 7"))) << std.toStdString();
    EXPECT_TRUE(std.contains(QStringLiteral("Вода минеральная")));
    EXPECT_TRUE(std.contains(QStringLiteral("Магазин")));
    ASSERT_FALSE(files.rec.journal.isEmpty());
    // The name the dialog proposed, not the std.pdf the operator answered with. The journal is
    // checked for being non-empty first, as last() needs an entry.
    EXPECT_EQ(QFileInfo(files.rec.journal.last().start).fileName(), QStringLiteral("Внутренняя накладная N 7.pdf"));

    w->PCDoc->setCurrentWidget(w->PrintBlankSheet);
    ASSERT_EQ(w->CBoxBlank->count(), 1);
    // Nothing was clicked: turning to the page is enough to run the form and fill the memo.
    EXPECT_TRUE(w->MemoBlank->toPlainText().contains(QStringLiteral("Накладная по бланку N 7: Вода минеральная 3.0")))
        << w->MemoBlank->toPlainText().toStdString();
    const QString blank = printTo(w->ButPrintBlank, QStringLiteral("blank.pdf"));
    EXPECT_TRUE(blank.contains(QStringLiteral("Накладная по бланку N 7: Вода минеральная 3.0"))) << blank.toStdString();
    // Deleting the window leaves a null pointer in shown, so the next pass cannot mistake this
    // window for its own.
    delete w;
  }
}

TEST_F(DocPrintButtons, RevaluationActWindowsPrintBothViews) {
  for (const bool wholesale : {false, true}) {
    SCOPED_TRACE(wholesale);
    globals().UseOptCen = wholesale;
    auto* w = dynamic_cast<TFormRePr*>(openFromMenu("MenuRePr", QStringLiteral("Акты переоценки по поставщику")));
    ASSERT_NE(w, nullptr);
    // TFormRePrOptCen is a TFormRePr too, so the first cast accepts both variants and only this
    // one tells them apart.
    EXPECT_EQ(dynamic_cast<TFormRePrOptCen*>(w) != nullptr, wholesale);
    TRePr& v = w->RePr();
    v.za.setN(12);
    v.za.setK_p(1002);
    v.za.setD(15), v.za.setM(3), v.za.setG(24);
    addLine(v.StGBody(), QStringLiteral("Сок яблочный"), 2, 30, 36);

    w->PCDoc->setCurrentWidget(w->PrintSheet);
    const QString std = printTo(w->BitBtnPrinter, QStringLiteral("std.pdf"));
    // The heading has the number without "N", while the proposed file name below has "N 12".
    EXPECT_TRUE(std.contains(QStringLiteral("Акт переоценки 12"))) << std.toStdString();
    EXPECT_TRUE(std.contains(QStringLiteral("Сок яблочный")));
    EXPECT_TRUE(std.contains(QStringLiteral("Поставщик")));
    ASSERT_FALSE(files.rec.journal.isEmpty());
    EXPECT_EQ(QFileInfo(files.rec.journal.last().start).fileName(), QStringLiteral("Акт переоценки N 12.pdf"));

    w->PCDoc->setCurrentWidget(w->PrintBlankSheet);
    ASSERT_EQ(w->CBoxBlank->count(), 1);  // the acts' forms, from their register
    EXPECT_EQ(w->CBoxBlank->itemText(0), QStringLiteral("Акт по бланку"));
    const QString blank = printTo(w->ButPrintBlank, QStringLiteral("blank.pdf"));
    EXPECT_TRUE(blank.contains(QStringLiteral("Акт по бланку N 12: Сок яблочный 2.0"))) << blank.toStdString();
    delete w;
  }
}

// A form that makes an HTML page shows on the browser page and prints from it.
TEST_F(DocPrintButtons, AnHtmlFormOfATransferShowsAndPrintsAsAPage) {
  print::CurBlankKind() = 3;
  // Toggling marks the fixture's form as deleted, so the page added next is the only one the
  // window lists.
  for (print::TBlankRec& e : print::LoadBlankEntries(3)) print::ToggleBlankDeleted(e);
  print::TBlankRec e = print::AddBlankEntry(false, 9);
  e.BRec.BName = QStringLiteral("Страница");
  print::WriteBlankEntry(e);
  // ВИД_БЛАНКА("H") makes the result an HTML page; #N and #T in the markup are replaced by the
  // document number and the first line's goods name.
  WriteFileWhole(e.BRec.FName, cp::toCp1251(QStringLiteral(
                                   "<html><body><p>Страница накладной N #N </p><p>#T </p></body></html>\r\n"
                                   "НАЧАЛО Z = ВИД_БЛАНКА(\"H\"); N = STR(ДОК_НОМ(0), 0, 0); T = НАИМЕН(0); КОНЕЦ\r\n")));
  auto* w = dynamic_cast<TFormVNkl*>(openFromMenu("MenuVNklad", QStringLiteral("Внутренние накладные и акты переоценки")));
  ASSERT_NE(w, nullptr);
  TVNkl& v = w->VNkl();
  v.zv.setN(9);
  v.zv.setHp(1);
  addLine(v.StGBody(), QStringLiteral("Квас"), 4, 50, 50);
  ASSERT_EQ(w->CBoxBlank->count(), 1);
  w->PCDoc->setCurrentWidget(w->PrintBlankSheet);
  EXPECT_EQ(v.FDocType, 1);
  EXPECT_EQ(w->PCBlank->currentWidget(), w->SheetH);
  EXPECT_TRUE(w->WebBlank->toPlainText().contains(QStringLiteral("Страница накладной N 9"))) << w->WebBlank->toPlainText().toStdString();
  const QString text = printTo(w->ButPrintBlank, QStringLiteral("page.pdf"));
  EXPECT_TRUE(text.contains(QStringLiteral("Страница накладной N 9"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Квас")));
  // The rendered page was printed, not its source: no tag reaches the paper.
  EXPECT_FALSE(text.contains(QStringLiteral("<p>")));
}

TEST_F(DocPrintButtons, AnUnpostedDocumentIsRefusedWhereTheSettingsSaySo) {
  auto* w = dynamic_cast<TFormVNkl*>(openFromMenu("MenuVNklad", QStringLiteral("Внутренние накладные и акты переоценки")));
  ASSERT_NE(w, nullptr);
  TVNkl& v = w->VNkl();
  v.zv.setN(8);
  v.zv.setHp(1);
  v.zv.setF2(true);  // saved, not posted
  addLine(v.StGBody(), QStringLiteral("Вода"), 1, 20, 20);
  // The expected text comes from the message catalogue, so rewording message 234 does not break
  // the test.
  const QString refused = QString::fromUtf16(FindMessage(234)->text);
  // Exactly one switch is on in each pass: StopPrint refuses the document with F2 set, then
  // StopPrint2 refuses it with F2 clear. F1 stays unset in both.
  for (const bool notPosted : {true, false}) {
    globals().StopPrint = notPosted;
    globals().StopPrint2 = !notPosted;
    v.zv.setF2(notPosted);
    for (auto [page, button] : {std::pair{w->PrintSheet, w->BitBtnPrinter}, {w->PrintBlankSheet, w->ButPrintBlank}}) {
      w->PCDoc->setCurrentWidget(page);
      boxes.rec.clear();
      EXPECT_TRUE(printTo(button, QStringLiteral("refused.pdf")).isEmpty());
      EXPECT_EQ(messages(), QStringList{refused});
      // The refusal comes before the operator is asked for a file.
      EXPECT_TRUE(files.rec.journal.isEmpty());
      // The refused print left its queued answer unused; kept, it would be given to the posted
      // print below in place of posted.pdf.
      files.rec.answers.clear();
    }
  }
  // Posted, the same document prints.
  v.zv.setF1(true);
  // StopPrint2 is still on from the last pass, yet with F1 and F2 both set the document prints.
  v.zv.setF2(true);
  w->PCDoc->setCurrentWidget(w->PrintSheet);
  EXPECT_TRUE(printTo(w->BitBtnPrinter, QStringLiteral("posted.pdf")).contains(QStringLiteral("Вода")));
}

TEST_F(DocPrintButtons, ThePlannedMoneyJournalPrintsItsView) {
  money::TMoneyJournal plan(true);
  TAccountRec r;
  r.clearSplit();
  r.setD(14), r.setM(3), r.setG(24);
  r.setKodI(0);
  r.setKodP(1002);
  r.setNameI(QStringLiteral("Склад"));
  r.setNameP(QStringLiteral("Поставщик"));
  r.setSum(1234.5);
  r.setDocKod(255);
  r.setCodeB(1);
  plan.Accept(r, -1);
  // The period is set before the window opens and covers the record's date, 14.03.24.
  money::moneyState().RepDatB = EncodeDateSafe(1, 3, 24);
  money::moneyState().RepDatE = EncodeDateSafe(31, 3, 24);
  auto* w = dynamic_cast<money::TFormAccountFut*>(
      openFromMenu("MenuAccountFut", QStringLiteral("Журнал плановых операций с деньгами")));
  ASSERT_NE(w, nullptr);
  // Printed before the view was ever shown: the parameters as they stand.
  const QString text = printTo(w->ButPrn, QStringLiteral("plan.pdf"));
  // The sum 1234.5 is printed with two decimals.
  EXPECT_TRUE(text.contains(QStringLiteral("1234.50"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Поставщик")));
  ASSERT_FALSE(files.rec.journal.isEmpty());
  EXPECT_EQ(QFileInfo(files.rec.journal.last().start).fileName(), QStringLiteral("Журнал плановых операций с деньгами.pdf"));
}

}  // namespace
}  // namespace lmw::test
