#include "reports/sales/dynamics/ui/FormTempSaleKl.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "model/clients/KlientLookup.h"
#include "platform/chart/ui/ChartWidget.h"
#include "reports/sales/ui/SalesControls.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormTempSaleKl::TFormTempSaleKl(QWidget* parent) : TFormRepStandart(parent), Rep(std::make_unique<TTempSaleKl>()) {
  setObjectName(QStringLiteral("FormTempSaleKl"));
  setWindowTitle(QStringLiteral("Динамика продаж по покупателям"));
  auto combo = [&](const char* label, const char* name, QStringList items) {
    OptionsBox->addWidget(new QLabel(QString::fromUtf8(label), SheetOptions));
    auto* c = named(new QComboBox(SheetOptions), name);
    c->addItems(items);
    OptionsBox->addWidget(c);
    return c;
  };
  ComBoxSK = combo("Анализировать", "ComBoxSK",
                   {QStringLiteral("сумму прод. товара"), QStringLiteral("количество прод. товара"),
                    QStringLiteral("вес прод. товара")});
  CBoxInt = combo("Интервал", "CBoxInt",
                  {QStringLiteral("неделя"), QStringLiteral("месяц"), QStringLiteral("квартал"), QStringLiteral("день")});
  ComBoxSort = combo("Сортировка", "ComBoxSort",
                     {QStringLiteral("сумма продаж"), QStringLiteral("группа клиентов, сумма продаж"),
                      QStringLiteral("наименование клиентов")});
  // The grouping's label does nothing on a click.
  ComBoxGrup = combo("Группировка", "ComBoxGrup",
                     {QStringLiteral("(нет)"), QStringLiteral("по группам клиентов"), QStringLiteral("по менеджерам"),
                      QStringLiteral("по каналам сбыта")});
  auto box = [&](const char* name, const char* text) {
    auto* b = named(new QCheckBox(QString::fromUtf8(text), SheetOptions), name);
    OptionsBox->addWidget(b);
    return b;
  };
  CBoxNul = box("CBoxNul", "Не показывать нули");
  CBoxDelta = box("CBoxDelta", "Показывать изменение");
  CBoxKol = box("CBoxKol", "Показывать количество");
  CBoxVes = box("CBoxVes", "Показывать вес");
  CBoxUseName = box("CBoxUseName", "Использовать наименования клиентов вместо кодов");

  SheetDop = named(new QWidget(PCReport), "SheetDop");
  auto* el = new QGridLayout(SheetDop);
  int row = 0;
  auto check = [&](const char* name, const char* text) { return AddRowCheck(el, row, SheetDop, name, text); };
  CBoxTypeOnly = check("CBoxTypeOnly", "Только выбранный тип документов");
  ComBoxTOnly = named(new QComboBox(SheetDop), "ComBoxTOnly");
  el->addWidget(ComBoxTOnly, row++, 1);
  ButSelKl = named(new QPushButton(QStringLiteral("Поставщики"), SheetDop), "ButSelKl");
  LabSelKl = named(new QLabel(QStringLiteral("Все"), SheetDop), "LabSelKl");
  el->addWidget(ButSelKl, row, 1);
  el->addWidget(LabSelKl, row++, 2);
  CBoxSelGT = check("CBoxSelGT", "Только выбр. группы товаров");
  CLBoxGr = named(new QListWidget(SheetDop), "CLBoxGr");
  el->addWidget(CLBoxGr, row++, 1);
  CBoxNotGT = check("CBoxNotGT", "Кроме выбр. групп товаров");
  CLBoxNotGr = named(new QListWidget(SheetDop), "CLBoxNotGr");
  el->addWidget(CLBoxNotGr, row++, 1);
  auto edit = [&](const char* label, const char* name) {
    el->addWidget(new QLabel(QString::fromUtf8(label), SheetDop), row, 0);
    auto* e = named(new QLineEdit(SheetDop), name);
    el->addWidget(e, row++, 1);
    return e;
  };
  EdName = edit("Только выбранное наимение товара", "EdName");
  EdNameNot = edit("Кроме выбранного наимения товара", "EdNameNot");
  el->addWidget(new QLabel(QStringLiteral("Менеджер (продавец)"), SheetDop), row, 0);
  ComBoxMg = named(new QComboBox(SheetDop), "ComBoxMg");
  el->addWidget(ComBoxMg, row++, 1);
  el->addWidget(new QLabel(QStringLiteral("Канал сбыта"), SheetDop), row, 0);
  ComBoxChan = named(new QComboBox(SheetDop), "ComBoxChan");
  el->addWidget(ComBoxChan, row++, 1);
  CBoxSelKl2 = check("CBoxSelKl2", "Кроме выбранного клиента");
  ButSelKl2 = named(new QPushButton(QStringLiteral("Клиенты"), SheetDop), "ButSelKl2");
  LabSelKl2 = named(new QLabel(QStringLiteral("Все"), SheetDop), "LabSelKl2");
  el->addWidget(ButSelKl2, row, 1);
  el->addWidget(LabSelKl2, row++, 2);
  ButtonWork2 = named(new QPushButton(QStringLiteral("Показать печатный вид"), SheetDop), "ButtonWork2");
  el->addWidget(ButtonWork2, row++, 1);
  PCReport->insertTab(1, SheetDop, QStringLiteral("Дополнительные условия"));

  EnableWhileChecked(CBoxSelGT, {CLBoxGr});
  EnableWhileChecked(CBoxNotGT, {CLBoxNotGr});
  EnableWhileChecked(CBoxSelKl2, {ButSelKl2, LabSelKl2});
  EnableWhileChecked(CBoxTypeOnly, {ComBoxTOnly});
  connect(CBoxTypeOnly, &QCheckBox::toggled, this, [this](bool on) {
    if (on && ComBoxTOnly->count() > 0) ComBoxTOnly->setCurrentIndex(0);
  });
  connect(ButSelKl, &QPushButton::clicked, this, [this] { ChooseSupplier(Rep->SelPst, LabSelKl); });
  connect(ButSelKl2, &QPushButton::clicked, this, [this] { ChooseExcludedClient(this, Rep->KodDelKl, LabSelKl2); });
  connect(CBoxSelKl2, &QCheckBox::toggled, this, [this] {
    if (CBoxSelKl2->isChecked()) LabSelKl2->setText(ExcludedClientsLabel(Rep->KodDelKl));
    else DropExcludedClients(Rep->KodDelKl, LabSelKl2);
  });
  connect(ButtonWork2, &QPushButton::clicked, this, [this] {
    ButtonWork2->setFocus();
    ButtonWorkClick();
  });
  AttachClusterMenu(CLBoxGr);
  AttachClusterMenu(CLBoxNotGr);
  for (QListWidget* l : {CLBoxGr, CLBoxNotGr})
    connect(l, &QWidget::customContextMenuRequested, this, [this, l] { menuList_ = l; });

  // The arrows move the grid's row, not the chart's page.
  ChartDinam = AddRowChartPage(
      PCReport, Rep->Chart, "ChartDinam", [this] { ButPrevClick(); }, [this] { ButNextClick(); },
      [this] { showChart(); });
  SheetGraph = ChartDinam->parentWidget();

  PMenuGrid = named(new QMenu(this), "PMenuGrid");
  PMenuGrid->addAction(QStringLiteral("Экспорт в Excel"), this, [this] { ExpExcelStGrid(false); });
  PMenuGrid->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"), this, [this] {
    try {
      ExpCalcStGrid();
    } catch (...) {
    }
  });
  PMenuGrid->addSeparator();
  MenuGStG = PMenuGrid->addAction(QStringLiteral("Показать график"), this, [this] { MenuGClick(); });
  MenuGStG->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
  addAction(MenuGStG);
  StGrid->disconnect(SIGNAL(customContextMenuRequested(QPoint)));
  connect(StGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuGrid->popup(StGrid->viewport()->mapToGlobal(p)); });
  connect(StGrid, &QTableWidget::currentCellChanged, this, [this](int r, int) {
    if (r >= 1) CurRow = r - 1;
  });

  PrintFN = QStringLiteral("tmpslkl-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  CBoxInt->setCurrentIndex(TTempSaleKl::Week);
  Rep->sh = Rep->KlCode = Rep->SelPst = Rep->KodDelKl = -1;
  Rep->h_set = {};
  Rep->k_set.clear();
  RGValRub->setVisible(globals().FlagUseVal);
  ExcludedKlList().clear();
  CBoxSelKl2->setChecked(false);
  LabSelKl2->setEnabled(false);
  ButSelKl2->setEnabled(false);
  if (ComBoxTOnly->count() == 0) FillDocTypes(ComBoxTOnly);
  CBoxTypeOnly->setChecked(false);
  ComBoxTOnly->setEnabled(false);
  FillGroupList(CLBoxGr);
  FillGroupList(CLBoxNotGr);
  CLBoxGr->setEnabled(false);
  CLBoxNotGr->setEnabled(false);
  FillAllNoneList(ComBoxMg, namedLists().ManagerNames);
  FillAllNoneList(ComBoxChan, namedLists().ChanNames);
  ComBoxGrup->setCurrentIndex(0);
  setWindowTitle(ModeCaption(windowTitle()));
}

TFormTempSaleKl::~TFormTempSaleKl() = default;

void TFormTempSaleKl::SetFlagL3() {
  FlagL3 = menuList_ == CLBoxGr;
  ReportCode = 5;
  Models.clear();
}

void TFormTempSaleKl::take() {
  TTempSaleKl::Cond& c = Rep->C;
  c.ComBoxSK = std::max(0, ComBoxSK->currentIndex());
  c.CBoxInt = CBoxInt->currentIndex();
  c.ComBoxSort = std::max(0, ComBoxSort->currentIndex());
  c.ComBoxGrup = std::max(0, ComBoxGrup->currentIndex());
  const QList<QRadioButton*> val = RGValRub->findChildren<QRadioButton*>();
  c.RGValRub = val.size() > 1 && val[1]->isChecked() ? 1 : 0;
  c.CBoxNul = CBoxNul->isChecked();
  c.CBoxDelta = CBoxDelta->isChecked();
  c.CBoxKol = CBoxKol->isChecked();
  c.CBoxVes = CBoxVes->isChecked();
  c.CBoxUseName = CBoxUseName->isChecked();
  c.CBoxTypeOnly = CBoxTypeOnly->isChecked();
  c.TOnlyCode = ComBoxTOnly->currentIndex() < 0 ? -1 : ComBoxTOnly->currentData().toInt();
  c.TOnlyName = ComBoxTOnly->currentText();
  c.CBoxSelGT = CBoxSelGT->isChecked();
  c.CBoxNotGT = CBoxNotGT->isChecked();
  c.GrChecked = CheckedGroups(CLBoxGr);
  c.NotGrChecked = CheckedGroups(CLBoxNotGr);
  c.EdName = EdName->text();
  c.EdNameNot = EdNameNot->text();
  c.MgCode = ComBoxMg->currentIndex() < 0 ? 1000 : ComBoxMg->currentData().toInt();
  c.ChanCode = ComBoxChan->currentIndex() < 0 ? 1000 : ComBoxChan->currentData().toInt();
  c.MgText = ComBoxMg->currentText();
  c.ChanText = ComBoxChan->currentText();
  c.CBoxSelKl2 = CBoxSelKl2->isChecked();
  c.StSelModel = Models.StSelModel;
  c.ListSelModel = Models.ListSelModel;
  Rep->ComponentName = objectName();
}

void TFormTempSaleKl::Work() {
  take();
  if (!CBoxSelKl2->isChecked()) LabSelKl2->setText(NameKl(-1, false));
  Rep->progress = RunProgress(this);
  CurRow = 0;
  Rep->Work();
  ShowRunResults(*this, Rep->PrintFN, Rep->StGrid, ChartDinam);
}

void TFormTempSaleKl::showChart() {
  Rep->InChart(CurRow);
  ChartDinam->refresh();
}

void TFormTempSaleKl::MenuGClick() {
  PCReport->setCurrentWidget(SheetGraph);
  showChart();
}

void TFormTempSaleKl::ButPrevClick() {
  if (CurRow > 0) --CurRow;
  StGrid->setCurrentCell(CurRow + 1, std::max(0, StGrid->currentColumn()));
  showChart();
}

void TFormTempSaleKl::ButNextClick() {
  if (CurRow + 1 < int(Rep->StGRep.size())) ++CurRow;
  StGrid->setCurrentCell(CurRow + 1, std::max(0, StGrid->currentColumn()));
  showChart();
}

}  // namespace lmw::reports
