/*
 * Keeps the rules for a grid where one row stands for a goods code and its group (s) and facet
 * (sub_gr) are changed. Typed values wait in the row's CenSel and KolSel while row.b holds the
 * current ones. TakeGrupText fills them, CopyGrupToCard or SaveGrupSql stores them, and GrupSaved
 * then moves them into row.b. GrupWriter and GrupSqlPasses read row.b, so a new value reaches the
 * documents through them once GrupSaved has run for the row.
 */
#include "goods/editors/GroupAttrs.h"

#include <functional>
#include <unordered_map>

#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "base/text/TextConv.h"
#include "common/StGCollect.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Trade.h"

namespace lmw::goods {

// The smallest Nom may come after a larger one, so one pass settles it per code before the next
// frees anything. With Nom 7, 3, 5 under one code the map ends at 3, and the rows with 7 and 5 go.
void KeepFirstRowPerCode(TStGCollect& g) {
  std::unordered_map<int32_t, int32_t> first;
  for (int i = 0; i < g.Count(); ++i) {
    const TBzElem* e = g.As<TBzElem>(i);
    auto [it, added] = first.emplace(AttrCode(e->b), e->Nom);
    if (!added && e->Nom < it->second) it->second = e->Nom;
  }
  // Runs backwards so that freeing row i does not shift the rows still to be visited.
  for (int i = g.Count() - 1; i >= 0; --i) {
    const TBzElem* e = g.As<TBzElem>(i);
    if (first[AttrCode(e->b)] != e->Nom) g.AtFree(i);
  }
}

QString GrupCellText(const TBzElem& e, int col) {
  // A new value shows only in a marked row and above 0; otherwise the cell is blank.
  const auto fresh = [&](double v) {
    return e.KeySel && v > 0 ? FormatFixed(9, 0, v, DefaultFormatSettings(), true) : QString();
  };
  switch (col) {
    case 2: return QString::asprintf("%9d", e.b.s());
    case 3: return fresh(e.CenSel);
    case 4: return QString::asprintf("%9d", e.b.sub_gr());
    case 5: return fresh(e.KolSel);
    case 6: return e.More().DopGr1;
    case 7: return e.More().DopGr2;
    case 8: return e.More().DopGr3;
  }
  return {};
}

void TakeGrupText(TBzElem& e, int col, const QString& text) {
  if (col == 3 || col == 5) {
    int32_t v = 0;
    if (!ReadWholeNumber(text.trimmed(), v)) return;
    (col == 3 ? e.CenSel : e.KolSel) = v;
    // The typed number is kept even when it equals the current one. With group 12, typing 15 and
    // then 12 leaves CenSel at 12 in a row that stays marked.
    if (v != (col == 3 ? e.b.s() : e.b.sub_gr())) e.KeySel = true;
    return;
  }
  QString* field = col == 6 ? &e.EditMore().DopGr1 : col == 7 ? &e.EditMore().DopGr2 : col == 8 ? &e.EditMore().DopGr3 : nullptr;
  if (!field) return;
  const QString t = text.trimmed();
  if (t == *field) return;
  *field = t.left(50);
  e.KeySel = true;
}

bool GrupSavable(double v) { return v >= 1 && v <= 199; }

void CopyGrupToCard(const TBzElem& row, Baz& rec) {
  // Group and facet are judged apart: CenSel 15 with KolSel 0 sets the group and leaves the
  // record's facet as it was. The range check also makes the cast to uint8_t lossless.
  if (GrupSavable(row.CenSel)) rec.setS(static_cast<uint8_t>(row.CenSel));
  if (GrupSavable(row.KolSel)) rec.setSub_gr(static_cast<uint8_t>(row.KolSel));
}

void GrupSaved(TBzElem& row) { CopyGrupToCard(row, row.b); }

namespace {

void setEverywhere(const QString& field, int32_t code, int32_t v) {
  TDmDocs& dm = DataModDocs();
  DataModGoods().UpdateBazaLong(field, code, v);
  DataModGoods().UpdateInitBazaLong(field, code, v);
  dm.UpdatePrhTlLong(field, code, v);
  dm.UpdateRePrTlLong(field, code, v);
  dm.UpdateVnkTlLong(field, code, v);
  dm.UpdateNklTlLong(field, code, v);
}

}  // namespace

void SaveGrupSql(const TBzElem& row, bool dopGr) {
  const int32_t code = AttrCode(row.b);
  if (GrupSavable(row.CenSel)) setEverywhere(QStringLiteral("s"), code, static_cast<int32_t>(row.CenSel));
  if (GrupSavable(row.KolSel)) setEverywhere(QStringLiteral("sub_gr"), code, static_cast<int32_t>(row.KolSel));
  if (dopGr) DataModTrade().UpdateDopGr(code, row.More().DopGr1.trimmed(), row.More().DopGr2.trimmed(), row.More().DopGr3.trimmed());
}

DocAttrWriter GrupWriter(const AttrCodeIndex& index) {
  // Holds the index by reference, so the index must outlive the returned writer. The outputs are
  // set after both checks pass: group 15 with facet 0 changes neither field of the record.
  const auto take = [&index](double code, uint8_t& s, uint8_t& sub) {
    const TBzElem* e = index.Find(code);
    if (!e) return false;
    const int g = e->b.s(), f = e->b.sub_gr();
    if (g < 1 || g > 200 || f < 1 || f > 200) return false;
    s = static_cast<uint8_t>(g);
    sub = static_cast<uint8_t>(f);
    return true;
  };
  return {[take](double code, Prihod_2& l) {
            uint8_t s = 0, sub = 0;
            if (!take(code, s, sub)) return false;
            l.setS(s);
            l.setSub_gr(sub);
            return true;
          },
          [take](double code, Baz& b) {
            uint8_t s = 0, sub = 0;
            if (!take(code, s, sub)) return false;
            b.setS(s);
            b.setSub_gr(sub);
            return true;
          }};
}

// The catalogue is the source here, so it is not among the passes, unlike in setEverywhere. A pass
// covers the whole grid before the next begins: 40 rows report 0..39 in each of the stages 1..5.
void GrupSqlPasses(const TStGCollect& g, const StageProgress& progress) {
  TDmDocs& docs = DataModDocs();
  using Update = std::function<void(const QString&, int32_t, int32_t)>;
  const Update passes[] = {
      [&docs](const QString& f, int32_t c, int32_t v) { docs.UpdatePrhTlLong(f, c, v); },
      [&docs](const QString& f, int32_t c, int32_t v) { docs.UpdateRePrTlLong(f, c, v); },
      [&docs](const QString& f, int32_t c, int32_t v) { docs.UpdateVnkTlLong(f, c, v); },
      [&docs](const QString& f, int32_t c, int32_t v) { docs.UpdateNklTlLong(f, c, v); },
      [](const QString& f, int32_t c, int32_t v) { DataModGoods().UpdateInitBazaLong(f, c, v); }};
  int stage = 0;
  for (const Update& u : passes) {
    ++stage;
    for (int i = 0; i < g.Count(); ++i) {
      if (progress) progress(i, g.Count(), stage, 5);
      const TBzElem* e = g.As<TBzElem>(i);
      const int32_t code = AttrCode(e->b);
      if (GrupSavable(e->b.s())) u(QStringLiteral("s"), code, e->b.s());
      if (GrupSavable(e->b.sub_gr())) u(QStringLiteral("sub_gr"), code, e->b.sub_gr());
    }
  }
}

}  // namespace lmw::goods
