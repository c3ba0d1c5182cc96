/*
 * Collects the conditions of a stock report from the window, runs the report object and shows its
 * text and, in the main window, its table. There the run goes from ReadConditions through
 * Rep->Work to LoadPrintFile and ShowGrid, so the report must have finished before either view is
 * filled. The zero stock window reuses the same widgets and Rep but replaces the run, and the
 * negative stock window runs a separate report. The table search works through the event filter,
 * StFind and findCol_, with row 0 of the grid showing the typed text.
 */
#include "reports/stock/ui/stock/FormRepOstBatch.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "reports/stock/ui/stock/StockNowVideo.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "common/Signals.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/windows/FormFind.h"
#include "model/clients/KlientLookup.h"
#include "shell/ParamRec.h"

namespace lmw::reports {

namespace {

// A chosen set outranks the code: with a non-empty set the label is "Выборка" even when sh is -1,
// and -1 gives "Все" only when the set is empty. A single account's name is cut to 40 characters.
QString accountLabel(int32_t sh, const KccSet& set) {
  if (set != KccSet{}) return QStringLiteral("Выборка");
  if (sh == -1) return QStringLiteral("Все");
  return NameKl(sh, false).left(40);
}

}  // namespace

TFormRepOstSpec::TFormRepOstSpec(QWidget* parent, std::unique_ptr<TRepOstSpec> rep)
    : TFormRepStB(parent), Rep(rep ? std::move(rep) : std::make_unique<TRepOstSpec>()) {
  setObjectName(QStringLiteral("FormRepOstSpec"));
  setWindowTitle(QStringLiteral("Остатки товаров на складе"));
  auto* sh = new QHBoxLayout;
  ButtonSh = new QPushButton(QStringLiteral("Учетный счет"), SheetOptions);
  ButtonSh->setObjectName(QStringLiteral("ButtonSh"));
  LabSh = new QLabel(SheetOptions);
  LabSh->setObjectName(QStringLiteral("LabSh"));
  sh->addWidget(ButtonSh);
  sh->addWidget(LabSh, 1);
  OptionsBox->addLayout(sh);
  GroupSek = new QGroupBox(SheetOptions);
  GroupSek->setObjectName(QStringLiteral("GroupSek"));
  auto* gs = new QHBoxLayout(GroupSek);
  gs->addWidget(new QLabel(QStringLiteral("Только секция"), GroupSek));
  EdSelSek = new QLineEdit(GroupSek);
  EdSelSek->setObjectName(QStringLiteral("EdSelSek"));
  gs->addWidget(EdSelSek);
  OptionsBox->addWidget(GroupSek);
  GroupDat = new QGroupBox(SheetOptions);
  GroupDat->setObjectName(QStringLiteral("GroupDat"));
  auto* gd = new QHBoxLayout(GroupDat);
  gd->addWidget(new QLabel(QStringLiteral("Дата продажи"), GroupDat));
  MEDatSale = new QLineEdit(GroupDat);
  MEDatSale->setObjectName(QStringLiteral("MEDatSale"));
  MEDatSale->setInputMask(QStringLiteral("99.99.99"));
  gd->addWidget(MEDatSale);
  OptionsBox->addWidget(GroupDat);

  SheetGrid = new QWidget(PCReport);
  SheetGrid->setObjectName(QStringLiteral("SheetGrid"));
  auto* gl = new QVBoxLayout(SheetGrid);
  StGrid = new QTableWidget(SheetGrid);
  StGrid->setObjectName(QStringLiteral("StGrid"));
  StGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGrid->horizontalHeader()->hide();
  StGrid->verticalHeader()->hide();
  StGrid->installEventFilter(this);
  gl->addWidget(StGrid);
  PCReport->addTab(SheetGrid, QStringLiteral("Табличный вид"));
  connect(StGrid, &QTableWidget::currentCellChanged, this,
          [this](int row, int col, int, int) { StGridSelectCell(col, row); });
  connect(ButtonSh, &QPushButton::clicked, this, [this] { ButtonShClick(); });

  // Must come before the two fields below, which show the report's starting account and sale date.
  Rep->FormCreate();
  LabSh->setText(NameKl(Rep->Sh, false).left(40));
  MEDatSale->setText(DateToShortStr(Rep->DatSale));
  FormCreate();
}

TFormRepOstSpec::~TFormRepOstSpec() = default;

void TFormRepOstSpec::ButtonShClick() {
  TFindCounterparties* dir = FindCounterparties();
  if (!dir) return;
  const int32_t code = dir->ChooseCode(1);
  // Codes from -1 (all accounts) to KSMax are accepted. Any other result, -2 for instance, returns
  // before anything is changed, so the earlier account, set and label stay together.
  if (code < -1 || code > globals().KSMax) return;
  Rep->Sh = code;
  Rep->ShSet = CurParamRec().h_set;
  LabSh->setText(accountLabel(Rep->Sh, Rep->ShSet));
}

void TFormRepOstSpec::ReadConditions() {
  Rep->DatSale = Rep->ReadDatSale(MEDatSale->text());
  // isHidden tells whether the group itself was hidden, while isVisible would also be false when
  // the window or its tab is not shown. Windows that hide GroupSek thus pass -1 whatever the field
  // holds.
  Rep->SelSek = !GroupSek->isHidden() ? TRepOstSpec::ReadSelSek(EdSelSek->text()) : -1;
  Rep->ComponentName = objectName();
}

QString TFormRepOstSpec::InfoLog() { return Rep->InfoLog(); }

void TFormRepOstSpec::Work() {
  ReadConditions();
  const DumaHooks duma = MakeDumaHooks(this);
  Rep->video = duma.video;
  Rep->progress = [p = duma.percent](int, int percent) { p(percent); };
  Rep->Work();
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
  ShowGrid();
}

void TFormRepOstSpec::ShowGrid() {
  const RepGrid& g = Rep->StGrid;
  StGrid->clear();
  StGrid->setRowCount(g.rows);
  StGrid->setColumnCount(g.cols);
  for (int c = 0; c < g.cols; ++c) StGrid->setColumnWidth(c, g.width(c));
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      auto* it = new QTableWidgetItem(g.cell(c, r));
      const QString& t = g.cell(c, r);
      // Row 0 stays unpainted, as the search text is shown there. Red is tested first, so a cell
      // with both "<*" and "<П>" turns red.
      if (r > 0 && (t.contains(QStringLiteral("Б>")) || t.contains(QStringLiteral("<*"))))
        it->setBackground(Qt::red);
      else if (r > 0 && t.contains(QStringLiteral("<П>")))
        it->setBackground(Qt::yellow);
      StGrid->setItem(r, c, it);
    }
}

// Only columns 1 and 2 can be searched. The collected text is echoed in row 0 of the current
// column, an empty text stops before the lookup, and a miss signals an error and leaves the cursor
// where it was.
void TFormRepOstSpec::StGridKeyPress(QChar ch, bool backspace) {
  const int col = StGrid->currentColumn();
  if (col != 1 && col != 2) return;
  StFind.key(ch, backspace);
  if (QTableWidgetItem* h = StGrid->item(0, col)) h->setText(StFind.text);
  if (StFind.text.isEmpty()) return;
  const int row = StFind.find(Rep->StGrid, col);
  if (row < 0) {
    SignalFindError();
    return;
  }
  // Set before the cursor moves: setCurrentCell can fire currentCellChanged, which calls
  // StGridSelectCell, and with an equal column that returns at once and keeps the typed text for
  // the next key.
  findCol_ = col;
  StGrid->setCurrentCell(row, col);
}

// Moving within a column keeps the search. Entering another one drops the text and blanks both
// search cells, so going from column 1 to 2 starts anew.
void TFormRepOstSpec::StGridSelectCell(int col, int) {
  if (col == findCol_) return;
  findCol_ = col;
  StFind.text.clear();
  for (int c : {1, 2})
    if (QTableWidgetItem* h = StGrid->item(0, c)) h->setText(QString());
}

bool TFormRepOstSpec::eventFilter(QObject* o, QEvent* e) {
  if (o == StGrid && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const int col = StGrid->currentColumn();
    // Up and Down go on to the table so that the cursor can still be moved. For the keys taken
    // here, returning true keeps the table from handling them a second time.
    if ((col == 1 || col == 2) && (!k->text().isEmpty() || k->key() == Qt::Key_Backspace) &&
        k->key() != Qt::Key_Up && k->key() != Qt::Key_Down) {
      StGridKeyPress(k->text().isEmpty() ? QChar() : k->text().at(0), k->key() == Qt::Key_Backspace);
      return true;
    }
  }
  return TFormRepStB::eventFilter(o, e);
}

TFormRepOstNil::TFormRepOstNil(QWidget* parent) : TFormRepOstSpec(parent, std::make_unique<TRepOstNil>()) {
  setObjectName(QStringLiteral("FormRepOstNil"));
  setWindowTitle(QStringLiteral("Нулевые и единичные остатки товаров"));
  auto* box = new QGroupBox(QStringLiteral("Вид отчета"), SheetOptions);
  box->setObjectName(QStringLiteral("GroupVid"));
  auto* l = new QHBoxLayout(box);
  ComBoxVid = new QComboBox(box);
  ComBoxVid->setObjectName(QStringLiteral("ComBoxVid"));
  ComBoxVid->addItems({QStringLiteral("Нулевые остатки"), QStringLiteral("Единичные остатки"),
                       QStringLiteral("Единичные остатки по минимальному остатку")});
  l->addWidget(ComBoxVid);
  OptionsBox->insertWidget(0, box);
  GroupSek->hide();
  // removeTab takes the page off without deleting it, so SheetGrid and StGrid remain valid
  // pointers.
  PCReport->removeTab(PCReport->indexOf(SheetGrid));
}

// Sets the conditions itself instead of calling ReadConditions, and fills no grid because its tab
// was removed.
void TFormRepOstNil::Work() {
  Nil().Vid = ComBoxVid->currentIndex();
  Rep->DatSale = Rep->ReadDatSale(MEDatSale->text());
  Rep->ComponentName = objectName();
  Rep->video = MakeDumaHooks(this).video;
  Rep->Work();
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
}

TFormRepNegativ::TFormRepNegativ(QWidget* parent) : TFormRepStB(parent) {
  setObjectName(QStringLiteral("FormRepNegativ"));
  setWindowTitle(QStringLiteral("Список товаров с отрицательным количеством"));
  FormCreate();
}

void TFormRepNegativ::Work() {
  Rep.ComponentName = objectName();
  Rep.video = MakeDumaHooks(this).video;
  Rep.Work();
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
}

}  // namespace lmw::reports
