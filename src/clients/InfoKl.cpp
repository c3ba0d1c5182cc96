/*
 * Builds the buyer memo in a single pass over the client's invoices. InfoKlMemo hands a callback
 * to the storage in force, which calls it with the date and sum of each invoice, from a query or
 * from the invoice files. The callback gathers the totals, the first and last day and three
 * monthly sums, and the text is put together only after the pass. The invoices may come in any
 * order, since dates are compared and not assumed sorted.
 */
#include "clients/InfoKl.h"
#include "clients/ClientStorageImpl.h"

#include <QLocale>
#include <functional>
#include <optional>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDebt.h"
#include "model/clients/KlientLookup.h"
#include "db/dm/Reports.h"
#include "model/clients/KlElem.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw {

QDate StartUpDate() {
  // The static keeps the first answer, so the date does not move when the program runs past
  // midnight.
  static const QDate d = sys::clock().now().date();
  return d;
}

namespace {

struct Month {
  TDateTime from = 0;
  double sum = 0;
  int count = 0;
};

QString sumText(double v) { return FmtNumN(5, 2, v); }

// Every posted, complete invoice of the buyer with a number: date and sum.
void forInvoices(int32_t C, const std::function<void(TDateTime, double)>& f) { clientStorage().forEachInvoice(C, f); }

}  // namespace

void SqlClientStorage::forEachInvoice(int32_t C, const std::function<void(TDateTime, double)>& f) {
  fb::Query* q = DataModReports().SelectRepNklSumNoBuf(0, 2958465.0, -1, 1000, C, -1);
  if (!q) return;
  q->open();
  for (; !q->eof(); q->next()) f(q->asDateTime(QStringLiteral("NZ_DAT")), q->asDouble(QStringLiteral("DOCS_CZG")));
  q->close();
  return;
}

void FileClientStorage::forEachInvoice(int32_t C, const std::function<void(TDateTime, double)>& f) {
  // Held until the method returns, so heads and lines are read under one lock; the callback runs
  // under it too and should stay short.
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Naklad_1> heads(fileTable().nz_a);
  TypedFile<Prihod_2> lines(fileTable().nt_a);
  heads.open();
  lines.open();
  KlProgress progress;
  const auto all = heads.readMany(0, heads.count());
  for (size_t i = 0; i < all.size(); ++i) {
    const Naklad_1& h = all[i];
    if (i % 1024 == 0) progress.set(int(i), int(all.size()), 1, 1);
    if (h.n() <= 0 || !h.f1() || !h.f2() || h.kod() != C) continue;
    double v = 0;
    for (const Prihod_2& l : ReadDocumentLines(lines, h)) v += l.kol() * l.czg();
    f(EncodeDateSafe(h.d(), h.m(), h.g()), v);
  }
}

QStringList InfoKlMemo(int32_t C, const QDate& StartMonth) {
  const QDateTime now = sys::clock().now();
  // The floor drops the time of day: 45000.6 gives 45000, and tomorrow is 45001.
  const TDateTime tomorrow = std::floor(fromQDateTime(now)) + 1;
  TDateTime first = tomorrow, last = EmptyDate;
  double lastSum = 0, total = 0;
  int n = 0;
  // Counting back from day 1 keeps the bounds at month starts: 31 March gives 1 March, 1 February
  // and 1 January, where stepping back from the 31st would give 28 or 29 February.
  const QDate m0(StartMonth.year(), StartMonth.month(), 1);
  Month months[3];
  for (int i = 0; i < 3; ++i) months[i].from = fromQDateTime(QDateTime(m0.addMonths(-i), QTime()));
  forInvoices(C, [&](TDateTime d, double v) {
    total += v;
    ++n;
    if (d < first) first = d;
    // A later day restarts the sum and further invoices of that day add to it: 100 on the 10th,
    // then 50 and 30 on the 12th, leave 80.
    if (d > last) {
      last = d;
      lastSum = 0;
    }
    if (d == last) lastSum += v;
    // The newest month has no upper bound, so later invoices count in it too; each older month
    // ends where the next one begins.
    for (int i = 0; i < 3; ++i)
      if (d >= months[i].from && (i == 0 || d < months[i - 1].from)) {
        months[i].sum += v;
        ++months[i].count;
        break;
      }
  });
  QStringList m;
  m << NameKl(C, false) << QString();
  m << QStringLiteral("Долг на ") + DateToShortStr(tomorrow) + QStringLiteral(" = ") +
           FmtNumDash(4, 2, DolgKl(C, true, tomorrow))
    << QString();
  // Without invoices the memo ends at the debt, which also keeps total / n from dividing by zero.
  if (n == 0) return m;
  m << QStringLiteral("Первая покупка  ") + DateToShortStr(first);
  m << QStringLiteral("Последняя покупка  ") + DateToShortStr(last) + QStringLiteral("  на сумму  ") + sumText(lastSum)
    << QString();
  m << QStringLiteral("Всего покупок ") + QString::number(n) + QStringLiteral("  на сумму  ") + sumText(total);
  m << QStringLiteral("Средняя сумма покупки  ") + sumText(total / n) << QString();
  const QLocale ru(QLocale::Russian);
  for (int i = 0; i < 3; ++i) {
    const QDate d = m0.addMonths(-i);
    QString month = ru.standaloneMonthName(d.month(), QLocale::LongFormat);
    if (!month.isEmpty()) month[0] = month[0].toUpper();
    m << QStringLiteral("За ") + month + QLatin1Char(' ') +
             QString::number(d.year()) + QStringLiteral(" года");
    m << QStringLiteral("Всего покупок ") + QString::number(months[i].count) + QStringLiteral("  на сумму  ") +
             sumText(months[i].sum);
    if (months[i].count > 0) m << QStringLiteral("Средняя сумма покупки  ") + sumText(months[i].sum / months[i].count);
    if (i < 2) m << QString();
  }
  return m;
}

}  // namespace lmw
