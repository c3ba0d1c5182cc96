/*
 * Builds the shared forming window and ties its grids, menus and buttons to Core, which holds the
 * invoices, the free and car lists and the chosen car and account. Load fills Core for the chosen
 * dates; adding, removing or changing the car alters Core and then calls Redraw, which refreshes
 * the lists, rewrites both grids and ends in DrawMarkers. Grid row r shows element r of Core.Free
 * or Core.Car, so handlers use the row as an index after a bounds check. Derived constructors lay
 * out Pages and make the first Redraw.
 */
#include "logistics/ui/routes/FormGMLBase.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "base/Dates.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "clients/ui/FormKlient.h"
#include "common/ui/grids/GridExport.h"
#include "logistics/ui/routes/FormNewPath.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "reports/registers/ui/FormListNk.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/EditorChoice.h"
#include "store/records/RecordsClient.h"

namespace lmw {

namespace {

// Single selection of whole rows, since the commands work on the grid's current row. The one
// column is a placeholder until the headers are set.
QTableWidget* formingGrid(QWidget* parent, const QString& name) {
  auto* g = new QTableWidget(0, 1, parent);
  g->setObjectName(name);
  g->verticalHeader()->hide();
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  return g;
}

// A width comes first from the position, then from the heading, because optional columns shift the
// others: "Вес" gets 60 even where the table says 90. Columns past the seventh start from 160, and
// an untitled column of the car list gets 120.
void setFormingHeaders(QTableWidget* g, const QStringList& h, bool car) {
  g->setColumnCount(h.size());
  g->setHorizontalHeaderLabels(h);
  // The money columns wide enough for their values.
  const int base[] = {40, 65, 80, 55, 160, 90, 90};
  for (int c = 0; c < h.size(); ++c) {
    int w = c < 7 ? base[c] : 160;
    if (h[c] == QStringLiteral("Вес")) w = 60;
    if (h[c].isEmpty() && car) w = 120;
    if (h[c] == QStringLiteral("Адрес")) w = 200;
    g->setColumnWidth(c, w);
  }
}

}  // namespace

// Redraw is not called here: during base construction a virtual call would not reach the derived
// DrawMarkers and RowColor. The signals are connected near the end, so filling the controls does
// not start handlers that need widgets not yet built.
TFormGMLBase::TFormGMLBase(QWidget* parent, bool weight) : TFormFundament(parent), Weight(weight) {
  setWindowTitle(ModeCaption(QStringLiteral("Формирование маршрутных листов")));
  setMinimumSize(850, 650);
  Pages = new QTabWidget(this);

  auto* routes = new QWidget(Pages);
  RoutesLayout = new QVBoxLayout(routes);
  StGFree = formingGrid(routes, QStringLiteral("StGFree"));
  RoutesLayout->addWidget(StGFree, 1);
  auto* carBar = new QHBoxLayout;
  ComBoxCar = new QComboBox(routes);
  ComBoxCar->setObjectName(QStringLiteral("ComBoxCar"));
  // The car's code travels as item data, and the handlers read it from there rather than from the
  // position in the list.
  for (const auto& [code, name] : TRouteForming::Cars()) ComBoxCar->addItem(name, code);
  ButAdd = new QPushButton(QStringLiteral("Добавить"), routes);
  ButDel = new QPushButton(QStringLiteral("Удалить"), routes);
  ButColor = new QPushButton(QStringLiteral("Ц"), routes);
  ButColor->setFixedWidth(28);
  carBar->addWidget(new QLabel(QStringLiteral("Машина"), routes));
  carBar->addWidget(ComBoxCar, 1);
  RoutesLayout->addLayout(carBar);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ButAdd);
  buttons->addWidget(ButDel);
  buttons->addWidget(ButColor);
  buttons->addStretch();
  RoutesLayout->addLayout(buttons);
  auto* checks = new QVBoxLayout;
  checks->setSpacing(0);
  CBoxFree = new QCheckBox(QStringLiteral("не распределенные документы"), routes);
  CBoxFree->setChecked(true);
  CBoxCar = new QCheckBox(QStringLiteral("маршрут"), routes);
  CBoxCar->setChecked(true);
  CBoxAll = new QCheckBox(QStringLiteral("все документы"), routes);
  for (QCheckBox* c : {CBoxFree, CBoxCar, CBoxAll}) checks->addWidget(c);
  RoutesLayout->addLayout(checks);
  auto* tot = new QVBoxLayout;
  tot->setSpacing(0);
  for (int i = 0; i < 4; ++i) {
    LabTot[i] = new QLabel(routes);
    tot->addWidget(LabTot[i]);
  }
  RoutesLayout->addLayout(tot);
  StGCar = formingGrid(routes, QStringLiteral("StGCar"));
  RoutesLayout->addWidget(StGCar, 1);
  Pages->addTab(routes, QStringLiteral("Маршрутные листы"));

  auto* setup = new QWidget(Pages);
  SetupLayout = new QVBoxLayout(setup);
  auto* dates = new QHBoxLayout;
  DTPBegin = new QDateEdit(setup);
  DTPEnd = new QDateEdit(setup);
  for (QDateEdit* d : {DTPBegin, DTPEnd}) {
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
  }
  dates->addWidget(new QLabel(QStringLiteral("Даты с"), setup));
  dates->addWidget(DTPBegin);
  dates->addWidget(new QLabel(QStringLiteral("по"), setup));
  dates->addWidget(DTPEnd);
  dates->addStretch();
  SetupLayout->addLayout(dates);
  // Set before the label below, which takes the account's name from it.
  Core.SelSh = globals().DefShSkl;
  auto* account = new QHBoxLayout;
  ButSh = new QPushButton(QStringLiteral("Учетный счет"), setup);
  LabSh = new QLabel(NameKl(Core.SelSh, false), setup);
  account->addWidget(ButSh);
  account->addWidget(LabSh, 1);
  SetupLayout->addLayout(account);
  CBoxDatR = new QCheckBox(QStringLiteral("Использовать даты доставки"), setup);
  CBoxDatR->setChecked(true);
  CBoxBeginOnly = new QCheckBox(QStringLiteral("Использовать только начальную дату"), setup);
  CBoxBeginOnly->setChecked(true);
  SetupLayout->addWidget(CBoxDatR);
  SetupLayout->addWidget(CBoxBeginOnly);
  BRefresh = new QPushButton(QStringLiteral("Загрузить"), setup);
  SetupLayout->addWidget(BRefresh);
  Pages->addTab(setup, QStringLiteral("Настройка"));

  auto* report = new QWidget(Pages);
  auto* repl = new QVBoxLayout(report);
  ButRep = new QPushButton(QStringLiteral("Обновить"), report);
  auto* repBar = new QHBoxLayout;
  repBar->addWidget(ButRep);
  repBar->addStretch();
  repl->addLayout(repBar);
  StGRep = formingGrid(report, QStringLiteral("StGRep"));
  const QStringList rh = TRouteForming::CarReportHeaders();
  StGRep->setColumnCount(rh.size());
  StGRep->setHorizontalHeaderLabels(rh);
  for (int c = 0; c < rh.size(); ++c) StGRep->setColumnWidth(c, c == 1 ? 100 : 60);
  StGRep->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGRep->setWordWrap(false);
  repl->addWidget(StGRep, 1);
  Pages->addTab(report, QStringLiteral("Отчет"));

  const QDate today = sys::clock().now().date();
  // The begin-only box was ticked above, so the period starts as tomorrow and the day after: on
  // the 10th it shows the 11th to the 12th.
  DTPBegin->setDate(CBoxBeginOnly->isChecked() ? today.addDays(1) : today.addDays(-2));
  DTPEnd->setDate(CBoxBeginOnly->isChecked() ? DTPBegin->date().addDays(1) : today.addDays(2));
  DTPEnd->setEnabled(!CBoxBeginOnly->isChecked());

  const QString kml = QStringLiteral("Загрузит координаты клиента из файла KML");
  FreeMenu = new QMenu(this);
  connect(FreeMenu->addAction(kml), &QAction::triggered, this, [this] { LoadKmlClick(false); });
  CarMenu = new QMenu(this);
  connect(CarMenu->addAction(QStringLiteral("Сформировать маршрутный лист")), &QAction::triggered, this,
          [this] { PrintRouteSheet(false); });
  connect(CarMenu->addAction(QStringLiteral("Сформировать маршрутный лист по сотам")), &QAction::triggered, this,
          [this] { PrintRouteSheet(true); });
  connect(CarMenu->addAction(QStringLiteral("Сформировать итоговую накладную")), &QAction::triggered, this,
          [this] { PrintConsolidated(false); });
  // The position in this table is the code handed to SaveRouteSheet, whose own table of question
  // endings has to keep the same order and length.
  const char* const saves[] = {"Сохранить маршрутный лист в архиве", "Сохранить маршрутный лист в архиве (филиал 1)",
                               "Сохранить маршрутный лист в архиве (филиал 2)",
                               "Сохранить маршрутный лист в архиве (филиал 3)"};
  for (int f = 0; f < 4; ++f)
    connect(CarMenu->addAction(QString::fromUtf8(saves[f])), &QAction::triggered, this, [this, f] { SaveRouteSheet(f); });
  CarMenu->addSeparator();
  connect(CarMenu->addAction(QStringLiteral("Добавить в итоговую накладную")), &QAction::triggered, this,
          [this] { MarkForConsolidated(); });
  connect(CarMenu->addAction(QStringLiteral("Сформировать итоговую накладную по выбранным")), &QAction::triggered,
          this, [this] { PrintConsolidated(true); });
  CarMenu->addSeparator();
  connect(CarMenu->addAction(kml), &QAction::triggered, this, [this] { LoadKmlClick(true); });
  CarMenu->addSeparator();
  connect(CarMenu->addAction(QStringLiteral("Завершить развоз")), &QAction::triggered, this, [this] { CloseCarClick(); });
  RepMenu = new QMenu(this);
  connect(RepMenu->addAction(QStringLiteral("Экспорт в Excel")), &QAction::triggered, this,
          [this] { ExportReport(false); });
  connect(RepMenu->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc")), &QAction::triggered, this,
          [this] { ExportReport(true); });
  // For a table the requested position is relative to the viewport, so it is mapped from there and
  // not from the grid. The grid and menu pointers are captured by value because the lambdas
  // outlive this scope.
  const auto popup = [this](QTableWidget* g, QMenu* m) {
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this,
            [g, m](const QPoint& p) { m->popup(g->viewport()->mapToGlobal(p)); });
  };
  popup(StGFree, FreeMenu);
  popup(StGCar, CarMenu);
  popup(StGRep, RepMenu);

  connect(BRefresh, &QPushButton::clicked, this, [this] { Load(); });
  connect(ButSh, &QPushButton::clicked, this, [this] { ButShClick(); });
  connect(ButRep, &QPushButton::clicked, this, [this] { ButRepClick(); });
  connect(ComBoxCar, &QComboBox::currentIndexChanged, this, [this] { CarChanged(); });
  connect(ButAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { DelClick(); });
  connect(ButColor, &QPushButton::clicked, this, [this] { ButColorClick(); });
  // Connected to clicked, not toggled, so only the user's action redraws the markers.
  for (QCheckBox* c : {CBoxFree, CBoxCar, CBoxAll})
    connect(c, &QCheckBox::clicked, this, [this] { DrawMarkers(); });
  // While the box is on, the end date is locked to the day after the start; switching it on resets
  // the end at once.
  connect(CBoxBeginOnly, &QCheckBox::toggled, this, [this](bool on) {
    DTPEnd->setEnabled(!on);
    if (on) DTPEnd->setDate(DTPBegin->date().addDays(1));
  });
  // The disabled end field itself serves as the sign that the end has to follow the start.
  connect(DTPBegin, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    if (!DTPEnd->isEnabled()) DTPEnd->setDate(d.addDays(1));
  });
  // The signal also fires for cells written by Redraw, which drawing_ filters out. Only column 2,
  // the delivery date, is taken from the user. Redraw replaces the items, so the item pointer must
  // not be used after it.
  connect(StGFree, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (drawing_ || it->column() != 2 || it->row() >= static_cast<int>(Core.Free.size())) return;
    Core.EditDatR(*Core.Free[size_t(it->row())], it->text());
    Redraw();
  });
  // Both grids share one handler, which picks the list that belongs to the clicked grid.
  for (QTableWidget* g : {StGFree, StGCar})
    connect(g, &QTableWidget::cellDoubleClicked, this, [this, g](int row, int) {
      const auto& l = g == StGCar ? Core.Car : Core.Free;
      if (row >= 0 && row < static_cast<int>(l.size())) OpenInvoice(*l[size_t(row)]);
    });
  // With no cars the code is -1, and AddClick refuses to add anything for a code of zero or less.
  Core.SelCar = ComBoxCar->count() > 0 ? ComBoxCar->currentData().toInt() : -1;
  setColorButton();
  SetListHeaders();
}

// The red part sits in the lowest byte and the blue in the third: 16711680 (0xFF0000) becomes pure
// blue.
QColor TFormGMLBase::WinColor(int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// The inverse of WinColor; transparency is dropped. Red 255 with green 128 gives 255 + 128 * 256 =
// 33023.
int32_t TFormGMLBase::ToWinColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// A cancelled choice or a negative code leaves the account and its label as they were.
void TFormGMLBase::ButShClick() {
  // The accounts view of the directory; the choice counts from the next load.
  const std::optional<Pk> chosen = PickInDirectory(1, -1, this);
  if (!chosen || chosen->kod() < 0) return;  // nothing chosen
  Core.SelSh = chosen->kod();
  LabSh->setText(NameKl(Core.SelSh, false));
}

// The button's text colour also serves as the starting colour in ButColorClick, so this has to run
// whenever the car or its colour changes.
void TFormGMLBase::setColorButton() {
  QPalette p = ButColor->palette();
  p.setColor(QPalette::ButtonText, WinColor(Colors.Get(Core.SelCar)));
  ButColor->setPalette(p);
}

// The columns depend on Weight and Tarin. Redraw takes its column count from the grid, so the
// headers must match these flags before cells are filled.
void TFormGMLBase::SetListHeaders() {
  setFormingHeaders(StGFree, TRouteForming::Headers(false, Weight, Tarin), false);
  setFormingHeaders(StGCar, TRouteForming::Headers(true, Weight, Tarin), true);
}

// The filter settings are put into Core before its Load runs. A window without the document-type
// box passes -1, the same value as the box's "(все)" item.
void TFormGMLBase::Load() {
  Core.UseDatR = CBoxDatR->isChecked();
  Core.SelProv = ComBoxDocT ? ComBoxDocT->currentData().toInt() : -1;
  Core.Load(fromQDate(DTPBegin->date()), fromQDate(DTPEnd->date()));
  Redraw();
}

// Only free rows turn green. In the car list the same flag marks invoices for the consolidated
// one, and the row keeps its normal colour.
QColor TFormGMLBase::RowColor(bool car, const TRecNCar& r) const {
  if (!car && r.FSelect) return QColor(0, 255, 0);
  return palette().color(QPalette::WindowText);
}

void TFormGMLBase::Redraw() {
  // The lists are refreshed before any row is read, since grid size, texts and colours are all
  // taken from them.
  Core.RefreshLists();
  drawing_ = true;
  for (QTableWidget* g : {StGFree, StGCar}) {
    const bool car = g == StGCar;
    const auto& l = car ? Core.Car : Core.Free;
    // Read before the row count changes, because removing rows can move the current row.
    const int keep = g->currentRow();
    g->setRowCount(static_cast<int>(l.size()));
    for (int r = 0; r < g->rowCount(); ++r) {
      const QColor colour = RowColor(car, *l[size_t(r)]);
      for (int c = 0; c < g->columnCount(); ++c) {
        auto* it = new QTableWidgetItem(Core.CellText(car, Weight, Tarin, c, size_t(r)));
        // Only the delivery date of a free invoice stays editable; that is the one cell the
        // itemChanged handler accepts.
        if (!(c == 2 && !car)) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        it->setForeground(colour);
        g->setItem(r, c, it);
      }
    }
    // The list may have shrunk: with row 4 remembered and four rows left, row 3 becomes current. A
    // grid that had no current row (-1) gets row 0.
    if (g->rowCount() > 0) g->setCurrentCell(std::clamp(keep, 0, g->rowCount() - 1), 0);
  }
  drawing_ = false;
  const QStringList t = Core.Totals();
  // value() gives an empty text when there are fewer than four totals, so no index can run past
  // the end.
  for (int i = 0; i < 4; ++i) LabTot[i]->setText(t.value(i));
  // Last, because the markers are drawn from the refreshed lists. The map window overrides this
  // call.
  DrawMarkers();
}

// Core.SelCar is updated first: the button colour, the car list and the totals all follow from it.
void TFormGMLBase::CarChanged() {
  Core.SelCar = ComBoxCar->currentIndex() >= 0 ? ComBoxCar->currentData().toInt() : -1;
  setColorButton();
  Redraw();
}

// Nothing happens without a current row or a chosen car. The map window overrides this and comes
// back here only when no frame is shown.
void TFormGMLBase::AddClick() {
  const int row = StGFree->currentRow();
  if (row < 0 || row >= static_cast<int>(Core.Free.size()) || Core.SelCar <= 0) return;
  Core.PutOnCar(*Core.Free[size_t(row)]);
  Redraw();
}

void TFormGMLBase::DelClick() {
  const int row = StGCar->currentRow();
  if (row < 0 || row >= static_cast<int>(Core.Car.size())) return;
  Core.TakeOff(*Core.Car[size_t(row)]);
  Redraw();
}

// The question names the car by the text shown in the box; a refusal leaves Core untouched.
void TFormGMLBase::CloseCarClick() {
  if (!MesQuestionWarn(QStringLiteral("Завершить доставку для машины ") + ComBoxCar->currentText() + QStringLiteral(" ?")))
    return;
  Core.CloseCar();
}

// Asks first, then checks the operator, fills a new sheet from the car's invoices, lets the user
// edit it and saves it; a failure at the check or the saving is shown and ends the work. The code
// indexes the table below, so it must lie between 0 and 3.
void TFormGMLBase::SaveRouteSheet(int32_t fcode) {
  static const char* const q[] = {"", " (филиал 1)", " (филиал 2)", " (филиал 3)"};
  if (!MesQuestionWarn(QStringLiteral("Сохранить маршрутный лист в архиве") + QString::fromUtf8(q[fcode]) +
                       QStringLiteral(" ?")))
    return;
  QString err;
  if (!OperFitsSheet(err)) {
    MesError(err);
    return;
  }
  TRouteSheetWork work;
  work.Fill(Core.SelCar, fcode, Core.CarInvoices());
  bool ok = false;
  // A SheetDialog callback, when set, takes the place of the window: it works on the record
  // directly and its result decides whether to save.
  if (SheetDialog) {
    ok = SheetDialog(work.Rec);
  } else {
    TFormNewPath w(this);
    w.SetParam(work.Rec);
    ok = w.exec() == QDialog::Accepted;
    // The window edits its own Rec, so the accepted values are copied back; on cancel nothing is
    // written.
    if (ok) work.Rec = w.Rec;
  }
  if (!ok) return;
  if (!SaveNewSheet(work.Rec, err)) MesError(err);
}

void TFormGMLBase::ButColorClick() {
  QColorDialog dlg(ButColor->palette().color(QPalette::ButtonText), this);
  dlg.setObjectName(QStringLiteral("CarColorDialog"));
  if (dlg.exec() != QDialog::Accepted) return;
  // Stored at once, under the chosen car's code (-1 with no car).
  Colors.Set(Core.SelCar, ToWinColor(dlg.currentColor()));
  setColorButton();
}

// The rows are kept in RepRows and turned into text cell by cell. The day shown is the start date
// at the moment of the click, so a later change of date needs another refresh.
void TFormGMLBase::ButRepClick() {
  RepRows = Core.BuildCarReport();
  const QString day = DateToShortStr(fromQDate(DTPBegin->date()));
  StGRep->setRowCount(static_cast<int>(RepRows.size()));
  for (int r = 0; r < StGRep->rowCount(); ++r)
    for (int c = 0; c < StGRep->columnCount(); ++c)
      StGRep->setItem(r, c, new QTableWidgetItem(TRouteForming::CarReportCell(RepRows[size_t(r)], c, day)));
  // The padded numbers whole, not cut at the column's edge.
  StGRep->resizeColumnsToContents();
}

// Exports the grid as it stands, without rebuilding the report.
void TFormGMLBase::ExportReport(bool calc) {
  if (calc)
    ExportGridToCalc(StGRep, this);
  else
    ExportStGToExcel(StGRep, this);
}

// The options and the preset go in before the window is shown. It deletes itself on closing, so
// the pointer must not be used after ShowModal.
void TFormGMLBase::PrintRouteSheet(bool byCell) {
  auto* w = new reports::TFormListNk(this);
  w->setAttribute(Qt::WA_DeleteOnClose, true);
  w->FVideoDolg = false;
  w->FUseDateP = false;
  w->FSaleOnly = false;
  w->PresetRoute(DTPBegin->date(), DTPEnd->date(), Core.SelSh, Core.SelCar, byCell);
  w->ShowModal();
}

// The window is created by its class name and arrives as a QObject, so the cast is needed before a
// widget attribute can be set.
void TFormGMLBase::PrintConsolidated(bool markedOnly) {
  QObject* w = shell::windowRegistry().create(
      {QStringLiteral("TFormRepItogNk"), 18, QString(), this, {Core.ConsolidatedNumbers(markedOnly)}});
  if (auto* d = qobject_cast<QWidget*>(w)) d->setAttribute(Qt::WA_DeleteOnClose, true);
  shell::ShowWindowModal(w);
}

// Flips the mark in place and rewrites just the first cell, so the current row stays and the
// markers are not rebuilt. The mark is the FSelect flag that the map window uses for framed free
// invoices.
void TFormGMLBase::MarkForConsolidated() {
  const int row = StGCar->currentRow();
  if (row < 0 || row >= static_cast<int>(Core.Car.size())) return;
  TRecNCar& r = *Core.Car[size_t(row)];
  r.FSelect = !r.FSelect;
  drawing_ = true;
  if (QTableWidgetItem* it = StGCar->item(row, 0)) it->setText(Core.CellText(true, Weight, Tarin, 0, size_t(row)));
  drawing_ = false;
}

// Serves both lists. The coordinates are stored under the client's code, not the invoice number. A
// cancelled dialog or a file that yields no coordinates changes nothing.
void TFormGMLBase::LoadKmlClick(bool carList) {
  QTableWidget* g = carList ? StGCar : StGFree;
  const auto& l = carList ? Core.Car : Core.Free;
  const int row = g->currentRow();
  if (row < 0 || row >= static_cast<int>(l.size())) return;
  // Copied before the dialog opens, so the result goes to the client whose row was current at the
  // click.
  const int32_t kod = l[size_t(row)]->Rec.kod();
  const QString path = AskOpenFileName(this, QStringLiteral("Выбор файла координат"), QString(),
                                       QStringLiteral("файлы Google (*.kml);;все файлы (*.*)"));
  if (path.isEmpty()) return;
  double n = 0, e = 0;
  if (!TRouteForming::KmlCoords(path, n, e)) return;
  Core.SetClientCoords(kod, n, e);
  // Redraw also places the markers anew, so the new position shows at once.
  Redraw();
}

// The editor class is looked up for each opening and created by name. If no window comes back, the
// double click has no effect.
void TFormGMLBase::OpenInvoice(const TRecNCar& r) {
  const int32_t n = r.Rec.n();
  const QString cls = shell::SaleInvoiceEditorClass();
  QObject* w = shell::windowRegistry().create({cls, shell::SaleInvoiceEditorSubsystem(cls), QString(), this, {3, n}});
  if (!w) return;
  // Called by name on the generic object and before the modal show, which holds this code until
  // the editor closes.
  shell::InvokeWindow(w, "Find", {3, n});
  shell::ShowWindowModal(w);
}

}  // namespace lmw
