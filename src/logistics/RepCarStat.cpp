/*
 * Adds up documents, goods lines, boxes and sales for each picker or forwarder of a period and
 * lays the result out as text or as a grid. The storage methods walk the documents and hand each
 * one's totals to a callback, so Run does not depend on whether they come from files or from SQL.
 * Run groups them by staff code; Text and Grid then format its rows. Both take the expense norm as
 * an amount of money per person and show it as a share of that person's sales.
 */
#include "logistics/RepCarStat.h"

#include <algorithm>
#include <exception>
#include <map>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "logistics/LogisticsStorageImpl.h"
#include "platform/fb/Query.h"
#include "store/Documents.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

// Scans all headers and passes on those with a positive number and both flags set. The period is
// half-open: from 1 March to 1 April takes 31 March but not 1 April.
void FileLogisticsStorage::forEachSaleTotals(TDateTime from, TDateTime to,
                                             const std::function<void(const Naklad_1&, int, double)>& f) {
  withInvoiceFiles([&](TypedFile<Naklad_1>& hz, TypedFile<Prihod_2>& tl) {
    for (const Naklad_1& z : hz.readMany(0, hz.count())) {
      if (z.n() < 1 || !z.f1() || !z.f2()) continue;
      const TDateTime d = EncodeDateSafe(z.d(), z.m(), z.g());
      if (d < from || d >= to) continue;
      double sum = 0;
      int lines = 0;
      for (const Prihod_2& t : ReadDocumentLines(tl, z)) {
        // The running sum passes through StoreReal48 after each line, so rounding accumulates step
        // by step; converting once at the end could give a slightly different total.
        sum = StoreReal48(sum + t.kol() * t.czg());
        ++lines;
      }
      f(z, lines, sum);
    }
  });
}

// Reads the headers into memory first and calls f after the query has been walked, so f may run
// its own queries, and what it throws is not caught by the handler around the walk.
void SqlLogisticsStorage::forEachSaleTotals(TDateTime from, TDateTime to,
                                            const std::function<void(const Naklad_1&, int, double)>& f) {
  struct Head {
    Naklad_1 z;
    int32_t id;
    double sum;
  };
  std::vector<Head> heads;
  // Every invoice's line count in one statement, not one an invoice.
  const std::map<int32_t, TDmReports::NklItog> itog = DataModReports().SelectRepNklSumItog(from, to, -1, 1000, -1, -1, -1);
  try {
    forEachRow(DataModReports().SelectRepNklSumNoBuf(from, to, -1, 1000, -1, -1), nullptr, [&](fb::Query& q) {
      heads.push_back({TDmDocs::FieldsToZagNkl(q), q.asInt(QStringLiteral("NZ_ID")), TDmDocs::FieldsToCzg(q)});
    });
  } catch (const std::exception&) {
  }
  for (const Head& h : heads) {
    // An invoice absent from the counts is still passed on, with 0 lines, so it counts as a
    // document.
    const auto it = itog.find(h.id);
    f(h.z, it == itog.end() ? 0 : it->second.ItRowCount, h.sum);
  }
}

// Works like the sales walk above, but f gets the picker, the two ends of the transfer, the line
// count and the sum instead of a header.
void SqlLogisticsStorage::forEachPickedTransfer(TDateTime from, TDateTime to,
                                                const std::function<void(int32_t, int32_t, int32_t, int, double)>& f) {
  struct Row {
    int32_t nab, hi, hp, id;
    double sum;
  };
  std::vector<Row> rows;
  // Every transfer's line count in one statement, not one a transfer.
  const std::map<int32_t, int32_t> counts = DataModReports().SelectRepVnkSumRowCount(from, to);
  try {
    forEachRow(DataModReports().SelectRepVnkSumForMagWithNab(from, to), nullptr, [&](fb::Query& q) {
      const Vdok_1 z = TDmDocs::FieldsToZagVnk(q);
      // A missing column and a NULL both count as a sum of 0.
      const double sum = q.hasField(QStringLiteral("DOCS_CZG")) && !q.isNull(QStringLiteral("DOCS_CZG"))
                             ? q.asDouble(QStringLiteral("DOCS_CZG"))
                             : 0;
      rows.push_back({q.asInt(QStringLiteral("NABCODE")), z.hi(), z.hp(), q.asInt(QStringLiteral("VZ_ID")), sum});
    });
  } catch (const std::exception&) {
  }
  for (const Row& r : rows) {
    const auto it = counts.find(r.id);
    f(r.nab, r.hi, r.hp, it == counts.end() ? 0 : it->second, r.sum);
  }
}

namespace {

// Finds the person's row or appends one on first sight. The reference holds only until the next
// append, which may move the vector's storage, so callers must not keep it beyond one document.
TRecCarStat& rowOf(std::vector<TRecCarStat>& rows, int32_t code) {
  for (TRecCarStat& r : rows)
    if (r.Code == code) return r;
  rows.push_back(TRecCarStat::Create(code));
  return rows.back();
}

// 115 characters wide, the same as a row: 25 for the name and six columns of 15.
const QString kFrame = QLatin1Char('+') + QString(113, QLatin1Char('-')) + QLatin1Char('+');

// A norm of 500 on sales of 20000 gives 2.5. Without sales a dash takes the place of the division.
QString pct(double norm, double sum, int w) {
  return sum != 0 ? FmtNumPoint(w, 1, norm * 100 / sum) : QStringLiteral("- ").rightJustified(w);
}

}  // namespace

// Accepts a comma or a dot as the decimal sign: "1500,50" gives 1500.5. Empty or unreadable text
// gives 0, and so does "1,234.5", which ends up with two dots.
double TRepCarStat::Norm(const QString& text) {
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

std::vector<TRecCarStat> TRepCarStat::Run(const CarStatFilter& f) {
  std::vector<TRecCarStat> rows;
  LogisticsStorage& st = logisticsStorage();
  const KlCondOnce klPasses(f.kl, f.klSet);  // asked once a buyer, not an invoice
  st.forEachSaleTotals(f.from, f.to, [&](const Naklad_1& z, int lines, double sum) {
    const int32_t code = f.pickers ? z.st_1() : z.car_code();
    // Documents with no person set are left out. InSelKS gets only the code, so that selection is
    // not part of f and must be in place before Run is called.
    if (code <= 0 || !InSelKS(z.h()) || !klPasses(z.kod())) return;
    TRecCarStat& r = rowOf(rows, code);
    ++r.DocCount;
    r.BoxCount += z.box_count();
    r.NameCount += lines;
    r.Sum = StoreReal48(r.Sum + sum);
  });
  // Transfers carry a picker but no forwarder, so they join only the pickers' report. They add
  // documents, lines and sums but no boxes, and the buyer condition does not apply to them.
  if (f.transfers && f.pickers)
    st.forEachPickedTransfer(f.from, f.to, [&](int32_t nab, int32_t hi, int32_t hp, int lines, double sum) {
      // One selected end is enough; a transfer between two selected ends still counts once.
      if (nab <= 0 || !(InSelKS(hi) || InSelKS(hp))) return;
      TRecCarStat& r = rowOf(rows, nab);
      ++r.DocCount;
      r.NameCount += lines;
      r.Sum = StoreReal48(r.Sum + sum);
    });
  // Compares the bytes of the names in the system's 8-bit encoding, so the order is not a
  // language-aware one. Equal names stay in the order they were first met.
  std::stable_sort(rows.begin(), rows.end(), [](const TRecCarStat& a, const TRecCarStat& b) {
    return a.Name.toLocal8Bit() < b.Name.toLocal8Bit();
  });
  return rows;
}

// The filter should be the one given to Run, as the title and period are printed from it and not
// from the rows.
QStringList TRepCarStat::Text(const std::vector<TRecCarStat>& rows, const CarStatFilter& f, double norm,
                              TDateTime start, const QStringList& conditions) {
  const TFormatSettings fs = DefaultFormatSettings();
  const int dig = globals().DigCen;
  QStringList out;
  out << LogStampOperator(start);
  out << (f.pickers ? QStringLiteral(" Статистика по наборщикам") : QStringLiteral(" Статистика по экспедиторам")) +
             QStringLiteral(" с ") + FormatDateTimeSettings(fs.ShortDateFormat, f.from, fs) + QStringLiteral(" по ") +
             FormatDateTimeSettings(fs.ShortDateFormat, f.to, fs) + QLatin1Char('.');
  out << conditions << QString();
  out << kFrame;
  out << (f.pickers ? QStringLiteral("     Наборщик            ") : QStringLiteral("     Экспедитор          ")) +
             QStringLiteral(" Кол-во товаров Кол-во док-тов Кол-во коробок   Сумма продаж Сумма расходов     % расходов");
  out << kFrame;
  int names = 0, docs = 0, boxes = 0;
  double sum = 0, norms = 0;
  const auto n15 = [](int v) { return QString::number(v).rightJustified(15); };
  for (const TRecCarStat& r : rows) {
    // The name is cut as well as padded to 25 characters, so a long one cannot push the columns
    // out of the frame.
    out << r.Name.leftJustified(25, QLatin1Char(' '), true) + n15(r.NameCount) + n15(r.DocCount) + n15(r.BoxCount) +
               FmtNumPoint(15, dig, r.Sum) + FmtNumPoint(15, dig, norm) + pct(norm, r.Sum, 15);
    names += r.NameCount;
    docs += r.DocCount;
    boxes += r.BoxCount;
    sum += r.Sum;
    // The norm is charged once per row. Three people at 1000 make 3000, and on total sales of
    // 60000 the last line shows 5.0, worked out from the totals and not averaged over the rows.
    norms += norm;
  }
  out << kFrame;
  out << QStringLiteral(" Итого ").rightJustified(25) + n15(names) + n15(docs) + n15(boxes) + FmtNumPoint(15, dig, sum) +
             FmtNumPoint(15, dig, norms) + pct(norms, sum, 15);
  out << kFrame << QString() << QString();
  return out;
}

// Returns two rows more than it is given: the headings first and the totals last, both with an
// empty number cell. With no people the totals are zero and the percentage is blank.
std::vector<QStringList> TRepCarStat::Grid(const std::vector<TRecCarStat>& rows, bool pickers, double norm) {
  std::vector<QStringList> g;
  g.push_back({QString(), pickers ? QStringLiteral("Наборщик") : QStringLiteral("Экспедитор"),
               QStringLiteral("Кол-во товаров"), QStringLiteral("Кол-во док-тов"), QStringLiteral("Кол-во коробок"),
               QStringLiteral("Сумма продаж"), QStringLiteral("Сумма расходов"), QStringLiteral("% расходов")});
  const auto d5 = [](int v) { return QString::number(v).rightJustified(5); };
  const auto f10 = [](double v) { return FmtNumPoint(10, 2, v); };
  // A person without sales gets an empty cell here, where the text report prints a dash.
  const auto p5 = [](double n, double s) { return s != 0 ? FmtNumPoint(5, 1, n * 100 / s) : QString(); };
  int names = 0, docs = 0, boxes = 0, i = 0;
  double sum = 0, norms = 0;
  for (const TRecCarStat& r : rows) {
    g.push_back({d5(++i), r.Name.trimmed(), d5(r.NameCount), d5(r.DocCount), d5(r.BoxCount), f10(r.Sum), f10(norm),
                 p5(norm, r.Sum)});
    names += r.NameCount;
    docs += r.DocCount;
    boxes += r.BoxCount;
    sum += r.Sum;
    norms += norm;
  }
  g.push_back({QString(), QStringLiteral("Итого"), d5(names), d5(docs), d5(boxes), f10(sum), f10(norms), p5(norms, sum)});
  return g;
}

}  // namespace lmw
