/*
 * Splits the sales of a period among fourteen price types. Work clears the former results, walks
 * the invoices under a read lock and hands each accepted line to AddLinePriceType, which adds its
 * amount to one element of Sum. Print and PrintGrid then show the same sums as text and as a
 * table, each working out its own total.
 */
#include "reports/sales/hits/RepHitCen.h"

#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

void TRepHitCenRun::AddLinePriceType(const Prihod_2& t) {
  const double p = t.czg();
  // Types 1 to 7 come from snac and 8 to 14 from snac2, whose numbers start again at 1: type 9 is
  // snac2(2).
  auto price = [&](int i) { return i <= 7 ? t.snac(i) : t.snac2(i - 7); };
  // The nearest type; on equal distances the lower number.
  int best = 1;
  double dist = std::fabs(p - price(1));
  for (int i = 2; i <= 14; ++i) {
    const double d = std::fabs(p - price(i));
    // The comparison is strict, so an equal distance changes nothing: a sale at 10 between prices
    // of 9 for type 1 and 11 for type 2 stays with type 1.
    if (d < dist) dist = d, best = i;
  }
  // The amount added is the quantity at the sale price, not at the price of the type found.
  // Element 0 of Sum is never filled.
  Sum[size_t(best)] += t.kol() * p;
}

void TRepHitCenRun::Work() {
  PrintFN = QStringLiteral("hitcen-") + ComponentName + QStringLiteral(".txt");
  // The results are cleared before the storage is checked, so a refused run leaves nothing of the
  // previous one on show.
  Sum.fill(0);
  Text.clear();
  Grid.clear();
  // The store's files only: refused in SQL mode.
  if (!salesRepStorage().ReadsDataFolder()) return;
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  {
    RepCopySwitch copy;
    copy.UseCopy();
    // The lock ends with this block, before the text and the grid are made from the sums.
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    const FileTable& ft = fileTable();
    HeaderGauge g(progress, ft.nz_a.path, Naklad_1::kSize, 1, 1);
    const KlCondOnce klPasses(p.k, p.k_set);
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
      g.next();
      if (!counts(h) || !MatchKSFilter(h.h(), sh, h_set)) return;
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      // The end date itself is outside the period.
      if (d < datb || d >= date) return;
      // A SelMCode of 1000 means no restriction, so the client is then not tested against it.
      if (!klPasses(h.kod()) || (SelMCode != 1000 && !TestMCodeKl(h.kod(), SelMCode))) return;
      for (const Prihod_2& t : lines())
        if (SetSelGr.empty() || SetSelGr.count(int(t.s()))) AddLinePriceType(t);
    });
  }
  Print();
  PrintGrid();
}

void TRepHitCenRun::Print() {
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Структура продаж по ценам ") + QStringLiteral(" с ") + DMYToStr(p.db, p.mb, p.gb) +
             QStringLiteral(" по ") + DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.');
  KSSetToMemo(sh, h_set, out);
  KlSelToMemo(p.k, p.k_set, out);
  out << QStringLiteral(" менеджер ") + MgName << QString() << QString();
  double total = 0;
  for (int i = 1; i <= 14; ++i) {
    out << QStringLiteral("  Цена ") + right(3, QString::number(i)) + num(15, 2, Sum[size_t(i)]);
    total += Sum[size_t(i)];
  }
  out << QString() << right(10, QStringLiteral("Итого ")) + num(15, 2, total) << QString() << QString();
  Text = out;
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

void TRepHitCenRun::PrintGrid() {
  Grid.clear();
  // Sixteen rows are the heading, types 1 to 14 at the row of their own number, and the total in
  // row 15.
  Grid.resize(16, 3);
  Grid.fixedRows = Grid.fixedCols = 1;
  Grid.widthsPx = {20, 120, 100};
  Grid.cell(1, 0) = QStringLiteral("Вид цен");
  Grid.cell(2, 0) = QStringLiteral("Сумма");
  double total = 0;
  for (int i = 1; i <= 14; ++i) {
    Grid.cell(1, i) = QStringLiteral("Цена ") + QString::number(i);
    Grid.cell(2, i) = FmtNumDash(4, globals().DigCen, Sum[size_t(i)]);
    total += Sum[size_t(i)];
  }
  Grid.cell(1, 15) = QStringLiteral("Итого");
  Grid.cell(2, 15) = FmtNumDash(4, globals().DigCen, total);
}

}  // namespace lmw::reports
