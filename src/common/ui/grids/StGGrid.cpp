#include "common/ui/grids/StGGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "base/Globals.h"
#include "common/ui/grids/GridExport.h"

namespace lmw {

TStGGrid::TStGGrid(QWidget* parent) : QTableView(parent) {
  setModel(Model());
  setItemDelegate(new TStGDelegate(this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setTabKeyNavigation(false);
  setWordWrap(false);
  verticalHeader()->hide();
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (syncing_) return;
    syncing_ = true;
    SetTopRow(v + FixedRows());
    syncing_ = false;
  });
  // Rows scrolled into view widen their columns as they come.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ScheduleGeometry(); });
  // A width the user drags becomes the column's own, so that a refill of the
  // grid (a tab switch, a new period) and the saved layout keep it.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int w) {
    if (applying_ || c < 0 || c >= ColCount() || w == ShownColWidth(c)) return;
    applying_ = true;
    dragged_.insert(c);
    SetColWidth(c, w);
    applying_ = false;
  });
  connect(Model(), &QAbstractItemModel::modelReset, this, [this] {
    fitted_.clear();  // new texts: the rows seen before no longer count
    ApplyGeometry();
    CurrentMoved();
  });
  // Texts that change after the reset (a row refreshed, new titles) may
  // need wider columns.
  connect(Model(), &QAbstractItemModel::headerDataChanged, this, [this] { ScheduleGeometry(); });
  connect(Model(), &QAbstractItemModel::dataChanged, this, [this] { ScheduleGeometry(); });
  ApplyGeometry();
  exportActions_ = AddGridExportActions(this, this);
}

TStGGrid::~TStGGrid() {
  if (editor_) editor_->removeEventFilter(this);
  setModel(nullptr);
}

int TStGGrid::ShownColWidth(int c) const {
  const int w = ColWidth(c);
  // A column of a few pixels is hidden on purpose; any other shows its whole
  // title.
  if (w <= kHiddenColWidth) return std::max(0, w);
  if (dragged_.count(c)) return FixedRows() == 0 ? w : std::max(w, horizontalHeader()->sectionSizeHint(c));
  // The texts of rows not yet shown are asked of the owner only once the
  // grid is on screen.
  if (!isVisible()) return FixedRows() == 0 ? w : std::max(w, horizontalHeader()->sectionSizeHint(c));
  // The widest text seen since the texts were last set, so that a column
  // does not narrow again as its wide row is scrolled out of view.
  int& fitted = fitted_[c];
  fitted = std::max(fitted, NeededColumnWidth(this, c));
  return std::max(w, fitted);
}

void TStGGrid::showEvent(QShowEvent* e) {
  QTableView::showEvent(e);
  ApplyGeometry();
}

void TStGGrid::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  ScheduleGeometry();  // more rows in view
}

void TStGGrid::ScheduleGeometry() {
  if (geometryPending_) return;
  geometryPending_ = true;
  QTimer::singleShot(0, this, [this] {
    geometryPending_ = false;
    ApplyGeometry();
  });
}

void TStGGrid::ApplyGeometry() {
  const bool outer = !applying_;
  applying_ = true;
  verticalHeader()->setDefaultSectionSize(DefaultRowHeight());
  horizontalHeader()->setVisible(FixedRows() > 0);
  for (int c = 0; c < ColCount(); ++c) {
    // The header shows no section narrower than its least size: a column
    // hidden by a width of a few pixels is hidden outright.
    const int w = ShownColWidth(c);
    if (w <= kHiddenColWidth) {
      if (!isColumnHidden(c)) hiddenByWidth_.insert(c);
      setColumnHidden(c, true);
    } else {
      if (hiddenByWidth_.erase(c)) setColumnHidden(c, false);
      setColumnWidth(c, w);
    }
  }
  if (outer) applying_ = false;
}

void TStGGrid::GeometryChanged() { ApplyGeometry(); }

void TStGGrid::SetRowSelect(bool on) {
  setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TStGGrid::SetFontSize(int points) {
  QFont f = font();
  f.setPointSize(points);
  setFont(f);
}

void TStGGrid::CurrentMoved() {
  if (syncing_) return;
  syncing_ = true;
  const QModelIndex idx = Model()->index(Row() - FixedRows(), Col());
  if (idx.isValid()) {
    setCurrentIndex(idx);
    scrollTo(idx);
  }
  syncing_ = false;
}

void TStGGrid::TopRowMoved() {
  if (syncing_) return;
  syncing_ = true;
  verticalScrollBar()->setValue(TopRow() - FixedRows());
  syncing_ = false;
}

void TStGGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (syncing_ || !current.isValid()) return;
  const int row = current.row() + FixedRows();
  if (OnSelectCell) OnSelectCell(current.column(), row);
  syncing_ = true;
  SetRow(row);
  SetCol(current.column());
  syncing_ = false;
}

void TStGGrid::keyPressEvent(QKeyEvent* e) {
  if (editor_) return;
  bool te = false;
  if (InCellEditing()) {
    te = TestEdit(this, Col(), SelInd());
    if (te && e->key() == Qt::Key_F2) {
      BeginEdit(Cells(Col(), Row()).left(255));
      return;
    }
  }
  if (OnKeyDown && OnKeyDown(e)) return;
  const QString text = e->text();
  if (text.size() == 1 && text[0].isPrint()) {
    const QChar ch = text[0];
    if (te && IsEditStartChar(ch)) {
      BeginEdit(QString(ch));
      return;
    }
    if (OnKeyPress && OnKeyPress(ch)) return;
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return;  // no item search by letters
  } else if (text == QStringLiteral("\b") && OnKeyPress && OnKeyPress(QChar(8))) {
    return;
  }
  QTableView::keyPressEvent(e);
}

void TStGGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  QTableView::mouseDoubleClickEvent(e);
  if (OnDblClick) OnDblClick();
}

void TStGGrid::BeginEdit(const QString& st) { OpenEditor(st, true); }

void TStGGrid::OpenEditor(const QString& st, bool atEnd) {
  if (editor_) EndEdit();
  const QModelIndex idx = currentIndex().isValid() ? currentIndex() : Model()->index(Row() - FixedRows(), Col());
  auto* ed = new QLineEdit(viewport());
  ed->setFrame(false);
  QRect r = visualRect(idx);
  ed->setGeometry(r.left(), r.top(), r.width() + 1, r.height() + 1);
  ed->setText(st);
  ed->setCursorPosition(atEnd ? static_cast<int>(st.size()) : 0);
  ed->installEventFilter(this);
  editor_ = ed;
  ed->show();
  ed->setFocus();
}

void TStGGrid::EndEdit() {
  if (!editor_ || ending_) return;
  ending_ = true;
  QLineEdit* ed = editor_;
  editor_ = nullptr;
  const QString text = ed->text().left(255);
  ed->removeEventFilter(this);
  ed->hide();
  setFocus();
  if (InGrid) InGrid(ed, Col(), SelInd(), text);
  ed->deleteLater();
  SelRowRefresh();
  ending_ = false;
}

bool TStGGrid::eventFilter(QObject* watched, QEvent* e) {
  if (watched == editor_) {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        EndEdit();
        return true;
      }
      // A typed comma or full stop is the decimal separator in every column.
      if (k->text() == QStringLiteral(",") || k->text() == QStringLiteral(".")) {
        editor_->insert(QString(globals().DecimalSeparator));
        return true;
      }
    } else if (e->type() == QEvent::FocusOut) {
      EndEdit();
    }
  }
  return QTableView::eventFilter(watched, e);
}

void TStGDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if ((option.state & QStyle::State_Selected) && grid_->HasSelColor()) {
    const TColor c = grid_->SelColor(index.column(), index.row() + grid_->FixedRows());
    if (c.isValid()) {
      painter->fillRect(option.rect, c);
      painter->setPen(option.palette.color(QPalette::HighlightedText));
      painter->drawText(option.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                        displayText(index.data(Qt::DisplayRole), option.locale));
      return;
    }
  }
  TTrimDelegate::paint(painter, option, index);
}

}  // namespace lmw
