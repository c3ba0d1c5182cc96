/*
 * Builds a three-page report window, conditions, grid and printed text, and moves the operator
 * through it. The dates go from the edits into the shared ParamRec, Work() turns them into the
 * grid, WorkPrint() makes the text, and printing takes the file at PrintPath(). The page buttons
 * and the tab clicks lead to the same handlers, so either way of moving on does the same work.
 * FormCreate() belongs at the end of a derived constructor, while FormShow() follows each time the
 * program shows the window.
 */
#include "reports/framework/ui/FormRepStA.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "common/ui/grids/StGGrid.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RunLog.h"
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/framework/ui/RepUi.h"

namespace lmw::reports {

TFormRepStA::TFormRepStA(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRepStA"));
  resize(700, 500);
  auto* root = new QVBoxLayout(this);
  PCReport = new QTabWidget(this);
  PCReport->setObjectName(QStringLiteral("PCReport"));
  root->addWidget(PCReport, 1);

  SheetOptions = new QWidget(PCReport);
  SheetOptions->setObjectName(QStringLiteral("SheetOptions"));
  auto* ol = new QVBoxLayout(SheetOptions);
  auto* dates = new QHBoxLayout;
  MEDataB = new RepDateEdit(SheetOptions);
  MEDataB->setObjectName(QStringLiteral("MEDataB"));
  MEDataE = new RepDateEdit(SheetOptions);
  MEDataE->setObjectName(QStringLiteral("MEDataE"));
  dates->addWidget(new QLabel(QStringLiteral("Начальная дата"), SheetOptions));
  dates->addWidget(MEDataB);
  dates->addWidget(new QLabel(QStringLiteral("Конечная дата"), SheetOptions));
  dates->addWidget(MEDataE);
  dates->addStretch(1);
  ol->addLayout(dates);
  ol->addStretch(1);
  ButtonWork = new QPushButton(QStringLiteral("Показать табличный вид >>"), SheetOptions);
  ButtonWork->setObjectName(QStringLiteral("ButtonWork"));
  ol->addWidget(ButtonWork, 0, Qt::AlignRight);
  PCReport->addTab(SheetOptions, QStringLiteral("Условия составления отчета"));

  SheetGrid = new QWidget(PCReport);
  SheetGrid->setObjectName(QStringLiteral("SheetGrid"));
  auto* gl = new QVBoxLayout(SheetGrid);
  StGridRes = new QTableWidget(2, 2, SheetGrid);
  StGridRes->setObjectName(QStringLiteral("StGridRes"));
  StGridRes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gl->addWidget(StGridRes, 1);
  auto* gb = new QHBoxLayout;
  ButNewOptions2 = new QPushButton(QStringLiteral("<< Задать новые условия"), SheetGrid);
  ButNewOptions2->setObjectName(QStringLiteral("ButNewOptions2"));
  ButVideoPrint = new QPushButton(QStringLiteral("Показать печатный вид >>"), SheetGrid);
  ButVideoPrint->setObjectName(QStringLiteral("ButVideoPrint"));
  gb->addWidget(ButNewOptions2);
  gb->addStretch(1);
  gb->addWidget(ButVideoPrint);
  gl->addLayout(gb);
  PCReport->addTab(SheetGrid, QStringLiteral("Табличный вид"));

  SheetPrint = new QWidget(PCReport);
  SheetPrint->setObjectName(QStringLiteral("SheetPrint"));
  auto* pl = new QVBoxLayout(SheetPrint);
  MemoPrint = new QPlainTextEdit(SheetPrint);
  MemoPrint->setObjectName(QStringLiteral("MemoPrint"));
  MemoPrint->setReadOnly(true);
  MemoPrint->setLineWrapMode(QPlainTextEdit::NoWrap);
  pl->addWidget(MemoPrint, 1);
  auto* pb = new QHBoxLayout;
  ButVideoGrid = new QPushButton(QStringLiteral("<< Показать табличный вид"), SheetPrint);
  ButVideoGrid->setObjectName(QStringLiteral("ButVideoGrid"));
  ButtonPrint = new QPushButton(QStringLiteral("Начать печать документа"), SheetPrint);
  ButtonPrint->setObjectName(QStringLiteral("ButtonPrint"));
  ButtonPrint->setContextMenuPolicy(Qt::CustomContextMenu);
  // With the custom policy a right click on the print button no longer looks for a default menu
  // but raises this signal, which opens the printer settings; the left click still prints.
  connect(ButtonPrint, &QWidget::customContextMenuRequested, this, [] { ShowPrinterSettings(); });
  pb->addWidget(ButVideoGrid);
  pb->addStretch(1);
  pb->addWidget(ButtonPrint);
  pl->addLayout(pb);
  StatusBar1 = new QStatusBar(SheetPrint);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  pl->addWidget(StatusBar1);
  PCReport->addTab(SheetPrint, QStringLiteral("Печатный вид"));

  auto* bottom = new QHBoxLayout;
  StGRep = new TStGGrid(this);
  StGRep->setObjectName(QStringLiteral("StGRep"));
  StGRep->hide();
  bottom->addStretch(1);
  ButtonHelp = new QPushButton(QStringLiteral("Помощь"), this);
  ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
  ButtonHelp->setEnabled(false);
  ButtonExit = new QPushButton(QStringLiteral("Выход"), this);
  ButtonExit->setObjectName(QStringLiteral("ButtonExit"));
  bottom->addWidget(ButtonHelp);
  bottom->addWidget(ButtonExit);
  root->addLayout(bottom);

  // The edits report leaving through a plain callback, not a signal. It is called for every loss
  // of focus, so the handlers must stand being run again with an unchanged text.
  MEDataB->onExit = [this] { MEDataBExit(); };
  MEDataE->onExit = [this] { MEDataEExit(); };
  connect(ButtonWork, &QPushButton::clicked, this, [this] { ButtonWorkClick(); });
  connect(ButVideoPrint, &QPushButton::clicked, this, [this] { ButVideoPrintClick(); });
  connect(ButVideoGrid, &QPushButton::clicked, this, [this] { ButVideoGridClick(); });
  connect(ButNewOptions2, &QPushButton::clicked, this, [this] { ButNewOptions2Click(); });
  connect(ButtonPrint, &QPushButton::clicked, this, [this] { ButtonPrintClick(); });
  connect(ButtonExit, &QPushButton::clicked, this, &QWidget::close);
  // A click on a tab is the operator leaving the page; the buttons' page
  // changes are not.
  connect(PCReport->tabBar(), &QTabBar::tabBarClicked, this, [this](int to) { PCReportChanging(to); });
}

TFormRepStA::~TFormRepStA() = default;

// Worked out from PrintFN at each call, so a report may set PrintFN after this base is
// constructed.
QString TFormRepStA::PrintPath() const { return PrintFilePath(PrintFN); }

void TFormRepStA::FormCreate() {
  PCReport->setCurrentWidget(SheetOptions);
  TFormFundament::FormCreate();
}

void TFormRepStA::FormShow() {
  PCReport->setCurrentWidget(SheetOptions);
  // isHidden() asks about the field's own flag. isVisible() would also depend on the page and the
  // window around it, and so could not tell a field the report hid on purpose.
  if (MEDataB->isEnabled() && !MEDataB->isHidden()) MEDataB->setFocus();
  const TParamRec& p = ParamRec();
  MEDataB->setText(BeginDateText(p));
  MEDataE->setText(EndDateText(p));
  ApplyVideoFont(MemoPrint);
}

void TFormRepStA::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // A spontaneous show comes from the window system, as when a minimized window is restored.
  // Resetting then would throw the operator back from a finished grid to the conditions page.
  if (!e->spontaneous()) FormShow();
}

void TFormRepStA::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  TFormFundament::keyPressEvent(e);
}

// A text that is no date stores today, without a message.
void TFormRepStA::MEDataBExit() {
  // When the date is refused, the field is filled again from the shared record, so that it shows
  // what a run would really use, and the focus returns to it.
  if (!StoreRepDate(ParamRec(), true, MEDataB->text())) {
    MEDataB->setText(BeginDateText(ParamRec()));
    MEDataB->setFocus();
  }
}

void TFormRepStA::MEDataEExit() {
  if (!StoreRepDate(ParamRec(), false, MEDataE->text())) {
    MEDataE->setText(EndDateText(ParamRec()));
    MEDataE->setFocus();
  }
}

void TFormRepStA::ButtonWorkClick() {
  // A click on a tab does not take the focus from a date edit, so its exit handler has not run
  // yet. Without these two calls the report would run with the period stored before the typing.
  if (MEDataB->hasFocus()) MEDataBExit();
  if (MEDataE->hasFocus()) MEDataEExit();
  ButtonWork->setFocus();
  // An exception from Work() leaves here at once: the run is then not logged and the conditions
  // page stays current. Only a finished run reaches the log and the grid.
  Work();
  InLog(LogRun);
  PCReport->setCurrentWidget(SheetGrid);
}

void TFormRepStA::ButVideoPrintClick() {
  ButVideoPrint->setFocus();
  // The text is made anew at each press, before the page is shown, so the printed view follows the
  // latest grid.
  WorkPrint();
  PCReport->setCurrentWidget(SheetPrint);
}

void TFormRepStA::ButVideoGridClick() { PCReport->setCurrentWidget(SheetGrid); }
void TFormRepStA::ButNewOptions2Click() { PCReport->setCurrentWidget(SheetOptions); }

// Prints the file on disk, not the contents of MemoPrint, so WorkPrint() must have written it
// first.
void TFormRepStA::ButtonPrintClick() { PrintTextFile(PrintPath()); }

void TFormRepStA::PCReportChanging(int to) {
  QWidget* from = PCReport->currentWidget();
  // The tab bar gives -1 for a click beside the tabs, and a click on the current tab leaves
  // nothing; neither may start a run. The signal comes before the page changes, so the current
  // widget is still the page being left.
  if (to < 0 || PCReport->widget(to) == from) return;
  if (from == SheetOptions)
    ButtonWorkClick();
  else if (from == SheetGrid && ButVideoPrint->isEnabled())
    ButVideoPrintClick();
  // The handlers above switch to their own next page, and the clicked tab has the last word. With
  // tab 2 clicked on the conditions page, ButtonWorkClick() shows page 1 and this line then goes
  // on to page 2.
  PCReport->setCurrentIndex(to);
}

// The caption alone: this base keeps no information text.
void TFormRepStA::InLog(int Flag) {
  // Called after the report's work is done: a log that cannot be written must not turn a good run
  // into an error.
  try {
    WriteRunLog(windowTitle(), QString(), Flag);
  } catch (...) {
  }
}

}  // namespace lmw::reports
