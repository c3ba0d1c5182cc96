// "Журнал плановых операций с деньгами" with its two report pages.
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "docs/money/MoneyStorage.h"
#include "docs/money/ui/MoneyUiParts.h"
#include "docs/money/ui/MoneyWindows.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/fs/Path.h"
#include "platform/printer/Printer.h"
#include "platform/sys/Clock.h"
#include "print/text/TextPrint.h"
#include "store/NamedLists.h"

namespace lmw::money {

namespace {

// Builds the window for planned money operations: an editable list, a printable journal, a cash
// flow report comparing plan with fact, and an expense table with a client card. All pages draw on
// the same operation list, j.StGList, so an edit on one page has to be followed by a model reset
// and, for the cash flow page, a new RunRep. New records are prepared in the shared
// moneyState().AccEditRec, shown in the editor through runEditor, and stored by j.Accept. The cash
// flow page works in two steps: RunRep fills cal, then RunRepItems uses cal and the clicked cell
// to fill the four detail grids. The expense table works likewise: InMagGrid sets up table, and
// ShowCard reads it.
QString kolText(double x) {
  // Blanks of the same width as a number stand in for zero, so empty amounts don't clutter the
  // report; the tolerance also catches tiny remainders of floating point sums.
  if (std::fabs(x) < 1e-9) return QString(12, QLatin1Char(' '));
  return FmtKolType(12, 2, QStringLiteral("n"), x);
}

// Shows an amount in thousands without decimals. Anything that would round to zero becomes blanks:
// 400 gives 0.4 and stays empty, while 1600 gives 1.6 and is printed as a number.
QString thousands(double x) {
  const double v = x / 1000;
  return std::fabs(v) < 0.5 ? QString(6, QLatin1Char(' ')) : FmtNumN(6, 0, v);
}

// Supplies the text of one list cell to MoneyListModel. The case numbers must follow the order of
// the headings given to the model in the constructor; a column added in one place has to be added
// in the other.
QString planCell(const TAccElem& e, int row, int col) {
  const TAccountRec& b = e.bl;
  switch (col) {
    // A negative record number marks a deleted row, which stays in the list with a mark in place
    // of its position.
    case 0: return b.n() < 0 ? QStringLiteral("Удал.") : QString::number(row + 1);
    case 1: return DMYToStr(b.d(), b.m(), b.g());
    case 2: return QString::number(b.DNom()).rightJustified(7);
    case 3: return b.NameP();
    case 4: return b.NameI();
    case 5: return FmtNumN(12, 2, b.Sum());
    case 6: return FmtNumN(12, 2, b.SumB());
    case 7: return PayTypeName(b.CodeB());
    case 8: return b.Coment() + (e.FlagAvans() ? QStringLiteral(" / предоплата") : QString());
    case 9: return e.NOrg;
    case 10: return QString::number(b.DocNom());
    default: return {};
  }
}

// Fills an account box with codes 0 to 100 and 500 to 699, skipping codes that have no name. The
// code is kept as item data, because the item's position says nothing about it once gaps are
// skipped.
void accountCombo(QComboBox* box, int32_t select) {
  for (int32_t c = 0; c < 700; ++c) {
    if (!((c >= 0 && c <= 100) || c >= 500)) continue;
    const QString n = NameKl(c, false);
    if (!n.trimmed().isEmpty()) box->addItem(QString::number(c) + QLatin1Char(' ') + n, c);
  }
  const int i = box->findData(select);
  // If the wanted account isn't in the box the first entry is taken; an empty box gets -1, which
  // ShPlan and ShFakt turn into account 0.
  box->setCurrentIndex(i >= 0 ? i : (box->count() ? 0 : -1));
}

// The order matters: InMagGrid takes the month number as the box index plus one.
const char* const kMonths[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                               "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

}  // namespace

// Creates the pages and their widgets first, then fills the boxes, menus and connections, then
// applies the read-only state, and loads data last. The later steps use widgets and menu items
// made by the earlier ones, so the order has to be kept.
TFormAccountFut::TFormAccountFut(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Журнал плановых операций с деньгами"));
  setObjectName(QStringLiteral("FormAccountFut"));
  // ButPrnClick looks for this file name in the temporary directory.
  PrintFN = QStringLiteral("accountf-") + objectName() + QStringLiteral(".txt");
  chooseTop = [this] { return ChooseTop(this); };
  // The requested editor kind is ignored: whatever the caller asks for, this window opens the
  // plain editor under its own title.
  runEditor = [this](EditorKind) {
    return RunMoneyEditor(this, EditorKind::Plain, QStringLiteral("Плановая операция с деньгами"));
  };
  auto* outer = new QVBoxLayout(this);
  PCAccount = new QTabWidget(this);
  outer->addWidget(PCAccount);

  ShList = new QWidget;
  auto* l1 = new QVBoxLayout(ShList);
  auto* bar = new QHBoxLayout;
  ButIns = new QPushButton(QStringLiteral("Добавить"));
  ButDel = new QPushButton(QStringLiteral("Удалить"));
  ButEdit = new QPushButton(QStringLiteral("Изменить"));
  ButCopy = new QPushButton(QStringLiteral("Копировать"));
  ButExit = new QPushButton(QStringLiteral("Выход"));
  for (QPushButton* b : {ButIns, ButDel, ButEdit, ButCopy, ButExit}) bar->addWidget(b);
  l1->addLayout(bar);
  StGList = new QTableView;
  model_ = std::make_unique<MoneyListModel>(
      j,
      QStringList{QString(), QStringLiteral("Дата"), QStringLiteral("Ном.ТД"), QStringLiteral("Получил"),
                  QStringLiteral("Сдал"), QStringLiteral("Сумма"), QStringLiteral("Доп.сумма"),
                  QStringLiteral("Тип оплаты"), QStringLiteral("Примечание"), QStringLiteral("Организация"),
                  QStringLiteral("Номер КО")},
      planCell);
  StGList->setModel(model_.get());
  StGList->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGList->verticalHeader()->hide();
  l1->addWidget(StGList, 1);
  PCAccount->addTab(ShList, QStringLiteral("Список операций"));

  ShParam = new QWidget;
  auto* g2 = new QGridLayout(ShParam);
  const MoneyState& st = moneyState();
  const QDate t = sys::clock().today();
  // A stored date of zero means no period has been chosen yet. The default runs from the first of
  // this month to the first of the next: on 15 March that is 1 March to 1 April.
  const TDateTime rb = st.RepDatB ? st.RepDatB : fromQDate(QDate(t.year(), t.month(), 1));
  const TDateTime re = st.RepDatE ? st.RepDatE : fromQDate(QDate(t.year(), t.month(), 1).addMonths(1));
  MEDatB = new QLineEdit(toQDate(rb).toString(QStringLiteral("dd.MM.yy")));
  MEDatE = new QLineEdit(toQDate(re).toString(QStringLiteral("dd.MM.yy")));
  CBoxAcType = new QCheckBox(QStringLiteral("Только выбранный тип оплаты"));
  ComBoxAcT = new QComboBox;
  ButList = new QPushButton(QStringLiteral("Показать список операций"));
  ButPrint2 = new QPushButton(QStringLiteral("Показать печатный вид"));
  g2->addWidget(new QLabel(QStringLiteral("Начальная дата")), 0, 0), g2->addWidget(MEDatB, 0, 1);
  g2->addWidget(new QLabel(QStringLiteral("Конечная дата")), 1, 0), g2->addWidget(MEDatE, 1, 1);
  g2->addWidget(CBoxAcType, 2, 0), g2->addWidget(ComBoxAcT, 2, 1);
  g2->addWidget(ButList, 3, 0), g2->addWidget(ButPrint2, 3, 1);
  PCAccount->addTab(ShParam, QStringLiteral("Параметры печатного вида"));

  ShPrint = new QWidget;
  auto* l3 = new QVBoxLayout(ShPrint);
  MemoPrint = new QPlainTextEdit;
  MemoPrint->setReadOnly(true);
  MemoPrint->setFont(QFont(globals().PrintFontName, globals().PrintFontSize));
  ButParam = new QPushButton(QStringLiteral("Задать новые параметры"));
  ButPrn = new QPushButton(QStringLiteral("Начать печать журнала"));
  auto* b3 = new QHBoxLayout;
  b3->addWidget(ButParam);
  b3->addWidget(ButPrn);
  l3->addLayout(b3);
  l3->addWidget(MemoPrint, 1);
  PCAccount->addTab(ShPrint, QStringLiteral("Печатный вид журнала"));

  // Calendar.
  TabSheet1 = new QWidget;
  auto* l4 = new QVBoxLayout(TabSheet1);
  auto* b4 = new QHBoxLayout;
  DTPBegin = new QDateEdit(QDate(t.year(), t.month(), 1));
  DTPEnd = new QDateEdit(QDate(t.year(), t.month(), 1).addMonths(1));
  ComBoxSh01 = new QComboBox;
  ComBoxSh02 = new QComboBox;
  // The plan and fact boxes offer the same accounts and differ only in the preselected one. Both
  // reports compare the two accounts chosen here.
  accountCombo(ComBoxSh01, globals().DefShMoneyPlan);
  accountCombo(ComBoxSh02, globals().DefShMoney);
  BRefresh = new QPushButton(QStringLiteral("Обновить"));
  b4->addWidget(new QLabel(QStringLiteral("Даты с")));
  b4->addWidget(DTPBegin);
  b4->addWidget(new QLabel(QStringLiteral("по")));
  b4->addWidget(DTPEnd);
  b4->addWidget(new QLabel(QStringLiteral("Плановый счет")));
  b4->addWidget(ComBoxSh01);
  b4->addWidget(new QLabel(QStringLiteral("Фактический счет")));
  b4->addWidget(ComBoxSh02);
  b4->addWidget(BRefresh);
  l4->addLayout(b4);
  StGRep = MoneyGrid({QStringLiteral("N"), QStringLiteral("Дата"), QStringLiteral("Пост.(план)"),
                 QStringLiteral("Пост.(факт)"), QStringLiteral("Расход(план)"), QStringLiteral("Расход(факт)"),
                 QStringLiteral("П/Д за день(план)"), QStringLiteral("П/Д за день(факт)"),
                 QStringLiteral("Расход н/итог(план)"), QStringLiteral("Расход н/итог(факт)")});
  l4->addWidget(StGRep, 2);
  auto* items = new QHBoxLayout;
  auto itemGrid = [](const QString& head) {
    return MoneyGrid({head, QStringLiteral("Клиент"), QStringLiteral("Примечание"), QStringLiteral("Организация")});
  };
  StGItems2 = itemGrid(QStringLiteral("План"));
  StGItems = itemGrid(QStringLiteral("Факт"));
  StGItems3 = itemGrid(QStringLiteral("Факт-План"));
  StGItems4 = itemGrid(QStringLiteral("Старый долг"));
  for (QTableWidget* g : {StGItems2, StGItems, StGItems3, StGItems4}) items->addWidget(g);
  l4->addLayout(items, 1);
  PCAccount->addTab(TabSheet1, QStringLiteral("Отчет о денежных потоках"));

  // Expense table.
  TabSheet2 = new QWidget;
  auto* l5 = new QVBoxLayout(TabSheet2);
  auto* b5 = new QHBoxLayout;
  ComBoxKl = new QComboBox;
  ComBoxM = new QComboBox;
  for (const char* m : kMonths) ComBoxM->addItem(QString::fromUtf8(m));
  ButRef2 = new QPushButton(QStringLiteral("Обновить"));
  ButRepKl = new QPushButton(QStringLiteral("Показать карточку клиента"));
  b5->addWidget(new QLabel(QStringLiteral("Группа клиентов")));
  b5->addWidget(ComBoxKl);
  b5->addWidget(new QLabel(QStringLiteral("Месяц")));
  b5->addWidget(ComBoxM);
  b5->addWidget(ButRef2);
  b5->addWidget(ButRepKl);
  l5->addLayout(b5);
  // Created without headings, since the number of day columns depends on the month; InMagGrid sets
  // them on every refresh.
  StGMag = MoneyGrid({});
  l5->addWidget(StGMag, 1);
  PCAccount->addTab(TabSheet2, QStringLiteral("Отчет о плановых и фактических расходах"));
  TabSheetKl = new QWidget;
  auto* l6 = new QVBoxLayout(TabSheetKl);
  LabKlName = new QLabel;
  StGKlient = MoneyGrid({QStringLiteral("Дата"), QStringLiteral("План"), QStringLiteral("Факт"), QStringLiteral("Итог")});
  l6->addWidget(LabKlName);
  l6->addWidget(StGKlient, 1);
  PCAccount->addTab(TabSheetKl, QStringLiteral("Карточка клиента"));
  // The card has no content until a client is picked, so its tab is hidden here and revealed by
  // ShowCard.
  PCAccount->setTabVisible(PCAccount->indexOf(TabSheetKl), false);

  // Groups and clients of the expense table.
  TKlientDir& kd = KlientDir();
  for (int32_t g = 101; g <= 999; ++g) {
    const QString n = NameKl(g, false);
    if (!n.trimmed().isEmpty()) ComBoxKl->addItem((QString::number(g) + QLatin1Char(' ') + n).left(100), g);
  }
  // The expense table opens on the default supplier's group; a negative answer means there is
  // none, and 101, the lowest group code, is tried instead.
  int32_t supGroup = kd.GrupKl(globals().DefKodPst);
  if (supGroup < 0) supGroup = 101;
  // Named clients are collected once, in ascending code order. InMagGrid later filters this list
  // by group and doesn't scan the directory again.
  for (int32_t k = 1001; k <= kd.MaxKodKl(); ++k) {
    const QString n = NameKl(k, false);
    if (!n.trimmed().isEmpty()) ListKl.emplace_back(k, n);
  }
  // The first group is selected as a fallback, and replaced just below if the supplier's group is
  // in the box.
  ComBoxKl->setCurrentIndex(ComBoxKl->count() ? 0 : -1);
  const int gi = ComBoxKl->findData(supGroup);
  if (gi >= 0) ComBoxKl->setCurrentIndex(gi);
  ComBoxM->setCurrentIndex(t.month() - 1);
  SelYear = t.year();

  // The list's menu.
  PMenuList = new QMenu(this);
  auto item = [this](QMenu* m, const QString& text, const QKeySequence& key, std::function<void()> f) {
    return AddMenuItem(this, m, menuItems, text, key, std::move(f));
  };
  // The four editing items must be added before all others, because the read-only branch disables
  // them by their positions 0 to 3 in menuItems. The move items added later stay usable for
  // viewing.
  item(PMenuList, QStringLiteral("Добавить запись"), Qt::Key_Insert, [this] { ButInsClick(); });
  item(PMenuList, QStringLiteral("Исправить запись"), QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { ButEditClick(); });
  item(PMenuList, QStringLiteral("Удалить запись"), Qt::Key_Delete, [this] { ButDelClick(); });
  item(PMenuList, QStringLiteral("Копировать запись"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { ButCopyClick(); });
  PMenuList->addSeparator();
  AddMoveMenus(this, PMenuList, menuItems, [this](int kind, bool month) { Move(kind, month); }, true);
  StGList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuList->popup(StGList->viewport()->mapToGlobal(p)); });

  // The calendar's menus.
  StGRep->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Attaches an action to a widget that uses ActionsContextMenu, where the widget's own action
  // list serves as its context menu. The action is returned so that it can be collected in
  // repActs.
  auto act = [this](QWidget* w, const QString& text, std::function<void()> f) {
    auto* a = new QAction(text, w);
    connect(a, &QAction::triggered, this, std::move(f));
    w->addAction(a);
    return a;
  };
  // Every action that adds or changes a record from the report page goes into this list.
  // MenuAddRec, MenuAddPlusClick and InsFact don't test ReadOnly themselves, so disabling these
  // actions is what keeps them from running in read-only mode.
  QList<QAction*> repActs{act(StGRep, QStringLiteral("Добавить запись (по умолчанию)"), [this] { MenuAddRec(false); }),
                          act(StGRep, QStringLiteral("Добавить запись (с выбором)"), [this] { MenuAddRec(true); }),
                          act(StGRep, QStringLiteral("Добавить плановое поступление (расчет)"), [this] { MenuAddPlusClick(); })};
  StGItems2->setContextMenuPolicy(Qt::ActionsContextMenu);
  StGItems4->setContextMenuPolicy(Qt::ActionsContextMenu);
  repActs << act(StGItems2, QStringLiteral("Добавить фактическую оплату"), [this] { InsFact(false); })
          << act(StGItems4, QStringLiteral("Добавить фактическую оплату"), [this] { InsFact(true); })
          << act(StGItems2, QStringLiteral("Изменить"), [this] { editItem(grids.plan, StGItems2->currentRow()); })
          << act(StGItems4, QStringLiteral("Изменить"), [this] { editItem(grids.oldDebt, StGItems4->currentRow()); });

  connect(ButIns, &QPushButton::clicked, this, &TFormAccountFut::ButInsClick);
  connect(ButEdit, &QPushButton::clicked, this, &TFormAccountFut::ButEditClick);
  connect(ButCopy, &QPushButton::clicked, this, &TFormAccountFut::ButCopyClick);
  connect(ButDel, &QPushButton::clicked, this, &TFormAccountFut::ButDelClick);
  connect(ButExit, &QPushButton::clicked, this, &QWidget::close);
  connect(StGList, &QTableView::doubleClicked, this, [this] { ButEditClick(); });
  connect(ButList, &QPushButton::clicked, this, [this] { PCAccount->setCurrentWidget(ShList); });
  connect(ButParam, &QPushButton::clicked, this, [this] { PCAccount->setCurrentWidget(ShParam); });
  connect(ButPrint2, &QPushButton::clicked, this, &TFormAccountFut::ButPrintClick);
  connect(ButPrn, &QPushButton::clicked, this, &TFormAccountFut::ButPrnClick);
  connect(BRefresh, &QPushButton::clicked, this, &TFormAccountFut::RunRep);
  connect(StGRep, &QTableWidget::cellClicked, this, &TFormAccountFut::RunRepItems);
  connect(StGItems2, &QTableWidget::cellDoubleClicked, this, [this](int r) { editItem(grids.plan, r); });
  connect(StGItems, &QTableWidget::cellDoubleClicked, this, [this](int r) { editItem(grids.fakt, r); });
  connect(StGItems4, &QTableWidget::cellDoubleClicked, this, [this](int r) { editItem(grids.oldDebt, r); });
  connect(ButRef2, &QPushButton::clicked, this, &TFormAccountFut::InMagGrid);
  connect(ButRepKl, &QPushButton::clicked, this, &TFormAccountFut::ShowCard);
  connect(StGMag, &QTableWidget::cellDoubleClicked, this, [this] { ShowCard(); });
  BindPayTypeBox(CBoxAcType, ComBoxAcT);
  connect(MEDatB, &QLineEdit::editingFinished, this, [this] { moneyState().RepDatB = ReadPeriodDate(MEDatB); });
  connect(MEDatE, &QLineEdit::editingFinished, this, [this] { moneyState().RepDatE = ReadPeriodDate(MEDatE); });
  // ButPrintClick takes its period from moneyState and not from the edit fields, so the defaults
  // shown there must be stored even if the user never touches them.
  if (moneyState().RepDatB == 0) moneyState().RepDatB = rb, moneyState().RepDatE = re;

  // Read-only: the key "CD", or only the viewing right.
  ReadOnly = globals().FlagCD || (!operList().IsDopRight(7, false) && operList().IsDopRight(47, false));
  if (ReadOnly) {
    for (QPushButton* b : {ButIns, ButDel, ButEdit, ButCopy}) b->setEnabled(false);
    for (int i = 0; i < 4; ++i) menuItems[i]->setEnabled(false);
    for (QAction* a : repActs) a->setEnabled(false);
  }
  // The list has to be loaded before InMagGrid, which computes its sums from j.StGList.
  reload();
  InMagGrid();
  resize(900, 600);
  // Sizes are kept per operator, for example under FormAccountFut_5 for operator code 5. The
  // destructor must use the same key and the same column count of 11.
  LoadListSize(objectName() + QStringLiteral("_%1").arg(globals().CurOperCode), this, StGList, 11);
  PCAccount->setCurrentWidget(ShList);
  FormCreate();
}

TFormAccountFut::~TFormAccountFut() {
  SaveListSize(objectName() + QStringLiteral("_%1").arg(globals().CurOperCode), this, StGList, 11);
}

// Refreshes the list data in j and then resets the model, in that order, so that the view never
// redraws from rows that have since been replaced. Handlers that go through j.Insert, j.Change or
// j.Copy only reset the model.
void TFormAccountFut::reload() {
  j.StGListSetData();
  model_->reset();
}

// Gives the selected list row, or -1 when nothing is selected; callers hand that value on to j
// unchecked.
int TFormAccountFut::Current() const {
  const QModelIndex i = StGList->currentIndex();
  return i.isValid() ? i.row() : -1;
}

int32_t TFormAccountFut::ShPlan() const { return ComBoxSh01->currentIndex() < 0 ? 0 : ComBoxSh01->currentData().toInt(); }
int32_t TFormAccountFut::ShFakt() const { return ComBoxSh02->currentIndex() < 0 ? 0 : ComBoxSh02->currentData().toInt(); }

// The top choice comes first, and cancelling it ends the operation before the editor opens. A
// negative result from j.Insert means there is nothing new to show, so the model is left alone and
// the selection survives.
void TFormAccountFut::ButInsClick() {
  if (ReadOnly || !chooseTop()) return;
  if (j.Insert(runEditor) >= 0) model_->reset();
}

void TFormAccountFut::ButEditClick() {
  if (ReadOnly) return;
  if (j.Change(Current(), runEditor) >= 0) model_->reset();
}

void TFormAccountFut::ButCopyClick() {
  if (ReadOnly) return;
  if (j.Copy(Current(), runEditor) >= 0) model_->reset();
  StGList->setFocus();
}

void TFormAccountFut::ButDelClick() {
  if (ReadOnly) return;
  j.DeleteOrRestore(Current());
  // The model is reset whatever the outcome, as no result is examined here.
  model_->reset();
}

void TFormAccountFut::Move(int kind, bool month) {
  const int r = j.DayMove(Current(), kind, month);
  // A negative row means no target was found, and the selection stays where it was.
  if (r >= 0) StGList->setCurrentIndex(model_->index(r, 1));
}

// Writes the journal to a file through WorkPrnPlan and shows that file's text. The period comes
// from moneyState, the payment type filter straight from the widgets.
void TFormAccountFut::ButPrintClick() {
  const MoneyState& st = moneyState();
  const QString path = WorkPrnPlan(j.StGList, objectName(), st.RepDatB, st.RepDatE, CBoxAcType->isChecked(),
                                   ComBoxAcT->currentData().toInt());
  QFile f(path);
  // Clearing first means that a file that can't be opened leaves an empty page instead of the
  // previous journal.
  MemoPrint->clear();
  // The report file is in code page 1251 and must be converted before display, or the Cyrillic
  // text would be garbled.
  if (f.open(QIODevice::ReadOnly)) MemoPrint->setPlainText(cp::fromCp1251(f.readAll()));
  PCAccount->setCurrentWidget(ShPrint);
}

void TFormAccountFut::ButPrnClick() {
  const QString path = fs::joinPath(globals().DirTemp, PrintFN);
  // A journal never shown yet is printed as the parameters stand.
  if (!QFileInfo::exists(path)) ButPrintClick();
  printer::currentPrinter().settings.documentName = windowTitle();
  // A printing failure is reported in a message; an exception must not escape from a slot into the
  // Qt event loop.
  try {
    print::TextPrint().PrintFile(path, true);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormAccountFut::RunRep() {
  // The namespace is needed because the member of the same name hides the free function. The
  // result is kept in cal, whose row order equals the grid's, so later handlers use the grid row
  // as an index into cal.rows.
  cal = money::RunRep(j.StGList, fromQDate(DTPBegin->date()), fromQDate(DTPEnd->date()), ShPlan(), ShFakt());
  StGRep->setRowCount(int(cal.rows.size()));
  for (int i = 0; i < int(cal.rows.size()); ++i) {
    const TRepFut& r = cal.rows[size_t(i)];
    const QStringList cells{QLatin1Char(' ') + QString::number(i + 1), DateToShortStr(r.D), kolText(r.PPlan),
                            kolText(r.PFakt), kolText(r.RPlan), kolText(r.RFakt), kolText(r.PDPlan()),
                            kolText(r.PDFakt()), kolText(cal.RPlanIt(r.D)), kolText(cal.RFaktIt(r.D))};
    const int dow = toQDate(r.D).dayOfWeek();
    for (int c = 0; c < cells.size(); ++c) {
      auto* it = new QTableWidgetItem(cells[c]);
      // Saturday and Sunday are grey, and a warning below replaces that with red.
      QColor bg = dow >= 6 ? QColor(192, 192, 192) : QColor();
      // Income is red when something came in but less than planned: plan 1000 and fact 800 is
      // marked, fact 0 is not. Spending is red when it exceeds the plan. The two day balance
      // columns are red when negative.
      if ((c == 3 && r.PFakt != 0 && r.PFakt < r.PPlan) || (c == 5 && r.RFakt != 0 && r.RFakt > r.RPlan) ||
          (c == 6 && r.PDPlan() < 0) || (c == 7 && r.PDFakt() < 0))
        bg = QColor(255, 0, 0);
      if (bg.isValid()) it->setBackground(bg);
      // The grid takes ownership of the item and deletes the one it replaces, so repeated
      // refreshes don't leak.
      StGRep->setItem(i, c, it);
    }
  }
  // The detail grids were computed from the previous cal, so the last clicked cell is evaluated
  // again. If the new period is shorter and the row is gone, RunRepItems leaves them empty.
  if (repRow_ >= 0) RunRepItems(repRow_, repCol_);
}

// Writes one detail vector into its grid, item i to row i. InsFact and editItem rely on this
// match, so the rows must not be sorted or filtered here.
void TFormAccountFut::fillItemGrid(QTableWidget* g, const std::vector<TRepFutItems>& items, bool colours) {
  g->setRowCount(int(items.size()));
  for (int i = 0; i < int(items.size()); ++i) {
    const TRepFutItems& it = items[size_t(i)];
    const QString note = (it.FlagAvans ? QStringLiteral("предоплата / ") : QString()) + it.Prim;
    // The difference grid gets no note, while the other three show it, with a prefix for
    // prepayments.
    const QStringList cells{FmtNumN(15, 2, it.Sum), it.KlName, g == StGItems3 ? QString() : note, it.OrgName};
    for (int c = 0; c < 4; ++c) {
      auto* cell = new QTableWidgetItem(cells[c]);
      // The test for total rows comes first, so a total is yellow even if its FlagOk is set.
      if (colours && it.IsItog()) cell->setBackground(QColor(255, 255, 0));
      else if (colours && it.FlagOk) cell->setBackground(QColor(192, 220, 192));
      g->setItem(i, c, cell);
    }
  }
}

void TFormAccountFut::RunRepItems(int row, int col) {
  // The cell is remembered so that RunRep can rebuild the details after an edit.
  repRow_ = row, repCol_ = col;
  // Emptied before the range check, so a row outside cal.rows clears all four grids instead of
  // leaving old items behind.
  grids = PlanItemGrids();
  if (row >= 0 && row < int(cal.rows.size()))
    grids = money::RunRepItems(cal, j.StGList, cal.rows[size_t(row)].D, col, ShPlan(), ShFakt());
  fillItemGrid(StGItems2, grids.plan, true);
  fillItemGrid(StGItems, grids.fakt, false);
  fillItemGrid(StGItems3, grids.delta, false);
  fillItemGrid(StGItems4, grids.oldDebt, true);
}

// Starts a new operation dated by the selected report row, with both parties derived from the
// selected column. KodI is the giving side and KodP the receiving side, as the list headings show.
void TFormAccountFut::MenuAddRec(bool choose) {
  const int row = StGRep->currentRow(), col = StGRep->currentColumn();
  if (row < 0 || row >= int(cal.rows.size())) return;
  TAccountRec& r = moneyState().AccEditRec;
  // These must be read before the next statement: r refers to the shared record, and clearing it
  // would wipe the codes.
  const int32_t keepI = r.KodI(), keepP = r.KodP();
  r = TAccountRec();
  r.clearSplit();
  DateToRecDMY(cal.rows[size_t(row)].D, r);
  r.setDocKod(255);
  r.setCodeB(1);
  const Globals& g = globals();
  int32_t buyer = g.DefKodPl, supplier = g.DefKodPst;
  // Without an installed client chooser the defaults are used even when a choice was requested.
  // Columns up to 3 are the income side and ask for a buyer, the rest ask for a supplier.
  if (choose && moneyHooks().chooseClient) {
    const int32_t grp = KlientDir().GrupKl(col <= 3 ? buyer : supplier);
    const int32_t c = moneyHooks().chooseClient(grp);
    // Client codes begin at 1001, so anything lower means no client was picked and nothing is
    // added.
    if (c <= 1000) return;
    (col <= 3 ? buyer : supplier) = c;
  }
  // Only columns 2 to 5 decide the parties. Column 2 is planned income, from buyer to plan
  // account; column 5 is actual expense, from fact account to supplier. In any other column the
  // codes of the previously edited record are kept.
  int32_t kodI = keepI, kodP = keepP;
  if (col == 2) kodI = buyer, kodP = ShPlan();
  if (col == 3) kodI = buyer, kodP = ShFakt();
  if (col == 4) kodI = ShPlan(), kodP = supplier;
  if (col == 5) kodI = ShFakt(), kodP = supplier;
  r.setKodI(kodI), r.setKodP(kodP);
  r.setNameI(NameKl(kodI, false).left(30));
  r.setNameP(NameKl(kodP, false).left(30));
  // Cancelling the editor or leaving the sum at zero drops the record.
  if (!runEditor(EditorKind::Plain) || r.Sum() == 0) return;
  j.Accept(r, -1);
  // The report is computed from j.StGList, so the list has to be reloaded before RunRep or the new
  // record would be missing from the figures.
  reload();
  RunRep();
}

// Adds a planned receipt whose sum is calculated for the selected day. It always goes from the
// default buyer to the plan account, whichever column is selected.
void TFormAccountFut::MenuAddPlusClick() {
  // Not every storage can sum the expected payments, so this is checked before the shared record
  // is touched.
  if (!moneyStorage().SumsExpectedPayments()) {
    ShowMessCode(300);
    return;
  }
  const int row = StGRep->currentRow();
  if (row < 0 || row >= int(cal.rows.size())) return;
  TAccountRec& r = moneyState().AccEditRec;
  r = TAccountRec();
  r.clearSplit();
  DateToRecDMY(cal.rows[size_t(row)].D, r);
  r.setDocKod(255);
  r.setCodeB(1);
  r.setKodI(globals().DefKodPl);
  r.setKodP(ShPlan());
  r.setNameI(NameKl(r.KodI(), false).left(30));
  r.setNameP(NameKl(r.KodP(), false).left(30));
  // The note records when the sum was calculated, as the figure isn't updated afterwards.
  r.setComent(QStringLiteral("расчет выполнен ") + DateToShortStr(MoneyToday()) + QLatin1Char(' ') +
              sys::clock().now().time().toString(QStringLiteral("HH:mm:ss")));
  // Set before the editor opens, so the operator sees the calculated sum and can correct it.
  r.setSum(GetSumPlus(cal.rows[size_t(row)].D));
  if (!runEditor(EditorKind::Plain) || r.Sum() == 0) return;
  j.Accept(r, -1);
  reload();
  RunRep();
}

// Turns a planned operation into an actual payment by copying the plan record and changing its
// paying account, number and note. The receiver and the payment type carry over from the plan.
void TFormAccountFut::InsFact(bool fromDebt) {
  const std::vector<TRepFutItems>& items = fromDebt ? grids.oldDebt : grids.plan;
  const int row = (fromDebt ? StGItems4 : StGItems2)->currentRow();
  if (row < 0 || row >= int(items.size()) || items[size_t(row)].IsItog()) return;
  const TRepFutItems& it = items[size_t(row)];
  // Ind is the item's position in j.StGList, and one outside the list has no record to copy.
  if (it.Ind < 0 || it.Ind >= int(j.StGList.size())) return;
  TAccountRec& r = moneyState().AccEditRec;
  r = j.StGList[size_t(it.Ind)].bl;
  // Stores the plan's number as the document number, which ties the payment to its plan. It must
  // run before setN(0): a plan numbered 57 gives DocNom 57 and n 0, while the reverse order would
  // give 0 for both.
  r.setDocNom(r.n());
  r.setN(0);
  r.setDocKod(255);
  r.setDNom(0);
  r.setOper(static_cast<uint8_t>(globals().CurOperCode));
  r.setS_time(fromQDateTime(sys::clock().now()));
  r.clearSplit();
  r.setKodI(ShFakt());
  r.setNameI(NameKl(ShFakt(), false).left(30));
  r.setComent(QString());
  // A payment of an old debt is dated today and takes the sum shown in the debt row. A payment
  // made from the plan grid keeps the date and sum of the plan record.
  if (fromDebt) {
    DateToRecDMY(MoneyToday(), r);
    r.setSum(it.Sum);
  }
  // Unlike the other add commands, a record with only the additional sum filled in is accepted
  // here.
  if (!runEditor(EditorKind::Plain) || (r.Sum() == 0 && r.SumB() == 0)) return;
  j.Accept(r, -1);
  reload();
  RunRep();
}

// Opens the list record behind a detail row. Total rows are refused, since they stand for no
// single operation.
void TFormAccountFut::editItem(const std::vector<TRepFutItems>& items, int row) {
  if (ReadOnly || row < 0 || row >= int(items.size()) || items[size_t(row)].IsItog()) return;
  // Copied out beforehand, because items refers to a vector inside grids, and RunRep may refill
  // that below.
  const int ind = items[size_t(row)].Ind;
  if (j.Change(ind, runEditor) < 0) return;
  model_->reset();
  RunRep();
}

// Passes the current choices to table and redraws the whole expense grid: one row per client of
// the group, a plan and a fact column per day, and two total columns.
void TFormAccountFut::InMagGrid() {
  // Only the address is passed, so table works on the live list and sees later edits without a
  // copy.
  table.list = &j.StGList;
  table.ShP = ShPlan();
  table.ShF = ShFakt();
  table.Group = ComBoxKl->currentData().toInt();
  table.Year = SelYear;
  table.Month = ComBoxM->currentIndex() + 1;
  const int days = table.Days();
  QStringList heads{QStringLiteral("    Клиент")};
  // A month of 31 days gives 1 + 62 + 2 = 65 columns.
  for (int d = 1; d <= days; ++d) heads << QStringLiteral("%1 план").arg(d) << QStringLiteral("%1 факт").arg(d);
  heads << QStringLiteral("Итого план") << QStringLiteral("Итого факт");
  // This also removes the headings, so they have to be set again afterwards.
  StGMag->clear();
  StGMag->setColumnCount(int(heads.size()));
  StGMag->setHorizontalHeaderLabels(heads);
  std::vector<std::pair<int32_t, QString>> rows;
  for (const auto& [code, name] : ListKl)
    if (KlientDir().GrupKl(code) == table.Group) rows.emplace_back(code, name);
  // Clients with equal names stay in code order, because ListKl is ascending and the sort is
  // stable.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  // Added after sorting so that it stays last. The code -1 stands for the whole group, both in the
  // sums here and in ShowCard.
  rows.emplace_back(-1, QStringLiteral("Итого :"));
  StGMag->setRowCount(int(rows.size()));
  for (int i = 0; i < int(rows.size()); ++i) {
    auto* name = new QTableWidgetItem(rows[size_t(i)].second);
    // ShowCard reads the client code back from this item, as names needn't be unique.
    name->setData(Qt::UserRole, rows[size_t(i)].first);
    StGMag->setItem(i, 0, name);
    for (int c = 1; c < heads.size(); ++c) {
      // Odd columns are plan, even ones fact: column 1 is day 1 plan, column 2 day 1 fact. In a
      // 31-day month columns 63 and 64 give day 32, and that day past the end is how the totals
      // are requested from RSum.
      const int day = (c - 1) / 2 + 1;
      const bool plan = c % 2 == 1;
      auto* it = new QTableWidgetItem(thousands(table.RSum(rows[size_t(i)].first, day, plan)));
      QColor bg = plan ? QColor(192, 220, 192) : QColor();
      // The day is capped so that the total columns still give a valid date; the check below then
      // keeps them out of the weekend colouring.
      const QDate q(globals().WorkYear > 0 ? globals().WorkYear : SelYear, table.Month, std::min(day, days));
      if (day <= days && q.dayOfWeek() >= 6) bg = QColor(192, 192, 192);
      if (!plan) {
        // Applied last, so a status colour on a fact cell wins over the weekend grey. Any other
        // code leaves the background as it was.
        const int code = table.RCode(rows[size_t(i)].first, day);
        if (code == 1) bg = QColor(255, 0, 0);
        if (code == 2) bg = QColor(255, 255, 0);
        if (code == 3) bg = QColor(0, 128, 0);
      }
      if (bg.isValid()) it->setBackground(bg);
      StGMag->setItem(i, c, it);
    }
  }
}

// Shows the selected row of the expense table day by day on the card page. It reads table as
// InMagGrid last set it, so changing the group or month boxes has no effect here until the table
// is refreshed.
void TFormAccountFut::ShowCard() {
  const int row = StGMag->currentRow();
  if (row < 0 || !StGMag->item(row, 0)) return;
  const int32_t code = StGMag->item(row, 0)->data(Qt::UserRole).toInt();
  // The total row has no client of its own, so the card is headed with the group's name.
  LabKlName->setText(code == -1 ? NameKl(table.Group, false) : StGMag->item(row, 0)->text());
  const int days = table.Days();
  StGKlient->setRowCount(days);
  for (int d = 1; d <= days; ++d) {
    const QStringList cells{DateToShortStr(table.DayDate(d)), thousands(table.RSum(code, d, true)),
                            thousands(table.RSum(code, d, false)), thousands(table.ItDeltaSum(code, d))};
    // Days count from 1 and grid rows from 0.
    for (int c = 0; c < 4; ++c) StGKlient->setItem(d - 1, c, new QTableWidgetItem(cells[c]));
  }
  // The card's tab stays available, so the operator returns by the tabs.
  PCAccount->setTabVisible(PCAccount->indexOf(TabSheetKl), true);
  PCAccount->setCurrentWidget(TabSheetKl);
}

}  // namespace lmw::money
