/*
 * Carries a full report from its conditions to grid, printed text and report-generator preview,
 * and on to export, saving and mail. The conditions live in the shared ParamRec: the edits and
 * choosers write to it and the labels are read back from it, so several windows can work on one
 * period, client and account. Work() is started through runReport(), and its results are shown by
 * ShowStGrid() and ShowFastReport(), which add their tabs when first needed. FormCreate() restores
 * the stored options and size once the derived controls exist, and FormClose() stores them again,
 * once per window.
 */
#include "reports/framework/ui/FormRepStandart.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QFile>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "common/logs/MenuLog.h"
#include "common/Utilities.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/windows/SmallDialogs.h"
#include "reports/framework/RepStorage.h"
#include "service/FastSnapshots.h"
#include "common/ui/grids/StGGrid.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepOptions.h"
#include "reports/framework/RepSend.h"
#include "reports/framework/RunLog.h"
#include "reports/framework/ui/RepUi.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

// The mask fixes the two dots and uses a space for an unfilled place. text() leaves such blanks
// out, so an untouched field reads ".." and not as an empty string; code that tests for "no date"
// must parse the text and not rely on isEmpty().
RepDateEdit::RepDateEdit(QWidget* parent) : QLineEdit(parent) {
  setInputMask(QStringLiteral("99.99.99; "));
  setMaxLength(8);
}

// The base goes first, so the edit has finished its own work when onExit runs and may take the
// focus back. The reason for the loss is not looked at: switching to another window or opening a
// popup menu calls onExit just as moving to the next field does.
void RepDateEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (onExit) onExit();
}

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint = QString()) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  if (!hint.isEmpty()) b->setToolTip(hint);
  return b;
}

QToolButton* tool(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setToolTip(hint);
  return b;
}

QMenu* menu(QWidget* owner, const char* name) {
  auto* m = new QMenu(owner);
  m->setObjectName(QLatin1String(name));
  return m;
}

// A selection of several has no single name to look up, so a fixed word stands for it and the code
// is ignored.
QString labelText(int code, bool selection) { return selection ? QStringLiteral("Выборка") : NameKl(code, false); }

}  // namespace

TFormRepStandart::TFormRepStandart(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRepStandart"));
  setMinimumSize(600, 400);
  resize(800, 560);
  auto* root = new QVBoxLayout(this);

  PCReport = new QTabWidget(this);
  PCReport->setObjectName(QStringLiteral("PCReport"));
  root->addWidget(PCReport, 1);

  // Conditions.
  SheetOptions = new QWidget(PCReport);
  SheetOptions->setObjectName(QStringLiteral("SheetOptions"));
  auto* opt = new QVBoxLayout(SheetOptions);
  auto* dates = new QHBoxLayout;
  MEDataB = new RepDateEdit(SheetOptions);
  MEDataB->setObjectName(QStringLiteral("MEDataB"));
  MEDataB->setToolTip(QStringLiteral("Начальная дата для составления отчета"));
  MEDataE = new RepDateEdit(SheetOptions);
  MEDataE->setObjectName(QStringLiteral("MEDataE"));
  MEDataE->setToolTip(QStringLiteral("Конечная дата для составления отчета"));
  SBSelDatBegin = tool(SheetOptions, "SBSelDatBegin", QStringLiteral("..."), QStringLiteral("Выбрать дату"));
  SBSelDatEnd = tool(SheetOptions, "SBSelDatEnd", QStringLiteral("..."), QStringLiteral("Выбрать дату"));
  dates->addWidget(new QLabel(QStringLiteral("Начальная дата"), SheetOptions));
  dates->addWidget(MEDataB);
  dates->addWidget(SBSelDatBegin);
  dates->addSpacing(16);
  dates->addWidget(new QLabel(QStringLiteral("Конечная дата"), SheetOptions));
  dates->addWidget(MEDataE);
  dates->addWidget(SBSelDatEnd);
  dates->addStretch(1);
  opt->addLayout(dates);

  auto* kl = new QHBoxLayout;
  BKl = button(SheetOptions, "BKl", QStringLiteral("Клиент"), QStringLiteral("Показать список клиентов"));
  LabKl = new QLabel(SheetOptions);
  LabKl->setObjectName(QStringLiteral("LabKl"));
  kl->addWidget(BKl);
  kl->addWidget(LabKl, 1);
  opt->addLayout(kl);
  PMenuSelKl = menu(this, "PMenuSelKl");
  // An action group is exclusive by default, so checking one way of choosing unchecks the other.
  // BKlClick() can therefore ask about MenuSelTree alone.
  auto* selGroup = new QActionGroup(PMenuSelKl);
  MenuSelClassic = PMenuSelKl->addAction(QStringLiteral("Обычный выбор"));
  MenuSelClassic->setObjectName(QStringLiteral("MenuSelClassic"));
  MenuSelTree = PMenuSelKl->addAction(QStringLiteral("Выбор из дерева"));
  MenuSelTree->setObjectName(QStringLiteral("MenuSelTree"));
  for (QAction* a : {MenuSelClassic, MenuSelTree}) {
    a->setCheckable(true);
    selGroup->addAction(a);
  }
  MenuSelClassic->setChecked(true);
  BKl->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(BKl, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { PMenuSelKl->popup(BKl->mapToGlobal(p)); });

  auto* sh = new QHBoxLayout;
  BSh = button(SheetOptions, "BSh", QStringLiteral("Учетный счет"), QStringLiteral("Показать список учетных счетов"));
  LabSh = new QLabel(SheetOptions);
  LabSh->setObjectName(QStringLiteral("LabSh"));
  sh->addWidget(BSh);
  sh->addWidget(LabSh, 1);
  opt->addLayout(sh);

  RGValRub = new QGroupBox(SheetOptions);
  RGValRub->setObjectName(QStringLiteral("RGValRub"));
  auto* rg = new QHBoxLayout(RGValRub);
  rg->addWidget(new QRadioButton(QStringLiteral("суммы в рублях"), RGValRub));
  rg->addWidget(new QRadioButton(QStringLiteral("суммы в валюте"), RGValRub));
  // Hidden, and with neither button checked: a report that shows the group has to set the starting
  // choice itself.
  RGValRub->hide();
  opt->addWidget(RGValRub);

  // Makes the pages and buttons that this constructor uses but does not create. ButtonWork,
  // ButtonPrint and ButtonNewOptions would still be null in the connections below if this call
  // came after them.
  addRunAndPrintPages(this, opt);

  // Grid page, hidden until a report shows it.
  SheetGrid = new QWidget(PCReport);
  SheetGrid->setObjectName(QStringLiteral("SheetGrid"));
  auto* gl = new QVBoxLayout(SheetGrid);
  MemoTop = new QPlainTextEdit(SheetGrid);
  MemoTop->setObjectName(QStringLiteral("MemoTop"));
  MemoTop->setReadOnly(true);
  MemoTop->setMaximumHeight(80);
  MemoTop->hide();
  StGrid = new QTableWidget(SheetGrid);
  StGrid->setObjectName(QStringLiteral("StGrid"));
  StGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGrid->horizontalHeader()->hide();
  StGrid->verticalHeader()->hide();
  StGRep = new TStGGrid(SheetGrid);
  StGRep->setObjectName(QStringLiteral("StGRep"));
  StGRep->hide();
  gl->addWidget(MemoTop);
  gl->addWidget(StGrid, 1);
  gl->addWidget(StGRep, 1);
  // Not a tab yet: shown, it would lie over the conditions page.
  SheetGrid->hide();

  // Report-generator page, hidden until a report adds it.
  SheetFastReport = new QWidget(PCReport);
  SheetFastReport->setObjectName(QStringLiteral("SheetFastReport"));
  SheetFastReport->hide();
  auto* fl = new QVBoxLayout(SheetFastReport);
  auto* bar = new QHBoxLayout;
  FRPrev = new report::PreviewWidget(SheetFastReport);
  FRPrev->setObjectName(QStringLiteral("FRPrev"));
  // The slot is passed as a member pointer and connected straight to the preview, so FRPrev must
  // exist before the first use. The caption serves as the hint too.
  auto addBar = [&](const char* name, const QString& text, auto slot) {
    QToolButton* b = tool(SheetFastReport, name, text, text);
    connect(b, &QToolButton::clicked, FRPrev, slot);
    bar->addWidget(b);
  };
  addBar("ButFastRepManageBegin", QStringLiteral("|<"), &report::PreviewWidget::firstPage);
  addBar("ButFastRepManagePrev", QStringLiteral("<"), &report::PreviewWidget::prevPage);
  addBar("ButFastRepManageNext", QStringLiteral(">"), &report::PreviewWidget::nextPage);
  addBar("ButFastRepManageEnd", QStringLiteral(">|"), &report::PreviewWidget::lastPage);
  addBar("ButFastRepManageZoomIn", QStringLiteral("+"), &report::PreviewWidget::zoomIn);
  addBar("ButFastRepManageZoomOut", QStringLiteral("-"), &report::PreviewWidget::zoomOut);
  addBar("ButFastRepManageZoom100", QStringLiteral("100%"), &report::PreviewWidget::zoom100);
  QToolButton* pr = tool(SheetFastReport, "ButFastRepManagePrintFR", QStringLiteral("Печать"), QStringLiteral("Печать"));
  connect(pr, &QToolButton::clicked, this, [this] { FRPrev->print(true); });
  bar->addWidget(pr);
  ComBoxFastRepManageExp = new QComboBox(SheetFastReport);
  ComBoxFastRepManageExp->setObjectName(QStringLiteral("ComBoxFastRepManageExp"));
  // The order is a contract with exportFastReport(), which switches on the index: 0 is Excel, 1
  // Calc, 2 PDF, 3 CSV. An entry put in the middle would shift the formats after it.
  ComBoxFastRepManageExp->addItems({QStringLiteral("Экспорт в Excel"), QStringLiteral("Экспорт в Calc"),
                                    QStringLiteral("Экспорт в PDF"), QStringLiteral("Экспорт в CSV")});
  bar->addWidget(ComBoxFastRepManageExp);
  QToolButton* ex = tool(SheetFastReport, "ButFastRepManageExp", QStringLiteral("Экспорт"), QStringLiteral("Экспорт"));
  connect(ex, &QToolButton::clicked, this, [this] { exportFastReport(); });
  bar->addWidget(ex);
  bar->addStretch(1);
  fl->addLayout(bar);
  fl->addWidget(FRPrev, 1);

  // Bottom row.
  auto* bottom = new QHBoxLayout;
  SButEdit = tool(this, "SButEdit", QStringLiteral("Редактировать"), QStringLiteral("Редактировать отчет"));
  SButSave = tool(this, "SButSave", QStringLiteral("Сохранить"), QStringLiteral("Сохранить отчет в файл"));
  SButSend = tool(this, "SButSend", QStringLiteral("Отправить"), QStringLiteral("Отправить отчет по почте"));
  SButSendToServer = tool(this, "SButSendToServer", QStringLiteral("На сервер"), QStringLiteral("Отправить отчет на сервер"));
  for (QToolButton* b : {SButEdit, SButSave, SButSend, SButSendToServer}) bottom->addWidget(b);
  bottom->addStretch(1);
  ButtonHelp = button(this, "ButtonHelp", QStringLiteral("Помощь"));
  ButtonExit = button(this, "ButtonExit", QStringLiteral("Выход"), QStringLiteral("Закончить работу с отчетом"));
  bottom->addWidget(ButtonHelp);
  bottom->addWidget(ButtonExit);
  root->addLayout(bottom);

  // Menus.
  PMenuG = menu(this, "PMenuG");
  connect(PMenuG->addAction(QStringLiteral("Экспорт в Excel")), &QAction::triggered, this, [this] { ExpExcelStGrid(false); });
  // A failed Calc export ends here without a message. The slot is called from Qt's event loop, and
  // an exception must not pass through that.
  connect(PMenuG->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc")), &QAction::triggered, this, [this] {
    try {
      ExpCalcStGrid();
    } catch (...) {
    }
  });
  connect(PMenuG->addAction(QStringLiteral("Экспорт в файл с разделителями")), &QAction::triggered, this, [this] { ExpCSV(); });
  StGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scrolling widget gives the menu position in the coordinates of its viewport, so the viewport
  // has to translate it. Mapping through the table itself would put the menu off by the frame.
  connect(StGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { PMenuG->popup(StGrid->viewport()->mapToGlobal(p)); });
  PMenuStG = menu(this, "PMenuStG");
  connect(PMenuStG->addAction(QStringLiteral("Экспорт в Excel")), &QAction::triggered, this, [this] { ExpExcelStGRep(); });
  connect(PMenuStG->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc")), &QAction::triggered, this, [this] {
    try {
      ExpCalcStGRep();
    } catch (...) {
    }
  });
  PMenuStG->addAction(QStringLiteral("Экспорт в файл с разделителями"));  // wired by the reports that want it
  StGRep->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGRep, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { PMenuStG->popup(StGRep->viewport()->mapToGlobal(p)); });
  PMenuExportText = menu(this, "PMenuExportText");
  connect(PMenuExportText->addAction(QStringLiteral("Экспорт в OpenOffice.Writer")), &QAction::triggered, this, [this] {
    try {
      ExpToWriter();
    } catch (...) {
    }
  });
  PMenuCluster = menu(this, "PMenuCluster");
  PMenuPrintChart = menu(this, "PMenuPrintChart");
  PMenuPrintChart->addAction(QStringLiteral("Вывести на печать горизонтально"));
  PMenuPrintChart->addAction(QStringLiteral("Вывести на печать вертикально"));
  PMenuPrintChart->addSeparator();
  PMenuPrintChart->addAction(QStringLiteral("Круговая диаграмма"));
  PMenuPrintChart->addAction(QStringLiteral("Гистограмма"));

  // Handlers.
  MEDataB->onExit = [this] { MEDataBExit(); };
  MEDataE->onExit = [this] { MEDataEExit(); };
  connect(SBSelDatBegin, &QToolButton::clicked, this, [this] { SBSelDatBeginClick(); });
  connect(SBSelDatEnd, &QToolButton::clicked, this, [this] { SBSelDatEndClick(); });
  connect(BKl, &QPushButton::clicked, this, [this] { BKlClick(); });
  connect(BSh, &QPushButton::clicked, this, [this] { BShClick(); });
  connect(ButtonWork, &QPushButton::clicked, this, [this] { ButtonWorkClick(); });
  connect(ButtonNewOptions, &QPushButton::clicked, this, [this] { ButtonNewOptionsClick(); });
  connect(ButtonPrint, &QPushButton::clicked, this, [this] { ButtonPrintClick(); });
  connect(ButtonExit, &QPushButton::clicked, this, &QWidget::close);
  connect(ButtonHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
  connect(SButEdit, &QToolButton::clicked, this, [this] { SButEditClick(); });
  connect(SButSave, &QToolButton::clicked, this, [this] { SButSaveClick(); });
  connect(SButSend, &QToolButton::clicked, this, [this] { SButSendClick(); });
  connect(SButSendToServer, &QToolButton::clicked, this, [this] { SButSendToServerClick(); });
}

TFormRepStandart::~TFormRepStandart() = default;

// Meant for the end of a derived constructor. LoadOfFile() finds the controls by name, so those
// added later would keep their defaults, and both the options and the size are stored under the
// window's objectName(), which must be final by now.
void TFormRepStandart::FormCreate() {
  const QScreen* s = QGuiApplication::primaryScreen();
  // A screen 1080 high gets the 9-point font and 17-pixel rows; one of exactly 768 keeps the
  // defaults. A missing primary screen is also taken as small.
  if (s && s->geometry().height() > 768) {
    QFont f = StGrid->font();
    f.setPointSize(9);
    StGrid->setFont(f);
    StGrid->verticalHeader()->setDefaultSectionSize(17);
  }
  PCReport->setCurrentWidget(SheetOptions);
  // The right is asked for only when this flag is set; otherwise the three buttons keep the
  // visibility they have. The upload button is not governed here.
  if (globals().FlagVideoS) {
    const bool may = operList().IsDopRight(52, false);
    SButSave->setVisible(may);
    SButEdit->setVisible(may);
    SButSend->setVisible(may);
  }
  LoadOfFile(this);
  Models.clear();
  // The present size goes in as the default, so where nothing else is put into the two variables
  // the resize changes nothing.
  int w = width(), h = height();
  LoadRepSize(objectName(), w, h);
  resize(w, h);
  ListInd.clear();
  // The calendar buttons follow their fields. isHidden() is needed here: the window has not been
  // shown yet, so isVisible() would be false for every field and both buttons would vanish. A
  // report must hide or disable its date fields before calling FormCreate().
  SBSelDatBegin->setVisible(MEDataB->isEnabled() && !MEDataB->isHidden());
  SBSelDatEnd->setVisible(MEDataE->isEnabled() && !MEDataE->isHidden());
  TFormFundament::FormCreate();
}

// Starts each showing from the shared conditions, not from what the window last displayed. The
// names are looked up by code alone here; refreshLabels() puts the word for a selection in their
// place when the window becomes active. A failed lookup leaves the label as it was and does not
// stop the window from opening.
void TFormRepStandart::FormShow() {
  PCReport->setCurrentWidget(SheetOptions);
  if (MEDataB->isEnabled() && !MEDataB->isHidden()) MEDataB->setFocus();
  const TParamRec& p = ParamRec();
  MEDataB->setText(BeginDateText(p));
  MEDataE->setText(EndDateText(p));
  try {
    LabSh->setText(NameKl(p.h, false));
    LabKl->setText(NameKl(p.k, false));
  } catch (...) {
  }
  ApplyVideoFont(MemoPrint);
}

// Takes both names from the shared record. Each has its own try, so a client that cannot be looked
// up does not keep the account label from being renewed. With onlyVisible set, labels the report
// hid or disabled are passed over, which also saves their lookups.
void TFormRepStandart::refreshLabels(bool onlyVisible) {
  const TParamRec& p = ParamRec();
  try {
    if (!onlyVisible || (LabKl->isEnabled() && !LabKl->isHidden())) LabKl->setText(labelText(p.k, !p.k_set.isEmpty()));
  } catch (...) {
  }
  try {
    if (!onlyVisible || (LabSh->isEnabled() && !LabSh->isHidden())) LabSh->setText(labelText(p.h, HasAccountSet(p)));
  } catch (...) {
  }
}

// The period, client and account are shared, and another window may have changed them while this
// one was in the background. Fields that the report hid or disabled are left alone, so a text it
// put there itself survives.
void TFormRepStandart::FormActivate() {
  const TParamRec& p = ParamRec();
  if (MEDataB->isEnabled() && !MEDataB->isHidden()) MEDataB->setText(BeginDateText(p));
  if (MEDataE->isEnabled() && !MEDataE->isHidden()) MEDataE->setText(EndDateText(p));
  refreshLabels(true);
}

void TFormRepStandart::FormClose() {
  if (closed_) return;
  closed_ = true;
  // Each step of closing has its own catch: a grid that fails to free its contents must not cost
  // the operator the stored options or window size.
  auto step = [](auto&& f) {
    try {
      f();
    } catch (...) {
    }
  };
  step([&] { StGRep->FreeAll(); });
  step([&] {
    ListInd.clear();
    Models.clear();
  });
  step([&] { SaveInFile(this); });
  step([&] {
    // The size of a minimized or maximized window is not the one to come back to, so it is not
    // stored and the earlier record stays.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) SaveRepSize(objectName(), width(), height());
  });
}

void TFormRepStandart::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // FormShow() returns to the conditions page, which must not happen when the system merely
  // restores a minimized window.
  if (!e->spontaneous()) FormShow();
}

void TFormRepStandart::closeEvent(QCloseEvent* e) {
  FormClose();
  TFormFundament::closeEvent(e);
}

void TFormRepStandart::changeEvent(QEvent* e) {
  TFormFundament::changeEvent(e);
  // The event comes both when the window gains activation and when it loses it; the second test
  // keeps only the gain.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TFormRepStandart::keyPressEvent(QKeyEvent* e) {
  if (!RepWindowKey(this, e->key())) TFormFundament::keyPressEvent(e);
}

// ---- run ----

void TFormRepStandart::ButtonWorkClick() {
  // Asked before anything else, so a refused run stores no dates and leaves no trace in the log.
  if (!TestWorkTimeAllowed()) return;
  // A date edit that had the focus stores its date first.
  if (MEDataB->hasFocus()) MEDataBExit();
  if (MEDataE->hasFocus()) MEDataEExit();
  // runReport() receives the work and the logging as two callbacks and decides when each is
  // called; InLog() takes the action code from it.
  runReport([this] { Work(); }, [this](int a) { InLog(a); });
}

void TFormRepStandart::ButtonNewOptionsClick() { PCReport->setCurrentWidget(SheetOptions); }

void TFormRepStandart::ButtonPrintClick() {
  // The record is made before printing, so it stands even when the print is then cancelled or
  // fails.
  InLog(LogPrint);
  PrintTextFile(PrintPath());
}


// The namespace is needed: inside the class the bare name finds this method, which would then call
// itself without end.
double TFormRepStandart::GetDatDadezRep(double datB) const { return lmw::GetDatDadezRep(datB); }

void TFormRepStandart::InLog(int Flag) {
  // The text from InfoLog() is made inside the try as well, so a failure to describe the
  // conditions costs only the record, not the report.
  try {
    WriteRunLog(windowTitle(), InfoLog(), Flag);
  } catch (...) {
  }
}

QString TFormRepStandart::InfoLog() { return BaseInfoLogText(ParamRec()); }

// ---- conditions ----

void TFormRepStandart::MEDataBExit() {
  // Here a refused text stays in the field for the operator to correct; only the focus is brought
  // back.
  if (!StoreRepDate(ParamRec(), true, MEDataB->text())) MEDataB->setFocus();
}

void TFormRepStandart::MEDataEExit() {
  if (!StoreRepDate(ParamRec(), false, MEDataE->text())) MEDataE->setFocus();
}

// Opens the calendar on the date already in the field, so that text has to be readable first:
// otherwise the operator gets the message and no dialog. A cancelled dialog changes nothing.
void TFormRepStandart::selDate(RepDateEdit* edit) {
  const auto d = ReadRepDate(edit->text());
  if (!d) {
    ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("'%1' - неверная дата").arg(edit->text()), MsgIcon::Error});
    return;
  }
  TFormSelDat dlg(this);
  dlg.SetDate(*d);
  dlg.move(mapToGlobal(edit->geometry().bottomLeft()));
  if (dlg.exec() != QDialog::Accepted) return;
  // Written in the form the mask expects: 5 March 2024 becomes "05.03.24".
  edit->setText(dlg.Date().toString(QStringLiteral("dd.MM.yy")));
  if (edit->isVisible() && edit->isEnabled()) edit->setFocus();
  // setText() does not call onExit, so the new date is stored explicitly. The comparison tells
  // which end of the period it is: true for MEDataB, false for MEDataE.
  StoreRepDate(ParamRec(), edit == MEDataB, edit->text());
}

void TFormRepStandart::SBSelDatBeginClick() { selDate(MEDataB); }
void TFormRepStandart::SBSelDatEndClick() { selDate(MEDataE); }

void TFormRepStandart::BKlClick() {
  TParamRec& p = ParamRec();
  // The tree needs both the operator's choice in the button's menu and a storage that offers it;
  // if either is missing, the ordinary directory is used. When the tree was called for but its
  // window could not be created, the client stays as it was, with no second attempt through the
  // directory.
  if (MenuSelTree->isChecked() && repStorage().ChoosesCounterpartyInTree()) {
    shell::WindowRequest r;
    r.className = QStringLiteral("TFormSelKlient");
    r.subsystem = 9;
    r.owner = this;
    if (QObject* w = shell::windowRegistry().create(r)) shell::ShowWindowModal(w);
  } else if (TFindCounterparties* dir = FindCounterparties()) {
    p.k = dir->ChooseCode(3);
  }
  // Both labels are read again from the shared record, whichever way was taken, as the tree window
  // returns no code here.
  refreshLabels(false);
}

void TFormRepStandart::BShClick() {
  TParamRec& p = ParamRec();
  // The account set is emptied before the directory opens, so a set found afterwards was made
  // during this choice and is not left from an earlier one. Without a directory the single code
  // remains, now with no set.
  SetRepAccount(p, p.h, {});
  if (TFindCounterparties* dir = FindCounterparties()) SetRepAccount(p, dir->ChooseCode(1), ParamRec().h_set);
  LabSh->setText(labelText(p.h, HasAccountSet(p)));
}

// ---- options ----

void TFormRepStandart::LoadOfFile(QObject* comp) {
  // The list is first filled with what the controls show now, so an option with no stored value is
  // written back unchanged. Left out are the date edits, whose period lives in the shared record,
  // controls without a name, which would have no key, and the inner line edit of an editable combo
  // box.
  std::vector<RepOptionValue> values;
  const auto edits = comp->findChildren<QLineEdit*>();
  for (QLineEdit* e : edits)
    if (!qobject_cast<RepDateEdit*>(e) && !e->objectName().isEmpty() && !qobject_cast<QComboBox*>(e->parent()))
      values.push_back({e->objectName(), false, e->text(), false});
  const auto boxes = comp->findChildren<QCheckBox*>();
  for (QCheckBox* c : boxes)
    if (!c->objectName().isEmpty()) values.push_back({c->objectName(), true, QString(), c->isChecked()});
  LoadRepOptions(objectName(), values);
  // findChild() returns the first control of that name, so names must be unique within the window.
  // A value that differs raises the control's change signals, and handlers the report has already
  // connected will run.
  for (const RepOptionValue& v : values) {
    if (v.isBool) {
      if (auto* c = comp->findChild<QCheckBox*>(v.key)) c->setChecked(v.checked);
    } else if (auto* e = comp->findChild<QLineEdit*>(v.key)) {
      e->setText(v.text);
    }
  }
}

void TFormRepStandart::SaveInFile(QObject* comp) {
  // The filter has to stay the same as in LoadOfFile(): a control stored here but not collected
  // there would never get its value back.
  std::vector<RepOptionValue> values;
  for (QLineEdit* e : comp->findChildren<QLineEdit*>())
    if (!qobject_cast<RepDateEdit*>(e) && !e->objectName().isEmpty() && !qobject_cast<QComboBox*>(e->parent()))
      values.push_back({e->objectName(), false, e->text(), false});
  for (QCheckBox* c : comp->findChildren<QCheckBox*>())
    if (!c->objectName().isEmpty()) values.push_back({c->objectName(), true, QString(), c->isChecked()});
  SaveRepOptions(objectName(), values);
}

// ---- group selection, models, documents ----

void TFormRepStandart::SetFlagL3() {
  // Back to the state MenuTreeClick() starts from. These two values are handed to the tree window,
  // and the models chosen earlier are forgotten.
  FlagL3 = false;
  ReportCode = -1;
  Models.clear();
}

// Each item of the list must hold its group code under Qt::UserRole, as the menu's handlers read
// it from there; an item without one reads as code 0. The list is remembered at once, so the
// handlers have a target even before the menu is first opened.
void TFormRepStandart::AttachClusterMenu(QListWidget* list) {
  clusterList_ = list;
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& p) {
    // A window with two group lists: the menu acts on the one it opened on.
    clusterList_ = list;
    PMenuClusterPopup();
    PMenuCluster->popup(list->viewport()->mapToGlobal(p));
  });
}

void TFormRepStandart::PMenuClusterPopup() {
  try {
    // The menu is built afresh at each opening. clear() deletes the old actions, and their
    // connections go with them, so entries neither double nor outlive a changed list of clusters.
    PMenuCluster->clear();
    connect(PMenuCluster->addAction(QStringLiteral("Дерево выбора")), &QAction::triggered, this, [this] { MenuTreeClick(); });
    PMenuCluster->addSeparator();
    connect(PMenuCluster->addAction(QStringLiteral("Выбрать все")), &QAction::triggered, this, [this] { MenuSelAllClick(); });
    connect(PMenuCluster->addAction(QStringLiteral("Отменить все")), &QAction::triggered, this,
            [this] { MenuNotSelAllClick(); });
    PMenuCluster->addSeparator();
    for (const ClusterItem& c : ClusterMenuItems()) {
      QAction* a = PMenuCluster->addAction(c.name);
      a->setData(c.nom);
      // A copy for the lambda, which runs long after the loop's item is gone.
      const int nom = c.nom;
      connect(a, &QAction::triggered, this, [this, nom] { MenuSelClusterClick(nom); });
    }
  } catch (...) {
  }
}

// Adds to the checks and removes none: picking cluster 2 and then cluster 5 leaves the groups of
// both checked. To have one cluster alone, the operator first cancels all.
void TFormRepStandart::MenuSelClusterClick(int clusterNom) {
  if (!clusterList_) return;
  for (int i = 0; i < clusterList_->count(); ++i) {
    QListWidgetItem* it = clusterList_->item(i);
    if (ClusterOfGroup(it->data(Qt::UserRole).toInt()) == clusterNom) it->setCheckState(Qt::Checked);
  }
}

void TFormRepStandart::MenuSelAllClick() {
  if (clusterList_)
    for (int i = 0; i < clusterList_->count(); ++i) clusterList_->item(i)->setCheckState(Qt::Checked);
  // Models picked in the tree belong to the earlier choice of groups, so they are dropped together
  // with it, even when no list is attached.
  Models.clear();
}

void TFormRepStandart::MenuNotSelAllClick() {
  if (clusterList_)
    for (int i = 0; i < clusterList_->count(); ++i) clusterList_->item(i)->setCheckState(Qt::Unchecked);
  Models.clear();
}

void TFormRepStandart::MenuTreeClick() {
  try {
    // Done before the window opens, so the earlier choice of models is gone even if the operator
    // then cancels the tree; the checks in the list stay as they were.
    SetFlagL3();
    shell::WindowRequest r;
    r.className = QStringLiteral("TFormSelGroup");
    r.subsystem = 8;
    r.owner = this;
    QObject* w = shell::windowRegistry().create(r);
    if (!w) return;
    // The tree reads them as the window's own properties when shown:
    // plain ones, as it declares none.
    w->setProperty("FlagL3", FlagL3);
    w->setProperty("ReportCode", ReportCode);
    if (shell::ShowWindowModal(w) != QDialog::Accepted) return;
    // The answer comes back as properties of the closed window, so it is read only after
    // acceptance.
    const QVariantList groups = w->property("SelGroups").toList();
    if (clusterList_)
      for (int i = 0; i < clusterList_->count(); ++i) {
        const int code = clusterList_->item(i)->data(Qt::UserRole).toInt();
        // Checks are only added. A code must lie in 0 to 207 and be among the chosen groups: 207
        // can be checked, while 208 is passed over even if the tree returned it.
        if (code >= 0 && code <= 207 && groups.contains(code)) clusterList_->item(i)->setCheckState(Qt::Checked);
      }
    Models.setFromChosen(w->property("SelModels").toString());
  } catch (...) {
  }
}

// Qualified because the method hides the free function of the same name, which also needs this
// window as its first argument.
void TFormRepStandart::VideoDoc(int DocType, int DocNom) { reports::VideoDoc(this, DocType, DocNom); }

// ---- results ----

void TFormRepStandart::ShowStGrid() {
  // Copies StGridData into the table. The exports read StGridData and not the widget, so a report
  // must change the data and call this again; a change made to the table alone would be missing
  // from the exported file. Note that cell() takes the column first, while setItem() takes the row
  // first.
  const RepGrid& g = StGridData;
  StGrid->setRowCount(g.rows);
  StGrid->setColumnCount(g.cols);
  for (int c = 0; c < g.cols; ++c) StGrid->setColumnWidth(c, g.width(c));
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) StGrid->setItem(r, c, new QTableWidgetItem(g.cell(c, r)));
  // indexOf() gives -1 until the page is a tab, so a second run refreshes the grid without adding
  // its tab again.
  if (PCReport->indexOf(SheetGrid) < 0) PCReport->addTab(SheetGrid, QStringLiteral("Табличный вид"));
}

void TFormRepStandart::ShowFastReport(report::Report* r) {
  // A later run replaces the report in the same preview; the tab is added the first time only.
  FRPrev->setReport(r);
  if (PCReport->indexOf(SheetFastReport) < 0) PCReport->addTab(SheetFastReport, QStringLiteral("Печатный вид (2)"));
}

// Turns the live grid into the same RepGrid form that StGridData has, so one set of export
// functions serves both. The copy is taken at each export and follows what the grid holds at that
// moment.
RepGrid TFormRepStandart::StGRepSnapshot() const {
  const GridSnapshot s = SnapshotOfView(*StGRep);
  RepGrid g;
  g.rows = s.rows;
  g.cols = s.cols;
  g.texts = s.texts;
  g.widthsPx = s.widthsPx;
  return g;
}

double TFormRepStandart::WidthFactor() const { return GridWidthFactor(this); }

void TFormRepStandart::exportFastReport() {
  switch (ComBoxFastRepManageExp->currentIndex()) {
    case 0: FRPrev->exportAs(report::ExportFormat::Xlsx); break;
    case 1: FRPrev->exportAs(report::ExportFormat::Ods); break;
    case 2: FRPrev->exportAs(report::ExportFormat::Pdf); break;
    case 3: FRPrev->exportAs(report::ExportFormat::Csv); break;
    default: break;
  }
}

// ---- exports ----

void TFormRepStandart::ExpExcelStGrid(bool) { ExportGridExcel(StGridData, WidthFactor()); }
void TFormRepStandart::ExpExcelStGRep() { ExportGridExcel(StGRepSnapshot(), WidthFactor()); }
// The flag is ignored; what sets this apart from the plain export is the heading passed along.
void TFormRepStandart::ExpExcelStGridWithZag(bool, const QString& Zag) {
  ExportGridExcel(StGridData, WidthFactor(), Zag);
}
void TFormRepStandart::ExpAndSaveExcelStGrid(const QString& FName) {
  reports::ExpAndSaveExcelStGrid(StGridData, WidthFactor(), FName);
}
void TFormRepStandart::ExpCalcStGrid() { ExportGridCalc(StGridData, WidthFactor(), windowTitle()); }
void TFormRepStandart::ExpCalcStGRep() { ExportGridCalc(StGRepSnapshot(), WidthFactor(), windowTitle()); }
// Takes its lines from the printed view, not from a grid, so it exports whatever text MemoPrint
// holds now.
void TFormRepStandart::ExpToWriter() { ExportLinesWriter(PrintViewLines(MemoPrint), windowTitle()); }

void TFormRepStandart::ExpCSV() {
  const QString path = AskSaveFile(this, QStringLiteral("Отчет (текст с разделителями).txt"));
  if (path.isEmpty()) return;
  // Logged once a path is chosen: a cancelled dialog leaves no record, while a write that fails
  // afterwards does.
  InLog(LogSave);
  try {
    QFile f(path);
    const QByteArray bytes = GridTabText(StGridData);
    // A short write counts as a failure too, so a full disk does not pass for a saved report. The
    // message is built as UTF-8 and read back as UTF-8 in the handler below.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
      throw std::runtime_error(QStringLiteral("Ошибка записи в файл %1").arg(path).toStdString());
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

void TFormRepStandart::ExpAndSaveCSVStGrid(const QString& FName) { reports::ExpAndSaveCSVStGrid(StGridData, FName); }

void TFormRepStandart::SButEditClick() {
  // Acts on the printed text only; on the other pages the button does nothing. The editor opens
  // the file at PrintPath(), not the text held in MemoPrint.
  if (PCReport->currentWidget() != SheetPrint) return;
  InLog(LogEdit);
  EditTextFile(this, PrintPath());
}

void TFormRepStandart::SButSaveClick() {
  if (PCReport->currentWidget() != SheetPrint) return;
  try {
    const QString path = AskSaveFile(this, QStringLiteral("Отчет.txt"));
    if (path.isEmpty()) return;
    InLog(LogSave);
    // The lines come from the view, so what the operator sees is what is saved, whatever has
    // become of the print file meanwhile.
    WriteTextLines(path, PrintViewLines(MemoPrint));
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

void TFormRepStandart::SButSendClick() {
  // The preview has its own way of mailing its report, and no record is made here for it. The
  // other branch sends the lines of the printed text.
  if (PCReport->currentWidget() == SheetFastReport) {
    FRPrev->sendByMail();
    return;
  }
  if (PCReport->currentWidget() != SheetPrint) return;
  // Recorded before the attempt, so a mail that fails is in the log as well.
  InLog(LogMail);
  try {
    MailPrintText(this, PrintViewLines(MemoPrint), windowTitle());
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

void TFormRepStandart::SButSendToServerClick() {
  // Needs the printed page in front and a configured upload; otherwise the click passes without a
  // message.
  if (PCReport->currentWidget() != SheetPrint || !ReportUploadConfigured()) return;
  const TParamRec& p = ParamRec();
  // The period goes along as one text, such as "01.03.24-31.03.24". It is read from the shared
  // record at the moment of sending, not kept from the run.
  ShowUploadResult(UploadReport(PrintViewLines(MemoPrint), windowTitle(),
                                BeginDateText(p) + QStringLiteral("-") + EndDateText(p)));
}

}  // namespace lmw::reports
