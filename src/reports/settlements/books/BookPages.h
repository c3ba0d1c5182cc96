#pragma once
// What the paged tax books share: the rows per printed page and the first
// number typed on the conditions page, the page and grand sums of a run,
// and the page-break mark of the extended text printing. QtCore.
#include <QString>
#include <stdexcept>
#include <vector>

namespace lmw::reports {

// A run refused before it reads: the message names the edit to correct.
class BookInputError : public std::runtime_error {
 public:
  explicit BookInputError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The initial text of "Кол-во строк на странице": "StCount" of [Service]
// when it is positive, else "50".
QString BookStCountText();
// The rows per page of the text (fallback when it is no whole number); a
// whole number below 1 raises BookInputError.
int BookRowsPerPage(const QString& text, int fallback);
// A whole number, or the fallback.
int BookIntOr(const QString& text, int fallback);
// An amount of the books: fixed point, 2 decimals, right-aligned in 12.
QString BookAmount(double v);
// "</NP" into the report file when "StandartPrint" is on.
void BookPageMark();

// Page and grand sums of a paged print: add() counts a printed row and says
// whether a page ends after it (it is not the last row and the count is a
// multiple of the page size).
class BookPager {
 public:
  BookPager(int rowsPerPage, int sums) : per_(rowsPerPage), page(size_t(sums), 0.0), grand(size_t(sums), 0.0) {}
  bool add(const std::vector<double>& v, bool last);
  void newPage();
  int count() const { return count_; }

 private:
  int per_ = 1, count_ = 0;

 public:
  std::vector<double> page, grand;
};

}  // namespace lmw::reports
