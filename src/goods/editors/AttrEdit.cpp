/*
 * Loads goods rows into a collection, finds them by code and writes edited attributes back to the
 * database or the record files. LoadAttrRowsFile gives one row per batch in key order, and
 * SaveAttrRowsFile copies marked rows into the matching records. For the document files,
 * AttrCodeIndex turns a code into a row number, TextAttrWriter joins that with one text per row,
 * and WalkSevenFiles or WalkEightFiles apply the writer to each record. The walks take no lock
 * themselves and count on the write lock being held.
 */
#include "goods/editors/AttrEdit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/text/CodePage.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/NumberText.h"
#include "base/text/TextConv.h"
#include "common/StGCollect.h"
#include "db/dm/Goods.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

namespace lmw::goods {

// Drops the fraction toward zero: 1234.05 gives 1234. The test is put so that NaN fails it as
// well; NaN and values beyond int32, such as 3e9, give 0 instead of an undefined cast.
int32_t AttrCode(double model) {
  const double t = std::trunc(model);
  if (!(t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max())) return 0;
  return static_cast<int32_t>(t);
}

QString AttrSortKey(const TBzElem& e) {
  if (!globals().UseCode) return e.b.name();
  // Zero padding makes the text order follow the codes up to 99999: "00999 " comes before "01234
  // ".
  return QString::asprintf("%05d ", AttrCode(e.b)) + e.b.name();
}

int AttrCompare(const TBzElem& key1, const TBzElem& key2) {
  return AttrCompareKeys(key1, key2, AttrSortKey(key1), AttrSortKey(key2));
}

// Identity decides first: rows that SameBz holds equal give 0 whatever their keys. Otherwise the
// keys are compared as Windows-1251 bytes, and when one begins the other, the longer is greater.
// Taking ready keys lets a caller build each one once.
int AttrCompareKeys(const TBzElem& e1, const TBzElem& e2, const QString& key1, const QString& key2) {
  if (SameBz(BazIdentity(e1.b), BazIdentity(e2.b))) return 0;
  const QByteArray a = cp::toCp1251(key1), b = cp::toCp1251(key2);
  const int c = std::memcmp(a.constData(), b.constData(), static_cast<size_t>(std::min(a.size(), b.size())));
  return (c > 0 || (c == 0 && a.size() > b.size())) ? 1 : -1;
}

void BindAttrCompare(TStGCollect& g) {
  g.BindCompare<TBzElem>([](const TBzElem& a, const TBzElem& b) { return AttrCompare(a, b); });
}

void LoadAttrRowsFile(TStGCollect& g, const AttrProgress& progress) {
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  const qint64 n = baza.count();
  // Rows of one code, to drop a batch equal to one already taken.
  std::unordered_map<int32_t, std::vector<const TBzElem*>> byCode;
  // byCode points at these elements. Growth of rows moves the unique_ptrs and not the elements, so
  // the pointers stay valid.
  std::vector<std::unique_ptr<TBzElem>> rows;
  constexpr qint64 kBlock = 1024;
  for (qint64 at = 0; at < n; at += kBlock) {
    const std::vector<Baz> recs = baza.readMany(at, std::min(kBlock, n - at));
    for (size_t k = 0; k < recs.size(); ++k) {
      const Baz& b = recs[k];
      if (!(b.model() > 1000)) continue;
      const qint64 pos = at + static_cast<qint64>(k);
      if (progress) progress(pos, n);
      auto& same = byCode[AttrCode(b)];
      const GoodsIdentity id = BazIdentity(b);
      // The first record of an identity in the file wins and later ones are dropped. Comparing
      // only within one whole code keeps the search short.
      if (std::any_of(same.begin(), same.end(), [&](const TBzElem* e) { return SameBz(BazIdentity(e->b), id); }))
        continue;
      rows.push_back(TBzElem::New05(b, false, static_cast<int32_t>(pos)));
      same.push_back(rows.back().get());
    }
  }
  baza.close();
  // One sort in place of inserting one by one: the same order, equal keys in
  // file order.
  std::vector<std::pair<QByteArray, size_t>> keys;
  keys.reserve(rows.size());
  // Each key is encoded once here instead of at every comparison; the index beside it finds the
  // row after the sort.
  for (size_t i = 0; i < rows.size(); ++i) keys.emplace_back(cp::toCp1251(AttrSortKey(*rows[i])), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& x, const auto& y) {
    const QByteArray &a = x.first, &b = y.first;
    const int c = std::memcmp(a.constData(), b.constData(), static_cast<size_t>(std::min(a.size(), b.size())));
    return c < 0 || (c == 0 && a.size() < b.size());
  });
  for (const auto& k : keys) g.AtInsert(g.Count(), std::move(rows[k.second]));
}

void LoadAttrRowsSql(TStGCollect& g) { DataModGoods().SelectBazaUnic(g, true); }
void LoadAttrRowsSqlAsStored(TStGCollect& g) { DataModGoods().SelectBazaUnic(g, false); }
void LoadAttrRowsSqlWithDopGr(TStGCollect& g) { DataModGoods().SelectBazaUnicWithDopGr(g, true); }

void UpdateAttrString(const QString& field, int32_t code, const QString& value) {
  DataModGoods().UpdateBazaString(field, code, value);
}
void UpdateAttrDouble(const QString& field, int32_t code, double value) {
  DataModGoods().UpdateBazaDouble(field, code, value);
}
void UpdateAttrDate(const QString& field, int32_t code, double value) { DataModGoods().UpdateBazaDate(field, code, value); }
void UpdateAttrDC(int32_t code, const Baz& value) { DataModGoods().UpdateBazaDC(code, value); }

void SaveAttrRowsFile(const TStGCollect& g, AttrMatch match, const AttrCopy& copy, const AttrProgress& progress,
                      const std::function<bool(const TBzElem&)>& isMarked) {
  // Marked rows are grouped by whole code, so a record is tested only against rows that could
  // match, and a record whose code is absent is skipped without a write.
  std::unordered_map<int32_t, std::vector<const TBzElem*>> marked;
  for (int i = 0; i < g.Count(); ++i) {
    const TBzElem* e = g.As<TBzElem>(i);
    if (isMarked ? isMarked(*e) : e->KeySel) marked[AttrCode(e->b)].push_back(e);
  }
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  const qint64 n = baza.count();
  for (qint64 pos = 0; pos < n; ++pos) {
    if (progress) progress(pos, n);
    Baz rec = baza.read(pos);
    const auto it = marked.find(AttrCode(rec));
    if (it == marked.end()) continue;
    bool hit = false;
    for (const TBzElem* e : it->second) {
      bool same = false;
      // The whole code only preselects. ByModel needs equal full codes, so 1234 and 1234.05 share
      // a list but do not match; ByBatchKey also needs equal ps and dat_r.
      switch (match) {
        case AttrMatch::ByModel: same = e->b.model() == rec.model(); break;
        case AttrMatch::BySameBz: same = SameBz(BazIdentity(e->b), BazIdentity(rec)); break;
        case AttrMatch::ByBatchKey:
          same = e->b.model() == rec.model() && e->b.ps() == rec.ps() && e->b.dat_r() == rec.dat_r();
          break;
      }
      if (!same) continue;
      // There is no stop at the first match: rows are applied in collection order, and a later one
      // can overwrite what an earlier one copied.
      copy(*e, rec);
      hit = true;
    }
    if (hit) baza.write(pos, rec);
  }
  baza.close();
}

size_t AttrCodeIndex::Hash::operator()(double v) const noexcept { return std::hash<double>()(v); }

// Only row numbers and a pointer to the collection are kept, so the collection must outlive the
// index and its rows must stay in place. For rows of equal key, LastRow keeps the last one and the
// other setting the first.
AttrCodeIndex::AttrCodeIndex(const TStGCollect& g, Key key, Keep keep) : g_(&g), key_(key) {
  auto keyOf = [&](int i) {
    const TBzElem* e = g.As<TBzElem>(i);
    return key == ExactModel ? e->b.model() : static_cast<double>(AttrCode(e->b));
  };
  // A table by code when every code is whole and the range is small.
  constexpr double kMaxDense = 1 << 23;
  bool dense = g.Count() > 0;
  double lo = 0, hi = 0;
  for (int i = 0; i < g.Count() && dense; ++i) {
    const double k = keyOf(i);
    if (k != std::trunc(k)) dense = false;
    lo = i == 0 ? k : std::min(lo, k);
    hi = i == 0 ? k : std::max(hi, k);
  }
  if (dense && hi - lo < kMaxDense) {
    lo_ = lo;
    // One slot per code from lo to hi, -1 where there is no row: codes 1001, 1003 and 1005 make 5
    // slots and fill 0, 2 and 4. The range limit holds the table to 32 MiB.
    dense_.assign(static_cast<size_t>(hi - lo) + 1, -1);
    for (int i = 0; i < g.Count(); ++i) {
      int32_t& slot = dense_[static_cast<size_t>(keyOf(i) - lo)];
      if (keep == LastRow || slot < 0) slot = i;
    }
    return;
  }
  sparse_.reserve(static_cast<size_t>(g.Count()));
  for (int i = 0; i < g.Count(); ++i) {
    if (keep == LastRow)
      sparse_[keyOf(i)] = i;
    else
      sparse_.emplace(keyOf(i), i);
  }
}

int AttrCodeIndex::FindRow(double code) const {
  const double k = key_ == ExactModel ? code : static_cast<double>(AttrCode(code));
  if (!dense_.empty()) {
    // A negative, too large or NaN offset finds nothing. Under ExactModel a code may have a
    // fraction: 1001.5 with lo_ 1001 gives 0.5, which is no slot, so the result is -1.
    const double at = k - lo_;
    if (!(at >= 0 && at < static_cast<double>(dense_.size()))) return -1;
    const auto i = static_cast<size_t>(at);
    return static_cast<double>(i) == at ? dense_[i] : -1;
  }
  const auto it = sparse_.find(k);
  return it == sparse_.end() ? -1 : it->second;
}

const TBzElem* AttrCodeIndex::Find(double code) const {
  const int i = FindRow(code);
  return i < 0 ? nullptr : g_->As<TBzElem>(i);
}

namespace {

// Where a short-string setter writes: its length byte and the most bytes it
// keeps, found from the setter itself so that the layout stays the record's.
struct ShortStrField {
  int off = 0, maxLen = 0;
};
template <class R>
ShortStrField probeField(void (R::*set)(const QString&)) {
  // A text of 255 characters fills the field to its limit, so the first nonzero byte is the length
  // byte and its value is the limit: a field of 20 characters at offset 12 gives {12, 20}.
  R r;  // zero bytes
  (r.*set)(QString(255, QLatin1Char('x')));
  int off = 0;
  while (off < R::kSize && r.data()[off] == 0) ++off;
  return {off, off < R::kSize ? r.data()[off] : 0};
}

}  // namespace

// Row i of the indexed collection takes values[i], so values needs an entry for each row number
// the index can return. An empty text or an unknown code leaves the record alone. The two
// functions share ownership of the index and the bytes, and their result tells the walker whether
// to write.
DocAttrWriter TextAttrWriter(std::shared_ptr<const AttrCodeIndex> index, const std::vector<QString>& values,
                             void (Prihod_2::*setLine)(const QString&), void (Baz::*setCard)(const QString&)) {
  // The setters store exactly the text's Windows-1251 bytes, so writing the
  // bytes encoded once gives the same records.
  auto bytes = std::make_shared<std::vector<QByteArray>>();
  bytes->reserve(values.size());
  for (const QString& v : values) bytes->push_back(cp::toCp1251(v));
  auto find = [index = std::move(index), bytes](double code) -> const QByteArray* {
    const int i = index->FindRow(code);
    return i < 0 || (*bytes)[static_cast<size_t>(i)].isEmpty() ? nullptr : &(*bytes)[static_cast<size_t>(i)];
  };
  const ShortStrField lf = probeField(setLine), cf = probeField(setCard);
  return {[find, lf](double code, Prihod_2& l) {
            const QByteArray* v = find(code);
            if (v) rec::setShortBytes(l.data(), lf.off, lf.maxLen, *v);
            return v != nullptr;
          },
          [find, cf](double code, Baz& b) {
            const QByteArray* v = find(code);
            if (v) rec::setShortBytes(b.data(), cf.off, cf.maxLen, *v);
            return v != nullptr;
          }};
}

namespace {

// Reads a record file block by block and writes back the runs of records
// the writer changed.
template <class R>
void walkFile(const StoreFile& file, const std::function<bool(R&)>& apply, int stage, int stages,
              const StageProgress& progress) {
  TypedFile<R> f(file);
  f.open();
  const qint64 n = f.count();
  constexpr qint64 kBlock = 512;
  std::vector<R> recs(static_cast<size_t>(std::min(kBlock, n)));  // one buffer for the whole file
  for (qint64 at = 0; at < n; at += kBlock) {
    if (progress) progress(at, n, stage, stages);
    const qint64 m = std::min(kBlock, n - at);
    f.file().readDirect(at, m, recs.data());
    qint64 first = -1, last = -1;
    // With records 3 and 9 changed in the block at 512, 7 records are written from 515 on. A block
    // without changes is not written.
    for (qint64 k = 0; k < m; ++k)
      if (apply(recs[size_t(k)])) {
        if (first < 0) first = k;
        last = k;
      }
    // One write from the first changed record of the block to the last: the
    // records between were read just now under the write lock and go back as
    // they were, so the file ends the same in a fraction of the writes.
    if (first >= 0) f.file().writeMany(at + first, last - first + 1, recs[size_t(first)].data());
  }
  f.close();
}

void walkFiles(const DocAttrWriter& w, bool withBaza, const StageProgress& progress) {
  const FileTable& t = fileTable();
  // Five line files, wz_a and initbaza make 7 stages; baza is the eighth.
  const int stages = withBaza ? 8 : 7;
  int stage = 0;
  const std::function<bool(Prihod_2&)> line = [&](Prihod_2& l) { return w.line(l.nn(), l); };
  for (const StoreFile* f : {&t.nt_a, &t.pt_a, &t.vt_a, &t.at_a, &t.wt_a}) walkFile<Prihod_2>(*f, line, ++stage, stages, progress);
  walkFile<Work_1>(
      t.wz_a,
      std::function<bool(Work_1&)>([&](Work_1& h) {
        // tl is a copy of the line held in the record, so a change reaches h only through setTl.
        Prihod_2 tl = h.tl();
        if (!w.line(tl.nn(), tl)) return false;
        h.setTl(tl);
        return true;
      }),
      ++stage, stages, progress);
  const std::function<bool(Baz&)> card = [&](Baz& b) { return w.card(b.model(), b); };
  if (withBaza) walkFile<Baz>(t.baza, card, ++stage, stages, progress);
  walkFile<Baz>(t.initbaza, card, ++stage, stages, progress);
}

}  // namespace

void WalkSevenFiles(const DocAttrWriter& w, const StageProgress& progress) { walkFiles(w, false, progress); }
void WalkEightFiles(const DocAttrWriter& w, const StageProgress& progress) { walkFiles(w, true, progress); }

AttrFileError::AttrFileError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

// The file is read whole first, so a read error comes before any call of apply. A bad number is
// met only at its line: the lines before it have already been applied when AttrFileError is
// thrown.
void ReadAttrFile(const QString& path, const std::function<void(int32_t code, const QString& line)>& apply) {
  QStringList lines;
  try {
    lines = ReadLinesCp1251(path);
  } catch (const TextFileError& e) {
    throw AttrFileError(e.message());
  }
  for (const QString& raw : lines) {
    const QString line = raw.left(255);
    const QString f1 = GetSemicolonField(line, 1);
    int32_t code = 0;
    if (!ReadWholeNumber(f1, code)) throw AttrFileError(QStringLiteral("'%1' - неверное целое число").arg(f1));
    apply(code, line);
  }
}

namespace {
// Grows by the number of rows each successful AttrRowsByCode::Of hands out and is not reset, so
// one operation is measured as the difference of two readings.
long long g_attrRowsLookedAt = 0;
}  // namespace

AttrRowsByCode::AttrRowsByCode(const TStGCollect& g) {
  at_.reserve(size_t(g.Count()));
  for (int i = 0; i < g.Count(); ++i) {
    TBzElem* e = g.As<TBzElem>(i);
    at_[AttrCode(e->b)].push_back(e);
  }
}

const std::vector<TBzElem*>& AttrRowsByCode::Of(int32_t code) const {
  // Shared by all unknown codes, so callers can loop over the result without a null test.
  static const std::vector<TBzElem*> none;
  const auto f = at_.find(code);
  if (f == at_.end()) return none;
  g_attrRowsLookedAt += static_cast<long long>(f->second.size());
  return f->second;
}

long long AttrRowsLookedAt() { return g_attrRowsLookedAt; }

bool AttrReadNumber(const QString& text, double& out) {
  const TFormatSettings fs = DefaultFormatSettings();
  QString t = text;
  // Comma and point both become the separator in use, so "12,5" and "12.5" read alike.
  t.replace(QLatin1Char(','), fs.DecimalSeparator);
  t.replace(QLatin1Char('.'), fs.DecimalSeparator);
  return TryStrToFloat(t, fs, out);
}

QString AttrFmt82(double v) { return FormatFixed(8, 2, v, DefaultFormatSettings(), true); }

}  // namespace lmw::goods
