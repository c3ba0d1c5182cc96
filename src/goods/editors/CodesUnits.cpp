#include "goods/editors/CodesUnits.h"

#include "base/TextConv.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"

namespace lmw::goods {

QString ArtText(const Baz& b, int col) {
  switch (col) {
    case 2: return b.name5();
    case 3: return b.name51();
    case 4: return b.name_fs();
    default: return {};
  }
}

bool SetArtText(Baz& b, int col, const QString& text) {
  if (col < 2 || col > 4 || text == ArtText(b, col)) return false;
  switch (col) {
    case 2: b.setName5(text.left(30)); break;
    case 3: b.setName51(text.left(20)); break;
    default: b.setName_fs(text.left(100)); break;
  }
  return true;
}

void ArtLoadFile(TStGCollect& g, const QString& path, bool onlyEmpty) {
  ReadAttrFile(path, [&](int32_t code, const QString& line) {
    const QString c1 = GetSemicolonField(line, 2), c2 = GetSemicolonField(line, 3);
    for (TBzElem* e : AttrRowsOfCode(g, code)) {
      if (!c1.isEmpty() && !(onlyEmpty && !e->b.name5().trimmed().isEmpty())) {
        e->b.setName5(c1.left(30));
        e->KeySel = true;
      }
      if (!c2.isEmpty() && !(onlyEmpty && !e->b.name51().trimmed().isEmpty())) {
        e->b.setName51(c2.left(20));
        e->KeySel = true;
      }
    }
  });
}

void CopyArtToCard(const TBzElem& row, Baz& rec) {
  rec.setName5(row.b.name5().left(30));
  rec.setName51(row.b.name51().left(20));
  rec.setName_fs(row.b.name_fs().left(100));
}

void SaveArtSql(const TBzElem& row) {
  const int32_t code = AttrCode(row.b);
  DataMod().UpdateBazaString(QStringLiteral("name5"), code, row.b.name5());
  DataMod().UpdateBazaString(QStringLiteral("name51"), code, row.b.name51());
  DataMod().UpdateBazaString(QStringLiteral("name_fs"), code, row.b.name_fs());
}

namespace {

template <class R>
bool putArt(const TBzElem* e, R& r) {
  if (!e) return false;
  bool changed = false;
  if (const QString c1 = e->b.name5().trimmed(); !c1.isEmpty()) {
    r.setName5(c1.left(30));
    changed = true;
  }
  if (const QString c2 = e->b.name51().trimmed(); !c2.isEmpty()) {
    r.setName51(c2.left(20));
    changed = true;
  }
  return changed;
}

template <class R>
bool putMera(const TBzElem* e, R& r) {
  if (!e) return false;
  const QString m = e->b.name7().trimmed();
  if (m.isEmpty()) return false;
  r.setName7(m.left(10));
  return true;
}

}  // namespace

DocAttrWriter ArtWriter(const TStGCollect& g) {
  auto index = std::make_shared<AttrCodeIndex>(g, AttrCodeIndex::ExactModel, AttrCodeIndex::FirstRow);
  return {[index](double code, Prihod_2& l) { return putArt(index->Find(code), l); },
          [index](double code, Baz& b) { return putArt(index->Find(code), b); }};
}

bool SetMeraText(Baz& b, const QString& text) {
  if (text == b.name7()) return false;
  b.setName7(text.left(10));
  return true;
}

void CopyMeraToCard(const TBzElem& row, Baz& rec) { rec.setName7(row.b.name7().left(10)); }

void SaveMeraSql(const TBzElem& row) {
  DataMod().UpdateBazaString(QStringLiteral("name7"), AttrCode(row.b), row.b.name7());
}

DocAttrWriter MeraWriter(const TStGCollect& g) {
  auto index = std::make_shared<AttrCodeIndex>(g, AttrCodeIndex::ExactModel, AttrCodeIndex::FirstRow);
  return {[index](double code, Prihod_2& l) { return putMera(index->Find(code), l); },
          [index](double code, Baz& b) { return putMera(index->Find(code), b); }};
}

}  // namespace lmw::goods
