/*
 * Runs a sales report whose result is a table and not a printed text. The constructor first opens
 * the conditions to every account and client, then builds the supplier button, the sort order, the
 * optional columns and the goods group list. Work copies these choices into Rep, runs it and hands
 * its grid to the base for display. The supplier is the exception: it is kept in Rep.SelPst from
 * the moment it is chosen, so Work does not read it from a control.
 */
#include "reports/sales/selections/ui/FormRepSale001.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

TFormRepSale001::TFormRepSale001(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepSale001"));
  setWindowTitle(QStringLiteral("Отчет о продажах (1)"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Every client and account until chosen.
  TParamRec& p = ParamRec();
  SetRepAccount(p, -1, {});
  p.k = -1;
  p.k_set.clear();
  auto* pst = new QGroupBox(SheetOptions);
  auto* pl = new QHBoxLayout(pst);
  ButSelKl = named(new QPushButton(QStringLiteral("Поставщики"), pst), "ButSelKl");
  LabSelKl = named(new QLabel(pst), "LabSelKl");
  pl->addWidget(ButSelKl);
  pl->addWidget(LabSelKl, 1);
  OptionsBox->addWidget(pst);
  auto* sort = new QGroupBox(QStringLiteral("Сортировка"), SheetOptions);
  auto* sl = new QVBoxLayout(sort);
  ComBoxSort = named(new QComboBox(sort), "ComBoxSort");
  // Work passes the index of the chosen line, 0 or 1, so the order of these two texts matters to
  // the run.
  ComBoxSort->addItems({QStringLiteral("сумма продаж"), QStringLiteral("группа клиентов / сумма продаж")});
  ComBoxSort->setCurrentIndex(0);
  sl->addWidget(ComBoxSort);
  // The pointer is taken by reference, so the new box lands in the member named in the call. The
  // boxes appear in the order of the calls.
  auto box = [&](QCheckBox*& b, const char* name, const char* text) {
    b = named(new QCheckBox(QString::fromUtf8(text), sort), name);
    sl->addWidget(b);
  };
  box(CBoxMP, "CBoxMP", "количество МП");
  box(CBoxZC, "CBoxZC", "сумма по закупочным ценам");
  box(CBoxUC, "CBoxUC", "сумма по учетным ценам");
  box(CBoxRC, "CBoxRC", "сумма по продажным ценам");
  box(CBoxDocN, "CBoxDocN", "адреса доставки из накладных");
  box(CBoxCodePr, "CBoxCodePr", "коды у производителя");
  box(CBoxBarCode, "CBoxBarCode", "штрих-коды");
  OptionsBox->addWidget(sort);
  auto* groups = new QGroupBox(QStringLiteral("Только выбранные тов.группы"), SheetOptions);
  auto* gl = new QVBoxLayout(groups);
  CLBoxGr = named(new QListWidget(groups), "CLBoxGr");
  gl->addWidget(CLBoxGr);
  OptionsBox->addWidget(groups);
  connect(ButSelKl, &QPushButton::clicked, this, [this] { ButSelKlClick(); });
  FormCreate();
  // The code and the label are set together: -1 is the state before a supplier is chosen, and the
  // label shows the name that belongs to it.
  Rep.SelPst = -1;
  LabSelKl->setText(NameKl(-1, false));
  FillGroupList(CLBoxGr);
  // The result is the table: a run ends on it, not on the (hidden) text.
  PCReport->setTabVisible(PCReport->indexOf(SheetPrint), false);
  // Should the hidden print page still become current, this moves on to the grid. The change emits
  // the signal a second time, now with the grid's index, and that call does nothing, so there is
  // no loop.
  connect(PCReport, &QTabWidget::currentChanged, this, [this](int i) {
    if (PCReport->widget(i) == SheetPrint) PCReport->setCurrentWidget(SheetGrid);
  });
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepSale001::ButSelKlClick() { ChooseSupplier(Rep.SelPst, LabSelKl); }

void TFormRepSale001::Work() {
  Rep.progress = RunProgress(this);
  // Rep keeps its set between runs, so it is emptied before the ticked groups go in. The limit
  // below admits 207 and drops 208.
  Rep.GrSet.clear();
  for (int g : CheckedGroups(CLBoxGr))
    if (g < 208) Rep.GrSet.insert(g);
  Rep.ComBoxSort = ComBoxSort->currentIndex();
  Rep.CBoxMP = CBoxMP->isChecked();
  Rep.CBoxZC = CBoxZC->isChecked();
  Rep.CBoxUC = CBoxUC->isChecked();
  Rep.CBoxRC = CBoxRC->isChecked();
  Rep.CBoxDocN = CBoxDocN->isChecked();
  Rep.CBoxCodePr = CBoxCodePr->isChecked();
  Rep.CBoxBarCode = CBoxBarCode->isChecked();
  Rep.Work();
  // The grid has to be copied after the run and before ShowStGrid, or the window would show the
  // table of the run before.
  StGridData = Rep.Grid;
  ShowStGrid();
}

void registerRepSale001Windows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepSale001"), 24, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepSale001(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::reports
