// The goods book's print: its lines built as the report file's bytes in
// one buffer, written a block at a time on a thread of their own.
#include "reports/settlements/books/FirmBooks.h"

#include <sys/stat.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <QFile>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/CodePage.h"
#include "common/office/ReportFrame.h"
#include "reports/framework/AmountTexts.h"
#include "reports/settlements/books/BookPMCells.h"
#include "reports/settlements/books/BookPages.h"
#include "reports/settlements/books/BookWalk.h"

namespace lmw::reports {

namespace {

void appendLineBytes(std::string& out, QStringView s) {
  appendBytes(out, s);
  out += "\r\n";
}

// The cell bytes of appendCellL (left-aligned, cut to w, then "|").
std::string cellLBytes(const QString& s, int w) {
  QString line;
  appendCellL(line, s, w);
  std::string out;
  appendBytes(out, line);
  return out;
}

// A cell's bytes of up to 32 kept in place, so that putting them is one
// copy of a known size (the buffer they go to keeps room past its mark);
// a longer cell keeps them apart.
struct CellBytes {
  char b[32];
  uint32_t n = 0;
  std::string longer;
  CellBytes() = default;
  explicit CellBytes(const std::string& s) : n(uint32_t(s.size())) {
    if (n <= sizeof b)
      std::memcpy(b, s.data(), n);
    else
      longer = s;
  }
  void putAt(char*& w) const {
    if (n <= sizeof b)
      std::memcpy(w, b, sizeof b);
    else
      std::memcpy(w, longer.data(), n);
    w += n;
  }
};


// The money columns' totals, each added row by row in the rows' order (so
// its bits are those of a plain loop's), two columns an addition.
class ColumnTotals {
 public:
  void add(const double* k) {
#ifdef __SSE2__
    for (int j = 0; j < kMoneyColumns / 2; ++j) sum_[j] = _mm_add_pd(sum_[j], _mm_loadu_pd(k + 2 * j));
#else
    for (int c = 0; c < kMoneyColumns; ++c) sum_[c] += k[c];
#endif
  }
  double of(int column) const {
#ifdef __SSE2__
    double pair[2];
    _mm_storeu_pd(pair, sum_[column / 2]);
    return pair[column % 2];
#else
    return sum_[column];
#endif
  }

 private:
#ifdef __SSE2__
  __m128d sum_[kMoneyColumns / 2] = {};
#else
  double sum_[kMoneyColumns] = {};
#endif
};

}  // namespace

namespace {
std::atomic<long long> g_bytesAtOpen{0};
}

long long bookPrintBytesAtOpen() { return g_bytesAtOpen.load(std::memory_order_relaxed); }

QString TBookPMRun::printName() const {
  return (kind == Envd ? QStringLiteral("book_en-") : QStringLiteral("book_pm-")) + ComponentName +
         QStringLiteral(".txt");
}

void TBookPMRun::Print() { printRows(nullptr, nullptr); }

// The print file; with grid, the grid too, filled on a second thread while
// the print is written: both only read the rows and the texts made before,
// and each makes its own. The print's lines are built as the file's bytes
// in one buffer and written a block at a time.
void TBookPMRun::printRows(const BookRowNames* sorted, const BookRowDays* days) {
  PrintFN = printName();
  {
    // What the print's open finds of the run before's, to be emptied here.
    struct stat st {};
    if (::stat(QFile::encodeName(globals().DirTemp + QLatin1Char('/') + PrintFN).constData(), &st) == 0)
      g_bytesAtOpen.fetch_add(st.st_size, std::memory_order_relaxed);
  }
  BookFile file(PrintFN);
  const int W = 214;
  const int per = BookRowsPerPage(EdCount, 40);
  std::optional<BookRowDays> ownDays;
  if (!days) days = &ownDays.emplace(Rows);
  const QString frame = QLatin1Char('+') + QString(W - 2, QLatin1Char('-')) + QLatin1Char('+');
  // The page heading, the same on every page: its bytes made once.
  std::string head;
  {
    appendLineBytes(head, QString());
    appendLineBytes(head, frame);
    appendLineBytes(head, QStringLiteral("|") + QString(52, QLatin1Char(' ')) + QLatin1Char('|') +
                              bookCellR(QStringLiteral("Стоим.показ.приобрет. товаров"), 29) +
                              bookCellR(QStringLiteral("Стоим.показ.к реал."), 19) +
                              bookCellR(QStringLiteral("Стоим.показ.реал. товаров по ед."), 39) +
                              bookCellR(QStringLiteral("Стоим.показ.реализованных товаров"), 59) +
                              bookCellR(QString(), 9));
    appendLineBytes(head, frame);
    static const char* const t[21][4] = {
        {"Номер", "п/п", "", ""}, {"Дата", "операции", "", ""}, {"Номер", "док", "", ""},
        {"Наименование", "изготовленных", "товаров", ""}, {"Ед", "изм.", "", ""},
        {"Стоимость", "единицы", "товара", ""}, {"Кол-во", "", "", ""}, {"Общая", "стоимость", "без", "НДС и НП"},
        {"Кол-во", "", "", ""}, {"Общая", "стоимость", "", ""}, {"Рыночная", "цена", "без", "НДС и НП"},
        {"Сумма", "НДС", "", ""}, {"Сумма", "НП", "", ""}, {"Общая", "стоимость", "", ""}, {"Кол-во", "", "", ""},
        {"Сумма", "дохода", "", ""}, {"Сумма", "НДС", "", ""}, {"Общая", "сумма", "с НДС", ""}, {"Сумма", "НП", "", ""},
        {"Общая", "стоимость", "сНДС и НП", ""}, {"Результат", "от сделки", "", ""}};
    const int w[5] = {5, 8, 5, 25, 5};
    for (int line = 0; line < 4; ++line) {
      QString s = QStringLiteral("|");
      for (int c = 0; c < 21; ++c) s += bookCellR(QString::fromUtf8(t[c][line]), c < 5 ? w[c] : 9);
      appendLineBytes(head, s);
    }
    appendLineBytes(head, frame);
  }
  std::string pageEnd;
  appendLineBytes(pageEnd, frame);
  if (globals().StandartPrint) appendLineBytes(pageEnd, QStringLiteral("</NP"));
  ColumnTotals totals;
  std::string dash;
  appendBytes(dash, FmtNumDash(9, 2, 0));
  dash += '|';
  const char decSep = cp::toCp1251(globals().DecimalSeparator);
  // The name's and unit's cells once per text, the date's once per date,
  // a document number's once while it stays in its slot, a row's money
  // cells once while its columns do. After the sort each row knows its
  // name's entry; rows given otherwise are looked up by their texts.
  auto nameCell = [](const QString& s) { return CellBytes(cellLBytes(s, 25)); };
  PerText<CellBytes> names, units;
  std::vector<CellBytes> sortedCells;
  std::vector<char> sortedMade;
  if (sorted) {
    sortedCells.resize(sorted->text.size());
    sortedMade.assign(sorted->text.size(), 0);
  }
  std::vector<CellBytes> dayCells;
  dayCells.reserve(days->text.size());
  for (const QString& d : days->text) {
    QString c;
    appendCellR(c, d, 8);
    std::string bytes;
    appendBytes(bytes, c);
    dayCells.emplace_back(bytes);
  }
  // An amount's cell: 9 wide with the settings' separator.
  auto amountCell = [&](double x) {
    std::string t;
    char16_t b[112];
    const int n = FixedDigitsInto(b + 8, 2, x, QLatin1Char('.'));
    if (n < 0) {
      appendBytes(t, FmtNumDash(9, 2, x));
    } else {
      const QStringView v = padded(b, n, 9);
      appendBytes(t, v);
      t[size_t(v.size()) - 3] = decSep;
    }
    t += '|';
    return t;
  };
  AmountTexts<std::string> amounts;
  // Half the columns of a row are empty: their dash is the same text.
  MoneyCells<std::string> moneyCells;
  auto makeMoney = [&](const double* k, std::string& out) {
    out.clear();
    for (int c = 0; c < kMoneyColumns; ++c) out += k[c] == 0 ? dash : amounts.of(k[c], amountCell);
  };
  // After the sort a row's money cells go by the number it gave them.
  const BookRowMoney* shared = sorted ? &sorted->money : nullptr;
  std::vector<std::string> moneyOf;
  std::vector<char> moneyMade;
  if (shared) {
    moneyOf.resize(shared->count);
    moneyMade.assign(shared->count, 0);
  }
  // A document number's cell: right-aligned in 5, then "|".
  NumberCells<CellBytes> docCells;
  auto makeDoc = [](int32_t v, CellBytes& out) {
    char b[16];
    const int n = int(std::to_chars(b, b + sizeof b, v).ptr - b);
    const int pad = std::max(5 - n, 0);
    std::memset(out.b, ' ', size_t(pad));
    std::memcpy(out.b + pad, b, size_t(n));
    out.b[pad + n] = '|';
    out.n = uint32_t(pad + n + 1);
  };
  // The rows are written through a pointer into a buffer, which keeps room
  // for the longest row and a page's heading past its flush mark: a row has
  // twenty cells, and the text has a row per line of the invoices. Cells of
  // known size are copied whole, a little past their end. The buffer is
  // written to the file by this thread each time it fills, while its bytes
  // are in this core's cache (handed to a kept thread while the next filled,
  // they were written no sooner), and fills again.
  constexpr size_t kFlushAt = size_t(1) << 19;
  const size_t longest = head.size() + pageEnd.size() + 4096;
  struct Block {
    std::unique_ptr<char[]> p;
    size_t cap = 0;
  };
  Block block;
  block.cap = kFlushAt + longest;
  block.p.reset(new char[block.cap]);
  char* w = block.p.get();
  auto put = [&w](const std::string& t) {
    std::memcpy(w, t.data(), t.size());
    w += t.size();
  };
  // A row whose cells pass the room kept (a name or an amount longer than
  // any seen so far) grows the buffer first.
  auto roomFor = [&](size_t n) {
    Block& b = block;
    const size_t used = size_t(w - b.p.get());
    if (used + n <= b.cap) return;
    const size_t grown = std::max(b.cap * 2, used + n + longest);
    std::unique_ptr<char[]> more(new char[grown]);
    std::memcpy(more.get(), b.p.get(), used);
    b.p = std::move(more);
    b.cap = grown;
    w = b.p.get() + used;
  };
  auto flushRows = [&] {
    const char* const p = block.p.get();
    RepTextFile().writeBytes(p, qsizetype(w - p));
    w = block.p.get();
  };
  CountedDigits<char> number(BookIntOr(EdBegin, 1));
  put(head);
  int count = 0;
  for (size_t i = 0; i < Rows.size(); ++i) {
    const TRepBookPM& r = Rows[i];
    const CellBytes* name;
    if (sorted) {
      const uint32_t e = sorted->ofRow[i];
      if (!sortedMade[e]) {
        sortedCells[e] = nameCell(sorted->text[e]);
        sortedMade[e] = 1;
      }
      name = &sortedCells[e];
    } else {
      name = &names.of(r.Name, nameCell);
    }
    const CellBytes& unit = units.of(r.Mera, [](const QString& s) { return CellBytes(cellLBytes(s, 5)); });
    const CellBytes& day = dayCells[days->ofRow[i]];
    const double* k = &r.k[6];
    totals.add(k);
    const uint32_t numbered = shared ? shared->ofRow[i] : BookRowMoney::kNone;
    const std::string* money;
    if (numbered != BookRowMoney::kNone) {
      if (!moneyMade[numbered]) {
        makeMoney(k, moneyOf[numbered]);
        moneyMade[numbered] = 1;
      }
      money = &moneyOf[numbered];
    } else {
      money = &moneyCells.of(k, makeMoney);
    }
    const CellBytes& doc = docCells.of(r.k3, makeDoc);
    roomFor(name->n + unit.n + day.n + money->size() + 128 + head.size() + pageEnd.size());
    *w++ = '|';
    const int digits = number.size();
    if (digits <= 5) {
      std::memcpy(w, number.end() - 5, 5);
      w += 5;
    } else {
      std::memcpy(w, number.end() - digits, size_t(digits));
      w += digits;
    }
    *w++ = '|';
    number.next();
    day.putAt(w);
    doc.putAt(w);
    name->putAt(w);
    unit.putAt(w);
    put(*money);
    *w++ = '\r';
    *w++ = '\n';
    if (++count % per == 0 && i + 1 != Rows.size()) {
      put(pageEnd);
      put(head);
    }
    if (size_t(w - block.p.get()) > kFlushAt) flushRows();
  }
  flushRows();
  addBookMoneyLookups(moneyCells.looked());
  PrnFrameLine(W);
  QString s = QStringLiteral("|") + bookCellR(QStringLiteral("Итого "), 52);
  for (int c = 6; c <= 21; ++c) {
    const bool cross = c == 6 || c == 7 || c == 9 || c == 10 || c == 11 || c == 15;
    s += (cross ? QStringLiteral("X    ").rightJustified(9) : FmtNumDash(9, 2, totals.of(c - 6))) + QLatin1Char('|');
  }
  RepTextLine(s);
  PrnFrameLine(W);
  RepTextLine();
  RepTextLine();
}

}  // namespace lmw::reports
