/*
 * Edits three reference lists: directions or cars, carriers, and drivers with vehicles. Each class
 * keeps a vector List whose index is the grid row, so the grids must not be sorted on their own.
 * Edits arrive through itemChanged, and drawing_ holds the handler back while code fills the grid.
 * TTrendListPage changes memory only until Save, while the other two classes write each edit at
 * once and reload after adding or deleting.
 */
#include "logistics/ui/routes/FormRouteLists.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/dates/FormatSettings.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "logistics/LogisticsStorage.h"

namespace lmw {

namespace {

QTableWidgetItem* cell(const QString& s) { return new QTableWidgetItem(s); }

QString rate(double v) { return QString::asprintf("%10.2f", v); }

}  // namespace

// ---- Directions and cars ----

TTrendListPage::TTrendListPage(bool cars, QWidget* parent) : QWidget(parent), cars_(cars) {
  // The cars flag picks the layout here and, kept in cars_, the stored list in Load and Save. The
  // page starts empty: its owner has to call Load.
  auto* vl = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  ButAdd = new QPushButton(QStringLiteral("Добавить"), this);
  ButEdit = new QPushButton(QStringLiteral("Изменить"), this);
  ButDel = new QPushButton(QStringLiteral("Удалить"), this);
  ButSave = new QPushButton(QStringLiteral("Сохранить список"), this);
  for (QPushButton* b : {ButAdd, ButEdit, ButDel, ButSave}) bar->addWidget(b);
  bar->addStretch();
  vl->addLayout(bar);
  Grid = new QTableWidget(0, cars ? 1 : 4, this);
  Grid->setObjectName(cars ? QStringLiteral("StGListCar") : QStringLiteral("StGListTrend"));
  if (cars)
    Grid->setHorizontalHeaderLabels({QStringLiteral(" Машина/водитель")});
  else
    Grid->setHorizontalHeaderLabels({QStringLiteral(" Направление"), QStringLiteral(" Затраты (Газель)"),
                                     QStringLiteral(" Затраты (Бычок)"), QStringLiteral(" Затраты (5т)")});
  Grid->setColumnWidth(0, 250);
  Grid->horizontalHeader()->setStretchLastSection(true);
  vl->addWidget(Grid, 1);
  connect(ButAdd, &QPushButton::clicked, this, [this] { Add(); });
  connect(ButEdit, &QPushButton::clicked, this, [this] {
    if (Grid->currentItem()) Grid->editItem(Grid->currentItem());
  });
  connect(ButDel, &QPushButton::clicked, this, [this] { DeleteCurrent(); });
  connect(ButSave, &QPushButton::clicked, this, [this] { Save(); });
  // setItem emits itemChanged too, so without the drawing_ test Redraw would call CellEdited,
  // which calls Redraw again. text() returns a copy, which stays valid when Redraw replaces the
  // edited item.
  connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (!drawing_) CellEdited(it->row(), it->column(), it->text());
  });
}

void TTrendListPage::Load() {
  // Replaces List as a whole, so edits that were not saved are dropped.
  List = logisticsStorage().loadTrends(cars_);
  SortTrends(List);
  Redraw();
}

void TTrendListPage::Save() {
  logisticsStorage().saveTrends(cars_, List);
  ShowMessCode(90);
}

void TTrendListPage::Add() {
  List.push_back(NewTrend(cars_));
  // The new entry lands where its name sorts, not at the end. Redraw keeps the row number rather
  // than the entry, so the current row may now show a neighbour.
  SortTrends(List);
  Redraw();
}

void TTrendListPage::DeleteCurrent() {
  const int row = Grid->currentRow();
  if (row < 0 || row >= static_cast<int>(List.size())) return;
  // Row and index match because Redraw fills the grid in List order. The stored list still has the
  // entry until Save.
  List.erase(List.begin() + row);
  Redraw();
}

void TTrendListPage::CellEdited(int row, int col, const QString& text) {
  if (row < 0 || row >= static_cast<int>(List.size())) return;
  TRecTrend& r = List[size_t(row)];
  if (col == 0) {
    // A rename does not sort again: the row stays in place until the next Add or Load.
    r.Name = text.trimmed();
  } else if (!cars_ && col <= 3) {
    double v = 0;
    if (TryStrToFloat(text.trimmed(), DefaultFormatSettings(), v)) (col == 1 ? r.SCost1 : col == 2 ? r.SCost2 : r.SCost3) = v;
  }
  // Rewrites the cell from List. A rate typed as "abc" is replaced by the old value, and an
  // accepted 12.5 comes back as "12.50".
  Redraw();
}

void TTrendListPage::Redraw() {
  drawing_ = true;
  // Read before setRowCount, which can move the current cell when rows disappear. If row 4 of rows
  // 0..4 was deleted, four rows remain, 4 fails the range test below and the cell Qt has chosen
  // stays current.
  const int keep = Grid->currentRow();
  Grid->setRowCount(static_cast<int>(List.size()));
  for (int i = 0; i < static_cast<int>(List.size()); ++i) {
    const TRecTrend& r = List[size_t(i)];
    Grid->setItem(i, 0, cell(r.Name));
    if (!cars_) {
      Grid->setItem(i, 1, cell(rate(r.SCost1)));
      Grid->setItem(i, 2, cell(rate(r.SCost2)));
      Grid->setItem(i, 3, cell(rate(r.SCost3)));
    }
  }
  if (keep >= 0 && keep < Grid->rowCount()) Grid->setCurrentCell(keep, 0);
  drawing_ = false;
}

// ---- Carriers ----

TFormListCar::TFormListCar(QWidget* parent, const QString& dbPath) : QDialog(parent), book_(dbPath) {
  setObjectName(QStringLiteral("FormListCar"));
  setWindowTitle(QStringLiteral("Список перевозчиков"));
  resize(760, 420);
  auto* vl = new QVBoxLayout(this);
  LabInfo = new QLabel(this);
  vl->addWidget(LabInfo);
  Grid = new QTableWidget(0, 6, this);
  Grid->setHorizontalHeaderLabels({QStringLiteral("CodeCar"), QStringLiteral("Наименование перевозчика"),
                                   QStringLiteral("Водитель"), QStringLiteral("Марка автомобиля"),
                                   QStringLiteral("Номер автомобиля"), QStringLiteral("Телефон")});
  Grid->verticalHeader()->hide();
  Grid->setColumnWidth(1, 200);
  vl->addWidget(Grid, 1);
  auto* bar = new QHBoxLayout;
  ButAdd = new QPushButton(QStringLiteral("Добавить"), this);
  ButDel = new QPushButton(QStringLiteral("Удалить"), this);
  ButSelect = new QPushButton(QStringLiteral("Выбрать"), this);
  ButExit = new QPushButton(QStringLiteral("Выход"), this);
  bar->addWidget(ButAdd);
  bar->addWidget(ButDel);
  bar->addStretch();
  bar->addWidget(ButSelect);
  bar->addWidget(ButExit);
  vl->addLayout(bar);
  connect(ButAdd, &QPushButton::clicked, this, [this] { Add(); });
  connect(ButDel, &QPushButton::clicked, this, [this] {
    // With no carriers there is nothing to delete, so the question is skipped. DeleteCurrent
    // itself does not ask, so other callers must confirm first.
    if (List.empty()) return;
    if (MesQuestionWarn(QStringLiteral("Продолжить удаление ?"))) DeleteCurrent();
  });
  connect(ButSelect, &QPushButton::clicked, this, [this] { Select(); });
  connect(ButExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (!drawing_) CellEdited(it->row(), it->column(), it->text());
  });
}

void TFormListCar::showEvent(QShowEvent* e) {
  // The label and the rows are filled on showing, not in the constructor, so the caller can set
  // RecID and RecName between the two.
  LabInfo->setText(QString::number(RecID) + QLatin1Char(' ') + RecName);
  Reload();
  QDialog::showEvent(e);
}

void TFormListCar::Reload() {
  List = book_.Load();
  drawing_ = true;
  Grid->setRowCount(static_cast<int>(List.size()));
  for (int i = 0; i < static_cast<int>(List.size()); ++i) {
    const TRecInfoCar& r = List[size_t(i)];
    auto* code = cell(QString::number(r.CodeCar));
    // The code is the key that DeleteCurrent passes to the book, so its cell is read-only.
    code->setFlags(code->flags() & ~Qt::ItemIsEditable);
    Grid->setItem(i, 0, code);
    // This order must match the pointer array in CellEdited: text c is shown in column c + 1 and
    // written back through f[col - 1].
    const QString texts[] = {r.NameCar, r.NameDrive, r.CarTag, r.CarNum, r.Tel};
    for (int c = 0; c < 5; ++c) Grid->setItem(i, c + 1, cell(texts[c]));
  }
  drawing_ = false;
}

void TFormListCar::Add() {
  book_.Add();
  // Reading the book again gives the new row the code and place it has in storage.
  Reload();
}

void TFormListCar::DeleteCurrent() {
  const int row = Grid->currentRow();
  if (row < 0 || row >= static_cast<int>(List.size())) return;
  book_.Delete(List[size_t(row)].CodeCar);
  Reload();
}

void TFormListCar::CellEdited(int row, int col, const QString& text) {
  // Column 0 is refused, which keeps col - 1 within the five pointers; column 4 gives f[3], the
  // CarNum field.
  if (row < 0 || row >= static_cast<int>(List.size()) || col < 1 || col > 5) return;
  TRecInfoCar& r = List[size_t(row)];
  QString* f[] = {&r.NameCar, &r.NameDrive, &r.CarTag, &r.CarNum, &r.Tel};
  *f[col - 1] = text.trimmed();
  // Stored at once, without a reload: the record holds the trimmed text, while the cell shows what
  // was typed until the next Reload.
  book_.Write(r);
}

void TFormListCar::Select() {
  const int row = Grid->currentRow();
  // Cleared first, so an earlier choice does not survive when the list is now empty. The dialog is
  // accepted in that case too, so the caller has to check for ResCode 0.
  ResCode = 0;
  ResName.clear();
  ResNum.clear();
  if (!List.empty()) {
    // Without a current row the first carrier is taken: row -1 becomes index 0.
    const TRecInfoCar& r = List[size_t(row < 0 || row >= static_cast<int>(List.size()) ? 0 : row)];
    ResCode = r.CodeCar;
    ResName = r.NameCar;
    ResNum = r.CarNum;
  }
  // Callers through the window registry read the results by name.
  setProperty("ResCode", ResCode);
  setProperty("ResName", ResName);
  setProperty("ResNum", ResNum);
  accept();
}

// ---- Drivers and vehicles ----

TFormEditCarDrive::TFormEditCarDrive(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormEditCarDrive"));
  setWindowTitle(QStringLiteral("Список водителей и машин"));
  resize(900, 420);
  auto* vl = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  QAction* add = menu->addAction(QStringLiteral("Добавить водителя"));
  QAction* del = menu->addAction(QStringLiteral("Удалить водителя"));
  vl->setMenuBar(menu);
  Grid = new QTableWidget(0, 7, this);
  Grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Водитель"), QStringLiteral("Организация"),
                                   QStringLiteral("Марка автомобиля"), QStringLiteral("Рег.знак"),
                                   QStringLiteral("Грузоподъемность"), QStringLiteral("Привязка")});
  Grid->verticalHeader()->hide();
  for (int c = 1; c < 7; ++c) Grid->setColumnWidth(c, 140);
  vl->addWidget(Grid, 1);
  connect(add, &QAction::triggered, this, [this] { AddDriver(); });
  connect(del, &QAction::triggered, this, [this] { ToggleDriver(); });
  connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (!drawing_) CellEdited(it->row(), it->column(), it->text());
  });
  // Comes last because Reload needs Grid to exist.
  Reload();
}

void TFormEditCarDrive::Reload() {
  // Taken before the row count changes, so the user stays on the same row number after a reload.
  const int keep = Grid->currentRow();
  List = logisticsStorage().loadCarDrives();
  drawing_ = true;
  Grid->setRowCount(static_cast<int>(List.size()));
  // The number is the same colour written as blue, green, red: 0x4763FF holds 71, 99 and 255.
  const QColor red(255, 99, 71);  // 4678655
  for (int i = 0; i < static_cast<int>(List.size()); ++i) {
    const TRecCarDrive& r = List[size_t(i)];
    // Shows the row number and the record's ID: the third row with ID 57 reads "3 [57]".
    auto* head = cell(QString::number(i + 1) + QStringLiteral(" [") + QString::number(r.ID) + QLatin1Char(']'));
    head->setFlags(head->flags() & ~Qt::ItemIsEditable);
    Grid->setItem(i, 0, head);
    const QString texts[] = {r.DriveName, r.OrgName, r.CarName, r.CarNum, r.CarInfo, r.OrgInfo};
    for (int c = 0; c < 6; ++c) Grid->setItem(i, c + 1, cell(texts[c]));
    // The items are already in the grid, so setBackground emits itemChanged as well. Painting must
    // therefore finish before drawing_ is cleared, or it would save records.
    for (int c = 0; c < 7; ++c)
      if (r.FlagDel == 1) Grid->item(i, c)->setBackground(red);
  }
  if (keep >= 0 && keep < Grid->rowCount()) Grid->setCurrentCell(keep, 1);
  drawing_ = false;
}

void TFormEditCarDrive::AddDriver() {
  // The record is stored under a fresh ID before the reload, so the new row comes from storage
  // like the others.
  logisticsStorage().saveCarDrive(NewCarDrive(logisticsStorage().newUniverId()));
  Reload();
}

void TFormEditCarDrive::ToggleDriver() {
  const int row = Grid->currentRow();
  if (List.empty() || row < 0 || row >= static_cast<int>(List.size())) return;
  // The record is changed and saved, not taken out of the list. Reload then paints the row red if
  // FlagDel is 1.
  ToggleCarDrive(List[size_t(row)]);
  logisticsStorage().saveCarDrive(List[size_t(row)]);
  Reload();
}

void TFormEditCarDrive::CellEdited(int row, int col, const QString& text) {
  // Columns 1..6 map to f[0]..f[5], in the order of the texts in Reload; column 6 reaches OrgInfo.
  // The ID in column 0 is never written from the grid.
  if (row < 0 || row >= static_cast<int>(List.size()) || col < 1 || col > 6) return;
  TRecCarDrive& r = List[size_t(row)];
  QString* f[] = {&r.DriveName, &r.OrgName, &r.CarName, &r.CarNum, &r.CarInfo, &r.OrgInfo};
  *f[col - 1] = text.trimmed();
  logisticsStorage().saveCarDrive(r);
}

}  // namespace lmw
