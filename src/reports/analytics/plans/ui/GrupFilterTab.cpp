/*
 * Edits goods-group filters that belong to the caller, through a grid of filters and two checkable
 * lists of groups. Row r of the grid stands for f_.Items[r], so adding, deleting and loading
 * redraw the grid. Choosing a row makes ShowFilter tick the lists, and a tick by the user makes
 * StoreFilter write both lists back and emit filtersChanged. The showing_ flag marks changes made
 * by the code itself, so that the itemChanged handlers do not take them for the user's. Edits stay
 * in memory until ButSaveFClick writes the file.
 */
#include "reports/analytics/plans/ui/GrupFilterTab.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/CodeSets.h"
#include "common/ui/fields/NamedListFill.h"
#include "reports/analytics/ui/HandlerGuard.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"

namespace lmw::reports {

// The filters are held by reference, so they must outlive the tab, and edits here are seen at once
// by their owner.
GrupFilterTab::GrupFilterTab(TGrupFilters& filters, QWidget* parent) : QWidget(parent), f_(filters) {
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("Список фильтров")));
  StGGrupF = new QTableWidget(0, 2);
  StGGrupF->setObjectName(QStringLiteral("StGGrupF"));
  StGGrupF->horizontalHeader()->setVisible(false);
  StGGrupF->verticalHeader()->setVisible(false);
  StGGrupF->setColumnWidth(0, 50);
  StGGrupF->setColumnWidth(1, 228);
  StGGrupF->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGGrupF->setSelectionMode(QAbstractItemView::SingleSelection);
  StGGrupF->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
  left->addWidget(StGGrupF);
  auto* buttons = new QHBoxLayout;
  ButAddF = new QPushButton(QStringLiteral("Добавить"));
  ButEditF = new QPushButton(QStringLiteral("Изменить"));
  ButDelF = new QPushButton(QStringLiteral("Удалить"));
  ButSaveF = new QPushButton(QStringLiteral("Сохранить"));
  for (QPushButton* b : {ButAddF, ButEditF, ButDelF, ButSaveF}) buttons->addWidget(b);
  left->addLayout(buttons);
  top->addLayout(left);
  // The list pointer is taken by reference so that the new widget lands in the member, CLBoxGr or
  // CLBoxNotGr.
  auto box = [&](const QString& title, QListWidget*& list) {
    auto* g = new QGroupBox(title);
    auto* l = new QVBoxLayout(g);
    list = new QListWidget;
    FillCheckListGrup(list, namedLists().GrupNames);
    l->addWidget(list);
    top->addWidget(g);
  };
  box(QStringLiteral("Только выбранные товарные группы"), CLBoxGr);
  box(QStringLiteral("Кроме выбранных товарных групп"), CLBoxNotGr);

  connect(ButAddF, &QPushButton::clicked, this, [this] { ButAddFClick(); });
  connect(ButEditF, &QPushButton::clicked, this, [this] { ButEditFClick(); });
  connect(ButDelF, &QPushButton::clicked, this, [this] { ButDelFClick(); });
  connect(ButSaveF, &QPushButton::clicked, this, [this] { RunHandler([this] { ButSaveFClick(); }); });
  connect(StGGrupF, &QTableWidget::currentCellChanged, this, [this](int row) { ShowFilter(row); });
  connect(StGGrupF, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    // Only a name typed in column 1 counts; the row check covers a grid row with no filter behind
    // it.
    if (showing_ || it->column() != 1 || it->row() >= int(f_.Items.size())) return;
    TRecGrupFilter& f = f_.Items[size_t(it->row())];
    f.Name = it->text().trimmed().left(50);
    // Writing the trimmed and shortened name back fires itemChanged again, and the flag ends that
    // second call at once.
    showing_ = true;
    it->setText(f.Name);
    showing_ = false;
    emit filtersChanged();
  });
  for (QListWidget* l : {CLBoxGr, CLBoxNotGr})
    connect(l, &QListWidget::itemChanged, this, [this] {
      if (!showing_) StoreFilter();
    });
}

QString GrupFilterTab::FilterPath() { return fileTable().grfilter.path; }

void GrupFilterTab::LoadFilters() {
  RunHandler([this] {
    const QString fault = f_.Load(FilterPath());
    // Load reports a fault as text, and an empty string means the whole file was read.
    if (!fault.isEmpty())
      ShowMessage({QStringLiteral("Внимание !"),
                   QStringLiteral("Файл фильтров товарных групп поврежден (") + fault +
                       QStringLiteral("); прочитаны фильтры до этой строки."),
                   MsgIcon::Warning});
  });
  DrawGrid();
  if (!f_.Items.empty()) StGGrupF->setCurrentCell(0, 1);
  // Called directly because currentCellChanged does not fire when the cell chosen above was
  // already the current one, as on a second load.
  ShowFilter(StGGrupF->currentRow());
}

void GrupFilterTab::DrawGrid() {
  showing_ = true;
  StGGrupF->setRowCount(int(f_.Items.size()));
  for (int r = 0; r < int(f_.Items.size()); ++r) {
    const TRecGrupFilter& f = f_.Items[size_t(r)];
    auto* code = new QTableWidgetItem(QString::number(f.Code).rightJustified(5));
    // Without the editable flag the code column is read-only, so only names can be typed.
    code->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    StGGrupF->setItem(r, 0, code);
    StGGrupF->setItem(r, 1, new QTableWidgetItem(f.Name));
  }
  showing_ = false;
}

void GrupFilterTab::ShowFilter(int index) {
  if (index < 0 || index >= int(f_.Items.size())) return;
  TRecGrupFilter& f = f_.Items[size_t(index)];
  // The sets are rebuilt from the stored strings, so a change made to a set alone would be lost
  // here.
  f.SetGrup = StrToSet200(f.StGrup);
  f.SetNotGrup = StrToSet200(f.StNotGrup);
  // Each setCheckState below fires itemChanged; without the flag StoreFilter would save a mix of
  // this filter's ticks and the previous one's.
  showing_ = true;
  for (auto [box, set] : {std::pair{CLBoxGr, &f.SetGrup}, std::pair{CLBoxNotGr, &f.SetNotGrup}})
    for (int i = 0; i < box->count(); ++i)
      box->item(i)->setCheckState(inSet(*set, CheckListKod(box, i)) ? Qt::Checked : Qt::Unchecked);
  showing_ = false;
}

void GrupFilterTab::StoreFilter() {
  const int index = StGGrupF->currentRow();
  if (index < 0 || index >= int(f_.Items.size())) return;
  TRecGrupFilter& f = f_.Items[size_t(index)];
  auto read = [](QListWidget* box) {
    Set200 s{};
    for (int i = 0; i < box->count(); ++i)
      if (box->item(i)->checkState() == Qt::Checked) includeInSet(s, CheckListKod(box, i));
    return s;
  };
  f.SetGrup = read(CLBoxGr);
  f.SetNotGrup = read(CLBoxNotGr);
  // The strings are renewed together with the sets, since ShowFilter reads the strings.
  f.StGrup = Set200ToStr(f.SetGrup);
  f.StNotGrup = Set200ToStr(f.SetNotGrup);
  emit filtersChanged();
}

void GrupFilterTab::ButAddFClick() {
  f_.Add();
  DrawGrid();
  // The last row is chosen, which relies on the new filter standing at the end of f_.Items.
  StGGrupF->setCurrentCell(int(f_.Items.size()) - 1, 1);
  ShowFilter(StGGrupF->currentRow());
  emit filtersChanged();
}

void GrupFilterTab::ButEditFClick() {
  const int r = StGGrupF->currentRow();
  if (r < 0) return;
  StGGrupF->setCurrentCell(r, 1);
  // The typed name comes back through the itemChanged handler, so nothing is stored here.
  StGGrupF->editItem(StGGrupF->item(r, 1));
}

void GrupFilterTab::ButDelFClick() {
  const int r = StGGrupF->currentRow();
  if (r < 0 || r >= int(f_.Items.size())) return;
  if (!MesQuestionWarn(QStringLiteral("Продолжить удаление ?"))) return;
  f_.Items.erase(f_.Items.begin() + r);
  DrawGrid();
  // Keeps the selection in place or moves it to the new last row: deleting row 4 of five gives
  // min(4, 3) = 3. Deleting the only filter gives -1, which ShowFilter ignores.
  const int now = std::min(r, int(f_.Items.size()) - 1);
  if (now >= 0) StGGrupF->setCurrentCell(now, 1);
  ShowFilter(now);
  emit filtersChanged();
}

void GrupFilterTab::ButSaveFClick() { f_.Save(FilterPath()); }

}  // namespace lmw::reports
