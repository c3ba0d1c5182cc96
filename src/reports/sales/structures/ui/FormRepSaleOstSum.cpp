/*
 * Runs a window with a summary of sales and stock by sums, a detailed list of goods, a table of
 * stock over six dates and a settings page. The tables are drawn from collections in Rep: a Build
 * method is called first, then a show method copies the result into cells. The refresh button
 * picks the report by the open tab, and a double click on a summary row builds the detail of that
 * line. Plan cells go the other way, from the table through planEdited into Rep, and filling_
 * keeps the program's own writes from being taken for edits.
 */
#include "reports/sales/structures/ui/FormRepSaleOstSum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/dates/FormatSettings.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "model/clients/KlientLookup.h"
#include "common/ui/grids/GridExport.h"
#include "platform/sys/Clock.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/ui/SalesControls.h"
#include "reports/sales/structures/ui/SettingLinesEdit.h"
#include "reports/stock/ui/moves/FormRepMove.h"

namespace lmw::reports {

namespace {

// The number of widths is the number of columns, so a new column needs a width here as well as its
// heading and its cell. The table starts read-only with whole rows selected; SGRep changes both
// afterwards.
QTableWidget* listGrid(QWidget* parent, const char* name, std::initializer_list<int> widths) {
  auto* g = named(new QTableWidget(0, int(widths.size()), parent), name);
  g->verticalHeader()->hide();
  g->verticalHeader()->setDefaultSectionSize(15 + 6);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  int c = 0;
  for (int w : widths) g->setColumnWidth(c++, w);
  return g;
}

// The new item belongs to nobody until setItem gives it to a table, which from then on owns it and
// deletes it when another item takes its place.
QTableWidgetItem* cell(const QString& text, bool right) {
  auto* it = new QTableWidgetItem(text);
  if (right) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return it;
}

QString num(double x) { return FmtKolZero(1, 0, QStringLiteral("0"), x); }

// Gives a table its two exports and opens the menu on a right click. With owner as the context,
// the connections end when the window is destroyed.
void addExports(QMenu* m, QWidget* owner, QTableWidget* grid) {
  m->addAction(QStringLiteral("Экспорт в Excel"), owner, [grid, owner] { ExportGridToExcel(grid, owner); });
  m->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"), owner, [grid, owner] {
    // The snapshot is a copy, so trimming its texts leaves the table on screen as it is.
    GridSnapshot g = SnapshotOfView(*grid);
    for (QString& t : g.texts) t = t.trimmed();
    ExportGridToCalc(g, owner);
  });
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // A table reports the click position in the coordinates of its viewport, so the viewport has to
  // translate it to the screen.
  QObject::connect(grid, &QWidget::customContextMenuRequested, owner,
                   [m, grid](const QPoint& p) { m->popup(grid->viewport()->mapToGlobal(p)); });
}

}  // namespace

TFormRepSaleOstSum::TFormRepSaleOstSum(QWidget* owner)
    : TFormFundament(owner), Rep(std::make_unique<TRepSaleOstSum>()) {
  setObjectName(QStringLiteral("FormRepSaleOstSum"));
  setWindowTitle(QStringLiteral("Анализ продаж и остатков по суммам"));
  auto* l = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* days = new QHBoxLayout;
  days->addWidget(new QLabel(QStringLiteral("Кол-во дней"), this));
  EdDayCount = named(new QLineEdit(QStringLiteral("30"), this), "EdDayCount");
  EdDayCount->setMaximumWidth(60);
  days->addWidget(EdDayCount);
  days->addStretch(1);
  left->addLayout(days);
  auto* box = new QGroupBox(QStringLiteral("Учетные счета"), this);
  auto* bl = new QVBoxLayout(box);
  CLBoxBO = named(new QListWidget(box), "CLBoxBO");
  bl->addWidget(CLBoxBO);
  left->addWidget(box, 1);
  CBoxFlagMove = named(new QCheckBox(QStringLiteral("продажи с учетом перемещения"), this), "CBoxFlagMove");
  left->addWidget(CBoxFlagMove);
  left->addWidget(new QLabel(QStringLiteral("Производитель"), this));
  ComBoxPost = named(new QComboBox(this), "ComBoxPost");
  ComBoxPost->setMaxVisibleItems(24);
  left->addWidget(ComBoxPost);
  ButRef = named(new QPushButton(QStringLiteral("Обновить"), this), "ButRef");
  left->addWidget(ButRef);
  l->addLayout(left);

  auto* right = new QVBoxLayout;
  LabInfo1 = named(new QLabel(QStringLiteral("***"), this), "LabInfo1");
  right->addWidget(LabInfo1);
  PageC = named(new QTabWidget(this), "PageC");
  SGRep = listGrid(this, "SGRep", {250, 90, 90, 70, 90, 90, 70});
  // The plan is typed straight into this table, so editing is allowed here in general; showSummary
  // then locks the cells that Rep->Editable refuses.
  SGRep->setEditTriggers(QAbstractItemView::AllEditTriggers);
  SGRep->setSelectionBehavior(QAbstractItemView::SelectItems);
  SGRep->horizontalHeader()->hide();
  PageC->addTab(SGRep, QStringLiteral("Общий отчет"));
  StGRepDetal = listGrid(this, "StGRepDetal", {300, 80, 80, 80, 50, 65, 65});
  StGRepDetal->setHorizontalHeaderLabels({QStringLiteral("Наименование товара"), QStringLiteral("Продажи"),
                                          QStringLiteral("Остатки"), QStringLiteral("Покупки"),
                                          QStringLiteral("Ост. в днях"), QStringLiteral("Ост.кол-во"),
                                          QStringLiteral("Прод.кол-во")});
  PageC->addTab(StGRepDetal, QStringLiteral("Детальный отчет"));
  StGRepDynam = listGrid(this, "StGRepDynam", {250, 300, 70, 70, 70, 70, 70, 70});
  PageC->addTab(StGRepDynam, QStringLiteral("Динамика остатков"));
  auto* setup = new QWidget(this);
  auto* sl = new QVBoxLayout(setup);
  ValEdit = new SettingLinesEdit(QStringLiteral("Товарная группа"), QStringLiteral("Список кодов"), setup);
  sl->addWidget(ValEdit, 1);
  auto* shl = new QHBoxLayout;
  shl->addWidget(new QLabel(QStringLiteral("Учетные счета складов"), setup));
  EdSh = named(new QLineEdit(setup), "EdSh");
  shl->addWidget(EdSh, 1);
  BSave = named(new QPushButton(QStringLiteral("Сохранить настройки"), setup), "BSave");
  shl->addWidget(BSave);
  sl->addLayout(shl);
  auto* prep = new QGroupBox(QStringLiteral("Подготовка данных"), setup);
  auto* pl = new QGridLayout(prep);
  CBoxBegin = named(new QCheckBox(prep), "CBoxBegin");
  CBoxBegin->setChecked(true);
  DTPBegin = named(new QDateEdit(prep), "DTPBegin");
  CBoxEnd = named(new QCheckBox(prep), "CBoxEnd");
  CBoxEnd->setChecked(true);
  DTPEnd = named(new QDateEdit(prep), "DTPEnd");
  for (QDateEdit* d : {DTPBegin, DTPEnd}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  // Both boxes are checked above and a date field starts enabled, so they agree before the first
  // toggle is sent.
  connect(CBoxBegin, &QCheckBox::toggled, DTPBegin, &QWidget::setEnabled);
  connect(CBoxEnd, &QCheckBox::toggled, DTPEnd, &QWidget::setEnabled);
  CBoxInit = named(new QCheckBox(QStringLiteral("Нач.остатки"), prep), "CBoxInit");
  ButPrepare = named(new QPushButton(QStringLiteral("Выполнить"), prep), "ButPrepare");
  pl->addWidget(CBoxBegin, 0, 0);
  pl->addWidget(DTPBegin, 0, 1);
  pl->addWidget(CBoxEnd, 0, 2);
  pl->addWidget(DTPEnd, 0, 3);
  pl->addWidget(CBoxInit, 0, 4);
  pl->addWidget(ButPrepare, 0, 5);
  sl->addWidget(prep);
  PageC->addTab(setup, QStringLiteral("Настройки"));
  right->addWidget(PageC, 1);
  l->addLayout(right, 1);

  PMenuRep = named(new QMenu(this), "PMenuRep");
  addExports(PMenuRep, this, SGRep);
  PMenuDetal = named(new QMenu(this), "PMenuDetal");
  addExports(PMenuDetal, this, StGRepDetal);
  PMenuDynam = named(new QMenu(this), "PMenuDynam");
  addExports(PMenuDynam, this, StGRepDynam);
  PMenuDynam->addSeparator();
  PMenuDynam->addAction(QStringLiteral("Карточка перемещений товара"), this, [this] { MenuMoveTClick(); })
      ->setObjectName(QStringLiteral("MenuMoveT"));

  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  connect(BSave, &QPushButton::clicked, this, [this] { BSaveClick(); });
  connect(ButPrepare, &QPushButton::clicked, this, [this] { ButPrepareClick(); });
  connect(SGRep, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { SGRepDblClick(r); });
  // This signal comes for changes made by code as well as by the user, which is why planEdited
  // looks at filling_ first.
  connect(SGRep, &QTableWidget::cellChanged, this, [this](int r, int c) { planEdited(r, c); });

  // FormCreate: the settings lines, then the account list kept with them.
  TSettingLines lines;
  // The stored accounts are read only when the settings file loads; otherwise the lines and the
  // account field stay as they were created. The first function given to RunTwin is empty, so on
  // that way the field stays blank too.
  if (LoadSettingLines(SettingsFile(), lines)) {
    ValEdit->setLines(lines);
    salesRepStorage().RunTwin([] {}, [&] { EdSh->setText(TRepSaleOstSum::StoredAccounts()); });
  }
  // Read back from the editor, so Rep starts with the same lines the user sees. This must precede
  // fillProducers, which takes its names from Rep->Lines, just as fillAccounts needs EdSh to be
  // set.
  Rep->Lines = ValEdit->lines();
  fillAccounts();
  Rep->StSh.clear();
  PageC->setCurrentIndex(0);
  const QDate today = sys::clock().today();
  // The preparation period starts as the last 45 days: on 15 February it begins on 1 January.
  DTPBegin->setDate(today.addDays(-45));
  DTPEnd->setDate(today);
  fillProducers();
  resize(1100, 650);
  FormCreate();
}

TFormRepSaleOstSum::~TFormRepSaleOstSum() = default;

void TFormRepSaleOstSum::fillAccounts() {
  CLBoxBO->clear();
  for (int code : TRepSaleOstSum::AccountCodes(EdSh->text())) {
    auto* it = new QListWidgetItem(NameKl(code, false), CLBoxBO);
    // The list shows the name alone, so the account code travels with the item; takeAccounts and
    // ButRefClick read it from there.
    it->setData(Qt::UserRole, code);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
}

void TFormRepSaleOstSum::fillProducers() {
  ComBoxPost->clear();
  QStringList names{TRepSaleOstSum::kAll};
  // The keys are trimmed for the list, so the producer name given to BuildDynamics has no outer
  // spaces.
  for (const TSettingLine& x : Rep->Lines) names << x.key.trimmed();
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  ComBoxPost->addItems(names);
  ComBoxPost->setCurrentIndex(0);
}

// Rebuilds the account string from the ticked items, with a semicolon before each code: accounts 5
// and 12 give ";5;12", and no ticks give an empty string. The old value is cleared first because
// the codes are appended.
void TFormRepSaleOstSum::takeAccounts() {
  Rep->StSh.clear();
  for (int i = 0; i < CLBoxBO->count(); ++i)
    if (CLBoxBO->item(i)->checkState() == Qt::Checked)
      Rep->StSh += QLatin1Char(';') + QString::number(CLBoxBO->item(i)->data(Qt::UserRole).toInt());
  Rep->FlagMove = CBoxFlagMove->isChecked();
}

void TFormRepSaleOstSum::ButRefClick() {
  salesRepStorage().RunTwin([] { WarnDatabaseOnly(); }, [&] {
    // The lines are saved and read back before anything is built, so a refresh works with the
    // settings now in the editor, and those also stay in the file.
    ValEdit->saveTo(SettingsFile());
    Rep->Lines = ValEdit->lines();
    Rep->progress = RunProgress(this);
    takeAccounts();
    // The open tab chooses the work: the dynamics tab builds only its own table, while any other
    // tab builds the summary and redraws the detail too.
    if (PageC->currentWidget() == StGRepDynam) {
      std::vector<int> accounts;
      for (int i = 0; i < CLBoxBO->count(); ++i)
        if (CLBoxBO->item(i)->checkState() == Qt::Checked) accounts.push_back(CLBoxBO->item(i)->data(Qt::UserRole).toInt());
      // No tick means all the listed accounts: with three in the list and none ticked, three codes
      // are passed.
      if (accounts.empty())
        for (int i = 0; i < CLBoxBO->count(); ++i) accounts.push_back(CLBoxBO->item(i)->data(Qt::UserRole).toInt());
      Rep->BuildDynamics(accounts, ComBoxPost->currentText());
      showDynamics();
      // Leaves only the function given to RunTwin, which is enough to skip the summary below.
      return;
    }
    const int n = TRepSaleOstSum::DayCount(EdDayCount->text());
    // Writes the number really used back into the field, so the user sees the day count the report
    // was built for.
    EdDayCount->setText(QString::number(n));
    Rep->BuildSummary(n);
    LabInfo1->setText(TRepSaleOstSum::LabInfo(Rep->M0, Rep->M1, Rep->S));
    showSummary();
    showDetail();
  });
}

// The lines and the accounts are stored separately, and the lines go first, so a failure with the
// accounts does not undo them.
void TFormRepSaleOstSum::BSaveClick() {
  ValEdit->saveTo(SettingsFile());
  QString error;
  if (!TRepSaleOstSum::StoreAccounts(EdSh->text(), error))
    ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Список счетов не сохранен: ") + error, MsgIcon::Error});
}

void TFormRepSaleOstSum::ButPrepareClick() {
  salesRepStorage().RunTwin([] {}, [&] {
    Rep->progress = RunProgress(this);
    // A box without a mark sends 0 in place of its date. With just the end box cleared, b is the
    // chosen date and e is 0.
    const TDateTime b = CBoxBegin->isChecked() ? fromQDate(DTPBegin->date()) : 0;
    const TDateTime e = CBoxEnd->isChecked() ? fromQDate(DTPEnd->date()) : 0;
    if (!Rep->PrepareTurnover(b, e, CBoxInit->isChecked()))
      ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Данные не подготовлены."), MsgIcon::Error});
  });
}

void TFormRepSaleOstSum::SGRepDblClick(int row) {
  // Rows 1 up to the number of lines can have a detail: with 3 lines, rows 1 to 3 pass, while row
  // 0 and row 4 are refused. The check against Summary keeps the index below within its size.
  if (row < 1 || row > int(Rep->Lines.size()) || size_t(row) >= Rep->Summary.size()) return;
  const QString name = Rep->Summary[size_t(row)][0];
  if (name.isEmpty()) return;
  // The line is found by its name, so the row number need not match its place in Lines. A line
  // without codes is passed over, and when none fits, the detail stays as it was.
  for (const TSettingLine& x : Rep->Lines)
    if (x.key == name && !x.codes.isEmpty()) {
      Rep->progress = RunProgress(this);
      Rep->BuildDetail(x.codes);
      showDetail();
      PageC->setCurrentWidget(StGRepDetal);
      return;
    }
}

void TFormRepSaleOstSum::showSummary() {
  // Each setItem below sends cellChanged; without the flag, filling the table would store its
  // editable cells as new plans.
  filling_ = true;
  SGRep->setRowCount(int(Rep->Summary.size()));
  for (int r = 0; r < int(Rep->Summary.size()); ++r)
    for (int c = 0; c < 7; ++c) {
      // value() gives an empty text for a column the row does not have, so all seven cells get an
      // item and planEdited finds one in the cell it is called for.
      QTableWidgetItem* it = cell(Rep->Summary[size_t(r)].value(c), r > 0 && c > 0);
      if (!Rep->Editable(r, c)) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
      SGRep->setItem(r, c, it);
    }
  filling_ = false;
}

// An accepted plan keeps the typed text. A refused one is put back from Summary, with a message
// only if SetPlan gave an error text.
void TFormRepSaleOstSum::planEdited(int row, int col) {
  if (filling_ || !Rep->Editable(row, col)) return;
  QString error;
  if (Rep->SetPlan(row, SGRep->item(row, col)->text(), error)) return;
  if (!error.isEmpty())
    ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("План не сохранен: ") + error, MsgIcon::Error});
  // setText sends cellChanged again, and the flag stops that call from trying to store the
  // restored text.
  filling_ = true;
  SGRep->item(row, col)->setText(Rep->Summary[size_t(row)][col]);
  filling_ = false;
}

void TFormRepSaleOstSum::showDetail() {
  StGRepDetal->setRowCount(int(Rep->Detail.size()));
  int r = 0;
  for (const TRecOstSale& x : Rep->Detail) {
    // Days of stock are the stock sum divided by the average sales of a day. With a stock of 600
    // and sales of 300 over 30 days, a day sells 10 and the stock lasts 60 days. Sales of
    // practically zero leave the cell blank and avoid the division.
    const QString days = std::abs(x.SaleSum) < 1e-12 ? QString() : num(x.OstSum / (x.SaleSum / Rep->N));
    // The order must follow the headings set in the constructor, since the position here is the
    // column number.
    const QString texts[] = {x.Name, num(x.SaleSum), num(x.OstSum), num(x.PrSum), days, num(x.OstCount), num(x.SaleCount)};
    for (int c = 0; c < 7; ++c) StGRepDetal->setItem(r, c, cell(texts[c], c > 0));
    ++r;
  }
}

// Expects BuildDynamics to have run, because the dates in the headings come from it. Dates and
// values are used from index 1 to 6; after the two text columns, value i stands in column i + 1,
// so the sixth fills column 7, the last one.
void TFormRepSaleOstSum::showDynamics() {
  QStringList heads{QStringLiteral("Производитель"), QStringLiteral("Наименование товара")};
  for (int i = 1; i <= 6; ++i) heads << ProgramDateText(fromQDate(Rep->DynDates[size_t(i)]));
  StGRepDynam->setHorizontalHeaderLabels(heads);
  StGRepDynam->setRowCount(int(Rep->Dynam.size()));
  int r = 0;
  for (const TRecDynamOst& x : Rep->Dynam) {
    StGRepDynam->setItem(r, 0, cell(x.PostName, false));
    // The code in brackets tells goods of the same name apart: code 417 is shown as "name [417]".
    StGRepDynam->setItem(r, 1, cell(x.TovName + QStringLiteral(" [") + QString::number(x.Code) + QLatin1Char(']'), false));
    for (int i = 1; i <= 6; ++i) {
      QTableWidgetItem* it = cell(x.OstInDaySt(i), true);
      // The report chooses the shade and the window only turns it into a colour; Window keeps the
      // normal background of the table.
      switch (TRepSaleOstSum::CellShade(x, i)) {
        case TRepSaleOstSum::Shade::Aqua: it->setBackground(QColor(0, 255, 255)); break;
        case TRepSaleOstSum::Shade::Tomato: it->setBackground(QColor(255, 99, 71)); break;
        case TRepSaleOstSum::Shade::Yellow: it->setBackground(QColor(255, 255, 0)); break;
        case TRepSaleOstSum::Shade::Window: break;
      }
      StGRepDynam->setItem(r, i + 1, it);
    }
    ++r;
  }
}

void TFormRepSaleOstSum::MenuMoveTClick() {
  const int r = StGRepDynam->currentRow();
  // The table is filled in the order of Dynam, so the row is also the index there; sorting the
  // table would break this. With no current cell the row is -1.
  if (Rep->Dynam.empty() || r < 0 || r >= int(Rep->Dynam.size())) return;
  const TRecDynamOst& x = Rep->Dynam[size_t(r)];
  ShowRepMoveT(x.TovName, x.Code, 1);
}

}  // namespace lmw::reports
