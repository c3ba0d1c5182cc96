// "Книга доходов и расходов по операциям с деньгами": the period's money
// operations between the accounts and the clients, paged with their sums.
#include "reports/settlements/books/FirmBooks.h"

#include <algorithm>

#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/messages/MessageCatalog.h"
#include "common/office/ReportFrame.h"
#include "reports/settlements/books/BookPages.h"
#include "reports/settlements/books/BookWalk.h"
#include "reports/settlements/SettlementStorage.h"
#include "store/records/RecordsMoney.h"

namespace lmw::reports {

void TBookMoneyPMRun::AddMoney(const TAccountRec& b) {
  const TDateTime d = EncodeDateSafe(b.d(), b.m(), b.g());
  // The period is half-open: an operation dated datb is taken, one dated date is not.
  if (b.n() < 1 || d < datb || d >= date) return;
  // An empty set means no choice by type, so every type passes.
  if (!SetT.empty() && !SetT.count(b.CodeB())) return;
  // One side must be at most 100 and the other at least 1001: KodP 51 with KodI 1500 is income,
  // the reverse is expense. A pair such as 51 and 60, or any code from 101 to 1000, gives neither
  // and is dropped.
  const bool in = b.KodP() <= 100 && b.KodI() >= 1001, out = b.KodI() <= 100 && b.KodP() >= 1001;
  if ((!in && !out) || b.Sum() == 0) return;
  Rows.push_back(TRepBookMoneyPM::Create(b));
}

// The period and the type set must be ready before the read, because AddMoney tests each record
// against them. Rows is cleared first, so a second run does not add to the first. When the storage
// side refuses, nothing is printed.
bool TBookMoneyPMRun::Work() {
  BookRowsPerPage(EdCount, 50);
  bookPeriod(datb, date);
  SetT = BookTypeSet(CheckedT);
  DLine = 115;
  Rows.clear();
  {
    // The block ends the progress display before the sort and the print, and on the refusal's
    // return too.
    HideProgress hide{progress};
    if (progress) progress(1, 0);
    if (!settlementStorage().ReadBookMoneyPM(*this)) return false;
  }
  // By date, then by document number; being stable, it leaves rows equal in both in the order they
  // were read.
  std::stable_sort(Rows.begin(), Rows.end(), [](const TRepBookMoneyPM& a, const TRepBookMoneyPM& b) {
    return a.k2 != b.k2 ? a.k2 < b.k2 : a.k2a < b.k2a;
  });
  Print();
  return true;
}

template <>
bool SettlementStorageSide<StoreSide::File>::ReadBookMoneyPM(TBookMoneyPMRun& r) {
  BookStoreRead read;
  walkMoneyFile(1, r.progress, [&](const TAccountRec& b) { r.AddMoney(b); });
  return true;
}

template <>
bool SettlementStorageSide<StoreSide::Sql>::ReadBookMoneyPM(TBookMoneyPMRun&) {
  ShowMessCode(300);
  return false;
}

void TBookMoneyPMRun::Print() {
  PrintFN = QStringLiteral("book_mpm-") + ComponentName + QStringLiteral(".txt");
  BookFile file(PrintFN);
  auto head = [&] {
    RepTextLine(QStringLiteral("ДОХОДЫ И РАСХОДЫ                                  стр. ____").rightJustified(110));
    RepTextLine();
    PrnFrameLine(DLine);
    RepTextLine(QStringLiteral("|") + bookCellR(QStringLiteral("Регистрация               "), 61) +
                bookCellR(QStringLiteral("Сумма                     "), 51));
    PrnFrameLine(DLine);
    static const char* const t[7][3] = {{"Номер", "п/п", ""},
                                        {"Дата и номер", "первич.док-та", ""},
                                        {"Содержание операции          ", "", ""},
                                        {"Доходы", "всего", ""},
                                        {"в т.ч. учит.", "при расчете ", "единого нал."},
                                        {"Расходы", "всего", ""},
                                        {"в т.ч. учит.", "при расчете ", "единого нал."}};
    // The widths and their 8 bars make DLine: 107 + 8 = 115. The wide cells above span them with
    // the inner bars: 5 + 14 + 40 + 2 = 61 and 4 * 12 + 3 = 51.
    const int w[7] = {5, 14, 40, 12, 12, 12, 12};
    for (int line = 0; line < 3; ++line) {
      QString s = QStringLiteral("|");
      for (int c = 0; c < 7; ++c) s += bookCellR(QString::fromUtf8(t[c][line]), w[c]);
      RepTextLine(s);
    }
    PrnFrameLine(DLine);
  };
  // Each sum is printed twice, since the whole amount also stands in the column beside it.
  auto total = [&](const QString& label, double in, double out) {
    RepTextLine(QStringLiteral("|") + bookCellR(label, 61) + FmtNumDash(12, 2, in) + QLatin1Char('|') +
                FmtNumDash(12, 2, in) + QLatin1Char('|') + FmtNumDash(12, 2, out) + QLatin1Char('|') +
                FmtNumDash(12, 2, out) + QLatin1Char('|'));
  };
  int number = BookIntOr(EdBegin, 1);
  BookPager pager(BookRowsPerPage(EdCount, 50), 2);
  BookDateText day;
  head();
  for (size_t i = 0; i < Rows.size(); ++i) {
    const TRepBookMoneyPM& r = Rows[i];
    RepTextLine(QStringLiteral("|") + bookCellR(QString::number(number++), 5) +
                bookCellR(day(r.k2) + QLatin1Char(' ') + FmtNumDash(5, 0, r.k2a), 14) + bookCellR(r.Info, 40) +
                FmtNumDash(12, 2, r.k4) + QLatin1Char('|') + FmtNumDash(12, 2, r.k4) + QLatin1Char('|') +
                FmtNumDash(12, 2, r.k6) + QLatin1Char('|') + FmtNumDash(12, 2, r.k6) + QLatin1Char('|'));
    // The closing page's sums are printed before newPage() starts the next one. The last page gets
    // its sums after the loop, so add() is told which row is last; with no rows the heading and
    // the totals are still printed.
    if (pager.add({r.k4, r.k6}, i + 1 == Rows.size())) {
      PrnFrameLine(DLine);
      total(QStringLiteral("Итого        "), pager.page[0], pager.page[1]);
      PrnFrameLine(DLine);
      BookPageMark();
      head();
      pager.newPage();
    }
  }
  PrnFrameLine(DLine);
  total(QStringLiteral("Итого              "), pager.page[0], pager.page[1]);
  PrnFrameLine(DLine);
  total(QStringLiteral("Итого за период    "), pager.grand[0], pager.grand[1]);
  PrnFrameLine(DLine);
  RepTextLine();
  RepTextLine();
}

}  // namespace lmw::reports
