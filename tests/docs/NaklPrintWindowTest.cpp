// The sales invoice window's print pages offscreen: the standard view and
// its boxes, the print permission on both print buttons, the print forms as
// text and as a report exported to PDF, the form printed at once, the view
// sent by mail to a loopback server and the line menu's items.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>

#include "DocsFixture.h"
#include "base/text/CodePage.h"
#include "common/StGCollect.h"
#include "common/ui/windows/FormSendMail.h"
#include "common/ui/grids/GridExport.h"
#include "docs/invoices/NaklPrint.h"
#include "docs/invoices/NaklPrintViews.h"
#include "docs/invoices/ui/FormNakl.h"
#include "docs/invoices/ui/NaklPrintUi.h"
#include "model/docs/NkElem.h"
#include "platform/SmtpLoopback.h"
#include "platform/ini/IniFile.h"
#include "platform/proc/Launcher.h"
#include "shell/Config.h"
#include "platform/report/Report.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "support/TestUtil.h"

namespace lmw::test {

namespace {

// Runs pdftotext synchronously and takes the text from its standard output, which the final "-"
// argument selects. The layout option keeps the words of one printed line together, which the
// checks on "2 Хлеб" and the heading need. If the tool can't start, the result is empty and those
// checks fail.
QString naklPrintWindowPdfText(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Looks through the menus at any depth below the widget, so context menus and submenus are found
// alike. Matching goes by object name, not by the caption. Null means no such action, so callers
// that trigger the result at once depend on the name existing.
QAction* naklPrintWindowAction(QWidget* w, const char* name) {
  for (QMenu* m : w->findChildren<QMenu*>())
    for (QAction* a : m->actions())
      if (a->objectName() == QLatin1String(name)) return a;
  return nullptr;
}

}  // namespace

// Keeps the forms, their files and the produced texts in the temporary directory. Tests register a
// form with addForm() before they make a window or an invoice, and call fill() before the page is
// shown, since showing the page is what builds its text.
class NaklPrintWindow : public DocsFile {
 protected:
  // Number of the last registered form. It is raised before use, so the first form gets entry 1
  // and a second one in the same test would not overwrite it.
  int forms = 0;
  void SetUp() override {
    DocsFile::SetUp();
    // The client code used by fill(); the report test expects this name in the printed heading.
    source.add(1005, QStringLiteral("Покупатель"));
    globals().DirFdir = globals().DirTemp;
    globals().BlankComDir.clear();
    globals().StopPrint = globals().StopPrint2 = false;
  }
  void TearDown() override {
    // The hooks hold lambdas that capture locals of the test by reference, so they must not
    // outlive it.
    naklPrintUiHooks() = {};
    globals().StopPrint = false;
    DocsFile::TearDown();
  }
  // Registers a form and writes its file. The form kind is a global rather than an argument, so it
  // is set before the entry is made. The text is written byte for byte: text forms must come
  // through form(), while the XML report is passed as UTF-8.
  void addForm(const QString& name, const QString& file, const QByteArray& text) {
    print::CurBlankKind() = kBlankNkl;
    print::TBlankRec e = print::AddBlankEntry(false, ++forms);
    e.BRec.BName = name;
    e.BRec.FName = globals().DirFdir + QStringLiteral("/") + file;
    print::WriteBlankEntry(e);
    writeFile(e.BRec.FName, text);
  }
  // Turns a literal into the bytes of a text form: code page 1251 with CRLF line ends. The input
  // must use bare line feeds, because an existing CRLF would become CR CR LF.
  static QByteArray form(const QString& s) {
    return cp::toCp1251(QString(s).replace(QLatin1String("\n"), QLatin1String("\r\n")));
  }
  void fill(TNakl& nk) {
    nk.zn.setN(125);
    nk.zn.setKod(1005);
    nk.zn.setD(14);
    nk.zn.setM(3);
    nk.zn.setG(24);
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(line(1013, QStringLiteral("Вода"), 3, 20))));
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(line(1014, QStringLiteral("Хлеб"), 2, 30))));
  }
};

TEST_F(NaklPrintWindow, StandardPageBoxesAndPrintPermission) {
  TFormNakl w;
  fill(w.Nakl());
  // Switching to the page is the step that prints the view; no other call comes before the text is
  // read, so the invoice has to be filled by now.
  w.PCDoc->setCurrentWidget(w.PrintSheet);
  EXPECT_TRUE(w.MemoDoc->toPlainText().contains(QStringLiteral(" Накладная N 125"))) << w.MemoDoc->toPlainText().toStdString();
  auto* nac = w.PrintSheet->findChild<QCheckBox*>(QStringLiteral("CBoxNac"));
  ASSERT_TRUE(nac);
  // Operator rights are not in force with this flag off, so the click on the markup box isn't
  // subject to them. The click alone must reprint the view with the new column.
  globals().FlagVideoS = false;
  nac->click();
  EXPECT_TRUE(w.MemoDoc->toPlainText().contains(QStringLiteral("Наценка")));
  // Not posted: both buttons refuse with message 234.
  globals().StopPrint = true;
  // Drops earlier messages so that the count of two below means one refusal for each button.
  boxes.rec.clear();
  w.BitBtnPrinter->click();
  w.ButPrintBlank->click();
  ASSERT_EQ(boxes.rec.journal.size(), 2);
  for (const auto& m : boxes.rec.journal) EXPECT_TRUE(m.text.startsWith(QStringLiteral("Печать запрещена !")));
  // The graphic forms and the line menu are there.
  EXPECT_TRUE(naklPrintWindowAction(&w, "MenuG3"));
  EXPECT_TRUE(naklPrintWindowAction(&w, "MenuGS"));
  for (const char* n : {"MenuInsCen", "MenuInsCenAll", "MenuPrintCenAll", "MenuPrintBarCode", "MenuPrintAllBarCode",
                        "MenuPrintQMF", "MenuExpPostStart", "MenuExpDBFEnd", "MenuSaveToFile", "MenuSend"})
    EXPECT_TRUE(naklPrintWindowAction(&w, n)) << n;
  // The line menu's price tags reach the list file.
  naklPrintWindowAction(&w, "MenuInsCenAll")->trigger();
  // fill() made two lines, so the list must hold two entries of 654 bytes, 1308 in all.
  EXPECT_EQ(readFile(fileTable().lcen.path).size(), 2 * 654);
  // The view's edit button and the certificates open the text editor.
  QStringList edited;
  // Records the file name instead of opening an editor. The directory is cut off because it
  // differs from run to run.
  naklPrintUiHooks().editText = [&edited](const QString& f, const QString&) { edited << QFileInfo(f).fileName(); };
  // A disabled button ignores click(), so it is enabled by hand and the check does not depend on
  // the view's state.
  w.SButEdit->setEnabled(true);
  w.SButEdit->click();
  naklPrintWindowAction(&w, "MenuPrintQMF")->trigger();
  EXPECT_EQ(edited, (QStringList{QStringLiteral("naklad-") + w.objectName() + QStringLiteral(".txt"),
                                 QStringLiteral("QMF.txt")}));
  // Ctrl and the right button open the graphic forms.
  auto* graf = w.findChild<QMenu*>(QStringLiteral("PMenuGraf"));
  ASSERT_TRUE(graf);
  // Both the button and the Ctrl modifier are put into the event itself; the real keyboard state
  // plays no part. sendEvent() delivers it synchronously, so the menu has to pop up without
  // blocking for the next check to be reached.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::RightButton,
                    Qt::ControlModifier);
  QApplication::sendEvent(w.BitBtnPrinter, &press);
  EXPECT_TRUE(graf->isVisible());
  // An open popup would keep grabbing mouse and keyboard input.
  graf->hide();
}

TEST_F(NaklPrintWindow, TextFormOnThePageAndSentByMail) {
  // The loop prints a row, raises i and goes on while i is below the line count, so with two lines
  // it prints rows 0 and 1. Field N is four characters wide: 125 becomes " 125", which after the
  // space in the text gives the two spaces expected below.
  addForm(QStringLiteral("Накладная"), QStringLiteral("nkl.txt"),
          form(QStringLiteral("Накладная #N:4\n{ i = 0; ПОВТОРЯТЬ }\n#НАИМЕН(i):10 #КОЛ(i):4:0\n"
                              "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\nНАЧАЛО N = ДОК_НОМ(0); КОНЕЦ")));
  TFormNakl w;
  fill(w.Nakl());
  ASSERT_EQ(w.CBoxBlank->count(), 1);
  w.PCDoc->setCurrentWidget(w.PrintBlankSheet);
  const QString text = w.MemoBlank->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("Накладная  125"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Хлеб")));
  // The context is global, so it must hold no document kind once the form has been run.
  EXPECT_EQ(BlankContext().BlankDocKind, kBlankNone);
  // "Отправить по E-mail" through the mail window to a loopback server.
  LoopbackSmtp smtp;
  globals().MailSMTP = QStringLiteral("127.0.0.1");
  // The port is taken from the running server, which therefore has to be constructed before the
  // settings are written.
  globals().MailPort = QString::number(smtp.port());
  globals().MailUser.clear();
  globals().MailPas.clear();
  globals().MailAdres = QStringLiteral("shop@firm.ru");
  globals().DirCommon = globals().DirTemp;
  // The mail goes to the buyer's address of the client card.
  source.cards[1005].setEmail(QStringLiteral(" buyer@shop.ru "));
  bool sent = false;
  // Takes the place of showing the mail window: it builds one, hands over the files and sends at
  // once. SetFile() comes before RunWork(), which has nothing to attach otherwise. The result goes
  // to a local, read after the trigger returns.
  naklPrintUiHooks().sendMail = [&](const QStringList& files, const QString& email, const QString& subject) {
    EXPECT_EQ(email, QStringLiteral("buyer@shop.ru"));
    TFormSendMail m;
    m.SetFile(files, subject, email);
    sent = m.RunWork(email, false);
  };
  naklPrintWindowAction(&w, "MenuSend")->trigger();
  ASSERT_TRUE(sent);
  const auto msgs = smtp.messages();
  ASSERT_EQ(msgs.size(), 1);
  EXPECT_EQ(msgs[0].value("rcpt").toArray(), QJsonArray{QStringLiteral("buyer@shop.ru")});
  EXPECT_TRUE(msgs[0].value("subject").toString().startsWith(QStringLiteral("Документ ")));
  const QJsonArray atts = msgs[0].value("attachments").toArray();
  ASSERT_EQ(atts.size(), 2);
  QStringList names;
  for (const auto& a : atts) names << a.toObject().value("name").toString();
  // Sorting makes the check independent of the order in which the two files were attached.
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("Документ.htm"), QStringLiteral("Документ.txt")}));
  for (const auto& a : atts) {
    // Both attachments are in code page 1251 and must hold the same heading; the HTML one also has
    // to declare that code page, or a mail reader could show the Russian text garbled.
    const QByteArray body = QByteArray::fromBase64(a.toObject().value("b64").toString().toLatin1());
    EXPECT_TRUE(cp::fromCp1251(body).contains(QStringLiteral("Накладная  125")));
    if (a.toObject().value("name").toString().endsWith(QLatin1String(".htm"))) {
      EXPECT_TRUE(body.contains("charset=windows-1251"));
    }
  }
}

// A form that makes an HTML page is shown in its own code page.
TEST_F(NaklPrintWindow, AnHtmlFormShowsItsRussianText) {
  // The form itself switches its output to HTML with the kind "H", and this brings the HTML tab to
  // the front. STR with zero width gives the number unpadded, so a single space stands before 125
  // here, unlike in the text form.
  addForm(QStringLiteral("Страница"), QStringLiteral("page.txt"),
          form(QStringLiteral("<html><body><p>Накладная N #N </p><p>#T </p></body></html>\n"
                              "НАЧАЛО Z = ВИД_БЛАНКА(\"H\"); N = STR(ДОК_НОМ(0), 0, 0); T = НАИМЕН(0); КОНЕЦ")));
  TFormNakl w;
  fill(w.Nakl());
  w.PCDoc->setCurrentWidget(w.PrintBlankSheet);
  EXPECT_EQ(w.PCBlank->currentWidget(), w.SheetH);
  // Plain text of the rendered page has no tags, so a match shows that the bytes were decoded
  // properly and not just copied.
  const QString page = w.WebBlank->toPlainText();
  EXPECT_TRUE(page.contains(QStringLiteral("Накладная N 125"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("Вода")));
}

TEST_F(NaklPrintWindow, ReportFormExportedToPdf) {
  GlobalIni().writeString(QStringLiteral("Politic"), QStringLiteral("TrueSF"), QStringLiteral("1,5"));
  // The file declares UTF-8, so the literal goes in as it is and not through form(). The title
  // band reads the header dataset once; the data band repeats for each line of FRDataSetT.
  addForm(QStringLiteral("Отчет"), QStringLiteral("nkl.lrx"),
          R"(<?xml version="1.0" encoding="UTF-8"?>
<Report title="Накладная">
  <Page name="Page1" width="210" height="297" left="10" top="10" right="10" bottom="10">
    <Band kind="ReportTitle" name="Title" height="10">
      <Memo name="T" left="0" top="0" width="190" height="7">Счет № [FRDataSetZ."n_with_control"] для [FRDataSetZ."kl_name"]</Memo>
    </Band>
    <Band kind="MasterData" name="Lines" dataset="FRDataSetT" height="5">
      <Memo name="L" left="0" top="0" width="190" height="5">[FRDataSetT."n"] [FRDataSetT."name"] [FRDataSetT."sum"]</Memo>
    </Band>
  </Page>
</Report>)");
  TFormNakl w;
  TNakl& nk = w.Nakl();
  fill(nk);
  // With TrueSF set to "1,5" an invoice of this kind must not show its number: n_with_control
  // prints "ПЕЧАТЬ ЗАПРЕЩЕНА" instead of 125. It has to be set before the page is opened.
  nk.zn.setProv(6);
  w.PCDoc->setCurrentWidget(w.PrintBlankSheet);
  TNaklPrint& pr = NaklPrint(nk);
  ASSERT_EQ(pr.FDocType, 3);
  ASSERT_TRUE(pr.BlankReport);
  EXPECT_TRUE(w.PCBlank->isTabVisible(w.PCBlank->indexOf(w.SheetFR)));
  QString proposed;
  // The callback gets the proposed path and returns the one to write; returning it unchanged
  // accepts the proposal. The name joins the report's own title and the number, "Накладная" and
  // 125, and not the form's registered name "Отчет".
  const QString file = ExportPreview(*pr.BlankReport, 2, QString::number(nk.zn.n()),
                                     [&proposed](const QString& p) {
                                       proposed = p;
                                       return p;
                                     });
  EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Накладная_125.pdf"));
  const QString text = naklPrintWindowPdfText(file);
  EXPECT_TRUE(text.contains(QStringLiteral("Счет № ПЕЧАТЬ ЗАПРЕЩЕНА для Покупатель"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("2 Хлеб")));
  // The ini object is shared by the whole process, so the setting is emptied for the tests that
  // follow.
  GlobalIni().writeString(QStringLiteral("Politic"), QStringLiteral("TrueSF"), QString());
}

TEST_F(NaklPrintWindow, FormPrintedAtOnceUsesAFileOfItsOwn) {
  addForm(QStringLiteral("Счет"), QStringLiteral("sf.txt"), form(QStringLiteral("Счет #N\nНАЧАЛО N = ДОК_НОМ(0); КОНЕЦ")));
  std::unique_ptr<TNakl> nk = std::make_unique<TNakl>(QStringLiteral("FormNakl"));
  // There is no window here, so the invoice's core is created by hand before it is filled.
  nk->CreateCore();
  fill(*nk);
  TNaklPrint& pr = NaklPrint(*nk);
  QStringList printed;
  // Captures the file name instead of printing; the second argument must be false, since this path
  // asks no question.
  pr.printFile = [&printed](const QString& f, bool question) {
    EXPECT_FALSE(question);
    printed << f;
  };
  const QString blank = globals().DirFdir + QStringLiteral("/sf.txt");
  // Declarators are evaluated left to right, so a is printed first and the order in the list can
  // be checked. Two prints of one form must give two files, or the second would overwrite the text
  // of the first.
  const QString a = pr.PrintBlankNotQ(blank), b = pr.PrintBlankNotQ(blank);
  EXPECT_NE(a, b);
  EXPECT_EQ(printed, (QStringList{a, b}));
  EXPECT_EQ(QFileInfo(a).dir(), QDir(globals().DirTemp));
  EXPECT_TRUE(cp::fromCp1251(readFile(a)).contains(QStringLiteral("Счет 125")));
  EXPECT_FALSE(QFile::exists(globals().DirTemp + QStringLiteral("/nkl_auto.txt")));
}

TEST_F(NaklPrintWindow, LinkedInvoiceJoinsTheForm) {
  writeInvoice(40, {line(1013, QStringLiteral("Вода"), 1, 20), line(1014, QStringLiteral("Хлеб"), 1, 30)});
  addForm(QStringLiteral("Связь"), QStringLiteral("link.txt"),
          form(QStringLiteral("Связано #K\nНАЧАЛО K = КОЛ_ДОКУМЕНТОВ(0); КОНЕЦ")));
  TNakl nk(QStringLiteral("FormNakl"));
  nk.CreateCore();
  fill(nk);
  TNaklPrint& pr = NaklPrint(nk);
  // Invoice 40 is stored and counts as one linked document; 99 does not exist and 0 means no link,
  // so both give 0. One print object serves all three rounds, so the link found in the first must
  // not carry over to the next.
  for (const auto& [dop, want] : {std::pair{40, "Связано 1"}, std::pair{99, "Связано 0"}, std::pair{0, "Связано 0"}}) {
    nk.zn.setDop_na(dop);
    pr.PrintBlank();
    EXPECT_TRUE(pr.MemoBlank.join('\n').contains(QString::fromUtf8(want))) << dop << pr.MemoBlank.join('|').toStdString();
  }
}

TEST_F(NaklPrintWindow, OutsideEditorStartsByArgumentVector) {
  // Records each start instead of running it; the entries are checked by index in the order of the
  // calls.
  proc::ScopedJournalLauncher j;
  // The space and the semicolon would split this name in a shell. It must arrive as one element of
  // the argument list.
  const QString file = globals().DirTemp + QStringLiteral("/view; rm -rf x.bln");
  // A configured editor that isn't on disk is passed over, and VISUAL is used. Its value is split
  // at the space: "myedit" is the program, "--wait" the first argument, and the file comes last.
  globals().ExtEditName = globals().DirTemp + QStringLiteral("/no-such-editor");
  qputenv("VISUAL", "myedit --wait");
  EXPECT_TRUE(OpenInOutsideEditor(file));
  qunsetenv("VISUAL");
  ASSERT_EQ(j.journal.journal.size(), 1);
  EXPECT_EQ(j.journal.journal[0].path, QStringLiteral("myedit"));
  EXPECT_EQ(j.journal.journal[0].args, (QStringList{QStringLiteral("--wait"), file}));
  // A configured editor that exists wins.
  const QString editor = globals().DirTemp + QStringLiteral("/editor");
  writeFile(editor, "#!/bin/sh\n");
  globals().ExtEditName = editor;
  EXPECT_TRUE(OpenInOutsideEditor(file));
  EXPECT_EQ(j.journal.journal[1].path, editor);
  EXPECT_EQ(j.journal.journal[1].args, QStringList{file});
  globals().ExtEditName.clear();
  // With no configured editor and neither variable set, the file goes to the desktop's own opener,
  // recorded as kind "open".
  qunsetenv("EDITOR");
  EXPECT_TRUE(OpenInOutsideEditor(file));
  EXPECT_EQ(j.journal.journal[2].kind, QStringLiteral("open"));
}

TEST_F(NaklPrintWindow, ExportMenuByModificationsAndRight51) {
  Globals& g = globals();
  g.FlagVideoS = false;
  g.UseWeb = true;
  g.UseWeb1C = false;
  // UseWeb alone gives the two general items. The separator needs both groups, so it appears once
  // UseWeb1C is on as well.
  TExportMenuState s = ExportMenuState();
  EXPECT_TRUE(s.prepare && s.exportDoc);
  EXPECT_FALSE(s.prepare1C || s.export1C || s.separator);
  g.UseWeb1C = true;
  EXPECT_TRUE(ExportMenuState().separator);
  g.FlagVideoS = true;  // rights in force, none granted
  s = ExportMenuState();
  EXPECT_FALSE(s.prepare || s.prepare1C || s.separator);
  g.FlagVideoS = false;
  g.UseWeb = g.UseWeb1C = false;
  // With a non-zero first argument the list is reduced to the files that exist. When none do, the
  // result is empty and does not fall back to the third argument.
  EXPECT_EQ(PrintBlankFiles(4, {globals().DirTemp + "/a", globals().DirTemp + "/missing"}, "x.bln").size(), 0);
  writeFile(globals().DirTemp + "/a", "a");
  EXPECT_EQ(PrintBlankFiles(4, {globals().DirTemp + "/a", globals().DirTemp + "/missing"}, "x.bln"),
            QStringList{globals().DirTemp + "/a"});
  // With zero the given name comes back as it is, though this test never creates such a file.
  EXPECT_EQ(PrintBlankFiles(0, {}, "x.bln"), QStringList{"x.bln"});
}

}  // namespace lmw::test
