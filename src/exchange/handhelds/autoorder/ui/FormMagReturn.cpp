/*
 * Runs the journal of return requests and the window with the sales of one item to one buyer,
 * which the journal opens from its menu. Requests for a date span and a representative are loaded
 * into the core, then copied to the grid and coloured by status. Menu commands take the current
 * grid row as the index into the core's Items to change a status, show the sales or fill a return
 * invoice. Grid rows and stored records must therefore stay in the same order.
 */
#include "exchange/handhelds/autoorder/ui/FormMagReturn.h"

#include <algorithm>
#include <QList>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/SmallProcs.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/windows/SmallDialogs.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "exchange/handhelds/autoorder/ReturnRequests.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/EditorChoice.h"
#include "shell/operators/OperRights.h"
#include "store/NamedLists.h"

namespace lmw::reps {

// ---- "История продаж" ----

TFormHystorySale::TFormHystorySale(QWidget* parent)
    : TFormFundament(parent), rows_(std::make_unique<std::vector<ItemSale>>()) {
  setObjectName(QStringLiteral("FormHystorySale"));
  auto* l = new QVBoxLayout(this);
  StGRep = new QTableWidget(this);
  StGRep->setObjectName(QStringLiteral("StGRep"));
  StGRep->setColumnCount(4);
  StGRep->setHorizontalHeaderLabels(
      {QStringLiteral("Дата"), QStringLiteral("Кол-во"), QStringLiteral("Цена"), QStringLiteral("Сумма")});
  StGRep->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGRep->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // With this policy Qt builds the context menu from the grid's own actions, so no menu object is
  // kept.
  StGRep->setContextMenuPolicy(Qt::ActionsContextMenu);
  MenuMP = new QAction(QStringLiteral("Количество в МП"), StGRep);
  MenuMP->setCheckable(true);
  MenuVideo = new QAction(QStringLiteral("Показать документ"), StGRep);
  StGRep->addAction(MenuMP);
  StGRep->addAction(MenuVideo);
  l->addWidget(StGRep);
  // The switch only redraws the rows already held; the sales are not read again.
  connect(MenuMP, &QAction::toggled, this, &TFormHystorySale::Fill);
  connect(MenuVideo, &QAction::triggered, this, &TFormHystorySale::MenuVideoClick);
  connect(StGRep, &QTableWidget::cellDoubleClicked, this, [this] { MenuVideoClick(); });
  setWindowTitle(ModeCaption(QStringLiteral("История продаж")));
  resize(520, 420);
  FormCreate();
}

// Defined here because the header only declares ItemSale, whose full type is needed to destroy the
// vector.
TFormHystorySale::~TFormHystorySale() = default;

// The window stays empty until this is called. The rows are kept so that the quantity switch and
// the document command can use them afterwards.
void TFormHystorySale::Work(int32_t nn, int32_t codeKl) {
  *rows_ = SalesOfItem(nn, codeKl);
  Fill();
}

// Rebuilds every row from rows_. The switch changes the quantity text alone: the sum is always Kol
// times Cen, so 12 at 2.50 gives 30 in both modes.
void TFormHystorySale::Fill() {
  StGRep->setRowCount(int(rows_->size()));
  for (int r = 0; r < int(rows_->size()); ++r) {
    const ItemSale& s = (*rows_)[size_t(r)];
    const QString kol = MenuMP->isChecked() ? KolToStrBoxEx(s.Kol, s.KolMP)
                                            : FmtKolNZero(12, 2, QStringLiteral("- "), false, s.Kol);
    const QStringList cells = {ProgramDateText(s.Dat), kol,
                               FmtNumNZero(12, 2, QStringLiteral("- "), s.Cen),
                               FmtNumNZero(12, 2, QStringLiteral("- "), s.Kol * s.Cen)};
    for (int c = 0; c < 4; ++c) StGRep->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
}

void TFormHystorySale::MenuVideoClick() {
  const int r = StGRep->currentRow();
  // The grid row is the index into rows_, and -1 means that no row is current.
  if (rows_->empty() || r < 0 || r >= int(rows_->size())) return;
  const int32_t n = (*rows_)[size_t(r)].DocNom;
  // The editor class is chosen at run time and its subsystem is derived from that class, so the
  // two passed to the registry belong together.
  const QString cls = shell::SaleInvoiceEditorClass();
  QObject* w = shell::windowRegistry().create({cls, shell::SaleInvoiceEditorSubsystem(cls), QString(), this, {3, n}});
  if (!w) return;
  // Find comes before the modal show, so that the editor is already on the document when it
  // appears.
  shell::InvokeWindow(w, "Find", {3, n});
  shell::ShowWindowModal(w);
}

// ---- "Журнал заявок на возврат товаров" ----

TFormMagReturn::TFormMagReturn(QWidget* parent) : TFormFundament(parent), core_(std::make_unique<TMagReturn>()) {
  setObjectName(QStringLiteral("FormMagReturn"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  const QDate today = sys::clock().now().date();
  // The span opens from ten days back to tomorrow: on 15 March it is 5 to 16 March.
  DTPBegin = new QDateEdit(today.addDays(-10), this);
  DTPEnd = new QDateEdit(today.addDays(1), this);
  for (QDateEdit* d : {DTPBegin, DTPEnd}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  ComBoxTP = new QComboBox(this);
  // Each entry carries a number as its data, which LoadRequests passes to the core. Here 0 stands
  // for all representatives.
  ComBoxTP->addItem(QStringLiteral("(все)"), 0);
  const TGrupNameList& m = namedLists().ManagerNames;
  QList<QPair<QString, int>> tps;
  // The number is the 1-based place in ManagerNames, at most 200. Entries without a positive code
  // or with a blank name are skipped, yet the rest keep their places: the fifth entry carries 5
  // even if the fourth is left out.
  for (int i = 1; i <= int(m.size()) && i <= 200; ++i)
    if (m[size_t(i - 1)].Kod() > 0 && !m[size_t(i - 1)].Name().trimmed().isEmpty())
      tps.append({m[size_t(i - 1)].Name().trimmed(), i});
  // Pairs sort by name and then by number, so representatives with equal names remain separate
  // entries. The data, not the position in the box, identifies the choice.
  std::sort(tps.begin(), tps.end());
  for (const auto& [name, n] : tps) ComBoxTP->addItem(name, n);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  top->addWidget(new QLabel(QStringLiteral("Даты с"), this));
  top->addWidget(DTPBegin);
  top->addWidget(new QLabel(QStringLiteral("по"), this));
  top->addWidget(DTPEnd);
  top->addWidget(new QLabel(QStringLiteral("Торговый представитель"), this));
  top->addWidget(ComBoxTP, 1);
  top->addWidget(ButRef);
  root->addLayout(top);
  StGMag = new QTableWidget(this);
  StGMag->setObjectName(QStringLiteral("StGMag"));
  StGMag->setColumnCount(10);
  StGMag->setHorizontalHeaderLabels(TMagReturn::Headings());
  const int widths[] = {40, 70, 70, 120, 200, 300, 70, 70, 100, 80};
  for (int c = 0; c < 10; ++c) StGMag->setColumnWidth(c, widths[c]);
  StGMag->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGMag->setEditTriggers(QAbstractItemView::NoEditTriggers);
  root->addWidget(StGMag);
  PMenu = new QMenu(this);
  // Stores each new action in the member given by reference, so the menu has to be built before
  // the connections below use those members.
  auto item = [this](QAction*& a, const char* text) { a = PMenu->addAction(QString::fromUtf8(text)); };
  item(MenuHistSale, "История продаж");
  PMenu->addSeparator();
  item(MenuYes, "Разрешить возврат (один товар)");
  item(MenuYesAll, "Разрешить возврат (все товары)");
  item(MenuNo, "Запретить возврат (один товар)");
  item(MenuNoAll, "Запретить возврат (все товары)");
  item(MenuSave, "Отметить как принятый (один товар)");
  item(MenuSaveAll, "Отметить как принятый (все товары)");
  item(MenuOk, "Отметить как оформленный (один товар)");
  item(MenuOkAll, "Отметить как оформленный (все товары)");
  PMenu->addSeparator();
  item(MenuNewDoc, "Создать накладную");
  PMenu->addSeparator();
  item(MenuExpExcel, "Экспорт в Excel");
  item(MenuExpCalc, "Экспорт в OpenOffice.Calc");
  StGMag->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports the point in viewport coordinates, so it is mapped from the viewport,
  // not from the grid with its headers.
  connect(StGMag, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenu->popup(StGMag->viewport()->mapToGlobal(p)); });
  // The status codes are 1 allowed, 2 refused, 3 accepted and 4 invoiced. The flag extends the
  // change from one item to all the goods.
  connect(MenuYes, &QAction::triggered, this, [this] { SetStatus(1, false); });
  connect(MenuYesAll, &QAction::triggered, this, [this] { SetStatus(1, true); });
  connect(MenuNo, &QAction::triggered, this, [this] { SetStatus(2, false); });
  connect(MenuNoAll, &QAction::triggered, this, [this] { SetStatus(2, true); });
  connect(MenuSave, &QAction::triggered, this, [this] { SetStatus(3, false); });
  connect(MenuSaveAll, &QAction::triggered, this, [this] { SetStatus(3, true); });
  connect(MenuOk, &QAction::triggered, this, [this] { SetStatus(4, false); });
  connect(MenuOkAll, &QAction::triggered, this, [this] { SetStatus(4, true); });
  connect(MenuNewDoc, &QAction::triggered, this, [this] { MakeReturnInvoice(); });
  connect(MenuHistSale, &QAction::triggered, this, &TFormMagReturn::MenuHistSaleClick);
  connect(MenuExpExcel, &QAction::triggered, this, [this] { ExportGridToExcel(StGMag, this); });
  connect(MenuExpCalc, &QAction::triggered, this, [this] { ExportGridToCalc(SnapshotOfView(*StGMag), this); });
  connect(ButRef, &QPushButton::clicked, this, &TFormMagReturn::LoadRequests);
  // Connected after the box is filled, since adding the first entry changes the current index and
  // would start a load. Changing the dates starts none: that takes the button or another
  // representative.
  connect(ComBoxTP, qOverload<int>(&QComboBox::currentIndexChanged), this, &TFormMagReturn::LoadRequests);
  core_->LoadListDir();
  setWindowTitle(ModeCaption(QStringLiteral("Журнал заявок на возврат товаров")));
  resize(1180, 560);
  FormCreate();
}

// The core's type is complete only in this file, so its owner is destroyed here.
TFormMagReturn::~TFormMagReturn() = default;

void TFormMagReturn::LoadRequests() {
  core_->LoadRequests(DTPBegin->date(), DTPEnd->date(), ComBoxTP->currentData().toInt());
  Fill();
}

void TFormMagReturn::Fill() {
  // The row number is remembered, not the request, so after a reload the reselected row may hold
  // another request. It is dropped if the list became shorter.
  const int row = StGMag->currentRow();
  StGMag->setRowCount(int(core_->Items.size()));
  for (int r = 0; r < int(core_->Items.size()); ++r) {
    const QColor bg = TMagReturn::StatusColor(core_->Items[size_t(r)].Status);
    for (int c = 0; c < 10; ++c) {
      auto* it = new QTableWidgetItem(core_->Cell(c, r));
      // An invalid colour means the status has none, and the cell keeps the default background.
      if (bg.isValid()) it->setBackground(bg);
      StGMag->setItem(r, c, it);
    }
  }
  if (row >= 0 && row < StGMag->rowCount()) StGMag->selectRow(row);
}

void TFormMagReturn::SetStatus(int status, bool all) {
  if (core_->Items.empty()) return;
  // The core returns false when it does not make the change, and the operator gets message 201.
  // The grid is refilled either way, so it shows what the core holds.
  if (!core_->SetStatus(StGMag->currentRow(), status, all)) ShowMessCode(201);
  Fill();
}

// Opens a new invoice window, marks it as a return and lets the core fill it from the current
// request. It gives null when no row is current, the operator lacks the right or the window cannot
// be made.
QWidget* TFormMagReturn::MakeReturnInvoice() {
  const int row = StGMag->currentRow();
  if (core_->Items.empty() || row < 0 || row >= int(core_->Items.size())) return nullptr;
  // The right is checked before the switches are touched or a window is created, so a refusal
  // leaves nothing to undo.
  if (!shell::CurrentOperDopRight(kReturnRight)) {
    ShowMessCode(201);
    return nullptr;
  }
  // The goods lists' order switch on and the sorting by groups off, as for
  // the automatic invoices, given back on every way out.
  struct Switches {
    // Member initialisers run before the constructor's body, so the old values are saved before
    // being overwritten.
    bool useCode = globals().UseCode, sortGrup = globals().UseSortGrup;
    Switches() {
      globals().UseCode = true;
      globals().UseSortGrup = false;
    }
    // Runs on each return below, also when no window was made. The invoice stays open afterwards
    // with the operator's own settings back in force.
    ~Switches() {
      globals().UseCode = useCode;
      globals().UseSortGrup = sortGrup;
    }
  } switches;
  QObject* o = shell::windowRegistry().create({QStringLiteral("TFormNaklNal"), 12, QString(), this, {}});
  // The registry returns a plain QObject, and the filling needs the concrete form. The cast also
  // gives null when nothing was created.
  auto* w = dynamic_cast<TFormNaklNal*>(o);
  if (!w) return nullptr;
  TNaklNal& nk = w->Nal();
  nk.FlagUseSelectN = false;
  // Shown without blocking, so the filling goes on in a visible window.
  w->show();
  nk.RedNew();
  const TRecRetItems& sel = core_->Items[size_t(row)];
  // Only buyer codes above 1000 clear this box: 1000 leaves it alone, 1001 clears it. Both boxes
  // are set after RedNew and before the goods are loaded and the lines filled, so those steps run
  // with the boxes in their final state.
  if (sel.CodeKl > 1000 && w->CBox1001) w->CBox1001->setChecked(false);
  if (w->CBoxReturn) w->CBoxReturn->setChecked(true);
  nk.StGBazaSetData();
  const QStringList missing = core_->FillReturnInvoice(row, nk);
  // Each text the core returns is shown as a message of its own, and the invoice stays open with
  // whatever was filled.
  for (const QString& m : missing) MesInfo(m);
  // The core wrote to the document directly, so the grids, totals and header are brought up to
  // date only now.
  w->RefreshGrids();
  nk.InfRefresh();
  w->ShowHeader();
  return w;
}

void TFormMagReturn::MenuHistSaleClick() {
  const int row = StGMag->currentRow();
  if (row < 0 || row >= int(core_->Items.size())) return;
  const TRecRetItems& r = core_->Items[size_t(row)];
  TFormHystorySale w(this);
  // This window lives on the stack, so closing it must not delete it.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.setWindowTitle(ModeCaption(QStringLiteral("История продаж ") + r.Name));
  // Filled before exec(), which returns only when the window is closed.
  w.Work(r.Code, r.CodeKl);
  w.exec();
}

// Windows made here are allocated on the heap and delete themselves on closing. An owner that is
// null or no widget gives a window without a parent.
void registerReturnWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormMagReturn"), 31, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormMagReturn(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
  // Opened this way, the history has no rows until its Work is called.
  r.add(QStringLiteral("TFormHystorySale"), 31, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormHystorySale(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
}

}  // namespace lmw::reps
