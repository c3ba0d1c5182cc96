/*
 * Lets the operator choose accounts for the internal transfer register, collects the conditions
 * and shows the result of the run held in Vd. TFormListVd works with two accounts, each kept as a
 * single code plus a set of marks; TFormListVd1 reuses the window with another run object and one
 * account. Mind the pairing: BKl and LabKl belong to sh2 and h_set_2, BSh and LabSh to sh1 and
 * h_set_1. The first show resets these accounts, and each window activation rewrites the labels
 * from them.
 */
#include "reports/registers/ui/FormListVd.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/fields/NamedListFill.h"
#include "reports/framework/RepConditions.h"
#include "reports/registers/RegisterStorage.h"
#include "reports/registers/ui/RegisterWindows.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

// The directory in its accounts view, the program's marked set emptied
// first; the chosen account becomes the reports' remembered one. False when
// there is no directory.
bool pickAccount(int32_t& chosen) {
  TParamRec& p = ParamRec();
  // This happens before the directory is looked up, so the marks are emptied even when the
  // function then returns false.
  SetRepAccount(p, p.h, {});
  TFindCounterparties* dir = FindCounterparties();
  if (!dir) return false;
  chosen = dir->ChooseCode(1);
  // h_set is read afresh here, so marks present after the choice are stored together with the
  // chosen code.
  SetRepAccount(p, chosen, ParamRec().h_set);
  return true;
}

// True when no byte is set, which the labels take as "a single account, not a selection".
bool emptySet(const Set100& s) {
  return std::all_of(s.begin(), s.end(), [](uint8_t b) { return b == 0; });
}

}  // namespace

// The form owns its run object. A null run gives the plain two-account TListVd, while TFormListVd1
// passes its own kind.
TFormListVd::TFormListVd(QWidget* parent, std::unique_ptr<TListVd> run)
    : TFormRepStandart(parent), Vd(run ? std::move(run) : std::make_unique<TListVd>()) {
  setObjectName(QStringLiteral("FormListVd"));
  setWindowTitle(QStringLiteral("Список внутренних накладных (два учетных счета)"));
  BKl->setText(QStringLiteral("Учетный счет (сдал)"));
  BSh->setText(QStringLiteral("Учетный счет (получил)"));
  // Drops every connection from these buttons to this form, including those the base made;
  // otherwise one click could run both the base's handler and the one connected below.
  BKl->disconnect(this);
  BSh->disconnect(this);
  connect(BKl, &QPushButton::clicked, this, [this] { BKlClick(); });
  connect(BSh, &QPushButton::clicked, this, [this] { BShClick(); });
  QWidget* p = SheetOptions;
  auto* row = new QHBoxLayout;
  LeftFrame = new QGroupBox(p);
  auto* ll = new QVBoxLayout(LeftFrame);
  CBoxTK = AddCheck(LeftFrame, ll, "CBoxTK", QStringLiteral("Тара по количеству"));
  CBoxVideoPrim = AddCheck(LeftFrame, ll, "CBoxVideoPrim", QStringLiteral("Показывать примечания"));
  CBoxType = AddCheck(LeftFrame, ll, "CBoxType", QStringLiteral("Показывать тип док-та"));
  row->addWidget(LeftFrame);
  auto* lim = new QGroupBox(QStringLiteral("Ограничения"), p);
  auto* g = new QGridLayout(lim);
  CBoxTypeOnly = new QCheckBox(QStringLiteral("Только выбранный тип документов"), lim);
  CBoxTypeOnly->setObjectName(QStringLiteral("CBoxTypeOnly"));
  ComBoxTOnly = new QComboBox(lim);
  ComBoxTOnly->setObjectName(QStringLiteral("ComBoxTOnly"));
  ComBoxTOnly->setEnabled(false);
  g->addWidget(CBoxTypeOnly, 0, 0);
  g->addWidget(ComBoxTOnly, 0, 1);
  EdPrim = new QLineEdit(lim);
  EdPrim->setObjectName(QStringLiteral("EdPrim"));
  g->addWidget(new QLabel(QStringLiteral("Только с выбранным примечанием"), lim), 1, 0);
  g->addWidget(EdPrim, 1, 1);
  LabSek = new QLabel(QStringLiteral("Только секция номер"), lim);
  EdSek = new QLineEdit(lim);
  EdSek->setObjectName(QStringLiteral("EdSek"));
  g->addWidget(LabSek, 2, 0);
  g->addWidget(EdSek, 2, 1);
  row->addWidget(lim);
  auto* sums = new QGroupBox(QStringLiteral("Показывать суммы по"), p);
  auto* sl = new QVBoxLayout(sums);
  CBoxZC = AddCheck(sums, sl, "CBoxZC", QStringLiteral("закупочным ценам"), true);
  CBoxUC = AddCheck(sums, sl, "CBoxUC", QStringLiteral("учетным ценам"), true);
  CBoxRC = AddCheck(sums, sl, "CBoxRC", QStringLiteral("розничным ценам"), true);
  CBoxBC = AddCheck(sums, sl, "CBoxBC", QStringLiteral("бух. ценам"));
  CBoxRNDS = AddCheck(sums, sl, "CBoxRNDS", QStringLiteral("НДС продажи"));
  CBoxZNDS = AddCheck(sums, sl, "CBoxZNDS", QStringLiteral("НДС покупки"));
  row->addWidget(sums);
  OptionsBox->addLayout(row);
  if (RGValRub) AddSumsChoice(RGValRub, RBRub, RBVal);
  // The grid's own popup with the single item, in place of the base's.
  MenuVideo = AddShowDocumentAction(StGrid, this);
  connect(MenuVideo, &QAction::triggered, this, [this] { MenuVideoClick(); });
  connect(StGrid, &QTableWidget::cellDoubleClicked, this, [this] { MenuVideoClick(); });
  connect(CBoxTypeOnly, &QCheckBox::clicked, this, [this] { CBoxTypeOnlyClick(); });
  PrintFN = QStringLiteral("report3-") + objectName() + QStringLiteral(".txt");
  Vd->Progress = ProgressOf(this);
  RunOnLeavingConditions(this);
  FormCreate();
}

void TFormListVd::showEvent(QShowEvent* e) {
  // Only the first show that the program itself asks for does the setup. A later one would wipe
  // the accounts already chosen, since VdShow resets them.
  if (!e->spontaneous() && !shown_) {
    shown_ = true;
    VdShow();
  }
  TFormRepStandart::showEvent(e);
}

bool TFormListVd::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) VdActivate();
  return TFormRepStandart::event(e);
}

void TFormListVd::VdShow() {
  const Globals& g = globals();
  CBoxTK->setVisible(g.VideoBox);
  LeftFrame->setVisible(g.VideoBox || CBoxVideoPrim->isVisibleTo(this));
  if (RGValRub) RGValRub->setVisible(g.FlagUseVal);
  CBoxBC->setVisible(g.UseOptCen || g.FlagUseMaxSale);
  // Without line-level transfers the storage offers no VAT sums or section filter here. EdSek is
  // also cleared because ReadControls takes its text even when the field is hidden.
  if (!registerStorage().transfersByLine()) {
    for (QWidget* w : {static_cast<QWidget*>(CBoxRNDS), static_cast<QWidget*>(CBoxZNDS),
                       static_cast<QWidget*>(EdSek), static_cast<QWidget*>(LabSek)})
      w->setVisible(false);
    EdSek->clear();
  }
  // Code -1 with an empty set is the starting state on both sides. Accounts written into Vd before
  // the first show do not survive this.
  Vd->sh1 = Vd->sh2 = -1;
  Vd->h_set_1.fill(0);
  Vd->h_set_2.fill(0);
  setWindowTitle(ModeCaption(windowTitle()));
}

// A set with marks wins over the single code: the label then reads "Выборка", otherwise it shows
// the name found for the code.
void TFormListVd::VdActivate() {
  LabKl->setText(emptySet(Vd->h_set_2) ? KlientDir().NameKS(Vd->sh2) : QStringLiteral("Выборка"));
  LabSh->setText(emptySet(Vd->h_set_1) ? KlientDir().NameKS(Vd->sh1) : QStringLiteral("Выборка"));
}

// Stores the choice as either a set or a code. If accounts are marked, the set is taken and code
// keeps its earlier value. If none are and account 12 is chosen, the set is zeroed and code
// becomes 12; leaving old marks there would make VdActivate show "Выборка" again. Without a
// directory nothing changes.
void TFormListVd::chooseAccount(int32_t& code, Set100& set, QLabel* label) {
  int32_t chosen = -1;
  if (!pickAccount(chosen)) return;
  if (HasAccountSet(ParamRec())) {
    set = ParamRec().h_set;
    label->setText(QStringLiteral("Выборка"));
  } else {
    set.fill(0);
    code = chosen;
    label->setText(KlientDir().NameKS(chosen));
  }
}

void TFormListVd::BShClick() { chooseAccount(Vd->sh1, Vd->h_set_1, LabSh); }
void TFormListVd::BKlClick() { chooseAccount(Vd->sh2, Vd->h_set_2, LabKl); }

void TFormListVd::CBoxTypeOnlyClick() { DocTypesOnlyClick(CBoxTypeOnly, ComBoxTOnly, typesFilled_); }

void TFormListVd::ReadControls() {
  TListVdCond& c = Vd->C;
  // 1 for RBVal, 0 for RBRub or no buttons at all, -1 when both exist and neither is checked.
  c.RGValRub = RBVal && RBVal->isChecked() ? 1 : (RBRub && !RBRub->isChecked() ? -1 : 0);
  c.CBoxTK = CBoxTK->isChecked();
  c.CBoxVideoPrim = CBoxVideoPrim->isChecked();
  c.CBoxType = CBoxType->isChecked();
  c.CBoxTypeOnly = CBoxTypeOnly->isChecked();
  c.TypeOnlyCode = ComBoxTOnly->currentIndex() < 0 ? -1 : ComBoxTOnly->currentData().toInt();
  c.EdPrim = EdPrim->text();
  c.EdSek = EdSek->text();
  c.CBoxZC = CBoxZC->isChecked();
  c.CBoxUC = CBoxUC->isChecked();
  c.CBoxRC = CBoxRC->isChecked();
  c.CBoxBC = CBoxBC->isChecked();
  // The enabled test matters for TFormListVd1, which disables both VAT boxes: a tick there never
  // reaches the run.
  c.CBoxRNDS = CBoxRNDS->isChecked() && CBoxRNDS->isEnabled();
  c.CBoxZNDS = CBoxZNDS->isChecked() && CBoxZNDS->isEnabled();
}

// Vd must have its conditions, name and start time before it runs, and PrintFN must be taken from
// it before LoadPrintFile reads the result.
void TFormListVd::Work() {
  ReadControls();
  Vd->ComponentName = objectName();
  Vd->StartTime = StartTime;
  Vd->Work();
  PrintFN = Vd->PrintFN;
  LoadPrintFile();
  StGridData = Vd->StGrid;
  ShowStGrid();
  PCReport->setCurrentWidget(SheetPrint);
}

void TFormListVd::MenuVideoClick() {
  int n = 0;
  // 3 is the document type passed for internal transfers; without a document number in the current
  // row nothing opens.
  if (CurrentDocNumber(StGrid, n)) VideoDoc(3, n);
}

// The base constructor has already finished under the name FormListVd, so the object name, title
// and print file name are all set again here. PrintFN becomes rep31-FormListVd1.txt instead of
// report3-FormListVd.txt.
TFormListVd1::TFormListVd1(QWidget* parent) : TFormListVd(parent, std::make_unique<TListVd1>()) {
  setObjectName(QStringLiteral("FormListVd1"));
  setWindowTitle(QStringLiteral("Список внутренних накладных (один учетный счет)"));
  BKl->setText(QStringLiteral("Учетный счет "));
  BSh->setVisible(false);
  LabSh->setVisible(false);
  CBoxRNDS->setEnabled(false);
  CBoxZNDS->setEnabled(false);
  PrintFN = QStringLiteral("rep31-") + objectName() + QStringLiteral(".txt");
}

void TFormListVd1::VdShow() {
  TFormListVd::VdShow();
  BSh->setVisible(false);
  LabSh->setVisible(false);
}

// Takes just the one chosen code into sh2. Unlike chooseAccount it does not copy marks from the
// directory, so h_set_2 stays as it was.
void TFormListVd1::BKlClick() {
  int32_t chosen = -1;
  if (!pickAccount(chosen)) return;
  Vd->sh2 = chosen;
  LabKl->setText(KlientDir().NameKS(chosen));
}

}  // namespace lmw::reports
