/*
 * Builds six cross-tab windows from one base whose constructor chooses the controls by CubeKind. A
 * click goes through RunToGridPage to the virtual Work, which copies the controls into the
 * conditions of Rep, runs it and shows its grid. The derived windows add little: the first can
 * open a goods group in the finished result, the fifth sets a column count, and the sixth keeps
 * the standard selection setup.
 */
#include "reports/dashboards/ui/FormRepCube.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "common/ui/fields/NamedListFill.h"
#include "reports/sales/ui/GridRun.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"
#include "shell/operators/OperRights.h"
#include "store/NamedLists.h"

namespace lmw::reports {

// Controls that the kind does not call for are not created and their pointers stay null, so code
// shared by the windows has to test them. Rep is made in the initializer list and is therefore
// ready for the derived constructors.
TFormRepCubeBase::TFormRepCubeBase(QWidget* parent, CubeKind kind, const char* objectName, const QString& caption)
    : TFormRepStandart(parent), Rep(std::make_unique<TRepCube>(kind)) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(caption);
  const bool facets = kind == CubeKind::KlFacet, first = kind == CubeKind::GrupGrKl;
  auto* own = new QWidget(SheetOptions);
  auto* g = new QGridLayout(own);
  GroupBoxSelGr = named(new QGroupBox(facets ? QStringLiteral("Только выбр. фасеты")
                                             : QStringLiteral("Только выбр. товарные группы"),
                                      own),
                        "GroupBoxSelGr");
  (new QVBoxLayout(GroupBoxSelGr))->addWidget(CLBoxSelGr = named(new QListWidget(GroupBoxSelGr), "CLBoxSelGr"));
  // Spans three rows, so the list stands beside both the limits and the information box.
  g->addWidget(GroupBoxSelGr, 0, 0, 3, 1);
  // The goods group by buyer group window has none of the controls below, only the group list.
  if (!first) {
    auto* lim = named(new QGroupBox(QStringLiteral("Ограничения"), own), "GroupBoxLim");
    auto* ll = new QGridLayout(lim);
    ll->addWidget(new QLabel(QStringLiteral("Менеджер"), lim), 0, 0);
    ll->addWidget(ComBoxMg = named(new QComboBox(lim), "ComBoxMg"), 0, 1);
    ll->addWidget(new QLabel(QStringLiteral("Сота (район)"), lim), 1, 0);
    ll->addWidget(ComBoxCell = named(new QComboBox(lim), "ComBoxCell"), 1, 1);
    g->addWidget(lim, 0, 1);
    auto* info = named(new QGroupBox(QStringLiteral("Дополнительная информация"), own), "GroupBoxInfo");
    auto* il = new QVBoxLayout(info);
    // Takes the member pointer by reference and sets it to the new box. The captions are Cyrillic
    // in plain char literals, hence fromUtf8.
    auto check = [&](QCheckBox*& b, const char* name, const char* text, QGroupBox* box, QVBoxLayout* l) {
      l->addWidget(b = named(new QCheckBox(QString::fromUtf8(text), box), name));
    };
    check(CBoxAdres, "CBoxAdres", "Адрес клиента", info, il);
    check(CBoxMgName, "CBoxMgName", "Менеджер (продавец)", info, il);
    check(CBoxGrupName, "CBoxGrupName", "Группа клиентов", info, il);
    check(CBoxPrim1, "CBoxPrim1", "Примечание 1", info, il);
    if (kind != CubeKind::GrKlTov) check(CBoxTT, "CBoxTT", "Тип покупателя", info, il);
    if (kind == CubeKind::KlGrup) check(CBoxCluster, "CBoxCluster", "Кластеры вместо товарных групп", info, il);
    if (facets) {
      check(CBoxFakt, "CBoxFakt", "Только факт продажи", info, il);
      check(CBoxGrupM, "CBoxGrupM", "Менеджер из группы клиентов", info, il);
    }
    g->addWidget(info, 1, 1);
    // Only this kind lets the user choose the value columns and totals; in the other windows these
    // seven conditions reach Rep as false.
    if (kind == CubeKind::KlTov) {
      auto* main = named(new QGroupBox(QStringLiteral("Основные колонки"), own), "GroupBoxCol");
      auto* ml = new QVBoxLayout(main);
      check(CBoxCount, "CBoxCount", "Количество", main, ml);
      check(CBoxMP, "CBoxMP", "Количество упаковок", main, ml);
      check(CBoxSum, "CBoxSum", "Сумма", main, ml);
      check(CBoxDocCount, "CBoxDocCount", "Количество документов", main, ml);
      check(CBoxMP2, "CBoxMP2", "Вес", main, ml);
      g->addWidget(main, 0, 2);
      auto* its = named(new QGroupBox(own), "GroupBoxIt");
      auto* tl = new QVBoxLayout(its);
      check(CBoxSumCol, "CBoxSumCol", "Итоги по столбцам", its, tl);
      check(CBoxSumIt, "CBoxSumIt", "Общие итоги", its, tl);
      g->addWidget(its, 1, 2);
    }
  }
  OptionsBox->addWidget(own);

  // The family has no text print view: the run opens the grid.
  if (const int i = PCReport->indexOf(SheetPrint); i >= 0) PCReport->setTabVisible(i, false);
  // Removes whatever the base connected from this button to the window; otherwise one click could
  // start two runs.
  disconnect(ButtonWork, nullptr, this, nullptr);
  connect(ButtonWork, &QPushButton::clicked, this, &TFormRepCubeBase::ButtonWorkClickCube);
  AttachClusterMenu(CLBoxSelGr);

  FormCreate();
  if (facets) FillCheckListGrup(CLBoxSelGr, namedLists().FacetNames);
  else FillGroupList(CLBoxSelGr);
  if (!first) {
    FillManagers(ComBoxMg);
    FillAllNoneList(ComBoxCell, namedLists().CellNames);
    // The address is there for an operator with right 90 only.
    const bool address = shell::CurrentOperDopRight(90);
    // Enabled and checked go together: without the right the box is cleared and locked, so Work
    // passes false for the address.
    CBoxAdres->setEnabled(address);
    CBoxAdres->setChecked(address);
  }
  setWindowTitle(ModeCaption(windowTitle()));
}

TFormRepCubeBase::~TFormRepCubeBase() = default;

// Sets the flag itself instead of calling the base method, takes the window's own report code and
// empties the models, so a run right after it passes no model selection.
void TFormRepCubeBase::SetFlagL3() {
  FlagL3 = true;
  // This is a pure virtual call, so SetFlagL3 must not be called from the base constructor, where
  // the derived part does not exist yet.
  ReportCode = CubeReportCode();
  Models.clear();
}

void TFormRepCubeBase::ButtonWorkClickCube() {
  RunToGridPage(*this, [this] {
    Work();
    // Work returns no result, so the callback reports true after every run that returns normally.
    return true;
  });
}

void TFormRepCubeBase::Work() {
  TRepCube::Cond& c = Rep->C;
  c.GrChecked = CheckedGroups(CLBoxSelGr);
  // A box that this window does not have counts as unchecked, which lets one list of assignments
  // serve all six kinds.
  auto on = [](const QCheckBox* b) { return b && b->isChecked(); };
  // The first window has neither list, so there both codes are 1000.
  c.MgCode = ComBoxMg ? GetComboKod(ComBoxMg) : 1000;
  c.CellCode = ComBoxCell ? GetComboKod(ComBoxCell) : 1000;
  c.CBoxAdres = on(CBoxAdres), c.CBoxMgName = on(CBoxMgName), c.CBoxGrupName = on(CBoxGrupName);
  c.CBoxPrim1 = on(CBoxPrim1), c.CBoxTT = on(CBoxTT), c.CBoxCluster = on(CBoxCluster);
  c.CBoxFakt = on(CBoxFakt), c.CBoxGrupM = on(CBoxGrupM);
  c.CBoxCount = on(CBoxCount), c.CBoxMP = on(CBoxMP), c.CBoxSum = on(CBoxSum), c.CBoxDocCount = on(CBoxDocCount);
  c.CBoxMP2 = on(CBoxMP2), c.CBoxSumCol = on(CBoxSumCol), c.CBoxSumIt = on(CBoxSumIt);
  c.ListSelModel = Models.ListSelModel;
  Rep->progress = RunProgress(this);
  Rep->Work();
  ShowCube();
}

// Redraws from the grid Rep already holds without running the report, which is what opening and
// closing a group relies on.
void TFormRepCubeBase::ShowCube() {
  StGridData = Rep->StGrid;
  ShowStGrid();
}

TFormRepCube::TFormRepCube(QWidget* parent)
    : TFormRepCubeBase(parent, CubeKind::GrupGrKl, "FormRepCube", QStringLiteral("2.3.1 Группа товаров - группа покупателей")) {
  PMenuG->addSeparator();
  MenuExp = PMenuG->addAction(QStringLiteral("Раскрыть товарную группу"));
  MenuExp->setObjectName(QStringLiteral("MenuExp"));
  connect(MenuExp, &QAction::triggered, this, &TFormRepCube::MenuExpClick);
}

void TFormRepCube::MenuExpClick() {
  // Has to be read before ExpGrup, which may change the state. From closed to open the caption
  // becomes "Закрыть товарную группу"; from open to closed it goes back to "Раскрыть товарную
  // группу"; closed both before and after means nothing changed.
  const bool wasOpen = Rep->SelGr != -1;
  const bool open = Rep->ExpGrup(StGrid->currentRow());
  if (!wasOpen && !open) return;  // a heading or the total row: nothing happens
  MenuExp->setText(open ? QStringLiteral("Закрыть товарную группу") : QStringLiteral("Раскрыть товарную группу"));
  ShowCube();
}

void TFormRepCube::Work() {
  // The menu caption outlives a run, so it is reset afterwards; otherwise it could still offer to
  // close a group opened in the previous result.
  TFormRepCubeBase::Work();
  // Every run shows the groups.
  MenuExp->setText(QStringLiteral("Раскрыть товарную группу"));
}

TFormRepCube2::TFormRepCube2(QWidget* parent)
    : TFormRepCubeBase(parent, CubeKind::KlGrup, "FormRepCube2", QStringLiteral("2.3.2 Покупатель - группа товаров")) {}

TFormRepCube3::TFormRepCube3(QWidget* parent)
    : TFormRepCubeBase(parent, CubeKind::KlTov, "FormRepCube3", QStringLiteral("2.3.3 Покупатель - товар")) {}

TFormRepCube4::TFormRepCube4(QWidget* parent)
    : TFormRepCubeBase(parent, CubeKind::GrKlTov, "FormRepCube4", QStringLiteral("2.3.4 Группа покупателей - товар")) {}

TFormRepCube5::TFormRepCube5(QWidget* parent)
    : TFormRepCubeBase(parent, CubeKind::KlNac, "FormRepCube5", QStringLiteral("2.3.5 Покупатель - товар")) {
  // Set once, after the base has made Rep; Work does not touch it, so it holds for every run of
  // this window.
  Rep->SubColCount = 4;
}

TFormRepCube6::TFormRepCube6(QWidget* parent)
    : TFormRepCubeBase(parent, CubeKind::KlFacet, "FormRepCube6", QStringLiteral("2.3.6 Покупатель - фасет")) {}

// Names the standard window's method explicitly to pass over the cube base, which would clear the
// models and set this window's code of -1.
void TFormRepCube6::SetFlagL3() { TFormRepStandart::SetFlagL3(); }

}  // namespace lmw::reports
