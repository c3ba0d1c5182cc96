/*
 * Builds the ledger of purchases from receipts and the ledger of sales from invoices, each as a
 * paged text print and as a grid. Work hands the book to runLedger, which fixes the conditions in
 * Begin, lets the file or SQL side of the storage feed documents back through AddReceipt or
 * AddInvoice, sorts the rows, drops the zero ones, then prints and fills the grid. Both sides end
 * in the same row-building code, so amounts are split by VAT rate in one place. Begin has to come
 * first: it sets the process-wide basic VAT rate, which the split and the printed headings both
 * read.
 */
#include "reports/settlements/books/TaxBooks.h"

#include <algorithm>
#include <QFileInfo>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/money/BaseNds.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "db/docs/IdRanges.h"
#include "model/clients/KlientCard.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/settlements/books/BookPages.h"
#include "reports/settlements/books/BookWalk.h"
#include "reports/settlements/SettlementStorage.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

QString blanks(int w) { return QString(w, QLatin1Char(' ')); }
// A zero amount gives an empty grid cell, so a rate the document does not use stays blank instead
// of showing 0.00.
QString gridSum(double v) { return v == 0 ? QString() : FmtNumPoint(4, 2, v); }
// Reads the basic rate at the time of the call, so the heading names the rate that Begin set for
// the period.
QString rateText() { return QStringLiteral("по ставке ") + BaseNds().Text + QLatin1Char('%'); }

// The 0 % column holds an amount, so it is as wide as the other sums; the
// exempt one stays narrow: no line marks a sale exempt.
constexpr int kZeroW = 12, kExemptW = 5;

// The group of the VAT columns of both headings, row by row (70 wide).
QString vatGroup(int row, const QString& taxed) {
  // Each row must come out equally wide or the frame breaks. With a bar closing each cell, row 1
  // is 64+1+5+1 = 71 characters, row 2 is 25+25+12+5 plus four bars = 71, and the last is four
  // times 12, then 12 and 5, plus six bars = 71.
  switch (row) {
    case 0:
      // The cell's closing bar is cut off and blanks put in its place, so the caption spans the
      // whole group: 58 + 12 + 1 = 71.
      return bookCellR(QStringLiteral("В том числе"), 46 + kZeroW).chopped(1) + blanks(12) + QLatin1Char('|');
    case 1: return bookCellR(taxed, 52 + kZeroW) + bookCellR(QStringLiteral("освоб"), kExemptW);
    case 2:
      return bookCellR(rateText(), 25) + bookCellR(QStringLiteral("по ставке 10%"), 25) +
             bookCellR(QStringLiteral("0%"), kZeroW) + bookCellR(QStringLiteral("от "), kExemptW);
    default:
      return bookCellR(QStringLiteral("ст.без НДС"), 12) + bookCellR(QStringLiteral("сумма НДС"), 12) +
             bookCellR(QStringLiteral("ст.без НДС"), 12) + bookCellR(QStringLiteral("сумма НДС"), 12) +
             bookCellR(QString(), kZeroW) + bookCellR(QStringLiteral("нал"), kExemptW);
  }
}

// One line's sum split by its rate: the total, the basic rate's and 10 %'s
// amount without VAT and VAT, and the sales at 0 %. A line at any other
// rate (the basic rate of another period) has no column and counts in the
// total only.
struct VatSplit {
  // References into the caller's row, so add() accumulates straight into its columns and a
  // VatSplit can be a temporary made for one line. The order of the initialisers decides which
  // column gets which part.
  double &total, &baseW, &baseV, &tenW, &tenV, &zero;
  void add(double price, double pnds, double kol) const {
    // The price is split per unit and then multiplied by the quantity. The total is the sum of
    // both parts and not price times quantity, so it agrees with the columns beside it.
    const double w = SumWithoutNDS(false, price, pnds) * kol;
    const double v = SumNDSInSum(false, price, pnds) * kol;
    total += w + v;
    // With a basic rate of 20, a line at 20 giving w = 200 and v = 40 adds 240 to the total, 200
    // to baseW and 40 to baseV. The rates are compared exactly, so a rate of 19.99 would reach the
    // total alone.
    if (pnds == BaseNds().Rate) {
      baseW += w;
      baseV += v;
    }
    if (pnds == 10) {
      tenW += w;
      tenV += v;
    }
    if (pnds == 0) zero += w;
  }
};

// The book's title over its first page: its name, the own organisation the
// run is for (the firm when all of them are) and the period.
void printTitle(const QString& book, const QString& party, const QString& deed, int32_t orgObject) {
  QString name = globals().FirmName, inn = globals().FirmINN, kpp;
  // 1000 stands for all own organisations and keeps the firm's name and INN with no KPP. Otherwise
  // the card is looked up under orgObject - 100, one more than the code Begin derives for
  // filtering: 101 gives card 1 here and SelOrg 0 there.
  if (orgObject != 1000) {
    const Pk org = KlientDir().AttrOrg(orgObject - 100);
    name = org.name(), inn = org.inn(), kpp = org.kpp();
  }
  const TParamRec& p = ParamRec();
  RepTextLine(QLatin1Char(' ') + book);
  RepTextLine(QLatin1Char(' ') + party + QLatin1Char(' ') + name.trimmed());
  QString ids = QStringLiteral(" ИНН ") + inn.trimmed();
  // The KPP is left out with its label when blank, as it is for the whole firm.
  if (!kpp.trimmed().isEmpty()) ids += QStringLiteral("  КПП ") + kpp.trimmed();
  RepTextLine(ids);
  RepTextLine(QLatin1Char(' ') + deed + QStringLiteral(" за период с ") +
              DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
              DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.'));
}

// Every amount brings its own closing bar, so a caller puts a cell before it and another after it
// without adding separators.
QString sums(const std::vector<double>& v) {
  QString s;
  for (double x : v) s += BookAmount(x) + QLatin1Char('|');
  return s;
}

// An empty reason is taken to mean that the query was never prepared, so the message still says
// something. It never returns, which lets walkSqlBook use q after the null check.
[[noreturn]] void failedRead(const QString& what, const QString& why) {
  throw std::runtime_error((QStringLiteral("Не удалось прочитать ") + what + QStringLiteral(" из базы данных: ") +
                            (why.isEmpty() ? QStringLiteral("запрос не подготовлен") : why))
                               .toStdString());
}

// Walks the report query of headers and, in its transaction, their lines:
// the headers first, then the lines of a block of them in a statement or a
// few over their IDs' ranges, not one a header. An error of the database is
// told, never taken for an empty book.
template <class Head, class HeadOf, class LinesIn, class Fn>
void walkSqlBook(const QString& what, fb::Query* q, HeadOf headOf, LinesIn linesIn, Fn fn) {
  TDataModCore& dm = DataModCore();
  if (!q) failedRead(what, dm.lastError());
  try {
    // All headers are held in memory, in the order of the query. Lines are held by block: 600
    // headers go through as 256, 256 and 88.
    std::vector<std::pair<Head, int32_t>> heads;  // with their IDs
    walkRows(q, false, [&](const fb::Query& z) { heads.push_back(headOf(z)); });
    // The line queries run in the header query's transaction, so that query is closed only after
    // the last block.
    fb::Transaction& T = *q->transaction();
    constexpr size_t kBlock = 256;  // only a block's lines are held
    std::unordered_map<int32_t, std::vector<Prihod_2>> lines;
    const std::vector<Prihod_2> none;
    for (size_t from = 0; from < heads.size(); from += kBlock) {
      const size_t to = std::min(heads.size(), from + kBlock);
      std::vector<int32_t> ids;
      for (size_t i = from; i < to; ++i) ids.push_back(heads[i].second);
      lines.clear();
      // An empty entry for each header of the block does two jobs: a document without lines is
      // still passed on, and the look-up below can tell which lines belong to the block.
      for (int32_t id : ids) lines[id];
      for (const auto& [lo, hi] : idRanges(ids)) {
        fb::Query* lq = linesIn(lo, hi, T);
        if (!lq) throw std::runtime_error(dm.lastError().toStdString());
        walkRows(lq, false, [&](const fb::Query& t) {
          // A range may cover IDs that were not asked for, such as documents the header query left
          // out. Their lines have no entry in the map and are passed over.
          const auto it = lines.find(t.asInt(QStringLiteral("ID")));
          if (it != lines.end()) it->second.push_back(TDmDocs::FieldsToRecTl(t));
        });
      }
      // Walks the headers and not the map, whose order is arbitrary, so documents reach fn in
      // query order. The stable sort later keeps that order for rows with equal keys.
      for (size_t i = from; i < to; ++i) {
        const auto it = lines.find(heads[i].second);
        fn(heads[i].first, it != lines.end() ? it->second : none);
      }
    }
    q->close(true);
  } catch (const std::exception& e) {
    // The read is finished before the error is passed on. Anything fn throws as a std::exception
    // also lands here and is reported as a failed read of the same documents.
    finishRead(*q);
    failedRead(what, QString::fromUtf8(e.what()));
  }
}

// Walks a header file with its lines under the copy switch and the read lock.
template <class Head, class Fn>
void walkFileBook(const StoreFile& zf, const StoreFile& tf, const std::function<void(int, int)>& progress, Fn fn) {
  // Has to live until the walk returns, since the lines are read during the walk too.
  BookStoreRead read;
  walkBookFile<Head>(zf, tf, 1, progress, fn);
}

// What both ledgers do around their reading: the page size checked before
// anything is read, the rows in key order, the zero rows dropped.
template <class Book, class Read, class Less>
void runLedger(Book& b, Read read, Less less) {
  BookRowsPerPage(b.EdCount, 40);  // a page size below 1 stops the run before it reads
  // Sets the period, the filters and the basic VAT rate that the reading depends on. Clearing Rows
  // next lets the same book object be run again without doubling its rows.
  b.Begin();
  b.Rows.clear();
  {
    // Scoped to the reading alone, so the progress is hidden before sorting and printing start,
    // and also when the read throws.
    HideProgress hide{b.progress};
    if (b.progress) b.progress(1, 0);
    read();
  }
  // Stable, so documents with the same date and number keep the order in which they were read.
  std::stable_sort(b.Rows.begin(), b.Rows.end(), less);
  // Done before printing, so dropped rows leave no gaps in the running numbers and take no place
  // on a page.
  b.Rows.erase(std::remove_if(b.Rows.begin(), b.Rows.end(), [&b](const auto& r) { return b.IsDel(r); }), b.Rows.end());
  b.Print();
  b.InGrid();
}

// The ledgers' page loop: a heading, the rows with their six sums, the
// page's totals and a new heading after each full page, then the last
// page's and the grand totals and two empty lines.
template <class Row, class Head, class Total, class Sums, class Line>
void printLedger(const std::vector<Row>& rows, int perPage, Head head, Total total, Sums sumsOf, Line line) {
  BookPager pager(perPage, 6);
  head();
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<double> v = sumsOf(rows[i]);
    // Called once for each row, in order. The callers count their running numbers inside line, so
    // a second call for a row would shift every number after it.
    RepTextLine(line(rows[i], v));
    // The pager is told which row is the last, because the closing totals are printed after the
    // loop. An empty book skips the loop and still gets a heading, page totals and grand totals.
    if (pager.add(v, i + 1 == rows.size())) {
      total(true, pager.page);
      pager.newPage();
      head();
    }
  }
  // No page mark here: the grand totals belong on the same page, and the mark follows them.
  total(false, pager.page);
  total(true, pager.grand);
  RepTextLine();
  RepTextLine();
}

}  // namespace

BookClient BookClientOf(int32_t kod) {
  // -50 is no client's code. AddInvoice sets it for transfers, which get a fixed caption and no
  // INN or KPP instead of a card look-up.
  if (kod == -50) return {QStringLiteral("Перемещение"), QString(), QString()};
  const Pk card = AttrKS(kod);
  return {card.name(), card.inn(), card.kpp()};
}

void TaxBookConditions::Begin() {
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  const QDate first = toQDate(datb);
  // The rate of the period's first day serves the whole run. If the basic rate changes inside the
  // period, lines at the later rate count in the total but in no rate column.
  SetBaseNdsOfDate(first.year(), first.month(), first.day());
  // Codes outside 0..207 are ignored. An empty set means no filter by type, so it lets every type
  // through.
  SetTD.clear();
  for (int t : CheckedTypes)
    if (t >= 0 && t < 208) SetTD.insert(t);
  SelOrg = OrgObject;
  // Turns the window's choice into the organisation code stored in documents: 101 becomes 0, 102
  // becomes 1. 1000 is kept as the mark for all.
  if (SelOrg != 1000) SelOrg -= 101;
  Account = p.h;
}

bool TaxBookConditions::Takes(int32_t n, bool f1, bool f2, int32_t h, int prov, TDateTime datt, int32_t org) const {
  // The period is half-open: a document dated datb is in, one dated exactly date is out. -1 for
  // the account, an empty type set and 1000 for the organisation each switch their own test off.
  return n >= 1 && f2 && f1 && (Account == -1 || h == Account) && (SetTD.empty() || SetTD.count(prov) > 0) &&
         datb <= datt && datt < date && (SelOrg == 1000 || SelOrg == org);
}

// ---- Книга покупок ----

void TBookPok::AddLine(TRepBookPok& row, Prihod_2 t) const {
  double cz = t.cz(), pnds = t.pnds();
  // The later switches win: with both VAT switches on, the line's own ppnds replaces the common
  // rate. The price switch is independent of them.
  if (CBoxUseBuh) cz = t.cbut();
  if (CBoxComNDS) pnds = globals().ComNDS;
  if (CBoxUsePrNDS) pnds = t.ppnds();
  VatSplit{row.k7, row.k8a, row.k8b, row.k9a, row.k9b, row.k10}.add(cz, pnds, t.kol());
}

void TBookPok::AddReceipt(const Prihod_1& h, const std::vector<Prihod_2>& lines) {
  TRepBookPok row = TRepBookPok::Create01(h);
  for (const Prihod_2& t : lines) AddLine(row, t);
  // Taken once the lines are added, as IsDel judges the row by it. A receipt without lines keeps a
  // zero sum.
  row.SumMoney = row.k7;
  Rows.push_back(row);
}

// Judges the document's total and not its lines: lines of 100 and -100 cancel out and the row
// goes, unless CBoxZero keeps such rows. A total of 0.01 is dropped, 0.02 stays.
bool TBookPok::IsDel(const TRepBookPok& r) const { return std::abs(r.SumMoney) <= 0.01 && !CBoxZero; }

void TBookPok::Work() {
  runLedger(*this, [this] { settlementStorage().ReadBookPok(*this); },
            [](const TRepBookPok& a, const TRepBookPok& b) { return a.k4 != b.k4 ? a.k4 < b.k4 : a.n < b.n; });
}

template <>
void SettlementStorageSide<StoreSide::File>::ReadBookPok(TBookPok& r) {
  // Here lines is a callable, run only for a header that passes Takes, so the lines of rejected
  // receipts are not asked for.
  walkFileBook<Prihod_1>(fileTable().pz_a, fileTable().pt_a, r.progress, [&](const Prihod_1& h, auto lines) {
    const TDateTime datt = EncodeDateSafe(h.d(), h.m(), h.g());
    if (r.Takes(h.n(), h.f1(), h.f2(), h.h(), h.prov(), datt, h.org_code())) r.AddReceipt(h, lines());
  });
}

template <>
void SettlementStorageSide<StoreSide::Sql>::ReadBookPok(TBookPok& r) {
  TDmReports& dm = DataModReports();
  // Period, organisation and account go to the database as query arguments. The document types do
  // not, which is why they are tested again for each header below.
  fb::Query* q = dm.SelectRepPrhSum(r.datb, r.date, -1, r.SelOrg, -1, r.Account);
  if (r.progress) r.progress(1, 20);
  walkSqlBook<Prihod_1>(
      QStringLiteral("приходы"), q,
      [](const fb::Query& z) { return std::pair{TDmDocs::FieldsToZagPrh(z), z.asInt(QStringLiteral("PZ_ID"))}; },
      [&](int32_t lo, int32_t hi, fb::Transaction& T) { return dm.SelectRepPrhTlRangeTrans(lo, hi, -1, T); },
      [&](const Prihod_1& h, const std::vector<Prihod_2>& lines) {
        if (r.SetTD.empty() || r.SetTD.count(h.prov())) r.AddReceipt(h, lines);
      });
}

void TBookPok::Print() {
  KlientCardsKept cards;  // each client's card read once for the run
  PrintFN = QStringLiteral("book_pok-") + ComponentName + QStringLiteral(".txt");
  BookFile file(PrintFN);
  // The frame must match the row: an opening bar, nine cells of 112 characters with nine bars, and
  // the 71 of the VAT group make 193 = 186 + 12 - 5. A change to a column's width has to be made
  // here, in the heading, in the rows and in the totals.
  const int W = 186 + kZeroW - 5;
  printTitle(QStringLiteral("Книга покупок"), QStringLiteral("Покупатель"), QStringLiteral("Покупка"), OrgObject);
  auto head = [&] {
    RepTextLine();
    RepTextLine(QStringLiteral("страница _____").rightJustified(W));
    PrnFrameLine(W);
    const char* t[4][9] = {{" N ", "Дата и номер", "Дата", "Дата", "Наименование продавца", "ИНН ", "КПП ", "Стра-", "Всего"},
                           {" п/п ", "счета-фактуры", "оплаты", "прихода", "", "продавца", "продавца", "на пр", "покупок"},
                           {"", "продавца", "", "", "", "", "", "исх.", "с НДС"},
                           {"", "", "", "", "", "", "", "", ""}};
    const int w[9] = {5, 20, 8, 8, 30, 12, 12, 5, 12};
    for (int row = 0; row < 4; ++row) {
      QString s = QStringLiteral("|");
      for (int c = 0; c < 9; ++c) s += bookCellR(QString::fromUtf8(t[row][c]), w[c]);
      RepTextLine(s + vatGroup(row, QStringLiteral("покупки облагаемые налогом")));
    }
    PrnFrameLine(W);
  };
  auto total = [&](bool newPage, const std::vector<double>& v) {
    PrnFrameLine(W);
    // 107 covers the eight columns before the sums: 100 characters and the seven bars between
    // them.
    RepTextLine(QStringLiteral("|") + bookCellR(QStringLiteral("Всего   "), 107) + sums(v) +
                bookCellR(QString(), kExemptW));
    PrnFrameLine(W);
    if (newPage) BookPageMark();
  };
  // Counted afresh from EdBegin here and in InGrid, so both give a row the same number as long as
  // they walk the same Rows.
  int number = BookIntOr(EdBegin, 1);
  BookDateText day, day2;
  printLedger(
      Rows, BookRowsPerPage(EdCount, 40), head, total,
      [](const TRepBookPok& r) { return std::vector<double>{r.k7, r.k8a, r.k8b, r.k9a, r.k9b, r.k10}; },
      [&](const TRepBookPok& r, const std::vector<double>& v) {
        const BookClient c = BookClientOf(r.kod);
        return QStringLiteral("|") + bookCellR(QString::number(number++), 5) + bookCellL(r.k2, 20) +
               bookCellR(day2(r.k3), 8) + bookCellR(day(r.k4), 8) + bookCellL(c.name, 30) + bookCellL(c.inn, 12) +
               bookCellL(c.kpp, 12) + bookCellR(QString(), 5) + sums(v) + bookCellR(QString(), kExemptW);
      });
}

void TBookPok::InGrid() {
  KlientCardsKept cards;  // each client's card read once for the run
  StGrid.clear();
  StGrid.resize(int(Rows.size()) + 1, 15);
  // The caption row is fixed only when there is a row below it; an empty book has just the
  // captions.
  StGrid.fixedRows = StGrid.rows >= 2 ? 1 : 0;
  StGrid.widthsPx = {70, 150, 100, 100, 50, 50, 50, 50, 50, 50, 50, 50, 50, 64, 64};
  const char* caps[15] = {"N п/п", "Дата и номер счет фактуры продавца", "Дата оплаты", "Дата прихода",
                          "Наименование продавца", "ИНН продавца", "КПП продавца", "Страна происхождения",
                          "Всего покупок с НДС", "по ставке 20% сумма без НДС", "сумма НДС 20%",
                          "по ставке 10% сумма без НДС", "сумма НДС 10%", "по ставке 0%", "освобождено от налога"};
  for (int c = 0; c < 15; ++c) StGrid.cell(c, 0) = QString::fromUtf8(caps[c]);
  int number = BookIntOr(EdBegin, 1);
  BookDateText day, day2;
  for (size_t i = 0; i < Rows.size(); ++i) {
    const TRepBookPok& r = Rows[i];
    const int row = int(i) + 1;
    const BookClient c = BookClientOf(r.kod);
    const QString t[14] = {QString::number(number++), r.k2, day2(r.k3), day(r.k4), c.name, c.inn,
                           c.kpp, QString(), gridSum(r.k7), gridSum(r.k8a), gridSum(r.k8b), gridSum(r.k9a),
                           gridSum(r.k9b), gridSum(r.k10)};
    // Fills 14 of the 15 columns. The last one, for exempt purchases, stays empty, as does its
    // cell in the print.
    for (int col = 0; col < 14; ++col) StGrid.cell(col, row) = t[col];
  }
}

// ---- Книга продаж ----

TDateTime TBookProd::DateOf(const Naklad_1& h) const {
  // With CBoxDA a sale belongs to the period by its payment time, otherwise by the invoice's date.
  return CBoxDA ? h.ptime() : EncodeDateSafe(h.d(), h.m(), h.g());
}

void TBookProd::AddLine(TRepBookProd& row, int prov, Prihod_2 t) const {
  double czg = t.czg(), pnds = t.pnds();
  if (CBoxComNDS) pnds = globals().ComNDS;
  // Transfers are valued at cbut instead of the sale price, under the same two conditions that
  // make AddInvoice give the row the transfer caption.
  if (CBoxUseMove && prov == MoveType) czg = t.cbut();
  VatSplit{row.k4, row.k5a, row.k5b, row.k6a, row.k6b, row.k7}.add(czg, pnds, t.kol());
}

void TBookProd::AddInvoice(const Naklad_1& h, const std::vector<Prihod_2>& lines) {
  // The row's constructor follows the same switch as DateOf. Keep the two together, since the rows
  // are later sorted and printed by the date the constructor puts in k1.
  TRepBookProd row = CBoxDA ? TRepBookProd::Create02(h) : TRepBookProd::Create01(h);
  if (CBoxUseMove && h.prov() == MoveType) row.kod = -50;
  for (const Prihod_2& t : lines) AddLine(row, h.prov(), t);
  row.SumMoney = row.k4;
  Rows.push_back(row);
}

bool TBookProd::IsDel(const TRepBookProd& r) const { return std::abs(r.SumMoney) <= 0.01 && !CBoxZero; }

int32_t TBookProd::NumberOf(const TRepBookProd& r, int32_t& counter) const {
  // Changes the counter, so it must be called exactly once a row and in row order. Print and
  // InGrid each start their own counter from EdFirst and so arrive at the same numbers.
  if (CBoxEnum) return counter++;
  // With n = 250 and dop_n = 17 the book shows 17, or 250 when CBoxRealNum is set. A dop_n of zero
  // or less falls back to n.
  return r.dop_n > 0 && !CBoxRealNum ? r.dop_n : r.n;
}

void TBookProd::Work() {
  // Within a date the order follows n, even where NumberOf shows dop_n, so the numbers seen in the
  // book need not ascend.
  runLedger(*this, [this] { settlementStorage().ReadBookProd(*this); },
            [](const TRepBookProd& a, const TRepBookProd& b) { return a.k1 != b.k1 ? a.k1 < b.k1 : a.n < b.n; });
}

template <>
void SettlementStorageSide<StoreSide::File>::ReadBookProd(TBookProd& r) {
  walkFileBook<Naklad_1>(fileTable().nz_a, fileTable().nt_a, r.progress, [&](const Naklad_1& h, auto lines) {
    if (r.Takes(h.n(), h.f1(), h.f2(), h.h(), h.prov(), r.DateOf(h), h.org_code())) r.AddInvoice(h, lines());
  });
}

template <>
void SettlementStorageSide<StoreSide::Sql>::ReadBookProd(TBookProd& r) {
  TDmReports& dm = DataModReports();
  // The database matches the period against the invoice date, with or
  // without the payment dates.
  fb::Query* q = dm.SelectRepNklSumNoBuf(r.datb, r.date, -1, r.SelOrg, -1, r.Account);
  if (r.progress) r.progress(1, 20);
  walkSqlBook<Naklad_1>(
      QStringLiteral("накладные"), q,
      [](const fb::Query& z) { return std::pair{TDmDocs::FieldsToZagNkl(z), z.asInt(QStringLiteral("NZ_ID"))}; },
      [&](int32_t lo, int32_t hi, fb::Transaction& T) {
        return dm.SelectRepNklTlRange(lo, hi, -1, TDataModCore::TGrSet{}, nullptr, T);
      },
      [&](const Naklad_1& h, const std::vector<Prihod_2>& lines) {
        // The types are not among the query's arguments, so they are tested here, after the lines
        // of the block have been read.
        if (r.SetTD.empty() || r.SetTD.count(h.prov())) r.AddInvoice(h, lines);
      });
}

void TBookProd::Print() {
  KlientCardsKept cards;  // each client's card read once for the run
  PrintFN = QStringLiteral("book_pro-") + ComponentName + QStringLiteral(".txt");
  BookFile file(PrintFN);
  // An opening bar, six cells of 88 characters with six bars, the VAT group's 71 and a last empty
  // cell of 5 with its bar make 172 = 165 + 12 - 5.
  const int W = 165 + kZeroW - 5;
  printTitle(QStringLiteral("Книга продаж"), QStringLiteral("Продавец"), QStringLiteral("Продажа"), OrgObject);
  auto head = [&] {
    RepTextLine();
    RepTextLine(QStringLiteral("страница _____").rightJustified(W));
    PrnFrameLine(W);
    const char* t[4][6] = {{"Дата и номер", "Наименование покупателя", "ИНН ", "КПП ", "Дата ", "Всего"},
                           {"счета-фактуры", "", "покупателя", "покупателя", "оплаты", "продаж"},
                           {"", "", "", "", "", ""},
                           {"", "", "", "", "", ""}};
    const int w[6] = {14, 30, 12, 12, 8, 12};
    for (int row = 0; row < 4; ++row) {
      QString s = QStringLiteral("|");
      for (int c = 0; c < 6; ++c) s += bookCellR(QString::fromUtf8(t[row][c]), w[c]);
      RepTextLine(s + vatGroup(row, QStringLiteral("продажи облагаемые налогом")) + bookCellR(QString(), 5));
    }
    PrnFrameLine(W);
  };
  auto tail = [] { return bookCellR(QString(), kExemptW) + bookCellR(QString(), 5); };
  auto total = [&](bool newPage, const std::vector<double>& v) {
    PrnFrameLine(W);
    // 80 spans the five columns before the sums: 76 characters and four bars.
    RepTextLine(QStringLiteral("|") + bookCellR(QStringLiteral("Всего   "), 80) + sums(v) + tail());
    PrnFrameLine(W);
    if (newPage) BookPageMark();
  };
  int32_t counter = BookIntOr(EdFirst, 1);
  BookDateText day, day2;
  printLedger(
      Rows, BookRowsPerPage(EdCount, 40), head, total,
      [](const TRepBookProd& r) { return std::vector<double>{r.k4, r.k5a, r.k5b, r.k6a, r.k6b, r.k7}; },
      [&](const TRepBookProd& r, const std::vector<double>& v) {
        const BookClient c = BookClientOf(r.kod);
        // The blanks keep the payment column's width when its dates are switched off, so the bars
        // stay in line.
        const QString paid = CBoxNotDA ? blanks(8) : day2(r.k3a).rightJustified(8);
        // Date, space and number share the heading's 14-wide first column: 8 + 1 + 5.
        return QStringLiteral("|") + day(r.k1).rightJustified(8) + QLatin1Char(' ') +
               bookCellR(QString::number(NumberOf(r, counter)), 5) + bookCellL(c.name, 30) + bookCellL(c.inn, 12) +
               bookCellL(c.kpp, 12) + paid + QLatin1Char('|') + sums(v) + tail();
      });
}

void TBookProd::InGrid() {
  KlientCardsKept cards;  // each client's card read once for the run
  StGrid.clear();
  StGrid.resize(int(Rows.size()) + 1, 12);
  StGrid.fixedRows = StGrid.rows >= 2 ? 1 : 0;
  StGrid.widthsPx = {70, 150, 100, 100, 50, 50, 50, 50, 50, 50, 50, 50};
  const char* caps[12] = {"Дата и номер счет фактуры", "Наименование покупателя", "ИНН покупателя", "КПП покупателя",
                          "Дата оплаты", "Всего продаж", "по ставке 20% сумма без НДС", "сумма НДС 20%",
                          "по ставке 10% сумма без НДС", "сумма НДС 10%", "по ставке 0%", "освобождено от налога"};
  for (int c = 0; c < 12; ++c) StGrid.cell(c, 0) = QString::fromUtf8(caps[c]);
  int32_t counter = BookIntOr(EdFirst, 1);
  BookDateText day, day2;
  for (size_t i = 0; i < Rows.size(); ++i) {
    const TRepBookProd& r = Rows[i];
    const int row = int(i) + 1;
    const BookClient c = BookClientOf(r.kod);
    const QString t[11] = {day(r.k1) + QLatin1Char(' ') + QString::number(NumberOf(r, counter)),
                           c.name, c.inn, c.kpp, CBoxNotDA ? QString() : day2(r.k3a), gridSum(r.k4),
                           gridSum(r.k5a), gridSum(r.k5b), gridSum(r.k6a), gridSum(r.k6b), gridSum(r.k7)};
    // Eleven of the twelve columns are filled; the exempt one keeps its caption only.
    for (int col = 0; col < 11; ++col) StGrid.cell(col, row) = t[col];
  }
}

}  // namespace lmw::reports
