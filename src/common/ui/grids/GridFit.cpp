/*
 * Widens table columns until their texts show whole, and draws those texts without their padding.
 * An application-wide event filter gives each table view other than a TStGGrid one fitter; the
 * fitter listens to the view, its header and its model, gathers changes into one pass per event
 * loop turn and sets the widths that NeededColumnWidth measures. Measuring asks the cell's
 * delegate for the text, so the width suits what is drawn. The flags pressed_ and applying_ tell
 * the user's drag from the fitter's own resizing and from widths set in code.
 */
#include "common/ui/grids/GridFit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <cmath>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <set>

#include "base/dates/FormatSettings.h"
#include "common/ui/fields/RussianDates.h"
#include "common/ui/grids/StGGrid.h"

namespace lmw {

namespace {

// A name wider than this does not widen its column further: the column
// stays a part of the window (the user may drag it wider).
constexpr int kLongTextWidth = 480;
// A column of a few pixels is hidden on purpose.
constexpr int kHiddenWidth = 4;

bool HasLetter(const QString& s) {
  return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); });
}

}  // namespace

int ShownTextWidth(const QFontMetricsF& fm, const QString& text) {
  qreal w = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) w = std::max(w, fm.horizontalAdvance(line));
  return static_cast<int>(std::ceil(w));
}

// The figure "   42" becomes "42" and "Bolt____" becomes "Bolt", while "A_" keeps its one
// underscore, since only a run of two or more counts as filling. Text with no blank at either end
// and no closing underscore returns at once, unchanged.
QString ShownCellText(const QString& text) {
  if (text.isEmpty()) return text;
  const QChar back = text.back();
  if (!text.front().isSpace() && !back.isSpace() && back != QLatin1Char('_')) return text;
  QString s = text.trimmed();
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == QLatin1Char('_')) --n;
  if (s.size() - n >= 2) s = s.left(n).trimmed();
  return s;
}

QString TTrimDelegate::displayText(const QVariant& value, const QLocale& locale) const {
  if (value.typeId() == QMetaType::QString) return ShownCellText(value.toString());
  return QStyledItemDelegate::displayText(value, locale);
}

void TTrimDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // A figure the print padded on the left stays lined up on the right.
  if (index.data(Qt::TextAlignmentRole).isValid()) return;
  // option->text is already trimmed by displayText, so the padding can only be seen in the model's
  // own text. "   42" goes to the right, " Bolt" stays as it was.
  const QString raw = index.data(Qt::DisplayRole).toString();
  if (raw.isEmpty() || !raw.front().isSpace() || option->text.isEmpty()) return;
  const QChar first = option->text.front();
  if (first.isDigit() || first == QLatin1Char('-'))
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

int NeededColumnWidth(const QTableView* view, int col) {
  const QAbstractItemModel* m = view->model();
  if (!m || col < 0 || col >= m->columnCount()) return 0;
  int need = 0;
  const QHeaderView* head = view->horizontalHeader();
  if (!head->isHidden()) need = head->sectionSizeHint(col);
  const QStyle* st = view->style();
  const int margin = st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  const int grid = view->showGrid() ? 1 : 0;
  const QFontMetricsF viewFm(view->font());
  const int count = m->rowCount();
  const int first = std::min(count, kFitRows);
  // The rows in view, wherever the list is scrolled to: a long list is
  // measured as a person reads it, never all at once.
  int top = view->rowAt(0), bottom = view->rowAt(std::max(0, view->viewport()->height() - 1));
  // With no row at the top edge only the first rows are measured. A top without a bottom means the
  // list ends above the lower edge, so its last row is taken.
  if (top < 0) top = bottom = -1;
  else if (bottom < 0) bottom = count - 1;
  for (int r = 0; r < count; ++r) {
    // With 1000 rows and rows 500 to 520 in view, r runs from 0 to 63, jumps from 64 to 500 and
    // stops at 521.
    if (r >= first && r < top) r = top;
    if (r >= first && r > bottom) break;
    const QModelIndex idx = m->index(r, col);
    // The collection's grid tells its texts without taking them as shown.
    QVariant value = idx.data(TStGModel::PeekRole);
    if (!value.isValid()) value = idx.data(Qt::DisplayRole);
    if (!value.isValid()) continue;
    QString text;
    if (auto* d = qobject_cast<const QStyledItemDelegate*>(view->itemDelegateForIndex(idx)))
      text = d->displayText(value, view->locale());
    else
      text = ShownCellText(value.toString());
    if (text.isEmpty()) continue;
    const QVariant font = idx.data(Qt::FontRole);
    int w = (font.isValid() ? ShownTextWidth(QFontMetricsF(font.value<QFont>()), text) : ShownTextWidth(viewFm, text)) +
            2 * margin + grid;
    if (idx.data(Qt::CheckStateRole).isValid())
      w += st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + 2 * margin;
    if (!idx.data(Qt::DecorationRole).isNull()) {
      const int icon = view->iconSize().isValid() ? view->iconSize().width()
                                                  : st->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
      w += icon + 2 * margin;
    }
    // Only text with letters is bounded: a name of 900 pixels counts as 480, or as need if the
    // heading or an earlier row already asks for more. A long figure counts in full.
    if (w > kLongTextWidth && HasLetter(text)) w = std::max(kLongTextWidth, need);
    need = std::max(need, w);
  }
  return need;
}

void SizeWindowToGrid(QWidget* window, const QTableView* grid, int rows, int maxHeight) {
  if (!window || !grid || !grid->model()) return;
  int wantW = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
  if (!grid->verticalHeader()->isHidden()) wantW += grid->verticalHeader()->width();
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (!grid->isColumnHidden(c)) wantW += grid->columnWidth(c);
  int wantH = 2 * grid->frameWidth() + grid->horizontalScrollBar()->sizeHint().height() +
              rows * grid->verticalHeader()->defaultSectionSize();
  if (!grid->horizontalHeader()->isHidden()) wantH += grid->horizontalHeader()->sizeHint().height();
  // The window grows by what the grid lacks, so the widgets around it keep their room: a grid 500
  // wide that wants 700 takes a window of 620 to 820.
  QSize size = window->size() + QSize(std::max(0, wantW - grid->width()), std::max(0, wantH - grid->height()));
  if (const QScreen* s = window->screen()) size = size.boundedTo(s->availableGeometry().size());
  if (maxHeight > 0) size.setHeight(std::min(size.height(), maxHeight));
  // Growing back to the present size comes after the screen and maxHeight bounds, so a window
  // already 650 high stays so under a maxHeight of 600.
  size = size.expandedTo(window->size()).boundedTo(window->maximumSize());
  if (size != window->size()) window->resize(size);
}

namespace {

// Keeps one view's columns as wide as their texts.
class TGridFitter : public QObject {
 public:
  // The view owns the fitter, so view_ can stay a plain pointer; the object name is how
  // FitGridColumns finds that a view already has one.
  explicit TGridFitter(QTableView* view) : QObject(view), view_(view) {
    setObjectName(QStringLiteral("lmwGridFit"));
    QHeaderView* head = view->horizontalHeader();
    // Mouse presses on the headings reach the header's viewport, not the header itself.
    head->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    // Rows scrolled into view are measured as they come.
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Schedule(); });
    connect(head, &QHeaderView::sectionResized, this, [this](int c, int, int) {
      if (applying_) return;
      if (pressed_)
        dragged_.insert(c);
      else
        Schedule();  // the window set a width: widened again if it cuts a text
    });
    Watch();
    Schedule();
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == view_) {
      if (e->type() == QEvent::Show) Fit();
      if (e->type() == QEvent::Resize) Schedule();  // more rows in view
      return false;
    }
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      // The second press of a double click comes as its own event type; without it a width set by
      // double clicking a divider would not count as the user's.
      case QEvent::MouseButtonDblClick: pressed_ = true; break;
      case QEvent::MouseButtonRelease: pressed_ = false; break;
      default: break;
    }
    return false;
  }

 private:
  // Checked again at each fit, because the view sends no signal when it is given another model.
  // The old connections go, and so do the dragged columns, whose numbers belonged to the old
  // model.
  void Watch() {
    QAbstractItemModel* m = view_->model();
    if (m == model_) return;
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    model_ = m;
    dragged_.clear();
    if (!m) return;
    auto all = [this] { Schedule(); };
    // A change anywhere may reach the rows in view; one fit per turn of the
    // event loop.
    connections_ << connect(m, &QAbstractItemModel::modelReset, this, all)
                 << connect(m, &QAbstractItemModel::layoutChanged, this, all)
                 << connect(m, &QAbstractItemModel::columnsInserted, this, all)
                 << connect(m, &QAbstractItemModel::headerDataChanged, this, all)
                 << connect(m, &QAbstractItemModel::rowsInserted, this, all)
                 << connect(m, &QAbstractItemModel::dataChanged, this, all);
  }

  void Schedule() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
      // Cleared before the fit, so that a change arriving during it can ask for another.
      pending_ = false;
      Fit();
    });
  }

  void Fit() {
    Watch();
    if (!model_) return;
    // setColumnWidth emits sectionResized at once; without the flag each new width would schedule
    // another fit, or be taken for a drag while the button is down.
    applying_ = true;
    for (int c = 0; c < model_->columnCount(); ++c) {
      if (view_->isColumnHidden(c) || dragged_.count(c)) continue;
      const int w = view_->columnWidth(c);
      if (w <= kHiddenWidth) continue;
      const int need = NeededColumnWidth(view_, c);
      if (need > w) view_->setColumnWidth(c, need);
    }
    applying_ = false;
  }

  QTableView* view_;
  QPointer<QAbstractItemModel> model_;
  QList<QMetaObject::Connection> connections_;
  std::set<int> dragged_;
  bool pressed_ = false, pending_ = false, applying_ = false;
};

// Hands each table view of the program its fitter as it is polished.
class TGridFitWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Polish || e->type() == QEvent::Show)
      if (auto* v = qobject_cast<QTableView*>(watched)) FitGridColumns(v);
    return false;
  }
};

}  // namespace

void FitGridColumns(QTableView* view) {
  if (!view || dynamic_cast<TStGGrid*>(view)) return;  // the collection's grid fits itself
  if (view->findChild<QObject*>(QStringLiteral("lmwGridFit"), Qt::FindDirectChildrenOnly)) return;
  // Only the default delegate is replaced. The meta objects are compared exactly, so a delegate
  // class with its own Q_OBJECT keeps its drawing.
  if (QAbstractItemDelegate* d = view->itemDelegate(); d && d->metaObject() == &QStyledItemDelegate::staticMetaObject)
    view->setItemDelegate(new TTrimDelegate(view));
  new TGridFitter(view);
}

void InstallGridFit() {
  static QPointer<TGridFitWatch> watch;
  // The watch belongs to the application: a second call finds it and returns, and a call before
  // the application exists does nothing and can be repeated later.
  if (watch || !qApp) return;
  watch = new TGridFitWatch(qApp);
  qApp->installEventFilter(watch);
  // The day pickers' style is the date widgets' one filter's to give.
  installRussianDates();
}

}  // namespace lmw
