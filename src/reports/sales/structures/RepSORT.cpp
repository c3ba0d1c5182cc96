/*
 * Works out, for one account, the stock of goods at two dates and the quantity sold in a separate
 * sales period, with a row for each pair of item number and price. Work starts from the initial
 * stock and replays receipts, transfers, production acts and invoices over it under one read lock.
 * DelNulRec then drops empty rows and sorts by group, on which the subtotals of PrintRep depend.
 * Rows are found through an index of positions in StGRep, so it must be rebuilt whenever the rows
 * move.
 */
#include "reports/sales/structures/RepSORT.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/KeyBits.h"
#include "base/NumberText.h"
#include "model/RowHelpers.h"
#include "base/SmallProcs.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "service/InitBaz.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

namespace {

// Closes the initial stock at the end of its block, also when reading a record raises an error.
struct SortInitBazClosed {
  ~SortInitBazClosed() { CloseInitBaz(); }
};

// Unreadable text raises an error that quotes it, so the run stops instead of reporting on a wrong
// period.
TDateTime sortSalesDate(const QString& text) {
  const std::optional<QDate> d = ReadRepDate(text);
  if (!d) throw std::invalid_argument(QStringLiteral("\"%1\" - неверная дата").arg(text.trimmed()).toStdString());
  return fromQDate(*d);
}

// A whole quantity without decimals, else two.
QString sortKol(double v) { return num(9, KolDigits2(v), v); }

}  // namespace

// The price is spread before it is mixed in. With a plain exclusive or, item 5 at price 7 would
// collide with item 7 at price 5, and pairs of equal numbers would all give zero.
size_t TRepSORTRun::KeyHash::operator()(const Key& k) const {
  return spreadBits(realKeyBits(k.nn) ^ spreadBits(realKeyBits(k.cen)));
}

// The same item at 10.00 and at 12.00 makes two rows. The reference returned is good until the
// next lookup that adds a row, as the vector may then move.
TRepSORT& TRepSORTRun::FindRecTl(const Prihod_2& t, double cen) {
  // Adding 0.0 turns a negative zero into a plain one; the two compare equal but differ in their
  // bits. The index keeps a position and not a pointer because the rows themselves move when the
  // vector grows.
  auto [slot, fresh] = index_.emplace(Key{t.nn() + 0.0, cen + 0.0}, uint32_t(StGRep.size()));
  if (fresh) StGRep.push_back(TRepSORT::Create01(t, cen));
  return StGRep[*slot];
}

// The card's model number takes the place of the line's nn in the same index, so initial stock and
// document lines meet in one row.
TRepSORT& TRepSORTRun::FindRecBz(const Baz& b, double cen) {
  auto [slot, fresh] = index_.emplace(Key{b.model() + 0.0, cen + 0.0}, uint32_t(StGRep.size()));
  if (fresh) StGRep.push_back(TRepSORT::Create02(b, cen));
  return StGRep[*slot];
}

void TRepSORTRun::Work() {
  PrintFN = QStringLiteral("rep_sort-") + ComponentName + QStringLiteral(".txt");
  StGRep.clear();
  index_.reset();
  Text.clear();
  // The store's files only: refused in SQL mode.
  if (!salesRepStorage().ReadsDataFolder()) return;
  TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  // Read before the copy and the lock are taken, so a wrong date ends the run without having held
  // them.
  datsb = sortSalesDate(MEDataBS);
  datse = sortSalesDate(MEDataES);
  // The report needs one definite account, so "all" is replaced by the default one, in the shared
  // conditions too.
  if (p.h == -1) SetRepAccount(p, globals().DefShSkl, {});
  Sh = p.h;
  // An operator without this extra right gets accounting prices whatever was chosen in the window.
  CodeCen = shell::CurrentOperDopRight(31) ? ComBoxCen : 0;
  auto lineCen = [&](const Prihod_2& t) { return CodeCen == 1 ? t.cz() : t.cen(); };
  {
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    if (progress) progress(1, 0);
    OpenInitBaz(0);
    {
      SortInitBazClosed closed;
      TInitBazCollect& c = *CurInitBaz();
      for (int i = 0; i < c.Count(); ++i) {
        Baz b;
        c.InitBzRec(i, b);
        double q = 0, z = 0, u = 0;
        c.ReadRecKolSum(b, Sh, c.GetID(i), q, z, u);
        TRepSORT& r = FindRecBz(b, CodeCen == 1 ? b.z_c() : b.p_c());
        // The initial stock enters both balances, and the documents then shift them. Starting from
        // 10, a receipt of 5 before datb and 3 sold between datb and date give 15 at the start and
        // 12 at the end.
        r.OstKolB += q;
        r.OstKolE += q;
      }
    }
    const FileTable& ft = fileTable();
    auto dayOf = [](const auto& h) { return EncodeDateSafe(h.d(), h.m(), h.g()); };
    // A movement before datb changes both balances, a later one the closing balance alone. The
    // callers have already dropped documents dated date or later.
    auto move = [&](TRepSORT& r, TDateTime d, double k) {
      if (d < datb) r.OstKolB += k;
      r.OstKolE += k;
    };
    HeaderGauge g2(progress, ft.pz_a.path, Prihod_1::kSize, 2, 8);
    forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& h, auto lines) {
      g2.next();
      const TDateTime d = dayOf(h);
      if (!counts(h) || h.h() != Sh || d >= date) return;
      for (const Prihod_2& t : lines()) move(FindRecTl(t, lineCen(t)), d, t.kol());
    });
    HeaderGauge g3(progress, ft.vz_a.path, Vdok_1::kSize, 3, 8);
    forEachDocument<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& h, auto lines) {
      g3.next();
      const TDateTime d = dayOf(h);
      if (!counts(h) || (h.hi() != Sh && h.hp() != Sh) || d >= date) return;
      for (const Prihod_2& t : lines()) {
        // Two separate tests, since the account can be on the giving or the receiving side, and a
        // document naming it on both must do both movements.
        if (h.hi() == Sh) move(FindRecTl(t, lineCen(t)), d, -t.kol());
        // The receiving side books the goods at czg, not at the cen of the giving side, so one
        // line can touch two price rows.
        if (h.hp() == Sh) move(FindRecTl(t, CodeCen == 1 ? t.cz() : t.czg()), d, t.kol());
      }
    });
    HeaderGauge g4(progress, ft.wz_a.path, Work_1::kSize, 4, 8);
    // A store that never made a production act has none of its files.
    if (QFileInfo::exists(ft.wz_a.path))
      forEachDocument<Work_1>(ft.wz_a.path, ft.wt_a.path, [&](const Work_1& h, auto lines) {
        g4.next();
        const TDateTime d = dayOf(h);
        if (!counts(h) || d >= date) return;
        // An act brings its own item t into account hp and takes its lines out of account hi. As
        // the two may differ, the account is tested for each part and not for the whole act.
        if (h.hp() == Sh) {
          const Prihod_2 t = h.tl();
          move(FindRecTl(t, lineCen(t)), d, t.kol());
        }
        if (h.hi() == Sh)
          for (const Prihod_2& t : lines()) move(FindRecTl(t, lineCen(t)), d, -t.kol());
      });
    HeaderGauge g5(progress, ft.nz_a.path, Naklad_1::kSize, 5, 8);
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
      g5.next();
      const TDateTime d = dayOf(h);
      // The sales period may run past the stock period, so an invoice is skipped just when it is
      // later than both. With date on 1 April and datse on 1 May, an invoice of 10 April adds to
      // SaleKol and leaves the balances alone. Earlier ones are never skipped, as they lower the
      // stock.
      if (!counts(h) || h.h() != Sh || (d >= date && d >= datse)) return;
      for (const Prihod_2& t : lines()) {
        TRepSORT& r = FindRecTl(t, lineCen(t));
        if (d < datb) r.OstKolB -= t.kol();
        if (d < date) r.OstKolE -= t.kol();
        if (d >= datsb && d < datse) r.SaleKol += t.kol();
        // Group and name follow the last invoice line read for this row, and this group decides
        // where the row is printed.
        r.Gr = t.s();
        r.Name = t.name().left(80);
      }
    });
  }
  if (progress) progress(7, 100);
  DelNulRec();
  PrintRep();
}

// Drops rows whose balances and sales are all zero, such as goods received and sold out before
// datb. The rest are ordered by group, then name.
void TRepSORTRun::DelNulRec() {
  auto nil = [](double v) { return std::fabs(v) <= 0.0001; };
  std::vector<TRepSORT> kept;
  for (TRepSORT& r : StGRep)
    if (!nil(r.OstKolB) || !nil(r.OstKolE) || !nil(r.SaleKol)) kept.push_back(std::move(r));
  std::stable_sort(kept.begin(), kept.end(), [](const TRepSORT& a, const TRepSORT& b) {
    if (a.Gr != b.Gr) return a.Gr < b.Gr;
    return a.Name < b.Name;
  });
  StGRep = std::move(kept);
  // The old positions no longer match after the sort, so the index is built again from the kept
  // rows.
  index_.reset();
  for (uint32_t i = 0; i < StGRep.size(); ++i) index_.emplace(Key{StGRep[i].NN + 0.0, StGRep[i].SaleCen + 0.0}, i);
}

// Prints the rows in one pass and closes a group when the next row has another code. This works
// because equal groups stand together; unsorted rows would split a group into several headings.
void TRepSORTRun::PrintRep() {
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Отчет о продажах с ") + DateToShortStr(datsb) + QStringLiteral(" по ") +
             DateToShortStr(datse) + QStringLiteral(" и остатках на ") + DMYToStr(p.db, p.mb, p.gb) +
             QStringLiteral(" и ") + DMYToStr(p.de, p.me, p.ge) + QStringLiteral(" для розничной торговли.");
  out << QStringLiteral(" по учетному счету ") + NameKl(Sh, false) + QLatin1Char('/') + QString::number(Sh) +
             QLatin1Char('/');
  if (!GrSet.empty()) {
    out << QStringLiteral(" только товары из групп ");
    for (int g = 1; g <= 200; ++g) {
      const TGrupName& e = namedLists().GrupNames[size_t(g - 1)];
      if (GrSet.count(g) && e.inUse()) out << QLatin1Char(' ') + e.Name() + QLatin1Char('/') + QString::number(g) + QLatin1Char('/');
    }
  }
  out << (CodeCen == 1 ? QStringLiteral(" * закупочные цены ") : QStringLiteral(" * учетные цены ")) << QString();
  out << right(7, QStringLiteral("Код ")) + right(50, QStringLiteral("Наименование         ")) +
             right(9, QStringLiteral("    Цена")) + right(9, QStringLiteral("Нач.ост.")) + right(9, QStringLiteral("   Сумма")) +
             right(9, QStringLiteral("Кон.ост.")) + right(9, QStringLiteral("   Сумма")) + right(9, QStringLiteral(" Продажа")) +
             right(9, QStringLiteral("   Сумма"));
  double gb = 0, ge = 0, gs = 0, tb = 0, te = 0, ts = 0;
  // 66 covers code (7), name (50) and price (9); each 18 spans a quantity and its sum, which puts
  // the subtotal under the sum.
  auto subtotal = [&] {
    out << right(66, QStringLiteral("Итого по группе :       ")) + num(18, 2, gb) + num(18, 2, ge) + num(18, 2, gs);
  };
  bool first = true;
  int32_t lastGr = 0;
  for (const TRepSORT& r : StGRep) {
    // An empty GrSet means no filter. Rows left out here are missing from the grand total as well.
    if (!GrSet.empty() && !GrSet.count(r.Gr)) continue;
    // The flag is needed because 0 can be a real group code, and lastGr alone would then miss the
    // first heading.
    if (first || r.Gr != lastGr) {
      if (!first) subtotal();
      const QString name = r.Gr >= 1 && r.Gr <= 200 ? namedLists().GrupNames[size_t(r.Gr - 1)].Name() : QString();
      out << QString() << (QStringLiteral(" *** ") + name).left(45);
      gb = ge = gs = 0;
      first = false;
      lastGr = r.Gr;
    }
    out << right(6, QString::number(TruncInt32(r.NN))) + QLatin1Char(' ') + r.Name.leftJustified(50, QLatin1Char(' '), true) +
               num(9, 2, r.SaleCen) + sortKol(r.OstKolB) + num(9, 2, r.OstKolB * r.SaleCen) + sortKol(r.OstKolE) +
               num(9, 2, r.OstKolE * r.SaleCen) + sortKol(r.SaleKol) + num(9, 2, r.SaleKol * r.SaleCen);
    gb += r.OstKolB * r.SaleCen, ge += r.OstKolE * r.SaleCen, gs += r.SaleKol * r.SaleCen;
    tb += r.OstKolB * r.SaleCen, te += r.OstKolE * r.SaleCen, ts += r.SaleKol * r.SaleCen;
  }
  // The loop closes a group when the next one begins, so the last group is closed here.
  subtotal();
  out << right(66, QStringLiteral("          Итого :       ")) + num(18, 2, tb) + num(18, 2, te) + num(18, 2, ts);
  out << QString() << QString();
  // The lines stay in Text after the run, besides the file in the temporary folder.
  Text = out;
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
