/*
 * Windows for the firm's results reports, each a thin shell over its run object Core. A
 * constructor builds the option controls, calls FormCreate and then adjusts what the report does
 * not need. Work() copies the controls into Core, runs it and loads the print file whose name the
 * run leaves in PrintFN. The balance windows also share a base that remembers their code lists
 * between showings.
 */
#include "reports/settlements/results/ui/FormFirmResults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/ui/SettleUi.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

// Only entries with a positive Nom are offered, each carrying its code as item data. The first is
// chosen at once; an empty list leaves no choice, which comboCode reports as -1.
QComboBox* typeCombo(QWidget* parent, QVBoxLayout* lay, const char* name, const QString& label) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(label, parent));
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  for (const TGrupName& e : namedLists().ProvNames)
    if (e.Nom() > 0) c->addItem(e.Name(), int(e.Kod()));
  c->setCurrentIndex(c->count() > 0 ? 0 : -1);
  row->addWidget(c, 1);
  lay->addLayout(row);
  return c;
}

// Returns -1 for no choice, the same value the run's fields start with.
int comboCode(const QComboBox* c) { return c->currentIndex() >= 0 ? c->currentData().toInt() : -1; }

// Null pointers are skipped, so a window may name controls that were not created.
void hideAll(std::initializer_list<QWidget*> ws) {
  for (QWidget* w : ws)
    if (w) w->hide();
}

}  // namespace

TFormRepSaleBook::TFormRepSaleBook(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepSaleBook"));
  setWindowTitle(QStringLiteral("Книга продаж"));
  PrintFN = QStringLiteral("salebook-FormRepSaleBook.txt");
  CBoxNSP0 = typeCombo(SheetOptions, OptionsBox, "CBoxNSP0", QStringLiteral("НСП 0%"));
  CBoxNSP4 = typeCombo(SheetOptions, OptionsBox, "CBoxNSP4", QStringLiteral("НСП 4%"));
  CBoxNSP5 = typeCombo(SheetOptions, OptionsBox, "CBoxNSP5", QStringLiteral("НСП 5%"));
  FormCreate();
}

// When the run returns false, the window keeps its former PrintFN and text.
void TFormRepSaleBook::Work() {
  TSaleBookRun& c = Core;
  c.ComponentName = objectName();
  c.Nsp0 = comboCode(CBoxNSP0), c.Nsp4 = comboCode(CBoxNSP4), c.Nsp5 = comboCode(CBoxNSP5);
  c.progress = SettleProgress(this);
  if (!c.Work()) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

// Ties an edit to its key in lmw.ini. The text is stored when editing ends, by Enter or loss of
// focus, so filling the edit from code does not write it back.
QLineEdit* TFormRepBalansBase::ListEdit(const char* name, const QString& label, const QString& key,
                                        const QString& def) {
  auto* row = new QHBoxLayout;
  auto* l = new QLabel(label, SheetOptions);
  l->setMinimumWidth(160);
  auto* e = new QLineEdit(def, SheetOptions);
  e->setObjectName(QLatin1String(name));
  row->addWidget(l);
  row->addWidget(e, 1);
  OptionsBox->addLayout(row);
  // The key is captured by copy, as the reference parameter is gone by the time the signal comes.
  connect(e, &QLineEdit::editingFinished, this, [e, key] { KeepRepList(key, e->text()); });
  // showEvent goes through this list to refill the edits, so a list made without ListEdit would
  // not be remembered.
  lists_.push_back({e, key, def});
  return e;
}

// Lists are read again each time the program shows the window. A spontaneous event comes from the
// window system, for instance on restoring a minimised window, and is passed over so that text
// still being typed is not replaced.
void TFormRepBalansBase::showEvent(QShowEvent* e) {
  TFormRepStandart::showEvent(e);
  if (e->spontaneous()) return;
  for (const Kept& k : lists_) k.edit->setText(RepListText(k.key, k.def));
}

// Called after FormCreate in the balance windows, which choose by code lists instead of by client
// and account.
void TFormRepBalansBase::HideClientAndAccount() { hideAll({BKl, BSh, LabKl, LabSh}); }

TFormRepBalans2::TFormRepBalans2(QWidget* parent) : TFormRepBalansBase(parent) {
  setObjectName(QStringLiteral("FormRepBalans2"));
  setWindowTitle(QStringLiteral("Отчет о прибылях и убытках"));
  PrintFN = QStringLiteral("bal02-FormRepBalans2.txt");
  Ed01 = ListEdit("Ed01", QStringLiteral("Доход с продаж"), QStringLiteral("Ed01"), QStringLiteral("101;"));
  Ed04 = ListEdit("Ed04", QStringLiteral("Издержки обращения"), QStringLiteral("Ed04"), QStringLiteral("103;"));
  Ed06 = ListEdit("Ed06", QStringLiteral("Прочие доходы"), QStringLiteral("Ed06"), QString());
  FormCreate();
  HideClientAndAccount();
  // Of the three balance windows only this one hands the currency choice to its run.
  if (RGValRub) RGValRub->show();
}

// The lists are taken from the edits, not from lmw.ini, so the run uses what is on the screen.
void TFormRepBalans2::Work() {
  TBalans2& c = Core;
  c.ComponentName = objectName();
  c.Ed01 = Ed01->text(), c.Ed04 = Ed04->text(), c.Ed06 = Ed06->text();
  c.RGValRub = RadioIndex(RGValRub);
  c.progress = SettleProgress(this);
  if (!c.Work()) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

TFormRepBalans3::TFormRepBalans3(QWidget* parent) : TFormRepBalansBase(parent) {
  setObjectName(QStringLiteral("FormRepBalans3"));
  setWindowTitle(QStringLiteral("Отчет о товарно денежных запасах"));
  PrintFN = QStringLiteral("bal03-FormRepBalans3.txt");
  // The "_03" in the keys keeps these lists apart from those of the profit and loss window, which
  // stores under "Ed01", "Ed04" and "Ed06"; with equal keys each would overwrite the other's.
  Ed01 = ListEdit("Ed01", QStringLiteral("Товары"), QStringLiteral("Ed01_03"), QStringLiteral("0;"));
  Ed04 = ListEdit("Ed04", QStringLiteral("Деньги"), QStringLiteral("Ed04_03"), QStringLiteral("100;"));
  Ed06 = ListEdit("Ed06", QStringLiteral("Поставщики"), QStringLiteral("Ed06_03"), QStringLiteral("101;"));
  Ed07 = ListEdit("Ed07", QStringLiteral("Покупатели"), QStringLiteral("Ed07_03"), QStringLiteral("102;"));
  CBoxDat = new QCheckBox(QStringLiteral("Пересчитать на "), SheetOptions);
  CBoxDat->setObjectName(QStringLiteral("CBoxDat"));
  OptionsBox->addWidget(CBoxDat);
  FormCreate();
  // Set after FormCreate, so the window opens with the box clear whatever FormCreate did to it.
  CBoxDat->setChecked(false);
  HideClientAndAccount();
  // The stock is reported for one day, so the first date goes. Its label has no pointer here and
  // is found by its caption; the text compared below must stay equal to the caption on the form.
  hideAll({MEDataB, SBSelDatBegin, static_cast<QWidget*>(RGValRub)});
  // The date beside the check box is the day of the recalculation alone.
  for (QLabel* l : SheetOptions->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("Начальная дата")) l->hide();
  connect(CBoxDat, &QCheckBox::toggled, this, [this] { CBoxDatClick(); });
  // toggled comes only on a change, so the first state of the date field has to be set by a direct
  // call.
  CBoxDatClick();
}

// The date can be edited only while the recalculation is asked for.
void TFormRepBalans3::CBoxDatClick() {
  MEDataE->setEnabled(CBoxDat->isChecked());
  if (SBSelDatEnd) SBSelDatEnd->setEnabled(CBoxDat->isChecked());
}

void TFormRepBalans3::Work() {
  TBalans3& c = Core;
  c.ComponentName = objectName();
  c.Ed01 = Ed01->text(), c.Ed04 = Ed04->text(), c.Ed06 = Ed06->text(), c.Ed07 = Ed07->text();
  c.CBoxDat = CBoxDat->isChecked();
  // Passed even when the box is clear; CBoxDat tells the run whether a recalculation is wanted.
  c.DTxt = MEDataE->text().trimmed();
  c.progress = SettleProgress(this);
  if (!c.Work()) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

TFormRepBalans4::TFormRepBalans4(QWidget* parent) : TFormRepBalansBase(parent) {
  setObjectName(QStringLiteral("FormRepBalans4"));
  setWindowTitle(QStringLiteral("Торговый отчет"));
  PrintFN = QStringLiteral("bal04-FormRepBalans4.txt");
  // These keys differ from those of the other two balance windows, so they need no suffix. Two of
  // the lists start empty and stay so until the user fills them.
  Ed010 = ListEdit("Ed010", QStringLiteral("Касса"), QStringLiteral("Ed010"), QStringLiteral("100;"));
  Ed021 = ListEdit("Ed021", QStringLiteral("Подотчет"), QStringLiteral("Ed021"), QString());
  Ed022 = ListEdit("Ed022", QStringLiteral("Поставщики"), QStringLiteral("Ed022"), QStringLiteral("102;"));
  Ed023 = ListEdit("Ed023", QStringLiteral("Наклад. расходы"), QStringLiteral("Ed023"), QStringLiteral("103;"));
  Ed024 = ListEdit("Ed024", QStringLiteral("Инкассация"), QStringLiteral("Ed024"), QString());
  FormCreate();
  HideClientAndAccount();
}

// All five lists have to be copied before c.Work(): Core lives as long as the window and would
// otherwise run with the values of the last time.
void TFormRepBalans4::Work() {
  TBalans4& c = Core;
  c.ComponentName = objectName();
  c.Ed010 = Ed010->text(), c.Ed021 = Ed021->text(), c.Ed022 = Ed022->text(), c.Ed023 = Ed023->text();
  c.Ed024 = Ed024->text();
  c.progress = SettleProgress(this);
  if (!c.Work()) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

TFormRepZatrat::TFormRepZatrat(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepZatrat"));
  setWindowTitle(QStringLiteral("Отчет по затратам"));
  PrintFN = QStringLiteral("zatrat-FormRepZatrat.txt");
  FormCreate();
  // The client button serves here to pick the cost group, which is why Work() takes Group from the
  // client field of ParamRec().
  if (BKl) BKl->setText(QStringLiteral("Группа затрат"));
  hideAll({BSh, LabSh});
  // The caption is built from the title as it stands after FormCreate.
  setWindowTitle(ModeCaption(windowTitle()));
}

// Unlike the balance reports, this run gives no result to test, so the print file is loaded every
// time.
void TFormRepZatrat::Work() {
  TRepZatratRun& c = Core;
  c.ComponentName = objectName();
  c.Group = ParamRec().k;
  c.StartTime = StartTime;
  c.progress = SettleProgress(this);
  c.Work();
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

TFormRepPlus::TFormRepPlus(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepPlus"));
  setWindowTitle(QStringLiteral("Отчет о доходах"));
  PrintFN = QStringLiteral("rplus-FormRepPlus.txt");
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

// Only the name and the progress callback are handed over; this window adds no options of its own.
void TFormRepPlus::Work() {
  TRepPlusRun& c = Core;
  c.ComponentName = objectName();
  c.progress = SettleProgress(this);
  c.Work();
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

}  // namespace lmw::reports
