// "Журнал операций с деньгами".
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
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
#include "common/ui/grids/GridExport.h"
#include "common/ui/fields/NamedListFill.h"
#include "common/ui/TextViewFont.h"
#include "docs/money/MoneyStorage.h"
#include "docs/money/ui/MoneyUiParts.h"
#include "docs/money/ui/MoneyWindows.h"
#include "docs/money/ui/MoneyExtWindows.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::money {

// ---- the list model ----

MoneyListModel::MoneyListModel(TMoneyJournal& j, QStringList heads,
                               std::function<QString(const TAccElem&, int, int)> cell)
    : j_(j), heads_(std::move(heads)), cell_(std::move(cell)) {}
// The model holds no rows of its own: it reads the journal's list at the moment the view asks.
// Whoever changes that list must call reset() afterwards, or the view goes on with the old row
// count.
int MoneyListModel::rowCount(const QModelIndex&) const { return int(j_.StGList.size()); }
int MoneyListModel::columnCount(const QModelIndex&) const { return int(heads_.size()); }
QVariant MoneyListModel::data(const QModelIndex& i, int role) const {
  // The list may have become shorter since the view last counted its rows, so the row is checked
  // against the present size before it is used as an index.
  if (!i.isValid() || i.row() >= int(j_.StGList.size())) return {};
  const TAccElem& e = j_.StGList[size_t(i.row())];
  if (role == Qt::DisplayRole) return cell_(e, i.row(), i.column());
  // A negative number is the mark of a deleted operation, which stays in the list and is shown in
  // red.
  if (role == Qt::ForegroundRole && e.bl.n() < 0) return QColor(Qt::red);
  // Columns 2 and 3 hold document numbers, 6 and 7 sums; the indexes follow the order of the heads
  // given by the form.
  if (role == Qt::TextAlignmentRole && (i.column() == 2 || i.column() == 3 || i.column() == 6 || i.column() == 7))
    return int(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}
QVariant MoneyListModel::headerData(int s, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || o != Qt::Horizontal || s < 0 || s >= heads_.size()) return {};
  return heads_[s];
}
// A full reset makes the view drop its current row, so callers that want one selected must set it
// again afterwards.
void MoneyListModel::reset() {
  beginResetModel();
  endResetModel();
}

// ---- window options ----

int ReadWinOpt(const QString& sec, const QString& key, int def) {
  // Window options are a convenience: a storage failure gives the default and does not keep the
  // window from opening.
  try {
    return moneyStorage().ReadOption(sec, key, def);
  } catch (...) {
    return def;
  }
}

// A failure to store an option is swallowed, because it is called while a window closes and must
// not stop that.
void WriteWinOpt(const QString& sec, const QString& key, int val) {
  try {
    moneyStorage().WriteOption(sec, key, val);
  } catch (...) {
  }
}

namespace {

// Adds rows as needed but never columns: cells beyond the column count are dropped, so the grid
// must have its columns set before the first call.
void setRow(QTableWidget* g, int row, const QStringList& cells) {
  if (g->rowCount() <= row) g->setRowCount(row + 1);
  for (int c = 0; c < cells.size() && c < g->columnCount(); ++c) g->setItem(row, c, new QTableWidgetItem(cells[c]));
}

QString sum10(double x) { return std::fabs(x) < 0.005 ? QStringLiteral("- ").rightJustified(10) : FmtNumPoint(10, 2, x); }

// Gives the date and reports through ok whether the text was one; on failure the result is today,
// so the caller has to look at ok and not at the value.
TDateTime readDate(const QString& text, bool& ok) {
  QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yy"));
  ok = d.isValid();
  // Qt reads a two-digit year as 19yy. Years before 1950 are moved on a century, so "05.03.26"
  // becomes 2026 while "05.03.75" stays 1975.
  if (ok && d.year() < 1950) d = d.addYears(100);
  return ok ? fromQDate(d) : MoneyToday();
}

QString dateText(TDateTime d) { return toQDate(d).toString(QStringLiteral("dd.MM.yy")); }

}  // namespace

// Builds the five pages, connects them, and only then loads the list and fills the balance line.
// The order at the end matters: the list must be loaded before LoadSize may sort it, and the model
// is reset after both. The row to start on is chosen later, in showEvent.
TFormAccount::TFormAccount(QWidget* parent, int32_t FindNom) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Журнал операций с деньгами"));
  setObjectName(QStringLiteral("FormAccount"));
  // The period is set before the date boxes are built, since these take their first values from
  // the journal.
  j.SetDefaultPeriod(FindNom);
  j.RLimit = ReadRLimit();
  MoneyState& st = moneyState();
  // The print period lives in the shared money state, so it outlasts this window and is set only
  // once. On 15 March it becomes 1 March to 1 April, the end being exclusive.
  if (st.RepDatB == 0) {
    const QDate t = sys::clock().today();
    st.RepDatB = fromQDate(QDate(t.year(), t.month(), 1));
    st.RepDatE = fromQDate(QDate(t.year(), t.month(), 1).addMonths(1));
  }
  // The handlers reach the template chooser and the editor through these two members, so both must
  // be set before a command can run.
  chooseTop = [this] { return ChooseTop(this); };
  runEditor = [this](EditorKind k) { return RunMoneyEditor(this, k); };

  auto* outer = new QVBoxLayout(this);
  PCAccount = new QTabWidget(this);
  outer->addWidget(PCAccount, 1);
  LabInfo = new QLabel(this);
  outer->addWidget(LabInfo);

  // Page 1: the list.
  ShList = new QWidget;
  auto* l1 = new QVBoxLayout(ShList);
  auto* bar = new QHBoxLayout;
  ButIns = new QPushButton(QStringLiteral("Добавить"));
  ButDel = new QPushButton(QStringLiteral("Удалить"));
  ButEdit = new QPushButton(QStringLiteral("Изменить"));
  ButCopy = new QPushButton(QStringLiteral("Копировать"));
  ButRef = new QPushButton(QStringLiteral("Обновить"));
  ButExit = new QPushButton(QStringLiteral("Выход"));
  for (QPushButton* b : {ButIns, ButDel, ButEdit, ButCopy, ButRef, ButExit}) bar->addWidget(b);
  l1->addLayout(bar);
  PanelDat = new QWidget;
  auto* pd = new QHBoxLayout(PanelDat);
  DTPBegin = new QDateEdit;
  DTPEnd = new QDateEdit;
  ButRefMag = new QPushButton(QStringLiteral("Обновить"));
  pd->addWidget(new QLabel(QStringLiteral("Даты с")));
  pd->addWidget(DTPBegin);
  pd->addWidget(new QLabel(QStringLiteral("по")));
  pd->addWidget(DTPEnd);
  pd->addWidget(ButRefMag);
  l1->addWidget(PanelDat);
  // The dates panel chooses the period the list reads.
  PanelDat->setVisible(moneyStorage().ListReadsPeriod());
  DTPBegin->setDate(toQDate(j.DTPBegin));
  DTPEnd->setDate(toQDate(j.DTPEnd));
  StGList = new QTableView;
  // The cell texts come from the journal's Cell; the model itself knows only rows, columns and
  // colours. The heads here, the widths below and the count 11 in LoadSize and SaveSize describe
  // the same columns and must change together.
  model_ = std::make_unique<MoneyListModel>(
      j,
      QStringList{QString(), QStringLiteral("Дата"), QStringLiteral("Ном.ТД"), QStringLiteral("Ном.КО"),
                  QStringLiteral("Получил"), QStringLiteral("Сдал"), QStringLiteral("Сумма"),
                  QStringLiteral("Доп.сумма"), QStringLiteral("Тип оплаты"), QStringLiteral("Примечание"),
                  QStringLiteral("Организация")},
      [this](const TAccElem& e, int row, int col) { return j.Cell(e, row, col); });
  StGList->setModel(model_.get());
  StGList->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGList->setSelectionMode(QAbstractItemView::SingleSelection);
  StGList->verticalHeader()->hide();
  const int widths[] = {40, 45, 40, 40, 120, 120, 60, 60, 70, 250, 100};
  for (int c = 0; c < 11; ++c) StGList->setColumnWidth(c, widths[c]);
  l1->addWidget(StGList, 1);
  PCAccount->addTab(ShList, QStringLiteral("Список операций"));

  // Page 2: the operation blank (its printing is the outputs' business).
  ShPrint = new QWidget;
  PCAccount->addTab(ShPrint, QStringLiteral("Печатный вид операции"));

  // Page 3: print parameters.
  ShParam = new QWidget;
  auto* g3 = new QGridLayout(ShParam);
  MEDatB = new QLineEdit(dateText(st.RepDatB));
  MEDatE = new QLineEdit(dateText(st.RepDatE));
  MEDatB->setInputMask(QStringLiteral("99.99.99;_"));
  MEDatE->setInputMask(QStringLiteral("99.99.99;_"));
  ButSh = new QPushButton(QStringLiteral("Учетный счет "));
  LabSh = new QLabel;
  ComBoxSh = new QComboBox;
  ComBoxKl = new QComboBox;
  const QStringList dirs{QStringLiteral("все операции"), QStringLiteral("только приход"), QStringLiteral("только расход")};
  ComBoxSh->addItems(dirs);
  ComBoxKl->addItems(dirs);
  ButKl = new QPushButton(QStringLiteral("Клиент"));
  LabKl = new QLabel;
  RGSum = new QComboBox;
  RGSum->addItems({QStringLiteral("основные суммы"), QStringLiteral("дополнительные суммы")});
  ComBoxOrg = new QComboBox;
  // The item data carries the code that Params reads back, with 1000 meaning all organisations as
  // in PrnParams. The visible text plays no part in the filter.
  ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
  ComBoxTitle = new QComboBox;
  ComBoxTitle->setEditable(true);
  ComBoxTitle->addItems({QStringLiteral("Журнал операций с деньгами"), QStringLiteral("Реестр полученных денежных средств")});
  ComBoxDocType = new QComboBox;
  ComBoxDocType->addItem(QStringLiteral("(все)"), 0);
  FillComboGrup(ComBoxDocType, namedLists().TTNames, QString());
  // Chosen after the filling, so that the page starts with all document types whatever
  // FillComboGrup selected.
  ComBoxDocType->setCurrentIndex(0);
  CBoxAcType = new QCheckBox(QStringLiteral("Только выбранный тип оплаты"));
  ComBoxAcT = new QComboBox;
  CBoxNotSh = new QCheckBox(QStringLiteral("Кроме выбранного уч.счета"));
  CBoxPrim = new QCheckBox(QStringLiteral("Показывать примечания"));
  CBoxNotCheck = new QCheckBox(QStringLiteral("Только документы без чеков"));
  ButList2 = new QPushButton(QStringLiteral("Показать список операций"));
  ButPrint2 = new QPushButton(QStringLiteral("Показать печатный вид"));
  int r = 0;
  // The last widget of each line advances r, so a new parameter line can be put in without
  // renumbering the others.
  g3->addWidget(new QLabel(QStringLiteral("Начальная дата")), r, 0), g3->addWidget(MEDatB, r++, 1);
  g3->addWidget(new QLabel(QStringLiteral("Конечная дата")), r, 0), g3->addWidget(MEDatE, r++, 1);
  g3->addWidget(ButSh, r, 0), g3->addWidget(LabSh, r, 1), g3->addWidget(ComBoxSh, r++, 2);
  g3->addWidget(ButKl, r, 0), g3->addWidget(LabKl, r, 1), g3->addWidget(ComBoxKl, r++, 2);
  g3->addWidget(new QLabel(QStringLiteral("Показать в журнале")), r, 0), g3->addWidget(RGSum, r++, 1);
  g3->addWidget(new QLabel(QStringLiteral("Организация")), r, 0), g3->addWidget(ComBoxOrg, r++, 1);
  g3->addWidget(new QLabel(QStringLiteral("Заголовок")), r, 0), g3->addWidget(ComBoxTitle, r++, 1);
  g3->addWidget(new QLabel(QStringLiteral("Тип товарного документа")), r, 0), g3->addWidget(ComBoxDocType, r++, 1);
  g3->addWidget(CBoxAcType, r, 0), g3->addWidget(ComBoxAcT, r++, 1);
  g3->addWidget(CBoxNotSh, r++, 0);
  g3->addWidget(CBoxPrim, r++, 0);
  g3->addWidget(CBoxNotCheck, r++, 0);
  g3->addWidget(ButList2, r, 0), g3->addWidget(ButPrint2, r++, 1);
  PCAccount->addTab(ShParam, QStringLiteral("Параметры печатного вида журнала"));

  // Page 4: the printed journal.
  ShPrintMag = new QWidget;
  auto* l4 = new QVBoxLayout(ShPrintMag);
  auto* b4 = new QHBoxLayout;
  ButParam = new QPushButton(QStringLiteral("Задать новые параметры"));
  ButPrn = new QPushButton(QStringLiteral("Начать печать журнала"));
  b4->addWidget(ButParam);
  b4->addWidget(ButPrn);
  l4->addLayout(b4);
  auto* inner = new QTabWidget;
  REPrint = new QPlainTextEdit;
  REPrint->setReadOnly(true);
  REPrint->setObjectName(QStringLiteral("REPrint"));
  ApplyVideoFont(REPrint);
  StGridTab = new QTableWidget;
  StGridTab->setEditTriggers(QAbstractItemView::NoEditTriggers);
  inner->addTab(REPrint, QStringLiteral("Текст"));
  inner->addTab(StGridTab, QStringLiteral("Таблица"));
  l4->addWidget(inner, 1);
  PCAccount->addTab(ShPrintMag, QStringLiteral("Печатный вид журнала"));

  // Page 5: the turnover sheet.
  ShVed = new QWidget;
  auto* l5 = new QVBoxLayout(ShVed);
  auto* b5 = new QHBoxLayout;
  MEBegin = new QLineEdit(dateText(j.VedDatB));
  MEEnd = new QLineEdit(dateText(j.VedDatE));
  ButVedSh = new QPushButton(QStringLiteral("Уч.счет"));
  LabVedSh = new QLabel;
  ButRefVed = new QPushButton(QStringLiteral("Обновить"));
  b5->addWidget(new QLabel(QStringLiteral("Даты с")));
  b5->addWidget(MEBegin);
  b5->addWidget(new QLabel(QStringLiteral("по")));
  b5->addWidget(MEEnd);
  b5->addWidget(ButVedSh);
  b5->addWidget(LabVedSh, 1);
  b5->addWidget(ButRefVed);
  l5->addLayout(b5);
  StGMag = MoneyGrid({QString(), QStringLiteral("Учетный счет/Клиент"), QStringLiteral("Приход"),
                      QStringLiteral("Расход")});
  StGItems = MoneyGrid({QStringLiteral("Дата"), QStringLiteral("Приход"), QStringLiteral("Расход")});
  StGMag->setSelectionBehavior(QAbstractItemView::SelectRows);
  l5->addWidget(StGMag, 2);
  l5->addWidget(StGItems, 1);
  StGMag->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The lambdas capture nothing, so they turn into plain function pointers and one loop can build
  // the three export items. The snapshot of the grid is taken at the click, not when the menu is
  // made.
  for (auto [text, fn] : std::initializer_list<std::pair<const char*, QString (*)(const GridSnapshot&, QWidget*)>>{
           {"Экспорт в Excel", [](const GridSnapshot& g, QWidget* o) { return ExportGridToExcel(g, o); }},
           {"Экспорт в OpenOffice.org Calc", [](const GridSnapshot& g, QWidget* o) { return ExportGridToCalc(g, o); }},
           {"Экспорт в файл с разделителями", &ExportGridToCsv}}) {
    auto* a = new QAction(QString::fromUtf8(text), StGMag);
    connect(a, &QAction::triggered, this, [this, fn] { fn(SnapshotOfView(*StGMag), this); });
    StGMag->addAction(a);
  }
  PCAccount->addTab(ShVed, QStringLiteral("Оборотная ведомость"));
  j.VedSh = globals().DefShMoney;
  LabVedSh->setText(st.SelList.isEmpty() ? NameKl(j.VedSh, false) : QStringLiteral("Выборка"));

  // The list's menu.
  PMenuList = new QMenu(this);
  // Passes each action to AddMenuItem along with menuItems, the list from which the menu handler
  // below picks entries by index.
  auto item = [this](QMenu* m, const QString& text, const QKeySequence& key, std::function<void()> f) {
    return AddMenuItem(this, m, menuItems, text, key, std::move(f));
  };
  MenuIns = item(PMenuList, QStringLiteral("Добавить запись"), Qt::Key_Insert, [this] { ButInsClick(); });
  MenuEdit = item(PMenuList, QStringLiteral("Исправить запись"), QKeySequence(Qt::CTRL | Qt::Key_Insert),
                  [this] { ButEditClick(); });
  MenuDel = item(PMenuList, QStringLiteral("Удалить запись"), Qt::Key_Delete, [this] { ButDelClick(); });
  MenuCopy = item(PMenuList, QStringLiteral("Копировать запись"), QKeySequence(Qt::CTRL | Qt::Key_C),
                  [this] { ButCopyClick(); });
  AddMoveMenus(this, PMenuList, menuItems, [this](int kind, bool month) { Move(kind, month); }, false);
  item(PMenuList, QStringLiteral("Поиск"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { FindD->show(); });
  // The find dialog stays open: each "Найти далее" searches from the row
  // selected, down by default.
  FindD = new QDialog(this);
  FindD->setWindowTitle(QStringLiteral("Поиск"));
  {
    auto* fl = new QGridLayout(FindD);
    FindText_ = new QLineEdit(FindD);
    FindCase = new QCheckBox(QStringLiteral("С учетом регистра"), FindD);
    FindUp = new QCheckBox(QStringLiteral("Вверх"), FindD);
    auto* next = new QPushButton(QStringLiteral("Найти далее"), FindD);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), FindD);
    fl->addWidget(new QLabel(QStringLiteral("Образец:"), FindD), 0, 0);
    fl->addWidget(FindText_, 0, 1);
    fl->addWidget(next, 0, 2);
    fl->addWidget(FindCase, 1, 0);
    fl->addWidget(FindUp, 1, 1);
    fl->addWidget(cancel, 1, 2);
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, [this] {
      // An empty pattern is ignored. The direction box says up while FindText expects down, hence
      // the negation.
      if (!FindText_->text().isEmpty()) FindText(FindText_->text(), !FindUp->isChecked(), FindCase->isChecked());
    });
    connect(cancel, &QPushButton::clicked, FindD, &QDialog::hide);
  }
  MenuSort = item(PMenuList, QStringLiteral("Сортировка по убыванию даты операции"), {}, [this] { SortClick(); });
  MenuSort->setCheckable(true);
  // The bank statement is a window of its own; the imports run here.
  item(PMenuList, QStringLiteral("Загрузка банковской выписки"), {}, [this] { OpenModalAndRefresh("TFormLoadBank", 11); });
  // Makes a handler for one kind of import. The kind is copied into the inner lambda, which runs
  // long after this helper has returned.
  auto import = [this](ImportKind k) { return [this, k] { RunImport(*this, k); }; };
  item(PMenuList, QStringLiteral("Ввод операций с КПК"), {}, import(ImportKind::PPC));
  item(PMenuList, QStringLiteral("Ввод операций из архива КПК"), {}, import(ImportKind::PPCArchive));
  item(PMenuList, QStringLiteral("Ввод операций с КПК (экспедитор)"), {}, import(ImportKind::Path));
  item(PMenuList, QStringLiteral("Ввод операций с КПК (экспедитор, автоматически)"), {}, import(ImportKind::PathAuto));
  item(PMenuList, QStringLiteral("Ввод операций из системы КУБ"), {}, import(ImportKind::KUB));
  item(PMenuList, QStringLiteral("Ввод операций из системы SalesWorks"), {}, import(ImportKind::SW));
  MenuNetBuyer = item(PMenuList, QStringLiteral("Ввод оплаты от сетевого покупателя"), {}, [this] { MenuNetBuyerClick(); });
  // The exchange with the hotel system belongs to the accounting exchange.
  QAction* avto =
      item(PMenuList, QStringLiteral("Загрузка данных из Автопортье"), {}, [this] { OpenModalAndRefresh("TFormLoadAP", 27); });
  item(PMenuList, QStringLiteral("Ввод операций из текстового файла"), {}, import(ImportKind::Txt));
  item(PMenuList, QStringLiteral("Ввод операций из текстового файла по уникальным кодам"), {}, import(ImportKind::TxtUID));
  item(PMenuList, QStringLiteral("Печать чека аванса (предоплаты)"), {}, [this] { PrintAvans(*this); });
  MenuNotice = item(PMenuList, QStringLiteral("Уведомление"), QKeySequence(Qt::CTRL | Qt::Key_U), [this] {
    // With no row selected Current() gives -1, so the index is checked before the operation is
    // taken.
    const int i = Current();
    if (i >= 0 && i < int(j.StGList.size())) PrintNotice(j.StGList[size_t(i)].bl);
  });
  // Visibility is worked out each time the menu opens, so a setting changed while the window is
  // open takes effect without reopening it.
  connect(PMenuList, &QMenu::aboutToShow, this, [this, avto] {
    const Globals& g = globals();
    MenuNotice->setVisible(!g.FileSend.trimmed().isEmpty());
    MenuNotice->setEnabled(!g.FileSend.trimmed().isEmpty());
    // These two entries are found by their place in menuItems. An item added, removed or moved
    // ahead of them means new indexes here.
    menuItems[13]->setVisible(g.WorkPPC);
    menuItems[14]->setVisible(g.WorkPPC);
    avto->setVisible(g.ConfigCode == QLatin1String("Varnet"));
  });
  StGList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuList->popup(StGList->viewport()->mapToGlobal(p)); });

  connect(ButIns, &QPushButton::clicked, this, &TFormAccount::ButInsClick);
  connect(ButEdit, &QPushButton::clicked, this, &TFormAccount::ButEditClick);
  connect(ButCopy, &QPushButton::clicked, this, &TFormAccount::ButCopyClick);
  connect(ButDel, &QPushButton::clicked, this, &TFormAccount::ButDelClick);
  connect(ButRef, &QPushButton::clicked, this, &TFormAccount::ButRefClick);
  connect(ButRefMag, &QPushButton::clicked, this, &TFormAccount::ButRefMagClick);
  connect(ButExit, &QPushButton::clicked, this, &QWidget::close);
  connect(StGList, &QTableView::doubleClicked, this, [this] { ButEditClick(); });
  connect(ButList2, &QPushButton::clicked, this, [this] { PCAccount->setCurrentWidget(ShList); });
  connect(ButParam, &QPushButton::clicked, this, [this] { PCAccount->setCurrentWidget(ShParam); });
  connect(ButPrint2, &QPushButton::clicked, this, &TFormAccount::ButPrint2Click);
  connect(ButRefVed, &QPushButton::clicked, this, &TFormAccount::ButRefVedClick);
  // The detail grid follows the current row of the sheet, whether it is moved by mouse or
  // keyboard.
  connect(StGMag, &QTableWidget::currentCellChanged, this, [this] { VideoItems(); });
  BindPayTypeBox(CBoxAcType, ComBoxAcT);
  // The dates are stored when editing ends, and Params takes them from the shared state and not
  // from the boxes.
  connect(MEDatB, &QLineEdit::editingFinished, this, [this] { moneyState().RepDatB = ReadPeriodDate(MEDatB); });
  connect(MEDatE, &QLineEdit::editingFinished, this, [this] { moneyState().RepDatE = ReadPeriodDate(MEDatE); });
  connect(ButSh, &QPushButton::clicked, this, [this] {
    // The old selection is cleared before the chooser runs, so a list found afterwards is a new
    // one and takes the place of the name in the label. The turnover page's button uses the same
    // SelList, so a choice on either page replaces the selection of both.
    moneyState().SelList.clear();
    if (moneyHooks().chooseAccount) {
      const int32_t c = moneyHooks().chooseAccount();
      // A negative answer leaves the account as it was.
      if (c >= 0) moneyState().RepSh = c;
    }
    const MoneyState& s = moneyState();
    LabSh->setText(s.SelList.isEmpty() ? NameKl(s.RepSh, false) : QStringLiteral("Выборка ") + s.SelList);
  });
  connect(ButKl, &QPushButton::clicked, this, [this] {
    if (moneyHooks().chooseClient) {
      const int32_t c = moneyHooks().chooseClient(-1);
      if (c >= 0) moneyState().RepKl = c;
    }
    LabKl->setText(NameKl(moneyState().RepKl, false));
  });
  connect(ButVedSh, &QPushButton::clicked, this, [this] {
    // The same steps as for the print account, except that the account goes into the journal,
    // where WorkVed and VideoItems read it. The sheet itself changes only when it is refreshed.
    moneyState().SelList.clear();
    if (moneyHooks().chooseAccount) {
      const int32_t c = moneyHooks().chooseAccount();
      if (c >= 0) j.VedSh = c;
    }
    const QString& sel = moneyState().SelList;
    LabVedSh->setText(sel.isEmpty() ? NameKl(j.VedSh, false) : QStringLiteral("Выборка ") + sel);
  });

  // Lets eventFilter take the Home and End keys before the table handles them.
  StGList->installEventFilter(this);

  // The list, the balance line, the printed journal's account.
  j.StGListSetData();
  j.InitInd = 0;
  {
    const int32_t m = globals().DefShMoney;
    const bool checks = globals().FlagVideoS || globals().FlagCloud;
    st.RepSh = (!checks || TestAccessKl(m)) ? m : -1;
    st.RepKl = -1;
    LabSh->setText(NameKl(st.RepSh, false));
    LabKl->setText(NameKl(-1, false));
  }
  rights();
  LoadSize();
  // Comes after LoadSize, which may have turned the order round, so that the view starts from the
  // final list.
  model_->reset();
  Video100();
  PCAccount->setCurrentWidget(ShList);
  // Called once the widgets of all pages exist, because it is given the whole form.
  InstallOutputs(*this);
  FormCreate();
}

TFormAccount::~TFormAccount() = default;

// Adding and copying need right 6, while changing and deleting need right 59 on top of it; FlagCD
// switches all four off. Buttons and menu items are set in pairs, since the menu items have
// shortcuts of their own and would work past a disabled button.
void TFormAccount::rights() {
  const TOperList& ol = operList();
  const bool full = ol.IsDopRight(6, false);
  const bool edit = full && ol.IsDopRight(59, false);
  const bool cd = globals().FlagCD;
  for (QWidget* w : {static_cast<QWidget*>(ButDel), static_cast<QWidget*>(ButEdit)}) w->setEnabled(edit && !cd);
  MenuDel->setEnabled(edit && !cd);
  MenuEdit->setEnabled(edit && !cd);
  ButIns->setEnabled(full && !cd);
  ButCopy->setEnabled(full && !cd);
  MenuIns->setEnabled(full && !cd);
  MenuCopy->setEnabled(full && !cd);
}

// The section name contains the operator's code, so operators who share a machine or a database
// keep separate layouts.
static QString sizeSection() { return QStringLiteral("FormAccount_%1").arg(globals().CurOperCode); }

// Restores the layout and the sort order. Checking the menu item from code does not fire its
// triggered signal, so SortClick does not run and the list has to be sorted here. It therefore
// needs a loaded list.
void TFormAccount::LoadSize() {
  LoadListSize(sizeSection(), this, StGList, 11);
  const bool desc = ReadWinOpt(sizeSection(), QStringLiteral("SortMode"), 0) != 0;
  MenuSort->setChecked(desc);
  if (desc) {
    j.Descending = true;
    j.Sort();
  }
}

// The counterpart of LoadSize: section, column count and the SortMode key must be the same in
// both.
void TFormAccount::SaveSize() {
  SaveListSize(sizeSection(), this, StGList, 11);
  WriteWinOpt(sizeSection(), QStringLiteral("SortMode"), MenuSort->isChecked() ? 1 : 0);
}

// In a table Home and End move along the row; here they jump to the first and the last operation.
// Returning true keeps the table from handling the key as well. On an empty list End asks for row
// -1, which SetCurrent ignores.
bool TFormAccount::eventFilter(QObject* o, QEvent* e) {
  if (o == StGList && e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (k == Qt::Key_End || k == Qt::Key_Home) {
      SetCurrent(k == Qt::Key_End ? int(j.StGList.size()) - 1 : 0);
      return true;
    }
  }
  return TFormFundament::eventFilter(o, e);
}

void TFormAccount::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // A window can be shown again after being hidden. Only the first time sets the focus and the
  // starting row, so later the operator's own row is kept.
  if (!shown_) {
    shown_ = true;
    StGList->setFocus();
    SetCurrent(j.InitInd);
  }
}

void TFormAccount::closeEvent(QCloseEvent* e) {
  // The print account is not carried over to the next window, whereas the print dates stay in the
  // shared state.
  moneyState().RepSh = -1;
  SaveSize();
  TFormFundament::closeEvent(e);
}

// The journal puts the row found into InitInd. If the window has not been shown yet, showEvent
// selects the same row again.
void TFormAccount::Find(int FNom) {
  j.Find(FNom);
  SetCurrent(j.InitInd);
}

// Gives -1 when no row is current, for instance on an empty list, and callers pass that on or
// check it.
int TFormAccount::Current() const {
  const QModelIndex i = StGList->currentIndex();
  return i.isValid() ? i.row() : -1;
}

void TFormAccount::SetCurrent(int row) {
  // Out-of-range rows are ignored, so callers can hand over a computed row such as size - 1
  // without testing for an empty list.
  if (row < 0 || row >= int(j.StGList.size())) return;
  StGList->setCurrentIndex(model_->index(row, 1));
  StGList->scrollTo(model_->index(row, 1));
}

// The reset comes first because it clears the current row; the selection would be lost the other
// way round. A negative select leaves no row chosen. The balance line is worked out anew, as the
// change may have moved money.
void TFormAccount::refreshList(int select) {
  model_->reset();
  if (select >= 0) SetCurrent(select);
  Video100();
}

void TFormAccount::Video100() {
  // The qualifier is needed: inside the class the bare name means this method, which takes no
  // journal.
  const BalanceLine b = money::Video100(j);
  LabInfo->setText(b.caption);
  // No message while the window is being created.
  if (isVisible())
    for (size_t i = 0; i < b.negative.size(); ++i) ShowMessCode(211);
}

// Asks for a template first and leaves the list alone if the choice is cancelled. The editor is
// run by the journal through runEditor, and a negative result means that nothing was added.
void TFormAccount::ButInsClick() {
  if (!chooseTop()) return;
  const int at = j.Insert(runEditor);
  if (at < 0) return;
  // A new operation is selected at the end of the list, or at the top when the order is
  // descending: with ten rows after the insertion that is row 9 or row 0.
  refreshList(j.Descending ? 0 : int(j.StGList.size()) - 1);
}

// The journal gives the row of the changed operation, and that row is selected again after the
// reset. A negative result leaves the view untouched.
void TFormAccount::ButEditClick() {
  const int at = j.Change(Current(), runEditor);
  if (at >= 0) refreshList(at);
}

// Works like adding, but starts from the current row and asks for no template; the copy is looked
// for at the same end of the list.
void TFormAccount::ButCopyClick() {
  const int at = j.Copy(Current(), runEditor);
  if (at >= 0) refreshList(j.Descending ? 0 : int(j.StGList.size()) - 1);
}

// One command for both directions: the journal decides whether the row is deleted or restored. The
// row stays in the list, so it can be selected again and shows its new colour.
void TFormAccount::ButDelClick() {
  const int at = j.DeleteOrRestore(Current());
  if (at >= 0) refreshList(at);
}

// Reads the list again and goes to the newest end, so the former row is not kept. Dialogs opened
// through OpenModalAndRefresh end here too.
void TFormAccount::ButRefClick() {
  j.StGListSetData();
  refreshList(j.Descending ? 0 : int(j.StGList.size()) - 1);
  StGList->setFocus();
}

void TFormAccount::ButRefMagClick() {
  // The journal reads its own period and not the date boxes, so both dates must be copied before
  // the list is loaded.
  j.DTPBegin = fromQDate(DTPBegin->date());
  j.DTPEnd = fromQDate(DTPEnd->date());
  j.StGListSetData();
  model_->reset();
}

// A row outside the list, as a move without a target may give, leaves the selection where it is.
void TFormAccount::Move(int kind, bool month) { SetCurrent(j.DayMove(Current(), kind, month)); }

void TFormAccount::FindText(const QString& text, bool down, bool caseSensitive) {
  // The search starts from the current row, so repeating it goes on from the last hit. Without a
  // hit the row stays.
  const int r = j.Search(Current(), text, down, caseSensitive);
  if (r >= 0) SetCurrent(r);
}

void TFormAccount::SortClick() {
  // Qt has already flipped the check mark when the handler runs, so isChecked() is the new order.
  // The current row is dropped with the reset, because its index now belongs to another operation.
  j.Descending = MenuSort->isChecked();
  j.Sort();
  model_->reset();
}

void TFormAccount::MenuNetBuyerClick() {
  // The payment window opens only where the storage can spread such payments; otherwise a message
  // is shown and the list is not read again.
  if (!moneyStorage().SpreadsNetPayments()) {
    ShowMessCode(300);
    return;
  }
  OpenModalAndRefresh("TFormMultAc", 11);
}

// Opens a window by its class name, so this form needs no header of it. If the registry gives
// nothing, or something other than a dialog, nothing is run; the list is read again in either
// case, as the dialog may have added operations.
void TFormAccount::OpenModalAndRefresh(const char* cls, int subsystem) {
  shell::WindowRequest rq;
  rq.className = QLatin1String(cls);
  rq.subsystem = subsystem;
  rq.owner = this;
  if (QObject* w = shell::windowRegistry().create(rq))
    if (auto* d = qobject_cast<QDialog*>(w)) d->exec();
  ButRefClick();
}

// Gathers the print settings from two places: dates, account, client and selection from the shared
// state, the rest from the controls of the parameter page.
PrnParams TFormAccount::Params() const {
  const MoneyState& s = moneyState();
  PrnParams p;
  p.datB = s.RepDatB;
  p.datE = s.RepDatE;
  p.sh = s.RepSh;
  p.selList = s.SelList;
  p.kl = s.RepKl;
  p.comboSh = ComBoxSh->currentIndex();
  p.comboKl = ComBoxKl->currentIndex();
  p.notSh = CBoxNotSh->isChecked();
  p.prim = CBoxPrim->isChecked();
  p.acType = CBoxAcType->isChecked();
  // Without the check mark the code is -1 and the filter is off, whatever the box shows.
  p.acTypeCode = p.acType ? ComBoxAcT->currentData().toInt() : -1;
  p.notCheck = CBoxNotCheck->isChecked();
  p.org = ComBoxOrg->currentData().toInt();
  p.title = ComBoxTitle->currentText();
  p.docType = ComBoxDocType->currentData().toInt();
  p.rgSum = RGSum->currentIndex();
  return p;
}

void TFormAccount::ButPrint2Click() {
  // This writes the text files and builds the table in one go; the rest of the method only
  // displays them.
  const PrnResult r = WorkPrn(j, Params());
  // Kept beside the grid for later use by row. Grid row 0 is the head, so grid row k goes with
  // tabElems[k - 1].
  tabElems = r.tableElems;
  StGridTab->clear();
  StGridTab->setRowCount(0);
  if (!r.table.empty()) {
    // The column count changes with the layout, 9 with a running balance and 8 without, and must
    // be set before the rows because setRow drops cells beyond it.
    StGridTab->setColumnCount(int(r.table.front().size()));
    for (int i = 0; i < int(r.table.size()); ++i) setRow(StGridTab, i, r.table[size_t(i)]);
  }
  QFile f(r.accMag);
  REPrint->clear();
  // The text is read back from the report file, which is in code page 1251. If it cannot be opened
  // the page stays empty, since the old text was cleared just before.
  if (f.open(QIODevice::ReadOnly)) REPrint->setPlainText(cp::fromCp1251(f.readAll()));
  PCAccount->setCurrentWidget(ShPrintMag);
}

void TFormAccount::ButRefVedClick() {
  bool okB, okE;
  const TDateTime b = readDate(MEBegin->text(), okB), e = readDate(MEEnd->text(), okE);
  // Both dates must be valid; otherwise the message is shown and the former sheet stays on the
  // page.
  if (!okB || !okE) {
    ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Неверная дата."), MsgIcon::Error, MsgButtons::Ok,
                 MsgResult::Ok});
    return;
  }
  // The rows are stored before the grid is touched: emptying and filling it can change the current
  // cell, which calls VideoItems, and that reads ved by grid row.
  ved = WorkVed(j, b, e, moneyState().SelList);
  StGMag->setRowCount(0);
  for (int i = 0; i < int(ved.size()); ++i) {
    const TRecVedSh& v = ved[size_t(i)];
    // The opening and closing rows have negative codes, so they show the bare name; other rows get
    // the code in brackets, which tells clients of the same name apart.
    const QString name = v.Code < 0 ? v.Name : v.Name + QStringLiteral(" [%1]").arg(v.Code);
    setRow(StGMag, i, {QString::number(i + 1), name, sum10(v.SumP), sum10(v.SumR)});
  }
  // The details belonged to a row of the former sheet, so they go once the new one is in place.
  StGItems->setRowCount(0);
}

// Grid rows and ved run in parallel, so the grid must not be sorted on its own. The detail grid is
// emptied first and stays empty if no valid row is current. The period comes from the journal, as
// the last WorkVed left it, and not from the date boxes.
void TFormAccount::VideoItems() {
  StGItems->setRowCount(0);
  const int r = StGMag->currentRow();
  if (r < 0 || r >= int(ved.size())) return;
  const auto items = money::VideoItems(j, ved[size_t(r)].Code, moneyState().SelList);
  for (int i = 0; i < int(items.size()); ++i)
    setRow(StGItems, i, {DateToShortStr(items[size_t(i)].Dat), sum10(items[size_t(i)].SumP), sum10(items[size_t(i)].SumR)});
}

}  // namespace lmw::money
