/*
 * Edits, loads and saves codes 1 and 2, the certificate entry and the unit of a goods row, and
 * builds the writers that carry the codes and the unit into stored documents. The setters tell the
 * caller whether the text differed and leave KeySel alone, while ArtLoadFile marks the rows
 * itself. Texts are cut to the field's length when set and again when copied into a card.
 */
#include "goods/editors/CodesUnits.h"

#include "base/text/TextConv.h"
#include "common/StGCollect.h"
#include "db/dm/Goods.h"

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
  // Past this check the column is 2, 3 or 4, so the default branch below can only mean column 4.
  if (col < 2 || col > 4 || text == ArtText(b, col)) return false;
  switch (col) {
    case 2: b.setName5(text.left(30)); break;
    case 3: b.setName51(text.left(20)); break;
    default: b.setName_fs(text.left(100)); break;
  }
  return true;
}

void ArtLoadFile(TStGCollect& g, const QString& path, bool onlyEmpty) {
  const AttrRowsByCode rows(g);
  ReadAttrFile(path, [&](int32_t code, const QString& line) {
    const QString c1 = GetSemicolonField(line, 2), c2 = GetSemicolonField(line, 3);
    for (TBzElem* e : rows.Of(code)) {
      // The two codes are decided separately, and an empty field never clears one: "1205;A7;;"
      // sets code 1 of goods 1205 to A7 and leaves code 2 as it was.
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
  DataModGoods().UpdateBazaString(QStringLiteral("name5"), code, row.b.name5());
  DataModGoods().UpdateBazaString(QStringLiteral("name51"), code, row.b.name51());
  DataModGoods().UpdateBazaString(QStringLiteral("name_fs"), code, row.b.name_fs());
}

namespace {

// Codes 1 (trimmed) and 2 of a row, cut, as the pass writes them.
struct ArtCodes {
  QString c1, c2;
};

// Answers true whenever a row was found, even if the record already held the same codes, so such a
// record is written back as well. A blank code leaves the record's own value in place.
template <class R>
bool putArt(const ArtCodes* v, R& r) {
  if (!v) return false;
  if (!v->c1.isEmpty()) r.setName5(v->c1);
  if (!v->c2.isEmpty()) r.setName51(v->c2);
  return true;
}

}  // namespace

DocAttrWriter ArtWriter(const TStGCollect& g) {
  auto index = std::make_shared<AttrCodeIndex>(g, AttrCodeIndex::ExactModel, AttrCodeIndex::FirstRow);
  auto codes = std::make_shared<std::vector<ArtCodes>>();
  codes->reserve(static_cast<size_t>(g.Count()));
  for (int i = 0; i < g.Count(); ++i) {
    const Baz& b = g.As<TBzElem>(i)->b;
    codes->push_back({b.name5().trimmed().left(30), b.name51().left(20)});
  }
  // The shared pointers are captured by value, so the index and the codes live as long as the
  // returned functions. The list is not changed after this point, which keeps the returned pointer
  // valid.
  auto find = [index, codes](double code) -> const ArtCodes* {
    const int i = index->FindRow(code);
    if (i < 0) return nullptr;
    const ArtCodes& v = (*codes)[static_cast<size_t>(i)];
    // Only the first row of a code is looked at: when both its codes are empty nothing is written,
    // even if a later row of that code has them.
    return v.c1.isEmpty() && v.c2.isEmpty() ? nullptr : &v;
  };
  return {[find](double code, Prihod_2& l) { return putArt(find(code), l); },
          [find](double code, Baz& b) { return putArt(find(code), b); }};
}

bool SetMeraText(Baz& b, const QString& text) {
  if (text == b.name7()) return false;
  b.setName7(text.left(10));
  return true;
}

void CopyMeraToCard(const TBzElem& row, Baz& rec) { rec.setName7(row.b.name7().left(10)); }

void SaveMeraSql(const TBzElem& row) {
  DataModGoods().UpdateBazaString(QStringLiteral("name7"), AttrCode(row.b), row.b.name7());
}

DocAttrWriter MeraWriter(const TStGCollect& g) {
  // The units taken once, trimmed and cut: the pass looks up every record of
  // eight files. The first row of a code counts; a blank unit writes nothing.
  std::vector<QString> units;
  units.reserve(static_cast<size_t>(g.Count()));
  // One entry per row, blank or not, so that unit i belongs to grid row i.
  for (int i = 0; i < g.Count(); ++i) units.push_back(g.As<TBzElem>(i)->b.name7().trimmed().left(10));
  return TextAttrWriter(std::make_shared<AttrCodeIndex>(g, AttrCodeIndex::ExactModel, AttrCodeIndex::FirstRow), units,
                        &Prihod_2::setName7, &Baz::setName7);
}

}  // namespace lmw::goods
