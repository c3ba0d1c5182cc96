/*
 * Builds the sales and stock analysis window, turns its controls into report conditions and shows
 * the result. The constructor lays out two option pages, wires the boxes that depend on each
 * other, and after FormCreate lets the global switches decide which boxes can be used. A run goes
 * through Work: take() reads the controls into Rep, Rep runs, and its print file name and grid go
 * to ShowRunResults. The supplier and the sales account take another way and are written into Rep
 * when they are chosen. The account chooser borrows the shared report parameters for this, so it
 * has to put them back.
 */
#include "reports/sales/structures/ui/FormRepSaleA.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormFind.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/ui/SalesControls.h"

namespace lmw::reports {

TFormRepSaleA::TFormRepSaleA(QWidget* parent) : TFormRepStandart(parent), Rep(std::make_unique<TSaleA>()) {
  setObjectName(QStringLiteral("FormRepSaleA"));
  setWindowTitle(QStringLiteral("Анализ продаж и остатков"));
  BSh->setText(QStringLiteral("Учетный счет остатков"));
  BKl->setText(QStringLiteral("Учетный счет продаж"));
  // Drops the button's connections to this window, so that a click runs only the handler connected
  // next. After that connect it would remove the new handler too.
  BKl->disconnect(this);
  connect(BKl, &QPushButton::clicked, this, [this] { ChooseSalesAccount(); });

  auto* own = new QWidget(SheetOptions);
  auto* g = new QGridLayout(own);
  // Fills out[] in the order of the texts, so the array must have room for all of them: RGSort has
  // 6 places, RGVid 4. The shared parent box makes the buttons exclusive, and the first one starts
  // checked so that there is a choice from the beginning.
  auto radios = [&](const char* name, const char* title, std::initializer_list<const char*> items, QRadioButton** out) {
    auto* box = named(new QGroupBox(QString::fromUtf8(title), own), name);
    auto* l = new QVBoxLayout(box);
    int i = 0;
    for (const char* t : items) l->addWidget(out[i++] = new QRadioButton(QString::fromUtf8(t), box));
    out[0]->setChecked(true);
    return box;
  };
  // The place of a text in the list is the number take() stores, so a new order changes the
  // meaning: "Сумма остатка" is 3 here.
  g->addWidget(radios("RGSort", "Порядок сортировки",
                      {"Валовая выручка", "Валовая прибыль", "Кол-во проданного", "Сумма остатка", "Кол-во остатка",
                       "Наименования"},
                      RGSort),
               0, 0, 2, 1);
  g->addWidget(radios("RGVid", "Вид отчета", {"Только проданные", "Только непроданные", "Все товары", "Старые непроданные"},
                      RGVid),
               0, 1);
  auto* divs = new QWidget(own);
  auto* dl = new QVBoxLayout(divs);
  dl->addWidget(CBoxDivGr = named(new QCheckBox(QStringLiteral("Разделение по товарным группам"), divs), "CBoxDivGr"));
  dl->addWidget(CBoxDivPst = named(new QCheckBox(QStringLiteral("Разделение товаров по поставщику"), divs), "CBoxDivPst"));
  dl->addWidget(CBoxDivDat = named(new QCheckBox(QStringLiteral("Разделение товаров по дате прихода"), divs), "CBoxDivDat"));
  g->addWidget(divs, 1, 1);
  auto* show = named(new QGroupBox(QStringLiteral("Показывать в отчете"), own), "GroupBoxShow");
  auto* sl = new QGridLayout(show);
  int n = 0;
  auto check = [&](QCheckBox*& b, const char* name, const char* text, bool on) {
    b = named(new QCheckBox(QString::fromUtf8(text), show), name);
    b->setChecked(on);
    // Two boxes to a row, filled from the left: CBoxZCen is the fifth, so n is 4 and it lands in
    // row 2, column 0.
    sl->addWidget(b, n / 2, n % 2);
    ++n;
  };
  check(CBoxKol, "CBoxKol", "Количество", true);
  check(CBoxSum, "CBoxSum", "Учетные суммы", true);
  check(CBoxNacSum, "CBoxNacSum", "Валовая прибыль", false);
  check(CBoxCen, "CBoxCen", "Учетные цены", false);
  check(CBoxZCen, "CBoxZCen", "Закупочные цены", false);
  check(CBoxOstInDay, "CBoxOstInDay", "Остаток в днях торговли", false);
  check(CBoxPst, "CBoxPst", "Поставщиков", false);
  check(CBoxDat, "CBoxDat", "Даты прихода", false);
  check(CBoxKOb, "CBoxKOb", "Коэф. оборачиваемости ", false);
  check(CBoxMP, "CBoxMP", "Количество в МП", false);
  check(CBoxName5, "CBoxName5", "Коды производителя", false);
  g->addWidget(show, 2, 0, 1, 2);
  OptionsBox->addWidget(own);

  SheetOptions2 = named(new QWidget(PCReport), "SheetOptions2");
  auto* el = new QGridLayout(SheetOptions2);
  // The row number rises in the last cell of a row, so the cells before it share the same value.
  int row = 0;
  el->addWidget(new QLabel(QStringLiteral("Только с остатком на более чем"), SheetOptions2), row, 0);
  EdDay = named(new QLineEdit(QStringLiteral("0"), SheetOptions2), "EdDay");
  el->addWidget(EdDay, row, 1);
  el->addWidget(new QLabel(QStringLiteral("дней"), SheetOptions2), row++, 2);
  CBoxWeek = named(new QCheckBox(QStringLiteral("Поправка на выходные"), SheetOptions2), "CBoxWeek");
  el->addWidget(CBoxWeek, row++, 0, 1, 3);
  AddChoiceRow(el, row++, CBoxSelPst, "CBoxSelPst", "Только выбранный поставщик", ButSelPst, "ButSelPst", "Поставщик",
               LabSelPst, "LabSelPst");
  el->addWidget(new QLabel(QStringLiteral("Только выбр. товарные группы"), SheetOptions2), row, 0);
  el->addWidget(new QLabel(QStringLiteral("Кроме выбр. товарных групп"), SheetOptions2), row++, 1, 1, 2);
  CLBoxSelGr = named(new QListWidget(SheetOptions2), "CLBoxSelGr");
  CLBoxNotSelGr = named(new QListWidget(SheetOptions2), "CLBoxNotSelGr");
  el->addWidget(CLBoxSelGr, row, 0);
  el->addWidget(CLBoxNotSelGr, row++, 1, 1, 2);
  ButWork2 = named(new QPushButton(QStringLiteral("Показать печатный вид >>"), SheetOptions2), "ButWork2");
  el->addWidget(ButWork2, row++, 1, 1, 2);
  PCReport->insertTab(1, SheetOptions2, QStringLiteral("Дополнительные условия"));

  connect(ButSelPst, &QPushButton::clicked, this, [this] { ChooseSupplier(Rep->KodSelPst, LabSelPst); });
  // Switching the box off forgets the supplier, with -1 standing for all of them. Switching it on
  // picks nobody; that is left to the button.
  connect(CBoxSelPst, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) {
      Rep->KodSelPst = -1;
      LabSelPst->setText(QStringLiteral("Все"));
    }
  });
  // Ties a column box to its division box: when the division is switched off, the column is
  // cleared as well as disabled, because take() reads the check mark and not the enabled state.
  auto follow = [](QCheckBox* div, QCheckBox* col) {
    connect(div, &QCheckBox::toggled, col, [col](bool on) {
      col->setEnabled(on);
      if (!on) col->setChecked(false);
    });
  };
  follow(CBoxDivPst, CBoxPst);
  follow(CBoxDivDat, CBoxDat);
  // The group lists serve only the division by groups. Their marks are cleared on switching off,
  // since groups still ticked in a disabled list would otherwise reach the report.
  connect(CBoxDivGr, &QCheckBox::toggled, this, [this](bool on) {
    for (QListWidget* l : {CLBoxSelGr, CLBoxNotSelGr}) {
      l->setEnabled(on);
      if (!on)
        for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(Qt::Unchecked);
    }
  });
  // Moving the focus first lets a field that is being edited finish its focus-out handling before
  // the conditions are read.
  connect(ButWork2, &QPushButton::clicked, this, [this] {
    ButWork2->setFocus();
    ButtonWorkClick();
  });
  AttachClusterMenu(CLBoxSelGr);

  PrintFN = QStringLiteral("salea-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  FillGroupList(CLBoxSelGr);
  FillGroupList(CLBoxNotSelGr);
  // The toggled handler answers changes only, so the state at the start has to be set by hand.
  CLBoxSelGr->setEnabled(CBoxDivGr->isChecked());
  CLBoxNotSelGr->setEnabled(CBoxDivGr->isChecked());
  CBoxSelPst->setEnabled(globals().DivPost);
  CBoxDivPst->setEnabled(globals().DivPost);
  CBoxDivDat->setEnabled(globals().DivDate);
  // A disabled box can still be checked, and take() would pass that on, so the mark is removed
  // too.
  if (!globals().DivPost) CBoxSelPst->setChecked(false), CBoxDivPst->setChecked(false);
  if (!globals().DivDate) CBoxDivDat->setChecked(false);
  CBoxPst->setEnabled(true);
  CBoxDat->setEnabled(true);
  // The report starts with no supplier or sales account chosen, and the two labels are set to
  // match.
  Rep->KodSelPst = -1;
  Rep->Rsh = -1;
  Rep->Rh_set = {};
  LabSelPst->setText(QStringLiteral("Все"));
  LabKl->setText(NameKl(-1, false));
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepSaleA::ChooseSalesAccount() {
  // The chooser writes the report period's account: keep it, take the
  // answer as the sales account and put the stock account back.
  TParamRec& p = ParamRec();
  // p refers to the shared record, so the account and its set are copied before the chooser can
  // change them.
  const int32_t h = p.h;
  const auto set = p.h_set;
  // The choice starts from no account. If there is no directory to ask, this is also what the
  // sales account becomes: -1 with an empty set.
  SetRepAccount(p, -1, {});
  if (TFindCounterparties* dir = FindCounterparties()) SetRepAccount(p, dir->ChooseCode(1), ParamRec().h_set);
  Rep->Rsh = p.h;
  Rep->Rh_set = p.h_set;
  // A set of accounts has no single name to show, so the label gets a general word for it.
  LabKl->setText(HasAccountSet(p) ? QStringLiteral("Выборка") : NameKl(p.h, false));
  // Has to stay after the reads from p above, and no path may leave the method before it, or the
  // stock account would be lost.
  SetRepAccount(p, h, set);
}

void TFormRepSaleA::SetFlagL3() {
  FlagL3 = true;  // single goods only from the include list's popup
  ReportCode = 21;
  // take() copies the model choice into the conditions, so a selection left from before must not
  // stay in it.
  Models.clear();
}

// Runs afresh for each report. c is a reference, so the values land in the conditions of Rep
// itself and not in a copy.
void TFormRepSaleA::take() {
  TSaleA::Cond& c = Rep->C;
  // Gives the position of the checked button, so the third one is 2, and 0 when none is checked. n
  // must not exceed the size of the array.
  auto index = [](QRadioButton* const* b, int n) {
    for (int i = 0; i < n; ++i)
      if (b[i]->isChecked()) return i;
    return 0;
  };
  c.RGSort = index(RGSort, 6);
  c.RGVid = index(RGVid, 4);
  c.CBoxDivGr = CBoxDivGr->isChecked();
  c.CBoxDivPst = CBoxDivPst->isChecked();
  c.CBoxDivDat = CBoxDivDat->isChecked();
  c.CBoxWeek = CBoxWeek->isChecked();
  c.CBoxKol = CBoxKol->isChecked();
  c.CBoxSum = CBoxSum->isChecked();
  c.CBoxNacSum = CBoxNacSum->isChecked();
  c.CBoxCen = CBoxCen->isChecked();
  c.CBoxZCen = CBoxZCen->isChecked();
  c.CBoxOstInDay = CBoxOstInDay->isChecked();
  c.CBoxPst = CBoxPst->isChecked();
  c.CBoxDat = CBoxDat->isChecked();
  c.CBoxKOb = CBoxKOb->isChecked();
  c.CBoxMP = CBoxMP->isChecked();
  c.CBoxName5 = CBoxName5->isChecked();
  // Passed on as the typed text, without turning it into a number here.
  c.EdDay = EdDay->text();
  c.GrChecked = CheckedGroups(CLBoxSelGr);
  c.NotGrChecked = CheckedGroups(CLBoxNotSelGr);
  c.StSelModel = Models.StSelModel;
  // The box decides, not the code: a supplier picked while the box is off is dropped before the
  // run.
  if (!CBoxSelPst->isChecked()) Rep->KodSelPst = -1;
  Rep->ComponentName = objectName();
}

void TFormRepSaleA::Work() {
  take();
  Rep->progress = RunProgress(this);
  Rep->Work();
  // The print file name and the grid are read after the run, so they are those of this run.
  ShowRunResults(*this, Rep->PrintFN, Rep->StGrid, nullptr);
}

}  // namespace lmw::reports
