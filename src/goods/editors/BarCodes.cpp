/*
 * Fills, exchanges and stores the unit and package barcodes of goods rows. Generating a code or
 * loading a file changes the grid rows in memory and marks them with KeySel; the values then reach
 * the goods file through CopyBarCodesToCard or the database through SaveBarCodesSql. Stored
 * documents get them in two ways: SetBarCodesInDocs goes through headers and lines itself, while
 * Name6Writer only builds the writer for the shared walk. Both find the row by goods code, but
 * where a code has several rows the first wins in one and the last in the other.
 */
#include "goods/editors/BarCodes.h"

#include <QFile>

#include "base/text/CodePage.h"
#include "base/Ean13.h"
#include "base/messages/MessageCatalog.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "common/StGCollect.h"
#include "db/dm/Goods.h"
#include "goods/editors/MoreAttrs.h"
#include "platform/fs/IoError.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

namespace lmw::goods {

QString BarCodeOfColumn(const Baz& b, int col) {
  if (col == 4 || col == 5) return b.name61();
  if (col == 6 || col == 7) return b.name62();
  return b.name6();
}

bool GenerateRowBarCode(TBzElem& e) {
  const QString code = GenBarCode13(e.b.size_code(), e.b.model());
  if (code.isEmpty()) return false;
  e.b.setName6(code);
  e.KeySel = true;
  return true;
}

int GenerateAllBarCodes(TStGCollect& g) {
  int n = 0;
  for (int i = 0; i < g.Count(); ++i) {
    TBzElem* e = g.As<TBzElem>(i);
    // The blank test comes first, so an existing barcode is never regenerated. A row whose code
    // cannot be built stays blank and is not counted.
    if (e->b.name6().trimmed().isEmpty() && GenerateRowBarCode(*e)) ++n;
  }
  return n;
}

int SetCodesOnEmptyBarCodes(TStGCollect& g) {
  return SetCodesOnEmpty(
      g, [](const Baz& b) { return b.name6(); }, [](Baz& b, const QString& t) { b.setName6(t); });
}

void SaveBarCodeFile(const TStGCollect& g, const QString& path) {
  SaveAttrCodeFile(g, path, [](const Baz& b) { return b.name6(); });
}

QString BarCodeReplaceQuestion(const Baz& b, const QString& newCode) {
  return (TrimStrMode(b.name(), 5) + QStringLiteral(" старый штрих-код ") + b.name6().trimmed() +
          QStringLiteral("\n\rновый штрих-код ") + newCode + QStringLiteral("\n\rЗаменить ?"))
      .left(255);
}

void LoadBarCodeFile(TStGCollect& g, const QString& path, BarCodeLoad mode) {
  // Built once before reading: the load changes barcodes, not goods codes, so the index holds for
  // the whole file.
  const AttrRowsByCode rows(g);
  ReadAttrFile(path, [&](int32_t code, const QString& line) {
    const QString bar = GetSemicolonField(line, 2);
    for (TBzElem* e : rows.Of(code)) {
      const QString old = e->b.name6().trimmed();
      switch (mode) {
        case BarCodeLoad::Replace: break;
        case BarCodeLoad::OnlyEmpty:
          // Here continue goes on to the next row of the code, while break leaves the switch and
          // reaches the assignment. When a file repeats a code, its first non-blank barcode stays,
          // because the later line finds the row filled.
          if (!old.isEmpty()) continue;
          break;
        case BarCodeLoad::AskReplace:
          // Blank rows, and rows whose trimmed barcode equals the field, are passed over without
          // asking.
          if (old.isEmpty() || old == bar) continue;
          if (!MesQuestion(BarCodeReplaceQuestion(e->b, bar))) continue;
          break;
      }
      e->b.setName6(bar.left(30));
      e->KeySel = true;
    }
  });
}

void CopyBarCodesToCard(const TBzElem& row, Baz& rec) {
  // Trimming before the cut keeps leading blanks from using up the 30 characters: two blanks and a
  // 30-character code keep the whole code.
  rec.setName6(row.b.name6().trimmed().left(30));
  rec.setName61(row.b.name61().trimmed().left(30));
  rec.setName62(row.b.name62().trimmed().left(30));
  rec.setMip61(row.b.mip61());
  rec.setMip62(row.b.mip62());
  rec.setArt3(row.b.art3());
}

void SaveBarCodesSql(const TBzElem& row) {
  const int32_t code = AttrCode(row.b);
  auto& dm = DataModGoods();
  dm.UpdateBazaString(QStringLiteral("name6"), code, row.b.name6());
  dm.UpdateBazaString(QStringLiteral("name61"), code, row.b.name61());
  dm.UpdateBazaString(QStringLiteral("name62"), code, row.b.name62());
  dm.UpdateBazaDouble(QStringLiteral("mip61"), code, row.b.mip61());
  dm.UpdateBazaDouble(QStringLiteral("mip62"), code, row.b.mip62());
  dm.UpdateBazaLong(QStringLiteral("art3"), code, row.b.art3());
}

namespace {

// Unlike a writer that skips blanks, this copies empty values too, so a blank barcode in the row
// clears the one in the line.
void copyBarCodesToLine(const Baz& b, Prihod_2& l) {
  l.setName6(b.name6().left(30));
  l.setName61(b.name61().left(30));
  l.setName62(b.name62().left(30));
  l.setMip61(b.mip61());
  l.setMip62(b.mip62());
  l.setArt3(b.art3());
}

template <class H>
void setInDocs(const StoreFile& heads, const StoreFile& lines, const AttrCodeIndex& index, int stage,
               const StageProgress& progress) {
  TypedFile<H> hf(heads);
  TypedFile<Prihod_2> lf(lines);
  hf.open();
  lf.open();
  const qint64 n = hf.count();
  for (qint64 i = 0; i < n; ++i) {
    if (progress) progress(i, n, stage, 3);
    const H h = hf.read(i);
    // The lines of a header run from bp + 1 to ep inclusive: bp 10 and ep 13 give first = 11 and
    // three records. With ep equal to bp the document has no lines.
    if (h.n() <= 0 || h.ep() <= h.bp()) continue;
    const qint64 first = static_cast<qint64>(h.bp()) + 1;
    std::vector<Prihod_2> recs = lf.readMany(first, static_cast<qint64>(h.ep()) - h.bp());
    for (size_t k = 0; k < recs.size(); ++k) {
      const TBzElem* e = index.Find(recs[k].nn());
      if (!e) continue;
      copyBarCodesToLine(e->b, recs[k]);
      // Only lines with a row in the grid are written back, each at its own position: k = 2 with
      // first = 11 is record 13.
      lf.write(first + static_cast<qint64>(k), recs[k]);
    }
  }
  lf.close();
  hf.close();
}

}  // namespace

void SetBarCodesInDocs(const TStGCollect& g, const StageProgress& progress) {
  const AttrCodeIndex index(g, AttrCodeIndex::WholeCode, AttrCodeIndex::FirstRow);
  const FileTable& t = fileTable();
  setInDocs<Prihod_1>(t.pz_a, t.pt_a, index, 1, progress);
  setInDocs<Naklad_1>(t.nz_a, t.nt_a, index, 2, progress);
  setInDocs<Vdok_1>(t.vz_a, t.vt_a, index, 3, progress);
}

DocAttrWriter Name6Writer(const TStGCollect& g) {
  // The values taken once: the walk looks up every record of seven files.
  std::vector<QString> values;
  values.reserve(static_cast<size_t>(g.Count()));
  // A blank barcode still takes its place in the list, because the writer picks the value by the
  // grid index of the row found.
  for (int i = 0; i < g.Count(); ++i) values.push_back(g.As<TBzElem>(i)->b.name6().left(30));
  return TextAttrWriter(std::make_shared<AttrCodeIndex>(g, AttrCodeIndex::ExactModel, AttrCodeIndex::LastRow), values,
                        &Prihod_2::setName6, &Baz::setName6);
}

}  // namespace lmw::goods
