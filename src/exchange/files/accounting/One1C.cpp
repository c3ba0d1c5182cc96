/*
 * Gathers the invoices of a period into one list of sales lines and writes that list as two text
 * files. CollectOne1C reads all headers first, then takes the lines of the invoices that pass the
 * filters from a read-ahead. One variant merges goods and may stop in the middle of an invoice,
 * the other adds whole invoices only. WriteOne1CFiles writes the collected lines as they stand, so
 * every filter and limit must have been applied before it. Client exclusions are matched as text
 * and need the form that One1CExcludedClients builds.
 */
#include "exchange/files/accounting/One1C.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cmath>
#include <functional>
#include <map>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "db/docs/DocLinesAhead.h"
#include "exchange/files/accounting/ExpBuh.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"

namespace lmw::exchange {

using namespace buhfmt;

namespace {

struct Head {
  Naklad_1 h;
  double czg = 0;
};

// The posted complete invoices of the period, of the type and organisation,
// in date order, with their totals at the document price.
std::vector<Head> invoices(const TOne1CCond& c) {
  // The condition uses 1000 for any organisation, whereas the query is given -1 for it.
  std::vector<Head> out;
  fb::Query* q = DataModReports().SelectRepNklSumForListNoBuf(c.DatB, c.DatE, c.TypeDoc, c.SelOrg == 1000 ? -1 : c.SelOrg, -1,
                                                       -1, false, false, false);
  // A null query is a failed one. It is reported here, since an empty result would look like a
  // period without invoices.
  if (!q) throw std::runtime_error(("Ошибка запроса к базе данных: " + DataModCore().lastError()).toStdString());
  walkRows(q, true, [&](fb::Query& r) { out.push_back({TDmDocs::FieldsToZagNkl(r), TDmDocs::FieldsToCzg(r)}); });
  return out;
}

// The semicolons on both sides make the match exact: 12 is found in ";12;34;" but not in
// ";112;34;". The codes must therefore stand between bare semicolons.
bool excluded(const QString& notKl, int32_t kod) {
  return notKl.contains(QLatin1Char(';') + QString::number(kod) + QLatin1Char(';'));
}

// The lines of the invoices a variant takes, read ahead many at a time
// rather than a statement an invoice.
DocLinesAhead docLinesAhead(const std::vector<Head>& hs, const std::function<bool(const Head&)>& taken) {
  // The predicate is used only here, before the return. It must accept every invoice whose lines
  // the caller will ask for, so both variants repeat their own filter in it.
  std::vector<int32_t> numbers;
  for (const Head& h : hs)
    if (taken(h)) numbers.push_back(h.h.n());
  TDmDocs& dm = DataModDocs();
  return DocLinesAhead(
      numbers, "NZ_N", [&dm](int32_t lo, int32_t hi) { return dm.SelectNklItemsRange(lo, hi); },
      [&dm](int32_t n) { return dm.SelectNklItems(n); });
}

// Values of nds outside 1 to 3 accept every rate. The tolerance is smaller than the gap between
// neighbouring doubles at 10, 18 and 20, so the comparison is in effect exact.
bool rateTaken(int nds, double pnds) {
  static const double rates[] = {0, 18, 10, 20};
  if (nds <= 0 || nds > 3) return true;
  return std::fabs(pnds - rates[nds]) <= 1e-16 * std::fabs(rates[nds]);
}

// The sum key of the optimising step: 12 wide, 2 decimals, blanks as 9.
QString sumKey(const Prihod_2& t) {
  // 950.00 gives "999999950.00" and 1200.50 gives "999991200.50", so the longer sum sorts first in
  // an ascending map.
  return QString::asprintf("%12.2f", t.kol() * t.czg()).replace(QLatin1Char(' '), QLatin1Char('9'));
}

void variant1(const TOne1CCond& c, TOne1CResult& r) {
  const bool optimize = c.Optimize && c.MaxSum > 0;
  std::map<QString, Prihod_2> merged;
  bool over = false;
  const std::vector<Head> hs = invoices(c);
  DocLinesAhead ahead = docLinesAhead(hs, [&](const Head& h) { return !excluded(c.NotKl, h.h.kod()); });
  std::vector<Prihod_2> lines;
  for (const Head& inv : hs) {
    if (over) break;
    if (excluded(c.NotKl, inv.h.kod())) continue;
    // Set before the lines are looked at, so an invoice whose lines are all skipped still moves
    // the date.
    r.MaxDate = EncodeDateSafe(inv.h.d(), inv.h.m(), inv.h.g());
    ahead.Lines(inv.h.n(), lines);
    for (Prihod_2 t : lines) {
      bool skip = t.kol() <= 0 || !rateTaken(c.NDS, t.pnds());
      for (const QString& part : c.NotName) skip = skip || t.name().startsWith(part);
      if (!skip) {
        // The fraction of nn is dropped, so 1234.01 and 1234.02 merge under "1234".
        const QString key = QString::number(qint64(std::trunc(t.nn())));
        auto it = merged.find(key);
        // A merged line keeps the prices of its first occurrence. Later quantities are counted at
        // those prices, which keeps both totals equal to quantity times price of the merged lines.
        if (it != merged.end()) {
          it->second.setKol(it->second.kol() + t.kol());
          r.SumSale += t.kol() * it->second.czg();
          r.SumBuh += t.kol() * it->second.cz();
        } else {
          // The sale price is the accounting price plus the markup, to two decimals: cz 33.33 with
          // Proc 10 gives 36.663, stored as 36.66.
          t.setCzg(RoundDig(2, t.cz() * (c.Proc / 100 + 1)));
          r.SumSale += t.kol() * t.czg();
          r.SumBuh += t.kol() * t.cz();
          merged.emplace(key, t);
        }
      }
      // Tested after adding, so the line that passes the limit stays in: with a limit of 1000, 900
      // plus a line of 150 ends at 1050. When optimising, the whole period is merged first and cut
      // down below.
      if (!optimize && r.SumSale > c.MaxSum) {
        over = true;
        break;
      }
    }
  }
  if (optimize && r.SumSale > c.MaxSum) {
    // The biggest sums first (more integer digits first, then ascending).
    std::multimap<QString, Prihod_2> bySum;
    // A multimap, because different goods may have the same sum and none may be lost.
    for (const auto& [key, t] : merged) bySum.emplace(sumKey(t), t);
    // The totals so far cover all merged goods and must restart for the chosen ones.
    r.SumSale = r.SumBuh = 0;
    for (const auto& [key, t] : bySum) {
      // With a limit of 1000, sums of 1200.50 and 950.00 give only the first: it is taken at a
      // total of 0, and after it the total is over.
      if (r.SumSale > c.MaxSum) continue;
      r.lines.push_back(t);
      r.SumSale += t.kol() * t.czg();
      r.SumBuh += t.kol() * t.cz();
    }
    return;
  }
  // The order is that of the code as text, so "10" comes before "9".
  for (const auto& [key, t] : merged) r.lines.push_back(t);
}

void variant2(const TOne1CCond& c, TOne1CResult& r) {
  const std::vector<Head> hs = invoices(c);
  DocLinesAhead ahead = docLinesAhead(hs, [&](const Head& h) { return h.czg > 1.00 && !excluded(c.NotKl, h.h.kod()); });
  for (const Head& inv : hs) {
    // The same test as in the read-ahead above, and the two must change together. Invoices
    // totalling 1.00 or less are left out.
    bool take = inv.czg > 1.00 && !excluded(c.NotKl, inv.h.kod());
    std::vector<Prihod_2> lines;
    if (take) {
      ahead.Lines(inv.h.n(), lines);
      // A single line of an excluded group rejects the whole invoice.
      for (const Prihod_2& t : lines) take = take && !inSet(c.NotGr, t.s());
    }
    if (take) {
      // Unlike in variant1, only an invoice really taken moves the date.
      r.MaxDate = EncodeDateSafe(inv.h.d(), inv.h.m(), inv.h.g());
      r.taken.push_back({inv.h.n(), r.MaxDate, inv.h.kod(), inv.czg});
      r.SumNkl += inv.czg;
      for (const Prihod_2& t : lines) {
        r.lines.push_back(t);
        r.SumSale += t.kol() * t.czg();
        r.SumBuh += t.kol() * t.cz();
      }
    }
    // Tested between invoices, so none is split: with a limit of 1000, line sums of 600 and 700
    // are both taken, and the next invoice is not.
    if (r.SumSale > c.MaxSum) break;
  }
}

}  // namespace

TOne1CResult CollectOne1C(const TOne1CCond& c, int variant) {
  TOne1CResult r;
  // With no invoice found, the date stays at the start of the period.
  r.MaxDate = c.DatB;
  if (variant == 2)
    variant2(c, r);
  else
    variant1(c, r);
  return r;
}

QStringList WriteOne1CFiles(const QString& dir, const TOne1CResult& r, TDateTime periodEnd, const QString& stamp) {
  const QString folder = dir.trimmed();
  // An empty folder field would name the root folder: it is refused as a
  // missing folder is.
  if (folder.isEmpty() || !QDir(folder).exists())
    throw fs::IoError(QStringLiteral("Папка для экспорта не найдена"), folder, 0);
  const QString sfx = stamp.isEmpty() ? QString() : QLatin1Char('_') + stamp;
  QStringList paths;
  // The two files hold the same lines; the 2016 layout adds the whole part of nn and name7 at the
  // end of each.
  for (bool l2016 : {false, true}) {
    const QString path =
        fs::joinPath(folder, (l2016 ? QStringLiteral("1sb2016") : QStringLiteral("1sbtrans")) + sfx + QStringLiteral(".txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw fs::IoError(QStringLiteral("Создание файла"), path, errno);
    QStringList out{QStringLiteral("ШАПКА"), QStringLiteral("!!") + Date(periodEnd) + QStringLiteral("!!1!!!!!!"),
                    QStringLiteral("ТАБЛИЧНАЯ ЧАСТЬ")};
    for (const Prihod_2& t : r.lines) {
      // The price includes the tax, so the tax column is the share contained in the sum: 120 at 20
      // % gives 120 * 20 / 120 = 20.
      const double sum = t.kol() * t.czg();
      QString l = BangToBlank(TrimStrMode(t.name(), 5)) + QStringLiteral("!!") +
                  QStringList{Dec2(t.kol()), Dec2(t.czg()), Dec2(sum), Dec2(sum * t.pnds() / (100 + t.pnds())), Dec2(0),
                              Dec2(t.pnds())}
                      .join(QStringLiteral("!!")) +
                  QStringLiteral("!!") + BangToBlank(t.name3()) + QStringLiteral("!!") + BangToBlank(t.name4());
      if (l2016)
        l += QStringLiteral("!!") + QString::number(qint64(std::trunc(t.nn()))) + QStringLiteral("!!") +
             BangToBlank(t.name7().trimmed());
      out << l;
    }
    for (const QString& l : out) {
      const QByteArray b = cp::toCp1251(l) + "\r\n";
      if (f.write(b) != b.size()) throw fs::IoError(QStringLiteral("Запись файла"), path, errno);
    }
    paths << path;
  }
  return paths;
}

// " 12;34 " becomes ";12;34;". An empty field becomes ";;", which matches no client, since a code
// always stands between the semicolons.
QString One1CExcludedClients(const QString& edit) { return QLatin1Char(';') + edit.trimmed() + QLatin1Char(';'); }

QStringList One1CNameExclusions(const QString& edit) {
  QStringList out;
  // Empty parts must go: every name starts with an empty text, so one of them would make variant1
  // skip all lines.
  for (const QString& part : edit.split(QLatin1Char(';')))
    if (!part.trimmed().isEmpty()) out << part.left(255);
  return out;
}

}  // namespace lmw::exchange
