/*
 * Runs a small report from a conditions page and shows its text for printing. The run and print
 * pages, their buttons and the run sequence come from the RepViews helpers; this window supplies
 * Work() and InfoLog(), the bottom row and the handling of show, close and keys. FormCreate() ends
 * a derived constructor, and FormClose() is called once, at the first close.
 */
#include "reports/framework/ui/FormRepStB.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "common/ui/grids/StGGrid.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RunLog.h"
#include "reports/framework/ui/RepUi.h"

namespace lmw::reports {

TFormRepStB::TFormRepStB(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRepStB"));
  resize(700, 500);
  auto* root = new QVBoxLayout(this);
  PCReport = new QTabWidget(this);
  PCReport->setObjectName(QStringLiteral("PCReport"));
  root->addWidget(PCReport, 1);

  SheetOptions = new QWidget(PCReport);
  SheetOptions->setObjectName(QStringLiteral("SheetOptions"));
  auto* opt = new QVBoxLayout(SheetOptions);
  // Must come before the connections at the end: ButtonWork, ButtonPrint and ButtonNewOptions are
  // not created in this constructor and are null until this call has made them.
  addRunAndPrintPages(this, opt);

  auto* bottom = new QHBoxLayout;
  PanelRed = new QHBoxLayout;
  bottom->addLayout(PanelRed);
  StGRep = new TStGGrid(this);
  StGRep->setObjectName(QStringLiteral("StGRep"));
  StGRep->hide();
  bottom->addStretch(1);
  ButtonHelp = new QPushButton(QStringLiteral("Помощь"), this);
  ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
  ButtonHelp->setEnabled(false);
  ButtonExit = new QPushButton(QStringLiteral("Выход"), this);
  ButtonExit->setObjectName(QStringLiteral("ButtonExit"));
  ButtonExit->setToolTip(QStringLiteral("Закончить работу с отчетом"));
  bottom->addWidget(ButtonHelp);
  bottom->addWidget(ButtonExit);
  root->addLayout(bottom);

  PMenuPrintChart = new QMenu(this);
  PMenuPrintChart->setObjectName(QStringLiteral("PMenuPrintChart"));
  PMenuPrintChart->addAction(QStringLiteral("Вывести на печать горизонтально"));
  PMenuPrintChart->addAction(QStringLiteral("Вывести на печать вертикально"));

  connect(ButtonWork, &QPushButton::clicked, this, [this] { ButtonWorkClick(); });
  connect(ButtonPrint, &QPushButton::clicked, this, [this] { ButtonPrintClick(); });
  connect(ButtonNewOptions, &QPushButton::clicked, this, [this] { ButtonNewOptionsClick(); });
  connect(ButtonExit, &QPushButton::clicked, this, &QWidget::close);
}

TFormRepStB::~TFormRepStB() = default;

void TFormRepStB::FormCreate() {
  PCReport->setCurrentWidget(SheetOptions);
  TFormFundament::FormCreate();
}

void TFormRepStB::FormShow() {
  PCReport->setCurrentWidget(SheetOptions);
  ApplyVideoFont(MemoPrint);
}

void TFormRepStB::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // Only a show made by the program resets the page; a window restored by the system stays where
  // the operator left it.
  if (!e->spontaneous()) FormShow();
}

void TFormRepStB::closeEvent(QCloseEvent* e) {
  if (!closed_) {
    // Set before the call, so a close that arrives while FormClose() is running does not enter it
    // again. An error in it is dropped, and the window still goes on to close.
    closed_ = true;
    try {
      FormClose();
    } catch (...) {
    }
  }
  TFormFundament::closeEvent(e);
}

void TFormRepStB::keyPressEvent(QKeyEvent* e) {
  // The shared report keys are tried first; the base sees only those not taken.
  if (!RepWindowKey(this, e->key())) TFormFundament::keyPressEvent(e);
}

void TFormRepStB::ButtonWorkClick() {
  // Work and logging go in as callbacks, leaving their order to runReport().
  runReport([this] { Work(); }, [this](int a) { InLog(a); });
}

void TFormRepStB::ButtonPrintClick() {
  // Logged before printing starts, so the record shows the request, not its success.
  InLog(LogPrint);
  PrintTextFile(PrintPath());
}

void TFormRepStB::ButtonNewOptionsClick() { PCReport->setCurrentWidget(SheetOptions); }

// Unlike the record it was modelled on, a missing "flogrep.dat" is created
// here too: its records are not lost on a store where no larger report ran.
void TFormRepStB::InLog(int Flag) {
  try {
    WriteRunLog(windowTitle(), InfoLog(), Flag);
  } catch (...) {
  }
}


}  // namespace lmw::reports
