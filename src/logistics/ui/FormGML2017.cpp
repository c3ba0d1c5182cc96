/*
 * Drives the window that shares invoices among cars. Core holds the state, with the free list and
 * the chosen car's list, and the two grids are a picture of them: grid row r stands for element r
 * of Core.Free or Core.Car. Load copies the settings page into Core and fetches; adding, removing,
 * choosing a car or editing a date changes Core and then calls Redraw, which rebuilds both grids
 * and the totals. Saving a route sheet goes a separate way, from the car's invoices through a
 * dialog to the archive.
 */
#include "logistics/ui/FormGML2017.h"

#include <QCheckBox>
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

#include "base/Globals.h"
#include "base/MessageCatalog.h"
#include "logistics/ui/FormNewPath.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

QTableWidget* grid(QWidget* parent) {
  auto* g = new QTableWidget(0, 1, parent);
  g->verticalHeader()->hide();
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  return g;
}

// Widths go by position first and by caption second, so a caption match wins over the column's
// place: "Вес" in fourth place gets 60, not 55. Positions past the seven entries of base start
// from 160.
void setHeaders(QTableWidget* g, const QStringList& h, bool car) {
  g->setColumnCount(h.size());
  g->setHorizontalHeaderLabels(h);
  // The money columns wide enough for their values.
  const int base[] = {40, 65, 65, 55, 160, 90, 90};
  for (int c = 0; c < h.size(); ++c) {
    int w = c < 7 ? base[c] : 160;
    if (h[c] == QStringLiteral("Вес")) w = 60;
    if (h[c].isEmpty() && car) w = 120;
    if (h[c] == QStringLiteral("Адрес")) w = 200;
    g->setColumnWidth(c, w);
  }
}

}  // namespace

TFormGML2017::TFormGML2017(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormGML2017"));
  setWindowTitle(QStringLiteral("Формирование маршрутных листов"));
  setMinimumSize(850, 650);
  // Read before the controls are built, because the type filter, the headers and later the cell
  // texts depend on it.
  Tarin = globals().ConfigCode == QLatin1String("Tarin");
  auto* vl = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  vl->addWidget(pages);

  auto* routes = new QWidget(pages);
  auto* rl = new QVBoxLayout(routes);
  StGFree = grid(routes);
  rl->addWidget(StGFree, 1);
  auto* carBar = new QHBoxLayout;
  ComBoxCar = new QComboBox(routes);
  ComBoxCar->setMaxVisibleItems(32);
  for (const auto& [code, name] : TRouteForming::Cars()) ComBoxCar->addItem(name, code);
  ButAdd = new QPushButton(QStringLiteral("Добавить"), routes);
  ButDel = new QPushButton(QStringLiteral("Удалить"), routes);
  carBar->addWidget(new QLabel(QStringLiteral("Машина"), routes));
  carBar->addWidget(ComBoxCar, 1);
  carBar->addWidget(ButAdd);
  carBar->addWidget(ButDel);
  rl->addLayout(carBar);
  auto* tot = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    LabTot[i] = new QLabel(routes);
    tot->addWidget(LabTot[i]);
  }
  rl->addLayout(tot);
  StGCar = grid(routes);
  rl->addWidget(StGCar, 1);
  pages->addTab(routes, QStringLiteral("Маршрутные листы"));

  auto* setup = new QWidget(pages);
  auto* sl = new QVBoxLayout(setup);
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
  sl->addLayout(dates);
  Core.SelSh = globals().DefShSkl;
  LabSh = new QLabel(QStringLiteral("Учетный счет: ") + NameKl(Core.SelSh, false), setup);
  sl->addWidget(LabSh);
  CBoxDatR = new QCheckBox(QStringLiteral("Использовать даты доставки"), setup);
  CBoxDatR->setChecked(true);
  CBoxBeginOnly = new QCheckBox(QStringLiteral("Использовать только начальную дату"), setup);
  CBoxBeginOnly->setChecked(true);
  sl->addWidget(CBoxDatR);
  sl->addWidget(CBoxBeginOnly);
  auto* doct = new QHBoxLayout;
  auto* labDocT = new QLabel(QStringLiteral("Только выбранный тип док-тов"), setup);
  ComBoxDocT = new QComboBox(setup);
  ComBoxDocT->addItem(QStringLiteral("(все)"), -1);
  doct->addWidget(labDocT);
  doct->addWidget(ComBoxDocT, 1);
  sl->addLayout(doct);
  BRefresh = new QPushButton(QStringLiteral("Загрузить"), setup);
  sl->addWidget(BRefresh);
  sl->addStretch();
  pages->addTab(setup, QStringLiteral("Настройка"));
  if (Tarin) {
    const auto& provs = namedLists().ProvNames;
    // Type codes count from 1 and the array from 0; the code c is kept as item data, so element 0
    // is offered as code 1. Entries without a positive Nom() are left out.
    for (int c = 1; c <= 200; ++c)
      if (provs[size_t(c - 1)].Nom() > 0) ComBoxDocT->addItem(provs[size_t(c - 1)].Name().trimmed(), c);
    CBoxDatR->setChecked(false);
    CBoxDatR->setEnabled(false);
  } else {
    labDocT->hide();
    ComBoxDocT->hide();
  }
  ComBoxDocT->setCurrentIndex(0);
  // The column counts must be fixed before the first Redraw, which fills as many columns as the
  // grid has.
  setHeaders(StGFree, TRouteForming::Headers(false, true, Tarin), false);
  setHeaders(StGCar, TRouteForming::Headers(true, true, Tarin), true);

  const QDate today = sys::clock().now().date();
  // With the single-date box checked and today the 10th, the range is the 11th to the 12th;
  // unchecked it would be the 8th to the 12th.
  DTPBegin->setDate(CBoxBeginOnly->isChecked() ? today.addDays(1) : today.addDays(-2));
  DTPEnd->setDate(CBoxBeginOnly->isChecked() ? DTPBegin->date().addDays(1) : today.addDays(2));
  DTPEnd->setEnabled(!CBoxBeginOnly->isChecked());

  CarMenu = new QMenu(this);
  const char* const saves[] = {"Сохранить маршрутный лист в архиве", "Сохранить маршрутный лист в архиве (филиал 1)",
                               "Сохранить маршрутный лист в архиве (филиал 2)",
                               "Сохранить маршрутный лист в архиве (филиал 3)"};
  // f is captured by value: it is the archive code given to SaveRouteSheet, so the order of the
  // captions must match the codes 0 to 3.
  for (int f = 0; f < 4; ++f)
    connect(CarMenu->addAction(QString::fromUtf8(saves[f])), &QAction::triggered, this, [this, f] { SaveRouteSheet(f); });
  CarMenu->addSeparator();
  connect(CarMenu->addAction(QStringLiteral("Завершить развоз")), &QAction::triggered, this, [this] { CloseCarClick(); });
  StGCar->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGCar, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { CarMenu->popup(StGCar->viewport()->mapToGlobal(p)); });

  connect(BRefresh, &QPushButton::clicked, this, [this] { Load(); });
  connect(ComBoxCar, &QComboBox::currentIndexChanged, this, [this] { CarChanged(); });
  connect(ButAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { DelClick(); });
  connect(CBoxBeginOnly, &QCheckBox::toggled, this, [this](bool on) {
    DTPEnd->setEnabled(!on);
    if (on) DTPEnd->setDate(DTPBegin->date().addDays(1));
  });
  // The disabled end date doubles as the sign of single-date mode, and it then stays one day after
  // the beginning.
  connect(DTPBegin, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    if (!DTPEnd->isEnabled()) DTPEnd->setDate(d.addDays(1));
  });
  // Only the third column of the free grid is editable. drawing_ keeps out the changes Redraw
  // makes itself, which would otherwise call Redraw again from inside its own loop. The text is
  // handed over before Redraw, since that replaces the item.
  connect(StGFree, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (drawing_ || it->column() != 2 || it->row() >= static_cast<int>(Core.Free.size())) return;
    Core.EditDatR(*Core.Free[size_t(it->row())], it->text());
    Redraw();
  });
  // The combo chose its first car while it was being filled, before CarChanged was connected, so
  // the code is taken over here. -1 stands for no car.
  Core.SelCar = ComBoxCar->count() > 0 ? ComBoxCar->currentData().toInt() : -1;
  Redraw();
}

// A changed date, box or type on the settings page has no effect on the lists until this runs.
void TFormGML2017::Load() {
  Core.UseDatR = CBoxDatR->isChecked();
  Core.SelProv = ComBoxDocT->currentData().toInt();
  Core.Load(fromQDate(DTPBegin->date()), fromQDate(DTPEnd->date()));
  Redraw();
}

void TFormGML2017::Redraw() {
  Core.RefreshLists();
  drawing_ = true;
  for (QTableWidget* g : {StGFree, StGCar}) {
    const bool car = g == StGCar;
    const auto& l = car ? Core.Car : Core.Free;
    const int keep = g->currentRow();
    g->setRowCount(static_cast<int>(l.size()));
    for (int r = 0; r < g->rowCount(); ++r)
      for (int c = 0; c < g->columnCount(); ++c) {
        auto* it = new QTableWidgetItem(Core.CellText(car, true, Tarin, c, size_t(r)));
        if (!(c == 2 && !car)) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        if (!car && l[size_t(r)]->FSelect) it->setForeground(QColor(0, 255, 0));
        g->setItem(r, c, it);
      }
    // Keeps the cursor near its old place: row 4 with three rows left becomes row 2, and no
    // current row (-1) becomes row 0.
    if (g->rowCount() > 0) g->setCurrentCell(std::clamp(keep, 0, g->rowCount() - 1), 0);
  }
  drawing_ = false;
  const QStringList t = Core.Totals();
  for (int i = 0; i < 4; ++i) LabTot[i]->setText(t.value(i));
}

void TFormGML2017::CarChanged() {
  Core.SelCar = ComBoxCar->currentIndex() >= 0 ? ComBoxCar->currentData().toInt() : -1;
  Redraw();
}

// A car code of 0 or below counts as no car, so nothing is moved.
void TFormGML2017::AddClick() {
  const int row = StGFree->currentRow();
  if (row < 0 || row >= static_cast<int>(Core.Free.size()) || Core.SelCar <= 0) return;
  Core.PutOnCar(*Core.Free[size_t(row)]);
  Redraw();
}

void TFormGML2017::DelClick() {
  const int row = StGCar->currentRow();
  if (row < 0 || row >= static_cast<int>(Core.Car.size())) return;
  Core.TakeOff(*Core.Car[size_t(row)]);
  Redraw();
}

void TFormGML2017::CloseCarClick() {
  if (!MesQuestionWarn(QStringLiteral("Завершить доставку для машины ") + ComBoxCar->currentText() + QStringLiteral(" ?")))
    return;
  Core.CloseCar();
}

// fcode indexes q and must be 0 to 3.
void TFormGML2017::SaveRouteSheet(int32_t fcode) {
  static const char* const q[] = {"", " (филиал 1)", " (филиал 2)", " (филиал 3)"};
  if (!MesQuestion(QStringLiteral("Сохранить маршрутный лист в архиве") + QString::fromUtf8(q[fcode]) +
                   QStringLiteral(" ?")))
    return;
  QString err;
  // Checked before the dialog opens, so that no one fills in a sheet that would then be refused.
  if (!OperFitsSheet(err)) {
    MesError(err);
    return;
  }
  TRouteSheetWork work;
  work.Fill(Core.SelCar, fcode, Core.CarInvoices());
  bool ok = false;
  // SheetDialog edits work.Rec in place; the window edits its own copy, which is taken back only
  // when accepted.
  if (SheetDialog) {
    ok = SheetDialog(work.Rec);
  } else {
    TFormNewPath w(this);
    w.SetParam(work.Rec);
    ok = w.exec() == QDialog::Accepted;
    if (ok) work.Rec = w.Rec;
  }
  if (!ok) return;
  if (!SaveNewSheet(work.Rec, err)) MesError(err);
}

}  // namespace lmw
