/*
 * Adds up sales and returns for each buyer and goods item in one walk over the stored invoices,
 * then lays the same rows out as a text print and as a grid. ReadXvmRows returns them sorted by
 * buyer, and WriteXvmSet relies on that: it finds a buyer's heading and subtotal by comparing
 * neighbouring rows. The period must be on the run before the reading, which uses the run to
 * accept documents. One setting chooses between quantities and sums for both outputs.
 */
#include "exchange/makers/familyb/XvmSet.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/familyb/KvirtSaleSet.h"
#include "model/ShortText.h"
#include "shell/ParamRec.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

std::vector<TRecXvmSale> ReadXvmRows(MakerRun& run, int selMCode) {
  std::vector<TRecXvmSale> rows;
  QHash<QPair<int32_t, int32_t>, size_t> index;  // (buyer, goods) to its row
  {
    // The lock is held to the end of this inner block; the sorting below needs the rows alone and
    // runs without it.
    FlatStoreLocker lock(1);
    const FileTable& ft = fileTable();
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
      if (!AcceptsHeader(run, DocDate(z), z.h(), z.n(), z.f1() && z.f2(), z.kod())) return;
      // 1000 stands for no selection; with another value the buyer has to pass TestMCodeKl.
      if (selMCode != 1000 && !TestMCodeKl(z.kod(), selMCode)) return;
      for (const Prihod_2& t : lines()) {
        if (!GroupPasses(run.GrSet, t.s())) continue;
        // Without its fraction the code is one key for all batches: lines of 1234.1 and 1234.2 add
        // up in one row.
        const auto key = qMakePair(z.kod(), static_cast<int32_t>(std::trunc(t.nn())));
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
          // The size before push_back is the place the new row is about to take. Places are stored
          // rather than pointers because the vector moves its rows as it grows.
          it = index.insert(key, rows.size());
          rows.push_back(TRecXvmSale::CreateNew(z.kod(), t));
          rows.back().NameT = TrimStrMode(t.name(), 5).left(100);
        }
        TRecXvmSale& r = rows[*it];
        // The sign decides the side, and returns are stored as positive figures: -3 at 10.00 adds
        // 3 to RetKol and 30.00 to RetSum. A quantity of 0 falls on the sales side and changes
        // nothing.
        if (t.kol() >= 0) {
          r.SaleKol += t.kol();
          r.SaleSum += t.kol() * t.czg();
        } else {
          r.RetKol += std::fabs(t.kol());
          r.RetSum += std::fabs(t.kol() * t.czg());
        }
      }
    });
  }
  // Keeping a buyer's rows together is what makes the subtotals right; a split buyer would get two
  // headings and two totals.
  std::stable_sort(rows.begin(), rows.end(), [](const TRecXvmSale& a, const TRecXvmSale& b) {
    if (a.CodeKl != b.CodeKl) return a.CodeKl < b.CodeKl;
    return cp::toCp1251(a.NameT) < cp::toCp1251(b.NameT);
  });
  return rows;
}

namespace xvm_set {
namespace {

QString dash(int d, double x) { return FmtNumDash(12, d, x); }

}  // namespace
}  // namespace xvm_set

void WriteXvmSet(MakerRun& run) {
  using namespace xvm_set;
  const TParamRec& p = CurParamRec();
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
  bool ok = false;
  int selMCode = run.settings.value("Mg").toInt(&ok);
  // A missing or non-numeric setting selects every buyer.
  if (!ok) selMCode = 1000;
  const bool sums = run.settings.value("Vid") == QStringLiteral("суммы");
  const std::vector<TRecXvmSale> rows = ReadXvmRows(run, selMCode);
  TKlientDir& kl = KlientDir();

  auto sale = [&](const TRecXvmSale& r) { return sums ? r.SaleSum : r.SaleKol; };
  auto ret = [&](const TRecXvmSale& r) { return sums ? r.RetSum : r.RetKol; };
  // Quantities hand FmtKolZero a different filler: twelve blanks for the grid, a dash for the
  // print.
  auto value = [&](double x, bool grid) {
    return sums ? dash(2, x) : FmtKolZero(12, 2, grid ? QString(12, QLatin1Char(' ')) : QStringLiteral("- "), x);
  };
  // Returns as a share of sales: 200 sold and 10 returned give 5.0. With nothing sold the text is
  // empty, which avoids a division by zero.
  auto percent = [](double s, double r) { return IsZero12(s) ? QString() : FmtNumDash(12, 1, r * 100 / s); };

  BeginSalesPrint(run, QStringLiteral(" Отчет по продажам и возвратам"), 0);
  TextReportFile& f = RepTextFile();
  RepTextLine();
  RepTextLine(QStringLiteral("Наименование").rightJustified(51) + QStringLiteral("Продажи").rightJustified(12) +
              QStringLiteral("Возвраты").rightJustified(12) + QStringLiteral("% возвратов").rightJustified(12));
  RepTextLine();

  reports::RepGrid& g = run.grid;
  g.clear();
  // The rows are gathered here first, because headings and subtotals make the grid's height
  // unknown until the loop ends.
  std::vector<QStringList> cells{{QString(), QStringLiteral("Наименование"), QStringLiteral("Продажи"),
                                  QStringLiteral("Возвраты"), QStringLiteral("% возвратов")}};
  double subS = 0, subR = 0, allS = 0, allR = 0;
  int nr = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TRecXvmSale& r = rows[i];
    // The first row of a buyer resets the subtotals and the numbering and prints the name.
    if (i == 0 || rows[i - 1].CodeKl != r.CodeKl) {
      subS = subR = 0;
      nr = 0;
      RepTextLine(kl.NameKS(r.CodeKl));
      cells.push_back({QString(), kl.NameKS(r.CodeKl), QString(), QString(), QString()});
    }
    const double pr = sums ? r.ProcSum() : r.ProcKol();
    RepTextLine(r.NameT.left(50).leftJustified(50) + QLatin1Char(' ') + value(sale(r), false) + value(ret(r), false) +
                FmtNumDash(12, 1, pr));
    cells.push_back({QString::number(++nr), r.NameT, value(sale(r), true), value(ret(r), true), FmtNumDash(12, 1, pr)});
    // The totals add the unrounded values, not the printed texts.
    subS += sale(r);
    subR += ret(r);
    allS += sale(r);
    allR += ret(r);
    // The size is checked first, so the row after the last is not read.
    if (i + 1 == rows.size() || rows[i + 1].CodeKl != r.CodeKl) {
      RepTextLine(QStringLiteral("Итого :  ").rightJustified(51) + dash(2, subS) + dash(2, subR) + percent(subS, subR));
      RepTextLine();
      cells.push_back({QString(), QStringLiteral("Итого :"), dash(2, subS), dash(2, subR), percent(subS, subR)});
    }
  }
  // Without rows there is no grand total, and the grid keeps its header alone.
  if (!rows.empty()) {
    RepTextLine(QStringLiteral("Общий итог :  ").rightJustified(51) + dash(2, allS) + dash(2, allR) + percent(allS, allR));
    RepTextLine();
    cells.push_back({QString(), QStringLiteral("Общий итог :"), dash(2, allS), dash(2, allR), percent(allS, allR)});
  }
  f.close();
  run.ownPrintFile = true;
  g.resize(static_cast<int>(cells.size()), 5);
  g.fixedCols = 1;
  g.fixedRows = cells.size() > 1 ? 1 : 0;
  g.widthsPx = {20, 250, 70, 70, 70};
  for (int row = 0; row < g.rows; ++row)
    for (int c = 0; c < 5; ++c) g.cell(c, row) = cells[size_t(row)][c];
}

}  // namespace lmw::maker
