// The sales invoice window's print pages: the standard view with its boxes
// and the print button (with the graphic forms on Ctrl + right click), the
// print-form view with its menu, preview and exports, the export menu, and
// the line menu's price tags, labels, certificates and DBF collections.
#include "docs/invoices/ui/NaklPrintUi.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "common/ui/windows/FormSendMail.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/invoices/InvoiceStorage.h"
#include "docs/invoices/NaklExport.h"
#include "docs/invoices/NaklPrint.h"
#include "docs/invoices/NaklPrintViews.h"
#include "docs/invoices/ui/FormNakl.h"
#include "platform/printer/PageSet.h"
#include "platform/printer/Printer.h"
#include "platform/printer/TextDocumentPages.h"
#include "platform/printer/ui/QtPrinters.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "print/forms/BlankHtml.h"
#include "print/forms/BlankRegister.h"
#include "print/tags/ui/FormPrintCen.h"
#include "print/tags/ui/LabelWindows.h"
#include "print/text/TextPrint.h"
#include "print/ui/EditForm.h"
#include "print/ui/FormSetPrn.h"
#include "store/ExportBase.h"
#include "docs/ui/ExportBuhItems.h"
#include "shell/operators/OperRights.h"

namespace lmw {

// The one set of hooks for the whole program, made on the first call. It is handed out by
// reference, so a hook set through it takes effect at the next click. An empty hook means the real
// window opens.
NaklPrintUiHooks& naklPrintUiHooks() {
  static NaklPrintUiHooks h;
  return h;
}

namespace {

// Leaves an existing file untouched and otherwise creates an empty one; the QFile closes it when
// it goes out of scope. The editors below are started on a path, so the path is made to exist
// first.
void ensureFile(const QString& f) {
  if (QFileInfo::exists(f)) return;
  QFile file(f);
  file.open(QIODevice::WriteOnly);
}

// The file is made to exist before either way of editing is taken, so a hook sees the same state
// as the editor window. With a hook set, no window is created. An empty caption leaves the
// editor's own title.
void editText(QWidget* owner, const QString& file, const QString& caption) {
  ensureFile(file);
  if (const auto& h = naklPrintUiHooks().editText) {
    h(file, caption);
    return;
  }
  print::TEditForm e(owner);
  e.LoadFile(file);
  if (!caption.isEmpty()) e.setWindowTitle(caption);
  e.ShowModal();
}

// Right clicks of a button go to a handler with the keyboard modifiers.
class RightClick : public QObject {
 public:
  // The widget is the parent, so the filter is deleted together with it, and callers can create
  // one with new and keep no pointer. Whatever the handler captures must live as long as the
  // widget does.
  RightClick(QWidget* w, std::function<void(Qt::KeyboardModifiers)> f) : QObject(w), f_(std::move(f)) {
    w->installEventFilter(this);
  }
  // Returning true swallows the right press, so the button itself never sees it. Other events,
  // left presses included, return false and go on to the button as usual.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::RightButton) {
        f_(m->modifiers());
        return true;
      }
    }
    return false;
  }

 private:
  std::function<void(Qt::KeyboardModifiers)> f_;
};

// Where the print goes to a file (no printer), it is proposed under the
// invoice's number.
void naklPrintUiNameNextPrint(const TNaklPrint& pr) {
  // The name is written into the settings of the shared current printer, so it has to be set again
  // just before each print. Invoice 125 gives "Накладная N 125".
  printer::currentPrinter().settings.documentName = QStringLiteral("Накладная N ") + QString::number(pr.nk.zn.n());
}

void showPrinterSettings(QWidget* owner) {
  print::TFormSetPrn w(owner);
  w.ShowModal();
}

}  // namespace

// The handlers keep references to nk, pr and ex and a pointer to the window, so the first three
// must live as long as the window. Connections made with the window as context end with it. A
// second call would add every control and connection once more.
void SetupNaklPrintUi(TFormNakl& w) {
  TNakl& nk = w.Nakl();
  TNaklPrint& pr = NaklPrint(nk);
  TNaklExport& ex = NaklExport(nk);
  // The page's vertical layout must already hold at least two items, the second being the
  // horizontal bar with the boxes. If the casts find no such layouts, the new controls still exist
  // as children of the page but get no place in a bar.
  auto* printL = qobject_cast<QVBoxLayout*>(w.PrintSheet->layout());
  auto* printBar = printL ? qobject_cast<QHBoxLayout*>(printL->itemAt(1)->layout()) : nullptr;
  auto* CBoxNac = new QCheckBox(QStringLiteral("Нац."), w.PrintSheet);
  CBoxNac->setObjectName(QStringLiteral("CBoxNac"));
  auto* CBoxDPP = new QCheckBox(QStringLiteral("ДПП"), w.PrintSheet);
  CBoxDPP->setObjectName(QStringLiteral("CBoxDPP"));
  auto* CBoxLongName = new QCheckBox(QStringLiteral("ДН"), w.PrintSheet);
  CBoxLongName->setObjectName(QStringLiteral("CBoxLongName"));
  auto* ButExport = new QPushButton(QStringLiteral("Экспорт"), w.PrintSheet);
  ButExport->setObjectName(QStringLiteral("ButExport"));
  if (printBar) {
    // With six items in the bar, the last being the stretch, at is 5: the boxes take places 5, 6
    // and 7 and the stretch moves to 8. The export button is appended after it, so it stands at
    // the far right.
    const int at = printBar->count() - 1;  // before the stretch
    printBar->insertWidget(at, CBoxNac);
    printBar->insertWidget(at + 1, CBoxDPP);
    printBar->insertWidget(at + 2, CBoxLongName);
    printBar->addWidget(ButExport);
  }
  // At setup the values go from pr to the window's five boxes. The three boxes created here are
  // not set and start unchecked.
  w.CBoxZC->setChecked(pr.CBoxZC);
  w.CBoxRC->setChecked(pr.CBoxRC);
  w.CBoxUC->setChecked(pr.CBoxUC);
  w.CBoxNDS->setChecked(pr.CBoxNDS);
  w.CBoxSize->setChecked(pr.CBoxSize);
  TFormNakl* win = &w;
  // From here on the values go the other way: the hook copies all eight boxes and the chosen form
  // into pr, which reads its own fields and not the widgets. A new box on the page has to be added
  // here as well, or its state won't reach pr. BlankIndex is -1 while no form is chosen.
  pr.onBeforeView = [win, &pr, CBoxNac, CBoxDPP, CBoxLongName] {
    pr.CBoxZC = win->CBoxZC->isChecked();
    pr.CBoxRC = win->CBoxRC->isChecked();
    pr.CBoxUC = win->CBoxUC->isChecked();
    pr.CBoxNDS = win->CBoxNDS->isChecked();
    pr.CBoxSize = win->CBoxSize->isChecked();
    pr.CBoxNac = CBoxNac->isChecked();
    pr.CBoxDPP = CBoxDPP->isChecked();
    pr.CBoxLongName = CBoxLongName->isChecked();
    pr.BlankIndex = win->CBoxBlank->currentIndex();
  };
  pr.onPrinted = [win, &pr] { win->MemoDoc->setPlainText(pr.MemoDoc.join(QLatin1Char('\n'))); };
  // Connected to clicked and not to toggled, so only the user's own click rebuilds the view;
  // setChecked from code does not.
  for (QCheckBox* c : {w.CBoxZC, w.CBoxRC, w.CBoxUC, w.CBoxSize, w.CBoxNDS, CBoxNac, CBoxDPP, CBoxLongName})
    QObject::connect(c, &QCheckBox::clicked, win, [&pr] { pr.RebuildStandard(); });

  // The print button prints; the base's button only rebuilt the view.
  QObject::disconnect(w.BitBtnPrinter, &QPushButton::clicked, nullptr, nullptr);
  // Qt runs every slot connected to a signal, so without the disconnect one click would both
  // rebuild the view and print. The document name is set first, so that it is in place when the
  // print starts.
  QObject::connect(w.BitBtnPrinter, &QPushButton::clicked, win, [&pr] {
    naklPrintUiNameNextPrint(pr);
    pr.BitBtnPrinterClick();
  });
  auto* PMenuGraf = new QMenu(win);
  PMenuGraf->setObjectName(QStringLiteral("PMenuGraf"));
  QAction* MenuG3 = PMenuGraf->addAction(QStringLiteral("Накладная в 3 колонки"));
  QAction* MenuGS = PMenuGraf->addAction(QStringLiteral("Накладная с сертификатами"));
  PMenuGraf->addAction(QStringLiteral("Накладная ТОРГ-12"));  // the variant windows print these
  PMenuGraf->addAction(QStringLiteral("Счет-фактура"));
  MenuG3->setObjectName(QStringLiteral("MenuG3"));
  MenuGS->setObjectName(QStringLiteral("MenuGS"));
  QObject::connect(MenuG3, &QAction::triggered, win, [&pr] { pr.PrintToPrinter(); });
  QObject::connect(MenuGS, &QAction::triggered, win, [&pr] { pr.PrintToPrinter2(); });
  // The test looks at the Ctrl bit alone, so Ctrl + Shift opens the menu too. The menu's corner
  // goes to the middle of the primary screen, or to the mouse where Qt reports no screen. A right
  // click without Ctrl opens the printer settings.
  new RightClick(w.BitBtnPrinter, [win, PMenuGraf](Qt::KeyboardModifiers m) {
    if (m & Qt::ControlModifier) {
      const QScreen* s = QGuiApplication::primaryScreen();
      PMenuGraf->popup(s ? s->geometry().center() : QCursor::pos());
    } else {
      showPrinterSettings(win);
    }
  });
  new RightClick(w.ButPrintBlank, [win](Qt::KeyboardModifiers) { showPrinterSettings(win); });

  // The print-form view.
  w.CBoxBlank->clear();
  // The list is filled before currentIndexChanged is connected below, so the index going from -1
  // to 0 here does not run that handler and builds no form.
  w.CBoxBlank->addItems(TNaklPrint::BlankNames());
  auto* preview = new report::PreviewWidget(w.SheetFR);
  preview->setObjectName(QStringLiteral("FRPrevDoc"));
  auto* frL = new QVBoxLayout(w.SheetFR);
  auto* frBar = new QHBoxLayout;
  auto* ComBoxFastRepManageExp = new QComboBox(w.SheetFR);
  ComBoxFastRepManageExp->setObjectName(QStringLiteral("ComBoxFastRepManageExp"));
  ComBoxFastRepManageExp->addItems(PreviewExportChoices());
  auto* ButFastRepManageExp = new QPushButton(QStringLiteral("Экспорт"), w.SheetFR);
  ButFastRepManageExp->setObjectName(QStringLiteral("ButFastRepManageExp"));
  frBar->addWidget(ComBoxFastRepManageExp);
  frBar->addWidget(ButFastRepManageExp);
  frBar->addStretch(1);
  frL->addLayout(frBar);
  frL->addWidget(preview, 1);
  // BlankReport is null until a report form has been built, and then the button does nothing. The
  // choice is passed on as its position, so PreviewExportChoices and ExportPreview must agree on
  // the order. Exceptions are caught here because they must not travel through Qt's event loop;
  // the user gets the text as a message.
  QObject::connect(ButFastRepManageExp, &QPushButton::clicked, win, [win, &pr, ComBoxFastRepManageExp] {
    if (!pr.BlankReport) return;
    try {
      ExportPreview(*pr.BlankReport, ComBoxFastRepManageExp->currentIndex(), win->EditNum->text(),
                    [win](const QString& proposed) { return AskSaveFile(win, proposed); });
    } catch (const std::exception& e) {
      ShowMessage({QStringLiteral("Ошибка !"), QString::fromUtf8(e.what()), MsgIcon::Error});
    }
  });
  // Shows the form just built on the tab that suits its type: 1 is the HTML page on tab 1, 3 the
  // report on tab 2, anything else plain text on tab 0. For type 3, tabs 0 and 1 are hidden and
  // tab 2 is shown. The text box is cleared first, so lines of an earlier text form don't stay
  // behind a page or report.
  pr.onBlank = [win, &pr, preview] {
    win->MemoBlank->clear();
    const int t = pr.FDocType;
    win->PCBlank->setTabVisible(0, t != 1 && t != 3);
    win->PCBlank->setTabVisible(1, t == 1);
    win->PCBlank->setTabVisible(2, t == 3);
    if (t == 1) {
      // The page is Windows-1251 unless it says otherwise; its pictures lie beside it.
      QFile page(pr.BlankOutPath());
      // The search path is set before the HTML, so that relative picture names can be found when
      // the page is loaded. A page file that can't be opened shows as an empty page.
      win->WebBlank->setSearchPaths({QFileInfo(pr.BlankOutPath()).absolutePath()});
      win->WebBlank->setHtml(page.open(QIODevice::ReadOnly) ? BlankHtmlText(page.readAll()) : QString());
      win->PCBlank->setCurrentWidget(win->SheetH);
    } else if (t == 3) {
      // The report stays owned by pr and the preview gets only a plain pointer, so it has to be
      // handed over again after each build.
      preview->setReport(pr.BlankReport.get());
      win->PCBlank->setCurrentWidget(win->SheetFR);
    } else {
      win->MemoBlank->setPlainText(pr.MemoBlank.join(QLatin1Char('\n')));
      win->PCBlank->setCurrentWidget(win->SheetT);
    }
  };
  // A change of the form while another page is in front builds nothing. The new index is not
  // passed on here; the onBeforeView hook copies it into pr.BlankIndex.
  QObject::connect(w.CBoxBlank, &QComboBox::currentIndexChanged, win, [win, &pr](int) {
    if (win->PCDoc->currentWidget() == win->PrintBlankSheet) pr.PrintBlank();
  });
  // The invoice prints its print-form view its own way (graphic forms too).
  QObject::disconnect(w.ButPrintBlank, &QPushButton::clicked, nullptr, nullptr);
  // The permission is asked before anything else, so a refusal leaves the printer's settings as
  // they were. After that the form type picks the way to print, with the same type numbers as in
  // onBlank.
  QObject::connect(w.ButPrintBlank, &QPushButton::clicked, win, [win, &pr, preview] {
    if (!pr.PrintPermitted()) return;
    naklPrintUiNameNextPrint(pr);
    if (pr.FDocType == 1) {
      // The page as the browser shows it, on sheets of the current printer
      // (or the PDF file asked for where there is no printer).
      printer::TextDocumentPages pages(*win->WebBlank->document());
      // An empty page ends here without the dialog, and a refused dialog ends the print as well.
      // The printer is fetched only after the dialog has been accepted.
      if (pages.pageCount() == 0 || !printer::showPrintDialog(win, pages.pageCount())) return;
      printer::Printer& p = printer::currentPrinter();
      p.settings.title = QStringLiteral("Накладная");
      printer::printPages(pages, p);
      return;
    }
    if (pr.FDocType == 3) {
      preview->print(true);
      return;
    }
    // A text form may consist of several files; each goes out as a print of its own, in the order
    // of the list.
    for (const QString& f : PrintBlankFiles(pr.FDocType, pr.ListPD, pr.BlankOutPath()))
      print::TextPrint().PrintFile(f, true);
  });
  auto* PMenuBlank = new QMenu(win);
  PMenuBlank->setObjectName(QStringLiteral("PMenuBlank"));
  QAction* MenuRefresh = PMenuBlank->addAction(QStringLiteral("Обновить"));
  MenuRefresh->setShortcut(QKeySequence(Qt::Key_F5));
  // The action belongs to the page as well as to the menu, and its shortcut covers the page with
  // its children. F5 therefore works while the focus is anywhere on the page, with the menu
  // closed.
  MenuRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  w.PrintBlankSheet->addAction(MenuRefresh);
  PMenuBlank->addSeparator();
  QAction* MenuEdit = PMenuBlank->addAction(QStringLiteral("Редактировать"));
  QAction* MenuEditNotepad = PMenuBlank->addAction(QStringLiteral("Редактировать в текстовом редакторе"));
  QAction* MenuEditNotepadExtEdit = PMenuBlank->addAction(QStringLiteral("Редактировать во внешнем редакторе"));
  PMenuBlank->addSeparator();
  QAction* MenuEditBlank = PMenuBlank->addAction(QStringLiteral("Редактировать бланк"));
  QAction* MenuEditBlankNotepad = PMenuBlank->addAction(QStringLiteral("Редактировать бланк в текстовом редакторе"));
  QAction* MenuEditBlankExtEdit = PMenuBlank->addAction(QStringLiteral("Редактировать бланк во внешнем редакторе"));
  PMenuBlank->addSeparator();
  QAction* MenuSave = PMenuBlank->addAction(QStringLiteral("Сохранить в файле"));
  QAction* MenuSend = PMenuBlank->addAction(QStringLiteral("Отправить по E-mail"));
  MenuSave->setObjectName(QStringLiteral("MenuSave"));
  MenuSend->setObjectName(QStringLiteral("MenuSend"));
  MenuRefresh->setObjectName(QStringLiteral("MenuRefresh"));
  QObject::connect(MenuRefresh, &QAction::triggered, win, [&pr] { pr.PrintBlank(); });
  QObject::connect(MenuEdit, &QAction::triggered, win, [win, &pr] { editText(win, pr.BlankOutPath(), QString()); });
  // True picks the form's source file, false the text built from it. An empty path stops here,
  // before ensureFile would try to create a file without a name.
  auto outside = [&pr](bool blank) {
    const QString f = blank ? pr.FSourceBlank : pr.BlankOutPath();
    if (f.isEmpty()) return;
    ensureFile(f);
    OpenInOutsideEditor(f);
  };
  QObject::connect(MenuEditNotepad, &QAction::triggered, win, [outside] { outside(false); });
  QObject::connect(MenuEditNotepadExtEdit, &QAction::triggered, win, [outside] { outside(false); });
  QObject::connect(MenuEditBlank, &QAction::triggered, win, [win, &pr] {
    // The forms are loaded anew and the combo box index is used as the position in them, so
    // BlankNames must list them in the same order. The range check covers no choice (-1) and a
    // list that has become shorter since the box was filled.
    const std::vector<print::TBlankRec> forms = print::LoadBlankEntries(2);
    const int i = win->CBoxBlank->currentIndex();
    if (i < 0 || i >= static_cast<int>(forms.size())) return;
    const print::TBlankRec& f = forms[static_cast<size_t>(i)];
    editText(win, f.BRec.FName,
             (f.BRec.FlagCom ? QStringLiteral("Редактирование общего бланка  ")
                             : QStringLiteral("Редактирование локального бланка  ")) +
                 f.BRec.FName);
    // The form may have been changed in the editor, so the view is built again from it.
    pr.PrintBlank();
  });
  QObject::connect(MenuEditBlankNotepad, &QAction::triggered, win, [outside] { outside(true); });
  QObject::connect(MenuEditBlankExtEdit, &QAction::triggered, win, [outside] { outside(true); });
  QObject::connect(MenuSave, &QAction::triggered, win, [win, &pr] {
    // An empty name means the user gave up, and nothing is written. The lines come from
    // pr.MemoBlank, not from the text box on the screen.
    const QString to = AskSaveFile(win, QStringLiteral("Накладная.txt"));
    if (!to.isEmpty()) SaveViewLines(pr.MemoBlank, to);
  });
  QObject::connect(MenuSend, &QAction::triggered, win, [win, &pr, &nk] {
    // The attachments are written before the hook is tried, so both ways send the same files. Mind
    // the argument order: the hook takes the address before the subject, SetFile the subject
    // before the address.
    const QStringList files = WriteViewMailFiles(pr.MemoBlank);
    if (const auto& h = naklPrintUiHooks().sendMail) {
      h(files, nk.GetEMail(), ViewMailSubject());
      return;
    }
    TFormSendMail m(win);
    m.setWindowTitle(QStringLiteral("Отправка почты"));
    m.SetFile(files, ViewMailSubject(), nk.GetEMail());
    m.exec();
  });
  // Worked out at each opening, so a change of the editor's name counts without reopening the
  // window. A name of spaces only is trimmed to nothing and disables both items.
  QObject::connect(PMenuBlank, &QMenu::aboutToShow, win, [MenuEditNotepadExtEdit, MenuEditBlankExtEdit] {
    const bool ext = !globals().ExtEditName.trimmed().isEmpty();
    MenuEditNotepadExtEdit->setEnabled(ext);
    MenuEditBlankExtEdit->setEnabled(ext);
  });
  w.MemoBlank->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scrolling widget Qt gives this position relative to the viewport, so the viewport has to
  // convert it; the widget's own mapToGlobal would be off by the frame.
  QObject::connect(w.MemoBlank, &QWidget::customContextMenuRequested, win, [win, PMenuBlank](const QPoint& p) {
    PMenuBlank->popup(win->MemoBlank->viewport()->mapToGlobal(p));
  });
  // The view's edit button opens the built-in editor on the shown view.
  QObject::disconnect(w.SButEdit, &QPushButton::clicked, nullptr, nullptr);
  // The file follows the page in front; on any other page the button does nothing.
  QObject::connect(w.SButEdit, &QPushButton::clicked, win, [win, &pr] {
    if (win->PCDoc->currentWidget() == win->PrintSheet)
      editText(win, pr.PrintFilePath(), QString());
    else if (win->PCDoc->currentWidget() == win->PrintBlankSheet)
      editText(win, pr.BlankOutPath(), QString());
  });

  // The export menu.
  auto* PMExport = new QMenu(win);
  PMExport->setObjectName(QStringLiteral("PMExport"));
  QAction* MenuInitExport = PMExport->addAction(QStringLiteral("Подготовка экспорта"));
  QAction* MenuInsDoc = PMExport->addAction(QStringLiteral("Экспорт документа"));
  QAction* sep = PMExport->addSeparator();
  QAction* MenuInitExportBuh = PMExport->addAction(QStringLiteral("Подготовка экспорта в 1С"));
  QAction* MenuInsDocBuh = PMExport->addAction(QStringLiteral("Экспорт документа в 1С"));
  PMExport->addSeparator();
  QAction* MenuSaveToFile = PMExport->addAction(QStringLiteral("Сохранить в файле"));
  MenuSaveToFile->setObjectName(QStringLiteral("MenuSaveToFile"));
  // The visible items are decided anew each time the menu opens. The actions are captured by value
  // as pointers, since the local variables are gone by then.
  QObject::connect(PMExport, &QMenu::aboutToShow, win, [=] {
    const TExportMenuState s = ExportMenuState();
    MenuInitExport->setVisible(s.prepare);
    MenuInsDoc->setVisible(s.exportDoc);
    sep->setVisible(s.separator);
    MenuInitExportBuh->setVisible(s.prepare1C);
    MenuInsDocBuh->setVisible(s.export1C);
  });
  QObject::connect(MenuInitExport, &QAction::triggered, win, [] {
    if (shell::AskDeed(shell::Deed::Export)) invoiceStorage().InitExportBase();
  });
  QObject::connect(MenuInsDoc, &QAction::triggered, win, [&nk] { nk.DocExport(); });
  // The batch of the accounting export, one window for the program's run.
  QObject::connect(MenuInitExportBuh, &QAction::triggered, win, [win] { MenuInitExportBuhClick(win); });
  // The number is read at the click through the reference to the invoice, so it is that of the
  // document open at that moment, not at setup.
  QObject::connect(MenuInsDocBuh, &QAction::triggered, win,
                   [win, &nk] { DocExportBuh(win, "MoveNklTemp", {int(nk.zn.n()), 0}); });
  // The export part asks for a file name and shows its lists through these two hooks, so the
  // windows it needs get the invoice window as owner or go through the common message box.
  ex.saveDialog = [win](const QString& proposed) { return AskSaveFile(win, proposed); };
  ex.showList = [](const QString& caption, const QStringList& lines) {
    ShowMessage({caption, lines.join(QLatin1Char('\n')), MsgIcon::Information});
  };
  QObject::connect(MenuSaveToFile, &QAction::triggered, win, [&ex] { ex.MenuSaveToFileClick(); });
  QObject::connect(ButExport, &QPushButton::clicked, win, [ButExport, PMExport] {
    PMExport->popup(ButExport->mapToGlobal(QPoint(0, ButExport->height())));
  });

  // The line menu: price tags, labels, certificates, DBF collections.
  QMenu* PMCen = w.PMCen;
  PMCen->addSeparator();
  // Read at the click, since the current line changes while the window is open. It is -1 when the
  // grid has no current line.
  auto row = [win] { return win->StGBody->currentIndex().row(); };
  QAction* MenuInsCen = PMCen->addAction(QStringLiteral("Добавить строку в печать ценников"));
  QAction* MenuInsCenAll = PMCen->addAction(QStringLiteral("Добавить все строки в печать ценников"));
  QAction* MenuPrintCenAll =
      PMCen->addAction(QStringLiteral("Добавить все строки в печать ценников и открыть окно печати"));
  QAction* MenuPrintBarCode = PMCen->addAction(QStringLiteral("Печать этикеток для строки"));
  QAction* MenuPrintAllBarCode = PMCen->addAction(QStringLiteral("Печать всех этикеток"));
  QAction* MenuPrintQMF = PMCen->addAction(QStringLiteral("Удостоверения о качестве"));
  // The first pair is written out as std::pair because it fixes the type of the list's elements;
  // the braced ones after it are converted to that type.
  for (auto [a, n] : {std::pair{MenuInsCen, "MenuInsCen"}, {MenuInsCenAll, "MenuInsCenAll"},
                      {MenuPrintCenAll, "MenuPrintCenAll"}, {MenuPrintBarCode, "MenuPrintBarCode"},
                      {MenuPrintAllBarCode, "MenuPrintAllBarCode"}, {MenuPrintQMF, "MenuPrintQMF"}})
    a->setObjectName(QString::fromLatin1(n));
  QObject::connect(MenuInsCen, &QAction::triggered, win, [&pr, row] { pr.MenuInsCenClick(row()); });
  QObject::connect(MenuInsCenAll, &QAction::triggered, win, [&pr] { pr.MenuInsCenAllClick(); });
  QObject::connect(MenuPrintCenAll, &QAction::triggered, win, [win, &pr] {
    // The lines are added before the window is created, so that they are already collected when it
    // opens.
    pr.MenuPrintCenAllClick();
    print::TFormPrintCen f(win);
    f.SetType(1);
    f.ShowModal();
  });
  QObject::connect(MenuPrintBarCode, &QAction::triggered, win, [win, &pr, row] {
    // The check matters because -1 is what the "all labels" item below passes to LabelRecords.
    // Without it, a click with no current line would ask for the labels of the whole invoice.
    if (row() >= 0) print::OpenPrintBarCode(win, pr.LabelRecords(row()));
  });
  QObject::connect(MenuPrintAllBarCode, &QAction::triggered, win,
                   [win, &pr] { print::OpenPrintBarCode(win, pr.LabelRecords(-1)); });
  QObject::connect(MenuPrintQMF, &QAction::triggered, win, [win, &pr] {
    editText(win, pr.MenuPrintQMFClick(), QStringLiteral("Редактор текстов"));
  });
  QMenu* MenuGroupExport = PMCen->addMenu(QStringLiteral("Экспорт"));
  MenuGroupExport->setObjectName(QStringLiteral("MenuGroupExport"));
  // One row of the export menu: object name, caption and the TNaklExport method to run. A row
  // without a name stands for a separator.
  struct Item {
    const char* name;
    const char* caption;
    void (TNaklExport::*op)();
  };
  const Item items[] = {
      {"MenuExpPostStart", "Экспорт первого документа (Почта РФ)", &TNaklExport::MenuExpPostStartClick},
      {"MenuExpPostContinue", "Добавить документ (Почта РФ)", &TNaklExport::MenuExpPostContinueClick},
      {"MenuExpPostEnd", "Сохранить файл (Почта РФ)", &TNaklExport::MenuExpPostEndClick},
      {nullptr, nullptr, nullptr},
      {"MenuExpDBFStart", "Экспорт первого документа в DBF", &TNaklExport::MenuExpDBFStartClick},
      {"MenuExpDBFContinue", "Добавить документ в DBF", &TNaklExport::MenuExpDBFContinueClick},
      {"MenuExpDBFEnd", "Сохранить DBF файл", &TNaklExport::MenuExpDBFEndClick}};
  for (const Item& it : items) {
    if (!it.name) {
      MenuGroupExport->addSeparator();
      continue;
    }
    QAction* a = MenuGroupExport->addAction(QString::fromUtf8(it.caption));
    a->setObjectName(QString::fromLatin1(it.name));
    // Copied out of the row because the table is local to this function, while the handler runs
    // long after it has returned.
    auto op = it.op;
    QObject::connect(a, &QAction::triggered, win, [win, &ex, op] {
      try {
        (ex.*op)();
      } catch (const std::exception& e) {
        ShowMessage({QStringLiteral("Ошибка !"), QString::fromUtf8(e.what()), MsgIcon::Error});
      }
      Q_UNUSED(win);
    });
  }
  MenuGroupExport->addSeparator();
  QMenu* MenuNDS = MenuGroupExport->addMenu(QStringLiteral("Настройка НДС"));
  MenuNDS->menuAction()->setObjectName(QStringLiteral("MenuNDS"));
  QAction* MenuNDS_ON = MenuNDS->addAction(QStringLiteral("Цена включает НДС"));
  QAction* MenuNDS_OFF = MenuNDS->addAction(QStringLiteral("Цена без НДС"));
  MenuNDS_ON->setObjectName(QStringLiteral("MenuNDS_ON"));
  MenuNDS_OFF->setObjectName(QStringLiteral("MenuNDS_OFF"));
  auto* ndsGroup = new QActionGroup(win);
  for (QAction* a : {MenuNDS_ON, MenuNDS_OFF}) {
    a->setCheckable(true);
    ndsGroup->addAction(a);
  }
  // Marked before toggled is connected, so building the menu does not write to ex, which keeps its
  // own starting value until the first change.
  MenuNDS_ON->setChecked(true);
  // One connection serves both items because the group is exclusive: choosing "Цена без НДС"
  // unchecks this one, which sends toggled(false) and sets the flag to false.
  QObject::connect(MenuNDS_ON, &QAction::toggled, win, [&ex](bool on) { ex.MenuNDS_ON = on; });
}

}  // namespace lmw
