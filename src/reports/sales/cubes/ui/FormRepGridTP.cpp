/*
 * Builds the window of a goods-by-buyer grid and runs it. The constructor lays out the condition
 * controls, redirects the base window's run button and fills the grid's popup menu. A click leads
 * through ButtonWorkClickTP() to Work(), which copies the controls into Rep->C, lets Rep compute
 * and copies its grid into StGridData. Sorting, export and printing then work on StGridData, so
 * they act on the rows and columns in their current order, and the next run replaces it.
 */
#include "reports/sales/cubes/ui/FormRepGridTP.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "platform/report/Report.h"
#include "reports/sales/ui/SalesControls.h"
#include "reports/turnover/ObVedomGr.h"

namespace lmw::reports {

// A variant passes its own reader in rep. With none given a plain TGridTP is created, so the other
// methods use Rep without a null test.
TFormRepGridTP::TFormRepGridTP(QWidget* parent, std::unique_ptr<TGridTP> rep, const char* name, const char* caption)
    : TFormRepStandart(parent), Rep(rep ? std::move(rep) : std::make_unique<TGridTP>()) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(QString::fromUtf8(caption));
  auto* own = new QWidget(SheetOptions);
  auto* g = new QGridLayout(own);
  auto* sel = named(new QGroupBox(QStringLiteral("Только выбр. товарные группы"), own), "GroupBoxSelGr");
  (new QVBoxLayout(sel))->addWidget(CLBoxSelGr = named(new QListWidget(sel), "CLBoxSelGr"));
  auto* notSel = named(new QGroupBox(QStringLiteral("Кроме выбр. товарных групп"), own), "GroupBoxNotSelGr");
  (new QVBoxLayout(notSel))->addWidget(CLBoxNotSelGr = named(new QListWidget(notSel), "CLBoxNotSelGr"));
  g->addWidget(sel, 0, 0);
  g->addWidget(notSel, 0, 1);
  auto* nameBox = named(new QGroupBox(QStringLiteral("Только выбр.наименование"), own), "GroupBoxName");
  (new QVBoxLayout(nameBox))->addWidget(EdName = named(new QLineEdit(nameBox), "EdName"));
  g->addWidget(nameBox, 1, 0);
  auto* opts = named(new QGroupBox(own), "GroupBoxOpt");
  auto* ol = new QVBoxLayout(opts);
  // The pointer comes in by reference, so the member is set in the same step that puts the box
  // into the layout.
  auto check = [&](QCheckBox*& b, const char* name, const char* text) {
    ol->addWidget(b = named(new QCheckBox(QString::fromUtf8(text), opts), name));
  };
  check(CBoxNotMip, "CBoxNotMip", "Кол-во в основных ед.изм.");
  check(CBoxNil, "CBoxNil", "Показывать нули");
  check(CBoxCen, "CBoxCen", "Показывать цены");
  check(CBoxSum, "CBoxSum", "Показывать суммы");
  // Spans two grid rows, so the options stand beside both the name box and the manager box.
  g->addWidget(opts, 1, 1, 2, 1);
  auto* mg = named(new QGroupBox(QStringLiteral("Менеджер (продавец)"), own), "GroupBoxMg");
  (new QVBoxLayout(mg))->addWidget(ComBoxMg = named(new QComboBox(mg), "ComBoxMg"));
  g->addWidget(mg, 2, 0);
  auto* pst = new QWidget(own);
  auto* pl = new QGridLayout(pst);
  AddChoiceRow(pl, 0, CBoxSelKl, "CBoxSelKl", "Только товары выбранного поставщика", ButSelKl, "ButSelKl", "Поставщики",
               LabSelKl, "LabSelKl");
  g->addWidget(pst, 3, 0, 1, 2);
  OptionsBox->addWidget(own);

  // No text page: the run opens the chessboard.
  if (const int i = PCReport->indexOf(SheetPrint); i >= 0) PCReport->setTabVisible(i, false);
  ButtonWork->setText(QStringLiteral("Показать табличный вид"));
  // Connections from the button to this window must go before the new one is made, or one click
  // would also run the slot connected earlier.
  disconnect(ButtonWork, nullptr, this, nullptr);
  connect(ButtonWork, &QPushButton::clicked, this, &TFormRepGridTP::ButtonWorkClickTP);
  UncheckEachOther(CBoxCen, CBoxSum);
  // The choice goes straight into the reader's KodSelPst and the label. Whether it applies is
  // decided by CBoxSelKl, which Work() reads at the run.
  connect(ButSelKl, &QPushButton::clicked, this, [this] { ChooseSupplier(Rep->KodSelPst, LabSelKl); });
  AttachClusterMenu(CLBoxSelGr);

  // Creates a popup entry: the action is added to StGrid itself, and the ActionsContextMenu policy
  // set below makes the grid show its own actions as the context menu.
  auto act = [&](const char* name, const QString& text, auto slot) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    StGrid->addAction(a);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  StGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The sorts reorder StGridData and leave Rep->StGrid alone, so the reader's own order comes back
  // with the next run.
  MenuSortCol = act("MenuSortCol", QStringLiteral("Сортировать по убыванию (столбец)"), [this] {
    const int col = StGrid->currentColumn();
    TGridTP::SortRowsByColumn(StGridData, col);
    ShowStGrid();
  });
  MenuSortRow = act("MenuSortRow", QStringLiteral("Сортировать по убыванию (строка)"), [this] {
    const int row = StGrid->currentRow();
    TGridTP::SortColumnsByRow(StGridData, row);
    ShowStGrid();
  });
  MenuSortKl = act("MenuSortKl", QStringLiteral("Сортировка покупателей по алфавиту"),
                   [this] { SortBy(&TGridTP::SortBuyersByName); });
  MenuSortTov = act("MenuSortTov", QStringLiteral("Сортировка товаров по алфавиту"),
                    [this] { SortBy(&TGridTP::SortGoodsByName); });
  MenuFixKl = act("MenuFixKl", QStringLiteral("Фиксировать столбец покупателей"), [this] {
    StGridData.fixedCols = MenuFixKl->isChecked() ? 2 : 1;
  });
  MenuFixKl->setCheckable(true);
  MenuExport = act("MenuExport", QStringLiteral("Экспорт"), [this] { ExportTXT(); });
  MenuExcelZag = act("MenuExcelZag", QStringLiteral("Экспорт в Excel с заголовком"), [this] { ExportExcelWithZag(); });
  MenuPrintP = act("MenuPrintP", QStringLiteral("Печать (портрет)"), [this] { PrintFR(0); });
  MenuPrintA = act("MenuPrintA", QStringLiteral("Печать (альбом)"), [this] { PrintFR(1); });

  // FormCreate() runs when all condition controls and menu actions exist. The lists are filled and
  // the supplier choice is reset after it.
  FormCreate();
  FillGroupList(CLBoxSelGr);
  FillGroupList(CLBoxNotSelGr);
  // The group lists can be used only with DivGrup on. Work() tests the same flag and passes empty
  // sets otherwise.
  CLBoxSelGr->setEnabled(globals().DivGrup);
  CLBoxNotSelGr->setEnabled(globals().DivGrup);
  FillManagers(ComBoxMg);
  // -1 means that no supplier is chosen, so the window opens without one and with the box cleared.
  Rep->KodSelPst = -1;
  CBoxSelKl->setChecked(false);
  setWindowTitle(ModeCaption(windowTitle()));
}

TFormRepGridTP::~TFormRepGridTP() = default;

void TFormRepGridTP::SetFlagL3() {
  FlagL3 = true;
  ReportCode = 22;
  Models.clear();
}

QString TFormRepGridTP::Heading() const {
  return windowTitle() + QStringLiteral(" с ") + MEDataB->text() + QStringLiteral(" по ") + MEDataE->text();
}

// Runs the report from the button. A date field that still has the focus is completed through its
// exit handler first, so that Work() sees the typed date. If the run throws, the message is shown
// and the current page stays; the log entry and the switch to the grid page happen only after
// success.
void TFormRepGridTP::ButtonWorkClickTP() {
  if (MEDataB->hasFocus()) MEDataBExit();
  if (MEDataE->hasFocus()) MEDataEExit();
  ButtonWork->setFocus();
  try {
    Work();
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
    return;
  }
  InLog(0);
  PCReport->setCurrentWidget(SheetGrid);
}

// Passes the conditions to the reader, runs it and shows a copy of its grid. Exceptions are left
// to the caller; ButtonWorkClickTP() turns them into a message.
void TFormRepGridTP::Work() {
  TGridTP::Cond& c = Rep->C;
  c.CBoxNotMip = CBoxNotMip->isChecked();
  c.CBoxNil = CBoxNil->isChecked();
  c.CBoxCen = CBoxCen->isChecked();
  c.CBoxSum = CBoxSum->isChecked();
  c.CBoxSelKl = CBoxSelKl->isChecked();
  // Without group work the lists filter nothing.
  c.GrChecked = globals().DivGrup ? CheckedGroups(CLBoxSelGr) : std::set<int>{};
  c.NotGrChecked = globals().DivGrup ? CheckedGroups(CLBoxNotSelGr) : std::set<int>{};
  c.EdName = EdName->text();
  // With no current item there is no data to read, so the code 1000 is used instead.
  c.MgCode = ComBoxMg->currentIndex() < 0 ? 1000 : ComBoxMg->currentData().toInt();
  c.ListSelModel = Models.ListSelModel;
  if (!CBoxSelKl->isChecked()) LabSelKl->setText(NameKl(-1, false));
  Rep->progress = RunProgress(this);
  Rep->Work();
  StGridData = Rep->StGrid;
  // The copy above overwrites fixedCols, so the menu's state has to be applied again: 2 fixed
  // columns when ticked, otherwise 1.
  StGridData.fixedCols = MenuFixKl->isChecked() ? 2 : 1;
  ShowStGrid();
}

// Takes one of the reader's sort functions, applies it to the shown copy and redraws. The grid on
// screen changes only through ShowStGrid().
void TFormRepGridTP::SortBy(void (*sort)(RepGrid&)) {
  sort(StGridData);
  ShowStGrid();
}

// Writes the shown grid to a file with a fixed name, so each export goes to the same path. An
// empty DirExport falls back to the base directory: with DirBase "/data" the path is
// /data/EXPORT/_1.exp. The closing message appears only if nothing was thrown.
void TFormRepGridTP::ExportTXT() {
  QString dir = globals().DirExport;
  if (dir.isEmpty()) dir = globals().DirBase + QStringLiteral("/EXPORT");
  try {
    TGridTP::ExportTXT(StGridData, dir + QStringLiteral("/_1.exp"));
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
    return;
  }
  ShowMessCode(90);
}

void TFormRepGridTP::ExportExcelWithZag() { ExpExcelStGridWithZag(true, Heading()); }

// Builds a printable report from the shown grid and opens it on the report page. The window owns
// it in fr_, because the viewer and GetFR() work with a bare pointer. A new print destroys the
// previous report, and after a failed build GetFR() returns null.
bool TFormRepGridTP::PrintFR(int CodeP) {
  QString error;
  fr_ = BuildGridReport(StGridData, Heading(), CodeP == 1, &error);
  if (!fr_) {
    ShowMessage({QStringLiteral("Ошибка"), error, MsgIcon::Error});
    return false;
  }
  ShowFastReport(fr_.get());
  PCReport->setCurrentWidget(SheetFastReport);
  return true;
}

}  // namespace lmw::reports
