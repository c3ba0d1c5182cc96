// The goods book's grid: its title row, and its rows' cells given the
// texts they share.
#include "reports/settlements/books/FirmBooks.h"

#include <atomic>
#include <charconv>
#include <cstring>
#include <type_traits>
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

// A row's sixteen money cells as they go into a fresh row: each cell's
// parts (those of a null text where the column is zero) copied in one
// block, and the references of the shown texts taken ahead together, one
// count a row rather than a test and a count a cell. Each text holds one
// reference of its own meanwhile; those taken and not given go back with
// the entry.
class MoneyRow {
 public:
  static constexpr int kColumns = kMoneyColumns;
  MoneyRow() = default;
  MoneyRow(MoneyRow&& o) noexcept : ahead_(o.ahead_) {
    for (int c = 0; c < kColumns; ++c) text_[c] = std::move(o.text_[c]);
    std::memcpy(parts_, o.parts_, sizeof parts_);
    o.ahead_ = 0;
  }
  MoneyRow& operator=(MoneyRow&&) = delete;
  MoneyRow(const MoneyRow&) = delete;
  ~MoneyRow() { handBack(); }
  template <class TextOf>
  void set(const double* k, TextOf textOf) {
    handBack();
    for (int c = 0; c < kColumns; ++c) text_[c] = k[c] == 0 ? QString() : textOf(k[c]);
    static_assert(sizeof(QString) == sizeof(Parts) && std::is_standard_layout_v<Parts>);
    std::memcpy(static_cast<void*>(parts_), static_cast<const void*>(text_), sizeof parts_);
  }
  // Into cells that hold null texts (a table remake just made).
  void giveToNull(QString* cells) {
    if (ahead_ == 0) {
      for (int c = 0; c < kColumns; ++c)
        if (auto* d = text_[c].data_ptr().d_ptr()) d->ref_.fetchAndAddRelaxed(kAhead);
      ahead_ = kAhead;
    }
    --ahead_;
    std::memcpy(static_cast<void*>(cells), static_cast<const void*>(parts_), sizeof parts_);
  }

 private:
  static constexpr int kAhead = 4096;
  struct Parts {
    void* d;
    void* ptr;
    qsizetype size;
  };
  void handBack() {
    if (ahead_ > 0)
      for (int c = 0; c < kColumns; ++c)
        if (auto* d = text_[c].data_ptr().d_ptr()) d->ref_.fetchAndSubRelaxed(ahead_);
    ahead_ = 0;
  }
  QString text_[kColumns];
  Parts parts_[kColumns];
  int ahead_ = 0;
};

std::atomic<long long> g_moneyGives{0};

}  // namespace

long long bookGridMoneyGives() { return g_moneyGives.load(std::memory_order_relaxed); }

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
  MoneyCells<MoneyRow> moneyCells;
  auto makeMoney = [&](const double* k, MoneyRow& out) {
    out.set(k, [&](double x) { return amounts.of(x, amountCell); });
  };
  // After the sort a row's money cells go by the number it gave them.
  const BookRowMoney* shared = sorted ? &sorted->money : nullptr;
  std::vector<MoneyRow> moneyOf;
  std::vector<char> moneyMade;
  if (shared) {
    moneyOf.resize(shared->count);
    moneyMade.assign(shared->count, 0);
  }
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
  long long moneyGives = 0;
  struct Counted {
    long long& n;
    const MoneyCells<MoneyRow>& looked;
    ~Counted() {
      g_moneyGives.fetch_add(n, std::memory_order_relaxed);
      addBookMoneyLookups(looked.looked());
    }
  } counted{moneyGives, moneyCells};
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
    // The table was just made: the row's money cells are null.
    const uint32_t numbered = shared ? shared->ofRow[i] : BookRowMoney::kNone;
    MoneyRow* money;
    if (numbered != BookRowMoney::kNone) {
      money = &moneyOf[numbered];
      if (!moneyMade[numbered]) {
        makeMoney(&r.k[6], *money);
        moneyMade[numbered] = 1;
      }
    } else {
      money = &moneyCells.of(&r.k[6], makeMoney);
    }
    money->giveToNull(cell + 5);
    ++moneyGives;
  }
}

void TBookPMRun::InGrid() {
  fillGrid(gridHead(int(Rows.size())), BookIntOr(EdBegin, 1), nullptr, BookRowDays(Rows), nullptr);
}

}  // namespace lmw::reports
