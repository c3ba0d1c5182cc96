/*
 * Builds the conditions page of the receipt register, hands its state to the run object Pr and
 * shows what the run produced. The constructor creates the controls and wires the grid actions.
 * The first real show goes through ListPrShow, which fits caption and visibility to the mode flags
 * and global settings, so FVideoDolg and FUseDateP must be set before that. Work then goes one
 * way: ReadControls fills Pr.C, Pr.Work runs, and the print file, top memo and grid are loaded
 * back from Pr.
 */
#include "reports/registers/ui/FormListPr.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/FileCopy.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/fields/NamedListFill.h"
#include "common/ui/WidgetProcs.h"
#include "reports/registers/ui/RegisterWindows.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormListPr::TFormListPr(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormListPr"));
  setWindowTitle(QStringLiteral("Список приходных накладных"));
  QWidget* p = SheetOptions;
  auto* row = new QHBoxLayout;
  // Kept as a member because ListPrShow hides the whole frame when neither the tare box nor the
  // notes box would show in it.
  LeftFrame = new QGroupBox(p);
  auto* ll = new QVBoxLayout(LeftFrame);
  CBoxVideoPrim = AddCheck(LeftFrame, ll, "CBoxVideoPrim", QStringLiteral("Показывать примечания"));
  CBoxType = AddCheck(LeftFrame, ll, "CBoxType", QStringLiteral("Показывать тип документа"));
  CBoxDatPay = AddCheck(LeftFrame, ll, "CBoxDatPay", QStringLiteral("Показывать даты оплаты"));
  CBoxTK = AddCheck(LeftFrame, ll, "CBoxTK", QStringLiteral("Тара по количеству"));
  CBoxUseBuh = AddCheck(LeftFrame, ll, "CBoxUseBuh", QStringLiteral("Бух.цены вместо закупочных"));
  CBoxReal = AddCheck(LeftFrame, ll, "CBoxReal", QStringLiteral("Только полученные на реал."));
  CBoxOrg = AddCheck(LeftFrame, ll, "CBoxOrg", QStringLiteral("Показывать организацию"));
  row->addWidget(LeftFrame);
  auto* sums = new QGroupBox(QStringLiteral("Показывать суммы по"), p);
  auto* sl = new QVBoxLayout(sums);
  CBoxZC = AddCheck(sums, sl, "CBoxZC", QStringLiteral("закупочным ценам"), true);
  CBoxUC = AddCheck(sums, sl, "CBoxUC", QStringLiteral("учетным ценам"), true);
  CBoxRC = AddCheck(sums, sl, "CBoxRC", QStringLiteral("розничным ценам"));
  // This box stays disabled, and ReadControls passes no value for it to the run.
  CBoxRC->setEnabled(false);
  CBoxNac = AddCheck(sums, sl, "CBoxNac", QStringLiteral("наценки"));
  CBoxBC = AddCheck(sums, sl, "CBoxBC", QStringLiteral("бух. ценам"));
  CBoxRNDS = AddCheck(sums, sl, "CBoxRNDS", QStringLiteral("НДС продажи"));
  CBoxZNDS = AddCheck(sums, sl, "CBoxZNDS", QStringLiteral("НДС покупки"));
  CBoxBuhNDS = AddCheck(sums, sl, "CBoxBuhNDS", QStringLiteral("НДС бух.цен"));
  row->addWidget(sums);
  auto* lim = new QGroupBox(QStringLiteral("Ограничения"), p);
  auto* g = new QGridLayout(lim);
  CBoxTypeOnly = new QCheckBox(QStringLiteral("Только выбранный тип документов"), lim);
  CBoxTypeOnly->setObjectName(QStringLiteral("CBoxTypeOnly"));
  ComBoxTOnly = new QComboBox(lim);
  ComBoxTOnly->setObjectName(QStringLiteral("ComBoxTOnly"));
  ComBoxTOnly->setEnabled(false);
  g->addWidget(CBoxTypeOnly, 0, 0);
  g->addWidget(ComBoxTOnly, 0, 1);
  CBoxOrgOnly = new QCheckBox(QStringLiteral("Только выбранная организация "), lim);
  CBoxOrgOnly->setObjectName(QStringLiteral("CBoxOrgOnly"));
  ComBoxOrgOnly = new QComboBox(lim);
  ComBoxOrgOnly->setObjectName(QStringLiteral("ComBoxOrgOnly"));
  ComBoxOrgOnly->setEnabled(false);
  g->addWidget(CBoxOrgOnly, 1, 0);
  g->addWidget(ComBoxOrgOnly, 1, 1);
  EdPrim = new QLineEdit(lim);
  EdPrim->setObjectName(QStringLiteral("EdPrim"));
  g->addWidget(new QLabel(QStringLiteral("Только с выбранным примечанием"), lim), 2, 0);
  g->addWidget(EdPrim, 2, 1);
  EdSek = new QLineEdit(lim);
  EdSek->setObjectName(QStringLiteral("EdSek"));
  LabSek = new QLabel(QStringLiteral("Только секция номер"), lim);
  LabSek->setObjectName(QStringLiteral("LabSek"));
  g->addWidget(LabSek, 3, 0);
  g->addWidget(EdSek, 3, 1);
  row->addWidget(lim);
  auto* rowBox = new QWidget(p);
  rowBox->setLayout(row);
  OptionsBox->addWidget(Scrolled(rowBox));
  // RBRub and RBVal stay null when the base has no RGValRub group, so later uses of them test the
  // pointer first.
  if (RGValRub) AddSumsChoice(RGValRub, RBRub, RBVal);
  MenuVideo = AddShowDocumentAction(StGrid, this);
  MenuExpotText = new QAction(QStringLiteral("Экспорт в текстовый файл"), this);
  MenuExpotText->setObjectName(QStringLiteral("MenuExpotText"));
  auto* sep = new QAction(this);
  sep->setSeparator(true);
  StGrid->addActions({sep, MenuExpotText});
  connect(MenuVideo, &QAction::triggered, this, [this] { MenuVideoClick(); });
  connect(StGrid, &QTableWidget::cellDoubleClicked, this, [this] { MenuVideoClick(); });
  connect(MenuExpotText, &QAction::triggered, this, [this] { MenuExpotTextClick(); });
  // clicked, unlike toggled, is not emitted by setChecked. Code that ticks these boxes itself must
  // also call the matching Click method if it wants the list handled.
  connect(CBoxTypeOnly, &QCheckBox::clicked, this, [this] { CBoxTypeOnlyClick(); });
  connect(CBoxOrgOnly, &QCheckBox::clicked, this, [this] { CBoxOrgOnlyClick(); });
  if (MemoTop) MemoTop->setVisible(true);
  // A starting name, here report1-FormListPr.txt; Work replaces it with the name the run reports.
  PrintFN = QStringLiteral("report1-") + objectName() + QStringLiteral(".txt");
  Pr.Progress = ProgressOf(this);
  RunOnLeavingConditions(this);
  FormCreate();
}

void TFormListPr::showEvent(QShowEvent* e) {
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window. Together with shown_ this limits the setup to the first show, so a later show neither
  // extends the caption again nor resets the sums choice.
  if (!e->spontaneous() && !shown_) {
    shown_ = true;
    ListPrShow();
  }
  TFormRepStandart::showEvent(e);
}

void TFormListPr::ListPrShow() {
  const Globals& g = globals();
  // The debts mode replaces the title, the payment date mode appends to whatever title stands.
  // With both flags set ModeCaption gets "Отчет по приходным накладным с долгами (по дате
  // оплаты)"; with only FUseDateP the suffix follows the constructor's title.
  QString caption = FVideoDolg ? QStringLiteral("Отчет по приходным накладным с долгами") : windowTitle();
  if (FUseDateP) caption += QStringLiteral(" (по дате оплаты)");
  setWindowTitle(ModeCaption(caption));
  CBoxTK->setVisible(g.VideoBox);
  // isVisibleTo asks about visibility relative to this form, so the answer does not depend on the
  // form itself being on screen.
  LeftFrame->setVisible(CBoxTK->isVisibleTo(this) || CBoxVideoPrim->isVisibleTo(this));
  if (RGValRub) RGValRub->setVisible(g.FlagUseVal || g.FlagUseVal2);
  if (g.FlagUseVal2 && RBVal) RBVal->setChecked(true);
  CBoxReal->setVisible(g.UseOptCen);
  const bool books = g.UseOptCen || g.FlagUseMaxSale;
  CBoxBC->setVisible(books);
  CBoxBuhNDS->setVisible(books);
  // ReadControls looks at the check state and not at visibility, so a hidden box left ticked would
  // still reach the run. That is why both are cleared along with hiding them.
  if (!books) {
    CBoxBC->setChecked(false);
    CBoxBuhNDS->setChecked(false);
  }
  CBoxUseBuh->setVisible(g.FlagUseMaxSale);
  LabSek->setVisible(!FVideoDolg);
  EdSek->setVisible(!FVideoDolg);
}

void TFormListPr::CBoxTypeOnlyClick() { DocTypesOnlyClick(CBoxTypeOnly, ComBoxTOnly, typesFilled_); }

void TFormListPr::CBoxOrgOnlyClick() { OrgsOnlyClick(CBoxOrgOnly, ComBoxOrgOnly, orgsFilled_); }

void TFormListPr::ReadControls() {
  TListPrCond& c = Pr.C;
  c.FVideoDolg = FVideoDolg;
  c.FUseDateP = FUseDateP;
  c.CBoxTypeOnly = CBoxTypeOnly->isChecked();
  // The code comes from the item's data, not its position in the list. With nothing selected the
  // index is below zero and the run gets -1; the organization below follows the same rule.
  c.TypeOnlyCode = ComBoxTOnly->currentIndex() < 0 ? -1 : ComBoxTOnly->currentData().toInt();
  c.CBoxOrgOnly = CBoxOrgOnly->isChecked();
  c.OrgOnlyObject = ComBoxOrgOnly->currentIndex() < 0 ? -1 : ComBoxOrgOnly->currentData().toInt();
  c.EdSek = EdSek->text();
  c.EdPrim = EdPrim->text();
  c.CBoxVideoPrim = CBoxVideoPrim->isChecked();
  c.CBoxType = CBoxType->isChecked();
  c.CBoxDatPay = CBoxDatPay->isChecked();
  c.CBoxTK = CBoxTK->isChecked();
  c.CBoxUseBuh = CBoxUseBuh->isChecked();
  c.CBoxReal = CBoxReal->isChecked();
  c.CBoxOrg = CBoxOrg->isChecked();
  c.CBoxZC = CBoxZC->isChecked();
  c.CBoxUC = CBoxUC->isChecked();
  c.CBoxNac = CBoxNac->isChecked();
  c.CBoxBC = CBoxBC->isChecked();
  c.CBoxRNDS = CBoxRNDS->isChecked();
  c.CBoxZNDS = CBoxZNDS->isChecked();
  c.CBoxBuhNDS = CBoxBuhNDS->isChecked();
  // 1 means RBVal is checked, 0 means RBRub is checked or the buttons do not exist, and -1 means
  // both exist with neither checked. The group's visibility plays no part here.
  c.RGValRub = RBVal && RBVal->isChecked() ? 1 : (RBRub && !RBRub->isChecked() ? -1 : 0);
}

// The conditions, component name and start time must be in Pr before its Work. Afterwards PrintFN
// has to be taken over before LoadPrintFile, otherwise the form would still hold the previous
// name. The print page is brought forward last, when the text, memo and grid are filled.
void TFormListPr::Work() {
  ReadControls();
  Pr.ComponentName = objectName();
  Pr.StartTime = StartTime;
  Pr.Work();
  PrintFN = Pr.PrintFN;
  LoadPrintFile();
  if (MemoTop) MemoTop->setPlainText(Pr.MemoTop.join(QLatin1Char('\n')));
  StGridData = Pr.StGrid;
  ShowStGrid();
  PCReport->setCurrentWidget(SheetPrint);
}

// Serves both the popup action and a double click; 1 is the document type passed for receipts.
void TFormListPr::MenuVideoClick() {
  int n = 0;
  if (CurrentDocNumber(StGrid, n)) VideoDoc(1, n);  // the header and totals rows open nothing
}

void TFormListPr::MenuExpotTextClick() {
  // An empty name means no target was chosen, and nothing is copied. The method copies the file at
  // ExportPath as it stands and does not start a run.
  const QString to = AskSaveFile(this, Pr.ExportCopyName());
  if (!to.isEmpty()) CopyFileKeepDate(TListPr::ExportPath(), to);
}

}  // namespace lmw::reports
