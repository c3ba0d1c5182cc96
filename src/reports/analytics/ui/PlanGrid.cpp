/*
 * Supplies the shared pieces from which plan windows are built: table creation and filling, export
 * menu items, progress windows, the control rows above a journal, and row selection with a delete
 * question. Cell texts, edit rights and export hooks come in as callbacks, so the free functions
 * keep no state between calls. The two progress classes hold a reference to the caller's callback,
 * which must outlive them.
 */
#include "reports/analytics/ui/PlanGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/FormDuma.h"
#include "model/clients/KlientLookup.h"

#include "common/ui/grids/GridExport.h"

namespace lmw::reports {

namespace {

// Numbers stand right-aligned, as the grids' fixed-width texts did.
bool isNumberText(QString t) {
  t.remove(QChar(0xA0)).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  t.toDouble(&ok);
  return ok;
}

}  // namespace

QTableWidget* NewPlanGrid(const QStringList& heads, const std::vector<int>& widths, QWidget* parent) {
  auto* g = new QTableWidget(0, int(heads.size()), parent);
  g->setHorizontalHeaderLabels(heads);
  g->verticalHeader()->setVisible(false);
  g->verticalHeader()->setDefaultSectionSize(18);
  for (int c = 0; c < int(widths.size()) && c < g->columnCount(); ++c) g->setColumnWidth(c, widths[size_t(c)]);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  g->setContextMenuPolicy(Qt::CustomContextMenu);
  return g;
}

void FillPlanGrid(QTableWidget* grid, int rows, const std::function<QString(int, int)>& text,
                  const std::function<bool(int, int)>& editable) {
  // Keeps itemChanged handlers from taking the fill for typing. The former state is restored at
  // the end, so a caller that had already blocked the signals keeps them blocked.
  const bool blocked = grid->blockSignals(true);
  grid->setRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < grid->columnCount(); ++c) {
      auto* it = new QTableWidgetItem(text(r, c).trimmed());
      Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (editable && editable(r, c)) f |= Qt::ItemIsEditable;
      it->setFlags(f);
      if (isNumberText(it->text())) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The grid takes ownership and deletes the item it replaces, so a refill does not pile up
      // items.
      grid->setItem(r, c, it);
    }
  grid->blockSignals(blocked);
}

void AddPlanExports(QMenu* menu, QTableWidget* grid, QWidget* owner, const std::function<void(bool calc)>& before,
                    const std::function<void()>& after) {
  // The lambdas copy the callbacks and pointers, so the callbacks may be temporaries, while the
  // grid must live as long as the menu items can be chosen.
  menu->addAction(QStringLiteral("Экспорт в Excel"), owner, [=] {
    if (before) before(false);
    ExportStGToExcel(grid, owner);
    if (after) after();
  });
  menu->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"), owner, [=] {
    if (before) before(true);
    // Errors of the export are swallowed.
    try {
      ExportStGToCalc(grid, owner);
    } catch (...) {
    }
    // Runs after a failed export too, so the state set by before(true) can be put back.
    if (after) after();
  });
}

PlanProgressWindow::PlanProgressWindow(QWidget* owner, std::function<void(int, int)>& progress)
    : duma_(new TFormDuma(owner)), progress_(progress) {
  auto* d = static_cast<TFormDuma*>(duma_);
  d->show();
  // The window pointer is captured by value, so the callback is valid only until the destructor
  // clears it.
  progress_ = [d](int pos, int max) { d->SetGProcInt(pos, max, 0, 1); };
}

PlanProgressWindow::~PlanProgressWindow() {
  // Cleared before the delete, or a later progress call would reach a destroyed window.
  progress_ = nullptr;
  delete duma_;
}

PercentProgressWindow::PercentProgressWindow(QWidget* owner, std::function<void(int)>& progress)
    : duma_(new TFormDuma(owner)), progress_(progress) {
  auto* d = static_cast<TFormDuma*>(duma_);
  d->show();
  progress_ = [d](int p) { d->SetGProc(p); };
}

PercentProgressWindow::~PercentProgressWindow() {
  progress_ = nullptr;
  delete duma_;
}

QDateEdit* NewPlanMonthEdit(const QDate& d) {
  auto* e = new QDateEdit(d);
  e->setDisplayFormat(QStringLiteral("MMMM yyyy"));
  e->setCalendarPopup(true);
  return e;
}

PlanJournalTop AddPlanJournalTop(QVBoxLayout* page, const QDate& today,
                                 const std::function<void(QHBoxLayout*)>& row2Head,
                                 const std::function<void(QHBoxLayout*)>& row2Tail) {
  PlanJournalTop t;
  // The controls are made without a parent; Qt gives them one when their row joins a layout
  // installed on a widget.
  auto* r1 = new QHBoxLayout;
  r1->addWidget(new QLabel(QStringLiteral("Месяц, год")));
  t.DTPSel = NewPlanMonthEdit(today);
  r1->addWidget(t.DTPSel);
  r1->addWidget(new QLabel(QStringLiteral("Менеджер")));
  t.ComBoxMg = new QComboBox;
  r1->addWidget(t.ComBoxMg);
  r1->addWidget(new QLabel(QStringLiteral("Товарная группа")));
  t.ComBoxGr = new QComboBox;
  r1->addWidget(t.ComBoxGr);
  r1->addWidget(new QLabel(QStringLiteral("Покупатель")));
  t.EdKl = new QLineEdit(NameKl(-1, false));
  t.EdKl->setReadOnly(true);
  r1->addWidget(t.EdKl);
  t.ButKl = new QPushButton(QStringLiteral("..."));
  r1->addWidget(t.ButKl);
  r1->addStretch();
  page->addLayout(r1);
  auto* r2 = new QHBoxLayout;
  if (row2Head) row2Head(r2);
  t.CBoxOldSale = new QCheckBox(QStringLiteral("продажи за указанный месяц"));
  r2->addWidget(t.CBoxOldSale);
  t.DTPOld = NewPlanMonthEdit(today);
  t.DTPOld->setEnabled(false);
  r2->addWidget(t.DTPOld);
  QObject::connect(t.CBoxOldSale, &QCheckBox::toggled, t.DTPOld, &QWidget::setEnabled);
  t.CBoxNotPlan = new QCheckBox(QStringLiteral("учитывать внеплановые продажи"));
  r2->addWidget(t.CBoxNotPlan);
  if (row2Tail) row2Tail(r2);
  r2->addStretch();
  page->addLayout(r2);
  auto* r3 = new QHBoxLayout;
  t.ButRefPlan = new QPushButton(QStringLiteral("Обновить план"));
  t.ButRefFakt = new QPushButton(QStringLiteral("Обновить продажи"));
  t.ButSavePlan = new QPushButton(QStringLiteral("Сохранить план"));
  t.ButCopyPlan = new QPushButton(QStringLiteral("Копировать план"));
  t.ButIns = new QPushButton(QStringLiteral("Добавить"));
  t.ButEdit = new QPushButton(QStringLiteral("Изменить"));
  t.ButCopy = new QPushButton(QStringLiteral("Копировать"));
  t.ButDel = new QPushButton(QStringLiteral("Удалить"));
  // Same order as the button list of the loop below, which takes names by position; a button added
  // to one must be added to the other.
  const char* names[] = {"ButRefPlan", "ButRefFakt", "ButSavePlan", "ButCopyPlan",
                         "ButIns",     "ButEdit",    "ButCopy",     "ButDel"};
  int i = 0;
  for (QPushButton* b : {t.ButRefPlan, t.ButRefFakt, t.ButSavePlan, t.ButCopyPlan, t.ButIns, t.ButEdit, t.ButCopy,
                         t.ButDel}) {
    b->setObjectName(QLatin1String(names[i++]));
    r3->addWidget(b);
  }
  t.DTPSel->setObjectName(QStringLiteral("DTPSel"));
  r3->addStretch();
  page->addLayout(r3);
  return t;
}

std::vector<int> SelectedPlanRows(const QTableWidget* grid) {
  // The set removes rows shared by ranges and sorts the rest: ranges 4 to 5 and 2 to 4 give 2, 3,
  // 4, 5. With neither a selection nor a current row the result is empty.
  std::set<int> rows;
  for (const QTableWidgetSelectionRange& s : grid->selectedRanges())
    for (int r = s.topRow(); r <= s.bottomRow(); ++r) rows.insert(r);
  if (rows.empty() && grid->currentRow() >= 0) rows.insert(grid->currentRow());
  return {rows.begin(), rows.end()};
}

bool AskDeletePlans(int count) {
  // A count of zero or less returns false without showing the question.
  return count > 0 && MesQuestion(count == 1 ? QStringLiteral("Удалить текущую запись ?")
                                             : QStringLiteral("Удалить выбранные записи ?"));
}

}  // namespace lmw::reports
