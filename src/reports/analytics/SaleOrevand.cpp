/*
 * Builds a sales and returns turnover report over a period, grouped by manager, client and goods
 * item. Work sets the period and start time, then asks the analytics storage to gather; the file
 * storage hands the call straight back to CollectSales, which walks the sale documents and adds
 * their lines into ListRep. PrintReport then turns ListRep into a text file, the memo lines and
 * the screen grid in one pass. ListRep is the state the two halves share, so gathering must be
 * finished before printing starts.
 */
#include "reports/analytics/SaleOrevand.h"

#include <QFileInfo>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "platform/sys/Clock.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "reports/framework/RepConditions.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

QString orevandDate(TDateTime t) { return FormatDateTimeSettings(globals().ShortDateFormat, t, DefaultFormatSettings()); }

// Running sums of the six numeric columns, in the order of the array v that PrintReport builds for
// each row.
struct OrevandTotals {
  double v[6] = {0, 0, 0, 0, 0, 0};
  void add(const double* x) {
    for (int i = 0; i < 6; ++i) v[i] += x[i];
  }
};

QString orevandNumbers(const double* v) {
  QString s;
  for (int i = 0; i < 6; ++i)
    s += (i == 2 || i == 3) ? FmtNumPoint(12, 2, v[i]) : FmtKolType(12, 2, QStringLiteral("f"), v[i]);
  return s;
}

}  // namespace

// The directory is looked up at each call, not at construction. CollectSales gets its manager
// answers through these two callables alone.
TRepSaleOrevand::TRepSaleOrevand() {
  managerOf = [](int32_t kod) { return KlientDir().MCodeKl(kod); };
  hasManager = [](int32_t kod, int32_t code) { return TestMCodeKl(kod, code); };
}

void TRepSaleOrevand::CollectSales() {
  const TParamRec& p = ParamRec();
  // Held until the method returns, so the read lock covers the whole walk.
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  qint64 i = 0;
  const qint64 n = QFileInfo(ft.nz_a.path).size() / Naklad_1::kSize;
  const KlCondOnce klPasses(p.k, p.k_set);
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (progress && i % 256 == 0) progress(int(i), int(n));
    ++i;
    const TDateTime d = EncodeDateSafe(z.d(), z.m(), z.g());
    // Documents that fail a test here are still counted in i, so progress keeps pace with n, the
    // record count taken from the file size.
    if (!(z.n() > 0 && z.f1() && z.f2() && d >= datb && d < date)) return;
    if (!MatchKSFilter(z.h(), p.h, p.h_set)) return;
    if (!klPasses(z.kod())) return;
    // A SelMCode of 1000 turns the manager condition off.
    if (SelMCode != 1000 && !hasManager(z.kod(), SelMCode)) return;
    const int32_t mgr = managerOf(z.kod());
    for (const Prihod_2& t : lines()) {
      // An empty GrSet lets every group through. Otherwise numbers above 207 are rejected before
      // they can be used as an index into the set.
      if (GrSet.any() && (t.s() > 207 || !GrSet.test(t.s()))) continue;
      if (!SelName.isEmpty() && !t.name().contains(SelName, Qt::CaseSensitive)) continue;
      if (SelPst != -1 && SelPst != t.pst()) continue;
      // One row per manager, client and whole goods code: manager 3, client 120 and goods 4501
      // give "3=120=4501=". Lines of different documents with the same key add up in one row.
      const QString key = QString::number(mgr) + QLatin1Char('=') + QString::number(z.kod()) + QLatin1Char('=') +
                          QString::number(TruncInt32(t.nn())) + QLatin1Char('=');
      TRecUnSale* r = ListRep.value(key);
      if (!r) r = &ListRep.add(key, TRecUnSale::CreateNew(z.kod(), mgr, t)).first->second;
      // The name of the last line added wins, as does the last nonzero kmp below; a zero kmp
      // leaves Mip alone because PrintReport divides by it.
      r->NameT = TrimStrMode(t.name(), 5).left(100);
      if (t.kmp() != 0) r->Mip = t.kmp();
      // The sign of the quantity tells sale from return, and returns are stored as positive
      // amounts: -2 at a czg of 50 adds 2 to KolRet and 100 to SumRet.
      if (t.kol() >= 0) {
        r->KolSale += t.kol();
        r->SumSale += t.kol() * t.czg();
      } else {
        r->KolRet += -t.kol();
        r->SumRet += -t.kol() * t.czg();
      }
    }
  });
}

void TRepSaleOrevand::PrintReport() {
  const TParamRec& p = ParamRec();
  // The grid's rows as they come; the grid is made once they are all known.
  std::vector<QStringList> grid;
  grid.push_back({QString(), QStringLiteral("Менеджер/Клиент/Товар"), QStringLiteral("Возврат,мест"),
                  QStringLiteral("Возврат,кол-во"), QStringLiteral("Возврат,сумма"), QStringLiteral("Продажа,мест"),
                  QStringLiteral("Продажа,кол-во"), QStringLiteral("Продажа,сумма")});
  // Every row gets 2 + 6 = 8 cells, which the copy into StGrid relies on; a null v makes a heading
  // row with blank numbers.
  auto gridRow = [&](const QString& name, const double* v) {
    QStringList row{QString(), name};
    for (int i = 0; i < 6; ++i)
      row << (!v ? QString()
                 : (i == 2 || i == 3) ? FmtNumPoint(12, 2, v[i]).trimmed()
                                      : FmtKolType(12, 2, QStringLiteral("f"), v[i]).trimmed());
    grid.push_back(row);
  };
  PrintFN = QStringLiteral("saleOrevand-") + ComponentName + QStringLiteral(".txt");
  QStringList out{LogStampOperator(Start), QString()};
  out << QStringLiteral(" Анализ оборотов с ") + orevandDate(datb) + QStringLiteral(" по ") + orevandDate(date) +
             QLatin1Char('.');
  KSSetToMemo(p.h, p.h_set, out);
  KlSelToMemo(p.k, p.k_set, out);
  out << QStringLiteral(" менеджер ") + ManagerText;
  if (NameOnly) out << QStringLiteral(" только выбанное наименование товара ") + SelName;
  if (SelPst != -1)
    out << QStringLiteral(" только товары выбанного поставщика ") + PstText + QStringLiteral(" /") +
               QString::number(SelPst) + QLatin1Char('/');
  out << QString();
  QString head = QStringLiteral("Менеджер/Клиент/Товар").rightJustified(59);
  for (const char* h : {"Возв.мест", "Возв.кол-во", "Возв.сумма", "Прод.мест", "Прод.кол-во", "Прод.сумма"})
    head += QString::fromUtf8(h).rightJustified(12);
  out << head << QString();
  // Cuts or pads to 58 characters plus a space, matching the 59 of the column heading so that the
  // numbers line up.
  auto label = [](const QString& s) { return s.leftJustified(58, QLatin1Char(' '), true) + QLatin1Char(' '); };
  OrevandTotals kl, mg, all;
  const TRecUnSale* prev = nullptr;
  // Headings and subtotals come from comparing neighbours, so the rows of a manager, and of a
  // client within it, must be adjacent in ListRep.
  for (auto it = ListRep.begin(); it != ListRep.end(); ++it) {
    const TRecUnSale& r = it->second;
    if (!prev || prev->CodeMr != r.CodeMr) {
      const QString name = MagNameOrStr(r.CodeMr, QStringLiteral("(нет)"));
      out << name.leftJustified(50, QLatin1Char(' '), true);
      gridRow(name, nullptr);
      mg = OrevandTotals{};
    }
    if (!prev || prev->CodeMr != r.CodeMr || prev->CodeKl != r.CodeKl) {
      const QString name = NameKl(r.CodeKl, false);
      out << QStringLiteral("    ") + name.leftJustified(50, QLatin1Char(' '), true);
      gridRow(name, nullptr);
      kl = OrevandTotals{};
    }
    // Places are worked out per row and then summed, since Mip differs between goods: 10 / 5 and 6
    // / 3 total 4 places.
    const double v[6] = {r.KolRet / r.Mip, r.KolRet, r.SumRet, r.KolSale / r.Mip, r.KolSale, r.SumSale};
    out << label(QStringLiteral("        ") + r.NameT) + orevandNumbers(v);
    gridRow(r.NameT, v);
    kl.add(v);
    mg.add(v);
    all.add(v);
    auto next = std::next(it);
    // A change of manager also closes the client, so the client's total is printed before the
    // manager's.
    const bool lastKl = next == ListRep.end() || next->second.CodeKl != r.CodeKl || next->second.CodeMr != r.CodeMr;
    const bool lastMg = next == ListRep.end() || next->second.CodeMr != r.CodeMr;
    if (lastKl) {
      out << label(QStringLiteral("    Итого")) + orevandNumbers(kl.v);
      gridRow(QStringLiteral("Итого"), kl.v);
    }
    if (lastMg) {
      out << label(QStringLiteral("Итого")) + orevandNumbers(mg.v);
      gridRow(QStringLiteral("** Итого"), mg.v);
    }
    prev = &r;
  }
  out << label(QStringLiteral("*** Итого")) + orevandNumbers(all.v);
  gridRow(QStringLiteral("*** Итого"), all.v);
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  MemoPrint = out;
  StGrid.clear();
  StGrid.resize(int(grid.size()), 8);
  for (int r = 0; r < StGrid.rows; ++r)
    for (int c = 0; c < 8; ++c) StGrid.cell(c, r) = grid[size_t(r)][c];
  for (int c = 0; c < 8; ++c) StGrid.setWidth(c, c == 0 ? 20 : c == 1 ? 200 : 70);
  StGrid.fixedCols = 1;
  if (StGrid.rows > 1) StGrid.fixedRows = 1;
}

void TRepSaleOrevand::Work() {
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  Start = fromQDateTime(sys::clock().now());
  // CollectSales only adds to rows, so anything left from an earlier run would be counted again.
  ListRep.clear();
  // On a refusal nothing is printed, and the previous memo and grid stay as they were.
  if (!analyticsStorage().CollectSales(*this)) return;
  PrintReport();
  ListRep.clear();
}

template <>
bool AnalyticsStorageSide<StoreSide::File>::CollectSales(TRepSaleOrevand& r) {
  r.CollectSales();
  return true;
}

}  // namespace lmw::reports
