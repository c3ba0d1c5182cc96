/*
 * Sums the invoice lines of two document types into one row per goods code and prints the markup
 * with two percentage shares of it. Work sets the period, has SetNk fill StGRep2 under a read
 * lock, sorts the rows by name and calls Print. While rows are gathered, index_ maps a goods code
 * to its position in StGRep2, so the two must be cleared together and the index dropped once
 * sorting moves the rows.
 */
#include "reports/sales/movements/RepMoveTP.h"

#include <algorithm>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/KeyBits.h"
#include "base/NumberText.h"
#include "common/Utilities.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

// The index holds positions and not pointers, because the vector may move its rows as it grows.
// For the same reason the returned pointer holds only until the next row is added.
TRepMTSale* TRepMoveTPRun::FindSale(int32_t, double NN, double, double) {
  const uint32_t* i = index_.find(realKeyBits(NN));
  return i ? &StGRep2[*i] : nullptr;
}

void TRepMoveTPRun::Work() {
  PrintFN = QStringLiteral("movet-") + ComponentName + QStringLiteral(".txt");
  StGRep2.clear();
  index_.reset();
  Text.clear();
  // The store's files only: refused in SQL mode.
  if (!salesRepStorage().ReadsDataFolder()) return;
  const TParamRec& p = ParamRec();
  datb = DMYToPackDate(p.db, p.mb, p.gb);
  date = DMYToPackDate(p.de, p.me, p.ge);
  {
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    SetNk();
  }
  std::stable_sort(StGRep2.begin(), StGRep2.end(),
                   [](const TRepMTSale& a, const TRepMTSale& b) { return a.Name < b.Name; });
  // Sorting has moved the rows, so the stored positions no longer match; from here FindSale finds
  // nothing until the next run.
  index_.reset();
  Print();
}

void TRepMoveTPRun::SetNk() {
  const FileTable& ft = fileTable();
  HeaderGauge g(progress, ft.nz_a.path, Naklad_1::kSize, 1, 1);
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
    g.next();
    if (!counts(h)) return;
    datt = DMYToPackDate(h.d(), h.m(), h.g());
    // The end day is exclusive, the start day inclusive.
    if (datt < datb || datt >= date) return;
    const int32_t t = h.prov();
    // Sales of both types land in the same row; the type only decides whether an invoice is taken.
    if (t != Kod1 && t != Kod2) return;
    for (const Prihod_2& l : lines()) {
      TRepMTSale* r = FindSale(l.dt_pr(), l.nn(), l.cz(), l.czg());
      if (!r) {
        // The position is taken before the push, when the size is still the index of the row about
        // to be added.
        index_.emplace(realKeyBits(l.nn()), uint32_t(StGRep2.size()));
        StGRep2.push_back(TRepMTSale::CreateNul(l));
        r = &StGRep2.back();
      }
      r->Kol += l.kol();
      // Quantities add up, but percentages are overwritten, so the last line walked sets them for
      // the whole row.
      r->Proc1 = l.pnds();
      r->Proc2 = l.pakc();
    }
  });
}

void TRepMoveTPRun::Print() {
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Отчет по типам продаж ") + QStringLiteral(" с ") + DMYToStr(p.db, p.mb, p.gb) +
             QStringLiteral(" по ") + DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.');
  out << QStringLiteral(" 1-й тип документов ") + Name1;
  out << QStringLiteral(" 2-й тип документов ") + Name2 << QString() << QString();
  const QString frame(88, QLatin1Char('-'));
  out << frame;
  out << right(32, QStringLiteral("Наименование товара     ")) + right(10, QStringLiteral("Прод.кол.")) +
             right(11, QStringLiteral("Прод.сумма")) + right(6, QStringLiteral("1-й %")) + right(11, QStringLiteral("1-я сумма")) +
             right(6, QStringLiteral("2-й %")) + right(11, QStringLiteral("2-я сумма"));
  out << frame;
  double tm = 0, t1 = 0, t2 = 0;
  for (const TRepMTSale& r : StGRep2) {
    // The shares are parts of the markup, not of the sale sum: 5 pieces bought at 80 and sold at
    // 100 give 100, of which 10 % is 10.
    const double m = (r.RCen - r.ZCen) * r.Kol, s1 = r.Proc1 * m / 100, s2 = r.Proc2 * m / 100;
    out << QLatin1Char('|') + r.Name.leftJustified(30, QLatin1Char(' '), true) + QLatin1Char('|') + num(10, 2, r.Kol) +
               QLatin1Char('|') + num(10, 2, m) + QLatin1Char('|') + num(5, 2, r.Proc1) + QLatin1Char('|') +
               num(10, 2, s1) + QLatin1Char('|') + num(5, 2, r.Proc2) + QLatin1Char('|') + num(10, 2, s2) +
               QLatin1Char('|');
    tm += m, t1 += s1, t2 += s2;
  }
  out << frame;
  // The 43 blanks cover name and quantity, and a width of 17 skips each percentage column, so the
  // totals end under their own sums.
  out << QString(43, QLatin1Char(' ')) + num(10, 2, tm) + num(17, 2, t1) + num(17, 2, t2);
  out << frame << QString() << QString();
  Text = out;
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
