/*
 * Gathers the rows of two production reports and lays them out as lines of text. Each report has a
 * collecting function, which scans the storages under the read lock and returns sorted rows, and a
 * text function, which formats those rows without going back to the documents. The text functions
 * depend on the sort order: RepIsWorkText finds its groups by comparing neighbouring rows, and
 * RepPPText expects a product right before its materials. Periods are half open, so a document
 * dated on the end day is left out.
 */
#include "production/acts/WorkReports.h"

#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "production/acts/WorkNorms.h"
#include "production/acts/WorkStorage.h"
#include "production/WorkText.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

namespace {

// Packed dates let CollectIsWork test the period with plain integer comparisons.
int32_t packBegin(const TWorkPeriod& p) { return DMYToPackDate(p.db, p.mb, p.gb); }
int32_t packEnd(const TWorkPeriod& p) { return DMYToPackDate(p.de, p.me, p.ge); }
QString beginText(const TWorkPeriod& p) {
  return DMYToStr(static_cast<uint8_t>(p.db), static_cast<uint8_t>(p.mb), static_cast<uint8_t>(p.gb));
}
QString endText(const TWorkPeriod& p) {
  return DMYToStr(static_cast<uint8_t>(p.de), static_cast<uint8_t>(p.me), static_cast<uint8_t>(p.ge));
}
QString account(int32_t code) { return NameKl(code, false) + QStringLiteral(" /") + QString::number(code) + QLatin1Char('/'); }
QString kolText(double v, int w) { return WorkNum(v, w, KolDigits2(v)); }
// The width counts both corner signs, so frame(89) holds 87 dashes.
QString frame(int w) { return QLatin1Char('+') + QString(w - 2, QLatin1Char('-')) + QLatin1Char('+'); }

// Product code of the totals block. The final sort is by product code, so the block comes last
// only while real codes stay below this value.
constexpr int32_t kTotals = 10000000;

// Linear search for a (product, material) pair; a product's own row carries its code in both
// fields. It answers an index rather than a reference because the callers go on appending to the
// vector, which may move its elements. -1 means the pair is absent.
int findPP(const std::vector<TRecPP>& rows, int32_t p, int32_t s) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].CodeP == p && rows[i].CodeS == s) return static_cast<int>(i);
  return -1;
}

}  // namespace

// ---- Produced products ----

std::vector<TRepIsWork> CollectIsWork(const TRepIsWorkParams& q) {
  const int32_t b = packBegin(q.p), e = packEnd(q.p);
  std::vector<TRepIsWork> rows;
  // ForEachHeader and HeaderCount leave locking to the caller; this lock lives until the function
  // returns.
  FlatStoreLockerIfFree lock(FlatLockRead);
  // The count serves the progress callback alone, so the extra pass over the file is skipped
  // without one.
  const int32_t count = q.progress ? workStorage().HeaderCount() : 0;
  workStorage().ForEachHeader([&](int32_t pos, const Work_1& z) {
    if (q.progress) q.progress(pos, count);
    const int32_t d = DMYToPackDate(z.d(), z.m(), z.g());
    // The end day is excluded: with 1 March to 1 April, an act of 31 March passes and one of 1
    // April does not. -1 for either account switches that test off.
    if (z.n() > 0 && z.f1() && z.f2() && b <= d && d < e && (q.sender == -1 || z.hi() == q.sender) &&
        (q.recipient == -1 || z.hp() == q.recipient))
      rows.push_back(TRepIsWork::CreateWork(z));
    return true;
  });
  // Rows of one product must be adjacent for the subtotals in RepIsWorkText. The sort is stable,
  // so acts with the same product and date keep their file order.
  std::stable_sort(rows.begin(), rows.end(), [](const TRepIsWork& a, const TRepIsWork& c) {
    return a.NN != c.NN ? a.NN < c.NN : a.Dat < c.Dat;
  });
  return rows;
}

QStringList RepIsWorkText(const TRepIsWorkParams& q, const std::vector<TRepIsWork>& rows) {
  QStringList out;
  out << LogStampOperator(0);
  out << QStringLiteral(" Отчет по произведенной продукции с учетного счета ") + account(q.sender);
  out << QStringLiteral(" на учетный счет ") + account(q.recipient) + QStringLiteral(".") + QStringLiteral(" с ") +
             beginText(q.p) + QStringLiteral(" по ") + endText(q.p) + QStringLiteral(".");
  if (q.valRub == 0) out << QStringLiteral(" суммы в рублях");
  if (q.valRub == 1) out << QStringLiteral(" суммы в валюте");
  out << QString();
  out << QStringLiteral("Код").rightJustified(5) + QStringLiteral("Наименование          ").rightJustified(51) +
             QStringLiteral("Док.N").rightJustified(7) + QStringLiteral("Дата").rightJustified(10) +
             QStringLiteral("Кол-во").rightJustified(10) + QStringLiteral("Себест.").rightJustified(12) +
             QStringLiteral("Сумма").rightJustified(12) + QStringLiteral("Уч.цена").rightJustified(12) +
             QStringLiteral("Сумма").rightJustified(12);
  out << QString();
  // Five characters of code, a space and fifty of name, cut or padded with underscores: 56 in all,
  // the width the subtotal and grand total captions are padded to.
  const auto start = [](const TRepIsWork& r) {
    return QString::number(std::llround(r.NN)).rightJustified(5) + QLatin1Char(' ') +
           r.Name.leftJustified(50, QLatin1Char('_'), true);
  };
  // The first three sums belong to the current product and restart after its subtotal; the last
  // two run through the whole report.
  double kol = 0, zs = 0, us = 0, allZ = 0, allU = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TRepIsWork& r = rows[i];
    kol += r.Kol;
    zs += r.Kol * r.ZCen;
    us += r.Kol * r.UCen;
    allZ += r.Kol * r.ZCen;
    allU += r.Kol * r.UCen;
    if (q.items) {
      QString l = start(r) + QString::number(r.DocNom).rightJustified(7) +
                  toQDate(r.Dat).toString(QStringLiteral("dd.MM.yy")).rightJustified(10) + kolText(r.Kol, 10) +
                  WorkNum(r.ZCen, 12, 2) + WorkNum(r.Kol * r.ZCen, 12, 2) + WorkNum(r.UCen, 12, 2) +
                  WorkNum(r.Kol * r.UCen, 12, 2);
      if (q.nameSh)
        l += QLatin1Char(' ') + NameKl(r.hp, false).leftJustified(20, QLatin1Char(' '), true) + QLatin1Char(' ') +
             NameKl(r.hi, false).leftJustified(20, QLatin1Char(' '), true);
      out << l;
    }
    // A group ends at the last row or where the next row has another code. Codes 5, 5, 7 give
    // subtotals after the second and third rows.
    if (i + 1 < rows.size() && rows[i + 1].NN == r.NN) continue;
    // Without details the subtotal is the product's only line, so it has to carry the code and
    // name itself.
    QString l = q.items ? QStringLiteral("Итого ").rightJustified(56) : start(r);
    // The 17 blanks stand under the document number (7) and the date (10).
    l += QString(17, QLatin1Char(' ')) + kolText(kol, 10);
    // The printed prices are averages weighted by quantity: 2 at 10 and 3 at 20 make 80 over 5, so
    // 16.00. A zero quantity would divide by zero, so the line then ends after the quantity.
    if (kol != 0) l += WorkNum(zs / kol, 12, 2) + WorkNum(zs, 12, 2) + WorkNum(us / kol, 12, 2) + WorkNum(us, 12, 2);
    out << l;
    if (q.items) out << QString();
    kol = zs = us = 0;
  }
  out << QString();
  // 27 blanks skip number, date and quantity. Each total is 24 wide, spanning a price and a sum
  // column, so it ends flush with the sums above.
  out << QStringLiteral(" Всего ").rightJustified(56) + QString(27, QLatin1Char(' ')) + WorkNum(allZ, 24, 2) +
             WorkNum(allU, 24, 2);
  out << QString() << QString() << QString();
  return out;
}

// ---- Finished goods and raw materials ----

std::vector<TRecPP> CollectPP(const TRepPPParams& q) {
  const TDateTime b = EncodeDateSafe(q.p.db, q.p.mb, q.p.gb), e = EncodeDateSafe(q.p.de, q.p.me, q.p.ge);
  std::vector<TRecPP> rows;
  FlatStoreLockerIfFree lock(FlatLockRead);
  workStorage().ForEachTransfer([&](const Vdok_1& z, const std::vector<Prihod_2>& lines) {
    const TDateTime d = EncodeDateSafe(z.d(), z.m(), z.g());
    // Both accounts must match exactly; unlike in CollectIsWork, -1 does not stand for all
    // accounts.
    if (z.n() < 1 || !z.f1() || !z.f2() || d < b || d >= e || z.hp() != q.poluchil || z.hi() != q.sdal) return;
    for (const Prihod_2& t : lines) {
      // Goods codes are stored as floating point, so they are rounded to integers before serving
      // as keys.
      const auto code = static_cast<int32_t>(std::llround(t.nn()));
      const int at = findPP(rows, code, code);
      if (at >= 0)
        rows[static_cast<size_t>(at)].Count += t.kol();
      else
        rows.push_back(TRecPP::CreateNew(code, code, true, t.name(), t.kol()));
    }
  });
  // The newest saved and active norm of each product, read from the end.
  const int32_t count = q.progress ? normStorage().HeaderCount() : 0;
  // The walk goes from the last header to the first, so the first suitable norm met for a product
  // is its newest.
  normStorage().ForEachHeader(
      [&](int32_t pos, const Work_1& z) {
        // Positions fall during this walk; the subtraction makes progress rise. Of 10 headers,
        // position 9 is reported as 0 and position 0 as 9.
        if (q.progress) q.progress(count - 1 - pos, count);
        if (z.n() < 1 || !z.f2() || !z.f3()) return true;
        const auto p = static_cast<int32_t>(std::llround(z.tl().nn()));
        const int at = findPP(rows, p, p);
        // Norms of products that were not moved are passed over. FF marks a product whose norm has
        // been taken, which shuts out the older ones.
        if (at < 0 || !rows[static_cast<size_t>(at)].FlagP || rows[static_cast<size_t>(at)].FF) return true;
        for (const Prihod_2& t : normStorage().LinesOf(z)) {
          const auto c = static_cast<int32_t>(std::llround(t.nn()));
          // Each pair is entered once: a material repeated in the norm keeps the quantity of its
          // first line, and a line with the product's own code adds no row.
          if (findPP(rows, p, c) < 0) rows.push_back(TRecPP::CreateNew(p, c, false, t.name(), t.kol()));
        }
        // Set even when the norm has no lines, so an empty newest norm still hides the older ones.
        rows[static_cast<size_t>(findPP(rows, p, p))].FF = true;
        return true;
      },
      true);
  // Norm quantities are per unit of product and become consumption here: 0.5 per unit with 20
  // units moved gives 10. The product row is sure to exist, because materials were added only for
  // products already found.
  for (TRecPP& r : rows)
    if (!r.FlagP) r.Count *= rows[static_cast<size_t>(findPP(rows, r.CodeP, r.CodeP))].Count;
  // Fixes the end of the real rows, so the loop below does not run into the totals it appends.
  const size_t before = rows.size();
  rows.push_back(TRecPP::CreateNew(kTotals, kTotals, true, QStringLiteral("Итого по всей готовой продукции "), 0));
  for (size_t i = 0; i < before; ++i) {
    if (rows[i].FlagP) continue;
    // Copied on purpose: push_back may reallocate the vector and would leave a reference dangling.
    const TRecPP m = rows[i];
    const int at = findPP(rows, kTotals, m.CodeS);
    if (at >= 0)
      rows[static_cast<size_t>(at)].Count += m.Count;
    else
      rows.push_back(TRecPP::CreateNew(kTotals, m.CodeS, false, m.Name, m.Count));
  }
  // Within a product code its own row comes first, then the materials by code.
  std::stable_sort(rows.begin(), rows.end(), [](const TRecPP& a, const TRecPP& c) {
    if (a.CodeP != c.CodeP) return a.CodeP < c.CodeP;
    if (a.FlagP != c.FlagP) return a.FlagP;
    return a.CodeS < c.CodeS;
  });
  return rows;
}

QStringList RepPPText(const TRepPPParams& q, const std::vector<TRecPP>& rows) {
  QStringList out;
  out << LogStampOperator(0);
  out << QStringLiteral(" Отчет по готовой продукции и списанному сырью ");
  out << QStringLiteral(" учетный счет (сдал) ") + account(q.sdal);
  out << QStringLiteral(" учетный счет (получил) ") + account(q.poluchil);
  out << QStringLiteral(" с ") + beginText(q.p) + QStringLiteral(" по ") + endText(q.p) + QStringLiteral(".");
  out << QString();
  out << frame(89);
  out << QStringLiteral("|          Наименование готовой продукции или сырья     ") +
             QStringLiteral("|   Кол-во ГП   | Кол-во сырья  |");
  const QString blank(15, QLatin1Char(' '));
  for (const TRecPP& r : rows) {
    const QString count = FmtKolZero(15, 2, QStringLiteral("- "), r.Count);
    if (r.FlagP) {
      // A rule above each product separates it from the materials of the one before. Both row
      // layouts add up to the 89 characters of the frame.
      out << frame(89);
      out << QLatin1Char('|') + r.Name.leftJustified(55, QLatin1Char(' '), true) + QLatin1Char('|') + count +
                 QLatin1Char('|') + blank + QLatin1Char('|');
    } else {
      out << QStringLiteral("|   ") + r.Name.leftJustified(52, QLatin1Char(' '), true) + QLatin1Char('|') + blank +
                 QLatin1Char('|') + count + QLatin1Char('|');
    }
  }
  out << frame(89) << QString() << QString();
  return out;
}

}  // namespace lmw
