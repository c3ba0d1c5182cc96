/*
 * Builds the condition pages of four account report windows and hands their settings to the report
 * cores that do the calculating. Each constructor adds its own controls to OptionsBox; Work()
 * later copies the settings, the window's object name and a progress object into Core, runs it and
 * shows the file or grid it produced. The account and client travel through the shared ParamRec(),
 * so what one window writes there is seen by the next report as well. The registration function at
 * the end makes these windows and two supplier reports creatable by class name.
 */
#include "reports/settlements/cards/ui/FormAccountCards.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "clients/ui/FormKlient.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepStorage.h"
#include "reports/settlements/cards/MoveKl.h"
#include "reports/settlements/debts/ui/FormRepPst.h"
#include "reports/settlements/ui/SettleUi.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

namespace {

// "Показать документ" on the grid (its popup and its double click) opens the
// document of the row's "Номер" cell.
QAction* attachDocViewer(TFormRepStandart* w, std::function<void()> click) {
  auto* a = new QAction(QStringLiteral("Показать документ"), w);
  a->setObjectName(QStringLiteral("MenuVideo"));
  a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  // Adding the action to the grid is what feeds the popup, since Qt::ActionsContextMenu lists the
  // widget's own actions, and it gives the shortcut a widget to work from.
  w->StGrid->addAction(a);
  w->StGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  QObject::connect(a, &QAction::triggered, w, click);
  // The clicked row and column are dropped because the callback works from the grid's current row.
  // The window is the context object of both connections, so Qt ends them with it and the captured
  // pointer is not used afterwards.
  QObject::connect(w->StGrid, &QTableWidget::cellDoubleClicked, w, [click](int, int) { click(); });
  return a;
}

void openRowDocument(TFormRepStandart* w) {
  const int r = w->StGrid->currentRow();
  // currentRow() is -1 when nothing is current, and row 0 is not treated as a document row, so
  // lookups start at row 1. item() returns null for a cell that was never filled.
  if (r < 1 || !w->StGrid->item(r, 1)) return;
  const auto [kind, nom] = TMoveKl::DocOfCell(w->StGrid->item(r, 1)->text());
  w->VideoDoc(kind, nom);
}

// Leaving the conditions for another page runs the report.
void runOnLeavingConditions(TFormRepStandart* w) {
  QObject::connect(w->PCReport->tabBar(), &QTabBar::tabBarClicked, w, [w](int to) {
    // tabBarClicked arrives while the old page is still current, which tells a departure from the
    // conditions apart from a click between result pages. The index is -1 when the click hits no
    // tab.
    if (w->PCReport->currentWidget() == w->SheetOptions && to >= 0 && w->PCReport->widget(to) != w->SheetOptions)
      w->ButtonWorkClick();
  });
}

void hideClient(TFormRepStandart* w) {
  if (w->BKl) w->BKl->setVisible(false);
  if (w->LabKl) w->LabKl->setVisible(false);
}

void showAccount(TFormRepStandart* w) {
  // The label does not follow the shared record by itself, so call this after each change of
  // ParamRec().h.
  if (w->LabSh) w->LabSh->setText(NameKl(ParamRec().h, false));
}

}  // namespace

// ---- "Карточка расчетов по учетному счету" ----

TFormMoveSh::TFormMoveSh(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormMoveSh"));
  setWindowTitle(QStringLiteral("Карточка расчетов по учетному счету"));
  PrintFN = QStringLiteral("karta2-FormMoveSh.txt");
  hideClient(this);
  auto* form = new QFormLayout;
  ComBoxOrg = new QComboBox(SheetOptions);
  ComBoxOrg->setObjectName(QStringLiteral("ComBoxOrg"));
  form->addRow(QStringLiteral("Организация"), ComBoxOrg);
  OptionsBox->addLayout(form);
  MenuVideo = attachDocViewer(this, [this] { MenuVideoClick(); });
  runOnLeavingConditions(this);
  FormCreate();
  // ModeCaption works on the title set at the top of the constructor, so this has to stay after
  // it.
  setWindowTitle(ModeCaption(windowTitle()));
}

// Presets the shared selection for one of the two cards. The warehouse card keeps an account
// already chosen unless it is -1 or 100, while the money card replaces it: with p.h at 205, true
// leaves 205 and false puts DefShMoney there.
void TFormMoveSh::setFBox(bool on) {
  FBox = on;
  TParamRec& p = ParamRec();
  const Globals& g = globals();
  p.k = -1;
  if (on) {
    if (p.h == -1 || p.h == 100) p.h = g.DefShSkl;
  } else {
    p.h = g.DefShMoney;
    // An account the operator may not see is not preset.
    if (g.FlagVideoS && !operList().IsAccessR(KlientDir().RightKl(p.h), p.h, false)) p.h = -1;
  }
  // Clears a multiple choice of accounts left by another report, which would otherwise stay in the
  // record beside the single account p.h.
  p.h_set.fill(0);
  showAccount(this);
}

void TFormMoveSh::showEvent(QShowEvent* e) {
  // Refills the list when the program shows the window, which also returns the choice to "(все)".
  // Spontaneous events, such as restoring a minimised window, come from the window system and
  // leave the user's choice alone.
  if (!e->spontaneous()) {
    ComBoxOrg->clear();
    ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
    for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
    ComBoxOrg->setCurrentIndex(0);
  }
  TFormRepStandart::showEvent(e);
}

void TFormMoveSh::Work() {
  TMoveSh& c = Core;
  c.ComponentName = objectName();
  // The combo is empty until the first showEvent. Without the count test an empty combo would give
  // toInt() 0 and so a SelOrg of -101 instead of all organisations.
  const int org = ComBoxOrg->count() > 0 ? ComBoxOrg->currentData().toInt() : 1000;
  // List codes are shifted down by 101 for Core, so 101 becomes 0 and 103 becomes 2, while 1000,
  // the mark for "(все)", passes unchanged.
  c.SelOrg = org == 1000 ? 1000 : org - 101;
  c.OrgText = ComBoxOrg->count() > 0 ? ComBoxOrg->currentText() : QStringLiteral("(все)");
  c.StartTime = StartTime;
  // The card reads where the reports read.
  repStorage().RunTwin([&] { c.UseSQL = false; }, [&] { c.UseSQL = true; });
  c.progress = SettleProgress(this);
  c.Work();
  ShowSettleViews(*this, c.PrintFN, c.StGrid);
}

void TFormMoveSh::MenuVideoClick() { openRowDocument(this); }

// ---- "… с выбором цены" ----

TFormRepMoveSh2::TFormRepMoveSh2(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepMoveSh2"));
  setWindowTitle(QStringLiteral("Карточка расчетов по учетному счету с выбором цены"));
  PrintFN = QStringLiteral("karta2a-FormRepMoveSh2.txt");
  hideClient(this);
  TParamRec& p = ParamRec();
  // Fills in the warehouse default when no account is set. The record is shared, so opening this
  // window is enough to change the account other reports see.
  if (p.h == -1) p.h = globals().DefShSkl;
  RGCen = new QGroupBox(QStringLiteral("Цены"), SheetOptions);
  RGCen->setObjectName(QStringLiteral("RGCen"));
  auto* l = new QVBoxLayout(RGCen);
  // The order of the captions gives the index that Work() passes on: 0 for accounting prices, 1
  // for purchase prices. They are plain char literals with Cyrillic text, hence fromUtf8.
  for (const char* t : {"учетные цены", "закупочные цены"}) l->addWidget(new QRadioButton(QString::fromUtf8(t), RGCen));
  SetRadioIndex(RGCen, 0);
  OptionsBox->addWidget(RGCen);
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepMoveSh2::Work() {
  TRepMoveSh2& c = Core;
  c.ComponentName = objectName();
  c.RGCen = RadioIndex(RGCen);
  c.StartTime = StartTime;
  // The card reads where the reports read.
  repStorage().RunTwin([&] { c.UseSQL = false; }, [&] { c.UseSQL = true; });
  c.progress = SettleProgress(this);
  c.Work();
  // LoadPrintFile() takes no argument, so the file name Core settled on is stored in the window's
  // PrintFN first.
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

// ---- "Карточка взаиморасчетов по учетному счету" ----

TFormMoveKS::TFormMoveKS(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormMoveKS"));
  setWindowTitle(QStringLiteral("Карточка взаиморасчетов по учетному счету"));
  PrintFN = QStringLiteral("karta70-FormMoveKS.txt");
  GroupBox1 = new QGroupBox(SheetOptions);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* l = new QVBoxLayout(GroupBox1);
  CBoxTov = new QCheckBox(QStringLiteral("Детализация по накладным"), GroupBox1);
  CBoxTov->setObjectName(QStringLiteral("CBoxTov"));
  l->addWidget(CBoxTov);
  OptionsBox->addWidget(GroupBox1);
  runOnLeavingConditions(this);
  FormCreate();
  if (RGValRub) RGValRub->setVisible(false);
}

void TFormMoveKS::Work() {
  TMoveKS& c = Core;
  c.ComponentName = objectName();
  c.CBoxTov = CBoxTov->isChecked();
  c.progress = SettleProgress(this);
  // A false result leaves PrintFN and the page loaded by an earlier run as they were.
  if (!c.Work()) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

// ---- "Список операций по учетному счету" ----

TFormRepListOperSh::TFormRepListOperSh(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepListOperSh"));
  setWindowTitle(QStringLiteral("Список операций по учетному счету"));
  PrintFN = QStringLiteral("karta27-FormRepListOperSh.txt");
  hideClient(this);
  auto* box = new QGroupBox(QStringLiteral("Фильтр"), SheetOptions);
  box->setObjectName(QStringLiteral("GBoxFilter"));
  auto* grid = new QFormLayout(box);
  // The last two parameters are references to the window's members, so each call both builds a
  // button with its label and stores them for the click handlers.
  auto row = [this, box, grid](const char* button, const char* label, const QString& caption, QPushButton*& b,
                               QLabel*& lab) {
    b = new QPushButton(caption, box);
    b->setObjectName(QLatin1String(button));
    lab = new QLabel(QStringLiteral("Все"), box);
    lab->setObjectName(QLatin1String(label));
    grid->addRow(b, lab);
  };
  row("ButFKl", "LabFKl", QStringLiteral("Клиент"), ButFKl, LabFKl);
  row("ButFSh", "LabFSh", QStringLiteral("Учетный счет"), ButFSh, LabFSh);
  OptionsBox->addWidget(box);
  connect(ButFKl, &QPushButton::clicked, this, &TFormRepListOperSh::ButFKlClick);
  connect(ButFSh, &QPushButton::clicked, this, &TFormRepListOperSh::ButFShClick);
  MenuVideo = attachDocViewer(this, [this] { MenuVideoClick(); });
  FormCreate();
  // -1 means no filter, which matches the "Все" the labels start with.
  Core.FKl = Core.FSh = -1;
  setWindowTitle(ModeCaption(windowTitle()));
}

// A directory closed without a choice keeps the filter as it was.
void TFormRepListOperSh::ButFKlClick() {
  const std::optional<Pk> r = PickInDirectory(3, -1, this);
  // Code -1 is refused too, because as a filter value it would mean no filter while the label
  // showed a name.
  if (!r || r->kod() == -1) return;
  Core.FKl = r->kod();
  LabFKl->setText(NameKl(Core.FKl, false));
}

void TFormRepListOperSh::ButFShClick() {
  const std::optional<Pk> r = PickInDirectory(1, -1, this);
  if (!r || r->kod() == -1) return;
  // The account goes into Core.FSh and not into ParamRec().h, so this filter stays apart from the
  // account shared between reports.
  Core.FSh = r->kod();
  LabFSh->setText(NameKl(Core.FSh, false));
}

// The two filters are not copied here because their click handlers write them straight into Core.
void TFormRepListOperSh::Work() {
  TRepListOperSh& c = Core;
  c.ComponentName = objectName();
  c.StartTime = StartTime;
  c.progress = SettleProgress(this);
  c.Work();
  ShowSettleViews(*this, c.PrintFN, c.StGrid);
}

void TFormRepListOperSh::MenuVideoClick() { openRowDocument(this); }

void registerAccountWindows(shell::WindowRegistry& r) {
  // The inner lambda copies make, since the registry calls it after this function has returned. An
  // owner that is null or not a widget casts to null, and the window is then created without a
  // parent.
  auto add = [&r](const char* cls, int subsystem, auto make) {
    r.add(QLatin1String(cls), subsystem,
          [make](QObject* owner, const QVariantList&) -> QObject* { return make(qobject_cast<QWidget*>(owner)); });
  };
  add("TFormMoveSh", 21, [](QWidget* o) { return new TFormMoveSh(o); });
  add("TFormRepMoveSh2", 21, [](QWidget* o) { return new TFormRepMoveSh2(o); });
  add("TFormMoveKS", 21, [](QWidget* o) { return new TFormMoveKS(o); });
  // The operation list goes under subsystem 22, the other windows of this function under 21.
  add("TFormRepListOperSh", 22, [](QWidget* o) { return new TFormRepListOperSh(o); });
  add("TFormRepPst", 21, [](QWidget* o) { return new TFormRepPst(o); });
  add("TFormRepPstDC", 21, [](QWidget* o) { return new TFormRepPstDC(o); });
}

}  // namespace lmw::reports
