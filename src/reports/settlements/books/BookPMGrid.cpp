// The goods book's grid: its title row, and its rows' cells given the
// texts they share.
#include "reports/settlements/books/FirmBooks.h"

#include <atomic>
#include <bit>
#include <charconv>
#include <utility>
#include <vector>

#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "reports/framework/AmountTexts.h"
#include "reports/settlements/books/BookPMCells.h"
#include "reports/settlements/books/BookPages.h"

namespace lmw::reports {

namespace {

// One text given to many cells without an atomic count for each: the
// references are taken ahead in one step, and those not given are handed
// back when it changes or goes (the text itself holds one meanwhile, so
// the count cannot reach zero while cells free theirs).
class SharedCellText {
 public:
  SharedCellText() = default;
  explicit SharedCellText(QString s) : s_(std::move(s)) {}
  SharedCellText(SharedCellText&& o) noexcept : s_(std::move(o.s_)), ahead_(o.ahead_) { o.ahead_ = 0; }
  SharedCellText& operator=(SharedCellText&&) = delete;
  SharedCellText(const SharedCellText&) = delete;
  ~SharedCellText() { handBack(); }
  void set(const QString& s) {
    handBack();
    s_ = s;
  }
  QString give() {
    QString::DataPointer& p = s_.data_ptr();
    if (!p.d_ptr()) return s_;  // a null or static text counts no references
    if (ahead_ == 0) {
      p.d_ptr()->ref_.fetchAndAddRelaxed(kAhead);
      ahead_ = kAhead;
    }
    --ahead_;
    return QString(QString::DataPointer(p.d_ptr(), p.data(), p.size));
  }
  // The same into a cell; a null cell holds nothing to let go, so it takes
  // the text's parts as they are.
  void giveTo(QString& cell) {
    QString::DataPointer& c = cell.data_ptr();
    const QString::DataPointer& p = s_.data_ptr();
    if (c.d_ptr() || !p.d) {
      cell = give();
      return;
    }
    if (ahead_ == 0) {
      p.d->ref_.fetchAndAddRelaxed(kAhead);
      ahead_ = kAhead;
    }
    --ahead_;
    c.d = p.d;
    c.ptr = p.ptr;
    c.size = p.size;
  }

 private:
  static constexpr int kAhead = 4096;
  void handBack() {
    if (ahead_ > 0) s_.data_ptr().d_ptr()->ref_.fetchAndSubRelaxed(ahead_);
    ahead_ = 0;
  }
  QString s_;
  int ahead_ = 0;
};

}  // namespace

// The grid's table with its title row; its first row's cells.
QString* TBookPMRun::gridHead(int rowCount) {
  StGrid.remake(rowCount + 1, 21);
  StGrid.fixedRows = 1;
  StGrid.widthsPx = {40, 50, 40, 150, 40};
  for (int c = 5; c < 21; ++c) StGrid.widthsPx.push_back(50);
  const char* caps[21] = {"Номер п/п", "Дата операции", "Номер документа", "Наименование товаров", "Ед.изм.",
                          "Стоимость единицы товар", "Кол-во", "Общая стоимость без НДС и НП", "Кол-во",
                          "Общая стоимость", "Рыночная цена без НДС и НП", "Сумма НДС", "Сумма НП", "Общая стоимость",
                          "Кол-во", "Сумма дохода", "Сумма НДС", "Общая сумма с НДС", "Сумма НП",
                          "Общая стоимость с НДС и НП", "Результат от сделки"};
  for (int c = 0; c < 21; ++c) StGrid.cell(c, 0) = QString::fromUtf8(caps[c]);
  return StGrid.texts.data() + 21;
}

// The rows' cells from cell on; an empty cell stays the null text the table
// was made with. Stops early when stop is set. A text many cells show is
// given to them through its references taken ahead, the row numbers come
// from one block of texts.
void TBookPMRun::fillGrid(QString* cell, int number, const BookRowNames* sorted, const BookRowDays& days,
                          const std::atomic<bool>* stop) {
  RepCellTexts cells;
  CountedDigits<char16_t> numbers(number);
  auto shownName = [](const QString& s) { return SharedCellText(TrimStrMode(s, 3)); };
  // An amount's cell: 4 wide with a point.
  auto amountCell = [](double x) {
    char16_t d[112];
    const int n = FixedDigitsInto(d + 8, 2, x, QLatin1Char('.'));
    return n < 0 ? FmtNumPoint(4, 2, x) : padded(d, n, 4).toString();
  };
  AmountTexts<QString> amounts;
  constexpr int kMoney = kMoneyColumns;
  struct Money {
    SharedCellText text[kMoney];
    uint32_t shown = 0;  // the columns that are not zero, by bit
  };
  MoneyCells<Money> moneyCells;
  auto makeMoney = [&](const double* k, Money& out) {
    out.shown = 0;
    for (int c = 0; c < kMoney; ++c) {
      if (k[c] == 0) {
        out.text[c].set(QString());
        continue;
      }
      out.text[c].set(amounts.of(k[c], amountCell));
      out.shown |= 1u << c;
    }
  };
  NumberCells<SharedCellText> docTexts;
  auto makeDoc = [](int32_t v, SharedCellText& out) {
    char b[16];
    const int n = int(std::to_chars(b, b + sizeof b, v).ptr - b);
    out.set(QString::fromLatin1(b, n));
  };
  std::vector<SharedCellText> dayTexts;
  dayTexts.reserve(days.text.size());
  for (const QString& d : days.text) dayTexts.emplace_back(d);
  PerText<SharedCellText> names, units;
  std::vector<SharedCellText> sortedNames;
  std::vector<char> made;
  if (sorted) {
    sortedNames.resize(sorted->text.size());
    made.assign(sorted->text.size(), 0);
  }
  for (size_t i = 0; i < Rows.size(); ++i, cell += 21) {
    if (stop && (i & 1023) == 0 && stop->load(std::memory_order_relaxed)) return;
    const TRepBookPM& r = Rows[i];
    cell[0] = cells.text(QStringView(numbers.end() - numbers.size(), numbers.size()));
    numbers.next();
    dayTexts[days.ofRow[i]].giveTo(cell[1]);
    docTexts.of(r.k3, makeDoc).giveTo(cell[2]);
    if (sorted) {
      const uint32_t e = sorted->ofRow[i];
      if (!made[e]) {
        sortedNames[e].set(TrimStrMode(sorted->text[e], 3));
        made[e] = 1;
      }
      sortedNames[e].giveTo(cell[3]);
    } else {
      names.of(r.Name, shownName).giveTo(cell[3]);
    }
    units.of(r.Mera, [](const QString& s) { return SharedCellText(s); }).giveTo(cell[4]);
    Money& money = moneyCells.of(&r.k[6], makeMoney);
    for (uint32_t shown = money.shown; shown; shown &= shown - 1) {
      const int c = std::countr_zero(shown);
      money.text[c].giveTo(cell[5 + c]);
    }
  }
}

void TBookPMRun::InGrid() {
  fillGrid(gridHead(int(Rows.size())), BookIntOr(EdBegin, 1), nullptr, BookRowDays(Rows), nullptr);
}

}  // namespace lmw::reports
