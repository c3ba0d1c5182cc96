/*
 * Reads the numeric page settings, formats amounts and keeps the running sums of a paged print.
 * The pager only signals that a page is full; its caller prints the page's end and then calls
 * newPage, because add never clears the page sums itself.
 */
#include "reports/settlements/books/BookPages.h"

#include <algorithm>

#include "base/Globals.h"
#include "common/office/ReportFrame.h"

namespace lmw::reports {

QString BookStCountText() {
  const int n = globals().StCount;
  return n > 0 ? QString::number(n) : QStringLiteral("50");
}

int BookIntOr(const QString& text, int fallback) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : fallback;
}

int BookRowsPerPage(const QString& text, int fallback) {
  const int v = BookIntOr(text, fallback);
  if (v < 1) throw BookInputError(QStringLiteral("Кол-во строк на странице должно быть не меньше 1"));
  return v;
}

QString BookAmount(double v) { return QString::number(v, 'f', 2).rightJustified(12); }

void BookPageMark() {
  if (globals().StandartPrint) RepTextLine(QStringLiteral("</NP"));
}

// Values past the sums set at construction are ignored. With 40 rows a page, row 40 returns true
// unless it is the last.
bool BookPager::add(const std::vector<double>& v, bool last) {
  for (size_t i = 0; i < v.size() && i < page.size(); ++i) {
    page[i] += v[i];
    grand[i] += v[i];
  }
  ++count_;
  return !last && count_ % per_ == 0;
}

void BookPager::newPage() { std::fill(page.begin(), page.end(), 0.0); }

}  // namespace lmw::reports
