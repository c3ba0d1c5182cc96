#include "goods/ListBz.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/Globals.h"
#include "base/StrUtils.h"
#include "db/DataMod.h"
#include "store/FileTable.h"
#include "store/FlatStoreLock.h"
#include "store/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw::goods {

GoodsChoiceState& goodsChoice() {
  static GoodsChoiceState s;
  return s;
}

void ResetChosenBaz() {
  Baz b;
  b.setModel(0);
  b.setName(QStringLiteral(" "));
  b.setMip(1);
  goodsChoice().ChosenBaz = b;
}

QString ListBzText(const TBzElem& e) {
  const Globals& g = globals();
  QString s = TrimStrMode(e.b.name(), 5);
  if (g.OptCodePr) s = e.b.name5().trimmed() + QLatin1Char(' ') + s;
  if (g.OptSCode) s = e.b.name6().trimmed() + QLatin1Char(' ') + s;
  if (g.UseCode) s = QString::asprintf("%05lld ", static_cast<long long>(e.b.model())) + s;
  return s;
}

namespace {

QByteArray sortKey(const TBzElem& e) {
  const QString n = e.b.name();
  return cp::toCp1251(globals().UseCode ? QString::asprintf("%05lld ", static_cast<long long>(e.b.model())) + n : n);
}

}  // namespace

int ListBzCompare(const TBzElem& a, const TBzElem& b) {
  // Bytes of the ANSI page, unsigned: case-sensitive as the stored names.
  return sortKey(a) > sortKey(b) ? 1 : -1;
}

void SortListBz(ListBzItems& items) {
  std::vector<std::pair<QByteArray, size_t>> keys;
  keys.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) keys.emplace_back(sortKey(*items[i]), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  ListBzItems out;
  out.reserve(items.size());
  for (const auto& k : keys) out.push_back(std::move(items[k.second]));
  items = std::move(out);
}

bool IsListBzSearchChar(QChar c) {
  const char16_t u = c.unicode();
  if (u == ' ' || u == '(' || u == ')' || u == ',' || u == '-' || u == '.' || u == '/' || u == '"') return true;
  if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) return true;
  return u >= 0x0410 && u <= 0x044F;  // А..я of code page 1251, Ё and ё outside
}

int FindListBzText(const std::vector<QString>& texts, const QString& candidate) {
  const QString c = candidate.toUpper();
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i].left(c.size()).toUpper() == c) return static_cast<int>(i);
  return -1;
}

bool ListBzReadsSql() { return globals().FlagSQL && globals().RepSQLMode; }

ListBzItems LoadListBzFile(const ListBzProgress& progress) {
  ListBzItems out;
  std::unordered_set<double> codes;
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  const qint64 n = baza.count();
  // Read in blocks: the whole catalogue passes once.
  constexpr qint64 kBlock = 512;
  for (qint64 i = 0; i < n; i += kBlock) {
    const std::vector<Baz> recs = baza.readMany(i, std::min(kBlock, n - i));
    for (size_t k = 0; k < recs.size(); ++k) {
      const Baz& b = recs[k];
      const double code = b.model();
      if (!(code > 1000)) continue;
      if (progress) progress(i + static_cast<qint64>(k), n, 1, 2);
      if (!codes.insert(code).second) continue;
      out.push_back(std::make_unique<TBzElem>(TBzElem::Create05(b, false, static_cast<int32_t>(i + static_cast<qint64>(k)))));
    }
  }
  return out;
}

namespace {

// What the data module's goods lists fill: one item per code.
struct ItemSink {
  ListBzItems& items;
  int Count() const { return static_cast<int>(items.size()); }
  const TBzElem* At(int i) const { return items[static_cast<size_t>(i)].get(); }
  void Insert(std::unique_ptr<TBzElem> e) { items.push_back(std::move(e)); }
};

template <class Header>
void addDocumentLines(const StoreFile& zag, const StoreFile& lines, std::unordered_set<double>& have, ListBzItems& out,
                      const ListBzProgress& progress, int stage) {
  TypedFile<Header> z(zag);
  TypedFile<Prihod_2> t(lines);
  z.open();
  t.open();
  const qint64 n = z.count();
  for (qint64 i = 0; i < n; ++i) {
    if (progress) progress(i, n, stage, 3);
    const Header h = z.read(i);
    if (h.n() <= 0 || !h.f1() || !h.f2()) continue;
    const qint64 from = static_cast<qint64>(h.bp()) + 1, to = h.ep();
    if (to < from) continue;
    for (const Prihod_2& tl : t.readMany(from, to - from + 1)) {
      if (!have.insert(tl.nn()).second) continue;
      out.push_back(std::make_unique<TBzElem>(TBzElem::Create03(tl)));
    }
  }
}

}  // namespace

ListBzItems LoadListBzSql() {
  ListBzItems out;
  ItemSink sink{out};
  DataMod().SelectBazaUnic(sink, false);
  return out;
}

ListBzItems LoadListBzFull(std::unordered_set<double>& have, const ListBzProgress& progress) {
  ListBzItems out;
  FlatStoreLocker lock(FlatLockRead);
  if (globals().FlagSQL) {
    std::vector<TBzElem> init;
    DataMod().SelectInitBaza(init);
    for (size_t i = 0; i < init.size(); ++i) {
      if (!have.insert(init[i].b.model()).second) continue;
      auto e = std::make_unique<TBzElem>(init[i]);
      e->Nom = static_cast<int32_t>(i);
      out.push_back(std::move(e));
    }
  } else {
    TypedFile<Baz> ib(fileTable().initbaza);
    ib.open();
    const qint64 n = ib.count();
    for (qint64 i = 0; i < n; ++i) {
      if (progress) progress(i, n, 1, 3);
      const Baz b = ib.read(i);
      if (!have.insert(b.model()).second) continue;
      out.push_back(std::make_unique<TBzElem>(TBzElem::Create05(b, false, static_cast<int32_t>(i))));
    }
  }
  const FileTable& ft = fileTable();
  addDocumentLines<Prihod_1>(ft.pz_a, ft.pt_a, have, out, progress, 2);
  addDocumentLines<Naklad_1>(ft.nz_a, ft.nt_a, have, out, progress, 3);
  return out;
}

}  // namespace lmw::goods
