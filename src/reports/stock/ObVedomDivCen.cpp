/*
 * Builds a turnover sheet in which a good gets separate rows for its purchase and accounting
 * prices, as far as those price columns are chosen. SetOst enters the opening stock, SetData
 * spreads a document line over a source row and a target row, Clear drops the rows without
 * movement and sorts the rest, and Print writes the text, fills the grid and empties the rows.
 * They share StGRep and byCode_, which maps a good's code to row positions and has to match
 * StGRep. SetOst must come before SetData because it empties that index.
 */
#include "reports/stock/ObVedomDivCen.h"

#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/StrUtils.h"
#include "common/CodeSets.h"
#include "base/Globals.h"
#include "common/ReportFrame.h"
#include "common/Utilities.h"
#include "model/KlientLookup.h"
#include "model/RowHelpers.h"
#include "reports/framework/RepConditions.h"
#include "service/InitBaz.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"

namespace lmw::reports {

namespace {

// Closes the opening-stock base on each way out of SetOst, also when a read throws.
struct InitBazCloser {
  ~InitBazCloser() { CloseInitBaz(); }
};

// The sum is formed in long double and passes through R48 once on its way back into the field, so
// the order of additions can matter to the last digits.
void add(double& f, long double v) { f = R48(f + v); }

}  // namespace

TObVedomDivCen::TObVedomDivCen() { ComponentName = QStringLiteral("FormRepObVedomDivCen"); }

// Looks up the truncated code first and then compares the full nn. A price counts only when its
// column is on: with CBoxZC on and CBoxRC off, a good bought at 10 and at 12 has two rows, while
// differing accounting prices share one. The section does not divide rows. Returns -1 when nothing
// matches.
int TObVedomDivCen::FindDC(uint8_t /*sek*/, double nn, double zcen, double rcen) {
  auto it = byCode_.find(TruncInt32(nn));
  if (it == byCode_.end()) return -1;
  for (int i : it->second) {
    const TRepObVedDC& r = RowDC(i);
    if (r.nn != nn) continue;
    if (CBoxZC && r.zcen != zcen) continue;
    if (CBoxRC && r.rcen != rcen) continue;
    return i;
  }
  return -1;
}

int TObVedomDivCen::AddRowDC(std::unique_ptr<TRepObVedDC> row) {
  // The position is taken before the row is appended, and the code is read before the pointer is
  // moved away. The index holds positions, so removing or sorting rows makes it stale.
  const int i = int(StGRep.size());
  byCode_[TruncInt32(row->nn)].push_back(i);
  StGRep.push_back(std::move(row));
  return i;
}

// Finds the row or makes it, so a returned position is valid for RowDC. The section matters just
// for what a new row records.
int TObVedomDivCen::RowOf(const Prihod_2& zt, double zcen, double rcen, bool withSek, uint8_t sek) {
  const int i = FindDC(sek, zt.nn(), zcen, rcen);
  if (i >= 0) return i;
  return AddRowDC(std::make_unique<TRepObVedDC>(withSek ? TRepObVedDC::Create03(zt, zcen, rcen, sek)
                                                        : TRepObVedDC::Create01(zt, zcen, rcen)));
}

void TObVedomDivCen::SetOst() {
  byCode_.clear();
  OpenInitBaz(OptDate);
  InitBazCloser closer;
  TInitBazCollect& c = *CurInitBaz();
  const TParamRec& p = ParamRec();
  const bool set = HasAccountSet(p);
  // Caps the marked accounts at 103: with KSMax at 120 the loop covers 0 to 103, with KSMax at 50
  // it covers 0 to 50.
  const int ks = std::min(globals().KSMax, 103);
  const int n = c.Count();
  for (int i = 0; i < n; ++i) {
    if (progress && n > 0 && i % 256 == 0) progress(1, i * 100 / n);
    Baz b;
    c.InitBzRec(i, b);
    // Without the purchase-price right every purchase price is 0, as on the
    // document lines, so the cards meet the lines' rows.
    const double zc = purchase_ ? b.z_c() : 0;
    // ReadKol below is asked by good and price, not by card, so a second card of the same row
    // would add the same quantity again.
    if (FindDC(b.sek(), b.model(), zc, b.p_c()) >= 0) continue;
    auto row = std::make_unique<TRepObVedDC>(TRepObVedDC::Create02(b));
    row->zcen = zc;
    TRepObVedDC& r = RowDC(AddRowDC(std::move(row)));
    // A price that does not divide the rows is passed as -1 in place of a real price. The purchase
    // price is also passed so when the right to it is missing, since the row then holds 0.
    const double cenZ = CBoxZC && purchase_ ? b.z_c() : -1, cenU = CBoxRC ? b.p_c() : -1;
    long double k = 0;
    // A marked set is summed account by account, as the sheet without
    // prices does: the single account alone would miss the set's stock.
    if (!set) {
      k = c.ReadKol(-1, p.h, b.model(), cenZ, cenU, -1);
    } else {
      for (int h = 0; h <= ks; ++h)
        if (inSet(p.h_set, h)) k += c.ReadKol(-1, h, b.model(), cenZ, cenU, -1);
    }
    add(r.ok, k);
  }
}

// DocKod chooses the rows, i1 for where the goods come from and i2 for where they go, and OperKod
// chooses the fields to change. An unlisted DocKod returns before a row is made.
void TObVedomDivCen::SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) {
  const double cz = purchase_ ? zt.cz() : 0;
  int i1 = -1, i2 = -1;
  switch (DocKod) {
    case ObLineRecv: i1 = i2 = RowOf(zt, cz, zt.cen(), false, zt.sek()); break;
    case ObLineMove:
      i1 = RowOf(zt, cz, zt.cen(), true, zt.sek());
      // FindDC passes over the section, so a move between sections at an unchanged price finds row
      // i1 again. A second row appears when the accounting price changes and its column is on.
      i2 = zt.czg() == zt.cen() && zt.sek_n() == zt.sek() ? i1 : RowOf(zt, cz, zt.czg(), true, zt.sek_n());
      break;
    case ObLineSale:
      i1 = RowOf(zt, cz, zt.cen(), false, zt.sek());
      i2 = zt.czg() == zt.cen() ? i1 : RowOf(zt, cz, zt.czg(), false, zt.sek());
      break;
    case ObLineReval:
      i1 = RowOf(zt, cz, zt.cen(), false, zt.sek());
      // On a revaluation line the target row takes its purchase price from czg and its accounting
      // price from sum.
      i2 = RowOf(zt, purchase_ ? zt.czg() : 0, zt.sum(), false, zt.sek());
      break;
    default: return;
  }
  // Taken after both lookups, since RowOf may append to StGRep.
  TRepObVedDC& a = RowDC(i1);
  TRepObVedDC& b = RowDC(i2);
  const long double kol = zt.kol();
  auto units = [&](TRepObVedDC& r) {
    // A line without a positive kmp leaves the value from earlier lines in place.
    if (zt.kmp() > 0) r.mip = zt.kmp();
  };
  switch (OperKod) {
    case ObRecv:
      add(b.pk, kol);
      b.name = zt.name().left(120);
      break;
    case ObRecvBefore:
      add(b.ok, kol);
      b.name = zt.name().left(120);
      break;
    case ObExp:
      // Goods leaving at another price are first revalued into the target row and leave from
      // there. For 3 pieces going from 100 to 120, row 100 gets dk -3, and row 120 gets dk +3 and
      // rk 3, which cancel in its closing stock. With one row, rk alone changes.
      if (i1 == i2) {
        add(a.rk, kol);
        units(a);
      } else {
        add(a.dk, -kol);
        add(b.dk, kol);
        add(b.rk, kol);
        units(a);
        units(b);
      }
      break;
    case ObExpBefore:
      // The target row would gain and lose the same quantity before the period, so the source row
      // alone is reduced.
      add(a.ok, -kol);
      units(a);
      break;
    case ObReval:
      // When both prices fall into one row, the two additions cancel and its dk does not change.
      add(a.dk, -kol);
      add(b.dk, kol);
      break;
    case ObRevalBefore:
      add(a.ok, -kol);
      add(b.ok, kol);
      break;
    case ObReserved:
      // The sign divides the reserve: +4 adds 4 to r_kol, and -4 adds 4 to rr_kol.
      if (kol > 0)
        add(b.r_kol, kol);
      else
        add(b.rr_kol, -kol);
      break;
    case ObReservedBefore: add(b.ro_kol, kol); break;
    default: break;
  }
}

void TObVedomDivCen::Clear() {
  auto small = [](double v) { return std::fabs(v) <= 0.0001; };
  std::vector<std::unique_ptr<TRepObVed>> kept;
  kept.reserve(StGRep.size());
  for (auto& r : StGRep) {
    // A row goes when all four quantities are within 0.0001 of zero. Opening stock 5 with expense
    // 5 stays although it closes at zero, while a row holding nothing but reserve goes.
    const auto& d = static_cast<const TRepObVedDC&>(*r);
    if (!(small(d.pk) && small(d.rk) && small(d.ok) && small(d.dk))) kept.push_back(std::move(r));
  }
  if (progress) progress(7, 100);
  sortRows(kept);
  StGRep = std::move(kept);
  // Dropping and sorting have moved the rows, so the old positions would lead FindDC to the wrong
  // goods.
  reindex();
}

void TObVedomDivCen::reindex() {
  byCode_.clear();
  for (int i = 0; i < int(StGRep.size()); ++i) byCode_[TruncInt32(StGRep[size_t(i)]->nn)].push_back(i);
}

void TObVedomDivCen::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("obved02-") + ComponentName + QStringLiteral(".txt");
  const KlientSource* ks = klientSource();
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << QStringLiteral(" Оборотно-сальдовая ведомость ") + QStringLiteral(" по учетному счету ") +
             (ks ? ks->NameKS(p.h) : QString()) + QLatin1Char('/') + QString::number(p.h) + QLatin1Char('/');
  out << QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  if (FSelPst)
    out << QStringLiteral(" только товары поставщика ") + (ks ? ks->NameKS(p.k) : QString()) + QStringLiteral(" /") +
               QString::number(p.k) + QStringLiteral("/.");
  out << QString() << QString();
  auto r10 = [](const QString& s) { return s.rightJustified(10); };
  auto r11 = [](const QString& s) { return s.rightJustified(11); };
  const QString b11(11, QLatin1Char(' '));
  QString h1 = QStringLiteral("Наименование      ").rightJustified(30);
  QString h2(30, QLatin1Char(' '));
  if (CBoxZC) h1 += b11, h2 += r11(QStringLiteral("зак.цена"));
  if (CBoxRC) h1 += b11, h2 += r11(QStringLiteral("розн.цена"));
  for (const char* cap : {"Нач.ост.", "Приход", "Расход", "Переоценка", "Кон.ост."}) {
    const QString c = QString::fromUtf8(cap);
    h1 += r10(c);
    h2 += r10(QStringLiteral("кол-во"));
    if (CBoxDopKol) h1 += r10(c), h2 += r10(QStringLiteral("кол-во МП"));
    if (CBoxZC) h1 += r11(c), h2 += r11(QStringLiteral("зак.сумма"));
    if (CBoxRC) h1 += r11(c), h2 += r11(QStringLiteral("розн.сумма"));
  }
  out << h1 << h2 << QString() << QString();
  // Totals per group: quantity, purchase value, accounting value.
  long double tq[5] = {}, tz[5] = {}, tu[5] = {};
  const int n = int(StGRep.size());
  for (int i = 0; i < n; ++i) {
    const TRepObVedDC& r = RowDC(i);
    if (progress && i % 256 == 0) progress(8, i * 100 / n);
    QString s = NameCell(r.name);
    if (CBoxZC) s += S(r.zcen);
    if (CBoxRC) s += S(r.rcen);
    const double q[5] = {r.ok, r.pk, r.rk, r.dk, Closing(r)};
    for (int g = 0; g < 5; ++g) {
      s += Q(q[g]);
      // A mip of 0 counts as 1, which avoids a division by zero: 24 pieces with mip 6 print as 4,
      // with mip 0 as 24.
      if (CBoxDopKol) s += Q(q[g] / (r.mip != 0 ? r.mip : 1));
      if (CBoxZC) s += S(r.zcen * q[g]);
      if (CBoxRC) s += S(r.rcen * q[g]);
      // The closing group is left out of the running totals and derived from the other four after
      // the loop.
      if (g < 4) {
        tq[g] += q[g];
        tz[g] += static_cast<long double>(r.zcen) * q[g];
        tu[g] += static_cast<long double>(r.rcen) * q[g];
      }
    }
    out << s;
  }
  // Opening plus receipts minus expenses plus revaluation, where revaluation has its own sign: 10
  // + 5 - 4 + 1 = 12.
  tq[4] = tq[0] + tq[1] - tq[2] + tq[3];
  tz[4] = tz[0] + tz[1] - tz[2] + tz[3];
  tu[4] = tu[0] + tu[1] - tu[2] + tu[3];
  out << QString();
  QString tot(30, QLatin1Char(' '));
  if (CBoxZC) tot += b11;
  if (CBoxRC) tot += b11;
  for (int g = 0; g < 5; ++g) {
    tot += Q(R48(tq[g]));
    // No total is kept for this column; the blanks hold its place so the sums after it stay
    // aligned.
    if (CBoxDopKol) tot += QString(10, QLatin1Char(' '));
    if (CBoxZC) tot += S(R48(tz[g]));
    if (CBoxRC) tot += S(R48(tu[g]));
  }
  out << tot << QString() << QString();
  writeAndLoad(out);
  // Has to come before the rows are cleared, because the grid is filled from StGRep. Afterwards
  // the text and the grid remain, but the rows have to be built again for another Print.
  VideoGrid();
  StGRep.clear();
  byCode_.clear();
}

void TObVedomDivCen::VideoGrid() {
  StGrid.clear();
  const int n = int(StGRep.size());
  // Two heading rows and 20 columns: 5 for the good and its prices, then 5 groups of 3. The grid
  // has both price sums whatever the check boxes say, unlike the printed sheet.
  StGrid.resize(n + 2, 20);
  StGrid.fixedCols = 3;
  // Without data rows no row is fixed, though the two heading rows are still there.
  StGrid.fixedRows = n > 0 ? 2 : 0;
  const char* top[] = {"Сек.", "Код", "Наименование", "Зак.цена", "Учет.цена"};
  const int widths[] = {20, 40, 170, 70, 70};
  for (int c = 0; c < 5; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(top[c]);
    StGrid.widthsPx.push_back(widths[c]);
  }
  const char* groups[] = {"Нач.ост.", "Приход", "Расход", "Переоценка", "Кон.ост."};
  const char* sub[] = {"кол-во", "зак.сумма", "учет.сумма"};
  for (int g = 0; g < 5; ++g)
    for (int k = 0; k < 3; ++k) {
      // Group g starts at column 5 + 3g, so the purchase sum of the fourth group (g = 3, k = 1) is
      // in column 15. The widths are appended in this same left-to-right order and would fall on
      // other columns if the loops were swapped.
      StGrid.cell(5 + g * 3 + k, 0) = QString::fromUtf8(groups[g]);
      StGrid.cell(5 + g * 3 + k, 1) = QString::fromUtf8(sub[k]);
      StGrid.widthsPx.push_back(70);
    }
  auto q = [](double v) { return FmtKolZero(10, KolDigits2(v), QStringLiteral("- "), v); };
  auto s = [](double v) { return FmtKolZero(11, 2, QStringLiteral("- "), v); };
  for (int i = 0; i < n; ++i) {
    const TRepObVedDC& r = RowDC(i);
    const int row = i + 2;
    StGrid.cell(0, row) = QString::asprintf(" %2d", int(r.sek));
    StGrid.cell(1, row) = QString::asprintf(" %5d", TruncInt32(r.nn));
    StGrid.cell(2, row) = TrimStrMode(r.name, 5);
    StGrid.cell(3, row) = QString::asprintf(" %10.2f", r.zcen);
    StGrid.cell(4, row) = QString::asprintf(" %10.2f", r.rcen);
    const double qs[5] = {r.ok, r.pk, r.rk, r.dk, Closing(r)};
    for (int g = 0; g < 5; ++g) {
      StGrid.cell(5 + g * 3, row) = q(qs[g]);
      StGrid.cell(6 + g * 3, row) = s(r.zcen * qs[g]);
      StGrid.cell(7 + g * 3, row) = s(r.rcen * qs[g]);
    }
  }
}

}  // namespace lmw::reports
