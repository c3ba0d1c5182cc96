#include "common/ui/grids/ColumnWidths.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace lmw {

TColumnWidths::TColumnWidths(QTableView* view) : QObject(view), view_(view) {
  connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int w) {
    if (applying_ || c < 0 || c >= titles_.size() || titles_[c].isEmpty()) return;
    dragged_[titles_[c]] = w;
  });
}

int TColumnWidths::TitleWidth(const QString& title) const {
  const int margin = view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
  int w = 0;
  const QFontMetrics fm(view_->font());
  for (const QString& line : title.split(QLatin1Char('\n'))) w = std::max(w, fm.horizontalAdvance(line));
  return w + 2 * margin + 2;
}

void TColumnWidths::Apply(int col, const QString& title, int width) {
  if (col < 0) return;
  while (titles_.size() <= col) titles_ << QString();
  titles_[col] = title;
  int w = width;
  if (const auto it = dragged_.find(title); !title.isEmpty() && it != dragged_.end())
    w = it->second;
  else if (width > kHiddenWidth)
    w = std::max(width, TitleWidth(title));
  applying_ = true;
  // The header shows no section narrower than its least size: a column given
  // a few pixels would show at that size (and be fitted to its texts), so it
  // is hidden outright, and shown again when given a width.
  if (w <= kHiddenWidth) {
    if (!view_->isColumnHidden(col)) hiddenByWidth_.insert(col);
    view_->setColumnHidden(col, true);
  } else {
    if (hiddenByWidth_.erase(col)) view_->setColumnHidden(col, false);
    view_->setColumnWidth(col, w);
  }
  applying_ = false;
}

}  // namespace lmw
