/*
 * Builds a day-by-day balance for each outlet and prints one table per day. Work first makes a row
 * for each day and outlet with the opening balance, then posts receipts, transfers, invoices,
 * revaluations and money operations to the rows, and last computes the closing balance while
 * printing. A posting goes straight into the rows it concerns, so nothing is carried from one day
 * to the next and the order of documents does not matter. Sum is addressed by column number,
 * shared by posting, closing formula and printing.
 */
#include "reports/sales/movements/RepTT.h"

#include <QFileInfo>
#include <algorithm>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/InitOst.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "service/InitBaz.h"
#include "reports/framework/RepConditions.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

namespace {

constexpr int kMaxOutlet = 100;

struct Sums {
  double cen = 0, czg = 0, sum = 0, box = 0;
};

// Each price is weighted by quantity: 3 pieces at 20 add 60. Containers are counted as whole
// numbers over the document and priced once at the end.
Sums sumLines(const std::vector<Prihod_2>& lines) {
  Sums s;
  int64_t b1 = 0, b2 = 0, b3 = 0;
  for (const Prihod_2& t : lines) {
    s.cen += t.kol() * t.cen();
    s.czg += t.kol() * t.czg();
    s.sum += t.kol() * t.sum();
    b1 += t.box1(), b2 += t.box2(), b3 += t.box3();
  }
  const auto& k = globals().BoxKinds;
  s.box = double(b1) * k[0].Price + double(b2) * k[1].Price + double(b3) * k[2].Price;
  return s;
}

}  // namespace

// Returns null for an account that got no rows, which the printing loop uses to pass over accounts
// that are not outlets.
TReportTT* TRepTT::Find(int32_t Dat, int32_t Sh) {
  for (auto it = StGRep.rbegin(); it != StGRep.rend(); ++it)
    if (it->Date == Dat && it->Sh == Sh) return &*it;
  return nullptr;
}

void TRepTT::Work() {
  PrintFN = QStringLiteral("rep_tt-") + ComponentName + QStringLiteral(".txt");
  StGRep.clear();
  // The store's files only: refused in SQL mode.
  if (!salesRepStorage().ReadsDataFolder()) return;
  const TParamRec& p = ParamRec();
  const int32_t DatE = DMYToPackDate(p.de, p.me, p.ge);
  const int32_t monthStart = DMYToPackDate(1, p.mb, p.gb);
  const int32_t writeOff = globals().RepTTDel;
  std::array<bool, kMaxOutlet + 1> outlet{};
  // The flags are worked out once, because they are tested for each document and money operation.
  for (int32_t c = 0; c <= kMaxOutlet; ++c) {
    const int32_t g = KlientDir().GrupKl(c);
    outlet[size_t(c)] = g >= 1 && g <= 7;
  }
  // Per outlet, its rows in day order.
  std::array<std::vector<size_t>, kMaxOutlet + 1> byOutlet;
  {
    RepCopySwitch copy;
    copy.UseCopy();
    ProgressHidden hidden{progress};
    LoadInitOstList(true, 1000);
    // Frees the opening list however the block is left. Being declared before the lock, it is
    // destroyed after the lock is released.
    struct InitListFreed {
      ~InitListFreed() { FreeInitOstList(); }
    } initListFreed;
    FlatStoreLocker lock(FlatLockRead);
    CalcInitSumKS();
    const auto& k = globals().BoxKinds;
    // Days are counted within the starting month, so the period must begin and end in the same
    // month; a last day before the first makes no rows.
    for (int day = p.db; day <= p.de; ++day) {
      for (int32_t c = kMaxOutlet; c >= 0; --c) {
        if (!outlet[size_t(c)]) continue;
        TReportTT r;
        r.Date = DMYToPackDate(day, p.mb, p.gb);
        r.Sh = c;
        // The rows of one outlet start from the same opening balance whatever their day; the
        // postings below bring it up to each day's morning.
        r.Sum[1] = GetInitBoxKS(1, c) * k[0].Price + FindInitOst(c) + GetInitSumUKS(c) + GetInitBoxKS(2, c) * k[1].Price +
                   GetInitBoxKS(3, c) * k[2].Price;
        StGRep.push_back(r);
      }
    }
    // StGRep must not grow or be reordered after this, since byOutlet keeps positions in it.
    for (size_t i = 0; i < StGRep.size(); ++i) byOutlet[size_t(StGRep[i].Sh)].push_back(i);
    auto isOutlet = [&](int32_t c) { return c >= 0 && c <= kMaxOutlet && outlet[size_t(c)]; };
    // fn(row, before, on) for the rows of outlet c.
    auto each = [&](int32_t c, int32_t D, auto fn) {
      if (!isOutlet(c)) return;
      for (size_t i : byOutlet[size_t(c)]) {
        TReportTT& R = StGRep[i];
        if (D < R.Date) fn(R, true);
        else if (D == R.Date) fn(R, false);
      }
    };
    // The end day itself is included here.
    auto counted = [&](const auto& h, int32_t D) { return h.n() > 0 && h.f1() && h.f2() && D <= DatE; };

    HeaderGauge g1(progress, fileTable().pz_a.path, Prihod_1::kSize, 1, 5);
    forEachDocument<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, [&](const Prihod_1& h, auto lines) {
      g1.next();
      const int32_t D = DMYToPackDate(h.d(), h.m(), h.g());
      if (!counted(h, D) || !isOutlet(h.h())) return;
      const Sums s = sumLines(lines());
      each(h.h(), D, [&](TReportTT& R, bool before) { R.Sum[before ? 1 : 2] += s.cen + s.box; });
    });
    HeaderGauge g2(progress, fileTable().vz_a.path, Vdok_1::kSize, 2, 5);
    forEachDocument<Vdok_1>(fileTable().vz_a.path, fileTable().vt_a.path, [&](const Vdok_1& h, auto lines) {
      g2.next();
      const int32_t D = DMYToPackDate(h.d(), h.m(), h.g());
      if (!counted(h, D) || (!isOutlet(h.hi()) && !isOutlet(h.hp()))) return;
      const Sums s = sumLines(lines());
      // A transfer from an outlet to itself is a revaluation: 10 pieces going from 5 to 6 add 10
      // to column 4. Containers are left out, as they would come in and go out at the same value.
      if (h.hi() == h.hp()) {
        each(h.hi(), D, [&](TReportTT& R, bool before) { R.Sum[before ? 1 : 4] += s.czg - s.cen; });
        return;
      }
      // Goods arrive at czg() and leave at cen(), so the two outlets may be changed by different
      // amounts. A side that is not an outlet is passed over by each().
      each(h.hp(), D, [&](TReportTT& R, bool before) { R.Sum[before ? 1 : 2] += s.czg + s.box; });
      each(h.hi(), D, [&](TReportTT& R, bool before) {
        if (before) R.Sum[1] -= s.cen + s.box;
        else R.Sum[5] += s.cen + s.box;
      });
    });
    HeaderGauge g3(progress, fileTable().nz_a.path, Naklad_1::kSize, 3, 5);
    forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
      g3.next();
      const int32_t D = DMYToPackDate(h.d(), h.m(), h.g());
      if (!counted(h, D) || !isOutlet(h.h())) return;
      const Sums s = sumLines(lines());
      each(h.h(), D, [&](TReportTT& R, bool before) {
        // Columns 3 and 5 hold positive amounts that the closing formula subtracts, while column
        // 11 carries its own sign. Changing a sign here means changing the opening branch and the
        // formula to match.
        if (before) R.Sum[1] -= s.cen + s.box;
        else if (h.kod() == writeOff) R.Sum[3] += s.cen + s.box;
        else R.Sum[11] -= s.cen + s.box;
      });
    });
    HeaderGauge g4(progress, fileTable().az_a.path, Prihod_1::kSize, 4, 5);
    forEachDocument<Prihod_1>(fileTable().az_a.path, fileTable().at_a.path, [&](const Prihod_1& h, auto lines) {
      g4.next();
      const int32_t D = DMYToPackDate(h.d(), h.m(), h.g());
      if (!counted(h, D) || !isOutlet(h.h())) return;
      const Sums s = sumLines(lines());  // containers are not revalued
      each(h.h(), D, [&](TReportTT& R, bool before) { R.Sum[before ? 1 : 4] += s.sum - s.cen; });
    });
    HeaderGauge g5(progress, fileTable().balans.path, TAccountRec::kSize, 5, 5);
    // A store that never had a money operation has no money file.
    const bool hasMoney = QFileInfo::exists(fileTable().balans.path);
    TypedFile<TAccountRec> bal(fileTable().balans.path);
    // The file is opened and closed only if it exists; otherwise the count stays 0 and the loop
    // does not run.
    if (hasMoney) bal.open();
    const qint64 n = hasMoney ? bal.count() : 0;
    for (qint64 i = 0; i < n; i += kWalkChunk) {
      for (const TAccountRec& a : bal.readMany(i, std::min<qint64>(kWalkChunk, n - i))) {
        g5.next();
        const int32_t D = DMYToPackDate(a.d(), a.m(), a.g());
        if (a.n() < 0 || D > DatE) continue;
        const double S = a.Sum();
        const int32_t I = a.KodI(), P = a.KodP();
        each(I, D, [&](TReportTT& R, bool before) {
          if (before) {
            R.Sum[1] -= S;
          } else if (P >= 0 && P <= kMaxOutlet) {
            // Columns 6 and 7 split the amount by receiving account, and column 8 is their sum.
            // The closing formula takes column 8 alone, so the money is subtracted once.
            R.Sum[P == kMaxOutlet ? 7 : 6] += S;
            R.Sum[8] += S;
          } else if (P > 1000) {
            if (P == writeOff) R.Sum[3] += S;
            else R.Sum[11] -= S;
          }
          // This runs for earlier days too, so the running total starts at the first of the month
          // even if the period starts later. In a period of days 5 to 6, 40 paid on day 3 and 60
          // on day 6 show as 40 and then 100.
          if (monthStart <= D && D <= R.Date && P != writeOff) R.Sum[10] += S;
        });
        each(P, D, [&](TReportTT& R, bool before) { R.Sum[before ? 1 : 11] += S; });
      }
    }
    if (hasMoney) bal.close();
  }

  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Отчет торговых точек за месяц") + QStringLiteral(" с ") + DMYToStr(p.db, p.mb, p.gb) +
             QStringLiteral(" по ") + DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.');
  out << QString();
  // The width is 18 for the name, 96 for the eleven columns and 12 separators.
  const QString dashes(126, QLatin1Char('-'));
  static constexpr int widths[12] = {0, 10, 9, 7, 7, 7, 9, 9, 9, 10, 11, 8};
  for (int day = p.db; day <= p.de; ++day) {
    const int32_t dat = DMYToPackDate(day, p.mb, p.gb);
    out << dashes;
    out << QStringLiteral("  Т.Т.   ") + PackDateToStr(dat, false) + QLatin1Char(' ') +
               QStringLiteral("|  остаток |  приход |  спис.| переоц| воз.т |д с выруч| наличка | выручка |  остаток "
                              "|нараст.итог|разн.ост|");
    out << dashes;
    std::array<double, 12> tot{};
    for (int32_t c = 0; c <= kMaxOutlet; ++c) {
      TReportTT* R = Find(dat, c);
      if (!R) continue;
      auto& e = R->Sum;
      // The closing balance is filled only now, when all postings are in. An opening 100, receipts
      // 50, write-off 5, revaluation 4, transfers out 10, takings 30 and other -9 close at 100.
      e[9] = e[1] + e[2] - e[3] + e[4] - e[5] - e[8] + e[11];
      QString line = KlientDir().NameKS(c).leftJustified(18, QLatin1Char(' '), true) + QLatin1Char('|');
      for (int i = 1; i <= 11; ++i) {
        line += num(widths[i], 2, e[size_t(i)]) + QLatin1Char('|');
        tot[size_t(i)] += e[size_t(i)];
      }
      out << line;
    }
    out << dashes;
    QString line = QString(18, QLatin1Char(' ')) + QLatin1Char('|');
    for (int i = 1; i <= 11; ++i) line += num(widths[i], 2, tot[size_t(i)]) + QLatin1Char('|');
    out << line << dashes << QString();
  }
  out << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
