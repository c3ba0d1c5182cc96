/*
 * Shows the archived route sheets of one archive, SelFCode, and lets them be changed. Refresh
 * copies the filter controls into Core.Filter, loads Core.Rows and calls Redraw, which paints grid
 * row r from Core.Rows[r]; editing, copying and deleting rely on that pairing. Adding and copying
 * run the sheet dialog, store the record as new and reload, while editing and deleting change the
 * row in memory and only repaint. The percent fields go through ReadThresholds into Core and are
 * kept between sessions along with the window size.
 */
#include "logistics/ui/FormMagPath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdlib>

#include "base/Globals.h"
#include "base/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/ui/GridExport.h"
#include "reports/framework/RepOptions.h"
#include "logistics/LogisticsStorage.h"
#include "logistics/routes/MagPath.h"
#include "logistics/routes/PathArchive.h"
#include "logistics/ui/FormNewPath.h"
#include "logistics/ui/FormRouteLists.h"
#include "model/exchange/ElemPath.h"
#include "model/ShortText.h"
#include "platform/sys/Clock.h"
#include "logistics/routes/RouteForming.h"

namespace lmw {


namespace {

// Index 0 to 8 is Core.Proc[i / 3][i % 3] and 9 is Core.ProcNR, here and wherever the fields are
// looped over. The digits of a key run the other way: i = 4 is Proc[1][1] under "Proc21", column
// digit first. The keys name the saved settings, so a renamed key no longer finds its stored
// value.
QString procKey(int i) {
  static const char* const keys[10] = {"Proc1", "Proc2", "Proc3", "Proc11", "Proc21", "Proc31",
                                       "Proc12", "Proc22", "Proc32", "ProcNR"};
  return QString::fromLatin1(keys[i]);
}
// The same three defaults repeat for each group of three: i = 7 gives 7 % 3 = 1, hence 3.5. The
// test for 9 comes first because 9 % 3 is 0 and would yield 2.5.
double procDefault(int i) { return i == 9 ? 0 : (i % 3 == 0 ? 2.5 : i % 3 == 1 ? 3.5 : 5); }
QString procText(double v) { return QString::number(v, 'f', 1); }

}  // namespace

TFormMagPath::TFormMagPath(QWidget* parent, int32_t newFCode) : TFormFundament(parent), SelFCode(newFCode) {
  setObjectName(QStringLiteral("FormMagPath"));
  setWindowTitle(QStringLiteral("Архив маршрутных листов"));
  resize(1100, 600);
  Core.SelFCode = newFCode;
  auto* vl = new QVBoxLayout(this);
  Tabs = new QTabWidget(this);
  vl->addWidget(Tabs);

  auto* list = new QWidget(Tabs);
  auto* ll = new QVBoxLayout(list);
  auto* filters = new QHBoxLayout;
  DatB = new QDateEdit(list);
  DatE = new QDateEdit(list);
  for (QDateEdit* d : {DatB, DatE}) {
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
  }
  const QDate today = sys::clock().now().date();
  DatB->setDate(today.addDays(-3));
  DatE->setDate(today.addDays(-3).addMonths(2));
  filters->addWidget(new QLabel(QStringLiteral("Дата с"), list));
  filters->addWidget(DatB);
  filters->addWidget(new QLabel(QStringLiteral("до"), list));
  filters->addWidget(DatE);
  CBoxCar = new QComboBox(list);
  CBoxCar->addItem(QStringLiteral("(все)"), -1);
  for (const auto& [code, name] : TRouteForming::Cars()) CBoxCar->addItem(name, code);
  filters->addWidget(new QLabel(QStringLiteral("Машина"), list));
  filters->addWidget(CBoxCar);
  CBoxCarT = new QComboBox(list);
  // This combo carries no item data: its position is the type plus one, which Refresh undoes, so
  // "(все)" at position 0 becomes -1.
  CBoxCarT->addItem(QStringLiteral("(все)"));
  for (int t = 0; t <= 4; ++t) CBoxCarT->addItem(CarTypeName(t));
  filters->addWidget(new QLabel(QStringLiteral("Тип машины"), list));
  filters->addWidget(CBoxCarT);
  CBoxCarNum = new QComboBox(list);
  CBoxCarNum->setEditable(true);
  filters->addWidget(new QLabel(QStringLiteral("Машина/водитель"), list));
  filters->addWidget(CBoxCarNum);
  CBoxTeam = new QComboBox(list);
  CBoxTeam->addItem(QStringLiteral("(все)"), -1);
  CBoxTeam->addItem(QStringLiteral("(нет)"), 0);
  for (const auto& [code, name] : TRouteForming::Teams()) CBoxTeam->addItem(name, code);
  filters->addWidget(new QLabel(QStringLiteral("Команда"), list));
  filters->addWidget(CBoxTeam);
  CheckColor = new QCheckBox(QStringLiteral("цвет"), list);
  filters->addWidget(CheckColor);
  filters->addStretch();
  ll->addLayout(filters);
  auto* checks = new QHBoxLayout;
  CLBoxGZ = new QListWidget(list);
  for (int g = 1; g <= 4; ++g) {
    auto* it = new QListWidgetItem(GeozoneName(g), CLBoxGZ);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Checked);
  }
  CLBoxTrend = new QListWidget(list);
  CLBoxDay = new QListWidget(list);
  for (const char* d : {"понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"}) {
    auto* it = new QListWidgetItem(QString::fromUtf8(d), CLBoxDay);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Checked);
  }
  for (QListWidget* w : {CLBoxGZ, CLBoxTrend, CLBoxDay}) {
    w->setMaximumHeight(90);
    checks->addWidget(w);
  }
  auto* labels = new QVBoxLayout;
  for (int i = 0; i < 4; ++i) {
    LabItog[i] = new QLabel(list);
    labels->addWidget(LabItog[i]);
  }
  checks->addLayout(labels);
  ll->addLayout(checks);
  auto* procs = new QHBoxLayout;
  static const char* const procCaptions[10] = {"город", "", "", "ближняя обл.", "", "", "дальняя обл.", "", "",
                                               "Процент расходов без логистики"};
  for (int i = 0; i < 10; ++i) {
    if (procCaptions[i][0]) procs->addWidget(new QLabel(QString::fromUtf8(procCaptions[i]), list));
    EdProc[i] = new QLineEdit(list);
    EdProc[i]->setMaximumWidth(50);
    procs->addWidget(EdProc[i]);
  }
  procs->addStretch();
  ll->addLayout(procs);
  auto* bar = new QHBoxLayout;
  ButAdd = new QPushButton(QStringLiteral("Добавить"), list);
  ButEdit = new QPushButton(QStringLiteral("Изменить"), list);
  ButDel = new QPushButton(QStringLiteral("Удалить"), list);
  ButCopy = new QPushButton(QStringLiteral("Копировать"), list);
  ButRef = new QPushButton(QStringLiteral("Обновить"), list);
  auto* exit = new QPushButton(QStringLiteral("Выход"), list);
  ButExcel = new QPushButton(QStringLiteral("Экспорт в Excel"), list);
  ButCalc = new QPushButton(QStringLiteral("Экспорт в OpenOffice.org Calc"), list);
  for (QPushButton* b : {ButAdd, ButEdit, ButDel, ButCopy, ButRef, exit, ButExcel, ButCalc}) bar->addWidget(b);
  bar->addStretch();
  ll->addLayout(bar);
  // The 18 columns are counted again in the widths, the header loop and Redraw, and all have to
  // change together.
  Grid = new QTableWidget(0, 18, list);
  Grid->setObjectName(QStringLiteral("StGList"));
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->verticalHeader()->hide();
  // Wide enough for a money value of millions.
  const int widths[] = {40, 70, 100, 110, 80, 100, 110, 95, 95, 70, 90, 90, 70, 80, 80, 110, 70, 70};
  for (int c = 0; c < 18; ++c) {
    Grid->setHorizontalHeaderItem(c, new QTableWidgetItem(TMagPath::Header(c)));
    Grid->setColumnWidth(c, widths[c]);
  }
  ll->addWidget(Grid, 1);
  Tabs->addTab(list, QStringLiteral("Список маршрутных листов"));
  PageTrend = new TTrendListPage(false, Tabs);
  PageCar = new TTrendListPage(true, Tabs);
  Tabs->addTab(PageTrend, QStringLiteral("Список направлений"));
  Tabs->addTab(PageCar, QStringLiteral("Список машин/водителей "));
  // Both pages load before the direction filter and the car/driver combo, which are filled from
  // their lists.
  PageTrend->Load();
  PageCar->Load();
  for (const TRecTrend& t : PageTrend->List) {
    auto* it = new QListWidgetItem(t.Name, CLBoxTrend);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
  QStringList cars;
  for (const TRecTrend& t : PageCar->List) cars << t.Name;
  cars.sort();
  CBoxCarNum->addItem(QString());
  CBoxCarNum->addItems(cars);
  CBoxCarNum->setCurrentIndex(0);

  // Connected only after the controls are filled, otherwise filling them would start loads before
  // the window is complete.
  const auto reload = [this] { Refresh(); };
  connect(DatB, &QDateEdit::dateChanged, this, reload);
  connect(DatE, &QDateEdit::dateChanged, this, reload);
  for (QComboBox* b : {CBoxCar, CBoxCarT, CBoxTeam}) connect(b, &QComboBox::currentIndexChanged, this, reload);
  // The combo is editable, so this reloads at each typed character, not just on a choice from the
  // list.
  connect(CBoxCarNum, &QComboBox::currentTextChanged, this, reload);
  for (QListWidget* w : {CLBoxGZ, CLBoxTrend, CLBoxDay}) connect(w, &QListWidget::itemChanged, this, reload);
  connect(CheckColor, &QCheckBox::toggled, this, [this] { Redraw(); });
  connect(ButAdd, &QPushButton::clicked, this, [this] { AddSheet(); });
  connect(ButEdit, &QPushButton::clicked, this, [this] { EditSheet(); });
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { EditSheet(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { DeleteSheet(); });
  connect(ButCopy, &QPushButton::clicked, this, [this] { CopySheet(); });
  connect(ButRef, &QPushButton::clicked, this, reload);
  connect(exit, &QPushButton::clicked, this, &QWidget::close);
  connect(ButExcel, &QPushButton::clicked, this, [this] { ExportGridToExcel(Grid, this); });
  connect(ButCalc, &QPushButton::clicked, this, [this] { ExportGridToCalc(Grid, this); });
  connect(Grid, &QTableWidget::cellClicked, this, [this](int, int col) {
    const double s = Core.ColumnSum(col);
    Grid->setToolTip(TMagPath::Header(col) + QStringLiteral(": ") + FmtNumDash(12, 2, s));
  });
  {
    std::vector<reports::RepOptionValue> v;
    for (int i = 0; i < 10; ++i) v.push_back({procKey(i), false, procText(procDefault(i)), false});
    reports::LoadRepOptions(objectName(), v);
    for (int i = 0; i < 10; ++i) EdProc[i]->setText(v[size_t(i)].text);
    int w = width(), h = height();
    reports::LoadRepSize(objectName(), w, h);
    resize(w, h);
  }
  // Setting the texts does not fire editingFinished, so the percents are passed to Core here,
  // before the first Refresh.
  ReadThresholds();
  for (int i = 0; i < 10; ++i)
    connect(EdProc[i], &QLineEdit::editingFinished, this, [this] {
      ReadThresholds();
      Redraw();
    });
  if (globals().FlagCD)
    for (QPushButton* b : {ButAdd, ButEdit, ButDel, ButCopy}) b->setEnabled(false);
  Refresh();
}


// Accepts a comma or a point, so "3,5" is 3.5. Text that is no number puts one of the nine
// percents back to its default, while ProcNR keeps its former value and its field is rewritten to
// show it.
void TFormMagPath::ReadThresholds() {
  for (int i = 0; i < 10; ++i) {
    QString t = EdProc[i]->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (i == 9) {
      if (ok) Core.ProcNR = v;
      EdProc[i]->setText(procText(Core.ProcNR));
    } else {
      Core.Proc[i / 3][i % 3] = ok ? v : procDefault(i);
    }
  }
}

void TFormMagPath::SaveSettings() {
  std::vector<reports::RepOptionValue> v;
  for (int i = 0; i < 10; ++i)
    v.push_back({procKey(i), false, procText(i == 9 ? Core.ProcNR : Core.Proc[i / 3][i % 3]), false});
  reports::SaveRepOptions(objectName(), v);
  // A maximized or minimized size is not stored, since it would come back as the normal size.
  if (!isMaximized() && !isMinimized()) reports::SaveRepSize(objectName(), width(), height());
}

// The exit button ends here too, through close(), so the settings are kept whichever way the
// window is closed.
void TFormMagPath::closeEvent(QCloseEvent* e) {
  SaveSettings();
  TFormFundament::closeEvent(e);
}

void TFormMagPath::Refresh() {
  MagPathFilter& f = Core.Filter;
  f.from = fromQDate(DatB->date());
  f.to = fromQDate(DatE->date());
  f.car = CBoxCar->currentData().toInt();
  f.carType = CBoxCarT->currentIndex() - 1;
  f.team = CBoxTeam->currentData().toInt();
  f.carNum = CBoxCarNum->currentText().trimmed();
  // Checked names are enclosed in semicolons on both sides, A and B giving ";A;B;", so a name can
  // be looked up whole as ";A;" without being confused with a longer one. None checked leaves the
  // text empty.
  f.trends.clear();
  for (int i = 0; i < CLBoxTrend->count(); ++i)
    if (CLBoxTrend->item(i)->checkState() == Qt::Checked) f.trends += QLatin1Char(';') + CLBoxTrend->item(i)->text();
  if (!f.trends.isEmpty()) f.trends += QLatin1Char(';');
  // Zones are numbered from 1, so list row 0 sets geozones[1]; element 0 is not touched here. The
  // days below count from 0, which is Monday.
  for (int g = 0; g < 4; ++g) f.geozones[size_t(g + 1)] = CLBoxGZ->item(g)->checkState() == Qt::Checked;
  for (int d = 0; d < 7; ++d) f.weekdays[size_t(d)] = CLBoxDay->item(d)->checkState() == Qt::Checked;
  Core.Load();
  Redraw();
}

void TFormMagPath::Redraw() {
  // The row number is kept, not the record: after a reload the cursor may stand on another sheet.
  const int keep = Grid->currentRow();
  Grid->setRowCount(static_cast<int>(Core.Rows.size()));
  for (int r = 0; r < Grid->rowCount(); ++r) {
    const QColor back = CheckColor->isChecked() ? Core.BackColor(size_t(r)) : QColor();
    // A negative Ind is the deletion mark that DeleteSheet sets.
    const bool deleted = Core.Rows[size_t(r)].Ind() < 0;
    for (int c = 0; c < 18; ++c) {
      auto* it = new QTableWidgetItem(Core.CellText(c, size_t(r)));
      if (c >= 7) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (back.isValid()) it->setBackground(back);
      if (deleted) it->setForeground(QColor(Qt::red));
      Grid->setItem(r, c, it);
    }
  }
  const QStringList t = Core.TotalTexts();
  for (int i = 0; i < 4; ++i) LabItog[i]->setText(t.value(i));
  if (keep >= 0 && keep < Grid->rowCount()) Grid->setCurrentCell(keep, 1);
}

// True means rec holds the accepted sheet. The window works on its own copy, but SheetDialog gets
// rec itself and may alter it even when it answers false, so callers pass a local copy.
bool TFormMagPath::runSheet(TRecPath& rec) {
  if (SheetDialog) return SheetDialog(rec);
  TFormNewPath w(this);
  w.SetParam(rec);
  if (w.exec() != QDialog::Accepted) return false;
  rec = w.Rec;
  return true;
}

// pos is -1 for a new sheet and the sheet's Ind for an existing one. The || stops at the first
// failure, so nothing is stored when OperFitsSheet refuses, and err holds the text of the step
// that failed.
void TFormMagPath::store(TRecPath& rec, int32_t pos) {
  QString err;
  if (!OperFitsSheet(err) || !logisticsStorage().acceptPath(rec, pos, SelFCode, err)) MesError(err);
}

void TFormMagPath::AddSheet() {
  TRecPath rec = TElemPath::CreateNull().Rec;
  rec.setFCode(SelFCode);
  StampSheet(rec);
  if (!runSheet(rec)) return;
  store(rec, -1);
  Refresh();
  Grid->setFocus();
}

void TFormMagPath::EditSheet() {
  const int row = Grid->currentRow();
  if (row < 0 || row >= static_cast<int>(Core.Rows.size())) return;
  const TRecPath old = Core.Rows[size_t(row)];
  TRecPath rec = old;
  if (!runSheet(rec)) return;
  // Only these fields count as a change: an edit of another field alone is dropped, so a field
  // newly made editable has to be added here.
  const bool changed = rec.Dat() != old.Dat() || rec.Sum() != old.Sum() || rec.SumZ() != old.SumZ() ||
                       rec.Path() != old.Path() || rec.Cost() != old.Cost() || rec.Cost2() != old.Cost2() ||
                       rec.CarNum() != old.CarNum() || rec.CodeCar() != old.CodeCar() ||
                       rec.CodeTeam() != old.CodeTeam() || rec.CodeGZ() != old.CodeGZ() ||
                       rec.CodeCarT() != old.CodeCarT() || rec.TrendName() != old.TrendName();
  if (!changed) return;
  store(rec, rec.Ind());
  // The row is replaced without a load, so a sheet that no longer meets the filter stays visible
  // until the next Refresh.
  Core.Rows[size_t(row)] = rec;
  Redraw();
}

void TFormMagPath::CopySheet() {
  const int row = Grid->currentRow();
  if (row < 0 || row >= static_cast<int>(Core.Rows.size())) return;
  TRecPath rec = Core.Rows[size_t(row)];
  // Ind 0 cuts the copy off from its source, and the -1 given to store below files it as a new
  // sheet.
  rec.setInd(0);
  StampSheet(rec);
  if (!runSheet(rec)) return;
  store(rec, -1);
  Refresh();
}

// With a database the sheet is deleted by its number and its row disappears. Without one the row
// stays and the sign of Ind is the mark: deleting 7 makes it -7 and red, and a second call finds
// -7, takes position 7 again and stores the sheet back.
void TFormMagPath::DeleteSheet() {
  const int row = Grid->currentRow();
  if (row < 0 || row >= static_cast<int>(Core.Rows.size())) return;
  TRecPath& rec = Core.Rows[size_t(row)];
  if (rec.Ind() > 0 && !MesQuestion(QStringLiteral("Удалить запись ?"))) return;
  QString err;
  if (logisticsStorage().hasDatabase()) {
    if (!logisticsStorage().deletePath(std::abs(rec.Ind()), err)) {
      MesError(err);
      return;
    }
    // rec refers into Core.Rows and must not be used after this erase.
    Core.Rows.erase(Core.Rows.begin() + row);
  } else {
    const int32_t pos = std::abs(rec.Ind());
    if (rec.Ind() > 0 || (rec.Ind() == 0 && pos == 0)) {
      if (!logisticsStorage().deletePath(pos, err)) {
        MesError(err);
        return;
      }
      // Set only after the storage has agreed, so a failed deletion leaves the row unmarked.
      rec.setInd(-pos);
    } else {
      // Deleted before: stored again at its place.
      if (!logisticsStorage().acceptPath(rec, pos, rec.FCode(), err)) MesError(err);
    }
  }
  Redraw();
}

}  // namespace lmw
