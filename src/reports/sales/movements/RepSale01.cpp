/*
 * Builds stock, sales and incoming transfers per goods model and account, and serves them as table
 * cells. Work makes one row per model from the goods base, adds the opening quantities and then
 * posts receipts, invoices, transfers and production acts dated before the period's end. It
 * finishes with InVideo, which derives the columns, totals and filtered row list from those rows
 * and can be called again alone when the conditions change. Heading and Cell read only what
 * InVideo prepared.
 */
#include "reports/sales/movements/RepSale01.h"

#include <QFileInfo>
#include <algorithm>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "service/InitBaz.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

namespace {
// A document's account outside the arrays is skipped, never written past them.
bool inArrays(int32_t a) { return a >= 0 && a <= TRepSale01Run::kLastAccount; }
}  // namespace

void TRepSale01Run::Work() {
  // StGVideo points into StGRep, so both are emptied together, and before the storage check, which
  // leaves no rows after a refused run.
  StGRep.clear();
  StGVideo.clear();
  if (!salesRepStorage().ReadsDataFolder()) return;
  const TParamRec& p = ParamRec();
  DatB = EncodeDateSafe(p.db, p.mb, p.gb);
  DatE = EncodeDateSafe(p.de, p.me, p.ge);
  std::unordered_map<double, size_t> rowOf;
  {
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    const FileTable& ft = fileTable();
    if (progress) progress(1, 0);
    {
      // Record 0 is the goods base's placeholder, no goods card.
      RecordSpan<Baz> baza(ft.baza.path, SpanMode::Read);
      for (qint64 i = 1; i < baza.count(); ++i) {
        const Baz& b = baza.at(i);
        // The first card of a model makes the row and later duplicates are dropped. Adding 0.0
        // turns a negative zero into plain zero, so both forms share one key.
        if (rowOf.emplace(b.model() + 0.0, StGRep.size()).second) StGRep.push_back(TSlElem::CreateNew(b));
      }
    }
    std::stable_sort(StGRep.begin(), StGRep.end(),
                     [](const TSlElem& x, const TSlElem& y) { return x.b.name() < y.b.name(); });
    // Sorting moved the rows, so the positions are written anew. No row is added after this, which
    // keeps the pointers from row() valid for the rest of the run.
    for (size_t i = 0; i < StGRep.size(); ++i) rowOf[StGRep[i].b.model() + 0.0] = i;
    auto row = [&](double model) -> TSlElem* {
      auto it = rowOf.find(model + 0.0);
      return it == rowOf.end() ? nullptr : &StGRep[it->second];
    };
    if (progress) progress(2, 0);
    // The account loop stops at the smaller of the configured maximum and the last slot, so the
    // totals slot is not touched here.
    const int32_t last = std::min<int32_t>(globals().KSMax, kLastAccount);
    {
      TInitBazCollect init;
      init.Open(0);
      for (int i = 0; i < init.Count(); ++i) {
        Baz b;
        init.InitBzRec(i, b);
        TSlElem* r = row(b.model());
        if (!r) continue;
        for (int32_t a = 0; a <= last; ++a) {
          double kol = 0, z = 0, u = 0;
          init.ReadRecKolSum(b, a, init.GetID(i), kol, z, u);
          // Only the quantity is used; the two sums read along with it are dropped.
          r->KolOst[size_t(a)] += kol;
        }
      }
      init.Clos();
    }
    auto dayOf = [](const auto& h) { return EncodeDateSafe(h.d(), h.m(), h.g()); };
    HeaderGauge g3(progress, ft.pz_a.path, Prihod_1::kSize, 3, 6);
    forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& h, auto lines) {
      g3.next();
      // There is no lower date bound: stock is the opening quantity plus everything before DatE.
      // An opening 10, a receipt of 5 before the period and a sale of 3 within it leave 12, with 3
      // as sold.
      if (!counts(h) || dayOf(h) >= DatE || !inArrays(h.h())) return;
      for (const Prihod_2& t : lines())
        if (TSlElem* r = row(t.nn())) r->KolOst[size_t(h.h())] += t.kol();
    });
    HeaderGauge g4(progress, ft.nz_a.path, Naklad_1::kSize, 4, 6);
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
      g4.next();
      const TDateTime d = dayOf(h);
      if (!counts(h) || d >= DatE || !inArrays(h.h())) return;
      for (const Prihod_2& t : lines())
        if (TSlElem* r = row(t.nn())) {
          r->KolOst[size_t(h.h())] -= t.kol();
          if (d >= DatB) r->KolPr[size_t(h.h())] += t.kol();
        }
    });
    HeaderGauge g5(progress, ft.vz_a.path, Vdok_1::kSize, 5, 6);
    forEachDocument<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& h, auto lines) {
      g5.next();
      const TDateTime d = dayOf(h);
      if (!counts(h) || d >= DatE) return;
      for (const Prihod_2& t : lines())
        if (TSlElem* r = row(t.nn())) {
          // Each side is checked by itself, so a transfer with one account outside the arrays
          // still moves the other. A transfer within one account leaves its stock unchanged but
          // still counts as received.
          if (inArrays(h.hi())) r->KolOst[size_t(h.hi())] -= t.kol();
          if (inArrays(h.hp())) {
            r->KolOst[size_t(h.hp())] += t.kol();
            if (d >= DatB) r->KolRv[size_t(h.hp())] += t.kol();
          }
        }
    });
    HeaderGauge g6(progress, ft.wz_a.path, Work_1::kSize, 6, 6);
    // A store that never made a production act has none of its files.
    if (QFileInfo::exists(ft.wz_a.path))
      forEachDocument<Work_1>(ft.wz_a.path, ft.wt_a.path, [&](const Work_1& h, auto lines) {
        g6.next();
        if (!counts(h) || dayOf(h) >= DatE) return;
        const Prihod_2 tl = h.tl();
        // The finished item is posted before the check of hi(), so an act whose source account is
        // outside the arrays still adds its product.
        if (TSlElem* r = row(tl.nn()); r && inArrays(h.hp())) r->KolOst[size_t(h.hp())] += tl.kol();
        if (!inArrays(h.hi())) return;
        for (const Prihod_2& t : lines())
          if (TSlElem* r = row(t.nn())) r->KolOst[size_t(h.hi())] -= t.kol();
      });
  }
  InVideo();
}

void TRepSale01Run::InVideo() {
  StGVideo.clear();
  Columns.clear();
  static const char* const kHeads[] = {"1.перем./", "2.прод./", "3.ост./"};
  static const char* const kTotals[] = {"1.Всего перемещение", "2.Всего продажа", "3.Всего остаток"};
  const bool kinds[] = {KindRv, KindPr, KindOst};
  // Columns run account by account with the chosen kinds inside each, then the totals: two
  // accounts and three kinds give 6 + 3 columns, and ColCount() returns 11.
  for (const Account& a : ArrayIN)
    for (int k = 0; k < 3; ++k)
      if (kinds[k]) Columns.push_back({QString::fromUtf8(kHeads[k]) + a.name, k + 1, a.code});
  for (int k = 0; k < 3; ++k)
    if (kinds[k]) Columns.push_back({QString::fromUtf8(kTotals[k]), k + 1, kTotal});
  for (TSlElem& r : StGRep) {
    // The totals slot keeps its value between calls, so it must be zeroed or a second call would
    // add to the old totals.
    r.KolRv[kTotal] = r.KolPr[kTotal] = r.KolOst[kTotal] = 0;
    for (const Account& a : ArrayIN) {
      if (!inArrays(a.code)) continue;
      r.KolRv[kTotal] += r.KolRv[size_t(a.code)];
      r.KolPr[kTotal] += r.KolPr[size_t(a.code)];
      r.KolOst[kTotal] += r.KolOst[size_t(a.code)];
    }
    const int32_t sek = r.b.sek(), s = r.b.s();
    // The conditions combine: Sek 3 with GrNot 5 keeps cards whose sek() is 3 and whose s() is not
    // 5. Totals are already set for the rows left out.
    if (Sek != -1 && sek != Sek) continue;
    if (SekNot != -1 && sek == SekNot) continue;
    if (Gr != -1 && s != Gr) continue;
    if (GrNot != -1 && s == GrNot) continue;
    StGVideo.push_back(&r);
  }
}

QString TRepSale01Run::Heading(int col) const {
  if (col == 1) return QStringLiteral("Наименование товара");
  return col >= 2 && col < ColCount() ? Columns[size_t(col - 2)].head : QString();
}

// Neither index is checked: row must be below StGVideo.size() and col below ColCount(), counted
// from 0.
QString TRepSale01Run::Cell(int row, int col) const {
  const TSlElem& r = *StGVideo[size_t(row)];
  if (col == 0) return QString::number(row + 1);
  if (col == 1) return r.b.name();
  const Column& c = Columns[size_t(col - 2)];
  const auto& v = c.kind == 1 ? r.KolRv : c.kind == 2 ? r.KolPr : r.KolOst;
  return FmtKolZero(8, 2, QStringLiteral("- "), v[size_t(c.index)]);
}

}  // namespace lmw::reports
