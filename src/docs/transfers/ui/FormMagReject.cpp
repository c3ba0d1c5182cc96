/*
 * Shows the defects journal in a window of three tabs: the filtered list, its text for printing
 * and the staff table. Refreshing copies the filter widgets into Journal, loads the records and
 * redraws the grid; an edit goes to Journal first and its row is then redrawn from there. Grid
 * rows are therefore indexes into Journal.Items, and staff rows into Journal.Employees, so a table
 * has to be redrawn whenever its list changes size. Redrawing blocks the table's signals, since
 * filling a cell would otherwise be taken for typing.
 */
#include "docs/transfers/ui/FormMagReject.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "clients/KlientLookups.h"
#include "clients/ui/FormDelKlient.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/TextViewFont.h"
#include "docs/transfers/RejectStorage.h"
#include "model/clients/KlientLookup.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "print/text/TextPrint.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {
// A client condition no code meets: the directory's marks decide alone.
constexpr int32_t kOnlyMarked = -2;
}  // namespace

// The order matters: widgets and connections, then the period and the lists that the filters read,
// then the first load through ButRefClick.
TFormMagReject::TFormMagReject(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormMagReject"));
  setWindowTitle(ModeCaption(QStringLiteral("Журнал учета брака")));
  resize(1000, 600);
  auto* root = new QVBoxLayout(this);
  PCAccount = new QTabWidget(this);
  root->addWidget(PCAccount);

  // ---- "Список" ----
  auto* list = new QWidget;
  auto* ll = new QVBoxLayout(list);
  auto* filters = new QGridLayout;
  DTPBegin = new QDateEdit(list);
  DTPEnd = new QDateEdit(list);
  for (QDateEdit* d : {DTPBegin, DTPEnd}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  // The position of an entry is its code: readFilters passes the index on, 0 meaning all, and the
  // popup sets articles 1 to 3 by the same numbers. The reasons below follow the same scheme with
  // 1 and 2. A new entry belongs at the end, or the existing codes would change meaning.
  ComBoxArt = new QComboBox(list);
  ComBoxArt->addItems({QStringLiteral("(все)"), QStringLiteral("магазин"), QStringLiteral("утилизация"),
                       QStringLiteral("фасовка макароны")});
  ComBoxCode = new QComboBox(list);
  ComBoxCode->addItems({QStringLiteral("(все)"), QStringLiteral("товарный вид"), QStringLiteral("срок реализации")});
  ComBoxStatus = new QComboBox(list);
  ComBoxStatus->addItems({QStringLiteral("(все)"), QStringLiteral("исполнено"), QStringLiteral("ожидает исполнения")});
  ComBoxDL = new QComboBox(list);
  ComBoxBO = new QComboBox(list);
  CBoxDopInfo = new QCheckBox(QStringLiteral("Дополнительная информация"), list);
  ButRef = new QPushButton(QStringLiteral("Обновить"), list);
  ButDel = new QPushButton(QStringLiteral("Удалить запись"), list);
  ButKl = new QPushButton(QStringLiteral("Только клиент"), list);
  ButNotKl = new QPushButton(QStringLiteral("Кроме клиента"), list);
  LabKl = new QLabel(QStringLiteral("Все"), list);
  LabNotKl = new QLabel(list);
  CLBoxGr = new QListWidget(list);
  CLBoxGr->setMaximumWidth(220);
  filters->addWidget(new QLabel(QStringLiteral("Период с"), list), 0, 0);
  filters->addWidget(DTPBegin, 0, 1);
  filters->addWidget(new QLabel(QStringLiteral("по"), list), 0, 2);
  filters->addWidget(DTPEnd, 0, 3);
  filters->addWidget(ButRef, 0, 4);
  filters->addWidget(new QLabel(QStringLiteral("Статья"), list), 1, 0);
  filters->addWidget(ComBoxArt, 1, 1);
  filters->addWidget(new QLabel(QStringLiteral("Причина"), list), 1, 2);
  filters->addWidget(ComBoxCode, 1, 3);
  filters->addWidget(new QLabel(QStringLiteral("Статус"), list), 2, 0);
  filters->addWidget(ComBoxStatus, 2, 1);
  filters->addWidget(new QLabel(QStringLiteral("Сотрудник"), list), 2, 2);
  filters->addWidget(ComBoxDL, 2, 3);
  filters->addWidget(ButKl, 3, 0);
  filters->addWidget(LabKl, 3, 1);
  filters->addWidget(ButNotKl, 3, 2);
  filters->addWidget(LabNotKl, 3, 3);
  filters->addWidget(new QLabel(QStringLiteral("Филиал"), list), 4, 0);
  filters->addWidget(ComBoxBO, 4, 1);
  filters->addWidget(CBoxDopInfo, 4, 2);
  filters->addWidget(ButDel, 4, 4);
  auto* mid = new QHBoxLayout;
  StGList = new QTableWidget(list);
  StGList->setObjectName(QStringLiteral("StGList"));
  // 15 is also the number of cells videoRow fills, and the handlers address columns 9 and 11 by
  // number, so an inserted column has to be carried through all of them.
  StGList->setColumnCount(15);
  StGList->setHorizontalHeaderLabels(TRejectJournal::Headers());
  StGList->setSelectionBehavior(QAbstractItemView::SelectItems);
  mid->addWidget(CLBoxGr);
  mid->addWidget(StGList, 1);
  LabSum1 = new QLabel(list);
  LabSum2 = new QLabel(list);
  LabSum3 = new QLabel(list);
  ll->addLayout(filters);
  ll->addLayout(mid, 1);
  for (QLabel* l : {LabSum1, LabSum2, LabSum3}) ll->addWidget(l);
  PCAccount->addTab(list, QStringLiteral("Список"));

  // ---- "Печатный вид" ----
  auto* print = new QWidget;
  auto* pl = new QVBoxLayout(print);
  ButPrintList = new QPushButton(QStringLiteral("Начать печать"), print);
  MemoList = new QPlainTextEdit(print);
  MemoList->setReadOnly(true);
  MemoList->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoList->setFont(FixedPitchFont(QStringLiteral("Liberation Mono"), 0));
  pl->addWidget(ButPrintList);
  pl->addWidget(MemoList, 1);
  PCAccount->addTab(print, QStringLiteral("Печатный вид"));

  // ---- "Сотрудники" ----
  auto* staff = new QWidget;
  auto* sl = new QVBoxLayout(staff);
  StGListDL = new QTableWidget(staff);
  StGListDL->setColumnCount(2);
  StGListDL->setHorizontalHeaderLabels({QStringLiteral("Код"), QStringLiteral("Сотрудник")});
  auto* sb = new QHBoxLayout;
  ButAddF = new QPushButton(QStringLiteral("Добавить"), staff);
  ButEditF = new QPushButton(QStringLiteral("Изменить"), staff);
  ButSaveF = new QPushButton(QStringLiteral("Сохранить"), staff);
  for (QPushButton* b : {ButAddF, ButEditF, ButSaveF}) sb->addWidget(b);
  sl->addWidget(StGListDL, 1);
  sl->addLayout(sb);
  PCAccount->addTab(staff, QStringLiteral("Сотрудники"));

  // ---- The list's popup ----
  PMenu = new QMenu(this);
  // Builds a popup entry that does nothing without a current record. f is captured by copy,
  // because the parameter is gone when the entry is chosen.
  const auto item = [this](const QString& caption, auto&& f) {
    QAction* a = PMenu->addAction(caption);
    connect(a, &QAction::triggered, this, [this, f] {
      if (CurrentRow() >= 0) f();
    });
    return a;
  };
  item(QStringLiteral("Товарный вид"), [this] { SetReason(1); });
  item(QStringLiteral("Срок реализации"), [this] { SetReason(2); });
  PMenu->addSeparator();
  item(QStringLiteral("Магазин"), [this] { SetArticle(1); });
  item(QStringLiteral("Утилизация"), [this] { SetArticle(2); });
  item(QStringLiteral("Фасовка макароны"), [this] { SetArticle(3); });
  PMenu->addSeparator();
  item(QStringLiteral("Разбить позицию"), [this] { DivPosition(); });
  PMenu->addSeparator();
  QAction* excel = PMenu->addAction(QStringLiteral("Экспорт в Excel"));
  connect(excel, &QAction::triggered, this, [this] { ExportGridToExcel(StGList, this); });
  QAction* calc = PMenu->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"));
  connect(calc, &QAction::triggered, this, [this] { ExportGridToCalc(StGList, this); });
  PMenu->addSeparator();
  StGList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenu->popup(StGList->viewport()->mapToGlobal(p)); });
  connect(StGList, &QTableWidget::cellDoubleClicked, this, [this](int, int col) { StGListDblClick(col); });
  // Column 9 is typed in: the text is the record's note.
  connect(StGList, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (it->column() != 9 || it->row() >= static_cast<int>(Journal.Items.size())) return;
    // The text is copied first, because videoRow replaces the cell and Qt then deletes the item
    // behind the pointer. videoRow blocks signals, so the redraw does not come back here.
    const QString text = it->text();
    Journal.SetNote(static_cast<size_t>(it->row()), text);
    videoRow(it->row());
  });

  // ---- The group list's popup ----
  PMenuCluster = new QMenu(this);
  QAction* all = PMenuCluster->addAction(QStringLiteral("Выбрать все"));
  QAction* none = PMenuCluster->addAction(QStringLiteral("Отменить все"));
  const auto tickAll = [this](bool on) {
    for (int i = 0; i < CLBoxGr->count(); ++i) CLBoxGr->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  };
  connect(all, &QAction::triggered, this, [tickAll] { tickAll(true); });
  connect(none, &QAction::triggered, this, [tickAll] { tickAll(false); });
  CLBoxGr->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(CLBoxGr, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // The cluster items are rebuilt on each opening.
    const QList<QAction*> acts = PMenuCluster->actions();
    // The first two entries are permanent; the separator and the clusters after them go. acts is a
    // copy of the list, so removing entries does not shift the indexes.
    for (int i = 2; i < acts.size(); ++i) {
      PMenuCluster->removeAction(acts[i]);
      acts[i]->deleteLater();
    }
    const NamedLists& nl = namedLists();
    PMenuCluster->addSeparator();
    for (int c = 1; c <= 200; ++c) {
      const auto& e = nl.ClusterNames[static_cast<size_t>(c - 1)];
      if (!e.inUse() || e.Name().trimmed().isEmpty()) continue;
      // A cluster is offered only when at least two groups belong to it: if groups 3 and 7 point
      // to cluster 4 it is listed, with group 3 alone it is not.
      int groups = 0;
      for (int g = 1; g <= 200; ++g) groups += nl.ClusterOfGrup[static_cast<size_t>(g - 1)] == c ? 1 : 0;
      if (groups <= 1) continue;
      QAction* a = PMenuCluster->addAction(e.Name().trimmed());
      connect(a, &QAction::triggered, this, [this, c] { MenuSelCluster(c); });
    }
    PMenuCluster->popup(CLBoxGr->viewport()->mapToGlobal(p));
  });

  // ---- The client buttons ----
  auto* klMenu = new QMenu(this);
  auto* kg = new QActionGroup(klMenu);
  QAction* plain = klMenu->addAction(QStringLiteral("Обычный выбор"));
  MenuTreeKl = klMenu->addAction(QStringLiteral("Выбор из дерева"));
  for (QAction* a : {plain, MenuTreeKl}) {
    a->setCheckable(true);
    a->setActionGroup(kg);
  }
  plain->setChecked(true);
  ButKl->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ButKl, &QWidget::customContextMenuRequested, this,
          [this, klMenu](const QPoint& p) { klMenu->popup(ButKl->mapToGlobal(p)); });
  connect(ButKl, &QPushButton::clicked, this, [this] { chooseClient(true); });
  connect(ButNotKl, &QPushButton::clicked, this, [this] { chooseClient(false); });

  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { ButDelClick(); });
  connect(ButAddF, &QPushButton::clicked, this, [this] { ButAddFClick(); });
  connect(ButEditF, &QPushButton::clicked, this, [this] {
    if (StGListDL->currentRow() >= 0) StGListDL->editItem(StGListDL->item(StGListDL->currentRow(), 1));
  });
  connect(ButSaveF, &QPushButton::clicked, this, [this] { ButSaveFClick(); });
  // Typed names go into Journal.Employees, trimmed and cut to 50 characters, and wait there until
  // ButSaveFClick asks the journal to save the list.
  connect(StGListDL, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (it->column() != 1 || it->row() >= static_cast<int>(Journal.Employees.size())) return;
    Journal.Employees[static_cast<size_t>(it->row())].Name = it->text().trimmed().left(50);
  });
  // The text is made anew each time the tab is opened, which also means before ButPrintList on
  // that tab can be clicked.
  connect(PCAccount, &QTabWidget::currentChanged, this, [this, print](int) {
    if (PCAccount->currentWidget() == print) MakeListText();
  });
  connect(ButPrintList, &QPushButton::clicked, this, [] {
    try {
      print::TextPrint().PrintFile(TRejectJournal::ListTextPath(), true);
    } catch (const std::exception& e) {
      MesError(QString::fromUtf8(e.what()));
    }
  });
  AskQuantity = [this](QString& text) {
    bool ok = false;
    text = QInputDialog::getText(this, QStringLiteral("Разбивка позиции"), QStringLiteral("Ввод количества"),
                                 QLineEdit::Normal, QStringLiteral("0"), &ok);
    return ok;
  };

  // ---- Creation ----
  try {
    TRejectJournal::EnsureFiles();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  // The period must go into the date widgets too, since ButRefClick below reads it back from them
  // and would otherwise load by their initial dates.
  Journal.SetDefaultPeriod(fromQDateTime(sys::clock().now()));
  DTPBegin->setDate(toQDate(Journal.DatB));
  DTPEnd->setDate(toQDate(Journal.DatE));
  const NamedLists& nl = namedLists();
  for (int g = 1; g <= 200; ++g) {
    const auto& e = nl.GrupNamesLong[static_cast<size_t>(g - 1)];
    if (!e.inUse()) continue;
    auto* it = new QListWidgetItem(e.Name().trimmed(), CLBoxGr);
    // Groups not in use are passed over, so a row of the list is not the group number. The number
    // and its cluster travel with the item for readFilters and MenuSelCluster.
    it->setData(Qt::UserRole, g);
    it->setData(Qt::UserRole + 1, nl.ClusterOfGrup[static_cast<size_t>(g - 1)]);
    it->setCheckState(Qt::Unchecked);
  }
  ComBoxBO->addItem(QStringLiteral("(все)"));
  for (const QString& tag : rejectStorage().Branches())
    if (ComBoxBO->findText(tag) < 0) ComBoxBO->addItem(tag);
  try {
    Journal.LoadListDL();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  // -10 is the value for all employees, and readFilters falls back to it when the current entry
  // carries no code.
  ComBoxDL->addItem(QStringLiteral("(все)"), -10);
  // Needs the list loaded just above. The combo box and the popup are filled only here, while
  // later additions on the staff tab go to the journal and the staff table.
  for (const TRecDL& d : Journal.NamedEmployees()) {
    ComBoxDL->addItem(d.Name, d.Code);
    QAction* a = PMenu->addAction(d.Name);
    const int32_t code = d.Code;
    const QString name = d.Name;
    connect(a, &QAction::triggered, this, [this, code, name] {
      if (CurrentRow() >= 0) SetEmployee(code, name);
    });
  }
  videoDL();
  ButRefClick();
  PCAccount->setCurrentIndex(0);
  LoadSize();
  FormCreate();
}

// Gives -1 with no current cell and also for a row beyond the records, so a result of 0 or more
// may index Journal.Items directly.
int TFormMagReject::CurrentRow() const {
  const int r = StGList->currentRow();
  return r >= 0 && r < static_cast<int>(Journal.Items.size()) ? r : -1;
}

// Copies the filter widgets into Journal without loading anything. The client choices are not read
// here and stay as chooseClient set them.
void TFormMagReject::readFilters() {
  Journal.DatB = fromQDate(DTPBegin->date());
  Journal.DatE = fromQDate(DTPEnd->date());
  Journal.GrSet.clear();
  for (int i = 0; i < CLBoxGr->count(); ++i)
    if (CLBoxGr->item(i)->checkState() == Qt::Checked) {
      const int g = CLBoxGr->item(i)->data(Qt::UserRole).toInt();
      if (g < 208) Journal.GrSet.insert(g);
    }
  Journal.ArticleFilter = std::max(0, ComBoxArt->currentIndex());
  Journal.ReasonFilter = std::max(0, ComBoxCode->currentIndex());
  Journal.StatusFilter = std::max(0, ComBoxStatus->currentIndex());
  Journal.EmplFilter = ComBoxDL->currentData().isValid() ? ComBoxDL->currentData().toInt() : -10;
  Journal.Branch = ComBoxBO->currentText();
  Journal.DopInfo = CBoxDopInfo->isChecked();
}

// The grid is redrawn after a failed load too, so it matches whatever Items then holds and its row
// numbers stay valid.
void TFormMagReject::ButRefClick() {
  readFilters();
  try {
    Journal.Load();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  video();
}

void TFormMagReject::videoRow(int row) {
  // Without the blocker each setItem would raise itemChanged, and column 9 would write its note
  // back into the journal and redraw the row again.
  const QSignalBlocker block(StGList);
  for (int c = 0; c < 15; ++c) {
    auto* it = new QTableWidgetItem(Journal.CellText(static_cast<size_t>(row), c));
    if (c != 9) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    StGList->setItem(row, c, it);
  }
}

// The row count is set before any row is filled. videoRow has a blocker of its own, and when that
// ends it restores the blocked state found here, so signals stay off until the whole grid is done.
void TFormMagReject::video() {
  const QSignalBlocker block(StGList);
  StGList->setRowCount(static_cast<int>(Journal.Items.size()));
  for (int r = 0; r < StGList->rowCount(); ++r) videoRow(r);
  const QStringList sums = Journal.SumTexts();
  LabSum1->setText(sums[0]);
  LabSum2->setText(sums[1]);
  LabSum3->setText(sums[2]);
}

// Rows follow Journal.Employees one to one, as the handler for typed names relies on. The code is
// locked, the name stays editable.
void TFormMagReject::videoDL() {
  const QSignalBlocker block(StGListDL);
  StGListDL->setRowCount(static_cast<int>(Journal.Employees.size()));
  for (size_t i = 0; i < Journal.Employees.size(); ++i) {
    auto* code = new QTableWidgetItem(QString::number(Journal.Employees[i].Code).rightJustified(5));
    code->setFlags(code->flags() & ~Qt::ItemIsEditable);
    StGListDL->setItem(static_cast<int>(i), 0, code);
    StGListDL->setItem(static_cast<int>(i), 1, new QTableWidgetItem(Journal.Employees[i].Name));
  }
}

void TFormMagReject::ButDelClick() {
  const int r = CurrentRow();
  if (r < 0) return;
  if (!MesQuestionWarn(QStringLiteral("Удалить запись ?"))) return;
  readFilters();
  try {
    Journal.DeleteRec(static_cast<size_t>(r));
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  video();
}

// A double click switches the status in column 11 only; elsewhere it is ignored here, which leaves
// column 9 to its cell editor.
void TFormMagReject::StGListDblClick(int col) {
  const int r = CurrentRow();
  if (col != 11 || r < 0) return;
  Journal.ToggleStatus(static_cast<size_t>(r));
  videoRow(r);
}

// The row is checked here again, though the popup has done so, which keeps the method usable on
// its own. The same holds for SetArticle and SetEmployee.
void TFormMagReject::SetReason(int code) {
  const int r = CurrentRow();
  if (r < 0) return;
  Journal.SetReason(static_cast<size_t>(r), code);
  videoRow(r);
}

void TFormMagReject::SetArticle(int code) {
  const int r = CurrentRow();
  if (r < 0) return;
  Journal.SetArticle(static_cast<size_t>(r), code);
  videoRow(r);
}

void TFormMagReject::SetEmployee(int32_t code, const QString& name) {
  const int r = CurrentRow();
  if (r < 0) return;
  Journal.SetEmployee(static_cast<size_t>(r), code, name);
  videoRow(r);
}

void TFormMagReject::DivPosition() {
  const int r = CurrentRow();
  if (r < 0) return;
  QString text = QStringLiteral("0");
  if (!AskQuantity || !AskQuantity(text)) return;
  // Three outcomes follow: an exception is reported, false means the journal did not divide the
  // position and the grid stays as it is, and true redraws the whole grid, because one row is no
  // longer enough after a division.
  bool done = false;
  try {
    done = Journal.DivPosition(static_cast<size_t>(r), text);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return;
  }
  if (!done) {
    bool isNum = false;
    // With a position of 10, typing 12 brings the message, while 0, a negative number or text that
    // the current locale does not read as a number ends quietly.
    const double q = QLocale().toDouble(text.trimmed(), &isNum);
    // Only a quantity the record could give up is refused with a word.
    if (isNum && q > 0)
      MesError(QStringLiteral("Количество для разбивки должно быть меньше количества позиции."));
    return;
  }
  video();
}

// Adds to the ticks already set; groups of other clusters keep theirs. The grid follows only when
// the list is refreshed.
void TFormMagReject::MenuSelCluster(int cluster) {
  for (int i = 0; i < CLBoxGr->count(); ++i)
    if (CLBoxGr->item(i)->data(Qt::UserRole + 1).toInt() == cluster) CLBoxGr->item(i)->setCheckState(Qt::Checked);
}

void TFormMagReject::MakeListText() {
  try {
    const QStringList lines = Journal.MakeListText(ComBoxArt->currentText(), ComBoxCode->currentText());
    MemoList->setPlainText(lines.join(QLatin1Char('\n')));
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

// videoDL rebuilds the table from Journal.Employees. Names typed but not yet saved survive this,
// as the itemChanged handler has already put them there.
void TFormMagReject::ButAddFClick() {
  Journal.AddDL();
  videoDL();
}

void TFormMagReject::ButSaveFClick() {
  try {
    Journal.SaveListDL();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

// only tells the two buttons apart: true sets the client to show, false the client to leave out.
// Nothing is loaded here, so the grid still shows the earlier choice until the next refresh.
void TFormMagReject::chooseClient(bool only) {
  // The tree needs both its mode ticked and a storage whose ClientMarks answers true; otherwise
  // the ordinary picker below is used, even with the tree mode ticked.
  if (only && MenuTreeKl->isChecked() && rejectStorage().ClientMarks()) {
    // The tree marks the chosen groups' clients in the directory; no single
    // code is chosen then, so only the marked clients pass.
    TFormSelKlient w(this);
    if (w.exec() != QDialog::Accepted) return;
    Journal.SelKl = kOnlyMarked;
    Journal.SelKlList.clear();
    LabKl->setText(QStringLiteral("Выборка"));
    return;
  }
  // Without a picker the code is -1, and any negative code leaves the choice and its label as they
  // were. A valid code replaces the earlier one and empties the matching list, so the single
  // client decides.
  const int32_t code = klientPicker() ? klientPicker()(3, -1) : -1;
  if (code < 0) return;
  (only ? Journal.SelKl : Journal.NotKl) = code;
  (only ? Journal.SelKlList : Journal.NotKlList).clear();
  (only ? LabKl : LabNotKl)->setText(NameKl(code, false));
}

// Window size and column widths per operator, where the journal's storage
// keeps the options.
std::vector<std::pair<QString, int>> TFormMagReject::sizeValues() const {
  // LoadSize reads this list by position: width, height, then the columns, so column 3 is element
  // 5. A value added before the columns would need the offset 2 changed there.
  std::vector<std::pair<QString, int>> v{{QStringLiteral("W"), width()}, {QStringLiteral("H"), height()}};
  for (int c = 0; c < StGList->columnCount(); ++c) v.emplace_back(QStringLiteral("Colum%1").arg(c), StGList->columnWidth(c));
  return v;
}

void TFormMagReject::LoadSize() {
  // The section joins the window's object name and the operator code, FormMagReject_17 for
  // operator 17. SaveSize must build the same string, or the stored sizes are not found again.
  const QString sec = objectName() + QLatin1Char('_') + QString::number(globals().CurOperCode);
  try {
    std::vector<std::pair<QString, int>> v = sizeValues();
    rejectStorage().ReadOptions(sec, v);
    resize(v[0].second, v[1].second);
    for (int c = 0; c < StGList->columnCount(); ++c) StGList->setColumnWidth(c, v[static_cast<size_t>(c) + 2].second);
  } catch (...) {
    // the current sizes stay
  }
}

void TFormMagReject::SaveSize() {
  const QString sec = objectName() + QLatin1Char('_') + QString::number(globals().CurOperCode);
  // An error is swallowed without a message; the sizes of this session are then simply not kept.
  try {
    rejectStorage().WriteOptions(sec, sizeValues());
  } catch (...) {
  }
}

void registerRejectWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormMagReject"), 14, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormMagReject(qobject_cast<QWidget*>(owner));
    // The window deletes itself when closed, so the caller must not use the returned pointer after
    // that.
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
}

}  // namespace lmw
