/*
 * Runs the goods movement card and the distribution, order and reservation cards built on it. The
 * base constructor creates the controls around a core object, and the derived cards pass another
 * core and then hide what they do not use. A goods choice goes straight into the core through
 * SetGoods, while the other options are copied by take() at the start of a run. The core then
 * leaves a print file, which is loaded as text, and a grid, which is shown only where withGrid_
 * allows it. The goods chooser and the pointer to the last modal card are shared by the whole
 * program.
 */
#include "reports/stock/ui/moves/FormRepMove.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "goods/ListBz.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepStorage.h"
#include "reports/stock/moves/RepMoveCards.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsGoods.h"

namespace lmw::reports {

namespace {

// Being a function-local static, the chooser is constructed at its first use and can be installed
// at any moment of the start-up.
RepGoodsPick& goodsPick() {
  static RepGoodsPick p;
  return p;
}

// QPointer turns null by itself when the window is destroyed, so a closed card leaves no dangling
// pointer.
QPointer<TFormRepMove>& moveT() {
  static QPointer<TFormRepMove> w;
  return w;
}

}  // namespace

// Replaces the chooser for all cards, open ones included; an empty function brings back the
// registry's goods list.
void SetRepGoodsPick(RepGoodsPick pick) { goodsPick() = std::move(pick); }

TFormRepMove::TFormRepMove(QWidget* parent, std::unique_ptr<TRepMove> core, const QString& name,
                           const QString& caption)
    : TFormRepStandart(parent), Card(core ? std::move(core) : std::make_unique<TRepMove>()) {
  setObjectName(name);
  setWindowTitle(caption);
  auto* goods = new QHBoxLayout;
  BTov = new QPushButton(QStringLiteral("Товар"), SheetOptions);
  BTov->setObjectName(QStringLiteral("BTov"));
  LabTov = new QLabel(QStringLiteral("*****"), SheetOptions);
  LabTov->setObjectName(QStringLiteral("LabTov"));
  goods->addWidget(BTov);
  goods->addWidget(LabTov, 1);
  OptionsBox->addLayout(goods);
  GroupBox2 = new QGroupBox(SheetOptions);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* g = new QGridLayout(GroupBox2);
  int row = 0;
  // The row counter is captured by reference and moves on with each box, so the order of the calls
  // is the order on the page.
  auto box = [&](const char* objName, const QString& text) {
    auto* c = new QCheckBox(text, GroupBox2);
    c->setObjectName(QString::fromLatin1(objName));
    g->addWidget(c, row++, 0, 1, 2);
    return c;
  };
  CBoxMP = box("CBoxMP", QStringLiteral("Кол-во в дополнительных единицах (МП)"));
  CBoxDat = box("CBoxDat", QStringLiteral("Игнорировать даты"));
  CBoxDatR = box("CBoxDatR", QStringLiteral("Показывать даты реализации"));
  CBoxCen = box("CBoxCen", QStringLiteral("Показывать цены"));
  ComBoxCen = new QComboBox(GroupBox2);
  ComBoxCen->setObjectName(QStringLiteral("ComBoxCen"));
  ComBoxCen->addItems({QStringLiteral("учетные"), QStringLiteral("закупочные"), QStringLiteral("розничные")});
  // The position in this list is what the core receives as CenIndex: 0 to 2 are the three named
  // prices, and extra price i sits at i + 2, so "доп.цен 1" is 3 and "доп.цен 14" is 16. Inserting
  // or reordering entries changes which price the core is asked for.
  for (int i = 1; i <= 14; ++i) ComBoxCen->addItem(QStringLiteral("доп.цен %1").arg(i));
  ComBoxCen->setCurrentIndex(0);
  g->addWidget(ComBoxCen, row++, 0, 1, 2);
  CBoxRealDat = box("CBoxRealDat", QStringLiteral("Показать реальные даты"));
  CBoxRealDatSort = box("CBoxRealDatSort", QStringLiteral("Сортировка по реальным датам"));
  CBoxRealDatSort->setEnabled(false);
  CBoxRePr = box("CBoxRePr", QStringLiteral("Не показывать переоценки"));
  Label3 = new QLabel(QStringLiteral("Секция"), GroupBox2);
  Label3->setObjectName(QStringLiteral("Label3"));
  EdSelSek = new QLineEdit(GroupBox2);
  EdSelSek->setObjectName(QStringLiteral("EdSelSek"));
  g->addWidget(Label3, row, 0);
  g->addWidget(EdSelSek, row++, 1);
  GBoxSize = new QGroupBox(QStringLiteral("Размер"), GroupBox2);
  GBoxSize->setObjectName(QStringLiteral("GBoxSize"));
  CBoxSize = new QComboBox(GBoxSize);
  CBoxSize->setObjectName(QStringLiteral("CBoxSize"));
  (new QHBoxLayout(GBoxSize))->addWidget(CBoxSize);
  g->addWidget(GBoxSize, row++, 0, 1, 2);
  // The program has no sizes switch on: the size choice stays hidden and
  // every size is taken.
  GBoxSize->setVisible(false);
  CBoxGrT = box("CBoxGrT", QStringLiteral("Показывать товарную группу"));
  CBoxItDoc = box("CBoxItDoc", QStringLiteral("Показывать архивные номера "));
  CBoxPrOnly = box("CBoxPrOnly", QStringLiteral("Показывать только приходы"));
  OptionsBox->addWidget(GroupBox2);
  connect(BTov, &QPushButton::clicked, this, [this] { BTovClick(); });
  connect(CBoxRealDat, &QCheckBox::toggled, this, [this] { CBoxRealDatClick(); });
  // The grid: a double click or "Показать документ" opens the row's document.
  auto* sep = new QAction(QStringLiteral("-"), StGrid);
  sep->setObjectName(QStringLiteral("N1"));
  sep->setSeparator(true);
  MenuVideo = new QAction(QStringLiteral("Показать документ"), StGrid);
  MenuVideo->setObjectName(QStringLiteral("MenuVideo"));
  MenuVideo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  MenuVideo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  StGrid->addAction(sep);
  StGrid->addAction(MenuVideo);
  StGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(MenuVideo, &QAction::triggered, this, [this] { MenuVideoClick(); });
  connect(StGrid, &QTableWidget::cellDoubleClicked, this, [this] { MenuVideoClick(); });
  connect(PCReport, &QTabWidget::currentChanged, this, [this](int now) {
    // The signal carries only the new page, so the old one is remembered here. It is updated
    // before the run, so that a page change made during the run compares against the right page.
    // With the conditions on page 0, going from 0 to 1 runs the report and going from 1 to 2 does
    // not.
    const int before = lastPage_;
    lastPage_ = now;
    if (PCReport->widget(before) == SheetOptions && PCReport->widget(now) != SheetOptions) ButtonWorkClick();
  });
  PrintFN = QStringLiteral("kart-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  // FormCreate may have restored the boxes without a toggled signal, so the sort box is brought
  // into line with the real dates box explicitly.
  CBoxRealDatClick();
  // The archive numbers come from the data folder's files: a card read from
  // the database starts without them.
  repStorage().RunTwin([] {}, [&] { CBoxItDoc->setChecked(false); });
  CBoxDatR->setEnabled(globals().VideoDate);
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepMove::SetGoods(double model, const QString& name, double mip) {
  Card->Model = model;
  Card->ModelName = name;
  // A zero or negative pack quantity becomes 1: 12 stays 12, 0 gives 1.
  Card->BzMip = mip > 0 ? mip : 1;
  LabTov->setText(name);
}

void TFormRepMove::BTovClick() {
  Baz b;
  if (goodsPick()) {
    // A cancelled choice returns before SetGoods, so the goods item chosen earlier stays.
    if (!goodsPick()(this, b)) return;
  } else {
    // The goods list leaves its choice in the program's goods choice, in
    // either storage mode.
    QObject* w = shell::windowRegistry().create({QStringLiteral("TFormListBz"), 8, QString(), this, {}});
    if (!w || shell::ShowWindowModal(w) != QDialog::Accepted) return;
    b = goods::goodsChoice().ChosenBaz;
  }
  SetGoods(b.model(), TrimStrMode(b.name(), 5) + QLatin1Char(' ') + b.name5(), b.mip());
}

void TFormRepMove::CBoxRealDatClick() {
  CBoxRealDatSort->setEnabled(CBoxRealDat->isChecked());
  // The sort is also unchecked, since take() reads its state without looking at whether it is
  // enabled.
  if (!CBoxRealDat->isChecked()) CBoxRealDatSort->setChecked(false);
}

void TFormRepMove::take() {
  TRepMove& c = *Card;
  c.CBoxMP = CBoxMP->isChecked();
  c.CBoxDat = CBoxDat->isChecked();
  // The box can be checked yet disabled when the program's VideoDate is off, so both states are
  // tested.
  c.CBoxDatR = CBoxDatR->isChecked() && CBoxDatR->isEnabled();
  c.CBoxCen = CBoxCen->isChecked();
  c.CBoxRealDat = CBoxRealDat->isChecked();
  c.CBoxRealDatSort = CBoxRealDatSort->isChecked();
  c.CBoxRePr = CBoxRePr->isChecked();
  c.CBoxGrT = CBoxGrT->isChecked();
  c.CBoxItDoc = CBoxItDoc->isChecked();
  c.CBoxPrOnly = CBoxPrOnly->isChecked();
  c.CenIndex = ComBoxCen->currentIndex();
  c.SekText = EdSelSek->text();
  c.SizesOn = false;
  c.SizeCode = CBoxSize->currentData().toInt();
  c.SizeText = CBoxSize->currentText();
  c.ComponentName = objectName();
  c.Start = StartTime;
}

// The order matters: the core names its print file during the run, and LoadPrintFile needs that
// name in PrintFN.
void TFormRepMove::Work() {
  take();
  Card->Work();
  // A section that is no number was cleared by the run.
  if (EdSelSek->text() != Card->SekText) EdSelSek->setText(Card->SekText);
  PrintFN = Card->PrintFN;
  LoadPrintFile();
  if (withGrid_) {
    StGridData = Card->StGrid;
    ShowStGrid();
  }
}

void TFormRepMove::MenuVideoClick() {
  const int row = StGrid->currentRow();
  // With no current cell the row is -1, and row 0 is passed over too, so documents open from row 1
  // on.
  if (row < 1 || StGrid->columnCount() < 1) return;
  const QTableWidgetItem* it = StGrid->item(row, 0);
  int kind = 0, nom = 0;
  TRepMove::DocOfCell(it ? it->text() : QString(), kind, nom);
  VideoDoc(kind, nom);
}

TFormRepDistrib::TFormRepDistrib(QWidget* parent)
    : TFormRepMove(parent, std::make_unique<TRepDistrib>(), QStringLiteral("FormRepDistrib"),
                   QStringLiteral("Карточка распределения товара")) {
  // Set after the base constructor has finished, which is early enough because only Work() reads
  // it.
  withGrid_ = false;
  for (QWidget* w : {static_cast<QWidget*>(LabKl), static_cast<QWidget*>(LabSh), static_cast<QWidget*>(BKl),
                     static_cast<QWidget*>(BSh)})
    if (w) w->setVisible(false), w->setEnabled(false);
  if (MEDataB) static_cast<QWidget*>(MEDataB)->setEnabled(false);
  if (MEDataE) static_cast<QWidget*>(MEDataE)->setEnabled(false);
  GroupBox2->setVisible(false);
  const int grid = PCReport->indexOf(SheetGrid);
  // QTabWidget::removeTab takes the page out without deleting it, so SheetGrid and StGrid remain
  // valid pointers.
  if (grid >= 0) PCReport->removeTab(grid);
  // Replaces the "kart-" name from the base constructor; from the first run on the core's own name
  // is used.
  PrintFN = QStringLiteral("keep-") + objectName() + QStringLiteral(".txt");
}

void TFormRepDistrib::showEvent(QShowEvent* e) {
  BTov->setFocus();
  TFormRepMove::showEvent(e);
}

TFormRepMoveZ::TFormRepMoveZ(QWidget* parent)
    : TFormRepMove(parent, std::make_unique<TRepMoveZR>(TRepMoveZR::Orders), QStringLiteral("FormRepMoveZ"),
                   QStringLiteral("Карточка заказов товара")) {
  // The grid page stays in the window, but a run does not fill it.
  withGrid_ = false;
  CBoxCen->setVisible(false);
  ComBoxCen->setVisible(false);
  PrintFN = QStringLiteral("kart_z-") + objectName() + QStringLiteral(".txt");
}

TFormRepMoveR::TFormRepMoveR(QWidget* parent)
    : TFormRepMove(parent, std::make_unique<TRepMoveZR>(TRepMoveZR::Reservation), QStringLiteral("FormRepMoveR"),
                   QStringLiteral("Карточка резервирования товара")) {
  withGrid_ = false;
  PrintFN = QStringLiteral("kart_r-") + objectName() + QStringLiteral(".txt");
}

void ShowRepMoveT(const QString& text, double model, double mip) {
  TParamRec& p = ParamRec();
  // The account has to be set before the window is constructed, so that the card is created with
  // it. It changes the shared conditions, and the earlier account is not put back here.
  SetRepAccount(p, globals().DefShSkl, {});
  auto* w = new TFormRepMove(QApplication::activeWindow());
  moveT() = w;
  w->SetGoods(model, text, mip);
  // The window deletes itself on closing, so w must not be used after the modal call.
  w->setAttribute(Qt::WA_DeleteOnClose);
  shell::ShowWindowModal(w);
}

TFormRepMove* RepMoveTWindow() { return moveT().data(); }

}  // namespace lmw::reports
