/*
 * Works out which clients are due to buy again and which purchase prices went up, and writes each
 * result as a text file. Both Work methods run the same course: they clear the old result, stop if
 * the storage does not read the data folder, walk the documents under a read lock, sort, and write
 * PrintFN into the temp directory. The conditions are taken from ParamRec. What was found stays in
 * the object after the run, and the price report fills StGrid as well.
 */
#include "reports/sales/selections/Alarms.h"

#include <algorithm>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

namespace {
// Both ends belong to the range, so the table has 2000 entries and client k sits at index k - 1001
// until the table is sorted.
constexpr int32_t kFirstClient = 1001, kLastClient = 3000;
}

// ---- The regular buyers ----

bool TRepAlarmKl::Due(const Entry& e) const { return e.interval > 0 && e.last + e.interval <= Dat; }

// Takes the interval from the client's card and the last purchase from the invoices, then prints
// the entries for which Due holds. With an interval of 14 and a last invoice of 1 March, the
// client is listed from a report date of 15 March on.
void TRepAlarmKl::Work() {
  KlientCardsKept cards;  // each client's card read once for the run
  PrintFN = QStringLiteral("alarmkl-") + ComponentName + QStringLiteral(".txt");
  Table.clear();
  // The store's files only: refused in SQL mode.
  if (!salesRepStorage().ReadsDataFolder()) return;
  const TParamRec& p = ParamRec();
  Table.assign(size_t(kLastClient - kFirstClient + 1), Entry{});
  for (int32_t k = kFirstClient; k <= kLastClient; ++k) {
    const Pk card = KlientDir().AttrKS(k);
    Entry& e = Table[size_t(k - kFirstClient)];
    e.key = card.name().left(10);
    e.code = k;
    // The starting value for the maximum taken below. A client without a counted invoice keeps it,
    // and so is due once the report date reaches 01.01.2000 plus the interval.
    e.last = kDateTime2000;
    bool ok = false;
    // The card holds the interval as text: "14" gives 14, while an empty text or one with letters
    // leaves ok false and gives -1, which Due turns down.
    const int v = card.okkod02().trimmed().toInt(&ok);
    e.interval = ok ? v : -1;
  }
  // The end of the chosen period serves as the report date; its beginning plays no part in this
  // report.
  Dat = EncodeDateSafe(p.de, p.me, p.ge);
  const KlCondOnce klPasses(p.k, p.k_set);
  {
    // These guards last until the closing brace and are released in reverse order, so the text is
    // put together and written after the lock is gone.
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize, 1, 2);
    forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto) {
      gauge.next();
      if (h.n() <= 0 || !h.f1() || !h.f2() || !klPasses(h.kod())) return;
      // Clients outside the table's codes have no entry: skipped, not
      // written past its end.
      if (h.kod() < kFirstClient || h.kod() > kLastClient) return;
      Entry& e = Table[size_t(h.kod() - kFirstClient)];
      // The maximum makes the result independent of the order of invoices in the file.
      e.last = std::max(e.last, EncodeDateSafe(h.d(), h.m(), h.g()));
    });
    if (progress) progress(2, 0);
    // Sorting breaks the link between code and index, so it has to follow the walk; from here on
    // an entry is known by its code field. Names that agree in their first 10 characters stay in
    // code order.
    std::stable_sort(Table.begin(), Table.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  }
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Список очередных покупателей ") + QStringLiteral(" на ") + DateToShortStr(Dat) + QLatin1Char('.');
  QStringList kl;
  KlSelToMemo(p.k, p.k_set, kl);
  out << kl << QString();
  out << right(36, QStringLiteral("Наименование покупателя     ")) + right(9, QStringLiteral("Интервал")) +
             right(23, QStringLiteral("Дата последней покупки"))
      << QString();
  for (const Entry& e : Table) {
    // Only the chosen group's clients are due.
    if (!klPasses(e.code) || !Due(e)) continue;
    out << QLatin1Char(' ') + KlientDir().NameKS(e.code).leftJustified(35, QLatin1Char(' '), true) +
               QString::number(e.interval).rightJustified(9) + DateToShortStr(e.last).rightJustified(23);
  }
  out << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

// ---- The supplier price rises ----

void TRepAlarmPst::Work() {
  PrintFN = QStringLiteral("alarmpst-") + ComponentName + QStringLiteral(".txt");
  Rises.clear();
  // The store's files only: refused in SQL mode.
  if (!salesRepStorage().ReadsDataFolder()) return;
  const TParamRec& p = ParamRec();
  // The packed dates are compared as plain integers. The period takes in b and leaves out e, so a
  // receipt dated on the end day is not read.
  const int32_t b = DMYToPackDate(p.db, p.mb, p.gb), e = DMYToPackDate(p.de, p.me, p.ge);
  struct Row {
    int32_t pst;
    double nn;
    int32_t date;
    double cz;
    QString name;
    size_t order;
  };
  std::vector<Row> rows;
  {
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    HeaderGauge gauge(progress, fileTable().pz_a.path, Prihod_1::kSize, 1, 1);
    const KlCondOnce pstPasses = KlCondOnce::group(p.k);  // a supplier's receipts come many times
    forEachDocument<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, [&](const Prihod_1& h, auto lines) {
      gauge.next();
      const int32_t d = DMYToPackDate(h.d(), h.m(), h.g());
      // There is no test against b here: earlier receipts supply the old price for the first
      // receipt inside the period. Dropping them would hide a rise that happens at that receipt.
      if (h.n() <= 0 || !h.f1() || !h.f2() || d >= e || !pstPasses(h.k_p())) return;
      // The size before the insertion numbers the rows 0, 1, 2 and so on in reading order, which
      // later settles ties within one day.
      for (const Prihod_2& t : lines()) rows.push_back({h.k_p(), t.nn(), d, t.cz(), t.name(), rows.size()});
    });
  }
  // Supplier, goods, date; receipts of one day in the order they were
  // entered, so a later price compares with the earlier one (the other way
  // round a fall of the day read as a rise and a rise went unseen).
  std::sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
    if (x.pst != y.pst) return x.pst < y.pst;
    if (x.nn != y.nn) return x.nn < y.nn;
    if (x.date != y.date) return x.date < y.date;
    // The number is unique, so no two rows compare equal and std::sort gives a definite order
    // without being stable.
    return x.order < y.order;
  });
  int32_t pst = -1;
  // A prev of 0 means that there is no earlier price to compare with.
  double nn = -1, prev = 0;
  int32_t prevDate = 0;
  for (const Row& r : rows) {
    // The same goods code under another supplier starts afresh, so prices of different suppliers
    // are never compared.
    if (r.pst != pst) pst = r.pst, nn = -1, prev = 0, prevDate = 0;
    if (r.nn != nn) nn = r.nn, prev = 0, prevDate = 0;
    // With a price of 10 before the period and then 12, 11 and 13 inside it, the rises are 10 to
    // 12 and 11 to 13; the fall to 11 is passed over.
    if (prev != 0 && r.cz > prev && r.date >= b) Rises.push_back({r.name, prev, r.cz, prevDate, r.date, r.pst});
    // Moved on for every row, reported or not, so a price is compared with the receipt just before
    // it and not with the highest one so far.
    prev = r.cz;
    prevDate = r.date;
  }
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Отчет о повышении цен поставщиком ") + KlientDir().NameKS(p.k) + QStringLiteral(" /") +
             QString::number(p.k) + QLatin1Char('/');
  out << QStringLiteral(" с ") + DateToShortStr(EncodeDateSafe(p.db, p.mb, p.gb)) + QStringLiteral(". по ") +
             DateToShortStr(EncodeDateSafe(p.de, p.me, p.ge)) + QLatin1Char('.');
  out << QString();
  out << right(50, QStringLiteral("Наименование         ")) + right(12, QStringLiteral("Старая цена")) +
             right(12, QStringLiteral("Новая цена")) + right(12, QStringLiteral("Изменение")) +
             right(10, QStringLiteral("Ст.дата")) + right(10, QStringLiteral("Нов.дата")) + QStringLiteral("   Поставщик");
  StGrid.clear();
  // One row more than there are rises, because row 0 carries the headings.
  StGrid.resize(int(Rises.size()) + 1, 7);
  StGrid.widthsPx.assign(7, 64);
  const QStringList heads = {QStringLiteral("Наименование товара"), QStringLiteral("Старая цена"),
                             QStringLiteral("Новая цена"),          QStringLiteral("Изменение цены"),
                             QStringLiteral("Старая дата"),         QStringLiteral("Новая дата"),
                             QStringLiteral("Поставщик")};
  const int widths[] = {250, 70, 70, 70, 70, 70, 150};
  for (int c = 0; c < 7; ++c) {
    StGrid.cell(c, 0) = heads[c];
    StGrid.setWidth(c, widths[c]);
  }
  StGrid.fixedRows = Rises.empty() ? 0 : 1;
  int32_t printed = -1;
  int row = 0;
  for (const Rise& r : Rises) {
    // The rises come out grouped by supplier thanks to the sort, so a change of code is enough to
    // start a new block with its dashed line.
    if (r.pst != printed) {
      printed = r.pst;
      out << QString();
      QStringList dashes;
      for (int i = 0; i < 58; ++i) dashes << QStringLiteral("-");
      out << dashes.join(QLatin1Char(' '));
    }
    const QString supplier = NameKl(r.pst, false);
    out << r.name.leftJustified(50, QLatin1Char(' '), true) + num(12, 2, r.oldCen) + num(12, 2, r.newCen) +
               num(12, 2, r.newCen - r.oldCen) + PackDateToStr(r.oldDate, true).rightJustified(10) +
               PackDateToStr(r.newDate, true).rightJustified(10) + QStringLiteral("   ") + supplier;
    // Raised before the cells are filled, which keeps the first rise out of the heading row.
    ++row;
    StGrid.cell(0, row) = r.name;
    StGrid.cell(1, row) = QString::asprintf("%12.2f", r.oldCen);
    StGrid.cell(2, row) = QString::asprintf("%12.2f", r.newCen);
    StGrid.cell(3, row) = QString::asprintf("%12.2f", r.newCen - r.oldCen);
    StGrid.cell(4, row) = PackDateToStr(r.oldDate, true);
    StGrid.cell(5, row) = PackDateToStr(r.newDate, true);
    StGrid.cell(6, row) = supplier;
  }
  out << QString() << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
